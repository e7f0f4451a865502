// The settings dialog of interactive runs. As it opens, tvals is brought to
// what its widgets can show; from then on every widget writes its setting
// into tvals the moment it changes, so when OK ends the dialog the record
// holds exactly what the user saw. Nothing is restored on Cancel. Beside
// the fields, a preview follows every change (dialog_preview.cc).

#include "dialog.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <algorithm>

#include "dialog_preview.h"
#include "follow_typing.h"
#include "intl.h"
#include "taper_values.h"

namespace {

// Custom response of the Reset button.
constexpr gint RESPONSE_RESET = 1;

// Ids handed to entry_callback: which setting the emitting widget stands
// for. The values are the element indices of entry_ids in
// wedgeline_dialog_show.
enum EntryId : int
{
  ID_WIDTH_START  = 0,
  ID_WIDTH_END    = 1,
  ID_CAP_BUTT     = 2,  // ids 2..4: cap 0..2
  ID_JOIN_MITER   = 5,  // ids 5..7: join 0..2
  ID_FILL_COLOR   = 8,  // ids 8..9: fill 0..1
  ID_FILL_PATTERN = 9,
  N_ENTRY_IDS     = 10,
};

// What Reset works on; the adjustments are the ones the spin buttons and
// the scale entry write through.
enum DialogSlot : int
{
  SLOT_WIDTH_START   = 0,
  SLOT_WIDTH_END     = 1,
  SLOT_EXPONENT      = 2,
  SLOT_TOLERANCE     = 3,
  SLOT_FILL_COLOR    = 4,
  SLOT_CAP_BUTT      = 5,
  SLOT_JOIN_MITER    = 6,
  SLOT_MITER_LIMIT   = 7,
  SLOT_ANTIALIASING  = 8,
  SLOT_TAPER_SHAPE   = 9,  // the "toward the end" button
  N_DIALOG_SLOTS     = 10,
};

int run_flag = 0;

void
connect (gpointer instance, const gchar *signal, GCallback handler,
         gpointer data)
{
  g_signal_connect_data (instance, signal, handler, data, nullptr,
                         static_cast<GConnectFlags> (0));
}

// Connected after the handler that writes the setting, so that the preview
// sees the new value.
void
setting_changed (GtkWidget *, gpointer) noexcept
{
  dialog_preview_changed ();
}

void
connect_preview (gpointer instance, const gchar *signal)
{
  connect (instance, signal, G_CALLBACK (setting_changed), nullptr);
}

void
entry_callback (GtkWidget *widget, gpointer data) noexcept
{
  const auto id = static_cast<unsigned> (*static_cast<const int *> (data));
  if (id >= N_ENTRY_IDS)
    return;

  if (id == ID_WIDTH_START || id == ID_WIDTH_END)
    {
      const double width =
        gimp_size_entry_get_refval (GIMP_SIZE_ENTRY (widget), 0);
      (id == ID_WIDTH_START ? tvals.width_start : tvals.width_end) = width;
      return;
    }

  // A change within a radio group emits "toggled" on the button that goes
  // off too; only the one that comes on writes.
  if (! gtk_toggle_button_get_active (GTK_TOGGLE_BUTTON (widget)))
    return;

  if (id >= ID_FILL_COLOR)
    tvals.fill = id - ID_FILL_COLOR;
  else if (id >= ID_JOIN_MITER)
    tvals.join = id - ID_JOIN_MITER;
  else
    tvals.cap = id - ID_CAP_BUTT;
}

// Sets the adjustment and runs its handler even when the value was already
// the default, so the field is written either way.
void
reset_adjustment (GtkObject *adjustment, double value)
{
  gtk_adjustment_set_value (GTK_ADJUSTMENT (adjustment), value);
  gtk_adjustment_value_changed (GTK_ADJUSTMENT (adjustment));
}

void
response_callback (GtkWidget *dialog, gint response_id, gpointer data) noexcept
{
  auto **widgets = static_cast<GtkObject **> (data);

  switch (response_id)
    {
    case GTK_RESPONSE_OK:
      run_flag = 1;
      gtk_widget_destroy (dialog);
      break;

    case RESPONSE_RESET:
      // The entries may not report a change (they may show the default
      // already), so the widths are stored straight away too.
      gimp_size_entry_set_refval (GIMP_SIZE_ENTRY (widgets[SLOT_WIDTH_START]), 0,
                                  taper_defaults.width_start);
      tvals.width_start = taper_defaults.width_start;
      gimp_size_entry_set_refval (GIMP_SIZE_ENTRY (widgets[SLOT_WIDTH_END]), 0,
                                  taper_defaults.width_end);
      tvals.width_end = taper_defaults.width_end;

      reset_adjustment (widgets[SLOT_TOLERANCE], taper_defaults.tolerance);
      reset_adjustment (widgets[SLOT_EXPONENT], taper_defaults.exponent);

      // The radio groups and the check button always agree with their
      // fields, so a button that is active already needs no write.
      gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (widgets[SLOT_FILL_COLOR]), TRUE);
      gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (widgets[SLOT_CAP_BUTT]), TRUE);
      gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (widgets[SLOT_JOIN_MITER]), TRUE);

      reset_adjustment (widgets[SLOT_MITER_LIMIT], taper_defaults.miter_limit);

      gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (widgets[SLOT_ANTIALIASING]), TRUE);
      gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (widgets[SLOT_TAPER_SHAPE]), TRUE);
      break;

    default:
      // Cancel, the window's close control and Escape.
      gtk_widget_destroy (dialog);
      break;
    }
}

// Attaches with GTK_FILL both ways and no horizontal padding.
void
attach (GtkWidget *table, GtkWidget *child, guint left, guint right,
        guint row, guint y_padding)
{
  gtk_table_attach (GTK_TABLE (table), child, left, right, row, row + 1,
                    GTK_FILL, GTK_FILL, 0, y_padding);
}

GtkWidget *
row_label (GtkWidget *table, const gchar *text, guint row, guint y_padding)
{
  GtkWidget *label = gtk_label_new_with_mnemonic (text);
  attach (table, label, 0, 1, row, y_padding);
  gtk_misc_set_alignment (GTK_MISC (label), 0.0, 0.5);
  gtk_widget_show (label);
  return label;
}

// A width entry that always opens in pixels and keeps its reference value,
// the width in pixels, at the image's horizontal resolution whatever unit
// the user picks.
GtkWidget *
width_entry (GtkWidget *table, GtkWidget *label, guint row, GimpUnit unit,
             double xresolution, double width, int *entry_id)
{
  GtkWidget *entry = gimp_size_entry_new (1, unit, "%a", TRUE, FALSE, FALSE, 60,
                                          GIMP_SIZE_ENTRY_UPDATE_SIZE);
  GimpSizeEntry *size_entry = GIMP_SIZE_ENTRY (entry);
  gimp_size_entry_set_unit (size_entry, GIMP_UNIT_PIXEL);
  gimp_size_entry_set_resolution (size_entry, 0, xresolution, TRUE);
  gimp_size_entry_set_refval_boundaries (size_entry, 0, width_range.lower,
                                         width_range.upper);
  gimp_size_entry_set_refval (size_entry, 0, width);
  gimp_size_entry_set_refval_digits (size_entry, 0, width_range.digits);

  connect (entry, "value-changed", G_CALLBACK (entry_callback), entry_id);
  connect_preview (entry, "value-changed");
  attach (table, entry, 1, 3, row, 0);
  gtk_widget_show (entry);
  gtk_label_set_mnemonic_widget (GTK_LABEL (label),
                                 gimp_size_entry_get_help_widget (size_entry, 0));
  return entry;
}

GtkObject *
setting_spin_button (GtkWidget *table, GtkWidget *label, guint row,
                     double *field, const SettingRange &range,
                     double step, double page)
{
  GtkObject *adjustment = nullptr;
  GtkWidget *spin = gimp_spin_button_new (&adjustment, *field,
                                          range.lower, range.upper,
                                          step, page, 0.0, 1.0, range.digits);
  connect (adjustment, "value-changed",
           G_CALLBACK (gimp_double_adjustment_update), field);
  connect_preview (adjustment, "value-changed");
  attach (table, spin, 1, 2, row, 3);
  gtk_widget_show (spin);
  gtk_label_set_mnemonic_widget (GTK_LABEL (label), spin);
  return adjustment;
}

// A radio button drawn as a flat button that shows only its icon.
GtkWidget *
image_radio_button (GtkWidget *box, GtkWidget *group_leader,
                    const gchar *stock_id, int *entry_id)
{
  GtkWidget *button = group_leader
    ? gtk_radio_button_new_from_widget (GTK_RADIO_BUTTON (group_leader))
    : gtk_radio_button_new (nullptr);
  gtk_container_add (GTK_CONTAINER (box), button);
  gtk_toggle_button_set_mode (GTK_TOGGLE_BUTTON (button), FALSE);

  GtkWidget *image = gtk_image_new_from_stock (stock_id, GTK_ICON_SIZE_MENU);
  gtk_container_add (GTK_CONTAINER (button), image);
  gtk_widget_show (image);

  gtk_button_set_relief (GTK_BUTTON (button), GTK_RELIEF_NONE);
  connect (button, "toggled", G_CALLBACK (entry_callback), entry_id);
  connect_preview (button, "toggled");
  gtk_widget_show (button);
  return button;
}

// The row of three buttons of one radio group; returns all three, the
// group's first button at index 0.
struct ButtonRow
{
  GtkWidget *buttons[3];
};

ButtonRow
image_radio_row (GtkWidget *box, const gchar *const stock_ids[3],
                 int *first_entry_id)
{
  ButtonRow row {};
  for (int i = 0; i < 3; i++)
    row.buttons[i] = image_radio_button (box, row.buttons[0], stock_ids[i],
                                         first_entry_id + i);
  return row;
}

GtkWidget *
button_box (GtkWidget *table, guint row)
{
  GtkWidget *align = gtk_alignment_new (0.0, 0.5, 0.0, 0.0);
  GtkWidget *box   = gtk_hbox_new (FALSE, 0);
  gtk_container_add (GTK_CONTAINER (align), box);
  attach (table, align, 1, 2, row, 0);
  gtk_widget_show (box);
  gtk_widget_show (align);
  return box;
}

// Makes the button that matches the field active (the dialog opens with
// every field matching one).
void
select_button (GtkWidget *const *buttons, int n_buttons, int value)
{
  if (value >= 0 && value < n_buttons)
    gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (buttons[value]), TRUE);
}

constexpr const gchar *cap_stock_ids[3]  =
  { "gimp-cap-butt", "gimp-cap-round", "gimp-cap-square" };
constexpr const gchar *join_stock_ids[3] =
  { "gimp-join-miter", "gimp-join-round", "gimp-join-bevel" };

// The start width's label: thin at both ends the start width is the width
// in the middle.
const gchar *
start_label_text (int32_t shape)
{
  return shape == taper_both_ends ? _("Mi_ddle width: ") : _("_Start width: ");
}

void
show_start_label (GtkLabel *label)
{
  gtk_label_set_text_with_mnemonic (label, start_label_text (tvals.taper_shape));
}

// Connected after gimp_radio_button_update, which writes the shape.
void
taper_shape_toggled (GtkWidget *button, gpointer start_label) noexcept
{
  if (gtk_toggle_button_get_active (GTK_TOGGLE_BUTTON (button)))
    show_start_label (GTK_LABEL (start_label));
}

// The taper shape's choice, a frame of two radio buttons that writes
// tvals.taper_shape, relabels the start width and updates the preview.
// Returns the frame; `toward_end` gets its first button, for Reset.
GtkWidget *
taper_shape_frame (GtkWidget *start_label, GtkWidget **toward_end)
{
  GtkWidget *buttons[taper_shape_choices] = {};
  GtkWidget *frame = gimp_int_radio_group_new (
    TRUE, _("Taper shape"), G_CALLBACK (gimp_radio_button_update), &tvals.taper_shape,
    tvals.taper_shape,
    _("To_ward the end"), taper_toward_end, &buttons[0],
    _("_Both ends"),      taper_both_ends,  &buttons[1],
    nullptr);
  for (GtkWidget *button : buttons)
    {
      connect (button, "toggled", G_CALLBACK (taper_shape_toggled), start_label);
      connect_preview (button, "toggled");
    }
  // As wide as the wider of its two texts, so the dialog keeps its size.
  gint widest = 0;
  for (int32_t shape : { taper_toward_end, taper_both_ends })
    {
      gtk_label_set_text_with_mnemonic (GTK_LABEL (start_label), start_label_text (shape));
      GtkRequisition size;
      gtk_widget_size_request (start_label, &size);
      widest = std::max (widest, size.width);
    }
  gtk_widget_set_size_request (start_label, widest, -1);
  show_start_label (GTK_LABEL (start_label));
  *toward_end = buttons[0];
  return frame;
}

// Ends the preview's work before the main loop quits: the dialog does not
// wait for a build under way.
void
dialog_destroyed (GtkWidget *, gpointer) noexcept
{
  dialog_preview_end ();
  gtk_main_quit ();
}

} // namespace

gboolean
wedgeline_dialog_show (gint32 image_ID, gint32 drawable_ID, gint32 vectors_ID,
                       TaperValues *values)
{
  run_flag = 0;
  tvals = taper_values_as_shown (*values);

  gimp_ui_init ("wedgeline", FALSE);

  GtkWidget *dialog =
    gimp_dialog_new (_("Wedgeline"), "wedgeline", nullptr,
                     static_cast<GtkDialogFlags> (0),
                     gimp_standard_help_func, "plug-in-wedgeline",
                     "gimp-reset", RESPONSE_RESET,
                     "gtk-cancel", GTK_RESPONSE_CANCEL,
                     "gtk-ok",     GTK_RESPONSE_OK,
                     nullptr);
  gtk_dialog_set_alternative_button_order (GTK_DIALOG (dialog),
                                           RESPONSE_RESET,
                                           GTK_RESPONSE_OK,
                                           GTK_RESPONSE_CANCEL,
                                           -1);
  gtk_window_set_resizable (GTK_WINDOW (dialog), FALSE);

  // The preview on the left, the fields on the right.
  GtkWidget *hbox = gtk_hbox_new (FALSE, 0);
  gtk_container_add (GTK_CONTAINER (GTK_DIALOG (dialog)->vbox), hbox);
  gtk_widget_show (hbox);

  GtkWidget *preview_box = gtk_vbox_new (FALSE, 0);
  gtk_container_set_border_width (GTK_CONTAINER (preview_box), 12);
  gtk_box_pack_start (GTK_BOX (hbox), preview_box, FALSE, FALSE, 0);
  gtk_widget_show (preview_box);
  GtkWidget *preview = dialog_preview_new (image_ID, drawable_ID, vectors_ID);
  gtk_box_pack_start (GTK_BOX (preview_box), preview, FALSE, FALSE, 0);
  gtk_widget_show (preview);

  GtkWidget *main_vbox = gtk_vbox_new (FALSE, 12);
  gtk_container_set_border_width (GTK_CONTAINER (main_vbox), 12);
  gtk_box_pack_start (GTK_BOX (hbox), main_vbox, FALSE, FALSE, 0);
  gtk_widget_show (main_vbox);

  int entry_ids[N_ENTRY_IDS];
  for (int i = 0; i < N_ENTRY_IDS; i++)
    entry_ids[i] = i;

  GtkObject *dialog_widgets[N_DIALOG_SLOTS] = {};

  // The settings table.
  GtkWidget *table = gtk_table_new (5, 3, TRUE);
  gtk_table_set_row_spacings (GTK_TABLE (table), 6);
  gtk_table_set_col_spacing (GTK_TABLE (table), 0, 10);
  gtk_box_pack_start (GTK_BOX (main_vbox), table, FALSE, FALSE, 0);
  gtk_widget_show (table);

  GtkWidget *start_label    = row_label (table, _("_Start width: "), 0, 3);
  GtkWidget *end_label      = row_label (table, _("_End width: "),   1, 3);
  GtkWidget *exponent_label = row_label (table, _("E_xponent: "),    2, 3);
  GtkWidget *tolerance_label = row_label (table, _("_Tolerance: "),  3, 3);
  GtkWidget *fill_label     = row_label (table, _("_Fill Style: "),  4, 3);

  gdouble xresolution, yresolution;
  gimp_image_get_resolution (image_ID, &xresolution, &yresolution);
  const GimpUnit unit = gimp_image_get_unit (image_ID);

  dialog_widgets[SLOT_WIDTH_START] = GTK_OBJECT (
    width_entry (table, start_label, 0, unit, xresolution, tvals.width_start,
                 &entry_ids[ID_WIDTH_START]));
  dialog_widgets[SLOT_WIDTH_END] = GTK_OBJECT (
    width_entry (table, end_label, 1, unit, xresolution, tvals.width_end,
                 &entry_ids[ID_WIDTH_END]));

  // The taper shape, above the widths.
  GtkWidget *toward_end = nullptr;
  GtkWidget *shape_frame = taper_shape_frame (start_label, &toward_end);
  gtk_box_pack_start (GTK_BOX (main_vbox), shape_frame, FALSE, FALSE, 0);
  gtk_box_reorder_child (GTK_BOX (main_vbox), shape_frame, 0);
  gtk_widget_show (shape_frame);
  dialog_widgets[SLOT_TAPER_SHAPE] = GTK_OBJECT (toward_end);

  dialog_widgets[SLOT_TOLERANCE] =
    setting_spin_button (table, tolerance_label, 3, &tvals.tolerance,
                         tolerance_range, 0.05, 0.5);
  dialog_widgets[SLOT_EXPONENT] =
    setting_spin_button (table, exponent_label, 2, &tvals.exponent,
                         exponent_range, 0.1, 1.0);

  GtkWidget *fill_buttons[2];
  fill_buttons[0] = gtk_radio_button_new_with_label (nullptr, _("Color"));
  attach (table, fill_buttons[0], 1, 2, 4, 3);
  connect (fill_buttons[0], "toggled", G_CALLBACK (entry_callback),
           &entry_ids[ID_FILL_COLOR]);
  connect_preview (fill_buttons[0], "toggled");
  gtk_widget_show (fill_buttons[0]);
  dialog_widgets[SLOT_FILL_COLOR] = GTK_OBJECT (fill_buttons[0]);
  gtk_label_set_mnemonic_widget (GTK_LABEL (fill_label), fill_buttons[0]);

  fill_buttons[1] = gtk_radio_button_new_with_label_from_widget (
    GTK_RADIO_BUTTON (fill_buttons[0]), _("Pattern"));
  attach (table, fill_buttons[1], 2, 3, 4, 3);
  connect (fill_buttons[1], "toggled", G_CALLBACK (entry_callback),
           &entry_ids[ID_FILL_PATTERN]);
  connect_preview (fill_buttons[1], "toggled");
  gtk_widget_show (fill_buttons[1]);

  // The line style, folded away until the user opens it.
  GtkWidget *expander = gtk_expander_new_with_mnemonic (_("_Line Style"));
  gtk_box_pack_start (GTK_BOX (main_vbox), expander, FALSE, FALSE, 0);
  gtk_expander_set_spacing (GTK_EXPANDER (expander), 13);
  gtk_widget_show (expander);

  GtkWidget *align = gtk_alignment_new (0.0, 0.0, 0.0, 0.0);
  gtk_alignment_set_padding (GTK_ALIGNMENT (align), 0, 0, 16, 0);
  gtk_container_add (GTK_CONTAINER (expander), align);
  gtk_widget_show (align);

  // Rows 2 and 3 (miter limit, antialiasing) grow it to four rows.
  GtkWidget *style_table = gtk_table_new (2, 4, FALSE);
  gtk_table_set_row_spacings (GTK_TABLE (style_table), 3);
  gtk_table_set_col_spacing (GTK_TABLE (style_table), 0, 6);
  gtk_container_add (GTK_CONTAINER (align), style_table);
  gtk_widget_show (style_table);

  GtkWidget *cap_label  = row_label (style_table, _("Ca_p style: "),  0, 0);
  GtkWidget *join_label = row_label (style_table, _("_Join style: "), 1, 0);

  GtkWidget *cap_box  = button_box (style_table, 0);
  GtkWidget *join_box = button_box (style_table, 1);

  const ButtonRow caps = image_radio_row (cap_box, cap_stock_ids,
                                          &entry_ids[ID_CAP_BUTT]);
  dialog_widgets[SLOT_CAP_BUTT] = GTK_OBJECT (caps.buttons[0]);
  gtk_label_set_mnemonic_widget (GTK_LABEL (cap_label), caps.buttons[0]);

  const ButtonRow joins = image_radio_row (join_box, join_stock_ids,
                                           &entry_ids[ID_JOIN_MITER]);
  dialog_widgets[SLOT_JOIN_MITER] = GTK_OBJECT (joins.buttons[0]);
  gtk_label_set_mnemonic_widget (GTK_LABEL (join_label), joins.buttons[0]);

  // Every "toggled" handler is connected by now, so activating the button
  // that matches a field writes that same value back.
  select_button (fill_buttons, fill_choices, tvals.fill);
  select_button (caps.buttons, cap_choices, tvals.cap);
  select_button (joins.buttons, join_choices, tvals.join);

  GtkObject *miter_limit =
    gimp_scale_entry_new (GTK_TABLE (style_table), 0, 2, _("_Miter limit:"),
                          125, 6, tvals.miter_limit,
                          miter_limit_range.lower, miter_limit_range.upper,
                          1.0, 1.0, miter_limit_range.digits,
                          TRUE, 0.0, 0.0, nullptr, nullptr);
  dialog_widgets[SLOT_MITER_LIMIT] = miter_limit;
  connect (miter_limit, "value-changed",
           G_CALLBACK (gimp_double_adjustment_update), &tvals.miter_limit);
  connect_preview (miter_limit, "value-changed");

  GtkWidget *antialiasing = gtk_check_button_new_with_mnemonic (_("_Antialiasing"));
  dialog_widgets[SLOT_ANTIALIASING] = GTK_OBJECT (antialiasing);
  attach (style_table, antialiasing, 0, 1, 3, 0);
  gtk_widget_show (antialiasing);
  connect (antialiasing, "toggled", G_CALLBACK (gimp_toggle_button_update),
           &tvals.antialiased);
  connect_preview (antialiasing, "toggled");
  gtk_toggle_button_set_active (GTK_TOGGLE_BUTTON (antialiasing),
                                tvals.antialiased);

  connect (dialog, "response", G_CALLBACK (response_callback), dialog_widgets);
  connect (dialog, "destroy", G_CALLBACK (dialog_destroyed), nullptr);

  // The focus opens in the start width, as it did before the preview came
  // first in the dialog.
  gtk_widget_grab_focus (gimp_size_entry_get_help_widget (
    GIMP_SIZE_ENTRY (dialog_widgets[SLOT_WIDTH_START]), 0));

  follow_typing (main_vbox);
  gtk_widget_show (dialog);
  dialog_preview_changed ();
  gtk_main ();

  *values = tvals;
  return run_flag;
}
