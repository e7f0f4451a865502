/*
 * Holds each thread's current settings and converts settings between the record, the byte blocks
 * kept between runs and the values the dialog can show. Loading copies bytes back without judging
 * them, so a loaded record may hold numbers out of range. taper_values_as_shown repairs such a
 * record, while taper_values_problem changes nothing and only reports what cannot be stroked.
 */
#include "taper_values.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "intl.h"

// A new thread starts from the defaults, not from another thread's current values.
WEDGELINE_CONSTINIT thread_local TaperValues tvals = taper_defaults;

namespace {

// The type of `value` alone sets how many bytes are written, so it must match the type that get is
// given for the same offset. memcpy is used because a byte array need not be aligned for a double.
template <typename T>
void put (uint8_t *block, int offset, T value)
{
  std::memcpy (block + offset, &value, sizeof value);
}

template <typename T>
T get (const uint8_t *block, int offset)
{
  T value;
  std::memcpy (&value, block + offset, sizeof value);
  return value;
}

// The value a field of `range` shows for `value`: within the range, rounded
// as the field prints it (printf's %.*f, which is what to_chars gives), read
// back as the field reads it.
double
as_shown (double value, const SettingRange &range, double fallback)
{
  // This comes before the clamping, since fmax drops a NaN and would turn it into the lower limit
  // instead of the default.
  if (! std::isfinite (value))
    value = fallback;
  value = std::fmin (std::fmax (value, range.lower), range.upper);

  char text[32];
  const auto printed = std::to_chars (text, text + sizeof text, value,
                                      std::chars_format::fixed, range.digits);
  // A width of 3.14159 prints as "3.1" and is read back as 3.1; an exponent of 0.04 is first
  // raised to 0.1.
  double shown = value;
  std::from_chars (text, printed.ptr, shown);
  return shown;
}

int32_t
choice_as_shown (int32_t value, int32_t choices)
{
  return value >= 0 && value < choices ? value : 0;
}

} // namespace

void
taper_values_store (const TaperValues &v, uint8_t block[taper_values_stored_size])
{
  // Bytes 44 to 47 and 60 to 63 belong to no field, so only this clearing gives them a defined
  // value.
  std::memset (block, 0, taper_values_stored_size);
  put (block,  0, v.width_start);
  put (block,  8, v.width_end);
  put (block, 16, v.exponent);
  put (block, 24, v.tolerance);
  put (block, 32, v.fill);
  put (block, 36, v.cap);
  put (block, 40, v.join);
  put (block, 48, v.miter_limit);
  put (block, 56, v.antialiased);
}

TaperValues
taper_values_load (const uint8_t block[taper_values_stored_size])
{
  TaperValues v;
  v.width_start = get<double>  (block,  0);
  v.width_end   = get<double>  (block,  8);
  v.exponent    = get<double>  (block, 16);
  v.tolerance   = get<double>  (block, 24);
  v.fill        = get<int32_t> (block, 32);
  v.cap         = get<int32_t> (block, 36);
  v.join        = get<int32_t> (block, 40);
  v.miter_limit = get<double>  (block, 48);
  v.antialiased = get<int32_t> (block, 56);
  // This resets the shape, so a stored shape has to be loaded after this block.
  v.taper_shape = taper_defaults.taper_shape;
  return v;
}

void
taper_shape_store (int32_t shape, uint8_t block[taper_shape_stored_size])
{
  put (block, 0, shape);
}

int32_t
taper_shape_load (const uint8_t block[taper_shape_stored_size])
{
  return get<int32_t> (block, 0);
}

TaperValues
taper_values_as_shown (const TaperValues &v)
{
  const TaperValues &d = taper_defaults;
  TaperValues shown;
  shown.width_start = as_shown (v.width_start, width_range, d.width_start);
  shown.width_end   = as_shown (v.width_end, width_range, d.width_end);
  shown.exponent    = as_shown (v.exponent, exponent_range, d.exponent);
  shown.tolerance   = as_shown (v.tolerance, tolerance_range, d.tolerance);
  shown.fill        = choice_as_shown (v.fill, fill_choices);
  shown.cap         = choice_as_shown (v.cap, cap_choices);
  shown.join        = choice_as_shown (v.join, join_choices);
  shown.miter_limit = as_shown (v.miter_limit, miter_limit_range, d.miter_limit);
  // Any nonzero number, such as -5, becomes 1.
  shown.antialiased = v.antialiased != 0;
  shown.taper_shape = choice_as_shown (v.taper_shape, taper_shape_choices);
  return shown;
}

const char *
taper_values_problem (const TaperValues &v)
{
  // Only what the stroker cannot work with is refused. Zero or negative
  // widths, a negative miter limit and unknown fill, cap and join values all
  // have a defined effect and pass.
  // The quoted names are the procedure's parameters: translations keep them.
  if (! std::isfinite (v.width_start))
    return _("Invalid value for \"width_start\": the start width must be a finite number.");
  if (! std::isfinite (v.width_end))
    return _("Invalid value for \"width_end\": the end width must be a finite number.");
  // An exponent of 0 passes here, although the dialog's field starts at 0.1.
  if (! std::isfinite (v.exponent) || v.exponent < 0.0)
    return _("Invalid value for \"exponent\": the exponent must be a finite number of at least 0.");
  if (! std::isfinite (v.tolerance) || ! (v.tolerance > 0.0))
    return _("Invalid value for \"tolerance\": the tolerance must be a finite number above 0.");
  if (! std::isfinite (v.miter_limit))
    return _("Invalid value for \"miter_limit\": the miter limit must be a finite number.");
  return nullptr;
}
