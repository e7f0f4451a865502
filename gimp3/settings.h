// The nine settings as the GIMP 3 procedure's named arguments, and the
// settings record read back from the procedure's config.
#pragma once

#include <libgimp/gimp.h>

#include "taper_values.h"

// Adds "width-start", "width-end", "exponent", "tolerance", "fill", "cap",
// "join", "miter-limit", "antialiased" and "taper-shape", with the defaults
// of taper_defaults and the dialog's ranges; fill, cap, join and the taper
// shape are choices.
void        wedgeline_add_settings_arguments (GimpProcedure *procedure);

TaperValues wedgeline_settings_from_config   (GimpProcedureConfig *config);
