// The texts of the main window's document commands: web search addresses, the terminator type of
// each line-terminator command, the date text against date(1), and the GUID insertion forms.
#include <gtest/gtest.h>

#include <uuid/uuid.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "QmTest.h"
#include "commandid.h"
#include "korHelpers.h"
#include "qmDocCommandText.h"
#include "qmGuidText.h"

TEST(DocCommandText, WebSearchAddresses) {
  struct Case {
    const char* pattern;
    const char* words;  // UTF-8
    const char* address;
  } cases[] = {
      // Two words: the first, "+", the second.
      {"https://search.example/?q=$K", "hello world", "https://search.example/?q=hello+world"},
      // No selection: the marker goes.
      {"https://search.example/?q=$K", "", "https://search.example/?q="},
      // A template without the marker is opened as it stands.
      {"https://search.example/", "hello world", "https://search.example/"},
      // Characters that mean something in an address arrive escaped, not as syntax.
      {"https://search.example/?q=$K", "C++ & co", "https://search.example/?q=C%2B%2B+%26+co"},
      {"https://search.example/?q=$K&x=1", "a=b#c?d/e", "https://search.example/?q=a%3Db%23c%3Fd%2Fe&x=1"},
      {"https://search.example/?q=$K", "50% off", "https://search.example/?q=50%25+off"},
      {"https://search.example/?q=$K", "-._~", "https://search.example/?q=-._~"},
      // Quotes, a semicolon and a line break cannot break out of the one argument either.
      {"https://search.example/?q=$K", "'x'; rm\n", "https://search.example/?q=%27x%27%3B+rm%0A"},
      // Non-ASCII text is sent as its UTF-8 bytes.
      {"https://search.example/?q=$K", "Stra\xC3\x9F" "e \xE2\x82\xAC", "https://search.example/?q=Stra%C3%9Fe+%E2%82%AC"},
      // Every marker is filled.
      {"https://$K.example/?q=$K", "a b", "https://a+b.example/?q=a+b"},
      // A "$K" typed in the selection is not taken for a marker.
      {"https://search.example/?q=$K", "$K", "https://search.example/?q=%24K"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qmWebSearchAddress(wxString::FromUTF8(c.pattern), wxString::FromUTF8(c.words)).utf8_string(),
              c.address)
        << c.words;
}

TEST(DocCommandText, LineTerminatorOfEachCommand) {
  EXPECT_EQ(qmLineTerminatorOfCommand(ID_FILE_CONVERT_TOCRLF), qmEOL_CRLF);
  EXPECT_EQ(qmLineTerminatorOfCommand(ID_FILE_CONVERT_TOLF), qmEOL_LF);
  EXPECT_EQ(qmLineTerminatorOfCommand(ID_FILE_CONVERT_TOCR), qmEOL_CR);
  // The ids between them, and any id outside the span, give LF.
  for (int id : {30104, 30106, 30107, 30102, 30109, 0, -1}) EXPECT_EQ(qmLineTerminatorOfCommand(id), qmEOL_LF) << id;
}

TEST(DocCommandText, DateTextMatchesDateUnderTheLocale) {
  if (!qmtest::HaveProgram("date")) GTEST_SKIP() << "no date program";
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;
    setenv("LC_ALL", locale, 1);
    const wxDateTime before = wxDateTime::Now();
    const qmtest::RunResult r = qmtest::Run({"date", "+%x %X"});
    const wxDateTime after = wxDateTime::Now();
    ASSERT_EQ(r.exitCode, 0);
    std::string shown = r.out;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    bool matched = false;
    for (wxDateTime t = before - wxTimeSpan::Second(); t <= after + wxTimeSpan::Second(); t += wxTimeSpan::Second())
      matched = matched || qmDateTimeText(t).utf8_string() == shown;
    EXPECT_TRUE(matched) << locale << ": date gave \"" << shown << "\", we gave \""
                         << qmDateTimeText(before).utf8_string() << "\"";
  }
  unsetenv("LC_ALL");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(DocCommandText, GuidFormsOfOneGuid) {
  const wxString guid = "01234567-89AB-CDEF-0123-456789ABCDEF";
  EXPECT_EQ(GuidFormText(qmGUID_CONST, guid),
            "static const GUID = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};");
  EXPECT_EQ(GuidFormText(qmGUID_DEFINE, guid),
            "DEFINE_GUID(, 0x01234567, 0x89AB, 0xCDEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);");
  EXPECT_EQ(GuidFormText(qmGUID_IMPLEMENT_OLECREATE, guid),
            "IMPLEMENT_OLECREATE(,, 0x01234567, 0x89AB, 0xCDEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF);");
  EXPECT_EQ(GuidFormText(qmGUID_RAW, guid), guid);
  // Text that is not a GUID gives nothing to insert.
  for (const char* bad : {"", "0123-4567", "01234567-89AB-CDEF-0123-456789ABCDE", "0123456Z-89AB-CDEF-0123-456789ABCDEF",
                          "01234567-89AB-CDEF-0123-456789ABCDEF-00"})
    EXPECT_TRUE(GuidFormText(qmGUID_CONST, bad).empty()) << bad;
  EXPECT_TRUE(GuidFormText(30156, guid).empty());
}

TEST(DocCommandText, NewGuidsParseInEveryForm) {
  // The sixteen bytes read back from each form equal those the UUID parser reads from the raw form.
  for (int round = 0; round < 20; ++round) {
    const wxString guid = kor::GenerateUUID();
    uuid_t parsed;
    ASSERT_EQ(uuid_parse(guid.utf8_string().c_str(), parsed), 0) << guid;
    for (int form : {qmGUID_CONST, qmGUID_DEFINE, qmGUID_IMPLEMENT_OLECREATE}) {
      const std::string text = GuidFormText(form, guid).utf8_string();
      std::string hex;
      for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2)) {
        const size_t end = text.find_first_not_of("0123456789ABCDEF", at + 2);
        hex += text.substr(at + 2, end - at - 2);
      }
      ASSERT_EQ(hex.size(), 32u) << text;
      for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(std::stoi(hex.substr(2 * i, 2), nullptr, 16), parsed[i]) << text;
    }
  }
}
