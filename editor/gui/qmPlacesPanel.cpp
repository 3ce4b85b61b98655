// The places pane (see qmPlacesPanel.h).
#include "qmPlacesPanel.h"

#include <wx/filename.h>
#include <wx/sizer.h>

#include "ThemeColorsWx.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmDirCtrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmPlacesPanel, korThemes::korPanel);

qmPlacesPanel::qmPlacesPanel() = default;

qmPlacesPanel::qmPlacesPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             bool deferred)
    : korThemes::korPanel(0, parent, id, pos, size, style) {
  if (!deferred) {
    Build();
    return;
  }
  Bind(wxEVT_IDLE, &qmPlacesPanel::OnFirstIdle, this);
}

void qmPlacesPanel::OnFirstIdle(wxIdleEvent& event) {
  event.Skip();
  Build();
}

void qmPlacesPanel::Build() {
  if (splitter) return;
  Unbind(wxEVT_IDLE, &qmPlacesPanel::OnFirstIdle, this);
  qmConfig* config = qmConfig::Instance();
  const wxString path = config->defaultExplorerPath;
  if (config->explorerFilter.empty() || config->explorerFilter.Find('|') == wxNOT_FOUND)
    config->explorerFilter = _("All files (*)|*");
  const wxString filter = config->explorerFilter;
  const int filterIndex = config->defaultExplorerFilter;
  const bool split = config->placesSplit;

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  splitter = new korThemes::korSplitterWindow(0, this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxSP_3DSASH | wxBORDER_NONE);
  sizer->Add(splitter, 1, wxEXPAND, 0);
  splitter->SetSashGravity(0.5);

  listPanel = new korThemes::korPanel(0, splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxBORDER_NONE);
  auto* listSizer = new wxBoxSizer(wxVERTICAL);
  listPanel->SetSizer(listSizer);
  placesList = new placeListCtrl(2, listPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_NONE);
  listSizer->Add(placesList, 1, wxEXPAND | wxLEFT, korThemes::GetDefaultMargin() / 2);

  dirCtrl = new qmDirCtrl;
  long treeStyle = wxBORDER_NONE | wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_EDIT_LABELS;
  if (split) treeStyle |= wxDIRCTRL_DIR_ONLY;
  dirCtrl->Create(0, placesList, splitter, 1002, path, filter, filterIndex, wxDefaultPosition, wxDefaultSize,
                  treeStyle);
  placesList->SetColumn();
  dirCtrl->ShowHidden(config->explorerShowHiddenFiles);

  splitter->SetMinimumPaneSize(150);
  splitter->SplitHorizontally(dirCtrl, listPanel, 0);
  splitter->SetMinimumPaneSize(60);
  if (!split) splitter->Unsplit(listPanel);
  SetSizer(sizer);
  Layout();
  if (pathPending) {
    pathPending = false;
    SetPath(pendingPath);
  }
}

void qmPlacesPanel::Split() {
  if (!splitter || splitter->IsSplit()) return;
  listPanel->Show();
  splitter->SplitHorizontally(dirCtrl, listPanel, 0);
}

void qmPlacesPanel::UnSplit() {
  if (splitter && splitter->IsSplit()) splitter->Unsplit(listPanel);
}

void qmPlacesPanel::SetPath(const wxString& path) {
  if (!dirCtrl) {
    pendingPath = path;
    pathPending = true;
    return;
  }
  dirCtrl->SetPath(path);
  if (!placesList || !qmConfig::Instance()->placesSplit) return;
  wxFileName name(path);
  name.MakeAbsolute();
  const wxString full = name.GetFullPath();
  if (full.empty() || !wxFileName::DirExists(full)) return;
  wxString pattern;
  dirCtrl->GetFilters(pattern);
  placesList->ListingDirectory(full, pattern, true);
}
