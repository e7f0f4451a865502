// The taper law between the vertices of the centre line: the vertices that
// follow_taper_law adds, their bound, and the outline that the polygon
// stages lay around them, whose half width keeps to the law between
// vertices for every cap and join.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "stroker_support.h"

namespace {

// The law as the settings give it: the full width at fraction f, thin at
// both ends by the distance from the middle.
double
law_width (const TaperValues &v, double f)
{
  const double t = v.taper_shape == taper_both_ends ? std::fabs (2.0 * f - 1.0) : f;
  const double p = std::pow (t, v.exponent);
  return (1.0 - p) * v.width_start + p * v.width_end;
}

// The largest amount by which the half width, interpolated straight between
// fractions a and b, strays from the law, sampled at `steps` steps.
double
sampled_stray (const TaperValues &v, double a, double b, int steps = 512)
{
  const double ha = 0.5 * law_width (v, a), hb = 0.5 * law_width (v, b);
  double most = 0.0;
  for (int k = 1; k < steps; k++)
    {
      const double t = static_cast<double> (k) / steps;
      most = std::max (most, std::fabs ((1 - t) * ha + t * hb
                                        - 0.5 * law_width (v, a + t * (b - a))));
    }
  return most;
}

// A centre line as the arc length leaves it, from its vertices.
CentreLine
measured (std::initializer_list<Point> vertices)
{
  CentreLine line;
  double total = 0.0;
  for (Point p : vertices)
    {
      if (! line.xs.empty ())
        total += std::hypot (p.x - line.xs.back (), p.y - line.ys.back ());
      line.xs.push_back (p.x);
      line.ys.push_back (p.y);
      line.arclen.push_back (total);
    }
  for (double &a : line.arclen)
    a /= total;
  return line;
}

// Whether the split line keeps every vertex of `given` in order, bit for
// bit, and adds only points on their segment at the share of the stroke
// that their arclen says. Returns the index in `split` of each given vertex.
std::vector<std::size_t>
expect_split_of (const CentreLine &given, const CentreLine &split)
{
  std::vector<std::size_t> at;
  std::size_t k = 0;
  for (std::size_t j = 0; j < split.xs.size () && k < given.xs.size (); j++)
    if (split.xs[j] == given.xs[k] && split.ys[j] == given.ys[k]
        && split.arclen[j] == given.arclen[k])
      {
        at.push_back (j);
        k++;
      }
  EXPECT_EQ (at.size (), given.xs.size ()) << "a vertex of the given line went";
  EXPECT_EQ (split.xs.size (), split.ys.size ());
  EXPECT_EQ (split.xs.size (), split.arclen.size ());
  if (at.size () != given.xs.size () || at.front () != 0 || at.back () + 1 != split.xs.size ())
    {
      ADD_FAILURE () << "the ends moved";
      return at;
    }

  for (std::size_t s = 1; s < at.size (); s++)
    {
      const double x0 = given.xs[s - 1], y0 = given.ys[s - 1];
      const double dx = given.xs[s] - x0, dy = given.ys[s] - y0;
      const double a  = given.arclen[s - 1], b = given.arclen[s];
      const double len2 = dx * dx + dy * dy;
      for (std::size_t j = at[s - 1] + 1; j < at[s]; j++)
        {
          const double px = split.xs[j] - x0, py = split.ys[j] - y0;
          const double along = (px * dx + py * dy) / len2;
          const double off   = (px * dy - py * dx) / std::sqrt (len2);
          EXPECT_NEAR (off, 0.0, 1e-9 * std::sqrt (len2)) << "vertex " << j << " off its segment";
          EXPECT_NEAR (along, (split.arclen[j] - a) / (b - a), 1e-9) << "vertex " << j;
        }
    }
  for (std::size_t j = 1; j < split.xs.size (); j++)
    {
      EXPECT_GT (split.arclen[j], split.arclen[j - 1]) << j;
      EXPECT_NE (std::hypot (split.xs[j] - split.xs[j - 1], split.ys[j] - split.ys[j - 1]), 0.0) << j;
    }
  return at;
}

// ---------------------------------------------------------------------------
// The split rule, on given centre lines.

struct Widths
{
  const char *name;
  double      start;
  double      end;
};

const Widths widths[] = {
  { "30_to_2", 30, 2 },
  { "2_to_30", 2, 30 },
  { "10_to_minus_10", 10, -10 },
  { "image_wide", 524288, 0 },
};

struct GivenLine
{
  const char *name;
  CentreLine  line;
};

const GivenLine given_lines[] = {
  { "straight", measured ({ { 20, 150 }, { 380, 150 } }) },
  { "polyline", measured ({ { 0, 0 }, { 250, 0 }, { 250, 40 }, { 30, 200 }, { 31, 201 } }) },
  // From 30 to 2 at exponent 4 and tolerance 0.5 the last segment strays by
  // 0.21, within 0.25, though it is a little longer than the pieces the law
  // is cut into where it strays.
  { "last_segment_follows", measured ({ { 0, 0 }, { 89.44, 0 }, { 100, 0 } }) },
};

// Splits `given` by the law of these settings in `shape` and checks the
// pieces and their count.
void
expect_split_rule (const GivenLine &given, const Widths &w, double exponent, double tolerance,
                   int32_t shape)
{
  tvals = settings (w.start, w.end, 0, 0);
  tvals.exponent    = exponent;
  tvals.tolerance   = tolerance;
  tvals.taper_shape = shape;
  const double allowed = 0.5 * std::max (tolerance, 1e-4);
  // What rounding the half widths, as large as the widths, leaves.
  const double rounding = 1e-12 * std::max (std::fabs (w.start), std::fabs (w.end));

  CentreLine line = given.line;
  follow_taper_law (line);
  const std::vector<std::size_t> at = expect_split_of (given.line, line);

  // Every piece keeps to the law. Exponents below 1 fall steeply at f = 0,
  // faster than the doubles can place vertices along the segment: there a
  // piece may stray further but is shorter than the allowance, so that its
  // outline, which joins the same two edge points as the law, lies within
  // the allowance of the law's edge all the same.
  for (std::size_t j = 1; j < line.xs.size (); j++)
    {
      const double stray = sampled_stray (tvals, line.arclen[j - 1], line.arclen[j]);
      const double piece = std::hypot (line.xs[j] - line.xs[j - 1], line.ys[j] - line.ys[j - 1]);
      EXPECT_TRUE (stray <= allowed + rounding || piece <= allowed)
        << "piece " << j << " of " << line.xs.size () << " strays by " << stray
        << " over " << piece << " pixels";
    }

  // A given segment that keeps to the law already is left whole, but for
  // the middle of a law thin at both ends, which always gets its vertex.
  for (std::size_t s = 1; s < at.size (); s++)
    {
      const double a = given.line.arclen[s - 1], b = given.line.arclen[s];
      const bool followed = sampled_stray (tvals, a, b) < 0.9 * allowed;
      const std::size_t middle = shape == taper_both_ends && a < 0.5 && b > 0.5 ? 1 : 0;
      EXPECT_TRUE (! followed || at[s] <= at[s - 1] + 1 + middle)
        << "segment " << s << " followed the law";
    }

  // The law's fewest pieces bound the count: from each end the longest
  // piece within the tolerance, found by halving, until the line ends (up
  // to a few thousand pieces, which the fine tolerances pass).
  constexpr std::size_t most_counted = 2000;
  std::size_t fewest = 0;
  for (double a = 0.0; a < 1.0 && fewest <= most_counted; fewest++)
    {
      double lo = a, hi = 1.0;
      if (sampled_stray (tvals, a, 1.0, 64) <= allowed)
        lo = 1.0;
      else
        for (int k = 0; k < 30; k++)
          {
            const double mid = 0.5 * (lo + hi);
            (sampled_stray (tvals, a, mid, 64) <= allowed ? lo : hi) = mid;
          }
      a = lo;
    }
  const std::size_t added = line.xs.size () - given.line.xs.size ();
  EXPECT_TRUE (fewest > most_counted || added <= 2 * fewest)
    << added << " added, the law's fewest pieces: " << fewest;
  if (shape != taper_both_ends)
    EXPECT_TRUE ((exponent != 1.0 && exponent != 0.0) || added == 0) << added;
  else
    {
      // The law's kink in the middle gets a vertex of its own, and the
      // linear law no other.
      const bool middle_vertex =
        std::find (line.arclen.begin (), line.arclen.end (), 0.5) != line.arclen.end ();
      EXPECT_EQ (middle_vertex, exponent != 0.0);
      EXPECT_TRUE (exponent != 1.0 || added == 1) << added;
      EXPECT_TRUE (exponent != 0.0 || added == 0) << added;
    }
}

using SplitParam = std::tuple<GivenLine, Widths, double /*exponent*/, double /*tolerance*/>;
class SplitRule : public StrokerTestP<SplitParam> {};

TEST_P (SplitRule, KeepsEveryPieceWithinHalfTheTolerance)
{
  const auto &[given, w, exponent, tolerance] = GetParam ();
  expect_split_rule (given, w, exponent, tolerance, taper_toward_end);
}

class SplitRuleBothEnds : public StrokerTestP<SplitParam> {};

TEST_P (SplitRuleBothEnds, KeepsEveryPieceWithinHalfTheTolerance)
{
  const auto &[given, w, exponent, tolerance] = GetParam ();
  expect_split_rule (given, w, exponent, tolerance, taper_both_ends);
}

const auto split_name = [] (const auto &info) {
  const SplitParam &p = info.param;
  std::string name = std::string (std::get<0> (p).name) + "_" + std::get<1> (p).name
                     + "_exponent_" + std::to_string (std::get<2> (p))
                     + "_tolerance_" + std::to_string (std::get<3> (p));
  std::replace (name.begin (), name.end (), '.', '_');
  std::replace (name.begin (), name.end (), '-', '_');
  return name;
};

INSTANTIATE_TEST_SUITE_P (
  WidthsExponentsTolerances, SplitRuleBothEnds,
  testing::Combine (testing::ValuesIn (given_lines), testing::ValuesIn (widths),
                    testing::Values (0.0, 0.1, 1.0, 4.0, 20.0),
                    testing::Values (0.5, 0.05)),
  split_name);

INSTANTIATE_TEST_SUITE_P (
  WidthsExponentsTolerances, SplitRule,
  testing::Combine (testing::ValuesIn (given_lines), testing::ValuesIn (widths),
                    testing::Values (0.0, 0.1, 1.0, 4.0, 20.0),
                    testing::Values (0.5, 0.05, 1e-300)),
  split_name);

using TaperLaw = StrokerTest;

// Linear taper, equal widths, or a line already dense enough: the line comes
// back as it was, bit for bit.
TEST_F (TaperLaw, LeavesLinesThatFollowTheLawAlone)
{
  CentreLine fine;   // 401 vertices 0.25 apart along a straight line
  for (int k = 0; k <= 400; k++)
    {
      fine.xs.push_back (0.25 * k);
      fine.ys.push_back (0.0);
      fine.arclen.push_back (k / 400.0);
    }
  struct Case
  {
    const char *name;
    CentreLine  line;
    double      width_start, width_end, exponent;
  };
  const Case cases[] = {
    { "linear", given_lines[0].line, 30, 2, 1.0 },
    { "linear_polyline", given_lines[1].line, 1e6, -3, 1.0 },
    { "equal_widths", given_lines[0].line, 30, 30, 4.0 },
    { "exponent_0", given_lines[0].line, 30, 2, 0.0 },
    { "dense_line", fine, 30, 2, 4.0 },
  };
  for (const Case &c : cases)
    {
      tvals = settings (c.width_start, c.width_end, 0, 0);
      tvals.exponent = c.exponent;
      CentreLine line = c.line;
      follow_taper_law (line);
      EXPECT_EQ (line.xs, c.line.xs) << c.name;
      EXPECT_EQ (line.ys, c.line.ys) << c.name;
      EXPECT_EQ (line.arclen, c.line.arclen) << c.name;
    }

  // A path of curves flattens into segments that each hold a small share of
  // the stroke: at exponent 4 its centre line is the linear one.
  const std::vector<double> wavy = wavy_path (40, 25, 20);
  CentreLine linear, tapered;
  tvals.exponent = 1.0;
  ASSERT_TRUE (build_centre_line (wavy.data (), (int) wavy.size (), false, linear));
  tvals.exponent = 4.0;
  ASSERT_TRUE (build_centre_line (wavy.data (), (int) wavy.size (), false, tapered));
  EXPECT_EQ (tapered.xs, linear.xs);
  EXPECT_EQ (tapered.arclen, linear.arclen);
}

// Widths of 1e300, tolerances far below the finest: the line gains a
// bounded number of vertices, all finite, however fine the law would need.
TEST_F (TaperLaw, AddsBoundedVerticesForAnyWidthAndTolerance)
{
  struct Case
  {
    const char *name;
    double      width_start, width_end, exponent, tolerance;
    std::size_t most;   // the bound taper_law.cc derives for the exponent
  };
  const Case cases[] = {
    { "1e300_to_2", 1e300, 2, 4.0, 1e-300, 50000 },
    { "2_to_1e300", 2, 1e300, 4.0, 1e-300, 50000 },
    { "minus_1e300_to_1e300", -1e300, 1e300, 20.0, 0.5, 66000 },
    { "exponent_0_1", 1e300, 2, 0.1, 1e-300, 154000 },
    { "exponent_near_0", 1e300, 2, 1e-9, 1e-300, max_centre_line_vertices },
    { "exponent_near_1", 1e300, 2, 1.0 + 1e-12, 1e-300, max_centre_line_vertices },
    { "exponent_1e300", 1e300, 2, 1e300, 1e-300, max_centre_line_vertices },
    { "image_wide_finest", 524288, 0, 4.0, 1e-4, 50000 },
  };
  for (const Case &c : cases)
    for (const GivenLine &given : given_lines)
      {
        tvals = settings (c.width_start, c.width_end, 0, 0);
        tvals.exponent  = c.exponent;
        tvals.tolerance = c.tolerance;
        CentreLine line = given.line;
        follow_taper_law (line);
        expect_split_of (given.line, line);
        EXPECT_LE (line.xs.size () - given.line.xs.size (), c.most) << c.name << " " << given.name;
        for (std::size_t j = 0; j < line.xs.size (); j++)
          ASSERT_TRUE (std::isfinite (line.xs[j]) && std::isfinite (line.ys[j])
                       && std::isfinite (line.arclen[j])) << c.name;
      }
}

// ---------------------------------------------------------------------------
// The outline of whole strokes: its half width follows the law between the
// vertices for every cap and join, without notch or spike where the law's
// vertices are, and progress still climbs to 1.

struct Path
{
  const char        *name;
  std::vector<Point> anchors;
};

const Path paths[] = {
  { "straight", { { 20, 150 }, { 380, 150 } } },
  { "collinear_anchors", { { 20, 150 }, { 140, 150 }, { 300, 150 }, { 380, 150 } } },
  { "polyline", { { 20, 40 }, { 380, 40 }, { 380, 240 }, { 60, 330 } } },
};

// The outline of `path` stroked from 30 to 2 in `shape`: across each segment
// it has the law's half width within the allowance, and progress climbs.
void
expect_law_outline (const Path &path, double exponent, int32_t cap, int32_t join,
                    int32_t shape)
{
  tvals = settings (30, 2, cap, join);
  tvals.exponent = exponent;
  tvals.taper_shape = shape;
  std::vector<double> points;
  for (Point p : path.anchors)
    points.insert (points.end (), { p.x, p.y, p.x, p.y, p.x, p.y });
  const RecordingSink sink = stroke_alone (points);

  // The stroke's length, square caps' extensions included.
  const double start_width = shape == taper_both_ends ? tvals.width_end : tvals.width_start;
  const double ext_start = cap == 2 ? 0.5 * start_width : 0.0;
  const double ext_end   = cap == 2 ? 0.5 * tvals.width_end : 0.0;
  double length = ext_start + ext_end;
  for (std::size_t k = 1; k < path.anchors.size (); k++)
    length += std::hypot (path.anchors[k].x - path.anchors[k - 1].x,
                          path.anchors[k].y - path.anchors[k - 1].y);

  // Across each segment, every 0.25 pixels, away from its corners (a join
  // reaches out a miter's length at most, 10 half widths of 15) and its caps:
  // the outline holds every point within the law's half width less the
  // allowance, and none beyond it plus the allowance.
  const double allowed = 0.5 * tvals.tolerance + 1e-6;
  const double corner_reach = 150.0;
  // The settings read through a copy: GCC's null sanitizer can take the
  // thread-local record's address, computed in this long loop, for null.
  const TaperValues settings_used = tvals;
  double before = ext_start;
  for (std::size_t k = 1; k < path.anchors.size (); k++)
    {
      const Point a = path.anchors[k - 1], b = path.anchors[k];
      const double len = std::hypot (b.x - a.x, b.y - a.y);
      const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
      const bool first = k == 1, last = k + 1 == path.anchors.size ();
      const double from = first ? 0.0 : corner_reach;
      const double to   = last ? len : len - corner_reach;
      for (double s = from + 0.125; s < to; s += 0.25)
        {
          const double h = 0.5 * law_width (settings_used, (before + s) / length);
          const double x = a.x + s * ux, y = a.y + s * uy;
          for (double side : { 1.0, -1.0 })
            {
              const double nx = -uy * side, ny = ux * side;
              EXPECT_TRUE (covered_at (sink, x + (h - allowed) * nx, y + (h - allowed) * ny))
                << "notch, segment " << k << " at " << s;
              EXPECT_FALSE (covered_at (sink, x + (h + allowed) * nx, y + (h + allowed) * ny))
                << "spike, segment " << k << " at " << s;
            }
        }
      before += len;
    }

  // One progress value per inner vertex of the split line, climbing to 1.
  CentreLine line;
  ASSERT_TRUE (build_centre_line (points.data (), (int) points.size (), false, line));
  const std::size_t n = line.xs.size ();
  ASSERT_EQ (sink.progress_values.size (), n >= 3 ? n - 2 : 0);
  for (std::size_t k = 1; k < sink.progress_values.size (); k++)
    EXPECT_GT (sink.progress_values[k], sink.progress_values[k - 1]);
  EXPECT_TRUE (n < 3 || sink.progress_values.back () == 1.0);
}

using OutlineParam = std::tuple<Path, double /*exponent*/, int32_t /*cap*/, int32_t /*join*/>;
class LawOutline : public StrokerTestP<OutlineParam> {};

TEST_P (LawOutline, HasTheLawsHalfWidthBetweenVertices)
{
  const auto &[path, exponent, cap, join] = GetParam ();
  expect_law_outline (path, exponent, cap, join, taper_toward_end);
}

const auto outline_name = [] (const auto &info) {
  const OutlineParam &p = info.param;
  return std::string (std::get<0> (p).name) + "_exponent_"
         + std::to_string ((int) (std::get<1> (p) * 10))
         + "_cap" + std::to_string (std::get<2> (p)) + "_join" + std::to_string (std::get<3> (p));
};

// Thin at both ends, each half follows the law, the linear one included,
// and the middle has its full width however the vertices fall.
class LawOutlineBothEnds : public StrokerTestP<OutlineParam> {};

TEST_P (LawOutlineBothEnds, HasTheLawsHalfWidthBetweenVertices)
{
  const auto &[path, exponent, cap, join] = GetParam ();
  expect_law_outline (path, exponent, cap, join, taper_both_ends);
}

INSTANTIATE_TEST_SUITE_P (
  CapsAndJoins, LawOutlineBothEnds,
  testing::Combine (testing::ValuesIn (paths), testing::Values (0.5, 1.0, 4.0, 20.0),
                    testing::Values (0, 1, 2), testing::Values (0, 1)),
  outline_name);

INSTANTIATE_TEST_SUITE_P (
  CapsAndJoins, LawOutline,
  testing::Combine (testing::ValuesIn (paths), testing::Values (0.5, 4.0, 20.0),
                    testing::Values (0, 1, 2), testing::Values (0, 1, 2)),
  outline_name);

// Anchors on the line change nothing: the simplification takes them out
// before the law puts its own vertices in.
TEST_F (TaperLaw, CollinearAnchorsDrawTheStraightLine)
{
  tvals = settings (30, 2, 0, 0);
  const RecordingSink two = stroke_alone (anchors_at ({ { 20, 150 }, { 380, 150 } }));
  const RecordingSink four =
    stroke_alone (anchors_at ({ { 20, 150 }, { 140, 150 }, { 300, 150 }, { 380, 150 } }));
  ASSERT_GT (two.polygons.size (), 1u) << "the law splits the line";
  ASSERT_EQ (four.polygons.size (), two.polygons.size ());
  for (std::size_t k = 0; k < two.polygons.size (); k++)
    EXPECT_EQ (four.polygons[k].coords, two.polygons[k].coords) << k;
}

// A closed circle thin at both ends: the law runs around it from the
// closing point, thin on both sides of it, to the full width opposite, so
// the outline is symmetric about the line through the two and has no step
// where the stroke closes. Toward the end the closure steps from 2 to 30.
TEST_F (TaperLaw, ClosedCurveThinAtBothEndsHasNoStepAtItsClosure)
{
  const double r = 100.0, cx = 200.0, cy = 200.0, kappa = 0.5522847498 * r;
  std::vector<double> points;
  for (int k = 0; k < 4; k++)
    {
      const double a = 0.5 * 3.14159265358979323846 * k;
      const double x = cx + r * std::cos (a), y = cy + r * std::sin (a);
      const double tx = -std::sin (a), ty = std::cos (a);
      points.insert (points.end (), { x - kappa * tx, y - kappa * ty, x, y,
                                      x + kappa * tx, y + kappa * ty });
    }
  for (double exponent : { 1.0, 4.0 })
    {
      tvals = settings (30, 2, 0, 0);
      tvals.exponent    = exponent;
      tvals.taper_shape = taper_both_ends;
      const RecordingSink sink = stroke_alone (points, true);

      // The anchor opposite the closure lies a rounding away from the middle:
      // it stands for the middle, with no sliver of a segment beside it,
      // whose direction would be rounding (a notch in GIMP's fill).
      CentreLine line;
      ASSERT_TRUE (build_centre_line (points.data (), (int) points.size (), true, line));
      for (std::size_t k = 1; k < line.xs.size (); k++)
        EXPECT_GT (std::hypot (line.xs[k] - line.xs[k - 1], line.ys[k] - line.ys[k - 1]), 1e-3)
          << "segment " << k << " at " << line.arclen[k];

      // The law's allowance, the flattening's and the cubic circle's error.
      const double allowed = tvals.tolerance + 0.05;
      for (int step = 0; step < 720; step++)
        {
          const double s = step / 720.0;
          const double a = 2.0 * 3.14159265358979323846 * s;
          const double h = 0.5 * law_width (tvals, s);
          for (double side : { 1.0, -1.0 })
            {
              const double in = r + side * (h - allowed), out = r + side * (h + allowed);
              EXPECT_TRUE (covered_at (sink, cx + in * std::cos (a), cy + in * std::sin (a)))
                << "notch, exponent " << exponent << " at " << s;
              EXPECT_FALSE (covered_at (sink, cx + out * std::cos (a), cy + out * std::sin (a)))
                << "spike, exponent " << exponent << " at " << s;
            }
        }
    }
}

} // namespace

namespace {

// The area of the outline along a straight line's centre line, from the half
// widths at its vertices, taken straight between them.
double
outline_area (const CentreLine &line, const TaperValues &v)
{
  double area = 0.0;
  for (std::size_t k = 1; k < line.xs.size (); k++)
    {
      const double len = std::hypot (line.xs[k] - line.xs[k - 1], line.ys[k] - line.ys[k - 1]);
      area += 0.5 * len * (law_width (v, line.arclen[k - 1]) + law_width (v, line.arclen[k]));
    }
  return area;
}

} // namespace

// The law at exponents far from 1, which reach the end width within a
// step of the start (or keep the start width to within a step of the end)
// too small for doubles to place the law's own vertices at: the outline's
// area is the law's, L (start + (end - start) / (e + 1)), not the straight
// taper's L (start + end) / 2, on lines that start and end far from the
// origin as well. The half width may stray from the law by half the
// tolerance on either side: the area by L times the tolerance.
TEST_F (TaperLaw, HoldsAtExtremeExponents)
{
  for (double e : { 1e-4, 1e-8, 1e-300, 1e15, 1e16, 1e20, 1e300 })
    for (double x0 : { 0.0, 100.0, 3e5 })
      {
        tvals = settings (10, 2, 0, 0);
        tvals.exponent = e;
        tvals.tolerance = 0.05;
        const std::vector<double> points = anchors_at ({ { x0, 50 }, { x0 + 120, 50 } });
        CentreLine line;
        ASSERT_TRUE (build_centre_line (points.data (), (int) points.size (), false, line));
        const double want = 120.0 * (10.0 - 8.0 / (e + 1.0));
        EXPECT_NEAR (outline_area (line, tvals), want, 120.0 * tvals.tolerance)
          << "exponent " << e << " from x " << x0 << ", " << line.xs.size () << " vertices";
      }
}
