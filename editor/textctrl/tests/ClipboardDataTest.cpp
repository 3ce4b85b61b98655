// The data side of the clipboard: text handed to other programs, and the user clipboards'
// stores, appends across kinds and reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EncodingLookup.h"
#include "UserCB.h"
#include "qmClipboardData.h"

namespace {

// A read that returns 0 must leave the vector empty, without even a terminator. Otherwise the
// vector holds one wchar_t more than the returned length, a closing zero that the count leaves
// out: "abc" returns 3 in a vector of 4.
std::wstring ReadText(const UserCB& cb, qmFileEncoding encoding = qmENCODING_UTF8) {
  std::vector<wchar_t> out;
  const long long n = qmUserCBReadText(cb, encoding, out);
  if (n == 0) {
    EXPECT_TRUE(out.empty());
    return L"";
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(n) + 1);
  EXPECT_EQ(out.back(), L'\0');
  return std::wstring(out.data(), static_cast<size_t>(n));
}

// The byte read pads with four zero bytes beyond the returned length, so 6 bytes come back in a
// vector of 10. Building the string from n keeps zero bytes inside the data.
std::string ReadBytes(const UserCB& cb, qmFileEncoding encoding = qmENCODING_UTF8) {
  std::vector<char> out;
  const long long n = qmUserCBReadBytes(cb, encoding, out);
  if (n == 0) {
    EXPECT_TRUE(out.empty());
    return "";
  }
  EXPECT_EQ(out.size(), static_cast<size_t>(n) + 4);
  EXPECT_EQ(std::string(out.data() + n, 4), std::string(4, '\0'));
  return std::string(out.data(), static_cast<size_t>(n));
}

}  // namespace

TEST(ClipboardExport, StandInsLeaveAsSpaceAndReplacementCharacter) {
  // U+DC80 + b stands for an invalid byte b.
  const std::wstring text = L"a\xDC00" L"b\xDC80\xDD7F" L"c\xDC7F\xDD80\x00E9";
  EXPECT_EQ(qmClipboardExportText(text.data(), static_cast<long long>(text.size())),
            L"a b\xFFFD\xFFFD" L"c\xDC7F\xDD80\x00E9");
}

TEST(UserClipboard, AppendOfTheOtherKindConvertsTheOldDataFirst) {
  // firstBytes picks which input is stored first; the other is appended. kind is the kind expected
  // after the append, that of the appended data.
  struct Case {
    const char* name;
    qmFileEncoding encoding;
    bool firstBytes;
    std::string bytes;
    std::wstring text;
    unsigned kind;
    std::wstring asText;
    std::string asBytes;
  } cases[] = {
      {"text after UTF-8 bytes", qmENCODING_UTF8, true, "h\xC3\xA9", L"!\x00E9", UserCB::kText, L"h\x00E9!\x00E9",
       "h\xC3\xA9!\xC3\xA9"},
      {"bytes after text", qmENCODING_UTF8, false, "\xC3\xA9z", L"\x00E9t", UserCB::kBytes, L"\x00E9t\x00E9z",
       "\xC3\xA9t\xC3\xA9z"},
      {"text after UTF-16 bytes", qmENCODING_UTF16LE, true, std::string("a\0b\0", 4), L"c", UserCB::kText, L"abc",
       std::string("a\0b\0c\0", 6)},
      {"invalid bytes keep their stand-ins", qmENCODING_UTF8, true, "\xFF" "a", L"b", UserCB::kText,
       L"\xDD7F" L"ab", "\xFF" "ab"},
      {"a zero byte becomes the zero stand-in", qmENCODING_UTF8, true, std::string("\0\xFF\n", 3), L"x",
       UserCB::kText, L"\xDC00\xDD7F\nx", std::string("\0\xFF\nx", 4)},
  };
  for (const Case& t : cases) {
    UserCB cb(0);
    if (t.firstBytes) {
      // The first store replaces (append is false), and a failure ends the whole test, since the
      // append needs its data.
      ASSERT_TRUE(qmUserCBStoreBytes(cb, t.bytes.data(), static_cast<long long>(t.bytes.size()), false, t.encoding));
      EXPECT_TRUE(qmUserCBStoreText(cb, t.text.data(), static_cast<long long>(t.text.size()), true, t.encoding))
          << t.name;
    } else {
      ASSERT_TRUE(qmUserCBStoreText(cb, t.text.data(), static_cast<long long>(t.text.size()), false, t.encoding));
      EXPECT_TRUE(qmUserCBStoreBytes(cb, t.bytes.data(), static_cast<long long>(t.bytes.size()), true, t.encoding))
          << t.name;
    }
    EXPECT_EQ(cb.kind, t.kind) << t.name;
    EXPECT_EQ(ReadText(cb, t.encoding), t.asText) << t.name;
    EXPECT_EQ(ReadBytes(cb, t.encoding), t.asBytes) << t.name;
  }
}

TEST(UserClipboard, SameKindAppendsAndReplaces) {
  UserCB cb(0);
  EXPECT_TRUE(qmUserCBStoreText(cb, L"ab", 2, false, qmENCODING_UTF8));
  EXPECT_TRUE(qmUserCBStoreText(cb, L"cd", 2, true, qmENCODING_UTF8));
  EXPECT_EQ(ReadText(cb), L"abcd");
  EXPECT_TRUE(qmUserCBStoreText(cb, L"x", 1, false, qmENCODING_UTF8));
  EXPECT_EQ(ReadText(cb), L"x");
  const char raw[] = {'\0', '\xFF', '\n'};
  // Replacing text with bytes changes the kind and converts nothing, so the "x" stored before is
  // gone.
  EXPECT_TRUE(qmUserCBStoreBytes(cb, raw, 3, false, qmENCODING_UTF8));
  EXPECT_TRUE(qmUserCBStoreBytes(cb, raw, 3, true, qmENCODING_UTF8));
  EXPECT_EQ(cb.kind, UserCB::kBytes);
  // The explicit length 6 is needed because the expected string starts with a zero byte.
  EXPECT_EQ(ReadBytes(cb), std::string("\0\xFF\n\0\xFF\n", 6));
}

TEST(UserClipboard, EmptyAndUnknownKindsReadNothing) {
  UserCB empty(0);
  EXPECT_EQ(ReadText(empty), L"");
  EXPECT_EQ(ReadBytes(empty), "");
  UserCB other(7);
  // With data present, the empty reads below depend on the kind, not on missing data.
  other.SetData(3, "abc");
  EXPECT_EQ(ReadText(other), L"");
  EXPECT_EQ(ReadBytes(other), "");
}
