// One-byte and UTF-16 sides converted to UTF-8 by the session's converters, checked against
// iconv; the EBCDIC table against the writer's table; single characters at the edges.
#include <unistd.h>

#include <gtest/gtest.h>

#include "EngineTestHelpers.h"
#include "twAppHelpers.h"
#include "twSessionEncodings.h"
#include "twxFileErrors.h"

namespace {

// The UTF-8 text of a side loaded with encoding `code`: its lines joined.
std::string LoadedText(const std::string& path, int code, bool* ok = nullptr) {
  twBasicSession s;
  CTextFile f(&s, 1, path, 1);
  f.SetFormatCode(code);
  CMainTextWrapper w(&s);
  w.CreateWrapper(0, 0);
  const int rc = w.UTF8_Convertor(0, &f);
  if (ok) *ok = rc == 0;
  std::string out;
  for (int l = 1; l <= w.GetRealCount(0); ++l) {
    LineTableItem* e = w.GetLineDataUsingIndex(0, l);
    out.append(e->Text() ? e->Text() : "", e->length);
  }
  return out;
}

// The bytes iconv makes of `utf8` in `encoding`.
std::string Iconv(const std::string& dir, const std::string& utf8, const std::string& to) {
  const std::string src = dir + "/src.txt";
  qmtest::WriteFile(src, utf8);
  qmtest::RunResult r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", to, src});
  EXPECT_EQ(r.exitCode, 0) << to << ": " << r.err;
  return r.out;
}

}  // namespace

TEST(SessionEncodings, SidesConvertAsIconvReadsThemBack) {
  const std::string latin = "Gr\xC3\xBC\xC3\x9F" "e\tcaf\xC3\xA9 na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m\r\n"
                            "\t\xC3\x80 la carte \xC2\xA7 \xC2\xBD\n"
                            "last line \xC3\xBF";
  const std::string euro = "price \xE2\x82\xAC 5 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D\n";
  const std::string astral = "emoji \xF0\x9F\x98\x80 and \xF0\x9D\x84\x9E clef\n";
  struct Case {
    const char* iconvName;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"CP1252", twENC_ANSI, latin + euro},
      {"CP1252", twENC_OEM, latin + euro},
      {"ISO-8859-1", twENC_MAC, latin},
      {"UTF-16", twENC_UNICODE, latin + euro + astral},  // with a byte-order mark
      {"UTF-16LE", twENC_UNICODE, latin + euro + astral},
      {"UTF-16BE", twENC_UNICODE_MAC, latin + euro + astral},
      {"IBM500", twENC_EBCDIC, latin},
  };
  const std::string dir = qmtest::MakeTempDir("enc");
  for (const Case& c : cases) {
    const std::string bytes = Iconv(dir, c.text, c.iconvName);
    ASSERT_FALSE(bytes.empty()) << c.iconvName;
    const std::string p = dir + "/side";
    qmtest::WriteFile(p, bytes);
    // What iconv gives back in UTF-8 is what the side must read as.
    const std::string back = qmtest::Run({"iconv", "-f", c.iconvName, "-t", "UTF-8", p}).out;
    bool ok = false;
    EXPECT_EQ(LoadedText(p, c.code, &ok), back) << c.iconvName << " as " << c.code;
    EXPECT_TRUE(ok) << c.iconvName;
  }
}

TEST(SessionEncodings, UndefinedWindows1252BytesAndMacLineEnds) {
  const std::string dir = qmtest::MakeTempDir("u1252");
  const std::string p = dir + "/f";
  qmtest::WriteFile(p, "a\x81\x8D\x8F\x90\x9D" "b\n");
  const std::string expected = qmtest::Run({"uconv", "-f", "ibm-5348_P100-1997", "-t", "UTF-8", p}).out;
  EXPECT_EQ(expected, "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D" "b\n");
  EXPECT_EQ(LoadedText(p, twENC_ANSI), expected);
  // Mac: every byte is ISO-8859-1, a lone CR ends the line and is kept as CR LF.
  qmtest::WriteFile(p, "x\x80y\rz");
  EXPECT_EQ(LoadedText(p, twENC_MAC), "x\xC2\x80y\r\nz");
  EXPECT_EQ(LoadedText(p, twENC_ANSI), "x\xE2\x82\xAC" "y\rz");  // a CR in an ANSI file stays
}

TEST(SessionEncodings, EbcdicTablesAreInversePermutations) {
  const unsigned char* in = twEbcdicToLatin1Table();
  const unsigned char* out = twAppHelpers::GetAsciiToEbcdicTable();
  bool seen[256] = {false};
  for (int b = 0; b < 256; ++b) {
    EXPECT_FALSE(seen[in[b]]) << b;
    seen[in[b]] = true;
    EXPECT_EQ(out[in[b]], b) << "EBCDIC byte " << b;
  }
}

TEST(SessionEncodings, SingleCharacters) {
  struct Case {
    std::string in;
    int kind;
    bool mac;
    std::string out;
    int rc;
  };
  const std::vector<Case> cases = {
      {"\xC1", twENC_EBCDIC, true, "A", 1},
      {"\x4A", twENC_EBCDIC, true, "[", 1},
      {"\x40", twENC_EBCDIC, true, " ", 1},
      {"\xFF", twENC_EBCDIC, true, "\xC2\xA0", 2},
      {"\x80", twENC_ANSI, false, "\xE2\x82\xAC", 3},
      {"\x80", twENC_OEM, false, "\xE2\x82\xAC", 3},
      {"\x80", twENC_MAC, true, "\xC2\x80", 2},
      {"\x7F", twENC_ANSI, false, "\x7F", 1},
      {"\r", twENC_MAC, true, "\r\n", 2},
      {"\r", twENC_ANSI, false, "\r", 1},
      {std::string("\xFF\xFE", 2), twENC_UNICODE, false, "", 0},  // a byte-order mark vanishes
      {std::string("\xFE\xFF", 2), twENC_UNICODE_MAC, true, "", 0},
      {std::string("\xE9\x00", 2), twENC_UNICODE, false, "\xC3\xA9", 2},
      {"\xC1", 8, false, "A", 1},  // ANSI read through the EBCDIC table
  };
  for (const Case& c : cases) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(c.in.data());
    const unsigned char* start = in;
    unsigned char buf[8] = {0};
    unsigned char* out = buf;
    const int rc = c.mac ? Convert1SymbolForMac(in, out, c.kind, 1, 0xFFFF)
                         : Convert1Symbol(in, out, c.kind, 1, 0xFFFF);
    EXPECT_EQ(rc, c.rc) << c.kind << " " << int(static_cast<unsigned char>(c.in[0]));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), out - buf), c.out) << c.kind;
    EXPECT_EQ(in - start, static_cast<long>(c.in.size())) << c.kind;
  }
  const unsigned char* none = nullptr;
  unsigned char b[4];
  unsigned char* o = b;
  EXPECT_EQ(Convert1SymbolForMac(none, o, twENC_MAC, 1, 0xFFFF), 0);
  // Every byte of the one-byte encodings has a form, and each table reads back one-to-one.
  for (int kind : {0, 3, 6, 7}) {
    const twByteTable* t = twGetEncodingTable(kind);
    ASSERT_NE(t, nullptr) << kind;
    for (int x = 0; x < 256; ++x) EXPECT_EQ(t->Encode(t->cp[x]), x) << kind << " " << x;
  }
  EXPECT_EQ(twGetEncodingTable(twENC_UTF8), nullptr);
}

// A side read through a table is written back byte for byte, EBCDIC included.
TEST(SessionEncodings, OneByteSidesWriteBackUnchanged) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (int code : {twENC_ANSI, twENC_OEM, twENC_EBCDIC}) {
    const std::string p = qmtest::MakeTempDir("wb1") + "/f";
    qmtest::WriteFile(p, all);
    twBasicSession s;
    CTextFile f(&s, 1, p, 1);
    f.SetFormatCode(code);
    CMainTextWrapper w(&s);
    w.CreateWrapper(0, 0);
    ASSERT_EQ(w.UTF8_Convertor(0, &f), 0) << code;
    ASSERT_EQ(w.FromUTF8_Convertor(&f, p, code), 1) << code;
    EXPECT_EQ(qmtest::ReadFile(p), all) << code;
  }
}

TEST(SessionEncodings, SideEncodingLockedOrDetected) {
  const std::string dir = qmtest::MakeTempDir("side");
  twBasicSession s;
  qmtest::WriteFile(dir + "/u16", std::string("\xFF\xFEx\0\n\0", 6));
  CTextFile u16(&s, 1, dir + "/u16", 1);
  EXPECT_EQ(twSideEncoding(&u16, -1), twENC_UNICODE);
  EXPECT_EQ(twSideEncoding(&u16, twENC_EBCDIC), twENC_EBCDIC);  // a locked side is not detected
  CTextFile missing(&s, 1, dir + "/none", 1);
  EXPECT_EQ(twSideEncoding(&missing, -1), twENC_ANSI);  // no answer reads as ANSI
}

// A side's encoding is detected from its head without reading the whole file, with the whole
// file's answer; sides the whole-file read refuses (too large for the mode, a folder, a path
// over the limit, no session) keep the answer of a side that was not read.
TEST(SessionEncodings, SideEncodingFromTheHeadIsTheWholeFilesAnswer) {
  const std::string dir = qmtest::MakeTempDir("sidehead");
  const std::string bom16 = "\xFF\xFE";
  struct Case {
    const char* name;
    std::string bytes;
    uint64_t size;  // the file is extended (sparse) to this size when larger than the bytes
    int mode;
    bool wholeRead;  // the whole file is still read: the head is not enough or not taken
  };
  const std::vector<Case> cases = {
      {"utf16", bom16 + std::string("a\0\n\0", 4), 0, 3, false},
      {"utf8", "caf\xC3\xA9\n" + std::string(500000, 'x'), 0, 3, false},
      {"ansi", "caf\xE9\r\n", 0, 3, false},
      {"utf8_late", std::string(70000, 'a') + "\n\xC3\xA9\n", 0, 3, false},
      {"empty", "", 0, 3, false},
      {"text_limit", bom16, 104857600, 3, false},
      {"over_text_limit", bom16, 104857601, 3, true},
      {"binary_mode_takes_it", bom16, 104857601, 5, false},
      {"over_binary_limit", bom16, 209715201, 5, true},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    qmtest::WriteFile(path, c.bytes);
    if (c.size > c.bytes.size()) {
      ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.size)), 0) << c.name;
    }
    twBasicSession whole;
    whole.m_nCompareMode = c.mode;
    CTextFile w(&whole, 1, path, 1);
    w.Open();
    CTextFormatDetector detector;
    int expected = detector.Detect(&w);
    w.Close();
    if (expected == twFORMAT_NONE || expected == twENC_OEM) expected = twENC_ANSI;
    twBasicSession s;
    s.m_nCompareMode = c.mode;
    CTextFile f(&s, 1, path, 1);
    EXPECT_EQ(twSideEncoding(&f, -1), expected) << c.name;
    EXPECT_EQ(s.m_nDateChecks.load(), c.wholeRead ? 1 : 0) << c.name;
    EXPECT_EQ(f.LFOnly(), w.LFOnly()) << c.name;
  }
  // The refused sides whose heads would read otherwise: UTF-16 by its head, ANSI as not read.
  twBasicSession s;
  CTextFile large(&s, 1, dir + "/over_text_limit", 1);
  EXPECT_EQ(twSideEncoding(&large, -1), twENC_ANSI);
  CTextFile folder(&s, 1, dir, 1);
  EXPECT_EQ(twSideEncoding(&folder, -1), twENC_ANSI);
  CTextFile noSession(nullptr, 1, dir + "/utf16", 1);
  EXPECT_EQ(twSideEncoding(&noSession, -1), twENC_ANSI);
  CTextFile tooLong(&s, 1, dir + "/" + std::string(kTwxMaxPathChars, 'p') + "/utf16", 1);
  EXPECT_EQ(twSideEncoding(&tooLong, -1), twENC_ANSI);
}
