// Listing one directory level of a directory folder.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "qmFileNameFilter.h"
#include "UnicodeConverter.h"
#include "qmProject.h"
#include "qmTraverser.h"
#include "wxIni.h"

int qmProject::ProjectFindFiles(FileFindList* list, const wchar_t* dir, const wchar_t* filter, bool skipDot) {
  if (!list) return 0;
  // An absolute folder is opened as it is named: its names may hold "$" or "~".
  wxString folder = dir && dir[0] == L'/' ? wxString(dir) : wxGetFullPath(dir ? dir : L"");
  while (folder.length() > 1 && (folder.Last() == L'/' || folder.Last() == L'\\')) folder.RemoveLast();
  // A walk lists level after level by one filter: its patterns are compiled once a thread.
  thread_local std::wstring lastFilter;
  thread_local std::unique_ptr<qmFileNameFilter> lastMatcher;
  const wchar_t* filterText = filter ? filter : L"";
  if (!lastMatcher || lastFilter != filterText) {
    lastMatcher = std::make_unique<qmFileNameFilter>(filter);
    lastFilter = filterText;
  }
  qmFileNameFilter& matcher = *lastMatcher;
  const wxCharBuffer narrow = FileNameBytes(folder);
  DIR* d = narrow.data() ? ::opendir(narrow.data()) : nullptr;
  if (!d) return 0;
  std::deque<wxString> dirs, files;  // grown without copying the names
  // Names of ASCII only, as almost every name is, are widened as they stand (every file-name
  // conversion reads ASCII so); any other goes through the file-name conversion.
  wchar_t wide[256];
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
    const size_t length = std::strlen(raw);
    std::deque<wxString>& names = isDir ? dirs : files;
    // Made in its place; the toolkit's strings copy where they could move.
    // A file is tested before its name is kept: most names of a listing do not pass the filter.
    if (length <= sizeof wide / sizeof wide[0] && WidenAsciiPrefix(raw, length, wide) == length) {
      if (isDir || matcher.Matches(wide, length)) names.emplace_back(wide, length);
      continue;
    }
    names.emplace_back(raw, *wxConvFileName);
    if (names.back().empty() || (!isDir && !matcher.Matches(names.back())))
      names.pop_back();  // a name the file-name encoding cannot carry, or one the filter does not take
  }
  ::closedir(d);
  int appended = 0;
  const auto add = [list, &appended](wxString& name, bool isDir) {
    list->AddTail(tagFILEFIND{wxString(), isDir})->data.name.swap(name);
    ++appended;
  };
  for (wxString& name : dirs) add(name, true);
  for (wxString& name : files) add(name, false);
  return appended;
}
