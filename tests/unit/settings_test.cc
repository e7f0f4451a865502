// The settings record: defaults, the 64-byte stored form, what is refused,
// what the dialog shows.

#include <gtest/gtest.h>

#include "case_names.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "taper_values.h"

namespace {

// Checks how a TaperValues record is stored, judged and shown by passing hand-written records
// through the taper_values functions and comparing the results with literals. Storing and loading
// keep odd numbers as they are, taper_values_problem returns null or a message naming the field,
// and taper_values_as_shown replaces what the dialog cannot hold. The last two are driven by
// tables: a case struct, a parameterised fixture and an instantiation that names each test after
// its row. Records written as nine numbers follow the field order width_start to antialiased and
// leave taper_shape to its initial value. No test changes shared state, so they can run in any
// order.
TEST (Settings, Defaults)
{
  const TaperValues &d = taper_defaults;
  EXPECT_EQ (d.width_start, 10.0);
  EXPECT_EQ (d.width_end, 2.0);
  EXPECT_EQ (d.exponent, 4.0);
  EXPECT_EQ (d.tolerance, 0.5);
  EXPECT_EQ (d.fill, 0);
  EXPECT_EQ (d.cap, 0);
  EXPECT_EQ (d.join, 0);
  EXPECT_EQ (d.miter_limit, 10.0);
  EXPECT_EQ (d.antialiased, 1);
}

// Copies the bytes out, so the offset needs no alignment for T and no double is read through a
// byte pointer. Nothing checks the range: offset plus sizeof (T) must stay within the block.
template <typename T>
T at (const uint8_t *block, int offset)
{
  T v;
  std::memcpy (&v, block + offset, sizeof v);
  return v;
}

TEST (Settings, StoredFormHasFixedOffsetsAndZeroPadding)
{
  // The values within each type differ, so two swapped fields would show, and the doubles are
  // exact in binary, so plain equality is enough.
  const TaperValues v = { 1.5, -2.25, 3.0, 0.125, 7, -1, 5, 99.5, 2 };
  uint8_t block[taper_values_stored_size];
  // Filled with a non-zero byte first, so that padding the store fails to write reads as
  // 0xABABABAB instead of passing as zero by luck.
  std::memset (block, 0xAB, sizeof block);
  taper_values_store (v, block);

  EXPECT_EQ (at<double> (block, 0), 1.5);
  EXPECT_EQ (at<double> (block, 8), -2.25);
  EXPECT_EQ (at<double> (block, 16), 3.0);
  EXPECT_EQ (at<double> (block, 24), 0.125);
  EXPECT_EQ (at<int32_t> (block, 32), 7);
  EXPECT_EQ (at<int32_t> (block, 36), -1);
  EXPECT_EQ (at<int32_t> (block, 40), 5);
  // Padding: three integers from 32 end at 44, and four more bytes bring the next double to 48, a
  // multiple of 8. The four at 60 fill the block up to 64.
  EXPECT_EQ (at<int32_t> (block, 44), 0);
  EXPECT_EQ (at<double> (block, 48), 99.5);
  EXPECT_EQ (at<int32_t> (block, 56), 2);
  EXPECT_EQ (at<int32_t> (block, 60), 0);

  const TaperValues back = taper_values_load (block);
  // One comparison of 32 bytes covers both widths, the exponent and the tolerance, so these four
  // doubles must stay adjacent and in this order in the struct.
  EXPECT_EQ (std::memcmp (&back.width_start, &v.width_start, 4 * sizeof (double)), 0);
  EXPECT_EQ (back.fill, 7);
  EXPECT_EQ (back.cap, -1);
  EXPECT_EQ (back.join, 5);
  EXPECT_EQ (back.miter_limit, 99.5);
  EXPECT_EQ (back.antialiased, 2);
}

// The taper shape is not in the 64-byte block: the block of a stroke thin at
// both ends is that of one tapering toward the end, and loads toward the
// end. It has a block of its own, one integer.
TEST (Settings, TaperShapeIsKeptApartFromTheStoredBlock)
{
  TaperValues toward = taper_defaults, both = taper_defaults;
  both.taper_shape = taper_both_ends;
  uint8_t block_toward[taper_values_stored_size], block_both[taper_values_stored_size];
  taper_values_store (toward, block_toward);
  taper_values_store (both, block_both);
  EXPECT_EQ (std::memcmp (block_toward, block_both, taper_values_stored_size), 0);
  EXPECT_EQ (taper_values_load (block_both).taper_shape, taper_toward_end);

  // 7 and -1 name no shape, yet they must survive the round trip: unknown numbers are replaced
  // only when shown, not when stored or loaded.
  for (int32_t shape : { taper_toward_end, taper_both_ends, 7, -1 })
    {
      uint8_t block[taper_shape_stored_size];
      taper_shape_store (shape, block);
      EXPECT_EQ (at<int32_t> (block, 0), shape);
      EXPECT_EQ (taper_shape_load (block), shape);
    }

  // As shown: both shapes as they are, any other as the first.
  EXPECT_EQ (taper_values_as_shown (both).taper_shape, taper_both_ends);
  both.taper_shape = 7;
  EXPECT_EQ (taper_values_as_shown (both).taper_shape, taper_toward_end);
  EXPECT_EQ (taper_defaults.taper_shape, taper_toward_end);
}

struct ProblemCase
{
  // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  const char *name;
  TaperValues values;
  const char *mentions;   // nullptr: accepted
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInf = std::numeric_limits<double>::infinity ();

class Problems : public ::testing::TestWithParam<ProblemCase> {};

TEST_P (Problems, RefusesOnlyWhatCannotBeStroked)
{
  const ProblemCase &c = GetParam ();
  const char *problem = taper_values_problem (c.values);
  // The message is streamed only when the check fails, and then the pointer is not null.
  if (c.mentions == nullptr)
    EXPECT_EQ (problem, nullptr) << problem;
  else
    {
      // Asserts rather than expects, because strstr on a null pointer is undefined.
      ASSERT_NE (problem, nullptr);
      EXPECT_NE (std::strstr (problem, c.mentions), nullptr) << problem;
    }
}

// The rows sit on both sides of each limit: exponent 0 passes and -1 does not, tolerance 1e-300
// passes and 0 does not. Negative widths and unknown choices pass too, since showing the record
// deals with them. The expected text includes the quotation marks, so it matches the quoted field
// name and not the bare word elsewhere in a message.
INSTANTIATE_TEST_SUITE_P (
  Values, Problems,
  ::testing::Values (
    ProblemCase { "Defaults", taper_defaults, nullptr },
    ProblemCase { "NegativeAndZeroWidthsOddEnums", { -5, 0, 1, 0.5, 7, 9, -1, -2, 0 }, nullptr },
    ProblemCase { "ZeroExponent", { 10, 2, 0, 0.5, 0, 0, 0, 10, 1 }, nullptr },
    ProblemCase { "TinyTolerance", { 10, 2, 4, 1e-300, 0, 0, 0, 10, 1 }, nullptr },
    ProblemCase { "ZeroTolerance", { 10, 2, 4, 0, 0, 0, 0, 10, 1 }, "\"tolerance\"" },
    ProblemCase { "NegativeTolerance", { 10, 2, 4, -1, 0, 0, 0, 10, 1 }, "\"tolerance\"" },
    ProblemCase { "NaNTolerance", { 10, 2, 4, kNaN, 0, 0, 0, 10, 1 }, "\"tolerance\"" },
    ProblemCase { "InfiniteTolerance", { 10, 2, 4, kInf, 0, 0, 0, 10, 1 }, "\"tolerance\"" },
    ProblemCase { "NaNStartWidth", { kNaN, 2, 4, 0.5, 0, 0, 0, 10, 1 }, "\"width_start\"" },
    ProblemCase { "InfiniteEndWidth", { 10, -kInf, 4, 0.5, 0, 0, 0, 10, 1 }, "\"width_end\"" },
    ProblemCase { "NegativeExponent", { 10, 2, -1, 0.5, 0, 0, 0, 10, 1 }, "\"exponent\"" },
    ProblemCase { "NaNExponent", { 10, 2, kNaN, 0.5, 0, 0, 0, 10, 1 }, "\"exponent\"" },
    ProblemCase { "NaNMiterLimit", { 10, 2, 4, 0.5, 0, 0, 0, kNaN, 1 }, "\"miter_limit\"" }),
  [] (const ::testing::TestParamInfo<ProblemCase> &info) { return info.param.name; });

// What the dialog opens with, field for field.
struct ShownCase
{
  const char *name;
  TaperValues stored;
  TaperValues shown;
};

// The largest stored choice, to show that a number far past the last valid one is still replaced.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max ();

class Shown : public ::testing::TestWithParam<ShownCase> {};

TEST_P (Shown, OpensWithinTheFieldsAsTheyPrint)
{
  const ShownCase &c = GetParam ();
  // The second record is the first passed through again: what is shown must be a fixed point, or
  // values would drift each time the dialog opened on its own result.
  for (const TaperValues &v : { taper_values_as_shown (c.stored),
                                taper_values_as_shown (taper_values_as_shown (c.stored)) })
    {
      EXPECT_EQ (v.width_start, c.shown.width_start);
      EXPECT_EQ (v.width_end, c.shown.width_end);
      EXPECT_EQ (v.exponent, c.shown.exponent);
      EXPECT_EQ (v.tolerance, c.shown.tolerance);
      EXPECT_EQ (v.fill, c.shown.fill);
      EXPECT_EQ (v.cap, c.shown.cap);
      EXPECT_EQ (v.join, c.shown.join);
      EXPECT_EQ (v.miter_limit, c.shown.miter_limit);
      EXPECT_EQ (v.antialiased, c.shown.antialiased);
      // Whatever was stored, even NaN, the record shown must be one that can be stroked.
      EXPECT_EQ (taper_values_problem (v), nullptr);
    }
}

// Numbers out of range go to the nearest limit, so a width of 1e300 opens as 200 and an exponent
// of 0 as 0.1. Choices do not: cap 5 opens as 0, not as 2, and antialiased -7 as 1. Values that
// are not finite take the field's default, so an infinite end width opens as 2 rather than 200.
// Widths are rounded to one decimal; exponent, tolerance and miter limit to two.
INSTANTIATE_TEST_SUITE_P (
  Values, Shown,
  ::testing::Values (
    ShownCase { "Defaults", taper_defaults, taper_defaults },
    ShownCase { "InRangeChoicesKept", { 0, 200, 0.1, 5, 1, 2, 2, 100, 0 },
                                      { 0, 200, 0.1, 5, 1, 2, 2, 100, 0 } },
    ShownCase { "PlantedFarOut", { 1e300, -1, 1e300, 1e-300, -1, 5, kIntMax, 1e300, 1 },
                                 { 200, 0, 20, 0.05, 0, 0, 0, 100, 1 } },
    ShownCase { "BelowTheRanges", { -1e300, -0.04, 0, 0, 2, -1, 3, -5, -7 },
                                  { 0, 0, 0.1, 0.05, 0, 0, 0, 0, 1 } },
    ShownCase { "NotFiniteOpensAsTheDefault", { kNaN, kInf, -kInf, kNaN, 0, 0, 0, kInf, 1 },
                                              { 10, 2, 4, 0.5, 0, 0, 0, 10, 1 } },
    // As printf's %.1f and %.2f print them: 12.34 is "12.3", 0.05 just
    // above it "0.1", 2.675 just below it "2.67", 0.125 exactly halfway
    // "0.12", 10.005 just above it "10.01".
    ShownCase { "RoundedToTheDigitsShown", { 12.34, 0.05, 2.675, 0.125, 0, 0, 0, 10.005, 1 },
                                           { 12.3, 0.1, 2.67, 0.12, 0, 0, 0, 10.01, 1 } }),
  [] (const ::testing::TestParamInfo<ShownCase> &info) { return info.param.name; });

} // namespace
