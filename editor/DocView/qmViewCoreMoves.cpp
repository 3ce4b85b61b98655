// Caret moves of a pane: the steps before and after every move, the move of each caret by the
// control with the main caret's scroll carried out by the view (which re-reads the segment at
// its edges), the Shift-selection state, the word at the caret, and whether several carets are
// allowed now.
#include <algorithm>
#include <new>
#include <vector>

#include <wx/log.h>

#include "qmConfig.h"
#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

enum qmViewMoveCode : int {
  kViewMoveLeft = 314,
  kViewMoveUp = 315,
  kViewMoveRight = 316,
  kViewMoveDown = 317,
  kViewMovePageUp = 366,
  kViewMovePageDown = 367,
  kViewMoveNextLine = 31350,
  kViewMovePrevLine = 31352,
};

bool ViewMoveIsArrow(int code) {
  switch (code) {
    case kViewMoveLeft:
    case kViewMoveUp:
    case kViewMoveRight:
    case kViewMoveDown:
    case kViewMovePageUp:
    case kViewMovePageDown:
    case kViewMoveNextLine:
    case kViewMovePrevLine:
      return true;
    default:
      return false;
  }
}

bool ViewMoveSetting(bool qmConfig::*field, bool fallback) {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->*field : fallback;
}

}  // namespace

// A character of the delimiter-based word selection: below 32 counts as a space.
bool qmViewWordDelimiter(wchar_t ch, const wxString& delimiters) {
  if (ch < 32) ch = L' ';
  return delimiters.Find(ch) != wxNOT_FOUND;
}

bool qmViewWordCharacter(wchar_t ch, bool extraWordChars) {
  if (ch >= 128) return true;
  if ((ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L'_')
    return true;
  return extraWordChars && (ch == L'/' || ch == L'<');
}

bool qmViewCore::ChangePosOnPane(unsigned pane, int code, bool shift, bool ctrl) {
  qmViewData& d = Data(pane);
  if (ViewMoveIsArrow(code)) {
    FunctionSelect(shift, false);
    if (!shift && IsSelectionActiveOnPane(pane, 0)) {
      long long target = d.caretPos;
      if (!ViewMoveSetting(&qmConfig::cursorOffSelection, false)) {
        if (code == kViewMoveLeft || code == kViewMoveUp || code == kViewMovePrevLine)
          target = std::min(d.selStart, d.selEnd);
        else if (code == kViewMoveRight || code == kViewMoveDown || code == kViewMoveNextLine)
          target = std::max(d.selStart, d.selEnd);
      }
      // A near end beyond the segment: the view collapses the selection there itself.
      if (!IsFilePosInSegmentOnPane(pane, target)) {
        SetSelectPosOnPane(pane, target, target, true, true, false, true, true);
        NewFilePosOnPane(pane, target, qmScreenCentreIfOff, false, false, 0);
        if (code == kViewMoveLeft || code == kViewMoveRight) return true;
      }
    } else if (!shift && (code == kViewMoveLeft || code == kViewMoveRight) && pane == ActivePane()) {
      // A zero-width column selection over several lines moves as a whole.
      qmViewColumnCommands* columns = host.ColumnCommands();
      if (columns && columns->MoveColumnSelect(code == kViewMoveRight)) return true;
    }
  }
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!Ctrl(pane) || !carets) return false;
  PreProcessChangePosOnPane(pane, true, true, true);
  // A move up or down keeps each caret's place across the rows; a segment read on the way sets
  // the carets again where they stand, which would put that place where each one stands now.
  const bool vertical = code == kViewMoveUp || code == kViewMoveDown || code == kViewMovePageUp ||
                        code == kViewMovePageDown;
  std::vector<long long> goals;
  if (vertical)
    for (int k = 0; k < carets->ECNumCarets(); ++k) goals.push_back(carets->ECGoal(k));
  auto keepGoals = [&] {
    if (!vertical || int(goals.size()) != carets->ECNumCarets()) return;
    for (int k = 0; k < carets->ECNumCarets(); ++k)
      if (goals[size_t(k)] != -1) carets->ECSetGoal(k, goals[size_t(k)]);
  };
  const qmMoveRoom room = EnsureMoveRoomOnPane(pane, code);
  keepGoals();
  for (int k = 0; k < carets->ECNumCarets(); ++k) {
    long long lines = carets->ECChangePos(code, shift, ctrl, k);
    if (vertical && k < int(goals.size())) goals[size_t(k)] = carets->ECGoal(k);
    // The top row, cut anew, begins before the text the window showed: a page up leaves it on
    // screen, the part before the old top included.
    if (room == qmMoveRoom::topRecut && lines < -1) ++lines;
    if (k == d.activeCaretIndex) {
      ScrollVertOnPane(pane, -1, lines);
      // A caret stopped at an edge of the window's text (no place in the file the view takes
      // from the control) is left behind as the text moves on: it goes to the first row.
      qmViewPaneCtrl* c = Ctrl(pane);
      if (room == qmMoveRoom::endShown && !shift && c) {
        GetAndSetSelOnPane(pane, k);
        const bool inSegment = IsFilePosInSegmentOnPane(pane, d.caretPos);
        const long long row =
            inSegment ? c->LinePositionFromFirstVisibleLine(File2CharPosInSegmentOnPane(pane, d.caretPos)) : -1;
        if (row < 0 || row >= LinesPerPageOnPane(pane, false)) {
          const long long first = FileFirstVisLinePosOnPane(pane);
          SetSelectPosOnPane(pane, first, first, true, true, false, true, true);
          if (k < int(goals.size())) goals[size_t(k)] = -1;
        }
      }
    }
    GetAndSetSelOnPane(pane, k);
  }
  keepGoals();
  CheckDuplicateCaretOnPane(pane);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

std::vector<std::pair<long long, long long>> qmViewCore::CaretGoalsOnPane(unsigned pane) {
  std::vector<std::pair<long long, long long>> goals;
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!Ctrl(pane) || !carets) return goals;
  for (int k = 0; k < carets->ECNumCarets(); ++k) {
    const long long goal = carets->ECGoal(k);
    if (goal == -1) continue;
    long long s = 0, e = 0;
    const bool forward = carets->ECGetSel(s, e, k, false);
    goals.emplace_back(Char2FilePosOnPane(pane, forward ? e : s), goal);
  }
  return goals;
}

void qmViewCore::SetCaretGoalsOnPane(unsigned pane, const std::vector<std::pair<long long, long long>>& goals) {
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (!Ctrl(pane) || !carets || goals.empty()) return;
  for (int k = 0; k < carets->ECNumCarets(); ++k) {
    long long s = 0, e = 0;
    const bool forward = carets->ECGetSel(s, e, k, false);
    const long long at = Char2FilePosOnPane(pane, forward ? e : s);
    for (const auto& [place, goal] : goals)
      if (place == at) {
        carets->ECSetGoal(k, goal);
        break;
      }
  }
}

qmViewCore::qmMoveRoom qmViewCore::EnsureMoveRoomOnPane(unsigned pane, int code) {
  // The control never moves a caret past its segment's first or last line: a line or page move
  // needs a page and two lines of segment beyond the window in its direction, unless the
  // segment ends there with the file.
  const bool up = code == kViewMoveUp || code == kViewMovePageUp || code == kViewMovePrevLine;
  const bool down = code == kViewMoveDown || code == kViewMovePageDown || code == kViewMoveNextLine;
  qmViewPaneCtrl* c = Ctrl(pane);
  if ((!up && !down) || !c || IsEntireFileInSegmentOnPane(pane)) return qmMoveRoom::kept;
  const long long page = LinesPerPageOnPane(pane, false);
  const bool fileEdge = up ? Data(pane).fileStartPos <= BOMSize() : IsLastSegmentOnPane(pane);
  const long long room = up ? c->NextPosScrollInfo(false) : c->NextPosScrollInfo(true) - page;
  if (fileEdge || room >= page + 2) return qmMoveRoom::kept;
  // Rows of a line longer than the segment may leave the segment's end on screen, a part of the
  // window empty: the text read after it was not shown, and a move down counted from the top
  // would pass over it.
  qmViewData& d = Data(pane);
  const long long shownEnd = code == kViewMovePageDown && room < 0 ? d.fileEndPos : -1;
  const long long top = FileFirstVisLinePosOnPane(pane);
  NewFilePosOnPane(pane, top, qmScreenTop, true, false, 0);
  // Rows of many bytes (a line of characters of several bytes each, cut into rows) may leave a
  // segment of the usual size in bytes too few of them for the room a line move needs: the
  // segment grows until it holds them or its largest size.
  if (code == kViewMoveUp || code == kViewMoveDown) {
    auto short_ = [&] {
      const bool edge = up ? d.fileStartPos <= BOMSize() : IsLastSegmentOnPane(pane);
      const long long now = up ? c->NextPosScrollInfo(false) : c->NextPosScrollInfo(true) - page;
      return !edge && !IsEntireFileInSegmentOnPane(pane) && now < page + 2;
    };
    while (short_() && d.segBaseSize < kSegmentCap) {
      d.segBaseSize = d.segReadSize = std::min(2 * d.segBaseSize, kSegmentCap);
      NewFilePosOnPane(pane, top, qmScreenTop, true, false, 0);
    }
  }
  if (shownEnd > d.fileStartPos && shownEnd < d.fileEndPos) {
    ReadSegmentOnPane(pane, d.fileStartPos, (shownEnd - d.fileStartPos) / MinCharSize());
    return qmMoveRoom::endShown;
  }
  // A segment that starts elsewhere in a line cut into rows cuts them elsewhere.
  return up && FileFirstVisLinePosOnPane(pane) < top ? qmMoveRoom::topRecut : qmMoveRoom::read;
}

bool qmViewCore::PreProcessChangePosOnPane(unsigned pane, bool ensureVisible, bool checkKeyword,
                                           bool stopUndoChain) {
  const qmViewData& d = Data(pane);
  host.BeforeCaretMove(checkKeyword);
  if (stopUndoChain) host.StopUndoChain();
  qmViewPaneCtrl* c = Ctrl(pane);
  if (ensureVisible && c) {
    int where = qmScreenCentreIfOff;
    bool visible = false;
    if (IsFilePosInSegmentOnPane(pane, d.caretPos)) {
      const long long row = c->LinePositionFromFirstVisibleLine(File2CharPosInSegmentOnPane(pane, d.caretPos));
      visible = row >= 0 && row < LinesPerPageOnPane(pane, false);
      where = FileFirstVisLinePosOnPane(pane) <= d.caretPos ? qmScreenBottomIfOff : qmScreenRowIfOff;
    }
    if (!visible) NewFilePosOnPane(pane, d.caretPos, where, false, false, 0);
  }
  return true;
}

bool qmViewCore::PostProcessChangePosOnPane(unsigned pane, bool sync, int caret) {
  qmViewData& d = Data(pane);
  if (sync) GetAndSetSelOnPane(pane, caret);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (carets && carets->ECPersistentSelection()) return true;
  const bool active = IsSelectionActiveOnPane(pane, caret);
  if (!d.selectionMade && active) {
    if (d.selStart != d.selEnd && ViewMoveSetting(&qmConfig::autoCopySelection, false)) host.AutoCopySelection();
    ReleaseFindTargetsOnPane(pane);
    d.selectionMade = true;
  } else if (d.selectionMade && !active) {
    ReleaseFindTargetsOnPane(pane);
    host.ReleaseAutoColumnMode(pane);
    d.selectionMade = false;
    d.showSelectionActive = false;
  }
  return true;
}

void qmViewCore::SetShift(bool on) {
  shiftState = on;
  for (unsigned pane : GetPaneIds())
    if (qmViewCaretCtrl* carets = CaretsOf(pane)) carets->ECSetShift(on);
}

bool qmViewCore::FunctionSelect(bool selecting, bool ignoreMouse) {
  const bool held = !ignoreMouse && !host.IgnoreKeyboard() && host.IsShiftDown();
  if (selecting != shiftState) {
    if (selecting) {
      shiftState = true;
    } else if (!held) {
      const qmViewData& d = Data(activePane);
      if (d.selStart != d.selEnd && ViewMoveSetting(&qmConfig::autoCopySelection, false)) host.AutoCopySelection();
      shiftState = false;
    }
  }
  for (unsigned pane : GetPaneIds())
    if (qmViewCaretCtrl* carets = CaretsOf(pane)) carets->ECSetShift(shiftState);
  return true;
}

long long qmViewCore::GetWordOnPane(unsigned pane, std::vector<wchar_t>& text, bool select, bool useDelimiters,
                                    bool extraWordChars, bool takeBlanks, bool autoCopy, bool releaseCarets) {
  const qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = Ctrl(pane);
  qmViewCaretCtrl* carets = CaretsOf(pane);
  if (d.hexMode) return SelectWordHexOnPane(pane, text, useDelimiters, extraWordChars, takeBlanks, autoCopy);
  if (!c || !carets || d.hexMode) return 0;
  long long selStart = 0, selEnd = 0;
  carets->ECGetSel(selStart, selEnd, 0, false);
  const long long line = c->LineFromChar(selStart);
  const long long lineStart = c->LineIndex(line);
  long long lineEnd = line < c->LastLineNumber() ? c->LineIndex(line + 1) : c->GetTextLength();
  std::vector<wchar_t> lineText;
  c->GetTextRange(lineText, lineStart, lineEnd);
  // The line without its terminator.
  while (!lineText.empty() && (lineText.back() == L'\n' || lineText.back() == L'\r')) lineText.pop_back();
  const long long n = static_cast<long long>(lineText.size());
  if (n == 0) return 0;
  const long long cur = c->GetCurPos(0);
  const long long off = std::clamp(cur - lineStart, 0LL, n);

  long long after = 0, before = 0;
  if (useDelimiters) {
    const qmConfig* config = qmConfig::Instance();
    const wxString left = config ? wxString(config->leftDelims) : wxString(L" \\\",{}<>");
    const wxString right = config ? wxString(config->rightDelims) : wxString(L" \\\",{}<>");
    while (off + after < n && !qmViewWordDelimiter(lineText[size_t(off + after)], right)) ++after;
    while (off - before > 0 && !qmViewWordDelimiter(lineText[size_t(off - before - 1)], left)) ++before;
  } else {
    while (off + after < n && qmViewWordCharacter(lineText[size_t(off + after)], extraWordChars)) ++after;
    while (off - before > 0 && qmViewWordCharacter(lineText[size_t(off - before - 1)], extraWordChars)) ++before;
    if (after == 0 && before == 0 && takeBlanks) {
      auto blank = [](wchar_t ch) { return ch == L' ' || ch == L'\t'; };
      while (off + after < n && blank(lineText[size_t(off + after)])) ++after;
      while (off - before > 0 && blank(lineText[size_t(off - before - 1)])) ++before;
    }
  }
  const long long start = cur - before, end = cur + after;
  if (select) {
    const int which = releaseCarets ? -1 : 0;
    UpdateFileSelectsOnPane(pane, start, end, true, which);
    UpdateECSelectsOnPane(pane, false, d.columnMode, which);
  }
  if (autoCopy && d.selStart != d.selEnd && ViewMoveSetting(&qmConfig::autoCopySelection, false))
    host.AutoCopySelection();
  if (end > start) {
    try {
      text.assign(lineText.begin() + (off - before), lineText.begin() + (off + after));
      text.push_back(0);
    } catch (const std::bad_alloc& e) {
      wxLogError("%s (%s:%d)", e.what(), __FILE__, __LINE__);
      return 0;
    }
  }
  return end - start;
}

long long qmViewCore::SelectWordOnPane(unsigned pane, bool select, bool useDelimiters, bool extraWordChars,
                                       bool takeBlanks, bool autoCopy, bool releaseCarets) {
  std::vector<wchar_t> scratch;
  return GetWordOnPane(pane, scratch, select, useDelimiters, extraWordChars, takeBlanks, autoCopy, releaseCarets);
}

bool qmViewCore::MultiCaretMode() const {
  const qmViewData& d = Data(activePane);
  return d.ctrl && ViewMoveSetting(&qmConfig::multiCaretMode, true) && !d.hexMode && !d.columnMode &&
         !host.MultiCaretBlocked();
}

bool qmViewCore::CheckReleaseAllCarets() {
  if (Data(activePane).numCarets < 2 || MultiCaretMode()) return false;
  ReleaseAllCaretsOnPane(activePane);
  return true;
}
