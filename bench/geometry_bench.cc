// Geometry primitives: samples per second out of the Bezier and the arc
// flattening, the cost of the depth limit's worst case, vertices per second
// through the simplification, and the time remove_points takes on long
// traced outlines, which grows linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry.h"
#include "taper_values.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Tolerances are passed in hundredths of a pixel.
void
set_tolerance (const benchmark::State &state)
{
  tvals = taper_defaults;
  tvals.tolerance = state.range (0) / 100.0;
}

// Segments of a path drawn across an image of 1000 x 1000 pixels, each
// starting where the last one ended.
std::vector<BezierSegment>
path_segments (int count)
{
  std::mt19937 rng (1);
  std::uniform_real_distribution<double> coord (0.0, 1000.0);
  std::vector<BezierSegment> segments;
  double x = coord (rng), y = coord (rng);
  for (int i = 0; i < count; i++)
    {
      BezierSegment seg = { x, y, coord (rng), coord (rng), coord (rng), coord (rng),
                            coord (rng), coord (rng), 0.0, 1.0 };
      segments.push_back (seg);
      x = seg.x3;
      y = seg.y3;
    }
  return segments;
}

// Round joins and caps: arcs of the given radius, up to a half turn.
std::vector<ArcSegment>
join_arcs (int count, double radius)
{
  std::mt19937 rng (2);
  std::uniform_real_distribution<double> angle (-pi, pi);
  std::uniform_real_distribution<double> sweep (0.05, pi - 0.05);
  std::vector<ArcSegment> arcs;
  for (int i = 0; i < count; i++)
    {
      const double a0 = angle (rng), a1 = a0 + sweep (rng);
      arcs.push_back ({ 500 + radius * std::cos (a0), 500 + radius * std::sin (a0),
                        500 + radius * std::cos (a1), 500 + radius * std::sin (a1),
                        500, 500, 0.0, 1.0 });
    }
  return arcs;
}

// Flattens every piece once per iteration into an array that keeps its
// capacity, as the stroker's arrays do, and counts the samples.
template <typename Piece, void (*flatten) (Piece, std::vector<CurveSample> &)>
void
flatten_each (benchmark::State &state, const std::vector<Piece> &pieces)
{
  std::vector<CurveSample> samples;
  std::size_t total = 0;
  for (auto _ : state)
    for (const Piece &piece : pieces)
      {
        samples.clear ();
        flatten (piece, samples);
        benchmark::DoNotOptimize (samples.data ());
        total += samples.size ();
      }
  state.counters["samples"] = benchmark::Counter (double (total),
                                                  benchmark::Counter::kIsRate);
}

void
BM_FlattenCurve (benchmark::State &state)
{
  set_tolerance (state);
  flatten_each<BezierSegment, flatten_curve> (state, path_segments (256));
}
BENCHMARK (BM_FlattenCurve)->ArgName ("tolerance_x100")->Arg (50)->Arg (5);

void
BM_FlattenArc (benchmark::State &state)
{
  set_tolerance (state);
  flatten_each<ArcSegment, flatten_arc> (state, join_arcs (256, double (state.range (1))));
}
BENCHMARK (BM_FlattenArc)->ArgNames ({ "tolerance_x100", "radius" })
  ->Args ({ 50, 5 })->Args ({ 50, 50 })->Args ({ 5, 50 });

// The worst case the depth limit leaves: a segment that is never flat. Since
// tolerances below smallest_tolerance are raised to it, that takes a curve
// some 1e13 tolerances across (an arch a billion pixels wide at the finest
// tolerance; GIMP's coordinates go to 5e5), and then one segment gives
// 2^flatten_depth_limit samples. Reported: the samples of the segment, which
// must be that million for this to measure the limit.
void
BM_FlattenCurveAtDepthLimit (benchmark::State &state)
{
  tvals = taper_defaults;
  tvals.tolerance = 0.0;
  const double w = 1e9;
  const BezierSegment arch = { 0, 0, 0, w, w, w, w, 0, 0.0, 1.0 };
  std::size_t total = 0, last = 0;
  for (auto _ : state)
    {
      std::vector<CurveSample> samples;
      flatten_curve (arch, samples);
      benchmark::DoNotOptimize (samples.data ());
      last = samples.size ();
      total += last;
    }
  state.counters["per segment"] = double (last);
  state.counters["samples"] = benchmark::Counter (double (total),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK (BM_FlattenCurveAtDepthLimit)->Unit (benchmark::kMillisecond);

// Simplifies a fresh copy of the polyline per iteration; only
// remove_points is timed.
void
simplify_copies (benchmark::State &state, const std::vector<double> &xs,
                 const std::vector<double> &ys)
{
  std::vector<double> work_x, work_y;
  for (auto _ : state)
    {
      state.PauseTiming ();
      work_x = xs;
      work_y = ys;
      state.ResumeTiming ();
      remove_points (work_x, work_y);
      benchmark::DoNotOptimize (work_x.data ());
    }
  state.counters["vertices"] = benchmark::Counter (
    double (xs.size ()) * double (state.iterations ()), benchmark::Counter::kIsRate);
  state.counters["kept"] = double (work_x.size ()) / double (xs.size ());
}

// The centre line of a flattened path, as the stroker simplifies it.
void
BM_SimplifyCentreLine (benchmark::State &state)
{
  set_tolerance (state);
  std::vector<double> xs, ys;
  std::vector<CurveSample> samples;
  for (const BezierSegment &seg : path_segments (256))
    {
      samples.clear ();
      flatten_curve (seg, samples);
      for (const CurveSample &s : samples)
        {
          xs.push_back (s.x);
          ys.push_back (s.y);
        }
    }
  simplify_copies (state, xs, ys);
}
BENCHMARK (BM_SimplifyCentreLine)->ArgName ("tolerance_x100")->Arg (50)->Arg (5);

// A traced outline: runs of whole-pixel steps along the axes and the
// diagonals, with sub-pixel noise below half the default tolerance, so that
// most vertices on a run go and about one in seven remains.
void
traced_outline (std::size_t count, std::vector<double> &xs, std::vector<double> &ys)
{
  std::mt19937 rng (3);
  std::uniform_int_distribution<int> run (1, 12);
  std::uniform_int_distribution<int> direction (0, 7);
  std::uniform_real_distribution<double> noise (-0.1, 0.1);
  const int dx[] = { 1, 1, 0, -1, -1, -1, 0, 1 };
  const int dy[] = { 0, 1, 1, 1, 0, -1, -1, -1 };
  double x = 0, y = 0;
  xs.clear ();
  ys.clear ();
  while (xs.size () < count)
    {
      const int d = direction (rng);
      for (int k = run (rng); k > 0 && xs.size () < count; k--)
        {
          x += dx[d];
          y += dy[d];
          xs.push_back (x + noise (rng));
          ys.push_back (y + noise (rng));
        }
    }
}

void
BM_RemovePoints (benchmark::State &state)
{
  tvals = taper_defaults;
  std::vector<double> xs, ys;
  traced_outline (std::size_t (state.range (0)), xs, ys);
  state.SetComplexityN (state.range (0));
  simplify_copies (state, xs, ys);
}
BENCHMARK (BM_RemovePoints)->Arg (100000)->Arg (1000000)
  ->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

} // namespace

BENCHMARK_MAIN ();
