// The user's protected secret store: one secret per (file, account id, key name), kept by the
// desktop's Secret Service (gnome-keyring, KWallet...) instead of a file of ours.
#pragma once

#include <memory>

#include <wx/string.h>

namespace platform {

class SecretStore {
 public:
  enum Result {
    Ok = 0,         // done (Lookup: found)
    NotFound = 1,   // Lookup only: the store holds no such secret
    Unavailable = 2 // the store cannot be reached (no session bus, no service, locked)
  };

  virtual ~SecretStore() = default;
  // The secret of (file, account, key) into `secret`.
  virtual Result Lookup(const wxString& file, const wxString& account, const wxString& key,
                        wxString& secret) = 0;
  // Stores or replaces the secret.
  virtual Result Store(const wxString& file, const wxString& account, const wxString& key,
                       const wxString& secret) = 0;
  // Removes the secret; removing what is not there is Ok.
  virtual Result Remove(const wxString& file, const wxString& account, const wxString& key) = 0;
};

// The desktop's Secret Service through libsecret. Its entries carry the attributes
// "accounts-file", "account-id" and "key" (schema "org.korvane.RemoteAccount").
std::shared_ptr<SecretStore> SecretServiceStore();

// Secret attribute names, for tools that look entries up (secret-tool).
extern const char kSecretAttrFile[];
extern const char kSecretAttrAccount[];
extern const char kSecretAttrKey[];

}  // namespace platform
