// The frame's side of the dialog: the arguments it keeps, and the module
// that shows it, opened from beside the executable on the first interactive
// run and kept (plugin/dialog_entry.h).

#include "dialog.h"

#include <string>

#include "dialog_entry.h"
#include "intl.h"

void
wedgeline_dialog_add_arguments (GimpProcedure *procedure)
{
  gimp_procedure_add_unit_aux_argument (procedure, WIDTH_UNIT, _("Width unit"),
                                        _("The unit the width entries show"),
                                        TRUE, FALSE, gimp_unit_pixel (),
                                        G_PARAM_READWRITE);
}

gboolean
wedgeline_dialog (GimpProcedure                 *procedure,
                  GimpProcedureConfig           *config,
                  GimpImage                     *image,
                  GimpDrawable                  *drawable,
                  const std::vector<GimpPath *> &paths,
                  GError                       **error)
{
  std::string failure;
  const auto show = reinterpret_cast<decltype (&wedgeline_dialog_show)> (
    dialog_entry (gimp_get_progname (), failure));
  if (show == nullptr)
    {
      g_set_error_literal (error, GIMP_PLUG_IN_ERROR, 0, failure.c_str ());
      return FALSE;
    }
  return show (procedure, config, image, drawable, &paths);
}
