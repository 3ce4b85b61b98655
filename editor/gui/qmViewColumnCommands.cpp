// The view's column mode and caret commands: Column Mode switches the active pane, the four
// dialog commands ask their values and run the column worker, the justify commands run it on
// the block, and the caret commands drop the last or every extra caret.
#include <algorithm>
#include <cstring>

#include <wx/app.h>

#include "Generated/commandid.h"
#include "dlgColumn.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCol.h"

wxString qmView::m_colFill;
bool qmView::m_colDecimal = true;
bool qmView::m_colLeadingZero = true;

namespace {

bool ColumnEditRefused(qmView& view) {
  qmDocument* doc = view.GetQMDocument();
  return !doc || doc->IsReadOnly() || view.IsHexMode();
}

void ColumnJustify(qmView& view, int id, int cmd) {
  if (!ColumnEditRefused(view)) {
    view.AddFunc(id, 0, 0, 0, 0, nullptr);
    view.ColumnMode().ColInsertDeleteWorker(cmd, nullptr, 0, false);
  }
  if (qmTextCtrl* ctrl = view.GetTextCtrl()) ctrl->SetFocus();
}

void RemoveLastCaret(qmView& view) {
  const unsigned pane = view.Core().ActivePane();
  const qmViewData& d = view.Core().Data(pane);
  if (d.numCarets < 2) return;
  view.Core().RemoveCaretOnPane(pane, d.activeCaretIndex);
  // The caret that follows in the control is the main one now.
  view.RefreshSelectionFromPane();
}

struct ColumnCommandRow {
  const char* handler;
  void (*run)(qmView&);
};

const ColumnCommandRow kColumnCommands[] = {
    {"OnColumnMode", [](qmView& v) { v.ColumnMode().OnColumnMode(); }},
    {"OnColumnInsert", [](qmView& v) { v.ColInsertDelete(ID_COLUMN_INSERT); }},
    {"OnColumnDelete", [](qmView& v) { v.ColInsertDelete(ID_COLUMN_DELETE); }},
    {"OnColumnCut", [](qmView& v) { v.ColInsertDelete(ID_COLUMN_CUT); }},
    {"OnColumnNumber", [](qmView& v) { v.ColInsertDelete(ID_COLUMN_NUMBER); }},
    {"OnColumnLeftjustify", [](qmView& v) { ColumnJustify(v, ID_COLUMN_LEFTJUSTIFY, qmColLeft); }},
    {"OnColumnCenterjustify", [](qmView& v) { ColumnJustify(v, ID_COLUMN_CENTERJUSTIFY, qmColCentre); }},
    {"OnColumnRightjustify", [](qmView& v) { ColumnJustify(v, ID_COLUMN_RIGHTJUSTIFY, qmColRight); }},
    {"OnRemoveLastCaret", RemoveLastCaret},
    {"OnRemoveAllCarets", [](qmView& v) { v.ReleaseAllCarets(); }},
};

}  // namespace

bool qmView::RunColumnCommand(const char* handler, wxCommandEvent&) {
  for (const ColumnCommandRow& row : kColumnCommands)
    if (std::strcmp(row.handler, handler) == 0) {
      row.run(*this);
      return true;
    }
  return false;
}

void qmView::ColInsertDelete(long long command) {
  if (ColumnEditRefused(*this)) return;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  qmColumnPrompts& prompts = qmColumnPrompts::Current();
  qmViewCol& col = ColumnMode();
  const int id = static_cast<int>(command);
  if (command == ID_COLUMN_CUT || command == ID_COLUMN_DELETE) {
    wxString text;
    if (!prompts.AskCount(parent, command == ID_COLUMN_CUT, text)) return;
    const long long count = std::max(0LL, qmColumnDialogNumber(text, 10));
    AddFunc(id, count, 0, 0, 0, m_colFill.wc_str());
    col.ColInsertDeleteWorker(command == ID_COLUMN_CUT ? qmColCut : qmColDelete, m_colFill.wc_str(), count,
                              col.ColMultilineSelect(false));
  } else if (command == ID_COLUMN_INSERT) {
    wxString text = m_colFill;
    if (!prompts.AskFill(parent, text)) return;
    m_colFill = text;
    const long long count = static_cast<long long>(m_colFill.length());
    AddFunc(id, count, 0, 0, 0, m_colFill.wc_str());
    col.ColInsertDeleteWorker(qmColInsert, m_colFill.wc_str(), count, col.ColMultilineSelect(false));
  } else if (command == ID_COLUMN_NUMBER) {
    qmColumnNumberAnswer answer;
    answer.decimal = m_colDecimal;
    answer.leadingZeros = m_colLeadingZero;
    if (!prompts.AskNumbers(parent, answer)) return;
    m_colDecimal = answer.decimal;
    m_colLeadingZero = answer.leadingZeros;
    qmColumnNumbers numbers;
    numbers.first = qmColumnDialogNumber(answer.first, m_colDecimal ? 10 : 16);
    numbers.increment = qmColumnDialogNumber(answer.increment, 10);
    numbers.leadingZeros = m_colLeadingZero;
    numbers.decimal = m_colDecimal;
    AddFunc(id, numbers.first, numbers.increment, numbers.leadingZeros, numbers.decimal, m_colFill.wc_str());
    col.ColInsertDeleteWorker(qmColNumbers, nullptr, 0, col.ColMultilineSelect(false), &numbers);
  }
}
