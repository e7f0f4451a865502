// The stroke routine's core: the centre line with its arc length, the
// polygons of joins and caps in the order the host gets them, the emission
// rule and the progress values.

#include <cmath>
#include <string>
#include <vector>

#include "stroker_support.h"

namespace {

using Polygon = std::vector<Point>;

void
expect_polygons (const std::vector<Emitted> &got,
                 const std::vector<Polygon> &want)
{
  ASSERT_EQ (got.size (), want.size ());
  for (std::size_t p = 0; p < want.size (); p++)
    {
      ASSERT_EQ (got[p].coords.size (), 2 * want[p].size ()) << "polygon " << p;
      for (std::size_t k = 0; k < want[p].size (); k++)
        {
          EXPECT_NEAR (got[p].coords[2 * k], want[p][k].x, 1e-6)
            << "polygon " << p << " point " << k;
          EXPECT_NEAR (got[p].coords[2 * k + 1], want[p][k].y, 1e-6)
            << "polygon " << p << " point " << k;
        }
    }
}

// ---------------------------------------------------------------------------
// Exact polygons of whole strokes, from control points.

struct StrokeCase
{
  const char          *name;
  TaperValues          values;
  std::vector<double>  points;
  std::vector<Polygon> want;
};

const std::vector<double> corner   = anchors_at ({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
const std::vector<double> straight = anchors_at ({ { 0, 0 }, { 100, 0 } });

// The corner turns towards +y, so its outer side is -y.
// Every polygon passes through the vertex at either end of its segment.
const Polygon corner_tip   = { { 0, -5 }, { 15, -5 }, { 15, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 },
                               { 0, 0 } };
const Polygon corner_bevel = { { 0, -5 }, { 10, -5 }, { 15, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 },
                               { 0, 0 } };
const Polygon corner_last  = { { 15, 0 }, { 15, 10 }, { 10, 10 }, { 5, 10 }, { 5, 0 }, { 10, 0 } };
const Polygon straight_quad = { { 0, 5 }, { 100, 1 }, { 100, 0 }, { 100, -1 }, { 0, -5 },
                                { 0, 0 } };

// The ends of the straight stroke at exponent 1: its only segment follows the
// law, so the caps see the same segment as at any exponent.
TaperValues
linear (TaperValues v)
{
  v.exponent = 1.0;
  return v;
}

// At exponent 4 the law splits the straight stroke where u = f^2 is 1/3 and
// 2/3 (three pieces of 10 to 2 at tolerance 0.5): f = 1/sqrt(3) and
// sqrt(2/3), half widths 5 - 4/9 and 5 - 16/9.
const double f1 = 100 / std::sqrt (3.0), f2 = 100 * std::sqrt (2.0 / 3);
const double h1 = 5 - 4.0 / 9, h2 = 5 - 16.0 / 9;

const StrokeCase stroke_cases[] = {
  { "miter_limit_10", settings (10, 10, 0, 0, 10.0), corner, { corner_tip, corner_last } },
  // L = 1.5^2 * 25 = 56.25 >= D = 50 keeps the tip; 1.4^2 * 25 = 49 does not.
  { "miter_limit_1_5", settings (10, 10, 0, 0, 1.5), corner, { corner_tip, corner_last } },
  { "miter_limit_1_4", settings (10, 10, 0, 0, 1.4), corner, { corner_bevel, corner_last } },
  { "bevel", settings (10, 10, 0, 2, 10.0), corner, { corner_bevel, corner_last } },
  // The quarter arc from (10, -5) to (15, 0) about (10, 0) in sixteenths.
  { "round_join", settings (10, 10, 0, 1), corner,
    { { { 0, -5 }, { 10, -5 }, { 11.913417, -4.619398 }, { 13.535534, -3.535534 },
        { 14.619398, -1.913417 }, { 15, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 }, { 0, 0 } },
      corner_last } },
  { "mirrored_miter", settings (10, 10, 0, 0),
    anchors_at ({ { 0, 0 }, { 10, 0 }, { 10, -10 } }),
    { { { 0, 5 }, { 15, 5 }, { 15, 0 }, { 10, 0 }, { 10, -5 }, { 0, -5 }, { 0, 0 } },
      { { 15, 0 }, { 15, -10 }, { 10, -10 }, { 5, -10 }, { 5, 0 }, { 10, 0 } } } },
  { "butt_caps", linear (settings (10, 2, 0, 0)), straight, { straight_quad } },
  { "unknown_cap_is_butt", linear (settings (10, 2, 5, 0)), straight, { straight_quad } },
  // The outer edges of the pieces meet where they end, so the miter's tip
  // is that end, and the wedge holds nothing: the vertex polygon is the
  // quadrilateral, through the vertex.
  { "taper_law", settings (10, 2, 0, 0), straight,
    { { { 0, 5 }, { f1, h1 }, { f1, h1 }, { f1, 0 }, { f1, -h1 }, { 0, -5 }, { 0, 0 } },
      { { f1, h1 }, { f2, h2 }, { f2, h2 }, { f2, 0 }, { f2, -h2 }, { f1, -h1 }, { f1, 0 } },
      { { f2, h2 }, { 100, 1 }, { 100, 0 }, { 100, -1 }, { f2, -h2 }, { f2, 0 } } } },
  // The ends move out by half their widths before the arc length is taken.
  { "square_caps", linear (settings (10, 2, 2, 0)), straight,
    { { { -5, 5 }, { 101, 1 }, { 101, 0 }, { 101, -1 }, { -5, -5 }, { -5, 0 } } } },
  // Start cap: the half disc of radius 5 about (0, 0), two quarter turns
  // through (-5, 0) in sixteenths each; end cap: radius 1 about (100, 0),
  // through (101, 0) in eighths.
  { "round_caps", linear (settings (10, 2, 1, 0)), straight,
    { straight_quad,
      { { 0, 5 }, { -1.913417, 4.619398 }, { -3.535534, 3.535534 }, { -4.619398, 1.913417 },
        { -5, 0 }, { -4.619398, -1.913417 }, { -3.535534, -3.535534 },
        { -1.913417, -4.619398 }, { 0, -5 }, { 0, 0 } },
      { { 100, 1 }, { 100.707107, 0.707107 }, { 101, 0 }, { 100.707107, -0.707107 },
        { 100, -1 }, { 100, 0 } } } },
};

class StrokePolygons : public StrokerTestP<StrokeCase> {};

TEST_P (StrokePolygons, MatchTheConstruction)
{
  tvals = GetParam ().values;
  expect_polygons (stroke_alone (GetParam ().points).polygons, GetParam ().want);
}

INSTANTIATE_TEST_SUITE_P (Strokes, StrokePolygons, testing::ValuesIn (stroke_cases),
                          [] (const auto &info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------
// The join at the closing point of a closed stroke, handed over after the
// vertex loop as a wedge of its own: the closed square turns a right angle
// at (0, 0), from its last side, down x = 0, into its first, along y = 0.
// Its outer side is -x, -y.

struct ClosingCase
{
  const char          *name;
  TaperValues          values;
  std::vector<double>  path;
  Polygon              want;   // the stroke's last polygon
};

const std::vector<double> square =
  anchors_at ({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
// In along +x, out at 30 degrees: outer side -y.
const std::vector<double> shallow =
  anchors_at ({ { 0, 0 }, { 50 * std::sqrt (3.0), 50 }, { 0, 150 }, { -100, 0 } });
// A hairpin closure, 5.7 degrees between the sides: outer side -x.
const std::vector<double> hairpin = anchors_at ({ { 0, 0 }, { 100, 5 }, { 100, -5 } });
const double hairpin_x = -12 * 5 / std::hypot (5, 100), hairpin_y = 12 * 100 / std::hypot (5, 100);

// Widths 24 to 8 along the perimeter: the closing point joins the end's
// half width 4 (the last side, 6 to 4 wide, has the outer edge
// x = -4 - 0.02 y) to the start's 12 (the first side, 12 to 10, has
// y = -12 + 0.02 x). 8 to 24 is the mirror: 12 to 4, the edges
// x = -12 + 0.02 y and y = -4 - 0.02 x.
const double narrow_x = -3.76 / 1.0004, narrow_y = -12 + 0.02 * narrow_x;
const double wide_x = -12.08 / 1.0004, wide_y = -4 - 0.02 * wide_x;

// The round join from the last side's corner (-r_in, 0) to the first's
// (0, -r_out): the quarter arc of the larger radius in sixteenths, its
// samples at t 1/4, 1/2, 3/4 moved to the radius r_in + (r_out - r_in) t.
Polygon
closing_round (double r_in, double r_out)
{
  Polygon p = { { 0, 0 }, { -r_in, 0 } };
  for (int k = 1; k < 4; k++)
    {
      const double r = r_in + (r_out - r_in) * k / 4, angle = M_PI * (1 + k / 8.0);
      p.push_back ({ r * std::cos (angle), r * std::sin (angle) });
    }
  p.push_back ({ 0, -r_out });
  return p;
}

const Polygon square_tip   = { { 0, 0 }, { -12, 0 }, { -12, -12 }, { 0, -12 } };
const Polygon square_bevel = { { 0, 0 }, { -12, 0 }, { 0, -12 } };
const Polygon narrow_tip   = { { 0, 0 }, { -4, 0 }, { narrow_x, narrow_y }, { 0, -12 } };
const Polygon narrow_bevel = { { 0, 0 }, { -4, 0 }, { 0, -12 } };

const ClosingCase closing_cases[] = {
  { "miter", linear (settings (24, 24, 0, 0)), square, square_tip },
  // sqrt(2) half widths to the tip: 1.5 keeps it, 1.4 does not.
  { "miter_limit_1_5", linear (settings (24, 24, 0, 0, 1.5)), square, square_tip },
  { "miter_limit_1_4", linear (settings (24, 24, 0, 0, 1.4)), square, square_bevel },
  { "bevel", linear (settings (24, 24, 0, 2)), square, square_bevel },
  { "round", linear (settings (24, 24, 0, 1)), square, closing_round (12, 12) },
  // A hairpin closure, 5.7 degrees between the sides: its tip lies 20 half
  // widths out, past the limit of 10.
  { "sharp_closure_bevels", linear (settings (24, 24, 0, 0)), hairpin,
    { { 0, 0 }, { hairpin_x, -hairpin_y }, { hairpin_x, hairpin_y } } },
  { "narrow_end_miter", linear (settings (24, 8, 0, 0)), square, narrow_tip },
  // The tip lies 12.65 from the vertex: the limit counts the larger half
  // width, 12.
  { "narrow_end_miter_limit_1_06", linear (settings (24, 8, 0, 0, 1.06)), square, narrow_tip },
  { "narrow_end_miter_limit_1_05", linear (settings (24, 8, 0, 0, 1.05)), square, narrow_bevel },
  { "narrow_end_bevel", linear (settings (24, 8, 0, 2)), square, narrow_bevel },
  { "narrow_end_round", linear (settings (24, 8, 0, 1)), square, closing_round (4, 12) },
  { "wide_end_miter", linear (settings (8, 24, 0, 0)), square,
    { { 0, 0 }, { -12, 0 }, { wide_x, wide_y }, { 0, -4 } } },
  { "wide_end_round", linear (settings (8, 24, 0, 1)), square, closing_round (12, 4) },
  // The narrow end's outer edge, continued, meets the wide start's only
  // ahead of its corner (6, -10.39): no miter there, the bevel instead.
  { "narrow_end_shallow_turn_bevels", linear (settings (24, 8, 0, 0)), shallow,
    { { 0, 0 }, { 0, -4 }, { 6, -6 * std::sqrt (3.0) } } },
};

class ClosingJoin : public StrokerTestP<ClosingCase> {};

TEST_P (ClosingJoin, JoinsTheLastSideToTheFirst)
{
  const ClosingCase &c = GetParam ();
  const std::vector<double> &path = c.path;
  // Whatever the cap: a closed stroke has none.
  for (int32_t cap : { 0, 1, 2 })
    {
      tvals     = c.values;
      tvals.cap = cap;
      const RecordingSink sink = stroke_alone (path, true);
      // The vertex polygons and the last side, then the closing join.
      ASSERT_EQ (sink.polygons.size (), path.size () / 6 + 1) << "cap " << cap;
      expect_polygons ({ sink.polygons.back () }, { c.want });
    }
}

INSTANTIATE_TEST_SUITE_P (Strokes, ClosingJoin, testing::ValuesIn (closing_cases),
                          [] (const auto &info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------
// Vertices the simplification never lets through from control points, on a
// centre line given as the polygon stages receive it.

struct LineCase
{
  const char          *name;
  double               width_end;   // the start width is 10
  CentreLine           line;
  std::vector<Polygon> want;
};

// Half the width 2/3 of the way from 10 to 2, exponent 4.
const double h = 0.5 * (10 - 8 * (16.0 / 81));

const LineCase line_cases[] = {
  // The outer edges are parallel: no wedge.
  { "collinear", 10, { { 0, 10, 20 }, { 0, 0, 0 }, { 0, 0.5, 1 } },
    { { { 0, 5 }, { 10, 5 }, { 10, 0 }, { 10, -5 }, { 0, -5 }, { 0, 0 } },
      { { 10, 5 }, { 20, 5 }, { 20, 0 }, { 20, -5 }, { 10, -5 }, { 10, 0 } } } },
  // The outgoing segment runs straight back. The taper tilts the two outer
  // edges towards each other, yet the vertex gets no wedge either (a round
  // join adds its half disc: ReversalGetsTheRoundJoinsHalfDisc).
  { "reversal", 2, { { 0, 10, 5 }, { 0, 0, 0 }, { 0, 10.0 / 15, 1 } },
    { { { 0, 5 }, { 10, h }, { 10, 0 }, { 10, -h }, { 0, -5 }, { 0, 0 } },
      { { 10, -h }, { 5, -1 }, { 5, 0 }, { 5, 1 }, { 10, h }, { 10, 0 } } } },
};

class GivenLine : public StrokerTestP<std::tuple<LineCase, int32_t>> {};

TEST_P (GivenLine, GetsThePlainQuadrilateralForEveryJoin)
{
  const LineCase &c = std::get<0> (GetParam ());
  tvals = settings (10, c.width_end, 0, std::get<1> (GetParam ()));
  RecordingSink sink;
  stroke_centre_line (c.line, 0, 1, sink);
  std::vector<Polygon> want = c.want;
  // Where the line turns back, the round join's half disc follows the
  // incoming quadrilateral.
  if (std::string (c.name) == "reversal" && tvals.join == 1)
    {
      ASSERT_GE (sink.polygons.size (), want.size ());
    }
  if (sink.polygons.size () == want.size () + 1)
    {
      // Its arc, then the vertex.
      const std::vector<double> &disc = sink.polygons[1].coords;
      ASSERT_GE (disc.size (), 2u);
      EXPECT_EQ (disc[disc.size () - 2], 10.0);
      EXPECT_EQ (disc.back (), 0.0);
      double reach = 0.0;
      for (std::size_t k = 0; k + 2 < disc.size (); k += 2)
        {
          const double r = std::hypot (disc[k] - 10.0, disc[k + 1]);
          EXPECT_NEAR (r, h, 1e-9) << "on the half width about the vertex";
          reach = std::max (reach, disc[k] - 10.0);
        }
      EXPECT_NEAR (reach, h, 1e-9) << "ahead of the incoming segment";
      want.insert (want.begin () + 1, Polygon ());
      std::vector<Emitted> got = sink.polygons;
      got.erase (got.begin () + 1);
      want.erase (want.begin () + 1);
      expect_polygons (got, want);
      return;
    }
  expect_polygons (sink.polygons, want);
}

INSTANTIATE_TEST_SUITE_P (
  Lines, GivenLine,
  testing::Combine (testing::ValuesIn (line_cases), testing::Values (0, 1, 2)),
  [] (const auto &info) {
    return std::string (std::get<0> (info.param).name) + "_join_"
           + std::to_string (std::get<1> (info.param));
  });

// ---------------------------------------------------------------------------
// Centre line and arc length.

struct CentreCase
{
  const char          *name;
  int32_t              cap;
  std::vector<double>  points;
  bool                 closed;
  std::vector<Point>   vertices;   // empty: nothing to draw
  std::vector<double>  arclen;
};

std::vector<double>
with_extra (std::vector<double> points, int extra)
{
  for (int k = 0; k < extra; k++)
    points.push_back (1000.0 + k);
  return points;
}

const std::vector<double> triangle = anchors_at ({ { 0, 0 }, { 30, 0 }, { 30, 40 } });

const CentreCase centre_cases[] = {
  // Twelve samples and the end, simplified to the two anchors.
  { "open_straight", 0, straight, false, { { 0, 0 }, { 100, 0 } }, { 0, 1 } },
  { "open_corner", 0, triangle, false,
    { { 0, 0 }, { 30, 0 }, { 30, 40 } }, { 0, 3.0 / 7, 1 } },
  { "closed_triangle", 0, triangle, true,
    { { 0, 0 }, { 30, 0 }, { 30, 40 }, { 0, 0 } }, { 0, 0.25, 7.0 / 12, 1 } },
  // A closed stroke has no ends for square caps to move.
  { "closed_square_caps", 2, triangle, true,
    { { 0, 0 }, { 30, 0 }, { 30, 40 }, { 0, 0 } }, { 0, 0.25, 7.0 / 12, 1 } },
  // Out and back along one line: the far anchor, where it turns back, stays.
  { "closed_two_anchors", 0, straight, true,
    { { 0, 0 }, { 100, 0 }, { 0, 0 } }, { 0, 0.5, 1 } },
  { "open_hairpin", 0, anchors_at ({ { 0, 0 }, { 100, 0 }, { 40, 0 } }), false,
    { { 0, 0 }, { 100, 0 }, { 40, 0 } }, { 0, 100.0 / 160, 1 } },
  { "one_anchor", 0, anchors_at ({ { 5, 5 } }), false, {}, {} },
  { "eleven_doubles", 0, with_extra (anchors_at ({ { 5, 5 } }), 5), false, {}, {} },
  { "all_on_one_spot", 0, anchors_at ({ { 5, 5 }, { 5, 5 }, { 5, 5 } }), false, {}, {} },
  // A double click leaves a repeated anchor; the repeat goes and the others
  // keep their lengths.
  { "doubled_anchor", 0, anchors_at ({ { 0, 0 }, { 30, 0 }, { 30, 0 }, { 30, 40 } }), false,
    { { 0, 0 }, { 30, 0 }, { 30, 40 } }, { 0, 3.0 / 7, 1 } },
  { "doubled_first_anchor", 0, anchors_at ({ { 0, 0 }, { 0, 0 }, { 30, 0 }, { 30, 40 } }), false,
    { { 0, 0 }, { 30, 0 }, { 30, 40 } }, { 0, 3.0 / 7, 1 } },
  // Only whole anchors are read.
  { "partial_anchor", 0, with_extra (triangle, 5), false,
    { { 0, 0 }, { 30, 0 }, { 30, 40 } }, { 0, 3.0 / 7, 1 } },
  // Square caps (10 at the start, 2 at the end) lengthen the line to 106.
  { "square_caps", 2, straight, false, { { -5, 0 }, { 101, 0 } }, { 0, 1 } },
  { "square_caps_corner", 2, triangle, false,
    { { -5, 0 }, { 30, 0 }, { 30, 41 } }, { 0, 35.0 / 76, 1 } },
};

class CentreLines : public StrokerTestP<CentreCase> {};

TEST_P (CentreLines, AreSimplifiedAndMeasured)
{
  const CentreCase &c = GetParam ();
  tvals.cap = c.cap;
  // Linear: the taper law adds no vertex (its vertices: taper_law_test).
  tvals.exponent = 1.0;
  CentreLine line;
  const bool drawn = build_centre_line (c.points.data (), (int) c.points.size (),
                                        c.closed, line);
  ASSERT_EQ (drawn, ! c.vertices.empty ());
  if (! drawn)
    return;

  ASSERT_EQ (line.xs.size (), c.vertices.size ());
  ASSERT_EQ (line.ys.size (), c.vertices.size ());
  for (std::size_t k = 0; k < c.vertices.size (); k++)
    {
      EXPECT_DOUBLE_EQ (line.xs[k], c.vertices[k].x) << k;
      EXPECT_DOUBLE_EQ (line.ys[k], c.vertices[k].y) << k;
    }
  ASSERT_EQ (line.arclen.size (), c.arclen.size ());
  EXPECT_EQ (line.arclen.front (), 0.0);
  EXPECT_EQ (line.arclen.back (), 1.0);
  for (std::size_t k = 0; k < c.arclen.size (); k++)
    EXPECT_DOUBLE_EQ (line.arclen[k], c.arclen[k]) << k;
}

INSTANTIATE_TEST_SUITE_P (Strokes, CentreLines, testing::ValuesIn (centre_cases),
                          [] (const auto &info) { return std::string (info.param.name); });

// ---------------------------------------------------------------------------
// Emission rule and progress over the strokes of a run.

using StrokeRun = StrokerTest;

const std::vector<double> zigzag =
  anchors_at ({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 20, 10 }, { 20, 20 } });

TEST_F (StrokeRun, ReportsProgressPerInnerVertexOfEveryStroke)
{
  // Linear, so that the inner vertices are the anchors.
  tvals.exponent = 1.0;
  RecordingSink sink;
  num_strokes = 2;
  for (int index = 0; index < 2; index++)
    stroke_core (zigzag.data (), (int) zigzag.size (), false, index, 2, sink);
  // A two-vertex line and a line of length 0 report nothing.
  stroke_core (straight.data (), (int) straight.size (), false, 1, 2, sink);
  const std::vector<double> on_one_spot = anchors_at ({ { 5, 5 }, { 5, 5 } });
  stroke_core (on_one_spot.data (), (int) on_one_spot.size (), true, 1, 2, sink);

  const std::vector<double> want = { 1.0 / 6, 1.0 / 3, 1.0 / 2, 2.0 / 3, 5.0 / 6, 1.0 };
  ASSERT_EQ (sink.progress_values.size (), want.size ());
  for (std::size_t k = 0; k < want.size (); k++)
    EXPECT_DOUBLE_EQ (sink.progress_values[k], want[k]) << k;
}

struct RunCase
{
  const char                       *name;
  double                            exponent;
  std::vector<std::vector<double>>  strokes;
  std::vector<bool>                 replaces;   // per polygon of the run
};

const RunCase run_cases[] = {
  // With round caps and a linear taper the corner gives four polygons
  // (vertex polygon, last quadrilateral, two caps), the straight stroke
  // three.
  { "first_vertex_polygon_replaces", 1.0, { corner, straight, corner },
    { true, false, false, false, false, false, false, false, false, false, false } },
  // A stroke that draws nothing leaves START to the next one.
  { "first_drawn_stroke_replaces", 1.0, { anchors_at ({ { 5, 5 } }), straight, straight },
    { true, false, false, false, false, false } },
  // pow(0, -1) is infinite: the polygons that reach the start (the vertex
  // polygon, the start cap) are dropped, and the first one handed over is
  // the corner's last quadrilateral.
  { "dropped_polygon_takes_no_start", -1.0, { corner, corner },
    { true, false, false, false } },
};

class RunEmission : public StrokerTestP<RunCase> {};

TEST_P (RunEmission, ReplacesOnlyWithTheRunsFirstPolygon)
{
  const RunCase &c = GetParam ();
  tvals          = settings (10, 2, 1, 0);
  tvals.exponent = c.exponent;
  RecordingSink sink;
  START       = 1;
  num_strokes = (int32_t) c.strokes.size ();
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    stroke_core (c.strokes[s].data (), (int) c.strokes[s].size (), false,
                 (int) s, num_strokes, sink);

  std::vector<bool> replaces;
  for (const Emitted &e : sink.polygons)
    replaces.push_back (e.replaces);
  EXPECT_EQ (replaces, c.replaces);
  EXPECT_EQ (START, 0);
}

INSTANTIATE_TEST_SUITE_P (Runs, RunEmission, testing::ValuesIn (run_cases),
                          [] (const auto &info) { return std::string (info.param.name); });

} // namespace
