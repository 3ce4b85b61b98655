// The Go To command over small files: the field's line and column forms, page breaks absolute
// and relative, hex offsets, Shift selecting, the end-of-file test, and Back handing the
// position history the caret's byte in a file of multi-byte characters.
#include <gtest/gtest.h>

#include "ViewEditFakes.h"
#include "qmViewBookmarks.h"
#include "qmViewGoTo.h"

namespace {

class RecordingGoToHost : public qmGoToHost {
 public:
  wxString field;
  int mode = 0;
  bool shift = false, confirm = true;
  wxString hexField;
  std::vector<wxString> errors;
  std::vector<std::vector<long long>> records;
  std::vector<std::pair<long long, int>> historySteps;
  bool GoToDialog(qmGoToRequest& r) override {
    if (!confirm) return false;
    r.text = field;
    r.mode = mode;
    r.shiftHeld = shift;
    return true;
  }
  bool HexGoToDialog(wxString& text) override {
    text = hexField;
    return confirm;
  }
  void ShowError(const wxString& message) override { errors.push_back(message); }
  void Record(int id, long long a, long long b, long long c, long long d) override { records.push_back({id, a, b, c, d}); }
  bool GotoHistory(long long position, int direction) override {
    historySteps.emplace_back(position, direction);
    return true;
  }
};

// Lines of 30 characters and a terminator: line k (1-based) starts at (k - 1) * 31.
std::string GoToLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    std::string line = "line " + std::to_string(i);
    line.resize(30, '.');
    s += line + "\n";
  }
  return s;
}

struct GoToFixture : CasesFixture {
  qmBookmarkHost bhost;
  qmViewBookmarks marks{Core(), bhost};
  RecordingGoToHost ghost;
  qmViewGoTo go{Core(), marks, ghost};
  explicit GoToFixture(const std::string& text) : CasesFixture(text) {}
  long long Caret() { return Core().Data(0).caretPos; }
  void CaretTo(long long p) { Select(p, p); }
};

TEST(ViewGoTo, LineAndColumnFieldTable) {
  struct Case {
    const wchar_t* text;
    long long line, column;  // expected, 1-based line, column offset
  } cases[] = {
      {L"120", 120, 7},  {L"120,5", 120, 4}, {L"120 +3", 120, 10}, {L"+10", 60, 7},   {L"-10", 40, 7},
      {L"-10,-2", 40, 5}, {L"+10,-2", 60, 5}, {L"", 50, 7},         {L"010", 8, 7},   {L"0x10", 16, 9},
  };
  for (const Case& c : cases) {
    GoToFixture f(GoToLines(200));
    f.CaretTo(49 * 31 + 7);
    f.ghost.field = c.text;
    EXPECT_TRUE(f.go.GoTo(0, 0, 0, false, false));
    EXPECT_EQ(f.Caret(), (c.line - 1) * 31 + c.column) << wxString(c.text);
    EXPECT_EQ(f.Core().Data(0).selStart, f.Caret()) << wxString(c.text);
    ASSERT_FALSE(f.ghost.records.empty());
    EXPECT_EQ(f.ghost.records.back(), (std::vector<long long>{qmViewGoTo::kRecordGoTo, 0, c.line, c.column, 0}));
  }
}

// A column counts as the status bar shows it: a tab up to its next stop (every 8 columns), a
// column inside a tab goes after the tab, and a column kept from the caret is its shown column.
TEST(ViewGoTo, ColumnsCountTabsToTheirStops) {
  const std::string text = "\tint x;\na\tb\tc\nabc\n";
  const long long line2 = 8, line3 = 14;
  struct Case {
    const wchar_t* field;
    long long caret, target, column;  // column: the 0-based column recorded
  } cases[] = {
      {L"1:9", 0, 1, 8},           // after the leading tab
      {L"2:9", 0, line2 + 2, 8},   // after "a" and its tab
      {L"2:5", 0, line2 + 2, 4},   // inside the tab: after it
      {L"2:17", 0, line2 + 4, 16}, // after the second tab
      {L"2:18", 0, line2 + 5, 17},
      {L"3:3", 0, line3 + 2, 2},   // no tab: one column a character
      {L"2", 1, line2 + 2, 8},     // the caret's column 8 (after the tab) kept
      {L"+1", line2 + 3, line3 + 3, 9},  // column 9 is past "abc": its line end
      {L"3 +1", 1, line3 + 3, 9},  // from the caret's column 8
  };
  for (const Case& c : cases) {
    GoToFixture f(text);
    f.CaretTo(c.caret);
    f.ghost.field = c.field;
    EXPECT_TRUE(f.go.GoTo(0, 0, 0, false, false));
    EXPECT_EQ(f.Caret(), c.target) << wxString(c.field);
    ASSERT_FALSE(f.ghost.records.empty());
    EXPECT_EQ(f.ghost.records.back()[3], c.column) << wxString(c.field);
  }
}

TEST(ViewGoTo, BeyondTheEndShiftSelectingAndCancel) {
  GoToFixture f(GoToLines(20));
  f.CaretTo(31 * 2);
  f.ghost.field = wxT("5000");
  f.go.GoTo(0, 0, 0, false, false);
  EXPECT_EQ(f.Caret(), 20 * 31);
  // Confirmed with Shift held: the selection runs from the caret to the target.
  f.CaretTo(31 * 2);
  f.ghost.field = wxT("5");
  f.ghost.shift = true;
  f.go.GoTo(0, 0, 0, false, false);
  EXPECT_EQ(f.Core().Data(0).selStart, 31 * 2);
  EXPECT_EQ(f.Core().Data(0).selEnd, 31 * 4);
  // Cancel moves nothing; without the dialog the arguments stand.
  f.CaretTo(3);
  f.ghost.confirm = false;
  EXPECT_TRUE(f.go.GoTo(0, 0, 0, false, false));
  EXPECT_EQ(f.Caret(), 3);
  EXPECT_TRUE(f.go.GoTo(7, 3, 0, false, true));
  EXPECT_EQ(f.Caret(), 6 * 31 + 2);
}

TEST(ViewGoTo, PageBreaks) {
  // Page breaks at known offsets.
  const std::string text = "page one\n\fpage two\n\fpage three\n\fpage four\n";
  const long long breaks[] = {9, 19, 31};
  struct Case {
    const wchar_t* field;
    long long caret, target;  // -1: not found
  } cases[] = {
      {L"3", 0, breaks[2]},  {L"1", 40, breaks[0]},          {L"0", 25, 0},
      {L"+1", 12, breaks[1]}, {L"-1", 25, breaks[0]},        {L"-1", 5, 0},
      {L"+1", 35, -1},        {L"9", 0, -1},
  };
  for (const Case& c : cases) {
    GoToFixture f(text);
    f.CaretTo(c.caret);
    f.ghost.field = c.field;
    f.ghost.mode = qmGoToPageBreak;
    const bool found = f.go.GoTo(0, 0, 0, false, false);
    EXPECT_EQ(found, c.target >= 0) << wxString(c.field);
    if (c.target >= 0) {
      EXPECT_EQ(f.Caret(), c.target) << wxString(c.field);
    } else {
      EXPECT_EQ(f.Caret(), c.caret);
      ASSERT_EQ(f.ghost.errors.size(), 1u);
      EXPECT_TRUE(f.ghost.errors[0].StartsWith(wxT("Page break "))) << f.ghost.errors[0];
      EXPECT_TRUE(f.ghost.errors[0].EndsWith(wxT(" not found "))) << f.ghost.errors[0];
    }
  }
  EXPECT_EQ(qmViewGoTo::gotoMode, qmGoToPageBreak);
  qmViewGoTo::gotoMode = 0;
}

TEST(ViewGoTo, HexOffsets) {
  struct Case {
    const wchar_t* field;
    long long target;
  } cases[] = {{L"0x1F", 31}, {L"31", 31}, {L"037", 31}, {L"0", 0}, {L"99999", 100}};
  for (const Case& c : cases) {
    GoToFixture f(std::string(100, 'h'));
    f.Core().Data(0).hexMode = true;
    f.ghost.hexField = c.field;
    EXPECT_TRUE(f.go.GoTo(0, 0, 0, false, false));
    EXPECT_EQ(f.Caret(), c.target) << wxString(c.field);
    EXPECT_EQ(qmViewGoTo::gotoHex, wxString(c.field));
  }
}

TEST(ViewGoTo, AtEndOfFileAndBackHandsTheCaretsByte) {
  GoToFixture f(GoToLines(5));
  f.CaretTo(10);
  EXPECT_FALSE(f.go.AtEndOfFile());
  EXPECT_TRUE(f.go.AtEndOfFile());  // the caret did not move
  EXPECT_FALSE(f.go.AtEndOfFile());
  f.CaretTo(5 * 31);
  EXPECT_TRUE(f.go.AtEndOfFile());

  // Two-byte characters before the caret: the history gets the byte, not a character index.
  std::string text;
  for (int i = 0; i < 20; ++i) text += "\xc3\xa9\xc3\xa9\xc3\xa9 line\n";
  GoToFixture u(text);
  const long long caretByte = 3 * 14 + 6;  // after the three two-byte characters of line 4
  u.CaretTo(caretByte);
  u.ghost.field = wxT("15");
  u.go.GoTo(0, 0, 0, false, false);
  u.CaretTo(caretByte);
  EXPECT_TRUE(u.go.OnBack());
  EXPECT_TRUE(u.go.OnForward());
  ASSERT_EQ(u.ghost.historySteps.size(), 2u);
  EXPECT_EQ(u.ghost.historySteps[0], std::make_pair(caretByte, -1));
  EXPECT_EQ(u.ghost.historySteps[1], std::make_pair(caretByte, 1));
}

}  // namespace
