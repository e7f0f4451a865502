// Test-only plug-in: runs plug-in-wedgeline non-interactively and deletes
// the image or the path under the run while it goes on, as a user or a
// second script would.
//
// A batch of Script-Fu is one request after the other, and headless GIMP
// shows no progress that a caller could watch, so this caller meddles from
// inside the run instead, at a known point of it, every time: it puts a
// procedure of its own in front of one of GIMP's (same name and
// parameters), which GIMP then calls in its place. At the run's first call
// of it, the stand-in steps aside, deletes the image or the path, and lets
// the call through to GIMP's own procedure, whose answer goes back to the
// run. (Stepping back in front after a call is not done: GIMP then loses
// track of this plug-in's own answer.)
//
//   (plug-in-wedgeline-meddle RUN-NONINTERACTIVE image drawable
//                             WHAT PROCEDURE 9 #(nine settings))
//   WHAT: 0 delete the image, 1 delete the path the run strokes
//   => (STATUS MESSAGE CALLED)   the run's status and message, and 1 when
//                                the run called PROCEDURE (and so met the
//                                meddling), 0 when not

#include <libgimp/gimp.h>

#include <string>

static void query ();
static void run (const gchar *, gint, const GimpParam *, gint *, GimpParam **);

const GimpPlugInInfo PLUG_IN_INFO = { nullptr, nullptr, query, run };

MAIN ()

namespace {

struct Meddling
{
  gint32        image = -1;
  gint32        path  = -1;
  gint          what  = 0;
  gint          calls = 0;
  std::string   procedure;
  gint          num_args = 0, num_values = 0;
  GimpParamDef *args = nullptr, *values = nullptr;
};

Meddling meddling;

// GIMP's own procedure is reached by its name once the stand-in is out of
// the way; its answer, status first, is the stand-in's. Its failure is the
// run's to report, so this plug-in shows no message about it.
void
stand_in (const gchar *, gint nparams, const GimpParam *param, gint *nreturn_vals,
          GimpParam **return_vals)
{
  gimp_uninstall_temp_proc (meddling.procedure.c_str ());
  meddling.calls++;
  if (meddling.what == 0)
    gimp_image_delete (meddling.image);
  else
    gimp_image_remove_vectors (meddling.image, meddling.path);
  gimp_plugin_set_pdb_error_handler (GIMP_PDB_ERROR_HANDLER_PLUGIN);
  *return_vals = gimp_run_procedure2 (meddling.procedure.c_str (), nreturn_vals, nparams, param);
  gimp_plugin_set_pdb_error_handler (GIMP_PDB_ERROR_HANDLER_INTERNAL);
}

void
stand_in_install ()
{
  gimp_install_temp_proc (meddling.procedure.c_str (), "Test stand-in", "", "", "", "",
                          nullptr, nullptr, GIMP_TEMPORARY,
                          meddling.num_args, meddling.num_values,
                          meddling.args, meddling.values, stand_in);
}

} // namespace

static void
query ()
{
  static const GimpParamDef args[] =
  {
    { GIMP_PDB_INT32,      (gchar *) "run-mode",  (gchar *) "Run mode of this call" },
    { GIMP_PDB_IMAGE,      (gchar *) "image",     (gchar *) "Image handed on" },
    { GIMP_PDB_DRAWABLE,   (gchar *) "drawable",  (gchar *) "Drawable handed on" },
    { GIMP_PDB_INT32,      (gchar *) "what",      (gchar *) "0 delete the image, 1 its path" },
    { GIMP_PDB_STRING,     (gchar *) "procedure", (gchar *) "Procedure the run calls" },
    { GIMP_PDB_INT32,      (gchar *) "n",         (gchar *) "Number of settings (9)" },
    { GIMP_PDB_FLOATARRAY, (gchar *) "settings",  (gchar *) "Settings 3 to 11" },
  };
  static const GimpParamDef results[] =
  {
    { GIMP_PDB_INT32,  (gchar *) "status",  (gchar *) "Status of the run" },
    { GIMP_PDB_STRING, (gchar *) "message", (gchar *) "Its message, or empty" },
    { GIMP_PDB_INT32,  (gchar *) "called",  (gchar *) "1 when the run called it" },
  };
  gimp_install_procedure ("plug-in-wedgeline-meddle", "Test meddler",
                          "Runs plug-in-wedgeline and deletes its image or path mid-run",
                          "Wedgeline tests", "Wedgeline tests", "2026",
                          nullptr, nullptr, GIMP_PLUGIN,
                          G_N_ELEMENTS (args), G_N_ELEMENTS (results),
                          args, results);
}

static void
run (const gchar *, gint nparams, const GimpParam *param, gint *nreturn_vals,
     GimpParam **return_vals)
{
  static GimpParam values[4];
  static gchar    *message = nullptr;
  *nreturn_vals = 1;
  *return_vals  = values;
  values[0].type = GIMP_PDB_STATUS;
  values[0].data.d_status = GIMP_PDB_CALLING_ERROR;

  gchar          *blurb, *help, *author, *copyright, *date;
  GimpPDBProcType type;
  if (nparams != 7 || param[5].data.d_int32 != 9
      || ! gimp_procedural_db_proc_info (param[4].data.d_string, &blurb, &help, &author,
                                         &copyright, &date, &type,
                                         &meddling.num_args, &meddling.num_values,
                                         &meddling.args, &meddling.values))
    return;

  const gint32 image  = param[1].data.d_image;
  meddling.image      = image;
  meddling.path       = gimp_image_get_active_vectors (image);
  meddling.what       = param[3].data.d_int32;
  meddling.procedure  = param[4].data.d_string;
  stand_in_install ();

  static const GimpPDBArgType types[12] =
  {
    GIMP_PDB_INT32, GIMP_PDB_IMAGE, GIMP_PDB_DRAWABLE,
    GIMP_PDB_FLOAT, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT,
    GIMP_PDB_INT32, GIMP_PDB_INT32, GIMP_PDB_INT32,
    GIMP_PDB_FLOAT, GIMP_PDB_INT32,
  };
  const gdouble *settings = param[6].data.d_floatarray;
  GimpParam      call[12];
  for (gint i = 0; i < 12; i++)
    {
      call[i].type = types[i];
      if (i == 0)
        call[i].data.d_int32 = GIMP_RUN_NONINTERACTIVE;
      else if (i == 1)
        call[i].data.d_image = image;
      else if (i == 2)
        call[i].data.d_drawable = param[2].data.d_drawable;
      else if (types[i] == GIMP_PDB_FLOAT)
        call[i].data.d_float = settings[i - 3];
      else
        call[i].data.d_int32 = static_cast<gint32> (settings[i - 3]);
    }

  gint       nreturned = 0;
  GimpParam *returned  = gimp_run_procedure2 ("plug-in-wedgeline", &nreturned, 12, call);
  if (meddling.calls == 0)
    gimp_uninstall_temp_proc (meddling.procedure.c_str ());

  g_free (message);
  message = g_strdup (nreturned > 1 && returned[1].type == GIMP_PDB_STRING
                      ? returned[1].data.d_string : "");
  const gint status = nreturned > 0 ? returned[0].data.d_status : -1;
  gimp_destroy_params (returned, nreturned);

  values[0].data.d_status = GIMP_PDB_SUCCESS;
  values[1].type = GIMP_PDB_INT32;   values[1].data.d_int32  = status;
  values[2].type = GIMP_PDB_STRING;  values[2].data.d_string = message;
  values[3].type = GIMP_PDB_INT32;   values[3].data.d_int32  = meddling.calls;
  *nreturn_vals = 4;
}
