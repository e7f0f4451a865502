// Fuzz target over the host-free stroke routine: one stroke, decoded from the
// input (see fuzz_input.h), goes through the whole core. It fails (aborts)
// on any polygon or progress value that the host could not take: a
// coordinate that is not finite or lies past host_coordinate_limit, a
// polygon of fewer than three points or of an odd count, progress that is
// not a finite fraction climbing to 1.
// Crashes and sanitizer reports fail it too; libFuzzer's -timeout catches a
// run that takes too long.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "fuzz_target.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

[[noreturn]] void
fail (const char *what, double value)
{
  std::fprintf (stderr, "stroke_fuzz: %s (%.17g)\n", what, value);
  std::abort ();
}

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
  }

  // The only stroke of the run: each value is above the last, and the last
  // is 1.
  void progress (double fraction) override
  {
    if (! std::isfinite (fraction) || ! (fraction > last_) || fraction > 1.0)
      fail ("progress value out of order or range", fraction);
    last_ = fraction;
  }

  void finish () const
  {
    if (last_ != 0.0 && last_ != 1.0)
      fail ("progress that stops short of 1", last_);
  }

private:
  double last_ = 0.0;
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
