// Window command keys taken before a web view's page (see WindowKeysFirst.h).
#include "WindowKeysFirst.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <wx/accel.h>

#include <set>

namespace platform {

namespace {

int KeyCodeOfKeyval(guint keyval) {
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return WXK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return WXK_TAB;
    case GDK_KEY_Return: return WXK_RETURN;
    case GDK_KEY_KP_Enter: return WXK_NUMPAD_ENTER;
    case GDK_KEY_Escape: return WXK_ESCAPE;
    case GDK_KEY_BackSpace: return WXK_BACK;
    case GDK_KEY_Delete: return WXK_DELETE;
    case GDK_KEY_Insert: return WXK_INSERT;
    case GDK_KEY_Home: return WXK_HOME;
    case GDK_KEY_End: return WXK_END;
    case GDK_KEY_Page_Up: return WXK_PAGEUP;
    case GDK_KEY_Page_Down: return WXK_PAGEDOWN;
    case GDK_KEY_Left: return WXK_LEFT;
    case GDK_KEY_Right: return WXK_RIGHT;
    case GDK_KEY_Up: return WXK_UP;
    case GDK_KEY_Down: return WXK_DOWN;
    case GDK_KEY_KP_Left: return WXK_NUMPAD_LEFT;
    case GDK_KEY_KP_Right: return WXK_NUMPAD_RIGHT;
    case GDK_KEY_KP_Up: return WXK_NUMPAD_UP;
    case GDK_KEY_KP_Down: return WXK_NUMPAD_DOWN;
    case GDK_KEY_space: return WXK_SPACE;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return WXK_CONTROL;
    default: break;
  }
  // A character key: its unshifted character, letters in capitals as the toolkit names them.
  const gunichar c = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
  if (c < 0x21 || c == 0x7f) return 0;
  return static_cast<int>(g_unichar_toupper(c));
}

struct KeysFirst {
  wxWindow* view;
  KeepKeyForPage keep;
  // The keys whose press went to the page: their release goes there too. Every other release (of
  // a key whose press ran a window command, or was pressed before the page had the focus, as
  // the Tab and Control of the Control+Tab that brought the page to the front) is the window's.
  std::set<guint16> toPage;
  // Keys of the page's held down when a window command ran (the Control of its chord): their
  // release ends that chord for the window as well, the page still getting it after the press
  // it saw.
  std::set<guint16> heldForCommand;
};

void ReleaseToWindow(KeysFirst& first, GdkEventKey* key) {
  wxKeyEvent event(wxEVT_KEY_UP);
  if (first.view && KeyEventOfNative(key, event)) {
    event.SetEventObject(first.view);
    first.view->HandleWindowEvent(event);
  }
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto* first = static_cast<KeysFirst*>(data);
  wxKeyEvent event(wxEVT_KEY_DOWN);
  wxWindow* owner = nullptr;
  const int command = first->view && KeyEventOfNative(key, event) ? WindowCommandOfKey(first->view, event, &owner) : -1;
  if (command == -1 || !owner || (first->keep && first->keep(command))) {
    first->toPage.insert(key->hardware_keycode);
    return FALSE;
  }
  first->heldForCommand.insert(first->toPage.begin(), first->toPage.end());
  wxCommandEvent run(wxEVT_MENU, command);
  run.SetEventObject(owner);
  owner->HandleWindowEvent(run);
  return TRUE;
}

// The window's releases reach its key handling at once, in their order with the other keys (the
// release of Control after a command's key): the window's Control+Tab walk through the documents
// ends at the release of Control.
gboolean OnKeyRelease(GtkWidget*, GdkEventKey* key, gpointer data) {
  auto* first = static_cast<KeysFirst*>(data);
  if (first->toPage.erase(key->hardware_keycode)) {
    if (first->heldForCommand.erase(key->hardware_keycode)) ReleaseToWindow(*first, key);
    return FALSE;
  }
  ReleaseToWindow(*first, key);
  return TRUE;
}

// Keys still down when the page loses the focus are released elsewhere.
gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
  auto* first = static_cast<KeysFirst*>(data);
  first->toPage.clear();
  first->heldForCommand.clear();
  return FALSE;
}

}  // namespace

bool KeyEventOfNative(const void* gdkEventKey, wxKeyEvent& event) {
  const auto* key = static_cast<const GdkEventKey*>(gdkEventKey);
  if (!key) return false;
  const int code = KeyCodeOfKeyval(key->keyval);
  if (!code) return false;
  event.m_keyCode = code;
  event.m_rawCode = key->keyval;
  event.m_rawFlags = key->hardware_keycode;
  event.SetControlDown((key->state & GDK_CONTROL_MASK) != 0);
  event.SetShiftDown((key->state & GDK_SHIFT_MASK) != 0);
  event.SetAltDown((key->state & GDK_MOD1_MASK) != 0);
  event.SetMetaDown((key->state & GDK_META_MASK) != 0);
  return true;
}

int WindowCommandOfKey(wxWindow* window, const wxKeyEvent& event, wxWindow** owner) {
  for (wxWindow* w = window; w; w = w->GetParent()) {
    const wxAcceleratorTable* table = w->GetAcceleratorTable();
    const int command = table && table->IsOk() ? table->GetCommand(event) : -1;
    if (command != -1) {
      if (owner) *owner = w;
      return command;
    }
    if (w->IsTopLevel()) break;
  }
  return -1;
}

bool TakeWindowKeysFirst(wxWindow* view, void* native, KeepKeyForPage keep) {
  if (!view || !native || !GTK_IS_WIDGET(native)) return false;
  // Lives as long as the native widget (the handler's data goes with it).
  auto* first = new KeysFirst{view, keep, {}, {}};
  g_signal_connect_data(G_OBJECT(native), "key-press-event", G_CALLBACK(OnKeyPress), first,
                        [](gpointer data, GClosure*) { delete static_cast<KeysFirst*>(data); }, GConnectFlags(0));
  g_signal_connect(G_OBJECT(native), "key-release-event", G_CALLBACK(OnKeyRelease), first);
  g_signal_connect(G_OBJECT(native), "focus-out-event", G_CALLBACK(OnFocusOut), first);
  return true;
}

void FocusNativeView(wxWindow* view, void* native) {
  if (view) view->SetFocus();
  if (native && GTK_IS_WIDGET(native)) gtk_widget_grab_focus(GTK_WIDGET(native));
}

}  // namespace platform
