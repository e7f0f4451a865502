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

// Bezier flattening.
int  sufficiently_flat_curve (const BezierSegment &seg);
void subdivide_curve         (const BezierSegment &seg,
                              BezierSegment       &first,
                              BezierSegment       &second);
// Appends one sample per flat piece (its start point), in ascending t; the
// end point P3 is never appended.
void flatten_curve           (BezierSegment             seg,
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
void flatten_arc             (ArcSegment                arc,
                              std::vector<CurveSample> &samples);

// Polyline simplification.
int  point_close_to_line     (double px, double py,
                              double dx, double dy,
                              double qx, double qy);
void remove_points           (std::vector<double> &xs,
                              std::vector<double> &ys);

// Taper offsets and intersection.
void   get_offsets           (double fraction, double dx, double dy,
                              double *off_x, double *off_y);
int    vectors_intersect     (double a1x, double a1y, double a2x, double a2y,
                              double b1x, double b1y, double b2x, double b2y,
                              double *ix, double *iy);
double cross_product         (double ux, double uy, double vx, double vy);
