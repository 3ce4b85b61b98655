// The platform input method's composition for windows that draw their own text. GTK's input
// context of a custom window reports committed text as character events; with composition
// turned on, every change of the text being composed also reaches the window as a
// wxEVT_INPUT_METHOD command event: its string is the whole composition (empty when it
// ends) and its integer is non-zero when the composition is shown underlined.
#pragma once
#include <wx/event.h>

class wxWindow;

wxDECLARE_EVENT(wxEVT_INPUT_METHOD, wxCommandEvent);

namespace kor {

// Turns composition on for a window made by the toolkit as a custom window (not a native
// control); false when the window has no input context.
bool EnableInputMethodComposition(wxWindow* window);

// Has the window's input method drop the composition it holds (the text it was composed into
// is gone); the composition's end reaches the window as an empty composition.
void ResetInputMethodComposition(wxWindow* window);

}  // namespace kor
