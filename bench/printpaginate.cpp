// Benchmark program: pagination of a whole text file for printing, as the printout counts its
// pages (the document read in pieces, paint records from the control core, wrapped at the
// margin) on a fixed-pitch canvas of 100 characters and 60 lines a page.
//   bench_printpaginate INPUT
// Prints the page count.
#include <cstdio>
#include <string>

#include "qmDocumentCore.h"
#include "qmPrintLayout.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmViewPrintSource.h"

namespace {

class PaginateMeasurer : public qmTextMeasurer {
 public:
  long long TextWidth(const wchar_t*, size_t count, unsigned) const override { return 8 * (long long)count; }
  long long Height() const override { return 16; }
  long long AverageWidth() const override { return 8; }
  long long Overhang() const override { return 0; }
};

class PaginateCanvas : public qmPrintCanvas {
 public:
  bool SelectFont(int font) override { return font >= 0 && font <= 5; }
  double TextWidth(const wchar_t*, size_t count) override { return 8.0 * count; }
  double CharHeight() override { return 16; }
  double AverageCharWidth() override { return 8; }
  void SetTextForeground(uint32_t) override {}
  void SetTextBackground(uint32_t) override {}
  void DrawText(const wchar_t*, size_t, int, int) override {}
  void DrawLine(int, int, int, int) override {}
};

class PaginateDocument : public qmDocumentCore {};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_printpaginate INPUT\n");
    return 2;
  }
  PaginateDocument doc;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(argv[1]), qmENCODING_UTF8, 0, qmEOL_LF, false, true)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  qmViewHost host;
  qmViewCore core(&doc, host);
  qmTextCtrlCore ctrl;
  PaginateMeasurer measurer;
  ctrl.editor.SetMeasurer(&measurer);
  qmViewPrintSource source(core, ctrl, false, -1, false);
  PaginateCanvas canvas;
  qmPrintLayout layout(source, canvas);
  qmPrintSettings settings;
  settings.scaleInch = false;
  settings.leftMargin = settings.rightMargin = 10000;
  settings.topMargin = 15000;
  settings.bottomMargin = 10000;
  settings.headerFormat = L"File: &f  %x, %X";
  settings.footerFormat = L"&rPage: &p";
  qmPrintPaper paper;
  paper.widthMM = 120;   // 800 px of text: 100 characters
  paper.heightMM = 150;  // about 60 lines
  paper.pixelsPerMM = 8;
  layout.Init(settings, paper, 0, 0xFFFFFF, false);
  layout.Paginate();
  std::printf("%d\n", layout.TotalPages());
  return 0;
}
