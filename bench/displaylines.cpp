// Builds the display lines of a whole file as one text-control segment, wrapped at column 80
// with the C language of the built-in word files, and prints the number of display lines;
// with --type it then types into it and prints the time of one repair of the table.
//   bench_displaylines WORDFILE_FOLDER FILE [--type]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "BenchWordFiles.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

namespace {

// Every character one cell of 8 pixels, as a fixed-pitch editing font measures.
class BenchMeasurer : public qmTextMeasurer {
 public:
  long long TextWidth(const wchar_t*, size_t count, unsigned) const override { return 8 * static_cast<long long>(count); }
  long long Height() const override { return 16; }
  long long AverageWidth() const override { return 8; }
  long long Overhang() const override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_displaylines WORDFILE_FOLDER FILE [--type]\n");
    return 2;
  }
  const wxString dir = wxString::FromUTF8(argv[1]);
  BenchLoadBuiltinWordFiles(dir);
  qmSetWordFiles(&qmLangSyntax::Store());

  BenchMeasurer measurer;
  qmTextCtrlCore ctrl;
  {
    // The file's bytes as characters, read a block at a time straight into the control's text
    // buffer (sized once for the whole file).
    FILE* in = std::fopen(argv[2], "rb");
    if (!in) {
      std::fprintf(stderr, "bench_displaylines: cannot open %s\n", argv[2]);
      return 2;
    }
    std::fseek(in, 0, SEEK_END);
    const long long size = std::max(0L, std::ftell(in));
    std::fseek(in, 0, SEEK_SET);
    ctrl.ReAlloc(size + 1024);
    std::vector<unsigned char> block(1 << 20);
    long long length = 0;
    for (size_t got; length < size && (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
      got = static_cast<size_t>(std::min<long long>(static_cast<long long>(got), size - length));
      std::copy(block.data(), block.data() + got, ctrl.lineData.text.begin() + length);
      length += static_cast<long long>(got);
    }
    std::fclose(in);
    ctrl.textLength = length;
  }
  ctrl.editor.SetMeasurer(&measurer);
  ctrl.fixedPitch = true;
  ctrl.editor.sampleWidth = 80;
  ctrl.tabStops = {8};
  ctrl.fileType = ctrl.segFileType = qmWordFiles().LangOfType(qmSyntax::C_LANG);
  ctrl.wordWrap = true;
  ctrl.wrapMode = 1;
  ctrl.wrapColumn = 80;
  const auto start = std::chrono::steady_clock::now();
  ctrl.SetLineBreaks();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%lld display lines in %.3f s (language %lld)\n", ctrl.lineCount, seconds, ctrl.fileType);

  if (argc < 4 || std::string(argv[3]) != "--type") return 0;
  // Typing: 1,000 characters and line breaks spread over the segment, each repairing the
  // table in place.
  const auto typing = std::chrono::steady_clock::now();
  const int edits = 1000;
  for (int i = 0; i < edits; ++i) {
    const long long at = ctrl.textLength / edits * i + 17;
    const wchar_t c = i % 10 == 9 ? L'\n' : L'x';
    ctrl.ReplaceText(&c, 1, at, at);
  }
  const double perEdit = std::chrono::duration<double>(std::chrono::steady_clock::now() - typing).count() / edits;
  std::printf("%.3f ms per typed character\n", perEdit * 1000);
  return 0;
}
