// The settings dialog of interactive runs in GIMP 3: a GimpProcedureDialog
// over the procedure's config, which gives GIMP 3's look, the Reset button
// and the settings menu. Every widget edits config in place; the frame
// strokes and GIMP stores config only when OK ends the dialog.

#include "dialog.h"
#include "dialog_preview.h"
#include "follow_typing.h"
#include "intl.h"
#include "taper_values.h"

#include <libgimp/gimpui.h>

#include <algorithm>
#include <memory>

namespace {

// Spin settings where the estimate GIMP makes from a range would not do:
// a fine tolerance wants steps of 0.05, not 0.1.
struct SpinSteps
{
  const gchar *property;
  double       step, page;
  int          digits;
};

constexpr const gchar *width_properties[] = { "width-start", "width-end" };

// The rows above the line style, whose labels line up.
constexpr const gchar *main_rows[] = {
  "width-start", "width-end", "exponent", "tolerance"
};

constexpr SpinSteps spin_steps[] = {
  { "exponent",    0.1,  1.0, 2 },
  { "tolerance",   0.05, 0.5, 2 },
  { "miter-limit", 1.0,  1.0, 2 },
};

// One row of icon buttons for a choice argument (cap, join), drawn as
// GIMP 3's own stroke dialog draws them: the choice's ids are the values of
// the matching GIMP enum, whose icons are "<prefix>-<nick>".
struct IconChoice
{
  const gchar *property;
  const gchar *label;
  GType      (*enum_type) ();
  const gchar *icon_prefix;
};

constexpr IconChoice icon_choices[] = {
  { "cap",  N_("Ca_p style"),  gimp_cap_style_get_type,  "gimp-cap"  },
  { "join", N_("_Join style"), gimp_join_style_get_type, "gimp-join" },
};

// The texts of the settings' labels. Their mnemonics differ from one
// another and from those of the dialog's own buttons (_Help, _Reset,
// _Cancel, _OK, _Save Settings), so each Alt+key reaches its field at once:
// Alt+S saves settings, hence Start _width. The translations keep them
// apart from the buttons as GIMP labels them in their language.
struct FieldLabel
{
  const gchar *property;
  const gchar *text;
};

constexpr const gchar *START_WIDTH_TEXT = N_("Start _width");

constexpr FieldLabel field_labels[] = {
  { "width-start", START_WIDTH_TEXT },
  { "width-end",   N_("_End width") },
  { "exponent",    N_("E_xponent") },
  { "tolerance",   N_("_Tolerance") },
  { "fill",        N_("_Fill style") },
  { "taper-shape", N_("Taperin_g") },
  { "miter-limit", N_("_Miter limit") },
  { "antialiased", N_("_Antialiasing") },
};

constexpr const gchar *LINE_STYLE_TEXT = N_("L_ine Style");

// What an icon row's handlers need. It lives as long as the row's box.
struct IconRow
{
  GObject     *config;
  const gchar *property;
  GimpChoice  *choice;
  GtkWidget   *first_button;
};

constexpr const gchar *ICON_ROW_KEY = "wedgeline-icon-row";

// The nick of the choice with this id, or nullptr.
const gchar *
choice_nick (GimpChoice *choice, gint id)
{
  // The list belongs to the choice.
  for (GList *nick = gimp_choice_list_nicks (choice); nick; nick = nick->next)
    {
      const auto *text = static_cast<const gchar *> (nick->data);
      if (gimp_choice_get_id (choice, text) == id)
        return text;
    }
  return nullptr;
}

gint
config_choice_id (const IconRow &row)
{
  return gimp_procedure_config_get_choice_id (GIMP_PROCEDURE_CONFIG (row.config),
                                              row.property);
}

// A button of the row was toggled: the one that comes on writes its choice.
void
icon_toggled (GtkToggleButton *button, gpointer data) noexcept
{
  if (! gtk_toggle_button_get_active (button))
    return;

  const auto *row = static_cast<const IconRow *> (data);
  const gint id = GPOINTER_TO_INT (g_object_get_data (G_OBJECT (button),
                                                      "gimp-item-data"));
  const gchar *nick = choice_nick (row->choice, id);
  if (nick && id != config_choice_id (*row))
    g_object_set (row->config, row->property, nick, nullptr);
}

// The config changed under the row (Reset, loaded settings): show it.
void
icon_choice_changed (GObject *, GParamSpec *, gpointer icons) noexcept
{
  const auto *row = static_cast<const IconRow *> (
    g_object_get_data (G_OBJECT (icons), ICON_ROW_KEY));
  gimp_int_radio_group_set_active (GTK_RADIO_BUTTON (row->first_button),
                                   config_choice_id (*row));
}

void
free_icon_row (gpointer data) noexcept
{
  delete static_cast<IconRow *> (data);
}

// "Label  [icon][icon][icon]" for one choice argument; the label's mnemonic
// focuses the first button.
GtkWidget *
icon_choice_row (GimpProcedureConfig *config, const IconChoice &choice,
                 GtkSizeGroup *labels)
{
  auto *row = new IconRow {
    G_OBJECT (config), choice.property,
    gimp_param_spec_choice_get_choice (
      g_object_class_find_property (G_OBJECT_GET_CLASS (config), choice.property)),
    nullptr
  };

  GtkWidget *icons =
    gimp_enum_icon_box_new (choice.enum_type (), choice.icon_prefix,
                            GTK_ICON_SIZE_MENU, G_CALLBACK (icon_toggled),
                            row, nullptr, &row->first_button);
  // The row is freed when the box finalizes, after the notify handler
  // below is gone with the box's disposal.
  g_object_set_data_full (G_OBJECT (icons), ICON_ROW_KEY, row, free_icon_row);
  gimp_int_radio_group_set_active (GTK_RADIO_BUTTON (row->first_button),
                                   config_choice_id (*row));

  std::unique_ptr<gchar, decltype (&g_free)>
    signal (g_strconcat ("notify::", choice.property, nullptr), g_free);
  g_signal_connect_object (config, signal.get (),
                           G_CALLBACK (icon_choice_changed), icons,
                           static_cast<GConnectFlags> (0));

  GtkWidget *label = gtk_label_new_with_mnemonic (_(choice.label));
  gtk_label_set_xalign (GTK_LABEL (label), 0.0);
  gtk_label_set_mnemonic_widget (GTK_LABEL (label), row->first_button);
  gtk_size_group_add_widget (labels, label);

  GtkWidget *box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_box_pack_start (GTK_BOX (box), label, FALSE, FALSE, 0);
  gtk_box_pack_start (GTK_BOX (box), icons, FALSE, FALSE, 0);
  gtk_widget_show_all (box);
  return box;
}

// The label GIMP made for a setting's widget: a labeled spin or scale, a
// size entry (a grid with its label beside the spin button), a frame's
// title or a check button's text.
GtkLabel *
field_label (GtkWidget *widget)
{
  GtkWidget *label = nullptr;
  if (GIMP_IS_LABELED (widget))
    label = gimp_labeled_get_label (GIMP_LABELED (widget));
  else if (GTK_IS_FRAME (widget))
    label = gtk_frame_get_label_widget (GTK_FRAME (widget));
  else if (GTK_IS_BIN (widget))
    label = gtk_bin_get_child (GTK_BIN (widget));
  else if (GTK_IS_CONTAINER (widget))
    {
      std::unique_ptr<GList, decltype (&g_list_free)>
        children (gtk_container_get_children (GTK_CONTAINER (widget)),
                  g_list_free);
      for (GList *child = children.get (); child && ! label; child = child->next)
        if (GTK_IS_LABEL (child->data))
          label = GTK_WIDGET (child->data);
    }
  return GTK_IS_LABEL (label) ? GTK_LABEL (label) : nullptr;
}

// Thin at both ends the start width is the width in the middle; its
// mnemonic is one of its own, as every label's is.
constexpr const gchar *MIDDLE_WIDTH_TEXT = N_("Mi_ddle width");

// The start width's label as the taper shape says.
void
show_start_label (GimpProcedureDialog *dialog, GimpProcedureConfig *config)
{
  const bool both_ends =
    gimp_procedure_config_get_choice_id (config, "taper-shape") == taper_both_ends;
  const gchar *text = both_ends ? MIDDLE_WIDTH_TEXT : START_WIDTH_TEXT;
  GtkWidget *start = gimp_procedure_dialog_get_widget (dialog, "width-start", G_TYPE_NONE);
  if (GtkLabel *label = field_label (start))
    gtk_label_set_text_with_mnemonic (label, _(text));
}

// The config's taper shape changed (the choice, Reset, loaded settings).
void
taper_shape_changed (GObject *config, GParamSpec *, gpointer dialog) noexcept
{
  show_start_label (GIMP_PROCEDURE_DIALOG (dialog), GIMP_PROCEDURE_CONFIG (config));
}

// A choice argument's radio buttons in a frame titled by its label, with
// its help.
GtkWidget *
choice_radio_frame (GimpProcedureConfig *config, const gchar *property)
{
  GtkWidget *frame = gimp_prop_choice_radio_frame_new (G_OBJECT (config), property);
  gtk_widget_set_vexpand (frame, FALSE);
  gtk_widget_set_hexpand (frame, TRUE);
  gimp_help_set_help_data (frame, g_param_spec_get_blurb (g_object_class_find_property (
                                    G_OBJECT_GET_CLASS (config), property)),
                           nullptr);
  return frame;
}

// A radio frame's title leads to the button that is on, so its Alt+key neither
// changes the choice nor loses the user's place.
gboolean
focus_active_button (GtkWidget *radio_frame, gboolean, gpointer) noexcept
{
  GtkWidget *box = gtk_bin_get_child (GTK_BIN (radio_frame));
  std::unique_ptr<GList, decltype (&g_list_free)>
    buttons (gtk_container_get_children (GTK_CONTAINER (box)), g_list_free);
  for (GList *button = buttons.get (); button; button = button->next)
    if (GTK_IS_TOGGLE_BUTTON (button->data)
        && gtk_toggle_button_get_active (GTK_TOGGLE_BUTTON (button->data)))
      gtk_widget_grab_focus (GTK_WIDGET (button->data));
  return TRUE;
}

} // namespace

gboolean
wedgeline_dialog_show (GimpProcedure                 *procedure,
                       GimpProcedureConfig           *config,
                       GimpImage                     *image,
                       GimpDrawable                  *drawable,
                       const std::vector<GimpPath *> *paths_shown)
{
  const std::vector<GimpPath *> &paths = *paths_shown;
  gimp_ui_init ("wedgeline");

  // The widths open in pixels whatever unit the last run showed; set before
  // the dialog is made, so Reset to the initial values keeps pixels too.
  g_object_set (config, WIDTH_UNIT, gimp_unit_pixel (), nullptr);

  GtkWidget *dialog = gimp_procedure_dialog_new (procedure, config, _("Wedgeline"));
  auto *procedure_dialog = GIMP_PROCEDURE_DIALOG (dialog);

  gdouble xresolution, yresolution;
  gimp_image_get_resolution (image, &xresolution, &yresolution);
  for (const gchar *width : width_properties)
    gimp_procedure_dialog_get_size_entry (procedure_dialog, width, TRUE,
                                          WIDTH_UNIT, "%a",
                                          GIMP_SIZE_ENTRY_UPDATE_SIZE,
                                          xresolution);
  gimp_procedure_dialog_get_scale_entry (procedure_dialog, "miter-limit", 1.0);
  for (const SpinSteps &steps : spin_steps)
    {
      GtkWidget *spin = gimp_procedure_dialog_get_widget (procedure_dialog,
                                                          steps.property,
                                                          G_TYPE_NONE);
      gimp_label_spin_set_increments (GIMP_LABEL_SPIN (spin), steps.step,
                                      steps.page);
      gimp_label_spin_set_digits (GIMP_LABEL_SPIN (spin), steps.digits);
    }
  // The fill's and the taper shape's radio buttons are made here, not by
  // the procedure dialog: the frame it makes has no mnemonic when it checks
  // for one (GIMP logs that the property has none), and the label's is set
  // only afterwards.
  GtkWidget *fill        = choice_radio_frame (config, "fill");
  GtkWidget *taper_shape = choice_radio_frame (config, "taper-shape");

  for (const FieldLabel &field : field_labels)
    {
      GtkWidget *widget =
        g_strcmp0 (field.property, "fill") == 0          ? fill
        : g_strcmp0 (field.property, "taper-shape") == 0 ? taper_shape
        : gimp_procedure_dialog_get_widget (procedure_dialog, field.property, G_TYPE_NONE);
      if (GtkLabel *label = field_label (widget))
        gtk_label_set_text_with_mnemonic (label, _(field.text));
    }
  for (GtkWidget *frame : { fill, taper_shape })
    {
      gtk_label_set_mnemonic_widget (field_label (frame), frame);
      g_signal_connect (frame, "mnemonic-activate",
                        G_CALLBACK (focus_active_button), nullptr);
    }

  // The start width's label follows the taper shape. It is as wide as the
  // wider of its two texts, so that the fields stay where they are.
  if (GtkLabel *start = field_label (gimp_procedure_dialog_get_widget (procedure_dialog,
                                                                      "width-start",
                                                                      G_TYPE_NONE)))
    {
      gint widest = 0;
      for (const gchar *text : { MIDDLE_WIDTH_TEXT, START_WIDTH_TEXT })
        {
          gtk_label_set_text_with_mnemonic (start, _(text));
          gint least = 0, natural = 0;
          gtk_widget_get_preferred_width (GTK_WIDGET (start), &least, &natural);
          widest = std::max (widest, natural);
        }
      gtk_widget_set_size_request (GTK_WIDGET (start), widest, -1);
    }
  show_start_label (procedure_dialog, config);
  g_signal_connect_object (config, "notify::taper-shape", G_CALLBACK (taper_shape_changed),
                           dialog, static_cast<GConnectFlags> (0));

  // The labels of the main rows line up, and so do those of the line style.
  std::unique_ptr<GtkSizeGroup, decltype (&g_object_unref)>
    main_labels (gtk_size_group_new (GTK_SIZE_GROUP_HORIZONTAL), g_object_unref),
    style_labels (gtk_size_group_new (GTK_SIZE_GROUP_HORIZONTAL), g_object_unref);
  const gint label_spacing = gtk_grid_get_column_spacing (
    GTK_GRID (gimp_procedure_dialog_get_widget (procedure_dialog, "exponent",
                                                G_TYPE_NONE)));
  for (const gchar *property : main_rows)
    {
      GtkWidget *row = gimp_procedure_dialog_get_widget (procedure_dialog,
                                                         property, G_TYPE_NONE);
      gtk_size_group_add_widget (main_labels.get (),
                                 GTK_WIDGET (field_label (row)));
      gtk_grid_set_column_spacing (GTK_GRID (row), label_spacing);
    }
  gtk_size_group_add_widget (
    style_labels.get (),
    GTK_WIDGET (field_label (gimp_procedure_dialog_get_widget (
      procedure_dialog, "miter-limit", G_TYPE_NONE))));

  // The line style, folded away as in GIMP's own Stroke Path dialog: the
  // cap and join icons above the miter limit and antialiasing.
  GtkWidget *style_box =
    gimp_procedure_dialog_fill_box (procedure_dialog, "line-style-box",
                                    "miter-limit", "antialiased", nullptr);
  gtk_widget_set_margin_start (style_box, 12);
  int position = 0;
  for (const IconChoice &choice : icon_choices)
    {
      GtkWidget *row = icon_choice_row (config, choice, style_labels.get ());
      gtk_box_pack_start (GTK_BOX (style_box), row, FALSE, FALSE, 0);
      gtk_box_reorder_child (GTK_BOX (style_box), row, position++);
    }
  gimp_procedure_dialog_get_label (procedure_dialog, "line-style-title",
                                   _(LINE_STYLE_TEXT), FALSE, TRUE);
  GtkWidget *line_style =
    gimp_procedure_dialog_fill_expander (procedure_dialog, "line-style",
                                         "line-style-title", FALSE,
                                         "line-style-box");

  gimp_procedure_dialog_fill (procedure_dialog,
                              "width-start", "width-end", "exponent",
                              "tolerance", "line-style", nullptr);
  // The fill goes where the procedure dialog would have put it: above the
  // line style.
  GtkWidget *rows = gtk_widget_get_parent (line_style);
  gint       line_style_at = 0;
  gtk_container_child_get (GTK_CONTAINER (rows), line_style, "position", &line_style_at,
                           nullptr);
  gtk_box_pack_start (GTK_BOX (rows), fill, TRUE, TRUE, 0);
  gtk_box_reorder_child (GTK_BOX (rows), fill, line_style_at);
  // The taper shape above the widths.
  gtk_box_pack_start (GTK_BOX (rows), taper_shape, TRUE, TRUE, 0);
  gtk_box_reorder_child (GTK_BOX (rows), taper_shape, 0);

  // The preview above the fields, as in GIMP's own filters.
  GtkWidget *content = gtk_dialog_get_content_area (GTK_DIALOG (dialog));
  GtkWidget *preview = wedgeline_preview_new (config, image, drawable, paths);
  gtk_widget_set_margin_bottom (preview, 6);
  gtk_box_pack_start (GTK_BOX (content), preview, TRUE, TRUE, 0);
  gtk_box_reorder_child (GTK_BOX (content), preview, 0);

  follow_typing (content);
  gtk_widget_show_all (dialog);
  const gboolean confirmed = gimp_procedure_dialog_run (procedure_dialog);
  gtk_widget_destroy (dialog);
  return confirmed;
}
