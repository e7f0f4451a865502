// Test-only plug-in: strokes the active path the way the driver did before
// the union, one free-select per polygon of the same core (the run's first
// replaces the selection, every later one is added; antialiased or hard as
// the settings say), fills unless nothing is selected and selects nothing.
// The end-to-end tests compare its result with the union's.
//
//   (plug-in-wedgeline-each-polygon RUN-NONINTERACTIVE image drawable
//                                   9 #(nine settings, as plug-in-wedgeline's))

#include <libgimp/gimp.h>

#include <vector>

#include "glib_ptr.h"
#include "stroke_core.h"
#include "taper_values.h"

// Feeds the path's strokes to stroke_core with a sink that turns polygons into selection changes,
// so that the image's selection gathers the shape. The settings travel through the global tvals,
// which has to be filled before the first stroke, as do START and num_strokes. START is read again
// after the last stroke, and the fill goes ahead only if it has become 0.
static void query ();
static void run (const gchar *, gint, const GimpParam *, gint *, GimpParam **);

const GimpPlugInInfo PLUG_IN_INFO = { nullptr, nullptr, query, run };

MAIN ()

static void
query ()
{
  // A float array in GIMP's procedure database needs its length as the argument just before it,
  // which is why "n" precedes "settings".
  static const GimpParamDef args[] =
  {
    { GIMP_PDB_INT32,      (gchar *) "run-mode", (gchar *) "Non-interactive" },
    { GIMP_PDB_IMAGE,      (gchar *) "image",    (gchar *) "Image" },
    { GIMP_PDB_DRAWABLE,   (gchar *) "drawable", (gchar *) "Drawable filled" },
    { GIMP_PDB_INT32,      (gchar *) "n",        (gchar *) "Number of settings, 9" },
    { GIMP_PDB_FLOATARRAY, (gchar *) "settings", (gchar *) "The nine settings" },
  };
  gimp_install_procedure ("plug-in-wedgeline-each-polygon", "Each polygon selected",
                          "Strokes the active path with one free-select per polygon",
                          "Wedgeline tests", "Wedgeline tests", "2026",
                          nullptr, nullptr, GIMP_PLUGIN,
                          G_N_ELEMENTS (args), 0, args, nullptr);
}

namespace {

class FreeSelectSink final : public StrokeSink
{
public:
  explicit FreeSelectSink (gint32 image) : image_ (image) {}

  void polygon (const double *coords, int count) override
  {
    // count is the number of doubles, not of points, which is also what gimp_free_select expects:
    // a triangle passes 6.
    gimp_free_select (image_, count, coords,
                      take_start () ? GIMP_CHANNEL_OP_REPLACE : GIMP_CHANNEL_OP_ADD,
                      tvals.antialiased != 0, FALSE, 0.0);
  }
  void progress (double) override {}

private:
  gint32 image_;
};

} // namespace

static void
run (const gchar *, gint, const GimpParam *param, gint *nreturn_vals,
     GimpParam **return_vals)
{
  // Static because GIMP reads the values after run has returned.
  static GimpParam values[1];
  values[0].type          = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_SUCCESS;
  *nreturn_vals = 1;
  *return_vals  = values;

  const gint32 image    = param[1].data.d_image;
  const gint32 drawable = param[2].data.d_drawable;
  const gdouble *v = param[4].data.d_floatarray;
  if (param[3].data.d_int32 != 9)
    {
      values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
      return;
    }
  tvals.width_start = v[0];
  tvals.width_end   = v[1];
  tvals.exponent    = v[2];
  tvals.tolerance   = v[3];
  // The settings arrive as doubles; the casts drop any fraction, so 1.9 would become 1.
  tvals.fill        = static_cast<int32_t> (v[4]);
  tvals.cap         = static_cast<int32_t> (v[5]);
  tvals.join        = static_cast<int32_t> (v[6]);
  tvals.miter_limit = v[7];
  tvals.antialiased = static_cast<int32_t> (v[8]);

  const gint32 path = gimp_image_get_active_vectors (image);
  gint count = 0;
  const GPtr<gint> strokes (gimp_vectors_get_strokes (path, &count));
  // Set once before the loop and not per stroke, so that a later stroke adds to the selection
  // instead of replacing it.
  START       = 1;
  num_strokes = count;
  FreeSelectSink sink (image);
  for (gint i = 0; i < count; i++)
    {
      gint     n      = 0;
      gdouble *raw    = nullptr;
      gboolean closed = FALSE;
      gimp_vectors_stroke_get_points (path, strokes.get ()[i], &n, &raw, &closed);
      // Takes over the buffer in each pass, and keeps it alive until stroke_core is done with it.
      const GPtr<gdouble> points (raw);
      stroke_core (points.get (), n, closed != FALSE, i, count, sink);
    }

  // Groups the fill and the clearing of the selection into one undo step.
  gimp_image_undo_group_start (image);
  // If START is still 1, no polygon replaced the selection, and a fill would go into whatever was
  // selected before the run.
  if (START == 0)
    {
      // With nothing selected GIMP fills the whole drawable, so an empty result must skip the
      // fill. Polygons too small to select a pixel can lead here.
      if (! gimp_selection_is_empty (image))
        gimp_edit_fill (drawable, tvals.fill != 0 ? GIMP_PATTERN_FILL : GIMP_FOREGROUND_FILL);
    }
  gimp_selection_none (image);
  gimp_image_undo_group_end (image);
}
