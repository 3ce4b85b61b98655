// The places list: the entries of one folder below the places pane's file tree, folders first,
// each group sorted by the column last clicked; its context menu and the file commands behind it
// (open, open in the default application, refresh, rename, delete, new file and folder, the
// open-file path), and the rename on disk when a name edit ends.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include <wx/arrstr.h>
#include <wx/listctrl.h>

#include "korListCtrl.h"

class qmToolTipGeneric;
class wxMenu;

namespace placesplit {

// One entry to be sorted.
struct PlaceSplitFileItem {
  std::uint64_t size = 0;
  wxString name;
  std::int64_t modified = INT64_MIN;
};

// Sort orders 0 to 2 ascend by name (case ignored), time and size; 3 to 5 descend by the same.
struct PlaceSplitFileItemSort {
  explicit PlaceSplitFileItemSort(int order) : sortOrder(order) {}
  bool operator()(const PlaceSplitFileItem& a, const PlaceSplitFileItem& b) const;
  int sortOrder;
};

}  // namespace placesplit

class placeListCtrl : public korThemes::korListCtrl {
 public:
  // The columns and the ids of the context menu's entries.
  enum : int { COL_NAME = 0, COL_DATE = 1, COL_TYPE = 2, COL_SIZE = 3, COL_FULLPATH = 4 };
  enum : int {
    ID_OPEN = 1001,
    ID_OPEN_DEFAULT = 1002,
    ID_RENAME = 1003,
    ID_DELETE = 1004,
    ID_REFRESH = 1010,
    ID_OPEN_PATH_FILE = 1014,
    ID_OPEN_PATH_FOLDER = 1015,
    ID_NEW_FOLDER = 1016,
    ID_NEW_FILE = 1017
  };

  // What the list asks of the rest of the editor; tests give their own.
  class Host {
   public:
    virtual ~Host() = default;
    // Opens a file as a document without error dialogs.
    virtual void OpenDocument(const wxString& path);
    virtual void OpenProject(const wxString& path);
    // Starts the application registered for the file's extension; false when none was started.
    virtual bool OpenInDefaultApplication(const wxString& path);
    // A modal message box; returns wxYES, wxNO or wxOK.
    virtual int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style);
    // Pops the context menu up at the pointer.
    virtual void ShowMenu(placeListCtrl& list, wxMenu& menu);
    // The main window's file-tree commands: 1 selects the folder, 2 re-reads it.
    virtual void FileTreeCommand(int command, const wxString& path);
  };
  // Null restores the default host.
  static void SetHost(Host* host);
  static Host& GetHost();

  placeListCtrl();
  placeListCtrl(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_NONE);
  ~placeListCtrl() override;

  void SetColumn();
  void LoadSettings();
  void SetSettings();
  void ListingDirectory(const wxString& dir, const wxString& filter, bool refreshTree);
  bool GetFiles(wxArrayString& names, const wxString& filter);
  void Sorting(const wxArrayString& entries, const wxString& dir, wxArrayString& result);
  void UpdatePlaceSplitFileItem(const wxString& dir, const wxArrayString& names);
  void OpenDir(const wxString& path);
  wxString CheckDuplicateDir(const wxString& dir, wxString& name);
  wxString CheckDuplicateFile(const wxString& dir, wxString& name);

  // The context menu for the rows selected now (null when none is shown: the parent entry is
  // among them); fills the captured selection.
  std::unique_ptr<wxMenu> MakeContextMenu();
  // The full path of a row (its FullPath cell without the leading blank).
  wxString RowPath(long row) const;

  const wxString& GetCurrentDir() const { return currentDir; }
  const wxString& GetCurrentFilter() const { return currentFilter; }
  bool GetRefreshTree() const { return refreshTree; }
  int GetSortOrder() const { return sortOrder; }

  void OnWindowDestroy(wxWindowDestroyEvent& event);
  void OnMouseMotion(wxMouseEvent& event);
  void OnMouseLeaveWindow(wxMouseEvent& event);
  void OnListDblClick(wxListEvent& event);
  void OnRMouseUp(wxMouseEvent& event);
  void OnListctrlEndLabelEdit(wxListEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnListctrlColLeftClick(wxListEvent& event);

 private:
  void Init();
  void ListAgain() { ListingDirectory(currentDir, currentFilter, refreshTree); }
  void EditRow(long row);
  void DeleteSelected();
  void NewEntry(bool folder);
  void ChangeOpenFilePath(bool folder);

  wxString currentDir;
  wxString currentFilter;
  bool refreshTree = false;
  int sortOrder = 0;
  std::list<placesplit::PlaceSplitFileItem> splitItems;
  wxArrayString selectedPaths;
  wxArrayString selectedRows;
  std::unique_ptr<qmToolTipGeneric> toolTip;

  wxDECLARE_DYNAMIC_CLASS(placeListCtrl);
  wxDECLARE_EVENT_TABLE();
};
