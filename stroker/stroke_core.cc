// The polygon stages of the stroke routine: per inner vertex the incoming
// segment's quadrilateral with its join, the last segment, the polygon of a
// two-vertex line, and the closing join of a closed line or the round caps
// of an open one, handed over one at a time.

#include "stroke_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry.h"
#include "polygon_clip.h"
#include "sample_order.h"
#include "taper_values.h"

WEDGELINE_CONSTINIT thread_local int32_t START       = 0;
WEDGELINE_CONSTINIT thread_local int32_t num_strokes = 0;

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

  // Makes room for `points` more points after those written. Arc polygons
  // grow the buffer to what they hold; it never shrinks, so the 14 doubles
  // that every other polygon needs at most are always there.
  void room (std::size_t points)
  {
    const std::size_t need = static_cast<std::size_t> (count_) + 2 * points;
    if (poly_.size () < need)
      poly_.resize (need);
  }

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
  static constexpr std::size_t initial_doubles = 14;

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

// Every polygon across the line at a vertex, a segment's end or a cap's
// base, passes through the vertex itself: the polygons on either side then
// share their edges there point for point, the same doubles, where they
// meet (a segment's outer half with the wedge before it, a cap's base with
// its segment's end). An edge that ran straight past the vertex instead,
// with the neighbour's corner on it, would lie within a rounding of it but
// not on it: cairo rounds both to 1/256 pixel, and the hairline between
// them, which its antialiasing samples on its sub-rows, shows as a light
// line through the stroke.
void
quadrilateral (StrokeOut &out, Vec a, Vec b, SegmentOffsets off)
{
  out.emit_points (a + off.start, b + off.end, b, b - off.end, a - off.start, a);
}

// Where a segment's end and the next one's start turn by next to nothing,
// so little that their outer edges are taken as parallel and get no wedge,
// their outer corners `a` and `b` lie within a rounding of each other. The
// two polygons' edges from the vertex to them then meet at an angle that
// cairo's rounding to 1/256 pixel may open: a hairline between them, which
// nothing else covers. A triangle of the vertex and both corners closes
// it. (Corners farther apart than this have a turn between them that the
// edges' meeting sees.)
constexpr double sliver_reach = 1.0 / 32.0;

void
sliver (StrokeOut &out, Vec at, Vec a, Vec b)
{
  const Vec d = b - a;
  if ((d.x != 0.0 || d.y != 0.0) && dot (d, d) < sliver_reach * sliver_reach)
    out.emit_points (at, a, b);
}

// The incoming quadrilateral with a wedge on its outer side running from
// `corner` (after the incoming outer edge) to the outgoing outer edge.
void
wedge_polygon (StrokeOut &out, Vec prev, Vec at,
               SegmentOffsets in, Vec out_start, Vec corner)
{
  out.emit_points (prev + in.start, corner, at + out_start,
                   at, at - in.end, prev - in.start, prev);
}

void
round_join (StrokeOut &out, Vec prev, Vec at,
            SegmentOffsets in, Vec out_start)
{
  const Vec from = at + in.end;
  const Vec to   = at + out_start;
  const std::vector<CurveSample> &s =
    out.flatten ({ from.x, from.y, to.x, to.y, at.x, at.y, 0.0, 1.0 });

  out.room (s.size () + 6);
  out << prev + in.start;
  for (const CurveSample &sample : s)
    out << Vec { sample.x, sample.y };
  out << to << at << at - in.end << prev - in.start << prev;
  out.emit ();
}

// The two segments that meet at a vertex, their offsets turned to the outer
// side of the turn there, and where their outer edges meet.
struct Corner
{
  SegmentOffsets in;
  SegmentOffsets out;
  double         turn;         // the cross product of the two directions
  bool           edges_meet;   // false: no wedge, whatever the join
  Vec            tip;          // where they meet, when they do
};

Corner
outer_corner (Vec prev, Vec at, Vec next, SegmentOffsets in, SegmentOffsets out)
{
  const Vec d_in  = at - prev;
  const Vec d_out = next - at;
  Corner c { in, out, cross_product (d_in.x, d_in.y, d_out.x, d_out.y), false, {} };

  // Turn every offset to the outer side of the turn at `at`: a positive
  // cross product means the line bends towards the side get_offsets points
  // to.
  if (c.turn > 0.0)
    {
      c.in  = { -in.start, -in.end };
      c.out = { -out.start, -out.end };
    }

  // Exact reversal: the outgoing segment runs straight back along the
  // incoming one. There is no outer side, and a round join would be a half
  // turn about `at`; the vertex gets no wedge, as when the outer edges are
  // parallel.
  const bool reversal = c.turn == 0.0 && dot (d_in, d_out) < 0.0;

  c.edges_meet =
    ! reversal
    && vectors_intersect (prev.x + c.in.start.x, prev.y + c.in.start.y,
                          at.x + c.in.end.x, at.y + c.in.end.y,
                          at.x + c.out.start.x, at.y + c.out.start.y,
                          next.x + c.out.end.x, next.y + c.out.end.y,
                          &c.tip.x, &c.tip.y);
  return c;
}

// Whether a miter's tip stays: its distance from the vertex is at most
// miter_limit times `half_width_sq`'s root, |at - tip|^2 <= limit^2 h^2.
bool
tip_within_limit (Vec at, Vec tip, double half_width_sq)
{
  const Vec    to_tip = at - tip;
  const double limit  = tvals.miter_limit * tvals.miter_limit * half_width_sq;
  return ! (dot (to_tip, to_tip) > limit);
}

// Whether a miter's tip lies past the bevel: on the far side of the chord
// from the incoming outer corner `from` to the outgoing one `to`, away from
// the vertex, so that the wedge to it holds the bevel's triangle. Outer
// edges that meet short of the chord, or on the vertex's side of it however
// far off, make a wedge that folds over itself and leaves part of the
// bevel's triangle open, a notch at the join. They do where the width falls
// faster along the segments than the turn opens them apart, and where two
// pieces of the taper law far shorter than their change in width, whose
// directions are little more than rounding, turn against each other: their
// outer edges run nearly across the stroke and meet near the vertex itself.
bool
tip_past_bevel (Vec at, Vec from, Vec to, Vec tip)
{
  const Vec    chord    = to - from;
  const double tip_side = cross_product (chord.x, chord.y, tip.x - from.x, tip.y - from.y);
  const double at_side  = cross_product (chord.x, chord.y, at.x - from.x, at.y - from.y);
  return (tip_side > 0.0 && at_side < 0.0) || (tip_side < 0.0 && at_side > 0.0);
}

void round_cap (StrokeOut &out, Vec end, Vec d, double fraction, double outward);

// Whether join style `join` is the round join (every value but miter, 0,
// and bevel, 2).
bool
round_style (int join)
{
  return join != 0 && join != 2;
}

// Where the line turns straight back at `at` (or so nearly that its outer
// edges run parallel), a round join is the half disc about the vertex ahead
// of the incoming segment; a miter or a bevel adds nothing, and the line
// ends there as at a butt cap's end.
void
reversal_join (StrokeOut &out, int join, Vec prev, Vec at, Vec next, double fraction)
{
  if (round_style (join) && dot (at - prev, next - at) < 0.0)
    round_cap (out, at, at - prev, fraction, 1.0);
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

      const double h_next = half_width (arclen[i + 1]);
      const Vec    n_out  = unit_normal (next - at);
      const Corner c = outer_corner (prev, at, next,
                                     { h_prev * n_in, h_at * n_in },
                                     { h_at * n_out, h_next * n_out });
      h_prev = h_at;
      h_at   = h_next;
      n_in   = n_out;

      // The vertices a curve was flattened into are no corners: the outline
      // follows the curve round them, never with a miter's spike.
      const int join = line.is_corner (i) ? tvals.join : 1;
      if (! c.edges_meet)
        {
          quadrilateral (out, prev, at, c.in);
          // Outer edges too nearly parallel to meet, the line going on: no
          // wedge covers the sliver on the outer side either.
          if (dot (at - prev, next - at) > 0.0)
            sliver (out, at, at + c.in.end, at + c.out.start);
          else
            reversal_join (out, join, prev, at, next, arclen[i]);
        }
      else if (join == 0)
        {
          const Vec from = at + c.in.end;
          const bool miter =
            tip_within_limit (at, c.tip, dot (c.in.end, c.in.end))
            && tip_past_bevel (at, from, at + c.out.start, c.tip);
          const Vec corner = miter ? c.tip : from;
          wedge_polygon (out, prev, at, c.in, c.out.start, corner);
        }
      else if (join == 2)
        wedge_polygon (out, prev, at, c.in, c.out.start, at + c.in.end);
      else
        round_join (out, prev, at, c.in, c.out.start);

      if (i == n - 2)
        quadrilateral (out, at, next, c.out);

      // Stroke count 0 would give no finite fraction to show.
      const double fraction =
        (static_cast<double> (stroke_index)
         + static_cast<double> (i) / static_cast<double> (n - 2))
        / static_cast<double> (stroke_count);
      if (std::isfinite (fraction))
        out.progress (fraction);
    }
}

// The round join of the closing point: the arc about the vertex from the
// incoming segment's outer corner to the outgoing one's, as at an inner
// vertex. Where the two half widths differ it is a spiral, its radius
// moving evenly with the angle from the one half width to the other; it
// follows the samples of the wider round join's arc, so it lies within
// that join, leaves no step on the outer side and takes the arc's share of
// the samples' allowance.
void
closing_round_join (StrokeOut &out, Vec at, Vec from, Vec to,
                    Vec unit_in, Vec unit_out, double r_in, double r_out)
{
  const double r = std::max (r_in, r_out);
  if (! (r > 0.0))
    return;
  const Vec arc_from = at + r * unit_in;
  const Vec arc_to   = at + r * unit_out;
  const std::vector<CurveSample> &s =
    out.flatten ({ arc_from.x, arc_from.y, arc_to.x, arc_to.y, at.x, at.y, 0.0, 1.0 });

  out.room (s.size () + 2);
  out << at << from;
  // The arc's halving splits its angle where it splits t, so a sample's t
  // is its share of the turn.
  for (std::size_t k = 1; k < s.size (); k++)
    {
      const Vec sample = { s[k].x, s[k].y };
      if (r_in == r_out)
        out << sample;
      else
        out << at + ((r_in + (r_out - r_in) * s[k].t) / r) * (sample - at);
    }
  out << to;
  out.emit ();
}

// The join at the closing point of a closed line, between its last segment
// and its first, handed over as a wedge of its own on the outer side: the
// two segments' quadrilaterals are already out, from the vertex loop, and
// overlap on the inner side as at any inner vertex. The incoming segment
// ends at the end width, the outgoing one starts at the start width:
//
// - miter: the two outer edges, continued, meet at the tip, which stays
//   while it lies ahead of the incoming corner and behind the outgoing one
//   and within miter_limit times the larger of the two half widths from
//   the vertex; otherwise the bevel;
// - bevel: straight from the incoming segment's outer corner to the
//   outgoing one's;
// - round: the arc about the vertex, or the spiral of closing_round_join
//   where the half widths differ.
//
// With equal widths this is the wedge an inner vertex gets. A straight
// closure, or one whose outer edges do not meet, adds nothing; where the
// widths differ, the step between them stays on the inner side, as the
// wider segment's end.
void
closing_join (const CentreLine &line, StrokeOut &out)
{
  const std::size_t n = line.xs.size ();
  const std::vector<double> &arclen = line.arclen;
  const Vec prev = vertex (line, n - 2);
  const Vec at   = vertex (line, 0);   // and the last vertex, on the same point
  const Vec next = vertex (line, 1);

  const Vec    n_in  = unit_normal (at - prev);
  const Vec    n_out = unit_normal (next - at);
  const double h_in  = half_width (arclen[n - 1]);
  const double h_out = half_width (arclen[0]);
  const Corner c = outer_corner (prev, at, next,
                                 { half_width (arclen[n - 2]) * n_in, h_in * n_in },
                                 { h_out * n_out, half_width (arclen[1]) * n_out });
  if (c.turn == 0.0 || ! c.edges_meet)
    {
      if (dot (at - prev, next - at) > 0.0)
        sliver (out, at, at + c.in.end, at + c.out.start);
      // Turned straight back: the wider of the two half widths' half disc.
      const bool wider_in = std::fabs (h_in) >= std::fabs (h_out);
      reversal_join (out, tvals.join, prev, at, next, wider_in ? arclen[n - 1] : arclen[0]);
      return;
    }

  const Vec from = at + c.in.end;
  const Vec to   = at + c.out.start;
  if (tvals.join == 0)
    {
      const bool on_edges = dot (c.tip - from, at - prev) >= 0.0
                            && dot (c.tip - to, next - at) <= 0.0;
      const double h_sq = std::max (dot (c.in.end, c.in.end), dot (c.out.start, c.out.start));
      if (on_edges && tip_within_limit (at, c.tip, h_sq))
        out.emit_points (at, from, c.tip, to);
      else
        out.emit_points (at, from, to);
    }
  else if (tvals.join == 2)
    out.emit_points (at, from, to);
  else
    {
      const double side = c.turn > 0.0 ? -1.0 : 1.0;
      closing_round_join (out, at, from, to, side * n_in, side * n_out,
                          std::fabs (h_in), std::fabs (h_out));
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

// A round cap at `end`, whose segment has direction d; `outward` is -1 at the
// start (d points into the stroke) and +1 at the end. The cap is the half
// disc of the end's half width h about the end vertex: its arc runs from
// one corner of the end edge to the other as two quarter turns, through the
// tip h past the end along the stroke, so that it reaches exactly that far,
// and the polygon closes along the end edge, which the end segment's
// quadrilateral shares. A half width of 0 has no cap.
void
round_cap (StrokeOut &out, Vec end, Vec d, double fraction, double outward)
{
  const double h = half_width (fraction);
  if (h == 0.0)
    return;
  const Vec off  = h * unit_normal (d);
  const Vec from = end + off;
  const Vec to   = end - off;
  const Vec tip  = end + (outward * std::fabs (h) / norm (d)) * d;

  for (const ArcSegment &quarter : { ArcSegment { from.x, from.y, tip.x, tip.y,
                                                  end.x, end.y, 0.0, 1.0 },
                                     ArcSegment { tip.x, tip.y, to.x, to.y,
                                                  end.x, end.y, 0.0, 1.0 } })
    {
      const std::vector<CurveSample> &s = out.flatten (quarter);
      out.room (s.size () + 2);
      for (const CurveSample &sample : s)
        out << Vec { sample.x, sample.y };
    }
  out << to << end;
  out.emit ();
}

void
round_caps (const CentreLine &line, StrokeOut &out)
{
  const std::size_t n = line.xs.size ();
  const Vec first = vertex (line, 0);
  const Vec last  = vertex (line, n - 1);
  round_cap (out, first, vertex (line, 1) - first, line.arclen[0], -1.0);
  round_cap (out, last, last - vertex (line, n - 2), line.arclen[n - 1], 1.0);
}

// The anchors `first` to `last` of a stroke of `anchors` anchors (taken
// round, for the closing segment of a closed stroke), as control points.
void
piece_points (const double *points, int anchors, int first, int last,
              std::vector<double> &out)
{
  out.clear ();
  for (int a = first; a <= last; a++)
    {
      const double *p = points + 6 * (a % anchors);
      out.insert (out.end (), p, p + 6);
    }
}

// A stroke whose centre line would keep more than max_centre_line_vertices
// vertices, stroked in pieces of consecutive segments that each keep fewer,
// one piece's line at a time. The pieces share their end anchors; each
// one's vertices carry their share of the whole stroke's length, measured
// over the pieces first, so the taper runs over the whole stroke as it does
// over a stroke built whole, and where two pieces meet the anchor gets its
// join from a line of the vertex before it and the one after. Caps go only
// on the stroke's own ends; a closed stroke's closing point gets its
// closing join. Progress climbs over the pieces in turn.
void
stroke_in_pieces (const double *points, int num_points, bool closed,
                  int stroke_index, int stroke_count, StrokeSink &sink, const Box *image)
{
  const int anchors  = num_points / 6;
  const int segments = closed ? anchors : anchors - 1;
  thread_local CentreLine piece;
  std::vector<double> part;
  const auto build = [&] (int k, int span)
  {
    const int first = k * span, last = std::min (segments, first + span);
    piece_points (points, anchors, first, last, part);
    const bool open_start = ! closed && first == 0, open_end = ! closed && last == segments;
    return build_line_piece (part.data (), static_cast<int> (part.size ()),
                             open_start, open_end, image, piece);
  };

  // The pieces' lengths, halving the pieces until every one fits.
  std::vector<double> lengths;
  int span = std::max (1, segments / 2);
  for (bool fits = false; ! fits; )
    {
      fits = true;
      lengths.clear ();
      for (int k = 0; k * span < segments && fits; k++)
        {
          const PieceBuild r = build (k, span);
          if (r == PieceBuild::too_long)
            fits = false;
          lengths.push_back (r == PieceBuild::built ? piece.arclen.back () : 0.0);
        }
      if (! fits)
        {
          if (span == 1)
            return;
          span = std::max (1, span / 2);
        }
    }
  double total = 0.0;
  for (double l : lengths)
    total += l;
  if (! (std::isfinite (total) && total > 0.0))
    return;

  StrokeOut out (sink);
  const int pieces = static_cast<int> (lengths.size ());
  CentreLine seam;   // where two pieces meet: three vertices
  seam.xs.resize (3);
  seam.ys.resize (3);
  seam.arclen.resize (3);
  bool have_before = false, have_first = false;
  Vec before_prev {}, before_at {}, first_at {}, first_next {};
  double before_f = 0.0, first_next_f = 0.0;
  double done = 0.0;
  for (int k = 0; k < pieces; k++)
    {
      if (lengths[k] == 0.0 || build (k, span) != PieceBuild::built)
        {
          done += lengths[k];
          have_before = false;
          continue;
        }
      for (double &a : piece.arclen)
        a = std::min (1.0, (done + a) / total);
      done += lengths[k];
      if (k == pieces - 1)
        piece.arclen.back () = 1.0;
      follow_taper_law (piece);

      const std::size_t n = piece.xs.size ();
      const int index = stroke_index * pieces + k, count = stroke_count * pieces;
      if (n >= 3)
        vertex_loop (piece, index, count, out);
      else
        two_vertex_polygon (piece, out);
      if (! closed && tvals.cap == 1)
        {
          if (k == 0)
            round_cap (out, vertex (piece, 0), vertex (piece, 1) - vertex (piece, 0),
                       piece.arclen[0], -1.0);
          if (k == pieces - 1)
            round_cap (out, vertex (piece, n - 1), vertex (piece, n - 1) - vertex (piece, n - 2),
                       piece.arclen[n - 1], 1.0);
        }

      // The join where the last piece ended and this one starts.
      if (have_before && vertex (piece, 0).x == before_at.x && vertex (piece, 0).y == before_at.y)
        {
          const Vec at = vertex (piece, 0), next = vertex (piece, 1);
          seam.xs = { before_prev.x, at.x, next.x };
          seam.ys = { before_prev.y, at.y, next.y };
          seam.arclen = { before_f, piece.arclen[0], piece.arclen[1] };
          seam.corner.clear ();
          vertex_loop (seam, 0, 0, out);
        }
      if (! have_first && k == 0)
        {
          have_first   = true;
          first_at     = vertex (piece, 0);
          first_next   = vertex (piece, 1);
          first_next_f = piece.arclen[1];
        }
      have_before = true;
      before_prev = vertex (piece, n - 2);
      before_at   = vertex (piece, n - 1);
      before_f    = piece.arclen[n - 2];
    }

  // The closing point: the line before it, from the last piece, and after
  // it, from the first.
  if (closed && have_first && have_before
      && before_at.x == first_at.x && before_at.y == first_at.y)
    {
      CentreLine closing;
      closing.closed = true;
      closing.xs     = { first_at.x, first_next.x, before_prev.x, first_at.x };
      closing.ys     = { first_at.y, first_next.y, before_prev.y, first_at.y };
      closing.arclen = { 0.0, first_next_f, before_f, 1.0 };
      closing_join (closing, out);
    }
}

} // namespace

void
stroke_core (const double *points,
             int           num_points,
             bool          closed,
             int           stroke_index,
             int           stroke_count,
             StrokeSink   &sink,
             const Box    *image)
{
  // The centre line's arrays keep their room from one stroke to the next:
  // a run of long strokes allocates them about once rather than per stroke.
  thread_local CentreLine line;
  bool too_long = false;
  if (build_centre_line (points, num_points, closed, line, image, &too_long))
    stroke_centre_line (line, stroke_index, stroke_count, sink);
  else if (too_long)
    stroke_in_pieces (points, num_points, closed, stroke_index, stroke_count, sink, image);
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

  // A closed line has no ends to cap, whatever the cap setting.
  if (line.closed)
    {
      if (line.xs.size () >= 3)
        closing_join (line, out);
    }
  else if (tvals.cap == 1)
    round_caps (line, out);
}
