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

#include <cstdint>
#include <string>
#include <vector>

#include "case_names.h"
#include "coverage.h"
#include "solidity_cases.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

constexpr int kSize = 320;   // the e2e check's image

// The coverage a run paints for the case on a kSize x kSize image, as the
// driver builds it: the polygons within the image and a pixel's margin.
std::vector<uint8_t>
run_coverage (const Case &c, bool antialiased)
{
  tvals = c.values;
  const Box box { -1.0, -1.0, kSize + 1.0, kSize + 1.0 };
  PolygonSet polygons (box);
  START       = 1;
  num_strokes = static_cast<int32_t> (c.strokes.size ());
  for (std::size_t s = 0; s < c.strokes.size (); s++)
    stroke_core (c.strokes[s].data (), static_cast<int> (c.strokes[s].size ()), c.closed[s],
                 static_cast<int> (s), num_strokes, polygons, &box);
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
  for (int seed : p.seeds)
    for (int k = 0; k < p.count; k++)
      {
        const auto s = static_cast<std::uint32_t> (seed);
        const Case c = p.kind == 0 ? random_case (s, k, kSize, kSize)
                                   : random_shaped_case (s, k, kSize, kSize, p.kind);
        for (bool antialiased : { true, false })
          {
            checked++;
            const std::string f = faults (c, run_coverage (c, antialiased));
            if (f.empty ())
              continue;
            failures++;
            report += describe (s, k, c) + (antialiased ? " antialiased" : " hard") + f + "\n";
          }
      }
  EXPECT_EQ (failures, 0) << failures << " of " << checked << " strokes:\n" << report;
}

// The e2e check's seeds and counts, and as many more again.
INSTANTIATE_TEST_SUITE_P (
  RandomStrokes, Solidity,
  testing::Values (SolidityCase { "any_paths", 0, { 11, 23, 37, 41, 101, 102, 103, 104 }, 100 },
                   SolidityCase { "closed_tapered_curves", 1, { 5, 17, 29, 31 }, 60 },
                   SolidityCase { "crossing_tapered_strokes", 2, { 7, 19, 43, 47 }, 60 }),
  [] (const testing::TestParamInfo<SolidityCase> &info) { return std::string (info.param.name); });

} // namespace
