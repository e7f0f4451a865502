// What one fuzz input says: a stroke's control points, its closed flag and
// the nine settings. Two decoders read the bytes, picked by the first byte.
//
// Byte 0: bit 0 picks the decoder (0 raw, 1 nice), bit 1 closes the stroke.
//
// Raw: bytes 1 to 64 are the settings in their stored 64-byte form, which is
// how a stored block reaches the stroker; every further 8 bytes are one
// control-point coordinate, any double at all (NaN, infinities, 1e300).
//
// Nice: bytes 1 to 11 map to settings the dialog could give, and every
// further 4 bytes to one coordinate within +-1e5, so that the fuzzer also
// walks through real geometry:
//   width_start, width_end   uint16 each, 0 to 200
//   exponent                 uint8, 0 to 8 in steps of 1/32
//   tolerance                uint8, 0.05 to 5
//   fill, cap, join          int8 each, as they stand (-128 to 127)
//   miter_limit              uint8, 0 to 25.5 in steps of 0.1
//   antialiased              uint8
//   coordinates              int32 each, times 1e5 / 2^31
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "taper_values.h"

struct FuzzStroke
{
  std::vector<double> points;   // six doubles an anchor, or any count
  bool                closed = false;
  TaperValues         values = taper_defaults;
};

enum class FuzzDecoder : uint8_t { raw = 0, nice = 1 };

constexpr std::size_t fuzz_raw_header  = 1 + taper_values_stored_size;
constexpr std::size_t fuzz_nice_header = 1 + 11;
constexpr double      fuzz_nice_coordinate_range = 1e5;

// False when the bytes are too short for the settings.
bool fuzz_decode (const uint8_t *data, std::size_t size, FuzzStroke &stroke);

// The other way, for writing seed inputs. The nice form rounds every value to
// the nearest one it can hold and clamps it to its range.
std::vector<uint8_t> fuzz_encode (FuzzDecoder decoder, const FuzzStroke &stroke);
