// The dialogs of Convert To Fixed Columns, Convert to Character Delimited Text and Sum Selected
// Text, and the column prompts that show them.
#include "dlgColumnTable.h"

#include <algorithm>

#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "dlgColumn.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// Builds the dialogs that convert between delimited text and fixed columns and the one that sums a
// selection, with the prompts that run them. A prompt loads the caller's values into the fields,
// shows the dialog modally and reads the fields back: the two conversions do so only after Apply,
// the sum however it was closed. The conversions themselves are left to the caller, but Scan and
// Sum work while their dialog is open, on the view this function finds. It gives null without a
// document manager or when the current view is no qmView, and those buttons then change nothing.
qmView* ColumnTableCurrentView() {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

// A field at least as wide as its longest expected text: the theme's frame and padding of a
// text field take more than a narrow width leaves for the text.
void WidenToHold(wxTextCtrl* field, const wxString& sample) {
  // GetSizeFromTextSize adds the control's own borders and padding to the measured text width.
  const wxSize fit = field->GetSizeFromTextSize(field->GetTextExtent(sample).x);
  const wxSize now = field->GetMinSize();
  // The width only grows and the height is kept; an unset width of -1 loses to the fitted one.
  // Sizers go by the minimum size, so this must run before SetSizerAndFit.
  field->SetMinSize(wxSize(std::max(now.x, fit.x), now.y));
}

// "Cancel" and "&Apply" (the default).
wxSizer* ColumnTableApplyButtons(wxWindow* dialog, wxButton** applyOut) {
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(dialog, wxID_CANCEL, _("Cancel")));
  auto* apply = new wxButton(dialog, wxID_APPLY, _("&Apply"));
  apply->SetDefault();
  buttons->AddButton(apply);
  // AddButton only sorts the buttons by their standard ids; Realize places them in the platform's
  // order, so the order of the AddButton calls doesn't decide the layout.
  buttons->Realize();
  // Null is allowed, for a dialog that has no further use for the button.
  if (applyOut) *applyOut = apply;
  return buttons;
}

}  // namespace

wchar_t qmColumnFieldChar(const wxString& text) {
  return text.empty() ? L'\0' : static_cast<wchar_t>(text[0].GetValue());
}

wxString qmColumnTrimmedSeparator(const wxString& text) {
  // Works on a copy, so that the text as typed is still there when trimming leaves nothing: " ; "
  // gives ";", while a single blank stays a blank and can serve as the separator.
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  return trimmed.empty() ? text : trimmed;
}

dlgColumnConvertToFixed::dlgColumnConvertToFixed(wxWindow* parent, int id, const wxString& title,
                                                 const wxPoint& position, const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  top->Add(group, 0, wxEXPAND | wxALL, 5);
  // The controls inside the frame are children of the static box, not of the dialog; the Cancel
  // and Apply buttons below it are the dialog's own.
  wxWindow* box = group->GetStaticBox();
  firstLineOnly = new wxCheckBox(box, wxID_ANY, _("Scan First Line Only (vs. complete file)"));
  group->Add(firstLineOnly, 0, wxALL, 5);
  keepDelimiter = new wxCheckBox(box, wxID_ANY, _("Keep Delimiter with Fixed Columns"));
  keepDelimiter->SetValue(true);
  group->Add(keepDelimiter, 0, wxALL, 5);
  ignoreQuote = new wxCheckBox(box, wxID_ANY, _("Ignore Separator in Quotes (')"));
  ignoreQuote->SetValue(true);
  group->Add(ignoreQuote, 0, wxALL, 5);
  ignoreDoubleQuote = new wxCheckBox(box, wxID_ANY, _("Ignore Separator in Double Quotes") + " (\") ");
  ignoreDoubleQuote->SetValue(true);
  group->Add(ignoreDoubleQuote, 0, wxALL, 5);
  auto* separatorRow = new wxBoxSizer(wxHORIZONTAL);
  separatorCharText = new wxStaticText(box, wxID_STATIC, _("Separator Character (^t for tab):"));
  separatorRow->Add(separatorCharText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  separatorChar = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(24, -1));
  // Room for "^t" and one more character; the sample "^tW" below has the same three characters, so
  // a full field shows whole.
  separatorChar->SetMaxLength(3);
  WidenToHold(separatorChar, "^tW");
  separatorRow->Add(separatorChar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  group->Add(separatorRow, 0, wxALL, 5);
  widthText = new wxStaticText(box, wxID_STATIC, _("Field Widths (separated by commas ','):"));
  group->Add(widthText, 0, wxALL, 5);
  auto* widthsRow = new wxBoxSizer(wxHORIZONTAL);
  fieldWidths = new wxTextCtrl(box, wxID_ANY, wxEmptyString);
  widthsRow->Add(fieldWidths, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  scan = new wxButton(box, wxID_ANY, _("Scan"));
  widthsRow->Add(scan, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  group->Add(widthsRow, 0, wxEXPAND | wxALL, 5);
  top->Add(ColumnTableApplyButtons(this, &apply), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  SetSizerAndFit(top);
  // Centring follows the fit because it needs the final size, which replaces the size passed to
  // the constructor.
  Centre();
  Bind(wxEVT_INIT_DIALOG, &dlgColumnConvertToFixed::OnInitDialog, this);
  scan->Bind(wxEVT_BUTTON, &dlgColumnConvertToFixed::OnScan, this);
  // The click travels up from the button to the dialog, so it can be bound here by id, without the
  // button's pointer.
  Bind(wxEVT_BUTTON, &dlgColumnConvertToFixed::OnApplyClick, this, wxID_APPLY);
}

void dlgColumnConvertToFixed::OnInitDialog(wxInitDialogEvent&) {
  // Sees the caller's preset widths, because AskToFixedColumns fills the field before ShowModal
  // sends this event.
  if (!fieldWidths->GetValue().empty())
    scan->SetFocus();
  else
    apply->SetFocus();
}

void dlgColumnConvertToFixed::OnScan(wxCommandEvent&) {
  qmView* view = ColumnTableCurrentView();
  if (!view) return;
  wxString widths = fieldWidths->GetValue();
  // `widths` goes in with the field's text, and whatever it holds after the scan is put back into
  // the field. The separator is trimmed for the scan only; the field keeps it as typed, and so
  // does the answer of AskToFixedColumns.
  view->ScanForColumns(qmColumnTrimmedSeparator(separatorChar->GetValue()), widths, firstLineOnly->GetValue(),
                       ignoreQuote->GetValue(), ignoreDoubleQuote->GetValue());
  fieldWidths->SetValue(widths);
}

// Needed to close the dialog: by default wxDialog only validates and transfers data on wxID_APPLY
// and stays open.
void dlgColumnConvertToFixed::OnApplyClick(wxCommandEvent&) { EndModal(wxID_APPLY); }

dlgColumnConvertToCharDelimited::dlgColumnConvertToCharDelimited(wxWindow* parent, int id, const wxString& title,
                                                                 const wxPoint& position, const wxSize& size,
                                                                 long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* block = new wxBoxSizer(wxVERTICAL);
  top->Add(block, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* separatorRow = new wxBoxSizer(wxHORIZONTAL);
  charText = new wxStaticText(this, wxID_STATIC, _("Separator Character (^t for tab):") + wxString(' ', 11));
  separatorRow->Add(charText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // The "^t" is what a dialog created on its own starts with; AskFromFixedColumns overwrites it
  // with the caller's separator.
  separatorChar = new wxTextCtrl(this, wxID_ANY, "^t", wxDefaultPosition, wxSize(25, -1));
  separatorChar->SetMaxLength(3);
  WidenToHold(separatorChar, "^tW");
  separatorRow->Add(separatorChar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  block->Add(separatorRow, 0, wxALL, 5);
  widthText = new wxStaticText(this, wxID_STATIC, _("Field Widths (separated by commas ','):"));
  block->Add(widthText, 0, wxALL, 5);
  widths = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(240, -1));
  block->Add(widths, 0, wxEXPAND | wxALL, 5);
  top->Add(ColumnTableApplyButtons(this, nullptr), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  Centre();
  Bind(wxEVT_BUTTON, &dlgColumnConvertToCharDelimited::OnApplyClick, this, wxID_APPLY);
}

void dlgColumnConvertToCharDelimited::OnApplyClick(wxCommandEvent&) { EndModal(wxID_APPLY); }

dlgColumnSumSelText::dlgColumnSumSelText(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                         const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  top->Add(group, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  wxWindow* box = group->GetStaticBox();
  auto* totalRow = new wxBoxSizer(wxHORIZONTAL);
  totalText = new wxStaticText(box, wxID_STATIC, _("Total:"));
  totalRow->Add(totalText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  total = new wxTextCtrl(box, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_RIGHT);
  // A total of twenty digits with its sign and decimals shows whole.
  WidenToHold(total, "-00000000000000000000.0000");
  totalRow->Add(total, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  sum = new wxButton(box, wxID_ANY, _("Sum"));
  // Enter therefore sums again rather than closing the dialog.
  sum->SetDefault();
  totalRow->Add(sum, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  group->Add(totalRow, 0, wxEXPAND | wxALL, 5);
  auto* ignoreRow = new wxBoxSizer(wxHORIZONTAL);
  ignoreCharText = new wxStaticText(box, wxID_STATIC, _("Ignore character in number:"));
  ignoreRow->Add(ignoreCharText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ignoreChar = new wxTextCtrl(box, wxID_ANY, ",", wxDefaultPosition, wxSize(20, -1));
  ignoreChar->SetMaxLength(1);
  WidenToHold(ignoreChar, "W");
  ignoreRow->Add(ignoreChar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  group->Add(ignoreRow, 0, wxEXPAND | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer();
  // Labelled Close but given the cancel id, so that Escape and the title bar's close box go
  // through OnCloseClick as well.
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Close")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  Centre();
  sum->Bind(wxEVT_BUTTON, &dlgColumnSumSelText::OnSumSelText, this);
  Bind(wxEVT_BUTTON, &dlgColumnSumSelText::OnCloseClick, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &dlgColumnSumSelText::OnHelpClick, this, wxID_HELP);
  // Calls the handler directly, with an event it doesn't read, to fill in the first total. It must
  // come after `total` and `ignoreChar` have been created, since the handler uses both.
  wxCommandEvent first;
  OnSumSelText(first);
}

void dlgColumnSumSelText::OnSumSelText(wxCommandEvent&) {
  qmView* view = ColumnTableCurrentView();
  if (!view) return;
  // An empty ignore field passes NUL to SumColumns. Without a view this line isn't reached and the
  // total stays as it was, "0" at first.
  total->SetValue(view->SumColumns(qmColumnFieldChar(ignoreChar->GetValue())));
}

void dlgColumnSumSelText::OnCloseClick(wxCommandEvent&) { EndModal(wxID_CLOSE); }

void dlgColumnSumSelText::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal(_("Sum Columns/Selection command"), this);
}

bool qmColumnPrompts::AskToFixedColumns(wxWindow* parent, qmColumnFixedAnswer& answer) {
  dlgColumnConvertToFixed dialog(parent, wxID_ANY, _("Convert To Fixed Columns"));
  dialog.fieldWidths->SetValue(answer.widths);
  dialog.separatorChar->SetValue(answer.separator);
  dialog.firstLineOnly->SetValue(answer.firstLineOnly);
  dialog.keepDelimiter->SetValue(answer.keepDelimiter);
  dialog.ignoreQuote->SetValue(answer.ignoreQuote);
  dialog.ignoreDoubleQuote->SetValue(answer.ignoreDoubleQuote);
  // Any other ending leaves `answer` as it was, so widths that Scan put into the field are dropped
  // on Cancel too.
  if (dialog.ShowModal() != wxID_APPLY) return false;
  answer.widths = dialog.fieldWidths->GetValue();
  answer.separator = dialog.separatorChar->GetValue();
  answer.firstLineOnly = dialog.firstLineOnly->GetValue();
  answer.keepDelimiter = dialog.keepDelimiter->GetValue();
  answer.ignoreQuote = dialog.ignoreQuote->GetValue();
  answer.ignoreDoubleQuote = dialog.ignoreDoubleQuote->GetValue();
  return true;
}

bool qmColumnPrompts::AskFromFixedColumns(wxWindow* parent, wxString& separator, wxString& widths) {
  dlgColumnConvertToCharDelimited dialog(parent, wxID_ANY, _("Convert to Character Delimited Text"));
  dialog.widths->SetValue(widths);
  dialog.separatorChar->SetValue(separator);
  if (dialog.ShowModal() != wxID_APPLY) return false;
  widths = dialog.widths->GetValue();
  separator = dialog.separatorChar->GetValue();
  return true;
}

void qmColumnPrompts::AskSum(wxWindow* parent, wxString& ignore) {
  dlgColumnSumSelText dialog(parent, wxID_ANY, _("Sum Selected Text"));
  // Setting the text doesn't sum again: the total from the constructor, made with ",", stays until
  // Sum is pressed.
  dialog.ignoreChar->SetValue(ignore);
  dialog.ShowModal();
  // Read without looking at the result of ShowModal: closing is the only way out of this dialog,
  // so there is no cancelled edit to discard.
  ignore = dialog.ignoreChar->GetValue();
}
