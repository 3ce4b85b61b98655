// Per-thread folder guards for resolving relative paths.
#include "wxSetPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "wxIni.h"

namespace {
thread_local wxSetPath* innermostSetPath = nullptr;

wxString ProcessDirectory() {
  std::string buf(4096, '\0');
  while (!::getcwd(&buf[0], buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return wxString();
    buf.resize(buf.size() * 2);
  }
  return wxString(buf.c_str(), *wxConvFileName);
}
}  // namespace

wxSetPath::wxSetPath(const wchar_t* path) : outer_(innermostSetPath) {
  folder_ = outer_ ? outer_->folder_ : wxString();
  innermostSetPath = this;
  if (path) Set(path);
}

wxSetPath::~wxSetPath() { innermostSetPath = outer_; }

bool wxSetPath::Set(const wchar_t* path) {
  if (!path) {
    folder_ = outer_ ? outer_->folder_ : wxString();
    return true;
  }
  // Resolved against the enclosing folder, as this guard's own is being replaced.
  const wxString full = wxGetFullPath(path, outer_ ? outer_->folder_.wc_str() : nullptr);
  struct stat st {};
  if (::stat(full.fn_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  folder_ = full;
  return true;
}

wxString wxSetPath::Current() { return innermostSetPath ? innermostSetPath->folder_ : wxString(); }

wxString wxSetPath::Base() {
  const wxString current = Current();
  return current.empty() ? ProcessDirectory() : current;
}
