// The printed pages without a printer: a real file read through the document and the control
// core into paint records, laid out on a fixed-pitch canvas (8 px a character, 16 px a line)
// whose print area is exactly 100 characters wide. Wrapping and its break points, cut lines,
// indented continuations, line numbers, page breaks, folded lines, the pieces the file is read
// in, pages printed out of order, and the header and footer codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../textctrl/tests/TextCtrlFakes.h"
#include "DocumentFakes.h"
#include "qmColumns.h"
#include "qmPrintLayout.h"
#include "qmViewCore.h"
#include "qmViewPrintSource.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

// Every character 8 px wide in every font; what is drawn is kept per font.
class PrintFixedCanvas : public qmPrintCanvas {
 public:
  struct Text {
    int font, x, y;
    std::wstring text;
  };
  std::vector<Text> drawn;
  std::vector<std::vector<int>> lines;  // x1, y1, x2, y2
  int font = kNormal;
  // A 'W' two cells wide: the canvas measures as a proportional font, every other character as before.
  bool wideW = false;
  double cell = 8;  // a character's width
  bool SelectFont(int f) override {
    if (f < 0 || f > 5) return false;
    font = f;
    return true;
  }
  double TextWidth(const wchar_t* text, size_t count) override {
    return cell * count + (wideW ? cell * std::count(text, text + count, L'W') : 0);
  }
  double CharHeight() override { return 16; }
  double AverageCharWidth() override { return 8; }
  void SetTextForeground(uint32_t) override {}
  void SetTextBackground(uint32_t) override {}
  void DrawText(const wchar_t* text, size_t count, int x, int y) override {
    drawn.push_back({font, x, y, std::wstring(text, count)});
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { lines.push_back({x1, y1, x2, y2}); }
};

// The source that also counts the pieces it was asked for.
class PrintCountingSource : public qmViewPrintSource {
 public:
  using qmViewPrintSource::qmViewPrintSource;
  std::vector<std::pair<long long, long long>> pieces;  // start, end
  std::vector<wxString> errors;
  bool failReads = false;
  long long pieceBytes = 0;  // above 0: the file is read in pieces of at most this many bytes
  bool GetPrintText(long long maxBytes, long long& start, long long& end, PaintText& paint, bool& failed) override {
    if (pieceBytes > 0) maxBytes = std::min(maxBytes, pieceBytes);
    if (failReads && start > 0) {
      failed = true;
      end = start;
      return false;
    }
    const bool ok = qmViewPrintSource::GetPrintText(maxBytes, start, end, paint, failed);
    pieces.emplace_back(start, end);
    return ok;
  }
};

// One printed line: where it begins and its text (runs of one y joined in x order).
struct PrintedLine {
  int x;
  std::wstring text;
  bool operator==(const PrintedLine& o) const { return x == o.x && text == o.text; }
};
void PrintTo(const PrintedLine& line, std::ostream* os) {
  *os << line.x << " \"" << std::string(line.text.begin(), line.text.end()) << "\"";
}

struct PrintFixture {
  TestDocument doc;
  qmViewHost host;
  qmViewCore core{&doc, host};
  textctrl_test::TestCtrl ctrl;
  std::unique_ptr<PrintCountingSource> source;
  PrintFixedCanvas canvas;
  std::unique_ptr<qmPrintLayout> layout;
  qmPrintSettings settings;
  qmPrintPaper paper;

  explicit PrintFixture(const std::string& content, bool hex = false) {
    const std::string dir = MakeTempDir("printout");
    WriteFile(dir + "/f.txt", content);
    EXPECT_TRUE(doc.Open(dir + "/f.txt"));
    source.reset(new PrintCountingSource(core, ctrl, hex, -1, false));
    source->headerPath = L"/data/f.txt";
    source->headerName = L"f.txt";
    source->headerTime = 0;
    source->showError = [this](const wxString& m) { source->errors.push_back(m); };
    // 8 px a millimetre; 10 mm margins on a 120 mm wide page: 800 px of text.
    settings.scaleInch = false;
    settings.leftMargin = settings.rightMargin = 10000;
    settings.topMargin = 15000;
    settings.bottomMargin = 10000;
    settings.headerFormat = L"File: &f  %x, %X";
    settings.footerFormat = L"&rPage: &p";
    paper.widthMM = 120;
    paper.heightMM = 100;
    paper.pixelsPerMM = 8;
  }
  void Start() {
    layout.reset(new qmPrintLayout(*source, canvas));
    layout->Init(settings, paper, 0, 0xFFFFFF, false);
    layout->Paginate();
  }
  // The body lines of one page printed on its own, from a fresh canvas.
  std::vector<PrintedLine> Page(int page) {
    canvas.drawn.clear();
    layout->PrintPage(page);
    return BodyLines();
  }
  // The body lines of every page, in order.
  std::vector<PrintedLine> AllPages() {
    std::vector<PrintedLine> all;
    for (int page = 1; page <= layout->TotalPages(); ++page) {
      const auto lines = Page(page);
      all.insert(all.end(), lines.begin(), lines.end());
    }
    return all;
  }
  std::vector<PrintedLine> BodyLines() const {
    std::map<int, std::map<int, std::wstring>> rows;
    for (const auto& t : canvas.drawn)
      if (t.font != qmPrintCanvas::kHeader && t.font != qmPrintCanvas::kLineNumber) rows[t.y][t.x] += t.text;
    std::vector<PrintedLine> out;
    for (const auto& row : rows) {
      PrintedLine line{row.second.begin()->first, L""};
      for (const auto& run : row.second) line.text += run.second;
      out.push_back(line);
    }
    return out;
  }
  // Line numbers drawn on the page, by y.
  std::map<int, std::wstring> Numbers() const {
    std::map<int, std::wstring> out;
    for (const auto& t : canvas.drawn)
      if (t.font == qmPrintCanvas::kLineNumber) out[t.y] = t.text;
    return out;
  }
  std::vector<std::wstring> HeaderTexts() const {
    std::vector<std::wstring> out;
    for (const auto& t : canvas.drawn)
      if (t.font == qmPrintCanvas::kHeader) out.push_back(t.text);
    return out;
  }
};

std::wstring PrintWide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The wrap settings from bits: 1 wrap, 2 hyphen breaks, 4 indented continuations.
void PrintSetWrapFlags(PrintFixture& f, int flags) {
  f.settings.wrapText = flags & 1;
  f.settings.breakHyphens = flags & 2;
  f.settings.autoIndentWrapped = flags & 4;
}

// The printout of a C text with highlighting on.
void PrintHighlightC(PrintFixture& f) {
  f.ctrl.fileType = textctrl_test::kC;
  f.source.reset(new PrintCountingSource(f.core, f.ctrl, false, textctrl_test::kC, true));
}

// Every character the printout paints, with its colour and style, read in pieces of `piece`
// bytes (line ends are not drawn).
std::vector<std::tuple<wchar_t, uint32_t, uint32_t>> PrintPaintedInPieces(PrintFixture& f, long long piece) {
  PaintText paint;
  f.source->InitPaintStruct(paint, 0, 0xFFFFFF);
  std::vector<std::tuple<wchar_t, uint32_t, uint32_t>> out;
  long long start = f.source->StartPos();
  while (start < f.source->FileSize()) {
    long long end = start;
    bool failed = false;
    const bool ok = f.source->GetPrintText(piece, start, end, paint, failed);
    EXPECT_FALSE(failed);
    if (ok)
      for (const auto& c : textctrl_test::PaintedChars(paint))
        if (c.c != L'\r' && c.c != L'\n') out.emplace_back(c.c, c.fg, c.style);
    if (end <= start) break;
    start = end;
  }
  return out;
}

// Two started printouts give the same number of pages and the same lines on each.
::testing::AssertionResult PrintSamePages(PrintFixture& a, PrintFixture& b) {
  if (a.layout->TotalPages() != b.layout->TotalPages())
    return ::testing::AssertionFailure() << a.layout->TotalPages() << " pages against " << b.layout->TotalPages();
  for (int page = 1; page <= a.layout->TotalPages(); ++page) {
    const auto one = a.Page(page), other = b.Page(page);
    if (one != other) {
      size_t k = 0;
      while (k < one.size() && k < other.size() && one[k] == other[k]) ++k;
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "page " << page << " line " << k << ": ";
      failure << (k < one.size() ? std::string(one[k].text.begin(), one[k].text.end()) : "(none)") << " | ";
      return failure << (k < other.size() ? std::string(other[k].text.begin(), other[k].text.end()) : "(none)");
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PrintoutLayout, PrintAreaIsAHundredCharacters) {
  PrintFixture f("x\n");
  f.Start();
  EXPECT_EQ(f.layout->Left(), 80);
  EXPECT_EQ(f.layout->Right() - f.layout->Left(), 800);
}

TEST(PrintoutLayout, LongLinesBreakWhereTheyShould) {
  struct Case {
    const char* name;
    std::string text;
    bool wrap, hyphens, indent;
    std::vector<std::string> lines;
    std::vector<int> xs;  // left edge of each line, from the text start (-1: not checked)
  };
  const std::string a93(93, 'a'), a95(95, 'a'), a97(97, 'a'), a100(100, 'a');
  const std::vector<Case> cases = {
      {"exact width stays whole", a100 + "\nz", true, false, false, {a100, "z"}, {}},
      {"one more wraps after the last blank", a95 + " bcdef\n", true, false, false, {a95 + " ", "bcdef"}, {}},
      {"else after the last comma", a97 + ",bcd\n", true, false, false, {a97 + ",", "bcd"}, {}},
      {"else after a period", a97 + ".bcd\n", true, false, false, {a97 + ".", "bcd"}, {}},
      {"a hyphen breaks with hyphen breaks on", a97 + "-bcd\n", true, true, false, {a97 + "-", "bcd"}, {}},
      {"a hyphen is a letter with them off", a97 + "-bcd\n", true, false, false, {a97 + "-bc", "d"}, {}},
      {"without any, just before the overflow", a100 + "bc\n", true, false, false, {a100, "bc"}, {}},
      {"a blank at the cut is dropped", a100 + " bc\n", true, false, false, {a100, "bc"}, {}},
      {"wrap off cuts at the edge", a100 + "bcd efg\nnext\n", false, false, false, {a100, "next"}, {}},
      {"indented continuation", "    " + a93 + " bcd\n", true, false, true, {"    " + a93 + " ", "bcd"}, {0, 32}},
      {"no indent with it off", "    " + a93 + " bcd\n", true, false, false, {"    " + a93 + " ", "bcd"}, {0, 0}},
  };
  for (const Case& c : cases) {
    PrintFixture f(c.text);
    f.settings.wrapText = c.wrap;
    f.settings.breakHyphens = c.hyphens;
    f.settings.autoIndentWrapped = c.indent;
    f.Start();
    const auto lines = f.Page(1);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, PrintWide(c.lines[i])) << c.name << " line " << i;
      if (i < c.xs.size()) {
        EXPECT_EQ(lines[i].x - 80, c.xs[i]) << c.name << " line " << i;
      }
    }
  }
}

// A fixed-pitch font lays a line out a run at a time (with cells of whole pixels, the characters
// that fit counted at once and the break points looked up from the run's end); a proportional one
// measures every character. On text without the one character whose width tells them apart, both
// give the same pages: wraps at blanks, commas, periods, hyphens and arrows, cut lines, indented
// continuations, form feeds and both line ends, over pages and the pieces the file is read in;
// with whole cells and with cells of a fraction of a pixel.
TEST(PrintoutLayout, FixedPitchLaysOutAsTheMeasuredCharacters) {
  std::string mixed;
  for (int i = 0; i < 3000; ++i) {
    mixed += std::string(static_cast<size_t>(i * 37 % 130), 'a' + i % 26);
    mixed += i % 7 == 0 ? " x->y, z.q;r-s\t" : i % 5 == 0 ? "    lead " : " ";
    mixed += i % 11 == 0 ? "\r\n" : i % 97 == 0 ? "\f" : "\n";
  }
  // Long runs without a blank, their break points anywhere on the line.
  std::string unbroken;
  const std::string marks = "abc,de.fg;hi-jk->lmn";
  for (int i = 0; i < 2000; ++i) {
    for (int k = 0, n = i * 53 % 230; k < n; ++k) unbroken += marks[static_cast<size_t>((i + k) % marks.size())];
    unbroken += i % 3 ? "\n" : " q\n";
  }
  const std::string a97(97, 'a');
  const std::vector<std::string> texts = {mixed, unbroken, a97 + "->bc\n", a97 + "-bcd\n" + a97 + ",bcd\n" + a97 + ";bcd\n",
                                          "    " + a97 + " bcd\n"};
  for (const double cell : {8.0, 7.5}) {
    for (const std::string& text : texts) {
      for (int flags = 0; flags < 8; ++flags) {
        PrintFixture fixed(text), measured(text);
        for (PrintFixture* f : {&fixed, &measured}) {
          PrintSetWrapFlags(*f, flags);
          f->canvas.cell = cell;
        }
        measured.canvas.wideW = true;
        fixed.Start();
        measured.Start();
        ASSERT_TRUE(PrintSamePages(fixed, measured)) << "cell " << cell << " flags " << flags;
      }
    }
  }
}

TEST(PrintoutLayout, LineNumbersOnFirstLinesOnly) {
  PrintFixture f("one\n\n" + std::string(120, 'w') + "\nlast");
  f.settings.lineNumbers = true;
  f.Start();
  const int top = static_cast<int>(f.layout->Top());
  const auto lines = f.Page(1);
  const auto numbers = f.Numbers();
  // Line 2 is empty and still numbered; line 3 wraps, its continuation has none.
  const std::map<int, std::wstring> expected = {
      {top, L"     1"}, {top + 16, L"     2"}, {top + 32, L"     3"}, {top + 64, L"     4"}};
  EXPECT_EQ(numbers, expected);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].x, 80 + f.layout->LineNumberWidth());
  EXPECT_EQ(f.layout->LineNumberWidth(), 7 * 8 + 2);
}

TEST(PrintoutLayout, FormFeedStartsAPageAndFoldedLinesKeepTheirNumbers) {
  PrintFixture f("l1\nl2\nl3\nl4\nab\fcd\nl7\n");
  f.settings.lineNumbers = true;
  f.doc.hiddenLines.Assign({{1, 2}});  // lines 2 and 3 folded
  f.Start();
  EXPECT_EQ(f.layout->TotalPages(), 2);
  const int top = static_cast<int>(f.layout->Top());
  auto page1 = f.Page(1);
  const std::vector<PrintedLine> expected1 = {{138, L"l1"}, {138, L"l4"}, {138, L"ab"}};
  EXPECT_EQ(page1, expected1);
  EXPECT_EQ(f.Numbers(), (std::map<int, std::wstring>{{top, L"     1"}, {top + 16, L"     4"}, {top + 32, L"     5"}}));
  auto page2 = f.Page(2);
  const std::vector<PrintedLine> expected2 = {{138, L"cd"}, {138, L"l7"}};
  EXPECT_EQ(page2, expected2);
  // The rest of the broken line is a continuation: no number of its own.
  EXPECT_EQ(f.Numbers(), (std::map<int, std::wstring>{{top + 16, L"     6"}}));
}

TEST(PrintoutLayout, PiecesOfAFileOfExactly65535Bytes) {
  // 655 lines of 99 'x' and a line end, then 35 bytes.
  std::string text;
  for (int i = 0; i < 655; ++i) text += std::string(99, 'x') + "\n";
  text += std::string(35, 'y');
  ASSERT_EQ(text.size(), 65535u);
  PrintFixture f(text);
  f.Start();
  ASSERT_EQ(f.source->pieces.size(), 2u);
  EXPECT_EQ(f.source->pieces[0], std::make_pair(0LL, 65534LL));
  EXPECT_EQ(f.source->pieces[1], std::make_pair(65534LL, 65535LL));
  // 656 lines on pages of whole lines.
  const int perPage = static_cast<int>((f.layout->Bottom() - f.layout->Top()) / 16) + 1;
  EXPECT_EQ(f.layout->TotalPages(), (656 + perPage - 1) / perPage);
}

TEST(PrintoutLayout, CrLfSplitAcrossPiecesIsOneLineEnd) {
  std::string text(65533, 'a');
  text += "\r\nb\r\nc";
  PrintFixture f(text);
  f.settings.wrapText = false;
  f.settings.lineNumbers = true;
  f.Start();
  ASSERT_GE(f.source->pieces.size(), 2u);
  EXPECT_EQ(f.source->pieces[0].second, 65534);  // the first piece ends with the CR
  const auto lines = f.Page(1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, L"b");
  const int top = static_cast<int>(f.layout->Top());
  EXPECT_EQ(f.Numbers(), (std::map<int, std::wstring>{{top, L"     1"}, {top + 16, L"     2"}, {top + 32, L"     3"}}));
}

// A line goes on over the end of the piece of the file it was read in: where it wraps and how it
// is cut, and the stops its tabs go to, do not depend on where the pieces end. The same text read
// whole and read in small pieces gives the same pages, with wrapping on and off, hyphen breaks
// and indented continuations, measured character by character and a run at a time, under tab
// widths of one size and of several.
TEST(PrintoutLayout, LinesOverThePiecesTheFileIsReadInWrapAsReadWhole) {
  // Words of many lengths on long lines, some indented, some with CR LF or a form feed.
  std::string prose;
  for (int i = 0; i < 90; ++i) {
    if (i % 9 == 0) prose += "      ";
    for (int w = 0, n = 5 + i * 7 % 40; w < n; ++w) prose += std::string(static_cast<size_t>(1 + (i + w * 5) % 13), 'a' + (i + w) % 26) + " ";
    prose += i % 6 == 0 ? "\r\n" : i % 53 == 0 ? "\f" : "\n";
  }
  // Long stretches without a blank, broken only at marks or not at all.
  std::string unbroken;
  const std::string marks = "abc,de.fg;hi-jk->lmn";
  for (int i = 0; i < 80; ++i) {
    for (int k = 0, n = i * 53 % 260; k < n; ++k) unbroken += marks[static_cast<size_t>((i + k) % marks.size())];
    unbroken += i % 4 ? "\n" : " " + std::string(static_cast<size_t>(i % 120), 'q') + "\n";
  }
  // Tabs at every kind of column: leading, between words, in runs, at the end of a line, on lines
  // of both ends, short and over the margin.
  std::string tabbed;
  for (int i = 0; i < 40; ++i) {
    if (i % 5 == 0) tabbed += i % 2 ? "\t" : "  \t";
    for (int w = 0, n = 3 + i * 11 % 30; w < n; ++w) {
      tabbed += std::string(static_cast<size_t>(1 + (i * 3 + w * 7) % 11), 'a' + (i + w) % 26);
      tabbed += (i + w) % 4 == 0 ? "\t\t" : (i + w) % 3 == 0 ? "\t" : " ";
    }
    tabbed += i % 7 == 0 ? "\r\n" : "\n";
  }
  const std::string a95(95, 'a');
  struct Text {
    std::string text;
    std::vector<long long> tabStops;  // empty: the control's own
  };
  const std::vector<Text> texts = {{prose, {}},
                                   {unbroken, {}},
                                   {a95 + " bcdefgh\n", {}},
                                   {"    " + a95 + " bcd efg\n", {}},
                                   {tabbed, {4}},
                                   {tabbed, {8}},
                                   {tabbed, {3, 5, 2}},
                                   {"ab\tc" + std::string(60, 'd') + "\t\te f\tg\n\th\n", {7}}};
  for (const bool wideW : {false, true}) {
    for (const Text& text : texts) {
      for (int flags = 0; flags < 8; ++flags) {
        for (const long long piece : {1LL, 7LL, 1000LL}) {
          PrintFixture whole(text.text), pieces(text.text);
          for (PrintFixture* f : {&whole, &pieces}) {
            PrintSetWrapFlags(*f, flags);
            f->canvas.wideW = wideW;
            if (!text.tabStops.empty()) f->ctrl.tabStops = text.tabStops;
          }
          pieces.source->pieceBytes = piece;
          whole.Start();
          pieces.Start();
          ASSERT_EQ(whole.source->pieces.size(), 1u);
          ASSERT_TRUE(PrintSamePages(whole, pieces))
              << "pieces of " << piece << " flags " << flags << (wideW ? " measured" : " fixed") << " tab stops "
              << text.tabStops.size() << " text " << text.text.substr(0, 20);
        }
      }
    }
  }
}

// At the size the file is read in: a word over the end of the first piece still wraps whole
// after the blank before it.
TEST(PrintoutLayout, AWordOverTheEndOfAPieceWrapsAfterTheBlankBeforeIt) {
  std::string text;
  for (int i = 0; i < 654; ++i) text += std::string(99, 'x') + "\n";
  text += std::string(43, 'y') + "\n";
  const std::string line = std::string(80, 'w') + " bcdefghijklmnopqrstuvwxyz";
  ASSERT_EQ(text.size() + 90, static_cast<size_t>(qmPrintLayout::kPieceBytes));  // the piece ends after "bcdefghij"
  text += line + "\nlast\n";
  PrintFixture f(text);
  f.Start();
  ASSERT_GE(f.source->pieces.size(), 2u);
  const std::vector<PrintedLine> all = f.AllPages();
  ASSERT_EQ(all.size(), 658u);
  EXPECT_EQ(all[655].text, PrintWide(std::string(80, 'w') + " "));
  EXPECT_EQ(all[656].text, L"bcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(all[657].text, L"last");
}

// At the size the file is read in: a tab behind the end of the first piece goes to the stop the
// line's column gives it, and the next line's tabs count from its own start again.
TEST(PrintoutLayout, ATabOverTheEndOfAPieceGoesToTheStopOfItsLine) {
  std::string text;
  for (int i = 0; i < 655; ++i) text += std::string(99, 'x') + "\n";
  text += std::string(28, 'y') + "\n";
  ASSERT_EQ(text.size() + 5, static_cast<size_t>(qmPrintLayout::kPieceBytes));  // the piece ends after "abcde"
  text += "abcdef\tg\n\th\n";
  PrintFixture f(text);
  f.Start();
  ASSERT_GE(f.source->pieces.size(), 2u);
  const std::vector<PrintedLine> all = f.AllPages();
  ASSERT_EQ(all.size(), 658u);
  ASSERT_EQ(f.ctrl.tabStops, std::vector<long long>{4});
  EXPECT_EQ(all[656].text, L"abcdef  g");
  EXPECT_EQ(all[657].text, L"    h");
}

// A highlighted text read in pieces paints every character in the colour and style it has when
// the text is read whole: a line comment, a block comment and a string that a piece's end cuts go
// on in the next piece, a line end still ends the line comment and the string there, and a word,
// a number, a comment mark, a quote or an operator cut in two is seen whole (pieces of one byte
// cut every one of them at every position).
TEST(PrintoutLayout, HighlightingGoesOnOverTheEndOfAPiece) {
  textctrl_test::ScopedWordFiles words;
  const std::vector<std::string> texts = {
      "int a; // a comment, long, with return in it....\nreturn b;\n",
      "x  /* a block comment int */ int y;\n/* and one\nover lines */    int\n",
      "s = \"a string with int and // in it\"; int\n\"open string\n return\n",
      "  int z; // c\nint\t    return // cut\n/* */ return\n",
      // Listed words next to longer words and numbers that hold them.
      "int x = 12345 + returned; return int1 + 1int + xint;\treturn\n",
      // A word listed with the character before it, and operators and markers of two characters.
      "  #define return+int||x<a>|b| <> a|| b\n#define\n",
      // Comment marks, quotes and escapes right after other characters.
      "a/b/*c*/d//e\n'q' \"r\\\"s\" \\\"t\" x\n1/2 int/**/int//int\n",
      // A text without any line end.
      "return 0x1F+int/*c*/\"s\"//end",
      // A line over several pieces of 1000 bytes, cut inside its words.
      [] {
        std::string line;
        for (int i = 0; i < 400; ++i) line += i % 50 ? "int ab;" : "/*c*/1;";
        return line + "\nreturn\n";
      }(),
  };
  for (const std::string& text : texts) {
    PrintFixture whole(text);
    PrintHighlightC(whole);
    const auto expected = PrintPaintedInPieces(whole, 1 << 16);
    ASSERT_EQ(whole.source->pieces.size(), 1u);
    // The whole reading is highlighted at all: three colours or more.
    std::set<uint32_t> colours;
    for (const auto& c : expected) colours.insert(std::get<1>(c));
    ASSERT_GE(colours.size(), 3u) << text;
    for (const long long piece : {1LL, 7LL, 1000LL}) {
      PrintFixture pieces(text);
      PrintHighlightC(pieces);
      const auto got = PrintPaintedInPieces(pieces, piece);
      ASSERT_EQ(got.size(), expected.size()) << "pieces of " << piece << " text " << text;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]) << "pieces of " << piece << " character " << i << " '"
                                       << static_cast<char>(std::get<0>(expected[i])) << "' text " << text;
        if (got[i] != expected[i]) break;
      }
    }
  }
}

// A line longer than the start the printout holds of it for the highlighter still prints every
// character once, in order, and in the colours of the real reading as far as that start reaches.
TEST(PrintoutLayout, ALineLongerThanTheHeldStartPrintsWhole) {
  textctrl_test::ScopedWordFiles words;
  std::string text;
  while (text.size() < qmTextCtrlCore::PrintOpenLine::kMaxHeldLine + 5000) text += "int ab;";
  text += "\nreturn\n";
  auto paintedOf = [&](long long piece) {
    PrintFixture f(text);
    PrintHighlightC(f);
    return PrintPaintedInPieces(f, piece);
  };
  const auto real = paintedOf(65534);
  const auto pieces = paintedOf(1000);
  std::string printed;
  for (const auto& c : pieces) printed += static_cast<char>(std::get<0>(c));
  std::string expected = text;
  expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
  EXPECT_EQ(expected, printed);
  ASSERT_EQ(real.size(), pieces.size());
  for (size_t i = 0; i < qmTextCtrlCore::PrintOpenLine::kMaxHeldLine; ++i)
    ASSERT_EQ(real[i], pieces[i]) << "character " << i;
}

// Lines with tabs print as the same lines with each tab written out as the spaces to its stop,
// and lines without any print as they are, through wraps and line ends of either kind.
TEST(PrintoutLayout, TabsPrintAsTheSpacesToTheirStops) {
  const std::string a95(95, 'a');
  const std::vector<std::string> texts = {
      "no tab at all\n",
      "\tleading\n",
      "mid\tdle\t\tx\n",
      "trailing\t\n",
      "crlf\tline\r\nnext\tone\r\n",
      a95 + "\tbcdef ghi\n" + a95 + " bcdef\n",
      "ab\x01" "c\td\n",
  };
  for (const std::string& text : texts) {
    std::string expanded;
    long long column = 0;
    textctrl_test::TestCtrl ctrl;
    for (char c : text) {
      if (c == '\t') {
        const long long cells = qmTabCells(column, ctrl.tabStops);
        expanded.append(static_cast<size_t>(cells), ' ');
        column += cells;
      } else {
        expanded += c;
        column = c == '\n' ? 0 : column + 1;
      }
    }
    PrintFixture tabs(text), spaces(expanded);
    tabs.Start();
    spaces.Start();
    const auto printed = tabs.Page(1);
    EXPECT_EQ(printed, spaces.Page(1)) << text;
    ASSERT_FALSE(printed.empty()) << text;
    EXPECT_EQ(printed[0].text.substr(0, 4), PrintWide(expanded.substr(0, 4))) << text;
  }
}

TEST(PrintoutLayout, PagesPrintedAloneOrOutOfOrderMatchTheFullPrint) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
  PrintFixture f(text);
  f.Start();
  const int pages = f.layout->TotalPages();
  ASSERT_GE(pages, 5);
  std::vector<std::vector<PrintedLine>> full;
  for (int p = 1; p <= pages; ++p) full.push_back(f.Page(p));
  EXPECT_FALSE(f.layout->HasPage());
  EXPECT_EQ(full.back().back().text, L"line 200");
  // Pages 2 and 3 alone, then 3 before 2.
  EXPECT_EQ(f.Page(2), full[1]);
  EXPECT_EQ(f.Page(3), full[2]);
  EXPECT_EQ(f.Page(3), full[2]);
  EXPECT_EQ(f.Page(2), full[1]);
  EXPECT_EQ(f.Page(5), full[4]);
}

TEST(PrintoutLayout, AReadFailureEndsThePrintWithAMessage) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += std::string(60, 'r') + "\n";
  PrintFixture f(text);
  f.source->failReads = true;
  f.Start();
  EXPECT_EQ(f.source->errors.size(), 1u);
  const int pages = f.layout->TotalPages();
  // As the printer asks: pages while there is one.
  int printed = 0;
  for (int p = 1; p <= pages + 1 && f.layout->HasPage(); ++p)
    if (f.layout->PrintPage(p)) printed = p;
  EXPECT_EQ(printed, pages);
  EXPECT_EQ(f.source->errors.size(), 2u);  // told again for the print itself
}

TEST(PrintoutLayout, EmptyFileOffersOnePageAndPrintsNothing) {
  PrintFixture f("");
  f.Start();
  EXPECT_EQ(f.layout->TotalPages(), 1);
  EXPECT_FALSE(f.layout->HasPage());
  EXPECT_FALSE(f.layout->PrintPage(1));
}

TEST(PrintoutLayout, HexPrintContinuesOffsetsOnLineBoundaries) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>('A' + i % 26);
  PrintFixture f(bytes, true);
  f.Start();
  ASSERT_GE(f.source->pieces.size(), 2u);
  EXPECT_EQ(f.source->pieces[0].second % 16, 0);
  // The first line of the second piece carries the offset of its first byte.
  const long long second = f.source->pieces[0].second;
  char field[16];
  snprintf(field, sizeof field, "%08llxh:", second);
  bool found = false;
  for (int p = 1; p <= f.layout->TotalPages() && !found; ++p)
    for (const auto& line : f.Page(p))
      if (line.text.compare(0, 10, PrintWide(field)) == 0) found = true;
  EXPECT_TRUE(found) << field;
}

// ---- header and footer ----

TEST(PrintoutHeader, CodesAndAlignment) {
  struct Case {
    const char* name;
    std::string header;  // "&fl" lines are read from the file
    std::vector<std::string> lines;
  };
  const std::string date = qmPrintLayout::FormatDate(0).ToStdString(), time = qmPrintLayout::FormatTime(0).ToStdString();
  const std::vector<Case> cases = {
      {"default", "File: &f  %x, %X", {"File: /data/f.txt  " + date + ", " + time}},
      {"name only", "&n", {"f.txt"}},
      {"first line", "[&fl]", {"[first line]"}},
      {"page of pages", "&p/&t", {"3/7"}},
      {"right", "&rR", {std::string(99, ' ') + "R"}},
      {"left centre right", "&lA&cB&rC", {"A" + std::string(48, ' ') + "B" + std::string(49, ' ') + "C"}},
      {"right before centre", "&rC&cB", {std::string(98, ' ') + "CB"}},
      {"blank parts give nothing", "  &l \t&c  ", {}},
      {"two lines at most", std::string(250, 'h'), {std::string(100, 'h'), std::string(100, 'h')}},
  };
  for (const Case& c : cases) {
    PrintFixture f("first line\nsecond\n");
    f.settings.headerFormat = PrintWide(c.header);
    f.settings.firstLineInHeader = c.header.find("&fl") != std::string::npos;
    f.Start();
    wxArrayString lines;
    HeaderDesc desc = f.layout->Header();
    const int made = f.layout->LayoutHeaderFooter(lines, desc, 3, 7);
    EXPECT_EQ(made, c.lines.empty() ? 0 : 1) << c.name;
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].ToStdString(), c.lines[i]) << c.name;
  }
}

TEST(PrintoutHeader, FirstLineCodeInAFooterIsThePathAndAnL) {
  PrintFixture f("first line\n");
  f.settings.footerFormat = L"&fl";
  f.Start();
  wxArrayString lines;
  HeaderDesc desc = f.layout->Footer();
  f.layout->LayoutHeaderFooter(lines, desc, 1, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "/data/f.txtl");
}

TEST(PrintoutHeader, RoomTakenByHeaderAndFooter) {
  struct Case {
    const char* name;
    std::string header, footer;
    bool headerRule, footerRule;
    double headerOffset, footerOffset;  // in line heights (16 px)
  };
  const std::vector<Case> cases = {
      {"one line each with rules", "H", "F", true, true, 1.25 + 0.75, 1.25 + 1},
      {"without rules", "H", "F", false, false, 1.25, 1.25},
      {"blank formats take only their rules", "  ", " &c ", true, true, 0.75, 1},
      {"blank formats without rules take nothing", "  ", "", false, false, 0, 0},
      {"a long header takes two lines", std::string(150, 'h'), "F", false, false, 2.5, 1.25},
  };
  for (const Case& c : cases) {
    PrintFixture f("x\n");
    f.settings.headerFormat = PrintWide(c.header);
    f.settings.footerFormat = PrintWide(c.footer);
    f.settings.headerSeparator = c.headerRule;
    f.settings.footerSeparator = c.footerRule;
    f.Start();
    EXPECT_DOUBLE_EQ(f.layout->HeaderOffset(), c.headerOffset * 16) << c.name;
    EXPECT_DOUBLE_EQ(f.layout->FooterOffset(), c.footerOffset * 16) << c.name;
  }
}

TEST(PrintoutHeader, HeightsAreMeasuredWithPage99) {
  // 97 characters and the page number: one line up to page 999, two from page 1000 on.
  PrintFixture f("x\n");
  f.settings.headerFormat = PrintWide(std::string(97, 'h')) + L"&p";
  f.Start();
  EXPECT_DOUBLE_EQ(f.layout->HeaderOffset(), (1.25 + 0.75) * 16);
  wxArrayString lines;
  HeaderDesc desc = f.layout->Header();
  f.layout->LayoutHeaderFooter(lines, desc, 1000, 1000);
  EXPECT_EQ(lines.size(), 2u);
}

TEST(PrintoutHeader, DrawnOnEveryPageWithItsNumber) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line\n";
  PrintFixture f(text);
  f.Start();
  ASSERT_GE(f.layout->TotalPages(), 2);
  f.canvas.drawn.clear();
  f.layout->PrintPage(2);
  const auto texts = f.HeaderTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].compare(0, 17, L"File: /data/f.txt"), 0);
  EXPECT_EQ(texts[1], std::wstring(93, L' ') + L"Page: 2");
  EXPECT_EQ(f.canvas.lines.size(), 2u);  // the two rules
}
