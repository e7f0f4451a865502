// Wedgeline: strokes the active path of an image with a tapered line.
//
// The frame of the plug-in: its registration with the host and the run
// entry, which refuses what cannot be stroked before any work, settles the
// settings by run mode and strokes the path as one undoable step.

#include <libgimp/gimp.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

#include "dialog.h"
#include "dialog_entry.h"
#include "glib_ptr.h"
#include "intl.h"
#include "stroke.h"
#include "stroke_target.h"
#include "taper_values.h"

#define PLUG_IN_PROC "plug-in-wedgeline"
// The same with a thirteenth parameter, the taper shape. The first keeps its
// twelve parameters and its stored block as they are.
#define SHAPED_PROC  "plug-in-wedgeline-shaped"
// Where either procedure keeps the taper shape of its last confirmed
// interactive run: a block of its own beside the 64-byte one.
#define SHAPE_DATA   "plug-in-wedgeline-taper-shape"

static void query ();
static void run   (const gchar      *name,
                   gint              nparams,
                   const GimpParam  *param,
                   gint             *nreturn_vals,
                   GimpParam       **return_vals);

const GimpPlugInInfo PLUG_IN_INFO =
{
  nullptr,  // init_proc
  nullptr,  // quit_proc
  query,    // query_proc
  run,      // run_proc
};

#ifdef G_OS_WIN32
#include <windows.h>
#include <stdlib.h>

int WINAPI
WinMain (HINSTANCE, HINSTANCE, LPSTR, int)
{
  return gimp_main (&PLUG_IN_INFO, __argc, __argv);
}
#endif

int
main (int argc, char **argv)
{
  return gimp_main (&PLUG_IN_INFO, argc, argv);
}

static void
query ()
{
  static const GimpParamDef args[] =
  {
    { GIMP_PDB_INT32,    (gchar *) "run-mode",    (gchar *) N_("Interactive, non-interactive") },
    { GIMP_PDB_IMAGE,    (gchar *) "image",       (gchar *) N_("Input image") },
    { GIMP_PDB_DRAWABLE, (gchar *) "drawable",    (gchar *) N_("Input drawable") },
    { GIMP_PDB_FLOAT,    (gchar *) "width_start", (gchar *) N_("Start width") },
    { GIMP_PDB_FLOAT,    (gchar *) "width_end",   (gchar *) N_("End width") },
    { GIMP_PDB_FLOAT,    (gchar *) "exponent",    (gchar *) N_("Exponent") },
    { GIMP_PDB_FLOAT,    (gchar *) "tolerance",   (gchar *) N_("Tolerance") },
    { GIMP_PDB_INT32,    (gchar *) "fill",        (gchar *) N_("Fill type") },
    { GIMP_PDB_INT32,    (gchar *) "cap",         (gchar *) N_("Cap options") },
    { GIMP_PDB_INT32,    (gchar *) "join",        (gchar *) N_("Join options") },
    { GIMP_PDB_FLOAT,    (gchar *) "miter_limit", (gchar *) N_("Miter limit") },
    { GIMP_PDB_INT32,    (gchar *) "antialiased", (gchar *) N_("Antialiased") },
  };
  GimpParamDef shaped_args[G_N_ELEMENTS (args) + 1];
  std::copy (std::begin (args), std::end (args), shaped_args);
  shaped_args[G_N_ELEMENTS (args)] =
    { GIMP_PDB_INT32, (gchar *) "taper-shape",
      (gchar *) N_("Taper shape: 0 toward the end, 1 both ends (thin at both, the start width in the middle)") };

  // GIMP shows the blurb, the help and the menu label in the user's
  // language, looked up in the domain registered here (the catalogs' folder
  // is kept with the registration).
  gimp_plugin_domain_register (WEDGELINE_GETTEXT_DOMAIN,
                               wedgeline_catalog_dir (gimp_get_progname ()).c_str ());
  gimp_install_procedure (PLUG_IN_PROC,
                          N_("Wedgeline"),
                          N_("Stroke a path with a taper"),
                          "The Wedgeline developers",
                          "The Wedgeline developers",
                          "2026",
                          N_("Wedgeline..."),
                          "*",
                          GIMP_PLUGIN,
                          G_N_ELEMENTS (args), 0,
                          args, nullptr);

  // Beside GIMP's own Stroke Selection... and Stroke Path..., in the Edit
  // menu's placeholder for them.
  gimp_plugin_menu_register (PLUG_IN_PROC, "<Image>/Edit/Stroke");

  // No menu entry: the menu's procedure shows the same dialog.
  gimp_install_procedure (SHAPED_PROC,
                          N_("Wedgeline with a taper shape"),
                          N_("Stroke a path with a taper, toward the end or at both ends"),
                          "The Wedgeline developers",
                          "The Wedgeline developers",
                          "2027",
                          nullptr,
                          "*",
                          GIMP_PLUGIN,
                          G_N_ELEMENTS (shaped_args), 0,
                          shaped_args, nullptr);
}

namespace {

// The return array: the status, and on a refusal the message that explains
// it. Static, like the message, so both outlive run().
GimpParam   values[2];
std::string refusal;

void
refuse (gint *nreturn_vals, GimpPDBStatusType status, std::string message)
{
  refusal = std::move (message);
  values[0].data.d_status = status;
  values[1].type          = GIMP_PDB_STRING;
  values[1].data.d_string = const_cast<gchar *> (refusal.c_str ());
  *nreturn_vals = 2;
}

// What the host says about the image and the drawable of the call. Asks
// only what cannot fail, so a refused run shows its own message alone.
StrokeTarget
describe_target (gint32 image, gint32 drawable)
{
  StrokeTarget t {};
  t.image          = image;
  t.image_valid    = gimp_image_is_valid (image);
  t.drawable       = drawable;
  t.drawable_valid = gimp_item_is_valid (drawable) && gimp_item_is_drawable (drawable);
  if (! t.drawable_valid)
    return t;

  t.drawable_image = gimp_item_get_image (drawable);
  t.group          = gimp_item_is_group (drawable);
  t.selection_mask = t.image_valid && drawable == gimp_image_get_selection (image);
  const GPtr<gchar> name (gimp_item_get_name (drawable));
  t.name = name ? name.get () : "";

  // A mask's pixels are locked with its layer's, and any item's with those
  // of the groups it lies in.
  const gint32 holder = gimp_item_is_layer_mask (drawable) ? gimp_layer_from_mask (drawable)
                                                           : gimp_item_get_parent (drawable);
  t.content_locked = gimp_item_get_lock_content (drawable);
  for (gint32 item = holder; item != -1 && ! t.content_locked; item = gimp_item_get_parent (item))
    t.content_locked = gimp_item_get_lock_content (item);
  return t;
}

// Loads the block stored by the last confirmed interactive run. A block of
// any other size than ours is not read: it cannot be our settings.
void
load_stored_settings ()
{
  if (gimp_procedural_db_get_data_size (PLUG_IN_PROC) != taper_values_stored_size)
    return;

  uint8_t block[taper_values_stored_size];
  if (gimp_procedural_db_get_data (PLUG_IN_PROC, block))
    tvals = taper_values_load (block);
}

// The shape's block, likewise: before any is stored the shape stays toward
// the end.
void
load_stored_shape ()
{
  if (gimp_procedural_db_get_data_size (SHAPE_DATA) != taper_shape_stored_size)
    return;

  uint8_t block[taper_shape_stored_size];
  if (gimp_procedural_db_get_data (SHAPE_DATA, block))
    tvals.taper_shape = taper_shape_load (block);
}

void
store_settings ()
{
  uint8_t block[taper_values_stored_size];
  taper_values_store (tvals, block);
  gimp_procedural_db_set_data (PLUG_IN_PROC, block, taper_values_stored_size);

  uint8_t shape[taper_shape_stored_size];
  taper_shape_store (tvals.taper_shape, shape);
  gimp_procedural_db_set_data (SHAPE_DATA, shape, taper_shape_stored_size);
}

// Parameters 3 to 11 of a non-interactive call, copied as they stand.
void
copy_parameters (const GimpParam *param)
{
  tvals.width_start = param[3].data.d_float;
  tvals.width_end   = param[4].data.d_float;
  tvals.exponent    = param[5].data.d_float;
  tvals.tolerance   = param[6].data.d_float;
  tvals.fill        = param[7].data.d_int32;
  tvals.cap         = param[8].data.d_int32;
  tvals.join        = param[9].data.d_int32;
  tvals.miter_limit = param[10].data.d_float;
  tvals.antialiased = param[11].data.d_int32;
}

// What tells the two procedures apart: the first's non-interactive calls
// always taper toward the end.
struct Procedure
{
  bool shaped;
  gint parameters;   // of a non-interactive call
};

Procedure
procedure_of (const gchar *name)
{
  const bool shaped = name != nullptr && std::string (name) == SHAPED_PROC;
  return { shaped, shaped ? 13 : 12 };
}

// The dialog, from its module, over tvals: TRUE when the user pressed OK;
// FALSE, with `failure` set, when the module cannot be opened.
bool
taper_dialog (gint32 image, gint32 drawable, gint32 vectors, std::string &failure)
{
  const auto show = reinterpret_cast<decltype (&wedgeline_dialog_show)> (
    dialog_entry (gimp_get_progname (), failure));
  return show != nullptr && show (image, drawable, vectors, &tvals);
}

} // namespace

static void
run (const gchar      *name,
     gint              nparams,
     const GimpParam  *param,
     gint             *nreturn_vals,
     GimpParam       **return_vals)
{
  wedgeline_bind_catalogs (wedgeline_catalog_dir (gimp_get_progname ()));

  *nreturn_vals = 1;
  *return_vals  = values;
  values[0].type          = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_SUCCESS;

  const Procedure procedure = procedure_of (name);
  if (nparams < 3)
    {
      refuse (nreturn_vals, GIMP_PDB_CALLING_ERROR,
              procedure.shaped
              ? _("plug-in-wedgeline-shaped needs at least the run mode, the image and the drawable.")
              : _("plug-in-wedgeline needs at least the run mode, the image and the drawable."));
      return;
    }

  const gint32 run_mode = param[0].data.d_int32;
  const gint32 image    = param[1].data.d_image;
  const gint32 drawable = param[2].data.d_drawable;

  if (run_mode == GIMP_RUN_NONINTERACTIVE && nparams != procedure.parameters)
    {
      refuse (nreturn_vals, GIMP_PDB_CALLING_ERROR,
              procedure.shaped
              ? _("plug-in-wedgeline-shaped takes exactly 13 parameters when run non-interactively.")
              : _("plug-in-wedgeline takes exactly 12 parameters when run non-interactively."));
      return;
    }

  if (std::string problem = stroke_target_problem (describe_target (image, drawable));
      ! problem.empty ())
    {
      refuse (nreturn_vals, GIMP_PDB_CALLING_ERROR, std::move (problem));
      return;
    }

  const gint32 vectors = gimp_image_get_active_vectors (image);
  if (vectors == -1)
    {
      refuse (nreturn_vals, GIMP_PDB_EXECUTION_ERROR,
              _("The image has no active path to stroke."));
      return;
    }

  switch (run_mode)
    {
    case GIMP_RUN_INTERACTIVE:
      {
        load_stored_settings ();
        load_stored_shape ();
        std::string failure;
        if (! taper_dialog (image, drawable, vectors, failure))
          {
            if (! failure.empty ())
              refuse (nreturn_vals, GIMP_PDB_EXECUTION_ERROR, std::move (failure));
            return;
          }
      }
      break;

    case GIMP_RUN_NONINTERACTIVE:
      copy_parameters (param);
      tvals.taper_shape = procedure.shaped ? param[12].data.d_int32 : taper_toward_end;
      break;

    case GIMP_RUN_WITH_LAST_VALS:
      load_stored_settings ();
      load_stored_shape ();
      break;

    default:
      break;
    }

  if (const char *problem = taper_values_problem (tvals))
    {
      refuse (nreturn_vals, GIMP_PDB_CALLING_ERROR, problem);
      return;
    }

  // The driver opens the run's undo group itself, for its final phase only.
  // However it ends, its progress goes from the status bar with it.
  std::string failure;
  bool        stroked = false;
  {
    struct ProgressEnd
    {
      ~ProgressEnd () { gimp_progress_end (); }
    } progress_end;
    stroked = wedgeline (drawable, image, vectors, failure);
  }
  if (! stroked)
    {
      refuse (nreturn_vals, GIMP_PDB_EXECUTION_ERROR, std::move (failure));
      return;
    }

  if (run_mode != GIMP_RUN_NONINTERACTIVE)
    gimp_displays_flush ();

  if (run_mode == GIMP_RUN_INTERACTIVE)
    store_settings ();
}
