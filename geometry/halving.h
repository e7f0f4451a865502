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

// Appends the start sample of every flat piece, the start side first, and
// gives whether every piece passed the flatness test. A piece at
// flatten_depth_limit that has not passed is taken as flat. So is a piece
// whose halving overflows: every point of a halving feeds the split point,
// so an overflow anywhere shows there, and the halves would be no curve at
// all. With `exact`, the first such piece ends the flattening instead, and
// the samples are left incomplete.
template <typename Piece,
          int  (*flat)  (const Piece &),
          void (*halve) (const Piece &, Piece &, Piece &)>
bool
flatten_by_halving (const Piece &piece, std::vector<CurveSample> &samples,
                    int depth, bool exact)
{
  if (flat (piece))
    {
      samples.push_back (start_sample (piece));
      return true;
    }

  if (depth < flatten_depth_limit)
    {
      Piece first, second;
      halve (piece, first, second);
      const CurveSample split = start_sample (second);
      if (all_finite ({ split.x, split.y, split.t }))
        {
          const bool first_flat =
            flatten_by_halving<Piece, flat, halve> (first, samples, depth + 1, exact);
          if (! first_flat && exact)
            return false;
          return flatten_by_halving<Piece, flat, halve> (second, samples, depth + 1, exact)
                 && first_flat;
        }
    }

  if (! exact)
    samples.push_back (start_sample (piece));
  return false;
}
