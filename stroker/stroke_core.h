// The host-free core of the stroke routine: one stroke's control points in,
// its polygons and progress values out, in the order the host must see them.
#pragma once

#include <cstdint>

// Shared by the driver and the stroke routine. START is set by the driver
// before the first stroke; the emission rule clears it.
extern int32_t START;
extern int32_t num_strokes;

class StrokeSink
{
public:
  virtual ~StrokeSink () = default;
  // One closed polygon, `count` doubles as interleaved x, y pairs.
  virtual void polygon  (const double *coords, int count) = 0;
  virtual void progress (double fraction) = 0;
};

// Emission rule: true (replace the selection) for the run's first polygon,
// clearing START; false (add to the selection) for every later one.
bool take_start ();

// Builds every polygon of one stroke from its control points (six doubles an
// anchor: incoming handle, anchor, outgoing handle) and the settings in tvals.
void stroke_core (const double *points,
                  int           num_points,
                  bool          closed,
                  int           stroke_index,
                  int           stroke_count,
                  StrokeSink   &sink);
