// Display text of stored lines, display columns, and line equality under ignore options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "twLineFormat.h"
#include "twSessionRecord.h"
#include "twUTF8.h"

namespace {

// What one FormatStrNew call left in its buffer. Whether a zero was written is kept apart from the
// text, since a hidden line end leaves the buffer without one.
struct Shown {
  std::wstring text;     // up to the first zero
  bool terminated;       // a zero was written
  unsigned decoded;
};

// Formats one line into a buffer filled with 1 and reads back what was written. A given sel is
// changed in place, so the caller inspects it after the call.
Shown Format(const twSessionRecord& r, const std::string& line, int loneCr = 0, int capacity = 64,
             int keepTabs = 0, stSelDrawParams* sel = nullptr) {
  // A sentinel in place of the callers' zeros shows what was written.
  std::vector<wchar_t> out(static_cast<size_t>(capacity) + 1, L'\x1');
  unsigned decoded = 0;
  FormatStrNew(&r, line.data(), static_cast<int>(line.size()), out.data(), capacity, decoded,
               keepTabs, loneCr, 0, 0, 0, sel);
  Shown s;
  // The text ends at a zero, at an element still holding the sentinel, or at the capacity,
  // whichever comes first.
  size_t i = 0;
  while (i < static_cast<size_t>(capacity) && out[i] != L'\x1' && out[i] != 0) s.text.push_back(out[i++]);
  // A text that fills the whole capacity reports false, as no element is left to hold a zero.
  s.terminated = i < static_cast<size_t>(capacity) && out[i] == 0;
  s.decoded = decoded;
  return s;
}

}  // namespace

// Where terminated is false the line end was hidden and no zero followed the text, so a caller
// must clear the buffer beforehand. A shown end mark, or a line without any end, does get its
// zero.
TEST(LineFormat, MarksTabsAndTerminators) {
  struct Case {
    const char* name;
    int showSpaces, showEnds, tabStop;
    std::string line;
    int loneCr;
    std::wstring shown;
    bool terminated;
  };
  // A tab fills up to the next multiple of the tab stop, counted in displayed columns: in "a\tx"
  // with a stop of 4 it starts at column 1 and gives three spaces. In the utf8 row the two-byte
  // letter takes one column, so with a stop of 2 the tab gives one space.
  const std::vector<Case> cases = {
      {"crlf_shown", 0, 1, 4, "abc\r\n", 0, L"abc\u00B6", true},
      {"lf_shown", 0, 1, 4, "abc\n", 0, L"abc\u00AC", true},
      {"lone_cr_kept_as_crlf", 0, 1, 4, "abc\r\n", 1, L"abc\u00B1", true},
      {"lone_cr_byte", 0, 1, 4, "abc\r", 0, L"abc\u00B1", true},
      {"crlf_hidden", 0, 0, 4, "abc\r\n", 0, L"abc", false},
      {"lf_hidden", 0, 0, 4, "abc\n", 0, L"abc", false},
      {"last_line", 0, 0, 4, "abc", 0, L"abc", true},
      {"space_dot", 1, 0, 4, "a b\n", 0, L"a\u00B7b", false},
      {"tab_plain_with_dots", 1, 0, 4, "\tb\n", 0, L"    b", false},
      {"tab_col0", 0, 0, 4, "\tx", 0, L"    x", true},
      {"tab_col1", 0, 0, 4, "a\tx", 0, L"a   x", true},
      {"tab_col4", 0, 0, 4, "abcd\tx", 0, L"abcd    x", true},
      {"utf8", 0, 0, 2, "\xC3\xA9\t\xE2\x82\xAC", 0, L"\u00E9 \u20AC", true},
  };
  for (const Case& c : cases) {
    twSessionRecord r;
    r.m_bShowSpaces = c.showSpaces;
    r.m_bShowLineTerminators = c.showEnds;
    r.m_nTabStop = c.tabStop;
    const Shown s = Format(r, c.line, c.loneCr);
    EXPECT_EQ(s.text, c.shown) << c.name;
    EXPECT_EQ(s.terminated, c.terminated) << c.name;
  }
}

TEST(LineFormat, CapacitySelectionAndBadInput) {
  twSessionRecord r;
  r.m_nTabStop = 4;
  // Cut at the capacity.
  EXPECT_EQ(Format(r, "abcdefgh", 0, 5).text, L"abcde");
  // A kept tab stays a tab.
  EXPECT_EQ(Format(r, "a\tb", 0, 64, 1).text, L"a\tb");
  // Tabs before the selection move both ends; one inside moves the end only.
  stSelDrawParams sel;
  // The selection covers "b" and the second tab. The first tab widens from one column to four and
  // adds 3 to both ends, giving 5 and 7; the second runs from column 6 to 8 and adds 1 more to the
  // end.
  sel.start = 2;
  sel.end = 4;
  Format(r, "\tab\tcd", 0, 64, 0, &sel);
  EXPECT_EQ(sel.start, 5);
  EXPECT_EQ(sel.end, 7 + 1);
  wchar_t out[8] = {0};
  // Starts at 7 so that the zero expected below has to come from the call, which resets the count
  // even without a text.
  unsigned decoded = 7;
  EXPECT_EQ(FormatStrNew(&r, nullptr, 3, out, 8, decoded, 0, 0, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(decoded, 0u);
  EXPECT_EQ(FormatStrNew(&r, "a", 0, out, 8, decoded, 0, 0, 0, 0, 0, nullptr), 0);
  // An embedded zero is kept and the walk goes on.
  const std::string withZero("a\0b", 3);
  wchar_t z[8];
  // With the sentinel in place, a zero at z[1] can only be the one copied from the line.
  std::fill(z, z + 8, L'\x1');
  EXPECT_EQ(FormatStrNew(&r, withZero.data(), 3, z, 8, decoded, 0, 0, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(z[0], L'a');
  EXPECT_EQ(z[1], L'\0');
  EXPECT_EQ(z[2], L'b');
}

// The column counts displayed positions, tabColumns what tabs add beyond one each, and extraBytes
// what multi-byte characters add beyond one byte each.
TEST(LineFormat, OffsetToColumn) {
  twSessionRecord r;
  r.m_nTabStop = 4;
  struct Case {
    std::string text;
    int characters;
    int column, tabColumns, extraBytes;
  };
  // In "a\tb" the tab runs from column 1 to 4, which is 2 extra, and "b" ends at 5. The two- and
  // three-byte characters add 1 and 2 extra bytes. Asking for 9 characters of "ab" stops at its
  // end, column 2.
  for (const Case& c : std::vector<Case>{{"a\tb", 3, 5, 2, 0},
                                         {"a\tb", 2, 4, 2, 0},
                                         {"\t\t", 2, 8, 6, 0},
                                         {"\xC3\xA9\xE2\x82\xAC" "x", 3, 3, 0, 3},
                                         {"abc", 0, 0, 0, 0},
                                         {"ab", 9, 2, 0, 0}}) {
    // Starting at -1 shows that both outputs are written even when the result is 0.
    int tabs = -1, extra = -1;
    EXPECT_EQ(GetNewOffset(&r, c.text.data(), static_cast<int>(c.text.size()), c.characters, tabs, extra), c.column) << c.text;
    EXPECT_EQ(tabs, c.tabColumns) << c.text;
    EXPECT_EQ(extra, c.extraBytes) << c.text;
  }
  int tabs = -1, extra = -1;
  // Without a text the character count comes back unchanged as the column.
  EXPECT_EQ(GetNewOffset(&r, nullptr, 3, 7, tabs, extra), 7);
}

// Here case folding works on whole UTF-8 characters, so Cyrillic letters match too, unlike in the
// byte-wise form tested below.
TEST(LineEquality, PerIgnoreOption) {
  struct Case {
    const char* name;
    int spaces, tabs, ignoreCase, ends;
    std::string a, b;
    int flagsA, flagsB;
    int equal;
  };
  // Ignoring spaces drops tabs as well, but ignoring tabs leaves spaces: "a b" then still differs
  // from "a\tb", which is reduced to "ab".
  const std::vector<Case> cases = {
      {"no_option_space", 0, 0, 0, 0, "a b", "ab", 0x40, 0x40, 0},
      {"spaces_space", 1, 0, 0, 0, "a b", "ab", 0x40, 0x40, 1},
      {"spaces_tab", 1, 0, 0, 0, "a b", "a\tb", 0x40, 0x40, 1},
      {"tabs_only_space_counts", 0, 1, 0, 0, "a b", "a\tb", 0x40, 0x40, 0},
      {"tabs_tab", 0, 1, 0, 0, "ab", "a\tb", 0x40, 0x40, 1},
      {"case_ascii", 0, 0, 1, 0, "ABC", "abc", 0x40, 0x40, 1},
      {"case_cyrillic", 0, 0, 1, 0, "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", 0x40, 0x40, 1},
      {"no_case_cyrillic", 0, 0, 0, 0, "\xD0\x9F", "\xD0\xBF", 0x40, 0x40, 0},
      {"ends_crlf_lf", 0, 0, 0, 1, "abc\r\n", "abc\n", 0xC0, 0x40, 1},
      {"no_ends_crlf_lf", 0, 0, 0, 0, "abc\r\n", "abc\n", 0xC0, 0x40, 0},
      // A two-byte character whose second byte is 0xA0 is never a dropped space.
      {"multibyte_not_dropped", 1, 0, 0, 0, "x\xC2\xA0", "x", 0x40, 0x40, 0},
  };
  for (const Case& c : cases) {
    stTMSIgnoreOptions o;
    o.m_bSpaces = c.spaces;
    o.m_bTabs = c.tabs;
    o.m_bCase = c.ignoreCase;
    o.m_bLineTerminators = c.ends;
    std::string ka, kb;
    // Only the sizes of the kept bytes are used: the comparison takes them beside the full lengths
    // and walks the original lines itself.
    twKeptLineBytes(o, c.a.data(), c.a.size(), c.flagsA, -1, ka);
    twKeptLineBytes(o, c.b.data(), c.b.size(), c.flagsB, -1, kb);
    EXPECT_EQ(TextCompareIgnore(&o, c.a.data(), c.b.data(), ka.size(), kb.size(), c.a.size(),
                                c.b.size(), c.flagsA, c.flagsB), c.equal) << c.name;
  }
}

TEST(LineEquality, ByteWiseForm) {
  struct Case {
    const char* name;
    int spaces, ignoreCase, ends;
    std::string a, b;
    int equal;
  };
  // The last row gives its length explicitly so the strings hold the bytes after the zero; they
  // differ there and still compare equal, because the comparison ends at the zero.
  const std::vector<Case> cases = {
      {"spaces", 1, 0, 0, "a b", "a\tb", 1},
      {"ascii_case", 0, 1, 0, "AbC", "abc", 1},
      {"cyrillic_not_folded", 0, 1, 0, "\xD0\x9F", "\xD0\xBF", 0},
      {"cr_dropped_lf_kept", 0, 0, 1, "abc\r\n", "abc\n", 1},
      {"lf_kept", 0, 0, 1, "abc\n", "abc", 0},
      {"equal_up_to_zero", 0, 0, 0, std::string("ab\0x", 4), std::string("ab\0y", 4), 1},
  };
  for (const Case& c : cases) {
    stTMSIgnoreOptions o;
    o.m_bSpaces = c.spaces;
    o.m_bCase = c.ignoreCase;
    o.m_bLineTerminators = c.ends;
    const int64_t la = c.a.size(), lb = c.b.size();
    // Counts as hashing gives them: the bytes that survive.
    auto kept = [&](const std::string& s) {
      // LF is counted even when line ends are ignored: "abc\r\n" and "abc\n" both give 4, while
      // "abc" gives 3. Folding case removes no bytes, so it plays no part here.
      int64_t n = 0;
      for (char ch : s)
        if (!((o.m_bSpaces && (ch == ' ' || ch == '\t')) || (o.m_bLineTerminators && ch == '\r'))) ++n;
      return n;
    };
    EXPECT_EQ(TextCompareIgnoreBytes(&o, c.a.data(), c.b.data(), kept(c.a), kept(c.b), la, lb), c.equal) << c.name;
  }
  // Without options the answer is 0, even for identical texts.
  EXPECT_EQ(TextCompareIgnoreBytes(nullptr, "a", "a", 1, 1, 1, 1), 0);
}
