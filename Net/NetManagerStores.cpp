// Moving the manager to another account store: the pending changes saved, the accounts copied
// or merged into the new store when the user wants them there, and the account list reloaded.
#include <memory>

#include <wx/defs.h>
#include <wx/intl.h>

#include "AccountStore.h"
#include "NetManager.h"

namespace kor {

AccountStore* NetManager::MakeStore(const wxString& descriptor) {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return storeMaker ? storeMaker(descriptor) : nullptr;
}

wxString NetManager::GetAccountStoreDescriptor() {
  std::lock_guard<std::recursive_mutex> hold(lock);
  return params.accountStoreDescriptor;
}

bool NetManager::CheckAccountStoreForAccounts(const wxString& descriptor) {
  std::unique_ptr<AccountStore> store(MakeStore(descriptor));
  if (!store) return false;
  AccountList list;
  return store->Load(list) && list.GetCount() > 0;
}

bool NetManager::MergeAccountStores(const wxString& sourceDescriptor, const wxString& targetDescriptor) {
  AccountList source;
  std::unique_ptr<AccountStore> sourceStore(MakeStore(sourceDescriptor));
  if (!sourceStore || !sourceStore->Load(source) || source.GetCount() == 0) return true;
  AccountList target;
  std::unique_ptr<AccountStore> targetStore(MakeStore(targetDescriptor));
  if (!targetStore) return false;
  // A target that cannot be read is not rewritten: its accounts would be lost.
  if (!targetStore->Load(target)) return false;
  for (auto it = source.Begin(); it != source.End(); ++it) {
    if (!target.Find(it->first)) target.Insert(it->second);
  }
  std::unique_ptr<AccountStore> writer(MakeStore(targetDescriptor));
  return writer && writer->Save(target);
}

void NetManager::ChangeAccountStore(const wxString& descriptor) {
  const wxString current = GetAccountStoreDescriptor();
  if (descriptor == current) return;

  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (accounts && accounts->HasChanges()) {
      std::unique_ptr<AccountStore> store(MakeStore(current));
      // Edits that cannot be written stay in the list, on the store they belong to.
      if (store && !store->Save(*accounts)) return;
    }
  }

  const bool currentHasAccounts = CheckAccountStoreForAccounts(current);
  const bool newHasAccounts = CheckAccountStoreForAccounts(descriptor);
  if (currentHasAccounts) {
    const wxString message =
        newHasAccounts ? wxString(_("You are changing the accounts file to an existing file.")) + "\n\n" +
                             _("Do you want to merge accounts?")
                       : wxString(_("You are changing the accounts file to an empty file.")) + "\n\n" +
                             _("Do you want to copy accounts to the empty file?");
    const int answer = windows->AskAccountStoreChange(message, _("Changing accounts location"));
    if (answer == wxCANCEL) return;
    // Accounts that could not be copied would be missing after the switch: stay.
    if (answer == wxYES && !MergeAccountStores(current, descriptor)) return;
  }

  std::lock_guard<std::recursive_mutex> hold(lock);
  // The new store must be readable before the manager moves to it.
  const wxString previous = params.accountStoreDescriptor;
  params.accountStoreDescriptor = descriptor;
  if (!LoadAccounts()) params.accountStoreDescriptor = previous;
}

}  // namespace kor
