// The view's navigation commands (top and bottom of the file and the window, line and word
// moves of every caret, paragraph moves, select line and select all) and its line commands
// (delete a word, a line or part of it, move a line up or down, duplicate it, open a new line).
// Lines are found in file positions, so a line at the segment's edge is whole too; every change
// goes through the edit pipeline, grouped for undo with the caret's place before it.
#include <algorithm>
#include <functional>

#include <wx/defs.h>

#include "qmConfig.h"
#include "qmFile.h"
#include "qmFileMatch.h"
#include "qmLegacyREFind.h"
#include "qmUndoView.h"
#include "qmViewCore.h"

namespace {

constexpr int kLinesNextLine = 31350;
constexpr int kLinesPrevLine = 31352;

bool LinesIsTerminator(wchar_t c) { return c == L'\r' || c == L'\n'; }

}  // namespace

// ---- static text functions ----

long long qmViewCore::StartOfLine(const wchar_t* p, long long count) {
  for (long long i = 0; i < count; ++i)
    if (LinesIsTerminator(p[-i])) return i;
  return count;
}

long long qmViewCore::StartOfLine(const wchar_t* p, long long count, bool pair, wchar_t character) {
  for (long long i = 0; i < count; ++i) {
    if (pair) {
      if (p[-i] == L'\n' && i + 1 < count && p[-i - 1] == L'\r') return i;
    } else if (p[-i] == character) {
      return i;
    }
  }
  return count;
}

long long qmViewCore::EndOfLine(const wchar_t* p, long long count) {
  for (long long i = 0; i < count; ++i)
    if (LinesIsTerminator(p[i])) return i;
  return count;
}

long long qmViewCore::EndOfLine(const wchar_t* p, long long count, bool pair, wchar_t character) {
  for (long long i = 0; i < count; ++i) {
    if (pair) {
      if (p[i] == L'\r' && i + 1 < count && p[i + 1] == L'\n') return i;
    } else if (p[i] == character) {
      return i;
    }
  }
  return count;
}

void qmViewCore::ReplaceStringinStringAlt(std::wstring& string, const std::wstring& find, const std::wstring& replace) {
  if (find.empty()) return;
  for (size_t at = string.find(find); at != std::wstring::npos; at = string.find(find, at + replace.size())) {
    string = string.substr(0, at) + replace + string.substr(at + 1);
  }
}

// ---- moves ----

bool qmViewCore::TopOfFile(bool extend, bool selectAll) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  PreProcessChangePosOnPane(pane, false, true, true);
  FunctionSelect(extend, false);
  host.UpdateFile();
  qmViewCaretCtrl* carets = CaretsOf(pane);
  const bool persistent = carets && carets->ECPersistentSelection();
  const long long bom = BOMSize();
  if (!extend) {
    if (!persistent) SetSelectPosOnPane(pane, bom, bom, true, true, false, true, true);
    NewFilePosOnPane(pane, bom, qmScreenTop, true, false, 0);
    if (persistent) {
      carets->ECSetCurPos(File2CharPosInSegmentOnPane(pane, bom));
      GetAndSetSelOnPane(pane, 0);
    }
  } else if (selectAll) {
    // Everything selected, the caret at the top; the pane stays where it is.
    SetSelectPosOnPane(pane, bom, GetFileSizeOnPane(pane), false, true, false, true, true);
  } else {
    const long long anchor = IsSelectionActiveOnPane(pane, 0) ? d.selAnchor : d.caretPos;
    SetSelectPosOnPane(pane, bom, anchor, false, true, false, true, true);
    NewFilePosOnPane(pane, bom, qmScreenTop, true, false, 0);
  }
  PostProcessChangePosOnPane(pane, true, 0);
  return true;
}

bool qmViewCore::BottomOfFile(bool extend) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  PreProcessChangePosOnPane(pane, false, true, true);
  FunctionSelect(extend, false);
  host.UpdateFile();
  qmViewCaretCtrl* carets = CaretsOf(pane);
  const bool persistent = carets && carets->ECPersistentSelection();
  const long long size = GetFileSizeOnPane(pane);
  if (extend) {
    const long long anchor = IsSelectionActiveOnPane(pane, 0) ? d.selAnchor : d.caretPos;
    SetSelectPosOnPane(pane, anchor, size, true, true, false, true, true);
    NewFilePosOnPane(pane, size, qmScreenBottomIfOff, true, false, 0);
  } else if (!persistent) {
    SetSelectPosOnPane(pane, size, size, true, true, false, true, true);
    NewFilePosOnPane(pane, size, qmScreenBottomIfOff, true, false, 0);
  } else {
    NewFilePosOnPane(pane, size, qmScreenBottomIfOff, true, false, 0);
    long long start = 0, next = 0, textEnd = 0;
    CaretLineBoundsOnPane(pane, d.caretPos, start, next, textEnd);
    carets->ECSetCurPos(File2CharPosInSegmentOnPane(pane, textEnd));
    GetAndSetSelOnPane(pane, 0);
  }
  PostProcessChangePosOnPane(pane, true, 0);
  return true;
}

bool qmViewCore::TopOfWindow() {
  const unsigned pane = activePane;
  const long long p = FileFirstVisLinePosOnPane(pane);
  SetSelectPosOnPane(pane, p, p, true, true, false, true, true);
  return true;
}

bool qmViewCore::BottomOfWindow() {
  const unsigned pane = activePane;
  const long long p = FileLastVisLinePosOnPane(pane);
  SetSelectPosOnPane(pane, p, p, true, true, false, true, true);
  return true;
}

bool qmViewCore::MoveEveryCaretOnPane(unsigned pane, bool extend, bool (qmViewCaretCtrl::*move)(bool, int),
                                      int lineEdge) {
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!carets) return false;
  PreProcessChangePosOnPane(pane, true, true, true);
  FunctionSelect(extend, false);
  for (int k = 0; k < carets->ECNumCarets(); ++k) {
    if (k == 0 && !extend && lineEdge != 0 && carets->ECPersistentSelection()) {
      // The main caret goes to its own line's start or end; the selection stays.
      qmViewPaneCtrl* c = Ctrl(pane);
      const long long line = c->LineFromChar(c->GetCurPos(0));
      long long index = c->LineIndex(line);
      if (lineEdge > 0) {
        index = line < c->LastLineNumber() ? c->LineIndex(line + 1) : c->GetTextLength();
        std::vector<wchar_t> tail;
        c->GetTextRange(tail, std::max(index - 2, c->LineIndex(line)), index);
        for (size_t i = tail.size(); i-- > 0 && LinesIsTerminator(tail[i]);) --index;
      }
      carets->ECSetCurPos(index);
    } else {
      (carets->*move)(extend, k);
    }
    GetAndSetSelOnPane(pane, k);
  }
  CheckDuplicateCaretOnPane(pane);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewCore::StartofLine(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToStartOfLine, -1);
}
bool qmViewCore::EndofLine(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToEndOfLine, 1);
}
bool qmViewCore::WordRight(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToNextWord, 0);
}
bool qmViewCore::WordLeft(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToPrevWord, 0);
}
bool qmViewCore::NextWordEnd(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToNextWordEnd, 0);
}
bool qmViewCore::PrevWordEnd(bool extend) {
  return MoveEveryCaretOnPane(activePane, extend, &qmViewCaretCtrl::ECGoToPrevWordEnd, 0);
}
bool qmViewCore::NextLine(bool extend) {
  ChangePosOnPane(activePane, kLinesNextLine, extend, false);
  return true;
}
bool qmViewCore::PrevLine(bool extend) {
  ChangePosOnPane(activePane, kLinesPrevLine, extend, false);
  return true;
}

// ---- paragraphs ----

long long qmViewCore::ParagraphTarget(long long position, bool forward) {
  if (!doc) return -1;
  // A line that is empty or holds only blanks, and the next line's start up to its first
  // character that is not a terminator.
  std::wstring eol = doc->GetEOLType() == qmEOL_CRLF ? L"^p" : doc->GetEOLType() == qmEOL_CR ? L"\r" : L"\n";
  std::wstring pattern = L"%[ ^t]++" + eol + L"^{[ ^t]++[~" + eol + L"]^}^{[~ ^t" + eol + L"]^}";
  const qmConfig* config = qmConfig::Instance();
  const wchar_t caretChar = config ? static_cast<wchar_t>(config->frCaretChar) : L'^';
  ReplaceStringinStringAlt(pattern, L"^", std::wstring(1, caretChar));
  FINDSTRUCT request;
  request.SetEncoding(doc->GetEncoding());
  request.SetFindString(pattern);
  request.flags = qmFindFlag(qmFindBit::Regex) | qmFindFlag(qmFindBit::MatchCase);
  request.regexType = 2;
  request.AllocateExpressions();
  if (qmInFile::IsUnicodeEncoding(doc->GetEncoding())) {
    EvaluateExpression(pattern.c_str(), true, true, request.findExp, FINDSTRUCT::kNodeCount, false,
                       static_cast<uint32_t>(caretChar));
  } else {
    const std::string bytes = request.GetMBFindString();
    EvaluateExpression(bytes.c_str(), true, false, request.findExp, FINDSTRUCT::kNodeCount, false,
                       static_cast<uint32_t>(caretChar), false, doc->GetEncoding());
  }
  qmFile& file = doc->GetWorkingFile();
  const long long found = forward ? file.ScanDown(position, -1, -1, nullptr, 0, -1, -1, {}, true, -1, false, request,
                                                  nullptr, nullptr)
                                  : file.ScanUp(position, -1, nullptr, 0, -1, true, false, request);
  if (found < 0) return -1;
  if (found <= BOMSize() || request.matchLength <= 0) return found;
  // The match's last character: normally the first non-blank one of the next paragraph.
  std::vector<wchar_t> match;
  const long long n = GetTextOnPane(activePane, match, found, found + request.matchLength);
  if (n <= 0) return found;
  const long long last = String2FilePos(found, n - 1, match.data());
  return last >= 0 ? last : found;
}

bool qmViewCore::GetNextParagraphLocation(long long& position) {
  if (!host.UpdateFile()) return false;
  const long long target = ParagraphTarget(position, true);
  if (target < 0) return false;
  position = target;
  return true;
}

bool qmViewCore::NextParagraph(bool forward) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (d.hexMode) return true;
  const long long caret = d.caretPos;
  host.BusyCursor(true);
  host.UpdateFile();
  PreProcessChangePosOnPane(pane, true, true, true);
  FunctionSelect(false, false);
  long long target = caret;
  const long long bom = BOMSize();
  if (forward) {
    const long long found = ParagraphTarget(caret, true);
    if (found >= 0) target = found;
  } else {
    NewFilePosOnPane(pane, caret, qmScreenCentreIfOff, false, false, 0);
    long long from = caret;
    const long long lineStart = GetStartOfLineFilePosOnPane(pane, caret);
    if (lineStart < caret && lineStart > bom) {
      // Only blanks between the line's start and the caret: the paragraph the caret stands at
      // is skipped.
      std::vector<wchar_t> before;
      GetTextOnPane(pane, before, lineStart, caret);
      if (std::all_of(before.begin(), before.end(), [](wchar_t c) { return c == L' ' || c == L'\t'; }))
        from = std::max(bom, lineStart - 2 * MinCharSize());
    }
    target = bom;
    if (from > bom) {
      const long long found = ParagraphTarget(from, false);
      if (found >= 0) target = found;
    }
  }
  SetSelectPosOnPane(pane, target, target, true, false, false, true, true);
  NewFilePosOnPane(pane, target, qmScreenCentreIfOff, false, false, 0);
  PostProcessChangePosOnPane(pane, true, 0);
  host.BusyCursor(false);
  return true;
}

// ---- select line ----

void qmViewCore::CaretLineBoundsOnPane(unsigned pane, long long position, long long& start, long long& next,
                                       long long& textEnd) {
  start = GetStartOfLineFilePosOnPane(pane, position);
  const long long size = GetFileSizeOnPane(pane);
  textEnd = next = size;
  // The line's terminator is looked for in the text itself, a piece at a time, so that a line
  // reaching beyond the segment or past the line index's last entry is found whole.
  const wchar_t terminator = doc && doc->GetEOLType() == qmEOL_CR ? L'\r' : L'\n';
  const long long piece = 65536 * MinCharSize();
  for (long long at = std::max(start, position); at < size;) {
    std::vector<wchar_t> text;
    const long long to = std::min(size, at + piece);
    const long long n = GetTextOnPane(pane, text, at, to);
    if (n <= 0) break;
    const auto hit = std::find(text.begin(), text.begin() + n, terminator);
    if (hit == text.begin() + n) {
      at = to;
      continue;
    }
    const long long index = hit - text.begin();
    long long endIndex = index;
    if (terminator == L'\n' && index > 0 && text[size_t(index - 1)] == L'\r') --endIndex;
    textEnd = String2FilePos(at, endIndex, text.data());
    next = String2FilePos(at, index + 1, text.data());
    if (endIndex == index && index == 0 && at > start) {
      // The CR of a pair may end the previous piece.
      std::vector<wchar_t> before;
      if (GetTextOnPane(pane, before, at - MinCharSize(), at) == 1 && before[0] == L'\r') textEnd = at - MinCharSize();
    }
    break;
  }
  textEnd = std::clamp(textEnd, start, next);
}

bool qmViewCore::SelectLine(bool dropOtherCarets) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  PreProcessChangePosOnPane(pane, true, false, true);
  FunctionSelect(false, false);
  long long start = 0, next = 0, textEnd = 0;
  CaretLineBoundsOnPane(pane, d.caretPos, start, next, textEnd);
  const long long end = d.columnMode ? textEnd : next;
  const int caret = dropOtherCarets ? -1 : 0;
  if (IsFileRangeInSegmentOnPane(pane, start, end)) {
    UpdateFileSelectsOnPane(pane, File2CharPosInSegmentOnPane(pane, start), File2CharPosInSegmentOnPane(pane, end), true,
                            0);
    d.selStart = d.selAnchor = start, d.selEnd = d.caretPos = end;
    UpdateECSelectsOnPane(pane, false, d.columnMode, caret);
  } else {
    SetSelectPosOnPane(pane, start, end, true, false, false, true, true);
  }
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

// ---- line commands ----

bool qmViewCore::DeleteNextWord(bool forward) {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return true;
  if (IsSelectionActiveOnPane(pane, 0)) return ProcessDelete(false, false, 0);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!carets) return true;
  PreProcessChangePosOnPane(pane, true, false, true);
  FunctionSelect(false, false);
  const long long from = Data(pane).caretPos;
  if (forward)
    carets->ECGoToNextWord(false, 0);
  else
    carets->ECGoToPrevWord(false, 0);
  const long long to = Char2FilePosOnPane(pane, Ctrl(pane)->GetCurPos(0));
  if (to != from) ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, std::min(from, to), std::max(from, to),
                                      false, 0, false);
  else
    GetAndSetSelOnPane(pane, 0);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewCore::RemoveLineRangeOnPane(unsigned pane, long long start, long long end) {
  qmViewData& d = Data(pane);
  FunctionSelect(false, false);
  SaveUndoGroup(true);
  if (qmUndoView* undo = host.EditUndoView())
    doc->SaveUndo(undo, UNDO_SELECTION, start, true, false, d.caretPos, d.caretPos, 0, 0);
  const bool done = ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, start, end, false, 0, false);
  SaveUndoGroup(false);
  return done;
}

bool qmViewCore::DeleteLine() {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return true;
  ReleaseAllCaretsOnPane(pane);
  PreProcessChangePosOnPane(pane, true, false, true);
  const qmViewData& d = Data(pane);
  long long start = 0, end = 0, textEnd = 0;
  CaretLineBoundsOnPane(pane, d.selStart, start, end, textEnd);
  if (start > BOMSize() && start == end) {
    // An empty last line: the terminator of the line above goes.
    long long s = 0, next = 0;
    CaretLineBoundsOnPane(pane, start - MinCharSize(), s, next, textEnd);
    start = textEnd;
  }
  if (start < end) RemoveLineRangeOnPane(pane, start, end);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewCore::LineCommandOnPane(unsigned pane, bool notInHex,
                                   const std::function<void(long long, long long, long long, long long)>& body) {
  if (PaneReadOnly() || (notInHex && Data(pane).hexMode)) return true;
  ReleaseAllCaretsOnPane(pane);
  PreProcessChangePosOnPane(pane, true, false, true);
  const long long c = Data(pane).caretPos;
  long long s0 = 0, s1 = 0, end0 = 0;
  CaretLineBoundsOnPane(pane, c, s0, s1, end0);
  body(c, s0, s1, end0);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewCore::DeleteToStartofLine() {
  const unsigned pane = activePane;
  return LineCommandOnPane(pane, false, [&](long long c, long long s0, long long, long long) {
    if (s0 >= c) return;
    FunctionSelect(false, false);
    ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, s0, c, false, 0, false);
  });
}

bool qmViewCore::DeleteToEndofLine() {
  const unsigned pane = activePane;
  return LineCommandOnPane(pane, false, [&](long long c, long long, long long, long long end0) {
    if (c >= end0) return;
    FunctionSelect(false, false);
    ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, c, end0, false, 0, false);
  });
}

bool qmViewCore::MoveLineTextOnPane(unsigned pane, long long from, long long to, long long insertAt,
                                    const std::wstring& before, const std::wstring& after, bool remove,
                                    long long caretAfter) {
  qmViewData& d = Data(pane);
  std::vector<wchar_t> taken;
  GetTextOnPane(pane, taken, from, to);
  std::wstring text = before + std::wstring(taken.begin(), taken.end()) + after;
  FunctionSelect(false, false);
  SaveUndoGroup(true);
  qmUndoView* undo = host.EditUndoView();
  if (undo) doc->SaveUndo(undo, UNDO_SELECTION, from, true, false, d.caretPos, d.caretPos, 0, 0);
  bool done = !remove || ReplaceSelectOnPane(pane, nullptr, 0, false, false, false, from, to, false, 0, false);
  if (done)
    done = ReplaceSelectOnPane(pane, text.c_str(), static_cast<long long>(text.size()), false, false, false, insertAt,
                               insertAt, false, 0, false);
  if (done) {
    SetSelectPosOnPane(pane, caretAfter, caretAfter, true, true, false, true, true);
    NewFilePosOnPane(pane, caretAfter, qmScreenCentreIfOff, false, false, 0);
    if (undo) doc->SaveUndo(undo, UNDO_SELECTION, caretAfter, true, false, caretAfter, caretAfter, 0, 0);
  }
  SaveUndoGroup(false);
  return done;
}

bool qmViewCore::MoveLineDown() {
  const unsigned pane = activePane;
  return LineCommandOnPane(pane, true, [&](long long c, long long s0, long long s1, long long end0) {
    if (s1 <= s0 || end0 >= s1) return;  // no line follows
    long long n1 = 0, s2 = 0, end1 = 0;
    CaretLineBoundsOnPane(pane, s1, n1, s2, end1);
    if (n1 != s1) s2 = s1;
    long long d = s2 - s1;
    // The following line has no terminator: the moved line gets one in front.
    const std::wstring before = d == 0 || end1 == s2 ? EOLText() : L"";
    const long long at = s0 + d;
    d += static_cast<long long>(before.size()) * MinCharSize();
    MoveLineTextOnPane(pane, s0, s1, at, before, L"", true, c + d);
  });
}

bool qmViewCore::MoveLineUp() {
  const unsigned pane = activePane;
  return LineCommandOnPane(pane, true, [&](long long c, long long s0, long long s1, long long end0) {
    const long long p = s0 > BOMSize() ? GetStartOfLineFilePosOnPane(pane, s0 - MinCharSize()) : s0;
    if (s0 >= s1 || p >= s0) return;
    // A last line without a terminator takes one along, so that it does not join the line it
    // now stands before; the line above, now last, keeps its own.
    const std::wstring after = end0 == s1 ? EOLText() : L"";
    MoveLineTextOnPane(pane, s0, s1, p, L"", after, true, c + p - s0);
  });
}

bool qmViewCore::DuplicateLine() {
  const unsigned pane = activePane;
  return LineCommandOnPane(pane, true, [&](long long c, long long s0, long long s1, long long end0) {
    if (s0 >= s1) return;
    const std::wstring before = end0 == s1 ? EOLText() : L"";
    const long long added = static_cast<long long>(before.size()) * MinCharSize();
    MoveLineTextOnPane(pane, s0, s1, s1, before, L"", false, c + (s1 - s0) + added);
  });
}

bool qmViewCore::InsertLine() {
  const unsigned pane = activePane;
  if (PaneReadOnly() || Data(pane).hexMode) return true;
  qmViewCaretCtrl* carets = CaretsOf(pane);
  PreProcessChangePosOnPane(pane, true, false, true);
  if (carets)
    for (int k = 0; k < carets->ECNumCarets(); ++k) {
      carets->ECGoToEndOfLine(false, k);
      GetAndSetSelOnPane(pane, k);
    }
  PostProcessChangePosOnPane(pane, false, 0);
  return ProcessKey(WXK_RETURN, false, false, false);
}
