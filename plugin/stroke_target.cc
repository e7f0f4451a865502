#include "stroke_target.h"

#include <cstdio>

#include "intl.h"

namespace {

// `format` (translated) with its arguments filled in.
template <typename... Args>
std::string
formatted (const char *format, Args... args)
{
  const int size = std::snprintf (nullptr, 0, format, args...);
  if (size < 0)
    return format;
  std::string text (static_cast<size_t> (size) + 1, '\0');
  std::snprintf (text.data (), text.size (), format, args...);
  text.resize (static_cast<size_t> (size));
  return text;
}

// A message about "Item 'Background' (2)", as the host names an item; the
// formats are the host's own, so its catalogs' wording is ours.
std::string
item (const char *format, const StrokeTarget &t)
{
  return formatted (format, t.name.c_str (), static_cast<int> (t.drawable));
}

} // namespace

std::string
stroke_target_problem (const StrokeTarget &t)
{
  if (! t.image_valid)
    return formatted (_("Procedure '%s' has been called with an invalid ID for argument '%s'."),
                      "plug-in-wedgeline", "image");
  // Drawable -1: what a script passes as the active drawable of an image
  // without layers.
  if (! t.drawable_valid)
    return _("There is no active layer or channel to stroke to.");
  if (t.drawable_image != t.image)
    return item (_("Item '%s' (%d) cannot be used because it is attached to another image"), t);
  if (t.content_locked)
    return item (_("Item '%s' (%d) cannot be modified because its contents are locked"), t);
  if (t.group)
    return item (_("Item '%s' (%d) cannot be modified because it is a group item"), t);
  if (t.selection_mask)
    return _("Wedgeline cannot stroke to the selection mask: it paints through the selection.");
  return {};
}
