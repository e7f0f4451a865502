// Adaptive flattening of circular arcs, for round joins and caps.
#include "geometry.h"

#include "halving.h"
#include "taper_values.h"

#include <cmath>

int
sufficiently_flat_arc (const ArcSegment &arc)
{
  const double r = std::sqrt ((arc.start_x - arc.centre_x) * (arc.start_x - arc.centre_x)
                              + (arc.start_y - arc.centre_y) * (arc.start_y - arc.centre_y));
  const double c2 = (arc.start_x - arc.end_x) * (arc.start_x - arc.end_x)
                    + (arc.start_y - arc.end_y) * (arc.start_y - arc.end_y);
  // The sagitta, the height of the arc over its chord. Near a half turn
  // rounding can make the root's argument negative: the sagitta is then not
  // a number, the test fails and the piece is halved.
  const double s = r - std::sqrt (r * r - c2 * 0.25);
  return flattening_tolerance (tvals.tolerance) * 0.5 >= s;
}

void
subdivide_arc (const ArcSegment &arc, ArcSegment &first, ArcSegment &second)
{
  const double rx = arc.start_x - arc.centre_x;
  const double ry = arc.start_y - arc.centre_y;

  // Twice the vector from the centre to the chord's midpoint, scaled to the
  // radius, points at the arc's midpoint.
  double mx = arc.start_x + arc.end_x - 2.0 * arc.centre_x;
  double my = arc.start_y + arc.end_y - 2.0 * arc.centre_y;
  const double m2 = mx * mx + my * my;
  if (m2 == 0.0)
    {
      // Half turn: the chord runs through the centre and both arcs are
      // equally short. Take the one through the radius turned a quarter
      // from +x towards +y.
      mx = -ry;
      my = rx;
    }
  else
    {
      const double k = std::sqrt ((rx * rx + ry * ry) / m2);
      mx *= k;
      my *= k;
    }
  const double mid_x = arc.centre_x + mx;
  const double mid_y = arc.centre_y + my;
  const double t_mid = (arc.t_start + arc.t_end) * 0.5;

  first.start_x = arc.start_x;
  first.start_y = arc.start_y;
  first.end_x = mid_x;
  first.end_y = mid_y;
  first.centre_x = arc.centre_x;
  first.centre_y = arc.centre_y;
  first.t_start = arc.t_start;
  first.t_end = t_mid;

  second.start_x = mid_x;
  second.start_y = mid_y;
  second.end_x = arc.end_x;
  second.end_y = arc.end_y;
  second.centre_x = arc.centre_x;
  second.centre_y = arc.centre_y;
  second.t_start = t_mid;
  second.t_end = arc.t_end;
}

void
flatten_arc (ArcSegment arc, std::vector<CurveSample> &samples)
{
  if (! all_finite ({ arc.start_x, arc.start_y, arc.end_x, arc.end_y,
                      arc.centre_x, arc.centre_y, arc.t_start, arc.t_end }))
    return;

  flatten_by_halving<ArcSegment, sufficiently_flat_arc, subdivide_arc> (arc, samples, 0, false);
}
