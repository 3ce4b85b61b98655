// Sort runs from the main window over real documents and views, the system's sort in a process
// group of its own: every document locked while it runs, results put back as one undo step, a
// cancel that stops the whole group and leaves every file as it was, two runs side by side.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include <wx/app.h>
#include <wx/dir.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmGNUSortData.h"
#include "qmMain.h"
#include "qmSortProcess.h"
#include "qmSortScript.h"
#include "EncodingLookup.h"
#include "UnicodeConverter.h"
#include "commandid.h"
#include "dlgAdvancedGNUSortOptions.h"
#include "qmView.h"

namespace {

struct SortProcessFakeRows : qmSortProcessRows {
  std::vector<std::pair<long, wxString>> rows;
  std::set<long> everSeen;
  void AddRow(long pid, const wxString& command) override {
    rows.push_back({pid, command});
    everSeen.insert(pid);
  }
  void RemoveRow(long pid) override {
    rows.erase(std::remove_if(rows.begin(), rows.end(), [pid](auto& r) { return r.first == pid; }), rows.end());
  }
};

std::string SortProcessLines(int count, unsigned seed) {
  std::string text;
  unsigned x = seed;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    text += "line " + std::to_string((x >> 8) % 1000000) + " " + std::to_string(i) + "\n";
  }
  return text;
}

std::string SortProcessSorted(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Whether any process of the group is left.
bool SortProcessGroupAlive(long pgid) { return kill(-pid_t(pgid), 0) == 0 || errno != ESRCH; }

class SortProcessTest : public ::testing::Test {
 protected:
  std::string dir, temp;
  std::string oldTmp;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  SortProcessFakeRows rows;
  std::vector<wxString> output;

  void SetUp() override {
    dir = qmtest::MakeTempDir("sortproc");
    temp = qmtest::MakeTempDir("sortproc-temp");
    if (const char* t = std::getenv("TMPDIR")) oldTmp = t;
    setenv("TMPDIR", temp.c_str(), 1);
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    qmConfig::Init("", "");
    manager = new qmDocManager;
    frame = qmCreateMainWindow(manager, true);
    ASSERT_NE(frame, nullptr);
    frame->SetSortProcessRows(&rows);
    wxTheApp->SetTopWindow(frame);
    qmtest::ShowOnScreen(frame, 300);
    qmSetSortOutput([this](const wxString& text) { output.push_back(text); });
  }
  void TearDown() override {
    qmSetSortOutput(nullptr);
    if (manager) {
      for (wxDocument* doc : manager->GetDocumentsVector()) doc->Modify(false);  // no save question
      manager->CloseDocuments(true);
    }
    if (frame) {
      frame->SetSortProcessRows(nullptr);
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
    qmConfig::Cleanup();
    if (oldTmp.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", oldTmp.c_str(), 1);
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
    qmtest::Settle(200);
    return doc;
  }
  qmView* ViewOf(qmDocument* doc) { return dynamic_cast<qmView*>(doc->GetFirstQMView()); }
  // The document's text as it would be saved: pending edits written, the working file read.
  std::string Text(qmDocument* doc) {
    doc->UpdateFile();
    return qmtest::ReadFile(doc->GetWorkingFile().GetPath().utf8_string());
  }
  bool WaitForRuns(int ms = 20000) {
    qmtest::RunLoopUntil([this] { return frame->RunningSorts() == 0; }, std::chrono::milliseconds(ms));
    return frame->RunningSorts() == 0;
  }
  // The files of runs: in the session's temporary folder, where a run makes them, other than the
  // open documents' working copies, and any file in the user's temporary folder (TMPDIR), where
  // no run may make one.
  size_t TempFiles() { return SessionFiles().size() + UserTempFiles().size(); }
  std::vector<wxString> SessionFiles() {
    wxArrayString files;
    wxDir::GetAllFiles(qmConfig::Instance()->TempPath(false), &files);
    std::vector<wxString> runs;
    for (const wxString& file : files) {
      bool working = false;
      for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* d = dynamic_cast<qmDocument*>(doc)) working = working || d->GetWorkingFile().GetPath() == file;
      if (!working) runs.push_back(file);
    }
    return runs;
  }
  std::vector<wxString> UserTempFiles() {
    wxArrayString files;
    wxDir::GetAllFiles(wxString::FromUTF8(temp), &files);
    return std::vector<wxString>(files.begin(), files.end());
  }
  // While a run goes on: its results file and script are in the session's temporary folder
  // (with the merge output of a merge run: `runFiles` in all), nothing is in TMPDIR.
  void ExpectRunFilesInTheSessionFolder(qmDocument* doc, size_t runFiles) {
    auto* process = dynamic_cast<qmSortProcess*>(doc->GetSortProcess());
    ASSERT_NE(process, nullptr);
    const wxString session = qmConfig::Instance()->TempPath(true);
    const qmSortRun& run = process->Run();
    EXPECT_TRUE(run.ResultsPath().StartsWith(session)) << run.ResultsPath();
    EXPECT_TRUE(run.ScriptPath().StartsWith(session)) << run.ScriptPath();
    // The sorted outputs, beside working copies kept in that folder too, are the sort's own.
    const std::vector<wxString> files = SessionFiles();
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const wxString& f) { return !f.EndsWith(".sorted"); }),
              long(runFiles));
    EXPECT_TRUE(UserTempFiles().empty()) << UserTempFiles()[0];
  }
};

// Sort All Files: both documents locked (read-only, the bar in their views) while the sort runs,
// then each gets its sorted text as one undo step; the summary names both.
TEST_F(SortProcessTest, AllFilesLockedThenSortedAsOneUndoStep) {
  const std::string a = SortProcessLines(3000, 1), b = SortProcessLines(2000, 2) + "no final end";
  qmDocument* first = OpenFile("a.txt", a);
  qmDocument* second = OpenFile("b.txt", b);
  ASSERT_TRUE(first && second);
  qmGNUSortData settings;
  settings.scope = 1;
  ASSERT_TRUE(frame->Sort(settings));
  ExpectRunFilesInTheSessionFolder(first, 2);
  for (qmDocument* doc : {first, second}) {
    EXPECT_TRUE(doc->IsReadOnly());
    ASSERT_NE(doc->GetSortProcess(), nullptr);
    EXPECT_TRUE(doc->GetSortProcess()->SortsAllOpenFiles());
    EXPECT_TRUE(ViewOf(doc)->HasNotification());
  }
  ASSERT_EQ(rows.rows.size(), 1u);
  ASSERT_TRUE(WaitForRuns());
  EXPECT_TRUE(rows.rows.empty());
  for (qmDocument* doc : {first, second}) {
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(doc->GetSortProcess(), nullptr);
    EXPECT_FALSE(ViewOf(doc)->HasNotification());
  }
  EXPECT_EQ(Text(first), SortProcessSorted(a));
  std::string sortedB = SortProcessSorted(b);
  sortedB.pop_back();  // the end added for the sort goes again
  EXPECT_EQ(Text(second), sortedB);
  ASSERT_EQ(output.size(), 1u);
  EXPECT_NE(output[0].Find("a.txt"), wxNOT_FOUND);
  EXPECT_NE(output[0].Find("b.txt"), wxNOT_FOUND);
  first->UndoRedo(ViewOf(first), true);
  EXPECT_EQ(Text(first), a) << "one undo restores the file";
  EXPECT_EQ(TempFiles(), 0u);
}

// A selection of lines is sorted in place; one undo gives the file back.
TEST_F(SortProcessTest, SelectionSortedInPlace) {
  // Lines 10 to 20 of 30 selected: they are sorted where they stand, the rest stays.
  const std::string text = SortProcessLines(30, 11);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at) + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  std::string middle;
  for (int i = 9; i < 20; ++i) middle += lines[size_t(i)];
  std::string want;
  for (int i = 0; i < 9; ++i) want += lines[size_t(i)];
  want += SortProcessSorted(middle);
  for (int i = 20; i < 30; ++i) want += lines[size_t(i)];
  qmDocument* doc = OpenFile("sel.txt", text);
  ASSERT_TRUE(doc);
  qmViewCore& core = ViewOf(doc)->Core();
  const unsigned pane = core.ActivePane();
  core.SetSelectPosOnPane(pane, core.GetOffsetOfLineOnPane(pane, 9), core.GetOffsetOfLineOnPane(pane, 20), true, true,
                          true, true, true);
  // With no output hook the summary goes to the main window's output page.
  qmSetSortOutput(nullptr);
  ASSERT_TRUE(frame->Sort(qmGNUSortData()));
  ASSERT_TRUE(WaitForRuns());
  ASSERT_NE(want, text);
  EXPECT_EQ(Text(doc), want);
  ASSERT_NE(frame->GetOutputPage(), nullptr);
  const wxString shown = frame->GetOutputPage()->AllLinesText();
  EXPECT_NE(shown.Find("SORT SUCCESSFUL:"), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("sel.txt"), wxNOT_FOUND) << shown;
  doc->UndoRedo(ViewOf(doc), true);
  EXPECT_EQ(Text(doc), text);
}

// Whole documents of several encodings and line ends sorted from the main window: each
// document's text afterwards is the system's sort of the same lines, in the document's own
// encoding and line ends, and without a final line end when the file had none; one undo gives
// the file back, also one larger than a view's segment, whose old text comes from the file.
TEST_F(SortProcessTest, DocumentsComeBackInTheirOwnEncodingAndLineEnds) {
  std::string lines;
  for (int i = 0; i < 30000; ++i) lines += std::to_string((i * 7919) % 100003) + " r\xc3\xa9sum\xc3\xa9 " + std::to_string(i) + "\n";
  // The system's sort of the bytes with the options of default settings.
  auto sorted = [this](const std::string& bytes) {
    qmtest::WriteFile(dir + "/ref.in", bytes);
    const std::string options = CreateGNUSortCommandLineOptions(qmGNUSortData()).utf8_string();
    EXPECT_EQ(std::system(("sort " + options + " -- '" + dir + "/ref.in' > '" + dir + "/ref.out'").c_str()), 0);
    return qmtest::ReadFile(dir + "/ref.out");
  };
  auto replaceAll = [](std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
  };
  const std::string want = sorted(lines);
  // Larger than a view's segment: the old text for the undo step and the sorted text come
  // through the file.
  std::string large;
  for (int i = 0; i < 150000; ++i)
    large += std::to_string((i * 7919) % 100003) + " r\xc3\xa9sum\xc3\xa9 " + std::to_string(i) + "\n";
  const std::string largeWant = sorted(large);
  struct Case {
    const char* name;
    const char* encoding;  // opened in; null: found from the bytes
    std::string bytes;
    std::string expect;  // the working file afterwards
  };
  const std::string latin = "\xe9t\xe9\n\xe0 la\nz\xfc\nabc\n";
  const std::string latinSorted = sorted(latin);
  std::wstring wide = wxString::FromUTF8(lines).ToStdWstring(), wideWant = wxString::FromUTF8(want).ToStdWstring();
  std::wstring largeWide = wxString::FromUTF8(large).ToStdWstring();
  std::wstring largeWideWant = wxString::FromUTF8(largeWant).ToStdWstring();
  auto utf16le = [](const std::wstring& w) {
    std::string out = "\xff\xfe";
    for (wchar_t c : w) {
      out += char(c & 0xff);
      out += char((c >> 8) & 0xff);
    }
    return out;
  };
  const std::vector<Case> cases = {
      {"LF, no final line end", nullptr, lines.substr(0, lines.size() - 1), want.substr(0, want.size() - 1)},
      {"CR line ends", nullptr, replaceAll(lines, '\n', '\r'), replaceAll(want, '\n', '\r')},
      {"windows-1252", "WIN-1252", latin, latinSorted},
      {"UTF-16LE with its mark", nullptr, utf16le(wide), utf16le(wideWant)},
      {"UTF-8 beyond the segment", nullptr, large, largeWant},
      // A zero byte in a line: the lines after it come back too.
      {"a zero byte", nullptr, std::string("zzz\na\0b\n", 8) + lines, sorted(std::string("zzz\na\0b\n", 8) + lines)},
      {"UTF-16LE beyond the segment", nullptr, utf16le(largeWide), utf16le(largeWideWant)},
  };
  qmConfig* config = qmConfig::Instance();
  const qmFileEncoding openDefault = config->defaultOpenFileEncoding;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.encoding) config->defaultOpenFileEncoding = GetEncodingIdFromCommonName(wxString::FromUTF8(c.encoding));
    qmDocument* doc = OpenFile("enc" + std::to_string(n++) + ".txt", c.bytes);
    config->defaultOpenFileEncoding = openDefault;
    ASSERT_TRUE(doc);
    static_cast<wxDocManager*>(manager)->ActivateView(ViewOf(doc), true);
    ASSERT_TRUE(frame->Sort(qmGNUSortData()));
    ASSERT_TRUE(WaitForRuns());
    const std::string got = Text(doc);
    EXPECT_TRUE(got == c.expect) << got.size() << " bytes, want " << c.expect.size() << "; first differs at "
                                 << std::distance(got.begin(), std::mismatch(got.begin(), got.end(), c.expect.begin(), c.expect.end()).first);
    EXPECT_EQ(TempFiles(), 0u);
    // One undo step gives the file back as it was.
    doc->UndoRedo(ViewOf(doc), true);
    EXPECT_TRUE(Text(doc) == c.bytes);
    doc->Modify(false);
  }
}

// Results as new documents (named title + ".sorted", in the document's encoding and line ends)
// and a merge of three into one "Merge Results" document, with the summary in the output page;
// the documents sorted stay as they were and unlocked.
TEST_F(SortProcessTest, NewDocumentsAndAMergeThroughTheWindow) {
  qmSetSortOutput(nullptr);
  const std::string plain = "pear\napple\nfig\n";
  const std::string wide = FromUnicode(L"\ufeffz\r\nb\r\na\r\n", qmENCODING_UTF16LE);
  qmDocument* first = OpenFile("plain.txt", plain);
  qmDocument* second = OpenFile("wide.txt", wide);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(second->GetEncoding(), qmENCODING_UTF16LE);
  auto byTitle = [this](const wxString& title) -> qmDocument* {
    for (wxDocument* d : manager->GetDocumentsVector())
      if (d->GetTitle() == title) return dynamic_cast<qmDocument*>(d);
    return nullptr;
  };
  qmGNUSortData settings;
  settings.scope = 1;
  settings.outputToNewFile = true;
  ASSERT_TRUE(frame->Sort(settings));
  ASSERT_TRUE(WaitForRuns());
  qmDocument* plainSorted = byTitle("plain.txt.sorted");
  qmDocument* wideSorted = byTitle("wide.txt.sorted");
  ASSERT_TRUE(plainSorted && wideSorted);
  EXPECT_EQ(Text(plainSorted), "apple\nfig\npear\n");
  EXPECT_EQ(wideSorted->GetEncoding(), qmENCODING_UTF16LE);
  EXPECT_EQ(wideSorted->GetEOLType(), second->GetEOLType());
  EXPECT_TRUE(Text(wideSorted) == FromUnicode(L"\ufeffa\r\nb\r\nz\r\n", qmENCODING_UTF16LE));
  EXPECT_EQ(Text(first), plain);
  EXPECT_EQ(Text(second), wide);
  for (qmDocument* doc : {first, second}) {
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_FALSE(doc->IsModified());
  }
  for (qmDocument* doc : {plainSorted, wideSorted, second}) {
    doc->Modify(false);
    ASSERT_TRUE(manager->CloseDocument(doc, true));
  }

  qmDocument* third = OpenFile("more.txt", "kiwi\nbanana");
  qmDocument* fourth = OpenFile("last.txt", "cherry\n");
  ASSERT_TRUE(third && fourth);
  frame->GetOutputPage()->Clear();
  settings.outputToNewFile = false;
  settings.mergeResults = true;
  ASSERT_TRUE(frame->Sort(settings));
  ExpectRunFilesInTheSessionFolder(first, 3);
  ASSERT_TRUE(WaitForRuns());
  qmDocument* merged = byTitle("Merge Results");
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Text(merged), "apple\nbanana\ncherry\nfig\nkiwi\npear\n");
  EXPECT_EQ(Text(first), plain);
  EXPECT_EQ(Text(third), "kiwi\nbanana");
  const wxString shown = frame->GetOutputPage()->AllLinesText();
  for (const char* name : {"plain.txt", "more.txt", "last.txt"})
    EXPECT_NE(shown.Find(wxString("SORT SUCCESSFUL: ") + name), wxNOT_FOUND) << shown;
  EXPECT_NE(shown.Find("MERGE SUCCESSFUL"), wxNOT_FOUND) << shown;
  EXPECT_EQ(TempFiles(), 0u);
  merged->Modify(false);
}

// Cancel on the bar during a long sort: nothing of the process group is left, every document
// unlocked, each working file as it was, no file of the run behind.
TEST_F(SortProcessTest, CancelStopsTheWholeGroupAndRestoresEveryFile) {
  // About 35 MB; QM_SORT_CANCEL_MB sets another size for a run by hand (1024 for a gigabyte).
  const char* mb = std::getenv("QM_SORT_CANCEL_MB");
  const int lines = mb && std::atoi(mb) > 0 ? int(std::atoll(mb) * 1024 * 1024 / 23) : 1500000;
  qmConfig::Instance()->tempFileForEdit = 0;  // a working copy, with no large-file question
  qmConfig::Instance()->dialogTempOnOff = false;
  const std::string big = SortProcessLines(lines, 7) + "tail without end";
  const std::string small = "b\na";
  qmDocument* first = OpenFile("big.txt", big);
  qmDocument* second = OpenFile("small.txt", small);
  ASSERT_TRUE(first && second);
  const std::string before1 = Text(first), before2 = Text(second);
  qmGNUSortData settings;
  settings.scope = 1;
  ASSERT_TRUE(frame->Sort(settings));
  ASSERT_NE(first->GetSortProcess(), nullptr);
  ExpectRunFilesInTheSessionFolder(first, 2);
  const long pgid = first->GetSortProcess()->GetPid();
  // Cancel once the sort program itself runs in the group.
  const std::string sortInGroup = "pgrep -g " + std::to_string(pgid) + " -x sort > /dev/null";
  qmtest::RunLoopUntil([&] { return std::system(sortInGroup.c_str()) == 0; }, std::chrono::milliseconds(5000));
  EXPECT_EQ(std::system(sortInGroup.c_str()), 0) << "sort did not start";
  for (qmDocument* doc : {first, second}) {
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_TRUE(ViewOf(doc)->HasNotification());
  }
  qmtest::Settle(100);
  qmtest::ScreenshotIfAsked();  // both documents locked, the bar in view
  {
    // Closing a document the run holds is refused with a message; it stays open.
    struct Messages : qmDocumentPrompter {
      std::vector<wxString> shown;
      int AskYesNo(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
      bool LargeFilePrompt(const wxString&, wxWindow*, bool&) override { return false; }
      bool CopyWithProgress(qmCopyJob&, wxWindow*) override { return false; }
      void ShowMessage(const wxString& message, wxWindow*) override { shown.push_back(message); }
    } messages;
    qmSetDocumentLinks(&qmDocumentMainWindow(), &messages);
    EXPECT_FALSE(second->Close());
    qmSetDocumentLinks(&qmDocumentMainWindow(), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Find("small.txt"), wxNOT_FOUND) << messages.shown[0];
    const auto open = manager->GetDocumentsVector();
    EXPECT_NE(std::find(open.begin(), open.end(), second), open.end());
    EXPECT_TRUE(second->IsReadOnly());
  }
  first->CancelSort();
  ASSERT_TRUE(WaitForRuns());
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = !SortProcessGroupAlive(pgid);
    if (!gone) qmtest::Settle(10);
  }
  EXPECT_TRUE(gone) << "a process of the group is left";
  const std::string anyInGroup = "pgrep -g " + std::to_string(pgid) + " > /dev/null";
  EXPECT_NE(std::system(anyInGroup.c_str()), 0);
  for (qmDocument* doc : {first, second}) {
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(doc->GetSortProcess(), nullptr);
  }
  EXPECT_EQ(Text(first), before1);
  EXPECT_EQ(Text(second), before2);
  EXPECT_EQ(TempFiles(), 0u);
  wxArrayString besides;
  wxDir::GetAllFiles(wxFileName(first->GetWorkingFile().GetPath()).GetPath(), &besides, "*.sorted");
  EXPECT_TRUE(besides.IsEmpty());
  EXPECT_TRUE(rows.rows.empty());
}

// Two runs at once, each over its own document: their own rows and files, both results right.
TEST_F(SortProcessTest, TwoRunsAtOnce) {
  const std::string a = SortProcessLines(5000, 3), b = SortProcessLines(5000, 4);
  qmDocument* first = OpenFile("one.txt", a);
  qmDocument* second = OpenFile("two.txt", b);
  ASSERT_TRUE(first && second);
  static_cast<wxDocManager*>(manager)->ActivateView(ViewOf(first), true);
  ASSERT_TRUE(frame->Sort(qmGNUSortData()));
  static_cast<wxDocManager*>(manager)->ActivateView(ViewOf(second), true);
  ASSERT_TRUE(frame->Sort(qmGNUSortData()));
  EXPECT_EQ(rows.everSeen.size(), 2u) << "a row of its own for each run";
  ASSERT_TRUE(first->GetSortProcess() && second->GetSortProcess());
  EXPECT_NE(first->GetSortProcess(), second->GetSortProcess());
  ASSERT_TRUE(WaitForRuns());
  EXPECT_EQ(Text(first), SortProcessSorted(a));
  EXPECT_EQ(Text(second), SortProcessSorted(b));
  EXPECT_EQ(output.size(), 2u);
  EXPECT_EQ(TempFiles(), 0u);
}

}  // namespace

// The sort commands of the menu, sent to the main window, run the stored settings (here in
// reverse order) over the current document or every open one, merged for the merge command;
// Sort Options stores what its dialog was left with and sorts with it.
TEST_F(SortProcessTest, SortCommandsRunTheStoredSettings) {
  qmSetSortOutput(nullptr);
  struct Case {
    int command;
    const char* first;   // the other document afterwards
    const char* second;  // the current document afterwards
    const char* merged;  // the text of "Merge Results", or null for none
  } cases[] = {
      {ID_SORT_FILE, "b\na\nc\n", "z\ny\nx\n", nullptr},
      {ID_SORT_ALL_FILES, "c\nb\na\n", "z\ny\nx\n", nullptr},
      {ID_SORT_AND_MERGE_ALL_FILES, "b\na\nc\n", "y\nx\nz\n", "z\ny\nx\nc\nb\na\n"},
      {ID_SORT_OPTIONS, "b\na\nc\n", "x\ny\nz\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    qmConfig::Instance()->sortFileSettings = qmGNUSortData();
    qmConfig::Instance()->sortFileSettings.reverseOrder = true;
    qmConfig::Instance()->sortFileSettings.scope = 1;  // the commands set their own scope
    qmDocument* first = OpenFile("first.txt", "b\na\nc\n");
    qmDocument* second = OpenFile("second.txt", "y\nx\nz\n");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(manager->GetCurrentDocument(), second);
    bool answered = false;
    if (c.command == ID_SORT_OPTIONS) {
      // The dialog starts from the stored settings; it is accepted set to the current document
      // in the usual order.
      wxTheApp->CallAfter([&answered] {
        for (wxWindow* window : wxTopLevelWindows)
          if (auto* dialog = dynamic_cast<dlgAdvancedGNUSortOptions*>(window)) {
            answered = dialog->workingSettings.reverseOrder;
            dialog->workingSettings.reverseOrder = false;
            dialog->workingSettings.scope = 0;
            dialog->EndModal(wxID_OK);
          }
      });
    }
    wxCommandEvent command(wxEVT_MENU, c.command);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    ASSERT_TRUE(WaitForRuns());
    EXPECT_EQ(Text(first), c.first);
    EXPECT_EQ(Text(second), c.second);
    qmDocument* merged = nullptr;
    for (wxDocument* d : manager->GetDocumentsVector())
      if (d->GetTitle() == "Merge Results") merged = dynamic_cast<qmDocument*>(d);
    EXPECT_EQ(merged != nullptr, c.merged != nullptr);
    if (merged && c.merged) EXPECT_EQ(Text(merged), c.merged);
    if (c.command == ID_SORT_OPTIONS) {
      EXPECT_TRUE(answered);
      EXPECT_FALSE(qmConfig::Instance()->sortFileSettings.reverseOrder);
      EXPECT_EQ(qmConfig::Instance()->sortFileSettings.scope, 0);
    } else {
      EXPECT_TRUE(qmConfig::Instance()->sortFileSettings.reverseOrder);
    }
    for (wxDocument* doc : manager->GetDocumentsVector()) doc->Modify(false);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}
