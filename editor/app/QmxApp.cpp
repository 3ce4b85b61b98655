// Quillmark's application object: for now it opens one empty main window titled with the
// product name and quits cleanly when the window closes or the process gets SIGTERM.
#include <wx/app.h>
#include <wx/frame.h>

#include "AppSignals.h"
#include "Folders.h"

class QmxApp : public wxApp {
 public:
  bool OnInit() override {
    SetAppName(platform::kEditorProduct);
    SetAppDisplayName(platform::kEditorProduct);
    kor::InstallQuitOnTerminate();
    auto* frame = new wxFrame(nullptr, wxID_ANY, platform::kEditorProduct, wxDefaultPosition,
                              wxSize(1000, 700));
    frame->Show();
    SetTopWindow(frame);
    return true;
  }
};

wxIMPLEMENT_APP(QmxApp);
