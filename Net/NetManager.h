// The network manager: the one object through which a program reaches remote files. It loads
// the accounts, hands out per-account worker threads within each account's connection limit,
// queues file operations on them, relays the workers' password questions to the user and
// routes every result event to whoever asked for it. It lives on the main thread; workers only
// post events to it.
//
// The windows (account manager, remote dialogs, transfer queue, password prompt, image list)
// sit behind NetManagerWindows, so that this core needs no display; the windows library gives
// the real implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include "AccountList.h"
#include "NetRecords.h"
#include "event.h"

class wxImageList;
class wxMenu;
class wxWindow;
class NetQueueControl;
class NetTreeControl;

namespace kor {

class AccountStore;
class ControlsObjectFactory;
class NetManager;
class NetThread;
class NetThreadFileBased;

// The pictures the remote windows use, held here without knowing their kind: the windows
// library fills and reads each slot as a bitmap. Copies share the pictures.
struct NetImageSlots {
  static constexpr int kCount = 18;
  std::shared_ptr<const void> slots[kCount];
};

struct NET_MANAGER_PARAMS {
  NetImageSlots images;
  // What the account store is made from ("file://<path>", optionally after "shared+").
  wxString accountStoreDescriptor;
  // The event ids the default handler receives, and that handler (not owned; may be null).
  std::set<int32_t> defaultEventSet;
  wxEvtHandler* defaultEventHandler = nullptr;
  // Parent of the dialogs and of the password prompt for the manager's own requests.
  wxWindow* parentWindow = nullptr;
  // The remote windows' settings: handed to them and read back at shut-down.
  bool browserSortRemoteListing = false;
  bool dialogSortRemoteListing = false;
  int32_t browserRemoteSortType = 0;
  int32_t browserLocalSortType = 0;
  int32_t dialogSortType = 0;
  bool browserHideRemoteDirectories = false;
  bool dialogHideRemoteDirectories = false;
  bool dialogCloseAfterTransfer = false;
  bool collapseRemoteTree = false;
  wxString browserLastAccount;
  wxString dialogLastAccount;
  // When set, the transfer queue window never opens by itself.
  bool noAutomaticQueueWindow = false;
};

// The texts a remote file or folder is named by:
//   legacy   "FTP::" account name, a backslash and "/", the directory ["|" file name]
//            (written by older programs)
//   library  "KORNET::" account id "::" URL ["::" extra] (plain, or every part in hex)
//   URL      "ftp://" or "sftp://" [user "@"] host [":" port] path
enum RemotePathFormat : int32_t {
  RemotePathFormatFTP = 0,
  RemotePathFormatLibrary = 1,
  RemotePathFormatURL = 2,
};

// The parts of a parsed remote path. Each parser sets only the parts its form holds; paths and
// names are plain text (a URL's escapes decoded), without one leading slash or backslash.
struct RemotePathComponents {
  RemotePathComponents() { Clear(); }
  void Clear() {
    format = RemotePathFormatURL;
    accountName.clear();
    accountId.clear();
    userName.clear();
    protocol.clear();
    host.clear();
    port.clear();
    path.clear();
    fileName.clear();
    extra.clear();
  }

  RemotePathFormat format;
  wxString accountName;
  wxString accountId;
  wxString userName;
  wxString protocol;
  wxString host;
  wxString port;
  wxString path;
  wxString fileName;
  wxString extra;
};

// What a host adds to the remote tree's context menu for the right-clicked entry: items with
// ids 29000 to 29100, which come back to the host as korEVT_NET_TREE_MENU_EVENT.
typedef void (*NetTreeMenuCallback)(const FileItem& item, wxMenu& menu, void* data);

// What the manager remembers of an operation it can abort: its thread, account and command.
struct OperationStatusData {
  wxString threadId;
  wxString accountId;
  int32_t command = 0;
};

// The remote windows as the manager reaches them. The base has no windows: nothing is shown,
// and password questions are answered as cancelled.
class NetManagerWindows {
 public:
  virtual ~NetManagerWindows() = default;
  // At shut-down: copies the open windows' settings into `params`, removes their requester
  // registrations and destroys them.
  virtual void ShutDownWindows(NetManager& manager, NET_MANAGER_PARAMS& params) {}
  // Shows the transfer queue window, opening it when it does not exist yet.
  virtual void ShowTransferQueue(NetManager& manager) {}
  // The transfer queue control that progress events feed; null while there is none.
  virtual wxEvtHandler* TransferQueueControl() { return nullptr; }
  // The one transfer queue control, made on `parent` at the first request; null without one.
  virtual NetQueueControl* GetQueueControl(NetManager& manager, wxWindow* parent) { return nullptr; }
  // Shows and raises the "Uploads/Downloads" window over `parent`, made at the first request;
  // false when there is none.
  virtual bool ShowQueueDialog(NetManager& manager, wxWindow* parent) { return false; }
  // The requester id of the remote tree control; empty while there is none.
  virtual wxString TreeRequesterId() { return wxString(); }
  // The one remote tree, made on `parent` at the first request; every request hands it the
  // menu callback and its data and sets its flags. Null without one.
  virtual NetTreeControl* GetTreeControl(NetManager& manager, wxWindow* parent, unsigned int flags,
                                         NetTreeMenuCallback menuCallback, void* menuCallbackData) {
    return nullptr;
  }
  // The window of the file dialog or the browser whose requester id this is; null otherwise.
  virtual wxWindow* RequesterWindow(const wxString& requesterId) { return nullptr; }
  // Shows the account manager over `parent` with an account selected (none when empty), modal
  // or modeless; false when it cannot be shown.
  virtual bool ShowAccountManager(NetManager& manager, wxWindow* parent, const wxString& accountId, bool modal) {
    return false;
  }
  // Shows the remote file dialog over `parent` (made on first use): in Open mode, or with
  // `saveAs` in Save As mode for the local file, the remote path it came from, the proposed
  // name and account. A modal Open leaves its choice in `resultAccountId` and `resultURL`.
  // False when it cannot be shown.
  virtual bool ShowFileDialog(NetManager& manager, wxWindow* parent, const NET_SHOW_FILEDLG_PARAMS& params,
                              bool saveAs, const wxString& localFile, const wxString& remotePath,
                              const wxString& fileName, const wxString& accountId, wxString& resultAccountId,
                              wxString& resultURL) {
    return false;
  }
  // Shows and raises the two-pane browser over `parent`, made at the first request with the
  // remembered settings and kept between uses; false when it cannot be shown.
  virtual bool ShowBrowser(NetManager& manager, wxWindow* parent) { return false; }
  // The file dialog's settings copied into the parameters, its registration removed and the
  // dialog forgotten (not destroyed).
  virtual void FileDialogDestroyed(NetManager& manager, NET_MANAGER_PARAMS& params) {}
  // Asks the user whether the accounts go along to another store: wxYES, wxNO or wxCANCEL.
  // Without windows nothing moves.
  virtual int AskAccountStoreChange(const wxString& message, const wxString& caption) { return wxCANCEL; }
  // Asks the user what a worker asks (a password, a pass phrase or a host-key decision); empty
  // when cancelled.
  virtual wxString Ask(wxWindow* parent, const PasswordEventData& request) { return wxString(); }
  // The 16 x 16 pictures of the remote and local lists; null without a display.
  virtual wxImageList* GetImageList(const NET_MANAGER_PARAMS& params) { return nullptr; }
  // The picture of files with the extension in that list; the plain file's (7) without one.
  virtual int GetImageId(const NET_MANAGER_PARAMS& params, const wxString& extension) { return 7; }
};

class NetManager : public wxEvtHandler {
 public:
  // Makes the worker thread of an account (not started); null when none can be made.
  typedef std::function<NetThread*(const AccountMap& data, wxEvtHandler* handler)> ThreadMaker;
  // Makes the store of a descriptor (the caller deletes it); null when it names none.
  typedef std::function<AccountStore*(const wxString& descriptor)> StoreMaker;

  // Fixes the library's temporary folder and initialises libcurl. `path` is used when it is an
  // existing folder that can be read and written; otherwise a private 0700 folder is made in
  // the system's temporary folder. False when no such folder can be made (downloads without a
  // local path are then refused) or libcurl cannot be initialised.
  static bool ClassInit(const wxString& path);
  // Cleans libcurl up and removes the private folder ClassInit made, with its contents.
  static bool ClassCleanup();
  static wxString GetTempPath(bool withSeparator);

  // Takes the factory (may be null). The windows default to none.
  NetManager(const NET_MANAGER_PARAMS& params, ControlsObjectFactory* factory);
  ~NetManager() override;

  // Hooks: the windows (owned), and how threads and stores are made (tests give fakes).
  void SetWindows(NetManagerWindows* windows);
  NetManagerWindows& GetWindows() { return *windows; }
  // The image list of the remote and local lists (first the toolkit's ten file icons, so that 0
  // is a folder and 7 a plain file; 10 a link), and the index in it of the desktop's icon for a
  // file extension, added at the extension's first request (the extension matched exactly, case
  // and all). Main thread only.
  wxImageList* GetImageList() { return windows->GetImageList(params); }
  int GetImageId(const wxString& extension) { return windows->GetImageId(params, extension); }
  void SetThreadMaker(ThreadMaker maker);
  void SetStoreMaker(StoreMaker maker);

  // Loads the accounts once; false (and a later call tries again) when they cannot be loaded.
  bool StartUp();
  // Loads the account list from the store of the current descriptor; the caller holds the lock.
  bool LoadAccounts();
  // Saves the account list when it has pending changes; the caller holds the lock.
  bool SaveAccounts();
  void RequestSaveAccounts();
  // Saves the accounts, closes the windows, answers any pending question as cancelled and asks
  // every thread to stop, without waiting. Once; always true.
  bool ShutDown();

  AccountList GetAccountList();
  // Shows the account manager (a null parent: the parameters' parent window) with the account
  // selected when `accountId` is not empty; false, showing nothing, before the accounts are
  // loaded. A modal showing holds the lock until the dialog closes.
  bool ShowNetAccountManager(wxWindow* parent, const wxString& accountId, bool modal);
  // The transfer queue control (made on `window` at the first request) and the window that
  // shows it (made over `parent` at the first request); null and false without windows.
  NetQueueControl* GetNetQueueControl(wxWindow* window);
  bool ShowNetRemoteQueueDialog(wxWindow* parent);
  // The remote tree (made on `parent` at the first request, registered for every account and
  // protocol event under its own id); null without windows.
  NetTreeControl* GetNetTreeControl(wxWindow* parent, unsigned int flags, NetTreeMenuCallback menuCallback,
                                    void* menuCallbackData);
  // The factory of the manager's windows; null when none was given.
  ControlsObjectFactory* GetControlsFactory() { return factory.get(); }
  // Shows the remote file dialog in Open mode (modal with option bit 0x08, whose choice is then
  // read with GetFileDialogResult); false when the windows have none.
  bool ShowNetOpenDialog(wxWindow* parent, const NET_SHOW_FILEDLG_PARAMS& params);
  // Shows the remote file dialog in Save As mode for a local file; never modal.
  bool ShowNetSaveAsDialog(wxWindow* parent, const wxString& localFile, const wxString& remotePath,
                           const wxString& fileName, const wxString& accountId, const NET_SHOW_FILEDLG_PARAMS& params);
  // Shows the one remote browser over `parent` (made on first use, kept hidden between uses);
  // it opens on its last account: the account, path and flag are not used. False when the
  // windows have none.
  bool ShowNetBrowserDialog(wxWindow* parent, const wxString& accountId, const wxString& path, bool flag);
  // The browser lives until shut-down: nothing to take back when it goes.
  void BrowserDialogDestroyed() {}
  // Takes the file dialog's settings back and forgets it.
  void FileDialogDestroyed();
  // The account and URL a modal Open chose (empty when none).
  void GetFileDialogResult(wxString& accountId, wxString& url) const {
    accountId = fileDialogAccountId;
    url = fileDialogURL;
  }
  // Replaces the account list and tells the threads and the manager's own windows.
  void SetAccountList(const AccountList& list);

  // The thread that serves a holder (see NetManager.cpp); null when none can be had.
  NetThread* GetRegisteredThread(const wxString& accountId, const wxString& threadKey, wxString& threadId,
                                 bool create);
  // Releases a holder's hold; the last holder's release stops the thread.
  void UnregisterThread(const wxString& accountId, const wxString& threadKey, const wxString& threadId);
  int GetActiveConnectionsForAccount(const wxString& accountId);

  // Registrations for routed events. General ones (keyed by a new id each) see the logging and
  // protocol events of every requester; requester ones see their own requester's events.
  void RegisterForEvents(wxEvtHandler* handler, const std::set<int32_t>& ids);
  void UnregisterForEvents(wxEvtHandler* handler);
  void RegisterForEvents(const wxString& requesterId, wxEvtHandler* handler, const std::set<int32_t>& ids);
  void UnregisterForEvents(const wxString& requesterId, wxEvtHandler* handler);

  // File operations: each queues one command on a thread of the account and returns whether
  // it was queued; the outcome arrives as routed protocol events. Remote paths are plain, as
  // the server names the file (no percent-escapes).
  bool OpenFile(const wxString& localPath, const wxString& remotePath, const wxString& accountId,
                const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool SaveFile(const wxString& localPath, const wxString& remotePath, const wxString& accountId,
                const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool ListDirectory(const wxString& remotePath, const wxString& accountId, bool flag, int checksumMode,
                     int checksumKinds, const wxString& operationId,
                     const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool UploadDirectoryItems(const wxString& localDirectory, const wxString& remoteDirectory,
                            const FileItemList& items, const wxString& accountId, bool flag,
                            const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DownloadDirectoryItems(const wxString& localDirectory, const wxString& remoteDirectory,
                              const FileItemList& items, const wxString& accountId, bool batchFlag,
                              const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool UploadDirectory(const wxString& localDirectory, const wxString& remoteDirectory, const wxString& accountId,
                       const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DeleteItems(const wxString& remoteDirectory, const FileItemList& items, const wxString& accountId,
                   bool batchFlag, const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DeleteDirectory(const wxString& remotePath, const wxString& accountId, bool batchFlag,
                       const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DownloadDirectory(const wxString& localDirectory, const wxString& remotePath, const wxString& accountId,
                         bool batchFlag, const wxString& operationId,
                         const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DownloadFile(const wxString& localDirectory, const wxString& remotePath, const wxString& accountId,
                    const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool DeleteFile(const wxString& remotePath, const wxString& accountId, const wxString& operationId,
                  const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool RenameFile(const wxString& oldPath, const wxString& newPath, const wxString& accountId,
                  const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  bool CheckFeatures(const wxString& accountId, const wxString& operationId);
  // Remote paths by the rules of an account's server type (empty text, or false, when the
  // account is missing): the library's own path form of a URL ("KORNET::" id "::" URL, the
  // account's user name put into ftp:// and sftp:// URLs), a folder and a name joined, the
  // URL of a path on the account's host and port (the path escaped where a URL could not carry
  // it as it stands, see kor::BuildEscapedURL), and the folder names of a path, outermost
  // first (false, dirs unchanged, for server types whose paths have no such folders).
  wxString BuildKORNetPath(const wxString& accountId, const wxString& url);
  wxString BuildPathFromParts(const wxString& accountId, wxString folder, const wxString& name, bool isFolder);
  wxString BuildURL(const wxString& accountId, const wxString& path, bool isFolder);
  bool ParsePathToDirs(const wxString& accountId, const wxString& path, wxArrayString& dirs);
  // Splits a remote path into its directory and name by the account's server type; both stay
  // as they were when the account is missing.
  void SplitFTPPath(const wxString& accountId, const wxString& path, wxString& directory, wxString& fileName);

  // ---- the remote path forms (see RemotePathFormat) ----
  // The form a text begins with; false, `format` unchanged, for any other text.
  bool DetectPathFormat(const wxString& path, RemotePathFormat& format);
  // Detects the form, stores it and parses the text by it.
  bool ParseRemotePathFormat(const wxString& path, RemotePathComponents& components);
  // A URL: its parts, then the account it belongs to (false when none does, or when the text
  // is no URL). A password in the URL is never stored.
  bool ParseURLFormat(const wxString& url, RemotePathComponents& components);
  // The hex library form: the account of the URL inside it (the one whose id the path names,
  // when that account fits the URL), and the extra text.
  bool ParseNetLibaryFormat(const wxString& path, RemotePathComponents& components);
  // The legacy form: account name, directory and file name.
  bool ParseKORFTPPath(const wxString& path, RemotePathComponents& components);
  void BuildKORFTPPath(const wxString& accountName, const wxString& directory, const wxString& fileName,
                       wxString& out);
  // The library form with every part in hex, and back to its plain text; false for a text that
  // is not the hex library form (a part missing or not hex of UTF-8 text). `out` may be `hexPath`.
  bool HexEncodeKORNetPath(const wxString& accountId, const wxString& path, const wxString& extra, wxString& out);
  bool HexDecodeKORNetPath(const wxString& hexPath, wxString& out);
  // A path of any form in the target form; true without writing when it already has that form.
  bool ConvertFTPPathFormat(const wxString& path, RemotePathFormat target, const wxString& extra, wxString& out);
  // The URL of a directory, or of a file in it, on the account of that name (the user name in
  // it, never a password); false when no account has the name.
  bool BuildURLForAccountName(const wxString& accountName, const wxString& directory, wxString fileName,
                              wxString& out);
  // The id of the account of that name (names compared exactly); false, id unchanged, without one.
  bool GetMatchingAccountID(const wxString& accountName, wxString& accountId);
  // The first account (by id) on the URL's host with its user name and of its kind (SFTP or
  // not); an account whose address is the host itself comes before one whose address only
  // holds it. Empty when none matches or the text is no URL.
  wxString GetAccountIdFromURL(const wxString& url);
  // Appends (id, name) of every account the URL can belong to; a URL without a user name
  // matches every user.
  void GetAccountsMatchingURL(const wxString& url, std::vector<std::pair<wxString, wxString>>& matches);
  // URL escaping of a text's UTF-8 bytes (all but letters, digits and "-._~"), and back; an
  // unescaped result that is not UTF-8 text is empty.
  static wxString EscapeURL(const wxString& text);
  static wxString UnescapeURL(const wxString& text);

  // ---- the account store ----
  // Moves to the store of another descriptor: saves pending changes, asks whether the accounts
  // go along (copied or merged) when the current store has some, and reloads the accounts from
  // the new store. The manager stays on its store, its accounts as they were, when the user
  // cancels, the pending changes cannot be saved, the copy cannot be written or the new store
  // cannot be read.
  void ChangeAccountStore(const wxString& descriptor);
  // Whether the store of the descriptor can be read and holds at least one account.
  bool CheckAccountStoreForAccounts(const wxString& descriptor);
  // Adds to the target store the source's accounts whose ids it lacks. True when nothing had
  // to be written or the target was written.
  bool MergeAccountStores(const wxString& sourceDescriptor, const wxString& targetDescriptor);
  wxString GetAccountStoreDescriptor();

  // Aborts an operation that has a status record (batch downloads and deletes).
  void AbortOperation(const wxString& operationId);
  bool IsOperationRunning(const wxString& operationId);
  // Whether any thread runs a command.
  bool IsBusy();
  // Whether every thread has reported its end.
  bool IsShutdownComplete();

  wxString GetManagerId() const { return managerId; }
  NET_MANAGER_PARAMS GetParams();
  bool IsStarted();
  // The status record of an operation; false when there is none.
  bool GetOperationStatus(const wxString& operationId, OperationStatusData& status);

  // The event handlers (the static event table routes to them).
  void OnAccountEvent(korCommandEvent& event);
  void OnLoggingEvent(korCommandEvent& event);
  void OnProtocolEvent(korCommandEvent& event);
  void OnPasswordEvent(korCommandEvent& event);
  void OnThreadRegister(korCommandEvent& event);
  void OnThreadExit(korCommandEvent& event);
  // The remote tree's menu item 10008 (a menu event, bound by the windows library, which alone
  // knows menu events): opens the account manager with the event's text as the account.
  void OnShowAccountManager(const wxString& accountId);

 private:
  typedef std::pair<wxEvtHandler*, std::set<int32_t>> Registration;

  // The account as an FTP-kind account; null when it is missing.
  std::unique_ptr<AccountFTP> PathAccount(const wxString& accountId);
  // The account's URL of a plain path, its user name (escaped) after the scheme.
  wxString AccountURL(const wxString& accountId, const wxString& plainPath, bool isDirectory);
  // The legacy form of a plain path on an account.
  wxString LegacyPathOf(const wxString& accountName, const wxString& accountId, const wxString& plainPath);
  // The store object of a descriptor (null when it names none).
  AccountStore* MakeStore(const wxString& descriptor);

  // The common start of every file operation: a file-based thread of the account for the
  // operation's thread key; null when none.
  NetThreadFileBased* ThreadForOperation(const wxString& accountId, const wxString& operationId,
                                         wxString& threadId);
  // Splits a remote path by the account's server type; false without the account. An escaped
  // path is percent-decoded first; a plain one (as documents, listings and dialogs name files)
  // is split as it stands.
  bool SplitForAccount(const wxString& accountId, const wxString& remotePath, wxString& directory,
                       wxString& name, bool escaped);
  // A single-item batch (download or delete) with its status record.
  bool QueueSingleItemBatch(int32_t command, const wxString& localDirectory, const wxString& remotePath,
                            const wxString& accountId, bool batchFlag, bool directory, const wxString& operationId,
                            const NET_USER_DATA& userData);
  void RemoveThreadEverywhere(const wxString& threadId);
  // Answers every question still waiting with an empty answer.
  void CancelPendingQuestions();

  std::recursive_mutex lock;
  // What the worker threads and their protocols post to: it passes their events on to this
  // manager and, once the manager is gone, drops them. A thread asked to stop may still end
  // after the manager (a close that stopped waiting for a slow server); the link then stays.
  class ThreadLink;
  ThreadLink* threadLink;
  std::unique_ptr<ControlsObjectFactory> factory;
  std::unique_ptr<NetManagerWindows> windows;
  ThreadMaker threadMaker;
  StoreMaker storeMaker;
  std::map<wxString, std::map<wxString, NetThread*>> threads;
  std::map<wxString, std::set<wxString>> holders;
  // Threads asked to stop (at shut-down or by their last holder's release) whose end has not
  // been reported yet.
  std::set<wxString> stopping;
  std::map<wxString, Registration> generalRegistrations;
  std::map<wxString, Registration> requesterRegistrations;
  NET_MANAGER_PARAMS params;
  std::unique_ptr<AccountList> accounts;
  wxString managerId;
  std::set<int32_t> windowEventSet;
  bool started = false;
  bool shutDown = false;
  bool showQueueAutomatically = true;
  std::map<wxString, OperationStatusData> operationStatus;
  // Questions being asked, so that shut-down can answer them.
  std::set<PasswordRequest*> pendingQuestions;
  wxString fileDialogAccountId;
  wxString fileDialogURL;

  wxDECLARE_EVENT_TABLE();
};

// Lets a front end that predates the manager's public interface reach its thread registry
// and account list; each call is passed on unchanged.
class NetStupidLegacyHack {
 public:
  virtual ~NetStupidLegacyHack() = default;

 protected:
  NetThread* GetRegisteredThread(NetManager* manager, const wxString& accountId, const wxString& threadKey,
                                 wxString& threadId, bool create) {
    return manager->GetRegisteredThread(accountId, threadKey, threadId, create);
  }
  void UnregisterThread(NetManager* manager, const wxString& accountId, const wxString& threadKey,
                        const wxString& threadId) {
    manager->UnregisterThread(accountId, threadKey, threadId);
  }
  AccountList GetAccountList(NetManager* manager) { return manager->GetAccountList(); }
  void SetAccountList(NetManager* manager, const AccountList& list) { manager->SetAccountList(list); }
};

}  // namespace kor
