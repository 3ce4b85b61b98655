/*
 * Collects the lines a find reports and lets the user act on them. Batches arrive at OnOutput: a
 * clear batch empties the list, record batches add to the entry vector held by the list control,
 * and the end-of-search batch has DisplayLines build the columns and brings the window up when
 * there is a line. The button and list handlers then work on that same vector, with the row number
 * as index. Opening a file goes to the parent window as an event, while bookmarks go to the
 * current view. The line-number switch lives in qmConfig, so it carries over from one search to
 * the next.
 */
#include "dlgFLst.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "OutputRecords.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmLinesListCtrl.h"
#include "qmMain.h"
#include "qmView.h"

namespace {
// The end of a search in a lines-list batch.
constexpr uint32_t kFLstSearchEnded = 0x0010;

// Null when there is no parent or it is of another class; the callers test for that.
qmMain* FLstMainWindow(wxWindow* parent) { return dynamic_cast<qmMain*>(parent); }

// The main window's own manager comes first, then the global wxWidgets one. The result can still
// be null, since the cast also fails for a manager of another class.
qmDocManager* FLstDocManager(wxWindow* parent) {
  if (qmMain* main = FLstMainWindow(parent)) return main->GetDocManager();
  return dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlgFLst, qmDialog);

wxBEGIN_EVENT_TABLE(dlgFLst, qmDialog)
  EVT_LIST_ITEM_ACTIVATED(qmLinesListCtrl::ID_LINES_LIST, dlgFLst::OnListboxLinesItemActivated)
  EVT_LIST_COL_CLICK(qmLinesListCtrl::ID_LINES_LIST, dlgFLst::OnColLeftClick)
  EVT_BUTTON(dlgFLst::ID_BUTTON_GOTO, dlgFLst::OnButtonGotoClick)
  EVT_BUTTON(dlgFLst::ID_BUTTON_BOOKMARK_ALL, dlgFLst::OnButtonBookmarkAllClick)
  EVT_BUTTON(dlgFLst::ID_BUTTON_COPY, dlgFLst::OnButtonCopyClick)
  EVT_CHECKBOX(dlgFLst::ID_CHECKBOX_SHOW_LINE_NUMBERS, dlgFLst::OnCheckboxShowLineNumbersClick)
  EVT_BUTTON(wxID_CLOSE, dlgFLst::OnCloseClick)
wxEND_EVENT_TABLE()

dlgFLst::dlgFLst(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                 long style) {
  Create(parent, id, caption, pos, size, style);
}

dlgFLst::~dlgFLst() = default;

// The second half of the two-step construction; an object made with the default constructor has no
// controls until this has run. On failure no control exists and no output is bound.
bool dlgFLst::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  const wxString title = caption.empty() ? wxGetTranslation("Lines containing find string") : caption;
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;
  CreateControls();
  // Fit replaces the requested size by what the sizer needs, and SetSizeHints makes that the
  // smallest size the user can drag to. Centring follows because it depends on the final size.
  if (GetSizer()) {
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
  }
  Centre();
  // There is no Cancel button, so wxDialog lets Escape act as this id, the same as a click on
  // Close.
  SetAffirmativeId(wxID_CLOSE);
  Bind(qmEVT_OUTPUT, &dlgFLst::OnOutput, this);
  return true;
}

void dlgFLst::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* listRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(listRow, 1, wxEXPAND, 0);
  // The list is virtual: it stores no rows and asks for them as it draws. The row number therefore
  // has to match the index in the entry vector, which Goto and activation rely on. Single
  // selection lets Goto take the first selected row as the only one.
  list = new qmLinesListCtrl(this, qmLinesListCtrl::ID_LINES_LIST, wxDefaultPosition, wxSize(400, 200),
                             wxLC_SINGLE_SEL | wxLC_VIRTUAL | wxLC_REPORT | wxLC_VRULES);
  listRow->Add(list, 1, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  listRow->Add(buttons, 0, wxEXPAND, 0);
  buttons->Add(new wxButton(this, ID_BUTTON_GOTO, wxGetTranslation("Goto")), 0, wxEXPAND | wxALL, 5);
  buttons->Add(new wxButton(this, ID_BUTTON_BOOKMARK_ALL, wxGetTranslation("Bookmark All")), 0, wxEXPAND | wxALL, 5);
  buttons->Add(new wxButton(this, ID_BUTTON_COPY, wxGetTranslation("Copy")), 0, wxEXPAND | wxALL, 5);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  top->Add(bottom, 0, wxEXPAND | wxALL, 5);
  showLineNumbers = new wxCheckBox(this, ID_CHECKBOX_SHOW_LINE_NUMBERS, wxGetTranslation("Show Line Numbers"));
  bottom->Add(showLineNumbers, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bottom->Add(new wxButton(this, wxID_CLOSE, wxGetTranslation("&Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  if (qmConfig* config = qmConfig::Instance()) showLineNumbers->SetValue(config->frFindListLinesShowLineNumbers);
}

void dlgFLst::OnOutput(kor::korCommandEvent& event) {
  // The event owns the batch and frees it with itself.
  const auto* batch = qmEventRecord<qmOutputBatch>(event);
  // Batches for other output targets come with other flags and are left alone here.
  if (!batch || !(batch->flags & qmOUT_LINES_LIST) || !list) return;
  std::vector<LINELIST_ENTRY>& entries = *list->GetLineEntryList();
  // Clearing also drops the columns, because DisplayLines appends them anew after each search. The
  // batch is finished at this point, so records in a clear batch would not be read.
  if (batch->flags & qmOUT_CLEAR) {
    list->DeleteAllItems();
    list->DeleteAllColumns();
    entries.clear();
    list->SetItemCount();
    return;
  }
  // Columns and row count are set even for a search that found nothing, but only a list with
  // entries brings the window up.
  if (batch->flags & kFLstSearchEnded) {
    DisplayLines();
    if (!entries.empty()) {
      if (!IsShown()) Show(true);
      Raise();
    }
    return;
  }
  qmDocManager* manager = FLstDocManager(GetParent());
  // One line a batch as the find sends them; a batch of several is taken whole, not cut short.
  for (const OUTWINSTRUCT& record : batch->lines) {
    LINELIST_ENTRY entry;
    entry.path = record.file;
    entry.text = record.text;
    entry.line = record.line;
    entry.position = record.number;
    wxString real;
    // The path is replaced only when the manager knows a real name for it. Bookmark All compares
    // this path with the document's file name, so a row left under a different name would not be
    // bookmarked.
    if (manager && manager->GetRealFileName(entry.path, real)) entry.path = real;
    qmAddFoundLine(entries, entry);
  }
}

// Appends columns without removing any, so it counts on a clear batch having come before the
// search.
void dlgFLst::DisplayLines() {
  if (!list) return;
  list->SetItemCount();
  const bool numbers = qmConfig::Instance() && qmConfig::Instance()->frFindListLinesShowLineNumbers;
  list->SetShowLineNumbers(numbers);
  if (showLineNumbers) showLineNumbers->SetValue(numbers);  // the box says what the columns show
  if (numbers) list->AppendColumn(wxGetTranslation("Line"), wxLIST_FORMAT_LEFT, 50);
  list->AppendColumn(wxGetTranslation("String"), wxLIST_FORMAT_LEFT, 300);
  list->Refresh();
}

void dlgFLst::GotoLine(const LINELIST_ENTRY& entry) {
  wxWindow* parent = GetParent();
  if (!parent) return;
  kor::korCommandEvent event(qmEVT_OPENFILE, GetId());
  event.SetEventObject(this);
  auto* record = new OPENFILE_EVENT;
  record->path = entry.path;
  record->line = entry.line;
  record->column = 0;
  event.SetClientObject(record);
  // Handled before this call returns, so the lists and views may already have changed when the
  // caller goes on.
  parent->GetEventHandler()->ProcessEvent(event);
}

void dlgFLst::OnListboxLinesItemActivated(wxListEvent& event) {
  const std::vector<LINELIST_ENTRY>& entries = *list->GetLineEntryList();
  // The row count of the control and the size of the vector are separate values, so the index is
  // checked against the vector itself.
  if (event.GetEventObject() == list && event.GetIndex() >= 0 && static_cast<size_t>(event.GetIndex()) < entries.size())
    GotoLine(entries[static_cast<size_t>(event.GetIndex())]);
  event.Skip();
}

void dlgFLst::OnButtonGotoClick(wxCommandEvent& event) {
  const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  const std::vector<LINELIST_ENTRY>& entries = *list->GetLineEntryList();
  // A copy: opening the file may post output that changes the list.
  if (row >= 0 && static_cast<size_t>(row) < entries.size()) GotoLine(LINELIST_ENTRY(entries[static_cast<size_t>(row)]));
  event.Skip();
}

void dlgFLst::OnButtonBookmarkAllClick(wxCommandEvent& event) {
  const long count = list->GetItemCount();
  qmDocManager* manager = FLstDocManager(GetParent());
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (view && doc && count > 0) {
    // Only the lines of the document the view shows: a row of another file names a line of
    // that file, not of this one.
    const wxString file = doc->GetFilename();
    const std::vector<LINELIST_ENTRY>& entries = *list->GetLineEntryList();
    // Both limits apply: with a row count of 5 and 3 entries the loop stops after index 2.
    for (size_t i = 0; i < static_cast<size_t>(count) && i < entries.size(); ++i)
      if (entries[i].path == file) view->Bookmarks().SetBookmark(entries[i].line, nullptr);
    if (qmMain* main = FLstMainWindow(GetParent())) main->ShowBMKWin();
  }
  event.Skip();
}

void dlgFLst::OnButtonCopyClick(wxCommandEvent& event) {
  // A negative count is raised to 0 first, since cast to size_t it would become a huge number.
  const wxString text = qmLineListCopyText(*list->GetLineEntryList(), static_cast<size_t>(std::max(0, list->GetItemCount())));
  if (qmMain* main = FLstMainWindow(GetParent())) main->SetClipboardData(text, false);
  event.Skip();
}

void dlgFLst::OnCheckboxShowLineNumbersClick(wxCommandEvent& event) {
  const bool on = showLineNumbers->GetValue();
  if (qmConfig* config = qmConfig::Instance()) config->frFindListLinesShowLineNumbers = on;
  list->SetShowLineNumbers(on);
  const wxString title = wxGetTranslation("Line");
  if (on) {
    // Inserted at 0 so that the numbers stand left of the texts, the same order DisplayLines
    // builds.
    list->InsertColumn(0, title, wxLIST_FORMAT_LEFT, 50);
  } else {
    // The column is looked up by its translated title and not by a fixed index. The loop ends
    // after the deletion because the later columns have moved down by one.
    for (int i = 0; i < list->GetColumnCount(); ++i) {
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT);
      if (list->GetColumn(i, column) && column.GetText() == title) {
        list->DeleteColumn(i);
        break;
      }
    }
  }
  list->Refresh();
  event.Skip();
}

void dlgFLst::OnColLeftClick(wxListEvent& event) {
  wxListItem column;
  // GetColumn fills in only the fields named in the mask; without it the title would stay empty.
  column.SetMask(wxLIST_MASK_TEXT);
  if (event.GetColumn() >= 0 && list->GetColumn(event.GetColumn(), column))
    list->SortListItems(column.GetText(), sortAscending);
  // Flipped after use: the first click sorts with true, the second with false. The direction is
  // shared by the columns, so a click on another column continues the alternation.
  sortAscending = !sortAscending;
}

// Skipping hands the click on to wxDialog, which closes the window because wxID_CLOSE is the
// affirmative id.
void dlgFLst::OnCloseClick(wxCommandEvent& event) { event.Skip(); }
