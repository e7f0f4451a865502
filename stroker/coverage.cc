#include "coverage.h"

#include <cairo.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Cairo holds coordinates in 24.8 fixed point, up to 2^23 pixels either
// way. A polygon that reaches no further than this from the raster's
// origin goes to cairo as it is; one that does is cut to the view first.
constexpr double cairo_safe = 4194304.0;   // 2^22

// Clipper works in integers: 1/256 pixel, the resolution of cairo's
// fixed point.
constexpr double clipper_scale = 256.0;

// Twice the signed area of the polygon (the shoelace sum).
double
twice_area (const double *c, int points)
{
  double sum = 0.0;
  for (int i = 0, j = points - 1; i < points; j = i++)
    sum += c[2 * j] * c[2 * i + 1] - c[2 * i] * c[2 * j + 1];
  return sum;
}

double
cross (double ax, double ay, double bx, double by, double cx, double cy)
{
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether the segments p1 p2 and p3 p4 meet (touching counts).
bool
segments_meet (const double *p1, const double *p2, const double *p3, const double *p4)
{
  const double d1 = cross (p3[0], p3[1], p4[0], p4[1], p1[0], p1[1]);
  const double d2 = cross (p3[0], p3[1], p4[0], p4[1], p2[0], p2[1]);
  const double d3 = cross (p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]);
  const double d4 = cross (p1[0], p1[1], p2[0], p2[1], p4[0], p4[1]);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  const auto on = [] (const double *a, const double *b, const double *p, double d) {
    return d == 0.0 && std::fmin (a[0], b[0]) <= p[0] && p[0] <= std::fmax (a[0], b[0])
           && std::fmin (a[1], b[1]) <= p[1] && p[1] <= std::fmax (a[1], b[1]);
  };
  return on (p3, p4, p1, d1) || on (p3, p4, p2, d2) || on (p1, p2, p3, d3)
         || on (p1, p2, p4, d4);
}

// Above this many points a polygon is handed to Clipper without looking:
// the round joins and caps, which seldom cross themselves, and not many.
constexpr int largest_checked = 64;

// Whether no two edges of the polygon meet but neighbours at their shared
// point (a triangle always is simple).
bool
simple (const double *c, int points)
{
  if (points <= 3)
    return true;
  if (points > largest_checked)
    return false;
  for (int i = 0; i < points; i++)
    {
      const double *a = c + 2 * i, *b = c + 2 * ((i + 1) % points);
      // Edge i against every later edge but its neighbours.
      for (int j = i + 2; j < points; j++)
        {
          if (i == 0 && j == points - 1)
            continue;
          if (segments_meet (a, b, c + 2 * j, c + 2 * ((j + 1) % points)))
            return false;
        }
    }
  return true;
}

} // namespace

// ---------------------------------------------------------------------------
// The raster.

struct CoverageRaster::State
{
  RasterView                 view;
  Box                        box;   // the view and a margin, in image pixels
  int                        stride = 0;
  std::vector<unsigned char> data;
  cairo_surface_t           *surface = nullptr;
  cairo_t                   *cr      = nullptr;
  std::vector<double>        cut, scratch;
};

CoverageRaster::CoverageRaster (const RasterView &view, FillRule rule, bool antialiased)
  : state_ (new State)
{
  State &s = *state_;
  s.view        = view;
  s.view.width  = std::max (view.width, 0);
  s.view.height = std::max (view.height, 0);
  if (! (s.view.scale > 0.0))
    s.view.width = s.view.height = 0;
  const double margin = 2.0 / (s.view.scale > 0.0 ? s.view.scale : 1.0);
  s.box = { view.x - margin, view.y - margin,
            view.x + s.view.width / (s.view.scale > 0.0 ? s.view.scale : 1.0) + margin,
            view.y + s.view.height / (s.view.scale > 0.0 ? s.view.scale : 1.0) + margin };
  if (s.view.width == 0 || s.view.height == 0)
    return;

  s.stride = cairo_format_stride_for_width (CAIRO_FORMAT_A8, s.view.width);
  s.data.assign (static_cast<std::size_t> (s.stride) * s.view.height, 0);
  s.surface = cairo_image_surface_create_for_data (s.data.data (), CAIRO_FORMAT_A8,
                                                   s.view.width, s.view.height, s.stride);
  s.cr = cairo_create (s.surface);
  cairo_set_fill_rule (s.cr, rule == FillRule::nonzero ? CAIRO_FILL_RULE_WINDING
                                                       : CAIRO_FILL_RULE_EVEN_ODD);
  // GIMP's scan conversion asks for CAIRO_ANTIALIAS_GRAY, which the image
  // backend renders as its default.
  cairo_set_antialias (s.cr, antialiased ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_set_operator (s.cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba (s.cr, 0.0, 0.0, 0.0, 1.0);
}

CoverageRaster::~CoverageRaster ()
{
  if (state_->cr != nullptr)
    cairo_destroy (state_->cr);
  if (state_->surface != nullptr)
    cairo_surface_destroy (state_->surface);
  delete state_;
}

void
CoverageRaster::add (const double *coords, int count)
{
  State &s = *state_;
  if (s.cr == nullptr || count < 6)
    return;
  double x0 = coords[0], y0 = coords[1], x1 = x0, y1 = y0;
  for (int k = 2; k + 1 < count; k += 2)
    {
      x0 = std::fmin (x0, coords[k]);
      x1 = std::fmax (x1, coords[k]);
      y0 = std::fmin (y0, coords[k + 1]);
      y1 = std::fmax (y1, coords[k + 1]);
    }
  // A polygon whose bounds miss the view encloses none of it.
  if (x1 < s.box.x0 || x0 > s.box.x1 || y1 < s.box.y0 || y0 > s.box.y1)
    return;
  const RasterView &v = s.view;
  const double reach = std::fmax (std::fmax (std::fabs (x0 - v.x), std::fabs (x1 - v.x)),
                                  std::fmax (std::fabs (y0 - v.y), std::fabs (y1 - v.y)));
  const double *c = coords;
  int           n = count;
  if (! (reach * v.scale < cairo_safe))
    {
      clip_polygon_to_box (coords, count, s.box, s.cut, s.scratch);
      if (s.cut.size () < 6)
        return;
      c = s.cut.data ();
      n = static_cast<int> (s.cut.size ());
    }
  cairo_move_to (s.cr, (c[0] - v.x) * v.scale, (c[1] - v.y) * v.scale);
  for (int k = 2; k + 1 < n; k += 2)
    cairo_line_to (s.cr, (c[k] - v.x) * v.scale, (c[k + 1] - v.y) * v.scale);
  cairo_close_path (s.cr);
}

void
CoverageRaster::fill (uint8_t *out, std::ptrdiff_t stride)
{
  State &s = *state_;
  if (s.cr == nullptr)
    {
      for (int row = 0; row < s.view.height; row++)
        std::memset (out + row * stride, 0, static_cast<std::size_t> (s.view.width));
      return;
    }
  cairo_fill (s.cr);
  cairo_surface_flush (s.surface);
  for (int row = 0; row < s.view.height; row++)
    std::memcpy (out + row * stride, &s.data[static_cast<std::size_t> (row) * s.stride],
                 static_cast<std::size_t> (s.view.width));
  // What is filled next starts from nothing.
  std::fill (s.data.begin (), s.data.end (), 0);
  cairo_surface_mark_dirty (s.surface);
}

void
rasterise_contours (const std::vector<Contour> &contours, FillRule rule,
                    const RasterView &view, bool antialiased, std::vector<uint8_t> &out)
{
  const int width = std::max (view.width, 0), height = std::max (view.height, 0);
  out.assign (static_cast<std::size_t> (width) * height, 0);
  if (out.empty ())
    return;
  CoverageRaster raster (view, rule, antialiased);
  for (const Contour &c : contours)
    raster.add (c.data (), static_cast<int> (c.size ()));
  raster.fill (out.data (), width);
}

// ---------------------------------------------------------------------------
// The polygon set.

PolygonSet::PolygonSet (const Box &box, ProgressFn progress)
  : box_ (box), progress_ (std::move (progress))
{
}

void
PolygonSet::progress (double fraction)
{
  if (progress_)
    progress_ (fraction);
}

void
PolygonSet::polygon (const double *coords, int count)
{
  if (take_start ())
    {
      coords_.clear ();
      starts_.clear ();
      boxes_.clear ();
      edge_rows_ = 0.0;
    }
  const int points = count / 2;
  if (points < 3)
    return;
  double x0 = coords[0], y0 = coords[1], x1 = x0, y1 = y0;
  for (int k = 1; k < points; k++)
    {
      x0 = std::fmin (x0, coords[2 * k]);
      x1 = std::fmax (x1, coords[2 * k]);
      y0 = std::fmin (y0, coords[2 * k + 1]);
      y1 = std::fmax (y1, coords[2 * k + 1]);
    }
  if (x1 < box_.x0 || x0 > box_.x1 || y1 < box_.y0 || y0 > box_.y1)
    return;

  if (simple (coords, points))
    {
      const double area = twice_area (coords, points);
      if (area == 0.0)
        return;
      if (area > 0.0)
        keep (coords, 2 * points);
      else
        {
          scratch_.resize (static_cast<std::size_t> (2 * points));
          for (int k = 0; k < points; k++)
            {
              scratch_[2 * k]     = coords[2 * (points - 1 - k)];
              scratch_[2 * k + 1] = coords[2 * (points - 1 - k) + 1];
            }
          keep (scratch_.data (), 2 * points);
        }
      return;
    }

  // A polygon that crosses itself: its even-odd region, as simple pieces.
  ClipperLib::Path path (static_cast<std::size_t> (points));
  for (int k = 0; k < points; k++)
    path[k] = { static_cast<ClipperLib::cInt> (std::llround (coords[2 * k] * clipper_scale)),
                static_cast<ClipperLib::cInt> (std::llround (coords[2 * k + 1] * clipper_scale)) };
  // Points on a straight edge stay: a vertex of the stroke's centre line
  // on a polygon's end edge is where its neighbour's edge ends, and an edge
  // run past it would leave a hairline beside that one (see stroke_core).
  ClipperLib::Paths pieces;
  ClipperLib::Clipper simplify;
  simplify.StrictlySimple (true);
  simplify.PreserveCollinear (true);
  simplify.AddPath (path, ClipperLib::ptSubject, true);
  simplify.Execute (ClipperLib::ctUnion, pieces, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  for (const ClipperLib::Path &piece : pieces)
    {
      if (piece.size () < 3)
        continue;
      scratch_.resize (2 * piece.size ());
      for (std::size_t k = 0; k < piece.size (); k++)
        {
          scratch_[2 * k]     = static_cast<double> (piece[k].X) / clipper_scale;
          scratch_[2 * k + 1] = static_cast<double> (piece[k].Y) / clipper_scale;
        }
      keep (scratch_.data (), static_cast<int> (scratch_.size ()));
    }
}

void
PolygonSet::add_contour (const double *coords, int count)
{
  if (count >= 6)
    keep (coords, count - count % 2);
}

void
PolygonSet::keep (const double *coords, int count)
{
  for (int k = 0, j = count - 2; k + 1 < count; j = k, k += 2)
    edge_rows_ += std::fabs (coords[k + 1] - coords[j + 1]);
  starts_.push_back (coords_.size ());
  coords_.insert (coords_.end (), coords, coords + count);
  float x0 = static_cast<float> (coords[0]), y0 = static_cast<float> (coords[1]);
  float x1 = x0, y1 = y0;
  for (int k = 2; k + 1 < count; k += 2)
    {
      x0 = std::fmin (x0, static_cast<float> (coords[k]));
      x1 = std::fmax (x1, static_cast<float> (coords[k]));
      y0 = std::fmin (y0, static_cast<float> (coords[k + 1]));
      y1 = std::fmax (y1, static_cast<float> (coords[k + 1]));
    }
  // Rounded outwards, so that a float's rounding never drops a polygon
  // from a view it reaches.
  boxes_.insert (boxes_.end (), { std::nextafter (x0, -HUGE_VALF), std::nextafter (y0, -HUGE_VALF),
                                  std::nextafter (x1, HUGE_VALF), std::nextafter (y1, HUGE_VALF) });
}

void
PolygonSet::bounds (int &x0, int &y0, int &x1, int &y1) const
{
  x0 = y0 = x1 = y1 = 0;
  if (starts_.empty ())
    return;
  float bx0 = boxes_[0], by0 = boxes_[1], bx1 = boxes_[2], by1 = boxes_[3];
  for (std::size_t k = 4; k < boxes_.size (); k += 4)
    {
      bx0 = std::fmin (bx0, boxes_[k]);
      by0 = std::fmin (by0, boxes_[k + 1]);
      bx1 = std::fmax (bx1, boxes_[k + 2]);
      by1 = std::fmax (by1, boxes_[k + 3]);
    }
  // Within the box, which is within any integer's range; an antialiased
  // edge reaches into the pixel it lies in.
  bx0 = std::fmax (bx0, static_cast<float> (box_.x0));
  by0 = std::fmax (by0, static_cast<float> (box_.y0));
  bx1 = std::fmin (bx1, static_cast<float> (box_.x1));
  by1 = std::fmin (by1, static_cast<float> (box_.y1));
  if (! (bx0 < bx1 && by0 < by1))
    return;
  x0 = static_cast<int> (std::floor (bx0));
  y0 = static_cast<int> (std::floor (by0));
  x1 = static_cast<int> (std::ceil (bx1)) + 1;
  y1 = static_cast<int> (std::ceil (by1)) + 1;
}

void
PolygonSet::rasterise (CoverageRaster &raster, const RasterView &view) const
{
  if (! (view.scale > 0.0))
    return;
  const double margin = 2.0 / view.scale;
  const double vx0 = view.x - margin, vy0 = view.y - margin;
  const double vx1 = view.x + view.width / view.scale + margin;
  const double vy1 = view.y + view.height / view.scale + margin;
  for (std::size_t k = 0; k < starts_.size (); k++)
    {
      const float *b = &boxes_[4 * k];
      if (b[2] < vx0 || b[0] > vx1 || b[3] < vy0 || b[1] > vy1)
        continue;
      const std::size_t end = k + 1 < starts_.size () ? starts_[k + 1] : coords_.size ();
      raster.add (&coords_[starts_[k]], static_cast<int> (end - starts_[k]));
    }
}

std::vector<Contour>
PolygonSet::contours () const
{
  std::vector<Contour> out;
  out.reserve (starts_.size ());
  for (std::size_t k = 0; k < starts_.size (); k++)
    {
      const std::size_t end = k + 1 < starts_.size () ? starts_[k + 1] : coords_.size ();
      out.emplace_back (coords_.begin () + static_cast<std::ptrdiff_t> (starts_[k]),
                        coords_.begin () + static_cast<std::ptrdiff_t> (end));
    }
  return out;
}
