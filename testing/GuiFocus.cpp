/*
 * Sets the X11 input focus directly through Xlib, bypassing the toolkit.
 */
#include "GuiFocus.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <X11/Xlib.h>

namespace qmtest {
void TakeInputFocus(wxTopLevelWindow* window) {
  if (!window) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
  // The GdkWindow is null until the widget is realized.
  if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return;
  Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
  XSetInputFocus(display, GDK_WINDOW_XID(gdkWindow), RevertToParent, CurrentTime);
  // Xlib buffers requests, so without this the focus change could wait unsent.
  XFlush(display);
}
}  // namespace qmtest
