/*
 * Reads one stroke of a path from GIMP and runs it through stroke_core, whose polygons go straight
 * into the image's selection, one gimp_free_select call each.
 */
#include "stroke.h"

#include <libgimp/gimp.h>

#include "glib_ptr.h"
#include "stroke_core.h"

namespace {

// Hands every polygon to the selection by the emission rule, and every
// progress value to the progress bar.
class SelectionSink final : public StrokeSink
{
public:
  explicit SelectionSink (gint32 image) : image_ (image) {}

  void polygon (const double *coords, int count) override
  {
    // take_start clears START as it answers, so after one replacing polygon the rest add, until
    // START is set again.
    const GimpChannelOps op = take_start () ? GIMP_CHANNEL_OP_REPLACE
                                            : GIMP_CHANNEL_OP_ADD;
    // count is in doubles, not points: 8 for a quadrilateral.
    gimp_free_select (image_, count, coords, op, TRUE, FALSE, 0.0);
  }

  void progress (double fraction) override
  {
    gimp_progress_update (fraction);
  }

private:
  gint32 image_;
};

} // namespace

void
stroke_stroke_with_taper (gint32 image_ID,
                          gint32 vectors_ID,
                          gint32 stroke_id,
                          gint32 stroke_index)
{
  gint     num_points = 0;
  gdouble *raw        = nullptr;
  gboolean closed     = FALSE;

  gimp_vectors_stroke_get_points (vectors_ID, stroke_id,
                                  &num_points, &raw, &closed);
  const GPtr<gdouble> points (raw);

  SelectionSink sink (image_ID);
  // num_strokes is a per-thread global that must be set beforehand, as it divides the progress:
  // halfway through stroke_index 1 of 4 gives 1.5 / 4 = 0.375.
  stroke_core (points.get (), num_points, closed != FALSE,
               stroke_index, num_strokes, sink);
}
