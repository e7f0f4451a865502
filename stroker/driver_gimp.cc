// The driver's host calls in GIMP 2.10.

#include "stroke.h"

#include <libgimp/gimp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "coverage_bands.h"
#include "driver.h"
#include "glib_ptr.h"
#include "wire_reads.h"

namespace {

// Coverage (0 to 255) as a new channel of the image's precision holds it:
// linear values of the precision's type, whether the image's own are linear
// or gamma-encoded (GIMP converts them as it selects the channel, as it
// converts what its scan conversion writes, 8-bit linear values).
class MaskEncoding
{
public:
  explicit MaskEncoding (GimpPrecision precision) : precision_ (precision)
  {
    for (int v = 0; v < 256; v++)
      half_[v] = half_of (static_cast<float> (v / 255.0));
  }

  // Writes `n` coverage values as `n` pixels of `bpp` bytes each.
  void operator() (const uint8_t *values, std::size_t n, uint8_t *out, int bpp) const
  {
    switch (precision_)
      {
      case GIMP_PRECISION_U16_LINEAR:
      case GIMP_PRECISION_U16_GAMMA:
        put (values, n, out, [] (uint8_t v) { return static_cast<uint16_t> (v * 257u); });
        return;
      case GIMP_PRECISION_U32_LINEAR:
      case GIMP_PRECISION_U32_GAMMA:
        put (values, n, out, [] (uint8_t v) { return static_cast<uint32_t> (v * 16843009u); });
        return;
      case GIMP_PRECISION_HALF_LINEAR:
      case GIMP_PRECISION_HALF_GAMMA:
        put (values, n, out, [this] (uint8_t v) { return half_[v]; });
        return;
      case GIMP_PRECISION_FLOAT_LINEAR:
      case GIMP_PRECISION_FLOAT_GAMMA:
        put (values, n, out, [] (uint8_t v) { return static_cast<float> (v / 255.0); });
        return;
      case GIMP_PRECISION_DOUBLE_LINEAR:
      case GIMP_PRECISION_DOUBLE_GAMMA:
        put (values, n, out, [] (uint8_t v) { return v / 255.0; });
        return;
      default:
        break;
      }
    // 8 bits, and a precision this build does not know, by the channel's
    // width.
    if (bpp == 1)
      std::memcpy (out, values, n);
    else
      std::memset (out, 0, n * static_cast<std::size_t> (bpp));
  }

private:
  template <typename Convert>
  static void put (const uint8_t *values, std::size_t n, uint8_t *out, Convert convert)
  {
    for (std::size_t k = 0; k < n; k++)
      {
        const auto v = convert (values[k]);
        std::memcpy (out + k * sizeof v, &v, sizeof v);
      }
  }

  // The IEEE half nearest a float of 0 to 1.
  static uint16_t half_of (float f)
  {
    if (f <= 0.0f)
      return 0;
    int         e = 0;
    const float m = std::frexp (f, &e);   // f = m 2^e, 0.5 <= m < 1
    if (e - 1 < -14)
      return static_cast<uint16_t> (std::lround (std::ldexp (f, 24)));   // subnormal
    const long bits = std::lround ((m * 2.0f - 1.0f) * 1024.0f);
    return static_cast<uint16_t> (((e - 1 + 15) << 10) + bits);
  }

  GimpPrecision precision_;
  uint16_t      half_[256];
};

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
  // cost more than the stroke. The bar moves in steps of 1/500, and at most
  // every 20 ms but to its end (a short run made some 150 calls of its own,
  // a few per cent of its time, for moves no one could see).
  void progress_update (double fraction) override
  {
    const gint64 now = g_get_monotonic_time ();
    if (fraction < 1.0 && (std::fabs (fraction - shown_) < 0.002 || now - shown_at_ < 20000))
      return;
    shown_    = fraction;
    shown_at_ = now;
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
    return make_active (image, layer, active);
  }

  bool paint_area (int32_t drawable, int32_t, PixelArea &area) override
  {
    gint x = 0, y = 0, width = 0, height = 0, dx = 0, dy = 0;
    const gboolean meets = gimp_drawable_mask_intersect (drawable, &x, &y, &width, &height);
    if (! ok (true) || ! ok (gimp_drawable_offsets (drawable, &dx, &dy)))
      return false;
    area = meets ? PixelArea { x + dx, y + dy, width, height } : PixelArea {};
    return true;
  }

  // The coverage goes into a temporary channel, hidden (a channel shown
  // would tint the image while it exists), which is selected once and
  // removed. The channel is written tile row by tile row, straight into its
  // tiles (no GEGL in the plug-in: starting it would cost more than the
  // rest of the run); its adding and removing are recorded in the run's undo
  // group, which takes them back together. Adding a channel makes it the
  // active drawable: what was active is made active again at once, so that
  // a run ended meanwhile leaves no channel of its own active.
  bool select_coverage (int32_t image, const PixelArea &area,
                        const CoverageFn &coverage) override
  {
    // The first row of tiles is rasterised while the channel is made.
    CoverageBands bands (area, static_cast<gint> (gimp_tile_width ()),
                         static_cast<gint> (gimp_tile_height ()), coverage);
    const gint32 layer = gimp_image_get_active_layer (image);
    if (! ok (true))
      return false;
    const gint32 active = gimp_image_get_active_channel (image);
    if (! ok (true))
      return false;
    const GimpPrecision precision = gimp_image_get_precision (image);
    if (! ok (true))
      return false;
    const gint width = gimp_image_width (image), height = gimp_image_height (image);
    if (! ok (true))
      return false;

    static const GimpRGB black = { 0.0, 0.0, 0.0, 1.0 };
    const gint32 channel = gimp_channel_new (image, "Wedgeline stroke", width, height,
                                             0.0, &black);
    if (! ok (channel != -1))
      return false;
    if (! ok (gimp_item_set_visible (channel, FALSE))
        || ! ok (gimp_image_insert_channel (image, channel, -1, 0)))
      {
        gimp_item_delete (channel);
        return false;
      }
    bool done = make_active (image, layer, active);
    done = done && write_coverage (channel, precision, area, bands);
    // Selecting a channel feathers it when the tool options say so: they
    // are then set aside for the call (pushing a context costs GIMP more
    // than the rest of a short run's selecting, so only then).
    if (done)
      {
        const bool feathered = gimp_context_get_feather ()
                               || gimp_get_pdb_status () != GIMP_PDB_SUCCESS;
        if (feathered)
          {
            gimp_context_push ();
            gimp_context_set_feather (FALSE);
          }
        done = ok (gimp_image_select_item (image, GIMP_CHANNEL_OP_REPLACE, channel));
        if (feathered)
          gimp_context_pop ();
      }
    return ok (gimp_image_remove_channel (image, channel)) && done;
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
  // Makes the layer or channel that was active before a channel was added
  // active again. The user may delete it meanwhile: an item that no longer
  // exists is left alone, and GIMP refusing the call (the item deleted
  // between the question and the call) ends nothing, since what is active
  // changes no pixel.
  bool make_active (gint32 image, gint32 layer, gint32 channel)
  {
    if (channel != -1 && gimp_item_is_valid (channel))
      gimp_image_set_active_channel (image, channel);
    else if (channel == -1 && layer != -1 && gimp_item_is_valid (layer))
      gimp_image_set_active_layer (image, layer);
    return true;
  }

  // Writes the coverage of `area` into the new channel, which holds 0
  // everywhere, tile by tile, each pixel as the channel's precision holds
  // it. Only tiles that the stroke reaches are written, and none is read
  // first: a tile is sent to GIMP whole, zero where the area or the stroke
  // leaves it, so that a run costs a transfer per tile of the stroke, not
  // two per tile of its bounds. The next row of tiles is rasterised while
  // one is sent (CoverageBands).
  bool write_coverage (gint32 channel, GimpPrecision precision, const PixelArea &area,
                       CoverageBands &bands)
  {
    // The image may be closed at any moment, this channel with it. GIMP's
    // answer to a question about a channel that is gone is an error, which
    // ends the run with GIMP's message; gimp_drawable_get asks the same
    // questions but also logs a critical warning of its own, which GIMP would
    // show as a second message. So the questions are asked first, and the
    // warning is held back for the few calls in which the image can still go.
    if (! ok (gimp_drawable_bpp (channel) > 0))
      return false;
    GimpDrawable *d = nullptr;
    {
      const guint quiet = g_log_set_handler ("LibGimp", G_LOG_LEVEL_CRITICAL,
                                             [] (const gchar *, GLogLevelFlags, const gchar *,
                                                 gpointer) {},
                                             nullptr);
      d = gimp_drawable_get (channel);
      g_log_remove_handler ("LibGimp", quiet);
    }
    if (! ok (d != nullptr))
      return false;
    const MaskEncoding encode (precision);
    const gint bpp         = static_cast<gint> (d->bpp);
    const gint tile_width  = static_cast<gint> (gimp_tile_width ());
    const gint tile_height = static_cast<gint> (gimp_tile_height ());
    // Room for one tile row of the area in the tile cache: older rows go to
    // GIMP as the next ones are written.
    gimp_tile_cache_ntiles (static_cast<gulong> (2 * (area.width / tile_width + 2)));

    PixelArea      band;
    const uint8_t *values = nullptr;
    bool done = true;
    while (done && bands.next (band, values))
      {
        const gint y = band.y, end = band.y + band.height;
        const gint top = y / tile_height * tile_height;
        for (gint left = area.x / tile_width * tile_width;
             done && left < area.x + area.width; left += tile_width)
          {
            if (! bands.reaches (left / tile_width))
              continue;
            const gint x0 = std::max (left, area.x);
            const gint x1 = std::min (left + tile_width, area.x + area.width);
            const auto row = [&] (gint r) {
              return values + static_cast<std::size_t> (r - y) * band.width + (x0 - area.x);
            };
            GimpTile *tile = gimp_drawable_get_tile2 (d, FALSE, left, top);
            done = tile != nullptr;
            if (! done)
              break;
            gimp_tile_ref_zero (tile);
            const gint stride = static_cast<gint> (tile->ewidth) * bpp;
            for (gint r = y; r < end; r++)
              encode (row (r), static_cast<std::size_t> (x1 - x0),
                      tile->data + (r - top) * stride + (x0 - left) * bpp, bpp);
            gimp_tile_unref (tile, TRUE);
          }
        done = done && ok (true);
      }
    gimp_drawable_flush (d);
    gimp_drawable_detach (d);
    return ok (true) && done;
  }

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
  double              shown_    = -1.0;
  gint64              shown_at_ = 0;
};

} // namespace

gboolean
wedgeline (gint32 drawable_ID, gint32 image_ID, gint32 vectors_ID, std::string &message)
{
  const BufferedWireReads reads;
  GimpDriverHost host;
  const DriveResult result = drive_path (host, drawable_ID, image_ID, vectors_ID);
  message = result.message;
  return result.ok;
}
