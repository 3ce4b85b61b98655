#include "dlgtagsfound.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "OutputRecords.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"

wxIMPLEMENT_DYNAMIC_CLASS(TagsFound, qmDialog);

wxBEGIN_EVENT_TABLE(TagsFound, qmDialog)
  EVT_LIST_ITEM_ACTIVATED(TagsFound::ID_LISTBOX_LINES, TagsFound::OnListboxLinesItemActivated)
  EVT_BUTTON(TagsFound::ID_BUTTON_GOTO, TagsFound::OnButtonGotoClick)
  EVT_BUTTON(wxID_CLOSE, TagsFound::OnCloseClick)
  EVT_BUTTON(TagsFound::ID_BUTTON_PREV, TagsFound::OnPrevClick)
  EVT_BUTTON(TagsFound::ID_BUTTON_NEXT, TagsFound::OnNextClick)
  EVT_SIZE(TagsFound::OnSize)
wxEND_EVENT_TABLE()

TagsFound::TagsFound() = default;

TagsFound::TagsFound(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

TagsFound::~TagsFound() = default;

bool TagsFound::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  const wxString title = caption.empty() ? wxGetTranslation("Tags Found") : caption;
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  // The batch is taken here whoever hands it on (the main window processes the event here).
  Bind(qmEVT_OUTPUT, &TagsFound::OnOutput, this);
  return true;
}

void TagsFound::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  top->Add(inner, 1, wxGROW | wxALL, 5);
  list_ = new wxListCtrl(this, ID_LISTBOX_LINES, wxDefaultPosition, wxSize(800, 200),
                         wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
  inner->Add(list_, 1, wxGROW | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  inner->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  gotoButton_ = new wxButton(this, ID_BUTTON_GOTO, wxGetTranslation("Goto"));
  buttons->Add(gotoButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  prevButton_ = new wxButton(this, ID_BUTTON_PREV, wxGetTranslation("Previous tag"));
  buttons->Add(prevButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  nextButton_ = new wxButton(this, ID_BUTTON_NEXT, wxGetTranslation("Next tag"));
  buttons->Add(nextButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CLOSE, wxGetTranslation("Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  SetEscapeId(wxID_CLOSE);
}

void TagsFound::OnOutput(kor::korCommandEvent& event) {
  // The event owns the batch and frees it with itself; its records are taken over.
  auto* batch = qmEventRecord<qmOutputBatch>(event);
  if (!batch || !list_) return;
  list_->ClearAll();
  rows_.clear();
  for (OUTWINSTRUCT& record : batch->lines) {
    auto row = std::make_unique<LINELIST_ENTRY>();
    row->path.swap(record.file);
    row->text.swap(record.text);
    row->line = record.line;
    row->extra.swap(record.extra);
    rows_.push_back(std::move(row));
  }
  batch->lines.clear();
  DisplayTagLines();
  if (!rows_.empty()) {
    if (!IsShown()) Show(true);
    Raise();
  }
}

void TagsFound::DisplayTagLines() {
  list_->InsertColumn(0, wxString());
  list_->Hide();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const long item = list_->InsertItem(long(i), wxString());
    list_->SetItemPtrData(item, wxUIntPtr(rows_[i].get()));
    list_->SetItem(item, 0, rows_[i]->text);
  }
  list_->SetColumnWidth(0, wxLIST_AUTOSIZE);
  list_->Show();
}

void TagsFound::GotoLine(const LINELIST_ENTRY& row) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  if (row.line >= 1) {
    kor::korCommandEvent event(qmEVT_OPENFILE, GetId());
    event.SetEventObject(this);
    auto* record = new OPENFILE_EVENT;
    record->path = row.path;
    record->line = row.line - 1;
    event.SetClientObject(record);
    parent->GetEventHandler()->ProcessEvent(event);
  } else {
    kor::korCommandEvent event(qmEVT_CTAGOPENFILE, GetId());
    event.SetEventObject(this);
    auto* record = new CTAG_OPENFILE_EVENT;
    record->file = row.path;
    record->position = row.position;
    record->line = row.line - 1;
    record->pattern = row.extra;
    event.SetClientObject(record);
    parent->GetEventHandler()->ProcessEvent(event);
  }
}

long TagsFound::SelectedRow() const {
  return list_ ? list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
}

void TagsFound::SelectRow(long row) {
  list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list_->EnsureVisible(row);
}

void TagsFound::OnListboxLinesItemActivated(wxListEvent& event) {
  const long item = event.GetIndex();
  if (item >= 0 && size_t(item) < rows_.size()) GotoLine(LINELIST_ENTRY(*rows_[size_t(item)]));
  event.Skip();
}

void TagsFound::OnButtonGotoClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  // A copy: going to the tag may hand this window a new list.
  if (row >= 0 && size_t(row) < rows_.size()) GotoLine(LINELIST_ENTRY(*rows_[size_t(row)]));
  event.Skip();
}

void TagsFound::OnCloseClick(wxCommandEvent& event) {
  Hide();
  event.Skip(false);
}

void TagsFound::OnPrevClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  if (row > 0 && size_t(row) <= rows_.size()) {
    SelectRow(row - 1);
    GotoLine(LINELIST_ENTRY(*rows_[size_t(row - 1)]));
  }
  event.Skip();
}

void TagsFound::OnNextClick(wxCommandEvent& event) {
  const long row = SelectedRow();
  if (row >= 0 && size_t(row) + 1 < rows_.size()) {
    SelectRow(row + 1);
    GotoLine(LINELIST_ENTRY(*rows_[size_t(row + 1)]));
  }
  event.Skip();
}

void TagsFound::Resize() {
  if (!list_) return;
  const long row = SelectedRow();
  list_->ClearAll();
  DisplayTagLines();
  if (row >= 0 && row < list_->GetItemCount()) SelectRow(row);
}

void TagsFound::OnSize(wxSizeEvent& event) {
  Resize();
  event.Skip();
}

wxBitmap TagsFound::GetBitmapResource(const wxString&) { return wxNullBitmap; }

wxIcon TagsFound::GetIconResource(const wxString&) { return wxNullIcon; }
