// The welcome page's view and its tab: a child frame of the main window holding a web view on
// "memory:korwelcome.html". The frame turns the page's signals (its title) into editor actions:
// the start-up setting, the page's own web links opened in the browser; and it keeps the web
// view on the page's own files, handing a file address to the editor instead.
#pragma once
#include <wx/docview.h>
#include <wx/timer.h>

#include "AuiMDIChildFrame.h"

class qmMDIParentFrame;
class qmWelcomePageChildFrame;
class wxWebView;
class wxWebViewEvent;

class qmWelcomePageView : public wxView {
 public:
  qmWelcomePageView() = default;
  // Makes the tab in the main window and takes it as the view's frame.
  bool OnCreate(wxDocument* doc, long flags) override;
  // The web view paints the page.
  void OnDraw(wxDC* dc) override;
  // Closing with the window destroys the tab.
  bool OnClose(bool deleteWindow) override;

  qmWelcomePageChildFrame* GetChildFrame() const { return frame_; }
  // The tab is gone (it destroyed itself).
  void ForgetChildFrame() { frame_ = nullptr; }

 private:
  qmWelcomePageChildFrame* frame_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(qmWelcomePageView);
};

class qmWelcomePageChildFrame : public kor::AuiMDIChildFrame {
 public:
  qmWelcomePageChildFrame(qmMDIParentFrame* parent, qmWelcomePageView* view);
  bool Create(qmMDIParentFrame* parent);
  bool Destroy() override;

  // The page's title changed: a signal when it begins with "0:" or "1:".
  void OnTitle(const wxString& title);
  // A navigation of the web view; false when it is refused.
  bool OnNavigation(const wxString& address);

  // Null until the tab was first painted (the web view is made after it).
  wxWebView* GetWebView() const { return webView_; }
  // Makes the web view on the page, which the tab's first paint asks for, while the tab is
  // shown: the first web view of the process in steps, a turn of the event loop between them,
  // going on after each while the tab is still shown; a tab that is not shown (another tab came forward)
  // goes on when it is next painted.
  void CreateWebView();
  qmWelcomePageView* GetView() const { return view_; }

 protected:
  void OnActivate(wxActivateEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnError(wxWebViewEvent& event);
  void OnTitleChanged(wxWebViewEvent& event);
  void OnNavigating(wxWebViewEvent& event);

 private:
  // The tab's first paint: the web view is made after it.
  void OnFirstPaint(wxPaintEvent& event);
  // The next step towards the web view.
  void OnPrepareStep(wxTimerEvent& event);

  qmWelcomePageView* view_ = nullptr;
  wxWebView* webView_ = nullptr;
  // Starts the next step towards the first web view of the process.
  wxTimer prepareStep_;

  wxDECLARE_EVENT_TABLE();
};
