// The per-line tabs and spaces conversions: a table of edge cases, the changed runs handed to the
// undo history, and seeded text against the system's expand and unexpand.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "QmTest.h"
#include "qmColumns.h"
#include "qmTextTransforms.h"

namespace {

std::wstring ConvertLine(int command, const std::wstring& line, const std::vector<long long>& widths,
                         qmLineWindow window = {}, std::vector<qmTextRun>* runsOut = nullptr) {
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  const bool changed = qmConvertTabsSpacesLine(command, line.data(), (long long)line.size(), window,
                                               qmConversionTabStops(widths), out, runs);
  EXPECT_EQ(changed, !runs.empty());
  if (runsOut) *runsOut = runs;
  return std::wstring(out.begin(), out.end());
}

TEST(TextTransforms, TabsAndSpacesTable) {
  const int T = qmCMD_TABS_TO_SPACES, L = qmCMD_SPACES_TO_TABS, A = qmCMD_SPACES_TO_TABS_ALL;
  struct Case {
    int command;
    std::vector<long long> widths;
    std::wstring in, want;
    qmLineWindow window;
  };
  const std::wstring longLine(4095, L'a');
  const Case cases[] = {
      {T, {4}, L"a\tb", L"a   b", {}},
      {A, {4}, L"a   b", L"a\tb", {}},
      {T, {2, 4}, L"\tx", L"  x", {}},
      {T, {2, 4}, L"abc\tx", L"abc   x", {}},        // next stop after column 3 is 6
      {T, {2, 4, 8}, L"\t\t\t\tx", L"              " L"        x", {}},
      {A, {4}, L"abc d", L"abc\td", {}},             // a single space ending a cell
      {L, {4}, L"abc d", L"abc d", {}},              // leading only: stops at the letter
      {A, {4}, L"abc\td", L"abc\td", {}},            // a single tab ending a cell stays
      {A, {4}, L"a      b", L"a\t   b", {}},         // six spaces
      {L, {4}, L"    x    y", L"\tx    y", {}},
      {A, {4}, L"    x    y", L"\tx\t y", {}},
      {A, {8}, L"ab  ", L"ab  ", {}},                // incomplete last cell
      {A, {4}, L" \t x", L"\t x", {}},               // space and tab: one tab
      {A, {4}, L"  \f  x", L"  \f\t x", {}},         // the form feed ends the run
      {L, {4}, L"  \f    x", L"  \f    x", {}},      // and ends the leading form
      {T, {4}, L"\t" + longLine, L"    " + longLine, {}},              // 4,096 characters
      {T, {4}, L"\t" + longLine + L"a", L"\t" + longLine + L"a", {}},  // 4,097: unchanged
      {T, {4}, L"\tab\tcd\tef\tg", L"\tab  cd  ef\tg", {0, 4, 12}},      // a column block
      {T, {4}, L"ab\tcdefgh\tx", L"ab  cdefgh\tx", {0, 0, 6}},          // the block ends amid letters
      {A, {4}, L"\t  x    y    z", L"\t  x\t   y    z", {0, 4, 10}},
      {T, {4}, L"a\tb\tc", L"a\tb   c", {3, 0, qmCONVERT_ALL_COLUMNS}},  // selection mid-line
      {T, {0}, L"a\tb", L"a       b", {}},                            // width 0 reads as 8
      {T, {-3, 2}, L"a\tb\tc", L"a       b c", {}},
      {T, {}, L"\tx", L"        x", {}},
      {T, {70000}, L"a\tb\t", L"a" + std::wstring(69999, L' ') + L"b\t", {}},  // counted room; past the last column
      {T, {4}, L"", L"", {}},
      {30999, {4}, L"a\tb", L"a\tb", {}},                             // not a tabs command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "command " << c.command << " input \"" << std::string(c.in.begin(), c.in.begin() + std::min<size_t>(c.in.size(), 40)) << "\"");
    EXPECT_EQ(ConvertLine(c.command, c.in, c.widths, c.window), c.want);
  }
}

// The widest stop sizes the room a line's tabs are written into: it must be the most cells any
// tab of the list can take, the repeated last width and the widths read as 8 included.
TEST(TextTransforms, WidestStopIsTheMostCellsOfATab) {
  struct Case {
    std::vector<long long> widths;
    long long want;
  };
  const Case cases[] = {
      {{}, 8}, {{4}, 4}, {{2, 4, 8}, 8}, {{9, 3}, 9}, {{3, 0}, 8}, {{-2, 1}, 8}, {{1}, 1}, {{70000, 2}, 70000},
  };
  for (const Case& c : cases) {
    const std::vector<long long> stops = qmConversionTabStops(c.widths);
    EXPECT_EQ(qmWidestTabStop(c.widths), c.want);
    EXPECT_EQ(qmWidestTabStop(stops), c.want);
    long long most = 0;
    for (long long column = 0; column < 3 * 70000; ++column) most = std::max(most, qmTabCells(column, stops));
    EXPECT_EQ(most, c.want);
  }
}

TEST(TextTransforms, RunsNameTheChangedCharacters) {
  std::vector<qmTextRun> runs;
  EXPECT_EQ(ConvertLine(qmCMD_TABS_TO_SPACES, L"a\tb\tc", {4}, {}, &runs), L"a   b   c");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].inAt, 1);
  EXPECT_EQ(runs[0].inLen, 1);
  EXPECT_EQ(runs[0].outAt, 1);
  EXPECT_EQ(runs[0].outLen, 3);
  EXPECT_EQ(runs[1].inAt, 3);
  EXPECT_EQ(runs[1].outAt, 5);
  EXPECT_EQ(runs[1].outLen, 3);
  EXPECT_EQ(ConvertLine(qmCMD_SPACES_TO_TABS_ALL, L"x   y      z", {4}, {}, &runs), L"x\ty\t   z");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].inAt, 1);
  EXPECT_EQ(runs[0].inLen, 3);
  EXPECT_EQ(runs[1].inAt, 5);
  EXPECT_EQ(runs[1].inLen, 3);
  EXPECT_EQ(runs[1].outAt, 3);
  EXPECT_EQ(runs[1].outLen, 1);
  EXPECT_EQ(ConvertLine(qmCMD_SPACES_TO_TABS_ALL, L"abc\td", {4}, {}, &runs), L"abc\td");
  EXPECT_TRUE(runs.empty());
}

// Tabs to spaces one character at a time: the plain form the conversion's in-place writing
// must equal, runs and output positions included.
void TabsToSpacesByCharacter(const std::wstring& line, const qmLineWindow& window, const std::vector<long long>& stops,
                             std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) {
  long long column = 0, i = 0;
  const long long length = (long long)line.size();
  for (; i < length && (i < window.skip || column < window.columnStart); ++i) {
    column += line[i] == L'\t' ? qmTabCells(column, stops) : 1;
    out.push_back(line[i]);
  }
  for (; i < length && column < window.columnEnd; ++i) {
    if (line[i] != L'\t') {
      out.push_back(line[i]);
      ++column;
      continue;
    }
    const long long n = qmTabCells(column, stops);
    runs.push_back({i, 1, (long long)out.size(), n});
    out.insert(out.end(), size_t(n), L' ');
    column += n;
  }
  out.insert(out.end(), line.begin() + i, line.end());
}

TEST(TextTransforms, TabsToSpacesEqualsTheCharacterByCharacterForm) {
  std::mt19937 rng(11);
  const std::vector<std::vector<long long>> lists = {{}, {1}, {4}, {2, 4, 8}, {3, 1, 17}, {0, 5}, {-2}};
  for (int round = 0; round < 4000; ++round) {
    std::wstring line;
    const size_t size = rng() % 5 == 0 ? 4000 + rng() % 200 : rng() % 60;
    while (line.size() < size) {
      const unsigned r = rng() % 10;
      line += r < 3 ? L'\t' : r < 4 ? L' ' : r < 5 ? wchar_t(0x4E00 + rng() % 50) : wchar_t(L'a' + rng() % 26);
    }
    qmLineWindow window;
    if (rng() % 2) {
      window.skip = rng() % 8;
      window.columnStart = rng() % 20;
      window.columnEnd = window.columnStart + rng() % 40;
    }
    const std::vector<long long>& stops = lists[rng() % lists.size()];
    // The frame appends each line after those before it.
    std::vector<wchar_t> out(rng() % 30, L'z'), want = out;
    std::vector<qmTextRun> runs(rng() % 3), wantRuns = runs;
    const size_t runsBefore = runs.size();
    const bool changed = qmConvertTabsSpacesLine(qmCMD_TABS_TO_SPACES, line.data(), (long long)line.size(), window,
                                                 stops, out, runs);
    if (line.size() <= size_t(qmTABS_MAX_LINE)) TabsToSpacesByCharacter(line, window, stops, want, wantRuns);
    else want.insert(want.end(), line.begin(), line.end());
    SCOPED_TRACE(::testing::Message() << "round " << round << " length " << line.size());
    ASSERT_EQ(std::wstring(out.begin(), out.end()), std::wstring(want.begin(), want.end()));
    ASSERT_EQ(runs.size(), wantRuns.size());
    EXPECT_EQ(changed, runs.size() > runsBefore);
    for (size_t k = 0; k < runs.size(); ++k) {
      EXPECT_EQ(runs[k].inAt, wantRuns[k].inAt);
      EXPECT_EQ(runs[k].inLen, wantRuns[k].inLen);
      EXPECT_EQ(runs[k].outAt, wantRuns[k].outAt);
      EXPECT_EQ(runs[k].outLen, wantRuns[k].outLen);
    }
  }
}

// Tabs to spaces of lines whose stretches between tabs fill, end inside and end just past the
// eight-character steps of the copy: tabs at every place of lines of up to 40 characters, one
// and two of them, the line's first and last places included; wide stops and column windows
// that end inside a stretch. Equal to the character form, runs and output positions included.
TEST(TextTransforms, TabsAtEveryPlaceOfTheCopyStepsEqualTheCharacterForm) {
  const std::vector<std::vector<long long>> lists = {{4}, {2, 4, 8}, {1}, {33}, {3, 1, 17}};
  qmLineWindow whole, cut, skipped;
  cut.columnEnd = 13;
  skipped.skip = 2;
  skipped.columnStart = 3;
  skipped.columnEnd = 29;
  for (size_t length = 1; length <= 40; ++length) {
    std::wstring base;
    for (size_t k = 0; k < length; ++k) base += k % 5 == 4 ? wchar_t(0x4E00 + k) : wchar_t(L'a' + k % 26);
    for (size_t a = 0; a <= length; ++a) {
      for (size_t b = a; b <= length; b += 3) {
        std::wstring line = base;
        if (a < length) line[a] = L'\t';
        if (b < length && b != a) line[b] = L'\t';
        for (const auto& stops : lists) {
          for (const qmLineWindow* window : {&whole, &cut, &skipped}) {
            std::vector<wchar_t> out(3, L'z'), want = out;
            std::vector<qmTextRun> runs(1), wantRuns = runs;
            qmConvertTabsSpacesLine(qmCMD_TABS_TO_SPACES, line.data(), (long long)line.size(), *window,
                                    qmConversionTabStops(stops), out, runs);
            TabsToSpacesByCharacter(line, *window, qmConversionTabStops(stops), want, wantRuns);
            SCOPED_TRACE(::testing::Message() << "length " << length << " tabs " << a << "," << b << " stops "
                                              << stops[0] << " window " << (window - &whole));
            ASSERT_EQ(std::wstring(out.begin(), out.end()), std::wstring(want.begin(), want.end()));
            ASSERT_EQ(runs.size(), wantRuns.size());
            for (size_t k = 0; k < runs.size(); ++k) {
              EXPECT_EQ(runs[k].inAt, wantRuns[k].inAt);
              EXPECT_EQ(runs[k].outAt, wantRuns[k].outAt);
              EXPECT_EQ(runs[k].outLen, wantRuns[k].outLen);
            }
          }
        }
      }
    }
  }
}

// The same for lines of ASCII as bytes: tabs at every place of lines of up to 40 bytes across
// the sixteen-byte steps, one and two of them, and a line past the limit (copied). The bytes equal
// the character form and the span runs from its first run to the end of its last, in and out,
// whether the line is all that may be read or readable bytes follow it: a line end, tabs (never
// taken for the line's own) or letters.
TEST(TextTransforms, TabsOfAsciiBytesEqualTheCharacterForm) {
  const std::vector<std::vector<long long>> lists = {{4}, {2, 4, 8}, {1}, {33}, {3, 1, 17}};
  std::vector<std::string> lines;
  for (size_t length = 1; length <= 40; ++length) {
    std::string base;
    for (size_t k = 0; k < length; ++k) base += k % 7 == 6 ? ' ' : char('a' + k % 26);
    for (size_t a = 0; a <= length; ++a)
      for (size_t b = a; b <= length; b += 3) {
        std::string line = base;
        if (a < length) line[a] = '\t';
        if (b < length && b != a) line[b] = '\t';
        lines.push_back(line);
      }
  }
  lines.push_back(std::string(qmTABS_MAX_LINE, 'x') + "\t\ty");
  lines.push_back(std::string(qmTABS_MAX_LINE - 2, 'x') + "\t\t");
  const std::vector<std::string> afters = {"", "\n", std::string(40, '\t'), "\n" + std::string(40, 'z')};
  for (const std::string& line : lines) {
    for (const auto& list : lists)
      for (const std::string& after : afters) {
        const std::vector<long long> stops = qmConversionTabStops(list);
        SCOPED_TRACE(::testing::Message() << "line " << (&line - lines.data()) << " stops " << stops[0] << " after "
                                          << after.size());
        const std::wstring wide(line.begin(), line.end());
        std::vector<wchar_t> want;
        std::vector<qmTextRun> runs;
        qmConvertTabsSpacesLine(qmCMD_TABS_TO_SPACES, wide.data(), (long long)wide.size(), qmLineWindow(), stops, want,
                                runs);
        // The room and a guard past it that the step leaves as it was.
        const size_t room = size_t(qmTabsToSpacesAsciiRoom((long long)line.size(), qmWidestTabStop(stops)));
        std::string o(room + 32, '#');
        qmTextRun span;
        const std::string readable = line + after;
        const long long written = qmTabsToSpacesAsciiBytes(readable.data(), (long long)line.size(),
                                                           (long long)readable.size(), stops, &o[0], span);
        ASSERT_TRUE(o.substr(0, size_t(written)) == std::string(want.begin(), want.end()));
        ASSERT_EQ(o.substr(room), std::string(32, '#'));
        if (runs.empty()) {
          EXPECT_EQ(span.inAt, -1);
          continue;
        }
        EXPECT_EQ(span.inAt, runs.front().inAt);
        EXPECT_EQ(span.inAt + span.inLen, runs.back().inAt + runs.back().inLen);
        EXPECT_EQ(span.outAt, runs.front().outAt);
        EXPECT_EQ(span.outAt + span.outLen, runs.back().outAt + runs.back().outLen);
      }
  }
}

// A run of lines at once equals the step for each line alone: the same lines as above (tabs at
// every place across the sixteen-byte steps, lines of the limit and past it), with empty lines
// between some, joined by LF with and without a last line end, and with readable bytes after the
// run or none; the spans are those of the lines with a tab, at their places in the run.
TEST(TextTransforms, TabsOfAsciiLinesAsOneRunEqualEachLine) {
  std::vector<std::string> lines;
  for (size_t length = 0; length <= 40; ++length) {
    std::string base;
    for (size_t k = 0; k < length; ++k) base += char('a' + k % 26);
    for (size_t a = 0; a <= length; a += 2)
      for (size_t b = a; b <= length; b += 5) {
        std::string line = base;
        if (a < length) line[a] = '\t';
        if (b < length && b != a) line[b] = '\t';
        lines.push_back(line);
      }
  }
  lines.push_back(std::string(qmTABS_MAX_LINE - 2, 'x') + "\t\t");
  lines.push_back("\t" + std::string(qmTABS_MAX_LINE, 'x') + "\t");
  lines.push_back("\t\t");
  const std::vector<std::vector<long long>> lists = {{4}, {2, 4, 8}, {1}, {33}, {3, 1, 17}};
  for (const auto& list : lists)
    for (const bool lastLineEnd : {true, false})
      for (const std::string after : {"", "\t\tmore"}) {
        const std::vector<long long> stops = qmConversionTabStops(list);
        SCOPED_TRACE(::testing::Message() << "stops " << stops[0] << " last line end " << lastLineEnd << " after "
                                          << after.size());
        std::string run, want;
        std::vector<qmLineSpan> wantSpans;
        for (size_t l = 0; l < lines.size(); ++l) {
          const std::string& line = lines[l];
          std::string o(size_t(qmTabsToSpacesAsciiRoom((long long)line.size(), qmWidestTabStop(stops))), '#');
          qmTextRun span;
          const long long written =
              qmTabsToSpacesAsciiBytes(line.data(), (long long)line.size(), (long long)line.size(), stops, &o[0], span);
          if (span.inAt >= 0)
            wantSpans.push_back({(long long)l, (long long)run.size() + span.inAt,
                                 (long long)run.size() + span.inAt + span.inLen, (long long)want.size() + span.outAt,
                                 (long long)want.size() + span.outAt + span.outLen});
          run += line;
          want += o.substr(0, size_t(written));
          if (l + 1 < lines.size() || lastLineEnd) {
            run += '\n';
            want += '\n';
          }
        }
        const std::string readable = run + after;
        const size_t room = size_t(qmTabsToSpacesAsciiLinesRoom((long long)run.size(), qmWidestTabStop(stops)));
        std::string o(room + 32, '#');
        std::vector<qmLineSpan> spans;
        long long lineEnds = -1;
        const long long written = qmTabsToSpacesAsciiLines(readable.data(), (long long)run.size(),
                                                           (long long)readable.size(), stops, &o[0], spans, lineEnds);
        ASSERT_TRUE(o.substr(0, size_t(written)) == want);
        ASSERT_EQ(o.substr(room), std::string(32, '#'));
        EXPECT_EQ(lineEnds, (long long)lines.size() - (lastLineEnd ? 0 : 1));
        ASSERT_EQ(spans.size(), wantSpans.size());
        for (size_t k = 0; k < spans.size(); ++k) {
          EXPECT_EQ(spans[k].line, wantSpans[k].line);
          EXPECT_EQ(spans[k].inAt, wantSpans[k].inAt);
          EXPECT_EQ(spans[k].inEnd, wantSpans[k].inEnd);
          EXPECT_EQ(spans[k].outAt, wantSpans[k].outAt);
          EXPECT_EQ(spans[k].outEnd, wantSpans[k].outEnd);
        }
      }
}

// Seeded lines of words, tabs and runs of two or more blanks (a lone blank ending a cell is the
// one place where the conversion and unexpand differ, covered by the table above).
std::string TransformPeerText(unsigned seed, int lines, size_t longLimit) {
  std::mt19937 rng(seed);
  std::string text;
  for (int l = 0; l < lines; ++l) {
    std::string line;
    const size_t limit = rng() % 6 == 0 ? longLimit : 120;
    while (line.size() < limit && rng() % 12 != 0) {
      switch (rng() % 4) {
        case 0: line += '\t'; break;
        case 1: {
          const int n = 2 + int(rng() % 9);
          for (int k = 0; k < n; ++k) line += rng() % 5 == 0 ? '\t' : ' ';
          break;
        }
        default: line.append(1 + rng() % 7, char('a' + rng() % 26)); break;
      }
    }
    if (!line.empty() && line.back() != ' ' && line.back() != '\t' && rng() % 2) line += rng() % 2 ? "a" : "";
    text += line.substr(0, 4096) + "\n";
  }
  return text;
}

std::string TransformPeerRun(const std::string& command, const std::string& input, const std::string& dir) {
  const std::string in = dir + "/peer-in.txt";
  std::ofstream(in, std::ios::binary) << input;
  FILE* p = ::popen((command + " < '" + in + "'").c_str(), "r");
  if (!p) return "<no peer>";
  std::string out;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string TransformOurs(int command, const std::string& text, const std::vector<long long>& widths) {
  std::string out;
  std::vector<wchar_t> conv;
  std::vector<qmTextRun> runs;
  const std::vector<long long> stops = qmConversionTabStops(widths);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::wstring line(text.begin() + long(at), text.begin() + long(end));
    conv.clear();
    qmConvertTabsSpacesLine(command, line.data(), (long long)line.size(), {}, stops, conv, runs);
    out.append(conv.begin(), conv.end());
    out += '\n';
    at = end + 1;
  }
  return out;
}

// unexpand leaves a lone blank that ends a tab cell (a blank between two other characters) as
// it is; the conversion makes it a tab. This turns unexpand's output into the conversion's.
std::string TransformLoneBlanks(const std::string& text, const std::vector<long long>& widths) {
  const std::vector<long long> stops = qmConversionTabStops(widths);
  std::string out = text;
  long long column = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (c == '\n') {
      column = 0;
      continue;
    }
    const bool lone = c == ' ' && i > 0 && out[i - 1] != ' ' && out[i - 1] != '\n' && i + 1 < out.size() &&
                      out[i + 1] != ' ' && out[i + 1] != '\t';
    const long long width = c == '\t' ? qmTabCells(column, stops) : 1;
    if (lone && qmTabCells(column, stops) == 1) out[i] = '\t';
    column += width;
  }
  return out;
}

// The first line where two texts differ, for a short failure message.
std::string TransformFirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t start = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  auto lineOf = [&](const std::string& t) { return t.substr(start, t.find('\n', start) - start); };
  return "ours:  [" + lineOf(a) + "]\npeer:  [" + lineOf(b) + "]";
}

TEST(TextTransforms, AgreesWithExpandAndUnexpand) {
  const std::string dir = qmtest::MakeTempDir("transforms-peer");
  struct Stops {
    std::vector<long long> widths;
    std::string option;
  };
  const Stops lists[] = {{{4}, "4"}, {{8}, "8"}, {{2, 4, 8}, "2,6,14,+8"}, {{3, 5}, "3,8,+5"}};
  for (unsigned seed : {1u, 2u, 3u}) {
    // Long lines near the 4,096 limit for tabs to spaces; shorter ones where the expanded text
    // is converted back, so that it stays within the limit too.
    const std::string longText = TransformPeerText(seed, 400, 4000);
    const std::string text = TransformPeerText(seed + 100, 400, 400);
    for (const Stops& s : lists) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " stops " + s.option);
      EXPECT_EQ(TransformFirstDifference(TransformOurs(qmCMD_TABS_TO_SPACES, longText, s.widths),
                                         TransformPeerRun("expand -t " + s.option, longText, dir)),
                "");
      const std::string expanded = TransformPeerRun("expand -t " + s.option, text, dir);
      EXPECT_EQ(TransformFirstDifference(TransformOurs(qmCMD_TABS_TO_SPACES, text, s.widths), expanded), "");
      // From spaces: the expanded text (where tabs of one column became lone blanks), and the
      // mixed original.
      for (const std::string* from : {&expanded, &text}) {
        EXPECT_EQ(TransformFirstDifference(
                      TransformOurs(qmCMD_SPACES_TO_TABS_ALL, *from, s.widths),
                      TransformLoneBlanks(TransformPeerRun("unexpand -a -t " + s.option, *from, dir), s.widths)),
                  "");
        EXPECT_EQ(TransformFirstDifference(TransformOurs(qmCMD_SPACES_TO_TABS, *from, s.widths),
                                           TransformPeerRun("unexpand --first-only -t " + s.option, *from, dir)),
                  "");
      }
    }
  }
}

}  // namespace
