// The expansion of template tags: every tag against a fixed clock, the order of the steps, the
// user time and date formats, and the tags left alone when their source is missing.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "qmTemplateExpansion.h"

namespace {

// Tuesday 15 December 2026, 09:05:07 (and 21:05:07 for the afternoon cases).
std::tm At(int day, int hour) {
  std::tm t{};
  t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = 5, t.tm_sec = 7;
  t.tm_isdst = 0;
  std::tm copy = t;
  std::mktime(&copy);  // weekday and day of the year
  t.tm_wday = copy.tm_wday, t.tm_yday = copy.tm_yday;
  return t;
}

qmTemplateSources Sources(std::optional<wxString> path, std::optional<wxString> selection, int day = 15,
                          int hour = 9) {
  qmTemplateSources sources;
  sources.clock = [day, hour] { return At(day, hour); };
  sources.filePath = std::move(path);
  sources.selection = std::move(selection);
  return sources;
}

wxString Expand(const wxString& text, const qmTemplateSources& sources) {
  wxString out = text;
  qmExpandTemplateText(out, sources);
  return out;
}

struct TagCase {
  const char* text;
  const char* expected;
};

TEST(TemplateExpansion, EveryTagOfADocumentWithASelection) {
  const qmTemplateSources sources = Sources(wxString("/home/ann/src/main.tar.gz"), wxString::FromUTF8("naïve ωx"));
  const std::vector<TagCase> cases = {
      {"[DATE_DMY]", "15/12/26"},
      {"[DATE_MDY]", "12/15/26"},
      {"[DATE_TEXT]", "Tuesday, December 15, 2026"},
      {"[TIME]", "09:05:07"},
      {"[FULL_FILE_NAME]", "/home/ann/src/main.tar.gz"},
      {"[FILE_PATH]", "/home/ann/src"},
      {"[FILE_NAME]", "main.tar"},
      {"[FILE_EXTENSION]", ".gz"},
      {"[FILE_EXTENSION_NP]", "gz"},
      {"[$REPLACE$]", "NAÏVE ΩX"},
      {"[$replace$]", "naïve ωx"},
      {"[TIME_USER]HH:mm:ss[TIME_USER_END]", "09:05:07"},
      {"[TIME_USER_SYS]h.m.s tt[TIME_USER_SYS_END]", "9.5.7 AM"},
      {"[DATE_USER]yyyy-MM-dd[DATE_USER_END]", "2026-12-15"},
      // Every tag of a kind is replaced, the text around it kept.
      {"a[TIME]b[TIME]c", "a09:05:07b09:05:07c"},
      // Tags are matched exactly, case and all.
      {"[date_dmy] [Date_DMY]", "[date_dmy] [Date_DMY]"},
      // The caret mark is not a tag.
      {"(^)[TIME]^", "(^)09:05:07^"},
      {"no tags at all", "no tags at all"},
  };
  for (const TagCase& c : cases) EXPECT_EQ(Expand(wxString::FromUTF8(c.text), sources), wxString::FromUTF8(c.expected)) << c.text;
}

TEST(TemplateExpansion, TheFileNamesOfOddPaths) {
  struct PathCase {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  };
  const std::vector<PathCase> cases = {
      {"", "", "", ""},                           // a new document: no path yet
      {"/etc/hosts", "/etc", "hosts", ""},        // no extension
      {"/home/ann/.bashrc", "/home/ann", ".bashrc", ""},  // a leading dot is part of the name
      {"/home/ann/.bashrc.bak", "/home/ann", ".bashrc", "bak"},
      {"/a.b/c", "/a.b", "c", ""},                // a dot in the folder only
      {"/tmp/x.", "/tmp", "x", ""},
      {"relative.txt", "", "relative", "txt"},
  };
  for (const PathCase& c : cases) {
    const qmTemplateSources sources = Sources(wxString::FromUTF8(c.path), std::nullopt);
    EXPECT_EQ(Expand("[FILE_PATH]|[FILE_NAME]|[FILE_EXTENSION]|[FILE_EXTENSION_NP]", sources),
              wxString::Format("%s|%s|.%s|%s", c.folder, c.name, c.extension, c.extension))
        << c.path;
  }
}

TEST(TemplateExpansion, TagsWithoutTheirSourceStay) {
  const wxString all = "[FULL_FILE_NAME][FILE_PATH][FILE_NAME][FILE_EXTENSION][FILE_EXTENSION_NP]|[$REPLACE$][$replace$]";
  // No document and no view: both groups stay.
  EXPECT_EQ(Expand(all, Sources(std::nullopt, std::nullopt)), all);
  // A view without a selection removes the selection tags.
  EXPECT_EQ(Expand(all, Sources(std::nullopt, wxString())),
            "[FULL_FILE_NAME][FILE_PATH][FILE_NAME][FILE_EXTENSION][FILE_EXTENSION_NP]|");
}

TEST(TemplateExpansion, LaterStepsSeeWhatEarlierOnesPutIn) {
  // A selection holding a user format is expanded by the later step of the pairs.
  EXPECT_EQ(Expand("<[$replace$]>", Sources(std::nullopt, wxString("[TIME_USER]HH[TIME_USER_END]"))), "<09>");
  // A replacement is not searched again for its own tag.
  const qmTemplateSources named = Sources(wxString("/tmp/[FILE_NAME].txt"), std::nullopt);
  EXPECT_EQ(Expand("[FILE_NAME]", named), "[FILE_NAME]");
  // But the earlier step does not see what a later one puts in.
  EXPECT_EQ(Expand("[FILE_EXTENSION]", Sources(wxString("/tmp/a.[TIME]"), std::nullopt)), ".[TIME]");
}

TEST(TemplateExpansion, UserFormatPairs) {
  const qmTemplateSources sources = Sources(std::nullopt, std::nullopt);
  const std::vector<TagCase> cases = {
      {"[TIME_USER][TIME_USER_END]", ""},  // an empty format
      {"a[TIME_USER]HH", "a[TIME_USER]HH"},  // no end tag
      {"[TIME_USER_END]HH[TIME_USER]", "[TIME_USER_END]HH[TIME_USER]"},  // end before start
      {"[TIME_USER]HH[TIME_USER_END] [TIME_USER]mm[TIME_USER_END]", "09 05"},
      // Two identical pairs go in one pass; a different one in the next.
      {"[DATE_USER]d[DATE_USER_END]/[DATE_USER]d[DATE_USER_END]", "15/15"},
      // The three kinds side by side.
      {"[DATE_USER]yy[DATE_USER_END] [TIME_USER_SYS]ss[TIME_USER_SYS_END] [TIME_USER]H[TIME_USER_END]", "26 07  9"},
      // A pair of one kind inside the format of another is left to its own step.
      {"[DATE_USER]M [TIME_USER]mm[TIME_USER_END][DATE_USER_END]", "12 05"},
  };
  for (const TagCase& c : cases) EXPECT_EQ(Expand(c.text, sources), c.expected) << c.text;
}

TEST(TemplateExpansion, TimeFormats) {
  const std::tm morning = At(15, 9), evening = At(15, 21), midnight = At(15, 0);
  struct TimeCase {
    const std::tm* at;
    const char* format;
    const char* expected;
  };
  const std::vector<TimeCase> cases = {
      {&morning, "HH", "09"},     {&morning, "H", " 9"},       {&evening, "H", "21"},
      {&morning, "HHH", "09 9"},  {&evening, "hh", "09"},      {&evening, "h", "9"},
      {&midnight, "hh h", "12 12"}, {&morning, "mm m", "05 5"}, {&morning, "ss s", "07 7"},
      {&morning, "tt", "AM"},     {&evening, "tt t", "PM P"},  {&morning, "ttt", "AMA"},
      {&morning, "'at' h", "aA 9"},  // quotes protect nothing and are dropped
      {&morning, "\"HH\"", "09"},  {&morning, "M S T", "M S T"},  // other letters are copied
  };
  for (const TimeCase& c : cases) EXPECT_EQ(qmTemplateTimeText(c.format, *c.at), c.expected) << c.format;
}

TEST(TemplateExpansion, DateFormats) {
  const std::tm fifth = At(5, 9), fifteenth = At(15, 9);
  struct DateCase {
    const std::tm* at;
    const char* format;
    const char* expected;
  };
  const std::vector<DateCase> cases = {
      {&fifth, "d. MMMM yyyy", " 5. December 2026"},
      {&fifth, "dd ddd dddd", "05 Sat Saturday"},
      {&fifteenth, "d", "15"},
      {&fifth, "M MM MMM MMMM MMMMM", "12 12 Dec December December12"},
      {&fifth, "y yy yyy yyyy", "26 26 2626 2026"},
      {&fifth, "D Y m 'yy'", "D Y m 26"},  // other letters copied, quotes dropped
  };
  for (const DateCase& c : cases) EXPECT_EQ(qmTemplateDateText(c.format, *c.at), c.expected) << c.format;
  std::tm early = fifth;
  early.tm_year = 2005 - 1900;
  EXPECT_EQ(qmTemplateDateText("y", early), "5");
  EXPECT_EQ(qmTemplateDateText("yy", early), "05");
}

TEST(TemplateExpansion, TheFixedTagsReadTheClockOnceAndEachFormatAgain) {
  int reads = 0;
  qmTemplateSources sources = Sources(std::nullopt, std::nullopt);
  sources.clock = [&reads] {
    ++reads;
    return At(15, 9);
  };
  Expand("[TIME][DATE_DMY][TIME_USER]H[TIME_USER_END][DATE_USER]d[DATE_USER_END]", sources);
  EXPECT_EQ(reads, 3);
}

}  // namespace
