// A document and its view in a plain frame on the screen, for the view's window tests: the
// frame link the view asks for its frame, and the opening and closing of the view.
#pragma once
#include <functional>
#include <string>

#include <wx/frame.h>
#include <wx/splitter.h>
#include <wx/weakref.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace qmtest {

class ViewTestFrameLink : public qmViewFrameLink {
 public:
  explicit ViewTestFrameLink(bool statusBar = false, const wxSize& size = wxSize(640, 460))
      : statusBar_(statusBar), size_(size) {}
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), size_);
    if (statusBar_) frame->CreateStatusBar();
    return frame;
  }
  wxFrame* frame = nullptr;

 private:
  bool statusBar_;
  wxSize size_;
};

// A view's frame that offers every event to the view first, as a document tab of the main
// window does, so that the events of the view's controls reach it; not once the view is gone.
class RoutingFrame : public wxFrame {
 public:
  RoutingFrame(qmView* view, const wxSize& size)
      : wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), size), view_(view) {}

 protected:
  bool TryBefore(wxEvent& event) override {
    if (view_ && view_->ProcessEventLocally(event)) return true;
    return wxFrame::TryBefore(event);
  }

 private:
  wxWeakRef<qmView> view_;
};

// Opens each view in a routing frame of 600 by 400.
class RoutingFrameLink : public ViewTestFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView* view) override {
    frame = new RoutingFrame(view, wxSize(600, 400));
    return frame;
  }
};

// Opens `path` (UTF-8 text) in a new document and view with `frames` as the views' frame link,
// `prepare` run on the document after it opened; the view's first pane of `paneSize` is shown.
// Fails the calling test on any step.
inline void OpenViewInFrame(const std::string& path, ViewTestFrameLink& frames, const wxSize& paneSize,
                            qmDocument*& doc, qmView*& view, qmTextCtrl*& pane,
                            const std::function<void(qmDocument&)>& prepare = {}) {
  qmView::SetFrameLink(&frames);
  doc = new qmDocument;
  doc->openEncoding = qmENCODING_UTF8;
  ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  if (prepare) prepare(*doc);
  view = new qmView;
  view->SetDocument(doc);
  ASSERT_TRUE(view->OnCreate(doc, 0));
  pane = view->CreateTextCtrl(view->GetChildFrame(), doc, paneSize, 0);
  ASSERT_NE(pane, nullptr);
  ShowOnScreen(view->GetChildFrame());
  view->GetChildFrame()->SendSizeEvent();
  Settle(200);
}

// Opens `path` (UTF-8 text) in `doc`, a new document, and a new view with `frames` as the views'
// frame link; the view's first pane of `paneSize` is shown in a splitter window, as a view's
// child frame holds it, with the file type's settings put on it. Fails the calling test on any
// step.
inline void OpenViewInSplitter(const std::string& path, qmViewFrameLink& frames, const wxSize& paneSize,
                               qmDocument* doc, qmView*& view, qmTextCtrl*& pane) {
  qmView::SetFrameLink(&frames);
  doc->openEncoding = qmENCODING_UTF8;
  ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  view = new qmView;
  view->SetDocument(doc);
  ASSERT_TRUE(view->OnCreate(doc, 0));
  auto* splitter = new wxSplitterWindow(view->GetChildFrame(), wxID_ANY);
  pane = view->CreateTextCtrl(splitter, doc, paneSize, 0);
  ASSERT_NE(pane, nullptr);
  splitter->Initialize(pane);
  ShowOnScreen(view->GetChildFrame());
  view->GetChildFrame()->SendSizeEvent();
  view->SetFileTypeSettingsOnPane(0, 0);
  Settle(200);
}

// Closes the view without asking to save and gives the views their default frame link back.
inline void CloseViewInFrame(qmDocument* doc, qmView*& view) {
  if (view) {
    if (doc) doc->Modify(false);
    view->OnClose(true);
    delete view;
    view = nullptr;
  }
  qmView::SetFrameLink(nullptr);
}

// Sends a menu command to the view from its frame, as the menu does; true when the view used it.
inline bool SendViewCommand(qmView* view, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(view->GetChildFrame());
  const bool handled = view->ProcessEventLocally(event);
  return handled && !event.GetSkipped();
}

}  // namespace qmtest
