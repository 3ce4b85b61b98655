// A file's size, dates and kind.
#include "qmFileStatus.h"

#include <sys/stat.h>

namespace {
wxDateTime StatTime(time_t seconds) {
  if (seconds == static_cast<time_t>(-1)) return wxDateTime();
  return wxDateTime(wxLongLong(static_cast<long long>(seconds) * 1000));
}
}  // namespace

qmFileStatus::qmFileStatus() { Initialize(); }

qmFileStatus::qmFileStatus(const wxString& path) {
  Initialize();
  SetFullName(path);
  GetStatus();
}

void qmFileStatus::Initialize() {
  creationDate = wxDateTime::Now();
  modifiedDate = wxDateTime::Now();
  accessedDate = wxDateTime::Now();
  fileSize = 0;
  altStream = false;
  isReg = false;
  isDir = false;
}

bool qmFileStatus::IsFolder(const wxString& path) {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(path.fn_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int qmFileStatus::GetStatus() {
  if (fullName.empty()) return -1;
  struct stat st {};
  const int rc = ::stat(fullName.fn_str(), &st);
  if (rc != 0) return rc;
  creationDate = StatTime(st.st_ctime);
  modifiedDate = StatTime(st.st_mtime);
  accessedDate = StatTime(st.st_atime);
  fileSize = static_cast<int64_t>(st.st_size);
  if (S_ISREG(st.st_mode)) isReg = true;
  if (S_ISDIR(st.st_mode)) isDir = true;
  return 0;
}
