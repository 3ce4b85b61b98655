// The main window's view paged through a line of real text several segments long, from the end
// of the file up to its top and back down, with the line index absent and with it arriving on
// the way: every page's rows are the file's own bytes, and each page reaches the one before it,
// so that no text between two pages goes unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <wx/filefn.h>

#include "MainWindowHost.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "QmTest.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

const char* const kLongLinePagesLicences = "/usr/share/common-licenses";

// The rows the pane shows: their file range and their characters.
struct LongLinePagesShown {
  long long from = 0, to = 0;
  std::wstring text;
};

LongLinePagesShown LongLinePagesRows(qmView* view, qmTextCtrl* c) {
  LongLinePagesShown s;
  const long long first = c->editor.firstVisibleLine;
  const long long last = std::min(c->editor.lastVisibleLine, c->lineCount - 1);
  const long long a = c->OffsetOfLine(first, false), b = c->OffsetOfLine(last + 1, false);
  s.from = view->Core().Char2FilePosOnPane(0, a);
  s.to = view->Core().Char2FilePosOnPane(0, b);
  for (long long i = a; i < b; ++i) s.text += c->lineData.text[size_t(i)];
  return s;
}

class ViewLongLinePages : public qmtest::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    MainWindowFixture::TearDown();
  }
};

// The licences, then all of them a dozen times over on one line of some 3.6 MB (their line
// ends taken out), then the licences again.
TEST_F(ViewLongLinePages, PagesUpAndDownALineOfSeveralSegmentsShowEveryByte) {
  if (!wxDirExists(kLongLinePagesLicences)) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("longlinepages");
  const std::string path = dir + "/long.txt";
  const std::string licences = std::string("cat ") + kLongLinePagesLicences + "/*";
  ASSERT_EQ(qmtest::Shell("(" + licences + "; for i in 1 2 3 4 5 6 7 8 9 10 11 12; do " + licences +
                          " | tr -d '\\n'; done; echo; " + licences + ") > '" + path + "'")
                .exitCode,
            0);
  const std::string bytes = qmtest::ReadFile(path);
  ASSERT_GT(bytes.size(), 3000000u);
  const long long size = static_cast<long long>(bytes.size());
  for (const bool arriving : {false, true}) {
    SCOPED_TRACE(arriving ? "index arriving" : "index absent");
    qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    qmTextCtrl* c = view->GetActivePane();
    ASSERT_NE(c, nullptr);
    const wxString working = doc->GetWorkingFile().GetPath();
    qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working); }, std::chrono::seconds(10));
    doc->GetLineIndex().ClearLineInfo();
    view->Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    ASSERT_EQ(doc->GetLineIndex().GetLineInfo(), nullptr);

    const auto check = [&](const LongLinePagesShown& s, int page) {
      ASSERT_LE(s.from, s.to) << "page " << page;
      ASSERT_LE(s.to, size) << "page " << page;
      const wxString expected = wxString::FromUTF8(bytes.substr(size_t(s.from), size_t(s.to - s.from)));
      ASSERT_TRUE(expected.ToStdWstring() == s.text) << "page " << page << " [" << s.from << ", " << s.to << ")";
    };
    view->Core().BottomOfFile(false);
    LongLinePagesShown prev = LongLinePagesRows(view, c);
    ASSERT_NO_FATAL_FAILURE(check(prev, 0));
    ASSERT_EQ(prev.to, size);
    int pages = 0;
    while (prev.from > 0 && pages < 100000) {
      if (++pages == 40 && arriving) {
        doc->StartContentParser();
        ASSERT_TRUE(qmtest::RunLoopUntil([&] { return doc->GetLineIndex().GetLineInfo() != nullptr; },
                                         std::chrono::seconds(20)));
      }
      ASSERT_TRUE(view->ChangePos(WXK_PAGEUP, false, false));
      const LongLinePagesShown cur = LongLinePagesRows(view, c);
      ASSERT_NO_FATAL_FAILURE(check(cur, pages));
      ASSERT_LT(cur.from, prev.from) << "page " << pages << " did not move up";
      ASSERT_GE(cur.to, prev.from) << "page " << pages << ": [" << cur.to << ", " << prev.from << ") not shown";
      prev = cur;
    }
    pages = 0;
    while (prev.to < size && pages < 100000) {
      ++pages;
      ASSERT_TRUE(view->ChangePos(WXK_PAGEDOWN, false, false));
      const LongLinePagesShown cur = LongLinePagesRows(view, c);
      ASSERT_NO_FATAL_FAILURE(check(cur, pages));
      ASSERT_GT(cur.to, prev.to) << "page " << pages << " did not move down";
      ASSERT_LE(cur.from, prev.to) << "page " << pages << ": [" << prev.to << ", " << cur.from << ") not shown";
      prev = cur;
    }
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

}  // namespace

namespace {

// Where the caret stands: its file position, its display line's and the first visible row's.
struct LongLineCaretSpot {
  long long caret = 0, row = 0, top = 0;
};

LongLineCaretSpot LongLineCaret(qmView* view, qmTextCtrl* c) {
  LongLineCaretSpot s;
  s.caret = view->Core().Char2FilePosOnPane(0, c->actCaret().pos);
  s.row = view->Core().Char2FilePosOnPane(0, c->OffsetOfLine(c->actCaret().line, false));
  s.top = view->Core().Char2FilePosOnPane(0, c->OffsetOfLine(c->editor.firstVisibleLine, false));
  return s;
}

// Puts the caret at a file position, its row on top.
void LongLineCaretTo(qmView* view, long long pos) {
  view->Core().SetSelectPosOnPane(0, pos, pos, true, true, false, true, true);
  view->Core().NewFilePosOnPane(0, pos, qmScreenTop, true, false, 0);
}

}  // namespace

// A document of one line of some 5 MB (the licences a few times over, their line ends taken
// out), wrapped at the window's edge: after Ctrl+End, Up then Down come back to the caret's
// place and the same rows, also when the way up leaves the segment read for the file's end.
TEST_F(ViewLongLinePages, UpThenDownInAWrappedLineComeBack) {
  if (!wxDirExists(kLongLinePagesLicences)) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("wrappedline");
  const std::string path = dir + "/one.txt";
  const std::string licences = std::string("cat ") + kLongLinePagesLicences + "/*";
  ASSERT_EQ(qmtest::Shell("(for i in $(seq 17); do " + licences + " | tr -d '\\n'; done) > '" + path + "'").exitCode, 0);
  const long long size = static_cast<long long>(qmtest::ReadFile(path).size());
  ASSERT_GT(size, 2000000);
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(qmtest::SendViewCommand(view, ID_WORD_WRAP));
  const wxString working = doc->GetWorkingFile().GetPath();
  qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working); }, std::chrono::seconds(10));
  qmTextCtrl* c = view->GetActivePane();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->wordWrap);
  ASSERT_TRUE(qmtest::SendViewCommand(view, ID_END_OF_FILE));  // Ctrl+End
  const LongLineCaretSpot end = LongLineCaret(view, c);
  ASSERT_EQ(end.caret, size);
  // The rows the segment read for the end holds, and two more: the way up reads another.
  for (const long long steps : {1LL, 3LL, static_cast<long long>(c->lineCount) + 2}) {
    SCOPED_TRACE(steps);
    for (long long k = 0; k < steps; ++k) ASSERT_TRUE(view->ChangePos(WXK_UP, false, false));
    const LongLineCaretSpot up = LongLineCaret(view, c);
    EXPECT_LT(up.row, end.row);
    for (long long k = 0; k < steps; ++k) ASSERT_TRUE(view->ChangePos(WXK_DOWN, false, false));
    const LongLineCaretSpot back = LongLineCaret(view, c);
    EXPECT_EQ(back.caret, end.caret) << "went up to " << up.caret;
    EXPECT_EQ(back.row, end.row);
    EXPECT_EQ(back.top, end.top);
  }
  manager->CloseDocuments(true);
  qmtest::Settle(100);
}

// A document of one line of some 5 MB (the licences over and over, their line ends and tabs
// taken out): wherever the caret stands, also in a segment read far into the line and with the
// line wrapped, the column shown is the caret's characters from the line's start.
TEST_F(ViewLongLinePages, ColumnCountsFromTheLineStartInEverySegment) {
  if (!wxDirExists(kLongLinePagesLicences)) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("linecolumn");
  const std::string path = dir + "/one.txt";
  const std::string licences = std::string("cat ") + kLongLinePagesLicences + "/*";
  ASSERT_EQ(qmtest::Shell("(for i in $(seq 17); do " + licences + " | tr -d '\\n\\r\\t'; done) > '" + path + "'").exitCode,
            0);
  const std::string bytes = qmtest::ReadFile(path);
  const long long size = static_cast<long long>(bytes.size());
  ASSERT_GT(size, 5000000);
  // The characters before a byte (the file is UTF-8), and the nearest character start at or before it.
  const auto charsBefore = [&](long long pos) {
    long long n = 0;
    for (long long i = 0; i < pos; ++i) n += (static_cast<unsigned char>(bytes[size_t(i)]) & 0xC0) != 0x80;
    return n;
  };
  const auto charStart = [&](long long pos) {
    while (pos > 0 && (static_cast<unsigned char>(bytes[size_t(pos)]) & 0xC0) == 0x80) --pos;
    return pos;
  };
  struct Case {
    const char* name;
    bool wrap;
    long long pos;
  };
  const Case cases[] = {
      {"start", false, 0},
      {"middle", false, charStart(size / 2)},
      {"end", false, size},
      {"middle wrapped", true, charStart(size / 2 + 12345)},
      {"end wrapped", true, size},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    const wxString working = doc->GetWorkingFile().GetPath();
    qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working); }, std::chrono::seconds(10));
    if (k.wrap) ASSERT_TRUE(qmtest::SendViewCommand(view, ID_WORD_WRAP));
    if (k.pos == size)
      ASSERT_TRUE(qmtest::SendViewCommand(view, ID_END_OF_FILE));  // Ctrl+End
    else
      LongLineCaretTo(view, k.pos);
    view->Core().UpdateLineNumberOnPane(0);
    qmTextCtrl* c = view->GetActivePane();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(view->Core().Char2FilePosOnPane(0, c->actCaret().pos), k.pos);
    const long long column = charsBefore(k.pos);
    EXPECT_EQ(view->GetColumnNumberOnPane(0), column);
    EXPECT_EQ(view->GetLineNumberDisplay(), wxString::Format("Ln 1, Col %lld", column + 1));
    // Go To Line/Column with the column shown comes back to the same byte from the file's start.
    LongLineCaretTo(view, 0);
    view->GoToLineCol(0, column, false, false, true);
    view->Core().UpdateLineNumberOnPane(0);
    EXPECT_EQ(view->Core().Char2FilePosOnPane(0, view->GetActivePane()->actCaret().pos), k.pos);
    EXPECT_EQ(view->GetColumnNumberOnPane(0), column);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

// The same line wrapped at the window's edge, its text area narrowed from 800 to 500 pixels and
// widened again: the rows are cut again for the new width (none runs past the text area's edge,
// a row short of the last is not left short of the edge by a whole word's room), the caret keeps
// its byte and stays on the top row, where it was.
TEST_F(ViewLongLinePages, WrappedRowsFollowTheWindowsNewWidth) {
  if (!wxDirExists(kLongLinePagesLicences)) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("wrapresize");
  const std::string path = dir + "/one.txt";
  const std::string licences = std::string("cat ") + kLongLinePagesLicences + "/*";
  ASSERT_EQ(qmtest::Shell("(for i in $(seq 17); do " + licences + " | tr -d '\\n\\r\\t'; done) > '" + path + "'").exitCode,
            0);
  const long long size = static_cast<long long>(qmtest::ReadFile(path).size());
  ASSERT_GT(size, 5000000);
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  const wxString working = doc->GetWorkingFile().GetPath();
  qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working); }, std::chrono::seconds(10));
  ASSERT_TRUE(qmtest::SendViewCommand(view, ID_WORD_WRAP));
  qmTextCtrl* c = view->GetActivePane();
  ASSERT_NE(c, nullptr);
  // The frame's width that gives the text area a width in pixels.
  const int beside = frame->GetSize().GetWidth() - static_cast<int>(c->editor.textAreaWidth);
  frame->SetSize(800 + beside, 600);
  qmtest::Settle(300);
  ASSERT_EQ(c->editor.textAreaWidth, 800);
  LongLineCaretTo(view, size / 2);
  qmtest::Settle(100);
  const LongLineCaretSpot start = LongLineCaret(view, c);
  ASSERT_EQ(start.row, start.top);
  // Widest row shown, in pixels.
  const auto widest = [&] {
    long long w = 0;
    const long long last = std::min(c->editor.lastVisibleLine, c->lineCount - 2);
    for (long long line = c->editor.firstVisibleLine; line <= last; ++line) {
      // The blank a row is cut after may hang past the edge.
      const long long a = c->OffsetOfLine(line, false);
      long long b = c->OffsetOfLine(line + 1, false);
      while (b > a && c->lineData.text[size_t(b - 1)] == L' ') --b;
      w = std::max(w, c->MyGetTabbedTextExtent(c->lineData.text.data() + a, b - a));
    }
    return w;
  };
  long long before = c->editor.textAreaWidth;
  for (const int width : {500, 800}) {
    SCOPED_TRACE(width);
    frame->SetSize(width + beside, 600);
    qmtest::Settle(300);
    const long long area = c->editor.textAreaWidth;
    ASSERT_NEAR(area, width, 30);  // the gutter follows the count of rows
    ASSERT_NE(area, before);
    EXPECT_LE(widest(), area);
    // Cut for the new width, not merely inside it: the widest row is not a narrower window's.
    EXPECT_GT(widest(), area - 20 * std::max<long long>(c->editor.charWidth, 1));
    const LongLineCaretSpot now = LongLineCaret(view, c);
    EXPECT_EQ(now.caret, start.caret);
    EXPECT_EQ(now.row, now.top);
    before = area;
  }
  manager->CloseDocuments(true);
  qmtest::Settle(100);
}

// A line of some 30,000 characters whose tabs do not fill its rows evenly, so that each row's
// columns (tabs expanded from the row's start) add up otherwise than columns counted on along
// the line: read from the line's start and read from places inside the line, the same caret
// shows the same column.
TEST_F(ViewLongLinePages, AColumnIsTheSameWhereverTheSegmentStarts) {
  const std::string dir = qmtest::MakeTempDir("segmentcolumn");
  const std::string path = dir + "/tabs.txt";
  std::string line;
  while (line.size() < 30000) line += "abcde\tfg\t";
  qmtest::WriteFile(path, line + "\nsecond line\n");
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  const wxString working = doc->GetWorkingFile().GetPath();
  qmtest::RunLoopUntil([&] { return !frame->IsParsePending(working); }, std::chrono::seconds(10));
  // A file this small is read whole: its lines are counted on asking.
  if (!doc->GetLineIndex().HasLineInfo()) ASSERT_TRUE(doc->GetLineIndex().ParseContent(0));
  ASSERT_TRUE(doc->GetLineIndex().HasLineInfo());
  qmViewCore& core = view->Core();
  const long long length = static_cast<long long>(line.size()) + 13;
  // The column shown for a caret at a file position with the segment read from `start`.
  const auto columnAt = [&](long long start, long long pos) {
    EXPECT_TRUE(core.ReadSegmentOnPane(0, start, length - start));
    EXPECT_EQ(core.Data(0).fileStartPos, start);
    core.SetSelectPosOnPane(0, pos, pos, true, true, false, true, true);
    EXPECT_EQ(core.Data(0).fileStartPos, start) << "the caret's place is in the segment";
    core.UpdateLineNumberOnPane(0);
    EXPECT_EQ(view->GetLineNumberDisplay(), wxString::Format("Ln 1, Col %lld", view->GetColumnNumberOnPane(0) + 1));
    return view->GetColumnNumberOnPane(0);
  };
  // The rows of the line read whole: where each begins.
  ASSERT_TRUE(core.ReadSegmentOnPane(0, 0, length));
  qmTextCtrl* c = view->GetActivePane();
  ASSERT_NE(c, nullptr);
  std::vector<long long> rows;
  for (long long r = 0; r < c->lineCount && c->OffsetOfLine(r, false) < static_cast<long long>(line.size()); ++r)
    rows.push_back(c->OffsetOfLine(r, false));
  ASSERT_GE(rows.size(), 5u);
  struct Case {
    const char* name;
    long long start, caret;
  } const cases[] = {
      {"a row's start, the caret there", rows[2], rows[2]},
      {"a row's start, the caret further in that row", rows[2], rows[2] + 1001},
      {"a row's start, the caret rows later", rows[2], rows[4] + 7},
      {"the third row's start, the caret at the line's end", rows[3], static_cast<long long>(line.size())},
      {"inside a row, the caret there", rows[1] + 1234, rows[1] + 1234},
      {"inside the last row, the caret there", rows.back() + 17, rows.back() + 17},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const long long whole = columnAt(0, k.caret);
    EXPECT_EQ(columnAt(k.start, k.caret), whole);
    // A later segment of the line carries on from the count of the one before.
    EXPECT_EQ(columnAt(rows[1], k.caret >= rows[1] ? rows[1] : 0), columnAt(0, k.caret >= rows[1] ? rows[1] : 0));
    EXPECT_EQ(columnAt(k.start, k.caret), whole) << "counted again from the segment before";
  }
  manager->CloseDocuments(true);
  qmtest::Settle(100);
}
