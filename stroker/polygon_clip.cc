#include "polygon_clip.h"

#include <cmath>
#include <cstddef>

void
clip_polygon_to_box (const double *poly, int count, const Box &box,
                     std::vector<double> &out, std::vector<double> &scratch)
{
  out.assign (poly, poly + count);
  // Each edge of the box as the axis it bounds, its side (-1 for a lower
  // bound, +1 for an upper one) and its value.
  const struct { int axis; double side; double limit; } edges[] = {
    { 0, -1.0, box.x0 }, { 0, 1.0, box.x1 }, { 1, -1.0, box.y0 }, { 1, 1.0, box.y1 },
  };
  for (const auto &e : edges)
    {
      const int axis = e.axis;
      scratch.swap (out);
      out.clear ();
      const std::size_t n = scratch.size ();
      const auto inside = [&] (std::size_t k) { return e.side * (scratch[k + axis] - e.limit) <= 0.0; };
      for (std::size_t k = 0; k < n; k += 2)
        {
          const std::size_t prev = (k + n - 2) % n;
          if (inside (k) != inside (prev))
            {
              // Where the edge from prev to k crosses the line, as a
              // weighted mean so that no difference can overflow.
              const double a = scratch[prev + axis], b = scratch[k + axis];
              const double t = (e.limit - a) / (b - a);
              const double t_safe = std::isfinite (t) ? std::fmin (std::fmax (t, 0.0), 1.0) : 0.5;
              double cross[2];
              cross[axis]     = e.limit;
              cross[1 - axis] = (1.0 - t_safe) * scratch[prev + 1 - axis]
                                + t_safe * scratch[k + 1 - axis];
              out.insert (out.end (), { cross[0], cross[1] });
            }
          if (inside (k))
            out.insert (out.end (), { scratch[k], scratch[k + 1] });
        }
    }
  // Rounding in the means may leave a hair outside.
  for (std::size_t k = 0; k < out.size (); k += 2)
    {
      out[k]     = std::fmin (std::fmax (out[k], box.x0), box.x1);
      out[k + 1] = std::fmin (std::fmax (out[k + 1], box.y0), box.y1);
    }
}
