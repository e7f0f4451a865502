#include "host.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "contour_points.h"
#include "driver.h"
#include "glib_ptr.h"
#include "intl.h"
#include "stroke_target.h"

namespace {

GimpPDB *
pdb ()
{
  return gimp_get_pdb ();
}

// Whether the last call into GIMP went through.
bool
succeeded ()
{
  return gimp_pdb_get_last_status (pdb ()) == GIMP_PDB_SUCCESS;
}

std::string
item_name (GimpItem *item)
{
  const GPtr<gchar> name (gimp_item_get_name (item));
  return name ? name.get () : "";
}

void
set_error (GError **error, const std::string &message)
{
  g_set_error_literal (error, GIMP_PLUG_IN_ERROR, 0, message.c_str ());
}

// The driver speaks in 32-bit ids. A run strokes several paths as one and
// fills several drawables, so the ids it is handed are the run's own: path
// 0 stands for all selected paths, whose strokes it numbers 0, 1, ... in
// order, and drawable 0 for all selected drawables. Images and channels go
// by GIMP's ids.
constexpr int32_t all_paths     = 0;
constexpr int32_t all_drawables = 0;

const char *const image_closed = "The image was closed during the run.";

class Gimp3DriverHost final : public DriverHost
{
public:
  Gimp3DriverHost (GimpImage *image, const SelectedPaths &paths,
                   GimpDrawable **drawables)
    : image_ (image), paths_ (paths), drawables_ (drawables),
      handler_ (gimp_plug_in_get_pdb_error_handler (gimp_get_plug_in ()))
  {
    // GIMP shows no failed call itself: the driver stops at the first and
    // the run returns one error with GIMP's message.
    gimp_plug_in_set_pdb_error_handler (gimp_get_plug_in (),
                                        GIMP_PDB_ERROR_HANDLER_PLUGIN);
  }

  ~Gimp3DriverHost () override
  {
    gimp_plug_in_set_pdb_error_handler (gimp_get_plug_in (), handler_);
  }

  Gimp3DriverHost (const Gimp3DriverHost &) = delete;
  Gimp3DriverHost &operator= (const Gimp3DriverHost &) = delete;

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

  bool image_size (int32_t, int32_t &width, int32_t &height) override
  {
    width = gimp_image_get_width (image_);
    if (! succeeded ())
      return false;
    height = gimp_image_get_height (image_);
    return succeeded ();
  }

  bool get_strokes (int32_t, std::vector<int32_t> &stroke_ids) override
  {
    strokes_.clear ();
    for (GimpPath *path : paths_.paths ())
      {
        gsize count = 0;
        const GPtr<gint> ids (gimp_path_get_strokes (path, &count));
        if (! succeeded ())
          return false;
        for (gsize i = 0; ids && i < count; i++)
          strokes_.emplace_back (path, ids.get ()[i]);
      }
    stroke_ids.resize (strokes_.size ());
    for (std::size_t i = 0; i < strokes_.size (); i++)
      stroke_ids[i] = static_cast<int32_t> (i);
    return true;
  }

  bool stroke_points (int32_t, int32_t stroke, std::vector<double> &points,
                      bool &closed) override
  {
    const auto &[path, id] = strokes_.at (static_cast<std::size_t> (stroke));
    gsize    count     = 0;
    gdouble *raw       = nullptr;
    gboolean is_closed = FALSE;
    gimp_path_stroke_get_points (path, id, &count, &raw, &is_closed);
    const GPtr<gdouble> owned (raw);
    if (! succeeded ())
      return false;
    points.assign (raw, raw + (raw ? count : 0));
    closed = is_closed != FALSE;
    return true;
  }

  bool undo_group_start (int32_t) override
  {
    return gimp_image_undo_group_start (image_) && succeeded ();
  }

  bool undo_group_end (int32_t) override
  {
    if (! gimp_image_is_valid (image_))
      return true;
    return gimp_image_undo_group_end (image_) && succeeded ();
  }

  bool selection_is_empty (int32_t, bool &empty) override
  {
    empty = gimp_selection_is_empty (image_) != FALSE;
    return succeeded ();
  }

  // GIMP 3 selects the saved channel; the run gives the selected items back
  // at its end (SelectedItems).
  bool selection_save (int32_t, int32_t &channel) override
  {
    GimpChannel *saved = gimp_selection_save (image_);
    if (! succeeded () || saved == nullptr)
      return false;
    channel = gimp_item_get_id (GIMP_ITEM (saved));
    return true;
  }

  // The contours go to GIMP as a temporary path, each a closed polyline
  // stroke, selected once and removed at once: GIMP's scan conversion then
  // gives each contour's pixels exactly, as it does in the 2.10 host.
  bool select_contours (int32_t, const std::vector<Contour> &contours,
                        bool antialias) override
  {
    GimpPath *outline = gimp_path_new (image_, "Wedgeline outline");
    if (! succeeded () || outline == nullptr)
      return false;
    // GIMP must not be asked to change or delete a path whose image is
    // gone (it then asserts about the image): the image is asked right
    // before each call, and the path goes with the run.
    bool done = true;
    for (std::size_t k = 0; done && k < contours.size (); k++)
      {
        const std::vector<double> points = contour_stroke_points (contours[k]);
        done = gimp_image_is_valid (image_);
        if (done)
          gimp_path_stroke_new_from_points (outline, GIMP_PATH_STROKE_TYPE_BEZIER,
                                            points.size (), points.data (), TRUE);
        done = done && kept (TRUE);
      }
    if (! done || ! kept (gimp_image_insert_path (image_, outline, nullptr, -1)))
      {
        if (gimp_image_is_valid (image_))
          gimp_item_delete (GIMP_ITEM (outline));
        return false;
      }

    // The user's tool options stay as they were.
    gimp_context_push ();
    gimp_context_set_antialias (antialias);
    gimp_context_set_feather (FALSE);
    done = kept (gimp_image_select_item (image_, GIMP_CHANNEL_OP_REPLACE, GIMP_ITEM (outline)));
    gimp_context_pop ();

    done = kept (gimp_image_remove_path (image_, outline)) && done;
    // The user's paths are selected again, as they were: those of them that
    // still exist, since a path may have been deleted after its strokes were
    // read (GIMP refuses an empty list: with none left, none is selected).
    std::vector<const GimpPath *> selected;
    for (GimpPath *path : paths_.paths ())
      if (gimp_item_is_valid (GIMP_ITEM (path)))
        selected.push_back (path);
    selected.push_back (nullptr);
    if (selected.size () > 1)
      done = kept (gimp_image_set_selected_paths (image_, selected.data ())) && done;
    return done;
  }

  bool selection_intersect (int32_t, int32_t channel) override
  {
    return select_channel (GIMP_CHANNEL_OP_INTERSECT, channel);
  }

  // Every drawable is asked first whether it is still in the image: one
  // deleted meanwhile ends the run with GIMP's words about it before any is
  // painted, not after the others.
  bool edit_fill (int32_t, bool pattern) override
  {
    for (GimpDrawable **d = drawables_; *d != nullptr; d++)
      {
        gint x, y, width, height;
        gimp_drawable_mask_intersect (*d, &x, &y, &width, &height);
        if (! succeeded ())
          return false;
      }
    for (GimpDrawable **d = drawables_; *d != nullptr; d++)
      if (! gimp_drawable_edit_fill (*d, pattern ? GIMP_FILL_PATTERN : GIMP_FILL_FOREGROUND)
          || ! succeeded ())
        return false;
    return true;
  }

  bool selection_none (int32_t) override
  {
    return gimp_selection_none (image_) && succeeded ();
  }

  bool selection_load (int32_t, int32_t channel) override
  {
    return select_channel (GIMP_CHANNEL_OP_REPLACE, channel);
  }

  // GIMP's message about the call that failed. A call that GIMP did not
  // fail can fail in libgimp, which answers nothing for an item that has
  // just gone: when the image has gone, that is said; else "" (the driver
  // then says what could not be done), not GIMP's "success".
  std::string last_error () override
  {
    std::string error = error_;
    error_.clear ();
    if (error.empty () && ! succeeded ())
      {
        const gchar *message = gimp_pdb_get_last_error (pdb ());
        error = message != nullptr ? message : "";
      }
    else if (error.empty () && ! gimp_image_is_valid (image_))
      error = image_closed;
    return error;
  }

private:
  // Whether a call that a clean-up may follow went through; GIMP's message
  // about the first that did not is kept for last_error, since the calls
  // of the clean-up each replace GIMP's last error.
  bool kept (gboolean done)
  {
    if (done && succeeded ())
      return true;
    if (error_.empty ())
      {
        const gchar *message = gimp_pdb_get_last_error (pdb ());
        error_ = message != nullptr ? message : "";
      }
    return false;
  }

  bool select_channel (GimpChannelOps op, int32_t id)
  {
    GimpChannel *channel = gimp_channel_get_by_id (id);
    if (channel == nullptr)
      return false;
    return gimp_image_select_item (image_, op, GIMP_ITEM (channel)) && succeeded ();
  }

  GimpImage                                 *image_;
  const SelectedPaths                       &paths_;
  GimpDrawable                             **drawables_;
  GimpPDBErrorHandler                        handler_;
  std::vector<std::pair<GimpPath *, gint>>   strokes_;
  double                                     shown_ = -1.0;
  std::string                                error_;
};

// The image's selected layers and channels, put back when the run ends:
// saving the selection selects the saved channel in GIMP 3. GIMP refuses an
// empty list, and selecting layers unselects the channels.
class SelectedItems
{
public:
  explicit SelectedItems (GimpImage *image)
    : image_ (image),
      layers_ (gimp_image_get_selected_layers (image)),
      channels_ (gimp_image_get_selected_channels (image))
  {
  }

  ~SelectedItems ()
  {
    if (! gimp_image_is_valid (image_))
      return;
    if (layers_ && layers_.get ()[0] != nullptr)
      gimp_image_set_selected_layers (image_, const_cast<const GimpLayer **> (layers_.get ()));
    if (channels_ && channels_.get ()[0] != nullptr)
      gimp_image_set_selected_channels (image_,
                                        const_cast<const GimpChannel **> (channels_.get ()));
  }

  SelectedItems (const SelectedItems &) = delete;
  SelectedItems &operator= (const SelectedItems &) = delete;

private:
  GimpImage          *image_;
  GPtr<GimpLayer *>   layers_;
  GPtr<GimpChannel *> channels_;
};

// What GIMP says about a drawable of the call, for the checks every frame
// shares. A mask's pixels are locked with its layer's, and any item's with
// those of the groups it lies in.
StrokeTarget
describe_target (GimpImage *image, GimpDrawable *drawable)
{
  GimpItem *item = GIMP_ITEM (drawable);
  StrokeTarget t {};
  t.image          = gimp_image_get_id (image);
  t.image_valid    = gimp_image_is_valid (image);
  t.drawable       = gimp_item_get_id (item);
  t.drawable_valid = gimp_item_is_valid (item);
  if (! t.drawable_valid)
    return t;

  GimpImage *owner = gimp_item_get_image (item);
  t.drawable_image = owner != nullptr ? gimp_image_get_id (owner) : -1;
  t.group          = gimp_item_is_group (item);
  t.selection_mask = GIMP_IS_SELECTION (drawable);
  t.name           = item_name (item);

  GimpItem *holder = GIMP_IS_LAYER_MASK (drawable)
                     ? GIMP_ITEM (gimp_layer_from_mask (GIMP_LAYER_MASK (drawable)))
                     : gimp_item_get_parent (item);
  t.content_locked = gimp_item_get_lock_content (item);
  for (GimpItem *i = holder; i != nullptr && ! t.content_locked; i = gimp_item_get_parent (i))
    t.content_locked = gimp_item_get_lock_content (i);
  return t;
}

} // namespace

SelectedPaths::SelectedPaths (GimpImage *image)
{
  const GPtr<GimpPath *> selected (gimp_image_get_selected_paths (image));
  for (GimpPath **p = selected.get (); p != nullptr && *p != nullptr; p++)
    paths_.push_back (*p);
  std::stable_sort (paths_.begin (), paths_.end (),
                    [image] (GimpPath *a, GimpPath *b)
                    {
                      return gimp_image_get_item_position (image, GIMP_ITEM (a))
                             < gimp_image_get_item_position (image, GIMP_ITEM (b));
                    });
}

bool
wedgeline_drawables_paintable (GimpImage     *image,
                               GimpDrawable **drawables,
                               GError       **error)
{
  if (drawables == nullptr || drawables[0] == nullptr)
    {
      set_error (error, _("There is no selected layer or channel to stroke to."));
      return false;
    }
  for (GimpDrawable **d = drawables; *d != nullptr; d++)
    if (const std::string problem = stroke_target_problem (describe_target (image, *d));
        ! problem.empty ())
      {
        set_error (error, problem);
        return false;
      }
  return true;
}

bool
wedgeline_stroke_paths (GimpImage           *image,
                        const SelectedPaths &paths,
                        GimpDrawable       **drawables,
                        const TaperValues   &values,
                        GError             **error)
{
  tvals = values;
  const SelectedItems selected (image);
  Gimp3DriverHost host (image, paths, drawables);
  const DriveResult result = drive_path (host, all_drawables,
                                         gimp_image_get_id (image), all_paths);
  if (! result.ok)
    set_error (error, result.message);
  return result.ok;
}
