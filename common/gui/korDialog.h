// The dialog base of the maker's libraries: Enter presses the affirmative button, Escape
// presses Cancel or closes the dialog, and the Close command does what Escape does.
#pragma once
#include <vector>

#include <wx/dialog.h>

class korDialog : public wxDialog {
 public:
  korDialog() = default;
  korDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
            const wxString& name = wxDialogNameStr)
      : wxDialog(parent, id, title, pos, size, style, name) {}

  // Gives the buttons of `buttonIds` the largest width and height among them and the vertical
  // position of the button `alignButtonId`; each keeps its size before as its minimum size.
  void AutoSizeButtons();

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCreate(wxWindowCreateEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCommandEvent& event);

  std::vector<int> buttonIds;
  int alignButtonId = 0;

 private:
  wxDECLARE_DYNAMIC_CLASS(korDialog);
  wxDECLARE_EVENT_TABLE();
};

namespace kor {

// The dialogs' shared key rules. `dialog` is the dialog the key or command reached.
// Escape: with the escape id wxID_NONE nothing happens (false); with wxID_ANY an enabled,
// shown Cancel button is pressed, else the dialog is asked to close; with any other id the
// dialog is asked to close. True when the key or command was used.
bool ApplyEscapeRule(wxDialog* dialog);
// Enter without modifiers presses the enabled, shown affirmative button; true when it did.
bool ApplyEnterRule(wxDialog* dialog, const wxKeyEvent& event);
// Escape and Return by the two rules above; any other key, or a key neither rule uses, goes on.
void ApplyKeyRules(wxDialog* dialog, wxKeyEvent& event);
// AutoSizeButtons for any dialog.
void AutoSizeButtons(wxWindow* dialog, const std::vector<int>& buttonIds, int alignButtonId);

}  // namespace kor
