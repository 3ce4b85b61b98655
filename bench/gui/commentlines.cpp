// The editor commenting every line of one open file from the main window: opens the file
// in the C language of the built-in word files, selects all, sends the command that adds the
// language's line comment to every line, times the command, and writes the document's text to
// the output file. Prints "<seconds> <peak RSS MB>". Needs a display.
//   bench_commentlines INPUT OUTPUT
#include <wx/app.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../BenchWordFiles.h"
#include "Generated/commandid.h"
#include "OneDocumentBench.h"
#include "qmLangSyntax.h"

int main(int argc, char** argv) {
  return MainWindowBenchOneDocument(
      argc, argv, "bench_commentlines",
      [](qmDocument& doc, qmView&) {
        // The C language of the built-in word files, whose line comment is "//".
        const char* tmp = std::getenv("TMPDIR");
        BenchLoadBuiltinWordFiles(wxString::FromUTF8(std::string(tmp ? tmp : "/tmp") + "/commentlines-wordfiles"));
        doc.SetSyntaxFileType(qmLangSyntax::LangToFileType("C/C++"));
      },
      [](wxEventLoopBase&, qmMain&, qmDocument& doc, qmView& view) {
        view.Core().SelectAll();
        wxCommandEvent comment(wxEVT_MENU, ID_ADD_COMMENT);
        comment.SetEventObject(view.GetChildFrame());
        view.ProcessEventLocally(comment);
        if (doc.IsModified()) return true;
        std::fprintf(stderr, "bench_commentlines: nothing was commented\n");
        return false;
      },
      [](qmDocument&, qmView&, const wxString&, int&) {});
}
