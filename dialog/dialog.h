// The settings dialog of interactive runs.
#pragma once

#include <glib.h>

// Shows the dialog for the image, edits tvals in place while it is open and
// returns TRUE when the user confirmed it with OK.
gboolean taper_dialog (gint32 image_ID);
