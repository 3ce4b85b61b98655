// Word and character access: case types, the word rule in find and check mode, the keyword at
// a position, and the characters around the caret.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

TEST(WordAccess, StringTypesAndUpperCase) {
  const struct {
    const wchar_t* s;
    int type;
  } cases[] = {{L"ABC", 2}, {L"abc", 1}, {L"aBc", 3}, {L"Abc", 3}, {L"123", 0}, {L"", 0}, {L"1ab", 1}, {L"AB1", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetStringTypeU(c.s, -1), c.type) << wxString(c.s);
    const std::string narrow = wxString(c.s).ToStdString();
    EXPECT_EQ(GetStringType(narrow.c_str(), -1), c.type) << narrow;
  }
  EXPECT_EQ(GetStringTypeU(L"aBc", 1), 1);  // only the first character
  EXPECT_EQ(GetStringTypeU(L"aBc", 0), 0);
  EXPECT_EQ(GetStringTypeU(nullptr, -1), 0);
  EXPECT_TRUE(IsUpperCase(215, false));
  EXPECT_FALSE(IsUpperCase(215, true));
  EXPECT_FALSE(IsUpperCase(L'a', false));
  EXPECT_TRUE(IsUpperCase(L'Q', true));
  const wchar_t* s = L"abcabc";
  EXPECT_EQ(findWideChar(s, L'c', 6), s + 2);
  EXPECT_EQ(findWideChar(s, L'c', 2), nullptr);
  EXPECT_EQ(findWideChar(nullptr, L'c', 6), nullptr);
}

TEST(WordAccess, WordRule) {
  ScopedWordFiles fake;
  const struct {
    const char* name;
    long long type;
    const wchar_t* text;
    bool find;
    long long start, end;
    bool result;
    long long wordStart, wordEnd;
  } cases[] = {
      {"member path is one word", -1, L"a.b", true, 2, 3, true, 0, 3},
      {"a digit ends the backward scan", -1, L"x1y", true, 2, 3, true, 2, 3},
      {"white space at the start", -1, L"ab cd", true, 2, 5, true, 3, 5},
      {"member after '.' is no word of C", kC, L"obj.member", true, 6, 10, false, 4, 10},
      {"HTML tag", kHtml, L"<p>text", true, 1, 7, true, 0, 3},
      {"invalid language", 99, L"abc", true, 1, 3, false, 1, 3},
      {"check: whole word", -1, L" if(", false, 1, 2, true, 1, 2},
      {"check: end of a longer word", -1, L"elif(", false, 2, 3, false, 2, 3},
      {"check: start of a longer word", -1, L"ifx", false, 0, 1, false, 0, 1},
  };
  for (const auto& c : cases) {
    long long start = c.start, end = c.end;
    EXPECT_EQ(qmTextCtrlCore::CheckWordDelimiters(c.type, c.text, c.find, start, end), c.result) << c.name;
    if (c.find && c.type != 99) {
      EXPECT_EQ(start, c.wordStart) << c.name;
      EXPECT_EQ(end, c.wordEnd) << c.name;
    }
  }
}

// The fold scan takes a string that begins and ends with characters that are no letters or
// digits for a whole word without the check: the check gives true for it in every language and
// where no language is given, whatever stands around it (letters, digits, dots, tags, the line's
// ends and characters beyond ASCII), and false only in a language that does not exist.
TEST(WordAccess, CheckOfAStringWithoutLettersAtItsEndsIsAWholeWord) {
  ScopedWordFiles fake;
  const std::wstring strings[] = {L"{", L"}", L"<", L"</", L"/>", L"/*", L"*/", L"<!--", L"-->", L"#if(", L"(", L"=>"};
  const std::wstring around[] = {L"", L"a", L"1", L".", L"<", L">", L"_", L"$", L" ", L"\u00e9", L"\u4e2d", L"ab.cd"};
  std::vector<long long> types = {-1, 99};
  for (long long t = 0; t < kCount; ++t) types.push_back(t);
  long long checked = 0;
  for (const std::wstring& s : strings) {
    for (wchar_t end : {s.front(), s.back()}) ASSERT_FALSE(std::iswalnum(end));
    for (const std::wstring& before : around)
      for (const std::wstring& after : around) {
        const std::wstring text = before + s + after;
        for (const long long type : types) {
          long long start = static_cast<long long>(before.size());
          long long end = start + static_cast<long long>(s.size()) - 1;
          const bool expected = type != 99;
          EXPECT_EQ(qmTextCtrlCore::CheckWordDelimiters(type, text.c_str(), false, start, end), expected)
              << type << " " << std::string(text.begin(), text.end());
          ++checked;
        }
      }
  }
  EXPECT_GT(checked, 10000);
}

// In markup the names of a tag are words of the language's lists, its values are strings.
TEST(WordAccess, ExactWordInsideATag) {
  ScopedWordFiles fake;
  fake.store.langs[kXml].cs.quote2 = L'\'';
  fake.store.langs[kXml].words[L"name"] = 5;
  LinesCtrl ctrl({4}, kXml);
  const std::wstring text = L"<entry name='name'>name";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  std::wstring out;
  long long pos = 11;  // after the attribute's name
  EXPECT_EQ(ctrl.GetExactWord(kXml, pos, out, false, false), 4);
  EXPECT_EQ(out, L"name");
  pos = 17;  // inside the value
  EXPECT_EQ(ctrl.GetExactWord(kXml, pos, out, false, false), 0);
  pos = 23;  // in the element's text
  EXPECT_EQ(ctrl.GetExactWord(kXml, pos, out, false, false), 4);
}

TEST(WordAccess, ExactWordAndNeighbours) {
  ScopedWordFiles fake;
  LinesCtrl ctrl({4}, kC);
  const std::wstring text = L"RETURN x;\n// return\n  int y";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  std::wstring out;
  long long pos = 3;
  // Up to the position the scan takes the character at the limit too: "RETU" is no keyword.
  EXPECT_EQ(ctrl.GetExactWord(kC, pos, out, false, false), 0);
  pos = 3;
  EXPECT_EQ(ctrl.GetExactWord(kC, pos, out, true, false), 6);
  EXPECT_EQ(out, L"return");
  EXPECT_EQ(pos, 3);
  pos = 6;
  EXPECT_EQ(ctrl.GetExactWord(kC, pos, out, false, true), 6);  // the case differs
  EXPECT_EQ(pos, 0);
  pos = 19;  // inside the line comment
  EXPECT_EQ(ctrl.GetExactWord(kC, pos, out, false, false), 0);
  pos = 25;  // "int" already spelt as the language spells it
  EXPECT_EQ(ctrl.GetExactWord(kC, pos, out, false, true), 0);
  EXPECT_EQ(ctrl.GetExactWord(-1, pos, out, false, false), 0);

  ctrl.actCaret().line = 2;
  wchar_t dst[8];
  EXPECT_EQ(ctrl.GetLineStartChars(0, dst, 8), 5);
  EXPECT_EQ(std::wstring(dst), L"int y");
  EXPECT_EQ(ctrl.GetLineStartChars(0, dst, 3), 2);
  EXPECT_EQ(std::wstring(dst), L"in");
  EXPECT_EQ(ctrl.GetLineStartChars(0, dst, 1), 0);
  EXPECT_EQ(dst[0], 0);

  ctrl.actCaret().pos = 22;  // after the two blanks of the last line
  long long offset = 0;
  EXPECT_EQ(ctrl.GetPrevChar(offset), 0);  // only blanks back to the line start
  EXPECT_EQ(offset, -2);
  offset = 0;
  EXPECT_EQ(ctrl.GetNextChar(offset), L'i');
  EXPECT_EQ(offset, 0);
  ctrl.actCaret().pos = 7;
  offset = 0;
  EXPECT_EQ(ctrl.GetPrevChar(offset), L'N');
  EXPECT_EQ(offset, -1);
}
