// The browser view's page: a working file decoded with the document's encoding into the UTF-8
// the web view takes, cut at the size limit on a character boundary, and its base address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "QmTest.h"
#include "Theme.h"
#include "qmBrowserPage.h"

namespace {

// A reader over bytes in memory, `chunk` bytes a call at most (short reads as a pipe gives).
std::function<long long(char*, size_t)> Reader(const std::string& bytes, size_t chunk = 1 << 30) {
  auto pos = std::make_shared<size_t>(0);
  return [bytes, pos, chunk](char* out, size_t size) -> long long {
    const size_t n = std::min({size, chunk, bytes.size() - *pos});
    std::memcpy(out, bytes.data() + *pos, n);
    *pos += n;
    return (long long)n;
  };
}

// `text` (UTF-8) in `encoding` as iconv writes it.
std::string Iconv(const std::string& text, const std::string& encoding) {
  const std::string dir = qmtest::MakeTempDir("browserpage");
  qmtest::WriteFile(dir + "/in", text);
  qmtest::RunResult r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", encoding, dir + "/in"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

}  // namespace

TEST(BrowserPage, DecodesTheWorkingFileWithTheDocumentsEncoding) {
  const std::string license = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_GT(license.size(), 30000u);
  const std::string accented = "<p>Voil\xc3\xa0 na\xc3\xafve \xe2\x82\xac caf\xc3\xa9</p>\n" + license;
  struct Case {
    const char* name;
    std::string bytes;
    qmFileEncoding encoding;
    std::string expected;
  } cases[] = {
      {"UTF-8 as it stands", license, qmENCODING_UTF8, license},
      {"ISO-8859-15 with the euro sign", Iconv(accented, "ISO-8859-15"), GetEncodingIdFromCommonName("ISO-8859-15"),
       accented},
      {"UTF-16LE", Iconv(accented, "UTF-16LE"), qmENCODING_UTF16LE, accented},
      {"UTF-32BE", Iconv(accented, "UTF-32BE"), qmENCODING_UTF32BE, accented},
      // Bytes that are no character of the encoding show as the replacement character.
      {"invalid UTF-8", "a\xff" "b\xc3", qmENCODING_UTF8, "a\xef\xbf\xbd" "b\xef\xbf\xbd"},
      {"empty", "", qmENCODING_UTF8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.encoding, qmENCODING_NONE);
    // Whole, and read in short pieces that cut characters apart.
    for (size_t chunk : {size_t(1) << 30, size_t(7)}) {
      const qmBrowserPage page = qmReadBrowserPage(c.encoding, Reader(c.bytes, chunk));
      EXPECT_FALSE(page.truncated);
      EXPECT_TRUE(page.utf8 == c.expected) << page.utf8.size() << " bytes, expected " << c.expected.size();
    }
  }
}

TEST(BrowserPage, ALargeFileIsCutAtTheLimitOnACharacterBoundary) {
  // "é" is two bytes: a limit of 5 ends inside the third one.
  const std::string text = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  struct Case {
    long long limit;
    std::string expected;
    bool truncated;
  } cases[] = {
      {5, "\xc3\xa9\xc3\xa9", true},
      {6, "\xc3\xa9\xc3\xa9\xc3\xa9", true},
      {8, text, false},  // the file ends at the limit: nothing is left out
      {9, text, false},
      {0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const qmBrowserPage page = qmReadBrowserPage(qmENCODING_UTF8, Reader(text, 3), c.limit);
    EXPECT_EQ(page.utf8, c.expected);
    EXPECT_EQ(page.truncated, c.truncated);
  }
  // The default limit reads no more than it shows: a file of 40 MB is read up to the limit and
  // one byte beyond.
  long long served = 0;
  const auto endless = [&served](char* out, size_t size) -> long long {
    std::memset(out, 'x', size);
    served += (long long)size;
    return (long long)size;
  };
  const qmBrowserPage page = qmReadBrowserPage(qmENCODING_UTF8, endless);
  EXPECT_TRUE(page.truncated);
  EXPECT_EQ((long long)page.utf8.size(), qmBrowserPageLimit);
  EXPECT_EQ(served, qmBrowserPageLimit + 1);
}

TEST(BrowserPage, AReadFailureKeepsWhatCameBefore) {
  int calls = 0;
  const auto failing = [&calls](char* out, size_t) -> long long {
    if (++calls > 1) return -1;
    std::memcpy(out, "<b>x</b>", 8);
    return 8;
  };
  EXPECT_EQ(qmReadBrowserPage(qmENCODING_UTF8, failing).utf8, "<b>x</b>");
  // No working file at all: a blank page.
  EXPECT_EQ(qmReadBrowserPage(qmENCODING_UTF8, [](char*, size_t) -> long long { return -1; }).utf8, "");
  EXPECT_EQ(qmReadBrowserPage(qmENCODING_UTF8, nullptr).utf8, "");
}

TEST(BrowserPage, TheBaseAddressIsTheFilesAddressWithBlanksEscaped) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/tmp/a b/c  d.html", "file:///tmp/a%20b/c%20%20d.html"},
      {"/srv/site/index.html", "file:///srv/site/index.html"},
      // Characters that would end or change the address are escaped too.
      {"/tmp/a#b/100%.html", "file:///tmp/a%23b/100%25.html"},
      // A document without a file of its own has no base address.
      {"", ""},
      {"Untitled1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(qmBrowserBaseAddress(wxString::FromUTF8(c.path)), c.expected) << c.path;
}

TEST(BrowserPage, APageOfMarkupIsReadAsHtmlAndAnyOtherTextShowsAsItStands) {
  const std::string license = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_NE(license.find("<https://www.gnu.org/licenses/>"), std::string::npos);
  struct Case {
    const char* path;
    std::string text;
    bool markup;
  } cases[] = {
      {"/d/GPL-3", license, false},
      {"/d/notes.txt", "a < b && c > d\n", false},
      {"/d/stdio.h", qmtest::ReadFile("/usr/include/stdio.h"), false},
      {"", "untitled text", false},
      {"/d/empty.txt", "", false},
      {"/d/blank.txt", " \n\t ", false},
      // Named as a web page, whatever it begins with.
      {"/d/page.html", "Hello <b>you</b>", true},
      {"/d/PAGE.HTM", "plain words", true},
      {"/d/page.html.txt", "plain words", false},
      // Text that begins with markup, after blanks or a byte-order mark.
      {"/d/page.xml", "<?xml version=\"1.0\"?><a/>", true},
      {"/d/pic.svg", "\n\n  <svg/>", true},
      {"/d/bom.txt", "\xef\xbb\xbf<p>x</p>", true},
      {"", "<p>typed, not saved</p>", true},
      {"/d/freedesktop.org.xml", qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(qmBrowserPageIsMarkup(wxString::FromUTF8(c.path), c.text), c.markup);
  }
}

TEST(BrowserPage, ATextPageHoldsTheTextEscapedInOnePreformattedBlock) {
  const std::string head =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>"
      "<pre style=\"word-wrap: break-word; white-space: pre-wrap;\">\n";
  const std::string tail = "</pre></body></html>";
  struct Case {
    std::string text, body;
  } cases[] = {
      {"", ""},
      {"plain\n", "plain\n"},
      {"\nafter an empty line", "\nafter an empty line"},
      {"<name of author> & <year>\n", "&lt;name of author&gt; &amp; &lt;year&gt;\n"},
      {"&amp; stays &amp;amp;", "&amp;amp; stays &amp;amp;amp;"},
      {"</pre><script>x()</script>", "&lt;/pre&gt;&lt;script&gt;x()&lt;/script&gt;"},
      {std::string("a\0b\0", 4), "a\xe2\x90\x80" "b\xe2\x90\x80"},
      {"Caf\xc3\xa9 \xe2\x82\xac\r\n\t", "Caf\xc3\xa9 \xe2\x82\xac\r\n\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(qmBrowserTextPage(c.text, nullptr), head + c.body + tail);
  }
}

TEST(BrowserPage, ATextPageTakesTheThemesTextAndBackgroundColours) {
  // Colours with every channel apart, so that a swapped channel or pair shows.
  korThemes::Theme dark, light;
  dark.editor.plainText = korThemes::ColorBgFg(korThemes::Color(0x12, 0x34, 0x56), korThemes::Color(0xd4, 0xe5, 0xf6));
  light.editor.plainText = korThemes::ColorBgFg(korThemes::Color(0xfe, 0xfd, 0xfc), korThemes::Color(0x0a, 0x0b, 0x0c));
  // Colours of other parts of the editor stay out of the page.
  dark.editor.selectedText = korThemes::ColorBgFg(korThemes::Color(1, 2, 3), korThemes::Color(4, 5, 6));
  // The page made in a theme, and the script that gives a page shown already that theme.
  struct Case {
    const korThemes::Theme* theme;
    const char* style;
    const char* script;
  } cases[] = {
      {&dark, "<style>html { color: #D4E5F6; background-color: #123456; }</style>",
       "document.documentElement.style.color = '#D4E5F6'; document.documentElement.style.backgroundColor = '#123456';"},
      {&light, "<style>html { color: #0A0B0C; background-color: #FEFDFC; }</style>",
       "document.documentElement.style.color = '#0A0B0C'; document.documentElement.style.backgroundColor = '#FEFDFC';"},
      {nullptr, "", ""},
  };
  const std::string text = "<year> & \n" + qmtest::ReadFile("/usr/include/stdio.h");
  std::string escaped;
  for (char c : text) escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(qmBrowserTextPage(text, c.theme),
              "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">" + std::string(c.style) +
                  "</head><body><pre style=\"word-wrap: break-word; white-space: pre-wrap;\">\n" + escaped +
                  "</pre></body></html>");
    EXPECT_EQ(qmBrowserTextPageThemeScript(c.theme), c.script);
  }
}

// The user's page keeps every byte but its zero bytes, each of which becomes the sign the
// view draws as it draws other control characters; the page after one is all there.
TEST(BrowserPage, AUsersPageShowsEachZeroByteAsItsSignAndKeepsTheRest) {
  const std::string sign = qmBrowserZeroByteSign;
  struct Case {
    std::string page, shown;
  } cases[] = {
      {"", ""},
      {"<p>no zero byte \x01</p>", "<p>no zero byte \x01</p>"},
      {std::string("\0", 1), sign},
      {std::string("<p>a\0\0b</p>\0", 12), "<p>a" + sign + sign + "b</p>" + sign},
      {std::string("\0<p>after</p>", 13), sign + "<p>after</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(qmBrowserMarkupPage(c.page), c.shown);
  }
  const std::string licence = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  if (!licence.empty()) EXPECT_EQ(qmBrowserMarkupPage(licence), licence);
}
