// The network manager's file operations: each picks a worker thread of the account under the
// operation's own thread key and queues one command on it.
#include <new>

#include "NetManager.h"
#include "NetPath.h"
#include "NetThread.h"
#include "SimpleLogger.h"

namespace kor {

NetThreadFileBased* NetManager::ThreadForOperation(const wxString& accountId, const wxString& operationId,
                                                   wxString& threadId) {
  NetThread* thread = GetRegisteredThread(accountId, managerId + operationId, threadId, true);
  return dynamic_cast<NetThreadFileBased*>(thread);
}

bool NetManager::SplitForAccount(const wxString& accountId, const wxString& remotePath, wxString& directory,
                                 wxString& name, bool escaped) {
  if (!accounts) return false;
  std::unique_ptr<Account> account(accounts->GetAccount(accountId));
  if (!account) return false;
  bool wholeName = false;
  if (escaped) {
    kor::SplitFTPPath(remotePath, account->GetServerType(), directory, name, wholeName);
  } else {
    kor::SplitPlainFTPPath(remotePath, account->GetServerType(), directory, name, wholeName);
  }
  return true;
}

bool NetManager::OpenFile(const wxString& localPath, const wxString& remotePath, const wxString& accountId,
                          const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  if (!thread) return false;
  wxString directory, name;
  // The path names the file as the server does: a "%41" in it is no escape.
  if (!SplitForAccount(accountId, remotePath, directory, name, false)) return false;
  return thread->FileDownloadStart(directory, name, localPath, managerId, operationId, userData);
}

bool NetManager::SaveFile(const wxString& localPath, const wxString& remotePath, const wxString& accountId,
                          const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  return thread && thread->FileUploadStart(remotePath, localPath, managerId, operationId, userData);
}

bool NetManager::ListDirectory(const wxString& remotePath, const wxString& accountId, bool, int checksumMode,
                               int checksumKinds, const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  return thread && thread->ListStart(remotePath, wxString(), wxString(), managerId, operationId, false, checksumMode,
                                     checksumKinds, userData);
}

bool NetManager::UploadDirectoryItems(const wxString& localDirectory, const wxString& remoteDirectory,
                                      const FileItemList& items, const wxString& accountId, bool,
                                      const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  return thread && thread->BatchUploadStart(remoteDirectory, localDirectory, items, managerId, operationId, userData);
}

bool NetManager::DownloadDirectoryItems(const wxString& localDirectory, const wxString& remoteDirectory,
                                        const FileItemList& items, const wxString& accountId, bool batchFlag,
                                        const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  return thread && thread->BatchDownloadStart(remoteDirectory, localDirectory, items, batchFlag, managerId,
                                              operationId, userData);
}

bool NetManager::UploadDirectory(const wxString& localDirectory, const wxString& remoteDirectory,
                                 const wxString& accountId, const wxString& operationId,
                                 const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString threadId;
  NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
  return thread &&
         thread->BatchUploadStart(remoteDirectory, localDirectory, FileItemList(), managerId, operationId, userData);
}

bool NetManager::DeleteItems(const wxString& remoteDirectory, const FileItemList& items, const wxString& accountId,
                             bool batchFlag, const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  try {
    wxString threadId;
    NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
    if (!thread) return false;
    if (!thread->BatchDeleteStart(remoteDirectory, items, batchFlag, managerId, operationId, userData)) return false;
    operationStatus[operationId] = OperationStatusData{threadId, accountId, NetCmdBatchDelete};
    return true;
  } catch (const std::bad_alloc& error) {
    SimpleLogger(__FILE__, __LINE__)("%s", error.what());
    return false;
  }
}

bool NetManager::QueueSingleItemBatch(int32_t command, const wxString& localDirectory, const wxString& remotePath,
                                      const wxString& accountId, bool batchFlag, bool directory,
                                      const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  try {
    wxString threadId;
    NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
    if (!thread) return false;
    FileItem item;
    if (!SplitForAccount(accountId, remotePath, item.remoteDir, item.name, false)) return false;
    item.accountId = accountId;
    item.skipChecksum = directory;
    item.type = directory ? FileItemTypeDirectory : FileItemTypeFile;
    if (command == NetCmdBatchDownload) item.localDir = localDirectory;
    item.remotePath = remotePath;
    const FileItemList items{item};
    const bool queued =
        command == NetCmdBatchDownload
            ? thread->BatchDownloadStart(item.remoteDir, localDirectory, items, batchFlag, managerId, operationId,
                                         userData)
            : thread->BatchDeleteStart(item.remoteDir, items, batchFlag, managerId, operationId, userData);
    if (!queued) return false;
    operationStatus[operationId] = OperationStatusData{threadId, accountId, command};
    return true;
  } catch (const std::bad_alloc& error) {
    SimpleLogger(__FILE__, __LINE__)("%s", error.what());
    return false;
  }
}

bool NetManager::DeleteDirectory(const wxString& remotePath, const wxString& accountId, bool batchFlag,
                                 const wxString& operationId, const NET_USER_DATA& userData) {
  return QueueSingleItemBatch(NetCmdBatchDelete, wxString(), remotePath, accountId, batchFlag, true, operationId,
                              userData);
}

bool NetManager::DownloadDirectory(const wxString& localDirectory, const wxString& remotePath,
                                   const wxString& accountId, bool batchFlag, const wxString& operationId,
                                   const NET_USER_DATA& userData) {
  return QueueSingleItemBatch(NetCmdBatchDownload, localDirectory, remotePath, accountId, batchFlag, true,
                              operationId, userData);
}

bool NetManager::DownloadFile(const wxString& localDirectory, const wxString& remotePath, const wxString& accountId,
                              const wxString& operationId, const NET_USER_DATA& userData) {
  return QueueSingleItemBatch(NetCmdBatchDownload, localDirectory, remotePath, accountId, false, false, operationId,
                              userData);
}

bool NetManager::DeleteFile(const wxString& remotePath, const wxString& accountId, const wxString& operationId,
                            const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  try {
    wxString threadId;
    NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
    return thread && thread->FileDeleteStart(remotePath, managerId, operationId, userData);
  } catch (const std::bad_alloc& error) {
    SimpleLogger(__FILE__, __LINE__)("%s", error.what());
    return false;
  }
}

bool NetManager::RenameFile(const wxString& oldPath, const wxString& newPath, const wxString& accountId,
                            const wxString& operationId, const NET_USER_DATA& userData) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  try {
    wxString threadId;
    NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
    return thread && thread->RenameStart(oldPath, newPath, managerId, operationId, userData);
  } catch (const std::bad_alloc& error) {
    SimpleLogger(__FILE__, __LINE__)("%s", error.what());
    return false;
  }
}

bool NetManager::CheckFeatures(const wxString& accountId, const wxString& operationId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  try {
    wxString threadId;
    NetThreadFileBased* thread = ThreadForOperation(accountId, operationId, threadId);
    return thread && thread->CheckFeaturesStart(managerId, operationId);
  } catch (const std::bad_alloc& error) {
    SimpleLogger(__FILE__, __LINE__)("%s", error.what());
    return false;
  }
}

void NetManager::AbortOperation(const wxString& operationId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto status = operationStatus.find(operationId);
  if (status == operationStatus.end()) return;
  wxString threadId = status->second.threadId;
  NetThread* thread = GetRegisteredThread(status->second.accountId, managerId + operationId, threadId, false);
  if (auto* fileThread = dynamic_cast<NetThreadFileBased*>(thread)) fileThread->Abort(operationId);
}

bool NetManager::IsOperationRunning(const wxString& operationId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  auto status = operationStatus.find(operationId);
  if (status == operationStatus.end()) return false;
  wxString threadId = status->second.threadId;
  NetThread* thread = GetRegisteredThread(status->second.accountId, managerId + operationId, threadId, false);
  return thread && thread->IsOperationRunning(operationId);
}

}  // namespace kor
