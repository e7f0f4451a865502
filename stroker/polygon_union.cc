#include "polygon_union.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace cl = ClipperLib;

namespace {

// GIMP scan-converts a selection in 24.8 fixed point: 1/256 pixel is the
// finest step it can tell apart.
constexpr double units_per_pixel = 256.0;

// Clipper does its arithmetic in 64 bits while every coordinate stays within
// 2^30 - 1 units (4 194 304 pixels less 1/256: the host's range, see
// host_coordinate_limit), and in slower 128-bit arithmetic beyond.
constexpr double max_units = 1073741823.0;   // 2^30 - 1

// Cracks. Where edges of two polygons nearly coincide, the union can keep
// between them a sliver a unit or two wide (after rounding to 1/256 pixel):
// a spike of the outline into the stroke, or a thin hole across it. GIMP
// antialiases each such sliver into a line of pixels a few percent light.
// Dropping every outline vertex that lies within this distance of its
// neighbour, of the next but one (the two sides of a spike) or of the line
// through its neighbours removes them. It moves no vertex that is kept, so
// an outline that nothing overlaps reaches GIMP exactly as its polygons
// would; what it drops changes the outline by 3/256 pixel at most.
constexpr double crack_units = 3.0;

// A batch of polygons is united into a piece of the union once it holds
// this many points. Small enough that the edges within one batch, which may
// all cross one another (a scribble over a small image), cost little;
// large enough that uniting is not done for every few polygons.
constexpr std::size_t batch_points_limit = 64;

// A union of one convex contour of at most this many points is looked at
// before each polygon is added: a polygon within it adds nothing. Polygons
// far wider than the image, all crossing it, unite into such a contour
// after the first few, and then cost no more than their clipping.
constexpr std::size_t max_convex_points = 64;

cl::cInt
to_units (double pixels)
{
  const double u = std::nearbyint (pixels * units_per_pixel);
  return static_cast<cl::cInt> (std::fmin (std::fmax (u, -max_units), max_units));
}

std::size_t
count_points (const cl::Paths &paths)
{
  std::size_t n = 0;
  for (const cl::Path &p : paths)
    n += p.size ();
  return n;
}

// Whether the closed polygon `p` (three points or more, none repeated next
// to each other) is convex: every turn goes the same way and they make one
// full turn. A convex polygon does not cross itself, so it is filled the
// same by either fill rule and needs no simplification.
bool
is_convex (const cl::Path &p)
{
  const std::size_t n = p.size ();
  int    sign    = 0;
  double turning = 0.0;
  for (std::size_t k = 0; k < n; k++)
    {
      const cl::IntPoint &a = p[(k + n - 1) % n], &b = p[k], &c = p[(k + 1) % n];
      const __int128 ux = b.X - a.X, uy = b.Y - a.Y, vx = c.X - b.X, vy = c.Y - b.Y;
      const __int128 cross = ux * vy - uy * vx;
      const __int128 dot   = ux * vx + uy * vy;
      if (cross == 0)
        {
          if (dot < 0)   // a reversal: a spike
            return false;
          continue;
        }
      const int s = cross > 0 ? 1 : -1;
      if (sign == 0)
        sign = s;
      else if (s != sign)
        return false;
      turning += std::atan2 (static_cast<double> (cross), static_cast<double> (dot));
    }
  // Convex polygons turn by 2 pi; a star that winds twice turns by 4 pi.
  return sign != 0 && std::fabs (std::fabs (turning) - 2.0 * M_PI) < 1e-3;
}

} // namespace

struct PolygonUnion::State
{
  Box       box;
  cl::Path  box_path;

  // The union so far, in pieces: each the union of a run of batches that
  // came one after another, the oldest and largest first, each at least
  // twice the size of the next (in points handed over). Two pieces are
  // united once the newer has grown to half the older's size, so every
  // point takes part in a logarithmic number of unions, and those unite
  // outlines, not the polygons: uniting each batch with the whole union so
  // far had Clipper's sweep follow outlines hundreds of thousands of points
  // long for every batch (and its joining of shared edges walk them), time
  // quadratic in a long stroke.
  struct Piece
  {
    cl::Paths   paths;
    std::size_t weight = 0;   // points handed over into it
    std::size_t points = 0;   // points of its outline
  };
  std::vector<Piece> pieces;
  std::size_t united_points = 0;   // of all pieces
  cl::Paths batch;             // polygons not yet united, each filled by the
  std::size_t batch_points = 0;   // non-zero rule, outer contours positive
  bool      covers_box = false;
  bool      convex     = false;   // the oldest piece is one convex contour

  std::vector<double> clipped, scratch;
  cl::Path  path;
  cl::Paths simple;

  explicit State (const Box &b)
  {
    // The box within the range that the integer coordinates hold.
    const double limit = max_units / units_per_pixel;
    box = { std::fmax (b.x0, -limit), std::fmax (b.y0, -limit),
            std::fmin (b.x1, limit), std::fmin (b.y1, limit) };
    const cl::cInt x0 = to_units (box.x0), y0 = to_units (box.y0);
    const cl::cInt x1 = to_units (box.x1), y1 = to_units (box.y1);
    box_path = { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
  }

  // Whether every point of the path lies in the oldest piece, which is one
  // convex contour turning the positive way: then so does all of the path.
  bool inside_union (const cl::Path &p) const
  {
    const cl::Path &u = pieces[0].paths[0];
    for (std::size_t k = 0, n = u.size (); k < n; k++)
      {
        const cl::IntPoint &a = u[k], &b = u[(k + 1) % n];
        for (const cl::IntPoint &q : p)
          {
            const __int128 cross = static_cast<__int128> (b.X - a.X) * (q.Y - a.Y)
                                   - static_cast<__int128> (b.Y - a.Y) * (q.X - a.X);
            if (cross < 0)
              return false;
          }
      }
    return true;
  }

  // Whether the path is the box: its four corners, in any order.
  bool is_box (const cl::Path &p) const
  {
    if (p.size () != 4)
      return false;
    for (const cl::IntPoint &q : p)
      if (std::find (box_path.begin (), box_path.end (), q) == box_path.end ())
        return false;
    return true;
  }

  void restart ()
  {
    pieces.clear ();
    batch.clear ();
    united_points = batch_points = 0;
    covers_box = false;
    convex     = false;
  }

  void cover_box ()
  {
    restart ();
    covers_box = true;
    Piece box_piece;
    box_piece.paths = { box_path };
    if (! cl::Orientation (box_piece.paths[0]))
      cl::ReversePath (box_piece.paths[0]);
    box_piece.points = box_piece.weight = box_piece.paths[0].size ();
    united_points = box_piece.points;
    pieces.push_back (std::move (box_piece));
  }

  void add (const double *coords, int count)
  {
    clip_polygon_to_box (coords, count, box, clipped, scratch);
    path.clear ();
    for (std::size_t k = 0; k + 1 < clipped.size (); k += 2)
      {
        const cl::IntPoint p (to_units (clipped[k]), to_units (clipped[k + 1]));
        if (path.empty () || ! (path.back () == p))
          path.push_back (p);
      }
    while (path.size () > 1 && path.back () == path.front ())
      path.pop_back ();
    if (path.size () < 3 || (convex && inside_union (path)))
      return;

    if (is_convex (path))
      {
        const double area = cl::Area (path);
        if (area == 0.0)
          return;
        if (area < 0.0)
          cl::ReversePath (path);
        if (is_box (path))
          {
            cover_box ();
            return;
          }
        batch_points += path.size ();
        batch.push_back (path);
      }
    else
      {
        // Even-odd as the host fills it, into contours that cross nowhere.
        cl::SimplifyPolygon (path, simple, cl::pftEvenOdd);
        for (cl::Path &s : simple)
          {
            batch_points += s.size ();
            batch.push_back (std::move (s));
          }
      }
    if (batch_points >= batch_points_limit)
      unite_batch ();
  }

  // The batch becomes the newest piece, and pieces of like size are united.
  void unite_batch ()
  {
    if (batch.empty ())
      return;
    Piece piece;
    piece.weight = batch_points;
    unite_paths (batch, {}, piece);
    batch.clear ();
    batch_points = 0;
    push (std::move (piece));
    while (! covers_box && pieces.size () > 1
           && 2 * pieces.back ().weight >= pieces[pieces.size () - 2].weight)
      merge_newest ();
  }

  // The pieces, all united into one.
  void unite_all ()
  {
    unite_batch ();
    while (! covers_box && pieces.size () > 1)
      merge_newest ();
  }

  void merge_newest ()
  {
    Piece newer = std::move (pieces.back ());
    pieces.pop_back ();
    Piece older = std::move (pieces.back ());
    pieces.pop_back ();
    united_points -= newer.points + older.points;
    Piece piece;
    piece.weight = older.weight + newer.weight;
    unite_paths (older.paths, newer.paths, piece);
    push (std::move (piece));
  }

  static void unite_paths (const cl::Paths &a, const cl::Paths &b, Piece &into)
  {
    cl::Clipper clipper;
    clipper.AddPaths (a, cl::ptSubject, true);
    clipper.AddPaths (b, cl::ptSubject, true);
    clipper.Execute (cl::ctUnion, into.paths, cl::pftNonZero, cl::pftNonZero);
    into.points = count_points (into.paths);
  }

  // A piece that is the box is the whole union from now on.
  void push (Piece piece)
  {
    if (piece.paths.size () == 1 && is_box (piece.paths[0]))
      {
        cover_box ();
        return;
      }
    united_points += piece.points;
    pieces.push_back (std::move (piece));
    const cl::Paths &oldest = pieces[0].paths;
    convex = oldest.size () == 1 && oldest[0].size () <= max_convex_points
             && is_convex (oldest[0]);
  }
};

PolygonUnion::PolygonUnion (const Box &box, ProgressFn progress)
  : state_ (std::make_unique<State> (box)), progress_ (std::move (progress))
{
}

PolygonUnion::~PolygonUnion () = default;

void
PolygonUnion::polygon (const double *coords, int count)
{
  if (take_start ())
    state_->restart ();
  if (state_->covers_box)
    return;
  state_->add (coords, count);
}

void
PolygonUnion::progress (double fraction)
{
  if (progress_)
    progress_ (fraction);
}

std::size_t
PolygonUnion::points_held () const
{
  return state_->united_points + state_->batch_points;
}

std::vector<Contour>
PolygonUnion::contours ()
{
  State &s = *state_;
  s.unite_all ();
  cl::Paths closed;
  if (! s.pieces.empty ())
    cl::CleanPolygons (s.pieces[0].paths, closed, crack_units);

  std::vector<Contour> out;
  out.reserve (closed.size ());
  for (const cl::Path &p : closed)
    {
      if (p.size () < 3)
        continue;
      Contour c;
      c.reserve (2 * p.size ());
      for (const cl::IntPoint &q : p)
        {
          c.push_back (static_cast<double> (q.X) / units_per_pixel);
          c.push_back (static_cast<double> (q.Y) / units_per_pixel);
        }
      out.push_back (std::move (c));
    }
  return out;
}
