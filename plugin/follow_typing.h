// A number typed into a spin button takes effect as it is typed, after a
// short pause, as in GIMP's own filter dialogs; not only when the field is
// left or Enter pressed. The text stays as the user types it (the spin
// button writes it afresh only when the field is left), and text that does
// not read as a number changes nothing. For the dialogs of both GIMPs: the
// calls are those GTK 2 and GTK 3 share.
#pragma once

#include <gtk/gtk.h>

#include <cmath>

namespace follow_typing_detail {

// The pause after the last key before the value is taken, in ms.
constexpr guint pause_ms = 250;

constexpr const gchar *TIMER_KEY = "wedgeline-typing-timer";

// The whole text as a number, blanks around it allowed: in the user's
// locale or in the C locale, as the spin button itself reads it.
inline bool
read_number (const gchar *text, double &value)
{
  gchar *end = nullptr;
  value = g_strtod (text, &end);
  if (end == text)
    return false;
  while (*end && g_ascii_isspace (*end))
    end++;
  return *end == '\0' && std::isfinite (value);
}

inline void
remove_timer (gpointer id) noexcept
{
  g_source_remove (GPOINTER_TO_UINT (id));
}

inline gboolean
take_typed (gpointer data) noexcept
{
  auto *spin = GTK_SPIN_BUTTON (data);
  // The source ends with this call: its id is no longer the widget's.
  g_object_steal_data (G_OBJECT (spin), TIMER_KEY);

  // Left (Tab, a click elsewhere) or Enter pressed meanwhile: the spin
  // button has taken the text itself and written its value back, perhaps
  // rounded to the digits it shows; that text is not the user's.
  GtkAdjustment *adjustment = gtk_spin_button_get_adjustment (spin);
  const gchar   *text       = gtk_entry_get_text (GTK_ENTRY (spin));
  gchar *shown = g_strdup_printf ("%0.*f", static_cast<int> (gtk_spin_button_get_digits (spin)),
                                  gtk_adjustment_get_value (adjustment));
  const bool rewritten = g_strcmp0 (text, shown) == 0;
  g_free (shown);
  double value = 0.0;
  if (! gtk_widget_has_focus (GTK_WIDGET (spin)) || rewritten || ! read_number (text, value))
    return G_SOURCE_REMOVE;
  const double lower = gtk_adjustment_get_lower (adjustment);
  const double upper = gtk_adjustment_get_upper (adjustment);
  value = value < lower ? lower : value > upper ? upper : value;
  if (value == gtk_adjustment_get_value (adjustment))
    return G_SOURCE_REMOVE;

  // The spin button's own handler would write the value back into the
  // text while the user is typing it, and move the cursor: it is held
  // back, and every other handler (the setting's, the preview's) runs.
  g_signal_handlers_block_matched (adjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                   nullptr, spin);
  gtk_adjustment_set_value (adjustment, value);
  g_signal_handlers_unblock_matched (adjustment, G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                     nullptr, spin);
  return G_SOURCE_REMOVE;
}

// Every change of the text starts the pause anew; changes the program
// makes (the field not focused) start none.
inline void
text_changed (GtkEditable *editable, gpointer) noexcept
{
  if (! gtk_widget_has_focus (GTK_WIDGET (editable)))
    return;
  const guint id = g_timeout_add (pause_ms, take_typed, editable);
  // Replacing the data removes the pause under way.
  g_object_set_data_full (G_OBJECT (editable), TIMER_KEY, GUINT_TO_POINTER (id),
                          remove_timer);
}

inline void
spin_destroyed (GtkWidget *spin, gpointer) noexcept
{
  g_object_set_data (G_OBJECT (spin), TIMER_KEY, nullptr);
}

inline void
follow_typing_in (GtkWidget *widget, gpointer) noexcept
{
  if (GTK_IS_SPIN_BUTTON (widget))
    {
      g_signal_connect (widget, "changed", G_CALLBACK (text_changed), nullptr);
      g_signal_connect (widget, "destroy", G_CALLBACK (spin_destroyed), nullptr);
    }
  else if (GTK_IS_CONTAINER (widget))
    gtk_container_forall (GTK_CONTAINER (widget), follow_typing_in, nullptr);
}

} // namespace follow_typing_detail

// Makes every spin button inside `widget` follow what is typed into it.
inline void
follow_typing (GtkWidget *widget)
{
  follow_typing_detail::follow_typing_in (widget, nullptr);
}
