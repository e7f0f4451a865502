// The settings dialog of interactive runs.
//
// The dialog's code, and GTK+ with it, is a module of its own beside the
// executable (wedgeline-dialog), opened only when a run shows the dialog
// (plugin/dialog_entry.h): a non-interactive run, a script's, then starts
// without loading GTK+ and GIMP's widget libraries, which cost it more than
// stroking a short path.
#pragma once

#include <glib.h>
#include <gmodule.h>

#include "taper_values.h"

// What the module exports: shows the dialog for the image and returns TRUE
// when the user confirmed it with OK. The preview shows the stroke of the
// path on the drawable. The module has a settings record of its own: the
// dialog starts from *values and, as it ends, leaves in it what its
// widgets wrote.
extern "C" G_MODULE_EXPORT
gboolean wedgeline_dialog_show (gint32       image_ID,
                                gint32       drawable_ID,
                                gint32       vectors_ID,
                                TaperValues *values);
