// The editor's case rules: the character functions over the table and the Latin-1 arithmetic,
// the table's shape, and capitalise's word starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "qmCaseConversion.h"

namespace {

TEST(CaseConversion, CharacterFunctionsTable) {
  struct Case {
    wchar_t in, upper, lower;
  };
  const Case cases[] = {
      {L'a', L'A', L'a'},          {L'Z', L'Z', L'z'},
      {0xE4, 0xC4, 0xE4},          // ä
      {0xE9, 0xC9, 0xE9},          // é
      {0xFE, 0xDE, 0xFE},          // þ
      {0xDF, 0xDF, 0xDF},          // ß is no letter of either rule
      {0xFF, 0x178, 0xFF},         // ÿ through the table
      {0xD7, 0xD7, 0xD7},          // ×
      {0xF7, 0xF7, 0xF7},          // ÷
      {0x212A, 0x212A, L'k'},      // Kelvin sign
      {0x17F, 0x17F, L's'},        // long s
      {0x3C2, 0x3C2, 0x3C3},       // final sigma: lower to sigma, upper unchanged
      {0x3C3, 0x3A3, 0x3C3},       // sigma: the first row in table order wins
      {0x3B9, 0x399, 0x3B9},       // iota: its capital, not U+0345 or U+1FBE
      {0x3BC, 0x39C, 0x3BC},       // mu: its capital, not the micro sign
      {0x3B2, 0x392, 0x3B2},       // beta, not the symbol U+03D0
      {0x1E61, 0x1E60, 0x1E61},
      {0x444, 0x424, 0x444},       // ф
      {0x10428, 0x10400, 0x10428}, // Deseret
      {L'1', L'1', L'1'},          {L'\'', L'\'', L'\''},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(unsigned(c.in)));
    EXPECT_EQ(CharToUpper(c.in), c.upper);
    EXPECT_EQ(CharToLower(c.in), c.lower);
  }
  EXPECT_FALSE(IsAlpha(0xDF));
  EXPECT_FALSE(IsAlpha(0xD7));
  EXPECT_FALSE(IsAlpha(0xF7));
  EXPECT_TRUE(IsAlpha(0xFF));
  EXPECT_TRUE(IsUpper(0x212A));
  EXPECT_FALSE(IsLower(0x212A));
  EXPECT_TRUE(IsLower(0x3C3));
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE, qmCMD_CAPITALIZE, qmCMD_INVERT_CASE})
    for (wchar_t c : {wchar_t(0xD7), wchar_t(0xF7), wchar_t(0xDF)}) EXPECT_EQ(qmCaseMapChar(command, c, 0), c);
}

TEST(CaseConversion, TableShape) {
  const std::pair<uint32_t, uint32_t> listed[] = {
      {0x00B5, 0x03BC}, {0x017F, 0x0073}, {0x0345, 0x03B9}, {0x03C2, 0x03C3}, {0x03D0, 0x03B2},
      {0x03D1, 0x03B8}, {0x03D5, 0x03C6}, {0x03D6, 0x03C0}, {0x03F0, 0x03BA}, {0x03F1, 0x03C1},
      {0x03F2, 0x03C3}, {0x03F5, 0x03B5}, {0x1E9B, 0x1E61}, {0x1FBE, 0x03B9}};
  std::set<std::pair<uint32_t, uint32_t>> rows;
  std::set<uint32_t> uppers, lowers;
  int n = 0;
  for (const qmCasePair* p = case_conversion_table; p->upper != 0; ++p, ++n) {
    if (n > 0) EXPECT_LT(p[-1].upper, p->upper);
    rows.insert({p->upper, p->lower});
    uppers.insert(p->upper);
    lowers.insert(p->lower);
  }
  EXPECT_EQ(n, qmCASE_TABLE_ROWS);
  for (const auto& pair : listed) {
    EXPECT_TRUE(rows.count(pair)) << std::hex << pair.first;
    EXPECT_EQ(uint32_t(CharToLower(wchar_t(pair.first))), pair.second);
  }
  for (uint32_t u : uppers) EXPECT_FALSE(lowers.count(u)) << std::hex << u << " in both columns";
  for (uint32_t l : lowers) {
    EXPECT_TRUE(IsLower(wchar_t(l))) << std::hex << l;
    EXPECT_TRUE(IsUpper(CharToUpper(wchar_t(l)))) << std::hex << l;
  }
  // Every row's upper member lowers to its lower member; where the lower member has one row
  // (and is no Latin-1 letter, which raises by arithmetic), it raises back.
  for (const qmCasePair* p = case_conversion_table; p->upper != 0; ++p) {
    EXPECT_EQ(uint32_t(CharToLower(wchar_t(p->upper))), p->lower);
    int count = 0;
    for (const qmCasePair* q = case_conversion_table; q->upper != 0; ++q) count += q->lower == p->lower;
    if (count == 1 && p->lower > 0xFF) {
      EXPECT_EQ(uint32_t(CharToUpper(wchar_t(p->lower))), p->upper) << std::hex << p->upper;
    }
  }
}

// Whether two listings of changed runs are the same, run by run.
::testing::AssertionResult SameRuns(const std::vector<qmTextRun>& a, const std::vector<qmTextRun>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " runs against " << b.size();
  for (size_t r = 0; r < a.size(); ++r)
    if (a[r].inAt != b[r].inAt || a[r].inLen != b[r].inLen || a[r].outAt != b[r].outAt || a[r].outLen != b[r].outLen)
      return ::testing::AssertionFailure() << "run " << r << ": " << a[r].inAt << "+" << a[r].inLen << " -> "
                                           << a[r].outAt << "+" << a[r].outLen << " against " << b[r].inAt << "+"
                                           << b[r].inLen << " -> " << b[r].outAt << "+" << b[r].outLen;
  return ::testing::AssertionSuccess();
}

std::wstring CaseLine(int command, const std::wstring& in, qmLineWindow window = {}) {
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  wchar_t previous = 0;
  qmConvertCaseLine(command, in.data(), (long long)in.size(), window, qmConversionTabStops({4}), previous, out,
                    runs);
  return std::wstring(out.begin(), out.end());
}

TEST(CaseConversion, LinesTable) {
  struct Case {
    int command;
    std::wstring in, want;
    qmLineWindow window;
  };
  const Case cases[] = {
      {qmCMD_CAPITALIZE, L"don't o'clock x-ray", L"Don't O'clock X-Ray", {}},
      {qmCMD_CAPITALIZE, L"orld wide", L"Orld Wide", {}},       // a selection inside a word
      {qmCMD_CAPITALIZE, L"don\u2019t", L"Don\u2019T", {}},     // only U+0027 is an apostrophe
      {qmCMD_CAPITALIZE, L"ÉCOLE ÿes", L"École Ÿes", {}},
      {qmCMD_UPPER_CASE, L"straße ×÷", L"STRAßE ×÷", {}},
      {qmCMD_LOWER_CASE, L"ΣΑΣ \u212A", L"σασ k", {}},
      {qmCMD_INVERT_CASE, L"aBc Ä", L"AbC ä", {}},
      {qmCMD_UPPER_CASE, L"abcdefgh", L"abCDEfgh", {0, 2, 5}},        // columns 2..5
      {qmCMD_UPPER_CASE, L"\tabcdef", L"\tabCDef", {0, 6, 8}},         // the tab ends at column 4
  };
  for (const Case& c : cases) EXPECT_EQ(CaseLine(c.command, c.in, c.window), c.want);
}

TEST(CaseConversion, RunsCoverLettersAlreadyInTheirCase) {
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  wchar_t previous = 0;
  const std::wstring in = L"ABC 12 DE";
  qmConvertCaseLine(qmCMD_UPPER_CASE, in.data(), (long long)in.size(), {}, {8}, previous, out, runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].inAt, 0);
  EXPECT_EQ(runs[0].inLen, 3);
  EXPECT_EQ(runs[1].inAt, 7);
  EXPECT_EQ(runs[1].outLen, 2);
  EXPECT_EQ(previous, L'E');
}

// The line conversion against the character rule, for every character up to past the cached
// range and after characters of every kind: letters, marks, an apostrophe, digits, blanks.
TEST(CaseConversion, LineConversionEqualsTheCharacterRuleForEveryCharacter) {
  std::wstring in;
  const wchar_t before[] = {L' ', L'a', L'Q', L'\'', L'1', L'\u00E9', L'\u03A9', L'\u0301', L'\u2019'};
  for (wchar_t b : before)
    for (uint32_t u = 1; u < 0x2400; ++u) {
      in += b;
      in += wchar_t(u);
    }
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE, qmCMD_INVERT_CASE, qmCMD_CAPITALIZE}) {
    SCOPED_TRACE(command);
    const std::wstring out = CaseLine(command, in);
    ASSERT_EQ(out.size(), in.size());
    size_t wrong = 0;
    for (size_t i = 0; i < in.size(); ++i)
      if (out[i] != qmCaseMapChar(command, in[i], i > 0 ? in[i - 1] : 0)) ++wrong;
    EXPECT_EQ(wrong, 0u);
  }
}

// Upper and lower case of lines that mix ASCII stretches with other letters, marks and symbols:
// the whole-line window gives the same text and the same changed runs as a column window that
// still holds every character (the character-by-character path).
TEST(CaseConversion, AsciiStretchesGiveTheTextAndRunsOfTheColumnPath) {
  const std::wstring pieces[] = {L"plain words", L"MIXED Case", L"\u00e9t\u00e9", L"\u03a9mega",
                                 L"x\u0301y",    L"a1b2_c",     L"\t",             L"\u2019s",
                                 L"\U00010428z", L"Zz",         L" ",               L"\u00ff"};
  // Stretches that fill the sixteen-character steps: words longer than a step, the characters
  // just outside the letters, a 0, DEL, and letters whose mapping leaves ASCII or changes it.
  const std::wstring edges[] = {L"abcdefghijklmnopqrstuvwxyz", L"@[`{", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                L"0123456789 -+",              std::wstring(1, L'\0') + L"q\x7f", L"\u00df",
                                L"\u0149n",                      L"\u03c3\u03c2 ",   L"\u0130i\u0131I",
                                L"\u017fs",                      L"x",          L"                  "};
  qmLineWindow whole, columns;
  columns.columnEnd = qmCONVERT_ALL_COLUMNS - 1;
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE}) {
    for (unsigned seed = 0; seed < 400; ++seed) {
      std::wstring line;
      for (unsigned k = 0; k < 1 + seed % 23; ++k)
        line += seed < 200 ? pieces[(seed * 5 + k * k) % 12] : edges[(seed * 7 + k * k * 3) % 12];
      SCOPED_TRACE(std::to_string(command) + " line " + std::to_string(seed));
      std::vector<wchar_t> out[2];
      std::vector<qmTextRun> runs[2];
      int n = 0;
      for (const qmLineWindow& window : {whole, columns}) {
        wchar_t previous = L'q';
        out[n].assign(3, L'#');  // output after earlier lines: runs count from its end
        qmConvertCaseLine(command, line.data(), (long long)line.size(), window, qmConversionTabStops({4}), previous,
                          out[n], runs[n]);
        EXPECT_EQ(previous, line.back());
        ++n;
      }
      EXPECT_TRUE(out[0] == out[1]);
      ASSERT_TRUE(SameRuns(runs[0], runs[1]));
    }
  }
}

// Runs joined over ASCII: the same text, and each joined run is a run of the plain listing or
// several of them in a row with nothing but ASCII other than 0 from the first's start to the
// last's end; two joined runs in a row have some other character between them. Lines mix long
// ASCII words (whole sixteen-character steps), words with other letters inside and across the
// steps, 0, tabs and a column window.
TEST(CaseConversion, JoinedRunsAreThePlainRunsInARowOverAsciiOnly) {
  const std::wstring pieces[] = {L"plain words", L"MIXED Case", L"\u00e9t\u00e9", L"abcdefghijklmnopqrstuvwxyz",
                                 L"x\u0301y",    L"a1b2_c",     L"\t",             L"abcdefghijklmn\u00e9opqrstuvwxyz",
                                 L"\U00010428z", L"Zz",         L" ",               std::wstring(1, L'\0') + L"q\x7f",
                                 L"\u03a9mega",  L"-+0123456789012345678", L"\u2019s", L"ABCDEFGHIJKLMNOPQ\u00ff"};
  qmLineWindow whole, columns, skipped;
  columns.columnEnd = qmCONVERT_ALL_COLUMNS - 1;
  skipped.skip = 3;
  skipped.columnStart = 5;
  skipped.columnEnd = 70;
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE, qmCMD_CAPITALIZE, qmCMD_INVERT_CASE}) {
    for (const qmLineWindow* plain : {&whole, &columns, &skipped}) {
      for (unsigned seed = 0; seed < 300; ++seed) {
        std::wstring line;
        for (unsigned k = 0; k < 1 + seed % 19; ++k) line += pieces[(seed * 7 + k * k * 5 + k) % 16];
        SCOPED_TRACE(std::to_string(command) + " window " + std::to_string(plain - &whole) + " line " +
                     std::to_string(seed));
        qmLineWindow joined = *plain;
        joined.joinAsciiRuns = true;
        std::vector<wchar_t> out[2];
        std::vector<qmTextRun> runs[2];
        wchar_t previous[2] = {L'q', L'q'};
        for (int n = 0; n < 2; ++n) {
          out[n].assign(3, L'#');
          qmConvertCaseLine(command, line.data(), (long long)line.size(), n ? joined : *plain,
                            qmConversionTabStops({4}), previous[n], out[n], runs[n]);
        }
        EXPECT_TRUE(out[0] == out[1]);
        EXPECT_EQ(previous[0], previous[1]);
        auto asciiOnly = [&](long long from, long long to) {
          for (long long c = from; c < to; ++c)
            if (uint32_t(line[size_t(c)]) - 1u >= 0x7Fu) return false;
          return true;
        };
        size_t p = 0;
        for (size_t r = 0; r < runs[1].size(); ++r) {
          const qmTextRun& j = runs[1][r];
          ASSERT_LT(p, runs[0].size());
          EXPECT_EQ(j.inAt, runs[0][p].inAt);
          EXPECT_EQ(j.outAt, j.inAt + 3);
          EXPECT_EQ(j.inLen, j.outLen);
          size_t q = p;
          while (q + 1 < runs[0].size() && runs[0][q + 1].inAt < j.inAt + j.inLen) ++q;
          EXPECT_EQ(j.inAt + j.inLen, runs[0][q].inAt + runs[0][q].inLen);
          if (q > p) EXPECT_TRUE(asciiOnly(j.inAt, j.inAt + j.inLen)) << "run " << r << " joined over other text";
          if (r > 0) {
            const qmTextRun& before = runs[1][r - 1];
            EXPECT_FALSE(asciiOnly(before.inAt, j.inAt + j.inLen)) << "runs " << r - 1 << " and " << r << " not joined";
          }
          p = q + 1;
        }
        EXPECT_EQ(p, runs[0].size());
      }
    }
  }
}

// Upper and lower case of whole lines with joined runs, where a line of ASCII other than 0 is
// decided in one pass and stretches of cached characters beyond ASCII in a loop of their own:
// the same text, runs and last character as the character path (a column window that holds
// every character), for lines of every length across the sixteen-character steps, letters at
// their edges, and one other character (a 0, a letter or mark beyond ASCII) at every place, the
// line's first and last included.
TEST(CaseConversion, AsciiLinesInOnePassEqualTheCharacterPath) {
  const std::wstring pattern = L"Ab1 cD-eF\x7fgh_ijK@[`{zZ  mnOP09qrstUVwxy";
  const wchar_t others[] = {L'\0', L'\u00e9', L'\u03a9', L'\u0301', L'\u2019', wchar_t(0x10428)};
  qmLineWindow whole, columns;
  whole.joinAsciiRuns = columns.joinAsciiRuns = true;
  columns.columnEnd = qmCONVERT_ALL_COLUMNS - 1;
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE}) {
    for (size_t length = 1; length <= 40; ++length) {
      for (size_t shift = 0; shift < 3; ++shift) {
        std::wstring plain;
        for (size_t k = 0; k < length; ++k) plain += pattern[(k + shift * 7) % pattern.size()];
        // Letters only, blanks only, the pattern, and words beyond ASCII with blanks and digits
        // between them; each alone and with another character.
        const std::wstring words = L"\u043f\u0440\u0418\u0432\u0435\u0442 \u043c\u0438\u0440 7 \u03b1\u03b2\u03b3\u00ff\u00d7";
        std::wstring foreign;
        for (size_t k = 0; k < length; ++k) foreign += words[(k + shift) % words.size()];
        const std::wstring lines[] = {plain, std::wstring(length, L'q'), std::wstring(length, L' '), foreign};
        for (const std::wstring& base : lines) {
          for (long long at = -1; at < (long long)length; ++at) {
            for (wchar_t other : others) {
              std::wstring line = base;
              if (at >= 0) line[size_t(at)] = other;
              SCOPED_TRACE(::testing::Message() << "command " << command << " length " << length << " at " << at
                                                << " other " << unsigned(other));
              std::vector<wchar_t> out[2];
              std::vector<qmTextRun> runs[2];
              wchar_t previous[2] = {L'q', L'q'};
              int n = 0;
              for (const qmLineWindow& window : {whole, columns}) {
                out[n].assign(5, L'#');
                runs[n].resize(1);
                qmConvertCaseLine(command, line.data(), (long long)line.size(), window, qmConversionTabStops({4}),
                                  previous[n], out[n], runs[n]);
                ++n;
              }
              ASSERT_TRUE(out[0] == out[1]);
              ASSERT_EQ(previous[0], previous[1]);
              ASSERT_TRUE(SameRuns(runs[0], runs[1]));
              if (at >= 0 || base == foreign) continue;
              // A line without another character: one run, from its first letter to its last.
              const size_t firstLetter = line.find_first_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
              if (firstLetter == std::wstring::npos) {
                EXPECT_EQ(runs[0].size(), 1u);
                continue;
              }
              const size_t lastLetter = line.find_last_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
              ASSERT_EQ(runs[0].size(), 2u);
              EXPECT_EQ(runs[0][1].inAt, (long long)firstLetter);
              EXPECT_EQ(runs[0][1].inLen, (long long)(lastLetter + 1 - firstLetter));
              EXPECT_EQ(runs[0][1].outAt, 5 + (long long)firstLetter);
            }
          }
        }
      }
    }
  }
}

// Upper and lower case of runs of whole lines of ASCII in one pass that marks their letters:
// every byte from 1 to 127 at every place of the 64-byte words (the pattern steps through all of
// them over and over at a stride prime to 64), runs of every length across the steps and the
// word's end, each mapped as the character rule maps it, every letter marked and nothing else,
// every line feed marked in its own words, and the bits past the run's end clear.
TEST(CaseConversion, AsciiMarkingMapsAndMarksEveryByteAtEveryPlace) {
  std::string pattern;
  for (int k = 0; k < 127 * 64; ++k) pattern += char(1 + (k * 37) % 127);
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE}) {
    for (long long count : {0LL, 1LL, 31LL, 32LL, 33LL, 63LL, 64LL, 65LL, 95LL, 127LL, 128LL, 129LL, 1000LL,
                            (long long)pattern.size()}) {
      for (long long from : {0LL, 1LL, 17LL}) {
        if (from + count > (long long)pattern.size()) continue;
        SCOPED_TRACE(::testing::Message() << "command " << command << " count " << count << " from " << from);
        const char* bytes = pattern.data() + from;
        std::string o(size_t(count), '#');
        std::vector<uint64_t> marks(size_t((count + 63) / 64) + 1, ~uint64_t(0)), feeds = marks;
        qmConvertCaseAsciiMarking(command == qmCMD_LOWER_CASE, bytes, count, &o[0], marks.data(), feeds.data());
        for (long long k = 0; k < count; ++k) {
          const wchar_t c = wchar_t(static_cast<unsigned char>(bytes[k]));
          const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
          ASSERT_EQ(wchar_t(static_cast<unsigned char>(o[size_t(k)])), qmCaseMapChar(command, c, 0)) << "byte " << k;
          ASSERT_EQ((marks[size_t(k / 64)] >> (k % 64)) & 1, letter ? 1u : 0u) << "byte " << k;
          ASSERT_EQ((feeds[size_t(k / 64)] >> (k % 64)) & 1, c == L'\n' ? 1u : 0u) << "byte " << k;
        }
        if (count % 64 != 0) EXPECT_EQ(marks[size_t(count / 64)] >> (count % 64), 0u);
        if (count % 64 != 0) EXPECT_EQ(feeds[size_t(count / 64)] >> (count % 64), 0u);
      }
    }
  }
}

// UTF-8 of wide text below U+0800.
std::string CaseTestShortUtf8(const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) {
    const uint32_t u = uint32_t(c);
    if (u < 0x80) {
      bytes += char(u);
    } else {
      bytes += char(0xC0 | (u >> 6));
      bytes += char(0x80 | (u & 0x3F));
    }
  }
  return bytes;
}

// Upper and lower case of lines of UTF-8 of one- and two-byte characters as bytes equal the
// character path (its runs of ASCII joined): every code point from U+0080 to U+07FF alone, after
// and before ASCII letters and blanks, and a few at every place of lines of ASCII across the
// sixteen-byte steps. The bytes are the character path's wherever its text takes the same bytes,
// and refused wherever it does not; the line's span runs from the start of its first run to
// the end of its last.
TEST(CaseConversion, ShortUtf8BytesEqualTheCharacterPath) {
  qmLineWindow window;
  window.joinAsciiRuns = true;
  auto expectSame = [&](int command, const std::wstring& line) {
    std::vector<wchar_t> out;
    std::vector<qmTextRun> runs;
    wchar_t previous = 0;
    qmConvertCaseLine(command, line.data(), (long long)line.size(), window, qmConversionTabStops({4}), previous, out,
                      runs);
    bool wide = false;
    for (wchar_t c : out) wide = wide || uint32_t(c) >= 0x800;
    const std::string bytes = CaseTestShortUtf8(line);
    const std::string want = wide ? std::string() : CaseTestShortUtf8(std::wstring(out.begin(), out.end()));
    std::string o(bytes.size(), '#');
    const bool kept = qmConvertCaseShortUtf8(command == qmCMD_LOWER_CASE, bytes.data(), (long long)bytes.size(), &o[0]);
    EXPECT_EQ(kept, want.size() == bytes.size());
    if (kept) EXPECT_TRUE(o == want);
    long long first = 0, end = 0;
    qmCaseShortUtf8Span(bytes.data(), (long long)bytes.size(), first, end);
    auto bytePlace = [&](long long at) { return (long long)CaseTestShortUtf8(line.substr(0, size_t(at))).size(); };
    if (runs.empty()) {
      EXPECT_EQ(first, -1);
    } else {
      EXPECT_EQ(first, bytePlace(runs.front().inAt));
      EXPECT_EQ(end, bytePlace(runs.back().inAt + runs.back().inLen));
    }
  };
  for (int command : {qmCMD_UPPER_CASE, qmCMD_LOWER_CASE}) {
    for (wchar_t c = 0x80; c < 0x800; ++c) {
      SCOPED_TRACE(::testing::Message() << "command " << command << " U+" << std::hex << unsigned(c));
      const std::wstring one(1, c);
      for (const std::wstring& line : {one, L"ab" + one, one + L" 7", L"Z " + one + L"q ", one + one + L"x" + one})
        expectSame(command, line);
    }
    const wchar_t placed[] = {L'\u043f', L'\u0416', L'\u03c9', L'\u00e9', L'\u00d7', L'\u0131', L'\u017f', L'\u0250'};
    // Letters of two bytes after 48 to 80 characters of ASCII with and without letters (so that
    // the sixteen-byte steps stop at every place): a word of Cyrillic, a blank alone between two
    // words, Greek, a digit, a sign, a letter of ASCII alone between letters of two bytes, a
    // blank alone at the end.
    for (size_t lead = 48; lead <= 80; ++lead)
      for (const wchar_t* filler : {L".", L"a", L"x. 9Q"}) {
        SCOPED_TRACE(::testing::Message() << "command " << command << " lead " << lead << " filler " << filler);
        std::wstring line;
        for (size_t k = 0; k < lead; ++k) line += filler[k % std::wcslen(filler)];
        expectSame(command, line + L"\u043f\u0440\u0438 \u0416\u03b1\u03c9 1 \u00d7\u00e9b\u0444 .");
        expectSame(command, line + L"\u0444" + line + L"\u00e9 ");
      }
    const std::wstring pattern = L"Ab1 cD-eF\x7fgh_ijK@[`{zZ  mnOP09qrstUVwxy";
    for (size_t length = 1; length <= 40; ++length)
      for (size_t at = 0; at < length; ++at) {
        SCOPED_TRACE(::testing::Message() << "command " << command << " length " << length << " at " << at);
        std::wstring line(length, L'\u0444');
        line[at] = L' ';
        expectSame(command, line);
        for (wchar_t c : placed) {
          SCOPED_TRACE(::testing::Message() << "U+" << std::hex << unsigned(c));
          for (size_t k = 0; k < length; ++k) line[k] = pattern[k % pattern.size()];
          line[at] = c;
          expectSame(command, line);
        }
      }
  }
}

}  // namespace
