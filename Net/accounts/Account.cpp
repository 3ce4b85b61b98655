// The account record: map access, the accessors of the key table and the free helpers.
#include "Account.h"

#include "NetCredentials.h"
#include "NetPath.h"
#include "korHelpers.h"

namespace kor {

const char kKeyAccountId[] = "Account Id";
const char kKeyAccountName[] = "Account Name";
const char kKeyPassword[] = "Password";
const char kKeyProxyPassword[] = "Proxy Password";
const char kKeyNameIndex[] = "Name Index";
const char kKeySizeIndex[] = "Size Index";

Base::Base(const AccountMap& data) { CopyConfig(data, config); }

Base::~Base() = default;

void Base::GetConfig(AccountMap& out) const { CopyConfig(config, out); }

void Base::SetConfig(const AccountMap& data) {
  for (const auto& entry : data) config[entry.first] = entry.second;
}

bool Base::GetConfigValue(const wxString& key, wxString& value) const {
  const auto found = config.find(key);
  if (found == config.end() || found->second.empty()) {
    value.clear();
    return false;
  }
  value = found->second;
  return true;
}

void Base::SetConfigValue(const wxString& key, const wxString& value) { config[key] = value; }

wxString Base::Value(const char* key) const {
  // The keys are the table's UTF-8 names; the protocol reads them on every call, so they are
  // not converted through the locale.
  wxString value;
  GetConfigValue(wxString::FromUTF8(key), value);
  return value;
}

bool Base::ReadFlag(const char* key, bool missing) const {
  const wxString text = Value(key);
  if (text.empty()) return missing;
  bool value = missing;
  FromString(value, text);
  return value;
}

int Base::ReadNumber(const char* key, int low, int high, int fallback) const {
  long long value = 0;
  if (!ReadLeadingNumber(Value(key), value) || value < low || value > high) return fallback;
  return static_cast<int>(value);
}

void Base::WriteFlag(const char* key, bool value) {
  wxString text;
  ToString(value, text);
  SetConfigValue(key, text);
}

void Base::WriteNumber(const char* key, int value) {
  wxString text;
  ToString(value, text);
  SetConfigValue(key, text);
}

wxArrayString Base::ReadList(const char* key) const {
  wxArrayString value;
  FromString(value, Value(key));
  return value;
}

void Base::WriteList(const char* key, const wxArrayString& value) {
  wxString text;
  ToString(value, text);
  SetConfigValue(key, text);
}

Account::Account(const AccountMap& data) : Base(data) {
  if (!GetConfigValue(kKeyAccountId, accountId)) {
    accountId = GenerateUUID();
    config[kKeyAccountId] = accountId;
  }
}

Account::Account(const wxString& id, const AccountMap& data) : Base(data), accountId(id) {}

Account::~Account() = default;

AccountFTP::AccountFTP(const AccountMap& data) : Account(data) {}

AccountFTP::AccountFTP(const wxString& id, const AccountMap& data) : Account(id, data) {}

AccountFTP::~AccountFTP() = default;

// Accessor definitions of the key table.
#define ACCOUNT_KEY_ID(owner, key, getter, setter)
#define ACCOUNT_KEY_PLAIN(owner, key)
#define ACCOUNT_KEY_TYPE(owner, key, type, getter) \
  type owner::getter() const { return kor::GetAccountType(Value(key)); }
#define ACCOUNT_KEY_DELETED(owner, key, getter) \
  bool owner::getter() const {                  \
    const wxString text = Value(key);           \
    return !text.empty() && text != "0";        \
  }
#define ACCOUNT_KEY_TEXT(owner, key, getter, setter)             \
  wxString owner::getter() const { return Value(key); }          \
  void owner::setter(const wxString& value) { SetConfigValue(key, value); }
#define ACCOUNT_KEY_FLAG(owner, key, getter, setter, missing)     \
  bool owner::getter() const { return ReadFlag(key, missing); }   \
  void owner::setter(bool value) { WriteFlag(key, value); }       \
  void owner::setter(const wxString& text) { SetConfigValue(key, text); }
#define ACCOUNT_KEY_NUMBER(owner, key, getter, setter, low, high, fallback)       \
  int owner::getter() const { return ReadNumber(key, low, high, fallback); }      \
  void owner::setter(int value) { WriteNumber(key, value); }                      \
  void owner::setter(const wxString& text) { SetConfigValue(key, text); }
#define ACCOUNT_KEY_ENUM(owner, key, type, getter, setter)               \
  type owner::getter() const { return ReadEnum<type>(key); }             \
  void owner::setter(type value) { WriteEnum(key, value); }              \
  void owner::setter(const wxString& text) { SetConfigValue(key, text); }
#define ACCOUNT_KEY_LIST(owner, key, getter, setter)                \
  wxArrayString owner::getter() const { return ReadList(key); }     \
  void owner::setter(const wxArrayString& value) { WriteList(key, value); }
#include "AccountKeys.inc"
#include "AccountKeysEnd.inc"

namespace {

template <typename T>
wxString AsText(const T& value) {
  wxString text;
  ToString(value, text);
  return text;
}

wxArrayString ListOf(const wxString& text) {
  wxArrayString list;
  FromString(list, text);
  return list;
}

}  // namespace

// The key listing: the same rows, with the getters and text setters reached through objects.
#define ACCOUNT_KEY_ID(owner, key, getter, setter)                                               \
  {key, "text", #getter, #setter, [](const AccountFTP& a) { return wxString(a.getter()); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(t); }},
#define ACCOUNT_KEY_PLAIN(owner, key) {key, "", "", "", nullptr, nullptr},
#define ACCOUNT_KEY_TYPE(owner, key, type, getter) \
  {key, #type, #getter, "", [](const AccountFTP& a) { return AsText(a.getter()); }, nullptr},
#define ACCOUNT_KEY_DELETED(owner, key, getter) \
  {key, "text", #getter, "", [](const AccountFTP& a) { return AsText(a.getter()); }, nullptr},
#define ACCOUNT_KEY_TEXT(owner, key, getter, setter)                                   \
  {key, "text", #getter, #setter, [](const AccountFTP& a) { return a.getter(); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(t); }},
#define ACCOUNT_KEY_FLAG(owner, key, getter, setter, missing)                                   \
  {key, "flag", #getter, #setter, [](const AccountFTP& a) { return AsText(a.getter()); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(t); }},
#define ACCOUNT_KEY_NUMBER(owner, key, getter, setter, low, high, fallback)                       \
  {key, "number", #getter, #setter, [](const AccountFTP& a) { return AsText(a.getter()); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(t); }},
#define ACCOUNT_KEY_ENUM(owner, key, type, getter, setter)                                     \
  {key, #type, #getter, #setter, [](const AccountFTP& a) { return AsText(a.getter()); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(t); }},
#define ACCOUNT_KEY_LIST(owner, key, getter, setter)                                            \
  {key, "list", #getter, #setter, [](const AccountFTP& a) { return AsText(a.getter()); }, \
   [](AccountFTP& a, const wxString& t) { a.setter(ListOf(t)); }},
const AccountKeyInfo kAccountKeys[] = {
#include "AccountKeys.inc"
};
#include "AccountKeysEnd.inc"
const size_t kAccountKeyCount = sizeof kAccountKeys / sizeof kAccountKeys[0];

void CopyConfig(const AccountMap& from, AccountMap& to) { to = from; }

void CopyOptions(const AccountMap& from, AccountMap& to) { CopyConfig(from, to); }

Account* AccountFactory(const AccountMap& data) {
  // Every account type (GetAccountType of "Account Type": FTP to WebDAV) is served by the one
  // account class.
  return new AccountFTP(data);
}

AccountType GetAccountType(const wxString& name) {
  AccountType type = AccountTypeFTP;
  FromString(type, name);
  return type;
}

bool IsTypeDir(FileItemType type) { return IsDirectoryType(type); }

namespace {

// What URL building needs of an account object.
class AccountUrlView : public NetUrlAccount {
 public:
  explicit AccountUrlView(const AccountFTP& account) : account_(account) {}
  AccountType GetAccountType() const override { return account_.GetAccountType(); }
  ServerType GetServerType() const override { return account_.GetServerType(); }

 private:
  const AccountFTP& account_;
};

}  // namespace

wxString BuildURL(const AccountFTP* account, const wxString& host, int port, const wxString& path,
                  bool trailingSlash) {
  if (!account) return wxString();
  const AccountUrlView view(*account);
  return BuildURL(&view, host, port, path, trailingSlash);
}

wxString BuildEscapedURL(const AccountFTP* account, const wxString& host, int port, const wxString& path,
                         bool trailingSlash) {
  if (!account) return wxString();
  const wxString written = account->GetServerType() == ServerTypeStratusVOS ? path : EscapeUrlPath(path);
  return BuildURL(account, host, port, written, trailingSlash);
}

}  // namespace kor
