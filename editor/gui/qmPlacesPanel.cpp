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
    BuildControls();
    return;
  }
  buildPending = true;
  BuildOnFirstShow(this);
  // Bound after the first show's handler, this one runs before it: the page the window opens
  // on is shown while the window is still being made, and its tree reads the file system after
  // the window's first paint (the pane's first paint makes it).
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    if (event.IsShown() && !ControlsBuilt()) {
      const wxWindow* top = wxGetTopLevelParent(this);
      if (top && !top->IsShown()) return;
    }
    event.Skip();
  });
}

void qmPlacesPanel::Build() {
  if (buildPending) BuildControls();
}

qmDirCtrl* qmPlacesPanel::GetDirCtrl() {
  Build();
  return dirCtrl;
}

placeListCtrl* qmPlacesPanel::GetPlacesListCtrl() {
  Build();
  return MakePlacesList();
}

korThemes::korSplitterWindow* qmPlacesPanel::GetSplitter() {
  Build();
  return splitter;
}

void qmPlacesPanel::MakeControls() {
  buildPending = false;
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
  listPanel->SetSizer(new wxBoxSizer(wxVERTICAL));

  // Unsplit, the list is hidden: it is made when the pane first splits or it is asked for.
  if (split) MakePlacesList();
  dirCtrl = new qmDirCtrl;
  long treeStyle = wxBORDER_NONE | wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_EDIT_LABELS;
  if (split) treeStyle |= wxDIRCTRL_DIR_ONLY;
  dirCtrl->Create(0, placesList, splitter, 1002, path, filter, filterIndex, wxDefaultPosition, wxDefaultSize,
                  treeStyle);
  dirCtrl->SetPlacesListMaker([this] { return MakePlacesList(); });
  if (placesList) placesList->SetColumn();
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

placeListCtrl* qmPlacesPanel::MakePlacesList() {
  if (placesList || !listPanel) return placesList;
  placesList = new placeListCtrl(2, listPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_NONE);
  listPanel->GetSizer()->Add(placesList, 1, wxEXPAND | wxLEFT, korThemes::GetDefaultMargin() / 2);
  // Made after the tree (the pane split later), the list takes its columns and the theme the
  // rest of the pane has.
  if (dirCtrl) {
    placesList->SetColumn();
    ApplyCurrentTheme(placesList);
    listPanel->Layout();
  }
  return placesList;
}

void qmPlacesPanel::Split() {
  if (!splitter || splitter->IsSplit()) return;
  MakePlacesList();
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
