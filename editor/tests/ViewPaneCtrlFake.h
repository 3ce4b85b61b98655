// A pane control without a window for the view core's tests and benchmarks: the segment text,
// its logical lines (from the segment's first file line), a window of `lpp` rows scrolled by
// rows (a line each, a line longer than `rowWidth` characters broken into rows of that many as
// the text control breaks it at its widest column), carets as indices.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ByteCount.h"
#include "ByteOwners.h"
#include "UnicodeConverter.h"
#include "qmSegmentScan.h"
#include "qmViewPaneCtrl.h"

class FakePaneCtrl : public qmViewPaneCtrl {
 public:
  qmWideRoom text;
  // The room a UTF-8 segment is read into, which becomes the text (and the old text the room)
  // as the real control takes it; a control made from this one whose SetText does more turns
  // `takesRoom` off and is given its texts by copy.
  qmWideRoom room;
  bool takesRoom = true;
  std::vector<long long> starts{0};
  long long segLine = 0;
  bool segLineKnown = true;
  bool atEnd = true;
  long long lpp = 40;
  long long firstVisible = 0;  // local line
  long long firstRow = 0;      // its row at the top
  long long rowWidth = 4096;
  std::vector<long long> carets{0};
  bool modified = false;
  bool changedSinceCheck = true;
  bool frozen = false;
  int setTextCalls = 0;

  std::wstring Text() const { return std::wstring(text.begin(), text.end()); }
  long long LocalLine(long long index) const {
    // The segment's start and the first visible line's, which every scroll position asks, are
    // found without a search (nor a hint given up for them).
    for (const long long known : {0LL, firstVisible}) {
      const size_t l = static_cast<size_t>(known);
      if (l < starts.size() && starts[l] <= index && (l + 1 == starts.size() || index < starts[l + 1]))
        return known;
    }
    // Most lookups fall on one of the two lines found last or a page or so after it, as the
    // view scrolls: the search starts at the nearer of them below the index and, where the
    // index lies within the next 64 lines, stays among them. Checked against the starts as
    // they are, so a test that sets them itself is answered the same.
    auto from = starts.begin(), to = starts.end();
    const size_t n = starts.size();
    bool near = false;
    size_t h = 0;
    for (const size_t hint : lineHints)
      if (hint < n && starts[hint] <= index && (!near || hint > h)) h = hint, near = true;
    if (near) {
      from += static_cast<std::ptrdiff_t>(h);
      if (h + 64 < n && index < starts[h + 64]) to = from + 64;
    }
    const long long line = static_cast<long long>(std::upper_bound(from, to, index) - starts.begin()) - 1;
    const size_t found = line < 0 ? 0 : static_cast<size_t>(line);
    if (found != lineHints[0]) lineHints[1] = lineHints[0], lineHints[0] = found;
    return line;
  }

  // The file's line type as the view tells it (0 CR LF, 1 LF, 2 CR); -1 until told: then a lone
  // CR ends a line as an LF does.
  int lineType = -1;
  mutable size_t lineHints[2] = {0, 0};  // the lines LocalLine found last
  void FindLineStarts() {
    const long long n = GetTextLength();
    const wchar_t* s = text.data();
    // Whether a line may be longer than a row: only then are its rows counted.
    bool longSpan = false;
    // As the text control's lines: only the file's terminator ends one (CR LF is an LF's line end).
    auto end = [&](long long i) {
      const wchar_t c = s[i];
      const bool ends = lineType == 2   ? c == L'\r'
                        : lineType >= 0 ? c == L'\n'
                                        : c == L'\n' || (c == L'\r' && (i + 1 >= n || s[i + 1] != L'\n'));
      if (ends) {
        if (i + 1 - starts.back() > rowWidth) longSpan = true;
        starts.push_back(i + 1);
      }
    };
    // The ends are found sixteen characters at a time: the benchmarks show segments of megabytes
    // through this control, and a test per character was a third of their time.
    long long i = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    // The candidates of a step: the line type's terminator, or LF and CR while it is not told
    // (a CR then ends a line where no LF follows it). Each end is written in place.
    const __m128i term = _mm_set1_epi8(lineType == 2 ? '\r' : '\n'), cr = _mm_set1_epi8('\r');
    const bool both = lineType < 0;
    // The last text's starts are written over in place: only what a text of more lines needs
    // is added (and cleared) as the vector grows, not the whole of it again for every text.
    if (starts.empty()) starts.resize(1);
    starts[0] = 0;
    size_t k = 1;
#if defined(QM_COUNT_WIDE_AVX2)
    if (n >= 32 && qmProcessorHasAvx2()) {
      i = LineStartsAvx2(s, n, lineType, k);
      // The wide steps write starts only: a line longer than a row is found among them after.
      for (size_t w = 1; w < k && !longSpan; ++w)
        if (starts[w] - starts[w - 1] > rowWidth) longSpan = true;
    }
#endif
    for (; i + 16 <= n; i += 16) {
      const __m128i bytes = PackWide16(s + i);
      __m128i hit = _mm_cmpeq_epi8(bytes, term);
      if (both) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, cr));
      unsigned m = unsigned(_mm_movemask_epi8(hit));
      if (!m) continue;
      if (starts.size() < k + 16) {
        // Within the room held already a few thousand more at a time, past it twice as many.
        const size_t room = starts.capacity();
        starts.resize(k + 16 <= room ? std::min(room, k + 4096) : std::max(k + 16, 2 * starts.size()));
      }
      for (; m; m &= m - 1) {
        const long long j = i + __builtin_ctz(m);
        if (both && s[j] == L'\r' && j + 1 < n && s[j + 1] == L'\n') continue;
        if (j + 1 - starts[k - 1] > rowWidth) longSpan = true;
        starts[k++] = j + 1;
      }
    }
    starts.resize(k);
#else
    starts.assign(1, 0);
#endif
    for (; i < n; ++i) end(i);
    if (n - starts.back() > rowWidth) longSpan = true;
    wideLines.clear();
    if (longSpan) FindRows();
  }

  // The lines longer than a row, in order: the line, its first row counted from the text's
  // first, and its rows. FindLineStarts finds them; a test that sets `starts` itself calls
  // FindRows.
  struct WideLine {
    size_t line;
    long long firstRow;
    long long rows;
  };
  std::vector<WideLine> wideLines;
  void FindRows() {
    wideLines.clear();
    long long extra = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
      const long long rows = RowsOfLine(k);
      if (rows > 1) {
        wideLines.push_back({k, static_cast<long long>(k) + extra, rows});
        extra += rows - 1;
      }
    }
  }
  // The rows of a local line: its characters before its terminator in rows of `rowWidth`, at
  // least one.
  long long RowsOfLine(size_t line) const {
    const long long from = starts[line];
    long long to = line + 1 < starts.size() ? starts[line + 1] : GetTextLength();
    if (line + 1 < starts.size()) {
      if (to > from && text[size_t(to - 1)] == L'\n') --to;
      if (to > from && text[size_t(to - 1)] == L'\r') --to;
    }
    return to - from <= rowWidth ? 1 : (to - from + rowWidth - 1) / rowWidth;
  }
  long long RowCount() const {
    const long long lines = static_cast<long long>(starts.size());
    return wideLines.empty() ? lines : lines + wideLines.back().firstRow + wideLines.back().rows - 1 -
                                           static_cast<long long>(wideLines.back().line);
  }
  // The first wide line at or after local line `line`.
  std::vector<WideLine>::const_iterator WideFrom(size_t line) const {
    return std::lower_bound(wideLines.begin(), wideLines.end(), line,
                            [](const WideLine& w, size_t l) { return w.line < l; });
  }
  // The row (from the text's first) of row `row` of local line `line`.
  long long RowOfLine(size_t line, long long row) const {
    if (wideLines.empty()) return static_cast<long long>(line);
    const auto w = WideFrom(line);
    if (w != wideLines.end() && w->line == line) return w->firstRow + std::clamp(row, 0LL, w->rows - 1);
    if (w == wideLines.begin()) return static_cast<long long>(line);
    const auto b = std::prev(w);
    return b->firstRow + b->rows + static_cast<long long>(line - b->line) - 1;
  }
  // The row that holds `index`.
  long long RowOf(long long index) const {
    const long long line = LocalLine(index);
    if (wideLines.empty() || line < 0) return line;
    return RowOfLine(size_t(line), (index - starts[size_t(line)]) / rowWidth);
  }
  // The local line of row `row` (from the text's first, within the text) and its row in it.
  std::pair<size_t, long long> LineOfRow(long long row) const {
    if (wideLines.empty()) return {size_t(row), 0};
    const auto w = std::upper_bound(wideLines.begin(), wideLines.end(), row,
                                    [](long long r, const WideLine& x) { return r < x.firstRow; });
    if (w == wideLines.begin()) return {size_t(row), 0};
    const auto b = std::prev(w);
    if (row < b->firstRow + b->rows) return {b->line, row - b->firstRow};
    return {b->line + size_t(row - b->firstRow - b->rows) + 1, 0};
  }
  long long RowStart(long long row) const {
    const auto [line, r] = LineOfRow(std::clamp(row, 0LL, RowCount() - 1));
    return starts[line] + r * rowWidth;
  }
  long long TopRow() const { return RowOfLine(size_t(firstVisible), firstRow); }
  void SetTopRow(long long row) {
    const auto [line, r] = LineOfRow(std::clamp(row, 0LL, RowCount() - 1));
    firstVisible = static_cast<long long>(line);
    firstRow = r;
  }

#if defined(QM_COUNT_WIDE_AVX2)
  // The steps of FindLineStarts thirty-two characters at a time, on a processor that has AVX2:
  // the starts found are written from starts[k] on (k moves past them); gives where the steps
  // stopped, a multiple of 32.
  __attribute__((target("avx2,bmi,popcnt"))) long long LineStartsAvx2(const wchar_t* s, long long n, int type, size_t& k) {
    const __m256i term = _mm256_set1_epi8(type == 2 ? '\r' : '\n'), cr = _mm256_set1_epi8('\r');
    // The packs below leave the bytes of the four loads in 32-bit groups 0 4 1 5 2 6 3 7.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const bool both = type < 0;
    size_t room = starts.size();
    long long* out = starts.data();
    size_t at = k;
    long long i = 0;
    for (; i + 32 <= n; i += 32) {
      const __m256i* v = reinterpret_cast<const __m256i*>(s + i);
      // Saturated to bytes: a character of 0 to 255 stays as it is, one beyond becomes 255.
      const __m256i bytes = _mm256_permutevar8x32_epi32(
          _mm256_packus_epi16(_mm256_packs_epi32(_mm256_loadu_si256(v), _mm256_loadu_si256(v + 1)),
                              _mm256_packs_epi32(_mm256_loadu_si256(v + 2), _mm256_loadu_si256(v + 3))),
          order);
      unsigned m = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, term)));
      if (both) {
        // A CR ends a line unless an LF follows it (in this step or as the next one's first).
        unsigned crs = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, cr)));
        crs &= ~(m >> 1);
        if ((crs >> 31) && i + 32 < n && s[i + 32] == L'\n') crs &= 0x7fffffffu;
        m |= crs;
      }
      if (!m) continue;
      if (room < at + 36) {
        const size_t held = starts.capacity();
        starts.resize(at + 36 <= held ? std::min(held, at + 4096) : std::max(at + 36, 2 * room));
        room = starts.size();
        out = starts.data();
      }
      // Four starts a turn: those past the step's last are written into the room above it,
      // which the next ones or the final size leave no trace of.
      const size_t found = size_t(_mm_popcnt_u32(m));
      for (size_t w = at; w < at + found; w += 4) {
        out[w] = i + _tzcnt_u32(m) + 1;
        m = _blsr_u32(m);
        out[w + 1] = i + _tzcnt_u32(m) + 1;
        m = _blsr_u32(m);
        out[w + 2] = i + _tzcnt_u32(m) + 1;
        m = _blsr_u32(m);
        out[w + 3] = i + _tzcnt_u32(m) + 1;
        m = _blsr_u32(m);
      }
      at += found;
    }
    k = at;
    return i;
  }
#endif

  bool SetText(const wchar_t* t, long long n) override {
    text.assign(t, t + n);
    FindLineStarts();
    firstVisible = 0;
    firstRow = 0;
    changedSinceCheck = true;
    ++setTextCalls;
    return true;
  }
  qmWideRoom* TextRoom() override { return takesRoom ? &room : nullptr; }
  bool SetTextInRoom(long long n, bool) override {
    if (!takesRoom || n < 0 || static_cast<long long>(room.size()) <= n) return false;
    text.swap(room);
    text.resize(static_cast<size_t>(n));
    FindLineStarts();
    firstVisible = 0;
    changedSinceCheck = true;
    ++setTextCalls;
    return true;
  }
  long long GetTextLength() const override { return static_cast<long long>(text.size()); }
  long long GetTextRange(std::vector<wchar_t>& out, long long from, long long to) const override {
    from = std::clamp(from, 0LL, GetTextLength());
    to = std::clamp(to, from, GetTextLength());
    out.assign(text.begin() + from, text.begin() + to);
    return to - from;
  }
  bool GetOffsetData(qmFileEncoding enc, std::vector<uint8_t>& bytes, qmByteOwners& table) override {
    std::vector<char> b;
    std::vector<int> t;
    long long consumed = 0, produced = 0;
    if (text.empty()) {
      bytes.clear();
      table.clear();
      return true;
    }
    if (!FromUnicode(enc, text.data(), text.size(), b, consumed, produced, &t)) return false;
    bytes.assign(b.begin(), b.end());
    table.clear();
    table.Append(t.data(), t.size(), 0);
    return true;
  }
  bool IsModifiedSinceLastCheck() override {
    const bool was = changedSinceCheck;
    changedSinceCheck = false;
    return was;
  }
  bool IsModified() const override { return modified; }
  void Modify(bool on) override { modified = on; }

  long long LineFromChar(long long index) const override { return segLine + LocalLine(index); }
  long long LineIndex(long long line) const override {
    const long long l = std::clamp(line - segLine, 0LL, static_cast<long long>(starts.size()) - 1);
    return starts[size_t(l)];
  }
  long long LastLineNumber() const override { return segLine + static_cast<long long>(starts.size()) - 1; }
  void SetSegLineNum(long long first, bool, bool end) override {
    segLine = first;
    atEnd = end;
  }
  void SetSegLineNumKnown(bool known, long long delta) override {
    segLineKnown = known;
    segLine += delta;
  }
  bool IsLastSegment() const override { return atEnd; }

  long long LinesPerPage(bool) const override { return lpp; }
  long long GetFirstVisibleLinePos() const override { return RowStart(TopRow()); }
  long long GetLastVisibleLinePos() const override { return RowStart(TopRow() + lpp - 1); }
  void SetFirstVisibleLinePos(long long index) override {
    firstVisible = LocalLine(index);
    firstRow = wideLines.empty() ? 0 : (index - starts[size_t(firstVisible)]) / rowWidth;
  }
  long long LinePositionFromFirstVisibleLine(long long index) const override { return RowOf(index) - TopRow(); }
  bool LineScroll(long long rows) override {
    SetTopRow(TopRow() + rows);
    return true;
  }
  bool MinScrollReloadPos(bool down, long long& index) const override {
    index = RowStart(TopRow() + (down ? lpp + 2 : -lpp - 2));
    return true;
  }
  void PosToScrollInfo(long long index, long long& line, long long& count) const override {
    line = RowOf(index);
    count = RowCount();
  }

  long long NumCarets() const override { return static_cast<long long>(carets.size()); }
  long long GetCurPos(long long caret) const override { return carets[size_t(caret)]; }
  qmViewCaretCtrl* caretList = nullptr;
  qmViewCaretCtrl* Carets() override { return caretList; }
  void RemoveCaret(long long index) override {
    if (index < 0) carets.resize(1);
  }

  bool IsFrozen() const override { return frozen; }
  void Freeze() override { frozen = true; }
  void Thaw() override { frozen = false; }
  bool IsInited() const override { return true; }
  int paints = 0;
  void PaintAll() override { ++paints; }

  // The find targets and find range the view sent, in segment indices; the segment search.
  std::vector<std::pair<long long, long long>> shownTargets;
  long long rangeShown[4] = {-1, -1, -1, -1};
  void ClearFindTargets() override { shownTargets.clear(); }
  void AddFindTarget(long long start, long long end) override { shownTargets.emplace_back(start, end); }
  void SetFindRange(long long start, long long end, long long first, long long last) override {
    rangeShown[0] = start, rangeShown[1] = end, rangeShown[2] = first, rangeShown[3] = last;
  }
  bool FindNext(long long first, long long end, FINDSTRUCT* request, long long& matchStart,
                long long& matchEnd) override {
    return qmSegmentScan::FindNext(text.data(), GetTextLength(), first, end, request, matchStart, matchEnd);
  }

  void SetFileType(long long, long long) override {}
  void SetCommentType(long long) override {}
  void SetLineType(int type) override {
    lineType = type;
    FindLineStarts();
    firstVisible = std::min<long long>(firstVisible, static_cast<long long>(starts.size()) - 1);
    firstRow = 0;
  }
  void SetEncoding(qmFileEncoding) override {}
  void SetInsertMode(bool) override {}
  void SetShowCodes(bool, bool, bool) override {}
  void DisplayLineNumbers(bool) override {}
  void SetRulerOptions(bool, bool) override {}
  void SetColumnMarkers(const long long*, const bool*) override {}
  void ShowColumnMarkers(bool) override {}
  void SetNoScrollColumnMarkers(bool) override {}
  bool SetWordWrap(bool, long long, long long) override { return true; }
  void SetTabStops(const std::vector<long long>&) override {}
};
