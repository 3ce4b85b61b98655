// Project path helpers.
#include "qmProjectPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "qmFileStatus.h"
#include "qmRemoteFileText.h"
#include "wxIni.h"

namespace {

// The target of a symbolic link, made absolute against the link's folder; empty when `path`
// is no link or the target text is the kernel's mark of a deleted file.
wxString LinkTarget(const wxString& path) {
  const wxCharBuffer narrow = path.fn_str();
  struct stat st {};
  if (!narrow.data() || ::lstat(narrow.data(), &st) != 0 || !S_ISLNK(st.st_mode)) return wxString();
  std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
  const ssize_t n = ::readlink(narrow.data(), buf.data(), buf.size() - 1);
  if (n <= 0) return wxString();
  const wxString target(buf.data(), *wxConvFileName, static_cast<size_t>(n));
  if (target == "( deleted )") return wxString();
  if (target.StartsWith("/")) return wxGetFullPath(target.wc_str(), L"/");
  return wxGetFullPath(target.wc_str(), wxFileName(path).GetPath().wc_str());
}

// The path's folder replaced by its link target when the folder is a symbolic link.
wxString ResolveFolderLink(const wxString& path) {
  const wxFileName name(path);
  const wxString target = LinkTarget(name.GetPath());
  if (target.empty()) return path;
  return target + "/" + name.GetFullName();
}

wxArrayString PathParts(const wxString& path) { return wxStringTokenize(path, "/", wxTOKEN_STRTOK); }

}  // namespace

wxString wxGetLongFileName(const wchar_t* path, const wchar_t* cwd) {
  if (!path) return wxString();
  const wxString text(path);
  if (qmNamesRemoteFile(text)) return text;
  return wxGetFullPath(path, cwd);
}

wxString wxGetShortFileName(const wchar_t* path, const wchar_t* cwd) { return wxGetLongFileName(path, cwd); }

bool wxGetPathRelativeTo(wxString& out, const wchar_t* path, const wchar_t* base, const wchar_t* cwd) {
  if (!path || !*path) return false;
  const wxString full = ResolveFolderLink(wxGetLongFileName(path, cwd));
  if (!base || !*base) {
    out = full;
    return false;
  }
  wxString dir = wxGetLongFileName(base, cwd);
  if (!qmFileStatus::IsFolder(dir)) {
    out = full;
    return true;
  }
  const wxString target = LinkTarget(dir);
  if (!target.empty()) dir = target;
  const wxArrayString from = PathParts(dir);
  const wxArrayString to = PathParts(full);
  size_t shared = 0;
  while (shared < from.size() && shared < to.size() && from[shared] == to[shared]) ++shared;
  // Paths that share nothing but the root have no relative form: they stay absolute.
  if (shared == 0) return false;
  wxString relative;
  for (size_t i = shared; i < from.size(); ++i) relative += "../";
  for (size_t i = shared; i < to.size(); ++i) {
    relative += to[i];
    if (i + 1 < to.size()) relative += "/";
  }
  if (relative.EndsWith("/")) relative.RemoveLast();
  if (relative.empty()) return false;
  out = relative;
  return true;
}

bool wxTheSameFiles(const wchar_t* a, const wchar_t* b, const wchar_t* cwd) {
  if (!a || !b) return false;
  const wxString fullA = wxGetLongFileName(a, cwd);
  const wxString fullB = wxGetLongFileName(b, cwd);
  if (fullA == fullB) return true;
  struct stat sa {}, sb {};
  if (::stat(fullA.fn_str(), &sa) != 0 || ::stat(fullB.fn_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

wxString wxDoFtpPath(const wchar_t* base, const wchar_t* rel) {
  wxString result = base ? wxString(base) : wxString();
  if (!result.EndsWith("/")) result += "/";
  if (rel) result += rel;
  const size_t at = result.find("/|", 1);
  if (at != wxString::npos && result[at - 1] != '\\') result.erase(at, 1);
  return result;
}

wxString& wxFolderToPath(wxString& name) {
  size_t i = name.find('\\');
  if (i == wxString::npos) i = name.find('/');
  if (i == wxString::npos) return name;
  const wxString sep(name[i]);
  if (i > 1) {
    const wxUniChar letter = name[i - 2];
    const bool drive = name[i - 1] == ':' && letter.IsAscii() && wxIsalpha(letter);
    if (drive)
      name.erase(0, i - 2);
    else if (name.substr(i - 2, 2) != "..")
      name.erase(0, i);
    else
      name.erase(0, i - 2);
  } else if (i == 1) {
    name.erase(0, 1);
  }
  name.Replace(sep + " - " + sep, sep);
  name.Replace(" - " + sep, sep);
  name.Replace(sep + " - ", sep);
  name.Replace(" - ", sep);
  while (name.EndsWith(sep)) name.RemoveLast();
  return name;
}
