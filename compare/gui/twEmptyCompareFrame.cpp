// The base of the empty compare frame controls.
#include "twEmptyCompareFrame.h"

#include <wx/validate.h>

bool twEmptyCompareFrame::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style) {
  return wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "control");
}
