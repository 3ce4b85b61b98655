// The interface language: preferred-language names, the shipped catalogues and the translated
// command table in commands.xml.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/translation.h>
#include <wx/version.h>

#include "QmTest.h"
#include "QmTestEnv.h"
#include "commandid.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twxCommandsXMLWriter.h"

namespace {

typedef twAppHelpers H;

const char* const kWxstd = "/usr/share/locale/de/LC_MESSAGES/wxstd-3.2.mo";

using EnvScope = qmtest::EnvScope;

// A shared resources folder with a "translations" folder in it.
class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    share_ = qmtest::MakeTempDir("share");
    resources_.reset(new EnvScope("QM_RESOURCES_DIR", share_.c_str()));
    twConfig::SetupPaths("", "");
    ASSERT_EQ(twConfig::SharePath(true), share_ + "/");
    ASSERT_EQ(mkdir((share_ + "/translations").c_str(), 0755), 0);
  }
  void TearDown() override {
    app_.m_locale.reset();
    InitCommandStrings();  // back to the built-in English texts
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
    resources_.reset();
  }
  std::string Folder(const std::string& name, bool twx, bool wxstd) {
    const std::string dir = share_ + "/translations/" + name;
    mkdir(dir.c_str(), 0755);
    if (twx) {
      const std::string po = dir + "/twx.po";
      qmtest::WriteFile(po,
                        "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                        "msgid \"Open First\"\nmsgstr \"Erste öffnen\"\n\n"
                        "msgid \"Go to &Line/Column...\"\nmsgstr \"Gehe zu &Zeile/Spalte...\"\n");
      EXPECT_EQ(qmtest::Run({"msgfmt", "-o", dir + "/twx.mo", po}).exitCode, 0);
    }
    if (wxstd) qmtest::WriteFile(dir + "/wxstd.mo", qmtest::ReadFile(kWxstd));
    return dir + "/";
  }
  // The label of a command as commands.xml gives it.
  static wxString XmlLabel(const char* name) {
    std::string bytes;
    EXPECT_TRUE(twxCommandsXMLWriter::BuildCommandsXml(bytes));
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET);
    wxString label;
    for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      xmlChar* id = xmlGetProp(n, BAD_CAST "Name");
      if (!xmlStrcmp(id, BAD_CAST name)) {
        xmlChar* l = xmlGetProp(n, BAD_CAST "Label");
        label = wxString::FromUTF8(reinterpret_cast<char*>(l));
        xmlFree(l);
      }
      xmlFree(id);
    }
    xmlFreeDoc(doc);
    return label;
  }
  // Starts the language as the program does with only LANG set.
  void Start(const char* lang) {
    EnvScope all("LC_ALL", nullptr), language("LANGUAGE", nullptr), messages("LC_MESSAGES", nullptr),
        l("LANG", lang);
    app_.LanguageInit();
  }

  std::string share_;
  std::unique_ptr<EnvScope> resources_;
  H app_;
};

}  // namespace

TEST(LanguageNames, PreferredEntriesBecomeLocaleNames) {
  const std::vector<std::pair<wxString, wxString>> names = {
      {"zh-Hans", "zh_CN"},       {"zh-Hans-CN", "zh_CN-CN"}, {"zh-Hant-TW", "zh_TW-TW"},
      {"en-GB", "en_GB"},         {"de_DE.UTF-8", "de_DE"},   {"sr_RS@latin", "sr_RS"},
      {"de_CH.utf8@euro", "de_CH"}, {"de", "de"},             {"", ""},
      {"es-419", "es_419"}};
  for (const auto& n : names) EXPECT_EQ(H::SysLanguageFromPreferred(n.first), n.second) << n.first;

  struct Id {
    wxString system;
    int id;
  };
  for (const Id& c : std::vector<Id>{{"zh_CN", wxLANGUAGE_CHINESE_SIMPLIFIED},
                                     {"zh_TW-TW", wxLANGUAGE_CHINESE},
                                     {"de_CH", wxLANGUAGE_GERMAN_SWISS},
                                     {"xx_YY", wxLANGUAGE_UNKNOWN},
                                     {"", wxLANGUAGE_UNKNOWN}})
    EXPECT_EQ(H::FindSystemLanguageId(c.system), c.id) << c.system;
  // A bare language stands for its usual region, as a folder of that name does.
  EXPECT_EQ(H::FindSystemLanguageId("de"), H::FindSystemLanguageId("de_DE"));
}

TEST_F(Language, ChineseFoldersByNameAlone) {
  qmtest::WriteFile(share_ + "/translations/.hidden", "");
  for (const char* name : {"zh_CN", "zh_TW"}) {
    const std::string dir = share_ + "/translations/" + name;
    mkdir(dir.c_str(), 0755);
    qmtest::WriteFile(dir + "/twx.mo", "");
    qmtest::WriteFile(dir + "/wxstd.mo", "");
  }
  const std::string fr = share_ + "/translations/fr";
  mkdir(fr.c_str(), 0755);
  qmtest::WriteFile(fr + "/twx.mo", "");  // without wxstd.mo: not a language
  mkdir((share_ + "/translations/nonsense").c_str(), 0755);
  qmtest::WriteFile(share_ + "/translations/nonsense/twx.mo", "");
  qmtest::WriteFile(share_ + "/translations/nonsense/wxstd.mo", "");
  std::map<int, wxString> languages = {{1, "old"}};
  app_.GetAvailableLanguages(languages);
  EXPECT_EQ(languages, (std::map<int, wxString>{
                           {wxLANGUAGE_CHINESE_SIMPLIFIED, share_ + "/translations/zh_CN/"},
                           {wxLANGUAGE_CHINESE_TRADITIONAL, share_ + "/translations/zh_TW/"}}));
  // zh-Hans finds zh_CN; zh-Hant-TW falls back to zh, which has no folder.
  EXPECT_EQ(languages.count(H::FindSystemLanguageId(H::SysLanguageFromPreferred("zh-Hans"))), 1u);
  EXPECT_EQ(languages.count(H::FindSystemLanguageId(H::SysLanguageFromPreferred("zh-Hant-TW"))), 0u);
}

TEST_F(Language, GermanCataloguesTranslateCommandsXml) {
  if (!wxFileExists(kWxstd)) GTEST_SKIP() << "wx3.2-i18n is not installed";
  const std::string de = Folder("de", true, true);
  struct Case {
    const char* lang;
    bool german;
  };
  for (const Case& c : std::vector<Case>{{"de_DE.UTF-8", true}, {"de_CH.UTF-8", false},
                                         {"en_US.UTF-8", false}, {"C", false}}) {
    Start(c.lang);
    EXPECT_EQ(XmlLabel("ID_FILE_OPEN_FIRST"), c.german ? L"Erste öffnen" : L"Open First") << c.lang;
    EXPECT_EQ(XmlLabel("ID_EDIT_GO_TO_LINE_COLUMN"),
              c.german ? "Gehe zu &Zeile/Spalte..." : "Go to &Line/Column...")
        << c.lang;
    EXPECT_EQ(wxGetTranslation("Cancel", "wxstd"), c.german ? "Abbrechen" : "Cancel") << c.lang;
    EXPECT_EQ(app_.GetLocaleResourcePath(), c.german ? de : "") << c.lang;
    app_.m_locale.reset();
  }
  // An English start leaves an empty entry behind.
  Start("C");
  EXPECT_EQ(app_.GetLocaleResourcePath(), "");
  EXPECT_EQ(app_.m_languages.size(), 2u);
}

// The toolkit's catalogue of its own texts, looked for on a worker while the start goes on, is the
// one the toolkit's own look finds: in the system folders (LC_PATH here, before the toolkit's own
// folder), in the program's own translations folder once it is a search path, by language and by
// its base language, and none for a language without one (Icelandic).
TEST_F(Language, ToolkitCatalogueFoundAheadAsByTheToolkit) {
  const char* const domain = "wxstd-" wxSTRINGIZE(wxMAJOR_VERSION) "." wxSTRINGIZE(wxMINOR_VERSION);
  const std::string system = share_ + "/locale";
  mkdir(system.c_str(), 0755);
  const auto install = [&](const std::string& folder, const char* cancel) {
    const std::string dir = folder + "/LC_MESSAGES";
    mkdir(folder.c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    const std::string po = dir + "/" + domain + ".po";
    qmtest::WriteFile(po, std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") +
                              "msgid \"Cancel\"\nmsgstr \"" + cancel + "\"\n");
    EXPECT_EQ(qmtest::Run({"msgfmt", "-o", dir + "/" + domain + ".mo", po}).exitCode, 0);
  };
  install(system + "/de", "Abbrechen (de)");
  install(system + "/en_US", "Cancel (US)");
  install(system + "/en_GB", "Cancel (GB)");
  install(share_ + "/translations/it", "Annulla (it)");  // beside the program's own catalogues
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(share_ + "/translations");
  EnvScope lcPath("LC_PATH", system.c_str());

  struct Case {
    const char* lang;
    const char* cancel;
  };
  for (const Case& c : std::vector<Case>{{"C", "Cancel (US)"},
                                         {"en_US.UTF-8", "Cancel (US)"},
                                         {"en_GB.UTF-8", "Cancel (GB)"},
                                         {"de_DE.UTF-8", "Abbrechen (de)"},
                                         {"de_CH.UTF-8", "Abbrechen (de)"},
                                         {"it_IT.UTF-8", "Annulla (it)"},
                                         {"is_IS.UTF-8", "Cancel"}}) {
    wxString byToolkit;
    {
      EnvScope all("LC_ALL", nullptr), language("LANGUAGE", nullptr), messages("LC_MESSAGES", nullptr),
          l("LANG", c.lang);
      wxLocale locale;
      locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
      byToolkit = wxGetTranslation("Cancel", domain);
    }
    app_.StartCatalogueSearch();
    Start(c.lang);
    EXPECT_EQ(wxGetTranslation("Cancel", domain), byToolkit) << c.lang;
    EXPECT_EQ(wxGetTranslation("Cancel", domain), wxString::FromUTF8(c.cancel)) << c.lang;
    // Taken once: a later start looks for itself.
    EXPECT_FALSE(app_.m_toolkitCatalogues.valid()) << c.lang;
    app_.m_locale.reset();
  }
}

TEST_F(Language, OneCatalogueIsNotALanguage) {
  Folder("de", true, false);
  Start("de_DE.UTF-8");
  EXPECT_TRUE(app_.m_languages.empty());
  EXPECT_EQ(XmlLabel("ID_FILE_OPEN_FIRST"), "Open First");
  // The command table is translated in every case: its ids are filled in.
  EXPECT_FALSE(GetCommandIdToDataMap().empty());
}
