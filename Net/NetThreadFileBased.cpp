// The file commands of a worker thread: the builders that queue them from the main thread and
// their execution on the worker, which reports each one with one result event.
#include <wx/intl.h>

#include "Account.h"
#include "NetPath.h"
#include "NetThread.h"
#include "event.h"
#include "protocol_file.h"
#include "protocol_util.h"

namespace kor {

// Turns file requests into queued records and, on the worker, carries them out and reports them. A
// builder fills a record from NewCommand and pushes it; the base class's loop later passes it to
// ExecuteCommand, which has RunOperation call the matching protocol method and then copies the
// protocol's state into a result. The protocol's fields are set before and read after the
// operation under the critical section, since Abort and IsOperationRunning compare the operation
// id from other threads. A command removed by Abort ends in ReportRemovedCommand instead, and
// FillFromCommand adds the command's own part to both kinds of result.
NetThreadFileBased::NetThreadFileBased(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler)
    : NetThread(accountData, handler) {}

NetThreadFileBased::NetThreadFileBased(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler,
                                       NetProtocolFileBased* protocol)
    : NetThread(accountData, handler, protocol) {}

NetProtocol* NetThreadFileBased::GetProtocol() { return GetFileProtocol(); }

// The cast gives null both when there is no protocol and when it is not a file-based one, so code
// that uses the result tests it first. The thread keeps ownership either way.
NetProtocolFileBased* NetThreadFileBased::GetFileProtocol() { return dynamic_cast<NetProtocolFileBased*>(m_protocol); }

// The caller owns the record until it passes it to PushCommand. Fields a builder does not set keep
// their defaults, such as checksumKinds at -1, which then shows up as the result's number. The
// threadId made here stays with the record; the events posted in this file get fresh ones.
NET_THREAD_FILE_COMMAND_PARAMS* NetThreadFileBased::NewCommand(NetCommand kind, const wxString& requesterId,
                                                               const wxString& operationId) {
  auto* command = new NET_THREAD_FILE_COMMAND_PARAMS;
  command->requesterId = requesterId;
  command->operationId = operationId;
  command->threadId = GetUUID();
  command->command = kind;
  return command;
}

// Takes a record that is not in the queue, because the worker may already have deleted the queued
// one. The event goes out even without a protocol or account, and its url is then empty.
void NetThreadFileBased::PostTransferBegin(const NET_THREAD_FILE_COMMAND_PARAMS& command) {
  auto* data = new NetEventData;
  data->accountId = AccountId();
  data->requesterId = command.requesterId;
  data->operationId = command.operationId;
  data->threadId = GetUUID();
  data->name = command.name;
  NetProtocolFileBased* protocol = GetFileProtocol();
  if (protocol) {
    // The URL is built on this thread from the account's fixed settings; the worker only reads
    // them.
    AccountFTP* account = protocol->GetAccount();
    if (account) {
      const wxString remotePath = BuildPathFromParts(account->GetServerType(), command.path, command.name, false);
      data->url = protocol->BuildURL(account->GetHostName(), account->GetPort(), remotePath, false);
    }
  }
  PostNetEvent(NetIdTransferBegin, data);
}

// Needs nothing beyond the ids. Here and in the other builders true means queued, not done: the
// outcome comes with the result event.
bool NetThreadFileBased::CheckFeaturesStart(const wxString& requesterId, const wxString& operationId) {
  PushCommand(NewCommand(NetCmdCheckFeatures, requesterId, operationId));
  return true;
}

bool NetThreadFileBased::ConnectStart(const wxString& startPath, const wxString& requesterId,
                                      const wxString& operationId) {
  auto* command = NewCommand(NetCmdConnect, requesterId, operationId);
  // The start path travels in listText, where RunOperation picks it up for the protocol's
  // ConnectStart.
  command->listText = startPath;
  PushCommand(command);
  return true;
}

// Closes the session but not the thread: the worker goes on to the commands queued behind it,
// unlike after Stop.
bool NetThreadFileBased::CloseStart(const wxString& requesterId, const wxString& operationId) {
  PushCommand(NewCommand(NetCmdClose, requesterId, operationId));
  return true;
}

bool NetThreadFileBased::StatusStart(const wxString& requesterId, const wxString& operationId) {
  PushCommand(NewCommand(NetCmdStatus, requesterId, operationId));
  return true;
}

bool NetThreadFileBased::FolderDownloadStart(const wxString& remote, wxString local, const wxString& requesterId,
                                             const wxString& operationId, const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdFolderDownload, requesterId, operationId);
  command->path = remote;
  command->localPath = local;
  // The download itself does not read the user data; FillFromCommand hands it back in the result,
  // so the requester can recognise its own request.
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::FolderUploadStart(const wxString& remote, wxString local, const wxString& requesterId,
                                           const wxString& operationId) {
  auto* command = NewCommand(NetCmdFolderUpload, requesterId, operationId);
  command->path = remote;
  command->localPath = local;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::FileDownloadStart(const wxString& directory, const wxString& name, wxString localPath,
                                           const wxString& requesterId, const wxString& operationId,
                                           const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdFileDownload, requesterId, operationId);
  command->path = directory;
  command->name = name;
  command->localPath = localPath;
  command->userData = userData;
  // Copied before the push: from then on the worker may run and delete the command at any moment,
  // even before the begin event is built.
  const NET_THREAD_FILE_COMMAND_PARAMS copy = *command;
  PushCommand(command);
  PostTransferBegin(copy);
  return true;
}

bool NetThreadFileBased::FileRemoteCRCStart(const wxString& directory, const wxString& name,
                                            const wxString& requesterId, const wxString& operationId, int, int) {
  auto* command = NewCommand(NetCmdFileRemoteCRC, requesterId, operationId);
  command->path = directory;
  command->name = name;
  // Copied before the push for the same reason as in FileDownloadStart.
  const NET_THREAD_FILE_COMMAND_PARAMS copy = *command;
  PushCommand(command);
  PostTransferBegin(copy);
  return true;
}

// The remote path is kept whole in path, and name stays empty. No begin event is posted here,
// which is why ReportRemovedCommand posts no transfer end for a cancelled upload.
bool NetThreadFileBased::FileUploadStart(const wxString& remotePath, const wxString& localPath,
                                         const wxString& requesterId, const wxString& operationId,
                                         const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdFileUpload, requesterId, operationId);
  command->path = remotePath;
  command->localPath = localPath;
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::FileDeleteStart(const wxString& remotePath, const wxString& requesterId,
                                         const wxString& operationId, const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdFileDelete, requesterId, operationId);
  command->path = remotePath;
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::FileCreateStart(const wxString& remotePath, const wxString& requesterId,
                                         const wxString& operationId) {
  auto* command = NewCommand(NetCmdFileCreate, requesterId, operationId);
  command->path = remotePath;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::FolderCreateStart(const wxString& remotePath, const wxString& requesterId,
                                           const wxString& operationId) {
  auto* command = NewCommand(NetCmdFolderCreate, requesterId, operationId);
  command->path = remotePath;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::RenameStart(const wxString& from, const wxString& to, const wxString& requesterId,
                                     const wxString& operationId, const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdRename, requesterId, operationId);
  // Both names have fields of their own and path stays empty, so ReportRemovedCommand reports the
  // source name as the remote path.
  command->renameSource = from;
  command->renameTarget = to;
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::ChangePermissionsStart(const wxString& remotePath, const NET_PERMISSIONS& permissions,
                                                const wxString& requesterId, const wxString& operationId) {
  auto* command = NewCommand(NetCmdChangePermissions, requesterId, operationId);
  command->path = remotePath;
  command->permissions = permissions;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::ListStart(const wxString& directory, const wxString& name, const wxString& listText,
                                   const wxString& requesterId, const wxString& operationId, bool listFlag,
                                   int checksumMode, int checksumKinds, const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdList, requesterId, operationId);
  command->path = directory;
  command->name = name;
  command->listText = listText;
  command->listFlag = listFlag;
  // Zero asks for a plain listing; a mode above zero adds a checksum pass once the listing has
  // succeeded.
  command->checksumMode = checksumMode;
  command->checksumKinds = checksumKinds;
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::LinkOpenStart(const wxString& directory, const wxString& name, wxString localPath,
                                       bool linkFlag, const wxString& requesterId, const wxString& operationId) {
  auto* command = NewCommand(NetCmdLinkOpen, requesterId, operationId);
  command->path = directory;
  command->name = name;
  command->localPath = localPath;
  command->linkFlag = linkFlag;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::BatchUploadStart(const wxString& remote, const wxString& local, const FileItemList& items,
                                          const wxString& requesterId, const wxString& operationId,
                                          const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdBatchUpload, requesterId, operationId);
  command->path = remote;
  command->localPath = local;
  // The record gets its own copy of the whole list, children included, so the caller can change or
  // free its list while the command waits.
  command->items = items;
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::BatchDownloadStart(const wxString& remote, const wxString& local,
                                            const FileItemList& items, bool batchFlag, const wxString& requesterId,
                                            const wxString& operationId, const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdBatchDownload, requesterId, operationId);
  command->path = remote;
  command->localPath = local;
  command->items = items;
  command->batchFlag = batchFlag;
  // Unlike in the other commands, the operation reads this user data: RunOperation takes the
  // include and exclude masks, the option bits and an integer from it.
  command->userData = userData;
  PushCommand(command);
  return true;
}

bool NetThreadFileBased::BatchDeleteStart(const wxString& remote, const FileItemList& items, bool batchFlag,
                                          const wxString& requesterId, const wxString& operationId,
                                          const NET_USER_DATA& userData) {
  auto* command = NewCommand(NetCmdBatchDelete, requesterId, operationId);
  command->path = remote;
  command->items = items;
  command->batchFlag = batchFlag;
  command->userData = userData;
  PushCommand(command);
  return true;
}

// Runs on the worker without the critical section held. The protocol's return value is taken as
// the final outcome, as ExecuteCommand reads the result fields straight after it.
bool NetThreadFileBased::RunOperation(NET_THREAD_FILE_COMMAND_PARAMS& command, NetProtocolFileBased& protocol) {
  // Raised before the protocol call so that other threads can see it while the transfer runs. The
  // loop in RunCommands clears it when the command ends, so the returns below need no cleanup.
  auto longCommand = [this] { SetExecutingLongCommand(true); };
  switch (command.command) {
    case NetCmdCheckFeatures: return protocol.CheckFeaturesStart();
    case NetCmdConnect: return protocol.ConnectStart(command.listText);
    case NetCmdClose: return protocol.CloseStart();
    case NetCmdStatus: return protocol.StatusStart();
    case NetCmdFolderDownload: longCommand(); return protocol.FolderDownloadStart(command.path, command.localPath);
    case NetCmdFolderUpload: longCommand(); return protocol.FolderUploadStart(command.path, command.localPath);
    case NetCmdFileDownload:
      longCommand();
      return protocol.FileDownloadStart(command.path, command.name, command.localPath, nullptr);
    // The protocol takes the local path first here, the reverse of the folder and batch uploads.
    // All are strings, so the compiler would not notice a swap.
    case NetCmdFileUpload: longCommand(); return protocol.FileUploadStart(command.localPath, command.path);
    case NetCmdFileDelete: return protocol.FileDeleteStart(command.path);
    case NetCmdFileCreate: return protocol.FileCreateStart(command.path);
    case NetCmdRename: return protocol.RenameStart(command.renameSource, command.renameTarget);
    case NetCmdFolderDelete: return protocol.FolderDeleteStart(command.path);
    case NetCmdFolderCreate: return protocol.FolderCreateStart(command.path);
    case NetCmdChangePermissions: return protocol.ChangePermissionsStart(command.path, command.permissions);
    case NetCmdList: {
      const bool listed = protocol.ListStart(command.path, command.name, command.listText, command.listFlag);
      // The checksum pass needs a finished listing, and its own outcome does not change the
      // result. With mode 0, or after a failed listing, it is skipped and checksumKinds keeps the
      // requested value.
      if (listed && command.checksumMode > 0) {
        int kinds = command.checksumKinds;
        protocol.ListCRCStart(command.path, command.checksumMode, kinds);
        // Stored back because FillFromCommand reports this field as the result's number, so it
        // must hold the value left after the pass.
        command.checksumKinds = kinds;
      }
      return listed;
    }
    case NetCmdLinkOpen: return protocol.LinkOpenStart(command.path, command.name, command.localPath, command.linkFlag);
    case NetCmdBatchDownload: {
      longCommand();
      wxArrayString include, exclude;
      // The user data's first list holds the masks to include and the second those to exclude; the
      // protocol takes them as wxArrayString.
      for (const wxString& mask : command.userData.list1) include.Add(mask);
      for (const wxString& mask : command.userData.list2) exclude.Add(mask);
      return protocol.BatchDownloadStart(command.path, command.localPath, command.items, command.userData.optionBits,
                                         command.batchFlag, include, exclude, command.userData.integer);
    }
    case NetCmdBatchUpload: longCommand(); return protocol.BatchUploadStart(command.path, command.localPath, command.items);
    case NetCmdBatchDelete: longCommand(); return protocol.BatchDeleteStart(command.path, command.items, command.batchFlag);
    default: return false;
  }
}

// Works in three steps: reset the protocol's state for this command, run it unlocked, then copy
// the outcome into one event. The loop in RunCommands owns the command and deletes it afterwards,
// so the result takes copies of what it needs.
void NetThreadFileBased::ExecuteCommand(NET_THREAD_COMMAND_PARAMS* base) {
  auto* command = dynamic_cast<NET_THREAD_FILE_COMMAND_PARAMS*>(base);
  // A record that is not a file command is dropped without an event. The test comes before the
  // result is allocated, so nothing has to be freed.
  if (!command) return;
  NetProtocolFileBased* protocol = GetFileProtocol();
  bool result = false;
  auto* data = new NetEventData;
  if (protocol) {
    {
      // The abort flags are cleared in the same locked step that sets the operation id. Abort
      // matches on that id under the same lock, so an abort meant for this command can only come
      // after the clearing and is not wiped out.
      wxCriticalSectionLocker lock(*m_criticalSection);
      protocol->m_abortRequested = false;
      protocol->m_aborted = false;
      protocol->m_ownerId = command->requesterId;
      protocol->m_threadId = GetUUID();
      protocol->m_operationId = command->operationId;
    }
    // Run without the lock, since Abort and Stop need it to flag the operation while it is under
    // way.
    result = RunOperation(*command, *protocol);
    wxCriticalSectionLocker lock(*m_criticalSection);
    data->requesterId = protocol->m_ownerId;
    data->threadId = protocol->m_threadId;
    data->operationId = protocol->m_operationId;
    // The items come from the protocol, not from the command, so a batch command's own list is not
    // sent back here.
    data->items = protocol->GetFileItemList();
    data->name = protocol->m_itemName;
    data->serverDir = protocol->m_currentDirectory;
    data->remotePath = protocol->m_remotePath;
    data->localPath = protocol->m_localPath;
    data->url = protocol->m_url;
    data->message = protocol->m_message;
    data->itemType = static_cast<FileItemType>(protocol->m_linkType);
    data->aborted = protocol->m_aborted;
    data->features = protocol->m_features;
    if (result) data->detailText = protocol->GetErrorBuffer();
  } else {
    // An account type without a protocol: every command fails with a message.
    data->requesterId = command->requesterId;
    data->threadId = GetUUID();
    data->operationId = command->operationId;
    data->message = _("This kind of account has no remote file protocol.");
  }
  data->success = result;
  // Has to follow RunOperation, which may have changed the command's checksumKinds.
  FillFromCommand(*command, *data);
  // A connect is reported under the list id, so its result arrives where listings are handled. The
  // record belongs to the event from here on.
  PostNetEvent(command->command == NetCmdConnect ? NetIdList : NetCmdToNetId(command->command), data);
}

// Expects a fresh record and leaves success, message and items alone, as its two callers set those
// differently.
void NetThreadFileBased::FillFromCommand(const NET_THREAD_FILE_COMMAND_PARAMS& command, NetEventData& data) {
  data.accountId = AccountId();
  data.command = command.command;
  data.number = command.checksumKinds;
  data.userData = command.userData;
  // Only a single item can be named by one pair of paths; with none or several both fields stay
  // empty.
  if (command.items.size() == 1) {
    data.itemLocalPath = FixTrailingCharacter("/", command.localPath) + command.items.front().name;
    data.itemRemotePath = command.items.front().remotePath;
  }
}

// Abort calls this under the critical section, on the thread that asked for the abort. The command
// never ran, so its own arguments describe it; the protocol's result fields belong to another
// operation and are not read.
void NetThreadFileBased::ReportRemovedCommand(const NET_THREAD_COMMAND_PARAMS& removed) {
  const auto* command = dynamic_cast<const NET_THREAD_FILE_COMMAND_PARAMS*>(&removed);
  if (!command) {
    // Account updates and other plain records have no file arguments to add, so the base class's
    // shorter report is enough.
    NetThread::ReportRemovedCommand(removed);
    return;
  }
  auto* data = new NetEventData;
  data->requesterId = command->requesterId;
  data->threadId = GetUUID();
  data->operationId = command->operationId;
  data->name = command->name;
  data->items = command->items;
  data->localPath = command->localPath;
  // The remote path as the operation would have named it: a file of a folder is joined by the
  // account's server type.
  data->remotePath = command->command == NetCmdRename ? command->renameSource : command->path;
  // These kinds keep folder and name apart. For folder /docs and name a.txt the remote path is
  // /docs at first and is replaced below by the joined path; without an account it stays the
  // folder and the url stays empty.
  const bool fileOfFolder = command->command == NetCmdFileDownload || command->command == NetCmdFileRemoteCRC ||
                            command->command == NetCmdLinkOpen;
  NetProtocolFileBased* protocol = GetFileProtocol();
  AccountFTP* account = protocol ? protocol->GetAccount() : nullptr;
  if (fileOfFolder && account) {
    data->remotePath = BuildPathFromParts(account->GetServerType(), command->path, command->name, false);
    data->url = protocol->BuildURL(account->GetHostName(), account->GetPort(), data->remotePath, false);
  }
  // Success keeps its default of false, so this flag is what tells a cancelled command from a
  // failed one.
  data->aborted = true;
  data->message = _("Canceled");
  FillFromCommand(*command, *data);
  // A download or a checksum was announced to the transfer queue when it was queued: its row ends.
  if (command->command == NetCmdFileDownload || command->command == NetCmdFileRemoteCRC) {
    // A second record is needed because the receiver of each event owns and frees its own. It is
    // copied after FillFromCommand so that it carries the account, the command and the user data
    // too.
    auto* end = new NetEventData(*data);
    // The end event carries its paths where progress events do: the remote one in serverDir and
    // the local one in auxPath.
    end->serverDir = data->remotePath;
    end->auxPath = data->localPath;
    PostNetEvent(NetIdTransferEnd, end);
  }
  PostNetEvent(command->command == NetCmdConnect ? NetIdList : NetCmdToNetId(command->command), data);
}

}  // namespace kor
