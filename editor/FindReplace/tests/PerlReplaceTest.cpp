// Replacement texts of the Perl dialect: group references, case commands and character
// escapes, checked by hand and beside perl's own substitution on the same text.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "qmPerlReplace.h"

namespace {

std::string ReplaceAll(const std::string& text, const std::string& pattern, const std::string& replace) {
  const boost::regex re(pattern);
  const std::string converted = convertReplaceString(replace);
  std::string out;
  auto start = text.cbegin();
  for (boost::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
    out.append(start, (*it)[0].first);
    out += GetModifiedReplaceString<char>(converted, &*it);
    start = (*it)[0].second;
  }
  out.append(start, text.cend());
  return out;
}

TEST(PerlReplace, ExpansionTable) {
  const struct {
    const char* pattern;
    const char* replace;
    const char* text;
    const char* expected;
  } cases[] = {
      {"(\\w+)=(\\w+)", "$2=\\1", "ab=cd", "cd=ab"},
      {"(a)|(b)", "[$1$2]", "ab", "[a][b]"},        // a group that did not take part is empty
      {"(\\w+) (\\w+)", "\\U$1\\E $2", "ab cd", "AB cd"},
      {"(\\w+)", "\\L$1x\\E", "ABC", "abcx"},
      {"(\\w+)", "\\L\\U$1", "abc", "ABC"},         // upper wins over lower
      {"x", "a\\\\b", "x", "a\\b"},
      {"x", "a\\tb", "x", "a\tb"},
      {"x", "\\x41", "x", "A"},
      {"x", "\\c13", "x", "\r"},
      {"x", "\\012", "x", "\n"},
      {"x", "\\x", "x", "x"},
      {"x", "$0\\0", "x", "$00"},                   // no reference to the whole match
      {"(.+)", "<$1>", "a\\b", "<a\\b>"},           // a group's backslash stays
      {"(x)", "\\U\\x61$1", "x", "aX"},              // made characters keep their case
      {"(x)", "$12", "x", "x2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replace), c.expected) << c.pattern << " -> " << c.replace;

  // The wide form.
  const std::wstring text = L"CAF\u00e9 OK";
  const boost::wregex re(L"(\\S+) (\\w+)");
  boost::wsmatch m;
  ASSERT_TRUE(boost::regex_search(text, m, re));
  EXPECT_EQ(GetModifiedReplaceString<wchar_t>(convertReplaceString(std::wstring(L"\\L$1\\E-$2")), &m),
            L"caf\u00e9-OK");
}

TEST(PerlReplace, SameBytesAsPerl) {
  if (!qmtest::HaveProgram("perl")) GTEST_SKIP() << "perl not installed";
  const std::string dir = qmtest::MakeTempDir("perlrepl");
  const std::string text = "alpha=1 beta=22\nGamma=333 delta\\x=4\n\tkey=val; key2=val2\n";
  qmtest::WriteFile(dir + "/in.txt", text);
  const struct {
    const char* pattern;
    const char* replace;
  } cases[] = {
      {"(\\w+)=(\\w+)", "$2=$1"},
      {"(\\w+)=(\\d+)", "\\U$1\\E:$2"},
      {"([a-z])(\\w*)", "\\U$1\\E$2"},
      {"(\\w+)", "<\\L$1\\E>"},
      {"=", "\\x3A\\t"},
      {"(\\\\)", "[$1]"},
  };
  for (const auto& c : cases) {
    const auto perl = qmtest::Run({"perl", "-pe", std::string("s/") + c.pattern + "/" + c.replace + "/g",
                                   dir + "/in.txt"});
    ASSERT_EQ(perl.exitCode, 0);
    EXPECT_EQ(ReplaceAll(text, c.pattern, c.replace), perl.out) << c.pattern << " -> " << c.replace;
  }
}

}  // namespace
