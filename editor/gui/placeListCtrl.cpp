// The places list (see placeListCtrl.h).
#include "placeListCtrl.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "FileUtilities.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmFileEntries.h"
#include "qmMain.h"
#include "qmRes.h"
#include "qmToolTip.h"
#include "qmTreeCtrl.h"

// Fills a report list with the entries of one folder and turns clicks, menu commands and label
// edits into file operations. ListingDirectory is the centre: it reads the folder, lets Sorting
// order the names and writes the rows, with the full path in a zero-width column that RowPath
// reads back. currentDir, currentFilter and refreshTree remember the listing, so ListAgain can
// repeat it after a change on disk. MakeContextMenu captures the selection and has to run before
// OnMenuCommand, which works on that capture. Requests to the rest of the editor go through the
// Host.
wxIMPLEMENT_DYNAMIC_CLASS(placeListCtrl, wxListCtrl);

wxBEGIN_EVENT_TABLE(placeListCtrl, korThemes::korListCtrl)
  EVT_WINDOW_DESTROY(placeListCtrl::OnWindowDestroy)
  EVT_MOTION(placeListCtrl::OnMouseMotion)
  EVT_LEAVE_WINDOW(placeListCtrl::OnMouseLeaveWindow)
  EVT_LIST_ITEM_ACTIVATED(wxID_ANY, placeListCtrl::OnListDblClick)
  EVT_RIGHT_UP(placeListCtrl::OnRMouseUp)
  EVT_LIST_END_LABEL_EDIT(wxID_ANY, placeListCtrl::OnListctrlEndLabelEdit)
  EVT_MENU(wxID_ANY, placeListCtrl::OnMenuCommand)
  EVT_LIST_COL_CLICK(wxID_ANY, placeListCtrl::OnListctrlColLeftClick)
wxEND_EVENT_TABLE()

namespace {

// Taken once, before any catalogue is loaded: the tooltip compares the Type cells with them.
const wxString kTypeFile = wxTRANSLATE("File");
const wxString kTypeFolder = wxTRANSLATE("Folder");

// One host serves all lists of the program. The pointer does not own its target, so a host given
// to SetHost must live until another one, or null, replaces it.
placeListCtrl::Host defaultHost;
placeListCtrl::Host* host = &defaultHost;

// A path that is gone is neither a folder nor a file; DeleteSelected relies on both tests failing
// for an entry that has vanished.
bool IsFolder(const wxString& path) { return wxFileName::DirExists(path); }
bool IsFile(const wxString& path) { return wxFileName::FileExists(path); }

bool IsParentEntry(const wxString& path) { return path.Find("/..") != wxNOT_FOUND; }


wxString LastPart(const wxString& path) { return path.AfterLast('/'); }

}  // namespace

// Descending orders swap the operands instead of negating the result, so equal items compare false
// both ways, as a sort requires. With order 5, sizes 20 and 10 give 10 < 20, and the larger one
// comes first.
bool placesplit::PlaceSplitFileItemSort::operator()(const PlaceSplitFileItem& a, const PlaceSplitFileItem& b) const {
  switch (sortOrder) {
    case 0: return a.name.CmpNoCase(b.name) < 0;
    case 1: return a.modified < b.modified;
    case 2: return a.size < b.size;
    case 3: return b.name.CmpNoCase(a.name) < 0;
    case 4: return b.modified < a.modified;
    case 5: return b.size < a.size;
    // An unknown order treats all items as equal, and the stable sort then leaves them as they
    // were.
    default: return false;
  }
}

// ---- the default host ----

void placeListCtrl::Host::OpenDocument(const wxString& path) { qmTreeCtrl::Host().OpenDocument(path); }

void placeListCtrl::Host::OpenProject(const wxString& path) {
  if (qmWin()) qmWin()->OpenProject(path);
}

// A name without an extension, such as "README", is turned down here, since the application is
// looked up by extension.
bool placeListCtrl::Host::OpenInDefaultApplication(const wxString& path) {
  if (path.empty() || !IsFile(path) || wxFileName(path).GetExt().empty()) return false;
  // The desktop's opener takes the path as one argument: nothing of the name reaches a shell.
  return wxLaunchDefaultApplication(path);
}

int placeListCtrl::Host::Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
  return wxMessageBox(text, caption, style, parent);
}

void placeListCtrl::Host::ShowMenu(placeListCtrl& list, wxMenu& menu) { list.PopupMenu(&menu); }

void placeListCtrl::Host::FileTreeCommand(int command, const wxString& path) {
  if (qmWin()) qmWin()->SelectDirCtrlCmd(command, path);
}

void placeListCtrl::SetHost(Host* given) { host = given ? given : &defaultHost; }
placeListCtrl::Host& placeListCtrl::GetHost() { return *host; }

// ---- construction, columns and their widths ----

placeListCtrl::placeListCtrl() { Init(); }

placeListCtrl::placeListCtrl(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
    : korThemes::korListCtrl(themeId, parent, id, pos, size, style) {
  Init();
}

placeListCtrl::~placeListCtrl() = default;

void placeListCtrl::Init() { toolTip = std::make_unique<qmToolTipGeneric>(); }

void placeListCtrl::SetColumn() {
  const int width = GetClientSize().x;
  // Half the client width, rounded up: a width of 301 gives 151, and the columns start at 602,
  // 302, 151 and 151.
  const int half = width - width / 2;
  InsertColumn(COL_NAME, _("Name"), wxLIST_FORMAT_LEFT, 2 * width);
  InsertColumn(COL_DATE, _("Date Modified"), wxLIST_FORMAT_LEFT, 2 * half);
  InsertColumn(COL_TYPE, _("Type"), wxLIST_FORMAT_LEFT, half);
  InsertColumn(COL_SIZE, _("Size"), wxLIST_FORMAT_RIGHT, half);
  // This column carries data, not text for the user: RowPath takes the path of a row from it, so
  // it stays in the list at width 0.
  InsertColumn(COL_FULLPATH, _("FullPath"), wxLIST_FORMAT_LEFT, 0);
  SetColumnWidth(COL_FULLPATH, 0);
  // Comes last because saved widths can only be applied to columns that exist; they replace the
  // defaults above.
  LoadSettings();
}

void placeListCtrl::LoadSettings() {
  const wxArrayString& widths = qmConfig::Instance()->placeListsColumnsWidth;
  if (widths.empty()) return;
  // Stops before the last column, so a saved value can't make the hidden path column visible. With
  // five columns, only indexes 0 to 3 are set; a shorter saved list leaves the remaining columns
  // at their defaults.
  for (int i = 0; i + 1 < GetColumnCount() && i < static_cast<int>(widths.size()); ++i)
    SetColumnWidth(i, wxAtoi(widths[i]));
}

void placeListCtrl::SetSettings() {
  wxArrayString widths;
  for (int i = 0; i < GetColumnCount(); ++i) widths.Add(wxString::Format("%d", GetColumnWidth(i)));
  qmConfig::Instance()->placeListsColumnsWidth = widths;
}

// ---- listing ----

void placeListCtrl::ListingDirectory(const wxString& dir, const wxString& filter, bool refresh) {
  if (dir.empty()) return;
  // A name still being edited ends first: its row goes with the old listing.
  if (GetEditControl()) EndEditLabel(true);
  DeleteAllItems();
  // ListAgain passes the members themselves as arguments, so dir and filter may refer to
  // currentDir and currentFilter. Clearing either member before this point would empty the
  // argument as well.
  refreshTree = refresh;
  currentFilter = filter;
  wxDir folder;
  if (!wxDir::Exists(dir) || !folder.Open(dir)) return;
  // Set only once the folder has opened, and before GetFiles is called, which reads currentDir
  // rather than taking a folder argument.
  currentDir = dir;
  const bool hidden = qmConfig::Instance()->explorerShowHiddenFiles;
  const int hiddenFlag = hidden ? wxDIR_HIDDEN : 0;
  // The enumeration of wxDir leaves out "." and "..": the folder always holds both.
  wxArrayString names;
  names.Add(".");
  names.Add("..");
  wxString name;
  wxArrayString files;
  // The filter applies to files alone: subfolders are still listed, so the user can walk on
  // through them. When GetFiles returns false there is nothing to filter by, and the other branch
  // takes folders and files in one pass.
  if (!filter.empty() && GetFiles(files, filter)) {
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_DIRS | hiddenFlag); more; more = folder.GetNext(&name))
      names.Add(name);
    for (const wxString& file : files) names.Add(file);
  } else {
    for (bool more = folder.GetFirst(&name, wxString(), wxDIR_DIRS | wxDIR_FILES | hiddenFlag); more;
         more = folder.GetNext(&name))
      names.Add(name);
  }
  wxArrayString ordered;
  Sorting(names, dir, ordered);
  // The shared file-icon table is taken at the first listing: its first use reads the
  // desktop's type database, which a start with the list hidden does not need.
  if (!GetImageList(wxIMAGE_LIST_SMALL)) SetImageList(wxTheFileIconsTable->GetSmallImageList(), wxIMAGE_LIST_SMALL);
  for (const wxString& entry : ordered) {
    if (entry == ".") continue;
    const wxString full = dir + "/" + entry;
    const bool isFolder = IsFolder(full);
    int icon = wxFileIconsTable::file;
    if (isFolder)
      icon = wxFileIconsTable::folder;
    else if (!wxFileName(entry).GetExt().empty())
      icon = wxTheFileIconsTable->GetIconID(wxFileName(entry).GetExt());
    const long row = InsertItem(GetItemCount(), entry, icon);
    // A dangling link or a socket is neither a folder nor a regular file: it gets no date here,
    // but is shown as a file below because it is not a folder.
    if (entry != ".." && IsFile(full)) {
      const wxDateTime when = wxFileName(full).GetModificationTime();
      if (when.IsValid()) SetItem(row, COL_DATE, qmGetDateTimeString(when));
    }
    // The parent entry keeps an empty Type cell, and OnMouseMotion uses that to give it no tooltip
    // text.
    if (!isFolder)
      SetItem(row, COL_TYPE, kTypeFile);
    else if (entry != "..")
      SetItem(row, COL_TYPE, kTypeFolder);
    if (!isFolder) SetItem(row, COL_SIZE, qmFileSizeText(wxFileName::GetSize(full)));
    wxString cell = full;
    // In the root folder the joined path starts with two slashes: "/" and "etc" give "//etc",
    // which is stored as "/etc".
    cell.Replace("//", "/");
    SetItem(row, COL_FULLPATH, " " + cell);
  }
}

// Collects the files of currentDir that match a list of patterns such as "*.txt;*.md". False means
// that the filter selects everything and the caller should list without it; true with no names
// means that nothing matched or the folder could not be opened.
bool placeListCtrl::GetFiles(wxArrayString& names, const wxString& filter) {
  if (filter.empty()) return false;
  const wxArrayString patterns = wxSplit(filter, ';', '\0');
  if (patterns.size() == 1 && (patterns[0] == "*" || patterns[0] == "*.*")) return false;
  const int hiddenFlag = qmConfig::Instance()->explorerShowHiddenFiles ? wxDIR_HIDDEN : 0;
  wxDir folder;
  if (!wxDir::Exists(currentDir) || !folder.Open(currentDir)) return true;
  wxString name;
  for (const wxString& pattern : patterns)
    for (bool more = folder.GetFirst(&name, pattern, wxDIR_FILES | hiddenFlag); more; more = folder.GetNext(&name))
      names.Add(name);
  return true;
}

// Appends to splitItems without clearing it; Sorting empties the list around each call.
void placeListCtrl::UpdatePlaceSplitFileItem(const wxString& dir, const wxArrayString& names) {
  for (const wxString& name : names) {
    placesplit::PlaceSplitFileItem item;
    item.name = name;
    const wxString full = dir + "/" + name;
    // Folders and files without a readable time keep the default INT64_MIN, so they sort before
    // dated entries when ascending. Since folders all share that value, sorting by date leaves
    // them in the order they were read.
    if (name != ".." && IsFile(full)) {
      const wxDateTime when = wxFileName(full).GetModificationTime();
      if (when.IsValid()) item.modified = when.GetValue().GetValue();
    }
    // Folders keep size 0, so sorting by size does not reorder them among themselves either.
    if (!IsFolder(full)) {
      const wxULongLong size = wxFileName::GetSize(full);
      item.size = size.GetValue();
    }
    splitItems.push_back(item);
  }
}

// Splits the names into folders and files, sorts each group by sortOrder and joins them again. The
// parent entry stays out of the sort and is put first, also in descending orders.
void placeListCtrl::Sorting(const wxArrayString& entries, const wxString& dir, wxArrayString& result) {
  wxArrayString folders, files;
  bool parent = false;
  for (const wxString& name : entries) {
    if (name == ".") continue;
    if (name == "..") {
      parent = true;
      continue;
    }
    (IsFolder(dir + "/" + name) ? folders : files).Add(name);
  }
  // Both groups pass through the same member list, so it is cleared before use; a leftover item
  // would show up in the other group.
  auto order = [&](const wxArrayString& names) {
    splitItems.clear();
    UpdatePlaceSplitFileItem(dir, names);
    splitItems.sort(placesplit::PlaceSplitFileItemSort(sortOrder));  // a stable sort
    wxArrayString sorted;
    for (const placesplit::PlaceSplitFileItem& item : splitItems) sorted.Add(item.name);
    splitItems.clear();
    return sorted;
  };
  const wxArrayString orderedFiles = order(files);
  const wxArrayString orderedFolders = order(folders);
  result.clear();
  if (parent) result.Add("..");
  for (const wxString& name : orderedFolders) result.Add(name);
  for (const wxString& name : orderedFiles) result.Add(name);
}

// Trims from the left only, so blanks at the end of a file name survive. It also accepts a cell
// without the leading blank, which is how a rename writes it.
wxString placeListCtrl::RowPath(long row) const {
  wxString path = GetItemText(row, COL_FULLPATH);
  path.Trim(false);
  return path;
}

// ---- opening ----

void placeListCtrl::OpenDir(const wxString& given) {
  wxString path = given;
  // The parent is worked out from the text: "/home/a/.." loses its last part to become "/home/a",
  // then "/home". For "/a/.." the second cut leaves nothing, which stands for the root "/".
  if (IsParentEntry(path)) {
    const wxString folder = path.BeforeLast('/');
    if (folder.empty()) return;  // the parent entry of the root folder
    path = folder.BeforeLast('/');
    if (path.empty()) path = "/";
  }
  ListingDirectory(path, currentFilter, refreshTree);
  GetHost().FileTreeCommand(1, path);
}

void placeListCtrl::OnListDblClick(wxListEvent& event) {
  const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row >= 0) {
    const wxString path = RowPath(row);
    if (path.empty()) {
    } else if (IsFolder(path)) {
      // Folders are tested first, so a folder whose name ends in the project extension is entered
      // and not opened as a project.
      OpenDir(path);
    } else if (wxFileName(path).GetExt().CmpNoCase(_("prj")) == 0) {
      GetHost().OpenProject(path);
    } else {
      GetHost().OpenDocument(path);
    }
  }
  event.Skip();
}

// ---- order, tooltips ----

void placeListCtrl::OnListctrlColLeftClick(wxListEvent& event) {
  int key = -1;
  switch (event.GetColumn()) {
    case COL_NAME: key = 0; break;
    case COL_DATE: key = 1; break;
    case COL_SIZE: key = 2; break;
    default: break;
  }
  if (key >= 0) {
    // A second click on the same column reverses it: the date column sets 1, then 4. A third click
    // finds 1 different from 4 and ascends again. Clicks on Type and FullPath leave the key at -1
    // and the list as it is.
    sortOrder = key == sortOrder ? key + 3 : key;
    ListAgain();
  }
  event.Skip();
}

void placeListCtrl::OnMouseMotion(wxMouseEvent& event) {
  qmToolTipText tip;
  int flags = 0;
  const long row = HitTest(event.GetPosition(), flags);
  // Off the rows, or while the left button is held, the tip stays empty; it is still passed on
  // below, so the tooltip sees each movement.
  if (row >= 0 && !event.LeftIsDown()) {
    const wxString type = GetItemText(row, COL_TYPE);
    if (type == kTypeFile || type == kTypeFolder) {
      tip.title = GetItemText(row, COL_FULLPATH);
      if (type == kTypeFile) {
        const wxString size = GetItemText(row, COL_SIZE);
        if (size != _("Not available")) tip.lines.push_back(_("Size") + ": " + size);
        const wxString date = GetItemText(row, COL_DATE);
        if (!date.empty()) tip.lines.push_back(_("Date Modified") + ": " + date);
      }
      wxListItem item;
      item.SetId(row);
      item.SetMask(wxLIST_MASK_IMAGE);
      wxImageList* images = GetImageList(wxIMAGE_LIST_SMALL);
      // The index is checked against the image list before the bitmap is fetched, as a row may
      // have no image.
      if (GetItem(item) && images && item.GetImage() >= 0 && item.GetImage() < images->GetImageCount())
        tip.image = images->GetBitmap(item.GetImage());
    }
  }
  toolTip->OnMouseMotionEvent(this, event, tip, 32);
  event.Skip();
}

void placeListCtrl::OnMouseLeaveWindow(wxMouseEvent& event) {
  toolTip->OnMouseLeaveWindow(event);
  event.Skip();
}

void placeListCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) {
  // Destroy events of child windows, such as the label editor, propagate up to this handler; only
  // the list's own end concerns the tooltip.
  if (event.GetEventObject() == this) toolTip->OnDestroyEvent(event);
  event.Skip();
}

// ---- the context menu ----

std::unique_ptr<wxMenu> placeListCtrl::MakeContextMenu() {
  // The commands use these copies and not the live selection, because a new listing deletes the
  // rows and their selection with them.
  selectedPaths.clear();
  selectedRows.clear();
  auto menu = std::make_unique<wxMenu>();
  // commandImage: the command whose image the entry shows; -1 the margin alone, 0 nothing.
  auto add = [&](int id, const wxString& text, int commandImage) {
    wxMenuItem* item = new wxMenuItem(menu.get(), id, text, wxEmptyString);
    if (commandImage != 0) qmResImgLists::SetMIBFromCmd(item, commandImage);
    menu->Append(item);
  };
  auto separate = [&] {
    const size_t count = menu->GetMenuItemCount();
    // Adds no separator at the top of the menu or directly after another one.
    if (count > 0 && !menu->FindItemByPosition(count - 1)->IsSeparator()) menu->AppendSeparator();
  };
  if (GetSelectedItemCount() == 0) {
    add(ID_NEW_FILE, _("New Files"), 0);
    add(ID_NEW_FOLDER, _("New Folder"), 0);
    return menu;
  }
  int folders = 0, files = 0;
  for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
       row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    const wxString path = RowPath(row);
    // One parent entry in the selection suppresses the whole menu, since rename and delete must
    // not be offered for it.
    if (IsParentEntry(path)) return nullptr;
    selectedPaths.Add(path);
    selectedRows.Add(wxString::Format("%ld", row));
    ++(IsFolder(path) ? folders : files);
  }
  if (folders > 0) {
    add(ID_REFRESH, _("Refresh"), -1);  // the margin alone
    menu->AppendSeparator();
  }
  // Something is selected at this point, so no files means at least one folder. Opening in the
  // default application is offered only when the selection holds no folder.
  if (files == 0)
    add(ID_OPEN, folders == 1 ? _("Open Directory") : _("Open Directories"), ID_FILE_OPEN);
  else if (folders == 0) {
    add(ID_OPEN, files == 1 ? _("Open File") : _("Open Files"), ID_FILE_OPEN);
    add(ID_OPEN_DEFAULT, files == 1 ? _("Open File in Default Application") : _("Open Files in Default Application"),
        0);
  } else {
    add(ID_OPEN, _("Open Files/Directories"), ID_FILE_OPEN);
  }
  separate();
  if (folders + files == 1) add(ID_RENAME, files ? _("Rename File") : _("Rename Directory"), ID_FILE_RENAME);
  if (folders == 0)
    add(ID_DELETE, files == 1 ? _("Delete File") : _("Delete Files"), ID_FILE_DELETE);
  else if (files == 0)
    add(ID_DELETE, folders == 1 ? _("Delete Directory") : _("Delete Directories"), ID_FILE_DELETE);
  else
    add(ID_DELETE, _("Delete Files/Directories"), ID_FILE_DELETE);
  separate();
  add(ID_NEW_FILE, _("New Files"), 0);
  add(ID_NEW_FOLDER, _("New Folder"), 0);
  if (qmConfig::Instance()->directoryUsage != 1) {
    if (files == 1 && folders == 0) {
      menu->AppendSeparator();
      add(ID_OPEN_PATH_FILE, _("Change open file path to this file"), 0);
    } else if (folders == 1 && files == 0) {
      menu->AppendSeparator();
      add(ID_OPEN_PATH_FOLDER, _("Change open file path to this folder"), 0);
    }
  }
  return menu;
}

void placeListCtrl::OnRMouseUp(wxMouseEvent&) {
  std::unique_ptr<wxMenu> menu = MakeContextMenu();
  if (!menu) return;
  toolTip->OnPrePopup();
  GetHost().ShowMenu(*this, *menu);
}

// ---- the commands ----

void placeListCtrl::EditRow(long row) {
  // The row number may come from before a new listing, which can have fewer rows.
  if (row < 0 || row >= GetItemCount()) return;
  EnsureVisible(row);
  EditLabel(row);
}

void placeListCtrl::OnMenuCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_OPEN:
      // Opening a folder lists it at once, but selectedPaths is not touched by that, so the loop
      // can go on. After several folders the list shows the last one that could be listed.
      for (const wxString& path : selectedPaths) {
        if (IsFolder(path))
          OpenDir(path);
        else
          GetHost().OpenDocument(path);
      }
      break;
    case ID_OPEN_DEFAULT:
      for (const wxString& path : selectedPaths)
        if (!IsFolder(path)) GetHost().OpenInDefaultApplication(path);
      break;
    case ID_REFRESH:
      ListAgain();
      break;
    case ID_RENAME:
      if (!selectedRows.empty()) {
        // The row is read from the capture, since ListAgain leaves nothing selected to ask for.
        const long row = wxAtol(selectedRows[0]);
        ListAgain();
        EditRow(row);
      }
      break;
    case ID_DELETE:
      DeleteSelected();
      break;
    case ID_OPEN_PATH_FILE:
      ChangeOpenFilePath(false);
      break;
    case ID_OPEN_PATH_FOLDER:
      ChangeOpenFilePath(true);
      break;
    case ID_NEW_FOLDER:
      NewEntry(true);
      break;
    case ID_NEW_FILE:
      NewEntry(false);
      break;
    default:
      break;
  }
}

void placeListCtrl::ChangeOpenFilePath(bool folder) {
  if (!selectedPaths.empty()) qmChangeOpenFilePath(selectedPaths[0], folder);
}

wxString placeListCtrl::CheckDuplicateDir(const wxString& dir, wxString& name) {
  return qmNextFreeEntryName(dir, _("New Folder"), true, name);
}

wxString placeListCtrl::CheckDuplicateFile(const wxString& dir, wxString& name) {
  return qmNextFreeEntryName(dir, _("New File"), false, name);
}

void placeListCtrl::NewEntry(bool folder) {
  wxString name;
  const wxString path = folder ? CheckDuplicateDir(currentDir, name) : CheckDuplicateFile(currentDir, name);
  if (path.empty()) return;
  if (folder) {
    if (::mkdir(path.fn_str(), 0755) != 0) return;
  } else {
    // O_EXCL makes the call fail if the name was taken after it was chosen, so an existing file is
    // never opened in its place. mkdir refuses an existing name in the same way.
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return;
    ::close(fd);
  }
  ListAgain();
  // The place of the new entry depends on the sort order, so its row is searched for. A file that
  // the current filter leaves out has no row, and no edit starts.
  for (long row = 0; row < GetItemCount(); ++row)
    if (GetItemText(row, COL_NAME).CmpNoCase(name) == 0) {
      EditRow(row);
      break;
    }
}

void placeListCtrl::DeleteSelected() {
  if (selectedPaths.empty()) return;
  wxString text, caption;
  if (selectedPaths.size() == 1) {
    const wxString& path = selectedPaths[0];
    if (IsFolder(path)) {
      text = _("Do you really want to delete folder ") + LastPart(path) + " and everything that it contains?";
      caption = _("Confirm deleting folder");
    } else if (IsFile(path)) {
      text = _("Do you really want to delete file ") + LastPart(path) + "?";
      caption = _("Confirm deleting file");
    } else {
      // Gone since the listing: nothing to ask about; the list shows what is there now.
      ListAgain();
      return;
    }
  } else {
    text = wxString::Format(_("Do you really want to delete these (%ld) items?"), static_cast<long>(selectedPaths.size()));
    caption = _("Confirm deleting more files");
  }
  // Any answer but Yes deletes nothing, and No is the preset button, so pressing Enter by habit
  // does no harm.
  if (GetHost().Message(this, text, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE) != wxYES) return;
  auto writable = [](const wxString& path) { return ::access(path.fn_str(), W_OK) == 0; };
  // Each path is tested again at its turn: one that vanished while the question was open matches
  // neither branch and is passed over. A failure is reported and the loop goes on with the next
  // path.
  for (const wxString& path : selectedPaths) {
    if (path.empty()) continue;
    if (IsFile(path)) {
      if (!wxRemoveFile(path)) {
        wxString message = _("Error while deleting file ") + path;
        if (!(wxFileName::Exists(path) && writable(path))) message += _("\nPermission Denied!");
        GetHost().Message(this, message, "Error", wxOK | wxICON_ERROR);
      }
    } else if (IsFolder(path)) {
      if (wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE)) {
        if (refreshTree) GetHost().FileTreeCommand(2, currentDir);
      } else {
        wxString message = _("Error while deleting directory ") + path;
        if (!(IsFolder(path) && writable(path))) message += _("\nPermission Denied!");
        GetHost().Message(this, message, "Error", wxOK | wxICON_ERROR);
      }
    }
  }
  // Runs after failures too, so the rows show what is left on disk.
  ListAgain();
}

void placeListCtrl::OnListctrlEndLabelEdit(wxListEvent& event) {
  const long row = event.GetIndex();
  // The old name comes from the path cell, which still holds the state on disk while the label is
  // being edited.
  const wxString oldName = LastPart(RowPath(row));
  const wxString newName = event.GetLabel();
  auto refresh = [this] {
    if (refreshTree) GetHost().FileTreeCommand(2, currentDir);
  };
  if (event.IsEditCancelled() || newName == oldName) {
    refresh();
    return;
  }
  const wxString target = currentDir + "/" + newName;
  // A name with a separator would move the entry into another folder: it is refused too.
  if (newName.Find('/') != wxNOT_FOUND || IsFolder(target) || IsFile(target)) {
    event.Veto();
    refresh();
    return;
  }
  const wxString source = currentDir + "/" + oldName;
  // RENAME_NOREPLACE lets the kernel refuse an existing target. That covers an entry created since
  // the test above, and a dangling link, which neither test reports.
  if (::renameat2(AT_FDCWD, source.fn_str(), AT_FDCWD, target.fn_str(), RENAME_NOREPLACE) == 0) {
    wxString cell = target;
    cell.Replace("//", "/");
    // Keeps the hidden path in step with the new name, or later commands on this row would use the
    // old one. The row stays in its place until the next listing sorts it.
    SetItem(row, COL_FULLPATH, cell);
  } else {
    // The veto makes the control keep the old label, so the row goes on matching the disk.
    event.Veto();
  }
  refresh();
}
