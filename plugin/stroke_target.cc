#include "stroke_target.h"

namespace {

// "Item 'Background' (2)", as the host names an item.
std::string
item (const StrokeTarget &t)
{
  return "Item '" + t.name + "' (" + std::to_string (t.drawable) + ")";
}

} // namespace

std::string
stroke_target_problem (const StrokeTarget &t)
{
  if (! t.image_valid)
    return "Procedure 'plug-in-wedgeline' has been called with an invalid ID for argument 'image'.";
  // Drawable -1: what a script passes as the active drawable of an image
  // without layers.
  if (! t.drawable_valid)
    return "There is no active layer or channel to stroke to.";
  if (t.drawable_image != t.image)
    return item (t) + " cannot be used because it is attached to another image";
  if (t.content_locked)
    return item (t) + " cannot be modified because its contents are locked";
  if (t.group)
    return item (t) + " cannot be modified because it is a group item";
  if (t.selection_mask)
    return "Wedgeline cannot stroke to the selection mask: it paints through the selection.";
  return {};
}
