// The folder filter dialog and the editor of the extension groups file "nfgroups.lst", and the
// group menu both the filter and the new-folder dialogs pop up from that file.
#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "qmDialog.h"

class wxDialog;
class wxMenu;
class wxTextCtrl;

// Menu ids of the group menu: an entry's id is kExtensionEntryFirst plus the index of its filter
// text in the pattern list.
enum {
  kExtensionEditList = 10666,
  kExtensionCancel = 10667,
  kExtensionEntryFirst = 10668,
};

// Ends a dialog shown modally, or hides one shown modelessly, with `code`.
void qmEndProjectDialog(wxDialog* dialog, int code);

// The groups file in the configuration folder.
wxString qmExtensionGroupsPath();
// The text the editor shows for an empty groups file.
wxString qmExtensionGroupsDefaultText();
// Makes `path` the groups file's path when it is empty; true when the file exists or was made
// (empty), else shows "Unable to retrieve filter list" with `icon` and returns false.
bool qmExtensionGroupsCheck(wxString& path, long icon);
// The group menu of the file: one submenu per group in file order, each entry's value appended
// to `patterns` (ids follow the list), then a separator (when `separatorAlways` or there was a
// group), "Edit List..." and "Cancel". The caller owns the menu.
wxMenu* qmExtensionGroupsMenu(const wxString& path, wxArrayString& patterns, bool separatorAlways);

class FolderExtensions : public qmDialog {
 public:
  enum { ID_TEXT = 10667, ID_DEFAULTS = 10668 };

  FolderExtensions();
  FolderExtensions(wxWindow* parent, int id = 10666, const wxString& caption = _("New Folder  - Extension Groups"),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  // The groups file into the text field (the default list when the file is empty); a file
  // that cannot be read leaves the field as it was.
  void GetFileContents();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* text = nullptr;
  wxString path;

 private:
  void OnDefaultList(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(FolderExtensions);
  wxDECLARE_EVENT_TABLE();
};

class FileFilter : public qmDialog {
 public:
  enum { ID_LABEL = 10665, ID_FILTER = 10661, ID_BROWSE = 10662 };

  FileFilter() = default;
  FileFilter(wxWindow* parent, int id = 10660, const wxString& caption = _("File Filter"),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  ~FileFilter() override;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  bool CheckFilters();
  // Builds the group menu anew (kept in `menu`) and pops it up unless `popup` is false.
  void BuildMenu(bool popup);
  // A command of the group menu.
  void OnMenuCommand(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* filter = nullptr;
  wxString groupsPath;
  wxArrayString patterns;
  wxMenu* menu = nullptr;
  FolderExtensions* editor = nullptr;

 private:
  void OnBrowseFilter(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event) { event.Skip(); }
  void OnCancel(wxCommandEvent& event) { event.Skip(); }

  wxDECLARE_DYNAMIC_CLASS(FileFilter);
  wxDECLARE_EVENT_TABLE();
};
