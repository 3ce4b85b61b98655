// Listing the files of one folder by extension.
#include "qmFolderFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the listing puts before a file's name.
std::string FolderPrefix(const wxString& dir) {
  std::string folder(dir.utf8_str());
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

wxString qmFolderFilePath(const wxString& dir, const wxString& name) {
  return wxString::FromUTF8(FolderPrefix(dir) + name.utf8_string());
}

bool qmListFolderFiles(const wxString& dir, const wxString& extension, wxArrayString& files) {
  const std::string folder = FolderPrefix(dir);
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return false;
  const std::string suffix = "." + std::string(extension.utf8_str());

  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const char* name = e->d_name;
    if (name[0] == '.') continue;
    const size_t len = std::strlen(name);
    if (len <= suffix.size() || std::memcmp(name + len - suffix.size(), suffix.data(), suffix.size()) != 0)
      continue;
    struct stat st;
    if (::fstatat(::dirfd(d), name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    names.emplace_back(name);
  }
  ::closedir(d);

  std::sort(names.begin(), names.end());
  for (const std::string& n : names) files.Add(wxString::FromUTF8(folder + n));
  return true;
}
