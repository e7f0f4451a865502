// A union's contour as a host's path stroke takes it.
#pragma once

#include <vector>

#include "polygon_union.h"

// The control points of a contour as a closed stroke of straight segments:
// six doubles a point, the point as anchor with both handles on it.
std::vector<double> contour_stroke_points (const Contour &contour);
