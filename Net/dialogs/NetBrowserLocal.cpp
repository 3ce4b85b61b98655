// The browser's local pane: one local folder listed, navigated, and its files and folders made,
// renamed and removed.
#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "NetBrowserDialog.h"
#include "NetListHelpers.h"
#include "NetPath.h"
#include "NetRemotePane.h"
#include "SingleDirTraverser.h"

namespace {

// Renames without ever replacing: false, changing nothing, when `to` exists.
bool RenameWithoutReplacing(const wxString& from, const wxString& to) {
  if (wxFileName::Exists(to, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) return false;
#ifdef RENAME_NOREPLACE
  const wxCharBuffer source = from.fn_str();
  const wxCharBuffer target = to.fn_str();
  if (renameat2(AT_FDCWD, source.data(), AT_FDCWD, target.data(), RENAME_NOREPLACE) == 0) return true;
  // A file system without the flag: the check above stands.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  return wxRenameFile(from, to, false);
}

// A folder's path joined with a name.
wxString InFolder(const wxString& folder, const wxString& name) {
  return kor::FixTrailingCharacter(wxFileName::GetPathSeparator(), folder) + name;
}

}  // namespace

void NetBrowserDialog::UpdateLocalFileList() {
  // The rows point into the listing: they go first.
  ListctrlLocalFiles->DeleteAllItems();
  localListing.clear();
  if (currentLocalDirectory.empty()) currentLocalDirectory = "/";
  kor::FileItemList walked;
  {
    // A folder that cannot be read lists as empty.
    wxLogNull quiet;
    wxDir dir(currentLocalDirectory);
    if (dir.IsOpened()) {
      kor::SingleDirTraverser traverser(walked);
      dir.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }
  }
  localListing.assign(walked.begin(), walked.end());
  ComboboxLocalDirectory->ChangeValue(currentLocalDirectory);
  localListing.sort(kor::FileItemSortFunctor(kor::FileItemSortNameAscending));
  for (kor::FileItem& item : localListing) {
    const bool folder = item.type == kor::FileItemTypeDirectory;
    const long row = ListctrlLocalFiles->InsertItem(ListctrlLocalFiles->GetItemCount(), item.name,
                                                    kor::PaneRowImage(manager, item.type, item.name));
    if (row == -1) continue;
    if (!folder) ListctrlLocalFiles->SetItem(row, 1, kor::PaneSizeText(item.size));
    ListctrlLocalFiles->SetItem(row, 2, item.dateText.Str());
    ListctrlLocalFiles->SetItem(row, 3, item.typeText.Str());
    ListctrlLocalFiles->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(&item));
  }
}

void NetBrowserDialog::PointTreeAt(const wxString& folder) {
  // The tree's own selection event would move the pane to the folder the tree can show, which
  // for a hidden folder is one of its parents.
  pointingTree = true;
  GenericdirctrlLocal->SetPath(folder);
  pointingTree = false;
}

void NetBrowserDialog::SetCurrentLocalDirectory(const wxString& folder) {
  currentLocalDirectory = folder;
  PointTreeAt(folder);
  UpdateLocalFileList();
}

void NetBrowserDialog::OnBitmapbuttonLocalHomeClick(wxCommandEvent& event) {
  SetCurrentLocalDirectory(wxGetHomeDir());
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonLocalParentClick(wxCommandEvent& event) {
  wxString folder = currentLocalDirectory;
  const wxString separator = wxFileName::GetPathSeparator();
  while (folder.length() > 1 && folder.EndsWith(separator)) folder.RemoveLast();
  wxString parent;
  const size_t last = folder.rfind(separator);
  if (folder.empty() || folder == separator) {
    parent = separator;
  } else if (last == wxString::npos) {
    parent.clear();
  } else {
    parent = last == 0 ? separator : folder.Left(last);
  }
  if (!parent.empty()) {
    currentLocalDirectory = parent;
    UpdateLocalFileList();
    PointTreeAt(parent);
  }
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonLocalRefreshClick(wxCommandEvent& event) {
  UpdateLocalFileList();
  event.Skip();
}

void NetBrowserDialog::ApplyLocalDirectoryBox() {
  wxFileName typed = wxFileName::DirName(ComboboxLocalDirectory->GetValue());
  typed.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_LONG |
                 wxPATH_NORM_SHORTCUT);
  const wxString path = typed.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
  if (wxDirExists(path)) {
    currentLocalDirectory = path;
    UpdateLocalFileList();
    if (ComboboxLocalDirectory->FindString(path, true) == wxNOT_FOUND) ComboboxLocalDirectory->Append(path);
  } else {
    ComboboxLocalDirectory->ChangeValue(currentLocalDirectory);
  }
}

void NetBrowserDialog::OnComboboxLocalDirectorySelected(wxCommandEvent& event) {
  ApplyLocalDirectoryBox();
  event.Skip();
}

void NetBrowserDialog::OnComboboxLocalDirectoryEnter(wxCommandEvent& event) {
  ApplyLocalDirectoryBox();
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonLocalBrowseClick(wxCommandEvent& event) { event.Skip(); }
void NetBrowserDialog::OnComboboxLocalFilterSelected(wxCommandEvent& event) { event.Skip(); }
void NetBrowserDialog::OnComboboxLocalFilterEnter(wxCommandEvent& event) { event.Skip(); }

void NetBrowserDialog::OnItemActivatedTree(wxTreeEvent& event) {
  if (!pointingTree) {
    const wxString folder = GenericdirctrlLocal->GetPath();
    if (!folder.empty()) {
      currentLocalDirectory = folder;
      UpdateLocalFileList();
    }
  }
  event.Skip();
}

void NetBrowserDialog::OnListctrlLocalFilesItemActivated(wxListEvent& event) {
  const long row = event.GetIndex();
  auto* entry = row == -1 ? nullptr : reinterpret_cast<kor::FileItem*>(ListctrlLocalFiles->GetItemData(row));
  if (entry && entry->type == kor::FileItemTypeDirectory) {
    // A copy: the refill frees the entry.
    const wxString folder = entry->localPath;
    SetCurrentLocalDirectory(folder);
  }
  event.Skip();
}

void NetBrowserDialog::OnListctrlLocalFilesRightClick(wxListEvent& event) {
  const int selected = ListctrlLocalFiles->GetSelectedItemCount();
  wxMenu menu;
  if (selected > 0) {
    menu.Append(ID_MENU_REMOTE_UPLOAD, _("&Upload"));
    menu.AppendSeparator();
  }
  menu.Append(ID_MENU_MAKE_LOCAL_DIRECTORY, _("&Make Directory"));
  menu.Append(ID_MENU_CREATE_LOCAL_FILE, _("&Create New File"));
  if (selected > 0) {
    menu.AppendSeparator();
    menu.Append(ID_MENU_LOCAL_DELETE, _("D&elete"));
    if (selected == 1) menu.Append(ID_MENU_LOCAL_RENAME, _("&Rename"));
  }
  PopupMenu(&menu);
  event.Skip();
}

void NetBrowserDialog::OnListctrlLocalFilesBeginDrag(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlLocalFilesBeginRDrag(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlLocalFilesBeginLabelEdit(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlLocalFilesDeleteItem(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlLocalFilesDeleteAllItems(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlLocalFilesColLeftClick(wxListEvent& event) { event.Skip(); }

void NetBrowserDialog::OnMakeLocalDirectory(wxCommandEvent&) {
  kor::FileItem where;
  where.localDir = currentLocalDirectory;
  kor::AddPlaceholderRow(ListctrlLocalFiles, localListing, true, where);
}

void NetBrowserDialog::OnCreateLocalFile(wxCommandEvent&) {
  kor::FileItem where;
  where.localDir = currentLocalDirectory;
  kor::AddPlaceholderRow(ListctrlLocalFiles, localListing, false, where);
}

void NetBrowserDialog::OnListctrlLocalFilesEndLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  auto* entry = row == -1 ? nullptr : reinterpret_cast<kor::FileItem*>(ListctrlLocalFiles->GetItemData(row));
  if (entry) {
    const kor::FileItem item = *entry;
    const wxString label = event.GetLabel();
    const bool cancelled = event.IsEditCancelled();
    if (item.newFolder || item.newFile) {
      if (cancelled) {
        kor::DropPlaceholderRow(ListctrlLocalFiles, localListing, row, entry);
      } else if (label == item.name) {
        event.Veto();
        kor::DropPlaceholderRow(ListctrlLocalFiles, localListing, row, entry);
        return;
      } else if (kor::FindItemByName(ListctrlLocalFiles, label) != -1) {
        SetStatusText0(wxString::Format(_("%s already exists."), label));
        event.Veto();
        kor::DropPlaceholderRow(ListctrlLocalFiles, localListing, row, entry);
        return;
      } else if (item.newFolder) {
        wxMkdir(InFolder(item.localDir, label), wxS_DIR_DEFAULT);
      } else {
        const wxString path = InFolder(item.localDir, label);
        if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
          // Made only when absent: an entry of the name that appeared meanwhile stays as it is.
          wxFile made;
          made.Create(path, false, wxS_DEFAULT);
        }
      }
    } else if (!cancelled && label != item.name) {
      if (!RenameWithoutReplacing(InFolder(currentLocalDirectory, item.name), InFolder(currentLocalDirectory, label))) {
        if (wxFileName::Exists(InFolder(currentLocalDirectory, label), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
          SetStatusText0(wxString::Format(_("%s already exists."), label));
        }
      }
    }
  }
  // The refill runs after the list has finished the edit.
  wxCommandEvent refresh(wxEVT_BUTTON, ID_BITMAPBUTTON_LOCAL_REFRESH);
  refresh.SetEventObject(this);
  GetEventHandler()->AddPendingEvent(refresh);
  event.Skip();
}

void NetBrowserDialog::OnLocalRename(wxCommandEvent&) {
  const long row = ListctrlLocalFiles->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row != -1) ListctrlLocalFiles->EditLabel(row);
}

void NetBrowserDialog::OnLocalDelete(wxCommandEvent&) {
  kor::FileItemList items;
  kor::GetSelectedFileItems(ListctrlLocalFiles, items);
  for (const kor::FileItem& item : items) {
    const wxString path = InFolder(currentLocalDirectory, item.name);
    if (item.type == kor::FileItemTypeDirectory) {
      // Only an empty folder goes.
      wxRmdir(path);
    } else if (wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) && !wxDirExists(path)) {
      wxRemoveFile(path);
    }
  }
  UpdateLocalFileList();
}
