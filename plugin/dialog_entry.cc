/*
 * Finds the dialog's module in the folder of the running executable, opens it, and hands back the
 * address of its entry for the caller to cast and call.
 */
#include "dialog_entry.h"

#include <gmodule.h>

#include "glib_ptr.h"
#include "intl.h"

gpointer
dialog_entry (const char *progname, std::string &failure)
{
  const GPtr<gchar> folder (g_path_get_dirname (progname));
  const GPtr<gchar> file (g_build_filename (folder.get (), "wedgeline-dialog." G_MODULE_SUFFIX,
                                            nullptr));
  GModule *module = g_module_open (file.get (), G_MODULE_BIND_LOCAL);
  gpointer show   = nullptr;
  if (module == nullptr || ! g_module_symbol (module, "wedgeline_dialog_show", &show))
    {
      // The error text is copied before the module is closed, because closing it can replace that
      // text.
      failure = _("Wedgeline could not open its dialog: ") + std::string (g_module_error ());
      if (module != nullptr)
        g_module_close (module);
      return nullptr;
    }
  // GTK and the widget types the dialog registers stay with the process.
  g_module_make_resident (module);
  return show;
}
