// The logger: one line per temporary logger, to standard output or to the log file.
#include "SimpleLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Folders.h"
#include "LocalBytes.h"

bool SimpleLogger::enabled_ = false;
bool SimpleLogger::logToFile_ = false;
wxString SimpleLogger::logFile_;
wxFile SimpleLogger::file_;

namespace {
// Lines kept while a start does not yet know whether the log is its own. Workers may log then.
std::mutex gHeldLinesLock;
bool gHoldingLines = false;
std::string gHeldLines;

// Empties the log; a failure is ignored like every write error (lines still go on at the end).
void EmptyLogFile(int fd) {
  if (::ftruncate(fd, 0) != 0) return;
}
}  // namespace

SimpleLogger::SimpleLogger(const char* sourceFile, int sourceLine, bool forceOutput)
    : sourceFile_(sourceFile ? sourceFile : ""), sourceLine_(sourceLine), forceOutput_(forceOutput) {}

void SimpleLogger::operator()(const char* format, ...) {
  if (!enabled_ && !forceOutput_) return;
  char buffer[kMaxFormattedBytes + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  va_end(args);
  if (n < 0) buffer[0] = '\0';
  WriteLine(buffer, false);
}

wxString SimpleLogger::UnescapePercent(const wxString& text) {
  wxString out;
  out.reserve(text.length());
  for (size_t i = 0; i < text.length(); ++i) {
    out += text[i];
    if (text[i] == '%' && i + 1 < text.length() && text[i + 1] == '%') ++i;
  }
  return out;
}

void SimpleLogger::WriteFormattedWide(const wxString& message) {
  if (!enabled_ && !forceOutput_) return;
  // The message in the C library's multibyte encoding, cut like the narrow form; text that
  // the encoding cannot hold is kept as UTF-8 rather than lost.
  std::string bytes = kor::detail::LocalBytes(message);
  if (bytes.size() > kMaxFormattedBytes) bytes.resize(kMaxFormattedBytes);
  WriteLine(bytes, false);
}

SimpleLogger& SimpleLogger::operator<<(std::ostream& (*)(std::ostream&)) {
  std::string text = str();
  str(std::string());
  clear();
  if (enabled_ || forceOutput_) WriteLine(text, true);
  return *this;
}

SimpleLogger& SimpleLogger::operator<<(const wxString& text) {
  static_cast<std::ostream&>(*this) << text.utf8_string();
  return *this;
}

void SimpleLogger::WriteLine(const std::string& message, bool messageIsUtf8) {
  if (!logToFile_) {
    std::string line = sourceFile_;
    line += ':';
    line += std::to_string(sourceLine_);
    line += " - ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return;
  }
  if (!file_.IsOpened()) return;

  char when[128];
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  size_t whenLength = std::strftime(when, sizeof when, "%c", &local);
  std::string text(when, whenLength);
  text += ':';
  const char* base = std::strrchr(sourceFile_, '/');
  text += base ? base + 1 : sourceFile_;
  text += ':';
  text += std::to_string(sourceLine_);
  text += ": ";
  if (messageIsUtf8) {
    text += message;
  } else {
    // Bytes in the C library's encoding; when they do not convert (a cut character, bytes
    // outside the encoding) they are written as they are.
    wxString wide(message.data(), wxConvLibc, message.size());
    if (wide.empty() && !message.empty())
      text += message;
    else
      text += wide.utf8_string();
  }
  text += '\n';
  {
    std::lock_guard<std::mutex> lock(gHeldLinesLock);
    if (gHoldingLines) {
      gHeldLines += text;
      return;
    }
  }
  // One write per line, so lines of several threads never mix.
  file_.Write(text.data(), text.size());
}

bool SimpleLogger::OpenLogFile(const wxString& folder, const wxString& fileName, bool holdLines) {
  if (!platform::MakePrivateDirs(folder)) return false;
  wxString path = folder + "/" + fileName;
  if (file_.IsOpened()) file_.Close();
  // Appending: every write lands at the file's end as it is then, also after another process
  // emptied it.
  int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // An existing file keeps its old mode on open; the log is private.
  ::fchmod(fd, 0600);
  if (!holdLines) EmptyLogFile(fd);
  file_.Attach(fd);
  {
    std::lock_guard<std::mutex> lock(gHeldLinesLock);
    gHoldingLines = holdLines;
    gHeldLines.clear();
  }
  logFile_ = path;
  logToFile_ = true;
  return true;
}

void SimpleLogger::ReleaseHeldLines(bool startFresh) {
  std::string lines;
  {
    std::lock_guard<std::mutex> lock(gHeldLinesLock);
    if (!gHoldingLines) return;
    gHoldingLines = false;
    lines.swap(gHeldLines);
    if (!file_.IsOpened()) return;
    // Handed over, the file is the running instance's log: this start's lines follow its lines.
    if (startFresh) EmptyLogFile(file_.fd());
    if (!lines.empty()) file_.Write(lines.data(), lines.size());
  }
}

bool SimpleLogger::IsHoldingLines() {
  std::lock_guard<std::mutex> lock(gHeldLinesLock);
  return gHoldingLines;
}
