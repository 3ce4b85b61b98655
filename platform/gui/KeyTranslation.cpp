// Unmodified key characters through GDK's key map (see KeyTranslation.h).
#include "KeyTranslation.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#endif

namespace platform {

wxUniChar KeyCodeCharacter(unsigned hardwareKeycode, int group) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(display);
  guint keyval = 0;
  if (!gdk_keymap_translate_keyboard_state(keymap, hardwareKeycode, static_cast<GdkModifierType>(0), group, &keyval,
                                           nullptr, nullptr, nullptr))
    return 0;
  return wxUniChar(static_cast<wxUint32>(gdk_keyval_to_unicode(keyval)));
}

int CurrentKeyboardGroup() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display)) {
    XkbStateRec state;
    if (XkbGetState(GDK_DISPLAY_XDISPLAY(display), XkbUseCoreKbd, &state) == Success) return state.group;
  }
#endif
  return 0;
}

wxUniChar KeyCharIgnoringModifiers(const wxKeyEvent& event) {
  const wxUniChar own = event.GetUnicodeKey();
  if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE) return own;
  const wxUniChar c = KeyCodeCharacter(event.GetRawKeyFlags(), CurrentKeyboardGroup());
  return c == 0 ? own : c;
}

}  // namespace platform
