// The File View tree of the places pane (see qmDirCtrl.h).
#include "qmDirCtrl.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/treectrl.h>

#include "korBitmapButton.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmTreeCtrl.h"
#include "wxTrimBoth.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmDirCtrl, korThemes::korDirCtrl);

namespace {

constexpr int kMargin = 4;
constexpr int kButtonWidth = 26;
constexpr int kComboHeight = 22;

// Sets a flag for the life of the object.
struct Guard {
  explicit Guard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Guard() { flag_ = old_; }
  bool& flag_;
  bool old_;
};

wxString FullPathOf(const wxString& path) {
  if (path.empty()) return path;
  wxFileName name(path);
  name.MakeAbsolute();
  return name.GetFullPath();
}

}  // namespace

qmDirCtrl::qmDirCtrl() = default;

void qmDirCtrl::Create(int themeId, placeListCtrl* placesList, wxWindow* parent, wxWindowID id, const wxString& dir,
                       const wxString& filter, int defaultFilter, const wxPoint& pos, const wxSize& size, long style) {
  SetThemeContext(themeId);
  if (!korThemes::korDirCtrl::Create(parent, id, dir, pos, size, style, filter, defaultFilter)) return;
  ApplyThemeLocal();
  placesList_ = placesList;
  wxTreeCtrl* tree = GetTreeCtrl();
  tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_MULTIPLE);
  tree->Bind(wxEVT_TREE_ITEM_EXPANDED, &qmDirCtrl::OnTreeExpanded, this);
  tree->Bind(wxEVT_TREE_SEL_CHANGED, &qmDirCtrl::OnTreeSelected, this);
  tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &qmDirCtrl::OnItemActivatedTree, this);
  splitButton_ = new korThemes::korBitmapButton(0, this, wxID_ANY, wxPoint(0, 0), wxBitmap(16, 16), wxDefaultPosition,
                                                wxDefaultSize, wxBORDER_NONE);
  SetSplitImage(qmConfig::Instance()->placesSplit);
  splitButton_->SetToolTip(_("Split Window"));
  splitButton_->Bind(wxEVT_BUTTON, &qmDirCtrl::OnButtonClicked, this);
  unsplitStyle_ = style & ~wxDIRCTRL_DIR_ONLY;
  splitStyle_ = style | wxDIRCTRL_DIR_ONLY;
  DoResize();
}

void qmDirCtrl::SetSplitImage(bool split) {
  if (!splitButton_) return;
  splitButton_->SetBitmap(
      wxArtProvider::GetBitmap(split ? wxART_FILE_OPEN : wxART_FOLDER, wxART_CMN_DIALOG, wxSize(16, 16)));
  splitButton_->SetBitmapPosition(wxLEFT);
}

void qmDirCtrl::DoResize() {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !GetThemedFilterList()) return korThemes::korDirCtrl::DoResize();
  const wxSize client = GetClientSize();
  int x = client.x - kMargin;
  if (splitButton_) {
    x -= kButtonWidth;
    splitButton_->SetSize(x, kMargin, kButtonWidth, kComboHeight);
    x -= kMargin;
  }
  x -= kMargin;
  GetThemedFilterList()->SetSize(kMargin, kMargin, std::max(x, 0), kComboHeight);
  const int top = kComboHeight + 2 * kMargin;
  tree->SetSize(0, top, client.x, std::max(client.y - top, 0));
}

wxString qmDirCtrl::GetPath() const {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree) return wxString();
  wxTreeItemId item;
  if (tree->HasFlag(wxTR_MULTIPLE)) {
    wxArrayTreeItemIds chosen;
    if (tree->GetSelections(chosen) > 0) item = chosen[0];
  } else {
    item = tree->GetSelection();
  }
  auto* data = item.IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(item)) : nullptr;
  return data ? data->m_path : wxString();
}

wxString qmDirCtrl::GetFilePath() const {
  const wxString path = GetPath();
  return wxFileName::DirExists(path) ? wxString() : path;
}

wxString qmDirCtrl::GetPathExpand(bool& expanded) const {
  wxTreeCtrl* tree = GetTreeCtrl();
  const wxString path = GetPath();
  if (path.empty() || !tree) return path;
  wxArrayTreeItemIds chosen;
  wxTreeItemId item = tree->HasFlag(wxTR_MULTIPLE) ? (tree->GetSelections(chosen) ? chosen[0] : wxTreeItemId())
                                                   : tree->GetSelection();
  if (auto* data = item.IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(item)) : nullptr)
    expanded = data->m_isExpanded;
  return path;
}

wxString qmDirCtrl::GetFirstVisiblePath() const {
  wxTreeCtrl* tree = GetTreeCtrl();
  const wxTreeItemId item = tree ? tree->GetFirstVisibleItem() : wxTreeItemId();
  auto* data = item.IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(item)) : nullptr;
  return data ? data->m_path : wxString();
}

void qmDirCtrl::GetFilters(wxString& pattern) const {
  korThemes::korDirFilterListCtrl* filters = GetThemedFilterList();
  if (!filters) return;
  const int index = GetFilterIndex();
  if (index < 0 || index >= static_cast<int>(filters->GetCount())) return;
  const wxString label = filters->GetString(index);
  const int open = label.Find('(');
  if (open == wxNOT_FOUND) {
    pattern = label;
    return;
  }
  pattern = label.Mid(open + 1, label.length() - open - 2);
  pattern.Trim(true).Trim(false);
}

void qmDirCtrl::SetPath(const wxString& path) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (tree && tree->HasFlag(wxTR_MULTIPLE)) {
    tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() & ~wxTR_MULTIPLE);
    korThemes::korDirCtrl::SetPath(path);
    tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_MULTIPLE);
  } else {
    korThemes::korDirCtrl::SetPath(path);
  }
}

bool qmDirCtrl::SelectDir(const wxString& path, bool expand) {
  if (!GetTreeCtrl()) return false;
  Guard guard(guard_);
  if (expand) ExpandPath(path);
  UnselectAll();
  SelectPath(path, true);
  return true;
}

void qmDirCtrl::SelectItem(wxString& path) {
  if (!GetTreeCtrl()) return;
  if (path.length() == 1 && path.Find('/') != wxNOT_FOUND) {
    UnselectAll();
    path = "/";
    SetPath(path);
    return;
  }
  Guard guard(guard_);
  ExpandPath(path.BeforeLast('/'));
  UnselectAll();
  SelectPath(path, true);
}

void qmDirCtrl::RefreshDir(const wxString& dir) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !tree->HasFlag(wxTR_MULTIPLE)) return;
  Guard guard(guard_);
  wxArrayTreeItemIds chosen;
  tree->GetSelections(chosen);
  for (const wxTreeItemId& item : chosen) {
    auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(item));
    if (!data) continue;
    if (data->m_path != dir) {
      tree->UnselectItem(item);
      continue;
    }
    tree->Collapse(item);
    tree->Expand(item);
    tree->EnsureVisible(item);
  }
}

void qmDirCtrl::OnTreeSelected(wxTreeEvent& event) {
  if (!qmConfig::Instance()->placesSplit || guard_) return event.Skip();
  if (!event.GetItem().IsOk()) return;
  auto* data = dynamic_cast<wxDirItemData*>(GetTreeCtrl()->GetItemData(event.GetItem()));
  if (data) {
    lastListed_ = data->m_path;
    const wxString path = FullPathOf(data->m_path);
    if (!path.empty() && wxFileName::DirExists(path) && placesList_) {
      wxString pattern;
      GetFilters(pattern);
      placesList_->ListingDirectory(path, pattern, data->m_isExpanded);
    }
  }
  event.Skip();
}

void qmDirCtrl::OnTreeExpanded(wxTreeEvent& event) {
  wxTreeCtrl* tree = GetTreeCtrl();
  auto* data = tree && !guard_ && event.GetItem().IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(event.GetItem()))
                                                         : nullptr;
  if (data && data->m_isDir) {
    lastListed_ = data->m_path;
    if (qmConfig::Instance()->placesSplit && placesList_) {
      wxString pattern;
      GetFilters(pattern);
      placesList_->ListingDirectory(data->m_path, pattern, true);
    }
  }
  event.Skip();
}

void qmDirCtrl::OnItemActivatedTree(wxTreeEvent& event) {
  wxTreeCtrl* tree = GetTreeCtrl();
  auto* data = tree && event.GetItem().IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(event.GetItem())) : nullptr;
  if (!data) return;
  if (data->m_isDir) {
    if (tree->IsExpanded(event.GetItem()))
      tree->Collapse(event.GetItem());
    else
      tree->Expand(event.GetItem());
  } else if (wxFileName(data->m_path).GetExt().CmpNoCase(_("prj")) == 0) {
    if (qmWin()) qmWin()->OpenProject(data->m_path);
  } else {
    qmTreeCtrl::Host().OpenDocument(data->m_path);
  }
}

void qmDirCtrl::OnButtonClicked(wxCommandEvent& event) {
  if (event.GetEventObject() == splitButton_) ToggleSplit();
  event.Skip();
}

void qmDirCtrl::ToggleSplit() {
  qmConfig* config = qmConfig::Instance();
  config->placesSplit = !config->placesSplit;
  if (qmWin()) wxQueueEvent(qmWin()->GetEventHandler(), new wxCommandEvent(qmEVT_PLACESPLIT, -1));
  bool expanded = false;
  const wxString path = FullPathOf(GetPathExpand(expanded));
  Guard guard(guard_);
  if (config->placesSplit) {
    SetSplitImage(true);
    SetWindowStyleFlag(splitStyle_);
    Refresh();
    ReCreateTree();
    const wxString folder = !path.empty() && wxFileName::DirExists(path) ? path : lastListed_;
    if (placesList_) placesList_->ListingDirectory(folder, wxString(), false);
    SelectDir(folder, expanded);
  } else {
    SetSplitImage(false);
    SetWindowStyleFlag(unsplitStyle_);
    Refresh();
    ReCreateTree();
    SelectDir(lastListed_, expanded);
  }
}
