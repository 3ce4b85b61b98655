// The main window's output window, output events and navigation history.
#include <wx/aui/auibook.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <string>
#include <utility>

#include "AutoHideBar.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmListBox.h"
#include "qmOutputNotebook.h"
#include "qmView.h"
#include "korContainers.h"

namespace {

// The main window as the routing of an output batch reaches it.
class MainOutputTarget : public qmOutputTarget {
 public:
  MainOutputTarget(qmMain& main, qmFindStatusLabel* label) : main_(main), label_(label) {}
  void WriteToOutput(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override {
    main_.WriteToOutput(text, record.release());
  }
  void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines) override { main_.WriteLinesToOutput(lines); }
  void WritePackedToOutput(qmPackedOutputLines& packed) override { main_.WritePackedToOutput(packed); }
  void ClearOutputWindow() override { main_.ClearOutputWindow(); }
  void SetStatusText(const wxString& text) override {
    if (label_ && label_->IsShown())
      label_->SetStatus(text);
    else
      main_.StatusMessageHandler(text);
  }
  // A message taken back leaves the bar's message field at its idle text: nothing else puts it
  // back while no editor view is in front (the welcome page), and an empty field says nothing.
  void ClearStatusText() override {
    if (label_) label_->SetStatus(wxString());
    main_.FlushStatusMessage();
  }

 private:
  qmMain& main_;
  qmFindStatusLabel* label_;
};

// The open editor views for the history's steps.
class MainHistoryHost : public qmNavigationHistory::Host {
 public:
  explicit MainHistoryHost(qmMain& main) : main_(main) {}
  bool CanShow(qmNavigationHistory::ViewId id) override { return Find(id) != nullptr; }
  void Show(qmNavigationHistory::ViewId id, qmNavigationHistory::ViewId caller, int64_t position) override {
    qmView* view = Find(id);
    if (!view) return;
    if (id != caller) {
      view->Activate(true);
      if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame())) {
        frame->Activate();
        frame->ActivatePane(static_cast<int>(view->GetActivePaneId()));
      }
    }
    if (qmDocument* doc = view->GetQMDocument()) doc->UpdateFile();
    const long long at = position;
    view->SetSelectPos(at, at, true, true, false, true, false);
    // Screen position 3: scroll only when the place is off screen.
    view->NewFilePos(static_cast<int64_t>(position), 3);
  }

 private:
  // The view among the views of the open documents that may be edited; null when it is gone.
  qmView* Find(qmNavigationHistory::ViewId id) {
    qmDocManager* manager = main_.GetDocManager();
    if (!manager || !id) return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
      auto* editorDoc = dynamic_cast<qmDocument*>(doc);
      if (!editorDoc || editorDoc->IsReadOnly()) continue;
      for (wxView* view : editorDoc->GetViewsVector())
        if (auto* editorView = dynamic_cast<qmView*>(view); editorView && editorView == id) return editorView;
    }
    return nullptr;
  }
  qmMain& main_;
};

}  // namespace

// ---- output window ----

wxWindow* qmMain::CreateOutputWindow() {
  // The list costs the toolkit many times what a panel does, and the pane is hidden at most
  // starts: the panel stands in the pane and makes the list when it is first realized, that is
  // first shown, before it is drawn. Whoever asks for the page before gets it made then.
  auto* holder = new korThemes::korPanel(0, this, wxID_ANY);
  holder->SetSizer(new wxBoxSizer(wxVERTICAL));
  // The size the list is made in, which the docking manager takes as the pane's best size when
  // no stored layout gives one.
  holder->SetSize(50 * holder->GetCharWidth(), 10 * holder->GetCharHeight());
  holder->Bind(wxEVT_CREATE, [this, holder](wxWindowCreateEvent& event) {
    event.Skip();
    if (event.GetWindow() == holder) MakeOutputList();
  });
  outputPane_ = holder;
  return holder;
}

void qmMain::MakeOutputList() {
  if (outputListMade_ || !outputPane_) return;
  outputListMade_ = true;
  auto* notebook = new qmOutputNotebook(outputPane_, wxID_ANY, wxDefaultPosition, wxSize(600, 200),
                                        wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxBORDER_NONE);
  // The third page holds the remote transfer queue; nothing is written to it. Without a network
  // that has one, the page stays empty.
  wxWindow* queue = remoteNetwork_ ? remoteNetwork_->MakeQueueWindow(notebook) : nullptr;
  if (!queue) queue = new korThemes::korPanel(0, notebook, wxID_ANY);
  notebook->AddPage(queue, _("Remote Transfers"), false);
  outputPane_->GetSizer()->Add(notebook, 1, wxEXPAND);
  outputPane_->Layout();
  outputNotebook_ = notebook;
}

qmOutputPage* qmMain::GetOutputPage() {
  MakeOutputList();
  if (outputPage_) return outputPage_;
  return outputNotebook_ ? outputNotebook_->GetCurrentOutputWindow() : nullptr;
}

void qmMain::OnOutputWinRClick(wxMouseEvent& event) {
  event.Skip();
  HandleOutputWinRClick();
}

void qmMain::HandleOutputWinRClick() {
  qmOutputPage* page = GetOutputPage();
  if (!page || page->GetCount() == 0) return;
  wxMenu menu;
  menu.Append(10001, _("Copy To Clipboard"));
  if (!page->GetSelectedLines().empty()) menu.Append(10002, _("Copy Selected Line To Clipboard"));
  menu.Append(10003, _("Clear Output"));
  DocCmdShowPopup(this, menu, DocCmdPopupPoint());
}

void qmMain::OnFindReplaceOutput(kor::korCommandEvent& event) {
  auto* batch = qmEventRecord<qmOutputBatch>(event);
  if (!batch) return;
  MainOutputTarget target(*this, &FindDialogLink());
  const qmOutputPane next = qmRouteOutput(*batch, target);
  // The event owns the batch: the pane reads it now, and it goes with the event.
  wxEvtHandler* pane = next == qmOutputPane::tagsFound   ? TagsFoundPane()
                       : next == qmOutputPane::linesList ? LinesListPane()
                                                         : nullptr;
  if (pane) pane->ProcessEvent(event);
}

void qmMain::WriteToOutput(const wxString& text, OUTWINSTRUCT* record) {
  std::unique_ptr<OUTWINSTRUCT> owned(record);
  ShowOutputForWrite();
  if (qmOutputPage* page = GetOutputPage()) page->Write(text, std::move(owned));
}

void qmMain::WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines) {
  if (lines.empty()) return;
  ShowOutputForWrite();
  if (qmOutputPage* page = GetOutputPage())
    page->WriteLines(lines);
  else
    lines.clear();
}

void qmMain::WritePackedToOutput(qmPackedOutputLines& packed) {
  if (packed.empty()) return;
  ShowOutputForWrite();
  if (qmOutputPage* page = GetOutputPage())
    page->WritePacked(packed);
  else
    packed.clear();
}

void qmMain::ShowOutputForWrite() {
  // Looked up by its window: this runs once per output line or batch.
  wxAuiPaneInfo* pane = outputPane_ ? &aui_.GetPane(outputPane_) : nullptr;
  if (!pane || !pane->IsOk()) pane = &aui_.GetPane(IDS_OUTPUT_WINDOW_ID);
  if (!pane->IsOk()) return;
  const bool hidden = !pane->IsShown();
  const bool autoHidden = pane->HasFlag(kor::AuiPaneInfo::optionAutoHide);
  const bool slid = autoHidden && !aui_.GetPaneExtras(*pane).autohide_shown;
  if (!hidden && !slid) {
    if (autoHidden) HoldOutputForRun();
    return;
  }
  // The lines are shown where the user works on: the focus stays where it was (a command's
  // next key, Undo after a tool's run among them, still reaches the text).
  wxWindow* focus = wxWindow::FindFocus();
  if (hidden) {
    ShowOutputWin(true);
    pane = &aui_.GetPane(IDS_OUTPUT_WINDOW_ID);
    if (!pane->IsOk()) return;
  }
  // An auto-hidden pane sits in its edge bar: it slides out for the lines written.
  if (pane->HasFlag(kor::AuiPaneInfo::optionAutoHide) && !aui_.GetPaneExtras(*pane).autohide_shown)
    aui_.ShowAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  HoldOutputForRun();
  if (!focus) return;
  // The slid-out pane takes the focus when the toolkit lays it out: it goes back afterwards,
  // unless the window it was in has gone meanwhile.
  if (wxWindow::FindFocus() != focus) focus->SetFocus();
  wxWeakRef<wxWindow> back(focus);
  CallAfter([back] {
    if (back && wxWindow::FindFocus() != back.get()) back->SetFocus();
  });
}

void qmMain::HoldOutputForRun() {
  if (!GetThreadedFindReplace()) return;
  kor::AuiPaneInfo* output = aui_.FindAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  if (!output || !output->autohide_shown) return;
  if (kor::AutoHideBar* bar = aui_.GetAutoHideBar(output->dock_direction))
    if (bar->GetHeldName() != IDS_OUTPUT_WINDOW_ID) bar->HoldShown(IDS_OUTPUT_WINDOW_ID);
}

void qmMain::ReleaseOutputForRun() {
  // Looked for on every edge: the pane may have been moved to another during the run.
  for (int edge : {wxAUI_DOCK_LEFT, wxAUI_DOCK_TOP, wxAUI_DOCK_RIGHT, wxAUI_DOCK_BOTTOM})
    if (kor::AutoHideBar* bar = aui_.GetAutoHideBar(edge); bar && bar->GetHeldName() == IDS_OUTPUT_WINDOW_ID)
      bar->ReleaseShown();
}

void qmMain::ShowOutputWin(bool show) {
  wxAuiPaneInfo& pane = aui_.GetPane(IDS_OUTPUT_WINDOW_ID);
  if (pane.IsOk()) {
    if (pane.IsShown()) SavePaneInfo(IDS_OUTPUT_WINDOW_ID);
    // The stored layout carries its own hidden bit: the visibility is set after it.
    if (show) LoadPaneInfo(IDS_OUTPUT_WINDOW_ID);
    aui_.GetPane(IDS_OUTPUT_WINDOW_ID).Show(show);
  }
  aui_.Update();
}

void qmMain::ClearOutputWindow() {
  // A notebook not made yet holds nothing to clear.
  if (!outputListMade_ && !outputPage_) return;
  if (qmOutputPage* page = GetOutputPage()) page->Clear();
}

void qmMain::OnOutputWinCopy() {
  qmOutputPage* page = GetOutputPage();
  if (!page) return;
  // A page of characters hands its UTF-8 on: a million lines are no wide copy.
  std::string utf8;
  if (page->AllLinesUtf8(utf8))
    SetClipboardUtf8(std::move(utf8), false);
  else
    SetClipboardData(page->AllLinesText(), false);
}

void qmMain::OnOutputWinSelectedCopy() {
  if (qmOutputPage* page = GetOutputPage()) SetClipboardData(qmOutputSelectedText(page->GetSelectedLines()), false);
}

// ---- navigation history ----

void qmMain::AddHistory(qmView* view, long long position, bool merge, bool skipSameKind, int kind,
                        bool anyPosition) {
  history_.Add(view, position, merge, skipSameKind, kind, anyPosition);
}

bool qmMain::GotoHistory(qmView* view, long long position, int direction) {
  MainHistoryHost host(*this);
  return history_.Goto(host, view, position, direction);
}

void qmMain::UpdateHistory(qmView* view, long long position, long long delta, bool skipCurrent) {
  history_.Update(view, position, delta, skipCurrent);
}

void qmMain::RemoveHistory(qmView* view) { history_.Remove(view); }
