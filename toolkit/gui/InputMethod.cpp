/*
 * Turns the changes of a GTK input context's preedit text into wxEVT_INPUT_METHOD events.
 * EnableInputMethodComposition switches preedit on and connects two handlers that carry the window
 * as their data. A preedit change is read back from the context and handled by the window before
 * the signal returns, while key releases go the other way, into the context.
 */
#include "InputMethod.h"

#include <gtk/gtk.h>
#include <wx/window.h>

wxDEFINE_EVENT(wxEVT_INPUT_METHOD, wxCommandEvent);

namespace {

// Walks the attribute ranges and stops at the first with an underline of any style, so one
// underlined part marks the whole composition.
bool korInputMethodUnderlined(PangoAttrList* attrs) {
  if (!attrs) return false;
  bool underlined = false;
  PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
  do {
    auto* attr = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE));
    if (attr && attr->value != PANGO_UNDERLINE_NONE) underlined = true;
  } while (!underlined && pango_attr_iterator_next(it));
  pango_attr_iterator_destroy(it);
  return underlined;
}

void korInputMethodPreeditChanged(GtkIMContext* context, gpointer data) {
  auto* window = static_cast<wxWindow*>(data);
  gchar* text = nullptr;
  PangoAttrList* attrs = nullptr;
  gint cursor = 0;
  gtk_im_context_get_preedit_string(context, &text, &attrs, &cursor);
  wxCommandEvent event(wxEVT_INPUT_METHOD, window->GetId());
  event.SetEventObject(window);
  event.SetString(wxString::FromUTF8(text ? text : ""));
  event.SetInt(text && *text && korInputMethodUnderlined(attrs) ? 1 : 0);
  // Text and attributes are owned here; the event holds its own copy of the string, so both can go
  // before handlers run.
  g_free(text);
  if (attrs) pango_attr_list_unref(attrs);
  window->GetEventHandler()->ProcessEvent(event);
}

// The toolkit hands key presses to the input context but not releases; a composition started
// with modifiers (Ctrl+Shift+U) goes on only once the context sees them released.
gboolean korInputMethodKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<wxWindow*>(data);
  return window->m_imContext && gtk_im_context_filter_keypress(window->m_imContext, event) ? TRUE : FALSE;
}

}  // namespace

namespace kor {

bool EnableInputMethodComposition(wxWindow* window) {
  if (!window || !window->m_imContext) return false;
  gtk_im_context_set_use_preedit(window->m_imContext, TRUE);
  // Each call connects again, so a second one for the same window would report every change twice.
  g_signal_connect(window->m_imContext, "preedit-changed", G_CALLBACK(korInputMethodPreeditChanged), window);
  if (GtkWidget* widget = window->m_focusWidget ? window->m_focusWidget : window->m_wxwindow)
    g_signal_connect(widget, "key-release-event", G_CALLBACK(korInputMethodKeyRelease), window);
  return true;
}

void ResetInputMethodComposition(wxWindow* window) {
  if (window && window->m_imContext) gtk_im_context_reset(window->m_imContext);
}

}  // namespace kor
