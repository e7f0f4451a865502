// Host-facing driver: the whole path, stroked in GIMP 2.10.
#pragma once

#include <glib.h>

#include <string>

// Strokes the path and fills the result on the drawable (see drive_path).
// Answers TRUE when the run went through; otherwise FALSE, with GIMP's own
// message about the call that failed in `message`.
gboolean wedgeline (gint32       drawable_ID,
                    gint32       image_ID,
                    gint32       vectors_ID,
                    std::string &message);
