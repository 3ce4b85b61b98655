// The base of the editor's dialogs: the key rules of korDialog, with Escape also caught before
// the dialog's own event table, Enter that can be switched off per dialog, and buttons sized
// alike when the dialog is created.
#pragma once
#include <vector>

#include <wx/dialog.h>

class wxStdDialogButtonSizer;

class qmDialog : public wxDialog {
 public:
  qmDialog() = default;
  qmDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
           const wxString& name = wxDialogNameStr)
      : wxDialog(parent, id, title, pos, size, style, name) {}

  void AutoSizeButtons();
  // A plain Enter then does nothing at all.
  void DisableDefaultEnterKey() { enterDisabled = true; }

 protected:
  bool TryBefore(wxEvent& event) override;
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCreate(wxWindowCreateEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCommandEvent& event);

  std::vector<int> buttonIds;
  int alignButtonId = 0;
  bool enterDisabled = false;

 private:
  wxDECLARE_DYNAMIC_CLASS(qmDialog);
  wxDECLARE_EVENT_TABLE();
};

// The standard row of "&OK" (the default) and "Cancel" of a dialog.
wxStdDialogButtonSizer* qmOkCancelButtons(wxWindow* dialog);
