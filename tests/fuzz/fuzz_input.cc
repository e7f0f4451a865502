/*
 * Translates between the flat bytes of a fuzz input and a stroke with its settings. The first byte
 * picks one of two layouts, and decoding checks the length against that layout's header before
 * either decoder reads past it. Encoding writes the same layouts field by field, so the order of
 * its appends has to match the offsets the decoders read from. Numbers travel in the machine's own
 * byte order.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the bytes out because the offsets are not aligned: raw coordinates start at byte 65,
// where a cast pointer to double would be undefined behaviour.
template <typename T>
T
read_at (const uint8_t *data, std::size_t offset)
{
  T value;
  std::memcpy (&value, data + offset, sizeof value);
  return value;
}

template <typename T>
void
append (std::vector<uint8_t> &bytes, T value)
{
  uint8_t raw[sizeof value];
  std::memcpy (raw, &value, sizeof value);
  bytes.insert (bytes.end (), raw, raw + sizeof value);
}

// The nice form's value scales: a stored integer v stands for v * step.
constexpr double width_step     = 200.0 / 65535.0;
constexpr double exponent_step  = 1.0 / 32.0;
constexpr double tolerance_low  = 0.05;
constexpr double tolerance_step = (5.0 - 0.05) / 255.0;
constexpr double miter_step     = 0.1;
constexpr double coord_step     = fuzz_nice_coordinate_range / 2147483648.0;

// The nearest integer of type T to value / step, within T's range.
template <typename T>
T
quantise (double value, double step, double low = 0.0)
{
  // For example, an exponent of 4 is stored as 128, while 10 would be 320 and is clamped to 255,
  // which decodes as 7.96875.
  const double v = std::round ((value - low) / step);
  const double lo = static_cast<double> (std::numeric_limits<T>::min ());
  const double hi = static_cast<double> (std::numeric_limits<T>::max ());
  // NaN passes through std::clamp unchanged, and converting it or an out-of-range double to an
  // integer is undefined, so NaN becomes 0 and the clamp comes before the cast.
  return static_cast<T> (std::clamp (std::isnan (v) ? 0.0 : v, lo, hi));
}

void
decode_raw (const uint8_t *data, std::size_t size, FuzzStroke &stroke)
{
  stroke.values = taper_values_load (data + 1);
  // The caller has checked that size covers the header; otherwise this unsigned subtraction would
  // wrap to a huge count. Leftover bytes short of a whole double are ignored.
  const std::size_t count = (size - fuzz_raw_header) / sizeof (double);
  stroke.points.resize (count);
  for (std::size_t k = 0; k < count; k++)
    stroke.points[k] = read_at<double> (data, fuzz_raw_header + k * sizeof (double));
}

void
decode_nice (const uint8_t *data, std::size_t size, FuzzStroke &stroke)
{
  TaperValues &v = stroke.values;
  v.width_start = read_at<uint16_t> (data, 1) * width_step;
  v.width_end   = read_at<uint16_t> (data, 3) * width_step;
  v.exponent    = read_at<uint8_t>  (data, 5) * exponent_step;
  v.tolerance   = tolerance_low + read_at<uint8_t> (data, 6) * tolerance_step;
  v.fill        = read_at<int8_t>   (data, 7);
  v.cap         = read_at<int8_t>   (data, 8);
  v.join        = read_at<int8_t>   (data, 9);
  v.miter_limit = read_at<uint8_t>  (data, 10) * miter_step;
  v.antialiased = read_at<uint8_t>  (data, 11);

  const std::size_t count = (size - fuzz_nice_header) / sizeof (int32_t);
  stroke.points.resize (count);
  for (std::size_t k = 0; k < count; k++)
    stroke.points[k] =
      read_at<int32_t> (data, fuzz_nice_header + k * sizeof (int32_t)) * coord_step;
}

} // namespace

bool
fuzz_decode (const uint8_t *data, std::size_t size, FuzzStroke &stroke)
{
  if (size < 1)
    return false;
  const bool nice = (data[0] & 1) != 0;
  stroke.closed   = (data[0] & 2) != 0;
  // On this failure the closed flag has already been overwritten, but the settings and points are
  // untouched.
  if (size < (nice ? fuzz_nice_header : fuzz_raw_header))
    return false;
  if (nice)
    decode_nice (data, size, stroke);
  else
    decode_raw (data, size, stroke);
  return true;
}

std::vector<uint8_t>
fuzz_encode (FuzzDecoder decoder, const FuzzStroke &stroke)
{
  std::vector<uint8_t> bytes;
  bytes.push_back (static_cast<uint8_t> (static_cast<uint8_t> (decoder)
                                         | (stroke.closed ? 2 : 0)));
  const TaperValues &v = stroke.values;
  if (decoder == FuzzDecoder::raw)
    {
      uint8_t block[taper_values_stored_size];
      taper_values_store (v, block);
      bytes.insert (bytes.end (), block, block + taper_values_stored_size);
      for (double p : stroke.points)
        append (bytes, p);
      return bytes;
    }

  // The template types fix the layout: two 2-byte widths and seven single bytes fill bytes 1 to
  // 11, so coordinates start at byte 12.
  append (bytes, quantise<uint16_t> (v.width_start, width_step));
  append (bytes, quantise<uint16_t> (v.width_end, width_step));
  append (bytes, quantise<uint8_t>  (v.exponent, exponent_step));
  append (bytes, quantise<uint8_t>  (v.tolerance, tolerance_step, tolerance_low));
  append (bytes, quantise<int8_t>   (v.fill, 1.0));
  append (bytes, quantise<int8_t>   (v.cap, 1.0));
  append (bytes, quantise<int8_t>   (v.join, 1.0));
  append (bytes, quantise<uint8_t>  (v.miter_limit, miter_step));
  append (bytes, quantise<uint8_t>  (v.antialiased, 1.0));
  for (double p : stroke.points)
    append (bytes, quantise<int32_t> (p, coord_step));
  return bytes;
}
