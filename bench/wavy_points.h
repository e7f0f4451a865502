// The wavy path of the GIMP run benchmarks (see wavy_path.cc): one open
// stroke that snakes across a square image in rows, each row a fine zigzag
// riding on a long, gentle wave, every anchor's handles on it.
#pragma once

#include <cmath>
#include <vector>

namespace wavy {

constexpr int    per_row   = 120;   // anchors in one row
constexpr int    max_rows  = 30;
constexpr double margin    = 0.05;  // of the image's side, left and right
constexpr double row_pitch = 1.0 / 32.0;
constexpr double pi        = 3.14159265358979323846;

// Six doubles an anchor, the handles on the anchor.
inline std::vector<double>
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

} // namespace wavy
