// The path stroking driver: the flow of one run over all strokes of a path.
//
// A run reads every stroke of the path first and builds the union of all
// their polygons in the plug-in's memory, without touching the image. Only
// then comes the short final phase, inside one undo group: keep the user's
// selection in a channel, select the union (once, with soft or hard edges as
// the settings say), clip it to the user's selection, fill it unless it is
// empty, and give the user's selection back. The selection changes are
// recorded in the undo group, so one undo takes the run back whatever
// happened, and a run that is ended at any moment leaves the undo stack
// working.
//
// The flow is written against DriverHost, so that it reads like the run, a
// test can record the host calls it makes, and each host (GIMP 2.10, GIMP 3)
// has one small implementation of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "polygon_union.h"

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

  // Replaces the selection by the area the contours enclose under the
  // even-odd rule, not feathered, in one scan conversion: antialiased, or
  // with hard edges (each pixel wholly selected or not at all, by the scan
  // conversion GIMP renders its own hard-edged stroke with). The
  // contours are a union's (PolygonUnion::contours): none of them cross, and
  // there is at least one. The user's tool options and active path stay
  // as they are (a path deleted meanwhile is no failure), and nothing but
  // the selection change reaches the undo history. A failure may come after
  // the selection has changed.
  virtual bool select_contours (int32_t image, const std::vector<Contour> &contours,
                                bool antialias) = 0;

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

// Share of the progress bar that the strokes fill: the union, its
// selection and the fill take the rest, and the bar reaches 1 when the
// selection is made.
constexpr double stroke_progress_share = 0.9;

// Strokes every stroke of `path` with the settings in tvals, fills the
// result on `drawable` of `image` and gives the user's selection back.
// A path whose polygons enclose nothing on the image (no strokes, strokes
// off the image, widths of 0) leaves the image untouched.
DriveResult drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path);
