// Properties of the stroked outline over joins and caps, and strokes and
// settings that no construction is defined for: they must give only finite
// coordinates, and the stroke must finish.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "stroker_support.h"

namespace {

struct Vec
{
  double x;
  double y;
};

Vec operator+ (Vec a, Vec b) { return { a.x + b.x, a.y + b.y }; }
Vec operator* (double k, Vec a) { return { k * a.x, k * a.y }; }

Vec
unit (Point from, Point to)
{
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double len = std::sqrt (dx * dx + dy * dy);
  return { dx / len, dy / len };
}

bool
covered (const RecordingSink &sink, Vec p)
{
  return covered_at (sink, p.x, p.y);
}

// How far the outline runs past an end vertex along the stroke: half the
// width for round and square caps.
double
cap_reach (int32_t cap, double width)
{
  return cap == 1 || cap == 2 ? width * 0.5 : 0.0;
}

// ---------------------------------------------------------------------------
// The outline over every join and cap.

struct Shape
{
  const char        *name;
  std::vector<Point> anchors;
};

const Shape shapes[] = {
  { "straight", { { 0, 0 }, { 100, 0 } } },
  { "corner", { { 0, 0 }, { 60, 0 }, { 60, 60 } } },
};

struct Widths
{
  double start;
  double end;
};

const Widths widths[] = { { 10, 2 }, { 3, 12 } };

using OutlineParam = std::tuple<Shape, Widths, int32_t /*join*/, int32_t /*cap*/>;
class Outline : public StrokerTestP<OutlineParam>
{
protected:
  void SetUp () override
  {
    StrokerTest::SetUp ();
    const auto &[shape, w, join, cap] = GetParam ();
    tvals = settings (w.start, w.end, cap, join);
    std::vector<double> points;
    for (Point p : shape.anchors)
      for (int k = 0; k < 3; k++)
        points.insert (points.end (), { p.x, p.y });
    sink_ = stroke_alone (points);
  }

  // Probes the outline at one end: `end` is the end anchor, `outward` the
  // unit direction out of the stroke there.
  void expect_end (Point end, Vec outward, double width) const
  {
    constexpr double eps = 0.05, delta = 0.01;
    const int32_t cap    = tvals.cap;
    const Vec     e      = { end.x, end.y };
    const Vec     normal = { -outward.y, outward.x };

    // Across, just inside the tip: the full width of the setting.
    const double tip  = cap == 2 ? width * 0.5 : 0.0;
    const Vec    base = e + (tip - delta) * outward;
    for (double side : { 1.0, -1.0 })
      {
        EXPECT_TRUE (covered (sink_, base + (side * (width * 0.5 - eps)) * normal));
        EXPECT_FALSE (covered (sink_, base + (side * (width * 0.5 + eps)) * normal));
      }

    // Along: a round cap's arc has a vertex at its tip.
    const double reach = cap_reach (cap, width);
    EXPECT_TRUE (covered (sink_, e + (reach - delta) * outward));
    EXPECT_FALSE (covered (sink_, e + (reach + delta) * outward));
  }

  RecordingSink sink_;
};

TEST_P (Outline, HasTheSettingsWidthAtEachEnd)
{
  const auto &[shape, w, join, cap] = GetParam ();
  const std::vector<Point> &a = shape.anchors;
  expect_end (a.front (), unit (a[1], a[0]), w.start);
  expect_end (a.back (), unit (a[a.size () - 2], a.back ()), w.end);
}

TEST_P (Outline, CoversTheCentreLine)
{
  const std::vector<Point> &a = std::get<0> (GetParam ()).anchors;
  for (std::size_t k = 1; k < a.size (); k++)
    {
      const Vec from = { a[k - 1].x, a[k - 1].y };
      const Vec d    = unit (a[k - 1], a[k]);
      const double len = std::hypot (a[k].x - a[k - 1].x, a[k].y - a[k - 1].y);
      for (double s = 0.25; s < len; s += 0.5)
        EXPECT_TRUE (covered (sink_, from + s * d)) << "segment " << k << " at " << s;
    }
}

// The straight stroke's bounds are its centre line outset by half the wider
// width across, and by each cap's reach along.
class StraightOutline : public Outline {};

TEST_P (StraightOutline, BoundsAreTheCentreLineOutset)
{
  const auto &[shape, w, join, cap] = GetParam ();
  ASSERT_EQ (shape.anchors.size (), 2u);

  double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
  for (const Emitted &e : sink_.polygons)
    for (std::size_t k = 0; k < e.coords.size (); k += 2)
      {
        min_x = std::min (min_x, e.coords[k]);
        max_x = std::max (max_x, e.coords[k]);
        min_y = std::min (min_y, e.coords[k + 1]);
        max_y = std::max (max_y, e.coords[k + 1]);
      }

  const double half = std::max (w.start, w.end) * 0.5;
  EXPECT_NEAR (min_y, -half, 1e-9);
  EXPECT_NEAR (max_y, half, 1e-9);

  EXPECT_NEAR (min_x, -cap_reach (cap, w.start), 1e-9);
  EXPECT_NEAR (max_x, 100 + cap_reach (cap, w.end), 1e-9);
}

std::string
outline_name (const OutlineParam &p)
{
  const auto &[shape, w, join, cap] = p;
  return std::string (shape.name) + "_" + std::to_string ((int) w.start) + "_to_"
         + std::to_string ((int) w.end) + "_join" + std::to_string (join)
         + "_cap" + std::to_string (cap);
}

INSTANTIATE_TEST_SUITE_P (
  JoinsAndCaps, Outline,
  testing::Combine (testing::ValuesIn (shapes), testing::ValuesIn (widths),
                    testing::Values (0, 1, 2), testing::Values (0, 1, 2)),
  [] (const auto &info) { return outline_name (info.param); });

INSTANTIATE_TEST_SUITE_P (
  JoinsAndCaps, StraightOutline,
  testing::Combine (testing::Values (shapes[0]), testing::ValuesIn (widths),
                    testing::Values (0, 1, 2), testing::Values (0, 1, 2)),
  [] (const auto &info) { return outline_name (info.param); });

// ---------------------------------------------------------------------------
// A round cap is the half disc of the end's half width about the end vertex,
// flattened within the tolerance.

using CapParam = std::tuple<double /*width*/, double /*tolerance*/>;
class RoundCap : public StrokerTestP<CapParam> {};

TEST_P (RoundCap, IsTheHalfDiscAboutTheEnd)
{
  const auto [width, tolerance] = GetParam ();
  tvals           = settings (width, width, 1, 0);
  tvals.exponent  = 1.0;
  tvals.tolerance = tolerance;
  // A slanted line, along (0.6, 0.8).
  const Point a = { 10, 20 }, b = { 70, 100 };
  const RecordingSink sink = stroke_alone (anchors_at ({ a, b }));
  ASSERT_EQ (sink.polygons.size (), 3u);   // the line, the start cap, the end cap

  const double h = width * 0.5, eps = 1e-9 * h;
  for (int end = 0; end < 2; end++)
    {
      const Point  c   = end == 0 ? a : b;
      const Vec    out = end == 0 ? Vec { -0.6, -0.8 } : Vec { 0.6, 0.8 };
      const std::vector<double> &p = sink.polygons[1 + end].coords;
      // The arc's points, then the end itself.
      const std::size_t m = p.size () / 2 - 1;
      const auto at = [&] (std::size_t k) { return Vec { p[2 * k] - c.x, p[2 * k + 1] - c.y }; };
      EXPECT_EQ (at (m).x, 0.0) << "end " << end;
      EXPECT_EQ (at (m).y, 0.0) << "end " << end;

      // Every point on the circle and none behind the end edge; one is the
      // tip, h past the end.
      bool tip = false;
      for (std::size_t k = 0; k < m; k++)
        {
          const Vec v = at (k);
          EXPECT_NEAR (std::hypot (v.x, v.y), h, eps) << "end " << end << " point " << k;
          EXPECT_GE (v.x * out.x + v.y * out.y, -eps) << "end " << end << " point " << k;
          tip = tip || std::hypot (v.x - h * out.x, v.y - h * out.y) <= eps;
        }
      EXPECT_TRUE (tip) << "end " << end;

      // It closes along the end edge, a diameter, through the end; every
      // other edge is a chord within half the tolerance of the circle, so
      // the polygon holds the half disc of radius h - tolerance / 2.
      const Vec first = at (0), last = at (m - 1);
      EXPECT_NEAR (std::hypot (last.x - first.x, last.y - first.y), 2 * h, eps) << "end " << end;
      for (std::size_t k = 0; k + 1 < m; k++)
        {
          const Vec u = at (k), v = at (k + 1);
          const double chord = std::hypot (v.x - u.x, v.y - u.y);
          const double from_centre = std::fabs (u.x * v.y - u.y * v.x) / chord;
          EXPECT_GE (from_centre, h - tolerance * 0.5 - eps) << "end " << end << " edge " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
  WidthsAndTolerances, RoundCap,
  testing::Combine (testing::Values (2.0, 3.0, 24.0, 200.0), testing::Values (0.05, 0.5, 5.0)),
  [] (const auto &info) {
    return "width_" + std::to_string ((int) std::get<0> (info.param)) + "_tolerance_"
           + std::to_string ((int) (100 * std::get<1> (info.param))) + "_hundredths";
  });

// ---------------------------------------------------------------------------
// A closed stroke has no caps, and its closing point is joined as any
// corner is.

using ClosedStroke = StrokerTest;

const std::vector<double> closed_square =
  anchors_at ({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });

double
area_of_union (const RecordingSink &sink)
{
  PolygonUnion unite ({ -50, -50, 150, 150 });
  START = 1;
  for (const Emitted &e : sink.polygons)
    unite.polygon (e.coords.data (), static_cast<int> (e.coords.size ()));
  return enclosed_area (unite.contours ());
}

// 24 wide: the frame from -12 to 112 round the hole from 12 to 88, less
// what each join cuts off at all four corners alike, for every cap.
TEST_F (ClosedStroke, SquareIsJoinedAlikeAtEveryCorner)
{
  const double frame = 124.0 * 124.0 - 76.0 * 76.0;
  // Miter, round (a quarter turn of radius 12 in four chords), bevel.
  const double cut[] = { 0.0, 144.0 - 4 * 72.0 * std::sin (M_PI / 8), 72.0 };
  for (int32_t join : { 0, 1, 2 })
    for (int32_t cap : { 0, 1, 2 })
      {
        tvals = settings (24, 24, cap, join);
        EXPECT_NEAR (area_of_union (stroke_alone (closed_square, true)),
                     frame - 4 * cut[join], 0.05)
          << "join " << join << " cap " << cap;
      }
}

// Where the closing point lies on a straight side, or the stroke turns
// there by nothing at all, the closed stroke is the open one from the same
// point round to it again with butt caps: the closure adds nothing, and no
// cap is drawn, with equal widths as with a step between them.
TEST_F (ClosedStroke, AStraightClosureAddsNothing)
{
  const std::vector<double> closed =
    anchors_at ({ { 50, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 0 } });
  const std::vector<double> open =
    anchors_at ({ { 50, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 }, { 0, 0 }, { 50, 0 } });
  for (const Widths w : { Widths { 24, 24 }, Widths { 24, 8 } })
    for (int32_t join : { 0, 1, 2 })
      {
        tvals = settings (w.start, w.end, 0, join);
        const RecordingSink want = stroke_alone (open);
        for (int32_t cap : { 0, 1, 2 })
          {
            tvals.cap = cap;
            const RecordingSink got = stroke_alone (closed, true);
            ASSERT_EQ (got.polygons.size (), want.polygons.size ())
              << w.end << " join " << join << " cap " << cap;
            for (std::size_t k = 0; k < got.polygons.size (); k++)
              EXPECT_EQ (got.polygons[k].coords, want.polygons[k].coords)
                << w.end << " join " << join << " cap " << cap << " polygon " << k;
          }
      }
}

// ---------------------------------------------------------------------------
// A straight stroke that the taper law splits: its pieces run on in one
// direction, their widths differing, and every point of the band the law
// gives about the centre line is drawn.

struct Straight
{
  const char *name;
  Point       from;
  Point       to;
  TaperValues values;
};

TaperValues
law (double width_start, double width_end, double exponent, double tolerance,
     int32_t join, double miter_limit)
{
  TaperValues v = settings (width_start, width_end, 1, join, miter_limit);
  v.exponent    = exponent;
  v.tolerance   = tolerance;
  return v;
}

const Straight split_straights[] = {
  // Rounding gives the collinear pieces' turns either sign: the miter tip of
  // two nearly parallel outer edges was once taken far off them.
  { "steep_taper_miter", { 231.84723681471112, 101.17488829425385 },
    { -27.84118880956467, 228.43375562298385 },
    law (35.964862067265898, 5.486781661411972, 0.13025963876446364,
         0.10884015571653394, 0, 50.926517099623837) },
};

class SplitStraight : public StrokerTestP<Straight> {};

// Every point a quarter pixel inside the band of the law's half width about
// the centre line, or inside a round cap's half disc, is drawn. The grid is
// fine along the stroke: a piece of the centre line far shorter than its
// width's change, whose direction is rounding, once left a sliver open
// across the stroke, under a pixel wide.
TEST_P (SplitStraight, CoversTheLawsBandAndCaps)
{
  const Straight &c = GetParam ();
  tvals = c.values;
  const RecordingSink sink = stroke_alone (anchors_at ({ c.from, c.to }));

  const Vec    from = { c.from.x, c.from.y };
  const Vec    d    = unit (c.from, c.to);
  const Vec    n    = { -d.y, d.x };
  const double len  = std::hypot (c.to.x - c.from.x, c.to.y - c.from.y);
  const double h0   = 0.5 * tvals.width_start, h1 = 0.5 * tvals.width_end;
  // How far across the stroke reaches at s along, a quarter pixel in: the
  // law's half width, and past an end the cap's half chord.
  constexpr double margin = 0.25;
  const auto reach = [&] (double s) {
    const double r0 = h0 - margin, r1 = h1 - margin;
    if (s < 0.0)
      return std::sqrt (std::max (r0 * r0 - s * s, 0.0));
    if (s > len)
      return std::sqrt (std::max (r1 * r1 - (s - len) * (s - len), 0.0));
    const double p = std::pow (s / len, tvals.exponent);
    return (1.0 - p) * h0 + p * h1 - margin;
  };
  int missed = 0;
  for (double s = -h0 + 1.0 / 32; s < len + h1; s += 1.0 / 16)
    for (double t = -reach (s); t < reach (s); t += 0.125)
      if (! covered (sink, from + s * d + t * n) && missed++ < 5)
        ADD_FAILURE () << "not drawn " << s << " along, " << t << " across";
  EXPECT_EQ (missed, 0);
}

INSTANTIATE_TEST_SUITE_P (Strokes, SplitStraight, testing::ValuesIn (split_straights),
                          [] (const auto &info) { return std::string (info.param.name); });

// A miter join is the bevel and the triangle past it, up to the tip: every
// point that the bevelled stroke draws, the mitred one draws too, even where
// the outer edges of a narrowing stroke meet short of the bevel, on the
// vertex's side of it.

struct Corner
{
  const char        *name;
  std::vector<Point> anchors;
  double             width_start;
  double             width_end;
};

const Corner miter_corners[] = {
  { "right_angle", { { 0, 0 }, { 40, 0 }, { 40, 40 } }, 10, 10 },
  { "acute_narrowing", { { 0, 0 }, { 60, 0 }, { 10, 20 } }, 30, 2 },
  // The width falls faster than the turn opens the outer edges apart.
  { "slight_turn_narrowing_fast", { { 0, 0 }, { 10, 0 }, { 20, 2 } }, 60, 2 },
  { "turn_narrowing_fast", { { 0, 0 }, { 10, 0 }, { 20, 8 } }, 80, 2 },
  { "turn_widening_fast", { { 20, 8 }, { 10, 0 }, { 0, 0 } }, 2, 80 },
};

class MiterJoin : public StrokerTestP<Corner> {};

TEST_P (MiterJoin, HoldsTheBevel)
{
  const Corner &c = GetParam ();
  std::vector<double> points;
  for (Point p : c.anchors)
    for (int k = 0; k < 3; k++)
      points.insert (points.end (), { p.x, p.y });
  tvals          = settings (c.width_start, c.width_end, 0, 2, 100.0);
  tvals.exponent = 1.0;
  const RecordingSink bevel = stroke_alone (points);
  tvals.join = 0;
  const RecordingSink miter = stroke_alone (points);

  int missed = 0;
  // Points off the corners of the outline, which both share.
  for (double x = -60.0 + 1.0 / 32; x < 100.0; x += 0.125)
    for (double y = -60.0 + 1.0 / 32; y < 80.0; y += 0.125)
      if (covered_at (bevel, x, y) && ! covered_at (miter, x, y) && missed++ < 5)
        ADD_FAILURE () << "bevel only at " << x << ", " << y;
  EXPECT_EQ (missed, 0);
}

INSTANTIATE_TEST_SUITE_P (Corners, MiterJoin, testing::ValuesIn (miter_corners),
                          [] (const auto &info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------
// Strokes that should draw exactly what a cleaner stroke draws, or nothing.

using Degenerate = StrokerTest;

std::vector<double>
coords_of (const RecordingSink &sink)
{
  std::vector<double> all;
  for (const Emitted &e : sink.polygons)
    {
      all.insert (all.end (), e.coords.begin (), e.coords.end ());
      all.push_back (NAN);   // keeps polygon boundaries in the comparison
    }
  return all;
}

TEST_F (Degenerate, RepeatedAnchorsAndPartialAnchorsDrawTheCleanStroke)
{
  const std::vector<double> clean = anchors_at ({ { 0, 0 }, { 40, 0 }, { 40, 30 } });
  const std::vector<double> variants[] = {
    anchors_at ({ { 0, 0 }, { 0, 0 }, { 40, 0 }, { 40, 30 } }),
    anchors_at ({ { 0, 0 }, { 40, 0 }, { 40, 0 }, { 40, 0 }, { 40, 30 } }),
    anchors_at ({ { 0, 0 }, { 40, 0 }, { 40, 30 }, { 40, 30 } }),
    [&] { auto p = clean; p.insert (p.end (), { 7, 7, 7, 7, 7 }); return p; } (),
  };
  for (int32_t cap : { 0, 1, 2 })
    for (int32_t join : { 0, 1, 2 })
      {
        tvals = settings (10, 2, cap, join);
        const RecordingSink want = stroke_alone (clean);
        ASSERT_FALSE (want.polygons.empty ());
        for (const auto &points : variants)
          {
            const RecordingSink got = stroke_alone (points);
            const std::vector<double> a = coords_of (got), b = coords_of (want);
            ASSERT_EQ (a.size (), b.size ()) << "cap " << cap << " join " << join;
            for (std::size_t k = 0; k < a.size (); k++)
              {
                if (std::isnan (b[k]))
                  continue;
                EXPECT_EQ (a[k], b[k]) << "cap " << cap << " join " << join << " at " << k;
              }
            EXPECT_EQ (got.progress_values, want.progress_values);
          }
      }
}

TEST_F (Degenerate, StrokesWithoutLengthDrawNothing)
{
  struct Case
  {
    const char         *name;
    std::vector<double> points;
    bool                closed;
  };
  const Case cases[] = {
    { "no_points", {}, false },
    { "one_anchor", anchors_at ({ { 3, 4 } }), false },
    { "eleven_doubles", std::vector<double> (11, 1.0), false },
    { "all_on_one_spot", anchors_at ({ { 3, 4 }, { 3, 4 }, { 3, 4 } }), false },
    { "closed_on_one_spot", anchors_at ({ { 3, 4 }, { 3, 4 } }), true },
  };
  for (int32_t cap : { 0, 1, 2 })
    for (const Case &c : cases)
      {
        tvals.cap = cap;
        const RecordingSink sink = stroke_alone (c.points, c.closed);
        EXPECT_TRUE (sink.polygons.empty ()) << c.name << " cap " << cap;
        EXPECT_TRUE (sink.progress_values.empty ()) << c.name << " cap " << cap;
        EXPECT_EQ (START, 1) << c.name;
      }
}

// Paths that turn back on themselves cover all of their length, the part
// that doubles back included, for every cap and join; where they turn
// straight back a round join adds the half disc ahead of the turn, and a
// miter or a bevel ends the line there as a butt cap would.
TEST_F (Degenerate, StrokesThatTurnBackCoverAllOfThemselves)
{
  struct Case
  {
    const char         *name;
    std::vector<Point>  anchors;
    bool                closed;
    Point               turn;    // where it turns straight back
    Point               ahead;   // the way it came there
  };
  const Case cases[] = {
    { "spur_across_the_start", { { 150, 0 }, { 50, 0 }, { 210, 0 } }, false, { 50, 0 },
      { -1, 0 } },
    { "out_and_back", { { 0, 0 }, { 50, 0 }, { 0, 0 } }, false, { 50, 0 }, { 1, 0 } },
    { "closed_two_anchors", { { 0, 0 }, { 100, 0 } }, true, { 100, 0 }, { 1, 0 } },
    { "spur_off_a_corner", { { 0, 0 }, { 60, 0 }, { 60, 40 }, { 60, 0 }, { 100, 0 } }, false,
      { 60, 40 }, { 0, 1 } },
  };
  for (int32_t cap : { 0, 1, 2 })
    for (int32_t join : { 0, 1, 2 })
      for (const Case &c : cases)
        {
          tvals = settings (10, 10, cap, join);
          std::vector<double> points;
          for (Point p : c.anchors)
            points.insert (points.end (), { p.x, p.y, p.x, p.y, p.x, p.y });
          const RecordingSink sink = stroke_alone (points, c.closed);
          const std::string what = std::string (c.name) + " cap " + std::to_string (cap)
                                   + " join " + std::to_string (join);
          // Every point of the path and 4 px to either side of it.
          const std::size_t n = c.anchors.size () + (c.closed ? 1 : 0);
          for (std::size_t k = 1; k < n; k++)
            {
              const Point a = c.anchors[k - 1], b = c.anchors[k % c.anchors.size ()];
              const double len = std::hypot (b.x - a.x, b.y - a.y);
              const double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
              for (double t = 0.01; t < 1.0; t += 0.0199)
                for (double side : { -4.0, 0.0, 4.0 })
                  EXPECT_TRUE (covered_at (sink, a.x + t * (b.x - a.x) + side * nx,
                                           a.y + t * (b.y - a.y) + side * ny))
                    << what << " at " << a.x + t * (b.x - a.x) << ", " << a.y + t * (b.y - a.y);
            }
          // Ahead of the turn, along the way the line came: the round
          // join's half disc of radius 5 about it, nothing for the others.
          const Point in = c.ahead;
          EXPECT_EQ (covered_at (sink, c.turn.x + 4 * in.x, c.turn.y + 4 * in.y), join == 1)
            << what << " ahead of the turn";
          EXPECT_FALSE (covered_at (sink, c.turn.x + 5.5 * in.x, c.turn.y + 5.5 * in.y))
            << what << " past the half disc";
        }
}

// ---------------------------------------------------------------------------
// Any path with any settings: only finite coordinates, and the run ends.

struct HostilePath
{
  const char         *name;
  std::vector<double> points;
  bool                closed;
};

const HostilePath hostile_paths[] = {
  { "corner", anchors_at ({ { 0, 0 }, { 10, 0 }, { 10, 10 } }), false },
  { "closed_two_anchors", anchors_at ({ { 0, 0 }, { 100, 0 } }), true },
  { "near_hairpin", anchors_at ({ { 0, 0 }, { 50, 0 }, { 0, 0.3 } }), false },
  { "short_segments", anchors_at ({ { 0, 0 }, { 1e-200, 0 }, { 2e-200, 1e-200 }, { 10, 0 } }), false },
  { "wavy", wavy_path (40, 25, 20), false },
  { "wavy_closed", wavy_path (12, 25, 20), true },
  { "not_a_number", anchors_at ({ { 0, 0 }, { NAN, 5 }, { 10, 10 } }), false },
  { "infinite", anchors_at ({ { 0, 0 }, { INFINITY, 5 }, { 10, 10 } }), false },
  { "partial_anchor", [] { auto p = anchors_at ({ { 0, 0 }, { 9, 9 } }); p.push_back (1); return p; } (), false },
};

struct HostileSetting
{
  const char                          *name;
  std::function<void (TaperValues &)>  apply;
};

const HostileSetting hostile_settings[] = {
  { "defaults", [] (TaperValues &) {} },
  { "fine_tolerance", [] (TaperValues &v) { v.tolerance = 0.05; } },
  { "zero_tolerance", [] (TaperValues &v) { v.tolerance = 0.0; } },
  { "negative_tolerance", [] (TaperValues &v) { v.tolerance = -1.0; } },
  { "nan_tolerance", [] (TaperValues &v) { v.tolerance = NAN; } },
  { "infinite_tolerance", [] (TaperValues &v) { v.tolerance = INFINITY; } },
  { "zero_widths", [] (TaperValues &v) { v.width_start = v.width_end = 0.0; } },
  { "negative_widths", [] (TaperValues &v) { v.width_start = -20.0; v.width_end = -3.0; } },
  { "huge_width", [] (TaperValues &v) { v.width_start = 1e300; } },
  { "infinite_width", [] (TaperValues &v) { v.width_end = INFINITY; } },
  { "nan_width", [] (TaperValues &v) { v.width_start = NAN; } },
  { "negative_exponent", [] (TaperValues &v) { v.exponent = -2.0; } },
  { "nan_exponent", [] (TaperValues &v) { v.exponent = NAN; } },
  { "huge_exponent", [] (TaperValues &v) { v.exponent = 1e300; } },
  { "infinite_miter_limit", [] (TaperValues &v) { v.miter_limit = INFINITY; } },
  { "nan_miter_limit", [] (TaperValues &v) { v.miter_limit = NAN; } },
  { "negative_miter_limit", [] (TaperValues &v) { v.miter_limit = -3.0; } },
};

using HostileParam = std::tuple<HostilePath, HostileSetting>;
class Hostile : public StrokerTestP<HostileParam> {};

TEST_P (Hostile, GivesOnlyFiniteCoordinatesAndEnds)
{
  const auto &[path, setting] = GetParam ();
  for (int32_t cap : { 0, 1, 2 })
    for (int32_t join : { 0, 1, 2, 7 })
      {
        tvals      = taper_defaults;
        tvals.cap  = cap;
        tvals.join = join;
        setting.apply (tvals);
        RecordingSink sink;
        START = 1;
        stroke_core (path.points.data (), (int) path.points.size (), path.closed,
                     1, 3, sink);
        for (const Emitted &e : sink.polygons)
          {
            ASSERT_GE (e.coords.size (), 6u);
            ASSERT_EQ (e.coords.size () % 2, 0u);
            for (double c : e.coords)
              ASSERT_TRUE (std::isfinite (c)) << "cap " << cap << " join " << join;
          }
        for (double f : sink.progress_values)
          {
            EXPECT_GT (f, 1.0 / 3);
            EXPECT_LE (f, 2.0 / 3);
          }
      }
}

// A tolerance far below the finest one, and a path whose flatness measure
// overflows: the stroke still gets through them with finite coordinates.
TEST_F (Degenerate, HeavyStrokesFinishWithFiniteCoordinates)
{
  const std::vector<double> corner = anchors_at ({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
  const std::vector<double> far_out =
    anchors_at ({ { -1e300, 0 }, { 1e300, 1e300 }, { 1e300, -1e300 } });

  tvals = settings (10, 2, 1, 1);
  tvals.tolerance = 1e-300;
  const RecordingSink fine = stroke_alone (corner);
  EXPECT_FALSE (fine.polygons.empty ());

  tvals = settings (10, 2, 1, 1);
  const RecordingSink far = stroke_alone (far_out);

  for (const RecordingSink *sink : { &fine, &far })
    for (const Emitted &e : sink->polygons)
      for (double c : e.coords)
        ASSERT_TRUE (std::isfinite (c));
}

INSTANTIATE_TEST_SUITE_P (
  PathsAndSettings, Hostile,
  testing::Combine (testing::ValuesIn (hostile_paths), testing::ValuesIn (hostile_settings)),
  [] (const auto &info) {
    return std::string (std::get<0> (info.param).name) + "_"
           + std::get<1> (info.param).name;
  });

} // namespace
