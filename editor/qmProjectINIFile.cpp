// The INI project file.
#include "qmProjectINIFile.h"

#include <algorithm>
#include <vector>

#include "ToolData.h"
#include "qmProjectPaths.h"

namespace {

wxString Text(const wchar_t* text) { return text ? wxString(text) : wxString(); }

// A stored path without its leading double quotes and one trailing double quote.
wxString WithoutQuotes(const wxString& path) {
  size_t begin = 0;
  while (begin < path.length() && path[begin] == '"') ++begin;
  size_t end = path.length();
  if (end > begin && path[end - 1] == '"') --end;
  return path.substr(begin, end - begin);
}

// What the file-matching walk looks for, and what it does with a match.
struct FileMatch {
  wxString path;        // the path asked about, quotes removed
  wxString directory;   // relative stored paths resolve against it
  const wxString* replacement = nullptr;  // rename: the new stored path; else the match is removed
  int count = 0;
};

bool NamesFile(const wxString& stored, const FileMatch& match) {
  const wxString value = WithoutQuotes(stored);
  if (value == match.path) return true;
  return wxTheSameFiles(match.path.wc_str(), value.wc_str(), match.directory.empty() ? nullptr : match.directory.wc_str());
}

struct FolderRemoval {
  const wchar_t* folder;
  bool withSubfolders;
  qmProjectINIFile* file;
  int count = 0;
};

}  // namespace

int wxMatchProjectFolder(const wchar_t* folder, const wchar_t* candidate, bool withSubfolders) {
  if (!folder || !candidate || !*folder) return 0;
  const wxString f(folder), c(candidate);
  if (c == f) return static_cast<int>(f.length());
  if (withSubfolders && c.StartsWith(f + " - ")) return static_cast<int>(f.length());
  return 0;
}

wxString qmProjectINIFile::FilesSection(const wchar_t* folder) {
  return folder && *folder ? "Files - " + wxString(folder) : wxString("Files");
}

bool qmProjectINIFile::Open(const wchar_t* path, bool readOnly, bool create) {
  if (create || !path) return false;
  return ini.Open(path, readOnly ? wxIni::openReadOnly : wxIni::openReadWrite);
}

// ---- Pass-through operations ----

bool qmProjectINIFile::WriteInt(const wchar_t* section, const wchar_t* key, long long value) {
  return ini.WriteInt(Text(section), Text(key), value);
}
long long qmProjectINIFile::GetInt(const wchar_t* section, const wchar_t* key, long long def) {
  return ini.GetInt(Text(section), Text(key), def);
}
bool qmProjectINIFile::GetBool(const wchar_t* section, const wchar_t* key, bool def) {
  return ini.GetBool(Text(section), Text(key), def);
}
bool qmProjectINIFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value) {
  return ini.WriteBool(Text(section), Text(key), value);
}
wxString qmProjectINIFile::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  return ini.GetString(Text(section), Text(key), def);
}
bool qmProjectINIFile::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  return ini.WriteString(Text(section), Text(key), value);
}
bool qmProjectINIFile::GetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) {
  return ini.GetStruct(Text(section), Text(key), data, size);
}
bool qmProjectINIFile::SetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) {
  return ini.WriteStruct(Text(section), Text(key), data, size);
}
bool qmProjectINIFile::DelKey(const wchar_t* section, const wchar_t* key) { return ini.DelKey(Text(section), key); }
int qmProjectINIFile::GetSectionKeys(const wchar_t* section, wxArrayString& keys) {
  wxArrayString found;
  const int count = ini.GetSectionKeys(Text(section), found);
  for (const wxString& key : found) keys.Add(key);
  return count;
}
int qmProjectINIFile::GetSectionKeys(const wchar_t* section) { return ini.GetSectionKeys(Text(section)); }
int qmProjectINIFile::GetSectionValues(const wchar_t* section, wxArrayString& values) {
  wxArrayString found;
  const int count = ini.GetSectionValues(Text(section), found);
  for (const wxString& value : found) values.Add(value);
  return count;
}
wxSection* qmProjectINIFile::AddSectionINI(const wchar_t* section) { return ini.AddSection(Text(section)); }
wxSection* qmProjectINIFile::GetSection(const wchar_t* section) { return ini.GetSection(Text(section)); }
int qmProjectINIFile::GetSections(qmArray<wxSection*, wxSection*>& out, const wchar_t* prefix,
                                  qmArray<wxString, const wxString&>* exclude) {
  return ini.GetSections(out, prefix, exclude);
}
int qmProjectINIFile::RenumberKeys(const wchar_t* section, int first, const wchar_t* format) {
  return ini.RenumberKeys(Text(section), first, format);
}
bool qmProjectINIFile::RenameSection(const wchar_t* oldName, const wchar_t* newName) {
  return ini.RenameSection(Text(oldName), Text(newName));
}
bool qmProjectINIFile::DelSection(const wchar_t* section) { return ini.DelSection(Text(section)); }
bool qmProjectINIFile::EnumKeys(const wchar_t* section, EnumCallback callback, long context) {
  return ini.EnumKeys(Text(section), callback, context);
}

// ---- Folders ----

int qmProjectINIFile::AddFolder(const wchar_t* folder) {
  if (!folder || !*folder) return -1;
  const wxString name(folder);
  wxArrayString groups;
  ini.GetSectionValues("Group", groups);
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].CmpNoCase(name) == 0) return static_cast<int>(i);
  const int next = RenumberKeys(L"Group", 0, L"%d");
  ini.WriteString("Group", wxString::Format("%d", next), name.wc_str());
  return next;
}

bool qmProjectINIFile::rfproc(wxString* key, wxString* value, long context, bool& remove) {
  auto* removal = reinterpret_cast<FolderRemoval*>(context);
  if (wxSection::IsCommentKey(*key)) return true;
  if (wxMatchProjectFolder(removal->folder, value->wc_str(), removal->withSubfolders)) {
    removal->file->DelSection(("Files - " + *value).wc_str());
    remove = true;
    ++removal->count;
  }
  return true;
}

bool qmProjectINIFile::RemoveFolder(const wchar_t* folder, bool withSubfolders) {
  FolderRemoval removal{folder, withSubfolders, this};
  ini.EnumKeys("Group", rfproc, reinterpret_cast<long>(&removal));
  if (removal.count == 0) return false;
  RenumberKeys(L"Group", 0, L"%d");
  return true;
}

bool qmProjectINIFile::RenameFolder(const wchar_t* oldName, const wchar_t* newName) {
  wxSection* group = ini.GetSection("Group");
  if (!group) return false;
  const wxString to = Text(newName);
  wxSection* expanded = ini.GetSection("Folders");
  int count = 0;
  wxArrayString keys;
  group->GetKeys(keys);
  for (const wxString& key : keys) {
    const wxString old = group->GetString(key);
    const int n = wxMatchProjectFolder(oldName, old.wc_str(), true);
    if (!n) continue;
    const wxString renamed = to + old.Mid(static_cast<size_t>(n));
    group->WriteString(key, renamed.wc_str());
    ini.RenameSection("Files - " + old, "Files - " + renamed);
    if (expanded) expanded->RenameKey(old, renamed);
    ++count;
  }
  if (count) group->SetModified();
  return count > 0;
}

bool qmProjectINIFile::MoveFolder(const wchar_t* folder, const wchar_t* oldParent, const wchar_t* newParent) {
  if (!folder || !*folder) return false;
  wxString source = "Files", destination = "Files";
  if (oldParent && *oldParent) source += " - " + wxString(oldParent);
  if (newParent && *newParent) destination += " - " + wxString(newParent);
  if (source.CmpNoCase(destination) == 0) return true;
  source += " - " + wxString(folder);
  destination += " - " + wxString(folder);
  const wxString oldFull = source.Mid(8), newFull = destination.Mid(8);
  wxSection* group = ini.GetSection("Group");
  if (!group) return false;
  wxSection* expanded = ini.GetSection("Folders");
  int count = 0;
  wxArrayString keys;
  group->GetKeys(keys);
  for (const wxString& key : keys) {
    const wxString value = group->GetString(key);
    if (!wxMatchProjectFolder(oldFull.wc_str(), value.wc_str(), true)) continue;
    const wxString tail = value.Mid(oldFull.length());
    ini.RenameSection("Files - " + oldFull + tail, "Files - " + newFull + tail);
    if (expanded) expanded->RenameKey(oldFull + tail, newFull + tail);
    group->WriteString(key, (newFull + tail).wc_str());
    ++count;
  }
  if (count) group->SetModified();
  return count > 0;
}

void qmProjectINIFile::Sort(qmArray<wxString, const wxString&>& names) {
  std::vector<wxString> sorted;
  for (int i = 0; i < names.GetCount(); ++i) sorted.push_back(names[i]);
  std::stable_sort(sorted.begin(), sorted.end(), [](const wxString& a, const wxString& b) {
    if (a.length() != b.length()) return a.length() < b.length();
    return a.compare(b) < 0;
  });
  for (int i = 0; i < names.GetCount(); ++i) names[i] = sorted[static_cast<size_t>(i)];
}

int qmProjectINIFile::GetFolders(qmArray<wxString, const wxString&>& folders, const wchar_t* extension) {
  wxArrayString groups;
  ini.GetSectionValues("Group", groups);
  if (groups.empty()) return 0;
  const wxString ext = Text(extension);
  int appended = 0;
  for (const wxString& name : groups) {
    if (!ext.empty()) {
      if (!ini.IsSection("Group Filter")) continue;
      const wxString filter = ini.GetString("Group Filter", name);
      const int at = filter.Find(ext);
      if (filter.empty() || at == wxNOT_FOUND) continue;
      const size_t after = static_cast<size_t>(at) + ext.length();
      if (after < filter.length() && wxIsalnum(filter[after])) continue;
    }
    folders.Add(name);
    ++appended;
  }
  Sort(folders);
  return appended;
}

// ---- Files ----

bool qmProjectINIFile::rfxproc(wxString* key, wxString* value, long context, bool& remove) {
  auto* match = reinterpret_cast<FileMatch*>(context);
  if (wxSection::IsCommentKey(*key) || !NamesFile(*value, *match)) return true;
  if (match->replacement)
    *value = *match->replacement;
  else
    remove = true;
  ++match->count;
  return true;
}

bool qmProjectINIFile::RemoveFile(const wchar_t* folder, const wchar_t* path) {
  const wxString section = FilesSection(folder);
  FileMatch match{WithoutQuotes(Text(path)), ProjectDirectory()};
  ini.EnumKeys(section, rfxproc, reinterpret_cast<long>(&match));
  if (match.count == 0) return false;
  RenumberKeys(section.wc_str(), 0, L"%d");
  return true;
}

bool qmProjectINIFile::RenameFile(const wchar_t* folder, const wchar_t* oldPath, const wchar_t* newPath) {
  const wxString section = FilesSection(folder);
  const wxString replacement = Text(newPath);
  FileMatch match{WithoutQuotes(Text(oldPath)), ProjectDirectory(), &replacement};
  ini.EnumKeys(section, rfxproc, reinterpret_cast<long>(&match));
  if (match.count == 0) return false;
  if (wxSection* s = ini.GetSection(section)) s->SetModified();
  return true;
}

bool qmProjectINIFile::MoveFile(const wchar_t* path, const wchar_t* fromFolder, const wchar_t* toFolder) {
  const wxString from = FilesSection(fromFolder), to = FilesSection(toFolder);
  if (from.CmpNoCase(to) == 0) return true;
  if (!ini.GetSection(from)) return false;
  if (!ini.GetSection(to) && !ini.AddSection(to)) return false;
  FileMatch match{WithoutQuotes(Text(path)), ProjectDirectory()};
  ini.EnumKeys(from, rfxproc, reinterpret_cast<long>(&match));
  if (match.count == 0) return false;
  RenumberKeys(from.wc_str(), 0, L"%d");
  const bool written = ini.WriteString(to, "$", path ? path : L"");
  RenumberKeys(to.wc_str(), 0, L"%d");
  return written;
}

bool qmProjectINIFile::FileInProject(const wchar_t* path, wxString*) {
  const wxString directory = ProjectDirectory();
  const bool remote = directory.Find("ftp://") != wxNOT_FOUND;
  const wxString asked = Text(path);
  qmArray<wxSection*, wxSection*> sections;
  ini.GetSections(sections, L"Files - ", nullptr);
  if (wxSection* files = ini.GetSection("Files")) sections.Add(files);
  for (int i = 0; i < sections.GetCount(); ++i) {
    wxArrayString values;
    sections[i]->GetValues(values);
    for (const wxString& value : values) {
      if (remote) {
        const wxString full = owner_ ? owner_->GetFullPath(value.wc_str()) : value;
        if (full.CmpNoCase(asked) == 0) return true;
      } else if (wxTheSameFiles(asked.wc_str(), WithoutQuotes(value).wc_str(), directory.empty() ? nullptr : directory.wc_str())) {
        return true;
      }
    }
  }
  return false;
}

// ---- Tools ----

bool qmProjectINIFile::GetTools(std::vector<ToolData*>& tools) {
  wxSection* section = ini.GetSection("Tools");
  if (!section) return false;
  std::vector<std::pair<wxUniChar, ToolData*>> byMark;
  auto toolFor = [&](wxUniChar mark) {
    for (auto& entry : byMark)
      if (entry.first == mark) return entry.second;
    byMark.emplace_back(mark, new ToolData());
    return byMark.back().second;
  };
  wxArrayString keys;
  section->GetKeys(keys);
  for (const wxString& key : keys) {
    const wxString value = section->GetString(key);
    for (const char* word : {"Tool Menu", "Tool Cmd", "Tool Dir"}) {
      const wxString prefix(word);
      if (key.length() != prefix.length() + 1 || !key.StartsWith(prefix)) continue;
      ToolData* tool = toolFor(key.Last());
      if (prefix == "Tool Menu") tool->SetToolName(value);
      else if (prefix == "Tool Cmd") tool->SetCmdLine(value);
      else tool->SetWrkDirectory(value);
    }
  }
  for (auto& entry : byMark) tools.push_back(entry.second);
  return false;
}
