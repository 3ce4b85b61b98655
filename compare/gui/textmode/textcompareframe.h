// An empty text compare frame control, creatable by name; nothing in the program makes one.
#pragma once
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/icon.h>

class TextCompareFrame : public wxControl {
 public:
  // Two-step construction: no native window exists after this form, so Create must follow before
  // the control is used. Creation by class name starts here as well.
  TextCompareFrame() { Init(); }
  TextCompareFrame(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0) {
    // The result of Create does not leave the constructor; a caller that needs it uses the default
    // constructor and calls Create itself.
    Init();
    Create(parent, id, pos, size, style);
  }
  bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = 0);
  void Init() {}
  void CreateControls() {}
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  wxDECLARE_DYNAMIC_CLASS(TextCompareFrame);
  wxDECLARE_EVENT_TABLE();
};
