// The Preferences dialog's "File Filters" page: the list of the file dialogs' filters, edited in
// place in its list control and written back on Apply.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FileFilters.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "wxTrimBoth.h"

namespace {

// Strips blanks from a copy of the field's text; the field itself keeps what the user typed.
wxString FilterTrimmed(const wxTextCtrl* field) {
  wxString text = field->GetValue();
  return wxTrimBoth(text, L" ");
}

}  // namespace

void Configuration::CreateFileFiltersPage(wxPanel* page) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  page->SetSizer(row);
  auto* column = new wxBoxSizer(wxVERTICAL);
  row->Add(column, 1, wxEXPAND | wxALL, 0);
  column->Add(new wxStaticText(page, wxID_STATIC, _("File Filters (e.g. *.TXT):")), 0,
              wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  filterPattern_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString);
  column->Add(filterPattern_, 0, wxEXPAND | wxALL, 5);
  column->Add(new wxStaticText(page, wxID_STATIC, _("File Descriptions:")), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP,
              5);
  filterDescription_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString);
  column->Add(filterDescription_, 0, wxEXPAND | wxALL, 5);
  filterList_ = new wxListCtrl(page, ID_CFG_FILTER_LIST, wxDefaultPosition, wxDefaultSize,
                               wxLC_REPORT | wxLC_SINGLE_SEL);
  column->Add(filterList_, 1, wxEXPAND | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  row->Add(buttons, 0, wxALIGN_TOP | wxALL, 5);
  // Each entry carries the address of the member that receives its button, so one loop creates all
  // six. The order of the entries is the order on screen.
  const struct {
    int id;
    const char* label;
    wxButton** button;
  } buttonRows[] = {
      {ID_CFG_FILTER_INSERT, "&Insert", &filterInsert_},   {ID_CFG_FILTER_REPLACE, "&Replace", &filterReplace_},
      {ID_CFG_FILTER_DELETE, "De&lete", &filterDelete_},   {ID_CFG_FILTER_DEFAULTS, "De&faults", &filterDefaults_},
      {ID_CFG_FILTER_UP, "&Up", &filterUp_},               {ID_CFG_FILTER_DOWN, "Do&wn", &filterDown_},
  };
  for (const auto& b : buttonRows) {
    *b.button = new wxButton(page, b.id, wxGetTranslation(b.label), wxDefaultPosition,
                             b.id == ID_CFG_FILTER_DEFAULTS ? wxSize(100, -1) : wxDefaultSize);
    buttons->Add(*b.button, 0, wxEXPAND | wxALL, 5);
  }
  // Bound on the list itself, while the buttons' clicks are caught by the dialog through their
  // ids.
  filterList_->Bind(wxEVT_LIST_ITEM_SELECTED, &Configuration::OnFilterSelected, this);
  Bind(wxEVT_BUTTON, &Configuration::OnInsertFilter, this, ID_CFG_FILTER_INSERT);
  Bind(wxEVT_BUTTON, &Configuration::OnReplaceFilter, this, ID_CFG_FILTER_REPLACE);
  Bind(wxEVT_BUTTON, &Configuration::OnDeleteFilter, this, ID_CFG_FILTER_DELETE);
  Bind(wxEVT_BUTTON, &Configuration::OnDefaultFilters, this, ID_CFG_FILTER_DEFAULTS);
  Bind(wxEVT_BUTTON, &Configuration::OnQxidButtonUpClick, this, ID_CFG_FILTER_UP);
  Bind(wxEVT_BUTTON, &Configuration::OnQxidButtonDownClick, this, ID_CFG_FILTER_DOWN);
}

// Returns -1 when no row is selected; callers have to test for that before they use the row.
int Configuration::SelectedFilterRow() const {
  return static_cast<int>(filterList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

// Fills the two fields directly as well, so they are right even if the row was already selected
// and no selection event follows.
void Configuration::SelectFilterRow(int row) {
  filterList_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  filterList_->EnsureVisible(row);
  DisplayFilterDetails();
}

// Inserting at the item count appends the row. InsertItem sets the description in column 0, and
// the pattern needs a second call for column 1.
void Configuration::AppendFilterRow(const FILEFILTER& filter) {
  const long row = filterList_->InsertItem(filterList_->GetItemCount(), filter.description);
  filterList_->SetItem(row, 1, filter.pattern);
}

void Configuration::LoadFileFilterSettings() {
  const std::vector<FILEFILTER> filters = config_->fileFilters;
  // ClearAll removes the columns along with the rows, so both columns are inserted again on every
  // load. OnDefaultFilters uses DeleteAllItems instead, which keeps them.
  filterList_->ClearAll();
  filterList_->InsertColumn(0, _("Description"), wxLIST_FORMAT_LEFT, 250);
  filterList_->InsertColumn(1, _("Filter"), wxLIST_FORMAT_LEFT, 315);
  for (const FILEFILTER& filter : filters) AppendFilterRow(filter);
  if (filterList_->GetItemCount() > 0) SelectFilterRow(0);
}

// The rows are the data: their order is the order saved, and text that is still in the two fields
// without Insert or Replace is not written. An empty list writes an empty set of filters.
void Configuration::WriteFileFilterSettings() {
  std::vector<FILEFILTER> filters;
  for (int row = 0; row < filterList_->GetItemCount(); ++row)
    filters.push_back({filterList_->GetItemText(row, 0), filterList_->GetItemText(row, 1)});
  config_->fileFilters = filters;
}

void Configuration::DisplayFilterDetails() {
  const int row = SelectedFilterRow();
  // Without a selection the fields keep their text, so the user does not lose what was typed.
  if (row < 0) return;
  filterDescription_->SetValue(filterList_->GetItemText(row, 0));
  filterPattern_->SetValue(filterList_->GetItemText(row, 1));
}

void Configuration::OnFilterSelected(wxListEvent& event) {
  DisplayFilterDetails();
  event.Skip();
}

void Configuration::OnInsertFilter(wxCommandEvent&) {
  const wxString description = FilterTrimmed(filterDescription_);
  const wxString pattern = FilterTrimmed(filterPattern_);
  // A description may occur once, compared without regard to case: with "Text Files" listed, "text
  // files" is not inserted. The pattern is not compared, so two descriptions can share one.
  if (!description.empty())
    for (int row = 0; row < filterList_->GetItemCount(); ++row)
      if (filterList_->GetItemText(row, 0).CmpNoCase(description) == 0) return;
  // Must be read before the new row is added. It undoes the disabling that OnDeleteFilter does
  // when the last row goes.
  const bool wasEmpty = filterList_->GetItemCount() == 0;
  if (!description.empty() && !pattern.empty()) {
    AppendFilterRow({description, pattern});
    SelectFilterRow(filterList_->GetItemCount() - 1);
  }
  if (wasEmpty) {
    filterDelete_->Enable();
    filterReplace_->Enable();
  }
}

void Configuration::OnReplaceFilter(wxCommandEvent&) {
  const wxString description = FilterTrimmed(filterDescription_);
  const wxString pattern = FilterTrimmed(filterPattern_);
  const int row = SelectedFilterRow();
  // Needs a selected row and both texts; otherwise the row stays as it is, so Replace cannot blank
  // a column.
  if (row < 0 || description.empty() || pattern.empty()) return;
  filterList_->SetItem(row, 0, description);
  filterList_->SetItem(row, 1, pattern);
}

void Configuration::OnDeleteFilter(wxCommandEvent&) {
  const int row = SelectedFilterRow();
  if (row >= 0) {
    filterList_->DeleteItem(row);
    const int count = filterList_->GetItemCount();
    // The selection stays at the same position, or moves to the new last row. Of four rows,
    // deleting row 1 selects the row that followed it, now row 1; deleting row 3 leaves a count of
    // 3 and selects row 2.
    if (count > 0) SelectFilterRow(row < count ? row : count - 1);
  }
  // With no rows left there is nothing to delete or replace. The fields still hold the deleted
  // filter, so Insert can bring it back.
  if (filterList_->GetItemCount() == 0) {
    filterDelete_->Disable();
    filterReplace_->Disable();
  }
}

// Replaces the rows in the list alone; the configuration changes with WriteFileFilterSettings. The
// main window supplies the defaults when there is one, otherwise the provider's own set is used.
void Configuration::OnDefaultFilters(wxCommandEvent&) {
  filterList_->DeleteAllItems();
  const std::vector<FILEFILTER> defaults =
      qmWin() ? qmWin()->GetDefaultFileFilters() : qmFileFilterProvider::GetDefaultFileFilters();
  for (const FILEFILTER& filter : defaults) AppendFilterRow(filter);
  if (filterList_->GetItemCount() > 0) SelectFilterRow(0);
  filterDelete_->Enable();
  filterReplace_->Enable();
}

// Exchanges the texts of both columns, keeping one text aside before it is overwritten, and then
// selects `other`, so the selection follows the moved filter and repeated clicks carry it on.
void Configuration::SwapFilterRows(int row, int other) {
  for (int column = 0; column < 2; ++column) {
    const wxString text = filterList_->GetItemText(row, column);
    filterList_->SetItem(row, column, filterList_->GetItemText(other, column));
    filterList_->SetItem(other, column, text);
  }
  SelectFilterRow(other);
}

void Configuration::OnQxidButtonUpClick(wxCommandEvent&) {
  const int row = SelectedFilterRow();
  // Greater than zero excludes both the top row and the -1 of an empty selection.
  if (row > 0) SwapFilterRows(row, row - 1);
}

void Configuration::OnQxidButtonDownClick(wxCommandEvent&) {
  const int row = SelectedFilterRow();
  // The test for row >= 0 is needed: with no selection, -1 + 1 is 0, which would pass the second
  // test in a filled list.
  if (row >= 0 && row + 1 < filterList_->GetItemCount()) SwapFilterRows(row, row + 1);
}
