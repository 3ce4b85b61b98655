// Listing one directory level of a directory folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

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
  // Opened as the directory stream opens it, and read into one buffer the thread keeps: a stream
  // allocates its buffer each time, and a walk's paths, made between two levels, take that
  // room, so every level would read its entries into memory never touched before.
  const int fd = narrow.data() ? ::open(narrow.data(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC) : -1;
  if (fd < 0) return 0;
  constexpr size_t kEntryBytes = 32768;
  thread_local std::unique_ptr<char[]> entryBuffer;
  if (!entryBuffer) entryBuffer.reset(new (std::nothrow) char[kEntryBytes]);
  if (!entryBuffer) {
    ::close(fd);
    return 0;
  }
  // The names kept, one after another in one buffer the thread reuses from level to level: a
  // walk of a thousand folders would otherwise make and free a string and a share of a list
  // block for every name before the list takes it. Each name is made once, in its list entry.
  struct Kept {
    size_t at, length;
    bool isDir;
  };
  thread_local std::vector<wchar_t> text;
  thread_local std::vector<Kept> kept;
  text.clear();
  kept.clear();
  // Names of ASCII only, as almost every name is, are widened as they stand (every file-name
  // conversion reads ASCII so); any other goes through the file-name conversion.
  wchar_t wide[256];
  char* const entries = entryBuffer.get();
  for (;;) {
    // The end, or a folder that cannot be read on: what was read stays listed.
    const ssize_t filled = ::getdents64(fd, entries, kEntryBytes);
    if (filled <= 0) break;
    for (ssize_t at = 0; at < filled;) {
      const dirent64* e = reinterpret_cast<const dirent64*>(entries + at);
      at += e->d_reclen;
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
      // A file is tested before its name is kept: most names of a listing do not pass the filter.
      if (length <= sizeof wide / sizeof wide[0] && WidenAsciiPrefix(raw, length, wide) == length) {
        if (!isDir && !matcher.Matches(wide, length)) continue;
        kept.push_back(Kept{text.size(), length, isDir});
        text.insert(text.end(), wide, wide + length);
        continue;
      }
      const wxString name(raw, *wxConvFileName);
      // A name the file-name encoding cannot carry, or one the filter does not take.
      if (name.empty() || (!isDir && !matcher.Matches(name))) continue;
      kept.push_back(Kept{text.size(), name.length(), isDir});
      text.insert(text.end(), name.wc_str(), name.wc_str() + name.length());
    }
  }
  ::close(fd);
  int appended = 0;
  for (const bool dirPass : {true, false})
    for (const Kept& k : kept) {
      if (k.isDir != dirPass) continue;
      list->AddTail(tagFILEFIND{wxString(), k.isDir})->data.name.assign(text.data() + k.at, k.length);
      ++appended;
    }
  // The room of a very large folder is not held on to for the rest of the thread's life.
  if (text.capacity() > (size_t(1) << 20)) std::vector<wchar_t>().swap(text);
  if (kept.capacity() > (size_t(1) << 16)) std::vector<Kept>().swap(kept);
  return appended;
}
