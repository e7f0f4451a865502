#include "driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "intl.h"
#include "polygon_union.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

// The run's calls to the host, each checked: the first that fails is kept
// with the host's message, and every later one is not made.
class Run
{
public:
  explicit Run (DriverHost &host) : host_ (host) {}

  // Makes the call unless an earlier one failed; false when either did.
  // `failure` is what is said when the host has no message of its own.
  template <typename Call>
  bool operator() (const char *failure, Call &&call)
  {
    if (! result_.ok)
      return false;
    if (std::forward<Call> (call) ())
      return true;
    result_.ok = false;
    result_.message = host_.last_error ();
    if (result_.message.empty ())
      result_.message = _(failure);
    return false;
  }

  bool ok () const { return result_.ok; }
  DriveResult result () const { return result_; }

private:
  DriverHost &host_;
  DriveResult result_;
};

// With WEDGELINE_PHASE_TIMES set, how long each phase of the run took, on
// standard error: the figures of the benchmarks' phase breakdown.
class PhaseTimes
{
public:
  PhaseTimes () : on_ (std::getenv ("WEDGELINE_PHASE_TIMES") != nullptr) { last_ = now (); }

  // The plug-in's peak memory, at the end of the run: its own high-water
  // mark. getrusage's would not do: the plug-in is forked from GIMP, and
  // the kernel keeps the peak of GIMP's pages across the exec.
  ~PhaseTimes ()
  {
    if (! on_)
      return;
    long peak = -1;
    if (std::FILE *status = std::fopen ("/proc/self/status", "r"))
      {
        char line[256];
        while (peak < 0 && std::fgets (line, sizeof line, status) != nullptr)
          if (std::sscanf (line, "VmHWM: %ld kB", &peak) != 1)
            peak = -1;
        std::fclose (status);
      }
    if (peak >= 0)
      std::fprintf (stderr, "wedgeline peak memory %ld kB\n", peak);
  }

  PhaseTimes (const PhaseTimes &) = delete;
  PhaseTimes &operator= (const PhaseTimes &) = delete;

  void mark (const char *phase)
  {
    if (! on_)
      return;
    const double t = now ();
    std::fprintf (stderr, "wedgeline phase %-10s %8.4f s\n", phase, t - last_);
    last_ = t;
  }

private:
  static double now ()
  {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double> (clock::now ().time_since_epoch ()).count ();
  }

  bool   on_;
  double last_ = 0.0;
};

// The area that the coverage is needed for: what the fill can change, within
// the stroke's bounds.
PixelArea
coverage_area (const PixelArea &paintable, const PolygonSet &polygons)
{
  int x0, y0, x1, y1;
  polygons.bounds (x0, y0, x1, y1);
  x0 = std::max (x0, paintable.x);
  y0 = std::max (y0, paintable.y);
  x1 = std::min (x1, paintable.x + paintable.width);
  y1 = std::min (y1, paintable.y + paintable.height);
  if (x1 <= x0 || y1 <= y0)
    return {};
  return { x0, y0, x1 - x0, y1 - y0 };
}

// The final phase: the only one that changes the image, in one undo group.
//
// Undo: every selection change (the coverage selected, clipped, the
// user's selection given back) is recorded, one copy of the selection mask
// each, and so are the saved channel, the temporary channel's adding and
// removing, and the fill. Undo takes all of it back in one step; redo paints
// again. Nothing is frozen, so a run that is ended at any moment leaves the
// undo stack working, and the host closes the group it left open: one undo
// then gives the user's image back.
void
paint (Run &run, DriverHost &host, int32_t drawable, int32_t image,
       const PolygonSet &polygons, PhaseTimes &times)
{
  if (! run (N_("GIMP could not open an undo group."),
             [&] { return host.undo_group_start (image); }))
    return;

  bool    empty = true;
  int32_t saved = -1;
  if (run (N_("GIMP could not read the selection."),
           [&] { return host.selection_is_empty (image, empty); })
      && ! empty)
    run (N_("GIMP could not save the selection."),
         [&] { return host.selection_save (image, saved); });
  const bool had_selection = ! empty;
  times.mark ("save");

  PixelArea paintable;
  run (N_("GIMP could not read the drawable's bounds."),
       [&] { return host.paint_area (drawable, image, paintable); });
  const PixelArea area = coverage_area (paintable, polygons);
  const bool antialiased = tvals.antialiased != 0;

  // From here on the selection may have changed, even by a selection that
  // failed (the host's clean-up after it can): it is given back whatever
  // happens. Where the fill can change nothing, nothing is selected or
  // filled.
  const bool selecting = run.ok () && area.width > 0;
  if (selecting)
    {
      const CoverageFn coverage = [&] (const PixelArea &band, uint8_t *values) {
        const RasterView view { double (band.x), double (band.y), 1.0, band.width, band.height };
        CoverageRaster raster (view, FillRule::nonzero, antialiased);
        polygons.rasterise (raster, view);
        raster.fill (values, band.width);
      };
      if (run (N_("GIMP could not select the stroke."),
               [&] { return host.select_coverage (image, area, coverage); }))
        host.progress_update (1.0);
      times.mark ("select");

      if (had_selection)
        run (N_("GIMP could not clip the stroke to the selection."),
             [&] { return host.selection_intersect (image, saved); });
      times.mark ("clip");

      // The stroke may select nothing once clipped to the user's selection;
      // an empty selection would fill the whole layer.
      bool stroke_empty = true;
      if (run (N_("GIMP could not read the selection."),
               [&] { return host.selection_is_empty (image, stroke_empty); })
          && ! stroke_empty)
        run (N_("GIMP could not fill the stroke."),
             [&] { return host.edit_fill (drawable, tvals.fill != 0); });
      times.mark ("fill");

      // After a failure, what can be put back is put back without looking.
      const auto restore = [&] { return had_selection ? host.selection_load (image, saved)
                                                      : host.selection_none (image); };
      if (run.ok ())
        run (N_("GIMP could not restore the selection."), restore);
      else
        restore ();
      times.mark ("restore");
    }

  // Closed whatever happened; a failure before this one stays the one told.
  const auto close = [&] { return host.undo_group_end (image); };
  if (run.ok ())
    run (N_("GIMP could not close the undo group."), close);
  else
    close ();
  times.mark ("close");
}

} // namespace

DriveResult
drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path)
{
  Run run (host);
  PhaseTimes times;

  run (N_("GIMP could not start the progress bar."),
       [&] { return host.progress_init (_("Stroking path with taper...")); });

  int32_t width = 0, height = 0;
  run (N_("GIMP could not read the image's size."),
       [&] { return host.image_size (image, width, height); });

  std::vector<int32_t> strokes;
  run (N_("GIMP could not read the path's strokes."),
       [&] { return host.get_strokes (path, strokes); });
  if (! run.ok ())
    return run.result ();

  // Nothing outside the image can be painted; a margin of a pixel keeps the
  // antialiased edge pixels along the image's border as they would be.
  //
  // The polygons are filled as they are, all at once by the nonzero rule:
  // hard-edged, a pixel is in when its centre is inside any of them, as
  // GIMP's own hard-edged stroke takes it; antialiased, each pixel gets its
  // share of their union's area. Neighbouring polygons share their edges
  // point for point (stroke_core), so no crack opens between them.
  const Box  box { -1.0, -1.0, width + 1.0, height + 1.0 };
  const auto progress = [&] (double fraction)
                        { host.progress_update (stroke_progress_share * fraction); };
  PolygonSet polygons (box, progress);
  START       = 1;
  num_strokes = static_cast<int32_t> (strokes.size ());
  std::vector<double> points;
  for (int32_t i = 0; i < num_strokes; i++)
    {
      bool closed = false;
      if (! run (N_("GIMP could not read a stroke of the path."),
                 [&] { return host.stroke_points (path, strokes[i], points, closed); }))
        return run.result ();
      stroke_core (points.data (), static_cast<int> (points.size ()), closed,
                   i, num_strokes, polygons, &box);
    }
  times.mark ("strokes");
  // Antialiased, a path that overlaps itself many times over is united
  // first (see unite_before_filling).
  int x0, y0, x1, y1;
  polygons.bounds (x0, y0, x1, y1);
  if (tvals.antialiased != 0
      && unite_before_filling (polygons.edge_rows (), polygons.doubles_held (), y1 - y0))
    {
      unite_kept (polygons, box);
      times.mark ("unite");
    }

  // A path that encloses nothing on the image leaves it untouched.
  polygons.bounds (x0, y0, x1, y1);
  if (x1 <= x0 || y1 <= y0)
    return run.result ();

  paint (run, host, drawable, image, polygons, times);
  return run.result ();
}
