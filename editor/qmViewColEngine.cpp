// The rectangular block engine: one pass over the lines of a block, each line rebuilt by the
// block arithmetic, the rebuilt lines written back chunk by chunk through the view's edit
// pipeline inside one undo group, with the column selection restored by undo and redo. A cut
// through the file instead writes the file anew in the same pass.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <wx/intl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Abortable.h"
#include "LargePages.h"
#include "qmFileRewrite.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmUndoMemory.h"
#include "qmUndoRecord.h"
#include "qmUndoView.h"
#include "qmxLCITextPositionInfo.h"
#include "UnicodeConverter.h"

namespace {

const char* const kColEngineLineEnd = "Error line ending not found";
const char* const kColEngineWriteError = "Column read/write error";
// Blocks over ranges from this size on take their undo room at once.
constexpr long long kColReserveMin = 4LL << 20;
// The most characters of a copied block taken ahead; a larger block grows as it is built.
constexpr long long kColBlockReserveMax = 256LL << 20;
// A block's room from this size on is faulted in by a worker a little ahead of the lines copied:
// the kernel clears every page it gives, which the copy would otherwise wait for (a tenth of a
// 10-column cut over a million lines, 11 MB of block).
constexpr size_t kColBlockAheadMin = size_t(4) << 20;
// Each rewritten chunk that changes the length of the file moves the rest of the file once: a
// change over the working file reads at least this share of its range at a time (up to the
// most below), so the moves cost a bounded number of passes over the file, not one per chunk.
constexpr long long kColChangePieces = 16;
constexpr long long kColChangeChunkMax = 32LL << 20;
// The widest block whose lines of ASCII bytes are taken in a run (each line asks the block for
// the room it may take as UTF-8).
constexpr long long kColByteRunWidthMax = 1LL << 16;

// Walks the lines of text read from the file: each line's characters, its first tab (from the
// line's start; its length without one) and its terminator.
struct ColEngineLine {
  long long start = 0, length = 0, firstTab = 0, terminator = 0;
};

// The next complete line of text[at..n): false when the line's terminator is not all there
// (a CR at the end may be the first half of CR LF) and more of the file follows.
bool ColEngineNextLine(const wchar_t* text, long long n, long long at, bool atFileEnd, ColEngineLine& line) {
  const long long i = at + qmColLineLengthAndTab(text + at, n - at, line.firstTab);
  line.start = at;
  line.length = i - at;
  if (i == n) {
    line.terminator = 0;
    return atFileEnd;
  }
  if (text[i] == L'\r') {
    if (i + 1 < n) {
      line.terminator = text[i + 1] == L'\n' ? 2 : 1;
      return true;
    }
    line.terminator = 1;
    return atFileEnd;
  }
  line.terminator = 1;
  return true;
}

// The same over a chunk of ASCII bytes that holds no CR and no tab: its lines end at LF.
bool ColEngineNextLine(const char* text, long long n, long long at, bool atFileEnd, ColEngineLine& line) {
  const void* lf = std::memchr(text + at, '\n', size_t(n - at));
  const long long i = lf ? static_cast<const char*>(lf) - text : n;
  line.start = at;
  line.length = line.firstTab = i - at;
  line.terminator = i < n ? 1 : 0;
  return i < n || atFileEnd;
}

// Whether the n bytes of an ASCII chunk can be walked as they stand: no zero (read as a
// stand-in), CR or tab among them. `plain`: the read found neither a zero nor a CR in them.
bool ColEnginePlainAscii(const char* bytes, long long n, bool plain) {
  if (std::memchr(bytes, '\t', size_t(n))) return false;
  return plain || (!std::memchr(bytes, '\0', size_t(n)) && !std::memchr(bytes, '\r', size_t(n)));
}

// Short copies of ASCII lines go sixteen bytes at a time: what they write past the bytes asked
// for (up to this many) and read past them must lie in the room and the text.
constexpr size_t kColShortCopy = 16;

// The length of the line at text[at..n) up to its LF; -1 when no LF follows. Thirty-two bytes a
// test while they lie in the text (most lines end in the first), then sixteen.
inline long long ColEngineFindLf(const char* text, long long at, long long n) {
  long long i = at;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 32 <= n; i += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 16));
    const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(low, lf))) |
                          (unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(high, lf))) << 16);
    if (hits) return i + __builtin_ctz(hits) - at;
  }
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    if (hits) return i + __builtin_ctz(hits) - at;
  }
#endif
  const void* found = std::memchr(text + i, '\n', size_t(n - i));
  return found ? static_cast<const char*>(found) - (text + at) : -1;
}

// n bytes from `from` to `to` in steps of sixteen, writing and reading up to kColShortCopy past
// them.
inline void ColEngineShortCopy(char* to, const char* from, size_t n) {
#if defined(__SSE2__)
  for (size_t i = 0; i < n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
  std::memcpy(to, from, n);
#endif
}

// A line's block: its `count` bytes from `from`, then spaces up to `width`. `readAhead`: sixteen
// bytes can be read from `from`; the room takes kColShortCopy bytes past the width.
inline void ColEnginePutPadded(char* to, const char* from, long long count, long long width, bool readAhead) {
#if defined(__SSE2__)
  if (width <= 16 && readAhead) {
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i taken = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(count)));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(_mm_and_si128(taken, bytes), _mm_andnot_si128(taken, _mm_set1_epi8(' '))));
    return;
  }
#endif
  std::memcpy(to, from, size_t(count));
  std::memset(to + count, ' ', size_t(width - count));
}

}  // namespace

long long qmViewCol::SaveColumnSelection(qmUndoView* undo, long long pos, long long line1, long long line2,
                                         long long column1, long long column2) {
  qmDocumentCore* doc = core.Document();
  if (!undo || !doc) return -1;
  using namespace qmUndoRecord;
  // The record's selection fields, laid out at their offsets; the payload part is stored.
  alignas(8) uint8_t base[kSelectionRecordSize] = {};
  Put<uint8_t>(base, kSelValid, 1);
  Put<uint8_t>(base, kSelColumn, 1);
  Put<uint8_t>(base, kSelDirection, 1);
  Put<int32_t>(base, kSelColumn1, int32_t(column1));
  Put<int32_t>(base, kSelColumn2, int32_t(column2));
  Put<int64_t>(base, kSelBlockStart, line1);
  Put<int64_t>(base, kSelBlockEnd, line2);
  Put<int64_t>(base, kSelAnchor, pos);
  Put<int64_t>(base, kSelCaret, pos);
  const int64_t before = doc->UndoSteps();
  doc->SaveUndo(undo, UNDO_SELECTION, pos, reinterpret_cast<const wchar_t*>(base + kPayload), kSelectionPayloadSize,
                nullptr, false, true, -1, -1, 0, 0);
  // The record is the last one made (a group's lazy start may come before it).
  return doc->UndoSteps() > before ? doc->UndoSteps() - kSelectionRecordSize : -1;
}

long long qmViewCol::ColBackspaceAllTabs(long long rangeStart, long long rangeEnd, long long column) {
  const unsigned pane = core.ActivePane();
  qmColBackspaceReach reach(column, Tabs());
  const long long size = core.GetFileSizeOnPane(pane);
  rangeEnd = std::min(rangeEnd, size);
  long long cur = rangeStart;
  std::vector<wchar_t> text;
  while (cur < rangeEnd) {
    const long long to = std::min(rangeEnd, cur + chunkBytes);
    if (core.GetTextOnPane(pane, text, cur, to) <= 0) break;
    const bool last = to >= rangeEnd;
    long long at = 0;
    ColEngineLine line;
    while (at < static_cast<long long>(text.size()) &&
           ColEngineNextLine(text.data(), static_cast<long long>(text.size()), at, last, line)) {
      reach.AddLine(text.data() + line.start, line.length);
      at = line.start + line.length + line.terminator;
    }
    if (at == 0) break;  // a line longer than a read
    cur = core.String2FilePos(cur, at, text.data());
  }
  return reach.Result();
}

bool qmViewCol::CutCopyPasteColumn(int cmd, long long pos1, long long pos2, long long column1, long long column2,
                                   const wchar_t* text, bool flag, const qmColumnNumbers* numbers) {
  qmDocumentCore* doc = core.Document();
  if (!doc || cmd < qmColCut || cmd > qmColRight) return false;
  const unsigned pane = core.ActivePane();
  const bool changing = cmd != qmColCopy;
  if (changing && (doc->IsReadOnly() || core.Data(pane).hexMode)) return false;
  if (cmd == qmColNumbers && !numbers) return false;

  // Set-up.
  const long long firstVisible = core.FileFirstVisLinePosOnPane(pane);
  const long long overstrikeSetting = host.ColumnOverstrike();
  const bool overstrike = overstrikeSetting == 2 || (overstrikeSetting == 1 && !host.InsertModeOnPane(pane));
  const qmFileEOL eol = doc->GetEOLType();
  const std::wstring terminator = eol == qmEOL_CRLF ? L"\r\n" : (eol == qmEOL_CR ? L"\r" : L"\n");
  const char narrowTerminator[2] = {static_cast<char>(terminator[0]),
                                    terminator.size() == 2 ? static_cast<char>(terminator[1]) : '\0'};
  long long line1 = 0, line2 = 0, lastLineEnd = -1;
  const long long blockEnd = std::max(pos1, pos2);
  // A copy, and a cut written anew, read their lines once: where finding the block's last line
  // would read the file up to it first, the lines are counted as they are walked (other commands
  // count them first, below).
  GetColumnBlockLines(pane, std::min(pos1, pos2), blockEnd, line1, line2, lastLineEnd,
                      cmd != qmColCopy && cmd != qmColCut);
  bool linesUnknown = line2 < 0;
  const long long rangeStart = core.GetOffsetOfLineOnPane(pane, line1);
  long long left = std::min(column1, column2), right = std::max(column1, column2);
  left = std::max(0LL, left);
  right = std::max(left, right);
  if (cmd == qmColCut && left == right) return false;

  // Text preparation.
  qmColPasteText paste;
  long long insertWidth = 0;
  if (cmd == qmColPaste || cmd == qmColInsert) {
    const long long n = text ? std::min<long long>(static_cast<long long>(std::wcslen(text)), kMaxInsert) : 0;
    paste = qmColSplitText(text, n, left, Tabs());
    if (cmd == qmColInsert && paste.lines.empty()) paste.lines.emplace_back();
    insertWidth = paste.lines.empty() ? 0 : qmColTextWidth(paste.lines.back().data(),
                                                           static_cast<long long>(paste.lines.back().size()), left, Tabs());
    if (cmd == qmColPaste && paste.lines.empty()) return false;
  }
  // Insert keeps its text whole on every line, line breaks written as the file's terminator.
  std::wstring insertText;
  if (cmd == qmColInsert)
    for (size_t k = 0; k < paste.lines.size(); ++k) insertText += (k ? terminator : L"") + paste.lines[k];

  qmUndoView* undo = host.ColumnUndoView();

  // A one-line text at the very end of the file replaces the selection.
  if ((cmd == qmColPaste || cmd == qmColInsert) && paste.lines.size() == 1 &&
      rangeStart >= core.GetFileSizeOnPane(pane)) {
    const std::wstring& t = paste.lines[0];
    return core.ReplaceSelectOnPane(pane, t.data(), static_cast<long long>(t.size()), true, false, false, -1, -1,
                                    false, 0, false);
  }

  // Adjusting the block.
  if (cmd == qmColBackspace && left != right) cmd = qmColDelete;
  if (cmd == qmColDelete && left == right) {
    right = left + 1;
  } else if (cmd == qmColBackspace) {
    if (left > 0) {
      const long long rangeEnd = lastLineEnd >= 0 ? lastLineEnd : core.GetOffsetOfLineOnPane(pane, line2 + 1);
      right = left;
      left = std::max(0LL, ColBackspaceAllTabs(rangeStart, std::max(rangeEnd, rangeStart), left));
    } else {
      right = 1;
    }
  }
  const long long originalRight = right;
  if (overstrike && (cmd == qmColPaste || cmd == qmColInsert))
    right = left + (cmd == qmColPaste ? qmColTextWidth(paste.lines[0].data(),
                                                       static_cast<long long>(paste.lines[0].size()), left, Tabs())
                                      : qmColTextWidth(insertText.data(), static_cast<long long>(insertText.size()),
                                                       left, Tabs()));

  long long lineCount =
      cmd == qmColPaste ? static_cast<long long>(paste.lines.size()) : (linesUnknown ? 0 : line2 - line1 + 1);
  const long long lastLine = line1 + lineCount - 1;
  long long rangeEnd = std::max(rangeStart, linesUnknown || (lastLine == line2 && lastLineEnd >= 0)
                                                ? lastLineEnd
                                                : core.GetOffsetOfLineOnPane(pane, lastLine + 1));
  const bool wholeFileWork = !core.IsFileRangeInSegmentOnPane(pane, rangeStart, rangeEnd);
  // A cut through the file writes the file anew in one pass: each line's kept bytes are copied
  // as they stand into a new file that takes the working file's place when complete, where a
  // cut chunk by chunk in place moved the rest of the file for every chunk. The history records
  // the cut as one run of replacements, keeping the old file instead of its texts where it can.
  // The Unicode forms only, where a character's bytes stand for it wherever they lie.
  const qmFileEncoding encoding = doc->GetEncoding();
  const bool unicodeForm = encoding == qmENCODING_UTF8 || encoding == qmENCODING_UTF16LE ||
                           encoding == qmENCODING_UTF16BE || encoding == qmENCODING_UTF32LE ||
                           encoding == qmENCODING_UTF32BE;
  qmFile& workFile = doc->GetWorkingFile();
  qmFileRewrite rewrite(*doc);
  const bool streaming = cmd == qmColCut && !overstrike && wholeFileWork && unicodeForm && workFile.IsOpened() &&
                         core.Host().UpdateFile() && rewrite.Begin(rangeStart);
  // A copy, and a cut written anew, walk a UTF-8 chunk of ASCII without CR or tab as its bytes
  // (a chunk of other text is decoded); the lines that the index counts then end at LF.
  const bool bytesWay = (cmd == qmColCopy || streaming) && encoding == qmENCODING_UTF8 &&
                        doc->GetLineIndex().CountReturns(L"\n", 1) == 1;
  // A cut in place takes its lines as the line index counts them, before it starts.
  if (linesUnknown && cmd == qmColCut && !streaming) {
    line2 = line1 + doc->GetLineIndex().NumberOfLines(rangeStart, blockEnd);
    lineCount = line2 - line1 + 1;
    linesUnknown = false;
  }
  const bool countedAsWalked = linesUnknown;
  std::unique_ptr<qmRewriteReadOnlyLock> readOnlyLock;
  if (streaming) readOnlyLock = std::make_unique<qmRewriteReadOnlyLock>(*doc);
  const long long sizeBefore = doc->GetFileSize();
  const long long readBytes =
      changing && wholeFileWork && !streaming
          ? std::max(chunkBytes, std::min((rangeEnd - rangeStart) / kColChangePieces, kColChangeChunkMax))
          : chunkBytes;
  Abortable* abort = wholeFileWork ? host.ColumnAbortable() : nullptr;
  long long numberWidth = 0;
  long long number = 0;
  if (cmd == qmColNumbers) {
    numberWidth = qmColNumberWidth(*numbers, lineCount);
    number = numbers->first;
  }

  const qmDocumentUndo::HistoryMark mark = doc->MarkHistory();
  long long selectionRecord = -1;
  // The history holds room for the texts of every chunk: each chunk's is faulted in while the
  // chunk is read and rebuilt.
  bool textsReserved = false;
  if (changing && undo) {
    doc->SaveUndo(undo, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
    // Lines still to be counted: the record takes the block's last line once they are.
    selectionRecord = SaveColumnSelection(undo, std::min(pos1, pos2), line1, linesUnknown ? line1 : line2, column1, column2);
    // A large block records the whole range once as replaced text and about as much as new
    // text: the history takes that room at once rather than growing and copying it chunk by
    // chunk. A character takes at least one byte, so the range's bytes bound its units.
    const long long rangeBytes = rangeEnd - rangeStart;
    if (streaming) {
      doc->StartOrStopMultiUndo(undo, rangeStart, true, -1, false, 0);
      // Without the old file kept the run holds the replaced texts and the new ones.
      if (!doc->KeepOldFileForRun(rangeBytes) && rangeBytes >= kColReserveMin)
        doc->ExpectMultiUndo(rangeBytes * 2 + rangeBytes / 4);
    } else if (rangeBytes >= kColReserveMin) {
      const long long units = rangeBytes + (rangeBytes / readBytes + 2) * 2;
      textsReserved =
          doc->ReserveUndoTexts(units, cmd == qmColCut || cmd == qmColDelete || cmd == qmColBackspace ? units : 0);
      // A text of characters under 256 takes a byte each.
      if (textsReserved) doc->FaultInUndoTexts(readBytes, readBytes);
    }
  }

  const bool cutStretches = cmd == qmColCut && !overstrike;
  host.BusyCursor(true);
  const auto began = std::chrono::steady_clock::now();
  bool progressShown = false;
  // The block is built as UTF-8, a quarter of the room of wide text for most files; a block that
  // reaches a character UTF-8 cannot carry goes over to wide text from there on.
  qmPlainTable<char> narrowBlock;
  bool narrow = true;
  std::wstring block;
  std::wstring rebuilt;
  // A cut's new text: the stretches it keeps, put together where their room was taken at once.
  qmPlainTable<wchar_t> cutText;
  // A cut written anew: the chunk's bytes as read (`rawCount` of them, the first byte of each
  // character at rawOffsets, null where each takes one), and the bytes it keeps.
  const char* rawBytes = nullptr;
  const int* rawOffsets = nullptr;
  long long rawCount = 0;
  qmPlainTable<char> cutBytes;
  std::vector<char> rawCopy;
  std::wstring wideLine;  // a line of bytes for a block gone over to wide text
  // Each changed chunk of a cut written anew: where it lies in the new file, its old length and
  // the change of length, for the positions that follow the edit once the new file is in place.
  struct StreamedChunk {
    long long at, oldLength, delta;
  };
  std::vector<StreamedChunk> streamed;
  long long streamGrowth = 0;
  std::wstring content;
  std::vector<wchar_t> chunk;
  qmDecodeRoom chunkRoom;
  // Declared after the block, so that it ends before the block is freed.
  qmUndoFaultAhead blockAhead;
  bool changed = false, failed = false, cancelled = false, lineEndMissing = false;
  long long cur = rangeStart;
  // The line `cur` lies on, by the file's line rule: through the file each chunk's undo step
  // takes its line facts from it and the text, rather than from a line index of the whole file.
  long long curLine = line1;
  const qmLineIndex& lines = doc->GetLineIndex();
  // The terminator the line index counts: lines the block reads are counted as the index counts
  // them, so that a copy counting its lines as it goes ends on the line the index gives.
  const wchar_t indexTerminator = lines.CountReturns(L"\r", 1) == 1 ? L'\r' : L'\n';
  long long done = 0;
  bool retryFull = false;
  // The characters of a read cut short at the block's end, when it is taken again at full size
  // while the lines are counted as they go: the lines of the block begin before them.
  long long retryChars = -1;
  // The copied block holds at most the block's columns of each line and a terminator.
  // (ASCII takes a byte a character: that is the room taken ahead; other text grows it.)
  const auto reserveBlock = [&](long long lineTotal) {
    qmReserveLarge(narrowBlock, size_t(std::min(kColBlockReserveMax, lineTotal * (right - left + static_cast<long long>(
                                                                                       terminator.size())))));
    // The block's room is fresh pages filled from its start, taken as large pages where the
    // kernel gives them on advice: a worker faults a large one in a little ahead of the lines
    // copied so far, so that the copy does not wait for each page.
    if (narrowBlock.capacity() >= kColBlockAheadMin) {
      blockAhead.Start(narrowBlock.data(), narrowBlock.capacity());
      blockAhead.Filled(narrowBlock.size());
    }
  };
  // The block from here on as wide text: what was built so far decoded into it.
  const auto widenBlock = [&]() {
    blockAhead.Stop();
    narrow = false;
    qmReserveLarge(block, narrowBlock.capacity());
    block.resize(narrowBlock.size());
    size_t produced = 0;
    DecodeWellFormedUtf8Prefix(narrowBlock.data(), narrowBlock.size(), &block[0], nullptr, L'\0', produced);
    block.resize(produced);
    qmPlainTable<char>().swap(narrowBlock);
  };
  // Lines counted as they go: the room is taken at the first read, for as many lines again in
  // each as many bytes of the block as that read holds, and a little more.
  bool estimateBlock = linesUnknown;
  const auto moreLines = [&]() {
    return linesUnknown ? cur < rangeEnd || blockEnd >= core.GetFileSizeOnPane(pane) : done < lineCount;
  };
  try {
    if ((cmd == qmColCut || cmd == qmColCopy) && !linesUnknown) reserveBlock(lineCount);
    while (moreLines()) {
      if (abort && abort->CheckAbort()) {
        cancelled = true;
        break;
      }
      if (wholeFileWork && !progressShown && std::chrono::steady_clock::now() - began > std::chrono::milliseconds(500))
        progressShown = true;
      if (progressShown)
        host.ColumnProgress(linesUnknown ? int(100 * (cur - rangeStart) / std::max(1LL, rangeEnd - rangeStart))
                                         : int(100 * done / std::max(1LL, lineCount)));

      const long long size = core.GetFileSizeOnPane(pane);
      // Reads stop at the block's end when the lines ahead are known to lie before it; a read
      // without a whole line in it is taken again at full size.
      const long long fullTo = std::min(size, cur + readBytes);
      long long to = std::min(fullTo, std::max(rangeEnd, cur + 1));
      if (retryFull) to = fullTo;
      const long long blockChars = retryFull ? retryChars : -1;
      retryFull = false;
      chunk.clear();
      // The lines are taken where the file decoded them. An edit hands the lines it replaces to
      // the edit pipeline, which may read the file itself: it keeps that room until its next
      // read, and the file decodes into the one it kept before.
      const wchar_t* chunkText = nullptr;
      long long n = 0;
      if (to > cur && streaming) {
        // Straight from the working file, which stays as it is until the new file replaces it.
        long long start = cur, end = 0;
        qmDecodedText decoded;
        if (!workFile.ReadToUnicodeInPlace(to - cur, start, end, decoded, false, true, bytesWay) || start != cur ||
            decoded.count == 0) {
          failed = true;
          break;
        }
        if (!decoded.text && !ColEnginePlainAscii(workFile.LastReadBytes(), end - start, workFile.LastReadPlainAscii()) &&
            !workFile.DecodeLastRead(decoded)) {
          failed = true;
          break;
        }
        chunkText = decoded.text;
        n = static_cast<long long>(decoded.count);
        rawBytes = workFile.LastReadBytes();
        rawCount = end - start;
        rawOffsets = rawCount == n ? nullptr : workFile.LastReadOffsets();
        if (rawCount != n && !rawOffsets) {
          failed = true;
          break;
        }
      } else if (to > cur) {
        n = core.ReadFileTextInPlaceOnPane(pane, cur, to, chunkText, changing ? &chunkRoom : nullptr, bytesWay);
        if (n > 0 && !chunkText && !ColEnginePlainAscii(workFile.LastReadBytes(), n, workFile.LastReadPlainAscii())) {
          qmDecodedText decoded;
          n = workFile.DecodeLastRead(decoded) ? static_cast<long long>(decoded.count) : 0;
          chunkText = decoded.text;
        }
        if (n < 0) {
          n = core.GetTextOnPane(pane, chunk, cur, to);
          chunkText = chunk.data();
        }
        if (n <= 0) {
          failed = true;
          break;
        }
      }
      const bool atFileEnd = to >= size;
      const bool fullRead = to == fullTo;
      if (estimateBlock) {
        estimateBlock = false;
        const long long returns =
            chunkText ? lines.CountReturns(chunkText, n) : lines.CountReturns(workFile.LastReadBytes(), n);
        const double perByte = static_cast<double>(std::max(1LL, returns)) /
                               static_cast<double>(std::max(1LL, to - cur));
        reserveBlock(static_cast<long long>(perByte * static_cast<double>(rangeEnd - rangeStart) * 1.0625) + 16);
      }
      rebuilt.clear();
      cutText.clear();
      // A cut keeps at most the characters read: its room is taken once at that size, rather
      // than grown (and copied to fresh pages) step by step.
      if (cutStretches && !streaming && cutText.capacity() < size_t(n)) cutText.reserve(size_t(n));
      cutBytes.clear();
      // (With room past them for the short copies of the lines taken in a run.)
      if (streaming && cutBytes.capacity() < size_t(rawCount) + kColShortCopy)
        cutBytes.reserve(size_t(rawCount) + kColShortCopy);
      // The byte of the chunk where its character `i` begins.
      const auto rawAt = [&](long long i) { return i >= n ? rawCount : rawOffsets ? rawOffsets[i] : i; };
      long long keptByte = 0;
      long long at = 0;
      // A cut (not overstruck) keeps everything but the blocks: what lies between one line's
      // block and the next goes over as one stretch, from `kept` on.
      long long kept = 0;
      ColEngineLine line;
      bool lastOfFile = false;
      // The terminators of the lines taken that the line index counts.
      long long readReturns = 0;
      // Lines counted as they go are those the read holds (up to the block's end), and the empty
      // line after the file's last terminator when the block ends there.
      const long long readLines = blockChars >= 0 ? blockChars : n;
      const bool emptyLast = atFileEnd && blockEnd >= size;
      bool counting = linesUnknown;
      // A copy or a cut written anew over ASCII bytes takes its LF-ended lines in a tight run
      // while the block has room for a line without growing: each line's block (padded to the
      // block's width) and terminator, and before it the kept bytes since the last block. The
      // index then counts every line end (no CR, and it counts LF), so that a line's count takes
      // no test of its own. The rest (a line the block must grow for, the file's last line, the
      // line rules of the other commands) goes line by line below.
      const long long blockWidth = right - left;
      const bool byteRuns = narrow && indexTerminator == L'\n' && blockWidth <= kColByteRunWidthMax &&
                            (cmd == qmColCopy || (cutStretches && streaming && !rawOffsets));
      // The room a line of the block may take as UTF-8 (as below), and what a short copy may
      // write past the line's bytes.
      const size_t lineRoom = size_t(5 * blockWidth + 2) + kColShortCopy;
      const auto byteRun = [&](const char* text) {
        // The run works on locals: a store through the byte pointers could otherwise be one to
        // the counts, which would then be read again after every line.
        const size_t eolCount = terminator.size();
        const char eol0 = narrowTerminator[0], eol1 = narrowTerminator[1];
        const bool byChars = counting, cutting = cutStretches;
        const long long limit = byChars ? readLines : lineCount, chunkEnd = n, from0 = left, to0 = right;
        const long long width = blockWidth;
        long long a = at, d = done, kb = keptByte, length = -1;
        char* const blockStart = narrowBlock.data() + narrowBlock.size();
        char* out = blockStart;
        char* const outEnd = narrowBlock.data() + narrowBlock.capacity();
        char* const cutStart = cutting ? cutBytes.data() + cutBytes.size() : nullptr;
        char* cutOut = cutStart;
        char* const cutEnd = cutting ? cutBytes.data() + cutBytes.capacity() : nullptr;
        while ((byChars ? a : d) < limit && size_t(outEnd - out) >= lineRoom) {
          const long long len = ColEngineFindLf(text, a, chunkEnd);
          if (len < 0) break;
          const long long from = std::min(from0, len), to = std::min(to0, len);
          const size_t kept = cutting ? size_t(a + from - kb) : 0;
          if (cutting && size_t(cutEnd - cutOut) < kept) break;
          ColEnginePutPadded(out, text + a + from, to - from, width,
                             a + from + static_cast<long long>(kColShortCopy) <= chunkEnd);
          out[width] = eol0;
          if (eolCount == 2) out[width + 1] = eol1;
          out += width + static_cast<long long>(eolCount);
          if (cutting) {
            if (size_t(cutEnd - cutOut) >= kept + kColShortCopy &&
                kb + static_cast<long long>(kept + kColShortCopy) <= chunkEnd)
              ColEngineShortCopy(cutOut, text + kb, kept);
            else
              std::memcpy(cutOut, text + kb, kept);
            cutOut += kept;
            kb = a + to;
          }
          length = len;
          a += len + 1;
          ++d;
        }
        if (d == done) return;
        narrowBlock.Commit(size_t(out - blockStart));
        if (cutting) cutBytes.Commit(size_t(cutOut - cutStart));
        readReturns += d - done;
        done = d;
        at = a;
        keptByte = kb;
        line.start = a - length - 1;
        line.length = line.firstTab = length;
        line.terminator = 1;
      };
      // The chunk's lines, walked as its characters or as its ASCII bytes.
      const auto walkLines = [&](const auto* text) {
        using Char = std::remove_const_t<std::remove_pointer_t<decltype(text)>>;
        constexpr bool kWide = std::is_same_v<Char, wchar_t>;
        while (counting ? at < readLines || (emptyLast && at == n) : done < lineCount) {
          if constexpr (!kWide) {
            if (byteRuns && at < n) {
              const long long before = done;
              byteRun(text);
              if (done != before) continue;
            }
          }
          if (at >= n && !(atFileEnd && (at == 0 || line.terminator > 0))) break;
          if (!ColEngineNextLine(text, n, at, atFileEnd, line)) break;
          const Char* s = text + line.start;
          qmColLineBlock b;
          if constexpr (kWide)
            b = qmColFindBlockInLine(s, line.length, left, right, Tabs(), line.firstTab);
          else
            b = qmColFindUntabbedBlock(line.length, left, right);
          switch (cmd) {
            case qmColCopy:
            case qmColCut:
              // A line takes at most its characters, the block's width in spaces and a terminator;
              // the worker ends before a line could move the block.
              // (As UTF-8, each of its characters takes up to four bytes.)
              if (blockAhead.Running() &&
                  narrowBlock.capacity() - narrowBlock.size() <
                      size_t(4 * std::min(line.length, right - left) + (right - left) + 2))
                blockAhead.Stop();
              if constexpr (kWide) {
                if (narrow && !qmColAppendBlockUtf8(s, b, left, right, narrowBlock)) widenBlock();
              } else if (narrow) {
                qmColAppendBlockAscii(s, b, left, right, narrowBlock);
              }
              if (narrow) {
                narrowBlock.push_back(static_cast<char>(terminator[0]));
                if (terminator.size() == 2) narrowBlock.push_back(static_cast<char>(terminator[1]));
              } else {
                if constexpr (kWide) {
                  qmColAppendBlockText(s, b, left, right, block);
                } else {
                  wideLine.assign(s, s + line.length);
                  qmColAppendBlockText(wideLine.data(), b, left, right, block);
                }
                if (terminator.size() == 1)
                  block.push_back(terminator[0]);
                else
                  block += terminator;
              }
              break;
            default:
              break;
          }
          if (cutStretches && streaming) {
            const long long from = rawAt(line.start + b.from);
            cutBytes.append(rawBytes + keptByte, size_t(from - keptByte));
            keptByte = rawAt(line.start + b.to);
          } else if constexpr (kWide) {
            if (cutStretches) {
              cutText.append(text + kept, size_t(line.start + b.from - kept));
              kept = line.start + b.to;
            } else if (changing) {
              bool rewrite = true;
              content.clear();
              switch (cmd) {
                case qmColPaste: {
                  content = paste.lines[size_t(done)];
                  const long long w = qmColTextWidth(content.data(), static_cast<long long>(content.size()), left, Tabs());
                  if (w < paste.width) content.append(size_t(paste.width - w), L' ');
                  break;
                }
                case qmColInsert:
                  content = insertText;
                  break;
                case qmColNumbers:
                  content = qmColNumberText(number, numberWidth, numbers->leadingZeros, numbers->decimal);
                  number += numbers->increment;
                  break;
                case qmColLeft:
                case qmColCentre:
                case qmColRight:
                  if (b.endCol < left) {
                    rewrite = false;
                  } else {
                    qmColAppendBlockText(s, b, left, right, content);
                    qmColJustify(cmd, content, static_cast<long long>(content.size()), b.fromCol, right, Tabs());
                  }
                  break;
                default:
                  break;
              }
              if (rewrite)
                qmColRebuildLine(cmd, s, line.length, b, left, overstrike, content, rebuilt);
              else
                rebuilt.append(s, s + line.length);
              // The line's own terminator, most often one character.
              const wchar_t* end = text + line.start + line.length;
              if (line.terminator == 1)
                rebuilt.push_back(*end);
              else
                rebuilt.append(end, end + line.terminator);
            }
          }
          at = line.start + line.length + line.terminator;
          readReturns += line.terminator == 2 || (line.terminator == 1 && wchar_t(text[at - 1]) == indexTerminator);
          if (counting && line.terminator == 1 && wchar_t(text[at - 1]) != indexTerminator) {
            // A line end the index does not count (a lone CR in a file of LF lines, an LF in one of
            // CR lines): the block takes as many lines from this one to its end as the index counts.
            long long from = cur + line.start;
            if constexpr (kWide) from = core.String2FilePos(cur, line.start, text);
            lineCount = done + 1 + doc->GetLineIndex().NumberOfLines(from, blockEnd);
            counting = linesUnknown = false;
          }
          ++done;
          if (line.terminator == 0) {
            lastOfFile = true;
            break;
          }
        }
      };
      if (chunkText)
        walkLines(chunkText);
      else
        walkLines(workFile.LastReadBytes());
      if (blockAhead.Running()) blockAhead.Filled(narrowBlock.size());
      if (cutStretches && streaming && rawAt(at) > keptByte)
        cutBytes.append(rawBytes + keptByte, size_t(rawAt(at) - keptByte));
      else if (cutStretches && !streaming && at > kept)
        cutText.append(chunkText + kept, size_t(at - kept));
      // Paste goes on past the last line of the file with new lines padded to the block's column.
      if (lastOfFile && cmd == qmColPaste && done < lineCount) {
        for (; done < lineCount; ++done) {
          rebuilt += terminator;
          rebuilt.append(size_t(left), L' ');
          rebuilt += paste.lines[size_t(done)];
        }
      }
      if (at == 0 && !lastOfFile) {
        if (!fullRead) {
          retryFull = true;
          retryChars = n;
          continue;
        }
        lineEndMissing = true;
        break;
      }
      // UTF-8 takes at least a byte a character: as many characters as bytes read are a byte each.
      const bool byteEach = doc->GetEncoding() == qmENCODING_UTF8 && n == to - cur;
      const long long oldEnd = streaming             ? cur + rawAt(at)
                               : byteEach || !chunkText ? cur + at
                                                        : core.String2FilePos(cur, at, chunkText);
      long long next = oldEnd;
      if (streaming) {
        const long long oldLength = oldEnd - cur, newLength = static_cast<long long>(cutBytes.size());
        if (newLength != oldLength || std::memcmp(cutBytes.data(), rawBytes, size_t(oldLength)) != 0) {
          if (!rewrite.CopyTo(cur) || !rewrite.PutBytes(cutBytes.data(), cutBytes.size(), oldEnd)) {
            failed = true;
            break;
          }
          if (undo) {
            // The lines the chunk replaces, as an edit in place would give them: a cut keeps
            // every terminator of the lines it read.
            qmxLCITextPositionInfo info;
            if (core.lineFactsFromText && !doc->GetLineIndex().HasLineInfo()) {
              core.FillTextPosInfoFromText(pane, cur, oldEnd, curLine, chunkText, at, info, readReturns);
            } else {
              // The line index's lookups may read through the file, into the room of the chunk's
              // bytes: the history takes them from a copy.
              rawCopy.assign(rawBytes, rawBytes + oldLength);
              rawBytes = rawCopy.data();
              core.FillTextPosInfoOnPane(pane, cur, oldEnd, info);
            }
            info.newReturns.Set(static_cast<int32_t>(readReturns));
            if (!doc->MultiSaveFileUndo(undo, cur, int(oldLength), int(newLength), rawBytes, cutBytes.data(), &info)) {
              failed = true;
              break;
            }
          }
          streamed.push_back({cur + streamGrowth, oldLength, newLength - oldLength});
          streamGrowth += newLength - oldLength;
        }
        curLine += readReturns;
      } else if (changing) {
        const wchar_t* const newText = cutStretches ? cutText.data() : rebuilt.data();
        const long long newCount = static_cast<long long>(cutStretches ? cutText.size() : rebuilt.size());
        const bool same = newCount == at && std::equal(newText, newText + newCount, chunkText);
        if (!same) {
          const long long before = core.GetFileSizeOnPane(pane);
          // The lines replaced are the chunk's first `at` characters: the undo step takes them from there.
          if (!core.ReplaceSelectOnPane(pane, newText, newCount, false, false, false, cur, oldEnd, false, 0, false,
                                        chunkText, at, wholeFileWork ? curLine : -1, readReturns)) {
            failed = true;
            break;
          }
          changed = true;
          if (textsReserved && done < lineCount && !lastOfFile) doc->FaultInUndoTexts(readBytes, readBytes);
          const long long delta = core.GetFileSizeOnPane(pane) - before;
          next += delta;
          rangeEnd += delta;
        }
        // A cut keeps every terminator of the lines it read.
        if (wholeFileWork)
          curLine += same || cutStretches
                         ? readReturns
                         : lines.CountReturns(newText, newCount);
      }
      cur = next;
      if (lastOfFile) break;
    }
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  blockAhead.Stop();
  if (streaming) {
    readOnlyLock.reset();
    if (!cancelled && !failed && !lineEndMissing && !streamed.empty()) {
      if (rewrite.Commit())
        changed = true;
      else
        failed = true;
    }
    if (changed) {
      doc->NotifySizeChanged();
      doc->Modify(true);
      if (countedAsWalked) {
        line2 = line1 + std::max(0LL, done - 1);
        if (undo) doc->SetSelectionBlockEnd(selectionRecord, line2);
      }
      if (undo) doc->StartOrStopMultiUndo(undo, rangeStart, false, -1, false, 0);
      // The line index follows the new lines where it is kept; else it is built again.
      qmLineIndex& index = doc->GetLineIndex();
      const bool indexKept = !index.HasLineInfo() || index.ReplacedBytes(rangeStart, rangeEnd, rangeEnd + streamGrowth,
                                                                          sizeBefore);
      // Positions follow each chunk as they follow an edit of it in place.
      for (const StreamedChunk& c : streamed) {
        core.SetPosDeltaOnPane(pane, true, c.at, c.delta, 0);
        core.Host().NotifyDocumentChange(pane, c.at, c.at + c.oldLength, nullptr, 0, c.delta, 0, true);
      }
      core.NewFilePosOnPane(pane, core.FileFirstVisLinePosOnPane(pane), qmScreenTop, true, !indexKept, 0);
    } else if (undo) {
      doc->FlushMultiUndo(false);
    }
  }
  host.BusyCursor(false);
  if (progressShown) host.ColumnProgress(-1);

  if (lineEndMissing) host.StatusMessage(wxGetTranslation(kColEngineLineEnd));
  if (cmd == qmColCut || cmd == qmColCopy) {
    if (!cancelled && !failed) {
      if (narrow && !narrowBlock.empty()) {
        // The clipboard keeps the block as it lies, in no more room than its bytes.
        narrowBlock.shrink_to_fit();
        host.SetClipboardUtf8Block(std::move(narrowBlock));
      } else if (!narrow && !block.empty())
        host.SetClipboardData(block.data(), static_cast<long long>(block.size()), false);
    }
  }
  if (!changing) return false;

  if (cancelled || failed || lineEndMissing) {
    // The file goes back to what it was: the edits made so far are undone and forgotten.
    if (undo) {
      doc->SaveUndo(undo, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
      if (changed) doc->RestoreUndo(undo);
      doc->RollBackHistory(mark);
    }
    if (failed) host.StatusMessage(wxGetTranslation(kColEngineWriteError));
    return false;
  }
  if (!changed) {
    if (undo) doc->RollBackHistory(mark);
    return false;
  }

  // Afterwards: the selection the command leaves, then the record that redo restores.
  host.FreezePane(pane);
  qmViewData& d = core.Data(pane);
  long long selFrom = left, selTo = left;
  bool selectLines = false;
  switch (cmd) {
    case qmColDelete:
    case qmColBackspace:
      selectLines = flag;
      break;
    case qmColInsert:
      if (column1 == column2) {
        selFrom = selTo = left + insertWidth;
        selectLines = true;
      } else {
        selTo = left + insertWidth;
        selectLines = true;
      }
      break;
    case qmColLeft:
    case qmColCentre:
    case qmColRight:
      selTo = originalRight;
      selectLines = true;
      break;
    default:
      break;
  }
  if (selectLines) {
    SetColumnSelection(line1, line2, selFrom, selTo, false, flag);
  } else {
    const long long p = core.GetOffsetOfLineOnPane(pane, line1);
    const long long at = p + GetOffsetFromColumnOnPane(pane, p, selFrom - 1, false);
    d.columnStart = d.columnEnd = selFrom;
    core.SetSelectPosOnPane(pane, at, at, true, true, false, false, true);
    host.CtrlSetColSel(pane, selFrom, selFrom);
  }
  if (firstVisible <= rangeStart && core.FileFirstVisLinePosOnPane(pane) != firstVisible)
    core.NewFilePosOnPane(pane, firstVisible, qmScreenTop, false, false, 0);
  host.ThawPane(pane);
  if (undo) {
    SaveColumnSelection(undo, core.GetFileSelStartPosOnPane(pane, 0), line1, selectLines ? line2 : line1, selFrom, selTo);
    doc->SaveUndo(undo, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  }
  return true;
}
