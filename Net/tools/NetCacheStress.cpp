// Stress program for the secret caches, built with the thread sanitizer: eight threads store,
// read and clear passwords and pass phrases of a few accounts at once. A value read back is
// always empty or one that was stored for that account.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "NetCredentials.h"

int main() {
  constexpr int kThreads = 8;
  constexpr int kRounds = 10000;
  std::vector<std::thread> threads;
  std::vector<int> faults(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &faults] {
      unsigned state = 2463534242u + t;
      for (int i = 0; i < kRounds; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::wstring account = L"acc" + std::to_wstring(state % 5);
        const std::wstring value = account + L":" + std::to_wstring(i);
        switch (state % 7) {
          case 0: kor::SetFTPCachedPassword(account, value); break;
          case 1: kor::SetFTPCachedKeyPhrase(account, value); break;
          case 2: kor::ClearFTPCachedPassword(account); break;
          case 3: kor::ClearFTPCachedKeyPhrase(account); break;
          case 4:
            if (i % 500 == 0) kor::ClearFTPCachedPassword();
            else kor::ClearFTPCachedKeyPhrase(account);
            break;
          default: {
            const std::wstring password = kor::GetFTPCachedPassword(account);
            const std::wstring phrase = kor::GetFTPCachedKeyPhrase(account);
            for (const std::wstring* read : {&password, &phrase}) {
              if (!read->empty() && read->compare(0, account.size() + 1, account + L":") != 0) ++faults[t];
            }
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  int total = 0;
  for (int f : faults) total += f;
  std::printf("%d threads x %d rounds, %d wrong values\n", kThreads, kRounds, total);
  return total == 0 ? 0 : 1;
}
