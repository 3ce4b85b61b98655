// File and folder helpers of the application helpers: existence tests, the folder
// enumeration, folder building and moving, deleting, unique names, archive back-ups and the
// blocks of temporary files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "Folders.h"
#include "Text3ModeResultWrapper.h"
#include "TextFile.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "utils.h"

namespace {

bool IsFolder(const wxString& path) { return wxDirExists(path); }
bool IsFile(const wxString& path) { return wxFileExists(path); }

// Fills the record for one entry at path (name: its last component).
bool FillFindData(const wxString& path, _WIN32_FIND_DATA_TWX* data) {
  std::memset(data, 0, sizeof *data);
  const bool folder = IsFolder(path);
  data->dwFileAttributes = folder ? 16 : 128;
  const wxString name = path.AfterLast('/');
  std::wcsncpy(data->cFileName, name.wc_str(), 260);
  data->cFileName[259] = 0;
  struct stat st;
  const bool known = ::stat(path.fn_str(), &st) == 0;
  if (folder) {
    data->ftLastWriteTime = known ? static_cast<int64_t>(st.st_mtime) * 1000 : 0;
  } else {
    if (known) data->nFileSizeLow = static_cast<uint64_t>(st.st_size);
    data->ftLastWriteTime =
        known ? static_cast<int64_t>(st.st_mtime) * 1000 : wxInvalidDateTime.GetValue().GetValue();
  }
  return folder || IsFile(path);
}

}  // namespace

bool twAppHelpers::IsFileFolderExists(const wchar_t* path) {
  if (!path) return false;
  return IsFile(path) || IsFolder(path);
}

bool twAppHelpers::IsFileExistW(const wchar_t* path, int mode) {
  if (!path || !*path) return false;
  if (mode) return IsFile(AddRemoveSlashes(path, 0, 0));
  return IsFolder(AddRemoveSlashes(path, 1, 0));
}

unsigned twAppHelpers::IsArchiveOrFolderOrFile(wxString path, int mode) {
  if (path.empty() || mode == 0) return 0;
  if (IsFolder(path)) return 2;
  const wxString shortened = path.Left(path.length() - 1);
  wxString extension;
  wxFileName::SplitPath(shortened, nullptr, nullptr, &extension);
  const wxString name = shortened.AfterLast('/');
  if (!extension.empty() && name.Find('.') != wxNOT_FOUND) extension = name.AfterFirst('.');
  GetArchiveExtension(shortened, extension);
  if (extension == "zip") return 4;
  if (extension == "tar" || extension == "gz" || extension == "bz2" || extension == "tar.gz" ||
      extension == "tgz")
    return 32;
  if (extension == "tar.bz2" || extension == "tbz" || extension == "tb2") return 128;
  return 0;
}

int twAppHelpers::TWxFindFile(const wchar_t* pattern) {
  if (!pattern) return -1;
  return wxFindFirstFile(pattern, wxFILE).empty() ? -4 : 0;
}

bool twAppHelpers::KOR_FindFirstFile(const wchar_t* pattern, wxString& name, wxDir& dir,
                                     _WIN32_FIND_DATA_TWX* data) {
  if (!pattern || !*pattern || !data) return false;
  wxString path = pattern;
  const bool wildcard = path.EndsWith("*");
  if (wildcard) path = path.Contains("/") ? path.BeforeLast('/') : path.Left(1);
  if (wildcard && path.empty()) path = "/";
  name.clear();
  if (!IsFolder(path) && !IsFile(path)) return false;
  path.Trim(true);
  name = path;
  if (!wildcard || IsFile(path)) return FillFindData(path, data);
  if (!dir.Open(path)) return false;
  wxString first;
  if (!dir.GetFirst(&first, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN | wxDIR_DOTDOT))
    return false;
  name = first;
  return FillFindData(AddRemoveSlashes(path, 1, 0) + first, data);
}

bool twAppHelpers::KOR_FindNextFile(wxString& name, wxDir& dir, _WIN32_FIND_DATA_TWX* data) {
  if (!data || !dir.IsOpened()) return false;
  const bool more = dir.GetNext(&name);
  std::memset(data, 0, sizeof *data);
  std::wcsncpy(data->cFileName, name.wc_str(), 260);
  data->cFileName[259] = 0;
  if (more && name != "." && name != "..")
    FillFindData(AddRemoveSlashes(dir.GetName(), 1, 0) + name, data);
  return more;
}

void twAppHelpers::KOR_MoveDir(wxString source, wxString target, const wxString* sub) {
  if (source.empty() || target.empty()) return;
  const wxString relative = sub ? *sub : wxString();
  wxDir dir;
  wxString name;
  _WIN32_FIND_DATA_TWX data;
  const wxString pattern = source + relative + "*";
  // The entries are read first: moving them changes the folder being read.
  std::vector<std::pair<wxString, bool>> entries;
  for (bool more = KOR_FindFirstFile(pattern.wc_str(), name, dir, &data); more;
       more = KOR_FindNextFile(name, dir, &data)) {
    if (name.CmpNoCase(".") == 0 || name.CmpNoCase("..") == 0) continue;
    entries.push_back({name, data.dwFileAttributes == 16});
  }
  dir.Close();
  for (const auto& e : entries) {
    if (e.second) {
      make_redir((target + relative + e.first + "/").wc_str());
      const wxString deeper = relative + e.first + "/";
      KOR_MoveDir(source, target, &deeper);
      wxRemoveDirectory(source + relative + e.first, true);
    } else {
      std::rename((source + relative + e.first).fn_str(), (target + relative + e.first).fn_str());
    }
  }
}

uint32_t twAppHelpers::make_redir(const wchar_t* path) {
  if (!path) return 0;
  const wxString p = path;
  for (size_t i = p.find('/'); i != wxString::npos; i = p.find('/', i + 1)) {
    const wxString prefix = p.Left(i + 1);
    if (IsFile(prefix) || IsFolder(prefix)) continue;
    if (::mkdir(prefix.fn_str(), 0777) != 0) return 0xFFFFFFFFu;
  }
  return 0;
}

void twAppHelpers::AddIntermediateFolders(wxString base, wxString relative) {
  if (relative.StartsWith("/")) base += "/";
  for (const wxString& piece : wxSplit(relative, '/', 0)) {
    if (piece.empty()) continue;
    base += piece;
    if (!IsFolder(base)) ::mkdir(base.fn_str(), 0777);
    base = AddRemoveSlashes(base, 1, 0);
  }
}

void twAppHelpers::AddIntermediateFoldersNew(const wxString& path) {
  if (path.empty() || !path.Contains("/")) return;
  wxFileName::Mkdir(path.BeforeLast('/'), 0755, wxPATH_MKDIR_FULL);
}

int twAppHelpers::CreateEmptyFile(const wchar_t* path) {
  if (!path) return 0;
  const int fd = ::open(wxString(path).fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  ::close(fd);
  return 1;
}

bool twAppHelpers::TWDeleteFileW(const wchar_t* path, int, int, bool) {
  return path && ::TWDeleteFile(wxString(path));
}

bool twAppHelpers::TWDeleteFile(const wxString& path, int, bool, void*, int) {
  return ::TWDeleteFile(path);
}

bool twAppHelpers::TWDeleteFolder(const wxString& path) {
  wxString folder = path;
  if (folder.length() > 1 && folder.EndsWith("/")) folder.RemoveLast();
  if (folder.empty() || folder == "/") return false;
  wxFileName target(folder);
  target.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  wxFileName home = wxFileName::DirName(platform::HomeDir());
  home.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  if (target.GetFullPath() == "/" || wxFileName::DirName(target.GetFullPath()) == home) return false;
  struct stat st;
  if (::lstat(folder.fn_str(), &st) != 0) return false;
  // A link given as the folder is removed as a link.
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(folder.fn_str());
    return true;
  }
  wxRemoveDirectory(folder, true);
  return true;
}

void twAppHelpers::EmptyConfFile(const wxString& name, bool remove) {
  const wxString dir = twConfig::ConfigPath(false);
  if (dir.empty() || !IsFolder(dir)) return;
  const wxString path = dir + "/" + name;
  if (remove) {
    if (IsFile(path)) ::unlink(path.fn_str());
    return;
  }
  CreateEmptyFile(path.wc_str());
}

wxString twAppHelpers::CreateFileName(const wxString& path, unsigned short kind,
                                      const wxString* reserved1, const wxString* reserved2,
                                      bool check) {
  if (!IsFile(path)) return path;
  wxString volume, folder, name, extension;
  wxFileName::SplitPath(path, &volume, &folder, &name, &extension);
  size_t digits = name.length();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  unsigned long counter = 0;
  if (digits < name.length()) name.Mid(digits).ToULong(&counter);
  const wxString base = name.Left(digits);
  bool plainFirst = false;
  if (kind & 4) {
    if (extension.CmpNoCase("pdf") == 0) extension = "txt";
    plainFirst = true;
  }
  auto build = [&](const wxString& candidate) {
    wxString full = folder.empty() ? candidate : AddRemoveSlashes(folder, 1, 0) + candidate;
    if (!volume.empty()) full = volume + full;
    return extension.empty() ? full : full + "." + extension;
  };
  auto free = [&](const wxString& candidate) {
    if (IsFile(candidate)) return false;
    if (check && ((reserved1 && candidate == *reserved1) || (reserved2 && candidate == *reserved2)))
      return false;
    return true;
  };
  if (plainFirst && free(build(base))) return build(base);
  for (;;) {
    ++counter;
    const wxString candidate = build(base + wxString::Format("%lu", counter));
    if (free(candidate)) return candidate;
  }
}

int twAppHelpers::MoveArchive(int deleteOnly, const wxString& source, const wxString& target) {
  if (source.empty()) return 1;
  if (deleteOnly) return IsFile(source) && ::unlink(source.fn_str()) == 0 ? 1 : 0;
  if (target.empty() || IsFile(target) || !wxCopyFile(source, target, false)) return 0;
  if (IsFile(source)) ::unlink(source.fn_str());
  return 1;
}

int twAppHelpers::CreateZipBackUp(wxString archive, wxString& backup, bool& moved) {
  wxString volume, folder, name, extension;
  wxFileName::SplitPath(archive, &volume, &folder, &name, &extension);
  const wxString file = archive.AfterLast('/');
  // A compressed tar keeps its two extensions; a lone compressed file its own one.
  auto compressed = [&](const wxString& single) {
    if (!file.Contains("." + single)) return false;
    if (file.Contains(".tar." + single)) {
      name = file;
      name.Replace(".tar." + single, "");
      extension = "tar." + single;
    } else {
      extension = file.AfterLast('.') == single ? single : wxString();
    }
    return true;
  };
  if (!compressed("gz") && !compressed("bz2") && file.Contains(".tar")) {
    name = file;
    name.Replace(".tar", "");
  }
  const wxString backupName = name + _(".") + "Bak";
  twConfig* config = twConfig::Instance();
  wxString path = volume + AddRemoveSlashes(folder, 1, 0) + backupName;
  if (!extension.empty()) path += "." + extension;
  if (!config->backupMergeBackupPath_.empty())
    path = config->backupMergeBackupPath_ + "/" + backupName + "." + extension;
  backup = path;
  if (config->backupCreateABackupCopyOfZipArchive_ && IsFile(backup)) ::unlink(backup.fn_str());
  if (MoveArchive(0, archive, backup)) {
    moved = true;
    return 1;
  }
  moved = false;
  backup.clear();
  return 0;
}

bool twAppHelpers::ReadFromTempFile(wxFile& file, void* buffer, size_t length, bool fromStart) {
  if (fromStart && file.Seek(0) == wxInvalidOffset) return false;
  const ssize_t n = file.Read(buffer, length);
  if (fromStart && file.Seek(0) == wxInvalidOffset) return false;
  return n >= 0 && static_cast<size_t>(n) == length;
}

bool twAppHelpers::WriteToTempFile(wxFile* file, const void* data, size_t length) {
  if (!file) return false;
  if (!data) return length == 0;
  const size_t n = file->Write(data, length);
  return n == length && n != 0;
}

bool twAppHelpers::ReadFromTempFileBinary(wxFFile& file, void* buffer, size_t length,
                                          bool fromStart) {
  if (fromStart) file.Seek(0);
  const size_t n = file.Read(buffer, length);
  if (fromStart) file.Seek(0);
  return n == length;
}

bool twAppHelpers::WriteToTempFileBinary(wxFFile* file, const void* data, size_t length) {
  if (!file || !data) return false;
  const size_t n = file->Write(data, length);
  return n == length && n != 0;
}

bool twAppHelpers::IsFilesContentIdentical(wxFile& first, wxFile& second, uint64_t firstSize,
                                           uint64_t secondSize) {
  if (!first.IsOpened() || !second.IsOpened() || firstSize != secondSize) return false;
  if (firstSize == 0) return true;
  std::vector<char> a(65536), b(65536);
  for (uint64_t left = firstSize; left > 0;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, a.size()));
    if (first.Read(a.data(), want) != static_cast<ssize_t>(want) ||
        second.Read(b.data(), want) != static_cast<ssize_t>(want))
      return false;
    if (std::memcmp(a.data(), b.data(), want) != 0) return false;
    left -= want;
  }
  return true;
}

void twAppHelpers::RemoveAsteriskQuestion(wxString& path) {
  int wild = path.Find('*');
  if (wild == wxNOT_FOUND) wild = path.Find('?');
  if (wild == wxNOT_FOUND) return;
  const int slash = path.Left(wild).Find('\\', true);
  if (slash != wxNOT_FOUND) path.Truncate(slash);
}

wxString twAppHelpers::GetLCSPath(wxString first, wxString second) {
  if (first.empty() || second.empty()) return first;
  wxString kept;
  const size_t n = std::min(first.length(), second.length());
  for (size_t i = 0; i < n; ++i) {
    if (first[i] != second[i]) {
      const int slash = kept.Find('\\', true);
      return slash == wxNOT_FOUND ? wxString() : kept.Left(slash + 1);
    }
    kept += first[i];
  }
  return kept;
}

int WrapperCleanThread(stCleanThreadParams* params) {
  if (!params) return 0;
  if (params->table) {
    CText3ModeResultWrapper::FreeEntries(params->tableIndex, *params->table);
    delete params->table;
  }
  --g_iCleanTreadsCounter;
  delete params;
  return 0;
}

void twAppHelpers::GetFTPNoDownloadList(const kor::FileItemList* all, kor::FileItemList* out, wxString url) {
  if (!all || !out) return;
  const int scheme = url.Find("//");
  if (scheme == wxNOT_FOUND) return;
  const size_t hostStart = size_t(scheme) + 2;
  if (hostStart >= url.length()) return;
  // The host ends at the next "//", or else at the next "/".
  size_t separator = url.find("//", hostStart);
  size_t separatorLength = 2;
  if (separator == wxString::npos) {
    separator = url.find('/', hostStart);
    separatorLength = 1;
  }
  if (separator == wxString::npos) return;
  bool root = false;
  const wxString folder = url.Mid(separator + separatorLength);
  if (folder.empty()) {
    root = true;
  } else {
    url = folder;
    if (url.EndsWith("/")) url.RemoveLast();
  }
  for (const kor::FileItem& item : *all) {
    if (item.name == "." || item.name == "..") continue;
    wxString path = item.remoteDir;
    if (!path.EndsWith("/")) path += '/';
    for (int i = 0; i < 2 && path.StartsWith("/"); ++i) path.Remove(0, 1);
    path += item.name;
    if ((path.StartsWith(url) || (root && !item.checksum.empty())) && path != url) out->push_back(item);
  }
}

void twAppHelpers::CopyFTPItem(const kor::FileItem& source, kor::FileItem& target) {
  if (&source == &target) return;
  kor::FileItemList children = std::move(target.children);
  target = source;
  target.children = std::move(children);
  for (const kor::FileItem& child : source.children) {
    target.children.emplace_back();
    CopyFTPItem(child, target.children.back());
  }
}
