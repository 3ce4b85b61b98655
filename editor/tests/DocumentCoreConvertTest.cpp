// Whole-file conversions of the working file: re-encoding against iconv, failures that leave
// the file as it was, and the terminator at the end of the file.
#include <gtest/gtest.h>
#include <algorithm>
#include <sys/stat.h>

#include "DocumentFakes.h"
#include "UnicodeConverter.h"

namespace {

qmFileEncoding Win1252() { return GetEncodingIdFromCommonName(wxT("WIN-1252")); }

std::string Iconv(const std::string& path, const char* from, const char* to) {
  qmtest::RunResult r = qmtest::Run({"iconv", "-f", from, "-t", to, path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

const char* IconvName(qmFileEncoding e) {
  switch (e) {
    case qmENCODING_UTF8: return "UTF-8";
    case qmENCODING_UTF16LE: return "UTF-16LE";
    case qmENCODING_UTF16BE: return "UTF-16BE";
    default: return e == GetEncodingIdFromCommonName(wxT("WIN-1253")) ? "WINDOWS-1253" : "WINDOWS-1252";
  }
}

TEST(DocumentConvert, EncodingsEqualIconv) {
  ASSERT_TRUE(qmtest::HaveProgram("iconv"));
  ASSERT_NE(Win1252(), qmENCODING_NONE);
  const std::string dir = qmtest::MakeTempDir("convert");
  const std::string utf8 = "Gr\u00fc\u00dfe, na\u00efve caf\u00e9 \u2013 5 \u20ac\r\nline two\n";
  qmtest::WriteFile(dir + "/source.txt", utf8);
  struct Case {
    qmFileEncoding from;
    bool fromMark;
    qmFileEncoding to;
    bool writeBOM;
    bool expectMark;
  };
  const Case cases[] = {
      {qmENCODING_UTF8, false, qmENCODING_UTF16LE, true, true},
      {qmENCODING_UTF8, false, qmENCODING_UTF16LE, false, false},
      {qmENCODING_UTF16LE, true, qmENCODING_UTF8, false, false},  // the old mark is dropped
      {qmENCODING_UTF16LE, false, Win1252(), false, false},
      {qmENCODING_UTF8, true, qmENCODING_UTF16BE, true, true},
      {qmENCODING_UTF8, false, Win1252(), true, false},  // 8-bit encodings get no mark
      {Win1252(), false, qmENCODING_UTF8, true, true},
      {Win1252(), false, qmENCODING_UTF16LE, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(IconvName(c.from)) + " -> " + IconvName(c.to));
    const std::string source = Iconv(dir + "/source.txt", "UTF-8", IconvName(c.from));
    const std::vector<char> fromMark = c.fromMark ? qmDocumentCore::BOMBytes(c.from) : std::vector<char>();
    const std::string path = dir + "/work.txt";
    qmtest::WriteFile(path, std::string(fromMark.begin(), fromMark.end()) + source);
    ::chmod(path.c_str(), 0640);
    TestDocument doc;
    ASSERT_TRUE(doc.Open(path, c.from, int(fromMark.size())));
    ASSERT_TRUE(doc.ConvertFile(c.to, c.writeBOM));
    const std::vector<char> toMark = c.expectMark ? qmDocumentCore::BOMBytes(c.to) : std::vector<char>();
    EXPECT_EQ(qmtest::ReadFile(path),
              std::string(toMark.begin(), toMark.end()) + Iconv(dir + "/source.txt", "UTF-8", IconvName(c.to)));
    EXPECT_EQ(doc.GetEncoding(), c.to);
    EXPECT_EQ(doc.GetNextOpenEncoding(), c.to);
    EXPECT_EQ(doc.GetBOMSize(), int(toMark.size()));
    EXPECT_EQ(doc.GetWorkingFile().GetEncoding(), c.to);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the working file keeps its mode";
    // The reopened working file reads the new text.
    std::vector<wchar_t> text;
    long long start = doc.GetBOMSize(), end = 0;
    ASSERT_TRUE(doc.GetWorkingFile().ReadToUnicode(text, 1000, start, end));
    EXPECT_EQ(std::wstring(text.begin(), text.end()), ::ToUnicode(utf8, qmENCODING_UTF8));
    EXPECT_EQ(qmtest::Shell("ls -A '" + dir + "'").out, "source.txt\nwork.txt\n");
  }
}

TEST(DocumentConvert, BigFileAcrossReadBoundaries) {
  // About 5 MB of text of two-, three- and four-byte characters, converted there and back.
  const std::string big = qmtest::CachedFile("convert-utf8-v1.txt", [](const std::string& tmp) {
    std::string s;
    for (int i = 0; s.size() < 5000000; ++i)
      s += "Zeile " + std::to_string(i) + " \u00e4\u00f6\u00fc \u20ac \U0001F600 " +
           std::string(size_t(i % 7), 'x') + "\n";
    qmtest::WriteFile(tmp, s);
  });
  const std::string dir = qmtest::MakeTempDir("convertbig");
  const std::string path = dir + "/work.txt";
  qmtest::WriteFile(path, qmtest::ReadFile(big));
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8));
  ASSERT_TRUE(doc.ConvertFile(qmENCODING_UTF16LE, false));
  EXPECT_TRUE(qmtest::ReadFile(path) == Iconv(big, "UTF-8", "UTF-16LE"));
  ASSERT_TRUE(doc.ConvertFile(qmENCODING_UTF8, false));
  EXPECT_TRUE(qmtest::ReadFile(path) == qmtest::ReadFile(big));
}

// Text of about `size` bytes in which a character is cut by every multiple of 4 KiB, and so by
// every read of a power-of-two size from 4 KiB up: `chars` are UTF-8 or UTF-16LE characters of
// `unit`-byte code units, taken in turn, each cut after a different number of its units. The
// bytes between are ASCII words and line ends in the same encoding.
std::string CutAtEveryPage(const std::vector<std::string>& chars, size_t unit, size_t size) {
  constexpr size_t kPage = 4096;
  std::string s;
  auto ascii = [&](char c) {
    s += c;
    if (unit == 2) s += '\0';
  };
  for (size_t k = 0; (k + 1) * kPage < size; ++k) {
    const std::string& c = chars[k % chars.size()];
    const size_t units = c.size() / unit;
    const size_t before = (1 + (k / chars.size()) % (units - 1)) * unit;  // bytes before the cut
    while (s.size() < (k + 1) * kPage - before) ascii(s.size() % (62 * unit) == 0 ? '\n' : char('a' + s.size() % 26));
    s += c;
  }
  ascii('\n');
  return s;
}

TEST(DocumentConvert, CharactersCutByEveryRead) {
  struct Case {
    const char* name;
    qmFileEncoding from, to;
    std::vector<std::string> chars;
    size_t unit;
  };
  const Case cases[] = {
      {"UTF-8 -> UTF-16LE", qmENCODING_UTF8, qmENCODING_UTF16LE,
       {"\u00e4", "\u20ac", "\U0001F600", "\u65e5"}, 1},
      {"UTF-16LE -> UTF-8", qmENCODING_UTF16LE, qmENCODING_UTF8,
       {std::string("\x3d\xd8\x00\xde", 4), std::string("\x3d\xd8\x01\xde", 4)}, 2},
  };
  const std::string dir = qmtest::MakeTempDir("convertcut");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = CutAtEveryPage(c.chars, c.unit, 3 << 20);
    qmtest::WriteFile(dir + "/source.txt", source);
    const std::string path = dir + "/work.txt";
    qmtest::WriteFile(path, source);
    TestDocument doc;
    ASSERT_TRUE(doc.Open(path, c.from));
    ASSERT_TRUE(doc.ConvertFile(c.to, false));
    EXPECT_TRUE(qmtest::ReadFile(path) == Iconv(dir + "/source.txt", IconvName(c.from), IconvName(c.to)));
  }
}

// Positions given to a conversion land on the same characters of the converted text: a caret
// after "é€x" in an 8-bit file is after "é€x" in UTF-8 or UTF-16, with or without a mark, with
// the line terminators changed too, and in a file larger than a read with characters cut by the
// reads. The saved bytes are iconv's; each position is the length in the new encoding of the
// text before it, as iconv makes it.
TEST(DocumentConvert, PositionsStayOnTheirCharacters) {
  ASSERT_TRUE(qmtest::HaveProgram("iconv"));
  const std::string dir = qmtest::MakeTempDir("convertplaces");
  const std::string small8 = "caf\u00e9 \u00e9\u20acx\r\nna\u00efve\r\n\r\nend";
  const std::string smallU = "\U0001F600 \u00e9\u20acx\r\n\u65e5\u672c\r\nend\r\n";
  std::string big;  // characters of one to four bytes cut by the reads of a megabyte
  for (int i = 0; big.size() < (9u << 18); ++i) big += "\u00e9\u20acx \U0001F600 " + std::to_string(i) + "\r\n";
  struct Case {
    const char* name;
    const std::string& text;
    qmFileEncoding from;
    bool fromMark;
    qmFileEncoding to;
    bool toMark;
    qmFileEOL eol;  // qmEOL_CRLF: kept
  } cases[] = {
      {"8-bit -> UTF-8", small8, Win1252(), false, qmENCODING_UTF8, false, qmEOL_CRLF},
      {"8-bit -> UTF-16LE with a mark", small8, Win1252(), false, qmENCODING_UTF16LE, true, qmEOL_CRLF},
      {"8-bit -> UTF-8, CR LF -> LF", small8, Win1252(), false, qmENCODING_UTF8, false, qmEOL_LF},
      {"UTF-8 -> UTF-16LE", smallU, qmENCODING_UTF8, false, qmENCODING_UTF16LE, false, qmEOL_CRLF},
      {"UTF-8 with a mark -> UTF-16BE with a mark", smallU, qmENCODING_UTF8, true, qmENCODING_UTF16BE, true,
       qmEOL_CRLF},
      {"UTF-16LE with a mark -> UTF-8, CR LF -> LF", smallU, qmENCODING_UTF16LE, true, qmENCODING_UTF8, false,
       qmEOL_LF},
      {"UTF-8 -> UTF-16BE, CR LF -> CR", smallU, qmENCODING_UTF8, false, qmENCODING_UTF16BE, false, qmEOL_CR},
      {"large, UTF-8 -> UTF-16LE", big, qmENCODING_UTF8, false, qmENCODING_UTF16LE, false, qmEOL_CRLF},
      {"large, UTF-16LE -> UTF-8, CR LF -> LF", big, qmENCODING_UTF16LE, false, qmENCODING_UTF8, false, qmEOL_LF},
  };
  // The text's bytes in an encoding, its line ends made `eol`.
  auto bytesOf = [&](std::string utf8, qmFileEncoding e, qmFileEOL eol) {
    const std::string ends = eol == qmEOL_LF ? "\n" : eol == qmEOL_CR ? "\r" : "\r\n";
    for (size_t at = 0; (at = utf8.find("\r\n", at)) != std::string::npos; at += ends.size())
      utf8.replace(at, 2, ends);
    qmtest::WriteFile(dir + "/part.txt", utf8);
    return Iconv(dir + "/part.txt", "UTF-8", IconvName(e));
  };
  auto mark = [](qmFileEncoding e, bool on) {
    const std::vector<char> m = on ? qmDocumentCore::BOMBytes(e) : std::vector<char>();
    return std::string(m.begin(), m.end());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Places in the text: its start and end, after "é€x", at a line's start and end, and in the
    // large text after an "x" and at a line start every quarter megabyte.
    std::vector<size_t> places = {0, c.text.size(), c.text.find("x") + 1, c.text.find("\n") + 1,
                                  c.text.rfind("\r\n")};
    for (size_t at = 1 << 18; at + 100 < c.text.size() && c.text.size() > (1 << 20); at += 1 << 18) {
      places.push_back(c.text.find("x", at) + 1);
      places.push_back(c.text.find("\r\n", at) + 2);
    }
    const std::string path = dir + "/work.txt";
    const std::string fromMark = mark(c.from, c.fromMark), toMark = mark(c.to, c.toMark);
    qmtest::WriteFile(path, fromMark + bytesOf(c.text, c.from, qmEOL_CRLF));
    // Each place's bytes before it, piece by piece from the last place.
    std::sort(places.begin(), places.end());
    std::vector<long long> positions, expected;
    long long before = (long long)fromMark.size(), after = (long long)toMark.size();
    for (size_t i = 0; i < places.size(); ++i) {
      const std::string piece = c.text.substr(i ? places[i - 1] : 0, places[i] - (i ? places[i - 1] : 0));
      positions.push_back(before += (long long)bytesOf(piece, c.from, qmEOL_CRLF).size());
      expected.push_back(after += (long long)bytesOf(piece, c.to, c.eol).size());
    }
    TestDocument doc;
    ASSERT_TRUE(doc.Open(path, c.from, int(fromMark.size())));
    ASSERT_TRUE(doc.ConvertFile(c.to, c.toMark, &positions));
    if (c.eol != qmEOL_CRLF) ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, c.eol, false, &positions));
    EXPECT_TRUE(qmtest::ReadFile(path) == toMark + bytesOf(c.text, c.to, c.eol));
    EXPECT_EQ(positions, expected);
  }
  qmtest::Run({"rm", "-rf", dir});
}

// The terminator conversions follow every position they are given, as many as the carets and
// find marks of a long file: 300,000 lines of "\u00e9 line N" with LF and two positions a line
// (its start and just before its terminator), handed over out of order and some twice, go with
// LF -> CR LF to the same characters, and back with CR LF -> LF, where a position between a CR
// and its LF goes before the LF. The bytes are those of perl's line-end rewrite each way.
TEST(DocumentConvert, ManyPositionsFollowTheTerminatorsToTheirCharacters) {
  ASSERT_TRUE(qmtest::HaveProgram("perl"));
  const std::string dir = qmtest::MakeTempDir("convertmany");
  const int lines = 300000;
  std::string text;
  std::vector<long long> lineStart;
  for (int i = 0; i < lines; ++i) {
    lineStart.push_back((long long)text.size());
    text += "\u00e9 line " + std::to_string(i) + "\n";
  }
  lineStart.push_back((long long)text.size());
  const std::string source = dir + "/source.txt", path = dir + "/work.txt";
  qmtest::WriteFile(source, text);
  qmtest::WriteFile(path, text);
  // Line k's start and the place before its LF; in CR LF bytes each moves by the k terminators
  // before it.
  std::vector<long long> positions, inCRLF, order;
  for (int k = 0; k < lines; ++k) {
    for (long long x : {lineStart[size_t(k)], lineStart[size_t(k) + 1] - 1}) {
      positions.push_back(x);
      inCRLF.push_back(x + k);
    }
  }
  // Out of order, and every 7th twice.
  for (size_t i = 0; i < positions.size(); ++i) order.push_back((long long)((i * 7919) % positions.size()));
  std::vector<long long> given, expected;
  for (long long i : order) {
    const int times = i % 7 == 0 ? 2 : 1;
    for (int t = 0; t < times; ++t) {
      given.push_back(positions[size_t(i)]);
      expected.push_back(inCRLF[size_t(i)]);
    }
  }
  const std::vector<long long> original = given;
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, qmEOL_CRLF, false, &given));
  EXPECT_TRUE(qmtest::ReadFile(path) == qmtest::Run({"perl", "-pe", "s/\\n/\\r\\n/", source}).out);
  EXPECT_TRUE(given == expected);
  // Back, with a place between the CR and the LF of every 1,000th line, which goes before the LF.
  std::vector<long long> between;
  for (int k = 0; k < lines; k += 1000) {
    given.push_back(lineStart[size_t(k) + 1] - 1 + k + 1);
    between.push_back(lineStart[size_t(k) + 1] - 1);
  }
  ASSERT_TRUE(doc.ConvertLineTerminators(nullptr, qmEOL_LF, false, &given));
  EXPECT_TRUE(qmtest::ReadFile(path) == text);
  ASSERT_EQ(given.size(), original.size() + between.size());
  EXPECT_TRUE(std::equal(original.begin(), original.end(), given.begin()));
  EXPECT_TRUE(std::equal(between.begin(), between.end(), given.begin() + std::ptrdiff_t(original.size())));
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentConvert, FailureLeavesTheWorkingFileUnchanged) {
  const std::string dir = qmtest::MakeTempDir("convertfail");
  const std::string path = dir + "/work.txt";
  std::string content;
  while (content.size() < 300000) content += "caf\u00e9 \u20ac line\n";
  qmtest::WriteFile(path, content);
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8));
  {
    // The converted text does not fit under the file size limit.
    FileSizeLimit limit(400000);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(doc.ConvertFile(qmENCODING_UTF16LE, true));
  }
  EXPECT_TRUE(qmtest::ReadFile(path) == content);
  EXPECT_EQ(doc.GetEncoding(), qmENCODING_UTF8);
  EXPECT_EQ(doc.GetBOMSize(), 0);
  EXPECT_EQ(qmtest::Shell("ls -A '" + dir + "'").out, "work.txt\n") << "no file left behind";
  EXPECT_TRUE(doc.GetWorkingFile().IsOpened());
  // An encoding without a converter fails the same way.
  EXPECT_FALSE(doc.ConvertFile(qmENCODING_NONE, false));
  EXPECT_TRUE(qmtest::ReadFile(path) == content);
  EXPECT_TRUE(doc.ConvertFile(qmENCODING_UTF16LE, true)) << "and works once there is room";
}

// A code page that cannot hold a character of the text refuses the conversion at that
// character: nothing is written, the working file and the document keep what they had, and the
// character's line and column are told; a text it holds converts as iconv does.
TEST(DocumentConvert, CodePagesRefuseWhatTheyCannotHold) {
  ASSERT_TRUE(qmtest::HaveProgram("iconv"));
  const std::string dir = qmtest::MakeTempDir("convertunheld");
  struct Page {
    const wchar_t* name;
    const char* iconvName;
    std::string held;  // UTF-8 text the page holds
  };
  const Page pages[] = {
      {L"WIN-1252", "WINDOWS-1252", "Gr\u00fc\u00dfe \u20ac \u2013 caf\u00e9\r\n"},
      {L"ISO-8859-1", "ISO-8859-1", "Gr\u00fc\u00dfe caf\u00e9 \u00a9\r\n"},
      {L"WIN-1251", "WINDOWS-1251", "\u041f\u0440\u0438\u0432\u0435\u0442 \u0451\u0436\n"},
  };
  // A long text puts the refused character past the first block the conversion reads.
  std::string longText;
  while (longText.size() < 3 * (1 << 20)) longText += "plain ascii line of text\n";
  const long long longLines = std::count(longText.begin(), longText.end(), '\n');
  struct Text {
    const char* name;
    std::string content;
    long long line, column;  // of the refused character; 0: none
  };
  for (const Page& page : pages) {
    const qmFileEncoding target = GetEncodingIdFromCommonName(page.name);
    ASSERT_NE(target, qmENCODING_NONE);
    const Text texts[] = {
        {"held", page.held + page.held, 0, 0},
        {"omega", "\u03a9mega \u20ac \u4e2d\n", 1, 1},
        {"cjk on line 2", page.held + "ab\u4e2d\n", 2, 3},
        {"lone CR lines", "a\rb\r\ncd\u4e2d", 3, 3},
        {"past the first block", longText + "xy\U0001F600z\n", longLines + 1, 3},
    };
    for (const Text& text : texts) {
      SCOPED_TRACE(std::string(page.iconvName) + ": " + text.name);
      const std::string path = dir + "/work.txt";
      qmtest::WriteFile(path, text.content);
      TestDocument doc;
      ASSERT_TRUE(doc.Open(path, qmENCODING_UTF8));
      doc.Modify(true);
      if (text.line == 0) {
        const std::string expected = Iconv(path, "UTF-8", page.iconvName);
        ASSERT_TRUE(doc.ConvertFile(target, false));
        EXPECT_EQ(qmtest::ReadFile(path), expected);
        EXPECT_EQ(doc.UnheldCharacterLine(), 0);
        EXPECT_EQ(doc.GetEncoding(), target);
        continue;
      }
      EXPECT_FALSE(doc.ConvertFile(target, false));
      EXPECT_EQ(doc.UnheldCharacterLine(), text.line);
      EXPECT_EQ(doc.UnheldCharacterColumn(), text.column);
      EXPECT_TRUE(qmtest::ReadFile(path) == text.content) << "the working file is as it was";
      EXPECT_EQ(qmtest::Shell("ls -A '" + dir + "'").out, "work.txt\n") << "no partial file left";
      EXPECT_EQ(doc.GetEncoding(), qmENCODING_UTF8);
      EXPECT_EQ(doc.GetWorkingFile().GetEncoding(), qmENCODING_UTF8);
      EXPECT_TRUE(doc.IsModified());
      EXPECT_TRUE(doc.GetWorkingFile().IsOpened());
    }
  }
}

// Bytes that are no character of the document's encoding stop the conversion to any target,
// Unicode forms included, instead of being read as U+FFFD and written so: nothing is written,
// the document keeps its encoding, and the place of the bytes is told. A real header, valid,
// converts as iconv does.
TEST(DocumentConvert, UndecodableBytesStopTheConversion) {
  ASSERT_TRUE(qmtest::HaveProgram("iconv"));
  const std::string dir = qmtest::MakeTempDir("convertundecodable");
  std::string header = qmtest::ReadFile("/usr/include/stdio.h");
  if (header.size() < 2000) header = "/* stdio */\n#include <stddef.h>\nint printf(const char*, ...);\n";
  // The text up to the end of its tenth line (or all of it), to put the bytes after.
  size_t cut = 0;
  long long lines = 0;
  while (lines < 10 && cut < header.size()) {
    const size_t lf = header.find('\n', cut);
    if (lf == std::string::npos) break;
    cut = lf + 1;
    ++lines;
  }
  const std::string head = header.substr(0, cut), tail = header.substr(cut);
  std::string longText;
  while (longText.size() < 3 * (1 << 20)) longText += "plain ascii line of text\n";
  const long long longLines = std::count(longText.begin(), longText.end(), '\n');
  const qmFileEncoding cp1252 = Win1252(), cp1253 = GetEncodingIdFromCommonName(wxT("WIN-1253"));
  ASSERT_NE(cp1253, qmENCODING_NONE);
  struct Case {
    const char* name;
    qmFileEncoding from;
    std::string content;
    long long line, column;  // of the bytes; 0: the text is valid
  };
  auto utf16 = [&](const std::string& utf8) { return ::FromUnicode(::ToUnicode(utf8, qmENCODING_UTF8), qmENCODING_UTF16LE); };
  const Case cases[] = {
      {"valid header", qmENCODING_UTF8, header, 0, 0},
      {"valid header in windows-1252", cp1252, head + "caf\xE9 \x80\n" + tail, 0, 0},
      {"invalid UTF-8 byte in a header", qmENCODING_UTF8, head + "ab\xFF" "cd\n" + tail, lines + 1, 3},
      {"a cut-off sequence in a header", qmENCODING_UTF8, head + "\xC3\xA9\xE2\x82 x\n" + tail, lines + 1, 2},
      {"an encoded surrogate", qmENCODING_UTF8, "\xC3\xA4\r\n\xED\xA0\x80\n", 2, 1},
      {"cut off at the end", qmENCODING_UTF8, header + "\xE2\x82", std::count(header.begin(), header.end(), '\n') + 1, 1},
      {"unassigned 0xD2 in windows-1253", cp1253, head + "\xE1\xE2 \xD2 x\n" + tail, lines + 1, 4},
      {"past the first block", qmENCODING_UTF8, longText + "xy\x80z\n", longLines + 1, 3},
      {"unpaired surrogate in UTF-16LE", qmENCODING_UTF16LE,
       utf16("a\xF0\x9F\x98\x80" "b\n") + std::string("\x3d\xd8", 2) + utf16("c\n"), 2, 1},
  };
  const qmFileEncoding targets[] = {qmENCODING_UTF16LE, qmENCODING_UTF8};
  for (const Case& c : cases) {
    for (const qmFileEncoding target : targets) {
      if (target == c.from) continue;
      const bool writeBOM = target == qmENCODING_UTF8;
      SCOPED_TRACE(std::string(c.name) + " -> " + IconvName(target) + (writeBOM ? " with BOM" : ""));
      const std::string path = dir + "/work.txt";
      qmtest::WriteFile(path, c.content);
      TestDocument doc;
      ASSERT_TRUE(doc.Open(path, c.from));
      if (c.line == 0) {
        const std::vector<char> mark = writeBOM ? qmDocumentCore::BOMBytes(target) : std::vector<char>();
        const std::string expected = std::string(mark.begin(), mark.end()) + Iconv(path, IconvName(c.from), IconvName(target));
        ASSERT_TRUE(doc.ConvertFile(target, writeBOM));
        EXPECT_TRUE(qmtest::ReadFile(path) == expected);
        EXPECT_EQ(doc.UnheldCharacterLine(), 0);
        EXPECT_FALSE(doc.UndecodableBytesStopped());
        continue;
      }
      // iconv refuses these bytes too.
      EXPECT_NE(qmtest::Run({"iconv", "-f", IconvName(c.from), "-t", IconvName(target), path}).exitCode, 0);
      EXPECT_FALSE(doc.ConvertFile(target, writeBOM));
      EXPECT_TRUE(doc.UndecodableBytesStopped());
      EXPECT_EQ(doc.UnheldCharacterLine(), c.line);
      EXPECT_EQ(doc.UnheldCharacterColumn(), c.column);
      EXPECT_TRUE(qmtest::ReadFile(path) == c.content) << "the working file is as it was";
      EXPECT_EQ(qmtest::Shell("ls -A '" + dir + "'").out, "work.txt\n") << "no partial file left";
      EXPECT_EQ(doc.GetEncoding(), c.from);
      EXPECT_TRUE(doc.GetWorkingFile().IsOpened());
    }
  }
  // A lone 0x81 is U+0081 in this windows-1252 (iconv has no character for it): it converts to
  // that character and back to the same byte.
  const std::string path = dir + "/work.txt";
  const std::string latin = head + "caf\xE9 \x81 x\n" + tail;
  qmtest::WriteFile(path, latin);
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path, cp1252));
  ASSERT_TRUE(doc.ConvertFile(qmENCODING_UTF16LE, false));
  EXPECT_NE(qmtest::ReadFile(path).find(std::string("\xE9\0 \0\x81\0 \0", 8)), std::string::npos);
  ASSERT_TRUE(doc.ConvertFile(cp1252, false));
  EXPECT_TRUE(qmtest::ReadFile(path) == latin);
}

TEST(DocumentConvert, NewlineBeforeEndOfFile) {
  struct Case {
    const char* name;
    std::string content;
    qmFileEOL eol;
    qmFileEncoding enc;
    bool added;
    std::string afterAdd;
    std::string afterRemove;  // RemoveNewlineBeforeEOF on the original content
  };
  const std::string u16ab = ::FromUnicode(L"a\nb", qmENCODING_UTF16LE);
  const std::string u16lf = ::FromUnicode(L"\n", qmENCODING_UTF16LE);
  const Case cases[] = {
      {"empty", "", qmEOL_LF, qmENCODING_UTF8, false, "", ""},
      {"unterminated", "a\nb", qmEOL_LF, qmENCODING_UTF8, true, "a\nb\n", "a\nb"},
      {"terminated", "a\nb\n", qmEOL_LF, qmENCODING_UTF8, false, "a\nb\n", "a\nb"},
      {"CR LF file ending in LF", "a\r\nb\n", qmEOL_CRLF, qmENCODING_UTF8, true, "a\r\nb\n\r\n",
       "a\r\nb\n"},
      {"CR LF", "a\r\nb\r\n", qmEOL_CRLF, qmENCODING_UTF8, false, "a\r\nb\r\n", "a\r\nb"},
      {"CR", "a\rb", qmEOL_CR, qmENCODING_UTF8, true, "a\rb\r", "a\rb"},
      {"multibyte end", "x \u20ac", qmEOL_LF, qmENCODING_UTF8, true, "x \u20ac\n", "x \u20ac"},
      {"UTF-16LE", u16ab, qmEOL_LF, qmENCODING_UTF16LE, true, u16ab + u16lf, u16ab},
      {"UTF-16LE terminated", u16ab + u16lf, qmEOL_LF, qmENCODING_UTF16LE, false, u16ab + u16lf,
       u16ab},
  };
  const std::string dir = qmtest::MakeTempDir("eof");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/work.txt";
    qmtest::WriteFile(path, c.content);
    {
      TestDocument doc;
      ASSERT_TRUE(doc.Open(path, c.enc, 0, c.eol));
      EXPECT_EQ(doc.AddNewlineBeforeEOF(), c.added);
      EXPECT_EQ(qmtest::ReadFile(path), c.afterAdd);
    }
    qmtest::WriteFile(path, c.content);
    {
      TestDocument doc;
      ASSERT_TRUE(doc.Open(path, c.enc, 0, c.eol));
      doc.RemoveNewlineBeforeEOF();
      EXPECT_EQ(qmtest::ReadFile(path), c.afterRemove);
    }
  }
  // An active selection in any pane leaves the file alone.
  const std::string path = dir + "/sel.txt";
  qmtest::WriteFile(path, "a\nb");
  TestDocument doc;
  ASSERT_TRUE(doc.Open(path));
  doc.selectionActive = true;
  EXPECT_FALSE(doc.AddNewlineBeforeEOF());
  qmtest::WriteFile(path, "a\nb\n");
  doc.RemoveNewlineBeforeEOF();
  EXPECT_EQ(qmtest::ReadFile(path), "a\nb\n");
}

}  // namespace
