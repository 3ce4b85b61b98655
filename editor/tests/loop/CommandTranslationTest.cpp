// The catalogue and the menu titles in another user interface language.
#include <gtest/gtest.h>
#include <wx/translation.h>

#include "QmTest.h"
#include "commandid.h"
#include "menustrings.h"

namespace {

// Writes a message catalogue "<dir>/fr/LC_MESSAGES/<domain>.mo" from (English, translation) pairs.
void MakeCatalogue(const std::string& dir, const std::string& domain,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
  // Escapes a text into one quoted PO string: a newline becomes the two characters \n, and quotes
  // and backslashes get a backslash. Without this, the two-line help text used as a key below
  // would break the PO syntax.
  auto quote = [](const std::string& s) {
    std::string q;
    for (char c : s) {
      if (c == '\n') q += "\\n";
      else if (c == '"' || c == '\\') q += std::string("\\") + c;
      else q += c;
    }
    return "\"" + q + "\"";
  };
  // The entry with the empty msgid is the catalogue header. Its charset tells how to read the
  // non-ASCII bytes in the translations.
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  for (const auto& [en, fr] : entries) po += "msgid " + quote(en) + "\nmsgstr " + quote(fr) + "\n\n";
  const std::string folder = dir + "/fr/LC_MESSAGES";
  ASSERT_EQ(qmtest::Run({"mkdir", "-p", folder}).exitCode, 0);
  qmtest::WriteFile(dir + "/" + domain + ".po", po);
  auto r = qmtest::Run({"msgfmt", "-o", folder + "/" + domain + ".mo", dir + "/" + domain + ".po"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

// Finds a row by its id name. An unknown name gives an empty row, so the caller's comparison fails
// instead of reading past the table; it is static because a reference to it is returned.
const qmCommandIdTable& Row(const char* idName) {
  for (const auto& r : *GetCommandIdLookupTable())
    if (r.idName == idName) return r;
  static qmCommandIdTable none;
  return none;
}

}  // namespace

TEST(CommandTranslation, LastLoadedCatalogueWinsAndTextsTranslateWhole) {
  ASSERT_TRUE(qmtest::HaveProgram("msgfmt"));
  const std::string dir = qmtest::MakeTempDir("mo");
  MakeCatalogue(dir, "first",
                {{"Save", "Enregistrer (premier)"},
                 {"File", "Fichier"},
                 {"&Save", "&Enregistrer"},
                 {"Save the active document", "seulement la ligne"},
                 {"Copy the selection and put it on the Clipboard\nCopy", "Copier la s\xc3\xa9lection\nCopier"},
                 {"&File", "&Fichier"}});
  // "Save" is in both catalogues with different translations, so the result shows which one is
  // asked first. The literal is split after \x89 because the d of "dition" would otherwise be read
  // as another hex digit.
  MakeCatalogue(dir, "second", {{"Save", "Enregistrer (second)"}, {"Edit", "\xc3\x89" "dition"}});

  // The prefix has to be registered before AddCatalog, which searches it for fr/LC_MESSAGES.
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
  auto* translations = new wxTranslations;
  // Set takes ownership of the object, so the test never deletes it itself.
  wxTranslations::Set(translations);
  translations->SetLanguage("fr");
  ASSERT_TRUE(translations->AddCatalog("first"));
  ASSERT_TRUE(translations->AddCatalog("second"));

  InitCommandStrings();
  const qmCommandIdTable& save = Row("ID_FILE_SAVE");
  EXPECT_EQ(save.name, "Enregistrer (second)");
  // Only the first catalogue has "File", so a text missing from the second is still found there.
  EXPECT_EQ(save.category, "Fichier");
  EXPECT_EQ(save.menuText, "&Enregistrer");
  // Only the whole help text is a key: a translation of its first line alone does not apply.
  EXPECT_EQ(save.help, "Save the active document\nSave File");
  // Untranslated columns stay as listed.
  EXPECT_EQ(save.idName, "ID_FILE_SAVE");
  EXPECT_EQ(save.keys[0], "Ctrl+S");
  EXPECT_EQ(save.image, "4");

  const qmCommandIdTable& copy1 = Row("ID_EDIT_COPY1");
  EXPECT_EQ(copy1.help, wxString::FromUTF8("Copier la s\xc3\xa9lection\nCopier"));
  EXPECT_EQ(copy1.category, wxString::FromUTF8("\xc3\x89" "dition"));
  // Empty texts are never looked up (a catalogue's header is the translation of "").
  EXPECT_EQ(copy1.name, "");
  EXPECT_EQ(copy1.menuText, "");

  EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&Fichier");
  EXPECT_EQ(GetMenuTitle(MENU_STR_PARAGRAPH_FORMATTING), "Paragraph &Formatting");
  // Deletes the translations and leaves none in use, so that later tests in this process get
  // English titles.
  wxTranslations::Set(nullptr);
}

TEST(CommandTranslation, EnglishWithoutCatalogues) {
  // Fills the table again, since its rows may still hold the French texts of an earlier test.
  InitCommandStrings();
  EXPECT_EQ(Row("ID_FILE_SAVE").name, "Save");
  EXPECT_EQ(Row("ID_QMXOPTIONS").menuText, "P&references...");
  EXPECT_EQ(int(MENU_STR_COUNT), 42);
  EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&File");
  EXPECT_EQ(GetMenuTitle(MENU_STR_ENCRYPTION), "Encr&yption");
  EXPECT_EQ(GetMenuTitle(MENU_STR_PARAGRAPH_FORMATTING), "Paragraph &Formatting");
}

// Titles follow the catalogues: asked before, during and after a catalogue is in use.
TEST(CommandTranslation, MenuTitlesFollowTheCatalogueLoadedLast) {
  ASSERT_TRUE(qmtest::HaveProgram("msgfmt"));
  // Asking before the catalogue is loaded matters: a title cached at first use would still be
  // English in the check after loading.
  EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&File");
  const std::string dir = qmtest::MakeTempDir("mo");
  MakeCatalogue(dir, "titles", {{"&File", "&Fichier"}, {"&Edit", "&\xc3\x89" "dition"}});
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  translations->SetLanguage("fr");
  ASSERT_TRUE(translations->AddCatalog("titles"));
  EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&Fichier");
  EXPECT_EQ(GetMenuTitle(MENU_STR_EDIT), wxString::FromUTF8("&\xc3\x89" "dition"));
  EXPECT_EQ(GetMenuTitle(MENU_STR_VIEW), "&View");
  wxTranslations::Set(nullptr);
  EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&File");
  EXPECT_EQ(GetMenuTitle(MENU_STR_EDIT), "&Edit");
  // MENU_STR_COUNT is one past the last title, and such an index gives an empty text.
  EXPECT_EQ(GetMenuTitle(static_cast<qmMenuTitle>(MENU_STR_COUNT)), "");
}
