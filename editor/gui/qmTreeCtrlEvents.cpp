// The tree control's handlers: the context menus and their commands, the file operations behind
// the project items, expansion with the lazy listing of project folders, drag and drop between
// group folders, in-place renaming and the refresh after it.
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "FavoriteExp.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmOpenDocCtrl.h"
#include "qmProject.h"
#include "qmProjectPaths.h"
#include "qmRes.h"
#include "qmTreeCtrl.h"
#include "qmMenuTreeDialog.h"
#include "qmView.h"
#include "wxSetPath.h"

// Turns the tree control's events into work on the project, the favourites, the open documents or
// the popup configuration, with GetId() deciding which role applies. A right click fixes the
// selection on button down; on button up it builds the menu and remembers the item in
// m_rclickItem, and RunCommand later acts on that item. Folders on disk are listed only when they
// expand. Changes go to m_project first, and the tree is then patched or rebuilt from it.
// m_curItemData and m_itemPathMap are shared by nearly all these steps, so the order of calls
// matters.
wxBEGIN_EVENT_TABLE(qmTreeCtrl, korThemes::korTreeCtrl)
  EVT_MENU(wxID_ANY, qmTreeCtrl::OnMenuCommand)
  EVT_TREE_BEGIN_DRAG(wxID_ANY, qmTreeCtrl::OnBeginDrag)
  EVT_TREE_BEGIN_RDRAG(wxID_ANY, qmTreeCtrl::OnBeginRDrag)
  EVT_TREE_END_DRAG(wxID_ANY, qmTreeCtrl::OnEndDrag)
  EVT_TREE_BEGIN_LABEL_EDIT(wxID_ANY, qmTreeCtrl::OnBeginLabelEdit)
  EVT_TREE_END_LABEL_EDIT(wxID_ANY, qmTreeCtrl::OnEndLabelEdit)
  EVT_TREE_DELETE_ITEM(wxID_ANY, qmTreeCtrl::OnDeleteItem)
  EVT_TREE_ITEM_EXPANDED(wxID_ANY, qmTreeCtrl::OnItemExpanded)
  EVT_TREE_ITEM_EXPANDING(wxID_ANY, qmTreeCtrl::OnItemExpanding)
  EVT_TREE_ITEM_COLLAPSED(wxID_ANY, qmTreeCtrl::OnItemCollapsed)
  EVT_TREE_ITEM_COLLAPSING(wxID_ANY, qmTreeCtrl::OnItemCollapsing)
  EVT_TREE_SEL_CHANGING(wxID_ANY, qmTreeCtrl::OnSelChanging)
  EVT_TREE_SEL_CHANGED(wxID_ANY, qmTreeCtrl::OnSelChanged)
  EVT_TREE_KEY_DOWN(wxID_ANY, qmTreeCtrl::OnTreeKeyDown)
  EVT_TREE_ITEM_MENU(wxID_ANY, qmTreeCtrl::OnItemMenu)
  EVT_TREE_ITEM_ACTIVATED(wxID_ANY, qmTreeCtrl::OnItemActivated)
  EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, qmTreeCtrl::OnItemRClick)
  EVT_TREE_ITEM_GETTOOLTIP(wxID_ANY, qmTreeCtrl::OnGetToolTip)
  EVT_LEFT_DCLICK(qmTreeCtrl::OnMouseDblClick)
  EVT_CONTEXT_MENU(qmTreeCtrl::OnContextMenu)
  EVT_RIGHT_DOWN(qmTreeCtrl::OnRMouseDown)
  EVT_LEFT_UP(qmTreeCtrl::OnMouseUp)
  EVT_LEFT_DOWN(qmTreeCtrl::OnMouseDown)
  EVT_UPDATE_UI(wxID_ANY, qmTreeCtrl::OnUpdateUi)
  EVT_RIGHT_UP(qmTreeCtrl::OnRMouseUp)
  EVT_KEY_UP(qmTreeCtrl::OnKeyUp)
  EVT_COMMAND(wxID_ANY, qmEVT_PROJECTREFRESH, qmTreeCtrl::RefreshProject)
wxEND_EVENT_TABLE()

namespace {

// These kinds take their children from a directory on disk and are listed by ListFolder. A group
// folder is not among them, as its content is stored in the project.
bool IsFolderKind(int kind) { return kind == TI_DYN_FOLDER || kind == TI_DYN_SUBFOLDER || kind == TI_PLAIN; }

// Gives the parent's key: "Src - Lib" becomes "Src", and a key without a dash becomes empty, which
// stands for the top level. Spaces around the cut are trimmed so that the result can be used for a
// look-up.
wxString CutBeforeLastDash(const wxString& key) {
  const int dash = key.Find('-', true);
  wxString cut = dash == wxNOT_FOUND ? wxString() : key.Left(dash);
  return cut.Trim(true).Trim(false);
}

// The folder a file's key names, as the project's folder look-ups take it: a file's key ends
// with " - " after its group folder's key, and the top level is recorded as "Files".
wxString FolderOfKey(wxString key) {
  // The trim comes before the test for the dash and again after it: "Src - " becomes "Src -", then
  // "Src ", then "Src". A key that has no closing dash passes through unchanged.
  key.Trim(true);
  if (key.EndsWith("-")) key.RemoveLast();
  key.Trim(true);
  return key == "Files" ? wxString() : key;
}

}  // namespace

// ---- file operations ----

bool qmTreeCtrl::EnterDoubleClick(const wxTreeItemId& item) {
  // The result says whether the activation was dealt with. On false the caller skips the event, so
  // the control's own handling, such as opening a folder, still takes place.
  if (GetId() == qmTREE_OPEN_DOCS) return ActivateOpenDoc(item);
  if (GetId() == qmTREE_FAVORITES) {
    wxArrayTreeItemIds selected;
    // The favourites act on the first selected item rather than on the one passed in, and report
    // the event as handled even when there was nothing to open.
    if (GetSelections(selected) == 0) return true;
    const qmTreeItemData* record = GetData(selected[0]);
    if (!record) return true;
    switch (record->GetItemType()) {
      case TI_FAV_FILE:
        Host().OpenDocument(record->GetItemText());
        break;
      case TI_REMOTE_FILE:
        Host().OpenRemote(record->m_account, record->GetItemText());
        break;
      case TI_FAV_FOLDER:
        // A favourite folder is not opened itself: the user picks files through a chooser, and
        // picked paths that don't exist are passed over silently.
        for (const wxString& path : qmOpenDialogsInUse().FileSelectorExMultiple(
                 _("Open"), record->GetItemText(), wxString(), nullptr, "*", 1, this, nullptr))
          if (!path.empty() && wxFileName::FileExists(path)) Host().OpenDocument(path);
        break;
      default:
        break;
    }
    return true;
  }
  if (GetId() != qmTREE_PROJECT) return false;
  wxArrayTreeItemIds selected;
  if (GetSelections(selected) == 0) return false;
  // Only the first selected item decides whether this counts as opening files; OpenFiles then goes
  // through the whole selection and ignores items of other kinds.
  const int kind = GetItemType(selected[0]);
  if (kind != TI_FILE && kind != TI_DYN_FILE && kind != TI_REMOTE_FILE) return false;
  OpenFiles();
  if (m_project) m_project->UpdatePRJFiles();
  return true;
}

// Opens each selected file. A local file that is missing gets its own message and the loop goes
// on, while a remote one is handed over without a check for existence.
void qmTreeCtrl::OpenFiles() {
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  for (wxTreeItemId item : selected) {
    qmTreeItemData* record = GetData(item);
    if (!record) continue;
    m_curItemData = record;
    const int kind = record->GetItemType();
    if (kind == TI_FILE || kind == TI_DYN_FILE) {
      // The two local kinds keep their path in different places: a project file in its full path,
      // a file found on disk in its item text.
      const wxString path = kind == TI_FILE ? record->GetFullPath() : record->GetItemText();
      if (wxFileName::FileExists(path))
        Host().OpenDocument(path);
      else
        Host().Message(this, _("File ") + path + _(" does not exist!"), _("File Not Found!"), wxOK | wxICON_ERROR);
    } else if (kind == TI_REMOTE_FILE) {
      Host().OpenRemote(record->m_account, record->GetItemText());
    }
  }
}

// Removes what is selected, in one of two ways by kind: project entries are taken out of the
// project and their files stay on disk, while items found by listing a directory are deleted from
// the disk after a question.
void qmTreeCtrl::RemoveItem() {
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  wxTreeItemId relist;
  for (wxTreeItemId item : selected) {
    qmTreeItemData* record = GetData(item);
    if (!record || !m_project) continue;
    m_curItemData = record;
    const wxString key = GetFullPath(item);
    switch (record->GetItemType()) {
      case TI_GROUP_FOLDER:
        // The item leaves the tree only if the project accepted the removal, which keeps the two
        // in step. The file kinds below follow the same rule.
        if (m_project->RemoveFolder(key.wc_str(), true)) Delete(item);
        break;
      case TI_FILE:
        if (m_project->RemoveFile(FolderOfKey(key).wc_str(), record->GetRelativePath().wc_str())) Delete(item);
        break;
      case TI_REMOTE_FILE: {
        // A remote file is identified in the project by account and path joined with a bar, so the
        // entry has to be put together in that form.
        const wxString entry = record->m_account + "|" + record->GetItemText();
        if (m_project->RemoveFile(FolderOfKey(key).wc_str(), entry.wc_str())) Delete(item);
        break;
      }
      case TI_DYN_FOLDER:
      case TI_PLAIN: {
        const wxString label = GetItemText(item);
        const wxString path = wxFileName(label).IsAbsolute() ? label : record->GetItemText();
        wxString folder = CutBeforeLastDash(key.BeforeFirst('/'));
        if (!folder.empty()) folder += "-";
        if (m_project->RemoveFile(folder.wc_str(), path.wc_str())) Delete(item);
        break;
      }
      case TI_DYN_SUBFOLDER: {
        const wxString dir = record->GetItemText();
        // Sub-folder texts end with "/", so the last directory part is the folder's own name:
        // "/p/src/" is shown in the question as "src".
        const wxString name = wxFileName(dir).GetDirs().empty() ? dir : wxFileName(dir).GetDirs().Last();
        if (Host().Message(this, _(" Do you really want to delete folder ") + "'" + name + "'" + "?",
                           _("Confirm deleting folder"), wxYES_NO | wxICON_QUESTION | wxCENTRE) == wxYES)
          wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        relist = GetItemParent(item);
        break;
      }
      case TI_DYN_FILE: {
        const wxString path = record->GetItemText();
        // A file that has already gone raises no question; its parent is still listed again, which
        // takes the stale item out of the tree.
        if (wxFileName::FileExists(path) &&
            Host().Message(this, _(" Do you really want to delete file ") + "'" + wxFileName(path).GetFullName() + "'" + "?",
                           _("Confirm deleting file"), wxYES_NO | wxICON_QUESTION | wxCENTRE) == wxYES)
          wxRemoveFile(path);
        relist = GetItemParent(item);
        break;
      }
      default:
        break;
    }
  }
  // Relisting waits until the loop is over, because it deletes and recreates child items that may
  // still be in the selection. Expanding after a collapse raises the expanding event, and that
  // reads the directory again.
  if (relist.IsOk()) {
    Collapse(relist);
    Expand(relist);
  }
  if (m_project) m_project->UpdatePRJFiles();
}

// Adds the current document under the clicked folder, or at the top level when no item was
// clicked. False means that nothing was added, and RunCommand then skips its rebuild.
bool qmTreeCtrl::AddActiveFile() {
  if (!m_project) return false;
  const wxString folder = m_rclickItem.IsOk() ? GetItemPath(m_rclickItem) : wxString();
  wxString path, remoteEntry;
  bool remote = false;
  if (!Host().CurrentDocument(path, remote, remoteEntry)) return false;
  // A remote document is stored by its remote entry and a local one by its path; AddFile's third
  // argument tells the two apart.
  const wxString entry = remote ? remoteEntry : path;
  if (m_project->AddFile(folder.wc_str(), entry.wc_str(), !remote, false, nullptr) == 0) return false;
  m_project->SetActiveOpenFile(entry);
  if (m_rclickItem.IsOk()) {
    AppendItem(m_rclickItem, path, 2, -1, remote ? TI_REMOTE_FILE : TI_FILE, nullptr);
    m_curItemData->SetRelativePath(m_project->GetRelativeFilePath(path, false));
    m_curItemData->SetFullPath(path);
  }
  return true;
}

// Adds the open documents to the project only and leaves the tree to the caller's rebuild. The
// result tells whether any document was open, not whether the project took one.
bool qmTreeCtrl::AddAllOpenFiles() {
  if (!m_project) return false;
  const wxString folder = m_rclickItem.IsOk() ? GetItemPath(m_rclickItem) : wxString();
  std::vector<std::pair<wxString, bool>> files;
  Host().OpenDocuments(files);
  for (const auto& file : files) {
    // The second part of each pair is true for a remote document, whose name is stored as it is. A
    // local path is first made relative to the project.
    const wxString entry = file.second ? file.first : m_project->GetRelativeFilePath(file.first, false);
    m_project->AddFile(folder.wc_str(), entry.wc_str(), !file.second, false, nullptr);
  }
  return !files.empty();
}

// ---- context menus ----

std::vector<Mitem> qmTreeCtrl::BuildMenuEntries(const wxTreeItemId& item) {
  // The entries carry a state that OnRMouseUp reads: -1 is a plain command, -2 an unchecked and -4
  // a checked check item, -3 a disabled command.
  std::vector<Mitem> entries;
  // Set before any test, so that an invalid item also replaces the one remembered from an earlier
  // click.
  m_rclickItem = item;
  if (!item.IsOk()) return entries;
  m_curItemData = GetData(item);
  if (GetId() == qmTREE_FAVORITES) return {{qmTREE_CMD_FAV_ADD_FOLDER, _("Add Folder..."), -1}, {qmTREE_CMD_FAV_ADD_FILE, _("Add File..."), -1}};
  if (IsPopupConfigRole()) return PopupConfigMenuEntries(item);
  if (GetId() != qmTREE_PROJECT || !m_curItemData) return entries;

  wxArrayTreeItemIds selected;
  GetSelections(selected);
  // With one item selected, old keys are dropped and the clicked item's key is worked out afresh.
  // With several, the keys already recorded for the selection are kept.
  if (selected.size() == 1) m_itemPathMap.clear();
  GetFullPath(item);
  // n counts the items that would leave the project and m those that would be deleted from disk; f
  // notes whether a project directory is among them.
  int n = 0, m = 0;
  bool f = false;
  for (wxTreeItemId one : selected) {
    qmTreeItemData* record = GetData(one);
    if (!record) continue;
    m_curItemData = record;
    const int kind = record->GetItemType();
    if (kind == TI_GROUP_FOLDER || kind == TI_FILE || kind == TI_PLAIN || kind == TI_DYN_FOLDER || kind == TI_REMOTE_FILE)
      ++n;
    else
      ++m;
    if (kind == TI_PLAIN || kind == TI_DYN_FOLDER) f = true;
  }
  const int kind = GetItemType(item);
  // With two project files and one disk file selected, n is 2 and m is 1, giving "Remove Selected
  // (2) item(s) from Project/Delete (1) from Disk". With a single disk file only the wording about
  // the disk is used.
  const wxString remove = _("Remove Selected (") + wxString::Format("%d", n) + _(") item(s) from Project");
  const wxString both = remove + _("/Delete (") + wxString::Format("%d", m) + _(") from Disk");
  const wxString del = _("Delete Selected (") + wxString::Format("%d", m) + _(") item(s) from Disk");
  wxString removeLabel;
  if (kind == TI_GROUP_FOLDER || kind == TI_FILE || kind == TI_REMOTE_FILE)
    removeLabel = n > 0 && m > 0 ? both : remove;
  else
    removeLabel = m > 0 && (n > 0 || f) ? both : (f ? remove : del);

  bool hasDocument = false;
  if (wxDocManager* manager = wxDocManager::GetDocumentManager()) hasDocument = manager->GetCurrentDocument() != nullptr;
  // Adding the active or the open files needs a current document, so without one both commands are
  // shown disabled.
  const int addState = hasDocument ? -1 : -3;
  const Mitem sep{wxID_SEPARATOR, wxString(), -1};
  const auto check = [](bool on) { return on ? -4 : -2; };
  switch (kind) {
    case TI_DYN_FOLDER:
    case TI_DYN_SUBFOLDER:
    case TI_PLAIN:
      // The counting loop left m_curItemData at the last selected item, so it is set back to the
      // clicked one.
      m_curItemData = GetData(item);
      // Both settings are read from the project each time the menu is built, so the check marks
      // show the stored state.
      m_includeSubDirs = ProjectInfoOn(L"Include Sub Directories");
      m_filterDotFiles = ProjectInfoOn(L"Filter Dot Files");
      entries = {{qmTREE_CMD_FILTER, _("Filter..."), kind == TI_DYN_FOLDER ? -1 : -3},
                 {qmTREE_CMD_BROWSE, _("Browse"), -1},
                 sep,
                 {qmTREE_CMD_SUB_FOLDERS, _("Include Sub Folders"), check(m_includeSubDirs)},
                 {qmTREE_CMD_FILTER_DOT, _("Filter 'Dot' Files/Directories"), check(m_filterDotFiles)},
                 sep,
                 {qmTREE_CMD_REMOVE, removeLabel, -1}};
      break;
    case TI_GROUP_FOLDER:
      entries = {{qmTREE_CMD_BROWSE, _("Browse"), -1},
                 {qmTREE_CMD_RENAME_FOLDER, _("Change Folder Name"), -1},
                 sep,
                 {qmTREE_CMD_ADD_FOLDER, _("Add Folder"), -1},
                 {qmTREE_CMD_ADD_GROUP_FOLDER, _("Add Group Folder"), -1},
                 {qmTREE_CMD_ADD_NEW_FILE, _("Add New File..."), -1},
                 {qmTREE_CMD_ADD_ACTIVE_FILE, _("Add Active File"), addState},
                 {qmTREE_CMD_ADD_ALL_OPEN_FILES, _("Add All Open Files"), addState},
                 {qmTREE_CMD_ADD_FILES, _("Add Files to Project..."), -1},
                 sep,
                 {qmTREE_CMD_REMOVE, removeLabel, -1},
                 sep,
                 {qmTREE_CMD_SELECT_ACTIVE_FILE, _("Select Active File"), -1}};
      break;
    case TI_FILE:
      m_relativePaths = ProjectInfoOn(L"Relative File Path");
      entries = {{qmTREE_CMD_OPEN, _("Open"), -1},
                 {qmTREE_CMD_BROWSE, _("Browse"), -1},
                 sep,
                 {qmTREE_CMD_REMOVE, removeLabel, -1},
                 sep,
                 {qmTREE_CMD_RELATIVE_PATHS, _("Show Relative File Paths"), check(m_relativePaths)}};
      break;
    case TI_ROOT:
      entries = {{qmTREE_CMD_BROWSE, _("Browse"), -1},
                 {qmTREE_CMD_REFRESH, _("Refresh"), -1},
                 sep,
                 {qmTREE_CMD_EDIT_PROJECT, _("Edit Project File"), -1},
                 sep,
                 {qmTREE_CMD_ADD_FOLDER, _("Add Folder"), -1},
                 {qmTREE_CMD_ADD_GROUP_FOLDER, _("Add Group Folder"), -1},
                 {qmTREE_CMD_ADD_NEW_FILE, _("Add New File..."), -1},
                 {qmTREE_CMD_ADD_ACTIVE_FILE, _("Add Active File"), addState},
                 {qmTREE_CMD_ADD_ALL_OPEN_FILES, _("Add All Open Files"), addState},
                 {qmTREE_CMD_ADD_FILES, _("Add Files to Project..."), -1},
                 sep,
                 {qmTREE_CMD_LIST_FILES, _("List Of Files in Project..."), -1},
                 sep,
                 {qmTREE_CMD_SETTINGS, _("Settings"), -1},
                 sep,
                 {qmTREE_CMD_SELECT_ACTIVE_FILE, _("Select Active File"), -1}};
      break;
    case TI_DYN_FILE:
      entries = {{qmTREE_CMD_OPEN, _("Open"), -1}, {qmTREE_CMD_BROWSE, _("Browse"), -1}, sep,
                 {qmTREE_CMD_REMOVE, removeLabel, -1}};
      break;
    case TI_REMOTE_FILE:
      entries = {{qmTREE_CMD_OPEN, _("Open"), -1}, sep, {qmTREE_CMD_REMOVE, removeLabel, -1}};
      break;
    default:
      break;
  }
  return entries;
}

// Brings the selection into line before the menu is built on button up, since the menu's counts
// and its remove command work on the selection.
void qmTreeCtrl::OnRMouseDown(wxMouseEvent& event) {
  if (GetId() == qmTREE_OPEN_DOCS) return;
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (!item.IsOk() || event.GetId() == qmTREE_MENU_CONFIG) return;
  if (HasFlag(wxTR_MULTIPLE)) {
    wxArrayTreeItemIds selected;
    GetSelections(selected);
    const bool among = std::find(selected.begin(), selected.end(), item) != selected.end();
    // A right click inside a selection of two or more items keeps it, so one command can act on
    // them all. Any other click selects just the item under the pointer.
    if (selected.size() < 2 || !among) {
      UnselectAll();
      SelectItem(item);
    }
  } else {
    UnselectAll();
    SelectItem(item);
  }
}

// Shows the menu for the item under the pointer. A click on empty space forgets the remembered
// item and shows none.
void qmTreeCtrl::OnRMouseUp(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (!item.IsOk()) {
    m_rclickItem = wxTreeItemId();
    return;
  }
  wxMenu menu;
  // The open documents fill the menu directly, while the other roles return entries that are
  // turned into menu items below. That is why both are tested before giving up.
  if (GetId() == qmTREE_OPEN_DOCS) {
    m_rclickItem = item;
    FillOpenDocsMenu(menu);
    if (auto* pane = dynamic_cast<qmOpenDocCtrl*>(GetParent())) pane->HideToolTip();
  }
  const std::vector<Mitem> entries = GetId() == qmTREE_OPEN_DOCS ? std::vector<Mitem>() : BuildMenuEntries(item);
  if (entries.empty() && menu.GetMenuItemCount() == 0) return;
  for (const Mitem& entry : entries) {
    if (entry.id == wxID_SEPARATOR) {
      menu.AppendSeparator();
      continue;
    }
    wxMenuItem* added = nullptr;
    // States -2 and -4 both need a check item, as a plain item can't carry a mark; only the mark
    // differs.
    if (entry.state == -2 || entry.state == -4) {
      added = menu.AppendCheckItem(entry.id, entry.label, wxString());
      added->Check(entry.state == -4);
    } else {
      added = menu.Append(entry.id, entry.label, wxString());
      if (entry.state == -3) added->Enable(false);
    }
    if (GetId() != qmTREE_FAVORITES) qmResImgLists::SetMIBFromCmd(added, -1);
  }
  // No delayed tooltip of the main window stays over the menu.
  for (wxWindow* up = GetParent(); up; up = up->GetParent())
    if (auto* main = dynamic_cast<qmMain*>(up)) {
      main->HideProjectTip();
      break;
    }
  // PopupMenu returns only when the menu has closed, so the menu can live on the stack.
  if (menu.GetMenuItemCount() > 0) PopupMenu(&menu, event.GetPosition());
}

// ---- commands ----


void qmTreeCtrl::ToggleProjectInfo(const wchar_t* key, const wxString& rootText) {
  // Flips a setting kept as "1" or "0". The new value must be stored before Rebuild, because the
  // folders are listed by what the project then reports.
  if (!m_project) return;
  m_project->SetPInfo(key, ProjectInfoOn(key) ? L"0" : L"1", false);
  m_project->UpdatePRJFiles();
  Rebuild(rootText);
}

void qmTreeCtrl::StartLabelEdit(const wxTreeItemId& item) {
  if (item.IsOk()) EditLabel(item);
}

// Looks for the current document among the root's direct children and leaves deeper levels to
// IsFileInFolder. The first match ends the search; without one the selection is left alone.
void qmTreeCtrl::SelectActiveFile() {
  wxString path, entry;
  bool remote = false;
  const wxTreeItemId root = GetRootItem();
  if (!root.IsOk() || !Host().CurrentDocument(path, remote, entry)) return;
  // For "/p/src/a.c" this is "/p/src", the text a directory's label must contain for the directory
  // to be searched.
  const wxString folder = path.BeforeLast('/');
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(root, cookie); child.IsOk(); child = GetNextChild(root, cookie)) {
    qmTreeItemData* record = GetData(child);
    if (!record) continue;
    const int kind = record->GetItemType();
    if (kind == TI_FILE || kind == TI_DYN_FILE) {
      if (record->GetFullPath() == path) {
        UnselectAll();
        SelectItem(child);
        EnsureVisible(child);
        return;
      }
    } else if (kind == TI_GROUP_FOLDER) {
      if (IsFileInFolder(child, path)) return;
    } else if (kind == TI_PLAIN || kind == TI_DYN_SUBFOLDER) {
      if (GetItemText(child).Contains(folder)) {
        // A directory's files become items only when it is expanded, so this has to come before
        // the search inside it.
        Expand(child);
        if (IsFileInFolder(child, path)) return;
      }
    }
  }
}

void qmTreeCtrl::OnMenuCommand(wxCommandEvent& event) { RunCommand(event.GetId()); }

// Sends a command to the part that handles it for this tree's role. Bringing the document forward
// comes first, since it works the same for every role.
void qmTreeCtrl::RunCommand(int id) {
  if (id == ID_TOGGLE_VIEW) {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
    // The document's tab comes forward with the focus unless its text already has it.
    auto* frame = view ? dynamic_cast<qmMDIChildFrame*>(view->GetFrame()) : nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    if (frame && !(focus && frame->IsDescendant(focus))) frame->Activate();
    return;
  }
  if (GetId() == qmTREE_OPEN_DOCS) {
    RunOpenDocsCommand(id);
    return;
  }
  if (GetId() == qmTREE_FAVORITES) {
    // The favourites pane asks for the folder or file and places it.
    auto* pane = dynamic_cast<FavoriteExp*>(GetParent());
    if (pane && (id == qmTREE_CMD_FAV_ADD_FOLDER || id == qmTREE_CMD_FAV_ADD_FILE)) {
      wxCommandEvent command(wxEVT_MENU, id == qmTREE_CMD_FAV_ADD_FOLDER ? FavoriteExp::CMD_ADD_FOLDER
                                                                         : FavoriteExp::CMD_ADD_FILE);
      pane->OnDefaultCommand(command);
    }
    return;
  }
  if (IsPopupConfigRole()) {
    RunPopupConfigCommand(id);
    return;
  }
  if (GetId() != qmTREE_PROJECT) return;
  // The root's label and the clicked item are copied before the command runs, because a rebuild
  // replaces the items and needs the label to name the new root.
  const wxTreeItemId root = GetRootItem();
  const wxString rootText = root.IsOk() ? GetItemText(root) : wxString();
  const wxTreeItemId clicked = m_rclickItem;
  switch (id) {
    case qmTREE_CMD_OPEN:
      OpenFiles();
      break;
    case qmTREE_CMD_REMOVE:
      RemoveItem();
      break;
    case qmTREE_CMD_RELATIVE_PATHS:
      ToggleProjectInfo(L"Relative File Path", rootText);
      break;
    case qmTREE_CMD_SUB_FOLDERS:
      ToggleProjectInfo(L"Include Sub Directories", rootText);
      break;
    case qmTREE_CMD_FILTER_DOT:
      ToggleProjectInfo(L"Filter Dot Files", rootText);
      break;
    case qmTREE_CMD_RENAME_FOLDER:
      StartLabelEdit(clicked);
      break;
    case qmTREE_CMD_ADD_ACTIVE_FILE:
      // The tree is rebuilt only if something was added; otherwise its items and their expansion
      // are left as they are.
      if (AddActiveFile() && m_project) {
        m_project->UpdatePRJFiles();
        Rebuild(rootText);
      }
      break;
    case qmTREE_CMD_ADD_ALL_OPEN_FILES:
      if (AddAllOpenFiles() && m_project) {
        m_project->UpdatePRJFiles();
        Rebuild(rootText);
      }
      break;
    case qmTREE_CMD_SELECT_ACTIVE_FILE: {
      wxString path, entry;
      bool remote = false;
      // Without a current document the command ends here and also skips the project update at the
      // end of the method.
      if (!Host().CurrentDocument(path, remote, entry)) return;
      SelectActiveFile();
      break;
    }
    case qmTREE_CMD_REFRESH:
      if (m_project) m_project->UpdatePRJFiles();
      Rebuild(rootText);
      break;
    case qmTREE_CMD_EDIT_PROJECT:
      if (m_project) Host().OpenDocument(m_project->GetProjectFile());
      break;
    case qmTREE_CMD_ADD_FOLDER:
      if (qmMain* main = qmWin()) main->AddFolder();
      break;
    case qmTREE_CMD_ADD_GROUP_FOLDER:
      if (qmMain* main = qmWin()) main->AddGroupFolder();
      break;
    case qmTREE_CMD_ADD_NEW_FILE:
      AddNewFile(clicked);
      break;
    case qmTREE_CMD_ADD_FILES:
      AddFilesToProject(clicked);
      break;
    case qmTREE_CMD_FILTER:
      FilterFolder(clicked, rootText);
      break;
    case qmTREE_CMD_LIST_FILES:
      ListProjectFiles();
      break;
    case qmTREE_CMD_SETTINGS:
      EditProjectSettings();
      break;
    default:
      break;
  }
  // Commands that leave the switch by a break end with this update. AddNewFile depends on it, as
  // it doesn't call it itself.
  if (m_project) m_project->UpdatePRJFiles();
}

// ---- mouse and keys ----

void qmTreeCtrl::OnMouseDblClick(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  if (item.IsOk()) {
    // A double click is turned into an activation event, which reaches OnItemActivated through the
    // event table. If that skips it, as for a folder, the mouse event is skipped too and the
    // control's default action follows.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, this, item);
    if (ProcessWindowEvent(activated)) return;
  }
  event.Skip();
}

// Skipping is what tells OnMouseDblClick that the activation was not used.
void qmTreeCtrl::OnItemActivated(wxTreeEvent& event) {
  if (!EnterDoubleClick(event.GetItem())) event.Skip();
}

// After a click, brings the state that depends on the selection up to date: the favourites' remove
// command, and in the project tree the keys recorded for the selected items.
void qmTreeCtrl::OnMouseUp(wxMouseEvent& event) {
  int flags = 0;
  const wxTreeItemId item = HitTest(event.GetPosition(), flags);
  // A click on the menu already chosen shows its entries again (a new choice shows them through
  // the selection change); the entries shown always belong to the chosen menu.
  if (GetId() == qmTREE_MENU_CONFIG && item.IsOk() && item == GetSelection()) {
    if (qmMenuTreeDialog* dialog = ConfigDialog()) dialog->ShowItemEntries(item);
  }
  if (!m_dragging && HasFlag(wxTR_MULTIPLE) && item.IsOk() && GetId() == qmTREE_FAVORITES) {
    wxArrayTreeItemIds selected;
    GetSelections(selected);
    const qmTreeItemData* only = selected.size() == 1 ? GetData(selected[0]) : nullptr;
    // Removal is possible with two or more items, or with a single one that is not the favourites'
    // root.
    const bool enable = selected.size() >= 2 || (selected.size() == 1 && !(only && only->GetItemType() == TI_FAV_ROOT));
    if (auto* pane = dynamic_cast<FavoriteExp*>(GetParent()); pane && qmWin()) pane->EnableRemoveItems(enable);
  }
  if (m_dragging || !HasFlag(wxTR_MULTIPLE) || !item.IsOk() || GetId() != qmTREE_PROJECT) {
    event.Skip();
    return;
  }
  // A Ctrl click changes one item, so only that item's key is added or dropped and the others
  // stay.
  if (event.ControlDown()) {
    if (IsSelected(item))
      GetFullPath(item);
    else
      m_itemPathMap.erase(item);
    return;
  }
  // Any other click makes a new selection, so the recorded keys start afresh: a Shift click
  // records every selected item, a plain click just the one. GetFullPath is called here for what
  // it records; its result is not used.
  m_itemPathMap.clear();
  if (event.ShiftDown()) {
    if (item != GetRootItem()) {
      wxArrayTreeItemIds selected;
      GetSelections(selected);
      for (wxTreeItemId one : selected) GetFullPath(one);
    }
  } else {
    GetFullPath(item);
  }
  event.Skip();
}

void qmTreeCtrl::OnTreeKeyDown(wxTreeEvent& event) {
  const wxKeyEvent& key = event.GetKeyEvent();
  // A key without Ctrl or Shift clears the selection before the control handles it, so moving with
  // the arrows does not extend a multiple selection.
  if (!key.ControlDown() && !key.ShiftDown() && !key.RawControlDown()) UnselectAll();
  if (key.ControlDown()) m_keyHeld = true;
  event.Skip();
}

// Ends the state that OnTreeKeyDown began; releasing any other key leaves m_keyHeld as it was.
void qmTreeCtrl::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_CONTROL) m_keyHeld = false;
}

// ---- expansion and collapse ----

void qmTreeCtrl::OnItemExpanded(wxTreeEvent& event) { GetFullPath(event.GetItem()); }

void qmTreeCtrl::OnItemCollapsing(wxTreeEvent& event) {
  // In the project tree an item that shows image 42 stays open: the veto stops the collapse before
  // it happens.
  if (GetId() == qmTREE_PROJECT && GetItemImage(event.GetItem()) == 42) event.Veto();
}

// This event comes before the item opens, so children listed here are in place when it does.
void qmTreeCtrl::OnItemExpanding(wxTreeEvent& event) {
  if (!IsProjectRole()) return;
  ExpandingItem(event.GetItem());
  event.Skip();
}

// A group folder already has its children and only has its open state recorded, while a directory
// is read from disk each time it expands.
void qmTreeCtrl::ExpandingItem(const wxTreeItemId& item) {
  qmTreeItemData* record = GetData(item);
  if (!record || !m_project) return;
  const wxString key = GetFullPath(item);
  m_curItemData = record;
  const int kind = record->GetItemType();
  if (kind == TI_GROUP_FOLDER) {
    if (!key.empty()) m_project->SetFolderOpenFlag(key.wc_str(), true);
  } else if (IsFolderKind(kind)) {
    ListFolder(item, key);
  }
  m_project->UpdatePRJFiles();
}

// Replaces the children of a directory item with what is on disk now. The caller must have made
// sure that the item has a record and that a project is loaded.
void qmTreeCtrl::ListFolder(const wxTreeItemId& item, const wxString& key) {
  qmTreeItemData* record = GetData(item);
  const int kind = record->GetItemType();
  if (!key.empty()) m_project->SetFolderOpenFlag(key.wc_str(), true);
  // A plain folder keeps its path in its label, the other kinds in the record's text.
  const wxString dirText = kind == TI_PLAIN ? GetItemText(item) : record->GetItemText();
  // Keeps the item expandable even if the directory turns out to be empty, so it can be opened
  // again later.
  SetItemHasChildren(item, true);
  m_includeSubDirs = ProjectInfoOn(L"Include Sub Directories");
  m_filterDotFiles = ProjectInfoOn(L"Filter Dot Files");
  if (kind == TI_DYN_FOLDER && m_includeSubDirs) {
    // Looks for the nearest filter, starting with the folder's own: for "Src - Lib" it asks that
    // key, then "Src", then the empty key. The first filter that isn't empty wins.
    wxString walk = key;
    m_filter = m_project->GetFolderFilter(walk.wc_str());
    while (m_filter.empty() && !walk.empty()) {
      walk = CutBeforeLastDash(walk);
      m_filter = m_project->GetFolderFilter(walk.wc_str());
    }
  }
  if (m_filter.empty()) m_filter = "*.*";
  // Traverse reports to this object, which gathers its finds in these two lists, so leftovers of
  // an earlier listing must go first.
  m_foundDirs.clear();
  m_foundFiles.clear();
  if (!dirText.empty()) {
    // A stored project folder may be relative: it names a folder of the project directory.
    const wxString dir = wxFileName(dirText).IsAbsolute() ? dirText : m_project->GetFullPath(dirText.wc_str());
    wxDir listing(dir);
    if (listing.IsOpened()) listing.Traverse(*this, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  }
  // Old children go before new ones are appended, or each expansion would show the same files
  // twice.
  if ((!m_foundDirs.empty() || !m_foundFiles.empty()) && ItemHasChildren(item)) DeleteChildren(item);
  m_foundDirs.Sort();
  m_foundFiles.Sort();
  // Sub-folders to open again are collected and expanded last. Expanding one calls this method
  // again, and that clears the two lists this loop is still reading.
  std::vector<wxTreeItemId> reopen;
  if (m_includeSubDirs)
    for (const wxString& dir : m_foundDirs) {
      const wxTreeItemId sub = AppendItem(item, dir + "/", 10, -1, TI_DYN_SUBFOLDER, nullptr);
      // The key is built from m_curItemData, which at this point has to be the record of the
      // sub-folder just appended, not that of its parent.
      const wxString subKey = key + "-" + m_curItemData->GetItemText();
      if (m_project->GetFolderOpenFlag(subKey.wc_str())) reopen.push_back(sub);
    }
  for (const wxString& file : m_foundFiles) AppendItem(item, file, 2, -1, TI_DYN_FILE, nullptr);
  if (!key.empty()) m_project->SetFolderOpenFlag(key.wc_str(), true);
  m_foundDirs.clear();
  m_foundFiles.clear();
  for (const wxTreeItemId& sub : reopen) Expand(sub);
}

// Records the folder as closed, the counterpart of the flag set on expansion, so that a later
// listing does not open it again. A group folder without a key has nothing to record under.
void qmTreeCtrl::OnItemCollapsed(wxTreeEvent& event) {
  if (!IsProjectRole() || !m_project) return;
  const wxTreeItemId item = event.GetItem();
  qmTreeItemData* record = GetData(item);
  if (!record) return;
  m_curItemData = record;
  const wxString key = GetItemPath(item);
  const int kind = record->GetItemType();
  if (IsFolderKind(kind) || (kind == TI_GROUP_FOLDER && !key.empty())) m_project->SetFolderOpenFlag(key.wc_str(), false);
}

// ---- drag and drop ----

void qmTreeCtrl::OnBeginDrag(wxTreeEvent& event) {
  const int id = GetId();
  if (id == qmTREE_FAVORITES || id == qmTREE_POPUP_CONFIG || id == qmTREE_PROJECT_SETTINGS || id == qmTREE_MENU_CONFIG)
    return;
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  // A drag is refused in wxWidgets unless the event is allowed, so the plain returns in this
  // method stop it.
  if (selected.empty()) {
    event.Allow();
    return;
  }
  // Items found on disk are not stored in the project and can't be moved within it. A selection
  // made only of these is refused; a mixed one may be dragged, and OnEndDrag passes over the disk
  // items.
  bool onlyDisk = true;
  for (wxTreeItemId one : selected) {
    qmTreeItemData* record = GetData(one);
    if (!record) {
      onlyDisk = false;
      continue;
    }
    m_curItemData = record;
    if (record->GetItemType() != TI_DYN_SUBFOLDER && record->GetItemType() != TI_DYN_FILE) onlyDisk = false;
  }
  if (onlyDisk) {
    m_dragging = false;
    return;
  }
  m_dragging = true;
  // The keys are recorded anew for exactly the items being dragged.
  m_itemPathMap.clear();
  for (wxTreeItemId one : selected) GetFullPath(one);
  event.Allow();
}

// Moves the dragged items in the project, then redraws the tree from it. The drag flag is cleared
// before any test, so that a drop in the wrong place ends the drag as well.
void qmTreeCtrl::OnEndDrag(wxTreeEvent& event) {
  m_dragging = false;
  const wxTreeItemId target = event.GetItem();
  if (GetId() == qmTREE_FAVORITES || GetId() == qmTREE_PROJECT_SETTINGS || !target.IsOk()) return;
  wxArrayTreeItemIds selected;
  GetSelections(selected);
  m_curItemData = GetData(target);
  const wxString targetKey = GetFullPath(target);
  const wxString rootLabel = GetItemText(GetRootItem());
  const int targetKind = GetItemType(target);
  // Only a group folder or the root can take a drop, as these are the places where the project
  // stores entries.
  if ((targetKind != TI_GROUP_FOLDER && targetKind != TI_ROOT) || selected.empty() || !m_project) return;
  if (GetId() != qmTREE_PROJECT) return;
  for (wxTreeItemId one : selected) {
    qmTreeItemData* record = GetData(one);
    if (!record) continue;
    m_curItemData = record;
    const wxString key = GetFullPath(one);
    wxString source, name;
    if (key == "Files") {
      source = name = key;
    } else {
      // Splits the key into parent and own name: "Src - Lib" gives "Src" and "Lib", and "Src"
      // alone gives an empty parent and "Src". A file's key "Src - " gives "Src" with an empty
      // name, which is not needed for files.
      const int dash = key.Find('-', true);
      source = dash == wxNOT_FOUND ? wxString() : key.Left(dash);
      source.Trim(true);
      name = dash == wxNOT_FOUND ? key : key.Mid(dash + 1);
      name.Trim(false);
    }
    // Turns the top level's "Files" into the empty key that the project expects.
    source = FolderOfKey(source);
    bool moved = false;
    switch (record->GetItemType()) {
      case TI_DYN_FOLDER:
      case TI_PLAIN:
        moved = m_project->MoveFile(GetItemText(one).wc_str(), source.wc_str(), targetKey.wc_str());
        break;
      case TI_GROUP_FOLDER:
        moved = m_project->MoveFolder(name.wc_str(), source.wc_str(), targetKey.wc_str());
        break;
      case TI_FILE:
        moved = m_project->MoveFile(record->GetRelativePath().wc_str(), source.wc_str(), targetKey.wc_str());
        break;
      default:
        break;
    }
    if (moved) m_project->UpdatePRJFiles();
  }
  // Rebuilding waits until all items are moved, because it replaces the items that the selection
  // refers to.
  Rebuild(rootLabel);
}

// ---- in-place renaming ----

void qmTreeCtrl::OnBeginLabelEdit(wxTreeEvent& event) {
  if (!BeginLabelEdit(event.GetItem())) event.Veto();
}

// Decides whether a label may be edited and keeps the old text, by which EndLabelEdit detects an
// unchanged name. The root and the directory kinds tested here are refused.
bool qmTreeCtrl::BeginLabelEdit(const wxTreeItemId& item) {
  if (!item.IsOk() || item == GetRootItem()) return false;
  if (IsPopupConfigRole()) return PopupConfigBeginEdit(item);
  m_oldLabel = GetItemText(item);
  m_curItemData = GetData(item);
  if (m_curItemData && (m_curItemData->GetItemType() == TI_DYN_FOLDER || m_curItemData->GetItemType() == TI_DYN_SUBFOLDER))
    return false;
  return true;
}

void qmTreeCtrl::OnEndLabelEdit(wxTreeEvent& event) {
  // A cancelled edit is passed on as an empty label, which the project tree treats as no change.
  const wxString label = event.IsEditCancelled() ? wxString() : event.GetLabel();
  if (!EndLabelEdit(event.GetItem(), label)) {
    event.Veto();
    return;
  }
  event.Skip();
}

// Carries out a rename and tells whether the control may keep the typed label; on false the caller
// vetoes it and the old text stays.
bool qmTreeCtrl::EndLabelEdit(const wxTreeItemId& item, const wxString& label) {
  if (IsPopupConfigRole()) {
    // The dialog sets the item's text itself.
    PopupConfigEndEdit(item, label);
    return false;
  }
  if (GetId() == qmTREE_OPEN_DOCS) {
    qmTopen* record = GetOpenRecord(item);
    // The view may refuse the new name, and then the label is not kept. An empty label renames
    // nothing.
    if (record && record->m_doc && record->m_view && !label.empty() &&
        !record->m_view->RenameDocument(record->m_doc, label))
      return false;
    // The refresh is queued rather than called, because a rebuild deletes the item whose edit the
    // control is still finishing.
    wxQueueEvent(this, new wxCommandEvent(qmEVT_PROJECTREFRESH));
    return true;
  }
  if (!IsProjectRole()) {
    wxQueueEvent(this, new wxCommandEvent(qmEVT_PROJECTREFRESH));
    return true;
  }
  if (label.empty() || label == m_oldLabel || !m_project) return false;
  // Relative stored paths resolve against the project directory while the edit ends.
  const wxString projectDir = m_project->GetProjectDirectory(nullptr);
  wxSetPath folder(projectDir.wc_str());
  bool accepted = true;
  qmTreeItemData* record = GetData(item);
  m_curItemData = record;
  // An item without a record counts as the root here, so none of the rename branches below touches
  // it.
  const int kind = record ? record->GetItemType() : TI_ROOT;
  if (kind == TI_GROUP_FOLDER) {
    const wxString oldKey = GetItemPath(item);
    if (!oldKey.empty()) {
      // Only the last part of the key changes; the parent folders are kept and put in front of the
      // new label.
      wxString newKey = CutBeforeLastDash(oldKey);
      if (!newKey.empty()) newKey += "- ";
      newKey += label;
      if (m_project->RenameFolder(oldKey.wc_str(), newKey.wc_str())) m_project->UpdatePRJFiles();
    }
  } else if (kind == TI_FILE) {
    const wxString folderKey = FolderOfKey(GetItemPath(item));
    const wxString stored = record->GetRelativePath();
    wxString newPath;
    // A label with a slash is taken as the new path itself. Otherwise the file stays in its
    // directory: with project directory "/p", stored "src/a.c" and label "b.c", the result is
    // "/p/src/b.c".
    if (label.Contains("/")) {
      newPath = label;
    } else {
      wxFileName dir(wxFileName(stored).GetPath(), wxString());
      dir.MakeAbsolute(projectDir);
      dir.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                    wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
      newPath = dir.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + label;
    }
    // The old path is taken before the record changes, since ReopenRenamed needs both the old and
    // the new one.
    const wxString oldFull = record->GetFullPath();
    if (m_project->RenameFile(folderKey.wc_str(), stored.wc_str(), newPath.wc_str())) {
      record->SetFullPath(newPath);
      record->SetRelativePath(GetRelativePath(newPath));
      Host().ReopenRenamed(oldFull, m_project->GetFullPath(newPath.wc_str()));
      m_project->UpdatePRJFiles();
    } else {
      accepted = false;
    }
  } else if (kind == TI_DYN_FILE) {
    const wxString oldPath = record->GetItemText();
    const wxString newPath = oldPath.BeforeLast('/') + "/" + label;
    // The copy does not overwrite, so a name already in use makes it fail. The original is removed
    // only after a successful copy, so a failure leaves it in place.
    if (wxFileName::FileExists(oldPath) && wxCopyFile(oldPath, newPath, false)) {
      if (wxFileName::FileExists(oldPath)) wxRemoveFile(oldPath);
      Host().ReopenRenamed(oldPath, newPath);
    }
  }
  if (!accepted) return false;
  wxQueueEvent(this, new wxCommandEvent(qmEVT_PROJECTREFRESH));
  return true;
}

// Handles the refresh queued after an edit, when the control has finished with the item. The
// root's label is read first and handed on, so the rebuilt tree keeps its name.
void qmTreeCtrl::RefreshProject(wxCommandEvent&) {
  if (!m_project) return;
  const wxTreeItemId root = GetRootItem();
  Rebuild(root.IsOk() ? GetItemText(root) : wxString());
}
