// Output lines from a worker thread into an output page: the worker reads a file and posts one
// line per file line, numbered as grep -n numbers them, in batches of 100 with at most 64 of
// them on their way, as find in files posts its found lines (each line keeping its record, its
// text decoded as find in files decodes a found line, then packed into its batch as find in
// files packs it); the main thread routes the batches into the page. Then copy-all of the page
// as the output window's command does it, onto a system clipboard that ends with the bytes a
// program pasting the text receives.
//   bench_outputlines FILE COPY-FILE
// Prints: lines_seconds copy_seconds line_count peak_rss_mb. COPY-FILE receives the copy text.
#include <wx/event.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "UnicodeConverter.h"
#include "qmClipboards.h"
#include "qmOutputRouting.h"

namespace {

double BenchOutputNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long BenchOutputPeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return (std::atol(line.c_str() + 6) + 1023) / 1024;
  return 0;
}

// The system clipboard as far as its text goes: a program reading it gets the UTF-8 form, which
// the toolkit makes from a wide text when asked and copies out as it is when given.
struct BenchOutputClipboard : qmSystemClipboard {
  std::string pasted;
  bool Open() override { return true; }
  void Close() override {}
  bool HasText() override { return false; }
  bool GetText(wxString&) override { return false; }
  bool SetText(const wxString& text) override {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    pasted.assign(utf8.data(), utf8.length());
    return true;
  }
  bool SetUtf8Text(std::string utf8) override {
    pasted.assign(utf8.data(), utf8.size());
    return true;
  }
  void Clear() override { pasted.clear(); }
};

class BenchOutputReceiver : public wxEvtHandler {
 public:
  explicit BenchOutputReceiver(qmOutputLinesTarget& target) : target_(target) {
    Bind(qmEVT_OUTPUT, &BenchOutputReceiver::OnOutput, this);
  }
  bool lastSeen = false;
  size_t received = 0;
  std::atomic<size_t> posted{0};  // counted after each post

 private:
  void OnOutput(kor::korCommandEvent& event) {
    ++received;
    if (auto* batch = qmEventRecord<qmOutputBatch>(event)) {
      if (batch->flags & 0x0100) lastSeen = true;  // the sender's end mark
      qmRouteOutput(*batch, target_);
    }
  }
  qmOutputLinesTarget& target_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_outputlines FILE COPY-FILE\n");
    return 2;
  }
  wxInitializer init;
  const std::string path = argv[1];
  qmOutputLinesTarget target;
  BenchOutputReceiver receiver(target);
  const double start = BenchOutputNow();
  std::thread worker([&] {
    std::ifstream in(path, std::ios::binary);
    qmPackedOutputLines queue;
    std::string text;
    std::string numbered;
    std::vector<wchar_t> wide;
    long long n = 0;
    const wxString file = wxString::FromUTF8(path);
    // Posted as find in files posts: no more than 64 batches on their way to the window.
    const auto onTheirWay = std::make_shared<std::atomic<int>>(0);
    const auto post = [&](uint32_t flags) {
      while (onTheirWay->load(std::memory_order_acquire) >= 64)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      auto* batch = new qmOutputBatch;
      batch->flags = flags;
      queue.HandOver(batch->packed);
      batch->inFlight.Hold(onTheirWay);
      qmQueueRecordEvent(&receiver, qmEVT_OUTPUT, -1, batch);
      ++receiver.posted;
    };
    wxString decoded;
    while (std::getline(in, text)) {
      numbered = std::to_string(++n);
      numbered += ':';
      numbered += text;
      // A line of ASCII widened as it stands, any other through the toolkit's decoding.
      if (wide.size() < numbered.size()) wide.resize(numbered.size());
      if (WidenAsciiPrefix(numbered.data(), numbered.size(), wide.data()) == numbered.size()) {
        qmPackOutputLine(queue, wide.data(), numbered.size(), file, n, 0, 0, 0x1009);
      } else {
        decoded = wxString::FromUTF8(numbered);
        qmPackOutputLine(queue, decoded.wc_str(), decoded.length(), file, n, 0, 0, 0x1009);
      }
      if (queue.size() == qmOutputBatch::kMaxLines) post(0x1002);
    }
    post(0x1102);
  });
  while (!receiver.lastSeen) {
    // A post counted and not yet received is waiting in the receiver's queue.
    if (receiver.received < receiver.posted)
      receiver.ProcessPendingEvents();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  worker.join();
  const double linesSeconds = BenchOutputNow() - start;

  // As the output window's copy-all: the page's UTF-8 where it gives it, else its wide text.
  BenchOutputClipboard system;
  qmClipboards clipboards(system);
  wxString error;
  const double copyStart = BenchOutputNow();
  std::string all;
  const bool copied = target.page.AllLinesUtf8(all) ? clipboards.SetClipboardUtf8(std::move(all), false, error)
                                                    : clipboards.SetClipboardData(target.page.AllLinesText(), false, error);
  const double copySeconds = BenchOutputNow() - copyStart;
  if (!copied) {
    std::fprintf(stderr, "copy-all: %s\n", static_cast<const char*>(error.utf8_str()));
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fwrite(system.pasted.data(), 1, system.pasted.size(), out);
  std::fclose(out);
  std::printf("%.3f %.3f %zu %ld\n", linesSeconds, copySeconds, target.page.GetCount(), BenchOutputPeakRssMb());
  return 0;
}
