// Secrets in the desktop's Secret Service, through libsecret's synchronous calls.
#include "SecretStore.h"

#include <libsecret/secret.h>

#include <cstring>

namespace platform {

const char kSecretAttrFile[] = "accounts-file";
const char kSecretAttrAccount[] = "account-id";
const char kSecretAttrKey[] = "key";

namespace {

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "org.korvane.RemoteAccount",
      SECRET_SCHEMA_NONE,
      {
          {kSecretAttrFile, SECRET_SCHEMA_ATTRIBUTE_STRING},
          {kSecretAttrAccount, SECRET_SCHEMA_ATTRIBUTE_STRING},
          {kSecretAttrKey, SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// The three attributes as UTF-8, alive as long as the object.
struct Attributes {
  Attributes(const wxString& f, const wxString& a, const wxString& k)
      : file(f.utf8_string()), account(a.utf8_string()), key(k.utf8_string()) {}
  std::string file, account, key;
};

SecretStore::Result Finish(GError* error) {
  if (!error) return SecretStore::Ok;
  g_error_free(error);
  return SecretStore::Unavailable;
}

class ServiceStore : public SecretStore {
 public:
  Result Lookup(const wxString& file, const wxString& account, const wxString& key, wxString& secret) override {
    const Attributes a(file, account, key);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, kSecretAttrFile, a.file.c_str(),
                                               kSecretAttrAccount, a.account.c_str(), kSecretAttrKey,
                                               a.key.c_str(), nullptr);
    if (error) return Finish(error);
    if (!found) return NotFound;
    secret = wxString::FromUTF8(found);
    secret_password_free(found);  // wipes the copy
    return Ok;
  }

  Result Store(const wxString& file, const wxString& account, const wxString& key,
               const wxString& secret) override {
    const Attributes a(file, account, key);
    const std::string label = (key + " of remote account " + account).utf8_string();
    wxScopedCharBuffer value = secret.utf8_str();
    GError* error = nullptr;
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.data(), nullptr,
                               &error, kSecretAttrFile, a.file.c_str(), kSecretAttrAccount, a.account.c_str(),
                               kSecretAttrKey, a.key.c_str(), nullptr);
    if (value.length()) explicit_bzero(value.data(), value.length());
    return Finish(error);
  }

  Result Remove(const wxString& file, const wxString& account, const wxString& key) override {
    const Attributes a(file, account, key);
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, kSecretAttrFile, a.file.c_str(), kSecretAttrAccount,
                               a.account.c_str(), kSecretAttrKey, a.key.c_str(), nullptr);
    return Finish(error);
  }
};

}  // namespace

std::shared_ptr<SecretStore> SecretServiceStore() {
  static const std::shared_ptr<SecretStore> store = std::make_shared<ServiceStore>();
  return store;
}

}  // namespace platform
