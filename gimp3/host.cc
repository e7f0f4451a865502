#include "host.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "coverage_bands.h"
#include "driver.h"
#include "glib_ptr.h"
#include "intl.h"
#include "stroke_target.h"
#include "wire_reads.h"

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

// The image's selected layers and channels, put back each time the run
// adds a channel (GIMP 3 selects what is added: the saved selection, the
// temporary channel of the stroke) and once more when the run ends, so that
// a run ended at any moment leaves no channel of its own selected; and its
// selected paths, put back when the run ends (GIMP keeps one of them
// selected when the user deletes another meanwhile). Only those still in
// the image are selected again: an item deleted meanwhile still exists
// while the deletion can be undone, and GIMP asserts when it is asked to
// select it. GIMP refuses an empty list, and selecting layers unselects the
// channels.
class SelectedItems
{
public:
  explicit SelectedItems (GimpImage *image)
    : image_ (image),
      layers_ (gimp_image_get_selected_layers (image)),
      channels_ (gimp_image_get_selected_channels (image)),
      paths_ (gimp_image_get_selected_paths (image))
  {
  }

  ~SelectedItems ()
  {
    restore ();
    if (! gimp_image_is_valid (image_))
      return;
    const std::vector<const GimpPath *> paths = attached (paths_.get ());
    if (paths.size () > 1)
      gimp_image_set_selected_paths (image_, const_cast<const GimpPath **> (paths.data ()));
  }

  SelectedItems (const SelectedItems &) = delete;
  SelectedItems &operator= (const SelectedItems &) = delete;

  void restore () const
  {
    if (! gimp_image_is_valid (image_))
      return;
    const std::vector<const GimpLayer *> layers = attached (layers_.get ());
    if (layers.size () > 1)
      gimp_image_set_selected_layers (image_, const_cast<const GimpLayer **> (layers.data ()));
    const std::vector<const GimpChannel *> channels = attached (channels_.get ());
    if (channels.size () > 1)
      gimp_image_set_selected_channels (image_, const_cast<const GimpChannel **> (channels.data ()));
  }

private:
  // The items of the list that are in the image, and a null at the end.
  template <typename Item>
  std::vector<const Item *> attached (Item *const *items) const
  {
    std::vector<const Item *> in;
    for (Item *const *i = items; i != nullptr && *i != nullptr; i++)
      if (gimp_item_is_valid (GIMP_ITEM (*i))
          && gimp_image_get_item_position (image_, GIMP_ITEM (*i)) >= 0 && succeeded ())
        in.push_back (*i);
    in.push_back (nullptr);
    return in;
  }

  GimpImage          *image_;
  GPtr<GimpLayer *>   layers_;
  GPtr<GimpChannel *> channels_;
  GPtr<GimpPath *>    paths_;
};

class Gimp3DriverHost final : public DriverHost
{
public:
  Gimp3DriverHost (GimpImage *image, const SelectedPaths &paths,
                   GimpDrawable **drawables, const SelectedItems &selected)
    : image_ (image), paths_ (paths), drawables_ (drawables), selected_ (selected),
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

  // GIMP 3 selects the saved channel: the user's layers and channels are
  // selected again at once.
  bool selection_save (int32_t, int32_t &channel) override
  {
    GimpChannel *saved = gimp_selection_save (image_);
    if (! succeeded () || saved == nullptr)
      return false;
    channel = gimp_item_get_id (GIMP_ITEM (saved));
    selected_.restore ();
    return true;
  }

  // What the fill can change on any of the drawables. A drawable of an
  // image closed meanwhile is gone with it: that is what is said.
  bool paint_area (int32_t, int32_t, PixelArea &area) override
  {
    gint x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (GimpDrawable **d = drawables_; *d != nullptr; d++)
      {
        gint x, y, width, height, dx = 0, dy = 0;
        const gboolean meets = gimp_drawable_mask_intersect (*d, &x, &y, &width, &height);
        if (! kept (TRUE) || ! kept (gimp_drawable_get_offsets (*d, &dx, &dy)))
          {
            if (! gimp_image_is_valid (image_))
              error_ = image_closed;
            return false;
          }
        if (! meets || width <= 0 || height <= 0)
          continue;
        x0 = std::min (x0, x + dx);
        y0 = std::min (y0, y + dy);
        x1 = std::max (x1, x + dx + width);
        y1 = std::max (y1, y + dy + height);
      }
    area = x1 > x0 && y1 > y0 ? PixelArea { x0, y0, x1 - x0, y1 - y0 } : PixelArea {};
    return true;
  }

  // The coverage goes into a temporary channel, hidden (a channel shown
  // would tint the image while it exists), written band by band through
  // its buffer, selected once and removed at once. Its adding and removing are
  // recorded in the run's undo group. GIMP must not be asked to change or
  // delete an item whose image is gone (it then asserts about the image):
  // the image is asked right before.
  bool select_coverage (int32_t, const PixelArea &area, const CoverageFn &coverage) override
  {
    // The first row of tiles is rasterised while the channel is made.
    CoverageBands bands (area, static_cast<gint> (gimp_tile_width ()),
                         static_cast<gint> (gimp_tile_height ()), coverage);
    const gint width = gimp_image_get_width (image_), height = gimp_image_get_height (image_);
    if (! succeeded ())
      return false;
    GeglColor   *black   = gegl_color_new ("black");
    GimpChannel *channel = gimp_channel_new (image_, "Wedgeline stroke", width, height,
                                             0.0, black);
    g_object_unref (black);
    if (! succeeded () || channel == nullptr)
      return false;
    if (! kept (gimp_item_set_visible (GIMP_ITEM (channel), FALSE))
        || ! kept (gimp_image_insert_channel (image_, channel, nullptr, 0)))
      {
        if (gimp_image_is_valid (image_))
          gimp_item_delete (GIMP_ITEM (channel));
        return false;
      }
    selected_.restore ();

    bool done = write_coverage (channel, width, height, area, bands);
    // Selecting a channel feathers it when the tool options say so: they
    // are then set aside for the call, the user's staying as they were
    // (pushing a context costs GIMP more than the rest of a short run's
    // selecting, so only then).
    if (done)
      {
        const bool feathered = gimp_context_get_feather () || ! succeeded ();
        if (feathered)
          {
            gimp_context_push ();
            gimp_context_set_feather (FALSE);
          }
        done = kept (gimp_image_select_item (image_, GIMP_CHANNEL_OP_REPLACE,
                                             GIMP_ITEM (channel)));
        if (feathered)
          gimp_context_pop ();
      }
    if (! gimp_image_is_valid (image_))
      return false;
    return kept (gimp_image_remove_channel (image_, channel)) && done;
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
  // The channel is written in whole tiles, and only where the stroke
  // reaches: a tile that a write covers only in part is read from GIMP
  // first, and one left out costs nothing. Each tile row of the area is
  // rasterised at once; each run of neighbouring tiles that the stroke
  // reaches in it goes to the channel in one write, zero where the area or
  // the stroke leaves it, and on to GIMP while the next row is rasterised
  // (CoverageBands).
  bool write_coverage (GimpChannel *channel, gint width, gint height, const PixelArea &area,
                       CoverageBands &bands)
  {
    if (! gimp_image_is_valid (image_))
      return false;
    GeglBuffer *buffer = gimp_drawable_get_buffer (GIMP_DRAWABLE (channel));
    if (buffer == nullptr)
      return false;
    // A channel's values are linear (those of an 8-bit gamma image too,
    // which GIMP converts as it selects the channel): one of 8 bits takes
    // the coverage as it is, in its own format, and GEGL converts it into
    // any other. The buffer's format is the channel's (asking the channel
    // would cost four calls to GIMP).
    const Babl *own    = gegl_buffer_get_format (buffer);
    const Babl *format = babl_format_get_bytes_per_pixel (own) == 1 ? own : babl_format ("Y u8");
    const gint tile_width  = static_cast<gint> (gimp_tile_width ());
    const gint tile_height = static_cast<gint> (gimp_tile_height ());
    const gint first = area.x / tile_width, last = (area.x + area.width - 1) / tile_width;
    std::vector<uint8_t> tiles;
    PixelArea      band;
    const uint8_t *values = nullptr;
    while (bands.next (band, values))
      {
        const gint y = band.y, end = band.y + band.height;
        const gint top = y / tile_height * tile_height;
        // The part of band row r from column x0 on.
        const auto row = [&] (gint r, gint x0) {
          return values + static_cast<std::size_t> (r - y) * band.width + (x0 - area.x);
        };
        const gint rows = std::min (height, top + tile_height) - top;
        for (gint t = first; t <= last; t++)
          {
            if (! bands.reaches (t))
              continue;
            gint u = t;
            while (u < last && bands.reaches (u + 1))
              u++;
            const gint left  = t * tile_width;
            const gint right = std::min (width, (u + 1) * tile_width);
            const gint x0 = std::max (left, area.x), x1 = std::min (right, area.x + area.width);
            tiles.assign (static_cast<std::size_t> (right - left) * rows, 0);
            for (gint r = y; r < end; r++)
              std::copy (row (r, x0), row (r, x1),
                         tiles.data () + static_cast<std::size_t> (r - top) * (right - left)
                         + (x0 - left));
            const GeglRectangle rect = { left, top, right - left, rows };
            gegl_buffer_set (buffer, &rect, 0, format, tiles.data (), GEGL_AUTO_ROWSTRIDE);
            t = u;
          }
        // GEGL keeps what is written in its cache until a flush, and only
        // then sends it to GIMP, tile by tile: each row goes as soon as it
        // is written, while the next is rasterised.
        gegl_buffer_flush (buffer);
      }
    g_object_unref (buffer);
    return gimp_image_is_valid (image_);
  }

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
  const SelectedItems                       &selected_;
  GimpPDBErrorHandler                        handler_;
  std::vector<std::pair<GimpPath *, gint>>   strokes_;
  double                                     shown_ = -1.0;
  std::string                                error_;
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
  const BufferedWireReads reads;
  const SelectedItems selected (image);
  Gimp3DriverHost host (image, paths, drawables, selected);
  const DriveResult result = drive_path (host, all_drawables,
                                         gimp_image_get_id (image), all_paths);
  if (! result.ok)
    set_error (error, result.message);
  return result.ok;
}
