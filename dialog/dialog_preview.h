// The dialog's live preview: the drawable with the stroke that OK would
// paint laid over it, redrawn as the settings change. It reads the path's
// strokes, the drawable's and the selection's pixels and the context's paint,
// and never changes the image.
#pragma once

#include <gtk/gtk.h>

// The preview widget for the dialog: a zoom preview of the drawable with
// GIMP's own "Preview" check box (on unless the user turned it off in an
// earlier run: the widget keeps its state itself). Call once per dialog.
GtkWidget *dialog_preview_new (gint32 image, gint32 drawable, gint32 path);

// The settings in tvals changed: the preview follows them. Cheap; any number
// of calls in one event make one build.
void dialog_preview_changed ();

// The dialog is ending: any build under way is dropped at once.
void dialog_preview_end ();
