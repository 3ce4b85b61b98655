// Bringing a top-level window in front of the user (see WindowPresent.h).
#include "WindowPresent.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace platform {

void PresentWindow(wxTopLevelWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget || !window->IsShown() || !gtk_widget_get_realized(widget)) return;
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  if (gdkWindow && GDK_IS_X11_WINDOW(gdkWindow)) {
    time = gdk_x11_display_get_user_time(gdk_window_get_display(gdkWindow));
    if (time == GDK_CURRENT_TIME) time = gdk_x11_get_server_time(gdkWindow);
  }
#endif
  gtk_window_present_with_time(GTK_WINDOW(widget), time);
}

}  // namespace platform
