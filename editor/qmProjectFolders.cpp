// The project's folders and files: adding entries, listing them, directory folders and their
// filters, and the changes passed on to the two project files.
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

#include <wx/intl.h>

#include "SimpleLogger.h"
#include "qmFileStatus.h"
#include "qmProject.h"
#include "qmProjectPaths.h"
#include "qmTraverser.h"
#include "wxIni.h"
#include "wxTrimBoth.h"

namespace {
const wchar_t kProjectInfo[] = L"Project Information";

// The root "/" comes back empty and "src//" as "src", so callers that need a separator add it
// again.
wxString WithoutTrailingSeparators(wxString text) {
  while (!text.empty() && (text.Last() == '/' || text.Last() == '\\')) text.RemoveLast();
  return text;
}
}  // namespace

// Logs the message as "caption: text". Both UTF-8 buffers are temporaries that live until the end
// of the statement, so the pointers stay valid for the call.
void qmProjectHost::ShowMessage(const wxString& text, const wxString& caption) {
  SimpleLogger(__FILE__, __LINE__)("%s: %s", static_cast<const char*>(caption.utf8_str()),
                                   static_cast<const char*>(text.utf8_str()));
}

int qmProject::AddFolder(const wchar_t* name) { return sharedFile ? sharedFile->AddFolder(name) : -1; }

// Builds the name of the section that holds a folder's entries; null or empty means the top level,
// "Files". The separator is added only when the file's own prefix does not already end in "- ": a
// prefix "Files - " and the folder "Src" give "Files - Src". It uses sharedFile unchecked for a
// named folder, so callers test it first.
wxString qmProject::FolderSection(const wchar_t* folder) {
  if (!folder || !*folder) return "Files";
  wxString section = sharedFile->GetFolderSectionString(folder);
  if (!section.empty() && !section.EndsWith("- ")) section += sharedFile->GetFolderSecSep();
  return section + folder;
}

// Makes sure the folder exists, brings the path into its stored form and leaves the duplicate
// check and the writing to AddEntry. The result is AddEntry's, or -1 when there is no shared file
// or the folder cannot be added.
int qmProject::AddFile(const wchar_t* folder, const wchar_t* file, bool relative, bool, wxString* stored) {
  if (stored) stored->clear();
  if (!sharedFile) return -1;
  if (folder && *folder && AddFolder(folder) == -1) return -1;
  wxString section = folder && *folder ? FolderSection(folder) : wxString();
  bool remote = false;
  const wxString dir = GetProjectDirectory(&remote);
  // A remote project, or one without a directory, gives no base to resolve or compare paths
  // against.
  const wchar_t* base = remote || dir.empty() ? nullptr : dir.wc_str();
  wxString path = wxGetLongFileName(file, base);
  if (relative && !remote) {
    wxString rel;
    // The full path is kept when no relative form can be made or the form is shorter than two
    // characters. The test runs before "./" is cut off, so "./a.cpp" passes and is stored as
    // "a.cpp".
    if (wxGetPathRelativeTo(rel, path.wc_str(), dir.wc_str()) && rel.length() >= 2) {
      if (rel.StartsWith("./")) rel = rel.Mid(2);
      path = rel;
    }
  }
  // Set before the entry is added, so the caller gets the stored form even when the file was
  // already in the project.
  if (stored) *stored = path;
  return AddEntry(section, path, base);
}

// Adds one path to a section unless it is there already. The result is the position of the
// existing entry, or the number used as the new key. The section is taken by value because it is
// completed here.
int qmProject::AddEntry(wxString section, const wxString& path, const wchar_t* base) {
  if (section.empty()) section = "Files";
  wxArrayString values;
  sharedFile->GetSectionValues(section.wc_str(), values);
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i].CmpNoCase(path) == 0 || wxTheSameFiles(values[i].wc_str(), path.wc_str(), base))
      return static_cast<int>(i);
  // The keys are renumbered from 0 before the write, and the number returned becomes the new
  // entry's key.
  const int n = sharedFile->RenumberKeys(section.wc_str(), 0, L"%d");
  if (n != -1) {
    sharedFile->WriteString(section.wc_str(), wxString::Format("%d", n).wc_str(), path.wc_str());
    return n;
  }
  if (section != "Files") section += sharedFile->GetFolderSecSep();
  // With no number to use, the full path serves as the key. The caller then gets -1 although a
  // write was made, so -1 alone does not prove that nothing was stored.
  sharedFile->WriteString(section.wc_str(), GetFullPath(path.wc_str()).wc_str(), path.wc_str());
  return -1;
}

// The result is that of the last file only; an earlier -1 is not reported and does not stop the
// loop. An empty array gives -1.
int qmProject::AddFiles(const wchar_t* folder, qmArray<wxString, const wxString&>& files, bool relative, bool autoPlace) {
  int result = -1;
  for (int i = 0; i < files.GetCount(); ++i) result = AddFile(folder, files[i].wc_str(), relative, autoPlace, nullptr);
  return result;
}

// Adds several files of one directory. `names` holds strings one after another, each ended by a
// null and the list by an empty string, as in "a.c\0b.c\0\0". The directory is brought into its
// stored form once and then joined to each name; the result is that of the last name.
int qmProject::AddFiles(const wchar_t* folder, const wchar_t* dir, const wchar_t* names, bool relative, bool) {
  if (!sharedFile) return -1;
  if (folder && *folder && AddFolder(folder) == -1) return -1;
  bool remote = false;
  const wxString projectDir = GetProjectDirectory(&remote);
  const wchar_t* base = remote || projectDir.empty() ? nullptr : projectDir.wc_str();
  wxString from = wxGetLongFileName(dir, base);
  const bool remoteDir = from.Find("ftp://") != wxNOT_FOUND;
  if (relative && remote) {
    while (!from.empty() && wxString("|#@").Find(from.Last()) != wxNOT_FOUND) from.RemoveLast();
    from += "/";
  } else if (relative && !remoteDir) {
    // The folder's relative form, computed as for a file inside it.
    const wxString probe = WithoutTrailingSeparators(from) + "/\\#@#";
    wxString rel;
    if (wxGetPathRelativeTo(rel, probe.wc_str(), projectDir.wc_str())) {
      if (rel.StartsWith("./")) rel = rel.Mid(2);
      while (!rel.empty() && wxString("\\#@").Find(rel.Last()) != wxNOT_FOUND) rel.RemoveLast();
      from = rel;
    }
  }
  const wxString joint = remoteDir ? wxString("|") : wxString();
  // An empty `from` is the project directory itself; a slash there would turn "a.c" into "/a.c".
  if (!remoteDir && !from.empty() && !from.EndsWith("/")) from += "/";
  const wxString section = folder && *folder ? FolderSection(folder) : wxString();
  int result = -1;
  bool any = false;
  for (const wchar_t* name = names; name && *name; name += wcslen(name) + 1) {
    result = AddEntry(section, from + joint + name, base);
    any = true;
  }
  return any ? result : -1;
}

// Stores a directory as an entry of the folder. Trailing separators are reduced to one "/", so
// "src" and "src//" are both stored as "src/".
int qmProject::AddDynamicFolder(const wchar_t* folder, const wchar_t* dir) {
  if (!sharedFile) return -1;
  if (folder && *folder && AddFolder(folder) == -1) return -1;
  const wxString entry = WithoutTrailingSeparators(dir ? dir : L"") + "/";
  bool remote = false;
  const wxString projectDir = GetProjectDirectory(&remote);
  const wchar_t* base = remote || projectDir.empty() ? nullptr : projectDir.wc_str();
  return AddEntry(folder && *folder ? FolderSection(folder) : wxString(), entry, base);
}

int qmProject::GetFolders(qmArray<wxString, const wxString&>& out, const wchar_t* parent) {
  return sharedFile ? sharedFile->GetFolders(out, parent) : 0;
}

int qmProject::GetFolders() { return sharedFile ? sharedFile->GetSectionKeys(L"Group") : 0; }

// Counts stored entries: a directory folder counts as one, whatever it holds on disk.
int qmProject::GetFolderFiles(const wchar_t* folder) {
  if (!sharedFile) return 0;
  return sharedFile->GetSectionKeys((folder && *folder ? "Files - " + wxString(folder) : wxString("Files")).wc_str());
}

// Appends to `out` without clearing it and returns the number added. Directory folders are
// returned as entries, not expanded.
int qmProject::GetFiles(const wchar_t* folder, qmArray<wxString, const wxString&>& out, bool full) {
  if (!sharedFile) return 0;
  wxArrayString values;
  sharedFile->GetSectionValues(FolderSection(folder).wc_str(), values);
  for (const wxString& value : values) out.Add(full ? GetFullPath(value.wc_str()) : value);
  return static_cast<int>(values.size());
}

int qmProject::GetAllFiles(qmArray<wxString, const wxString&>& out, bool full, bool withDynamic) {
  if (!sharedFile) return 0;
  qmArray<wxString, const wxString&> folders;
  sharedFile->GetFolders(folders, nullptr);
  int count = 0;
  // Index -1 stands for the top level, whose files belong to no named folder.
  for (int i = -1; i < folders.GetCount(); ++i) {
    const wxString folder = i < 0 ? wxString() : folders[i];
    if (!withDynamic) {
      count += GetFiles(folder.wc_str(), out, full);
      continue;
    }
    qmArray<wxString, const wxString&> entries;
    GetFiles(folder.wc_str(), entries, full);
    for (int k = 0; k < entries.GetCount(); ++k) {
      if (IsDynFolder(entries[k])) {
        // The limit applies to each directory folder by itself, since ExpandDynFolder starts its
        // count at 0 on every call.
        count += ExpandDynFolder(out, folder.wc_str(), entries[k].wc_str(), full, dynamicItemLimit, GetFilterDotFilesDirs());
      } else {
        out.Add(entries[k]);
        ++count;
      }
    }
  }
  return count;
}

bool qmProject::IsExtDepFolder(const wchar_t* name) {
  return name && wxString(name).CmpNoCase("External Dependencies") == 0;
}

int qmProject::ExpandDynFolder(qmArray<wxString, const wxString&>& out, const wchar_t* folder, const wchar_t* entry,
                               bool full, int limit, bool skipDot) {
  if (!entry || !IsDynFolder(entry)) return 0;
  const wxString dir = WithoutTrailingSeparators(GetProjectDirectory(nullptr));
  // The name under which filters are looked up, such as "Src - lib/" for the entry "lib/" in the
  // folder "Src"; each level below adds " - " and its own name.
  const wxString name = folder && *folder ? wxString(folder) + " - " + entry : wxString(entry);
  const bool recurse = IncludeSubFolders(false, false);
  int count = 0;
  // Must stay in scope until the expansion is done, because the entry is resolved there by
  // wxGetFullPath, which is handed no base.
  wxSetPath guard(dir.wc_str());
  ExpandDynFolders(name.wc_str(), entry, out, full, count, recurse, dir.wc_str(), limit, skipDot);
  return count;
}

void qmProject::ExpandDynFolders(const wchar_t* name, const wchar_t* dir, qmArray<wxString, const wxString&>& out, bool full,
                                 int& count, bool recurse, const wchar_t* base, int limit, bool skipDot) {
  // One record for the whole walk, shared by all levels, so that a folder reached again through a
  // link ends that branch.
  qmVisitedDirs visited;
  // Gathered first and added in one step: adding a path at a time regrows the array by at most
  // 1,024 elements each time, copying every path so far. A deque grows without copying a path.
  std::deque<wxString> found;
  // The entry's text is resolved as a stored path; the folders below it are named as the disk
  // names them.
  const wxString here = WithoutTrailingSeparators(wxGetFullPath(dir ? dir : L""));
  ExpandLevel(name ? name : L"", here, found, full, count, recurse, base ? base : L"", limit, skipDot, visited, nullptr);
  if (found.empty()) return;
  const int first = out.GetSize();
  out.SetSize(first + static_cast<int>(found.size()), -1);
  // Swapping hands over each string's buffer instead of copying its text.
  for (size_t i = 0; i < found.size(); ++i) out[first + static_cast<int>(i)].swap(found[i]);
}

// Lists one folder and goes down into its subfolders, depth first. ProjectFindFiles puts folders
// ahead of files, so files of subfolders come before the folder's own and use up the limit first:
// with a limit of 3, a subfolder of two files leaves room for one file here. Only files are
// counted, and a limit of 0 or less means no limit.
void qmProject::ExpandLevel(const wxString& name, const wxString& here, std::deque<wxString>& out, bool full,
                            int& count, bool recurse, const wxString& base, int limit, bool skipDot, qmVisitedDirs& visited,
                            const wxString* inherited) {
  wxString filter = GetFolderFilter(name.wc_str());
  // The folder's own filter wins, then the one handed down, then the search through the parent
  // names. `inherited` points at a local of the calling level, which outlives this call.
  if (filter.empty()) filter = inherited ? *inherited : GetParentFolderFilter(name.wc_str());
  if (!visited.EnterFolder(here)) return;  // missing, no folder, or a link loop
  FileFindList list;
  ProjectFindFiles(&list, here.wc_str(), filter.wc_str(), skipDot);
  // A listed name is joined to its folder as it stands: a folder named "$HOME" or "~" is that
  // folder, not a variable or the home folder.
  const auto join = [&here](const wxString& item, wxString& path) {
    path.reserve(here.length() + 1 + item.length());  // sized once: a kept path keeps its room
    path += here;
    if (here.empty() || here.Last() != L'/') path += L'/';
    path += item;
  };
  const auto joined = [&join](const wxString& item) {
    wxString path;
    join(item, path);
    return path;
  };
  for (auto* node = list.GetHead(); node; node = node->next) {
    if (limit > 0 && count >= limit) break;
    const tagFILEFIND& item = node->data;
    if (item.isDir) {
      // The parent filter of a subfolder whose name holds no '-' is found at this level first,
      // as this level's filter; any other name is looked up along its whole name.
      if (recurse) {
        // A subfolder "x - y" may have a filter set for "x", a name this level did not look up.
        // Handing down this level's filter would hide it, so such names take the full search.
        const bool plain = item.name.find(L'-') == wxString::npos;
        ExpandLevel(name + L" - " + item.name, joined(item.name), out, full, count, true, base, limit, skipDot, visited,
                    plain ? &filter : nullptr);
      }
      continue;
    }
    if (full) {
      out.emplace_back();
      join(item.name, out.back());  // made where it is kept
    } else {
      const wxString path = joined(item.name);
      wxString rel;
      // The bare name stands in when no path relative to the base can be made.
      out.push_back(wxGetPathRelativeTo(rel, path.wc_str(), base.wc_str()) ? rel : item.name);
    }
    ++count;
  }
}

// The top level's filter is the project-wide one in the project information; a named folder's is
// kept under its name in "Group Filter". Empty means that none is set.
wxString qmProject::GetFolderFilter(const wchar_t* folder) {
  if (!sharedFile) return wxString();
  if (!folder || !*folder) return sharedFile->GetString(kProjectInfo, L"Filter");
  return sharedFile->GetString(L"Group Filter", folder);
}

bool qmProject::SetFolderFilter(const wchar_t* folder, const wchar_t* filter) {
  if (!sharedFile) return false;
  if (!folder || !*folder) return sharedFile->WriteString(kProjectInfo, L"Filter", filter);
  return sharedFile->WriteString(L"Group Filter", folder, filter);
}

// Walks up the folder's name from its last dash and returns the first filter found, ending with
// the project-wide one. The name itself is not looked up. "A - B - C" tries "A - B", then "A",
// then the project.
wxString qmProject::GetParentFolderFilter(const wchar_t* folder) {
  wxString name = folder ? folder : L"";
  for (;;) {
    const int dash = name.Find('-', true);
    if (dash == wxNOT_FOUND) return GetFolderFilter(nullptr);
    const size_t at = static_cast<size_t>(dash);
    // Only a dash with a space on both sides parts two folder names. In "A - x-y" the last dash
    // belongs to a name, so the text is cut to "A - x" without a lookup and the next round reaches
    // "A". Each round shortens the name, so the loop ends.
    const bool spaced = at > 0 && at + 1 < name.length() && name[at - 1] == ' ' && name[at + 1] == ' ';
    if (!spaced) {
      name = name.Left(at);
      continue;
    }
    name = name.Left(at - 1);
    const wxString filter = GetFolderFilter(name.wc_str());
    if (!filter.empty()) return filter;
  }
}

// Finds the filter set for a directory on disk by turning each key of "Group Filter" into a path
// and comparing. An exact match returns at once; a match with the converted form of the path is
// only remembered, since a later key may still match exactly. Anything but an existing directory
// gives an empty string.
wxString qmProject::FindDynamicFolderFilter(const wchar_t* path) {
  if (!sharedFile) return wxString();
  wxString p = WithoutTrailingSeparators(path ? path : L"");
  if (!qmFileStatus(p).IsDir()) return wxString();
  wxArrayString keys;
  sharedFile->GetSectionKeys(L"Group Filter", keys);
  wxString remembered;
  wxString pAsPath = p;
  wxFolderToPath(pAsPath);
  for (const wxString& key : keys) {
    wxString asPath = key;
    wxFolderToPath(asPath);
    if (asPath == p) return key.empty() ? GetFolderFilter(nullptr) : GetFolderFilter(key.wc_str());
    if (asPath == pAsPath) remembered = key.empty() ? GetFolderFilter(nullptr) : GetFolderFilter(key.wc_str());
  }
  return remembered;
}

bool qmProject::GetFilterDotFilesDirs() {
  // A negative cache means not read yet. Once it holds 0 or 1 the key is not read again, so code
  // that changes the setting must also reset the cache. Without a shared file or a stored value,
  // dot files are filtered.
  if (dotFileCache < 0) dotFileCache = sharedFile && !sharedFile->GetBool(kProjectInfo, L"Filter Dot Files", true) ? 0 : 1;
  return dotFileCache == 1;
}

// The result has two meanings: the setting when reading, the success of the write when writing.
// Subfolders are included unless the project says otherwise.
bool qmProject::IncludeSubFolders(bool write, bool value) {
  if (!sharedFile) return true;
  if (write) return sharedFile->WriteInt(kProjectInfo, L"Include Sub Directories", value ? 1 : 0);
  return sharedFile->GetBool(kProjectInfo, L"Include Sub Directories", true);
}

// Open flags live in the per-user file, so one user's view of the tree does not change the shared
// project file.
bool qmProject::GetFolderOpenFlag(const wchar_t* folder) {
  return userFileObject && userFileObject->GetBool(L"Folders", folder, false);
}

void qmProject::SetFolderOpenFlag(const wchar_t* folder, bool open) {
  if (userFileObject) userFileObject->WriteBool(L"Folders", folder, open);
}

wxString qmProject::GetFtpFolderSettings(const wchar_t* folder) {
  if (!sharedFile) return wxString();
  return sharedFile->GetString(L"FTP Linked Folders", WithoutTrailingSeparators(folder ? folder : L"").wc_str());
}

bool qmProject::MoveFile(const wchar_t* item, const wchar_t* from, const wchar_t* to) {
  if (!sharedFile) return false;
  const bool moved = sharedFile->MoveFile(item, from, to);
  // An item that holds a "/" is moved as a folder in the per-user file as well, and that result is
  // the one returned.
  if (item && wxString(item).Find('/') != wxNOT_FOUND && userFileObject) return userFileObject->MoveFolder(item, from, to);
  return moved;
}

// The per-user file is changed only after the shared one accepted the move. A false result can
// therefore come from either file.
bool qmProject::MoveFolder(const wchar_t* folder, const wchar_t* from, const wchar_t* to) {
  if (!sharedFile || !sharedFile->MoveFolder(folder, from, to)) return false;
  return !userFileObject || userFileObject->MoveFolder(folder, from, to);
}

bool qmProject::RemoveFile(const wchar_t* folder, const wchar_t* file) {
  return sharedFile && sharedFile->RemoveFile(folder, file);
}

bool qmProject::RemoveFolder(const wchar_t* folder, bool flag) {
  if (!sharedFile || !sharedFile->RemoveFolder(folder, flag)) return false;
  // The result is ignored here, unlike in MoveFolder and RenameFolder: the removal counts as done
  // once the shared file has made it.
  if (userFileObject) userFileObject->RemoveFolder(folder, flag);
  return true;
}

bool qmProject::RenameFolder(const wchar_t* from, const wchar_t* to) {
  if (!sharedFile || !sharedFile->RenameFolder(from, to)) return false;
  return !userFileObject || userFileObject->RenameFolder(from, to);
}

// Renames the file on disk first and the project's entry second, so a refused rename leaves the
// entry as it was.
bool qmProject::RenameFile(const wchar_t* folder, const wchar_t* from, const wchar_t* to) {
  if (!sharedFile) return false;
  const wxString oldPath = GetFullPath(from);
  const wxString target = to ? to : L"";
  // A target without a "/" is a bare name and stays in the old directory: "/p/src/a.cpp" and
  // "b.cpp" give "/p/src/b.cpp". Any other target is resolved like a stored path.
  const wxString newPath =
      target.Find('/') == wxNOT_FOUND ? oldPath.Left(static_cast<size_t>(oldPath.Find('/', true)) + 1) + target : GetFullPath(to);
  struct stat st {};
  // lstat does not follow links, so a link that leads nowhere also counts as a taken name.
  if (::lstat(newPath.fn_str(), &st) == 0) {
    Host().ShowMessage(wxGetTranslation("A File with that Name already Exisits.\n \n Unable to rename file."),
                       wxGetTranslation("File Exists"));
    return false;
  }
  // Never over a file that appeared meanwhile.
  if (::renameat2(AT_FDCWD, oldPath.fn_str(), AT_FDCWD, newPath.fn_str(), RENAME_NOREPLACE) != 0) {
    // Only a taken name is reported to the user; other failures, such as missing rights, just
    // return false.
    if (errno == EEXIST)
      Host().ShowMessage(wxGetTranslation("A File with that Name already Exisits.\n \n Unable to rename file."),
                         wxGetTranslation("File Exists"));
    return false;
  }
  // A bare new name keeps the file in its folder, and its stored form keeps the old one's.
  const wxString fromText = from ? from : L"";
  const int slash = fromText.Find('/', true);
  // With "src/a.cpp" stored, the new name "b.cpp" is stored as "src/b.cpp"; with "a.cpp" stored
  // there is no directory part to keep, and "b.cpp" is stored alone.
  const wxString storedTo =
      target.Find('/') == wxNOT_FOUND && slash != wxNOT_FOUND ? fromText.Left(static_cast<size_t>(slash) + 1) + target : target;
  return sharedFile->RenameFile(folder, from, storedTo.wc_str());
}
