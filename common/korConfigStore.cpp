// Settings files: whole-file reads, parsing with one report, safe writes.
#include "korConfigStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "SimpleLogger.h"
#include "korSafeFile.h"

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

}  // namespace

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
  wxMemoryInputStream in(bytes.data(), bytes.size());
  auto store = std::make_unique<wxFileConfig>(in, wxConvAuto());
  store->SetExpandEnvVars(false);
  if (fixup) fixup(*store);
  if (report.count() > 0)
    SimpleLogger(__FILE__, __LINE__, true) << "Config file " << path << ": " << report.count()
                                           << " malformed line(s) kept as they are, first: " << report.first()
                                           << std::endl;
  return store;
}

bool WriteStoreFile(wxFileConfig& store, const wxString& path) {
  wxMemoryOutputStream out;
  if (!store.Save(out, wxConvUTF8)) return false;
  std::string bytes(out.GetLength(), '\0');
  if (!bytes.empty()) out.CopyTo(&bytes[0], bytes.size());
  if (!WriteFileReplacing(path, bytes)) {
    SimpleLogger(__FILE__, __LINE__, true) << "Unable to write config file " << path << " ("
                                           << wxString(std::strerror(errno)) << "); the previous file is unchanged."
                                           << std::endl;
    return false;
  }
  return true;
}

}  // namespace kor
