// Toolkit callbacks run inside the main loop's C code, which no C++
// exception may cross: one that tried would end the program. guarded runs a
// callback's body and turns whatever it throws (memory running out, most
// likely) into a warning on GIMP's console; the dialog carries on as it was.
#pragma once

#include <glib.h>

#include <exception>

template <typename Body>
void
guarded (const char *where, Body &&body) noexcept
{
  try
    {
      body ();
    }
  catch (const std::exception &e)
    {
      g_warning ("Wedgeline: %s: %s", where, e.what ());
    }
  catch (...)
    {
      g_warning ("Wedgeline: %s failed", where);
    }
}
