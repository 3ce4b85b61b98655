// Where the remote accounts live between runs: the accounts file (one group per account, the
// passwords in the user's protected secret store) and the factory that turns a store
// descriptor ("file://<path>", optionally after "shared+") into a store object.
#pragma once

#include <memory>

#include <wx/string.h>

#include "AccountList.h"
#include "SecretStore.h"

class wxFileConfig;

namespace kor {

extern const char DESC_SHARED[];  // "shared+"
extern const char DESC_FILE[];    // "file://"

class AccountStore {
 public:
  virtual ~AccountStore() {}
  // Replaces the list with the stored accounts.
  virtual bool Load(AccountList& list) = 0;
  // Replaces the stored accounts with those of the list (which is only read).
  virtual bool Save(AccountList& list) = 0;
};

class AccountStoreConfig : public AccountStore {
 public:
  // Touches no file. The passwords go to the desktop's Secret Service unless `secrets` is given.
  AccountStoreConfig(const wxString& path, bool shared,
                     std::shared_ptr<platform::SecretStore> secrets = platform::SecretServiceStore());
  ~AccountStoreConfig() override;

  // True when the file was read or does not exist; false (list untouched) when it cannot be read.
  bool Load(AccountList& list) override;
  // False when the folder or the new file cannot be made; the old file then stays as it was.
  // The folder is created 0700, the file is 0600 afterwards.
  bool Save(AccountList& list) override;

  const wxString& GetPath() const { return path; }
  bool IsShared() const { return shared; }

  // Every group of the store as an account: id -> key/value map, values as written.
  static void GetAccounts(wxFileConfig& store, AccountMapById& accounts);
  // Writes each account as a group, keys in order; the two password keys are left out.
  static void SetAccounts(wxFileConfig& store, const AccountMapById& accounts);

 private:
  bool shared;
  wxString path;
  std::shared_ptr<platform::SecretStore> secrets;
};

// A new store for the descriptor (the caller deletes it), or null when it names none.
AccountStore* AccountStoreFactory(const wxString& descriptor);

}  // namespace kor
