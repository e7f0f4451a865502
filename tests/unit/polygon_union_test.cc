// The union stage: the polygons of a run in, the outline to select out.

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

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

// The shortest distance from (x, y) to the union's outline: to an edge of
// the contours, but for the level edges that have the union on both sides
// (where the pieces of two bands meet).
double
distance_to_outline (const std::vector<Contour> &contours, double x, double y)
{
  double best = INFINITY;
  for_each_edge (contours, [&] (double ax, double ay, double bx, double by) {
    if (ay == by && encloses (contours, (ax + bx) / 2, ay - 1e-3)
        && encloses (contours, (ax + bx) / 2, ay + 1e-3))
      return;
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

// The union is built per band of rows of the image and handed over as the
// bands' pieces, which must meet along the band lines with neither gap nor
// overlap. Compared with one union of all the polygons at once (Clipper's,
// each polygon even-odd as GIMP fills it): what lies in only one of the two,
// the banded union filled by the even-odd rule as GIMP fills it, is no more
// than crack closing moves, and the same points lie in both near every band
// line. Each case runs down a 1000-pixel image, across several bands.
struct BandCase
{
  const char *name;
  std::vector<Polygon> (*polygons) ();
};

namespace cl = ClipperLib;

const Box kTall = { -1.0, -1.0, 401.0, 1001.0 };

cl::Path
to_path (const std::vector<double> &coords)
{
  cl::Path path;
  for (std::size_t k = 0; k + 1 < coords.size (); k += 2)
    path.push_back ({ static_cast<cl::cInt> (std::nearbyint (coords[k] * 256)),
                      static_cast<cl::cInt> (std::nearbyint (coords[k + 1] * 256)) });
  return path;
}

double
paths_area (const cl::Paths &paths)
{
  double area = 0.0;
  for (const cl::Path &p : paths)
    area += cl::Area (p);
  return std::fabs (area) / (256.0 * 256.0);
}

// A stroke 12 pixels wide zigzagging down the image, 40 segments.
std::vector<Polygon>
zigzag_stroke ()
{
  std::vector<double> points;
  for (int k = 0; k <= 40; k++)
    {
      const double x = k % 2 == 0 ? 20.0 : 380.0, y = 10.0 + 24.0 * k;
      points.insert (points.end (), { x, y, x, y, x, y });
    }
  tvals = settings (12, 12, 1, 1);
  std::vector<Polygon> out;
  for (const Emitted &e : stroke_alone (points).polygons)
    out.push_back (e.coords);
  return out;
}

// Quadrilaterals 150 pixels high whose width changes sign, each crossing
// itself on a band line or near one.
std::vector<Polygon>
crossing_bowties ()
{
  std::vector<Polygon> out;
  for (int k = 0; k < 12; k++)
    {
      const double x = 20 + 30 * k, y = 40 + 70 * k;
      out.push_back ({ x, y, x + 60, y + 150, x + 60, y, x, y + 150 });
    }
  return out;
}

// Polygons far larger than the image: a triangle whose edge crosses it
// slantwise, a quadrilateral crossing itself in the middle of it (filling
// two wedges) and small squares strewn across their edges.
std::vector<Polygon>
giant_polygons ()
{
  std::vector<Polygon> out = {
    { 100 - 1e6, 500 - 2e6, 100 + 1e6, 500 + 2e6, 100 - 1e6, 500 + 2e6 },
    { 250 - 1e6, 500 - 3e6, 250 + 1e6, 500 + 3e6, 250 + 1e6, 500 - 3e6, 250 - 1e6, 500 + 3e6 },
  };
  for (int k = 0; k < 60; k++)
    {
      const double x = 40 + 5.3 * k, y = 16.7 * k;
      out.push_back (rect (x, y, x + 7, y + 9));
    }
  return out;
}

// A frame of four bars round a hole taller than a band, a five-pointed star
// drawn in one line whose middle is wound twice, and a ring of squares.
std::vector<Polygon>
holes ()
{
  std::vector<Polygon> out = { rect (10, 100, 390, 140), rect (350, 100, 390, 900),
                               rect (10, 860, 390, 900), rect (10, 100, 50, 900) };
  for (int k = 0; k < 5; k++)
    {
      const double a = M_PI / 2 + k * 4 * M_PI / 5;
      const double x = 200 + 140 * std::cos (a), y = 500 - 300 * std::sin (a);
      if (k == 0)
        out.push_back ({});
      out.back ().insert (out.back ().end (), { x, y });
    }
  for (int k = 0; k < 40; k++)
    {
      const double a = 2 * M_PI * k / 40;
      const double x = 200 + 100 * std::cos (a), y = 500 + 330 * std::sin (a);
      out.push_back (rect (x - 9, y - 9, x + 9, y + 9));
    }
  return out;
}

class BandedUnions : public StrokerTestP<BandCase> {};

TEST_P (BandedUnions, MatchOneUnionOfAllThePolygons)
{
  const std::vector<Polygon> polygons = GetParam ().polygons ();
  PolygonUnion unite (kTall);
  START = 1;
  cl::Clipper plain;
  std::vector<double> clipped, scratch;
  for (const Polygon &p : polygons)
    {
      unite.polygon (p.data (), static_cast<int> (p.size ()));
      clip_polygon_to_box (p.data (), static_cast<int> (p.size ()), kTall, clipped, scratch);
      cl::Paths simple;
      cl::SimplifyPolygon (to_path (clipped), simple, cl::pftEvenOdd);
      plain.AddPaths (simple, cl::ptSubject, true);
    }
  cl::Paths reference;
  plain.Execute (cl::ctUnion, reference, cl::pftNonZero, cl::pftNonZero);
  const std::vector<Contour> contours = unite.contours ();

  cl::Paths banded, apart;
  for (const Contour &c : contours)
    banded.push_back (to_path (c));
  cl::Clipper diff;
  diff.AddPaths (banded, cl::ptSubject, true);
  diff.AddPaths (reference, cl::ptClip, true);
  diff.Execute (cl::ctXor, apart, cl::pftEvenOdd, cl::pftNonZero);
  double perimeter = 0.0;
  for (const cl::Path &p : reference)
    for (std::size_t k = 0; k < p.size (); k++)
      perimeter += std::hypot (static_cast<double> (p[k].X - p[(k + 1) % p.size ()].X),
                               static_cast<double> (p[k].Y - p[(k + 1) % p.size ()].Y)) / 256;
  EXPECT_GT (paths_area (reference), 1000.0);
  EXPECT_LT (paths_area (apart), perimeter * 0.5 / 256) << "perimeter " << perimeter;
  // The bands' pieces are joined again: the host gets the outline's own
  // contours, not one for every crossing of a band line (fewer where
  // contours touch: closing the cracks joins them there).
  EXPECT_LE (contours.size (), reference.size ());

  // Near each band line, every eighth of a pixel across the image, and a
  // quarter of a unit from the line (where a piece cut off its line by a
  // unit or two would leave a sliver between two bands), but for the points
  // that crack closing may move to the other side.
  std::vector<Contour> outline;
  for (const cl::Path &p : reference)
    {
      outline.emplace_back ();
      for (const cl::IntPoint &q : p)
        outline.back ().insert (outline.back ().end (), { q.X / 256.0, q.Y / 256.0 });
    }
  for (double line = 128; line < kTall.y1; line += 128)
    for (double dy : { -1.5, -0.5, -1.0 / 32, -1.0 / 1024, 1.0 / 1024, 1.0 / 32, 0.5, 1.5 })
      for (double x = kTall.x0 + 1.0 / 32; x < kTall.x1; x += 1.0 / 8)
        {
          const double y = line + dy;
          const bool in_reference = encloses (outline, x, y);
          if (in_reference != encloses (contours, x, y) && distance_to_outline (outline, x, y) > 0.05)
            ADD_FAILURE () << "at " << x << ", " << y << ": "
                           << (in_reference ? "a gap" : "an overlap");
        }
}

// Strokes whose polygons nearly share an edge across the stroke: the sliver
// between the two, a few 1/256 pixel wide, is a crack that GIMP paints as
// pixels at 95 to 98 % of the fill colour, unless the union closes it. It
// did so where the sliver was pinched shut at both ends and lay within one
// contour, and missed it where a band line or the image's edge cut it open,
// or where the polygons' corners do not quite meet: the union then came
// apart along it into contours that nearly touch, with a slit from the
// outline into the stroke. No point of
// the outline may lie deeper inside the stroke than half a pixel: the plain
// union of the core's polygons (each even-odd, as GIMP fills it), closed
// by 1/64 pixel so that no sliver is left in it and then shrunk by that
// much, holds none, at every vertex and every 1/16 of each edge.
struct OutlineCase
{
  const char *name;
  TaperValues values;
  std::vector<std::pair<bool, std::vector<double>>> strokes;   // closed, points
  double      image = 600;   // the image's width and height
};

TaperValues
values (double ws, double we, double exponent, double tolerance, int32_t cap, int32_t join,
        double miter_limit)
{
  TaperValues v = settings (ws, we, cap, join, miter_limit);
  v.exponent  = exponent;
  v.tolerance = tolerance;
  return v;
}

class SolidOutlines : public StrokerTestP<OutlineCase> {};

TEST_P (SolidOutlines, HaveNoVertexInside)
{
  const OutlineCase &c = GetParam ();
  tvals = c.values;
  RecordingSink sink;
  START       = 1;
  num_strokes = static_cast<int32_t> (c.strokes.size ());
  for (std::size_t k = 0; k < c.strokes.size (); k++)
    stroke_core (c.strokes[k].second.data (), static_cast<int> (c.strokes[k].second.size ()),
                 c.strokes[k].first, static_cast<int> (k), num_strokes, sink);

  const Box box = { -1, -1, c.image + 1, c.image + 1 };
  PolygonUnion unite (box);
  cl::Clipper plain;
  std::vector<double> clipped, scratch;
  for (const Emitted &e : sink.polygons)
    {
      START = e.replaces ? 1 : 0;
      unite.polygon (e.coords.data (), static_cast<int> (e.coords.size ()));
      clip_polygon_to_box (e.coords.data (), static_cast<int> (e.coords.size ()), box, clipped,
                           scratch);
      cl::Paths simple;
      cl::SimplifyPolygon (to_path (clipped), simple, cl::pftEvenOdd);
      plain.AddPaths (simple, cl::ptSubject, true);
    }
  cl::Paths reference, grown, closed, deep;
  plain.Execute (cl::ctUnion, reference, cl::pftNonZero, cl::pftNonZero);
  cl::ClipperOffset grow (100.0);
  grow.AddPaths (reference, cl::jtMiter, cl::etClosedPolygon);
  grow.Execute (grown, 4.0);
  cl::ClipperOffset close (100.0);
  close.AddPaths (grown, cl::jtMiter, cl::etClosedPolygon);
  close.Execute (closed, -4.0);
  cl::ClipperOffset shrink (2.0, 2.0);
  shrink.AddPaths (closed, cl::jtRound, cl::etClosedPolygon);
  shrink.Execute (deep, -0.5 * 256);

  const std::vector<Contour> contours = unite.contours ();
  ASSERT_FALSE (contours.empty ());
  int deep_points = 0;
  for_each_edge (contours, [&] (double x0, double y0, double x1, double y1) {
    for (int t = 0; t < 16; t++)
      {
        const double x = x0 + t / 16.0 * (x1 - x0), y = y0 + t / 16.0 * (y1 - y0);
        const cl::IntPoint q = { static_cast<cl::cInt> (std::nearbyint (x * 256)),
                                 static_cast<cl::cInt> (std::nearbyint (y * 256)) };
        int winding = 0;
        for (const cl::Path &d : deep)
          if (cl::PointInPolygon (q, d) != 0)
            winding += cl::Orientation (d) ? 1 : -1;
        if (winding != 0 && deep_points++ < 5)
          ADD_FAILURE () << "outline inside the stroke at " << x << ", " << y;
      }
  });
  EXPECT_EQ (deep_points, 0);
}

INSTANTIATE_TEST_SUITE_P (
  AcrossBandLines, SolidOutlines,
  ::testing::Values (
    // Wide straight diagonals that the taper law cuts into pieces: each
    // piece but the last has the centre-line point on the edge it shares
    // with the next, which the next has not.
    OutlineCase { "DiagonalShallow", values (40, 30, 4, 0.5, 2, 0, 10),
                  { { false, anchors_at ({ { 40, 70 }, { 520, 500 } }) } } },
    OutlineCase { "DiagonalOffGrid", values (40, 30, 4, 0.5, 2, 0, 10),
                  { { false, anchors_at ({ { 33.3, 41.7 }, { 547.1, 511.9 } }) } } },
    // Found by the randomised test in GIMP (seed 41, stroke 45): a tight
    // curve whose width grows fast, round caps, bevel joins.
    OutlineCase { "TightCurve",
                  values (22.46288105, 48.3440843, 0.1363651434, 0.234240683, 1, 2,
                          49.47109813),
                  { { false, { 237.4335014, 299.3363106, 278.5641486, 234.2325242, 319.6947958,
                               169.1287378, 206.0517045, 143.8721211, 268.1754484, 130.4460665,
                               330.2991922, 117.0200119 } } },
                  320 },
    // Seed 11, stroke 38: a closed curve whose closing join is cut by the
    // bottom edge of the image (the image and a margin of a pixel).
    OutlineCase { "ClosingJoinAtTheImagesEdge",
                  values (22.06610165, 52.28765151, 0.4323625036, 0.2491821263, 0, 1,
                          79.74692123),
                  { { true, { 271.1946527, 328.581124, 218.9925989, 308.7680943, 166.7905452,
                              288.9550647, -37.42717856, 261.8540095, 41.77911644, 275.1019373,
                              120.9854114, 288.3498651, 178.8624325, 426.0768114, 245.0720922,
                              357.1054167, 311.281752, 288.1340219 } } },
                  320 },
    // Seed 11, stroke 27: a wide closed zigzag with round joins, and a line
    // off the image.
    OutlineCase { "WideClosedZigzag",
                  values (123.4464707, 30.61873717, 3.835068299, 0.1386931059, 0, 1,
                          75.43110192),
                  { { true, anchors_at ({ { 199.8383777, 45.59034534 }, { 336.2331816, 304.0481484 },
                                          { 29.33473737, 120.6752713 }, { 83.01278852, 167.6849333 },
                                          { 316.2529181, 89.64756652 },
                                          { 197.9283082, 214.7321801 } }) },
                    { false, anchors_at ({ { 362.9635075, 137.8068709 },
                                           { 619.927378, 50.67189122 } }) } },
                  320 },
    // Seed 41, stroke 21: a wide closed curve reaching past the image.
    OutlineCase { "WideClosedCurve",
                  values (138.8584719, 48.29637269, 1.727914565, 0.06479259069, 1, 0,
                          97.76303792),
                  { { true, { -71.03142041, 123.8999168, -8.04352389, 65.35864008, 54.94437263,
                              6.817363314, -74.86894135, 237.8017147, -60.42347837, 227.4940052,
                              -45.97801538, 217.1862957, -12.2398313, 7.110273275, 46.74163241,
                              -8.678369137, 105.7230961, -24.46701155, 47.37378199, 157.9123746,
                              101.4254167, 133.675632, 155.4770515, 109.4388894, 317.5494574,
                              189.4765861, 271.7027471, 219.782416, 225.8560367,
                              250.0882459 } } },
                  320 }),
  [] (const ::testing::TestParamInfo<OutlineCase> &info) { return info.param.name; });

// At each band line, a square across it with a second square at its side
// whose top or bottom lies a unit or two (1/256 pixel) off the line: the
// outline has corners that near the line, within the distance that crack
// closing drops vertices at.
std::vector<Polygon>
corners_near_band_lines ()
{
  std::vector<Polygon> out;
  double x = 10;
  for (double line = 128; line < kTall.y1; line += 128)
    for (double units : { -2.0, -1.0, 1.0, 2.0 })
      {
        const double edge = line + units / 256;
        out.push_back (rect (x, line - 30, x + 30, line + 30));
        out.push_back (units < 0 ? rect (x + 29.5, edge, x + 40, line + 20)
                                 : rect (x + 29.5, line - 20, x + 40, edge));
        x += 45;
        if (x > 350)
          x = 10;
      }
  return out;
}

INSTANTIATE_TEST_SUITE_P (
  AcrossBands, BandedUnions,
  ::testing::Values (BandCase { "LongZigzag", zigzag_stroke },
                     BandCase { "CrossingBowties", crossing_bowties },
                     BandCase { "GiantPolygons", giant_polygons },
                     BandCase { "Holes", holes },
                     BandCase { "CornersNearBandLines", corners_near_band_lines }),
  [] (const ::testing::TestParamInfo<BandCase> &info) { return info.param.name; });

} // namespace
