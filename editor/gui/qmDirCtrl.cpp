// The File View tree of the places pane (see qmDirCtrl.h).
#include "qmDirCtrl.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <vector>

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/dirctrl.h>
#include <wx/docview.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "commandid.h"
#include "FileUtilities.h"
#include "dlgSetFilters.h"
#include "korBitmapButton.h"
#include "korRemoveDirectory.h"
#include "placeListCtrl.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmFileEntries.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmRes.h"
#include "qmToolTip.h"
#include "qmTreeCtrl.h"
#include "qmView.h"
#include "wxTrimBoth.h"

// Turns events of a folder tree, its filter bar and two buttons into work on disk, opened
// documents and listings in a places list. A menu command or the Return key first takes a snapshot
// of the selected items, which the command methods then walk and empty. In split mode, selecting
// or expanding a folder lists it in the places list, unless guard_ says that the code itself is
// moving the tree. lastListed_ carries the current folder across a change of mode, when the tree
// is rebuilt. Create has to run before the tree can be used, and the tree's handlers are taken off
// again when the window is destroyed.
wxIMPLEMENT_DYNAMIC_CLASS(qmDirCtrl, korThemes::korDirCtrl);

// Menu and update events are taken for any id; OnMenuCommand and OnUpdateUi sort them by id
// themselves.
wxBEGIN_EVENT_TABLE(qmDirCtrl, korThemes::korDirCtrl)
  EVT_MENU(wxID_ANY, qmDirCtrl::OnMenuCommand)
  EVT_UPDATE_UI(wxID_ANY, qmDirCtrl::OnUpdateUi)
  EVT_WINDOW_DESTROY(qmDirCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

namespace {

constexpr int kMargin = 4;
constexpr int kButtonWidth = 26;
constexpr int kComboHeight = 22;

// Sets a flag for the life of the object.
struct Guard {
  // The old value is kept rather than assumed false, so that guards can nest: ToggleSplit holds
  // one while SelectDir takes another, and the inner one puts back true, not false.
  explicit Guard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~Guard() { flag_ = old_; }
  bool& flag_;
  bool old_;
};

// An empty path stays empty. MakeAbsolute would turn it into the current directory, and a missing
// selection would then look like a real folder.
wxString FullPathOf(const wxString& path) {
  if (path.empty()) return path;
  wxFileName name(path);
  name.MakeAbsolute();
  return name.GetFullPath();
}

qmDirCtrl::Host defaultDirCtrlHost;
// Not null at any time, since SetHost puts the default host in the place of null. A host given
// there is not owned and has to outlive its use here.
qmDirCtrl::Host* dirCtrlHost = &defaultDirCtrlHost;

bool IsLink(const wxString& path) {
  struct stat st;
  // lstat looks at the link itself, where stat would follow it to its target. A path that cannot
  // be examined counts as no link.
  return ::lstat(path.fn_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether anything, a dangling link included, has the path.
bool EntryExists(const wxString& path) {
  struct stat st;
  return ::lstat(path.fn_str(), &st) == 0;
}

bool Writable(const wxString& path) { return ::access(path.fn_str(), W_OK) == 0; }

// Whether `path` lies inside the folder `folder`.
bool IsInside(const wxString& path, const wxString& folder) {
  wxString prefix = folder;
  // The slash at the end keeps neighbours apart: "/a/bc" is not inside "/a/b", because it does not
  // start with "/a/b/". For the same reason a folder is not inside itself. The root "/" already
  // ends with a slash and gets no second one.
  if (!prefix.EndsWith("/")) prefix += "/";
  return path.StartsWith(prefix);
}

}  // namespace

void qmDirCtrl::Host::ShowTreeMenu(qmDirCtrl& pane, wxMenu& menu) { pane.PopupMenu(&menu); }

int qmDirCtrl::Host::ShowFilterDialog(dlgSetFilters& dialog) { return dialog.ShowModal(); }

void qmDirCtrl::SetHost(Host* given) { dirCtrlHost = given ? given : &defaultDirCtrlHost; }
qmDirCtrl::Host& qmDirCtrl::GetHost() { return *dirCtrlHost; }

qmDirCtrl::qmDirCtrl() = default;

qmDirCtrl::~qmDirCtrl() = default;

// Builds the control in steps that depend on each other: the base window first, then the handlers
// on its tree, then the two buttons, and the layout last. The tree handlers bound here have their
// counterparts in UnbindTree, so a binding added to one belongs in the other too.
void qmDirCtrl::Create(int themeId, placeListCtrl* placesList, wxWindow* parent, wxWindowID id, const wxString& dir,
                       const wxString& filter, int defaultFilter, const wxPoint& pos, const wxSize& size, long style) {
  SetThemeContext(themeId);
  // When the base window cannot be made, nothing below happens: the buttons and the tooltip stay
  // null, which DoResize and the tooltip handlers allow for.
  if (!korThemes::korDirCtrl::Create(parent, id, dir, pos, size, style, filter, defaultFilter)) return;
  ApplyThemeLocal();
  placesList_ = placesList;
  wxTreeCtrl* tree = GetTreeCtrl();
  // With several items selectable, GetPath and the commands read the selection through
  // GetSelections. RefreshDir does nothing without this flag.
  tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_MULTIPLE);
  tree->Bind(wxEVT_TREE_ITEM_EXPANDED, &qmDirCtrl::OnTreeExpanded, this);
  tree->Bind(wxEVT_TREE_SEL_CHANGED, &qmDirCtrl::OnTreeSelected, this);
  tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &qmDirCtrl::OnItemActivatedTree, this);
  tree->Bind(wxEVT_RIGHT_UP, &qmDirCtrl::OnRMouseUp, this);
  tree->Bind(wxEVT_KEY_DOWN, &qmDirCtrl::OnKeyDownTree, this);
  tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &qmDirCtrl::OnEndEditTree, this);
  toolTip_ = std::make_unique<qmToolTipGeneric>();
  tree->Bind(wxEVT_MOTION, &qmDirCtrl::OnTreeCtrlMouseMotion, this);
  tree->Bind(wxEVT_LEAVE_WINDOW, &qmDirCtrl::OnTreeCtrlMouseLeaveWindow, this);
  tree->Bind(wxEVT_TREE_ITEM_GETTOOLTIP, &qmDirCtrl::OnTreeCtrlGetToolTip, this);
  if (GetThemedFilterList()) GetThemedFilterList()->Bind(wxEVT_RIGHT_UP, &qmDirCtrl::OnRMouseUpFilter, this);
  filterButton_ = new korThemes::korBitmapButton(0, this, wxID_ANY, wxPoint(0, 0),
                                                 qmBmpProvider::GetBmp16(static_cast<QMBMP_ID>(18), 0),
                                                 wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  filterButton_->SetToolTip(_("Set Filters..."));
  filterButton_->Bind(wxEVT_BUTTON, &qmDirCtrl::OnButtonClicked, this);
  splitButton_ = new korThemes::korBitmapButton(0, this, wxID_ANY, wxPoint(0, 0), wxBitmap(16, 16), wxDefaultPosition,
                                                wxDefaultSize, wxBORDER_NONE);
  SetSplitImage(qmConfig::Instance()->placesSplit);
  splitButton_->SetToolTip(_("Split Window"));
  splitButton_->Bind(wxEVT_BUTTON, &qmDirCtrl::OnButtonClicked, this);
  // The flag is only stored here; OnUpdateUi hands it to the tree at an update event.
  showHidden_ = qmConfig::Instance()->explorerShowHiddenFiles;
  // The two styles differ in wxDIRCTRL_DIR_ONLY alone, whichever mode the caller's style asked
  // for, so ToggleSplit can switch between them without working out the style again.
  unsplitStyle_ = style & ~wxDIRCTRL_DIR_ONLY;
  splitStyle_ = style | wxDIRCTRL_DIR_ONLY;
  // The buttons exist only now, so a layout done earlier could not leave room for them.
  DoResize();
}

void qmDirCtrl::SetSplitImage(bool split) {
  if (!splitButton_) return;
  splitButton_->SetBitmap(
      wxArtProvider::GetBitmap(split ? wxART_FILE_OPEN : wxART_FOLDER, wxART_CMN_DIALOG, wxSize(16, 16)));
  splitButton_->SetBitmapPosition(wxLEFT);
}

// Places the bar from right to left and gives the filter list what is left. With a client width of
// 300 the split button starts at 270 and the filter button at 240; the filter list gets the width
// 232 from 4 to 236, which leaves a margin of 4 before the button.
void qmDirCtrl::DoResize() {
  wxTreeCtrl* tree = GetTreeCtrl();
  // Without a filter bar there is nothing to line up, and the base class does its own layout.
  if (!tree || !GetThemedFilterList()) return korThemes::korDirCtrl::DoResize();
  const wxSize client = GetClientSize();
  int x = client.x - kMargin;
  if (splitButton_) {
    x -= kButtonWidth;
    splitButton_->SetSize(x, kMargin, kButtonWidth, kComboHeight);
    x -= kMargin;
  }
  if (filterButton_) {
    x -= kButtonWidth;
    filterButton_->SetSize(x, kMargin, kButtonWidth, kComboHeight);
    x -= kMargin;
  }
  x -= kMargin;
  // In a very narrow pane x falls below zero. The width is held at 0, because the toolkit reads -1
  // as a request for a default size.
  GetThemedFilterList()->SetSize(kMargin, kMargin, std::max(x, 0), kComboHeight);
  // The bar's height with a margin above and below: 22 + 2 * 4 = 30. The tree gets the rest of the
  // height.
  const int top = kComboHeight + 2 * kMargin;
  tree->SetSize(0, top, client.x, std::max(client.y - top, 0));
}

wxString qmDirCtrl::GetPath() const {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree) return wxString();
  wxTreeItemId item;
  // GetSelection is meant for single-selection trees; with wxTR_MULTIPLE the first entry of
  // GetSelections stands for the selection. SetPath switches the flag off for a while, so both
  // cases can occur.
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
  // Whatever is not an existing folder counts as a file here, so the path of an entry that has
  // vanished from the disk is still returned.
  return wxFileName::DirExists(path) ? wxString() : path;
}

// Sets `expanded` only when the selected item has a record. In the other cases the caller's value
// stays, so it has to be given a value before the call, as ToggleSplit does.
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

// Leaves `pattern` as it was when there is no filter bar or no valid filter index; the callers
// here pass an empty string, which then stays empty.
void qmDirCtrl::GetFilters(wxString& pattern) const {
  korThemes::korDirFilterListCtrl* filters = GetThemedFilterList();
  if (!filters) return;
  const int index = GetFilterIndex();
  if (index < 0 || index >= static_cast<int>(filters->GetCount())) return;
  const wxString label = filters->GetString(index);
  const int open = label.Find('(');
  // A label without a bracket is taken as the pattern itself.
  if (open == wxNOT_FOUND) {
    pattern = label;
    return;
  }
  // Takes the text between the bracket and the label's last character, which is expected to be the
  // closing bracket. For "All files (*)" the bracket is at 10 and the length is 13, so Mid(11, 1)
  // gives "*".
  pattern = label.Mid(open + 1, label.length() - open - 2);
  pattern.Trim(true).Trim(false);
}

void qmDirCtrl::SetPath(const wxString& path) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (tree && tree->HasFlag(wxTR_MULTIPLE)) {
    // The flag is off only while the base class sets the path, so that this path becomes the whole
    // selection, and it is put back straight afterwards.
    tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() & ~wxTR_MULTIPLE);
    korThemes::korDirCtrl::SetPath(path);
    tree->SetWindowStyleFlag(tree->GetWindowStyleFlag() | wxTR_MULTIPLE);
  } else {
    korThemes::korDirCtrl::SetPath(path);
  }
}

// The result tells only that there is a tree, not that the path was found in it.
bool qmDirCtrl::SelectDir(const wxString& path, bool expand) {
  if (!GetTreeCtrl()) return false;
  // While guard_ is set, OnTreeSelected and OnTreeExpanded list nothing, so the expanding and
  // selecting below do not fill the places list once for each step.
  Guard guard(guard_);
  if (expand) ExpandPath(path);
  // The old selection has to go first, because in a tree with multiple selection a newly selected
  // item joins the items already selected.
  UnselectAll();
  SelectPath(path, true);
  return true;
}

void qmDirCtrl::SelectItem(wxString& path) {
  if (!GetTreeCtrl()) return;
  // The root has no parent folder to expand and goes through SetPath instead. guard_ is not set by
  // this branch, so in split mode a selection event from it can list the root.
  if (path.length() == 1 && path.Find('/') != wxNOT_FOUND) {
    UnselectAll();
    path = "/";
    SetPath(path);
    return;
  }
  Guard guard(guard_);
  // Only the folder above is opened, so that the item itself comes into the tree: for "/a/b/c.txt"
  // that is "/a/b".
  ExpandPath(path.BeforeLast('/'));
  UnselectAll();
  SelectPath(path, true);
}

// Works on the selected items only: a folder that is not selected is not read again, and selected
// items with another path lose their selection.
void qmDirCtrl::RefreshDir(const wxString& dir) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !tree->HasFlag(wxTR_MULTIPLE)) return;
  Guard guard(guard_);
  wxArrayTreeItemIds chosen;
  tree->GetSelections(chosen);
  // The loop runs over a copy of the selection, so unselecting items does not disturb it.
  for (const wxTreeItemId& item : chosen) {
    auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(item));
    if (!data) continue;
    if (data->m_path != dir) {
      tree->UnselectItem(item);
      continue;
    }
    // Collapsing and expanding makes the tree read the folder's children from the disk again.
    // guard_ keeps the expansion from listing the folder in the places list.
    tree->Collapse(item);
    tree->Expand(item);
    tree->EnsureVisible(item);
  }
}

placeListCtrl* qmDirCtrl::PlacesList() {
  // The maker is asked only until it gives a list, which is then kept. With no list and no maker
  // the result is null, so callers test it before they use placesList_.
  if (!placesList_ && placesListMaker_) placesList_ = placesListMaker_();
  return placesList_;
}

// Lists the newly selected folder in split mode. Without the split, or while the code moves the
// tree, the event is only passed on and lastListed_ stays as it was.
void qmDirCtrl::OnTreeSelected(wxTreeEvent& event) {
  if (!qmConfig::Instance()->placesSplit || guard_) return event.Skip();
  if (!event.GetItem().IsOk()) return;
  auto* data = dynamic_cast<wxDirItemData*>(GetTreeCtrl()->GetItemData(event.GetItem()));
  if (data) {
    lastListed_ = data->m_path;
    const wxString path = FullPathOf(data->m_path);
    // PlacesList() stands last in the condition because it may create the list; it is reached only
    // for a folder that exists.
    if (!path.empty() && wxFileName::DirExists(path) && PlacesList()) {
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
    // Remembered in both modes, unlike in OnTreeSelected, so that a later change to split mode has
    // a folder to show even when a file or nothing is selected.
    lastListed_ = data->m_path;
    if (qmConfig::Instance()->placesSplit && PlacesList()) {
      wxString pattern;
      GetFilters(pattern);
      placesList_->ListingDirectory(data->m_path, pattern, true);
    }
  }
  event.Skip();
}

// Opens a file or turns a folder's expansion over. The event is not skipped: the toolkit's generic
// tree toggles an item whose activation nobody handled, which would undo the toggle made here.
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
  if (event.GetEventObject() == splitButton_)
    ToggleSplit();
  else if (event.GetEventObject() == filterButton_)
    SetFilters();
  event.Skip();
}

void qmDirCtrl::ToggleSplit() {
  qmConfig* config = qmConfig::Instance();
  // The setting changes before the tree is rebuilt, since the handlers and the places list code
  // below go by the new mode.
  config->placesSplit = !config->placesSplit;
  // The event is queued, not sent at once, so the main window handles it after this method has
  // finished with the tree. The queue takes ownership of the event.
  if (qmWin()) wxQueueEvent(qmWin()->GetEventHandler(), new wxCommandEvent(qmEVT_PLACESPLIT, -1));
  bool expanded = false;
  // Read before ReCreateTree, which discards the items and with them the selection.
  const wxString path = FullPathOf(GetPathExpand(expanded));
  Guard guard(guard_);
  if (config->placesSplit) {
    SetSplitImage(true);
    SetWindowStyleFlag(splitStyle_);
    Refresh();
    ReCreateTree();
    // The places list needs a folder. With "/a/b.txt" selected, or with nothing selected, the
    // folder listed last is taken instead.
    const wxString folder = !path.empty() && wxFileName::DirExists(path) ? path : lastListed_;
    if (PlacesList()) placesList_->ListingDirectory(folder, wxString(), false);
    SelectDir(folder, expanded);
  } else {
    SetSplitImage(false);
    SetWindowStyleFlag(unsplitStyle_);
    Refresh();
    ReCreateTree();
    // Goes back to the folder listed last, not to the tree's selection; whether it is expanded
    // follows the item that was selected before the rebuild.
    SelectDir(lastListed_, expanded);
  }
}

// ---- the selection, the menus and the commands ----

void qmDirCtrl::AddSelections() {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || tree->GetId() != ID_TREE) return;
  selections_.RemoveAll();
  wxArrayTreeItemIds chosen;
  if (tree->HasFlag(wxTR_MULTIPLE)) {
    tree->GetSelections(chosen);
  } else if (tree->GetSelection().IsOk()) {
    chosen.Add(tree->GetSelection());
  }
  // An item without a folder record is left out, so the commands can use `data` without testing
  // it.
  for (const wxTreeItemId& item : chosen)
    if (auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(item))) selections_.AddTail({item, data});
}

wxString qmDirCtrl::CheckDuplicateDir(const wxString& dir, wxString& name) {
  return qmNextFreeEntryName(dir, _("New Folder"), true, name);
}

wxString qmDirCtrl::CheckDuplicateFile(const wxString& dir, wxString& name) {
  return qmNextFreeEntryName(dir, _("New File"), false, name);
}

// Builds the context menu from what is selected and what was clicked. These can differ: Refresh
// and Show Hidden Files depend on the clicked folder, the open, rename and delete entries on the
// selection.
void qmDirCtrl::OnRMouseUp(wxMouseEvent& event) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree) return;
  int flags = 0;
  // Kept in a member because Refresh acts on it later, when the menu command arrives.
  clickedItem_ = tree->HitTest(event.GetPosition(), flags);
  if (tree->GetId() != ID_TREE) return;
  AddSelections();
  afterDeleteItem_ = wxTreeItemId();
  if (qmConfig::Instance()->placesSplit) {
    // From the last selected item to the first, so that the first one's neighbour remains.
    for (auto* node = selections_.GetTail(); node; node = node->prev) {
      // Chooses the item to select after a deletion: the next sibling, or the folder above when
      // there is none. With A, B and C in a folder and B selected this is C; with C selected it is
      // the folder.
      const wxTreeItemId next = tree->GetNextSibling(node->data.item);
      afterDeleteItem_ = next.IsOk() ? next : tree->GetItemParent(node->data.item);
    }
  }
  int folders = 0, files = 0;
  // The two counts choose the wording and the entries below; for example, renaming is offered only
  // when they add up to 1.
  for (auto* node = selections_.GetHead(); node; node = node->next) ++(node->data.data->m_isDir ? folders : files);

  wxMenu menu;
  // commandImage: the command whose image the entry shows; -1 the margin alone, 0 nothing.
  auto add = [&menu](int id, const wxString& text, int commandImage) {
    auto* item = new wxMenuItem(&menu, id, text, wxEmptyString);
    if (commandImage != 0) qmResImgLists::SetMIBFromCmd(item, commandImage);
    // The menu takes ownership of the item.
    menu.Append(item);
  };
  auto separate = [&menu] {
    // A separator is added only after a real entry, so that an empty group leaves neither a line
    // at the top nor two lines in a row. With nothing clicked or selected, the menu starts at "Set
    // Filters..." without a line above it.
    const size_t count = menu.GetMenuItemCount();
    if (count > 0 && !menu.FindItemByPosition(count - 1)->IsSeparator()) menu.AppendSeparator();
  };
  auto* clicked = clickedItem_.IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(clickedItem_)) : nullptr;
  if (clicked && clicked->m_isDir) {
    add(ID_REFRESH, _("Refresh"), -1);
    menu.AppendSeparator();
    menu.AppendCheckItem(ID_SHOW_HIDDEN, _("Show Hidden Files"))->Check(showHidden_);
    menu.AppendSeparator();
  }
  if (folders > 0 && files > 0) {
    add(ID_FILE_OPEN, _("Open Files/Directories"), ID_FILE_OPEN);
  } else if (folders > 0) {
    add(ID_OPEN, folders == 1 ? _("Open Directory") : _("Open Directories"), ID_FILE_OPEN);
  } else if (files > 0) {
    add(ID_OPEN, files == 1 ? _("Open File") : _("Open Files"), ID_FILE_OPEN);
    add(ID_OPEN_DEFAULT, files == 1 ? _("Open File in Default Application") : _("Open Files in Default Application"),
        0);
  }
  separate();
  if (folders + files == 1) add(ID_RENAME, files ? _("Rename File") : _("Rename Directory"), ID_FILE_RENAME);
  if (folders > 0 && files > 0)
    add(ID_DELETE, _("Delete Files/Directories"), ID_FILE_DELETE);
  else if (folders > 0)
    add(ID_DELETE, folders == 1 ? _("Delete Directory") : _("Delete Directories"), ID_FILE_DELETE);
  else if (files > 0)
    add(ID_DELETE, files == 1 ? _("Delete File") : _("Delete Files"), ID_FILE_DELETE);
  separate();
  add(ID_SET_FILTERS, _("Set Filters..."), 0);
  separate();
  add(ID_NEW_FILE, _("New Files"), 0);
  add(ID_NEW_FOLDER, _("New Folder"), 0);
  // These entries need exactly one selected item, because their commands take the path from
  // GetFilePath or GetPath, which know only the first one.
  if (qmConfig::Instance()->directoryUsage != 1) {
    if (folders == 0 && files == 1) {
      separate();
      add(ID_OPEN_PATH_FILE, _("Change open file path to this file"), 0);
    } else if (files == 0 && folders == 1) {
      separate();
      add(ID_OPEN_PATH_FOLDER, _("Change open file path to this folder"), 0);
    }
  }
  // The menu is a local object, so a host has to be done with it when it returns.
  GetHost().ShowTreeMenu(*this, menu);
}

void qmDirCtrl::OnRMouseUpFilter(wxMouseEvent&) {
  wxMenu menu;
  menu.Append(ID_SET_FILTERS, _("Set Filters..."), wxEmptyString);
  GetHost().ShowTreeMenu(*this, menu);
}

void qmDirCtrl::OnKeyDownTree(wxKeyEvent& event) {
  // Other keys go on to the tree, which needs them for moving about. Return is kept back, so that
  // the tree does not activate the item as well.
  if (event.GetKeyCode() != WXK_RETURN) {
    event.Skip();
    return;
  }
  AddSelections();
  OpenSelection();
}

void qmDirCtrl::OnMenuCommand(wxCommandEvent& event) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree) return;
  // The snapshot is taken again here, because a command can come without the context menu, or
  // after the selection has changed.
  AddSelections();
  switch (event.GetId()) {
    case ID_SET_FILTERS:
      SetFilters();
      break;
    case ID_OPEN:
    // Files and folders together: the same as the open of either alone.
    case ID_FILE_OPEN:
      OpenSelection();
      break;
    case ID_OPEN_DEFAULT:
      for (auto* node = selections_.GetHead(); node; node = node->next)
        if (!node->data.data->m_isDir) GetHost().OpenInDefaultApplication(node->data.data->m_path);
      selections_.RemoveAll();
      break;
    case ID_RENAME:
      // Only starts the editing of the label; the entry on disk is renamed in OnEndEditTree, once
      // the user has finished.
      for (auto* node = selections_.GetHead(); node; node = node->next) tree->EditLabel(node->data.item);
      selections_.RemoveAll();
      break;
    case ID_DELETE:
      DeleteSelection();
      break;
    case ID_REFRESH:
      // Acts on the item that was right-clicked, which need not be selected.
      RefreshItem(clickedItem_);
      break;
    case ID_SHOW_HIDDEN: {
      showHidden_ = !showHidden_;
      qmConfig::Instance()->explorerShowHiddenFiles = showHidden_;
      ShowHidden(showHidden_);
      Refresh();
      break;
    }
    case ID_OPEN_PATH_FILE:
      qmChangeOpenFilePath(GetFilePath(), false);
      break;
    case ID_OPEN_PATH_FOLDER:
      qmChangeOpenFilePath(GetPath(), true);
      break;
    case ID_NEW_FOLDER:
      NewEntries(true);
      break;
    case ID_NEW_FILE:
      NewEntries(false);
      break;
    case ID_TOGGLE_VIEW:
      ToggleView();
      break;
    default:
      break;
  }
}

void qmDirCtrl::SetFilters() {
  wxWindow* parent = qmWin() ? static_cast<wxWindow*>(qmWin()) : wxTheApp->GetTopWindow();
  dlgSetFilters dialog(parent, qmConfig::Instance()->explorerFilter, 10597, _("Set Filters"), wxDefaultPosition,
                       wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  if (GetHost().ShowFilterDialog(dialog) != wxID_OK) return;
  qmConfig::Instance()->explorerFilter = dialog.filterString;
  // The chosen position is read before the filters are replaced, so that the same place in the new
  // list can be chosen again.
  const int index = GetThemedFilterList() ? GetThemedFilterList()->GetSelection() : GetFilterIndex();
  SetFilter(dialog.filterString);
  if (korThemes::korDirFilterListCtrl* filters = GetThemedFilterList()) {
    filters->FillFilterList(dialog.filterString, index);
    // A list shorter than before keeps its first entry rather than none.
    const int shown = filters->GetSelection() == wxNOT_FOUND && filters->GetCount() > 0 ? 0 : filters->GetSelection();
    if (shown != filters->GetSelection()) filters->SetSelection(shown);
    // An empty list leaves `shown` at wxNOT_FOUND, which is -1, and the filter index is then not
    // touched.
    if (shown >= 0) SetFilterIndex(shown);
    // Comes last, so that the rebuilt tree lists its files by the new filter.
    ReCreateTree();
  }
}

// Works from the snapshot, so AddSelections has to run first. A folder that is already open stays
// open, unlike on activation, which would close it.
void qmDirCtrl::OpenSelection() {
  wxTreeCtrl* tree = GetTreeCtrl();
  for (auto* node = selections_.GetHead(); node; node = node->next) {
    const SelectedItem& entry = node->data;
    if (entry.data->m_isDir) {
      if (!tree->IsExpanded(entry.item)) tree->Expand(entry.item);
    } else {
      GetHost().OpenDocument(entry.data->m_path);
    }
  }
  selections_.RemoveAll();
}

// Asks once for the whole selection, removes the entries from the disk, and only then takes their
// items out of the tree. What could not be removed is reported and keeps its item.
void qmDirCtrl::DeleteSelection() {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (selections_.IsEmpty()) return;
  wxString text, caption;
  if (selections_.GetCount() == 1) {
    const wxDirItemData& only = *selections_.GetHead()->data.data;
    if (only.m_isDir) {
      text = _("Do you really want to delete folder ") + only.m_name + _(" and everything what it contains?");
      caption = _("Confirm deleting folder");
    } else {
      text = _("Do you really want to delete file ") + only.m_name + "?";
      caption = _("Confirm deleting file");
    }
  } else {
    text = wxString::Format(_("Do you really want to delete these (%d) items?"), selections_.GetCount());
    caption = _("Confirm deleting more files");
  }
  // Any answer but Yes cancels, and No is the default button.
  if (GetHost().Message(nullptr, text, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE) != wxYES) {
    selections_.RemoveAll();
    return;
  }
  // The items are collected and leave the tree after the loop. Deleting a folder's item at once
  // would destroy the records of selected items below it, which the loop still has to read.
  std::vector<wxTreeItemId> removed;
  std::vector<wxString> removedFolders;
  for (auto* node = selections_.GetHead(); node; node = node->next) {
    const wxString path = node->data.data->m_path;
    const bool folder = node->data.data->m_isDir;
    // Inside a folder removed before: gone with it, as asked.
    bool gone = false;
    for (const wxString& done : removedFolders) gone = gone || IsInside(path, done);
    // With "/a" and "/a/b" selected in this order, "/a/b" has gone with "/a" and counts as removed
    // without an error. If something has the path again by now, it is deleted like any other
    // entry.
    if (gone && !EntryExists(path)) {
      removed.push_back(node->data.item);
      continue;
    }
    bool ok = false;
    // The failure is told below, once.
    wxLogNull quiet;
    // Tested before the folder case, because a link to a folder can have a folder's record.
    if (IsLink(path)) {
      // A link to a folder goes as a link: the folder it points at stays as it is.
      ok = ::unlink(path.fn_str()) == 0;
    } else if (folder) {
      // The whole file system is never emptied from here.
      ok = FullPathOf(path) != "/" && wxRemoveDirectory(path, true);
    } else {
      ok = wxRemoveFile(path);
    }
    if (ok) {
      removed.push_back(node->data.item);
      // A removed link to a folder is noted here too, since the paths that led through it have
      // gone as well.
      if (folder) removedFolders.push_back(path);
      continue;
    }
    wxString message = (folder ? _("Error while deleting directory ") : _("Error while deleting file ")) + path;
    const bool exists = folder ? wxFileName::DirExists(path) : wxFileName::FileExists(path);
    if (!exists || !Writable(path)) message += _("\nPermission Denied!");
    GetHost().Message(this, message, "Error", wxOK | wxICON_ERROR);
  }
  if (!removed.empty()) {
    // An item whose folder item leaves the tree too goes with that one.
    std::set<void*> leaving;
    for (const wxTreeItemId& item : removed) leaving.insert(item.GetID());
    auto goesToo = [&](const wxTreeItemId& item) {
      // Climbs from the item to the root, the item itself included. An invalid item, such as the
      // parent of the root, gives false at once.
      for (wxTreeItemId up = item; up.IsOk(); up = tree->GetItemParent(up))
        if (leaving.count(up.GetID())) return true;
      return false;
    };
    // The item the places list follows afterwards, unless it leaves the tree itself.
    const wxTreeItemId next = qmConfig::Instance()->placesSplit && afterDeleteItem_.IsOk() && !goesToo(afterDeleteItem_)
                                  ? afterDeleteItem_
                                  : wxTreeItemId();
    std::vector<wxTreeItemId> tops;
    // Only the topmost removed items are deleted, since the tree drops the items below them too
    // and a second deletion would use an item that no longer exists. Of "/a", "/a/b" and "/c", the
    // tops are "/a" and "/c".
    for (const wxTreeItemId& item : removed)
      if (!goesToo(tree->GetItemParent(item))) tops.push_back(item);
    for (const wxTreeItemId& item : tops) tree->Delete(item);
    // Done after the deletion and without guard_, so that OnTreeSelected lists the newly selected
    // folder in the places list.
    if (next.IsOk()) tree->SelectItem(next, !tree->IsSelected(next));
  }
  afterDeleteItem_ = wxTreeItemId();
  selections_.RemoveAll();
}

// An expanded folder is read again by closing and opening it; a closed one stays closed. guard_ is
// not set here, so in split mode the opening also lists the folder again in the places list.
void qmDirCtrl::RefreshItem(const wxTreeItemId& item) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !item.IsOk()) return;
  const bool expanded = tree->IsExpanded(item);
  tree->Collapse(item);
  if (expanded) tree->Expand(item);
}

void qmDirCtrl::ReadFolderAgain(const wxTreeItemId& item) {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !item.IsOk()) return;
  // The item stays (its record and its place in the selection); only its children are read anew.
  CollapseDir(item);
  // A folder that was empty is marked as having no children, and the tree would not open it. The
  // mark has to be set before Expand, or the first new entry in an empty folder would not show.
  tree->SetItemHasChildren(item, true);
  ExpandDir(item);
  tree->Expand(item);
}

void qmDirCtrl::ToggleView() {
  wxTreeCtrl* tree = GetTreeCtrl();
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  auto* frame = view ? dynamic_cast<qmMDIChildFrame*>(view->GetFrame()) : nullptr;
  wxWindow* focus = wxWindow::FindFocus();
  // From the tree the focus goes to the current document's frame, and from anywhere else to the
  // tree. Without an open document it stays in the tree. The tree has to exist, which
  // OnMenuCommand checks before the call.
  if (frame && focus && focus->GetId() == tree->GetId())
    frame->Activate();
  else
    tree->SetFocus();
}

// Renames the entry on disk to match the edited label. Each refusal vetoes the event, so the tree
// shows the old name again.
void qmDirCtrl::OnEndEditTree(wxTreeEvent& event) {
  wxTreeCtrl* tree = GetTreeCtrl();
  auto* data = tree && event.GetItem().IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(event.GetItem())) : nullptr;
  if (!data || event.IsEditCancelled()) return;
  const wxString label = event.GetLabel();
  // An unchanged name ends here; further down it would find its own entry and be refused as
  // existing already.
  if (label == data->m_name) return;
  // A name with a separator would move the entry into another folder.
  if (label.empty() || label == "." || label == ".." || label.Find('/') != wxNOT_FOUND) {
    event.Veto();
    GetHost().Message(this, _("Illegal directory name."), _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  // For "/a/b.txt" renamed to "c.txt", the folder is "/a" and the target "/a/c.txt". For an entry
  // directly in the root the folder is empty, and the target still comes out right as "/c.txt".
  const wxString folder = data->m_path.BeforeLast('/');
  const wxString target = folder + "/" + label;
  // Never over an existing entry of any kind.
  if (EntryExists(target)) {
    event.Veto();
    GetHost().Message(this, _("File name exists already."), _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  // RENAME_NOREPLACE makes the kernel check and rename in one step, so an entry that appears after
  // the test above is not overwritten either.
  if (::renameat2(AT_FDCWD, data->m_path.fn_str(), AT_FDCWD, target.fn_str(), RENAME_NOREPLACE) != 0) {
    // Saved at once, because the calls that follow can change errno before the message is put
    // together.
    const int error = errno;
    event.Veto();
    GetHost().Message(this, wxString::Format(_("Cannot rename %s to %s: %s"), data->m_path, label, wxSysErrorMsgStr(error)),
                      _("Error"), wxOK | wxICON_ERROR);
    return;
  }
  // The record gets its new path before the folder is opened again, since the children's paths are
  // built from it.
  data->SetNewDirName(target);
  // The children's paths named the old folder: they are read again under the new one.
  if (data->m_isDir && tree->IsExpanded(event.GetItem())) {
    tree->Collapse(event.GetItem());
    tree->Expand(event.GetItem());
  }
}

// Creates one entry in each selected folder, skips selected files, and opens the new entry's label
// for editing. The first failure ends the run, and the folders after it get nothing.
void qmDirCtrl::NewEntries(bool folder) {
  wxTreeCtrl* tree = GetTreeCtrl();
  for (auto* node = selections_.GetHead(); node; node = node->next) {
    const SelectedItem& entry = node->data;
    if (!entry.data->m_isDir) continue;
    if (tree->ItemHasChildren(entry.item)) tree->Expand(entry.item);
    wxString name;
    const wxString target =
        folder ? CheckDuplicateDir(entry.data->m_path, name) : CheckDuplicateFile(entry.data->m_path, name);
    bool created = false;
    // An empty target means that no free name was found, and nothing is created.
    if (!target.empty()) {
      if (folder) {
        created = wxFileName::Mkdir(target, 0755);
      } else {
        // Never over an existing file: the creation fails instead.
        wxFile file;
        // Read and write permission for everyone is only the upper limit; the process's umask
        // takes its share away.
        created = file.Create(target, false, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IWGRP | wxS_IROTH | wxS_IWOTH);
      }
    }
    if (!created) return;
    // The new entry has no item until the folder is read again, so this comes before the search
    // for it.
    ReadFolderAgain(entry.item);
    const wxTreeItemId folderItem = entry.item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(folderItem, cookie); child.IsOk();
         child = tree->GetNextChild(folderItem, cookie)) {
      if (tree->GetItemText(child) == name && tree->GetItemData(child)) {
        // The name the user types goes through OnEndEditTree like any other rename; if the editing
        // is cancelled, the entry keeps the name it was created with.
        tree->EditLabel(child);
        break;
      }
    }
  }
  selections_.RemoveAll();
}

qmToolTipText qmDirCtrl::ToolTipAt(const wxPoint& point, bool leftDown) const {
  qmToolTipText tip;
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || leftDown) return tip;
  int flags = 0;
  const wxTreeItemId item = tree->HitTest(point, flags);
  if (!item.IsOk() || (flags & wxTREE_HITTEST_ONITEMBUTTON)) return tip;
  auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(item));
  if (!data) return tip;
  // The path is compared as well as the item, because an item keeps its identity when it is
  // renamed, and the old text would then be wrong.
  if (tipText_ && item == tipItem_ && data->m_path == tipPath_) return *tipText_;
  tip.title = data->m_path;
  // A folder's tooltip has its path and image only; size and date are looked up for files.
  if (!data->m_isDir) {
    tip.lines.push_back(_("Size") + ": " + qmFileSizeText(wxFileName::GetSize(data->m_path)));
    const wxDateTime modified = wxFileName(data->m_path).GetModificationTime();
    if (modified.IsValid()) tip.lines.push_back(_("Date Modified") + ": " + qmGetDateTimeString(modified));
  }
  const int image = tree->GetItemImage(item);
  // An item may have no image, which gives -1, so the index is checked against the list before the
  // bitmap is taken.
  if (wxImageList* images = tree->GetImageList(); images && image >= 0 && image < images->GetImageCount())
    tip.image = images->GetBitmap(image);
  tipItem_ = item;
  tipPath_ = data->m_path;
  tipText_ = std::make_unique<qmToolTipText>(tip);
  return tip;
}

void qmDirCtrl::OnTreeCtrlMouseMotion(wxMouseEvent& event) {
  // Skipped first, so that the tree still handles the mouse itself, whichever way this method
  // ends.
  event.Skip();
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree || !toolTip_) return;
  toolTip_->OnMouseMotionEvent(tree, event, ToolTipAt(event.GetPosition(), event.LeftIsDown()), 0);
}

void qmDirCtrl::OnTreeCtrlMouseLeaveWindow(wxMouseEvent& event) {
  event.Skip();
  if (toolTip_) toolTip_->OnMouseLeaveWindow(event);
}

// Only the pane's own delayed tooltip shows over the tree.
void qmDirCtrl::OnTreeCtrlGetToolTip(wxTreeEvent& event) { event.Veto(); }

// The pane's own update (window id 1002, which its menu's "open with default" command shares)
// applies a changed show-hidden flag at the next idle update; the toolkit lists the folders
// again only when the flag differs from the tree's.
void qmDirCtrl::OnUpdateUi(wxUpdateUIEvent& event) {
  // ID_SET_FILTERS is neither handled nor passed on, so no other handler changes that entry's
  // state; events for the remaining ids go on.
  if (event.GetId() == GetId()) {
    if (GetTreeCtrl()) ShowHidden(showHidden_);
  } else if (event.GetId() != ID_SET_FILTERS) {
    event.Skip();
  }
}

// Undoes the tree bindings made in Create. Unbind finds a handler only by the same event, method
// and object, so each line has to match its counterpart there.
void qmDirCtrl::UnbindTree() {
  wxTreeCtrl* tree = GetTreeCtrl();
  if (!tree) return;
  tree->Unbind(wxEVT_TREE_ITEM_EXPANDED, &qmDirCtrl::OnTreeExpanded, this);
  tree->Unbind(wxEVT_TREE_SEL_CHANGED, &qmDirCtrl::OnTreeSelected, this);
  tree->Unbind(wxEVT_TREE_ITEM_ACTIVATED, &qmDirCtrl::OnItemActivatedTree, this);
  tree->Unbind(wxEVT_RIGHT_UP, &qmDirCtrl::OnRMouseUp, this);
  tree->Unbind(wxEVT_KEY_DOWN, &qmDirCtrl::OnKeyDownTree, this);
  tree->Unbind(wxEVT_TREE_END_LABEL_EDIT, &qmDirCtrl::OnEndEditTree, this);
  tree->Unbind(wxEVT_MOTION, &qmDirCtrl::OnTreeCtrlMouseMotion, this);
  tree->Unbind(wxEVT_LEAVE_WINDOW, &qmDirCtrl::OnTreeCtrlMouseLeaveWindow, this);
  tree->Unbind(wxEVT_TREE_ITEM_GETTOOLTIP, &qmDirCtrl::OnTreeCtrlGetToolTip, this);
}

void qmDirCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) {
  event.Skip();
  // Destroy events travel up from child windows, so the end of a button or of the tree arrives
  // here too; only the pane's own may take the handlers off.
  if (event.GetWindow() != this) return;
  if (toolTip_) toolTip_->OnDestroyEvent(event);
  // The tree outlives this object's own part of the destruction by a moment: no event of it
  // reaches the handlers of a pane being destroyed.
  UnbindTree();
}
