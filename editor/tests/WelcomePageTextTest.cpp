// The welcome page's language, its adapted page, links and arrange script, and what its title
// signals and navigations mean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qmWelcomePageText.h"

TEST(WelcomePageLanguage, SystemLanguageGivesNumberAndPageCode) {
  const struct {
    const char* system;
    int number;
    const char* code;
  } cases[] = {
      {"zh_CN", 7, "ch"},    {"zh_CN.UTF-8", 7, "ch"}, {"zh_TW", 8, "cht"}, {"zh_HK", 1, "en"},
      {"zh", 1, "en"},       {"fr_FR", 3, "fr"},       {"fr", 3, "fr"},     {"de_AT", 0, "de"},
      {"it_IT", 4, "it"},    {"ja_JP", 5, "jp"},       {"ja", 5, "jp"},     {"ko_KR", 6, "ko"},
      {"es_419", 2, "es"},   {"en_GB", 1, "en"},       {"pt_BR", 1, "en"},  {"", 1, "en"},
      {"FR_fr", 1, "en"},    {"d", 1, "en"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qmTanslationLanguageOf(c.system), c.number) << c.system;
    EXPECT_EQ(qmWelcomePageLanguageCode(qmTanslationLanguageOf(c.system)), c.code) << c.system;
  }
  for (int outside : {-1, 9, 1000}) EXPECT_EQ(qmWelcomePageLanguageCode(outside), "en") << outside;
}

TEST(WelcomePageLanguage, FollowsTheSystemsPreferredLanguage) {
  const struct {
    const char* language;
    int number;
  } cases[] = {{"ja_JP:en", 5}, {"zh_TW", 8}, {"de", 0}, {"sv_SE", 1}};
  const char* kept = std::getenv("LANGUAGE");
  const std::string keptValue = kept ? kept : "";
  for (const auto& c : cases) {
    setenv("LANGUAGE", c.language, 1);
    EXPECT_EQ(GetTanslationLanguage(), c.number) << c.language;
  }
  if (kept)
    setenv("LANGUAGE", keptValue.c_str(), 1);
  else
    unsetenv("LANGUAGE");
}

namespace {

const char* const kWelcomeFixturePage =
    "<html><head><link href=\"../style.css\"><link href=\"style.css\">"
    "<script src=\"js/localize.js\"></script><script src=\"js/arrange.js\"></script></head><body>"
    "<img src=\"../images/a.png\"><IMG SRC=\"../images/b.png\"><img src=\"images/c.png\">"
    "<IMG SRC=\"images/d.png\"><img src='images/e.png'>"
    "<form><input type=\"checkbox\" id=\"box\"></form></body></html>";

}  // namespace

TEST(WelcomePageAdapt, PageReadsEverythingFromMemoryAndSignals) {
  const wxString page = qmWelcomePageAdaptPage(kWelcomeFixturePage, 0);
  for (const char* expected :
       {"<link href=\"memory:style.css\"><link href=\"memory:style.css\">", "src=\"memory:js/localize.js\"",
        "src=\"memory:js/arrange.js\"", "<img src=\"memory:images/a.png\">", "<IMG SRC=\"memory:images/b.png\">",
        "<img src=\"memory:images/c.png\">", "<IMG SRC=\"memory:images/d.png\">",
        // Only a double-quoted source is moved.
        "<img src='images/e.png'>"})
    EXPECT_NE(page.Find(expected), wxNOT_FOUND) << expected << "\n" << page;
  for (const char* absent : {"../", "memory:memory:", "../memory:"})
    EXPECT_EQ(page.Find(absent), wxNOT_FOUND) << absent << "\n" << page;
  // The two signal scripts open the head.
  const int head = page.Find("<head>");
  ASSERT_NE(head, wxNOT_FOUND);
  const wxString afterHead = page.Mid(size_t(head) + 6);
  EXPECT_TRUE(afterHead.StartsWith("<script type=\"text/javascript\">function OnHREF(i)")) << afterHead;
  EXPECT_NE(afterHead.Find("function OnCheck(element)"), wxNOT_FOUND);
  EXPECT_LT(afterHead.Find("function OnCheck(element)"), afterHead.Find("<link"));
}

TEST(WelcomePageAdapt, CheckBoxIsTickedOnlyWhenThePageShowsAtStartUp) {
  const struct {
    int setting;
    const char* box;
  } cases[] = {
      {0, "<input type=\"checkbox\" onchange=\"OnCheck(this)\" checked=\"checked\" id=\"box\">"},
      {1, "<input type=\"checkbox\" onchange=\"OnCheck(this)\" id=\"box\">"},
      {2, "<input type=\"checkbox\" onchange=\"OnCheck(this)\" id=\"box\">"},
      {-1, "<input type=\"checkbox\" onchange=\"OnCheck(this)\" id=\"box\">"},
  };
  for (const auto& c : cases) {
    const wxString page = qmWelcomePageAdaptPage(kWelcomeFixturePage, c.setting);
    EXPECT_NE(page.Find(c.box), wxNOT_FOUND) << c.setting << "\n" << page;
    EXPECT_EQ(page.Find("checked=\"checked\"") != wxNOT_FOUND, c.setting == 0) << c.setting;
  }
}

TEST(WelcomePageAdapt, LinksBecomeSignalsOfTheirTargets) {
  const struct {
    const char* script;
    const char* rewritten;
    std::vector<wxString> targets;
  } cases[] = {
      {"x = '<a href=\"https://a.example/tips/\" target=\"_blank\">Tips</a>';",
       "x = '<a href=\"#\" onclick=\"javascript:OnHREF(&quot;https://a.example/tips/&quot;)\" target=\"_blank\">Tips</a>';",
       {"https://a.example/tips/"}},
      // Two links, the second in capitals.
      {"<a href=\"u1\">1</a> <A HREF=\"u2\">2</A>",
       "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;u1&quot;)\">1</a> "
       "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;u2&quot;)\">2</A>",
       {"u1", "u2"}},
      // Single quotes when there is no double quote after the link.
      {"<a href='u3'>3</a>", "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;u3&quot;)\">3</a>", {"u3"}},
      // A style sheet's link keeps its address; the next link still signals.
      {"<a href=\"print.css\">s</a><a href=\"u4\">4</a>",
       "<a href=\"print.css\">s</a><a href=\"#\" onclick=\"javascript:OnHREF(&quot;u4&quot;)\">4</a>",
       {"u4"}},
      // A link whose closing quote is missing ends the rewriting: what follows stays.
      {"<a href=\"u5\">5</a><a href='u6>6</a>",
       "<a href=\"#\" onclick=\"javascript:OnHREF(&quot;u5&quot;)\">5</a><a href='u6>6</a>",
       {"u5"}},
      {"<a href=\"u7", "<a href=\"u7", {}},
      {"<a href=u8>8</a>", "<a href=u8>8</a>", {}},
      {"no links at all", "no links at all", {}},
  };
  for (const auto& c : cases) {
    std::vector<wxString> targets;
    EXPECT_EQ(qmWelcomePageRewriteLinks(c.script, &targets), c.rewritten) << c.script;
    EXPECT_EQ(targets, c.targets) << c.script;
  }
}

TEST(WelcomePageAdapt, ArrangeScriptTakesTheLanguageCode) {
  const wxString script = "var a = getParam('ln'); var b = getParam('ln') || getParam('x');";
  EXPECT_EQ(qmWelcomePageAdaptArrange(script, "jp"), "var a = 'jp'; var b = 'jp' || getParam('x');");
  EXPECT_EQ(qmWelcomePageAdaptArrange("getParam(\"ln\")", "de"), "getParam(\"ln\")");
}

TEST(WelcomePageSignals, TitleCarriesCounterAndPayload) {
  using S = qmWelcomePageSignal;
  const struct {
    const char* title;
    S::Kind kind;
    bool checked;
    const char* target;
  } cases[] = {
      {"Welcome", S::None, false, ""},
      {"0:check=1", S::Check, true, ""},
      {"1:check=1", S::Check, true, ""},
      {"1:check=0", S::Check, false, ""},
      {"0:check=2", S::Link, false, "check=2"},
      {"0:https://a.example/x?y=1:2", S::Link, false, "https://a.example/x?y=1:2"},
      {"1:", S::Link, false, ""},
      {"2:check=1", S::None, false, ""},
      {"0", S::None, false, ""},
      {"", S::None, false, ""},
      {" 0:check=1", S::None, false, ""},
  };
  for (const auto& c : cases) {
    const S signal = qmWelcomePageSignalOf(c.title);
    EXPECT_EQ(signal.kind, c.kind) << c.title;
    EXPECT_EQ(signal.checked, c.checked) << c.title;
    EXPECT_EQ(signal.target, c.target) << c.title;
  }
}

TEST(WelcomePageSignals, OnlyThePagesOwnFilesLoadAndFileAddressesNameFiles) {
  const struct {
    const char* address;
    bool allowed;
    const char* file;
  } cases[] = {
      {"memory:korwelcome.html", true, ""},
      {"memory:images/col1_img.png", true, ""},
      {"memory:korwelcome.html#", true, ""},
      {"about:blank", false, ""},
      {"https://www.quillmark.app/tips/", false, ""},
      {"javascript:alert(1)", false, ""},
      {"file:///tmp/a%20b.txt", false, "/tmp/a b.txt"},
      {"file:/tmp/c.txt", false, "/tmp/c.txt"},
      {"file://localhost/tmp/d.txt", false, "/tmp/d.txt"},
      {"%66ile:///tmp/e.txt", false, "/tmp/e.txt"},
      {"file://server/share/f.txt", false, ""},
      {"file://", false, ""},
      {"file:", false, ""},
      {"FILE:///tmp/g.txt", false, ""},
      {"xmemory:korwelcome.html", false, ""},
  };
  for (const auto& c : cases) {
    const qmWelcomePageNavigation navigation = qmWelcomePageNavigationOf(c.address);
    EXPECT_EQ(navigation.allowed, c.allowed) << c.address;
    EXPECT_EQ(navigation.file, c.file) << c.address;
  }
}
