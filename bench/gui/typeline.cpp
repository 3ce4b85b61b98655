// The editor typing a long line from the main window: a macro of typed characters ("value =
// x + 1; " over and over), played once by the macro run dialog into the first, empty line of a
// file, so that every step lands at the end of a line that grows by one character. Times the
// run, writes the document's text to the output file. Prints "<seconds> <peak RSS MB>". Needs
// a display.
//   bench_typeline INPUT OUTPUT CHARACTERS
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EvtData.h"
#include "OneDocumentBench.h"
#include "macro.h"

int main(int argc, char** argv) {
  const long count = argc > 3 ? std::atol(argv[3]) : 0;
  if (count <= 0) {
    std::fprintf(stderr, "usage: bench_typeline INPUT OUTPUT CHARACTERS\n");
    return 2;
  }
  return MainWindowBenchOneDocument(
      argc, argv, "bench_typeline", [](qmDocument&, qmView&) {},
      [count](wxEventLoopBase&, qmMain& frame, qmDocument& doc, qmView&) {
        static const char kText[] = "value = x + 1; ";
        Macro macro;
        for (long i = 0; i < count; ++i) {
          EvtData* typed = qmNewMacroCommand(qmMacText);
          typed->intArg = uint32_t(kText[i % (sizeof kText - 1)]);
          macro.commands.push_back(typed);
        }
        frame.RunMacroDialog({&macro}, {}, false, false);
        macro.DestroyCommands();
        if (doc.IsModified()) return true;
        std::fprintf(stderr, "bench_typeline: the macro changed nothing\n");
        return false;
      },
      [](qmDocument&, qmView&, const wxString&, int&) {});
}
