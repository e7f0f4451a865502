// The GIMP 3 dialog's live preview: a GimpZoomPreview of the drawable, over
// whose pixels the stroke is drawn as OK would paint it.
//
// A GimpZoomPreview, not the procedure dialog's drawable preview: that one
// shows the drawable at 1:1 only, so a path across a large image is seen a
// piece at a time; the zoom preview opens on the whole drawable (or the
// selection's bounds) fitted into the preview and zooms in to 1:1 and
// beyond, with scroll bars. Its Preview check box is kept by the widget
// itself between the dialogs of a GIMP session, as in GIMP's own filters.
//
// The stroke is built on the preview module's worker, off the GTK main
// loop: every change of a setting that moves the outline requests a build
// that supersedes the one under way, and the main loop only rasterises the
// finished outline at the view and composites it, which takes milliseconds.
// A change of the fill or of antialiasing, and every scroll or zoom, is
// drawn from the outline at hand. Nothing here waits for the worker, so OK,
// Cancel and Escape answer at once; the dialog's end drops the worker,
// which abandons its build.
//
// The image is only read: the path's strokes, the drawable's and the
// selection's pixels (through their GeglBuffers) and the context's paint.

#include "dialog_preview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "callback_guard.h"
#include "glib_ptr.h"
#include "intl.h"
#include "preview.h"
#include "preview_size.h"
#include "settings.h"

namespace {

constexpr const gchar *STATE_KEY = "wedgeline-preview-state";

// The area the zoom preview fits into itself: the selection's bounds on the
// drawable, or all of it.
GeglRectangle
preview_extents (GimpDrawable *drawable)
{
  GeglRectangle extents = { 0, 0, 0, 0 };
  if (! gimp_drawable_mask_intersect (drawable, &extents.x, &extents.y, &extents.width,
                                      &extents.height))
    extents = { 0, 0, gimp_drawable_get_width (drawable), gimp_drawable_get_height (drawable) };
  return extents;
}

std::shared_ptr<const std::vector<PreviewStroke>>
read_strokes (const std::vector<GimpPath *> &paths)
{
  auto strokes = std::make_shared<std::vector<PreviewStroke>> ();
  for (GimpPath *path : paths)
    {
      gsize count = 0;
      const GPtr<gint> ids (gimp_path_get_strokes (path, &count));
      for (gsize i = 0; ids && i < count; i++)
        {
          gsize    length = 0;
          gdouble *raw    = nullptr;
          gboolean closed = FALSE;
          gimp_path_stroke_get_points (path, ids.get ()[i], &length, &raw, &closed);
          const GPtr<gdouble> owned (raw);
          PreviewStroke stroke;
          stroke.points.assign (raw, raw + (raw ? length : 0));
          stroke.closed = closed != FALSE;
          strokes->push_back (std::move (stroke));
        }
    }
  return strokes;
}

// Whether two records build the same outline: the fill only changes how it
// is painted (antialiasing changes what is built: the union's contours, or
// the polygons as they are for hard edges).
bool
same_outline (const TaperValues &a, const TaperValues &b)
{
  return a.width_start == b.width_start && a.width_end == b.width_end
         && a.exponent == b.exponent && a.tolerance == b.tolerance
         && a.cap == b.cap && a.join == b.join && a.miter_limit == b.miter_limit
         && a.taper_shape == b.taper_shape && a.antialiased == b.antialiased;
}

gint64
now_us ()
{
  return g_get_monotonic_time ();
}

// The preview's pixels read at a view, kept while the view stays.
struct ViewPixels
{
  GeglRectangle rect  = { 0, 0, 0, 0 };
  double        scale = 0.0;
  PreviewPixels drawable;
  bool          selected = false;   // a selection clips the stroke
  Coverage      selection;
};

class PreviewState
{
public:
  PreviewState (GimpProcedureConfig *config, GimpImage *image, GimpDrawable *drawable,
                GtkWidget *preview, std::shared_ptr<const std::vector<PreviewStroke>> strokes)
    : config_ (config), image_ (image), preview_ (preview),
      strokes_ (std::move (strokes)),
      buffer_ (gimp_drawable_get_buffer (drawable)),
      log_ (g_getenv ("WEDGELINE_PREVIEW_LOG"))
  {
    const Babl *format = gimp_drawable_get_format (drawable);
    const bool  alpha  = babl_format_has_alpha (format);
    grey_ = gimp_drawable_is_gray (drawable);
    format_ = babl_format_with_space (grey_ ? (alpha ? "Y'A u8" : "Y' u8")
                                            : (alpha ? "R'G'B'A u8" : "R'G'B' u8"),
                                      format);
    bpp_ = babl_format_get_bytes_per_pixel (format_);
    area_type_ = grey_ ? (alpha ? GIMP_GRAYA_IMAGE : GIMP_GRAY_IMAGE)
                       : (alpha ? GIMP_RGBA_IMAGE : GIMP_RGB_IMAGE);
    if (gimp_drawable_is_indexed (drawable))
      palette_ = format;
    gimp_drawable_get_offsets (drawable, &offset_x_, &offset_y_);
    extents_ = preview_extents (drawable);
    selected_ = ! gimp_selection_is_empty (image);
    if (selected_)
      selection_buffer_ = gimp_drawable_get_buffer (
        GIMP_DRAWABLE (gimp_image_get_selection (image)));
    read_paint ();
  }

  ~PreviewState ()
  {
    worker_.reset ();
    g_clear_object (&buffer_);
    g_clear_object (&selection_buffer_);
  }

  PreviewState (const PreviewState &) = delete;
  PreviewState &operator= (const PreviewState &) = delete;

  void set_worker (std::unique_ptr<PreviewWorker> worker) { worker_ = std::move (worker); }

  // A setting changed: a new outline when it moves, else a new picture.
  void settings_changed ()
  {
    if (! gimp_preview_get_update (GIMP_PREVIEW (preview_)))
      return;
    if (! ensure_build ())
      draw ();
  }

  // The view changed, or the preview was switched on: the preview has
  // drawn the drawable alone.
  void invalidated ()
  {
    ensure_build ();
    draw ();
  }

  // The worker finished the newest build.
  void built ()
  {
    uint64_t generation = 0;
    std::shared_ptr<const std::vector<Contour>> contours;
    if (! worker_ || ! worker_->take (generation, contours))
      return;
    contours_   = std::move (contours);
    generation_ = generation;
    if (log_ && generation == requested_)
      log ("built %" G_GUINT64_FORMAT " %.1f", generation,
           (now_us () - requested_at_) / 1000.0);
    if (gimp_preview_get_update (GIMP_PREVIEW (preview_)))
      draw ();
  }

private:
  // The view the zoom preview shows, as its own source area: the part of
  // the extents that the zoom and the scroll offsets leave, fitted into the
  // preview's width. False before the preview is on screen.
  bool current_view (PreviewView &view, GeglRectangle &rect) const
  {
    auto  *preview = GIMP_PREVIEW (preview_);
    gint   width = 0, height = 0, xoff = 0, yoff = 0;
    if (! gtk_widget_get_realized (gimp_preview_get_area (preview)))
      return false;
    gimp_preview_get_size (preview, &width, &height);
    if (width <= 0 || height <= 0 || extents_.width <= 0)
      return false;
    gimp_preview_get_offsets (preview, &xoff, &yoff);
    const double zoom = gimp_zoom_preview_get_factor (GIMP_ZOOM_PREVIEW (preview_));
    // Truncated as the zoom preview truncates them.
    const gint source_x = extents_.x + double (xoff) * extents_.width / width / zoom;
    const gint source_y = extents_.y + double (yoff) * extents_.height / height / zoom;
    const gint source_width = std::max (1, gint (extents_.width / zoom));

    const double scale = double (width) / source_width;
    rect = { gint (std::lround (source_x * scale)), gint (std::lround (source_y * scale)),
             width, height };
    view.scale  = scale;
    view.x      = rect.x / scale + offset_x_;
    view.y      = rect.y / scale + offset_y_;
    view.width  = width;
    view.height = height;
    return true;
  }

  double view_scale () const
  {
    PreviewView   view;
    GeglRectangle rect;
    if (current_view (view, rect))
      return view.scale;
    // Before the preview has its size: the zoom that fits the drawable.
    const int longer = std::max (extents_.width, extents_.height);
    const int fit    = preview_fit_size (extents_.width, extents_.height);
    return longer > fit ? double (fit) / longer : 1.0;
  }

  // Requests a build when the settings or the tolerance the view needs
  // differ from those of the last request; true when it did.
  bool ensure_build ()
  {
    if (! worker_)
      return false;
    const TaperValues values = wedgeline_settings_from_config (config_);
    if (taper_values_problem (values))
      return false;
    const double tolerance = preview_tolerance (values.tolerance, view_scale ());
    if (requested_ != 0 && same_outline (values, requested_values_)
        && tolerance == requested_tolerance_)
      return false;

    PreviewRequest request;
    request.strokes            = strokes_;
    request.values             = values;
    request.image_width        = gimp_image_get_width (image_);
    request.image_height       = gimp_image_get_height (image_);
    request.coarsest_tolerance = tolerance;
    requested_values_    = values;
    requested_tolerance_ = tolerance;
    requested_at_        = now_us ();
    requested_           = worker_->request (std::move (request));
    if (log_)
      log ("requested %" G_GUINT64_FORMAT " %.3f", requested_, tolerance);
    return true;
  }

  // The context's paint, as the fill takes it: the foreground colour or
  // the pattern, the opacity and the paint mode (normal is what can be
  // shown; other modes are shown as normal).
  void read_paint ()
  {
    // A grey drawable takes the colour's grey as GEGL converts it.
    GeglColor *foreground = gimp_context_get_foreground ();
    if (grey_)
      {
        guint8 grey = 0;
        gegl_color_get_pixel (foreground, babl_format_with_space ("Y' u8", format_), &grey);
        std::fill (std::begin (paint_.colour), std::end (paint_.colour), grey);
      }
    else
      gegl_color_get_pixel (foreground, babl_format_with_space ("R'G'B' u8", format_),
                            paint_.colour);
    g_object_unref (foreground);
    paint_.opacity = gimp_context_get_opacity () / 100.0;
    paint_.linear  = gimp_context_get_paint_mode () != GIMP_LAYER_MODE_NORMAL_LEGACY;

    GimpPattern *pattern = gimp_context_get_pattern ();
    gint width = 0, height = 0, bpp = 0;
    if (pattern && gimp_pattern_get_info (pattern, &width, &height, &bpp)
        && width > 0 && height > 0)
      {
        const Babl *format = babl_format_with_space (
          bpp == 1 || bpp == 3 ? "R'G'B' u8" : "R'G'B'A u8", format_);
        GeglBuffer *buffer = gimp_pattern_get_buffer (pattern, width, height, format);
        if (buffer)
          {
            pattern_.width  = width;
            pattern_.height = height;
            pattern_.bpp    = babl_format_get_bytes_per_pixel (format);
            pattern_.data.resize (std::size_t (width) * height * pattern_.bpp);
            const GeglRectangle all = { 0, 0, width, height };
            gegl_buffer_get (buffer, &all, 1.0, format, pattern_.data.data (),
                             GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
            g_object_unref (buffer);
          }
      }
  }

  // The drawable's and the selection's pixels at the view; read once per
  // view.
  const ViewPixels &pixels_at (const GeglRectangle &rect, double scale)
  {
    ViewPixels &p = view_pixels_;
    if (p.scale == scale && std::memcmp (&p.rect, &rect, sizeof rect) == 0)
      return p;
    p.rect  = rect;
    p.scale = scale;
    p.drawable.width  = rect.width;
    p.drawable.height = rect.height;
    p.drawable.bpp    = bpp_;
    p.drawable.data.assign (std::size_t (rect.width) * rect.height * bpp_, 0);
    gegl_buffer_get (buffer_, &rect, scale, format_, p.drawable.data.data (),
                     GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    p.selected = selected_;
    if (selected_)
      {
        // The selection is the image's size: the view moved by the
        // drawable's offsets.
        const GeglRectangle at = { gint (std::lround (rect.x + offset_x_ * scale)),
                                   gint (std::lround (rect.y + offset_y_ * scale)),
                                   rect.width, rect.height };
        p.selection.width  = rect.width;
        p.selection.height = rect.height;
        p.selection.values.assign (std::size_t (rect.width) * rect.height, 0);
        gegl_buffer_get (selection_buffer_, &at, scale, babl_format ("Y u8"),
                         p.selection.values.data (), GEGL_AUTO_ROWSTRIDE,
                         GEGL_ABYSS_NONE);
      }
    return p;
  }

  // An indexed drawable takes the colours it is painted as the nearest of
  // its colour map, as babl converts them: the picture goes through the
  // drawable's own palette format and back.
  void to_palette (PreviewPixels &picture)
  {
    if (! palette_)
      return;
    const long n = long (picture.width) * picture.height;
    indices_.resize (std::size_t (n) * babl_format_get_bytes_per_pixel (palette_));
    babl_process (babl_fish (format_, palette_), picture.data.data (), indices_.data (), n);
    babl_process (babl_fish (palette_, format_), indices_.data (), picture.data.data (), n);
  }

  // Draws the outline at hand over the drawable's pixels at the view.
  void draw ()
  {
    PreviewView   view;
    GeglRectangle rect;
    if (! contours_ || ! current_view (view, rect))
      return;
    const gint64 start = now_us ();
    const TaperValues values = wedgeline_settings_from_config (config_);
    const ViewPixels &pixels = pixels_at (rect, view.scale);
    const gint64 read = now_us ();

    preview_rasterise (*contours_, view, values.antialiased != 0, coverage_);
    picture_ = pixels.drawable;
    PreviewPaint paint = paint_;
    paint.pattern = values.fill != 0 && pattern_.width > 0 ? &pattern_ : nullptr;
    preview_composite (picture_, coverage_, pixels.selected ? &pixels.selection : nullptr,
                       view, paint);
    to_palette (picture_);
    gimp_preview_area_draw (GIMP_PREVIEW_AREA (gimp_preview_get_area (GIMP_PREVIEW (preview_))),
                            0, 0, picture_.width, picture_.height, area_type_,
                            picture_.data.data (), picture_.width * picture_.bpp);
    if (log_)
      log ("drawn %" G_GUINT64_FORMAT " %.1f %.1f %.3f %d %d %.1f %.2f %.2f", generation_,
           (read - start) / 1000.0, (now_us () - read) / 1000.0, view.scale,
           view.width, view.height, (now_us () - requested_at_) / 1000.0, view.x, view.y);
  }

  // A line of the timing log that the benchmark and the dialog tests read,
  // when WEDGELINE_PREVIEW_LOG names a file: the generation of each build
  // requested (and the tolerance it follows), built (with the milliseconds
  // since its request) and drawn (the milliseconds reading the pixels, then
  // rasterising and compositing; the view's scale, width and height; the
  // milliseconds since the newest request; the image point at the view's
  // top left corner).
  void log (const char *format, ...) const G_GNUC_PRINTF (2, 3)
  {
    FILE *file = std::fopen (log_, "a");
    if (! file)
      return;
    va_list args;
    va_start (args, format);
    std::vfprintf (file, format, args);
    va_end (args);
    std::fputc ('\n', file);
    std::fclose (file);
  }

  GimpProcedureConfig *config_;
  GimpImage           *image_;
  GtkWidget           *preview_;
  std::shared_ptr<const std::vector<PreviewStroke>> strokes_;
  GeglBuffer          *buffer_           = nullptr;
  GeglBuffer          *selection_buffer_ = nullptr;
  const gchar         *log_;
  const Babl          *format_    = nullptr;
  const Babl          *palette_   = nullptr;   // an indexed drawable's format
  std::vector<uint8_t> indices_;
  int                  bpp_       = 0;
  bool                 grey_      = false;
  bool                 selected_  = false;
  GimpImageType        area_type_ = GIMP_RGB_IMAGE;
  gint                 offset_x_  = 0;
  gint                 offset_y_  = 0;
  GeglRectangle        extents_   = { 0, 0, 0, 0 };

  PreviewPaint         paint_;
  PreviewPixels        pattern_;
  std::unique_ptr<PreviewWorker> worker_;

  uint64_t             requested_ = 0;
  TaperValues          requested_values_ = taper_defaults;
  double               requested_tolerance_ = 0.0;
  gint64               requested_at_ = 0;

  std::shared_ptr<const std::vector<Contour>> contours_;
  uint64_t             generation_ = 0;   // of contours_
  ViewPixels           view_pixels_;
  Coverage             coverage_;
  PreviewPixels        picture_;
};

using StateRef = std::shared_ptr<PreviewState>;

PreviewState *
state_of (gpointer preview)
{
  auto *ref = static_cast<StateRef *> (g_object_get_data (G_OBJECT (preview), STATE_KEY));
  return ref ? ref->get () : nullptr;
}

void
free_state (gpointer ref) noexcept
{
  delete static_cast<StateRef *> (ref);
}

void
free_weak (gpointer weak) noexcept
{
  delete static_cast<std::weak_ptr<PreviewState> *> (weak);
}

// The worker's thread hands the main loop, through an idle, a handle it
// made itself. GLib's lock on the main context orders the two, but
// ThreadSanitizer does not see GLib's locks: this counter, released on the
// worker's side and acquired on the main loop's, shows it that order too,
// so that its runs report only what is not ordered.
std::atomic<unsigned> handles_handed { 0 };

gboolean
on_built (gpointer weak) noexcept
{
  handles_handed.load (std::memory_order_acquire);
  if (const StateRef state = static_cast<std::weak_ptr<PreviewState> *> (weak)->lock ())
    guarded ("the preview", [&] { state->built (); });
  return G_SOURCE_REMOVE;
}

void
on_settings_changed (GObject *, GParamSpec *, gpointer preview) noexcept
{
  if (PreviewState *state = state_of (preview))
    guarded ("the preview", [&] { state->settings_changed (); });
}

void
on_invalidated (GimpPreview *preview, gpointer) noexcept
{
  if (PreviewState *state = state_of (preview))
    guarded ("the preview", [&] { state->invalidated (); });
}

// The dialog ends: the worker goes with the state, abandoning its build.
void
on_destroy (GtkWidget *preview, gpointer) noexcept
{
  g_object_set_data (G_OBJECT (preview), STATE_KEY, nullptr);
}

// The zoom preview keeps the middle of its view where it is as it zooms,
// and as its area is allocated anew, but only up and down: across, it puts
// its view where the vertical position would take it (its horizontal
// scroll bar is set from the vertical one's value), so a zoom jumps
// sideways, off the stroke as often as not. The horizontal position is
// kept here: the one the user chose (scrolling, dragging, the navigation
// popup) is followed, and after every zoom or new allocation it is put
// back, scaled as the preview scales the vertical one.
struct ViewKeeper
{
  GtkAdjustment *hadj = nullptr;
  GtkWidget     *area = nullptr;
  GimpZoomModel *model = nullptr;
  double         value = 0.0;   // the horizontal position the user chose
  guint          size_allocate = 0, zoomed = 0;
};

constexpr const gchar *KEEPER_KEY = "wedgeline-view-keeper";

// Whether the preview itself is moving its view: inside a zoom or an
// allocation of its area.
bool
preview_moves_view (const ViewKeeper &keeper)
{
  const GSignalInvocationHint *in_area = g_signal_get_invocation_hint (keeper.area);
  const GSignalInvocationHint *in_model = g_signal_get_invocation_hint (keeper.model);
  return (in_area && in_area->signal_id == keeper.size_allocate)
         || (in_model && in_model->signal_id == keeper.zoomed);
}

ViewKeeper *
keeper_of (gpointer preview)
{
  return static_cast<ViewKeeper *> (g_object_get_data (G_OBJECT (preview), KEEPER_KEY));
}

void
on_hadj_changed (GtkAdjustment *hadj, gpointer preview) noexcept
{
  ViewKeeper *keeper = keeper_of (preview);
  if (keeper && ! preview_moves_view (*keeper))
    keeper->value = gtk_adjustment_get_value (hadj);
}

// Puts the horizontal position back where the preview's own rule, done
// right, would put it: the middle of the view stays on the same point.
void
restore_position (ViewKeeper &keeper, double ratio)
{
  const double width = gtk_adjustment_get_page_size (keeper.hadj);
  const double upper = gtk_adjustment_get_upper (keeper.hadj);
  const double value = (keeper.value + width / 2.0) * ratio - width / 2.0;
  keeper.value = std::clamp (value, 0.0, std::max (0.0, upper - width));
  gtk_adjustment_set_value (keeper.hadj, keeper.value);
}

void
on_zoomed (GimpZoomModel *, gdouble old_factor, gdouble new_factor, gpointer preview) noexcept
{
  ViewKeeper *keeper = keeper_of (preview);
  if (keeper && old_factor > 0.0)
    restore_position (*keeper, new_factor / old_factor);
}

void
on_area_allocated (GtkWidget *, GdkRectangle *, gpointer preview) noexcept
{
  if (ViewKeeper *keeper = keeper_of (preview))
    restore_position (*keeper, 1.0);
}

void
free_keeper (gpointer keeper) noexcept
{
  delete static_cast<ViewKeeper *> (keeper);
}

// Connected after the preview's own handlers, which therefore run first.
void
keep_view (GtkWidget *preview)
{
  auto *keeper  = new ViewKeeper;
  keeper->area  = gimp_preview_get_area (GIMP_PREVIEW (preview));
  keeper->model = gimp_zoom_preview_get_model (GIMP_ZOOM_PREVIEW (preview));
  gimp_scrolled_preview_get_adjustments (GIMP_SCROLLED_PREVIEW (preview), &keeper->hadj,
                                         nullptr);
  keeper->value         = gtk_adjustment_get_value (keeper->hadj);
  keeper->size_allocate = g_signal_lookup ("size-allocate", GTK_TYPE_WIDGET);
  keeper->zoomed        = g_signal_lookup ("zoomed", GIMP_TYPE_ZOOM_MODEL);
  g_object_set_data_full (G_OBJECT (preview), KEEPER_KEY, keeper, free_keeper);
  g_signal_connect_object (keeper->hadj, "value-changed", G_CALLBACK (on_hadj_changed),
                           preview, static_cast<GConnectFlags> (0));
  g_signal_connect_object (keeper->model, "zoomed", G_CALLBACK (on_zoomed), preview,
                           static_cast<GConnectFlags> (0));
  g_signal_connect_object (keeper->area, "size-allocate", G_CALLBACK (on_area_allocated),
                           preview, static_cast<GConnectFlags> (0));
}

// The preview's check box is GIMP's "_Preview", whose Alt+P the cap style
// has: it becomes Pre_view.
void
relabel_toggle (GtkWidget *preview)
{
  GtkWidget *controls = gimp_preview_get_controls (GIMP_PREVIEW (preview));
  std::unique_ptr<GList, decltype (&g_list_free)>
    children (gtk_container_get_children (GTK_CONTAINER (controls)), g_list_free);
  for (GList *child = children.get (); child; child = child->next)
    if (GTK_IS_CHECK_BUTTON (child->data))
      gtk_button_set_label (GTK_BUTTON (child->data), _("Pre_view"));
}

} // namespace

GtkWidget *
wedgeline_preview_new (GimpProcedureConfig           *config,
                       GimpImage                     *image,
                       GimpDrawable                  *drawable,
                       const std::vector<GimpPath *> &paths)
{
  GtkWidget *preview = gimp_zoom_preview_new_from_drawable (drawable);

  // The fitted size is a style property of the preview.
  GtkCssProvider *css = gtk_css_provider_new ();
  const GeglRectangle extents = preview_extents (drawable);
  const std::string rule = "* { -GimpPreview-size: "
                           + std::to_string (preview_fit_size (extents.width, extents.height))
                           + "; }";
  gtk_css_provider_load_from_data (css, rule.c_str (), -1, nullptr);
  gtk_style_context_add_provider (gtk_widget_get_style_context (preview),
                                  GTK_STYLE_PROVIDER (css),
                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref (css);
  relabel_toggle (preview);
  keep_view (preview);

  auto state = std::make_shared<PreviewState> (config, image, drawable, preview,
                                               read_strokes (paths));
  // Called on the worker's thread: the main loop takes the outline.
  state->set_worker (std::make_unique<PreviewWorker> (
    [weak = std::weak_ptr<PreviewState> (state)]
    {
      auto *handle = new std::weak_ptr<PreviewState> (weak);
      handles_handed.fetch_add (1, std::memory_order_release);
      g_idle_add_full (G_PRIORITY_DEFAULT, on_built, handle, free_weak);
    }));
  g_object_set_data_full (G_OBJECT (preview), STATE_KEY, new StateRef (state), free_state);

  g_signal_connect (preview, "invalidated", G_CALLBACK (on_invalidated), nullptr);
  g_signal_connect (preview, "destroy", G_CALLBACK (on_destroy), nullptr);
  g_signal_connect_object (config, "notify", G_CALLBACK (on_settings_changed), preview,
                           static_cast<GConnectFlags> (0));

  // The first build starts with the dialog.
  state->settings_changed ();
  return preview;
}
