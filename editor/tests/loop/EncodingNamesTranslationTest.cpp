// Encoding names and menu groups under an active translation catalogue (needs the application
// object for the catalogue lookup paths).
#include <gtest/gtest.h>

#include <wx/translation.h>

#include "EncodingNames.h"
#include "QmTest.h"

TEST(EncodingNames, TranslatedTitlesAndDescriptions) {
  // A catalogue that translates a group title and a description: both show translated, the
  // common names and the parentheses stay, and the reverse lookup still finds the row.
  const std::string dir = qmtest::MakeTempDir("i18n");
  const std::string lc = dir + "/fr/LC_MESSAGES";
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + lc + "'").exitCode, 0);
  qmtest::WriteFile(dir + "/t.po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"Western\"\nmsgstr \"Occidental\"\n\n"
                    "msgid \"Western European\"\nmsgstr \"Europe occidentale\"\n");
  ASSERT_EQ(qmtest::Run({"msgfmt", "-o", lc + "/qmtest.mo", dir + "/t.po"}).exitCode, 0);

  wxTranslations* translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
  translations->SetLanguage("fr");
  ASSERT_TRUE(translations->AddCatalog("qmtest"));

  EXPECT_EQ(GetEncodingDescription(static_cast<qmFileEncoding>(10)), "Europe occidentale");
  wxArrayString names;
  GetAvailableEncodingNames(names);
  EXPECT_EQ(names[6], "(ISO-8859-1) - Europe occidentale");
  EXPECT_EQ(GetEncodingIdFromFullName(names[6]), 10);
  const auto groups = GetEncodingsMenuGroups(31102);
  EXPECT_EQ(groups[0].title, "Unicode");
  EXPECT_EQ(groups[1].title, "Occidental");
  EXPECT_EQ(groups[1].items[1].label, "ISO-8859-1 - Europe occidentale");
  wxTranslations::Set(nullptr);
}
