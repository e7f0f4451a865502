// The dialog's live preview over libgimpui 2.10.
//
// A GimpZoomPreview of the drawable: at its first zoom it shows the whole
// drawable (the part the selection bounds, where there is one), so the
// whole path at a size that fits the dialog, and it lets the user zoom in
// to 1:1 and beyond and scroll. (A GimpDrawablePreview shows the drawable
// at 1:1 only: a long path would be seen a piece at a time.) Its "Preview"
// check box is GIMP's own, and the widget remembers its state between runs
// itself, as every plug-in's preview does (gimp_set_data under the
// program's name), apart from the 64-byte settings block.
//
// The work: the path's strokes are read once, as the dialog opens. Every
// change of a setting (coalesced in an idle) hands a snapshot of tvals to a
// PreviewWorker, which builds the run's own union off the main loop; a newer
// change supersedes a build under way. When a build is ready the worker
// queues an idle, which rasterises the union at the preview's zoom and
// scroll, lays the paint over the drawable's pixels and draws that. Zooming
// and scrolling (the preview's "invalidated" signal) rasterise the union
// already built again, and build anew only where the coarser tolerance that
// a small zoom allows changes. Nothing here waits for the worker.
//
// Only reads: the path's points, the drawable's and the selection's pixels
// (as thumbnails at the preview's scale), the context's colour and pattern.
// No undo step, no selection, path or channel is made.

#include "dialog_preview.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "callback_guard.h"
#include "intl.h"
#include "preview.h"
#include "preview_size.h"
#include "taper_values.h"

namespace {

// What a build depends on besides the path.
struct BuildKey
{
  TaperValues values;
  double      coarsest_tolerance;
};

bool
same_key (const BuildKey &a, const BuildKey &b)
{
  const TaperValues &x = a.values, &y = b.values;
  return x.width_start == y.width_start && x.width_end == y.width_end
         && x.exponent == y.exponent && x.tolerance == y.tolerance && x.cap == y.cap
         && x.join == y.join && x.miter_limit == y.miter_limit
         && x.taper_shape == y.taper_shape && x.antialiased == y.antialiased
         && a.coarsest_tolerance == b.coarsest_tolerance;
}

// Which part of the drawable the preview shows, and the pixels there.
struct Source
{
  int           x = 0, y = 0, width = 0, height = 0;   // drawable pixels
  PreviewView   view;                                   // image coordinates
  PreviewPixels pixels;
  bool          has_selection = false;
  Coverage      selection;
};

bool
same_area (const Source &a, const Source &b)
{
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height
         && a.view.width == b.view.width && a.view.height == b.view.height;
}

struct State
{
  bool       alive = false;
  GtkWidget *widget = nullptr;
  gint32     image = -1, drawable = -1;
  gint       image_width = 0, image_height = 0;
  gint       offset_x = 0, offset_y = 0;
  std::shared_ptr<const std::vector<PreviewStroke>> strokes;

  std::unique_ptr<PreviewWorker> worker;
  std::deque<std::pair<uint64_t, BuildKey>> requested;   // newest last
  bool                                      have_request = false;

  bool                                        have_built = false;
  BuildKey                                    built_key {};
  std::shared_ptr<const std::vector<Contour>> built;

  Source        source;
  bool          have_source = false;
  std::string   pattern_name;
  PreviewPixels pattern;

  guint changed_idle = 0;

  // With WEDGELINE_PREVIEW_TIMES set, every drawing of a new build says on
  // stderr how long after the change that asked for it it came (for
  // bench/preview-gui-bench.sh).
  bool                                  timing = false;
  bool                                  timing_change = false;
  std::chrono::steady_clock::time_point changed_at;
};

State state;

GimpPreview *
preview ()
{
  return GIMP_PREVIEW (state.widget);
}

std::shared_ptr<const std::vector<PreviewStroke>>
read_strokes (gint32 path)
{
  auto strokes = std::make_shared<std::vector<PreviewStroke>> ();
  gint  count = 0;
  gint *ids   = gimp_vectors_get_strokes (path, &count);
  for (gint i = 0; i < count; i++)
    {
      gint      num_points = 0;
      gdouble  *points     = nullptr;
      gboolean  closed     = FALSE;
      gimp_vectors_stroke_get_points (path, ids[i], &num_points, &points, &closed);
      PreviewStroke stroke;
      if (points)
        stroke.points.assign (points, points + num_points);
      stroke.closed = closed;
      strokes->push_back (std::move (stroke));
      g_free (points);
    }
  g_free (ids);
  return strokes;
}

GimpImageType
type_of (int bpp)
{
  switch (bpp)
    {
    case 1:  return GIMP_GRAY_IMAGE;
    case 2:  return GIMP_GRAYA_IMAGE;
    case 4:  return GIMP_RGBA_IMAGE;
    default: return GIMP_RGB_IMAGE;
    }
}

// The thumbnail of `count` drawable pixels from (x, y) at width x height:
// GIMP's own scaling, the one its previews show.
bool
thumbnail (gint32 drawable, int x, int y, int w, int h, int width, int height,
           PreviewPixels &out)
{
  gint tw = width, th = height, bpp = 0;
  guchar *data = gimp_drawable_get_sub_thumbnail_data (drawable, x, y, w, h, &tw, &th, &bpp);
  if (! data)
    return false;
  out.width  = tw;
  out.height = th;
  out.bpp    = bpp;
  out.data.assign (data, data + static_cast<size_t> (tw) * th * bpp);
  g_free (data);
  return true;
}

// What the preview shows now: the drawable's area under the zoom and
// scroll, in drawable pixels, and the view that maps the image onto it.
Source
current_area ()
{
  Source s;
  gint width = 0, height = 0;
  gimp_preview_get_size (preview (), &width, &height);
  gint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  gimp_preview_untransform (preview (), 0, 0, &x0, &y0);
  gimp_preview_untransform (preview (), width, height, &x1, &y1);
  const gint dw = gimp_drawable_width (state.drawable);
  const gint dh = gimp_drawable_height (state.drawable);
  x0 = std::clamp (x0, 0, std::max (dw - 1, 0));
  y0 = std::clamp (y0, 0, std::max (dh - 1, 0));
  x1 = std::clamp (x1, x0 + 1, dw);
  y1 = std::clamp (y1, y0 + 1, dh);
  s.x = x0;
  s.y = y0;
  s.width  = x1 - x0;
  s.height = y1 - y0;
  s.view.width  = width;
  s.view.height = height;
  return s;
}

// The drawable's pixels and the selection's for the area, once per area.
bool
update_source ()
{
  Source s = current_area ();
  if (state.have_source && same_area (s, state.source))
    return true;
  if (s.view.width <= 0 || s.view.height <= 0
      || ! thumbnail (state.drawable, s.x, s.y, s.width, s.height, s.view.width,
                      s.view.height, s.pixels))
    return false;
  s.view.width  = s.pixels.width;
  s.view.height = s.pixels.height;
  s.view.scale  = static_cast<double> (s.pixels.width) / s.width;
  s.view.x      = state.offset_x + s.x;
  s.view.y      = state.offset_y + s.y;

  // The selection, where there is one, for the same area of the image: the
  // part of the area off the image is not selected.
  s.has_selection = ! gimp_selection_is_empty (state.image);
  if (s.has_selection)
    {
      s.selection.width  = s.view.width;
      s.selection.height = s.view.height;
      s.selection.values.assign (static_cast<size_t> (s.view.width) * s.view.height, 0);
      const int ix0 = std::max (0, state.offset_x + s.x);
      const int iy0 = std::max (0, state.offset_y + s.y);
      const int ix1 = std::min (state.image_width, state.offset_x + s.x + s.width);
      const int iy1 = std::min (state.image_height, state.offset_y + s.y + s.height);
      PreviewPixels mask;
      if (ix1 > ix0 && iy1 > iy0)
        {
          const double scale = s.view.scale;
          const int left = static_cast<int> (std::lround ((ix0 - s.view.x) * scale));
          const int top  = static_cast<int> (std::lround ((iy0 - s.view.y) * scale));
          const int w = std::min (s.view.width - left,
                                  static_cast<int> (std::lround ((ix1 - ix0) * scale)));
          const int h = std::min (s.view.height - top,
                                  static_cast<int> (std::lround ((iy1 - iy0) * scale)));
          if (w > 0 && h > 0
              && thumbnail (gimp_image_get_selection (state.image), ix0, iy0, ix1 - ix0,
                            iy1 - iy0, w, h, mask))
            for (int row = 0; row < mask.height && top + row < s.view.height; row++)
              for (int col = 0; col < mask.width && left + col < s.view.width; col++)
                s.selection.values[static_cast<size_t> (top + row) * s.view.width + left + col]
                  = mask.data[(static_cast<size_t> (row) * mask.width + col) * mask.bpp];
        }
    }
  state.source      = std::move (s);
  state.have_source = true;
  return true;
}

// The context's paint, read at every drawing: the user may change it while
// the dialog is open, and OK paints with what it is then.
PreviewPaint
current_paint ()
{
  PreviewPaint paint;
  GimpRGB fg;
  gimp_context_get_foreground (&fg);
  guchar r = 0, g = 0, b = 0;
  gimp_rgb_get_uchar (&fg, &r, &g, &b);
  paint.colour[0] = r;
  paint.colour[1] = g;
  paint.colour[2] = b;
  // OK fills with gimp_edit_fill, which paints at full opacity in normal
  // mode whatever the context says: so does the preview.
  paint.opacity   = 1.0;

  if (tvals.fill != 0)
    {
      gchar *name = gimp_context_get_pattern ();
      if (name && state.pattern_name != name)
        {
          gint w = 0, h = 0, bpp = 0, bytes = 0;
          guint8 *pixels = nullptr;
          state.pattern = PreviewPixels {};
          if (gimp_pattern_get_pixels (name, &w, &h, &bpp, &bytes, &pixels) && pixels
              && bytes == w * h * bpp)
            {
              state.pattern.width  = w;
              state.pattern.height = h;
              state.pattern.bpp    = bpp;
              state.pattern.data.assign (pixels, pixels + bytes);
            }
          g_free (pixels);
          state.pattern_name = name;
        }
      g_free (name);
      if (state.pattern.width > 0)
        paint.pattern = &state.pattern;
    }
  return paint;
}

// Draws the union built last over the drawable's pixels.
void
draw ()
{
  if (! state.alive || ! gimp_preview_get_update (preview ()) || ! update_source ())
    return;
  const Source &s = state.source;
  PreviewPixels pixels = s.pixels;
  if (state.built)
    {
      Coverage stroke;
      preview_rasterise (*state.built, s.view, tvals.antialiased != 0, stroke);
      preview_composite (pixels, stroke, s.has_selection ? &s.selection : nullptr, s.view,
                         current_paint ());
    }
  gimp_preview_area_draw (GIMP_PREVIEW_AREA (gimp_preview_get_area (preview ())), 0, 0,
                          pixels.width, pixels.height, type_of (pixels.bpp),
                          pixels.data.data (), pixels.width * pixels.bpp);
}

// Brings the preview up to the settings and the view: draws at once what
// needs no build, and asks for the build otherwise.
void
refresh ()
{
  if (! state.alive || ! gimp_preview_get_update (preview ()) || ! update_source ())
    return;
  BuildKey key;
  key.values             = tvals;
  key.coarsest_tolerance = preview_tolerance (tvals.tolerance, state.source.view.scale);
  if (state.have_built && same_key (key, state.built_key))
    {
      draw ();
      return;
    }
  if (state.have_request && same_key (key, state.requested.back ().second))
    return;

  PreviewRequest request;
  request.strokes            = state.strokes;
  request.values             = key.values;
  request.image_width        = state.image_width;
  request.image_height       = state.image_height;
  request.coarsest_tolerance = key.coarsest_tolerance;
  const uint64_t generation  = state.worker->request (std::move (request));
  state.requested.emplace_back (generation, key);
  while (state.requested.size () > 16)
    state.requested.pop_front ();
  state.have_request = true;
}

void
take_built ()
{
  if (! state.alive)
    return;
  uint64_t generation = 0;
  std::shared_ptr<const std::vector<Contour>> contours;
  if (! state.worker->take (generation, contours))
    return;
  for (const auto &[g, key] : state.requested)
    if (g == generation)
      {
        state.built_key  = key;
        state.built      = std::move (contours);
        state.have_built = true;
        break;
      }
  draw ();
  if (state.timing && state.timing_change && ! state.worker->busy ())
    {
      const double ms = std::chrono::duration<double, std::milli> (
        std::chrono::steady_clock::now () - state.changed_at).count ();
      std::fprintf (stderr, "wedgeline preview: drawn %.1f ms after the change (zoom %g)\n",
                    ms, state.source.view.scale);
      state.timing_change = false;
    }
}

gboolean
ready_idle (gpointer) noexcept
{
  guarded ("the preview", take_built);
  return G_SOURCE_REMOVE;
}

gboolean
changed_idle (gpointer) noexcept
{
  state.changed_idle = 0;
  guarded ("the preview", refresh);
  return G_SOURCE_REMOVE;
}

void
invalidated (GimpPreview *, gpointer) noexcept
{
  guarded ("the preview", refresh);
}

} // namespace

GtkWidget *
dialog_preview_new (gint32 image, gint32 drawable, gint32 path)
{
  state = State {};
  state.alive        = true;
  state.image        = image;
  state.drawable     = drawable;
  state.image_width  = gimp_image_width (image);
  state.image_height = gimp_image_height (image);
  gimp_drawable_offsets (drawable, &state.offset_x, &state.offset_y);
  state.strokes = read_strokes (path);
  state.timing  = std::getenv ("WEDGELINE_PREVIEW_TIMES") != nullptr;
  // The worker's thread only queues the idle; everything else happens here.
  state.worker = std::make_unique<PreviewWorker> (
    [] { g_idle_add_full (G_PRIORITY_DEFAULT, ready_idle, nullptr, nullptr); });

  // The size it fits the drawable into is a style property of the preview,
  // set before the preview is made.
  gint ex = 0, ey = 0, ew = 0, eh = 0;
  if (! gimp_drawable_mask_intersect (drawable, &ex, &ey, &ew, &eh))
    {
      ew = gimp_drawable_width (drawable);
      eh = gimp_drawable_height (drawable);
    }
  gchar *rc = g_strdup_printf ("style \"wedgeline-preview\" { GimpPreview::size = %d }\n"
                               "widget \"*.wedgeline-preview\" style \"wedgeline-preview\"\n",
                               preview_fit_size (ew, eh));
  gtk_rc_parse_string (rc);
  g_free (rc);
  state.widget = gimp_zoom_preview_new_from_drawable_id (drawable);
  gtk_widget_set_name (state.widget, "wedgeline-preview");
  // The preview draws the drawable alone in its own type (the preview's
  // pictures are thumbnails, in RGB or grey): an indexed one needs the
  // image's colour map there.
  if (gimp_drawable_is_indexed (drawable))
    {
      gint    colours = 0;
      guchar *colormap = gimp_image_get_colormap (image, &colours);
      if (colormap)
        gimp_preview_area_set_colormap (GIMP_PREVIEW_AREA (gimp_preview_get_area (preview ())),
                                        colormap, colours);
      g_free (colormap);
    }
  // GIMP's "_Preview" check box takes Alt+P, which the cap style has (Alt+C
  // is Cancel's): it becomes Pre_view, as in the GIMP 3 dialog.
  gtk_button_set_label (GTK_BUTTON (preview ()->toggle), _("Pre_view"));
  g_signal_connect_data (state.widget, "invalidated", G_CALLBACK (invalidated), nullptr,
                         nullptr, static_cast<GConnectFlags> (0));
  return state.widget;
}

void
dialog_preview_changed ()
{
  if (state.alive && state.timing && ! state.timing_change)
    {
      state.timing_change = true;
      state.changed_at    = std::chrono::steady_clock::now ();
    }
  if (state.alive && state.changed_idle == 0)
    state.changed_idle = g_idle_add_full (G_PRIORITY_DEFAULT, changed_idle, nullptr, nullptr);
}

void
dialog_preview_end ()
{
  if (! state.alive)
    return;
  state.alive = false;
  if (state.changed_idle != 0)
    g_source_remove (state.changed_idle);
  state.changed_idle = 0;
  state.worker.reset ();
  state.widget = nullptr;
}
