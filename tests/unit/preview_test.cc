// The dialog's preview without a host: the build (the run's own polygons,
// off the caller's thread, superseded by newer requests), the rasteriser it
// shares with the run and the compositing of the paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_names.h"
#include "driver.h"
#include "preview.h"
#include "stroker_support.h"

namespace {

// ---------------------------------------------------------------------------
// Rasterising.

Contour
rect (double x0, double y0, double x1, double y1)
{
  return { x0, y0, x1, y0, x1, y1, x0, y1 };
}

PreviewView
view_of (int width, int height, double x = 0.0, double y = 0.0, double scale = 1.0)
{
  PreviewView v;
  v.x = x;
  v.y = y;
  v.scale = scale;
  v.width = width;
  v.height = height;
  return v;
}

double
covered_area (const Coverage &c)
{
  double sum = 0.0;
  for (uint8_t v : c.values)
    sum += v / 255.0;
  return sum;
}

uint8_t
at (const Coverage &c, int x, int y)
{
  return c.values[static_cast<size_t> (y) * c.width + x];
}

// The shared rasteriser, by either fill rule.
void
rasterise (const std::vector<Contour> &contours, const PreviewView &view, bool antialiased,
           Coverage &coverage, FillRule rule = FillRule::even_odd)
{
  coverage.width  = view.width;
  coverage.height = view.height;
  rasterise_contours (contours, rule, view, antialiased, coverage.values);
}

struct AreaCase
{
  std::string          name;
  std::vector<Contour> contours;
  double               area;            // enclosed under the even-odd rule
  double               nonzero_area;    // and under the nonzero rule
};

class PreviewArea : public testing::TestWithParam<AreaCase> {};

// Antialiased, each pixel holds its share of the area: the sum is the area
// (to cairo's 1/256 steps), at any offset within the pixel grid, by either
// rule.
TEST_P (PreviewArea, AntialiasedCoverageSumsToTheArea)
{
  const AreaCase &c = GetParam ();
  Coverage coverage;
  rasterise (c.contours, view_of (40, 40), true, coverage);
  EXPECT_NEAR (covered_area (coverage), c.area, 0.01 * c.area + 0.5);
  rasterise (c.contours, view_of (40, 40), true, coverage, FillRule::nonzero);
  EXPECT_NEAR (covered_area (coverage), c.nonzero_area, 0.01 * c.nonzero_area + 0.5);
}

const double kPi = 3.14159265358979323846;

Contour
polygon_circle (double cx, double cy, double r, int n, bool reversed = false)
{
  Contour c;
  for (int k = 0; k < n; k++)
    {
      const double a = 2.0 * kPi * (reversed ? n - k : k) / n;
      c.insert (c.end (), { cx + r * std::cos (a), cy + r * std::sin (a) });
    }
  return c;
}

double
regular_area (double r, int n)
{
  return 0.5 * n * r * r * std::sin (2.0 * kPi / n);
}

INSTANTIATE_TEST_SUITE_P (
  Shapes, PreviewArea,
  testing::Values (
    AreaCase { "square_off_grid", { rect (3.3, 4.7, 21.9, 17.2) }, 18.6 * 12.5, 18.6 * 12.5 },
    AreaCase { "triangle", { { 2.0, 3.0, 30.5, 9.25, 11.0, 35.0 } },
               0.5 * std::fabs ((30.5 - 2.0) * (35.0 - 3.0) - (11.0 - 2.0) * (9.25 - 3.0)),
               0.5 * std::fabs ((30.5 - 2.0) * (35.0 - 3.0) - (11.0 - 2.0) * (9.25 - 3.0)) },
    // The hole turns the same way as the outer contour: only the even-odd
    // rule leaves it empty; turned the other way, the nonzero rule does too.
    AreaCase { "ring_with_hole",
               { polygon_circle (20, 20, 15, 90), polygon_circle (20, 20, 7, 90) },
               regular_area (15, 90) - regular_area (7, 90), regular_area (15, 90) },
    AreaCase { "ring_with_reversed_hole",
               { polygon_circle (20, 20, 15, 90), polygon_circle (20, 20, 7, 90, true) },
               regular_area (15, 90) - regular_area (7, 90),
               regular_area (15, 90) - regular_area (7, 90) },
    // Two squares that overlap: the overlap is covered twice, so not at all
    // by the even-odd rule, once by the nonzero rule.
    AreaCase { "overlap_is_even",
               { rect (2, 2, 22, 22), rect (12, 12, 32, 32) }, 400.0 + 400.0 - 2 * 100.0,
               400.0 + 400.0 - 100.0 }),
  testing::PrintToStringParamName ());

// A pentagram's middle is wound around twice: even-odd leaves it empty,
// its points full; the nonzero rule fills it.
TEST (PreviewRaster, PentagramMiddleIsEmpty)
{
  Contour star;
  for (int k = 0; k < 5; k++)
    {
      const double a = -kPi / 2 + k * 4.0 * kPi / 5.0;
      star.insert (star.end (), { 20 + 18 * std::cos (a), 20 + 18 * std::sin (a) });
    }
  Coverage c;
  rasterise ({ star }, view_of (40, 40), true, c);
  EXPECT_EQ (at (c, 20, 20), 0);
  EXPECT_EQ (at (c, 20, 5), 255);    // in the top point
  rasterise ({ star }, view_of (40, 40), true, c, FillRule::nonzero);
  EXPECT_EQ (at (c, 20, 20), 255);
  EXPECT_EQ (at (c, 20, 5), 255);
}

// Hard edges: a pixel is full when its centre is inside, else empty;
// nothing in between.
TEST (PreviewRaster, HardEdgesSamplePixelCentres)
{
  const std::vector<Contour> shapes = {
    rect (2.4, 3.6, 17.45, 11.55),
    { 1.3, 2.2, 37.1, 8.9, 9.6, 36.3 },
  };
  for (const Contour &shape : shapes)
    {
      Coverage c;
      rasterise ({ shape }, view_of (40, 40), false, c);
      for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
          {
            const bool inside = inside_polygon (shape, x + 0.5, y + 0.5);
            ASSERT_EQ (at (c, x, y), inside ? 255 : 0) << "pixel " << x << ", " << y;
          }
    }
}

// The view maps image pixels to preview pixels: offset first, then scale.
TEST (PreviewRaster, ScaleAndOffset)
{
  struct Case
  {
    const char *name;
    double      x, y, scale;
    int         left, top, right, bottom;   // full preview pixels
  };
  // The square from (12, 21) to (16, 29) in the image.
  const Case cases[] = {
    { "offset", 10, 20, 1.0, 2, 1, 6, 9 },
    { "zoom_in", 10, 20, 2.0, 4, 2, 12, 18 },
    { "zoom_out", 0, 0, 0.5, 6, 11, 8, 14 },   // 6..8 by 10.5..14.5
  };
  for (const Case &k : cases)
    {
      Coverage c;
      rasterise ({ rect (12, 21, 16, 29) }, view_of (30, 30, k.x, k.y, k.scale), true, c);
      double expected_area = 4.0 * 8.0 * k.scale * k.scale;
      EXPECT_NEAR (covered_area (c), expected_area, 0.02 * expected_area) << k.name;
      for (int y = 0; y < 30; y++)
        for (int x = 0; x < 30; x++)
          {
            if (x >= k.left && x < k.right && y >= k.top && y < k.bottom)
              {
                EXPECT_EQ (at (c, x, y), 255) << k.name << " " << x << ", " << y;
              }
            else if (x < k.left - 1 || x > k.right || y < k.top - 1 || y > k.bottom)
              {
                EXPECT_EQ (at (c, x, y), 0) << k.name << " " << x << ", " << y;
              }
          }
    }
}

// Far beyond the view at a large zoom, coordinates cannot wrap around in
// cairo's fixed point: the contours are cut to the view first.
TEST (PreviewRaster, HugeContourAtLargeZoomFillsTheView)
{
  Coverage c;
  rasterise ({ rect (-3e6, -3e6, 3e6, 3e6) }, view_of (20, 20, 100, 100, 16.0), false, c);
  EXPECT_DOUBLE_EQ (covered_area (c), 400.0);
}

// ---------------------------------------------------------------------------
// The polygon set: each polygon filled as free-select fills it (even-odd),
// all of them together as their union, whatever their orientation.

struct SetCase
{
  std::string          name;
  std::vector<Contour> polygons;
  double               area;   // of the union of the polygons' even-odd regions
};

class PolygonSetArea : public testing::TestWithParam<SetCase> {};

TEST_P (PolygonSetArea, FillsTheUnionOfEachPolygonsEvenOddRegion)
{
  const SetCase &c = GetParam ();
  for (bool antialiased : { true, false })
    {
      START = 1;
      PolygonSet set ({ -1, -1, 41, 41 });
      for (const Contour &p : c.polygons)
        set.polygon (p.data (), static_cast<int> (p.size ()));
      const PreviewView view = view_of (40, 40);
      CoverageRaster raster (view, FillRule::nonzero, antialiased);
      set.rasterise (raster, view);
      Coverage coverage;
      coverage.width = coverage.height = 40;
      coverage.values.assign (1600, 0);
      raster.fill (coverage.values.data (), 40);
      EXPECT_NEAR (covered_area (coverage), c.area, 0.01 * c.area + 1.0)
        << (antialiased ? "antialiased" : "hard edges");
    }
}

Contour
reversed (Contour c)
{
  Contour r;
  for (size_t k = c.size (); k >= 2; k -= 2)
    r.insert (r.end (), { c[k - 2], c[k - 1] });
  return r;
}

INSTANTIATE_TEST_SUITE_P (
  Shapes, PolygonSetArea,
  testing::Values (
    // Turned either way, overlapping polygons do not cancel.
    SetCase { "opposite_turns", { rect (2, 2, 22, 22), reversed (rect (12, 12, 32, 32)) },
              700.0 },
    // A self-crossing quadrilateral (a bow tie) fills both lobes, each
    // turning its own way; over another polygon neither lobe cancels it.
    SetCase { "bow_tie_over_a_square",
              { { 4, 4, 36, 36, 36, 4, 4, 36 }, rect (14, 4, 26, 36) },
              2 * 0.5 * 32 * 16 + 12 * 32 - 2 * 0.5 * 6 * 12 },
    SetCase { "empty_polygon", { { 5, 5, 30, 5, 5, 5, 30, 5 } }, 0.0 }),
  testing::PrintToStringParamName ());

// The pentagram: its points are filled, its middle not; a square over the
// middle fills it.
TEST (PolygonSet, DoublyWoundRegionIsEmptyUntilCovered)
{
  Contour star;
  for (int k = 0; k < 5; k++)
    {
      const double a = -kPi / 2 + k * 4.0 * kPi / 5.0;
      star.insert (star.end (), { 20 + 18 * std::cos (a), 20 + 18 * std::sin (a) });
    }
  for (bool covered : { false, true })
    {
      START = 1;
      PolygonSet set ({ -1, -1, 41, 41 });
      set.polygon (star.data (), static_cast<int> (star.size ()));
      if (covered)
        {
          const Contour square = rect (17, 17, 23, 23);
          set.polygon (square.data (), 8);
        }
      Coverage c;
      rasterise (set.contours (), view_of (40, 40), true, c, FillRule::nonzero);
      EXPECT_EQ (at (c, 20, 20), covered ? 255 : 0);
      EXPECT_EQ (at (c, 20, 5), 255);
    }
}

// ---------------------------------------------------------------------------
// Compositing.

PreviewPixels
pixels_of (int width, int height, int bpp, std::vector<uint8_t> pixel)
{
  PreviewPixels p;
  p.width = width;
  p.height = height;
  p.bpp = bpp;
  for (int k = 0; k < width * height; k++)
    p.data.insert (p.data.end (), pixel.begin (), pixel.end ());
  return p;
}

Coverage
coverage_of (int width, int height, std::vector<uint8_t> values)
{
  Coverage c;
  c.width = width;
  c.height = height;
  c.values = std::move (values);
  return c;
}

double
srgb_to_linear (double v)
{
  v /= 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
}

double
linear_to_srgb (double l)
{
  return 255.0 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow (l, 1.0 / 2.4) - 0.055);
}

struct MixCase
{
  std::string          name;
  int                  bpp;
  std::vector<uint8_t> below;
  uint8_t              cover;
  double               opacity;
  bool                 linear;
  std::vector<uint8_t> expected;
};

class PreviewMix : public testing::TestWithParam<MixCase> {};

// Paint (200, 40, 0) over one pixel.
TEST_P (PreviewMix, NormalModeArithmetic)
{
  const MixCase &m = GetParam ();
  PreviewPixels px = pixels_of (1, 1, m.bpp, m.below);
  PreviewPaint paint;
  paint.colour[0] = 200;
  paint.colour[1] = 40;
  paint.colour[2] = 0;
  paint.opacity = m.opacity;
  paint.linear = m.linear;
  preview_composite (px, coverage_of (1, 1, { m.cover }), nullptr, view_of (1, 1), paint);
  ASSERT_EQ (px.data.size (), m.expected.size ());
  for (size_t k = 0; k < m.expected.size (); k++)
    EXPECT_NEAR (px.data[k], m.expected[k], 1) << "channel " << k;
}

uint8_t
linear_mix (double paint, double below, double e)
{
  return static_cast<uint8_t> (std::lround (
    linear_to_srgb (srgb_to_linear (paint) * e + srgb_to_linear (below) * (1 - e))));
}

// Colours painted on an 8-bit grey layer, and the grey GIMP 2.10 paints
// for them (measured: Edit > Fill with the foreground).
TEST (PreviewComposite, GreyAsGimpPaintsIt)
{
  struct Case
  {
    uint8_t rgb[3];
    uint8_t grey;
  };
  const Case cases[] = {
    { { 200, 30, 40 }, 104 }, { { 0, 255, 0 }, 220 }, { { 0, 0, 255 }, 70 },
    { { 255, 0, 0 }, 130 },   { { 128, 128, 128 }, 128 }, { { 10, 200, 90 }, 174 },
  };
  for (const Case &k : cases)
    {
      PreviewPixels px = pixels_of (1, 1, 1, { 0 });
      PreviewPaint paint;
      std::copy (k.rgb, k.rgb + 3, paint.colour);
      preview_composite (px, coverage_of (1, 1, { 255 }), nullptr, view_of (1, 1), paint);
      EXPECT_EQ (px.data[0], k.grey) << int (k.rgb[0]) << " " << int (k.rgb[1]) << " "
                                     << int (k.rgb[2]);
    }
}

INSTANTIATE_TEST_SUITE_P (
  Cases, PreviewMix,
  testing::Values (
    MixCase { "full_cover_full_opacity", 3, { 10, 20, 30 }, 255, 1.0, true, { 200, 40, 0 } },
    MixCase { "nothing_where_not_covered", 3, { 10, 20, 30 }, 0, 1.0, true, { 10, 20, 30 } },
    MixCase { "half_opacity_gamma", 3, { 100, 100, 100 }, 255, 0.5, false, { 150, 70, 50 } },
    MixCase { "half_cover_gamma", 3, { 100, 100, 100 }, 128, 1.0, false, { 150, 70, 50 } },
    MixCase { "half_opacity_linear", 3, { 100, 100, 100 }, 255, 0.5, true,
              { linear_mix (200, 100, 0.5), linear_mix (40, 100, 0.5), linear_mix (0, 100, 0.5) } },
    // Onto a transparent pixel the paint keeps its colour and lends its
    // cover to the alpha.
    MixCase { "onto_transparent", 4, { 9, 9, 9, 0 }, 255, 0.5, true, { 200, 40, 0, 128 } },
    MixCase { "onto_half_transparent_gamma", 4, { 0, 0, 0, 128 }, 255, 0.5, false,
              // alpha 0.5 + 0.502 * 0.5; colour 200 * 0.5 / that
              { 133, 27, 0, 192 } },
    // Half covered, over opaque black: the grey of (200, 40, 0), 106,
    // mixed in linear light.
    MixCase { "grey_alpha", 2, { 0, 255 }, 128, 1.0, true,
              { linear_mix (106, 0, 128 / 255.0), 255 } }),
  testing::PrintToStringParamName ());

// The selection's share multiplies the stroke's.
TEST (PreviewComposite, ClippedToTheSelection)
{
  PreviewPixels px = pixels_of (4, 1, 3, { 0, 0, 0 });
  const Coverage stroke    = coverage_of (4, 1, { 255, 255, 255, 0 });
  const Coverage selection = coverage_of (4, 1, { 255, 0, 128, 255 });
  PreviewPaint paint;
  paint.colour[0] = paint.colour[1] = paint.colour[2] = 250;
  paint.linear = false;
  preview_composite (px, stroke, &selection, view_of (4, 1), paint);
  const std::vector<uint8_t> expected = { 250, 250, 250, 0, 0, 0, 125, 125, 125, 0, 0, 0 };
  EXPECT_EQ (px.data, expected);
}

// The pattern is tiled from the image's origin, whatever the view shows.
TEST (PreviewComposite, PatternTiledFromTheImageOrigin)
{
  // A 3 x 1 pattern: 10, 20, 30 (grey).
  PreviewPixels pattern;
  pattern.width = 3;
  pattern.height = 1;
  pattern.bpp = 1;
  pattern.data = { 10, 20, 30 };

  struct Case
  {
    const char *name;
    double      x, scale;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
    { "at_origin", 0, 1.0, { 10, 20, 30, 10, 20 } },
    { "offset", 4, 1.0, { 20, 30, 10, 20, 30 } },
    { "negative_offset", -2, 1.0, { 20, 30, 10, 20, 30 } },
    { "zoom_in", 1, 2.0, { 20, 20, 30, 30, 10 } },
  };
  for (const Case &k : cases)
    {
      PreviewPixels px = pixels_of (5, 1, 1, { 0 });
      PreviewPaint paint;
      paint.pattern = &pattern;
      preview_composite (px, coverage_of (5, 1, std::vector<uint8_t> (5, 255)), nullptr,
                         view_of (5, 1, k.x, 0.0, k.scale), paint);
      EXPECT_EQ (px.data, k.expected) << k.name;
    }
}

// ---------------------------------------------------------------------------
// The build.

// A host that keeps the coverage a run selects (over the whole image) and
// says yes to the rest.
class SelectingHost final : public DriverHost
{
public:
  std::vector<PreviewStroke> strokes;
  Coverage                   selected;
  int32_t                    width = 200, height = 100;

  bool progress_init (const char *) override { return true; }
  void progress_update (double) override {}
  bool image_size (int32_t, int32_t &w, int32_t &h) override
  {
    w = width;
    h = height;
    return true;
  }
  bool get_strokes (int32_t, std::vector<int32_t> &ids) override
  {
    for (size_t k = 0; k < strokes.size (); k++)
      ids.push_back (static_cast<int32_t> (k));
    return true;
  }
  bool stroke_points (int32_t, int32_t id, std::vector<double> &points, bool &closed) override
  {
    points = strokes.at (static_cast<size_t> (id)).points;
    closed = strokes.at (static_cast<size_t> (id)).closed;
    return true;
  }
  bool undo_group_start (int32_t) override { return true; }
  bool undo_group_end (int32_t) override { return true; }
  bool selection_is_empty (int32_t, bool &empty) override
  {
    empty = selected.values.empty ();
    return true;
  }
  bool selection_save (int32_t, int32_t &channel) override
  {
    channel = 1;
    return true;
  }
  bool paint_area (int32_t, int32_t, PixelArea &area) override
  {
    area = { 0, 0, width, height };
    return true;
  }
  bool select_coverage (int32_t, const PixelArea &area, const CoverageFn &coverage) override
  {
    selected.width  = width;
    selected.height = height;
    selected.values.assign (static_cast<size_t> (width) * height, 0);
    std::vector<uint8_t> band;
    for (int32_t y = area.y; y < area.y + area.height; y += coverage_band_rows)
      {
        const PixelArea b { area.x, y, area.width,
                            std::min (coverage_band_rows, area.y + area.height - y) };
        band.assign (static_cast<size_t> (b.width) * b.height, 0);
        coverage (b, band.data ());
        for (int32_t r = 0; r < b.height; r++)
          std::copy_n (&band[static_cast<size_t> (r) * b.width], b.width,
                       &selected.values[static_cast<size_t> (b.y + r) * width + b.x]);
      }
    return true;
  }
  bool selection_intersect (int32_t, int32_t) override { return true; }
  bool edit_fill (int32_t, bool) override { return true; }
  bool selection_none (int32_t) override { return true; }
  bool selection_load (int32_t, int32_t) override { return true; }
  std::string last_error () override { return ""; }
};

PreviewRequest
request_for (const std::vector<PreviewStroke> &strokes, const TaperValues &values,
             int width = 200, int height = 100)
{
  PreviewRequest r;
  r.strokes = std::make_shared<const std::vector<PreviewStroke>> (strokes);
  r.values = values;
  r.image_width = width;
  r.image_height = height;
  return r;
}

class PreviewBuild : public StrokerTest {};

// The preview at 1:1 shows what OK selects, to the last level, hard-edged
// or antialiased: every stroke of the path, each with its index among them
// (round caps and a closed stroke among them, where the stroke's place in
// the run matters), over the image and its margin; on a tall image, built
// in slabs on threads of their own, across the slabs' edges too.
TEST_F (PreviewBuild, SameCoverageAsTheRun)
{
  struct Case { const char *name; int32_t width, height; std::vector<PreviewStroke> strokes; };
  std::vector<double> down;
  for (int k = 0; k < 120; k++)
    {
      const double x = 150.0 + (k % 2 ? 60.0 : -60.0), y = 20.0 + 10.5 * k;
      down.insert (down.end (), { x, y - 4.0, x, y, x, y + 4.0 });
    }
  const Case cases[] = {
    { "paths", 200, 100,
      { { anchors_at ({ { 10, 20 }, { 120, 60 }, { 199, 10 } }), false },
        { anchors_at ({ { 30, 90 }, { 90, 40 }, { 160, 95 } }), true },
        { wavy_path (30, 7.0, 9.0), false } } },   // runs off the image at the left
    { "tall", 300, 1300,                            // ten bands: two slabs
      { { down, false },
        { anchors_at ({ { 10, 500 }, { 290, 530 }, { 20, 515 } }), true } } },
  };
  for (const Case &c : cases)
    for (const int32_t antialiased : { 1, 0 })
      {
        SCOPED_TRACE (std::string (c.name) + (antialiased ? " antialiased" : " hard edges"));
        SelectingHost host;
        host.strokes = c.strokes;
        host.width   = c.width;
        host.height  = c.height;
        TaperValues values = settings (14.0, 3.0, 1, 1);
        values.antialiased = antialiased;
        tvals = values;
        ASSERT_TRUE (drive_path (host, 1, 2, 3).ok);
        EXPECT_GT (covered_area (host.selected), 1000.0);

        tvals = taper_defaults;   // the dialog's record: the build must not read it
        std::vector<Contour> built;
        ASSERT_TRUE (preview_build (request_for (host.strokes, values, c.width, c.height),
                                    [] { return true; }, built));
        Coverage preview;
        preview_rasterise (built, view_of (c.width, c.height), antialiased != 0, preview);
        // Antialiased, a slab's union may drop a vertex the whole's keeps
        // (or the other way round): a level at most. Where the slabs meet
        // (rows 639 and 640), cairo's sums of the two pieces' edge cells may
        // round apart from the whole's: within one of its 15 sub-rows (9
        // levels measured). Hard-edged, and anywhere on a short image, the
        // pixels are the run's.
        const bool sliced = antialiased && c.height > 1000;
        int worst = 0, worst_at_seam = 0;
        size_t at_worst = 0;
        for (size_t k = 0; k < preview.values.size (); k++)
          {
            const int d = std::abs (preview.values[k] - host.selected.values[k]);
            const size_t row = k / static_cast<size_t> (c.width);
            if (row == 639 || row == 640)
              worst_at_seam = std::max (worst_at_seam, d);
            else if (d > worst)
              {
                worst    = d;
                at_worst = k;
              }
          }
        EXPECT_LE (worst, sliced ? 1 : 0) << "at " << at_worst % static_cast<size_t> (c.width)
                                          << ", " << at_worst / static_cast<size_t> (c.width);
        EXPECT_LE (worst_at_seam, sliced ? 255 / 15 : 0);
      }
}

// A build that is no longer wanted stops at once and changes nothing: not
// the contours, not the calling thread's settings and run state.
TEST_F (PreviewBuild, AbandonedWhenNoLongerCurrent)
{
  const std::vector<PreviewStroke> strokes = { { wavy_path (400, 6.0, 8.0), false } };
  tvals.width_start = 33.0;
  START = 7;
  num_strokes = 9;

  int asked = 0;
  std::vector<Contour> built = { rect (0, 0, 1, 1) };
  EXPECT_FALSE (preview_build (request_for (strokes, settings (10, 2, 1, 1), 3000, 100),
                               [&] { return ++asked < 50; }, built));
  EXPECT_EQ (asked, 50);   // no question after the first no
  EXPECT_EQ (built, std::vector<Contour> ({ rect (0, 0, 1, 1) }));
  EXPECT_EQ (tvals.width_start, 33.0);
  EXPECT_EQ (START, 7);
  EXPECT_EQ (num_strokes, 9);
}

// The preview's tolerance: a quarter of a preview pixel below 1:1, the
// setting's from 1:1 on.
TEST (PreviewTolerance, CoarserOnlyWhereTheViewCannotShowIt)
{
  EXPECT_EQ (preview_tolerance (0.5, 0.1), 2.5);
  EXPECT_EQ (preview_tolerance (0.5, 0.75), 0.5);
  EXPECT_EQ (preview_tolerance (0.05, 0.5), 0.5);
  EXPECT_EQ (preview_tolerance (0.05, 1.0), 0.05);
  EXPECT_EQ (preview_tolerance (0.05, 4.0), 0.05);
}

// Long strokes along the middle of a 6000 x 100 image: 40 times some 6000
// polygons, a build of some tenths of a second.
std::vector<PreviewStroke>
long_stroke ()
{
  std::vector<double> points = wavy_path (6000, 1.0, 3.0);
  for (size_t k = 1; k < points.size (); k += 2)
    points[k] += 50.0;
  return std::vector<PreviewStroke> (40, { points, false });
}

// A newer request supersedes the one under way: the build under way stops
// (long before it would have ended), only the newest is handed over, and it
// is what a build of that request alone gives.
TEST_F (PreviewBuild, WorkerHandsOverTheNewestBuildOnly)
{
  const std::vector<PreviewStroke> slow = long_stroke ();
  const PreviewRequest slow_request = request_for (slow, settings (30, 2, 1, 1), 6000, 100);
  const auto timed = [] (auto &&f) {
    const auto t0 = std::chrono::steady_clock::now ();
    f ();
    return std::chrono::duration<double> (std::chrono::steady_clock::now () - t0).count ();
  };
  std::vector<Contour> ignored;
  const double slow_alone =
    timed ([&] { preview_build (slow_request, [] { return true; }, ignored); });

  std::atomic<int> ready { 0 };
  PreviewWorker worker ([&] { ready++; });
  const std::vector<PreviewStroke> quick = {
    { anchors_at ({ { 10, 50 }, { 190, 50 } }), false } };
  uint64_t newest = 0;
  const double superseded = timed ([&] {
    worker.request (slow_request);
    std::this_thread::sleep_for (std::chrono::milliseconds (20));   // under way
    newest = worker.request (request_for (quick, settings (20, 20, 0, 0)));
    worker.wait ();
  });
  EXPECT_FALSE (worker.busy ());
  EXPECT_LT (superseded, slow_alone / 2) << "the slow build alone took " << slow_alone << " s";

  uint64_t generation = 0;
  std::shared_ptr<const std::vector<Contour>> contours;
  ASSERT_TRUE (worker.take (generation, contours));
  EXPECT_EQ (generation, newest);
  std::vector<Contour> alone;
  ASSERT_TRUE (preview_build (request_for (quick, settings (20, 20, 0, 0)),
                              [] { return true; }, alone));
  EXPECT_EQ (*contours, alone);
  EXPECT_NEAR (enclosed_area (*contours), 180.0 * 20.0, 1.0);
  EXPECT_FALSE (worker.take (generation, contours));   // handed over once
  EXPECT_EQ (ready.load (), 1);
}

// The worker's settings are its own: the dialog writing its tvals all the
// while a build runs changes nothing in the build.
TEST_F (PreviewBuild, WorkerIgnoresTheCallersSettings)
{
  const PreviewRequest request = request_for (long_stroke (), settings (6, 6, 0, 0), 6000, 100);
  PreviewWorker worker ({});
  worker.request (request);
  for (int k = 0; worker.busy (); k++)
    {
      tvals.width_start = tvals.width_end = 1.0 + k % 7;
      tvals.tolerance = 0.05 + k % 3;
    }
  uint64_t generation = 0;
  std::shared_ptr<const std::vector<Contour>> contours;
  ASSERT_TRUE (worker.take (generation, contours));
  std::vector<Contour> alone;
  ASSERT_TRUE (preview_build (request, [] { return true; }, alone));
  EXPECT_EQ (*contours, alone);
}

} // namespace
