// Benchmark program: our notebook in multi-row mode beside the toolkit's notebook (one row,
// it has no other), adding 1,000 pages and renaming one of them 400 times, each painted on screen.
//   bench_notebook [PAGES] [ours]   (with "ours" the toolkit's notebook is not run)
// Prints: add_ours add_peer rename_ours rename_peer (seconds) peak_rss_mb
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AuiNotebook.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Handles what is waiting as the main loop does: the events, then the idle handling, again only
// while a handler asks for more or posted something (five rounds at most). Idle handling walks
// every page of both notebooks; forced rounds nobody asked for would time that walk, not the job.
void Drain() {
  for (int i = 0; i < 5; ++i) {
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessPendingEvents();
    if (!wxTheApp->ProcessIdle() && !wxTheApp->Pending() && !wxTheApp->HasPendingEvents()) break;
  }
}

long PeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return (std::atol(line.c_str() + 6) + 1023) / 1024;
  }
  return 0;
}

// The toolkit's notebook renames a tab in a quarter of a millisecond on a quiet machine: fifty,
// then two hundred came under the full-size floor (0.05 s), so the series is long enough to be
// measured beside it.
constexpr int kRenames = 400;

wxString Caption(int i) { return wxString::Format("source_file_%04d.cpp", i); }

// Adds the pages, then renames page pages/2 kRenames times, each painted; returns (add seconds, the
// renames' seconds). One rename takes milliseconds: the series makes a time that can be measured.
template <class Book>
std::pair<double, double> Run(wxFrame* frame, Book* book, int pages) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(book, 1, wxEXPAND);
  frame->SetSizer(sizer, true);
  frame->Layout();
  Drain();
  std::vector<wxWindow*> windows;
  for (int i = 0; i < pages; ++i) windows.push_back(new wxPanel(book));
  const double t0 = Now();
  for (int i = 0; i < pages; ++i) book->AddPage(windows[i], Caption(i), false);
  frame->Update();
  Drain();
  const double add = Now() - t0;
  const double r0 = Now();
  for (int k = 0; k < kRenames; ++k) {
    book->SetPageText(pages / 2, k % 2 ? Caption(pages / 2) : wxString("renamed_source_file.cpp"));
    frame->Update();
    Drain();
  }
  return {add, Now() - r0};
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "bench_notebook: no display\n");
    return 2;
  }
  auto* frame = new wxFrame(nullptr, wxID_ANY, "notebook benchmark", wxPoint(0, 0), wxSize(1200, 800));
  frame->Show();
  Drain();
  auto* ours = new kor::AuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxAUI_NB_DEFAULT_STYLE | korAUI_NB_MULTIPLE_LINES);
  const auto a = Run(frame, ours, pages);
  ours->Destroy();
  Drain();
  std::pair<double, double> b{0, 0};
  if (!(argc > 2 && std::string(argv[2]) == "ours")) {
    auto* peer = new wxAuiNotebook(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_DEFAULT_STYLE);
    b = Run(frame, peer, pages);
  }
  std::printf("%.4f %.4f %.4f %.4f %ld\n", a.first, b.first, a.second, b.second, PeakRssMb());
  frame->Destroy();
  Drain();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
