// Host-facing stroke routine and driver.
#pragma once

#include <glib.h>

// Strokes one stroke of the path into the image's selection.
void     stroke_stroke_with_taper (gint32 image_ID,
                                   gint32 vectors_ID,
                                   gint32 stroke_id,
                                   gint32 stroke_index);

// Strokes the whole path and fills the result on the drawable.
gboolean wedgeline                (gint32 drawable_ID,
                                   gint32 image_ID,
                                   gint32 vectors_ID);
