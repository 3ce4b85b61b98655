// The account list and the account event records.
#include "AccountList.h"

#include <algorithm>

namespace kor {

AccountList::AccountList(const AccountMapById& accounts) : accounts(accounts) {}

AccountList& AccountList::operator=(const AccountList& other) {
  AccountList copy(other);
  Swap(copy);
  return *this;
}

void AccountList::Swap(AccountList& other) {
  accounts.swap(other.accounts);
  removedIds.swap(other.removedIds);
  changedIds.swap(other.changedIds);
}

void AccountList::Clear() { accounts.clear(); }

void AccountList::Insert(const AccountMap& data) {
  const auto id = data.find(kKeyAccountId);
  if (id == data.end()) return;
  accounts[id->second] = data;
  changedIds.insert(id->second);
}

void AccountList::Insert(const Account* account) {
  if (!account) return;
  AccountMap data;
  account->GetConfig(data);
  Insert(data);
}

bool AccountList::Remove(const wxString& id) {
  const auto found = accounts.find(id);
  if (found == accounts.end()) return false;
  accounts.erase(found);
  removedIds.insert(id);
  return true;
}

bool AccountList::Remove(const Account* account) { return account && Remove(account->GetAccountId()); }

Account* AccountList::GetAccount(const wxString& id) const {
  const auto found = accounts.find(id);
  return found == accounts.end() ? nullptr : AccountFactory(found->second);
}

AccountMap& AccountList::GetAccountData(const wxString& id) { return accounts[id]; }

AccountMap* AccountList::GetAccountDataPtr(const wxString& id) {
  const auto found = accounts.find(id);
  return found == accounts.end() ? nullptr : &found->second;
}

const AccountMap* AccountList::GetAccountDataPtr(const wxString& id) const {
  const auto found = accounts.find(id);
  return found == accounts.end() ? nullptr : &found->second;
}

void AccountList::GetAccountNameMap(std::map<wxString, wxString>& names) const {
  for (const auto& account : accounts) {
    const auto name = account.second.find(kKeyAccountName);
    names[account.first] = name == account.second.end() ? wxString() : name->second;
  }
}

bool AccountList::Find(const wxString& id) const { return accounts.count(id) != 0; }

AccountNameVector AccountList::GetSortedVector(const std::map<wxString, wxString>& names) {
  AccountNameVector sorted(names.begin(), names.end());
  std::make_heap(sorted.begin(), sorted.end(), IntCmp());
  std::sort_heap(sorted.begin(), sorted.end(), IntCmp());
  return sorted;
}

AccountEventData::AccountEventData(int kind) : kind(kind) {}

AccountEventData::AccountEventData(const AccountEventData& other)
    : wxClientData(), kind(other.kind), accountId(other.accountId), key(other.key), value(other.value) {}

AccountEventData::~AccountEventData() = default;

StringEventData::~StringEventData() = default;

}  // namespace kor
