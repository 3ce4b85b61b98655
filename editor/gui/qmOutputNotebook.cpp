// The output window's notebook (see qmOutputNotebook.h).
#include "qmOutputNotebook.h"

#include <wx/aui/auibook.h>
#include <wx/window.h>

#include <memory>

#include "qmListBox.h"
#include "qmMain.h"

int qmOutputNotebook::lastIndex = 0;

// The notebook underneath carries no class information of its own: the book control's is the
// nearest base that does.
wxIMPLEMENT_CLASS(qmOutputNotebook, wxBookCtrlBase);

wxBEGIN_EVENT_TABLE(qmOutputNotebook, korThemes::korAuiNotebook)
wxEND_EVENT_TABLE()

namespace {

// The main window above `window`. A pane made while it is slid out of its edge bar sits in the
// sliding panel, a frame of its own above which the main window stands.
qmMain* OutputNotebookMainWindow(wxWindow* window) {
  for (; window; window = window->GetParent())
    if (auto* main = dynamic_cast<qmMain*>(window)) return main;
  return nullptr;
}

}  // namespace

qmOutputNotebook::qmOutputNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
    : korThemes::korAuiNotebook(1, parent, id, pos, size, style) {
  for (const auto& [pageId, title] : {std::pair<int, const char*>{kFirstPageId, "1"}, {kSecondPageId, "2"}}) {
    auto* page = new qmListBox(1, this, pageId);
    page->SetMinSize(wxSize(1, 1));
    // The right-click's release opens the output menu, handled by the main window the
    // notebook sits in.
    if (qmMain* main = OutputNotebookMainWindow(parent))
      page->Bind(wxEVT_RIGHT_UP, &qmMain::OnOutputWinRClick, main, pageId);
    page->InsertColumn(0, " ", wxLIST_FORMAT_LEFT);
    page->SetColumnWidth(0, 5000);
    AddPage(page, title, true);
  }
  SetSelection(0);
  // The page clicked last among the output pages takes the output, even when another page was
  // clicked after it before anything was written.
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, [this](wxAuiNotebookEvent& event) {
    event.Skip();
    if (event.GetEventObject() == this && (event.GetSelection() == 0 || event.GetSelection() == 1))
      lastIndex = event.GetSelection();
  });
}

qmOutputNotebook::~qmOutputNotebook() = default;

qmListBox* qmOutputNotebook::OutputPage(size_t index) const {
  return index < GetPageCount() ? dynamic_cast<qmListBox*>(GetPage(index)) : nullptr;
}

qmListBox* qmOutputNotebook::GetCurrentOutputWindow() const {
  const int selected = GetSelection();
  if (selected == 0 || selected == 1) lastIndex = selected;
  return OutputPage(static_cast<size_t>(lastIndex == 1 ? 1 : 0));
}

int qmOutputNotebook::Write(const wxString& text, OUTWINSTRUCT* record) {
  std::unique_ptr<OUTWINSTRUCT> owned(record);
  qmListBox* page = GetCurrentOutputWindow();
  return page ? page->Write(text, std::move(owned)) : 0;
}

void qmOutputNotebook::Clear() {
  if (qmListBox* page = GetCurrentOutputWindow()) page->Clear();
}

int qmOutputNotebook::GetCount() const {
  qmListBox* page = GetCurrentOutputWindow();
  return page ? static_cast<int>(page->GetCount()) : 0;
}

wxString qmOutputNotebook::GetString(uint32_t index) const {
  qmListBox* page = GetCurrentOutputWindow();
  return page && index < page->GetCount() ? page->GetString(index) : wxString();
}

wxString qmOutputNotebook::GetStringSelection() const {
  qmListBox* page = GetCurrentOutputWindow();
  if (!page) return wxString();
  const long row = page->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  return row >= 0 && static_cast<size_t>(row) < page->GetCount() ? page->GetString(static_cast<size_t>(row))
                                                                  : wxString();
}

bool qmOutputNotebook::SetBackgroundColour(const wxColour& colour) {
  for (size_t i = 0; i < 2; ++i)
    if (qmListBox* page = OutputPage(i)) page->SetBackgroundColour(colour);
  return true;
}

bool qmOutputNotebook::SetForegroundColour(const wxColour& colour) {
  for (size_t i = 0; i < 2; ++i)
    if (qmListBox* page = OutputPage(i)) page->SetForegroundColour(colour);
  return true;
}
