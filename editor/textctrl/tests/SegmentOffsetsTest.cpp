// File offsets of the segment text against the system's iconv: each character's byte offset
// from the offset table and from a file position, in fixed and variable width encodings;
// positions inside a character; File2CharPos on a thread while the text is edited; and files
// with zero and undecodable bytes read into a control, typed into and written back.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ByteOwners.h"
#include "QmTest.h"
#include "TextCtrlLinesFakes.h"
#include "UnicodeConverter.h"
#include "qmFile.h"

using namespace textctrl_test;

namespace {

// Bytes iconv gives for one character (-1 when it cannot convert it).
long long IconvLength(const char* to, wchar_t ch) {
  iconv_t cd = iconv_open(to, "UTF-32LE");
  if (cd == iconv_t(-1)) return -1;
  uint32_t unit = static_cast<uint32_t>(ch);
  char* in = reinterpret_cast<char*>(&unit);
  size_t left = 4;
  char buffer[32];
  char* out = buffer;
  size_t room = sizeof(buffer);
  const size_t r = iconv(cd, &in, &left, &out, &room);
  iconv_close(cd);
  return r == size_t(-1) ? -1 : static_cast<long long>(sizeof(buffer) - room);
}

struct EncodingCase {
  const char* iconvName;
  qmFileEncoding id;
  std::wstring text;
};

std::vector<EncodingCase> Cases() {
  const std::wstring latin = L"caf\u00e9 na\u00efve \u20ac 100\r\nline two\tend";
  const std::wstring wide = L"a\u00e9b \u4e2d\u6587 \U0001F600 x\U00020000y\r\n\u3042\u30a2z";
  return {
      {"UTF-8", qmENCODING_UTF8, wide},
      {"UTF-16LE", qmENCODING_UTF16LE, wide},
      {"UTF-16BE", qmENCODING_UTF16BE, wide},
      {"UTF-32LE", qmENCODING_UTF32LE, wide},
      {"CP932", static_cast<qmFileEncoding>(25), L"abc \u3042\u30a2\u6f22\u5b57 \uff76 end\r\nx"},
      {"GB18030", static_cast<qmFileEncoding>(24), L"ab\u4e2d\u6587 \U0001F600 \u00e9 z"},
      {"WINDOWS-1252", static_cast<qmFileEncoding>(137), latin},
  };
}

TEST(SegmentOffsets, EveryCharacterMatchesIconv) {
  for (const EncodingCase& k : Cases()) {
    // A long text: several chunks of the file position search.
    std::wstring text;
    while (text.size() < 120000) text += k.text;
    LinesCtrl c;
    c.Set(text);
    std::vector<uint8_t> bytes;
    qmByteOwners table;
    ASSERT_TRUE(c.GetOffsetData(k.id, bytes, table)) << k.iconvName;
    const long long start = 1000;
    std::vector<long long> lengths;  // of the repeated piece's characters
    for (wchar_t ch : k.text) lengths.push_back(IconvLength(k.iconvName, ch));
    long long offset = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const long long n = lengths[i % k.text.size()];
      ASSERT_GT(n, 0) << k.iconvName << " character " << i;
      // Every character of the first two repetitions, then a stride through the later chunks.
      if (i < k.text.size() * 2 || i % 997 == 0) {
        ASSERT_EQ(table[static_cast<size_t>(offset)], static_cast<int>(i)) << k.iconvName << " character " << i;
        ASSERT_TRUE(offset == 0 || table[static_cast<size_t>(offset - 1)] != static_cast<int>(i)) << k.iconvName;
        const auto at = c.File2CharPos(k.id, start, start + offset);
        ASSERT_TRUE(at.second) << k.iconvName << " character " << i;
        ASSERT_EQ(at.first, static_cast<long long>(i)) << k.iconvName;
        if (n > 1) {
          EXPECT_FALSE(c.File2CharPos(k.id, start, start + offset + 1).second)
              << k.iconvName << " inside character " << i;
        }
      }
      offset += n;
    }
    EXPECT_EQ(static_cast<long long>(bytes.size()), offset + IconvLength(k.iconvName, 0))
        << k.iconvName << ": the table ends with the terminating zero's bytes";
    EXPECT_EQ(table.back(), static_cast<int>(text.size())) << k.iconvName;
    const auto end = c.File2CharPos(k.id, start, start + offset);
    EXPECT_TRUE(end.second) << k.iconvName;
    EXPECT_EQ(end.first, static_cast<long long>(text.size())) << k.iconvName << ": the segment end";
    EXPECT_FALSE(c.File2CharPos(k.id, start, start + offset + 64).second) << k.iconvName << ": beyond the text";
    EXPECT_FALSE(c.File2CharPos(k.id, start, start - 1).second) << k.iconvName << ": before the segment";
  }
}

TEST(SegmentOffsets, SmallCases) {
  LinesCtrl c;
  c.Set(L"a\u00e9b");
  const struct {
    long long position;
    bool ok;
    long long index;
  } cases[] = {{100, true, 0}, {101, true, 1}, {102, false, 0}, {103, true, 2}, {104, true, 3}};
  for (const auto& k : cases) {
    const auto r = c.File2CharPos(qmENCODING_UTF8, 100, k.position);
    EXPECT_EQ(r.second, k.ok) << k.position;
    EXPECT_EQ(r.first, k.index) << k.position;
  }
  // A single-byte code page counts without converting.
  c.Set(L"0123456789");
  EXPECT_EQ(c.File2CharPos(static_cast<qmFileEncoding>(137), 50, 57), std::make_pair(7LL, true));
  EXPECT_EQ(c.File2CharPos(static_cast<qmFileEncoding>(137), 50, 60), std::make_pair(10LL, true));
  EXPECT_FALSE(c.File2CharPos(static_cast<qmFileEncoding>(137), 50, 61).second) << "beyond the text";

  // A zero character's stand-in takes the zero's width, an undecodable byte's one byte.
  const std::wstring standIns = std::wstring(L"a") + static_cast<wchar_t>(qmZeroStandIn) +
                                static_cast<wchar_t>(qmStandInFirst + 0x81) + L"b";
  c.Set(standIns);
  std::vector<uint8_t> encoded;
  qmByteOwners owners;
  ASSERT_TRUE(c.GetOffsetData(qmENCODING_UTF16LE, encoded, owners));
  EXPECT_EQ(std::string(encoded.begin(), encoded.end()), std::string("a\0\0\0\x81" "b\0\0\0", 9));
  EXPECT_EQ(owners.ToVector(), (std::vector<int>{0, 0, 1, 1, 2, 3, 3, 4, 4}));
  EXPECT_EQ(c.File2CharPos(qmENCODING_UTF16LE, 0, 5), std::make_pair(3LL, true));
  EXPECT_FALSE(c.File2CharPos(qmENCODING_UTF16LE, 0, 3).second);

  LinesCtrl empty;
  empty.Set(L"");
  std::vector<uint8_t> bytes{1};
  qmByteOwners table;
  const int one = 1;
  table.Append(&one, 1, 0);
  EXPECT_TRUE(empty.GetOffsetData(qmENCODING_UTF8, bytes, table));
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(table.empty());
}

TEST(SegmentOffsets, CompactOwnersReadBackWhatWasAppended) {
  auto rising = [](int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
  };
  std::vector<int> widths;  // characters of one to four bytes
  for (int i = 0; i < 400; ++i) widths.insert(widths.end(), static_cast<size_t>(i % 4 + 1), i);
  std::vector<int> gaps = rising(0, 128);
  for (size_t i = 0; i < gaps.size(); i += 10) gaps[i] = -1;
  gaps.insert(gaps.end(), 64, -1);  // a block that names no character
  for (int i = 128; i < 300; ++i) gaps.push_back(i);
  // A character 254 and one 255 past the first of its block (the largest distance kept, one
  // over), then rising again from the next block.
  std::vector<int> farthest = rising(0, 10);
  farthest.insert(farthest.end(), 54, 254);
  for (int i = 255; i < 355; ++i) farthest.push_back(i);
  std::vector<int> jump = rising(0, 10);
  jump.insert(jump.end(), 54, 255);
  for (int i = 256; i < 356; ++i) jump.push_back(i);
  std::vector<int> back = rising(0, 100);
  back.push_back(50);
  for (int i = 100; i < 200; ++i) back.push_back(i);
  std::vector<int> otherNegative = rising(0, 70);
  otherNegative[66] = -2;
  // Whole blocks of a byte a character (kept without distances) between others, then an owner
  // far past them: the plain owners made from them read the rising blocks back too.
  std::vector<int> risingThenFar = rising(0, 150);
  risingThenFar.insert(risingThenFar.end(), {150, 150, 151, 151});
  for (int i = 152; i < 330; ++i) risingThenFar.push_back(i);
  risingThenFar.insert(risingThenFar.end(), 5, 5000);
  const struct {
    const char* name;
    std::vector<int> owners;
    bool compact;
  } cases[] = {
      {"empty", {}, true},
      {"a byte a character", rising(0, 300), true},
      {"one to four bytes a character", widths, true},
      {"bytes of no character", gaps, true},
      {"one character of 300 bytes", std::vector<int>(300, 7), true},
      {"an owner 254 past its block's first", farthest, true},
      {"an owner 255 past its block's first", jump, false},
      {"an owner before its block's first", back, false},
      {"a negative owner other than -1", otherNegative, false},
      {"rising blocks, then an owner far past them", risingThenFar, false},
  };
  for (const auto& k : cases) {
    for (const int add : {0, 1000}) {
      for (const size_t piece : {size_t(1), size_t(7), size_t(64), size_t(100), size_t(100000)}) {
        qmByteOwners table;
        table.Reserve(3);
        for (size_t at = 0; at < k.owners.size(); at += piece)
          table.Append(k.owners.data() + at, std::min(piece, k.owners.size() - at), add);
        std::vector<int> expected = k.owners;
        for (int& v : expected)
          if (v >= 0) v += add;
        const std::string where = std::string(k.name) + ", add " + std::to_string(add) + ", pieces of " +
                                  std::to_string(piece);
        ASSERT_EQ(table.size(), expected.size()) << where;
        EXPECT_EQ(table.ToVector(), expected) << where;
        for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(table[i], expected[i]) << where << ", byte " << i;
        if (!expected.empty()) EXPECT_EQ(table.back(), expected.back()) << where;
        EXPECT_EQ(table.Compact(), k.compact) << where;
      }
    }
  }
}

// Owners read from UTF-8 bytes make the table that the plain owners of those bytes make, in
// pieces of every size, after a start of other owners (bytes of no character, a far owner)
// and where the owners come too near the largest for the compact form.
TEST(SegmentOffsets, Utf8OwnersFromTheBytesEqualThePlainOwners) {
  auto utf8 = [](const std::vector<uint32_t>& chars) {
    std::vector<uint8_t> out;
    for (uint32_t c : chars) {
      if (c < 0x80) {
        out.push_back(static_cast<uint8_t>(c));
      } else if (c < 0x800) {
        out.insert(out.end(), {static_cast<uint8_t>(0xC0 | (c >> 6)), static_cast<uint8_t>(0x80 | (c & 0x3F))});
      } else if (c < 0x10000) {
        out.insert(out.end(), {static_cast<uint8_t>(0xE0 | (c >> 12)), static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)),
                               static_cast<uint8_t>(0x80 | (c & 0x3F))});
      } else {
        out.insert(out.end(), {static_cast<uint8_t>(0xF0 | (c >> 18)), static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)),
                               static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)), static_cast<uint8_t>(0x80 | (c & 0x3F))});
      }
    }
    return out;
  };
  std::vector<uint32_t> ascii(300, 'a'), mixed, wideOnly, oneWide(200, 'x');
  for (int i = 0; i < 400; ++i) mixed.push_back(i % 7 == 3 ? 0x4E2D : i % 11 == 5 ? 0x1F600 : i % 5 == 1 ? 0xE9 : 'a' + i % 26);
  for (int i = 0; i < 150; ++i) wideOnly.push_back(i % 2 ? 0x1F600 : 0x20AC);
  oneWide[130] = 0x10FFFF;
  const struct {
    const char* name;
    std::vector<uint32_t> chars;
  } texts[] = {{"ASCII", ascii}, {"one to four bytes", mixed}, {"no ASCII", wideOnly}, {"one astral character", oneWide}};
  std::vector<int> gaps(10, -1);
  for (int i = 0; i < 20; ++i) gaps.push_back(i);
  const struct {
    const char* name;
    std::vector<int> before;  // owners appended first, as they are
  } starts[] = {{"an empty table", {}}, {"bytes of no character", gaps}, {"a far owner", std::vector<int>(5, 100000)}};
  for (const auto& t : texts) {
    const std::vector<uint8_t> bytes = utf8(t.chars);
    for (const auto& s : starts) {
      for (const int32_t add : {0, 1000, INT32_MAX - 600}) {
        for (const size_t piece : {size_t(1), size_t(7), size_t(64), size_t(100), size_t(100000)}) {
          qmByteOwners fromBytes, plain;
          fromBytes.Append(s.before.data(), s.before.size(), 0);
          plain.Append(s.before.data(), s.before.size(), 0);
          int32_t character = add;
          for (size_t at = 0; at < bytes.size(); at += piece) {
            const size_t n = std::min(piece, bytes.size() - at);
            // Pieces begin and end at a character, as the encoder's do.
            size_t end = at + n;
            while (end < bytes.size() && (bytes[end] & 0xC0) == 0x80) ++end;
            std::vector<int> owners;
            int owner = -1;
            for (size_t i = at; i < end; ++i) owners.push_back(owner += (bytes[i] & 0xC0) != 0x80 ? 1 : 0);
            fromBytes.AppendUtf8(bytes.data() + at, end - at, character);
            plain.Append(owners.data(), owners.size(), character);
            character += owner + 1;
            at = end - piece;
          }
          const std::string where = std::string(t.name) + ", after " + s.name + ", add " + std::to_string(add) +
                                    ", pieces of " + std::to_string(piece);
          ASSERT_EQ(fromBytes.size(), plain.size()) << where;
          EXPECT_EQ(fromBytes.ToVector(), plain.ToVector()) << where;
          EXPECT_EQ(fromBytes.Compact(), plain.Compact()) << where;
        }
      }
    }
  }
}

// The UTF-8 table written a piece at a time is the one the whole text encoded at once gives,
// with the pieces' edges at characters of every width; text with a stand-in takes the
// converter and gives its table too.
TEST(SegmentOffsets, Utf8InPiecesEqualsTheWholeTextAtOnce) {
  const std::wstring widths[] = {L"a", L"\u00e9", L"\u4e2d", L"\U0001F600"};
  std::vector<std::wstring> texts;
  for (size_t shift = 0; shift < 4; ++shift) {
    std::wstring t;
    for (size_t i = 0; t.size() < 50000; ++i) t += (i % 5 == 4) ? L"\r\n" : widths[(i + shift) % 4];
    texts.push_back(t);
  }
  texts.push_back(std::wstring(70000, L'x'));
  std::wstring withStandIn = texts[0];
  withStandIn[40000] = static_cast<wchar_t>(qmStandInFirst + 0x81);
  texts.push_back(withStandIn);
  for (size_t k = 0; k < texts.size(); ++k) {
    LinesCtrl c;
    c.Set(texts[k]);
    std::vector<uint8_t> bytes;
    qmByteOwners table;
    ASSERT_TRUE(c.GetOffsetData(qmENCODING_UTF8, bytes, table)) << "text " << k;
    std::vector<wchar_t> whole(texts[k].begin(), texts[k].end());
    whole.push_back(0);
    std::vector<char> plainBytes;
    std::vector<int> plainTable;
    long long consumed = 0, produced = 0;
    ASSERT_TRUE(FromUnicode(qmENCODING_UTF8, whole, plainBytes, consumed, produced, &plainTable)) << "text " << k;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), plainBytes.begin(), plainBytes.end(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
        << "text " << k;
    EXPECT_EQ(table.ToVector(), plainTable) << "text " << k;
    EXPECT_TRUE(table.Compact()) << "text " << k;
  }
}

TEST(SegmentOffsets, Utf32WithUndecodableBytesUsesTheTable) {
  // An undecodable byte stands in for itself: one byte, not four.
  LinesCtrl c;
  const std::wstring text = std::wstring(L"ab") + static_cast<wchar_t>(qmStandInFirst + 0x81) + L"cd";
  c.Set(text);
  EXPECT_EQ(c.File2CharPos(qmENCODING_UTF32LE, 0, 8), std::make_pair(2LL, true));
  EXPECT_EQ(c.File2CharPos(qmENCODING_UTF32LE, 0, 9), std::make_pair(3LL, true));
  EXPECT_EQ(c.File2CharPos(qmENCODING_UTF32LE, 0, 13), std::make_pair(4LL, true));
  EXPECT_FALSE(c.File2CharPos(qmENCODING_UTF32LE, 0, 10).second);
}

TEST(SegmentOffsets, AppendLocalLine) {
  const long long savedColumns = qmTextCtrlCore::cfgMaxColumns;
  qmTextCtrlCore::cfgMaxColumns = 20001;
  LinesCtrl c;
  c.Set(std::wstring(18000, L'x') + L"\nabc");
  ASSERT_EQ(c.lineCount, 2);
  std::vector<wchar_t> out;
  long long line = 0;
  EXPECT_TRUE(c.AppendLocalLine(out, line, -1, 12000));
  EXPECT_EQ(out.size(), 12000u) << "a long line is cut at the limit";
  line = 0;
  EXPECT_TRUE(c.AppendLocalLine(out, line, -1, 12000));
  EXPECT_EQ(out.size(), 12000u) << "a full buffer takes nothing more";
  EXPECT_EQ(line, 1) << "and the line still advances";
  out.clear();
  EXPECT_FALSE(c.AppendLocalLine(out, line, c.lineData.lines[1].start + 1, 20000));
  EXPECT_EQ(std::wstring(out.begin(), out.end()), L"bc") << "the last line up to the text length";
  EXPECT_FALSE(c.AppendLocalLine(out, line, -1, 20000)) << "nothing beyond the last line";
  out.clear();
  line = 0;
  EXPECT_TRUE(c.AppendLocalLine(out, line, -1, 20000));
  EXPECT_EQ(out.size(), 18001u) << "a line with its terminator";
  qmTextCtrlCore::cfgMaxColumns = savedColumns;
}

// A reader thread converts a position while the main thread overwrites the whole text with
// one of two versions of the same length: every answer is the right one for one version, or a
// failure; never one mixed from chunks of both.
TEST(SegmentOffsets, File2CharPosWhileTheTextChanges) {
  const long long n = 150000;
  const std::wstring twoByte(static_cast<size_t>(n), L'\u00e9'), oneByte(static_cast<size_t>(n), L'e');
  LinesCtrl c;
  c.Set(twoByte);
  const long long probe = 140000;  // byte 140000: index 70000 in one version, 140000 in the other
  std::atomic<bool> stop{false};
  std::atomic<long long> wrong{0}, answered{0}, failed{0};
  std::thread reader([&] {
    while (!stop) {
      const auto r = c.File2CharPos(qmENCODING_UTF8, 0, probe);
      if (!r.second) {
        ++failed;
        continue;
      }
      ++answered;
      if (r.first != probe / 2 && r.first != probe) ++wrong;
    }
  });
  // 200 overwrites back to back, then on until the reader has answered once: a loaded machine
  // may give the reader no whole conversion between any two of a long run of overwrites, so
  // from there each one waits a little longer for it (at most a minute in all).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int e = 0; e < 200 || answered == 0; ++e) {
    const std::wstring& next = e % 2 ? twoByte : oneByte;
    ASSERT_TRUE(c.ReplaceText(next.c_str(), n, 0, n, false, 0));
    if (e >= 200) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(e - 199, 50)));
    if (std::chrono::steady_clock::now() > giveUp) break;
  }
  stop = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0) << answered.load() << " answered, " << failed.load() << " failed";
  EXPECT_GT(answered.load(), 0);

  // A same-length overwrite of one character advances the generation the search compares.
  const unsigned long long g = c.TextGeneration();
  c.insertMode = false;
  qmCaret& k = c.carets[0];
  k.pos = k.anchor = k.selStart = k.selEnd = 5;
  c.SetCaret(5, true, false, k, -1, -1);
  c.InsertChar(L'x', 0);
  EXPECT_EQ(c.textLength, n);
  EXPECT_NE(c.TextGeneration(), g);
}

// Files with zero bytes and undecodable bytes: read into a control, a character typed at the
// start, the text written back over the range it came from gives the typed bytes followed
// by the original bytes.
TEST(SegmentOffsets, UntouchedBytesSurviveAnEdit) {
  const struct {
    const char* name;
    qmFileEncoding id;
    std::string bytes;
    std::string typed;  // 'X' in the encoding
  } cases[] = {
      {"UTF-8 with zero and invalid bytes", qmENCODING_UTF8, std::string("ab\0c\xff\xc3(d\n\0", 11), "X"},
      {"UTF-16LE with U+0000 and a lone surrogate", qmENCODING_UTF16LE,
       std::string("a\0\0\0b\0\x00\xd8" "c\0\n\0", 12), std::string("X\0", 2)},
      {"Shift_JIS with an invalid lead byte", static_cast<qmFileEncoding>(25),
       std::string("a\x82\xa0\xa0\x85\x40" "b\0c\n", 10), "X"},
  };
  for (const auto& k : cases) {
    const std::string dir = qmtest::MakeTempDir("offsets");
    const std::string path = dir + "/file";
    qmtest::WriteFile(path, k.bytes);
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write)) << k.name;
    file.SetEncoding(k.id);
    std::vector<wchar_t> text;
    long long start = 0, end = 0;
    ASSERT_TRUE(file.ReadToUnicode(text, static_cast<long long>(k.bytes.size()), start, end, nullptr, true)) << k.name;
    ASSERT_EQ(end, static_cast<long long>(k.bytes.size())) << k.name;
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\0'), 0) << k.name << ": the text holds no zero";
    LinesCtrl c;
    c.SetText(text.data(), static_cast<long long>(text.size()));
    qmCaret& caret = c.carets[0];
    caret.pos = caret.anchor = caret.selStart = caret.selEnd = 0;
    c.SetCaret(0, true, false, caret, -1, -1);
    c.InsertChar(L'X', 0);
    std::vector<wchar_t> edited;
    c.GetText(edited);
    long long written = end;  // over the range the text came from
    ASSERT_TRUE(file.WriteFromUnicode(edited, 0, written)) << k.name;
    file.Close();
    EXPECT_EQ(qmtest::ReadFile(path), k.typed + k.bytes) << k.name;
  }
}

}  // namespace
