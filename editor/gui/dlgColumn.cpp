// The column command dialogs and the prompts that show them.
#include "dlgColumn.h"

#include <cerrno>
#include <cwchar>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

// Builds the modal dialogs that ask for a column count, a fill text and a number series, and runs
// them behind prompts that can be replaced. A prompt creates its dialog on the stack, presets it
// where the caller has values, shows it, and copies the fields into the caller's arguments only
// after wxID_OK, so Cancel leaves them unchanged. Callers get the prompts from Current(), which
// follows a pointer that Set() can redirect. Answers come back as typed text; qmColumnDialogNumber
// reads such text as a number.
qmColumnPrompts columnDialogPrompts;
// Not owned: an object given to Set must stay alive until another Set call replaces it here.
qmColumnPrompts* columnCurrentPrompts = &columnDialogPrompts;

}  // namespace

dlgColumnCount::dlgColumnCount(wxWindow* parent, int id, const wxString& title, bool cut, const wxPoint& position,
                               const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  prompt = new wxStaticText(this, wxID_STATIC,
                            cut ? _("Specify number of columns to cut from every line starting at the current line and "
                                    "at the current column:")
                                : _("Specify number of columns to delete from every line starting at the current line "
                                    "and at the current column:"));
  // Wrapping has to come before SetSizerAndFit, which measures the text: only then does the dialog
  // get the height of the wrapped lines.
  prompt->Wrap(290);
  top->Add(prompt, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  count = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(80, -1), wxTE_RIGHT);
  // Limits the length, not the kind of character: the largest decimal count is 999999, but "-5"
  // and "abc" can be typed too. qmColumnDialogNumber reads these as -5 and 0 in base 10.
  count->SetMaxLength(6);
  row->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  enterZeroText = new wxStaticText(this, wxID_STATIC,
                                   cut ? _("Enter 0 to cut columns based on highlighted text.")
                                       : _("Enter 0 to delete columns based on highlighted text."));
  enterZeroText->Wrap(190);
  row->Add(enterZeroText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  Bind(wxEVT_INIT_DIALOG, &dlgColumnCount::OnInitDialog, this);
}

void dlgColumnCount::OnInitDialog(wxInitDialogEvent&) {
  count->SetFocus();
  // The end lies beyond the six characters the field takes, so the whole text is selected and
  // typing replaces the "0".
  count->SetSelection(0, 200);
}

dlgColumnInsertFill::dlgColumnInsertFill(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                         const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  ColInsertFillText = new wxStaticText(
      this, wxID_STATIC,
      _("Type in text to be inserted into every line starting at the current line and at the current column:"),
      wxDefaultPosition, wxSize(300, -1));
  ColInsertFillText->Wrap(280);
  top->Add(ColInsertFillText, 0, wxEXPAND | wxALL, 5);
  insText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(295, -1));
  // The only item here with a proportion above 0, so it gets all the extra height when the dialog
  // grows; any positive number would do the same.
  top->Add(insText, 350, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  Bind(wxEVT_INIT_DIALOG, &dlgColumnInsertFill::OnInitDialog, this);
}

void dlgColumnInsertFill::OnInitDialog(wxInitDialogEvent&) {
  insText->SetFocus();
  // AskFill has already put its preset in the field, since this event comes with ShowModal. Up to
  // 200 characters of it are selected, ready to be typed over.
  insText->SetSelection(0, 200);
}

dlgColumnInsertNumber::dlgColumnInsertNumber(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                             const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  insNumText = new wxStaticText(
      this, wxID_STATIC, _("Specify the first number to be inserted and the increment for each successive line:"));
  insNumText->Wrap(240);
  top->Add(insNumText, 0, wxEXPAND | wxALL, 5);
  auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
  firstNumText = new wxStaticText(this, wxID_STATIC, _("First Number:") + wxString(' ', 14));
  firstRow->Add(firstNumText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  startingNum = new wxTextCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  firstRow->Add(startingNum, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(firstRow, 0, wxEXPAND);
  auto* incrementRow = new wxBoxSizer(wxHORIZONTAL);
  incrText = new wxStaticText(this, wxID_STATIC, _("Increment:") + wxString(' ', 18));
  incrementRow->Add(incrText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  increment = new wxTextCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  incrementRow->Add(increment, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(incrementRow, 0, wxEXPAND);
  leadingZeros = new wxCheckBox(this, wxID_ANY, _("Add Leading Zeros"));
  leadingZeros->SetValue(true);
  top->Add(leadingZeros, 0, wxALL, 5);
  // The order is relied on by AskNumbers: index 0 is decimal, index 1 hexadecimal.
  const wxString choices[] = {_("&Decimal") + wxString(' ', 2), _("&Hexadecimal") + wxString(' ', 6)};
  decHex = new wxRadioBox(this, wxID_ANY, _("Format"), wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                          wxRA_SPECIFY_ROWS);
  decHex->SetSelection(0);
  top->Add(decHex, 0, wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
}

bool qmColumnPrompts::AskCount(wxWindow* parent, bool cut, wxString& count) {
  dlgColumnCount dialog(parent, cut ? 10813 : 10811, cut ? _("Cut Columns") : _("Delete Columns"), cut);
  if (dialog.ShowModal() != wxID_OK) return false;
  count = dialog.count->GetValue();
  return true;
}

bool qmColumnPrompts::AskFill(wxWindow* parent, wxString& text) {
  dlgColumnInsertFill dialog(parent, 10809, _("Insert/Fill Columns"));
  dialog.insText->SetValue(text);
  if (dialog.ShowModal() != wxID_OK) return false;
  text = dialog.insText->GetValue();
  return true;
}

// Only the format and the leading zeros are preset from `answer`. The two number fields open with
// "1" whatever it holds: with "7" in `first`, an OK without typing returns "1".
bool qmColumnPrompts::AskNumbers(wxWindow* parent, qmColumnNumberAnswer& answer) {
  dlgColumnInsertNumber dialog(parent, 10815, _("Insert Number"));
  dialog.decHex->SetSelection(answer.decimal ? 0 : 1);
  dialog.leadingZeros->SetValue(answer.leadingZeros);
  if (dialog.ShowModal() != wxID_OK) return false;
  answer.first = dialog.startingNum->GetValue();
  answer.increment = dialog.increment->GetValue();
  answer.leadingZeros = dialog.leadingZeros->GetValue();
  answer.decimal = dialog.decHex->GetSelection() == 0;
  return true;
}

qmColumnPrompts& qmColumnPrompts::Current() { return *columnCurrentPrompts; }

void qmColumnPrompts::Set(qmColumnPrompts* prompts) {
  columnCurrentPrompts = prompts ? prompts : &columnDialogPrompts;
}

// In base 10 " -12abc" gives -12 and "ff" gives 0; in base 16 "ff" gives 255. A typed 0 and
// unreadable text give the same result, so a caller can't tell them apart.
long long qmColumnDialogNumber(const wxString& text, int base) {
  const std::wstring wide = text.ToStdWstring();
  const wchar_t* begin = wide.c_str();
  wchar_t* end = nullptr;
  // wcstoll sets errno on overflow but doesn't clear it on success; an ERANGE left by an earlier
  // call would turn a good number into 0.
  errno = 0;
  const long long value = std::wcstoll(begin, &end, base);
  // `end` stays at `begin` when no digit was read. A number too large, such as twenty nines, would
  // come back as the largest long long; it becomes 0 instead.
  if (end == begin || errno == ERANGE) return 0;
  return value;
}
