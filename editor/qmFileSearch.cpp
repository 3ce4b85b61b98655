// Search directly in the file: forward and backward scans over large read buffers, for plain
// text, hex bytes and the legacy/Unix expressions, with whole words, column limits and the
// first-match, count and N-th-match modes.
#include <new>
#include <stdexcept>

#include "Abortable.h"
#include "qmFindView.h"
#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmFileMatch.h"

// Scans a file for matches one buffer at a time. ScanDown and ScanUp choose byte or wide-character
// scanning and record the choice in fs; a template for each direction then does the work inside
// Guarded, which turns running out of memory into a return value. Both templates prepare a
// Matcher, move a Window of text over the range, test the candidates the matcher picks, and leave
// the byte length of a match in fs.matchLength. The result is a position or a count depending on
// the mode, so a caller must know which mode it asked for.
long long qmFile::scanBlockSize = 999999;

namespace {

using namespace qmInFile;

// Appends one zero-terminated entry to a list that ends with one more zero; an entry that does
// not fit is left out and the list stays as it was.
template <typename OutT, typename SrcT>
void AppendEntry(OutT* out, int capacity, int& used, const SrcT* text, size_t len) {
  if (!out || capacity <= 0) return;
  // Room is needed for the entry, its zero and the closing zero, and one unit more stays unused:
  // with capacity 10 and an empty list, 7 characters fit (9 < 10) and 8 do not. A shorter entry
  // can still be added after a longer one was left out.
  if (static_cast<long long>(used) + static_cast<long long>(len) + 2 >= capacity) return;
  for (size_t j = 0; j < len; ++j) out[used + int(j)] = static_cast<OutT>(text[j]);
  used += int(len);
  out[used++] = 0;
  // This closing zero is not counted in used, so the next entry overwrites it.
  out[used] = 0;
}

// The text of one found entry: the matched characters, or with `generate` the replacement that
// the expression's replace text makes of them. Wide for the Unicode scanners, bytes otherwise.
template <typename CharT>
std::basic_string<CharT> EntryText(const CharT* match, size_t len, bool generate, const FINDSTRUCT& fs) {
  // The callers set fs.matchLength before they come here; GenerateReplaceString gets no separate
  // length for the match.
  if (!generate) return std::basic_string<CharT>(match, len);
  std::vector<CharT> buf(1024, 0);
  const int bytes = GenerateReplaceString(match, buf.data(), int(buf.size() * sizeof(CharT)),
                                          sizeof(CharT) > 1, fs);
  // The result is a count of bytes, so it is divided by the character size; a negative result
  // gives an empty entry.
  return std::basic_string<CharT>(buf.data(), size_t(std::max(0, bytes)) / sizeof(CharT));
}

// First-match mode returns a position or -1, and fills neither the list nor the find targets.
// N-th-match mode returns the position of match number maxCount, or -1 when the file ends first;
// if the scan passes `end` before that, it returns the count so far. Otherwise the result is the
// count.
template <typename CharT>
long long ScanForward(qmFile& file, long long start, long long end, long long maxCount,
                      wchar_t* outBuf, int outSize, long startCol, long endCol,
                      const std::vector<long long>& tabStops, bool firstOnly, long long blockStart,
                      bool generate, FINDSTRUCT& fs, Abortable* abortable, Findable* findable) {
  // firstOnly wins over maxCount; without it, leaving both end and maxCount at -1 also means first
  // match. A plain count therefore needs an end with maxCount -1.
  const bool firstMode = firstOnly || (end == -1 && maxCount == -1);
  const bool nthMode = !firstMode && maxCount != -1;
  const qmFileEncoding enc = file.GetEncoding();
  const bool wide = sizeof(CharT) > 1;
  int outUsed = 0;
  if (outBuf && outSize > 0) outBuf[0] = 0;
  Matcher<CharT> m;
  if (!m.Prepare(fs, enc, wide)) return firstMode || nthMode ? -1 : 0;
  const bool wholeWord = fs.HasFlag(qmFindBit::WholeWord);
  const bool pollEveryBuffer = fs.HasFlag(qmFindBit::PollAbort);
  const Columns cols(startCol, endCol, blockStart, tabStops);

  if (start < 0) start = 0;
  if (wide || m.CharRule()) file.GetPositionCorrectedForEncoding(start, false);
  // One character of context before the range: the line start and whole-word tests see it.
  ForwardPass<CharT> pass;
  pass.Begin(cols, start, wide ? CharSize(enc) : 1, file.Length(), m, m.CharRule() ? file.GetShiftStateAt(start) : 0);
  // w and i refer to the state inside pass, so they stay valid across buffers, while n, t and mt
  // are fetched again after every Next.
  const Window<CharT>& w = pass.w;
  size_t& i = pass.i;
  long long count = 0;
  // When the scan passes `end`: the count (no first match in first-match mode).
  auto endReached = [&]() { return firstMode ? -1LL : count; };
  for (;;) {
    pass.Next(file, enc);
    const size_t n = w.Count();
    const CharT* t = w.Text();
    const CharT* mt = pass.Masked();
    bool carry = false;
    while (i < n) {
      // Candidates are sought in the masked text mt, but the entries of the list are taken from t,
      // the text as read.
      i = m.NextCandidate(mt, i, n);
      if (i >= n) break;
      if (!cols.on) {  // a line break in the masked text is a zero that a match may take
        const size_t from = m.PassLinesWithoutRun(mt, t, i, n, w.last, w.Pos(0));
        if (from != i) {
          i = from;
          continue;
        }
      }
      const long long p = w.Pos(i);
      // Candidates come in rising order, so once one starts at or past `end` no later one can
      // qualify.
      if (end != -1 && p >= end) return endReached();
      size_t next = i + 1;
      int32_t len = ForwardMatchAt(m, w, mt, i, wholeWord, start, &next);
      // The match cannot be settled with the text in this buffer. The index stays on the candidate
      // and the outer loop reads on, so a match across two buffers is not lost.
      if (len == -2) {
        carry = true;
        break;
      }
      if (len < 0) {
        i = next;
        continue;
      }
      const long long e = w.Pos(i + size_t(len));
      // A match counts when its last character starts before `end`, even if that character reaches
      // past it. Three two-byte characters at 100 give e = 106 and a last start of 104: `end` 105
      // accepts the match, `end` 104 stops the scan. An empty match is judged by its own position.
      const long long lastCharStart = len > 0 ? w.Pos(i + size_t(len) - 1) : p;
      if (end != -1 && lastCharStart >= end) return endReached();
      fs.matchLength = int32_t(e - p);
      if (firstMode) return p;
      if (outBuf) {
        const std::basic_string<CharT> text = EntryText(t + i, size_t(len), generate, fs);
        if (wide) {
          AppendEntry(outBuf, outSize, outUsed, text.data(), text.size());
        } else {
          const std::wstring converted =
              ToUnicode(std::string(reinterpret_cast<const char*>(text.data()), text.size()), enc);
          AppendEntry(outBuf, outSize, outUsed, converted.data(), converted.size());
        }
      }
      ++count;
      if (findable) findable->AddFindTarget(p, e);
      if (nthMode && count == maxCount) {
        if (end != -1 && e >= end) return count;
        if (e >= w.fileLength) {
          // The match ends the file: position plus length stays the end of the match.
          fs.matchLength = 0;
          return w.fileLength;
        }
        return p;
      }
      if (abortable && abortable->CheckAbort()) return count;
      // The scan resumes after the match, so matches do not overlap: "aa" is found twice in
      // "aaaa". An empty match moves on by one, or it would be found again forever.
      i += len > 0 ? size_t(len) : 1;
    }
    if (!carry && w.last) break;
    // Without the PollAbort flag an abort is noticed only after a match. Stopping here gives the
    // same result as reaching the end of the file.
    if (abortable && pollEveryBuffer && abortable->CheckAbort()) break;
  }
  return firstMode || nthMode ? -1 : count;
}

// Windows are taken from the top of the range downwards, and the starts in each are tried from
// high to low, so the first hit is the one that starts last.
template <typename CharT>
long long ScanBackward(qmFile& file, long long start, long long end, char* outBuf, int outSize,
                       long long maxCount, bool firstOnly, bool generate, FINDSTRUCT& fs) {
  const bool firstMode = firstOnly || (end == -1 && maxCount == -1);
  const bool nthMode = !firstMode && maxCount != -1;
  const qmFileEncoding enc = file.GetEncoding();
  const bool wide = sizeof(CharT) > 1;
  CharT* out = reinterpret_cast<CharT*>(outBuf);
  // outSize is in bytes here, while AppendEntry counts units: 200 bytes hold 100 two-byte
  // characters. Byte entries are stored unconverted, unlike in ScanForward.
  const int outUnits = outBuf && outSize > 0 ? outSize / int(sizeof(CharT)) : 0;
  int outUsed = 0;
  if (outUnits > 0) out[0] = 0;
  Matcher<CharT> m;
  if (!m.Prepare(fs, enc, wide)) return firstMode || nthMode ? -1 : 0;
  const bool wholeWord = fs.HasFlag(qmFindBit::WholeWord);
  const long long fileLength = file.Length();
  long long upper = start < 0 || start > fileLength ? fileLength : start;  // matches end at or before it
  long long low = end < 0 ? 0 : std::min(end, upper);
  if (!wide) {
    file.GetPositionCorrectedForEncoding(upper, true);
    file.GetPositionCorrectedForEncoding(low, false);
  }
  const int unit = wide ? CharSize(enc) : 1;
  const long long maxBytes = static_cast<long long>(m.MaxLength()) * (wide ? 4 : GetMaxCharSize(enc));
  const long long lookahead = 64;
  // below moves down from window to window; upper moves down from match to match.
  long long below = upper;  // candidates start below this position
  long long count = 0;
  while (below > low) {
    Window<CharT> w;
    w.fileLength = fileLength;
    // At least a character below `below` besides the one of context before it.
    long long ws = std::max(0LL, std::max(low - unit, below - std::max(qmFile::scanBlockSize, 8LL)));
    // Double-byte text: back to the character's start, so every window reaches further down.
    file.GetPositionCorrectedForEncoding(ws, m.CharRule() != nullptr);
    // The window reaches above `below` by the longest match, so that a match starting just under
    // it is whole, and the extra bytes show the character after the match to the whole-word and
    // boundary tests.
    const long long we = std::min(fileLength, std::min(upper, below + maxBytes) + lookahead);
    w.base = ws;
    if (we <= ws) break;
    // Windows are read in falling order, so no shift state can be handed on from the one before;
    // it is looked up for the start of each.
    w.UseCharRule(m.CharRule(), 0, m.PreFolded(), m.CharRule() ? file.GetShiftStateAt(ws) : 0);  // ws: a boundary
    w.Fill(file, 0, we - ws, enc);
    w.last = w.End() >= fileLength;
    const size_t n = w.Count();
    if (n == 0) break;
    const CharT* t = w.Text();
    const CharT* mt = w.MatchText();
    // The lowest index tried in this window: index 0 only at the file start, where no character
    // before is needed.
    const size_t lowest = w.Pos(0) == 0 ? 0 : 1;
    size_t idx = n;
    while (idx > lowest && w.Pos(idx - 1) >= below) --idx;
    bool done = false;
    while (idx > lowest) {
      --idx;
      const long long p = w.Pos(idx);
      if (p < low) {
        done = true;
        break;
      }
      // Bytes text: only the starts whose line holds the run a match needs, ending by `upper`.
      const size_t endIdx = sizeof(CharT) == 1 ? size_t(std::clamp(upper - w.base, 0LL, (long long)n)) : n;
      const size_t may = m.LastStartWithRun(mt, t, idx, n, endIdx, w.base);
      if (may != idx) {
        // The loop decrements before it tests, hence the plus one: a result of 41 sets 42, and 41
        // is tried next. With no start left in this window the index drops to lowest, which ends
        // the loop.
        idx = may == SIZE_MAX || may < lowest ? lowest : may + 1;
        continue;
      }
      if ((m.Utf8() && IsContinuation(t[idx])) || (m.LeadingBol() && !AtLineStart(t, idx, p, m.Units()))) continue;
      if (w.Walking() && !qmCharKind::IsStart(w.Kind(idx))) continue;
      // Limiting the search to a single index turns it into a test of that index.
      if (m.NextCandidate(mt, idx, idx + 1) != idx) continue;
      int32_t len = m.MatchAt(mt, n, idx, w.last, AtLineStart(t, idx, p, m.Units()));
      if (len < 0) continue;
      const size_t after = idx + size_t(len);
      const long long e = w.Pos(after);
      // The match would run past the start position or into the match found before it.
      if (e > upper) continue;
      if (wholeWord && ((idx > 0 && IsWordChar(t[idx - 1])) || (after < n && IsWordChar(t[after])))) continue;
      if (m.Utf8() && after < n && IsContinuation(t[after])) continue;
      if (w.Walking() && after < n && !qmCharKind::IsBoundary(w.Kind(after))) continue;
      fs.matchLength = int32_t(e - p);
      if (firstMode) return p;
      if (outUnits > 0) {
        const std::basic_string<CharT> text = EntryText(t + idx, size_t(len), generate, fs);
        AppendEntry(out, outUnits, outUsed, text.data(), text.size());
      }
      ++count;
      if (nthMode && count == maxCount) {
        if (p == 0) fs.matchLength = 0;
        return p;
      }
      // The next match must end by the start of this one. In "aaa", "aa" is found at 1 and then
      // not at 0, since that match would end at 2.
      upper = p;
    }
    if (done) break;
    const long long next = w.Pos(lowest);
    if (next >= below) break;  // no progress: nothing readable below
    // Index 0 was left out for want of a character before it. If the window starts at 1000 with
    // two-byte characters, below becomes 1002, and 1000 is the first start tried in the next
    // window.
    below = next;
    if (w.failed) break;
  }
  if (nthMode) return end >= 0 && below <= low ? count : -1;
  return firstMode ? -1 : count;
}

// Catches only failed allocations and oversized containers; other exceptions pass through to the
// caller. Entries already written to the output list stay there.
template <typename F>
long long Guarded(F body, long long onMemoryFailure) {
  try {
    return body();
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "in-file search: " << e.what() << std::endl;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "in-file search: " << e.what() << std::endl;
  }
  return onMemoryFailure;
}

}  // namespace

// rawBytes forces the byte scan even on a Unicode file. The Unicode flag is changed in the
// caller's own fs and keeps its new value after the call.
long long qmFile::ScanDown(long long start, long long end, long long maxCount, wchar_t* outBuf,
                           int outSize, long startCol, long endCol,
                           const std::vector<long long>& tabStops, bool firstOnly,
                           long long blockStart, bool generate, FINDSTRUCT& fs,
                           Abortable* abortable, Findable* findable) {
  if (fs.rawBytes || !IsUnicodeEncoding(encoding)) {
    fs.flags &= ~qmFindFlag(qmFindBit::Unicode);
    return ScanDownMB(start, end, maxCount, outBuf, outSize, startCol, endCol, tabStops, firstOnly,
                      blockStart, generate, fs, abortable, findable);
  }
  fs.flags |= qmFindFlag(qmFindBit::Unicode);
  return ScanDownUnicode(start, end, maxCount, outBuf, outSize, startCol, endCol, tabStops,
                         firstOnly, blockStart, generate, fs, abortable, findable);
}

// Does not touch the Unicode flag, so a direct caller must set it as ScanDown does.
long long qmFile::ScanDownUnicode(long long start, long long end, long long maxCount,
                                  wchar_t* outBuf, int outSize, long startCol, long endCol,
                                  const std::vector<long long>& tabStops, bool firstOnly,
                                  long long blockStart, bool generate, FINDSTRUCT& fs,
                                  Abortable* abortable, Findable* findable) {
  return Guarded([&] {
    return ScanForward<wchar_t>(*this, start, end, maxCount, outBuf, outSize, startCol, endCol,
                                tabStops, firstOnly, blockStart, generate, fs, abortable, findable);
  }, -1);
}

long long qmFile::ScanDownMB(long long start, long long end, long long maxCount, wchar_t* outBuf,
                             int outSize, long startCol, long endCol,
                             const std::vector<long long>& tabStops, bool firstOnly,
                             long long blockStart, bool generate, FINDSTRUCT& fs,
                             Abortable* abortable, Findable* findable) {
  return Guarded([&] {
    return ScanForward<char>(*this, start, end, maxCount, outBuf, outSize, startCol, endCol,
                             tabStops, firstOnly, blockStart, generate, fs, abortable, findable);
  }, -1);
}

// The output buffer comes before maxCount here, the reverse of ScanDown. There are no column
// limits, find targets or abort checks in this direction.
long long qmFile::ScanUp(long long start, long long end, char* outBuf, int outSize,
                         long long maxCount, bool firstOnly, bool generate, FINDSTRUCT& fs) {
  if (fs.rawBytes || !IsUnicodeEncoding(encoding)) {
    fs.flags &= ~qmFindFlag(qmFindBit::Unicode);
    return ScanUpMB(start, end, outBuf, outSize, maxCount, firstOnly, generate, fs);
  }
  fs.flags |= qmFindFlag(qmFindBit::Unicode);
  return ScanUpUnicode(start, end, outBuf, outSize, maxCount, firstOnly, generate, fs);
}

// The char buffer receives wchar_t entries, so it must be aligned for them.
long long qmFile::ScanUpUnicode(long long start, long long end, char* outBuf, int outSize,
                                long long maxCount, bool firstOnly, bool generate, FINDSTRUCT& fs) {
  return Guarded([&] {
    return ScanBackward<wchar_t>(*this, start, end, outBuf, outSize, maxCount, firstOnly, generate, fs);
  }, 0);
}

long long qmFile::ScanUpMB(long long start, long long end, char* outBuf, int outSize,
                           long long maxCount, bool firstOnly, bool generate, FINDSTRUCT& fs) {
  return Guarded([&] {
    return ScanBackward<char>(*this, start, end, outBuf, outSize, maxCount, firstOnly, generate, fs);
  }, 0);
}
