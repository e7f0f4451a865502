#include "polygon_union.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <map>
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
// between them a sliver a few units wide (after rounding to 1/256 pixel):
// a spike of the outline into the stroke, a thin hole, or a crack right
// across it that parts the union into two contours which nearly touch
// (where the sliver is open at both ends: polygons whose corners do not
// quite meet, or a band line or the box cutting across it). GIMP
// antialiases each such sliver into a line of pixels a few percent light.
// The union is closed by this distance: grown by it and shrunk by as much
// again (mitred), which fills every gap narrower than twice the distance,
// whatever contours it lies between, and gives back every other edge, to
// the unit its corners are rounded to.
constexpr double close_units = 4.0;

// After the closing, every outline vertex that lies within this distance of
// its neighbour, of the next but one (the two sides of a spike) or of the
// line through its neighbours is dropped: that removes the thin spikes
// outwards that the closing leaves, and changes the outline by 3/256 pixel
// at most.
constexpr double crack_units = 3.0;

// The union is built per horizontal band of the box, each this many pixels
// high, its lines on whole pixel rows (multiples of the height). GIMP
// scan-converts a row of pixels from the edges that cross it; no row
// straddles a band line, and the edges along a line are level, so the
// bands' outlines handed over as abutting pieces give the same pixels as
// the one outline they are cut from. Uniting per band keeps every ring that
// Clipper builds within one band: Clipper 6 finds the lowest point of an
// output ring again each time it appends a fragment to it, which made
// uniting the zigzag outline of a long stroke, hundreds of thousands of
// points in one ring, take time quadratic in its length.
constexpr cl::cInt band_units = 128 * 256;

// Each band unites the polygons that reach within this distance of it, cut
// to its height and this margin, closes cracks on that, and only then is
// cut to the band itself: the vertices near a band line see the same
// neighbours as in the whole outline. Where the cut at the margin crosses a
// sliver between two polygons, it leaves the sliver open there, and the
// union may come apart along it into two contours that nearly touch: the
// closing of cracks (close_units) closes it all the same.
constexpr cl::cInt band_margin_units = 2 * 256;

// A polygon that reaches over more bands than this (a stroke far wider
// than a band, or one across the image) is united over the whole box, as
// one piece, instead of once for each band it crosses: polygons far wider
// than the image, all crossing it, then cost no more than their clipping
// once their union covers the box. Such polygons make a short outline in
// any band; the union of each band takes in its part of theirs at the end.
constexpr long max_band_span = 4;

// A batch of polygons is united into a piece of the union once it holds
// this many points. Small enough that the edges within one batch, which may
// all cross one another (a scribble over a small image), cost little;
// large enough that uniting is not done for every few polygons.
constexpr std::size_t batch_points_limit = 64;

// The most outline points whose band pieces are joined into whole contours
// before they are handed over (see State::stitch).
constexpr std::size_t stitch_points = 1000000;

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


// Division of integers rounded down, and up (positive divisor).
cl::cInt
floor_div (cl::cInt a, cl::cInt b)
{
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

cl::cInt
ceil_div (cl::cInt a, cl::cInt b)
{
  return -floor_div (-a, b);
}

// Where the edge from p to q, one end on each side of the row y, crosses
// it, rounded to a unit. Worked out from the ends in one order whichever
// way the edge runs, so that an edge two polygons share is cut at one point.
cl::IntPoint
cross_row (cl::IntPoint p, cl::IntPoint q, cl::cInt y)
{
  if (q.Y < p.Y)
    std::swap (p, q);
  const __int128 num = static_cast<__int128> (y - p.Y) * (q.X - p.X);
  const __int128 den = q.Y - p.Y;   // positive
  __int128 d = num / den;
  const __int128 r = num % den;
  if (2 * (r < 0 ? -r : r) >= den)
    d += num < 0 ? -1 : 1;
  return { p.X + static_cast<cl::cInt> (d), y };
}

void
push_point (cl::Path &path, cl::IntPoint p)
{
  if (path.empty () || ! (path.back () == p))
    path.push_back (p);
}

// The closed path cut to the rows lo <= y (keep_above false: y <= hi), by
// Sutherland and Hodgman: every point on the kept side is wound around as
// often as before, so the path is filled the same there by the non-zero
// rule; parts are joined along the row, which encloses nothing.
void
cut_at_row (const cl::Path &in, cl::cInt row, bool keep_below, cl::Path &out)
{
  out.clear ();
  const std::size_t n = in.size ();
  for (std::size_t k = 0; k < n; k++)
    {
      const cl::IntPoint &p = in[(k + n - 1) % n], &q = in[k];
      const bool p_in = keep_below ? p.Y >= row : p.Y <= row;
      const bool q_in = keep_below ? q.Y >= row : q.Y <= row;
      if (p_in != q_in && p.Y != row && q.Y != row)
        push_point (out, cross_row (p, q, row));
      if (q_in)
        push_point (out, q);
    }
  while (out.size () > 1 && out.back () == out.front ())
    out.pop_back ();
}

// The rings cut to the rows lo <= y <= hi, into `out` (cleared first); the
// rings that lie within are copied unchanged.
void
cut_to_rows (const cl::Paths &rings, cl::cInt lo, cl::cInt hi, cl::Paths &out,
             cl::Path &scratch)
{
  out.clear ();
  for (const cl::Path &ring : rings)
    {
      // Cleaning can leave a ring of fewer than three points, or none.
      if (ring.size () < 3)
        continue;
      cl::cInt y0 = ring[0].Y, y1 = ring[0].Y;
      for (const cl::IntPoint &p : ring)
        {
          y0 = std::min (y0, p.Y);
          y1 = std::max (y1, p.Y);
        }
      if (y1 <= lo || y0 >= hi)
        continue;
      if (y0 >= lo && y1 <= hi)
        {
          out.push_back (ring);
          continue;
        }
      cl::Path cut;
      cut_at_row (ring, lo, true, scratch);
      cut_at_row (scratch, hi, false, cut);
      if (cut.size () >= 3)
        out.push_back (std::move (cut));
    }
}

// The paths closed by close_units (see there): under the non-zero rule, as
// they were, outer contours turning the positive way. The closing is worked
// out on a grid 16 times finer, so that the rounding of the grown and
// shrunk corners stays well within half a unit, and every vertex that it
// does not fill away comes back exactly where it was.
void
close_cracks (cl::Paths &paths)
{
  constexpr cl::cInt fine = 16;
  // Mitred so that corners stay corners; tips sharper than the limit lose
  // what is narrower than the closing's width.
  constexpr double miter_limit = 100.0;
  for (cl::Path &p : paths)
    for (cl::IntPoint &q : p)
      q = { q.X * fine, q.Y * fine };
  cl::Paths grown;
  cl::ClipperOffset grow (miter_limit);
  grow.AddPaths (paths, cl::jtMiter, cl::etClosedPolygon);
  grow.Execute (grown, close_units * fine);
  cl::ClipperOffset shrink (miter_limit);
  shrink.AddPaths (grown, cl::jtMiter, cl::etClosedPolygon);
  shrink.Execute (paths, -close_units * fine);
  for (cl::Path &p : paths)
    {
      std::size_t kept = 0;
      for (const cl::IntPoint &q : p)
        {
          const cl::IntPoint r = { floor_div (q.X + fine / 2, fine),
                                   floor_div (q.Y + fine / 2, fine) };
          if (kept == 0 || ! (p[kept - 1] == r))
            p[kept++] = r;
        }
      while (kept > 1 && p[kept - 1] == p[0])
        kept--;
      p.resize (kept);
    }
  paths.erase (std::remove_if (paths.begin (), paths.end (),
                               [] (const cl::Path &p) { return p.size () < 3; }),
               paths.end ());
}

cl::Path
rect_path (cl::cInt x0, cl::cInt y0, cl::cInt x1, cl::cInt y1)
{
  return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
}

} // namespace

namespace {

// The union of the polygons handed over within one region: a band, or the
// whole box.
struct Stack
{
  cl::Path region;   // a rectangle, turning the positive way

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
  bool      covered = false;   // the union is the region
  bool      convex  = false;   // the oldest piece is one convex contour

  explicit Stack (cl::Path r) : region (std::move (r))
  {
    if (! cl::Orientation (region))
      cl::ReversePath (region);
  }

  std::size_t held () const { return united_points + batch_points; }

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

  // Whether the path is the region: its four corners, in any order.
  bool is_region (const cl::Path &p) const
  {
    if (p.size () != 4)
      return false;
    for (const cl::IntPoint &q : p)
      if (std::find (region.begin (), region.end (), q) == region.end ())
        return false;
    return true;
  }

  void restart ()
  {
    pieces.clear ();
    batch.clear ();
    united_points = batch_points = 0;
    covered = false;
    convex  = false;
  }

  void cover ()
  {
    restart ();
    covered = true;
    Piece whole;
    whole.paths  = { region };
    whole.points = whole.weight = region.size ();
    united_points = whole.points;
    pieces.push_back (std::move (whole));
  }

  // Adds one polygon, as contours that cross nowhere, outer ones turning the
  // positive way (taken from `rings`).
  void add (cl::Paths &rings)
  {
    if (covered || rings.empty ())
      return;
    if (convex
        && std::all_of (rings.begin (), rings.end (),
                        [this] (const cl::Path &r) { return inside_union (r); }))
      return;
    if (rings.size () == 1 && is_region (rings[0]))
      {
        cover ();
        return;
      }
    for (cl::Path &r : rings)
      {
        batch_points += r.size ();
        batch.push_back (std::move (r));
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
    while (! covered && pieces.size () > 1
           && 2 * pieces.back ().weight >= pieces[pieces.size () - 2].weight)
      merge_newest ();
  }

  // The pieces, all united into one: the union, or nothing.
  const cl::Paths *unite_all ()
  {
    unite_batch ();
    while (! covered && pieces.size () > 1)
      merge_newest ();
    return pieces.empty () ? nullptr : &pieces[0].paths;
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

  // A piece that is the region is the whole union from now on.
  void push (Piece piece)
  {
    if (piece.paths.size () == 1 && is_region (piece.paths[0]))
      {
        cover ();
        return;
      }
    united_points += piece.points;
    pieces.push_back (std::move (piece));
    const cl::Paths &oldest = pieces[0].paths;
    convex = oldest.size () == 1 && oldest[0].size () <= max_convex_points
             && is_convex (oldest[0]);
  }
};

} // namespace

struct PolygonUnion::State
{
  Box      box;
  cl::cInt x0, y0, x1, y1;   // the box, in units

  // The polygons that reach over more than max_band_span bands, and those
  // of each band that has any, by band number (band k: the rows from
  // k * band_units to (k + 1) * band_units).
  Stack                   tall;
  std::map<long, Stack>   bands;
  std::size_t             held = 0;   // points held by all of them

  std::vector<double> clipped, scratch;
  cl::Path  path, cut_scratch;
  cl::Paths rings, cut;

  explicit State (const Box &b) : tall ({})
  {
    // The box within the range that the integer coordinates hold.
    const double limit = max_units / units_per_pixel;
    box = { std::fmax (b.x0, -limit), std::fmax (b.y0, -limit),
            std::fmin (b.x1, limit), std::fmin (b.y1, limit) };
    x0 = to_units (box.x0), y0 = to_units (box.y0);
    x1 = to_units (box.x1), y1 = to_units (box.y1);
    tall = Stack (rect_path (x0, y0, x1, y1));
  }

  // The rows that band k unites, its margin included, within the box.
  cl::cInt band_top (long k, cl::cInt margin) const
  {
    return std::max (y0, k * band_units - margin);
  }
  cl::cInt band_bottom (long k, cl::cInt margin) const
  {
    return std::min (y1, (k + 1) * band_units + margin);
  }

  Stack &band (long k)
  {
    auto it = bands.find (k);
    if (it == bands.end ())
      it = bands.emplace (k, Stack (rect_path (x0, band_top (k, band_margin_units), x1,
                                               band_bottom (k, band_margin_units))))
             .first;
    return it->second;
  }

  void add_to (Stack &s, cl::Paths &r)
  {
    held -= s.held ();
    s.add (r);
    held += s.held ();
  }

  const cl::Paths *unite_all (Stack &s)
  {
    held -= s.held ();
    const cl::Paths *u = s.unite_all ();
    held += s.held ();
    return u;
  }

  void restart ()
  {
    tall.restart ();
    bands.clear ();
    held = 0;
  }

  void add (const double *coords, int count)
  {
    clip_polygon_to_box (coords, count, box, clipped, scratch);
    path.clear ();
    for (std::size_t k = 0; k + 1 < clipped.size (); k += 2)
      push_point (path, { to_units (clipped[k]), to_units (clipped[k + 1]) });
    while (path.size () > 1 && path.back () == path.front ())
      path.pop_back ();
    if (path.size () < 3)
      return;

    rings.clear ();
    if (is_convex (path))
      {
        const double area = cl::Area (path);
        if (area == 0.0)
          return;
        if (area < 0.0)
          cl::ReversePath (path);
        rings.push_back (path);
      }
    else
      // Even-odd as the host fills it, into contours that cross nowhere.
      cl::SimplifyPolygon (path, rings, cl::pftEvenOdd);
    if (rings.empty ())
      return;

    cl::cInt top = rings[0][0].Y, bottom = top;
    for (const cl::Path &r : rings)
      for (const cl::IntPoint &p : r)
        {
          top    = std::min (top, p.Y);
          bottom = std::max (bottom, p.Y);
        }
    // The bands whose rows and margin the polygon reaches into.
    const long first = floor_div (top - band_margin_units, band_units);
    const long last  = ceil_div (bottom + band_margin_units, band_units) - 1;
    if (last - first + 1 > max_band_span)
      {
        add_to (tall, rings);
        if (tall.covered)
          {
            bands.clear ();
            held = tall.held ();
          }
        return;
      }
    for (long k = first; k <= last; k++)
      {
        const cl::cInt lo = band_top (k, band_margin_units);
        const cl::cInt hi = band_bottom (k, band_margin_units);
        if (lo >= hi)
          continue;
        cut_to_rows (rings, lo, hi, cut, cut_scratch);
        add_to (band (k), cut);
      }
  }

  // The union, in contours per band that cross nowhere, cracks closed.
  cl::Paths contours ()
  {
    const cl::Paths *tall_union = unite_all (tall);
    if (tall.covered)
      return { tall.region };

    // Every band that holds polygons, or that the tall ones reach.
    std::vector<long> numbers;
    for (const auto &entry : bands)
      numbers.push_back (entry.first);
    if (tall_union)
      {
        cl::cInt top = y1, bottom = y0;
        for (const cl::Path &r : *tall_union)
          for (const cl::IntPoint &p : r)
            {
              top    = std::min (top, p.Y);
              bottom = std::max (bottom, p.Y);
            }
        for (long k = floor_div (top, band_units); k < ceil_div (bottom, band_units); k++)
          numbers.push_back (k);
        std::sort (numbers.begin (), numbers.end ());
        numbers.erase (std::unique (numbers.begin (), numbers.end ()), numbers.end ());
      }

    // The polygons of the tall union are united whole: their cracks are
    // closed before it is cut to each band.
    cl::Paths tall_closed;
    if (tall_union)
      {
        tall_closed = *tall_union;
        close_cracks (tall_closed);
        cl::CleanPolygons (tall_closed, crack_units);
      }

    cl::Paths out, united, closed, piece;
    for (long k : numbers)
      {
        const cl::cInt lo = band_top (k, 0), hi = band_bottom (k, 0);
        if (lo >= hi)
          continue;
        united.clear ();
        auto it = bands.find (k);
        if (it != bands.end ())
          if (const cl::Paths *u = unite_all (it->second))
            united = *u;
        if (tall_union)
          {
            cut_to_rows (tall_closed, band_top (k, band_margin_units),
                         band_bottom (k, band_margin_units), cut, cut_scratch);
            if (! cut.empty ())
              {
                cl::Clipper clipper;
                clipper.AddPaths (united, cl::ptSubject, true);
                clipper.AddPaths (cut, cl::ptSubject, true);
                clipper.Execute (cl::ctUnion, united, cl::pftNonZero, cl::pftNonZero);
              }
          }
        if (united.empty ())
          continue;
        close_cracks (united);
        cl::CleanPolygons (united, closed, crack_units);

        // Cut to the band itself, unless it lies within; not cleaned after,
        // so that the pieces of neighbouring bands meet along the line.
        bool within = true;
        for (const cl::Path &r : closed)
          for (const cl::IntPoint &p : r)
            within = within && p.Y >= lo && p.Y <= hi;
        if (within)
          {
            out.insert (out.end (), closed.begin (), closed.end ());
            continue;
          }
        cl::Clipper clipper;
        clipper.AddPaths (closed, cl::ptSubject, true);
        clipper.AddPath (rect_path (x0, lo, x1, hi), cl::ptClip, true);
        clipper.Execute (cl::ctIntersection, piece, cl::pftNonZero, cl::pftNonZero);
        out.insert (out.end (), piece.begin (), piece.end ());
      }
    stitch (out);
    return out;
  }

  // The pieces of neighbouring bands meet along band lines, exactly: one
  // union of them all joins them into the outline's own contours, so that
  // the host is handed a few contours, not one for every crossing of a band
  // line (a wave across an image crossed them some 500 times). Nothing moves
  // but the vertices on the band lines that the joining leaves in a straight
  // line. Clipper's joining of pieces walks the outline it has built for each
  // one, so a longer outline is handed over in its pieces.
  static void stitch (cl::Paths &pieces)
  {
    std::size_t points = 0;
    for (const cl::Path &p : pieces)
      points += p.size ();
    if (pieces.size () < 2 || points > stitch_points)
      return;
    cl::Clipper clipper;
    clipper.AddPaths (pieces, cl::ptSubject, true);
    clipper.Execute (cl::ctUnion, pieces, cl::pftNonZero, cl::pftNonZero);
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
  if (state_->tall.covered)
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
  return state_->held;
}

std::vector<Contour>
PolygonUnion::contours ()
{
  const cl::Paths closed = state_->contours ();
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

bool
unite_before_filling (double edge_rows, std::size_t doubles_held, int rows)
{
  constexpr double rows_per_point = 8.0, edges_per_row = 1000.0;
  return edge_rows > rows_per_point * 0.5 * static_cast<double> (doubles_held)
         && edge_rows > edges_per_row * std::max (rows, 1);
}

void
unite_kept (PolygonSet &polygons, const Box &box)
{
  PolygonUnion unite (box);
  START = 1;
  for (const Contour &c : polygons.contours ())
    unite.polygon (c.data (), static_cast<int> (c.size ()));
  PolygonSet united (box);
  for (const Contour &c : unite.contours ())
    united.add_contour (c.data (), static_cast<int> (c.size ()));
  polygons = std::move (united);
}
