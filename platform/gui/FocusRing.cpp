// Focus ring removal as a style rule (see FocusRing.h).
#include "FocusRing.h"

#include <gtk/gtk.h>

#include <string>

namespace platform {

bool RemoveHighlightFromTextControl(wxWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget || !GTK_IS_ENTRY(widget)) return false;
  static const char kApplied[] = "qm-no-focus-ring";
  if (g_object_get_data(G_OBJECT(widget), kApplied)) return true;
  g_object_set_data(G_OBJECT(widget), kApplied, GINT_TO_POINTER(1));
  GtkStyleContext* context = gtk_widget_get_style_context(widget);
  // The border the field shows without the focus, kept when it has it.
  GdkRGBA* border = nullptr;
  gtk_style_context_save(context);
  gtk_style_context_set_state(context, GTK_STATE_FLAG_NORMAL);
  gtk_style_context_get(context, GTK_STATE_FLAG_NORMAL, "border-top-color", &border, nullptr);
  gtk_style_context_restore(context);
  std::string css = "entry, entry:focus { outline-style: none; outline-width: 0; box-shadow: none; }\n";
  if (border) {
    gchar* colour = gdk_rgba_to_string(border);
    css += std::string("entry:focus { border-color: ") + colour + "; }\n";
    g_free(colour);
    gdk_rgba_free(border);
  }
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.data(), static_cast<gssize>(css.size()), nullptr);
  gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);  // the style context keeps its own reference
  gtk_widget_queue_draw(widget);
  return true;
}

}  // namespace platform
