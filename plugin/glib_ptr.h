// Ownership of memory that GLib or libgimp hands over.
#pragma once

#include <glib.h>
#include <memory>

struct GFreeDeleter
{
  void operator() (void *p) const noexcept { g_free (p); }
};

template <typename T>
using GPtr = std::unique_ptr<T, GFreeDeleter>;
