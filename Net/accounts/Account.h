// A remote account: one map of key texts to value texts, with typed access one key at a time.
// Account objects are short-lived views made from a map (usually by AccountList::GetAccount);
// a change lasts only when the object's map is handed back to the list.
#pragma once

#include <climits>
#include <cstddef>
#include <map>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

// An account's keys and values, ordered by plain code-unit comparison of the keys.
typedef std::map<wxString, wxString> AccountMap;

// Keys that code outside the accessors names.
extern const char kKeyAccountId[];    // "Account Id"
extern const char kKeyAccountName[];  // "Account Name"
extern const char kKeyPassword[];     // "Password"
extern const char kKeyProxyPassword[];  // "Proxy Password"
extern const char kKeyNameIndex[];    // "Name Index"
extern const char kKeySizeIndex[];    // "Size Index"

// The map and its plain access.
class Base {
 public:
  explicit Base(const AccountMap& data);
  virtual ~Base() = 0;

  // Replaces `out` with a copy of the map.
  void GetConfig(AccountMap& out) const;
  // Sets every key of `data`; keys `data` lacks keep their values.
  void SetConfig(const AccountMap& data);
  // True and the value when the key holds a non-empty value; otherwise false and "".
  bool GetConfigValue(const wxString& key, wxString& value) const;
  // Sets one key (an empty value stays as an entry, which reads as missing).
  void SetConfigValue(const wxString& key, const wxString& value);

 protected:
  // The key's value, "" when missing.
  wxString Value(const char* key) const;
  bool ReadFlag(const char* key, bool missing) const;
  int ReadNumber(const char* key, int low, int high, int fallback) const;
  void WriteFlag(const char* key, bool value);
  void WriteNumber(const char* key, int value);
  wxArrayString ReadList(const char* key) const;
  void WriteList(const char* key, const wxArrayString& value);
  template <typename E>
  E ReadEnum(const char* key) const {
    E value = static_cast<E>(0);
    FromString(value, Value(key));
    return value;
  }
  template <typename E>
  void WriteEnum(const char* key, E value) {
    wxString text;  // stays empty for a value outside the enumeration's table
    ToString(value, text);
    SetConfigValue(key, text);
  }

  AccountMap config;
};

// Accessor declarations of the key table for one owner class.
#define ACCOUNT_KEY_ID(owner, key, getter, setter)
#define ACCOUNT_KEY_PLAIN(owner, key)
#define ACCOUNT_KEY_TYPE(owner, key, type, getter) ACCOUNT_KEY_IN_##owner(type getter() const;)
#define ACCOUNT_KEY_DELETED(owner, key, getter) ACCOUNT_KEY_IN_##owner(bool getter() const;)
#define ACCOUNT_KEY_TEXT(owner, key, getter, setter) \
  ACCOUNT_KEY_IN_##owner(wxString getter() const; void setter(const wxString& value);)
#define ACCOUNT_KEY_FLAG(owner, key, getter, setter, missing)                   \
  ACCOUNT_KEY_IN_##owner(bool getter() const; void setter(bool value);          \
                         void setter(const wxString& text);                     \
                         void setter(const char* text) { setter(wxString(text)); })
#define ACCOUNT_KEY_NUMBER(owner, key, getter, setter, low, high, fallback) \
  ACCOUNT_KEY_IN_##owner(int getter() const; void setter(int value); void setter(const wxString& text);)
#define ACCOUNT_KEY_ENUM(owner, key, type, getter, setter) \
  ACCOUNT_KEY_IN_##owner(type getter() const; void setter(type value); void setter(const wxString& text);)
#define ACCOUNT_KEY_LIST(owner, key, getter, setter) \
  ACCOUNT_KEY_IN_##owner(wxArrayString getter() const; void setter(const wxArrayString& value);)

// An account with its id. The id is the account's key in the list and its group in the
// accounts file.
class Account : public Base {
 public:
  // Takes the map; a missing or empty "Account Id" is replaced by a new id, written into the map.
  explicit Account(const AccountMap& data);
  // Takes the map and the id as they are; the map's "Account Id" may differ or be absent.
  Account(const wxString& id, const AccountMap& data);
  ~Account() override = 0;

  const wxString& GetAccountId() const { return accountId; }
  // Sets the object's id only, not the map.
  void SetAccountId(const wxString& id) { accountId = id; }

#define ACCOUNT_KEY_IN_Account(...) __VA_ARGS__
#define ACCOUNT_KEY_IN_AccountFTP(...)
#include "AccountKeys.inc"
#undef ACCOUNT_KEY_IN_Account
#undef ACCOUNT_KEY_IN_AccountFTP

 protected:
  wxString accountId;
};

// The one concrete account class, whatever the account's type.
class AccountFTP : public Account {
 public:
  explicit AccountFTP(const AccountMap& data);
  AccountFTP(const wxString& id, const AccountMap& data);
  ~AccountFTP() override;

#define ACCOUNT_KEY_IN_Account(...)
#define ACCOUNT_KEY_IN_AccountFTP(...) __VA_ARGS__
#include "AccountKeys.inc"
#undef ACCOUNT_KEY_IN_Account
#undef ACCOUNT_KEY_IN_AccountFTP
};

#include "AccountKeysEnd.inc"

// One row of the key table, for listings and checks: the key, its value type ("text", "flag",
// "number", "list", the enumeration's name, or "" for keys without accessors), the accessor
// names, and the getter's result and the text setter reached through an account object.
struct AccountKeyInfo {
  const char* key;
  const char* type;
  const char* getter;
  const char* setter;
  // The getter's value in its stored text form; null for keys without a getter.
  wxString (*read)(const AccountFTP& account);
  // The setter that takes the stored text (a list's text is decoded first); null without one.
  void (*write)(AccountFTP& account, const wxString& text);
};
extern const AccountKeyInfo kAccountKeys[];
extern const size_t kAccountKeyCount;

// Both replace the whole of `to` with a copy of `from`.
void CopyConfig(const AccountMap& from, AccountMap& to);
void CopyOptions(const AccountMap& from, AccountMap& to);

// A new account object for the map (an AccountFTP for every account type); the caller owns it.
Account* AccountFactory(const AccountMap& data);
// The account type named exactly by the text; any other text gives AccountTypeFTP.
AccountType GetAccountType(const wxString& name);
// Directories and links to directories.
bool IsTypeDir(FileItemType type);

// The URL of a remote path on the account (see BuildURL over NetUrlAccount).
wxString BuildURL(const AccountFTP* account, const wxString& host, int port, const wxString& path,
                  bool trailingSlash);
// The URL of a plain remote path as handed to other programs and read back by the path forms:
// the path's blanks, controls, "%", "#", "?" and letters beyond ASCII are escaped, so that the
// URL names that very file ("a#b.txt" is no fragment, "%41" stays three characters). A Stratus
// VOS path is escaped whole by BuildURL itself.
wxString BuildEscapedURL(const AccountFTP* account, const wxString& host, int port, const wxString& path,
                         bool trailingSlash);

}  // namespace kor
