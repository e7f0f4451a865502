#include "coverage_bands.h"

#include <algorithm>
#include <utility>

namespace {

// The multiple of `step` at or below `v`.
int32_t
floor_to (int32_t v, int32_t step)
{
  return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step;
}

} // namespace

CoverageBands::CoverageBands (const PixelArea &area, int32_t tile_width, int32_t tile_height,
                              CoverageFn coverage)
  : coverage_ (std::move (coverage)), tile_width_ (std::max (tile_width, 1))
{
  const int32_t rows = std::max (tile_height, 1);
  first_column_ = floor_to (area.x, tile_width_) / tile_width_;
  for (int32_t y = area.y; area.width > 0 && y < area.y + area.height; )
    {
      const int32_t end = std::min (area.y + area.height, floor_to (y, rows) + rows);
      bands_.push_back ({ area.x, y, area.width, end - y });
      y = end;
    }
  if (! bands_.empty ())
    worker_ = std::thread ([this] { rasterise (); });
}

CoverageBands::~CoverageBands ()
{
  {
    std::lock_guard<std::mutex> lock (mutex_);
    stop_ = true;
  }
  changed_.notify_all ();
  if (worker_.joinable ())
    worker_.join ();
}

bool
CoverageBands::next (PixelArea &band, const uint8_t *&values)
{
  std::unique_lock<std::mutex> lock (mutex_);
  if (taken_ == bands_.size ())
    return false;
  changed_.wait (lock, [this] { return ready_ > taken_ || failure_; });
  if (ready_ <= taken_)
    std::rethrow_exception (failure_);
  band   = bands_[taken_];
  values = values_[taken_ % 2].data ();
  taken_++;
  lock.unlock ();
  changed_.notify_all ();
  return true;
}

bool
CoverageBands::reaches (int32_t column) const
{
  // Only the host's thread calls this, after next (): the worker does not
  // touch the band handed out.
  if (taken_ == 0)
    return false;
  const std::vector<bool> &reached = reached_[(taken_ - 1) % 2];
  const int32_t k = column - first_column_;
  return k >= 0 && static_cast<std::size_t> (k) < reached.size () && reached[k];
}

// Band k goes into the values of band k - 2, once the host has taken band
// k - 1 and with it let go of band k - 2: one band is rasterised ahead of
// the one the host is sending.
void
CoverageBands::rasterise ()
{
  for (std::size_t k = 0; k < bands_.size (); k++)
    {
      {
        std::unique_lock<std::mutex> lock (mutex_);
        changed_.wait (lock, [&] { return stop_ || k < 2 || taken_ >= k; });
        if (stop_)
          return;
      }
      const PixelArea &band = bands_[k];
      std::vector<uint8_t> &values = values_[k % 2];
      try
        {
          values.resize (static_cast<std::size_t> (band.width) * band.height);
          coverage_ (band, values.data ());
          // Which of the host's tiles the band's values reach.
          std::vector<bool> &reached = reached_[k % 2];
          reached.assign (static_cast<std::size_t> (
                            floor_to (band.x + band.width - 1, tile_width_) / tile_width_
                            - first_column_ + 1), false);
          for (std::size_t c = 0; c < reached.size (); c++)
            {
              const int32_t left = (first_column_ + static_cast<int32_t> (c)) * tile_width_;
              const int32_t x0 = std::max (left, band.x) - band.x;
              const int32_t x1 = std::min (left + tile_width_, band.x + band.width) - band.x;
              for (int32_t r = 0; r < band.height && ! reached[c]; r++)
                {
                  const uint8_t *row = values.data () + static_cast<std::size_t> (r) * band.width;
                  reached[c] = std::any_of (row + x0, row + x1, [] (uint8_t v) { return v != 0; });
                }
            }
        }
      catch (...)
        {
          std::lock_guard<std::mutex> lock (mutex_);
          failure_ = std::current_exception ();
          changed_.notify_all ();
          return;
        }
      {
        std::lock_guard<std::mutex> lock (mutex_);
        ready_ = k + 1;
      }
      changed_.notify_all ();
    }
}
