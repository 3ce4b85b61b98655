// The favourites pane: building its row and tree, loading both stored lists, the group-name
// field, adding and removing groups and entries, and the tree's tooltips.
#include "FavoriteExp.h"

#include <algorithm>
#include <vector>

#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "commandid.h"
#include "korBitmapButton.h"
#include "korComboBox.h"
#include "ThemeColorsWx.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmMDIChildFrame.h"
#include "qmRemoteFileText.h"
#include "qmRes.h"
#include "qmToolTip.h"
#include "qmTreeCtrl.h"
#include "qmView.h"
#include "wxTrimBoth.h"

wxIMPLEMENT_DYNAMIC_CLASS(FavoriteExp, korThemes::korPanel);

wxBEGIN_EVENT_TABLE(FavoriteExp, korThemes::korPanel)
  EVT_TEXT(FavoriteExp::ID_GROUP_NAME, FavoriteExp::OnTextChange)
  EVT_TEXT_ENTER(FavoriteExp::ID_GROUP_NAME, FavoriteExp::OnAddNewItem)
  EVT_MENU(wxID_ANY, FavoriteExp::OnDefaultCommand)
wxEND_EVENT_TABLE()

namespace {

FavoriteExp::Chooser& ChooserSlot() {
  static FavoriteExp::Chooser chooser;
  return chooser;
}

// The folder the add-file command starts in: the last one it used since the program started.
wxString& LastFileFolder() {
  static wxString folder;
  return folder;
}

wxString Choose(bool folder, const wxString& start) {
  if (ChooserSlot()) return ChooserSlot()(folder, start);
  if (folder) return wxDirSelector(_("Choose a Directory..."), wxString(), wxDD_DEFAULT_STYLE);
  return wxFileSelector(_("Choose a File..."), start, wxString(), wxString(), wxFileSelectorDefaultWildcardStr, 0);
}

// A file when something follows the last path separator; a folder otherwise.
bool NamesFile(const wxString& entry) { return !entry.AfterLast(wxFileName::GetPathSeparator()).empty(); }

// The direct child of `parent` shown with exactly `text` (paths and group names may hold any
// character, so no key syntax is read into them).
wxTreeItemId ChildWithText(qmTreeCtrl& tree, const wxTreeItemId& parent, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie))
    if (tree.GetItemText(child) == text) return child;
  return wxTreeItemId();
}

// What an item stores: its text, and for a remote favourite whose account is known the account
// id, a "|" and the address, so that the favourite still names its account after a restart.
wxString StoredText(qmTreeCtrl& tree, const wxTreeItemId& item) {
  const qmTreeItemData* record = tree.GetData(item);
  if (record && record->GetItemType() == TI_REMOTE_FILE && !record->m_account.empty())
    return record->m_account + "|" + tree.GetItemText(item);
  return tree.GetItemText(item);
}

}  // namespace

void FavoriteExp::SetChooser(Chooser chooser) { ChooserSlot() = std::move(chooser); }

bool FavoriteExp::IsRemoteEntry(const wxString& entry) { return qmIsRemoteFileText(entry); }

FavoriteExp::FavoriteExp() = default;

FavoriteExp::FavoriteExp(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style) {
  Create(themeId, parent, id, pos, size, style);
}

FavoriteExp::~FavoriteExp() = default;

bool FavoriteExp::Create(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style) {
  if (!korThemes::korPanel::Create(themeId, parent, id, pos, size, style)) return false;
  themeId_ = themeId;
  toolTip_ = std::make_unique<qmToolTipGeneric>();
  BuildOnFirstShow(this);
  return true;
}

void FavoriteExp::MakeControls() {
  const int themeId = themeId_;
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, wxEXPAND, 0);

  auto* outline = new korThemes::korComboBoxOutlineContainer(themeId, this, ID_GROUP_NAME, wxString(),
                                                              wxDefaultPosition, wxSize(-1, korThemes::GetComboBoxHeight()), 0, nullptr,
                                                              wxTE_PROCESS_ENTER);
  groupName_ = outline->GetComboBox();
  groupName_->Append(_("Favorites"));
  row->Add(outline, 1, wxALL | wxALIGN_CENTER_VERTICAL, korThemes::GetDefaultMargin());

  const wxSize buttonSize(korThemes::GetSmallButtonWidth(), korThemes::GetComboBoxHeight());
  const auto makeButton = [&](int buttonId, int image, const wxPoint& offset) {
    auto* button = new korThemes::korBitmapButton(themeId, this, buttonId, offset,
                                                  qmBmpProvider::GetBmp16(static_cast<QMBMP_ID>(image), 0),
                                                  wxDefaultPosition, buttonSize);
    row->Add(button, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, korThemes::GetDefaultMargin());
    return button;
  };
  addGroup_ = makeButton(ID_ADD_GROUP, 28, wxPoint(1, 0));
  addGroup_->Enable(false);
  remove_ = makeButton(ID_REMOVE, 29, wxPoint(1, 0));
  remove_->Enable(groupName_->GetCount() >= 2);
  addEntry_ = makeButton(ID_ADD_ENTRY, 18, wxPoint(0, 0));

  tree_ = new qmTreeCtrl(themeId, this, ID_TREE, wxDefaultPosition, wxSize(325, 800),
                         wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_MULTIPLE | wxTR_HIDE_ROOT);
  column->Add(tree_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, korThemes::GetDefaultMargin());
  tree_->Bind(wxEVT_MOTION, &FavoriteExp::OnTreeCtrlMouseMotion, this);
  tree_->Bind(wxEVT_LEAVE_WINDOW, &FavoriteExp::OnTreeCtrlMouseLeaveWindow, this);
  addGroup_->Bind(wxEVT_BUTTON, &FavoriteExp::OnAddNewItem, this);
  remove_->Bind(wxEVT_BUTTON, &FavoriteExp::OnRemoveItem, this);
  addEntry_->Bind(wxEVT_BUTTON, &FavoriteExp::OnNewFileFolder, this);

  tree_->AssignFileIconListWhenShown();
  const wxTreeItemId root = tree_->AddRoot(wxString());
  const wxTreeItemId favorites = tree_->AppendItem(root, _("Favorites"), 11, 10, TI_FAV_ROOT, nullptr);
  tree_->SetItemBold(favorites);
  tree_->SelectItem(favorites);

  UpdateFavoriteItems(TI_FAV_ROOT);
  UpdateFavoriteItems(TI_FAV_GROUP);
  Layout();
}

wxTreeItemId FavoriteExp::FavoritesNode() const {
  if (!tree_ || !tree_->GetRootItem().IsOk()) return wxTreeItemId();
  wxTreeItemIdValue cookie;
  return tree_->GetFirstChild(tree_->GetRootItem(), cookie);
}

bool FavoriteExp::IsGroupName(const wxString& name) const {
  for (unsigned i = 0; i < groupName_->GetCount(); ++i)
    if (groupName_->GetString(i).IsSameAs(name, false)) return true;
  return false;
}

void FavoriteExp::UpdateFavoriteItems(int kind) {
  const qmConfig* config = qmConfig::Instance();
  const wxTreeItemId favorites = FavoritesNode();
  if (!tree_ || !favorites.IsOk() || !config) return;
  if (kind == TI_FAV_ROOT) {
    const bool expanded = tree_->IsExpanded(favorites);
    if (tree_->ItemHasChildren(favorites)) tree_->DeleteChildren(favorites);
    for (const wxString& entry : config->filesFavoriteFiles) {
      if (NamesFile(entry))
        tree_->AppendItem(favorites, entry, 2, 2, FavoriteExp::IsRemoteEntry(entry) ? TI_REMOTE_FILE : TI_FAV_FILE, nullptr);
      else
        tree_->AppendItem(favorites, entry, 0, 0, TI_FAV_FOLDER, nullptr);
    }
    if (expanded)
      tree_->Expand(favorites);
    else
      tree_->Collapse(favorites);
  } else if (kind == TI_FAV_GROUP) {
    wxTreeItemId parent = favorites;
    for (const wxString& entry : config->filesFileList) {
      if (entry.Contains("*")) {
        const wxString name = entry.BeforeLast('*');
        parent = tree_->AppendItem(tree_->GetRootItem(), name, 11, 10, TI_FAV_GROUP, nullptr);
        tree_->SetItemBold(parent);
        groupName_->Append(name);
      } else if (NamesFile(entry)) {
        tree_->AppendItem(parent, entry, 2, 2, TI_FAV_FILE, nullptr);
      } else {
        tree_->AppendItem(parent, entry, 0, 0, TI_FAV_FOLDER, nullptr);
      }
    }
  }
}

wxArrayString FavoriteExp::GetFileList(int kind) {
  // Read from the tree, which is then made from the settings when it is not made yet.
  BuildControls();
  wxArrayString list;
  const wxTreeItemId favorites = FavoritesNode();
  if (!tree_ || !favorites.IsOk()) return list;
  wxTreeItemIdValue cookie, inner;
  if (kind == TI_FAV_ROOT) {
    for (wxTreeItemId child = tree_->GetFirstChild(favorites, cookie); child.IsOk();
         child = tree_->GetNextChild(favorites, cookie))
      list.Add(StoredText(*tree_, child));
  } else if (kind == TI_FAV_GROUP) {
    const wxTreeItemId root = tree_->GetRootItem();
    for (wxTreeItemId group = tree_->GetFirstChild(root, cookie); group.IsOk(); group = tree_->GetNextChild(root, cookie)) {
      if (group == favorites || tree_->GetItemType(group) == TI_FAV_ROOT) continue;
      list.Add(tree_->GetItemText(group) + "*");
      for (wxTreeItemId child = tree_->GetFirstChild(group, inner); child.IsOk(); child = tree_->GetNextChild(group, inner))
        list.Add(StoredText(*tree_, child));
    }
  }
  return list;
}

void FavoriteExp::EnableRemoveItems(bool enable) {
  if (remove_) remove_->Enable(enable);
}

void FavoriteExp::SetFocus() {
  BuildControls();
  if (groupName_) groupName_->SetFocus();
}

void FavoriteExp::OnTextChange(wxCommandEvent&) {
  if (!groupName_ || !tree_ || !addGroup_) return;
  wxString text = groupName_->GetValue();
  wxTrimBoth(text, L" \t");
  if (text.empty()) {
    addGroup_->Enable(false);
  } else if (!IsGroupName(text)) {
    addGroup_->Enable(true);
  } else {
    addGroup_->Enable(false);
    const wxTreeItemId found = ChildWithText(*tree_, tree_->GetRootItem(), text);
    if (found.IsOk()) {
      tree_->UnselectAll();
      tree_->EnsureVisible(found);
      tree_->SelectItem(found);
    }
  }
}

void FavoriteExp::OnAddNewItem(wxCommandEvent&) {
  if (!tree_ || !groupName_ || !addGroup_ || !tree_->GetRootItem().IsOk()) return;
  wxString name = groupName_->GetValue();
  name.Trim(true);
  if (!name.empty() && !IsGroupName(name)) {
    const wxTreeItemId group = tree_->AppendItem(tree_->GetRootItem(), name, 11, 10, TI_FAV_GROUP, nullptr);
    tree_->SetItemBold(group);
    groupName_->Append(name);
  }
  addGroup_->Enable(false);
}

void FavoriteExp::OnRemoveItem(wxCommandEvent&) {
  if (!tree_) return;
  wxArrayTreeItemIds selected;
  tree_->GetSelections(selected);
  const wxTreeItemId favorites = FavoritesNode();
  // An item inside another selected item goes with it; the "Favorites" node itself stays the
  // root's first child and only loses its entries.
  std::vector<wxTreeItemId> doomed;
  for (const wxTreeItemId& item : selected) {
    bool inside = false;
    for (wxTreeItemId up = tree_->GetItemParent(item); up.IsOk() && !inside; up = tree_->GetItemParent(up))
      inside = std::find(selected.begin(), selected.end(), up) != selected.end();
    if (!inside) doomed.push_back(item);
  }
  for (const wxTreeItemId& item : doomed) {
    if (tree_->ItemHasChildren(item)) tree_->DeleteChildren(item);
    if (item != favorites) tree_->Delete(item);
  }
}

void FavoriteExp::OnNewFileFolder(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(CMD_ADD_FOLDER, _("Add Folder..."));
  qmResImgLists::SetMIBFromCmd(menu.Append(CMD_ADD_FILE, _("Add File...")), -1);
  if (toolTip_) toolTip_->OnPrePopup();
  PopupMenu(&menu);
}

void FavoriteExp::OnDefaultCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == ID_TOGGLE_VIEW) {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    if (view && tree_ && focus && focus->GetId() == tree_->GetId()) {
      if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) frame->Activate();
    } else if (tree_) {
      tree_->SetFocus();
    }
    return;
  }
  if (id == CMD_ADD_FILE) {
    const wxString chosen = Choose(false, LastFileFolder());
    if (chosen.empty()) return;
    wxFileName name(chosen);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    LastFileFolder() = name.GetPath(wxPATH_GET_VOLUME);
    AddEntry(name.GetFullPath(), TI_FAV_FILE, 2);
  } else if (id == CMD_ADD_FOLDER) {
    const wxString chosen = Choose(true, wxString());
    if (chosen.empty()) return;
    wxFileName name = wxFileName::DirName(chosen);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    AddEntry(name.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR), TI_FAV_FOLDER, 0);
  }
}

void FavoriteExp::AddEntry(const wxString& text, int kind, int image) {
  if (!tree_) return;
  wxArrayTreeItemIds selected;
  tree_->GetSelections(selected);
  if (selected.empty()) {
    const wxTreeItemId favorites = ChildWithText(*tree_, tree_->GetRootItem(), _("Favorites"));
    if (favorites.IsOk()) {
      tree_->SelectItem(favorites);
      selected.Add(favorites);
    }
  }
  std::vector<wxTreeItemId> targets;
  for (const wxTreeItemId& item : selected) {
    const int itemKind = tree_->GetItemType(item);
    wxTreeItemId target = item;
    if (itemKind != TI_FAV_GROUP && itemKind != TI_FAV_ROOT) {
      const wxTreeItemId parent = tree_->GetItemParent(item);
      if (parent.IsOk()) target = parent;
    }
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  }
  for (const wxTreeItemId& target : targets) {
    if (ChildWithText(*tree_, target, text).IsOk()) continue;
    tree_->AppendItem(target, text, image, image, kind, nullptr);
    tree_->SortChildren(target);
  }
  if (qmConfig* config = qmConfig::Instance()) config->filesFavoriteFiles = GetFileList(TI_FAV_ROOT);
}

void FavoriteExp::OnTreeCtrlMouseMotion(wxMouseEvent& event) {
  event.Skip();
  if (!tree_ || !toolTip_) return;
  int flags = 0;
  const wxTreeItemId item = tree_->HitTest(event.GetPosition(), flags);
  qmToolTipText tip;
  const int kind = tree_->GetItemType(item);
  if (item.IsOk() && (kind == TI_FAV_FOLDER || kind == TI_FAV_FILE) && !(flags & wxTREE_HITTEST_ONITEMBUTTON) &&
      !event.LeftIsDown()) {
    tip.lines.push_back(tree_->GetItemText(item));
    const int image = tree_->GetItemImage(item);
    if (wxImageList* list = tree_->GetImageList(); list && image >= 0 && image < list->GetImageCount())
      tip.image = list->GetBitmap(image);
  }
  toolTip_->OnMouseMotionEvent(tree_, event, tip, 0);
}

void FavoriteExp::OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event) {
  event.Skip();
  if (toolTip_) toolTip_->OnMouseLeaveWindow(event);
}
