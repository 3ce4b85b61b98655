// Encoding detection of real files made by iconv, and the detectors' counting rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include "QmTest.h"
#include "qmEncodingDetection.h"

namespace {
std::vector<char> Block(const std::string& data) {
  std::vector<char> b(data.begin(), data.end());
  b.insert(b.end(), qmEncodingDetection::kPadding, 0);
  return b;
}

// Text in several scripts, so that each code page gets characters of its own.
const char* kLatin = "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e, na\xC3\xAFve fa\xC3\xA7" "ade. "
                     "Les \xC3\xA9l\xC3\xA8ves fran\xC3\xA7" "ais \xC3\xA0 l'\xC3\xA9" "cole d'\xC3\xA9t\xC3\xA9.\n";
const char* kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7"
                        "\xE3\x81\x99\xE3\x80\x82\xE3\x81\x93\xE3\x82\x8C\xE3\x81\xAF\xE3\x83\x86\xE3\x82\xB9"
                        "\xE3\x83\x88\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82\n";
const char* kChinese = "\xE8\xBF\x99\xE6\x98\xAF\xE4\xB8\x80\xE4\xB8\xAA\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B"
                       "\xE8\xAF\x95\xE6\x96\x87\xE4\xBB\xB6\xEF\xBC\x8C\xE6\x88\x91\xE4\xBB\xAC\xE7\x9C\x8B"
                       "\xE7\x9C\x8B\xE7\xBC\x96\xE7\xA0\x81\xE3\x80\x82\n";

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Converts UTF-8 text with iconv into a file and returns the file's bytes.
std::string Iconv(const std::string& utf8, const std::string& to) {
  std::string dir = qmtest::MakeTempDir("iconv");
  qmtest::WriteFile(dir + "/in", utf8);
  auto r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", to, dir + "/in"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// A file's answer from its own detection block, as an opener without help finds it.
qmFileEncoding DetectFileOnItsOwn(const wxString& path) {
  std::vector<char> block;
  EXPECT_TRUE(qmEncodingDetection::ReadDetectionBlock(path, block)) << path;
  qmEncodingDetection d;
  return d.DetectEncodingType(block);
}

}  // namespace

TEST(EncodingDetection, FilesMadeByIconv) {
  const std::string latin = Repeat(kLatin, 40);
  const std::string ja = Repeat(kJapanese, 40);
  const std::string zh = Repeat(kChinese, 40);
  const std::string ascii = Repeat("plain ascii text line\n", 40);
  struct Case {
    std::string name;
    std::string bytes;
    qmFileEncoding want;
    int bom;
  } cases[] = {
      {"UTF-8", latin, qmENCODING_UTF8, 0},
      {"UTF-8 BOM", "\xEF\xBB\xBF" + ascii, qmENCODING_UTF8, 3},
      {"UTF-16LE", Iconv(latin, "UTF-16LE"), qmENCODING_UTF16LE, 0},
      {"UTF-16BE ascii", Iconv(ascii, "UTF-16BE"), qmENCODING_UTF16BE, 0},
      // Without a mark the little-endian reading is tried first, and any well-formed text
      // passes it: big-endian text beyond ASCII is taken for little-endian.
      {"UTF-16BE", Iconv(ja, "UTF-16BE"), qmENCODING_UTF16LE, 0},
      {"UTF-16 BOM", Iconv(ja, "UTF-16"), qmENCODING_UTF16LE, 2},  // glibc writes little-endian
      {"UTF-16BE BOM", std::string("\xFE\xFF") + Iconv(ascii, "UTF-16BE"), qmENCODING_UTF16BE, 2},
      {"UTF-32LE", Iconv(zh, "UTF-32LE"), qmENCODING_UTF32LE, 0},
      {"UTF-32BE", Iconv(zh, "UTF-32BE"), qmENCODING_UTF32BE, 0},
      {"UTF-32 BOM", Iconv(ascii, "UTF-32"), qmENCODING_UTF32LE, 4},
      {"UTF-32BE BOM", std::string("\0\0\xFE\xFF", 4) + Iconv(ascii, "UTF-32BE"), qmENCODING_UTF32BE, 4},
      {"UTF-16LE ascii", Iconv(ascii, "UTF-16LE"), qmENCODING_UTF16LE, 0},
      {"UTF-32LE ascii", Iconv(ascii, "UTF-32LE"), qmENCODING_UTF32LE, 0},
      {"Shift_JIS", Iconv(ja, "SHIFT_JIS"), static_cast<qmFileEncoding>(25), 0},
      {"GB18030", Iconv(zh, "GB18030"), static_cast<qmFileEncoding>(24), 0},
      {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20) + ascii,
       qmEncodingDetection::kBinary, 0},
      {"empty", "", qmENCODING_UTF8, 0},  // the default
  };
  for (const Case& c : cases) {
    qmEncodingDetection d;
    std::vector<char> block = Block(c.bytes.substr(0, qmEncodingDetection::kDetectionBlock));
    qmFileEncoding got = d.DetectEncodingType(block);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_EQ(d.DetectBOMSize(got, block), c.bom) << c.name;
  }
  // Latin-1 and windows-1252 go to ICU's detector, whose answer must map into the table.
  for (const char* cp : {"ISO-8859-1", "WINDOWS-1252"}) {
    std::string bytes = Iconv(latin + "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC" "5\n", cp == std::string("ISO-8859-1") ? "ISO-8859-1//TRANSLIT" : cp);
    qmEncodingDetection d;
    d.SetDefaultOpenEncoding(static_cast<qmFileEncoding>(3));
    std::vector<char> block = Block(bytes);
    qmFileEncoding got = d.DetectEncodingType(block);
    EXPECT_NE(got, qmENCODING_UTF8) << cp;
    EXPECT_NE(got, 3) << cp << ": ICU's answer was not found in the table";
    EXPECT_NE(d.DetectICU(block), qmENCODING_NONE) << cp;
  }
}

TEST(EncodingDetection, Utf8CountingRules) {
  qmEncodingDetection d;
  std::string good16 = Repeat("\xC3\xA9", 16);
  std::string good15 = Repeat("\xC3\xA9", 15);
  std::vector<char> b1 = Block(good16 + "\xA9");  // one stray continuation among 16 good ones
  std::vector<char> b2 = Block(good15 + "\xA9");
  EXPECT_EQ(d.DetectUTF8(b1), qmENCODING_UTF8);
  EXPECT_EQ(d.DetectUTF8(b2), qmENCODING_NONE);
  std::vector<char> ascii = Block("only ascii");
  EXPECT_EQ(d.DetectUTF8(ascii), qmENCODING_NONE);
  // a character cut by the end counts as one bad byte
  std::vector<char> cut = Block(good15 + "\xE4\xB8");
  EXPECT_EQ(d.DetectUTF8(cut), qmENCODING_NONE);
  std::vector<char> cut2 = Block(Repeat("\xC3\xA9", 17) + "\xE4\xB8");
  EXPECT_EQ(d.DetectUTF8(cut2), qmENCODING_UTF8);
  // four NUL bytes in text that is no Unicode form: binary
  std::vector<char> nul = Block(std::string("abc\0def\0ghi\0jkl\0mno", 19));
  EXPECT_EQ(d.DetectEncodingType(nul), qmEncodingDetection::kBinary);
  // UTF-16 text with a NUL character is not UTF-16; odd length never is
  std::vector<char> u16nul = Block(std::string("a\0b\0\0\0c\0", 8));
  EXPECT_EQ(d.DetectUTF16(u16nul), qmENCODING_NONE);
  std::vector<char> odd = Block(std::string("a\0b", 3));
  EXPECT_EQ(d.DetectUTF16(odd), qmENCODING_NONE);
  std::vector<char> odd32 = Block(std::string("a\0\0\0b\0", 6));
  EXPECT_EQ(d.DetectUTF32(odd32), qmENCODING_NONE);
}

// A file's answer comes from its first 16 KiB: valid UTF-8 there is UTF-8 wherever the block's
// end falls, a character it cuts (the file goes on) counting neither way; one cut by the file's
// own end is a bad byte. A "\xC2\xA9" only past the block leaves the block's own answer, that of
// its ASCII alone.
TEST(EncodingDetection, Utf8CutByTheBlockEndIsStillUtf8) {
  const std::string dir = qmtest::MakeTempDir("cutblock");
  const std::string copyright = "\xC2\xA9";  // ©, two bytes
  const std::string line = "#define QM_HEADER_LINE 1 /* a comment of a header */\n";
  // ASCII lines, then `whole` times a © among x's, then one more © whose first byte is the
  // one at `cutAt` - 1, then more lines.
  auto text = [&](size_t whole, size_t cutAt) {
    std::string t;
    while (t.size() < cutAt) t += line;
    const size_t gap = 30;
    t.resize(cutAt - 1 - whole * gap);
    for (size_t k = 0; k < whole; ++k) t += copyright + std::string(gap - 2, 'x');
    return t + copyright + " 2027\n" + line + line;
  };
  const size_t block = qmEncodingDetection::kDetectionBlock;
  std::string asciiThenCopyright;
  while (asciiThenCopyright.size() < 3 * block) asciiThenCopyright += line;
  const std::string asciiBlock = asciiThenCopyright.substr(0, block);
  asciiThenCopyright += "/* Copyright " + copyright + " 2027 */\n";
  qmEncodingDetection plain;
  std::vector<char> asciiOnly = Block(asciiBlock);
  const qmFileEncoding asciiAnswer = plain.DetectEncodingType(asciiOnly);
  ASSERT_NE(asciiAnswer, qmENCODING_UTF8) << "the rule's answer for pure ASCII";
  struct Case {
    const char* name;
    std::string bytes;
    qmFileEncoding want;
  } cases[] = {
      {"one (c), then one cut by the block's end", text(1, block), qmENCODING_UTF8},
      {"three, then one cut", text(3, block), qmENCODING_UTF8},
      {"fifteen, then one cut", text(15, block), qmENCODING_UTF8},
      {"three, then one whole at the block's end", text(3, block - 1), qmENCODING_UTF8},
      {"(c) only past the block", asciiThenCopyright, asciiAnswer},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/file.h";
    qmtest::WriteFile(path, c.bytes);
    EXPECT_EQ(DetectFileOnItsOwn(wxString::FromUTF8(path)), c.want) << c.name;
  }
  // A file that ends where the character is cut: a bad byte, against three good characters.
  const std::string path = dir + "/ended.h";
  qmtest::WriteFile(path, text(3, 5000).substr(0, 5000));
  std::vector<char> ended;
  ASSERT_TRUE(qmEncodingDetection::ReadDetectionBlock(wxString::FromUTF8(path), ended));
  qmEncodingDetection d;
  EXPECT_EQ(d.DetectUTF8(ended), qmENCODING_NONE);
}

// A stray NUL in text is no sign of UTF-16: text with up to three is read as it would be without
// them, text with four or more in the block is binary, however the NULs fall on even and odd
// offsets; UTF-16 files whose other bytes are controls or no UTF-8, or whose NULs are those of
// their line ends, keep their reading.
TEST(EncodingDetection, StrayNulIsNoUtf16) {
  const std::string ascii = Repeat("plain ascii text line\n", 40);
  const std::string nulEven = ascii.substr(0, 100) + std::string(1, '\0') + ascii.substr(101);
  const std::string nulOdd = ascii.substr(0, 101) + std::string(1, '\0') + ascii.substr(102);
  const std::string threeNuls = std::string("ab\0cd\0ef\0gh") + ascii;  // length even
  // NULs put in place of the byte at every `step` bytes from `first`.
  auto withNuls = [](std::string text, size_t first, size_t step) {
    for (size_t i = first; i < text.size(); i += step) text[i] = '\0';
    return text;
  };
  std::string header = Repeat("#define NAME value /* comment */\n", 500);
  std::vector<char> file;
  if (qmEncodingDetection::ReadDetectionBlock("/usr/include/stdio.h", file))
    header.assign(file.begin(), file.end() - qmEncodingDetection::kPadding);
  header.resize(header.size() & ~size_t(1));
  // Hiragana from U+3042 to U+307E: in UTF-16 both bytes of each are printable ASCII.
  const std::string hiragana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x95\xE3\x81\x9F\xE3\x81\xAA\xE3\x81\xAF\xE3\x81\xBE";
  const std::string prose = Repeat("the quick brown fox jumps over the lazy dog\n", 400);
  enum Want { Text, Binary, Utf16 };
  struct Case {
    std::string name;
    std::string bytes;
    Want want;
  } cases[] = {
      {"ascii, NUL at an even offset", nulEven, Text},
      {"ascii, NUL at an odd offset", nulOdd, Text},
      {"ascii, three NULs", threeNuls, Text},
      {"short text and a NUL", std::string("key=values\0\n", 12), Text},
      {"ascii, a NUL every 4 KiB", withNuls(prose, 1000, 4093), Binary},
      {"ascii, NULs on odd offsets only", withNuls(prose, 1, 2002), Binary},
      {"ascii, NULs on even offsets only", withNuls(prose, 0, 2002), Binary},
      {"header, a NUL every 3000 bytes", withNuls(header, 700, 3001), Binary},
      {"UTF-8, a NUL every 500 bytes", withNuls(Repeat(kLatin, 120).substr(0, 12000), 3, 500), Text},  // UTF-8
      {"UTF-16LE Cyrillic", Iconv(Repeat("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80\n", 20), "UTF-16LE"), Utf16},
      {"UTF-16LE Japanese", Iconv(Repeat(kJapanese, 40), "UTF-16LE"), Utf16},
      {"UTF-16LE Japanese, one line end", Iconv(kJapanese, "UTF-16LE"), Utf16},
      {"UTF-16LE Chinese", Iconv(Repeat(kChinese, 40), "UTF-16LE"), Utf16},
      {"UTF-16LE Latin", Iconv(Repeat(kLatin, 40), "UTF-16LE"), Utf16},
      {"UTF-16LE one letter", std::string("A\0", 2), Utf16},
      // Every byte of these units looks like a text byte: the NULs are those of the line ends.
      {"UTF-16LE hiragana, LF", Iconv(Repeat(hiragana + std::string("\n"), 6), "UTF-16LE"), Utf16},
      {"UTF-16LE hiragana, CR LF", Iconv(Repeat(hiragana + std::string("\r\n"), 2), "UTF-16LE"), Utf16},
      {"UTF-16BE hiragana, LF, taken for little-endian", Iconv(Repeat(hiragana + std::string("\n"), 6), "UTF-16BE"), Utf16},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.bytes.size() % 2, 0u) << c.name;
    qmEncodingDetection d;
    std::vector<char> block = Block(c.bytes.substr(0, qmEncodingDetection::kDetectionBlock));
    const qmFileEncoding got = d.DetectEncodingType(block);
    if (c.want == Utf16) {
      EXPECT_EQ(got, qmENCODING_UTF16LE) << c.name;
    } else if (c.want == Binary) {
      EXPECT_EQ(got, qmEncodingDetection::kBinary) << c.name;
    } else {
      EXPECT_NE(got, qmENCODING_UTF16LE) << c.name;
      EXPECT_NE(got, qmENCODING_UTF16BE) << c.name;
      EXPECT_NE(got, qmEncodingDetection::kBinary) << c.name;
    }
  }
}

TEST(EncodingDetection, ByteOrderReversal) {
  char d16[] = {1, 2, 3, 4, 5};
  UTF16ReverseByteOrder(d16, 5);
  EXPECT_EQ(std::string(d16, 5), std::string("\x02\x01\x04\x03\x05"));
  char d32[] = {1, 2, 3, 4, 5, 6};
  UTF32ReverseByteOrder(d32, 6);
  EXPECT_EQ(std::string(d32, 6), std::string("\x04\x03\x02\x01\x05\x06"));
  UTF32ReverseByteOrder(d32, 3);  // below one unit: nothing
  EXPECT_EQ(d32[0], 4);
}

// Files detected ahead on worker threads get the answer each file's own detection gives, also
// where ICU is the step that decides; a file that changed after the workers read it is detected
// again, and a file nobody named ahead as always.
TEST(EncodingDetection, DetectionAheadAnswersAsEachFilesOwnDetection) {
  const std::string dir = qmtest::MakeTempDir("ahead");
  const std::string latin = Repeat(kLatin, 40);
  struct Case {
    std::string name;
    std::string bytes;
    bool reachesIcu;
  } cases[] = {
      {"ascii", Repeat("plain ascii text line\n", 40), true},
      {"ascii over a block", Repeat("the quick brown fox jumps over the lazy dog\n", 600), true},
      {"windows-1252", Iconv(latin, "WINDOWS-1252"), true},
      {"Shift_JIS", Iconv(Repeat(kJapanese, 40), "SHIFT_JIS"), true},
      {"GB18030", Iconv(Repeat(kChinese, 40), "GB18030"), true},
      {"KOI8-R", Iconv(Repeat("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! ", 60), "KOI8-R"), true},
      {"UTF-8", latin, false},
      {"UTF-16LE", Iconv(latin, "UTF-16LE"), false},
      {"binary", std::string("\x7F" "ELF", 4) + std::string(300, '\0'), false},
      {"empty", "", false},
      // Text with a stray NUL goes on to ICU; UTF-32, marked and ASCII UTF-16 do not.
      {"stray NUL", Repeat("plain ascii text line\n", 20) + std::string(1, '\0') + Repeat("more\n", 9), true},
      {"UTF-32LE", Iconv(latin, "UTF-32LE"), false},
      {"UTF-16BE marked", "\xFE\xFF" + Iconv(latin, "UTF-16BE"), false},
      {"ASCII UTF-16BE", Iconv(Repeat("plain ascii text line\n", 40), "UTF-16BE"), false},
  };
  std::vector<wxString> paths;
  size_t icuFiles = 0;
  for (const Case& c : cases) {
    qmtest::WriteFile(dir + "/" + c.name, c.bytes);
    paths.push_back(wxString::FromUTF8(dir + "/" + c.name));
    icuFiles += c.reachesIcu;
  }
  const auto detect = DetectFileOnItsOwn;
  // The plain path's answers, with no detection ahead.
  std::vector<qmFileEncoding> plain;
  for (const wxString& path : paths) plain.push_back(detect(path));
  // ICU's answers differ between the files: a file given another's answer shows.
  EXPECT_NE(plain[2], plain[3]);
  EXPECT_NE(plain[3], plain[4]);
  EXPECT_NE(plain[4], plain[5]);
  const std::string changing = dir + "/changing";
  const std::string changed = Iconv(Repeat(kLatin, 30), "ISO-8859-15");
  qmtest::WriteFile(changing, changed);
  const qmFileEncoding changedPlain = detect(wxString::FromUTF8(changing));
  for (unsigned workers : {1u, 3u}) {
    SCOPED_TRACE(workers);
    // A missing file, a folder and a file that changes after the workers read it are named too.
    std::vector<wxString> named = paths;
    named.push_back(wxString::FromUTF8(dir + "/missing"));
    named.push_back(wxString::FromUTF8(dir));
    qmtest::WriteFile(changing, Repeat("before the change\n", 30));
    named.push_back(wxString::FromUTF8(changing));
    auto ahead = std::make_unique<qmEncodingDetectionAhead>(named, workers);
    // A second detection ahead while one runs leaves the answers to the first.
    const qmEncodingDetectionAhead second(named, workers);
    ahead->WaitUntilDetected();
    qmtest::WriteFile(changing, changed);
    // Taken in another order than the workers': each answer is found by the bytes.
    for (size_t i = paths.size(); i-- > 0;) EXPECT_EQ(detect(paths[i]), plain[i]) << cases[i].name;
    EXPECT_EQ(ahead->Answered(), icuFiles);
    EXPECT_EQ(second.Answered(), 0u);
    EXPECT_EQ(detect(wxString::FromUTF8(changing)), changedPlain);
    EXPECT_EQ(ahead->Answered(), icuFiles);  // the old bytes' answer is not the new bytes'
    // An answer is taken once: the same bytes again are detected as always.
    EXPECT_EQ(detect(paths[0]), plain[0]);
    EXPECT_EQ(ahead->Answered(), icuFiles);
    ahead.reset();
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(detect(paths[i]), plain[i]) << cases[i].name;
  }
  // One file: a caller that opens it at once detects it itself; one busy before its open (the
  // command line's files while the window is made) leaves it to a worker, with the same answer.
  for (size_t i = 0; i < paths.size(); ++i) {
    for (bool busyFirst : {false, true}) {
      SCOPED_TRACE(cases[i].name + std::string(busyFirst ? ", busy first" : ", opened at once"));
      qmEncodingDetectionAhead ahead({paths[i]}, 0, busyFirst);
      ahead.WaitUntilDetected();
      EXPECT_EQ(detect(paths[i]), plain[i]);
      EXPECT_EQ(ahead.Answered(), busyFirst && cases[i].reachesIcu ? 1u : 0u);
    }
  }
}

// A session of many files: the workers stop when the answers not yet taken fill their room and
// go on as the opener takes them, so that every file of a long list, opened in order, gets its
// answer from a worker, with one worker and with several.
TEST(EncodingDetection, DetectionAheadGoesOnAsItsAnswersAreTaken) {
  const std::string dir = qmtest::MakeTempDir("ahead-many");
  std::vector<wxString> paths;
  for (int i = 0; i < 50; ++i) {
    std::string text;
    for (int line = 1; line <= 300; ++line) text += "file " + std::to_string(i) + " line " + std::to_string(line) + "\n";
    const std::string path = dir + "/f" + std::to_string(i) + ".txt";
    qmtest::WriteFile(path, text);
    paths.push_back(wxString::FromUTF8(path));
  }
  const auto detect = DetectFileOnItsOwn;
  std::vector<qmFileEncoding> plain;
  for (const wxString& path : paths) plain.push_back(detect(path));
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    qmEncodingDetectionAhead ahead(paths, workers, true);
    for (size_t i = 0; i < paths.size(); ++i) {
      // The workers are on this file or through with it: the room before it has been taken.
      ahead.WaitUntilDetected();
      EXPECT_EQ(detect(paths[i]), plain[i]) << i;
    }
    EXPECT_EQ(ahead.Answered(), paths.size());
  }
}

namespace {

// Every detector in turn, as the detection of a block asks them; `fallback` when none answers.
qmFileEncoding EachDetectorInTurn(qmEncodingDetection& d, std::vector<char>& block, qmFileEncoding fallback) {
  if (block.size() <= qmEncodingDetection::kPadding) return fallback;
  for (auto detect : {&qmEncodingDetection::DetectUTF8, &qmEncodingDetection::DetectUTF32,
                      &qmEncodingDetection::DetectUTF16, &qmEncodingDetection::DetectBinary,
                      &qmEncodingDetection::DetectICU})
    if (const qmFileEncoding e = (d.*detect)(block)) return e;
  return fallback;
}

}  // namespace

// The detection leaves out the detectors that cannot answer for data without NUL bytes or
// without bytes of 0x80 and above: its answers and byte order marks are those of every
// detector asked in turn, for ASCII, UTF-8 and Latin-1 text with and without a NUL, marked and
// unmarked UTF-16 and UTF-32 (CJK UTF-16 has no NUL byte), binary data, NULs at each place of
// an eight-byte step and in the last bytes, blocks of every length up to 40, and real files.
TEST(EncodingDetection, LeftOutDetectorsWouldHaveAnsweredNone) {
  const std::string ascii = Repeat("plain ascii text line\n", 40);
  const std::string latin = Repeat(kLatin, 40);
  std::vector<std::string> samples = {
      ascii,
      latin,
      Repeat(kJapanese, 40),
      Iconv(latin, "ISO-8859-1"),
      Iconv(Repeat(kChinese, 40), "UTF-16LE"),
      Iconv(Repeat(kChinese, 40), "UTF-16BE"),
      Iconv(Repeat(kJapanese, 40), "UTF-16"),
      Iconv(ascii, "UTF-16LE"),
      Iconv(ascii, "UTF-32"),
      Iconv(latin, "UTF-32BE"),
      "\xEF\xBB\xBF" + ascii,
      "\xFE\xFF" + ascii,
      "\xFF\xFE" + ascii,
      std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) + ascii,
  };
  for (size_t at = 0; at < 24; ++at) {
    std::string nul = ascii.substr(0, 301);
    nul[nul.size() - 1 - at] = '\0';
    samples.push_back(nul);
    std::string twoNuls = latin.substr(0, 200 + at);
    twoNuls[at] = twoNuls[2 * at + 1] = '\0';
    samples.push_back(twoNuls);
  }
  for (size_t n = 1; n <= 40; ++n) {
    samples.push_back(ascii.substr(0, n));
    samples.push_back(latin.substr(0, n));
    samples.push_back(std::string(n, '\0'));
  }
  for (const char* path : {"/usr/share/common-licenses/GPL-3", "/usr/include/stdio.h", "/usr/include/wchar.h",
                           "/bin/ls"}) {
    std::vector<char> file;
    if (qmEncodingDetection::ReadDetectionBlock(path, file)) samples.emplace_back(file.begin(), file.end() - 4);
  }
  ASSERT_GT(samples.size(), 180u);
  for (size_t k = 0; k < samples.size(); ++k) {
    std::vector<char> block = Block(samples[k].substr(0, qmEncodingDetection::kDetectionBlock));
    qmEncodingDetection each, detection;
    detection.SetDefaultOpenEncoding(qmENCODING_UTF16BE);
    std::vector<char> copy = block;
    const qmFileEncoding want = EachDetectorInTurn(each, copy, qmENCODING_UTF16BE);
    EXPECT_EQ(detection.DetectEncodingType(block), want) << "sample " << k;
    EXPECT_EQ(detection.GetBomSize(), each.GetBomSize()) << "sample " << k;
  }
}

namespace {

// ICU's own answer for the whole data, every recognizer given every byte: its best match when
// at least 30% sure and known to the editor, else none.
qmFileEncoding IcuOnTheWholeData(const std::string& data) {
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  EXPECT_TRUE(U_SUCCESS(err));
  ucsdet_setText(det, data.data(), static_cast<int32_t>(data.size()), &err);
  int32_t found = 0;
  const UCharsetMatch** matches = ucsdet_detectAll(det, &found, &err);
  qmFileEncoding result = qmENCODING_NONE;
  if (U_SUCCESS(err) && found > 0 && ucsdet_getConfidence(matches[0], &err) >= 30) {
    UConverter* cnv = ucnv_open(ucsdet_getName(matches[0], &err), &err);
    if (U_SUCCESS(err)) result = GetEncodingIdFromConverter(wxString::FromAscii(ucnv_getName(cnv, &err)));
    ucnv_close(cnv);
  }
  ucsdet_close(det);
  return result;
}

}  // namespace

// ICU's detection is handed only the bytes that decide its answer: for ASCII without a NUL its
// first 8 KiB. Its answers are ICU's own for the whole block, for the benchmark's numbered
// lines, real files (licences, headers, CR LF), ASCII at and around 8 KiB, ISO-2022 escapes,
// and ASCII whose first 8 KiB are followed by text that changes ICU's mind (UTF-8, Shift_JIS,
// KOI8-R) or ASCII in UTF-32 followed by one-byte ASCII (whose first 8 KiB alone ICU would take
// for UTF-32).
TEST(EncodingDetection, IcuIsGivenTheBytesThatDecideItsAnswer) {
  const std::string ascii8k = Repeat("plain ascii text line\n", 400).substr(0, 8192);
  std::string numbered;
  for (int i = 1; i <= 2000; ++i) numbered += "file 7 line " + std::to_string(i) + "\n";
  // Hiragana from U+3042 to U+307E: in UTF-16 both bytes of each are printable ASCII.
  const std::string hiragana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x95\xE3\x81\x9F\xE3\x81\xAA\xE3\x81\xAF\xE3\x81\xBE";
  const std::string prose = Repeat("the quick brown fox jumps over the lazy dog\n", 600);
  std::string utf32 = Iconv(prose, "UTF-32LE");  // ASCII: NULs and no byte of 0x80 or above
  utf32.resize(8192);
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"numbered lines", numbered},
      {"prose", prose},
      {"8 KiB", prose.substr(0, 8192)},
      {"8 KiB + 1", prose.substr(0, 8193)},
      {"ten bytes", prose.substr(0, 10)},
      {"ISO-2022-JP", Iconv(Repeat(kJapanese, 200), "ISO-2022-JP")},
      {"ascii then UTF-8", ascii8k + Repeat(kJapanese, 60)},
      {"ascii then Shift_JIS", ascii8k + Iconv(Repeat(kJapanese, 60), "SHIFT_JIS")},
      {"ascii then KOI8-R",
       ascii8k + Iconv(Repeat("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! ", 400), "KOI8-R")},
      {"UTF-32 then ascii", utf32 + prose},
  };
  for (const char* path : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
                           "/usr/share/common-licenses/Artistic", "/usr/share/common-licenses/MPL-2.0",
                           "/usr/include/stdio.h", "/usr/include/unistd.h", "/usr/include/wchar.h"}) {
    std::vector<char> file;
    if (!qmEncodingDetection::ReadDetectionBlock(path, file)) continue;
    const std::string text(file.begin(), file.end() - qmEncodingDetection::kPadding);
    cases.push_back({path, text});
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cases.push_back({std::string(path) + " CR LF", crlf});
  }
  ASSERT_GT(cases.size(), 20u);
  // The cases where the first 8 KiB alone would answer otherwise: each condition shows.
  for (const char* name : {"ascii then UTF-8", "ascii then Shift_JIS", "UTF-32 then ascii"})
    for (const Case& c : cases)
      if (c.name == name) EXPECT_NE(IcuOnTheWholeData(c.bytes.substr(0, 8192)), IcuOnTheWholeData(c.bytes)) << name;
  for (const Case& c : cases) {
    const std::string data = c.bytes.substr(0, qmEncodingDetection::kDetectionBlock);
    std::vector<char> block = Block(data);
    qmEncodingDetection d;
    EXPECT_EQ(d.DetectICU(block), IcuOnTheWholeData(data)) << c.name;
  }
}
