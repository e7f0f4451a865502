// The dialog's module beside a plug-in's executable (wedgeline-dialog):
// each GIMP's dialog, and GTK with it, lives there, so that only an
// interactive run loads them.
#pragma once

#include <glib.h>

#include <string>

// The module's entry, its function wedgeline_dialog_show, for the plug-in
// run as `progname`: the module is opened from beside it and kept. nullptr,
// with `failure` set to the message the run ends with, when the module or
// its entry cannot be found.
gpointer dialog_entry (const char *progname, std::string &failure);
