// A plain dialog that shows one web page (a local HTML file) in the platform's web view. Links
// that the page opens in a new window go to the user's default browser; the page stays.
#pragma once
#include <wx/dialog.h>

class wxWebView;
class wxWebViewEvent;

class korHtmlMessageDialog : public wxDialog {
 public:
  korHtmlMessageDialog() { Init(); }
  korHtmlMessageDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
              const wxString& name = wxDialogNameStr);

  // Loads the address (callers pass the path or file URL of a local HTML file).
  void SetPage(const wxString& address);
  wxWebView* GetWebView() const { return m_webView; }

 protected:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCreate(wxWindowCreateEvent& event);
  void OnShowWindow(wxShowEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnNewWindow(wxWebViewEvent& event);

 private:
  wxWebView* m_webView = nullptr;

  wxDECLARE_DYNAMIC_CLASS(korHtmlMessageDialog);
  wxDECLARE_EVENT_TABLE();
};
