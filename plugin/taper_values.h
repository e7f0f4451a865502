// The one settings record of the plug-in, its defaults and its stored form.
#pragma once

#include <cstdint>

// The taper shapes. Every value but taper_both_ends tapers toward the end.
constexpr int32_t taper_toward_end = 0;
constexpr int32_t taper_both_ends  = 1;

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
  int32_t antialiased;   // 0 selects the stroke with hard edges
  // How the width runs along a stroke: taper_toward_end, or taper_both_ends
  // (thin at both ends, width_start in the middle). Kept apart from the
  // stored block below, which does not hold it.
  int32_t taper_shape = taper_toward_end;
};

constexpr TaperValues taper_defaults = { 10.0, 2.0, 4.0, 0.5, 0, 0, 0, 10.0, 1, taper_toward_end };

// Thread-local variables declared constant-initialised: GCC then reads
// them directly, without a call to a wrapper that would initialise them
// (whose result GCC 12's -fsanitize=null takes for a null pointer). Clang
// has the keyword only from C++20 on, and needs no wrapper call here.
#if defined(__GNUC__) && ! defined(__clang__)
#define WEDGELINE_CONSTINIT __constinit
#else
#define WEDGELINE_CONSTINIT
#endif

// Read by the geometry and the stroker, written by the run entry and the
// dialog. One record per thread: the dialog's preview builds strokes on a
// worker thread with a copy of the settings of its own, while the dialog
// goes on writing the main thread's record.
extern WEDGELINE_CONSTINIT thread_local TaperValues tvals;

// The block kept with the host between runs: 64 bytes, fields at fixed
// offsets in the machine's byte order, padding zero. It does not depend on
// how the compiler lays out TaperValues.
constexpr int taper_values_stored_size = 64;

// The block holds the nine settings of the first procedure; the taper shape
// is not among them and loads as its default.
void    taper_values_store (const TaperValues &values,
                            uint8_t            block[taper_values_stored_size]);
TaperValues taper_values_load (const uint8_t block[taper_values_stored_size]);

// The taper shape's own block, kept with the host under a key of its own:
// one 32-bit integer in the machine's byte order.
constexpr int taper_shape_stored_size = 4;

void    taper_shape_store (int32_t shape, uint8_t block[taper_shape_stored_size]);
int32_t taper_shape_load  (const uint8_t block[taper_shape_stored_size]);

// What the dialog's fields can show: the range of each number and the digits
// after the point it shows, and the number of buttons of each choice (the
// choices are 0, 1, ...).
struct SettingRange
{
  double lower;
  double upper;
  int    digits;
};

constexpr SettingRange width_range       = { 0.0,  200.0, 1 };
constexpr SettingRange exponent_range    = { 0.1,  20.0,  2 };
constexpr SettingRange tolerance_range   = { 0.05, 5.0,   2 };
constexpr SettingRange miter_limit_range = { 0.0,  100.0, 2 };
constexpr int32_t fill_choices = 2;
constexpr int32_t cap_choices  = 3;
constexpr int32_t join_choices = 3;
constexpr int32_t taper_shape_choices = 2;

// The settings as the dialog shows them, so that what it shows is what runs:
// every number brought into its range and rounded to the digits shown (one
// that is not a finite number shows its default), a fill, cap or join
// or taper shape outside its choices as the first choice, which is the
// button then shown, and antialiasing on or off as 1 or 0.
TaperValues taper_values_as_shown (const TaperValues &values);

// nullptr when the settings can be stroked; otherwise a message that names
// the offending parameter as the procedure registers it.
const char *taper_values_problem (const TaperValues &values);
