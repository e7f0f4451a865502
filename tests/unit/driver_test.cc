// The driver's flow: which host calls a run makes, in which order, and how
// it ends when the host refuses one.

#include <gtest/gtest.h>

#include "case_names.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver.h"
#include "stroke_core.h"
#include "stroker_support.h"
#include "taper_values.h"

namespace {

constexpr int32_t kDrawable = 7, kImage = 3, kPath = 5, kSaved = 42;

// A stroke of the test path: its control points and whether it is closed.
struct TestStroke
{
  std::vector<double> points;
  bool                closed = false;
};

// Across the 200 x 100 image, and one wholly off it.
const TestStroke kAcross  = { anchors_at ({ { 20, 50 }, { 180, 50 } }) };
const TestStroke kBelow   = { anchors_at ({ { 20, 80 }, { 180, 80 } }) };
const TestStroke kOffside = { anchors_at ({ { 500, 50 }, { 900, 50 } }) };

// Records every host call but the progress updates, which it keeps apart.
// The user's selection is empty unless the test says otherwise; the stroke
// selects something, unless the clipping to the user's selection takes it
// all away. The call named in `fail` (its first time) fails.
class RecordingHost final : public DriverHost
{
public:
  std::vector<TestStroke>  strokes;
  bool                     user_selection = false;
  bool                     clipped_away   = false;
  std::string              fail;
  std::string              message = "GIMP says no";
  std::vector<std::string> calls;
  std::vector<double>      progress;
  // What a fill of the drawable can change, and the coverage the driver
  // handed over, as the channel holds it (the image's size, 0 where none
  // was asked for), with the bands it was asked for.
  int32_t                  width = 200, height = 100;
  PixelArea                paintable { 0, 0, 200, 100 };
  std::vector<uint8_t>     coverage;
  std::vector<PixelArea>   bands;
  std::size_t              progress_at_select = 0;

  bool progress_init (const char *m) override { return call (std::string ("progress_init ") + m); }
  void progress_update (double f) override { progress.push_back (f); }
  bool image_size (int32_t image, int32_t &w, int32_t &h) override
  {
    w = width;
    h = height;
    return call ("image_size " + std::to_string (image));
  }
  bool get_strokes (int32_t path, std::vector<int32_t> &ids) override
  {
    for (std::size_t k = 0; k < strokes.size (); k++)
      ids.push_back (100 + static_cast<int32_t> (k));
    return call ("get_strokes " + std::to_string (path));
  }
  bool stroke_points (int32_t path, int32_t id, std::vector<double> &points,
                      bool &closed) override
  {
    points = strokes.at (id - 100).points;
    closed = strokes.at (id - 100).closed;
    return call ("points " + std::to_string (path) + " " + std::to_string (id));
  }
  bool undo_group_start (int32_t image) override { return call ("group_start " + std::to_string (image)); }
  bool undo_group_end (int32_t image) override { return call ("group_end " + std::to_string (image)); }
  bool selection_is_empty (int32_t image, bool &empty) override
  {
    empty = ! has_selection_;
    return call ("is_empty " + std::to_string (image));
  }
  bool selection_save (int32_t image, int32_t &channel) override
  {
    channel = kSaved;
    return call ("save " + std::to_string (image));
  }
  bool paint_area (int32_t drawable, int32_t, PixelArea &area) override
  {
    area = paintable;
    return call ("area " + std::to_string (drawable));
  }
  bool select_coverage (int32_t image, const PixelArea &area,
                        const CoverageFn &values) override
  {
    coverage.assign (static_cast<std::size_t> (width) * height, 0);
    std::vector<uint8_t> band_values;
    for (int32_t y = area.y; y < area.y + area.height; y += coverage_band_rows)
      {
        const PixelArea band { area.x, y, area.width,
                               std::min (coverage_band_rows, area.y + area.height - y) };
        bands.push_back (band);
        band_values.assign (static_cast<std::size_t> (band.width) * band.height, 7);
        values (band, band_values.data ());
        for (int32_t r = 0; r < band.height; r++)
          for (int32_t i = 0; i < band.width; i++)
            coverage.at (static_cast<std::size_t> ((band.y + r) * width + band.x + i)) =
              band_values[static_cast<std::size_t> (r * band.width + i)];
      }
    progress_at_select = progress.size ();
    has_selection_ = true;
    return call ("select " + std::to_string (image));
  }
  bool selection_intersect (int32_t image, int32_t ch) override
  {
    has_selection_ = has_selection_ && ! clipped_away;
    return call ("intersect " + std::to_string (image) + " " + std::to_string (ch));
  }
  bool edit_fill (int32_t drawable, bool pattern) override
  {
    return call ("fill " + std::to_string (drawable) + (pattern ? " pattern" : " foreground"));
  }
  bool selection_none (int32_t image) override { return call ("none " + std::to_string (image)); }
  bool selection_load (int32_t image, int32_t ch) override
  {
    return call ("load " + std::to_string (image) + " " + std::to_string (ch));
  }
  std::string last_error () override
  {
    calls.push_back ("last_error");
    return message;
  }

  void start () { has_selection_ = user_selection; }

private:
  bool has_selection_ = false;

  bool call (const std::string &what)
  {
    calls.push_back (what);
    if (fail.empty () || what.compare (0, fail.size (), fail) != 0)
      return true;
    fail.clear ();
    return false;
  }
};

class DriverTest : public StrokerTest {};

struct FlowCase
{
  const char              *name;
  bool                     user_selection;
  int32_t                  antialiased;
  int32_t                  fill;
  std::vector<TestStroke>  strokes;
  std::vector<std::string> expected;
  bool                     clipped_away = false;
};

class DriverFlow : public StrokerTestP<FlowCase> {};

const std::string kInit = "progress_init Stroking path with taper...";
const std::vector<std::string> kRead = { kInit, "image_size 3", "get_strokes 5" };

std::vector<std::string>
operator+ (std::vector<std::string> a, const std::vector<std::string> &b)
{
  a.insert (a.end (), b.begin (), b.end ());
  return a;
}

TEST_P (DriverFlow, MakesTheHostCallsInOrder)
{
  const FlowCase &c = GetParam ();
  tvals.antialiased = c.antialiased;
  tvals.fill        = c.fill;
  RecordingHost host;
  host.strokes        = c.strokes;
  host.user_selection = c.user_selection;
  host.clipped_away   = c.clipped_away;
  host.start ();

  const DriveResult result = drive_path (host, kDrawable, kImage, kPath);
  EXPECT_TRUE (result.ok) << result.message;
  EXPECT_EQ (host.calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P (
  Runs, DriverFlow,
  ::testing::Values (
    // Every stroke is read before the image is touched; then one group.
    FlowCase { "NoSelection", false, 1, 0, { kAcross, kBelow },
               kRead + std::vector<std::string> {
                 "points 5 100", "points 5 101", "group_start 3", "is_empty 3",
                 "area 7", "select 3", "is_empty 3", "fill 7 foreground", "none 3", "group_end 3" } },
    // Hard edges are the host's hard-edged selection, nothing done after.
    FlowCase { "HardEdgesPattern", true, 0, 7, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "area 7", "select 3",
                 "intersect 3 42", "is_empty 3", "fill 7 pattern",
                 "load 3 42", "group_end 3" } },
    FlowCase { "SoftEdges", true, 5, 1, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "area 7", "select 3",
                 "intersect 3 42", "is_empty 3", "fill 7 pattern", "load 3 42",
                 "group_end 3" } },
    // The user's selection takes all of the stroke away: an empty selection
    // would fill the whole layer, so there is no fill.
    FlowCase { "ClippedAway", true, 1, 0, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "area 7", "select 3",
                 "intersect 3 42", "is_empty 3", "load 3 42", "group_end 3" },
               true },
    // Nothing on the image: the image is not touched at all.
    FlowCase { "OffTheImage", true, 1, 0, { kOffside },
               kRead + std::vector<std::string> { "points 5 100" } },
    FlowCase { "NoStrokes", false, 1, 0, {}, kRead }),
  [] (const ::testing::TestParamInfo<FlowCase> &info) { return info.param.name; });

TEST_F (DriverTest, WidthsOfZeroTouchNothing)
{
  tvals.width_start = tvals.width_end = 0;
  RecordingHost host;
  host.strokes = { kAcross };
  host.start ();
  EXPECT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);
  EXPECT_EQ (host.calls, kRead + std::vector<std::string> { "points 5 100" });
}

// The host gets the coverage of every stroke's polygons, asked for in
// bands of whole rows over the stroke's bounds within what the fill can
// change: a butt-capped line of width 10 across the image and beyond, and a
// separate one below it, edges on pixel lines, so every pixel is wholly in
// or out; antialiased or hard-edged alike.
TEST_F (DriverTest, SelectsTheCoverageOfAllStrokes)
{
  for (const int32_t antialiased : { 1, 0 })
    {
      SCOPED_TRACE (antialiased);
      tvals.width_start = tvals.width_end = 10;
      tvals.antialiased = antialiased;
      RecordingHost host;
      host.strokes = { { anchors_at ({ { -100, 50 }, { 300, 50 } }) }, kBelow };
      host.start ();
      ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);

      int in = 0, partial = 0;
      for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++)
          {
            const uint8_t v = host.coverage[static_cast<std::size_t> (y * 200 + x)];
            const bool inside = (y >= 45 && y < 55) || (y >= 75 && y < 85 && x >= 20 && x < 180);
            in += v == 255;
            partial += v != 0 && v != 255;
            EXPECT_EQ (v, inside ? 255 : 0) << x << ", " << y;
          }
      EXPECT_EQ (in, 200 * 10 + 160 * 10);
      EXPECT_EQ (partial, 0);
      // The bounds of the stroke, a pixel wider for an antialiased edge,
      // within the image.
      ASSERT_FALSE (host.bands.empty ());
      EXPECT_EQ (host.bands.front ().x, 0);
      EXPECT_EQ (host.bands.front ().width, 200);
      EXPECT_LE (host.bands.front ().y, 45);
      EXPECT_GE (host.bands.front ().y, 43);
      EXPECT_GE (host.bands.back ().y + host.bands.back ().height, 85);
      EXPECT_LE (host.bands.back ().y + host.bands.back ().height, 87);
    }
}

// Hard edges: every pixel is wholly in or out, and in when its centre is
// inside; antialiased, an edge through pixels gives them their share. A
// line at width 3 along y = 50.25 covers 48.75 to 51.75: rows 49, 50 and 51
// have their centres inside, row 48 not; antialiased, row 48 is a quarter
// covered and row 51 three quarters.
TEST_F (DriverTest, HardEdgesTakePixelsWhoseCentreIsInside)
{
  struct Case { int32_t antialiased; uint8_t row48, row51; };
  for (const Case c : { Case { 0, 0, 255 }, Case { 1, 64, 191 } })
    {
      SCOPED_TRACE (c.antialiased);
      tvals.width_start = tvals.width_end = 3;
      tvals.antialiased = c.antialiased;
      RecordingHost host;
      host.strokes = { { anchors_at ({ { 20.0, 50.25 }, { 180.0, 50.25 } }) } };
      host.start ();
      ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);
      const auto at = [&] (int x, int y) { return host.coverage[static_cast<std::size_t> (y * 200 + x)]; };
      EXPECT_EQ (at (100, 47), 0);
      EXPECT_NEAR (at (100, 48), c.row48, 1);
      EXPECT_EQ (at (100, 49), 255);
      EXPECT_EQ (at (100, 50), 255);
      EXPECT_NEAR (at (100, 51), c.row51, 1);
      EXPECT_EQ (at (100, 52), 0);
    }
}

// Hard edges that lie exactly on pixel centres, as the edges of GIMP's own
// hard-edged stroke of the same line do: the stroke takes the pixels that
// cairo's rule without antialiasing gives the line's exact outline (which
// GIMP's own stroke uses), no more (no hairline of pixels beside it) and no
// fewer, whatever the polygons it is cut into. Level and upright lines 1
// and 3 px wide on whole pixel lines, their anchors close together so that
// many polygons share the edges, and a slope of 3 in 4 from a half pixel,
// 1 px wide, whose edges pass through a pixel centre every fourth row
// (selected as the union of the polygons, cut into the union's bands and
// closed by 4/256 pixel, it took 32 pixels more, a dotted hairline beside
// the line); with miter, round and bevel joins.
TEST_F (DriverTest, HardEdgesOnPixelCentresAsTheExactOutline)
{
  struct Case { const char *name; double width, x0, y0, x1, y1; double step; };
  const Case cases[] = {
    { "level_1", 1, 40, 49, 160, 49, 1.5 },
    { "level_3", 3, 40, 49, 160, 49, 1.5 },
    { "upright_1", 1, 99, 20, 99, 80, 0.75 },
    { "upright_3", 3, 99, 20, 99, 80, 0.75 },
    { "slope_1", 1, 59.5, 273, 155.5, 145, 0.0 },
  };
  for (const Case &c : cases)
    for (const int32_t join : { 0, 1, 2 })
      {
        SCOPED_TRACE (std::string (c.name) + " join " + std::to_string (join));
        tvals.width_start = tvals.width_end = c.width;
        tvals.antialiased = 0;
        tvals.cap         = 0;
        tvals.join        = join;
        // Anchors every `step` pixels along the line (0: its ends only).
        const double length = std::hypot (c.x1 - c.x0, c.y1 - c.y0);
        const int    pieces = c.step > 0 ? static_cast<int> (std::lround (length / c.step)) : 1;
        std::vector<double> points;
        for (int k = 0; k <= pieces; k++)
          for (int h = 0; h < 3; h++)
            points.insert (points.end (), { c.x0 + (c.x1 - c.x0) * k / pieces,
                                            c.y0 + (c.y1 - c.y0) * k / pieces });
        RecordingHost host;
        host.width = host.height = host.paintable.width = host.paintable.height = 300;
        host.strokes = { { points } };
        host.start ();
        ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);

        const double nx = -(c.y1 - c.y0) / length * c.width / 2;
        const double ny = (c.x1 - c.x0) / length * c.width / 2;
        const Contour outline { c.x0 + nx, c.y0 + ny, c.x1 + nx, c.y1 + ny,
                                c.x1 - nx, c.y1 - ny, c.x0 - nx, c.y0 - ny };
        std::vector<uint8_t> exact;
        rasterise_contours ({ outline }, FillRule::nonzero, { 0, 0, 1.0, 300, 300 }, false,
                            exact);
        int more = 0, fewer = 0;
        for (std::size_t k = 0; k < exact.size (); k++)
          {
            more  += host.coverage[k] > exact[k];
            fewer += host.coverage[k] < exact[k];
          }
        EXPECT_EQ (more, 0);
        EXPECT_EQ (fewer, 0);
      }
}

// Only what the fill can change is rasterised: the drawable's extent
// within the selection's bounds. Where that misses the stroke, nothing is
// selected or filled, and the selection is not touched.
TEST_F (DriverTest, RasterisesOnlyWhatTheFillCanChange)
{
  tvals.width_start = tvals.width_end = 10;
  RecordingHost host;
  host.strokes   = { kAcross };
  host.paintable = { 60, 30, 50, 200 };
  host.start ();
  ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);
  ASSERT_EQ (host.bands.size (), 1u);
  EXPECT_EQ (host.bands[0].x, 60);
  EXPECT_EQ (host.bands[0].width, 50);
  EXPECT_EQ (host.coverage[50 * 200 + 59], 0);
  EXPECT_EQ (host.coverage[50 * 200 + 60], 255);
  EXPECT_EQ (host.coverage[50 * 200 + 109], 255);
  EXPECT_EQ (host.coverage[50 * 200 + 110], 0);

  RecordingHost missed;
  missed.strokes   = { kAcross };
  missed.paintable = { 0, 0, 200, 20 };
  missed.start ();
  ASSERT_TRUE (drive_path (missed, kDrawable, kImage, kPath).ok);
  const std::vector<std::string> expected = kRead + std::vector<std::string> {
    "points 5 100", "group_start 3", "is_empty 3", "area 7", "group_end 3" };
  EXPECT_EQ (missed.calls, expected);
}

// The bar climbs with the strokes to the share they fill, and reaches 1 once
// the selection is made.
TEST_F (DriverTest, ProgressStaysShortOfTheEndUntilTheSelection)
{
  RecordingHost host;
  host.strokes = { { wavy_path (20, 10, 5) }, { wavy_path (20, 10, 5) } };
  host.start ();
  ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);

  ASSERT_GT (host.progress_at_select, 10u);
  ASSERT_EQ (host.progress.size (), host.progress_at_select + 1);
  for (std::size_t k = 0; k < host.progress_at_select; k++)
    {
      EXPECT_LE (host.progress[k], stroke_progress_share);
      if (k > 0)
        {
          EXPECT_GE (host.progress[k], host.progress[k - 1]);
        }
    }
  EXPECT_DOUBLE_EQ (host.progress[host.progress_at_select - 1], stroke_progress_share);
  EXPECT_EQ (host.progress.back (), 1.0);
}

// The first call the host refuses ends the run with the host's message,
// asked for at once; the user's selection is given back if it had been
// changed, and the undo group is closed if it was opened.
struct FailureCase
{
  const char              *name;
  const char              *fail;
  std::vector<std::string> expected;
  const char              *message = "GIMP says no";
  const char              *host_message = "GIMP says no";
};

class DriverFailure : public StrokerTestP<FailureCase> {};

TEST_P (DriverFailure, EndsTheRunAtTheFirstRefusal)
{
  const FailureCase &c = GetParam ();
  tvals.antialiased = 0;
  RecordingHost host;
  host.strokes        = { kAcross, kBelow };
  host.user_selection = true;
  host.fail           = c.fail;
  host.message        = c.host_message;
  host.start ();

  const DriveResult result = drive_path (host, kDrawable, kImage, kPath);
  EXPECT_FALSE (result.ok);
  EXPECT_EQ (result.message, c.message);
  EXPECT_EQ (host.calls, c.expected);
}

const std::vector<std::string> kReadAll =
  kRead + std::vector<std::string> { "points 5 100", "points 5 101" };
const std::vector<std::string> kSaved_ =
  kReadAll + std::vector<std::string> { "group_start 3", "is_empty 3", "save 3" };

INSTANTIATE_TEST_SUITE_P (
  Calls, DriverFailure,
  ::testing::Values (
    FailureCase { "ProgressInit", "progress_init", { kInit, "last_error" } },
    FailureCase { "ImageSize", "image_size", { kInit, "image_size 3", "last_error" } },
    FailureCase { "Strokes", "get_strokes", kRead + std::vector<std::string> { "last_error" } },
    FailureCase { "SecondStroke", "points 5 101",
                  kReadAll + std::vector<std::string> { "last_error" } },
    FailureCase { "GroupStart", "group_start",
                  kReadAll + std::vector<std::string> { "group_start 3", "last_error" } },
    FailureCase { "SelectionRead", "is_empty",
                  kReadAll + std::vector<std::string> {
                    "group_start 3", "is_empty 3", "last_error", "group_end 3" } },
    FailureCase { "Save", "save", kSaved_ + std::vector<std::string> { "last_error", "group_end 3" } },
    FailureCase { "Area", "area",
                  kSaved_ + std::vector<std::string> { "area 7", "last_error", "group_end 3" } },
    // A refused selection may have changed the selection all the same.
    FailureCase { "Select", "select",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "last_error", "load 3 42", "group_end 3" } },
    FailureCase { "Intersect", "intersect",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "intersect 3 42", "last_error", "load 3 42",
                    "group_end 3" } },
    FailureCase { "Fill", "fill",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "last_error", "load 3 42", "group_end 3" } },
    FailureCase { "Restore", "load",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "load 3 42", "last_error", "group_end 3" } },
    FailureCase { "GroupEnd", "group_end",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "load 3 42", "group_end 3", "last_error" } },
    // A host without a message of its own: the driver says what failed.
    FailureCase { "NoMessage", "fill",
                  kSaved_ + std::vector<std::string> {
                    "area 7", "select 3", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "last_error", "load 3 42", "group_end 3" },
                  "GIMP could not fill the stroke.", "" }),
  [] (const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

} // namespace
