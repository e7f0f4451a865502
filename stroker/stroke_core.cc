// The polygon stages of the stroke routine: per inner vertex the incoming
// segment's quadrilateral with its join, the last segment, the polygon of a
// two-vertex line and the round caps, handed over one at a time.

#include "stroke_core.h"

#include <cmath>
#include <cstddef>

#include "geometry.h"
#include "polygon_clip.h"
#include "sample_order.h"
#include "taper_values.h"

thread_local int32_t START       = 0;
thread_local int32_t num_strokes = 0;

bool
take_start ()
{
  if (START == 0)
    return false;
  START = 0;
  return true;
}

namespace {

struct Vec
{
  double x;
  double y;
};

Vec operator+ (Vec a, Vec b) { return { a.x + b.x, a.y + b.y }; }
Vec operator- (Vec a, Vec b) { return { a.x - b.x, a.y - b.y }; }
Vec operator- (Vec a)        { return { -a.x, -a.y }; }
Vec operator* (double k, Vec a) { return { k * a.x, k * a.y }; }

double dot  (Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double norm (Vec a)        { return std::sqrt (dot (a, a)); }

// The taper law's half width at `fraction`. get_offsets gives it as the
// offset along the normal of the direction (0, 1), which is (-1, 0).
double
half_width (double fraction)
{
  double x, y;
  get_offsets (fraction, 0.0, 1.0, &x, &y);
  return -x;
}

// The unit normal of d, turned a quarter from +x towards +y as get_offsets
// turns it.
Vec
unit_normal (Vec d)
{
  const double inv = 1.0 / norm (d);
  return { -d.y * inv, d.x * inv };
}

// Half the tapered width at `fraction`, along the normal of direction d.
Vec
offset_at (double fraction, Vec d)
{
  return half_width (fraction) * unit_normal (d);
}

// An arc's flattening halves it until every piece lies within half the
// tolerance of its chord. A piece of angle phi on radius r has the sagitta
// r phi^2 / 8, so a half turn needs about (pi / 2) sqrt(r / tolerance)
// pieces. Beyond r = 2^30 tolerance that passes 50 000 pieces for a single
// join, at half widths far past any image (GIMP's largest is 524 288 pixels
// wide). Such an arc is not flattened but left as its chord, and so is one
// with a point that is not finite or under a tolerance that is not a finite
// number above 0, whose pieces would never pass. The tolerance is the one
// the flattening works to, so a finer one than the smallest changes nothing.
constexpr double max_radius_in_tolerances = 1073741824.0;   // 2^30

bool
arc_can_be_flattened (const ArcSegment &arc)
{
  if (! std::isfinite (tvals.tolerance) || ! (tvals.tolerance > 0.0))
    return false;
  const double tolerance = flattening_tolerance (tvals.tolerance);

  const double coords[] = { arc.start_x, arc.start_y, arc.end_x, arc.end_y,
                            arc.centre_x, arc.centre_y };
  for (double c : coords)
    if (! std::isfinite (c))
      return false;

  const double rx    = arc.start_x - arc.centre_x;
  const double ry    = arc.start_y - arc.centre_y;
  const double max_r = max_radius_in_tolerances * tolerance;
  return rx * rx + ry * ry <= max_r * max_r;
}

// Holds the polygon buffer and the arc samples of one stroke, and hands each
// finished polygon and each progress value to the sink.
class StrokeOut
{
public:
  explicit StrokeOut (StrokeSink &sink)
    : sink_ (sink), poly_ (initial_doubles)
  {
    arc_samples_.reserve (16);
  }

  // Polygons are written point by point from the start of the buffer.
  StrokeOut &operator<< (Vec p)
  {
    poly_[count_]     = p.x;
    poly_[count_ + 1] = p.y;
    count_ += 2;
    return *this;
  }

  // A polygon of a few points, written and handed over at once.
  template <typename... Points>
  void emit_points (const Points &...points)
  {
    double *p = poly_.data ();
    ((*p++ = points.x, *p++ = points.y), ...);
    count_ = 2 * static_cast<int> (sizeof... (points));
    emit ();
  }

  // The arc's samples in ascending order, its end point excluded. An arc
  // whose samples past its first would overdraw the stroke's allowance is
  // left as its chord, and so is every later arc of the stroke: the joins
  // become bevels and the caps triangles, which still close the outline.
  const std::vector<CurveSample> &flatten (const ArcSegment &arc)
  {
    arc_samples_.clear ();
    if (extra_arc_samples_left_ > 0 && arc_can_be_flattened (arc))
      {
        flatten_arc (arc, arc_samples_);
        sort_in_t_order (arc_samples_);
        const std::size_t extra = arc_samples_.empty () ? 0 : arc_samples_.size () - 1;
        if (extra <= extra_arc_samples_left_)
          {
            extra_arc_samples_left_ -= extra;
            return arc_samples_;
          }
        extra_arc_samples_left_ = 0;
        arc_samples_.clear ();
      }
    arc_samples_.push_back ({ arc.start_x, arc.start_y, arc.t_start });
    return arc_samples_;
  }

  // Arc polygons have the buffer sized to exactly what they hold; every
  // other polygon needs 12 doubles at most, which the buffer always has
  // before the caps (a round join's arc gives at least one sample).
  void resize (std::size_t doubles) { poly_.resize (doubles); }

  void emit ()
  {
    const int count = count_;
    count_ = 0;
    // Widths, an exponent or a path at the edge of the doubles' range can
    // make a coordinate that is not a finite number; the host gets no such
    // polygon. It does not count as handed over, so it takes no START.
    bool in_range = true;
    for (int k = 0; k < count; k++)
      {
        if (! std::isfinite (poly_[k]))
          return;
        in_range = in_range && std::fabs (poly_[k]) <= host_coordinate_limit;
      }
    if (in_range)
      {
        sink_.polygon (poly_.data (), count);
        return;
      }
    // Past the host's range: what lies on any image is kept, and a polygon
    // with nothing left (fewer than three points) is not handed over.
    constexpr double limit = host_coordinate_limit;
    clip_polygon_to_box (poly_.data (), count, { -limit, -limit, limit, limit },
                         clipped_, scratch_);
    if (clipped_.size () >= 6)
      sink_.polygon (clipped_.data (), static_cast<int> (clipped_.size ()));
  }

  void progress (double fraction) { sink_.progress (fraction); }

private:
  static constexpr std::size_t initial_doubles = 12;

  StrokeSink              &sink_;
  std::vector<double>      poly_;
  std::vector<CurveSample> arc_samples_;
  std::size_t              extra_arc_samples_left_ = max_extra_arc_samples;
  std::vector<double>      clipped_;
  std::vector<double>      scratch_;
  int                      count_ = 0;
};

Vec
vertex (const CentreLine &line, std::size_t k)
{
  return { line.xs[k], line.ys[k] };
}

// The offsets across one segment, at its start and at its end.
struct SegmentOffsets
{
  Vec start;
  Vec end;
};

void
quadrilateral (StrokeOut &out, Vec a, Vec b, SegmentOffsets off)
{
  out.emit_points (a + off.start, b + off.end, b - off.end, a - off.start);
}

// The incoming quadrilateral with a wedge on its outer side running from
// `corner` (after the incoming outer edge) to the outgoing outer edge.
void
wedge_polygon (StrokeOut &out, Vec prev, Vec at,
               SegmentOffsets in, Vec out_start, Vec corner)
{
  out.emit_points (prev + in.start, corner, at + out_start,
                   at, at - in.end, prev - in.start);
}

void
round_join (StrokeOut &out, Vec prev, Vec at,
            SegmentOffsets in, Vec out_start)
{
  const Vec from = at + in.end;
  const Vec to   = at + out_start;
  const std::vector<CurveSample> &s =
    out.flatten ({ from.x, from.y, to.x, to.y, at.x, at.y, 0.0, 1.0 });

  out.resize (2 * s.size () + 10);
  out << prev + in.start;
  for (const CurveSample &sample : s)
    out << Vec { sample.x, sample.y };
  out << to << at << at - in.end << prev - in.start;
  out.emit ();
}

void
vertex_loop (const CentreLine &line,
             int               stroke_index,
             int               stroke_count,
             StrokeOut        &out)
{
  const std::size_t n = line.xs.size ();
  const std::vector<double> &arclen = line.arclen;

  // The offsets are the half width at a vertex along the normal of a
  // segment. Each half width and each normal is worked out once and carried
  // on: the outgoing segment of one vertex is the incoming one of the next,
  // and its far vertex the next one's.
  double h_prev = half_width (arclen[0]);
  double h_at   = half_width (arclen[1]);
  Vec    n_in   = unit_normal (vertex (line, 1) - vertex (line, 0));

  for (std::size_t i = 1; i <= n - 2; i++)
    {
      const Vec prev  = vertex (line, i - 1);
      const Vec at    = vertex (line, i);
      const Vec next  = vertex (line, i + 1);
      const Vec d_in  = at - prev;
      const Vec d_out = next - at;

      const double h_next = half_width (arclen[i + 1]);
      const Vec    n_out  = unit_normal (d_out);
      SegmentOffsets in      = { h_prev * n_in, h_at * n_in };
      SegmentOffsets outward = { h_at * n_out, h_next * n_out };
      h_prev = h_at;
      h_at   = h_next;
      n_in   = n_out;

      // Turn every offset to the outer side of the turn at `at`: a positive
      // cross product means the line bends towards the side get_offsets
      // points to.
      const double turn = cross_product (d_in.x, d_in.y, d_out.x, d_out.y);
      if (turn > 0.0)
        {
          in      = { -in.start, -in.end };
          outward = { -outward.start, -outward.end };
        }

      // Exact reversal: the outgoing segment runs straight back along the
      // incoming one. There is no outer side, and a round join would be a
      // half turn about `at`; the vertex gets no wedge, as when the outer
      // edges are parallel.
      const bool reversal = turn == 0.0 && dot (d_in, d_out) < 0.0;

      Vec tip;
      const bool edges_meet =
        ! reversal
        && vectors_intersect (prev.x + in.start.x, prev.y + in.start.y,
                              at.x + in.end.x, at.y + in.end.y,
                              at.x + outward.start.x, at.y + outward.start.y,
                              next.x + outward.end.x, next.y + outward.end.y,
                              &tip.x, &tip.y);

      if (! edges_meet)
        quadrilateral (out, prev, at, in);
      else if (tvals.join == 0)
        {
          // The tip stays while its distance from the vertex is at most
          // miter_limit half widths: |at - tip|^2 <= limit^2 |in_end|^2.
          const Vec    to_tip = at - tip;
          const double limit  = tvals.miter_limit * tvals.miter_limit
                                * dot (in.end, in.end);
          const Vec corner = dot (to_tip, to_tip) > limit ? at + in.end : tip;
          wedge_polygon (out, prev, at, in, outward.start, corner);
        }
      else if (tvals.join == 2)
        wedge_polygon (out, prev, at, in, outward.start, at + in.end);
      else
        round_join (out, prev, at, in, outward.start);

      if (i == n - 2)
        quadrilateral (out, at, next, outward);

      // Stroke count 0 would give no finite fraction to show.
      const double fraction =
        (static_cast<double> (stroke_index)
         + static_cast<double> (i) / static_cast<double> (n - 2))
        / static_cast<double> (stroke_count);
      if (std::isfinite (fraction))
        out.progress (fraction);
    }
}

// The polygon of a two-vertex line: its only quadrilateral.
void
two_vertex_polygon (const CentreLine &line, StrokeOut &out)
{
  const Vec a = vertex (line, 0);
  const Vec b = vertex (line, 1);
  const Vec d = b - a;
  quadrilateral (out, a, b, { offset_at (line.arclen[0], d),
                              offset_at (line.arclen[1], d) });
}

// A round cap at `end`, whose segment has direction d; `inward` is +1 at the
// start (d points into the stroke) and -1 at the end. The arc joins the two
// corners of the end edge about a centre Q 2 pixels inside the stroke (an arc
// about the end vertex itself would be a half turn), and the polygon closes
// through Q: a circular segment a little flatter than a half disc.
void
round_cap (StrokeOut &out, Vec end, Vec d, double fraction, double inward)
{
  const Vec off    = offset_at (fraction, d);
  const Vec centre = end + (inward * 2.0 / norm (d)) * d;
  const Vec from   = end + off;
  const Vec to     = end - off;
  const std::vector<CurveSample> &s =
    out.flatten ({ from.x, from.y, to.x, to.y, centre.x, centre.y, 0.0, 1.0 });

  out.resize (2 * s.size () + 4);
  for (const CurveSample &sample : s)
    out << Vec { sample.x, sample.y };
  out << to << centre;
  out.emit ();
}

void
round_caps (const CentreLine &line, StrokeOut &out)
{
  const std::size_t n = line.xs.size ();
  const Vec first = vertex (line, 0);
  const Vec last  = vertex (line, n - 1);
  round_cap (out, first, vertex (line, 1) - first, line.arclen[0], 1.0);
  round_cap (out, last, last - vertex (line, n - 2), line.arclen[n - 1], -1.0);
}

} // namespace

void
stroke_core (const double *points,
             int           num_points,
             bool          closed,
             int           stroke_index,
             int           stroke_count,
             StrokeSink   &sink)
{
  // The centre line's arrays keep their room from one stroke to the next:
  // a run of long strokes allocates them about once rather than per stroke.
  thread_local CentreLine line;
  if (build_centre_line (points, num_points, closed, line))
    stroke_centre_line (line, stroke_index, stroke_count, sink);
}

void
stroke_centre_line (const CentreLine &line,
                    int               stroke_index,
                    int               stroke_count,
                    StrokeSink       &sink)
{
  StrokeOut out (sink);
  if (line.xs.size () >= 3)
    vertex_loop (line, stroke_index, stroke_count, out);
  else
    two_vertex_polygon (line, out);

  if (tvals.cap == 1)
    round_caps (line, out);
}
