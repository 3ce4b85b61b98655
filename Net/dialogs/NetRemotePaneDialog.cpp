// The base of the dialogs with a remote pane.
#include "NetRemotePaneDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "Account.h"
#include "NetListHelpers.h"
#include "NetManager.h"
#include "NetRemotePane.h"
#include "NetThread.h"
#include "NetTypes.h"
#include "korHelpers.h"

using kor::korCommandEvent;

NetRemotePaneDialog::NetRemotePaneDialog() { InitPane(); }

NetRemotePaneDialog::~NetRemotePaneDialog() {
  delete accountList;
  delete account;
}

void NetRemotePaneDialog::InitPane() {
  initialised = false;
  sortType = 0;
  manager = nullptr;
  connected = false;
  dialogId = kor::GenerateUUID();
}

void NetRemotePaneDialog::CreatePaneDialog(kor::NetManager* netManager, wxWindow* parent, int id,
                                           const wxString& caption, const wxPoint& pos, const wxSize& size,
                                           long style) {
  manager = netManager;
  delete accountList;
  accountList = new kor::AccountList(manager ? manager->GetAccountList() : kor::AccountList());
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  korDialog::Create(parent, id, caption, pos, size, style, "dialog");
}

// ---- accounts, connection and navigation ----

void NetRemotePaneDialog::LoadAccountsToComboBox() { kor::LoadAccountChoice(pane.accounts, accountList); }

int NetRemotePaneDialog::GetAccountIndexFromAccountId(const wxString& accountId) {
  return kor::AccountIndexInChoice(pane.accounts, accountId);
}

wxString NetRemotePaneDialog::GetAccountIdFromAccountIndex(int index) {
  return kor::AccountIdInChoice(pane.accounts, index);
}

kor::Account* NetRemotePaneDialog::GetAccount() {
  if (currentAccountId.empty()) return account;
  if (account && account->GetAccountId() == currentAccountId) return account;
  kor::Account* fresh = accountList ? accountList->GetAccount(currentAccountId) : nullptr;
  delete account;
  account = fresh;
  return account;
}

kor::NetThreadFileBased* NetRemotePaneDialog::GetThread() {
  if (currentAccountId.empty() || threadId.empty() || !manager) return nullptr;
  wxString id = threadId;
  kor::NetThread* thread = manager->GetRegisteredThread(currentAccountId, dialogId, id, true);
  if (id != threadId) {
    manager->UnregisterThread(currentAccountId, dialogId, threadId);
    threadId = id;
  }
  return dynamic_cast<kor::NetThreadFileBased*>(thread);
}

void NetRemotePaneDialog::EnableControls() {
  const bool hasEntries = pane.accounts->GetCount() > 0;
  pane.accounts->Enable(hasEntries);
  pane.connect->Enable(hasEntries || connected);
  pane.connect->SetLabel(connected ? _("Disconnect") : _("Connect"));
  Layout();
}

void NetRemotePaneDialog::CloseToAbort() { pane.abortClose->SetLabel(_("Abort")); }

void NetRemotePaneDialog::AbortToClose() { pane.abortClose->SetLabel(_("Close")); }

bool NetRemotePaneDialog::AskAbort() {
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return false;
  if (!thread->IsBusy()) return true;
  return wxMessageBox(_("Do you wish to abort the current operation?"), wxString(), wxYES_NO | wxICON_QUESTION,
                      nullptr) == wxYES;
}

void NetRemotePaneDialog::HandleAccountSelection(const wxString& accountId) {
  if (accountId == currentAccountId) return;
  if (!currentAccountId.empty() && !threadId.empty()) {
    if (kor::NetThreadFileBased* thread = GetThread()) {
      if (thread->IsBusy() && !AskAbort()) return;
      AbortToClose();
      thread->AbortAll();
      thread->CloseStart(dialogId, kor::GenerateUUID());
      connected = false;
      EnableControls();
    }
  }
  if (!currentAccountId.empty() && !threadId.empty() && manager) {
    manager->UnregisterThread(currentAccountId, dialogId, threadId);
  }
  kor::NetThread* thread = manager ? manager->GetRegisteredThread(accountId, dialogId, threadId, true) : nullptr;
  if (!thread) {
    currentAccountId.clear();
    threadId.clear();
    return;
  }
  pane.list->DeleteAllItems();
  SetStatusText0(wxString());
  currentAccountId = accountId;
  auto* ftp = kor::AsAccountFTP(GetAccount());
  kor::LoadAccountBoxes(ftp, pane.folder, pane.filter);
  AccountBoxesLoaded(ftp);
}

void NetRemotePaneDialog::SetCurrentAccountId(const wxString& requested) {
  // A copy: the caller may pass the current id itself, which is emptied below.
  const wxString accountId = requested;
  if (pane.accounts->GetCount() > 0) {
    const int index = GetAccountIndexFromAccountId(accountId);
    if (index != -1) {
      pane.accounts->SetSelection(index);
      // The pane is loaded afresh, also for the account it already shows.
      currentAccountId.clear();
      HandleAccountSelection(accountId);
    }
  }
  currentAccountId = accountId;
}

void NetRemotePaneDialog::SelectInitialAccount() {
  if (pane.accounts->GetCount() == 0) return;
  if (!currentAccountId.empty() && GetAccountIndexFromAccountId(currentAccountId) != -1) {
    SetCurrentAccountId(currentAccountId);
  } else {
    pane.accounts->SetSelection(0);
    if (auto* data = dynamic_cast<kor::StringEventData*>(pane.accounts->GetClientObject(0))) {
      HandleAccountSelection(data->text);
    }
  }
}

void NetRemotePaneDialog::SelectChosenAccount() {
  const int index = pane.accounts->GetSelection();
  if (index == wxNOT_FOUND) return;
  if (auto* data = dynamic_cast<kor::StringEventData*>(pane.accounts->GetClientObject(index))) {
    HandleAccountSelection(data->text);
    EnableControls();
  }
}

void NetRemotePaneDialog::ShowAccountManager() {
  if (manager) manager->ShowNetAccountManager(nullptr, wxString(), IsModal());
}

void NetRemotePaneDialog::HandleAccountEvent(korCommandEvent& event) {
  auto* data = dynamic_cast<kor::AccountEventData*>(event.GetClientObject());
  if (event.GetEventObject() == this) return;
  const wxString remembered = currentAccountId;
  if (event.GetId() == kor::AccountEventData::AccountValueChanged && data) {
    kor::ApplyHistoryEvent(*data, currentAccountId, kor::AsAccountFTP(GetAccount()), pane.folder, pane.filter);
  }
  if (event.GetId() == kor::AccountEventData::AccountListChanged) {
    kor::AccountList fresh = manager ? manager->GetAccountList() : kor::AccountList();
    if (!fresh.Find(remembered)) {
      if (kor::NetThreadFileBased* thread = GetThread()) thread->AbortAll();
    }
    delete accountList;
    accountList = new kor::AccountList(fresh);
    LoadAccountsToComboBox();
    const int index = GetAccountIndexFromAccountId(remembered);
    if (index != -1) {
      pane.accounts->SetSelection(index);
      HandleAccountSelection(remembered);
    } else if (pane.accounts->GetCount() > 0) {
      pane.accounts->SetSelection(0);
      HandleAccountSelection(GetAccountIdFromAccountIndex(0));
    }
  }
  EnableControls();
}

void NetRemotePaneDialog::ListHomeDirectory() {
  if (kor::NetThreadFileBased* thread = GetThread()) {
    CloseToAbort();
    thread->ListStart(wxString(), wxString(), GetCurrentFilter(), dialogId, kor::GenerateUUID(), true, 0, -1,
                      kor::NET_USER_DATA_DEFAULT());
  }
}

void NetRemotePaneDialog::OnRemoteDirectoryUp() {
  if (kor::NetThreadFileBased* thread = GetThread()) {
    CloseToAbort();
    thread->ListStart(pane.folder->GetValue(), "..", GetCurrentFilter(), dialogId, kor::GenerateUUID(), false, 0,
                      -1, kor::NET_USER_DATA_DEFAULT());
  }
}

void NetRemotePaneDialog::RememberTypedPath() {
  const wxString text = pane.folder->GetValue();
  if (text.empty() || pane.folder->FindString(text, true) != wxNOT_FOUND) return;
  pane.folder->Append(text);
  wxArrayString items = pane.folder->GetStrings();
  wxString value;
  kor::ToString(items, value);
  PostAccountValue(kor::kRemotePathHistoryKey, value);
}

void NetRemotePaneDialog::PostAccountValue(const wxString& key, const wxString& value) {
  kor::PostAccountValue(manager, this, currentAccountId, key, value);
}

void NetRemotePaneDialog::SetStatusText0(const wxString& text) { pane.status->SetStatusText(text, 0); }

void NetRemotePaneDialog::EndConnection() {
  if (kor::NetThreadFileBased* thread = GetThread()) {
    thread->AbortAll();
    AbortToClose();
    thread->CloseStart(dialogId, kor::GenerateUUID());
  }
}

void NetRemotePaneDialog::AbortOrClose(wxCommandEvent& event) {
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread || !thread->IsBusy()) {
    OnClose();
    event.Skip();
    return;
  }
  if (AskAbort()) {
    thread->AbortAll();
    return;
  }
  event.Skip();
}

// ---- listing, sorting and filter ----

wxString NetRemotePaneDialog::GetCurrentFilter() {
  return kor::ListingFilter(kor::AsAccountFTP(GetAccount()), pane.filter->GetValue());
}

void NetRemotePaneDialog::OnRemoteListDirectory() {
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return;
  CloseToAbort();
  const wxString filter = GetCurrentFilter();
  const wxString folder = pane.folder->GetValue();
  if (!folder.empty()) {
    thread->ListStart(folder, wxString(), filter, dialogId, kor::GenerateUUID(), false, 0, -1,
                      kor::NET_USER_DATA_DEFAULT());
  } else {
    thread->ConnectStart(filter, dialogId, kor::GenerateUUID());
  }
}

void NetRemotePaneDialog::TakeListing(const kor::NetEventData& data) {
  pane.folder->ChangeValue(data.serverDir);
  currentRemoteDirectory = data.serverDir;
  // The rows point into the listing: they go before it is replaced.
  pane.list->DeleteAllItems();
  remoteListing.assign(data.items.begin(), data.items.end());
  UpdateRemoteFileList();
}

void NetRemotePaneDialog::UpdateRemoteFileList() {
  kor::FillRemoteFileList(pane.list, remoteListing, sortType, pane.hideFolders->GetValue(), pane.filter->GetValue(),
                          kor::AsAccountFTP(GetAccount()), currentRemoteDirectory, manager);
}

void NetRemotePaneDialog::SortByColumn(wxListEvent& event) {
  const int column = event.GetColumn();
  if (column != -1) {
    sortType = column == sortType ? column + 4 : column;
    UpdateRemoteFileList();
  }
  event.Skip();
}

void NetRemotePaneDialog::ProcessRemoteFilter() {
  auto* ftp = kor::AsAccountFTP(GetAccount());
  if (!ftp) return;
  const bool local = kor::ApplyFilterBox(pane.filter, ftp, [this](const wxString& key, const wxString& value) {
    PostAccountValue(key, value);
  });
  if (local) {
    UpdateRemoteFileList();
  } else {
    OnRemoteListDirectory();
  }
}

// ---- remote file operations ----

void NetRemotePaneDialog::AddPlaceholder(bool folder) {
  kor::FileItem where;
  where.remoteDir = currentRemoteDirectory;
  kor::AddPlaceholderRow(pane.list, remoteListing, folder, where);
}

bool NetRemotePaneDialog::TakeNameEdit(wxListEvent& event) {
  kor::FileItem item;
  const kor::RemoteEdit edit = kor::TakeRemoteLabelEdit(event, pane.list, remoteListing, pane.status, item);
  if (edit == kor::RemoteEdit::Refused) return false;
  if (edit != kor::RemoteEdit::None) {
    if (kor::NetThreadFileBased* thread = GetThread()) {
      CloseToAbort();
      kor::QueueRemoteEdit(*thread, edit, item, event.GetLabel(), dialogId);
    }
  }
  return true;
}

void NetRemotePaneDialog::RenameSelected() {
  const long row = pane.list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row != -1) pane.list->EditLabel(row);
}

void NetRemotePaneDialog::DeleteSelected() {
  kor::FileItemList items;
  kor::GetSelectedFileItems(pane.list, items);
  if (!kor::ConfirmRemoteDeletion(items)) return;
  if (kor::NetThreadFileBased* thread = GetThread()) {
    thread->BatchDeleteStart(currentRemoteDirectory, items, false, dialogId, kor::GenerateUUID(),
                             kor::NET_USER_DATA_DEFAULT());
  }
}

void NetRemotePaneDialog::HandleOperationResponse(korCommandEvent& event, bool turnBack) {
  if (turnBack) AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (data->success) OnRemoteListDirectory();
  pane.gauge->SetValue(0);
  SetStatusText0(data->message);
}
