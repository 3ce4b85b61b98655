// The view's text and document commands: line comments added and removed, trimming, joining hard-wrapped lines, paragraph
// reformatting and its alignments, re-indenting, XML line breaks, the read-only switch and revert
// to saved. One table says which handler runs which operation; the editing ones are refused on a
// read-only document and in hex mode, and then record nothing for a macro.
#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "Generated/EncodingLookup.h"
#include "Generated/commandid.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmLineStarts.h"
#include "qmLineWrapTrim.h"
#include "qmReformat.h"
#include "qmTextCtrl.h"
#include "qmUndoMemory.h"
#include "qmView.h"

namespace {

enum : unsigned {
  kTextEdit = 1,   // changes the document: refused on a read-only document and in hex mode
  kTextFocus = 2,  // the focus returns to the pane afterwards, refused or not
};

struct TextCommandRow {
  const char* handler;
  unsigned flags;
  int recorded;  // 0: nothing is recorded for a macro
  std::function<void(qmView&)> run;
};

// The lines a line-start command rewrites: from the first character of the selection start's
// line (after a byte-order mark) to the start of the line after the last one; a selection that
// ends at the start of a line leaves that line out, and without a selection it is the caret's
// line.
struct SelectedLines {
  long long start = 0, end = 0;
  long long selStart = 0, selEnd = 0;
  bool selection = false, caretAtStart = false;
};

SelectedLines FindSelectedLines(qmView& view) {
  qmViewCore& core = view.Core();
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  SelectedLines r;
  r.selStart = std::min(d.selStart, d.selEnd);
  r.selEnd = std::max(d.selStart, d.selEnd);
  r.selection = r.selStart != r.selEnd;
  r.caretAtStart = r.selection && d.caretPos == r.selStart;
  const long long size = core.GetFileSizeOnPane(pane);
  r.start = std::max(core.GetStartOfLineFilePosOnPane(pane, r.selStart), core.BOMSize());
  qmDocument* doc = view.GetQMDocument();
  const long long unit = doc ? std::max(1, GetMinCharSize(doc->GetEncoding())) : 1;
  const long long last = r.selection ? std::max(r.start, r.selEnd - unit) : std::max(r.start, r.selStart);
  const long long line = core.GetLineFromFilePosOnPane(pane, last, false);
  r.end = core.GetOffsetOfLineOnPane(pane, line + 1);
  if (r.end <= last || r.end > size) r.end = size;
  return r;
}

// Holds back the content parse that each edit of a many-chunk rewrite would start (each parse
// reads the whole file, and its result waits for the rewrite to end); one parse follows it.
class LineStartParseDeferral {
 public:
  explicit LineStartParseDeferral(qmView& view) : view(view) { view.DeferContentParser(true); }
  ~LineStartParseDeferral() { view.DeferContentParser(false); }
  LineStartParseDeferral(const LineStartParseDeferral&) = delete;
  LineStartParseDeferral& operator=(const LineStartParseDeferral&) = delete;

 private:
  qmView& view;
};

// Edits the start of every line of the selection (or of the caret's line) as `edit` says, as one
// undo step. The lines are read and rewritten a chunk at a time, each chunk ending after a whole
// line (or inside a line longer than a chunk), so the room taken does not grow with the
// selection. The selection then covers the same lines (`fromLineStart`: from the start of its
// first line), or the caret stays on its character (`caretAtLineStart`: goes to the start of its
// line). False when refused or when no line changed.
bool RewriteLineStarts(qmView& view, const qmLineStartEdit& edit, bool fromLineStart, bool caretAtLineStart) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc || doc->IsReadOnly() || view.IsHexMode()) return false;
  doc->UpdateFile();
  qmViewCore& core = view.Core();
  const unsigned pane = core.ActivePane();
  const SelectedLines r = FindSelectedLines(view);
  const long long firstVisible = core.FileFirstVisLinePosOnPane(pane);
  const long long sizeBefore = core.GetFileSizeOnPane(pane);
  qmLineStartWalk walk(edit);
  std::vector<wchar_t> old;
  std::wstring text;
  long long cur = r.start, end = r.end;
  bool grouped = false, failed = false, rewritten = false;
  try {
    old.reserve(size_t(qmLineStartWalk::kChunkChars));
    text.reserve(size_t(qmLineStartWalk::kChunkChars + qmLineStartWalk::kWriteSlack));
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Every chunk is one undo record holding the chunk's text and its new text. The history takes
  // the room of all of them at once: grown record by record, each store was copied whenever it
  // doubled, and the two copies of the larger one stood side by side (commenting a 257 MB file
  // took six times its size). Every character takes at least one unit of the encoding, so the
  // range's units bound the characters read; added text grows each line by its length.
  const long long unit = std::max(1, GetMinCharSize(doc->GetEncoding()));
  const long long chars = (r.end - r.start) / unit;
  if (!failed && view.EditUndoView() && size_t(chars) * sizeof(wchar_t) >= kUndoFaultAheadMin) {
    const long long records = chars / (qmLineStartWalk::kChunkChars - 1) + 1;
    long long added = 0;
    if (edit.add && edit.addLength > 0) {
      const long long lines =
          core.GetLineFromFilePosOnPane(pane, r.end, false) - core.GetLineFromFilePosOnPane(pane, r.start, false) + 1;
      added = std::max(0LL, lines) * edit.addLength;
    }
    doc->ReserveUndoTexts(chars + 2 * records, chars + added + 2 * records);
  }
  const LineStartParseDeferral deferral(view);
  while (!failed && cur < end) {
    const long long to = std::min(end, cur + qmLineStartWalk::kChunkChars - 1);
    const long long read = core.GetTextOnPane(pane, old, cur, to);
    const long long n = std::min<long long>(read, (long long)old.size());
    if (n <= 0) {
      failed = true;
      break;
    }
    const long long take = qmLineStartWalk::WholeLines(old.data(), n, to >= end);
    const long long takenEnd = take == n && to >= end ? to : core.String2FilePos(cur, take, old.data());
    if (takenEnd <= cur) {
      failed = true;
      break;
    }
    text.clear();
    if (walk.Walk(old.data(), take, text)) {
      if (!grouped) {
        view.UndoGroup(true);
        grouped = true;
      }
      const long long before = core.GetFileSizeOnPane(pane);
      if (!core.ReplaceSelectOnPane(pane, text.c_str(), (long long)text.size(), false, false, true, cur, takenEnd,
                                    false, 0, false, old.data(), take)) {
        failed = true;
        break;
      }
      rewritten = true;
      const long long delta = core.GetFileSizeOnPane(pane) - before;
      end += delta;
      cur = takenEnd + delta;
    } else {
      cur = takenEnd;
    }
  }
  if (grouped) view.UndoGroup(false);
  if (failed) {
    SimpleLogger(__FILE__, __LINE__, true) << "line-start edit failed at " << cur << std::endl;
    // With part of the lines rewritten the history cannot give the file back whole: it goes.
    doc->AllocErrorHandler(edit.indentColumns > 0 ? _("Error removing indents from file")
                           : edit.add             ? _("Error adding indents to file")
                                                  : _("Error removing characters from file"),
                           rewritten);
    if (!rewritten) return false;
  }
  if (!rewritten) return false;
  const long long growth = core.GetFileSizeOnPane(pane) - sizeBefore;
  long long anchor, caret;
  if (r.selection) {
    anchor = fromLineStart ? r.start : r.selStart, caret = r.selEnd + growth;
    if (r.caretAtStart) std::swap(anchor, caret);
  } else {
    anchor = caret = caretAtLineStart ? r.start : std::max(r.start, r.selStart + growth);
  }
  core.NewFilePosOnPane(pane, firstVisible, 0, false, false, 0);
  core.SetSelectPosOnPane(pane, anchor, caret, true, false, false, true, true);
  return !failed;
}

// The line comment of the language at the caret, else of the document; empty without one.
std::wstring LineComment(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return std::wstring();
  const long long lang = view.GetMultiLangStat() >= 0 ? view.GetMultiLangStat() : doc->GetSyntaxFileType();
  const wchar_t* comment = qmLangSyntax::GetCommentString(lang);
  return comment ? std::wstring(comment) : std::wstring();
}

// The alignment commands keep their alignment for later reformatting, then reformat.
void ReformatAligned(qmView& view, long long alignment) {
  if (qmConfig* config = qmConfig::Instance()) config->reformatAlignmentValue = alignment;
  view.ReformatParagraph();
}

void ToggleReadOnly(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return;
  // Refused while the state is locked, or for a file that needs write access and has none; the
  // views follow either way.
  doc->SetReadOnly(!doc->IsReadOnly(), true);
  doc->UpdateAllViews();
}

void RevertToSaved(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return;
  doc->UpdateFile();
  const unsigned pane = view.GetActivePaneId();
  const long long line = view.GetLineNumberOnPane(pane), column = view.GetColumnNumberOnPane(pane);
  if (!doc->Revert()) return;
  doc->ClearUndo(true);
  view.ReleaseAutoColumnModeOnPane(pane);
  view.ReleaseFindTargets(true);
  view.GoToLineCol(line, column, true, false, true);
  view.ReloadSplitterWindow(true, 0);
}

const std::vector<TextCommandRow>& TextCommandTable() {
  static const std::vector<TextCommandRow> rows = {
      {"OnAddComment", kTextEdit | kTextFocus, ID_ADD_COMMENT, [](qmView& v) { v.AddComments(); }},
      {"OnRemoveComment", kTextEdit | kTextFocus, ID_REMOVE_COMMENT, [](qmView& v) { v.RemoveComments(); }},
      {"OnTrimTrailingSpaces", kTextEdit | kTextFocus, ID_TRIM_SPACES, [](qmView& v) { v.TrimTrailingSpaces(); }},
      {"OnReturnToWrap", kTextEdit | kTextFocus, ID_RETURN_TO_WRAP, [](qmView& v) { v.ReturnToWrap(); }},
      {"OnReformatParagraph", kTextFocus, 0, [](qmView& v) { v.ReformatParagraph(); }},
      {"OnLeftMargin", 0, 0, [](qmView& v) { ReformatAligned(v, qmREFORMAT_LEFT); }},
      {"OnCenterMargin", 0, 0, [](qmView& v) { ReformatAligned(v, qmREFORMAT_CENTRE); }},
      {"OnRightMargin", 0, 0, [](qmView& v) { ReformatAligned(v, qmREFORMAT_RIGHT); }},
      {"OnFillMargin", 0, 0, [](qmView& v) { ReformatAligned(v, qmREFORMAT_FILL); }},
      {"OnReIndentSelection", kTextFocus, ID_EDIT_REINDENTFILE, [](qmView& v) { v.ReIndentFile(true); }},
      {"OnXmlConvertToLineTerminators", kTextFocus, 0, [](qmView& v) { v.XmlFileConverterToLineTerminators(); }},
      {"OnReadOnly", kTextFocus, 0, ToggleReadOnly},
      {"OnRevertToSaved", 0, 0, RevertToSaved},
  };
  return rows;
}

}  // namespace

bool qmView::RunTextCommand(const char* handler, wxCommandEvent&) {
  for (const TextCommandRow& row : TextCommandTable()) {
    if (std::strcmp(row.handler, handler) != 0) continue;
    qmDocument* doc = GetQMDocument();
    const bool refused = (row.flags & kTextEdit) && (!doc || doc->IsReadOnly() || IsHexMode());
    if (!refused) {
      if (row.recorded) AddFunc(row.recorded, 0, 0, 0, 0, nullptr);
      row.run(*this);
    }
    if (row.flags & kTextFocus)
      if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
    return true;
  }
  return false;
}

bool qmView::AddCharacters(const wchar_t* text, long long length) {
  if (!text || length < 1) return false;
  qmLineStartEdit edit;
  edit.add = text;
  edit.addLength = length;
  return RewriteLineStarts(*this, edit, false, false);
}

bool qmView::RemoveCharacters(const wchar_t* text, long long count, bool indents) {
  if (count < 1 || (!text && !indents)) return false;
  qmLineStartEdit edit;
  if (indents) {
    edit.indentColumns = count;
  } else {
    if (std::find_if(text, text + count, [](wchar_t c) { return c == L'\r' || c == L'\n'; }) != text + count)
      return false;
    edit.remove = text;
    edit.removeLength = count;
  }
  const std::vector<long long>& tabs = GetTabStops();
  edit.tabWidth = tabs.empty() || tabs.front() < 1 ? 8 : tabs.front();
  return RewriteLineStarts(*this, edit, true, true);
}

bool qmView::AddComments() {
  const std::wstring comment = LineComment(*this);
  return !comment.empty() && AddCharacters(comment.c_str(), (long long)comment.size());
}

bool qmView::RemoveComments() {
  const std::wstring comment = LineComment(*this);
  return !comment.empty() && RemoveCharacters(comment.c_str(), (long long)comment.size(), false);
}
