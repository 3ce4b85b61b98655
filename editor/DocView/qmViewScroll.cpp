#include "qmViewScroll.h"

#include <algorithm>
#include <cwchar>

#include <wx/intl.h>

qmScrollBarPos qmScrollScale(double top, double bottom, double total, long long pos, long long count, long long page) {
  qmScrollBarPos r;
  const double denom = bottom - top + total;
  if (denom <= 0) return r;
  long long p = static_cast<long long>(top / denom * 1000);
  r.thumb = std::max(2LL, static_cast<long long>(bottom / denom * 1000) - p);
  // Off the first line the bar leaves 0; past the first page it leaves 1, so that the top
  // stays distinguishable from a small scroll.
  if (pos < page) {
    if (pos > 0 && p <= 0) p = 1;
  } else if (p <= 1) {
    p = 2;
  }
  r.position = count - pos < 2 ? 1000 : std::min(p, 996LL);
  return r;
}

double qmScrollThumbFraction(long long position, long long thumb) {
  const long long span = 1000 - thumb;
  return span > 0 ? static_cast<double>(position) / static_cast<double>(span) : 0.0;
}

long long qmScrollThumbLine(long long position, long long thumb, long long count) {
  return static_cast<long long>(qmScrollThumbFraction(position, thumb) * static_cast<double>(count - 1));
}

std::wstring qmCaretStatusText(bool hexMode, long long caretPos, long long line, long long column) {
  wchar_t buf[96];
  if (hexMode) {
    std::swprintf(buf, 96, L"%ls%llxH, %lld", wxGetTranslation(L"Pos: ").wc_str(), caretPos, caretPos);
  } else if (line < 0) {
    // The line is not known until the line index reaches it.
    std::swprintf(buf, 96, L"%ls?, %ls%lld", wxGetTranslation(L"Ln ").wc_str(), wxGetTranslation(L"Col ").wc_str(),
                  column + 1);
  } else {
    std::swprintf(buf, 96, L"%ls%lld, %ls%lld", wxGetTranslation(L"Ln ").wc_str(), line + 1,
                  wxGetTranslation(L"Col ").wc_str(), column + 1);
  }
  return buf;
}
