// The stroke's coverage of pixels: the core's polygons kept as they come,
// and rasterised with cairo as GIMP scan-converts its own strokes and
// selections. The final phase of a run and the dialog preview share it, so
// that the preview at 1:1 shows the pixels that OK paints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "polygon_clip.h"
#include "stroke_core.h"

// A closed polyline, x and y interleaved, in pixels; the last point joins
// the first.
using Contour = std::vector<double>;

// How polygons that overlap are filled: by the even-odd rule (a point is
// inside when a ray from it crosses the edges an odd number of times) or by
// the nonzero rule (when the edges wind around it at all).
enum class FillRule { even_odd, nonzero };

// What a rasterisation shows: raster pixel (i, j) is the image area from
// (x + i / scale, y + j / scale) to (x + (i + 1) / scale, y + (j + 1) / scale).
struct RasterView
{
  double x      = 0.0;
  double y      = 0.0;
  double scale  = 1.0;   // raster pixels per image pixel
  int    width  = 0;     // raster pixels
  int    height = 0;
};

// Fills polygons into coverage values, 0 to 255 a pixel, as GIMP's scan
// conversion does (cairo, in 24.8 fixed point): antialiased, each pixel's
// share of area, or with hard edges, a pixel in when its centre is inside
// (cairo's rule without antialiasing, which GIMP's hard-edged stroke and
// selection use). Polygons are added one by one; fill writes the result.
// Coordinates far off the view are cut to it first (with a margin, which
// fills the view the same), so that none can wrap around in cairo's fixed
// point at any zoom.
class CoverageRaster
{
public:
  CoverageRaster (const RasterView &view, FillRule rule, bool antialiased);
  ~CoverageRaster ();

  CoverageRaster (const CoverageRaster &) = delete;
  CoverageRaster &operator= (const CoverageRaster &) = delete;

  // One closed polygon of `count` doubles, x and y interleaved, in image
  // pixels.
  void add (const double *coords, int count);

  // Fills what was added into `out`: view.height rows of view.width
  // values, `stride` bytes apart.
  void fill (uint8_t *out, std::ptrdiff_t stride);

private:
  struct State;
  State *state_;
};

// Fills `contours` into `out` (the view's size, rows of view.width values).
void rasterise_contours (const std::vector<Contour> &contours, FillRule rule,
                         const RasterView &view, bool antialiased,
                         std::vector<uint8_t> &out);

// A stroke sink that keeps the core's polygons for one fill by the nonzero
// rule, which gives their union, solid and seam-free, without uniting them:
// where polygons share an edge, or overlap, the edges wind around every
// point of either, so no crack can open between them.
//
// By the emission rule, a polygon that replaces the selection starts the
// set afresh; every other one is added to it. Each polygon counts as the
// host's free-select fills it, by the even-odd rule: a self-intersecting
// quadrilateral fills both lobes, a region that a polygon winds around
// twice is not filled. So that no overlap cancels, each is kept as pieces
// that wind exactly once around what it fills: a simple polygon turned so
// that its signed area is positive, one that crosses itself split by
// Clipper into simple outer contours of positive area and holes of
// negative area within them.
//
// Only polygons that reach into `box` are kept (the image and a margin:
// nothing outside can be painted).
class PolygonSet final : public StrokeSink
{
public:
  using ProgressFn = std::function<void (double)>;

  explicit PolygonSet (const Box &box, ProgressFn progress = {});

  void polygon  (const double *coords, int count) override;
  void progress (double fraction) override;

  bool empty () const { return starts_.empty (); }

  // The bounds of what is kept, in whole pixels, x0 and y0 included, x1 and
  // y1 not; empty (x1 <= x0) when nothing is.
  void bounds (int &x0, int &y0, int &x1, int &y1) const;

  // Keeps a contour as it is: a union's, whose outer contours turn one way
  // and holes the other.
  void add_contour (const double *coords, int count);

  // Adds every kept polygon that reaches into `view`'s area to `raster`.
  void rasterise (CoverageRaster &raster, const RasterView &view) const;

  // The kept polygons, each a contour.
  std::vector<Contour> contours () const;

  // Doubles held: what the set's memory is in proportion to.
  std::size_t doubles_held () const { return coords_.size (); }

  // The pixel rows that the kept polygons' edges run over, all together:
  // what an antialiased fill of them costs in proportion to (cairo follows
  // every edge on 15 sub-rows a pixel row).
  double edge_rows () const { return edge_rows_; }

private:
  void keep (const double *coords, int count);

  Box                      box_;
  ProgressFn               progress_;
  std::vector<double>      coords_;   // every polygon's points, one after another
  std::vector<std::size_t> starts_;   // where each polygon's points start
  std::vector<float>       boxes_;    // each polygon's bounds: x0, y0, x1, y1
  std::vector<double>      scratch_;
  double                   edge_rows_ = 0.0;
};
