// The code-folding worker under the thread sanitizer: seeded random sequences of restarts,
// aborts, aborts with a wait, deletion waits for listed and unlisted controls and an exit, each
// against a fresh worker. No sequence may hang (a watchdog ends the run naming the seed and the
// step), after the exit every call must be a no-op and every wait must return at once, and a
// published result must belong to a document that was asked for. Exit code 0 when all holds.
//
//   editor_folding_tsan [sequences] [seed]
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "qmCodeFoldingThread.h"
#include "textctrl/tests/TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

std::atomic<long> stressBeat{0};
std::atomic<unsigned> stressSeed{0};
std::atomic<int> stressStep{0};
std::atomic<bool> stressDone{false};

// A document of the stress: a file on disk, and panes whose controls hold parts of it.
class StressDocument : public qmCFDocumentSource {
 public:
  StressDocument(const std::string& path, long long size, const std::wstring& paneText) : path_(path), size_(size) {
    for (int k = 0; k < 2; ++k) {
      auto ctrl = std::make_unique<LinesCtrl>(std::vector<long long>{4}, kC);
      ctrl->fileType = kC;
      ctrl->Set(paneText);
      controls.push_back(std::move(ctrl));
    }
  }
  long long GetFileSize() override { return size_; }
  wxString GetCFName() const override { return wxString::FromUTF8(path_); }
  wxString GetCFWorkingPath() const override { return wxString::FromUTF8(path_); }
  qmFileEOL GetCFEOLType() const override { return qmEOL_LF; }
  qmFileEncoding GetCFEncoding() const override { return qmENCODING_UTF8; }
  long long GetCFLanguage() const override { return kC; }
  std::vector<qmCFPaneFacts> GetCFPanes() override {
    // The first pane holds the file's start, the second a stretch in the middle.
    return {{controls[0].get(), 0, 64, true}, {controls[1].get(), size_ / 2, size_ / 2 + 64, true}};
  }
  std::vector<std::unique_ptr<LinesCtrl>> controls;

 private:
  std::string path_;
  long long size_;
};

std::string StressWrite(const std::string& dir, const std::string& name, size_t bytes, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text;
  int depth = 0;
  while (text.size() < bytes || depth > 0) {
    const unsigned r = rng() % 6;
    if (r < 2 && depth < 30 && text.size() < bytes) {
      text += "f() {\n";
      ++depth;
    } else if (r < 4 && depth > 0) {
      text += "}\n";
      --depth;
    } else {
      text += "  s = \"{\"; /* } */ x();\n";
    }
  }
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

bool Report(bool ok, const char* what, unsigned seed) {
  if (!ok) std::fprintf(stderr, "seed %u: %s\n", seed, what);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const long sequences = argc > 1 ? std::atol(argv[1]) : 10000;
  const unsigned firstSeed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 2;
  ScopedWordFiles words;

  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp && temp[0] == '/' ? temp : "/tmp") + "/cfstressXXXXXX";
  const char* dir = mkdtemp(pattern.data());
  if (!dir) return 2;
  const std::wstring paneText = L"g() {\n  a();\n  {\n    b();\n  }\n}\n";
  std::vector<std::unique_ptr<StressDocument>> docs;
  const size_t sizes[] = {256, 4096, 200000};
  for (size_t k = 0; k < 3; ++k) {
    const std::string path = StressWrite(dir, "doc" + std::to_string(k) + ".c", sizes[k], unsigned(k + 1));
    struct stat st {};
    ::stat(path.c_str(), &st);
    docs.push_back(std::make_unique<StressDocument>(path, st.st_size, paneText));
  }
  LinesCtrl unlisted({4}, kC);

  // Any step that does not return within its bound ends the run.
  const auto removeFiles = [dir, count = std::size(sizes)] {
    for (size_t k = 0; k < count; ++k) std::remove((std::string(dir) + "/doc" + std::to_string(k) + ".c").c_str());
    ::rmdir(dir);
  };
  std::thread watchdog([&removeFiles] {
    long last = -1;
    int still = 0;
    while (!stressDone) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const long now = stressBeat.load();
      still = now == last ? still + 1 : 0;
      last = now;
      if (still >= 120) {  // 30 s without a finished step
        std::fprintf(stderr, "hang: seed %u, step %d\n", stressSeed.load(), stressStep.load());
        std::fflush(stderr);
        removeFiles();
        _exit(3);
      }
    }
  });

  int failures = 0;
  long publishedRuns = 0;
  for (long s = 0; s < sequences; ++s) {
    const unsigned seed = firstSeed + static_cast<unsigned>(s);
    stressSeed = seed;
    std::mt19937 rng(seed);
    auto* worker = new qmCodeFoldingThread(nullptr);
    if (worker->Run() != wxTHREAD_NO_ERROR) {
      std::fprintf(stderr, "seed %u: worker not started\n", seed);
      delete worker;
      ++failures;
      break;
    }
    std::vector<wxString> asked;
    const int steps = 1 + static_cast<int>(rng() % 12);
    for (int k = 0; k < steps; ++k) {
      stressStep = k;
      StressDocument& doc = *docs[rng() % docs.size()];
      switch (rng() % 6) {
        case 0:
        case 1:
          asked.push_back(doc.GetCFName());
          worker->SendRestartParser(&doc, rng() % 2 == 0);
          break;
        case 2: worker->SendAbortParser(); break;
        case 3: worker->SendAbortParserAndWait(); break;
        case 4: worker->SendTextControlDeletionNotificationAndWait(doc.controls[rng() % 2].get()); break;
        case 5: worker->SendTextControlDeletionNotificationAndWait(&unlisted); break;
      }
      // Now and then the worker is given time to be inside an analysis when the next call comes.
      if (rng() % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
      ++stressBeat;
    }
    stressStep = -1;
    worker->SendExit();
    worker->Wait();
    ++stressBeat;

    // After the exit: every request is dropped and every wait returns at once.
    stressStep = -2;
    const auto before = std::chrono::steady_clock::now();
    worker->SendRestartParser(docs[0].get(), true);
    worker->SendAbortParser();
    worker->SendAbortParserAndWait();
    worker->SendTextControlDeletionNotificationAndWait(docs[0]->controls[0].get());
    worker->SendTextControlDeletionNotificationAndWait(&unlisted);
    const auto waited = std::chrono::steady_clock::now() - before;
    bool ok = Report(waited < std::chrono::milliseconds(500), "a call after the exit waited", seed);
    std::vector<long long> lines;
    const wxString published = worker->GetReturnValue(lines);
    bool known = published.empty() && lines.empty();
    for (const wxString& name : asked) known = known || name == published;
    if (!published.empty()) ++publishedRuns;
    ok = Report(known, "a result of a document nobody asked for", seed) && ok;
    if (!ok) ++failures;
    delete worker;
    ++stressBeat;
  }
  stressDone = true;
  watchdog.join();
  removeFiles();
  std::printf("%ld sequences, %ld with a published result, %d failed\n", sequences, publishedRuns, failures);
  return failures == 0 ? 0 : 1;
}
