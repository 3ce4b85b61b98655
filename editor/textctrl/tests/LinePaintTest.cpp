// Line painting and the syntax colouring scan: runs, visible codes, tab stops, pieces in
// their languages, and the colour group every character is painted with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

// The colour group of every painted character ('0' normal text, '1' comments, '3' strings ...);
// '-' for the control's own text colour.
std::string Groups(const TestCtrl& ctrl, const PaintText& pt) {
  std::string out;
  for (const auto& c : PaintedChars(pt))
    out += c.fg == Word(ctrl.textColour) ? '-' : static_cast<char>('0' + (((c.fg >> 8) & 0xFF) - 0x20));
  return out;
}

std::string PaintLine(TestCtrl& ctrl, const std::wstring& line, PaintText* state = nullptr) {
  PaintText local = StartState(ctrl);
  PaintText& pt = state ? *state : local;
  ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
  return Groups(ctrl, pt);
}

std::wstring Text(const PaintText& pt) {
  std::wstring out;
  for (const auto& c : PaintedChars(pt)) out += c.c;
  return out;
}

}  // namespace

TEST(SyntaxColouring, ColourGroupTable) {
  const struct {
    const char* name;
    long long lang;
    bool nest;
    std::wstring line;
    std::string groups;
  } cases[] = {
      {"keyword, gap, number, comment", kC, false, L"int x = 42; // c", "5550000044001111"},
      {"nested comment keeps x inside", kC, true, L"/* /* */ x */ y", "111111111111100"},
      {"unnested comment ends at the first closer", kC, false, L"/* /* */ x */ y", "111111110000000"},
      {"slash star slash opens as the state scanner does", kC, false, L"a /*/ b", "0011111"},
      {"a stray closer lowers the depth as the state scanner does", kC, true, L"x */ /* /* */ y", "000001111111100"},
      {"escaped quote does not close", kC, false, L"s = \"a\\\"b\" + c", "00003333330700"},
      {"second quote inside the first", kC, false, L"c = \"it's\";", "00003333330"},
      {"define painted from its delimiter", kC, false, L"#define X", "666666600"},
      {"marker pair", kC, false, L"a <b> c", "0088800"},
      {"equal marker characters mark only the start", kC, false, L"a |b| c", "0080800"},
      {"a marker does not run over a comment", kC, false, L"a < 3 /* x > y */", "00004011111111111"},
      {"python triple string with quotes inside", kPython, false, L"x = \"\"\"a 'b' \"c\" d\"\"\" # e",
       "0000333333333333333330111"},
      {"python keyword and hash in string", kPython, false, L"def f(): return '#'", "5550000005555550333"},
      {"fortran comment row", kFortran, false, L"C     comment", "1111111111111"},
      {"fortran lower-case comment row", kFortran, false, L"c x", "111"},
      {"fortran digit in the gap is a number", kFortran, false, L"x = 5 ! c", "000040111"},
      {"vb comment", kVb, false, L"Dim x ' c _", "55500011111"},
  };
  for (const auto& c : cases) {
    ScopedWordFiles fake;
    fake.store.langs[c.lang].nest = c.nest;
    TestCtrl ctrl(c.lang);
    EXPECT_EQ(PaintLine(ctrl, c.line), c.groups) << c.name;
  }
}

// In XML and HTML a quote opens a string only inside a tag: attribute values with either quote
// are strings, an apostrophe or a quotation mark in element text, a comment or a CDATA section
// is none, and a tag that goes on in the next line keeps its values strings there. Each case
// paints its lines one after the other, the state going on from line to line.
TEST(SyntaxColouring, MarkupQuotesAreStringsOnlyInsideTags) {
  const struct {
    const char* name;
    long long lang;
    std::vector<std::wstring> lines;
    std::vector<std::string> groups;
  } cases[] = {
      {"values with either quote", kXml, {L"<a x=\"1\" y='2'>t</a>"}, {"00000333000333000000"}},
      {"a quote of the other kind inside a value", kXml, {L"<a x='it\"s'/>"}, {"0000033333300"}},
      {"an apostrophe in element text", kXml,
       {L"<c l=\"ca\">ROM d'Atari</c>", L"<d a=\"1\"/>"}, {"0000033330000000000000000", "0000033300"}},
      {"a quotation mark in element text", kXml, {L"<c>say \"hi</c><d a='x'/>"}, {"000000000000000000033300"}},
      {"quotes in a comment", kXml, {L"<!-- it's \"x\" --><e a='1'/>"}, {"111111111111111110000033300"}},
      {"quotes in a CDATA section", kXml, {L"<![CDATA[ it's ]]><f a='1'/>"}, {"2222222222222222220000033300"}},
      {"the XML declaration", kXml, {L"<?xml version=\"1.0\"?>d'"}, {"00000000000000333330000"}},
      {"an apostrophe in a processing instruction", kXml, {L"<?pi it's ?>", L"<a b='1'/>"},
       {"000000000000", "0000033300"}},
      {"a tag over two lines", kXml, {L"<g a=\"1\"", L" b='x'>it's"}, {"00000333", "00033300000"}},
      {"an apostrophe after a tag over two lines", kXml, {L"<g", L"a='x'>it's", L"<h/>"},
       {"00", "0033300000", "0000"}},
      {"HTML element text", kHtml, {L"<p>don't</p>", L"<b c='x'>"}, {"555000000000", "000003330"}},
      {"an HTML comment", kHtml, {L"<!-- don't -->it's"}, {"111111111111110000"}},
      {"a comment ends a tag it stands in", kXml, {L"<a <!-- c --> 'x'"}, {"00011111111110000"}},
      {"a '<' that begins no tag", kXml, {L"if \"<\" or a < b, 'x'"}, {"00000000000000000000"}},
      {"a document type's declarations one by one", kXml,
       {L"<!DOCTYPE r [", L"<?pi it's ?>", L"<!ENTITY a 'it\"s'>", L"]>it's <a b='1'/>"},
       {"0000000000000", "000000000000", "000000000003333330", "00000000000033300"}},
  };
  for (const auto& c : cases) {
    ScopedWordFiles fake;
    fake.store.langs[kXml].cs.quote2 = L'\'';
    SetString(fake.store.langs[kXml].cs.blockOnAlt, fake.store.langs[kXml].cs.blockOnAltLength, L"<![CDATA[");
    SetString(fake.store.langs[kXml].cs.blockOffAlt, fake.store.langs[kXml].cs.blockOffAltLength, L"]]>");
    fake.store.langs[kXml].multiLineStrings = true;
    fake.store.langs[kHtml].cs.quote2 = L'\'';
    fake.store.langs[kHtml].multiLineStrings = true;
    TestCtrl ctrl(c.lang);
    PaintText pt = StartState(ctrl);
    for (size_t k = 0; k < c.lines.size(); ++k) {
      PaintOneLine(ctrl, c.lines[k], pt);
      EXPECT_EQ(Groups(ctrl, pt), c.groups[k]) << c.name << ", line " << k + 1;
    }
    EXPECT_EQ(pt.ls.flags & (qmSyntax::kString1 | qmSyntax::kString2), 0) << c.name;
  }
}

TEST(SyntaxColouring, LiteralStringsAndQuoteColours) {
  ScopedWordFiles fake;
  fake.store.langs[kC].cs.literalPrefix = L'@';
  fake.store.langs[kC].words[L"'"] = 9;
  fake.store.langs[kC].styles[3] = 2;
  fake.store.langs[kC].styles[9] = 1;
  TestCtrl ctrl(kC);
  // In a literal string the escape character has no effect and a doubled quote stays inside.
  EXPECT_EQ(PaintLine(ctrl, L"s = @\"a\\\"\"b\" + c"), "0000033333330700");
  // A string whose quote character is listed takes that list's colours, with the strings' style.
  PaintText pt = StartState(ctrl);
  EXPECT_EQ(PaintLine(ctrl, L"c = 'x';", &pt), "00009990");
  for (const auto& ch : PaintedChars(pt)) {
    if (((ch.fg >> 8) & 0xFF) == 0x29) {
      EXPECT_EQ(ch.style, 2u);
    }
  }
}

TEST(SyntaxColouring, ContinuedStatesAtTheRowStart) {
  ScopedWordFiles fake;
  TestCtrl ctrl(kC);
  PaintText pt = StartState(ctrl);
  pt.ls.blockComment = 1;
  EXPECT_EQ(PaintLine(ctrl, L"whole row", &pt), "111111111");  // neither opens nor closes
  const auto records = ReadRecords(pt);
  int texts = 0;
  for (const auto& r : records) texts += r.type == mlText;
  EXPECT_EQ(texts, 1);  // one run

  TestCtrl py(kPython);
  PaintText ps = StartState(py);
  ps.ls.flags = qmSyntax::kString1 | qmSyntax::kTriple;
  EXPECT_EQ(PaintLine(py, L"a \" b \"\"\" c", &ps), "33333333300");
  EXPECT_EQ(ps.ls.flags, 0);  // the state went on to the next line closed
  ps = StartState(py);
  ps.ls.flags = qmSyntax::kString1 | qmSyntax::kTriple;
  EXPECT_EQ(PaintLine(py, L"still open", &ps), "3333333333");
  EXPECT_EQ(ps.ls.flags, qmSyntax::kString1 | qmSyntax::kTriple);
}

TEST(SyntaxColouring, LineCommentColumnsAndPrecedingCharacters) {
  ScopedWordFiles fake;
  qmCommentStruct& cs = fake.store.langs[kFortran].cs;
  for (bool& b : cs.precedingChars) b = false;
  cs.precedingChars[0] = true;
  cs.precedingChars[' '] = true;
  TestCtrl ctrl(kFortran);
  EXPECT_EQ(PaintLine(ctrl, L"! a"), "111");  // at column 0 the previous character is 0
  EXPECT_EQ(PaintLine(ctrl, L"x ! a"), "00111");
  EXPECT_EQ(PaintLine(ctrl, L"x! a"), "0000");
  for (bool& b : cs.precedingChars) b = true;
  cs.validColumns[0] = 3;
  cs.validColumns[1] = 3;
  EXPECT_EQ(PaintLine(ctrl, L"  ! a"), "00111");
  EXPECT_EQ(PaintLine(ctrl, L" ! a"), "0000");
}

TEST(SyntaxColouring, PlbCommentRows) {
  ScopedWordFiles fake;
  fake.store.langs[kFortran].type = qmSyntax::PLB_LANG;
  TestCtrl ctrl(kFortran);
  EXPECT_EQ(PaintLine(ctrl, L"+ x"), "111");
  EXPECT_EQ(PaintLine(ctrl, L". x"), "111");
  EXPECT_EQ(PaintLine(ctrl, L"C x"), "000");
}

TEST(LinePainting, VisibleSpacesTabsAndTerminators) {
  ScopedWordFiles fake;
  TestCtrl ctrl;  // no language: one run
  PaintText pt = StartState(ctrl);
  pt.showCodes = true;
  ctrl.LineToML(L"a\tb c\td", 7, pt, ctrl.editor);
  // The tab at column 1 fills 3 columns, the one at column 7 only one; spaces show U+00B7.
  EXPECT_EQ(Text(pt), L"a\x00BB  b\x00B7" L"c\x00BB" L"d");
  EXPECT_EQ(pt.charsDone, 7);
  EXPECT_TRUE(pt.lineComplete);

  pt = StartState(ctrl);
  pt.showCodes = true;
  ctrl.LineToML(L"abc\td", 5, pt, ctrl.editor);  // a tab filling one column is the glyph alone
  EXPECT_EQ(Text(pt), L"abc\x00BB" L"d");

  const struct {
    std::wstring text;
    wchar_t glyph;
  } ends[] = {{L"x\n", 0x00AC}, {L"x\r\n", 0x00B6}, {L"x\r", 0x00B1}, {L"x", 0}};
  for (const auto& e : ends) {
    pt = StartState(ctrl);
    ctrl.PaintPartialLineWithCodes(e.text.c_str() + 1, 0, pt, ctrl.editor, true);
    const std::wstring shown = Text(pt);
    EXPECT_EQ(shown, e.glyph ? std::wstring(1, e.glyph) : std::wstring());
    EXPECT_EQ(pt.charsDone, 0);
  }
}

TEST(LinePainting, TabStopsAndPageBreaks) {
  TestCtrl ctrl;
  ctrl.tabStops = {2, 4, 8};
  const struct {
    int column;
    int cells;
  } tabs[] = {{0, 2}, {3, 3}, {6, 8}, {15, 7}};
  for (const auto& t : tabs) {
    PaintText pt = StartState(ctrl);
    pt.column = t.column;
    ctrl.MyTabbedTextOut(L"\t", 1, pt, ctrl.editor);
    EXPECT_EQ(pt.column, t.column + t.cells) << t.column;
    EXPECT_EQ(pt.x, t.cells * 8);
    EXPECT_TRUE(pt.tabsExpanded);
  }
  PaintText screen = StartState(ctrl);
  ctrl.MyTabbedTextOut(L"\fx", 2, screen, ctrl.editor);
  EXPECT_EQ(Text(screen), L" x");
  PaintText print = StartState(ctrl);
  print.printing = 1;
  ctrl.MyTabbedTextOut(L"\fx", 2, print, ctrl.editor);
  EXPECT_EQ(Text(print), L"\fx");
  EXPECT_EQ(print.x, 0);
}

TEST(LinePainting, PiecesInTheirLanguages) {
  ScopedWordFiles fake;
  TestCtrl ctrl(kHtml);
  PaintText pt = StartState(ctrl);
  const std::wstring line = L"<p>x<script>var y; // c</script>z";
  ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
  // HTML group 5 for "<p>", JavaScript keyword and comment, then HTML again.
  std::string langs;
  for (const auto& c : PaintedChars(pt)) langs += static_cast<char>('0' + ((c.fg & 0xFF) - 0x10));
  EXPECT_EQ(langs, std::string(12, '2') + std::string(11, '3') + std::string(10, '2'));
  EXPECT_EQ(Groups(ctrl, pt), "555000000000555000011110000000000");
  EXPECT_EQ(pt.ls.language, kHtml);

  // Eight switches without an end mark: the rest of the row is in the eighth's language.
  PaintText eight = StartState(ctrl);
  eight.ls.hasSwitches = true;
  const long long langsOf[8] = {kJs, kCss, kJs, kCss, kJs, kCss, kJs, kPython};
  for (int k = 0; k < 8; ++k) eight.ls.switches[k] = {static_cast<int>(langsOf[k]), k + 1};
  eight.syntaxType = kHtml;
  fake.store.PreLoadCommentStruct(kHtml, eight.cs);
  const std::wstring row = L"abcdefghijkl";
  ctrl.PaintPartialLineSyntax(nullptr, row.c_str(), 0, static_cast<long long>(row.size()), eight, ctrl.editor);
  std::string pieceLangs;
  for (const auto& c : PaintedChars(eight)) pieceLangs += static_cast<char>('0' + ((c.fg & 0xFF) - 0x10));
  EXPECT_EQ(pieceLangs, "234343431111");
}

TEST(LinePainting, DocumentMapStopsAtTheRightEdge) {
  ScopedWordFiles fake;
  TestCtrl ctrl(kC);
  PaintText pt = StartState(ctrl);
  const qmPaintRect rect{0, 0, 40, 16};
  pt.rect = &rect;
  const std::wstring line = L"int a; int b; int c; int d;";
  ctrl.PaintPartialLine(nullptr, line.c_str(), 0, static_cast<long long>(line.size()), pt, ctrl.docMap);
  EXPECT_LT(Text(pt).size(), line.size());
  EXPECT_GE(pt.x, 39);
}

TEST(LinePainting, PiecesAfterASwitchStartOutsideCommentsAndStrings) {
  ScopedWordFiles fake;
  TestCtrl ctrl(kHtml);
  PaintText pt = StartState(ctrl);
  pt.ls.blockComment = 1;  // the row starts inside an HTML comment that it closes
  const std::wstring line = L"--> <script>var x";
  ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
  const std::string groups = Groups(ctrl, pt);
  EXPECT_EQ(groups.substr(0, 3), "111");
  EXPECT_EQ(groups.substr(groups.size() - 5), "55500");
}

TEST(LinePainting, PrintingCarriesNestingDepthsFromLineToLine) {
  ScopedWordFiles fake;
  fake.store.langs[kC].nest = true;
  TestCtrl ctrl(kC);
  PaintText pt = StartState(ctrl);
  const std::wstring text = L"/* /* a\nb */ c */ d";
  ASSERT_TRUE(ctrl.TextToML(pt, text.c_str(), static_cast<long long>(text.size()), ctrl.editor));
  // Line two starts one level deep: its first closer does not end the comment.
  EXPECT_EQ(Groups(ctrl, pt), "1111111" "1" "11111111100");
}
