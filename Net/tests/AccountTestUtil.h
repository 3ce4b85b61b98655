// Helpers of the account tests: account maps with an id, and this test program's own path for
// running some of its tests again in another setting (a private session bus, another user).
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

#include "Account.h"

namespace kortest {

inline kor::AccountMap WithId(const wxString& id, kor::AccountMap map = {}) {
  map[kor::kKeyAccountId] = id;
  return map;
}

inline std::string SelfPath() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace kortest
