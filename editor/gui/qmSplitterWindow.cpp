// The splitter of a document tab.
#include "qmSplitterWindow.h"

#include "qmMDIFrameView.h"
#include "qmTextCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmSplitterWindow, korThemes::korSplitterWindow);

wxBEGIN_EVENT_TABLE(qmSplitterWindow, korThemes::korSplitterWindow)
  EVT_SPLITTER_DCLICK(wxID_ANY, qmSplitterWindow::OnDblClick)
  EVT_SPLITTER_UNSPLIT(wxID_ANY, qmSplitterWindow::OnUnsplit)
wxEND_EVENT_TABLE()

qmSplitterWindow::qmSplitterWindow(qmDocument* document, qmMDIFrameView* view, wxWindow* parent, wxWindowID id,
                                   const wxPoint& pos, const wxSize& size, long style) {
  Create(document, view, parent, id, pos, size, style);
}

bool qmSplitterWindow::Create(qmDocument* document, qmMDIFrameView* view, wxWindow* parent, wxWindowID id,
                              const wxPoint& pos, const wxSize& size, long style) {
  document_ = document;
  view_ = view;
  parent_ = parent;
  const bool ok = korThemes::korSplitterWindow::Create(1, parent, id, pos, size, style);
  SetSashGravity(0.5);
  return ok;
}

void qmSplitterWindow::Split(int mode) {
  if (!view_ || !document_) return;
  const wxSize client = GetClientSize();
  qmTextCtrl* active = view_->GetActivePane();
  if (!active) return;
  const bool horizontal = mode == 1;
  const wxSize size = horizontal ? wxSize(client.x, client.y / 2) : wxSize(client.x / 2, client.y);
  qmTextCtrl* second = view_->CreateTextCtrl(this, document_, size, horizontal ? 1 : 2);
  if (!second) return;
  if (horizontal) SplitHorizontally(active, second, 0);
  else SplitVertically(active, second, 0);
  const wxSize least = horizontal ? wxSize(100, 50) : wxSize(50, 100);
  active->SetMinSize(least);
  second->SetMinSize(least);
}

void qmRemoveInactivePane(qmSplitterWindow& splitter) {
  qmMDIFrameView* view = splitter.GetView();
  if (!view || !splitter.IsSplit()) return;
  wxWindow* first = splitter.GetWindow1();
  wxWindow* removed = first == view->GetActivePane() ? splitter.GetWindow2() : first;
  splitter.Unsplit(removed);
  view->DestroyTextCtrl(dynamic_cast<qmTextCtrl*>(removed));
}

void qmSplitterWindow::OnDblClick(wxSplitterEvent&) { qmRemoveInactivePane(*this); }

void qmSplitterWindow::OnUnsplit(wxSplitterEvent& event) {
  if (view_) view_->DestroyTextCtrl(dynamic_cast<qmTextCtrl*>(event.GetWindowBeingRemoved()));
}
