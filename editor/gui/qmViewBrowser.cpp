// The browser view: the document's text shown as a web page over the view's child frame in
// place of the active pane, and reloaded from the current text on request. Turning it on or off
// writes only what the panes hold unwritten into the working file, never the user's file.
#include <wx/log.h>
#include <wx/webview.h>

#include <utility>

#include "SimpleLogger.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "WindowKeysFirst.h"
#include "commandid.h"
#include "korWebView.h"
#include "qmBrowserPage.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {
// The keys that edit or select in a page stay with it: a page of the user's may hold a field.
bool BrowserPageKeepsKey(int command) {
  switch (command) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO:
    case ID_SELECT_ALL: return true;
    default: return false;
  }
}
}  // namespace

wxWebView* qmView::GetBrowserViewCtrl() const { return static_cast<wxWebView*>(m_browserCtrl.get()); }

void qmView::OnBrowserView(wxCommandEvent&) {
  OnBrowserMode();
  if (FocusBrowserPage()) return;
  if (qmTextCtrl* ctrl = GetTextCtrl(); ctrl && !m_browserView) ctrl->SetFocus();
}

bool qmView::FocusBrowserPage() {
  wxWebView* web = GetBrowserViewCtrl();
  if (!web) return false;
  // The engine's own view takes the page's keys (arrows, a field's text) only while it has the
  // focus itself.
  platform::FocusNativeView(web, web->GetNativeBackend());
  return true;
}

bool qmView::OnBrowserMode() {
  m_browserView = !m_browserView;
  if (!m_browserView) {
    // Every pane is shown again, also one that became active while the page covered the frame.
    for (unsigned pane : m_core.GetPaneIds())
      if (qmTextCtrl* ctrl = GetTextCtrl(pane)) ctrl->Show();
    DestroyBrowserCtrl();
    return true;
  }
  m_browserTextPage = false;
  m_browserPageTheme.clear();
  ReleaseAllCarets();
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->Hide();
  qmDocument* doc = GetQMDocument();
  qmBrowserPage page;
  wxString base;
  if (doc) {
    doc->UpdateFile();
    page = qmReadBrowserPage(doc->GetEncoding(), doc->WorkingFileReader());
    base = qmBrowserBaseAddress(doc->GetFilename());
    // A page the user wrote shows as it is; a text wrapped into a page of ours takes the theme's
    // colours, as the text it stands for does.
    m_browserTextPage = !qmBrowserPageIsMarkup(doc->GetFilename(), page.utf8);
    if (m_browserTextPage) {
      page.utf8 = qmBrowserTextPage(page.utf8, qmTextCtrlCore::CurrentTheme());
      m_browserPageTheme = qmBrowserTextPageThemeScript(qmTextCtrlCore::CurrentTheme());
    } else {
      page.utf8 = qmBrowserMarkupPage(std::move(page.utf8));
    }
    if (page.truncated) {
      SimpleLogger(__FILE__, __LINE__, true)("browser view: only the first %lld bytes of %s are shown",
                                             qmBrowserPageLimit, static_cast<const char*>(doc->GetFilename().utf8_str()));
      FrameLink().ShowStatusMessage(wxString::Format(_("The browser view shows the first %lld MB of the file only."),
                                                     qmBrowserPageLimit >> 20));
    }
  }
  if (!m_childFrame) return true;
  wxWebView* web = kor::NewWebView(m_childFrame, wxID_ANY, "about:blank", "wxWebView");
  if (!web) return true;
  m_browserCtrl = web;
  // The window's command keys work with the page focused as from the text: the web engine would
  // hand them back only once the page had answered, too late for Control+Tab.
  platform::TakeWindowKeysFirst(web, web->GetNativeBackend(), BrowserPageKeepsKey);
  // Until the page paints, and below a short text, the view shows the text's background.
  if (const korThemes::Theme* theme = qmTextCtrlCore::CurrentTheme(); theme && m_browserTextPage)
    kor::SetWebViewBackground(web, korThemes::wxCol(theme->editor.plainText.background));
  kor::ServeWebViewSchemes();
  kor::SetWebViewPage(web, page.utf8, base);
  web->SetSize(0, 0, m_childFrame->GetClientSize().GetWidth(), m_childFrame->GetClientSize().GetHeight());
  web->Raise();
  m_childFrame->Bind(wxEVT_SIZE, &qmView::OnBrowserFrameSize, this);
  if (m_browserTextPage) web->Bind(kor::WebViewLoadedEvent(), &qmView::OnBrowserPageLoaded, this);
  return true;
}

void qmView::ApplyBrowserTheme() {
  wxWebView* web = GetBrowserViewCtrl();
  if (!web || !m_browserTextPage) return;
  const korThemes::Theme* theme = qmTextCtrlCore::CurrentTheme();
  const std::string script = qmBrowserTextPageThemeScript(theme);
  if (script.empty()) return;
  kor::SetWebViewBackground(web, korThemes::wxCol(theme->editor.plainText.background));
  // Before the page is there the script may reach the blank page that precedes it: the page's
  // loaded event gives it again (OnBrowserPageLoaded).
  web->RunScriptAsync(wxString::FromUTF8(script));
}

void qmView::OnBrowserPageLoaded(wxWebViewEvent& event) {
  event.Skip();
  // The address tells no load from another: a document without a file has its page at
  // "about:blank", as the blank page before it. Every load that ends takes the theme current
  // now when it is not the one the page was made in.
  if (qmBrowserTextPageThemeScript(qmTextCtrlCore::CurrentTheme()) != m_browserPageTheme) ApplyBrowserTheme();
}

bool qmView::OnBrowserRefresh() {
  if (!m_browserView) return false;
  OnBrowserMode();
  OnBrowserMode();
  return true;
}

void qmView::OnBrowserFrameSize(wxSizeEvent& event) {
  event.Skip();
  if (wxWindow* web = m_browserCtrl.get(); web && m_childFrame)
    web->SetSize(0, 0, m_childFrame->GetClientSize().GetWidth(), m_childFrame->GetClientSize().GetHeight());
}

void qmView::DestroyBrowserCtrl() {
  wxWebView* web = GetBrowserViewCtrl();
  m_browserCtrl = nullptr;
  if (!web) return;
  // The page's frame is alive while the page is.
  if (wxWindow* frame = web->GetParent()) frame->Unbind(wxEVT_SIZE, &qmView::OnBrowserFrameSize, this);
  web->Stop();
  web->Destroy();
}
