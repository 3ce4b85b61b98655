// The edit pipeline: every change of text a view makes ends in ReplaceSelectOnPane, which makes
// it inside the pane's control (the segment, written back into the file later by
// UpdateFileOnPane) or directly in the working file, records the undo step, keeps line-numbered
// things in step and tells the document's other panes. Text is converted to the file's bytes
// before the file is touched, and a file range is replaced by one write over it, so a failed
// write leaves the file as it was; the undo step of a change that was not made is taken back.
#include <algorithm>
#include <cwchar>

#include <wx/intl.h>

#include "UnicodeConverter.h"
#include "qmUndoView.h"
#include "qmViewCore.h"

namespace {

const wchar_t* const kEditWriteError = L"File read/write error";

// A zero character cannot stand in the control's text: it travels as its stand-in, which
// converts back to the encoding's zero, so both paths write the same bytes.
void EditZerosToStandIns(std::vector<wchar_t>& text) {
  for (wchar_t& c : text)
    if (c == 0) c = static_cast<wchar_t>(qmZeroStandIn);
}

}  // namespace

bool qmViewCore::PaneReadOnly() const { return !doc || doc->IsReadOnly(); }

std::vector<wchar_t> qmViewCore::EditBuffer(const wchar_t* text, long long length, bool replaceZeros) const {
  std::vector<wchar_t> buffer;
  if (text && length > 0) buffer.assign(text, text + length);
  if (replaceZeros) ReplaceZeros(buffer.data(), static_cast<long long>(buffer.size()));
  EditZerosToStandIns(buffer);
  buffer.push_back(0);
  return buffer;
}

// In an encoding of two- or four-byte units, the bytes of an invalid unit stand in the text one
// by one, and a caret can stand between them. An edit there would shift every later unit by a
// byte and garble the rest of the file: an insertion goes before the unit, a removal takes the
// whole unit.
void qmViewCore::AlignEditRange(long long& start, long long& end, long long size) const {
  const long long width = MinCharSize();
  if (width < 2) return;
  const long long bom = BOMSize();
  const bool insertion = start == end;
  start -= (start - bom) % width;
  const long long over = (end - bom) % width;
  if (insertion)
    end = start;  // text typed there goes before the unit, which stays whole
  else if (over != 0)
    end = std::min(end + width - over, size);
  end = std::max(end, start);
}

bool qmViewCore::ReplaceZeros(wchar_t* text, long long count) const {
  if (host.AllowZeros() && text && count > 0)
    for (long long i = 0; i < count; ++i)
      if (text[i] == 0) text[i] = L' ';
  return true;
}

// ---- line bookkeeping ----

std::vector<BOOKMARK>& qmViewCore::BookmarksOf(unsigned pane) {
  return host.IndependentBookmarks() ? Data(pane).bookmarks : Data(0).bookmarks;
}

bool qmViewCore::CheckLineDeltaOnPane(unsigned pane) {
  return (doc && !doc->hiddenLines.Empty()) || host.SyntaxType() >= 0 || host.IsFunctionListShown() ||
         !BookmarksOf(pane).empty();
}

long long qmViewCore::SelectedReturnsOnPane(unsigned pane, long long start, long long end) {
  if (start == end) return 0;
  return GetLineFromFilePosOnPane(pane, end, false) - GetLineFromFilePosOnPane(pane, start, false);
}

long long qmViewCore::AdjSelectedReturnsOnPane(unsigned pane, long long start, long long end, const wchar_t* text,
                                               long long length) {
  if (!CheckLineDeltaOnPane(pane)) return 0;
  const qmViewData& d = Data(pane);
  const long long line = GetLineFromFilePosOnPane(pane, start, false);
  bool atLineStart;
  if (!d.hexMode && IsFilePosInSegmentOnPane(pane, start))
    atLineStart = start == Char2FilePosOnPane(pane, d.ctrl ? d.ctrl->LineIndex(d.ctrl->LineFromChar(
                                                                File2CharPosInSegmentOnPane(pane, start)))
                                                          : 0);
  else
    atLineStart = GetStartOfLineFilePosOnPane(pane, start) == start;
  const long long removed = end != start ? SelectedReturnsOnPane(pane, start, end) : 0;
  if (removed != 0) {
    doc->UpdateHiddenLineNumbers(line, -removed);
    SetLineDeltaOnPane(pane, line, atLineStart, -removed, false);
  }
  const long long added = text && length > 0 ? doc->GetLineIndex().CountReturns(text, length) : 0;
  if (added != 0) {
    doc->UpdateHiddenLineNumbers(line, added);
    SetLineDeltaOnPane(pane, line, atLineStart, added, false);
  }
  if (pane == activePane) host.UpdateFunctionListLines(line, added - removed);
  return added - removed;
}

void qmViewCore::SetLineDeltaOnPane(unsigned pane, long long line, bool atLineStart, long long delta,
                                    bool skipBookmarks) {
  if (delta == 0) return;
  if (!skipBookmarks) UpdateBookmarkLineNumbersOnPane(pane, line, atLineStart, delta);
  host.BookmarksChanged(pane);
}

void qmViewCore::UpdateBookmarkLineNumbersOnPane(unsigned pane, long long line, bool atLineStart, long long delta) {
  std::vector<BOOKMARK>& marks = BookmarksOf(pane);
  if (delta == 0 || marks.empty()) return;
  const long long span = std::llabs(delta);
  std::vector<BOOKMARK> kept;
  kept.reserve(marks.size());
  for (BOOKMARK& b : marks) {
    if (delta < 0 && b.line >= line && b.line <= line + span - 1) {
      if (b.line > line) continue;  // its line was joined into `line`
      kept.push_back(b);
      continue;
    }
    if (b.line > line || (b.line == line && atLineStart)) b.line += delta;
    kept.push_back(b);
  }
  marks.swap(kept);
}

// ---- the pipeline ----

void qmViewCore::FillTextPosInfoOnPane(unsigned pane, long long start, long long end, qmxLCITextPositionInfo& info) {
  info = qmxLCITextPositionInfo();
  info.line = GetLineFromFilePosOnPane(pane, end, false);
  info.oldReturns.Set(static_cast<int32_t>(start == end ? 0 : info.line - GetLineFromFilePosOnPane(pane, start, false)));
  info.pos.startsAtLineStart = IsStartOfLineFilePosOnPane(pane, start);
  info.pos.startsAtLineEnd = IsEndOfLineFilePosOnPane(pane, start);
  info.pos.endsAtFileEnd = end >= GetFileSizeOnPane(pane);
  info.pos.endsAtLineStart = IsStartOfLineFilePosOnPane(pane, end);
  info.pos.endsAtLineEnd = IsEndOfLineFilePosOnPane(pane, end);
}

void qmViewCore::FillTextPosInfoFromText(unsigned pane, long long start, long long end, long long startLine,
                                         const wchar_t* oldText, long long oldLength, qmxLCITextPositionInfo& info,
                                         long long oldReturns) {
  info = qmxLCITextPositionInfo();
  // The segment's edits are in the file before its units are read.
  host.UpdateFile();
  const qmLineIndex& index = doc->GetLineIndex();
  const long long returns = start == end ? 0 : oldReturns >= 0 ? oldReturns : index.CountReturns(oldText, oldLength);
  info.line = startLine + returns;
  info.oldReturns.Set(static_cast<int32_t>(returns));
  const long long size = GetFileSizeOnPane(pane);
  const long long width = EOLBytes();
  auto endsLine = [&](long long p) { return p < size && width > 0 && index.LineBeginsAt(p + width); };
  info.pos.startsAtLineStart = index.LineBeginsAt(start);
  info.pos.startsAtLineEnd = endsLine(start);
  info.pos.endsAtFileEnd = end >= size;
  info.pos.endsAtLineStart = index.LineBeginsAt(end);
  info.pos.endsAtLineEnd = endsLine(end);
}

bool qmViewCore::ReplaceInControl(unsigned pane, const wchar_t* text, long long length, long long start,
                                  long long end, int caret, bool keepHighlights, long long& lineDelta) {
  qmViewData& d = Data(pane);
  lineDelta = AdjSelectedReturnsOnPane(pane, start, end, text, length);
  const long long s = File2CharPosInSegmentOnPane(pane, start);
  const long long e = File2CharPosInSegmentOnPane(pane, end);
  if (!d.ctrl->ReplaceSelect(text, length, caret, s, e, keepHighlights)) return false;
  GetAndSetSelOnPane(pane, caret);
  // While an edit visits several carets the segment stays as it is: a new one would move the
  // carets under the loop. It follows the main caret once they are all done.
  if (!multiEditing) FollowCaretOnPane(pane);
  return true;
}

void qmViewCore::FollowCaretOnPane(unsigned pane) {
  NewFilePosOnPane(pane, Data(activePane).caretPos, qmScreenBottomIfOff, false, false, 0);
  CheckTextLenOnPane(pane);
}

bool qmViewCore::ReplaceSelectOnPane(unsigned pane, const wchar_t* text, long long length, bool reselect,
                                     bool normalize, bool keepFindTargets, long long start, long long end,
                                     bool multiStep, int caret, bool keepHighlights, const wchar_t* oldText,
                                     long long oldLength, long long startLine, long long oldReturns) {
  writeFailed = false;
  const long long givenStart = start, givenEnd = end;
  if (PaneReadOnly()) return false;
  qmViewData& d = Data(pane);
  if (d.hexMode) return false;  // hex panes edit raw bytes only
  const long long sizeBefore = GetFileSizeOnPane(pane);
  if (start == -1 || end == -1) {
    const qmFileSelect s = SelectFor(pane, caret);
    start = s.start, end = s.end;
  } else {
    start = std::min(start, sizeBefore), end = std::min(end, sizeBefore);
  }
  if (start > end) std::swap(start, end);
  start = std::max(start, BOMSize());
  end = std::max(end, start);
  AlignEditRange(start, end, sizeBefore);

  // The text as it will stand in the control and in the file, made before anything changes:
  // pasted line terminators become the document's.
  std::vector<wchar_t> normalized;
  if (normalize && text && length > 0) {
    const long long n = NormalizeLineEndings(text, length, normalized);
    if (n > 0) text = normalized.data(), length = n;
  }
  // A text longer than the control may take goes through the file, which reads only its
  // characters: when none of them is a zero (to be replaced or stood in for) it is used where
  // the caller holds it rather than copied with a closing 0 first.
  std::vector<wchar_t> buffer;
  const wchar_t* t = text;
  if (!(text && !multiEditing && length > 2 * d.segReadSize && !wmemchr(text, 0, size_t(length)))) {
    buffer = EditBuffer(text, length, true);
    length = static_cast<long long>(buffer.size()) - 1;
    t = buffer.data();
  }

  host.PrepareDocumentChange(pane, start, end);
  qmUndoView* undo = host.EditUndoView();
  const qmDocumentUndo::HistoryMark mark = doc->MarkHistory();
  if (undo) {
    const bool given = oldText && start == givenStart && end == givenEnd;
    qmxLCITextPositionInfo info;
    // With a line index at hand its lookups cost less than counting the text's terminators.
    if (given && startLine >= 0 && lineFactsFromText && !doc->GetLineIndex().HasLineInfo())
      FillTextPosInfoFromText(pane, start, end, startLine, oldText, oldLength, info, oldReturns);
    else
      FillTextPosInfoOnPane(pane, start, end, info);
    const unsigned undoFlags = multiStep ? UNDO_FLAG_MULTI_CARET : 0u;
    if (given)
      doc->SaveReplaceUndo(undo, start, t, length, oldText, oldLength, &info, reselect, keepFindTargets, start, end,
                           undoFlags, caret);
    else
      doc->SaveUndo(undo, UNDO_REPLACE, start, t, length, &info, reselect, keepFindTargets, start, end, undoFlags,
                    caret);
  }
  if (MakeChangeOnPane(pane, t, length, start, end, caret, keepHighlights, sizeBefore) == kNoChange) {
    // Nothing changed: no undo step stays, no pane is told.
    doc->RollBackHistory(mark);
    if (!writeFailed) host.ShowError(wxGetTranslation(kEditWriteError));
    return false;
  }
  return true;
}

long long qmViewCore::MakeChangeOnPane(unsigned pane, const wchar_t* t, long long length, long long start,
                                       long long end, int caret, bool keepHighlights, long long sizeBefore) {
  qmViewData& d = Data(pane);
  // While an edit visits several carets, one that goes through the file would read a new segment
  // under the loop and the carets after it would be lost with their edits: inside the segment
  // those edits stay in the control whatever its length.
  const bool inSegment = d.ctrl && IsFileRangeInSegmentOnPane(pane, start, end);
  const bool inControl =
      inSegment && (multiEditing || GetTextLengthOnPane(pane) + length <= 2 * d.segReadSize);
  long long lineDelta = 0;
  bool done;
  if (inControl)
    done = ReplaceInControl(pane, t, length, start, end, caret, keepHighlights, lineDelta);
  else
    done = FileCutCopyPasteOnPane(pane, start, end, false, false, false, t, length) != -1;
  if (!done) return kNoChange;

  const long long sizeDelta = GetFileSizeOnPane(pane) - sizeBefore;
  SetPosDeltaOnPane(pane, true, start, sizeDelta, caret);
  if (inControl) {
    const long long line = GetLineFromFilePosOnPane(activePane, start, false);
    doc->AdjustParsedLines(start, sizeDelta, line, lineDelta);
    host.NotifyDocumentChange(pane, start, end, t, length, sizeDelta, lineDelta, false);
  } else {
    host.NotifyDocumentChange(pane, start, end, t, length, sizeDelta, 0, true);
  }
  return sizeDelta;
}

long long qmViewCore::WriteTextAt(unsigned pane, long long start, long long end, const wchar_t* text,
                                  long long length) {
  (void)pane;
  // The bytes go through room kept from write to write while it is small: a run of writes
  // through the file (a block edited over a whole file, chunk by chunk) encodes into pages
  // already in use rather than into fresh ones faulted in and zeroed for each.
  std::vector<char>& bytes = writeBytes;
  size_t count = 0;
  if (text && length > 0) {
    // In UTF-8 the text's lead of ASCII other than 0 (a whole reformatted or pasted text, as a
    // rule) is its own bytes, narrowed in one pass; the rest goes through the converter, which
    // gives the same bytes for the whole, a character at a time.
    size_t ascii = 0;
    if (doc->GetEncoding() == qmENCODING_UTF8) {
      if (bytes.size() < size_t(length)) bytes.resize(size_t(length));
      ascii = NarrowAsciiPrefix(text, size_t(length), bytes.data());
    }
    count = ascii;
    if (ascii < size_t(length)) {
      std::vector<char> rest;
      long long consumed = 0, produced = 0;
      if (!FromUnicode(doc->GetEncoding(), text + ascii, size_t(length) - ascii, rest, consumed, produced, nullptr))
        return -1;
      if (ascii == 0) {
        bytes.swap(rest);
      } else {
        bytes.resize(ascii);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
      }
      count = bytes.size();
    }
  }
  bool touched = false;
  const bool written = doc->WriteBufToFile(bytes, static_cast<long long>(count), start, end, &touched);
  if (bytes.capacity() > kKeptWriteBytes) std::vector<char>().swap(bytes);
  if (!written) {
    if (touched) doc->Modify(true);
    return -1;
  }
  doc->NotifySizeChanged();
  return start + static_cast<long long>(count);
}

long long qmViewCore::FileCutCopyPasteOnPane(unsigned pane, long long start, long long end, bool cut, bool copy,
                                             bool append, const wchar_t* text, long long length) {
  if (!doc) return -1;
  if (Data(pane).hexMode) {
    // A hex pane edits bytes: each character stands for the byte of its low 8 bits.
    std::vector<char> bytes;
    if (text && length > 0) bytes.assign(text, text + length);
    return FileCutCopyPasteRawOnPane(pane, start, end, cut, copy, append, bytes.data(), length > 0 ? length : 0);
  }
  if (!host.UpdateFile()) {
    writeFailed = true;
    return -1;
  }
  const long long size = GetFileSizeOnPane(pane);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  start = std::min(start, size), end = std::min(end, size);
  const bool range = end > start;
  if (range && (cut || copy)) {
    std::vector<wchar_t> chars;
    long long from = start, to = 0;
    if (!doc->ReadToUnicode(chars, end - start, from, to)) return -1;
    if (!host.SetClipboardText(chars.data(), static_cast<long long>(chars.size()), append)) return -1;
  }
  if (!(cut || (text && length > 0) || (range && !copy))) return start;
  // The folds, bookmarks and function list follow the lines removed and those put in, as after
  // an edit in the control; text put in at a caret adds its lines too. They are counted on the
  // text before the write, and put back as they were when the write fails.
  const qmHiddenRanges foldsBefore = doc->hiddenLines.Ranges();
  const std::vector<BOOKMARK> marksBefore = BookmarksOf(pane);
  const long long lineDelta =
      range || (text && length > 0) ? AdjSelectedReturnsOnPane(pane, start, end, text, length) : 0;

  const long long after = WriteTextAt(pane, start, range ? end : start, text, length);
  const bool failed = after < 0;
  if (failed) {
    if (doc->hiddenLines != foldsBefore) {
      doc->hiddenLines.Assign(foldsBefore);
      doc->SaveHiddenLines();
    }
    if (!marksBefore.empty() || !BookmarksOf(pane).empty()) {
      BookmarksOf(pane) = marksBefore;
      host.BookmarksChanged(pane);
    }
    // The lines before the write's start stand as they stood.
    if (lineDelta != 0 && pane == activePane)
      host.UpdateFunctionListLines(GetLineFromFilePosOnPane(pane, start, false), -lineDelta);
    writeFailed = true;
    host.ShowError(wxGetTranslation(kEditWriteError));
    if (!doc->IsModified()) return -1;
  }
  qmViewPaneCtrl* c = Ctrl(pane);
  const bool wasFrozen = c && c->IsFrozen();
  if (c && !wasFrozen) c->Freeze();
  // The line index keeps its entries before the write and moves the ones after it; the lines
  // of the written bytes are read again. It is built anew only when that cannot be done.
  const bool indexKept = !failed && doc->GetLineIndex().ReplacedBytes(start, range ? end : start, after, size);
  if (indexKept && !IsEntireFileInSegmentOnPane(pane)) host.StartContentParser();
  NewFilePosOnPane(pane, firstVisible, qmScreenTop, true, !indexKept, 0);
  if (!failed) doc->Modify(true);
  const long long at = failed ? start : after;
  SetSelectPosOnPane(pane, at, at, true, true, false, true, true);
  NewFilePosOnPane(pane, at, text && length > 0 ? qmScreenBottomIfOff : qmScreenCentreIfOff, false, false, 0);
  if (c && !wasFrozen) c->Thaw();
  return failed ? -1 : at;
}

bool qmViewCore::ReplaceTextOnPane(unsigned pane, const wchar_t* text, long long length, long long start,
                                   long long end, bool moveCaret) {
  qmViewData& d = Data(pane);
  if (d.hexMode || !d.ctrl || !IsFileRangeInSegmentOnPane(pane, start, end)) return false;
  return d.ctrl->ReplaceText(text, length, File2CharPosInSegmentOnPane(pane, start),
                             File2CharPosInSegmentOnPane(pane, end), moveCaret, 0);
}

bool qmViewCore::UpdateFileOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (!IsModifiedECOnPane(pane) || !doc) return true;
  if (d.hexMode) return UpdateFileHexOnPane(pane);
  std::vector<wchar_t> text;
  d.ctrl->GetTextRange(text, 0, d.ctrl->GetTextLength());
  const long long count = static_cast<long long>(text.size());
  const long long end = WriteTextAt(pane, d.fileStartPos, d.fileEndPos, text.data(), count);
  if (end < 0) {
    // The control keeps its text and its modified flag: the edits are not lost, and whatever
    // needed them in the file does not go on.
    writeFailed = true;
    host.ShowError(wxGetTranslation(kEditWriteError));
    return false;
  }
  d.fileEndPos = end;
  UpdateParsedLinesOnPane(pane, text.data(), count, d.fileStartPos, end);
  d.ctrl->Modify(false);
  return true;
}

bool qmViewCore::UpdateParsedLinesOnPane(unsigned pane, const wchar_t* text, long long count, long long start,
                                         long long end) {
  (void)pane;
  qmLineIndex& index = doc->GetLineIndex();
  bool entire = true;
  for (unsigned p : GetPaneIds())
    if (!IsEntireFileInSegmentOnPane(p)) entire = false;
  if (entire) {
    index.ClearLineInfo();
    return true;
  }
  ContentParserOutput* info = index.GetLineInfo();
  if (!info) return true;  // built again from the file when next asked for
  if (info->step >= 2) {
    index.ParseContent(start);
    return true;
  }
  // Every line has an entry: the entries inside start..end are made again from the text. The
  // first line of the range begins at `start` when a terminator stands just before it.
  const wchar_t terminator = doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n';
  std::vector<long long> inside;
  std::vector<wchar_t> chars(text, text + count);
  long long consumed = 0, produced = 0;
  std::vector<char> bytes;
  std::vector<int> table;
  if (count > 0 && !FromUnicode(doc->GetEncoding(), chars, bytes, consumed, produced, &table)) {
    index.ClearLineInfo();
    return true;
  }
  // Byte index where each character begins.
  std::vector<long long> first(static_cast<size_t>(count) + 1, static_cast<long long>(bytes.size()));
  for (size_t b = table.size(); b-- > 0;)
    if (table[b] >= 0 && table[b] < count) first[size_t(table[b])] = static_cast<long long>(b);
  for (long long i = 0; i < count; ++i)
    if (text[i] == terminator) inside.push_back(start + first[size_t(i + 1)]);
  std::vector<long long>& offsets = info->offsets;
  auto from = std::upper_bound(offsets.begin(), offsets.end(), start);
  auto to = std::upper_bound(from, offsets.end(), end);
  // An entry left at `start` by a shift, or missing there, is settled by the byte before it.
  bool startsLine = start <= BOMSize();
  if (!startsLine) {
    const long long width = MinCharSize();
    std::vector<char> before(size_t(width), 0);
    if (doc->SeekToFile(start - width, wxFromStart) == start - width &&
        doc->ReadRaw(before.data(), before.size()) == static_cast<ssize_t>(width)) {
      std::vector<wchar_t> w;
      long long c2 = 0, p2 = 0;
      if (ToUnicode(doc->GetEncoding(), before, w, c2, p2, nullptr) && !w.empty())
        startsLine = w.back() == terminator;
    }
  }
  auto at = std::lower_bound(offsets.begin(), from, start);
  const bool hasStart = at != from && *at == start;
  if (startsLine && !hasStart) inside.insert(inside.begin(), start);
  if (!startsLine && hasStart) from = at;
  const size_t fromIndex = static_cast<size_t>(from - offsets.begin());
  offsets.erase(from, to);
  offsets.insert(offsets.begin() + static_cast<std::ptrdiff_t>(fromIndex), inside.begin(), inside.end());
  info->lineCount = static_cast<long long>(offsets.size()) - 1;
  info->parsedEnd = doc->GetFileSize();
  return true;
}

// ---- text for the undo history ----

long long qmViewCore::UndoReplaceSelectOnPane(unsigned pane, const wchar_t* text, long long length, long long start,
                                              long long end) {
  writeFailed = false;
  qmViewData& d = Data(pane);
  if (PaneReadOnly()) return 0;
  const long long sizeBefore = GetFileSizeOnPane(pane);
  if (d.hexMode) {
    // Undo plays raw bytes back in a hex pane: `text` holds `length` bytes.
    start = std::clamp(start, 0LL, sizeBefore), end = std::clamp(end, start, sizeBefore);
    host.PrepareDocumentChange(pane, start, end);
    if (FileCutCopyPasteRawOnPane(pane, start, end, false, false, false, reinterpret_cast<const char*>(text),
                                  text ? length : 0) == -1)
      return 0;
    const long long delta = GetFileSizeOnPane(pane) - sizeBefore;
    SetPosDeltaOnPane(pane, true, start, delta, -1);
    host.NotifyDocumentChange(pane, start, end, nullptr, 0, delta, 0, true);
    return delta;
  }
  start = std::clamp(start, BOMSize(), sizeBefore), end = std::clamp(end, start, sizeBefore);
  std::vector<wchar_t> buffer = EditBuffer(text, length, false);
  length = static_cast<long long>(buffer.size()) - 1;
  host.PrepareDocumentChange(pane, start, end);
  const long long delta = MakeChangeOnPane(pane, buffer.data(), length, start, end, 0, false, sizeBefore);
  return delta == kNoChange ? 0 : delta;
}

long long qmViewCore::GetSelTextOnPane(unsigned pane, std::vector<wchar_t>& text, int caret) {
  const qmFileSelect s = SelectFor(pane, caret);
  return GetTextOnPane(pane, text, s.start, s.end);
}

bool qmViewCore::GetCharAtOnPane(unsigned pane, long long offset, wchar_t& ch, int caret) {
  ch = 0;
  qmViewData& d = Data(pane);
  if (!d.ctrl) return false;
  const long long at = File2CharPosInSegmentOnPane(pane, SelectFor(pane, caret).caret) + offset;
  if (at < 0 || at >= d.ctrl->GetTextLength()) return true;
  std::vector<wchar_t> one;
  d.ctrl->GetTextRange(one, at, at + 1);
  if (!one.empty()) ch = one[0];
  return true;
}

void qmViewCore::InsertChars(const wchar_t* text, long long length) {
  if (PaneReadOnly() || !text || length <= 0) return;
  const qmViewData& d = Data(activePane);
  if (length == 1 && d.numCarets < 2) {
    InsertCharSelect(text[0], true, host.GroupedUndo(), false, 0);
    return;
  }
  if (d.numCarets < 2) {
    ReplaceSelectOnPane(activePane, text, length, false, true, false, -1, -1, false, 0, false);
    return;
  }
  BeginMultiEdit();
  for (int i = 0; i < Data(activePane).numCarets; ++i) {
    const int id = i < static_cast<int>(Data(activePane).multiSelects.size())
                       ? static_cast<int>(Data(activePane).multiSelects[size_t(i)].id)
                       : 0;
    if (!ReplaceSelectOnPane(activePane, text, length, false, true, true, -1, -1, true, id, false)) break;
  }
  EndMultiEdit();
}
