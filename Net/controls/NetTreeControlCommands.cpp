// The remote tree's context menus and their commands, the answers of the commands it starts,
// account events, its own deferred actions and the host's menu items.
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <memory>

#include "AccountList.h"
#include "NetListHelpers.h"
#include "NetThread.h"
#include "NetTreeControl.h"
#include "event.h"
#include "korHelpers.h"

namespace {

// Where a right-click finds no node: above, below, left or right of them all, or nowhere.
constexpr int kTreeHitOutsideNodes =
    wxTREE_HITTEST_ABOVE | wxTREE_HITTEST_BELOW | wxTREE_HITTEST_NOWHERE | wxTREE_HITTEST_TOLEFT |
    wxTREE_HITTEST_TORIGHT;

bool IsFileOrFolderType(kor::FileItemType type) {
  return type >= kor::FileItemTypeDirectory && type <= kor::FileItemTypeFile;
}

}  // namespace

void NetTreeControl::SelectionInTreeOrder(std::vector<wxTreeItemId>& nodes) {
  // The toolkit hands the selection out in the tree's own order: parents before children,
  // siblings from top to bottom.
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  for (const wxTreeItemId node : selected)
    if (node.IsOk()) nodes.push_back(node);
}

wxTreeItemId NetTreeControl::FirstSelectedWithData() {
  std::vector<wxTreeItemId> nodes;
  SelectionInTreeOrder(nodes);
  if (nodes.empty() || !GetNetItemData(nodes.front())) return wxTreeItemId();
  return nodes.front();
}

void NetTreeControl::BuildItemMenu(const wxTreeItemId& node, wxMenu& menu) {
  NetTreeItemData* data = GetNetItemData(node);
  if (!data) return;
  wxArrayTreeItemIds selected;
  const size_t count = GetSelections(selected);
  const kor::FileItem item = data->GetItem();
  const int display = GetDisplayType(item.accountId);
  if (menuCallback) menuCallback(item, menu, menuCallbackData);
  auto creating = [&menu] {
    menu.Append(ID_REMOTE_MAKE_DIRECTORY, _("&Make Directory"));
    menu.Append(ID_REMOTE_CREATE_FILE, _("&Create New File"));
  };
  if (IsFileOrFolderType(item.type)) {
    menu.Append(ID_REMOTE_DELETE, _("D&elete"));
    if (count == 1) menu.Append(ID_REMOTE_RENAME, _("&Rename"));
    if (display == 0) {
      menu.AppendSeparator();
      creating();
    }
  } else if (item.type == kor::FileItemTypeAccount) {
    menu.Append(ID_REMOTE_REFRESH, _("&Refresh"));
    menu.Append(ID_REMOTE_GO_HOME, _("&Go Home"));
    menu.AppendSeparator();
    menu.Append(ID_REMOTE_MODIFY_ACCOUNT, _("Modify &Account"));
    menu.Append(ID_REMOTE_DISCONNECT, _("&Disconnect"));
    menu.AppendSeparator();
    if (display == 0) {
      creating();
      menu.AppendSeparator();
    }
    menu.AppendCheckItem(ID_REMOTE_DISPLAY_TYPE, _("Show Current Directory &Only"))->Check(display == 0);
  } else if (item.type == kor::FileItemTypeStatus) {
    menu.Append(ID_REMOTE_REFRESH, _("&Refresh"));
    menu.AppendSeparator();
    menu.Append(ID_REMOTE_DISCONNECT, _("&Disconnect"));
  } else if (display == 0) {
    creating();
  }
}

void NetTreeControl::BuildEmptyAreaMenu(wxMenu& menu) { menu.Append(ID_REMOTE_MODIFY_ACCOUNT, _("&Account Manager")); }

void NetTreeControl::OnItemRightClick(wxTreeEvent& event) {
  if (GetNetItemData(event.GetItem())) {
    wxMenu menu;
    BuildItemMenu(event.GetItem(), menu);
    PopupMenu(&menu, event.GetPoint());
  }
  event.Skip();
}

void NetTreeControl::OnRightDown(wxMouseEvent& event) {
  int flags = 0;
  HitTest(event.GetPosition(), flags);
  if (flags & kTreeHitOutsideNodes) {
    wxMenu menu;
    BuildEmptyAreaMenu(menu);
    PopupMenu(&menu, event.GetPosition());
    return;
  }
  event.Skip();
}

void NetTreeControl::MakePlaceholder(bool folder) {
  const wxTreeItemId selected = FirstSelectedWithData();
  if (!selected.IsOk()) return;
  const wxString accountId = GetNetItemData(selected)->GetItem().accountId;
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  NetTreeItemData* accountData = GetNetItemData(accountNode);
  if (!accountData) return;
  wxString name = folder ? _("New Folder") : _("newfile");
  for (int counter = 1; kor::FindItemByName(accountNode, this, name).IsOk(); ++counter) {
    name = wxString::Format(folder ? _("New Folder %d") : _("newfile%d"), counter);
  }
  kor::FileItem placeholder;
  placeholder.name = name;
  placeholder.remoteDir = accountData->GetItem().remoteDir;
  placeholder.type = folder ? kor::FileItemTypeDirectory : kor::FileItemTypeFile;
  placeholder.newFolder = folder;
  placeholder.newFile = !folder;
  placeholder.accountId = accountId;
  const wxTreeItemId node =
      AppendItem(accountNode, name, GetItemImageIndex(placeholder.type, wxString()), -1,
                 new NetTreeItemData(placeholder, GetDisplayType(accountId)));
  if (!node.IsOk()) return;
  if (!folder) Refresh();
  EditItemWithEvent(node);
}

void NetTreeControl::OnMakeRemoteDirectory(wxCommandEvent&) { MakePlaceholder(true); }

void NetTreeControl::OnCreateRemoteFile(wxCommandEvent&) { MakePlaceholder(false); }

void NetTreeControl::OnRemoteDelete(wxCommandEvent&) {
  std::vector<wxTreeItemId> nodes;
  SelectionInTreeOrder(nodes);
  // One batch names one folder of one account, and the worker joins each name to that folder:
  // the items of other folders or accounts would be deleted in the wrong place, so the batch
  // holds only those of the first item's folder and account.
  kor::FileItemList items;
  wxString names;
  for (const wxTreeItemId& node : nodes) {
    NetTreeItemData* data = GetNetItemData(node);
    if (!data || !IsFileOrFolderType(data->GetItem().type)) continue;
    const kor::FileItem& item = data->GetItem();
    if (!items.empty() && (item.accountId != items.front().accountId || item.remoteDir != items.front().remoteDir))
      continue;
    items.push_back(item);
    names += "    " + item.name + "\n";
  }
  if (items.empty()) return;
  const wxString message = (items.size() == 1 ? _("Are you sure you want to delete this item:\n\n")
                                              : _("Are you sure you want to delete these items:\n\n")) +
                           names;
  if (wxMessageBox(message, _("Confirm Deletion"), wxYES_NO | wxCENTRE, nullptr) != wxYES) return;
  const kor::FileItem& first = items.front();
  if (kor::NetThreadFileBased* thread = GetThread(first.accountId)) {
    thread->BatchDeleteStart(first.remoteDir, items, false, treeId, kor::GenerateUUID(),
                             kor::NET_USER_DATA_DEFAULT());
  }
}

void NetTreeControl::OnRemoteRename(wxCommandEvent&) {
  wxArrayTreeItemIds selected;
  if (GetSelections(selected) == 1) EditLabel(selected[0]);
}

void NetTreeControl::OnRemotePermissions(wxCommandEvent&) {}

void NetTreeControl::OnRemoteChangeDirectory(wxCommandEvent&) {}

void NetTreeControl::OnRemoteOpen(wxCommandEvent&) {}

void NetTreeControl::OnRemoteRefresh(wxCommandEvent&) {
  std::vector<wxTreeItemId> nodes;
  SelectionInTreeOrder(nodes);
  if (!nodes.empty()) RefreshItem(nodes.front());
}

void NetTreeControl::OnRemoteModifyAccount(wxCommandEvent& event) {
  const wxTreeItemId selected = FirstSelectedWithData();
  if (selected.IsOk()) event.SetString(GetNetItemData(selected)->GetItem().accountId);
  if (!netManager) return;
  wxCommandEvent post(wxEVT_MENU, ID_REMOTE_MODIFY_ACCOUNT);
  post.SetString(event.GetString());
  netManager->AddPendingEvent(post);
}

void NetTreeControl::OnRemoteDisconnect(wxCommandEvent&) {
  const wxTreeItemId selected = FirstSelectedWithData();
  if (!selected.IsOk()) return;
  const wxString accountId = GetNetItemData(selected)->GetItem().accountId;
  kor::NetThreadFileBased* thread = GetThread(accountId);
  if (!thread) return;
  thread->AbortAll();
  thread->CloseStart(treeId, kor::GenerateUUID());
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  if (!accountNode.IsOk()) return;
  DeleteChildren(accountNode);
  Collapse(accountNode);
}

void NetTreeControl::OnChangeDisplayType(wxCommandEvent&) {
  const wxTreeItemId selected = FirstSelectedWithData();
  if (!selected.IsOk() || !accountList) return;
  const wxString accountId = GetNetItemData(selected)->GetItem().accountId;
  const int display = GetDisplayType(accountId) == 0 ? 1 : 0;
  const wxTreeItemId accountNode = GetAccountItem(accountId);
  NetTreeItemData* accountData = GetNetItemData(accountNode);
  if (!accountData) return;
  std::unique_ptr<kor::Account> account(accountList->GetAccount(accountId));
  auto* ftp = dynamic_cast<kor::AccountFTP*>(account.get());
  if (!ftp) return;
  accountData->SetDisplayType(display);
  ftp->SetTreeDisplayType(display);
  accountList->Update(ftp);
  if (netManager) {
    auto* change = new kor::AccountEventData(kor::AccountEventData::AccountValueChanged);
    change->accountId = accountId;
    change->key = "Display Type";
    change->value = wxString::Format("%d", display);
    kor::korCommandEvent post(korEVT_NET_ACCOUNT_EVENT, kor::AccountEventData::AccountValueChanged);
    post.SetEventObject(this);
    post.SetClientObject(change);
    netManager->AddPendingEvent(post);
  }
  RefreshItem(accountNode);
}

void NetTreeControl::OnGoHome(wxCommandEvent&) {
  const wxTreeItemId selected = FirstSelectedWithData();
  if (!selected.IsOk()) return;
  if (kor::NetThreadFileBased* thread = GetThread(GetNetItemData(selected)->GetItem().accountId)) {
    thread->ListStart(wxString(), wxString(), wxString(), treeId, kor::GenerateUUID(), true, 0, -1,
                      kor::NET_USER_DATA_DEFAULT());
  }
}

void NetTreeControl::OnConnectResponse(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record) return;
  const wxTreeItemId accountNode = GetAccountItem(record->accountId);
  if (accountNode.IsOk() && !record->success) ShowErrorLine(accountNode, record->accountId, record->aborted);
}

void NetTreeControl::OnCloseResponse(kor::korCommandEvent&) {}

void NetTreeControl::OnDefaultResponse(kor::korCommandEvent&) {}

void NetTreeControl::OnFileDownloadResponse(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record) return;
  const bool lookedUp = lookupDownloads.erase(record->operationId) > 0;
  if (!netManager || !(record->success || lookedUp)) return;
  // The manager hands the downloaded file to whoever opens files (the editor's main window); a
  // looked-up path that did not come is handed on as such, with the network's error text.
  auto* notice = new kor::NetEventData(*record);
  notice->requesterId = treeId;
  kor::korCommandEvent post(korEVT_NET_PROTOCOL_EVENT, kor::NetIdManagerFileDownload);
  post.SetClientObject(notice);
  netManager->AddPendingEvent(post);
}

void NetTreeControl::RelistAccountOf(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record) return;
  const wxTreeItemId accountNode = GetAccountItem(record->accountId);
  if (accountNode.IsOk()) OnRemoteListDirectory(accountNode);
}

void NetTreeControl::OnFileUploadResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnFileDeleteResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnFileCreateResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnFolderCreateResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnFolderDeleteResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnRenameResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }
void NetTreeControl::OnBatchDeleteResponse(kor::korCommandEvent& event) { RelistAccountOf(event); }

void NetTreeControl::OnChangePermissionsResponse(kor::korCommandEvent&) {}
void NetTreeControl::OnProgressResponse(kor::korCommandEvent&) {}
void NetTreeControl::OnBatchDownloadResponse(kor::korCommandEvent&) {}
void NetTreeControl::OnLoggingEvent(kor::korCommandEvent&) {}

void NetTreeControl::OnLinkOpenResponse(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!record || !record->success) return;
  if (record->itemType == kor::FileItemTypeLinkFile) {
    OnFileDownloadResponse(event);
  } else if (record->itemType == kor::FileItemTypeLinkDirectory) {
    OnListResponse(event);
  }
}

void NetTreeControl::OnAccountEvent(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<kor::AccountEventData*>(event.GetClientObject());
  if (!record || record->kind != kor::AccountEventData::AccountListChanged) return;
  if (netManager) netManager->RequestSaveAccounts();
  delete accountList;
  accountList = new kor::AccountList(record->GetAccountList());
  DeleteAllItems();
  AddRoot(_("Remote"));
  LoadAccountsToTree();
}

bool NetTreeControl::HoldsNode(const wxTreeItemId& node, uint64_t serial) {
  const wxTreeItemId root = GetRootItem();
  if (!node.IsOk() || !root.IsOk()) return false;
  std::vector<wxTreeItemId> pending{root};
  while (!pending.empty()) {
    const wxTreeItemId at = pending.back();
    pending.pop_back();
    if (at == node) {
      NetTreeItemData* data = GetNetItemData(at);
      return (data ? data->GetSerial() : 0) == serial;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(at, cookie); child.IsOk(); child = GetNextChild(at, cookie))
      pending.push_back(child);
  }
  return false;
}

void NetTreeControl::OnCustomTreeEvent(kor::korCommandEvent& event) {
  auto* record = dynamic_cast<NetTreeEventData*>(event.GetClientObject());
  // The node may have gone meanwhile (a new listing, a rebuilt tree): its id then names nothing.
  if (!record || !HoldsNode(record->GetItem(), record->GetSerial())) return;
  if (event.GetId() == ID_TREE_DELETE_ITEM) {
    Delete(record->GetItem());
  } else if (event.GetId() == ID_TREE_EDIT_ITEM) {
    EditLabel(record->GetItem());
  }
}

void NetTreeControl::OnCustomMenuEvent(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id < ID_HOST_MENU_FIRST || id > ID_HOST_MENU_LAST) return;
  wxWindow* parent = GetParent();
  if (!parent || !parent->GetEventHandler()) return;
  kor::korCommandEvent relay(korEVT_NET_TREE_MENU_EVENT, id);
  parent->GetEventHandler()->ProcessEvent(relay);
}
