// Size limits of a text compare and its memory estimate.
#include "twSizeLimits.h"

#include <algorithm>
#include <unistd.h>

#include "TextFile.h"
#include "twCompareSession.h"

// Judges whether files fit a normal compare by counting their lines, estimating the memory for
// each mode and weighing that against a budget. UseLargeMode does the weighing with bucket counts
// that twBucketCount picks from this ascending table, whose closing 0 ends the search.
const int32_t primes[24] = {509,      1021,      2039,      4093,      8191,      16381,
                            32749,    65521,     131071,    262139,    524287,    1048573,
                            2097143,  4194301,   8388593,   16777213,  33554393,  67108859,
                            134217689, 268435399, 536870909, 1073741789, 2147483647, 0};

uint64_t twBucketCount(uint64_t n) {
  // The division drops the remainder: 1529 lines give 509 and stay at 509 buckets, while 1530 give
  // 510 and move up to 1021.
  const uint64_t third = n / 3;
  if (third <= 509) return 509;
  for (int i = 1; primes[i]; ++i)
    if (static_cast<uint64_t>(primes[i]) >= third) return static_cast<uint64_t>(primes[i]);
  return static_cast<uint64_t>(primes[22]);
}

uint64_t GetAvailablePhysicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGE_SIZE);
  // sysconf answers -1 on failure, so both values must be positive before they are multiplied as
  // 64-bit numbers.
  if (pages > 0 && size > 0) return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
  return 16777216;
}

int UseLargeMode(int countFileBytes, int hasFirst, int hasSecond, int hasThird, int,
                 CTextFile* first, CTextFile* second, CTextFile* third, int& notEnoughMemory,
                 int& aborted, twCompareSession* session, uint64_t heldLines,
                 uint64_t available) {
  aborted = 0;
  if (session) session->BeginPhase("Detecting number of lines, please wait...", 0);
  uint64_t L1 = 0, S1 = 0, L2 = 0, S2 = 0;
  bool big = false;
  auto count = [&](CTextFile* f, uint64_t& L, uint64_t& S) {
    L = f->GetReadLinesCount(&aborted);
    S = f->GetFileSize();
    if (S > kTwMaxFileBytes || L > kTwMaxFileLines) big = true;
    return aborted == 0;
  };
  if (hasFirst && first && !count(first, L1, S1)) {
    // Each way out of the counting ends the phase begun above, so the progress display is not left
    // open.
    if (session) session->EndPhase(twPROGRESS_ABORTED);
    return 0;
  }
  if (hasSecond && second && !count(second, L2, S2)) {
    if (session) session->EndPhase(twPROGRESS_ABORTED);
    return 0;
  }
  if (session) session->EndPhase(twPROGRESS_COMPLETE);

  // With 1000 and 2000 lines, T is 3000, M is 2000 and W is 5000, the second file counting twice.
  const uint64_t T = L1 + L2, M = std::max(L1, L2), W = L1 + 2 * L2;
  uint64_t F = S1 + S2 + (countFileBytes ? S2 : 0);
  uint64_t A1 = 0, A2 = 0, A3 = 0, C1 = 0, C2 = 0, C3 = 0;
  if (hasFirst && hasSecond) {
    A1 = 37 * T + 4 * twBucketCount(T);
    A2 = 44 * M + 22 * T;
    A3 = 53 * T + 4 * twBucketCount(T);
  }
  if (hasSecond && hasThird) {
    C1 = 37 * L2 + 4 * twBucketCount(L2);
    C2 = 66 * L2;
    C3 = 53 * L2 + 4 * twBucketCount(L2);
  }
  // The stages are not added up; only the largest counts. For 1000 and 2000 lines without a third
  // file, A1 is 115084 and A2 is 154000, so normalWork is 154000; A3 makes largeWork 163084.
  const uint64_t normalWork = std::max({A1, A2, C1, C2});
  const uint64_t largeWork = std::max({A3, A2, C3, C2});
  const uint64_t reserve = available / 10;
  const uint64_t held = 64 * W + (countFileBytes ? F : 0);
  // Lines already held are credited at 64 bytes each, the same rate at which held charges them.
  const uint64_t budget = available + 64 * heldLines;

  const uint64_t needNormal = held + normalWork + reserve;
  const uint64_t needLarge = largeWork + reserve;
  // With enough memory only the size limits decide. With 400000 bytes available, no held lines and
  // no file bytes counted, the example needs 514000 for normal and 203084 for large, so large is
  // chosen.
  const bool large = budget >= needNormal ? big : (big || budget > needLarge);
  int remembered;
  if (large) {
    if (countFileBytes) {
      notEnoughMemory = 0;
      return 1;
    }
    remembered = 1;
  } else if (budget < needLarge) {
    notEnoughMemory = 1;
    return 1;
  } else {
    if (countFileBytes) return 0;
    remembered = 0;
  }

  const uint64_t P1 = hasFirst && hasSecond && first && second ? 1 : 0;
  const uint64_t P2 = hasSecond && hasThird && second && third ? 1 : 0;
  // The second check adds 80 bytes per line of each compared pair in normal mode and 18 in large
  // mode, so files that passed the first check can still be moved to large mode or refused.
  const uint64_t needNormal2 = needNormal + 80 * T * P1 + 80 * L2 * P2;
  const uint64_t needLarge2 = needLarge + 18 * T * P1 + 18 * L2 * P2;
  const bool large2 = budget >= needNormal2 ? big : (big || budget > needLarge2);
  if (large2) {
    notEnoughMemory = 0;
    return 1;
  }
  if (budget < needLarge2) {
    notEnoughMemory = 1;
    return 1;
  }
  notEnoughMemory = 0;
  return remembered;
}
