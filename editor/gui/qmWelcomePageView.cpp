// The welcome page's view and its tab with the web view.
#include "qmWelcomePageView.h"

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <algorithm>

#include "SimpleLogger.h"
#include "WindowKeysFirst.h"
#include "commandid.h"
#include "korWebView.h"
#include "qmConfig.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMDIParentFrame.h"
#include "qmMain.h"
#include "qmWelcomePageDoc.h"
#include "qmWelcomePageText.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmWelcomePageView, wxView);

namespace {
// The background of the welcome page's style sheet, which the tab and its web view show until
// the page paints.
wxColour WelcomePageBackground() { return wxColour(0x14, 0x14, 0x14); }
// The pause before the next step towards the first web view: none, only the turn of the event
// loop the timer makes, in which the display's events come first.
constexpr int kWelcomePrepareStepMs = 0;
// The pause before asking again while the web engine's libraries load on their worker.
constexpr int kWelcomeEngineWaitMs = 5;
// Keys the page keeps although the window binds them: copying and selecting the page's own text.
bool WelcomePageKeepsKey(int command) { return command == ID_EDIT_COPY || command == ID_SELECT_ALL; }
}  // namespace

bool qmWelcomePageView::OnCreate(wxDocument* doc, long flags) {
  (void)doc;
  (void)flags;
  auto* parent = dynamic_cast<qmMDIParentFrame*>(qmWin());
  if (!parent) return false;
  frame_ = new qmWelcomePageChildFrame(parent, this);
  SetFrame(frame_);
  return true;
}

void qmWelcomePageView::OnDraw(wxDC* dc) { (void)dc; }

bool qmWelcomePageView::OnClose(bool deleteWindow) {
  if (deleteWindow && frame_) {
    qmWelcomePageChildFrame* frame = frame_;
    frame_ = nullptr;
    SetFrame(nullptr);
    frame->Destroy();
  }
  return true;
}

wxBEGIN_EVENT_TABLE(qmWelcomePageChildFrame, kor::AuiMDIChildFrame)
  EVT_ACTIVATE(qmWelcomePageChildFrame::OnActivate)
  EVT_CLOSE(qmWelcomePageChildFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

qmWelcomePageChildFrame::qmWelcomePageChildFrame(qmMDIParentFrame* parent, qmWelcomePageView* view)
    : view_(view), prepareStep_(this) {
  Create(parent);
}

bool qmWelcomePageChildFrame::Create(qmMDIParentFrame* parent) {
  if (!kor::AuiMDIChildFrame::Create(parent, wxID_ANY, _("Welcome"))) return false;
  // The web view comes once the tab has been painted: making the first one loads the web
  // engine, which at start-up would otherwise hold up the window's first paint by the time it
  // takes. The tab is there at once; a tab that opens behind others makes its page when it is
  // first shown. Until the page is there the tab has the page's own background (its style
  // sheet's), not a light panel flashing up before a dark page.
  SetBackgroundColour(WelcomePageBackground());
  Bind(wxEVT_PAINT, &qmWelcomePageChildFrame::OnFirstPaint, this);
  Bind(wxEVT_TIMER, &qmWelcomePageChildFrame::OnPrepareStep, this, prepareStep_.GetId());
  parent->AddToActiveFrames(this);
  return true;
}

void qmWelcomePageChildFrame::OnFirstPaint(wxPaintEvent& event) {
  (void)event;
  { wxPaintDC dc(this); }
  Unbind(wxEVT_PAINT, &qmWelcomePageChildFrame::OnFirstPaint, this);
  CallAfter(&qmWelcomePageChildFrame::CreateWebView);
}

void qmWelcomePageChildFrame::CreateWebView() {
  // A tab closed before its turn came makes none.
  if (webView_ || !view_ || IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(this))) return;
  // Making the web view holds this thread for a while (the first one loads the web engine and
  // starts it): a tab put behind another one before its turn came, as when the user goes on to
  // a file's tab at once, makes it when it is next painted, not in front of the paint of the tab
  // now shown.
  if (!IsShownOnScreen()) {
    Unbind(wxEVT_PAINT, &qmWelcomePageChildFrame::OnFirstPaint, this);
    Bind(wxEVT_PAINT, &qmWelcomePageChildFrame::OnFirstPaint, this);
    return;
  }
  // The first web view of the process comes in steps (the engine's libraries, then its first
  // view), the next one from a timer: the event loop takes in what came during a step (a click
  // on another tab) before it, and a tab that went behind meanwhile goes on when it is shown
  // again. (Not from the toolkit's idle handling, which goes on with what was asked for in it
  // without reading the display: the click then waited for every step.)
  // The web engine's libraries load on a worker, while this thread goes on with what the user
  // does meanwhile (a click on another tab). Not before the window's first paint is over: a thread
  // started meanwhile (the text library starts some to paint) waits for a load in progress.
  kor::LoadWebEngineAhead();
  if (!kor::PrepareWebViewsStep()) {
    prepareStep_.StartOnce(kor::WebViewsWaitForEngine() ? kWelcomeEngineWaitMs : kWelcomePrepareStepMs);
    return;
  }
  webView_ = kor::NewWebView(this, wxID_ANY, "about:blank", "wxWebView");
  if (!webView_) {
    SimpleLogger(__FILE__, __LINE__, true)("The welcome page has no web view to show it in.");
    return;
  }
  // The engine's own white would flash up before the dark page paints.
  kor::SetWebViewBackground(webView_, WelcomePageBackground());
  // The window's command keys work with the page focused as from any other control: the web
  // engine would hand them back only once the page had answered, too late for Control+Tab.
  platform::TakeWindowKeysFirst(webView_, webView_->GetNativeBackend(), WelcomePageKeepsKey);
  // The "memory" scheme reads the toolkit's in-memory files, where the page was published
  // (served by the steps above; a failure there is tried again).
  kor::ServeWebViewSchemes();
  webView_->Bind(kor::WebViewErrorEvent(), &qmWelcomePageChildFrame::OnError, this);
  webView_->Bind(kor::WebViewTitleChangedEvent(), &qmWelcomePageChildFrame::OnTitleChanged, this);
  webView_->Bind(kor::WebViewNavigatingEvent(), &qmWelcomePageChildFrame::OnNavigating, this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(webView_, 1, wxEXPAND);
  SetSizer(sizer);
  Layout();
  webView_->LoadURL("memory:korwelcome.html");
}

void qmWelcomePageChildFrame::OnPrepareStep(wxTimerEvent& event) {
  (void)event;
  CreateWebView();
}

bool qmWelcomePageChildFrame::Destroy() {
  prepareStep_.Stop();
  webView_ = nullptr;
  if (view_) view_->ForgetChildFrame();
  view_ = nullptr;
  if (auto* parent = dynamic_cast<qmMDIParentFrame*>(GetMDIParentFrame())) parent->RemoveFromActiveFrames(this);
  // The window no longer shows the page: once its view and document are gone, it is titled
  // for what is current then (nothing, when this was the last tab).
  if (auto* main = dynamic_cast<qmMain*>(GetMDIParentFrame()))
    if (!main->IsBeingDeleted())
      main->CallAfter([main] {
        if (!main->IsBeingDeleted()) main->SetTitle(static_cast<wxView*>(nullptr));
      });
  return kor::AuiMDIChildFrame::Destroy();
}

void qmWelcomePageChildFrame::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (view_) view_->Activate(event.GetActive());
}

void qmWelcomePageChildFrame::OnCloseWindow(wxCloseEvent& event) {
  (void)event;
  qmWelcomePageView* view = view_;
  if (view) {
    view->Activate(false);
    view->ForgetChildFrame();
    view->SetFrame(nullptr);
    view_ = nullptr;
    // The document goes with its last view.
    delete view;
  }
  Destroy();
}

void qmWelcomePageChildFrame::OnError(wxWebViewEvent& event) { (void)event; }

void qmWelcomePageChildFrame::OnTitleChanged(wxWebViewEvent& event) { OnTitle(event.GetString()); }

void qmWelcomePageChildFrame::OnNavigating(wxWebViewEvent& event) {
  if (!OnNavigation(event.GetURL())) event.Veto();
}

void qmWelcomePageChildFrame::OnTitle(const wxString& title) {
  const qmWelcomePageSignal signal = qmWelcomePageSignalOf(title);
  if (signal.kind == qmWelcomePageSignal::Check) {
    if (qmConfig* config = qmConfig::Instance()) config->doNotShowTheWelcomePage = signal.checked ? 0 : 1;
    return;
  }
  if (signal.kind != qmWelcomePageSignal::Link) return;
  // Only the page's own links reach the browser, and only as web addresses: a title the page
  // did not make from one of them opens nothing.
  const std::vector<wxString>& targets = qmWelcomePageDoc::PublishedLinkTargets();
  const bool own = std::find(targets.begin(), targets.end(), signal.target) != targets.end();
  if (!own || !(signal.target.StartsWith("https://") || signal.target.StartsWith("http://"))) {
    SimpleLogger(__FILE__, __LINE__, true)("The welcome page asked to open an address that is not one of its links.");
    return;
  }
  if (auto* main = dynamic_cast<qmMain*>(GetMDIParentFrame()))
    main->OpenHelpAddress(signal.target);
  else
    wxLaunchDefaultBrowser(signal.target);
}

bool qmWelcomePageChildFrame::OnNavigation(const wxString& address) {
  const qmWelcomePageNavigation navigation = qmWelcomePageNavigationOf(address);
  if (navigation.allowed) return true;
  if (!navigation.file.empty()) {
    if (wxWindow* parent = GetMDIParentFrame()) {
      auto* record = new OPENFILE_EVENT;
      record->path = navigation.file;
      qmQueueRecordEvent(parent->GetEventHandler(), qmEVT_OPENFILE, -1, record);
    }
  }
  return false;
}
