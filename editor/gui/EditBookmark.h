// The bookmark name dialog: a name of up to 40 characters for a new bookmark or a changed one.
#pragma once

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

class EditBookmark : public qmDialog {
 public:
  static constexpr int kOK = 5100;
  static constexpr int kCancel = 5101;
  static constexpr int kNameId = 10907;

  EditBookmark(const wxString& name, wxWindow* parent, bool newBookmark, int id, const wxString& caption,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  // The name given at creation; the field's text once OK is pressed.
  wxString name;
  bool newBookmark = false;
  wxTextCtrl* nameField = nullptr;
  wxStaticText* hint = nullptr;

 private:
  void OnOkClick(wxCommandEvent& event);
};

// The name of a new bookmark (empty at first) or of one being changed (`editing`); false on
// Cancel, when the name stays as it was.
bool qmAskBookmarkName(wxWindow* parent, wxString& name, bool editing);
