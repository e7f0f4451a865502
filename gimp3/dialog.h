// The settings dialog of interactive runs in GIMP 3.
#pragma once

#include <libgimp/gimp.h>

#include <vector>

// Adds the auxiliary arguments the dialog keeps in the procedure's config
// (the unit the width entries show); the frame calls it after the nine
// settings.
void     wedgeline_dialog_add_arguments (GimpProcedure *procedure);

// Shows the dialog over config, which holds the stored settings when it
// opens; the widgets edit config in place, and its preview shows the
// stroke of `paths` on `drawable`. TRUE when the user pressed OK.
gboolean wedgeline_dialog (GimpProcedure                 *procedure,
                           GimpProcedureConfig           *config,
                           GimpImage                     *image,
                           GimpDrawable                  *drawable,
                           const std::vector<GimpPath *> &paths);
