#include "stroke_core.h"

#include "geometry.h"
#include "taper_values.h"

int32_t START       = 0;
int32_t num_strokes = 0;

bool
take_start ()
{
  if (START == 0)
    return false;
  START = 0;
  return true;
}

void
stroke_core (const double *, int, bool, int, int, StrokeSink &)
{
  // The stages arrive with the stroker.
}
