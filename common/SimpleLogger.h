// One log line per temporary logger, written to standard output or to the application log file.
//
//   SimpleLogger(__FILE__, __LINE__)("opened %s (%d bytes)", name, size);
//   SimpleLogger(__FILE__, __LINE__, true) << "shutting down " << path << std::endl;
//
// Unforced lines are written only while the global switch is on; forced lines always.
#pragma once
#include <sstream>
#include <string>
#include <type_traits>

#include <wx/file.h>
#include <wx/string.h>

// The string stream is a protected base: values are streamed through the members below, which
// end a line on a manipulator, rather than through the stream's own operators.
class SimpleLogger : protected std::stringstream {
 public:
  // Longest message of the printf-style forms, in bytes (longer ones are cut).
  static constexpr size_t kMaxFormattedBytes = 511;

  // sourceFile must outlive the logger (pass __FILE__).
  SimpleLogger(const char* sourceFile, int sourceLine, bool forceOutput = false);

  // printf-style line. The format must be a literal of the caller; outside text goes in as
  // an argument ("%s") or through operator<<.
  void operator()(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // The same with the toolkit's string as the format; the arguments are checked against the
  // format by the toolkit's formatter (wide and narrow strings, numbers).
  // Without arguments the format is taken as plain text ("%%" still reads as "%"), so a
  // stray conversion in it can never read missing arguments.
  template <typename S, typename... Args,
            typename = std::enable_if_t<std::is_same<std::decay_t<S>, wxString>::value ||
                                        std::is_same<std::decay_t<S>, const wchar_t*>::value ||
                                        std::is_same<std::decay_t<S>, wchar_t*>::value>>
  void operator()(const S& format, Args... args) {
    if (!enabled_ && !forceOutput_) return;
    if constexpr (sizeof...(Args) == 0)
      WriteFormattedWide(UnescapePercent(wxString(format)));
    else
      WriteFormattedWide(wxString::Format(wxString(format), args...));
  }

  // Ends a streamed line: the manipulator (std::endl, std::flush...) is not applied; the text
  // collected since the last line end is written as one line.
  SimpleLogger& operator<<(std::ostream& (*manip)(std::ostream&));
  // Wide text is collected as UTF-8.
  SimpleLogger& operator<<(const wxString& text);
  SimpleLogger& operator<<(const wchar_t* text) { return *this << wxString(text ? text : L""); }
  // Everything else through the ordinary stream output operators.
  template <typename T>
  SimpleLogger& operator<<(const T& value) {
    static_cast<std::ostream&>(*this) << value;
    return *this;
  }

  // Start-up: makes the log folder (mode 0700, with its parents) and opens `fileName` in it,
  // emptied, mode 0600, as the log file. When the folder cannot be made nothing changes and
  // lines keep going to standard output. True when the file is open.
  // The file is written for appending: when another process empties the same file meanwhile,
  // lines go on at its new end and never after a hole.
  // With `holdLines` the file is opened but not yet emptied, and file lines are kept in memory
  // until ReleaseHeldLines: a start that only hands its work to a running instance does not
  // empty that instance's log.
  static bool OpenLogFile(const wxString& folder, const wxString& fileName = "application.log",
                          bool holdLines = false);
  // Ends the holding of OpenLogFile: with `startFresh` the file is emptied and the held lines are
  // written to it; without, the held lines and every later one are added at the file's end,
  // after the lines of the instance whose log it is.
  static void ReleaseHeldLines(bool startFresh);
  static bool IsHoldingLines();
  static void Enable(bool on) { enabled_ = on; }
  static bool IsEnabled() { return enabled_; }

  // Process-wide state, set during start-up before any worker thread runs.
  static bool enabled_;
  static bool logToFile_;
  static wxString logFile_;
  static wxFile file_;

 private:
  static wxString UnescapePercent(const wxString& text);
  void WriteFormattedWide(const wxString& message);
  void WriteLine(const std::string& message, bool messageIsUtf8);

  const char* sourceFile_;
  int sourceLine_;
  bool forceOutput_;
};
