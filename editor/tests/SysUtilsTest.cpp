// Preferred-language names and the date-and-time text.
#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

#include "qmSysUtils.h"

// Checks how language tags become locale names, how the environment sets the language, and how a
// date and time are written. LANGUAGE and the default ICU locale belong to the whole process, so
// the tests that set them also clear or restore them.
TEST(SysLanguage, PreferredEntriesBecomeLocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh-Hant-TW", "zh_TW"}, {"zh-Hans", "zh_CN"}, {"zh-Hans-SG", "zh_CN"}, {"de", "de"},
      {"es-419", "es_419"},    {"en-GB", "en_GB"},   {"en_US", "en_US"},       {"", ""},
  };
  // For Chinese the script decides: zh-Hans-SG gives zh_CN, and its own region is dropped.
  for (const auto& c : cases) EXPECT_EQ(SysLanguageName(c.first), c.second) << c.first;
}

TEST(SysLanguage, FollowsTheEnvironment) {
  setenv("LANGUAGE", "pt_BR:en", 1);
  const wxString language = GetSysLanguage();
  // The language has been read by now, so clearing the variable here keeps it from later tests
  // without changing the checks below.
  unsetenv("LANGUAGE");
  EXPECT_EQ(language.substr(0, 2), "pt");
  EXPECT_NE(language.Find('-'), 2);
}

TEST(FinderDateTime, MediumDateThenTime) {
  // A default-made wxDateTime is invalid and gives an empty text.
  EXPECT_EQ(GetFinderDateTimeString(wxDateTime()), "");
  const wxDateTime when(17, wxDateTime::Mar, 2031, 14, 5, 9);
  const wxString text = GetFinderDateTimeString(when);
  EXPECT_NE(text.Find("2031"), wxNOT_FOUND) << text;
  EXPECT_TRUE(text.EndsWith(" " + when.Format("%X"))) << text;
}

// The date part comes from the default locale of the moment: the same text as a format made
// for that locale, as the default changes and changes back, call after call.
TEST(FinderDateTime, DatePartFollowsTheDefaultLocaleAsItChanges) {
  const icu::Locale kept = icu::Locale::getDefault();
  const wxDateTime when(17, wxDateTime::Mar, 2031, 14, 5, 9);
  // de_DE comes back after fr_FR, and en_US comes twice running, so a format kept from an earlier
  // call must be neither stale nor lost.
  const char* const locales[] = {"de_DE", "fr_FR", "de_DE", "ja_JP", "en_US", "en_US", "ru_RU"};
  for (const char* name : locales) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale(name), status);
    ASSERT_TRUE(U_SUCCESS(status)) << name;
    std::unique_ptr<icu::DateFormat> fresh(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale(name)));
    ASSERT_TRUE(fresh) << name;
    icu::UnicodeString date;
    // Both wxDateTime's value and UDate count milliseconds since 1970 in UTC, so no scaling is
    // needed.
    fresh->format(static_cast<UDate>(when.GetValue().GetValue()), date);
    std::string utf8;
    date.toUTF8String(utf8);
    for (int call = 0; call < 2; ++call)
      EXPECT_EQ(GetFinderDateTimeString(when), wxString::FromUTF8(utf8) + " " + when.Format("%X")) << name;
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(kept, status);
}
