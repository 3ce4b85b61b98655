// The view's column mode and caret commands: Column Mode switches the active pane, the four
// dialog commands ask their values and run the column worker, the justify commands run it on
// the block, Sum Columns and the two conversions between delimited text and fixed columns ask
// their values and run the column engine, and the caret commands drop the last or every extra
// caret.
#include <algorithm>
#include <cstring>

#include <wx/app.h>

#include "Generated/commandid.h"
#include "dlgColumn.h"
#include "dlgColumnTable.h"
#include "qmConfig.h"
#include "qmConversionProgressDialog.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCol.h"

wxString qmView::m_colFill;
bool qmView::m_colDecimal = true;
bool qmView::m_colLeadingZero = true;
wchar_t qmView::m_sumIgnoreChar = L',';
wxString qmView::m_colSeparator = "^t";
wxString qmView::m_colFieldWidths;
bool qmView::m_colFirstLineOnly = false;
bool qmView::m_colKeepDelimiter = true;
bool qmView::m_colIgnoreQuote = true;
bool qmView::m_colIgnoreDoubleQuote = true;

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
    {"OnSumColumns", [](qmView& v) { v.OnSumColumns(); }},
    {"OnConvertToFixedcolumn", [](qmView& v) { v.OnConvertToFixedcolumn(); }},
    {"OnConvertFromFixedcolumn", [](qmView& v) { v.OnConvertFromFixedcolumn(); }},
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

namespace {

// Runs a whole-file conversion under the busy cursor with the progress dialog and its Cancel.
template <typename Conversion>
bool ColumnTableConversion(wxWindow* parent, Conversion&& convert) {
  wxBusyCursor busy;
  qmConversionProgressDialog progress(parent);
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  return convert(control);
}

}  // namespace

wxString qmView::SumColumns(wchar_t ignoreChar) {
  return ColumnMode().SumColumns(ignoreChar, wchar_t(static_cast<unsigned char>(qmConfig::Instance()->printPageBreakChar)));
}

bool qmView::ScanForColumns(const wxString& separator, wxString& widths, bool firstLineOnly, bool ignoreQuote,
                            bool ignoreDoubleQuote) {
  wxBusyCursor busy;
  const bool scanned = ColumnMode().ScanForColumns(separator, widths, firstLineOnly, ignoreQuote, ignoreDoubleQuote);
  if (!scanned) widths = wxGetTranslation(widths);
  return scanned;
}

bool qmView::ConvertFileToFixedColumns(const wxString& separator, const wxString& widths, bool keepDelimiter,
                                       bool ignoreQuote, bool ignoreDoubleQuote) {
  if (ColumnEditRefused(*this)) return false;
  return ColumnTableConversion(GetChildFrame(), [&](const qmConversionControl& control) {
    return ColumnMode().ConvertFileToFixedColumns(separator, widths, keepDelimiter, ignoreQuote, ignoreDoubleQuote,
                                                  control);
  });
}

bool qmView::ConvertFileFromFixedColumns(const wxString& separator, const wxString& widths) {
  if (ColumnEditRefused(*this)) return false;
  return ColumnTableConversion(GetChildFrame(), [&](const qmConversionControl& control) {
    return ColumnMode().ConvertFileFromFixedColumns(separator, widths, control);
  });
}

void qmView::OnSumColumns() {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxString ignore = m_sumIgnoreChar ? wxString(m_sumIgnoreChar) : wxString();
  qmColumnPrompts::Current().AskSum(parent, ignore);
  m_sumIgnoreChar = qmColumnFieldChar(ignore);
}

void qmView::OnConvertToFixedcolumn() {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  qmColumnFixedAnswer answer;
  answer.separator = m_colSeparator;
  answer.widths = m_colFieldWidths;
  answer.firstLineOnly = m_colFirstLineOnly;
  answer.keepDelimiter = m_colKeepDelimiter;
  answer.ignoreQuote = m_colIgnoreQuote;
  answer.ignoreDoubleQuote = m_colIgnoreDoubleQuote;
  if (!qmColumnPrompts::Current().AskToFixedColumns(parent, answer)) return;
  m_colSeparator = answer.separator;
  m_colFieldWidths = answer.widths;
  m_colFirstLineOnly = answer.firstLineOnly;
  m_colKeepDelimiter = answer.keepDelimiter;
  m_colIgnoreQuote = answer.ignoreQuote;
  m_colIgnoreDoubleQuote = answer.ignoreDoubleQuote;
  ConvertFileToFixedColumns(m_colSeparator, m_colFieldWidths, m_colKeepDelimiter, m_colIgnoreQuote,
                            m_colIgnoreDoubleQuote);
}

void qmView::OnConvertFromFixedcolumn() {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  wxString separator = m_colSeparator, widths = m_colFieldWidths;
  if (!qmColumnPrompts::Current().AskFromFixedColumns(parent, separator, widths)) return;
  m_colSeparator = qmColumnTrimmedSeparator(separator);
  m_colFieldWidths = widths;
  ConvertFileFromFixedColumns(m_colSeparator, m_colFieldWidths);
}
