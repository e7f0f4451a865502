/*
 * Declares the stroke's settings as arguments of a GIMP procedure and turns a filled-in config
 * back into the plain record that the stroke code takes. The two halves meet only through the
 * argument names and the choice ids: a name added, renamed or dropped in one has to follow in the
 * other. The arguments must be on the procedure before a config made from it can be read. Numeric
 * ranges and defaults come from shared constants, while the choices' defaults are nicks written
 * here.
 */
#include "settings.h"

#include "intl.h"

namespace {

// The choices' nicks are what scripts pass, in every language; their ids are
// the values of the settings record, and their labels and help are shown.
GimpChoice *
fill_choice ()
{
  // Each entry is nick, id, label and help, and the null ends the variable argument list. A script
  // that passes "pattern" ends up with `fill` = 1 in the record.
  return gimp_choice_new_with_values ("color",   0, _("Color"),   _("The foreground color"),
                                      "pattern", 1, _("Pattern"), _("The current pattern"),
                                      nullptr);
}

GimpChoice *
cap_choice ()
{
  // These ids go into `cap` unchanged, so renumbering an entry changes what the record says for
  // the same nick.
  return gimp_choice_new_with_values ("butt",   0, _("Butt"),   _("Square across the end point"),
                                      "round",  1, _("Round"),  _("A half circle"),
                                      "square", 2, _("Square"),
                                      _("Extended by half the end's width"),
                                      nullptr);
}

GimpChoice *
join_choice ()
{
  return gimp_choice_new_with_values ("miter", 0, _("Miter"), _("Pointed corners"),
                                      "round", 1, _("Round"), _("Round corners"),
                                      "bevel", 2, _("Bevel"), _("Cut-off corners"),
                                      nullptr);
}

GimpChoice *
taper_shape_choice ()
{
  // The ids are the named constants of the taper shape, so "both-ends" reaches the record as
  // `taper_both_ends` without a translation table.
  return gimp_choice_new_with_values ("toward-end", taper_toward_end, _("Toward the end"),
                                      _("From the start width to the end width"),
                                      "both-ends", taper_both_ends, _("Both ends"),
                                      _("Thin at both ends, the start width in the middle"),
                                      nullptr);
}

} // namespace

void
wedgeline_add_settings_arguments (GimpProcedure *procedure)
{
  // The ranges are the 2.10 dialog's.
  const TaperValues &d = taper_defaults;

  // The underscore in a label marks its keyboard mnemonic. The letters differ across the arguments
  // (S, E, x, T, F, C, J, M, A, g), which is why "Taperin_g" uses its last letter; a new label
  // needs a free one.
  gimp_procedure_add_double_argument (procedure, "width-start", _("_Start width"),
                                      _("Full width of the line, in pixels, at the "
                                        "first point of every stroke"),
                                      width_range.lower, width_range.upper,
                                      d.width_start, G_PARAM_READWRITE);
  gimp_procedure_add_double_argument (procedure, "width-end", _("_End width"),
                                      _("Full width of the line, in pixels, at the "
                                        "last point of every stroke"),
                                      width_range.lower, width_range.upper,
                                      d.width_end, G_PARAM_READWRITE);
  // By the formula in the help, a start of 10, an end of 2 and p = 2 give, halfway along (s = 0.5,
  // s^p = 0.25), 0.75 * 10 + 0.25 * 2 = 8 pixels, where p = 1 would give 6.
  gimp_procedure_add_double_argument (procedure, "exponent", _("E_xponent"),
                                      _("Shape of the taper: the width at the share s "
                                        "of a stroke is (1 - s^p) start + s^p end"),
                                      exponent_range.lower, exponent_range.upper,
                                      d.exponent, G_PARAM_READWRITE);
  gimp_procedure_add_double_argument (procedure, "tolerance", _("_Tolerance"),
                                      _("How closely, in pixels, curves, round joins "
                                        "and caps are followed"),
                                      tolerance_range.lower, tolerance_range.upper,
                                      d.tolerance, G_PARAM_READWRITE);
  // The default is a nick and has to be one that the choice holds. It does not follow
  // `taper_defaults`: a default changed there must be changed here too.
  gimp_procedure_add_choice_argument (procedure, "fill", _("_Fill style"),
                                      _("What the line is painted with"),
                                      fill_choice (), "color", G_PARAM_READWRITE);
  gimp_procedure_add_choice_argument (procedure, "cap", _("_Cap style"),
                                      _("Ends of every stroke"),
                                      cap_choice (), "butt", G_PARAM_READWRITE);
  gimp_procedure_add_choice_argument (procedure, "join", _("_Join style"),
                                      _("Corners of every stroke"),
                                      join_choice (), "miter", G_PARAM_READWRITE);
  // The limit counts half widths: where the line is 10 pixels wide, a limit of 4 stands for 20
  // pixels.
  gimp_procedure_add_double_argument (procedure, "miter-limit", _("_Miter limit"),
                                      _("How far a miter corner may reach, in half "
                                        "widths; sharper corners are bevelled"),
                                      miter_limit_range.lower, miter_limit_range.upper,
                                      d.miter_limit, G_PARAM_READWRITE);
  gimp_procedure_add_boolean_argument (procedure, "antialiased", _("_Antialiasing"),
                                       _("Soft edges"),
                                       d.antialiased != 0, G_PARAM_READWRITE);
  // Last, and defaulting to the taper of every earlier call.
  gimp_procedure_add_choice_argument (procedure, "taper-shape", _("Taperin_g"),
                                      _("How the width runs along every stroke: from the "
                                        "start to the end, or from the middle to both ends"),
                                      taper_shape_choice (), "toward-end", G_PARAM_READWRITE);
}

TaperValues
wedgeline_settings_from_config (GimpProcedureConfig *config)
{
  // Starting from the defaults leaves no field unset, even one that is not read from the config
  // below.
  TaperValues values = taper_defaults;
  // g_object_get writes a whole gboolean through the pointer it is given, so the value lands in a
  // variable of exactly that type and is converted afterwards.
  gboolean antialiased = TRUE;

  // The variable arguments are unchecked: each name must be followed by the address of a variable
  // of the property's own type, and the null must close the list.
  g_object_get (config,
                "width-start", &values.width_start,
                "width-end",   &values.width_end,
                "exponent",    &values.exponent,
                "tolerance",   &values.tolerance,
                "miter-limit", &values.miter_limit,
                "antialiased", &antialiased,
                nullptr);
  // A choice property holds its nick as a string; this call looks up the id that belongs to it,
  // which is what the record stores.
  values.fill        = gimp_procedure_config_get_choice_id (config, "fill");
  values.cap         = gimp_procedure_config_get_choice_id (config, "cap");
  values.join        = gimp_procedure_config_get_choice_id (config, "join");
  values.taper_shape = gimp_procedure_config_get_choice_id (config, "taper-shape");
  values.antialiased = antialiased ? 1 : 0;
  return values;
}
