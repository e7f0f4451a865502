// Shared by the stroker tests: a sink that records what the core hands
// over, control points for anchors, and a fixture that owns the globals.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "case_names.h"
#include "polygon_union.h"
#include "stroke_core.h"
#include "taper_values.h"

struct Point
{
  double x;
  double y;
};

struct Emitted
{
  std::vector<double> coords;
  bool                replaces;   // the emission rule's answer
};

// Records every polygon with the emission rule's answer for it, as the
// host-facing sink does, and every progress value.
class RecordingSink final : public StrokeSink
{
public:
  std::vector<Emitted> polygons;
  std::vector<double>  progress_values;

  void polygon (const double *coords, int count) override
  {
    polygons.push_back ({ std::vector<double> (coords, coords + count),
                          take_start () });
  }
  void progress (double fraction) override
  {
    progress_values.push_back (fraction);
  }
};

// Even-odd rule on one polygon of interleaved coordinates.
inline bool
inside_polygon (const std::vector<double> &c, double x, double y)
{
  bool in = false;
  const std::size_t n = c.size () / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
      const double xi = c[2 * i], yi = c[2 * i + 1];
      const double xj = c[2 * j], yj = c[2 * j + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
        in = ! in;
    }
  return in;
}

// Whether (x, y) lies in the outline, the union of all polygons.
inline bool
covered_at (const RecordingSink &sink, double x, double y)
{
  for (const Emitted &e : sink.polygons)
    if (inside_polygon (e.coords, x, y))
      return true;
  return false;
}

// Control points of anchors whose handles lie on them: six doubles each.
inline std::vector<double>
anchors_at (std::initializer_list<Point> anchors)
{
  std::vector<double> points;
  for (Point p : anchors)
    for (int k = 0; k < 3; k++)
      {
        points.push_back (p.x);
        points.push_back (p.y);
      }
  return points;
}

// A long path of cubic waves with real handles: `anchors` anchors, `step`
// pixels apart, up and down by `amplitude`.
inline std::vector<double>
wavy_path (int anchors, double step, double amplitude)
{
  std::vector<double> points;
  for (int k = 0; k < anchors; k++)
    {
      const double x = k * step;
      const double y = (k % 2 == 0 ? 1.0 : -1.0) * amplitude;
      points.insert (points.end (), { x - step * 0.4, y, x, y, x + step * 0.4, y });
    }
  return points;
}

inline TaperValues
settings (double width_start, double width_end, int32_t cap, int32_t join,
          double miter_limit = 10.0)
{
  TaperValues v   = taper_defaults;
  v.width_start   = width_start;
  v.width_end     = width_end;
  v.cap           = cap;
  v.join          = join;
  v.miter_limit   = miter_limit;
  return v;
}

// Strokes one stroke as the first and only stroke of a run.
inline RecordingSink
stroke_alone (const std::vector<double> &points, bool closed = false)
{
  RecordingSink sink;
  START       = 1;
  num_strokes = 1;
  stroke_core (points.data (), static_cast<int> (points.size ()), closed,
               0, 1, sink);
  return sink;
}

// Calls f (x0, y0, x1, y1) for every edge of the contours, the closing ones
// included.
template <typename F>
void
for_each_edge (const std::vector<Contour> &contours, F f)
{
  for (const Contour &c : contours)
    for (std::size_t k = 0, n = c.size (); k < n; k += 2)
      f (c[k], c[k + 1], c[(k + 2) % n], c[(k + 3) % n]);
}

// The area the contours enclose: outer ones count positive, holes negative.
inline double
enclosed_area (const std::vector<Contour> &contours)
{
  double twice = 0.0;
  for_each_edge (contours, [&] (double x0, double y0, double x1, double y1) {
    twice += x0 * y1 - x1 * y0;
  });
  return std::fabs (twice) / 2.0;
}

// Every test starts from the defaults and leaves the globals as it found them.
class StrokerTest : public testing::Test
{
protected:
  void SetUp () override
  {
    saved_ = tvals;
    tvals  = taper_defaults;
    START  = 0;
  }
  void TearDown () override { tvals = saved_; START = 0; }

private:
  TaperValues saved_ {};
};

template <typename Param>
class StrokerTestP : public StrokerTest,
                     public testing::WithParamInterface<Param>
{
};
