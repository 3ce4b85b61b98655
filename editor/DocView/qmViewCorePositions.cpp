// File positions of a pane: conversion between file positions and segment indices for fixed-
// and variable-width encodings and hex mode, line numbers and line starts (from the segment,
// then the document's line index, then by counting terminators from the nearest known point),
// and the text of a file range.
#include <algorithm>
#include <cstdlib>

#include "UnicodeConverter.h"
#include "qmColumns.h"
#include "qmTextCtrlCore.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"

namespace {

// A segment shorter than a line may begin inside its first line, whose start then lies before
// the segment: only a segment that begins a line gives that line's start. The unit before the
// segment is read from the file, which the segment's own unsaved edits leave as it is.
bool SegmentBeginsALine(qmDocumentCore& doc, const qmViewData& d, long long bom) {
  return d.fileStartPos <= bom || doc.GetLineIndex().LineBeginsAt(d.fileStartPos);
}

}  // namespace

long long qmViewCore::GetTextLengthOnPane(unsigned pane) const {
  const qmViewData& d = Data(pane);
  if (d.hexMode) return d.fileEndPos - d.fileStartPos;
  return d.ctrl ? d.ctrl->GetTextLength() : 0;
}

bool qmViewCore::IsModifiedECOnPane(unsigned pane) const {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return c && c->IsModified();
}

bool qmViewCore::IsLastSegmentOnPane(unsigned pane) const {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return c ? c->IsLastSegment() : true;
}

long long qmViewCore::GetFileSizeOnPane(unsigned pane) {
  if (!doc) return -1;
  const long long size = doc->GetFileSize();
  if (size < 0) return -1;
  const qmViewData& d = Data(pane);
  if (d.hexMode) return size;
  // A segment without unsaved edits ends in the control where it ends in the file (the answer
  // of Char2FilePosOnPane at the text's end), which every scroll asks: the file's size stands.
  if (d.ctrl && !d.ctrl->IsModified() && d.ctrl->GetTextLength() > 0) return size;
  const long long seen = size + Char2FilePosOnPane(pane, GetTextLengthOnPane(pane)) - d.fileEndPos;
  return std::max(seen, 0LL);
}

bool qmViewCore::IsEntireFileInSegmentOnPane(unsigned pane) {
  const qmViewData& d = Data(pane);
  return d.fileEndPos - d.fileStartPos >= (doc ? doc->GetFileSize() : 0) - BOMSize();
}

bool qmViewCore::IsFilePosInSegmentOnPane(unsigned pane, long long position) const {
  const qmViewData& d = Data(pane);
  if (d.hexMode || !IsModifiedECOnPane(pane)) return d.fileStartPos <= position && position <= d.fileEndPos;
  // Unsaved edits moved the segment's end: it is where the control's text ends now. Finding it
  // only fills the offset cache.
  qmViewCore& self = const_cast<qmViewCore&>(*this);
  return d.fileStartPos <= position && position <= self.Char2FilePosOnPane(pane, GetTextLengthOnPane(pane));
}

bool qmViewCore::IsFileRangeInSegmentOnPane(unsigned pane, long long a, long long b) {
  return std::min(a, b) >= Data(pane).fileStartPos &&
         std::max(a, b) <= Char2FilePosOnPane(pane, GetTextLengthOnPane(pane));
}

bool qmViewCore::HasHiddenLinesOnPane(unsigned pane) const {
  return !Data(pane).hexMode && doc && !doc->hiddenLines.Empty();
}

long long qmViewCore::FileFirstVisLinePosOnPane(unsigned pane) {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return Char2FilePosOnPane(pane, c ? c->GetFirstVisibleLinePos() : 0);
}

long long qmViewCore::FileLastVisLinePosOnPane(unsigned pane) {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return Char2FilePosOnPane(pane, c ? c->GetLastVisibleLinePos() : 0);
}

long long qmViewCore::Char2FilePosFromTableOnPane(unsigned pane, long long index, bool changeSeen) {
  qmViewData& d = Data(pane);
  long long length;
  if (d.hexMode) {
    length = d.fileEndPos - d.fileStartPos;
  } else {
    if (!d.ctrl) return d.fileStartPos;
    length = d.ctrl->GetTextLength();
  }
  if (index < 1 || length <= 0) return d.fileStartPos;
  if (d.hexMode) return d.fileStartPos + index;
  if (index >= length && !d.ctrl->IsModified()) return d.fileEndPos;
  // UTF-8 is never of fixed width: its segments skip the encoding tables' lookup.
  const bool utf8 = doc && doc->GetEncoding() == qmENCODING_UTF8;
  if (!utf8 && FixedWidth()) return d.fileStartPos + index * MinCharSize();
  bool stale = false;
  if (d.asciiSegment) {
    // The offset table of such a text would give every character its own index.
    const bool changed = changeSeen || d.ctrl->IsModifiedSinceLastCheck();
    if (!changed && index < length && utf8) return d.fileStartPos + index;
    d.asciiSegment = false;
    stale = true;
  }
  if (stale || d.ctrl->IsModifiedSinceLastCheck() || d.offsetTable.size() != d.offsetBytes.size() ||
      d.offsetBytes.empty()) {
    if (!d.ctrl->GetOffsetData(doc->GetEncoding(), d.offsetBytes, d.offsetTable)) {
      d.offsetBytes.clear();
      d.offsetTable.clear();
      return -1;
    }
  }
  // A character's bytes stand at or after its index (every character takes a byte at least).
  // The table rises with the bytes, so a search finds the first byte of the character; bytes
  // that belong to no character (-1, shift resets) leave the slow walk as the fallback.
  const qmByteOwners& table = d.offsetTable;
  const size_t n = table.size();
  const size_t from = static_cast<size_t>(std::min<long long>(index, static_cast<long long>(n)));
  // The halving search of std::lower_bound, over the table's owners.
  size_t hit = from;
  for (size_t len = n - from; len > 0;) {
    const size_t half = len / 2;
    if (table[hit + half] < static_cast<int32_t>(index)) {
      hit += half + 1;
      len -= half + 1;
    } else {
      len = half;
    }
  }
  if (hit != n && table[hit] == index && (hit == 0 || table[hit - 1] != index))
    return d.fileStartPos + static_cast<long long>(hit);
  for (size_t i = from; i < n; ++i)
    if (table[i] == index) return d.fileStartPos + static_cast<long long>(i);
  // The index past the converted text: the end of its bytes.
  if (index >= length) return d.fileStartPos + static_cast<long long>(n);
  return d.fileStartPos;
}

long long qmViewCore::File2CharPosInSegmentOnPane(unsigned pane, long long position) {
  const qmViewData& d = Data(pane);
  const long long len = d.hexMode ? d.fileEndPos - d.fileStartPos : (d.ctrl ? d.ctrl->GetTextLength() : 0);
  const long long endPos = Char2FilePosOnPane(pane, std::max(len, 0LL));
  if (position <= d.fileStartPos) return 0;
  if (position >= endPos) return len;
  if (d.hexMode) return position - d.fileStartPos;
  if (FixedWidth()) return (position - d.fileStartPos) / MinCharSize();

  auto probe = [&](long long i) { return Char2FilePosOnPane(pane, i); };
  long long index = 1;
  if (len > 200 && position > probe(1)) {
    long long lo = 1, hi = len - 1, mid = lo, at = probe(mid);
    for (int n = 0; n < 25 && lo <= hi; ++n) {
      mid = lo + (hi - lo) / 2;
      at = probe(mid);
      if (at == position) return mid;
      if (std::llabs(at - position) < 200) break;
      if (at < position)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    index = mid;
    long long best = std::llabs(at - position);
    const long long hiDist = std::llabs(probe(hi) - position);
    const long long loDist = std::llabs(probe(lo) - position);
    if (hiDist < best && hiDist < loDist) {
      index = hi;
      best = hiDist;
    } else if (loDist < best) {
      index = lo;
    }
    index = std::clamp(index, 1LL, std::max(len - 1, 1LL));
  }
  // Walk toward the position; the result is the character holding it.
  long long at = probe(index);
  if (at < position) {
    while (index < len - 1) {
      long long next = std::min(index + 2, len - 1);
      long long p = probe(next);
      if (p > position) {
        next = index + 1;
        p = probe(next);
        if (p > position) break;
      }
      index = next;
      at = p;
      if (at == position) break;
    }
  } else {
    while (at > position && index > 1) {
      long long next = std::max(index - 2, 1LL);
      long long p = probe(next);
      if (p < position && next + 1 < index) {
        const long long q = probe(next + 1);
        if (q <= position) {
          next = next + 1;
          p = q;
        }
      }
      index = next;
      at = p;
    }
  }
  return index;
}

long long qmViewCore::String2FilePos(long long start, long long count, const wchar_t* text) const {
  if (count < 0) return -1;
  if (count == 0) return start;
  if (FixedWidth()) return start + count * MinCharSize();
  // UTF-8 of scalar values is counted; text holding stand-ins is encoded and its table read.
  if (doc->GetEncoding() == qmENCODING_UTF8) {
    const long long bytes = Utf8DirectLength(text, size_t(count));
    if (bytes >= 0) return start + bytes;
  }
  std::vector<wchar_t> chars(text, text + count);
  chars.push_back(0);
  std::vector<char> bytes;
  std::vector<int> table;
  long long consumed = 0, produced = 0;
  if (!FromUnicode(doc->GetEncoding(), chars, bytes, consumed, produced, &table)) return -1;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == count) return start + static_cast<long long>(i);
  return -1;
}

long long qmViewCore::LastLineNumberOnPane(unsigned pane) const {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return c ? c->LastLineNumber() : 0;
}

long long qmViewCore::GetLineCountSegmentOnPane(unsigned pane) const {
  return LastLineNumberOnPane(pane) - Data(pane).firstLineNumber;
}

long long qmViewCore::CountLinesTo(unsigned pane, long long position, bool bypassSegment) {
  host.UpdateFile();
  // Stand-in numbers are no point to count from.
  if (Data(pane).segLinesUnknown) bypassSegment = true;
  const qmViewData& d = Data(pane);
  const long long bom = BOMSize();
  long long line = 0, at = bom;
  const long long last = LastLineNumberOnPane(pane);
  if (bypassSegment) {
    // line 0 at the mark's end
  } else if (position > d.fileEndPos) {
    if (last <= d.firstLineNumber + 2 || !d.ctrl) {
      line = d.firstLineNumber;
      at = d.fileStartPos;
    } else {
      line = last - 1;
      at = Char2FilePosOnPane(pane, d.ctrl->LineIndex(last - 1));
    }
  } else if (position >= d.fileStartPos / 2) {
    line = d.firstLineNumber;
    at = d.fileStartPos;
    if (d.ctrl && last >= d.firstLineNumber + 2) {
      const long long next = Char2FilePosOnPane(pane, d.ctrl->LineIndex(d.firstLineNumber + 1));
      if (next >= 0 && next <= position) {
        line = d.firstLineNumber + 1;
        at = next;
      }
    }
  }
  qmLineIndex& index = doc->GetLineIndex();
  if (position >= at) return line + index.NumberOfLines(at, position);
  return line - index.NumberOfLines(position, at);
}

long long qmViewCore::GetLineFromFilePosOnPane(unsigned pane, long long position, bool bypassSegment) {
  if (!doc) return 0;
  const qmViewData& d = Data(pane);
  // A line number asked for is exact: the segment's numbers are counted now if need be.
  if (!bypassSegment && d.segLinesUnknown && !SettleSegmentLinesOnPane(pane)) bypassSegment = true;
  const long long bom = BOMSize();
  if (position > bom && !d.hexMode && !bypassSegment && d.ctrl && IsFilePosInSegmentOnPane(pane, position)) {
    const long long line = d.ctrl->LineFromChar(File2CharPosInSegmentOnPane(pane, position));
    if (line != -1) return line;
    return CountLinesTo(pane, position, bypassSegment);
  }
  if (position <= bom) return 0;
  // The line index and the file hold the segments' edits only once they are written back.
  host.UpdateFile();
  if (!IsEntireFileInSegmentOnPane(pane) || bypassSegment) {
    const long long line = doc->GetLineIndex().GetLineFromOffset(position);
    if (line >= 0) return line;
  }
  return CountLinesTo(pane, position, bypassSegment);
}

long long qmViewCore::GetLineNumberLargeOnPane(unsigned pane, long long position) {
  if (!doc || IsEntireFileInSegmentOnPane(pane)) return -1;
  return doc->GetLineIndex().GetLineFromOffset(position);
}

long long qmViewCore::GetOffsetOfLineOnPane(unsigned pane, long long line) {
  if (!doc) return 0;
  const long long bom = BOMSize();
  if (line <= 0) return bom;
  const qmViewData& d = Data(pane);
  long long result;
  const bool numbered = !d.segLinesUnknown || SettleSegmentLinesOnPane(pane);
  if (!d.ctrl || d.hexMode || !numbered || line < d.firstLineNumber || line > d.ctrl->LastLineNumber() ||
      (line == d.firstLineNumber && !SegmentBeginsALine(*doc, d, bom))) {
    host.UpdateFile();
    result = doc->GetLineIndex().GetOffsetOfLine(line, false);
  } else {
    result = Char2FilePosOnPane(pane, d.ctrl->LineIndex(line));
  }
  if (result == -1) {
    host.UpdateFile();
    result = doc->GetLineIndex().OffsetOfLine(bom, line);
    if (result < 0) result = doc->GetFileSize();
  }
  return result;
}

long long qmViewCore::GetStartOfLineFilePosOnPane(unsigned pane, long long position) {
  const long long bom = BOMSize();
  if (position <= bom || !doc) return bom;
  const qmViewData& d = Data(pane);
  long long result = -1;
  const bool inSegment = d.ctrl && !d.hexMode && IsFilePosInSegmentOnPane(pane, position);
  const long long segLine = inSegment ? d.ctrl->LineFromChar(File2CharPosInSegmentOnPane(pane, position)) : -1;
  if (inSegment && (segLine != d.firstLineNumber || SegmentBeginsALine(*doc, d, bom))) {
    result = Char2FilePosOnPane(pane, d.ctrl->LineIndex(segLine));
  } else {
    host.UpdateFile();
    // A line that begins at the position itself is seen from the unit before it, without an
    // index of the file's lines.
    if (doc->GetLineIndex().LineBeginsAt(position)) return position;
    const long long line = doc->GetLineIndex().GetLineFromOffset(position);
    if (line >= 0) result = doc->GetLineIndex().GetOffsetOfLine(line, false);
  }
  if (result == -1) {
    host.UpdateFile();
    const long long line = CountLinesTo(pane, position, true);
    result = doc->GetLineIndex().OffsetOfLine(bom, line);
    if (result < 0) result = bom;
  }
  return result;
}

bool qmViewCore::IsStartOfLineFilePosOnPane(unsigned pane, long long position) {
  return position == GetStartOfLineFilePosOnPane(pane, position);
}

long long qmViewCore::EOLBytes() const {
  switch (doc ? doc->GetEOLType() : qmEOL_LF) {
    case qmEOL_CRLF: return 2 * MinCharSize();
    case qmEOL_LF:
    case qmEOL_CR: return MinCharSize();
    default: return 0;
  }
}

bool qmViewCore::IsEndOfLineFilePosOnPane(unsigned pane, long long position) {
  if (!doc || position >= GetFileSizeOnPane(pane)) return false;
  const long long width = EOLBytes();
  return width > 0 && IsStartOfLineFilePosOnPane(pane, position + width);
}

long long qmViewCore::GetLineCountFileOnPane(unsigned pane) {
  const long long size = GetFileSizeOnPane(pane);
  if (size == BOMSize()) return 0;
  return GetLineFromFilePosOnPane(pane, size, false) - GetLineFromFilePosOnPane(pane, BOMSize(), false);
}

long long qmViewCore::ReadFileTextInPlaceOnPane(unsigned pane, long long from, long long to, const wchar_t*& text,
                                               qmDecodeRoom* keep, bool asciiUndecoded) {
  text = nullptr;
  if (!doc || to <= from) return 0;
  const qmViewData& d = Data(pane);
  if (d.hexMode || (!d.ecLocked && IsFileRangeInSegmentOnPane(pane, from, to))) return -1;
  if (!host.UpdateFile()) return 0;
  qmFile& file = doc->GetWorkingFile();
  if (!file.IsOpened()) return 0;
  long long start = from, end = 0;
  qmDecodedText decoded;
  if (!file.ReadToUnicodeInPlace(to - from, start, end, decoded, false, true, asciiUndecoded)) return 0;
  text = decoded.text;
  if (keep) file.SwapDecodeRoom(*keep);
  return static_cast<long long>(decoded.count);
}

long long qmViewCore::GetTextOnPane(unsigned pane, std::vector<wchar_t>& text, long long from, long long to) {
  text.clear();
  if (!doc || to <= from) return 0;
  const qmViewData& d = Data(pane);
  if (d.hexMode) {
    if (!host.UpdateFile()) return 0;
    std::vector<char> bytes(size_t(to - from));
    if (doc->SeekToFile(from, wxFromStart) != from) return 0;
    const ssize_t n = doc->ReadRaw(bytes.data(), bytes.size());
    if (n <= 0) return 0;
    for (ssize_t i = 0; i < n; ++i) text.push_back(wchar_t(static_cast<unsigned char>(bytes[size_t(i)])));
    return static_cast<long long>(text.size());
  }
  if (!d.ecLocked && IsFileRangeInSegmentOnPane(pane, from, to)) {
    if (!d.ctrl) return 0;
    return d.ctrl->GetTextRange(text, File2CharPosInSegmentOnPane(pane, from), File2CharPosInSegmentOnPane(pane, to));
  }
  if (!host.UpdateFile()) return 0;
  long long start = from, end = 0;
  if (!doc->ReadToUnicode(text, to - from, start, end, true)) {
    text.clear();
    return 0;
  }
  // A read leaves a character it takes for cut at its end (a lone lead byte) to the next read:
  // the rest of the range is read until it is all there.
  while (end < to) {
    std::vector<wchar_t> more;
    long long next = end, after = 0;
    if (!doc->ReadToUnicode(more, to - end, next, after, true) || after <= end) break;
    if (after > to) {
      // The range ends in the first bytes of a character it does not complete: those bytes are
      // the range's own, each as its stand-in, and nothing after the range belongs to it.
      std::vector<char> tail(size_t(to - end));
      more.assign(4 * tail.size() + 4, 0);
      long long c = 0, p = 0;
      qmUnicodeConverter cnv;
      if (doc->SeekToFile(end, wxFromStart) != end ||
          doc->ReadRaw(tail.data(), tail.size()) != static_cast<ssize_t>(tail.size()) ||
          !cnv.ToUnicode(doc->GetEncoding(), tail.data(), tail.data() + tail.size(), more.data(),
                         more.data() + more.size(), c, p, nullptr, true))
        break;
      more.resize(size_t(p));
      after = to;
    }
    text.insert(text.end(), more.begin(), more.end());
    end = after;
  }
  return static_cast<long long>(text.size());
}

long long qmViewCore::SegmentLeadColumnsOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  const long long bom = BOMSize();
  if (!doc || !d.ctrl || d.hexMode || SegmentBeginsALine(*doc, d, bom)) return 0;
  // The line's start is taken from the index of the file's lines; the status never builds one.
  if (!doc->GetLineIndex().HasLineInfo()) return 0;
  const long long start = d.fileStartPos;
  const std::vector<long long>& stops = typeSettings.tabStops;
  const long long rowColumns = qmTextCtrlCore::cfgMaxColumns;
  const bool sameRules = d.leadTabStops == stops && d.leadRowColumns == rowColumns;
  if (d.leadColumnsAt == start && sameRules) return d.leadColumns;
  const long long lineStart = GetStartOfLineFilePosOnPane(pane, start);
  // The text before the segment counts as the control counts a line it holds: cut into rows as
  // the control cuts them, each row's tabs expanded from the row's own start, and the columns
  // of the rows added. The segment's first row starts at the segment start.
  long long rowAt = lineStart, rows = 0;
  // A later segment of the same line carries on from the rows counted for the one before.
  if (d.leadLineStart == lineStart && sameRules && d.leadRowAt >= lineStart && d.leadRowAt <= start) {
    rowAt = d.leadRowAt;
    rows = d.leadRowsColumns;
  }
  std::vector<wchar_t> text, row;
  long long from = rowAt;
  while (from < start) {
    long long s = from, e = 0;
    if (!doc->ReadToUnicode(text, std::min<long long>(start - from, 1LL << 22), s, e) || e <= from) break;
    // The row begun in the read before goes on in this one.
    row.insert(row.end(), text.begin(), text.end());
    const bool last = e >= start;
    long long at = 0;
    const long long n = static_cast<long long>(row.size());
    while (at < n) {
      const long long length = std::max<long long>(1, d.ctrl->RowLength(row.data() + at, n - at));
      if (at + length >= n && !last && length < rowColumns - 1) break;  // not cut before the read's end
      if (at + length == n && last) break;  // the row that holds the segment start
      rows += qmColTextColumn(row.data() + at, length, stops);
      rowAt = String2FilePos(rowAt, length, row.data() + at);
      at += length;
    }
    row.erase(row.begin(), row.begin() + at);
    from = e;
  }
  const long long column = rows + qmColTextColumn(row.data(), static_cast<long long>(row.size()), stops);
  d.leadLineStart = lineStart;
  d.leadColumnsAt = start;
  d.leadColumns = column;
  d.leadRowAt = rowAt;
  d.leadRowsColumns = rows;
  d.leadRowColumns = rowColumns;
  d.leadTabStops = stops;
  return column;
}
