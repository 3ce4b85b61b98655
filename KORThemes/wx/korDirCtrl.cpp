// The themed directory control (see korDirCtrl.h).
#include "korDirCtrl.h"

#include <gio/gio.h>
#include <wx/artprov.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <vector>

#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "Volumes.h"
#include "korTreeCtrl.h"

namespace korThemes {

// Shows a directory tree whose roots are the mounted volumes and whose folders are read from disk
// as they are expanded. Creation lends the toolkit a prepared picture list, adds an own filter
// choice below the tree when the style asks for one, and then applies the theme colour. A filter
// choice stores the new index and rebuilds the tree, and the expansion code reads that index back
// when it lists files. A GLib volume monitor reports mounts and unmounts to the control through a
// small heap object, which has to be released before the control goes away.
wxIMPLEMENT_DYNAMIC_CLASS(korDirCtrl, wxGenericDirCtrl);

wxBEGIN_EVENT_TABLE(korDirCtrl, wxGenericDirCtrl)
  EVT_WINDOW_DESTROY(korDirCtrl::OnWindowDestroy)
wxEND_EVENT_TABLE()

namespace {

// The shared file-icon table as the toolkit's directory control sees it while it is created:
// the control takes its tree's pictures from the shared table, and the shared table's first use
// reads the desktop's whole type database. This one hands over our list instead.
class DirCtrlIconsTable : public wxFileIconsTable {
 public:
  explicit DirCtrlIconsTable(wxImageList* list) { m_smallImageList = list; }
  // The base destructor deletes the list it still points to, so the pointer is cleared first.
  ~DirCtrlIconsTable() { m_smallImageList = nullptr; }  // the tree owns the list
};

// Puts a table in the shared table's place for the life of the object.
class SharedIconsTableSwap {
 public:
  // The previous table may be null; it is kept as it is and put back by the destructor, whichever
  // way the scope is left.
  explicit SharedIconsTableSwap(wxFileIconsTable* table) : saved_(wxTheFileIconsTable) { wxTheFileIconsTable = table; }
  ~SharedIconsTableSwap() { wxTheFileIconsTable = saved_; }
  // A copy would restore the saved pointer a second time, possibly over a later table.
  SharedIconsTableSwap(const SharedIconsTableSwap&) = delete;
  SharedIconsTableSwap& operator=(const SharedIconsTableSwap&) = delete;

 private:
  wxFileIconsTable* saved_;
};

// Folder listings are in name order regardless of case.
int CompareNoCase(const wxString& a, const wxString& b) { return a.CmpNoCase(b); }

}  // namespace

// The position in the list is the icon number used for tree items: folder is 0, open folder 1,
// file 7. The hard disk is added twice to fill both slot 2 and slot 3, so removing the seeming
// duplicate would shift the pictures after it.
wxImageList* CreateDirCtrlImageList() {
  const wxSize size(16, 16);
  auto* list = new wxImageList(size.x, size.y);
  for (const wxArtID& id : {wxART_FOLDER, wxART_FOLDER_OPEN, wxART_HARDDISK, wxART_HARDDISK, wxART_CDROM,
                            wxART_FLOPPY, wxART_REMOVABLE, wxART_NORMAL_FILE, wxART_EXECUTABLE_FILE})
    list->Add(wxArtProvider::GetBitmap(id, wxART_CMN_DIALOG, size));
  return list;
}

korDirFilterListCtrl::korDirFilterListCtrl(korDirCtrl* dirCtrl, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
    : korChoice(0, dirCtrl, id, pos, size, wxArrayString(), style), dirCtrl_(dirCtrl) {
  Bind(wxEVT_CHOICE, &korDirFilterListCtrl::OnChoice, this);
}

// The old entries go first, so a filter string that parses to nothing leaves the list empty and
// without a selection.
void korDirFilterListCtrl::FillFilterList(const wxString& filter, int index) {
  wxArrayString descriptions, filters;
  Clear();
  if (wxParseCommonDialogsFilter(filter, descriptions, filters) > 0) {
    Append(descriptions);
    SetSelection(index);
  }
}

void korDirFilterListCtrl::OnChoice(wxCommandEvent& event) {
  // The index must be set before the tree is rebuilt, because ExpandDir picks its file patterns by
  // it.
  dirCtrl_->SetFilterIndex(event.GetInt());
  // Show the files of the new filter under the folder that was selected.
  const wxString path = dirCtrl_->GetPath();
  dirCtrl_->ReCreateTree();
  if (!path.empty()) dirCtrl_->SetPath(path);
  event.Skip();
}

korDirCtrl::korDirCtrl() : ThemableControl(0), property_(0) {
  volumeObserver_ = createDirCtrlNotificationObject(this);
}

korDirCtrl::korDirCtrl(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& filter, int defaultFilter)
    : korDirCtrl() {
  // Called from the constructor body, once the base parts exist, so the toolkit's creation reaches
  // this class's own CreateTreeCtrl and ExpandDir.
  Create(parent, id, dir, pos, size, style, filter, defaultFilter);
}

bool korDirCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& dir, const wxPoint& pos, const wxSize& size,
                        long style, const wxString& filter, int defaultFilter) {
  // The toolkit's own filter list cannot be replaced through a factory: ours is made here.
  const bool filters = (style & wxDIRCTRL_SHOW_FILTERS) != 0;
  wxImageList* images = CreateDirCtrlImageList();
  bool created = false;
  {
    DirCtrlIconsTable table(images);
    // Declared after the table, so it is destroyed before it: the global pointer never refers to a
    // dead table.
    SharedIconsTableSwap swap(&table);
    created = wxGenericDirCtrl::Create(parent, id, dir, pos, size, style & ~wxDIRCTRL_SHOW_FILTERS, filter,
                                       defaultFilter);
  }
  if (!created || !GetTreeCtrl()) {
    // No tree has taken the list over at this point, so it is freed here.
    delete images;
    return false;
  }
  // Assigning, unlike setting, makes the tree the owner that deletes the list.
  GetTreeCtrl()->AssignImageList(images);
  if (filters) {
    // The flag was held back from the toolkit's creation so that it made no filter list; it is
    // restored now that ours takes that place.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxDIRCTRL_SHOW_FILTERS);
    filterList_ = new korDirFilterListCtrl(this, wxID_ANY);
    filterList_->FillFilterList(GetFilter(), GetFilterIndex());
    // The tree was laid out without the filter list and has to give up room for it.
    DoResize();
  }
  ApplyThemeLocal();
  return true;
}

korDirCtrl::~korDirCtrl() { ReleaseVolumeObserver(); }

void korDirCtrl::ApplyThemeLocal() { SetBackgroundColour(wxCol(property_.background)); }

void korDirCtrl::SetFilter(const wxString& filter) {
  wxGenericDirCtrl::SetFilter(filter);
  if (filterList_) filterList_->FillFilterList(filter, GetFilterIndex());
}

wxTreeCtrl* korDirCtrl::CreateTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long treeStyle) {
  return new korTreeCtrl(0, parent, id, pos, size, treeStyle | wxBORDER_NONE);
}

void korDirCtrl::SetupSections() {
  std::vector<platform::Volume> volumes;
  platform::GetVolumes(volumes);
  bool root = false;
  // Volumes whose folder does not exist are left out. The root is labelled by its path, and a
  // volume without a display name falls back to its path too.
  for (const platform::Volume& volume : volumes) {
    if (!wxFileName::DirExists(volume.path)) continue;
    root = root || volume.path == "/";
    const wxString name = volume.path == "/" ? wxString("/") : volume.displayName;
    AddSection(volume.path, name.empty() ? volume.path : name, platform::VolumeIconIndex(volume));
  }
  if (!root && volumes.empty()) AddSection("/", "/", 3);  // the mount table could not be read
}

void korDirCtrl::ExpandDir(wxTreeItemId parentId) {
  wxTreeCtrl* tree = GetTreeCtrl();
  auto* data = tree && parentId.IsOk() ? dynamic_cast<wxDirItemData*>(tree->GetItemData(parentId)) : nullptr;
  if (!data || data->m_isExpanded) return;
  // Marked before anything is read, so a second call for the same item returns early and does not
  // append the children twice.
  data->m_isExpanded = true;
  if (parentId == GetRootId()) {
    SetupSections();
    return;
  }
  const bool dirOnly = HasFlag(wxDIRCTRL_DIR_ONLY);
  const int hidden = GetShowHidden() ? wxDIR_HIDDEN : 0;
  wxArrayString folders, files;
  {
    wxLogNull quiet;  // a folder that cannot be read lists nothing
    wxDir dir(data->m_path);
    wxString name;
    if (dir.IsOpened()) {
      for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS | hidden); more; more = dir.GetNext(&name))
        folders.Add(name);
      if (!dirOnly) {
        wxArrayString descriptions, patterns;
        const size_t count = wxParseCommonDialogsFilter(GetFilter(), descriptions, patterns);
        const int index = GetFilterIndex();
        // An index outside the parsed filters shows all files. A pattern such as "*.cpp;*.h" is
        // split at the semicolon and the folder is scanned once for each part.
        const wxString pattern = index >= 0 && static_cast<size_t>(index) < count ? patterns[index] : wxString("*");
        wxStringTokenizer tokens(pattern, ";");
        while (tokens.HasMoreTokens()) {
          const wxString each = tokens.GetNextToken();
          for (bool more = dir.GetFirst(&name, each, wxDIR_FILES | hidden); more; more = dir.GetNext(&name))
            files.Add(name);
        }
      }
    }
  }
  folders.Sort(CompareNoCase);
  files.Sort(CompareNoCase);
  wxString prefix = data->m_path;
  // "/" stays as it is and gives "/usr", while "/home" gets a separator first and gives
  // "/home/user".
  if (!wxEndsWithPathSeparator(prefix)) prefix += wxFILE_SEP_PATH;
  for (const wxString& name : folders) {
    auto* item = new wxDirItemData(prefix + name, name, true);
    const wxTreeItemId id = AppendItem(parentId, name, wxFileIconsTable::folder, -1, item);
    tree->SetItemImage(id, wxFileIconsTable::folder_open, wxTreeItemIcon_Expanded);
    // The button appears without looking inside the folder; its contents are read only on
    // expansion.
    tree->SetItemHasChildren(id);
  }
  for (const wxString& name : files)
    AppendItem(parentId, name, wxFileIconsTable::file, -1, new wxDirItemData(prefix + name, name, false));
  // A folder that turned out empty loses its button.
  if (folders.empty() && files.empty()) tree->SetItemHasChildren(parentId, false);
}

void korDirCtrl::DoResize() {
  if (!filterList_) return wxGenericDirCtrl::DoResize();
  const wxSize size = GetClientSize();
  const int height = filterList_->GetBestSize().y;
  // With a client area of 200 by 300 and a list 30 high, the tree gets a height of 268 and the
  // list starts at 270, leaving a gap of 2. The maximum keeps the height from going negative in a
  // very small window.
  if (GetTreeCtrl()) GetTreeCtrl()->SetSize(0, 0, size.x, std::max(0, size.y - height - 2));
  filterList_->SetSize(0, size.y - height, size.x, height);
}

// Reached from both the destroy event and the destructor; clearing the pointer makes the second
// call do nothing.
void korDirCtrl::ReleaseVolumeObserver() {
  deleteDirCtrlNotificationObject(volumeObserver_);
  volumeObserver_ = nullptr;
}

void korDirCtrl::OnWindowDestroy(wxWindowDestroyEvent& event) {
  // Destroy events of child windows also propagate here, and those must not end the volume
  // notifications.
  if (event.GetEventObject() == this) ReleaseVolumeObserver();
  LeaveRegistryOnDestroy(this, this, event);
}

namespace {

// The handlers receive this object's address as their data, so it has to stay at one place and
// outlive their connections.
struct DirCtrlNotification {
  korDirCtrl* dirCtrl;
  GVolumeMonitor* monitor;
  std::vector<gulong> handlers;
};

void VolumesChanged(GVolumeMonitor*, GMount*, gpointer data) {
  auto* bridge = static_cast<DirCtrlNotification*>(data);
  if (bridge->dirCtrl) bridge->dirCtrl->MountUnmountNotification();
}

}  // namespace

void* createDirCtrlNotificationObject(korDirCtrl* control) {
  // The monitor comes with a reference of our own, given back in deleteDirCtrlNotificationObject.
  auto* bridge = new DirCtrlNotification{control, g_volume_monitor_get(), {}};
  for (const char* signal : {"mount-added", "mount-removed"})
    bridge->handlers.push_back(g_signal_connect(bridge->monitor, signal, G_CALLBACK(VolumesChanged), bridge));
  return bridge;
}

void deleteDirCtrlNotificationObject(void* object) {
  auto* bridge = static_cast<DirCtrlNotification*>(object);
  if (!bridge) return;
  // The monitor is shared and may live on after our reference is dropped, so the handlers are
  // disconnected first; otherwise a later mount would call into the deleted object.
  for (gulong handler : bridge->handlers) g_signal_handler_disconnect(bridge->monitor, handler);
  g_object_unref(bridge->monitor);
  delete bridge;
}

}  // namespace korThemes
