// Settings files: whole-file reads, parsing with one report, safe writes.
#include "korConfigStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "SimpleLogger.h"
#include "korSafeFile.h"
#include "korUtf8.h"

namespace kor {
namespace {

// Collects what the toolkit reports while a store parses a file and silences its assertions
// for the time being.
class ParseReport : public wxLog {
 public:
  ParseReport() : previous_(wxLog::SetActiveTarget(this)), previousAssert_(wxSetAssertHandler(nullptr)) {}
  ~ParseReport() override {
    wxSetAssertHandler(previousAssert_);
    wxLog::SetActiveTarget(previous_);
  }
  size_t count() const { return count_; }
  const wxString& first() const { return first_; }

 protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override {
    if (count_++ == 0) first_ = msg;
  }

 private:
  wxLog* previous_;
  wxAssertHandler_t previousAssert_;
  size_t count_ = 0;
  wxString first_;
};

const uint32_t kStandInFirst = 0xDC80;

bool HasUtf8Mark(const std::string& bytes) { return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0; }
bool HasWideMark(const std::string& bytes) {
  return bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
         bytes.compare(0, 4, std::string("\0\0\xFE\xFF", 4)) == 0;
}

}  // namespace

size_t StandInUtf8Conv::ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const {
  if (!src) return wxCONV_FAILED;
  if (srcLen == wxNO_LEN) srcLen = std::strlen(src) + 1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
  size_t out = 0;
  for (size_t i = 0; i < srcLen;) {
    uint32_t cp = 0;
    int len = Utf8SequenceLength(p + i, srcLen - i, &cp);
    if (len <= 0) {
      cp = kStandInFirst + p[i];
      len = 1;
    }
    if (dst) {
      if (out >= dstLen) return wxCONV_FAILED;
      dst[out] = static_cast<wchar_t>(cp);
    }
    ++out;
    i += size_t(len);
  }
  return out;
}

size_t StandInUtf8Conv::FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const {
  if (!src) return wxCONV_FAILED;
  if (srcLen == wxNO_LEN) srcLen = std::wcslen(src) + 1;
  size_t out = 0;
  for (size_t i = 0; i < srcLen; ++i) {
    const uint32_t c = static_cast<uint32_t>(src[i]);
    unsigned char bytes[4];
    size_t n;
    if (c >= kStandInFirst && c <= kStandInFirst + 0xFF) {
      bytes[0] = static_cast<unsigned char>(c - kStandInFirst);
      n = 1;
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      return wxCONV_FAILED;
    } else {
      n = static_cast<size_t>(EncodeUtf8(c, bytes));
    }
    if (dst) {
      if (out + n > dstLen) return wxCONV_FAILED;
      std::memcpy(dst + out, bytes, n);
    }
    out += n;
  }
  return out;
}

wxString DecodeSettingsText(const std::string& bytes) {
  if (HasWideMark(bytes)) return wxString(bytes.data(), wxConvAuto(), bytes.size());
  const size_t skip = HasUtf8Mark(bytes) ? 3 : 0;
  if (bytes.size() <= skip) return wxString();
  return wxString(bytes.data() + skip, StandInUtf8Conv(), bytes.size() - skip);
}

bool KeepAside(const wxString& path, wxString& keptAs) {
  const std::string from(path.utf8_str());
  for (int n = 0; n < 10000; ++n) {
    const std::string to = from + ".old" + (n == 0 ? std::string() : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
      keptAs = wxString::FromUTF8(to);
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: look first.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) continue;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    keptAs = wxString::FromUTF8(to);
    return true;
  }
  errno = EEXIST;
  return false;
}

bool ReadWholeFile(const wxString& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool CreateEmptyFile(const wxString& path) {
  const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::unique_ptr<wxFileConfig> StoreFromBytes(const std::string& bytes, const wxString& path,
                                             const std::function<void(wxFileConfig&)>& fixup) {
  ParseReport report;
  std::unique_ptr<wxFileConfig> store;
  if (HasWideMark(bytes)) {
    wxMemoryInputStream in(bytes.data(), bytes.size());
    store = std::make_unique<wxFileConfig>(in, wxConvAuto());
  } else {
    const size_t skip = HasUtf8Mark(bytes) ? 3 : 0;
    wxMemoryInputStream in(bytes.data() + skip, bytes.size() - skip);
    store = std::make_unique<wxFileConfig>(in, StandInUtf8Conv());
  }
  store->SetExpandEnvVars(false);
  if (fixup) fixup(*store);
  if (report.count() > 0)
    SimpleLogger(__FILE__, __LINE__, true) << "Config file " << path << ": " << report.count()
                                           << " malformed line(s) kept as they are, first: " << report.first()
                                           << std::endl;
  return store;
}

namespace {

bool StoreFileStat(const wxString& path, struct stat& st) { return ::stat(path.fn_str(), &st) == 0; }

// The file at `path` is still the one the marked write made (same file, same mode) and still
// holds the marked bytes, which are also the ones to write now. The bytes are read back rather
// than trusted to the change time, which the system keeps only to a few milliseconds.
bool StoreMarkHolds(const StoreFileMark& mark, const wxString& path, const std::string& bytes) {
  struct stat st {};
  if (!mark.valid || mark.path != path || mark.bytes != bytes || !StoreFileStat(path, st) ||
      !S_ISREG(st.st_mode) || st.st_dev != mark.device || st.st_ino != mark.inode ||
      st.st_mode != mark.mode || st.st_size != static_cast<off_t>(bytes.size()))
    return false;
  std::string onDisk;
  return ReadWholeFile(path, onDisk) && onDisk == bytes;
}

}  // namespace

void MarkStoreFile(StoreFileMark& mark, const wxString& path, std::string bytes) {
  struct stat st {};
  mark.valid = StoreFileStat(path, st);
  if (!mark.valid) return;
  mark.path = path;
  mark.bytes = std::move(bytes);
  mark.device = st.st_dev;
  mark.inode = st.st_ino;
  mark.mode = st.st_mode;
}

bool WriteStoreFile(wxFileConfig& store, const wxString& path, StoreFileMark* mark) {
  wxMemoryOutputStream out;
  if (!store.Save(out, StandInUtf8Conv())) return false;
  std::string bytes(out.GetLength(), '\0');
  if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
  if (mark && StoreMarkHolds(*mark, path, bytes)) return true;
  if (!WriteFileReplacing(path, bytes)) {
    if (mark) mark->valid = false;
    SimpleLogger(__FILE__, __LINE__, true) << "Unable to write config file " << path << " ("
                                           << wxString(std::strerror(errno)) << "); the previous file is unchanged."
                                           << std::endl;
    return false;
  }
  if (mark) MarkStoreFile(*mark, path, std::move(bytes));
  return true;
}

}  // namespace kor
