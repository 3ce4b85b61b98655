// A window's default attributes kept until its style can have changed (see the header).
#include "DefaultAttributesCache.h"

#include <gtk/gtk.h>

namespace kor {

DefaultAttributesCache::~DefaultAttributesCache() { Unwatch(); }

bool DefaultAttributesCache::Watch(const wxWindow* win) {
  GtkWidget* widget = win ? win->GetHandle() : nullptr;
  if (!widget) return false;
  if (m_widget == widget) return true;
  Unwatch();
  m_widget = widget;
  g_object_add_weak_pointer(G_OBJECT(widget), &m_widget);
  g_signal_connect(widget, "style-updated", G_CALLBACK(OnStyleUpdated), this);
  return true;
}

void DefaultAttributesCache::Unwatch() {
  // Cleared before the early return, so an answer kept for a widget that has since gone is dropped
  // as well.
  m_kept = false;
  if (!m_widget) return;
  g_signal_handlers_disconnect_by_data(m_widget, this);
  // Without this, GObject would still write null to m_widget when the old widget goes, though the
  // cache may by then watch another or be destroyed.
  g_object_remove_weak_pointer(G_OBJECT(m_widget), &m_widget);
  m_widget = nullptr;
}

void DefaultAttributesCache::OnStyleUpdated(void*, void* self) {
  static_cast<DefaultAttributesCache*>(self)->Drop();
}

}  // namespace kor
