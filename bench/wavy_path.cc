// The path of the GIMP run benchmark (gimp-bench.sh): one open stroke that
// snakes across a square image in rows, each row a fine zigzag riding on a
// long, gentle wave. Every anchor has its handles on it, so the segments are
// straight and every anchor is a corner of the centre line: the
// simplification keeps them all (each turns by far more than the tolerance).
//
//   wavy_path SIZE VERTICES           the control points, one anchor a line:
//                                     "x y x y x y" (incoming handle, anchor,
//                                     outgoing handle)
//   wavy_path --count SIZE VERTICES   "VERTICES POLYGONS": the centre line's
//                                     vertices and the polygons the stroke
//                                     hands to the selection, with the
//                                     default settings
//
// The layout scales with SIZE, so the path covers the same share of every
// image; up to 3,600 vertices fit.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stroke_core.h"
#include "taper_values.h"

namespace {

constexpr int    per_row   = 120;   // anchors in one row
constexpr int    max_rows  = 30;
constexpr double margin    = 0.05;  // of the image's side, left and right
constexpr double row_pitch = 1.0 / 32.0;
constexpr double pi        = 3.14159265358979323846;

// Six doubles an anchor, the handles on the anchor.
std::vector<double>
wavy_points (double size, int vertices)
{
  const double step   = size * (1.0 - 2.0 * margin) / (per_row - 1);
  const double zigzag = step * 0.35;
  const double wave   = size * 0.008;
  std::vector<double> points;
  points.reserve (static_cast<size_t> (vertices) * 6);
  for (int k = 0; k < vertices; k++)
    {
      const int    row = k / per_row, column = k % per_row;
      // Rows run left to right and back, so that one row ends above where
      // the next one starts.
      const int    along = row % 2 == 0 ? column : per_row - 1 - column;
      const double x     = size * margin + along * step;
      const double y     = size * (0.08 + row * row_pitch)
                           + wave * std::sin (2.0 * pi * 3.0 * along / per_row)
                           + (k % 2 == 0 ? zigzag : -zigzag);
      points.insert (points.end (), { x, y, x, y, x, y });
    }
  return points;
}

class CountingSink final : public StrokeSink
{
public:
  long polygons = 0;

  void polygon (const double *, int) override { polygons++; }
  void progress (double) override {}
};

int
usage ()
{
  std::fprintf (stderr, "usage: wavy_path [--count] SIZE VERTICES\n"
                        "  VERTICES from 2 to %d\n", per_row * max_rows);
  return 2;
}

} // namespace

int
main (int argc, char **argv)
{
  const bool count = argc == 4 && std::strcmp (argv[1], "--count") == 0;
  if (argc != 3 && ! count)
    return usage ();
  const double size     = std::atof (argv[argc - 2]);
  const int    vertices = std::atoi (argv[argc - 1]);
  if (size <= 0 || vertices < 2 || vertices > per_row * max_rows)
    return usage ();

  const std::vector<double> points = wavy_points (size, vertices);
  const int num_points = static_cast<int> (points.size ());
  if (! count)
    {
      for (size_t i = 0; i < points.size (); i += 6)
        std::printf ("%.17g %.17g %.17g %.17g %.17g %.17g\n",
                     points[i], points[i + 1], points[i + 2],
                     points[i + 3], points[i + 4], points[i + 5]);
      return 0;
    }

  tvals = taper_defaults;
  CentreLine line;
  const size_t centre_vertices =
    build_centre_line (points.data (), num_points, false, line) ? line.xs.size () : 0;
  START       = 1;
  num_strokes = 1;
  CountingSink sink;
  stroke_core (points.data (), num_points, false, 0, 1, sink);
  std::printf ("%zu %ld\n", centre_vertices, sink.polygons);
  return 0;
}
