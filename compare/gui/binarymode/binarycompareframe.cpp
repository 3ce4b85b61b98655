// An empty binary compare frame control.
#include "binarycompareframe.h"

#include <wx/validate.h>

// Registers the class with the toolkit's run-time type information, so that wxCreateDynamicObject
// can make one from its name through the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(BinaryCompareFrame, wxControl);

wxBEGIN_EVENT_TABLE(BinaryCompareFrame, wxControl)
wxEND_EVENT_TABLE()

bool BinaryCompareFrame::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style) {
  return wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
}
