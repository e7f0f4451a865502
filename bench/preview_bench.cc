// The dialog preview's redraw after a change of a setting, without GIMP:
// the build of the union (as the worker runs it, at the tolerance the view
// allows), its rasterising at the view's scale and offset and the
// compositing of the colour over the drawable's pixels, into a preview of
// 200 x 150 pixels (what GIMP 2.10's zoom preview shows of a 4000 x 3000
// drawable).
//
//   PreviewRedraw/wave/fit    the GIMP benchmarks' wave of 3,000 vertices
//                             (bench/wavy_points.h) on 4000 x 3000, the
//                             whole image in the preview (1/20)
//   PreviewRedraw/wave/1:1    the same at 1:1, the preview on the middle of
//                             the path
//   PreviewRedraw/long/...    20,000 anchors: a zigzag folded into 100 rows
//                             across the image, round joins (the GUI test's
//                             path)
//
// The counters split the time: build_ms for the union, draw_ms for the
// rasterising and the compositing.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "preview.h"
#include "wavy_points.h"

namespace {

constexpr int image_width = 4000, image_height = 3000;
constexpr int view_width = 200, view_height = 150;

std::vector<double>
folded_zigzag ()
{
  std::vector<double> points;
  for (int k = 0; k < 20000; k++)
    {
      const int    row = k / 200, col = k % 200;
      const int    along = row % 2 ? 199 - col : col;
      const double x = 100.0 + 19.0 * along;
      const double y = 15.0 + 30.0 * row + (k % 2 ? 8.0 : -8.0);
      points.insert (points.end (), { x, y, x, y, x, y });
    }
  return points;
}

enum Path { WAVE = 0, LONG = 1 };

void
PreviewRedraw (benchmark::State &state)
{
  const bool fit = state.range (1) == 0;
  auto strokes = std::make_shared<std::vector<PreviewStroke>> ();
  TaperValues values = taper_defaults;
  if (state.range (0) == WAVE)
    strokes->push_back ({ wavy::wavy_points (image_height, 3000), false });
  else
    {
      strokes->push_back ({ folded_zigzag (), false });
      values.cap  = 1;
      values.join = 1;
    }

  PreviewView view;
  view.width  = view_width;
  view.height = view_height;
  view.scale  = fit ? static_cast<double> (view_width) / image_width : 1.0;
  if (! fit)
    {
      view.x = image_width / 2.0 - view_width / 2.0;
      view.y = image_height / 3.0;
    }

  PreviewRequest request;
  request.strokes            = strokes;
  request.values             = values;
  request.image_width        = image_width;
  request.image_height       = image_height;
  request.coarsest_tolerance = preview_tolerance (values.tolerance, view.scale);

  PreviewPixels ground;
  ground.width  = view_width;
  ground.height = view_height;
  ground.bpp    = 3;
  ground.data.assign (static_cast<size_t> (view_width) * view_height * 3, 255);
  PreviewPaint paint;
  paint.colour[0] = 200;

  using clock = std::chrono::steady_clock;
  double build = 0.0, draw = 0.0;
  size_t points = 0;
  for (auto _ : state)
    {
      // A slightly different width every time, as after an edit.
      request.values.width_start = values.width_start + 1e-3 * (state.iterations () % 7);
      const auto t0 = clock::now ();
      std::vector<Contour> contours;
      preview_build (request, [] { return true; }, contours);
      const auto t1 = clock::now ();
      Coverage coverage;
      preview_rasterise (contours, view, true, coverage);
      PreviewPixels pixels = ground;
      preview_composite (pixels, coverage, nullptr, view, paint);
      benchmark::DoNotOptimize (pixels.data.data ());
      const auto t2 = clock::now ();
      build += std::chrono::duration<double, std::milli> (t1 - t0).count ();
      draw  += std::chrono::duration<double, std::milli> (t2 - t1).count ();
      points = 0;
      for (const Contour &c : contours)
        points += c.size () / 2;
    }
  const double n = static_cast<double> (state.iterations ());
  state.counters["build_ms"] = build / n;
  state.counters["draw_ms"]  = draw / n;
  state.counters["outline_points"] = static_cast<double> (points);
}

} // namespace

BENCHMARK (PreviewRedraw)
  ->ArgNames ({ "path", "view" })
  ->Args ({ WAVE, 0 })->Args ({ WAVE, 1 })
  ->Args ({ LONG, 0 })->Args ({ LONG, 1 })
  ->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN ();
