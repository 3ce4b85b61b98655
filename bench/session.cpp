// The compare session's whole-file work for the benchmarks:
//   bench_session convert CODE IN OUT   reads IN in encoding CODE (0 ANSI, 1 UTF-16LE, ...) the
//                                       way a side is loaded and writes its UTF-8 lines to OUT;
//   bench_session compare A B           runs a compare run from its start to THREAD_COMPLETED
//                                       (conversion jobs, engine, result set-up, handover to a
//                                       tab without windows) and prints
//                                       "blocks=B changed1=L1 changed2=L2".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <wx/init.h>

#include "MainTextWrapper.h"
#include "TextFile.h"
#include "twCompareRun.h"
#include "twCompareSession.h"
#include "twEvents.h"
#include "twStatusTable.h"
#include "twxResult.h"

namespace {

int Convert(int code, const char* in, const char* out) {
  twBasicSession session;
  CTextFile file(&session, 1, wxString::FromUTF8(in), 1);
  file.SetFormatCode(code);
  CMainTextWrapper facade(&session);
  facade.CreateWrapper(0, 0);
  if (facade.UTF8_Convertor(0, &file) != 0) {
    std::fprintf(stderr, "bench_session: %s could not be converted\n", in);
    return 2;
  }
  FILE* f = std::fopen(out, "wb");
  if (!f) return 2;
  // The lines are gathered into large blocks, each written at once, as a converting tool
  // writes its output: not a system call for every 4 KB, nor a stream call for every line.
  static char block[1 << 20];
  size_t used = 0;
  bool ok = true;
  auto flush = [&] {
    ok = ok && std::fwrite(block, 1, used, f) == used;
    used = 0;
  };
  const twLineTable& table = *facade.GetLineTableNew(0);
  for (size_t i = 0; i < table.Size(); ++i) {
    const char* text = table[i].Text();
    size_t length = text ? static_cast<size_t>(table[i].length) : 0;
    if (used + length > sizeof block) flush();
    if (length > sizeof block) {
      ok = ok && std::fwrite(text, 1, length, f) == length;
    } else if (length) {
      std::memcpy(block + used, text, length);
      used += length;
    }
  }
  flush();
  return std::fclose(f) == 0 && ok ? 0 : 2;
}

// A tab without windows and without an application object: the run's events wait in its own
// queue until the main thread drains it.
struct Tab : wxEvtHandler {
  std::mutex mutex;
  std::deque<wxEvent*> queued;
  void QueueEvent(wxEvent* event) override {
    std::lock_guard<std::mutex> lock(mutex);
    queued.push_back(event);
  }
  void Drain() {
    std::deque<wxEvent*> now;
    {
      std::lock_guard<std::mutex> lock(mutex);
      now.swap(queued);
    }
    for (wxEvent* e : now) {
      ProcessEvent(*e);
      delete e;
    }
  }
};

int Compare(const char* a, const char* b) {
  twBasicSession session;
  CTextFile f1(&session, 1, wxString::FromUTF8(a), 1), f2(&session, 2, wxString::FromUTF8(b), 1);
  f1.SetFormatCode(2);
  f2.SetFormatCode(2);
  CMainTextWrapper facade(&session);
  // The tab: takes the result on INIT_ALL and acknowledges every handshake.
  Tab tab;
  std::shared_ptr<twCompareRun> run;
  std::unique_ptr<twxResult> list12;
  int code = -1;
  tab.Bind(twxEVT_INIT_ALL, [&run, &list12](kor::korCommandEvent& e) {
    list12 = run->TakeResult12();
    twAcknowledgeRunEvent(e);
  });
  tab.Bind(twxEVT_ENABLE_BUT, [](kor::korCommandEvent& e) { twAcknowledgeRunEvent(e); });
  tab.Bind(twxEVT_TEXT_REFRESH, [](kor::korCommandEvent& e) { twAcknowledgeRunEvent(e); });
  tab.Bind(twxEVT_THREAD_COMPLETED_EVENT, [&code](kor::korCommandEvent& e) { code = e.GetInt(); });
  twRunSetup setup;
  setup.session = &session;
  setup.tab = &tab;
  setup.facade = &facade;
  setup.files[0] = &f1;
  setup.files[1] = &f2;
  setup.sideSet[0] = setup.sideSet[1] = true;
  run = twCompareRun::Create(setup);
  if (!run->Start()) return 2;
  while (code < 0) {
    tab.Drain();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  run->StopAndJoin();
  if (code != twRUN_FINISHED || !list12) {
    std::fprintf(stderr, "bench_session: the run ended with %d: %s\n", code,
                 static_cast<const char*>(run->GetMessage().utf8_str()));
    return 2;
  }
  const twBlockCounts c = twCountBlocks(list12.get());
  std::printf("blocks=%d changed1=%lld changed2=%lld\n", c.blocks, static_cast<long long>(c.linesA),
              static_cast<long long>(c.linesB));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk()) return 2;
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "convert" && argc == 5) return Convert(std::atoi(argv[2]), argv[3], argv[4]);
  if (what == "compare" && argc == 4) return Compare(argv[2], argv[3]);
  std::fprintf(stderr, "usage: bench_session convert CODE IN OUT | compare A B\n");
  return 2;
}
