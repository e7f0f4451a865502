// The driver's host calls in GIMP 2.10.

#include "stroke.h"

#include <libgimp/gimp.h>

#include <cmath>

#include "contour_points.h"
#include "driver.h"
#include "glib_ptr.h"

namespace {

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
    return ok (gimp_progress_init (message));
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
    if (! ok (true))
      return false;
    height = gimp_image_height (image);
    return ok (true);
  }

  bool get_strokes (int32_t path, std::vector<int32_t> &stroke_ids) override
  {
    gint count = 0;
    const GPtr<gint> ids (gimp_vectors_get_strokes (path, &count));
    stroke_ids.assign (ids.get (), ids.get () + (ids && count > 0 ? count : 0));
    return ok (true);
  }

  bool stroke_points (int32_t path, int32_t stroke_id, std::vector<double> &points,
                      bool &closed) override
  {
    gint     count     = 0;
    gdouble *raw       = nullptr;
    gboolean is_closed = FALSE;
    gimp_vectors_stroke_get_points (path, stroke_id, &count, &raw, &is_closed);
    const GPtr<gdouble> owned (raw);
    points.assign (raw, raw + (raw && count > 0 ? count : 0));
    closed = is_closed != FALSE;
    return ok (true);
  }

  bool undo_group_start (int32_t image) override
  {
    return ok (gimp_image_undo_group_start (image));
  }

  bool undo_group_end (int32_t image) override
  {
    return ! gimp_image_is_valid (image) || ok (gimp_image_undo_group_end (image));
  }

  bool selection_is_empty (int32_t image, bool &empty) override
  {
    empty = gimp_selection_is_empty (image) != FALSE;
    return ok (true);
  }

  bool selection_save (int32_t image, int32_t &channel) override
  {
    // Saving the selection makes the new channel the active drawable, so the
    // user's next brush stroke would land in it. Put back what was active.
    const gint32 layer = gimp_image_get_active_layer (image);
    if (! ok (true))
      return false;
    const gint32 active = gimp_image_get_active_channel (image);
    if (! ok (true))
      return false;
    channel = gimp_selection_save (image);
    if (! ok (channel != -1))
      return false;
    if (active != -1)
      return ok (gimp_image_set_active_channel (image, active));
    return layer == -1 || ok (gimp_image_set_active_layer (image, layer));
  }

  // A temporary path of the contours, each a closed polyline stroke, is
  // selected once (one scan conversion, by the even-odd rule) and removed.
  // Its adding and removing are recorded in the run's undo group, which
  // takes them back together; the user's active path is made active again,
  // and the tool options are GIMP's context, pushed and popped around the
  // selection.
  bool select_contours (int32_t image, const std::vector<Contour> &contours,
                        bool antialias) override
  {
    const gint32 active = gimp_image_get_active_vectors (image);
    if (! ok (true))
      return false;
    const gint32 outline = gimp_vectors_new (image, "Wedgeline outline");
    if (! ok (outline != -1))
      return false;
    bool done = true;
    for (std::size_t k = 0; done && k < contours.size (); k++)
      {
        const std::vector<double> points = contour_stroke_points (contours[k]);
        gimp_vectors_stroke_new_from_points (outline, GIMP_VECTORS_STROKE_TYPE_BEZIER,
                                             static_cast<gint> (points.size ()),
                                             points.data (), TRUE);
        done = ok (true);
      }
    if (! done || ! ok (gimp_image_insert_vectors (image, outline, -1, -1)))
      {
        gimp_item_delete (outline);
        return false;
      }

    gimp_context_push ();
    gimp_context_set_antialias (antialias);
    gimp_context_set_feather (FALSE);
    done = ok (gimp_image_select_item (image, GIMP_CHANNEL_OP_REPLACE, outline));
    gimp_context_pop ();

    done = ok (gimp_image_remove_vectors (image, outline)) && done;
    // The user's path may have been deleted since the strokes were read.
    if (active != -1 && gimp_item_is_valid (active))
      done = ok (gimp_image_set_active_vectors (image, active)) && done;
    return done;
  }

  bool selection_intersect (int32_t, int32_t channel) override
  {
    return ok (gimp_selection_combine (channel, GIMP_CHANNEL_OP_INTERSECT));
  }

  bool edit_fill (int32_t drawable, bool pattern) override
  {
    return ok (gimp_edit_fill (drawable, pattern ? GIMP_PATTERN_FILL : GIMP_FOREGROUND_FILL));
  }

  bool selection_none (int32_t image) override
  {
    return ok (gimp_selection_none (image));
  }

  bool selection_load (int32_t, int32_t channel) override
  {
    return ok (gimp_selection_load (channel));
  }

  std::string last_error () override { return error_; }

private:
  // Whether the call just made went through (`done`, the answer that says
  // so, and GIMP's status of the call). When not, GIMP's message about it is
  // kept, unless an earlier failure's is: clean-up calls after a failure
  // replace GIMP's last message.
  bool ok (bool done)
  {
    if (done && gimp_get_pdb_status () == GIMP_PDB_SUCCESS)
      return true;
    if (error_.empty ())
      {
        const gchar *message = gimp_get_pdb_error ();
        error_ = message != nullptr ? message : "";
      }
    return false;
  }

  GimpPDBErrorHandler handler_;
  std::string         error_;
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
