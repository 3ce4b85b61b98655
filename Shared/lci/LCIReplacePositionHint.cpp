// Line-break counting around replacements.
#include "LCIReplacePositionHint.h"

// Adjusts three running totals for one adjacent pair, counting a CR only as prev and an LF only as
// next.
bool LineCountCheck(wchar_t prev, wchar_t next, unsigned long long& crCount,
                    unsigned long long& lfCount, unsigned long long& breakCount, bool add) {
  // Unsigned wraparound makes adding the second value subtract one, so 5 becomes 4.
  const unsigned long long d = add ? 1 : (unsigned long long)-1;
  if (prev == L'\r' && next == L'\n') {
    crCount += d;
    lfCount += d;
    breakCount += d;
  } else if (prev == L'\r') {
    crCount += d;
    breakCount += d;
  } else if (next == L'\n') {
    lfCount += d;
    breakCount += d;
  }
  return true;
}
