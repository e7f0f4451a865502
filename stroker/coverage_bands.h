// The stroke's coverage of an area, handed to a host band by band, top to
// bottom, each band rasterised ahead on a thread of its own while the host
// sends the one before to GIMP, with the tiles of it that the stroke
// reaches.
//
// A host writes the coverage into a channel one row of the channel's tiles
// at a time, and every tile costs a round trip to GIMP; rasterising the
// next row of tiles meanwhile takes the rasteriser's time out of the run.
// The rasterising thread makes no host call: only the coverage function
// runs on it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "driver.h"

class CoverageBands
{
public:
  // The bands of `area` end on multiples of `tile_height`, so that no tile
  // is written twice; `tile_width` is the width of the host's tiles, whose
  // columns `reaches` answers for.
  CoverageBands (const PixelArea &area, int32_t tile_width, int32_t tile_height,
                 CoverageFn coverage);

  // Waits for the band being rasterised, if any.
  ~CoverageBands ();

  CoverageBands (const CoverageBands &) = delete;
  CoverageBands &operator= (const CoverageBands &) = delete;

  // The next band and its values (band.width of them a row, rows top to
  // bottom), valid until the following call; false after the last band.
  // What the coverage function threw is thrown here.
  bool next (PixelArea &band, const uint8_t *&values);

  // Whether the stroke reaches the tile in column `column` (of the host's
  // tiles, counted from the image's left edge) of the band last handed
  // out: whether any of its values there is not 0. A tile it does not
  // reach need not be written, the channel holding 0 where nothing is.
  bool reaches (int32_t column) const;

private:
  void rasterise ();

  std::vector<PixelArea>  bands_;
  CoverageFn              coverage_;
  int32_t                 tile_width_ = 1;
  int32_t                 first_column_ = 0;   // the tile column of the area's left edge
  std::vector<uint8_t>    values_[2];    // band k in values_[k % 2]
  std::vector<bool>       reached_[2];   // its tile columns, from first_column_
  std::mutex              mutex_;
  std::condition_variable changed_;
  std::size_t             ready_ = 0;   // bands rasterised
  std::size_t             taken_ = 0;   // bands handed to the host
  bool                    stop_  = false;
  std::exception_ptr      failure_;
  std::thread             worker_;
};
