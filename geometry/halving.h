// The halving recursion shared by the Bezier and the arc flattening, with
// its guards. Not part of the interface.
#pragma once

#include "geometry.h"

#include <cmath>
#include <initializer_list>
#include <vector>

inline bool
all_finite (std::initializer_list<double> values)
{
  for (double v : values)
    if (! std::isfinite (v))
      return false;
  return true;
}

inline CurveSample
start_sample (const BezierSegment &seg)
{
  return { seg.x0, seg.y0, seg.t_start };
}

inline CurveSample
start_sample (const ArcSegment &arc)
{
  return { arc.start_x, arc.start_y, arc.t_start };
}

// Appends the start sample of every flat piece, the start side first. A
// piece at flatten_depth_limit counts as flat. So does a piece whose
// halving overflows: every point of a halving feeds the split point, so an
// overflow anywhere shows there, and the halves would be no curve at all.
template <typename Piece,
          int  (*flat)  (const Piece &),
          void (*halve) (const Piece &, Piece &, Piece &)>
void
flatten_by_halving (const Piece &piece, std::vector<CurveSample> &samples,
                    int depth)
{
  if (depth < flatten_depth_limit && ! flat (piece))
    {
      Piece first, second;
      halve (piece, first, second);
      const CurveSample split = start_sample (second);
      if (all_finite ({ split.x, split.y, split.t }))
        {
          flatten_by_halving<Piece, flat, halve> (first, samples, depth + 1);
          flatten_by_halving<Piece, flat, halve> (second, samples, depth + 1);
          return;
        }
    }
  samples.push_back (start_sample (piece));
}
