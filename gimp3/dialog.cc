#include "dialog.h"

#include <libgimp/gimpui.h>

void
wedgeline_dialog_add_arguments (GimpProcedure *)
{
}

gboolean
wedgeline_dialog (GimpProcedure       *procedure,
                  GimpProcedureConfig *config,
                  GimpImage           *)
{
  gimp_ui_init ("wedgeline");

  GtkWidget *dialog = gimp_procedure_dialog_new (procedure, config, "Wedgeline");
  gimp_procedure_dialog_fill (GIMP_PROCEDURE_DIALOG (dialog), nullptr);
  const gboolean confirmed = gimp_procedure_dialog_run (GIMP_PROCEDURE_DIALOG (dialog));
  gtk_widget_destroy (dialog);
  return confirmed;
}
