// Listing one directory level of a directory folder.
#include <dirent.h>
#include <sys/stat.h>

#include <deque>
#include <memory>
#include <string>

#include "qmFileNameFilter.h"
#include "qmProject.h"
#include "wxIni.h"

namespace {

// True when the file-name converter turns every ASCII byte into the character of its code.
bool FindConverterKeepsAscii() {
  char bytes[128];
  for (int i = 1; i < 128; ++i) bytes[i - 1] = static_cast<char>(i);
  bytes[127] = 0;
  const wxString wide(bytes, *wxConvFileName);
  if (wide.length() != 127) return false;
  for (size_t i = 0; i < 127; ++i)
    if (wide[i].GetValue() != i + 1) return false;
  return true;
}

// The name widened byte by byte into `wide`; false for a name beyond ASCII.
bool FindWidenAscii(const char* name, std::wstring& wide) {
  wide.clear();
  for (; *name; ++name) {
    if (static_cast<unsigned char>(*name) >= 0x80) return false;
    wide += static_cast<wchar_t>(*name);
  }
  return true;
}

}  // namespace

int qmProject::ProjectFindFiles(FileFindList* list, const wchar_t* dir, const wchar_t* filter, bool skipDot) {
  if (!list) return 0;
  wxString folder = wxGetFullPath(dir ? dir : L"");
  while (folder.length() > 1 && (folder.EndsWith("/") || folder.EndsWith("\\"))) folder.RemoveLast();
  // A walk lists level after level by one filter: its patterns are compiled once a thread.
  thread_local std::wstring lastFilter;
  thread_local std::unique_ptr<qmFileNameFilter> lastMatcher;
  const wchar_t* filterText = filter ? filter : L"";
  if (!lastMatcher || lastFilter != filterText) {
    lastMatcher = std::make_unique<qmFileNameFilter>(filter);
    lastFilter = filterText;
  }
  qmFileNameFilter& matcher = *lastMatcher;
  const wxCharBuffer narrow = folder.fn_str();
  DIR* d = narrow.data() ? ::opendir(narrow.data()) : nullptr;
  if (!d) return 0;
  std::deque<wxString> dirs, files;  // grown without copying the names
  // Names of ASCII only are widened byte by byte where the converter would give the same.
  const bool asciiKept = FindConverterKeepsAscii();
  std::wstring wide;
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
    const wxString name = asciiKept && FindWidenAscii(raw, wide) ? wxString(wide.data(), wide.size())
                                                                 : wxString(raw, *wxConvFileName);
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
