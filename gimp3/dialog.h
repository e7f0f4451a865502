// The settings dialog of interactive runs in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

// Adds the auxiliary arguments the dialog keeps between runs (such as its
// unit menus) to the procedure, after the nine settings.
void     wedgeline_dialog_add_arguments (GimpProcedure *procedure);

// Shows the dialog over the procedure's settings in config; returns TRUE
// when the user confirmed it with OK.
gboolean wedgeline_dialog (GimpProcedure       *procedure,
                           GimpProcedureConfig *config,
                           GimpImage           *image);
