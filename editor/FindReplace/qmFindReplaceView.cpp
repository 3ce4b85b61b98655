// Find and replace in the active view: find next and previous with their wrap pass, replace of
// the selected match, count, highlight all and the list of matching lines. A find next searches
// the text loaded in the pane first and the working file only when the match lies outside it.
#include <algorithm>
#include <limits>
#include <memory>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "qmConfig.h"
#include "qmFile.h"
#include "qmFindHost.h"
#include "qmFindReplace.h"
#include "qmFindView.h"
#include "qmLegacyREFind.h"
#include "qmPerlREFind.h"
#include "qmTextCtrlCore.h"

namespace {

// Stands for a range with no end. ReplaceSelectedMatch leaves a position with this value alone
// when it shifts the others, since adding to the largest int64_t would overflow.
constexpr int64_t kFRViewEnd = std::numeric_limits<int64_t>::max();
const char* const kFRViewNotFound = "Search string '%s' not found!";
const char* const kFRViewContinue = "Continue search from other end of file?";
const char* const kFRViewOccurrences = " occurrences found ";
// The macro flag "Continue if search string not found".
constexpr int kFRViewMacroContinue = 0x40;

bool FRViewIsPerl(const FINDSTRUCT& fs) { return fs.HasFlag(qmFindBit::Regex) && fs.regexType == 0; }

// Bytes of `count` characters of `text` in a file encoding.
int64_t FRViewTextBytes(const wxString& text, int64_t count, int encoding) {
  // Clamps the count to between 0 and the text's length, so a negative or oversized count measures
  // nothing or the whole text.
  const int64_t n = std::min<int64_t>(std::max<int64_t>(count, 0), int64_t(text.length()));
  if (encoding == qmENCODING_UTF16LE || encoding == qmENCODING_UTF16BE) {
    int64_t units = 0;
    // A character above U+FFFF takes two UTF-16 units: "a" followed by one such character is 1 + 2
    // = 3 units, so 6 bytes.
    for (int64_t i = 0; i < n; ++i) units += wxUint32(text[size_t(i)].GetValue()) > 0xFFFF ? 2 : 1;
    return units * 2;
  }
  if (encoding == qmENCODING_UTF32LE || encoding == qmENCODING_UTF32BE) return n * 4;
  const wxScopedCharBuffer utf8 = text.Left(size_t(n)).utf8_str();
  return int64_t(utf8.length());
}

}  // namespace

// ---- the view's defaults ----

qmFindBusyCursor::qmFindBusyCursor(qmFindView* view) : view_(view) {
  // The constructor's call is paired with the destructor's, so every return from a search ends the
  // busy state. A null view is allowed and does nothing.
  if (view_) view_->BusyCursor(true);
}

qmFindBusyCursor::~qmFindBusyCursor() {
  if (view_) view_->BusyCursor(false);
}

// Gives -1 when the view has no search file. The wrap passes clamp that to 0 before using it as a
// position.
int64_t qmFindView::DocumentFileSize() {
  qmFile* file = SearchFile();
  return file ? file->Length() : -1;
}

// The byte position just after the first `count` characters of `text`, were they to stand at
// `pos`. With pos 100 and "abc" in UTF-16 it is 106, in UTF-32 it is 112.
int64_t qmFindView::FilePosAfterText(int64_t pos, int64_t count, const wxString& text) {
  return pos + FRViewTextBytes(text, count, DocumentEncoding());
}

// ---- entries of the find and replace types ----

bool qmFindReplace::Find() {
  const wxString find = requestFind_.empty() ? wxString(request_.findText) : requestFind_;
  const wxString replace = requestReplace_;
  bool result = false;
  if (!find.empty() && view_) {
    // Must run before any search: the saved selection is what a failed scanner search restores,
    // what an extended selection grows from and what CountAll takes its range from.
    SaveFilePos();
    // The list is made first and the request then goes on to its ordinary search below, so one
    // command both fills the list and selects the next match.
    if ((command_ == FR_CMD_FIND_PREVIOUS || command_ == FR_CMD_FIND_NEXT) && type_ == FR_FIND &&
        state_ == FR_STATE_DIALOG && where_ == 0 && request_.HasFlag(qmFindBit::ListLines))
      FindListLines(request_);
    if (request_.HasFlag(qmFindBit::CountAll)) {
      // A count of 0 is still a success here; a negative count means that counting could not be
      // done.
      result = (where_ == 2 ? CountAllOpen(find, request_) : CountAll(find, request_, false)) >= 0;
    } else if (where_ == 2) {
      result = OnFindReplaceOpen(find, replace, true, request_) != 0;
    } else if (request_.HasFlag(qmFindBit::HighlightAll) && (where_ == 0 || where_ == 1) && !targetsKept_) {
      // With targetsKept_ set, a highlight-all request skips OnFindAll and just moves on to the
      // next match.
      result = OnFindAll(find, request_);
    } else {
      const bool macro = host_ && host_->MacroPlaying();
      result = OnFindNextNew(find, replace, !request_.HasFlag(qmFindBit::Upwards), extendSelection_, macro,
                             request_) != 0;
    }
  }
  lastResult_ = result;
  const qmConfig* c = qmConfig::Instance();
  // The dialog closes only after a successful search, and a count command leaves it open so its
  // result can be read beside it.
  if (c && c->frFindCloseAfter && command_ != FR_CMD_COUNT_ALL && host_ && host_->FindDialogShown() && result)
    host_->CloseFindDialog();
  return result;
}

void qmFindReplace::Replace() {
  const wxString find = requestFind_.empty() ? wxString(request_.findText) : requestFind_;
  const wxString replace = requestReplace_;
  if (find.empty() || !view_) return;
  SaveFilePos();
  // Changed by the replace-all branches alone. Replacing one match leaves it at -1, so the test at
  // the end closes the dialog only after a replace all that returned more than 0.
  long long result = -1;
  const bool locked = view_->IsReadOnlyLocked();
  if (request_.HasFlag(qmFindBit::ReplaceAll)) {
    if (where_ == 2)
      result = OnReplaceAllOpen(find, replace, request_);
    else if (locked)
      return;
    else
      result = OnReplaceAll(find, replace, request_, false);
  } else if (where_ == 2) {
    // The third argument asks for a plain find: it is false only when ReplaceOne is set.
    OnFindReplaceOpen(find, replace, !request_.HasFlag(qmFindBit::ReplaceOne), request_);
  } else if (request_.HasFlag(qmFindBit::ReplaceOne)) {
    if (locked) return;
    // Replacing one match takes two steps. When no match has been found yet, FindNextReplaceTarget
    // first tests whether the selection is itself a match. If it is not, the next match is merely
    // selected and this call replaces nothing; the following call replaces it.
    bool isTarget = targetFound_;
    if (!isTarget) {
      FindNextReplaceTarget(isTarget);
    } else if (where_ == 0 && !request_.HasFlag(qmFindBit::ColumnSearch)) {
      // A document search goes on from the selection's far end: the selected match is found
      // again from its near end.
      int64_t s = 0, e = 0;
      view_->GetSelectPos(s, e);
      // With 10 to 13 selected, a downward search restarts at 10 and an upward one at 13, so in
      // both directions the same three bytes are met first.
      const int64_t at = request_.HasFlag(qmFindBit::Upwards) ? std::max(s, e) : std::min(s, e);
      view_->SelectFound(at, at);
    }
    if (isTarget) {
      const bool macro = host_ && host_->MacroPlaying();
      // ReplaceOne is still set in the request, so this search finds the match again and
      // FindNextSuccess replaces it. The macro argument is false even during playback, so the find
      // and replace texts are stored.
      const int found = OnFindNextNew(find, replace, !request_.HasFlag(qmFindBit::Upwards), extendSelection_,
                                      false, request_);
      // After a replacement the next match is selected ready for the next call, except during
      // macro playback, where the selection stays where the replacement left it.
      if (found && !macro) {
        bool next = false;
        FindNextReplaceTarget(next);
      }
    }
  } else {
    // Neither replace flag is set, so the request is handled as a find, which saves the position
    // again for itself.
    Find();
  }
  const qmConfig* c = qmConfig::Instance();
  if (c && c->frReplaceCloseAfter && host_ && host_->FindDialogShown() && result > 0) host_->CloseFindDialog();
}

// ---- the saved position ----

void qmFindReplace::SaveFilePos() {
  if (!view_) return;
  view_->UpdateFile();
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  // The ends are stored in ascending order whichever way the selection was made; code that uses
  // them relies on savedSelStart_ <= savedSelEnd_.
  savedSelStart_ = std::min(s, e);
  savedSelEnd_ = std::max(s, e);
  savedTopPos_ = view_->FileFirstVisLinePos();
  if (where_ == 1)
    columnSelection_ = (s == 0 && e == 0 && view_->InColumnMode()) || view_->ColumnBlockSelected();
  else
    columnSelection_ = view_->InColumnMode();
  view_->GetColumnBlock(selColumnStart_, selColumnEnd_);
}

// Undoes the selection and scrolling of a search that found nothing. A column selection is rebuilt
// from the lines of the saved ends and the saved columns, because two file positions alone cannot
// describe a block. The top position is set last, after the selection calls.
void qmFindReplace::RestoreFilePos() {
  if (!view_) return;
  if (columnSelection_) {
    view_->SelectColumnBlock(view_->GetLineFromFilePos(savedSelStart_), view_->GetLineFromFilePos(savedSelEnd_),
                             selColumnStart_, selColumnEnd_);
  } else {
    view_->SelectFound(savedSelStart_, savedSelEnd_);
  }
  view_->NewFilePos(savedTopPos_, 3);
}

// Without a host the answer is -1, which is neither wxOK nor wxYES, so FindNextScanner takes the
// question as cancelled.
int qmFindReplace::AskBox(const wxString& text, const wxString& caption, int style) {
  return host_ ? host_->ShowMessageBox(text, caption, style) : -1;
}

// ---- find next ----

int qmFindReplace::OnFindNextNew(const wxString& find, const wxString& replace, bool down, bool extend, bool macro,
                                 FINDSTRUCT& fs) {
  if (!view_) return 0;
  // Read before the search because success sets targetFound_. HighlightSearchedRange needs the
  // earlier value to tell a first match from a later one.
  const bool wasFound = targetFound_;
  if (macro) {
    fs.macroMark = true;
  } else {
    findWhat_ = find;
    // A plain find carries no replacement, so the replacement text stored earlier is kept.
    if (!fs.HasFlag(qmFindBit::PlainFind)) replaceWith_ = replace;
  }
  std::unique_ptr<qmFind> finder;
  if (FRViewIsPerl(fs) || (fs.HasFlag(qmFindBit::Regex) && regexType_ == 0)) finder.reset(new qmFind(view_));
  SetFindDataForSearch(fs, find, replace, down, macro, finder.get());
  const bool column = (where_ == 1 && columnSelection_) || fs.HasFlag(qmFindBit::ColumnSearch);
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  // The range is worked out from the current selection, not the saved one, and after the search
  // data has been set. Replace may have collapsed the selection since SaveFilePos ran.
  SetFindPositionsForSearch(std::min(s, e), std::max(s, e), fs, finder.get());
  // Having a finder is not enough: the request itself must also ask for the Perl engine, or the
  // scanner path runs.
  if (finder && FRViewIsPerl(fs)) return FindNextPerl(find, down, extend, macro, column, wasFound, fs, *finder);
  const int found = FindNextScanner(find, down, extend, macro, column, wasFound, fs);
  return found > 0 ? FindNextSuccess(replace, down, extend, column, wasFound, fs) : 0;
}

// The scanner path: the pane's segment, then the working file, in at most two passes. 1 when a
// match is selected, 0 when the search ended (its messages shown).
int qmFindReplace::FindNextScanner(const wxString& find, bool down, bool extend, bool macro, bool column,
                                   bool wasFound, FINDSTRUCT& fs) {
  (void)extend, (void)wasFound;
  const int64_t bom = view_->BOMSize();
  const bool highlightAll = fs.HasFlag(qmFindBit::HighlightAll);
  const std::vector<long long> tabs = view_->FindTabStops();
  // Kept apart because a column search upward moves searchStart_ while it skips matches, and the
  // wrap pass must still end relative to where the first pass began.
  const int64_t firstStart = searchStart_;
  auto selectMatch = [&](int64_t ms, int64_t me) {
    if (!highlightAll && (column || where_ == 1)) view_->SetSingleFindTarget(ms, me);
    view_->SelectFound(ms, me);
  };
  for (int pass = 1; pass <= 2; ++pass) {
    // Only an upward column search repeats this loop, after a match outside the columns. Every
    // other outcome returns or breaks in the first round.
    for (;;) {
      if (CheckAbort()) return 0;
      int64_t ms = -1, me = -1;
      if (!column && view_->FindInSegment(searchStart_, searchEnd_, fs, ms, me)) {
        if (!highlightAll && where_ == 1) view_->SetSingleFindTarget(ms, me);
        if (where_ == 1)
          view_->SelectFound(ms, macro ? searchEnd_ : me);
        else if (columnSelection_)
          view_->SelectFoundColumns(ms, me);
        else
          view_->SelectFound(ms, me);
        return 1;
      }
      if (CheckAbort()) return 0;
      // The pane already holds the whole range and had no match, so reading the file would search
      // the same text twice. The wrap pass does not take this shortcut.
      if (pass == 1 && !column && view_->RangeInSegment(std::max(searchStart_, bom), searchEnd_)) break;
      qmFile* file = view_->SearchFile();
      if (!file) break;
      if (down) {
        // Passing true before lineOrigin_ makes the result the position of one match, below 0 for
        // none, with its length in fs.matchLength. CountAll passes false there and takes the
        // result as a count.
        const int64_t p = file->ScanDown(std::max(searchStart_, bom), searchEnd_, -1, nullptr, 0, columnFrom_,
                                         columnTo_, tabs, true, lineOrigin_, false, fs, this, nullptr);
        if (p < 0) break;
        selectMatch(p, p + fs.matchLength);
        view_->NewFilePos(p, 4);
        return 1;
      }
      const int64_t p = file->ScanUp(searchStart_, std::max<int64_t>(searchEnd_, column ? 0 : bom), nullptr, 0, -1,
                                     true, false, fs);
      if (p < 0) break;
      const int64_t pe = p + fs.matchLength;
      if (column) {
        // A block match lies inside the searched columns, as the downward scan checks.
        if (view_->ColumnOfFilePos(p) < columnFrom_ || view_->ColumnOfFilePos(pe) > columnTo_) {
          // A refused match that does not lie before the last start would be found again and
          // again; stopping here ends the loop.
          if (p >= searchStart_) break;
          searchStart_ = p;
          continue;
        }
        selectMatch(p, pe);
      } else {
        view_->SelectFound(p, pe);
      }
      view_->NewFilePos(pe, 4);
      return 1;
    }
    if (pass == 2) return FindNextNotFound(find, fs);

    // The first pass ended without a match: ask, wrap or give up.
    bool wrap = fs.HasFlag(qmFindBit::Wrap);
    // A running script is neither asked nor wrapped. The Wrap flag has no effect for it, nor while
    // the `macro` argument is set.
    const bool script = host_ && host_->ScriptRunning();
    const bool shown = host_ && host_->FindDialogShown();
    if (!wrap && !macro && !(state_ == FR_STATE_SCRIPT && where_ == 2)) {
      // With the dialog shown, a search that is one of several open files moves on without a
      // question; without the dialog, the flag for all open files suppresses it.
      const bool ask = ((shown && !fs.HasFlag(qmFindBit::OneOfOpenFiles)) ||
                        (!shown && !fs.HasFlag(qmFindBit::AllOpenFiles))) &&
                       !script;
      if (ask) {
        macroEndOfFile_ = false;
        bool cancel = false;
        // The host's end-of-file setting for macros answers in place of the user. The search ends
        // as if cancelled, with no message, and macroEndOfFile_ records why.
        if (state_ == FR_STATE_SCRIPT && host_ && host_->MacroEndOfFile()) {
          macroEndOfFile_ = true;
          cancel = true;
        } else {
          const wxString caption = wxString::Format(wxGetTranslation(kFRViewNotFound), find);
          const int answer = AskBox(wxGetTranslation(kFRViewContinue), caption, wxOK | wxCANCEL | wxICON_QUESTION);
          cancel = answer != wxOK && answer != wxYES;
          if (!cancel) {
            wrap = true;
            if (shown) host_->FindReplaceDialog();
          }
        }
        if (cancel) {
          if (shown) host_->FindReplaceDialog();
          return 0;
        }
      }
      if (shown) host_->FindReplaceDialog();
    }
    if (!wrap || macro || script) return FindNextNotFound(find, fs);

    // The wrap pass.
    const int64_t size = std::max<int64_t>(view_->DocumentFileSize(), 0);
    const int64_t findLength = int64_t(find.length());
    // A column search across open files does not wrap within one file, and it ends here with no
    // message.
    if (column && where_ == 2) return 0;
    if (down) {
      if (!column && where_ != 1) {
        searchStart_ = 0;
        // The second pass runs past the first start by the length of the text, so a match lying
        // across that start is found. With a start of 100 and "abcd" in UTF-8 the end is 104, and
        // a match from 98 to 102 is not lost.
        searchEnd_ = view_->FilePosAfterText(firstStart, findLength, find);
      } else {
        // A column search over the whole document has no searched selection: it wraps from the
        // top of the text.
        const int64_t from = rangeStart_ >= 0 ? rangeStart_ : bom;
        searchEnd_ = firstStart;
        if (column) {
          lineOrigin_ = from;
          // The scan begins at the start of the line so that columns are counted from its first
          // character, while lineOrigin_ keeps the position where the searched range itself
          // begins.
          searchStart_ = view_->GetStartOfLineFilePos(from);
        } else {
          searchStart_ = from;
        }
      }
    } else if (!column && where_ != 1) {
      searchStart_ = std::min(view_->FilePosAfterText(size, findLength, find), size);
      searchEnd_ = 0;
    } else if (!column) {
      searchStart_ = rangeEnd_;
      searchEnd_ = firstStart;
    } else {
      searchStart_ = size;
      searchEnd_ = 0;
      lineOrigin_ = searchStart_;
    }
  }
  return 0;
}

int qmFindReplace::FindNextNotFound(const wxString& find, FINDSTRUCT& fs) {
  lastResult_ = false;
  const bool shown = host_ && host_->FindDialogShown();
  const bool script = host_ && host_->ScriptRunning();
  const bool playing = host_ && host_->MacroPlaying();
  const bool oneOfOpen = fs.HasFlag(qmFindBit::OneOfOpenFiles);
  // A shown dialog searching one of several open files gets no box, since other files may still
  // hold a match. A playing macro gets one unless its flags say to continue. Reading the flags
  // through host_ needs no extra test, because `playing` is true only with a host.
  const bool box = !(shown && oneOfOpen) &&
                   ((!oneOfOpen && !playing && !script) ||
                    (playing && !(host_->MacroFileFlags() & kFRViewMacroContinue)));
  if (box) MessageBox(wxString::Format(wxGetTranslation(kFRViewNotFound), find), "Quillmark", kFindMessageStyle);
  // A macro that reached the end of the file leaves at this point, before the position is
  // restored.
  if (!script) {
    macroEndOfFile_ = false;
    if (state_ == FR_STATE_SCRIPT && host_ && host_->MacroEndOfFile()) {
      macroEndOfFile_ = true;
      return 0;
    }
  }
  if (shown) host_->FindReplaceDialog();
  // Puts back the selection and scroll position from SaveFilePos, so an unsuccessful search leaves
  // the view as it was.
  RestoreFilePos();
  return 0;
}

int qmFindReplace::FindNextSuccess(const wxString& replace, bool down, bool extend, bool column, bool wasFound,
                                   FINDSTRUCT& fs) {
  targetFound_ = true;
  int64_t ms = 0, me = 0;
  view_->GetSelectPos(ms, me);
  if (ms > me) std::swap(ms, me);
  // Extending is left out when a match is to be replaced: the selection must then cover the match
  // alone, or the replacement would overwrite the text before it too.
  if (!fs.HasFlag(qmFindBit::ReplaceOne) && extend) ExtendSelectionToMatch(down, ms, me);
  if (fs.HasFlag(qmFindBit::ReplaceOne) && !CheckAbort()) ReplaceSelectedMatch(replace, extend, column, fs);
  int64_t s = 0, e = 0;
  // Read again because extending or replacing has changed the selection since the match was made.
  view_->GetSelectPos(s, e);
  if (s > e) std::swap(s, e);
  // The line is unhidden before the view scrolls to it.
  if (showAutoUnhide_) view_->UnhideLine(view_->GetLineFromFilePos(s));
  view_->NewFilePos(down ? e : s, 4);
  // The history receives the position from before the search, so the user can go back to where it
  // began.
  if (host_) host_->AddPositionHistory(view_, savedSelStart_);
  HighlightSearchedRange(extend, column, wasFound, fs);
  return 1;
}

// Joins the saved selection to the match. With 10 to 15 saved, a match at 40 to 43 selects 10 to
// 43; searching up to a match at 2 to 5 selects from 15 back to 2.
void qmFindReplace::ExtendSelectionToMatch(bool down, int64_t ms, int64_t me) {
  if (!down) {
    view_->SelectFound(savedSelEnd_, ms);
    view_->NewFilePos(ms, 3);
  } else {
    view_->SelectFound(savedSelStart_, me);
    view_->NewFilePos(me, 3);
  }
}

// The find highlight of an in-selection or column search: the searched block stays marked
// while the match is selected.
void qmFindReplace::HighlightSearchedRange(bool extend, bool column, bool wasFound, const FINDSTRUCT& fs) {
  // An extended selection, a highlight-all request and a plain document search have no separate
  // block to keep marked.
  if (extend || fs.HasFlag(qmFindBit::HighlightAll) || !(where_ == 1 || column)) return;
  if (!column && wasFound && where_ != 2)
    view_->ResendFindTargets();
  else if (column && where_ != 1)
    view_->SetFindHighlight(0, view_->DocumentFileSize(), columnFrom_, columnTo_);
  else
    view_->SetFindHighlight(rangeStart_, rangeEnd_, columnFrom_, columnTo_);
}

void qmFindReplace::ReplaceSelectedMatch(const wxString& replace, bool extend, bool column, FINDSTRUCT& fs) {
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  if (s > e) std::swap(s, e);
  const int64_t before = view_->DocumentFileSize();
  const wxString matched = view_->GetSelText();
  wxString replacement = replace;
  // A legacy or Unix expression builds the replacement from the match just made (its tags).
  if (fs.HasFlag(qmFindBit::Regex)) GenerateReplaceString(matched, replacement, fs);
  if (fs.HasFlag(qmFindBit::PreserveCase)) {
    const std::wstring m = matched.ToStdWstring(), r = replacement.ToStdWstring();
    const int matchedType = GetStringTypeU(m.c_str(), int(m.size()));
    const int replacementType = GetStringTypeU(r.c_str(), int(r.size()));
    // Case is adapted only when both texts have a recognised type. Type 2 of the matched text
    // turns "new" into "NEW", type 1 turns "New" into "new", and with any other type the
    // replacement stays as typed.
    if (matchedType != 0 && replacementType != 0) {
      if (matchedType == 2) replacement.MakeUpper();
      else if (matchedType == 1) replacement.MakeLower();
    }
  }
  view_->ReplaceSelection(replacement);
  // The file is updated before its size is read again; the difference from `before` is then the
  // growth in bytes, negative when the replacement is shorter.
  view_->UpdateFile();
  const int64_t growth = view_->DocumentFileSize() - before;
  // Moves the remembered positions that lie after the replaced match. Replacing "cat" at 50 by
  // "tiger" in UTF-8 grows the file by 2, so an end at 200 becomes 202 while a start at 50 stays.
  // Negative values mean unset and are skipped.
  for (int64_t* p : {&searchStart_, &searchEnd_, &rangeStart_, &rangeEnd_})
    if (*p >= 0 && *p != kFRViewEnd && *p > s) *p += growth;
  if ((column || where_ == 1) && !extend) view_->SetFindHighlight(rangeStart_, rangeEnd_, columnFrom_, columnTo_);
}

// The Perl path: the finder reads the working file itself; a second pass over the rest of the
// file (or selection) when the first one ran out.
int qmFindReplace::FindNextPerl(const wxString& find, bool down, bool extend, bool macro, bool column,
                                bool wasFound, FINDSTRUCT& fs, qmFind& finder) {
  InitPerlSearch(fs, &finder);
  // The matched lines were already listed by FindListLines, so this run must not list them again.
  finder.RemoveFindFlag(qmFindBit::ListLines);
  finder.AddFindFlag(qmFindBit::Wrap);
  finder.SetDoNotAsk(false);
  const int64_t bom = view_->BOMSize();
  const int64_t firstStart = searchStart_;
  const bool shown = host_ && host_->FindDialogShown();
  int result = finder.FindInFile();
  // A second pass needs either the request's own Wrap flag or the finder's mark that searching is
  // to go on. The mark is cleared first so it does not carry over into that pass.
  if (result == qmFIND_EXHAUSTED && (fs.HasFlag(qmFindBit::Wrap) || finder.SearchingOn())) {
    finder.ClearSearchingOn();
    const int64_t size = std::max<int64_t>(view_->DocumentFileSize(), 0);
    int64_t from = -1, to = -1;
    // A pass that began at the file's end going up, or at 0 going down, has already covered
    // everything: `from` stays -1 and the search remains exhausted.
    if (!down && firstStart < size) {
      from = where_ == 1 ? rangeEnd_ : size;
      to = firstStart;
    } else if (down && firstStart > 0) {
      from = where_ == 1 ? rangeStart_ : 0;
      to = firstStart;
    }
    if (from >= 0) {
      // The finder counts positions after the byte-order mark, as its first pass did.
      auto text = [bom](int64_t p) { return std::max<int64_t>(0, p - bom); };
      // The finder still holds the state of its first pass, so it is reset before the new range is
      // set. It must not ask again, since this is already the continuation.
      finder.Reset();
      finder.SetStartEnd(text(from), text(to));
      finder.SetDoNotAsk(true);
      result = finder.FindInFile();
    }
  }
  switch (result) {
    case qmFIND_FOUND:
      break;
    case qmFIND_STOPPED:
      if (shown) host_->FindReplaceDialog();
      return 0;
    case qmFIND_ERROR:
      ReportUnrecoverablePerlError(&finder);
      return 0;
    case qmFIND_EXHAUSTED: {
      const bool script = host_ && host_->ScriptRunning();
      const bool playing = host_ && host_->MacroPlaying();
      lastResult_ = false;
      if (!script && !playing)
        MessageBox(wxString::Format(wxGetTranslation(kFRViewNotFound), find), "Quillmark", kFindMessageStyle);
      return 0;
    }
    default:
      return 0;
  }
  if (!fs.HasFlag(qmFindBit::ReplaceOne)) {
    const bool playing = host_ && host_->MacroPlaying();
    // In a selection search during macro playback the match is not highlighted here.
    if (!(where_ == 1 && playing)) finder.HighlightMatch(view_->FileFirstVisLinePos(), extend, savedSelStart_);
    if (!fs.HasFlag(qmFindBit::HighlightAll) && (column || where_ == 1)) {
      int64_t s = 0, e = 0;
      view_->GetSelectPos(s, e);
      view_->SetSingleFindTarget(std::min(s, e), std::max(s, e));
    }
  }
  (void)macro;
  targetFound_ = true;
  HighlightSearchedRange(extend, column, wasFound, fs);
  return 1;
}

// Finds the next match and reports through isTarget whether the original selection was itself that
// match. isTarget is only ever set to true, so the caller must start it at false. The return value
// says whether anything was found, which is a different question.
bool qmFindReplace::FindNextReplaceTarget(bool& isTarget) {
  int64_t s0 = 0, e0 = 0;
  view_->GetSelectPos(s0, e0);
  if (s0 > e0) std::swap(s0, e0);
  const bool upward = view_->SelectionUpward();
  // Collapsing to the start lets the search meet the selected text again. In a selection or column
  // search the selection defines the range, so it must stay.
  if (where_ != 1 && !request_.HasFlag(qmFindBit::ColumnSearch)) view_->SelectFound(s0, s0);
  // Cleared so that the search below only finds. It is set again at the end, and a return added in
  // between would turn later replace requests into finds.
  request_.flags &= ~qmFindFlag(qmFindBit::ReplaceOne);
  const wxString find = requestFind_.empty() ? wxString(request_.findText) : requestFind_;
  const bool found = OnFindNextNew(find, requestReplace_, true, false, false, request_) != 0;
  if (found) {
    int64_t s1 = 0, e1 = 0;
    view_->GetSelectPos(s1, e1);
    if (s1 > e1) std::swap(s1, e1);
    // An empty match, such as one of a line start, cannot be compared by its extent; it counts as
    // the target and the caret goes back to the old start.
    if (s1 == e1) {
      view_->SelectFound(s0, s0);
      isTarget = true;
    } else if (s1 == s0 && e1 == e0) {
      view_->SelectFound(s1, s1);
      isTarget = true;
    }
  } else {
    // Nothing was found, so the old selection comes back with its direction kept: an upward one is
    // selected from its end to its start.
    if (upward)
      view_->SelectFound(e0, s0);
    else
      view_->SelectFound(s0, e0);
  }
  request_.flags |= qmFindFlag(qmFindBit::ReplaceOne);
  return found;
}

// ---- highlight all, count and the matched lines ----

// After highlight all: the searched selection or column block is the find range; otherwise the
// pane shows the new targets.
void qmFindReplace::HighlightAllRange(const FINDSTRUCT& fs) {
  if (where_ == 1)
    view_->SetFindHighlight(rangeStart_, rangeEnd_, columnFrom_, columnTo_);
  else if (fs.HasFlag(qmFindBit::ColumnSearch))
    view_->SetFindHighlight(0, view_->DocumentFileSize(), columnFrom_, columnTo_);
  else
    view_->ResendFindTargets();
}

bool qmFindReplace::OnFindAll(const wxString& find, FINDSTRUCT& fs) {
  if (!view_) return false;
  qmFindBusyCursor busy(view_);
  const bool playing = host_ && host_->MacroPlaying();
  if (FRViewIsPerl(fs) || (fs.HasFlag(qmFindBit::Regex) && regexType_ == 0)) {
    qmFind finder(view_);
    SetFindDataForSearch(fs, find, wxString(), true, playing, &finder);
    int64_t a = 0, b = 0;
    view_->GetSelectPos(a, b);
    if (a > b) std::swap(a, b);
    SetFindPositionsForSearch(a, b, fs, &finder);
    InitPerlSearch(fs, &finder);
    // The searched selection, or the whole text; counted after the byte-order mark.
    const int64_t bom = view_->BOMSize();
    // Positions inside the byte-order mark become 0. In UTF-8 with a 3-byte mark, file position 13
    // is text position 10.
    if (where_ == 1)
      finder.SetStartEnd(std::max<int64_t>(0, a - bom), std::max<int64_t>(0, b - bom));
    else
      finder.SetStartEnd(0, kFRViewEnd);
    finder.SetColumns(columnFrom_, columnTo_);
    finder.SetFindAll(true);
    const int r = finder.FindInFile();
    if (r == qmFIND_ERROR) ReportUnrecoverablePerlError(&finder);
    if (r == qmFIND_FOUND) {
      long long s = -1, e = -1;
      finder.HighlightAllMatches(s, e, false, savedSelStart_, view_->FindTargetSink());
      // A negative start means there is no match to select, so the selection and scroll position
      // are left alone.
      if (s >= 0) {
        view_->SelectFound(s, e);
        view_->NewFilePos(s, 4);
      }
      HighlightAllRange(fs);
    }
    finder.SetFindAll(false);
    return !CheckAbort();
  }
  // Every match is collected only on the first find. When a match had been found before, the
  // targets are already there and the call simply moves to the next one.
  const bool before = targetFound_;
  const int found = OnFindNextNew(find, wxString(), !fs.HasFlag(qmFindBit::Upwards), false, false, fs);
  if (found && !before) {
    int64_t s = 0, e = 0;
    view_->GetSelectPos(s, e);
    int64_t end = searchEnd_;
    if (where_ != 1) {
      // The find above left a range that begins at the caret. Marking every match needs the whole
      // text after the mark, or the whole searched selection.
      lineOrigin_ = searchStart_ = view_->BOMSize();
      end = searchEnd_ = view_->DocumentFileSize();
    } else {
      searchStart_ = rangeStart_;
      end = searchEnd_ = rangeEnd_;
    }
    if (qmFile* file = view_->SearchFile()) {
      file->ScanDown(searchStart_, end, -1, nullptr, 0, columnFrom_, columnTo_, view_->FindTabStops(), false,
                     lineOrigin_, false, fs, this, view_->FindTargetSink());
    }
    // The match found first is selected again after the scan that fills the target list.
    view_->SelectFound(s, e);
    HighlightAllRange(fs);
    view_->NewFilePos(std::min(s, e), 4);
  }
  return !CheckAbort();
}

long long qmFindReplace::CountAll(const wxString& find, FINDSTRUCT& fs, bool quiet) {
  if (!view_) return -1;
  view_->UpdateFile();
  qmFindBusyCursor busy(view_);
  const bool playing = host_ && host_->MacroPlaying();
  std::unique_ptr<qmFind> finder;
  if (FRViewIsPerl(fs) || (fs.HasFlag(qmFindBit::Regex) && regexType_ == 0)) finder.reset(new qmFind(view_));
  SetFindDataForSearch(fs, find, wxString(), true, playing, finder.get());
  // Uses the selection saved by SaveFilePos, so a caller must have run that first, as Find does.
  SetFindPositionsForSearch(savedSelStart_, savedSelEnd_, fs, finder.get());
  long long count = 0;
  bool report = true;
  if (!useRegex_ || regexType_ != 0 || !finder) {
    qmFile* file = view_->SearchFile();
    // The whole-file count polls the driver, so that the progress's Cancel reaches it.
    count = file ? file->ScanDown(searchStart_, searchEnd_ < 0 ? kFRViewEnd : searchEnd_, -1, nullptr, 0,
                                  columnFrom_, columnTo_, view_->FindTabStops(), false, lineOrigin_, false, fs, this,
                                  nullptr)
                 : 0;
    // A scan that fails gives a negative number, which is reported as no occurrences.
    if (count < 0) count = 0;
  } else {
    InitPerlSearch(fs, finder.get());
    const int r = finder->FindInFile();
    if (r == qmFIND_ERROR) {
      ReportUnrecoverablePerlError(finder.get());
      count = 0;
    } else {
      count = finder->GetMatchCount();
      // A negative count from the finder is returned to the caller but not shown as a number of
      // occurrences.
      if (count < 0) report = false;
    }
  }
  const bool script = host_ && host_->ScriptRunning();
  // The count line is for a user at the screen; quiet callers, macros and scripts use the returned
  // value alone.
  if (report && !quiet && !playing && !script)
    SendLine(wxString(), wxString::Format("%lld", count) + wxGetTranslation(kFRViewOccurrences), -1, -1, -1, 0x2000,
             false);
  return count;
}

void qmFindReplace::FindListLines(FINDSTRUCT& fs) {
  // This line and the closing one are sent in every case, also without a view, so each list that
  // is opened is closed.
  SendLine(wxString(), wxString(), -1, -1, -1, 0x206, false);
  if (view_) {
    const bool playing = host_ && host_->MacroPlaying();
    const wxString find = requestFind_.empty() ? wxString(fs.findText) : requestFind_;
    std::unique_ptr<qmFind> finder;
    if (FRViewIsPerl(fs) || (fs.HasFlag(qmFindBit::Regex) && regexType_ == 0)) finder.reset(new qmFind(view_));
    // The list runs on a copy, so that the find next that follows keeps the request as it was.
    FINDSTRUCT list(fs);
    SetFindDataForSearch(list, find, wxString(), !fs.HasFlag(qmFindBit::Upwards), playing, finder.get());
    list.flags |= qmFindFlag(qmFindBit::ListLines);
    qmFile* working = view_->SearchFile();
    const wxString path = view_->WorkingFilePath();
    if (!useRegex_ || regexType_ != 0 || !finder) {
      // The scan opens the file by its path a second time, so the reading position of the working
      // file is left alone for the search that follows.
      qmFile file;
      if (working && !working->GetPath().empty() && file.Open(working->GetPath().wc_str(), wxFile::read)) {
        file.SetEncoding(static_cast<qmFileEncoding>(view_->DocumentEncoding()));
        ScanWholeFile(file, path, list);
        file.Close();
      }
    } else {
      // The list covers the whole file whatever range the search has. The range is widened just
      // while InitPerlSearch sets up the finder and is put back before the finder runs.
      const int64_t start = searchStart_, end = searchEnd_;
      searchStart_ = 0;
      searchEnd_ = kFRViewEnd;
      InitPerlSearch(list, finder.get());
      searchStart_ = start;
      searchEnd_ = end;
      if (finder->FindInFile() == qmFIND_ERROR) ReportUnrecoverablePerlError(finder.get());
    }
    if (QueuedLines() != 0) SendLine(wxString(), wxString(), -1, -1, -1, qmOUTTYPE_LIST_LINES, true);
  }
  SendLine(wxString(), wxString(), -1, -1, -1, 0x212, false);
}

// ---- helpers of the main window ----

void qmFindReplace::GetSelectedWordorWordUnderCursorForFind(qmFindView* view, wxString& text, int type,
                                                            bool takeWord) {
  (void)type;
  // A locked find text stays as it is, and so does the caller's text.
  if (!view || findWhatLocked_) return;
  int64_t s = 0, e = 0;
  view->GetSelectPos(s, e);
  if (s != e) {
    const wxString selected = view->GetSelText();
    // A selection that fits is taken whole. With a limit of N characters, one of N + 1 leaves the
    // text unchanged, unless takeWord is set, when its first N characters are used.
    if (selected.length() <= kMaxPickedFindText) {
      text = selected;
      return;
    }
    if (!takeWord) return;
    text = selected;
  } else if (takeWord) {
    const wxString word = view->WordAtCaret(true);
    if (!word.empty() && word.length() <= kMaxPickedFindText) {
      text = word;
      return;
    }
    int64_t caretStart = 0, caretEnd = 0;
    view->GetSelectPos(caretStart, caretEnd);
    // There was no usable word at the caret, so the selection is collapsed to the end where the
    // caret stands: the lower one when it was made upward.
    const int64_t caret = view->SelectionUpward() ? std::min(caretStart, caretEnd) : std::max(caretStart, caretEnd);
    view->SelectFound(caret, caret);
    text = word;
  } else {
    return;
  }
  // Reached with an overlong selection or word, which is cut to the limit, or with an empty word,
  // which clears the text.
  if (text.length() > kMaxPickedFindText)
    text.Truncate(kMaxPickedFindText);
  else
    text.clear();
}

void qmFindReplace::GetColumns(qmFindView* view, int& from, int& to) {
  if (!view) return;
  int32_t a = 0, b = 0;
  view->GetColumnBlock(a, b);
  // The view counts columns from 0 and the caller from 1: a block from 4 to 9 is given as 5 to 10.
  // Without a view both values stay as the caller set them.
  from = a + 1;
  to = b + 1;
}
