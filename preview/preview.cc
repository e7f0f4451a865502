#include "preview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "polygon_union.h"
#include "stroke_core.h"

namespace {

// Thrown from the sink when the build's request is no longer the newest;
// caught at the top of preview_build. The core holds nothing but its own
// vectors on the way out.
struct Superseded {};

// Hands the core's polygons on for as long as the build is wanted.
class CheckingSink final : public StrokeSink
{
public:
  CheckingSink (StrokeSink &next, const std::function<bool ()> &current)
    : next_ (next), current_ (current) {}

  void polygon (const double *coords, int count) override
  {
    check ();
    next_.polygon (coords, count);
  }

  void progress (double fraction) override
  {
    check ();
    next_.progress (fraction);
  }

  void check () const
  {
    if (! current_ ())
      throw Superseded {};
  }

private:
  StrokeSink                   &next_;
  const std::function<bool ()> &current_;
};

// The calling thread's run state, given back when the build ends however it
// ends.
class SavedRunState
{
public:
  SavedRunState () : values_ (tvals), start_ (START), strokes_ (num_strokes) {}
  ~SavedRunState ()
  {
    tvals       = values_;
    START       = start_;
    num_strokes = strokes_;
  }

  SavedRunState (const SavedRunState &) = delete;
  SavedRunState &operator= (const SavedRunState &) = delete;

private:
  TaperValues values_;
  int32_t     start_;
  int32_t     strokes_;
};

} // namespace

double
preview_tolerance (double tolerance, double view_scale)
{
  if (! (view_scale > 0.0) || view_scale >= 1.0)
    return tolerance;
  return std::fmax (tolerance, 0.25 / view_scale);
}

namespace {

// A slab of the build is a whole number of bands of 128 pixel rows from
// the image's top.
constexpr int band_rows      = 128;
constexpr int bands_per_slab = 4;
constexpr int max_slabs      = 4;

// One slab of the build: every stroke's polygons over the box of
// `polygons` alone, kept in it as drive_path keeps them, on the calling
// thread with that thread's own run state. False when the build was
// abandoned.
bool
build_slab (const PreviewRequest &request, const TaperValues &values,
            const std::function<bool ()> &current, PolygonSet &polygons)
{
  SavedRunState saved;
  tvals = values;
  CheckingSink sink (polygons, current);
  try
    {
      const int count = request.strokes ? static_cast<int> (request.strokes->size ()) : 0;
      // The run's cut of far anchors, about the image and its margin.
      const Box image { -1.0, -1.0, request.image_width + 1.0, request.image_height + 1.0 };
      START       = 1;
      num_strokes = count;
      for (int i = 0; i < count; i++)
        {
          const PreviewStroke &stroke = (*request.strokes)[static_cast<size_t> (i)];
          stroke_core (stroke.points.data (), static_cast<int> (stroke.points.size ()),
                       stroke.closed, i, count, sink, &image);
        }
      sink.check ();
      return true;
    }
  catch (const Superseded &)
    {
      return false;
    }
}

} // namespace

bool
preview_build (const PreviewRequest &request, const std::function<bool ()> &current,
               std::vector<Contour> &contours)
{
  TaperValues values = request.values;
  if (request.coarsest_tolerance > values.tolerance)
    values.tolerance = request.coarsest_tolerance;

  // A run works over the image and a margin of a pixel (see drive_path). A
  // tall image is built in slabs of whole bands on threads of their own.
  // Each slab keeps the polygons that reach into it: filled together by
  // the nonzero rule, a polygon that two slabs both keep covers what it
  // covers once. Where the run unites them first, the union of each slab
  // is the run's union there, cut along the slab's edges, which lie on band
  // lines where the run's union cuts its pieces too: filled together, the
  // slabs' contours cover what the run's do, the edges two slabs share
  // cancelling.
  const double top = -1.0, bottom = request.image_height + 1.0;
  const int    bands = request.image_height / band_rows + 1;
  const int    slabs = std::clamp (bands / bands_per_slab, 1, max_slabs);
  std::vector<Box> boxes;
  for (int k = 0; k < slabs; k++)
    {
      const int first = bands * k / slabs, last = bands * (k + 1) / slabs;
      boxes.push_back ({ -1.0, k == 0 ? top : first * double (band_rows),
                         request.image_width + 1.0,
                         k == slabs - 1 ? bottom : last * double (band_rows) });
    }

  std::vector<PolygonSet>           pieces;
  for (const Box &box : boxes)
    pieces.emplace_back (box);
  std::vector<char>                 built (boxes.size (), 0);
  std::vector<std::exception_ptr>   failures (boxes.size ());
  const auto run = [&] (size_t k) {
    try
      {
        built[k] = build_slab (request, values, current, pieces[k]);
      }
    catch (...)
      {
        failures[k] = std::current_exception ();
      }
  };
  // A slab whose thread cannot be made is built here, after the first.
  std::vector<std::thread> threads;
  size_t                   here = 1;
  try
    {
      threads.reserve (boxes.size ());
      for (; here < boxes.size (); here++)
        threads.emplace_back (run, here);
    }
  catch (const std::exception &)
    {
    }
  run (0);
  for (size_t k = here; k < boxes.size (); k++)
    run (k);
  for (std::thread &t : threads)
    t.join ();
  for (const std::exception_ptr &failure : failures)
    if (failure)
      std::rethrow_exception (failure);
  for (char b : built)
    if (! b)
      return false;

  // Antialiased, a path that overlaps itself many times over is united
  // first, as the run unites it, each slab over its own box.
  double      edge_rows = 0.0;
  std::size_t doubles   = 0;
  int         first_row = std::numeric_limits<int>::max (), end_row = 0;
  for (const PolygonSet &p : pieces)
    {
      edge_rows += p.edge_rows ();
      doubles += p.doubles_held ();
      int x0, y0, x1, y1;
      p.bounds (x0, y0, x1, y1);
      if (x1 > x0)
        {
          first_row = std::min (first_row, y0);
          end_row   = std::max (end_row, y1);
        }
    }
  const bool unite = values.antialiased != 0
                     && unite_before_filling (edge_rows, doubles, end_row - first_row);
  std::vector<Contour> all;
  for (size_t k = 0; k < pieces.size (); k++)
    {
      if (unite)
        {
          if (! current ())
            return false;
          unite_kept (pieces[k], boxes[k]);
        }
      for (Contour &c : pieces[k].contours ())
        all.push_back (std::move (c));
    }
  contours = std::move (all);
  return true;
}

// ---------------------------------------------------------------------------
// The worker.

struct PreviewWorker::Shared
{
  explicit Shared (Ready r) : ready (std::move (r)) {}

  std::mutex              mutex;
  std::condition_variable wake;       // a request came, or the owner left
  std::condition_variable finished;   // a build of the newest request ended
  Ready                   ready;

  bool                          closed    = false;
  uint64_t                      requested = 0;   // the newest generation
  std::optional<PreviewRequest> pending;         // not yet started
  uint64_t                      done      = 0;   // newest finished build
  uint64_t                      taken     = 0;
  std::shared_ptr<const std::vector<Contour>> result;

  // The newest generation, read by the build at every polygon without the
  // mutex; past every generation once the owner has left.
  std::atomic<uint64_t> newest { 0 };

  void run ()
  {
    std::unique_lock<std::mutex> lock (mutex);
    for (;;)
      {
        wake.wait (lock, [&] { return closed || pending; });
        if (closed)
          return;
        PreviewRequest request = std::move (*pending);
        pending.reset ();
        const uint64_t generation = requested;
        lock.unlock ();

        // Nothing a build throws (memory or threads running out) may leave
        // this thread: that would end the program. The build is dropped,
        // and the next request tries again.
        std::vector<Contour> contours;
        bool built = false;
        try
          {
            built = preview_build (
              request,
              [&] { return newest.load (std::memory_order_relaxed) == generation; },
              contours);
          }
        catch (...)
          {
            built = false;
          }

        lock.lock ();
        if (closed)
          return;
        if (built && generation == requested)
          {
            try
              {
                result = std::make_shared<const std::vector<Contour>> (std::move (contours));
                done   = generation;
                if (ready)
                  ready ();
              }
            catch (...)
              {
              }
            finished.notify_all ();
          }
      }
  }
};

PreviewWorker::PreviewWorker (Ready ready)
  : shared_ (std::make_shared<Shared> (std::move (ready)))
{
  // The thread holds the shared state itself, so that it may outlive this
  // object (see the destructor).
  std::thread ([shared = shared_] { shared->run (); }).detach ();
}

PreviewWorker::~PreviewWorker ()
{
  // A build under way stops at its next polygon, or after the union's last
  // step, and the thread then ends without calling anyone; nobody waits for
  // it. It touches only the shared state and the request's own copies.
  std::lock_guard<std::mutex> lock (shared_->mutex);
  shared_->closed = true;
  shared_->pending.reset ();
  shared_->newest.store (std::numeric_limits<uint64_t>::max ());
  shared_->wake.notify_all ();
  shared_->finished.notify_all ();
}

uint64_t
PreviewWorker::request (PreviewRequest request)
{
  std::lock_guard<std::mutex> lock (shared_->mutex);
  const uint64_t generation = ++shared_->requested;
  shared_->pending = std::move (request);
  shared_->newest.store (generation);
  shared_->wake.notify_all ();
  return generation;
}

bool
PreviewWorker::take (uint64_t &generation, std::shared_ptr<const std::vector<Contour>> &contours)
{
  std::lock_guard<std::mutex> lock (shared_->mutex);
  if (shared_->done <= shared_->taken)
    return false;
  shared_->taken = shared_->done;
  generation     = shared_->done;
  contours       = shared_->result;
  return true;
}

bool
PreviewWorker::busy () const
{
  std::lock_guard<std::mutex> lock (shared_->mutex);
  return shared_->done != shared_->requested;
}

void
PreviewWorker::wait () const
{
  std::unique_lock<std::mutex> lock (shared_->mutex);
  shared_->finished.wait (lock, [&] { return shared_->done == shared_->requested; });
}

// ---------------------------------------------------------------------------
// Rasterising.

void
preview_rasterise (const std::vector<Contour> &contours, const PreviewView &view,
                   bool antialiased, Coverage &coverage)
{
  coverage.width  = std::max (view.width, 0);
  coverage.height = std::max (view.height, 0);
  rasterise_contours (contours, FillRule::nonzero, view, antialiased, coverage.values);
}

// ---------------------------------------------------------------------------
// Compositing.

namespace {

// The sRGB transfer curve, as GIMP's 8-bit images are encoded.
struct Light
{
  float to_linear[256];

  Light ()
  {
    for (int v = 0; v < 256; v++)
      {
        const double c = v / 255.0;
        to_linear[v] = static_cast<float> (c <= 0.04045 ? c / 12.92
                                                        : std::pow ((c + 0.055) / 1.055, 2.4));
      }
  }

  static uint8_t encode (double linear)
  {
    const double l = std::fmin (std::fmax (linear, 0.0), 1.0);
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow (l, 1.0 / 2.4) - 0.055;
    return static_cast<uint8_t> (std::lround (c * 255.0));
  }
};

const Light &
light ()
{
  static const Light table;
  return table;
}

// One channel value as the mixing works on it, 0 to 1.
double
decode (uint8_t v, bool linear)
{
  return linear ? light ().to_linear[v] : v / 255.0;
}

uint8_t
encode (double v, bool linear)
{
  if (linear)
    return Light::encode (v);
  return static_cast<uint8_t> (std::lround (std::fmin (std::fmax (v, 0.0), 1.0) * 255.0));
}

// The luminance of an RGB colour, 0 to 255 in the same encoding: the Y of
// sRGB's primaries adapted to D50, as babl converts a colour to grey for
// GIMP (pure green 220, pure blue 70 on an 8-bit grey image).
uint8_t
grey_of (const uint8_t rgb[3], bool linear)
{
  const double y = 0.2225045 * decode (rgb[0], linear) + 0.7168786 * decode (rgb[1], linear)
                   + 0.0606169 * decode (rgb[2], linear);
  return encode (y, linear);
}

// The paint at one pixel: its colour channels in the drawable's model and
// its own alpha.
struct Source
{
  uint8_t channels[3];
  double  alpha;
};

Source
pattern_source (const PreviewPixels &pattern, int px, int py, bool grey, bool linear)
{
  const int x = ((px % pattern.width) + pattern.width) % pattern.width;
  const int y = ((py % pattern.height) + pattern.height) % pattern.height;
  const uint8_t *p = &pattern.data[(static_cast<size_t> (y) * pattern.width + x) * pattern.bpp];
  const bool pattern_grey = pattern.bpp <= 2;
  const bool has_alpha    = pattern.bpp == 2 || pattern.bpp == 4;
  uint8_t rgb[3] = { p[0], p[0], p[0] };
  if (! pattern_grey)
    rgb[1] = p[1], rgb[2] = p[2];
  Source s {};
  s.alpha = has_alpha ? p[pattern.bpp - 1] / 255.0 : 1.0;
  if (grey)
    s.channels[0] = pattern_grey ? p[0] : grey_of (rgb, linear);
  else
    std::memcpy (s.channels, rgb, 3);
  return s;
}

} // namespace

void
preview_composite (PreviewPixels &pixels, const Coverage &stroke, const Coverage *selection,
                   const PreviewView &view, const PreviewPaint &paint)
{
  if (pixels.bpp < 1 || pixels.bpp > 4
      || stroke.width != pixels.width || stroke.height != pixels.height
      || (selection && (selection->width != pixels.width || selection->height != pixels.height)))
    return;

  const bool grey      = pixels.bpp <= 2;
  const bool has_alpha = pixels.bpp == 2 || pixels.bpp == 4;
  const int  colours   = grey ? 1 : 3;
  const bool linear    = paint.linear;
  const double opacity = std::fmin (std::fmax (paint.opacity, 0.0), 1.0);
  const bool use_pattern = paint.pattern && paint.pattern->width > 0
                           && paint.pattern->height > 0 && paint.pattern->bpp >= 1
                           && paint.pattern->bpp <= 4;

  Source colour {};
  colour.alpha = 1.0;
  if (grey)
    colour.channels[0] = grey_of (paint.colour, linear);
  else
    std::memcpy (colour.channels, paint.colour, 3);

  for (int j = 0; j < pixels.height; j++)
    {
      const int py = static_cast<int> (std::floor (view.y + (j + 0.5) / view.scale));
      for (int i = 0; i < pixels.width; i++)
        {
          const size_t at = static_cast<size_t> (j) * pixels.width + i;
          double cover = stroke.values[at] / 255.0;
          if (selection)
            cover *= selection->values[at] / 255.0;
          if (cover <= 0.0)
            continue;

          const Source s = use_pattern
            ? pattern_source (*paint.pattern,
                              static_cast<int> (std::floor (view.x + (i + 0.5) / view.scale)),
                              py, grey, linear)
            : colour;
          const double e = cover * opacity * s.alpha;
          if (e <= 0.0)
            continue;

          uint8_t *p = &pixels.data[at * pixels.bpp];
          const double below = has_alpha ? p[pixels.bpp - 1] / 255.0 : 1.0;
          const double alpha = e + below * (1.0 - e);
          for (int c = 0; c < colours; c++)
            {
              if (e >= 1.0)
                {
                  p[c] = s.channels[c];
                  continue;
                }
              const double mixed = (decode (s.channels[c], linear) * e
                                    + decode (p[c], linear) * below * (1.0 - e)) / alpha;
              p[c] = encode (mixed, linear);
            }
          if (has_alpha)
            p[pixels.bpp - 1] = static_cast<uint8_t> (std::lround (alpha * 255.0));
        }
    }
}
