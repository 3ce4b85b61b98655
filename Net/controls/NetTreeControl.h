// The remote tree: one node per remote account and, when a node is opened, the folders and
// files on the account's server. It never talks to a server itself: every operation is a
// command queued on the account's worker thread through the network manager, and every result
// comes back as a protocol event that the manager routes to the tree by its id.
#pragma once

#include <map>
#include <set>
#include <vector>

#include <wx/arrstr.h>
#include <wx/treectrl.h>

#include "NetManager.h"
#include "NetRecords.h"
#include "korCommandEvent.h"

class wxMenu;

namespace kor {
class AccountList;
class NetThreadFileBased;
}  // namespace kor

// What a node of the remote tree stands for: its file item and the account's display type when
// it was made.
class NetTreeItemData : public wxTreeItemData {
 public:
  NetTreeItemData(const kor::FileItem& item, int displayType)
      : item(item), displayType(displayType), serial(++lastSerial) {}

  kor::FileItem& GetItem() { return item; }
  const kor::FileItem& GetItem() const { return item; }
  int GetDisplayType() const { return displayType; }
  void SetDisplayType(int type) { displayType = type; }
  // A number no other node's data had: a node id may be handed out again once its node is gone.
  uint64_t GetSerial() const { return serial; }

 private:
  kor::FileItem item;
  int32_t displayType;
  uint64_t serial;
  static inline uint64_t lastSerial = 0;
};

// The node a deferred delete (20000) or label edit (20001) of the tree is about.
class NetTreeEventData : public wxClientData {
 public:
  explicit NetTreeEventData(const wxTreeItemId& item, uint64_t serial = 0) : item(item), serial(serial) {}
  wxTreeItemId GetItem() const { return item; }
  // The serial of the node's data when the action was asked for (0: the node had none).
  uint64_t GetSerial() const { return serial; }

 private:
  wxTreeItemId item;
  uint64_t serial;
};

class NetTreeControl : public wxTreeCtrl {
 public:
  // Menu commands of the context menus; 29000 to 29100 are the host's.
  enum {
    ID_REMOTE_OPEN = 10001,
    ID_REMOTE_MAKE_DIRECTORY = 10002,
    ID_REMOTE_CREATE_FILE = 10003,
    ID_REMOTE_DELETE = 10004,
    ID_REMOTE_RENAME = 10005,
    ID_REMOTE_PERMISSIONS = 10006,
    ID_REMOTE_CHANGE_DIRECTORY = 10007,
    ID_REMOTE_MODIFY_ACCOUNT = 10008,
    ID_REMOTE_REFRESH = 10009,
    ID_REMOTE_DISCONNECT = 10010,
    ID_REMOTE_DISPLAY_TYPE = 10019,
    ID_REMOTE_GO_HOME = 10020,
    ID_HOST_MENU_FIRST = 29000,
    ID_HOST_MENU_LAST = 29100,
  };
  // The tree's own deferred actions (korEVT_TREE).
  enum { ID_TREE_DELETE_ITEM = 20000, ID_TREE_EDIT_ITEM = 20001 };

  NetTreeControl();
  NetTreeControl(kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                 long style, const wxValidator& validator, const wxString& name);
  ~NetTreeControl() override;

  // Takes a copy of the manager's account list, creates the window (false when that fails),
  // blocks command events from travelling past it, adds the hidden root and one node per
  // account. The manager's image list, whose pictures come from the desktop's icon theme, is
  // taken when the tree is first painted or its pictures are first asked for: a start that does
  // not show the tree looks none of them up.
  bool Create(kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
              long style, const wxValidator& validator, const wxString& name);
  // The tree's pictures (the manager's image list once it is taken).
  wxImageList* GetImageList();
  void Init();

  void Load();
  // Appends one node per named account under the root, ordered by name; removes nothing.
  void LoadAccountsToTree();
  void SetFlags(unsigned int flags);
  void SetMenuCallback(kor::NetTreeMenuCallback callback, void* data);
  // The requester id of every command the tree starts, and its key at the manager.
  const wxString& GetTreeId() const { return treeId; }
  // The node of an account (a direct child of the root); invalid when there is none.
  wxTreeItemId GetAccountItem(const wxString& accountId);
  // The account's worker thread, asked for once and then kept; null when none can be had.
  kor::NetThreadFileBased* GetThread(const wxString& accountId);
  int GetItemImageIndex(kor::FileItemType type, const wxString& name);
  // Lists the current folder of the node's account again.
  void RefreshItem(const wxTreeItemId& item);
  // Lists the folder the node stands for again.
  void OnRemoteListDirectory(wxTreeItemId item);
  // Delete, or start the label edit of, a node once the current handler has returned.
  void DeleteItemWithEvent(const wxTreeItemId& item);
  void EditItemWithEvent(const wxTreeItemId& item);
  // Downloads an ftp:// or sftp:// path through the first account of its host (and port, and
  // for sftp:// the SFTP protocol); false when no account matches, or when the account has no
  // worker to fetch it or its download cannot be queued. The file is handed on for
  // opening when it arrives, and the failure too when it does not come: whoever asked for the
  // path has nothing else to learn it from.
  bool LookupAndOpenRemotePath(const wxString& path);

  // The node's data; null for the root and foreign nodes.
  NetTreeItemData* GetNetItemData(const wxTreeItemId& item) const;
  // The account's "Display Type" in the tree's list: 1 shows the whole path, anything else
  // (a missing account too) the current folder only.
  int GetDisplayType(const wxString& accountId) const;
  // The context menu of a node, and the one of the empty area.
  void BuildItemMenu(const wxTreeItemId& item, wxMenu& menu);
  void BuildEmptyAreaMenu(wxMenu& menu);
  // The paths a drag of the selection offers, in the library's path form; false when the
  // selection holds a node that cannot be dragged.
  bool GetDragPaths(wxArrayString& paths);

  // Tree events.
  void OnBeginDrag(wxTreeEvent& event);
  void OnEndDrag(wxTreeEvent& event);
  void OnBeginLabelEdit(wxTreeEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void OnDeleteItem(wxTreeEvent& event);
  void OnItemActivated(wxTreeEvent& event);
  void OnItemCollapsed(wxTreeEvent& event);
  void OnItemCollapsing(wxTreeEvent& event);
  void OnItemExpanded(wxTreeEvent& event);
  void OnItemExpanding(wxTreeEvent& event);
  void OnItemRightClick(wxTreeEvent& event);
  void OnSelectionChanged(wxTreeEvent& event);
  void OnSelectionChanging(wxTreeEvent& event);
  void OnKeyDown(wxTreeEvent& event);
  void OnRightDown(wxMouseEvent& event);

  // Protocol responses.
  void OnConnectResponse(kor::korCommandEvent& event);
  void OnCloseResponse(kor::korCommandEvent& event);
  void OnDefaultResponse(kor::korCommandEvent& event);
  void OnFileDownloadResponse(kor::korCommandEvent& event);
  void OnFileUploadResponse(kor::korCommandEvent& event);
  void OnFileDeleteResponse(kor::korCommandEvent& event);
  void OnFileCreateResponse(kor::korCommandEvent& event);
  void OnFolderCreateResponse(kor::korCommandEvent& event);
  void OnFolderDeleteResponse(kor::korCommandEvent& event);
  void OnChangePermissionsResponse(kor::korCommandEvent& event);
  void OnRenameResponse(kor::korCommandEvent& event);
  void OnListResponse(kor::korCommandEvent& event);
  void OnProgressResponse(kor::korCommandEvent& event);
  void OnLinkOpenResponse(kor::korCommandEvent& event);
  void OnBatchDownloadResponse(kor::korCommandEvent& event);
  void OnBatchDeleteResponse(kor::korCommandEvent& event);
  void OnLoggingEvent(kor::korCommandEvent& event);

  // Menu commands.
  void OnMakeRemoteDirectory(wxCommandEvent& event);
  void OnCreateRemoteFile(wxCommandEvent& event);
  void OnRemoteDelete(wxCommandEvent& event);
  void OnRemoteRename(wxCommandEvent& event);
  void OnRemotePermissions(wxCommandEvent& event);
  void OnRemoteRefresh(wxCommandEvent& event);
  void OnRemoteModifyAccount(wxCommandEvent& event);
  void OnRemoteChangeDirectory(wxCommandEvent& event);
  void OnRemoteDisconnect(wxCommandEvent& event);
  void OnRemoteOpen(wxCommandEvent& event);
  void OnChangeDisplayType(wxCommandEvent& event);
  void OnGoHome(wxCommandEvent& event);

  void OnAccountEvent(kor::korCommandEvent& event);
  void OnCustomTreeEvent(kor::korCommandEvent& event);
  void OnCustomMenuEvent(wxCommandEvent& event);

 private:
  // "Retrieving directory listing..." under the node (whole-path display) or under the account
  // node (current-folder display), in place of their children.
  void ShowWaitingLine(const wxTreeItemId& node, const wxString& accountId);
  // A listing of (folder, name) on the account's worker thread; false without one.
  bool StartListing(const wxString& accountId, const wxString& folder, const wxString& name);
  // The one error line ("Canceled" or "Error connecting") under the account node.
  void ShowErrorLine(const wxTreeItemId& accountNode, const wxString& accountId, bool aborted);
  // The first selected node that carries data; invalid when there is none.
  wxTreeItemId FirstSelectedWithData();
  // The selected nodes in the tree's order, parents before children.
  void SelectionInTreeOrder(std::vector<wxTreeItemId>& nodes);
  // A placeholder folder or file under the account node of the selection, then its label edit.
  void MakePlaceholder(bool folder);
  // Re-lists the account node of the record's account (the answers of changing commands).
  void RelistAccountOf(kor::korCommandEvent& event);
  wxImageList* ManagerImages();
  void TakeManagerImages();
  void OnFirstPaintImages(wxPaintEvent& event);
  bool imagesPending = false;
  // Whether the node is still in the tree, carrying the data of that serial.
  bool HoldsNode(const wxTreeItemId& node, uint64_t serial);
  void PostTreeAction(int id, const wxTreeItemId& item);

  kor::AccountList* accountList = nullptr;
  kor::NetManager* netManager = nullptr;
  wxString treeId;
  std::map<wxString, wxString> threadIds;
  // The operation ids of the downloads of looked-up paths still running.
  std::set<wxString> lookupDownloads;
  kor::NetTreeMenuCallback menuCallback = nullptr;
  void* menuCallbackData = nullptr;
  bool optionFlag = false;
  bool expandingGuard = false;

  wxDECLARE_DYNAMIC_CLASS(NetTreeControl);
  wxDECLARE_EVENT_TABLE();
};
