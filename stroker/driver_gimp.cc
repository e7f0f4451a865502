#include "stroke.h"

#include <libgimp/gimp.h>

#include "driver.h"
#include "glib_ptr.h"
#include "stroke_core.h"

namespace {

class GimpDriverHost final : public DriverHost
{
public:
  void progress_init (const char *message) override
  {
    gimp_progress_init (message);
  }

  bool selection_is_empty (int32_t image) override
  {
    return gimp_selection_is_empty (image) != FALSE;
  }

  int32_t selection_save (int32_t image) override
  {
    // Saving the selection makes the new channel the active drawable, so the
    // user's next brush stroke would land in it. Put back what was active.
    const gint32 layer   = gimp_image_get_active_layer (image);
    const gint32 channel = gimp_image_get_active_channel (image);
    const gint32 saved   = gimp_selection_save (image);
    if (channel != -1)
      gimp_image_set_active_channel (image, channel);
    else if (layer != -1)
      gimp_image_set_active_layer (image, layer);
    return saved;
  }

  std::vector<int32_t> get_strokes (int32_t path) override
  {
    const GPtr<gint> ids (gimp_vectors_get_strokes (path, &num_strokes));
    if (! ids || num_strokes <= 0)
      return {};
    return std::vector<int32_t> (ids.get (), ids.get () + num_strokes);
  }

  void stroke (int32_t image, int32_t path, int32_t stroke_id,
               int32_t index) override
  {
    stroke_stroke_with_taper (image, path, stroke_id, index);
  }

  void selection_sharpen (int32_t image) override
  {
    gimp_selection_sharpen (image);
  }

  void selection_intersect (int32_t channel) override
  {
    gimp_selection_combine (channel, GIMP_CHANNEL_OP_INTERSECT);
  }

  void edit_fill (int32_t drawable, bool pattern) override
  {
    gimp_edit_fill (drawable, pattern ? GIMP_PATTERN_FILL : GIMP_FOREGROUND_FILL);
  }

  void selection_none (int32_t image) override
  {
    gimp_selection_none (image);
  }

  void selection_load (int32_t channel) override
  {
    gimp_selection_load (channel);
  }

  void undo_freeze (int32_t image) override
  {
    gimp_image_undo_freeze (image);
  }

  void undo_thaw (int32_t image) override
  {
    gimp_image_undo_thaw (image);
  }
};

} // namespace

gboolean
wedgeline (gint32 drawable_ID, gint32 image_ID, gint32 vectors_ID)
{
  GimpDriverHost host;
  drive_path (host, drawable_ID, image_ID, vectors_ID);
  return TRUE;
}
