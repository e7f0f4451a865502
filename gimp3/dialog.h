// The settings dialog of interactive runs in GIMP 3.
//
// The dialog's code, and GTK with it, is a module of its own beside the
// executable (wedgeline-dialog), opened only when a run shows the dialog:
// a non-interactive run, a script's, then starts without loading GTK and
// GIMP's widget libraries, which cost it more than stroking a short path.
#pragma once

#include <gmodule.h>
#include <libgimp/gimp.h>

#include <vector>

// The unit the two width entries show. The widths themselves stay in
// pixels whatever the user picks; the entries convert at the image's
// horizontal resolution.
constexpr const gchar *WIDTH_UNIT = "width-unit";

// Adds the auxiliary arguments the dialog keeps in the procedure's config
// (the unit the width entries show); the frame calls it after the nine
// settings.
void     wedgeline_dialog_add_arguments (GimpProcedure *procedure);

// Shows the dialog over config, which holds the stored settings when it
// opens; the widgets edit config in place, and its preview shows the
// stroke of `paths` on `drawable`. TRUE when the user pressed OK; FALSE,
// with `error` set, when the dialog's module cannot be opened.
gboolean wedgeline_dialog (GimpProcedure                 *procedure,
                           GimpProcedureConfig           *config,
                           GimpImage                     *image,
                           GimpDrawable                  *drawable,
                           const std::vector<GimpPath *> &paths,
                           GError                       **error);

// What the module exports: the dialog itself, as above.
extern "C" G_MODULE_EXPORT
gboolean wedgeline_dialog_show (GimpProcedure                 *procedure,
                                GimpProcedureConfig           *config,
                                GimpImage                     *image,
                                GimpDrawable                  *drawable,
                                const std::vector<GimpPath *> *paths);
