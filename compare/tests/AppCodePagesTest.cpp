// Code pages, single UTF-8 characters and the file-type test of the application helpers,
// checked against iconv and against files made with printf and head.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include <wx/fontenc.h>

#include "AppTestHelpers.h"
#include "QmTest.h"
#include "twAppHelpers.h"

namespace {

typedef twAppHelpers H;

std::wstring Decode(unsigned cp, const std::string& bytes) {
  const int n = H::twMultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
  std::wstring out(n, L'\0');
  if (n > 0) {
    EXPECT_EQ(H::twMultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()),
                                       &out[0], n),
              n);
  }
  return out;
}

std::string Encode(unsigned cp, const std::wstring& text) {
  const int n = H::twWideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  std::string out(n, '\0');
  if (n > 0) {
    EXPECT_EQ(H::twWideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()),
                                       &out[0], n),
              n);
  }
  return out;
}

// Code points of UTF-32LE bytes.
std::wstring FromUtf32(const std::string& bytes) {
  std::wstring out;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    uint32_t c = 0;
    std::memcpy(&c, bytes.data() + i, 4);
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

}  // namespace

TEST(AppCodePages, PartCases) {
  wchar_t out[4] = {0, 0, 0, 0};
  EXPECT_EQ(H::twMultiByteToWideChar(65001, 0, "\xC3\xA9", 2, out, 0), 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(H::twMultiByteToWideChar(65001, 0, "\xC3\xA9", 2, out, 1), 1);
  EXPECT_EQ(out[0], 0xE9);

  EXPECT_EQ(Encode(0, L"\u20AC"), "\x80");
  EXPECT_EQ(Decode(0, "\x80"), std::wstring(1, 0x80));
  // Code page 2 reads as Latin-1 but writes Latin-2.
  EXPECT_EQ(Decode(2, "\xA1"), std::wstring(1, 0xA1));
  EXPECT_EQ(Encode(2, L"\u0104"), "\xA1");
  EXPECT_EQ(Encode(wxFONTENCODING_KOI8, L"\u0416"), "\xF6");
  EXPECT_EQ(Decode(wxFONTENCODING_CP1251, "\xC0"), L"\u0410");
}

TEST(AppCodePages, TerminatorsCapacitiesAndFailures) {
  wchar_t wide[8] = {};
  // A zero-terminated source counts its terminator.
  EXPECT_EQ(H::twMultiByteToWideChar(65001, 0, "ab", -1, wide, 8), 3);
  EXPECT_EQ(std::wstring(wide), L"ab");
  char bytes[8] = {};
  EXPECT_EQ(H::twWideCharToMultiByte(0, 0, L"\u00E9x", -1, bytes, 8), 3);
  EXPECT_STREQ(bytes, "\xE9x");
  // Too small: the needed size, nothing written.
  char small[2] = {'q', 'q'};
  EXPECT_EQ(H::twWideCharToMultiByte(65001, 0, L"\u20AC", 1, small, 2), 3);
  EXPECT_EQ(small[0], 'q');
  // Undecodable bytes, unmappable characters and unknown code pages give 0.
  EXPECT_EQ(H::twMultiByteToWideChar(65001, 0, "a\xFF", 2, wide, 8), 0);
  EXPECT_EQ(H::twMultiByteToWideChar(65001, 0, "\xC3", 1, wide, 8), 0);
  EXPECT_EQ(H::twWideCharToMultiByte(0, 0, L"\u4E0A", 1, bytes, 8), 0);
  EXPECT_EQ(H::twWideCharToMultiByte(0, 0, L"\xD800", 1, bytes, 8), 0);
  EXPECT_EQ(H::twMultiByteToWideChar(9999, 0, "a", 1, wide, 8), 0);
  EXPECT_EQ(H::twMultiByteToWideChar(0, 0, nullptr, 1, wide, 8), 0);
  // Characters beyond the first plane are one wide character each way.
  EXPECT_EQ(Decode(65001, "\xF0\x9F\x98\x80"), std::wstring(1, 0x1F600));
  EXPECT_EQ(Encode(65001, std::wstring(1, 0x1F600)), "\xF0\x9F\x98\x80");
}

TEST(AppCodePages, Latin1DecodeAndWindows1252EncodeMatchIconv) {
  const std::string all = AllBytes();
  qmtest::RunResult r = qmtest::Run({"iconv", "-f", "ISO-8859-1", "-t", "UTF-32LE"}, all);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Decode(0, all), FromUtf32(r.out));

  int mapped = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    qmtest::RunResult c = qmtest::Run({"iconv", "-f", "CP1252", "-t", "UTF-32LE"}, byte);
    if (c.exitCode != 0) continue;  // no character at this byte
    const std::wstring ch = FromUtf32(c.out);
    qmtest::RunResult back = qmtest::Run({"iconv", "-f", "UTF-32LE", "-t", "CP1252"}, c.out);
    ASSERT_EQ(back.exitCode, 0);
    EXPECT_EQ(Encode(0, ch), back.out) << "byte " << b;
    ++mapped;
  }
  EXPECT_GE(mapped, 251);
}

TEST(AppCodePages, DebianTextFilesRoundTripThroughUtf8) {
  qmtest::RunResult list = qmtest::Shell(
      "for f in /usr/share/common-licenses/* /usr/share/doc/*/copyright; do "
      "[ -f \"$f\" ] && iconv -f UTF-8 -t UTF-8 \"$f\" >/dev/null 2>&1 && echo \"$f\"; "
      "done | head -n 150");
  int files = 0, nonAscii = 0;
  for (const std::string& path : apptest::OutputLines(list.out)) {
    const std::string bytes = qmtest::ReadFile(path);
    if (bytes.empty()) continue;
    const std::wstring text = Decode(65001, bytes);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_EQ(Encode(65001, text), bytes) << path;
    ++files;
    if (text.size() != bytes.size()) ++nonAscii;
  }
  EXPECT_GE(files, 10);
  EXPECT_GE(nonAscii, 1);
}

TEST(AppCodePages, ThreadsKeepTheirOwnConverters) {
  auto work = [](unsigned cp, const std::string& bytes, const std::wstring& text, bool* ok) {
    for (int i = 0; i < 2000; ++i) {
      if (Decode(cp, bytes) != text || Encode(cp, text) != bytes) *ok = false;
      if (Decode(65001, "\xC3\xA9") != L"\u00E9") *ok = false;
    }
  };
  bool ok[3] = {true, true, true};
  std::thread a(work, 0u, std::string("\xE9t\xE9"), std::wstring(L"\u00E9t\u00E9"), &ok[0]);
  std::thread b(work, static_cast<unsigned>(wxFONTENCODING_KOI8), std::string("\xF6"),
                std::wstring(L"\u0416"), &ok[1]);
  std::thread c(work, 65001u, std::string("\xE2\x82\xAC"), std::wstring(L"\u20AC"), &ok[2]);
  a.join();
  b.join();
  c.join();
  EXPECT_TRUE(ok[0] && ok[1] && ok[2]);
}

TEST(AppCodePages, EbcdicTableIsIconvIbm500ExceptTheC1Controls) {
  qmtest::RunResult r = qmtest::Run({"iconv", "-f", "ISO-8859-1", "-t", "IBM500"}, AllBytes());
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_EQ(r.out.size(), 256u);
  const unsigned char* table = H::GetAsciiToEbcdicTable();
  const std::vector<std::pair<int, int>> own = {
      {0x80, 0x06}, {0x81, 0x08}, {0x82, 0x09}, {0x83, 0x15}, {0x84, 0x0A}, {0x85, 0x14},
      {0x86, 0x17}, {0x87, 0x1A}, {0x88, 0x1B}, {0x89, 0x20}, {0x8A, 0x21}, {0x8B, 0x22},
      {0x8C, 0x23}, {0x8D, 0x24}, {0x8E, 0x28}, {0x8F, 0x2A}, {0x90, 0x2B}, {0x91, 0x2C},
      {0x92, 0x3B}, {0x93, 0x30}, {0x94, 0x31}, {0x95, 0x3A}, {0x96, 0x33}, {0x97, 0x29},
      {0x98, 0x34}, {0x99, 0x04}, {0x9A, 0x35}, {0x9B, 0x36}, {0x9C, 0x38}, {0x9D, 0x39},
      {0x9F, 0x41}, {0xA0, 0xFF}};
  std::vector<int> expected(256);
  for (int b = 0; b < 256; ++b) expected[b] = static_cast<unsigned char>(r.out[b]);
  for (const auto& p : own) expected[p.first] = p.second;
  std::vector<bool> seen(256, false);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(table[b], expected[b]) << "byte " << b;
    seen[table[b]] = true;
  }
  for (int b = 0; b < 256; ++b) EXPECT_TRUE(seen[b]) << "not a permutation at " << b;
}

TEST(AppUtf8, CharacterSizesAndTests) {
  const std::vector<std::pair<unsigned char, int>> counts = {
      {0x41, 1}, {0x9F, 1}, {0xC3, 2}, {0xE2, 3}, {0xF0, 4}, {0xF8, 5}, {0xFC, 6}};
  for (const auto& c : counts) EXPECT_EQ(H::GetUTF8CharCount(c.first), c.second) << int(c.first);

  H app;
  const std::vector<std::pair<std::string, int>> sizes = {
      {"\xF0\x9F\x98\x80", 0}, {"\xE2\x82\xAC", 3}, {"\xC3\x41", 0}, {"A", 1}, {"\x80", 0},
      {"\xC3\xA9", 2}};
  for (const auto& s : sizes) EXPECT_EQ(app.Detect1UTF8SymbolSize(s.first.c_str()), s.second);

  struct Group {
    int a, b, c, d;
    bool valid;
  };
  for (const Group& g : std::vector<Group>{{0xC3, 0xA9, -1, -1, true},
                                           {0xC3, -1, -1, -1, false},
                                           {0xE2, 0x82, 0xAC, -1, true},
                                           {0xE2, 0x82, -1, -1, false},
                                           {0xC3, 0x41, -1, -1, false},
                                           {0x41, 0x42, -1, -1, false}})
    EXPECT_EQ(H::IsUTF8Symbol(g.a, g.b, g.c, g.d), g.valid) << g.a << " " << g.b;

  EXPECT_EQ(H::GetUTFLength("a\xC3\xA9\xE2\x82\xAC", 6), 3);
  EXPECT_EQ(H::GetUTFLength(nullptr, 3), 0);
  EXPECT_EQ(H::GetUTFLength("\xC3", 0), 0);
  for (int flags : {0x80, 0xBF}) EXPECT_TRUE(H::IsCROnly(flags));
  for (int flags : {0x00, 0x40, 0xC0, 0x7F}) EXPECT_FALSE(H::IsCROnly(flags));
  EXPECT_EQ(app.ReverseByteOrderWORD(0x1234), 0x3412);
}

TEST(AppUtf8, LowerCasingOneCharacter) {
  struct Case {
    std::string in;
    std::string out;  // the 8 data bytes' used part; the rest must be zero
  };
  const std::vector<Case> cases = {
      {"\xC3\x84", "\xC3\xA4"},  // Ä
      {"A", "a"},
      {"z", "z"},
      {"\xC4\xB0", "i"},           // İ lowers to one byte: the rest is zero
      {"\xC8\xBA", "\xC8\xBA"},    // Ⱥ: its lower case needs three bytes, so it stays
      {"\xE2\x84\xAA", "k"},       // Kelvin sign
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret capital long I
  };
  for (const Case& c : cases) {
    stUTF8Symbol s = {};
    std::memcpy(s.bytes, c.in.data(), c.in.size());
    s.size = static_cast<int>(c.in.size());
    H::TW_UTF8ToLower(s);
    EXPECT_EQ(s.size, static_cast<int>(c.in.size()));
    unsigned char expected[8] = {};
    std::memcpy(expected, c.out.data(), c.out.size());
    EXPECT_EQ(std::memcmp(s.bytes, expected, 8), 0) << c.in;
  }
}

TEST(AppUtf8, AddressTest) {
  const std::vector<std::pair<const wchar_t*, bool>> cases = {
      {L"WWW.example.org", true}, {L"http://x", true}, {L"HTTPS://x", true},
      {L"see http://x", false},   {L"", false},        {nullptr, false},
      {L"ftp://x", false},        {L"www", false}};
  for (const auto& c : cases) EXPECT_EQ(H::IsHTMLFileW(c.first), c.second);
}

TEST(AppUtf8, DecodingToWideAndToWindows1252) {
  wchar_t wide[8];
  int count = -1;
  EXPECT_TRUE(H::UTF8toUNICODE("a\xC3\xA9", 3, wide, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_FALSE(H::UTF8toUNICODE("\xFF", 1, wide, count));
  EXPECT_EQ(count, 0);

  char out[8] = {};
  EXPECT_TRUE(H::UTF8toANSI("\xC3\xA9\xE2\x82\xAC", 5, out, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(out, 2), "\xE9\x80");
  // The caller's scratch buffer grows and is kept.
  wchar_t* buffer = nullptr;
  int capacity = 0;
  EXPECT_TRUE(H::UTF8toANSI("abc", 3, out, count, &buffer, &capacity));
  EXPECT_EQ(capacity, 5);
  EXPECT_NE(buffer, nullptr);
  EXPECT_EQ(std::string(out, count), "abc");
  count = 42;
  EXPECT_FALSE(H::UTF8toANSI("\xFF\xFF", 2, out, count, &buffer, &capacity));
  EXPECT_EQ(count, 42);
  std::free(buffer);
}

TEST(AppUtf8, BoundedCharacterAppend) {
  struct Case {
    int index, column, first, last, capacity, overflowIn;
    int result, overflow;
    bool stored;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 4, 0, 1, 0, true},    // plain store
      {3, 0, 0, 0, 4, 0, 4, 1, true},    // reaches the capacity
      {4, 0, 0, 0, 4, 0, 4, 1, false},   // full
      {-1, 0, 0, 0, 4, 0, -1, 0, false}, // negative index
      {0, 2, 3, 9, 4, 0, 0, 0, false},   // left of the first column
      {0, 3, 3, 1, 4, 0, 1, 0, true},    // the last column is not compared
      {0, 0, -1, 9, 4, 0, 1, 0, true},   // columns off
      {3, 0, 0, 0, 4, 1, 4, 1, true},    // flag stays
  };
  for (const Case& c : cases) {
    wchar_t buffer[4] = {L'.', L'.', L'.', L'.'};
    int overflow = c.overflowIn;
    const int r = H::AddCharToStr(buffer, c.index, c.column, L'x', c.first, c.last, c.capacity,
                                  overflow);
    EXPECT_EQ(r, c.result) << c.index << "/" << c.column;
    EXPECT_EQ(overflow, c.overflow) << c.index << "/" << c.column;
    if (c.index >= 0 && c.index < 4) {
      EXPECT_EQ(buffer[c.index] == L'x', c.stored);
    }
  }
}

TEST(AppUtf8, SingleCharacterConverters) {
  H app;
  struct Case {
    std::string in;
    int kind;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"\xC3\xA9", 1, std::string("\xE9\x00", 2)},
      {"\xE2\x82\xAC", 1, "\xAC\x20"},
      {"\xC3\xA9", 0, "\xC3\xA9"},
      {"A", 8, "\xC1"},  // EBCDIC
      {"a", 3, "a"},
  };
  for (const Case& c : cases) {
    char out[8] = {};
    const char* src = c.in.c_str();
    char* dst = out;
    int size = 0;
    const int n = app.Convert1SymbolFromUTF8(src, dst, c.kind, size);
    EXPECT_EQ(n, static_cast<int>(c.out.size())) << c.in << " kind " << c.kind;
    EXPECT_EQ(std::string(out, n > 0 ? n : 0), c.out);
    EXPECT_EQ(size, static_cast<int>(c.in.size()));
    EXPECT_EQ(src, c.in.c_str() + c.in.size());
    EXPECT_EQ(dst, out + n);
  }
  const char* bad = "\xF0\x9F\x98\x80";
  char out[8];
  char* dst = out;
  int size = 7;
  EXPECT_EQ(app.Convert1SymbolFromUTF8(bad, dst, 1, size), -1);
  EXPECT_EQ(size, 0);

  // The Mac variant folds CR LF: the LF after a CR is skipped.
  const char* text = "\r\nA";
  dst = out;
  bool cr = false;
  EXPECT_EQ(app.Convert1SymbolFromUTF8ForMac(text, dst, 4, size, cr), 2);
  EXPECT_TRUE(cr);
  EXPECT_EQ(std::string(out, 2), std::string("\x00\r", 2));  // big-endian
  EXPECT_EQ(app.Convert1SymbolFromUTF8ForMac(text, dst, 4, size, cr), 0);
  EXPECT_FALSE(cr);
  EXPECT_EQ(app.Convert1SymbolFromUTF8ForMac(text, dst, 7, size, cr), 1);
  EXPECT_EQ(out[2], '\xC1');
  const char* none = nullptr;
  EXPECT_EQ(app.Convert1SymbolFromUTF8ForMac(none, dst, 1, size, cr), 0);
}

TEST(AppFileType, FoldersFilesAndClassification) {
  H app;
  const std::string dir = qmtest::MakeTempDir("type");
  qmtest::RunResult made = qmtest::Shell(
      "cd '" + dir + "' && "
      "head -c 65536 /dev/zero | tr '\\0' 'a' > noends && "
      "for i in $(seq 200); do printf 'abcdef\\r'; done > cronly && "
      "{ printf 'abc\\0\\0def'; head -c 1000 /dev/zero | tr '\\0' 'x'; } > nulls && "
      "{ head -c 65536 /dev/zero; seq 100000; } > big && "
      "seq 1000 > lines && "
      ": > empty && "
      "seq 1000 > text.zip && "
      "mkdir sub");
  ASSERT_EQ(made.exitCode, 0) << made.err;

  struct Case {
    std::string name;
    bool result;
    int type;  // preset 9: untouched unless the result says so
  };
  const std::vector<Case> cases = {
      {"noends", true, 1}, {"cronly", true, 1}, {"nulls", true, 2}, {"big", true, 2},
      {"lines", true, 1},  {"empty", false, 9}, {"text.zip", false, 9}, {"missing", false, 9},
      {"sub/", true, 4},   {"sub", true, 4},    {"sub//", true, 4},
  };
  for (const Case& c : cases) {
    unsigned char type = 9;
    EXPECT_EQ(app.DetectFileType(0, nullptr, dir + "/" + c.name, type, 0, 1), c.result) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  // Without the classify flag only folders are recognised.
  unsigned char type = 1;
  EXPECT_FALSE(app.DetectFileType(0, nullptr, dir + "/nulls", type, 0, 0));
  EXPECT_EQ(type, 1);
  EXPECT_TRUE(app.DetectFileType(0, nullptr, dir + "/sub/", type, 0, 0));
  EXPECT_EQ(type, 4);
  // Hints decide without reading; the name check refuses a missing name.
  type = 9;
  EXPECT_TRUE(app.DetectFileType(0, nullptr, dir + "/nulls", type, 1, 1));
  EXPECT_EQ(type, 1);
  EXPECT_TRUE(app.DetectFileType(0, nullptr, dir + "/lines", type, 3, 1));
  EXPECT_EQ(type, 2);
  type = 9;
  EXPECT_FALSE(app.DetectFileType(1, nullptr, dir + "/sub/", type, 0, 1));
  EXPECT_EQ(type, 9);
}
