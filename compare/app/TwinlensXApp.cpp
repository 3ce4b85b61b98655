// TwinlensLite's application object: for now it opens one empty main window titled with the
// product name and quits cleanly when the window closes or the process gets SIGTERM.
#include <wx/app.h>
#include <wx/frame.h>

#include "AppSignals.h"
#include "Folders.h"
#include "twAppHelpers.h"

class TwinlensXApp : public wxApp, public twAppHelpers {
 public:
  bool OnInit() override {
    SetAppName(platform::kCompareProduct);
    SetAppDisplayName(platform::kCompareProduct);
    kor::InstallQuitOnTerminate();
    auto* frame = new wxFrame(nullptr, wxID_ANY, platform::kCompareProduct, wxDefaultPosition,
                              wxSize(1000, 700));
    frame->Show();
    SetTopWindow(frame);
    return true;
  }
};

wxIMPLEMENT_APP(TwinlensXApp);
