// HTML entities and percent-escapes: each variant on the texts that tell them apart, the
// entity table, stand-ins of zero characters and undecodable bytes, and round trips over a
// real text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
