/*
 * Chains the contours into one polygon through a common anchor.
 */
#include "one_polygon.h"

std::vector<double>
contours_as_one_polygon (const std::vector<Contour> &contours)
{
  std::vector<double> poly;
  std::size_t size = 0;
  for (const Contour &c : contours)
    size += c.size () + 4;
  poly.reserve (size);
  const double ax = contours[0][0], ay = contours[0][1];
  for (const Contour &c : contours)
    {
      poly.insert (poly.end (), c.begin (), c.end ());
      // Closes this ring, then returns to the anchor, where the next bridge starts.
      poly.insert (poly.end (), { c[0], c[1], ax, ay });
    }
  return poly;
}
