// The frame's side of the dialog: the arguments it keeps, and the module
// that shows it, opened from beside the executable on the first interactive
// run and kept.

#include "dialog.h"

#include <gmodule.h>

#include <string>

#include "glib_ptr.h"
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
  using Show = decltype (&wedgeline_dialog_show);
  const GPtr<gchar> folder (g_path_get_dirname (gimp_get_progname ()));
  const GPtr<gchar> file (g_build_filename (folder.get (), "wedgeline-dialog." G_MODULE_SUFFIX,
                                            nullptr));
  GModule *module = g_module_open (file.get (), G_MODULE_BIND_LOCAL);
  gpointer show   = nullptr;
  if (module == nullptr || ! g_module_symbol (module, "wedgeline_dialog_show", &show))
    {
      const std::string message = _("Wedgeline could not open its dialog: ")
                                  + std::string (g_module_error ());
      g_set_error_literal (error, GIMP_PLUG_IN_ERROR, 0, message.c_str ());
      if (module != nullptr)
        g_module_close (module);
      return FALSE;
    }
  // GTK and the widget types the dialog registers stay with the process.
  g_module_make_resident (module);
  return reinterpret_cast<Show> (show) (procedure, config, image, drawable, &paths);
}
