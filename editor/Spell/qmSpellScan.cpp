// The line walk of the spelling checks (see qmSpellScan.h).
#include "qmSpellScan.h"

#include <string>

#include "qmSpellService.h"

bool qmSpellScanLine(qmSpellService& service, int tag, const wchar_t* line, long long length,
                     const qmSpellWordIgnored& ignored, const qmSpellWordFound& found) {
  if (!line || length <= 0) return true;
  long long i = 0;
  while (i < length) {
    const wchar_t* rest = line + i;
    const size_t restLength = static_cast<size_t>(length - i);
    const size_t punct = qmSpellService::RangeOfPunctuation(rest, restLength);
    if (punct == 0) {
      ++i;
      continue;
    }
    const bool toEnd = punct == std::string::npos;
    const long long chunk = toEnd ? static_cast<long long>(restLength) : static_cast<long long>(punct);
    const long long cut = toEnd ? 0 : 1;
    size_t w = 0, n = 0;
    service.CheckSpellingOfString(rest, static_cast<size_t>(chunk), tag, w, n);
    if (n == 0) {
      if (toEnd) break;
      i += chunk + 1;
      continue;
    }
    const long long p = i + static_cast<long long>(w);
    const long long len = static_cast<long long>(n);
    if (ignored && ignored(line + p, len)) {
      i = p + len + cut;
      continue;
    }
    const long long next = found ? found(p, len, cut) : p + len + cut;
    if (next < 0) return false;
    i = next;
  }
  return true;
}
