// Tolerances below the smallest one: every stage of the stroke works to the
// smallest, so a run at 1e-300 hands over exactly what a run at 1e-4 does.

#include <vector>

#include "geometry.h"
#include "stroker_support.h"

namespace {

// A zigzag of `anchors` straight segments' anchors, handles on the anchors,
// at coordinates that binary fractions do not hold, so that the flattened
// samples of each segment lie off its line by rounding.
std::vector<double>
straight_zigzag (int anchors)
{
  std::vector<double> points;
  for (int k = 0; k < anchors; k++)
    {
      const double x = 13.37 + k * 37.71;
      const double y = k % 2 == 0 ? 977.9 : 21.3;
      for (int j = 0; j < 3; j++)
        points.insert (points.end (), { x, y });
    }
  return points;
}

struct FineCase
{
  const char         *name;
  std::vector<double> points;
  bool                closed;
  TaperValues         values;
};

const FineCase fine_cases[] = {
  { "straight_zigzag", straight_zigzag (100), false, settings (10, 2, 0, 0) },
  { "waves_round", wavy_path (40, 30.0, 20.0), false, settings (40, 3, 1, 1) },
  { "waves_closed_square_bevel", wavy_path (12, 50.0, 35.0), true, settings (5, 25, 2, 2) },
};

class FinestTolerance : public StrokerTestP<FineCase> {};

TEST_P (FinestTolerance, TinierTolerancesStrokeAsTheSmallestOne)
{
  const FineCase &c = GetParam ();
  tvals = c.values;
  tvals.tolerance = smallest_tolerance;
  const RecordingSink reference = stroke_alone (c.points, c.closed);
  ASSERT_FALSE (reference.polygons.empty ());

  for (double tolerance : { 0.99e-4, 1e-13, 1e-300, 4.9e-324 })
    {
      SCOPED_TRACE (::testing::Message () << "tolerance " << tolerance);
      tvals = c.values;
      tvals.tolerance = tolerance;
      const RecordingSink fine = stroke_alone (c.points, c.closed);
      ASSERT_EQ (fine.polygons.size (), reference.polygons.size ());
      for (std::size_t p = 0; p < fine.polygons.size (); p++)
        ASSERT_EQ (fine.polygons[p].coords, reference.polygons[p].coords) << "polygon " << p;
      EXPECT_EQ (fine.progress_values, reference.progress_values);
    }
}

INSTANTIATE_TEST_SUITE_P (
  Strokes, FinestTolerance, testing::ValuesIn (fine_cases),
  [] (const testing::TestParamInfo<FineCase> &info) { return info.param.name; });

// The zigzag's straight runs become one edge each at every tolerance: one
// polygon a segment, its join included (1e-13 and 1e-300 gave 132 321 and
// 270 270 when the simplification took the tolerance as it stood).
TEST_F (StrokerTest, StraightZigzagIsOnePolygonASegmentAtAnyTolerance)
{
  const std::vector<double> zigzag = straight_zigzag (100);
  for (double tolerance : { 0.5, 1e-4, 1e-13, 1e-300 })
    {
      tvals = settings (10, 2, 0, 0);
      tvals.exponent  = 1.0;   // linear: the taper law adds no vertex
      tvals.tolerance = tolerance;
      EXPECT_EQ (stroke_alone (zigzag).polygons.size (), 99u) << tolerance;
    }
}

} // namespace
