// The file layer: character boundaries, segment reads, in-place resizing, character-to-byte
// mapping, byte-order marks, and failures that must stop an operation.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "QmTest.h"
#include "UnicodeConverter.h"
#include "Utf8DecodeEdges.h"
#include "qmFile.h"

namespace {
std::string MakeFile(const std::string& bytes, const std::string& hint = "f") {
  std::string path = qmtest::MakeTempDir(hint) + "/file";
  qmtest::WriteFile(path, bytes);
  return path;
}

struct OpenedFile {
  qmFile f;
  explicit OpenedFile(const std::string& path, qmFileEncoding enc,
                    wxFile::OpenMode mode = wxFile::read_write) {
    EXPECT_TRUE(f.Open(wxString::FromUTF8(path).wc_str(), mode));
    f.SetEncoding(enc);
  }
};

std::wstring Wide(const std::vector<wchar_t>& v) { return std::wstring(v.begin(), v.end()); }

// A read into the file's own room, with offsets and without them (made afterwards from the
// bytes read), gives the same end, characters and offsets as a read into vectors; so does a
// read that may leave ASCII undecoded (`asciiFile`: the file is ASCII alone).
void ExpectInPlaceReadGives(qmFile& f, long long count, long long from, long long wantEnd,
                            const std::vector<wchar_t>& text, const std::vector<int>& offsets, bool asciiFile) {
  for (const bool withOffsets : {true, false}) {
    SCOPED_TRACE(withOffsets ? "in place with offsets" : "in place, offsets afterwards");
    long long start = from, end = 0;
    qmDecodedText decoded;
    const uint64_t reads = f.ReadCount();
    ASSERT_TRUE(f.ReadToUnicodeInPlace(count, start, end, decoded, withOffsets));
    EXPECT_EQ(f.ReadCount(), reads + 1);
    EXPECT_EQ(start, from);
    EXPECT_EQ(end, wantEnd);
    ASSERT_EQ(decoded.count, text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), decoded.text));
    EXPECT_EQ(decoded.offsets != nullptr, withOffsets);
    const int* made = f.LastReadOffsets();
    ASSERT_NE(made, nullptr);
    if (withOffsets) EXPECT_EQ(made, decoded.offsets);
    EXPECT_TRUE(std::equal(offsets.begin(), offsets.end(), made));
    EXPECT_TRUE(std::equal(text.begin(), text.end(), decoded.text)) << "the characters stay as they were";
    EXPECT_EQ(f.ReadCount(), reads + 1) << "making offsets is no read";
  }
  // A UTF-8 read of well-formed characters of one and two bytes alone left undecoded holds
  // their bytes, and its characters are made once, when asked for; any other read is decoded as
  // it is read.
  SCOPED_TRACE("in place, short characters left undecoded");
  long long start = from, end = 0;
  qmDecodedText decoded;
  const uint64_t reads = f.ReadCount();
  ASSERT_TRUE(f.ReadToUnicodeInPlace(count, start, end, decoded, false, false, true, true));
  EXPECT_EQ(start, from);
  EXPECT_EQ(end, wantEnd);
  ASSERT_EQ(decoded.count, text.size());
  bool shortText = f.GetEncoding() == qmENCODING_UTF8;
  std::string shortBytes;
  for (wchar_t c : text) {
    const uint32_t u = uint32_t(c);
    shortText = shortText && u < 0x800 && !IsStandIn(u);
    if (u < 0x80) {
      shortBytes += char(u);
    } else {
      shortBytes += char(0xC0 | ((u >> 6) & 0x1F));
      shortBytes += char(0x80 | (u & 0x3F));
    }
  }
  // (A read of such characters that took the bytes of a character cut by its end is decoded.)
  if (asciiFile) EXPECT_EQ(decoded.text == nullptr, f.GetEncoding() == qmENCODING_UTF8);
  // Such a read tells whether its bytes are ASCII without 0 and CR, as a test of them would.
  bool plain = decoded.text == nullptr;
  for (wchar_t c : text) plain = plain && uint32_t(c) < 0x80 && c != 0 && c != L'\r';
  EXPECT_EQ(f.LastReadPlainAscii(), plain);
  if (decoded.text == nullptr) {
    EXPECT_TRUE(shortText);
    EXPECT_TRUE(std::string(f.LastReadBytes(), shortBytes.size()) == shortBytes);
    // Offsets may be asked for before the characters.
    if (count % 2) ASSERT_NE(f.LastReadOffsets(), nullptr);
    ASSERT_TRUE(f.DecodeLastRead(decoded));
    ASSERT_EQ(decoded.count, text.size());
  }
  EXPECT_FALSE(f.DecodeLastRead(decoded)) << "nothing is left undecoded";
  EXPECT_TRUE(std::equal(text.begin(), text.end(), decoded.text));
  const int* made = f.LastReadOffsets();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(std::equal(offsets.begin(), offsets.end(), made));
  EXPECT_EQ(f.ReadCount(), reads + 1) << "decoding afterwards is no read";
}
}  // namespace

TEST(qmFile, PositionCorrection) {
  // "a" + e-acute (2 bytes) + U+4E0A (3 bytes) + "b"
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\x8A" "b";
  struct Case {
    qmFileEncoding enc;
    std::string bytes;
    long long pos;
    bool backward;
    long long want;
  } cases[] = {
      {qmENCODING_UTF8, utf8, 0, false, 0},
      {qmENCODING_UTF8, utf8, 2, false, 3},   // inside e-acute: forward to next character
      {qmENCODING_UTF8, utf8, 4, false, 6},   // second byte of a 3-byte character
      {qmENCODING_UTF8, utf8, 5, false, 6},
      {qmENCODING_UTF8, utf8, 5, true, 3},    // backward to the lead byte
      {qmENCODING_UTF8, utf8, 7, true, 7},    // end of file is a boundary
      {qmENCODING_UTF16LE, std::string(16, 'x'), 7, false, 8},
      {qmENCODING_UTF16BE, std::string(16, 'x'), 7, true, 8},  // always raised
      // U+1F600 as a surrogate pair: a position between the halves leaves the pair whole
      {qmENCODING_UTF16LE, std::string("a\0\x3D\xD8\x00\xDE" "b\0", 8), 4, false, 6},
      {qmENCODING_UTF16LE, std::string("a\0\x3D\xD8\x00\xDE" "b\0", 8), 4, true, 2},
      {qmENCODING_UTF16BE, std::string("\0a\xD8\x3D\xDE\x00\0b", 8), 3, false, 6},
      {qmENCODING_UTF32LE, std::string(16, 'x'), 5, false, 8},
      {qmENCODING_UTF32BE, std::string(16, 'x'), 8, false, 8},
      // Double-byte code pages: boundaries walked from a byte that must end a character.
      // Shift_JIS "あい" (82 A0 82 A2): position 1 is the trail byte of "あ".
      {static_cast<qmFileEncoding>(25), "\x82\xA0\x82\xA2", 1, false, 2},
      {static_cast<qmFileEncoding>(25), "\x82\xA0\x82\xA2", 1, true, 0},
      {static_cast<qmFileEncoding>(25), "\x82\xA0\x82\xA2", 2, false, 2},
      // "アイ" (83 41 83 43): the trail bytes look like "A" and "C".
      {static_cast<qmFileEncoding>(25), "\x83\x41\x83\x43", 3, false, 4},
      {static_cast<qmFileEncoding>(25), "\x83\x41\x83\x43", 3, true, 2},
      // "亜" (88 9F) three times: every byte may be a lead byte, so the walk starts at the file start.
      {static_cast<qmFileEncoding>(25), "\x88\x9F\x88\x9F\x88\x9F", 3, true, 2},
      {static_cast<qmFileEncoding>(25), "\x88\x9F\x88\x9F\x88\x9F", 4, true, 4},
      // GB18030: a four-byte character (81 30 81 30) after "A".
      {static_cast<qmFileEncoding>(24), "A\x81\x30\x81\x30" "B", 3, false, 5},
      {static_cast<qmFileEncoding>(24), "A\x81\x30\x81\x30" "B", 4, true, 1},
      // UTF-8: a stray continuation byte is a character of its own (its stand-in), not skipped.
      {qmENCODING_UTF8, "a\x80" "b", 1, false, 1},
      {qmENCODING_UTF8, "a\x80\x80" "b", 2, false, 2},
      {qmENCODING_UTF8, "a\xC3", 2, false, 2},
  };
  for (const Case& c : cases) {
    OpenedFile of(MakeFile(c.bytes), c.enc, wxFile::read);
    long long pos = c.pos;
    EXPECT_EQ(of.f.GetPositionCorrectedForEncoding(pos, c.backward), c.want)
        << "encoding " << c.enc << " pos " << c.pos;
    EXPECT_EQ(pos, c.want);
  }
}

// A segment's reader puts a zero after the text it read: the text has room for it, so the
// zero does not move the whole text to a block twice its size (a segment is megabytes).
TEST(qmFile, SegmentTextHasRoomForTheZeroAfterIt) {
  std::string lines;
  for (int i = 0; i < 40000; ++i) lines += "line " + std::to_string(i) + " \xC3\xA9t\xC3\xA9\n";
  struct Case {
    const char* name;
    std::string bytes;
    qmFileEncoding enc;
  } cases[] = {
      {"UTF-8", lines, qmENCODING_UTF8},
      {"UTF-8, one character", "x", qmENCODING_UTF8},
      {"UTF-16LE", std::string("a\0\xE9\0\n\0", 6), qmENCODING_UTF16LE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenedFile of(MakeFile(c.bytes), c.enc, wxFile::read);
    std::vector<wchar_t> text;
    long long start = 0, end = 0;
    ASSERT_TRUE(of.f.ReadToUnicode(text, static_cast<long long>(c.bytes.size()), start, end));
    EXPECT_EQ(end, static_cast<long long>(c.bytes.size()));
    ASSERT_FALSE(text.empty());
    const wchar_t* before = text.data();
    text.push_back(0);
    EXPECT_EQ(text.data(), before);
  }
}

// A read that stands in for zeros leaves ASCII undecoded only where it holds no zero (the
// same characters either way); a read with a zero, or of other text, is decoded with its
// stand-ins, and characters made afterwards are those a decoding read gives.
TEST(qmFile, AsciiLeftUndecodedWithStandInsForZerosOnlyWithoutAZero) {
  const struct Case {
    const char* what;
    std::string bytes;
    bool undecoded;
  } cases[] = {
      {"ASCII", "ab\tc\r\nd\n", true},
      {"ASCII with a zero", std::string("ab\0c\n", 5), false},
      {"a zero at the end", std::string("abc\0", 4), false},
      {"beyond ASCII", "a\xC3\xA9" "b\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenedFile of(MakeFile(c.bytes), qmENCODING_UTF8, wxFile::read);
    std::vector<wchar_t> want;
    long long start = 0, end = 0;
    ASSERT_TRUE(of.f.ReadToUnicode(want, static_cast<long long>(c.bytes.size()), start, end, nullptr, true));
    start = 0;
    qmDecodedText decoded;
    ASSERT_TRUE(of.f.ReadToUnicodeInPlace(static_cast<long long>(c.bytes.size()), start, end, decoded, false, true,
                                          true));
    EXPECT_EQ(decoded.text == nullptr, c.undecoded);
    if (!decoded.text) {
      EXPECT_EQ(std::string(of.f.LastReadBytes(), c.bytes.size()), c.bytes);
      ASSERT_TRUE(of.f.DecodeLastRead(decoded));
    }
    ASSERT_EQ(decoded.count, want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), decoded.text));
    EXPECT_EQ(std::count(decoded.text, decoded.text + decoded.count, wchar_t(0)), 0);
  }
}

TEST(qmFile, ReadEdgeCases) {
  const std::string utf8 = "a\xC3\xA9\xE4\xB8\x8A" "b\r\nc";
  OpenedFile of(MakeFile(utf8), qmENCODING_UTF8, wxFile::read);
  std::vector<wchar_t> text;
  long long start = 3, end = -7;
  // count 0: empty, start and end untouched
  ASSERT_TRUE(of.f.ReadToUnicode(text, 0, start, end));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, -7);
  // start inside the 3-byte character moves to the next one; an end inside one reads it whole
  start = 4;
  ASSERT_TRUE(of.f.ReadToUnicode(text, 1, start, end));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(Wide(text), L"b");
  start = 1;
  ASSERT_TRUE(of.f.ReadToUnicode(text, 3, start, end));  // 1..4 cuts U+4E0A: read whole
  EXPECT_EQ(Wide(text), L"\u00e9\u4e0a");
  EXPECT_EQ(end, 6);
  // an end between CR and LF ends after the CR
  start = 0;
  ASSERT_TRUE(of.f.ReadToUnicode(text, 8, start, end));
  EXPECT_EQ(end, 8);
  EXPECT_EQ(text.back(), L'\r');
  // read at end of file: empty, end = start
  start = static_cast<long long>(utf8.size());
  ASSERT_TRUE(of.f.ReadToUnicode(text, 10, start, end));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(end, start);
  // raw read that stops inside a character leaves it for the next read
  std::vector<char> raw;
  start = 0;
  ASSERT_TRUE(of.f.ReadToRaw(raw, 5, start, end));
  EXPECT_EQ(end, 3);
  EXPECT_EQ(std::string(raw.begin(), raw.end()), "a\xC3\xA9");
  std::vector<int> offs;
  start = 3;
  ASSERT_TRUE(of.f.ReadToRaw(raw, 4, start, end, &offs));
  EXPECT_EQ(end, 7);
  EXPECT_EQ(offs, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(qmFile, ACountPastTheEndReadsTheRestOfASmallFile) {
  // A view asks for a whole segment whatever the file's size: the read gives what is left,
  // with its offsets, and needs no buffer of the count's size (2^40 bytes here).
  const std::wstring whole = L"ab\r\n\u00e9\u4e0a\U0001F600z\nlast";
  struct Case {
    qmFileEncoding enc;
    long long start;  // a byte position of a character boundary
    long long count;
  } cases[] = {
      {qmENCODING_UTF8, 0, 1LL << 40},   {qmENCODING_UTF8, 3, 1LL << 40}, {qmENCODING_UTF8, 0, 4 << 20},
      {qmENCODING_UTF16LE, 0, 1LL << 40}, {qmENCODING_UTF16BE, 4, 1LL << 40}, {qmENCODING_UTF32LE, 8, 1LL << 40},
  };
  for (const Case& c : cases) {
    const std::string bytes = FromUnicode(whole, c.enc);
    ASSERT_FALSE(bytes.empty());
    OpenedFile of(MakeFile(bytes), c.enc, wxFile::read);
    // The same range read with an exact count is what the long count must give.
    std::vector<wchar_t> exact, text;
    std::vector<int> exactOffsets, offsets;
    long long start = c.start, end = 0;
    const long long left = static_cast<long long>(bytes.size()) - c.start;
    ASSERT_TRUE(of.f.ReadToUnicode(exact, left, start, end, &exactOffsets));
    ASSERT_EQ(end, static_cast<long long>(bytes.size()));
    start = c.start;
    end = -1;
    ASSERT_TRUE(of.f.ReadToUnicode(text, c.count, start, end, &offsets)) << "encoding " << c.enc;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, static_cast<long long>(bytes.size())) << "encoding " << c.enc;
    EXPECT_TRUE(Wide(text) == Wide(exact)) << "encoding " << c.enc;
    EXPECT_EQ(offsets, exactOffsets) << "encoding " << c.enc;
    EXPECT_FALSE(text.empty());
  }
}

TEST(qmFile, RandomSegmentReadsStitchBackToTheWholeText) {
  // Every form of one text, read in random segment sizes, decodes to the same text.
  std::wstring whole;
  std::mt19937 rng(7);
  const wchar_t alphabet[] = L"ab\n\u00e9\u4e0a\U0001F600z\r";
  for (int i = 0; i < 30000; ++i) whole += alphabet[rng() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
  const qmFileEncoding encodings[] = {qmENCODING_UTF8, qmENCODING_UTF16LE, qmENCODING_UTF16BE,
                                      qmENCODING_UTF32LE, qmENCODING_UTF32BE};
  for (qmFileEncoding enc : encodings) {
    std::string bytes = FromUnicode(whole, enc);
    ASSERT_FALSE(bytes.empty());
    OpenedFile of(MakeFile(bytes), enc, wxFile::read);
    std::wstring got;
    long long pos = 0;
    std::vector<wchar_t> seg;
    while (pos < static_cast<long long>(bytes.size())) {
      long long start = pos, end = 0;
      long long count = 1 + rng() % 5000;
      ASSERT_TRUE(of.f.ReadToUnicode(seg, count, start, end));
      ASSERT_EQ(start, pos) << "segments are contiguous";
      ASSERT_GT(end, start);
      got += Wide(seg);
      pos = end;
    }
    EXPECT_TRUE(got == whole) << "encoding " << enc << ": " << got.size() << " of " << whole.size()
                              << " characters came back";
  }
}

TEST(qmFile, ReusedDecodeRoomGivesTheConvertersTextAndOffsets) {
  // One file read again and again, large reads and small ones in turn (the decoding room grows,
  // then serves shorter reads, then grows again), with and without offsets: every read gives
  // exactly what the converter makes of the same bytes on their own.
  std::wstring whole;
  std::mt19937 rng(11);
  const wchar_t wideAlphabet[] = L"ab \n\u00e9\u4e0a\U0001F600z\r\t";
  const wchar_t westernAlphabet[] = L"ab \n\u00e9\u20acz\r\t";
  // Reads of ASCII alone, which a read may leave undecoded.
  const wchar_t asciiAlphabet[] = L"ab \nz\r\t";
  const qmFileEncoding win1252 = GetEncodingIdFromCommonName(wxT("WIN-1252"));
  ASSERT_NE(win1252, qmENCODING_NONE);
  struct Case {
    qmFileEncoding encoding;
    const wchar_t* alphabet;
    size_t letters;
  };
  const Case cases[] = {{qmENCODING_UTF8, wideAlphabet, std::size(wideAlphabet) - 1},
                        {qmENCODING_UTF16LE, wideAlphabet, std::size(wideAlphabet) - 1},
                        {win1252, westernAlphabet, std::size(westernAlphabet) - 1},
                        {qmENCODING_UTF8, asciiAlphabet, std::size(asciiAlphabet) - 1}};
  // Byte counts of the reads, in order: growth, shrinking, regrowth past the first size, a
  // read of one byte and one past the file's end.
  const long long counts[] = {20000, 7, 300, 60000, 1, 5000, 120000, 3, 250000};
  for (const Case& c : cases) {
    whole.clear();
    for (int i = 0; i < 90000; ++i) whole += c.alphabet[rng() % c.letters];
    const std::string bytes = FromUnicode(whole, c.encoding);
    ASSERT_FALSE(bytes.empty());
    OpenedFile of(MakeFile(bytes), c.encoding, wxFile::read);
    long long pos = 0;
    int k = 0;
    for (const long long count : counts) {
      const bool withOffsets = k++ % 2 == 0;
      long long start = pos % static_cast<long long>(bytes.size()), end = 0;
      std::vector<wchar_t> text;
      std::vector<int> offsets;
      ASSERT_TRUE(of.f.ReadToUnicode(text, count, start, end, withOffsets ? &offsets : nullptr));
      ASSERT_GE(end, start);
      const std::vector<char> piece(bytes.begin() + start, bytes.begin() + end);
      std::vector<wchar_t> expected;
      std::vector<int> expectedOffsets;
      long long consumed = 0, produced = 0;
      ASSERT_TRUE(ToUnicode(c.encoding, piece, expected, consumed, produced, &expectedOffsets));
      EXPECT_EQ(consumed, end - start) << "encoding " << c.encoding << ", read of " << count;
      EXPECT_TRUE(text == expected) << "encoding " << c.encoding << ", read of " << count << " at " << start;
      if (withOffsets) EXPECT_EQ(offsets, expectedOffsets) << "encoding " << c.encoding << ", read of " << count;
      ExpectInPlaceReadGives(of.f, count, start, end, expected, expectedOffsets, c.alphabet == asciiAlphabet);
      pos = end + 1 + static_cast<long long>(rng() % 4000);
    }
  }
}

TEST(qmFile, MakeFitMatchesAnInMemoryModel) {
  std::mt19937 rng(11);
  std::string model;
  for (int i = 0; i < 250000; ++i) model += static_cast<char>('a' + rng() % 26);
  const std::string path = MakeFile(model);
  OpenedFile of(path, qmENCODING_UTF8);
  for (int op = 0; op < 60; ++op) {
    long long len = static_cast<long long>(model.size());
    long long pos = len ? rng() % len : 0;
    long long end = pos + (len - pos ? rng() % std::min<long long>(len - pos, 90000) : 0);
    if (op % 10 == 9) end = len;  // ranges that reach the end of the file
    long long newLen = rng() % 120000;
    bool large = op % 2;
    bool touched = false;
    ASSERT_TRUE(of.f.MakeFit(pos, end, newLen, large, &touched));
    EXPECT_EQ(touched, newLen != end - pos);
    // the new bytes of a grown range are unspecified: fill them the same way in both
    std::string fill(static_cast<size_t>(newLen), static_cast<char>('0' + op % 10));
    model = model.substr(0, pos) + fill + model.substr(end);
    std::vector<char> buf(fill.begin(), fill.end());
    ASSERT_TRUE(of.f.WriteBufToFile(buf, newLen, pos, pos + newLen, nullptr));
    ASSERT_EQ(of.f.Length(), static_cast<long long>(model.size()));
  }
  of.f.Close();
  EXPECT_TRUE(qmtest::ReadFile(path) == model);
}

TEST(qmFile, WriteFromUnicodeAndChar2FilePos) {
  const std::string path = MakeFile("0123456789");
  OpenedFile of(path, qmENCODING_UTF8);
  std::vector<wchar_t> text = {L'a', L'\u00e9', L'\u4e0a'};
  long long end = 8;
  ASSERT_TRUE(of.f.WriteFromUnicode(text, 2, end));  // replaces "234567"
  EXPECT_EQ(end, 8);
  EXPECT_EQ(qmtest::ReadFile(path), "01a\xC3\xA9\xE4\xB8\x8A" "89");
  // Char2FilePos: 0,1,2 map to base+0,1,3; past the end: base + byte length
  EXPECT_EQ(of.f.Char2FilePos(0, 100, text, 0), 100);
  EXPECT_EQ(of.f.Char2FilePos(1, 100, text, 0), 101);
  EXPECT_EQ(of.f.Char2FilePos(2, 100, text, 0), 103);
  EXPECT_EQ(of.f.Char2FilePos(3, 100, text, 0), 106);
  // The same text once the file is in another encoding (converted, or read as another) has that
  // encoding's offsets, not those worked out before; and back again.
  of.f.SetEncoding(qmENCODING_UTF16LE);
  EXPECT_EQ(of.f.Char2FilePos(1, 100, text, 0), 102);
  EXPECT_EQ(of.f.Char2FilePos(2, 100, text, 0), 104);
  EXPECT_EQ(of.f.Char2FilePos(3, 100, text, 0), 106);
  of.f.SetEncoding(qmENCODING_UTF8);
  EXPECT_EQ(of.f.Char2FilePos(2, 100, text, 0), 103);
  // empty text deletes the range
  std::vector<wchar_t> none;
  end = 8;
  ASSERT_TRUE(of.f.WriteFromUnicode(none, 2, end));
  EXPECT_EQ(end, 2);
  EXPECT_EQ(qmtest::ReadFile(path), "0189");
  // fixed-width encodings never convert
  of.f.SetEncoding(qmENCODING_UTF32LE);
  EXPECT_EQ(of.f.Char2FilePos(10, 1000, text, 0), 1040);
  of.f.Close();
  EXPECT_EQ(of.f.Char2FilePos(1, 0, text, 0), -1);
}

TEST(qmFile, ByteOrderMarks) {
  struct Case {
    qmFileEncoding enc;
    std::string first;
    int size;
  } cases[] = {
      {qmENCODING_UTF16BE, std::string("\xFF\xFE\0\0", 4), 4},
      {qmENCODING_UTF8, std::string("\xFF\xFE\0\0", 4), 2},
      {qmENCODING_UTF16LE, std::string("\xFF\xFE\0\0", 4), 2},
      {qmENCODING_UTF32BE, std::string("\xFF\xFE\0\0", 4), 0},
      {qmENCODING_UTF8, "\xEF\xBB\xBFx", 3},
      {qmENCODING_UTF32LE, std::string("\xFF\xFE\0\0", 4), 4},
      {qmENCODING_UTF32BE, std::string("\0\0\xFE\xFF", 4), 4},
      {static_cast<qmFileEncoding>(10), "\xEF\xBB\xBF", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qmFile::DetectBOMSize(c.enc, std::vector<char>(c.first.begin(), c.first.end())), c.size)
        << "encoding " << c.enc;
    OpenedFile of(MakeFile(c.first), c.enc, wxFile::read);
    EXPECT_EQ(of.f.GetBOMSize(), c.size);
  }
  struct ByBom {
    std::string first;
    int enc;
  } byBom[] = {{std::string("\0\0\xFE\xFF", 4), 8}, {"\xEF\xBB\xBF", 4}, {"\xFE\xFFx", 6},
               {std::string("\xFF\xFE\0\0", 4), 5}, {"ab", 0}, {"", 0}};
  for (const ByBom& c : byBom) {
    OpenedFile of(MakeFile(c.first), qmENCODING_UTF8, wxFile::read);
    EXPECT_EQ(of.f.DetectUnicodeEncodingTypeByBOM(), c.enc);
    EXPECT_EQ(of.f.Tell(), 0);
  }
  qmFile f;
  f.SetEncoding(qmENCODING_UTF16BE);
  EXPECT_EQ(f.BOH(5), 10);
  f.SetEncoding(qmENCODING_UTF32LE);
  EXPECT_EQ(f.BOH(5), 20);
  f.SetEncoding(qmENCODING_UTF8);
  EXPECT_EQ(f.BOH(5), 5);
}

TEST(qmFile, FailedGrowthIsReportedAndLeavesTheFile) {
  // A file-size limit makes every growth past it fail, as a full disk would.
  const std::string original(300000, 'q');
  const std::string path = MakeFile(original);
  OpenedFile of(path, qmENCODING_UTF8);
  {
    qmtest::FileSizeLimit limit(310000);
    ASSERT_TRUE(limit.ok());
    bool touched = false;
    EXPECT_FALSE(of.f.MakeFit(1000, 1000, 50000, true, &touched));
    std::vector<char> big(50000, 'x');
    EXPECT_FALSE(of.f.WriteBufToFile(big, 50000, 10, 20, nullptr));
  }
  of.f.Close();
  EXPECT_TRUE(qmtest::ReadFile(path) == original);
}

TEST(qmFile, ProgramsStartedWhileAFileIsOpenDoNotGetIt) {
  // A program the editor starts (the sort of the document, a tool) runs while the document's
  // file is open, for writing too: it must not be handed the file.
  const std::string path = MakeFile("text\n", "kept-from-children");
  struct Case {
    const char* name;
    bool create;
    wxFile::OpenMode mode;
  } cases[] = {
      {"read", false, wxFile::read},
      {"read and write", false, wxFile::read_write},
      {"write", false, wxFile::write},
      {"append", false, wxFile::write_append},
      {"created", true, wxFile::read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmFile f;
    const wxString name = wxString::FromUTF8(path);
    ASSERT_TRUE(c.create ? f.Create(name.wc_str(), true) : f.Open(name.wc_str(), c.mode));
    // The child looks for the descriptor's number among its own.
    const std::string check = "[ ! -e /proc/self/fd/" + std::to_string(f.fd()) + " ]";
    const char* argv[] = {"sh", "-c", check.c_str(), nullptr};
    extern char** environ;
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child has descriptor " << f.fd();
    f.Close();
  }
}

// Reads each file of `cases` from its start with each read size of `counts` (clamped to at
// least 1; a size past the file is its whole size) and expects exactly what the converter
// makes of the bytes the read took: text, offsets, zero stand-ins and the read's end.
void ExpectUtf8ReadsGiveTheConvertersResult(const std::vector<std::string>& cases,
                                           const std::vector<long long>& extraCounts) {
  for (const std::string& bytes : cases) {
    OpenedFile of(MakeFile(bytes, "utf8-read"), qmENCODING_UTF8, wxFile::read);
    const long long size = static_cast<long long>(bytes.size());
    std::vector<long long> counts = {size, size - 1};
    counts.insert(counts.end(), extraCounts.begin(), extraCounts.end());
    for (const long long count : counts) {
      for (const bool withOffsets : {true, false}) {
        for (const bool zeroStandIns : {false, true}) {
          SCOPED_TRACE("bytes " + std::to_string(size) + ", read of " + std::to_string(count));
          long long start = 0, end = 0;
          std::vector<wchar_t> text;
          std::vector<int> offsets;
          ASSERT_TRUE(of.f.ReadToUnicode(text, std::max(count, 1LL), start, end, withOffsets ? &offsets : nullptr,
                                         zeroStandIns));
          ASSERT_EQ(start, 0);
          ASSERT_GT(end, 0);
          // The converter on the bytes the read took, finishing them where the file ends.
          std::vector<char> piece(bytes.begin(), bytes.begin() + end);
          qmUnicodeConverter cnv;
          cnv.SetZeroStandIns(zeroStandIns);
          std::vector<wchar_t> expected(4 * piece.size() + 16);
          std::vector<int> expectedOffsets(expected.size());
          long long consumed = 0, produced = 0;
          ASSERT_TRUE(cnv.ToUnicode(qmENCODING_UTF8, piece.data(), piece.data() + piece.size(), expected.data(),
                                    expected.data() + expected.size(), consumed, produced, expectedOffsets.data(),
                                    end >= size));
          expected.resize(size_t(produced));
          expectedOffsets.resize(size_t(produced));
          EXPECT_EQ(end, consumed);
          EXPECT_TRUE(text == expected);
          if (withOffsets) EXPECT_EQ(offsets, expectedOffsets);
          if (!zeroStandIns)
            ExpectInPlaceReadGives(of.f, std::max(count, 1LL), 0, end, expected, expectedOffsets,
                                   std::all_of(bytes.begin(), bytes.end(), [](char b) { return (unsigned char)b < 0x80; }));
          {
            // Decoded in place (the file's own room), with and without offsets: the characters
            // and end as above, and without offsets the bytes taken said to be ASCII without a
            // zero exactly where they are (a read with offsets does not look).
            long long from = 0, inPlaceEnd = 0;
            qmDecodedText decoded;
            ASSERT_TRUE(of.f.ReadToUnicodeInPlace(std::max(count, 1LL), from, inPlaceEnd, decoded, withOffsets,
                                                  zeroStandIns));
            EXPECT_EQ(inPlaceEnd, end);
            ASSERT_EQ(decoded.count, expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), decoded.text));
            const bool asciiTaken = std::all_of(bytes.begin(), bytes.begin() + end,
                                                [](char b) { return static_cast<unsigned char>(b) - 1u < 0x7Fu; });
            EXPECT_EQ(decoded.ascii, !withOffsets && asciiTaken);
          }
          if (zeroStandIns) {
            // Straight into a reader's room, smaller than the read: the same end and characters,
            // and the bytes taken said to be ASCII without a zero exactly where they are.
            qmWideRoom room(3, L'#');
            long long from = 0, roomEnd = 0;
            size_t produced = 0;
            bool ascii = false;
            ASSERT_TRUE(of.f.ReadUtf8Into(room, std::max(count, 1LL), from, roomEnd, produced, ascii));
            EXPECT_EQ(from, 0);
            EXPECT_EQ(roomEnd, end);
            ASSERT_EQ(produced, expected.size());
            ASSERT_GE(room.size(), produced);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), room.begin()));
            EXPECT_EQ(ascii, std::all_of(bytes.begin(), bytes.begin() + end,
                                         [](char b) { return static_cast<unsigned char>(b) - 1u < 0x7Fu; }));
          }
        }
      }
    }
  }
}

TEST(qmFile, Utf8ReadsOfAsciiGiveTheConvertersTextOffsetsAndEnd) {
  // UTF-8 reads that are all ASCII skip the converter: every read, ASCII or not, with a 0, a
  // DEL, a stray byte or a character cut by the read's end, at the edges of a 16-byte step,
  // gives exactly what the converter makes of the same bytes.
  using namespace std::string_literals;
  const std::string ascii = "line of plain words\tand Some MORE text{}[]@`~\n";
  std::string long1;
  while (long1.size() < 100000) long1 += ascii;
  ExpectUtf8ReadsGiveTheConvertersResult(
      {
          "a", std::string(15, 'x'), std::string(16, 'x'), std::string(17, 'x'), ascii, long1,
          "\0abc"s, "abc\0"s, std::string(16, 'q') + "\0"s + std::string(20, 'r'), "abc\x7f" "def",
          std::string(31, 'a') + "\x80", std::string(16, 'a') + "\xc3\xa9" + std::string(16, 'b'),
          long1 + "\xe4\xb8\x8a" + ascii, "\xef\xbb\xbf" "abc", std::string(40, 'z') + "\xf0\x9f",
      },
      {16, 17, 1});
}

TEST(qmFile, Utf8ReadsOfWellFormedAndInvalidSequencesGiveTheConvertersResult) {
  // Reads of every size up to a sequence's length, which cut it anywhere, give what the
  // converter gives for the bytes each read took: each sequence alone and inside text.
  const std::vector<std::string>& edges = Utf8DecodeEdges();
  const std::string& text = Utf8DecodeText();
  std::vector<std::string> cases;
  for (const std::string& e : edges) {
    cases.push_back(e);
    cases.push_back("ab" + e);
    cases.push_back(e + "cd");
    cases.push_back(text + e + text);
    cases.push_back(std::string(15, 'x') + e + std::string(16, 'y'));
  }
  std::string long1;
  while (long1.size() < 100000) long1 += text;
  cases.push_back(long1);
  cases.push_back("\xef\xbb\xbf" + long1);
  cases.push_back(long1 + "\xed\xa0\x80" + long1);
  ExpectUtf8ReadsGiveTheConvertersResult(cases, {1, 2, 3, 4, 5, 16, 17, 4097});
}
