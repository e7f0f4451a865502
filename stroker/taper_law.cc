// The taper law between the vertices of the centre line: a segment along
// which the straight interpolation of the half width would stray from the law
// gets vertices of its own, so that straight lines taper as curves do.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "geometry.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

// The half width is h(f) = h(0) + A f^e at the law fraction f of the stroke
// (taper_law_fraction: the fraction itself, or thin at both ends the
// distance from the middle, so that each half is the law once over),
// with A = (width_end - width_start) / 2 and e the exponent. Between two
// vertices at fractions a < b the outline runs straight from h(a) to h(b),
// so it strays from the law by |A| times the largest gap between f^e and
// its chord over [a, b].
//
// The gap is largest where the slope of f^e equals the chord's,
// f* = (s / e)^(1 / (e - 1)). Rounding can put f* outside [a, b] (f^e
// nearly straight, or flat in doubles); the midpoint stands in for it then.
// Either way the value is the gap at some point of the segment, so it never
// exceeds the true one.
double
chord_gap (double a, double b, double e)
{
  const double ga = std::pow (a, e);
  const double gb = std::pow (b, e);
  double at = std::pow ((gb - ga) / (b - a) / e, 1.0 / (e - 1.0));
  if (! (at > a && at < b))
    at = 0.5 * (a + b);
  const double along = (at - a) / (b - a);
  return std::fabs (ga + (gb - ga) * along - std::pow (at, e));
}

// How the pieces are placed, and why they are few.
//
// In u = f^(e/2) the law is self-similar: scaling f by k scales f^e by k^e,
// that is u by k^(e/2) and f^e = u^2 by its square. A piece [u0, u0 + d]
// therefore has the gap d^2 D(u0 / d), where D(t) is the gap over
// [t^(2/e), (t + 1)^(2/e)], the same for every d. D runs monotonically from
// D(0), the gap over [0, 1], which is |e - 1| / e * e^(1 / (1 - e)), to
// D(inf) = |e - 1| / (2e), the limit of short pieces, whose gap is
// (f^e)'' (df)^2 / 8 (checked to twelve digits for exponents from 0.01 to
// 1000).
// So every piece of length d in u strays by at most |A| C d^2, with
// C = max(D(0), D(inf)): D(inf) below exponent 2, D(0) above. D(0) is finite
// for every exponent above 0: the infinite slope at f = 0 of exponents below
// 1 costs nothing in u.
//
// A segment spanning du in u thus follows the law within eps in
// m = ceil(du R) pieces of equal length in u, R = sqrt(|A| C / eps). Equal
// pieces in u are the pieces of equal curvature measure (the integral of
// sqrt(|h''|) is proportional to f^(e/2)), the spacing that needs the fewest
// pieces as the tolerance gets fine. eps is half the tolerance, as the
// flattening uses.
//
// Work: a segment gains m - 1 < du R vertices. u grows with f, so the du of
// all segments sum to at most 1, and a whole stroke gains fewer than R
// vertices, however many segments it has. 30 to 2 pixels at exponent 4 and
// tolerance 0.5 gives R = 5.1; at the dialog's finest tolerance, 0.05, 16;
// at exponent 0.1 (C = 4.5) 16 and 50.
//
// The widths do not make R unbounded: eps is never below half the finest
// flattening tolerance, 5e-5, nor, for widths that differ by more than the
// largest image is wide, below the same share of |A| over 2^18 (below).
// So R <= sqrt(C 2^18 / 5e-5) = 72 000 sqrt(C) for any widths, 1e300
// included: 50 000 at exponent 4, 65 000 at 20, 154 000 at 0.1, each reached
// at the finest tolerance with a width change across the largest image.
// Only exponents near 0 remain, whose C grows as 1 / (2e): R is capped at
// max_centre_line_vertices, so that a stroke (drawn only within that budget
// before the split) never holds twice the budget, and a segment short of
// one piece there gets no vertex. Knots that land on a vertex in doubles
// are dropped, so the count is often lower still.
double
law_curvature_bound (double e)
{
  const double spread = std::fabs (e - 1.0) / e;
  return spread * std::max (std::pow (e, 1.0 / (1.0 - e)), 0.5);
}

// The finest the law is followed to: half the finest flattening tolerance,
// while the widths differ by no more than the largest image is wide (GIMP's
// are at most 2^19 pixels, a half width's change of 2^18); beyond, the same
// share of the change.
constexpr double finest_law_tolerance = 0.5 * smallest_tolerance;
constexpr double largest_image_reach  = 262144.0;   // 2^18

struct Law
{
  double exponent;
  double reach;     // |A|, the half width's change over the stroke
  double tolerance; // what the half width may stray by
  double pieces;    // R: law pieces over the whole stroke
  bool   curved;    // whether a straight piece can stray from f^e
  bool   kinked;    // the law turns at the middle: thin at both ends
};

// The middle of the stroke, where the law of a stroke thin at both ends
// turns back.
constexpr double middle = 0.5;

// False when no segment can stray: exponent 1 (linear) toward the end, 0
// (width_end throughout, f^0 being 1) or no number above 0, equal widths, or
// widths that are not finite (their polygons are not handed over anyway).
// Thin at both ends the law has a kink in the middle, at any exponent above
// 0: a segment across it needs a vertex there even when the law is linear.
bool
law_of_settings (Law &law)
{
  const double e     = tvals.exponent;
  const double reach = std::fabs (0.5 * tvals.width_end - 0.5 * tvals.width_start);
  if (! (e > 0.0) || ! std::isfinite (e)
      || ! (reach > 0.0) || ! std::isfinite (reach))
    return false;

  law.exponent  = e;
  law.reach     = reach;
  law.curved    = e != 1.0;
  law.kinked    = tvals.taper_shape == taper_both_ends;
  law.tolerance = std::max (0.5 * flattening_tolerance (tvals.tolerance),
                            finest_law_tolerance * (reach / largest_image_reach));
  // Thin at both ends, f runs over [0, 1] twice: each half gets half the
  // budget.
  const double budget = static_cast<double> (max_centre_line_vertices) / (law.kinked ? 2.0 : 1.0);
  law.pieces    = std::min (std::sqrt (reach * law_curvature_bound (e) / law.tolerance), budget);
  return law.curved || law.kinked;
}

// Whether segment a .. b, which lies within one half of a kinked law, strays
// from the law. Its law fractions may run either way.
bool
strays (const Law &law, double a, double b)
{
  const double fa = taper_law_fraction (a), fb = taper_law_fraction (b);
  return b > a && law.curved
         && law.reach * chord_gap (std::min (fa, fb), std::max (fa, fb), law.exponent)
              > law.tolerance;
}

bool
same_point (double x0, double y0, double x1, double y1)
{
  const double dx = x1 - x0, dy = y1 - y0;
  return dx * dx + dy * dy == 0.0;
}

// The point of segment k - 1 .. k at t from its start, with the fraction of
// the stroke there.
struct LawPoint
{
  double x, y, f;
};

// The first point of the segment past its start (toward = +1), or the last
// before its end (toward = -1), that doubles tell apart from that end, both
// in position and in fraction; false when there is none strictly inside.
bool
nearest_inner_point (const CentreLine &line, std::size_t k, double toward, LawPoint &p)
{
  const double a  = line.arclen[k - 1], b = line.arclen[k];
  const double x0 = line.xs[k - 1], y0 = line.ys[k - 1];
  const double dx = line.xs[k] - x0, dy = line.ys[k] - y0;
  const double ex = toward > 0.0 ? x0 : line.xs[k];
  const double ey = toward > 0.0 ? y0 : line.ys[k];
  const double ef = toward > 0.0 ? a : b;
  for (double step = 0x1p-1000; step < 0.5; step *= 2.0)
    {
      const double t = toward > 0.0 ? step : 1.0 - step;
      const double f = a + t * (b - a);
      const double x = x0 + t * dx, y = y0 + t * dy;
      if (f != ef && f > a && f < b && ! same_point (x, y, ex, ey))
        {
          p = { x, y, f };
          return true;
        }
    }
  return false;
}

void
push_vertex (CentreLine &out, const LawPoint &p)
{
  out.xs.push_back (p.x);
  out.ys.push_back (p.y);
  out.arclen.push_back (p.f);
  if (! out.corner.empty ())
    out.corner.push_back (0);
}

// Appends the inner vertices of segment k - 1 .. k (not vertex k itself):
// m - 1 points on the segment at equal steps in u. A point that rounds onto
// its predecessor or onto vertex k, or a fraction that does not lie strictly
// between theirs, is left out, so no segment of length 0 arises.
//
// At exponents near 0 the law reaches nearly the end width within a step
// of the start too small for doubles to place (10 to 2 pixels at exponent
// 1e-4: 2.03 pixels a ten-thousandth of a pixel in), and far above 1 it
// holds the start width to within such a step of the end; the law's points
// there all round onto the segment's end. Then the nearest point that
// doubles tell apart from that end takes their place, with the law's width
// at its own fraction, so that the width steps there rather than running
// straight along the whole segment.
//
// The steps are taken in the law fraction, which thin at both ends runs
// down to the middle (1 - 2s) and up after it (2s - 1); each step's point
// goes back to the stroke's fraction s, which grows along the segment
// either way.
void
append_law_vertices (const Law &law, const CentreLine &line, std::size_t k,
                     CentreLine &out)
{
  const double a  = line.arclen[k - 1], b = line.arclen[k];
  const double ua = std::pow (taper_law_fraction (a), 0.5 * law.exponent);
  const double ub = std::pow (taper_law_fraction (b), 0.5 * law.exponent);
  const std::size_t m = static_cast<std::size_t> (std::ceil (std::fabs (ub - ua) * law.pieces));
  const double step  = (ub - ua) / static_cast<double> (m);
  const double sign  = b <= middle ? -1.0 : 1.0;   // kinked: the half it lies in
  const double x0    = line.xs[k - 1], y0 = line.ys[k - 1];
  const double dx    = line.xs[k] - x0, dy = line.ys[k] - y0;
  const std::size_t start = out.xs.size ();   // the first vertex of this segment's own
  bool onto_start = false, onto_end = false;

  for (std::size_t j = 1; j < m; j++)
    {
      const double law_f = std::pow (ua + static_cast<double> (j) * step, 2.0 / law.exponent);
      const double f = law.kinked ? middle + sign * 0.5 * law_f : law_f;
      const double t = (f - a) / (b - a);
      const double x = x0 + t * dx, y = y0 + t * dy;
      if (! (f < b) || same_point (x, y, line.xs[k], line.ys[k]))
        {
          onto_end = true;
          continue;
        }
      if (! (f > out.arclen.back ()) || same_point (out.xs.back (), out.ys.back (), x, y))
        {
          onto_start = onto_start || out.xs.size () == start;
          continue;
        }
      if (onto_start && out.xs.size () == start)
        {
          LawPoint first;
          if (nearest_inner_point (line, k, 1.0, first) && first.f < f
              && ! same_point (first.x, first.y, x, y))
            push_vertex (out, first);
        }
      push_vertex (out, { x, y, f });
    }

  if (onto_start && out.xs.size () == start)
    {
      LawPoint first;
      if (nearest_inner_point (line, k, 1.0, first))
        push_vertex (out, first);
    }
  if (onto_end)
    {
      LawPoint last;
      if (nearest_inner_point (line, k, -1.0, last) && last.f > out.arclen.back ()
          && ! same_point (out.xs.back (), out.ys.back (), last.x, last.y))
        push_vertex (out, last);
    }
}

// Closer than this, in pixels, a vertex already stands for the middle: the
// law's kink moves by no more, and no segment so short that its direction
// is rounding arises (a path's anchor halfway along lies at a fraction a
// rounding away from 0.5).
constexpr double middle_reach = 1e-3;

// Thin at both ends: a vertex at the middle of the stroke, where the law
// turns back, on the segment that spans it (none when a vertex lies there,
// or within middle_reach of it).
void
insert_middle_vertex (CentreLine &line)
{
  const std::size_t n = line.xs.size ();
  std::size_t k = 1;
  while (k < n && ! (line.arclen[k - 1] < middle && line.arclen[k] > middle))
    k++;
  if (k >= n)
    return;

  const double a = line.arclen[k - 1], b = line.arclen[k];
  const double t = (middle - a) / (b - a);
  const double dx = line.xs[k] - line.xs[k - 1], dy = line.ys[k] - line.ys[k - 1];
  const double length = std::sqrt (dx * dx + dy * dy);
  if (! (t * length >= middle_reach && (1.0 - t) * length >= middle_reach))
    return;
  const double x = line.xs[k - 1] + t * dx;
  const double y = line.ys[k - 1] + t * dy;
  line.xs.insert (line.xs.begin () + k, x);
  line.ys.insert (line.ys.begin () + k, y);
  line.arclen.insert (line.arclen.begin () + k, middle);
  if (! line.corner.empty ())
    line.corner.insert (line.corner.begin () + k, 0);
}

} // namespace

void
follow_taper_law (CentreLine &line)
{
  Law law;
  if (! law_of_settings (law))
    return;
  if (law.kinked)
    insert_middle_vertex (line);

  // Most segments follow the law already (the short ones of a curve): find
  // the first that strays before copying anything.
  const std::size_t n = line.xs.size ();
  std::size_t k = 1;
  while (k < n && ! strays (law, line.arclen[k - 1], line.arclen[k]))
    k++;
  if (k >= n)
    return;

  // Built in room kept from stroke to stroke, then swapped in.
  thread_local CentreLine split;
  split.closed = line.closed;
  split.xs.assign (line.xs.begin (), line.xs.begin () + k);
  split.ys.assign (line.ys.begin (), line.ys.begin () + k);
  split.arclen.assign (line.arclen.begin (), line.arclen.begin () + k);
  split.corner.assign (line.corner.begin (),
                       line.corner.empty () ? line.corner.begin () : line.corner.begin () + k);
  for (; k < n; k++)
    {
      if (strays (law, line.arclen[k - 1], line.arclen[k]))
        append_law_vertices (law, line, k, split);
      split.xs.push_back (line.xs[k]);
      split.ys.push_back (line.ys[k]);
      split.arclen.push_back (line.arclen[k]);
      if (! line.corner.empty ())
        split.corner.push_back (line.corner[k]);
    }
  std::swap (line, split);
}
