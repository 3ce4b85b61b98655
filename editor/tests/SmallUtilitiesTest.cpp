// CRC-32, build time and the menu hooks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "ByteChunks.h"
#include "ByteCount.h"
#include "ByteOffsets.h"
#include "ByteStops.h"
#include "QmTest.h"
#include "qmfunc.h"

TEST(Crc32, CheckValueAndAgreementWithZlib) {
  const char digits[] = "123456789";
  const auto* p = reinterpret_cast<const wchar_t*>(digits);
  EXPECT_EQ(wxCrc32v(0xFFFFFFFFu, p, 9) ^ 0xFFFFFFFFu, 0xCBF43926u);
  EXPECT_EQ(wxCrc32v(1234u, p, 0), 1234u);
  EXPECT_EQ(wxCrc32v(1234u, p, -3), 1234u);
  EXPECT_EQ(wxCrc32v(1234u, nullptr, 5), 1234u);

  std::mt19937 gen(7);
  for (size_t len : {1u, 3u, 255u, 4096u, 100003u}) {
    std::vector<unsigned char> buf(len);
    for (auto& b : buf) b = static_cast<unsigned char>(gen());
    const unsigned ours =
        wxCrc32v(0xFFFFFFFFu, reinterpret_cast<const wchar_t*>(buf.data()), int(len)) ^
        0xFFFFFFFFu;
    EXPECT_EQ(ours, crc32(0L, buf.data(), uInt(len))) << len;
    // Updating in two pieces gives the same as one pass.
    const size_t half = len / 2;
    unsigned c = wxCrc32v(0xFFFFFFFFu, reinterpret_cast<const wchar_t*>(buf.data()), int(half));
    c = wxCrc32v(c, reinterpret_cast<const wchar_t*>(buf.data() + half), int(len - half));
    EXPECT_EQ(c ^ 0xFFFFFFFFu, ours);
  }
}

TEST(Crc32, TextCoversEveryCharacter) {
  const wchar_t text[] = L"Quillmark \u00e9\u4e2d";
  const unsigned whole = wxCrc32str(0xFFFFFFFFu, text) ^ 0xFFFFFFFFu;
  EXPECT_EQ(whole, crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(wcslen(text) * sizeof(wchar_t))));
  EXPECT_NE(wxCrc32str(0, L"ab"), wxCrc32str(0, L"a\u0162"));
  EXPECT_EQ(wxCrc32str(77u, L""), 77u);
  EXPECT_EQ(wxCrc32str(77u, nullptr), 77u);
}

TEST(SmallUtilities, BuildTimeHasCompilerDateAndTime) {
  const std::string t = GetBuildTime().ToStdString();
  EXPECT_TRUE(std::regex_match(t, std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << t;
}

// The byte count, and the wide count over the same text widened, agree with a plain count at
// every length around their steps, the byte count's last overlapping step and its lane limits
// (255 steps of 16 bytes, 127 of 64), at every alignment, for a value that is often there, one
// that is rare and one that is nearly every character (and, wide, one beyond 16 bits that
// shares the low bits of another).
TEST(ByteCount, AgreesWithAPlainCount) {
  std::string data(64 * 131 * 2, 'x');
  // After the line feeds, only 'x': a lane of the 64-byte steps then gains two each step.
  for (size_t k = 0; k < 2000; k += 3) data[k] = '\n';
  data[7] = data[4100] = char(0xFF);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  std::wstring wide(data.begin(), data.end());
  wide[9] = wide[4001] = wchar_t(0x1000A);
  for (size_t offset : {0, 1, 15}) {
    for (size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 24, 31, 32, 47, 63, 64, 65, 115, 255, 256, 257, 271, 272, 4079, 4080, 4081,
                     8000, 8008, 8127, 8128, 8129, 8191, 8192, 16256, 16300, 16700}) {
      n = std::min(n, data.size() - offset);
      for (unsigned char value : {static_cast<unsigned char>('\n'), static_cast<unsigned char>(0xFF),
                                  static_cast<unsigned char>('x')}) {
        const size_t plain = size_t(std::count(p + offset, p + offset + n, value));
        EXPECT_EQ(CountByte(p + offset, n, value), plain) << offset << " " << n << " " << int(value);
        // The 16-byte form, which the processor's wider steps leave to the last bytes.
        EXPECT_EQ(CountByteSse2(p + offset, n, value), plain) << offset << " " << n << " " << int(value);
      }
      const wchar_t* w = wide.data() + offset;
      for (wchar_t value : {L'\n', wchar_t(0xFF), L'x', wchar_t(0x1000A)})
        EXPECT_EQ(CountWide(w, (long long)n, value), (long long)std::count(w, w + n, value))
            << offset << " " << n << " " << int(value);
    }
  }
}

namespace {

// Texts of the packing's edges (255/256, 0x10A/0x10009, which share low bits with a line end or
// tab, below 0) placed at every position of a step, each again with a tab in it elsewhere.
std::vector<std::wstring> StopSearchTexts() {
  std::vector<std::wstring> texts =
      qmtest::WideEdgeTexts({0, -1, static_cast<wchar_t>(INT32_MIN), 9, 10, 12, 13, L'x', 254, 255, 256, 0x10A, 0x109,
                             0x10009, 0x1000A, 0x7FFF, 0x8000, 0x10FFFF},
                            L'a', 3, 200, 5);
  for (size_t k = 0, n = texts.size(); k < n; ++k) {
    if (texts[k].empty()) continue;
    std::wstring t = texts[k];
    t[(k * 7 + 5) % t.size()] = L'\t';
    texts.push_back(t);
  }
  return texts;
}

// Sets the byte steps take (a line end, a page break, a tab; one character thrice) and sets they
// leave to the four-character steps (0, 255, a character beyond 255 or below 0).
const wchar_t kStopSets[][3] = {{10, 12, 9}, {9, 9, 9}, {10, 10, 9}, {1, 254, 13},
                                {0, 10, 9},  {255, 9, 9}, {10, 0x10A, 9}, {-1, 9, 10}};

long long PlainFirstOf(const std::wstring& t, long long from, long long to, const wchar_t* set) {
  while (from < to && t[from] != set[0] && t[from] != set[1] && t[from] != set[2]) ++from;
  return from;
}

}  // namespace

// The first of three wide characters agrees with a plain search, for every set of kStopSets
// over the edge texts, from every start to several ends.
TEST(ByteCount, FirstOfWideAgreesWithAPlainSearch) {
  const std::vector<std::wstring> texts = StopSearchTexts();
  long long compared = 0;
  for (const auto& set : kStopSets)
    compared += qmtest::ForEachStretch(texts, [&set](const std::wstring& t, long long from, long long to) {
      if (::testing::Test::HasFailure()) return;  // the first difference is enough
      ASSERT_EQ(FirstOfWide(t.data(), from, to, set[0], set[1], set[2]), PlainFirstOf(t, from, to, set))
          << int(set[0]) << " " << int(set[1]) << " " << int(set[2]) << " from " << from << " to " << to;
    });
  EXPECT_GT(compared, 500000);
}

// The scanner that keeps a step's stops for the searches after it finds what a plain search
// finds when it is walked forward as the line breaker walks it: each search from just past the
// stop before (or from the end of the one before, when it found none), ending a span on (1 to
// beyond the text), the text read only up to its end; and from starts inside a kept step, at
// its last character and just past it.
TEST(ByteCount, WideStopScannerWalkedForwardAgreesWithAPlainSearch) {
  const std::vector<std::wstring> texts = StopSearchTexts();
  long long compared = 0;
  for (const auto& set : kStopSets)
    for (const std::wstring& t : texts)
      for (long long span : {1LL, 2LL, 5LL, 15LL, 16LL, 17LL, 40LL, 1000LL})
        for (long long skip : {0LL, 3LL, 14LL}) {
          const long long size = static_cast<long long>(t.size());
          WideStopScanner stops(t.data(), size, set[0], set[1], set[2]);
          for (long long from = 0; from < size;) {
            const long long to = std::min(size, from + span);
            const long long j = stops.Next(from, to);
            ASSERT_EQ(j, PlainFirstOf(t, from, to, set))
                << int(set[0]) << " " << int(set[1]) << " " << int(set[2]) << " from " << from << " to " << to
                << " span " << span << " skip " << skip << " size " << size;
            ++compared;
            from = (j < to ? j + 1 : to) + (compared % 2 ? skip : 0);
          }
        }
  EXPECT_GT(compared, 100000);
}

// The bit count of the last step's mask agrees with a plain count for every 16-bit mask; bits
// above the sixteenth are not counted.
TEST(ByteCount, BitsOfEveryMaskCounted) {
  for (unsigned mask = 0; mask < 0x10000u; ++mask) {
    size_t plain = 0;
    for (unsigned bit = 0; bit < 16; ++bit) plain += (mask >> bit) & 1u;
    ASSERT_EQ(BitsSetIn16(mask), plain) << mask;
    ASSERT_EQ(BitsSetIn16(mask | 0xFFFF0000u), plain) << mask;
  }
}

// Every vector form of the line-start picks this processor runs picks what the plain form
// picks and leaves the same quota and the same bytes walked: empty and short buffers, a buffer
// that ends inside a chunk, the value everywhere, nowhere, only at chunk edges and in a random
// spread, a byte above 0x7F; quotas from none to more than the buffer holds, picks of every
// one, every second, tenth, 63rd and 1000th, and rooms that fill at once, part-way or never.
// The plain form's picks are the bytes' own: each pick is the value, with the quota and the
// spacing passed between.
TEST(ByteChunks, EveryFormAgreesWithThePlainOne) {
  std::mt19937 gen(11);
  std::vector<std::string> inputs = {"", std::string(63, '\n'), std::string(64, '\n'), std::string(1000, 'x'),
                                     std::string(1000, '\n')};
  std::string edges(640, 'x');
  for (size_t k = 0; k < edges.size(); k += 64) edges[k] = edges[k + 63] = '\n';
  inputs.push_back(edges);
  for (int density : {2, 9, 80}) {
    std::string spread(4096 + 37, 'a');
    for (char& c : spread) c = gen() % density == 0 ? '\n' : static_cast<char>(gen() % 2 ? 0xFF : 'a');
    inputs.push_back(spread);
  }
  const char* const* forms = qmByteChunks::Forms();
  ASSERT_NE(forms[0], nullptr);
  for (const std::string& data : inputs) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    for (unsigned char value : {static_cast<unsigned char>('\n'), static_cast<unsigned char>(0xFF)}) {
      for (long long quota : {0LL, 1LL, 9LL, 63LL, 64LL, 500LL, 1LL << 40}) {
        for (long long every : {1LL, 2LL, 10LL, 63LL, 1000LL}) {
          for (size_t room : {size_t(1), size_t(3), size_t(5000)}) {
            long long plainQuota = quota;
            size_t plainUsed = 0;
            std::vector<uint32_t> plainAt(room);
            const size_t plain =
                qmByteChunks::PicksPlain(p, data.size(), value, plainQuota, every, plainAt.data(), room, plainUsed);
            plainAt.resize(plain);
            // The picks are the value's bytes, the quota and then every - 1 passed between them.
            long long pass = quota;
            size_t next = 0;
            for (size_t i = 0; i < plainUsed; ++i) {
              if (p[i] != value) continue;
              if (pass > 0) {
                --pass;
                continue;
              }
              ASSERT_LT(next, plain);
              ASSERT_EQ(plainAt[next++], i + 1);
              pass = every - 1;
            }
            ASSERT_EQ(next, plain);
            ASSERT_EQ(pass, plainQuota);
            ASSERT_TRUE(plainUsed == data.size() || (plain == room && plainAt.back() == plainUsed));
            long long chosenQuota = quota;
            size_t chosenUsed = 0;
            std::vector<uint32_t> chosenAt(room);
            EXPECT_EQ(qmByteChunks::Chosen()(p, data.size(), value, chosenQuota, every, chosenAt.data(), room,
                                             chosenUsed),
                      plain);
            EXPECT_EQ(qmByteChunks::Picks(p, data.size(), value, chosenQuota = quota, every, chosenAt.data(), room,
                                          chosenUsed),
                      plain);
            EXPECT_EQ(chosenQuota, plainQuota);
            EXPECT_EQ(chosenUsed, plainUsed);
            for (const char* const* f = forms; *f; ++f) {
              long long q = quota;
              size_t used = 0, picked = 0;
              std::vector<uint32_t> at(room);
              ASSERT_TRUE(qmByteChunks::PicksWith(*f, p, data.size(), value, q, every, at.data(), room, used, picked))
                  << *f;
              at.resize(picked);
              const std::string where = std::string(*f) + " size " + std::to_string(data.size()) + " quota " +
                                        std::to_string(quota) + " every " + std::to_string(every) + " room " +
                                        std::to_string(room) + " value " + std::to_string(int(value));
              EXPECT_EQ(at, plainAt) << where;
              EXPECT_EQ(q, plainQuota) << where;
              EXPECT_EQ(used, plainUsed) << where;
            }
          }
        }
      }
    }
  }
}

// The stop-byte search finds the first of its values like a plain scan, at every length around
// its 16- and 32-byte steps and at every alignment; a run of bytes is found where a plain search
// finds it, whichever of its bytes leads the search.
TEST(ByteStops, AgreeWithAPlainSearch) {
  std::string data(200, 'x');
  data[3] = '\r';
  data[40] = 'n';
  data[47] = 'N';
  data[95] = '\0';
  data[150] = '\r';
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
  const struct {
    std::string values;
  } cases[] = {{std::string("\r")}, {std::string("nN")}, {std::string("\rnN")}, {std::string("\0z", 2)},
               {std::string("yz")}};
  for (const auto& c : cases) {
    qmByteStops stops;
    ASSERT_TRUE(stops.Set(reinterpret_cast<const unsigned char*>(c.values.data()), int(c.values.size())));
    for (size_t from : {0, 1, 4, 15, 16, 41, 48, 96}) {
      for (size_t to : {0, 16, 31, 32, 33, 47, 48, 63, 64, 95, 96, 151, 200}) {
        if (to < from) continue;
        size_t expected = to;
        for (size_t k = from; k < to; ++k)
          if (c.values.find(char(p[k])) != std::string::npos) {
            expected = k;
            break;
          }
        EXPECT_EQ(stops.Find(p, from, to), expected) << "values " << c.values.size() << " from " << from << " to " << to;
      }
    }
  }
  qmByteStops none;
  EXPECT_FALSE(none.Set(reinterpret_cast<const unsigned char*>("abcde"), 5)) << "more values than it holds";
  EXPECT_EQ(none.Find(p, 0, 200), 200u) << "a search without values passes everything";
}

TEST(ByteOffsets, AgreeWithAPlainScan) {
  // Line feeds on both sides of every 16-byte step, runs of them, a byte equal to the carriage
  // return anywhere (before, inside and after the last feed), and an empty buffer.
  std::string base(100, 'a');
  for (size_t k : {0, 1, 14, 15, 16, 17, 31, 32, 33, 34, 63, 64, 98, 99}) base[k] = '\n';
  struct Case {
    const char* name;
    std::string text;
    int cr;  // where a carriage return is put, -1 for none
  } cases[] = {
      {"feeds only", base, -1},
      {"empty", std::string(), -1},
      {"short", "a\nb\n", -1},
      {"return in the first step", base, 5},
      {"return in a later step", base, 40},
      {"return in the tail", base, 97},
      {"return as the last byte", base, 99},
      {"feeds over several stretches", std::string(9000, 'a') + base + std::string(40, '\n'), -1},
      {"return in a later stretch", std::string(9000, '\n') + base, 9050},
      // Around the 64-byte steps: a return in the second and third step, and in the last byte
      // of one.
      {"return in the second 64-byte step", base + base, 70},
      {"return as the last byte of a 64-byte step", base + base, 127},
      {"return in the third 64-byte step", base + base, 150},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    if (c.cr >= 0) text[size_t(c.cr)] = '\r';
    for (size_t n = 0; n <= text.size(); n += (n < 40 ? 1 : n < 4000 ? 7 : 503)) {
      std::vector<int32_t> expected = {-5};  // what was there before is kept
      bool clean = true;
      for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\r') clean = false;
        if (text[i] == '\n') expected.push_back(int32_t(i + 1));
      }
      if (!clean) expected = {-5};
      std::vector<int32_t> got = {-5};
      EXPECT_EQ(AppendOffsetsAfterByte(reinterpret_cast<const unsigned char*>(text.data()), n, '\n', '\r', got), clean)
          << c.name << " n " << n;
      EXPECT_EQ(got, expected) << c.name << " n " << n;
    }
  }
}

// The line starts under CR, LF and CR LF, as the plain rule gives them: after a feed, and after
// a return that no feed follows, for every length of texts whose returns, feeds and CR LF pairs
// fall on each side of the 64-byte steps, with the step's last byte a return before a feed.
TEST(ByteOffsets, LineStartsUnderEveryLineEndEqualThePlainRule) {
  std::string steps(200, 'a');
  for (const size_t at : {0, 5, 62, 63, 64, 65, 126, 127, 128, 190}) steps[at] = '\r';
  for (const size_t at : {6, 64, 66, 128, 129, 191}) steps[at] = '\n';
  const std::string cases[] = {
      std::string(),
      "\r\n",
      "a\rb\nc\r\nd\n\r",
      steps,
      std::string(130, '\r'),
      std::string(130, '\n'),
      [] {
        std::string t;
        for (int k = 0; k < 80; ++k) t += k % 3 == 0 ? "ab\r\n" : k % 3 == 1 ? "cde\r" : "f\n";
        return t;
      }(),
      std::string("x\0\r\xFF\n", 5) + std::string(120, '\r') + "\n",
      // Each step's only return past its first 16 bytes.
      [] {
        std::string t(200, 'a');
        t[40] = t[100] = t[170] = '\r';
        t[171] = '\n';
        return t;
      }(),
  };
  for (const std::string& text : cases) {
    for (size_t n = 0; n <= text.size(); ++n) {
      std::vector<int32_t> expected = {-5};  // what was there before is kept
      for (size_t i = 0; i + 1 < n; ++i)
        if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) expected.push_back(int32_t(i + 1));
      std::vector<int32_t> got = {-5};
      AppendLineStarts(reinterpret_cast<const unsigned char*>(text.data()), n, '\n', '\r', got);
      EXPECT_EQ(got, expected) << "text of " << text.size() << " bytes, n " << n;
    }
  }
}

// `count` bytes drawn from `alphabet` by a fixed generator started at `seed`.
static std::string DrawnBytes(uint32_t seed, int count, std::string_view alphabet) {
  std::string out;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1103515245u + 12345u;
    out += alphabet[(seed >> 16) % alphabet.size()];
  }
  return out;
}

// Texts of several thousand bytes, past the blocks of steps whose starts are written together:
// drawn returns, feeds and CR LF pairs fall on every side of a block's end.
TEST(ByteOffsets, LineStartsOfLongTextsEqualThePlainRule) {
  const std::string drawn = DrawnBytes(7, 10000, "ab\r\n\n\rcdefghij");
  std::string sparse(9000, 'x');
  for (const size_t at : {4095, 4096, 4159, 4160, 8191, 8192}) sparse[at] = at % 2 ? '\r' : '\n';
  for (const std::string* text : {&drawn, static_cast<const std::string*>(&sparse)}) {
    for (const size_t n : {size_t(64), size_t(65), size_t(4095), size_t(4096), size_t(4097), size_t(4160),
                           size_t(4161), size_t(8192), size_t(8193), size_t(8257), text->size()}) {
      if (n > text->size()) continue;
      std::vector<int32_t> expected = {-5};
      for (size_t i = 0; i + 1 < n; ++i)
        if ((*text)[i] == '\n' || ((*text)[i] == '\r' && (*text)[i + 1] != '\n')) expected.push_back(int32_t(i + 1));
      std::vector<int32_t> got = {-5};
      AppendLineStarts(reinterpret_cast<const unsigned char*>(text->data()), n, '\n', '\r', got);
      EXPECT_EQ(got, expected) << "n " << n;
    }
  }
}

// The last CR or LF of a range, whichever ends the range's last line, against a walk back.
TEST(ByteRun, LastLineBreakAgreesWithAWalkBack) {
  for (const std::string& text : {std::string("ab\ncd\r\nef"), std::string("\r\n\n\r"), std::string("plain text"),
                                 std::string("x\ry\rz\n\r\r"), std::string(70, 'a') + "\r" + std::string(40, 'b') + "\n",
                                 std::string("\n") + std::string(100, 'c') + "\r\n" + std::string(33, 'd')}) {
    for (size_t from = 0; from <= text.size(); ++from)
      for (size_t to = from; to <= text.size(); ++to) {
        size_t want = to;
        for (size_t k = to; k > from; --k)
          if (text[k - 1] == '\n' || text[k - 1] == '\r') {
            want = k - 1;
            break;
          }
        ASSERT_EQ(qmLastLineBreak(text.data(), from, to), want) << "[" << from << ", " << to << ") of " << text.size();
      }
  }
}

TEST(ByteRun, FindsWhatAPlainSearchFinds) {
  // Runs whose rarest byte is often found where the next rarest or a later byte differs.
  const std::string text = "user1@hos user22@host7.ex @host@host9 tail k=v key= key=42 size=1 size=9 size=999";
  for (const char* run : {"@host", "user22", "key=4", "key=", "k", "tail", "=42", "@host9 tail", "absent", "42x",
                          "size=999", "size=99", "e=9", "=9 s", "@host7", "1@h"}) {
    const qmByteRun finder{std::string(run)};
    for (size_t from = 0; from < text.size(); from += 7) {
      const size_t at = text.find(run, from);
      const char* hit = finder.Find(text.data() + from, text.size() - from);
      EXPECT_EQ(hit ? size_t(hit - text.data()) : std::string::npos, at) << run << " from " << from;
    }
  }
  EXPECT_EQ(qmByteRun().Find(text.data(), text.size()), nullptr);
  EXPECT_EQ(qmByteRun("host").Find(text.data(), 3), nullptr) << "shorter than the run";
  EXPECT_EQ(qmByteRun().FindLast(text.data(), text.size()), nullptr);
  EXPECT_EQ(qmByteRun("host").FindLast(text.data(), 3), nullptr) << "shorter than the run";

  // Texts where the rarest byte stands every few places, mostly without the run: the places are
  // then compared a block at a time. Every start and every end of the data, beside find.
  std::string dense = DrawnBytes(12345, 1500, "*_t ab_t *x");
  dense += "*=x*=";  // a run that stands only at the end: each shorter end cuts it
  for (const char* run : {"_t *", "* _t", "t *x", "b_t", "**", "x*_", "_t *x*", "a", "*=x*=", "x*="}) {
    const qmByteRun finder{std::string(run)};
    for (size_t from = 0; from < 200; from += 3) {
      std::vector<size_t> ends = {size_t(700), from + 40, from + 5};
      for (size_t cut = 0; cut < 40; ++cut) ends.push_back(dense.size() - cut);
      for (size_t to : ends) {
        const size_t at = dense.substr(0, to).find(run, from);
        const char* hit = finder.Find(dense.data() + from, to - from);
        EXPECT_EQ(hit ? size_t(hit - dense.data()) : std::string::npos, at) << run << " [" << from << ", " << to << ")";
        // And the last one, looked for from the end.
        const size_t lastAt = dense.substr(from, to - from).rfind(run);
        const char* last = finder.FindLast(dense.data() + from, to - from);
        EXPECT_EQ(last ? size_t(last - dense.data()) : std::string::npos, lastAt == std::string::npos ? lastAt : from + lastAt)
            << run << " last in [" << from << ", " << to << ")";
      }
    }
  }
}

// A run whose places take a letter in both cases (or other bytes) finds the first start where
// every place takes its byte: texts where the two places it looks at first stand often without
// the rest, every start and end of the data, places of one to four bytes.
TEST(ByteSetRun, FindsWhatAPlainSearchFinds) {
  std::string text = DrawnBytes(777, 3000, "cCoOpPyY_\n\xDD");
  text += "CopY";  // a run that stands only at the end: each shorter end cuts it
  auto place = [](const char* bytes) {
    qmByteSetRun::Place p;
    for (const char* b = bytes; *b; ++b) p.set(static_cast<unsigned char>(*b));
    return p;
  };
  const std::vector<std::vector<const char*>> runs = {
      {"cC", "oO", "pP", "yY"}, {"yY", "cC"}, {"pP"}, {"_", "cC", "oO"}, {"cC", "\n", "yY\xDD"}, {"oO", "oO"},
      {"cCoO", "pPyY", "_\n\xDD", "cC"}};
  for (const std::vector<const char*>& names : runs) {
    std::vector<qmByteSetRun::Place> places;
    for (const char* n : names) places.push_back(place(n));
    const qmByteSetRun finder(places);
    auto stands = [&](size_t s) {
      size_t k = 0;
      while (k < places.size() && places[k][static_cast<unsigned char>(text[s + k])]) ++k;
      return k == places.size();
    };
    auto plain = [&](size_t from, size_t to) {
      for (size_t s = from; s + places.size() <= to; ++s)
        if (stands(s)) return s;
      return std::string::npos;
    };
    auto plainLast = [&](size_t from, size_t to) {
      for (size_t s = to; s >= from + places.size(); --s)
        if (stands(s - places.size())) return s - places.size();
      return std::string::npos;
    };
    for (size_t from = 0; from < 300; from += 7) {
      std::vector<size_t> ends = {size_t(1200), from + 40, from + 3};
      for (size_t cut = 0; cut < 40; ++cut) ends.push_back(text.size() - cut);
      for (size_t to : ends) {
        const char* hit = finder.Find(text.data() + from, to - from);
        ASSERT_EQ(hit ? size_t(hit - text.data()) : std::string::npos, plain(from, to)) << names[0] << " [" << from << ", " << to << ")";
        const char* last = finder.FindLast(text.data() + from, to - from);
        ASSERT_EQ(last ? size_t(last - text.data()) : std::string::npos, plainLast(from, to))
            << names[0] << " last in [" << from << ", " << to << ")";
      }
    }
  }
  EXPECT_EQ(qmByteSetRun().Find(text.data(), text.size()), nullptr);
  EXPECT_EQ(qmByteSetRun().FindLast(text.data(), text.size()), nullptr);
  EXPECT_TRUE(qmByteSetRun({place("abcde")}).Empty()) << "a place of more bytes than are looked for at once";
  EXPECT_TRUE(qmByteSetRun({place("a"), qmByteSetRun::Place()}).Empty()) << "a place that takes no byte";
}

// A search's literal run as the bytes its fold matches: with the case ignored each letter stands
// in either case (and only a letter), as it stands otherwise; a character no byte is matched as,
// or one above 0xFF, leaves nothing to look for.
TEST(MatchedRun, FindsTheBytesTheFoldMatches) {
  auto ascii = [](uint32_t u) { return u >= 'A' && u <= 'Z' ? u | 0x20 : u; };
  auto same = [](uint32_t u) { return u; };
  const std::string text = "x key KEY= Key=1 k3y=\xC9t\xE9";
  const struct {
    std::u32string run;
    bool fold;
    size_t first, last;  // npos: not found
    bool folds;
  } rows[] = {
      {U"key=", true, 6, 11, true},
      {U"key=", false, std::string::npos, std::string::npos, false},
      {U"KEY=", false, 6, 6, false},
      {U"=1", true, 14, 14, false},  // no letter: one byte a place
      {U"y=", true, 8, 19, true},
  };
  for (const auto& row : rows) {
    const qmMatchedRun found = row.fold ? qmMatchedRun(row.run, ascii) : qmMatchedRun(row.run, same);
    const char* first = found.Find(text.data(), text.size());
    const char* last = found.FindLast(text.data(), text.size());
    EXPECT_EQ(first ? size_t(first - text.data()) : std::string::npos, row.first) << row.fold;
    EXPECT_EQ(last ? size_t(last - text.data()) : std::string::npos, row.last) << row.fold;
    EXPECT_EQ(found.Folds(), row.folds);
    EXPECT_EQ(found.Size(), row.run.size());
  }
  EXPECT_TRUE(qmMatchedRun(U"KEY", ascii).Empty()) << "no byte folds to a capital";
  EXPECT_TRUE(qmMatchedRun(U"k\u0100", same).Empty()) << "a character above one byte";
  EXPECT_TRUE(qmMatchedRun().Empty());
  EXPECT_EQ(qmMatchedRun().Find(text.data(), text.size()), nullptr);
  // Latin-1 capitals fold as the letters do.
  auto latin1 = [](uint32_t u) { return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? u | 0x20 : u; };
  const qmMatchedRun accented(U"\u00e9t", latin1);
  EXPECT_EQ(accented.Find(text.data(), text.size()), text.data() + 21);
  EXPECT_EQ(accented.FindLast(text.data(), text.size()), text.data() + 21);
}
