// The coverage handed to a host band by band, rasterised one band ahead.
#include "coverage_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A coverage that tells the pixel it was asked for: (x + 3 y) mod 251.
void
numbered (const PixelArea &band, uint8_t *values)
{
  for (int32_t r = 0; r < band.height; r++)
    for (int32_t c = 0; c < band.width; c++)
      values[r * band.width + c] = static_cast<uint8_t> ((band.x + c + 3 * (band.y + r)) % 251);
}

struct Case
{
  PixelArea area;
  int32_t   rows;
};

TEST (CoverageBands, BandsEndOnTileRowsAndHoldEachRowOnce)
{
  for (const Case &c : { Case { { 5, 0, 70, 64 }, 64 },     // one whole tile row
                         Case { { 3, 10, 40, 200 }, 64 },   // starts and ends inside rows
                         Case { { 0, 127, 9, 2 }, 128 },    // across one tile boundary
                         Case { { 7, 300, 1, 1 }, 128 } })  // a single pixel
    {
      SCOPED_TRACE (testing::Message () << c.area.y << "+" << c.area.height << " by " << c.rows);
      CoverageBands bands (c.area, 64, c.rows, numbered);
      PixelArea      band;
      const uint8_t *values = nullptr;
      int32_t        y = c.area.y;
      std::vector<uint8_t> expected;
      while (bands.next (band, values))
        {
          EXPECT_EQ (band.y, y);
          EXPECT_EQ (band.x, c.area.x);
          EXPECT_EQ (band.width, c.area.width);
          const int32_t end = band.y + band.height;
          EXPECT_TRUE (end == c.area.y + c.area.height || end % c.rows == 0) << end;
          EXPECT_LE (band.height, c.rows);
          expected.resize (static_cast<std::size_t> (band.width) * band.height);
          numbered (band, expected.data ());
          EXPECT_TRUE (std::equal (expected.begin (), expected.end (), values));
          y = end;
        }
      EXPECT_EQ (y, c.area.y + c.area.height);
      EXPECT_FALSE (bands.next (band, values));
    }
}

// The band being sent stays as it was while the next is rasterised into
// the other buffer, however slowly the host sends.
TEST (CoverageBands, ABandHeldIsNotOverwritten)
{
  CoverageBands bands ({ 0, 0, 16, 64 * 6 }, 64, 64, numbered);
  PixelArea      band;
  const uint8_t *values = nullptr;
  std::vector<uint8_t> expected (16 * 64);
  while (bands.next (band, values))
    {
      std::this_thread::sleep_for (std::chrono::milliseconds (5));
      numbered (band, expected.data ());
      ASSERT_TRUE (std::equal (expected.begin (), expected.end (), values)) << band.y;
    }
}

TEST (CoverageBands, NothingToRasteriseAndEndingEarly)
{
  PixelArea      band;
  const uint8_t *values = nullptr;
  std::atomic<int> calls { 0 };
  {
    CoverageBands none ({ 0, 0, 0, 50 }, 64, 64, [&] (const PixelArea &, uint8_t *) { calls++; });
    EXPECT_FALSE (none.next (band, values));
  }
  EXPECT_EQ (calls.load (), 0);
  // A host that stops after the first band (GIMP refused a tile) ends the
  // run at once: at most the band ahead is rasterised.
  {
    CoverageBands bands ({ 0, 0, 8, 64 * 100 }, 64, 64, [&] (const PixelArea &b, uint8_t *v) {
      calls++;
      numbered (b, v);
    });
    ASSERT_TRUE (bands.next (band, values));
  }
  EXPECT_LE (calls.load (), 2);
}

// A tile is reached when any of the band's values in it is not 0: a single
// pixel at a tile's edge counts, a tile column outside the area does not.
TEST (CoverageBands, TilesTheStrokeReaches)
{
  const PixelArea area { 70, 0, 130, 128 };   // tile columns 1 to 3 of 64 wide
  CoverageBands bands (area, 64, 64, [] (const PixelArea &b, uint8_t *v) {
    std::fill (v, v + b.width * b.height, uint8_t { 0 });
    if (b.y == 0)
      v[63 * b.width + (127 - b.x)] = 1;      // column 1, its last pixel
    else
      v[(191 - b.x)] = 200;                   // column 2, its last pixel
  });
  PixelArea      band;
  const uint8_t *values = nullptr;
  ASSERT_TRUE (bands.next (band, values));
  EXPECT_EQ ((std::vector<bool> { bands.reaches (0), bands.reaches (1), bands.reaches (2),
                                  bands.reaches (3), bands.reaches (4) }),
             (std::vector<bool> { false, true, false, false, false }));
  ASSERT_TRUE (bands.next (band, values));
  EXPECT_EQ ((std::vector<bool> { bands.reaches (1), bands.reaches (2), bands.reaches (3) }),
             (std::vector<bool> { false, true, false }));
}

TEST (CoverageBands, WhatTheCoverageThrowsReachesTheHost)
{
  CoverageBands bands ({ 0, 0, 4, 64 * 3 }, 64, 64, [] (const PixelArea &b, uint8_t *v) {
    if (b.y >= 64)
      throw std::runtime_error ("out of memory");
    numbered (b, v);
  });
  PixelArea      band;
  const uint8_t *values = nullptr;
  ASSERT_TRUE (bands.next (band, values));
  EXPECT_THROW (bands.next (band, values), std::runtime_error);
}

} // namespace
