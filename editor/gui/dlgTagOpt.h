// The tag file options: the default tag file, the ctags program and its parameters ("%fi" the
// list of files to tag, "%fo" the tag file). Opening the dialog fills empty settings with their
// defaults at once; OK stores the three fields as typed.
#pragma once

#include <wx/textctrl.h>

#include "qmDialog.h"

class dlgTagOpt : public qmDialog {
 public:
  dlgTagOpt() { Init(); }
  dlgTagOpt(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  void Init();
  void CreateControls();

  // Empty settings take their defaults: the editor's "tags.lst", the ctags program that answers
  // "--version" (quoted), "-L %fi -f %fo".
  void LoadSetting();
  // The three fields into their settings, as typed.
  void SaveSetting();

  wxTextCtrl* m_tagFile = nullptr;
  wxTextCtrl* m_exePath = nullptr;
  wxTextCtrl* m_parameters = nullptr;

 private:
  void OnOkClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgTagOpt);
  wxDECLARE_EVENT_TABLE();
};
