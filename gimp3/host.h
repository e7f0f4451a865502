// The GIMP 3 host of the stroke driver: what the run needs of libgimp 3.
#pragma once

#include <libgimp/gimp.h>

#include <vector>

#include "taper_values.h"

// The image's selected paths, in the Paths dialog's order (top first).
class SelectedPaths
{
public:
  explicit SelectedPaths (GimpImage *image);

  bool empty () const { return paths_.empty (); }
  const std::vector<GimpPath *> &paths () const { return paths_; }

private:
  std::vector<GimpPath *> paths_;
};

// Whether the run can paint on every drawable: there is at least one, each
// is of the image, none is a layer group and no pixels are locked. When not,
// `error` says which drawable and why.
bool wedgeline_drawables_paintable (GimpImage     *image,
                                    GimpDrawable **drawables,
                                    GError       **error);

// Strokes every stroke of every path with `values` into one selection,
// clipped to the user's selection, and fills it on every drawable, as one
// undo step. The user's selection and the image's selected layers, channels
// and paths are as they were afterwards. On a failure of GIMP's, `error`
// holds GIMP's message and the run's changes are taken back as far as the
// image still exists.
bool wedgeline_stroke_paths (GimpImage               *image,
                             const SelectedPaths     &paths,
                             GimpDrawable           **drawables,
                             const TaperValues       &values,
                             GError                 **error);
