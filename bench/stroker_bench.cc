// Stroker core: centre-line vertices turned into polygons per second, for
// each join style, on a long wavy open stroke.
//
//   StrokeCore:       control points in, polygons out (flattening,
//                     simplification, arc length and the polygon stages).
//   StrokeCentreLine: the polygon stages alone, on the built centre line.
//   BuildCentreLine:  the centre-line stages alone (the join plays no part).
//   StrokeAndUnite:   the core and the union of its polygons, as a run does.
//   UniteGiantCrossing: the union of a million polygons that all cross.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "polygon_union.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

// Counts what it gets, so that nothing is optimised away; one virtual call
// per polygon, as the host-facing sink makes.
class CountingSink final : public StrokeSink
{
public:
  double checksum  = 0.0;
  long   polygons  = 0;

  void polygon (const double *coords, int count) override
  {
    checksum += coords[0] + coords[count - 1];
    polygons++;
  }
  void progress (double fraction) override { checksum += fraction; }
};

// Cubic waves of alternating height with real handles: every segment is a
// curve, so the flattening gives several vertices per segment and every
// vertex of the centre line turns.
std::vector<double>
wavy_stroke (int anchors)
{
  std::vector<double> points;
  const double step = 24.0, amplitude = 16.0;
  for (int k = 0; k < anchors; k++)
    {
      const double x = k * step;
      const double y = (k % 2 == 0 ? 1.0 : -1.0) * amplitude;
      points.insert (points.end (), { x - step * 0.4, y, x, y, x + step * 0.4, y });
    }
  return points;
}

constexpr int anchors = 20000;

void
set_join (benchmark::State &state)
{
  tvals      = taper_defaults;
  tvals.join = static_cast<int32_t> (state.range (0));
  tvals.cap  = 1;
  START       = 1;
  num_strokes = 1;
}

const char *
join_name (int join)
{
  switch (join)
    {
    case 0:  return "miter";
    case 2:  return "bevel";
    default: return "round";
    }
}

void
report (benchmark::State &state, std::size_t vertices, const CountingSink &sink)
{
  state.SetLabel (join_name (static_cast<int> (state.range (0))));
  state.counters["vertices"] = static_cast<double> (vertices);
  state.counters["vertices/s"] =
    benchmark::Counter (static_cast<double> (vertices) * state.iterations (),
                        benchmark::Counter::kIsRate);
  state.counters["polygons/stroke"] =
    static_cast<double> (sink.polygons) / state.iterations ();
}

// The stroke whose centre line is measured, set up once per benchmark.
struct WavyStroke
{
  std::vector<double> points = wavy_stroke (anchors);
  CentreLine          line;

  WavyStroke ()
  {
    build_centre_line (points.data (), static_cast<int> (points.size ()),
                       false, line);
  }
};

// Runs `body` (stroke, sink) once per iteration and reports the rate.
template <typename Body>
void
measure (benchmark::State &state, Body body)
{
  set_join (state);
  const WavyStroke stroke;
  CountingSink sink;
  for (auto _ : state)
    {
      body (stroke, sink);
      benchmark::DoNotOptimize (sink.checksum);
    }
  report (state, stroke.line.xs.size (), sink);
}

void
StrokeCore (benchmark::State &state)
{
  measure (state, [] (const WavyStroke &stroke, CountingSink &sink) {
    stroke_core (stroke.points.data (), static_cast<int> (stroke.points.size ()),
                 false, 0, 1, sink);
  });
}

void
StrokeCentreLine (benchmark::State &state)
{
  measure (state, [] (const WavyStroke &stroke, CountingSink &sink) {
    stroke_centre_line (stroke.line, 0, 1, sink);
  });
}

void
BuildCentreLine (benchmark::State &state)
{
  // Its arrays keep their room between iterations, as stroke_core's do.
  CentreLine line;
  measure (state, [&line] (const WavyStroke &stroke, CountingSink &sink) {
    build_centre_line (stroke.points.data (), static_cast<int> (stroke.points.size ()),
                       false, line);
    sink.checksum += line.arclen[1];
  });
}

// The union stage over what the core hands it: the stroke's polygons go
// into a PolygonUnion, and its contours come out. Reported: the polygons, the points of the
// outline, and the most points the union held at once (its memory, 16
// bytes a point), against the 4 to 6 points of each polygon.
class WatchedUnion final : public StrokeSink
{
public:
  explicit WatchedUnion (const Box &box) : union_ (box) {}

  void polygon (const double *coords, int count) override
  {
    union_.polygon (coords, count);
    polygons++;
    points_in += static_cast<std::size_t> (count / 2);
    most_held = std::max (most_held, union_.points_held ());
  }
  void progress (double) override {}

  std::size_t outline_points ()
  {
    std::size_t n = 0;
    for (const Contour &c : union_.contours ())
      n += c.size () / 2;
    return n;
  }

  long        polygons  = 0;
  std::size_t points_in = 0;
  std::size_t most_held = 0;

private:
  PolygonUnion union_;
};

void
report_union (benchmark::State &state, const WatchedUnion &u, std::size_t outline)
{
  state.counters["polygons"]  = static_cast<double> (u.polygons);
  state.counters["points in"] = static_cast<double> (u.points_in);
  state.counters["most held"] = static_cast<double> (u.most_held);
  state.counters["outline"]   = static_cast<double> (outline);
  state.counters["polygons/s"] =
    benchmark::Counter (static_cast<double> (u.polygons) * state.iterations (),
                        benchmark::Counter::kIsRate);
}

// The wave of the other benchmarks folded into rows across an image, as a
// long path on a photo lies: rows of 160 anchors (3 840 pixels), 48 pixels
// apart, each row the way back of the one before; 125 rows make an image of
// 3 900 x 6 020 pixels. Laid along one line, 480 000 pixels long and 32
// high, every scan line of the union would cross every wave, and Clipper's
// sweep then takes minutes.
constexpr int    row_anchors = 160;
constexpr double row_step    = 48.0;

std::vector<double>
folded_wave (int count)
{
  std::vector<double> points = wavy_stroke (count);
  const double row_width = row_anchors * 24.0;
  for (std::size_t i = 0; i < points.size (); i += 2)
    {
      const double x = points[i] + 30.0;   // the first handle inside too
      const int row = static_cast<int> (std::floor (x / row_width));
      const double along = x - row * row_width;
      points[i]     = row % 2 == 0 ? along : row_width - along;
      points[i + 1] += 30.0 + row * row_step;
    }
  return points;
}

// The core and the union together, on the folded wave at tolerance 0.5 and
// at the dialog's finest, 0.05 (the second argument, in hundredths), of 4 000
// and 20 000 anchors (the third).
void
StrokeAndUnite (benchmark::State &state)
{
  set_join (state);
  tvals.tolerance = static_cast<double> (state.range (1)) / 100.0;
  const std::vector<double> points = folded_wave (static_cast<int> (state.range (2)));
  std::size_t outline = 0;
  std::optional<WatchedUnion> last;
  for (auto _ : state)
    {
      last.emplace (Box { -1, -1, 3901, 6021 });
      START = 1;
      stroke_core (points.data (), static_cast<int> (points.size ()), false, 0, 1, *last);
      outline = last->outline_points ();
    }
  report_union (state, *last, outline);
}

// Giant polygons that all cross one another in the image: each the
// quadrilateral of a segment of a circle of radius 100 about the middle of
// a 1000 x 1000 image, a million segments to the turn, with a half width of
// 4 million pixels. Its sides lie far outside; its ends run along the
// circle's normals, through the middle, so it crosses itself there and
// every one crosses every other (what widths of 1e300 at tolerances below
// 1e-10 made before the finest tolerance).
void
UniteGiantCrossing (benchmark::State &state)
{
  const int    count = static_cast<int> (state.range (0));
  const double r = 100, half = host_coordinate_limit;
  std::vector<double> polys;
  polys.reserve (static_cast<std::size_t> (count) * 8);
  for (int k = 0; k < count; k++)
    {
      const double a0 = 2 * M_PI * k / count, a1 = 2 * M_PI * (k + 1) / count;
      const double x0 = 500 + r * std::cos (a0), y0 = 500 + r * std::sin (a0);
      const double x1 = 500 + r * std::cos (a1), y1 = 500 + r * std::sin (a1);
      const double c0 = std::cos (a0), s0 = std::sin (a0), c1 = std::cos (a1), s1 = std::sin (a1);
      const double q[] = { x0 + half * c0, y0 + half * s0, x1 + half * c1, y1 + half * s1,
                           x1 - half * c1, y1 - half * s1, x0 - half * c0, y0 - half * s0 };
      for (double v : q)
        polys.push_back (std::fmin (std::fmax (v, -half), half));
    }
  std::size_t outline = 0;
  std::optional<WatchedUnion> last;
  for (auto _ : state)
    {
      last.emplace (Box { -1, -1, 1001, 1001 });
      START = 1;
      for (int k = 0; k < count; k++)
        last->polygon (polys.data () + 8 * k, 8);
      outline = last->outline_points ();
    }
  report_union (state, *last, outline);
}

} // namespace

BENCHMARK (StrokeAndUnite)->Args ({ 1, 50, 4000 })->Args ({ 1, 50, 20000 })
  ->Args ({ 1, 5, 4000 })->Args ({ 0, 50, 20000 })
  ->Unit (benchmark::kMillisecond);
BENCHMARK (UniteGiantCrossing)->Arg (1000000)->Unit (benchmark::kMillisecond);
BENCHMARK (StrokeCore)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (StrokeCentreLine)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BuildCentreLine)->Arg (0)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN ();
