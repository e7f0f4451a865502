// The checks a run makes of its image and drawable before any work.

#include <gtest/gtest.h>

#include "case_names.h"

#include <string>

#include "stroke_target.h"

namespace {

// Layer 'base' (2) of image 1, which can be stroked.
StrokeTarget
base_layer ()
{
  // The values are positional, so they must follow the member order of StrokeTarget. Image 1
  // stands twice, for the run's image and for the one the drawable belongs to; the case
  // other_image breaks just that match.
  return { 1, true, 2, true, 1, false, false, false, "base" };
}

struct TargetCase
{
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char  *name;
  // A plain function pointer: the lambdas convert to it only while they capture nothing.
  void       (*change) (StrokeTarget &);
  const char  *problem;   // the whole message; empty: accepted
};

// Rows with several faults fix the order of the checks: no_image clears both valid flags yet
// expects the image message, and locked_group expects the lock to be named before the group.
const TargetCase target_cases[] = {
  { "layer", [] (StrokeTarget &) {}, "" },
  { "no_image", [] (StrokeTarget &t) { t.image_valid = false; t.drawable_valid = false; },
    "Procedure 'plug-in-wedgeline' has been called with an invalid ID for argument 'image'." },
  { "no_drawable", [] (StrokeTarget &t) { t.drawable_valid = false; },
    "There is no active layer or channel to stroke to." },
  { "other_image", [] (StrokeTarget &t) { t.drawable_image = 3; },
    "Item 'base' (2) cannot be used because it is attached to another image" },
  { "locked", [] (StrokeTarget &t) { t.content_locked = true; },
    "Item 'base' (2) cannot be modified because its contents are locked" },
  { "group", [] (StrokeTarget &t) { t.group = true; t.name = "Layer Group"; },
    "Item 'Layer Group' (2) cannot be modified because it is a group item" },
  { "selection_mask", [] (StrokeTarget &t) { t.selection_mask = true; },
    "Wedgeline cannot stroke to the selection mask: it paints through the selection." },
  // When several apply, the host's stroke names the first of its order.
  { "locked_group_of_other_image",
    [] (StrokeTarget &t) { t.drawable_image = 3; t.group = true; t.content_locked = true; },
    "Item 'base' (2) cannot be used because it is attached to another image" },
  { "locked_group", [] (StrokeTarget &t) { t.group = true; t.content_locked = true; },
    "Item 'base' (2) cannot be modified because its contents are locked" },
};

class Target : public ::testing::TestWithParam<TargetCase> {};

TEST_P (Target, RefusesInTheHostsWords)
{
  // Built anew for each case, so a row states only its difference from an accepted layer.
  StrokeTarget t = base_layer ();
  GetParam ().change (t);
  EXPECT_EQ (stroke_target_problem (t), GetParam ().problem);
}

INSTANTIATE_TEST_SUITE_P (
  Targets, Target, ::testing::ValuesIn (target_cases),
  [] (const ::testing::TestParamInfo<TargetCase> &info) { return info.param.name; });

} // namespace
