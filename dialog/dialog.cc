#include "dialog.h"

gboolean
taper_dialog (gint32)
{
  return FALSE;
}
