/*
 * Finds the folder of translation catalogs, then points gettext at the folder the caller passes
 * on.
 */
#include "intl.h"

#include <clocale>
#include <system_error>
#include <filesystem>

std::string
wedgeline_catalog_dir (const char *progname)
{
  namespace fs = std::filesystem;
  if (progname != nullptr && *progname != '\0')
    {
      std::error_code ignored;
      // A bare "wedgeline" has no parent path, so this is "locale" in the current directory.
      const fs::path beside = fs::path (progname).parent_path () / "locale";
      if (fs::is_directory (beside, ignored))
        return fs::absolute (beside, ignored).string ();
    }
  return WEDGELINE_SYSTEM_LOCALEDIR;
}

void
wedgeline_bind_catalogs (const std::string &dir)
{
  // Without this the program stays in the C locale, where gettext translates nothing.
  std::setlocale (LC_ALL, "");
  bindtextdomain (WEDGELINE_GETTEXT_DOMAIN, dir.c_str ());
  bind_textdomain_codeset (WEDGELINE_GETTEXT_DOMAIN, "UTF-8");
  textdomain (WEDGELINE_GETTEXT_DOMAIN);
}
