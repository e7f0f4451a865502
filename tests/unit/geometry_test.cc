// The geometry primitives: Bezier and arc flattening (worked examples, the
// properties the flatness tests promise, the order of samples, termination
// guards), polyline simplification, taper offsets, line intersection and
// the cross product.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "geometry.h"
#include "taper_values.h"

namespace {

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN ();
constexpr double inf_value = std::numeric_limits<double>::infinity ();
constexpr double pi = 3.14159265358979323846;

// Every test starts from the default settings and leaves them so.
class GeometryTest : public ::testing::Test
{
protected:
  void SetUp () override { tvals = taper_defaults; }
  void TearDown () override { tvals = taper_defaults; }
};

using GeometryBezier = GeometryTest;
using GeometryArc = GeometryTest;
using GeometrySamples = GeometryTest;
using GeometryDepthLimit = GeometryTest;
using GeometrySimplify = GeometryTest;
using GeometryOffsets = GeometryTest;
using GeometryIntersect = GeometryTest;

BezierSegment
curve (double x0, double y0, double x1, double y1,
       double x2, double y2, double x3, double y3)
{
  return { x0, y0, x1, y1, x2, y2, x3, y3, 0.0, 1.0 };
}

ArcSegment
arc (double sx, double sy, double ex, double ey, double cx, double cy)
{
  return { sx, sy, ex, ey, cx, cy, 0.0, 1.0 };
}

std::vector<CurveSample>
flattened (const BezierSegment &seg)
{
  std::vector<CurveSample> samples;
  flatten_curve (seg, samples);
  return samples;
}

std::vector<CurveSample>
flattened (const ArcSegment &a)
{
  std::vector<CurveSample> samples;
  flatten_arc (a, samples);
  return samples;
}

// The point of the whole segment at parameter t, from the Bernstein form:
// independent of the halving under test.
CurveSample
bezier_at (const BezierSegment &s, double t)
{
  const double u = 1.0 - t;
  const double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t,
               b3 = t * t * t;
  return { b0 * s.x0 + b1 * s.x1 + b2 * s.x2 + b3 * s.x3,
           b0 * s.y0 + b1 * s.y1 + b2 * s.y2 + b3 * s.y3, t };
}

bool
increasing_t (const std::vector<CurveSample> &samples)
{
  for (std::size_t i = 1; i < samples.size (); i++)
    if (! (samples[i - 1].t < samples[i].t))
      return false;
  return true;
}

// Table rows print, and name their tests, by their name.
template <typename Case>
auto
operator<< (std::ostream &os, const Case &c) -> decltype (c.name, os)
{
  return os << c.name;
}

struct CaseName
{
  template <typename Case>
  std::string operator() (const ::testing::TestParamInfo<Case> &info) const
  {
    return info.param.name;
  }
};

// ---------------------------------------------------------------------------
// Worked examples

// Parameters are always exact; coordinates within `error`.
void
expect_samples (const std::vector<CurveSample> &got,
                const std::vector<CurveSample> &expected, double error)
{
  ASSERT_EQ (got.size (), expected.size ());
  for (std::size_t i = 0; i < got.size (); i++)
    {
      SCOPED_TRACE (i);
      EXPECT_NEAR (got[i].x, expected[i].x, error);
      EXPECT_NEAR (got[i].y, expected[i].y, error);
      EXPECT_EQ (got[i].t, expected[i].t);
    }
}

struct CurveCase
{
  const char              *name;
  BezierSegment            seg;
  double                   tolerance;
  std::vector<CurveSample> expected;   // every sample, in order
};

class GeometryBezierCases : public GeometryTest,
                            public ::testing::WithParamInterface<CurveCase>
{
};

TEST_P (GeometryBezierCases, GivesTheseSamples)
{
  const CurveCase &c = GetParam ();
  tvals.tolerance = c.tolerance;
  // Halving at one half is exact on these small dyadic numbers.
  expect_samples (flattened (c.seg), c.expected, 0.0);
}

INSTANTIATE_TEST_SUITE_P (
  Examples, GeometryBezierCases,
  ::testing::Values (
    CurveCase { "PointSegment", curve (3, 4, 3, 4, 3, 4, 3, 4), 0.5,
                { { 3, 4, 0 } } },
    CurveCase { "EvenlySpacedLine", curve (0, 0, 10, 5, 20, 10, 30, 15), 0.5,
                { { 0, 0, 0 } } },
    // Handles on the anchors: flat when the length is at most 4 x tolerance.
    CurveCase { "HandlesOnAnchors2", curve (0, 0, 0, 0, 2, 0, 2, 0), 0.5,
                { { 0, 0, 0 } } },
    CurveCase { "HandlesOnAnchors4", curve (0, 0, 0, 0, 4, 0, 4, 0), 0.5,
                { { 0, 0, 0 }, { 2, 0, 0.5 } } },
    CurveCase { "HandlesOnAnchors8", curve (0, 0, 0, 0, 8, 0, 8, 0), 0.5,
                { { 0, 0, 0 }, { 1.25, 0, 0.25 }, { 4, 0, 0.5 },
                  { 6.75, 0, 0.75 } } },
    CurveCase { "Arch", curve (0, 0, 0, 10, 10, 10, 10, 0), 0.5,
                { { 0, 0, 0 }, { 0.4296875, 3.28125, 0.125 },
                  { 1.5625, 5.625, 0.25 }, { 5, 7.5, 0.5 },
                  { 8.4375, 5.625, 0.75 }, { 9.5703125, 3.28125, 0.875 } } }),
  CaseName ());

TEST_F (GeometryBezier, LongStraightSegmentGivesTwelveSamplesOnIt)
{
  const std::vector<CurveSample> got = flattened (curve (0, 0, 0, 0, 100, 0, 100, 0));
  ASSERT_EQ (got.size (), 12u);
  EXPECT_TRUE (increasing_t (got));
  for (const CurveSample &s : got)
    {
      EXPECT_EQ (s.y, 0.0);
      EXPECT_GE (s.x, 0.0);
      EXPECT_LT (s.x, 100.0);
    }
}

TEST_F (GeometrySamples, FlatteningAppendsToWhatTheArrayHolds)
{
  std::vector<CurveSample> samples = { { -1, -2, 7 } };
  flatten_curve (curve (0, 0, 0, 0, 4, 0, 4, 0), samples);
  flatten_arc (arc (10, 0, 0, 10, 0, 0), samples);
  ASSERT_EQ (samples.size (), 1u + 2u + 4u);
  EXPECT_EQ (samples[0].t, 7.0);
  EXPECT_EQ (samples[1].x, 0.0);
  EXPECT_EQ (samples[3].x, 10.0);
}

TEST_F (GeometryBezier, HalvingKeepsTheParameterRangeOfThePiece)
{
  const BezierSegment whole = { 0, 0, 0, 10, 10, 10, 10, 0, 0.25, 0.75 };
  BezierSegment first, second;
  subdivide_curve (whole, first, second);
  EXPECT_EQ (first.t_start, 0.25);
  EXPECT_EQ (first.t_end, 0.5);
  EXPECT_EQ (second.t_start, 0.5);
  EXPECT_EQ (second.t_end, 0.75);
  EXPECT_EQ (first.x3, second.x0);
  EXPECT_EQ (first.x3, 5.0);
  EXPECT_EQ (first.y3, 7.5);
}

struct ArcCase
{
  const char              *name;
  ArcSegment               a;
  double                   tolerance;
  std::vector<CurveSample> expected;
};

class GeometryArcCases : public GeometryTest,
                         public ::testing::WithParamInterface<ArcCase>
{
};

TEST_P (GeometryArcCases, GivesTheseSamples)
{
  const ArcCase &c = GetParam ();
  tvals.tolerance = c.tolerance;
  // To six decimal places.
  expect_samples (flattened (c.a), c.expected, 5e-7);
}

INSTANTIATE_TEST_SUITE_P (
  Examples, GeometryArcCases,
  ::testing::Values (
    // Sagittas: whole 2.93, eighths 0.761, sixteenths 0.192 against 0.25.
    ArcCase { "QuarterCircle", arc (10, 0, 0, 10, 0, 0), 0.5,
              { { 10, 0, 0 }, { 9.238795, 3.826834, 0.25 },
                { 7.071068, 7.071068, 0.5 }, { 3.826834, 9.238795, 0.75 } } },
    ArcCase { "QuarterCircleCoarse", arc (10, 0, 0, 10, 0, 0), 6.0,
              { { 10, 0, 0 } } },
    ArcCase { "NoChord", arc (3, 4, 3, 4, 0, 0), 0.5, { { 3, 4, 0 } } },
    // A sagitta of 0 equals half a tolerance of 0: equality counts as flat.
    ArcCase { "NoChordToleranceZero", arc (3, 4, 3, 4, 0, 0), 0.0, { { 3, 4, 0 } } }),
  CaseName ());

// ---------------------------------------------------------------------------
// Properties over seeded random input

constexpr double property_tolerances[] = { 0.05, 0.5, 2.0 };

// Every piece between two consecutive samples (the last one ending at P3)
// stays within the tolerance of its uniformly parametrised chord, and every
// sample lies on the curve at its parameter.
TEST_F (GeometryBezier, PiecesStayWithinToleranceOfTheirChords)
{
  std::mt19937 rng (20240603);
  std::uniform_real_distribution<double> coord (-200.0, 200.0);
  for (double tolerance : property_tolerances)
    for (int n = 0; n < 40; n++)
      {
        tvals.tolerance = tolerance;
        BezierSegment seg = curve (coord (rng), coord (rng), coord (rng), coord (rng),
                                   coord (rng), coord (rng), coord (rng), coord (rng));
        std::vector<CurveSample> samples = flattened (seg);
        SCOPED_TRACE (::testing::Message () << "tolerance " << tolerance << " curve " << n);
        ASSERT_FALSE (samples.empty ());
        EXPECT_TRUE (increasing_t (samples));
        EXPECT_EQ (samples.front ().t, 0.0);
        samples.push_back ({ seg.x3, seg.y3, 1.0 });

        double worst = 0.0;
        for (std::size_t i = 0; i + 1 < samples.size (); i++)
          {
            const CurveSample &a = samples[i], &b = samples[i + 1];
            const CurveSample on = bezier_at (seg, a.t);
            EXPECT_NEAR (on.x, a.x, 1e-9);
            EXPECT_NEAR (on.y, a.y, 1e-9);
            for (double s : { 0.1, 0.25, 0.5, 0.75, 0.9 })
              {
                const CurveSample p = bezier_at (seg, a.t + s * (b.t - a.t));
                worst = std::max (worst, std::hypot (p.x - (a.x + s * (b.x - a.x)),
                                                     p.y - (a.y + s * (b.y - a.y))));
              }
          }
        EXPECT_LE (worst, tolerance * (1.0 + 1e-9));
      }
}

// Every sample of an arc lies on its circle, and every piece's height over
// its chord is within half the tolerance.
TEST_F (GeometryArc, SamplesLieOnTheCircleWithinHalfTolerance)
{
  std::mt19937 rng (77031);
  std::uniform_real_distribution<double> coord (-500.0, 500.0);
  std::uniform_real_distribution<double> radius (0.5, 300.0);
  std::uniform_real_distribution<double> angle (-pi, pi);
  std::uniform_real_distribution<double> sweep (0.01, pi - 0.01);
  for (double tolerance : property_tolerances)
    for (int n = 0; n < 60; n++)
      {
        tvals.tolerance = tolerance;
        const double cx = coord (rng), cy = coord (rng), r = radius (rng);
        const double a0 = angle (rng), a1 = a0 + (n % 2 ? 1 : -1) * sweep (rng);
        const ArcSegment a = arc (cx + r * std::cos (a0), cy + r * std::sin (a0),
                                  cx + r * std::cos (a1), cy + r * std::sin (a1), cx, cy);
        std::vector<CurveSample> samples = flattened (a);
        SCOPED_TRACE (::testing::Message () << "tolerance " << tolerance << " arc " << n);
        ASSERT_FALSE (samples.empty ());
        EXPECT_EQ (samples.front ().x, a.start_x);
        EXPECT_EQ (samples.front ().y, a.start_y);
        EXPECT_TRUE (increasing_t (samples));
        samples.push_back ({ a.end_x, a.end_y, 1.0 });

        for (std::size_t i = 0; i + 1 < samples.size (); i++)
          {
            const CurveSample &p = samples[i], &q = samples[i + 1];
            EXPECT_NEAR (std::hypot (p.x - cx, p.y - cy), r, 1e-9 * r);
            const double half_chord = 0.5 * std::hypot (q.x - p.x, q.y - p.y);
            const double sagitta = r - std::sqrt (r * r - half_chord * half_chord);
            EXPECT_LE (sagitta, tolerance * 0.5 + 1e-9 * r);
            // The short way round: each step turns by less than a half turn
            // in the arc's direction.
            EXPECT_GT ((n % 2 ? 1 : -1) * cross_product (p.x - cx, p.y - cy,
                                                         q.x - cx, q.y - cy), 0.0);
          }
      }
}

TEST_F (GeometryArc, HalfTurnStaysFiniteAndOnItsCircle)
{
  // start + end = 2 x centre: the chord's midpoint is the centre itself.
  const std::vector<CurveSample> samples = flattened (arc (15, 2, 5, 2, 10, 2));
  ASSERT_GT (samples.size (), 2u);
  EXPECT_TRUE (increasing_t (samples));
  for (const CurveSample &s : samples)
    {
      ASSERT_TRUE (std::isfinite (s.x) && std::isfinite (s.y));
      EXPECT_NEAR (std::hypot (s.x - 10, s.y - 2), 5.0, 1e-12);
    }
  // The half through +y: the sample at t 0.5 is the top of the circle.
  EXPECT_EQ (samples[samples.size () / 2].t, 0.5);
  EXPECT_NEAR (samples[samples.size () / 2].y, 7.0, 1e-12);
}

// ---------------------------------------------------------------------------
// Order of samples

TEST_F (GeometrySamples, CompareFuncOrdersByParameter)
{
  struct Case { double a, b; int expected; };
  for (Case c : { Case { 0.25, 0.5, -1 }, Case { 0.5, 0.25, 1 },
                  Case { 0.5, 0.5, 0 }, Case { nan_value, 0.5, 0 },
                  Case { 0.5, nan_value, 0 } })
    {
      const CurveSample a = { 0, 0, c.a }, b = { 0, 0, c.b };
      EXPECT_EQ (compare_func (&a, &b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST_F (GeometrySamples, SortSamplesIsStableAscending)
{
  // x numbers the samples so that the order of equal t can be seen.
  std::vector<CurveSample> samples = { { 0, 0, 0.75 }, { 1, 0, 0.25 }, { 2, 0, 0.5 },
                                       { 3, 0, 0.25 }, { 4, 0, 0.0 }, { 5, 0, 0.5 } };
  sort_samples (samples);
  const double order[] = { 4, 1, 3, 2, 5, 0 };
  for (std::size_t i = 0; i < samples.size (); i++)
    EXPECT_EQ (samples[i].x, order[i]) << i;

  // A fresh flattening is already in order and stays exactly as it was.
  const std::vector<CurveSample> arch = flattened (curve (0, 0, 0, 10, 10, 10, 10, 0));
  std::vector<CurveSample> sorted = arch;
  sort_samples (sorted);
  for (std::size_t i = 0; i < arch.size (); i++)
    EXPECT_EQ (sorted[i].x, arch[i].x);
}

// ---------------------------------------------------------------------------
// Termination guards

constexpr std::size_t most_samples = std::size_t (1) << flatten_depth_limit;

struct GuardCase
{
  const char   *name;
  bool          is_arc;
  BezierSegment seg;
  ArcSegment    a;
  double        tolerance;
  bool          expect_none;   // input not finite: nothing at all
};

class GeometryGuards : public GeometryTest,
                       public ::testing::WithParamInterface<GuardCase>
{
};

TEST_P (GeometryGuards, ReturnsFewFiniteSamples)
{
  const GuardCase &c = GetParam ();
  tvals.tolerance = c.tolerance;
  const std::vector<CurveSample> got = c.is_arc ? flattened (c.a) : flattened (c.seg);
  if (c.expect_none)
    {
      EXPECT_TRUE (got.empty ());
      return;
    }
  ASSERT_FALSE (got.empty ());
  EXPECT_LE (got.size (), most_samples);
  EXPECT_TRUE (increasing_t (got));
  for (const CurveSample &s : got)
    ASSERT_TRUE (std::isfinite (s.x) && std::isfinite (s.y) && std::isfinite (s.t))
      << s.x << ", " << s.y << " at " << s.t;
}

const BezierSegment arch = curve (0, 0, 0, 10, 10, 10, 10, 0);
const ArcSegment quarter = arc (10, 0, 0, 10, 0, 0);
const BezierSegment no_curve = {};
const ArcSegment no_arc = {};

INSTANTIATE_TEST_SUITE_P (
  Inputs, GeometryGuards,
  ::testing::Values (
    GuardCase { "CurveToleranceZero", false, arch, no_arc, 0.0, false },
    GuardCase { "CurveToleranceNaN", false, arch, no_arc, nan_value, false },
    GuardCase { "CurveNaNCoordinate", false, curve (0, 0, nan_value, 10, 10, 10, 10, 0),
                no_arc, 0.5, true },
    GuardCase { "CurveInfiniteAnchor", false, curve (0, 0, 0, 10, 10, 10, inf_value, 0),
                no_arc, 0.5, true },
    GuardCase { "CurveNaNParameter", false, { 0, 0, 0, 10, 10, 10, 10, 0, 0.0, nan_value },
                no_arc, 0.5, true },
    GuardCase { "Curve1e300", false, curve (0, 0, 0, 1e300, 1e300, 1e300, 1e300, 0),
                no_arc, 0.5, false },
    // Large enough that the halving itself overflows.
    GuardCase { "Curve1e308", false, curve (-1.7e308, 0, 1.7e308, 1e308, 1.7e308, -1e308,
                                            -1.7e308, 0),
                no_arc, 0.5, false },
    GuardCase { "ArcToleranceZero", true, no_curve, quarter, 0.0, false },
    GuardCase { "ArcToleranceNegative", true, no_curve, quarter, -0.5, false },
    GuardCase { "ArcToleranceNaN", true, no_curve, quarter, nan_value, false },
    GuardCase { "ArcNaNCentre", true, no_curve, arc (10, 0, 0, 10, nan_value, 0), 0.5, true },
    GuardCase { "Arc1e300", true, no_curve, arc (1e300, 0, 0, 1e300, 0, 0), 0.5, false },
    // The end off the circle of radius 0: no piece of it is ever flat.
    GuardCase { "ArcEndOffCircle", true, no_curve, arc (0, 0, 5, 0, 0, 0), 0.5, false }),
  CaseName ());

// Below the smallest tolerance (0, negative, not a number, 1e-300) the
// flattenings work to the smallest one: as many samples as at 1e-4, not a
// million pieces at the depth limit.
TEST_F (GeometryTest, TinyTolerancesFlattenAtTheSmallestOne)
{
  tvals.tolerance = smallest_tolerance;
  const std::vector<CurveSample> curve_ref = flattened (arch);
  const std::vector<CurveSample> arc_ref = flattened (quarter);
  ASSERT_LT (curve_ref.size (), 4096u);
  ASSERT_LT (arc_ref.size (), 4096u);

  for (double tolerance : { 0.0, -1.0, nan_value, 1e-300, 0.99e-4 })
    {
      tvals.tolerance = tolerance;
      EXPECT_EQ (flattened (arch).size (), curve_ref.size ()) << tolerance;
      EXPECT_EQ (flattened (quarter).size (), arc_ref.size ()) << tolerance;
    }
}

// The guards change nothing where the flattening ends by itself: coordinates
// up to 1e6 at a tolerance of 1e-4 need the deepest halvings, and the result
// is the same as that of a halving without any limit.
CurveSample
start_of (const BezierSegment &seg)
{
  return { seg.x0, seg.y0, seg.t_start };
}

CurveSample
start_of (const ArcSegment &a)
{
  return { a.start_x, a.start_y, a.t_start };
}

template <typename Piece, int (*flat) (const Piece &),
          void (*halve) (const Piece &, Piece &, Piece &)>
void
flatten_unlimited (const Piece &piece, std::vector<CurveSample> &samples, int depth,
                   int &deepest)
{
  deepest = std::max (deepest, depth);
  if (flat (piece))
    {
      samples.push_back (start_of (piece));
      return;
    }
  Piece first, second;
  halve (piece, first, second);
  flatten_unlimited<Piece, flat, halve> (first, samples, depth + 1, deepest);
  flatten_unlimited<Piece, flat, halve> (second, samples, depth + 1, deepest);
}

bool
same_samples (const std::vector<CurveSample> &a, const std::vector<CurveSample> &b)
{
  if (a.size () != b.size ())
    return false;
  for (std::size_t i = 0; i < a.size (); i++)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].t != b[i].t)
      return false;
  return true;
}

TEST_F (GeometryDepthLimit, LeavesLargeFineFlatteningsExact)
{
  tvals.tolerance = 1e-4;
  const double m = 1e6;
  for (const BezierSegment &seg : { curve (m, m, -m, -m, -m, -m, -m, -m),
                                    curve (-m, m, 0, -m, -m, -m, m, m) })
    {
      std::vector<CurveSample> expected;
      int deepest = 0;
      flatten_unlimited<BezierSegment, sufficiently_flat_curve, subdivide_curve> (
        seg, expected, 0, deepest);
      EXPECT_GE (deepest, flatten_depth_limit - 2);
      EXPECT_TRUE (same_samples (flattened (seg), expected));
    }

  // Nearly a half turn of radius 1e6.
  const ArcSegment a = arc (m, 0, -m * std::cos (1e-6), m * std::sin (1e-6), 0, 0);
  std::vector<CurveSample> expected;
  int deepest = 0;
  flatten_unlimited<ArcSegment, sufficiently_flat_arc, subdivide_arc> (a, expected, 0,
                                                                       deepest);
  EXPECT_GE (deepest, flatten_depth_limit - 2);
  EXPECT_TRUE (same_samples (flattened (a), expected));
}

// Flattening within the tolerance: the same samples where the halving ends
// by itself, and a quick refusal where it cannot (the depth limit, an
// overflowing halving, a point that is not finite), after the first descent.
TEST_F (GeometryDepthLimit, WithinToleranceRefusesOnlyWhatTheLimitWouldCut)
{
  tvals.tolerance = 1e-4;
  const double m = 1e6;
  for (const BezierSegment &seg : { curve (m, m, -m, -m, -m, -m, -m, -m),
                                    curve (-m, m, 0, -m, -m, -m, m, m), arch })
    {
      std::vector<CurveSample> within;
      EXPECT_TRUE (flatten_curve_within_tolerance (seg, within));
      EXPECT_TRUE (same_samples (within, flattened (seg)));
    }

  tvals.tolerance = 0.5;
  const BezierSegment far_out[] = {
    // Found by the fuzzer: handles near 6e144, a finite flatness measure.
    { 0.0, 0.0, 0x1.000000037p+481, 0x0.00000000000040p-1022, 0.0, 0x1p+481,
      0x0.000000000000cp-1022, 0.0, 0.0, 1.0 },
    curve (0, 0, 0, 1e12, 1e12, 1e12, 1e12, 0),
    curve (0, 0, 0, 1e300, 1e300, 1e300, 1e300, 0),
    curve (-1.7e308, 0, 1.7e308, 1e308, 1.7e308, -1e308, -1.7e308, 0),
    curve (0, 0, nan_value, 10, 10, 10, 10, 0),
  };
  for (const BezierSegment &seg : far_out)
    {
      std::vector<CurveSample> within;
      EXPECT_FALSE (flatten_curve_within_tolerance (seg, within)) << seg.x1;
      EXPECT_LE (within.size (), std::size_t (flatten_depth_limit)) << seg.x1;
    }
}

// ---------------------------------------------------------------------------
// Polylines

struct Vertex
{
  double x;
  double y;
};

struct Polyline
{
  std::vector<double> xs;
  std::vector<double> ys;
};

Polyline
polyline (const std::vector<Vertex> &vertices)
{
  Polyline line;
  for (Vertex v : vertices)
    {
      line.xs.push_back (v.x);
      line.ys.push_back (v.y);
    }
  return line;
}

// ---------------------------------------------------------------------------
// Closeness to a line

TEST_F (GeometrySimplify, PointCloseToLineMeasuresAgainstTheSegment)
{
  struct Case
  {
    const char *name;
    double px, py, dx, dy, qx, qy;
    double tolerance;
    int expected;
  };
  const Case cases[] = {
    { "on the segment", 0, 0, 2, 0, 1, 0, 0.5, 1 },
    { "just past its end", 0, 0, 1, 0, 1.2, 0, 0.5, 1 },
    // On the line but beyond the segment's ends: as far as from the end.
    { "on the line beyond", 0, 0, 1, 0, 2, 0, 0.5, 0 },
    { "behind the point", 0, 0, 1, 0, -10, 0.2, 0.5, 0 },
    { "far beyond", 5, 5, 1, 1, 1005, 1005.3, 0.5, 0 },
    { "just inside half the tolerance", 0, 0, 8, 0, 7, 0.2499, 0.5, 1 },
    { "at half the tolerance", 0, 0, 4, 0, 2, 0.25, 0.5, 0 },
    { "beyond half the tolerance", 0, 0, 4, 0, 2, 0.3, 0.5, 0 },
    { "zero direction", 0, 0, 0, 0, 0, 0, 0.5, 0 },
    // Below the smallest tolerance, 1e-4, the test measures against that.
    { "on the segment at tolerance 0", 0, 0, 4, 0, 2, 0, 0.0, 1 },
    { "within half the smallest at 1e-300", 0, 0, 4, 0, 2, 4.9e-5, 1e-300, 1 },
    { "beyond half the smallest at 1e-300", 0, 0, 4, 0, 2, 5.1e-5, 1e-300, 0 },
  };
  for (const Case &c : cases)
    {
      tvals.tolerance = c.tolerance;
      EXPECT_EQ (point_close_to_line (c.px, c.py, c.dx, c.dy, c.qx, c.qy) != 0,
                 c.expected != 0) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Simplification

struct SimplifyCase
{
  const char         *name;
  std::vector<Vertex> input;
  std::vector<Vertex> expected;
  double              tolerance;
};

class GeometrySimplifyCases : public GeometryTest,
                         public ::testing::WithParamInterface<SimplifyCase>
{
};

TEST_P (GeometrySimplifyCases, KeepsTheseVertices)
{
  const SimplifyCase &c = GetParam ();
  tvals.tolerance = c.tolerance;
  Polyline line = polyline (c.input);
  remove_points (line.xs, line.ys);
  const Polyline expected = polyline (c.expected);
  EXPECT_EQ (line.xs, expected.xs);
  EXPECT_EQ (line.ys, expected.ys);
}

INSTANTIATE_TEST_SUITE_P (
  Examples, GeometrySimplifyCases,
  ::testing::Values (
    SimplifyCase { "StraightRun", { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } },
                   { { 0, 0 }, { 3, 0 } }, 0.5 },
    // Squared distances 0.04 and exactly 0.0625 against 0.0625.
    SimplifyCase { "BelowHalfTolerance", { { 0, 0 }, { 1, 0 }, { 2, 0.2 } },
                   { { 0, 0 }, { 2, 0.2 } }, 0.5 },
    SimplifyCase { "AtHalfTolerance", { { 0, 0 }, { 1, 0.25 }, { 2, 0 } },
                   { { 0, 0 }, { 1, 0.25 }, { 2, 0 } }, 0.5 },
    // Where the line turns back the vertex stays, however close the line
    // comes back to itself.
    SimplifyCase { "Reversal", { { 0, 0 }, { 5, 0 }, { 0, 0 } },
                   { { 0, 0 }, { 5, 0 }, { 0, 0 } }, 0.5 },
    SimplifyCase { "SpurBackAcrossTheStart",
                   { { 150, 0 }, { 100, 0 }, { 50, 0 }, { 130, 0 }, { 210, 0 } },
                   { { 150, 0 }, { 50, 0 }, { 210, 0 } }, 0.5 },
    SimplifyCase { "HairpinWithinTheTolerance",
                   { { 0, 0 }, { 50, 0 }, { 100, 0 }, { 70, 0.1 }, { 40, 0.2 } },
                   { { 0, 0 }, { 100, 0 }, { 40, 0.2 } }, 0.5 },
    SimplifyCase { "RepeatedFirstVertex", { { 0, 0 }, { 0, 0 }, { 1, 1 } },
                   { { 0, 0 }, { 1, 1 } }, 0.5 },
    SimplifyCase { "RepeatedVertexAfterDistinctOne",
                   { { 0, 0 }, { 1, 1 }, { 1, 1 }, { 2, 0 } },
                   { { 0, 0 }, { 1, 1 }, { 2, 0 } }, 0.5 },
    // Both reversals stay; the repeat goes.
    SimplifyCase { "RepeatedVertexAfterReversal",
                   { { 2, 1 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 1, 1 }, { 0, 1 } },
                   { { 2, 1 }, { 1, 1 }, { 0, 0 }, { 1, 1 }, { 0, 1 } }, 0.5 },
    // A run goes while the segment that replaces it passes within half the
    // tolerance of all of it: (1, 0) and (2, 0.2) lie 0.15 and 0.1 off the
    // segment to (3, 0.45); the segment to (4, 1.2) would pass (1, 0) 0.29
    // off.
    SimplifyCase { "LineFollowsTheSuccessor",
                   { { 0, 0 }, { 1, 0 }, { 2, 0.2 }, { 3, 0.45 }, { 4, 1.2 } },
                   { { 0, 0 }, { 3, 0.45 }, { 4, 1.2 } }, 0.5 },
    SimplifyCase { "TwoVertices", { { 0, 0 }, { 1, 0 } }, { { 0, 0 }, { 1, 0 } }, 0.5 },
    SimplifyCase { "OneVertex", { { 4, 2 } }, { { 4, 2 } }, 0.5 },
    SimplifyCase { "NoVertex", {}, {}, 0.5 },
    // Measured against half the smallest tolerance, 5e-5: the vertex 1e-5
    // off goes (the line to the next is 2e-5 off it), the one 1e-3 off stays.
    SimplifyCase { "ToleranceBelowTheSmallest",
                   { { 0, 0 }, { 1, 1e-5 }, { 2, 0 }, { 3, 1e-3 }, { 4, 0 } },
                   { { 0, 0 }, { 2, 0 }, { 3, 1e-3 }, { 4, 0 } }, 1e-300 }),
  CaseName ());

// Distance from (qx, qy) to the segment from a to b.
double
distance_to_segment (double ax, double ay, double bx, double by, double qx, double qy)
{
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double u = len2 > 0.0 ? ((qx - ax) * dx + (qy - ay) * dy) / len2 : 0.0;
  u = std::max (0.0, std::min (1.0, u));
  return std::hypot (ax + u * dx - qx, ay + u * dy - qy);
}

// Walks on a quarter-pixel grid: straight runs, repeated vertices,
// reversals and small turns, where the removals chain and interact.
Polyline
random_polyline (std::mt19937 &rng)
{
  std::uniform_int_distribution<int> length (0, 120);
  std::uniform_int_distribution<int> move (0, 9);
  std::uniform_int_distribution<int> step (-2, 2);
  Polyline line;
  double x = 0, y = 0, dx = 1, dy = 0;
  const int n = length (rng);
  for (int k = 0; k < n; k++)
    {
      line.xs.push_back (x);
      line.ys.push_back (y);
      switch (move (rng))
        {
        case 0:   // stay: a repeated vertex
          continue;
        case 1:   // reversal
          dx = -dx;
          dy = -dy;
          break;
        case 2:
        case 3:   // turn
          dx = step (rng) * 0.25;
          dy = step (rng) * 0.25;
          break;
        case 4:   // a jitter off the run
          y += step (rng) * 0.0625;
          break;
        default:  // carry on straight
          break;
        }
      x += dx;
      y += dy;
    }
  return line;
}

// The simplified line stays within half the tolerance of the line it
// replaces: every vertex dropped lies that close to the segment that
// replaced it, turns back included. The kept vertices are vertices of the
// line, in its order, with its two ends.
TEST_F (GeometrySimplify, StaysWithinHalfTheToleranceOfTheLine)
{
  std::mt19937 rng (4242);
  std::size_t removed = 0, kept = 0;
  for (double tolerance : { 0.0, 0.1, 0.5, 1.0, 3.0 })
    for (int n = 0; n < 400; n++)
      {
        tvals.tolerance = tolerance;
        const Polyline input = random_polyline (rng);
        Polyline line = input;
        remove_points (line.xs, line.ys);
        removed += input.xs.size () - line.xs.size ();
        kept += line.xs.size ();
        if (input.xs.size () < 3)
          {
            ASSERT_EQ (line.xs, input.xs);
            continue;
          }
        ASSERT_EQ (line.xs.front (), input.xs.front ());
        ASSERT_EQ (line.xs.back (), input.xs.back ());
        const double r = 0.5 * flattening_tolerance (tolerance);
        std::size_t at = 0;   // input index of the kept vertex k
        for (std::size_t k = 1; k < line.xs.size (); k++)
          {
            std::size_t to = at + 1;
            while (to < input.xs.size ()
                   && ! (input.xs[to] == line.xs[k] && input.ys[to] == line.ys[k]))
              to++;
            ASSERT_LT (to, input.xs.size ()) << "a vertex of the line, in order";
            for (std::size_t j = at + 1; j < to; j++)
              ASSERT_LT (distance_to_segment (line.xs[k - 1], line.ys[k - 1],
                                              line.xs[k], line.ys[k],
                                              input.xs[j], input.ys[j]),
                         r * (1.0 + 1e-12))
                << "tolerance " << tolerance << " line " << n << " vertex " << j;
            at = to;
          }
      }
  // The lines exercised both outcomes of the test.
  EXPECT_GT (removed, 0u);
  EXPECT_GT (kept, 0u);
}

// A wave of short straight pieces at a coarse tolerance: the simplified
// line keeps every crest, within the tolerance of the wave, where a line
// redrawn to the next vertex alone cut across whole periods.
TEST_F (GeometrySimplify, CoarseToleranceKeepsTheWave)
{
  tvals.tolerance = 5.0;
  Polyline wave;
  for (int k = 0; k <= 3000; k++)
    {
      const double x = 4000.0 * k / 3000;
      wave.xs.push_back (x);
      wave.ys.push_back (1500.0 + (200.0 + 1100.0 * x / 4000) * std::sin (x / 700 * 2 * M_PI));
    }
  Polyline line = wave;
  remove_points (line.xs, line.ys);
  double worst = 0.0;
  for (std::size_t j = 0, k = 1; j < wave.xs.size (); j++)
    {
      while (k + 1 < line.xs.size () && line.xs[k] < wave.xs[j])
        k++;
      worst = std::max (worst, distance_to_segment (line.xs[k - 1], line.ys[k - 1],
                                                    line.xs[k], line.ys[k],
                                                    wave.xs[j], wave.ys[j]));
    }
  EXPECT_LT (worst, 2.5);
  EXPECT_LT (line.xs.size (), wave.xs.size () / 4) << "still a simplification";
}

// ---------------------------------------------------------------------------
// Taper offsets

TEST_F (GeometryOffsets, FollowTheTaperLaw)
{
  struct Case
  {
    const char *name;
    double exponent;
    double fraction, dx, dy;
    double off_x, off_y;
  };
  // Width 10 at the start, 2 at the end. At fraction 0.3 with exponent 4
  // the width is 10 - 8 x 0.0081 = 9.9352, along the normal (-0.8, 0.6).
  const Case cases[] = {
    { "start", 4.0, 0.0, 1, 0, 0.0, 5.0 },
    { "end", 4.0, 1.0, 1, 0, 0.0, 1.0 },
    { "middle, exponent 4", 4.0, 0.5, 0, 2, -4.75, 0.0 },
    { "direction (3, 4)", 4.0, 0.3, 3, 4, -3.97408, 2.98056 },
    { "direction (6, 8)", 4.0, 0.3, 6, 8, -3.97408, 2.98056 },
    { "middle, exponent 1", 1.0, 0.5, 1, 0, 0.0, 3.0 },
    { "start, exponent 0", 0.0, 0.0, 1, 0, 0.0, 1.0 },
    { "middle, exponent 0", 0.0, 0.5, -1, 0, 0.0, -1.0 },
  };
  for (const Case &c : cases)
    {
      tvals.exponent = c.exponent;
      double off_x = nan_value, off_y = nan_value;
      get_offsets (c.fraction, c.dx, c.dy, &off_x, &off_y);
      EXPECT_NEAR (off_x, c.off_x, 1e-12) << c.name;
      EXPECT_NEAR (off_y, c.off_y, 1e-12) << c.name;
    }
}

// Thin at both ends: the law runs from the middle (the start width) to both
// ends (the end width), by the distance from the middle t = |2s - 1|. Widths
// at s = 0, 0.25, 0.5, 0.75 and 1 of a stroke from 10 to 2; at s = 0.25 and
// 0.75, t = 0.5 and the width is 10 - 8 x 0.5^exponent.
TEST_F (GeometryOffsets, FollowTheLawFromTheMiddleToBothEnds)
{
  struct Case
  {
    double exponent;
    double widths[5];   // at s = 0, 0.25, 0.5, 0.75, 1
  };
  const Case cases[] = {
    { 4.0, { 2.0, 9.5, 10.0, 9.5, 2.0 } },
    { 1.0, { 2.0, 6.0, 10.0, 6.0, 2.0 } },
    { 0.5, { 2.0, 10.0 - 8.0 * std::sqrt (0.5), 10.0, 10.0 - 8.0 * std::sqrt (0.5), 2.0 } },
    { 20.0, { 2.0, 10.0 - 8.0 * std::pow (0.5, 20.0), 10.0, 10.0 - 8.0 * std::pow (0.5, 20.0), 2.0 } },
    { 0.0, { 2.0, 2.0, 2.0, 2.0, 2.0 } },   // pow (0, 0) is 1: the end width throughout
  };
  tvals.taper_shape = taper_both_ends;
  for (const Case &c : cases)
    for (int k = 0; k <= 4; k++)
      {
        tvals.exponent = c.exponent;
        double off_x = nan_value, off_y = nan_value;
        get_offsets (0.25 * k, 3, 4, &off_x, &off_y);
        EXPECT_NEAR (off_x, -0.4 * c.widths[k], 1e-12) << "exponent " << c.exponent << " s " << 0.25 * k;
        EXPECT_NEAR (off_y, 0.3 * c.widths[k], 1e-12) << "exponent " << c.exponent << " s " << 0.25 * k;
      }

  // 10 pixels from each end of a line 360 long, at exponent 4: about 3.6.
  tvals.exponent = 4.0;
  for (double s : { 10.0 / 360.0, 350.0 / 360.0 })
    {
      double off_x = nan_value, off_y = nan_value;
      get_offsets (s, 1, 0, &off_x, &off_y);
      EXPECT_NEAR (2.0 * off_y, 10.0 - 8.0 * std::pow (1.0 - 20.0 / 360.0, 4.0), 1e-12) << s;
      EXPECT_NEAR (2.0 * off_y, 3.635, 1e-3) << s;
    }

  // Every shape other than both ends tapers toward the end.
  tvals.taper_shape = 7;
  double off_x = nan_value, off_y = nan_value;
  get_offsets (0.0, 1, 0, &off_x, &off_y);
  EXPECT_NEAR (off_y, 5.0, 1e-12);
}

// ---------------------------------------------------------------------------
// Intersection and cross product

TEST_F (GeometryIntersect, RefusesOnlyNearParallelLines)
{
  struct Case
  {
    const char *name;
    double a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y;
    int expected;
    double ix, iy;
  };
  // Line A is the x axis from 0 to 1 throughout but for the last two; line
  // B is vertical at x = 2, so den is B's rise.
  const Case cases[] = {
    { "beyond the first pair", 0, 0, 1, 0, 2, -1, 2, 1, 1, 2, 0 },
    { "behind the first pair", 0, 0, 1, 0, -3, 5, -3, 4, 1, -3, 0 },
    { "parallel", 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0 },
    { "den 0.5e-6", 0, 0, 1, 0, 2, 0, 2, 0.5e-6, 0, 0, 0 },
    { "den exactly 1e-6", 0, 0, 1, 0, 2, 0, 2, 1e-6, 1, 2, 0 },
    { "den exactly -1e-6", 0, 0, 1, 0, 2, 0, 2, -1e-6, 1, 2, 0 },
    { "not a number", 0, 0, nan_value, 0, 2, -1, 2, 1, 0, 0, 0 },
    { "overflowing point", 0, 0, 1e300, 1e-300, 0, 1, 1e300, 1, 0, 0, 0 },
  };
  for (const Case &c : cases)
    {
      double ix = 123.0, iy = 456.0;
      const int got = vectors_intersect (c.a1x, c.a1y, c.a2x, c.a2y,
                                         c.b1x, c.b1y, c.b2x, c.b2y, &ix, &iy);
      EXPECT_EQ (got, c.expected) << c.name;
      EXPECT_EQ (ix, c.expected ? c.ix : 123.0) << c.name;
      EXPECT_EQ (iy, c.expected ? c.iy : 456.0) << c.name;
    }
}

TEST_F (GeometryIntersect, CrossProductSignTellsTheSideOfTheOffsets)
{
  EXPECT_EQ (cross_product (1, 0, 0, 1), 1.0);
  EXPECT_EQ (cross_product (0, 1, 1, 0), -1.0);
  EXPECT_EQ (cross_product (2, 1, 4, 2), 0.0);
  EXPECT_EQ (cross_product (2, 1, -2, -1), 0.0);

  // Positive exactly when the outgoing direction leans towards the side the
  // incoming direction's offsets point to.
  std::mt19937 rng (99);
  std::uniform_real_distribution<double> component (-10.0, 10.0);
  for (int n = 0; n < 200; n++)
    {
      const double ux = component (rng), uy = component (rng);
      const double vx = component (rng), vy = component (rng);
      double off_x, off_y;
      get_offsets (0.5, ux, uy, &off_x, &off_y);
      EXPECT_EQ (cross_product (ux, uy, vx, vy) > 0.0, off_x * vx + off_y * vy > 0.0);
    }
}

} // namespace
