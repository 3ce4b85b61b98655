// Remote paths by an account's rules: the texts a remote file is named by (URL, the library's
// own form, plain or in hex, and the legacy form of older programs), the accounts a URL or an
// account name belongs to, joined paths, URLs and the folder names on the way to a path.
#include <cstring>
#include <memory>

#include <wx/arrstr.h>
#include <wx/filename.h>

#include "NetCredentials.h"
#include "NetManager.h"
#include "NetPath.h"
#include "korHelpers.h"
#include "protocol_util.h"

namespace kor {

namespace {

const char kNetPathLegacyPrefix[] = "FTP::";
const char kNetPathLibraryPrefix[] = "KORNET::";

// The account as an FTP-kind account (every account object is one); null when it is missing.
std::unique_ptr<AccountFTP> NetPathsAccount(const AccountList* accounts, const wxString& accountId) {
  if (!accounts) return nullptr;
  std::unique_ptr<Account> account(accounts->GetAccount(accountId));
  auto* ftp = dynamic_cast<AccountFTP*>(account.get());
  if (!ftp) return nullptr;
  account.release();
  return std::unique_ptr<AccountFTP>(ftp);
}

// A key of an account's map; empty text when it is missing.
wxString NetPathValue(const AccountMap& data, const char* key) {
  const auto found = data.find(key);
  return found == data.end() ? wxString() : found->second;
}

// The URL with `user` (escaped) as its user information in place of any it had; with no user
// the user information it had stays, without a password.
wxString NetPathWithUser(const wxString& url, const wxString& user) {
  for (const char* scheme : {"ftp://", "sftp://"}) {
    if (!url.StartsWith(scheme)) continue;
    const size_t start = std::strlen(scheme);
    const size_t authorityEnd = url.find('/', start);
    const wxString authority = url.Mid(start, authorityEnd == wxString::npos ? wxString::npos : authorityEnd - start);
    const size_t at = authority.rfind('@');
    wxString userInfo = at == wxString::npos ? wxString() : authority.Left(at);
    const wxString rest = at == wxString::npos ? url.Mid(start) : url.Mid(start + at + 1);
    if (!user.empty()) {
      userInfo = EscapeUrlText(user);
    } else {
      const size_t colon = userInfo.find(':');
      if (colon != wxString::npos) userInfo.Truncate(colon);
    }
    return scheme + (userInfo.empty() ? wxString() : userInfo + "@") + rest;
  }
  return url;
}

// What an account must share with a URL to be its account.
struct NetPathUrlKey {
  bool sftp = false;
  wxString host;
  wxString user;
};

// The key of an "ftp://" or "sftp://" URL; false for any other text.
bool NetPathKeyOf(const wxString& url, NetPathUrlKey& key) {
  UrlParts parts;
  if (!ParseUrlParts(url, parts)) return false;
  const wxString scheme = parts.scheme.Lower();
  if (scheme != "ftp" && scheme != "sftp") return false;
  key.sftp = scheme == "sftp";
  key.host = parts.host;
  key.user = UnescapeUrlText(parts.user);
  return true;
}

// How well an account fits a URL: 0 not at all, 1 its address holds the host, 2 its address is
// the host. With `anyUser` a URL without a user name fits every user name.
int NetPathFit(const AccountMap& data, const NetPathUrlKey& key, bool anyUser) {
  if ((NetPathValue(data, "Account Type") == "AccountTypeSFTP") != key.sftp) return 0;
  if (!(anyUser && key.user.empty()) && NetPathValue(data, "User Name") != key.user) return 0;
  const wxString address = NetPathValue(data, "Server Address");
  if (address.CmpNoCase(key.host) == 0) return 2;
  return address.Find(key.host) != wxNOT_FOUND ? 1 : 0;
}

// The texts between the "::" of a library path (a "|" separates too), empty ones kept.
wxArrayString NetPathLibraryTokens(const wxString& text) {
  wxString copy = text;
  copy.Replace("::", "|");
  return wxSplit(copy, '|', '\0');
}

// The account id, URL and extra text of the hex library form; false when the text is not that
// form or a part is missing or is no hex of UTF-8 text.
bool NetPathDecodeLibrary(const wxString& hexPath, wxString& accountId, wxString& url, wxString& extra) {
  if (!hexPath.StartsWith(kNetPathLibraryPrefix)) return false;
  const wxArrayString tokens = NetPathLibraryTokens(hexPath);
  if (tokens.size() < 3 || tokens[1].empty() || tokens[2].empty()) return false;
  wxString id, path, more;
  if (!DecodeHexString(tokens[1], id) || !DecodeHexString(tokens[2], path)) return false;
  if (tokens.size() > 3 && !DecodeHexString(tokens[3], more)) return false;
  accountId = id;
  url = path;
  extra = more;
  return true;
}

void NetPathDropLeadingSeparator(wxString& text) {
  if (text.StartsWith("/") || text.StartsWith("\\")) text.Remove(0, 1);
}

}  // namespace

std::unique_ptr<AccountFTP> NetManager::PathAccount(const wxString& accountId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return NetPathsAccount(accounts.get(), accountId);
}

wxString NetManager::BuildKORNetPath(const wxString& accountId, const wxString& url) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
  if (!account) return wxString();
  return kNetPathLibraryPrefix + accountId + "::" + NetPathWithUser(url, account->GetUserName());
}

wxString NetManager::BuildPathFromParts(const wxString& accountId, wxString folder, const wxString& name,
                                        bool isFolder) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
  if (!account) return wxString();
  return kor::BuildPathFromParts(account->GetServerType(), folder, name, isFolder);
}

wxString NetManager::BuildURL(const wxString& accountId, const wxString& path, bool isFolder) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
  if (!account) return wxString();
  return BuildEscapedURL(account.get(), account->GetHostName(), account->GetPort(), path, isFolder);
}

void NetManager::SplitFTPPath(const wxString& accountId, const wxString& path, wxString& directory,
                              wxString& fileName) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  SplitForAccount(accountId, path, directory, fileName, true);
}

bool NetManager::ParsePathToDirs(const wxString& accountId, const wxString& path, wxArrayString& dirs) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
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

wxString NetManager::AccountURL(const wxString& accountId, const wxString& plainPath, bool isDirectory) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
  if (!account) return wxString();
  const wxString url = BuildURL(accountId, plainPath, isDirectory);
  return url.empty() ? url : NetPathWithUser(url, account->GetUserName());
}

wxString NetManager::LegacyPathOf(const wxString& accountName, const wxString& accountId, const wxString& plainPath) {
  // A path that ends in "/" names a directory; any other is split into directory and name. The
  // split decodes escapes, so the plain path goes to it escaped.
  wxString directory = plainPath;
  wxString fileName;
  if (!plainPath.empty() && !plainPath.EndsWith("/")) {
    directory.clear();
    SplitFTPPath(accountId, EscapeUrlPath(plainPath), directory, fileName);
  }
  wxString out;
  BuildKORFTPPath(accountName, directory, fileName, out);
  return out;
}

bool NetManager::DetectPathFormat(const wxString& path, RemotePathFormat& format) {
  if (path.StartsWith(kNetPathLegacyPrefix)) {
    format = RemotePathFormatFTP;
  } else if (path.StartsWith(kNetPathLibraryPrefix)) {
    format = RemotePathFormatLibrary;
  } else if (path.StartsWith("ftp://") || path.StartsWith("sftp://")) {
    format = RemotePathFormatURL;
  } else {
    return false;
  }
  return true;
}

bool NetManager::ParseRemotePathFormat(const wxString& path, RemotePathComponents& components) {
  RemotePathFormat format;
  if (!DetectPathFormat(path, format)) return false;
  components.format = format;
  switch (format) {
    case RemotePathFormatFTP: return ParseKORFTPPath(path, components);
    case RemotePathFormatLibrary: return ParseNetLibaryFormat(path, components);
    default: return ParseURLFormat(path, components);
  }
}

bool NetManager::ParseURLFormat(const wxString& url, RemotePathComponents& components) {
  UrlParts parts;
  if (!ParseUrlParts(url, parts)) return false;
  components.protocol = parts.scheme;
  if (!parts.user.empty()) components.userName = UnescapeUrlText(parts.user);
  components.host = parts.host;
  if (!parts.port.empty()) components.port = parts.port;
  components.path = UnescapeUrlText(parts.path);
  NetPathDropLeadingSeparator(components.path);
  std::lock_guard<std::recursive_mutex> hold(lock);
  const wxString accountId = GetAccountIdFromURL(url);
  if (accountId.empty()) return false;
  components.accountId = accountId;
  components.accountName = NetPathValue(accounts->GetAccountData(accountId), kKeyAccountName);
  return true;
}

bool NetManager::ParseNetLibaryFormat(const wxString& path, RemotePathComponents& components) {
  wxString writtenId, url, extra;
  if (!NetPathDecodeLibrary(path, writtenId, url, extra)) return false;
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!ParseURLFormat(url, components)) return false;
  // Of several accounts on one host with one user name, the id written in the path tells which.
  NetPathUrlKey key;
  if (NetPathKeyOf(url, key)) {
    for (const wxString& id : {writtenId, "{" + writtenId + "}"}) {
      const AccountMap* data = accounts->GetAccountDataPtr(id);
      if (data && NetPathFit(*data, key, false) > 0) {
        components.accountId = id;
        components.accountName = NetPathValue(*data, kKeyAccountName);
        break;
      }
    }
  }
  components.extra = extra;
  return true;
}

bool NetManager::ParseKORFTPPath(const wxString& path, RemotePathComponents& components) {
  if (!path.StartsWith(kNetPathLegacyPrefix)) return false;
  const wxString rest = path.Mid(std::strlen(kNetPathLegacyPrefix));
  if (rest.empty()) return false;
  const size_t backslash = rest.find('\\');
  const wxString accountName = backslash == wxString::npos ? rest : rest.Left(backslash);
  const wxString part = backslash == wxString::npos ? rest : rest.Mid(backslash + 1);
  if (accountName.empty() || part.empty()) return false;

  bool hasDirectory = false;
  bool hasFile = false;
  wxString directory, fileName;
  if (part.StartsWith("/|")) {
    // A file without a directory.
    fileName = part.Mid(2);
    if (fileName.empty()) return false;
    hasFile = true;
  } else {
    const size_t slash = part.find('/');
    const size_t bar = part.rfind('|');
    if (bar != wxString::npos) {
      if (slash != wxString::npos && bar < slash) return false;
      fileName = part.Mid(bar + 1);
      if (fileName.empty()) return false;
      hasFile = true;
    }
    if (slash != wxString::npos) {
      directory = bar == wxString::npos ? part.Mid(slash) : part.Mid(slash, bar - slash);
      hasDirectory = true;
    }
  }
  NetPathDropLeadingSeparator(directory);
  NetPathDropLeadingSeparator(fileName);
  components.accountName = accountName;
  if (hasDirectory) components.path = directory;
  if (hasFile) components.fileName = fileName;
  return true;
}

void NetManager::BuildKORFTPPath(const wxString& accountName, const wxString& directory, const wxString& fileName,
                                 wxString& out) {
  out = kNetPathLegacyPrefix + accountName + "\\/" + directory;
  if (!fileName.empty()) out += "|" + fileName;
}

bool NetManager::HexEncodeKORNetPath(const wxString& accountId, const wxString& path, const wxString& extra,
                                     wxString& out) {
  wxString encoded = kNetPathLibraryPrefix + ToHexString(accountId) + "::" + ToHexString(path);
  if (!extra.empty()) encoded += "::" + ToHexString(extra);
  out = encoded;
  return true;
}

bool NetManager::HexDecodeKORNetPath(const wxString& hexPath, wxString& out) {
  wxString accountId, url, extra;
  if (!NetPathDecodeLibrary(hexPath, accountId, url, extra)) return false;
  wxString decoded = kNetPathLibraryPrefix + accountId + "::" + url;
  if (!extra.empty()) decoded += "::" + extra;
  out = decoded;
  return true;
}

bool NetManager::ConvertFTPPathFormat(const wxString& path, RemotePathFormat target, const wxString& extra,
                                      wxString& out) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  RemotePathComponents components;
  if (!ParseRemotePathFormat(path, components)) return false;
  if (components.format == target) return true;
  switch (components.format) {
    case RemotePathFormatFTP: {
      wxString url;
      if (!BuildURLForAccountName(components.accountName, components.path, components.fileName, url)) return false;
      if (target == RemotePathFormatURL) {
        out = url;
      } else if (target == RemotePathFormatLibrary) {
        wxString accountId;
        GetMatchingAccountID(components.accountName, accountId);
        HexEncodeKORNetPath(TrimCurlyBraces(accountId), url, extra, out);
      }
      return true;
    }
    case RemotePathFormatURL:
      if (target == RemotePathFormatFTP) {
        if (components.accountName.empty()) return false;
        out = LegacyPathOf(components.accountName, components.accountId, components.path);
      } else if (target == RemotePathFormatLibrary) {
        HexEncodeKORNetPath(TrimCurlyBraces(components.accountId), NetPathWithUser(path, wxString()), extra, out);
      }
      return true;
    default:
      if (target == RemotePathFormatFTP) {
        if (components.accountName.empty()) return false;
        out = LegacyPathOf(components.accountName, components.accountId, components.path);
      } else if (target == RemotePathFormatURL) {
        const bool isDirectory = components.path.empty() || components.path.EndsWith("/");
        const wxString url = AccountURL(components.accountId, components.path, isDirectory);
        if (url.empty()) return false;
        out = url;
      }
      return true;
  }
}

bool NetManager::BuildURLForAccountName(const wxString& accountName, const wxString& directory, wxString fileName,
                                        wxString& out) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  wxString accountId;
  if (!GetMatchingAccountID(accountName, accountId)) return false;
  std::unique_ptr<AccountFTP> account = PathAccount(accountId);
  if (!account) return false;
  wxString path;
  if (fileName.empty()) {
    path = directory;
  } else if (directory.empty()) {
    path = fileName;
  } else {
    path = kor::BuildPathFromParts(account->GetServerType(), directory, fileName, false);
  }
  const wxString url = AccountURL(accountId, path, !directory.empty() && fileName.empty());
  if (url.empty()) return false;
  out = url;
  return true;
}

bool NetManager::GetMatchingAccountID(const wxString& accountName, wxString& accountId) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  if (!accounts) return false;
  std::map<wxString, wxString> names;
  accounts->GetAccountNameMap(names);
  for (const auto& pair : AccountList::GetSortedVector(names)) {
    if (pair.second == accountName) {
      accountId = pair.first;
      return true;
    }
  }
  return false;
}

wxString NetManager::GetAccountIdFromURL(const wxString& url) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  NetPathUrlKey key;
  if (!accounts || !NetPathKeyOf(url, key)) return wxString();
  wxString found;
  for (auto it = accounts->Begin(); it != accounts->End(); ++it) {
    const int fit = NetPathFit(it->second, key, false);
    if (fit == 2) return it->first;
    if (fit == 1 && found.empty()) found = it->first;
  }
  return found;
}

void NetManager::GetAccountsMatchingURL(const wxString& url, std::vector<std::pair<wxString, wxString>>& matches) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  NetPathUrlKey key;
  if (!accounts || !NetPathKeyOf(url, key)) return;
  for (auto it = accounts->Begin(); it != accounts->End(); ++it) {
    if (NetPathFit(it->second, key, true) > 0)
      matches.emplace_back(it->first, NetPathValue(it->second, kKeyAccountName));
  }
}

wxString NetManager::EscapeURL(const wxString& text) { return EscapeUrlText(text); }

wxString NetManager::UnescapeURL(const wxString& text) {
  wxString decoded;
  return DecodeUrlText(text, decoded) ? decoded : wxString();
}

}  // namespace kor
