// Preferred-language names and the date-and-time text.
#include <gtest/gtest.h>

#include "qmSysUtils.h"

TEST(SysLanguage, PreferredEntriesBecomeLocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh-Hant-TW", "zh_TW"}, {"zh-Hans", "zh_CN"}, {"zh-Hans-SG", "zh_CN"}, {"de", "de"},
      {"es-419", "es_419"},    {"en-GB", "en_GB"},   {"en_US", "en_US"},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SysLanguageName(c.first), c.second) << c.first;
}

TEST(SysLanguage, FollowsTheEnvironment) {
  setenv("LANGUAGE", "pt_BR:en", 1);
  const wxString language = GetSysLanguage();
  unsetenv("LANGUAGE");
  EXPECT_EQ(language.substr(0, 2), "pt");
  EXPECT_NE(language.Find('-'), 2);
}

TEST(FinderDateTime, MediumDateThenTime) {
  EXPECT_EQ(GetFinderDateTimeString(wxDateTime()), "");
  const wxDateTime when(17, wxDateTime::Mar, 2031, 14, 5, 9);
  const wxString text = GetFinderDateTimeString(when);
  EXPECT_NE(text.Find("2031"), wxNOT_FOUND) << text;
  EXPECT_TRUE(text.EndsWith(" " + when.Format("%X"))) << text;
}
