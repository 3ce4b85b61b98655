// The filter list dialog (see dlgSetFilters.h).
#include "dlgSetFilters.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "qmConfig.h"
#include "wxTrimBoth.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgSetFilters, qmDialog);

wxBEGIN_EVENT_TABLE(dlgSetFilters, qmDialog)
  EVT_TEXT(dlgSetFilters::ID_DESCRIPTION, dlgSetFilters::OnUpdateDesc)
  EVT_TEXT(dlgSetFilters::ID_FILTER, dlgSetFilters::OnUpdatedFilter)
  EVT_BUTTON(dlgSetFilters::ID_NEW_FILTER, dlgSetFilters::OnNewFilter)
  EVT_LIST_ITEM_SELECTED(dlgSetFilters::ID_FILTER_LIST, dlgSetFilters::OnFilterSelected)
  EVT_BUTTON(dlgSetFilters::ID_DELETE_FILTER, dlgSetFilters::OnDeleteFilter)
  EVT_BUTTON(wxID_OK, dlgSetFilters::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, dlgSetFilters::OnCancel)
  EVT_CLOSE(dlgSetFilters::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {

enum { kColumnDescription = 0, kColumnFilter = 1 };

// The pieces between the separators, empty ones included.
std::vector<wxString> SplitAtBars(const wxString& text) {
  std::vector<wxString> pieces(1);
  for (wxUniChar c : text) {
    if (c == '|')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

}  // namespace

dlgSetFilters::dlgSetFilters() { Init(); }

dlgSetFilters::dlgSetFilters(wxWindow* parent, const wxString& filterText, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style) {
  // Init comes first because it resets the pointers Create fills. The filter string must be set
  // before Create, which turns it into rows at once.
  Init();
  filterString = filterText;
  Create(parent, id, caption, pos, size, style);
}

// Leaves filterString alone. With the default constructor, a string assigned before Create is
// therefore still there for FillRows.
void dlgSetFilters::Init() {
  currentRow = -1;
  description = nullptr;
  filter = nullptr;
  list = nullptr;
}

bool dlgSetFilters::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  // Set before the window exists. It stops events of the child controls from travelling on to the
  // parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  currentRow = -1;
  // The width is read after the sizer has fitted the dialog, so the 70/30 split uses the list's
  // laid out size. The columns must exist before FillRows, which writes into both of them.
  const int width = list->GetClientSize().GetWidth();
  list->InsertColumn(kColumnDescription, _("Description"), wxLIST_FORMAT_LEFT, static_cast<int>(width * 0.7));
  list->InsertColumn(kColumnFilter, _("Filter"), wxLIST_FORMAT_LEFT, static_cast<int>(width * 0.3));
  FillRows();
  return true;
}

void dlgSetFilters::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // The grid fills row by row in the order of the Add calls: fields and New button above, list and
  // Delete button below. Row 1 and column 0 grow, so extra space goes to the list.
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableRow(1);
  grid->AddGrowableCol(0);
  top->Add(grid, 1, wxGROW | wxALL, 5);

  auto* fields = new wxFlexGridSizer(2, 2, 0, 0);
  fields->AddGrowableCol(0);
  grid->Add(fields, 0, wxGROW | wxALL, 5);
  fields->Add(new wxStaticText(this, wxID_STATIC, _("Description")), 0, wxGROW | wxLEFT | wxRIGHT | wxTOP, 5);
  fields->Add(new wxStaticText(this, wxID_STATIC, _("Filter")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  description = new wxTextCtrl(this, ID_DESCRIPTION, wxEmptyString);
  fields->Add(description, 0, wxGROW | wxALL, 5);
  filter = new wxTextCtrl(this, ID_FILTER, wxEmptyString);
  fields->Add(filter, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  grid->Add(new wxButton(this, ID_NEW_FILTER, _("New Filter   ")), 0, wxALIGN_LEFT | wxALIGN_BOTTOM | wxALL, 10);

  list = new wxListCtrl(this, ID_FILTER_LIST, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT | wxLC_HRULES);
  grid->Add(list, 1, wxGROW | wxALL, 5);

  auto* side = new wxBoxSizer(wxVERTICAL);
  grid->Add(side, 0, wxALIGN_LEFT | wxALIGN_TOP | wxALL, 5);
  side->Add(new wxButton(this, ID_DELETE_FILTER, _("Delete Filter")), 0, wxALIGN_LEFT | wxALL, 5);
  side->Add(5, 5, 0, wxALL, 5);

  top->Add(qmOkCancelButtons(this), 0, wxGROW | wxALL, 5);
}

// Takes the pieces in pairs, description then pattern. "Text files (*.txt)|*.txt|All files (*)|*"
// gives the rows "Text files", "*.txt" and "All files", "*". A last piece without a partner
// becomes a row with an empty pattern, which OnOkClick leaves out.
void dlgSetFilters::FillRows() {
  if (filterString.empty()) return;
  const std::vector<wxString> pieces = SplitAtBars(filterString);
  for (size_t i = 0; i < pieces.size(); ++i) {
    wxString text = pieces[i];
    // Searches from the end, so only the last bracket is cut off: "C (source) (*.c)" becomes "C
    // (source)". OnOkClick puts the pattern back in brackets.
    const int open = text.Find('(', true);
    if (open != wxNOT_FOUND) text = text.Left(open).Trim(true);
    const long row = list->InsertItem(list->GetItemCount(), text);
    if (row < 0) continue;
    if (i + 1 < pieces.size()) list->SetItem(row, kColumnFilter, pieces[++i]);
  }
}

// The caller must set currentRow to this row first. SetValue raises a text event, and its handler
// copies the field into currentRow, which would overwrite another row.
void dlgSetFilters::LoadRow(long row) {
  if (row < 0 || row >= list->GetItemCount()) return;
  // Read first: loading the description writes it back into the row, and so could the
  // pattern's old text if it were read afterwards.
  const wxString text = list->GetItemText(row, kColumnDescription);
  const wxString pattern = list->GetItemText(row, kColumnFilter);
  description->SetValue(text);
  filter->SetValue(pattern);
}

void dlgSetFilters::SelectRow(long row) {
  // The list allows several selected rows, while the fields edit just one, so the others are
  // deselected.
  for (long other = 0; other < list->GetItemCount(); ++other)
    if (other != row) list->SetItemState(other, 0, wxLIST_STATE_SELECTED);
  currentRow = static_cast<int>(row);
  list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list->EnsureVisible(row);
  // Called directly so that the fields are filled even if the row was already selected and no
  // selection event arrives.
  LoadRow(row);
}

void dlgSetFilters::OnUpdateDesc(wxCommandEvent& event) {
  // The test of currentRow comes first: it is -1 while the controls are being created, when list
  // may still be null.
  if (currentRow >= 0 && currentRow < list->GetItemCount())
    list->SetItem(currentRow, kColumnDescription, description->GetValue());
  event.Skip();
}

void dlgSetFilters::OnUpdatedFilter(wxCommandEvent& event) {
  if (currentRow >= 0 && currentRow < list->GetItemCount()) list->SetItem(currentRow, kColumnFilter, filter->GetValue());
  event.Skip();
}

void dlgSetFilters::OnNewFilter(wxCommandEvent& event) {
  wxString typedText, typedPattern;
  // Without a current row, text in the fields belongs to no row and is kept for the new one:
  // "Logs" and "*.log" typed first become its texts. It is read before SelectRow, which loads the
  // new row's empty cells into the fields.
  if (currentRow < 0 || currentRow >= list->GetItemCount()) {
    typedText = description->GetValue();
    typedPattern = filter->GetValue();
  }
  const long row = list->InsertItem(list->GetItemCount(), wxString());
  if (row >= 0) {
    SelectRow(row);
    // Setting the field is enough to fill the row, because the text handlers write it into
    // currentRow, by now the new row.
    if (!typedText.empty()) description->SetValue(typedText);
    if (!typedPattern.empty()) filter->SetValue(typedPattern);
  }
  event.Skip();
}

void dlgSetFilters::OnFilterSelected(wxListEvent& event) {
  currentRow = static_cast<int>(event.GetIndex());
  if (currentRow >= 0) LoadRow(currentRow);
}

void dlgSetFilters::OnDeleteFilter(wxCommandEvent& event) {
  if (currentRow != -1 && list->DeleteItem(currentRow)) {
    // The next row moves up into the deleted one's place and becomes current. After deleting row 2
    // of rows 0 to 2 the index falls back to 1, and after deleting the sole row it becomes -1.
    if (currentRow >= list->GetItemCount()) currentRow = list->GetItemCount() - 1;
    if (currentRow >= 0) SelectRow(currentRow);
  }
  event.Skip();
}

void dlgSetFilters::OnOkClick(wxCommandEvent& event) {
  wxString result;
  for (long row = 0; row < list->GetItemCount(); ++row) {
    wxString text = list->GetItemText(row, kColumnDescription);
    wxTrimBoth(text);
    // A row lacking a description or a pattern after trimming is dropped, as half a pair would
    // shift the pairing of all later pieces.
    if (text.empty()) continue;
    wxString pattern = list->GetItemText(row, kColumnFilter);
    wxTrimBoth(pattern);
    if (pattern.empty()) continue;
    if (!result.empty()) result += "|";
    result += text + " (" + pattern + ")|" + pattern;
  }
  // With no complete row left, a filter that shows all files is stored instead of an empty string.
  if (result.empty() || result.Find('|') == wxNOT_FOUND) result = _("All files (*)|*");
  filterString = result;
  qmConfig::Instance()->explorerFilter = result;
  // Passes the click on to the base classes' handling of OK.
  event.Skip();
}

// Edits stay in the list until OnOkClick joins them, so there is nothing to undo here.
void dlgSetFilters::OnCancel(wxCommandEvent& event) { event.Skip(); }

void dlgSetFilters::OnCloseWindow(wxCloseEvent& event) { event.Skip(); }
