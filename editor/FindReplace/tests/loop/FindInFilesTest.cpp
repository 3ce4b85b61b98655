// Find in files over a temporary tree: which files are searched (hidden files and folders,
// ignore lists by name and by full path, patterns with blanks and given twice, a symbolic link
// loop), the found lines and summaries under the default templates, and a walk cut short.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <wx/dir.h>
#include <wx/filefn.h>

#include "../DriverFakes.h"
#include "LogRecorder.h"
#include "FileSizeLimit.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmFile.h"
#include "qmProject.h"

using namespace drivertest;

namespace {

class FindInFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    qmConfig::Cleanup();
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    root = qmtest::MakeTempDir("fif");
    for (const char* d : {"/sub", "/sub/deep", "/.hid", "/skip", "/sub/skip", "/keep"}) wxMkdir(root + d);
    qmtest::WriteFile(root + "/a.txt", "needle one\nno\nneedle needle\n");
    qmtest::WriteFile(root + "/b.log", "needle\n");
    qmtest::WriteFile(root + "/.hidden.txt", "needle\n");
    qmtest::WriteFile(root + "/sub/c.txt", "xx needle\n");
    qmtest::WriteFile(root + "/sub/deep/d.txt", "nothing\n");
    qmtest::WriteFile(root + "/.hid/e.txt", "needle\n");
    qmtest::WriteFile(root + "/skip/f.txt", "needle\n");
    qmtest::WriteFile(root + "/sub/skip/g.txt", "needle\n");
    qmtest::WriteFile(root + "/keep/h.txt", "needle\n");
    qmtest::WriteFile(root + "/keep/ignored.txt", "needle\n");
    // UTF-16LE with a byte-order mark: "a needle" and a line break.
    std::string u16 = "\xFF\xFE";
    for (char ch : std::string("a needle\n")) u16 += std::string(1, ch) + '\0';
    qmtest::WriteFile(root + "/u16.txt", u16);
    ASSERT_EQ(::symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);
    config->frFIFWhere = 5;
    config->frFIFDirectory = root;
    config->frFIFRecursive = true;
    config->frFindWhat = "needle";
  }
  void TearDown() override {
    qmConfig::Cleanup();
    wxRemoveFile(qmConfig::ConfigFile());
    wxRemoveFile(qmConfig::VolatileFile());
  }
  // Runs the request inline and returns the lines of the output window.
  std::vector<OUTWINSTRUCT> Run() {
    BatchCatcher parent;
    FakeHost host;
    RunInline(FR_FIND_IN_FILES, parent, host);
    std::vector<OUTWINSTRUCT> lines;
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines)
        if ((b.flags & 0x1000) && !(b.flags & 0x2000) && !(l.flags & 4)) lines.push_back(l);
    boxes = host.boxes;
    return lines;
  }
  static std::set<std::string> FoundFiles(const std::vector<OUTWINSTRUCT>& lines) {
    std::set<std::string> files;
    for (const auto& l : lines)
      if (!l.file.empty()) files.insert(l.file.utf8_string());
    return files;
  }
  std::set<std::string> FindCommand(const std::string& args) {
    const auto r = qmtest::Shell("find '" + root + "' " + args + " -type f -print");
    std::set<std::string> files;
    size_t from = 0;
    for (size_t nl; (nl = r.out.find('\n', from)) != std::string::npos; from = nl + 1)
      files.insert(r.out.substr(from, nl - from));
    return files;
  }

  // A request of `type` run inline, its batches to `parent` and its boxes to `host`.
  static void RunInline(qmFRType type, BatchCatcher& parent, FakeHost& host) {
    qmFindReplace driver(&parent, &host);
    driver.DoFindReplaceCommand(type, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
  }
  // Find in files and replace in files both over the text files of `dir`.
  void SearchTextFilesIn(const std::string& dir) {
    config->frFIFWhere = config->frRIFWhere = 5;
    config->frFIFDirectory = config->frRIFDirectory = dir;
    config->frFIFFileType = config->frRIFFileType = "*.txt";
  }

  qmConfig* config = nullptr;
  std::string root;
  std::vector<ShownBox> boxes;
};

}  // namespace

TEST_F(FindInFiles, SearchedFilesEqualFind) {
  const struct {
    const char* name;
    const char* filter;
    bool skipHidden;
    const char* ignoreDirs;
    const char* ignoreFiles;
    std::string findArgs;
  } cases[] = {
      {"text files, hidden folders in", "*.txt", false, "", "", "-name '*.txt' ! -name '.*'"},
      {"hidden folders out", "*.txt", true, "", "", "-name '*.txt' ! -name '.*' ! -path '*/.hid/*'"},
      {"folder ignored by name at any depth", "*.txt", true, "skip", "",
       "-name '*.txt' ! -name '.*' ! -path '*/.hid/*' ! -path '*/skip/*'"},
      {"folder ignored by full path", "*.txt", true, "@/skip", "",
       "-name '*.txt' ! -name '.*' ! -path '*/.hid/*' ! -path '@/skip/*'"},
      {"file ignore list", "*.txt", true, "", "ignored.txt; u16.txt",
       "-name '*.txt' ! -name '.*' ! -path '*/.hid/*' ! -name ignored.txt ! -name u16.txt"},
      {"patterns with blanks, hidden pattern", " *.log; .h*", true, "", "",
       "\\( -name '*.log' -o -name '.h*' \\) ! -path '*/.hid/*'"},
      {"every name, hidden files out", "*", false, "", "", "! -name '.*'"},
      {"no pattern, hidden folders out", "", true, "", "", "! -name '.*' ! -path '*/.hid/*'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    config->frFIFFileType = c.filter;
    config->frFIFIgnoreHiddenDirectories = c.skipHidden;
    wxString dirs(c.ignoreDirs);
    dirs.Replace("@", root);
    config->frFIFIgnoreDirectories = dirs;
    config->frFIFIgnoreFiles = c.ignoreFiles;
    std::string args = c.findArgs;
    for (size_t at; (at = args.find('@')) != std::string::npos;) args.replace(at, 1, root);
    std::set<std::string> expected = FindCommand(args);
    // Every one of these files holds the find text except the deep one.
    expected.erase(root + "/sub/deep/d.txt");
    EXPECT_EQ(FoundFiles(Run()), expected);
  }
}

// A pipe, a socket and a device among the files are left out as `find -type f` leaves them,
// by a search and by a list of the files' names: opening the pipe would wait for a writer,
// reading a device may never end. A writer opens the pipe after a few seconds, so that a search
// that waits for it still ends, and fails.
TEST_F(FindInFiles, PipesSocketsAndDevicesAreNoFilesToSearch) {
  ASSERT_EQ(::mkfifo((root + "/pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(::mknod((root + "/sock.txt").c_str(), S_IFSOCK | 0600, 0), 0);
  ASSERT_EQ(::symlink("/dev/null", (root + "/null.txt").c_str()), 0);
  config->frFIFFileType = "*.txt";
  config->frFIFIgnoreHiddenDirectories = true;
  std::set<std::string> regular = FindCommand("-name '*.txt' ! -name '.*' ! -path '*/.hid/*'");
  for (const char* find : {"needle", ""}) {
    SCOPED_TRACE(*find ? "search" : "names only");
    config->frFindWhat = find;
    std::atomic<bool> done{false}, written{false};
    std::thread writer([&] {
      for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (done) return;
      written = true;
      if (FILE* f = std::fopen((root + "/pipe.txt").c_str(), "w")) std::fclose(f);
    });
    std::set<std::string> listed;
    // The found lines name their files; a list of names gives each as a line's text (the summary
    // aside).
    for (const OUTWINSTRUCT& line : Run()) {
      const std::string name = (*find ? line.file : line.text).utf8_string();
      if (name.rfind(root + "/", 0) == 0) listed.insert(name);
    }
    done = true;
    writer.join();
    EXPECT_FALSE(written) << "the search waited for a writer of the pipe";
    std::set<std::string> expected = regular;
    // Every one of these files holds the find text except the deep one.
    if (*find) expected.erase(root + "/sub/deep/d.txt");
    EXPECT_EQ(listed, expected);
  }
}

TEST_F(FindInFiles, LinesAndSummaryUnderTheDefaultTemplates) {
  config->frFIFFileType = "a.txt;u16.txt;a.txt";  // a pattern given twice searches twice
  config->frFIFRecursive = false;
  const auto lines = Run();
  std::vector<std::string> texts;
  for (const auto& l : lines) texts.push_back(l.text.utf8_string());
  const std::string hyphens(40, '-');
  const std::string a = root + "/a.txt", u = root + "/u16.txt";
  const std::vector<std::string> expected = {
      hyphens, "Find 'needle' in '" + a + "':", a + "(1): needle one", a + "(3): needle needle",
      "Found 'needle' 3 time(s).",
      hyphens, "Find 'needle' in '" + u + "':", u + "(1): a needle", "Found 'needle' 1 time(s).",
      hyphens, "Find 'needle' in '" + a + "':", a + "(1): needle one", a + "(3): needle needle",
      "Found 'needle' 3 time(s).",
      "Search complete, found 'needle' 7 time(s). (3 file(s)).",
  };
  EXPECT_EQ(texts, expected);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2].file, a);
  EXPECT_EQ(lines[2].line, 1);
}

TEST_F(FindInFiles, SummaryVariantsAndSearchTime) {
  config->frFIFFileType = "*.txt";
  config->frFIFRecursive = false;
  config->frShowSearchTime = true;
  config->frFIFMatchNoMatchFiles = true;
  auto lines = Run();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].text, "Search complete, 0 files found.");
  EXPECT_TRUE(lines.back().text.StartsWith("Total Search Time: ")) << lines.back().text;
}

// On its own thread the walk announces its start and end; Stop (Abort) cuts a long walk short
// with "Search canceled." and neither summary nor time line; state 3 runs inline without events.
TEST_F(FindInFiles, ThreadedWalkAndStop) {
  config->frFIFFileType = "*.txt";
  config->frShowSearchTime = true;
  auto runThreaded = [&](bool stop, BatchCatcher& parent) {
    FakeHost host;
    auto driver = std::make_unique<qmThreadedFindReplace>(&parent, &host);
    EXPECT_TRUE(driver->DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_DIALOG, false, nullptr,
                                             nullptr));
    if (stop) driver->Abort();
    driver->Wait();
  };
  auto texts = [](BatchCatcher& parent) {
    std::vector<wxString> out;
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines)
        if (!(b.flags & 0x2000)) out.push_back(l.text);
    return out;
  };
  {
    BatchCatcher parent;
    runThreaded(false, parent);
    EXPECT_EQ(parent.threadEvents, (std::vector<int>{kor::THREAD_EVENT_STARTED, kor::THREAD_EVENT_ENDED}));
    const auto out = texts(parent);
    ASSERT_GE(out.size(), 2u);
    EXPECT_TRUE(out[out.size() - 2].StartsWith("Search complete, found 'needle' ")) << out[out.size() - 2];
    EXPECT_TRUE(out.back().StartsWith("Total Search Time: "));
  }
  {
    // Many folders, so that the walk is still running when Stop comes.
    for (int i = 0; i < 400; ++i) {
      const std::string d = root + "/many" + std::to_string(i);
      wxMkdir(d);
      qmtest::WriteFile(d + "/x.txt", "needle\n");
    }
    BatchCatcher parent;
    runThreaded(true, parent);
    const auto out = texts(parent);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "Search canceled.");
    for (const auto& t : out) {
      EXPECT_FALSE(t.StartsWith("Search complete")) << t;
      EXPECT_FALSE(t.StartsWith("Total Search Time")) << t;
    }
  }
  {
    BatchCatcher parent;
    FakeHost host;
    qmThreadedFindReplace driver(&parent, &host);
    EXPECT_TRUE(driver.DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr,
                                            nullptr));
    EXPECT_TRUE(parent.threadEvents.empty());
    const auto out = texts(parent);
    ASSERT_GE(out.size(), 2u);
    EXPECT_TRUE(out[out.size() - 2].StartsWith("Search complete"));
  }
}

// A window that keeps the output events it is given until the test lets them go, as a busy
// window does; it counts the found lines and the most events it held at once.
class HoldingWindow : public wxEvtHandler {
 public:
  void QueueEvent(wxEvent* event) override {
    std::unique_ptr<wxEvent> owned(event);
    std::lock_guard<std::mutex> lock(mutex);
    if (event->GetEventType() == korEVT_THREAD_EVENT && event->GetId() == kor::THREAD_EVENT_ENDED) ended = true;
    auto* command = dynamic_cast<kor::korCommandEvent*>(event);
    if (!command || event->GetEventType() != qmEVT_OUTPUT) return;
    if (auto* batch = qmEventRecord<qmOutputBatch>(*command))
      for (const auto& l : batch->lines) found += l.file.EndsWith("big.txt") ? 1 : 0;
    held.push_back(std::move(owned));
    most = std::max(most, held.size());
  }
  void LetOneGo() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!held.empty()) held.pop_front();
  }
  bool Ended() {
    std::lock_guard<std::mutex> lock(mutex);
    return ended;
  }
  std::deque<std::unique_ptr<wxEvent>> held;
  size_t most = 0, found = 0;
  bool ended = false;
  std::mutex mutex;
};

// A search on its own thread waits while the window has 64 of its batches still to take, and
// loses no line for it; a window that takes nothing holds the search up for about a second,
// not for good.
TEST_F(FindInFiles, ThreadedSearchWaitsForASlowWindowAndLosesNoLine) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "needle " + std::to_string(i) + "\n";
  qmtest::WriteFile(root + "/keep/big.txt", big);
  config->frFIFFileType = "big.txt";
  const struct {
    const char* name;
    bool takes;
  } cases[] = {{"a window taking its batches slowly", true}, {"a window taking nothing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HoldingWindow window;
    FakeHost host;
    qmThreadedFindReplace driver(&window, &host);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(driver.DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_DIALOG, false, nullptr,
                                            nullptr));
    while (!window.Ended() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      if (c.takes) window.LetOneGo();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    driver.Wait();
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.found, 20000u);
    if (c.takes) {
      EXPECT_LE(window.most, 64u);
    } else {
      EXPECT_GT(window.most, 64u);  // waited for once, then posted on
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
  }
}

TEST(FindInFilesTime, SecondsWithTwoDecimals) {
  const struct {
    int64_t ms;
    const char* line;
  } cases[] = {{1234, "Total Search Time: 1.23"}, {0, "Total Search Time: 0.00"}, {61000, "Total Search Time: 61.00"},
               {999, "Total Search Time: 1.00"}};
  for (const auto& c : cases) EXPECT_EQ(qmFindReplace::SearchTimeLine(c.ms), c.line);
}

// The encoding of each file: its byte-order mark, else the chosen encoding with "FIF Use
// Encoding", else UTF-8; a Unicode search reads files without a mark as UTF-16LE.
TEST_F(FindInFiles, EncodingOfEachFile) {
  const std::string dir = qmtest::MakeTempDir("fif-enc");
  qmtest::WriteFile(dir + "/latin1.txt", "caf\xE9 au lait\n");  // "café" in ISO-8859-1
  std::string u16 = "\xFF\xFE", u16bare;
  for (wchar_t ch : std::wstring(L"un caf\u00e9\n")) {
    u16 += std::string(1, char(ch & 0xFF)) + char(ch >> 8);
    u16bare += std::string(1, char(ch & 0xFF)) + char(ch >> 8);
  }
  qmtest::WriteFile(dir + "/marked16.txt", u16);
  qmtest::WriteFile(dir + "/bare16.txt", u16bare);
  qmtest::WriteFile(dir + "/utf8.txt", "le caf\xC3\xA9\n");
  const std::string ro = dir + "/readonly.txt";
  qmtest::WriteFile(ro, "caf\xC3\xA9 ro\n");
  ::chmod(ro.c_str(), 0444);
  config->frFIFDirectory = dir;
  config->frFIFFileType = "*.txt";
  config->frFindWhat = wxString::FromUTF8("caf\xC3\xA9");
  const struct {
    bool useEncoding, unicode;
    std::set<std::string> files;
  } cases[] = {
      {false, false, {"marked16.txt", "utf8.txt", "readonly.txt"}},
      {true, false, {"marked16.txt", "latin1.txt"}},
      {false, true, {"marked16.txt", "bare16.txt"}},
  };
  for (const auto& c : cases) {
    config->frFIFUseEncoding = c.useEncoding;
    config->frFIFFileEncoding = 10;  // ISO-8859-1
    config->frFIFUnicodeSearch = c.unicode;
    std::set<std::string> names;
    for (const std::string& f : FoundFiles(Run())) names.insert(f.substr(f.rfind('/') + 1));
    EXPECT_EQ(names, c.files) << c.useEncoding << c.unicode;
  }
}

// Replace in files changes exactly the bytes sed changes, lists each changed file with its
// count and tells the main window which files changed.
TEST_F(FindInFiles, ReplaceLikeSed) {
  const std::string a = qmtest::MakeTempDir("rif-a"), b = qmtest::MakeTempDir("rif-b");
  for (const std::string& d : {a, b}) {
    wxMkdir(d + "/sub");
    qmtest::WriteFile(d + "/one.txt", "needle needle\nhay\nneedle\n");
    qmtest::WriteFile(d + "/none.txt", "hay only\n");
    qmtest::WriteFile(d + "/sub/two.txt", "a needle\r\nb\r\n");
    qmtest::WriteFile(d + "/skip.log", "needle\n");
  }
  ASSERT_EQ(qmtest::Shell("cd '" + b + "' && sed -i 's/needle/pin/g' one.txt none.txt sub/two.txt").exitCode, 0);
  const struct {
    bool perl;
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perl ? "Perl" : "plain");
    const std::string work = qmtest::MakeTempDir("rif-work");
    ASSERT_EQ(qmtest::Shell("cp -r '" + a + "/.' '" + work + "'").exitCode, 0);
    config->frRIFWhere = 5;
    config->frRIFDirectory = work;
    config->frRIFFileType = "*.txt";
    config->frRIFRecursive = true;
    config->frRIFMatchCase = true;
    config->frRIFUseRegex = c.perl;
    config->frRIFRegexType = c.perl ? 0 : 1;
    config->frFindWhat = c.perl ? "ne+dle" : "needle";
    config->frReplaceWith = "pin";
    BatchCatcher parent;
    FakeHost host;
    qmFindReplace driver(&parent, &host);
    driver.DoFindReplaceCommand(FR_REPLACE_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
    EXPECT_EQ(qmtest::Shell("diff -r '" + b + "' '" + work + "'").exitCode, 0) << qmtest::Shell("diff -r '" + b + "' '" + work + "'").out;
    std::set<std::string> listed;
    for (const auto& batch : parent.batches)
      for (const auto& l : batch.lines)
        if (l.text.Contains(", ")) listed.insert(l.text.utf8_string());
    EXPECT_EQ(listed, (std::set<std::string>{work + "/one.txt, 3", work + "/sub/two.txt, 1"}));
    std::set<std::string> notices;
    for (const auto& n : parent.notices) notices.insert(n.utf8_string());
    EXPECT_EQ(notices, (std::set<std::string>{work + "/one.txt", work + "/sub/two.txt"}));
    bool summary = false;
    for (const auto& batch : parent.batches)
      for (const auto& l : batch.lines) summary |= l.text == "4 items replaced in 2 files";
    EXPECT_TRUE(summary);
    EXPECT_TRUE(host.boxes.empty());
  }
}

// Replace in files with alternations of more than two alternatives and their tags, in the
// Unix and the legacy dialect, in UTF-8 and in UTF-16 files with a byte-order mark: the bytes
// sed -E gives (the UTF-16 file compared through iconv), nothing else changed.
TEST_F(FindInFiles, ReplaceWithAlternativesLikeSed) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("sed") || !qmtest::HaveProgram("iconv")) GTEST_SKIP();
  const struct {
    int dialect;
    const char* find;
    const char* replace;
  } cases[] = {
      {1, "(GNU|General|Free) (Public|Software|Library)", "<\\2:\\1>"},
      {2, "^(^{GNU^}^{General^}^{Free^}^) ^{Public^}^{Software^}^{Library^}", "<^1>"},
  };
  const char* sedScript[] = {"s/(GNU|General|Free) (Public|Software|Library)/<\\2:\\1>/g",
                             "s/(GNU|General|Free) (Public|Software|Library)/<\\1>/g"};
  for (size_t k = 0; k < 2; ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(c.find);
    const std::string work = qmtest::MakeTempDir("rif-alt");
    ASSERT_EQ(qmtest::Shell("cp '" + gpl + "' '" + work + "/gpl.txt' && iconv -f UTF-8 -t UTF-16 '" + gpl + "' > '" + work +
                            "/gpl16.txt'").exitCode,
              0);
    const std::string expected =
        qmtest::Shell(std::string("LC_ALL=C sed -E '") + sedScript[k] + "' '" + gpl + "'").out;
    ASSERT_NE(expected, qmtest::ReadFile(gpl));
    config->frRIFWhere = 5;
    config->frRIFDirectory = work;
    config->frRIFFileType = "*.txt";
    config->frRIFMatchCase = true;
    config->frRIFUseRegex = true;
    config->frRIFRegexType = c.dialect;
    config->frFindWhat = c.find;
    config->frReplaceWith = c.replace;
    BatchCatcher parent;
    FakeHost host;
    qmFindReplace driver(&parent, &host);
    driver.DoFindReplaceCommand(FR_REPLACE_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
    EXPECT_TRUE(qmtest::ReadFile(work + "/gpl.txt") == expected);
    EXPECT_TRUE(qmtest::Shell("iconv -f UTF-16 -t UTF-8 '" + work + "/gpl16.txt'").out == expected);
    EXPECT_TRUE(host.boxes.empty());
  }
}

// Replace in files with a Perl expression in UTF-16 and UTF-32 files, with a byte-order mark and
// (a Unicode search) without: the text perl -pe gives, written back in the file's own encoding after its
// own mark. A file whose bytes are not all text of its encoding is left as it is, and the
// output window says so.
TEST_F(FindInFiles, PerlReplaceInWideFilesKeepsTheirEncoding) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("perl") || !qmtest::HaveProgram("iconv")) GTEST_SKIP();
  const std::string work = qmtest::MakeTempDir("rif-wide");
  const struct {
    const char* name;
    const char* iconv;  // the encoding written after the file's mark
  } files[] = {{"le.txt", "UTF-16LE"}, {"be.txt", "UTF-16BE"}, {"be32.txt", "UTF-32BE"}, {"bare.txt", "UTF-16LE"}};
  // A file without a mark is UTF-16LE to a Unicode search.
  std::map<std::string, std::string> marks = {{"le.txt", std::string("\xFF\xFE")},
                                              {"be.txt", std::string("\xFE\xFF")},
                                              {"be32.txt", std::string("\0\0\xFE\xFF", 4)},
                                              {"bare.txt", std::string()}};
  const std::string expected =
      qmtest::Shell("LC_ALL=C perl -pe 's/(\\w+) (Public|Software)/$2 $1/g' '" + gpl + "'").out;
  ASSERT_NE(expected, qmtest::ReadFile(gpl));
  for (const auto& f : files) {
    const std::string body = qmtest::Shell(std::string("iconv -f UTF-8 -t ") + f.iconv + " '" + gpl + "'").out;
    qmtest::WriteFile(work + "/" + f.name, marks[f.name] + body);
  }
  // A lone surrogate: no UTF-8 copy stands for it.
  const std::string broken = std::string("\xFF\xFE", 2) + std::string("G\0N\0U\0 \0P\0u\0b\0l\0i\0c\0\x00\xD8\n\0", 24);
  qmtest::WriteFile(work + "/broken.txt", broken);
  // Another without anything to replace: nothing to say of it.
  const std::string quiet = std::string("\xFF\xFE", 2) + std::string("h\0a\0y\0\x00\xD8\n\0", 10);
  qmtest::WriteFile(work + "/quiet.txt", quiet);
  config->frRIFUnicodeSearch = true;
  config->frRIFWhere = 5;
  config->frRIFDirectory = work;
  config->frRIFFileType = "*.txt";
  config->frRIFMatchCase = true;
  config->frRIFUseRegex = true;
  config->frRIFRegexType = 0;
  config->frFindWhat = "(\\w+) (Public|Software)";
  config->frReplaceWith = "$2 $1";
  BatchCatcher parent;
  FakeHost host;
  qmFindReplace driver(&parent, &host);
  driver.DoFindReplaceCommand(FR_REPLACE_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string now = qmtest::ReadFile(work + "/" + f.name);
    const std::string& mark = marks[f.name];
    ASSERT_GE(now.size(), mark.size());
    EXPECT_EQ(now.substr(0, mark.size()), mark);
    const std::string text = qmtest::Shell(std::string("tail -c +") + std::to_string(mark.size() + 1) + " '" + work + "/" +
                                           f.name + "' | iconv -f " + f.iconv + " -t UTF-8")
                                 .out;
    EXPECT_TRUE(text == expected);
  }
  EXPECT_TRUE(qmtest::ReadFile(work + "/broken.txt") == broken);
  EXPECT_TRUE(qmtest::ReadFile(work + "/quiet.txt") == quiet);
  std::vector<std::string> told;
  for (const auto& batch : parent.batches)
    for (const auto& l : batch.lines)
      if (l.text.StartsWith("Not replaced: ")) told.push_back(l.text.utf8_string());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(work + "/broken.txt"), std::string::npos);
  EXPECT_TRUE(host.boxes.empty());
  // Nothing is left behind beside the files.
  wxArrayString left;
  wxDir::GetAllFiles(work, &left, "", wxDIR_FILES | wxDIR_HIDDEN);
  EXPECT_EQ(left.size(), 6u);
}

// Alternation in each dialect over copies of two system files, the found lines beside grep's:
// A Perl find in files whose UTF-8 copy of a UTF-16 file cannot be written (a temporary folder
// nobody may write in, a disk that is full, here a file size limit): a line of the output names
// the file, the folder and the cause, as for a file that cannot be read, and the run goes on with
// the other files, their found lines and the summary.
TEST_F(FindInFiles, PerlCopyOfAWideFileNotWrittenIsSaidAndTheRunGoesOn) {
  const std::string dir = qmtest::MakeTempDir("fif-nocopy"), temp = qmtest::MakeTempDir("fif-nocopy-tmp");
  qmtest::WriteFile(dir + "/a.txt", "a needle\n");
  // Larger in UTF-8 than the file size limit below.
  ASSERT_EQ(qmtest::Shell("(for i in $(seq 8000); do echo \"line $i without\"; done; echo 'one needle') | "
                          "iconv -f UTF-8 -t UTF-16 > '" + dir + "/wide.txt'")
                .exitCode,
            0);
  qmtest::WriteFile(dir + "/z.txt", "z needle\n");
  const std::string wide = dir + "/wide.txt";
  config->frFIFDirectory = dir;
  config->frFIFFileType = "*.txt";
  config->frFIFUseRegex = true;
  config->frFIFRegexType = 0;
  config->frFindWhat = "ne+dle";
  const char* saved = std::getenv("TMPDIR");
  const std::string keep = saved ? saved : "";
  const struct {
    const char* what;
    std::string folder;
    bool limit;
    const char* cause;
  } cases[] = {
      {"a folder nobody may write in", "/sys", false, ": Permission denied"},
      {"a full disk", temp, true, ": File too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("TMPDIR", c.folder.c_str(), 1);
    BatchCatcher parent;
    FakeHost host;
    {
      // Writes past 64 KiB fail with EFBIG instead of raising the signal.
      std::optional<qmtest::FileSizeLimit> limit;
      if (c.limit) {
        limit.emplace(64 * 1024);
        ASSERT_TRUE(limit->ok());
      }
      RunInline(FR_FIND_IN_FILES, parent, host);
    }
    if (saved) ::setenv("TMPDIR", keep.c_str(), 1);
    else ::unsetenv("TMPDIR");
    std::vector<std::string> said;
    std::set<std::string> found;
    bool summary = false;
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines) {
        const std::string text = l.text.utf8_string();
        if (text.find("Error") != std::string::npos) said.push_back(text);
        if (!l.file.empty()) found.insert(l.file.utf8_string());
        summary |= text == "Search complete, found 'ne+dle' 2 time(s). (2 file(s)).";
      }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Error reading file '" + wide + "'!!! Its UTF-8 copy for the Perl search could not be written in " +
                           c.folder + c.cause);
    EXPECT_EQ(found, (std::set<std::string>{dir + "/a.txt", dir + "/z.txt"}));
    EXPECT_TRUE(summary);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(wxDir(temp).IsOpened() && !wxDir(temp).HasFiles()) << "no copy left behind";
  }
  // With a folder the copy can be written in, the wide file is found.
  std::set<std::string> found;
  for (const auto& l : Run())
    if (!l.file.empty()) found.insert(l.file.utf8_string());
  EXPECT_EQ(found, (std::set<std::string>{dir + "/a.txt", wide, dir + "/z.txt"}));
}

// Perl's "|" splits the whole expression; the Unix "|" outside a group joins only the node
// before it and the one after it (so "splitPoint|xml..." asks for "splitPoin", t or x, "ml..."),
// inside a group the group's two halves, and "\|" is the bar itself; the editor's own dialect
// writes alternatives as ^{A^}^{B^} and takes "|" literally.
TEST_F(FindInFiles, AlternationInEachDialectFindsGrepsLines) {
  const std::string header = "/usr/include/zdict.h", mime = "/usr/share/mime/packages/freedesktop.org.xml";
  if (!wxFileExists(header) || !wxFileExists(mime) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("fif-alt");
  ASSERT_EQ(qmtest::Shell("cp '" + header + "' '" + mime + "' '" + dir + "'").exitCode, 0);
  // The header once more in UTF-16 with a byte-order mark, searched as wide text (by the Perl
  // dialect through a UTF-8 copy of its text).
  wxMkdir(dir + "/wide");
  ASSERT_EQ(qmtest::Shell("iconv -f UTF-8 -t UTF-16 '" + header + "' > '" + dir + "/wide/zdict.h'").exitCode, 0);
  const struct {
    int dialect;  // 0 Perl, 1 Unix, 2 the editor's own
    const char* find;
    const char* grep;  // the grep -E expression that finds the same lines; none for nothing
    bool some;         // the grep finds lines
  } cases[] = {
      {0, "splitPoint|xml:lang=\"ja\"", "splitPoint|xml:lang=\"ja\"", true},
      {0, "splitPoint\\|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\"", false},
      {1, "(splitPoint|xml:lang=\"ja\")", "splitPoint|xml:lang=\"ja\"", true},
      {1, "splitPoint|xml:lang=\"ja\"", "splitPoin[tx]ml:lang=\"ja\"", false},
      {1, "splitPoint\\|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\"", false},
      {1, "xml:lan|xg=\"ja\"", "xml:la[nx]g=\"ja\"", true},
      {1, "xml:lang=\"(ja|ko)\"", "xml:lang=\"(ja|ko)\"", true},
      {1, "(ZDICT_[a-z]+|splitPoint)", "ZDICT_[a-z]+|splitPoint", true},
      {1, "(splitPoint|[a-z]+_t)", "splitPoint|[a-z]+_t", true},
      {1, "lang=\"(zh_[A-Z]+|ja)\">", "lang=\"(zh_[A-Z]+|ja)\">", true},
      {2, "^{ZDICT_[a-z]+^}^{splitPoint^}", "ZDICT_[a-z]+|splitPoint", true},
      {2, "^{splitPoint^}^{xml:lang=\"ja\"^}", "splitPoint|xml:lang=\"ja\"", true},
      {2, "splitPoint|xml:lang=\"ja\"", "splitPoint\\|xml:lang=\"ja\"", false},
      // More than two alternatives, and alternations inside alternatives.
      {0, "splitPoint|ZDICT_[a-z]+|xml:lang=\"ja\"", "splitPoint|ZDICT_[a-z]+|xml:lang=\"ja\"", true},
      {1, "(splitPoint|ZDICT_[a-z]+|xml:lang=\"ja\")", "splitPoint|ZDICT_[a-z]+|xml:lang=\"ja\"", true},
      {1, "(ZDICT_(train|finalize|add)[A-Z]|lang=\"(ja|ko|zh_CN)\")", "ZDICT_(train|finalize|add)[A-Z]|lang=\"(ja|ko|zh_CN)\"", true},
      {1, "xml:lan|x|yg=\"ja\"", "xml:la[nxy]g=\"ja\"", true},
      {2, "^{splitPoint^}^{ZDICT_[a-z]+^}^{xml:lang=\"ja\"^}", "splitPoint|ZDICT_[a-z]+|xml:lang=\"ja\"", true},
  };
  config->frFIFDirectory = dir;
  config->frFIFFileType = "*";
  config->frFIFMatchCase = true;
  config->frFIFUseRegex = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialect) + " " + c.find);
    config->frFIFRegexType = c.dialect;
    config->frFindWhat = c.find;
    std::set<std::string> expected, found;
    const qmtest::RunResult grep =
        qmtest::Shell(std::string("cd '") + dir + "' && LC_ALL=C grep -Hn -E '" + c.grep + "' * | cut -d: -f1,2");
    std::istringstream in(grep.out);
    for (std::string line; std::getline(in, line);) {
      expected.insert(dir + "/" + line);
      if (line.rfind("zdict.h:", 0) == 0) expected.insert(dir + "/wide/" + line);
    }
    EXPECT_EQ(!expected.empty(), c.some);
    for (const auto& l : Run())
      if (!l.file.empty()) found.insert(l.file.utf8_string() + ":" + std::to_string(l.line));
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(boxes.empty());
  }
}

// A Perl expression that does not compile gives one box for the whole request, find or
// replace, and no file is opened or changed.
TEST_F(FindInFiles, InvalidPerlExpressionReportedOnce) {
  const std::string dir = qmtest::MakeTempDir("rif-bad");
  for (const char* name : {"/one.txt", "/two.txt", "/three.txt"}) qmtest::WriteFile(dir + name, "needle (\n");
  const struct {
    qmFRType type;
  } cases[] = {{FR_FIND_IN_FILES}, {FR_REPLACE_IN_FILES}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SearchTextFilesIn(dir);
    config->frFIFUseRegex = config->frRIFUseRegex = true;
    config->frFIFRegexType = config->frRIFRegexType = 0;
    config->frFindWhat = "needle (";
    config->frReplaceWith = "pin";
    BatchCatcher parent;
    FakeHost host;
    RunInline(c.type, parent, host);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "You have entered an invalid regular expression!");
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines) {
        EXPECT_FALSE(l.text.StartsWith("Search complete")) << l.text;
        EXPECT_FALSE(l.text.Contains("items replaced")) << l.text;
      }
    for (const char* name : {"/one.txt", "/two.txt", "/three.txt"}) EXPECT_EQ(qmtest::ReadFile(dir + name), "needle (\n");
  }
}

// A file that cannot be opened (a link whose target is gone) is reported once, by the search
// itself: a line in the output window for a find, a box for a replacement; the toolkit's own
// report, which the program would show in a message box besides, stays out. The walk goes on.
TEST_F(FindInFiles, AFileThatCannotBeOpenedIsReportedOnlyByTheSearch) {
  const std::string dir = qmtest::MakeTempDir("fif-gone");
  qmtest::WriteFile(dir + "/kept.txt", "a needle\n");
  ASSERT_EQ(::symlink((dir + "/nowhere").c_str(), (dir + "/gone.txt").c_str()), 0);
  const struct {
    qmFRType type;
  } cases[] = {{FR_FIND_IN_FILES}, {FR_REPLACE_IN_FILES}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SearchTextFilesIn(dir);
    config->frFindWhat = "needle";
    config->frReplaceWith = "needle";
    qmtest::LogRecorder log;
    BatchCatcher parent;
    FakeHost host;
    RunInline(c.type, parent, host);
    int reported = 0;
    bool keptFound = false;
    for (const auto& b : parent.batches)
      for (const auto& l : b.lines) {
        reported += l.text.Contains("gone.txt");
        keptFound |= l.file.EndsWith("kept.txt") || l.text.Contains("kept.txt");
      }
    for (const ShownBox& box : host.boxes) reported += box.text.Contains("gone.txt");
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(keptFound || c.type == FR_REPLACE_IN_FILES);
    EXPECT_EQ(log.Text(), "");
  }
}

// Replace in files writes every file through a copy: when the copy cannot be written (here the
// file size limit stands in for a full disk) the file stays as it was and is reported, and the
// walk goes on with the next file.
TEST_F(FindInFiles, ReplaceLeavesFileWhoseCopyFails) {
  const std::string big(300 * 1024, 'x');
  // Whatever way the editor rewrites files elsewhere, replace in files goes through a copy.
  const struct {
    const char* name;
    bool perl;
    qmFile::ReplaceMethod method;
  } cases[] = {{"plain", false, qmFile::ReplaceMethod::Automatic},
               {"plain, files elsewhere rewritten in place", false, qmFile::ReplaceMethod::InPlace},
               {"Perl", true, qmFile::ReplaceMethod::InPlace}};
  const qmFile::ReplaceMethod savedMethod = qmFile::replaceMethod;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmFile::replaceMethod = c.method;
    const std::string dir = qmtest::MakeTempDir("rif-full");
    const std::string bigText = "needle\n" + big + "\nneedle\n";
    qmtest::WriteFile(dir + "/big.txt", bigText);
    qmtest::WriteFile(dir + "/small.txt", "a needle\n");
    config->frRIFWhere = 5;
    config->frRIFDirectory = dir;
    config->frRIFFileType = "*.txt";
    config->frRIFMatchCase = true;
    config->frRIFUseRegex = c.perl;
    config->frRIFRegexType = c.perl ? 0 : 1;
    config->frRIFListChangedFiles = true;
    config->frFindWhat = "needle";
    config->frReplaceWith = "pin";
    BatchCatcher parent;
    FakeHost host;
    {
      // Writes past 64 KiB fail with EFBIG instead of raising the signal.
      qmtest::FileSizeLimit limit(64 * 1024);
      ASSERT_TRUE(limit.ok());
      qmFindReplace driver(&parent, &host);
      driver.DoFindReplaceCommand(FR_REPLACE_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
    }
    EXPECT_TRUE(qmtest::ReadFile(dir + "/big.txt") == bigText) << "the file whose copy failed was changed";
    EXPECT_EQ(qmtest::ReadFile(dir + "/small.txt"), "a pin\n");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Could not open file for write: " + dir + "/big.txt");
    std::set<std::string> notices;
    for (const auto& n : parent.notices) notices.insert(n.utf8_string());
    EXPECT_EQ(notices, (std::set<std::string>{dir + "/small.txt"}));
    wxString listed;
    for (const auto& batch : parent.batches)
      for (const auto& l : batch.lines)
        if (l.text.Contains(", ")) listed += l.text + "\n";
    EXPECT_EQ(listed, dir + "/small.txt, 1\n");
    // No copy is left behind.
    wxArrayString left;
    wxDir::GetAllFiles(dir, &left, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(left.size(), 2u);
  }
  qmFile::replaceMethod = savedMethod;
}

// The open project's files: its file entries (relative ones belong to the project directory,
// not to the working directory) and the files of its folder-mirroring folders, each reported
// under its own path; no summary. Without an open project nothing is searched.
TEST_F(FindInFiles, ProjectFiles) {
  const std::string dir = qmtest::MakeTempDir("fif-prj"), other = qmtest::MakeTempDir("fif-out");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p src/sub && echo needle > top.txt && echo needle > src/a.c && "
                          "echo needle > src/sub/s.c && echo hay > src/b.c && echo needle > unlisted.txt")
                .exitCode,
            0);
  qmtest::WriteFile(other + "/x.txt", "a needle\n");
  qmProject::DeleteInstance();
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->CreateProject(wxString::FromUTF8(dir + "/p.prj").wc_str(), true));
  project->AddFile(nullptr, wxString::FromUTF8(dir + "/top.txt").wc_str(), true, false, nullptr);
  project->AddFile(nullptr, wxString::FromUTF8(other + "/x.txt").wc_str(), false, false, nullptr);
  project->AddDynamicFolder(L"Sources", wxString::FromUTF8(dir + "/src").wc_str());
  config->frFIFWhere = 4;
  config->frFIFDirectory = "/nowhere";
  const std::string cwd = wxGetCwd().utf8_string();
  ASSERT_TRUE(wxSetWorkingDirectory("/"));
  const auto lines = Run();
  const std::string after = wxGetCwd().utf8_string();
  wxSetWorkingDirectory(wxString::FromUTF8(cwd));
  EXPECT_EQ(after, "/");
  EXPECT_EQ(FoundFiles(lines),
            (std::set<std::string>{dir + "/top.txt", other + "/x.txt", dir + "/src/a.c", dir + "/src/sub/s.c"}));
  for (const auto& l : lines) EXPECT_FALSE(l.text.StartsWith("Search complete")) << l.text;

  project->CloseProject(false);
  EXPECT_TRUE(FoundFiles(Run()).empty());
  qmProject::DeleteInstance();
}
