// The one settings record of the plug-in, its defaults and its stored form.
#pragma once

#include <cstdint>

struct TaperValues
{
  double  width_start;   // full width at the first point of every stroke
  double  width_end;     // full width at the last point of every stroke
  double  exponent;      // p of the taper law (1 - s^p) * start + s^p * end
  double  tolerance;     // flattening and simplification tolerance, pixels
  int32_t fill;          // 0 foreground colour, anything else the pattern
  int32_t cap;           // 1 round, 2 square, anything else butt
  int32_t join;          // 0 miter, 2 bevel, anything else round
  double  miter_limit;   // largest tip distance, in half widths
  int32_t antialiased;   // 0 sharpens the selection before the fill
};

constexpr TaperValues taper_defaults = { 10.0, 2.0, 4.0, 0.5, 0, 0, 0, 10.0, 1 };

// Read by the geometry and the stroker, written by the run entry and the
// dialog.
extern TaperValues tvals;

// The block kept with the host between runs: 64 bytes, fields at fixed
// offsets in the machine's byte order, padding zero. It does not depend on
// how the compiler lays out TaperValues.
constexpr int taper_values_stored_size = 64;

void    taper_values_store (const TaperValues &values,
                            uint8_t            block[taper_values_stored_size]);
TaperValues taper_values_load (const uint8_t block[taper_values_stored_size]);

// nullptr when the settings can be stroked; otherwise a message that names
// the offending parameter as the procedure registers it.
const char *taper_values_problem (const TaperValues &values);
