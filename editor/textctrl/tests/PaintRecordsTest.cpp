// The paint record writers: the pinned byte format, what they leave out and how they fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

std::string Hex(const PaintText& pt, int bytes) {
  std::string out;
  char b[3];
  for (int i = 0; i < bytes; ++i) {
    snprintf(b, sizeof b, "%02x", pt.data[i]);
    out += b;
  }
  return out;
}

}  // namespace

TEST(PaintRecords, PinnedBytesOfALineAWrapIndentAndARule) {
  ScopedWordFiles fake;
  TestCtrl ctrl;
  ctrl.fileType = kC;
  PaintText pt;
  pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  pt.ls.language = kC;
  pt.ls.stack[0] = kC;
  ASSERT_TRUE(qmTextCtrlCore::AddMLRecord(mlEmpty, pt, 0));
  // "int" is a bold keyword (group 5), then a tab at column 3 (one cell) and a plain word.
  ASSERT_TRUE(ctrl.LineToML(L"int\tx", 5, pt, ctrl.editor));
  ASSERT_TRUE(qmTextCtrlCore::FuncFillWrapML(16, pt));
  ASSERT_TRUE(qmTextCtrlCore::FuncLineML(100, 8, korThemes::Color(0x11, 0x22, 0x33), pt));
  const std::string expected =
      "0800000000000000"                                                  // mlEmpty
      "0c00000002000000" "01000000"                                       // bold
      "1400000001000000" "01010000" "10253000" "ffffff00"                  // keyword colours
      "2400000004000000" "00000000" "03000000" "00000000"                  // "int" at x 0, column 0
      "69000000" "6e000000" "74000000" "00000000"
      "0c00000002000000" "00000000"                                       // back to normal
      "1400000001000000" "01000000" "10203000" "00000000"                  // normal foreground only
      "1c00000004000000" "18000000" "01000000" "03000000" "20000000" "00000000"  // tab: one space
      "1c00000004000000" "20000000" "01000000" "04000000" "78000000" "00000000"  // "x", same colours
      "0c00000005000000" "10000000"                                       // wrap indent 16
      "1400000006000000" "64000000" "08000000" "11223300"                  // rule 100 wide at y 8
      "0000000007000000";                                                 // terminator
  ASSERT_EQ(pt.count + 8, static_cast<int>(expected.size() / 2));
  EXPECT_EQ(Hex(pt, pt.count + 8), expected);
  EXPECT_TRUE(pt.tabsExpanded);
  EXPECT_TRUE(pt.lineComplete);
  EXPECT_EQ(pt.column, 5);
  EXPECT_EQ(pt.x, 40);
}

TEST(PaintRecords, UnchangedColoursAndStylesWriteNothing) {
  PaintText pt;
  const korThemes::Color red(255, 0, 0), white(255, 255, 255);
  pt.ResetLine(red, white);
  EXPECT_TRUE(qmTextCtrlCore::FontOutML(0, pt));  // style 0 right after the reset
  EXPECT_EQ(pt.count, 0);
  EXPECT_TRUE(qmTextCtrlCore::ColorOutML(red, white, pt));
  const int after = pt.count;
  EXPECT_EQ(after, 20);
  EXPECT_TRUE(qmTextCtrlCore::ColorOutML(red, white, pt));
  EXPECT_EQ(pt.count, after);
  EXPECT_TRUE(qmTextCtrlCore::FontOutML(2, pt));
  EXPECT_TRUE(qmTextCtrlCore::FontOutML(2, pt));
  EXPECT_EQ(pt.count, after + 12);
  // A style of 4 or more is refused and writes nothing.
  EXPECT_FALSE(qmTextCtrlCore::FontOutML(4, pt));
  EXPECT_EQ(pt.count, after + 12);
  EXPECT_EQ(pt.lastFontStyle, 2u);
  // An invalid foreground: the record is written with its foreground-present byte 0.
  EXPECT_TRUE(qmTextCtrlCore::ColorOutML(std::nullopt, korThemes::Color(0, 0, 255), pt));
  const auto records = ReadRecords(pt);
  ASSERT_GE(records.size(), 3u);
  const Record& last = records[records.size() - 2];
  EXPECT_EQ(last.type, mlColor);
  EXPECT_EQ(last.words[0], 0x0100u);
  EXPECT_EQ(last.words[2], 0x00FF0000u);
  EXPECT_EQ(records.back().type, mlEnd);
  EXPECT_EQ(records.back().length, 0);
}

TEST(PaintRecords, RefusedRecords) {
  PaintText pt;
  EXPECT_FALSE(qmTextCtrlCore::TextOutML(L"x", 0, 0, 0, pt));
  EXPECT_FALSE(qmTextCtrlCore::AddMLRecord(mlEnd, pt, 0));
  EXPECT_FALSE(qmTextCtrlCore::AddMLRecord(static_cast<mlRecordType>(9), pt, 0));
  EXPECT_EQ(pt.count, 0);
  EXPECT_TRUE(pt.data.empty());
}

TEST(PaintRecords, GrowthAndFailure) {
  const long long saved = qmTextCtrlCore::cfgMaxColumns;
  qmTextCtrlCore::cfgMaxColumns = 4097;
  PaintText pt;
  const std::wstring hundred(100, L'a');
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(hundred.c_str(), 100, 0, 0, pt));
  EXPECT_EQ(pt.data.size(), 4097u);  // the larger of size + 4,097 and 436 + 500
  EXPECT_EQ(pt.count, 424);

  int notices = 0;
  qmTextCtrlCore::outOfMemoryNotice = [&] { ++notices; };
  const std::vector<uint8_t> before = pt.data;
  EXPECT_FALSE(qmTextCtrlCore::ReAllocScreenDataCheck(0x7FFFFF00, 0x1000, pt));
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(pt.data, before);
  EXPECT_EQ(pt.count, 424);
  qmTextCtrlCore::outOfMemoryNotice = nullptr;
  qmTextCtrlCore::cfgMaxColumns = saved;
}

TEST(PaintRecords, StandInsDrawAsSpaceAndReplacementCharacter) {
  TestCtrl ctrl;
  PaintText pt;
  pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  const wchar_t line[] = {L'a', 0xDC00, L'b', 0xDC85, 0xD801, 0, L'c'};
  ctrl.MyTabbedTextOut(line, 7, pt, ctrl.editor);
  const auto chars = PaintedChars(pt);
  ASSERT_EQ(chars.size(), 7u);
  const wchar_t expected[] = {L'a', L' ', L'b', 0xFFFD, 0xFFFD, L' ', L'c'};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(chars[i].c, expected[i]) << i;
  EXPECT_EQ(pt.x, 56);  // measured as drawn: seven cells
  EXPECT_EQ(pt.charsDone, 7);

  // The writer itself lets no stand-in through either.
  PaintText direct;
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(line, 5, 0, 0, direct));
  const auto written = PaintedChars(direct);
  ASSERT_EQ(written.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(written[i].c, expected[i]) << i;
}

TEST(PaintRecords, TextToMLWritesLinesAndTerminatorRuns) {
  ScopedWordFiles fake;
  TestCtrl ctrl;
  ctrl.fileType = kC;
  PaintText pt;
  pt.printing = 1;
  pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  pt.ls.language = kC;
  pt.ls.stack[0] = kC;
  const std::wstring text = L"/* a\r\nb */ int\n\nx\f";
  EXPECT_FALSE(ctrl.TextToML(pt, text.c_str(), 0, ctrl.editor));
  ASSERT_TRUE(ctrl.TextToML(pt, text.c_str(), static_cast<long long>(text.size()), ctrl.editor));
  const auto records = ReadRecords(pt);
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[0].type, mlFont);  // style 0 and the current colours come first
  EXPECT_EQ(records[1].type, mlColor);
  std::wstring all;
  std::string groups;
  for (const auto& c : PaintedChars(pt)) {
    all += c.c;
    groups += c.fg == Word(ctrl.textColour) ? '-' : static_cast<char>('0' + (((c.fg >> 8) & 0xFF) - 0x20));
  }
  EXPECT_EQ(all, text);  // printing keeps terminators and the page-break character
  EXPECT_EQ(groups, "111111111105555500");  // terminator runs keep the colour before them
  EXPECT_EQ(pt.x, 0);  // printing measures nothing
}

// Plain text is taken eight characters at a time: a character that is drawn otherwise (line
// structure, zero, stand-ins, surrogates, values past U+10FFFF, the page-break character) or
// that is merely large, at every place of lines around that size, on screen and in print, is
// still drawn as each character on its own is.
TEST(PaintRecords, EveryCharacterOfABlockDrawnAsOnItsOwn) {
  TestCtrl ctrl;
  const wchar_t page = static_cast<wchar_t>(qmTextCtrlCore::cfgPageChar);
  const struct {
    uint32_t c;
    wchar_t screen, print;
  } kinds[] = {{0x20, L' ', L' '},       {0x1F, 0x1F, 0x1F},       {0, L' ', L' '},
               {L'\n', L' ', L' '},      {L'\r', L' ', L' '},      {0xDC00, L' ', L' '},
               {0xDC85, 0xFFFD, 0xFFFD}, {0xD801, 0xFFFD, 0xFFFD}, {0x110000, 0xFFFD, 0xFFFD},
               {0xD7FF, 0xD7FF, 0xD7FF}, {0xE000, 0xE000, 0xE000}, {0x4E2D, 0x4E2D, 0x4E2D},
               {0x1F600, 0x1F600, 0x1F600}, {static_cast<uint32_t>(page), L' ', page}};
  for (int printing = 0; printing < 2; ++printing)
    for (int length = 1; length <= 20; ++length)
      for (int at = 0; at < length; ++at)
        for (const auto& k : kinds) {
          std::vector<wchar_t> line(static_cast<size_t>(length));
          for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = static_cast<wchar_t>(L'a' + i % 26);
          line[static_cast<size_t>(at)] = static_cast<wchar_t>(k.c);
          PaintText pt;
          pt.printing = printing;
          pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
          ctrl.MyTabbedTextOut(line.data(), length, pt, ctrl.editor);
          const auto chars = PaintedChars(pt);
          ASSERT_EQ(chars.size(), static_cast<size_t>(length));
          for (int i = 0; i < length; ++i) {
            const wchar_t want = i == at ? (printing ? k.print : k.screen) : line[static_cast<size_t>(i)];
            EXPECT_EQ(chars[static_cast<size_t>(i)].c, want) << printing << " " << length << " " << at << " " << k.c;
          }
          PaintText direct;
          ASSERT_TRUE(qmTextCtrlCore::TextOutML(line.data(), length, 0, 0, direct));
          const auto written = PaintedChars(direct);
          ASSERT_EQ(written.size(), static_cast<size_t>(length));
          const wchar_t record = k.c == 0xDC00 ? L' ' : (k.c >= 0xD800 && k.c <= 0xDFFF) || k.c > 0x10FFFF ? 0xFFFD
                                                                                                             : static_cast<wchar_t>(k.c);
          EXPECT_EQ(written[static_cast<size_t>(at)].c, record) << length << " " << at << " " << k.c;
        }
}
