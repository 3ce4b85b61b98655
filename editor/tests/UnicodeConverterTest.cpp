// Text converters: samples encoded by uconv with the table's converter names decode to the
// reference code points with the right byte offsets and encode back byte-identical, whole and
// in blocks whose boundaries fall inside characters; plus the edge cases of each entry point.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include "AsciiText.h"
#include "QmTest.h"
#include "UnicodeConverter.h"
#include "Utf8DecodeEdges.h"

namespace {

struct Sample {
  int id;
  const char* utf8;  // reference text
  bool stateful;     // shift states: offsets are not the sum of per-character lengths
  std::vector<int> offsets = {};  // for stateful samples: where each character's bytes begin
};

// Every group of the table, with both byte orders and marks for the Unicode encodings.
const Sample kSamples[] = {
    {4, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n\xE6\x97\xA5\xE6\x9C\xAC", false},
    {4, "\xEF\xBB\xBF" "abc \xC3\xA9", false},  // with a byte-order mark
    {5, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n\xE6\x97\xA5", false},
    {5, "\xEF\xBB\xBF" "ab\xF0\x9F\x98\x80", false},
    {6, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n\xE6\x97\xA5", false},
    {6, "\xEF\xBB\xBF" "ab\xF0\x9F\x98\x80", false},
    {7, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", false},
    {7, "\xEF\xBB\xBF" "ab\xF0\x9F\x98\x80", false},
    {8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", false},
    {8, "\xEF\xBB\xBF" "ab\xF0\x9F\x98\x80", false},
    {137, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xA0", false},  // windows-1252
    {10, "Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9 \xC3\xBF", false},                             // ISO-8859-1
    {11, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85", false},              // ISO-8859-2
    {23, "\xE2\x82\xAC \xC5\x93 \xC5\xB8 \xC5\xA0", false},                                  // ISO-8859-15
    {68, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80", false},  // KOI8-R
    {25, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc \xEF\xBD\xB6\xEF\xBE\x80\xE3\x83\x86", false},  // Shift_JIS
    {26, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc \xEF\xBD\xB6\xE3\x83\x86", false},             // EUC-JP
    {149, "\xE6\x97\xA5\xE6\x9C\xAC abc \xE3\x83\x86\xE3\x82\xAD\n\xE8\xAA\x9E", true,
     // ESC $ B, two kanji, ESC ( B, " abc ", ESC $ B, two katakana, ESC ( B, LF, ESC $ B, kanji
     {3, 5, 10, 11, 12, 13, 14, 18, 20, 25, 29}},            // ISO-2022-JP
    {24, "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC\xF0\x9F\x98\x80 a", false},                       // GB18030
    {27, "\xE4\xB8\xAD\xE6\x96\x87\xE7\xB9\x81\xE9\xAB\x94 ok", false},                           // Big5
    {30, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x85\x8D\xEC\x8A\xA4\xED\x8A\xB8", false},     // EUC-KR
    {33, "Hello, World! 123\n", false},                                                           // IBM037
};

std::string Uconv(const std::string& utf8, const std::string& to) {
  auto r = qmtest::Run({"uconv", "-f", "UTF-8", "-t", to}, utf8);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

std::vector<wchar_t> CodePoints(const std::string& utf8) {
  const wxString s = wxString::FromUTF8(utf8.data(), utf8.size());
  return std::vector<wchar_t>(s.wc_str(), s.wc_str() + s.length());
}

std::vector<int> ExpectedOffsets(const Sample& s) {
  // Each character encoded on its own by uconv; its byte offset is the sum of those before it.
  std::vector<int> offsets;
  int at = 0;
  for (wchar_t c : CodePoints(s.utf8)) {
    offsets.push_back(at);
    at += static_cast<int>(Uconv(wxString(c).utf8_string(), GetICUConverterNameNarrow(
                                                               static_cast<qmFileEncoding>(s.id))).size());
  }
  return offsets;
}

struct Decoded {
  std::vector<wchar_t> text;
  std::vector<int> offsets;
  size_t leftOver = 0;
};

// A block-wise reader as the file layer does it: a plain converter per block, the bytes it did
// not consume handed in again with the next block.
Decoded DecodeCarryingRest(qmFileEncoding enc, const std::string& bytes, size_t block) {
  Decoded d;
  std::string pending;
  size_t pendingStart = 0;
  for (size_t pos = 0; pos < bytes.size(); pos += block) {
    pending += bytes.substr(pos, block);
    std::vector<wchar_t> out(4 * pending.size() + 1);
    std::vector<int> offs(out.size());
    long long consumed = 0, produced = 0;
    qmUnicodeConverter cnv;
    EXPECT_TRUE(cnv.ToUnicode(enc, pending.data(), pending.data() + pending.size(), out.data(),
                              out.data() + out.size(), consumed, produced, offs.data()));
    for (long long i = 0; i < produced; ++i) {
      d.text.push_back(out[i]);
      d.offsets.push_back(static_cast<int>(pendingStart) + offs[i]);
    }
    pending.erase(0, static_cast<size_t>(consumed));
    pendingStart += static_cast<size_t>(consumed);
  }
  d.leftOver = pending.size();
  return d;
}

// The same with one stream converter kept across the blocks.
Decoded DecodeStream(qmFileEncoding enc, const std::string& bytes, size_t block, bool zeroStandIns = false) {
  Decoded d;
  qmUnicodeConverter cnv(true);
  cnv.SetZeroStandIns(zeroStandIns);
  for (size_t pos = 0; pos < bytes.size(); pos += block) {
    const size_t len = std::min(block, bytes.size() - pos);
    std::vector<wchar_t> out(4 * len + 4);
    std::vector<int> offs(out.size());
    long long consumed = 0, produced = 0;
    EXPECT_TRUE(cnv.ToUnicode(enc, bytes.data() + pos, bytes.data() + pos + len, out.data(),
                              out.data() + out.size(), consumed, produced, offs.data(),
                              pos + len == bytes.size()));
    EXPECT_EQ(consumed, static_cast<long long>(len));
    for (long long i = 0; i < produced; ++i) {
      d.text.push_back(out[i]);
      d.offsets.push_back(static_cast<int>(pos) + offs[i]);
    }
  }
  return d;
}

std::string EncodeStream(qmFileEncoding enc, const std::vector<wchar_t>& text, size_t block) {
  std::string bytes;
  qmUnicodeConverter cnv(true);
  for (size_t pos = 0; pos < text.size(); pos += block) {
    const size_t len = std::min(block, text.size() - pos);
    std::vector<char> out(len * 8 + 16);
    long long consumed = 0, produced = 0;
    EXPECT_TRUE(cnv.FromUnicode(enc, text.data() + pos, text.data() + pos + len, out.data(),
                                out.data() + out.size(), consumed, produced, nullptr,
                                pos + len == text.size()));
    EXPECT_EQ(consumed, static_cast<long long>(len));
    bytes.append(out.data(), static_cast<size_t>(produced));
  }
  return bytes;
}

std::string Str(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(TextConverters, UconvSamplesDecodeAndEncodeWholeAndInBlocks) {
  ASSERT_TRUE(qmtest::HaveProgram("uconv"));
  for (const Sample& s : kSamples) {
    const qmFileEncoding enc = static_cast<qmFileEncoding>(s.id);
    const std::string name = GetICUConverterNameNarrow(enc);
    SCOPED_TRACE(name + " sample " + s.utf8);
    const std::string bytes = Uconv(s.utf8, name);
    ASSERT_FALSE(bytes.empty());
    const std::vector<wchar_t> ref = CodePoints(s.utf8);

    // Whole.
    std::vector<wchar_t> text;
    std::vector<int> offsets;
    long long consumed = 0, produced = 0;
    ASSERT_TRUE(ToUnicode(enc, std::vector<char>(bytes.begin(), bytes.end()), text, consumed,
                          produced, &offsets));
    EXPECT_EQ(text, ref);
    EXPECT_EQ(consumed, static_cast<long long>(bytes.size()));
    EXPECT_EQ(produced, static_cast<long long>(ref.size()));
    const std::vector<int> refOffsets = s.stateful ? s.offsets : ExpectedOffsets(s);
    EXPECT_EQ(offsets, refOffsets);
    std::vector<char> back;
    ASSERT_TRUE(FromUnicode(enc, ref, back, consumed, produced, nullptr));
    EXPECT_EQ(Str(back), bytes);
    EXPECT_EQ(FromUnicode(std::wstring(ref.begin(), ref.end()), enc), bytes);
    EXPECT_EQ(GetConvertedByteLength(enc, ref, static_cast<int>(ref.size())),
              static_cast<long long>(bytes.size()));

    // Blocks of every small size, so that boundaries fall inside characters.
    for (size_t block = 1; block <= 7; ++block) {
      SCOPED_TRACE("block " + std::to_string(block));
      const Decoded st = DecodeStream(enc, bytes, block);
      EXPECT_EQ(st.text, ref);
      EXPECT_EQ(st.offsets, refOffsets);
      if (!s.stateful) {  // a plain converter per block starts from the initial shift state
        const Decoded carry = DecodeCarryingRest(enc, bytes, block);
        EXPECT_EQ(carry.text, ref);
        EXPECT_EQ(carry.offsets, refOffsets);
        EXPECT_EQ(carry.leftOver, 0u);
      }
      EXPECT_EQ(EncodeStream(enc, ref, block), bytes);
    }
  }
}

TEST(TextConverters, VectorDecodeEdgeCases) {
  const struct {
    const char* bytes;
    size_t length;
    std::vector<wchar_t> text;
    std::vector<int> offsets;
    long long consumed;
  } cases[] = {
      {"abc", 3, {L'a', L'b', L'c'}, {0, 1, 2}, 3},
      {"ab\xE2\x82", 4, {L'a', L'b'}, {0, 1}, 2},  // a cut character is left for the next block
      {"\xF0\x9F\x98\x80x", 5, {static_cast<wchar_t>(0x1F600), L'x'}, {0, 4}, 5},
      // Bytes that cannot be decoded become their stand-ins U+DC80 + byte, one each.
      {"a\xFF" "b", 3, {L'a', static_cast<wchar_t>(0xDC80 + 0xFF), L'b'}, {0, 1, 2}, 3},
      {"\xE2\x82x\x80", 4, {static_cast<wchar_t>(0xDC80 + 0xE2), static_cast<wchar_t>(0xDC80 + 0x82), L'x',
                             static_cast<wchar_t>(0xDC80 + 0x80)}, {0, 1, 2, 3}, 4},
      {"\xED\xA0\x80", 3, {static_cast<wchar_t>(0xDC80 + 0xED), static_cast<wchar_t>(0xDC80 + 0xA0),
                           static_cast<wchar_t>(0xDC80 + 0x80)}, {0, 1, 2}, 3},  // an encoded surrogate
      {"", 0, {}, {}, 0},
  };
  for (const auto& c : cases) {
    std::vector<wchar_t> text(2, L'?');
    std::vector<int> offsets;
    long long consumed = -1, produced = -1;
    EXPECT_TRUE(ToUnicode(qmENCODING_UTF8, std::vector<char>(c.bytes, c.bytes + c.length), text,
                          consumed, produced, &offsets));
    EXPECT_EQ(text, c.text) << c.bytes;
    EXPECT_EQ(offsets, c.offsets) << c.bytes;
    EXPECT_EQ(consumed, c.consumed) << c.bytes;
    EXPECT_EQ(produced, static_cast<long long>(c.text.size()));
  }
}

TEST(TextConverters, EncodeEdgeCases) {
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  EXPECT_FALSE(FromUnicode(qmENCODING_UTF8, std::vector<wchar_t>(), 0, bytes, consumed, produced, nullptr));
  EXPECT_FALSE(FromUnicode(qmENCODING_UTF8, std::vector<wchar_t>(), bytes, consumed, produced, nullptr));
  EXPECT_EQ(GetConvertedByteLength(qmENCODING_UTF8, std::vector<wchar_t>(), 0), 0);

  // No Unicode scalar value.
  for (wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}) {
    EXPECT_FALSE(FromUnicode(qmENCODING_UTF8, std::vector<wchar_t>{L'a', bad}, bytes, consumed,
                             produced, nullptr));
    EXPECT_EQ(GetConvertedByteLength(qmENCODING_UTF8, std::vector<wchar_t>{bad}, 1), -1);
    EXPECT_EQ(FromUnicode(std::wstring(1, bad), qmENCODING_UTF8), "");
  }

  // ASCII cannot hold U+00E9: ICU's substitution byte, no failure.
  ASSERT_TRUE(FromUnicode(static_cast<qmFileEncoding>(9), std::vector<wchar_t>{L'a', 0xE9}, bytes,
                          consumed, produced, nullptr));
  EXPECT_EQ(Str(bytes), std::string("a\x1A"));

  // Output with zero bytes is kept whole.
  EXPECT_EQ(FromUnicode(L"A", qmENCODING_UTF16LE), std::string("A\0", 2));
  EXPECT_EQ(FromUnicode(L"AB", qmENCODING_UTF32BE), std::string("\0\0\0A\0\0\0B", 8));

  // Counted form: only the first characters, with their character indices per byte.
  std::vector<int> offsets;
  const std::vector<wchar_t> text = {L'a', 0xE9, 0x1F600, L'z'};
  ASSERT_TRUE(FromUnicode(qmENCODING_UTF8, text, 3, bytes, consumed, produced, &offsets));
  EXPECT_EQ(Str(bytes), "a\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(offsets, (std::vector<int>{0, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(consumed, 3);
  EXPECT_EQ(bytes.size(), 7u);
  ASSERT_TRUE(FromUnicode(qmENCODING_UTF16BE, text, bytes, consumed, produced, &offsets));
  EXPECT_EQ(offsets, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2, 3, 3}));
}

// A vector converted into again and again (a file written piece by piece) keeps its room where
// the next bytes fit in it, and holds exactly what a fresh vector gets: the bytes, their count
// and their character indices, in the direct UTF-8 path and the converter's.
TEST(TextConverters, AVectorConvertedIntoAgainKeepsItsRoom) {
  std::vector<wchar_t> longText;
  for (int i = 0; i < 3000; ++i) longText.push_back(i % 7 == 0 ? wchar_t(0xE9) : wchar_t(L'a' + i % 26));
  const std::vector<wchar_t>& asLong = longText;
  const std::vector<wchar_t> shortText = {L'x', 0xE9, L'y', L'\n'};
  const qmFileEncoding ascii = static_cast<qmFileEncoding>(9);
  for (qmFileEncoding encoding : {qmENCODING_UTF8, qmENCODING_UTF16LE, ascii}) {
    SCOPED_TRACE(encoding);
    std::vector<char> reused;
    std::vector<int> reusedOffsets;
    long long consumed = 0, produced = 0;
    ASSERT_TRUE(FromUnicode(encoding, longText, reused, consumed, produced, &reusedOffsets));
    for (const std::vector<wchar_t>* text : {&shortText, &asLong, &shortText}) {
      const char* room = reused.data();
      const size_t capacity = reused.capacity();
      std::vector<char> fresh;
      std::vector<int> freshOffsets;
      long long freshConsumed = 0, freshProduced = 0;
      ASSERT_TRUE(FromUnicode(encoding, *text, fresh, freshConsumed, freshProduced, &freshOffsets));
      ASSERT_TRUE(FromUnicode(encoding, *text, reused, consumed, produced, &reusedOffsets));
      EXPECT_EQ(reused, fresh);
      EXPECT_EQ(reusedOffsets, freshOffsets);
      EXPECT_EQ(consumed, freshConsumed);
      EXPECT_EQ(produced, freshProduced);
      EXPECT_EQ(produced, static_cast<long long>(reused.size()));
      if (fresh.size() <= capacity) EXPECT_EQ(reused.data(), room) << "the bytes were moved to new room";
    }
  }
}

namespace {

// The direct UTF-8 of a text of scalar values, with and without indices and into either kind of
// buffer, is what the converter gives.
void ExpectDirectUtf8IsTheConverters(const std::vector<wchar_t>& text, const std::string& where) {
  std::vector<char> direct;
  std::vector<int> directOffsets;
  ASSERT_TRUE(EncodeUtf8Direct(text.data(), text.size(), direct, &directOffsets)) << where;
  std::vector<char> icu(4 * text.size() + 4);
  std::vector<int> icuOffsets(icu.size());
  long long consumed = 0, produced = 0;
  qmUnicodeConverter cnv;
  ASSERT_TRUE(cnv.FromUnicode(qmENCODING_UTF8, text.data(), text.data() + text.size(), icu.data(),
                              icu.data() + icu.size(), consumed, produced, icuOffsets.data()));
  icu.resize(static_cast<size_t>(produced));
  icuOffsets.resize(static_cast<size_t>(produced));
  EXPECT_EQ(direct, icu) << text.size() << " " << where;
  EXPECT_EQ(directOffsets, icuOffsets) << text.size() << " " << where;
  std::vector<char> plain;
  ASSERT_TRUE(EncodeUtf8Direct(text.data(), text.size(), plain, nullptr));
  EXPECT_EQ(plain, icu) << where;
  std::string bytes;
  ASSERT_TRUE(EncodeUtf8Direct(text.data(), text.size(), bytes));
  EXPECT_EQ(bytes, std::string(icu.begin(), icu.end())) << where;
  EXPECT_EQ(Utf8DirectLength(text.data(), text.size()), static_cast<long long>(icu.size())) << where;
  // Appended after bytes already there, which stay.
  std::vector<uint8_t> appended = {'k', 0xC3, 0xA9};
  ASSERT_TRUE(AppendUtf8Direct(text.data(), text.size(), appended)) << where;
  std::vector<uint8_t> expected = {'k', 0xC3, 0xA9};
  expected.insert(expected.end(), icu.begin(), icu.end());
  EXPECT_EQ(appended, expected) << where;
}

}  // namespace

// UTF-8 written without the converter gives the converter's bytes and per-byte character
// indices (and its length counted alone) at every length boundary, for U+0000 and the ends of
// the scalar values; a text with a stand-in, a surrogate or a value past U+10FFFF is left to
// the converter, which writes a stand-in back as its byte.
TEST(TextConverters, DirectUtf8EqualsTheConverter) {
  const std::vector<std::vector<wchar_t>> texts = {
      {},
      {L'a'},
      {0},
      {0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF, L'z'},
      {L'c', L'a', L'f', 0xE9, L' ', 0x4E2D, 0x6587, L' ', 0x1F600, L'\n', L'\r', L'\t'},
  };
  for (const std::vector<wchar_t>& text : texts) ExpectDirectUtf8IsTheConverters(text, "");
  // A long line of ASCII alone, and the same with one Latin letter at its end.
  std::vector<wchar_t> ascii(1000);
  for (size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<wchar_t>(0x20 + i % 95);
  ExpectDirectUtf8IsTheConverters(ascii, "ascii");
  ascii.back() = 0xE9;
  ExpectDirectUtf8IsTheConverters(ascii, "ascii and a Latin letter");
  // Runs of ASCII between runs of Latin letters, as in a hex dump's lines, at odd boundaries.
  std::vector<wchar_t> mixed(203);
  for (size_t i = 0; i < mixed.size(); ++i)
    mixed[i] = static_cast<wchar_t>(i % 23 < 3 ? 0xA0 + i % 96 : 0x20 + i % 95);
  ExpectDirectUtf8IsTheConverters(mixed, "ASCII runs between Latin letters");
  // Longer than the pieces the count takes at once: every two-byte character is still counted.
  std::vector<wchar_t> longText((size_t(1) << 24) + 13, L'a');
  size_t latin = 0;
  for (size_t i = 5; i < longText.size(); i += 997, ++latin) longText[i] = 0xE9;
  EXPECT_EQ(Utf8DirectLength(longText.data(), longText.size()), static_cast<long long>(longText.size() + latin));
  longText[longText.size() - 3] = 0x4E2D;
  EXPECT_EQ(Utf8DirectLength(longText.data(), longText.size()), static_cast<long long>(longText.size() + latin + 2));
  // Refused in a short text and in ASCII long enough to be narrowed a step at a time (in the
  // first step, the last one and after it): the buffer is as it was.
  for (uint32_t other : {qmZeroStandIn, qmStandInFirst + 0xE9, 0xD800u, 0xDFFFu, 0x110000u}) {
    for (const size_t length : {3, 40})
      for (const size_t at : {size_t(1), size_t(20), length - 1}) {
        if (at >= length) continue;
        std::vector<wchar_t> text(length, L'a');
        text[at] = static_cast<wchar_t>(other);
        std::vector<char> bytes = {'k'};
        EXPECT_FALSE(EncodeUtf8Direct(text.data(), text.size(), bytes, nullptr)) << other << " at " << at;
        EXPECT_EQ(bytes, std::vector<char>{'k'}) << other << " at " << at;
        std::vector<uint8_t> appended = {'k'};
        EXPECT_FALSE(AppendUtf8Direct(text.data(), text.size(), appended)) << other << " at " << at;
        EXPECT_EQ(appended, std::vector<uint8_t>{'k'}) << other << " at " << at;
      }
  }
  // Through the general form, a stand-in still comes back as its byte.
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  ASSERT_TRUE(FromUnicode(qmENCODING_UTF8, std::vector<wchar_t>{L'a', static_cast<wchar_t>(qmStandInFirst + 0xE9)},
                          bytes, consumed, produced, nullptr));
  EXPECT_EQ(Str(bytes), "a\xE9");
}

// Text of one- and two-byte characters is taken a block of characters at a time: one character
// of each length (and one the direct form refuses) at every place of ASCII, Latin and mixed
// texts around the block sizes still gives the converter's bytes and indices, and a refused one
// is still found wherever it lies.
TEST(TextConverters, DirectUtf8AtEveryPlaceOfTheShortBlocks) {
  for (int kind = 0; kind < 3; ++kind)
  for (size_t length = 1; length <= 35; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (uint32_t other : {0x41u, 0x7Fu, 0x80u, 0x7FFu, 0x4E2Du, 0x1F600u, 0xD800u, 0x110000u}) {
        std::vector<wchar_t> text(length);
        for (size_t i = 0; i < length; ++i) {
          const bool latin = kind == 1 || (kind == 2 && i % 3 == 1);
          text[i] = static_cast<wchar_t>((latin ? 0xE0 : L'a') + i % 26);
        }
        text[at] = static_cast<wchar_t>(other);
        const std::string where = std::to_string(kind) + " " + std::to_string(length) + " " + std::to_string(at) +
                                  " " + std::to_string(other);
        if (other == 0xD800u || other == 0x110000u) {
          std::vector<char> direct;
          EXPECT_FALSE(EncodeUtf8Direct(text.data(), text.size(), direct, nullptr)) << where;
          EXPECT_EQ(Utf8DirectLength(text.data(), text.size()), -1) << where;
          continue;
        }
        ExpectDirectUtf8IsTheConverters(text, where);
      }
    }
  }
}

TEST(TextConverters, OutputBudgetFollowsUtf16Length) {
  // Characters beyond U+FFFF take two UTF-16 units: the budget must count units, not characters.
  const std::vector<wchar_t> emoji(5000, static_cast<wchar_t>(0x1F600));
  for (int id : {4, 5, 7, 24}) {
    const qmFileEncoding enc = static_cast<qmFileEncoding>(id);
    std::vector<char> bytes;
    long long consumed = 0, produced = 0;
    ASSERT_TRUE(FromUnicode(enc, emoji, bytes, consumed, produced, nullptr)) << id;
    EXPECT_EQ(bytes.size(), 20000u) << id;
    EXPECT_EQ(GetConvertedByteLength(enc, emoji, 5000), 20000) << id;
    EXPECT_EQ(ToUnicode(FromUnicode(std::wstring(emoji.begin(), emoji.end()), enc), enc),
              std::wstring(emoji.begin(), emoji.end())) << id;
  }
}

TEST(TextConverters, StringFormsAndIdsWithoutConverter) {
  EXPECT_EQ(ToUnicode("caf\xC3\xA9", qmENCODING_UTF8), wxString::FromUTF8("caf\xC3\xA9"));
  EXPECT_EQ(ToUnicode("", qmENCODING_UTF8), "");
  EXPECT_EQ(ToUnicode(std::string("ab\0cd", 5), qmENCODING_UTF8), L"ab");  // ends at U+0000
  EXPECT_EQ(ToUnicode(std::string("A\0B\0", 4), qmENCODING_UTF16LE), L"AB");

  // Ids 0 to 3 and unknown ids have no converter: every conversion fails, none falls back to a
  // default converter.
  for (int id : {0, 1, 2, 3, 167}) {
    const qmFileEncoding enc = static_cast<qmFileEncoding>(id);
    EXPECT_EQ(ToUnicode("abc", enc), "") << id;
    EXPECT_EQ(FromUnicode(L"abc", enc), "") << id;
    EXPECT_EQ(GetConvertedByteLength(enc, std::vector<wchar_t>{L'a'}, 1), -1) << id;
    EXPECT_THROW(qmStreamConverter(enc, qmENCODING_UTF8), std::invalid_argument);
  }
  try {
    qmStreamConverter bad(qmENCODING_UTF8, static_cast<qmFileEncoding>(2));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid target encoding: ");
  }
}

TEST(TextConverters, FailureIsSticky) {
  qmUnicodeConverter cnv;
  wchar_t out[4];
  long long consumed = 0, produced = 0;
  const char* text = "abcdefgh";
  EXPECT_FALSE(cnv.ToUnicode(qmENCODING_UTF8, text, text + 8, out, out + 4, consumed, produced, nullptr));
  EXPECT_GT(cnv.GetError(), 0);
  EXPECT_FALSE(cnv.ToUnicode(qmENCODING_UTF8, text, text + 2, out, out + 4, consumed, produced, nullptr));
  char bytes[8];
  const wchar_t w[] = {L'a'};
  EXPECT_FALSE(cnv.FromUnicode(qmENCODING_UTF8, w, w + 1, bytes, bytes + 8, consumed, produced, nullptr));
}

TEST(TextConverters, StreamConverterBetweenEncodings) {
  // Shift_JIS to ISO-2022-JP and back in blocks of 1 to 5 bytes equals the one-piece result.
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc \xE3\x83\x86\xE3\x82\xAD";
  const std::string sjis = Uconv(utf8, GetICUConverterNameNarrow(static_cast<qmFileEncoding>(25)));
  const std::string jis = Uconv(utf8, GetICUConverterNameNarrow(static_cast<qmFileEncoding>(149)));
  for (size_t block = 1; block <= 5; ++block) {
    qmStreamConverter cnv(static_cast<qmFileEncoding>(25), static_cast<qmFileEncoding>(149));
    std::string out;
    for (size_t pos = 0; pos < sjis.size(); pos += block) {
      const size_t len = std::min(block, sjis.size() - pos);
      char buffer[64];
      long long consumed = 0, produced = 0;
      ASSERT_TRUE(cnv.Convert(sjis.data() + pos, sjis.data() + pos + len, buffer, buffer + sizeof buffer,
                              pos + len == sjis.size(), consumed, produced));
      EXPECT_EQ(consumed, static_cast<long long>(len));
      out.append(buffer, static_cast<size_t>(produced));
    }
    EXPECT_EQ(out, jis) << "block " << block;
  }
}

// UTF-16 to UTF-8 in blocks of every size from 1 to 9 bytes and in one block gives what the
// converters give for the whole stream: well-formed text (runs of ASCII longer than a vector,
// two- and three-byte characters, pairs, a mark, U+FFFE, zeros) and text that is not (unpaired
// surrogates anywhere, a lead before a lead, an odd last byte, a stream that ends in a lead).
TEST(TextConverters, StreamConverterUtf16ToUtf8EqualsTheWholeStreamConversion) {
  const std::u16string ascii = u"plain ASCII text longer than eight units, then more of it\n";
  const std::vector<std::u16string> texts = {
      u"",
      ascii,
      ascii + u"caf\u00e9 na\u00efve \u20ac \u65e5\u672c\u8a9e \U0001F600 end\n" + ascii,
      u"\ufeffmark first, \ufffe and \uffff and a zero \0 inside",
      std::u16string(u"pair at the end \U0001F600"),
      std::u16string(u"lone lead ") + char16_t(0xD83D) + u" in the middle " + ascii,
      std::u16string(u"lone trail ") + char16_t(0xDE00) + u" in the middle",
      std::u16string(u"lead before a lead ") + char16_t(0xD83D) + char16_t(0xD83D) + char16_t(0xDE00) + u"!",
      std::u16string(u"ends in a lead ") + char16_t(0xD83D),
      std::u16string(1, char16_t(0xDE00)) + ascii,
  };
  for (const bool big : {false, true}) {
    const qmFileEncoding encoding = big ? qmENCODING_UTF16BE : qmENCODING_UTF16LE;
    for (const std::u16string& text : texts) {
      for (const bool odd : {false, true}) {
        std::string bytes;
        for (char16_t u : text) {
          const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
          bytes += big ? std::string{high, low} : std::string{low, high};
        }
        if (odd) bytes += 'x';
        std::string whole(bytes.size() * 3 + 16, '\0');
        UErrorCode error = U_ZERO_ERROR;
        const int32_t n = ucnv_convert("UTF-8", GetICUConverterNameNarrow(encoding).c_str(), &whole[0],
                                       static_cast<int32_t>(whole.size()), bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &error);
        ASSERT_TRUE(U_SUCCESS(error));
        whole.resize(static_cast<size_t>(n));
        for (size_t block : {1, 2, 3, 4, 5, 6, 7, 8, 9, 1 << 20}) {
          qmStreamConverter cnv(encoding, qmENCODING_UTF8);
          std::string out;
          size_t pos = 0;
          do {
            const size_t len = std::min(block, bytes.size() - pos);
            char buffer[64];
            std::vector<char> large(len * 3 + 64);
            char* room = block > 9 ? large.data() : buffer;
            const size_t roomSize = block > 9 ? large.size() : sizeof buffer;
            long long consumed = 0, produced = 0;
            ASSERT_TRUE(cnv.Convert(bytes.data() + pos, bytes.data() + pos + len, room, room + roomSize,
                                    pos + len == bytes.size(), consumed, produced));
            EXPECT_EQ(consumed, static_cast<long long>(len));
            out.append(room, static_cast<size_t>(produced));
            pos += len;
          } while (pos < bytes.size());
          EXPECT_EQ(out, whole) << (big ? "BE" : "LE") << " text " << (&text - texts.data()) << " odd " << odd
                                << " block " << block;
        }
      }
    }
  }
}

TEST(TextConverters, Utf32Utf16Helpers) {
  std::vector<unsigned short> u16 = {7};
  EXPECT_TRUE(UTF32toUTF16({}, u16));
  EXPECT_EQ(u16, (std::vector<unsigned short>{7, 0}));
  EXPECT_TRUE(UTF32toUTF16({0x41, 0x1F600}, u16));
  EXPECT_EQ(u16, (std::vector<unsigned short>{0x41, 0xD83D, 0xDE00}));
  EXPECT_FALSE(UTF32toUTF16({0xD800}, u16));
  EXPECT_FALSE(UTF32toUTF16({0x110000}, u16));

  std::vector<unsigned int> u32 = {9};
  EXPECT_TRUE(UTF16toUTF32({}, u32));
  EXPECT_EQ(u32, (std::vector<unsigned int>{9, 0}));
  EXPECT_TRUE(UTF16toUTF32({0x41, 0xD83D, 0xDE00}, u32));
  EXPECT_EQ(u32, (std::vector<unsigned int>{0x41, 0x1F600}));
  EXPECT_FALSE(UTF16toUTF32({0xDE00, 0x41}, u32));
}

// A whole UTF-8 text of ASCII decodes without the converter and as it did through it: up to a
// NUL, and a text with other characters (or an invalid byte) as before. Into a room the whole
// text decodes, a zero as its stand-in, as the converter decodes it.
TEST(TextConverters, WholeUtf8TextOfAscii) {
  const struct {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"plain line\n", L"plain line\n"},
      {std::string("ab\0cd", 5), L"ab"},
      {"caf\xC3\xA9 x", L"caf\u00E9 x"},
      {"a\x7F", L"a\x7F"},
      {"a\xFF" "b", std::wstring(L"a") + wchar_t(qmStandInFirst + 0xFF) + L"b"},
      // Around the eight-byte steps: a NUL or a byte beyond ASCII in the first, second and
      // last place of a step, and in the tail after the last whole step.
      {"01234567", L"01234567"},
      {"0123456789abcdefX", L"0123456789abcdefX"},
      {std::string("0123456\0" "89", 10), L"0123456"},
      {std::string("01234567\0" "9", 10), L"01234567"},
      {"01234567\xC3\xA9", L"01234567\u00E9"},
      {"0123456789abcdef\xC3\xA9", L"0123456789abcdef\u00E9"},
      {"0123456\xC3\xA9", L"0123456\u00E9"},
      // Around the sixteen-byte steps that widen as they check, and a text longer than the
      // reused one so far.
      {"0123456789abcdef0123456789ABCDEF", L"0123456789abcdef0123456789ABCDEF"},
      {std::string("0123456789abcde\0xy", 18), L"0123456789abcde"},
      {std::string("0123456789abcdef\0y", 18), L"0123456789abcdef"},
      {"0123456789abcdef0123456789ABCDE\xC3\xA9", L"0123456789abcdef0123456789ABCDE\u00E9"},
      {"\xC3\xA9" "123456789abcdef0123", L"\u00E9" L"123456789abcdef0123"},
      {std::string(90, 'w') + "\n", std::wstring(90, L'w') + L"\n"},
      {"0123456789abcdef01\xC3\xA9", L"0123456789abcdef01\u00E9"},
      {std::string("0123456789abcdef012\0" "4", 21), L"0123456789abcdef012"},
      {"0123456789abcdef0123456", L"0123456789abcdef0123456"},
      {"x", L"x"},
  };
  // A room gets the whole text as the converter gives it with stand-ins for zeros, and it is
  // written only where the text goes: one reused holds what the last case left.
  auto converted = [](qmFileEncoding encoding, const std::string& bytes) {
    std::vector<wchar_t> out(4 * bytes.size() + 16);
    qmUnicodeConverter cnv;
    cnv.SetZeroStandIns(true);
    long long consumed = 0, produced = 0;
    EXPECT_TRUE(cnv.ToUnicode(encoding, bytes.data(), bytes.data() + bytes.size(), out.data(),
                              out.data() + out.size(), consumed, produced, nullptr, true));
    return std::wstring(out.data(), size_t(produced));
  };
  std::wstring reused = L"left from the last line, longer than any case here";
  qmWideRoom room(60, L'#');
  for (const auto& c : cases) {
    EXPECT_EQ(ToUnicode(c.bytes, qmENCODING_UTF8), c.text) << c.bytes;
    EXPECT_TRUE(ToUnicode(c.bytes.data(), c.bytes.size(), qmENCODING_UTF8, reused)) << c.bytes;
    EXPECT_EQ(reused, c.text) << c.bytes;
    EXPECT_TRUE(ToUnicode(c.bytes.data(), c.bytes.size(), qmENCODING_UTF8, room)) << c.bytes;
    EXPECT_EQ(std::wstring(room.begin(), room.end()), converted(qmENCODING_UTF8, c.bytes)) << c.bytes;
  }
  // Texts in rooms large enough to be mappings of their own, zeros after a long ASCII lead, and
  // other encodings.
  const std::string large = std::string(9 << 20, 'a') + "\n";
  const struct {
    qmFileEncoding encoding;
    std::string bytes;
  } others[] = {
      {qmENCODING_UTF8, large},
      {qmENCODING_UTF8, large + "caf\xC3\xA9\xFF"},
      {qmENCODING_UTF8, large + std::string("a\0b\n\0", 5)},
      {qmENCODING_UTF16LE, std::string("a\0\0\0\xAC\x20\0\xD8", 8)},
      {GetEncodingIdFromCommonName("WIN-1252"), std::string("\xE9t\0\xE9 \x80", 6)},
  };
  for (const auto& c : others) {
    qmWideRoom wide;
    ASSERT_TRUE(ToUnicode(c.bytes.data(), c.bytes.size(), c.encoding, wide)) << c.encoding;
    const std::wstring want = converted(c.encoding, c.bytes);
    EXPECT_TRUE(std::wstring(wide.begin(), wide.end()) == want) << c.encoding << " " << want.size();
  }
  EXPECT_EQ(converted(qmENCODING_UTF8, std::string("a\0b", 3)), std::wstring(L"a") + wchar_t(qmZeroStandIn) + L"b");
}

// Narrowing the ASCII lead of wide text: a 0, a character past ASCII, a stand-in or a value no
// character has, at every place around the sixteen- and thirty-two-character steps and the last
// step that overlaps them, ends the lead there; the bytes up to it are the text's UTF-8 form and
// nothing after them is written. The lead of a line ends before a CR or LF too. The inline check
// of a whole text, eight characters a step, says ASCII exactly when all is narrowed.
TEST(TextConverters, AsciiLeadNarrowedUpToTheFirstOtherCharacter) {
  // Values whose low bytes are ASCII, a line break or 0 stop it as well: 0x141, 0x7F41, 0x10041,
  // 0x8000000A, 0xFFFF0041 and the like reach the ends of each narrowing step's saturation.
  const wchar_t stoppers[] = {0, 0x80, 0xFF, 0x100, 0x20AC, wchar_t(qmStandInFirst + 0x80), 0x10FFFF,
                              wchar_t(0x7FFFFFFF), wchar_t(-1), wchar_t(0x1000041), L'\n', L'\r',
                              0x141, 0x7F41, 0x8041, 0xFF7F, 0x10041, 0x1000A, wchar_t(0x80000041),
                              wchar_t(0x8000000A), wchar_t(0xFFFF0041), wchar_t(0xFFFFFF80)};
  for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 48, 50, 63, 64, 65, 70, 96, 97}) {
    std::wstring text;
    for (size_t i = 0; i < length; ++i) text += wchar_t(L"az AZ09\t\x7f\x01~{}@[`"[i % 16]);
    for (size_t at = 0; at <= length; ++at) {
      for (const wchar_t stopper : stoppers) {
        std::wstring t = text;
        if (at < length) t[at] = stopper;
        const bool lineBreak = stopper == L'\n' || stopper == L'\r';
        for (const bool line : {false, true}) {
          std::string out(t.size(), '#');
          const size_t n = line ? NarrowAsciiLinePrefix(t.data(), t.size(), &out[0])
                                : NarrowAsciiPrefix(t.data(), t.size(), &out[0]);
          const size_t want = lineBreak && !line ? length : at;
          ASSERT_EQ(n, want) << "length " << length << ", stopper " << uint32_t(stopper) << " at " << at << " line "
                             << line;
          EXPECT_EQ(out.substr(0, n), FromUnicode(t.substr(0, n), qmENCODING_UTF8));
          EXPECT_EQ(out.substr(n), std::string(t.size() - n, '#'));
          // The inline check of a whole text agrees: all of it ASCII exactly when all is narrowed.
          if (!line) {
            EXPECT_EQ(IsAsciiText(t.data(), t.size()), n == t.size()) << "length " << length << " at " << at;
          }
        }
        if (at == length) break;
      }
    }
  }
}

// Widening the ASCII lead of bytes: a 0 or a byte beyond ASCII at every place around the
// sixteen- and thirty-two-byte steps and the last step that overlaps them, and at a step's edge
// after long runs, ends the lead there; the characters up to it are the bytes' values, whatever
// the starting alignment, and nothing after them is written.
TEST(TextConverters, AsciiLeadWidenedUpToTheFirstZeroOrByteBeyondAscii) {
  const char stoppers[] = {'\0', '\x80', '\xC3', '\xFF'};
  for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 47, 48, 50, 63, 64, 65, 96, 97, 130}) {
    for (size_t lead : {0, 3}) {
      std::string text(lead, 'x');
      for (size_t i = 0; i < length; ++i) text += "az AZ09\t\x7f\x01~{}@[`"[i % 16];
      for (size_t at = 0; at <= length; ++at) {
        for (const char stopper : stoppers) {
          std::string t = text;
          if (at < length) t[lead + at] = stopper;
          std::wstring out(length, L'#');
          const size_t n = WidenAsciiPrefix(t.data() + lead, length, &out[0]);
          ASSERT_EQ(n, at) << "length " << length << ", lead " << lead << ", stopper " << int(stopper) << " at " << at;
          for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(out[i], wchar_t(static_cast<unsigned char>(t[lead + i]))) << "length " << length << " at " << i;
          // A step that meets the stopper writes nothing.
          for (size_t i = n; i < length; ++i)
            ASSERT_EQ(out[i], L'#') << "length " << length << " at " << i << ", stopper at " << at;
          if (at == length) break;
        }
      }
    }
  }
}

// Encoding ASCII text to UTF-8 narrows it in steps of sixteen and thirty-two characters: one
// character beyond ASCII at every place around those steps gives its own bytes there and the
// rest stays each character's byte; a 0 is a byte of its own.
TEST(TextConverters, Utf8OfAsciiWithOneOtherCharacterAtEveryPlaceOfTheSteps) {
  const struct {
    wchar_t c;
    const char* utf8;
  } others[] = {{0x80, "\xC2\x80"}, {0xE9, "\xC3\xA9"}, {0x20AC, "\xE2\x82\xAC"}, {0x1F600, "\xF0\x9F\x98\x80"}, {0, ""}};
  for (size_t length : {16, 31, 32, 33, 63, 64, 65, 100, 129}) {
    std::wstring text;
    for (size_t i = 0; i < length; ++i) text += wchar_t(L"az AZ09\t\x7f\x01~{}@[`"[i % 16]);
    std::string ascii(text.begin(), text.end());
    EXPECT_EQ(FromUnicode(text, qmENCODING_UTF8), ascii) << "length " << length;
    for (size_t at = 0; at < length; ++at) {
      for (const auto& o : others) {
        std::wstring t = text;
        t[at] = o.c;
        const std::string want = ascii.substr(0, at) + (o.c == 0 ? std::string(1, '\0') : std::string(o.utf8)) +
                                 ascii.substr(at + 1);
        ASSERT_EQ(FromUnicode(t, qmENCODING_UTF8), want) << "length " << length << ", " << uint32_t(o.c) << " at " << at;
      }
    }
  }
}

// Narrowing a text kept at a byte a character: one character at or above the bound (256, or 128
// for ASCII; or a value no character has) at any place around the sixteen-character steps makes
// the text wide; else every byte is the character's, whatever the low byte of a neighbour. The
// answer and the bytes equal the character-by-character form.
TEST(TextConverters, ByteTextNarrowedOnlyWhereEveryCharacterIsBelowTheBound) {
  const std::vector<wchar_t> wides = {0x100, 0x1FF, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x10FFFF, wchar_t(0x7FFFFFFF),
                                      wchar_t(-1), wchar_t(0x80000000), wchar_t(0xFFFFFF00), wchar_t(0x1000041)};
  std::vector<wchar_t> wideOfAscii = wides;
  wideOfAscii.insert(wideOfAscii.end(), {0x80, 0xFF, 0xC3, wchar_t(0x1000061)});
  const struct {
    uint32_t bound;
    std::vector<wchar_t> low, wide;
  } cases[] = {
      {0x100, {0, 0xFF, 0x80, L'a', 0x7F, 1, 0xFE, L' ', L'Z'}, wides},
      {0x80, {0, 0x7F, L'\n', L'a', 1, L'~', L' ', L'Z'}, wideOfAscii},
  };
  for (const auto& c : cases) {
    for (size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 47, 64, 70}) {
      std::wstring text;
      for (size_t i = 0; i < length; ++i) text += c.low[i % c.low.size()];
      for (size_t at = 0; at <= length; ++at) {
        for (const wchar_t wide : c.wide) {
          std::wstring t = text;
          if (at < length) t[at] = wide;
          std::vector<uint8_t> out(t.size() + 1, 0xA5);
          const bool bytes = NarrowByteText(t.data(), t.size(), out.data(), c.bound);
          ASSERT_EQ(bytes, at == length) << "bound " << c.bound << ", length " << length << ", " << uint32_t(wide)
                                         << " at " << at;
          if (bytes) {
            for (size_t i = 0; i < t.size(); ++i)
              ASSERT_EQ(out[i], uint8_t(t[i])) << "length " << length << " at " << i;
          }
          EXPECT_EQ(out[t.size()], 0xA5) << "written past the text, length " << length;
          if (at == length) break;
        }
      }
    }
  }
}

// UTF-8 is decoded without ICU up to the first byte that does not begin a whole well-formed
// character; ICU decodes from there. Both are told apart by the same bytes behind one stray
// 0x80, where the direct decoder stops at once and ICU decodes everything after its stand-in.
// Every result equals ICU's: the characters, their offsets (1 more), what was consumed and
// held back, with and without zero stand-ins, in one piece and as the first block of a stream,
// with and without a flush, with room for a character a byte or for one more than the characters;
// asked for no offsets, the same characters.
void ExpectUtf8HeadAsTheConverterGivesIt(const std::string& text, const std::string& trace) {
  const std::string led = "\x80" + text;
  for (const bool stream : {false, true})
    for (const bool flush : {false, true})
      for (const bool zeros : {false, true}) {
        SCOPED_TRACE(::testing::Message() << trace << " stream " << stream << " flush " << flush << " zeros " << zeros);
        auto decode = [&](const std::string& bytes, size_t room, std::vector<wchar_t>& out, std::vector<int>* offsets,
                          long long& consumed, long long& produced) {
          qmUnicodeConverter cnv(stream);
          cnv.SetZeroStandIns(zeros);
          out.assign(room + 1, L'?');
          if (offsets) offsets->assign(room + 1, -7);
          return cnv.ToUnicode(qmENCODING_UTF8, bytes.data(), bytes.data() + bytes.size(), out.data(),
                               out.data() + room, consumed, produced, offsets ? offsets->data() : nullptr, flush);
        };
        std::vector<wchar_t> ledOut, out;
        std::vector<int> ledOffsets, outOffsets;
        long long ledConsumed = 0, ledProduced = 0, consumed = 0, produced = 0;
        ASSERT_TRUE(decode(led, led.size() + 1, ledOut, &ledOffsets, ledConsumed, ledProduced));
        ASSERT_GE(ledProduced, 1);
        ASSERT_EQ(ledOut[0], wchar_t(qmStandInFirst + 0x80));
        // ICU takes two units for a character past U+FFFF: room for one more than the
        // characters is enough for it only without one (ICU wants room left to hold back the
        // bytes of a cut character).
        const bool pastBmp = std::any_of(ledOut.begin(), ledOut.begin() + ledProduced,
                                         [](wchar_t c) { return uint32_t(c) > 0xFFFF; });
        for (const size_t room : {text.size() + 1, size_t(ledProduced)}) {
          if (room != text.size() + 1 && pastBmp) continue;
          SCOPED_TRACE(::testing::Message() << "room " << room);
          ASSERT_TRUE(decode(text, room, out, &outOffsets, consumed, produced));
          EXPECT_EQ(consumed + 1, ledConsumed);
          ASSERT_EQ(produced + 1, ledProduced);
          EXPECT_EQ(out[room], L'?');  // nothing written past the room
          for (long long k = 0; k < produced; ++k) {
            EXPECT_EQ(out[size_t(k)], ledOut[size_t(k + 1)]) << k;
            EXPECT_EQ(outOffsets[size_t(k)] + 1, ledOffsets[size_t(k + 1)]) << k;
          }
          std::vector<wchar_t> bare;
          long long bareConsumed = 0, bareProduced = 0;
          ASSERT_TRUE(decode(text, room, bare, nullptr, bareConsumed, bareProduced));
          EXPECT_EQ(bareConsumed, consumed);
          EXPECT_EQ(bareProduced, produced);
          EXPECT_TRUE(bare == out) << "the characters differ without offsets";
        }
      }
}

TEST(TextConverters, Utf8AsciiHeadEqualsTheConverterPath) {
  const std::vector<std::string> pieces = {"a",  "Z",        " ",    "\n", "\r", "\t",   std::string(1, '\0'),
                                           "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                           "\xEF\xBB\xBF", "\x80", "\xFF", "\xC3", "\xE2\x82",
                                           "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE0\x9F\xBF",
                                           // two-byte words, one cut by a lead byte, one by ASCII
                                           "\xD0\xBF\xD1\x80\xD0\xB8", "\xCE\xB1\xDF\xBF\xC2\x80\xC3",
                                           "\xD0\xBF\xD1z"};
  std::mt19937 rng(31);
  for (int round = 0; round < 600; ++round) {
    std::string text;
    const size_t n = static_cast<size_t>(round % 80);
    for (size_t i = 0; i < n; ++i) text += rng() % 4 ? std::string(1, static_cast<char>('a' + rng() % 26)) : pieces[rng() % pieces.size()];
    ExpectUtf8HeadAsTheConverterGivesIt(text, "round " + std::to_string(round));
  }
}

// The direct decoder's edges, each alone, inside text, at either end and behind a step of
// sixteen ASCII bytes: the first and last value of each length, those around the surrogates,
// overlong forms, surrogates, values past U+10FFFF, bytes that never begin a character,
// sequences cut short by ASCII, by another lead byte or by the end, and a 0 between characters.
TEST(TextConverters, Utf8WellFormedHeadEqualsTheConverterPathAtItsEdges) {
  const std::vector<std::string>& edges = Utf8DecodeEdges();
  const std::string& text = Utf8DecodeText();
  for (const std::string& e : edges) {
    size_t i = 0;
    for (const std::string& t : {e, "ab" + e, e + "cd", text + e + text, std::string(15, 'x') + e + std::string(16, 'y'),
                                 std::string(16, 'x') + e, text + text + e})
      ExpectUtf8HeadAsTheConverterGivesIt(t, "edge " + std::to_string(&e - edges.data()) + " form " + std::to_string(i++));
  }
}

// The checks of the byte paths agree with the converter: a text is short UTF-8 where the
// converter decodes every byte into characters below U+0800 with no stand-in, and ASCII where
// they are all below U+0080; with plainLines neither holds a 0 or a CR, and without it the short
// test tells whether the text holds one; the test for ASCII without a 0 agrees with both. Each of the decoder's
// edges and of a few texts of two-byte words, alone, inside text, at either end and at every
// place across a step of sixteen bytes and across a test of four steps.
TEST(TextConverters, ShortUtf8AndAsciiBytesAsTheConverterDecodesThem) {
  std::vector<std::string> pieces = Utf8DecodeEdges();
  for (const char* t : {"\xD0\xBF\xD1\x80\xD0\xB8 \xCE\xB1", "\xDF\xBF\xC2\x80", "a\rb", "\xD0\xBF\r\n", "plain ascii",
                        "\xC1\xBF", "\xD0\xD0\xBF", "\xBF\xD0"})
    pieces.push_back(t);
  pieces.push_back(std::string("\xCE\xB1\0b", 4));
  pieces.push_back(std::string("a\0b", 3));
  for (const std::string& piece : pieces) {
    for (size_t lead = 0; lead < 72; lead += lead < 18 || lead >= 58 ? 1 : 8) {
      for (const std::string& text : {std::string(lead, 'x') + piece, std::string(lead, 'x') + piece + "\xD0\xB8yz",
                                      piece + std::string(lead, 'q')}) {
        SCOPED_TRACE(::testing::Message() << "piece " << (&piece - pieces.data()) << " lead " << lead);
        std::vector<wchar_t> out(text.size() + 16);
        long long consumed = 0, produced = 0;
        qmUnicodeConverter cnv;
        ASSERT_TRUE(cnv.ToUnicode(qmENCODING_UTF8, text.data(), text.data() + text.size(), out.data(),
                                  out.data() + out.size(), consumed, produced, nullptr, true));
        bool standIn = consumed != (long long)text.size(), below800 = true, below80 = true, plain = true;
        for (long long k = 0; k < produced; ++k) {
          const uint32_t c = uint32_t(out[size_t(k)]);
          standIn = standIn || IsStandIn(c);
          below800 = below800 && c < 0x800;
          below80 = below80 && c < 0x80;
          plain = plain && c != 0 && c != '\r';
        }
        for (const bool plainLines : {false, true}) {
          size_t characters = 7777;
          const bool shortUtf8 = !standIn && below800 && (plain || !plainLines);
          EXPECT_EQ(IsShortUtf8Bytes(text.data(), text.size(), plainLines, &characters), shortUtf8) << plainLines;
          if (shortUtf8) EXPECT_EQ(characters, size_t(produced));
          if (!plainLines) {
            // The same pass says whether a 0 or a CR stands in the text.
            bool told = !plain;
            EXPECT_EQ(IsShortUtf8Bytes(text.data(), text.size(), false, nullptr, &told), shortUtf8);
            if (shortUtf8) EXPECT_EQ(told, plain);
          }
          EXPECT_EQ(IsAsciiBytes(text.data(), text.size(), plainLines), !standIn && below80 && (plain || !plainLines));
        }
        const bool zero = std::find(text.begin(), text.end(), '\0') != text.end();
        EXPECT_EQ(IsAsciiBytesWithoutZero(text.data(), text.size()), !standIn && below80 && !zero);
      }
    }
  }
}

// The ASCII test of long texts, which take the wide steps where the processor has them, stops
// at any byte from 0x80 up, and with plainLines at a 0 or a CR, wherever it stands: at every
// place of texts just under, at and over the length that takes them, across every step and every
// test of four steps, and in the short rest after the last step.
TEST(TextConverters, AsciiBytesOfLongTextsFindTheirStopAnywhere) {
  for (size_t length : {kAsciiBytesWideMin - 1, kAsciiBytesWideMin, kAsciiBytesWideMin + 1, size_t(287), size_t(383),
                        size_t(384), size_t(415), size_t(519)}) {
    std::string text(length, 'a');
    for (size_t k = 0; k < length; ++k) text[k] = char('a' + k % 26);
    ASSERT_TRUE(IsAsciiBytes(text.data(), length, true)) << length;
    for (const char stop : {'\x80', '\xFF', '\0', '\r', '\x7F', '\n'}) {
      const unsigned char u = static_cast<unsigned char>(stop);
      for (size_t at = 0; at < length; ++at) {
        std::string t = text;
        t[at] = stop;
        for (const bool plainLines : {false, true}) {
          const bool expected = u < 0x80 && !(plainLines && (u == 0 || u == '\r'));
          ASSERT_EQ(IsAsciiBytes(t.data(), length, plainLines), expected)
              << "length " << length << ", byte " << int(u) << " at " << at << ", plain lines " << plainLines;
        }
      }
    }
  }
}

// A converter's units widen eight at a time where none is a surrogate (or a zero that becomes a
// stand-in); a byte at a time, a call never holds eight, so every unit takes the step of its
// own. Both must give the same characters and offsets wherever a pair, a zero, a stand-in of a
// byte the code page does not map, or a character cut at a block's end falls. A stateful code
// page's offsets after a shift sequence depend on where ICU's calls end, so there only the
// characters are compared.
TEST(TextConverters, WidenedBlocksEqualTheUnitByUnitStepAtTheirEdges) {
  ASSERT_TRUE(qmtest::HaveProgram("uconv"));
  const struct {
    int id;
    const char* special;  // UTF-8 of a character the code page holds, put among ASCII letters
    const char* unmapped;  // bytes the code page does not map, or null
  } encodings[] = {
      {5, "\xF0\x9F\x98\x80", nullptr},         // UTF-16LE: a surrogate pair
      {24, "\xF0\x9F\x98\x80", "\xFF"},         // GB18030: a pair from four bytes
      {25, "\xE6\x97\xA5", "\xA0"},              // Shift_JIS: a double-byte character
      {137, "\xE2\x82\xAC", "\x81"},             // windows-1252
      {149, "\xE3\x83\x86", nullptr},             // ISO-2022-JP: shift sequences
  };
  for (const auto& e : encodings) {
    const qmFileEncoding enc = static_cast<qmFileEncoding>(e.id);
    const std::string name = GetICUConverterNameNarrow(enc);
    const std::string special = Uconv(e.special, name), zero = Uconv(std::string(1, '\0'), name);
    ASSERT_FALSE(special.empty()) << name;
    for (size_t length : {7u, 8u, 9u, 16u, 17u, 25u}) {
      for (size_t at = 0; at <= length; at += (at < 18 ? 1 : 7)) {
        std::string letters;
        for (size_t i = 0; i < length; ++i) letters += static_cast<char>('a' + i % 26);
        const std::string head = Uconv(letters.substr(0, at), name), tail = Uconv(letters.substr(at), name);
        std::vector<std::string> inputs = {head + special + tail, head + zero + tail,
                                           head + special + special + tail + zero};
        if (e.unmapped && e.id != 149) inputs.push_back(head + e.unmapped + tail + special);
        for (const std::string& bytes : inputs) {
          for (bool zeroStandIns : {false, true}) {
            SCOPED_TRACE(name + " length " + std::to_string(length) + " at " + std::to_string(at) +
                         (zeroStandIns ? " zero stand-ins" : ""));
            const Decoded one = DecodeStream(enc, bytes, 1, zeroStandIns);
            ASSERT_FALSE(one.text.empty());
            for (size_t block : {size_t(9), size_t(13), size_t(16), bytes.size()}) {
              const Decoded blocks = DecodeStream(enc, bytes, block, zeroStandIns);
              EXPECT_EQ(blocks.text, one.text) << "block " << block;
              if (e.id != 149) {
                EXPECT_EQ(blocks.offsets, one.offsets) << "block " << block;
              }
            }
          }
        }
        std::vector<wchar_t> text;
        std::vector<int> offsets;
        long long consumed = 0, produced = 0;
        const std::string& bytes = inputs.back();
        ASSERT_TRUE(ToUnicode(enc, std::vector<char>(bytes.begin(), bytes.end()), text, consumed, produced,
                              &offsets));
        const Decoded one = DecodeStream(enc, bytes, 1);
        EXPECT_EQ(text, one.text) << name << " at " << at;
        if (e.id != 149) {
          EXPECT_EQ(offsets, one.offsets) << name << " at " << at;
        }
      }
    }
  }
}

namespace {

void IcuStandIns(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  *err = U_ZERO_ERROR;
  for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
    const UChar unit = static_cast<UChar>(qmStandInFirst + static_cast<unsigned char>(codeUnits[i]));
    ucnv_cbToUWriteUChars(args, &unit, 1, i, err);
  }
}

// ICU's own decode of the whole text in one call, every undecodable byte its stand-in: the
// characters and the offsets of their first bytes.
Decoded IcuDecode(qmFileEncoding enc, const std::string& bytes, bool zeroStandIns) {
  Decoded d;
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(GetICUConverterNameNarrow(enc).c_str(), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << enc;
  if (!cnv) return d;
  ucnv_setToUCallBack(cnv, IcuStandIns, nullptr, nullptr, nullptr, &status);
  std::vector<UChar> units(2 * bytes.size() + 16);
  std::vector<int32_t> unitOffsets(units.size());
  UChar* t = units.data();
  const char* s = bytes.data();
  ucnv_toUnicode(cnv, &t, units.data() + units.size(), &s, bytes.data() + bytes.size(), unitOffsets.data(), true,
                 &status);
  EXPECT_TRUE(U_SUCCESS(status)) << enc;
  ucnv_close(cnv);
  const size_t count = static_cast<size_t>(t - units.data());
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = units[i];
    d.offsets.push_back(unitOffsets[i]);
    if ((c & 0xFC00) == 0xD800 && i + 1 < count && (units[i + 1] & 0xFC00) == 0xDC00)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    d.text.push_back(static_cast<wchar_t>(c == 0 && zeroStandIns ? qmZeroStandIn : c));
  }
  return d;
}

// One call of a plain converter over the whole text, with offsets.
Decoded PlainDecode(qmFileEncoding enc, const std::string& bytes, bool zeroStandIns, bool flush) {
  Decoded d;
  std::vector<wchar_t> out(4 * bytes.size() + 16);
  std::vector<int> offs(out.size());
  long long consumed = 0, produced = 0;
  qmUnicodeConverter cnv;
  cnv.SetZeroStandIns(zeroStandIns);
  EXPECT_TRUE(cnv.ToUnicode(enc, bytes.data(), bytes.data() + bytes.size(), out.data(), out.data() + out.size(),
                            consumed, produced, offs.data(), flush));
  d.text.assign(out.begin(), out.begin() + produced);
  d.offsets.assign(offs.begin(), offs.begin() + produced);
  d.leftOver = bytes.size() - static_cast<size_t>(consumed);
  return d;
}

}  // namespace

// Encodings that decode ASCII as itself have their leading ASCII widened without ICU, which
// converts from the first byte of 0x80 or above: every way of decoding gives what ICU gives for
// the whole text. ASCII alone, then characters of each encoding, invalid bytes, a character cut
// by the end, a zero, and blocks whose boundaries fall inside characters, with the answer each
// encoding gets; a stateful or ASCII-incompatible one never takes the widening.
TEST(TextConverters, AsciiHeadOfOtherEncodingsIsWhatIcuDecodes) {
  const std::string ascii = "int main(void) {\r\n\treturn 0; /* ~`|\\ */\n}\n";
  struct Case {
    int id;
    const char* name;
    bool asciiAsItself;
    std::vector<std::string> tails;  // bytes after ASCII: characters, invalid and cut ones
  };
  const std::vector<Case> cases = {
      {10, "ISO-8859-1", true, {"caf\xE9 \xFF\xA0", "\x80\x9F"}},
      {23, "ISO-8859-15", true, {"\xA4 \xBD\xBE", "\xA6x"}},
      {137, "windows-1252", true, {"\x80 \x93q\x94", "\x81\x8D\x90"}},
      {118, "windows-1251", true, {"\xCF\xF0\xE8\xE2\xE5\xF2", "\x98"}},
      {68, "KOI8-R", true, {"\xF0\xD2\xC9\xD7\xC5\xD4", "\xFF"}},
      // The table's Shift_JIS is IBM's, which maps 0x1A, 0x1C and 0x7F to U+001C, U+007F, U+001A.
      {25, "Shift_JIS", false, {"\x93\xFA\x96\x7B abc \xB6\xC0", "\x81\x20z", "\x81\x7F", "\x81", "\xA0\xFD"}},
      {26, "EUC-JP", true, {"\xC6\xFC\xCB\xDC abc \x8E\xB6", "\xA1\x41", "\x8F\xB0", "\xC6"}},
      {24, "GB18030", true, {"\xD6\xD0 \x81\x30\x81\x30 \x95\x32\x82\x36", "\x81\x30\x81", "\x81\x30z", "\xFF\x80"}},
      {27, "Big5", true, {"\xA4\xA4\xA4\xE5 ok", "\xA4\x20", "\xA4", "\x80\xFF"}},
      {149, "ISO-2022-JP", false, {"\x1B$BF|K\\\x1B(B abc", "\x1B$B", "\x1B(Jx\x1B(B", "\x0E\x0F"}},
      {33, "IBM037", false, {"\xC1\xC2", "\xFF"}},
      {78, "EBCDIC 1047", false, {"\x81\x15"}},
      {5, "UTF-16LE", false, {std::string("a\0\xD8", 3)}},
      {6, "UTF-16BE", false, {std::string("\0a\xDC\0", 4)}},
      {7, "UTF-32LE", false, {std::string("a\0\0\0\x00\x00\x11\x00", 8)}},
      {8, "UTF-32BE", false, {std::string("\0\0\0a", 4)}},
  };
  for (const Case& c : cases) {
    const qmFileEncoding enc = static_cast<qmFileEncoding>(c.id);
    EXPECT_EQ(DecodesAsciiAsItself(enc), c.asciiAsItself) << c.name;
    std::vector<std::string> texts = {"", ascii, ascii + ascii + ascii, std::string("ab\0cd", 5) + ascii};
    for (const std::string& tail : c.tails)
      for (const std::string& t : {tail, ascii + tail, ascii + tail + ascii, ascii + std::string(1, '\0') + tail,
                                   std::string(61, 'x') + tail + ascii + tail})
        texts.push_back(t);
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string& bytes = texts[i];
      for (bool zeroStandIns : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " text " + std::to_string(i) + (zeroStandIns ? " zero stand-ins" : ""));
        const Decoded icu = IcuDecode(enc, bytes, zeroStandIns);
        const Decoded whole = PlainDecode(enc, bytes, zeroStandIns, true);
        EXPECT_EQ(whole.text, icu.text);
        EXPECT_EQ(whole.offsets, icu.offsets);
        EXPECT_EQ(whole.leftOver, 0u);
        for (size_t block : {size_t(1), size_t(2), size_t(3), size_t(7), size_t(45)}) {
          const Decoded streamed = DecodeStream(enc, bytes, block, zeroStandIns);
          EXPECT_EQ(streamed.text, icu.text) << "stream, block " << block;
          if (c.id != 149) EXPECT_EQ(streamed.offsets, icu.offsets) << "stream, block " << block;
          if (zeroStandIns) continue;
          // A plain converter a block, the bytes of a cut character handed in again.
          const Decoded carried = DecodeCarryingRest(enc, bytes, block);
          std::vector<wchar_t> text = carried.text;
          std::vector<int> offsets = carried.offsets;
          if (carried.leftOver > 0) {  // the end: a cut character's bytes become stand-ins
            const Decoded rest = PlainDecode(enc, bytes.substr(bytes.size() - carried.leftOver), false, true);
            text.insert(text.end(), rest.text.begin(), rest.text.end());
            for (int o : rest.offsets) offsets.push_back(o + static_cast<int>(bytes.size() - carried.leftOver));
          }
          if (c.id == 149) continue;  // shift states: each block starts in the initial state
          EXPECT_EQ(text, icu.text) << "blocks of " << block;
          EXPECT_EQ(offsets, icu.offsets) << "blocks of " << block;
        }
      }
    }
  }
}

// In every encoding of the table that decodes ASCII as itself, each ASCII byte followed by each
// byte of 0x80 or above (and a byte after that) decodes as ICU decodes it: no ASCII byte is
// taken with a byte after it. Real files, their lines ended by LF and by CR LF, too.
TEST(TextConverters, AsciiHeadEndsWhereIcuWouldTakeItWithTheNextByte) {
  std::vector<std::string> files;
  for (const char* path : {"/usr/include/stdio.h", "/usr/share/common-licenses/GPL-3"}) {
    std::string text = qmtest::ReadFile(path);
    if (text.empty()) continue;
    std::string crlf;
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    files.push_back(text);
    files.push_back(crlf + "\xE9\x81\x40");
  }
  int widened = 0;
  for (const EncodingLookupEntry* e = GetEncodingLookupTable(); e->id != qmENCODING_NONE; ++e) {
    if (GetICUConverterNameNarrow(e->id).empty() || !DecodesAsciiAsItself(e->id)) continue;
    ++widened;
    SCOPED_TRACE(GetICUConverterNameNarrow(e->id));
    for (int b = 1; b < 0x80; b += 3)
      for (int h = 0x80; h < 0x100; ++h) {
        const std::string bytes = std::string("ab") + char(b) + char(h) + "\x40z";
        const Decoded icu = IcuDecode(e->id, bytes, false);
        const Decoded plain = PlainDecode(e->id, bytes, false, true);
        ASSERT_EQ(plain.text, icu.text) << b << " " << h;
        ASSERT_EQ(plain.offsets, icu.offsets) << b << " " << h;
      }
    for (const std::string& file : files) {
      const Decoded icu = IcuDecode(e->id, file, false);
      EXPECT_EQ(PlainDecode(e->id, file, false, true).text, icu.text);
      std::wstring text;
      ASSERT_TRUE(ToUnicode(file.data(), file.size(), e->id, text));
      EXPECT_EQ(text, std::wstring(icu.text.begin(), std::find(icu.text.begin(), icu.text.end(), 0)));
    }
  }
  EXPECT_GT(widened, 20);
}
