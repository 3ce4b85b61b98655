// The notice that a related program is not installed: a local page about it, whose links open
// in the default browser.
#pragma once
#include "twDialog.h"

class wxHtmlWindow;
class wxHtmlLinkEvent;

enum : int { ID_SWNOTINSTALLED_HTML = 10414 };

class CTW_SWNotInstalledDlg : public twDialog {
 public:
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

  CTW_SWNotInstalledDlg() { Init(); }
  // kind: 0 the security tool, 1 the file finder, anything else the editor.
  CTW_SWNotInstalledDlg(int kind, wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(342, 200),
                        long style = kStyle);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  void OnHtmlLinkClicked(wxHtmlLinkEvent& event);

  // The page shown for a kind, below the resource folder: "ipm_WS/ipm_WS.html" and so on.
  static wxString PageFor(int kind);
  // The page file of a kind: under the interface language's resource folder when there is one,
  // else under the shared resources folder.
  static wxString PagePath(int kind);
  // The page file the dialog loaded.
  const wxString& GetPagePath() const { return m_pagePath; }
  wxHtmlWindow* GetHtmlWindow() const { return m_pHtml; }

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  wxHtmlWindow* m_pHtml = nullptr;
  int m_nKind = 0;
  wxString m_pagePath;

  wxDECLARE_DYNAMIC_CLASS(CTW_SWNotInstalledDlg);
  wxDECLARE_EVENT_TABLE();
};
