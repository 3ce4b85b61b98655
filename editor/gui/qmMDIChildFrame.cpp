// A document tab of the main window.
#include "qmMDIChildFrame.h"

#include <wx/app.h>
#include <wx/docview.h>

#include "qmConfig.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMDIFrameView.h"
#include "qmMDIParentFrame.h"
#include "qmSplitterWindow.h"
#include "qmTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmMDIChildFrame, kor::AuiMDIChildFrame);

wxBEGIN_EVENT_TABLE(qmMDIChildFrame, kor::AuiMDIChildFrame)
  EVT_ACTIVATE(qmMDIChildFrame::OnActivate)
  EVT_CLOSE(qmMDIChildFrame::OnCloseWindow)
  EVT_SET_FOCUS(qmMDIChildFrame::OnSetFocus)
wxEND_EVENT_TABLE()

namespace {
// Close box, system menu, minimise and maximise boxes, resize border.
constexpr long kChildFrameStyle = 0x1E40;
}  // namespace

qmMDIChildFrame::qmMDIChildFrame(qmDocument* document, qmMDIFrameView* view, qmMDIParentFrame* parent,
                                 wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                                 bool addTab) {
  Create(document, view, parent, id, title, pos, size, addTab);
}

bool qmMDIChildFrame::Create(qmDocument* document, qmMDIFrameView* view, qmMDIParentFrame* parent, wxWindowID id,
                             const wxString& title, const wxPoint& pos, const wxSize& size, bool addTab) {
  document_ = document;
  view_ = view;
  const bool made = addTab ? kor::AuiMDIChildFrame::Create(parent, id, title, pos, size, kChildFrameStyle, "frame")
                           : CreateButDontAddTab(parent, id, title, pos, size, kChildFrameStyle, "frame");
  if (!made) return false;
  if (view_) view_->GetWxView()->SetFrame(this);
  parent->AddToActiveFrames(this);

  splitter_ = new qmSplitterWindow(document, view, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3DSASH | wxSP_NOBORDER);
  qmTextCtrl* pane = view_ ? view_->CreateTextCtrl(splitter_, document, GetClientSize(), 0) : nullptr;
  if (pane) {
    pane->ShowDocMap(qmConfig::Instance()->displayDocMap);
    splitter_->Initialize(pane);
    pane->SetMinSize(wxSize(100, 100));
  }
  sizer_ = new wxBoxSizer(wxVERTICAL);
  sizer_->Add(splitter_, 1, wxEXPAND);
  SetMinSize(wxSize(100, 100));
  SetSizer(sizer_);
  Layout();
  Bind(wxEVT_BUTTON, &qmMDIChildFrame::OnNotificationButton, this);
  return true;
}

bool qmMDIChildFrame::Destroy() {
  if (splitter_) splitter_->ClearView();
  view_ = nullptr;
  document_ = nullptr;
  if (auto* parent = dynamic_cast<qmMDIParentFrame*>(GetMDIParentFrame())) parent->RemoveFromActiveFrames(this);
  return kor::AuiMDIChildFrame::Destroy();
}

bool qmMDIChildFrame::TryBefore(wxEvent& event) {
  if (view_ && view_->GetWxView()->ProcessEventLocally(event)) return true;
  return kor::AuiMDIChildFrame::TryBefore(event);
}

// While the browser view covers the panes its page takes the keyboard focus: their hidden text
// control would take the window's keys and do nothing with them.
void qmMDIChildFrame::Activate() {
  kor::AuiMDIChildFrame::Activate();
  if (view_ && view_->FocusBrowserPage()) return;
  qmTextCtrl* pane = view_ ? view_->GetActivePane() : nullptr;
  if (pane && wxWindow::FindFocus() != pane) {
    pane->SetFocus();
    pane->Refresh();
  }
}

void qmMDIChildFrame::ActivatePane(int paneIndex) {
  kor::AuiMDIChildFrame::Activate();
  if (view_ && view_->FocusBrowserPage()) return;
  qmTextCtrl* pane = view_ ? view_->GetPane(paneIndex) : nullptr;
  if (pane && wxWindow::FindFocus() != pane) {
    pane->SetFocus();
    pane->Refresh();
  }
}

void qmMDIChildFrame::FocusActivePane() {
  view_->HandleSetFocus(true);
  if (view_->FocusBrowserPage()) return;
  if (qmTextCtrl* pane = view_->GetActivePane()) {
    pane->SetFocus();
    pane->Refresh();
  }
}

void qmMDIChildFrame::NextPane() {
  if (!view_) return;
  view_->HandleKillFocus(true);
  view_->ActivateNextPane();
  FocusActivePane();
}

void qmMDIChildFrame::OnSplitWindow(int mode) {
  if (!splitter_) return;
  if (splitter_->IsSplit()) {
    const int shown = splitter_->GetSplitMode();  // wxSPLIT_HORIZONTAL 1, wxSPLIT_VERTICAL 2
    qmRemoveInactivePane(*splitter_);
    if (mode == shown) {
      if (view_) view_->ShowDocMap(qmConfig::Instance()->displayDocMap);
      return;
    }
  }
  if (view_) view_->ShowDocMap(false);
  DoSplitWindow(mode);
  if (view_ && view_->OnSplitWindow()) {
    view_->HandleKillFocus(true);
    view_->ActivateNextPane();
    FocusActivePane();
  }
}

void qmMDIChildFrame::DoSplitWindow(int mode) {
  if (!splitter_) return;
  if (!splitter_->IsSplit()) splitter_->Split(mode);
  else qmRemoveInactivePane(*splitter_);
}

void qmMDIChildFrame::OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>& bookmarks) {
  DoSplitWindow(state.splitMode);
  if (view_) view_->OnSplitRestore(state, bookmarks);
}

void qmMDIChildFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (!view_) return;
  view_->GetWxView()->Activate(event.GetActive());
  if (event.GetActive() && !view_->IsSplit() && !view_->IsHexMode())
    view_->ShowDocMap(qmConfig::Instance()->displayDocMap);
  view_->RefreshAll();
}

void qmMDIChildFrame::OnCloseWindow(wxCloseEvent& event) {
  if (!view_) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  wxView* view = view_->GetWxView();
  if (event.CanVeto() && !view->Close(false)) {
    event.Veto();
    return;
  }
  const bool others = document_ && document_->GetViews().GetCount() > 1;
  const wxString name = document_ ? document_->GetFilename() : wxString();
  view->Activate(false);
  if (splitter_) splitter_->ClearView();
  view_ = nullptr;
  delete view;
  Destroy();
  if (others && wxTheApp) {
    wxCommandEvent titles(qmEVT_UPDATE_FRAME_TITLES, 0);
    titles.SetString(name);
    wxPostEvent(wxTheApp, titles);
  }
}

void qmMDIChildFrame::OnSetFocus(wxFocusEvent&) {
  if (!view_) return;
  if (view_->FocusBrowserPage()) return;
  if (qmTextCtrl* pane = view_->GetActivePane()) pane->SetFocus();
}
