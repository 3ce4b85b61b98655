// Per-widget style rules (see WidgetCss.h).
#include "WidgetCss.h"

#include <gtk/gtk.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "CssProvider.h"

namespace korThemes {

namespace {

constexpr const char kProviderKey[] = "kor-widget-css";

void Install(GtkWidget* widget, GtkCssProvider* provider) {
  // A widget that holds the provider already keeps it (the same rules again, as at each enable).
  auto* old = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), kProviderKey));
  if (old != provider) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    if (old) gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(old));
    if (provider) {
      gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
      g_object_set_data_full(G_OBJECT(widget), kProviderKey, g_object_ref(provider), g_object_unref);
    } else {
      g_object_set_data(G_OBJECT(widget), kProviderKey, nullptr);
    }
  }
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) { Install(child, static_cast<GtkCssProvider*>(data)); },
        provider);
  gtk_widget_queue_draw(widget);
}

}  // namespace

void SetWidgetCss(wxWindow* window, const std::string& css) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  // Rules are parsed once a run and shared by every widget given the same text.
  Install(widget, css.empty() ? nullptr : kor::SharedCssProvider(css));
}

void PaintNativeWidgetWith(wxWindow* window, std::function<void(wxDC&)> paint) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  struct Painter {
    wxWindow* window;
    std::function<void(wxDC&)> paint;
  };
  auto onDraw = +[](GtkWidget*, cairo_t* cr, gpointer data) -> gboolean {
    auto* painter = static_cast<Painter*>(data);
    wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    if (!context) return FALSE;
    context->EnableOffset(true);  // one-pixel lines on whole pixels, as on a window's own context
    wxGCDC dc(context);
    dc.SetFont(painter->window->GetFont());
    painter->paint(dc);
    return TRUE;  // the native drawing is replaced
  };
  g_signal_connect_data(widget, "draw", G_CALLBACK(onDraw), new Painter{window, std::move(paint)},
                        [](gpointer data, GClosure*) { delete static_cast<Painter*>(data); }, GConnectFlags(0));
  gtk_widget_queue_draw(widget);
}

}  // namespace korThemes
