// The view's text and document commands: trimming, joining hard-wrapped lines, paragraph
// reformatting and its alignments, re-indenting, XML line breaks, the read-only switch and revert
// to saved. One table says which handler runs which operation; the editing ones are refused on a
// read-only document and in hex mode, and then record nothing for a macro.
#include <cstring>
#include <functional>
#include <vector>

#include "Generated/commandid.h"
#include "qmConfig.h"
#include "qmDocument.h"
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
