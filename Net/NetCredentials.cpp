// The two secret caches, URL building and the text helpers.
#include "NetCredentials.h"

#include <string.h>

#include "NetPath.h"

namespace kor {

namespace {

// Keeps passwords and key phrases in two separate in-memory caches, and builds the URL for a
// remote path by account and server type. The public Set, Get and Clear functions go through
// UpdateCache, which maps them to Cached::UpdateMap, where the lock is held. Secrets are
// overwritten before their memory is released, both in the map and in the temporary copies made
// while storing. The URL and text helpers share no state with the caches.
void Wipe(std::wstring& text) {
  if (!text.empty()) explicit_bzero(&text[0], text.size() * sizeof(wchar_t));
  text.clear();
}

// The function-local static is built on first use, and C++ makes that safe when several threads
// arrive together.
Cached& PasswordCache() {
  static Cached cache;
  return cache;
}

Cached& KeyPhraseCache() {
  static Cached cache;
  return cache;
}

// The one entry point per cache: op 2 with an empty key empties the cache.
void UpdateCache(Cached& cache, const std::wstring& key, std::wstring& value, int op) {
  if (op == Cached::Remove && key.empty()) {
    std::wstring unused;
    cache.UpdateMap(key, unused, Cached::RemoveAll);
  } else if (op == Cached::Store) {
    std::wstring copy = value;
    cache.UpdateMap(key, copy, Cached::Store);
    // The map holds its own copy by now, so wiping this one does not touch the entry.
    Wipe(copy);
  } else {
    cache.UpdateMap(key, value, op);
  }
}

}  // namespace

Cached::Cached() : m_mutex(wxMUTEX_RECURSIVE) {}

Cached::~Cached() {
  // Destroying the map would free the strings without overwriting them.
  for (auto& entry : m_map) Wipe(entry.second);
}

// `entry` must point at an element and is invalid afterwards, which is why RemoveAll takes begin()
// afresh each time.
void Cached::EraseEntry(std::map<std::wstring, std::wstring>::iterator entry) {
  Wipe(entry->second);
  m_map.erase(entry);
}

void Cached::UpdateMap(const std::wstring& key, std::wstring& value, int op) {
  wxMutexLocker lock(m_mutex);
  switch (op) {
    case Store: {
      auto found = m_map.find(key);
      // emplace leaves an existing key unchanged, so without this the old secret would stay in
      // place of the new one.
      if (found != m_map.end()) EraseEntry(found);
      m_map.emplace(key, value);
      break;
    }
    case Fetch:
      // An unknown id and a stored empty secret look the same to the caller: both give an empty
      // string.
      value = m_map[key];
      break;
    case Remove: {
      auto found = m_map.find(key);
      if (found != m_map.end()) EraseEntry(found);
      break;
    }
    case RemoveAll:
      while (!m_map.empty()) EraseEntry(m_map.begin());
      break;
    default:
      break;
  }
}

void SetFTPCachedPassword(const std::wstring& accountId, const std::wstring& password) {
  std::wstring value = password;
  UpdateCache(PasswordCache(), accountId, value, Cached::Store);
  Wipe(value);
}

std::wstring GetFTPCachedPassword(const std::wstring& accountId) {
  std::wstring value;
  UpdateCache(PasswordCache(), accountId, value, Cached::Fetch);
  return value;
}

void ClearFTPCachedPassword() {
  std::wstring unused;
  UpdateCache(PasswordCache(), std::wstring(), unused, Cached::Remove);
}

void ClearFTPCachedPassword(const std::wstring& accountId) {
  // UpdateCache reads Remove with an empty key as "empty the cache", so an empty id passed on here
  // would drop every password. An entry stored under the empty id goes only with a full clear.
  if (accountId.empty()) return;
  std::wstring unused;
  UpdateCache(PasswordCache(), accountId, unused, Cached::Remove);
}

void SetFTPCachedKeyPhrase(const std::wstring& accountId, const std::wstring& phrase) {
  if (accountId.empty()) return;
  std::wstring value = phrase;
  UpdateCache(KeyPhraseCache(), accountId, value, Cached::Store);
  Wipe(value);
}

std::wstring GetFTPCachedKeyPhrase(const std::wstring& accountId) {
  std::wstring value;
  // Returning early also keeps Fetch from adding an entry under the empty id.
  if (accountId.empty()) return value;
  UpdateCache(KeyPhraseCache(), accountId, value, Cached::Fetch);
  return value;
}

void ClearFTPCachedKeyPhrase() {
  std::wstring unused;
  UpdateCache(KeyPhraseCache(), std::wstring(), unused, Cached::Remove);
}

void ClearFTPCachedKeyPhrase(const std::wstring& accountId) {
  if (accountId.empty()) return;
  std::wstring unused;
  UpdateCache(KeyPhraseCache(), accountId, unused, Cached::Remove);
}

namespace {

// Ends the URL in one "/" when asked, else removes every trailing "/".
void FinishTrailingSlash(wxString& url, bool trailingSlash) {
  if (trailingSlash) {
    url = FixTrailingCharacter("/", url);
  } else {
    while (!url.empty() && url.Last() == '/') url.RemoveLast();
  }
}

// Unlike FinishTrailingSlash, this leaves slashes already at the end when none is asked for.
void AppendSlashIfMissing(wxString& url, bool trailingSlash) {
  if (trailingSlash && (url.empty() || url.Last() != '/')) url += '/';
}

}  // namespace

wxString BuildURL(const NetUrlAccount* account, const wxString& host, int port, const wxString& path,
                  bool trailingSlash) {
  if (!account) return wxString();
  const AccountType type = account->GetAccountType();
  wxString url;
  if (type == AccountTypeSFTP) {
    url = "sftp://" + host + wxString::Format(":%d", port);
    if (!path.empty()) {
      const wxString inner = StripSurroundingSlashes(path);
      url += inner == "~" ? wxString("/~/") : "/" + inner;
    }
    FinishTrailingSlash(url, trailingSlash);
    return url;
  }
  if (type != AccountTypeFTP && type != AccountTypeFTPS) return wxString();

  // FTPS gets the same scheme as FTP, so the URL alone does not tell the two apart.
  url = "ftp://" + host + wxString::Format(":%d", port);
  switch (account->GetServerType()) {
    // Neither the path nor trailingSlash is used for this server type: the URL ends after the
    // port.
    case ServerTypeMVS:
      return url;
    case ServerTypeOpenVMS:
      if (!path.empty()) {
        if (!path.StartsWith("/")) url += '/';
        url += path;
      }
      AppendSlashIfMissing(url, trailingSlash);
      return url;
    case ServerTypeStratusVOS:
      if (!path.empty()) {
        if (!path.StartsWith("/")) url += '/';
        // The escape leaves out the path's closing "/".
        url += EscapeUrlText(path.EndsWith("/") ? path.Left(path.length() - 1) : path);
      }
      AppendSlashIfMissing(url, trailingSlash);
      return url;
    case ServerTypeTandemGuardian:
      if (!path.empty()) url += "/" + StripSurroundingSlashes(path);
      AppendSlashIfMissing(url, trailingSlash);
      return url;
    default:
      // The "/" comes on top of what FixLeadingCharacter returns. If that starts with "/", the
      // port is followed by "//", which libcurl takes as a path from the server's root and not
      // from the login folder.
      if (!path.empty()) url += "/" + FixLeadingCharacter("/", path);
      FinishTrailingSlash(url, trailingSlash);
      return url;
  }
}

// Works on its own copy and keeps the length. Different names can end up equal: "a:b" and "a?b"
// both become "a_b".
wxString SanitizePathComponent(wxString name) {
  static const wxString unsafe = "\"*/:<>?\\|";
  for (wxString::iterator it = name.begin(); it != name.end(); ++it) {
    if (unsafe.Find(*it) != wxNOT_FOUND) *it = '_';
  }
  return name;
}

// Meant for text with its braces at the ends: "{ab}" becomes "ab". Both searches read the original
// text, so the first removal does not affect the second test.
wxString TrimCurlyBraces(const wxString& text) {
  wxString result = text;
  if (text.Find('{') != wxNOT_FOUND && !result.empty()) result.Remove(0, 1);
  if (text.Find('}') != wxNOT_FOUND && !result.empty()) result.RemoveLast();
  return result;
}

int GetIEProxySettings(wxString&, int&, wxString&, wxString&) { return 9; }

}  // namespace kor
