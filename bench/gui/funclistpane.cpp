// The "Function List" pane in the editor's main window: the time from Refresh to a filled tree
// for one large file, and the time an Enter key takes in a document whose list holds many
// functions, with the pane shown and hidden (each edit shifts the stored lines and rebuilds the
// tree). Needs a display. Prints, one a line:
//   refresh <seconds> <entries>
//   enter-shown <median ms> <max ms> <entries>
//   enter-hidden <median ms> <max ms> <entries>
//   bench_funclistpane WORDS_DIR LARGE_FILE MANY_FUNCTIONS_FILE
#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "MainWindowBench.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmFunctionListWindow.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// Entries of the tree below its group nodes, nested ones included.
size_t FunclistBenchEntries(wxTreeCtrl* tree) {
  const wxTreeItemId root = tree->GetRootItem();
  return root.IsOk() ? tree->GetChildrenCount(root, true) : 0;
}

// Refreshes and runs the loop until the search has filled the tree; seconds, or -1.
double FunclistBenchRefresh(wxEventLoopBase& loop, qmFunctionListWindow* pane) {
  const double t0 = MainWindowBenchNow();
  pane->RefreshFunctionList();
  MainWindowBenchLoopUntil(loop, [pane] { return pane->GetTree()->GetRootItem().IsOk(); }, 600);
  return pane->GetTree()->GetRootItem().IsOk() ? MainWindowBenchNow() - t0 : -1;
}

void FunclistBenchShowPane(qmMain* frame, bool show) {
  qmAuiManager& aui = frame->GetAuiManager();
  if (show && aui.FindAutoHidePane(IDS_FUNCTION_LIST_ID)) aui.PinAutoHidePane(IDS_FUNCTION_LIST_ID);
  aui.GetPane(IDS_FUNCTION_LIST_ID).Show(show).BestSize(320, 400);
  aui.Update();
}

// Presses Enter at the end of the first line `rounds` times; each time from the key to an idle
// loop, in milliseconds, is added to `times`. False when a key added no line.
bool FunclistBenchEnter(wxEventLoopBase& loop, qmView* view, int rounds, std::vector<double>& times) {
  qmTextCtrl* ctrl = view->GetTextCtrl();
  for (int i = 0; i < rounds; ++i) {
    const long long lines = ctrl->GetLineCountDisplay();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RETURN;
    key.SetEventObject(ctrl);
    const double t0 = MainWindowBenchNow();
    view->OnKeyDownPane(key);
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    times.push_back((MainWindowBenchNow() - t0) * 1000);
    if (ctrl->GetLineCountDisplay() != lines + 1) return false;
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.05);
  }
  return true;
}

// Answers the save question of the closing documents with "Don't Save"; asks nothing else.
class FunclistBenchDiscard : public qmDocumentPrompter {
 public:
  int AskYesNo(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool&) override { return false; }
  bool CopyWithProgress(qmCopyJob&, wxWindow*) override { return false; }
  void ShowMessage(const wxString&, wxWindow*) override {}
  int AskSaveChanges(const wxString&, const wxString&, wxWindow*) override { return wxNO; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bench_funclistpane WORDS_DIR LARGE_FILE MANY_FUNCTIONS_FILE\n");
    return 2;
  }
  if (!MainWindowBenchStart(argc, argv, "bench_funclistpane")) return 2;
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    // No large-file question waits for an answer nobody gives.
    qmConfig::Instance()->tempFileForEdit = 0;
    qmConfig::Instance()->dialogTempOnOff = false;
    qmConfig::Instance()->funcListSearchProjectFiles = false;
    qmConfig::Instance()->funcListSortFunctions = 0;
    qmLangSyntax::LoadWordFiles(wxString::FromUTF8(argv[1]));
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    qmFunctionListWindow* pane = frame ? frame->GetFunctionListWindow() : nullptr;
    if (!pane) {
      std::fprintf(stderr, "bench_funclistpane: no main window\n");
      rc = 1;
    } else {
      frame->Show();
      // Opened with the pane hidden: the search that opening a document starts for a shown pane
      // would be the one the timed refresh cuts short, and its figure would hold that abort.
      FunclistBenchShowPane(frame, false);
      auto* large = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(argv[2]), qmDocManager::kSilent));
      MainWindowBenchLoopUntil(loop, [] { return false; }, 0.5);
      FunclistBenchShowPane(frame, true);
      MainWindowBenchLoopUntil(loop, [] { return false; }, 0.3);
      const double refresh = large ? FunclistBenchRefresh(loop, pane) : -1;
      std::printf("refresh %.3f %zu\n", refresh, FunclistBenchEntries(pane->GetTree()));
      if (refresh < 0) rc = 1;

      auto* many = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(argv[3]), qmDocManager::kSilent));
      MainWindowBenchLoopUntil(loop, [] { return false; }, 0.5);
      auto* view = many ? dynamic_cast<qmView*>(many->GetFirstQMView()) : nullptr;
      if (!view || FunclistBenchRefresh(loop, pane) < 0) {
        std::fprintf(stderr, "bench_funclistpane: cannot list %s\n", argv[3]);
        rc = 1;
      } else {
        // The first round of keys after the refresh is slower whichever way the pane stands, and
        // a round can differ from the next one of the same pane by more than the pane's own
        // cost: a round that is not reported goes first, then shown and hidden rounds take
        // turns, and each figure is taken over its two rounds.
        std::vector<double> times[2];  // hidden, shown
        for (int round = 0; round < 5 && rc == 0; ++round) {
          const bool shown = round % 2 == 1;
          FunclistBenchShowPane(frame, shown);
          MainWindowBenchLoopUntil(loop, [] { return false; }, 0.3);
          std::vector<double> warmUp;
          if (!FunclistBenchEnter(loop, view, 15, round == 0 ? warmUp : times[shown])) {
            std::fprintf(stderr, "bench_funclistpane: Enter added no line\n");
            rc = 1;
          }
        }
        for (bool shown : {true, false}) {
          std::vector<double>& t = times[shown];
          if (t.empty()) continue;
          std::sort(t.begin(), t.end());
          std::printf("enter-%s %.2f %.2f %zu\n", shown ? "shown" : "hidden", t[t.size() / 2], t.back(),
                      FunclistBenchEntries(pane->GetTree()));
        }
      }
    }
    std::fflush(stdout);
    // The typed line breaks are not kept: the save question is answered "Don't Save".
    FunclistBenchDiscard discard;
    qmSetDocumentLinks(&qmDocumentMainWindow(), &discard);
    manager->CloseDocuments(true);
    qmSetDocumentLinks(&qmDocumentMainWindow(), nullptr);
    MainWindowBenchClose(loop, frame, manager);
  }
  MainWindowBenchStop();
  return rc;
}
