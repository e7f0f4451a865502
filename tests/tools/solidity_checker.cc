// Test-only plug-in: strokes random paths with the real plug-in and checks
// that the stroke is solid. Every pixel whose whole square, and a margin
// about it, lies inside the polygons that the core hands over for that path
// (united here with Clipper alone, each polygon filled by the even-odd rule
// as GIMP fills it) must be exactly the fill colour (black): a crack or a
// pinhole in the union shows as a lighter pixel there.
//
//   (plug-in-wedgeline-solidity RUN-NONINTERACTIVE image drawable seed count)
//     -> (checked failures report)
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
#include <random>
#include <string>
#include <vector>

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

// The k-th random case of a seed.
Case
random_case (std::uint32_t seed, int k, int width, int height)
{
  std::mt19937 gen (seed * 100003u + static_cast<std::uint32_t> (k));
  std::uniform_real_distribution<double> u (0.0, 1.0);
  const auto log_between = [&] (double lo, double hi)
  { return lo * std::pow (hi / lo, u (gen)); };
  const auto pick = [&] (int n) { return static_cast<int> (u (gen) * n) % n; };

  Case c;
  TaperValues &v = c.values;
  const auto a_width = [&] { return u (gen) < 0.25 ? 200.0 * u (gen) : 60.0 * u (gen); };
  v.width_start = a_width ();
  v.width_end   = a_width ();
  v.exponent    = log_between (0.1, 20.0);
  v.tolerance   = log_between (0.05, 5.0);
  v.fill        = 0;
  v.cap         = pick (3);
  v.join        = pick (3);
  v.miter_limit = 100.0 * u (gen);
  v.antialiased = pick (2);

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

// Which pixels of a width x height image lie inside the case's polygons, by
// inside_distance at least: the union eroded by that much, its pixel
// centres found row by row (non-zero rule).
std::vector<bool>
inside_pixels (const Case &c, int width, int height)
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
  cl::Paths united, grown, closed, eroded;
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

  std::vector<bool> inside (static_cast<std::size_t> (width) * height, false);
  std::vector<std::pair<double, int>> crossings;
  for (int row = 0; row < height; row++)
    {
      const double y = (row + 0.5) * units;
      crossings.clear ();
      for (const cl::Path &p : eroded)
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
  const gint   width    = gimp_drawable_width (drawable);
  const gint   height   = gimp_drawable_height (drawable);
  if (! gimp_drawable_is_rgb (drawable) || count < 0)
    return;

  gegl_init (nullptr, nullptr);
  gimp_context_push ();
  const GimpRGB black = { 0.0, 0.0, 0.0, 1.0 };
  gimp_context_set_foreground (&black);
  report.clear ();
  int failures = 0;
  std::vector<guchar> pixels (static_cast<std::size_t> (width) * height * 3);
  for (gint k = 0; k < count; k++)
    {
      const Case c = random_case (seed, k, width, height);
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

      const std::vector<bool> inside = inside_pixels (c, width, height);
      int lighter = 0, first = -1;
      for (std::size_t i = 0; i < inside.size (); i++)
        if (inside[i] && (pixels[3 * i] | pixels[3 * i + 1] | pixels[3 * i + 2]) != 0)
          {
            lighter++;
            if (first < 0)
              first = static_cast<int> (i);
          }
      if (lighter > 0)
        {
          failures++;
          char what[128];
          std::snprintf (what, sizeof what, ": %d pixels inside lighter, the first at %d, %d (%d)\n",
                         lighter, first % width, first / width, pixels[3 * first]);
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
