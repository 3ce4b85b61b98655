// Work a menu needs done before it first shows (see MenuShow.h).
#include "MenuShow.h"

#include <gtk/gtk.h>

#include <utility>

namespace platform {

namespace {

struct FirstShow {
  std::function<void()> then;
  gulong signal = 0;
};

// The menu widget's "show" comes before the toolkit sizes, places and maps its popup window, on
// every way a menu opens.
void OnShow(GtkWidget* widget, gpointer data) {
  auto* first = static_cast<FirstShow*>(data);
  std::function<void()> then = std::move(first->then);
  // (frees `first` once this call is over)
  g_signal_handler_disconnect(widget, first->signal);
  if (then) then();
}

void FreeFirstShow(gpointer data, GClosure*) { delete static_cast<FirstShow*>(data); }

}  // namespace

void BeforeMenuFirstShows(wxMenu* menu, std::function<void()> then) {
  if (!menu || !menu->m_menu || !then) return;
  auto* first = new FirstShow{std::move(then)};
  first->signal =
      g_signal_connect_data(menu->m_menu, "show", G_CALLBACK(OnShow), first, FreeFirstShow, GConnectFlags(0));
}

}  // namespace platform
