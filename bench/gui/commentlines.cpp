// The editor commenting every line of one open file from the main window: opens the file
// in the C language of the built-in word files, selects all, sends the command that adds the language's line comment to every line,
// times the command, and writes the document's text to the output file. Prints "<seconds>
// <peak RSS MB>". Needs a display.
//   bench_commentlines INPUT OUTPUT
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Generated/commandid.h"
#include "../BenchWordFiles.h"
#include "MainWindowBench.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_commentlines INPUT OUTPUT\n");
    return 2;
  }
  const wxString input = wxString::FromUTF8(argv[1]), output = wxString::FromUTF8(argv[2]);
  if (!MainWindowBenchStart(argc, argv, "bench_commentlines")) return 2;
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    // The file is edited through a working copy, as the editor makes one by default; the
    // large-file question would wait for an answer nobody gives.
    qmConfig::Instance()->tempFileForEdit = 0;
    qmConfig::Instance()->dialogTempOnOff = false;
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    // The C language of the built-in word files, whose line comment is "//".
    const char* tmp = std::getenv("TMPDIR");
    BenchLoadBuiltinWordFiles(wxString::FromUTF8(std::string(tmp ? tmp : "/tmp") + "/commentlines-wordfiles"));
    auto* doc = frame ? dynamic_cast<qmDocument*>(manager->CreateDocument(input, qmDocManager::kSilent)) : nullptr;
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.3);
    if (doc) doc->SetSyntaxFileType(qmLangSyntax::LangToFileType("C/C++"));
    auto* view = doc ? dynamic_cast<qmView*>(doc->GetFirstQMView()) : nullptr;
    if (!view) {
      std::fprintf(stderr, "bench_commentlines: cannot open %s\n", argv[1]);
      rc = 1;
    } else {
      const double t0 = MainWindowBenchNow();
      view->Core().SelectAll();
      wxCommandEvent comment(wxEVT_MENU, ID_ADD_COMMENT);
      comment.SetEventObject(view->GetChildFrame());
      view->ProcessEventLocally(comment);
      const double seconds = MainWindowBenchNow() - t0;
      if (!doc->IsModified()) {
        std::fprintf(stderr, "bench_commentlines: nothing was commented\n");
        rc = 1;
      }
      doc->UpdateFile();
      if (!wxCopyFile(doc->GetWorkingFile().GetPath(), output, true)) rc = 1;
      std::printf("%.3f %ld\n", seconds, MainWindowBenchPeakRssMb());
      doc->Modify(false);
    }
    manager->CloseDocuments(true);
    if (frame) frame->Destroy();
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.1);
    delete manager;
    qmConfig::Cleanup();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
