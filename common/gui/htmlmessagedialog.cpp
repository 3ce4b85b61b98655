/*
 * Builds a dialog around a single web view and sends the page's new-window requests out of the
 * program. Create makes the window, then the view, then ties the view's event to OnNewWindow;
 * until it has succeeded there is no view and SetPage does nothing. The remaining handlers pass
 * their events on to the toolkit.
 */
#include "htmlmessagedialog.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "korWebView.h"

wxIMPLEMENT_DYNAMIC_CLASS(korHtmlMessageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(korHtmlMessageDialog, wxDialog)
  EVT_INIT_DIALOG(korHtmlMessageDialog::OnInitDialog)
  EVT_WINDOW_CREATE(korHtmlMessageDialog::OnCreate)
  EVT_SHOW(korHtmlMessageDialog::OnShowWindow)
  EVT_SIZE(korHtmlMessageDialog::OnSize)
wxEND_EVENT_TABLE()

korHtmlMessageDialog::korHtmlMessageDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxString& name) {
  // Create can return before it assigns the view, so the pointer is made null first.
  Init();
  Create(parent, id, title, pos, size, style, name);
}

void korHtmlMessageDialog::Init() { m_webView = nullptr; }

bool korHtmlMessageDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                  const wxSize& size, long style, const wxString& name) {
  const bool created = wxDialog::Create(parent, id, title, pos, size, style, name);
  if (!created) return false;
  // The only child: the dialog's default layout makes it fill the client area.
  m_webView = kor::NewWebView(this, wxID_ANY, wxString(), "wxWebView");
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  // The view can be null here. The return value below reports only on the dialog window, so
  // callers that need the page must check GetWebView.
  if (m_webView)
    m_webView->Bind(kor::WebViewNewWindowEvent(), &korHtmlMessageDialog::OnNewWindow, this, m_webView->GetId());
  return created;
}

void korHtmlMessageDialog::SetPage(const wxString& address) {
  if (!m_webView) return;
  // A plain path becomes a file address; anything with a scheme is loaded as it is.
  if (address.StartsWith("/"))
    m_webView->LoadURL(wxFileName::FileNameToURL(wxFileName(address)));
  else
    m_webView->LoadURL(address);
}

void korHtmlMessageDialog::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
void korHtmlMessageDialog::OnCreate(wxWindowCreateEvent& event) { event.Skip(); }
void korHtmlMessageDialog::OnShowWindow(wxShowEvent& event) { event.Skip(); }
// Skip keeps the toolkit's own size handler running, which stretches the only child over the
// client area.
void korHtmlMessageDialog::OnSize(wxSizeEvent& event) { event.Skip(); }

void korHtmlMessageDialog::OnNewWindow(wxWebViewEvent& event) { wxLaunchDefaultBrowser(event.GetURL()); }
