// The union stage: the polygons of a run in, the outline to select out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "case_names.h"
#include "polygon_union.h"
#include "stroker_support.h"

namespace {

const Box kImage = { -1.0, -1.0, 201.0, 101.0 };

// Whether the contours enclose (x, y) under the even-odd rule, as GIMP fills
// them.
bool
encloses (const std::vector<Contour> &contours, double x, double y)
{
  bool inside = false;
  for_each_edge (contours, [&] (double x0, double y0, double x1, double y1) {
    if ((y0 > y) != (y1 > y) && x < x0 + (y - y0) * (x1 - x0) / (y1 - y0))
      inside = ! inside;
  });
  return inside;
}

// The shortest distance from (x, y) to an edge of the contours.
double
distance_to_outline (const std::vector<Contour> &contours, double x, double y)
{
  double best = INFINITY;
  for_each_edge (contours, [&] (double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0.0;
    t = std::fmin (std::fmax (t, 0.0), 1.0);
    best = std::fmin (best, std::hypot (x - ax - t * dx, y - ay - t * dy));
  });
  return best;
}

using Polygon = std::vector<double>;

Polygon
rect (double x0, double y0, double x1, double y1)
{
  return { x0, y0, x1, y0, x1, y1, x0, y1 };
}

struct UnionCase
{
  const char          *name;
  std::vector<Polygon> polygons;   // the run's first replaces, the rest add
  double               area;
  std::vector<Point>   inside;
  std::vector<Point>   outside;
};

class Unions : public StrokerTestP<UnionCase> {};

TEST_P (Unions, EncloseWhatTheHostWouldSelect)
{
  const UnionCase &c = GetParam ();
  PolygonUnion unite (kImage);
  START = 1;
  for (const Polygon &p : c.polygons)
    unite.polygon (p.data (), static_cast<int> (p.size ()));
  const std::vector<Contour> contours = unite.contours ();

  EXPECT_NEAR (enclosed_area (contours), c.area, 0.05);
  for (Point p : c.inside)
    EXPECT_TRUE (encloses (contours, p.x, p.y)) << p.x << ", " << p.y;
  for (Point p : c.outside)
    EXPECT_FALSE (encloses (contours, p.x, p.y)) << p.x << ", " << p.y;
}

// A five-pointed star drawn in one line, each point 40 from its centre
// (100, 50): its middle pentagon is wound around twice.
Polygon
pentagram ()
{
  Polygon star;
  for (int k = 0; k < 5; k++)
    {
      const double a = M_PI / 2 + k * 4 * M_PI / 5;
      star.insert (star.end (), { 100 + 40 * std::cos (a), 50 - 40 * std::sin (a) });
    }
  return star;
}

// The star's points alone: the star's outline (ten corners, the inner ones
// r = 40 sin 18 / sin 126 from the centre) less the middle pentagon, which
// the even-odd rule leaves out.
const double kInner = 40.0 * std::sin (M_PI / 10) / std::sin (7 * M_PI / 10);
const double kStarPoints = 5 * 40.0 * kInner * std::sin (M_PI / 5)
                           - 2.5 * kInner * kInner * std::sin (2 * M_PI / 5);

INSTANTIATE_TEST_SUITE_P (
  Polygons, Unions,
  ::testing::Values (
    UnionCase { "OverlappingSquares", { rect (10, 10, 30, 30), rect (20, 20, 40, 40) },
                700, { { 25, 25 }, { 15, 15 }, { 35, 35 } }, { { 35, 15 }, { 15, 35 } } },
    UnionCase { "SeparateSquares", { rect (10, 10, 20, 20), rect (50, 10, 60, 20) },
                200, { { 15, 15 }, { 55, 15 } }, { { 35, 15 } } },
    // Either way round: a clockwise polygon is not a hole.
    UnionCase { "TurningEitherWay",
                { rect (10, 10, 30, 30), { 20, 20, 20, 40, 40, 40, 40, 20 } },
                700, { { 25, 25 }, { 35, 35 } }, {} },
    // Four bars around a square: the union has a hole.
    UnionCase { "Ring",
                { rect (10, 10, 50, 20), rect (40, 10, 50, 50), rect (10, 40, 50, 50),
                  rect (10, 10, 20, 50) },
                1600 - 400, { { 15, 15 }, { 45, 45 } }, { { 30, 30 } } },
    // A quadrilateral whose width changes sign: it crosses itself, and both
    // lobes are filled.
    UnionCase { "Bowtie", { { 10, 10, 50, 50, 50, 10, 10, 50 } },
                800, { { 20, 30 }, { 40, 30 } }, { { 30, 15 }, { 30, 45 } } },
    UnionCase { "Pentagram", { pentagram () }, kStarPoints,
                { { 100, 15 } }, { { 100, 50 }, { 100, 5 } } },
    // The star's middle is filled when another polygon covers it.
    UnionCase { "PentagramOverASquare", { pentagram (), rect (95, 45, 105, 55) },
                kStarPoints + 100, { { 100, 15 }, { 100, 50 } }, {} },
    // Only the image and its margin of a pixel count.
    UnionCase { "PastTheImage", { rect (-500, 40, 150, 60) }, 151 * 20,
                { { 0, 50 } }, { { -2, 50 } } },
    UnionCase { "OverTheImage", { rect (-1e6, -1e6, 1e6, 1e6), rect (10, 10, 20, 20) },
                202 * 102, { { 100, 50 } }, {} },
    UnionCase { "OffTheImage", { rect (300, 10, 400, 20) }, 0, {}, { { 350, 15 } } },
    UnionCase { "Degenerate",
                { { 10, 10, 20, 20, 30, 30 }, { 10, 10, 20, 10 }, { 5, 5, 5, 5, 5, 5 } },
                0, {}, { { 20, 20 } } }),
  [] (const ::testing::TestParamInfo<UnionCase> &info) { return info.param.name; });

TEST_F (StrokerTest, AReplacingPolygonStartsTheUnionAfresh)
{
  PolygonUnion unite (kImage);
  const Polygon first = rect (10, 10, 20, 20), second = rect (50, 10, 60, 20);
  START = 1;
  unite.polygon (first.data (), 8);
  unite.polygon (second.data (), 8);
  START = 1;
  unite.polygon (second.data (), 8);
  const std::vector<Contour> contours = unite.contours ();
  EXPECT_NEAR (enclosed_area (contours), 100, 1e-9);
  EXPECT_FALSE (encloses (contours, 15, 15));
  EXPECT_EQ (START, 0);
}

TEST_F (StrokerTest, NothingHandedOverGivesNoContours)
{
  PolygonUnion unite (kImage);
  EXPECT_TRUE (unite.contours ().empty ());
}

TEST_F (StrokerTest, ProgressIsHandedOnUnchanged)
{
  std::vector<double> seen;
  PolygonUnion unite (kImage, [&] (double f) { seen.push_back (f); });
  unite.progress (0.25);
  unite.progress (1.0);
  EXPECT_EQ (seen, (std::vector<double> { 0.25, 1.0 }));
}

// Wide strokes along curves: their polygons meet along edges that nearly
// coincide, and the union must have no crack there (a sliver of the
// outline, which GIMP paints as a light line). Away from the ends, every
// point of the centre line lies a half width, less the flattening's
// tolerance, from the outline. Each curve is one cubic, 40 pixels wide; the
// plain union of the first three has slivers reaching the centre line.
struct SolidCase
{
  const char *name;
  int32_t     cap;
  int32_t     join;
};

class SolidStrokes : public StrokerTestP<SolidCase> {};

TEST_P (SolidStrokes, HaveNoCrackInside)
{
  tvals = settings (40, 40, GetParam ().cap, GetParam ().join);
  tvals.exponent = 1;
  const std::vector<std::vector<double>> curves = {
    { 30, 150, 30, 150, 120, 20, 280, 280, 370, 150, 370, 150 },
    { 40, 250, 40, 250, 60, 20, 340, 20, 360, 250, 360, 250 },
    { 50, 50, 50, 50, 350, 80, 50, 220, 350, 250, 350, 250 },
    { 60, 150, 60, 150, 100, 100, 300, 100, 340, 150, 340, 150 },
  };
  for (const std::vector<double> &points : curves)
    {
      PolygonUnion unite ({ -1, -1, 401, 301 });
      START       = 1;
      num_strokes = 1;
      stroke_core (points.data (), 12, false, 0, 1, unite);
      const std::vector<Contour> contours = unite.contours ();

      CentreLine line;
      ASSERT_TRUE (build_centre_line (points.data (), 12, false, line));
      for (std::size_t k = 0; k + 1 < line.xs.size (); k++)
        for (double s : { 0.0, 0.5 })   // each vertex and the middle of its segment
          {
            if (line.arclen[k] < 0.1 || line.arclen[k] > 0.9)
              continue;
            const double x = (1 - s) * line.xs[k] + s * line.xs[k + 1];
            const double y = (1 - s) * line.ys[k] + s * line.ys[k + 1];
            EXPECT_GT (distance_to_outline (contours, x, y), 20.0 - 0.5)
              << "curve from " << points[2] << ", " << points[3] << " at " << x << ", " << y;
          }
    }
}

INSTANTIATE_TEST_SUITE_P (
  CapsAndJoins, SolidStrokes,
  ::testing::Values (SolidCase { "ButtMiter", 0, 0 }, SolidCase { "RoundRound", 1, 1 },
                     SolidCase { "SquareBevel", 2, 2 }),
  [] (const ::testing::TestParamInfo<SolidCase> &info) { return info.param.name; });

// Polygons that nothing overlaps come out exactly, to 1/256 pixel: GIMP's
// scan conversion turns them into the same pixels.
TEST_F (StrokerTest, KeepsASeparatePolygonExactly)
{
  const Polygon quad = { 144.253042, 69.156526, 244.253042, 99.156526,
                         255.746958, 60.843474, 155.746958, 30.843474 };
  PolygonUnion unite ({ -1, -1, 401, 301 });
  START = 1;
  unite.polygon (quad.data (), 8);
  const std::vector<Contour> contours = unite.contours ();
  ASSERT_EQ (contours.size (), 1u);
  ASSERT_EQ (contours[0].size (), 8u);
  for (std::size_t k = 0; k < 8; k += 2)
    {
      bool found = false;
      for (std::size_t j = 0; j < 8; j += 2)
        found = found || (contours[0][j] == std::nearbyint (quad[k] * 256) / 256
                          && contours[0][j + 1] == std::nearbyint (quad[k + 1] * 256) / 256);
      EXPECT_TRUE (found) << quad[k] << ", " << quad[k + 1];
    }
}

// Memory follows the outline: a hundred thousand polygons heaped on one
// spot are never all held (400 000 points), only the union of those seen and
// a batch.
TEST_F (StrokerTest, HoldsTheOutlineNotThePolygons)
{
  PolygonUnion unite (kImage);
  START = 1;
  std::size_t most = 0;
  for (int k = 0; k < 100000; k++)
    {
      const double x = 20 + (k * 37) % 60, y = 20 + (k * 53) % 50;
      const Polygon p = { x, y, x + 10, y + 1, x + 9, y + 11, x - 1, y + 10 };
      unite.polygon (p.data (), 8);
      most = std::max (most, unite.points_held ());
    }
  EXPECT_LT (most, 40000u);
  EXPECT_GT (enclosed_area (unite.contours ()), 60.0 * 50.0);
}

} // namespace
