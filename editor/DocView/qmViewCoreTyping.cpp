// Typing and the editing keys of the active pane: a typed character, Backspace, Delete and
// Return for one caret or for every caret as one undo step. Each edit goes through the edit
// pipeline; a single typed character is recorded as typing so that the undo chain can join it
// to its neighbours.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include <wx/defs.h>
#include <wx/intl.h>

#include "SimpleLogger.h"
#include "qmUndoView.h"
#include "qmViewCol.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"

namespace {

bool TypingIsLineEnd(wchar_t c) { return c == L'\n' || c == L'\r'; }

}  // namespace

void qmViewCore::BeginMultiEdit() {
  if (qmUndoView* undo = host.EditUndoView()) doc->StopUndoChain(undo);
  SaveUndoGroup(true);
  multiEditing = true;
}

void qmViewCore::EndMultiEdit() {
  multiEditing = false;
  SaveUndoGroup(false);
  CheckDuplicateCaretOnPane(activePane);
  FollowCaretOnPane(activePane);
}

void qmViewCore::SaveUndoGroup(bool begin) {
  if (qmUndoView* undo = host.EditUndoView())
    doc->SaveUndo(undo, begin ? UNDO_GROUP_BEGIN : UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
}

bool qmViewCore::EnsureContextOnPane(unsigned pane, long long position) {
  // The characters on both sides of a caret must be in the segment; a caret at a segment edge
  // that is not the file's edge has the segment read around it again.
  qmViewData& d = Data(pane);
  if (!d.ctrl) return false;
  if (multiEditing) return IsFilePosInSegmentOnPane(pane, position);
  const long long index = File2CharPosInSegmentOnPane(pane, position);
  const long long length = d.ctrl->GetTextLength();
  const bool atStart = index < 2 && d.fileStartPos > BOMSize();
  const bool atEnd = index + 2 > length && !IsLastSegmentOnPane(pane);
  if ((atStart || atEnd || !IsFilePosInSegmentOnPane(pane, position)) &&
      !NewFilePosOnPane(pane, position, qmScreenCentre, true, false, 0))
    return false;
  return IsFilePosInSegmentOnPane(pane, position);
}

bool qmViewCore::ProcessKey(int key, bool shift, bool control, bool alt) {
  (void)control;
  switch (key) {
    case WXK_PAUSE:
    case WXK_END:
    case WXK_HOME:
    case WXK_NUMPAD_BEGIN:
      return true;
    case WXK_INSERT:
      return true;  // insert mode belongs to the window half (a setting)
    case WXK_ESCAPE:
      return ProcessEscape();
    case WXK_BACK:
      if (host.IncrementalSearchChar(8)) return true;
      return ProcessKeyMulti(key, shift);
    case WXK_RETURN:
      if (host.EndIncrementalSearch()) return true;
      return ProcessKeyMulti(key, shift);
    case WXK_TAB:
    case WXK_DELETE:
      return ProcessKeyMulti(key, shift);
    case WXK_SHIFT:
    case WXK_ALT:
    case WXK_CONTROL:
      return true;
    default:
      if (key >= WXK_F1 && key <= WXK_F12) return true;
      (void)alt;
      return false;
  }
}

bool qmViewCore::ProcessEscape() {
  if (host.EndIncrementalSearch()) return true;
  const unsigned pane = activePane;
  PreProcessChangePosOnPane(pane, true, false, true);
  qmViewData& d = Data(pane);
  SetSelectPosOnPane(pane, d.caretPos, d.caretPos, true, true, false, true, false);
  NewFilePosOnPane(pane, d.caretPos, qmScreenCentreIfOff, false, false, 0);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewCore::ProcessKeyMulti(int key, bool shift) {
  const unsigned pane = activePane;
  const bool several = Data(pane).numCarets >= 2;
  if (several) host.EndIncrementalSearch();
  if (several) BeginMultiEdit();
  for (int i = 0; i < std::max(Data(pane).numCarets, 1); ++i) {
    const qmViewData& d = Data(pane);
    const int id = several && i < static_cast<int>(d.multiSelects.size()) ? static_cast<int>(d.multiSelects[size_t(i)].id) : 0;
    switch (key) {
      case WXK_TAB: ProcessTab(shift, false, several, id); break;
      case WXK_BACK: ProcessDelete(true, several, id); break;
      case WXK_DELETE: ProcessDelete(false, several, id); break;
      case WXK_RETURN: ProcessReturn(several, id); break;
      default: break;
    }
    if (!several) break;
  }
  if (several) EndMultiEdit();
  return true;
}

bool qmViewCore::ProcessCharMulti(wchar_t ch, bool shift) {
  const unsigned pane = activePane;
  if (Data(pane).numCarets < 2) return ProcessChar(ch, shift, false, 0);
  host.EndIncrementalSearch();
  BeginMultiEdit();
  bool ok = true;
  for (int i = 0; i < Data(pane).numCarets && ok; ++i) {
    const qmViewData& d = Data(pane);
    const int id = i < static_cast<int>(d.multiSelects.size()) ? static_cast<int>(d.multiSelects[size_t(i)].id) : 0;
    ok = ProcessChar(ch, shift, true, id);
  }
  EndMultiEdit();
  return ok;
}

bool qmViewCore::ProcessChar(wchar_t ch, bool shift, bool multi, int caret) {
  (void)shift;
  // A running incremental search takes the character; nothing is inserted.
  if (!multi && host.IncrementalSearchChar(ch)) return false;
  if (static_cast<int32_t>(ch) <= 0 || PaneReadOnly()) return false;
  if (ch < 32 && !host.AllowLowAscii()) return false;
  return InsertCharSelect(ch, true, host.GroupedUndo() || inputMethodActive, multi, caret);
}

bool qmViewCore::EditColumnBlock(int cmd, wchar_t ch, bool& result) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  qmViewColumnCommands* columns = host.ColumnCommands();
  if (!d.columnMode || !columns || !columns->ColMultilineSelect(false)) return false;
  std::wstring text;
  if (cmd == qmColInsert) {
    // The character as wide as the block (once for a block of no width).
    const long long n = std::max(1LL, std::llabs(d.columnEnd - d.columnStart));
    try {
      text.assign(size_t(n), ch);
    } catch (const std::bad_alloc&) {
      SimpleLogger(__FILE__, __LINE__, true) << "EditColumnBlock: no memory for " << n << " characters" << std::endl;
      host.ShowError(_("Error processing character"));
      result = false;
      return true;
    }
  }
  PreProcessChangePosOnPane(pane, true, false, true);
  // Delete and Backspace leave the block's lines selected as a block of no width where the
  // removed columns began, as the column commands do: the next key acts on every line again.
  const bool keepLines = cmd == qmColDelete || cmd == qmColBackspace;
  columns->CutCopyPasteColumn(cmd, d.selStart, d.selEnd, d.columnStart, d.columnEnd,
                              text.empty() ? nullptr : text.c_str(), keepLines);
  PostProcessChangePosOnPane(pane, false, 0);
  result = true;
  return true;
}

bool qmViewCore::InsertCharSelect(wchar_t ch, bool checkKeyword, bool groupTyping, bool multi, int caret) {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return false;
  qmViewData& d = Data(pane);
  if (d.hexMode) return ProcessCharHex(ch);
  if (!d.ctrl) return false;
  bool blockResult = false;
  if (EditColumnBlock(qmColInsert, ch, blockResult)) return blockResult;
  if (IndentNewLine(ch, multi, caret)) return true;

  std::vector<wchar_t> pad;
  if (d.ctrl->GetPad(pad, caret, false) > 0) {
    d.ctrl->GetPad(pad, caret, true);
    pad.push_back(ch);
    return ReplaceSelectOnPane(pane, pad.data(), static_cast<long long>(pad.size()), false, false, false, -1, -1,
                               multi, caret, false);
  }
  const qmFileSelect sel = SelectFor(pane, caret);
  if (sel.start != sel.end)
    return ReplaceSelectOnPane(pane, &ch, 1, true, false, false, -1, -1, multi, caret, false);

  // A plain insertion at the caret.
  long long p = sel.caret;
  keywordCheckPos = checkKeyword ? p : -1;
  const bool keyword = checkKeyword && CheckKeyword(ch, -1, false, caret);
  if (keyword) p = SelectFor(pane, caret).caret;
  qmUndoView* undo = host.EditUndoView();
  if (!keyword && groupTyping && !multi && undo) doc->StartOrStopUndoChain(undo, ch);
  if (!EnsureContextOnPane(pane, p)) {
    if (keyword) SaveUndoGroup(false);
    return false;
  }
  long long end = p;
  if (!host.InsertMode() && !TypingIsLineEnd(ch)) {
    // Overwrite: the character under the caret goes, unless it ends the line.
    wchar_t under = 0;
    GetCharAtOnPane(pane, 0, under, caret);
    if (under != 0 && !TypingIsLineEnd(under))
      end = Char2FilePosOnPane(pane, File2CharPosInSegmentOnPane(pane, p) + 1);
  }
  const long long sizeBefore = GetFileSizeOnPane(pane);
  AlignEditRange(p, end, sizeBefore);
  const std::vector<wchar_t> buffer = EditBuffer(&ch, 1, true);
  host.PrepareDocumentChange(pane, p, end);
  const qmDocumentUndo::HistoryMark mark = doc->MarkHistory();
  if (undo) {
    qmxLCITextPositionInfo info;
    FillTextPosInfoOnPane(pane, p, end, info);
    doc->SaveUndo(undo, UNDO_TYPING, p, buffer.data(), 1, &info, false, true, -1, -1,
                  multi ? UNDO_FLAG_MULTI_CARET : 0u, caret);
  }
  const bool done = MakeChangeOnPane(pane, buffer.data(), 1, p, end, caret, false, sizeBefore) != kNoChange;
  if (!done) doc->RollBackHistory(mark);
  if (keyword) SaveUndoGroup(false);
  if (done) host.TextTyped(caret);
  return done;
}

bool qmViewCore::ProcessDelete(bool backspace, bool multi, int caret) {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return true;
  qmViewData& d = Data(pane);
  if (d.hexMode) return ProcessCharHex(backspace ? L'\b' : wchar_t(127));
  if (!d.ctrl) return true;
  bool blockResult = false;
  if (EditColumnBlock(backspace ? qmColBackspace : qmColDelete, 0, blockResult)) return true;
  const qmFileSelect sel = SelectFor(pane, caret);
  if (sel.start != sel.end) {
    ReplaceSelectOnPane(pane, nullptr, 0, true, false, false, -1, -1, multi, caret, false);
    return true;
  }
  std::vector<wchar_t> pad;
  const bool padded = d.ctrl->GetPad(pad, caret, false) > 0;
  if (backspace && padded) {
    // In virtual space Backspace takes the caret back to the end of its line.
    d.ctrl->GetPad(pad, caret, true);
    GetAndSetSelOnPane(pane, caret);
    return true;
  }
  const long long p = sel.caret;
  if (!EnsureContextOnPane(pane, p)) return true;
  const long long i = File2CharPosInSegmentOnPane(pane, p);
  std::vector<wchar_t> around;
  d.ctrl->GetTextRange(around, std::max(i - 2, 0LL), i + 2);
  const long long at = i - std::max(i - 2, 0LL);  // the caret's index in `around`
  if (backspace) {
    if (at == 0) return true;
    const long long n = around[size_t(at - 1)] == L'\n' && at >= 2 && around[size_t(at - 2)] == L'\r' ? 2 : 1;
    ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, Char2FilePosOnPane(pane, i - n), p, multi, caret,
                        false);
    return true;
  }
  keywordCheckPos = p;
  if (at >= static_cast<long long>(around.size())) return true;
  const long long n =
      around[size_t(at)] == L'\r' && at + 1 < static_cast<long long>(around.size()) && around[size_t(at + 1)] == L'\n'
          ? 2
          : 1;
  const long long end = Char2FilePosOnPane(pane, i + n);
  if (padded) {
    // The next line joins at the caret's column.
    d.ctrl->GetPad(pad, caret, true);
    ReplaceSelectOnPane(pane, pad.data(), static_cast<long long>(pad.size()), false, false, false, p, end, multi,
                        caret, false);
  } else {
    ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, p, end, multi, caret, false);
  }
  return true;
}

bool qmViewCore::ProcessReturn(bool multi, int caret) {
  if (PaneReadOnly()) return true;
  const qmViewData& d = Data(activePane);
  if (d.hexMode) return ProcessCharHex(L'\r');
  if (!d.ctrl) return true;
  keywordCheckPos = SelectFor(activePane, caret).start;
  // Return over a block removes it, as Delete does; no line break goes in.
  bool blockResult = false;
  if (EditColumnBlock(qmColDelete, 0, blockResult)) return true;
  // A selection reaching beyond the segment is replaced by the line break as one inside it is:
  // where the segment ends is nothing the user can see.
  IndentNewLine(13, multi, caret);
  return true;
}
