// The accounts file: read and written through the toolkit's file configuration, replaced
// safely, private to the user; its passwords kept by the protected secret store.
#include "AccountStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <wx/fileconf.h>
#include <wx/filename.h>

#include "Folders.h"
#include "SimpleLogger.h"
#include "korConfigStore.h"
#include "korHelpers.h"

namespace kor {

const char DESC_SHARED[] = "shared+";
const char DESC_FILE[] = "file://";

namespace {

const char* const kSecretKeys[] = {kKeyPassword, kKeyProxyPassword};

void Wipe(std::string& bytes) {
  if (!bytes.empty()) explicit_bzero(&bytes[0], bytes.size());
  bytes.clear();
}

// The secret store as one load or save uses it: once the store cannot be reached it is not
// asked again, and that is logged once.
class SecretSession {
 public:
  SecretSession(platform::SecretStore* store, const wxString& file, const char* consequence)
      : store_(store), file_(file), consequence_(consequence) {}

  bool Lookup(const wxString& id, const char* key, wxString& secret) {
    return Usable() && Check(store_->Lookup(file_, id, key, secret)) == platform::SecretStore::Ok;
  }
  void Store(const wxString& id, const char* key, const wxString& secret) {
    if (Usable()) Check(store_->Store(file_, id, key, secret));
  }
  void Remove(const wxString& id, const char* key) {
    if (Usable()) Check(store_->Remove(file_, id, key));
  }

 private:
  bool Usable() {
    if (!store_) Report();
    return store_ != nullptr;
  }
  platform::SecretStore::Result Check(platform::SecretStore::Result result) {
    if (result == platform::SecretStore::Unavailable) {
      store_ = nullptr;
      Report();
    }
    return result;
  }
  void Report() {
    if (logged_) return;
    logged_ = true;
    SimpleLogger(__FILE__, __LINE__, true) << "No secret service can be reached: " << consequence_
                                           << " (accounts file " << file_ << ")." << std::endl;
  }

  platform::SecretStore* store_;
  wxString file_;
  const char* consequence_;
  bool logged_ = false;
};

// Makes the file private before it is replaced, so that the new file takes mode 0600 from it;
// a missing file is created empty for that. True when this call created it.
bool PrepareFileMode(const wxString& path) {
  const std::string p = path.utf8_string();
  if (::chmod(p.c_str(), 0600) == 0) return false;
  if (errno != ENOENT) return false;
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Whether the text can name a group or an entry of its own: the file's syntax gives "/" and the
// names "." and ".." path meanings and reserves a leading "!".
bool IsStorableName(const wxString& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos && name[0] != '!';
}

}  // namespace

AccountStoreConfig::AccountStoreConfig(const wxString& path, bool shared,
                                       std::shared_ptr<platform::SecretStore> secrets)
    : shared(shared), path(path), secrets(std::move(secrets)) {}

AccountStoreConfig::~AccountStoreConfig() = default;

void AccountStoreConfig::GetAccounts(wxFileConfig& store, AccountMapById& accounts) {
  store.SetExpandEnvVars(false);
  store.SetPath("/");
  std::vector<wxString> groups;
  wxString name;
  long index = 0;
  for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
    groups.push_back(name);
  for (const wxString& group : groups) {
    AccountMap& account = accounts[group];
    store.SetPath("/" + group);
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index)) {
      wxString value;
      store.Read(name, &value);
      account[name] = value;
    }
    store.SetPath("/");
  }
}

void AccountStoreConfig::SetAccounts(wxFileConfig& store, const AccountMapById& accounts) {
  size_t skipped = 0;
  for (const auto& account : accounts) {
    if (!IsStorableName(account.first)) {
      ++skipped;
      continue;
    }
    store.SetPath("/" + account.first);
    for (const auto& entry : account.second) {
      if (entry.first == kKeyPassword || entry.first == kKeyProxyPassword) continue;
      if (!IsStorableName(entry.first)) {
        ++skipped;
        continue;
      }
      store.Write(entry.first, entry.second);
    }
    store.SetPath("/");
  }
  if (skipped)
    SimpleLogger(__FILE__, __LINE__, true) << "Accounts file: " << skipped
                                           << " account id(s) or key(s) that cannot be a group or entry name"
                                              " (empty, \".\", \"..\", holding \"/\" or starting with \"!\") are not saved."
                                           << std::endl;
}

bool AccountStoreConfig::Load(AccountList& list) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    if (errno == ENOENT || errno == ENOTDIR) return true;  // no accounts yet
    SimpleLogger(__FILE__, __LINE__, true) << "Unable to read the accounts file " << path << " ("
                                           << wxString(std::strerror(errno)) << ")." << std::endl;
    return false;
  }
  std::unique_ptr<wxFileConfig> store = StoreFromBytes(bytes, path);
  Wipe(bytes);  // a legacy file may hold passwords
  AccountMapById accounts;
  GetAccounts(*store, accounts);
  store.reset();

  SecretSession session(secrets.get(), path, "remote account passwords are not loaded");
  for (auto& account : accounts) {
    for (const char* key : kSecretKeys) {
      wxString secret;
      if (session.Lookup(account.first, key, secret)) {
        account.second[key] = secret;
      } else if (std::strcmp(key, kKeyPassword) == 0) {
        const auto legacy = account.second.find(key);
        if (legacy != account.second.end()) legacy->second = FromHexString(legacy->second);
      }
    }
  }
  AccountList loaded(accounts);
  list.Swap(loaded);
  return true;
}

bool AccountStoreConfig::Save(AccountList& list) {
  const AccountMapById accounts(list.Begin(), list.End());
  const wxString folder = wxFileName(path).GetPath();
  if (!folder.empty() && !platform::MakePrivateDirs(folder)) {
    SimpleLogger(__FILE__, __LINE__, true) << "Unable to create the folder of the accounts file " << path << "."
                                           << std::endl;
    return false;
  }
  std::unique_ptr<wxFileConfig> store = StoreFromBytes(std::string(), path);
  SetAccounts(*store, accounts);
  const bool created = PrepareFileMode(path);
  if (!WriteStoreFile(*store, path)) {
    if (created) ::unlink(path.utf8_str());
    return false;
  }
  ::chmod(path.utf8_str(), 0600);

  // The file no longer holds passwords; the secret store gets them (or forgets them).
  SecretSession session(secrets.get(), path, "remote account passwords are not saved");
  for (const auto& account : accounts) {
    const AccountFTP view(account.first, account.second);
    const wxString password = view.GetPassword();
    if (!password.empty() && view.GetSavePassword())
      session.Store(account.first, kKeyPassword, password);
    else
      session.Remove(account.first, kKeyPassword);
    const wxString proxyPassword = view.GetProxyPassword();
    if (!proxyPassword.empty())
      session.Store(account.first, kKeyProxyPassword, proxyPassword);
    else
      session.Remove(account.first, kKeyProxyPassword);
  }
  for (const wxString& id : list.GetRemovedIds()) {
    if (accounts.count(id)) continue;
    for (const char* key : kSecretKeys) session.Remove(id, key);
  }
  return true;
}

AccountStore* AccountStoreFactory(const wxString& descriptor) {
  const bool shared = descriptor.StartsWith(DESC_SHARED);
  const size_t file = descriptor.find(DESC_FILE);
  if (file == wxString::npos) return nullptr;
  return new AccountStoreConfig(descriptor.Mid(file + std::strlen(DESC_FILE)), shared);
}

}  // namespace kor
