// The driver's flow: which host calls a run makes, in which order, and how
// it ends when the host refuses one.

#include <gtest/gtest.h>

#include "case_names.h"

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
  std::vector<Contour>     selected;
  std::size_t              progress_at_select = 0;

  bool progress_init (const char *m) override { return call (std::string ("progress_init ") + m); }
  void progress_update (double f) override { progress.push_back (f); }
  bool image_size (int32_t image, int32_t &w, int32_t &h) override
  {
    w = 200;
    h = 100;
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
  bool select_contours (int32_t image, const std::vector<Contour> &contours,
                        bool antialias) override
  {
    selected = contours;
    progress_at_select = progress.size ();
    has_selection_ = true;
    return call ("select " + std::to_string (image) + (antialias ? " soft" : " hard"));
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
                 "select 3 soft", "is_empty 3", "fill 7 foreground", "none 3", "group_end 3" } },
    // Hard edges are the host's hard-edged selection, nothing done after.
    FlowCase { "HardEdgesPattern", true, 0, 7, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "select 3 hard",
                 "intersect 3 42", "is_empty 3", "fill 7 pattern",
                 "load 3 42", "group_end 3" } },
    FlowCase { "SoftEdges", true, 5, 1, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "select 3 soft",
                 "intersect 3 42", "is_empty 3", "fill 7 pattern", "load 3 42",
                 "group_end 3" } },
    // The user's selection takes all of the stroke away: an empty selection
    // would fill the whole layer, so there is no fill.
    FlowCase { "ClippedAway", true, 1, 0, { kAcross },
               kRead + std::vector<std::string> {
                 "points 5 100", "group_start 3", "is_empty 3", "save 3", "select 3 soft",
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

// The host gets the union of every stroke's polygons, clipped to the image
// and a margin of a pixel: a butt-capped line of width 10 across the image
// and beyond, and a separate one below it.
TEST_F (DriverTest, SelectsTheUnionOfAllStrokes)
{
  tvals.width_start = tvals.width_end = 10;
  RecordingHost host;
  host.strokes = { { anchors_at ({ { -100, 50 }, { 300, 50 } }) }, kBelow };
  host.start ();
  ASSERT_TRUE (drive_path (host, kDrawable, kImage, kPath).ok);

  ASSERT_EQ (host.selected.size (), 2u);
  double x_min = INFINITY, x_max = -INFINITY;
  for_each_edge (host.selected, [&] (double x0, double, double, double) {
    x_min = std::fmin (x_min, x0);
    x_max = std::fmax (x_max, x0);
  });
  EXPECT_NEAR (x_min, -1.0, 1e-9);
  EXPECT_NEAR (x_max, 201.0, 1e-9);
  EXPECT_NEAR (enclosed_area (host.selected), 202 * 10 + 160 * 10, 0.1);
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
    // A refused selection may have changed the selection all the same.
    FailureCase { "Select", "select",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "last_error", "load 3 42", "group_end 3" } },
    FailureCase { "Intersect", "intersect",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "intersect 3 42", "last_error", "load 3 42",
                    "group_end 3" } },
    FailureCase { "Fill", "fill",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "last_error", "load 3 42", "group_end 3" } },
    FailureCase { "Restore", "load",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "load 3 42", "last_error", "group_end 3" } },
    FailureCase { "GroupEnd", "group_end",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "load 3 42", "group_end 3", "last_error" } },
    // A host without a message of its own: the driver says what failed.
    FailureCase { "NoMessage", "fill",
                  kSaved_ + std::vector<std::string> {
                    "select 3 hard", "intersect 3 42", "is_empty 3",
                    "fill 7 foreground", "last_error", "load 3 42", "group_end 3" },
                  "GIMP could not fill the stroke.", "" }),
  [] (const ::testing::TestParamInfo<FailureCase> &info) { return info.param.name; });

} // namespace
