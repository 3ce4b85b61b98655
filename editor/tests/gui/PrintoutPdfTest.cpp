// A view's document printed to PDF files as the toolkit's printer prints it (prepare, page
// info, begin, each page of the range), the drawing going through a graphics context over a
// cairo PDF surface; the pages are read back with pdftotext and pdfinfo. The default header
// and footer, line numbers, wrapping, a form feed, folded lines, pages printed alone and out of
// order, and a hex dump.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CommandOutput.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmPrintout.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

// Prints `pages` of the printout into a PDF at `path` (A4, 72 points an inch), as the printer
// would: OnPreparePrinting, GetPageInfo, OnBeginDocument, then OnPrintPage per page. Returns
// GetPageInfo's last page.
int PrintoutToPdf(qmPrintout& printout, const std::string& path, std::vector<int> pages) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595, 842);
  cairo_t* cr = cairo_create(surface);
  int maxPage = 0;
  {
    wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    wxGCDC dc(gc);
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(595, 842);
    printout.SetPageSizeMM(210, 297);
    printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
    printout.OnPreparePrinting();
    int minPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    if (pages.empty())
      for (int p = from; p <= to; ++p) pages.push_back(p);
    printout.OnBeginDocument(pages.front(), pages.back());
    for (int p : pages) {
      if (!printout.HasPage(p)) break;
      printout.OnPrintPage(p);
      cairo_show_page(cr);
    }
    printout.OnEndDocument();
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return maxPage;
}

std::string PdfRun(const std::string& command) { return qmtest::CommandOutput(command); }

std::string PdfText(const std::string& pdf, int first = 0, int last = 0) {
  std::string range;
  if (first) range = " -f " + std::to_string(first) + " -l " + std::to_string(last);
  return PdfRun("pdftotext -layout" + range + " '" + pdf + "' -");
}

int PdfPages(const std::string& pdf) {
  const std::string info = PdfRun("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::vector<std::string> PdfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The words of one page with their boxes (points), from pdftotext -bbox.
struct PdfWord {
  double xMin, yMin, xMax, yMax;
  std::string text;
};
std::vector<PdfWord> PdfWords(const std::string& pdf, int page) {
  const std::string html = PdfRun("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                  " '" + pdf + "' -");
  std::vector<PdfWord> words;
  size_t at = 0;
  while ((at = html.find("<word ", at)) != std::string::npos) {
    PdfWord w{};
    const size_t close = html.find('>', at), end = html.find("</word>", close);
    if (close == std::string::npos || end == std::string::npos) break;
    if (sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.xMin, &w.yMin, &w.xMax,
               &w.yMax) == 4) {
      w.text = html.substr(close + 1, end - close - 1);
      words.push_back(w);
    }
    at = end;
  }
  return words;
}

std::string PdfDate(const std::string& file, const char* format) {
  std::string s = PdfRun(std::string("date -r '") + file + "' +" + format);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// A view over a file in its frame, closed at the end; the print of the view into a PDF.
struct PrintoutPdfView {
  qmtest::ViewTestFrameLink frames;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  PrintoutPdfView(const std::string& path, const wxSize& size) {
    qmtest::OpenViewInFrame(path, frames, size, doc, view, pane);
  }
  ~PrintoutPdfView() { qmtest::CloseViewInFrame(doc, view); }
  int Print(const std::string& pdf, const std::vector<int>& pages) {
    qmPrintout printout(L"Printing");
    printout.SetViewPtr(view);
    return PrintoutToPdf(printout, pdf, pages);
  }
};

struct PrintoutPdfSettings {
  qmConfig* config = qmConfig::Instance();
  bool lineNumbers = config->printLineNumbers;
  wxString printerFont = config->printPrinterFont;
  wxString headerFont = config->printHeaderFont;
  ~PrintoutPdfSettings() {
    config->printLineNumbers = lineNumbers;
    config->printPrinterFont = printerFont;
    config->printHeaderFont = headerFont;
  }
};

}  // namespace

TEST(PrintoutPdf, TextPagesAsTheDriverPrintsThem) {
  PrintoutPdfSettings saved;
  saved.config->printLineNumbers = true;
  saved.config->printPrinterFont = "Monospace 10";
  saved.config->printHeaderFont = "Sans 7";
  const std::string dir = MakeTempDir("printpdf");
  const std::string path = dir + "/sample.txt";
  // Line 1 is long with blanks; lines 3-4 get folded; a form feed in line 6; then 300 lines.
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  text += "tailword\nsecond\nfolded-a\nfolded-b\nfifth\nbefore\fafter\n";
  for (int i = 8; i <= 307; ++i) text += "row " + std::to_string(i) + "\n";
  WriteFile(path, text);

  PrintoutPdfView shown(path, wxSize(600, 400));
  ASSERT_NE(shown.view, nullptr);
  shown.doc->hiddenLines.Assign({{2, 3}});

  const std::string full = dir + "/full.pdf";
  const int pages = shown.Print(full, {});
  // With QM_PRINT_PDF set, a copy of the print is left there for a person to look at.
  if (const char* keep = std::getenv("QM_PRINT_PDF")) PdfRun("cp '" + full + "' '" + keep + "'");
  ASSERT_GE(pages, 5);
  EXPECT_EQ(PdfPages(full), pages);
  const std::string all = PdfText(full);
  const auto lines = PdfLines(all);

  // The default header: the path, then the file's date and time; the footer's page number at
  // the right.
  const std::string header = "File: " + path + "  " + PdfDate(path, "%x") + ", " + PdfDate(path, "%X");
  // (pdftotext writes the two blanks after the path as one.)
  const auto oneBlank = [](std::string t) {
    std::string out;
    for (char c : t)
      if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out;
  };
  EXPECT_NE(oneBlank(all).find(oneBlank(header)), std::string::npos) << all.substr(0, 600);
  bool pageAtRight = false;
  for (const auto& l : lines)
    if (l.find("Page: 1") != std::string::npos && l.find_first_not_of(' ') > 40) pageAtRight = true;
  EXPECT_TRUE(pageAtRight);

  // Six-wide numbers, right-aligned, on first lines only; line 1 wraps after its last blank
  // (no word is split) and its continuation has no number; lines 3 and 4 are folded away and
  // line 5 keeps its number.
  EXPECT_EQ(all.find("folded-"), std::string::npos);
  const auto words = PdfWords(full, 1);
  const auto word = [&](const std::string& text) -> PdfWord {
    for (const auto& w : words)
      if (w.text == text) return w;
    return PdfWord{-1, -1, -1, -1, ""};
  };
  const auto numberBefore = [&](const PdfWord& w) -> std::string {
    for (const auto& n : words)
      if (n.xMax < w.xMin && std::abs(n.yMax - w.yMax) < 3 && n.text.find_first_not_of("0123456789") == std::string::npos)
        return n.text;
    return std::string();
  };
  ASSERT_GE(word("word0").xMin, 0);
  EXPECT_EQ(numberBefore(word("word0")), "1");
  EXPECT_EQ(numberBefore(word("second")), "2");
  EXPECT_EQ(numberBefore(word("fifth")), "5");
  EXPECT_EQ(numberBefore(word("before")), "6");
  EXPECT_EQ(numberBefore(word("tailword")), "");
  // The continuation lines start in the text column, without numbers.
  std::string joined;
  const double firstY = word("word0").yMax;
  const double secondY = word("second").yMax;
  for (const auto& w : words)
    if (w.yMax > firstY - 3 && w.yMax < secondY - 3 && w.text.find_first_not_of("0123456789") != std::string::npos)
      joined += (joined.empty() ? "" : " ") + w.text;
  EXPECT_EQ(joined, text.substr(0, text.find('\n')));
  int continuations = 0;
  for (const auto& w : words)
    if (w.yMax > firstY + 3 && w.yMax < secondY - 3 && w.text.rfind("word", 0) == 0 && numberBefore(w).empty() &&
        std::abs(w.xMin - word("second").xMin) < 0.5)
      ++continuations;
  EXPECT_GE(continuations, 1);
  // Right-aligned in six places: the 1 of line 1 and the 100 of line 100 ("row 101") end at
  // the same x.
  double oneRight = -1, hundredRight = -1;
  for (const auto& m : words)
    if (m.text == "1" && std::abs(m.yMax - firstY) < 3) oneRight = m.xMax;
  for (int p = 1; p <= pages && hundredRight < 0; ++p) {
    const auto on = PdfWords(full, p);
    for (const auto& w : on) {
      if (w.text != "101") continue;
      for (const auto& n : on)
        if (n.text == "100" && std::abs(n.yMax - w.yMax) < 3 && n.xMax < w.xMin) hundredRight = n.xMax;
    }
  }
  ASSERT_GT(oneRight, 0);
  ASSERT_GT(hundredRight, 0);
  EXPECT_NEAR(hundredRight, oneRight, 0.5);

  // The form feed ends page 1: "after" starts page 2, without a number.
  const std::string text1 = PdfText(full, 1, 1), text2 = PdfText(full, 2, 2);
  EXPECT_NE(text1.find("before"), std::string::npos);
  EXPECT_EQ(text1.find("after"), std::string::npos);
  EXPECT_NE(text2.find("after"), std::string::npos);
  EXPECT_NE(text2.find("row 8"), std::string::npos);
  for (const auto& w : PdfWords(full, 2)) {
    if (w.text != "after") continue;
    for (const auto& n : PdfWords(full, 2))
      EXPECT_FALSE(std::abs(n.yMax - w.yMax) < 3 && n.xMax < w.xMin) << "a number before the rest of line 6: " << n.text;
  }

  // Pages 2-3 alone, and page 3 asked before page 2, match the full print's.
  const std::string alone = dir + "/alone.pdf", reversed = dir + "/reversed.pdf";
  shown.Print(alone, {2, 3});
  shown.Print(reversed, {3, 2});
  EXPECT_EQ(PdfPages(alone), 2);
  EXPECT_EQ(PdfText(alone, 1, 1), PdfText(full, 2, 2));
  EXPECT_EQ(PdfText(alone, 2, 2), PdfText(full, 3, 3));
  EXPECT_EQ(PdfText(reversed, 1, 1), PdfText(full, 3, 3));
  EXPECT_EQ(PdfText(reversed, 2, 2), PdfText(full, 2, 2));
}

TEST(PrintoutPdf, HexDumpContinuesItsOffsetsOnLineBoundaries) {
  PrintoutPdfSettings saved;
  saved.config->printLineNumbers = false;
  saved.config->printPrinterFont = "Monospace 9";
  const std::string dir = MakeTempDir("printhex");
  const std::string path = dir + "/bytes.bin";
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>('a' + i % 26);
  WriteFile(path, bytes);
  PrintoutPdfView shown(path, wxSize(700, 400));
  ASSERT_NE(shown.view, nullptr);
  ASSERT_TRUE(shown.view->EditHex(true));
  const std::string pdf = dir + "/hex.pdf";
  const int pages = shown.Print(pdf, {});
  EXPECT_EQ(PdfPages(pdf), pages);
  const std::string all = PdfText(pdf);
  // Every dump line of the file is there, the piece boundary (65520, a multiple of 16)
  // included: offsets step by 16 without a gap.
  for (long long offset : {0LL, 65504LL, 65520LL, 65536LL, 69984LL}) {
    char field[16];
    snprintf(field, sizeof field, "%08llxh:", offset);
    EXPECT_NE(all.find(field), std::string::npos) << field;
  }
  EXPECT_EQ(all.find("00011170h:"), std::string::npos);  // past the end
}
