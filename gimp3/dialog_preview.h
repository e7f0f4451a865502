// The live preview of the GIMP 3 dialog: the drawable with the stroke that
// OK would paint laid over it, redrawn as the settings change.
#pragma once

#include <libgimp/gimpui.h>

#include <vector>

// A zoom preview of `drawable` (the first of the run's drawables) that shows
// the stroke of every stroke of `paths` with the settings in `config`, the
// context's paint and the user's selection. It reads the paths, the pixels
// and the selection and never changes the image. Its "Preview" check box is
// on until the user unticks it, and GIMP remembers it for the next dialog
// of its session, as for its own filters.
GtkWidget *wedgeline_preview_new (GimpProcedureConfig           *config,
                                  GimpImage                     *image,
                                  GimpDrawable                  *drawable,
                                  const std::vector<GimpPath *> &paths);
