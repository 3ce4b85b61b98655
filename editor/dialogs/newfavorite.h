// Asks for a new find or replace favourite: a title (which may be empty) and its contents
// (which may not).
#pragma once

#include "qmDialog.h"

class wxTextCtrl;

class NewFavorite : public qmDialog {
 public:
  enum { ID_DIALOG = 10164, ID_TITLE = 10165, ID_CONTENTS = 10166 };

  NewFavorite() { Init(); }
  NewFavorite(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id = ID_DIALOG, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void Init();
  void CreateControls();

  wxString GetTitle() const;
  wxString GetContents() const;

  wxTextCtrl* titleField = nullptr;
  wxTextCtrl* contentsField = nullptr;

  // Ends with OK unless the contents are empty, which is reported and keeps the dialog open.
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);

 private:
  wxDECLARE_EVENT_TABLE();
};
