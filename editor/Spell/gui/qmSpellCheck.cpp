// Spell checking in the view: the command's interactive walk through the selection or the
// file, spell as you type on the caret's line, the marking of a pane's segment, the view's list
// of misspelled ranges and the panes' underlines; and the checker's two line scans.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "qmColumns.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmMessageBox.h"
#include "qmSpell.h"
#include "qmSpellScan.h"
#include "qmSpellService.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "dlgCheckSpell.h"

namespace {

// The list of misspelled ranges keeps at most this many.
constexpr size_t kSpellTargetsMax = 100000;
// The screen position that scrolls only when the position is off screen.
constexpr int kSpellScreenPos = 3;

bool IsLineBreak(wchar_t ch) { return ch == 13 || ch == 10; }

// File positions of character indices of one piece of text read at `base`. Without edits
// between them, the file's conversion goes on from the characters it converted for the last.
class SpellPiecePositions {
 public:
  SpellPiecePositions(qmDocument& doc, const std::vector<wchar_t>& piece, long long base)
      : doc_(doc), piece_(piece), base_(base) {}
  long long At(long long index) {
    const long long known = primed_ ? std::max<long long>(0, std::min(index, last_)) : 0;
    primed_ = true;
    last_ = index;
    return doc_.Char2FilePos(index, base_, piece_, known);
  }

 private:
  qmDocument& doc_;
  const std::vector<wchar_t>& piece_;
  long long base_;
  bool primed_ = false;
  long long last_ = 0;
};

}  // namespace

// ---- the checker's line scans ----

bool qmSpell::CheckLine(const wchar_t* line, long long length, long long lineOffset, long long piecePos,
                        const std::vector<wchar_t>& piece, long long& change) {
  change = 0;
  if (!view_) return false;
  qmDocument* doc = view_->GetQMDocument();
  if (!doc) return false;
  qmView& view = *view_;
  const unsigned pane = pane_;
  const auto ignored = [this](const wchar_t* word, long long n) { return IsWordIgnored(word, n); };
  return qmSpellScanLine(*service_, tag_, line, length, ignored, [&](long long p, long long n, long long cut) {
    // The word's place in the file: as read, moved by what the replacements so far in this
    // piece added or took away.
    const long long a = doc->Char2FilePos(lineOffset + p, piecePos, piece, 0) + byteDelta_;
    const long long b = doc->Char2FilePos(lineOffset + p + n, piecePos, piece, 0) + byteDelta_;
    view.NewFilePosOnPane(pane, a, kSpellScreenPos, false, false, 0);
    view.Core().SetSelectPosOnPane(pane, a, b, true, false, true, true, false);
    int code = dlgCheckSpell::kSkip;
    const wxString replacement = ChangeWord(wxString(line + p, static_cast<size_t>(n)), &code);
    switch (code) {
      case dlgCheckSpell::kCancel:
        return -1LL;
      case dlgCheckSpell::kChange:
      case dlgCheckSpell::kChangeAll: {
        // The same word again, for the user to answer otherwise; a Change All answer given
        // without asking goes on after the word (asking again would never end).
        if (replacement.empty() || doc->IsReadOnly()) return fromChangeAll_ ? p + n + cut : p;
        view.RemoveSelectedSpellTargetOnPane(pane);
        const std::wstring text = replacement.ToStdWstring();
        const long long m = static_cast<long long>(text.size());
        view.Core().SetSelectPosOnPane(pane, a, b, true, true, false, true, false);
        if (!view.Core().ReplaceSelectOnPane(pane, text.c_str(), m, false, false, true, -1, -1, false, 0, false))
          return p + n + cut;
        byteDelta_ += view.String2FilePos(a, m, text.c_str()) - a - (b - a);
        change += m - n;
        return p + n + cut;
      }
      default:
        view.RemoveSelectedSpellTargetOnPane(pane);
        return p + n + cut;
    }
  });
}

bool qmSpell::MarkWords(const wchar_t* line, long long length, long long lineOffset, long long piecePos,
                        const std::vector<wchar_t>& piece) {
  if (!view_) return false;
  qmDocument* doc = view_->GetQMDocument();
  if (!doc) return false;
  SpellPiecePositions at(*doc, piece, piecePos);
  bool found = false;
  const auto ignored = [this](const wchar_t* word, long long n) { return IsWordIgnored(word, n); };
  qmSpellScanLine(*service_, tag_, line, length, ignored, [&](long long p, long long n, long long cut) {
    found = true;
    const long long a = at.At(lineOffset + p);
    view_->AddSpellTarget(a, at.At(lineOffset + p + n));
    return p + n + cut;
  });
  return found;
}

// ---- the view ----

long long qmView::EndOfLine(const wchar_t* text, long long length) {
  const long long limit = std::min(length, kSpellLinePart);
  long long i = 0;
  while (i < limit && !IsLineBreak(text[i])) ++i;
  return i;
}

long long qmView::SpellSegmentEnd(unsigned pane) {
  // Unsaved edits of the pane move the segment's end to where the control's text ends.
  return m_core.IsModifiedECOnPane(pane) ? m_core.Char2FilePosOnPane(pane, m_core.GetTextLengthOnPane(pane))
                                         : m_core.GetFileEndPosOnPane(pane);
}

bool qmView::SpellAsYouTypeOn() const {
  const qmConfig* config = qmConfig::Instance();
  return config && config->spellAsYouType;
}

bool qmView::WalkSpellLinesOnPane(
    unsigned pane, long long start, long long end, long long columnFrom, long long columnTo,
    const std::function<bool(const wchar_t*, long long, long long, long long, const std::vector<wchar_t>&,
                             long long&)>& line) {
  qmDocument* doc = GetQMDocument();
  if (!doc || start >= end) return true;
  qmSpell* spell = FrameLink().SpellChecker();
  const bool columns = columnFrom >= 0 && columnTo > columnFrom;
  const std::vector<long long>& tabs = GetTabStops();
  const bool fromPane = m_core.IsEntireFileInSegmentOnPane(pane) || m_core.IsFileRangeInSegmentOnPane(pane, start, end);
  bool firstLine = true;
  long long pos = start;
  std::vector<wchar_t> piece;
  for (;;) {
    piece.clear();
    long long piecePos = pos;
    bool last = true;
    if (fromPane) {
      m_core.GetTextOnPane(pane, piece, start, end);
    } else {
      // The panes' edits (the replacements made in the last piece among them) go into the file
      // before it is read.
      doc->UpdateFile();
      const long long bytes = doc->ReadUniAdjust(pos, end);
      if (bytes <= 0) return true;
      long long from = pos, reached = 0;
      if (!doc->ReadToUnicode(piece, bytes, from, reached)) return true;
      piecePos = from;
      last = reached >= end;
    }
    const long long n = static_cast<long long>(piece.size());
    if (n == 0) return true;
    if (spell) spell->StartPiece();
    long long i = 0, next = -1;
    while (i < n) {
      const long long len = EndOfLine(piece.data() + i, n - i);
      if (!last && i > 0 && len >= n - i - 1) {
        next = i;  // the line goes on in the next piece
        break;
      }
      long long partStart = i, partEnd = i + len;
      if (columns) {
        // The selected columns of the line: from the first character that starts at or after
        // the start column to the first that starts at or after the end column.
        long long column = firstLine ? columnFrom : 0;
        long long k = i;
        while (k < i + len && column < columnFrom) {
          column += piece[size_t(k)] == 9 ? qmTabCells(column, tabs) : 1;
          ++k;
        }
        partStart = k;
        while (k < i + len && column < columnTo) {
          column += piece[size_t(k)] == 9 ? qmTabCells(column, tabs) : 1;
          ++k;
        }
        partEnd = k;
      }
      firstLine = false;
      long long change = 0;
      if (partEnd > partStart &&
          !line(piece.data() + partStart, partEnd - partStart, partStart, piecePos, piece, change))
        return false;
      i += len;
      while (i < n && IsLineBreak(piece[size_t(i)])) ++i;
      if (!last && n - i <= 1) {
        next = i;
        break;
      }
    }
    if (last || next < 0) return true;
    // The next piece from where this one's lines stopped, in the file as the replacements
    // made in it have left it.
    const long long delta = spell ? spell->PieceByteDelta() : 0;
    pos = doc->Char2FilePos(next, piecePos, piece, 0) + delta;
    end += delta;
    if (pos >= end) return true;
  }
}

void qmView::OnSpellCheck(wxCommandEvent&) { SpellCheckOnPane(m_core.ActivePane()); }

bool qmView::SpellCheckOnPane(unsigned pane) {
  qmSpell* spell = FrameLink().SpellChecker();
  if (!spell || IsHexModeOnPane(pane) || !GetQMDocument()) return false;
  if (!spell->HasDictionary()) {
    qmMessageBox(wxString::Format(_("No spelling dictionary is installed for the language \"%s\"."), spell->Language()),
                 _("Spell Check"), wxOK | wxICON_ERROR, nullptr);
    return false;
  }
  if (!spell->Init(this, pane)) return false;
  if (!spell->IgnoreListProblem().empty())
    qmMessageBox(spell->IgnoreListProblem(), _("Spell Check"), wxOK | wxICON_WARNING, nullptr);
  const qmViewData& d = m_core.Data(pane);
  const bool selection = IsSelectionActiveOnPane(pane, 0);
  const bool columns = IsColumnModeOnPane(pane) && selection;
  long long start = m_core.BOMSize(), end = m_core.GetFileSizeOnPane(pane);
  if (selection) {
    start = std::min(d.selStart, d.selEnd);
    end = std::max(d.selStart, d.selEnd);
  }
  // The selected columns, taken before the selection collapses.
  const long long columnFrom = columns ? std::min(d.columnStart, d.columnEnd) : -1;
  const long long columnTo = columns ? std::max(d.columnStart, d.columnEnd) : -1;
  m_core.SetSelectPosOnPane(pane, start, start, true, true, false, false, false);
  m_core.NewFilePosOnPane(pane, start, kSpellScreenPos, false, false, 0);
  const bool finished = WalkSpellLinesOnPane(
      pane, start, end, columnFrom, columnTo,
      [spell](const wchar_t* text, long long length, long long index, long long piecePos,
              const std::vector<wchar_t>& piece, long long& change) {
        return spell->CheckLine(text, length, index, piecePos, piece, change);
      });
  if (finished) qmMessageBox(_("Spell Check Complete"), _("Spell Check"), wxOK | wxICON_INFORMATION, nullptr);
  spell->Done();
  if (qmTextCtrl* ctrl = GetTextCtrl(pane)) ctrl->SetFocus();
  return true;
}

bool qmView::CheckSpelling(long long, int caret) {
  const unsigned pane = m_core.ActivePane();
  if (!SpellAsYouTypeOn() || IsHexModeOnPane(pane)) return true;
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  qmViewPaneCtrl* text = m_core.Ctrl(pane);
  if (!ctrl || !text) return true;
  // The caret's line of the segment, from the line break before the caret to the one after it;
  // of a line longer than the checks take at once, the part that ends at the caret.
  const long long at = std::clamp<long long>(text->GetCurPos(std::max(caret, 0)), 0, ctrl->GetTextLength());
  long long first = 0, last = 0;
  ctrl->TextLineAround(at, first, last);
  const long long part = (std::max(at - 1, first) - first) / kSpellLinePart;
  first += part * kSpellLinePart;
  last = std::min(last, first + kSpellLinePart);
  if (last <= first) return true;
  const long long start = m_core.Char2FilePosOnPane(pane, first), end = m_core.Char2FilePosOnPane(pane, last);
  if (end <= start) return true;
  RemoveSpellTargetOnPane(pane, start, end);
  // Every earlier mark of the line goes, not only one at its start: each check of the line
  // would add its words again, until the full list took no more marks anywhere.
  EraseSpellTargets(start, end);
  if (last - first < 2) {
    ctrl->MarkSpellChecked(first, last);
    return true;
  }
  if (!SpellAsYouTypeChecksLanguage()) return true;
  qmSpell* spell = FreeSpellChecker();
  if (spell && spell->Init(this, pane)) {
    // The line's marks are underlined at once, as the user types.
    if (RemarkSpellingOnPane(pane, *ctrl, first, last)) ctrl->Refresh(false);
    spell->Done();
  }
  return true;
}

bool qmView::SpellAsYouTypeChecksLanguage() {
  return !IsSyntaxHighlighted() || qmLangSyntax::SpellOnTheFlyEnabled(SyntaxType());
}

bool qmView::RemarkSpellingOnPane(unsigned pane, qmTextCtrl& ctrl, long long from, long long to) {
  qmSpell* spell = FrameLink().SpellChecker();
  std::vector<wchar_t> piece;
  if (!spell || ctrl.GetText(piece, from, to) <= 0) return false;
  const long long n = static_cast<long long>(piece.size());
  const long long fileFrom = m_core.Char2FilePosOnPane(pane, from), fileTo = m_core.Char2FilePosOnPane(pane, from + n);
  EraseSpellTargets(fileFrom, fileTo);
  ctrl.RemoveSpellTarget(from, from + n);
  const size_t before = m_spellTargets.size();
  // The lines as a check of the range reads them: up to a line break, in parts of at most
  // kSpellLinePart characters, the breaks between them skipped.
  for (long long i = 0; i < n;) {
    const long long len = EndOfLine(piece.data() + i, n - i);
    if (len > 0) spell->MarkWords(piece.data() + i, len, i, fileFrom, piece);
    i += len;
    while (i < n && IsLineBreak(piece[size_t(i)])) ++i;
  }
  const long long segEnd = SpellSegmentEnd(pane);
  for (size_t k = before; k < m_spellTargets.size(); ++k) {
    const SPELLTARGETS& t = m_spellTargets[k];
    if (!m_core.IsFilePosInSegmentOnPane(pane, t.start)) continue;
    ctrl.AddSpellTarget(m_core.File2CharPosInSegmentOnPane(pane, t.start),
                        m_core.File2CharPosInSegmentOnPane(pane, std::min(t.end, segEnd)));
  }
  ctrl.MarkSpellChecked(from, from + n);
  return m_spellTargets.size() > before;
}

bool qmView::MarkShownSpellingOnPane(unsigned pane) {
  if (!SpellAsYouTypeOn() || IsHexModeOnPane(pane)) return false;
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  qmSpell* spell = FreeSpellChecker();
  long long shownStart = 0, shownEnd = 0;
  if (!ctrl || !spell || !ctrl->ShownTextRange(shownStart, shownEnd)) return false;
  const std::vector<std::pair<long long, long long>> gaps = ctrl->SpellUnchecked(shownStart, shownEnd);
  if (gaps.empty() || !SpellAsYouTypeChecksLanguage() || !spell->Init(this, pane)) return false;
  for (const auto& [a, b] : gaps) {
    // Whole lines, or the parts of a long line, that hold the unchecked text.
    long long lineStart = 0, lineEnd = 0;
    ctrl->TextLineAround(a, lineStart, lineEnd);
    const long long from = lineStart + (a - lineStart) / kSpellLinePart * kSpellLinePart;
    const long long last = std::max(a, b - 1);
    ctrl->TextLineAround(last, lineStart, lineEnd);
    const long long to = std::min(lineEnd, lineStart + ((last - lineStart) / kSpellLinePart + 1) * kSpellLinePart);
    if (to > from) RemarkSpellingOnPane(pane, *ctrl, from, to);
    // (Line breaks alone hold nothing to check.)
    ctrl->MarkSpellChecked(a, b);
  }
  spell->Done();
  return true;
}

void qmView::EraseSpellTargets(long long start, long long end) {
  m_spellTargets.erase(std::remove_if(m_spellTargets.begin(), m_spellTargets.end(),
                                      [&](const SPELLTARGETS& t) { return t.start >= start && t.start < end; }),
                       m_spellTargets.end());
}

qmSpell* qmView::FreeSpellChecker() {
  qmSpell* spell = FrameLink().SpellChecker();
  return spell && !spell->BoundView() ? spell : nullptr;
}

void qmView::UpdateMisspelledWordsOnPane(unsigned pane, long long start, long long end) {
  qmSpell* spell = FreeSpellChecker();
  if (!spell || !SpellAsYouTypeOn() || IsHexModeOnPane(pane)) return;
  // (Asked before the checker binds, so that no binding is left open.)
  if (IsSyntaxHighlighted() && !qmLangSyntax::SpellOnTheFlyEnabled(SyntaxType())) return;
  if (start < 0 || start >= end || !spell->Init(this, pane)) return;
  WalkSpellLinesOnPane(pane, start, end, -1, -1,
                       [spell](const wchar_t* text, long long length, long long index, long long piecePos,
                               const std::vector<wchar_t>& piece, long long&) {
                         spell->MarkWords(text, length, index, piecePos, piece);
                         return true;
                       });
  spell->Done();
}

bool qmView::AddSpellTarget(long long start, long long end) {
  if (end <= start || !SpellAsYouTypeOn() || m_spellTargets.size() >= kSpellTargetsMax) return false;
  if (!m_spellTargets.empty()) {
    SPELLTARGETS& last = m_spellTargets.back();
    if (last.start <= start && start <= last.end) {
      last.end = std::max(last.end, end);
      return true;
    }
  }
  m_spellTargets.push_back(SPELLTARGETS{start, end});
  return true;
}

bool qmView::RemoveSpellTargetOnPane(unsigned pane, long long start, long long end) {
  m_spellTargets.erase(std::remove_if(m_spellTargets.begin(), m_spellTargets.end(),
                                      [&](const SPELLTARGETS& t) { return t.start <= start && start <= t.end; }),
                       m_spellTargets.end());
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  if (ctrl && m_core.IsFilePosInSegmentOnPane(pane, start)) {
    const long long a = m_core.File2CharPosInSegmentOnPane(pane, start);
    const long long b = m_core.File2CharPosInSegmentOnPane(pane, std::min(end, SpellSegmentEnd(pane)));
    if (ctrl->RemoveSpellTarget(a, b)) ctrl->Refresh(false);
  }
  return true;
}

bool qmView::RemoveSelectedSpellTargetOnPane(unsigned pane) {
  if (!SpellAsYouTypeOn()) return true;
  const qmViewData& d = m_core.Data(pane);
  return RemoveSpellTargetOnPane(pane, std::min(d.selStart, d.selEnd), std::max(d.selStart, d.selEnd));
}

bool qmView::UpdateSpellTargetsOnPane(unsigned pane, bool repaint) {
  const long long segStart = m_core.GetFileStartPosOnPane(pane), segEnd = SpellSegmentEnd(pane);
  // The segment's earlier marks go, so that the list neither keeps marks of text edited since
  // nor fills up with the same words shown again. Its text is looked at as it comes on screen,
  // not all at once: what a user edits and sees costs the checks, not the segment's size.
  if (SpellAsYouTypeOn()) EraseSpellTargets(segStart, segEnd);
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  if (!ctrl) return false;
  ctrl->ClearAllMisspelledWords();
  ctrl->ClearSpellChecked();
  // (The list is in the order of its adds, not of positions: every entry is looked at.)
  for (const SPELLTARGETS& t : m_spellTargets) {
    if (t.start < segStart || t.start >= segEnd) continue;
    ctrl->AddSpellTarget(m_core.File2CharPosInSegmentOnPane(pane, t.start),
                         m_core.File2CharPosInSegmentOnPane(pane, std::min(t.end, segEnd)));
  }
  MarkShownSpellingOnPane(pane);
  if (repaint) ctrl->Refresh(false);
  return true;
}
