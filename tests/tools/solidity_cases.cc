// See solidity_cases.h.

#include "solidity_cases.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "geometry.h"
#include "stroke_core.h"

namespace {


namespace cl = ClipperLib;

constexpr double units = 256.0;   // Clipper's coordinates: 1/256 pixel

// A pixel counts as inside when its centre lies this far within the
// polygons: half its diagonal, and a margin for what the union may move
// (crack closing drops vertices within 3/256 pixel) and for the chords of
// the rounded erosion below.
constexpr double inside_distance = 0.7072 + 0.05;
constexpr double arc_tolerance   = 0.01;   // pixels
constexpr double grow_units      = 4.0;

// The random numbers of one case: uniform in [0, 1), spread evenly in the
// logarithm between lo and hi, or one of n choices.
struct Draws
{
  explicit Draws (std::uint32_t seed) : gen (seed) {}
  double uniform () { return u (gen); }
  double log_between (double lo, double hi) { return lo * std::pow (hi / lo, u (gen)); }
  int    pick (int n) { return static_cast<int> (u (gen) * n) % n; }

  std::mt19937                           gen;
  std::uniform_real_distribution<double> u { 0.0, 1.0 };
};

// Colour fill, any cap and join, a miter limit of 0 to 100, antialiasing on
// or off.
void
draw_styles (Draws &draw, TaperValues &v)
{
  v.fill        = 0;
  v.cap         = draw.pick (3);
  v.join        = draw.pick (3);
  v.miter_limit = 100.0 * draw.uniform ();
  v.antialiased = draw.pick (2);
}

} // namespace

// The k-th random case of a seed.
Case
random_case (std::uint32_t seed, int k, int width, int height)
{
  Draws draw (seed * 100003u + static_cast<std::uint32_t> (k));
  std::mt19937 &gen = draw.gen;
  std::uniform_real_distribution<double> &u = draw.u;
  const auto log_between = [&] (double lo, double hi) { return draw.log_between (lo, hi); };
  const auto pick = [&] (int n) { return draw.pick (n); };

  Case c;
  TaperValues &v = c.values;
  const auto a_width = [&] { return u (gen) < 0.25 ? 200.0 * u (gen) : 60.0 * u (gen); };
  v.width_start = a_width ();
  v.width_end   = a_width ();
  v.exponent    = log_between (0.1, 20.0);
  v.tolerance   = log_between (0.05, 5.0);
  draw_styles (draw, v);

  // Points mostly within the image, some up to a fifth of it beyond.
  const auto x_at = [&] { return (1.4 * u (gen) - 0.2) * width; };
  const auto y_at = [&] { return (1.4 * u (gen) - 0.2) * height; };
  const int strokes = u (gen) < 0.8 ? 1 : 2;
  for (int s = 0; s < strokes; s++)
    {
      std::vector<double> points;
      const int kind = pick (3);   // 0 long straight, 1 polyline, 2 curve
      const int anchors = kind == 0 ? 2 : 2 + pick (5);
      double x = x_at (), y = y_at ();
      for (int a = 0; a < anchors; a++)
        {
          if (a > 0 && kind == 0)
            {
              // Far from the first anchor, at any angle.
              const double angle = 2 * M_PI * u (gen), length = (0.5 + 0.7 * u (gen)) * width;
              x += length * std::cos (angle);
              y += length * std::sin (angle);
            }
          else if (a > 0)
            {
              x = x_at ();
              y = y_at ();
            }
          double hx = 0, hy = 0;
          if (kind == 2)
            {
              hx = 80 * (2 * u (gen) - 1);
              hy = 80 * (2 * u (gen) - 1);
            }
          points.insert (points.end (), { x - hx, y - hy, x, y, x + hx, y + hy });
        }
      c.strokes.push_back (points);
      c.closed.push_back (kind != 0 && u (gen) < 0.3);
    }
  return c;
}

// The k-th random case of a seed of closed curves (kind 1) or of strokes
// that cross (kind 2), tapered from one width to a quite different one.
// Closed curves: ovals of three to six anchors with handles along their
// tangents, any size, aspect and turn, closed anywhere, either way round,
// as a drawn ring or an icon's rounded outline is. Crossing strokes: two
// lines or curves through points near the image's middle, at any angle.
Case
random_shaped_case (std::uint32_t seed, int k, int width, int height, int kind)
{
  Draws draw (seed * 100019u + static_cast<std::uint32_t> (k)
              + 7u * static_cast<std::uint32_t> (kind));

  Case c;
  TaperValues &v = c.values;
  v.width_start = draw.log_between (1.0, 60.0);
  do
    v.width_end = draw.log_between (1.0, 60.0);
  while (std::fabs (v.width_end - v.width_start) < 4.0);
  v.exponent    = draw.uniform () < 0.3 ? 1.0 : draw.log_between (0.1, 20.0);
  v.tolerance   = draw.log_between (0.05, 2.0);
  draw_styles (draw, v);

  if (kind == 3)
    return c;
  if (kind == 1)
    {
      const int anchors = 3 + draw.pick (4);
      const double cx = (0.3 + 0.4 * draw.uniform ()) * width, cy = (0.3 + 0.4 * draw.uniform ()) * height;
      const double rx = (0.1 + 0.3 * draw.uniform ()) * width, ry = (0.1 + 0.3 * draw.uniform ()) * height;
      const double turn = 2 * M_PI * draw.uniform (), start = 2 * M_PI * draw.uniform ();
      const double way = draw.uniform () < 0.5 ? 1.0 : -1.0;
      const double step = 2 * M_PI / anchors;
      // A cubic follows a circle's arc of angle step with handles this long.
      const double k4 = 4.0 / 3.0 * std::tan (step / 4);
      std::vector<double> points;
      for (int a = 0; a < anchors; a++)
        {
          const double t = start + way * a * step;
          const double ex = rx * std::cos (t), ey = ry * std::sin (t);
          const double tx = -rx * std::sin (t) * way * k4, ty = ry * std::cos (t) * way * k4;
          const auto at = [&] (double x, double y)
          {
            return std::pair<double, double> { cx + x * std::cos (turn) - y * std::sin (turn),
                                               cy + x * std::sin (turn) + y * std::cos (turn) };
          };
          const auto in = at (ex - tx, ey - ty), on = at (ex, ey), out = at (ex + tx, ey + ty);
          points.insert (points.end (), { in.first, in.second, on.first, on.second,
                                          out.first, out.second });
        }
      c.strokes.push_back (points);
      c.closed.push_back (true);
      return c;
    }

  for (int s = 0; s < 2; s++)
    {
      const double mx = (0.35 + 0.3 * draw.uniform ()) * width, my = (0.35 + 0.3 * draw.uniform ()) * height;
      const double angle = 2 * M_PI * draw.uniform (), reach = (0.3 + 0.3 * draw.uniform ()) * width;
      const double dx = reach * std::cos (angle), dy = reach * std::sin (angle);
      const double bend = draw.uniform () < 0.5 ? 0.0 : 0.6 * (2 * draw.uniform () - 1);
      std::vector<double> points = { mx - dx, my - dy, mx - dx, my - dy,
                                     mx - dx - bend * dy, my - dy + bend * dx,
                                     mx + dx + bend * dy, my + dy - bend * dx,
                                     mx + dx, my + dy, mx + dx, my + dy };
      c.strokes.push_back (points);
      c.closed.push_back (false);
    }
  return c;
}

std::string
describe (std::uint32_t seed, int k, const Case &c)
{
  const TaperValues &v = c.values;
  char head[256];
  std::snprintf (head, sizeof head,
                 "seed %u stroke %d: settings (%.17g %.17g %.17g %.17g 0 %d %d %.17g %d)",
                 seed, k, v.width_start, v.width_end, v.exponent, v.tolerance, v.cap, v.join,
                 v.miter_limit, v.antialiased);
  std::string out = head;
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    {
      out += c.closed[s] ? " closed (" : " open (";
      for (std::size_t i = 0; i < c.strokes[s].size (); i++)
        {
          char n[32];
          std::snprintf (n, sizeof n, i == 0 ? "%.17g" : " %.17g", c.strokes[s][i]);
          out += n;
        }
      out += ")";
    }
  return out;
}

namespace {

// The core's polygons, united: each as the host's free-select fills it.
class ReferenceSink final : public StrokeSink
{
public:
  cl::Clipper clipper;

  void polygon (const double *coords, int count) override
  {
    take_start ();
    cl::Path p;
    for (int i = 0; i + 1 < count; i += 2)
      p.push_back ({ static_cast<cl::cInt> (std::nearbyint (coords[i] * units)),
                     static_cast<cl::cInt> (std::nearbyint (coords[i + 1] * units)) });
    cl::Paths simple;
    cl::SimplifyPolygon (p, simple, cl::pftEvenOdd);
    clipper.AddPaths (simple, cl::ptSubject, true);
  }
  void progress (double) override {}
};

// The pixels of a width x height image whose centres the paths enclose
// (non-zero rule), found row by row.
std::vector<bool>
enclosed_centres (const cl::Paths &paths, int width, int height)
{
  std::vector<bool> inside (static_cast<std::size_t> (width) * height, false);
  std::vector<std::pair<double, int>> crossings;
  for (int row = 0; row < height; row++)
    {
      const double y = (row + 0.5) * units;
      crossings.clear ();
      for (const cl::Path &p : paths)
        for (std::size_t i = 0, n = p.size (); i < n; i++)
          {
            const cl::IntPoint &a = p[i], &b = p[(i + 1) % n];
            if ((a.Y <= y) == (b.Y <= y))
              continue;
            const double x = a.X + (y - a.Y) * static_cast<double> (b.X - a.X) / (b.Y - a.Y);
            crossings.push_back ({ x / units, b.Y > a.Y ? 1 : -1 });
          }
      std::sort (crossings.begin (), crossings.end ());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size (); i++)
        {
          winding += crossings[i].second;
          if (winding == 0)
            continue;
          const int from = std::max (0, static_cast<int> (std::ceil (crossings[i].first - 0.5)));
          const int to = std::min (width - 1,
                                   static_cast<int> (std::floor (crossings[i + 1].first - 0.5)));
          for (int col = from; col <= to; col++)
            inside[static_cast<std::size_t> (row) * width + col] = true;
        }
    }
  return inside;
}

// A pixel may be painted only where its square reaches the polygons: its
// centre within half its diagonal of them, and a margin.
constexpr double outside_distance = 0.7072 + 0.05;

} // namespace

// Which pixels of a width x height image lie inside the case's polygons, by
// inside_distance at least (the union eroded by that much), and which lie
// within outside_distance of them.
PolygonPixels
polygon_pixels (const Case &c, int width, int height)
{
  tvals = c.values;
  ReferenceSink sink;
  START       = 1;
  num_strokes = static_cast<int32_t> (c.strokes.size ());
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    stroke_core (c.strokes[s].data (), static_cast<int> (c.strokes[s].size ()), c.closed[s],
                 static_cast<int> (s), num_strokes, sink);
  // Closed by grow_units first, as the union closes its cracks (grown and
  // shrunk by as much, mitred), so that no sliver is left between polygons
  // that nearly share an edge and the sharp tips of holes are filled alike.
  cl::Paths united, grown, closed, eroded, dilated;
  sink.clipper.Execute (cl::ctUnion, united, cl::pftNonZero, cl::pftNonZero);
  cl::ClipperOffset grow (100.0);
  grow.AddPaths (united, cl::jtMiter, cl::etClosedPolygon);
  grow.Execute (grown, grow_units);
  cl::ClipperOffset shrink (100.0);
  shrink.AddPaths (grown, cl::jtMiter, cl::etClosedPolygon);
  shrink.Execute (closed, -grow_units);
  cl::ClipperOffset offset (2.0, arc_tolerance * units);
  offset.AddPaths (closed, cl::jtRound, cl::etClosedPolygon);
  offset.Execute (eroded, -inside_distance * units);
  offset.Execute (dilated, outside_distance * units);
  return { enclosed_centres (eroded, width, height), enclosed_centres (dilated, width, height) };
}

// Which pixels lie well inside the band that the taper law gives the
// stroke: along each segment of its centre line, away from the segment's
// ends, every pixel whose square lies within the half width that the law
// gives there and a pixel to either side along the line (less the
// tolerance), where the line turns by less than a twelfth of a turn at
// either end of the segment. A notch or a crack that the core's own
// polygons leave, which the check against them cannot see, shows here; at
// the closing point of a closed stroke, where the end width meets the start
// width, the narrower of the two holds.
std::vector<bool>
band_pixels (const Case &c, int width, int height)
{
  tvals = c.values;
  std::vector<bool> inside (static_cast<std::size_t> (width) * height, false);
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    {
      CentreLine line;
      if (! build_centre_line (c.strokes[s].data (), static_cast<int> (c.strokes[s].size ()),
                               c.closed[s], line))
        continue;
      const std::size_t n = line.xs.size ();
      double total = 0.0;
      std::vector<double> at (n, 0.0);   // arc length at each vertex, in pixels
      for (std::size_t k = 1; k < n; k++)
        at[k] = total += std::hypot (line.xs[k] - line.xs[k - 1], line.ys[k] - line.ys[k - 1]);
      const auto half = [&] (double f)
      {
        double x, y;
        get_offsets (std::min (1.0, std::max (0.0, f)), 0.0, 1.0, &x, &y);
        return std::fabs (x);
      };
      // The least half width within a pixel's length of arc length a.
      const auto least = [&] (double a)
      {
        double h = std::numeric_limits<double>::infinity ();
        for (double d = -1.5; d <= 1.5; d += 0.25)
          {
            double b = a + d;
            if (c.closed[s])
              b = b < 0 ? b + total : (b > total ? b - total : b);
            h = std::min (h, half (b / total));
          }
        if (c.closed[s] && (a < 1.5 || a > total - 1.5))
          h = std::min ({ h, half (0.0), half (1.0) });
        return h;
      };
      const auto turn = [&] (std::size_t k)   // at vertex k, in radians
      {
        std::size_t p = k, q = k;
        if (k == 0 || k == n - 1)
          {
            if (! c.closed[s])
              return 0.0;
            p = n - 1;
            q = 0;
          }
        const double ax = line.xs[p] - line.xs[p - 1], ay = line.ys[p] - line.ys[p - 1];
        const double bx = line.xs[q + 1] - line.xs[q], by = line.ys[q + 1] - line.ys[q];
        return std::fabs (std::atan2 (ax * by - ay * bx, ax * bx + ay * by));
      };
      // A pixel's square lies within half its diagonal of its centre.
      const double margin = 0.7072 + 0.05 + 0.5 * flattening_tolerance (tvals.tolerance);
      for (std::size_t k = 1; k < n; k++)
        {
          if (turn (k - 1) > M_PI / 6 || turn (k) > M_PI / 6)
            continue;
          const double x0 = line.xs[k - 1], y0 = line.ys[k - 1];
          const double dx = line.xs[k] - x0, dy = line.ys[k] - y0;
          const double len = at[k] - at[k - 1];
          if (! (len > 2.0))
            continue;
          const double ux = dx / len, uy = dy / len;
          const double reach = std::max (half (line.arclen[k - 1]), half (line.arclen[k]));
          const int c0 = std::max (0, static_cast<int> (std::min (x0, x0 + dx) - reach) - 1);
          const int c1 = std::min (width - 1, static_cast<int> (std::max (x0, x0 + dx) + reach) + 1);
          const int r0 = std::max (0, static_cast<int> (std::min (y0, y0 + dy) - reach) - 1);
          const int r1 = std::min (height - 1, static_cast<int> (std::max (y0, y0 + dy) + reach) + 1);
          for (int row = r0; row <= r1; row++)
            for (int col = c0; col <= c1; col++)
              {
                const double px = col + 0.5 - x0, py = row + 0.5 - y0;
                const double d = px * ux + py * uy;          // along the segment
                const double o = std::fabs (py * ux - px * uy);   // across it
                if (d < 0.75 || d > len - 0.75 || o > reach)
                  continue;
                if (o <= least (at[k - 1] + d) - margin)
                  inside[static_cast<std::size_t> (row) * width + col] = true;
              }
        }
    }
  return inside;
}

