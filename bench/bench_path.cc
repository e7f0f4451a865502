// The paths of the side-by-side benchmark (side-by-side.sh): one open
// stroke of smooth curves on a square image, as Script-Fu forms that add
// its anchors to a stroke (see below).
//
//   bench_path wave SIZE VERTICES       rows of a wave across the image, in
//                                       turn left to right and back
//   bench_path scribble SIZE VERTICES   a random scribble (seeded: the same
//                                       every time) that crosses itself
//
// Every anchor has handles along the curve (a third of the way to its
// neighbours), so the curves are smooth; the layout scales with SIZE.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

struct Point { double x, y; };

std::vector<Point>
wave (double size, int vertices)
{
  // About 200 anchors a row, rows spread over the image.
  const int    per_row = 200;
  const int    rows    = (vertices + per_row - 1) / per_row;
  const double pitch   = size * 0.9 / std::max (rows, 1);
  std::vector<Point> p;
  for (int k = 0; k < vertices; k++)
    {
      const int    row = k / per_row, column = k % per_row;
      const int    along = row % 2 == 0 ? column : per_row - 1 - column;
      const double x = size * (0.05 + 0.9 * along / (per_row - 1));
      const double y = size * 0.05 + pitch * (row + 0.5)
                       + pitch * 0.4 * std::sin (2.0 * pi * along / 12.0);
      p.push_back ({ x, y });
    }
  return p;
}

std::vector<Point>
scribble (double size, int vertices)
{
  std::mt19937_64                        random (20270102);
  std::uniform_real_distribution<double> turn (-0.9, 0.9);
  std::vector<Point> p;
  double x = size / 2, y = size / 2, heading = 0.0;
  const double step = size * 0.012;
  for (int k = 0; k < vertices; k++)
    {
      p.push_back ({ x, y });
      heading += turn (random);
      // Drawn back towards the middle near the edges.
      const double to_middle = std::atan2 (size / 2 - y, size / 2 - x);
      const double off = std::hypot (x - size / 2, y - size / 2) / (size / 2);
      if (off > 0.8)
        heading += 0.5 * std::remainder (to_middle - heading, 2.0 * pi);
      x += step * std::cos (heading);
      y += step * std::sin (heading);
    }
  return p;
}

} // namespace

int
main (int argc, char **argv)
{
  if (argc != 4 || (std::strcmp (argv[1], "wave") != 0 && std::strcmp (argv[1], "scribble") != 0))
    {
      std::fprintf (stderr, "usage: bench_path wave|scribble SIZE VERTICES\n");
      return 2;
    }
  const double size     = std::atof (argv[2]);
  const int    vertices = std::atoi (argv[3]);
  if (size <= 0 || vertices < 2)
    return 2;
  const std::vector<Point> p = std::strcmp (argv[1], "wave") == 0 ? wave (size, vertices)
                                                                  : scribble (size, vertices);
  // Script-Fu reads no list or vector of a hundred thousand numbers (it
  // runs out of cells), so the anchors come in forms of 500: each
  // (side-anchors '(x y x y x y ...)) adds them to the stroke being made.
  for (std::size_t k = 0; k < p.size (); k++)
    {
      if (k % 500 == 0)
        std::printf ("%s(side-anchors (quote (\n", k > 0 ? ")))\n" : "");
      const Point prev = p[k > 0 ? k - 1 : k], next = p[k + 1 < p.size () ? k + 1 : k];
      const double hx = (next.x - prev.x) / 6.0, hy = (next.y - prev.y) / 6.0;
      std::printf ("%.6f %.6f %.6f %.6f %.6f %.6f\n", p[k].x - hx, p[k].y - hy, p[k].x, p[k].y,
                   p[k].x + hx, p[k].y + hy);
    }
  std::printf (")))\n");
  return 0;
}
