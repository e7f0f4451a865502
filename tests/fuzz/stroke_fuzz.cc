// Fuzz target over the host-free stroke routine and the union of its
// polygons: one stroke, decoded from the input (see fuzz_input.h), goes
// through the whole core into the union, as in a run on the largest image
// GIMP makes. It fails (aborts) on any polygon or progress value that the
// host could not take: a coordinate that is not finite or lies past
// host_coordinate_limit, a polygon of fewer than three points or of an odd
// count, progress that is not a finite fraction climbing to 1; and on a
// union contour of fewer than three points or with a point that is not
// finite or lies outside the image and its margin.
// Crashes and sanitizer reports fail it too; libFuzzer's -timeout catches a
// run that takes too long.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "fuzz_target.h"
#include "polygon_union.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

[[noreturn]] void
fail (const char *what, double value)
{
  std::fprintf (stderr, "stroke_fuzz: %s (%.17g)\n", what, value);
  std::abort ();
}

// GIMP's largest image, 524 288 pixels square, centred on the origin so
// that it holds the nice decoder's coordinates; and its margin of a pixel.
constexpr double half_image = 262144.0;
constexpr Box    image_box  = { -half_image - 1, -half_image - 1,
                                half_image + 1, half_image + 1 };

class CheckingSink final : public StrokeSink
{
public:
  void polygon (const double *coords, int count) override
  {
    if (count < 6 || count % 2 != 0)
      fail ("polygon with a count of doubles the host cannot take", count);
    for (int k = 0; k < count; k++)
      if (! (std::fabs (coords[k]) <= host_coordinate_limit))
        fail ("polygon coordinate that is not finite or out of the host's range", coords[k]);
    union_.polygon (coords, count);
  }

  // The only stroke of the run: each value is above the last, and the last
  // is 1.
  void progress (double fraction) override
  {
    if (! std::isfinite (fraction) || ! (fraction > last_) || fraction > 1.0)
      fail ("progress value out of order or range", fraction);
    last_ = fraction;
  }

  void finish ()
  {
    if (last_ != 0.0 && last_ != 1.0)
      fail ("progress that stops short of 1", last_);
    for (const Contour &c : union_.contours ())
      {
        if (c.size () < 6 || c.size () % 2 != 0)
          fail ("union contour of fewer than three points", static_cast<double> (c.size ()));
        for (std::size_t k = 0; k < c.size (); k += 2)
          {
            const bool in_x = c[k] >= image_box.x0 && c[k] <= image_box.x1;
            const bool in_y = c[k + 1] >= image_box.y0 && c[k + 1] <= image_box.y1;
            if (! in_x || ! in_y)
              fail ("union contour point that is not finite or off the image", in_x ? c[k + 1] : c[k]);
          }
      }
  }

private:
  double       last_ = 0.0;
  PolygonUnion union_ { image_box };
};

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  FuzzStroke stroke;
  if (! fuzz_decode (data, size, stroke))
    return 0;
  // The run entry refuses these settings before the stroker sees them.
  if (taper_values_problem (stroke.values) != nullptr)
    return 0;

  tvals       = stroke.values;
  START       = 1;
  num_strokes = 1;
  CheckingSink sink;
  stroke_core (stroke.points.data (), static_cast<int> (stroke.points.size ()),
               stroke.closed, 0, 1, sink);
  sink.finish ();
  return 0;
}
