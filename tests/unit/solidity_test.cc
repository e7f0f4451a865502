// The random strokes of the solidity checks (tests/e2e/solidity.scm), filled
// here without GIMP, by the rasteriser a run fills its coverage with: the
// core's polygons kept in a PolygonSet and filled at once by the nonzero
// rule, antialiased and with hard edges alike, whatever the case's own
// setting. Every pixel well inside the polygons, or well inside the band
// the taper law gives the stroke, must be covered: a crack between
// neighbouring polygons, which cairo's antialiasing samples on its 15
// sub-rows, takes 17 levels a sub-row it runs along, or a level where it
// crosses one. A level is allowed: a notch narrower than 8/256 pixel in the
// outline itself, which the reference closes (solidity_cases.cc), or a
// vertex rounded to 1/256 pixel can leave a pixel covered all but a sliver
// that cairo rounds down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "case_names.h"
#include "coverage.h"
#include "polygon_union.h"
#include "solidity_cases.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

constexpr int kSize = 320;   // the e2e check's image

// The coverage a run paints for the case on a kSize x kSize image, as the
// driver builds it: the polygons within the image and a pixel's margin,
// united first where they overlap deeply enough (then `united` is set).
std::vector<uint8_t>
run_coverage (const Case &c, bool antialiased, bool *united = nullptr)
{
  tvals = c.values;
  const Box box { -1.0, -1.0, kSize + 1.0, kSize + 1.0 };
  PolygonSet polygons (box);
  START       = 1;
  num_strokes = static_cast<int32_t> (c.strokes.size ());
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    stroke_core (c.strokes[s].data (), static_cast<int> (c.strokes[s].size ()), c.closed[s],
                 static_cast<int> (s), num_strokes, polygons, &box);
  int x0, y0, x1, y1;
  polygons.bounds (x0, y0, x1, y1);
  const bool unite = antialiased && unite_before_filling (polygons.edge_rows (),
                                                          polygons.doubles_held (), y1 - y0);
  if (unite)
    unite_kept (polygons, box);
  if (united != nullptr)
    *united = unite;
  const RasterView view { 0.0, 0.0, 1.0, kSize, kSize };
  CoverageRaster raster (view, FillRule::nonzero, antialiased);
  polygons.rasterise (raster, view);
  std::vector<uint8_t> out (static_cast<std::size_t> (kSize) * kSize);
  raster.fill (out.data (), kSize);
  return out;
}

struct SolidityCase
{
  const char        *name;
  int                kind;   // as wedgeline-solidity's: 0 any, 1 closed curves, 2 crossing
  std::vector<int>   seeds;
  int                count;
};

class Solidity : public testing::TestWithParam<SolidityCase>
{
};

// What a stroke's coverage breaks, in a line for the report, or "".
std::string
faults (const Case &c, const std::vector<uint8_t> &coverage)
{
  const std::vector<bool> inside = polygon_pixels (c, kSize, kSize).inside;
  const std::vector<bool> band = band_pixels (c, kSize, kSize);
  int light = 0, first = -1;
  for (std::size_t i = 0; i < coverage.size (); i++)
    if ((inside[i] || band[i]) && coverage[i] < 254 && light++ == 0)
      first = static_cast<int> (i);
  if (light == 0)
    return "";
  char what[160];
  std::snprintf (what, sizeof what, ": %d pixels inside not covered, the first at %d, %d (%d)",
                 light, first % kSize, first / kSize, coverage[first]);
  return what;
}

TEST_P (Solidity, EveryPixelInsideIsCovered)
{
  const SolidityCase &p = GetParam ();
  int failures = 0, checked = 0;
  std::string report;
  int united = 0;
  for (int seed : p.seeds)
    for (int k = 0; k < p.count; k++)
      {
        const auto s = static_cast<std::uint32_t> (seed);
        const Case c = p.kind == 0 ? random_case (s, k, kSize, kSize)
                                   : random_shaped_case (s, k, kSize, kSize, p.kind);
        for (bool antialiased : { true, false })
          {
            checked++;
            bool unite = false;
            const std::string f = faults (c, run_coverage (c, antialiased, &unite));
            united += unite;
            if (f.empty ())
              continue;
            failures++;
            report += describe (s, k, c) + (antialiased ? " antialiased" : " hard") + f + "\n";
          }
      }
  EXPECT_EQ (failures, 0) << failures << " of " << checked << " strokes:\n" << report;
  // None of them overlaps itself so deeply that a run would unite it.
  EXPECT_EQ (united, 0);
}

// A spiral of long chords (anchors a radian apart) whose turns lie a
// fraction of its width apart, each point inside some 80 of its polygons:
// a run unites them before it fills (filled as they are, cairo would
// follow every edge of every turn: 1 400 edges a row), and the stroke is
// solid; with its turns its width apart it is filled as it is.
TEST (DeepOverlap, IsUnitedAndSolid)
{
  for (const double spacing : { 0.25, 25.0 })
    {
      Case c;
      c.values = taper_defaults;
      c.values.width_start = c.values.width_end = 20;
      c.values.exponent    = 1;
      c.values.tolerance   = 0.05;
      c.values.cap         = 0;
      c.values.join        = 1;
      c.values.antialiased = 1;
      // Anchors a radian apart on an Archimedean spiral from radius 20
      // to 150 about the image's middle.
      const double turns = 130.0 / spacing;
      const int    anchors = static_cast<int> (turns * 2 * M_PI);
      std::vector<double> points;
      for (int k = 0; k < anchors; k++)
        {
          const double a = k, r = 20.0 + 130.0 * k / anchors;
          const double x = kSize / 2 + r * std::cos (a), y = kSize / 2 + r * std::sin (a);
          points.insert (points.end (), { x, y, x, y, x, y });
        }
      c.strokes.push_back (points);
      c.closed.push_back (false);
      bool united = false;
      EXPECT_EQ (faults (c, run_coverage (c, true, &united)), "") << "spacing " << spacing;
      EXPECT_EQ (united, spacing < 1.0) << "spacing " << spacing;
    }
}

// The e2e check's seeds and counts, and as many more again.
INSTANTIATE_TEST_SUITE_P (
  RandomStrokes, Solidity,
  testing::Values (SolidityCase { "any_paths", 0, { 11, 23, 37, 41, 101, 102, 103, 104 }, 100 },
                   SolidityCase { "closed_tapered_curves", 1, { 5, 17, 29, 31 }, 60 },
                   SolidityCase { "crossing_tapered_strokes", 2, { 7, 19, 43, 47 }, 60 }),
  [] (const testing::TestParamInfo<SolidityCase> &info) { return std::string (info.param.name); });

} // namespace
