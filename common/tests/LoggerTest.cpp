// The logger's two line shapes, its switches, the message length limit and the profiler.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "QmTest.h"
#include "SimpleLogger.h"
#include "SimpleProfiler.h"

namespace {

// Redirects file descriptor 1 into a file for the lifetime of the object.
class StdoutCapture {
 public:
  // Sends descriptor 1 into a file under a fresh temp folder and keeps a duplicate of the real
  // standard output in saved_ so that Take() can put it back.
  StdoutCapture() : path_(qmtest::MakeTempDir("out") + "/stdout") {
    // Text still in the stdio buffer would otherwise land in the capture file once descriptor 1
    // points there.
    std::fflush(stdout);
    saved_ = ::dup(1);
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::close(fd);
  }
  ~StdoutCapture() { Take(); }
  // Ends the capture on the first call and returns what was written. A saved_ of -1 marks the
  // descriptor as restored, so the destructor's call after an explicit Take() does not restore it
  // twice.
  std::string Take() {
    if (saved_ >= 0) {
      // Must come before the dup2, or captured text still buffered would go to the real output and
      // be missing from the result.
      std::fflush(stdout);
      ::dup2(saved_, 1);
      ::close(saved_);
      saved_ = -1;
    }
    return qmtest::ReadFile(path_);
  }

 private:
  std::string path_;
  int saved_ = -1;
};

// The logger keeps its switches and its file in static members, so they are put back both before
// and after each test; otherwise one test's open log would take the next one's lines.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SimpleLogger::enabled_ = false;
    SimpleLogger::logToFile_ = false;
    SimpleLogger::logFile_.clear();
    if (SimpleLogger::file_.IsOpened()) SimpleLogger::file_.Close();
    SimpleLogger::ReleaseHeldLines(true);
  }
  // Opens a log several folders below a new temp folder and returns its path. dir_ stays set for
  // the tests that check or reopen the folder. EXPECT is used because a gtest ASSERT cannot stand
  // in a function that returns a value.
  std::string OpenLog() {
    dir_ = qmtest::MakeTempDir("logs") + "/state/Quillmark/Logs";
    EXPECT_TRUE(SimpleLogger::OpenLogFile(wxString::FromUTF8(dir_)));
    return dir_ + "/application.log";
  }
  std::string dir_;
};

// Builds the time text a log line should start with. strftime returns the length without the
// closing NUL, so the string holds just the text.
std::string LocalTime(std::time_t t) {
  char b[128];
  std::tm tm;
  localtime_r(&t, &tm);
  return std::string(b, std::strftime(b, sizeof b, "%c", &tm));
}

TEST_F(LoggerTest, StandardOutputLineKeepsTheFullSourcePath) {
  SimpleLogger::enabled_ = true;
  StdoutCapture cap;
  SimpleLogger("/src/editor/qmDoc.cpp", 42)("opened %s with %d lines", "a.txt", 7);
  SimpleLogger("rel/x.cpp", 7) << "value " << 3 << ' ' << wxString(L"\u00e9") << std::endl;
  SimpleLogger("y.cpp", 1)(wxString("%s=%d"), wxString(L"\u00fc"), 5);
  EXPECT_EQ(cap.Take(),
            "/src/editor/qmDoc.cpp:42 - opened a.txt with 7 lines\n"
            "rel/x.cpp:7 - value 3 \xC3\xA9\n"
            "y.cpp:1 - \xC3\xBC=5\n");
}

TEST_F(LoggerTest, FileLineHasLocalTimeFileNameAndLine) {
  std::string log = OpenLog();
  SimpleLogger::enabled_ = true;
  // The second may turn while the lines are written, so the time is taken on both sides and a line
  // may carry either one.
  std::time_t before = std::time(nullptr);
  SimpleLogger("/src/editor/qmDoc.cpp", 42)("opened %s", "a.txt");
  SimpleLogger("/src/editor/qmView.cpp", 9) << "streamed " << wxString(L"\u00e9") << std::endl;
  std::time_t after = std::time(nullptr);

  std::string text = qmtest::ReadFile(log);
  // The time itself may contain colons, so the first group is greedy. The second group allows
  // neither colon nor slash, so a line that kept "/src/editor/" would not match.
  std::regex line("(.+):([^:/]+):(\\d+): (.*)");
  std::vector<std::string> lines;
  for (size_t s = 0, e; s < text.size(); s = e + 1) {
    e = text.find('\n', s);
    // The assertion also ends the loop: with e at npos, e + 1 wraps to 0 and the scan would start
    // over.
    ASSERT_NE(e, std::string::npos) << "last line without newline";
    lines.push_back(text.substr(s, e - s));
  }
  ASSERT_EQ(lines.size(), 2u);
  const std::pair<std::string, std::string> expected[] = {{"qmDoc.cpp:42", "opened a.txt"},
                                                          {"qmView.cpp:9", "streamed \xC3\xA9"}};
  for (size_t i = 0; i < 2; ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, line)) << lines[i];
    EXPECT_TRUE(m[1] == LocalTime(before) || m[1] == LocalTime(after)) << m[1];
    EXPECT_EQ(m[2].str() + ":" + m[3].str(), expected[i].first);
    EXPECT_EQ(m[4], expected[i].second);
  }

  struct stat st;
  ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(SimpleLogger::logFile_.utf8_string(), log);
}

TEST_F(LoggerTest, OpeningEmptiesAnOldLogAndMakesItPrivate) {
  std::string dir = qmtest::MakeTempDir("old");
  std::string log = dir + "/application.log";
  qmtest::WriteFile(log, "last run\n");
  ::chmod(log.c_str(), 0644);
  ASSERT_TRUE(SimpleLogger::OpenLogFile(wxString::FromUTF8(dir)));
  SimpleLogger("a.cpp", 1, true)("fresh");
  std::string text = qmtest::ReadFile(log);
  EXPECT_EQ(text.find("last run"), std::string::npos);
  EXPECT_NE(text.find(":a.cpp:1: fresh\n"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A second start empties the log while the first keeps writing (both processes write it at
// once): the first one's later lines go on at the new end, never after a run of NUL bytes, and
// no line of either is broken.
TEST_F(LoggerTest, AnotherProcessEmptyingTheLogLeavesNoHole) {
  std::string log = OpenLog();
  // These lines give the file a length before it is emptied. A writer that went on at its old
  // offset would then leave a gap that reads as NUL bytes.
  for (int i = 0; i < 50; ++i) SimpleLogger("first.cpp", i, true)("before the second start %d", i);
  int toChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char go;
    // Blocks until the parent sends its byte, so the reopening overlaps the parent's 400 lines.
    // The exit codes 2 and 3 tell which step failed, and _exit keeps the child from running the
    // parent's exit handlers.
    if (::read(toChild[0], &go, 1) != 1) ::_exit(2);
    // After the fork both processes share one open file and its offset. Closing and opening again
    // gives the child its own, as a separately started process would have; the parent's descriptor
    // stays open.
    SimpleLogger::file_.Close();
    if (!SimpleLogger::OpenLogFile(wxString::FromUTF8(dir_))) ::_exit(3);
    for (int i = 0; i < 200; ++i) SimpleLogger("second.cpp", i, true)("second %d", i);
    ::_exit(0);
  }
  ASSERT_EQ(::write(toChild[1], "g", 1), 1);
  for (int i = 0; i < 400; ++i) SimpleLogger("first.cpp", i, true)("after %d", i);
  int status = 0;
  // Once the child has ended, all its lines are written, so the closing line must come after them
  // and the count below is final.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  SimpleLogger("first.cpp", 999, true)("last line");
  ::close(toChild[0]);
  ::close(toChild[1]);

  std::string text = qmtest::ReadFile(log);
  EXPECT_EQ(text.find('\0'), std::string::npos) << "NUL at " << text.find('\0');
  std::regex line(".+:(first|second)\\.cpp:\\d+: (before the second start|after|second|last line)( \\d+)?");
  int second = 0;
  for (size_t s = 0, e; s < text.size(); s = e + 1) {
    e = text.find('\n', s);
    ASSERT_NE(e, std::string::npos) << "last line without newline";
    const std::string one = text.substr(s, e - s);
    EXPECT_TRUE(std::regex_match(one, line)) << one;
    if (one.find(":second.cpp:") != std::string::npos) ++second;
  }
  // The child writes only after emptying the file, so none of its lines may be missing. The
  // parent's "after" lines are not counted, since those written before the emptying are lost with
  // it.
  EXPECT_EQ(second, 200);
  EXPECT_NE(text.find(":first.cpp:999: last line\n"), std::string::npos);
}

// A start that may only hand its work to a running instance keeps its lines until it knows:
// handed over, the running instance's log keeps its lines and this start's lines, the kept ones
// and the later ones, follow them; on its own, the log is emptied and starts with the kept lines.
TEST_F(LoggerTest, HeldLinesWaitUntilTheStartKnowsWhetherTheLogIsItsOwn) {
  struct Case {
    bool startFresh;
    const char* expected;
  } cases[] = {{false, "running editor\nheld\nlater\n"}, {true, "held\nlater\n"}};
  for (const Case& c : cases) {
    std::string dir = qmtest::MakeTempDir("held");
    std::string log = dir + "/application.log";
    qmtest::WriteFile(log, "running editor\n");
    ASSERT_TRUE(SimpleLogger::OpenLogFile(wxString::FromUTF8(dir), "application.log", true));
    EXPECT_TRUE(SimpleLogger::IsHoldingLines());
    SimpleLogger("a.cpp", 1, true)("held");
    // While lines are held, the file is neither emptied nor added to.
    EXPECT_EQ(qmtest::ReadFile(log), "running editor\n");
    SimpleLogger::ReleaseHeldLines(c.startFresh);
    EXPECT_FALSE(SimpleLogger::IsHoldingLines());
    SimpleLogger("a.cpp", 2, true) << "later" << std::endl;
    SimpleLogger::ReleaseHeldLines(true);  // a second release changes nothing
    std::string text = qmtest::ReadFile(log);
    std::string messages;
    for (size_t s = 0, e; (e = text.find('\n', s)) != std::string::npos; s = e + 1) {
      const std::string one = text.substr(s, e - s);
      // Strips the changing time: "<time>:a.cpp:1: held" is cut after the first ": " that follows
      // ".cpp:", which leaves "held". "running editor" has no ".cpp:" and is kept whole.
      const size_t at = one.find(".cpp:");
      messages += (at == std::string::npos ? one : one.substr(one.find(": ", at) + 2)) + "\n";
    }
    EXPECT_EQ(messages, c.expected) << "startFresh=" << c.startFresh;
    Reset();
  }
}

TEST_F(LoggerTest, UnusableFolderLeavesStandardOutput) {
  // A plain file stands where a parent folder is needed, so making "Logs" below it fails whatever
  // the user's permissions are.
  std::string file = qmtest::MakeTempDir("bad") + "/plainfile";
  qmtest::WriteFile(file, "x");
  EXPECT_FALSE(SimpleLogger::OpenLogFile(wxString::FromUTF8(file + "/Logs")));
  EXPECT_FALSE(SimpleLogger::logToFile_);
  EXPECT_TRUE(SimpleLogger::logFile_.empty());
  StdoutCapture cap;
  SimpleLogger("f.cpp", 3, true)("still here");
  EXPECT_EQ(cap.Take(), "f.cpp:3 - still here\n");
}

// Which lines pass the switch: every entry point, forced or not, with the log on or off.
TEST_F(LoggerTest, SwitchAndForceFlagDecideWhatIsWritten) {
  // A line is written when either flag is set; only the first case, with both off, expects no
  // output.
  struct Case {
    bool enabled, forced, written;
  } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
  for (const Case& c : cases) {
    SimpleLogger::enabled_ = c.enabled;
    StdoutCapture cap;
    SimpleLogger("n.cpp", 1, c.forced)("narrow %d", 1);
    SimpleLogger("w.cpp", 2, c.forced)(wxString("wide %d"), 2);
    SimpleLogger("s.cpp", 3, c.forced) << "stream " << 3 << std::endl;
    std::string expected = c.written ? "n.cpp:1 - narrow 1\nw.cpp:2 - wide 2\ns.cpp:3 - stream 3\n" : "";
    EXPECT_EQ(cap.Take(), expected) << "enabled=" << c.enabled << " forced=" << c.forced;
  }
}

TEST_F(LoggerTest, ForcedLinesReachTheFileWhileTheLogIsOff) {
  std::string log = OpenLog();
  SimpleLogger("a.cpp", 1)("dropped");
  SimpleLogger("a.cpp", 2, true)("start-up step");
  SimpleLogger("a.cpp", 3) << "dropped too" << std::endl;
  std::string text = qmtest::ReadFile(log);
  // Also covers "dropped too", which contains the same word.
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find(":a.cpp:2: start-up step\n"), std::string::npos);
}

TEST_F(LoggerTest, FormattedMessagesAreCutTo511Bytes) {
  SimpleLogger::enabled_ = true;
  // The limit counts the message alone: of 600 bytes 511 remain, and the "a.cpp:1 - " prefix comes
  // on top.
  const std::string big(600, 'x');
  std::string cut = std::string(511, 'x');
  {
    StdoutCapture cap;
    SimpleLogger("a.cpp", 1)("%s", big.c_str());
    SimpleLogger("a.cpp", 2)(wxString("%s"), wxString(big));
    EXPECT_EQ(cap.Take(), "a.cpp:1 - " + cut + "\na.cpp:2 - " + cut + "\n");
  }
  std::string log = OpenLog();
  SimpleLogger("a.cpp", 3)("%s", big.c_str());
  std::string text = qmtest::ReadFile(log);
  EXPECT_NE(text.find(":a.cpp:3: " + cut + "\n"), std::string::npos);
  // Streamed lines are not formatted and keep their length.
  SimpleLogger("a.cpp", 4) << big << std::endl;
  EXPECT_NE(qmtest::ReadFile(log).find(":a.cpp:4: " + big + "\n"), std::string::npos);
}

TEST_F(LoggerTest, WideFormatWithoutArgumentsIsPlainText) {
  SimpleLogger::enabled_ = true;
  StdoutCapture cap;
  // Only "%%" is turned into "%"; the other specifiers stay as text. Passed to printf without
  // arguments, %s and %n would use pointers that were never given.
  SimpleLogger("a.cpp", 1)(wxString("100%% of %s %d %n"));
  SimpleLogger("a.cpp", 2)(L"path %s");
  EXPECT_EQ(cap.Take(), "a.cpp:1 - 100% of %s %d %n\na.cpp:2 - path %s\n");
}

TEST_F(LoggerTest, StreamedTextIsWrittenOnlyAtALineEnd) {
  SimpleLogger::enabled_ = true;
  StdoutCapture cap;
  { SimpleLogger("a.cpp", 1) << "never ended"; }
  {
    // One logger object outlives several changes of the switch. Text ended while the log is off is
    // discarded, not kept for the next line, and each later line gets its own prefix.
    SimpleLogger off("b.cpp", 2);
    SimpleLogger::enabled_ = false;
    off << "while off" << std::endl;
    SimpleLogger::enabled_ = true;
    off << "later" << std::flush;  // a flush ends the line as well
    off << "third" << std::endl;
  }
  EXPECT_EQ(cap.Take(), "b.cpp:2 - later\nb.cpp:2 - third\n");
}

TEST_F(LoggerTest, FileModeWithoutAnOpenFileWritesNowhere) {
  SimpleLogger::enabled_ = true;
  // Set by hand, without OpenLogFile, so file_ is closed. Even forced lines do not fall back to
  // standard output here, unlike after a failed open, which leaves logToFile_ false.
  SimpleLogger::logToFile_ = true;
  StdoutCapture cap;
  SimpleLogger("a.cpp", 1, true)("lost %d", 1);
  SimpleLogger("a.cpp", 2, true) << "lost" << std::endl;
  EXPECT_EQ(cap.Take(), "");
}

TEST(ProfilerTest, ReportsWholeSecondsOnStandardOutput) {
  // Start right after a second turns, so the scope ends within the same second.
  for (std::time_t t = std::time(nullptr); std::time(nullptr) == t;) {
  }
  StdoutCapture cap;
  { SimpleProfiler p(L"load"); }
  // The elapsed time is known only when the inner scope closes, so the output is taken after it.
  EXPECT_EQ(cap.Take(), "Time in load: 0\n");
}

}  // namespace
