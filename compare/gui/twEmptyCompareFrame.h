// The base of the two empty compare frame controls (text and binary), which exist to be
// creatable by name; nothing in the program makes one.
#pragma once
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/icon.h>

class twEmptyCompareFrame : public wxControl {
 public:
  bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = 0);
  void Init() {}
  void CreateControls() {}
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
};
