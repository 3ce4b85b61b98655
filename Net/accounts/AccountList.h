// The set of remote accounts by id, with the ids removed and changed since it was built, and
// the client records that carry account changes and account ids in events and list items.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <wx/clntdata.h>
#include <wx/string.h>

#include "Account.h"

namespace kor {

typedef std::map<wxString, AccountMap> AccountMapById;
typedef std::vector<std::pair<wxString, wxString>> AccountNameVector;

class AccountList {
 public:
  typedef AccountMapById::iterator iterator;
  typedef AccountMapById::const_iterator const_iterator;

  AccountList() = default;
  // The accounts copied, both change records empty.
  explicit AccountList(const AccountMapById& accounts);
  AccountList(const AccountList& other) = default;
  AccountList& operator=(const AccountList& other);
  ~AccountList() = default;

  void Swap(AccountList& other);
  // Empties the accounts; the change records keep their ids.
  void Clear();

  // Stores a copy of the map as the whole account under its "Account Id" (an empty id is an
  // id like any other) and records the id as changed; a map without "Account Id" is ignored.
  void Insert(const AccountMap& data);
  // The account's map under the map's own "Account Id".
  void Insert(const Account* account);
  void Update(const AccountMap& data) { Insert(data); }
  void Update(const Account* account) { Insert(account); }
  // Erases the account and records the id as removed; false when the id is unknown.
  bool Remove(const wxString& id);
  bool Remove(const Account* account);

  iterator Begin() { return accounts.begin(); }
  iterator End() { return accounts.end(); }
  const_iterator Begin() const { return accounts.begin(); }
  const_iterator End() const { return accounts.end(); }

  // A new account object from a copy of the account's map (the caller deletes it), or null.
  Account* GetAccount(const wxString& id) const;
  // The account's map in the list, made empty (and not recorded as changed) when unknown.
  AccountMap& GetAccountData(const wxString& id);
  AccountMap* GetAccountDataPtr(const wxString& id);
  const AccountMap* GetAccountDataPtr(const wxString& id) const;
  // Sets names[id] to each account's "Account Name" ("" when it has none).
  void GetAccountNameMap(std::map<wxString, wxString>& names) const;
  bool Find(const wxString& id) const;
  // The (id, name) pairs sorted by name in code-unit order.
  static AccountNameVector GetSortedVector(const std::map<wxString, wxString>& names);

  const std::set<wxString>& GetRemovedIds() const { return removedIds; }
  const std::set<wxString>& GetChangedIds() const { return changedIds; }
  // Whether anything was inserted, updated or removed since the list was built.
  bool HasChanges() const { return !removedIds.empty() || !changedIds.empty(); }
  size_t GetCount() const { return accounts.size(); }

 private:
  AccountMapById accounts;
  std::set<wxString> removedIds;
  std::set<wxString> changedIds;
};

// Orders (id, name) pairs by name.
struct IntCmp {
  bool operator()(const std::pair<wxString, wxString>& a, const std::pair<wxString, wxString>& b) const {
    return a.second.compare(b.second) < 0;
  }
};

// The client object of an account event: 11000 carries a whole list, 11001 one key of one
// account.
class AccountEventData : public wxClientData {
 public:
  enum { AccountListChanged = 11000, AccountValueChanged = 11001 };

  explicit AccountEventData(int kind);
  // Takes the kind, id, key and value; the list starts empty.
  AccountEventData(const AccountEventData& other);
  AccountEventData& operator=(const AccountEventData&) = delete;
  ~AccountEventData() override;

  void SetAccountList(const AccountList& list) { accountList = list; }
  AccountList GetAccountList() const { return accountList; }

  int kind;
  wxString accountId;
  wxString key;
  wxString value;

 private:
  AccountList accountList;
};

// The account id (or another text) that a list or combo box item carries.
class StringEventData : public wxClientData {
 public:
  explicit StringEventData(const wxString& text) : text(text) {}
  ~StringEventData() override;

  wxString text;
};

}  // namespace kor
