// The line-start edit of the indent and comment commands on one line's content: a table of lines
// through each kind of edit, the characters taken from their starts, the same for the lines'
// bytes where they are ASCII or Latin-1.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "qmLineStarts.h"

namespace {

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

TEST(LineStarts, TheCharactersTakenFromALineStart) {
  const struct {
    const char* name;
    qmLineStartEdit edit;
    std::wstring line;
    long long taken;
  } cases[] = {
      {"add takes nothing", Add(L"//"), L"//a", 0},
      {"remove: a line that starts with it", Remove(L"//"), L"// c", 2},
      {"remove: the whole line", Remove(L"//"), L"//", 2},
      {"remove: a line shorter than the text", Remove(L"//"), L"/", 0},
      {"remove: the text later in the line stays", Remove(L"//"), L"x//", 0},
      {"remove: an empty line", Remove(L"#"), L"", 0},
      {"remove: a text of Latin-1", Remove(L"\u00e9"), L"\u00e9t\u00e9", 1},
      {"remove: a text beyond Latin-1", Remove(L"\u2014 "), L"\u2014 x", 2},
      {"remove: a byte of the low half of a character beyond Latin-1", Remove(L"\u2014"), L"\x14x", 0},
      {"indents 4: six spaces", Indents(4), L"      a", 4},
      {"indents 4: two spaces", Indents(4), L"  b", 2},
      {"indents 4: a tab counts 8, taken whole", Indents(4), L"\t\tx", 1},
      {"indents: tab width 4", Indents(5, 4), L"\t  x", 2},
      {"indents: a space then a tab", Indents(2), L" \tx", 2},
      {"indents all: blanks, vertical tab and form feed", Indents(0x7FFF), L" \t\v\f x", 5},
      {"indents: a line of blanks only", Indents(0x7FFF), L"   ", 3},
      {"indents: blanks inside a line stay", Indents(4), L"a  b", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qmLineStartTaken(c.edit, c.line.data(), (long long)c.line.size()), c.taken);
    // The same line as bytes, where each character is one.
    bool bytes = true;
    std::string narrow;
    for (wchar_t ch : c.line) {
      bytes = bytes && ch < 0x100;
      narrow += char(ch);
    }
    if (bytes) EXPECT_EQ(qmLineStartTakenAscii(c.edit, narrow.data(), (long long)narrow.size()), c.taken);
  }
}

}  // namespace
