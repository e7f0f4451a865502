// The driver's flow: which host calls a run makes, in which order.

#include <gtest/gtest.h>

#include "case_names.h"

#include <string>
#include <vector>

#include "driver.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

constexpr int32_t kDrawable = 7, kImage = 3, kPath = 5, kSaved = 42;

// Records every host call; its strokes hand over as many polygons as the
// test says, through the emission rule like the real stroke routine. The
// selection is empty at first when the test says so, and holds pixels after
// a polygon unless the polygons select nothing or the clipping empties it.
class RecordingHost final : public DriverHost
{
public:
  bool                 empty_selection = true;
  bool                 polygons_select_nothing = false;
  bool                 clipped_away = false;
  std::vector<int32_t> stroke_ids;
  std::vector<int>     polygons_per_stroke;
  std::vector<std::string> calls;
  std::vector<bool>    replaced;   // emission rule answer for each polygon

  void progress_init (const char *m) override { calls.push_back (std::string ("progress_init ") + m); }
  bool selection_is_empty (int32_t image) override
  {
    calls.push_back ("is_empty " + std::to_string (image));
    return empty_selection;
  }
  int32_t selection_save (int32_t image) override
  {
    calls.push_back ("save " + std::to_string (image));
    return kSaved;
  }
  std::vector<int32_t> get_strokes (int32_t path) override
  {
    calls.push_back ("get_strokes " + std::to_string (path));
    num_strokes = (int32_t) stroke_ids.size ();
    return stroke_ids;
  }
  void stroke (int32_t image, int32_t path, int32_t id, int32_t index) override
  {
    calls.push_back ("stroke " + std::to_string (image) + " " + std::to_string (path)
                     + " " + std::to_string (id) + " " + std::to_string (index));
    for (int k = 0; k < polygons_per_stroke.at (index); k++)
      {
        const bool replaces = take_start ();
        replaced.push_back (replaces);
        if (replaces || ! polygons_select_nothing)
          empty_selection = polygons_select_nothing;
      }
  }
  void selection_sharpen (int32_t image) override { calls.push_back ("sharpen " + std::to_string (image)); }
  void selection_intersect (int32_t ch) override
  {
    calls.push_back ("intersect " + std::to_string (ch));
    empty_selection = empty_selection || clipped_away;
  }
  void edit_fill (int32_t drawable, bool pattern) override
  {
    calls.push_back ("fill " + std::to_string (drawable) + (pattern ? " pattern" : " foreground"));
  }
  void selection_none (int32_t image) override { calls.push_back ("none " + std::to_string (image)); }
  void selection_load (int32_t ch) override { calls.push_back ("load " + std::to_string (ch)); }
  void undo_freeze (int32_t image) override { calls.push_back ("freeze " + std::to_string (image)); }
  void undo_thaw (int32_t image) override { calls.push_back ("thaw " + std::to_string (image)); }
};

struct DriverCase
{
  const char              *name;
  bool                     empty_selection;
  int32_t                  antialiased;
  int32_t                  fill;
  std::vector<int>         polygons;   // per stroke; ids are 100, 101, ...
  std::vector<std::string> expected;
  bool                     polygons_select_nothing = false;
  bool                     clipped_away = false;
};

class DriverOrder : public ::testing::TestWithParam<DriverCase> {};

TEST_P (DriverOrder, MakesTheHostCallsInOrder)
{
  const DriverCase &c = GetParam ();
  tvals = taper_defaults;
  tvals.antialiased = c.antialiased;
  tvals.fill = c.fill;
  START = 0;

  RecordingHost host;
  host.empty_selection = c.empty_selection;
  host.polygons_select_nothing = c.polygons_select_nothing;
  host.clipped_away = c.clipped_away;
  host.polygons_per_stroke = c.polygons;
  for (size_t i = 0; i < c.polygons.size (); i++)
    host.stroke_ids.push_back (100 + (int32_t) i);

  drive_path (host, kDrawable, kImage, kPath);
  EXPECT_EQ (host.calls, c.expected);
}

const std::string kInit = "progress_init Stroking path with taper...";

INSTANTIATE_TEST_SUITE_P (
  Runs, DriverOrder,
  ::testing::Values (
    // Only the saved channel and the fill are recorded for undo.
    DriverCase { "NoSelection", true, 1, 0, { 2, 1 },
                 { kInit, "is_empty 3", "get_strokes 5", "freeze 3", "stroke 3 5 100 0",
                   "stroke 3 5 101 1", "is_empty 3", "thaw 3", "fill 7 foreground",
                   "freeze 3", "none 3", "thaw 3" } },
    DriverCase { "SelectionSharpenPattern", false, 0, 7, { 1 },
                 { kInit, "is_empty 3", "save 3", "get_strokes 5", "freeze 3",
                   "stroke 3 5 100 0", "sharpen 3", "intersect 42", "is_empty 3", "thaw 3",
                   "fill 7 pattern", "freeze 3", "load 42", "thaw 3" } },
    DriverCase { "SoftEdgesKeepTheSelectionSoft", false, 5, 1, { 1 },
                 { kInit, "is_empty 3", "save 3", "get_strokes 5", "freeze 3",
                   "stroke 3 5 100 0", "intersect 42", "is_empty 3", "thaw 3",
                   "fill 7 pattern", "freeze 3", "load 42", "thaw 3" } },
    // Polygons that select nothing (widths of 0, a path off the image), or
    // strokes clipped away by the user's selection: an empty selection
    // would fill the whole layer, so there is no fill.
    DriverCase { "PolygonsSelectNothing", true, 1, 0, { 2 },
                 { kInit, "is_empty 3", "get_strokes 5", "freeze 3", "stroke 3 5 100 0",
                   "is_empty 3", "thaw 3", "freeze 3", "none 3", "thaw 3" },
                 true, false },
    DriverCase { "ClippedAway", false, 1, 0, { 1 },
                 { kInit, "is_empty 3", "save 3", "get_strokes 5", "freeze 3",
                   "stroke 3 5 100 0", "intersect 42", "is_empty 3", "thaw 3",
                   "freeze 3", "load 42", "thaw 3" },
                 false, true },
    // Nothing reached the selection: no sharpening, clipping or fill.
    DriverCase { "NoPolygonWithSelection", false, 0, 0, { 0, 0 },
                 { kInit, "is_empty 3", "save 3", "get_strokes 5", "freeze 3",
                   "stroke 3 5 100 0", "stroke 3 5 101 1", "thaw 3",
                   "freeze 3", "load 42", "thaw 3" } },
    DriverCase { "NoStrokes", true, 1, 0, {},
                 { kInit, "is_empty 3", "get_strokes 5", "freeze 3", "thaw 3",
                   "freeze 3", "none 3", "thaw 3" } }),
  [] (const ::testing::TestParamInfo<DriverCase> &info) { return info.param.name; });

TEST (Driver, OnlyTheRunsFirstPolygonReplacesTheSelection)
{
  tvals = taper_defaults;
  RecordingHost host;
  host.polygons_per_stroke = { 0, 3, 2 };
  host.stroke_ids = { 9, 8, 7 };

  drive_path (host, kDrawable, kImage, kPath);
  EXPECT_EQ (host.replaced, (std::vector<bool> { true, false, false, false, false }));
  EXPECT_EQ (START, 0);
}

TEST (Driver, ANegativeStrokeCountStrokesNothing)
{
  class NegativeCount final : public DriverHost
  {
  public:
    int strokes = 0;
    void progress_init (const char *) override {}
    bool selection_is_empty (int32_t) override { return true; }
    int32_t selection_save (int32_t) override { return 0; }
    std::vector<int32_t> get_strokes (int32_t) override { num_strokes = -3; return {}; }
    void stroke (int32_t, int32_t, int32_t, int32_t) override { strokes++; }
    void selection_sharpen (int32_t) override {}
    void selection_intersect (int32_t) override {}
    void edit_fill (int32_t, bool) override { ADD_FAILURE () << "filled"; }
    void selection_none (int32_t) override {}
    void selection_load (int32_t) override {}
    void undo_freeze (int32_t) override {}
    void undo_thaw (int32_t) override {}
  } host;

  drive_path (host, kDrawable, kImage, kPath);
  EXPECT_EQ (host.strokes, 0);
}

} // namespace
