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
#include <cstdlib>
#include <cstring>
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
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
      std::perror(path.c_str());
      std::exit(1);
    }
    qmPackedOutputLines queue;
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
    // One file line (LF not included): its number, a colon and its text, decoded and packed.
    // The number is kept in its characters at the front of `wide` and counted up in place.
    wide.assign(2, L'0');
    size_t numberLength = 1;
    const auto emitLine = [&](const char* text, size_t length) {
      size_t k = numberLength;
      while (k > 0 && wide[k - 1] == L'9') wide[--k] = L'0';
      if (k > 0) {
        ++wide[k - 1];
      } else {
        // All nines became zeros: one digit more, a 1 in front.
        wide[0] = L'1';
        if (wide.size() < numberLength + 2) wide.resize(numberLength + 2);
        wide[numberLength++] = L'0';
      }
      ++n;
      const size_t total = numberLength + 1 + length;
      if (wide.size() < total) wide.resize(total);
      wide[numberLength] = L':';
      // A line of ASCII widened as it stands, any other through the toolkit's decoding.
      if (WidenAsciiPrefix(text, length, wide.data() + numberLength + 1) == length) {
        qmPackOutputLine(queue, wide.data(), total, file, n, 0, 0, 0x1009);
      } else {
        numbered.assign(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(numberLength + 1));
        numbered.append(text, length);
        decoded = wxString::FromUTF8(numbered);
        qmPackOutputLine(queue, decoded.wc_str(), decoded.length(), file, n, 0, 0, 0x1009);
      }
      if (queue.size() == qmOutputBatch::kMaxLines) post(0x1002);
    };
    // The file is read a block at a time; a line that runs past a block's end is carried over
    // to the next. A last line without a line end is a line; an LF at the very end opens none.
    constexpr size_t kBlock = 1 << 18;
    std::vector<char> block(kBlock);
    std::string carried;
    for (;;) {
      const size_t got = std::fread(block.data(), 1, kBlock, in);
      if (got == 0) break;
      const char* p = block.data();
      const char* const end = p + got;
      while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol) {
          carried.append(p, static_cast<size_t>(end - p));
          break;
        }
        if (carried.empty()) {
          emitLine(p, static_cast<size_t>(eol - p));
        } else {
          carried.append(p, static_cast<size_t>(eol - p));
          emitLine(carried.data(), carried.size());
          carried.clear();
        }
        p = eol + 1;
      }
    }
    if (!carried.empty()) emitLine(carried.data(), carried.size());
    std::fclose(in);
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
