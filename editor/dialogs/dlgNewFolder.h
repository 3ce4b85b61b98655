// The dialog that chooses a folder on disk, and its filter, for the open project. Its callers
// add the folder and store its filter; the remote-link group stays hidden.
#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "qmDialog.h"

class FolderExtensions;
class qmProject;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxMenu;
class wxStaticText;
class wxTextCtrl;

class NewFolder : public qmDialog {
 public:
  enum {
    ID_FOLDER_LABEL = 10644,
    ID_FOLDER = 10634,
    ID_FOLDER_BROWSE = 10635,
    ID_FILTER_LABEL = 10645,
    ID_FILTER = 10636,
    ID_FILTER_BROWSE = 10637,
    ID_LINK = 10639,
    ID_ACCOUNT_LABEL = 10646,
    ID_ACCOUNT = 10640,
    ID_REMOTE_LABEL = 10647,
    ID_REMOTE = 10641,
    ID_RECURSION_LABEL = 10648,
    ID_RECURSION = 10642,
  };

  NewFolder() = default;
  NewFolder(wxWindow* parent, int id = 10633, const wxString& caption = _("New Folder"),
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~NewFolder() override;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void EnableLinkControls(bool enable);
  void EnableControls(bool enable);
  void ClearLinkFields();
  bool CheckFilters();
  // The project writes both of its files.
  void WriteSettings();
  // Builds the filter menu anew (kept in `menu`) and pops it up unless `popup` is false.
  void BuildMenu(bool popup);
  void OnMenuCommand(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* folder = nullptr;
  wxButton* folderBrowse = nullptr;
  wxStaticText* filterLabel = nullptr;
  wxTextCtrl* filter = nullptr;
  wxButton* filterBrowse = nullptr;
  wxCheckBox* link = nullptr;
  wxStaticText* accountLabel = nullptr;
  wxComboBox* account = nullptr;
  wxStaticText* remoteLabel = nullptr;
  wxTextCtrl* remote = nullptr;
  wxStaticText* recursionLabel = nullptr;
  wxTextCtrl* recursion = nullptr;
  wxButton* okButton = nullptr;
  wxButton* cancelButton = nullptr;
  qmProject* project = nullptr;
  FolderExtensions* editor = nullptr;
  wxString groupsPath;
  wxMenu* menu = nullptr;
  wxArrayString filters;

 private:
  void OnBrowseFolder(wxCommandEvent& event);
  void OnBrowseFolderFilter(wxCommandEvent& event);
  void OnLinkCheck(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(NewFolder);
  wxDECLARE_EVENT_TABLE();
};
