// The language table, loaded from the word file that defines the scanner tests' languages,
// answers every question of the text control as the tests' own store does.
#include <gtest/gtest.h>

#include <string>

#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

std::wstring Text(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"<null>"); }

bool SameDefinitions(const qmCommentStruct& a, const qmCommentStruct& b) {
  return a.escapeChar == b.escapeChar && a.literalPrefix == b.literalPrefix && a.continuationChar == b.continuationChar &&
         std::wstring(a.lineComment) == b.lineComment && std::wstring(a.lineCommentAlt) == b.lineCommentAlt &&
         std::equal(a.precedingChars, a.precedingChars + 256, b.precedingChars) &&
         std::equal(a.precedingCharsAlt, a.precedingCharsAlt + 256, b.precedingCharsAlt) &&
         std::equal(a.validColumns, a.validColumns + 10, b.validColumns) &&
         std::equal(a.validColumnsAlt, a.validColumnsAlt + 10, b.validColumnsAlt) &&
         std::wstring(a.blockOn) == b.blockOn && std::wstring(a.blockOff) == b.blockOff &&
         std::wstring(a.blockOnAlt) == b.blockOnAlt && std::wstring(a.blockOffAlt) == b.blockOffAlt &&
         a.blockOnLength == b.blockOnLength && a.blockOffLength == b.blockOffLength &&
         a.blockOnAltLength == b.blockOnAltLength && a.blockOffAltLength == b.blockOffAltLength &&
         a.quotesEnabled == b.quotesEnabled && a.quote1 == b.quote1 && a.quote2 == b.quote2;
}

}  // namespace

TEST(LoadedWordFile, AnswersTheTextControlAsTheTestStoreDoes) {
  const FakeWordFiles fake;
  ScopedLoadedWordFiles loaded;
  const qmWordFileStore& table = qmWordFiles();
  ASSERT_EQ(fake.NumLanguages(), table.NumLanguages());
  for (long long type = 0; type < 32; ++type) {
    EXPECT_EQ(fake.LangOfType(type), table.LangOfType(type)) << type;
    if (fake.LangOfType(type) >= 0) {
      EXPECT_EQ(fake.MultiLangSyntax(type), table.MultiLangSyntax(type)) << type;
    }
  }
  for (long long lang = -1; lang <= kCount; ++lang) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(fake.GetSyntaxLangType(lang), table.GetSyntaxLangType(lang));
    qmCommentStruct a, b;
    EXPECT_EQ(fake.PreLoadCommentStruct(lang, a), table.PreLoadCommentStruct(lang, b));
    EXPECT_TRUE(SameDefinitions(a, b));
    EXPECT_EQ(fake.NestComments(lang), table.NestComments(lang));
    if (lang >= 0 && lang < kCount) {
      EXPECT_EQ(fake.MultiLineStringEnabled(lang), table.MultiLineStringEnabled(lang));
    }
    EXPECT_EQ(fake.IsInHTMLFamily(lang), table.IsInHTMLFamily(lang));
    EXPECT_EQ(fake.IsLaTex(lang), table.IsLaTex(lang));
    EXPECT_EQ(Text(fake.GetDelimiters(lang)), Text(table.GetDelimiters(lang)));
    EXPECT_EQ(Text(fake.GetMarkerStartChars(lang)), Text(table.GetMarkerStartChars(lang)));
    EXPECT_EQ(Text(fake.GetMarkerStopChars(lang)), Text(table.GetMarkerStopChars(lang)));
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(fake.ColorQuotes(k, lang), table.ColorQuotes(k, lang));
      EXPECT_EQ(fake.QuoteColors(k, lang), table.QuoteColors(k, lang));
    }
    if (lang < 0 || lang >= kCount) continue;
    const long long groups = 5 + static_cast<long long>(fake.langs[lang].styles.size());
    for (long long g = 0; g < groups; ++g) {
      EXPECT_EQ(fake.GetFgColor(nullptr, lang, g).GetString(), table.GetFgColor(nullptr, lang, g).GetString()) << g;
      EXPECT_EQ(fake.GetBgColor(nullptr, lang, g).GetString(), table.GetBgColor(nullptr, lang, g).GetString()) << g;
      EXPECT_EQ(fake.GetFontStyle(nullptr, lang, g), table.GetFontStyle(nullptr, lang, g)) << g;
    }
    std::vector<std::wstring> words = {L"abc", L"123", L"select"};
    for (const auto& w : fake.langs[lang].words) words.push_back(w.first);
    for (const std::wstring& w : words) {
      korThemes::Color fa, fb, ba, bb;
      unsigned sa = 7, sb = 7;
      EXPECT_EQ(fake.WordMatch(nullptr, w.c_str(), static_cast<long long>(w.size()), lang, &fa, &ba, &sa),
                table.WordMatch(nullptr, w.c_str(), static_cast<long long>(w.size()), lang, &fb, &bb, &sb))
          << wxString(w);
      EXPECT_EQ(fa.GetString(), fb.GetString()) << wxString(w);
      EXPECT_EQ(ba.GetString(), bb.GetString()) << wxString(w);
      EXPECT_EQ(sa, sb) << wxString(w);
    }
  }
}
