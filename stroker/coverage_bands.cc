#include "coverage_bands.h"

#include <algorithm>
#include <utility>

CoverageBands::CoverageBands (const PixelArea &area, int32_t rows, CoverageFn coverage)
  : coverage_ (std::move (coverage))
{
  rows = std::max (rows, 1);
  for (int32_t y = area.y; area.width > 0 && y < area.y + area.height; )
    {
      const int32_t top = y >= 0 ? y / rows * rows : -((-y + rows - 1) / rows) * rows;
      const int32_t end = std::min (area.y + area.height, top + rows);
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
