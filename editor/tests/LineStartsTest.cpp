// The line-start edit of the indent and comment commands: a table of texts through each kind of
// edit (terminators kept, only line starts touched), the same texts walked in every split into
// two reads as the view reads them a chunk at a time, and where a read may end.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "qmLineStarts.h"

namespace {

// The text walked in two reads split at `split` (where WholeLines lets the first end), as the
// view walks its chunks. A read is far longer than any line start it edits, so only a first read
// with a line end in it (or the whole text) is one the view makes.
bool ViewMakesSplit(const std::wstring& in, size_t split) {
  return split >= in.size() || in.substr(0, split).find_first_of(L"\r\n") != std::wstring::npos;
}

std::wstring WalkSplit(const qmLineStartEdit& edit, const std::wstring& in, size_t split, long long* shift = nullptr) {
  qmLineStartWalk walk(edit);
  std::wstring out;
  const long long first = qmLineStartWalk::WholeLines(in.data(), (long long)split, split >= in.size());
  walk.Walk(in.data(), first, out);
  walk.Walk(in.data() + first, (long long)in.size() - first, out);
  if (shift) *shift = walk.Shift();
  return out;
}

struct EditCase {
  const char* name;
  qmLineStartEdit edit;
  std::wstring in, want;
  long long shift;
};

qmLineStartEdit Add(const wchar_t* text) {
  qmLineStartEdit e;
  e.add = text;
  e.addLength = (long long)std::wcslen(text);
  return e;
}
qmLineStartEdit Remove(const wchar_t* text) {
  qmLineStartEdit e;
  e.remove = text;
  e.removeLength = (long long)std::wcslen(text);
  return e;
}
qmLineStartEdit Indents(long long columns, long long tabWidth = 8) {
  qmLineStartEdit e;
  e.indentColumns = columns;
  e.tabWidth = tabWidth;
  return e;
}

TEST(LineStarts, EditsEveryLineStartInAnySplit) {
  const EditCase cases[] = {
      {"add: LF lines, an empty one among them", Add(L"    "), L"a\n\nb\n", L"    a\n    \n    b\n", 0},
      {"add: CR LF, lone CR and CR CR LF", Add(L"//"), L"a\r\nb\rc\r\r\nd", L"//a\r\n//b\r//c\r\r\n//d", 0},
      {"add: two lone CRs make an empty line", Add(L"#"), L"a\r\rb", L"#a\r#\r#b", 0},
      {"add: nothing after the last terminator", Add(L"\t"), L"a\n", L"\ta\n", 0},
      {"remove: only lines that start with it", Remove(L"//"), L"//a\n b\n// c\n/\n//", L"a\n b\n c\n/\n", 2},
      {"remove: the text met later in a line stays", Remove(L"//"), L"x//\n", L"x//\n", 0},
      {"indents 4: six spaces, two spaces, a tab", Indents(4), L"      a\n  b\n\tc\n", L"  a\nb\nc\n", 4},
      {"indents 4: a tab counts 8, taken whole", Indents(4), L"\t\tx\n", L"\tx\n", 8},
      {"indents: tab width 4 from the tab stops", Indents(5, 4), L"\t  x\r\n", L" x\r\n", 5},
      {"indents: a space then a tab: the shift is tab-expanded", Indents(2), L" \tx\n", L"x\n", 8},
      {"indents all: every leading blank, vertical tab and form feed", Indents(0x7FFF), L" \t\v\f x\n  \n",
       L"x\n\n", 11},
      {"indents: line ends are not blanks", Indents(4), L"\n\r\n  a", L"\n\r\na", 2},
      {"indents: a line without indent stays, the shift is the first changed line's", Indents(4),
       L"a\n\tb\n c\n", L"a\nb\nc\n", 8},
      {"indents: blanks inside a line stay", Indents(4), L"a  b\n", L"a  b\n", 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t split = 0; split <= c.in.size(); ++split) {
      if (!ViewMakesSplit(c.in, split)) continue;
      SCOPED_TRACE(split);
      long long shift = -1;
      EXPECT_EQ(WalkSplit(c.edit, c.in, split, &shift), c.want);
      EXPECT_EQ(shift, c.shift);
    }
  }
}

TEST(LineStarts, AReadEndsAfterAWholeTerminator) {
  const struct {
    const wchar_t* text;
    bool last;
    long long want;
  } cases[] = {
      {L"ab\ncd", false, 3}, {L"ab\r\ncd", false, 4}, {L"ab\rc", false, 3},
      {L"ab\r", false, 2},   // a CR at the end may begin a CR LF: the next read takes it
      {L"a\r\r", false, 1}, {L"\r\r", false, 2}, {L"abc", false, 3},  // no line end: the whole line
      {L"ab\ncd", true, 5},  {L"", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    EXPECT_EQ(qmLineStartWalk::WholeLines(c.text, (long long)std::wcslen(c.text), c.last), c.want);
  }
}

}  // namespace
