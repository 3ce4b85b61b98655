// Hooks into the toolkit extensions (see ThemeHooks.h).
#include "ThemeHooks.h"

#include "ThemeColorsWx.h"

namespace korThemes {

namespace {
ScrollBarThemeHook g_scrollBarHook = nullptr;
}

void SetScrollBarThemeHook(ScrollBarThemeHook hook) { g_scrollBarHook = hook; }
ScrollBarThemeHook GetScrollBarThemeHook() { return g_scrollBarHook; }

void LeaveRegistryOnDestroy(wxWindow* window, ThemableControl* control, wxWindowDestroyEvent& event) {
  if (event.GetEventObject() == window) control->NotifyDestroy();
  event.Skip();
}

void ThemeOwnScrollBars(wxWindow* window, const ThemePropertyScrollBar& reader, const Color& background) {
  if (!window || !g_scrollBarHook) return;
  for (int orientation : {wxVERTICAL, wxHORIZONTAL})
    if (window->HasScrollbar(orientation))
      g_scrollBarHook(window, orientation, true, wxCol(reader.knob), wxCol(reader.knobHighlighted), wxCol(background));
}

}  // namespace korThemes
