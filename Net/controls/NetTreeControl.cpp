// The remote tree: creation, account nodes, worker threads, listings, activation, label edits,
// dragging and plain remote paths (the context menus and the answers of the commands are in
// NetTreeControlCommands.cpp).
#include "NetTreeControl.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>

#include <memory>

#include "AccountList.h"
#include "NetListHelpers.h"
#include "NetManagerGuiWindows.h"
#include "NetPath.h"
#include "NetThread.h"
#include "event.h"
#include "korHelpers.h"
#include "protocol_util.h"

namespace {

// Images of the manager's list.
constexpr int kTreeImageFolder = 0;
// These numbers are positions in the picture list that the windows object builds. Both sides must
// keep the same order, since a shifted list shows wrong pictures without any error.
constexpr int kTreeImageFile = 7;
constexpr int kTreeImageLink = 10;
constexpr int kTreeImageLinkDirectory = 11;
constexpr int kTreeImageLinkFile = 12;
constexpr int kTreeImageAccount = 13;
constexpr int kTreeImageUp = 14;
constexpr int kTreeImageForward = 15;

// The event table stores its handlers in a general form. This type makes the macros below accept
// only methods that take a korCommandEvent, before the cast hides the argument type.
typedef void (wxEvtHandler::*NetTreeEventFunction)(kor::korCommandEvent&);
#define NetTreeHandler(func) wxEVENT_HANDLER_CAST(NetTreeEventFunction, func)
#define EVT_NET_TREE_PROTOCOL(id, func) wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, id, NetTreeHandler(func))

// The node kinds whose opening asks the server for a listing. OnItemExpanding leaves other kinds
// to the toolkit.
bool IsListableType(kor::FileItemType type) {
  return type == kor::FileItemTypeAccount || kor::IsTypeDir(type);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(NetTreeControl, wxTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(NetTreeControl, wxTreeCtrl)
  EVT_TREE_BEGIN_DRAG(wxID_ANY, NetTreeControl::OnBeginDrag)
  EVT_TREE_END_DRAG(wxID_ANY, NetTreeControl::OnEndDrag)
  EVT_TREE_BEGIN_LABEL_EDIT(wxID_ANY, NetTreeControl::OnBeginLabelEdit)
  EVT_TREE_END_LABEL_EDIT(wxID_ANY, NetTreeControl::OnEndLabelEdit)
  EVT_TREE_DELETE_ITEM(wxID_ANY, NetTreeControl::OnDeleteItem)
  EVT_TREE_ITEM_ACTIVATED(wxID_ANY, NetTreeControl::OnItemActivated)
  EVT_TREE_ITEM_COLLAPSED(wxID_ANY, NetTreeControl::OnItemCollapsed)
  EVT_TREE_ITEM_COLLAPSING(wxID_ANY, NetTreeControl::OnItemCollapsing)
  EVT_TREE_ITEM_EXPANDED(wxID_ANY, NetTreeControl::OnItemExpanded)
  EVT_TREE_ITEM_EXPANDING(wxID_ANY, NetTreeControl::OnItemExpanding)
  EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, NetTreeControl::OnItemRightClick)
  EVT_TREE_SEL_CHANGED(wxID_ANY, NetTreeControl::OnSelectionChanged)
  EVT_TREE_SEL_CHANGING(wxID_ANY, NetTreeControl::OnSelectionChanging)
  EVT_TREE_KEY_DOWN(wxID_ANY, NetTreeControl::OnKeyDown)
  EVT_RIGHT_DOWN(NetTreeControl::OnRightDown)
  EVT_NET_TREE_PROTOCOL(kor::NetIdConnect, NetTreeControl::OnConnectResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdClose, NetTreeControl::OnCloseResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdStatus, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFolderDownload, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFolderUpload, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFileDownload, NetTreeControl::OnFileDownloadResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFileUpload, NetTreeControl::OnFileUploadResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFileDelete, NetTreeControl::OnFileDeleteResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFileCreate, NetTreeControl::OnFileCreateResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFolderCreate, NetTreeControl::OnFolderCreateResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdFolderDelete, NetTreeControl::OnFolderDeleteResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdChangePermissions, NetTreeControl::OnChangePermissionsResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdRename, NetTreeControl::OnRenameResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdList, NetTreeControl::OnListResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdManagerFileDownload, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdManagerFileUpload, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdProgress, NetTreeControl::OnProgressResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdLinkOpen, NetTreeControl::OnLinkOpenResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdBatchDownload, NetTreeControl::OnBatchDownloadResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdBatchUpload, NetTreeControl::OnDefaultResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdBatchDelete, NetTreeControl::OnBatchDeleteResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdTransferBegin, NetTreeControl::OnProgressResponse)
  EVT_NET_TREE_PROTOCOL(kor::NetIdTransferEnd, NetTreeControl::OnProgressResponse)
  wx__DECLARE_EVT1(korEVT_NET_LOGGING_EVENT, wxID_ANY, NetTreeHandler(NetTreeControl::OnLoggingEvent))
  EVT_MENU(NetTreeControl::ID_REMOTE_MAKE_DIRECTORY, NetTreeControl::OnMakeRemoteDirectory)
  EVT_MENU(NetTreeControl::ID_REMOTE_CREATE_FILE, NetTreeControl::OnCreateRemoteFile)
  EVT_MENU(NetTreeControl::ID_REMOTE_DELETE, NetTreeControl::OnRemoteDelete)
  EVT_MENU(NetTreeControl::ID_REMOTE_RENAME, NetTreeControl::OnRemoteRename)
  EVT_MENU(NetTreeControl::ID_REMOTE_PERMISSIONS, NetTreeControl::OnRemotePermissions)
  EVT_MENU(NetTreeControl::ID_REMOTE_REFRESH, NetTreeControl::OnRemoteRefresh)
  EVT_MENU(NetTreeControl::ID_REMOTE_MODIFY_ACCOUNT, NetTreeControl::OnRemoteModifyAccount)
  EVT_MENU(NetTreeControl::ID_REMOTE_CHANGE_DIRECTORY, NetTreeControl::OnRemoteChangeDirectory)
  EVT_MENU(NetTreeControl::ID_REMOTE_DISCONNECT, NetTreeControl::OnRemoteDisconnect)
  EVT_MENU(NetTreeControl::ID_REMOTE_OPEN, NetTreeControl::OnRemoteOpen)
  EVT_MENU(NetTreeControl::ID_REMOTE_DISPLAY_TYPE, NetTreeControl::OnChangeDisplayType)
  EVT_MENU(NetTreeControl::ID_REMOTE_GO_HOME, NetTreeControl::OnGoHome)
  wx__DECLARE_EVT1(korEVT_NET_ACCOUNT_EVENT, wxID_ANY, NetTreeHandler(NetTreeControl::OnAccountEvent))
  wx__DECLARE_EVT1(korEVT_TREE, NetTreeControl::ID_TREE_DELETE_ITEM, NetTreeHandler(NetTreeControl::OnCustomTreeEvent))
  wx__DECLARE_EVT1(korEVT_TREE, NetTreeControl::ID_TREE_EDIT_ITEM, NetTreeHandler(NetTreeControl::OnCustomTreeEvent))
  EVT_MENU_RANGE(NetTreeControl::ID_HOST_MENU_FIRST, NetTreeControl::ID_HOST_MENU_LAST, NetTreeControl::OnCustomMenuEvent)
wxEND_EVENT_TABLE()
// clang-format on

NetTreeControl::NetTreeControl() { Init(); }

NetTreeControl::NetTreeControl(kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator, const wxString& name) {
  // Init has to run before Create: it sets the manager to null and makes the tree's id, and Create
  // then fills in the manager and loads the accounts.
  Init();
  Create(manager, parent, id, pos, size, style, validator, name);
}

// The account list is an object the tree made for itself in Create, so it is freed here; the
// manager and the callback's data are not owned.
NetTreeControl::~NetTreeControl() { delete accountList; }

void NetTreeControl::Init() {
  netManager = nullptr;
  // This id is what the tree gives as requester when it asks for a worker thread and when it
  // starts an operation, so each control needs its own.
  treeId = kor::GenerateUUID();
  menuCallback = nullptr;
  menuCallbackData = nullptr;
  optionFlag = false;
  expandingGuard = false;
}

bool NetTreeControl::Create(kor::NetManager* manager, wxWindow* parent, int id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator, const wxString& name) {
  netManager = manager;
  // Without a manager no account list is made here, and LoadAccountsToTree then adds nothing. A
  // list from an earlier call is freed before the new one replaces it.
  if (manager) {
    delete accountList;
    accountList = new kor::AccountList(manager->GetAccountList());
  }
  if (!wxTreeCtrl::Create(parent, id, pos, size, style, validator, name)) return false;
  // Command events that no handler here takes stop at the tree instead of climbing to its parent
  // windows.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  // The pictures are not fetched during creation but at the first paint or the first GetImageList
  // call, whichever comes first.
  imagesPending = true;
  Bind(wxEVT_PAINT, &NetTreeControl::OnFirstPaintImages, this);
  // The root must exist before the accounts are loaded, because their nodes are appended to it.
  AddRoot(_("Remote"));
  LoadAccountsToTree();
  return true;
}

// Runs its body once. The flag and the binding are cleared before the list is asked for, so a tree
// whose manager offers no pictures stays without them and does not ask again at every paint.
void NetTreeControl::TakeManagerImages() {
  if (!imagesPending) return;
  imagesPending = false;
  Unbind(wxEVT_PAINT, &NetTreeControl::OnFirstPaintImages, this);
  if (wxImageList* images = ManagerImages()) {
    // Set, not assigned: the tree does not take ownership, since the windows object holds the list
    // and shares it with its other windows.
    SetImageList(images);
    // The rows take the pictures' height before they are drawn.
    if (GetRootItem().IsOk()) CalculatePositions();
  }
}

void NetTreeControl::OnFirstPaintImages(wxPaintEvent& event) {
  TakeManagerImages();
  // Without Skip the tree's own paint handler would not run and the first paint would draw
  // nothing.
  event.Skip();
}

// A caller that asks before the first paint gets the manager's pictures too, because they are
// fetched here first.
wxImageList* NetTreeControl::GetImageList() {
  TakeManagerImages();
  return wxTreeCtrl::GetImageList();
}

wxImageList* NetTreeControl::ManagerImages() {
  if (!netManager) return nullptr;
  // The manager may run with windows of another kind that have no pictures; the cast then gives
  // null and the tree works without images.
  auto* windows = dynamic_cast<kor::NetManagerGuiWindows*>(&netManager->GetWindows());
  return windows ? windows->GetImageList(netManager->GetParams()) : nullptr;
}

void NetTreeControl::Load() { LoadAccountsToTree(); }

// Only appends, one node per account, and clears nothing. A reload therefore has to start from a
// root without children, or the accounts stand there twice.
void NetTreeControl::LoadAccountsToTree() {
  if (!accountList) return;
  std::map<wxString, wxString> names;
  accountList->GetAccountNameMap(names);
  for (const auto& account : kor::AccountList::GetSortedVector(names)) {
    const wxTreeItemId root = GetRootItem();
    // An account without a name gets no node, as it would be a blank line in the tree.
    if (!root.IsOk() || account.second.empty()) continue;
    kor::FileItem item;
    item.type = kor::FileItemTypeAccount;
    item.accountId = account.first;
    // The tree owns the data object from here on and deletes it together with its node. Every node
    // under an account carries the account's id in this data.
    const wxTreeItemId node =
        AppendItem(root, account.second, GetItemImageIndex(kor::FileItemTypeAccount, wxString()), -1,
                   new NetTreeItemData(item, GetDisplayType(account.first)));
    // Nothing is listed yet. The mark alone gives the node its expander, and opening it runs
    // OnItemExpanding, which starts the first listing.
    if (node.IsOk()) SetItemHasChildren(node, true);
  }
}

// Either of the bits 2 and 4 turns the option on, and other bits are ignored: flags 5 (4 + 1) give
// true, flags 1 or 8 give false.
void NetTreeControl::SetFlags(unsigned int flags) { optionFlag = (flags & 2) || (flags & 4); }

void NetTreeControl::SetMenuCallback(kor::NetTreeMenuCallback callback, void* data) {
  menuCallback = callback;
  menuCallbackData = data;
}

// Null for an invalid id and for a node without this kind of data, such as the root, so callers
// test the result instead of the node.
NetTreeItemData* NetTreeControl::GetNetItemData(const wxTreeItemId& item) const {
  if (!item.IsOk()) return nullptr;
  return dynamic_cast<NetTreeItemData*>(GetItemData(item));
}

// 1 means nested display, where folders open below one another; 0 means current-folder display,
// where the account node holds the entries of one folder. An unknown account, one that is not an
// AccountFTP and any other stored value all give 0.
int NetTreeControl::GetDisplayType(const wxString& accountId) const {
  if (!accountList) return 0;
  std::unique_ptr<kor::Account> account(accountList->GetAccount(accountId));
  auto* ftp = dynamic_cast<kor::AccountFTP*>(account.get());
  return ftp && ftp->GetTreeDisplayType() == 1 ? 1 : 0;
}

// Looks at the root's direct children only. Deeper nodes carry the same account id, so a search of
// the whole tree could return a folder or file instead of the account.
wxTreeItemId NetTreeControl::GetAccountItem(const wxString& accountId) {
  const wxTreeItemId root = GetRootItem();
  if (!root.IsOk()) return wxTreeItemId();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk(); child = GetNextChild(root, cookie)) {
    NetTreeItemData* data = GetNetItemData(child);
    if (data && data->GetItem().accountId == accountId) return child;
  }
  return wxTreeItemId();
}

// Gives the account's worker for this tree, or null without a manager or when the thread is not
// file based. The id recorded per account ties later calls to the same thread.
kor::NetThreadFileBased* NetTreeControl::GetThread(const wxString& accountId) {
  if (!netManager) return nullptr;
  // The first use for an account adds an empty entry. Empty means that no thread is known yet, and
  // that is passed on as the last argument of the lookup.
  wxString& recorded = threadIds[accountId];
  wxString handedBack = recorded;
  kor::NetThread* thread = netManager->GetRegisteredThread(accountId, treeId, handedBack, recorded.empty());
  // The manager may answer with another thread than the recorded one. With "A" recorded and "B"
  // handed back, the registration of "A" is removed and "B" is recorded below; on first use there
  // is no old registration to remove.
  if (handedBack != recorded && !recorded.empty()) netManager->UnregisterThread(accountId, treeId, recorded);
  auto* fileBased = dynamic_cast<kor::NetThreadFileBased*>(thread);
  if (!fileBased) return nullptr;
  // Recorded only after the cast succeeded, so the id of a thread of another kind is not kept.
  recorded = handedBack;
  return fileBased;
}

int NetTreeControl::GetItemImageIndex(kor::FileItemType type, const wxString& name) {
  switch (type) {
    case kor::FileItemTypeAccount:
      return kTreeImageAccount;
    case kor::FileItemTypeUpDir:
      return kTreeImageUp;
    case kor::FileItemTypeStatus:
      return kTreeImageForward;
    case kor::FileItemTypeDirectory:
      return kTreeImageFolder;
    case kor::FileItemTypeLink:
      return kTreeImageLink;
    case kor::FileItemTypeLinkDirectory:
      return kTreeImageLinkDirectory;
    case kor::FileItemTypeLinkFile:
      return kTreeImageLinkFile;
    case kor::FileItemTypeFile: {
      // "report.txt" gives "txt" and asks the desktop's icon for it; a name without an extension,
      // such as "README", gets the plain file picture.
      const wxString extension = wxFileName(name).GetExt();
      if (extension.empty() || !netManager) return kTreeImageFile;
      auto* windows = dynamic_cast<kor::NetManagerGuiWindows*>(&netManager->GetWindows());
      return windows ? windows->GetImageId(netManager->GetParams(), extension) : kTreeImageFile;
    }
  }
  // Reached for a type value that none of the cases names.
  return kTreeImageFile;
}

// Asks the worker to list the folder called name inside folder, under a new operation id. The
// answer comes later as an event to OnListResponse. False means that there is no worker or that it
// did not start the listing.
bool NetTreeControl::StartListing(const wxString& accountId, const wxString& folder, const wxString& name) {
  kor::NetThreadFileBased* thread = GetThread(accountId);
  if (!thread) return false;
  return thread->ListStart(folder, name, wxString(), treeId, kor::GenerateUUID(), false, 0, -1,
                           kor::NET_USER_DATA_DEFAULT());
}

void NetTreeControl::ShowWaitingLine(const wxTreeItemId& node, const wxString& accountId) {
  const int display = GetDisplayType(accountId);
  // In nested display the line goes below the given node, otherwise below the account node
  // whichever node was given. The given node may then be among the deleted children, so callers
  // must not use it afterwards.
  const wxTreeItemId parent = display == 1 ? node : GetAccountItem(accountId);
  if (!parent.IsOk()) return;
  kor::FileItem status;
  // The status type marks the line as no real entry: OnListResponse removes it, OnItemActivated
  // ignores it and GetDragPaths refuses it.
  status.type = kor::FileItemTypeStatus;
  status.accountId = accountId;
  DeleteChildren(parent);
  AppendItem(parent, _("Retrieving directory listing..."), kTreeImageForward, -1,
             new NetTreeItemData(status, display));
}

// Replaces everything below the account node by one line. It has the status type as well, so the
// next successful listing removes it like a waiting line.
void NetTreeControl::ShowErrorLine(const wxTreeItemId& accountNode, const wxString& accountId, bool aborted) {
  DeleteChildren(accountNode);
  kor::FileItem status;
  status.type = kor::FileItemTypeStatus;
  status.accountId = accountId;
  AppendItem(accountNode, aborted ? _("Canceled") : _("Error connecting"), -1, -1,
             new NetTreeItemData(status, GetDisplayType(accountId)));
}

void NetTreeControl::OnItemExpanding(wxTreeEvent& event) {
  const wxTreeItemId node = event.GetItem();
  // While the guard is set, OnListResponse is opening folders itself to show a result. Treating
  // that as the user's request would start another listing for each folder on the way.
  NetTreeItemData* data = expandingGuard ? nullptr : GetNetItemData(node);
  if (!data || !IsListableType(data->GetItem().type)) {
    event.Skip();
    return;
  }
  // The node may go with the children the waiting line replaces: what it stands for first.
  const kor::FileItem item = data->GetItem();
  const wxString accountId = item.accountId;
  // Without a worker nothing can be listed. The check comes before any child is deleted, so the
  // node opens with what it already holds.
  if (!GetThread(accountId)) {
    event.Skip();
    return;
  }
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  if (accountNode.IsOk()) {
    if (GetDisplayType(accountId) != 1 && node != accountNode) {
      // In current-folder display the folder's entries take the place of the account node's
      // children, this node among them: it does not open, and the waiting line replaces it
      // once the toolkit is done with the node.
      event.Veto();
      // Queued before the listing starts, so an answer posted to the tree afterwards finds the
      // waiting line already there. Only the account id is captured, and the node is looked up
      // again, because the account may have gone by the time this runs.
      CallAfter([this, accountId] {
        const wxTreeItemId account = GetAccountItem(accountId);
        if (account.IsOk()) ShowWaitingLine(account, accountId);
      });
      StartListing(accountId, item.remoteDir, item.name);
      return;
    }
    // Here the node is the account itself or the display is nested, so the node survives the
    // deletion and the toolkit can go on opening it.
    ShowWaitingLine(node, accountId);
  }
  StartListing(accountId, item.remoteDir, item.name);
  event.Skip();
}

// Shows a finished listing. It finds the account node, picks the node that stands for the listed
// folder (nested display) or the account node itself (current-folder display), and replaces that
// node's children by the sorted entries.
void NetTreeControl::OnListResponse(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record) return;
  const wxString accountId = record->accountId;
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  // The account's node may have been removed while the listing ran; the answer then has no place
  // and is dropped.
  if (!accountNode.IsOk()) return;
  if (!record->success) {
    ShowErrorLine(accountNode, accountId, record->aborted);
    return;
  }
  wxTreeItemIdValue cookie;
  // Only the account node's first child can be the status line to remove here. One below a deeper
  // folder goes when that folder's children are replaced further down.
  const wxTreeItemId first = GetFirstChild(accountNode, cookie);
  NetTreeItemData* firstData = GetNetItemData(first);
  if (firstData && firstData->GetItem().type == kor::FileItemTypeStatus) Delete(first);

  const int display = GetDisplayType(accountId);
  NetTreeItemData* accountData = GetNetItemData(accountNode);
  wxTreeItemId target = accountNode;
  if (display == 1) {
    // Walks from the account node along the folder's path and creates the nodes that are missing.
    // For "/a/b" it finds or adds "a" below the account, then "b" below "a", and "b" becomes the
    // target.
    wxArrayString dirs;
    if (netManager) netManager->ParsePathToDirs(accountId, record->serverDir + "/", dirs);
    std::unique_ptr<kor::Account> account(accountList ? accountList->GetAccount(accountId) : nullptr);
    const kor::ServerType serverType = account ? account->GetServerType() : kor::ServerTypeAuto;
    wxString path = "/";
    for (const wxString& dir : dirs) {
      wxTreeItemId found = kor::FindItemByName(target, this, dir);
      if (!found.IsOk()) {
        kor::FileItem folder;
        folder.type = kor::FileItemTypeDirectory;
        folder.accountId = accountId;
        folder.name = dir;
        // A node's remoteDir is the folder that contains it, not its own path: "a" gets "/", and
        // path moves on to the inside of "a" only after the node is done.
        folder.remoteDir = path;
        found = AppendItem(target, dir, GetItemImageIndex(kor::FileItemTypeDirectory, wxString()), -1,
                           new NetTreeItemData(folder, display));
        // The mark must come before Expand, because the toolkit does not open a node that has no
        // children and no such mark.
        SetItemHasChildren(found, true);
      }
      target = found;
      if (!IsExpanded(target)) {
        // The guard covers just this call, so that a folder opened by the user afterwards is
        // listed again.
        expandingGuard = true;
        Expand(target);
        expandingGuard = false;
      }
      path = kor::BuildPathFromParts(serverType, path, dir, true);
    }
    // The account node remembers where its next opening starts: at the top in nested display, or
    // at the folder last shown in current-folder display.
    if (accountData) accountData->GetItem().remoteDir = "/";
  } else if (accountData) {
    accountData->GetItem().remoteDir = record->serverDir;
  }
  if (!IsExpanded(target)) Expand(target);
  // The answer stands for the folder's whole content, so entries gone from the server vanish.
  // Subfolders that were open below the target go too and are listed again when they are next
  // opened.
  DeleteChildren(target);
  // The way up has its own line in current-folder display, for example "/pub -> ..". Its data
  // holds the listed folder and the name "..", so activating it asks for ".." inside "/pub".
  if (display != 1) {
    kor::FileItem up;
    up.type = kor::FileItemTypeUpDir;
    up.name = "..";
    up.remoteDir = record->serverDir;
    up.accountId = accountId;
    AppendItem(target, record->serverDir + " -> ..", kTreeImageUp, -1, new NetTreeItemData(up, display));
  }
  // Sorting and filling in the folder work on a copy; the event's record keeps its own order and
  // values.
  kor::FileItemList items = record->items;
  items.sort(kor::FileItemSortFunctor(kor::FileItemSortNameAscending));
  for (kor::FileItem& item : items) {
    // Each entry needs its folder, since opening, downloading and dragging build the remote path
    // from remoteDir and name.
    item.remoteDir = record->serverDir;
    const wxTreeItemId node =
        AppendItem(target, item.name, GetItemImageIndex(item.type, item.name), -1, new NetTreeItemData(item, display));
    if (node.IsOk() && kor::IsTypeDir(item.type)) SetItemHasChildren(node, true);
  }
}

// The node only tells which account is meant: the whole account node is emptied and listed anew,
// even when a file or folder deep below it was given.
void NetTreeControl::RefreshItem(const wxTreeItemId& item) {
  NetTreeItemData* data = GetNetItemData(item);
  if (!data) return;
  const wxString accountId = data->GetItem().accountId;
  // Checked before anything is deleted, so the old entries stay in view when there is no worker.
  if (!GetThread(accountId)) return;
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  if (accountNode.IsOk()) {
    if (!IsExpanded(accountNode)) Expand(accountNode);
    DeleteChildren(accountNode);
    kor::FileItem status;
    status.type = kor::FileItemTypeStatus;
    status.accountId = accountId;
    AppendItem(accountNode, _("Retrieving directory listing..."), kTreeImageForward, -1,
               new NetTreeItemData(status, GetDisplayType(accountId)));
  }
  // Neither a folder nor a name is given, so this request does not depend on the refreshed node's
  // position.
  StartListing(accountId, wxString(), wxString());
}

void NetTreeControl::OnRemoteListDirectory(wxTreeItemId item) {
  NetTreeItemData* data = GetNetItemData(item);
  if (!data) return;
  // Opening the account node may replace the node with the account's new children: what it
  // stands for first.
  const kor::FileItem listed = data->GetItem();
  // An item id cannot tell whether its node still exists or was replaced by a new one. The serial
  // is read while the node is there and compared after the account node has been opened.
  const uint64_t serial = data->GetSerial();
  if (!GetThread(listed.accountId)) return;
  const wxTreeItemId accountNode = GetAccountItem(listed.accountId);
  if (accountNode.IsOk()) {
    if (!IsExpanded(accountNode)) Expand(accountNode);
    // If the node went when the account was opened, no waiting line is placed, but the listing
    // below still starts from the saved values.
    if (HoldsNode(item, serial)) ShowWaitingLine(item, listed.accountId);
  }
  StartListing(listed.accountId, listed.remoteDir, listed.name);
}

// Turns a double click or Enter into the operation that suits the node. The event is not skipped,
// so the toolkit takes the activation as handled.
void NetTreeControl::OnItemActivated(wxTreeEvent& event) {
  NetTreeItemData* data = GetNetItemData(event.GetItem());
  if (!data) return;
  const kor::FileItem item = data->GetItem();
  if (!GetAccountItem(item.accountId).IsOk() || item.type == kor::FileItemTypeStatus) return;
  kor::NetThreadFileBased* thread = GetThread(item.accountId);
  if (!thread) return;
  switch (item.type) {
    case kor::FileItemTypeAccount:
    case kor::FileItemTypeDirectory:
    case kor::FileItemTypeLinkDirectory:
    case kor::FileItemTypeUpDir:
      // No waiting line here: the old entries stay visible until the answer replaces them.
      StartListing(item.accountId, item.remoteDir, item.name);
      break;
    case kor::FileItemTypeFile:
    case kor::FileItemTypeLinkFile:
      thread->FileDownloadStart(item.remoteDir, item.name, wxString(), treeId, kor::GenerateUUID(),
                                kor::NET_USER_DATA_DEFAULT());
      break;
    case kor::FileItemTypeLink:
      // The listing did not say whether this link leads to a file or a folder, so the worker is
      // asked to open it rather than to list or download it.
      thread->LinkOpenStart(item.remoteDir, item.name, wxString(), false, treeId, kor::GenerateUUID());
      break;
    case kor::FileItemTypeStatus:
      break;
  }
}

// A label edit ends in one of three ways: a new entry is created on the server, an existing one is
// renamed, or nothing changes.
void NetTreeControl::OnEndLabelEdit(wxTreeEvent& event) {
  const wxTreeItemId node = event.GetItem();
  NetTreeItemData* data = GetNetItemData(node);
  if (!data) {
    event.Skip();
    return;
  }
  const kor::FileItem item = data->GetItem();
  const wxString text = event.GetLabel();
  const bool unchanged = event.IsEditCancelled() || text == item.name;
  // Such a node stands for a folder or file that the user is just naming and that does not exist
  // on the server yet.
  if (item.newFolder || item.newFile) {
    const wxTreeItemId accountNode = GetAccountItem(item.accountId);
    // A new entry is dropped when its name was left as it was or when the name is already taken:
    // typing "docs" while the tree shows a "docs" for this account removes the new node and sends
    // no command.
    if (unchanged || (accountNode.IsOk() && kor::FindItemByName(accountNode, this, text).IsOk())) {
      event.Veto();
      // The deletion is posted, not done here, because the toolkit is still working with this node
      // in the middle of its edit event.
      DeleteItemWithEvent(node);
      return;
    }
    if (kor::NetThreadFileBased* thread = GetThread(item.accountId)) {
      if (item.newFile) thread->FileCreateStart(text, treeId, kor::GenerateUUID());
      if (item.newFolder) thread->FolderCreateStart(text, treeId, kor::GenerateUUID());
    }
    event.Skip();
    return;
  }
  // For an existing entry an unchanged name needs no command, and the node stays.
  if (unchanged) {
    event.Skip();
    return;
  }
  if (kor::NetThreadFileBased* thread = GetThread(item.accountId)) {
    thread->RenameStart(item.name, text, treeId, kor::GenerateUUID(), kor::NET_USER_DATA_DEFAULT());
  }
  event.Skip();
}

// Queues a deletion or edit so that it runs after the current event. The node may be replaced in
// the meantime, so its serial travels along for the handler to compare; 0 stands for a node
// without data.
void NetTreeControl::PostTreeAction(int id, const wxTreeItemId& item) {
  NetTreeItemData* data = GetNetItemData(item);
  kor::korCommandEvent event(korEVT_TREE, id);
  event.SetClientObject(new NetTreeEventData(item, data ? data->GetSerial() : 0));
  if (wxEvtHandler* handler = GetEventHandler()) handler->AddPendingEvent(event);
}

void NetTreeControl::DeleteItemWithEvent(const wxTreeItemId& item) { PostTreeAction(ID_TREE_DELETE_ITEM, item); }

void NetTreeControl::EditItemWithEvent(const wxTreeItemId& item) { PostTreeAction(ID_TREE_EDIT_ITEM, item); }

// Collects the selected entries as network paths, all or none: one unsuitable node makes the
// result false. The array may then already hold earlier paths, so the caller must not use it. An
// empty selection gives true and no paths.
bool NetTreeControl::GetDragPaths(wxArrayString& paths) {
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  for (const wxTreeItemId node : selected) {
    if (!node.IsOk()) continue;
    NetTreeItemData* data = GetNetItemData(node);
    if (!data) return false;
    const kor::FileItem& item = data->GetItem();
    if (item.type == kor::FileItemTypeUpDir || item.type == kor::FileItemTypeStatus) return false;
    // An account has no folder before its first successful listing, so there is no path to drag
    // yet.
    if (item.type == kor::FileItemTypeAccount && item.remoteDir.empty()) return false;
    if (!netManager) return false;
    const bool folder = kor::IsTypeDir(item.type);
    const wxString path = netManager->BuildPathFromParts(item.accountId, item.remoteDir, item.name, folder);
    // An account counts as a folder in the address, although the path above is built from the
    // folder types alone.
    const wxString url = netManager->BuildURL(item.accountId, path, folder || item.type == kor::FileItemTypeAccount);
    paths.Add(netManager->BuildKORNetPath(item.accountId, url));
  }
  return true;
}

void NetTreeControl::OnBeginDrag(wxTreeEvent& event) {
  wxArrayString paths;
  if (!GetDragPaths(paths)) return;
  wxFileDataObject files;
  for (const wxString& path : paths) files.AddFile(path);
  wxDropSource source(files, this);
  // Only copying is offered, so the receiver is not invited to move the files away. The call
  // returns when the drag has ended, and the data object on the stack lives that long.
  source.DoDragDrop(wxDrag_CopyOnly);
  event.Skip();
}

bool NetTreeControl::LookupAndOpenRemotePath(const wxString& path) {
  bool secure = false;
  size_t start = 0;
  if (path.StartsWith("sftp://")) {
    secure = true;
    start = 7;
  } else if (path.StartsWith("ftp://")) {
    start = 6;
  } else {
    return false;
  }
  const size_t hostEnd = path.find_first_of(":/\\", start);
  if (hostEnd == wxString::npos) return false;
  const wxString host = path.Mid(start, hostEnd - start);
  wxString port;
  size_t remoteStart = hostEnd;
  if (path[hostEnd] == ':') {
    const size_t portEnd = path.find_first_of("/\\", hostEnd + 1);
    if (portEnd == wxString::npos) return false;
    port = path.Mid(hostEnd + 1, portEnd - hostEnd - 1);
    remoteStart = portEnd;
  }
  // The URL's path is escaped where a URL cannot carry it as it stands; a "%" that starts no
  // escape of UTF-8 text stays as written.
  const wxString remote = path.Mid(remoteStart);
  // The path is split before it is decoded, so an escaped slash "%2F" inside a name does not
  // divide it.
  const size_t split = remote.find_last_of("/\\");
  const wxString folder = kor::UnescapeUrlText(split == wxString::npos ? wxString() : remote.Left(split + 1));
  const wxString name = kor::UnescapeUrlText(split == wxString::npos ? remote : remote.Mid(split + 1));
  if (!accountList) return false;
  // A missing entry reads as an empty text, so an account without a port or protocol entry simply
  // fails the comparison.
  auto value = [](const kor::AccountMap& data, const char* key) {
    auto found = data.find(key);
    return found == data.end() ? wxString() : found->second;
  };
  // The first account that passes the tests below is used; if its download cannot start, no later
  // one is tried.
  for (auto it = accountList->Begin(); it != accountList->End(); ++it) {
    const kor::AccountMap& data = it->second;
    if (value(data, "Server Address") != host) continue;
    if (!port.empty() && value(data, "Port") != port) continue;
    // Only sftp addresses test the protocol; an ftp address takes an account by host and port
    // alone.
    if (secure && value(data, "Protocol") != "SFTP") continue;
    // The path is opened only when its download is under way: an account without a worker (the
    // network has no connection for it) fetches nothing, and whoever asked names it as failed.
    kor::NetThreadFileBased* thread = GetThread(it->first);
    if (!thread) return false;
    const wxString operationId = kor::GenerateUUID();
    if (!thread->FileDownloadStart(folder, name, wxString(), treeId, operationId, kor::NET_USER_DATA_DEFAULT()))
      return false;
    // Noted only after the start succeeded, so a refused download leaves no entry behind.
    lookupDownloads.insert(operationId);
    return true;
  }
  return false;
}

// These handlers add nothing of their own. Skip passes each event on, so the toolkit behaves as if
// they were not in the event table; a handler that drops it takes that default handling away.
void NetTreeControl::OnEndDrag(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnBeginLabelEdit(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnDeleteItem(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnItemCollapsed(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnItemCollapsing(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnItemExpanded(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnSelectionChanged(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnSelectionChanging(wxTreeEvent& event) { event.Skip(); }
void NetTreeControl::OnKeyDown(wxTreeEvent& event) { event.Skip(); }
