// Random strokes for the solidity checks, and what their pixels must be:
// the paths and settings drawn from a seed, and which pixels lie well
// inside the core's polygons, or out of their reach. Host-free: the GIMP
// checker (solidity_checker.cc) strokes the cases with the plug-in, the
// unit tests fill the same cases with the plug-in's own rasteriser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "taper_values.h"

struct Case
{
  TaperValues                      values;
  std::vector<std::vector<double>> strokes;   // control points, six a anchor
  std::vector<bool>                closed;
};

struct PolygonPixels
{
  std::vector<bool> inside;   // well inside the case's polygons
  std::vector<bool> near;     // within reach of them: may be painted
};

// The k-th random case of a seed: any paths and settings (solidity_checker.cc
// lists what they range over).
Case random_case (std::uint32_t seed, int k, int width, int height);

// The k-th random case of a seed of closed curves (kind 1) or of strokes
// that cross (kind 2), tapered from one width to a quite different one.
Case random_shaped_case (std::uint32_t seed, int k, int width, int height, int kind);

// A line that names the case: its seed, index, settings and path, enough
// to replay it.
std::string describe (std::uint32_t seed, int k, const Case &c);

// Which pixels of a width x height image lie well inside the case's
// polygons, and which within reach of them.
PolygonPixels polygon_pixels (const Case &c, int width, int height);

// Which pixels lie well inside the band that the taper law gives the
// stroke.
std::vector<bool> band_pixels (const Case &c, int width, int height);
