// Wedgeline for GIMP 3: strokes the selected paths of an image with a
// tapered line.
//
// The frame of the GIMP 3 plug-in: the plug-in class, the registration of
// its one procedure with the nine settings as named arguments, and the run,
// which refuses what cannot be stroked, shows the dialog in interactive runs
// and strokes every selected path as one undoable step. GIMP keeps the last
// values itself, through the procedure's config: it hands the run the
// values of the call, the kept ones or the defaults, by run mode, and keeps
// those of a run confirmed in the dialog.

#include <libgimp/gimp.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "dialog.h"
#include "host.h"
#include "intl.h"
#include "settings.h"

#define PLUG_IN_PROC "plug-in-wedgeline"

struct Wedgeline
{
  GimpPlugIn parent_instance;
};

struct WedgelineClass
{
  GimpPlugInClass parent_class;
};

#define WEDGELINE_TYPE (wedgeline_get_type ())

GType wedgeline_get_type () G_GNUC_CONST;

static GList         *wedgeline_query_procedures (GimpPlugIn  *plug_in);
static gboolean       wedgeline_set_i18n         (GimpPlugIn  *plug_in,
                                                  const gchar *procedure_name,
                                                  gchar      **gettext_domain,
                                                  gchar      **catalog_dir);
static GimpProcedure *wedgeline_create_procedure (GimpPlugIn  *plug_in,
                                                  const gchar *name);
static GimpValueArray *wedgeline_run (GimpProcedure        *procedure,
                                      GimpRunMode           run_mode,
                                      GimpImage            *image,
                                      GimpDrawable        **drawables,
                                      GimpProcedureConfig  *config,
                                      gpointer              run_data);

G_DEFINE_TYPE (Wedgeline, wedgeline, GIMP_TYPE_PLUG_IN)

GIMP_MAIN (WEDGELINE_TYPE)

static void
wedgeline_class_init (WedgelineClass *klass)
{
  GimpPlugInClass *plug_in_class = GIMP_PLUG_IN_CLASS (klass);

  plug_in_class->query_procedures = wedgeline_query_procedures;
  plug_in_class->create_procedure = wedgeline_create_procedure;
  plug_in_class->set_i18n         = wedgeline_set_i18n;
}

static void
wedgeline_init (Wedgeline *)
{
}

static GList *
wedgeline_query_procedures (GimpPlugIn *)
{
  return g_list_append (nullptr, g_strdup (PLUG_IN_PROC));
}

// Every text is translated by the plug-in itself, when it registers (GIMP
// keeps the menu label, the documentation and the arguments' texts as they
// come) and when it runs. The locale is set here for both: libgimp does
// not set it before a plug-in registers.
//
// GIMP 3 binds the domain to the catalogs in locale/ beside the plug-in,
// where a user's install puts them. Those of the system install and the
// package are in the system's locale folder, which GIMP does not look in:
// they are bound here, and GIMP is told to leave the set-up alone.
static gboolean
wedgeline_set_i18n (GimpPlugIn *, const gchar *, gchar **gettext_domain, gchar **catalog_dir)
{
  const std::string dir = wedgeline_catalog_dir (gimp_get_progname ());
  wedgeline_bind_catalogs (dir);
  if (dir == wedgeline_catalog_dir (nullptr))
    return FALSE;
  *gettext_domain = g_strdup (WEDGELINE_GETTEXT_DOMAIN);
  *catalog_dir    = g_strdup ("locale");
  return TRUE;
}

static GimpProcedure *
wedgeline_create_procedure (GimpPlugIn  *plug_in,
                            const gchar *name)
{
  if (g_strcmp0 (name, PLUG_IN_PROC) != 0)
    return nullptr;

  GimpProcedure *procedure =
    gimp_image_procedure_new (plug_in, name, GIMP_PDB_PROC_TYPE_PLUGIN,
                              wedgeline_run, nullptr, nullptr);

  gimp_procedure_set_image_types (procedure, "*");
  gimp_procedure_set_sensitivity_mask (procedure,
                                       GIMP_PROCEDURE_SENSITIVE_DRAWABLE |
                                       GIMP_PROCEDURE_SENSITIVE_DRAWABLES);
  gimp_procedure_set_menu_label (procedure, _("Wedgeline..."));
  // Beside GIMP's own Stroke Selection... and Stroke Path..., in the Edit
  // menu's section of them.
  gimp_procedure_add_menu_path (procedure, "<Image>/Edit/[Stroke]");
  gimp_procedure_set_documentation (
    procedure, _("Wedgeline"),
    _("Stroke a path with a taper: every stroke of every selected path goes "
      "from the start width to the end width, by a power law of the distance "
      "along the stroke, and is painted with the foreground colour or the "
      "pattern on every selected drawable, clipped to the selection."),
    name);
  gimp_procedure_set_attribution (procedure,
                                  "The Wedgeline developers",
                                  "The Wedgeline developers",
                                  "2026");

  wedgeline_add_settings_arguments (procedure);
  wedgeline_dialog_add_arguments (procedure);

  return procedure;
}

namespace {

GimpValueArray *
refuse (GimpProcedure *procedure, GimpPDBStatusType status, GError *error)
{
  return gimp_procedure_new_return_values (procedure, status, error);
}

GimpValueArray *
refuse (GimpProcedure *procedure, GimpPDBStatusType status, const char *message)
{
  return refuse (procedure, status,
                 g_error_new_literal (GIMP_PLUG_IN_ERROR, 0, message));
}

// The drawables of the call, each once and in the call's order, ended by a
// null: a script may give the same layer twice, and it is painted once.
std::vector<GimpDrawable *>
each_once (GimpDrawable **drawables)
{
  std::vector<GimpDrawable *> once;
  for (GimpDrawable **d = drawables; d != nullptr && *d != nullptr; d++)
    {
      const gint32 id = gimp_item_get_id (GIMP_ITEM (*d));
      if (std::none_of (once.begin (), once.end (), [id] (GimpDrawable *seen)
                        { return gimp_item_get_id (GIMP_ITEM (seen)) == id; }))
        once.push_back (*d);
    }
  once.push_back (nullptr);
  return once;
}

} // namespace

static GimpValueArray *
wedgeline_run (GimpProcedure        *procedure,
               GimpRunMode           run_mode,
               GimpImage            *image,
               GimpDrawable        **given,
               GimpProcedureConfig  *config,
               gpointer)
{
  std::vector<GimpDrawable *> once = each_once (given);
  GimpDrawable **drawables = once.data ();

  // What cannot be stroked is refused before the dialog opens.
  GError *error = nullptr;
  if (! wedgeline_drawables_paintable (image, drawables, &error))
    return refuse (procedure, GIMP_PDB_CALLING_ERROR, error);

  const SelectedPaths paths (image);
  if (paths.empty ())
    return refuse (procedure, GIMP_PDB_EXECUTION_ERROR,
                   _("The image has no selected path to stroke: "
                     "select one or more paths in the Paths dialog."));

  if (run_mode == GIMP_RUN_INTERACTIVE &&
      ! wedgeline_dialog (procedure, config, image, drawables[0], paths.paths (), &error))
    return error != nullptr ? refuse (procedure, GIMP_PDB_EXECUTION_ERROR, error)
                            : gimp_procedure_new_return_values (procedure, GIMP_PDB_CANCEL,
                                                                nullptr);

  const TaperValues values = wedgeline_settings_from_config (config);
  if (const char *problem = taper_values_problem (values))
    return refuse (procedure, GIMP_PDB_CALLING_ERROR, problem);

  // However the stroke ends, its progress goes from the status bar with it.
  struct ProgressEnd
  {
    ~ProgressEnd () { gimp_progress_end (); }
  } progress_end;

  // No exception crosses into libgimp: one that the stroke raises (memory
  // running out) ends the run as a failure of its own.
  try
    {
      if (! wedgeline_stroke_paths (image, paths, drawables, values, &error))
        return refuse (procedure, GIMP_PDB_EXECUTION_ERROR, error);
    }
  catch (const std::exception &e)
    {
      const std::string message = _("Wedgeline could not stroke the paths: ")
                                  + std::string (e.what ());
      return refuse (procedure, GIMP_PDB_EXECUTION_ERROR, message.c_str ());
    }

  // GIMP flushes the displays itself after a run that was not
  // non-interactive.
  return gimp_procedure_new_return_values (procedure, GIMP_PDB_SUCCESS, nullptr);
}
