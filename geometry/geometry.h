// Geometry primitives of the stroker: Bezier and arc flattening, polyline
// simplification, taper offsets, line intersection. Plain functions over
// doubles; the tolerance, widths and exponent come from tvals.
#pragma once

#include <vector>

struct CurveSample
{
  double x;
  double y;
  double t;   // curve parameter of the sample
};

struct BezierSegment
{
  double x0, y0;   // P0, start anchor
  double x1, y1;   // P1, handle after the start anchor
  double x2, y2;   // P2, handle before the end anchor
  double x3, y3;   // P3, end anchor
  double t_start;
  double t_end;
};

struct ArcSegment
{
  double start_x, start_y;
  double end_x, end_y;
  double centre_x, centre_y;
  double t_start;
  double t_end;
};

// Deepest halving of one flattening. Every piece at this depth is taken as
// flat and gives its start sample, so one segment or arc never gives more
// than 2^20 (about a million) samples, whatever the tolerance or the input.
//
// Why 20: for a piece of parameter length h, the measures of the flatness
// test (3 P1 - 2 P0 - P3 and its mirror) are h^2 B''/2 + h^3 B'''/6 per
// coordinate. With control points within 1e6 in magnitude that is at most
// 2e7 h^2, and the test passes once it is within 2 sqrt(2) x tolerance, so
// a tolerance of 1e-4 needs h <= 3.8e-6: at most 19 halvings (18 at worst
// over the extreme curves we tried). An arc of radius r is flat once its
// chords are within 2 sqrt(r x tolerance): a half turn of radius 1e6 at 1e-4
// takes 18 halvings too. 20 leaves two spare halvings (a factor 16 in size
// over tolerance), and a million samples of 24 bytes still come back in
// under a tenth of a second. The limit is reached only with control points
// some 1e11 tolerances across and more (the measure need not overflow: a
// segment with handles near 6e144 reaches it), or with an arc whose end is
// off its circle (tolerances below the smallest one are raised to it, below).
constexpr int flatten_depth_limit = 20;

// The finest tolerance that every stage works to: the flattenings, the
// simplification and the round joins and caps. A smaller one (a script may
// pass 1e-300) is taken as this: finer detail could not be seen, near 0
// every flattened piece would run to the depth limit and a curve would
// become a million polygons, and the simplification, which drops a vertex
// only within half the tolerance of a line, would keep every vertex that
// rounding moved off it (a straight zigzag of 100 anchors gave 270 000
// polygons at 1e-300). So a tolerance above 0 costs at most what this one
// costs. From this tolerance up every stage is exact.
constexpr double smallest_tolerance = 1e-4;

// The tolerance the stages use: tvals.tolerance, or the smallest one when it
// is below that or not a number.
inline double
flattening_tolerance (double tolerance)
{
  return tolerance >= smallest_tolerance ? tolerance : smallest_tolerance;
}

// Bezier flattening.
int  sufficiently_flat_curve (const BezierSegment &seg);
void subdivide_curve         (const BezierSegment &seg,
                              BezierSegment       &first,
                              BezierSegment       &second);
// Appends one sample per flat piece (its start point), in ascending t; the
// end point P3 is never appended. A segment with a coordinate or parameter
// that is not finite appends nothing; a piece whose halving overflows is
// taken as flat. Only finite samples are appended.
void flatten_curve           (BezierSegment             seg,
                              std::vector<CurveSample> &samples);
// As flatten_curve, but false as soon as a piece turns out not to pass the
// flatness test by the depth limit, or the segment is not finite: such a
// segment cannot be followed within the tolerance, and its samples are left
// incomplete. Control points within 1e6 at the smallest tolerance never
// come near the limit (above); far out, the first descent reaches it in
// twenty halvings, where flatten_curve would go on to a million samples.
bool flatten_curve_within_tolerance (BezierSegment             seg,
                                     std::vector<CurveSample> &samples);

// GLib comparison-function form (GCompareFunc): orders samples by t.
int  compare_func            (const void *a, const void *b);
// Sorts samples with compare_func, as g_array_sort would.
void sort_samples            (std::vector<CurveSample> &samples);

// Arc flattening.
int  sufficiently_flat_arc   (const ArcSegment &arc);
void subdivide_arc           (const ArcSegment &arc,
                              ArcSegment       &first,
                              ArcSegment       &second);
// As flatten_curve, for an arc shorter than a half turn whose end lies on
// the circle of its start. An exact half turn is halved through the point a
// quarter turn from the start (from +x towards +y), so it stays finite.
void flatten_arc             (ArcSegment                arc,
                              std::vector<CurveSample> &samples);

// Polyline simplification. point_close_to_line measures the point q against
// the segment from p to p + d, not the unbounded line: a point beyond either
// end is as far as it lies from that end.
int  point_close_to_line     (double px, double py,
                              double dx, double dy,
                              double qx, double qy);

// The test behind the simplification, a vertex at a time. From a kept vertex
// a, a run of vertices may go as long as the segment from a to the vertex
// after them passes within half the tolerance of every one of them: the
// simplified line then stays within half the tolerance of the line it
// replaces, and a vertex where the line turns back is never dropped (the
// segment ends short of it). The vertices that may go form a sleeve about
// the segment: each one narrows the directions the segment may take from a
// and sets the least length it must have. Constant work per vertex.
class SimplifySleeve
{
public:
  // A new kept vertex; the tolerance is read from tvals here.
  void start (double ax, double ay);
  // Takes in p, the vertex after the run, and answers whether the segment
  // from the kept vertex to q passes within half the tolerance of p and of
  // every vertex taken in since start, so that q may replace p. After a
  // false answer p is kept: start again from it.
  bool admits (double px, double py, double qx, double qy);

private:
  double ax_ = 0.0, ay_ = 0.0;
  double radius_ = 0.0;            // half the tolerance
  bool   narrowed_ = false;        // whether any vertex lay past radius_
  double ref_x_ = 1.0, ref_y_ = 0.0;   // the first such vertex's direction
  double lo_ = 0.0, hi_ = 0.0;     // directions left, as angles from ref
  double reach_ = 0.0;             // the farthest such vertex from a
};

// Drops every vertex that the sleeve lets go, in one pass; the first and the
// last vertex stay.
void remove_points           (std::vector<double> &xs,
                              std::vector<double> &ys);

// The fraction at which the taper law takes its power, for a point at
// normalised arc length `fraction` of a stroke: the fraction itself, or with
// tvals.taper_shape taper_both_ends its distance from the middle, |2f - 1|,
// which is 1 at both ends and 0 in the middle. Every user of the law goes
// through it.
double taper_law_fraction    (double fraction);

// Taper offsets and intersection. vectors_intersect also refuses (returns 0,
// writes nothing) when the intersection it finds is not a finite point.
void   get_offsets           (double fraction, double dx, double dy,
                              double *off_x, double *off_y);
int    vectors_intersect     (double a1x, double a1y, double a2x, double a2y,
                              double b1x, double b1y, double b2x, double b2y,
                              double *ix, double *iy);
double cross_product         (double ux, double uy, double vx, double vy);
