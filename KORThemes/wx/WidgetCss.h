// Per-widget style rules for native controls that keep their GTK widget but take the theme's
// colours: a provider on the widget and every widget inside it (a combo box's entry and button,
// a multi-line field's text view), replaced on each call; widgets given the same rules share one.
#pragma once
#include <wx/window.h>

#include <wx/dc.h>

#include <functional>
#include <string>

namespace korThemes {

// Installs `css` on the window's widget tree in place of what an earlier call installed; an
// empty text only removes it. Nothing happens without a native widget.
void SetWidgetCss(wxWindow* window, const std::string& css);

// Lets a control that keeps its native widget paint the widget whole: `paint` draws on a
// context in the widget's coordinates, with the window's font, in place of the native drawing
// (children included). The toolkit sends native controls no paint events on this platform.
void PaintNativeWidgetWith(wxWindow* window, std::function<void(wxDC&)> paint);

}  // namespace korThemes
