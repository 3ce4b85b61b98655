// The dialogs of Add Indents and Remove Indents: the count of spaces to add to, or of spaces and
// tabs to take from, every selected line; and the prompts through which the view asks for them
// (tests answer those).
#pragma once

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

class dlgAddIndents : public qmDialog {
 public:
  dlgAddIndents() = default;
  dlgAddIndents(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxStaticText* numIndentsText = nullptr;
  wxTextCtrl* numIndents = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgAddIndents);
};

class dlgRemoveIndents : public qmDialog {
 public:
  dlgRemoveIndents() = default;
  dlgRemoveIndents(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize,
                   long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxCheckBox* allIndents = nullptr;
  wxStaticText* removeIndentsText = nullptr;
  wxTextCtrl* numIndents = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgRemoveIndents);
};

// What the indent commands ask the user. The default shows the dialogs; tests set their own.
// Each answer is false on Cancel; the count field comes preset and is handed back as typed.
class qmIndentPrompts {
 public:
  virtual ~qmIndentPrompts() = default;
  virtual bool AskAddIndents(wxWindow* parent, wxString& count);
  // `all`: the "Remove all indents" box (unchecked when the dialog opens).
  virtual bool AskRemoveIndents(wxWindow* parent, wxString& count, bool& all);

  static qmIndentPrompts& Current();
  // Null puts the dialogs back.
  static void Set(qmIndentPrompts* prompts);
};
