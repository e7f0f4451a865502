// A test-only GIMP 3 plug-in that shows the end-to-end tests what Script-Fu
// cannot: how plug-in-wedgeline declares its arguments, and what it answers
// to values that Script-Fu cannot make (not-a-number, infinities).
//
// One procedure, plug-in-wedgeline-probe, whose "report" answers:
//   #:what "registration": the menu label, menu paths and image types, one
//       "KEY VALUE" line each (GIMP does not hand out the sensitivity mask), then one line an
//       argument: "NAME double DEFAULT MIN MAX", "NAME boolean DEFAULT",
//       "NAME choice DEFAULT NICK=ID,NICK=ID,..." or "NAME PARAM-SPEC-TYPE".
//   #:what "call" #:image #:drawable #:setting #:value: "STATUS MESSAGE" of
//       a non-interactive run of plug-in-wedgeline with the default settings
//       but SETTING, a double, set to VALUE ("nan", "inf", "-inf" or a
//       number).

#include <libgimp/gimp.h>

#include <cmath>
#include <string>

// Registers one procedure and answers it with a line or block of text. GIMP_MAIN starts the
// plug-in type, whose class hooks name the procedure and build it. A run then goes through
// run_probe, which reads the arguments from the config, picks one of two reports and hands the
// text to with_report as the string return value. Both reports look plug-in-wedgeline up in the
// PDB by name, and nothing is kept between runs.
#define PROBE_PROC "plug-in-wedgeline-probe"

// The parent instance has to stay the first member, since GObject casts between Probe and
// GimpPlugIn by address.
struct Probe
{
  GimpPlugIn parent_instance;
};

struct ProbeClass
{
  GimpPlugInClass parent_class;
};

GType probe_get_type () G_GNUC_CONST;

// The macro defines probe_get_type and refers to probe_init and probe_class_init by name, so both
// must exist with those names.
G_DEFINE_TYPE (Probe, probe, GIMP_TYPE_PLUG_IN)

namespace {

// Uses a decimal point whatever the locale, so the tests can compare text. "%g" keeps six
// significant digits: 0.5 gives "0.5", 1000000 gives "1e+06". The string is copied out before buf
// goes away.
std::string
format_double (double v)
{
  char buf[G_ASCII_DTOSTR_BUF_SIZE];
  return g_ascii_formatd (buf, sizeof buf, "%g", v);
}

// Builds the line by testing the spec's type. A double with default 20 and range 0 to 500 ends in
// " double 20 0 500"; a type without a branch of its own shows its type name.
std::string
describe (GParamSpec *pspec)
{
  std::string line = g_param_spec_get_name (pspec);
  if (G_IS_PARAM_SPEC_DOUBLE (pspec))
    {
      auto *d = G_PARAM_SPEC_DOUBLE (pspec);
      line += " double " + format_double (d->default_value) + " "
              + format_double (d->minimum) + " " + format_double (d->maximum);
    }
  else if (G_IS_PARAM_SPEC_BOOLEAN (pspec))
    line += std::string (" boolean ")
            + (G_PARAM_SPEC_BOOLEAN (pspec)->default_value ? "1" : "0");
  else if (GIMP_IS_PARAM_SPEC_CHOICE (pspec))
    {
      GimpChoice *choice = gimp_param_spec_choice_get_choice (pspec);
      line += std::string (" choice ") + gimp_param_spec_choice_get_default (pspec) + " ";
      GList *nicks = gimp_choice_list_nicks (choice);
      for (GList *n = nicks; n != nullptr; n = n->next)
        {
          const char *nick = static_cast<const char *> (n->data);
          // The comma depends on a next node, so the list has no trailing one: ids 0 and 1 give
          // "a=0,b=1". The std::string around "=" is needed, as two C strings cannot be added.
          line += nick + std::string ("=")
                  + std::to_string (gimp_choice_get_id (choice, nick))
                  + (n->next ? "," : "");
        }
    }
  else
    line += std::string (" ") + G_PARAM_SPEC_TYPE_NAME (pspec);
  return line;
}

std::string
registration_report ()
{
  GimpProcedure *procedure = gimp_pdb_lookup_procedure (gimp_get_pdb (),
                                                        "plug-in-wedgeline");
  // A missing procedure becomes readable text in the report, so the probe's own call still
  // succeeds.
  if (procedure == nullptr)
    return "no procedure plug-in-wedgeline";
  std::string report = std::string ("menu-label ")
                       + gimp_procedure_get_menu_label (procedure) + "\n";
  GList *paths = gimp_procedure_get_menu_paths (procedure);
  for (GList *p = paths; p != nullptr; p = p->next)
    report += std::string ("menu-path ") + static_cast<const char *> (p->data) + "\n";
  report += std::string ("image-types ") + gimp_procedure_get_image_types (procedure) + "\n";
  gint n = 0;
  GParamSpec **specs = gimp_procedure_get_arguments (procedure, &n);
  for (gint i = 0; i < n; i++)
    report += describe (specs[i]) + "\n";
  return report;
}

// The three words are matched exactly; other text goes to g_ascii_strtod, which expects a decimal
// point in every locale and gives 0 when no number starts the text.
double
parse_value (const char *text)
{
  if (g_strcmp0 (text, "nan") == 0)
    return std::nan ("");
  if (g_strcmp0 (text, "inf") == 0)
    return INFINITY;
  if (g_strcmp0 (text, "-inf") == 0)
    return -INFINITY;
  return g_ascii_strtod (text, nullptr);
}

std::string
call_report (GimpImage *image, GimpDrawable *drawable, const char *setting,
             const char *value)
{
  GimpProcedure *procedure = gimp_pdb_lookup_procedure (gimp_get_pdb (),
                                                        "plug-in-wedgeline");
  // A new config holds the declared defaults, so only the three fixed arguments and the one
  // setting differ from them.
  GimpProcedureConfig *config = gimp_procedure_create_config (procedure);
  // The array is closed by a null pointer, which marks its end in place of a count.
  const GimpDrawable *drawables[] = { drawable, nullptr };
  g_object_set (config,
                "run-mode",  GIMP_RUN_NONINTERACTIVE,
                "image",     image,
                "drawables", drawables,
                nullptr);
  // Past the property's own checks: a value set through the GValue.
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_DOUBLE);
  g_value_set_double (&v, parse_value (value));
  g_object_set_property (G_OBJECT (config), setting, &v);
  g_value_unset (&v);

  GimpValueArray *result = gimp_procedure_run_config (procedure, config);
  // Value 0 of a procedure's result is its status; a message, if there is one, follows at index 1.
  const GimpPDBStatusType status =
    static_cast<GimpPDBStatusType> (g_value_get_enum (gimp_value_array_index (result, 0)));
  // Statuses without a word of their own, such as a cancelled run, come out as "other".
  std::string report = status == GIMP_PDB_SUCCESS        ? "success"
                       : status == GIMP_PDB_CALLING_ERROR ? "calling-error"
                       : status == GIMP_PDB_EXECUTION_ERROR ? "execution-error"
                                                            : "other";
  if (gimp_value_array_length (result) > 1 &&
      G_VALUE_HOLDS_STRING (gimp_value_array_index (result, 1)))
    report += std::string (" ") + g_value_get_string (gimp_value_array_index (result, 1));
  // Released only now because the message string belongs to the array; report already holds a
  // copy.
  gimp_value_array_unref (result);
  g_object_unref (config);
  return report;
}

// The status is success even when the run of plug-in-wedgeline failed, since that failure is told
// in the text. Index 1 is the "report" value declared in probe_create_procedure.
GimpValueArray *
with_report (GimpProcedure *procedure, const std::string &report)
{
  GimpValueArray *values =
    gimp_procedure_new_return_values (procedure, GIMP_PDB_SUCCESS, nullptr);
  g_value_set_string (gimp_value_array_index (values, 1), report.c_str ());
  return values;
}

GimpValueArray *
run_probe (GimpProcedure *procedure, GimpProcedureConfig *config, gpointer)
{
  gchar        *what     = nullptr;
  GimpImage    *image    = nullptr;
  GimpDrawable *drawable = nullptr;
  gchar        *setting  = nullptr;
  gchar        *value    = nullptr;
  // g_object_get hands out copies of the strings and new references to the objects, so all five
  // are released below.
  g_object_get (config, "what", &what, "image", &image, "drawable", &drawable,
                "setting", &setting, "value", &value, nullptr);
  // Anything but "call", a null included, gives the registration report.
  const std::string report = g_strcmp0 (what, "call") == 0
                             ? call_report (image, drawable, setting, value)
                             : registration_report ();
  g_free (what);
  g_free (setting);
  g_free (value);
  // Image and drawable may be null, as a registration call needs neither; g_clear_object accepts
  // that.
  g_clear_object (&image);
  g_clear_object (&drawable);
  return with_report (procedure, report);
}

} // namespace

static GList *
probe_query_procedures (GimpPlugIn *)
{
  // The list and its strings pass to the caller, hence the g_strdup of a literal.
  return g_list_append (nullptr, g_strdup (PROBE_PROC));
}

// FALSE tells GIMP that the plug-in has no translations to load.
static gboolean
probe_set_i18n (GimpPlugIn *, const gchar *, gchar **, gchar **)
{
  return FALSE;
}

static GimpProcedure *
probe_create_procedure (GimpPlugIn *plug_in, const gchar *name)
{
  if (g_strcmp0 (name, PROBE_PROC) != 0)
    return nullptr;

  GimpProcedure *procedure =
    gimp_procedure_new (plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN, run_probe,
                        nullptr, nullptr);
  // The argument names here must match those that run_probe reads. With this default, a call that
  // sets nothing gets the registration report.
  gimp_procedure_add_string_argument (procedure, "what", "What",
                                      "registration or call", "registration",
                                      G_PARAM_READWRITE);
  // TRUE lets the image be none; the drawable below is declared the same way.
  gimp_procedure_add_image_argument (procedure, "image", "Image", "Image",
                                     TRUE, G_PARAM_READWRITE);
  gimp_procedure_add_drawable_argument (procedure, "drawable", "Drawable",
                                        "Drawable", TRUE, G_PARAM_READWRITE);
  gimp_procedure_add_string_argument (procedure, "setting", "Setting",
                                      "A double setting", "width-start",
                                      G_PARAM_READWRITE);
  gimp_procedure_add_string_argument (procedure, "value", "Value",
                                      "nan, inf, -inf or a number", "nan",
                                      G_PARAM_READWRITE);

  gimp_procedure_set_documentation (procedure, "Wedgeline test probe",
                                    "Test-only", name);
  gimp_procedure_set_attribution (procedure, "Wedgeline tests",
                                  "Wedgeline tests", "2026");
  // with_report writes to this value, so it must stay the first one declared.
  gimp_procedure_add_string_return_value (procedure, "report", "Report",
                                          "What was found", "",
                                          G_PARAM_READWRITE);
  return procedure;
}

static void
probe_class_init (ProbeClass *klass)
{
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS (klass);
  plug_in_class->query_procedures = probe_query_procedures;
  plug_in_class->create_procedure = probe_create_procedure;
  plug_in_class->set_i18n         = probe_set_i18n;
}

static void
probe_init (Probe *)
{
}

GIMP_MAIN (probe_get_type ())
