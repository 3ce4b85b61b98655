// UTF-16 to UTF-8 runs: where a run stops, what it writes, the tabs it counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korUtf16.h"

namespace {

struct RunResult {
  size_t taken = 0;
  std::string bytes;
  uint64_t tabs = 0;
};

// One run over `units` in the byte order asked, into a room of `room` bytes followed by a guard
// that must stay untouched.
RunResult ConvertRun(const std::u16string& units, bool big, bool lines, size_t room = 4096) {
  std::string in;
  for (const char16_t u : units) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    in += big ? std::string{high, low} : std::string{low, high};
  }
  std::vector<unsigned char> out(room + 64, 0xA5);
  const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
  RunResult r;
  size_t written = 0;
  if (lines)
    r.taken = big ? kor::Utf16ToUtf8LineRun<true>(bytes, units.size(), out.data(), room, written, r.tabs)
                  : kor::Utf16ToUtf8LineRun<false>(bytes, units.size(), out.data(), room, written, r.tabs);
  else
    r.taken = big ? kor::Utf16ToUtf8Run<true>(bytes, units.size(), out.data(), room, written)
                  : kor::Utf16ToUtf8Run<false>(bytes, units.size(), out.data(), room, written);
  EXPECT_LE(written, room);
  for (size_t i = room; i < out.size(); ++i) EXPECT_EQ(out[i], 0xA5) << "byte " << i << " past the room";
  r.bytes.assign(reinterpret_cast<const char*>(out.data()), written);
  return r;
}

std::u16string U(std::initializer_list<char16_t> units) { return std::u16string(units); }

// Each edge case stands after every count of ASCII units and of two-byte characters from 0 to
// 17, so that it falls on each place of a block of eight and of sixteen, and is followed by
// more text: a run of either kind takes the leading text and the case as the table says, in
// both byte orders. `taken` and `utf8` count from the case's start; the line form stops where
// `lineTaken` says, having written the first `lineBytes` bytes of `utf8`, and counts `tabs`.
TEST(Utf16ToUtf8, EdgeCasesAtEveryPlaceOfABlock) {
  struct Case {
    const char* name;
    std::u16string units;
    size_t taken;
    std::string utf8;
    size_t lineTaken;
    size_t lineBytes;
    uint64_t tabs;
  };
  const std::u16string tail = u" and more text after it, past a block of sixteen units";
  const char16_t lead = 0xD83D, trail = 0xDE00;
  const std::vector<Case> cases = {
      {"ASCII", u"plain", 5, "plain", 5, 5, 0},
      {"two bytes", u"\u00e9\u07ff\u0080", 3, "\xC3\xA9\xDF\xBF\xC2\x80", 3, 6, 0},
      {"three bytes", u"\u0800\u20ac\ud7ff\ue000\ufffd", 5, "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD",
       5, 15, 0},
      {"U+0000, U+FFFE and U+FFFF", std::u16string(1, u'\0') + u"\ufffe\uffff", 3,
       std::string("\0\xEF\xBF\xBE\xEF\xBF\xBF", 7), 3, 7, 0},
      {"pair", U({'a', lead, trail, 'b'}), 4, "a\xF0\x9F\x98\x80" "b", 4, 6, 0},
      {"highest pair", U({0xDBFF, 0xDFFF}), 2, "\xF4\x8F\xBF\xBF", 2, 4, 0},
      {"lone lead", U({'a', lead, 'b'}), 1, "a", 1, 1, 0},
      {"lead before a lead", U({lead, lead, trail}), 0, "", 0, 0, 0},
      {"lone trail", U({'a', trail, lead}), 1, "a", 1, 1, 0},
      {"pair after a lone trail", U({trail, lead, trail}), 0, "", 0, 0, 0},
      {"byte-order mark", u"\ufeffx", 2, "\xEF\xBB\xBFx", 0, 0, 0},
      {"tabs", u"a\tb\t\t", 5, "a\tb\t\t", 5, 5, 3},
      {"LF", u"a\nb", 3, "a\nb", 1, 1, 0},
      {"CR LF", u"\r\n", 2, "\r\n", 0, 0, 0},
      {"tab, then a CR", u"\t\u00e9\rx", 4, "\t\xC3\xA9\rx", 2, 3, 1},
  };
  for (const Case& c : cases) {
    for (const char16_t fill : {u'x', u'\u00e9'}) {
      for (size_t lead = 0; lead <= 17; ++lead) {
        const std::u16string before(lead, fill);
        const std::string beforeUtf8 = fill == u'x' ? std::string(lead, 'x') : [&] {
          std::string s;
          for (size_t i = 0; i < lead; ++i) s += "\xC3\xA9";
          return s;
        }();
        const std::u16string units = before + c.units + tail;
        const std::string tailUtf8(tail.begin(), tail.end());
        for (const bool big : {false, true}) {
          const std::string where = std::string(c.name) + (big ? " BE" : " LE") + " after " + std::to_string(lead) +
                                    (fill == u'x' ? " ASCII" : " two-byte");
          const bool whole = c.taken == c.units.size();
          const RunResult plain = ConvertRun(units, big, false);
          EXPECT_EQ(plain.taken, lead + c.taken + (whole ? tail.size() : 0)) << where;
          EXPECT_EQ(plain.bytes, beforeUtf8 + c.utf8 + (whole ? tailUtf8 : "")) << where;
          const bool lineWhole = c.lineTaken == c.units.size();
          const RunResult line = ConvertRun(units, big, true);
          EXPECT_EQ(line.taken, lead + c.lineTaken + (lineWhole ? tail.size() : 0)) << where;
          EXPECT_EQ(line.bytes, beforeUtf8 + c.utf8.substr(0, c.lineBytes) + (lineWhole ? tailUtf8 : "")) << where;
          EXPECT_EQ(line.tabs, c.tabs) << where;
        }
      }
    }
  }
}

// A lead surrogate as the last unit given is cut off, whatever follows it in memory: the run
// stops before it, so that a reader of blocks can join it with the next block's first unit.
TEST(Utf16ToUtf8, PairCutByTheEndOfTheUnitsIsLeft) {
  for (size_t lead = 0; lead <= 17; ++lead) {
    const std::u16string units = std::u16string(lead, u'a') + U({0xD83D, 0xDE00});
    for (const bool big : {false, true}) {
      for (const bool lines : {false, true}) {
        std::u16string cut = units.substr(0, units.size() - 1);
        RunResult r = ConvertRun(cut, big, lines);
        EXPECT_EQ(r.taken, lead) << lead << big << lines;
        EXPECT_EQ(r.bytes, std::string(lead, 'a'));
        r = ConvertRun(units, big, lines);
        EXPECT_EQ(r.taken, lead + 2);
        EXPECT_EQ(r.bytes, std::string(lead, 'a') + "\xF0\x9F\x98\x80");
      }
    }
  }
}

// Runs into a small room, each going on where the last stopped, write the bytes of one run into
// a large room, never past their room; with four bytes of room or more each takes something.
TEST(Utf16ToUtf8, SmallRoomsGiveTheSameBytesInPieces) {
  std::u16string text;
  for (int i = 0; i < 12; ++i)
    text += u"ASCII text, then caf\u00e9 \u20ac\u65e5\u672c \U0001F600 and tabs\t\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9!";
  for (const bool big : {false, true}) {
    for (const bool lines : {false, true}) {
      const RunResult whole = ConvertRun(text, big, lines);
      ASSERT_EQ(whole.taken, text.size());
      for (size_t room = 4; room <= 40; ++room) {
        std::string joined;
        uint64_t tabs = 0;
        for (size_t at = 0; at < text.size();) {
          const RunResult r = ConvertRun(text.substr(at), big, lines, room);
          ASSERT_GT(r.taken, 0u) << "room " << room << " at " << at;
          at += r.taken;
          joined += r.bytes;
          tabs += r.tabs;
        }
        EXPECT_EQ(joined, whole.bytes) << "room " << room << (big ? " BE" : " LE");
        EXPECT_EQ(tabs, whole.tabs) << "room " << room;
      }
      EXPECT_EQ(ConvertRun(text, big, lines, 3).taken, 0u);
    }
  }
}

// Units held in memory in the host's order give what their bytes in that order give.
TEST(Utf16ToUtf8, UnitsInMemoryReadInTheHostsOrder) {
  const std::u16string text = u"line\twith caf\u00e9 and \U0001F600 and an end\n";
  unsigned char out[256];
  size_t written = 0;
  uint64_t tabs = 0;
  const size_t taken = kor::Utf16ToUtf8LineRun(text.data(), text.size(), out, sizeof out, written, tabs);
  const RunResult bytes = ConvertRun(text, kor::kHostBigEndian, true);
  EXPECT_EQ(taken, bytes.taken);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), written), bytes.bytes);
  EXPECT_EQ(tabs, 1u);
}

}  // namespace
