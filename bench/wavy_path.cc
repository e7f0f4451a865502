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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "stroke_core.h"
#include "taper_values.h"
#include "wavy_points.h"

namespace {

using wavy::per_row;
using wavy::max_rows;
using wavy::wavy_points;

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
