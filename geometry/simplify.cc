// Simplification of a centre line: a run of vertices goes when the segment
// that replaces it passes within half the tolerance of every one of them.
// The tolerance is the flattenings' one, never below the smallest:
// flattened samples of a straight segment lie off its line by rounding
// alone, and at a tolerance of 1e-300 none of them would go.
#include "geometry.h"

#include "taper_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

int
point_close_to_line (double px, double py,
                     double dx, double dy,
                     double qx, double qy)
{
  // Nearest point of the segment: the foot of the perpendicular, held to
  // the segment's ends. A zero direction makes u not a number, and then q
  // is not close.
  double u = ((qx - px) * dx + (qy - py) * dy) / (dx * dx + dy * dy);
  if (u < 0.0)
    u = 0.0;
  else if (u > 1.0)
    u = 1.0;
  const double fx = px + u * dx;
  const double fy = py + u * dy;
  const double tolerance = flattening_tolerance (tvals.tolerance);
  return (fx - qx) * (fx - qx) + (fy - qy) * (fy - qy)
         < tolerance * tolerance * 0.25;
}

void
SimplifySleeve::start (double ax, double ay)
{
  ax_ = ax;
  ay_ = ay;
  radius_ = 0.5 * flattening_tolerance (tvals.tolerance);
  narrowed_ = false;
  reach_ = 0.0;
}

bool
SimplifySleeve::admits (double px, double py, double qx, double qy)
{
  // A vertex within the radius of a lies within it of every segment from
  // a. One farther out, at distance d and angle phi, lies within it of the
  // line from a at angle psi when |psi - phi| < asin(radius / d), and of
  // the segment too when that is at least d long. Angles are measured from
  // the first such vertex's direction; every later window lies within a
  // quarter turn of it or closes the sleeve, so they never wrap.
  const double dx = px - ax_, dy = py - ay_;
  const double d2 = dx * dx + dy * dy;
  if (! (d2 < radius_ * radius_))
    {
      const double d = std::sqrt (d2);
      if (! (d > 0.0 && std::isfinite (d)))
        return false;
      const double half = std::asin (std::min (1.0, radius_ / d));
      if (! narrowed_)
        {
          narrowed_ = true;
          ref_x_ = dx / d;
          ref_y_ = dy / d;
          lo_ = -half;
          hi_ = half;
        }
      else
        {
          const double phi = std::atan2 (ref_x_ * dy - ref_y_ * dx,
                                         ref_x_ * dx + ref_y_ * dy);
          lo_ = std::max (lo_, phi - half);
          hi_ = std::min (hi_, phi + half);
        }
      reach_ = std::max (reach_, d);
    }
  if (! narrowed_)
    return true;

  const double ex = qx - ax_, ey = qy - ay_;
  if (! (std::sqrt (ex * ex + ey * ey) >= reach_))
    return false;
  const double psi = std::atan2 (ref_x_ * ey - ref_y_ * ex, ref_x_ * ex + ref_y_ * ey);
  return lo_ < psi && psi < hi_;
}

void
remove_points (std::vector<double> &xs, std::vector<double> &ys)
{
  // Kept vertices are written from the front: `kept` is the last one
  // written, `next` the index of the vertex after it that may still go.
  const std::size_t n = std::min (xs.size (), ys.size ());
  if (n < 3)
    return;

  SimplifySleeve sleeve;
  sleeve.start (xs[0], ys[0]);
  std::size_t kept = 0;
  std::size_t next = 1;
  for (std::size_t read = 2; read < n; ++read)
    {
      if (! sleeve.admits (xs[next], ys[next], xs[read], ys[read]))
        {
          ++kept;
          xs[kept] = xs[next];
          ys[kept] = ys[next];
          sleeve.start (xs[kept], ys[kept]);
        }
      next = read;
    }
  ++kept;
  xs[kept] = xs[next];
  ys[kept] = ys[next];
  xs.resize (kept + 1);
  ys.resize (kept + 1);
}
