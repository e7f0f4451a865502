#include "driver.h"

#include "stroke_core.h"
#include "taper_values.h"

void
drive_path (DriverHost &host, int32_t drawable, int32_t image, int32_t path)
{
  host.progress_init ("Stroking path with taper...");
  START = 1;

  const bool    had_selection = ! host.selection_is_empty (image);
  const int32_t saved         = had_selection ? host.selection_save (image) : -1;

  const std::vector<int32_t> strokes = host.get_strokes (path);
  for (int32_t i = 0; i < num_strokes && i < (int32_t) strokes.size (); i++)
    host.stroke (image, path, strokes[i], i);

  // START still set: no stroke handed over a polygon, so the selection is
  // still the user's. Filling it would paint the whole selection (or the
  // whole layer) for a path that draws nothing.
  const bool stroked = START == 0;
  if (stroked)
    {
      if (tvals.antialiased == 0)
        host.selection_sharpen (image);
      if (had_selection)
        host.selection_intersect (saved);
      host.edit_fill (drawable, tvals.fill != 0);
    }

  if (! had_selection)
    host.selection_none (image);
  else
    host.selection_load (saved);
}
