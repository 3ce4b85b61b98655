// Text fields without a focus ring, for fields that sit inside a painted cell (the grid's cell
// editor): a style rule on the field keeps its unfocused border when it has the focus.
#pragma once
#include <wx/window.h>

namespace platform {

// Drops the focus ring of a single-line text field. Other windows (multi-line fields included)
// are left alone. True when the rule was applied.
bool RemoveHighlightFromTextControl(wxWindow* window);

}  // namespace platform
