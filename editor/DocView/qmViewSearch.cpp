/*
 * Finds text for incremental search, highlight all and the ctags lookup. Each builds its search
 * text and flags and passes them through RunFind to a driver; the driver defined here searches the
 * pane's segment or scans the whole file. The outcome is read back from the pane, as its selection
 * or its highlight flag, not from RunFind's result. An incremental search keeps its text and
 * origin from one key to the next.
 */
#include "qmViewSearch.h"

#include <wx/intl.h>

#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmFindView.h"
#include "qmViewCore.h"

namespace {

// Every match of a file scan becomes a find target of the pane.
class ViewSearchTargets : public Findable {
 public:
  ViewSearchTargets(qmViewCore& core, unsigned pane) : core(core), pane(pane) {}
  bool AddFindTarget(int64_t start, int64_t end) override { return core.AddFindTargetOnPane(pane, start, end); }

 private:
  qmViewCore& core;
  unsigned pane;
};

const uint64_t kViewSearchNext = qmFindFlag(qmFindBit::PlainFind);

}  // namespace

// ---- the driver over the file scan ----

bool qmViewScanFindDriver::DoFindReplaceCommand(int type, int command, int state, FINDSTRUCT& request) {
  (void)state;
  qmDocumentCore* doc = core.Document();
  if (type != 0 || !doc) return false;
  const unsigned pane = core.ActivePane();
  request.SetEncoding(doc->GetEncoding());
  if (command == 1) {
    const long long from = core.Data(pane).caretPos;
    long long s = -1, e = -1;
    // The segment is tried first, so a match inside it needs no write-back of edits.
    bool found = core.ECFindNext(from, core.GetFileSizeOnPane(pane), &request, s, e);
    if (!found && !core.IsEntireFileInSegmentOnPane(pane)) {
      // Beyond the segment: the file with every pane's edits written back.
      if (!host.UpdateFile()) return false;
      // The scan works on a copy, so the cleared flag and the match length do not reach the
      // caller's request.
      FINDSTRUCT fileRequest(request);
      fileRequest.flags &= ~qmFindFlag(qmFindBit::Unicode);
      // Starts from the caret again, not from the segment's end, so a match lying across that end
      // is found as well.
      const long long r = doc->GetWorkingFile().ScanDown(from, -1, -1, nullptr, 0, -1, -1, {}, true, 0, false,
                                                         fileRequest, nullptr, nullptr);
      if (r >= 0) {
        found = true;
        s = r;
        e = r + fileRequest.matchLength;
      }
    }
    if (!found) return false;
    core.SetSelectPosOnPane(pane, s, e, true, false, true, true, false);
    return true;
  }
  if (command == 5) {
    if (!host.UpdateFile()) return false;
    ViewSearchTargets targets(core, pane);
    qmFile& file = doc->GetWorkingFile();
    request.flags &= ~qmFindFlag(qmFindBit::Unicode);
    file.ScanDown(0, file.Length(), -1, nullptr, 0, -1, -1, {}, false, 0, false, request, nullptr, &targets);
    // Runs once after the scan, when its targets have been added. The command then succeeds even
    // if nothing matched.
    core.UpdateFindTargetsOnPane(pane, true);
    return true;
  }
  return false;
}

// ---- incremental search ----

wxString qmViewSearch::StatusText() const { return wxGetTranslation("Incremental Search: ") + wxString(text); }

void qmViewSearch::ToggleIncrementalSearch() {
  if (active) {
    KillIncrementalSearch();
    return;
  }
  core.ReleaseFindTargetsOnPane(core.ActivePane(), true);
  text.clear();
  active = true;
  // Backspace searches again from here, however far the matches have moved on.
  origin = core.GetFileSelStartPosOnPane(core.ActivePane(), 0);
  host.StatusMessage(StatusText());
}

bool qmViewSearch::KillIncrementalSearch() {
  // While RunFind is inside the driver the search cannot be ended, so a call caused by the find's
  // own selection change does no harm to its text.
  if (!active || busy) return false;
  active = false;
  text.clear();
  host.FlushStatusMessage();
  return true;
}

void qmViewSearch::CollapseTo(long long position) {
  core.SetSelectPosOnPane(core.ActivePane(), position, position, true, true, false, true, false);
}

void qmViewSearch::ScrollToCaret() {
  const unsigned pane = core.ActivePane();
  core.NewFilePosOnPane(pane, core.Data(pane).caretPos, qmScreenCentreIfOff, false, false, 0);
}

bool qmViewSearch::RunFind(const std::wstring& find, uint64_t flags, int command) {
  FINDSTRUCT request;
  request.AllocateExpressions();
  request.flags = flags;
  request.SetFindString(find);
  busy = true;
  const bool ok = driver.DoFindReplaceCommand(0, command, 3, request);
  busy = false;
  return ok;
}

bool qmViewSearch::IncrementalSearch(wchar_t ch) {
  if (!active) return false;
  const unsigned pane = core.ActivePane();
  const long long s = core.GetFileSelStartPosOnPane(pane, 0);
  const long long e = core.GetFileSelEndPosOnPane(pane, 0);
  // A longer text is searched from the start of the present match, so it can match in the same
  // place: with "ab" selected at 10..12, typing c searches from 10 and can select 10..13.
  long long p = s;
  if (ch == 8) {
    // A shorter text may match earlier than the present selection, so the search goes back to the
    // origin.
    p = origin;
    if (!text.empty()) text.pop_back();
  } else {
    text.push_back(ch);
  }
  host.StatusMessage(StatusText());
  // The driver searches from the caret, so the caret has to stand at p before RunFind.
  CollapseTo(p);
  if (text.empty()) {
    ScrollToCaret();
    return true;
  }
  RunFind(text, kViewSearchNext, 1);
  // Both ends of the selection were put at p, so an end still there means that no match was
  // selected.
  if (core.GetFileSelEndPosOnPane(pane, 0) == p) {
    // No match: the text keeps only what matched, and the selection what it was.
    text.pop_back();
    host.StatusMessage(StatusText());
    core.SetSelectPosOnPane(pane, s, e, true, true, true, true, false);
    ScrollToCaret();
    host.AddNavigationHistory(core.Data(pane).caretPos, 3, true);
  }
  return true;
}

// ---- highlight all and the ctags lookup ----

bool qmViewSearch::HighlightAllActive(bool wholeWords) {
  const unsigned pane = core.ActivePane();
  ScrollToCaret();
  std::vector<wchar_t> found;
  long long n = 0;
  if (core.IsSelectionActiveOnPane(pane, 0)) {
    n = core.GetSelTextOnPane(pane, found, 0);
    // A selection of kMaxHighlightText characters or more is dropped, and the word at the caret is
    // used instead.
    if (n >= kMaxHighlightText) {
      CollapseTo(core.Data(pane).caretPos);
      n = 0;
    }
  }
  if (n <= 0) {
    n = core.GetWordOnPane(pane, found, true, false, false, false, false, false);
    if (n > 0) {
      // A word taken from the caret is matched as a whole word whatever the caller asked; selected
      // text follows the caller's choice.
      wholeWords = true;
      CollapseTo(core.GetFileSelStartPosOnPane(pane, 0));
    }
  }
  // Leaves before the old targets are released, so with nothing to search for the present
  // highlights stay.
  if (n <= 0) return core.Data(pane).highlightAllActive;
  core.ReleaseFindTargetsOnPane(pane, true);
  uint64_t flags = qmFindFlag(qmFindBit::MatchCase) | kViewSearchNext | qmFindFlag(qmFindBit::HighlightAll);
  if (wholeWords) flags |= qmFindFlag(qmFindBit::WholeWord);
  RunFind(std::wstring(found.data(), size_t(n)), flags, 5);
  return core.Data(pane).highlightAllActive;
}

bool qmViewSearch::GetHighlightAllActive() const { return core.Data(core.ActivePane()).highlightAllActive; }

void qmViewSearch::SearchInCtag(const wxString& pattern) {
  const unsigned pane = core.ActivePane();
  // A tag's pattern is the line's exact text: a search ignoring case lands on a line that differs
  // from it only in case (zlib_version before ZLIB_VERSION).
  RunFind(pattern.ToStdWstring(), kViewSearchNext | qmFindFlag(qmFindBit::MatchCase), 1);
  // The caret ends at the start of the match, not behind it. Without a match it goes to the start
  // of the selection as it was.
  CollapseTo(core.GetFileSelStartPosOnPane(pane, 0));
  ScrollToCaret();
  host.AddNavigationHistory(core.Data(pane).caretPos, 3, false);
}
