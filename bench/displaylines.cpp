// Builds the display lines of a file one text-control segment at a time, as a pane shows a
// file larger than one segment when it is moved through it: each segment (at most CHARS
// characters, 10,000,000 unless given, ending at its last line feed) goes into the pane's
// control, which it keeps from segment to segment (with --fresh a fresh control for every
// segment, as a newly opened file takes), is wrapped at column 80 with the C language of the
// built-in word files and has its display lines rebuilt; prints the number of display lines of
// all segments. With --type it then types into the last segment and prints the time of one
// repair of the table.
//   bench_displaylines WORDFILE_FOLDER FILE [--type] [--fresh] [--segment CHARS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "BenchMeasurer.h"
#include "BenchWordFiles.h"
#include "UnicodeConverter.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_displaylines WORDFILE_FOLDER FILE [--type] [--fresh] [--segment CHARS]\n");
    return 2;
  }
  bool type = false, fresh = false;
  long long segment = 10000000;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--type") {
      type = true;
    } else if (arg == "--fresh") {
      fresh = true;
    } else if (arg == "--segment" && i + 1 < argc) {
      segment = std::max(1LL, std::atoll(argv[++i]));
    } else {
      std::fprintf(stderr, "bench_displaylines: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  const wxString dir = wxString::FromUTF8(argv[1]);
  BenchLoadBuiltinWordFiles(dir);
  qmSetWordFiles(&qmLangSyntax::Store());

  FILE* in = std::fopen(argv[2], "rb");
  if (!in) {
    std::fprintf(stderr, "bench_displaylines: cannot open %s\n", argv[2]);
    return 2;
  }
  std::fseek(in, 0, SEEK_END);
  const long long size = std::max(0L, std::ftell(in));
  std::fseek(in, 0, SEEK_SET);

  BenchMeasurer measurer;
  std::unique_ptr<qmTextCtrlCore> ctrl;
  std::vector<unsigned char> block(1 << 20);
  long long at = 0, displayLines = 0, segments = 0;
  double seconds = 0;
  do {
    // The segment's bytes as characters (each byte the character of its value), read a block
    // at a time straight into the control's text buffer (grown once for a segment larger than
    // it holds), ASCII widened sixteen bytes at a time as a file's segment is read; a segment
    // that does not reach the end of the file ends after its last line feed.
    const long long want = std::min(segment, size - at);
    if (fresh) ctrl.reset();
    if (!ctrl) ctrl = std::make_unique<qmTextCtrlCore>();
    if (static_cast<long long>(ctrl->lineData.text.size()) <= want) ctrl->ReAlloc(want + 1024);
    std::fseek(in, static_cast<long>(at), SEEK_SET);
    long long length = 0;
    for (size_t got; length < want && (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
      got = static_cast<size_t>(std::min<long long>(static_cast<long long>(got), want - length));
      const char* bytes = reinterpret_cast<const char*>(block.data());
      wchar_t* to = ctrl->lineData.text.data() + length;
      for (size_t k = 0; k < got;) {
        k += WidenAsciiPrefix(bytes + k, got - k, to + k);
        if (k < got) {
          to[k] = static_cast<wchar_t>(block[k]);
          ++k;
        }
      }
      length += static_cast<long long>(got);
    }
    if (length == 0 && at > 0) break;
    if (at + length < size) {
      long long end = length;
      while (end > 0 && ctrl->lineData.text[static_cast<size_t>(end - 1)] != L'\n') --end;
      if (end > 0) {
        std::fill(ctrl->lineData.text.begin() + end, ctrl->lineData.text.begin() + length, 0);
        length = end;
      }
    }
    ctrl->lineData.text[static_cast<size_t>(length)] = 0;
    ctrl->textLength = length;
    ctrl->editor.SetMeasurer(&measurer);
    ctrl->fixedPitch = true;
    ctrl->editor.sampleWidth = 80;
    ctrl->tabStops = {8};
    ctrl->fileType = ctrl->segFileType = qmWordFiles().LangOfType(qmSyntax::C_LANG);
    ctrl->wordWrap = true;
    ctrl->wrapMode = 1;
    ctrl->wrapColumn = 80;
    const auto start = std::chrono::steady_clock::now();
    ctrl->SetLineBreaks();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    displayLines += ctrl->lineCount;
    ++segments;
    at += length;
  } while (at < size);
  std::fclose(in);
  if (!ctrl) return 1;
  std::printf("%lld display lines in %lld segment(s) in %.3f s (language %lld)\n", displayLines, segments, seconds,
              ctrl->fileType);

  if (!type) return 0;
  // Typing: 1,000 characters and line breaks spread over the last segment, each repairing the
  // table in place.
  const auto typing = std::chrono::steady_clock::now();
  const int edits = 1000;
  for (int i = 0; i < edits; ++i) {
    const long long pos = ctrl->textLength / edits * i + 17;
    const wchar_t c = i % 10 == 9 ? L'\n' : L'x';
    ctrl->ReplaceText(&c, 1, pos, pos);
  }
  const double perEdit = std::chrono::duration<double>(std::chrono::steady_clock::now() - typing).count() / edits;
  std::printf("%.3f ms per typed character\n", perEdit * 1000);
  return 0;
}
