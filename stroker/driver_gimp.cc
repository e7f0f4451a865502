// The driver's host calls in GIMP 2.10.

#include "stroke.h"

#include <libgimp/gimp.h>

#include <cmath>

#include "driver.h"
#include "one_polygon.h"
#include "glib_ptr.h"

namespace {

// Whether the last call into GIMP went through.
bool
succeeded ()
{
  return gimp_get_pdb_status () == GIMP_PDB_SUCCESS;
}

class GimpDriverHost final : public DriverHost
{
public:
  // GIMP reports no failed call itself: the driver stops at the first and
  // the run returns one error with GIMP's message.
  GimpDriverHost () : handler_ (gimp_plugin_get_pdb_error_handler ())
  {
    gimp_plugin_set_pdb_error_handler (GIMP_PDB_ERROR_HANDLER_PLUGIN);
  }
  ~GimpDriverHost () override { gimp_plugin_set_pdb_error_handler (handler_); }

  GimpDriverHost (const GimpDriverHost &) = delete;
  GimpDriverHost &operator= (const GimpDriverHost &) = delete;

  bool progress_init (const char *message) override
  {
    return gimp_progress_init (message) && succeeded ();
  }

  // Every centre-line vertex gives a value: a call to GIMP for each would
  // cost more than the stroke. The bar moves in steps of 1/500.
  void progress_update (double fraction) override
  {
    if (fraction < 1.0 && std::fabs (fraction - shown_) < 0.002)
      return;
    shown_ = fraction;
    gimp_progress_update (fraction);
  }

  bool image_size (int32_t image, int32_t &width, int32_t &height) override
  {
    width = gimp_image_width (image);
    if (! succeeded ())
      return false;
    height = gimp_image_height (image);
    return succeeded ();
  }

  bool get_strokes (int32_t path, std::vector<int32_t> &stroke_ids) override
  {
    gint count = 0;
    const GPtr<gint> ids (gimp_vectors_get_strokes (path, &count));
    if (! succeeded ())
      return false;
    stroke_ids.assign (ids.get (), ids.get () + (ids && count > 0 ? count : 0));
    return true;
  }

  bool stroke_points (int32_t path, int32_t stroke_id, std::vector<double> &points,
                      bool &closed) override
  {
    gint     count = 0;
    gdouble *raw   = nullptr;
    gboolean is_closed = FALSE;
    gimp_vectors_stroke_get_points (path, stroke_id, &count, &raw, &is_closed);
    const GPtr<gdouble> owned (raw);
    if (! succeeded ())
      return false;
    points.assign (raw, raw + (raw && count > 0 ? count : 0));
    closed = is_closed != FALSE;
    return true;
  }

  bool undo_group_start (int32_t image) override
  {
    return gimp_image_undo_group_start (image) && succeeded ();
  }

  bool undo_group_end (int32_t image) override
  {
    if (! gimp_image_is_valid (image))
      return true;
    return gimp_image_undo_group_end (image) && succeeded ();
  }

  bool selection_is_empty (int32_t image, bool &empty) override
  {
    empty = gimp_selection_is_empty (image) != FALSE;
    return succeeded ();
  }

  bool selection_save (int32_t image, int32_t &channel) override
  {
    // Saving the selection makes the new channel the active drawable, so the
    // user's next brush stroke would land in it. Put back what was active.
    const gint32 layer  = gimp_image_get_active_layer (image);
    if (! succeeded ())
      return false;
    const gint32 active = gimp_image_get_active_channel (image);
    if (! succeeded ())
      return false;
    channel = gimp_selection_save (image);
    if (! succeeded () || channel == -1)
      return false;
    if (active != -1)
      return gimp_image_set_active_channel (image, active) && succeeded ();
    if (layer != -1)
      return gimp_image_set_active_layer (image, layer) && succeeded ();
    return true;
  }

  bool select_contours (int32_t image, const std::vector<Contour> &contours) override
  {
    const std::vector<double> poly = contours_as_one_polygon (contours);
    return gimp_free_select (image, static_cast<gint> (poly.size ()), poly.data (),
                             GIMP_CHANNEL_OP_REPLACE, TRUE, FALSE, 0.0)
           && succeeded ();
  }

  bool selection_sharpen (int32_t image) override
  {
    return gimp_selection_sharpen (image) && succeeded ();
  }

  bool selection_intersect (int32_t, int32_t channel) override
  {
    return gimp_selection_combine (channel, GIMP_CHANNEL_OP_INTERSECT) && succeeded ();
  }

  bool edit_fill (int32_t drawable, bool pattern) override
  {
    return gimp_edit_fill (drawable, pattern ? GIMP_PATTERN_FILL : GIMP_FOREGROUND_FILL)
           && succeeded ();
  }

  bool selection_none (int32_t image) override
  {
    return gimp_selection_none (image) && succeeded ();
  }

  bool selection_load (int32_t, int32_t channel) override
  {
    return gimp_selection_load (channel) && succeeded ();
  }

  std::string last_error () override
  {
    const gchar *message = gimp_get_pdb_error ();
    return message != nullptr ? message : "";
  }

private:
  GimpPDBErrorHandler handler_;
  double              shown_ = -1.0;
};

} // namespace

gboolean
wedgeline (gint32 drawable_ID, gint32 image_ID, gint32 vectors_ID, std::string &message)
{
  GimpDriverHost host;
  const DriveResult result = drive_path (host, drawable_ID, image_ID, vectors_ID);
  message = result.message;
  return result.ok;
}
