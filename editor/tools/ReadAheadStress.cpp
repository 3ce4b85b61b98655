// The read-ahead of a pane's next segment under the thread sanitizer: seeded random runs of
// Page Downs over a file larger than the size up to which a pane counts lines, mixed with
// rewrites of the file through another descriptor (its size and modification time kept),
// writes through the document's own file, the pane closed and opened again, and the whole view
// closed while a read ahead may still run. After every Page Down that read a segment, the text
// the pane shows must be what the file holds at the segment's place. The worker builds the
// display lines of what it reads as well; every table the control takes from it is checked
// against the control's own build. Exit code 0 when all that held every time and segments and
// tables were taken from reads ahead.
//
//   editor_readahead_tsan [runs] [seed]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <wx/init.h>

#include "qmDocumentCore.h"
#include "qmFile.h"
#include "qmSegmentReadAhead.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmViewTextCtrlAdapter.h"
#include "textctrl/tests/TextCtrlLinesFakes.h"

namespace {

// The settling time the stress sets, and a pause past it.
constexpr long long kSettleNs = 20000000;
void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(25)); }

std::wstring FileText(int fd, long long from, long long to) {
  qmFile f;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (to <= from) return std::wstring();
  if (!f.OpenInFolder(AT_FDCWD, self.c_str(), wxString())) return L"<cannot open>";
  f.SetEncoding(qmENCODING_UTF8);
  qmWideRoom room;
  long long start = from, end = 0;
  size_t produced = 0;
  bool ascii = false;
  if (!f.ReadUtf8Into(room, to - from, start, end, produced, ascii)) return L"<cannot read>";
  return std::wstring(room.data(), produced);
}

struct View {
  qmViewHost host;
  qmViewCore core;
  textctrl_test::LinesCtrl ctrl;
  qmViewTextCtrlAdapter pane{&ctrl};
  explicit View(qmDocumentCore* doc, long long from) : core(doc, host) {
    ctrl.Show(120);
    ctrl.fixedPitch = true;
    core.AddPane(&pane, 0);
    core.Data(0).segBaseSize = core.Data(0).segReadSize = 20000;
    core.NewFilePosOnPane(0, from, qmScreenTop, true, false, 0);
  }
  std::wstring Shown() { return std::wstring(ctrl.lineData.text.data(), size_t(pane.GetTextLength())); }
};

}  // namespace

int main(int argc, char** argv) {
  wxInitializer wx;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 40;
  const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1;
  qmSegmentReadAhead::settleNs = kSettleNs;
  const char* temp = std::getenv("TMPDIR");
  std::string dirTemplate = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/qm-readahead-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate.data());
  if (!dir) return 2;
  const std::string path = std::string(dir) + "/f.txt";
  // The file and its folder go on every way out, a failed step's too.
  struct RemoveAtEnd {
    std::string file, folder;
    ~RemoveAtEnd() {
      ::unlink(file.c_str());
      ::rmdir(folder.c_str());
    }
  } removeAtEnd{path, dir};
  std::string content;
  for (long long i = 1; content.size() < (size_t(9) << 19); ++i)
    content += std::to_string(i) + (i % 7 == 0 ? " \xC3\xA9\xE4\xB8\xAD" : "") + "\n";
  std::mt19937 random(seed);
  long long failures = 0, segments = 0, tables = 0;
  uint64_t taken = 0;
  qmTextCtrlCore::checkPreparedLines = true;
  for (int run = 0; run < runs; ++run) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    Settle();
    auto doc = std::make_unique<qmDocumentCore>();
    if (!doc->OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, false, false)) return 2;
    // Every other run pages from past the part of the file whose segments count their line
    // numbers, where the worker builds display lines too.
    const long long from = run % 2 == 0 ? 0 : qmViewCore::kLineCountAhead + 65536;
    auto view = std::make_unique<View>(doc.get(), from);
    const int steps = 200 + int(random() % 800);
    for (int step = 0; step < steps; ++step) {
      const unsigned pick = random() % 100;
      qmViewCore& core = view->core;
      if (pick < 95) {
        const long long start = core.Data(0).fileStartPos;
        const long long before = core.FileFirstVisLinePosOnPane(0);
        core.ScrollVertOnPane(0, qmScrollPageDown, 0);
        if (core.Data(0).fileStartPos != start) {
          ++segments;
          if (view->ctrl.TookPreparedLines()) ++tables;
          if (view->Shown() != FileText(doc->GetWorkingFile().fd(), core.Data(0).fileStartPos, core.Data(0).fileEndPos)) {
            ++failures;
            std::fprintf(stderr, "run %d step %d: the segment at %lld is not the file's text\n", run, step,
                         core.Data(0).fileStartPos);
          }
        }
        if (core.FileFirstVisLinePosOnPane(0) == before) core.NewFilePosOnPane(0, from, qmScreenTop, true, false, 0);
      } else if (pick < 96) {
        // Another program rewrites part of the file, keeping its size and modification time.
        struct stat st;
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0 || ::fstat(fd, &st) != 0) return 2;
        const std::string bytes(size_t(50 + random() % 3000), char('A' + random() % 26));
        const off_t at = off_t(core.Data(0).fileEndPos + static_cast<long long>(random() % 30000));
        if (at + off_t(bytes.size()) < st.st_size && ::pwrite(fd, bytes.data(), bytes.size(), at) < 0) return 2;
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(fd, times);
        ::close(fd);
      } else if (pick < 97) {
        // The document writes over part of its file.
        qmFile& f = doc->GetWorkingFile();
        const std::vector<char> bytes(size_t(20 + random() % 500), char('a' + random() % 26));
        const long long at = core.Data(0).fileEndPos + static_cast<long long>(random() % 30000);
        if (at + static_cast<long long>(bytes.size()) < f.Length())
          f.WriteBufToFile(bytes, static_cast<long long>(bytes.size()), at, at + static_cast<long long>(bytes.size()), nullptr);
      } else if (pick < 98) {
        // The pane closes and opens again where it was.
        const long long at = core.FileFirstVisLinePosOnPane(0);
        core.RemovePane(&view->pane, false);
        core.AddPane(&view->pane, 0);
        core.Data(0).segBaseSize = core.Data(0).segReadSize = 20000;
        core.NewFilePosOnPane(0, at, qmScreenTop, true, false, 0);
      } else if (pick < 99 || random() % 4 != 0) {
        Settle();
      } else {
        // The view closes, a read ahead perhaps still running, and another opens.
        taken += core.ReadAheadsTaken();
        view = std::make_unique<View>(doc.get(), from);
      }
    }
    taken += view->core.ReadAheadsTaken();
    view.reset();
    doc.reset();
  }
  const long long differing = qmTextCtrlCore::preparedLinesDiffering.load();
  std::printf("runs=%d segments=%lld taken=%llu tables=%lld differing=%lld failures=%lld\n", runs, segments,
              static_cast<unsigned long long>(taken), tables, differing, failures);
  return failures == 0 && differing == 0 && taken > 0 && tables > 0 ? 0 : 1;
}
