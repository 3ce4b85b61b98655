// File helpers shared by the document, the dialogs and the status bar.
#include "FileUtilities.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "korFileIO.h"
#include "qmSysUtils.h"

namespace {

const wchar_t* const kDescriptions[] = {L"Windows (CRLF)", L"Unix (LF)", L"Classic Mac (CR)"};
const wchar_t* const kLabels[] = {L"CRLF", L"LF", L"CR"};

int Index(qmFileEOL type) { return type == qmEOL_CRLF ? 0 : type == qmEOL_CR ? 2 : 1; }

std::string Bytes(const wxString& path) { return std::string(path.utf8_str()); }

constexpr size_t kMinBlock = 64 * 1024;
constexpr size_t kMaxBlock = 16 * 1024 * 1024;

// The path that is really written: a symbolic link's target.
std::string ResolveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real) {
      std::string resolved(real);
      std::free(real);
      return resolved;
    }
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

wxString GetEOLDescription(qmFileEOL type) { return kDescriptions[Index(type)]; }

wxString GetEOLLabel(qmFileEOL type) { return kLabels[Index(type)]; }

qmFileEOL GetEOLTypeFromDescription(const wxString& description) {
  for (int i = 0; i < 3; ++i)
    if (description == kDescriptions[i]) return static_cast<qmFileEOL>(i);
  return qmEOL_LF;
}

bool qmCopyFileData(const wxString& source, const wxString& destination) {
  const int in = ::open(Bytes(source).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const std::string target = ResolveTarget(Bytes(destination));

  struct stat inStat, outStat;
  const bool haveIn = ::fstat(in, &inStat) == 0;
  const bool haveOut = ::stat(target.c_str(), &outStat) == 0;
  if (haveIn && S_ISDIR(inStat.st_mode)) {
    ::close(in);
    return false;
  }
  size_t block = kMinBlock;
  if (haveIn && static_cast<size_t>(inStat.st_blksize) > block) block = inStat.st_blksize;
  if (haveOut && static_cast<size_t>(outStat.st_blksize) > block) block = outStat.st_blksize;
  if (block > kMaxBlock) block = kMaxBlock;

  qmReplacementFile out;
  if (!out.Create(destination)) {
    if (errno != EACCES && errno != EPERM) {
      ::close(in);
      return false;
    }
    // No file can be made beside the destination: write it in place.
    const int direct = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (direct < 0) {
      ::close(in);
      return false;
    }
    bool ok = kor::CopyToEnd(in, direct, block);
    ok = ::close(in) == 0 && ok;
    ok = ::close(direct) == 0 && ok;
    return ok;
  }
  bool ok = kor::CopyToEnd(in, out.fd(), block);
  ok = ::close(in) == 0 && ok;
  return ok && out.Commit();
}

qmReplacementFile::~qmReplacementFile() { Discard(); }

bool qmReplacementFile::Create(const wxString& target) {
  Discard();
  target_ = ResolveTarget(Bytes(target));
  temp_ = FolderOf(target_) + "/." + target_.substr(target_.rfind('/') + 1) + ".qmcopy-XXXXXX";
  fd_ = ::mkostemp(&temp_[0], O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  return true;
}

bool qmReplacementFile::Commit() {
  if (fd_ < 0) return false;
  struct stat old;
  mode_t mode = 0666;
  if (::stat(target_.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
    if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
      // Another owner cannot be kept by an ordinary user; the file stays the user's own.
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  bool ok = ::fchmod(fd_, mode) == 0 && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

void qmReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool HasFileReadAccess(const wxString& path) {
  FILE* f = std::fopen(Bytes(path).c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool HasFileWriteAccess(const wxString& path) {
  FILE* f = std::fopen(Bytes(path).c_str(), "r+");
  if (!f) return false;
  std::fclose(f);
  return true;
}

wxString qmGetDateTimeString(const wxDateTime& when) { return GetFinderDateTimeString(when); }
