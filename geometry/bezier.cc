// Adaptive flattening of cubic Bezier segments, and the order of samples.
#include "geometry.h"

#include "halving.h"
#include "taper_values.h"

#include <algorithm>
#include <cmath>

int
sufficiently_flat_curve (const BezierSegment &seg)
{
  // How far P1 and P2 lie from where a uniformly parametrised line from P0
  // to P3 would put them. The curve strays from that line by at most a
  // quarter of the larger of the two, so 16 tolerance^2 bounds it by the
  // tolerance.
  const double ux = 3.0 * seg.x1 - 2.0 * seg.x0 - seg.x3;
  const double uy = 3.0 * seg.y1 - 2.0 * seg.y0 - seg.y3;
  const double vx = 3.0 * seg.x2 - 2.0 * seg.x3 - seg.x0;
  const double vy = 3.0 * seg.y2 - 2.0 * seg.y3 - seg.y0;
  const double ax = std::max (ux * ux, vx * vx);
  const double ay = std::max (uy * uy, vy * vy);
  const double tolerance = flattening_tolerance (tvals.tolerance);
  return ax + ay <= 16.0 * tolerance * tolerance;
}

void
subdivide_curve (const BezierSegment &seg,
                 BezierSegment       &first,
                 BezierSegment       &second)
{
  // De Casteljau at one half.
  const double hx = (seg.x1 + seg.x2) * 0.5;
  const double hy = (seg.y1 + seg.y2) * 0.5;

  first.x0 = seg.x0;
  first.y0 = seg.y0;
  first.x1 = (seg.x0 + seg.x1) * 0.5;
  first.y1 = (seg.y0 + seg.y1) * 0.5;

  second.x3 = seg.x3;
  second.y3 = seg.y3;
  second.x2 = (seg.x2 + seg.x3) * 0.5;
  second.y2 = (seg.y2 + seg.y3) * 0.5;

  first.x2 = (first.x1 + hx) * 0.5;
  first.y2 = (first.y1 + hy) * 0.5;
  second.x1 = (second.x2 + hx) * 0.5;
  second.y1 = (second.y2 + hy) * 0.5;

  first.x3 = second.x0 = (first.x2 + second.x1) * 0.5;
  first.y3 = second.y0 = (first.y2 + second.y1) * 0.5;

  const double t_mid = (seg.t_start + seg.t_end) * 0.5;
  first.t_start = seg.t_start;
  first.t_end = t_mid;
  second.t_start = t_mid;
  second.t_end = seg.t_end;
}

namespace {

bool
is_finite (const BezierSegment &seg)
{
  return all_finite ({ seg.x0, seg.y0, seg.x1, seg.y1, seg.x2, seg.y2,
                       seg.x3, seg.y3, seg.t_start, seg.t_end });
}

} // namespace

void
flatten_curve (BezierSegment seg, std::vector<CurveSample> &samples)
{
  // A segment that is not finite has no curve to follow.
  if (is_finite (seg))
    flatten_by_halving<BezierSegment, sufficiently_flat_curve, subdivide_curve> (seg, samples, 0, false);
}

bool
flatten_curve_within_tolerance (BezierSegment seg, std::vector<CurveSample> &samples)
{
  return is_finite (seg)
         && flatten_by_halving<BezierSegment, sufficiently_flat_curve, subdivide_curve> (seg, samples, 0, true);
}

int
compare_func (const void *a, const void *b)
{
  const double ta = static_cast<const CurveSample *> (a)->t;
  const double tb = static_cast<const CurveSample *> (b)->t;
  if (ta > tb)
    return 1;
  if (ta < tb)
    return -1;
  return 0;
}

void
sort_samples (std::vector<CurveSample> &samples)
{
  std::stable_sort (samples.begin (), samples.end (),
                    [] (const CurveSample &a, const CurveSample &b)
                    { return compare_func (&a, &b) < 0; });
}
