// The plug-in's texts in the user's language: one gettext domain for every
// part of the plug-in, looked up with glibc's gettext, so that the host-free
// code translates without a host library too. _() translates at once; N_()
// only marks a text that is translated where it is shown (registration texts
// that the host itself looks up in the domain, tables of texts).
//
// A run binds the domain to its catalogs first (the frames do, as each GIMP
// expects); unbound, or in a language without a catalog, every text is the
// English one written here.
#pragma once

#include <libintl.h>

#define WEDGELINE_GETTEXT_DOMAIN "wedgeline"

#define _(text)  dgettext (WEDGELINE_GETTEXT_DOMAIN, text)
#define N_(text) text

#include <string>

// Where the catalogs are for the plug-in run as `progname`: the folder
// locale/ beside it, as a user's install puts them (and GIMP 3 looks for
// them by default), else the system's locale folder, where the system
// install and the packages put them. Catalogs are LANG/LC_MESSAGES/
// wedgeline.mo below it.
std::string wedgeline_catalog_dir (const char *progname);

// The usual set-up of a program's translations: the user's locale (numbers
// included: only what GTK shows and reads of them follows it), the domain
// bound to `dir` in UTF-8, and made the default one.
void        wedgeline_bind_catalogs (const std::string &dir);
