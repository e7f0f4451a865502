// Test-only plug-in: calls plug-in-wedgeline with any number of parameters,
// which Script-Fu cannot do, and hands back the status and message it got.
//
//   (plug-in-wedgeline-test-call RUN-NONINTERACTIVE image drawable
//                                COUNT RUN-MODE N #(nine settings ...))
//   => (STATUS MESSAGE)
//
// plug-in-wedgeline-shaped-test-call does the same with
// plug-in-wedgeline-shaped; parameters past the nine settings (the taper
// shape first) are integers taken from the settings too.

#include <libgimp/gimp.h>

#include <vector>

// Builds a parameter list of a chosen length from its own arguments, runs another PDB procedure
// with it and returns the outcome as ordinary values. query registers two procedures with the same
// arguments and results, so one run serves both and tells them apart by name. run fills the list
// by position, makes the call, then copies what it needs before the returned values are destroyed.
// The results sit in static storage, because they are read after run has returned.
static void query ();
static void run (const gchar *, gint, const GimpParam *, gint *, GimpParam **);

const GimpPlugInInfo PLUG_IN_INFO = { nullptr, nullptr, query, run };

MAIN ()

static void
query ()
{
  // The PDB takes an array's length from the integer just before it, so n has to stay directly
  // ahead of settings. run reads these by index, so their order matters there too.
  static const GimpParamDef args[] =
  {
    { GIMP_PDB_INT32,      (gchar *) "run-mode", (gchar *) "Run mode of this call" },
    { GIMP_PDB_IMAGE,      (gchar *) "image",    (gchar *) "Image handed on" },
    { GIMP_PDB_DRAWABLE,   (gchar *) "drawable", (gchar *) "Drawable handed on" },
    { GIMP_PDB_INT32,      (gchar *) "count",    (gchar *) "Number of parameters to pass" },
    { GIMP_PDB_INT32,      (gchar *) "mode",     (gchar *) "Run mode to pass" },
    { GIMP_PDB_INT32,      (gchar *) "n",        (gchar *) "Number of settings" },
    { GIMP_PDB_FLOATARRAY, (gchar *) "settings", (gchar *) "Settings 3 to 11" },
  };
  static const GimpParamDef results[] =
  {
    { GIMP_PDB_INT32,  (gchar *) "status",  (gchar *) "Status of the call" },
    { GIMP_PDB_STRING, (gchar *) "message", (gchar *) "Its message, or empty" },
  };
  gimp_install_procedure ("plug-in-wedgeline-test-call", "Test caller",
                          "Calls plug-in-wedgeline with any parameter count",
                          "Wedgeline tests", "Wedgeline tests", "2026",
                          nullptr, nullptr, GIMP_PLUGIN,
                          G_N_ELEMENTS (args), G_N_ELEMENTS (results),
                          args, results);
  gimp_install_procedure ("plug-in-wedgeline-shaped-test-call", "Test caller",
                          "Calls plug-in-wedgeline-shaped with any parameter count",
                          "Wedgeline tests", "Wedgeline tests", "2027",
                          nullptr, nullptr, GIMP_PLUGIN,
                          G_N_ELEMENTS (args), G_N_ELEMENTS (results),
                          args, results);
}

static void
run (const gchar *name, gint, const GimpParam *param, gint *nreturn_vals,
     GimpParam **return_vals)
{
  const gchar *called = g_strcmp0 (name, "plug-in-wedgeline-shaped-test-call") == 0
                        ? "plug-in-wedgeline-shaped" : "plug-in-wedgeline";
  static const GimpPDBArgType types[12] =
  {
    GIMP_PDB_INT32, GIMP_PDB_IMAGE, GIMP_PDB_DRAWABLE,
    GIMP_PDB_FLOAT, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT, GIMP_PDB_FLOAT,
    GIMP_PDB_INT32, GIMP_PDB_INT32, GIMP_PDB_INT32,
    GIMP_PDB_FLOAT, GIMP_PDB_INT32,
  };
  // Both outlive the call; the message stays allocated until the next call frees it.
  static GimpParam values[3];
  static gchar *message = nullptr;

  const gint     count    = param[3].data.d_int32;
  const gint     n        = param[5].data.d_int32;
  const gdouble *settings = param[6].data.d_floatarray;

  // A count of zero or less gives an empty list, and the loop below does not run.
  std::vector<GimpParam> call (count > 0 ? count : 0);
  for (gint i = 0; i < count; i++)
    {
      call[i].type = i < 12 ? types[i] : GIMP_PDB_INT32;
      // Settings start at the fourth parameter: i = 3 takes settings[0] and i = 11 takes
      // settings[8]. With n = 9, i = 12 is past the array and gets 0.
      const gdouble v = i >= 3 && i - 3 < n ? settings[i - 3] : 0.0;
      // The mode passed on is the fifth argument, not the run mode of this call.
      if (i == 0)
        call[i].data.d_int32 = param[4].data.d_int32;
      else if (i == 1)
        call[i].data.d_image = param[1].data.d_image;
      else if (i == 2)
        call[i].data.d_drawable = param[2].data.d_drawable;
      else if (call[i].type == GIMP_PDB_FLOAT)
        call[i].data.d_float = v;
      else
        call[i].data.d_int32 = (gint32) v;
    }

  gint nreturned = 0;
  GimpParam *returned = gimp_run_procedure2 (called, &nreturned,
                                             count, call.data ());
  g_free (message);
  // Copied here because gimp_destroy_params below frees the string it comes from.
  message = g_strdup (nreturned > 1 && returned[1].type == GIMP_PDB_STRING
                      ? returned[1].data.d_string : "");
  // -1 is no PDB status, so it marks a call that returned no values at all.
  const gint status = nreturned > 0 ? returned[0].data.d_status : -1;
  gimp_destroy_params (returned, nreturned);

  // Success even when the inner call failed: its status travels as a plain value, so a script can
  // inspect it rather than stop on an error.
  values[0].type = GIMP_PDB_STATUS;  values[0].data.d_status = GIMP_PDB_SUCCESS;
  values[1].type = GIMP_PDB_INT32;   values[1].data.d_int32  = status;
  values[2].type = GIMP_PDB_STRING;  values[2].data.d_string = message;
  *nreturn_vals = 3;
  *return_vals  = values;
}
