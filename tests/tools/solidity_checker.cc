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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solidity_cases.h"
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
