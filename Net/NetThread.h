// The worker threads of remote accounts: each owns one protocol object, takes queued commands
// one at a time and reports every finished command to its event handler (the network manager)
// with a posted korEVT_NET_PROTOCOL_EVENT. NetThreadFileBased adds the file commands: a builder
// per operation, called on the main thread, and their execution on the worker.
#pragma once

#include <deque>
#include <map>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "NetPromptWorker.h"
#include "NetRecords.h"
#include "korRegisteredThread.h"

namespace kor {

class NetProtocol;
class NetProtocolFileBased;

// One queued command; whoever removes it from the queue deletes it.
struct NET_THREAD_COMMAND_PARAMS {
  virtual ~NET_THREAD_COMMAND_PARAMS() = default;
  wxString requesterId;
  wxString reservedText;
  wxString threadId;
  wxString operationId;
  NetCommand command = NetCmdIdle;
  std::map<wxString, wxString> accountData;
  wxString settingKey;
  wxString settingValue;
};

// A file command: the base record and the arguments of one file operation.
struct NET_THREAD_FILE_COMMAND_PARAMS : NET_THREAD_COMMAND_PARAMS {
  wxString path;
  wxString localPath;
  wxString renameSource;
  wxString renameTarget;
  wxString name;
  NET_PERMISSIONS permissions;
  FileItemList items;
  bool linkFlag = false;
  bool listFlag = false;
  wxString listText;
  int32_t checksumMode = 0;
  int32_t checksumKinds = -1;
  bool batchFlag = false;
  NET_USER_DATA userData;
};

class NetThread : public korRegisteredThread, public NetPromptWorker {
 public:
  // Makes the account's protocol (none for account types without one) and creates the system
  // thread without starting it.
  NetThread(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  // For a protocol made by the caller (owned from here on; may be null).
  NetThread(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler, NetProtocol* protocol);
  ~NetThread() override;

  // Takes ownership and queues the command at the back; wakes the idle loop.
  void PushCommand(NET_THREAD_COMMAND_PARAMS* command);
  // The front command (owned by the caller), or null.
  NET_THREAD_COMMAND_PARAMS* PopCommand();

  // Empties the queue, flags the running command and queues the exit command.
  virtual void Stop();
  // The running operation of that id is flagged (it ends with its own result); else the first
  // queued command of that id is removed and reported as a failed progress event (13016), then
  // ended as cancelled with the result event it would have posted (ReportRemovedCommand).
  virtual void Abort(wxString operationId);
  // Discards every queued command without events and flags the running one.
  virtual void AbortAll();
  virtual void ExecuteCommand(NET_THREAD_COMMAND_PARAMS* command) = 0;
  virtual NetProtocol* GetProtocol() { return m_protocol; }

  bool GetAbort();
  bool IsBusy();
  bool IsExecutingLongCommand();
  // Queued commands, the running one not counted.
  size_t GetCommandQueueLength();
  // Whether the operation runs or waits in the queue.
  bool IsOperationRunning(const wxString& operationId);
  // Queue an account update; it applies after every command queued before it.
  void SetAccountData(const std::map<wxString, wxString>& accountData);
  void SetAccountSetting(const wxString& key, const wxString& value);

  wxMutex* GetMutex() { return m_mutex; }
  wxCondition* GetCondition() { return m_condition; }
  wxCriticalSection* GetCriticalSection() { return m_criticalSection; }

  bool PromptStopRequested() override;

 protected:
  ExitCode Entry() override;
  void OnDelete() override;
  // The account id of the thread's account.
  wxString AccountId() const;
  // Marks a transfer running (under the critical section).
  void SetExecutingLongCommand(bool value);
  // Queues the event with the record as its client object (the record is deleted without a
  // handler).
  void PostNetEvent(int id, NetEventData* data);
  // A command taken out of the queue before it ran ends once all the same, as cancelled: whoever
  // waits for its result (the manager's hold on the thread, a window that opens what it fetches)
  // hears of it. Called under the critical section.
  virtual void ReportRemovedCommand(const NET_THREAD_COMMAND_PARAMS& removed);

  NetProtocol* m_protocol = nullptr;
  wxMutex* m_mutex = nullptr;
  wxCondition* m_condition = nullptr;
  wxCriticalSection* m_criticalSection = nullptr;
  bool m_abort = false;
  bool m_busy = false;
  bool m_longCommand = false;
  std::deque<NET_THREAD_COMMAND_PARAMS*> m_queue;

 private:
  void Wake();
  // The command loop, until the exit command or Delete.
  void RunCommands();
  void Init(const std::map<wxString, wxString>& accountData);
  // The idle wait: woken by PushCommand, Stop and Delete.
  wxMutex m_wakeMutex;
  wxCondition m_wakeCondition{m_wakeMutex};
  bool m_woken = false;
  bool m_stopAsked = false;  // under the critical section
  wxString m_accountId;
};

class NetThreadFileBased : public NetThread {
 public:
  NetThreadFileBased(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  NetThreadFileBased(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler,
                     NetProtocolFileBased* protocol);

  // The protocol as a file-based one; null when there is none.
  NetProtocol* GetProtocol() override;
  NetProtocolFileBased* GetFileProtocol();

  // Builders: each queues one command carrying the requester and operation ids; all return
  // true. The caller keeps its arguments.
  virtual bool ConnectStart(const wxString& startPath, const wxString& requesterId, const wxString& operationId);
  virtual bool CloseStart(const wxString& requesterId, const wxString& operationId);
  virtual bool StatusStart(const wxString& requesterId, const wxString& operationId);
  virtual bool FolderDownloadStart(const wxString& remote, wxString local, const wxString& requesterId,
                                   const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool FolderUploadStart(const wxString& remote, wxString local, const wxString& requesterId,
                                 const wxString& operationId);
  // Also posts the transfer-begin event (13022) at once.
  virtual bool FileDownloadStart(const wxString& directory, const wxString& name, wxString localPath,
                                 const wxString& requesterId, const wxString& operationId,
                                 const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  // Also posts the transfer-begin event (13022); the two integers are not kept.
  virtual bool FileRemoteCRCStart(const wxString& directory, const wxString& name, const wxString& requesterId,
                                  const wxString& operationId, int kind = 0, int algorithm = 0);
  virtual bool FileUploadStart(const wxString& remotePath, const wxString& localPath, const wxString& requesterId,
                               const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool FileDeleteStart(const wxString& remotePath, const wxString& requesterId, const wxString& operationId,
                               const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool FileCreateStart(const wxString& remotePath, const wxString& requesterId, const wxString& operationId);
  virtual bool FolderCreateStart(const wxString& remotePath, const wxString& requesterId,
                                 const wxString& operationId);
  virtual bool RenameStart(const wxString& from, const wxString& to, const wxString& requesterId,
                           const wxString& operationId, const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool ChangePermissionsStart(const wxString& remotePath, const NET_PERMISSIONS& permissions,
                                      const wxString& requesterId, const wxString& operationId);
  virtual bool ListStart(const wxString& directory, const wxString& name, const wxString& listText,
                         const wxString& requesterId, const wxString& operationId, bool listFlag = false,
                         int checksumMode = 0, int checksumKinds = -1,
                         const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool LinkOpenStart(const wxString& directory, const wxString& name, wxString localPath, bool linkFlag,
                             const wxString& requesterId, const wxString& operationId);
  virtual bool BatchUploadStart(const wxString& remote, const wxString& local, const FileItemList& items,
                                const wxString& requesterId, const wxString& operationId,
                                const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool BatchDownloadStart(const wxString& remote, const wxString& local, const FileItemList& items,
                                  bool batchFlag, const wxString& requesterId, const wxString& operationId,
                                  const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool BatchDeleteStart(const wxString& remote, const FileItemList& items, bool batchFlag,
                                const wxString& requesterId, const wxString& operationId,
                                const NET_USER_DATA& userData = NET_USER_DATA_DEFAULT());
  virtual bool CheckFeaturesStart(const wxString& requesterId, const wxString& operationId);

  // Runs one file command on the protocol and posts its result event.
  void ExecuteCommand(NET_THREAD_COMMAND_PARAMS* command) override;

 protected:
  // The cancelled command's result names what it was asked for (its file, folder and local
  // path); a transfer that the queue shows as waiting also ends there (13023).
  void ReportRemovedCommand(const NET_THREAD_COMMAND_PARAMS& removed) override;

 private:
  // The parts of a result that come from the command itself.
  void FillFromCommand(const NET_THREAD_FILE_COMMAND_PARAMS& command, NetEventData& data);
  NET_THREAD_FILE_COMMAND_PARAMS* NewCommand(NetCommand kind, const wxString& requesterId,
                                             const wxString& operationId);
  void PostTransferBegin(const NET_THREAD_FILE_COMMAND_PARAMS& command);
  // Runs the command's operation; false for kinds that are not file operations.
  bool RunOperation(NET_THREAD_FILE_COMMAND_PARAMS& command, NetProtocolFileBased& protocol);
};

// A new, not yet started worker thread for the account (FTP for a missing or unknown
// "Account Type"); null for types the engine does not know.
NetThread* ThreadFactory(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);

}  // namespace kor
