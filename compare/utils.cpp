// Path, archive-name and unique-name helpers.
#include "utils.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Folders.h"
#include "korConfigStore.h"
#include "korSafeFile.h"

namespace {

// Edits paths as plain text and looks at the disk only to find free names and to manage the user
// directory and its files. Adding or removing a slash goes through one helper, which takes off a
// single slash at most, so "a//" becomes "a/". The unique-name search uses it too, to trim a
// folder path before numbering it. The XML paths are built on the user directory, which has to be
// created before files are written there.
wxString SlashEdit(const wxString& path, bool add, bool atStart) {
  if (path.empty()) return path;
  if (add) {
    if (atStart) return path.StartsWith("/") ? path : "/" + path;
    return path.EndsWith("/") ? path : path + "/";
  }
  if (atStart) return path.StartsWith("/") ? path.Mid(1) : path;
  return path.EndsWith("/") ? path.Left(path.length() - 1) : path;
}

}  // namespace

wxString AddRemoveSlashes(wxString path, int add, int atStart) {
  return SlashEdit(path, add != 0, atStart != 0);
}

wxString AddRemoveBackSlashes(wxString path, bool add, bool atStart) {
  return SlashEdit(path, add, atStart);
}

void GetArchiveExtension(const wxString& path, wxString& extension) {
  const wxString name = path.AfterLast('/');
  const int dot = name.Find('.', true);
  const wxString last = dot == wxNOT_FOUND ? wxString() : name.Mid(dot + 1);
  // The order of the tests matters: "x.tar.gz" contains ".tar" as well, and if that were tried
  // first, last would be "gz" and nothing would be set.
  if (name.Contains(".gz")) {
    if (name.Contains(".tar.gz"))
      extension = "tar.gz";
    else if (last == "gz")
      extension = "gz";
  } else if (name.Contains(".bz2")) {
    if (name.Contains(".tar.bz2"))
      extension = "tar.bz2";
    else if (last == "bz2")
      extension = "bz2";
  } else if (name.Contains(".tar")) {
    if (last == "tar") extension = "tar";
  } else if (name.Contains(".tgz")) {
    if (last == "tgz") extension = "tgz";
  } else if (name.Contains(".zip")) {
    if (last == "zip") extension = "zip";
  } else if (name.Contains(".rar")) {
    if (last.CmpNoCase("rar") == 0) extension = "rar";
  } else if (name.Contains(".jar")) {
    if (last.CmpNoCase("jar") == 0) extension = "jar";
  }
}

// These tests compare for equality, not for a bit, so a combined value such as 12 (4 + 8) is no
// archive kind.
bool IsZipArchive(unsigned long kind) { return kind == 4; }
bool IsRarArchive(unsigned long kind) { return kind == 8; }
bool IsJarArchive(unsigned long kind) { return kind == 16; }
bool IsTarArchive(unsigned long kind) { return kind == 32; }
bool IsTarGZArchive(unsigned long kind) { return kind == 64; }
bool IsTarBZArchive(unsigned long kind) { return kind == 128; }
bool IsArchive(unsigned long kind) {
  return IsZipArchive(kind) || IsRarArchive(kind) || IsJarArchive(kind) || IsTarArchive(kind) ||
         IsTarGZArchive(kind) || IsTarBZArchive(kind);
}

wxString CreateProgresDlgArchiveCaption(const wxString& path) {
  wxString name, extension;
  wxFileName::SplitPath(path, nullptr, &name, &extension, wxPATH_UNIX);
  return extension.empty() ? name : name + "." + extension;
}

bool GetUniqueNameByNum(const wxString& path, wxString& result, bool isFile) {
  // Cleared before path is read, so path and result must be two different strings.
  result.clear();
  if (path.empty()) return false;
  // Only the same kind counts as taken: a folder does not block a file name, nor a file a folder
  // name.
  auto exists = [isFile](const wxString& p) { return isFile ? wxFileExists(p) : wxDirExists(p); };
  if (!exists(path)) {
    result = path;
    return true;
  }
  wxString base, extension;
  if (!isFile) {
    // Without this, "dir/" would give "dir/ (0)", a name inside the folder, instead of "dir (0)"
    // beside it.
    base = AddRemoveSlashes(path, 0, 0);
  } else {
    const int dot = path.Find('.', true);
    if (dot == wxNOT_FOUND) {
      base = path;
    } else {
      base = path.Left(dot);
      extension = path.Mid(dot + 1);
      // While a "/" comes before the base's first full stop, the base's last dotted part
      // belongs to the extension ("a/b.tar" + "gz" becomes "a/b" + "tar.gz").
      for (;;) {
        const int slash = base.Find('/');
        const int firstDot = base.Find('.');
        if (firstDot == wxNOT_FOUND || slash == wxNOT_FOUND || slash > firstDot) break;
        const int lastDot = base.Find('.', true);
        // Stops when the last full stop belongs to a folder: for "/a.d/b.txt" the base is
        // "/a.d/b", and going on would move "d/b" into the extension.
        if (base.Find('/', true) > lastDot) break;
        extension = base.Mid(lastDot + 1) + "." + extension;
        base = base.Left(lastDot);
      }
    }
  }
  // Numbers start at 0: a taken "/a/b.tar.gz" leads to "/a/b (0).tar.gz", then "/a/b (1).tar.gz".
  // The name is only tested, so creating it is left to the caller.
  for (unsigned long n = 0;; ++n) {
    wxString candidate = base + " (" + wxString::Format("%lu", n) + ")";
    if (isFile && !extension.empty()) candidate += "." + extension;
    if (!exists(candidate)) {
      result = candidate;
      return true;
    }
  }
}

// ---- The user directory and its XML files ----

wxString GetHomeDirectory() {
  const char* home = std::getenv("HOME");
  return home ? wxString(home, wxConvLibc) : wxString();
}

wxString GetTwxUserDirectoryPath() { return platform::UserDataDir(platform::kCompareProduct); }

bool IsExistsTwxUserDirectory() { return wxDirExists(GetTwxUserDirectoryPath()); }

bool twxUserDirectoryIsEmpty() {
  const wxString path = GetTwxUserDirectoryPath();
  // A missing folder, or one that cannot be opened below, is reported as not empty, so false does
  // not prove that there are files.
  if (!wxDirExists(path)) return false;
  DIR* dir = opendir(path.fn_str());
  if (!dir) return false;
  bool empty = true;
  while (dirent* e = readdir(dir)) {
    // readdir also lists the folder itself and its parent; counting them would make no folder
    // empty.
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  closedir(dir);
  return empty;
}

bool CreateTwxUserDirectory() {
  const wxString hidden = GetHomeDirectory() + "/.kor";
  // Made on its own first, as a separate step; the result depends only on the call for the user
  // directory below.
  if (!wxDirExists(hidden)) platform::MakePrivateDirs(hidden);
  return platform::MakePrivateDirs(GetTwxUserDirectoryPath());
}

wxString GetCommandsXmlPath() { return GetTwxUserDirectoryPath() + "/commands.xml"; }
wxString GetMenuConfigXmlPath() { return GetTwxUserDirectoryPath() + "/MenuConfig.xml"; }

bool WriteDefaultFile(const wxString& path, const std::string& bytes) {
  if (!wxFileName::Exists(path)) return kor::WriteFileReplacingUnflushed(path, bytes);
  std::string old;
  // If the old file cannot be read, its contents count as different and it goes the durable way.
  if (kor::ReadWholeFile(path, old) && old == bytes) return true;
  return kor::WriteFileReplacing(path, bytes);
}
wxString GetToolConfigXmlPath() { return GetTwxUserDirectoryPath() + "/ToolConfig.xml"; }
