// The editor's tree control: one class for the project pane's tree and the program's other
// trees, told apart by the window id they were made with (the role). A project tree (1000, the
// project pane; 10613, the project settings dialog) is a view of the open project only: it is
// emptied and built again from `qmProject` after every change, and lists a project folder's
// directory from disk only when the folder is expanded.
#pragma once
#include <map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/treectrl.h>

#include "korTreeCtrl.h"

class qmProject;
class FileFilter;
class OpenFilesProj;
class wxImageList;
class wxMenu;

// The item kinds, stored as a plain int in each item's record.
enum TREE_ITEM_TYPE {
  TI_PLAIN = 0,
  TI_GROUP_FOLDER = 1,
  TI_FILE = 2,
  TI_ROOT = 7,
  TI_DYN_SUBFOLDER = 8,
  TI_DYN_FILE = 9,
  TI_DYN_FOLDER = 10,
  TI_REMOTE_FILE = 12,
  TI_FAV_ROOT = 1008,
  TI_FAV_GROUP = 1009,
  TI_FAV_FOLDER = 1011,
  TI_FAV_FILE = 1012,
};

class qmMenuTreeDialog;

// The window ids of the tree's roles.
enum : int {
  qmTREE_PROJECT = 1000,
  qmTREE_OPEN_DOCS = 1001,
  qmTREE_FAVORITES = 1007,
  qmTREE_PROJECT_SETTINGS = 10613,
  qmTREE_MENU_CONFIG = 10723,
  qmTREE_POPUP_CONFIG = 10104,
};

// The record of one item: its kind and its paths.
class qmTreeItemData : public wxTreeItemData {
 public:
  qmTreeItemData() = default;
  qmTreeItemData(const wxTreeItemId& item, int type, const wxString& text, int image, wxClientData* misc)
      : m_itemId(item), m_itemType(type), m_itemText(text), m_image(image), m_miscData(misc) {}

  wxTreeItemId GetItemId() const { return m_itemId; }
  void SetItemId(const wxTreeItemId& id) { m_itemId = id; }
  int GetItemType() const { return m_itemType; }
  void SetItemType(int type) { m_itemType = type; }
  wxString GetItemText() const { return m_itemText; }
  void SetItemText(const wxString& text) { m_itemText = text; }
  wxString GetFullPath() const { return m_fullPath; }
  void SetFullPath(const wxString& path) { m_fullPath = path; }
  wxString GetRelativePath() const { return m_relativePath; }
  void SetRelativePath(const wxString& path) { m_relativePath = path; }
  wxClientData* GetMiscData() const { return m_miscData; }
  void SetMiscData(wxClientData* data) { m_miscData = data; }
  int GetImage() const { return m_image; }

  wxTreeItemId m_itemId;
  int m_itemType = 0;
  wxString m_itemText;
  wxString m_account;  // a remote file's account id
  int m_image = 0;
  wxString m_fullPath;
  wxString m_relativePath;
  wxClientData* m_miscData = nullptr;  // not owned
};

class qmDocument;
class qmView;

// The record of an open-documents item: the document and the view it stands for (not owned).
class qmTopen : public wxTreeItemData {
 public:
  qmTopen(qmDocument* document, qmView* view) : m_doc(document), m_view(view) {}
  qmDocument* m_doc = nullptr;
  qmView* m_view = nullptr;
};

// One entry of a context menu before it becomes a menu item.
struct Mitem {
  int id;         // wxID_SEPARATOR (-2) for a separator
  wxString label;
  int state;      // -1 normal, -2 check unchecked, -3 disabled, -4 check checked, >= 0 image command
};

// Context-menu command ids of the tree (local to the tree).
enum : int {
  qmTREE_CMD_OPEN = 1008,
  qmTREE_CMD_BROWSE = 1009,
  qmTREE_CMD_REMOVE = 1010,
  qmTREE_CMD_RELATIVE_PATHS = 1011,
  qmTREE_CMD_RENAME_FOLDER = 1012,
  qmTREE_CMD_ADD_FOLDER = 1013,
  qmTREE_CMD_ADD_GROUP_FOLDER = 1014,
  qmTREE_CMD_ADD_NEW_FILE = 1015,
  qmTREE_CMD_ADD_ACTIVE_FILE = 1016,
  qmTREE_CMD_ADD_ALL_OPEN_FILES = 1017,
  qmTREE_CMD_ADD_FILES = 1018,
  qmTREE_CMD_SELECT_ACTIVE_FILE = 1019,
  qmTREE_CMD_FILTER = 1020,
  qmTREE_CMD_SUB_FOLDERS = 1022,
  qmTREE_CMD_FILTER_DOT = 1023,
  qmTREE_CMD_REFRESH = 1024,
  qmTREE_CMD_EDIT_PROJECT = 1025,
  qmTREE_CMD_LIST_FILES = 1026,
  qmTREE_CMD_SETTINGS = 1027,
  qmTREE_CMD_DOC_CLOSE = 1000,
  qmTREE_CMD_DOC_SAVE = 1001,
  qmTREE_CMD_DOC_RENAME = 1002,
  qmTREE_CMD_DOC_NAMES_ONLY = 1006,
  qmTREE_CMD_DOC_SORT_EXT = 1007,
  qmTREE_CMD_DOC_PRINT = 1038,
  qmTREE_CMD_DOC_OPEN_PATH = 1039,
  qmTREE_CMD_DOC_PLACES_PATH = 1040,
  qmTREE_CMD_FAV_ADD_FOLDER = 1036,
  qmTREE_CMD_FAV_ADD_FILE = 1037,
  // The context-menu customisation dialog's tree.
  qmTREE_CMD_MENU_ADD = 1041,
  qmTREE_CMD_MENU_DELETE = 1042,
  qmTREE_CMD_MENU_RENAME = 1043,
};

// Where the tree's commands reach outside the tree: the open documents, opening a file, the
// message boxes and the questions. The default uses the document manager and message boxes;
// tests give their own.
class qmTreeCtrlHost {
 public:
  virtual ~qmTreeCtrlHost() = default;
  // Opens a file as a document without error dialogs.
  virtual void OpenDocument(const wxString& path);
  // Hands a remote project file (account id, address) to the main window.
  virtual void OpenRemote(const wxString& account, const wxString& address);
  // A modal message box; returns wxYES, wxNO, wxOK or wxCANCEL.
  virtual int Message(wxWindow* parent, const wxString& text, const wxString& caption, long style);
  // The current document's file (empty when there is none or it was never saved); `remote`
  // with the account id and address when it is a remote document.
  virtual bool CurrentDocument(wxString& path, bool& remote, wxString& remoteEntry);
  // Every saved document's file, in the document manager's order; remote ones as entries.
  virtual void OpenDocuments(std::vector<std::pair<wxString, bool>>& files);
  // Closes the open document of the file, if one is open, and opens it again from `newPath`.
  virtual void ReopenRenamed(const wxString& oldPath, const wxString& newPath);
};

class qmTreeCtrl : public korThemes::korTreeCtrl, public wxDirTraverser {
 public:
  qmTreeCtrl();
  qmTreeCtrl(int themeId, wxWindow* parent, wxWindowID id, long style);
  qmTreeCtrl(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
  ~qmTreeCtrl() override;

  // Null restores the default host.
  static void SetHost(qmTreeCtrlHost* host);
  static qmTreeCtrlHost& Host();
  // The 16 x 16 file-icon list of the project and open-documents trees (38 slots, 0 closed
  // folder, 1 open folder, 2 document, 9 project, 10 closed orange folder, 11 open orange
  // folder); the caller owns it.
  static wxImageList* CreateFileIconList();
  // Gives the tree the file-icon list when it is first painted or its pictures are first asked
  // for: the pictures come from the desktop's icon theme, and a tree on a page that a start does
  // not show looks none of them up.
  void AssignFileIconListWhenShown();
  // The tree's pictures; a file-icon list still to come is made now.
  wxImageList* GetImageList();

  // ---- items ----
  wxTreeItemId AddRoot(const wxString& text, int image = -1, int selImage = -1, wxTreeItemData* data = nullptr) override;
  wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image, int selImage, int kind,
                          wxClientData* extra);
  wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image, int selImage,
                          wxTreeItemData* data);
  qmTreeItemData* GetData(const wxTreeItemId& item) const;
  int GetItemType(const wxTreeItemId& item) const;
  // The item's project key; records a text for the item in the key map.
  wxString GetFullPath(const wxTreeItemId& item);
  wxString GetPath(const wxTreeItemId& item, wxString text);
  wxString GetRelativePath(const wxString& path);
  wxTreeItemId FindItemByString(const wxTreeItemId& parent, const wxString& path);
  void AppendSIMap(const wxTreeItemId& item, const wxString& text) { m_itemPathMap[item] = text; }
  wxString GetItemPath(const wxTreeItemId& item) { return m_itemPathMap[item]; }
  void DeleteAllInstances() { m_itemPathMap.clear(); }
  void AppendTMap(const wxTreeItemId&, int) {}
  void SetRClickItem(const wxTreeItemId& item) { m_rclickItem = item; }
  wxTreeItemId GetRClickItem() const { return m_rclickItem; }
  void SetColors(const wxColour& background, const wxColour& foreground);
  int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

  // ---- building from the project ----
  // Builds the whole tree below a new root; the tree must be empty.
  void UpdateTree(const wxString& rootText);
  // Deletes every item and builds the tree again under the root's label (the project trees).
  void Rebuild(const wxString& rootText);
  wxDirTraverseResult OnFile(const wxString& path) override;
  wxDirTraverseResult OnDir(const wxString& path) override;
  bool IsFileInFolder(const wxTreeItemId& parent, const wxString& fullPath);
  qmProject* GetProject() const { return m_project; }

  // ---- file operations ----
  bool EnterDoubleClick(const wxTreeItemId& item);
  void OpenFiles();
  void RemoveItem();
  bool AddActiveFile();
  bool AddAllOpenFiles();

  // ---- context menus and commands ----
  // The entries of the context menu of the right-clicked item as the selection stands; sets
  // the members the commands read. Empty: no menu.
  std::vector<Mitem> BuildMenuEntries(const wxTreeItemId& item);
  // Carries out a context-menu command as if it had been picked.
  void RunCommand(int id);
  // The open-documents tree: the record of an item (null for any other), the menu of the
  // selection as it stands, its commands, and the activation of an item's document.
  qmTopen* GetOpenRecord(const wxTreeItemId& item) const;
  void FillOpenDocsMenu(wxMenu& menu);
  void RunOpenDocsCommand(int id);
  bool ActivateOpenDoc(const wxTreeItemId& item);

  // ---- the refresh the label edits post ----
  void RefreshProject(wxCommandEvent& event);

  // The members the commands and handlers share.
  std::map<wxTreeItemId, wxString> m_itemPathMap;
  qmProject* m_project = nullptr;
  qmTreeItemData* m_curItemData = nullptr;
  wxTreeItemId m_rclickItem;
  wxString m_oldLabel;
  wxString m_filter;
  bool m_relativePaths = false;
  bool m_filterDotFiles = false;
  bool m_includeSubDirs = false;
  wxArrayString m_foundDirs;
  wxArrayString m_foundFiles;
  bool m_dragging = false;
  bool m_keyHeld = false;
  // The Filter and List Of Files dialogs while their commands show them.
  FileFilter* m_filterDlg = nullptr;
  OpenFilesProj* m_openFilesDlg = nullptr;

 private:
  void InitMembers(wxWindowID id);
  void AssignPendingFileIcons();
  void OnFirstPaintFileIcons(wxPaintEvent& event);
  bool fileIconsPending_ = false;
  bool IsProjectRole() const { return GetId() == qmTREE_PROJECT || GetId() == qmTREE_PROJECT_SETTINGS; }
  bool ProjectInfoOn(const wchar_t* key);
  void ToggleProjectInfo(const wchar_t* key, const wxString& rootText);
  void ListFolder(const wxTreeItemId& item, const wxString& key);
  bool SearchFolder(const wxTreeItemId& parent, const wxString& fullPath, bool allFolders);
  void SelectActiveFile();
  void StartLabelEdit(const wxTreeItemId& item);
  // The commands that show the project dialogs, at the right-clicked item.
  void AddNewFile(const wxTreeItemId& clicked);
  void AddFilesToProject(const wxTreeItemId& clicked);
  void FilterFolder(const wxTreeItemId& clicked, const wxString& rootText);
  void ListProjectFiles();
  void CollectDirectory(const wxString& dir, wxString key, wxArrayString& list);
  void EditProjectSettings();

  void OnMenuCommand(wxCommandEvent& event);
  void OnRMouseDown(wxMouseEvent& event);
  void OnRMouseUp(wxMouseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event) { event.Skip(); }
  void OnItemRClick(wxTreeEvent& event) { event.Skip(); }
  void OnItemMenu(wxTreeEvent&) {}
  void OnBeginDrag(wxTreeEvent& event);
  void OnBeginRDrag(wxTreeEvent&) {}
  void OnEndDrag(wxTreeEvent& event);
  void OnBeginLabelEdit(wxTreeEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void OnDeleteItem(wxTreeEvent&) {}
  void OnGetToolTip(wxTreeEvent&) {}
  void OnItemExpanded(wxTreeEvent& event);
  void OnItemExpanding(wxTreeEvent& event);
  void OnItemCollapsed(wxTreeEvent& event);
  void OnItemCollapsing(wxTreeEvent& event);
  void OnSelChanging(wxTreeEvent& event) { event.Skip(); }
  void OnSelChanged(wxTreeEvent& event);
  void OnTreeKeyDown(wxTreeEvent& event);
  void OnItemActivated(wxTreeEvent& event);
  void OnMouseDblClick(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnUpdateUi(wxUpdateUIEvent& event);
  void OnKeyUp(wxKeyEvent& event);

 public:
  // The end of an in-place edit of `item` with `label` (empty: cancelled); false when the
  // edit is refused. The label-edit handler and tests call it.
  bool EndLabelEdit(const wxTreeItemId& item, const wxString& label);
  // The start of an in-place edit; false when it is refused.
  bool BeginLabelEdit(const wxTreeItemId& item);
  // Lists a project folder or sub-directory item from disk, as its expansion does.
  void ExpandingItem(const wxTreeItemId& item);

 private:
  // The tree of the menu customisation dialogs, the menu bar's and the context menu's
  // (qmTreeCtrlMenuConfig.cpp): its menu, commands and in-place renaming, which reach the open
  // dialog.
  bool IsPopupConfigRole() const { return GetId() == qmTREE_POPUP_CONFIG || GetId() == qmTREE_MENU_CONFIG; }
  qmMenuTreeDialog* ConfigDialog() const;
  std::vector<Mitem> PopupConfigMenuEntries(const wxTreeItemId& item);
  void RunPopupConfigCommand(int id);
  bool PopupConfigBeginEdit(const wxTreeItemId& item);
  void PopupConfigEndEdit(const wxTreeItemId& item, const wxString& label);

 public:

  wxDECLARE_DYNAMIC_CLASS(qmTreeCtrl);
  wxDECLARE_EVENT_TABLE();
};
