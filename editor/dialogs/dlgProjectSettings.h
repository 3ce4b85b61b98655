// The project settings dialog: the project's folders, group folders, directory folders and
// files with the buttons that change them, and the word-file folder, tag-file and folder
// options. Every way out stores the settings in the project's shared file.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/treectrl.h>

#include "qmDialog.h"

class FileFilter;
class qmProject;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

struct PROJECT_SETTINGS {
  wxString wordFileFolder;
  wxString tagFile;
  int ctagsSupport = 0;
  int createTagFile = 0;
  wxString filter;
  int includeSubDirectories = 0;
  wxString projectDirectory;
};

// The kinds of the tree's nodes.
enum {
  kProjectNodeFolder = 1,
  kProjectNodeFile = 2,
  kProjectNodeRoot = 7,
  kProjectNodeDirSub = 8,
  kProjectNodeDirFile = 9,
  kProjectNodeDirectory = 10,
  kProjectNodeRemote = 12,
};

// A node's kind and path: the folder key of a group folder, the filter key of a directory
// folder (parent key, " - ", directory; the directory alone at the top), the full path of a
// file; empty for the root. `folder` and `entry` name the entry in the project.
class qmProjectNodeData : public wxTreeItemData {
 public:
  qmProjectNodeData(int k, const wxString& p, const wxString& f = wxString(), const wxString& e = wxString())
      : kind(k), path(p), folder(f), entry(e) {}
  int kind;
  wxString path;
  wxString folder;
  wxString entry;
};

class ProjectSettings : public qmDialog {
 public:
  enum {
    ID_TREE = 10613,
    ID_BROWSE_PROJDIR = 10616,
    ID_OPEN = 10617,
    ID_ADD_FOLDER = 10618,
    ID_ADD_GROUP_FOLDER = 10091,
    ID_ADD_FILES = 10619,
    ID_ACTIVE_FILE = 10620,
    ID_ALL_OPEN_FILES = 10621,
    ID_REMOVE = 10622,
    ID_FILTER = 10623,
    ID_REFRESH = 10624,
    ID_BROWSE_WORDFILE = 10627,
    ID_CTAGS_SUPPORT = 10000,
    ID_BROWSE_CTAGS = 10629,
    ID_CREATE_CTAG = 10630,
    ID_INCLUDE_SUBFOLDERS = 10632,
  };

  ProjectSettings() = default;
  ProjectSettings(wxWindow* parent, int id = 10608, const wxString& caption = _("Project Settings"),
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void SetProject(qmProject* p) { project = p; }
  void SetRootLabel(const wxString& label) { rootLabel = label; }
  void LoadSettings();
  void WriteSettings();
  void UpdateDisplay();
  void EnableCTagCtrls(bool enable);
  // The tree made again from the project under the root label.
  void UpdateTree();
  // The node's path; empty for the root or an invalid node.
  wxString GetFullPath(const wxTreeItemId& node) const;
  int NodeKind(const wxTreeItemId& node) const;
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  void OnTreectrlSelChanged(wxTreeEvent& event);
  void OnBrowseProjDir(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnAddFolder(wxCommandEvent& event);
  void OnAddGroupFolder(wxCommandEvent& event);
  void OnFileAdd(wxCommandEvent& event);
  void OnActiveFile(wxCommandEvent& event);
  void OnAddAllOpenFiles(wxCommandEvent& event);
  void OnRemove(wxCommandEvent& event);
  void OnFilter(wxCommandEvent& event);
  void OnRefresh(wxCommandEvent& event);
  void OnBrowseWordFile(wxCommandEvent& event);
  void OnCTagsSupport(wxCommandEvent& event);
  void OnBrowseCTagsFile(wxCommandEvent& event);
  void OnCreateCtag(wxCommandEvent& event);
  void OnIncludeSubFolders(wxCommandEvent& event);
  void OnCloseButtonClick(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnHelpClick(wxCommandEvent& event);

  qmProject* project = nullptr;
  wxString rootLabel;
  PROJECT_SETTINGS settings;
  FileFilter* filterDialog = nullptr;

  wxTextCtrl* projectDir = nullptr;
  wxTreeCtrl* tree = nullptr;
  wxButton* browseProjDir = nullptr;
  wxButton* openButton = nullptr;
  wxButton* addFolder = nullptr;
  wxButton* addGroupFolder = nullptr;
  wxButton* addFiles = nullptr;
  wxButton* activeFile = nullptr;
  wxButton* allOpenFiles = nullptr;
  wxButton* removeButton = nullptr;
  wxButton* filterButton = nullptr;
  wxButton* refresh = nullptr;
  wxTextCtrl* wordFileFolder = nullptr;
  wxButton* browseWordFile = nullptr;
  wxCheckBox* ctagsSupport = nullptr;
  wxTextCtrl* tagFile = nullptr;
  wxButton* browseTagFile = nullptr;
  wxCheckBox* createCtag = nullptr;
  wxTextCtrl* projectFilter = nullptr;
  wxCheckBox* includeSubFolders = nullptr;

 private:
  // The selected node, or an invalid id.
  wxTreeItemId Selected() const;
  // The group folder the node stands for or lies in (the node itself for the root).
  wxTreeItemId FolderNodeOf(wxTreeItemId node) const;
  void AddOpenDocuments(bool activeOnly);
  void Finish();

  wxDECLARE_DYNAMIC_CLASS(ProjectSettings);
  wxDECLARE_EVENT_TABLE();
};
