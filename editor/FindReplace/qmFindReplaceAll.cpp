// Replace all in the active view, the find operations walked over every open document, and find
// and replace of raw bytes in hex mode. Replace all rewrites the working file in one pass over
// its range and brackets the run as one undo step; the selection the user had follows the
// growth of the text before and inside it.
#include <algorithm>
#include <limits>
#include <memory>

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "qmFile.h"
#include "qmFindHost.h"
#include "qmFindReplace.h"
#include "qmFindView.h"
#include "qmPerlREFind.h"

namespace {

constexpr int64_t kReplaceAllEnd = std::numeric_limits<int64_t>::max();
const char* const kReplaceAllNotFound = "Search string '%s' not found!";
const char* const kReplaceAllItems = " items replaced";
const char* const kReplaceAllItemsIn = " items replaced in ";
const char* const kReplaceAllFiles = " files";
const char* const kReplaceAllOccurrences = " occurrences found ";
const char* const kReplaceAllIn = " in ";
const char* const kReplaceAllContinue = "Continue search from other end of file?";

bool ReplaceAllIsPerl(const FINDSTRUCT& fs) { return fs.HasFlag(qmFindBit::Regex) && fs.regexType == 0; }

}  // namespace

// ---- the document's defaults ----

int64_t qmFindView::ReplaceInRange(int64_t start, int64_t end, FINDSTRUCT& request, Abortable* abortable,
                                   int64_t countBefore) {
  qmFile* file = SearchFile();
  if (!file) return -1;
  const int64_t n = file->Replace(nullptr, start, end, -1, 0, false, nullptr, true, request, nullptr, false, nullptr,
                                  abortable, 0, countBefore);
  file->InvalidateLength();
  return n;
}

int64_t qmFindView::ReplaceInColumns(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo,
                                     int64_t lineOrigin, FINDSTRUCT& request, Abortable* abortable) {
  qmFile* file = SearchFile();
  if (!file) return -1;
  const int64_t n = file->ReplaceEx(nullptr, start, end, -1, 0, false, -1, columnFrom, columnTo, FindTabStops(),
                                    nullptr, true, request, nullptr, true, nullptr, abortable, lineOrigin, 0, -1);
  file->InvalidateLength();
  return n;
}

void qmFindView::FileReplaced(int64_t start, int64_t end, int64_t growth) {
  (void)end, (void)growth;
  NotifySizeChanged();
  NewFilePos(start, 4);
}

// ---- replace all in the view ----

// The selection the user had is handed to the document's replace, which keeps its ends on the
// same text: only replacements before an end (or, for the end, inside the selection) move it, by
// what each one actually grew, whatever the engine, the encoding or the case made of it. A caret
// inside a replaced match keeps its distance from the end; a selection that takes in part of a
// match takes in its whole replacement.
void qmFindReplace::FollowSelection(FINDSTRUCT& fs) const {
  const bool caret = savedSelStart_ == savedSelEnd_;
  fs.followed = {{savedSelStart_, caret ? qmFollowedPos::kKeepDistanceFromEnd : qmFollowedPos::kToReplacementStart},
                 {savedSelEnd_, caret ? qmFollowedPos::kKeepDistanceFromEnd : qmFollowedPos::kToReplacementEnd}};
}

void qmFindReplace::TakeFollowedSelection(FINDSTRUCT& fs) {
  if (fs.followed.size() == 2) {
    savedSelStart_ = fs.followed[0].pos;
    savedSelEnd_ = fs.followed[1].pos;
  }
  fs.followed.clear();
}

long long qmFindReplace::OnReplaceAll(const wxString& find, const wxString& replace, FINDSTRUCT& fs, bool quiet) {
  if (!view_) return 0;
  const int64_t size0 = std::max<int64_t>(view_->DocumentFileSize(), 0);
  const int64_t bom = view_->BOMSize();
  const int64_t start0 = savedSelStart_;
  int64_t end0 = savedSelEnd_;
  qmFindBusyCursor busy(view_);
  const bool playing = host_ && host_->MacroPlaying();
  const bool script = host_ && host_->ScriptRunning();

  std::unique_ptr<qmFind> finder;
  if (ReplaceAllIsPerl(fs) || ((fs.HasFlag(qmFindBit::Regex) || useRegex_) && regexType_ == 0))
    finder.reset(new qmFind(view_));
  SetFindDataForSearch(fs, find, replace, true, playing, finder.get());
  fs.encoding = static_cast<qmFileEncoding>(view_->DocumentEncoding());
  SetFindPositionsForSearch(savedSelStart_, savedSelEnd_, fs, finder.get());
  const bool perl = finder && ReplaceAllIsPerl(fs);
  if (!perl) finder.reset();
  const int where = fs.where;
  const bool columnRange = fs.HasFlag(qmFindBit::ColumnSearch) || (where == 1 && columnSelection_);

  long long count = 0;
  bool perlError = false;
  if ((!fs.HasFlag(qmFindBit::Regex) && where == 1) || (where != 2 && fs.HasFlag(qmFindBit::ColumnSearch))) {
    // The target path: a plain search in a selection, or a search in columns.
    const int64_t from = columnRange ? searchStart_ : rangeStart_;
    const int64_t to = columnRange ? searchEnd_ : rangeEnd_;
    if (perl) {
      // A Perl expression in columns: the finder replaces every match of the range in one run,
      // the columns handed over with the range.
      InitPerlSearch(fs, finder.get());
      finder->AddFindFlag(qmFindBit::ReplaceAll);
      const int r = finder->FindInFile();
      if (r == qmFIND_EXHAUSTED) count = std::max<long long>(finder->GetMatchCount(), 0);
      if (r == qmFIND_ERROR) {
        ReportUnrecoverablePerlError(finder.get());
        perlError = true;
      }
    } else if (qmFile* file = view_->SearchFile()) {
      // Nothing is rewritten (and no undo step made) without a first match.
      const int64_t first = file->ScanDown(std::max(from, int64_t(0)), to, -1, nullptr, 0, columnFrom_, columnTo_,
                                           view_->FindTabStops(), true, lineOrigin_, false, fs, this, nullptr);
      if (first >= 0) {
        targetFound_ = true;
        FollowSelection(fs);
        count = view_->ReplaceInColumns(from, to, columnFrom_, columnTo_, lineOrigin_, fs, this);
      }
    }
    if (count > 0) {
      const int64_t growth = view_->DocumentFileSize() - size0;
      view_->FileReplaced(from, to, growth);
      if (rangeEnd_ >= 0 && rangeEnd_ != kReplaceAllEnd) rangeEnd_ += growth;
      // The selection's end (where the caret goes) follows the replacements before it: those
      // of a search in columns may lie after it.
      if (fs.followed.size() == 2)
        savedSelEnd_ = fs.followed[1].pos;
      else if (savedSelEnd_ > from)
        savedSelEnd_ += growth;
    } else {
      count = 0;
    }
    fs.followed.clear();
    if (count > 0 || perl) {
      if (where == 1) {
        view_->SelectFound(start0, savedSelEnd_);
        view_->SetFindHighlight(rangeStart_, rangeEnd_, columnFrom_, columnTo_);
        view_->NewFilePos(savedTopPos_, 3);
      } else {
        view_->SelectFound(savedSelEnd_, savedSelEnd_);
        view_->SetFindHighlight(-1, -1, -1, -1);
        view_->NewFilePos(savedSelEnd_, 4);
      }
    }
  } else {
    // The whole-range path: expressions, the document, all open documents.
    searchStart_ = std::max(searchStart_, bom);
    const bool fromTop = fs.HasFlag(qmFindBit::ReplaceFromTop);
    // Without "from the top" the text before the selection stays as it is.
    if (!fromTop && where != 1) searchStart_ = std::max(savedSelStart_, bom);
    // What the replacements may have changed: from the top, or from where the search begins, to
    // the end of the file (the selection is only where the caret goes back to).
    const int64_t firstChangeable = fromTop ? bom : std::max(std::min(searchStart_, start0), bom);
    // Where the changes end, before them: the text after the last replacement is only moved.
    int64_t changedTo = size0;
    int64_t growth = 0;
    view_->UndoGroup(true);
    if (perl) {
      InitPerlSearch(fs, finder.get());
      if (fromTop) finder->SetStartEnd(0, kReplaceAllEnd);
      const int r = finder->FindInFile();
      if (r == qmFIND_EXHAUSTED) count = std::max<long long>(finder->GetMatchCount(), 0);
      if (r == qmFIND_ERROR) {
        ReportUnrecoverablePerlError(finder.get());
        perlError = true;
      }
      if (count > 0) {
        // The finder kept the selection on the text the user had selected.
        growth = view_->DocumentFileSize() - size0;
        if (finder->LastReplacedEnd() >= 0) changedTo = std::min(size0, finder->LastReplacedEnd() - growth);
        int64_t s = 0, e = 0;
        view_->GetSelectPos(s, e);
        savedSelStart_ = std::min(s, e);
        savedSelEnd_ = end0 = std::max(s, e);
      }
      // The finder closes its undo steps when it goes: inside the group.
      finder.reset();
    } else if (!fromTop) {
      // The replacements before the selection's end are counted into the request; its ends
      // follow the replacements.
      fs.replacementsBefore = 0;
      const int64_t countBefore = savedSelEnd_ > searchStart_ ? savedSelEnd_ : -1;
      FollowSelection(fs);
      count = CheckAbort() ? 0 : view_->ReplaceInRange(searchStart_, searchEnd_, fs, this, countBefore);
      if (count > 0) {
        growth = view_->DocumentFileSize() - size0;
        if (rangeEnd_ >= 0 && rangeEnd_ != kReplaceAllEnd && rangeEnd_ > searchStart_) rangeEnd_ += growth;
        TakeFollowedSelection(fs);
        end0 = savedSelEnd_;
      }
      fs.followed.clear();
    } else {
      fs.replacementsBefore = 0;
      FollowSelection(fs);
      count = CheckAbort() ? 0 : view_->ReplaceInRange(bom, kReplaceAllEnd, fs, this, start0);
      if (count > 0) {
        growth = view_->DocumentFileSize() - size0;
        searchStart_ = start0 + growth;
        if (rangeStart_ >= 0) rangeStart_ += growth;
        if (rangeEnd_ >= 0 && rangeEnd_ != kReplaceAllEnd) rangeEnd_ += growth;
        TakeFollowedSelection(fs);
        end0 = savedSelEnd_;
      }
      fs.followed.clear();
    }
    if (count > 0) {
      // The text before the first replacement is as it was: the folds and marks above it stay.
      const int64_t changedFrom = perl || fs.firstReplaced < firstChangeable ? firstChangeable : fs.firstReplaced;
      view_->FileReplaced(changedFrom, changedTo, growth);
      view_->NewFilePos(start0, 4);
      savedTopPos_ = view_->FileFirstVisLinePos();
      RestoreFilePos();
    } else {
      count = 0;
      if (!quiet && !playing && !script && !perlError) {
        MessageBox(wxString::Format(wxGetTranslation(kReplaceAllNotFound), find), "Quillmark", kFindMessageStyle);
        if (host_ && host_->FindDialogShown()) host_->FindReplaceDialog();
      }
      lastResult_ = false;
    }
    view_->UndoGroup(false);
  }

  if (count > 0 && !quiet && !playing && !script) {
    SendLine(wxString(), wxString::Format("%lld", count) + wxGetTranslation(kReplaceAllItems), -1, -1, -1, 0x2000,
             false);
    if (host_ && host_->FindDialogShown() && fs.HasFlag(qmFindBit::CloseAfterReplaceAll)) host_->CloseFindDialog();
  }
  return count;
}

// ---- all open documents ----

long long qmFindReplace::CountAllOpen(const wxString& find, FINDSTRUCT& fs) {
  long long total = 0;
  long long files = 0;
  if (host_) {
    for (qmFindView* view : host_->OpenDocumentViews()) {
      if (!view || view->IsReadOnlyLocked()) continue;
      view_ = view;
      const long long n = CountAll(find, fs, true);
      if (n > 0) {
        total += n;
        ++files;
      }
    }
  }
  const bool playing = host_ && host_->MacroPlaying();
  const bool script = host_ && host_->ScriptRunning();
  if (playing || script) return total;
  SendLine(wxString(),
           wxString::Format("%lld", total) + wxGetTranslation(kReplaceAllOccurrences) + wxGetTranslation(kReplaceAllIn) +
               wxString::Format("%lld", files) + wxGetTranslation(kReplaceAllFiles),
           -1, -1, -1, 0x2000, false);
  return total;
}

long long qmFindReplace::OnReplaceAllOpen(const wxString& find, const wxString& replace, FINDSTRUCT& fs) {
  const uint64_t savedFlags = fs.flags;
  fs.flags |= qmFindFlag(qmFindBit::ReplaceFromTop);
  long long total = 0;
  long long changed = 0;
  if (host_) {
    for (qmFindView* view : host_->OpenDocumentViews()) {
      if (!view || view->IsReadOnlyLocked()) continue;
      view_ = view;
      SaveFilePos();
      fs.flags |= qmFindFlag(qmFindBit::Unicode);
      const long long n = OnReplaceAll(find, replace, fs, true);
      if (n > 0) {
        total += n;
        ++changed;
      }
    }
  }
  fs.flags = savedFlags;
  const bool playing = host_ && host_->MacroPlaying();
  const bool script = host_ && host_->ScriptRunning();
  if (!playing && !script)
    SendLine(wxString(),
             wxString::Format("%lld", total) + wxGetTranslation(kReplaceAllItemsIn) +
                 wxString::Format("%lld", changed) + wxGetTranslation(kReplaceAllFiles),
             -1, -1, -1, 0x2000, false);
  return total;
}

bool qmFindReplace::OnFindReplaceOpen(const wxString& find, const wxString& replace, bool findOnly, FINDSTRUCT& fs) {
  view_ = host_ ? host_->CurrentView() : nullptr;
  findWhatLocked_ = true;
  const bool down = !fs.HasFlag(qmFindBit::Upwards);
  const bool backwards = findOnly && !down;
  qmFindView* const first = view_;
  // Every document is visited once, the first one twice: from its caret on, and at the end of
  // the walk from its other end, so that a match before its caret is found too.
  const size_t documents = host_ ? host_->OpenDocumentViews().size() : 0;
  size_t visits = 0;
  bool leftFirst = false;
  bool targetFound = false;
  int64_t placed = -1;  // the empty selection this walk put into the current view

  auto finish = [&](bool found) {
    findWhatLocked_ = false;
    return found;
  };
  while (view_) {
    const bool skip = (!findOnly && view_->IsReadOnlyLocked()) || view_->InHexMode();
    if (!skip) {
      if (findOnly) {
        if (OnFindNextNew(find, replace, down, false, false, fs)) return finish(true);
      } else {
        if (!targetFound) {
          const bool found = FindNextReplaceTarget(targetFound);
          if (found && !targetFound) return finish(true);
        }
        if (targetFound && OnFindNextNew(find, replace, true, false, false, fs)) {
          bool mark = false;
          if (FindNextReplaceTarget(mark)) return finish(true);
        }
      }
    }
    if ((view_ == first && leftFirst) || ++visits > documents + 1) break;
    if (placed >= 0) {
      int64_t s = 0, e = 0;
      view_->GetSelectPos(s, e);
      if (s == e && s == placed) RestoreFilePos();
    }
    if (!host_->ActivateNextDocument(backwards) && view_ != first) break;
    qmFindView* next = host_->CurrentView();
    if (!next) return finish(false);
    if (next == first) leftFirst = true;
    view_ = next;
    SaveFilePos();
    placed = backwards ? std::max<int64_t>(view_->DocumentFileSize(), 0) : 0;
    view_->SelectFound(placed, placed);
    targetFound = false;
    targetFound_ = false;
  }

  // Not found in any document.
  findWhatLocked_ = false;
  lastResult_ = false;
  const bool playing = host_ && host_->MacroPlaying();
  const bool script = host_ && host_->ScriptRunning();
  if (!playing && !script) {
    MessageBox(wxString::Format(wxGetTranslation(kReplaceAllNotFound), find), "Quillmark", kFindMessageStyle);
    if (host_ && host_->FindDialogShown()) host_->FindReplaceDialog();
  }
  return false;
}

// ---- hex find and replace ----

bool qmFindReplace::HexFind(bool down, bool extend) {
  if (!view_) return false;
  const bool playing = host_ && host_->MacroPlaying();
  const bool script = host_ && host_->ScriptRunning();
  const bool hexShown = host_ && host_->HexFindDialogShown();
  findWhat_ = requestFind_.empty() ? wxString(request_.findText) : requestFind_;
  replaceWith_ = requestReplace_;
  std::unique_ptr<qmFind> finder;
  if (useRegex_ && regexType_ == 0) finder.reset(new qmFind(view_));
  SetFindDataForSearch(request_, findWhat_, replaceWith_, down, playing, finder.get());
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  SetFindPositionsForSearch(std::min(s, e), std::max(s, e), request_, finder.get());

  if (finder && ReplaceAllIsPerl(request_)) {
    InitPerlSearch(request_, finder.get());
    const int r = finder->FindInFile();
    if (r == qmFIND_ERROR) {
      ReportUnrecoverablePerlError(finder.get());
    } else if (r == qmFIND_STOPPED) {
      if (host_ && host_->FindDialogShown()) host_->FindReplaceDialog();
    } else if (r == qmFIND_FOUND) {
      finder->HighlightMatch(view_->FileFirstVisLinePos(), extend, savedSelStart_);
      return true;
    }
    return false;
  }

  qmFile* file = view_->SearchFile();
  if (!file) return false;
  const int64_t firstStart = searchStart_;
  int64_t ms = -1, me = -1;
  for (int pass = 1; pass <= 2 && ms < 0; ++pass) {
    if (CheckAbort()) return false;
    if (!CheckAbort()) {
      if (down) {
        const int64_t p = file->ScanDown(std::max<int64_t>(searchStart_, 0), searchEnd_, -1, nullptr, 0, columnFrom_,
                                         columnTo_, view_->FindTabStops(), true, lineOrigin_, false, request_, this,
                                         nullptr);
        if (p >= 0) {
          ms = p;
          me = p + request_.matchLength;
          view_->SetSingleFindTarget(ms, me);
          view_->SelectFound(ms, me);
          view_->NewFilePos(ms, 4);
        }
      } else {
        const int64_t p = file->ScanUp(searchStart_, std::max<int64_t>(searchEnd_, 0), nullptr, 0, -1, true, false,
                                       request_);
        if (p >= 0) {
          ms = p;
          me = p + request_.matchLength;
          view_->SelectFound(me, ms);
          view_->NewFilePos(me, 4);
        }
      }
    }
    if (ms >= 0) break;
    if (pass == 1) {
      bool wrap = request_.HasFlag(qmFindBit::Wrap);
      if (!wrap) {
        if ((!hexShown || !request_.HasFlag(qmFindBit::OneOfOpenFiles)) && !script) {
          const wxString caption = wxString::Format(wxGetTranslation(kReplaceAllNotFound), wxString(request_.findText));
          const int answer = AskBox(wxGetTranslation(kReplaceAllContinue), caption, wxYES_NO | wxICON_QUESTION);
          if (answer != wxYES && answer != wxOK) {
            if (hexShown) host_->FindReplaceDialog();
            return false;
          }
          wrap = true;
        }
        if (hexShown) host_->FindReplaceDialog();
      }
      if (!wrap || script) break;
      const int64_t size = std::max<int64_t>(view_->DocumentFileSize(), 0);
      searchStart_ = down ? 0 : size;
      searchEnd_ = firstStart;
    }
  }
  if (ms < 0) {
    lastResult_ = false;
    if ((!hexShown || !request_.HasFlag(qmFindBit::OneOfOpenFiles)) && !script)
      MessageBox(wxString::Format(wxGetTranslation(kReplaceAllNotFound), findWhat_), "Quillmark", kFindMessageStyle);
    if (hexShown) host_->FindReplaceDialog();
    RestoreFilePos();
    return false;
  }

  targetFound_ = true;
  if (extend) ExtendSelectionToMatch(down, ms, me);
  view_->GetSelectPos(s, e);
  if (showAutoUnhide_) view_->UnhideLine(view_->GetLineFromFilePos(std::min(s, e)));
  view_->NewFilePos(down ? std::max(s, e) : std::min(s, e), 4);
  return true;
}

bool qmFindReplace::HexReplace() {
  if (!view_) return false;
  if (request_.HasFlag(qmFindBit::ReplaceAll)) {
    const wxString find = requestFind_.empty() ? wxString(request_.findText) : requestFind_;
    return OnReplaceAll(find, requestReplace_, request_, true) != 0;
  }
  if (!request_.HasFlag(qmFindBit::ReplaceOne)) return HexFind(true, extendSelection_);

  view_->UpdateFile();
  int64_t s = 0, e = 0;
  view_->GetSelectPos(s, e);
  if (s > e) std::swap(s, e);
  // A selection starting inside a 16-bit unit is searched from the unit's first byte.
  const int64_t from = s - (s & 1);
  view_->SelectFound(from, from);
  if (!HexFind(true, false)) {
    view_->SelectFound(s, e);
    return false;
  }
  int64_t ms = 0, me = 0;
  view_->GetSelectPos(ms, me);
  if (ms > me) std::swap(ms, me);
  if (ms != s || me != e) return false;  // the next match stays selected as the target

  const int64_t size0 = std::max<int64_t>(view_->DocumentFileSize(), 0);
  const long long n = view_->ReplaceInColumns(ms, me, columnFrom_, columnTo_, lineOrigin_, request_, this);
  int64_t re = me;
  if (n > 0) {
    const int64_t growth = view_->DocumentFileSize() - size0;
    re += growth;
    view_->FileReplaced(ms, me, growth);
  }
  view_->SelectFound(ms, re);
  if (showAutoUnhide_) view_->UnhideLine(view_->GetLineFromFilePos(ms));
  view_->NewFilePos(request_.HasFlag(qmFindBit::Upwards) ? ms : re, 4);
  HexFind(true, false);
  return n > 0;
}
