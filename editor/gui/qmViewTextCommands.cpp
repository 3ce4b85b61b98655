// The view's text and document commands: line comments added and removed, trimming, joining hard-wrapped lines, paragraph
// reformatting and its alignments, re-indenting, XML line breaks, the read-only switch and revert
// to saved. One table says which handler runs which operation; the editing ones are refused on a
// read-only document and in hex mode, and then record nothing for a macro.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/utils.h>

#include "Generated/commandid.h"
#include "qmConfig.h"
#include "qmConversionProgressDialog.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmLineStarts.h"
#include "qmLineWrapTrim.h"
#include "qmReformat.h"
#include "qmTextCtrl.h"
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

// Edits the start of every line of the selection (or of the caret's line) as `edit` says, as one
// undo step, through the view's conversion frame: under the busy cursor, with its progress
// dialog and Cancel after half a second. False when refused, cancelled, failed (the file as it
// was, the message shown) or when no line changed.
bool RewriteLineStarts(qmView& view, const qmLineStartEdit& edit) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc || doc->IsReadOnly() || view.IsHexMode()) return false;
  wxBusyCursor busy;
  qmConversionProgressDialog progress(view.GetChildFrame());
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  return view.Core().EditLineStarts(edit, control) == qmConversionOutcome::Converted;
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
  return RewriteLineStarts(*this, edit);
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
  return RewriteLineStarts(*this, edit);
}

bool qmView::AddComments() {
  const std::wstring comment = LineComment(*this);
  return !comment.empty() && AddCharacters(comment.c_str(), (long long)comment.size());
}

bool qmView::RemoveComments() {
  const std::wstring comment = LineComment(*this);
  return !comment.empty() && RemoveCharacters(comment.c_str(), (long long)comment.size(), false);
}
