// Secrets typed during a run (kept in memory only), the URL libcurl is given for a remote path,
// and small text helpers of the remote-file engine.
#pragma once

#include <map>
#include <string>

#include <wx/string.h>
#include <wx/thread.h>

#include "NetTypes.h"

namespace kor {

// One in-memory cache of secrets by account id. Values are wiped from memory when they are
// removed or replaced, and never written, logged or shown.
class Cached {
 public:
  enum Operation { Store = 0, Fetch = 1, Remove = 2, RemoveAll = 3 };

  Cached();
  ~Cached();
  Cached(const Cached&) = delete;
  Cached& operator=(const Cached&) = delete;

  // Under the cache's lock: 0 stores `value` under `key`; 1 copies the entry into `value`
  // (creating an empty entry when there is none); 2 removes the entry; 3 empties the cache.
  void UpdateMap(const std::wstring& key, std::wstring& value, int op);

 private:
  void EraseEntry(std::map<std::wstring, std::wstring>::iterator entry);

  wxMutex m_mutex;
  std::map<std::wstring, std::wstring> m_map;
};

// Typed passwords by account id (an empty id is a key like any other).
void SetFTPCachedPassword(const std::wstring& accountId, const std::wstring& password);
std::wstring GetFTPCachedPassword(const std::wstring& accountId);
void ClearFTPCachedPassword();
void ClearFTPCachedPassword(const std::wstring& accountId);

// Typed key pass phrases by account id (an empty id stores and finds nothing).
void SetFTPCachedKeyPhrase(const std::wstring& accountId, const std::wstring& phrase);
std::wstring GetFTPCachedKeyPhrase(const std::wstring& accountId);
void ClearFTPCachedKeyPhrase();
void ClearFTPCachedKeyPhrase(const std::wstring& accountId);

// What BuildURL needs to know of an account.
class NetUrlAccount {
 public:
  virtual ~NetUrlAccount() = default;
  virtual AccountType GetAccountType() const = 0;
  virtual ServerType GetServerType() const = 0;
};

// The URL of a path on the account's server; empty for accounts other than FTP, FTPS, SFTP.
wxString BuildURL(const NetUrlAccount* account, const wxString& host, int port, const wxString& path,
                  bool trailingSlash);

// The name with each of  " * / : < > ? \ |  replaced by "_".
wxString SanitizePathComponent(wxString name);
// Drops the first character when the text holds a "{", then the last when it holds a "}".
wxString TrimCurlyBraces(const wxString& text);
// No system proxy settings are read here: returns 9 and changes nothing.
int GetIEProxySettings(wxString& host, int& port, wxString& user, wxString& password);

}  // namespace kor
