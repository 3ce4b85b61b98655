// The not-installed notice of a related program.
#include "CTW_SWNotInstalledDlg.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "twAppFunctions.h"
#include "twAppHelpers.h"
#include "twConfig.h"

// Shows a local HTML page picked by a kind number and hands each clicked link to the default
// browser. Control runs from the constructor through Create to CreateControls, which turns the
// stored kind into a page path, a title and the loaded file. The kind therefore has to be known
// before the window is built.
wxIMPLEMENT_DYNAMIC_CLASS(CTW_SWNotInstalledDlg, twDialog);

wxBEGIN_EVENT_TABLE(CTW_SWNotInstalledDlg, twDialog)
  EVT_INIT_DIALOG(CTW_SWNotInstalledDlg::OnInitDialog)
  EVT_HTML_LINK_CLICKED(ID_SWNOTINSTALLED_HTML, CTW_SWNotInstalledDlg::OnHtmlLinkClicked)
wxEND_EVENT_TABLE()

CTW_SWNotInstalledDlg::CTW_SWNotInstalledDlg(int kind, wxWindow* parent, wxWindowID id, const wxString& caption,
                                             const wxPoint& pos, const wxSize& size, long style) {
  // Init sets m_nKind to 0, so the kind is assigned after it, and before Create, whose callback
  // reads it.
  Init();
  m_nKind = kind;
  Create(parent, id, caption, pos, size, style);
}

void CTW_SWNotInstalledDlg::Init() {
  m_pHtml = nullptr;
  m_nKind = 0;
}

bool CTW_SWNotInstalledDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  // No button carries this id: Return does nothing here.
  SetAffirmativeId(wxID_CLOSE);
  return true;
}

wxString CTW_SWNotInstalledDlg::PageFor(int kind) {
  switch (kind) {
    case 0: return "ipm_WS/ipm_WS.html";
    case 1: return "ipm_SW/ipm_SW.html";
    default: return "ipm_QM/ipm_QM.html";
  }
}

wxString CTW_SWNotInstalledDlg::PagePath(int kind) {
  auto* app = twAppHelpers::Current();
  // With no current application object the locale folder is passed as an empty string.
  return twRelatedPagePath(twConfig::SharePath(false), app ? app->GetLocaleResourcePath() : wxString(), PageFor(kind));
}

void CTW_SWNotInstalledDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  // The dialog owns the HTML window as its child; proportion 1 below gives it the spare height
  // when the dialog is resized.
  m_pHtml = new wxHtmlWindow(this, ID_SWNOTINSTALLED_HTML, wxDefaultPosition, wxSize(570, 400),
                             wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER, "htmlWindow");
  top->Add(m_pHtml, 1, wxEXPAND | wxALL, 5);
  m_pagePath = PagePath(m_nKind);
  // Kinds 0 and 1 keep the caption given to Create; any other value, such as 2 or -1, gets this
  // title.
  if (m_nKind != 0 && m_nKind != 1) SetTitle(_("Quillmark is not installed"));
  m_pHtml->LoadFile(wxFileName(m_pagePath));
}

void CTW_SWNotInstalledDlg::OnHtmlLinkClicked(wxHtmlLinkEvent& event) {
  // The page stays; the address goes to the browser.
  wxLaunchDefaultBrowser(event.GetLinkInfo().GetHref());
}
