// Recursive folder removal (see korRemoveDirectory.h).
#include "korRemoveDirectory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool RemoveFolderTree(const std::string& path, bool recursive) {
  struct stat self;
  // A link given as the folder is never opened: its target is not ours to empty.
  if (lstat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
  if (recursive) {
    if (DIR* dir = opendir(path.c_str())) {
      std::vector<std::string> folders, files;
      while (dirent* e = readdir(dir)) {
        const char* n = e->d_name;
        if (!std::strcmp(n, ".") || !std::strcmp(n, "..")) continue;
        const std::string child = path + "/" + n;
        struct stat st;
        // lstat: a link is an entry of its own, whatever it points at.
        if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
          folders.push_back(child);
        else
          files.push_back(child);
      }
      closedir(dir);
      for (const std::string& f : folders) RemoveFolderTree(f, true);
      for (const std::string& f : files) unlink(f.c_str());
    }
  }
  return rmdir(path.c_str()) == 0;
}

}  // namespace

bool wxRemoveDirectory(const wxString& path, bool recursive) {
  if (path.empty()) return false;
  return RemoveFolderTree(std::string(path.fn_str()), recursive);
}
