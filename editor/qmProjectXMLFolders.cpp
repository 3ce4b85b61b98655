// Folders and files of the XML project file: a folder is an entry whose values are its files
// (keyed by full path) and whose children are its sub-folders; full names join levels by "-".
#include "qmProjectXMLFile.h"

namespace {

// The files section a file operation means: "Files" for an empty folder name.
wxString FilesSection(const wchar_t* folder) {
  return folder && *folder ? wxString(folder) : wxString("Files");
}

}  // namespace

int qmProjectXMLFile::AddFolder(const wchar_t* folder) {
  const wxString name = folder ? folder : L"";
  wxString trimmed = name;
  trimmed.Trim(true).Trim(false);
  if (trimmed.empty() || trimmed == "-") return -1;
  for (wxUniChar ch : name)
    if (ch.GetValue() < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') return -1;
  FindStruct record;
  record.name = name;
  record.kind = kFolder;
  if (FindNode(&record)) return 1;
  AddFolder(&record);
  return 0;
}

bool qmProjectXMLFile::RemoveFile(const wchar_t* folder, const wchar_t* path) {
  return DelKey(FilesSection(folder).wc_str(), OwnerFullPath(path).wc_str());
}

bool qmProjectXMLFile::RenameFile(const wchar_t* folder, const wchar_t* oldPath, const wchar_t* newPath) {
  const wxString name = folder ? folder : L"";
  if (name.empty()) return false;
  FindStruct record;
  record.name = name;
  record.key = OwnerFullPath(oldPath);
  record.kind = kFolder;
  if (!FindNode(&record)) return false;
  const wxString newKey = OwnerFullPath(newPath);
  const wxString value = newPath ? newPath : L"";
  if (!DelKey(name.wc_str(), record.key.wc_str())) return false;
  if (Write(name, newKey, value, kFolder)) return true;
  Write(name, record.key, record.value, kFolder);  // put the old entry back
  return false;
}

bool qmProjectXMLFile::MoveFile(const wchar_t* path, const wchar_t* fromFolder, const wchar_t* toFolder) {
  const wxString from = FilesSection(fromFolder);
  const wxString to = FilesSection(toFolder);
  const wxString key = OwnerFullPath(path);
  const wxString value = path ? path : L"";
  // The destination is checked before anything is removed, so a failed move keeps the file.
  FindStruct dest;
  dest.name = to;
  dest.kind = to == "Files" ? kPlain : kFolder;
  const bool destFound = FindNode(&dest);
  if (!destFound && to != "Files") return false;
  FindStruct source;
  source.name = from;
  source.key = key;
  source.kind = from.Find('-') != wxNOT_FOUND ? kFolder : kPlain;
  if (!FindNode(&source)) return false;
  const wxString oldValue = source.value;
  if (!DelKey(from.wc_str(), key.wc_str())) return false;
  const bool written = destFound ? Write(to, key, value, dest.kind == kPlain ? kFileList : kFolder)
                                 : WriteString(L"Files", key.wc_str(), value.wc_str());
  if (!written) Write(from, key, oldValue, kFolder);
  return written;
}

bool qmProjectXMLFile::RemoveFolder(const wchar_t* folder, bool) {
  FindStruct record;
  if (!FindFolder(folder ? folder : L"", &record)) return false;
  record.map->Erase(record.foundName);
  if (record.parent && record.parent->children && record.parent->children->empty()) record.parent->children.reset();
  return true;
}

bool qmProjectXMLFile::RelocateFolder(const wxString& from, const wxString& to, bool keepKind) {
  FindStruct source;
  XMLStruct* entry = FindFolder(from, &source);
  if (!entry) return false;
  // Onto an existing full name nothing moves, so nothing is lost; onto itself nothing changes.
  FindStruct existing;
  if (XMLStruct* target = FindFolder(to, &existing)) return target == entry;
  wxString trimmed = to;
  if (trimmed.Trim(true).Trim(false).empty() || trimmed == "-") return false;
  std::unique_ptr<XMLSectionMap> values = std::move(entry->values);
  std::unique_ptr<XMLFileMap> children = std::move(entry->children);
  const int kind = keepKind || entry->kind == kExpand ? entry->kind : kFolder;
  RemoveFolder(from.wc_str(), true);
  FindStruct record;
  record.name = to;
  record.kind = kind;
  AddFolder(&record);
  record.entry->values = std::move(values);
  record.entry->children = std::move(children);
  return true;
}

bool qmProjectXMLFile::RenameFolder(const wchar_t* oldName, const wchar_t* newName) {
  return RelocateFolder(oldName ? oldName : L"", newName ? newName : L"", false);
}

bool qmProjectXMLFile::MoveFolder(const wchar_t* folder, const wchar_t* oldParent, const wchar_t* newParent) {
  const wxString name = folder ? folder : L"";
  if (name.empty()) return false;
  const wxString fromParent = oldParent ? oldParent : L"", toParent = newParent ? newParent : L"";
  const wxString source = !fromParent.empty() && fromParent != "Files" ? fromParent + "-" + name : name;
  const wxString destination = !toParent.empty() ? toParent + "-" + name : name;
  return RelocateFolder(source, destination, true);
}

int qmProjectXMLFile::GetFolders(qmArray<wxString, const wxString&>& folders, const wchar_t*) {
  const int first = folders.GetCount();
  for (auto& entry : top_) {
    if (entry.second->kind != kFolder) continue;
    folders.Add(entry.first);
    GetSubFolders(folders, first, entry.second.get(), entry.first);
  }
  return folders.GetCount() - first;
}

void qmProjectXMLFile::GetSubFolders(qmArray<wxString, const wxString&>& folders, int first, XMLStruct* entry,
                                     wxString prefix) {
  if (!entry->children) return;
  for (auto& child : *entry->children) {
    const wxString name = prefix + "-" + child.first;
    folders.Add(name);
    GetSubFolders(folders, first, child.second.get(), name);
  }
}

void qmProjectXMLFile::RekeyFiles(const std::function<wxString(const wxString&)>& rule) {
  std::function<void(XMLFileMap&)> walk = [&](XMLFileMap& map) {
    for (auto& entry : map) {
      XMLStruct* e = entry.second.get();
      if ((e->kind == kFolder || e->kind == kFileList) && e->values) {
        auto rekeyed = std::make_unique<XMLSectionMap>();
        for (auto& value : *e->values) rekeyed->Set(rule(value.second), value.second);
        e->values = std::move(rekeyed);
      }
      if (e->children) walk(*e->children);
    }
  };
  walk(top_);
}
