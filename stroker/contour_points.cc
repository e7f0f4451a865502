/*
 * Expands contour corners into straight-sided Bezier anchors.
 */
#include "contour_points.h"

std::vector<double>
contour_stroke_points (const Contour &c)
{
  std::vector<double> points;
  // Four points: 8 doubles in, 24 out.
  points.reserve (3 * c.size ());
  for (std::size_t k = 0; k + 1 < c.size (); k += 2)
    points.insert (points.end (), { c[k], c[k + 1], c[k], c[k + 1], c[k], c[k + 1] });
  return points;
}
