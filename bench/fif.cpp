// Find in files over a folder and its subfolders, as the editor runs it from the find dialog
// (state 3: on this thread). The found lines travel as the main window's run sends them, packed
// in batches for the output window, and go into an output page as the window's page takes them;
// each found line's place is written down as well.
//   bench_fif literal|regex TEXT FOLDER PAIRS-FILE
// PAIRS-FILE gets one "path:line" a found line; a regex is the editor's Unix dialect. The
// search is case sensitive; the settings live under the environment's HOME.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>


#include "BenchConsole.h"
#include "WideUtf8.h"
#include "korCommandEvent.h"
#include "qmConfig.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"
#include "qmOutputRouting.h"

namespace {

// Writes the place of each navigable found line of every output batch it is sent, then routes
// the batch into the page.
class FifBenchSink : public wxEvtHandler {
 public:
  explicit FifBenchSink(FILE* out) : out_(out) {}
  void QueueEvent(wxEvent* event) override {
    std::unique_ptr<wxEvent> owned(event);
    auto* command = dynamic_cast<kor::korCommandEvent*>(event);
    if (!command || event->GetEventType() != qmEVT_OUTPUT) return;
    auto* batch = qmEventRecord<qmOutputBatch>(*command);
    if (!batch) return;
    for (const OUTWINSTRUCT& line : batch->lines) Place(line.file, line.line);
    for (const qmPackedOutputLines::Line& line : batch->packed.lines) Place(batch->packed.files[line.file], line.line);
    qmRouteOutput(*batch, target_);
  }
  size_t PageLines() const { return target_.page.GetCount(); }
  long long found = 0;

 private:
  void Place(const wxString& file, int64_t line) {
    if (file.empty() || line <= 0) return;
    // The path's bytes made once for the found lines of one file, then "PATH:LINE" in one write.
    if (file != lastFile_) {
      lastFile_ = file;
      WideToUtf8(file, path_);
    }
    record_ = path_;
    char number[24];
    number[0] = ':';
    char* end = std::to_chars(number + 1, number + sizeof number - 1, static_cast<long long>(line)).ptr;
    *end++ = '\n';
    record_.append(number, end);
    std::fwrite(record_.data(), 1, record_.size(), out_);
    ++found;
  }

  FILE* out_;
  qmOutputLinesTarget target_;
  wxString lastFile_;
  std::string path_, record_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool regex = argc == 5 && std::strcmp(argv[1], "regex") == 0;
  if (argc != 5 || (!regex && std::strcmp(argv[1], "literal") != 0)) {
    std::fprintf(stderr, "usage: bench_fif literal|regex TEXT FOLDER PAIRS-FILE\n");
    return 2;
  }
  BenchConsole init;
  if (!init.IsOk()) return 1;
  FILE* out = std::fopen(argv[4], "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[4]);
    return 1;
  }
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  config->frFIFWhere = 5;
  config->frFIFDirectory = wxString::FromUTF8(argv[3]);
  config->frFIFFileType = "";
  config->frFIFRecursive = true;
  config->frFIFMatchCase = true;
  config->frFIFUseRegex = regex;
  config->frFIFRegexType = 1;
  config->frFindWhat = wxString::FromUTF8(argv[2]);
  FifBenchSink sink(out);
  {
    qmFindReplace driver(&sink, nullptr);
    driver.PackOutputLines(true);
    driver.DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, nullptr);
  }
  std::fclose(out);
  qmConfig::Cleanup();
  // Every found line reached the page (beside its header and summary lines).
  if (sink.PageLines() < static_cast<size_t>(sink.found)) {
    std::fprintf(stderr, "bench_fif: %zu page lines for %lld found lines\n", sink.PageLines(), sink.found);
    return 1;
  }
  return sink.found > 0 ? 0 : 1;
}
