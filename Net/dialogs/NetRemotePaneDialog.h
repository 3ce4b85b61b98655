// The base of the two dialogs with a remote pane (the remote file dialog and the browser): the
// account list and the current account, the account's worker thread registered under the
// dialog's identifier, the connection state and the listing of the current remote folder, and
// the member functions that work on them the same way in both. Each dialog makes its own
// controls and hands the pane's ones over with SetPaneControls; the event tables stay with the
// dialogs.
#pragma once

#include <list>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include "AccountList.h"
#include "NetRecords.h"
#include "event.h"
#include "korDialog.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxGauge;
class wxListCtrl;
class wxListEvent;
class wxStatusBar;

namespace kor {
class Account;
class AccountFTP;
class NetManager;
class NetThreadFileBased;
}  // namespace kor

class NetRemotePaneDialog : public korDialog {
 public:
  NetRemotePaneDialog();
  ~NetRemotePaneDialog() override;

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { return wxNullIcon; }

  // ---- accounts, connection and navigation ----
  void HandleAccountSelection(const wxString& accountId);
  void SetCurrentAccountId(const wxString& accountId);
  void LoadAccountsToComboBox();
  int GetAccountIndexFromAccountId(const wxString& accountId);
  wxString GetAccountIdFromAccountIndex(int index);
  // The dialog's copy of the current account (owned by the dialog); null without one.
  kor::Account* GetAccount();
  // The worker thread of the current account, asked of the manager afresh each time; null
  // when there is none.
  kor::NetThreadFileBased* GetThread();
  bool IsConnected() const { return connected; }
  void EnableControls();
  void CloseToAbort();
  void AbortToClose();
  // Whether the pane may abort the thread's work: false without a thread, true when it is
  // idle, else the user's answer.
  bool AskAbort();
  // Ends the dialog's use (each dialog its own way).
  virtual void OnClose() = 0;

  // ---- listing, sorting and filter ----
  void OnRemoteListDirectory();
  void UpdateRemoteFileList();
  void ProcessRemoteFilter();
  wxString GetCurrentFilter();

  // What the network manager reads and sets.
  const wxString& GetDialogId() const { return dialogId; }
  const wxString& GetCurrentAccountId() const { return currentAccountId; }
  int GetSortType() const { return sortType; }
  void SetSortType(int type) { sortType = type; }

 protected:
  // The pane's controls, as each dialog names and lays them out.
  struct PaneControls {
    wxChoice* accounts = nullptr;
    wxButton* connect = nullptr;
    wxComboBox* folder = nullptr;
    wxComboBox* filter = nullptr;
    wxListCtrl* list = nullptr;
    wxCheckBox* hideFolders = nullptr;
    wxGauge* gauge = nullptr;
    wxButton* abortClose = nullptr;
    wxStatusBar* status = nullptr;
  };

  // The pane's state as before creation, with a new dialog identifier.
  void InitPane();
  // The first steps of creation: the manager and a copy of its accounts, then the dialog window.
  void CreatePaneDialog(kor::NetManager* netManager, wxWindow* parent, int id, const wxString& caption,
                        const wxPoint& pos, const wxSize& size, long style);
  void SetPaneControls(const PaneControls& controls) { pane = controls; }
  // Called by HandleAccountSelection once a newly chosen account's boxes are loaded.
  virtual void AccountBoxesLoaded(kor::AccountFTP* ftp) { (void)ftp; }

  // The account of the choice's first entry chosen, or the current one when it is listed.
  void SelectInitialAccount();
  // The account of the choice's selected entry (nothing when none is selected).
  void SelectChosenAccount();
  void ShowAccountManager();
  // An account event of another window: a history taken into the boxes, a changed account list
  // taken and the current account chosen again (or the first one when it went).
  void HandleAccountEvent(kor::korCommandEvent& event);
  void ListHomeDirectory();
  void OnRemoteDirectoryUp();
  // The folder box's text added to its history (and reported) when it is new.
  void RememberTypedPath();
  void PostAccountValue(const wxString& key, const wxString& value);
  void SetStatusText0(const wxString& text);
  // The listing of a successful list answer taken into the list and the folder box.
  void TakeListing(const kor::NetEventData& data);
  // A click on a column: sorted by it, or by it the other way round on a second click.
  void SortByColumn(wxListEvent& event);
  // A placeholder row for a new folder or file in the current remote folder.
  void AddPlaceholder(bool folder);
  // The end of a name edit in the list: a create or rename queued; false when refused.
  bool TakeNameEdit(wxListEvent& event);
  void RenameSelected();
  void DeleteSelected();
  // The answer of a create, delete or rename: a new listing after a success, the message shown;
  // `turnBack` turns the Abort button back into Close.
  void HandleOperationResponse(kor::korCommandEvent& event, bool turnBack);
  // The thread's commands aborted and its connection closed.
  void EndConnection();
  // The Close (Abort) button: closes when the thread is idle, else aborts on the user's word.
  void AbortOrClose(wxCommandEvent& event);

  wxString currentAccountId;
  kor::NetManager* manager = nullptr;
  kor::AccountList* accountList = nullptr;
  wxString threadId;
  wxString dialogId;
  std::list<kor::FileItem> remoteListing;
  bool connected = false;
  wxString currentRemoteDirectory;
  kor::Account* account = nullptr;
  bool initialised = false;
  int sortType = 0;
  PaneControls pane;

};
