// Stroker core: centre-line vertices turned into polygons per second, for
// each join style, on a long wavy open stroke.
//
//   StrokeCore:       control points in, polygons out (flattening,
//                     simplification, arc length and the polygon stages).
//   StrokeCentreLine: the polygon stages alone, on the built centre line.
//   BuildCentreLine:  the centre-line stages alone (the join plays no part).

#include <benchmark/benchmark.h>

#include <vector>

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

} // namespace

BENCHMARK (StrokeCore)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (StrokeCentreLine)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (BuildCentreLine)->Arg (0)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN ();
