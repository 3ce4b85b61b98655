// A text field that switches the main window's menu bar off while it has the keyboard focus, so
// that keys typed into it never reach a menu accelerator.
#pragma once
#include <wx/textctrl.h>

class qmTextCtrlAcceleratorBlocker : public wxTextCtrl {
 public:
  qmTextCtrlAcceleratorBlocker(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               long style = 0);
  // True while this field holds the menu bar switched off.
  bool IsBlocking() const { return blocking_; }

 private:
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  bool blocking_ = false;

  wxDECLARE_EVENT_TABLE();
};
