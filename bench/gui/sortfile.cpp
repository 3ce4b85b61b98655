// The editor sorting one open file with the system's sort, from the main window: opens the file,
// times the run from its start to its end (results put back), writes the document's text to
// the output file. Prints "<seconds> <peak RSS MB>". Needs a display.
//   bench_sortfile INPUT OUTPUT
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>

#include <cstdio>
#include <cstdlib>

#include "OneDocumentBench.h"
#include "qmGNUSortData.h"

int main(int argc, char** argv) {
  return MainWindowBenchOneDocument(
      argc, argv, "bench_sortfile", [](qmDocument&, qmView&) {},
      [](wxEventLoopBase& loop, qmMain& frame, qmDocument&, qmView&) {
        const bool started = frame.Sort(qmGNUSortData());
        if (!started) std::fprintf(stderr, "bench_sortfile: the sort did not start\n");
        MainWindowBenchLoopUntil(loop, [&frame] { return frame.RunningSorts() == 0; }, 3600);
        return started;
      },
      // By hand: QM_SORT_BENCH_UNDO=1 undoes the run and writes the text to OUTPUT.undo, to see
      // which results came back as one undo step.
      [](qmDocument& doc, qmView& view, const wxString& output, int& rc) {
        if (!std::getenv("QM_SORT_BENCH_UNDO")) return;
        doc.UndoRedo(&view, true);
        doc.UpdateFile();
        if (!wxCopyFile(doc.GetWorkingFile().GetPath(), output + ".undo", true)) rc = 1;
      });
}
