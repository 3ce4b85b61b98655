// An empty text compare frame control.
#include "textcompareframe.h"

#include <wx/validate.h>

wxIMPLEMENT_DYNAMIC_CLASS(TextCompareFrame, wxControl);

wxBEGIN_EVENT_TABLE(TextCompareFrame, wxControl)
wxEND_EVENT_TABLE()

bool TextCompareFrame::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style) {
  // The window name is the fixed text "control", so a search by name cannot tell one of these
  // frames from another.
  return wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
}
