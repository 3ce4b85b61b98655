// Secrets in the desktop's Secret Service, through libsecret's synchronous calls. libsecret is
// opened the first time a secret is asked for: a program that never asks (the command-line
// tools, the benchmarks) neither maps nor relocates it and GLib's chain below it at start.
#include "SecretStore.h"

#include <dlfcn.h>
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

// The library's calls, or null where it cannot be opened (the store is then unavailable, as
// without a session bus).
struct SecretLibrary {
  decltype(&secret_password_lookup_sync) lookup;
  decltype(&secret_password_store_sync) store;
  decltype(&secret_password_clear_sync) clear;
  decltype(&secret_password_free) free;
  decltype(&g_error_free) errorFree;
};

const SecretLibrary* Library() {
  static const SecretLibrary* const library = []() -> const SecretLibrary* {
    void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    static SecretLibrary calls;
    calls.lookup = reinterpret_cast<decltype(calls.lookup)>(dlsym(handle, "secret_password_lookup_sync"));
    calls.store = reinterpret_cast<decltype(calls.store)>(dlsym(handle, "secret_password_store_sync"));
    calls.clear = reinterpret_cast<decltype(calls.clear)>(dlsym(handle, "secret_password_clear_sync"));
    calls.free = reinterpret_cast<decltype(calls.free)>(dlsym(handle, "secret_password_free"));
    // GLib is the library's own dependency: the handle's lookup finds it there.
    calls.errorFree = reinterpret_cast<decltype(calls.errorFree)>(dlsym(handle, "g_error_free"));
    if (!calls.lookup || !calls.store || !calls.clear || !calls.free || !calls.errorFree) return nullptr;
    return &calls;
  }();
  return library;
}

SecretStore::Result Finish(const SecretLibrary* library, GError* error) {
  if (!error) return SecretStore::Ok;
  library->errorFree(error);
  return SecretStore::Unavailable;
}

class ServiceStore : public SecretStore {
 public:
  Result Lookup(const wxString& file, const wxString& account, const wxString& key, wxString& secret) override {
    const SecretLibrary* library = Library();
    if (!library) return Unavailable;
    const Attributes a(file, account, key);
    GError* error = nullptr;
    gchar* found = library->lookup(Schema(), nullptr, &error, kSecretAttrFile, a.file.c_str(), kSecretAttrAccount,
                                   a.account.c_str(), kSecretAttrKey, a.key.c_str(), nullptr);
    if (error) return Finish(library, error);
    if (!found) return NotFound;
    secret = wxString::FromUTF8(found);
    library->free(found);  // wipes the copy
    return Ok;
  }

  Result Store(const wxString& file, const wxString& account, const wxString& key,
               const wxString& secret) override {
    const SecretLibrary* library = Library();
    if (!library) return Unavailable;
    const Attributes a(file, account, key);
    const std::string label = (key + " of remote account " + account).utf8_string();
    wxScopedCharBuffer value = secret.utf8_str();
    GError* error = nullptr;
    library->store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.data(), nullptr, &error,
                   kSecretAttrFile, a.file.c_str(), kSecretAttrAccount, a.account.c_str(), kSecretAttrKey,
                   a.key.c_str(), nullptr);
    if (value.length()) explicit_bzero(value.data(), value.length());
    return Finish(library, error);
  }

  Result Remove(const wxString& file, const wxString& account, const wxString& key) override {
    const SecretLibrary* library = Library();
    if (!library) return Unavailable;
    const Attributes a(file, account, key);
    GError* error = nullptr;
    library->clear(Schema(), nullptr, &error, kSecretAttrFile, a.file.c_str(), kSecretAttrAccount,
                   a.account.c_str(), kSecretAttrKey, a.key.c_str(), nullptr);
    return Finish(library, error);
  }
};

}  // namespace

std::shared_ptr<SecretStore> SecretServiceStore() {
  static const std::shared_ptr<SecretStore> store = std::make_shared<ServiceStore>();
  return store;
}

}  // namespace platform
