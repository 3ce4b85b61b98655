// Remote paths by an account's rules: the library's path form, joined paths, URLs and the
// folder names on the way to a path.
#include <memory>

#include <wx/filename.h>

#include "NetManager.h"
#include "NetPath.h"
#include "protocol_util.h"

namespace kor {

namespace {

// The account as an FTP-kind account (every account object is one); null when it is missing.
std::unique_ptr<AccountFTP> NetPathsAccount(const AccountList* accounts, const wxString& accountId) {
  if (!accounts) return nullptr;
  std::unique_ptr<Account> account(accounts->GetAccount(accountId));
  auto* ftp = dynamic_cast<AccountFTP*>(account.get());
  if (!ftp) return nullptr;
  account.release();
  return std::unique_ptr<AccountFTP>(ftp);
}

}  // namespace

wxString NetManager::BuildKORNetPath(const wxString& accountId, const wxString& url) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = NetPathsAccount(accounts.get(), accountId);
  if (!account) return wxString();
  wxString path = url;
  const wxString user = account->GetUserName();
  if (!user.empty()) {
    if (path.StartsWith("ftp://")) path = "ftp://" + user + "@" + path.Mid(6);
    if (path.StartsWith("sftp://")) path = "sftp://" + user + "@" + path.Mid(7);
  }
  return "KORNET::" + accountId + "::" + path;
}

wxString NetManager::BuildPathFromParts(const wxString& accountId, wxString folder, const wxString& name,
                                        bool isFolder) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = NetPathsAccount(accounts.get(), accountId);
  if (!account) return wxString();
  return kor::BuildPathFromParts(account->GetServerType(), folder, name, isFolder);
}

wxString NetManager::BuildURL(const wxString& accountId, const wxString& path, bool isFolder) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = NetPathsAccount(accounts.get(), accountId);
  if (!account) return wxString();
  return kor::BuildURL(account.get(), account->GetHostName(), account->GetPort(), path, isFolder);
}

bool NetManager::ParsePathToDirs(const wxString& accountId, const wxString& path, wxArrayString& dirs) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = NetPathsAccount(accounts.get(), accountId);
  if (!account) return false;
  switch (account->GetServerType()) {
    case ServerTypeAS400:
    case ServerTypeBS2000:
    case ServerTypeHP3000MPE:
    case ServerTypeHP3000VeSoft:
    case ServerTypeMVS:
    case ServerTypeOS9000:
      return false;
    case ServerTypeOpenVMS:
      dirs = wxFileName(path, wxPATH_VMS).GetDirs();
      return true;
    case ServerTypeStratusVOS: {
      const wxArrayString parts = wxSplit(path, '>', '\0');
      for (size_t i = 0; i + 1 < parts.size(); ++i) dirs.Add(parts[i]);
      return true;
    }
    case ServerTypeTandemGuardian: {
      wxString system, volume, subvolume, file;
      ParseTandemGuardianPath(path, system, volume, subvolume, file);
      for (const wxString& part : {system, volume, subvolume})
        if (!part.empty()) dirs.Add(part);
      return true;
    }
    default:
      dirs = wxFileName(path, wxPATH_UNIX).GetDirs();
      return true;
  }
}

}  // namespace kor
