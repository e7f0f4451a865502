// The dialog's live preview, without any host library: the stroke built as
// a run builds it, on a worker thread, its outline rasterised at the
// preview's scale and offset, and the paint laid over the drawable's pixels
// as the final fill would lay it. A host reads the path's strokes, the
// drawable's and the selection's pixels and the context's paint, and draws
// the buffer this gives back; it never touches the image.
//
// Coordinates are the image's, in pixels, as the path's. A view maps them
// to the preview's pixels: preview pixel (i, j) shows the image area from
// (x + i / scale, y + j / scale) to (x + (i + 1) / scale, y + (j + 1) / scale).
//
// Threads. The core reads its settings from tvals and its run state from
// START and num_strokes, which are thread_local: a build on the worker sets
// the worker's own copies from the request's snapshot, so the dialog may go
// on writing the main thread's tvals meanwhile. Nothing else is shared but
// what PreviewWorker guards with its mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "coverage.h"
#include "taper_values.h"

// One stroke of the path as DriverHost::stroke_points reads it: six doubles
// an anchor (incoming handle, anchor, outgoing handle), and whether it is
// closed.
struct PreviewStroke
{
  std::vector<double> points;
  bool                closed = false;
};

// What one build works from: a snapshot, never the dialog's live record.
struct PreviewRequest
{
  std::shared_ptr<const std::vector<PreviewStroke>> strokes;
  TaperValues values        = taper_defaults;
  int32_t     image_width   = 0;
  int32_t     image_height  = 0;
  // The build follows curves no closer than this, in image pixels (0: as
  // values.tolerance says). At a small zoom a finer outline is not seen:
  // preview_tolerance gives what a view can show.
  double      coarsest_tolerance = 0.0;
};

// The tolerance a build for `view_scale` (preview pixels per image pixel)
// may use: below 1:1 the setting's or a quarter of a preview pixel, where
// that is coarser; at 1:1 and above the setting's, so that the preview is
// what OK paints.
double preview_tolerance (double tolerance, double view_scale);

// Builds what a run fills from the request's strokes (the same polygons
// over the image and its margin, as PolygonSet keeps them, or their union
// where the run unites them: see unite_before_filling), with the tolerance
// raised to coarsest_tolerance where that is larger. An image taller than a
// few bands of 128 rows is built in up to four slabs of whole bands, on
// threads of their own: preview_rasterise fills the slabs' contours
// together as the run fills its own.
// `current` is asked at every polygon and progress value of the core, from
// each slab's thread (so it must be safe to call from several threads at
// once); once it answers false the build is abandoned and preview_build
// returns false, `contours` untouched. The calling thread's tvals, START
// and num_strokes are what they were when it returns.
bool preview_build (const PreviewRequest            &request,
                    const std::function<bool ()>     &current,
                    std::vector<Contour>             &contours);

// Builds off the caller's thread, one request at a time, the newest one:
// a request supersedes the build under way, which stops at its next polygon
// (within a millisecond or so on any path; where the polygons are united,
// the union's last step, turning its pieces into contours, cannot be
// stopped and takes up to a few tenths of a second on the largest paths).
//
// The worker never waits for its owner, and its owner never waits for it:
// the destructor supersedes whatever is under way and returns at once; the
// thread, if still busy, finishes on state it shares with no one and ends.
class PreviewWorker
{
public:
  // Called on the worker thread each time a build finishes that no newer
  // request superseded, with the worker's mutex held: it must not call the
  // worker, only tell the owner's thread (g_idle_add, say). Never called
  // once the destructor has begun.
  using Ready = std::function<void ()>;

  explicit PreviewWorker (Ready ready);
  ~PreviewWorker ();

  PreviewWorker (const PreviewWorker &) = delete;
  PreviewWorker &operator= (const PreviewWorker &) = delete;

  // Starts a build of `request` and answers its generation, higher than
  // every earlier one.
  uint64_t request (PreviewRequest request);

  // The newest finished build, when it is newer than what take last gave
  // (and than the builds it superseded): its generation and contours.
  bool take (uint64_t &generation, std::shared_ptr<const std::vector<Contour>> &contours);

  // True while the newest request is not finished.
  bool busy () const;

  // Waits until the newest request is finished (tests and benchmarks).
  void wait () const;

private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

// Per preview pixel, the share of it that the paint covers, 0 to 255, rows
// top to bottom, `width` values a row.
struct Coverage
{
  int                  width  = 0;
  int                  height = 0;
  std::vector<uint8_t> values;
};

// x, y, scale (preview pixels per image pixel), width and height (preview
// pixels).
using PreviewView = RasterView;

// Fills what preview_build built into a coverage of the view's size, as a
// run's final phase does (CoverageRaster, by the nonzero rule): antialiased, each pixel's
// share of area; with hard edges, a pixel in when its centre is inside.
void preview_rasterise (const std::vector<Contour> &contours,
                        const PreviewView          &view,
                        bool                        antialiased,
                        Coverage                   &coverage);

// Pixels as the host gives them: rows top to bottom, `bpp` bytes a pixel
// without padding: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA (8 bits each,
// gamma-encoded as GIMP's 8-bit images are).
struct PreviewPixels
{
  int                  width  = 0;
  int                  height = 0;
  int                  bpp    = 0;
  std::vector<uint8_t> data;
};

// What the fill paints and how: the foreground colour, or a pattern tiled
// from the image's origin, at the context's opacity, in normal mode.
struct PreviewPaint
{
  uint8_t              colour[3] = { 0, 0, 0 };   // RGB
  const PreviewPixels *pattern   = nullptr;       // paints instead of colour
  double               opacity   = 1.0;           // 0 to 1
  // Mixes in linear light (as GIMP 2.10's and 3's normal mode does), or in
  // the gamma-encoded values.
  bool                 linear    = true;
};

// Lays the paint over `pixels` (the view's size) where `stroke` covers it,
// each pixel's share times the selection's (`selection` the view's size,
// or nullptr for no selection: all of the image) times the opacity. A grey
// drawable is painted the colour's luminance; a pixel with alpha gains the
// paint's cover as a fill onto a transparent layer does.
void preview_composite (PreviewPixels      &pixels,
                        const Coverage     &stroke,
                        const Coverage     *selection,
                        const PreviewView  &view,
                        const PreviewPaint &paint);
