// Theme colours for the selected rows of the generic list and tree controls. The toolkit draws
// a selected row through the renderer's item selection rectangle, handed the window it draws
// in; a renderer of ours fills that rectangle in the registered colours for controls that
// registered them and leaves every other window to the platform renderer.
#pragma once
#include <wx/colour.h>
#include <wx/window.h>

namespace kor {

struct SelectionColours {
  wxColour text;                // 1: text of a selected row while the control has the focus
  wxColour background;          // 2: its background
  wxColour inactiveText;        // 3: text of a selected row without the focus
  wxColour inactiveBackground;  // 4: its background
};

// Registers or replaces a control's colours; they are forgotten when the control is destroyed.
// The control is a generic tree or list control (for a list, the rows are drawn in its main
// window, found through its parent). The caller refreshes the control.
void SetSelectionColours(wxWindow* control, const SelectionColours& colours);
void ClearSelectionColours(wxWindow* control);
// The colours for the window the renderer was handed, or null. Only the address is compared:
// a window destroyed since gives null.
const SelectionColours* FindSelectionColours(const wxWindow* drawnIn);

}  // namespace kor
