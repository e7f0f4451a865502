#include "driver.h"

#include "stroke_core.h"
#include "taper_values.h"

// Undo. Every selection change inside the run's undo group would be
// recorded with a copy of the whole selection mask, a few megabytes each on
// a photo, and a path gives one change per centre-line vertex. So only what
// the undo step needs is recorded:
//
//   recorded   save the user's selection to a channel
//   frozen     build the stroke's selection, sharpen it, clip it
//   recorded   fill it
//   frozen     give the user's selection back
//
// Undo then removes the fill and the channel; the selection was the user's
// before the run and is the user's after it, so nothing needs to be recorded
// for it. Redo paints again.
void
drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path)
{
  host.progress_init ("Stroking path with taper...");
  START = 1;

  const bool    had_selection = ! host.selection_is_empty (image);
  const int32_t saved         = had_selection ? host.selection_save (image) : -1;

  const std::vector<int32_t> strokes = host.get_strokes (path);

  host.undo_freeze (image);
  for (int32_t i = 0; i < num_strokes && i < (int32_t) strokes.size (); i++)
    host.stroke (image, path, strokes[i], i);

  // START still set: no stroke handed over a polygon, so the selection is
  // still the user's. Filling it would paint the whole selection (or the
  // whole layer) for a path that draws nothing.
  bool stroked = START == 0;
  if (stroked)
    {
      if (tvals.antialiased == 0)
        host.selection_sharpen (image);
      if (had_selection)
        host.selection_intersect (saved);
      // Polygons were handed over, yet they may select nothing: widths of 0,
      // a path wholly off the image, strokes clipped away by the user's
      // selection. An empty selection would fill the whole layer.
      stroked = ! host.selection_is_empty (image);
    }
  host.undo_thaw (image);

  if (stroked)
    host.edit_fill (drawable, tvals.fill != 0);

  host.undo_freeze (image);
  if (! had_selection)
    host.selection_none (image);
  else
    host.selection_load (saved);
  host.undo_thaw (image);
}
