// The stroke routine's work is bounded for any control points: a stroke
// whose flattened centre line would pass max_centre_line_vertices draws
// nothing, arcs past max_extra_arc_samples are left as chords, polygons are
// cut to the host's range, and heavy strokes of ordinary size still draw all
// of it, with progress that climbs to the end of their share.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "stroke_core.h"
#include "stroker_support.h"
#include "taper_values.h"

namespace {

using StrokeBounds = StrokerTest;

// Anchors (k, 0), k = 0 .. count - 1, with the handles on them: every
// segment is 1 pixel long and flat at once, and the simplification leaves
// the two ends. With `zigzag` every odd anchor lies that far off the line,
// so that past half the tolerance every vertex stays.
std::vector<double>
unit_steps (std::size_t count, double zigzag = 0.0)
{
  std::vector<double> points;
  points.reserve (6 * count);
  for (std::size_t k = 0; k < count; k++)
    for (int j = 0; j < 3; j++)
      points.insert (points.end (), { static_cast<double> (k), k % 2 == 1 ? zigzag : 0.0 });
  return points;
}

// Whether a few points are covered, as the polygons come, and how many
// polygons and whether the progress climbs.
class ProbeSink final : public StrokeSink
{
public:
  explicit ProbeSink (std::vector<Point> probes)
    : probes (std::move (probes)), covered (this->probes.size (), false) {}

  void polygon (const double *coords, int count) override
  {
    polygons++;
    take_start ();
    const std::vector<double> poly (coords, coords + count);
    for (std::size_t k = 0; k < probes.size (); k++)
      if (! covered[k] && inside_polygon (poly, probes[k].x, probes[k].y))
        covered[k] = true;
  }
  void progress (double fraction) override
  {
    climbs = climbs && fraction >= last;
    last = fraction;
  }

  std::vector<Point> probes;
  std::vector<bool>  covered;
  std::size_t        polygons = 0;
  double             last = 0.0;
  bool               climbs = true;
};

// The bound counts the vertices of the simplified line: a straight line cut
// into any number of pieces draws as one polygon, a line of the budget's
// corners is built whole, and one of more corners is stroked in pieces:
// all of it, tapered over its whole length, with progress that climbs.
TEST_F (StrokeBounds, AStrokeOfTheBudgetIsBuiltWholeOneOfMoreInPieces)
{
  tvals = settings (10, 2, 0, 0);
  tvals.exponent  = 1.0;   // the taper law adds no vertex
  CentreLine line;
  const std::vector<double> straight = unit_steps (max_centre_line_vertices + 1);
  ASSERT_TRUE (build_centre_line (straight.data (), static_cast<int> (straight.size ()),
                                  false, line));
  EXPECT_EQ (line.xs.size (), 2u);
  EXPECT_EQ (stroke_alone (straight).polygons.size (), 1u);

  const std::vector<double> at_budget = unit_steps (max_centre_line_vertices, 0.3);
  ASSERT_TRUE (build_centre_line (at_budget.data (), static_cast<int> (at_budget.size ()),
                                  false, line));
  EXPECT_EQ (line.xs.size (), max_centre_line_vertices);

  const std::size_t n = max_centre_line_vertices + 1;
  const std::vector<double> past = unit_steps (n, 0.3);
  bool too_long = false;
  EXPECT_FALSE (build_centre_line (past.data (), static_cast<int> (past.size ()),
                                   false, line, nullptr, &too_long));
  EXPECT_TRUE (too_long);

  // Along the line at its start, either side of the middle anchor where two
  // pieces meet, and at its end; and across it at the middle, where the
  // law's half width is 3 (a piece tapered over its own length alone would
  // start there at 5).
  const double mid = static_cast<double> (n / 2);
  ProbeSink sink ({ { 0.5, 0 }, { mid - 0.5, 0 }, { mid, 0 }, { mid + 0.5, 0 },
                    { static_cast<double> (n) - 1.5, 0 },
                    { mid + 0.25, 2.5 }, { mid + 0.25, -2.5 }, { mid + 0.25, 4.2 } });
  START = 1;
  stroke_core (past.data (), static_cast<int> (past.size ()), false, 0, 1, sink);
  for (std::size_t k = 0; k < 7; k++)
    EXPECT_TRUE (sink.covered[k]) << "at " << sink.probes[k].x << ", " << sink.probes[k].y;
  EXPECT_FALSE (sink.covered[7]) << "as wide as the law, not wider";
  EXPECT_GE (sink.polygons, n - 1);
  EXPECT_TRUE (sink.climbs);
  EXPECT_DOUBLE_EQ (sink.last, 1.0);

  // Closed, in pieces too: the line comes back along the axis from its last
  // anchor to its first, where it starts 10 wide again.
  ProbeSink ring ({ { mid, 0.1 }, { 0.5, 4.5 }, { 0.5, -4.5 },
                    { static_cast<double> (n) - 1.5, 0.5 } });
  START = 1;
  stroke_core (past.data (), static_cast<int> (past.size ()), true, 0, 1, ring);
  for (std::size_t k = 0; k < ring.probes.size (); k++)
    EXPECT_TRUE (ring.covered[k]) << "closed, at " << ring.probes[k].x << ", " << ring.probes[k].y;
  EXPECT_TRUE (ring.climbs);
}

// Found by the fuzzer: one segment whose handles lie near 6e144 is never
// flat before the depth limit, and gave 2^20 polygons. Now the stroke draws
// nothing, as do many such segments (1e300 apart, the flatness measure
// overflows in every piece).
TEST_F (StrokeBounds, SegmentsAtTheDepthLimitDrawNothing)
{
  const std::vector<double> one_segment = {
    -0x1.ep+6, 0.0,                                // incoming handle
    0.0, 0.0,                                      // anchor
    0x1.000000037p+481, 0x0.00000000000040p-1022,  // outgoing handle
    0.0, 0x1p+481,                                 // incoming handle
    0x0.000000000000cp-1022, 0.0,                  // anchor
    0.0, 0x1p+481,                                 // outgoing handle
  };
  const std::vector<double> far_out = [] {
    std::vector<double> points;
    for (int k = 0; k < 8; k++)
      {
        const double y = k % 2 == 0 ? 1e300 : -1e300;
        points.insert (points.end (), { k * 1e299, -y, k * 1e299, 0.0, k * 1e299, y });
      }
    return points;
  } ();

  for (int32_t cap : { 0, 1, 2 })
    for (const std::vector<double> *points : { &one_segment, &far_out })
      {
        tvals.cap = cap;
        const RecordingSink sink = stroke_alone (*points);
        EXPECT_TRUE (sink.polygons.empty ()) << "cap " << cap;
        EXPECT_TRUE (sink.progress_values.empty ()) << "cap " << cap;
      }
}

// A closed circle of radius r through four anchors, handles of the usual
// 0.5523 r.
std::vector<double>
circle (double r)
{
  const double k = 0.5523 * r;
  return { r, -k, r, 0, r, k,
           k, r, 0, r, -k, r,
           -r, k, -r, 0, -r, -k,
           -k, -r, 0, -r, k, -r };
}

// Counts the polygons, which are many here, and keeps the progress values.
class CountingSink final : public StrokeSink
{
public:
  std::size_t         polygons = 0;
  std::vector<double> progress_values;

  void polygon (const double *, int) override { polygons++; }
  void progress (double fraction) override { progress_values.push_back (fraction); }
};

TEST_F (StrokeBounds, HeavyOrdinaryStrokesDrawAllOfIt)
{
  struct Case
  {
    const char         *name;
    std::vector<double> points;
    bool                closed;
    double              tolerance;
    std::size_t         after_loop;   // the closing join, or two round caps
  };
  const Case cases[] = {
    { "circle of radius 1e6 at the finest tolerance", circle (1e6), true, 1e-4, 1 },
    { "20 000 curved anchors 5 pixels apart", wavy_path (20000, 5, 20), false, 0.05, 2 },
  };
  for (const Case &c : cases)
    {
      tvals = settings (10, 2, 1, 1);
      tvals.tolerance = c.tolerance;
      CentreLine line;
      ASSERT_TRUE (build_centre_line (c.points.data (), static_cast<int> (c.points.size ()),
                                      c.closed, line)) << c.name;
      ASSERT_GT (line.xs.size (), std::size_t (1) << 17) << c.name;

      // As the third of four strokes: n - 2 vertex polygons, the last
      // segment, then the closing join or the round caps; progress from
      // above 2/4 up to 3/4.
      CountingSink sink;
      stroke_core (c.points.data (), static_cast<int> (c.points.size ()), c.closed,
                   2, 4, sink);
      const std::size_t n = line.xs.size ();
      EXPECT_EQ (sink.polygons, n - 1 + c.after_loop) << c.name;
      ASSERT_EQ (sink.progress_values.size (), n - 2) << c.name;
      EXPECT_GT (sink.progress_values.front (), 0.5) << c.name;
      EXPECT_EQ (sink.progress_values.back (), 0.75) << c.name;
      for (std::size_t k = 1; k < sink.progress_values.size (); k++)
        ASSERT_GT (sink.progress_values[k], sink.progress_values[k - 1]) << c.name << " at " << k;
    }
}

// Samples of the round join of every vertex polygon (2m + 12 doubles for m
// samples), in order.
std::vector<std::size_t>
join_samples (const RecordingSink &sink)
{
  std::vector<std::size_t> m;
  for (std::size_t k = 0; k + 1 < sink.polygons.size (); k++)
    m.push_back ((sink.polygons[k].coords.size () - 12) / 2);
  return m;
}

// Anchors zigzagging between x = 0 and x = `run`, one pixel further down
// each time.
std::vector<double>
zigzag (int anchors, double run)
{
  std::vector<double> points;
  for (int k = 0; k < anchors; k++)
    {
      const double x = k % 2 == 0 ? 0.0 : run;
      points.insert (points.end (), { x, 1.0 * k, x, 1.0 * k, x, 1.0 * k });
    }
  return points;
}

// A staircase of right angles, 10 pixels a step.
std::vector<double>
staircase (int anchors)
{
  std::vector<double> points;
  for (int k = 0; k < anchors; k++)
    {
      const double x = 10.0 * ((k + 1) / 2), y = 10.0 * (k / 2);
      points.insert (points.end (), { x, y, x, y, x, y });
    }
  return points;
}

// Near-hairpin joins as wide as 2^30 tolerances each take 2^16 samples: 13
// million points for 200 of them. The first join is round; once the
// allowance is spent, the rest are chords.
TEST_F (StrokeBounds, ArcsPastTheAllowanceAreChords)
{
  tvals = settings (2e6, 2e6, 0, 1);
  tvals.tolerance = 1e-3;
  const RecordingSink sink = stroke_alone (zigzag (200, 100));
  const std::vector<std::size_t> m = join_samples (sink);
  ASSERT_EQ (m.size (), 198u);
  EXPECT_EQ (m.front (), 65536u);
  std::size_t extra = 0;
  for (std::size_t samples : m)
    extra += samples - 1;
  EXPECT_LE (extra, max_extra_arc_samples);
  EXPECT_EQ (m.back (), 1u);
}

TEST_F (StrokeBounds, OrdinaryRoundJoinsStayRound)
{
  tvals = settings (200, 200, 0, 1);
  const RecordingSink sink = stroke_alone (staircase (20000));
  const std::vector<std::size_t> m = join_samples (sink);
  ASSERT_EQ (m.size (), 19998u);
  for (std::size_t k = 0; k < m.size (); k++)
    ASSERT_EQ (m[k], 16u) << "join " << k;
}

// Even-odd test of (x, y) against a polygon of interleaved coordinates.
bool
inside (const std::vector<double> &poly, double x, double y)
{
  bool in = false;
  const std::size_t n = poly.size ();
  for (std::size_t k = 0, j = n - 2; k < n; j = k, k += 2)
    if ((poly[k + 1] > y) != (poly[j + 1] > y)
        && x < poly[j] + (y - poly[j + 1]) * (poly[k] - poly[j]) / (poly[k + 1] - poly[j + 1]))
      in = ! in;
  return in;
}

bool
in_host_range (const RecordingSink &sink)
{
  for (const Emitted &e : sink.polygons)
    for (double c : e.coords)
      if (! (std::fabs (c) <= host_coordinate_limit))
        return false;
  return true;
}

// GIMP's scan conversion wraps coordinates past 2^23: a path 2^24 pixels off
// the image painted on it. Polygons are cut to the host's range, and what
// lies on any image stays as it was.
TEST_F (StrokeBounds, PolygonsAreCutToTheHostsRange)
{
  tvals = settings (20, 20, 0, 0);
  const double off = 16777216.0;   // 2^24
  const RecordingSink far = stroke_alone (anchors_at ({ { off + 10, 50 }, { off + 190, 50 } }));
  EXPECT_TRUE (far.polygons.empty ());
  EXPECT_EQ (START, 1) << "nothing was handed over";

  // A slanted line from far out through the image: inside the range, the
  // cut polygon holds exactly the points within the half width of 10.
  const double slope = 0.25;
  const auto line_y = [&] (double x) { return 50.0 + slope * x; };
  const RecordingSink slanted =
    stroke_alone (anchors_at ({ { -1e9, line_y (-1e9) }, { 1e9, line_y (1e9) } }));
  ASSERT_EQ (slanted.polygons.size (), 1u);
  EXPECT_TRUE (in_host_range (slanted));
  const double across = 10.0 * std::sqrt (1.0 + slope * slope);   // half width, vertically
  for (double x : { 0.0, 100.0, 524288.0, -3e6 })
    {
      EXPECT_TRUE (inside (slanted.polygons[0].coords, x, line_y (x) + across - 0.01)) << x;
      EXPECT_TRUE (inside (slanted.polygons[0].coords, x, line_y (x) - across + 0.01)) << x;
      EXPECT_FALSE (inside (slanted.polygons[0].coords, x, line_y (x) + across + 0.01)) << x;
    }

  // Widths of 1e300: each segment's quadrilateral covers its whole strip of
  // every image, round caps and joins included.
  for (int32_t cap : { 0, 1 })
    {
      tvals = settings (1e300, 1e300, cap, 1);
      const RecordingSink wide = stroke_alone (anchors_at ({ { 10, 50 }, { 190, 50 }, { 190, 90 } }));
      ASSERT_EQ (wide.polygons.size (), cap == 1 ? 4u : 2u);
      EXPECT_TRUE (in_host_range (wide)) << "cap " << cap;
      for (Point p : { Point { 100, 0 }, Point { 100, 524288 } })
        EXPECT_TRUE (inside (wide.polygons[0].coords, p.x, p.y)) << p.y << " cap " << cap;
      for (Point p : { Point { 0, 70 }, Point { 524288, 70 } })
        EXPECT_TRUE (inside (wide.polygons[1].coords, p.x, p.y)) << p.x << " cap " << cap;
    }
}

} // namespace

namespace {

using FarAnchors = StrokerTest;

// Paths with one anchor 1e12 pixels off a 200 x 100 image, cut to a region
// around the image before they are flattened, cover on the image what the
// same paths ended 1000 pixels off cover, for every cap and join; flattened
// whole they could not be followed within the tolerance and drew nothing.
TEST_F (FarAnchors, StrokeWhatLiesOnTheImage)
{
  struct Case
  {
    const char        *name;
    std::vector<Point> far;
    std::vector<Point> near;
  };
  const Case cases[] = {
    { "line", { { 100, 50 }, { 1e12, 50 } }, { { 100, 50 }, { 1000, 50 } } },
    { "l", { { 20, 20 }, { 150, 80 }, { 1e12, 80 } }, { { 20, 20 }, { 150, 80 }, { 1000, 80 } } },
    { "far_start", { { -1e12, 30 }, { 120, 30 }, { 120, 90 } },
      { { -1000, 30 }, { 120, 30 }, { 120, 90 } } },
  };
  const Box image { -1.0, -1.0, 201.0, 101.0 };
  for (int32_t cap : { 0, 1, 2 })
    for (int32_t join : { 0, 1, 2 })
      for (const Case &c : cases)
        {
          tvals = settings (8, 8, cap, join);
          const std::vector<double> far = [&] {
            std::vector<double> p;
            for (Point a : c.far)
              p.insert (p.end (), { a.x, a.y, a.x, a.y, a.x, a.y });
            return p;
          } ();
          CentreLine line;
          EXPECT_FALSE (build_centre_line (far.data (), (int) far.size (), false, line))
            << c.name << ": whole, it cannot be followed";
          ASSERT_TRUE (build_centre_line (far.data (), (int) far.size (), false, line, &image))
            << c.name;
          EXPECT_LT (line.xs.size (), 40u) << c.name;

          RecordingSink cut;
          START = 1;
          stroke_core (far.data (), (int) far.size (), false, 0, 1, cut, &image);
          std::vector<double> near;
          for (Point a : c.near)
            near.insert (near.end (), { a.x, a.y, a.x, a.y, a.x, a.y });
          const RecordingSink want = stroke_alone (near);
          int differ = 0;
          for (double x = 0.3; x < 200; x += 1.0)
            for (double y = 0.3; y < 100; y += 1.0)
              if (covered_at (cut, x, y) != covered_at (want, x, y) && differ++ < 3)
                ADD_FAILURE () << c.name << " cap " << cap << " join " << join
                               << " differs at " << x << ", " << y;
        }
}

} // namespace
