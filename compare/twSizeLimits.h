// Size limits of a text compare and the memory estimate that decides whether two files can be
// compared in the normal mode.
#pragma once
#include <cstdint>

class CTextFile;
class twCompareSession;

// Limits of a single file: more bytes or more lines than these make it big.
constexpr uint64_t kTwMaxFileBytes = 26214400;  // 25 MiB
constexpr uint32_t kTwMaxFileLines = 100000;

// The largest prime below 2^k for k = 9 to 31, then 0: bucket counts of the line hash.
extern const int32_t primes[24];
// Bucket count for hashing n lines: 509 while n / 3 is at most 509, else the first prime from
// 1021 on that is at least n / 3.
uint64_t twBucketCount(uint64_t lines);

// The machine's physical memory (16 MiB when it cannot be asked).
uint64_t GetAvailablePhysicalMemory();
// Always enough: the result model asks before it grows.
inline int IsEnoughMemory(int, int, int64_t, int64_t*, int) { return 1; }

// 0 compare in the normal mode; 1 with notEnoughMemory 0: the files need the large-file mode;
// 1 with notEnoughMemory 1: not enough memory. A line count stopped by the user returns 0 with
// aborted set. `available` is the memory to plan with (GetAvailablePhysicalMemory()).
int UseLargeMode(int countFileBytes, int hasFirst, int hasSecond, int hasThird, int threeWay,
                 CTextFile* first, CTextFile* second, CTextFile* third, int& notEnoughMemory,
                 int& aborted, twCompareSession* session, uint64_t heldLines,
                 uint64_t available);
