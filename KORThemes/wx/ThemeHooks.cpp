// Hooks into the toolkit extensions (see ThemeHooks.h).
#include "ThemeHooks.h"

#include "ScrollBarTheme.h"
#include "ThemeColorsWx.h"

namespace korThemes {

namespace {
// The toolkit extensions' scroll bar theming unless a caller installs another hook.
ScrollBarThemeHook g_scrollBarHook = &kor::SetScrollBarThemeColors;
}

void SetScrollBarThemeHook(ScrollBarThemeHook hook) { g_scrollBarHook = hook; }
ScrollBarThemeHook GetScrollBarThemeHook() { return g_scrollBarHook; }

void LeaveRegistryOnDestroy(wxWindow* window, ThemableControl* control, wxWindowDestroyEvent& event) {
  if (event.GetEventObject() == window) control->NotifyDestroy();
  event.Skip();
}

void ThemeOwnScrollBars(wxWindow* window, const ThemePropertyScrollBar& reader, const Color& background) {
  if (!window || !g_scrollBarHook) return;
  // Both bars, also one hidden for now: it keeps its colours when it shows up later. The hook
  // leaves out bars the window does not have.
  for (int orientation : {wxVERTICAL, wxHORIZONTAL})
    g_scrollBarHook(window, orientation, true, wxCol(reader.knob), wxCol(reader.knobHighlighted), wxCol(background));
}

}  // namespace korThemes
