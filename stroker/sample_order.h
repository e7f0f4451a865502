// Ordering of flattened samples for the stroker's stages.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry.h"

// Puts freshly flattened samples in ascending t, as every reader of a
// flattening must. A flattening appends them in that order already, so the
// sort, which takes a scratch buffer from the heap on every call, runs only
// when they are not: the check is one pass without allocation, and the
// stroker flattens an arc for every round join.
inline void
sort_in_t_order (std::vector<CurveSample> &samples)
{
  const auto before = [] (const CurveSample &a, const CurveSample &b)
                      { return compare_func (&a, &b) < 0; };
  if (! std::is_sorted (samples.begin (), samples.end (), before))
    sort_samples (samples);
}
