// The frame of the line conversions: refusal, range, reading the range in chunks from the working
// file, the line loop with its four terminator forms, the changed runs recorded as one undo
// group, and the write-back. The converted file is streamed into a new file beside the working
// file that replaces it only when complete, so a conversion is all or nothing: a failed write,
// a refused undo entry or a cancel leaves the file as it was, with no undo step.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <new>
#include <type_traits>

#include <wx/intl.h>

#include "Abortable.h"
#include "AsciiText.h"
#include "Generated/EncodingLookup.h"
#include "PlainTable.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmFileRewrite.h"
#include "qmLineConversion.h"
#include "qmUndoRecord.h"
#include "qmViewCol.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"
#include "qmxLCITextPositionInfo.h"

namespace {

constexpr wchar_t kConvertCR = L'\r';
constexpr wchar_t kConvertLF = L'\n';
// Unchanged bytes between the changed text of two lines up to which their undo entries join
// (an entry's head and line data take about twice this).
constexpr long long kConvertJoinGap = 40;
// The same for lines in a run whose old texts stay in the kept file and whose new texts go to
// its spill: there the unchanged text costs no room in memory, only bytes of the spill, while an
// entry of its own costs its head and change marks.
constexpr long long kConvertJoinGapKept = 4 << 10;
// Room expected for the undo entries beyond the texts of the range they change.
constexpr long long kConvertExpectSlack = 1 << 20;
// A conversion that leaves line ends as they are reads its chunks this many bytes at a time, so
// that a chunk's characters and their conversion stay in the processor's cache between the
// passes over them (for a 1 MB read they did not: upper case of 256 MB took a fifth less user
// time). A line that does not end within such a piece is read again in a chunk of the full
// size, so where a long line is cut into parts stays as it was.
constexpr long long kConvertPieceBytes = 128 << 10;

// The terminator at text[0..count): LF, CR, CR LF or CR CR LF, each one line end; 0 when the
// text ends before the form is known (a CR or CR CR at the end of a chunk that is not the last).
long long ConvertTerminatorLength(const wchar_t* text, long long count, bool last) {
  if (count <= 0) return 0;
  if (text[0] == kConvertLF) return 1;
  if (count < 2) return last ? 1 : 0;
  if (text[1] == kConvertLF) return 2;
  if (text[1] == kConvertCR) {
    if (count < 3) return last ? 1 : 0;
    if (text[2] == kConvertLF) return 3;
  }
  return 1;
}

// A run's text in the file's encoding. UTF-8 and the UTF-16 and UTF-32 forms are encoded here
// (a run is short and there are millions of them in a large file); other encodings, and text
// holding the stand-ins of undecodable bytes or surrogates, go through the converter.
bool ConvertEncodeRun(qmFileEncoding encoding, const wchar_t* text, long long count, std::vector<char>& bytes) {
  bytes.clear();
  const bool utf8 = encoding == qmENCODING_UTF8;
  const bool utf16 = encoding == qmENCODING_UTF16LE || encoding == qmENCODING_UTF16BE;
  const bool utf32 = encoding == qmENCODING_UTF32LE || encoding == qmENCODING_UTF32BE;
  const bool big = encoding == qmENCODING_UTF16BE || encoding == qmENCODING_UTF32BE;
  bool fast = utf8 || utf16 || utf32;
  // Text of ASCII characters other than 0, the usual run, is copied in one pass (also in an
  // encoding of a byte a character that keeps the bytes of ASCII).
  if ((utf8 || KeepsAsciiBytes(encoding)) && count > 0 && uint32_t(text[0]) < 0x80) {
    bytes.resize(size_t(count));
    uint32_t high = 0, zero = 0;
    for (long long i = 0; i < count; ++i) {
      const uint32_t c = uint32_t(text[i]);
      high |= c;
      zero |= uint32_t(c == 0);
      bytes[size_t(i)] = char(c);
    }
    if (high < 0x80 && !zero) return true;
    bytes.clear();
  }
  if (utf8) {
    // The direct encoder takes every scalar value but 0, which goes to the converter as the
    // values that are no character do.
    if (count > 0 && !std::wmemchr(text, 0, size_t(count)) && EncodeUtf8Direct(text, size_t(count), bytes, nullptr))
      return true;
    bytes.clear();
    fast = false;
  }
  for (long long i = 0; fast && i < count; ++i) {
    const uint32_t c = uint32_t(text[i]);
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) fast = false;
  }
  if (!fast) {
    if (count <= 0) return true;
    std::vector<wchar_t> piece(text, text + count);
    long long consumed = 0, produced = 0;
    if (!FromUnicode(encoding, piece, bytes, consumed, produced, nullptr) || consumed != count) return false;
    bytes.resize(size_t(produced));
    return true;
  }
  auto unit = [&](uint32_t u, int size) {
    for (int k = 0; k < size; ++k) {
      const int shift = big ? 8 * (size - 1 - k) : 8 * k;
      bytes.push_back(char((u >> shift) & 0xFF));
    }
  };
  for (long long i = 0; i < count; ++i) {
    const uint32_t c = uint32_t(text[i]);
    if (utf32) {
      unit(c, 4);
    } else if (utf16) {
      if (c < 0x10000) {
        unit(c, 2);
      } else {
        unit(0xD800 + ((c - 0x10000) >> 10), 2);
        unit(0xDC00 + ((c - 0x10000) & 0x3FF), 2);
      }
    }
  }
  return true;
}

// The bytes a run's text takes in the file's encoding, counted without encoding it for the
// Unicode forms; -1 when it cannot be encoded.
long long ConvertRunBytes(qmFileEncoding encoding, const wchar_t* text, long long count, std::vector<char>& scratch) {
  const bool utf8 = encoding == qmENCODING_UTF8;
  const bool utf16 = encoding == qmENCODING_UTF16LE || encoding == qmENCODING_UTF16BE;
  const bool utf32 = encoding == qmENCODING_UTF32LE || encoding == qmENCODING_UTF32BE;
  // ASCII other than 0, the usual run, takes a byte a character (also in an encoding of a byte
  // a character that keeps the bytes of ASCII).
  if ((utf8 || KeepsAsciiBytes(encoding)) && count > 0 && IsAsciiText(text, size_t(count))) return count;
  if (utf8 || utf16 || utf32) {
    long long bytes = 0;
    for (long long i = 0; i < count; ++i) {
      const uint32_t c = uint32_t(text[i]);
      if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        bytes = -1;
        break;
      }
      bytes += utf32 ? 4 : utf16 ? (c < 0x10000 ? 2 : 4) : (c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4);
    }
    if (bytes >= 0) return bytes;
  }
  return ConvertEncodeRun(encoding, text, count, scratch) ? (long long)scratch.size() : -1;
}

// File positions that must follow the conversion (caret, first visible line): moved by the
// growth of every run before them, or to the start of a run that swallowed them. Text put in
// right at the position moves it too, unless it stays before such text (`staysBeforeInserts`:
// the top line keeps the start of its line when a line start gains text).
struct ConvertTracked {
  long long at = -1;
  long long shift = 0;
  long long inside = -1;
  bool staysBeforeInserts = false;
  void Run(long long start, long long end, long long growth) {
    if (at < 0 || inside >= 0) return;
    if (end < at || (end == at && (start < end || !staysBeforeInserts)))
      shift += growth;
    else if (start < at)
      inside = start + shift;
  }
  long long Result() const { return at < 0 ? at : inside >= 0 ? inside : at + shift; }
};

// The 48 bytes of a selection record.
std::vector<wchar_t> ConvertSelectionBlock(bool column, bool caretAtEnd, long long column1, long long column2,
                                           long long firstLine, long long lastLine, long long anchor,
                                           long long caret) {
  using namespace qmUndoRecord;
  uint8_t record[kSelectionRecordSize] = {};
  Put<uint8_t>(record, kSelValid, 1);
  Put<uint8_t>(record, kSelColumn, column ? 1 : 0);
  Put<uint8_t>(record, kSelDirection, caretAtEnd ? 1 : 0);
  Put<int32_t>(record, kSelColumn1, int32_t(column1));
  Put<int32_t>(record, kSelColumn2, int32_t(column2));
  Put<int64_t>(record, kSelBlockStart, firstLine);
  Put<int64_t>(record, kSelBlockEnd, lastLine);
  Put<int64_t>(record, kSelAnchor, anchor);
  Put<int64_t>(record, kSelCaret, caret);
  std::vector<wchar_t> block(kSelectionPayloadSize / sizeof(wchar_t));
  std::memcpy(block.data(), record + kPayload, kSelectionPayloadSize);
  return block;
}

}  // namespace

qmConversionOutcome qmViewCore::ConvertLinesOnPane(unsigned pane, qmLineConversion& conversion,
                                                   const qmConversionControl& control) {
  qmViewData& d = Data(pane);
  if (!doc || doc->IsReadOnly() || d.hexMode) return qmConversionOutcome::Refused;
  const wxString message = wxGetTranslation(conversion.ErrorMessage());
  auto failed = [&](const char* why) {
    SimpleLogger(__FILE__, __LINE__, true) << "qmTextView: " << why << std::endl;
    host.ShowError(message);
    return qmConversionOutcome::Failed;
  };
  const bool selection = IsSelectionActiveOnPane(pane, 0);
  if (!selection && conversion.NeedsSelection()) return qmConversionOutcome::Refused;
  if (!host.UpdateFile()) return failed("pending edits could not be written");

  const long long bom = BOMSize();
  const long long startSize = doc->GetFileSize();
  if (startSize < 0) return qmConversionOutcome::Refused;
  const long long linesBefore = host.LineCountBeforeFileChange(startSize);
  ConvertTracked firstVisible, caretTrack;
  firstVisible.at = FileFirstVisLinePosOnPane(pane);
  firstVisible.staysBeforeInserts = true;
  const long long caret = GetFileCurPosOnPane(pane, 0);
  const long long selStart = GetFileSelStartPosOnPane(pane, 0);
  const long long selEnd = GetFileSelEndPosOnPane(pane, 0);
  const bool caretAtEnd = caret != selStart;
  const bool selectedLines = conversion.TakesSelectedLines();
  const bool column = selection && d.columnMode && conversion.UsesColumnBlock() && !selectedLines;
  // In column mode the selected lines are the column block's, all of them (a last line too
  // short to reach the block's columns is still one of them), and the block is selected again
  // afterwards where the conversion moved its columns.
  const bool lineBlock = selection && selectedLines && d.columnMode;
  long long blockLine1 = 0, blockLine2 = 0, blockLeft = 0, blockRight = 0;
  if (lineBlock) {
    blockLine1 = std::max(0LL, GetLineFromFilePosOnPane(pane, selStart, false));
    blockLine2 = std::max(blockLine1, GetLineFromFilePosOnPane(pane, selEnd, false));
    if (d.columnStart >= 0 || d.columnEnd >= 0) {
      blockLeft = std::max(0LL, std::min(d.columnStart, d.columnEnd));
      blockRight = std::max(d.columnStart, d.columnEnd);
    }
  }

  long long rangeStart = bom, rangeEnd = startSize, readStart = bom;
  qmLineWindow window;
  long long firstLine = 0, lastLine = 0;
  // A whole-file conversion follows the selection to its new place.
  const bool wholeFile = conversion.WholeFile();
  ConvertTracked selStartTrack, selEndTrack;
  if (selection && wholeFile) {
    selStartTrack.at = selStart > bom ? selStart : -1;
    selEndTrack.at = selEnd > bom ? selEnd : -1;
  }
  if (selectedLines) {
    // The lines from the selection start's to the one before the selection's last character, or
    // the caret's line.
    rangeStart = readStart = std::max(GetStartOfLineFilePosOnPane(pane, selection ? selStart : caret), bom);
    const long long last = !selection ? std::max(rangeStart, caret)
                           : lineBlock ? std::max(rangeStart, selEnd)
                                       : std::max(rangeStart, selEnd - MinCharSize());
    rangeEnd = GetOffsetOfLineOnPane(pane, GetLineFromFilePosOnPane(pane, last, false) + 1);
    if (rangeEnd <= last || rangeEnd > startSize) rangeEnd = startSize;
    if (selection)
      selEndTrack.at = selEnd;
    else
      caretTrack.at = std::max(caret, bom);
  } else if (selection && !wholeFile) {
    rangeStart = selStart;
    rangeEnd = selEnd;
    readStart = conversion.ReadsFromLineStart() || column ? GetStartOfLineFilePosOnPane(pane, selStart) : selStart;
    readStart = std::clamp(readStart, bom, selStart);
    if (column) {
      firstLine = GetLineFromFilePosOnPane(pane, selStart, false);
      lastLine = GetLineFromFilePosOnPane(pane, selEnd, false);
      if (d.columnStart >= 0 && d.columnEnd >= 0) {
        window.columnStart = std::min(d.columnStart, d.columnEnd);
        window.columnEnd = std::max(d.columnStart, d.columnEnd);
      }
    }
  } else if (!selection) {
    caretTrack.at = std::max(caret, bom);
  }
  if (rangeEnd <= rangeStart) return qmConversionOutcome::Unchanged;
  qmUndoView* undo = host.EditUndoView();
  qmFile& file = doc->GetWorkingFile();

  // The characters of the first line before the selection are copied but count for columns.
  long long skip = 0;
  if (readStart < rangeStart && !column) {
    std::vector<wchar_t> before;
    long long s = readStart, e = 0;
    if (!file.ReadToUnicode(before, rangeStart - readStart, s, e)) return failed("read error");
    skip = (long long)before.size();
  }
  long long line = std::max(0LL, GetLineFromFilePosOnPane(pane, readStart, false));

  // The chunk read: its characters and their offsets stay in the file's room, which no other
  // read may use while the chunk is converted.
  const wchar_t* in = nullptr;
  const int* offsets = nullptr;
  // Offsets are asked for after a chunk that needed them; a chunk of a byte a character does not.
  bool askOffsets = false;
  std::vector<wchar_t> out;
  // A conversion that writes into room writes each line into `out` at the chunk's output so far;
  // `out` then only grows (it is never cleared, so only its new part is ever zeroed), and only its
  // first outCount characters belong to the chunk. Any other appends to it.
  const bool intoRoom = conversion.WritesIntoRoom() && !conversion.ConvertsTerminators();
  long long outCount = 0;  // the characters of `out` that the chunk's lines gave
  std::vector<qmTextRun> runs;
  std::vector<char> runBytes, oldBytes;
  // In UTF-8, and in an encoding of a byte a character that keeps the bytes of ASCII (ISO-8859-1,
  // the Windows code pages: what a file of plain ASCII is read in), an entry's old text is the
  // file's own bytes, as the chunk's read left them, and the chunk's new text is encoded once, in
  // order: each entry's new text is a part of the bytes that go to the new file. (Other
  // encodings encode each text for itself.) Its chunks of lines of ASCII go as bytes alike.
  const bool utf8 = doc->GetEncoding() == qmENCODING_UTF8;
  const bool chunkBytes = utf8 || KeepsAsciiBytes(doc->GetEncoding());
  qmPlainTable<char> chunkOut;  // written by the encoders as it grows: never zeroed first
  long long outEncoded = 0;   // the characters of `out` whose bytes chunkOut holds
  auto encodeOut = [&](long long upTo) {
    if (upTo <= outEncoded) return true;
    // Its ASCII lead goes straight into the chunk's bytes, the rest through the run encoder
    // (both encodings take a character at a time, so the two parts give the bytes of the whole).
    const size_t at = chunkOut.size(), count = size_t(upTo - outEncoded);
    chunkOut.resize(at + count);
    const size_t ascii = NarrowAsciiPrefix(out.data() + outEncoded, count, chunkOut.data() + at);
    chunkOut.resize(at + ascii);
    outEncoded += (long long)ascii;
    if (upTo <= outEncoded) return true;
    // The rest goes straight into the chunk's bytes too where the direct encoder takes it, as
    // the run encoder would (text without a 0); else through the run encoder.
    const wchar_t* rest = out.data() + outEncoded;
    const size_t restCount = size_t(upTo - outEncoded);
    if (utf8 && !std::wmemchr(rest, 0, restCount) && AppendUtf8Direct(rest, restCount, chunkOut)) {
      outEncoded = upTo;
      return true;
    }
    if (!ConvertEncodeRun(doc->GetEncoding(), rest, upTo - outEncoded, runBytes)) return false;
    chunkOut.append(runBytes.data(), runBytes.size());
    outEncoded = upTo;
    return true;
  };
  const ConvertTracked* const tracked[] = {&firstVisible, &caretTrack, &selStartTrack, &selEndTrack};
  qmFileRewrite rewrite(*doc);
  qmRewriteReadOnlyLock readOnlyLock(*doc);
  bool rewriting = false, changed = false, continued = false;
  const bool terminators = conversion.ConvertsTerminators();
  long long growth = 0;
  auto abandon = [&](qmConversionOutcome outcome, const char* why) {
    if (changed) doc->FlushMultiUndo(false);
    if (outcome == qmConversionOutcome::Failed) return failed(why);
    return outcome;
  };

  // The undo entry being gathered: [inAt, inEnd) of the chunk read, [outAt, outEnd) of its
  // conversion, ending on `line`, holding `returns` of the characters the document counts as
  // line returns (in the terminators of the lines it joined). Entries of lines join only where
  // line ends stay as they are.
  struct PendingEntry {
    bool active = false;
    long long inAt = 0, inEnd = 0, outAt = 0, outEnd = 0, line = 0, returns = 0;
  } pending;
  const bool mergeLines = conversion.OneEntryPerLine() && !terminators;
  // Runs of one line recorded each alone join in the same way, where the gap between them is as
  // short (a line broken into many small pieces would take an entry head and change marks for
  // each). The old text between them is part of the line, without a line end: the entry marks
  // the lines that the runs mark one by one. The view's positions follow run by run while the
  // conversion records them (`runParts`, with `runReturns` the returns of their new texts). The
  // first entry of the step, an entry that would reach over the position a redo maps, and the
  // last run of joined ones that end a chunk stay entries of their own, so that a playback puts
  // the caret where it put it for the runs alone and tells the view of the same first and last
  // change.
  const bool joinRuns = !conversion.OneEntryPerLine() && !terminators && joinRunEntries;
  const long long replayCaret = selection ? -1 : caret;
  std::vector<qmDocumentUndo::ViewPart> runParts;
  long long runReturns = 0;
  long long lastRunIn = 0, lastRunOut = 0, lastRunReturns = 0;  // the last run joined
  // Where the line steps put no line end of their own, an entry's old and new texts hold the
  // same terminators: its change marks take their count from the line loop instead of counting
  // both texts again. `termReturns` counts them in the terminator of the line last converted.
  const bool knownReturns = mergeLines && conversion.KeepsLineEnds();
  // (A file of CR line ends counts CRs, any other LFs.)
  const wchar_t returnChar = doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n';
  long long termReturns = 0;
  // Line returns the entries recorded so far added to the file (less those they took away): the
  // change marks place each entry on the lines of the file as the entries before it left it.
  long long lineShift = 0;
  // Such a chunk of lines of ASCII other than 0 and CR goes through the conversion's step for
  // such lines as bytes where it has one (and no followed position lies inside the chunk): its
  // output is then written to chunkOut at once, and `out` is not used.
  const bool asciiLines = asciiLineBytes && conversion.ConvertsAsciiLines() && intoRoom && chunkBytes &&
                          knownReturns && !joinRuns && !column;
  // So does a chunk of lines of one- and two-byte UTF-8 where the conversion takes such lines.
  const bool shortUtf8Lines = asciiLines && utf8 && conversion.ConvertsShortUtf8();
  bool bytesOut = false;  // chunkOut holds the chunk's output at its own places
  std::vector<uint64_t> runMarks, runFeeds;  // the marks and line feeds of a run of lines converted at once
  std::vector<qmLineSpan> lineSpans;  // or the spans of its lines that changed
  const char* pendingFailure = "";
  bool joinKept = false;  // the run keeps the old file and spills its new texts
  std::function<long long(long long)> chunkPos;
  long long chunkFrom = 0;  // the file position of the bytes `in` was read from
  // Records one entry: `parts` the runs it joins (null: it is one run), `joinedReturns` the
  // returns of their new texts.
  auto recordEntry = [&](const PendingEntry& entry, const std::vector<qmDocumentUndo::ViewPart>* parts,
                         long long joinedReturns) {
    if (!changed) {
      doc->StartOrStopMultiUndo(undo, rangeStart, true, -1, false, 0);
      // Changes that reach through the range hold its old and new text and an entry head now
      // and then: the room for them is taken at once.
      const long long left = rangeEnd - chunkPos(entry.inAt);
      doc->ExpectMultiUndo(left * 2 + left / 4 + kConvertExpectSlack);
      // The file read is replaced by the rewrite as a whole: in UTF-8, where the old texts are
      // its own bytes, the history may keep that file instead of copies of them.
      if (chunkBytes) joinKept = doc->KeepOldFileForRun(left) && doc->RunSpillsNewTexts();
      changed = true;
    }
    const long long oldAt = chunkPos(entry.inAt), oldEnd = chunkPos(entry.inEnd);
    const char *oldText = nullptr, *newText = nullptr;
    long long oldLength = 0, newLength = 0;
    const bool oldIsFileBytes = chunkBytes && (bytesOut || entry.outAt >= outEncoded);
    if (oldIsFileBytes) {
      // The old text is the chunk's own bytes, which its read left in the file's buffer.
      oldText = file.LastReadBytes() + (oldAt - chunkFrom);
      oldLength = oldEnd - oldAt;
    }
    if (bytesOut) {
      newText = chunkOut.data() + entry.outAt;
      newLength = entry.outEnd - entry.outAt;
    } else if (oldIsFileBytes) {
      if (!encodeOut(entry.outAt)) {
        pendingFailure = "text not encodable";
        return false;
      }
      const size_t newAt = chunkOut.size();
      if (!encodeOut(entry.outEnd)) {
        pendingFailure = "text not encodable";
        return false;
      }
      newText = chunkOut.data() + newAt;
      newLength = (long long)(chunkOut.size() - newAt);
    } else {
      if (!ConvertEncodeRun(doc->GetEncoding(), in + entry.inAt, entry.inEnd - entry.inAt,
                            oldBytes) ||
          !ConvertEncodeRun(doc->GetEncoding(), out.data() + entry.outAt, entry.outEnd - entry.outAt,
                            runBytes)) {
        pendingFailure = "text not encodable";
        return false;
      }
      oldText = oldBytes.data();
      oldLength = (long long)oldBytes.size();
      newText = runBytes.data();
      newLength = (long long)runBytes.size();
    }
    qmxLCITextPositionInfo info;
    info.line = entry.line + lineShift;  // the line the old text ends on
    if (knownReturns) {
      info.oldReturns.Set(int32_t(entry.returns));
      info.newReturns.Set(int32_t(entry.returns));
    }
    if (parts) {
      // The old text lies inside one line; the new text holds the returns of the runs' texts.
      info.oldReturns.Set(0);
      info.newReturns.Set(int32_t(joinedReturns));
      info.oldEndsWithTerminator.Set(false);
    }
    const bool saved =
        oldIsFileBytes
            ? doc->MultiSaveFileUndo(undo, oldAt, int(oldLength), int(newLength), oldText, newText, &info, parts)
            : doc->MultiSaveUndo(undo, oldAt, int(oldLength), int(newLength), oldText, newText, false, &info, parts);
    if (!saved) {
      pendingFailure = "undo entry refused";
      return false;
    }
    if (info.oldReturns.set && info.newReturns.set) lineShift += info.newReturns.value - info.oldReturns.value;
    return true;
  };
  // `chunkEnd`: the entry is the last of its chunk, which may be the step's last.
  auto recordPending = [&](bool chunkEnd) {
    if (!pending.active) return true;
    pending.active = false;
    if (runParts.size() < 2) return recordEntry(pending, nullptr, 0);
    if (!chunkEnd) return recordEntry(pending, &runParts, runReturns);
    // The last run of joined ones that end a chunk is an entry of its own, so that a playback
    // ends by telling the view of the step's last run as the runs alone did; the rest up to its
    // start is one entry.
    PendingEntry head = pending, tail = pending;
    head.inEnd = tail.inAt = lastRunIn;
    head.outEnd = tail.outAt = lastRunOut;
    const qmDocumentUndo::ViewPart lastPart = runParts.back();
    runParts.pop_back();
    const bool ok = recordEntry(head, runParts.size() > 1 ? &runParts : nullptr, runReturns - lastRunReturns) &&
                    recordEntry(tail, nullptr, 0);
    runParts.assign(1, lastPart);
    return ok;
  };

  try {
    // Whether the next chunk is read at the full size (a conversion of line ends always is).
    bool fullChunk = terminators;
    for (long long chunkStart = readStart;;) {
      if (control.abortable && control.abortable->CheckAbort())
        return abandon(qmConversionOutcome::Cancelled, "cancelled");
      const long long fullBytes = doc->ReadUniAdjust(chunkStart, rangeEnd);
      const long long bytes =
          fullChunk ? fullBytes : doc->ReadUniAdjust(chunkStart, std::min(rangeEnd, chunkStart + kConvertPieceBytes));
      // A piece shorter than the chunk of the full size, which reads its first line again whole.
      const bool piece = bytes < fullBytes;
      fullChunk = terminators;
      if (bytes < 1) break;
      long long s = chunkStart, next = 0;
      qmDecodedText decoded;
      // Where the chunk may go as bytes, its characters are made only if it does not (after a
      // chunk that went the character way with its offsets, the next is decoded with them).
      if (!file.ReadToUnicodeInPlace(bytes, s, next, decoded, askOffsets, false, asciiLines && !askOffsets,
                                     shortUtf8Lines && !askOffsets) ||
          decoded.count == 0)
        return abandon(qmConversionOutcome::Failed, "read error");
      const uint64_t readAt = file.ReadCount();
      in = decoded.text;  // null while the read is undecoded
      const long long characters = (long long)decoded.count, byteCount = next - s;
      const bool last = next >= rangeEnd;
      // A chunk of as many characters as bytes has a character a byte: its offsets count up.
      const bool byteAChar = byteCount == characters;
      // The places in the chunk: bytes where it goes as bytes or has a character a byte, else
      // characters, placed by their offsets.
      long long n = characters;
      bool bytePlaces = byteAChar;
      offsets = nullptr;
      auto posOf = [&](long long i) { return i < n ? s + (bytePlaces ? i : offsets[size_t(i)]) : next; };
      chunkPos = posOf;
      chunkFrom = s;
      // The entry of a line joins that of the line before when little unchanged text lies
      // between them (`gap` bytes): that text is stored twice, but an entry of its own costs more.
      auto nearPending = [&](long long gap) { return pending.active && gap <= kConvertJoinGap; };
      auto joinLine = [&](long long gap, long long inEnd, long long outEnd) {
        const long long most = joinKept ? kConvertJoinGapKept : kConvertJoinGap;
        if (!mergeLines || !pending.active || gap > most || line != pending.line + 1) return false;
        pending.inEnd = inEnd;
        pending.outEnd = outEnd;
        pending.line = line;
        pending.returns += termReturns;
        return true;
      };
      // Whether a followed position lies inside the chunk's bytes, or at its start where text
      // put in there moves it (the lines' runs join only away from it).
      bool trackedInChunk = false;
      for (const ConvertTracked* t : tracked)
        if ((t->at > s || (t->at == s && !t->staysBeforeInserts)) && t->at < next) trackedInChunk = true;
      // Where none lies inside a UTF-8 chunk, the chunk's runs move each of them alike, by the
      // growth of the whole chunk: counted once from its new bytes, not run by run.
      const bool growthOfChunk = chunkBytes && !trackedInChunk;
      chunkOut.clear();
      outEncoded = 0;

      outCount = 0;
      if (!intoRoom) out.clear();
      runs.clear();
      bool chunkChanged = false;  // whether a line of the chunk gave changed runs
      long long i = 0;
      bool readAgain = false;  // the piece ends inside its first line: read as a full chunk
      // A chunk of lines of ASCII goes through the step for such lines as bytes (below: in one
      // pass over the chunk where the conversion takes whole lines at once, else line by line);
      // one of characters of one and two bytes is converted as a whole first, where the
      // conversion keeps the length of each of them, and its lines then give their runs. A read
      // left undecoded has already told whether its bytes are such lines.
      const char* bytesIn = file.LastReadBytes();
      bytesOut = false;
      bool shortLines = false;
      if (asciiLines && !trackedInChunk && skip == 0 && !continued) {
        if (byteAChar) {
          bytesOut = in ? IsAsciiBytes(bytesIn, size_t(n), true) : file.LastReadPlainAscii();
        } else if (shortUtf8Lines &&
                   (in ? IsShortUtf8Bytes(bytesIn, size_t(byteCount), true) : file.LastReadPlainShortUtf8())) {
          chunkOut.resize(size_t(byteCount));
          bytesOut = shortLines = conversion.ConvertShortUtf8(bytesIn, byteCount, chunkOut.data());
          if (bytesOut) {
            n = byteCount;
            bytePlaces = true;
          } else {
            chunkOut.clear();
          }
        }
      }
      if (bytesOut) {
        // The lines as the loop below takes them, LF line ends: a line that the chunk does not
        // end is read again with the next one (when it is the first, the loop below takes it
        // as a piece or a long line).
        const long long lineReturns = returnChar == kConvertLF ? 1 : 0;
        // Where every line keeps its length, its output takes its own place in the chunk's bytes.
        const bool inPlace = shortLines || conversion.AsciiLinesKeepLength();
        if (inPlace) chunkOut.resize(size_t(n));
        long long w = 0;  // the chunk's output bytes so far
        // The loop is made once for each way, so that lines written in place (the case steps)
        // keep no count of their own of the output; false where an entry could not be recorded.
        auto lineLoop = [&](auto inPlaceWay) {
          constexpr bool kInPlace = decltype(inPlaceWay)::value;
          char* const base = kInPlace ? chunkOut.data() : nullptr;
          while (i < n) {
            const char* lf = static_cast<const char*>(std::memchr(bytesIn + i, '\n', size_t(n - i)));
            if (!lf && !last) break;
            const long long len = lf ? lf - (bytesIn + i) : n - i;
            long long written = len;
            char* o = kInPlace ? base + i : chunkOut.Room(size_t(conversion.AsciiLineRoom(len) + 1));
            // The span of the line's runs, in and out, as places of the line and its output.
            long long first = -1, end = -1, outFirst = -1, outEnd = -1;
            if (kInPlace) {
              if (shortLines)
                conversion.ShortUtf8LineSpan(bytesIn + i, len, first, end);
              else
                conversion.ConvertAsciiLineKeepingLength(bytesIn + i, len, o, first, end);
              outFirst = first, outEnd = end;
            } else {
              qmTextRun span{-1, 0, -1, 0};
              written = conversion.ConvertAsciiLine(bytesIn + i, len, n - i, o, span);
              first = span.inAt, end = first + span.inLen;
              outFirst = span.outAt, outEnd = outFirst + span.outLen;
            }
            if (first >= 0) {
              const long long inAt = i + first, inEnd = i + end;
              const long long outBase = kInPlace ? i : w, outAt = outBase + outFirst;
              chunkChanged = true;
              outEnd += outBase;
              if (!joinLine(inAt - pending.inEnd, inEnd, outEnd)) {
                if (!recordPending(false)) return false;
                pending = {true, inAt, inEnd, outAt, outEnd, line, 0};
              }
            }
            termReturns = 0;
            if (lf) {
              o[written++] = '\n';
              termReturns = lineReturns;
              ++line;
            }
            if (!kInPlace) {
              chunkOut.Commit(size_t(written));
              w += written;
            }
            i += len + (lf ? 1 : 0);
          }
          if (kInPlace) w = i;
          return true;
        };
        // Where the conversion takes a run of whole lines at once, the chunk's lines up to its
        // last line end (all of the last chunk) are converted in one pass that marks each
        // line's span; the walk over those marks and the line feeds then records the lines as
        // the loop above would, line by line.
        auto runWalk = [&](long long end) {
          long long first = -1, lastMark = -1;  // the marked bytes of the line so far
          auto endLine = [&](bool lf) {
            if (first >= 0) {
              chunkChanged = true;
              if (!joinLine(first - pending.inEnd, lastMark + 1, lastMark + 1)) {
                if (!recordPending(false)) return false;
                pending = {true, first, lastMark + 1, first, lastMark + 1, line, 0};
              }
            }
            termReturns = 0;
            if (lf) {
              termReturns = lineReturns;
              ++line;
            }
            first = lastMark = -1;
            return true;
          };
          auto mark = [&](long long base, uint64_t bits) {
            if (!bits) return;
            if (first < 0) first = base + __builtin_ctzll(bits);
            lastMark = base + 63 - __builtin_clzll(bits);
          };
          // `count` lines, each ended by a line feed, joined with the entry before them, which
          // then reaches `inEnd`: what endLine leaves after them one by one.
          auto joinLines = [&](long long count, long long inEnd) {
            pending.inEnd = pending.outEnd = inEnd;
            pending.line = line + count - 1;
            pending.returns += termReturns + (count - 1) * lineReturns;
            termReturns = lineReturns;
            line += count;
          };
          // Where the entries of lines join over more than a block's bytes, a block all of whose
          // lines join the entry before them (each line it ends holds a marked byte, as lines of
          // words do) is recorded at once: what the lines one by one would leave is the entry
          // grown to the last mark before the block's last line end and the lines counted.
          // (The history decides whether it keeps the file at the run's first entry.)
          for (long long base = 0; base < end; base += 64) {
            uint64_t marks = runMarks[size_t(base / 64)];
            uint64_t feeds = runFeeds[size_t(base / 64)];
            const long long most = joinKept ? kConvertJoinGapKept : kConvertJoinGap;
            if (mergeLines && most >= 64 && feeds && pending.active && pending.line + 1 == line) {
              // The first line the block ends began before it (or at its start); each later
              // one lies inside the block, and so does the last mark of the line before it but
              // for the first line's, which lies before the block where that line has no mark
              // in it: the gaps to check are the first line's and then the second's.
              const uint64_t below = (feeds & (0 - feeds)) - 1;
              const long long lineFirst =
                  first >= 0 ? first : (marks & below) ? base + __builtin_ctzll(marks & below) : -1;
              // A bit carried from the byte after a line end through the bytes that are neither
              // marked nor a line end reaches the next line end only over a line without a
              // marked byte (an empty line's end is reached at once).
              const uint64_t unmarked = ~(marks | feeds);
              const uint64_t reached = (unmarked + (feeds << 1)) & feeds & (feeds - 1);
              bool joins = lineFirst >= 0 && reached == 0 && lineFirst - pending.inEnd <= most;
              if (joins && (feeds & (feeds - 1)) && !(marks & below)) {
                const uint64_t after = marks & ~((below << 1) | 1);  // marks past the first line end
                joins = base + __builtin_ctzll(after) - (lastMark + 1) <= most;
              }
              if (joins) {
                const int top = 63 - __builtin_clzll(feeds);
                const uint64_t closed = marks & ((uint64_t(1) << top) - 1);
                const long long lastClosed = closed ? base + 63 - __builtin_clzll(closed) : lastMark;
                long long lines = 0;  // (a block holds a line end or two: counted one by one)
                for (uint64_t f = feeds; f; f &= f - 1) ++lines;
                chunkChanged = true;
                joinLines(lines, lastClosed + 1);
                first = lastMark = -1;
                mark(base, top == 63 ? 0 : marks & ~((uint64_t(2) << top) - 1));
                // The blocks after it that each hold a mark, one after another, leave no gap of
                // 128 bytes between marks: there only the first line each ends needs its gap
                // checked, and the lines join as above with the entry kept here until the run
                // of such blocks ends (at a block without a mark, a line without one, or a gap).
                if (most < 128 || marks == 0) continue;
                long long runLines = 0, runEnd = pending.inEnd;
                long long next = base + 64;
                for (; next < end; next += 64) {
                  const uint64_t m = runMarks[size_t(next / 64)];
                  if (m == 0) break;
                  const uint64_t f = runFeeds[size_t(next / 64)];
                  // As above, with the line the block goes on with carried in from its start
                  // while it has no mark yet.
                  if (((~(m | f)) + (f << 1) + uint64_t(first < 0)) & f) break;
                  if (f == 0) {
                    mark(next, m);
                    continue;
                  }
                  const uint64_t fBelow = (f & (0 - f)) - 1;
                  if ((first >= 0 ? first : next + __builtin_ctzll(m & fBelow)) - runEnd > most) break;
                  const int fTop = 63 - __builtin_clzll(f);
                  const uint64_t fClosed = m & ((uint64_t(1) << fTop) - 1);
                  runEnd = (fClosed ? next + 63 - __builtin_clzll(fClosed) : lastMark) + 1;
                  for (uint64_t x = f; x; x &= x - 1) ++runLines;
                  first = lastMark = -1;
                  mark(next, fTop == 63 ? 0 : m & ~((uint64_t(2) << fTop) - 1));
                }
                if (runLines > 0) joinLines(runLines, runEnd);
                base = next - 64;  // the next block the loop takes is the one the run stopped at
                continue;
              }
            }
            while (feeds) {
              const int at = __builtin_ctzll(feeds);
              mark(base, marks & ((uint64_t(1) << at) - 1));
              if (!endLine(true)) return false;
              const uint64_t through = (uint64_t(2) << at) - 1;  // all bits for the 64th
              marks &= ~through;
              feeds &= ~through;
            }
            mark(base, marks);
          }
          // The last line of the range, without a line end.
          if (end > 0 && bytesIn[end - 1] != '\n' && !endLine(false)) return false;
          i = w = end;
          return true;
        };
        // Where the lines change their length, the conversion's step for a run of them writes
        // their output at once and lists the spans of the lines that changed; the walk over
        // those records them as the loop above would.
        auto spanWalk = [&](long long end, long long lineEnds) {
          const long long runLine = line;
          for (const qmLineSpan& span : lineSpans) {
            // Lines before the span's ended in the run (else the terminator of the chunk before
            // counts, as the loop leaves it).
            if (span.line > 0) termReturns = lineReturns;
            line = runLine + span.line;
            chunkChanged = true;
            if (!joinLine(span.inAt - pending.inEnd, span.inEnd, span.outEnd)) {
              if (!recordPending(false)) return false;
              pending = {true, span.inAt, span.inEnd, span.outAt, span.outEnd, line, 0};
            }
          }
          line = runLine + lineEnds;
          termReturns = bytesIn[end - 1] == '\n' ? lineReturns : 0;
          i = end;
          return true;
        };
        long long linesEnd = n;
        if (!last)
          while (linesEnd > 0 && bytesIn[linesEnd - 1] != '\n') --linesEnd;
        bool byRun = false, bySpans = false;
        long long lineEnds = 0;
        if (asciiLineRuns && inPlace && !shortLines && linesEnd > 0) {
          runMarks.resize(size_t((linesEnd + 63) / 64));
          runFeeds.resize(runMarks.size());
          byRun = conversion.ConvertAsciiLinesMarking(bytesIn, linesEnd, chunkOut.data(), runMarks.data(),
                                                      runFeeds.data());
        } else if (asciiLineRuns && !inPlace && linesEnd > 0 && linesEnd <= kConvertPieceBytes) {
          // (A piece only: the room for a chunk of the full size, its bytes times the widest
          // tab, would be too large.)
          lineSpans.clear();
          char* o = chunkOut.Room(size_t(conversion.AsciiLinesRoom(linesEnd)));
          const long long written = conversion.ConvertAsciiLinesSpans(bytesIn, linesEnd, n, o, lineSpans, lineEnds);
          bySpans = written >= 0;
          if (bySpans) {
            chunkOut.Commit(size_t(written));
            w = written;
          }
        }
        if (byRun ? !runWalk(linesEnd)
                  : bySpans ? !spanWalk(linesEnd, lineEnds)
                            : !(inPlace ? lineLoop(std::true_type{}) : lineLoop(std::false_type{})))
          return abandon(qmConversionOutcome::Failed, pendingFailure);
        if (i == 0) {
          bytesOut = false;
          chunkOut.clear();
          n = characters;
          bytePlaces = byteAChar;
        } else {
          chunkOut.resize(size_t(w));
          outCount = outEncoded = w;
        }
      }
      if (!bytesOut) {
        if (!in) {
          if (!file.DecodeLastRead(decoded)) return abandon(qmConversionOutcome::Failed, "read error");
          in = decoded.text;
        }
        offsets = decoded.offsets;
        if (!byteAChar && !offsets) offsets = file.LastReadOffsets();
        if (!byteAChar && !offsets) return abandon(qmConversionOutcome::Failed, "read error");
      }
      askOffsets = !bytePlaces;
      // After the lines taken as bytes only a line the chunk does not end is left, read again
      // with the next chunk.
      while (!bytesOut && i < n) {
        const long long len = qmColLineLength(in + i, n - i);
        long long term = ConvertTerminatorLength(in + i + len, n - i - len, last);
        bool complete = i + len < n && term > 0;
        // A conversion of line ends decides a terminator by the character after it.
        if (complete && terminators && !last && i + len + term >= n && len > 0) {
          if (i > 0) break;
          if (piece) {
            readAgain = true;
            break;
          }
          complete = false;  // the content now, the terminator with the next chunk
        }
        bool longPart = false;
        if (!complete && !last) {
          if (i > 0) break;  // the line is read again with the next chunk
          if (piece) {
            readAgain = true;
            break;
          }
          // A line longer than the chunk: this part now, the rest with the next chunk.
          longPart = true;
          term = 0;
        }
        qmLineWindow lineWindow = window;
        lineWindow.skip = skip;
        const size_t before = runs.size();
        qmLineConversion::LineAround around;
        around.continued = continued;
        around.more = longPart;
        long long partLength = longPart ? (i + len < n && len > 0 ? len : n - i) : len;
        // A conversion may take less of a long line now (a whole element, say) than the chunk holds.
        if (longPart) partLength = std::clamp(conversion.TakeOfPart(in + i, partLength), 1LL, partLength);
        // Where chunks go as bytes a run of ASCII takes a byte a character in the file and in
        // the new text, so runs joined over ASCII grow as the runs alone; where a followed
        // position lies inside the line they stay apart, as it moves to the start of the run it
        // lies in.
        if (chunkBytes) {
          lineWindow.joinAsciiRuns = true;
          if (trackedInChunk) {
            const long long lineFrom = posOf(i), lineTo = posOf(i + partLength);
            for (const ConvertTracked* t : tracked)
              if (t->at >= 0 && t->inside < 0 && lineFrom < t->at && t->at < lineTo) lineWindow.joinAsciiRuns = false;
          }
        }
        if (!longPart) {
          around.term = in + i + len;
          around.termLength = term;
          around.atEnd = i + len + term >= n;
          around.next = around.atEnd ? 0 : in[i + len + term];
        }
        long long consumed = partLength;
        if (intoRoom) {
          // The line's room and that of a terminator after it (three at most).
          const size_t need = size_t(outCount + conversion.LineRoom(in + i, partLength, around.continued) + 3);
          if (out.size() < need) out.resize(std::max(need, out.size() + out.size() / 2));
          outCount += conversion.ConvertLineInto(in + i, partLength, lineWindow, around.continued,
                                                 out.data() + outCount, outCount, runs);
        } else {
          consumed = conversion.ConvertLineAround(in + i, partLength, lineWindow, around, out, runs);
          outCount = (long long)out.size();
        }
        if (consumed <= 0 && partLength > 0) return abandon(qmConversionOutcome::Failed, "line not consumed");
        // The chunk's text is the file's room: a read through the file while a line converts
        // leaves nothing sound to go on with.
        if (file.ReadCount() != readAt) return abandon(qmConversionOutcome::Failed, "file read during the conversion");
        // Each run moves the caret and the top line by its growth (in a chunk that counts its
        // growth as a whole, at its end); the runs of one line are recorded as one undo entry,
        // from the first run's start to the last run's end. In a UTF-8 chunk of a byte a
        // character, a line whose new text is ASCII has runs of a byte a character too: looked
        // at once for the line.
        for (size_t r = before; r < runs.size(); ++r) runs[r].inAt += i;
        if (!growthOfChunk && runs.size() > before) {
          const long long spanFrom = runs[before].outAt, spanTo = runs.back().outAt + runs.back().outLen;
          const bool asciiRuns = chunkBytes && byteAChar && spanTo > spanFrom &&
                                 IsAsciiText(out.data() + spanFrom, size_t(spanTo - spanFrom));
          for (size_t r = before; r < runs.size(); ++r) {
            const qmTextRun& run = runs[r];
            const long long origStart = posOf(run.inAt), origEnd = posOf(run.inAt + run.inLen);
            const bool inSpan = run.outAt >= spanFrom && run.outAt + run.outLen <= spanTo;
            const long long newBytes =
                asciiRuns && inSpan ? run.outLen
                                    : ConvertRunBytes(doc->GetEncoding(), out.data() + run.outAt, run.outLen, runBytes);
            if (newBytes < 0) return abandon(qmConversionOutcome::Failed, "text not encodable");
            const long long g = newBytes - (origEnd - origStart);
            growth += g;
            for (ConvertTracked* t : {&caretTrack, &selStartTrack, &selEndTrack, &firstVisible})
              t->Run(origStart, origEnd, g);
          }
        }
        // The undo entries: the runs of the line as one, or each run alone.
        const bool oneEntry = conversion.OneEntryPerLine();
        for (size_t r = before; r < runs.size(); r = oneEntry ? runs.size() : r + 1) {
          const qmTextRun& first = runs[r];
          const qmTextRun& lastRun = oneEntry ? runs.back() : runs[r];
          const long long inAt = first.inAt, inEnd = lastRun.inAt + lastRun.inLen;
          const long long outAt = first.outAt, outEnd = lastRun.outAt + lastRun.outLen;
          const long long gap = pending.active ? posOf(inAt) - posOf(pending.inEnd) : 0;
          const bool near = nearPending(gap);
          if (joinLine(gap, inEnd, outEnd)) continue;
          if (joinRuns) {
            const qmDocumentUndo::ViewPart part{posOf(inAt), 0};
            const long long runNew =
                ConvertRunBytes(doc->GetEncoding(), out.data() + outAt, outEnd - outAt, runBytes);
            if (runNew < 0) return abandon(qmConversionOutcome::Failed, "text not encodable");
            const long long returns = (long long)std::count(out.begin() + outAt, out.begin() + outEnd, returnChar);
            const bool overCaret = near && replayCaret > posOf(pending.inAt) && replayCaret <= posOf(inEnd);
            if (near && changed && line == pending.line && !overCaret) {
              pending.inEnd = inEnd;
              pending.outEnd = outEnd;
              runParts.push_back({part.pos, runNew - (posOf(inEnd) - part.pos)});
              runReturns += returns;
              lastRunIn = inAt;
              lastRunOut = outAt;
              lastRunReturns = returns;
              continue;
            }
            if (!recordPending(false)) return abandon(qmConversionOutcome::Failed, pendingFailure);
            runParts.assign(1, {part.pos, runNew - (posOf(inEnd) - part.pos)});
            runReturns = returns;
            pending = {true, inAt, inEnd, outAt, outEnd, line, 0};
            continue;
          }
          if (!recordPending(false)) return abandon(qmConversionOutcome::Failed, pendingFailure);
          pending = {true, inAt, inEnd, outAt, outEnd, line, 0};
        }
        // A line's runs are done with once its entries are made: the next line's start afresh
        // while the list is still in the cache.
        chunkChanged = chunkChanged || !runs.empty();
        runs.clear();
        if (longPart) {
          i += consumed;
          continued = true;
          skip = 0;
          break;
        }
        // A terminator of one to three characters, put one by one (a range insert calls memmove
        // for each line).
        termReturns = 0;
        if (!terminators)
          for (long long k = 0; k < term; ++k) {
            const wchar_t c = in[i + len + k];
            if (intoRoom)
              out[size_t(outCount)] = c;
            else
              out.push_back(c);
            ++outCount;
            termReturns += c == returnChar;
          }
        if (term > 0) ++line;
        i += len + term;
        continued = false;
        skip = 0;
      }
      if (readAgain) {
        // Nothing of the piece was converted or recorded.
        fullChunk = true;
        continue;
      }
      if (!recordPending(true)) return abandon(qmConversionOutcome::Failed, pendingFailure);
      const long long consumedEnd = posOf(i);
      if (chunkChanged) {
        if (!rewriting) {
          if (!rewrite.Begin(chunkStart)) return abandon(qmConversionOutcome::Failed, "no new file");
          rewriting = true;
        }
        if (!rewrite.CopyTo(chunkStart)) return abandon(qmConversionOutcome::Failed, "write error");
        if (chunkBytes) {
          if (!encodeOut(outCount)) return abandon(qmConversionOutcome::Failed, "text not encodable");
          if (growthOfChunk) {
            const long long g = (long long)chunkOut.size() - (consumedEnd - chunkStart);
            growth += g;
            for (ConvertTracked* t : {&caretTrack, &selStartTrack, &selEndTrack, &firstVisible})
              t->Run(chunkStart, consumedEnd, g);
          }
          if (!rewrite.PutBytes(chunkOut.data(), chunkOut.size(), consumedEnd))
            return abandon(qmConversionOutcome::Failed, "write error");
        } else if (!rewrite.Put(out, outCount, consumedEnd)) {
          return abandon(qmConversionOutcome::Failed, "write error");
        }
      }
      if (control.progress) control.progress->Progress(consumedEnd - readStart, rangeEnd - readStart);
      if (consumedEnd >= rangeEnd || (last && i >= n)) break;
      chunkStart = consumedEnd;
    }
  } catch (const std::bad_alloc&) {
    return abandon(qmConversionOutcome::Failed, "out of memory");
  } catch (const std::length_error&) {
    return abandon(qmConversionOutcome::Failed, "out of memory");
  }

  readOnlyLock.Release();
  if (!changed) return qmConversionOutcome::Unchanged;
  if (control.abortable && control.abortable->CheckAbort())
    return abandon(qmConversionOutcome::Cancelled, "cancelled");
  if (!rewrite.Commit()) return abandon(qmConversionOutcome::Failed, "write error");
  doc->NotifySizeChanged();
  doc->Modify(true);

  const long long newRangeEnd = rangeEnd + growth;
  const long long sizeDelta = doc->GetFileSize() - startSize;
  // The selection afterwards: the range converted, or where the followed selection went.
  long long newSelStart = selStart, newSelEnd = newRangeEnd;
  if (wholeFile) {
    newSelStart = selStartTrack.at < 0 ? selStart : selStartTrack.Result();
    newSelEnd = selEndTrack.at < 0 ? selEnd : selEndTrack.Result();
  } else if (selectedLines) {
    newSelStart = conversion.SelectsFromLineStart() ? rangeStart : selStart;
    newSelEnd = std::max(newSelStart, selEndTrack.Result());
  }
  if (selection && conversion.ShortSelectionRecords()) {
    SaveUndoGroup(true);
    if (undo) doc->SaveUndo(undo, UNDO_SELECTION, selStart, true, true, selStart, selEnd, 0, 0);
    doc->StartOrStopMultiUndo(undo, rangeStart, false, -1, false, 0);
    if (undo) doc->SaveUndo(undo, UNDO_SELECTION, newSelStart, true, true, newSelStart, newSelEnd, 0, 0);
    SaveUndoGroup(false);
  } else if (selection) {
    SaveUndoGroup(true);
    if (undo) {
      const long long c1 = window.columnStart, c2 = window.columnEnd;
      std::vector<wchar_t> block =
          lineBlock ? ConvertSelectionBlock(true, caretAtEnd, blockLeft, blockRight, blockLine1, blockLine2, selStart,
                                            selEnd)
                    : ConvertSelectionBlock(column, caretAtEnd, c1, c2, firstLine, lastLine, selStart, selEnd);
      doc->SaveUndo(undo, UNDO_SELECTION, selStart, block.data(), qmUndoRecord::kSelectionPayloadSize, nullptr, true,
                    false, -1, -1, 0, 0);
      doc->StartOrStopMultiUndo(undo, rangeStart, false, -1, false, 0);
      block = lineBlock ? ConvertSelectionBlock(true, caretAtEnd, conversion.BlockColumnAfter(blockLeft),
                                                conversion.BlockColumnAfter(blockRight), blockLine1, blockLine2,
                                                newSelStart, newSelEnd)
              : selectedLines
                  ? ConvertSelectionBlock(column, caretAtEnd, c1, c2, firstLine, lastLine, newSelStart, newSelEnd)
                  : ConvertSelectionBlock(column, caretAtEnd, c1, c2, firstLine, lastLine, selStart, newRangeEnd);
      doc->SaveUndo(undo, UNDO_SELECTION, selStart, block.data(), qmUndoRecord::kSelectionPayloadSize, nullptr, true,
                    false, -1, -1, 0, 0);
    } else {
      doc->FlushMultiUndo(false);  // nothing is recorded without a view: the collection is not kept
    }
    SaveUndoGroup(false);
  } else {
    doc->StartOrStopMultiUndo(undo, rangeStart, false, caret, false, 0);
  }

  // The pane reads its segment again with the same line at the top; the others follow.
  NewFilePosOnPane(pane, std::max(bom, firstVisible.Result()), qmScreenTop, true, true, 0);
  host.FollowFileChangeInHiddenLines(pane, rangeStart, newRangeEnd, linesBefore);
  host.NotifyDocumentChange(pane, rangeStart, rangeStart, nullptr, 0, sizeDelta, 0, true);
  qmViewColumnCommands* columns = lineBlock ? host.ColumnCommands() : nullptr;
  if (columns) {
    columns->SetColumnSelection(blockLine1, blockLine2, conversion.BlockColumnAfter(blockLeft),
                                conversion.BlockColumnAfter(blockRight), false, true);
  } else if (selection) {
    SetSelectPosOnPane(pane, newSelStart, newSelEnd, caretAtEnd, true, true, true, true);
  } else {
    const long long target = selectedLines && conversion.SelectsFromLineStart() ? rangeStart : caretTrack.Result();
    SetSelectPosOnPane(pane, target, target, true, true, true, true, true);
  }
  return qmConversionOutcome::Converted;
}
