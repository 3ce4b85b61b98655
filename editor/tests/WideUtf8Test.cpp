// The output paths' UTF-8 of wide text against the toolkit's conversion: ASCII runs of every
// length around the four-character step, two-, three- and four-byte characters at each place in
// the step, and values that are no character, which the toolkit converts as it does. The same
// bytes appended after others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WideUtf8.h"

namespace {

std::string ToolkitUtf8(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace

TEST(WideUtf8, EqualsTheToolkitConversion) {
  const std::vector<std::wstring> pieces = {
      L"", L"a", L"\u00e9", L"\u20ac", L"\u4e2d", L"\U0001F600", L"\u07ff", L"\u0800", L"\uffff", L"\U0010FFFF",
  };
  std::string out = "left over";
  for (const std::wstring& piece : pieces)
    for (size_t before = 0; before < 9; ++before)
      for (size_t after = 0; after < 6; ++after) {
        const std::wstring text = std::wstring(before, L'x') + piece + std::wstring(after, L'y') + piece;
        const wxString wide(text.data(), text.size());
        SCOPED_TRACE(testing::Message() << "piece " << ToolkitUtf8(wxString(piece)) << " before " << before << " after " << after);
        WideToUtf8(wide, out);
        EXPECT_EQ(out, ToolkitUtf8(wide));
      }
}

TEST(WideUtf8, ValuesThatAreNoCharacterAreTheToolkits) {
  const struct {
    const char* what;
    std::wstring text;
  } rows[] = {
      {"lone high surrogate", std::wstring(L"ab") + wchar_t(0xD800) + L"cd"},
      {"lone low surrogate", std::wstring(1, wchar_t(0xDFFF))},
      {"past the last character", std::wstring(L"abcdef") + wchar_t(0x110000)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const wxString wide(row.text.data(), row.text.size());
    std::string out;
    WideToUtf8(wide, out);
    EXPECT_EQ(out, ToolkitUtf8(wide));
  }
}

// ASCII texts of every length around the sixteen-character step, alone and with one other
// character (or a value that is no character) at each place, converted and appended.
TEST(WideUtf8, AsciiTextsOfEveryLengthWithOneOtherCharacterAnywhere) {
  const wchar_t others[] = {L'\u00e9', L'\u4e2d', wchar_t(0x1F600), wchar_t(0xD800), wchar_t(0x80), wchar_t(0x7F)};
  for (size_t length = 0; length <= 40; ++length) {
    std::wstring ascii;
    for (size_t k = 0; k < length; ++k) ascii += wchar_t(L'!' + k % 90);
    std::vector<std::wstring> texts = {ascii};
    for (wchar_t other : others)
      for (size_t at = 0; at < length; ++at) {
        std::wstring t = ascii;
        t[at] = other;
        texts.push_back(t);
      }
    for (const std::wstring& text : texts) {
      const wxString wide(text.data(), text.size());
      SCOPED_TRACE(testing::Message() << "length " << length << ": " << ToolkitUtf8(wide));
      std::string out = "left over";
      WideToUtf8(wide, out);
      EXPECT_EQ(out, ToolkitUtf8(wide));
      std::vector<uint8_t> appended = {'n', ':'};
      AppendWideUtf8(wide, appended);
      EXPECT_EQ(std::string(appended.begin(), appended.end()), "n:" + ToolkitUtf8(wide));
    }
  }
}
