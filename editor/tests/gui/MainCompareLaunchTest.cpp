// The compare command at the main window: the paths it proposes, the launch dialog it holds, and
// the compare program it starts, seen through a stand-in program that writes down its argument
// vector, and once through the real compare program.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "qmCompareLaunch.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmView.h"
#include "qmWorkingCopy.h"

namespace {

// Every prompt is answered in code, so no test stops at a modal window: the two questions get
// wxNO, a large file is let through, and messages are kept in arrival order for exact comparison.
class CmpLaunchPrompter : public qmDocumentPrompter {
 public:
  std::vector<wxString> notices;
  int AskYesNo(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool& disable) override {
    disable = false;
    return true;
  }
  // The copy job runs to its end inside this call, and its own result goes back to the caller.
  bool CopyWithProgress(qmCopyJob& job, wxWindow*) override { return job.Run(); }
  void ShowMessage(const wxString& message, wxWindow*) override { notices.push_back(message); }
  void ShowNotice(const wxString& message, const wxString& caption, long, wxWindow*) override {
    // Stored as "caption: message", while ShowMessage stores its text alone, so an expected string
    // also pins down the caption.
    notices.push_back(caption + ": " + message);
  }
  int AskSaveChanges(const wxString&, const wxString&, wxWindow*) override { return wxNO; }
};

// Declared ahead because the dialog holds a reference to the parts and the parts create the
// dialog; the dialog's member bodies follow once both types are complete.
struct CmpLaunchParts;

// The launch dialog: it keeps what it was given.
class CmpLaunchDialog : public qmCompareLaunchDialog {
 public:
  explicit CmpLaunchDialog(CmpLaunchParts& parts);
  ~CmpLaunchDialog() override;
  void SetPaths(const wxString& first, const wxString& second, const wxString& third) override;
  void SetFiles(bool files) override;
  void LoadSaveSetting() override {}
  void ShowModeless() override;
  // The records live outside the dialog, so a test can still read them after the dialog has been
  // destroyed.
  CmpLaunchParts& parts;
};

// made counts every dialog created, live those not yet destroyed, and shown the ShowModeless
// calls. After one replacement they read made 2, live 1, shown 2. A kind of -1 means no dialog has
// been requested.
struct CmpLaunchParts : qmMainAppParts {
  int made = 0, live = 0, shown = 0, kind = -1;
  bool files = false;
  std::vector<std::string> paths;
  qmDialogPlacement placement;
  // Ownership passes to the caller with the unique_ptr, so live falling back to 0 shows that the
  // main window has let its dialog go.
  std::unique_ptr<qmCompareLaunchDialog> MakeCompareDialog(wxWindow*, int k, const qmDialogPlacement& p) override {
    ++made;
    kind = k;
    placement = p;
    return std::make_unique<CmpLaunchDialog>(*this);
  }
};

CmpLaunchDialog::CmpLaunchDialog(CmpLaunchParts& p) : parts(p) { ++parts.live; }
CmpLaunchDialog::~CmpLaunchDialog() { --parts.live; }
void CmpLaunchDialog::SetPaths(const wxString& first, const wxString& second, const wxString& third) {
  // The list holds three entries whatever is proposed; an empty path stays as an empty string, so
  // tests compare all three positions.
  parts.paths = {first.utf8_string(), second.utf8_string(), third.utf8_string()};
}
void CmpLaunchDialog::SetFiles(bool files) { parts.files = files; }
void CmpLaunchDialog::ShowModeless() { ++parts.shown; }

std::vector<std::string> CmpLaunchLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline keeps empty lines but adds none after the final newline. Output of "-t" followed by
  // two empty arguments therefore reads back as "-t", "", "", which is how an empty path is seen
  // to have been passed.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The fixture runs a real main window with its prompter, dialog factory and program starter
// redirected to members here. The window refers to those members, so it must be ended before the
// fixture is destroyed.
class MainCompareLaunchTest : public ::testing::Test {
 protected:
  std::string dir, stub, argvFile;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  CmpLaunchPrompter prompter;
  CmpLaunchParts parts;
  // Counts calls to the starter, whether or not the program then runs; Answer compares it before
  // and after a launch.
  int starts = 0;
  long lastPid = 0;

  void SetUp() override {
    dir = qmtest::MakeTempDir("cmplaunch");
    qmSetDocumentLinks(nullptr, &prompter);
    frame = qmtest::StartMainWindow(manager, [this](qmMain& main) {
      main.SetAppParts(&parts);
      main.SetProgramStarter([this](const std::vector<wxString>& argv) {
        ++starts;
        // The real start function is still used, so the arguments travel the real way into a new
        // process; the hook only adds the count and the process id.
        lastPid = qmStartProgramAsync(argv);
        return lastPid;
      });
    });
    ASSERT_NE(frame, nullptr);
    // The stand-in compare program: its argument vector, one per line, written in one step.
    argvFile = dir + "/argv.txt";
    stub = dir + "/stub twx";
    // printf repeats its format for each argument, with the program path first. The rename makes
    // argv.txt appear only when complete; Answer polls for its existence and could otherwise read
    // half a list.
    qmtest::WriteFile(stub, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + argvFile + ".part' && mv '" + argvFile +
                                ".part' '" + argvFile + "'\n");
    chmod(stub.c_str(), 0755);
    // A location that is set selects the configured program; tests that want the companion program
    // clear it.
    qmConfig::Instance()->compareTWxProLocation = wxString::FromUTF8(stub);
  }
  void TearDown() override {
    // The window goes first, while the prompter is still linked; only then is the link to this
    // fixture's member removed.
    qmtest::EndMainWindow(manager, frame);
    qmSetDocumentLinks(nullptr, nullptr);
  }
  // The dialog answers Compare with these options and paths; the stand-in's argument vector
  // (after the program) once it has run, empty when nothing ran.
  std::vector<std::string> Answer(uint32_t options, const std::string& first, const std::string& second,
                                  const std::string& third = std::string()) {
    // Without this, the wait below would be satisfied at once by the file of an earlier launch.
    std::remove(argvFile.c_str());
    const int before = starts;
    Launch(options, first, second, third);
    // No start means no file will ever appear, so waiting is pointless. This relies on the starter
    // having been called by the time Launch sees the dialog gone.
    if (starts == before) return {};
    qmtest::RunLoopUntil([&] { return wxFileExists(wxString::FromUTF8(argvFile)); });
    std::vector<std::string> lines = CmpLaunchLines(qmtest::ReadFile(argvFile));
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return {};
    EXPECT_EQ(lines.front(), stub);
    // The program path has been checked, so it is dropped and the expected lists begin with the
    // first switch.
    lines.erase(lines.begin());
    return lines;
  }
  // The dialog is opened and answers Compare.
  void Launch(uint32_t options, const std::string& first, const std::string& second, const std::string& third) {
    // A dialog must be held, because an answer without one is ignored. The proposed paths can be
    // empty, since the paths to compare come from the record.
    frame->InvokeCompareFileFolderDialog(true, "", "", "");
    auto* record = new COMPAREFILEFOLDER_ACTION_EVENT;
    record->paths[0] = wxString::FromUTF8(first);
    record->paths[1] = wxString::FromUTF8(second);
    record->paths[2] = wxString::FromUTF8(third);
    record->options = options;
    // 10003 is the Compare answer; 10004, used further down with a null record, closes the dialog
    // without comparing. The record is handed over with the event and is not deleted here.
    qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_COMPAREFILEFOLDER_ACTION, 10003, record);
    // The event is only queued, so the loop has to run before anything happens; the dialog's
    // destruction marks the answer as handled.
    qmtest::RunLoopUntil([&] { return parts.live == 0; });
  }
  std::string TextFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    return path;
  }
  qmDocument* Open(const std::string& path) { return qmtest::OpenThroughWindow(*frame, *manager, path); }
};

}  // namespace

TEST_F(MainCompareLaunchTest, ArgumentTableReachesTheProgramOneArgumentEach) {
  const uint32_t text2 = qmCMP_FILES | qmCMP_TWOWAY | qmCMP_TEXT;
  const uint32_t allIgnore = qmCMP_IGNORECASE | qmCMP_IGNORESPACES | qmCMP_IGNOREBLANKLINES | qmCMP_IGNORELINETERMINATORS;
  // This file would come into being only if a shell interpreted the substitution text used as a
  // path below.
  const std::string pwned = dir + "/pwned";
  const std::string spaces = dir + "/a folder/with spaces.txt", quote = dir + "/it's here.txt";
  const std::string substitution = "$(touch " + pwned + ")`touch " + pwned + "`.txt", hyphen = "-rf";
  // The rows also fix precedence: folder comparisons drop the ignore switches, and -p wins when
  // both binary flags are set. An empty third path is left out, so three-way with "/a", "/b", ""
  // gives -3 /a /b, but an empty second path remains an argument.
  struct Case {
    const char* name;
    uint32_t options;
    std::string first, second, third;
    std::vector<std::string> expected;
  } cases[] = {
      {"two-way text, ignore case and spaces", text2 | qmCMP_IGNORECASE | qmCMP_IGNORESPACES, "/Users/a/x.txt",
       "/Users/a/y.txt", "", {"-t", "-i", "-b", "/Users/a/x.txt", "/Users/a/y.txt"}},
      {"every ignore switch in order", text2 | allIgnore, "/a", "/b", "", {"-t", "-i", "-b", "-B", "-lt", "/a", "/b"}},
      {"folders two-way ignore nothing", qmCMP_FOLDERS | qmCMP_TWOWAY | allIgnore, "/d1", "/d2", "",
       {"-d", "/d1", "/d2"}},
      {"folders three-way recursive", qmCMP_FOLDERS | qmCMP_THREEWAY | qmCMP_RECURSIVE | allIgnore, "/d1", "/d2",
       "/d3", {"-w", "-r", "/d1", "/d2", "/d3"}},
      {"binary and smart binary", qmCMP_FILES | qmCMP_BINARY | qmCMP_SMARTBINARY, "/a", "/b", "", {"-p", "/a", "/b"}},
      {"smart binary ignoring case", qmCMP_FILES | qmCMP_SMARTBINARY | qmCMP_IGNORECASE, "/a", "/b", "",
       {"-x", "-i", "/a", "/b"}},
      {"three-way, empty third", qmCMP_FILES | qmCMP_THREEWAY, "/a", "/b", "", {"-3", "/a", "/b"}},
      {"three-way", qmCMP_FILES | qmCMP_THREEWAY, "/a", "/b", "/c", {"-3", "/a", "/b", "/c"}},
      {"two-way leaves the third out", text2, "/a", "/b", "/c", {"-t", "/a", "/b"}},
      {"empty second path still passed", text2, "", "", "/c", {"-t", "", ""}},
      {"spaces and a quote", text2, spaces, quote, "", {"-t", spaces, quote}},
      // A leading hyphen would make the path a switch: it arrives as the same file, "./-rf".
      {"substitution and a leading hyphen", text2, substitution, hyphen, "", {"-t", substitution, "./" + hyphen}},
  };
  for (const Case& c : cases) EXPECT_EQ(Answer(c.options, c.first, c.second, c.third), c.expected) << c.name;
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(pwned)));

  // One path alone starts nothing, silently.
  const int before = starts;
  // Differs from the table row with both paths empty, which does start the program with two empty
  // arguments.
  EXPECT_TRUE(Answer(text2, "/only/one", "").empty());
  EXPECT_EQ(starts, before);
  EXPECT_TRUE(prompter.notices.empty());
}

TEST_F(MainCompareLaunchTest, WorkingCopyPassesTheFileAndItsWorkingCopyOnly) {
  const std::string file = TextFile("work.txt", "one\ntwo\n");
  qmDocument* doc = Open(file);
  ASSERT_NE(doc, nullptr);
  const std::string working = doc->GetWorkingFile().GetPath().utf8_string();
  ASSERT_FALSE(working.empty());
  // Counted after the first file is open, so any later increase would come from the compare
  // command itself.
  const size_t documents = manager->GetDocumentsVector().size();
  const std::string other = TextFile("other.txt", "x\n");
  // The working copy flag overrides both the three-way flag and the other paths: the second
  // argument becomes the document's working file and the third disappears.
  EXPECT_EQ(Answer(qmCMP_FILES | qmCMP_THREEWAY | qmCMP_WORKINGCOPY, file, other, "/third.txt"),
            (std::vector<std::string>{"-t", file, working}));
  qmtest::Settle(200);
  // The second file is not opened.
  EXPECT_EQ(manager->GetDocumentsVector().size(), documents);
  // A first path with no open document keeps the dialog's paths.
  EXPECT_EQ(Answer(qmCMP_FILES | qmCMP_WORKINGCOPY, "/not/open.txt", "/b.txt"),
            (std::vector<std::string>{"-t", "/not/open.txt", "/b.txt"}));
}

TEST_F(MainCompareLaunchTest, HighlightedTextArrivesAsUtf8FilesOfTheSession) {
  const std::string left = "Zoë café naïve € 😀 ok\nsecond line\n", right = "plain ASCII\n";
  // The left file starts with a three-byte UTF-8 mark that is not part of the expected text; the
  // right file has none.
  const std::string a = TextFile("left.txt", "\xEF\xBB\xBF" + left), b = TextFile("right.txt", right);
  qmDocument* docA = Open(a);
  qmDocument* docB = Open(b);
  ASSERT_TRUE(docA && docB);
  auto* viewA = dynamic_cast<qmView*>(docA->GetFirstQMView());
  auto* viewB = dynamic_cast<qmView*>(docB->GetFirstQMView());
  ASSERT_TRUE(viewA && viewB);
  // Offsets count bytes, not characters: the selection starts at 3, just past the mark, and runs
  // for left.size() bytes, in which "ë" counts as two.
  viewA->SelectFound(3, 3 + int64_t(left.size()));
  viewB->SelectFound(0, int64_t(right.size()));
  ASSERT_EQ(viewA->GetSelText().utf8_string(), left);

  const std::vector<std::string> args = Answer(qmCMP_FILES | qmCMP_HIGHLIGHTED, a, b);
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "-t");
  const std::string session = qmConfig::Instance()->TempPath(true).utf8_string();
  const std::pair<std::string, std::string> expected[] = {{args[1], left}, {args[2], right}};
  for (const auto& [path, bytes] : expected) {
    // rfind with position 0 can match only at the start, so this tests that the path begins with
    // the session's temporary folder.
    EXPECT_EQ(path.rfind(session, 0), 0u) << path;
    EXPECT_EQ(qmtest::ReadFile(path), bytes) << path;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask strips the file type bits; what remains must be read and write for the owner alone,
    // since the file holds document text.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << path;
  }
  const std::string sample = TextFile("sample.txt", left);
  if (qmtest::HaveProgram("cmp")) {
    EXPECT_EQ(qmtest::Run({"cmp", args[1], sample}).exitCode, 0);
  }

  // A file without a selection: the message, and nothing started.
  viewB->SelectFound(0, 0);
  const int before = starts;
  EXPECT_TRUE(Answer(qmCMP_FILES | qmCMP_HIGHLIGHTED, a, b).empty());
  EXPECT_EQ(starts, before);
  ASSERT_EQ(prompter.notices.size(), 1u);
  EXPECT_EQ(prompter.notices[0], "Quillmark: In order to use the feature 'Compare highlited text', text must be "
                                 "highlighted in each file to be compared.");
}

TEST_F(MainCompareLaunchTest, MissingConfiguredProgramIsReported) {
  qmConfig::Instance()->compareTWxProLocation = wxString::FromUTF8(dir + "/no-such-twx");
  // Launch is called directly because no program will run to write the file that Answer reads.
  Launch(qmCMP_FILES | qmCMP_TWOWAY, "/a", "/b", "");
  qmtest::Settle(100);
  ASSERT_EQ(prompter.notices.size(), 1u);
  EXPECT_EQ(prompter.notices[0], "Quillmark: Unable to execute twx");
}

TEST_F(MainCompareLaunchTest, CommandProposesCurrentThenNewestFramesAndHoldsOneDialog) {
  std::vector<std::string> files;
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
    files.push_back(TextFile(name, std::string(name) + "\n"));
    ASSERT_NE(Open(files.back()), nullptr);
  }
  // b comes forward again: it is current, d and c are the newest other frames.
  Open(files[1]);
  // Activation arrives through the event loop; issuing the command before b is current could
  // propose a different order.
  qmtest::RunLoopUntil([&] {
    auto* doc = manager->GetCurrentDocument();
    return doc && doc->GetFilename().utf8_string() == files[1];
  });
  frame->ProcessCommand(ID_FILE_COMPAREFILES);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return parts.shown == 1; }));
  // files[1] is b, the current one, then files[3] is d and files[2] is c. The oldest, a, finds no
  // place among the three paths.
  EXPECT_EQ(parts.paths, (std::vector<std::string>{files[1], files[3], files[2]}));
  EXPECT_TRUE(parts.files);
  EXPECT_EQ(parts.kind, 0);  // a configured program
  EXPECT_EQ(parts.placement.id, 10105);
  EXPECT_EQ(parts.placement.title, "Compare Files/Folders");

  // A second request while the dialog is open replaces it: one dialog, the one that answers.
  frame->OnCompareFileFolders();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return parts.shown == 2; }));
  EXPECT_EQ(parts.made, 2);
  EXPECT_EQ(parts.live, 1);
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_COMPAREFILEFOLDER_ACTION, 10004, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return parts.live == 0; }));
  EXPECT_EQ(frame->GetCompareDialog(), nullptr);
  // An answer with no dialog held is ignored.
  auto* late = new COMPAREFILEFOLDER_ACTION_EVENT;
  late->paths[0] = "/a", late->paths[1] = "/b";
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_COMPAREFILEFOLDER_ACTION, 10003, late);
  // There is no event to wait for when nothing should happen, so the loop simply runs for a while
  // before the count is checked.
  qmtest::Settle(200);
  EXPECT_EQ(starts, 0);

  // The companion program is never offered a third path.
  qmConfig::Instance()->compareTWxProLocation.clear();
  frame->InvokeCompareFileFolderDialog(true, "/a", "/b", "/c");
  EXPECT_EQ(parts.kind, 2);
  EXPECT_EQ(parts.paths, (std::vector<std::string>{"/a", "/b", ""}));
}

// A remote document is proposed by its account and remote path and compared through its local
// working copy, never as a local file of its remote name.
TEST_F(MainCompareLaunchTest, RemoteDocumentsAreComparedThroughTheirWorkingCopies) {
  const std::string local = TextFile("local.txt", "x\n");
  const std::string copy = TextFile("downloaded.txt", "remote text\n");
  ASSERT_NE(Open(local), nullptr);
  bool background = false;
  qmDocument* remote =
      manager->CreateRemoteDocument(wxString::FromUTF8(copy), "/pub/r.txt", "/pub/r.txt", "acct", background, 0, 0);
  ASSERT_NE(remote, nullptr);
  remote->GetFirstView()->Activate(true);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->GetCurrentDocument() == remote; }));
  frame->ProcessCommand(ID_FILE_COMPAREFILES);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return parts.shown == 1; }));
  // The account and remote path are joined by a bar, and the third place is empty because only two
  // documents are open.
  EXPECT_EQ(parts.paths, (std::vector<std::string>{"acct|/pub/r.txt", local, ""}));
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_COMPAREFILEFOLDER_ACTION, 10004, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return parts.live == 0; }));

  const std::string working = remote->GetWorkingFile().GetPath().utf8_string();
  ASSERT_FALSE(working.empty());
  const uint32_t text2 = qmCMP_FILES | qmCMP_TWOWAY | qmCMP_TEXT;
  // The name is resolved to the working copy in either position, so both orders are tried.
  EXPECT_EQ(Answer(text2, "acct|/pub/r.txt", local), (std::vector<std::string>{"-t", working, local}));
  EXPECT_EQ(Answer(text2, local, "acct|/pub/r.txt"), (std::vector<std::string>{"-t", local, working}));
  // A remote file that is not open stays its name: no local file is made up for it.
  EXPECT_EQ(Answer(text2, "ftps://h/pub/other.txt", local),
            (std::vector<std::string>{"-t", "ftps://h/pub/other.txt", local}));
}

TEST_F(MainCompareLaunchTest, CompanionProgramStartsAndComparesTwoFiles) {
  const std::string program = qmtest::BuildTreeDir() + "/bin/twinlenslite";
  // The test needs the built companion program and xdotool to find its window; without either it
  // is skipped, not failed.
  if (!wxFileExists(wxString::FromUTF8(program)) || !qmtest::HaveProgram("xdotool")) GTEST_SKIP();
  qmConfig::Instance()->compareTWxProLocation.clear();
  const std::string a = TextFile("left side.txt", "alpha\nbeta\ngamma\n");
  const std::string b = TextFile("right side.txt", "alpha\nBETA\ngamma\ndelta\n");
  Launch(qmCMP_FILES | qmCMP_TWOWAY | qmCMP_TEXT, a, b, "");
  ASSERT_EQ(starts, 1);
  // The id must be positive before it reaches kill below, where 0 or a negative value would signal
  // a whole group of processes.
  ASSERT_GT(lastPid, 0);
  // The pattern "." matches any non-empty title and xdotool prints the ids it finds, so empty
  // output means that no window is visible yet.
  const std::string search = "xdotool search --onlyvisible --pid " + std::to_string(lastPid) + " --name .";
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !qmtest::Shell(search).out.empty(); }, std::chrono::seconds(20)));
  qmtest::Settle(1500);
  if (const char* shots = getenv("QM_SHOT_DIR"))
    qmtest::Shell("import -window root '" + std::string(shots) + "/compare-launch.png'");
  // The program runs as a process of its own, so the test ends it explicitly.
  kill(lastPid, SIGTERM);
  qmtest::Settle(300);
}
