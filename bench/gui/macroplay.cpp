// The editor playing a quick-record macro to the end of one open file from the main window:
// Home, "// " typed a character at a time, Down, repeated by the macro run dialog until the
// caret reaches the end of the file. Times the run, writes the document's text to the output
// file. Prints "<seconds> <peak RSS MB>". Needs a display.
//   bench_macroplay INPUT OUTPUT
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <memory>

#include "EvtData.h"
#include "OneDocumentBench.h"
#include "macro.h"

int main(int argc, char** argv) {
  return MainWindowBenchOneDocument(
      argc, argv, "bench_macroplay", [](qmDocument&, qmView&) {},
      [](wxEventLoopBase&, qmMain& frame, qmDocument& doc, qmView&) {
        Macro macro;
        macro.commands.push_back(qmNewMacroCommand(192));  // GotoStartofLine
        for (char c : {'/', '/', ' '}) {
          EvtData* typed = qmNewMacroCommand(qmMacText);
          typed->intArg = uint32_t(c);
          macro.commands.push_back(typed);
        }
        EvtData* down = qmNewMacroCommand(qmMacKey);
        down->intArg = WXK_DOWN;
        macro.commands.push_back(down);
        frame.RunMacroDialog({&macro}, {}, true, false);
        macro.DestroyCommands();
        if (doc.IsModified()) return true;
        std::fprintf(stderr, "bench_macroplay: the macro changed nothing\n");
        return false;
      },
      [](qmDocument&, qmView&, const wxString&, int&) {});
}
