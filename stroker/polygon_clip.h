// Cutting a polygon to an axis-aligned box.
#pragma once

#include <vector>

// The points (x, y) with x0 <= x <= x1 and y0 <= y <= y1, in pixels.
struct Box
{
  double x0;
  double y0;
  double x1;
  double y1;
};

// Cuts the polygon of `count` doubles (x, y interleaved) in `poly` to `box`,
// into `out` (Sutherland and Hodgman: one edge of the box at a time). For
// every point inside the box the polygon winds around it as often as before,
// so it is filled the same by either fill rule; a concave polygon comes out
// with parts joined along the box's edge, which encloses nothing. Every
// coordinate in must be finite; every coordinate out lies in the box.
// `scratch` is working room, kept by the caller between calls.
void clip_polygon_to_box (const double *poly, int count, const Box &box,
                          std::vector<double> &out, std::vector<double> &scratch);
