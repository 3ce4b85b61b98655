// The bridge between a document tab and its editor view.
#include "qmViewFrameAdapter.h"

#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

wxView* qmViewFrameAdapter::GetWxView() { return &view_; }

qmTextCtrl* qmViewFrameAdapter::GetActivePane() { return view_.GetActivePane(); }

bool qmViewFrameAdapter::FocusBrowserPage() { return view_.FocusBrowserPage(); }

// Only 0 and 1 name a pane. The test runs on the signed index, before the cast: -1 would otherwise
// turn into a huge unsigned pane number, and here it gives null.
qmTextCtrl* qmViewFrameAdapter::GetPane(int index) {
  return index == 0 || index == 1 ? view_.GetPane(unsigned(index)) : nullptr;
}

bool qmViewFrameAdapter::IsSplit() const { return view_.IsSplit(); }

// Hex mode belongs to a pane, not to the whole view, so in a split view the answer can change when
// the other pane becomes active.
bool qmViewFrameAdapter::IsHexMode() const { return view_.IsHexModeOnPane(view_.GetActivePaneId()); }

void qmViewFrameAdapter::ActivateNextPane() { view_.ActivateNextPane(); }

void qmViewFrameAdapter::HandleSetFocus(bool fromKeyboard) { view_.HandleSetFocus(fromKeyboard); }

void qmViewFrameAdapter::HandleKillFocus(bool fromKeyboard) { view_.HandleKillFocus(fromKeyboard); }

qmTextCtrl* qmViewFrameAdapter::CreateTextCtrl(wxWindow* parent, qmDocument* document, const wxSize& size,
                                               int splitMode) {
  return view_.CreateTextCtrl(parent, document, size, splitMode);
}

void qmViewFrameAdapter::DestroyTextCtrl(qmTextCtrl* ctrl) {
  // The view reads a null control as "every pane"; the frame means "not a pane".
  if (ctrl) view_.DestroyTextCtrl(ctrl);
}

bool qmViewFrameAdapter::OnSplitWindow() { return view_.OnSplitWindow(); }

// The split mode handed on is the one the view has at the time of the call; it is not taken from
// the state argument.
void qmViewFrameAdapter::OnSplitRestore(const FILESTATE& state, const std::vector<BOOKMARK>& bookmarks) {
  view_.SplitRestore(view_.GetSplitMode(), state, bookmarks);
}

void qmViewFrameAdapter::ShowDocMap(bool show) { view_.ShowDocMap(show); }

// A pane id may have no control, so each one is tested. Refresh only marks the control for
// repainting, which happens later in the event loop.
void qmViewFrameAdapter::RefreshAll() {
  for (unsigned pane : view_.GetPaneIds())
    if (qmTextCtrl* ctrl = view_.GetPane(pane)) ctrl->Refresh();
}

// The adapter is built in the initializer list because Create takes its address. Without a view,
// Create gets a null adapter. The adapter holds a plain reference and does not own the view.
qmViewChildFrame::qmViewChildFrame(qmDocument* document, qmView* view, qmMDIParentFrame* parent,
                                   const wxString& title, bool addTab, const wxSize& size)
    : adapter_(view ? std::make_unique<qmViewFrameAdapter>(*view) : nullptr) {
  Create(document, adapter_.get(), parent, wxID_ANY, title, wxDefaultPosition, size, addTab);
}
