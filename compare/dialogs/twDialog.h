// The base of the compare program's own dialogs: Return presses the affirmative button, Escape
// presses Cancel or closes the dialog, and listed buttons are given one size when the dialog's
// windows are created. The key rules are the ones every dialog base of the suite shares.
#pragma once
#include <functional>
#include <vector>

#include <wx/dialog.h>

class twDialog : public wxDialog {
 public:
  twDialog() = default;
  twDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
           const wxString& name = wxDialogNameStr)
      : wxDialog(parent, id, title, pos, size, style, name) {}

  void AutoSizeButtons();

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCreate(wxWindowCreateEvent& event);
  void OnCharHook(wxKeyEvent& event);

  std::vector<int> buttonIds;
  int alignButtonId = 0;

 private:
  wxDECLARE_DYNAMIC_CLASS(twDialog);
  wxDECLARE_EVENT_TABLE();
};

// The creation steps the compare dialogs share: command events stop at the dialog, the window
// is made with the name "dialog", `createControls` fills it, and it takes its sizer's size and
// is centred.
void twCreateDialogWindow(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style,
                          const std::function<void()>& createControls);
