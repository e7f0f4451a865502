// The settings dialog of interactive runs.
#pragma once

#include <glib.h>

// Shows the dialog for the image, edits tvals in place while it is open and
// returns TRUE when the user confirmed it with OK. The preview shows the
// stroke of the path on the drawable.
gboolean taper_dialog (gint32 image_ID, gint32 drawable_ID, gint32 vectors_ID);
