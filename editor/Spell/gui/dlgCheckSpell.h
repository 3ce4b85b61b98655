// The dialog of the spell check for one misspelled word: the word, the dictionary's
// suggestions and the "Change To:" text, and the six answers (skip, change, change all,
// ignore all, learn, cancel). It changes nothing itself: the caller reads `m_action` and the
// "changeTo" text after it ends.
#pragma once

#include <wx/arrstr.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

class dlgCheckSpell : public qmDialog {
 public:
  // The answers (5 is not used).
  enum Action { kChange = 0, kChangeAll = 1, kSkip = 2, kIgnoreAll = 3, kLearn = 4, kCancel = 6 };
  // The ids of the answer buttons.
  enum { ID_SKIP = 10362, ID_CHANGE, ID_IGNOREALL, ID_CHANGEALL, ID_LEARN, ID_SUGGESTIONS };

  dlgCheckSpell() = default;
  dlgCheckSpell(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  void CreateControls();

  // The replacement the user chose or typed.
  wxString GetChangeTo() const { return changeTo_ ? changeTo_->GetValue() : wxString(); }

  wxString m_word;
  wxArrayString m_suggestions;
  int m_action = kCancel;

  wxTextCtrl* mispelledWord_ = nullptr;
  wxTextCtrl* changeTo_ = nullptr;
  wxListBox* changeSug_ = nullptr;

  void OnInitDialog(wxInitDialogEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnSkip(wxCommandEvent& event);
  void OnChange(wxCommandEvent& event);
  void OnSuggestionSelected(wxCommandEvent& event);
  void OnSuggestionDoubleClicked(wxCommandEvent& event);
  void OnIgnoreAll(wxCommandEvent& event);
  void OnChangeAll(wxCommandEvent& event);
  void OnLearn(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  // Ends the dialog with the answer (also when it is shown without a modal loop).
  void Finish(int action, int code);

  wxDECLARE_DYNAMIC_CLASS(dlgCheckSpell);
  wxDECLARE_EVENT_TABLE();
};
