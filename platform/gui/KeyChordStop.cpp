// Accelerator keys ended at a text field (see KeyChordStop.h).
#include "KeyChordStop.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

const char kStopKey[] = "qm-stop-accelerator-keys";

// Runs after the widget's own key handling, only for keys it left unhandled.
gboolean OnUnhandledKey(GtkWidget* widget, GdkEventKey* event, gpointer) {
  if (!g_object_get_data(G_OBJECT(widget), kStopKey)) return FALSE;
  const bool chord = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
  const bool function = event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F35;
  return chord || function ? TRUE : FALSE;
}

}  // namespace

bool StopAcceleratorKeys(wxWindow* window, bool on) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return false;
  static const char kConnected[] = "qm-stop-accelerator-keys-connected";
  if (!g_object_get_data(G_OBJECT(widget), kConnected)) {
    g_object_set_data(G_OBJECT(widget), kConnected, GINT_TO_POINTER(1));
    g_signal_connect_after(widget, "key-press-event", G_CALLBACK(OnUnhandledKey), nullptr);
  }
  g_object_set_data(G_OBJECT(widget), kStopKey, on ? GINT_TO_POINTER(1) : nullptr);
  return true;
}

}  // namespace platform
