// Listing one directory level of a directory folder.
#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "qmFileNameFilter.h"
#include "qmProject.h"
#include "wxIni.h"

int qmProject::ProjectFindFiles(FileFindList* list, const wchar_t* dir, const wchar_t* filter, bool skipDot) {
  if (!list) return 0;
  wxString folder = wxGetFullPath(dir ? dir : L"");
  while (folder.length() > 1 && (folder.EndsWith("/") || folder.EndsWith("\\"))) folder.RemoveLast();
  qmFileNameFilter matcher(filter);
  const wxCharBuffer narrow = folder.fn_str();
  DIR* d = narrow.data() ? ::opendir(narrow.data()) : nullptr;
  if (!d) return 0;
  std::vector<wxString> dirs, files;
  const int fd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const char* raw = e->d_name;
    if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0))) continue;
    if (skipDot && raw[0] == '.') continue;
    bool isDir = e->d_type == DT_DIR;
    bool isFile = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      if (::fstatat(fd, raw, &st, 0) != 0) continue;
      isDir = S_ISDIR(st.st_mode);
      isFile = S_ISREG(st.st_mode);
    }
    if (!isDir && !isFile) continue;
    const wxString name(raw, *wxConvFileName);
    if (name.empty()) continue;  // a name the file-name encoding cannot carry
    (isDir ? dirs : files).push_back(name);
  }
  ::closedir(d);
  int appended = 0;
  for (const wxString& name : dirs) {
    list->AddTail(tagFILEFIND{name, true});
    ++appended;
  }
  for (const wxString& name : files) {
    if (!matcher.Matches(name)) continue;
    list->AddTail(tagFILEFIND{name, false});
    ++appended;
  }
  return appended;
}
