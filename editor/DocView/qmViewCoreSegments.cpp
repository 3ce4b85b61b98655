// The segments of a pane: which range of the file a pane reads, how large it is, how it is read
// so that it never starts inside the byte-order mark or between a CR and its LF, and where the
// position a pane moves to lands on the screen.
#include <algorithm>
#include <cstring>

#include <wx/intl.h>

#include "qmSegmentReadAhead.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"

long long qmScreenPosScroll(int mode, long long u, long long h, long long row) {
  const bool onScreen = u >= 0 && u < h;
  switch (mode) {
    case qmScreenTop: return u;
    case qmScreenCentre: return u - h / 2;
    case qmScreenBottom: return u - (h - 1);
    case qmScreenRowIfOff: return onScreen ? 0 : u - row;
    case qmScreenCentreIfOff: return onScreen ? 0 : u - h / 2;
    case qmScreenBottomIfOff: return onScreen ? 0 : u + row - (h - 1);
    default: return 0;
  }
}

qmViewCore::qmViewCore(qmDocumentCore* document, qmViewHost& h) : doc(document), host(h) {
  data[0].Init();
  data[1].Init();
}

qmViewCore::~qmViewCore() = default;

void qmViewCore::DropReadAhead() {
  if (readAhead) readAhead->Drop();
}

uint64_t qmViewCore::ReadAheadsTaken() const { return readAhead ? readAhead->Taken() : 0; }

std::vector<unsigned> qmViewCore::GetPaneIds() const {
  std::vector<unsigned> ids{0};
  if (data[1].ctrl) ids.push_back(1);
  return ids;
}

int qmViewCore::AddPane(qmViewPaneCtrl* ctrl, int mode) {
  if (splitMode != 0) return -1;
  DropReadAhead();
  for (auto& spare : spareLines) spare.reset();
  const unsigned pane = data[0].ctrl ? 1 : 0;
  segmentStarts[pane].clear();
  splitMode = mode;
  data[pane].ctrl = ctrl;
  activePane = (mode != 0 && pane == 1) ? 1 : 0;
  return int(pane);
}

bool qmViewCore::RemovePane(qmViewPaneCtrl* ctrl, bool keepBookmarks) {
  DropReadAhead();
  for (auto& spare : spareLines) spare.reset();
  if (!ctrl) {
    data[1].Init();
    data[0].Init();
    for (auto& starts : segmentStarts) starts.clear();
  } else if (ctrl == data[1].ctrl) {
    data[1].Init();
    segmentStarts[1].clear();
  } else if (ctrl == data[0].ctrl && data[1].ctrl) {
    if (keepBookmarks) data[1].bookmarks = data[0].bookmarks;
    data[0] = std::move(data[1]);
    data[1].Init();
    segmentStarts[0] = std::move(segmentStarts[1]);
    segmentStarts[1].clear();
  } else if (ctrl == data[0].ctrl) {
    data[1].Init();
    data[0].ctrl = nullptr;
    segmentStarts[1].clear();
  } else {
    return true;
  }
  splitMode = 0;
  activePane = 0;
  return true;
}

long long qmViewCore::MinCharSize() const {
  if (!doc) return 1;
  return std::max(1, GetMinCharSize(doc->GetEncoding()));
}

bool qmViewCore::FixedWidth() const {
  if (!doc) return true;
  return GetMinCharSize(doc->GetEncoding()) == GetMaxCharSize(doc->GetEncoding());
}

bool qmViewCore::HasCompleteLineIndex() const {
  if (!doc) return false;
  const qmLineIndex& index = doc->GetLineIndex();
  return index.HasLineInfo() && index.ParsedEnd() >= doc->GetFileSize();
}

long long qmViewCore::LineCount() const {
  if (!doc || !doc->GetLineIndex().HasLineInfo()) return 0;
  return doc->GetLineIndex().LineCount() + 1;
}

long long qmViewCore::LinesPerPageOnPane(unsigned pane, bool partial) const {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return c ? c->LinesPerPage(partial) : 0;
}

bool qmViewCore::ReadSegmentOnPane(unsigned pane, long long start, long long length) {
  if (!doc || doc->GetFileSize() < 0) return false;
  qmViewData& d = Data(pane);
  if (d.hexMode) {
    DropReadAhead();
    return ReadSegmentHexOnPane(pane, start, length);
  }
  // A segment that could not be written back is not replaced: its edits would be lost.
  if (!host.UpdateFile()) {
    DropReadAhead();
    return false;
  }
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  const long long lpp = LinesPerPageOnPane(pane, true);
  const long long width = MinCharSize();
  const long long fileSize = doc->GetFileSize();
  const long long bom = BOMSize();
  long long bytes = length * width;
  if (bytes < fileSize && HasHiddenLinesOnPane(pane)) SizeForHiddenLines(pane, start, bytes, lpp);

  bool early = false;
  AlignSegmentRead(start, bytes, early);
  long long actualStart = start;
  long long end = 0;
  // Zeros of the file come in as stand-ins: the control's text ends at its only real zero. The
  // characters are decoded where the control takes them from: a UTF-8 file's straight into the
  // control's own room, which it takes as it stands; another's into the file's room, which the
  // control copies once. Until they are shown (the segment's line numbers and the syntax state
  // before it may read the file) the file reads into another room, and in the second case it
  // takes its own back at the end.
  qmFile& file = doc->GetWorkingFile();
  qmWideRoom* room =
      d.ctrl && file.GetEncoding() == qmENCODING_UTF8 ? d.ctrl->TextRoom() : nullptr;
  qmDecodedText decoded;
  size_t produced = 0;
  bool ascii = false;
  // The read may have been made ahead, while the segment before was shown: an early one without
  // the character before already (see below).
  std::unique_ptr<qmPreparedLines> lines;
  const bool takenAhead = room && readAhead &&
                          readAhead->Take(pane, file, actualStart, bytes, *room, end, produced, ascii, &lines, early);
  if (!takenAhead) DropReadAhead();
  if (!file.IsOpened() ||
      !(takenAhead || (room ? file.ReadUtf8Into(*room, bytes, actualStart, end, produced, ascii)
                           : file.ReadToUnicodeInPlace(bytes, actualStart, end, decoded, false, true)))) {
    host.ShowError(wxGetTranslation(L"Error reading file segment: ") + doc->GetPathName());
    return false;
  }
  struct RoomLent {
    qmFile& file;
    qmDecodeRoom room;
    bool lent;
    bool whole = false;  // the segment holds the whole file
    ~RoomLent() {
      if (lent) file.SwapDecodeRoom(room);
      if (whole) file.ReleaseReadRoom();
    }
  } segment{file, {}, room == nullptr};
  if (!room) file.SwapDecodeRoom(segment.room);
  wchar_t* text = room ? room->data() : segment.room.text.get();
  long long count = static_cast<long long>(room ? produced : decoded.count);
  // Either read tells whether its characters are ASCII without a zero, found as it decoded.
  if (!room) ascii = decoded.ascii;
  // A read from the middle of the character before (the last byte of one of several) starts at
  // the wanted start itself: nothing of the character before is in it.
  if (early && !takenAhead && actualStart == start && count > 0 &&
      !(count >= 2 && text[0] == L'\r' && text[1] == L'\n')) {
    // The character before the wanted start only opens the segment when it is the CR of a pair.
    // Where the second character starts: the encoding of a character depends on nothing after
    // it, so the first two stand for all of them.
    actualStart = doc->Char2FilePos(1, actualStart, std::vector<wchar_t>(text, text + std::min(count, 2LL)), 0);
    ++text;
    --count;
    if (room) {
      // The control takes its text from the room's start; what was ASCII without a zero still
      // is without its first character.
      std::memmove(room->data(), text, static_cast<size_t>(count) * sizeof(wchar_t));
      text = room->data();
      if (!ascii) ascii = IsAsciiText(text, static_cast<size_t>(count));
    }
  }
  // The decode room holds more than the characters (see qmFile::DecodeRead).
  if (text) text[count] = 0;
  // A read past the last character that is not the empty file's start gives no segment: the
  // pane keeps the one it shows, so that its text and its bounds stay in step.
  if (count == 0 && actualStart != bom) return true;

  d.fileStartPos = actualStart;
  d.fileEndPos = end;
  NoteSegmentStartOnPane(pane, actualStart);
  // A segment that holds the whole file is all the pane reads of it until the file changes: the
  // room its characters were decoded into and the room of its bytes go when the control has
  // them, instead of staying with the file as long as its tab is open.
  segment.whole = actualStart <= bom && end >= fileSize;
  if (segment.whole) segment.lent = false;
  d.segLinesUnknown = !SegmentFirstLineOnPane(pane, actualStart, d.firstLineNumber);

  if (actualStart == bom || count > 0) {
    long long language = host.SyntaxType();
    long long commentType = 0;
    if (host.IsSyntaxHighlighted()) host.FindPrevBlockSyntax(pane, actualStart, language, commentType);
    if (qmViewPaneCtrl* c = d.ctrl) {
      c->SetFileType(language, host.SyntaxType());
      c->SetCommentType(commentType);
      c->SetSegLineNum(d.firstLineNumber, actualStart <= bom, end >= fileSize);
      c->SetSegLineNumKnown(!d.segLinesUnknown, 0);
    }
    // Lines built along with the read are offered for this text only.
    if (lines && d.ctrl) d.ctrl->OfferLines(lines.get());
    DisplayTextOnPane(pane, text ? text : L"", count, firstVisible, room != nullptr, ascii);
    if (lines && d.ctrl) d.ctrl->OfferLines(nullptr);
    if (lines) spareLines[pane] = std::move(lines);
  }
  return true;
}

void qmViewCore::AlignSegmentRead(long long& start, long long& bytes, bool& early) {
  const long long bom = BOMSize();
  const long long width = MinCharSize();
  early = false;
  if (start < bom) {
    start = bom;
  } else if (start > bom && doc->GetEOLType() == qmEOL_CRLF) {
    // One character more, so that the read still ends where it was asked to (at the end of
    // the file for the last segment).
    start -= width;
    bytes += width;
    early = true;
  }
}

bool qmViewCore::SegmentFirstLineOnPane(unsigned pane, long long start, long long& line) {
  const long long bom = BOMSize();
  line = 0;
  if (start <= bom) return true;
  // Hidden lines and bookmarks are kept by line number: their segments need the true ones.
  if (HasCompleteLineIndex() || doc->GetFileSize() <= kLineCountAhead || HasHiddenLinesOnPane(pane) ||
      !BookmarksOf(pane).empty()) {
    line = GetLineFromFilePosOnPane(pane, start, true);
    return true;
  }
  if (start - bom <= kLineCountAhead) {
    line = CountLinesTo(pane, start, true);
    return true;
  }
  // Farther in, the segment is shown at once rather than after counting the terminators before
  // it. Every line before the start takes at least one character, so the stand-in (the start in
  // characters) is at least the true number: the gutter is wide enough when the numbers come.
  line = (start - bom) / MinCharSize();
  return false;
}

bool qmViewCore::SettleSegmentLinesOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (!d.segLinesUnknown) return true;
  if (!doc) return false;
  // The index and the file hold the segment's edits only once they are written back.
  host.UpdateFile();
  const long long line = doc->GetLineIndex().GetLineFromOffset(d.fileStartPos);
  if (line < 0) return false;
  const long long delta = line - d.firstLineNumber;
  d.firstLineNumber = line;
  d.segLinesUnknown = false;
  if (d.ctrl) d.ctrl->SetSegLineNumKnown(true, delta);
  return true;
}

void qmViewCore::LineIndexArrived() {
  if (!HasCompleteLineIndex()) return;
  for (unsigned pane : GetPaneIds()) {
    if (!Data(pane).segLinesUnknown || !SettleSegmentLinesOnPane(pane)) continue;
    UpdateLineNumberOnPane(pane);
    SetScrollPositionsOnPane(pane);
  }
}

long long qmViewCore::CaretLineOnPane(unsigned pane) {
  if (Data(pane).segLinesUnknown && SettleSegmentLinesOnPane(pane)) CaretLineFieldsOnPane(pane);
  return Data(pane).lineNumber;
}

void qmViewCore::SizeForHiddenLines(unsigned pane, long long& start, long long& bytes, long long lpp) {
  qmViewData& d = Data(pane);
  const long long fileSize = doc->GetFileSize();
  const long long startLine = GetLineFromFilePosOnPane(pane, start, false);
  const long long endLine = GetLineFromFilePosOnPane(pane, std::min(start + bytes, fileSize), false);
  if (!d.largeSegment && d.segBaseSize > kSegmentCap - 1) return;
  const long long need = lpp + 10;
  long long request = bytes;
  bool changed = false;
  if (doc->GetVisibleLineCount(startLine, startLine + 2 * lpp) < need) {
    const long long oldEnd = start + bytes;
    const long long line = std::max(doc->NextVisibleLine(startLine, false) - 2 * lpp, 0LL);
    const long long offset = doc->GetLineIndex().GetOffsetOfLine(line, false);
    if (offset >= 0) {
      start = offset;
      request = oldEnd - start;
      changed = true;
    }
  }
  if (endLine - startLine < lpp || doc->GetVisibleLineCount(endLine - 2 * lpp, endLine) < need) {
    long long from = endLine;
    long long candidate = endLine + 2 * lpp;
    long long c = from;
    for (int pass = 0; pass < 100000; ++pass) {
      c = doc->NextVisibleLine(candidate, true);
      if (c == from || doc->GetVisibleLineCount(endLine - 2 * lpp, c) >= need) break;
      from = candidate = c + 2 * lpp;
    }
    const long long offset = doc->GetLineIndex().GetOffsetOfLine(c, false);
    if (offset < start)
      request += 20000;
    else
      request = std::max(request, offset - start);
    changed = true;
  }
  request = std::min(request, fileSize);
  d.largeSegment = changed && request > kSegmentCap;
  const long long cap = d.largeSegment ? kMaxSegment : kSegmentCap;
  request = std::min(request, cap);
  if (changed) {
    if (start + request >= fileSize && d.largeSegment) {
      d.segBaseSize = d.segReadSize = request;
    } else {
      d.segBaseSize = std::min(request - bytes + d.segBaseSize, kMaxBaseSize) / 2 * 2;
      long long t = std::max(d.segBaseSize + d.segBaseSize / 4, request);
      t = t / 2 + 3000;
      d.segReadSize = std::min(std::max(d.segReadSize, t), cap) / 2 * 2;
    }
  }
  bytes = request;
}

bool qmViewCore::CheckSyntaxSegSizeOnPane(unsigned pane) {
  if (!doc || !host.IsSyntaxHighlighted() || doc->GetFileSize() <= 0) return false;
  qmViewData& d = Data(pane);
  const long long f = std::min(doc->GetFileSize(), kHighlightedSegment);
  d.segBaseSize = std::max(d.segBaseSize, f) / 2 * 2;
  const long long t = std::max(d.segBaseSize + d.segBaseSize / 4, f) / 2 + 3000;
  d.segReadSize = std::min(std::max(d.segReadSize, t), kSegmentCap) / 2 * 2;
  return true;
}

// The segment already serves when it starts where the new one would and holds enough, or when it
// reaches the end of the file from at or before that start.
static bool SegmentServes(const qmViewData& d, long long start, long long size, long long textLength,
                          long long fileSize) {
  const long long held = d.hexMode ? d.fileEndPos - d.fileStartPos : textLength;
  if (start == d.fileStartPos && held >= size) return true;
  return start >= d.fileStartPos && d.fileEndPos >= fileSize;
}

// Whether the line that holds `position` starts more than half a segment's base size before
// it: a segment sized by whole lines starts at that line and would hold too little (or nothing)
// after the position.
bool qmViewCore::InLineLongerThanSegmentOnPane(unsigned pane, long long position, long long line) {
  const qmViewData& d = Data(pane);
  return position - GetOffsetOfLineOnPane(pane, line) > d.segBaseSize / 2 * MinCharSize();
}

bool qmViewCore::NewFilePosOnPane(unsigned pane, long long position, int screenPos, bool reread,
                                  bool resetLineInfo, long long row) {
  if (!doc) return true;
  qmViewData& d = Data(pane);
  const long long bom = BOMSize();
  const long long fileSize = GetFileSizeOnPane(pane);
  const long long target = std::max(std::min(position, fileSize), bom);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  const long long lpp = LinesPerPageOnPane(pane, true);
  const long long h = LinesPerPageOnPane(pane, false);
  const long long width = MinCharSize();
  CheckSyntaxSegSizeOnPane(pane);

  const bool needed = reread || resetLineInfo || !IsFilePosInSegmentOnPane(pane, target);
  if (resetLineInfo) {
    doc->GetLineIndex().ClearLineInfo();
    if (!IsEntireFileInSegmentOnPane(pane)) host.StartContentParser();
  }
  if (needed) {
    const long long extra = d.segBaseSize / 8 * 2;
    long long size = d.segBaseSize + extra;
    long long start;
    bool inLine = false;  // the start follows the position, not whole lines
    const bool byLines = !d.hexMode && HasCompleteLineIndex();
    const long long line = byLines ? GetLineFromFilePosOnPane(pane, std::max(target, bom), false) : 0;
    if (d.hexMode) {
      start = std::max(target - (lpp + 2) * hexBytesPerLine, 0LL);
    } else if (byLines && !InLineLongerThanSegmentOnPane(pane, target, line)) {
      // Inside a line longer than a segment the start follows the position, as without the index.
      const long long last = LineCount() - 1;
      long long first, end;
      switch (screenPos) {
        case qmScreenCentre:
        case qmScreenCentreIfOff:
          first = std::max(line - lpp - lpp / 2 - 3, 0LL);
          end = std::min(line + lpp + lpp / 2 + 3, last);
          break;
        case qmScreenBottom:
        case qmScreenBottomIfOff:
          first = std::max(line - 2 * lpp - 2, 0LL);
          end = std::min(line + lpp + 2, last);
          break;
        default:
          first = std::max(line - lpp - 2, 0LL);
          end = std::min(line + 2 * lpp + 2, last);
          break;
      }
      start = GetOffsetOfLineOnPane(pane, first);
      // Lines before the target too long for a segment to hold them and the target (a line
      // longer than a segment shortly before it): the start follows the position then, as
      // inside such a line, or the segment read would end before the target.
      if ((target - start) / width > kMaxSegment - extra) {
        start = RowStartInSegmentOnPane(pane, target - extra * width);
        inLine = true;
      }
      size = (GetOffsetOfLineOnPane(pane, end) - start) / width;
    } else {
      start = d.hexMode ? target - extra * width : RowStartInSegmentOnPane(pane, target - extra * width);
      inLine = !d.hexMode;
    }
    start = std::max(start, bom);
    size = std::min(std::max(d.segBaseSize + extra, size), kMaxSegment);
    // A segment that reaches the end of the file ends there; one that holds the whole file (a
    // few lines, together longer than a segment, give one of the file's size) starts at its start.
    if (start + size * width >= fileSize)
      start = size * width >= fileSize - bom ? bom : std::max(fileSize + width - size * width, bom);

    const long long textLength = GetTextLengthOnPane(pane);
    if (reread || !SegmentServes(d, start, size, textLength, fileSize)) {
      d.segBaseSize = size * 4 / 5;
      if (inLine) start = RowKeepingStartOnPane(pane, start, size);
      if (ReadSegmentOnPane(pane, start, size) && EnlargeSegmentOnPane(pane, start)) {
        ReadSegmentOnPane(pane, start, d.segBaseSize + d.segBaseSize / 8 * 2);
        qmViewPaneCtrl* c = d.ctrl;
        if (c && d.numCarets > c->NumCarets() && d.segBaseSize >= kSegmentCap - 2 && d.numCarets >= 2) {
          // Carets outside a maximal segment are given up.
          c->RemoveCaret(-1);
          host.UpdateMultiSelectsOnPane(pane);
        }
      }
    }
  }

  if (screenPos != qmScreenNone && d.ctrl) {
    const long long index = File2CharPosInSegmentOnPane(pane, position);
    const long long u = d.ctrl->LinePositionFromFirstVisibleLine(index);
    const long long rows = qmScreenPosScroll(screenPos, u, h, row);
    if (rows != 0) LineScrollOnPane(pane, rows);
  }
  if (!reread && FileFirstVisLinePosOnPane(pane) == firstVisible) {
    SetScrollPositionsOnPane(pane);
    UpdateLineNumberOnPane(pane);
  } else {
    GetAndSetSelOnPane(pane, 0);
  }
  return true;
}

// Rows of a line longer than a row are cut from where the segment starts (or the line, inside
// the segment): a segment that starts where one of the rows shown starts cuts the rows after it
// as they are shown. The start of the row shown that holds `start`, or `start` itself when the
// segment does not hold it past its own start or the row is no cut row of a long line.
long long qmViewCore::RowStartInSegmentOnPane(unsigned pane, long long start) {
  const qmViewData& d = Data(pane);
  if (d.hexMode || !d.ctrl || start <= d.fileStartPos || !IsFilePosInSegmentOnPane(pane, start)) return start;
  const long long index = File2CharPosInSegmentOnPane(pane, start);
  const long long row = d.ctrl->RowStartOf(index);
  if (row < 0 || row > index) return start;
  return Char2FilePosOnPane(pane, row);
}

// A segment read from before the one shown cuts the rows of a line that goes on past the shown
// one's start from its own start: they may begin elsewhere than the rows shown (a tab that would
// cross a row's end cuts it earlier, by the columns from the row's start), and every row after
// them follows. A start that began a segment before and lies not far before `start` cuts them
// as they were cut then; the read reaches as far as asked still (`length`, in characters).
long long qmViewCore::RowKeepingStartOnPane(unsigned pane, long long start, long long& length) {
  const qmViewData& d = Data(pane);
  // Only where the segment shown begins with a line cut into rows.
  if (d.hexMode || start >= d.fileStartPos || !d.ctrl || d.ctrl->RowStartOf(0) < 0) return start;
  const std::vector<long long>& starts = segmentStarts[pane];
  const long long width = MinCharSize();
  auto it = std::upper_bound(starts.begin(), starts.end(), start);
  long long best = -1;
  if (it != starts.begin() && start - *std::prev(it) <= d.segBaseSize / 4 * width) best = *std::prev(it);
  if (best < 0 && it != starts.end() && *it < d.fileStartPos && *it - start <= d.segBaseSize / 8 * width) best = *it;
  if (best < 0) return start;
  if (best < start) length = std::min(length + (start - best) / width, kMaxSegment);
  return best;
}

void qmViewCore::NoteSegmentStartOnPane(unsigned pane, long long start) {
  std::vector<long long>& starts = segmentStarts[pane];
  auto it = std::lower_bound(starts.begin(), starts.end(), start);
  if (it != starts.end() && *it == start) return;
  starts.insert(it, start);
  if (starts.size() <= 256) return;
  // The start farthest from the new one goes.
  if (start - starts.front() > starts.back() - start)
    starts.erase(starts.begin());
  else
    starts.pop_back();
}

bool qmViewCore::EnlargeSegmentOnPane(unsigned pane, long long position) {
  qmViewData& d = Data(pane);
  const long long before = d.segBaseSize;
  if (IsEntireFileInSegmentOnPane(pane) || d.hexMode) return false;
  const long long lines = GetLineCountSegmentOnPane(pane);
  const long long lpp = LinesPerPageOnPane(pane, true);
  if (lines > 0 && lines < 3 * lpp + 2) {
    if (!HasCompleteLineIndex()) doc->GetLineIndex().ParseContent(BOMSize());
    if (HasCompleteLineIndex()) {
      const long long end = std::min(GetLineFromFilePosOnPane(pane, position, false) + 3 * lpp + 2, LineCount());
      long long size = (GetOffsetOfLineOnPane(pane, end) - position) / MinCharSize();
      size = std::min(std::min(size, doc->GetFileSize()), kMaxSegment);
      d.segBaseSize = d.segReadSize = size;
    }
  }
  if (d.ctrl && d.numCarets > d.ctrl->NumCarets() && d.segBaseSize <= kSegmentCap - 1)
    d.segBaseSize = d.segReadSize = kSegmentCap;
  return d.segBaseSize != before;
}

bool qmViewCore::GetSegmentOnPane(unsigned pane, long long position, long long lineDelta, bool) {
  qmViewData& d = Data(pane);
  if (d.hexMode) return GetSegmentHexOnPane(pane, position, lineDelta);
  if (!HasCompleteLineIndex()) return GetSegmentOnPane(pane, position, lineDelta >= 0);
  const long long bom = BOMSize();
  const long long width = MinCharSize();
  const long long fileSize = GetFileSizeOnPane(pane);
  const long long line = GetLineFromFilePosOnPane(pane, std::max(position, bom), false);
  // Inside a line longer than a segment whole lines give no segment that moves on: the segment
  // follows the rows then, as without the index.
  if (InLineLongerThanSegmentOnPane(pane, std::max(position, bom), line))
    return GetSegmentOnPane(pane, position, lineDelta >= 0);
  const long long extra = d.segBaseSize / 6 * 2;
  const long long last = LineCount() - 1;
  const long long lpp = LinesPerPageOnPane(pane, true);
  long long start, end;
  if (lineDelta >= 0) {
    start = GetOffsetOfLineOnPane(pane, std::max(std::min(line + lineDelta - lpp - 2, last), 0LL));
    end = GetOffsetOfLineOnPane(pane, std::min(line + 2 * lpp + 2, last));
  } else {
    end = GetOffsetOfLineOnPane(pane, std::max(std::min(line + lineDelta + lpp + 2, last), 0LL));
    start = std::min(end - extra - d.segBaseSize,
                     GetOffsetOfLineOnPane(pane, std::max(line + lineDelta - 2 * lpp - 2, 0LL)));
  }
  const long long chars = (end - start) / width;
  start = std::max(start, bom);
  const long long size = std::min(std::max(extra + d.segBaseSize, chars), kMaxSegment);
  if (start + size * width >= fileSize) start = std::max(fileSize - size * width, bom);
  if (!SegmentServes(d, start, size, GetTextLengthOnPane(pane), fileSize)) ReadSegmentOnPane(pane, start, size);
  return true;
}

void qmViewCore::NextSegmentRequestOnPane(unsigned pane, long long position, long long reloadIndex, bool forward,
                                          long long& start, long long& length) {
  const qmViewData& d = Data(pane);
  const long long len = GetTextLengthOnPane(pane);
  const long long dist = forward ? d.fileEndPos - position : position - d.fileStartPos;
  long long q = std::min(std::max(d.segBaseSize / 4, dist), len);
  if (q + len >= 2 * d.segReadSize - 1) q = 2 * d.segReadSize - len;
  q = q < 0 ? 0 : q / 2 * 2;
  const long long reload = Char2FilePosOnPane(pane, reloadIndex);
  const long long back = (q / 2 + d.segBaseSize) * MinCharSize();
  start = forward ? std::min(reload, GetFileSizeOnPane(pane) - back) : std::max(reload - back, 0LL);
  // A page of rows may span more than the segment (rows of a line longer than a segment, cut
  // at the maximum line length): the rows a page above then reach back to the segment's start,
  // and a read from there would bring the same segment back for ever. The next one starts at
  // the line that must stay on screen instead.
  if (forward && reload <= d.fileStartPos && position > d.fileStartPos && start >= d.fileStartPos)
    start = std::min(position, GetFileSizeOnPane(pane) - back);
  length = d.segBaseSize + q;
}

bool qmViewCore::GetSegmentOnPane(unsigned pane, long long position, bool forward) {
  qmViewData& d = Data(pane);
  long long reloadIndex = forward ? GetTextLengthOnPane(pane) : 0;
  if (d.ctrl) d.ctrl->MinScrollReloadPos(!forward, reloadIndex);
  long long start = 0, length = 0;
  NextSegmentRequestOnPane(pane, position, reloadIndex, forward, start, length);
  if (!forward) start = RowKeepingStartOnPane(pane, start, length);
  if (!ReadSegmentOnPane(pane, start, length) || !forward || !d.ctrl) return true;
  // Rows of many bytes (a line of characters of several bytes each, cut into rows) may leave a
  // segment of the usual size in bytes too few of them below the first visible one to fill the
  // window: the segment grows, from the same start (its rows cut as they are), until it fills
  // the window, reaches the end of the file or has its largest size.
  const long long page = LinesPerPageOnPane(pane, false);
  while (d.ctrl->NextPosScrollInfo(true) < page && !IsLastSegmentOnPane(pane) && d.segBaseSize < kSegmentCap) {
    d.segBaseSize = d.segReadSize = std::min(2 * d.segBaseSize, kSegmentCap);
    if (!ReadSegmentOnPane(pane, d.fileStartPos, d.segBaseSize + d.segBaseSize / 8 * 2)) break;
  }
  return true;
}

bool qmViewCore::CheckTextLenOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (d.hexMode || IsLastSegmentOnPane(pane) || !d.ctrl) return true;
  const long long first = d.ctrl->GetFirstVisibleLinePos();
  const long long firstLine = d.ctrl->LineFromChar(first);
  const long long lpp = LinesPerPageOnPane(pane, true);
  if (d.ctrl->LastLineNumber() - firstLine < lpp)
    NewFilePosOnPane(pane, Char2FilePosOnPane(pane, first), qmScreenTop, true, false, 0);
  return true;
}

bool qmViewCore::DisplayTextOnPane(unsigned pane, const wchar_t* text, long long count, long long firstVisible,
                                   bool inRoom, bool roomAscii) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = d.ctrl;
  if (!c) return true;
  const bool wasFrozen = c->IsFrozen();
  if (!wasFrozen) c->Freeze();
  bool ascii = roomAscii;
  // Text the read found ASCII is not looked at again; other text is, a control's copy telling
  // where it can.
  if (!inRoom || !c->SetTextInRoom(count, roomAscii)) {
    if (roomAscii)
      c->SetText(text, count);
    else
      c->SetTextAsciiChecked(text, count, ascii);
  }
  // The control's text is the one given, unchanged since the check the flag takes here.
  d.asciiSegment =
      doc->GetEncoding() == qmENCODING_UTF8 && !d.hexMode && ascii && c->GetTextLength() == count;
  if (d.asciiSegment) c->IsModifiedSinceLastCheck();
  // The row that showed the first visible position stays on top: a line cut into several rows
  // (longer than a row holds, or wrapped) keeps its place, also one longer than the segment,
  // which the rows before it in the segment would otherwise hold on screen for ever.
  if (IsFilePosInSegmentOnPane(pane, firstVisible) && firstVisible >= d.fileStartPos)
    c->SetFirstVisibleLinePos(File2CharPosInSegmentOnPane(pane, firstVisible));
  else
    c->SetFirstVisibleLinePos(0);
  // The control's carets follow the view's selections into the new segment.
  if (IsFilePosInSegmentOnPane(pane, d.caretPos)) UpdateECCaretsOnPane(pane);
  host.SegmentShown(pane);
  // The new text's share of the find targets and the find range.
  if (!d.findTargets.empty() || d.findRangeStart != d.findRangeEnd) UpdateFindTargetsOnPane(pane, false);
  if (!wasFrozen) c->Thaw();
  return true;
}
