// A union's contours as the one polygon that a host's free-select scan-
// converts once.
#pragma once

#include <vector>

#include "polygon_union.h"

// Each contour is reached from the first contour's first point and left back
// to it along the same line: every such bridge is walked once each way, so
// that it adds nothing under either fill rule, and the polygon encloses what
// the contours do. x and y interleaved; `contours` holds at least one.
std::vector<double> contours_as_one_polygon (const std::vector<Contour> &contours);
