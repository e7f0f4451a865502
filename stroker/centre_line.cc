// The first stages of the stroke routine: the stroke's control points become
// its centre line, simplified, extended for square caps when it is open,
// measured and split where the taper law needs it.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry.h"
#include "polygon_clip.h"
#include "sample_order.h"
#include "stroke_core.h"
#include "taper_values.h"

namespace {

constexpr int doubles_per_anchor = 6;

bool
all_finite (const double *values, int count)
{
  for (int k = 0; k < count; k++)
    if (! std::isfinite (values[k]))
      return false;
  return true;
}

// The centre line as it is flattened, simplified on the way: every vertex
// is fed in turn, and the last vertex written is the one that may still go
// (see SimplifySleeve), the one before it the last kept.
class SimplifiedLine
{
public:
  explicit SimplifiedLine (CentreLine &line) : line_ (line) {}

  void feed (double x, double y, bool corner)
  {
    const std::size_t n = line_.xs.size ();
    if (n >= 2 && sleeve_.admits (line_.xs[n - 1], line_.ys[n - 1], x, y))
      {
        line_.xs[n - 1] = x;
        line_.ys[n - 1] = y;
        line_.corner[n - 1] = corner;
        return;
      }
    if (n >= 1)
      sleeve_.start (line_.xs[n - 1], line_.ys[n - 1]);
    line_.xs.push_back (x);
    line_.ys.push_back (y);
    line_.corner.push_back (corner);
  }

  std::size_t size () const { return line_.xs.size (); }

private:
  CentreLine    &line_;
  SimplifySleeve sleeve_;
};

// Feeds the piece's flattened samples to the centre line: its start point
// (a corner when it is an anchor) and its interior samples, never its end
// point, which the next piece (or the final vertex) supplies. False,
// feeding nothing, for a piece that cannot be followed within the
// tolerance.
bool
append_piece (const BezierSegment         &piece,
              bool                         starts_at_anchor,
              std::vector<CurveSample>    &samples,
              SimplifiedLine              &line)
{
  samples.clear ();
  if (! flatten_curve_within_tolerance (piece, samples))
    return false;
  sort_in_t_order (samples);

  for (std::size_t k = 0; k < samples.size (); k++)
    line.feed (samples[k].x, samples[k].y, k == 0 && starts_at_anchor);
  return true;
}

// Where the centre line can still paint on the image: the image grown by
// as far as the outline reaches from its centre line (the widest half width
// times the miter limit, a round or square cap's half width) and a margin.
struct NearRegion
{
  Box  box;
  bool any = false;   // false: no region, every piece is near
};

NearRegion
near_region (const Box *image)
{
  NearRegion near;
  if (image == nullptr)
    return near;
  const double half  = 0.5 * std::max (std::fabs (tvals.width_start), std::fabs (tvals.width_end));
  const double reach = half * std::max (1.0, tvals.miter_limit) + 2.0
                       + 4.0 * flattening_tolerance (tvals.tolerance);
  if (! (std::isfinite (reach) && reach < host_coordinate_limit))
    return near;
  near.box = { image->x0 - reach, image->y0 - reach, image->x1 + reach, image->y1 + reach };
  near.any = true;
  return near;
}

// How far the control points' box of the piece lies from the region, the
// larger of the gaps across and along: 0 when they overlap. The curve lies
// within that box, so at least this far off.
double
gap_to (const BezierSegment &p, const Box &box, double &extent)
{
  const double x0 = std::min ({ p.x0, p.x1, p.x2, p.x3 });
  const double x1 = std::max ({ p.x0, p.x1, p.x2, p.x3 });
  const double y0 = std::min ({ p.y0, p.y1, p.y2, p.y3 });
  const double y1 = std::max ({ p.y0, p.y1, p.y2, p.y3 });
  extent = std::max (x1 - x0, y1 - y0);
  const double gx = std::max ({ box.x0 - x1, x0 - box.x1, 0.0 });
  const double gy = std::max ({ box.y0 - y1, y0 - box.y1, 0.0 });
  return std::max (gx, gy);
}

// The tolerance of tvals for the time of one flattening.
class ToleranceFor
{
public:
  explicit ToleranceFor (double tolerance) : saved_ (tvals.tolerance)
  {
    tvals.tolerance = tolerance;
  }
  ~ToleranceFor () { tvals.tolerance = saved_; }
  ToleranceFor (const ToleranceFor &) = delete;
  ToleranceFor &operator= (const ToleranceFor &) = delete;

private:
  double saved_;
};

// Pieces up to this size are flattened as they are: control points within
// 1e6 at the finest tolerance never come near the depth limit.
constexpr double near_piece_extent = 1048576.0;   // 2^20
constexpr int    max_cut_depth     = 96;

// Feeds a segment, cut to the region first: a piece whose control points
// lie off the region is followed only as closely as it lies far from it
// (half that distance), which keeps it off the region and its length all
// but exact, and costs a few vertices however far out it reaches; a large
// piece across the region is halved until its pieces are near or off. So a
// line from the image to an anchor 1e12 pixels away paints what lies on
// the image, where flattening it whole at the tolerance would need far
// more halvings than the depth limit allows.
bool
append_cut (const BezierSegment &piece, bool starts_at_anchor, const NearRegion &near,
            int depth, std::vector<CurveSample> &samples, SimplifiedLine &line)
{
  if (! near.any)
    return append_piece (piece, starts_at_anchor, samples, line);

  double extent = 0.0;
  const double gap = gap_to (piece, near.box, extent);
  if (gap > 0.0)
    {
      const double coarse = std::max (flattening_tolerance (tvals.tolerance), 0.5 * gap);
      bool followed;
      {
        const ToleranceFor off (coarse);
        samples.clear ();
        followed = flatten_curve_within_tolerance (piece, samples);
      }
      if (followed)
        {
          sort_in_t_order (samples);
          for (std::size_t k = 0; k < samples.size (); k++)
            line.feed (samples[k].x, samples[k].y, k == 0 && starts_at_anchor);
          return true;
        }
    }
  else if (extent <= near_piece_extent || depth >= max_cut_depth)
    return append_piece (piece, starts_at_anchor, samples, line);

  if (depth >= max_cut_depth)
    return false;
  BezierSegment first, second;
  subdivide_curve (piece, first, second);
  return append_cut (first, starts_at_anchor, near, depth + 1, samples, line)
         && append_cut (second, false, near, depth + 1, samples, line);
}

// Anchor k of the control points sits at 6k + 2; only the whole anchors of
// `num_points` are read. False, with the centre line cut short, when a
// segment cannot be followed within the tolerance or the stroke keeps more
// vertices than max_centre_line_vertices.
bool
flatten_centre_line (const double *points,
                     int           num_points,
                     bool          closed,
                     const Box    *image,
                     CentreLine   &line)
{
  // One segment's samples at a time, in room kept from stroke to stroke.
  thread_local std::vector<CurveSample> samples;
  SimplifiedLine simplified (line);
  const NearRegion near = near_region (image);

  for (int i = 2; i < num_points - 3; i += doubles_per_anchor)
    {
      bool followed = true;
      if (i != num_points - 4)
        {
          // Anchor, its outgoing handle, the next anchor's incoming handle,
          // the next anchor.
          const double *p = points + i;
          followed = append_cut ({ p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], 0.0, 1.0 },
                                 true, near, 0, samples, simplified);
        }
      else if (closed)
        {
          // The closing segment, from the last anchor back to the first.
          followed = append_cut ({ points[i], points[i + 1], points[i + 2], points[i + 3],
                                   points[0], points[1], points[2], points[3], 0.0, 1.0 },
                                 true, near, 0, samples, simplified);
        }
      // The final vertex is still to come.
      if (! followed || simplified.size () >= max_centre_line_vertices)
        return false;
    }

  if (closed)
    simplified.feed (points[2], points[3], true);
  else
    simplified.feed (points[num_points - 4], points[num_points - 3], true);
  return true;
}

double
squared_distance (const CentreLine &line, std::size_t a, std::size_t b)
{
  const double dx = line.xs[b] - line.xs[a];
  const double dy = line.ys[b] - line.ys[a];
  return dx * dx + dy * dy;
}

// A vertex whose segment from its predecessor has length 0 gives that
// segment no direction, so no normal for the offsets, the joins or the caps.
// The simplification leaves such vertices (a collapsed reversal, anchors on
// one spot, a double click), and so can a square cap of negative width. The
// repeat is dropped; every other vertex keeps its arc length, since the
// dropped segment adds nothing to it. "Length 0" is the length as measured
// below, so a step too short for its square to be represented goes too. A
// vertex that is not a number is not a repeat: it stays, and the arc length
// turns it away.
void
drop_repeated_vertices (CentreLine &line)
{
  const std::size_t n = line.xs.size ();

  // Most centre lines have no repeat: find the first before moving anything.
  std::size_t k = 1;
  while (k < n && squared_distance (line, k - 1, k) != 0.0)
    k++;
  if (k >= n)
    return;

  std::size_t kept = k;   // vertices 0 .. kept - 1 stay; k repeats k - 1
  for (k++; k < n; k++)
    if (squared_distance (line, kept - 1, k) != 0.0)
      {
        line.xs[kept] = line.xs[k];
        line.ys[kept] = line.ys[k];
        line.corner[kept] = line.corner[k];
        kept++;
      }
    else
      line.corner[kept - 1] = line.corner[kept - 1] || line.corner[k];
  line.xs.resize (kept);
  line.ys.resize (kept);
  line.corner.resize (kept);
}

// Moves the end vertex (x, y) away from its neighbour (nx, ny) by `distance`.
void
extend_end (double &x, double &y, double nx, double ny, double distance)
{
  const double vx  = x - nx;
  const double vy  = y - ny;
  const double len = std::sqrt (vx * vx + vy * vy);
  // Only when the start of a two-vertex line, moved by a negative start
  // width, lands on the end: that end has no direction to move along. The
  // repeat is dropped afterwards.
  if (! (len > 0.0))
    return;
  x += distance * vx / len;
  y += distance * vy / len;
}

// Moves the first vertex (start) or the last (end) out for a square cap.
void
extend_square_cap (CentreLine &line, bool start)
{
  const std::size_t n = line.xs.size ();
  const double start_width =
    tvals.taper_shape == taper_both_ends ? tvals.width_end : tvals.width_start;
  if (start)
    extend_end (line.xs[0], line.ys[0], line.xs[1], line.ys[1], start_width * 0.5);
  else
    extend_end (line.xs[n - 1], line.ys[n - 1], line.xs[n - 2], line.ys[n - 2],
                tvals.width_end * 0.5);
}

// Square caps of an open stroke: the first and the last vertex move outward
// along their own segments by half the setting's width, so that the outline
// runs past the ends (a stroke thin at both ends starts at the end width).
// The start moves first; a two-vertex line measures its end direction
// from the moved start.
void
extend_square_caps (CentreLine &line)
{
  extend_square_cap (line, true);
  extend_square_cap (line, false);
}

// The arc length of every vertex, in pixels. Returns the total length.
double
measure_lengths (CentreLine &line)
{
  const std::size_t n = line.xs.size ();
  line.arclen.resize (n);
  double total = 0.0;
  line.arclen[0] = 0.0;
  for (std::size_t k = 1; k < n; k++)
    {
      total += std::sqrt (squared_distance (line, k - 1, k));
      line.arclen[k] = total;
    }
  return total;
}

// Normalised arc length of every vertex. Returns the total length.
double
measure_arc_length (CentreLine &line)
{
  const double total = measure_lengths (line);
  for (double &a : line.arclen)
    a /= total;
  return total;
}

// The checks before flattening: false when the points give no stroke at
// all. `whole` is the count of whole anchors' doubles.
bool
strokable (const double *points, int num_points, int &whole)
{
  // A count that is not a multiple of six: the last, partial anchor is not
  // read.
  whole = num_points / doubles_per_anchor * doubles_per_anchor;
  if (points == nullptr || whole < 2 * doubles_per_anchor)
    return false;
  // As in build_centre_line.
  return all_finite (points, whole)
         && std::isfinite (tvals.tolerance) && tvals.tolerance > 0.0;
}

} // namespace

PieceBuild
build_line_piece (const double *points,
                  int           num_points,
                  bool          square_start,
                  bool          square_end,
                  const Box    *image,
                  CentreLine   &line)
{
  line.xs.clear ();
  line.ys.clear ();
  line.arclen.clear ();
  line.corner.clear ();
  line.closed = false;
  int whole = 0;
  if (! strokable (points, num_points, whole))
    return PieceBuild::nothing;
  if (! flatten_centre_line (points, whole, false, image, line))
    return line.xs.size () >= max_centre_line_vertices ? PieceBuild::too_long
                                                       : PieceBuild::nothing;
  drop_repeated_vertices (line);
  if (line.xs.size () < 2)
    return PieceBuild::nothing;
  if (tvals.cap == 2 && (square_start || square_end))
    {
      if (square_start)
        extend_square_cap (line, true);
      if (square_end)
        extend_square_cap (line, false);
      drop_repeated_vertices (line);
      if (line.xs.size () < 2)
        return PieceBuild::nothing;
    }
  const double total = measure_lengths (line);
  return std::isfinite (total) && total > 0.0 ? PieceBuild::built : PieceBuild::nothing;
}

bool
build_centre_line (const double *points,
                   int           num_points,
                   bool          closed,
                   CentreLine   &line,
                   const Box    *image,
                   bool         *too_long)
{
  if (too_long != nullptr)
    *too_long = false;
  line.xs.clear ();
  line.ys.clear ();
  line.arclen.clear ();
  line.corner.clear ();
  line.closed = closed;

  // A count that is not a multiple of six: the last, partial anchor is not
  // read.
  const int whole = num_points / doubles_per_anchor * doubles_per_anchor;
  if (points == nullptr || whole < 2 * doubles_per_anchor)
    return false;

  // A coordinate that is not a finite number would give the flattening no
  // flat piece to stop at before its depth limit, a million samples a
  // segment; a tolerance that is not a finite number above 0 is no tolerance
  // at all (the run entry refuses it; the core may still get it). The stroke
  // draws nothing.
  if (! all_finite (points, whole)
      || ! std::isfinite (tvals.tolerance) || ! (tvals.tolerance > 0.0))
    return false;

  if (! flatten_centre_line (points, whole, closed, image, line))
    {
      if (too_long != nullptr)
        *too_long = line.xs.size () >= max_centre_line_vertices;
      return false;
    }
  drop_repeated_vertices (line);
  // All vertices on one spot: a length of 0, nothing to draw.
  if (line.xs.size () < 2)
    return false;

  // A closed stroke has no ends: its first and last vertex are the one
  // closing point, which is joined, not capped.
  if (tvals.cap == 2 && ! closed)
    {
      extend_square_caps (line);
      drop_repeated_vertices (line);
      if (line.xs.size () < 2)
        return false;
    }

  // The total is finite only when every vertex is: a vertex that is not (the
  // flattening of a path far out overflowed, a square cap's width is not
  // finite) makes its segments' lengths infinite or not a number. Such a
  // stroke, and one whose length overflows, draws nothing; otherwise every
  // vertex and every normalised length handed on is finite.
  const double total = measure_arc_length (line);
  if (! (std::isfinite (total) && total > 0.0))
    return false;
  follow_taper_law (line);
  return true;
}
