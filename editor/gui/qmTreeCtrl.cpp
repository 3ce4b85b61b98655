// The tree control's items, project keys, ordering and its building from the open project.
#include "qmTreeCtrl.h"

#include <wx/artprov.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/msgdlg.h>

#include "dlgOpenFilesProj.h"
#include "dlgProjectFilter.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmProjectPaths.h"
#include "qmRemoteFileText.h"

namespace {

qmTreeCtrlHost*& TreeHostSlot() {
  static qmTreeCtrlHost* host = nullptr;
  return host;
}

// The part of a path after its last separator.
wxString AfterLastSeparator(const wxString& text) { return text.AfterLast('/'); }

// The extension by the toolkit's file-name rules.
wxString ExtensionOf(const wxString& path) { return wxFileName(path).GetExt(); }

// A file-like item shows one of the document images.
bool IsFileLikeImage(int image) { return image == 2 || image == 3 || (image >= 28 && image <= 32); }

int CompareTexts(const wxString& a, const wxString& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Splits a filter at ";": an empty piece between two ";" counts, a trailing ";" adds none.
wxArrayString FilterPatterns(const wxString& filter) {
  wxArrayString patterns;
  wxString rest = filter;
  while (!rest.empty()) {
    const int semi = rest.Find(';');
    if (semi == wxNOT_FOUND) {
      patterns.Add(rest);
      break;
    }
    patterns.Add(rest.Left(semi));
    rest = rest.Mid(semi + 1);
  }
  return patterns;
}

// Whether the directory or any directory below it holds a file matching the wildcard.
class AnyFileFinder : public wxDirTraverser {
 public:
  bool found = false;
  wxDirTraverseResult OnFile(const wxString&) override {
    found = true;
    return wxDIR_STOP;
  }
  wxDirTraverseResult OnDir(const wxString&) override { return wxDIR_CONTINUE; }
};

// A folder image tinted orange for the project folders.
wxBitmap Tinted(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return bitmap;
  wxImage image = bitmap.ConvertToImage();
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const unsigned char grey =
          static_cast<unsigned char>((image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3);
      image.SetRGB(x, y, static_cast<unsigned char>(std::min(255, grey + 90)), static_cast<unsigned char>(grey * 3 / 4 + 40),
                   static_cast<unsigned char>(grey / 4));
    }
  return wxBitmap(image);
}

}  // namespace

// ---- the default host ----

void qmTreeCtrlHost::OpenDocument(const wxString& path) {
  if (wxDocManager* manager = wxDocManager::GetDocumentManager()) manager->CreateDocument(path, wxDOC_SILENT);
}

void qmTreeCtrlHost::OpenRemote(const wxString& account, const wxString& address) {
  // One that cannot be asked for, or whose download fails, is named to the user.
  if (qmMain* main = qmWin()) main->OpenRemoteFileAt(account.empty() ? address : account + "|" + address, 0, 0);
}

int qmTreeCtrlHost::Message(wxWindow* parent, const wxString& text, const wxString& caption, long style) {
  return wxMessageBox(text, caption, style, parent);
}

bool qmTreeCtrlHost::CurrentDocument(wxString& path, bool& remote, wxString& remoteEntry) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  if (!doc || doc->GetFilename().empty() || !doc->GetDocumentSaved()) return false;
  path = doc->GetFilename();
  remote = doc->IsRemote();
  if (remote) remoteEntry = doc->GetRemoteAccount() + "|" + doc->GetRemotePath();
  return true;
}

void qmTreeCtrlHost::OpenDocuments(std::vector<std::pair<wxString, bool>>& files) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  if (!manager) return;
  for (wxDocument* any : manager->GetDocumentsVector()) {
    auto* doc = dynamic_cast<qmDocument*>(any);
    if (!doc || doc->GetFilename().empty() || !doc->GetDocumentSaved()) continue;
    if (doc->IsRemote())
      files.emplace_back(doc->GetRemoteAccount() + "|" + doc->GetRemotePath(), true);
    else
      files.emplace_back(doc->GetFilename(), false);
  }
}

void qmTreeCtrlHost::ReopenRenamed(const wxString& oldPath, const wxString& newPath) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* docs = dynamic_cast<qmDocManager*>(manager);
  auto* doc = docs ? dynamic_cast<qmDocument*>(docs->GetDocumentByPath(oldPath, 3)) : nullptr;
  if (!doc) return;
  doc->OnCloseDocument();
  doc->OnOpenDocument(newPath);
}

void qmTreeCtrl::SetHost(qmTreeCtrlHost* host) { TreeHostSlot() = host; }

qmTreeCtrlHost& qmTreeCtrl::Host() {
  static qmTreeCtrlHost standard;
  return TreeHostSlot() ? *TreeHostSlot() : standard;
}

wxImageList* qmTreeCtrl::CreateFileIconList() {
  auto* list = new wxImageList(16, 16, true, 38);
  const wxSize size(16, 16);
  wxBitmap empty(16, 16, 32);
  {
    wxImage clear(16, 16);
    clear.InitAlpha();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) clear.SetAlpha(x, y, 0);
    empty = wxBitmap(clear);
  }
  const auto art = [&](const wxArtID& id) {
    wxBitmap bitmap = wxArtProvider::GetBitmap(id, wxART_OTHER, size);
    if (!bitmap.IsOk()) return empty;
    if (bitmap.GetSize() != size) bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(16, 16, wxIMAGE_QUALITY_HIGH));
    return bitmap;
  };
  const wxBitmap folder = art(wxART_FOLDER), open = art(wxART_FOLDER_OPEN), document = art(wxART_NORMAL_FILE);
  for (int slot = 0; slot < 38; ++slot) {
    switch (slot) {
      case 0: list->Add(folder); break;
      case 1: list->Add(open); break;
      case 2: list->Add(document); break;
      case 9: list->Add(art(wxART_HARDDISK)); break;
      case 10: list->Add(Tinted(folder)); break;
      case 11: list->Add(Tinted(open)); break;
      default: list->Add(empty); break;
    }
  }
  return list;
}

void qmTreeCtrl::AssignFileIconListWhenShown() {
  if (fileIconsPending_) return;
  fileIconsPending_ = true;
  Bind(wxEVT_PAINT, &qmTreeCtrl::OnFirstPaintFileIcons, this);
}

void qmTreeCtrl::AssignPendingFileIcons() {
  if (!fileIconsPending_) return;
  fileIconsPending_ = false;
  Unbind(wxEVT_PAINT, &qmTreeCtrl::OnFirstPaintFileIcons, this);
  AssignImageList(CreateFileIconList());
  // The rows take the pictures' height before they are drawn.
  if (GetRootItem().IsOk()) CalculatePositions();
}

void qmTreeCtrl::OnFirstPaintFileIcons(wxPaintEvent& event) {
  AssignPendingFileIcons();
  event.Skip();
}

wxImageList* qmTreeCtrl::GetImageList() {
  AssignPendingFileIcons();
  return korThemes::korTreeCtrl::GetImageList();
}

// ---- construction ----

wxIMPLEMENT_DYNAMIC_CLASS(qmTreeCtrl, korThemes::korTreeCtrl);

qmTreeCtrl::qmTreeCtrl() { SetWindowStyleFlag(wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_BUTTONS); }

qmTreeCtrl::qmTreeCtrl(int themeId, wxWindow* parent, wxWindowID id, long style)
    : qmTreeCtrl(themeId, parent, id, wxDefaultPosition, wxDefaultSize, style) {}

qmTreeCtrl::qmTreeCtrl(int themeId, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : korThemes::korTreeCtrl(themeId, parent, id, pos, size, style) {
  SetWindowStyleFlag(style);
  InitMembers(id);
}

void qmTreeCtrl::InitMembers(wxWindowID id) {
  m_oldLabel.clear();
  m_filter.clear();
  m_relativePaths = m_filterDotFiles = m_includeSubDirs = m_dragging = m_keyHeld = false;
  if (id == qmTREE_PROJECT || id == qmTREE_PROJECT_SETTINGS) m_project = qmProject::GetInstance();
}

qmTreeCtrl::~qmTreeCtrl() {
  m_itemPathMap.clear();
  if (m_filterDlg) m_filterDlg->Destroy();
  if (m_openFilesDlg) m_openFilesDlg->Destroy();
}

void qmTreeCtrl::SetColors(const wxColour& background, const wxColour& foreground) {
  SetBackgroundColour(background);
  SetForegroundColour(foreground);
}

// ---- items ----

wxTreeItemId qmTreeCtrl::AddRoot(const wxString& text, int image, int selImage, wxTreeItemData*) {
  const wxTreeItemId root = korThemes::korTreeCtrl::AddRoot(text, image, selImage);
  auto* record = new qmTreeItemData(root, TI_ROOT, text, 9, nullptr);
  SetItemData(root, record);
  m_curItemData = record;
  return root;
}

wxTreeItemId qmTreeCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text, int image, int selImage,
                                    wxTreeItemData* data) {
  return korThemes::korTreeCtrl::AppendItem(parent, text, image, selImage, data);
}

wxTreeItemId qmTreeCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text, int image, int selImage,
                                    int kind, wxClientData* extra) {
  const wxTreeItemId item = korThemes::korTreeCtrl::AppendItem(parent, text, image, selImage);
  auto* record = new qmTreeItemData(item, kind, text, image, extra);
  m_curItemData = record;
  switch (kind) {
    case TI_FILE:
      if (!m_relativePaths) SetItemText(item, AfterLastSeparator(text));
      record->SetRelativePath(text);
      if (m_project) record->SetFullPath(m_project->GetFullPath(text.wc_str()));
      break;
    case TI_DYN_SUBFOLDER: {
      const int cut = text.Find('/', true);
      SetItemText(item, AfterLastSeparator(cut == wxNOT_FOUND ? text : text.Left(cut)));
      SetItemHasChildren(item, true);
      break;
    }
    case TI_DYN_FILE:
      SetItemText(item, AfterLastSeparator(text));
      record->SetFullPath(text);
      break;
    case TI_DYN_FOLDER: {
      if (wxFileName(text).IsAbsolute() && m_project) {
        const wxString longForm = wxGetLongFileName(text.wc_str());
        bool remote = false;
        const wxString dir = m_project->GetProjectDirectory(&remote);
        wxString relative;
        if (remote)
          SetItemText(item, longForm);
        else if (wxGetPathRelativeTo(relative, longForm.wc_str(), dir.wc_str()) && relative.length() >= 2)
          SetItemText(item, relative);
      }
      SetItemHasChildren(item, true);
      break;
    }
    case TI_REMOTE_FILE: {
      wxString address = text;
      const int bar = text.Find('|');
      if (bar != wxNOT_FOUND) {
        record->m_account = text.Left(bar);
        address = text.Mid(bar + 1);
      }
      record->SetItemText(address);
      record->SetFullPath(address);
      record->SetRelativePath(address);
      SetItemText(item, address);
      break;
    }
    default:
      break;
  }
  SetItemData(item, record);
  return item;
}

qmTreeItemData* qmTreeCtrl::GetData(const wxTreeItemId& item) const {
  return item.IsOk() ? dynamic_cast<qmTreeItemData*>(GetItemData(item)) : nullptr;
}

int qmTreeCtrl::GetItemType(const wxTreeItemId& item) const {
  const qmTreeItemData* record = GetData(item);
  return record ? record->GetItemType() : TI_PLAIN;
}

wxString qmTreeCtrl::GetPath(const wxTreeItemId& item, wxString text) {
  const wxTreeItemId root = GetRootItem();
  wxTreeItemId at = item;
  while (at.IsOk() && at != root) {
    const qmTreeItemData* record = GetData(at);
    const wxString piece = record && record->GetItemType() == TI_DYN_SUBFOLDER ? record->GetItemText() : GetItemText(at);
    text = piece + " - " + text;
    at = GetItemParent(at);
  }
  return text;
}

wxString qmTreeCtrl::GetFullPath(const wxTreeItemId& item) {
  qmTreeItemData* record = GetData(item);
  if (!record) return wxString();
  if (GetId() == qmTREE_OPEN_DOCS) {
    AppendSIMap(item, GetItemText(item));
    return wxString();
  }
  if (!IsProjectRole()) return wxString();
  const int kind = record->GetItemType();
  const wxTreeItemId parent = GetItemParent(item);
  switch (kind) {
    case TI_PLAIN:
    case TI_DYN_SUBFOLDER:
    case TI_DYN_FILE:
    case TI_DYN_FOLDER: {
      const bool folder = kind == TI_DYN_SUBFOLDER || kind == TI_DYN_FOLDER;
      wxString start = folder ? record->GetItemText() : GetItemText(item);
      const wxFileName name(start);
      if (name.HasName() || name.HasExt()) start.clear();
      if (folder || parent != GetRootItem()) {
        const wxString result = GetPath(parent, start);
        AppendSIMap(item, result);
        return result;
      }
      AppendSIMap(item, "Files");
      return start;
    }
    case TI_FILE:
    case TI_REMOTE_FILE: {
      const wxString result = GetPath(parent, wxString());
      AppendSIMap(item, result.empty() ? wxString("Files") : result);
      return result;
    }
    case TI_GROUP_FOLDER: {
      const wxString result = GetPath(parent, GetItemText(item));
      AppendSIMap(item, result);
      return result;
    }
    default:
      AppendSIMap(item, wxString());
      return wxString();
  }
}

wxString qmTreeCtrl::GetRelativePath(const wxString& path) {
  if (qmNamesRemoteFile(path) || !m_project) return path;
  wxString relative;
  const wxString dir = m_project->GetProjectDirectory(nullptr);
  if (wxGetPathRelativeTo(relative, path.wc_str(), dir.wc_str()) && relative.length() >= 2) {
    if (relative.StartsWith("./") || relative.StartsWith(".\\")) relative = relative.Mid(2);
    return relative;
  }
  return path;
}

wxTreeItemId qmTreeCtrl::FindItemByString(const wxTreeItemId& parent, const wxString& path) {
  wxString segment = path, rest;
  bool last = true;
  const int dash = path.Find('-');
  if (dash != wxNOT_FOUND) {
    segment = path.Left(dash);
    segment.Trim(true);
    rest = path.Mid(dash + 1);
    rest.Trim(false);
    last = false;
  }
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
    const qmTreeItemData* record = GetData(child);
    if (!record || record->GetItemText() != segment) continue;
    return last ? child : FindItemByString(child, rest);
  }
  return wxTreeItemId();
}

int qmTreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
  const qmTreeItemData* a = GetData(first);
  const qmTreeItemData* b = GetData(second);
  const bool aFile = a && IsFileLikeImage(a->GetImage());
  const bool bFile = b && IsFileLikeImage(b->GetImage());
  const wxString labelA = GetItemText(first), labelB = GetItemText(second);
  if (GetId() == qmTREE_PROJECT) {
    const auto isFileKind = [](const qmTreeItemData* r) {
      return r && (r->GetItemType() == TI_FILE || r->GetItemType() == TI_DYN_FILE);
    };
    if (!isFileKind(a) && !isFileKind(b)) return 0;
    if (aFile != bFile) return aFile ? 1 : -1;
    return CompareTexts(wxFileName(labelA).GetName(), wxFileName(labelB).GetName());
  }
  if (GetId() == qmTREE_OPEN_DOCS) {
    if (qmConfig::Instance() && qmConfig::Instance()->openDocSortExt) {
      const wxString extA = ExtensionOf(labelA), extB = ExtensionOf(labelB);
      if (extA.empty() != extB.empty()) return extA.empty() ? -1 : 1;
      if (extA != extB) return CompareTexts(extA, extB);
    }
    return CompareTexts(labelA, labelB);
  }
  if (aFile != bFile) return aFile ? 1 : -1;
  return CompareTexts(labelA, labelB);
}

// ---- building ----

bool qmTreeCtrl::ProjectInfoOn(const wchar_t* key) { return m_project && m_project->GetPInfo(key, false) == "1"; }

void qmTreeCtrl::Rebuild(const wxString& rootText) {
  DeleteAllItems();
  UpdateTree(rootText);
}

void qmTreeCtrl::UpdateTree(const wxString& rootText) {
  if (!m_project) return;
  m_relativePaths = ProjectInfoOn(L"Relative File Path");
  const wxTreeItemId root = AddRoot(rootText, 9, -1);

  // The entries of one folder below `parent`; `filter` leaves out files (group folders only).
  const auto appendEntries = [&](const wxTreeItemId& parent, const wxString& folder, bool filtered) {
    qmArray<wxString, const wxString&> entries;
    if (m_project->GetFiles(folder.empty() ? nullptr : folder.wc_str(), entries, false) <= 0) return false;
    const wxString filter = filtered ? m_project->GetFolderFilter(folder.wc_str()) : wxString();
    for (int i = 0; i < entries.GetSize(); ++i) {
      const wxString entry = entries[i];
      if (qmProject::IsDynFolder(entry)) {
        if (folder.empty()) m_filter = m_project->GetFolderFilter(entry.wc_str());
        const wxTreeItemId item = AppendItem(parent, entry, 10, -1, TI_DYN_FOLDER, nullptr);
        const wxString key = folder.empty() ? entry : folder + " - " + entry;
        if (m_project->GetFolderOpenFlag(key.wc_str())) Expand(item);
        continue;
      }
      if (folder.empty()) m_filter = m_project->GetFolderFilter(entry.wc_str());
      if (filtered && !filter.empty() && filter != "*.*" && !filter.Contains(ExtensionOf(entry))) continue;
      AppendItem(parent, entry, 2, -1, qmNamesRemoteFile(entry) ? TI_REMOTE_FILE : TI_FILE, nullptr);
    }
    return true;
  };

  qmArray<wxString, const wxString&> folders;
  m_project->GetFolders(folders, nullptr);
  wxTreeItemId current, previous;
  bool previousOpen = false;
  for (int i = 0; i < folders.GetSize(); ++i) {
    const wxString name = folders[i];
    const int dash = name.Find('-', true);
    wxString shortName = dash == wxNOT_FOUND ? name : name.Mid(dash + 1);
    shortName.Trim(false);
    if (dash == wxNOT_FOUND) {
      current = AppendItem(root, shortName, 0, -1, TI_GROUP_FOLDER, nullptr);
    } else {
      wxString parentPath = name.Left(dash);
      parentPath.Trim(true);
      const wxTreeItemId parent = FindItemByString(root, parentPath);
      if (parent.IsOk()) current = AppendItem(parent, shortName, 0, -1, TI_GROUP_FOLDER, nullptr);
    }
    if (current.IsOk() && appendEntries(current, name, true)) SortChildren(current);
    if (previousOpen && previous.IsOk()) {
      Expand(root);
      Expand(previous);
    }
    previousOpen = m_project->GetFolderOpenFlag(name.wc_str());
    previous = current;
  }
  if (previousOpen && previous.IsOk()) Expand(previous);
  appendEntries(root, wxString(), false);
  Expand(root);
  SortChildren(root);
}

wxDirTraverseResult qmTreeCtrl::OnFile(const wxString& path) {
  if (m_filterDotFiles && AfterLastSeparator(path).StartsWith(".")) return wxDIR_CONTINUE;
  if (m_filter.empty() || m_filter.Contains("*.*")) {
    m_foundFiles.Add(path);
    return wxDIR_CONTINUE;
  }
  const wxString ext = ExtensionOf(path);
  for (const wxString& pattern : FilterPatterns(m_filter))
    if (ExtensionOf(pattern) == ext) {
      m_foundFiles.Add(path);
      break;
    }
  return wxDIR_CONTINUE;
}

wxDirTraverseResult qmTreeCtrl::OnDir(const wxString& path) {
  if (AfterLastSeparator(path).StartsWith(".") && m_filterDotFiles) return wxDIR_IGNORE;
  if (m_filter == "*.*") {
    m_foundDirs.Add(path);
    return wxDIR_IGNORE;
  }
  for (const wxString& pattern : FilterPatterns(m_filter)) {
    wxDir dir(path);
    if (!dir.IsOpened()) break;
    AnyFileFinder finder;
    dir.Traverse(finder, pattern, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    if (finder.found) {
      m_foundDirs.Add(path);
      break;
    }
  }
  return wxDIR_IGNORE;
}

bool qmTreeCtrl::SearchFolder(const wxTreeItemId& parent, const wxString& fullPath, bool) {
  const wxString folder = fullPath.BeforeLast('/');
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(parent, cookie); child.IsOk(); child = GetNextChild(parent, cookie)) {
    const qmTreeItemData* record = GetData(child);
    if (!record) continue;
    switch (record->GetItemType()) {
      case TI_FILE:
      case TI_DYN_FILE:
        if (record->GetFullPath() == fullPath) {
          UnselectAll();
          SelectItem(child);
          EnsureVisible(child);
          return true;
        }
        break;
      case TI_GROUP_FOLDER:
        if (IsFileInFolder(child, fullPath)) return true;
        break;
      case TI_PLAIN:
      case TI_DYN_SUBFOLDER:
        if (GetItemText(child).Contains(folder)) {
          Expand(child);
          if (IsFileInFolder(child, fullPath)) return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool qmTreeCtrl::IsFileInFolder(const wxTreeItemId& parent, const wxString& fullPath) {
  return SearchFolder(parent, fullPath, false);
}
