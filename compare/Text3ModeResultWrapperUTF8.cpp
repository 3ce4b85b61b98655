// UTF-8 working copies of a compare side: loading a file of any supported encoding into the
// slot's line table, and writing an edited side back in its encoding.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <unicode/ucnv.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "Text3ModeResultWrapper.h"
#include "korFileIO.h"
#include "korSafeFile.h"
#include "korUnheldCharacters.h"
#include "korUtf16.h"
#include "twLineStore.h"
#include "twMappedPages.h"
#include "TextFile.h"
#include "TextFormatDetector.h"
#include "twCompareSession.h"
#include "twEncodingUtil.h"
#include "twSessionEncodings.h"

namespace {

// Conversion class by format code: 0 UTF-8 (LF ends lines), 1 8-bit or UTF-16LE (LF ends
// lines), 2 8-bit or UTF-16BE (a lone CR ends a line too), 3 UTF-8 (a lone CR ends a line too).
int ClassOf(int code) {
  switch (code) {
    case 2: return 0;
    case 3: case 4: case 7: return 2;
    case 5: return 3;
    default: return 1;
  }
}

// ICU converter of a Windows code page number.
const char* ConverterNameOfCodePage(int codePage) {
  switch (codePage) {
    case 932: return "ibm-943_P15A-2003";
    case 936: return "windows-936-2000";
    case 949: return "windows-949-2000";
    case 950: return "windows-950-2000";
    default: return "ibm-5348_P100-1997";  // windows-1252
  }
}

// The multi-byte code page that ANSI and OEM sides are read in when the compare font is a CJK
// one; empty when they are read through the session's byte tables.
std::string MultiByteConverter(const twCompareSession* session, int code) {
  if (code != 0 && code != 6) return std::string();
  const int cp = session ? session->GetCodePageByFont(1252) : 1252;
  if (cp == 932 || cp == 936 || cp == 949 || cp == 950) return ConverterNameOfCodePage(cp);
  return std::string();
}

// The byte table of a one-byte side.
const twByteTable* ByteTableOf(const twCompareSession* session, int code) {
  return session ? session->GetConversionTable(code) : twGetEncodingTable(code);
}

// Writes the UTF-8 form of `c` (a lone surrogate too) at `out`, which has room for 4 bytes;
// answers how many bytes it took.
size_t EncodeUTF8(uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The first position from `i` on that holds a tab, LF or CR, or `size`. Eight bytes are looked
// at together: only a word with a byte below 14 is looked at byte by byte.
uint64_t SkipToTabOrLineEnd(const unsigned char* data, uint64_t i, uint64_t size) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  for (;;) {
    while (i + 8 <= size) {
      uint64_t w;
      std::memcpy(&w, data + i, 8);
      // Set for a word with a byte below 14 (exact for any bytes).
      if (((w - kOnes * 14) & ~w & kHigh) != 0) break;
      i += 8;
    }
    const uint64_t stop = std::min<uint64_t>(size, i + 8);
    for (; i < stop; ++i)
      if (data[i] == '\t' || data[i] == '\n' || data[i] == '\r') return i;
    if (i >= size) return size;
  }
}

// Lines a side's table may hold (its lines are numbered in 32 bits); a file may have one line
// fewer. Tests lower it.
std::atomic<int64_t> g_nSideLinesBound{INT32_MAX};

// Finds, for the lines of one side as they are loaded, an equal line of the other side near
// the one after the last line found (the lines a side dropped are passed over, those it added
// find none) and takes a hold of its text.
class EqualLineFinder {
 public:
  explicit EqualLineFinder(twLoadedLines& other) : m_rOther(other) {}
  // A hold of the text of a line of the other side whose bytes are these, or null.
  char* Find(const char* bytes, size_t n) {
    // The next lines after the last one found, then some before it (more when that one lay
    // past its place: it may have been another line of the same bytes further on). A short
    // line (a blank one, a brace) is looked for only among the first few after it: one found
    // further on would most often be another line of the same few bytes. After many lines that
    // found none, the place looked at moves on a line a line, as over changed lines, and fewer
    // lines are looked at.
    const bool isShort = n < kShortest;
    if (m_nMisses >= kAhead) ++m_nNext;
    const size_t ahead = isShort ? 4 : m_nMisses < kAhead ? kAhead : 16;
    const size_t last = m_rOther.WaitUpTo(m_nNext + ahead - 1);
    // Most lines looked at differ in length: the entries of a chunk are walked side by side.
    constexpr size_t kChunkLast = (size_t(1) << twLineTable::kChunkShift) - 1;
    for (size_t k = m_nNext; k <= last;) {
      const LineTableItem* e = &m_rOther.At(k);
      for (const size_t end = std::min(last, k | kChunkLast); k <= end; ++k, ++e)
        if (e->length == n)
          if (char* text = Take(k, bytes, n)) return text;
    }
    // Only lines the other side has made are looked at: after its last line the place may
    // have moved on past them.
    if (!isShort)
      for (size_t k = std::min(m_nNext - 1, last), behind = m_bPassedOver && !m_nMisses ? kAhead : kBehind;
           k >= 1 && k + behind >= m_nNext; --k)
        if (m_rOther.At(k).length == n)
          if (char* text = Take(k, bytes, n)) return text;
    ++m_nMisses;
    return nullptr;
  }

 private:
  // A hold of the text of line k when it holds these bytes.
  char* Take(size_t k, const char* bytes, size_t n) {
    const LineTableItem& c = m_rOther.At(k);
    char* text = c.Text();
    if (!text || (c.flags & (twLINE_EDITED | twLINE_OWN_TEXT)) || std::memcmp(text, bytes, n) != 0) return nullptr;
    m_bPassedOver = k > m_nNext;
    m_nNext = k + 1;
    m_nMisses = 0;
    if (!m_Holds.Hold(text)) return nullptr;
    // Its loader no longer writes the entry; the flag tells an edit of it to take a copy first.
    LineTableItem& partner = const_cast<LineTableItem&>(c);
    partner.flags = static_cast<uint8_t>(partner.flags | twLINE_SHARED);
    return text;
  }

  static constexpr size_t kAhead = 64;
  static constexpr size_t kBehind = 8;
  static constexpr size_t kShortest = 16;
  twLoadedLines& m_rOther;
  twLineTextHolds m_Holds;
  size_t m_nNext = 1;
  size_t m_nMisses = 0;
  bool m_bPassedOver = false;  // the last line found lay past the one after the line before
};

// Builds the lines of one side into its line table, reusing the entries of an earlier load.
class LineBuilder {
 public:
  LineBuilder(twLineTable& table, bool crEndsLine)
      : m_rTable(table), m_bCrEnds(crEndsLine), m_nBound(g_nSideLinesBound.load()) {
    if (m_rTable.Empty()) m_rTable.Append();
    Widen(256);
  }
  // The worker is done before the texts' packer and the table's room ahead go.
  ~LineBuilder() { m_Fault.Stop(); }
  // A side of this many bytes or more has the pages of its texts and entries made present by
  // a worker ahead of the lines, which then need not wait for the kernel to clear each one.
  static constexpr uint64_t kFaultAheadMin = uint64_t(4) << 20;
  // Starts that worker for a side of `bytes` bytes; without one the lines fault their pages in.
  void FaultAheadFor(uint64_t bytes) {
    if (bytes < kFaultAheadMin || !m_Fault.Start()) return;
    m_Pack.FaultAheadBy(&m_Fault);
    m_nAsked = m_nAskedDue = m_rTable.Size();
  }
  // Feeds one character: `c` is the code point for the line logic, `bytes` its UTF-8 form
  // (null to encode c), `next` the following character (-1 at the end).
  void Put(uint32_t c, const char* bytes, int n, int64_t next) {
    if (c == '\t') {
      ++m_nTabs;
      m_bPrevCR = false;
    } else if (c == '\n') {
      Append(c, bytes, n);
      Emit(static_cast<uint8_t>(twLINE_LF | (m_bPrevCR ? twLINE_CR : 0)));
      return;
    } else if (c == '\r') {
      m_bPrevCR = true;
      if (m_bCrEnds && next != '\n') {
        // A lone CR ends the line; it is kept as CR LF, the flags say CR alone.
        Add("\r\n", 2);
        Emit(twLINE_CR);
        return;
      }
    } else {
      m_bPrevCR = false;
    }
    Append(c, bytes, n);
  }
  // A run of bytes of which none is a tab, CR or LF: appended as they stand.
  void PutRun(const char* bytes, size_t n) {
    if (n == 0) return;
    m_bPrevCR = false;
    Add(bytes, n);
  }
  void Finish() {
    if (m_nLine != 0) Emit(0);  // a last line without line end
    if (TooManyLines()) {
      // The side fails; the table keeps the lines up to the bound.
      m_bTooMany = m_bFailed = true;
      m_nLines = FileLinesBound();
    } else if (m_nLines == 0) {
      // An empty file shows one empty line. A final line end only ends the last line: no
      // line follows it, so that the panes, the maps and the report count the file's lines.
      Emit(0);
    }
    m_bFinished = true;
    // The room reserved ahead goes below: the worker is done first.
    m_Fault.Stop();
    // Entries left from an earlier load beyond the last line made are dropped.
    const size_t rest = static_cast<size_t>(m_nLines) + 1;
    for (size_t i = rest; i < m_rTable.Size(); ++i) FreeLineTableItem(&m_rTable[i], true);
    m_rTable.Shrink(rest);
    // So do the pages made present ahead of the entries past the last one.
    m_rTable.DropPagesPastEnd();
  }
  // The lines made are told to `lines` as they are made (a few at a time).
  void TellLinesTo(twLoadedLines* lines) { m_pTell = lines; }
  // Lines equal to one that `finder` finds hold its text instead of a copy.
  void ShareFrom(EqualLineFinder* finder) { m_pFinder = finder; }
  // Tells every line made (after Finish).
  void TellAll() {
    if (m_pTell) m_pTell->Publish(m_rTable, static_cast<size_t>(m_nLines));
  }
  // True between lines: nothing of a line taken yet.
  bool AtLineStart() const { return m_nLine == 0 && m_nTabs == 0 && !m_bPrevCR; }
  // A whole line at a line start, its line end (LF or CR LF, as `flags` say) included and
  // `tabs` tabs in it: made from its bytes as they stand, as Put and PutRun would make it.
  void PutLine(const char* bytes, size_t n, uint64_t tabs, uint8_t flags) {
    m_nTabs = tabs;
    EmitText(bytes, n, flags);
  }
  // Bytes of which none is a CR or an LF, `tabs` of them tabs: appended as Put and PutRun
  // would append them.
  void PutPart(const char* bytes, size_t n, uint64_t tabs) {
    m_nTabs += tabs;
    PutRun(bytes, n);
  }
  // As PutPart for bytes that end with their line's LF (after a CR when `crLf`; no other CR
  // among them): the line is made, as Put would make it at its LF. A whole line goes over
  // straight from the bytes.
  void PutLineEnd(const char* bytes, size_t n, uint64_t tabs, bool crLf) {
    const bool crBefore = crLf || (n == 1 && m_bPrevCR);
    const uint8_t flags = static_cast<uint8_t>(twLINE_LF | (crBefore ? twLINE_CR : 0));
    m_nTabs += tabs;
    if (m_nLine == 0) {
      EmitText(bytes, n, flags);
    } else {
      Add(bytes, n);
      Emit(flags);
    }
  }
  // Counted in 64 bits, so that a file with more lines than the bound is told, never wrapped;
  // Finish leaves at most the bound.
  int32_t Lines() const { return static_cast<int32_t>(m_nLines); }
  bool Failed() const { return m_bFailed; }
  // True once the file had more lines than a side takes (checked by the reader after each
  // piece, and by Finish).
  bool TooManyLines() const { return m_bTooMany || (!m_bFinished && m_nLines > FileLinesBound()); }
  // The most lines of the file a side takes.
  int64_t FileLinesBound() const { return m_nBound - 1; }

 private:
  void Append(uint32_t c, const char* bytes, int n) {
    if (bytes) {
      Add(bytes, static_cast<size_t>(n));
    } else {
      char utf8[4];
      Add(utf8, EncodeUTF8(c, utf8));
    }
  }
  // The line's bytes so far, held in a room of its own that grows by doubling: appended in
  // line, without a library call for every run.
  void Add(const char* bytes, size_t n) {
    if (m_nRoom - m_nLine < n) Widen(m_nLine + n);
    std::memcpy(m_pRoom.get() + m_nLine, bytes, n);
    m_nLine += n;
  }
  void Widen(size_t need) {
    size_t room = std::max<size_t>(m_nRoom, 256);
    while (room < need) room = room > SIZE_MAX / 2 ? need : room * 2;
    std::unique_ptr<char[]> wider(new char[room]);
    if (m_nLine) std::memcpy(wider.get(), m_pRoom.get(), m_nLine);
    m_pRoom = std::move(wider);
    m_nRoom = room;
  }
  void Emit(uint8_t flags) { EmitText(m_pRoom.get(), m_nLine, flags); }
  void EmitText(const char* bytes, size_t n, uint8_t flags) {
    const size_t at = static_cast<size_t>(m_nLines) + 1;
    LineTableItem* e = nullptr;
    if (at < m_rTable.Size()) {
      e = &m_rTable[at];
      FreeLineTableItem(e, true);
      *e = LineTableItem();
    } else {
      e = &m_rTable.Append();
    }
    if (__builtin_expect(at >= m_nAskedDue, 0)) AskEntriesAhead(at);
    if (__builtin_expect(m_pFinder != nullptr, 0) && TakeShared(*e, bytes, n)) {
      flags = static_cast<uint8_t>(flags | twLINE_SHARED);
    } else if (char* text = n <= LineTableItem::kMaxLength ? m_Pack.Alloc(n + 1) : nullptr) {
      std::memcpy(text, bytes, n);
      text[n] = 0;
      e->SetText(text);
      e->length = n;
    } else {
      m_bFailed = true;
    }
    e->flags = flags;
    e->SetTabs(m_nTabs);
    ++m_nLines;
    if (__builtin_expect(m_pTell != nullptr, 0) && (m_nLines & 15) == 0 && m_nLines <= FileLinesBound())
      m_pTell->Publish(m_rTable, static_cast<size_t>(m_nLines));
    m_nLine = 0;
    m_nTabs = 0;
    m_bPrevCR = false;
  }

  // With a worker: the room of the entries after `at` is reserved and asked for a step at a
  // time until the lead is ahead of it.
  [[gnu::noinline]] void AskEntriesAhead(size_t at) {
    constexpr size_t kStep = 4096, kLead = 4 * kStep;  // entries: 64 KB and 256 KB
    if (!m_Fault.Running()) {
      m_nAskedDue = SIZE_MAX;
      return;
    }
    const size_t want = at + 1 + kLead;
    if (!m_rTable.Reserve(want)) {
      m_nAskedDue = SIZE_MAX;  // the entries fault their pages in
      return;
    }
    if (m_nAsked < at + 1) m_nAsked = at + 1;
    while (m_nAsked < want) {
      // Chunk by chunk: the entries of one chunk lie side by side.
      const size_t to = std::min(want, (m_nAsked | ((size_t(1) << twLineTable::kChunkShift) - 1)) + 1);
      m_Fault.Ask(&m_rTable[m_nAsked], &m_rTable[to - 1] + 1);
      m_nAsked = to;
    }
    m_nAskedDue = m_nAsked - (kLead - kStep);
  }

  // The entry takes a hold of an equal line's text of the other side when the finder has one.
  [[gnu::noinline]] bool TakeShared(LineTableItem& e, const char* bytes, size_t n) {
    char* shared = n && n <= LineTableItem::kMaxLength ? m_pFinder->Find(bytes, n) : nullptr;
    if (!shared) return false;
    e.SetText(shared);  // an address a table already holds
    e.length = n;
    return true;
  }

  twLineTable& m_rTable;
  // Declared before the packer, which asks it for pages until it goes.
  twFaultAhead m_Fault;
  size_t m_nAsked = 0;               // the entries asked for end here
  size_t m_nAskedDue = SIZE_MAX;     // the next entries are asked for from this line on
  twLineTextPacker m_Pack;
  twLoadedLines* m_pTell = nullptr;
  EqualLineFinder* m_pFinder = nullptr;
  bool m_bCrEnds;
  std::unique_ptr<char[]> m_pRoom;
  size_t m_nRoom = 0;
  size_t m_nLine = 0;
  uint64_t m_nTabs = 0;
  bool m_bPrevCR = false;
  bool m_bFailed = false;
  bool m_bTooMany = false;
  bool m_bFinished = false;
  int64_t m_nBound;
  int64_t m_nLines = 0;
};

// The UTF-16 units of a side's bytes in one byte order.
template <bool BigEndian>
struct Utf16Bytes {
  const unsigned char* data;
  uint32_t operator()(size_t i) const {
    return BigEndian ? (data[2 * i] << 8) | data[2 * i + 1] : data[2 * i] | (data[2 * i + 1] << 8);
  }
  // The UTF-8 forms of the units from `i` on (at most `max`) up to the first LF, CR, U+FEFF or
  // unpaired surrogate, written to `out` (room for `room` bytes): the units taken, with the
  // bytes written in `written` and the tabs among them added to `tabs`.
  size_t Utf8Run(size_t i, size_t max, char* out, size_t room, size_t& written, uint64_t& tabs) const {
    return kor::Utf16ToUtf8LineRun<BigEndian>(data + 2 * i, max, reinterpret_cast<unsigned char*>(out), room,
                                              written, tabs);
  }
};

// The same for units held in memory (the multi-byte code pages' conversion).
struct Utf16Units {
  const char16_t* units;
  uint32_t operator()(size_t i) const { return units[i]; }
  size_t Utf8Run(size_t i, size_t max, char* out, size_t room, size_t& written, uint64_t& tabs) const {
    return kor::Utf16ToUtf8LineRun(units + i, max, reinterpret_cast<unsigned char*>(out), room, written, tabs);
  }
};

// Feeds UTF-16 units (surrogate pairs combined; U+FEFF written as nothing). A stretch of
// characters other than CR and U+FEFF goes over as one run of their UTF-8 forms, as each would
// one by one (an unpaired surrogate in its three-byte form), its tabs counted; a stretch that
// reaches an LF or a CR LF ends its line with it. After each stretch and each other character
// `passed(i)` is told the first unit not yet taken.
template <typename Units, typename Passed>
void FeedUTF16(LineBuilder& lb, size_t units, const Units& at, Passed passed) {
  char run[1024];
  for (size_t i = 0; i < units;) {
    size_t j = i, k = 0;
    uint64_t tabs = 0;
    bool ended = false, crLf = false;
    while (j < units && k + 4 <= sizeof run) {
      size_t written = 0;
      j += at.Utf8Run(j, units - j, run + k, sizeof run - k, written, tabs);
      k += written;
      if (j >= units || k + 4 > sizeof run) break;
      const uint32_t c = at(j);
      if (c == '\n' || (c == '\r' && j + 1 < units && at(j + 1) == '\n')) {
        crLf = c == '\r';
        if (crLf) run[k++] = '\r';
        run[k++] = '\n';
        j += crLf ? 2 : 1;
        ended = true;
        break;
      }
      if (c == '\r' || c == 0xFEFF) break;
      // An unpaired surrogate.
      k += EncodeUTF8(c, run + k);
      ++j;
    }
    if (j > i) {
      if (ended) lb.PutLineEnd(run, k, tabs, crLf);
      else lb.PutPart(run, k, tabs);
      i = j;
      passed(i);
      continue;
    }
    const uint32_t c = at(i);
    const int64_t next = i + 1 < units ? static_cast<int64_t>(at(i + 1)) : -1;
    if (c != 0xFEFF) lb.Put(c, nullptr, 0, next);
    ++i;
    passed(i);
  }
}

// Feeds bytes that go over to UTF-8 as they stand (`n` of them in `p`; `last`: the file ends
// after them) from `i` on; returns where it stopped: at `n`, or before a CR at the end of a
// piece, whose follower decides whether it ends its line.
size_t FeedBytes(LineBuilder& lb, twPhaseSteps& steps, const unsigned char* p, size_t i, size_t n,
                 bool last) {
  const size_t end = !last && n > 0 && p[n - 1] == '\r' ? n - 1 : n;
  while (i < end) {
    if (lb.AtLineStart()) {
      // A whole line in the piece, ended by LF or CR LF, goes over straight from the piece;
      // any other (a lone CR, the piece's end) is taken a run at a time below.
      size_t k = i;
      uint64_t tabs = 0;
      while ((k = static_cast<size_t>(SkipToTabOrLineEnd(p, k, end))) < end && p[k] == '\t') {
        ++tabs;
        ++k;
      }
      size_t stop = 0;
      uint8_t flags = twLINE_LF;
      if (k < end && p[k] == '\n') {
        stop = k + 1;
      } else if (k + 1 < end && p[k] == '\r' && p[k + 1] == '\n') {
        stop = k + 2;
        flags |= twLINE_CR;
      }
      if (stop) {
        lb.PutLine(reinterpret_cast<const char*>(p + i), stop - i, tabs, flags);
        steps.Advance(static_cast<int64_t>(stop - i));
        i = stop;
        continue;
      }
    }
    const size_t j = static_cast<size_t>(SkipToTabOrLineEnd(p, i, end));
    if (j > i) {
      lb.PutRun(reinterpret_cast<const char*>(p + i), j - i);
      steps.Advance(static_cast<int64_t>(j - i));
      i = j;
      continue;
    }
    lb.Put(p[i], reinterpret_cast<const char*>(p + i), 1, i + 1 < n ? p[i + 1] : -1);
    steps.Advance(1);
    ++i;
  }
  return i;
}

// As FeedBytes, for bytes mapped through a one-byte table (`same`: the bytes it maps to
// themselves; `plain`: the bytes whose characters are neither tab, LF, CR nor U+FEFF). A
// stretch of plain bytes and tabs goes over as one run of their UTF-8 forms, as each would one
// by one, and one that reaches an LF or a CR LF ends its line with it; eight ASCII bytes that
// all map to themselves are taken together.
size_t FeedTable(LineBuilder& lb, twPhaseSteps& steps, const twByteTable& t, const bool* plain,
                 bool asciiSame, const unsigned char* p, size_t i, size_t n, bool last) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const size_t end = !last && n > 0 && t.cp[p[n - 1]] == '\r' ? n - 1 : n;
  char run[1024];
  while (i < end) {
    size_t j = i, k = 0;
    uint64_t tabs = 0;
    bool ended = false, crLf = false;
    while (j < end && k + 8 <= sizeof run) {
      bool stopped = false;  // the byte at j is known to be below 14 or above 127
#ifdef __SSE2__
      // Sixteen bytes at a time: those before the first below 14 or above 127 go over at once.
      if (asciiSame && j + 16 <= end && k + 16 <= sizeof run) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
        // Signed: a byte above 127 is below 14 too.
        const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(14))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(run + k), v);
        const size_t same = stop ? static_cast<size_t>(__builtin_ctz(stop)) : 16;
        k += same;
        j += same;
        if (same == 16 || k + 8 > sizeof run) continue;
        stopped = true;
      }
#endif
      if (!stopped && asciiSame && j + 8 <= end) {
        uint64_t w;
        std::memcpy(&w, p + j, 8);
        // A word with no byte below 14 and none above 127 (the test is exact for any bytes).
        if (((((w - kOnes * 14) & ~w) | w) & kHigh) == 0) {
          std::memcpy(run + k, &w, 8);
          k += 8;
          j += 8;
          continue;
        }
      }
      const unsigned char b = p[j];
      if (!plain[b]) {
        const uint32_t c = t.cp[b];
        if (c == '\t') {
          std::memcpy(run + k, t.utf8[b], 4);
          k += static_cast<size_t>(t.len[b]);
          ++tabs;
          ++j;
          continue;
        }
        if (c == '\n' || (c == '\r' && j + 1 < end && t.cp[p[j + 1]] == '\n')) {
          crLf = c == '\r';
          for (size_t e = 0; e < (crLf ? 2u : 1u); ++e, ++j) {
            std::memcpy(run + k, t.utf8[p[j]], 4);
            k += static_cast<size_t>(t.len[p[j]]);
          }
          ended = true;
        }
        break;
      }
      std::memcpy(run + k, t.utf8[b], 4);
      k += static_cast<size_t>(t.len[b]);
      ++j;
    }
    if (j > i) {
      if (ended) lb.PutLineEnd(run, k, tabs, crLf);
      else lb.PutPart(run, k, tabs);
      steps.Advance(static_cast<int64_t>(j - i));
      i = j;
      continue;
    }
    const unsigned char b = p[i];
    if (t.cp[b] != 0xFEFF) lb.Put(t.cp[b], t.utf8[b], t.len[b], i + 1 < n ? t.cp[p[i + 1]] : -1);
    steps.Advance(1);
    ++i;
  }
  return i;
}

// As FeedBytes, for UTF-16 units in one byte order from `i` on: stops before an odd last
// byte and, unless the file ends after the piece, before a last unit that is a CR or a lead
// surrogate, whose follower decides what it is.
template <bool BigEndian>
size_t FeedUtf16Piece(LineBuilder& lb, twPhaseSteps& steps, const unsigned char* p, size_t i, size_t n,
                      bool last) {
  const Utf16Bytes<BigEndian> at{p + i};
  size_t units = (n - i) / 2;
  if (!last && units > 0) {
    const uint32_t u = at(units - 1);
    if (u == '\r' || (u >= 0xD800 && u <= 0xDBFF)) --units;
  }
  uint64_t counted = 0;
  FeedUTF16(lb, units, at, [&steps, &counted](size_t k) {
    steps.Advance(static_cast<int64_t>(2 * k - counted));
    counted = 2 * k;
  });
  return i + 2 * units;
}

// Reads a side of `size` bytes a piece at a time into one room and hands each piece to
// `feed(p, from, n, last)`, which answers where it stopped (the bytes after are carried over to
// the next piece); `bom` is set for a UTF-8 byte-order mark, which is skipped when `skipBom`.
// False when the file could not be read whole (or changed length while it was read), or as soon
// as it had more lines than `lb` takes.
template <typename Feed>
bool FeedPieces(CTextFile* file, uint64_t size, bool skipBom, bool& bom, const LineBuilder& lb, Feed feed) {
  // Both sides are read at once, so their rooms add to the texts being built, and the side read
  // last still holds its room when every text is made: a piece small enough to stay in the
  // cache while it is taken apart, large enough that reading it costs few calls.
  constexpr size_t kPiece = size_t(64) << 10;
  // Pages of its own, given back to the system at the end: from the heap, the room would stay
  // with the process through the compare that follows.
  twMappedArray<unsigned char> room;
  if (!room.Assign(kPiece)) return false;
  unsigned char* p = room.data();
  uint64_t read = 0;
  size_t kept = 0;  // bytes carried over to the front of the room
  bool first = true;
  while (read < size) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece - kept, size - read));
    if (file->ReadPiece(read, p + kept, want) != static_cast<int64_t>(want)) return false;
    read += want;
    const size_t n = kept + want;
    size_t i = 0;
    if (first && skipBom && size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
      bom = true;
      i = 3;
    }
    first = false;
    i = feed(p, i, n, read == size);
    if (lb.TooManyLines()) return false;
    kept = n - i;
    if (kept) std::memmove(p, p + i, kept);
  }
  return true;
}

}  // namespace

void CText3ModeResultWrapper::SetSideLinesBound(int64_t lines) {
  g_nSideLinesBound.store(lines > 1 && lines <= INT32_MAX ? lines : INT32_MAX);
}

void CText3ModeResultWrapper::ShareEqualLoadedTexts(bool on) {
  m_pShared = on && !m_b3Way ? std::make_shared<twLoadedLines>() : nullptr;
}

void CText3ModeResultWrapper::EndSharedSource() {
  if (m_pShared) m_pShared->End();
}

bool CText3ModeResultWrapper::LoadsAlike(int code, const twCompareSession* a, const twCompareSession* b) {
  // As UTF8_Convertor chooses: UTF-16 sides and sides read as they stand take nothing of it.
  if (code == 1 || code == 4 || ClassOf(code) == 0 || ClassOf(code) == 3) return true;
  const std::string conv = MultiByteConverter(a, code);
  if (conv != MultiByteConverter(b, code)) return false;
  return !conv.empty() || ByteTableOf(a, code) == ByteTableOf(b, code);
}

bool CText3ModeResultWrapper::TakeLoadedSlot(int slot, CText3ModeResultWrapper& from) {
  if (!Valid(slot) || &from == this || from.m_Slot[slot].loadNeeded != 0) return false;
  Slot& s = m_Slot[slot];
  Slot& f = from.m_Slot[slot];
  ResetMaps(slot, 0);
  from.ResetMaps(slot, 0);
  s.table.Swap(f.table);
  std::swap(s.realCount, f.realCount);
  std::swap(s.bom, f.bom);
  std::swap(s.loadError, f.loadError);
  s.loadNeeded = 0;
  f.loadNeeded = 1;
  return true;
}

int CText3ModeResultWrapper::UTF8_Convertor(int slot, CTextFile* file, int) {
  // Slot 0's lines go to slot 1's load while texts are shared; it is told when there are no
  // more, however this load ends.
  const std::shared_ptr<twLoadedLines> shared = m_pShared;
  struct EndOfSource {
    twLoadedLines* lines;
    ~EndOfSource() {
      if (lines) lines->End();
    }
  } endOfSource{slot == 0 ? shared.get() : nullptr};
  if (!file || !SessionReady() || !Valid(slot)) return -1;
  m_Slot[slot].loadError.clear();
  const int code = file->GetFormatCode();
  const int cls = ClassOf(code);
  file->Close();
  // Bytes that go over to UTF-8 as they stand, through a one-byte table or as UTF-16 units are
  // read a piece at a time into one reused room; multi-byte code pages read the whole file first.
  const bool utf16 = code == 1 || code == 4;
  const bool asTheyStand = !utf16 && (cls == 0 || cls == 3);
  const std::string conv = utf16 || asTheyStand ? std::string() : MultiByteConverter(m_pSession, code);
  const twByteTable* table = utf16 || asTheyStand || !conv.empty() ? nullptr : ByteTableOf(m_pSession, code);
  const bool inPieces = asTheyStand || table || utf16;
  const int opened = inPieces ? file->OpenInPieces() : file->Open();
  uint64_t size = 0;
  const unsigned char* data = nullptr;
  if (inPieces) size = opened ? file->GetFileSize() : 0;
  else data = file->GetBuffer(&size, nullptr, nullptr, 0);
  // The bytes read so far; the conversion runs to its end (a stop is seen by the run after it).
  twPhaseSteps steps(m_pSession, "Converting file into UTF-8 format", static_cast<int64_t>(size));
  // A side that cannot be read is a failure, never an empty side.
  if (!opened || (!inPieces && !data && size != 0)) {
    file->Close();
    steps.End(twPROGRESS_ABORTED);
    return -1;
  }
  if ((size & 1) && (code == 1 || code == 4)) {
    file->Close();
    steps.End(twPROGRESS_ABORTED);
    return -1;
  }
  Slot& s = m_Slot[slot];
  ResetMaps(slot, 0);
  s.bom = false;
  LineBuilder lb(s.table, cls == 2 || cls == 3);
  lb.FaultAheadFor(size);
  std::unique_ptr<EqualLineFinder> finder;
  if (shared && slot == 0) lb.TellLinesTo(shared.get());
  if (shared && slot == 1) {
    finder = std::make_unique<EqualLineFinder>(*shared);
    lb.ShareFrom(finder.get());
  }
  bool ok = true;
  if (inPieces && size > 0 && table) {
    const twByteTable& t = *table;
    // Bytes of characters other than tab, LF, CR and U+FEFF go over in runs; ASCII eight
    // bytes at a time where the encoding maps every ASCII byte but those to itself.
    bool plain[256];
    bool asciiSame = true;
    for (int b = 0; b < 256; ++b) {
      const uint32_t c = t.cp[b];
      plain[b] = c != '\t' && c != '\n' && c != '\r' && c != 0xFEFF;
      if (b < 0x80 && b != '\t' && b != '\n' && b != '\r')
        asciiSame = asciiSame && c == uint32_t(b) && t.len[b] == 1 && t.utf8[b][0] == static_cast<char>(b);
    }
    ok = FeedPieces(file, size, false, s.bom, lb, [&](const unsigned char* p, size_t i, size_t n, bool last) {
      return FeedTable(lb, steps, t, plain, asciiSame, p, i, n, last);
    });
  } else if (inPieces && size > 0 && utf16) {
    // A byte-order mark is the file's first unit; it is dropped as every U+FEFF is.
    bool first = true;
    ok = FeedPieces(file, size, false, s.bom, lb, [&](const unsigned char* p, size_t i, size_t n, bool last) {
      if (first && n - i >= 2) {
        s.bom = code == 4 ? p[i] == 0xFE && p[i + 1] == 0xFF : p[i] == 0xFF && p[i + 1] == 0xFE;
        first = false;
      }
      return code == 4 ? FeedUtf16Piece<true>(lb, steps, p, i, n, last) : FeedUtf16Piece<false>(lb, steps, p, i, n, last);
    });
  } else if (inPieces && size > 0) {
    ok = FeedPieces(file, size, true, s.bom, lb, [&](const unsigned char* p, size_t i, size_t n, bool last) {
      return FeedBytes(lb, steps, p, i, n, last);
    });
  } else if (data && size > 0) {
    if (conv.empty()) {
      ok = false;
    } else {
      // Multi-byte code pages convert whole characters through ICU.
      UErrorCode err = U_ZERO_ERROR;
      UConverter* c = ucnv_open(conv.c_str(), &err);
      if (U_FAILURE(err) || !c) {
        ok = false;
      } else {
        std::u16string wide;
        wide.resize(size + 16);
        UChar* target = reinterpret_cast<UChar*>(&wide[0]);
        const char* src = reinterpret_cast<const char*>(data);
        ucnv_toUnicode(c, &target, target + wide.size(), &src, src + size, nullptr, true, &err);
        ucnv_close(c);
        if (U_FAILURE(err)) {
          ok = false;
        } else {
          wide.resize(target - reinterpret_cast<UChar*>(&wide[0]));
          FeedUTF16(lb, wide.size(), Utf16Units{wide.data()}, [](size_t) {});
        }
      }
    }
  }
  lb.Finish();
  lb.TellAll();
  if (lb.Failed()) ok = false;
  if (lb.TooManyLines())
    s.loadError = wxString::Format(_("The file has more than %lld lines, more than a compared file may have."),
                                   static_cast<long long>(lb.FileLinesBound()));
  s.realCount = lb.Lines();
  s.loadNeeded = 0;
  file->Close();
  steps.End(ok ? twPROGRESS_COMPLETE : twPROGRESS_ABORTED);
  return ok ? 0 : -1;
}

int CText3ModeResultWrapper::UpdateLineEndings(std::string& text, uint8_t& flags, int mode,
                                               int cls, int force) {
  size_t at = std::string::npos;
  if (force) {
    at = text.find_first_of("\r\n");
  } else {
    const size_t len = std::strlen(text.c_str());
    at = text.find_first_of("\r\n");
    if (at != std::string::npos && at >= len) at = std::string::npos;
  }
  if (at == std::string::npos) return 0;
  text.resize(at);
  switch (mode) {
    case 2:
      text += "\n";
      flags = (flags & ~0xC0) | twLINE_LF;
      break;
    case 1:
      // A lone CR is kept as CR LF in the families where it ends a line.
      text += (cls == 2 || cls == 3) ? "\r\n" : "\r";
      flags = (flags & ~0xC0) | twLINE_CR;
      break;
    default:
      text += "\r\n";
      flags = (flags & ~0xC0) | twLINE_CR | twLINE_LF;
      break;
  }
  return 1;
}

namespace {

// Decodes one UTF-8 character at p (n bytes left); returns its length (1 for a stray byte).
int DecodeUTF8(const unsigned char* p, size_t n, uint32_t& c) {
  const unsigned char b = p[0];
  int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || static_cast<size_t>(len) > n) {
    c = 0xFFFD;
    return 1;
  }
  if (len == 1) {
    c = b;
    return 1;
  }
  c = b & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      c = 0xFFFD;
      return 1;
    }
    c = (c << 6) | (p[i] & 0x3F);
  }
  return len;
}

}  // namespace

int CText3ModeResultWrapper::FromUTF8_Convertor(CTextFile* file, const wxString& path,
                                                int formatCode, int lineEndMode) {
  m_WriteBackError.clear();
  if (!file || path.empty()) return 0;
  const int side = file->GetSide();
  const int slot = side == 1 ? 0 : side == 2 ? 1 : 3;
  const int cls = ClassOf(formatCode);
  SaveAndValidateChanges(slot);
  file->Close();
  // The bytes go to a new file beside the target, renamed over it once all are on disk.
  const wxString dir = wxFileName(path).GetPath();
  if (!dir.empty() && !wxFileName::DirExists(dir)) wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL);
  kor::ReplacementFile target;
  if (!target.Create(path)) return 0;
  auto write = [&](const std::string& bytes) { return kor::WriteAll(target.fd(), bytes.data(), bytes.size()); };
  if (m_pSession) m_pSession->BeginPhase("Converting file from UTF-8 format", 0);
  const Slot& s = m_Slot[slot];
  std::string out;
  // Byte-order marks are written back as the side was read.
  if (s.bom) {
    if (formatCode == 1) out = "\xFF\xFE";
    else if (formatCode == 4) out = "\xFE\xFF";
    else if (formatCode == 2 || formatCode == 5) out = "\xEF\xBB\xBF";
  }
  UConverter* conv = nullptr;
  const bool eightBit = formatCode != 1 && formatCode != 4 && cls != 0 && cls != 3;
  const std::string multiByte = eightBit ? MultiByteConverter(m_pSession, formatCode) : std::string();
  const twByteTable* table = eightBit && multiByte.empty() ? ByteTableOf(m_pSession, formatCode) : nullptr;
  if (eightBit && !table) {
    UErrorCode err = U_ZERO_ERROR;
    conv = ucnv_open(multiByte.c_str(), &err);
    // A character the code page cannot hold stops the conversion: it is never replaced by the
    // code page's substitute byte behind the user's back.
    if (U_SUCCESS(err) && !kor::StopAtUnheldCharacters(conv)) err = U_INTERNAL_PROGRAM_ERROR;
    if (U_FAILURE(err)) {
      if (conv) ucnv_close(conv);
      conv = nullptr;
    }
  }
  bool ok = !eightBit || conv || table;
  std::u16string units;
  long long lineNumber = 0;
  for (size_t i = 1; ok && i < s.table.Size(); ++i) {
    const LineTableItem* p = &s.table[i];
    ++lineNumber;
    std::string text(p->Text() ? p->Text() : "", p->length);
    uint8_t flags = p->flags;
    if (lineEndMode >= 0 && !(lineEndMode == 1 && (flags & 0xC0) == twLINE_CR))
      UpdateLineEndings(text, flags, lineEndMode, cls, 1);
    // A lone CR was kept as CR LF: write the CR alone again.
    if ((flags & 0xC0) == twLINE_CR && text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
      text.resize(text.size() - 1);
    if (cls == 0 || cls == 3) {
      out += text;
    } else {
      units.clear();
      const unsigned char* b = reinterpret_cast<const unsigned char*>(text.data());
      for (size_t i = 0; i < text.size();) {
        uint32_t c;
        i += DecodeUTF8(b + i, text.size() - i, c);
        if (c >= 0x10000) {
          units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
          units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
          units.push_back(static_cast<char16_t>(c));
        }
      }
      if (formatCode == 1 || formatCode == 4) {
        for (char16_t u : units) {
          const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
          if (formatCode == 4) out += hi, out += lo;
          else out += lo, out += hi;
        }
      } else if (table) {
        // The way back through the table the side was read with: every byte it read comes
        // back as it was.
        const unsigned char* t8 = reinterpret_cast<const unsigned char*>(text.data());
        for (size_t i = 0; ok && i < text.size();) {
          uint32_t c;
          i += DecodeUTF8(t8 + i, text.size() - i, c);
          const int byte = table->Encode(c);
          if (byte < 0) {
            ok = false;
            m_WriteBackError = wxString::Format(
                _("Line %lld holds a character that the file's code page cannot hold. The file was left as it was."),
                lineNumber);
          } else {
            out.push_back(static_cast<char>(byte));
          }
        }
      } else if (!units.empty()) {
        std::string bytes(units.size() * 4 + 16, '\0');
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = ucnv_fromUChars(conv, &bytes[0], static_cast<int32_t>(bytes.size()),
                                    reinterpret_cast<const UChar*>(units.data()),
                                    static_cast<int32_t>(units.size()), &err);
        if (U_FAILURE(err)) {
          ok = false;
          if (kor::IsUnheldCharacter(err))
            m_WriteBackError = wxString::Format(
                _("Line %lld holds a character that the file's code page cannot hold. The file was left as it was."),
                lineNumber);
        } else {
          out.append(bytes.data(), n);
        }
      }
    }
    if (out.size() > 65535) {
      ok = ok && write(out);
      out.clear();
    }
  }
  if (conv) ucnv_close(conv);
  ok = ok && write(out) && target.Commit();
  if (m_pSession) m_pSession->EndPhase(ok ? twPROGRESS_COMPLETE : twPROGRESS_ABORTED);
  return ok ? 1 : 0;
}
