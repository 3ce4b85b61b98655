#include "qmSegmentScan.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmFileMatch.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"
#include "qmTextCtrlCore.h"

namespace {

// The find text as compared: a fixed buffer for the usual short texts, the heap beyond.
class SegScanPattern {
 public:
  bool Load(const std::wstring& find, bool fold) {
    length_ = static_cast<long long>(find.size());
    if (length_ > kFixed) {
      try {
        heap_.resize(size_t(length_) + 1);
      } catch (const std::exception& e) {
        SimpleLogger(__FILE__, __LINE__, true)("segment scan: %s", e.what());
        return false;
      }
    }
    uint32_t* p = Data();
    for (long long k = 0; k < length_; ++k) {
      const uint32_t c = static_cast<uint32_t>(find[size_t(k)]);
      p[k] = fold ? FoldChar(c, false) : c;
    }
    p[length_] = 0;
    return true;
  }
  const uint32_t* Data() const { return length_ > kFixed ? heap_.data() : fixed_; }
  uint32_t* Data() { return length_ > kFixed ? heap_.data() : fixed_; }
  long long Length() const { return length_; }

 private:
  static constexpr long long kFixed = 100;
  uint32_t fixed_[kFixed + 1] = {};
  std::vector<uint32_t> heap_;
  long long length_ = 0;
};

bool SegScanIsStandIn(uint32_t c) { return c == qmZeroStandIn || IsStandIn(c); }

// The character as matched: stand-ins match nothing (0), folded without match case.
uint32_t SegScanPrepared(wchar_t ch, bool fold) {
  const uint32_t c = static_cast<uint32_t>(ch);
  if (SegScanIsStandIn(c)) return 0;
  return fold ? FoldChar(c, false) : c;
}

bool SegScanWordChar(wchar_t c) { return qmInFile::IsWordChar(c); }

// The column filter of a forward scan: characters outside the column range become 0.
struct SegScanColumns {
  long long from = -1, to = -1;
  int tab = 8;
  long long col = 0;
  bool Active() const { return from != -1; }
  uint32_t Filter(wchar_t ch, uint32_t prepared) {
    if (ch == L'\n' || ch == L'\r') {
      col = 0;
      return 0;
    }
    if (ch == L'\t' && tab > 0) col = (col / tab + 1) * tab;
    else ++col;
    return (col <= from || col > to) ? 0 : prepared;
  }
};

struct SegScanArgs {
  const wchar_t* text;
  long long from;        // first index tried
  long long available;   // characters of text that may be read (from the text's start)
  long long limit;       // matches end at or before this index; -1 none
  long long countLimit;
  wchar_t before;        // the character before text[from] when from is 0
  bool wordStartAtFrom;  // index `from` counts as a word start
  long long columnFrom, columnTo;
  int tabWidth;
  bool firstOnly;
};

// Whether text[i] starts a line for a line-start anchor: after a line feed, after a CR that no
// line feed follows, or at the start of the data (`before` 0). The character before the text
// counts as any other, so a scan that starts after a lone CR starts a line, as the file's own
// search takes it.
bool SegScanLineStart(const wchar_t* t, long long i, wchar_t before) {
  const wchar_t p = i > 0 ? t[i - 1] : before;
  if (p == L'\n' || (i == 0 && p == 0)) return true;
  return p == L'\r' && t[i] != L'\n';
}

// The forward scan over text[from, available). Returns the first match's index (first-only),
// else the count; -1 for none.
long long SegScanForward(const SegScanArgs& a, FINDSTRUCT& fs) {
  const bool firstMode = a.firstOnly || (a.limit == -1 && a.countLimit == -1);
  const bool fold = !fs.HasFlag(qmFindBit::MatchCase);
  const bool wholeWord = fs.HasFlag(qmFindBit::WholeWord);
  const bool regex = fs.HasFlag(qmFindBit::Regex);
  const std::wstring find = fs.GetUnicodeFindString();
  fs.matchLength = static_cast<int32_t>(find.size());
  const wchar_t* t = a.text;
  const long long n = a.available;
  if (n <= a.from) return -1;

  // The characters as matched; a copy only where the text itself cannot be matched directly.
  SegScanColumns cols{a.columnFrom, a.columnTo, a.tabWidth, 0};
  std::vector<wchar_t> masked;
  const wchar_t* m = t;
  bool needMask = cols.Active();
  if (!needMask)
    for (long long i = a.from; i < n && !needMask; ++i) needMask = SegScanIsStandIn(uint32_t(t[i]));
  if (needMask) {
    try {
      masked.assign(t, t + n);
    } catch (const std::exception& e) {
      SimpleLogger(__FILE__, __LINE__, true)("segment scan: %s", e.what());
      return -1;
    }
    for (long long i = a.from; i < n; ++i) {
      uint32_t c = SegScanIsStandIn(uint32_t(t[i])) ? 0 : uint32_t(t[i]);
      if (cols.Active()) c = cols.Filter(t[i], c);
      masked[size_t(i)] = static_cast<wchar_t>(c);
    }
    m = masked.data();
  }

  SegScanPattern pattern;
  MATCHSTRUCT state;
  if (regex) {
    if (!fs.findExp || !fs.findExpCount) return -1;
    uint32_t active = 0;
    while (active < fs.findExpCount && fs.findExp[active].type != RE_END) ++active;
    if (active == 0) return -1;
    ResetREStruct(state, fs.findExp, std::min(fs.findExpCount, active + 1), true);
  } else {
    // Plain text is compared only in a wide-character search.
    if (!fs.HasFlag(qmFindBit::Unicode) || find.empty()) return -1;
    if (!pattern.Load(find, fold)) return -1;
  }
  const uint32_t* p = pattern.Data();
  const long long plen = pattern.Length();
  const bool leadingBol = regex && fs.findExp[0].type == RE_BOL;

  long long count = 0;
  long long i = a.from;
  while (i < n) {
    if (a.limit != -1 && i >= a.limit) break;
    long long len = -1;
    if (regex) {
      const bool atLineStart = SegScanLineStart(t, i, a.before);
      if (!leadingBol || atLineStart) {
        len = MatchAt(m, n, i, state, atLineStart, fold, false, true);
      }
    } else if (SegScanPrepared(m[i], fold) == p[0] && i + plen <= n) {
      long long k = 1;
      while (k < plen && SegScanPrepared(m[i + k], fold) == p[k]) ++k;
      if (k == plen) len = plen;
    }
    if (len < 0) {
      ++i;
      continue;
    }
    const long long after = i + len;
    if (a.limit != -1 && after > a.limit) {
      ++i;
      continue;
    }
    if (wholeWord) {
      const bool wordStart = (i == a.from && a.wordStartAtFrom) || i == 0 || !SegScanWordChar(t[i - 1]);
      if (!wordStart) {
        ++i;
        continue;
      }
      if (after < n && SegScanWordChar(t[after])) {
        // Rejected at its end: scanning resumes after it.
        i = std::max(after, i + 1);
        continue;
      }
    }
    fs.matchLength = static_cast<int32_t>(len);
    if (firstMode) return i;
    ++count;
    if (a.countLimit != -1 && count >= a.countLimit) return count;
    i = std::max(after, i + 1);
  }
  if (firstMode || count == 0) return -1;
  if (a.countLimit != -1 && count < a.countLimit) return -1;
  return count;
}

}  // namespace

namespace qmSegmentScan {

long long ScanDown(const wchar_t* text, long long available, long long limit, long long countLimit, wchar_t before,
                   long long columnFrom, long long columnTo, int tabWidth, bool firstOnly, FINDSTRUCT& request) {
  if (!text) return -1;
  const SegScanArgs a{text, 0, available, limit, countLimit, before, true, columnFrom, columnTo, tabWidth, firstOnly};
  return SegScanForward(a, request);
}

long long ScanUpExp(const wchar_t* text, long long start, long long lowerLimit, wchar_t before, bool firstOnly,
                    FINDSTRUCT& request) {
  (void)firstOnly;
  if (!text || start < 1) return -1;
  // Successive forward matches over [0, start]; each later attempt sees the text before it, so
  // that "^" and whole words are judged as in a forward search.
  long long s = std::max<long long>(0, lowerLimit);
  long long last = -1;
  int32_t lastLength = 0;
  while (s <= start) {
    const SegScanArgs a{text, s, start + 1, start + 1, -1, s == 0 ? before : text[s - 1], s == 0, -1, -1, 0, true};
    const long long r = SegScanForward(a, request);
    if (r < 0) break;
    last = r;
    lastLength = request.matchLength;
    s = r + std::max<long long>(lastLength, 1);
  }
  if (last >= 0) request.matchLength = lastLength;
  return last;
}

long long ScanUp(const wchar_t* text, long long start, long long lowerLimit, wchar_t before, bool firstOnly,
                 FINDSTRUCT& request) {
  if (!text) return -1;
  if (request.HasFlag(qmFindBit::Regex)) return ScanUpExp(text, start, lowerLimit, before, firstOnly, request);
  const std::wstring find = request.GetUnicodeFindString();
  request.matchLength = static_cast<int32_t>(find.size());
  if (find.empty() || start < 0 || !request.HasFlag(qmFindBit::Unicode)) return -1;
  const bool fold = !request.HasFlag(qmFindBit::MatchCase);
  const bool wholeWord = request.HasFlag(qmFindBit::WholeWord);
  SegScanPattern pattern;
  if (!pattern.Load(find, fold)) return -1;
  const uint32_t* p = pattern.Data();
  const long long plen = pattern.Length();
  const long long low = std::max<long long>(0, lowerLimit);
  for (long long s = start - plen + 1; s >= low; --s) {
    long long k = plen - 1;
    while (k >= 0 && SegScanPrepared(text[s + k], fold) == p[k]) --k;
    if (k >= 0) continue;
    if (wholeWord) {
      const long long after = s + plen;
      if (after <= start && SegScanWordChar(text[after])) continue;
      if (s > 0 && SegScanWordChar(text[s - 1])) continue;
    }
    return s;
  }
  return -1;
}

bool FindNext(const wchar_t* text, long long length, long long first, long long end, FINDSTRUCT* request,
              long long& matchStart, long long& matchEnd) {
  if (!text || !request) return false;
  request->flags |= qmFindFlag(qmFindBit::Unicode);
  long long found = -1;
  if (request->HasFlag(qmFindBit::Upwards)) {
    found = ScanUp(text, std::min(first, length) - 1, end, 0, true, *request);
  } else if (first < end && first < length && first >= 0) {
    const long long r = ScanDown(text + first, length - first, end - first, -1, first > 0 ? text[first - 1] : 0, -1,
                                 -1, 0, true, *request);
    if (r != -1) found = r + first;
  }
  if (found < 0) return false;
  matchStart = found;
  matchEnd = found + request->matchLength;
  return true;
}

}  // namespace qmSegmentScan

bool qmTextCtrlCore::FindNext(long long first, long long end, FINDSTRUCT* request, long long& matchStart,
                              long long& matchEnd) const {
  qmLineTextAccessConst access(lineData);
  return qmSegmentScan::FindNext(lineData.text.data(), textLength, first, end, request, matchStart, matchEnd);
}
