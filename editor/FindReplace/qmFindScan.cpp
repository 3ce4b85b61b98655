// The file scanners: blocks of 60,000 bytes, line bookkeeping, plain and legacy/Unix matching,
// and the reports of found lines, lines without a match, list lines and function-group records.
// One scanner serves both forms: bytes for 8-bit text, decoded characters for UTF-16 and UTF-32,
// where each character keeps its byte position in the file.
#include "qmFindScan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <unicode/uchar.h>
#include <wx/intl.h>

#include "ByteCount.h"
#include "ByteStops.h"
#include "CharBoundaries.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmFRUtil.h"
#include "qmFile.h"
#include "qmLegacyREFind.h"
#include "qmPerlFileOps.h"

bool qmMemoryScanSource::Seek(int64_t position) {
  if (position < 0) return false;
  position_ = std::min<int64_t>(position, int64_t(text_.size()));
  return true;
}

int64_t qmMemoryScanSource::Read(char* buffer, int64_t count) {
  const int64_t n = std::min<int64_t>(count, int64_t(text_.size()) - position_);
  if (n <= 0) return 0;
  std::memcpy(buffer, text_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

int64_t qmMemoryScanSource::AppendTo(qmScanBytes& window, int64_t count) {
  const int64_t n = std::min<int64_t>(count, int64_t(text_.size()) - position_);
  if (n <= 0) return 0;
  window.append(text_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

int64_t qmScanSource::AppendTo(qmScanBytes& window, int64_t count) {
  const int64_t n = Read(window.Room(size_t(count)), count);
  if (n > 0) window.Commit(size_t(n));
  return n;
}

bool qmFileWideScanSource::Read(std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t count,
                                int64_t& start, int64_t& end) {
  long long from = start, to = start;
  const bool ok = file_.ReadToUnicode(text, count, from, to, &offsets_);
  start = from;
  end = to;
  positions.resize(text.size());
  for (size_t k = 0; k < text.size(); ++k) positions[k] = from + (k < offsets_.size() ? offsets_[k] : 0);
  return ok;
}

int qmFileWideScanSource::UnitSize() const {
  const qmFileEncoding e = file_.GetEncoding();
  return e == qmENCODING_UTF32LE || e == qmENCODING_UTF32BE ? 4 : 2;
}

qmMemoryWideScanSource::qmMemoryWideScanSource(const std::wstring& text, qmFileEncoding encoding)
    : text_(text), unit_(encoding == qmENCODING_UTF32LE || encoding == qmENCODING_UTF32BE ? 4 : 2) {}

bool qmMemoryWideScanSource::Read(std::vector<wchar_t>& text, std::vector<int64_t>& positions, int64_t count,
                                  int64_t& start, int64_t& end) {
  if (start < 0) return false;
  const int64_t first = std::min<int64_t>(start / unit_, int64_t(text_.size()));
  const int64_t n = std::max<int64_t>(0, std::min<int64_t>(count / unit_, int64_t(text_.size()) - first));
  text.assign(text_.begin() + first, text_.begin() + first + n);
  positions.resize(size_t(n));
  for (int64_t k = 0; k < n; ++k) positions[size_t(k)] = (first + k) * unit_;
  start = first * unit_;
  end = (first + n) * unit_;
  return true;
}

namespace {

const int64_t kScanBlock = 60000;
const int64_t kLineWrap = 63999;
// The most characters of a line that its report shows: the line's start, the whole of a line
// that fits the line buffer.
const int64_t kShownLine = kLineWrap - 1;
const int32_t kMaxMatch = 59999;
const uint32_t kScanCR = 13, kScanLF = 10;
// Anchors of a plain text this close are compared with their pair bytes a block at a time.
const size_t kCloseAnchors = 128;

// Each byte value at its own place: the fold table of a search that folds no byte.
const unsigned char* IdentityBytes() {
  static const struct Table {
    unsigned char bytes[256];
    Table() {
      for (int c = 0; c < 256; ++c) bytes[c] = static_cast<unsigned char>(c);
    }
  } table;
  return table.bytes;
}

// What a scan makes of an expression from its nodes alone: its compiled form, the characters
// every match begins with and the literal run every match holds in one line.
struct ExpressionParts {
  const findExpStructTag* nodes = nullptr;  // the nodes they were made from
  std::vector<findExpStructTag> made;      // a copy of those nodes as they were then
  std::shared_ptr<const qmSimpleExpression> simple;
  std::u32string prefix, run;
  bool runEndsLine = false;  // every match holds the run at the end of its line
  std::u32string lineLead;  // after a leading line start, the characters every match goes on with
  bool inLine = false;  // every match lies within one line
};

// Whether two nodes ask for the same match (the fields a match writes are left out).
bool SameNode(const findExpStructTag& a, const findExpStructTag& b) {
  return a.type == b.type && a.tag == b.tag && a.value == b.value && a.repFlags == b.repFlags &&
         a.classFlags == b.classFlags && a.byteSetReady == b.byteSetReady &&
         std::equal(std::begin(a.byteSet), std::end(a.byteSet), std::begin(b.byteSet)) && a.members == b.members &&
         a.excluded == b.excluded;
}

// The parts of the expression in nodes[0, count) whose end node is at `active`. A find in files
// scans every file with the same nodes, so each thread keeps the parts it made last and makes
// them again only when the nodes differ. A class whose characters depend on the locale is read
// again for each scan, as the locale may have changed.
std::shared_ptr<const ExpressionParts> PartsOf(const findExpStructTag* nodes, uint32_t active, uint32_t count) {
  thread_local std::shared_ptr<const ExpressionParts> kept;
  bool keep = true;
  for (uint32_t k = 0; k < count; ++k)
    if (nodes[k].type == RE_CLASS && !nodes[k].byteSetReady) keep = false;
  if (keep && kept && kept->nodes == nodes && kept->made.size() == count &&
      std::equal(kept->made.begin(), kept->made.end(), nodes, SameNode))
    return kept;
  auto parts = std::make_shared<ExpressionParts>();
  parts->nodes = nodes;
  parts->simple = qmSimpleExpression::Compile(nodes, count);
  parts->prefix = LiteralPrefix(nodes, active);
  if (nodes && active > 0 && nodes[0].type == RE_BOL) parts->lineLead = LiteralPrefix(nodes + 1, active - 1);
  parts->run = RequiredRunInLine(nodes, active, &parts->runEndsLine);
  parts->inLine = MatchesStayInLine(nodes, active);
  if (keep) {
    parts->made.assign(nodes, nodes + count);
    kept = parts;
  }
  return parts;
}

// 8-bit data read in blocks into the scanner's window; a character's position is its index.
class ByteBlocks {
 public:
  using Char = char;
  explicit ByteBlocks(qmScanSource& s) : source(s) {}
  bool Memory() const { return source.IsMemory(); }

  // Positions the data at `start`; `prev` receives the byte before it when there is one. In
  // memory the data ends before `end`.
  bool Begin(int64_t start, int64_t end, uint32_t& prev, bool& havePrev) {
    limit = Memory() && end != INT64_MAX ? std::max(end, start) : INT64_MAX;
    if (start > 0 && source.Seek(start - 1)) {
      char b;
      if (source.Read(&b, 1) == 1) {
        prev = static_cast<unsigned char>(b);
        havePrev = true;
      }
    }
    // A scan that starts just after a UTF-8 byte-order mark starts on a line: the mark is no text.
    char mark[3];
    if (start == 3 && source.Seek(0) && source.Read(mark, 3) == 3 && std::memcmp(mark, "\xEF\xBB\xBF", 3) == 0)
      havePrev = false;
    next = start;
    return source.Seek(start);
  }
  // Appends the next block (the whole range in memory); 0 at the end of the data.
  int64_t Next(qmScanBytes& win, std::vector<int64_t>&) {
    int64_t total = 0;
    do {
      int64_t want = std::min<int64_t>(kScanBlock, limit - next);
      if (want <= 0) break;
      // The window is filled before the read: a small file is not given a whole block of it.
      const int64_t hint = source.NextReadSize();
      if (hint > 0) want = std::min(want, hint);
      // Text in memory says how much it still holds: at its end no block is made to find none.
      if (hint <= 0 && Memory()) break;
      // Read straight into the window's end: no block is copied after the read.
      const int64_t n = source.AppendTo(win, want);
      if (n <= 0) break;
      next += n;
      total += n;
    } while (Memory());
    return total;
  }
  int64_t EndPosition() const { return next; }

 private:
  qmScanSource& source;
  int64_t next = 0, limit = INT64_MAX;
};

// UTF-16 or UTF-32 data decoded in blocks; each character keeps its byte position.
class WideBlocks {
 public:
  using Char = wchar_t;
  explicit WideBlocks(qmWideScanSource& s) : source(s), unit(s.UnitSize()) {}
  bool Memory() const { return source.IsMemory(); }

  bool Begin(int64_t start, int64_t end, uint32_t& prev, bool& havePrev) {
    limit = Memory() && end != INT64_MAX ? std::max(end, start) : INT64_MAX;
    next = start;
    if (start > 0) {
      // The character before the start; a byte-order mark is no text.
      int64_t from = std::max<int64_t>(0, start - 4 * unit), to = from;
      if (source.Read(text, positions, start - from, from, to)) {
        for (size_t k = 0; k < text.size() && positions[k] < start; ++k) {
          if (IsByteOrderMark(positions[k], text[k])) continue;
          havePrev = true;
          prev = uint32_t(text[k]);
        }
      }
    }
    return true;
  }
  int64_t Next(std::wstring& win, std::vector<int64_t>& where) {
    int64_t total = 0;
    while (next < limit) {
      int64_t start = next, end = next;
      const int64_t want = Memory() ? limit - next : kScanBlock;
      if (!source.Read(text, positions, want, start, end) || text.empty()) break;
      next = std::max(end, next + 1);
      for (size_t k = 0; k < text.size(); ++k) {
        if (positions[k] >= limit) {
          next = positions[k];
          break;
        }
        if (IsByteOrderMark(positions[k], text[k])) continue;
        win.push_back(text[k]);
        where.push_back(positions[k]);
        ++total;
      }
      if (total > 0 || Memory()) break;  // a block that held only the mark reads on
    }
    return total;
  }
  int64_t EndPosition() const { return next; }

 private:
  static bool IsByteOrderMark(int64_t position, wchar_t c) { return position == 0 && (c == 0xFEFF || c == 0xFFFE); }
  qmWideScanSource& source;
  int unit;
  std::vector<wchar_t> text;
  std::vector<int64_t> positions;
  int64_t next = 0, limit = INT64_MAX;
};

// Indexes below are character indexes into the data; 8-bit data counts them from the file's
// start (index = byte position), wide data from the scan's start (BytePos maps them).
template <typename Blocks>
class Scanner {
  using Char = typename Blocks::Char;
  using Text = std::basic_string<Char>;
  static constexpr bool kWide = sizeof(Char) > 1;
  // The data read: decoded characters, or bytes in room that reads fill without clearing it.
  using Window = std::conditional_t<kWide, std::wstring, qmScanBytes>;

 public:
  Scanner(qmFileScanHost& h, Blocks& b, const wxString& p, FINDSTRUCT& r) : host(h), blocks(b), path(p), req(r) {
    if constexpr (!kWide) win.swap(KeptWindow());
    win.clear();
  }
  ~Scanner() {
    if constexpr (!kWide) {
      if (win.capacity() <= kKeptWindow) {
        win.clear();
        KeptWindow().swap(win);
      }
    }
  }
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  int64_t Run(int64_t start, int64_t end) {
    using namespace qmFindBit;
    req.lineNumber = 0;
    regex = req.HasFlag(Regex) && req.regexType != 0 && req.findExp && req.findExpCount;
    foldCase = !req.HasFlag(MatchCase);
    utf8 = !kWide && req.encoding == qmENCODING_UTF8;
    utf16 = kWide && (req.encoding == qmENCODING_UTF16LE || req.encoding == qmENCODING_UTF16BE);
    // In UTF-8 and double-byte text only ASCII letters fold: other bytes are parts of characters.
    asciiFold = !kWide && (utf8 || GetMaxCharSize(req.encoding) > 1);
    // Double-byte code pages: matches start and end on characters walked from the scan's start,
    // and only one-byte letters fold: the scanner folds them in its own copy of the data.
    if constexpr (!kWide) {
      rule = qmMBCharRule::For(req.encoding);
      if (rule && !rule->NeedsWalk()) rule = nullptr;
    }
    preFolded = rule && foldCase;
    const bool foldHere = foldCase && !preFolded;
    // EBCDIC and other code pages whose letters are not the ASCII bytes fold by their own map.
    const unsigned char* codePageFold = kWide ? nullptr : CodePageFold(req.encoding);
    foldsBytes = foldHere;
    if (!foldHere) {
      std::memcpy(fold, IdentityBytes(), sizeof fold);
    } else {
      for (int c = 0; c < 256; ++c)
        fold[c] = static_cast<unsigned char>(codePageFold ? codePageFold[c] : FoldChar(c, asciiFold));
    }
    if (!regex) {
      if constexpr (kWide) {
        find = req.GetUnicodeFindString();
      } else {
        find = req.GetMBFindString();
        if (preFolded) FoldSingleByteLetters(*rule, find);
      }
      for (Char& c : find) c = static_cast<Char>(Fold(U(c)));
      if (find.empty()) return 0;
      // A byte the data holds stands in a match only where it folds to a character of the text.
      breakFree = std::none_of(find.begin(), find.end(),
                               [&](Char c) { return U(c) == Fold(kScanCR) || U(c) == Fold(kScanLF); });
    } else {
      active = 0;
      while (active < req.findExpCount && req.findExp[active].type != RE_END) ++active;
      ResetREStruct(state, req.findExp, std::min(req.findExpCount, active + 1), true);
      parts = PartsOf(req.findExp, active, std::min(req.findExpCount, active + 1));
      prefix = parts->prefix;
      // A character that a STAR may repeat none of times is no first character of every match.
      firstChar = req.findExp[0].type == RE_CHAR && !(active > 1 && req.findExp[1].type == RE_STAR);
      simpleForm = parts->simple.get();
      breakFree = parts->inLine && Fold(kScanCR) == kScanCR && Fold(kScanLF) == kScanLF;
      state.simple = simpleForm;
      oneWayBytes = !kWide && simpleForm && simpleForm->OneWay();
      // The leading elements that only take the bytes of the prefix Candidate compares, when
      // those bytes stand for themselves.
      comparedLead = oneWayBytes && firstChar && !foldsBytes ? simpleForm->LeadingBytesOf(prefix) : 0;
      // A one-way walk turns down a line without the lead as soon as it would: only attempts
      // of the full matcher are worth the look first.
      lineLead = oneWayBytes ? std::u32string_view() : std::u32string_view(parts->lineLead);
      // EBCDIC bytes are matched as the characters they stand for (and their lines end in
      // other bytes: no line gate for them).
      if constexpr (!kWide) {
        const qmCodePageText* codePage = CodePageText(req.encoding);
        state.units = codePage ? codePage->unit : nullptr;
        if (state.units) oneWayBytes = breakFree = false;  // its bytes are matched as what they stand for
        PrepareLineGate(parts->run, parts->runEndsLine);
        PrepareLeadBeforeRun();
      }
    }
    base = (req.HasFlag(ToOutputWindow) || req.HasFlag(ListChangedFiles)) ? qmOUTTYPE_WINDOW : qmOUTTYPE_EDIT;
    listLines = req.HasFlag(ListLines);
    lineTexts = host.WantsLineTexts();
    noFiles = req.HasFlag(ListFilesWithout);
    records = req.HasFlag(FunctionGroupRecords);
    nonMatching = req.HasFlag(ListNonMatchingLines);
    wholeWord = req.HasFlag(WholeWord);
    columnSearch = req.HasFlag(ColumnSearch);
    convertedBreaks = req.HasFlag(LineBreaksConverted);
    PrepareSkip();
    scanStart = std::max<int64_t>(start, 0);
    // A file scan stops after the character at the end position; a memory scan ends its data there.
    stopAt = end == INT64_MAX || blocks.Memory() ? INT64_MAX : end + 1;
    startIndex = kWide ? 0 : scanStart;
    winPos = startIndex;
    lineStartPos = startIndex;
    countedTo = startIndex;

    // The character before the start decides whether the start is a line start.
    prevChar = ' ';
    havePrev = false;
    if (rule) starts.Reset(rule, 0);  // the scan starts on a character
    if (!blocks.Begin(scanStart, end, prevChar, havePrev)) return Finish();
    bool last = false;
    for (;;) {
      if (host.CheckAbort()) return matches;  // no summary, no counters
      Compact();
      if (!last && (blocks.Next(win, where) <= 0 || blocks.Memory())) last = true;
      if (rule) WalkCharacters(last);
      if (!Process(last)) {  // stopped at the end position
        CountLinesUpTo(winPos + int64_t(i));
        req.lineNumber += lineNo - 1;
        return matches;
      }
      if (last) break;
    }
    return Finish();
  }

 private:
  // The storage of the 8-bit window, kept on each thread from scan to scan (up to a size a
  // file's window reaches): a walk over many small files does not allocate it for each.
  static constexpr size_t kKeptWindow = size_t(1) << 20;
  static Window& KeptWindow() {
    thread_local Window kept;
    return kept;
  }
  static uint32_t U(Char c) {
    if constexpr (kWide) return static_cast<uint32_t>(c);
    else return static_cast<unsigned char>(c);
  }
  uint32_t Fold(uint32_t c) const {
    if constexpr (kWide) return foldCase ? FoldChar(c, false) : c;
    else return fold[c & 0xFF];
  }
  // Letters, digits and the underscore; in 8-bit text every byte from 0x80; in wide text the
  // letters and digits of Unicode, and other characters whose low byte is 0x80 or more.
  static bool IsWordChar(uint32_t c) {
    if (c == '_') return true;
    if (c < 0x80) return std::isalnum(int(c)) != 0;
    if constexpr (kWide) return u_isalnum(UChar32(c)) || (c & 0xFF) >= 0x80;
    else return true;
  }
  // The character the expression matches a unit as (EBCDIC bytes: what they stand for).
  uint32_t MatchedAs(uint32_t c) const { return state.units ? state.units[c & 0xFF] : c; }
  uint32_t At(int64_t idx) const {
    if (idx >= 0) return U(win[size_t(idx)]);
    return prevChar;
  }
  // The data as the matcher sees it: with a double-byte fold, the copy with one-byte letters folded.
  const Char* MatchData() const {
    if constexpr (!kWide) {
      if (preFolded) return folded.data();
    }
    return win.data();
  }
  // Extends the character starts over the data read, and the folded copy with them.
  void WalkCharacters(bool last) {
    if constexpr (!kWide) {
      // Bytes whose character was cut by the last read are folded again now that it is known.
      const size_t from = std::min(folded.size(), starts.Walked());
      starts.Extend(win.data(), win.size(), last);
      if (preFolded) {
        folded.resize(win.size());
        FoldSingleByteLetters(*rule, win.data() + from, starts.Data() + from, &folded[from], win.size() - from);
      }
    }
  }
  // Whether a match may begin at k (a double-byte code page: on a character start).
  bool StartsCharacter(size_t k) const { return !rule || starts.IsStart(k); }
  // The byte position of the character at data index `idx` (the end of the data after the last).
  int64_t BytePos(int64_t idx) const {
    if constexpr (!kWide) {
      return idx;
    } else {
      const int64_t k = idx - winPos;
      return k >= 0 && k < int64_t(where.size()) ? where[size_t(k)] : blocks.EndPosition();
    }
  }
  bool AtDataStart(int64_t idx) const { return idx == startIndex && !havePrev; }
  int64_t WrappedStart(int64_t pos) const {
    return lineStartPos + ((pos - lineStartPos) / kLineWrap) * kLineWrap;
  }
  void Compact() {
    const int64_t pos = winPos + int64_t(i);
    CountLinesUpTo(pos);
    int64_t keep = std::min(pos, WrappedStart(pos)) - 1 - winPos;  // one character for word tests
    if (keep <= 0) return;
    // A line longer than the data kept of it is reported by its start: that is put aside first.
    if (winPos + keep > lineStartPos && headLine != lineStartPos && lineStartPos >= winPos) KeepLineHead();
    prevChar = U(win[size_t(keep - 1)]);
    if constexpr (kWide) win.erase(0, size_t(keep));
    else win.DropFront(size_t(keep));
    if (rule) {
      starts.Drop(size_t(keep));
      if (preFolded) folded.erase(0, size_t(keep));
    }
    if (kWide) where.erase(where.begin(), where.begin() + keep);
    winPos += keep;
    i -= size_t(keep);
  }
  // The end of what a report shows of the line that starts at `from` and whose text ends at
  // `to` (both in the window): at most kShownLine characters, cut before a character.
  int64_t ShownEnd(int64_t from, int64_t to) const {
    if (to - from <= kShownLine) return to;
    int64_t end = from + kShownLine;
    if constexpr (!kWide) {
      const auto at = [&](int64_t idx) { return static_cast<unsigned char>(win[size_t(idx - winPos)]); };
      if (utf8)
        while (end > from && (at(end) & 0xC0) == 0x80) --end;
      if (rule)
        while (end > from && !starts.IsStart(size_t(end - winPos))) --end;
    }
    return end;
  }
  // Keeps the shown start of the current line, and its byte position, before the window drops it.
  void KeepLineHead() {
    const int64_t end = ShownEnd(lineStartPos, winPos + int64_t(win.size()));
    head.assign(win.data() + (lineStartPos - winPos), size_t(end - lineStartPos));
    headByte = BytePos(lineStartPos);
    headLine = lineStartPos;
  }
  // The file position of the current line's first character.
  int64_t LineStartByte() const { return headLine == lineStartPos ? headByte : BytePos(lineStartPos); }
  // What the report of the current line shows of it, up to `textEndPos`: its start.
  const wxString& ShownLine(int64_t textEndPos) const {
    if (headLine == lineStartPos) {
      const size_t n = size_t(std::clamp<int64_t>(textEndPos - lineStartPos, 0, int64_t(head.size())));
      return DecodedText(head.data(), n);
    }
    return LineText(lineStartPos, ShownEnd(lineStartPos, std::max(textEndPos, lineStartPos)));
  }
  // The column of the last match in the current line; a match that began on an earlier line
  // (one that holds line breaks) is at column 0.
  int ShownColumn() const {
    return int(std::clamp<int64_t>(matchStartPos - lineStartPos, 0, int64_t(INT_MAX)));
  }

  // A UTF-8 text of ASCII alone, widened into a buffer that only grows and then taken into `to`
  // at once: no decoded copy is cleared and filled for each found line or name. False, and `to`
  // left as it was, when the text holds other bytes.
  bool WidenedAscii(const char* bytes, size_t n, wxString& to) const {
    if (asciiLine.size() < n) asciiLine.resize(n);
    if (WidenAsciiPrefix(bytes, n, asciiLine.data()) != n) return false;
    to.assign(asciiLine.data(), n);
    return true;
  }
  // `n` wide units at `data` into `to` as characters: the driver's copy of UTF-16 text holds a
  // character beyond U+FFFF as its two surrogate units, which are joined here; a lone
  // surrogate stays as it is.
  void AssignCharacters(const wchar_t* data, size_t n, wxString& to) const {
    const wchar_t* const stop = data + n;
    const wchar_t* pair = data;
    if (utf16)
      pair = std::adjacent_find(data, stop, [](wchar_t a, wchar_t b) { return IsSurrogatePair(a, b); });
    if (!utf16 || pair == stop) {
      to.assign(data, n);
      return;
    }
    joinedLine.assign(data, pair);
    for (const wchar_t* p = pair; p < stop; ++p) {
      if (p + 1 < stop && IsSurrogatePair(p[0], p[1])) {
        joinedLine.push_back(wchar_t(0x10000 + ((uint32_t(p[0]) - 0xD800) << 10) + (uint32_t(p[1]) - 0xDC00)));
        ++p;
      } else {
        joinedLine.push_back(*p);
      }
    }
    to.assign(joinedLine.data(), joinedLine.size());
  }
  static bool IsSurrogatePair(wchar_t a, wchar_t b) {
    return uint32_t(a) >= 0xD800 && uint32_t(a) <= 0xDBFF && uint32_t(b) >= 0xDC00 && uint32_t(b) <= 0xDFFF;
  }
  // The text of a line, in a string kept from line to line (valid until the next call): a
  // listing of millions of found lines allocates no string for each of them.
  const wxString& LineText(int64_t fromPos, int64_t toPos) const {
    if (toPos < fromPos) toPos = fromPos;
    return DecodedText(win.data() + (fromPos - winPos), size_t(toPos - fromPos));
  }
  // The same for `n` characters of the scanned text at `data`.
  const wxString& DecodedText(const Char* data, size_t n) const {
    if constexpr (kWide) {
      AssignCharacters(data, n, lineString);
    } else {
      // Line texts are reported in the encoding of the scanned text, decoded straight from the
      // window into a buffer kept from line to line.
      const char* bytes = data;
      if (utf8 && n != 0 && WidenedAscii(bytes, n, lineString)) return lineString;
      ToUnicode(bytes, n, req.encoding, lineText);
      if (lineText.empty() && n != 0) lineString = wxString::FromUTF8Unchecked(bytes, n);
      else lineString.assign(lineText.data(), lineText.size());
    }
    return lineString;
  }
  // The replacement text of the match at window index `k`: the function-group record's name.
  wxString GeneratedName(size_t k) const {
    const int outBytes = 64000 * int(sizeof(Char));
    // Only the characters written are read: the buffer is made once a thread, not cleared for
    // each name nor made again for each file.
    thread_local std::vector<Char> out;
    if (out.size() < 64001) out.resize(64001);
    const int n = GenerateReplaceString(win.data() + k, out.data(), outBytes, kWide, req);
    if (n <= 0) return wxString();
    if constexpr (kWide) {
      wxString name;
      AssignCharacters(out.data(), size_t(n) / sizeof(Char), name);
      return name;
    } else {
      // An ASCII name needs no byte copy and decoded copy on the way.
      wxString name;
      if (utf8 && WidenedAscii(out.data(), size_t(n), name)) return name;
      return wxString(ToUnicode(std::string(out.data(), size_t(n)), req.encoding));
    }
  }

  // The plain text at index k: its length, -1 not there, -2 more data needed to tell.
  int32_t PlainAt(size_t k, bool last) const {
    const size_t n = win.size();
    const size_t len = find.size();
    const Char* data = MatchData();
    for (size_t j = 0; j < len; ++j) {
      if (k + j >= n) return last ? -1 : -2;
      if (Fold(U(data[k + j])) != U(find[j])) return -1;
    }
    return int32_t(len);
  }
  // Plain or expression attempt at index k: the length, -1 none, -2 more data needed.
  int32_t Attempt(size_t k, bool last) {
    const size_t n = win.size();
    if (!regex) {
      // The run that stopped here has just found the text here.
      if (winPos + int64_t(k) == plainFoundAt) return int32_t(find.size());
      return PlainAt(k, last);
    }
    const int64_t idx = winPos + int64_t(k);
    const bool atLineStart = AtDataStart(idx) || MatchedAs(At(int64_t(k) - 1)) == kScanLF;
    int32_t length = qmSimpleExpression::kUndecided;
    if constexpr (!kWide) {
      // Most attempts of a one-way expression are answered by its walk alone.
      // Candidate has compared the bytes of the prefix that the data holds from k.
      if (oneWayBytes)
        length = simpleForm->MatchOneWay(reinterpret_cast<const unsigned char*>(MatchData()), int64_t(n), int64_t(k),
                                         atLineStart, foldCase && !preFolded, asciiFold, kMaxMatch, &state.failsBefore,
                                         int32_t(std::min<size_t>(size_t(comparedLead), n - k)));
    }
    if (length == qmSimpleExpression::kUndecided)
      length = MatchAt(MatchData(), int64_t(n), int64_t(k), state, atLineStart, foldCase && !preFolded, asciiFold, last,
                       kMaxMatch);
    // The starts inside the run the first repetition took fail as this one did: a long run of
    // characters it takes costs one attempt, not one from each of them. (Not in double-byte
    // text, whose folded copy may change where a read cut a character.)
    if (length == -1 && !rule && state.failsBefore > int64_t(k)) failUntil = winPos + state.failsBefore;
    return length;
  }

  // Expressions whose matches stay in one line and hold a run of literal bytes: lines are
  // tried only when the run stands in them after the position tried.
  void PrepareLineGate(const std::u32string& run, bool endsLine) {
    if (run.empty() || state.units) return;
    // The run leads the characters every match begins with, which each start is checked for
    // before it is tried: the gate would only search for it again at every start (unless it
    // passes the lines where the run does not end the line).
    if (!endsLine && firstChar && prefix.size() >= run.size() && prefix.compare(0, run.size(), run) == 0) return;
    // Each place of the run takes the bytes the matcher folds to its character.
    gateRun = qmMatchedRun(run, [this](uint32_t u) { return foldsBytes ? FoldChar(u, asciiFold) : u; });
    if (gateRun.Empty()) return;
    gateEndsLine = endsLine;
    const unsigned char ends[2] = {kScanCR, kScanLF};
    lineEnds.Set(ends, 2);
    gate = true;
  }
  // Expressions whose first element is followed by the run, taking none of the bytes that
  // begin it: a match holds the run's next place right after the bytes that element took, so
  // the starts before the unbroken stretch of its bytes that ends there cannot match.
  void PrepareLeadBeforeRun() {
    if (!gate || gateEndsLine || !simpleForm || rule || state.units) return;
    const std::u32string& run = parts->run;
    if (run.empty() || size_t(simpleForm->LeadingBytesOf(run, 1)) != run.size()) return;
    for (uint32_t b = 0; b < 256; ++b) {
      leadTakes[b] = simpleForm->FirstTakes(b) || simpleForm->FirstTakes(Fold(b));
      if (leadTakes[b] && (b == run[0] || Fold(b) == run[0])) return;
    }
    leadBeforeRun = true;
  }
  // After LineMayMatch(k) said yes: the first window index from k where a match may start,
  // the start of the stretch of the first element's bytes before the run's place in this line
  // (no line end stands in between, so nothing there needs line bookkeeping).
  size_t LeadStartBeforeRun(size_t k) const {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(MatchData());
    size_t p = size_t(gateHit - winPos);
    while (p > k && leadTakes[d[p - 1]]) --p;
    if (stopAt != INT64_MAX) p = size_t(std::clamp<int64_t>(stopAt - winPos, int64_t(k), int64_t(p)));
    return p;
  }
  // Whether a match may start at window index k: false when the run does not stand between
  // k and the end of its line.
  bool LineMayMatch(size_t k) const {
    const int64_t at = winPos + int64_t(k);
    const char* d = reinterpret_cast<const char*>(MatchData());
    if (at < gateFrom || at >= gateTo) {
      const size_t end = lineEnds.Find(reinterpret_cast<const unsigned char*>(d), k, win.size());
      gateFrom = at;
      gateTo = winPos + int64_t(end);
      gateHit = -2;
      // The line goes on past the data read: the matcher decides, up to the end of that data
      // (known once, not searched again at every position of a long line).
      gateOpen = end >= win.size() && !lastData;
    }
    if (gateOpen) return true;
    if (gateHit == -2 || (gateHit >= 0 && gateHit < at)) {
      // The run holds no line end: where it stands next lies in this line or after its end.
      const int64_t h = NextRun(k);
      gateHit = h >= 0 && h < gateTo ? h : -1;
    }
    return gateHit >= at;
  }
  // In a line that goes on past the data read: whether the run stands within the longest
  // match's reach of window index k (1), not (0), or unknown until more data is read (-1).
  // A start too far before the run's next place cannot match: a long run of characters that
  // a repetition takes is then not tried from each of them, each attempt taking the reach.
  int RunWithinReach(size_t k) const {
    const int64_t at = winPos + int64_t(k);
    const int64_t runLength = int64_t(gateRun.Size());
    // The line's end may have been read since the line was found open: the run must stand
    // before it.
    const int64_t lineEnd = NextLineEnd(k);
    int64_t reach = kMaxMatch;
    if (lineEnd >= 0) {
      reach = std::min(reach, lineEnd - at);
    } else {
      const int64_t available = int64_t(win.size()) - int64_t(k);
      if (available < kMaxMatch && !lastData) return -1;
      reach = std::min(reach, available);
    }
    const int64_t h = NextRun(k);
    return h >= 0 && h - at + runLength <= reach ? 1 : 0;
  }
  // The data index of the next CR or LF at or after window index k, -1 none in the window;
  // searched once for the many starts before it.
  int64_t NextLineEnd(size_t k) const {
    const int64_t at = winPos + int64_t(k);
    const int64_t end = winPos + int64_t(win.size());
    if (!(endFrom <= at && (endHit >= at || (endHit < 0 && endTo >= end)))) {
      const unsigned char* d = reinterpret_cast<const unsigned char*>(MatchData());
      const size_t e = lineEnds.Find(d, k, win.size());
      endFrom = at;
      endTo = end;
      endHit = e < win.size() ? winPos + int64_t(e) : -1;
    }
    return endHit;
  }
  // Where the run next stands at or after window index k (a data index, -1 nowhere in the
  // window), searched over the rest of the window once for many lines. When every match holds
  // it at the end of its line, only a run followed by a CR or LF counts (or by the end of the
  // window, where the matcher decides).
  int64_t NextRun(size_t k) const {
    const int64_t at = winPos + int64_t(k);
    const int64_t end = winPos + int64_t(win.size());
    if (!(runFrom <= at && (runHit >= at || (runHit < 0 && runTo >= end)))) {
      const char* d = reinterpret_cast<const char*>(MatchData());
      const char* hit = gateRun.Find(d + k, win.size() - k);
      if (gateEndsLine) {
        const size_t length = gateRun.Size();
        const char* last = d + win.size();
        while (hit && hit + length < last && hit[length] != char(kScanCR) && hit[length] != char(kScanLF))
          hit = gateRun.Find(hit + 1, size_t(last - (hit + 1)));
      }
      runFrom = at;
      runTo = end;
      runHit = hit ? winPos + (hit - d) : -1;
    }
    return runHit;
  }
  // After LineMayMatch(k) said no: the window index of the first line that may hold a match
  // (the line where the run next stands, or the window's last line when it ends there
  // unfinished), with the line ends from k up to it passed as the scan would pass them.
  // No match starts in between: each of those lines ends before the run stands again.
  size_t PassLinesWithoutRun(size_t k) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(MatchData());
    const size_t n = win.size();
    const size_t lineEnd = size_t(gateTo - winPos);
    size_t to = n;
    const int64_t h = NextRun(k);
    if (h >= 0 || !lastData) {
      const size_t limit = h >= 0 ? size_t(h - winPos) : n;
      // The line end at lineEnd stands in the range: there is a last one.
      const size_t last = qmLastLineBreak(reinterpret_cast<const char*>(d), lineEnd, limit);
      to = last + 1;
      // A CR that ends the data read waits for what follows it to count.
      if (to == n && d[last] == kScanCR && !lastData) to = n - 1;
    }
    if (stopAt != INT64_MAX) to = size_t(std::clamp<int64_t>(stopAt - winPos, int64_t(k), int64_t(to)));
    if (to <= k) return k;
    if (bulkLines && !std::memchr(d + k, kScanCR, to - k)) {
      PassLines(d, k, to);
    } else {
      for (size_t e = lineEnds.Find(d, k, to); e < to; e = lineEnds.Find(d, e + 1, to)) LineByte(e, false);
    }
    return to;
  }

  bool Candidate(uint32_t c, size_t k) const {
    if (utf8 && (c & 0xC0) == 0x80) return false;  // a match starts on a character boundary
    if (!regex) return Fold(c) == U(find[0]);
    if (winPos + int64_t(k) < failUntil) return false;  // an earlier attempt showed it fails
    if constexpr (!kWide) {
      if (gate && !LineMayMatch(k)) return false;
      if (gate && gateOpen) {
        const int reach = RunWithinReach(k);
        if (reach <= 0) {
          readOnForReach = reach < 0;
          return false;
        }
      }
    }
    const findExpStructTag& first = req.findExp[0];
    if (firstChar) {
      if (state.units) return true;
      if (Fold(c) != uint32_t(first.value)) return false;
      // The rest of the characters every match begins with, as far as the data reaches.
      const Char* d = MatchData();
      for (size_t j = 1; j < prefix.size() && k + j < win.size(); ++j)
        if (Fold(U(d[k + j])) != uint32_t(prefix[j])) return false;
      return true;
    }
    if (first.type == RE_BOL) {
      if (!AtDataStart(winPos + int64_t(k)) && MatchedAs(At(int64_t(k) - 1)) != kScanLF) return false;
      if (state.units) return true;
      // A line start is tried only where the line begins with the characters every match goes
      // on with, as far as the data reaches.
      const Char* d = MatchData();
      for (size_t j = 0; j < lineLead.size() && k + j < win.size(); ++j)
        if (Fold(U(d[k + j])) != uint32_t(lineLead[j])) return false;
      return true;
    }
    return true;
  }

  bool ColumnsAllow(size_t k, int32_t length) const {
    int32_t col = column;
    for (int32_t j = 0; j < length; ++j) {
      const uint32_t c = At(int64_t(k) + j);
      if (c == kScanCR || c == kScanLF) col = 0;
      else if (c == '\t') col = (col / 8 + 1) * 8;
      else ++col;
      if (c == kScanCR || c == kScanLF) continue;
      if (col <= req.startColumn || (req.endColumn != -1 && col > req.endColumn)) return false;
    }
    return true;
  }

  // The group of the plain function list's records, looked up once a scan rather than for
  // each record: a large file has hundreds of thousands.
  const wxString& PlainGroupName() const {
    if (!havePlainGroup) {
      plainGroup = host.PlainFunctionGroup();
      havePlainGroup = true;
    }
    return plainGroup;
  }

  // The text searched for as the output lines show it.
  const wxString& WideFind() const {
    if (!haveWideFind) {
      wideFind = req.GetUnicodeFindString();
      haveWideFind = true;
    }
    return wideFind;
  }

  void Header() {
    if (matches != 0 || listLines || noFiles || records || nonMatching) return;
    for (const wxString& l : host.ExtOut(qmOUT_HEADER, 0, path, WideFind(), wxString(), 0, 0))
      host.SendLine(wxString(), l, -1, 0, 0, base + 1);
  }

  // A line is reported from its start, with the column of its last match in it, however long
  // the line is.
  void Report(int64_t textEndPos, int64_t reportedLine) {
    if (noFiles) return;
    // A search for the lines without a match lists only those: a line with one is passed.
    if (nonMatching && !records) return;
    const int col = ShownColumn();
    if (listLines && !records) {
      host.SendLine(path, lineTexts ? ShownLine(textEndPos) : noText, reportedLine - 1 + req.lineNumber, col,
                    LineStartByte(), qmOUTTYPE_LIST_LINES);
      return;
    }
    if (records) {
      FUNCTION_GROUP_RESULT r;
      // One group name and one path for all the records of the scan, each holding a
      // reference to them.
      if (recordGroup.empty()) recordGroup = host.FunctionListSwitch() ? req.group.name : PlainGroupName();
      r.groupName = recordGroup;
      if (regex && matchStartPos >= winPos) {
        // Swapped in: the toolkit's strings have no move, and an assignment would copy the name.
        wxString generated = GeneratedName(size_t(matchStartPos - winPos));
        r.name.swap(generated);
      }
      // The line's text names a record only when the expression generates no name.
      if (r.name.empty()) r.name = ShownLine(textEndPos);
      if (recordPath.empty()) recordPath = path;
      r.path = recordPath;
      r.firstLine = matchStartLine - 1;
      r.lastLine = reportedLine - 1 + req.lineNumber;
      r.startPos = matchStartByte;
      r.endPos = LineStartByte();
      (host.FunctionListSwitch() ? req.groupResults : host.FunctionGroupResults()).push_back(std::move(r));
      return;
    }
    host.SendFoundLine(0, path, WideFind(), ShownLine(textEndPos), reportedLine, col, LineStartByte(), base + 9);
  }

  void ListNonMatching(int64_t textEndPos, int64_t number) {
    if (!headerSent) {
      headerSent = true;
      for (const wxString& l : host.ExtOut(qmOUT_HEADER, 2, path, WideFind(), wxString(), 0, 0))
        host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    }
    host.SendFoundLine(2, path, WideFind(), ShownLine(textEndPos), number, 0, LineStartByte(), base + 9);
    ++listed;
  }

  void EndLine(int64_t endPos, int64_t number) {
    if (lineMatched) Report(endPos, number);
    else if (nonMatching && !lineHadMatch) ListNonMatching(endPos, number);
    lineMatched = false;
    lineHadMatch = false;
  }

  // Line bookkeeping of the character at index k; `inMatch` for line breaks inside a match.
  void LineByte(size_t k, bool inMatch) {
    const uint32_t c = At(int64_t(k));
    const int64_t pos = winPos + int64_t(k);
    if (c != kScanCR && c != kScanLF) {
      if (columnSearch) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
      return;
    }
    CountLinesUpTo(pos);
    countedTo = pos + 1;
    column = 0;
    const uint32_t prev = At(int64_t(k) - 1);
    const bool prevIsCr = prev == kScanCR && (pos > startIndex || havePrev);
    const bool ends = c == kScanCR || !prevIsCr;
    bool counts;
    if (convertedBreaks) {
      counts = c == kScanLF ? req.lineTerminator != 2 : req.lineTerminator == 2;
    } else if (c == kScanLF) {
      counts = !prevIsCr;
    } else {
      // Mixed line ends: the style seen more often so far decides whether a CR counts.
      const bool lfFollows = k + 1 < win.size() && At(int64_t(k) + 1) == kScanLF;
      if (lfFollows && prevIsCr) {
        counts = loneCr < crLf;
      } else if (lfFollows) {
        ++crLf;
        counts = crLf >= loneCr;
      } else {
        ++loneCr;
        counts = loneCr >= crLf;
      }
    }
    if (c == kScanLF && counts) {
      ++lineNo;
      if (pos == startIndex && scanStart > 0) req.lineNumber -= 1;
    }
    if (ends && !inMatch) EndLine(pos, c == kScanLF && counts ? lineNo - 1 : lineNo);
    if (c == kScanCR && counts) ++lineNo;
    if (ends || c == kScanLF) lineStartPos = pos + 1;
  }

  // The line feeds of a run of bytes [from, to) that holds no CR and no match: the first ends
  // the current line (which may hold a match), the others end lines without one. They are
  // counted only when a line number is next needed (CountLinesUpTo), over all the runs passed
  // since, so a file without a match passes its lines with no count per run.
  void PassLines(const unsigned char* d, size_t from, size_t to) {
    const void* first = std::memchr(d + from, kScanLF, to - from);
    if (!first) return;
    const size_t f = size_t(static_cast<const unsigned char*>(first) - d);
    const int64_t firstPos = winPos + int64_t(f);
    // A line with a match ends here, a feed after a CR may not count, one at the start of a
    // scan from inside the data moves the starting number: those go through LineByte.
    if (lineMatched || At(int64_t(f) - 1) == kScanCR || firstPos == startIndex) LineByte(f, false);
    else lineHadMatch = false;
    lineStartPos = winPos + int64_t(static_cast<const unsigned char*>(memrchr(d + f, kScanLF, to - f)) - d) + 1;
  }
  // Counts the line feeds passed in runs before `pos` into the line number. Every byte between
  // the point counted last and `pos` was passed in a run or is no line end: each feed there
  // ends a line of its own. Without runs passed over line feeds there is nothing to count.
  void CountLinesUpTo(int64_t pos) {
    if constexpr (!kWide) {
      if (pos > countedTo && bulkLines) {
        const unsigned char* d = reinterpret_cast<const unsigned char*>(win.data());
        lineNo += int64_t(CountByte(d + (countedTo - winPos), size_t(pos - countedTo), static_cast<unsigned char>(kScanLF)));
      }
    }
    countedTo = std::max(countedTo, pos);
  }

  // Bytes that can neither start a match nor end a line need no work of their own when no
  // column is counted: the scan passes over runs of them with one table look-up a byte.
  void PrepareSkip() {
    fastSkip = false;
    if constexpr (!kWide) {
      if (columnSearch || (regex && state.units)) return;
      // An expression whose every match begins with a character its first element takes
      // (compiled form) is tried only at those characters, as it sees them; after a leading
      // line start, only those that begin a line.
      const bool firstElement = regex && !firstChar && simpleForm && simpleForm->FirstIsRequired();
      // Any other expression led by a line start, where every line end stops the run anyway
      // (line feeds not passed a run at a time), is tried at each line start, whatever byte
      // stands there, and only there.
      const bool lineLed = regex && !firstChar && !firstElement && !rule && req.findExp[0].type == RE_BOL &&
                           (nonMatching || records || convertedBreaks);
      if (regex && !firstChar && !firstElement && !lineLed) return;
      auto takesFirst = [&](uint32_t c) {
        if (!firstElement) return Fold(c) == (regex ? uint32_t(req.findExp[0].value) : U(find[0]));
        return simpleForm->FirstTakes(foldCase && !preFolded ? FoldChar(c, asciiFold) : c);
      };
      // Without lines to list that hold no match, line feeds are counted a run at a time: the
      // run passes over them too, unless the text searched for starts with one.
      const bool lfFirst = firstElement ? takesFirst(kScanLF)
                                        : (regex ? uint32_t(req.findExp[0].value) : U(find[0])) == kScanLF;
      bulkLines = !nonMatching && !records && !convertedBreaks && !lfFirst;
      // The bytes that begin a match, in a loop of their own for each kind of first element.
      bool candidate[256];
      if (firstElement && !(foldCase && !preFolded)) {  // the element's own byte set
        uint64_t bits[4];
        simpleForm->FirstByteSet(bits);
        std::memset(candidate, 0, sizeof candidate);
        for (int w = 0; w < 4; ++w)
          for (uint64_t m = bits[w]; m != 0; m &= m - 1) candidate[64 * w + __builtin_ctzll(m)] = true;
      } else if (firstElement) {
        for (uint32_t c = 0; c < 256; ++c) candidate[c] = takesFirst(c);
      } else if (lineLed) {
        std::fill(std::begin(candidate), std::end(candidate), true);
      } else {
        const uint32_t first = regex ? uint32_t(req.findExp[0].value) : U(find[0]);
        if (foldsBytes) {
          for (uint32_t c = 0; c < 256; ++c) candidate[c] = fold[c] == first;
        } else {  // a byte is its own only form: set up once a file, for each of many files
          std::memset(candidate, 0, sizeof candidate);
          if (first < 256) candidate[first] = true;
        }
      }
      if (utf8) std::memset(candidate + 0x80, 0, 0x40);
      int stops = 0;
      unsigned char stopBytes[qmByteStops::kMost] = {};
      for (uint32_t c = 0; c < 256; ++c) {
        skip[c] = c != kScanCR && (c != kScanLF || bulkLines) && !candidate[c];
        if (!skip[c]) {
          if (stops < qmByteStops::kMost) stopBytes[stops] = uint8_t(c);
          ++stops;
        }
      }
      stopper.Set(stopBytes, stops);
      // One byte beside CR: searched for alone up to the next CR.
      stopAlone = -1;
      if (stops == 2 && (stopBytes[0] == kScanCR || stopBytes[1] == kScanCR))
        stopAlone = stopBytes[0] == kScanCR ? stopBytes[1] : stopBytes[0];
      fastSkip = true;
      // An expression that begins with a line start is tried only at line starts, when each
      // line end stops the run anyway (line feeds not passed a run at a time) and every byte
      // is a character of its own.
      lineStartsOnly = regex && !bulkLines && !rule && req.findExp[0].type == RE_BOL;
      if (lineStartsOnly) {
        const unsigned char ends[2] = {kScanCR, kScanLF};
        lineStops.Set(ends, 2);
      }
      PrepareAnchor();
    }
  }

  // A plain text is found by its byte least likely to stand in text, when that is not its
  // first: runs stop at that byte (and at CR), and the attempt starts as far before it as the
  // byte stands in the text. Texts holding a line break keep the first byte.
  void PrepareAnchor() {
    anchored = false;
    if (regex || !bulkLines || find.size() < 2) return;
    size_t best = 0;
    for (size_t k = 0; k < find.size(); ++k) {
      if (U(find[k]) == kScanCR || U(find[k]) == kScanLF) return;
      if (qmByteRun::Rank(uint8_t(find[k])) < qmByteRun::Rank(uint8_t(find[best]))) best = k;
    }
    if (best == 0) return;
    unsigned char bytes[qmByteStops::kMost] = {uint8_t(kScanCR)};
    int count = 1;
    if (!foldsBytes) {
      bytes[count++] = uint8_t(find[best]);
    } else {
      for (uint32_t c = 0; c < 256; ++c)
        if (Fold(c) == U(find[best])) {
          if (count == qmByteStops::kMost) return;
          bytes[count++] = uint8_t(c);
        }
    }
    anchorStops.Set(bytes, count);
    anchorOffset = best;
    anchorAlone = count == 2 ? int(bytes[1]) : -1;
    anchored = true;
    // A byte at the other end of the text, also of one form, is compared beside the anchor
    // sixteen places at a time: the anchor's places without it are passed without an attempt.
    pairByte = -1;
    if (anchorAlone < 0) return;
    const size_t other = best == find.size() - 1 ? 0 : find.size() - 1;
    int forms = 0, form = 0;
    if (!foldsBytes) {
      forms = 1;
      form = int(U(find[other]));
    } else {
      for (uint32_t c = 0; c < 256; ++c)
        if (Fold(c) == U(find[other])) {
          ++forms;
          form = int(c);
        }
    }
    if (forms != 1) return;
    pairByte = form;
    pairDelta = int64_t(other) - int64_t(best);
  }
  // The first place j in [from, to) of the anchor whose pair byte stands at j + pairDelta, or
  // lies past the data read (the attempt then decides); `to` when there is none.
  size_t FindAnchorPair(const unsigned char* d, size_t from, size_t to) const {
    const size_t n = win.size();
    size_t j = from;
#ifdef __SSE2__
    const __m128i anchor = _mm_set1_epi8(static_cast<char>(anchorAlone));
    const __m128i pair = _mm_set1_epi8(static_cast<char>(pairByte));
    while (j + 16 <= to && int64_t(j) + pairDelta + 16 <= int64_t(n)) {
      const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j)), anchor);
      const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j + pairDelta)), pair);
      const int mask = _mm_movemask_epi8(_mm_and_si128(a, b));
      if (mask != 0) return j + size_t(__builtin_ctz(unsigned(mask)));
      j += 16;
    }
#endif
    for (; j < to; ++j) {
      if (d[j] != anchorAlone) continue;
      const int64_t q = int64_t(j) + pairDelta;
      if (q >= int64_t(n) || d[q] == pairByte) return j;
    }
    return to;
  }
  // The first byte in [from, lim) that is a CR or the anchor of a place the pair allows. The
  // library's search finds the anchor while its places lie far apart; once one that the pair
  // rules out comes close, both bytes are compared for the rest of the range.
  size_t FindPairOrCr(const unsigned char* d, size_t from, size_t lim) const {
    const size_t to = FindByteOrCr(d, from, lim, -1);
    // Anchors before this lead starts before the run, which the run does not try.
    size_t j = std::max(from, i + anchorOffset);
    while (j < to) {
      const void* hit = std::memchr(d + j, anchorAlone, to - j);
      if (!hit) return to;
      const size_t h = size_t(static_cast<const unsigned char*>(hit) - d);
      const int64_t q = int64_t(h) + pairDelta;
      if (q >= int64_t(win.size()) || d[q] == pairByte) return h;
      if (h - j < kCloseAnchors) return FindAnchorPair(d, h + 1, to);
      j = h + 1;
    }
    return to;
  }
  // The first byte in [from, lim) that is a CR or `byte` (a CR alone for -1): the next CR is
  // found once for the runs before it, and `byte` by the library's search up to it (text
  // without CR, as most is, is searched for the one byte alone).
  size_t FindByteOrCr(const unsigned char* d, size_t from, size_t lim, int byte) const {
    const int64_t at = winPos + int64_t(from);
    const int64_t end = winPos + int64_t(win.size());
    if (!(crFrom <= at && (crHit >= at || (crHit < 0 && crTo >= end)))) {
      const void* cr = std::memchr(d + from, kScanCR, win.size() - from);
      crFrom = at;
      crTo = end;
      crHit = cr ? winPos + (static_cast<const unsigned char*>(cr) - d) : -1;
    }
    size_t to = lim;
    if (crHit >= 0 && crHit - winPos < int64_t(to)) to = size_t(crHit - winPos);
    if (to <= from || byte < 0) return to;
    const void* hit = std::memchr(d + from, byte, to - from);
    return hit ? size_t(static_cast<const unsigned char*>(hit) - d) : to;
  }
  // Where the run from i stops: a CR, or the start of an attempt whose anchor byte stands in
  // [i, lim). Starts whose anchor byte is not in the data yet are left to the byte loop.
  size_t AnchoredStop(const unsigned char* d, size_t lim, size_t n, bool last) const {
    size_t from = i;
    for (;;) {
      const size_t j = pairByte >= 0      ? FindPairOrCr(d, from, lim)
                       : anchorAlone >= 0 ? FindByteOrCr(d, from, lim, anchorAlone)
                                          : anchorStops.Find(d, from, lim);
      if (j >= lim) {
        if (lim == n && last) return lim;
        return std::max(i, lim >= anchorOffset ? lim - anchorOffset : size_t(0));
      }
      if (d[j] == kScanCR) return j;
      // A start where the text does not stand is passed here like any other byte of the run:
      // the scan would only find that and go on.
      if (j - i >= anchorOffset) {
        const int32_t found = PlainAt(j - anchorOffset, last);
        if (found > 0) plainFoundAt = winPos + int64_t(j - anchorOffset);
        if (found != -1) return j - anchorOffset;
      }
      from = j + 1;  // its start lies before the run, or the text is not there
    }
  }

  // Where the run from i stops when every match begins at a line start: i itself when it
  // starts a line with a byte that may begin a match, else the next line end (the bytes
  // between start no line, so no attempt there could match).
  size_t LineStartStop(const unsigned char* d, size_t lim) const {
    if (i < lim && !skip[d[i]] && (AtDataStart(winPos + int64_t(i)) || At(int64_t(i) - 1) == kScanLF)) return i;
    return lineStops.Find(d, i, lim);
  }

  // Processes the window from index i; false when the end position was reached.
  bool Process(bool last) {
    lastData = last;
    plainFoundAt = -1;  // found in the data as it stood before this read
    const size_t n = win.size();
    while (i < n) {
      if (fastSkip) {
        size_t lim = n;
        if (stopAt != INT64_MAX) lim = size_t(std::clamp<int64_t>(stopAt - winPos, int64_t(i), int64_t(n)));
        const unsigned char* d = reinterpret_cast<const unsigned char*>(MatchData());
        const bool* passes = skip;
        size_t j = i;
        if (anchored) j = AnchoredStop(d, lim, n, last);
        else if (lineStartsOnly) j = LineStartStop(d, lim);
        else if (stopAlone >= 0) j = FindByteOrCr(d, i, lim, stopAlone);
        else if (stopper.Usable()) j = stopper.Find(d, i, lim);  // the few bytes that stop the run
        else
          while (j < lim && passes[d[j]]) ++j;
        if (bulkLines && j > i) PassLines(d, i, j);
        i = j;
        if (i >= n) break;
      }
      const int64_t pos = winPos + int64_t(i);
      if (BytePos(pos) >= stopAt) return false;
      if (rule && starts.Kind(i) == qmCharStarts::kUnknown && !last) return true;  // cut character: read on
      const uint32_t c = U(MatchData()[i]);
      if constexpr (!kWide) {
        // A line whose rest cannot hold a match is passed to its end at once (nothing in it
        // but its end needs line bookkeeping when no column is counted).
        if (gate && !columnSearch && c != kScanCR && c != kScanLF) {
          const size_t to = LineMayMatch(i) ? (leadBeforeRun && !gateOpen ? LeadStartBeforeRun(i) : i)
                                            : PassLinesWithoutRun(i);
          if (to > i) {
            i = to;
            continue;
          }
        }
      }
      if (!(records && lineMatched) && StartsCharacter(i) && Candidate(c, i)) {
        int32_t length = Attempt(i, last);
        if (length == -2) return true;  // read on, then try again here
        if (length > 0 && columnSearch && !ColumnsAllow(i, length)) length = -1;
        if (length > 0 && wholeWord) {
          const bool before = IsWordChar(At(int64_t(i) - 1)) && (pos > startIndex || havePrev);
          bool after = false;
          if (i + size_t(length) < n) after = IsWordChar(At(int64_t(i) + length));
          else if (!last) return true;
          if (before || after) length = -1;
        }
        if (length > 0 && utf8 && i + size_t(length) < n && (At(int64_t(i) + length) & 0xC0) == 0x80)
          length = -1;  // never ends inside a character
        if (length > 0 && rule) {
          const uint8_t after = starts.Kind(i + size_t(length));
          if (after == qmCharStarts::kUnknown && !last) return true;
          if (i + size_t(length) < n && !starts.IsBoundary(i + size_t(length))) length = -1;
        }
        if (length > 0) {
          Match(size_t(length));
          continue;
        }
      }
      if (readOnForReach) {  // a start whose reach is not all read: read on, then try again here
        readOnForReach = false;
        return true;
      }
      if (c == kScanCR && i + 1 >= n && !last) return true;  // its LF decides how it counts
      LineByte(i, false);
      ++i;
    }
    return true;
  }

  void Match(size_t length) {
    // A line break at the end is taken out of the match and reported with the line now.
    size_t text = length;
    bool endsWithBreak = false;
    if (text >= 1 && (At(int64_t(i + text) - 1) == kScanLF || At(int64_t(i + text) - 1) == kScanCR)) {
      endsWithBreak = true;
      if (text >= 2 && At(int64_t(i + text) - 1) == kScanLF && At(int64_t(i + text) - 2) == kScanCR) text -= 2;
      else text -= 1;
    }
    const bool breakFollows = i + length < win.size() && (At(int64_t(i + length)) == kScanCR || At(int64_t(i + length)) == kScanLF);
    Header();
    ++matches;
    CountLinesUpTo(winPos + int64_t(i));
    matchStartPos = winPos + int64_t(i);
    matchStartByte = BytePos(matchStartPos);
    matchStartLine = lineNo;
    // Line breaks inside the match are counted, but do not end the line; other characters
    // only move the column.
    if (columnSearch) {
      for (size_t k = i; k < i + text; ++k) LineByte(k, true);
    } else if (!breakFree) {
      const Char* d = win.data();
      for (size_t k = i; k < i + text; ++k)
        if (U(d[k]) == kScanCR || U(d[k]) == kScanLF) LineByte(k, true);
    }
    const int64_t endPos = winPos + int64_t(i + text);
    if (endsWithBreak || breakFollows || host.FunctionListSwitch()) {
      const bool keepLine = listLines && find.size() == 2 && U(find[0]) == kScanCR && U(find[1]) == kScanLF;
      Report(keepLine ? winPos + int64_t(i + length) : endPos, lineNo);
      lineMatched = false;
      lineHadMatch = true;
    } else {
      lineMatched = true;
    }
    // The line break of the match ends the line without a second report.
    for (size_t k = i + text; k < i + length; ++k) {
      if (k == i + text) lineHadMatch = true;
      LineByte(k, false);
    }
    i += length;
  }

  int64_t Finish() {
    const int64_t endPos = winPos + int64_t(win.size());
    i = win.size();
    CountLinesUpTo(endPos);
    if (lineMatched) Report(endPos, lineNo);
    else if (nonMatching && !lineHadMatch) ListNonMatching(endPos, lineNo);
    if (matches == 0 || nonMatching) {
      if (noFiles) ++req.filesCounter;
      if (nonMatching && listed > 0)
        for (const wxString& l : host.ExtOut(qmOUT_SUMMARY, 2, path, WideFind(), wxString(), lineNo, listed))
          host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    } else {
      req.occurrencesCounter += uint32_t(matches);
      if (!listLines && !noFiles && !records)
        for (const wxString& l : host.ExtOut(qmOUT_SUMMARY, 0, path, WideFind(), wxString(), lineNo, matches))
          host.SendLine(wxString(), l, -1, 0, 0, base + 1);
      if (!noFiles) ++req.filesCounter;
    }
    if (nonMatching) {
      ++req.filesCounter;
      req.linesCounter += uint32_t(listed);
    }
    req.lineNumber += lineNo - 1;
    return matches;
  }

  qmFileScanHost& host;
  Blocks& blocks;
  const wxString& path;  // the caller's, for the scan
  FINDSTRUCT& req;
  bool regex = false, foldCase = false, utf8 = false, asciiFold = false;
  bool firstChar = false;  // expression: every match begins with the character of its first node
  std::shared_ptr<const ExpressionParts> parts;    // what the expression's nodes make
  const qmSimpleExpression* simpleForm = nullptr;  // its compiled form, if it has one
  std::u32string_view prefix;  // the characters every match of the expression begins with
  std::u32string_view lineLead;  // those after a leading line start
  bool oneWayBytes = false;  // that form is one way and the bytes are matched as they are
  int32_t comparedLead = 0;  // its leading elements that take only the bytes Candidate compares
  const qmMBCharRule* rule = nullptr;  // double-byte code page: boundaries walked
  bool preFolded = false;              // its one-byte letters folded in `folded`
  qmCharStarts starts;
  std::string folded;
  mutable std::wstring lineText;  // the last line text decoded
  mutable std::vector<wchar_t> asciiLine;  // the last ASCII line or name widened (never shrinks)
  mutable wxString lineString;     // and as reported
  mutable std::wstring joinedLine;  // the last wide line with surrogate pairs joined
  bool utf16 = false;  // wide text of UTF-16 units
  bool listLines = false, noFiles = false, records = false, nonMatching = false;
  bool lineTexts = true;  // the host reads the texts of listed lines
  const wxString noText;  // what it is sent in their place
  bool wholeWord = false, columnSearch = false, convertedBreaks = false;
  unsigned char fold[256] = {};
  bool foldsBytes = false;  // `fold` maps some byte to another
  bool fastSkip = false;
  bool bulkLines = false;  // line feeds passed and counted a run at a time
  bool skip[256] = {};
  qmByteStops stopper;  // the bytes that stop a run of passed bytes, when they are few
  int stopAlone = -1;   // the one of them that is not CR, when there are two
  bool lineStartsOnly = false;  // every match begins at a line start: runs stop at line ends
  qmByteStops lineStops;        // CR and LF
  bool anchored = false;    // a plain text found by its rarest byte
  qmByteStops anchorStops;  // that byte, its case forms and CR
  size_t anchorOffset = 0;  // where it stands in the text
  int anchorAlone = -1;     // that byte when it has no other case form, else -1
  int pairByte = -1;        // the byte at the text's other end, of one form too, else -1
  int64_t pairDelta = 0;    // where it stands from the anchor
  mutable int64_t crFrom = 0, crTo = -1;  // the data searched for a CR last
  mutable int64_t crHit = -1;             // the first CR in it, -1 none
  mutable int64_t plainFoundAt = -1;  // the data index where the anchored run last found the text
  Text find;
  mutable wxString wideFind;  // made when a line is first reported: most files have none
  mutable bool haveWideFind = false;
  mutable wxString plainGroup;  // the plain function list's group name, made at the first record
  mutable bool havePlainGroup = false;
  qmSharedText recordGroup;  // the records' group name, made at the first record
  qmSharedText recordPath;   // and `path`
  uint32_t active = 0;
  MATCHSTRUCT state;
  bool gate = false;      // lines without `gateRun` are passed
  bool breakFree = false;  // no match can hold a line break: nothing inside one to count
  qmMatchedRun gateRun;
  bool leadBeforeRun = false;  // starts are moved on to the first element's bytes before the run
  bool leadTakes[256] = {};    // the bytes that element may take, as the data holds them
  bool gateEndsLine = false;  // only a run that ends its line counts
  qmByteStops lineEnds;
  bool lastData = false;  // the window holds the end of the data
  mutable int64_t gateFrom = 0, gateTo = -1;  // the rest of a line, from the position last tried
  mutable int64_t gateHit = -2;               // where the run stands in it; -1 nowhere, -2 not searched
  mutable bool gateOpen = false;              // that line goes on past the data read
  mutable bool readOnForReach = false;        // a start waits for the rest of its reach
  int64_t failUntil = -1;                     // the starts before this data index find no match
  mutable int64_t endFrom = 0, endTo = -1;      // the data searched for a line end last
  mutable int64_t endHit = -1;                  // the first line end in it, -1 none
  mutable int64_t runFrom = 0, runTo = -1;      // the data searched for the run last
  mutable int64_t runHit = -1;                  // where it stands first in that data, -1 nowhere
  uint32_t base = qmOUTTYPE_EDIT;
  int64_t scanStart = 0, startIndex = 0, stopAt = INT64_MAX;
  uint32_t prevChar = ' ';
  bool havePrev = false;
  Window win;
  std::vector<int64_t> where;  // wide data: the byte position of each window character
  int64_t winPos = 0;
  size_t i = 0;
  int64_t lineStartPos = 0;
  Text head;               // the shown start of a line longer than the data kept of it
  int64_t headLine = -1;   // the data index where that line starts; -1 none
  int64_t headByte = 0;    // and its file position
  int64_t lineNo = 1;
  int64_t countedTo = 0;  // line feeds before this position are counted in lineNo
  int32_t column = 0;
  bool lineMatched = false, lineHadMatch = false, headerSent = false;
  int64_t matchStartPos = 0, matchStartByte = 0, matchStartLine = 1;
  int64_t matches = 0, listed = 0;
  int64_t loneCr = 0, crLf = 0;
};

}  // namespace

wxString qmFileScanHost::PlainFunctionGroup() const { return qmFindTexts::Translated()->functionGroup; }

int64_t FileScan(qmFileScanHost& host, qmScanSource& source, int64_t start, int64_t end,
                 const wxString& path, FINDSTRUCT& request) {
  if (request.allowPerlEngine && request.HasFlag(qmFindBit::Regex) && request.regexType == 0)
    return source.File() ? PerlFileScan(host, *source.File(), path, request, false) : 0;
  ByteBlocks blocks(source);
  return Scanner<ByteBlocks>(host, blocks, path, request).Run(start, end);
}

int64_t FileScanUnicode(qmFileScanHost& host, qmWideScanSource& source, int64_t start, int64_t end,
                        const wxString& path, FINDSTRUCT& request) {
  if (request.allowPerlEngine && request.HasFlag(qmFindBit::Regex) && request.regexType == 0) {
    if (source.File()) return PerlWideFileScan(host, *source.File(), path, request);
    if (source.IsMemory()) {
      auto& memory = static_cast<qmMemoryWideScanSource&>(source);
      return PerlWideTextScan(host, memory.Text(), memory.UnitSize(), start, end, path, request);
    }
    return 0;
  }
  WideBlocks blocks(source);
  try {
    return Scanner<WideBlocks>(host, blocks, path, request).Run(start, end);
  } catch (const std::bad_alloc& e) {
    if (!source.IsMemory()) throw;
    // The working copy of the driver's text could not be made.
    SimpleLogger(__FILE__, __LINE__, true) << "FileScanUnicode: " << e.what() << std::endl;
    return -1;
  }
}
