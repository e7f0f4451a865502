// Simplification of a centre line: vertices that lie, within half the
// tolerance, on the line through the vertices before them are dropped. The
// tolerance is the flattenings' one, never below the smallest: flattened
// samples of a straight segment lie off its line by rounding alone, and at a
// tolerance of 1e-300 none of them would go.
#include "geometry.h"

#include "taper_values.h"

#include <algorithm>
#include <cstddef>

int
point_close_to_line (double px, double py,
                     double dx, double dy,
                     double qx, double qy)
{
  // Foot of the perpendicular from q on the unbounded line. A zero
  // direction makes u not a number, and then q is not close.
  const double u = ((qx - px) * dx + (qy - py) * dy) / (dx * dx + dy * dy);
  const double fx = px + u * dx;
  const double fy = py + u * dy;
  const double tolerance = flattening_tolerance (tvals.tolerance);
  return (fx - qx) * (fx - qx) + (fy - qy) * (fy - qy)
         < tolerance * tolerance * 0.25;
}

void
remove_points (std::vector<double> &xs, std::vector<double> &ys)
{
  // The walk holds vertex i and tests vertex i + 2 against the line from i
  // to its current successor; a close vertex i + 2 removes the successor
  // and becomes the new one, otherwise the successor becomes vertex i.
  // Only the successor is ever removed, so the vertices past it are the
  // unread ones in their old order, and the walk runs as one compaction:
  // kept vertices are written from the front, `next` is the successor's
  // index and `read` that of vertex i + 2.
  const std::size_t n = std::min (xs.size (), ys.size ());
  if (n < 3)
    return;

  std::size_t kept = 0;   // index of vertex i, written in place
  std::size_t next = 1;
  for (std::size_t read = 2; read < n; ++read)
    {
      if (! point_close_to_line (xs[kept], ys[kept],
                                 xs[next] - xs[kept], ys[next] - ys[kept],
                                 xs[read], ys[read]))
        {
          ++kept;
          xs[kept] = xs[next];
          ys[kept] = ys[next];
        }
      next = read;
    }
  ++kept;
  xs[kept] = xs[next];
  ys[kept] = ys[next];
  xs.resize (kept + 1);
  ys.resize (kept + 1);
}
