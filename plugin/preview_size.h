// How large the dialogs' previews show the drawable when it is fitted into
// them: GIMP's own filter previews are 200 pixels each way, so the fitted
// drawable is at least that across its shorter side, and its longer side
// at least 300 (a path across a large image stays legible) and at most
// 512, the most GIMP's zoom preview gives. A drawable smaller than that is
// shown at 1:1.
#pragma once

#include <algorithm>

constexpr int preview_own_size     = 200;
constexpr int preview_longer_least = 300;
constexpr int preview_longer_most  = 512;

// The longer side of the fitted preview for a drawable (or the part of it
// the selection bounds) of width x height pixels: the zoom previews' "size".
inline int
preview_fit_size (int width, int height)
{
  const int longer  = std::max (width, height);
  const int shorter = std::max (1, std::min (width, height));
  // The shorter side reaches GIMP's own size: longer * 200 / shorter.
  const long wanted = (static_cast<long> (longer) * preview_own_size + shorter - 1) / shorter;
  return static_cast<int> (std::clamp<long> (std::max<long> (wanted, preview_longer_least),
                                             preview_longer_least, preview_longer_most));
}
