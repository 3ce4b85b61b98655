// The dialogs of hex mode: the byte count and direction of Hex Insert/Delete, and the value of
// the hex Go To; and the prompts through which the view asks for them (tests answer those).
#pragma once

#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

// A byte-count field and a radio box Insert (0, the default) / Delete (1); OK ends with 5100.
class dlgHexInsertDelete : public qmDialog {
 public:
  static constexpr int kOK = 5100;
  dlgHexInsertDelete(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                     long style = wxDEFAULT_DIALOG_STYLE);

  wxTextCtrl* countText = nullptr;
  wxRadioBox* direction = nullptr;

 private:
  void OnOK(wxCommandEvent& event);
};

// One value field; the modal result is wxID_OK or wxID_CANCEL.
class dlgHexGoto : public qmDialog {
 public:
  dlgHexGoto(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  wxTextCtrl* value = nullptr;
};

// What the hex commands ask the user. The default shows the dialogs; tests set their own.
class qmHexPrompts {
 public:
  virtual ~qmHexPrompts() = default;
  // The count text (preset) and whether to delete; false on Cancel.
  virtual bool AskInsertDelete(wxWindow* parent, wxString& countText, bool& remove);
  // The value text (preset); false on Cancel.
  virtual bool AskGoto(wxWindow* parent, wxString& value);

  static qmHexPrompts& Current();
  // Null puts the dialogs back.
  static void Set(qmHexPrompts* prompts);
};
