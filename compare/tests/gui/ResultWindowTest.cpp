// A compare's outcome on the real main window: the summary in the output window, the saved
// report (also when the write fails) and copying the output window. With TW_SHOT_DIR set the
// screen is saved.
#include <gtest/gtest.h>


#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>

#include "../CmdLineArgs.h"
#include "MainWindowFixture.h"
#include "FileSizeLimit.h"
#include "QmTest.h"
#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "TwinlensXFrame.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twResultReport.h"
#include "twSessionDetails.h"
#include "twStartupSession.h"
#include "twTextSessionRun.h"
#include "twxCmdLineProcessor.h"
#include "twxListBox.h"

namespace {

class ResultWindow : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    // What the status bar says while a message is up: the message box's own loop shows it.
    ShowMainWindow(1200, 760, [this](const wxString& text, const wxString&) {
      messages_.push_back(text);
      fieldsAtMessage_.push_back({Field(1), Field(3), Field(4)});
    });
    dir_ = qmtest::MakeTempDir("result");
  }
  // Starts a compare of the two files as the command line does; true when it ended in time.
  bool Start(const std::string& a, const std::string& b) {
    processor_ = twxCmdLineProcessor();
    if (twtest::ParseCommandLine({"-t", a, b}, processor_) != 0) return false;
    twMDIChildFrame* tab = twApplyStartupCommandLine(*main_, processor_);
    auto* run = tab ? dynamic_cast<twTextSessionRun*>(tab->GetRun()) : nullptr;
    return run && qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress" && !Field(4).empty(); },
                                       std::chrono::milliseconds(60000));
  }
  std::vector<wxString> OutputLines() const {
    std::vector<wxString> lines;
    twxListBox* out = main_->GetCurrentOutputList();
    for (long i = 0; i < out->GetItemCount(); ++i) lines.push_back(out->GetItemText(i));
    return lines;
  }

  twxCmdLineProcessor processor_;
  std::string dir_;
  std::vector<wxString> messages_;
  std::vector<std::vector<wxString>> fieldsAtMessage_;  // progress, summary and result fields
};

// Hands each piece of the report to the application's writer as it comes: a write per piece.
class PieceSink : public twReportSink {
 public:
  PieceSink(twAppHelpers* app, wxFile* file) : app_(app), file_(file) {}
  bool Text(const wxString& text) override { return text.empty() || app_->WriteResFile(file_, text, 0); }
  bool LineEnd() override { return app_->WriteResFileT(file_, L"", 1) != 0; }

 private:
  twAppHelpers* app_;
  wxFile* file_;
};

// The tab's report written piece by piece to `path`, from the same input the tab's save reads.
void WritePieceByPiece(twMDIChildFrame* tab, const std::string& path, unsigned reportType) {
  CTextModes* c = CTextModes::Of(tab);
  wxFile file;
  ASSERT_TRUE(file.Create(path, true));
  PieceSink sink(twAppHelpers::Current(), &file);
  twReportInput in;
  in.session = tab->GetSessionDetails();
  in.model = c ? c->m_pWrapper.get() : nullptr;
  in.hasController = c != nullptr;
  in.complete = c && c->AllIsHere(1);
  in.disableHeaderSeparator = twConfig::Instance()->printDisableHeaderSparator_;
  in.summary = tab->GetDiffInfoString(false, 0);
  twWriteReport(sink, in, reportType);
}

const char* const kFirst = "/usr/share/common-licenses/LGPL-2";
const char* const kSecond = "/usr/share/common-licenses/LGPL-2.1";

}  // namespace

TEST_F(ResultWindow, SummaryInOutputWindowAndReportOfARealPair) {
  if (!wxFileExists(kFirst) || !wxFileExists(kSecond)) GTEST_SKIP() << "no LGPL texts";
  ASSERT_TRUE(Start(kFirst, kSecond));
  EXPECT_EQ(Field(4), "Different");
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  const twSessionDetails* d = tab->GetSessionDetails();
  const std::vector<wxString> lines = OutputLines();
  const wxString count = wxString::Format("%d blocks diff   %lld : %lld lines diff", d->m_nDiffBlocks,
                                          static_cast<long long>(d->m_nDiffLines1Total),
                                          static_cast<long long>(d->m_nDiffLines2Total));
  bool summary = false, counts = false;
  for (const wxString& l : lines) {
    summary = summary || l == "Summary for 1 <--> 2:";
    counts = counts || l.Contains(count);
  }
  EXPECT_TRUE(summary);
  EXPECT_TRUE(counts) << count;
  EXPECT_EQ(lines.front(), wxString('=', 29));
  if (const char* shots = std::getenv("TW_SHOT_DIR")) {
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
    qmtest::Run({"import", "-window", "root", std::string(shots) + "/result-window.png"});
  }

  // The report: names, rows and the same summary; a second write gives the same bytes.
  const std::string path = dir_ + "/Result.txt";
  ASSERT_TRUE(tab->SaveResToFile(path, 0));
  const std::string report = qmtest::ReadFile(path);
  EXPECT_EQ(report.find(std::string("[ 1 ]  ") + kFirst + "\r\n[ 2 ]  " + kSecond + "\r\n"), 0u);
  EXPECT_NE(report.find(std::string(count.utf8_string())), std::string::npos);
  ASSERT_TRUE(tab->SaveResToFile(path, 0));
  EXPECT_EQ(qmtest::ReadFile(path), report);

  // A write that fails beyond the file size limit says so and leaves the old report.
  messages_.clear();
  bool written = true;
  {
    qmtest::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    written = tab->SaveResToFile(path, 0);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(messages_, std::vector<wxString>{"Cannot close temp file"});
  EXPECT_EQ(qmtest::ReadFile(path), report);
  // A folder that does not exist: the file cannot be made.
  messages_.clear();
  EXPECT_FALSE(tab->SaveResToFile(dir_ + "/missing/Result.txt", 0));
  EXPECT_EQ(messages_, std::vector<wxString>{"Cannot open temp file"});
  EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(dir_)));
}

TEST_F(ResultWindow, SavedReportEqualsThePieceByPieceWrite) {
  // A pair of many lines with characters beyond one byte, a line longer than a write block and
  // a last line without its end; and two real pairs.
  std::string a, b;
  for (int i = 0; i < 6000; ++i) {
    const std::string line = "line " + std::to_string(i) + (i % 7 ? " \xC3\xA9t\xC3\xA9" : " \xE4\xB8\x8A\xF0\x9F\x98\x80");
    a += line + "\n";
    b += (i % 50 == 3 ? line + " changed" : line) + (i % 2 ? "\r\n" : "\n");
    if (i == 2500) b += std::string(70000, 'x') + "\n";
  }
  a += "last";
  const std::string madeA = dir_ + "/a.txt", madeB = dir_ + "/b.txt";
  qmtest::WriteFile(madeA, a);
  qmtest::WriteFile(madeB, b);
  const std::pair<std::string, std::string> pairs[] = {
      {madeA, madeB}, {kFirst, kSecond}, {"/usr/share/common-licenses/GPL-2", "/usr/share/common-licenses/GPL-3"}};
  // Both byte forms, through an application object of the test's own where none is set.
  twAppHelpers own;
  twAppHelpers* const before = twAppHelpers::Current();
  twAppHelpers* app = before ? before : &own;
  twAppHelpers::SetCurrent(app);
  const int unicode = app->m_bSaveResultInUnicode;
  for (const auto& pair : pairs) {
    if (!wxFileExists(pair.first) || !wxFileExists(pair.second)) continue;
    ASSERT_TRUE(Start(pair.first, pair.second)) << pair.first;
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    for (unsigned type : {0u, 1u, 2u}) {
      for (int form : {1, 0}) {
        app->m_bSaveResultInUnicode = form;
        const std::string saved = dir_ + "/saved.txt", pieces = dir_ + "/pieces.txt";
        ASSERT_TRUE(tab->SaveResToFile(saved, type));
        WritePieceByPiece(tab, pieces, type);
        const std::string report = qmtest::ReadFile(saved);
        EXPECT_GT(report.size(), 1000u);
        EXPECT_TRUE(report == qmtest::ReadFile(pieces)) << pair.first << " type " << type << " form " << form;
      }
    }
    app->m_bSaveResultInUnicode = unicode;
  }
  twAppHelpers::SetCurrent(before);
}

TEST_F(ResultWindow, CopyPutsEachOutputLineWithCrLf) {
  main_->ClearOutputWindow(false);
  main_->WriteToOutput("one\ntwo\r\n\r\nthree", nullptr, true);
  ASSERT_EQ(OutputLines(), (std::vector<wxString>{"one", "two", "three"}));
  main_->OnOutputWinCopy();
  wxString text;
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  if (wxTheClipboard->GetData(data)) text = data.GetText();
  wxTheClipboard->Close();
  EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\n");
  // With the append setting off each write replaces the lines and has no separator.
  twConfig::Instance()->layoutAppendSummaryToOutputWindow_ = false;
  main_->WriteToOutput("four");
  twConfig::Instance()->layoutAppendSummaryToOutputWindow_ = true;
  EXPECT_EQ(OutputLines(), std::vector<wxString>{"four"});
}

// Closing a session (as the program's exit closes each one) writes the session's name list to
// the output window once its files are closed: the files' names are gone by then, so the write
// is the separator line, or the note that a file could not be opened; a binary session, which
// the close leaves alone, writes nothing.
TEST_F(ResultWindow, AClosedSessionWritesWhatItStillNamesAfterTheSeparator) {
  if (!wxFileExists(kFirst) || !wxFileExists(kSecond)) GTEST_SKIP() << "no LGPL texts";
  twConfig* config = twConfig::Instance();
  const bool appendBefore = config->layoutAppendSummaryToOutputWindow_;
  config->layoutAppendSummaryToOutputWindow_ = true;
  ASSERT_TRUE(Start(kFirst, kSecond));
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  std::vector<wxString> lines = OutputLines();
  ASSERT_GT(lines.size(), 3u);  // the compare's summary
  const wxString separator('=', 29);

  EXPECT_EQ(main_->CloseActiveSession(tab), 1);
  EXPECT_EQ(tab->GetFileName1Set(), 0);
  EXPECT_EQ(tab->GetFileName2Set(), 0);
  EXPECT_EQ(tab->ShowDiffInfo(), "\n");
  lines.push_back(separator);
  EXPECT_EQ(OutputLines(), lines);
  // The Go button is reset to what a session without files shows.
  const int closedGo = tab->GetGoState();
  tab->SetGoButtonState(2, false);
  EXPECT_EQ(tab->GetGoState(), closedGo);

  tab->GetSessionDetails()->m_bCannotOpen = 1;
  EXPECT_EQ(main_->CloseActiveSession(tab), 1);
  lines.push_back(separator);
  lines.push_back("Cannot Open File(s)");
  EXPECT_EQ(OutputLines(), lines);
  tab->GetSessionDetails()->m_bCannotOpen = 0;

  // Without appending, a write replaces the lines: the empty name list leaves none.
  config->layoutAppendSummaryToOutputWindow_ = false;
  EXPECT_EQ(main_->CloseActiveSession(tab), 1);
  EXPECT_TRUE(OutputLines().empty());
  config->layoutAppendSummaryToOutputWindow_ = true;

  main_->NewSessionBinaryMode(5);
  twMDIChildFrame* binary = main_->GetActiveSessionTab();
  ASSERT_NE(binary, nullptr);
  ASSERT_NE(binary, tab);
  main_->WriteToOutput("kept", nullptr, true);
  EXPECT_EQ(main_->CloseActiveSession(binary), 1);
  EXPECT_EQ(main_->CloseActiveSession(nullptr), 0);
  EXPECT_EQ(OutputLines(), std::vector<wxString>{"kept"});
  config->layoutAppendSummaryToOutputWindow_ = appendBefore;
}

// The saved report always describes what the panes show: paths typed and entered but not yet
// compared leave the header on the compared files; a run refused before it read the files keeps
// the last result shown and counted (status bar, summary and report); a run that fails while
// reading leaves no result: empty panes, no rows, the failure in the summary.
TEST_F(ResultWindow, TheReportDescribesTheResultThePanesShow) {
  const char* const kOther = "/usr/share/common-licenses/GPL-2";
  if (!wxFileExists(kFirst) || !wxFileExists(kSecond) || !wxFileExists(kOther)) GTEST_SKIP() << "no licence texts";
  const std::string big = dir_ + "/big-bytes";
  ASSERT_EQ(qmtest::Run({"truncate", "-s", "26214401", big}).exitCode, 0);
  const std::string header = std::string("[ 1 ]  ") + kFirst + "\r\n[ 2 ]  " + kSecond + "\r\n";
  struct Case {
    const char* what;
    int side;
    std::string path;
    bool go;
    bool resultStays;
  } cases[] = {
      {"a path entered, not compared", 1, kOther, false, true},
      {"a file over the size limit", 2, big, true, true},
      {"a missing file", 1, dir_ + "/missing", true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(Start(kFirst, kSecond));
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    CTextModes* c = CTextModes::Of(tab);
    const std::string path = dir_ + "/Result.txt";
    ASSERT_TRUE(tab->SaveResToFile(path, 0));
    const std::string before = qmtest::ReadFile(path);
    ASSERT_EQ(before.find(header), 0u);
    const wxString summary = Field(3), result = Field(4);
    const int rows = c->GetPane(1)->GetItemCount();
    ASSERT_GT(rows, 400);
    if (k.go) {
      c->SetWindowTextC(k.side, wxString::FromUTF8(k.path));
      tab->SetGoButtonState(2, false);
      wxCommandEvent go(wxEVT_TOOL, 11305);
      tab->GetEventHandler()->ProcessEvent(go);
      auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
      ASSERT_NE(run, nullptr);
      ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress"; },
                                       std::chrono::milliseconds(30000)));
      ASSERT_FALSE(messages_.empty());
      EXPECT_NE(messages_.back().Find(wxFileName(wxString::FromUTF8(k.path)).GetFullName()), wxNOT_FOUND);
      // While the message is up the status bar already tells what the run left, no progress.
      ASSERT_EQ(fieldsAtMessage_.size(), messages_.size());
      EXPECT_EQ(fieldsAtMessage_.back(), (std::vector<wxString>{"", Field(3), Field(4)}));
    } else {
      c->LoadFileText(k.side, wxString::FromUTF8(k.path), true);
    }
    // The session itself names the new file either way.
    EXPECT_EQ((k.side == 1 ? tab->GetSessionDetails()->m_szFileName1 : tab->GetSessionDetails()->m_szFileName2),
              wxString::FromUTF8(k.path));
    ASSERT_TRUE(tab->SaveResToFile(path, 0));
    const std::string after = qmtest::ReadFile(path);
    if (k.resultStays) {
      EXPECT_EQ(c->GetPane(1)->GetItemCount(), rows);
      EXPECT_EQ(Field(3), summary);
      EXPECT_EQ(Field(4), result);
      EXPECT_TRUE(after == before) << after.substr(0, 400);
    } else {
      EXPECT_EQ(c->GetPane(1)->GetItemCount(), 0);
      EXPECT_EQ(c->GetPane(2)->GetItemCount(), 0);
      EXPECT_EQ(Field(3), "");
      EXPECT_EQ(Field(4), "Nothing");
      const std::string dashes = std::string(120, '-') + "\r\n";
      const std::string want = "[ 1 ]  " + k.path + "\r\n[ 2 ]  " + kSecond + "\r\n" + dashes + dashes +
                               "Report type:All (Matching and Differences)\n \nNothing to compare" + dashes;
      EXPECT_EQ(after, want);
    }
  }
}
