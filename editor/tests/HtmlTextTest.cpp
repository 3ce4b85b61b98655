// HTML entities and percent-escapes: each variant on the texts that tell them apart, the
// entity table, stand-ins of zero characters and undecodable bytes, and round trips over a
// real text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UnicodeConverter.h"
#include "qmHtmlText.h"

namespace {

std::wstring Html(const std::wstring& text, qmHtmlEntityForm form) {
  return qmTextToHtml(text.data(), text.size(), form);
}

std::wstring Url(const std::wstring& text, qmUrlCoding coding) {
  return qmUrlEncodeDecode(text.data(), text.size(), coding);
}

TEST(HtmlText, EntityFormsTellTagsQuotesAndLatin1Apart) {
  using F = qmHtmlEntityForm;
  struct Case {
    const wchar_t* text;
    F form;
    const wchar_t* html;
  } cases[] = {
      {L"<b> & \"word\" \u00e9 \u20ac", F::Named, L"&lt;b&gt; &amp; &quot;word&quot; &eacute; \u20ac"},
      {L"<a href=\"x?a=1&b=2\">Tom & Jerry</a>", F::NamedOutsideTags,
       L"<a href=\"x?a=1&b=2\">Tom &amp; Jerry</a>"},
      // Angle brackets are never replaced here; a lone ">" ends nothing that was open.
      {L"a > b < c \u00e9 > \"d\"", F::NamedOutsideTags, L"a > b < c \u00e9 > &quot;d&quot;"},
      {L"\u00a0&\u00e9\u00ff\u0100", F::Numbers, L"&#160;&#38;&#233;&#255;\u0100"},
      {L"\u00a0\u00a1\u00bf\u00c6\u00d7\u00de\u00df\u00f7\u00ff", F::Named,
       L"&nbsp;&iexcl;&iquest;&AElig;&times;&THORN;&szlig;&divide;&yuml;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.html);
    EXPECT_EQ(Html(c.text, c.form), c.html);
  }
  // NUL and the stand-ins of a zero and an undecodable byte are copied.
  const std::wstring withZero(L"a\0<\xDC00\xDD7F", 5);
  EXPECT_EQ(Html(withZero, F::Named), std::wstring(L"a\0&lt;\xDC00\xDD7F", 8));
}

TEST(HtmlText, EntityTableHoldsTheFourSpecialsAndLatin1Only) {
  int named = 0;
  for (unsigned long code = 0; code < 0x3000; ++code)
    if (qmHtmlEntityName(code)) ++named;
  EXPECT_EQ(named, 100);
  EXPECT_STREQ(qmHtmlEntityName(160), "nbsp");
  EXPECT_STREQ(qmHtmlEntityName(173), "shy");
  EXPECT_STREQ(qmHtmlEntityName(208), "ETH");
  EXPECT_STREQ(qmHtmlEntityName(240), "eth");
  EXPECT_STREQ(qmHtmlEntityName(255), "yuml");
  EXPECT_EQ(qmHtmlEntityName(39), nullptr);  // the apostrophe has no HTML 4 entity
  EXPECT_EQ(qmHtmlEntityName(159), nullptr);
}

TEST(HtmlText, PercentVariants) {
  using U = qmUrlCoding;
  struct Case {
    std::wstring text;
    U coding;
    std::wstring result;
  } cases[] = {
      {L"a ", U::Encode, L"%61%20"},
      {L"\u00e9\u20ac\U0001F600", U::Encode, L"%E9%20AC%1F600"},
      {L"a b~c-d.e_f", U::RawEncode, L"a%20b%7Ec-d.e_f"},
      {L"a b~c-d.e_f", U::UrlEncode, L"a+b%7Ec-d.e_f"},
      {L"<b>two words</b> <a href> <> <i", U::RawEncodeKeepTags, L"<b>two%20words</b>%20%3Ca%20href%3E%20<>%20%3Ci"},
      {L"a%41+b", U::Decode, L"aA+b"},
      {L"a%41+b", U::UrlDecode, L"aA b"},
      {L"%C3%a9", U::Decode, L"\u00c3\u00a9"},  // escapes decode one by one
      // A "%" without two hexadecimal digits after it stays as it is.
      {L"100% %4G %z1 %4", U::Decode, L"100% %4G %z1 %4"},
      {L"50%", U::UrlDecode, L"50%"},
      // Zero characters and undecodable bytes escape as their bytes; a decoded zero is the
      // editor's zero stand-in.
      {std::wstring(L"\xDC00\xDD7F", 2), U::Encode, L"%00%FF"},
      {std::wstring(L"\xDC00\xDD00 x", 4), U::UrlEncode, L"%00%80+x"},
      {L"%00", U::Decode, std::wstring(1, wchar_t(qmZeroStandIn))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Url(c.text, c.coding), c.result);
  }
}

// Every escape form decodes back to the text it came from: each Latin-1 character, and a real
// license text read byte by byte as Latin-1.
TEST(HtmlText, EncodingsDecodeBackToTheirText) {
  std::wstring latin1;
  for (wchar_t c = 1; c < 256; ++c) latin1 += c;
  std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring license;
  for (unsigned char b : bytes) license += wchar_t(b);
  for (const std::wstring* text : {&latin1, &license}) {
    SCOPED_TRACE(text->size());
    EXPECT_EQ(Url(Url(*text, qmUrlCoding::Encode), qmUrlCoding::Decode), *text);
    EXPECT_EQ(Url(Url(*text, qmUrlCoding::RawEncode), qmUrlCoding::Decode), *text);
    EXPECT_EQ(Url(Url(*text, qmUrlCoding::UrlEncode), qmUrlCoding::UrlDecode), *text);
    // Nothing special to HTML is left outside an entity.
    const std::wstring html = Html(*text, qmHtmlEntityForm::Named);
    EXPECT_EQ(html.find_first_of(L"<>\""), std::wstring::npos);
  }
}

// What JavaScript's unescape makes of a text: "%XX" and "%uXXXX" escapes, UTF-16 halves joined.
std::wstring Unescape(const std::wstring& text) {
  std::u16string units;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == L'%' && i + 6 <= text.size() && text[i + 1] == L'u') {
      units += char16_t(std::stoul(std::string(text.begin() + i + 2, text.begin() + i + 6), nullptr, 16));
      i += 6;
    } else if (text[i] == L'%' && i + 3 <= text.size()) {
      units += char16_t(std::stoul(std::string(text.begin() + i + 1, text.begin() + i + 3), nullptr, 16));
      i += 3;
    } else {
      units += char16_t(text[i++]);
    }
  }
  std::wstring out;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size()) {
      out += wchar_t(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      out += wchar_t(u);
    }
  }
  return out;
}

TEST(HtmlTemplates, BarsColoursAndListItems) {
  struct Split {
    std::wstring templ, text;
    size_t bar;
  } splits[] = {{L"<b>|</b>", L"<b></b>", 3},
                {L"<hr />", L"<hr />", std::wstring::npos},
                {L"<a href=\"|\">|</a>", L"<a href=\"\"></a>", 9},
                {L"", L"", std::wstring::npos}};
  for (const Split& c : splits) {
    const qmHtmlTemplateText t = qmHtmlSplitTemplate(c.templ);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.bar, c.bar);
  }
  const std::wstring fore = L"<div style=\"color: #%02x%02x%02x\">|</div>";
  const std::wstring back = L"<div style=\"background-color: #%02x%02x%02x\">|</div>";
  EXPECT_EQ(qmHtmlColorTemplate(fore, 31, 160, 255), L"<div style=\"color: #1fa0ff\">|</div>");
  EXPECT_EQ(qmHtmlColorTemplate(back, 0, 0, 0), L"<div style=\"background-color: #000000\">|</div>");
  EXPECT_EQ(qmHtmlColorTemplate(L"<font>|</font>", 255, 0, 16), L" #ff0010\">|</div>");  // no ":" in the entry

  struct List {
    std::wstring selected, eol, items;
  } lists[] = {
      {L"a\nb", L"\n", L"\t<li>a</li>\n\t<li>b</li>\n"},
      {L"a\nb\n", L"\n", L"\t<li>a</li>\n\t<li>b</li>\n\t<li></li>\n"},
      {L"a\r\nb\nc", L"\r\n", L"\t<li>a</li>\r\n\t<li>b\nc</li>\r\n"},
      {L"one", L"\r", L"\t<li>one</li>\r"},
  };
  for (const List& c : lists) EXPECT_EQ(qmHtmlListItems(c.selected, c.eol), c.items);
}

TEST(HtmlTemplates, ProtectorWritesRunsOfFortyThatUnescapeBack) {
  std::wstring block = L"<html>";
  while (block.size() < 93) block += L"x";
  block += L"</html>";
  ASSERT_EQ(block.size(), 100u);
  const std::wstring script = qmHtmlProtectorScript(block, L"\n");
  std::vector<std::wstring> lines;
  for (size_t from = 0; from < script.size();) {
    const size_t end = script.find(L'\n', from);
    lines.push_back(script.substr(from, end - from));
    from = end + 1;
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
  EXPECT_EQ(lines[1], L"<NOSCRIPT>This page uses Javascript</NOSCRIPT>");
  EXPECT_EQ(lines[2], L"<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">");
  EXPECT_EQ(lines[6], L"</SCRIPT>");
  const std::wstring head = L"document.write(unescape(\"", tail = L"\"));";
  std::wstring joined;
  const size_t runs[] = {40, 40, 20};
  for (int i = 0; i < 3; ++i) {
    const std::wstring& line = lines[3 + i];
    ASSERT_EQ(line.compare(0, head.size(), head), 0) << i;
    ASSERT_EQ(line.substr(line.size() - tail.size()), tail) << i;
    const std::wstring escaped = line.substr(head.size(), line.size() - head.size() - tail.size());
    EXPECT_EQ(escaped.size(), runs[i] * 3) << i;  // "%XX" each
    joined += escaped;
  }
  EXPECT_EQ(joined.substr(0, 9), L"%3C%68%74");
  EXPECT_EQ(Unescape(joined), block);
  // Characters above Latin-1, one beyond the first plane among them, come back as themselves;
  // CR LF ends every line of a CR LF document.
  const std::wstring wide = L"<html>\u00e9\u20ac\U0001F600 \u4e2d</html>";
  const std::wstring crlf = qmHtmlProtectorScript(wide, L"\r\n");
  const size_t at = crlf.find(head);
  ASSERT_NE(at, std::wstring::npos);
  const size_t close = crlf.find(tail, at);
  EXPECT_EQ(Unescape(crlf.substr(at + head.size(), close - at - head.size())), wide);
  EXPECT_EQ(crlf.substr(close + tail.size(), 2), L"\r\n");
  EXPECT_EQ(crlf.find(L"\n"), crlf.find(L"\r\n") + 1);
}

}  // namespace
