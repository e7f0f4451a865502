// Test-only plug-in: strokes random paths with the real plug-in and checks
// that the stroke is solid. Every pixel whose whole square, and a margin
// about it, lies inside the polygons that the core hands over for that path
// (united here with Clipper alone, each polygon filled by the even-odd rule
// as GIMP fills it) must be exactly the fill colour (black): a crack or a
// pinhole in the union shows as a lighter pixel there. With 8 added to the
// kind, no pixel that lies out of reach of the polygons may be painted
// either: a stray sliver shows there (hard-edged strokes still leave such
// pixels, which the plug-in's own rasteriser of the coverage is to mend; no
// test asks for it yet).
//
//   (plug-in-wedgeline-solidity RUN-NONINTERACTIVE image drawable seed count kind)
//     -> (checked failures report)
//
// Kind 0: any paths (below); 1: closed curves tapered from one width to a
// quite different one, where the end width meets the start width at the
// closing point; 2: two tapered strokes that cross. Every pixel well inside
// the band that the taper law gives the stroke (band_pixels) must be the
// fill colour too: a notch that the core's own polygons leave shows there.
// Kind 3: the image's active path, every stroke of it, each time with
// tapered settings drawn as for kind 1.
//
// The drawable is an RGB layer of the image; it is filled white before each
// stroke. Paths and settings come from a generator seeded with `seed`, so a
// run replays exactly; the k-th stroke of a seed is the same whatever
// `count` is. Settings range over the dialog's: widths 0 to 200 (most of
// them below 60), exponent 0.1 to 20, tolerance 0.05 to 5, every cap and
// join, miter limit 0 to 100, antialiasing on and off. Paths: polylines,
// curves, long straight segments (which the taper law cuts into pieces) at
// any angle, open and closed, some reaching past the image. The report
// holds a line for each failing stroke, enough to replay it.

#include <libgimp/gimp.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geometry.h"
#include "stroke_core.h"
#include "taper_values.h"

static void query ();
static void run (const gchar *, gint, const GimpParam *, gint *, GimpParam **);

const GimpPlugInInfo PLUG_IN_INFO = { nullptr, nullptr, query, run };

MAIN ()

static void
query ()
{
  static const GimpParamDef args[] =
  {
    { GIMP_PDB_INT32,    (gchar *) "run-mode", (gchar *) "Non-interactive" },
    { GIMP_PDB_IMAGE,    (gchar *) "image",    (gchar *) "Image" },
    { GIMP_PDB_DRAWABLE, (gchar *) "drawable", (gchar *) "RGB layer stroked on" },
    { GIMP_PDB_INT32,    (gchar *) "seed",     (gchar *) "Seed of the paths and settings" },
    { GIMP_PDB_INT32,    (gchar *) "count",    (gchar *) "Number of strokes" },
    { GIMP_PDB_INT32,    (gchar *) "kind",
      (gchar *) "0 any paths, 1 closed tapered curves, 2 crossing strokes, "
                "3 the image's active path" },
  };
  static const GimpParamDef results[] =
  {
    { GIMP_PDB_INT32,  (gchar *) "checked",  (gchar *) "Strokes checked" },
    { GIMP_PDB_INT32,  (gchar *) "failures", (gchar *) "Strokes with a lighter pixel inside" },
    { GIMP_PDB_STRING, (gchar *) "report",   (gchar *) "A line for each failing stroke" },
  };
  gimp_install_procedure ("plug-in-wedgeline-solidity", "Solidity of random strokes",
                          "Strokes random paths and checks every pixel well inside",
                          "Wedgeline tests", "Wedgeline tests", "2026",
                          nullptr, nullptr, GIMP_PLUGIN,
                          G_N_ELEMENTS (args), G_N_ELEMENTS (results), args, results);
}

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

struct Case
{
  TaperValues                      values;
  std::vector<std::vector<double>> strokes;   // control points, six a anchor
  std::vector<bool>                closed;
};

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

struct PolygonPixels
{
  std::vector<bool> inside;   // well inside the case's polygons
  std::vector<bool> near;     // within reach of them: may be painted
};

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

// Strokes the case with plug-in-wedgeline on the drawable, through a path
// of its own that is removed after.
bool
stroke_with_plug_in (gint32 image, gint32 drawable, const Case &c)
{
  const gint32 path = gimp_vectors_new (image, "random");
  gimp_image_insert_vectors (image, path, -1, 0);
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    gimp_vectors_stroke_new_from_points (path, GIMP_VECTORS_STROKE_TYPE_BEZIER,
                                         static_cast<gint> (c.strokes[s].size ()),
                                         c.strokes[s].data (), c.closed[s]);
  gimp_image_set_active_vectors (image, path);
  const TaperValues &v = c.values;
  gint nreturned = 0;
  GimpParam *r = gimp_run_procedure ("plug-in-wedgeline", &nreturned,
                                     GIMP_PDB_INT32, GIMP_RUN_NONINTERACTIVE,
                                     GIMP_PDB_IMAGE, image, GIMP_PDB_DRAWABLE, drawable,
                                     GIMP_PDB_FLOAT, v.width_start, GIMP_PDB_FLOAT, v.width_end,
                                     GIMP_PDB_FLOAT, v.exponent, GIMP_PDB_FLOAT, v.tolerance,
                                     GIMP_PDB_INT32, v.fill, GIMP_PDB_INT32, v.cap,
                                     GIMP_PDB_INT32, v.join, GIMP_PDB_FLOAT, v.miter_limit,
                                     GIMP_PDB_INT32, v.antialiased, GIMP_PDB_END);
  const bool ok = nreturned > 0 && r[0].data.d_status == GIMP_PDB_SUCCESS;
  gimp_destroy_params (r, nreturned);
  gimp_image_remove_vectors (image, path);
  return ok;
}

} // namespace

static void
run (const gchar *, gint, const GimpParam *param, gint *nreturn_vals,
     GimpParam **return_vals)
{
  static GimpParam values[4];
  static std::string report;
  *nreturn_vals = 1;
  *return_vals  = values;
  values[0].type          = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_CALLING_ERROR;

  const gint32 image    = param[1].data.d_image;
  const gint32 drawable = param[2].data.d_drawable;
  const auto   seed     = static_cast<std::uint32_t> (param[3].data.d_int32);
  const gint32 count    = param[4].data.d_int32;
  const bool   strays   = (param[5].data.d_int32 & 8) != 0;
  const gint32 kind     = param[5].data.d_int32 & ~8;
  const gint   width    = gimp_drawable_width (drawable);
  const gint   height   = gimp_drawable_height (drawable);
  if (! gimp_drawable_is_rgb (drawable) || count < 0 || kind < 0 || kind > 3)
    return;

  // The active path's strokes, for kind 3.
  std::vector<std::vector<double>> given;
  std::vector<bool>                given_closed;
  if (kind == 3)
    {
      const gint32 path = gimp_image_get_active_vectors (image);
      gint n = 0;
      gint *ids = path < 0 ? nullptr : gimp_vectors_get_strokes (path, &n);
      for (gint i = 0; i < n; i++)
        {
          gint count_points = 0;
          gdouble *points = nullptr;
          gboolean closed = FALSE;
          gimp_vectors_stroke_get_points (path, ids[i], &count_points, &points, &closed);
          given.emplace_back (points, points + count_points);
          given_closed.push_back (closed != FALSE);
          g_free (points);
        }
      g_free (ids);
      if (given.empty ())
        return;
    }

  gegl_init (nullptr, nullptr);
  gimp_context_push ();
  const GimpRGB black = { 0.0, 0.0, 0.0, 1.0 };
  gimp_context_set_foreground (&black);
  report.clear ();
  int failures = 0;
  std::vector<guchar> pixels (static_cast<std::size_t> (width) * height * 3);
  for (gint k = 0; k < count; k++)
    {
      Case c = kind == 0 ? random_case (seed, k, width, height)
                         : random_shaped_case (seed, k, width, height, kind);
      if (kind == 3)
        {
          c.strokes = given;
          c.closed  = given_closed;
        }
      gimp_drawable_fill (drawable, GIMP_FILL_WHITE);
      if (! stroke_with_plug_in (image, drawable, c))
        {
          failures++;
          report += describe (seed, k, c) + ": the run failed\n";
          continue;
        }
      GeglBuffer *buffer = gimp_drawable_get_buffer (drawable);
      const GeglRectangle all = { 0, 0, width, height };
      gegl_buffer_get (buffer, &all, 1.0, babl_format ("R'G'B' u8"), pixels.data (),
                       GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
      g_object_unref (buffer);

      const PolygonPixels polygons = polygon_pixels (c, width, height);
      const std::vector<bool> &inside = polygons.inside;
      const std::vector<bool> band = band_pixels (c, width, height);
      int lighter = 0, first = -1, stray = 0, first_stray = -1;
      for (std::size_t i = 0; i < inside.size (); i++)
        {
          const int r = pixels[3 * i], g = pixels[3 * i + 1], b = pixels[3 * i + 2];
          if ((inside[i] || band[i]) && (r | g | b) != 0)
            {
              lighter++;
              if (first < 0)
                first = static_cast<int> (i);
            }
          if (! polygons.near[i] && (r & g & b) != 255)
            {
              stray++;
              if (first_stray < 0)
                first_stray = static_cast<int> (i);
            }
        }
      if (strays && stray > 0)
        {
          char what[160];
          std::snprintf (what, sizeof what,
                         ": %d pixels painted outside the polygons, the first at %d, %d (%d)\n",
                         stray, first_stray % width, first_stray / width,
                         pixels[3 * first_stray]);
          report += describe (seed, k, c) + what;
          if (lighter == 0)
            failures++;
        }
      if (lighter > 0)
        {
          failures++;
          char what[160];
          std::snprintf (what, sizeof what,
                         ": %d pixels inside lighter, the first at %d, %d (%d, inside the %s)\n",
                         lighter, first % width, first / width, pixels[3 * first],
                         inside[first] ? "polygons" : "law's band");
          report += describe (seed, k, c) + what;
        }
    }
  gimp_context_pop ();

  *nreturn_vals = 4;
  values[0].data.d_status = GIMP_PDB_SUCCESS;
  values[1].type          = GIMP_PDB_INT32;
  values[1].data.d_int32  = count;
  values[2].type          = GIMP_PDB_INT32;
  values[2].data.d_int32  = failures;
  values[3].type          = GIMP_PDB_STRING;
  values[3].data.d_string = const_cast<gchar *> (report.c_str ());
}
