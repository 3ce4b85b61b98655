// Finds the functions of a list of files on the function list worker, as the pane asks for
// them, and writes "file:name" for every function found (sorted, once each); with "warm" the
// same files are searched a second time, from the worker's cache. Writes the seconds of the
// first search and, with "warm", of the second to OUT.times.
//   bench_funclist WORDDIR LISTFILE OUT [warm]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "BenchConsole.h"
#include "qmEventTypes.h"
#include "qmFunctionListThread.h"
#include "qmLangSyntax.h"

namespace {

// Stands in for the pane on the worker's side: it hands over the file list when asked and takes
// the results when a search ends. The loops below poll `ended` and `threadEnded`, which change
// only when these handlers run.
class BenchPane : public wxEvtHandler {
 public:
  BenchPane() {
    Bind(qmEVT_FUNCTIONLIST, [this](kor::korCommandEvent& e) {
      if (e.GetId() == qmFUNCTIONLIST_FILE_REQUEST) {
        // The client data is an untyped pointer, which dynamic_cast cannot start from, so it is
        // first given its base type; a payload of another type gives null and gets no answer.
        auto* request = dynamic_cast<qmFunctionListRequest*>(static_cast<kor::ThreadEventBase*>(e.GetClientData()));
        if (!request) return;
        *request->GetData() = files;
        // Signalled only after the copy, so that whoever waits on the request finds the list
        // filled.
        request->Signal();
      } else if (e.GetId() == qmFUNCTIONLIST_SEARCH_ENDED) {
        // The worker's command lock is held while the results are taken, and the count rises last:
        // a loop that sees it change finds `results` in place.
        std::lock_guard<std::recursive_mutex> guard(thread->CommandLock());
        results = thread->TakeResults();
        ++ended;
      }
    });
    Bind(korEVT_THREAD_EVENT, [this](kor::korCommandEvent& e) {
      if (e.GetId() == 10000) threadEnded = true;
    });
  }
  bool threadEnded = false;
  qmFunctionListThread* thread = nullptr;
  std::vector<FUNCTIONLIST_FILE> files;
  std::vector<FUNCTION_GROUP_RESULT> results;
  int ended = 0;
};

// Waits for the count to move past its value before the request, so it serves repeated searches:
// the second starts at 1 and ends at 2. There is no time limit, and the 1 ms sleep bounds how
// finely the end is noticed.
double BenchSearch(BenchPane& pane) {
  const int before = pane.ended;
  const auto t0 = std::chrono::steady_clock::now();
  pane.thread->RefreshFunctionList();
  while (pane.ended == before) {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool BenchWrite(const std::vector<FUNCTION_GROUP_RESULT>& results, const std::string& path) {
  std::vector<std::string> lines;
  lines.reserve(results.size());
  for (const FUNCTION_GROUP_RESULT& r : results)
    lines.push_back(wxFileName(r.path).GetFullName().utf8_string() + ":" + r.name.utf8_string());
  // unique drops only neighbouring equals, hence the sort. Folders are not part of a line, so f in
  // x/a.c and in y/a.c gives one "a.c:f".
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& l : lines) out << l << '\n';
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_funclist WORDDIR LISTFILE OUT [warm]\n");
    return 2;
  }
  BenchConsole init;
  if (!init.IsOk()) return 2;
  wxLog::EnableLogging(false);
  qmLangSyntax::LoadWordFiles(wxString::FromUTF8(argv[1]));
  // Each listed file is given language 0 below, so at least one language must be loaded.
  if (qmLangSyntax::numLanguages == 0) {
    std::fprintf(stderr, "no word file in %s\n", argv[1]);
    return 2;
  }
  BenchPane pane;
  std::ifstream list(argv[2]);
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    FUNCTIONLIST_FILE f;
    f.path = wxString::FromUTF8(line);
    f.language = 0;
    FUNCTIONLIST_MULTISYNTYPE whole;
    whole.fileLanguage = whole.language = 0;
    f.segments.push_back(whole);
    pane.files.push_back(f);
  }
  auto link = std::make_shared<qmFunctionListLink>(&pane);
  pane.thread = new qmFunctionListThread(link);
  if (pane.thread->Run() != wxTHREAD_NO_ERROR) return 2;
  const double cold = BenchSearch(pane);
  if (!BenchWrite(pane.results, argv[3])) return 2;
  const bool warm = argc > 4 && std::string(argv[4]) == "warm";
  double again = 0;
  if (warm) {
    again = BenchSearch(pane);
    if (!BenchWrite(pane.results, std::string(argv[3]) + ".warm")) return 2;
  }
  pane.thread->Stop();
  // Events must still be handled after Stop, or the thread's end would never be seen; the link to
  // the local pane is detached only then.
  while (!pane.threadEnded) {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  link->Detach();
  std::FILE* times = std::fopen((std::string(argv[3]) + ".times").c_str(), "w");
  if (!times) return 2;
  if (warm)
    std::fprintf(times, "%.3f %.3f\n", cold, again);
  else
    std::fprintf(times, "%.3f\n", cold);
  std::fclose(times);
  return 0;
}
