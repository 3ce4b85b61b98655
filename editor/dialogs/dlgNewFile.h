// The dialog that makes a new, empty file in a folder; its caller adds the file to the project.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "qmDialog.h"

class wxButton;
class wxTextCtrl;

// The file name without slashes and backslashes, trimmed at both ends.
wxString qmNewFileCleanName(wxString name);
// The folder with "/" appended unless it ends with "/" or "\".
wxString qmNewFileCompleteFolder(wxString folder);

class NewFile : public qmDialog {
 public:
  enum { ID_NAME_LABEL = 10654, ID_NAME = 10653, ID_PATH_LABEL = 10656, ID_PATH = 10655, ID_BROWSE = 10657 };

  NewFile() = default;
  NewFile(wxWindow* parent, int id = 10652, const wxString& caption = _("New File"),
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
          long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void SetProjDirectory(const wxString& dir) { projectDirectory = dir; }
  void OnTextChange(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* name = nullptr;
  wxTextCtrl* path = nullptr;
  wxButton* okButton = nullptr;
  wxString projectDirectory;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnBrowseDir(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(NewFile);
  wxDECLARE_EVENT_TABLE();
};
