// The taper law with its normal offsets, line intersection and the cross
// product.
#include "geometry.h"

#include "taper_values.h"

#include <cmath>

double
taper_law_fraction (double fraction)
{
  return tvals.taper_shape == taper_both_ends ? std::fabs (2.0 * fraction - 1.0) : fraction;
}

void
get_offsets (double fraction, double dx, double dy,
             double *off_x, double *off_y)
{
  // Half the tapered width along the unit normal, the direction turned a
  // quarter from +x towards +y. The width runs from width_start at law
  // fraction 0 to width_end at law fraction 1 by its power exponent: from
  // the start to the end of the stroke, or from its middle to both ends.
  const double len = std::sqrt (dx * dx + dy * dy);
  const double nx = -dy / len;
  const double ny = dx / len;
  const double p = std::pow (taper_law_fraction (fraction), tvals.exponent);
  *off_x = 0.5 * ((1.0 - p) * tvals.width_start * nx + tvals.width_end * p * nx);
  *off_y = 0.5 * ((1.0 - p) * tvals.width_start * ny + tvals.width_end * p * ny);
}

int
vectors_intersect (double a1x, double a1y, double a2x, double a2y,
                   double b1x, double b1y, double b2x, double b2y,
                   double *ix, double *iy)
{
  // Cross product of the two directions as passed: the threshold is
  // absolute, so short edges are refused at larger angles than long ones.
  const double den = (b2y - b1y) * (a2x - a1x) - (b2x - b1x) * (a2y - a1y);
  if (den > -1e-6 && den < 1e-6)
    return 0;

  // Where on line A, in units of a2 - a1; any value, the lines are infinite.
  const double u = ((b2x - b1x) * (a1y - b1y) - (b2y - b1y) * (a1x - b1x)) / den;
  const double x = a1x + u * (a2x - a1x);
  const double y = a1y + u * (a2y - a1y);
  // Input that is not finite, or so large that the point overflows, has no
  // intersection to give.
  if (! (std::isfinite (x) && std::isfinite (y)))
    return 0;
  *ix = x;
  *iy = y;
  return 1;
}

double
cross_product (double ux, double uy, double vx, double vy)
{
  return ux * vy - uy * vx;
}
