// The path stroking driver: the flow of one run over all strokes of a path.
//
// A run reads every stroke of the path first and keeps all their polygons
// in the plug-in's memory, without touching the image. Only then comes the
// short final phase, inside one undo group: keep the user's selection in a
// channel, select the stroke's coverage (rasterised here, once, soft or
// hard-edged as the settings say, over the part of the image the fill can
// change), clip it to the user's selection, fill it unless it is empty, and
// give the user's selection back. The selection changes are recorded in the
// undo group, so one undo takes the run back whatever happened, and a run
// that is ended at any moment leaves the undo stack working.
//
// The flow is written against DriverHost, so that it reads like the run, a
// test can record the host calls it makes, and each host (GIMP 2.10, GIMP 3)
// has one small implementation of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "coverage.h"

// A rectangle of image pixels.
struct PixelArea
{
  int32_t x      = 0;
  int32_t y      = 0;
  int32_t width  = 0;
  int32_t height = 0;
};

// Writes the stroke's coverage of `band` (0 to 255 a pixel, rows top to
// bottom, band.width values a row) into `values`.
using CoverageFn = std::function<void (const PixelArea &band, uint8_t *values)>;

// How many rows of the coverage a host may ask for at once. GIMP's hosts ask
// for one row of the channel's tiles at a time (64 rows in GIMP 2.10, 128 in
// GIMP 3): the memory a run needs for it beyond its polygons is a band of
// that many image rows.
constexpr int32_t coverage_band_rows = 128;

// What the driver asks of the host. Ids are the host's 32-bit ids of images,
// paths, strokes, channels and drawables.
//
// Every call but progress_update answers whether the host did it. The first
// call that fails ends the run: the driver then asks last_error for the
// host's own account of it (before making any further call), gives the
// user's selection back if it had changed it, closes the undo group if it
// had opened it, and reports the failure. Clean-up calls made after a
// failure may fail too; their answers are not looked at.
class DriverHost
{
public:
  virtual ~DriverHost () = default;

  // The progress bar: started once with its text, then fractions from 0 to
  // 1. An update is not checked: a host that cannot show progress still
  // strokes.
  virtual bool progress_init   (const char *message) = 0;
  virtual void progress_update (double fraction) = 0;

  // The image's width and height in pixels.
  virtual bool image_size (int32_t image, int32_t &width, int32_t &height) = 0;

  // The path's stroke ids, in the host's order.
  virtual bool get_strokes (int32_t path, std::vector<int32_t> &stroke_ids) = 0;

  // One stroke's control points, six doubles an anchor (incoming handle,
  // anchor, outgoing handle), and whether it is closed.
  virtual bool stroke_points (int32_t path, int32_t stroke_id,
                              std::vector<double> &points, bool &closed) = 0;

  // Opens and closes the undo group that holds the final phase. Closing
  // must be harmless when the image no longer exists.
  virtual bool undo_group_start (int32_t image) = 0;
  virtual bool undo_group_end   (int32_t image) = 0;

  virtual bool selection_is_empty (int32_t image, bool &empty) = 0;

  // Saves the selection into a new channel of the image (it stays there,
  // the user's copy) and answers its id. The image's active layer or
  // channel stays what it was.
  virtual bool selection_save (int32_t image, int32_t &channel) = 0;

  // The part of the image, in image pixels, that a fill of the drawable
  // can change: the drawable's extent, within the selection's bounds when
  // there is a selection. Empty (width or height 0) when they do not meet.
  virtual bool paint_area (int32_t drawable, int32_t image, PixelArea &area) = 0;

  // Replaces the selection by the stroke's coverage of `area` (within the
  // image), nothing selected elsewhere, not feathered: the host writes the
  // coverage into a temporary channel, asking `coverage` for it one band
  // of whole rows at a time, selects that channel and removes it. The
  // image's active or selected layers and channels and the user's tool
  // options stay as they were; the channel's adding and removing and the
  // selection change are recorded in the undo group. A failure may come
  // after the selection has changed.
  virtual bool select_coverage (int32_t image, const PixelArea &area,
                                const CoverageFn &coverage) = 0;

  // Intersects the saved channel into the selection.
  virtual bool selection_intersect (int32_t image, int32_t channel) = 0;

  // Fills the selection on the drawable with the foreground colour or the
  // current pattern.
  virtual bool edit_fill (int32_t drawable, bool pattern) = 0;

  virtual bool selection_none (int32_t image) = 0;
  virtual bool selection_load (int32_t image, int32_t channel) = 0;

  // The host's message about the call that failed last, or "" when it has
  // none.
  virtual std::string last_error () = 0;
};

// How a run ended: ok, or the message that says why not.
struct DriveResult
{
  bool        ok = true;
  std::string message;
};

// Share of the progress bar that the strokes fill: the coverage, its
// selection and the fill take the rest, and the bar reaches 1 when the
// selection is made.
constexpr double stroke_progress_share = 0.9;

// Strokes every stroke of `path` with the settings in tvals, fills the
// result on `drawable` of `image` and gives the user's selection back.
// A path whose polygons enclose nothing on the image (no strokes, strokes
// off the image, widths of 0) leaves the image untouched.
//
// With WEDGELINE_PHASE_TIMES set in the environment, the run writes how long
// each of its phases took to standard error.
DriveResult drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path);
