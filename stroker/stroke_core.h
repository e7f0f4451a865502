// The host-free core of the stroke routine: one stroke's control points in,
// its polygons and progress values out, in the order the host must see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "polygon_clip.h"   // Box
#include "taper_values.h"   // WEDGELINE_CONSTINIT

// Shared by the driver and the stroke routine. START is set by the driver
// before the first stroke; the emission rule clears it. One pair per
// thread, as tvals: a build on another thread has its own run.
extern WEDGELINE_CONSTINIT thread_local int32_t START;
extern WEDGELINE_CONSTINIT thread_local int32_t num_strokes;

// The largest coordinate, in either direction, that a polygon handed to the
// host may have. GIMP scan-converts a selection polygon in 24.8 fixed point:
// past 2^23 pixels a coordinate wraps around, and a path 2^24 pixels off the
// image painted on it. Polygons reaching past this are cut to the square of
// this half width, which holds every image (GIMP's are at most 524 288 =
// 2^19 pixels wide) with room to spare, so the pixels selected on an image
// stay the same.
constexpr double host_coordinate_limit = 4194304.0;   // 2^22

class StrokeSink
{
public:
  virtual ~StrokeSink () = default;
  // One closed polygon, `count` doubles as interleaved x, y pairs.
  virtual void polygon  (const double *coords, int count) = 0;
  virtual void progress (double fraction) = 0;
};

// Emission rule: true (replace the selection) for the run's first polygon,
// clearing START; false (add to the selection) for every later one.
bool take_start ();

// Builds every polygon of one stroke from its control points (six doubles an
// anchor: incoming handle, anchor, outgoing handle) and the settings in tvals.
// With `image`, the box whose pixels are painted, the centre line is cut to
// a region around it before it is flattened (build_centre_line): what lies
// farther off is followed only coarsely, and may be left out.
void stroke_core (const double *points,
                  int           num_points,
                  bool          closed,
                  int           stroke_index,
                  int           stroke_count,
                  StrokeSink   &sink,
                  const Box    *image = nullptr);

// The centre line of one stroke as the polygon stages receive it: vertex k
// is (xs[k], ys[k]); arclen[k] is the share of the stroke's length before
// it, 0 at the first vertex and 1 at the last. All three have one length.
// A closed line ends where it starts, on the same point: it has no ends to
// cap, and its closing point is joined as an inner vertex is.
//
// corner[k] tells whether vertex k is a corner of the path, an anchor, where
// the join style applies; the vertices a curve was flattened into are not:
// the outline follows the curve there with a round join. A line with no
// corner flags (an empty `corner`) has corners everywhere.
struct CentreLine
{
  std::vector<double>        xs;
  std::vector<double>        ys;
  std::vector<double>        arclen;
  std::vector<unsigned char> corner {};
  bool                       closed = false;

  bool is_corner (std::size_t k) const { return corner.empty () || corner[k] != 0; }
};

// Most vertices the simplified centre line of one stroke may have; a stroke
// with more is stroked in pieces of at most this many (stroke_core). The centre line is simplified as it is
// flattened, so straight runs cost nothing against it, however finely they
// were cut. Without a bound the work of one stroke has none either: each
// segment may flatten to as many as 2^20 vertices (the depth limit), and a
// path may have any number of segments.
//
// Why 2^21: ordinary strokes stay well within it. A circle of radius 1e6
// (GIMP's images are at most 524 288 pixels wide) flattened at the finest
// tolerance, 1e-4, keeps at most 2^18 + 1 vertices; a path of 20 000
// curved anchors 5 pixels apart, at the dialog's finest tolerance of 0.05,
// about 520 000, so a traced outline four times as long still draws, and a
// polyline of two million corners. A stroke at the bound costs the core
// about a third of a second, and uniting more polygons would take the union
// longer still (some 60 ms per 100 000 polygons of a long stroke). The
// check follows every segment, so a stroke keeps at most this plus one
// segment's vertices before it stops.
constexpr std::size_t max_centre_line_vertices = std::size_t (1) << 21;

// Most samples that the round joins and caps of one stroke may have beyond
// the first of each arc; the arcs that come after the allowance is spent are
// left as their chords. One arc is bounded (at most 2^16 samples, at half
// widths of 2^30 tolerances), but a stroke has a join at every vertex: 20 000
// hairpins 1e9 wide at tolerance 1 made 1.3 billion points without it.
//
// Why 2^20: ordinary strokes use a small part of it. 20 000 right-angle
// round joins 200 pixels wide at tolerance 0.5 take 16 samples each,
// 320 000 in all; the joins along a curve, at small angles, take one.
constexpr std::size_t max_extra_arc_samples = std::size_t (1) << 20;

// The first stages of a stroke: flattens the control points into the centre
// line, simplifies it, drops repeated vertices, moves the ends of an open
// stroke out for square caps, measures the arc length and adds the vertices of the taper law
// (follow_taper_law). Returns false, with `line` in no defined
// state, when the stroke has nothing to draw: fewer than two whole anchors,
// a segment that cannot be followed within the tolerance (control points far
// beyond any image: see flatten_curve_within_tolerance), more than
// max_centre_line_vertices flattened vertices, a control point or
// vertex that is not a finite number, a tolerance that is not a finite
// number above 0, or a length of 0.
// Otherwise `line` has at least two vertices and no segment of length 0.
//
// With `image`, a piece of the path whose control points lie farther from
// the image than the outline can reach is flattened to half that distance
// rather than to the tolerance: it stays that far off, its length (which
// the taper law measures) all but exact, and a far anchor costs a few
// vertices instead of more halvings than the depth limit allows.
// With `too_long`, it tells whether the stroke drew nothing because its
// line would keep more than max_centre_line_vertices; stroke_core then
// strokes it in pieces.
bool build_centre_line (const double *points,
                        int           num_points,
                        bool          closed,
                        CentreLine   &line,
                        const Box    *image = nullptr,
                        bool         *too_long = nullptr);

// One piece of a stroke too long to build whole: the open line through its
// anchors, flattened, simplified and cut to the image as build_centre_line
// does, its first or last vertex moved out for a square cap where asked,
// with arclen holding each vertex's length along the piece in pixels (not
// normalised) and no vertex of the taper law yet.
enum class PieceBuild { built, nothing, too_long };
PieceBuild build_line_piece (const double *points,
                             int           num_points,
                             bool          square_start,
                             bool          square_end,
                             const Box    *image,
                             CentreLine   &line);

// Splits every segment along which the half width, interpolated straight
// between its ends, would stray from the taper law by more than half the
// tolerance (floored as the flattening's). The new vertices lie on their
// segment at the fraction of the stroke that they carry in arclen, so the
// joins there turn by nothing. Exponent 1 and equal widths add none, nor
// does a segment that already follows the law; a stroke gains fewer than
// max_centre_line_vertices vertices, and far fewer at widths of any image
// (taper_law.cc derives the bound). Keeps two or more vertices and no
// segment of length 0.
void follow_taper_law (CentreLine &line);

// The polygon stages on a centre line as build_centre_line leaves it (two
// or more vertices, no segment of length 0): per inner vertex the incoming
// segment's quadrilateral with its join and a progress value, the last
// segment's quadrilateral (or the only one of a two-vertex line), then the
// join at the closing point of a closed line, or the round caps of an open
// one.
void stroke_centre_line (const CentreLine &line,
                         int               stroke_index,
                         int               stroke_count,
                         StrokeSink       &sink);
