// An in-memory secret store for tests: a map by (file, account, key), or a store that cannot
// be reached.
#pragma once

#include <map>
#include <tuple>

#include "SecretStore.h"

namespace kortest {

// Tests can flip reachable midway and read calls and secrets directly.
class FakeSecretStore : public platform::SecretStore {
 public:
  typedef std::tuple<wxString, wxString, wxString> Key;

  explicit FakeSecretStore(bool reachable = true) : reachable(reachable) {}

  Result Lookup(const wxString& file, const wxString& account, const wxString& key, wxString& secret) override {
    // Counted before the reachability check, so attempts on an unreachable store count too.
    ++calls;
    if (!reachable) return Unavailable;
    const auto found = secrets.find(Key(file, account, key));
    // The output text is left untouched when nothing is found.
    if (found == secrets.end()) return NotFound;
    secret = found->second;
    return Ok;
  }
  Result Store(const wxString& file, const wxString& account, const wxString& key,
               const wxString& secret) override {
    ++calls;
    if (!reachable) return Unavailable;
    // A second store under the same three-part key overwrites the first.
    secrets[Key(file, account, key)] = secret;
    return Ok;
  }
  Result Remove(const wxString& file, const wxString& account, const wxString& key) override {
    ++calls;
    if (!reachable) return Unavailable;
    // Erasing an absent key does nothing, and the answer is still Ok.
    secrets.erase(Key(file, account, key));
    return Ok;
  }

  bool reachable;
  int calls = 0;
  std::map<Key, wxString> secrets;
};

}  // namespace kortest
