// The main window's content parser: files opened in the window get their line index from the
// parser thread, with the document's start offset, terminators and encoding; a request for
// another file aborts the running one.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "qmContentParser.h"
#include "qmDocManager.h"
#include "qmDocument.h"

namespace {

class MainContentParserTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("mainparse");
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    MainWindowFixture::TearDown();
  }
  // The index the document holds once no parse of its working file is pending.
  const ContentParserOutput* IndexOf(qmDocument* doc) {
    const wxString working = doc->GetWorkingFile().GetPath();
    qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working) && doc->GetLineIndex().GetLineInfo(); },
                         std::chrono::milliseconds(10000));
    return doc->GetLineIndex().GetLineInfo();
  }
  // A request for a file of 4 GiB taking no disk; an empty path when it cannot be made.
  ContentParserInput LongParse() {
    ContentParserInput input;
    const std::string sparse = dir + "/sparse";
    const int fd = ::open(sparse.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0) return input;
    const bool sized = ::ftruncate(fd, 4LL << 30) == 0;
    ::close(fd);
    if (sized) input.path = wxString::FromUTF8(sparse);
    input.eolType = 1;
    return input;
  }
};

// The window is made by the test itself, whose first steps run before the window is drawn.
class MainContentParserFirstDrawTest : public MainContentParserTest {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("mainparse");
  }
};

std::string Repeat(const std::string& unit, long long n) {
  std::string s;
  s.reserve(unit.size() * n);
  for (long long i = 0; i < n; ++i) s += unit;
  return s;
}

// 1,000,001 lines: more than the parser's table holds, so its index keeps every tenth line (the
// document's own index would keep every line): what arrives is the thread's.
TEST_F(MainContentParserTest, OpenedFilesGetTheThreadsIndexReadAsTheDocumentReadsThem) {
  constexpr long long kLines = 1000001;
  const struct {
    const char* name;
    std::string bytes;
    long long firstLine;  // after the byte-order mark
    long long unit;       // bytes of one terminator
  } rows[] = {
      {"lf.txt", Repeat("\n", kLines), 0, 1},
      {"cr-utf8-mark.txt", "\xEF\xBB\xBF" + Repeat("\r", kLines), 3, 1},
      {"lf-utf16le.txt", std::string("\xFF\xFE", 2) + Repeat(std::string("\n\0", 2), kLines), 2, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, row.name, row.bytes);
    ASSERT_NE(doc, nullptr);
    const ContentParserOutput* index = IndexOf(doc);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->filePath, doc->GetWorkingFile().GetPath());
    EXPECT_EQ(index->lineCount, kLines);
    EXPECT_EQ(index->step, 10);
    EXPECT_EQ(index->parsedEnd, static_cast<long long>(row.bytes.size()));
    ASSERT_EQ(index->offsets.size(), 100001u);
    EXPECT_EQ(index->offsets[0], row.firstLine);
    EXPECT_EQ(index->offsets[1], row.firstLine + 10 * row.unit);
    EXPECT_EQ(index->offsets.back(), row.firstLine + 1000000 * row.unit);
    // The document answers line questions from it.
    EXPECT_EQ(doc->GetLineIndex().GetOffsetOfLine(25, false), row.firstLine + 25 * row.unit);
  }
}

TEST_F(MainContentParserTest, RequestForAnotherFileAbortsTheRunningParse) {
  // A parse long enough to be running when the next request comes.
  const ContentParserInput longOne = LongParse();
  ASSERT_FALSE(longOne.path.empty());
  frame->ParseFile(longOne);
  EXPECT_TRUE(frame->IsParsePending(longOne.path));

  const auto started = std::chrono::steady_clock::now();
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "b.txt", Repeat("b\n", 1000001));
  ASSERT_NE(doc, nullptr);
  const ContentParserOutput* index = IndexOf(doc);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->step, 10);
  EXPECT_EQ(index->lineCount, 1000001);
  // The long parse ended without a result and its request is over; the whole took far less than
  // a read of 4 GiB would.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !frame->IsParsePending(longOne.path); }));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
}

// The first window's parses wait for its first drawing: a file the start opens before it is
// parsed once the window is on the screen, and gets the thread's index as any other file.
TEST_F(MainContentParserFirstDrawTest, AFileOpenedBeforeTheFirstDrawingIsParsedOnceTheWindowIsOnTheScreen) {
  frame = qmCreateMainWindow(manager, true);
  ASSERT_NE(frame, nullptr);
  wxTheApp->SetTopWindow(frame);
  EXPECT_TRUE(frame->ParsesHeld());
  const std::string path = dir + "/a.txt";
  qmtest::WriteFile(path, Repeat("a\n", 1000001));
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  ASSERT_NE(doc, nullptr);
  const wxString working = doc->GetWorkingFile().GetPath();
  EXPECT_TRUE(frame->IsParsePending(working));
  EXPECT_TRUE(frame->ParsesHeld());
  EXPECT_EQ(doc->GetLineIndex().GetLineInfo(), nullptr);

  qmtest::ShowOnScreen(frame, 100);
  EXPECT_FALSE(frame->ParsesHeld());
  const ContentParserOutput* index = IndexOf(doc);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->filePath, working);
  EXPECT_EQ(index->lineCount, 1000001);
  EXPECT_EQ(index->step, 10);
  EXPECT_EQ(doc->GetLineIndex().GetOffsetOfLine(25, false), 50);
}

// A window never shown holds nothing: its requests go to the parser at once.
TEST_F(MainContentParserFirstDrawTest, AHiddenWindowParsesAtOnce) {
  frame = qmCreateMainWindow(manager, false);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->ParsesHeld());
}

// A window that is not drawn soon (kept hidden here, as a window manager may keep a window
// minimized) does not hold its parses for ever: they go to the parser after the longest wait.
TEST_F(MainContentParserFirstDrawTest, ParsesHeldForAWindowNeverDrawnGoAfterTheLongestWait) {
  frame = qmCreateMainWindow(manager, false);
  ASSERT_NE(frame, nullptr);
  wxTheApp->SetTopWindow(frame);
  // The wait is counted from the hold, however long the file takes to open after it.
  const auto start = std::chrono::steady_clock::now();
  frame->HoldParsesUntilFirstDraw();
  // Over the size below which a file with a view gets no index built in the background.
  const std::string path = dir + "/a.txt";
  qmtest::WriteFile(path, Repeat("a\n", 205001));
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(frame->ParsesHeld());
  EXPECT_TRUE(frame->IsParsePending(doc->GetWorkingFile().GetPath()));
  const ContentParserOutput* index = IndexOf(doc);
  ASSERT_NE(index, nullptr);
  EXPECT_FALSE(frame->ParsesHeld());
  // The toolkit's timer runs out no sooner than its time after it was started (a few
  // milliseconds' leeway for the clocks' rounding).
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(qmMain::kParseHoldMaxMs - 5));
  EXPECT_EQ(index->lineCount, 205001);
}

// The window closes while a parse runs: the thread stops within one block and nothing reaches
// the gone window.
TEST_F(MainContentParserTest, ClosingTheWindowStopsARunningParse) {
  const ContentParserInput longOne = LongParse();
  ASSERT_FALSE(longOne.path.empty());
  frame->ParseFile(longOne);
  qmtest::Settle(50);
  const auto started = std::chrono::steady_clock::now();
  manager->CloseDocuments(true);
  wxTheApp->SetTopWindow(nullptr);
  frame->Destroy();
  frame = nullptr;
  qmtest::Settle(100);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
