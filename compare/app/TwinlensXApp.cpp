// TwinlensLite's application object: for now it opens one empty main window titled with the
// product name and quits cleanly when the window closes or the process gets SIGTERM. Before the
// window it installs the pictures (image lists, art provider, the dialogs' source) and the
// message-box host through which worker threads have the main thread show their boxes.
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>

#include "AppSignals.h"
#include "Folders.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twMessageBoxes.h"

class TwinlensXApp : public wxApp, public twAppHelpers {
 public:
  bool OnInit() override {
    SetAppName(platform::kCompareProduct);
    SetAppDisplayName(platform::kCompareProduct);
    kor::InstallQuitOnTerminate();
    twInstallImageProviders(GetScaleFactor());
    boxHost_ = std::make_unique<twAppMessageBoxHost>([] { return wxTheApp->GetTopWindow(); });
    twSetMessageBoxHost(boxHost_.get());
    auto* frame = new wxFrame(nullptr, wxID_ANY, platform::kCompareProduct, wxDefaultPosition,
                              wxSize(1000, 700));
    frame->Show();
    SetTopWindow(frame);
    return true;
  }

  int OnExit() override {
    // Workers still waiting for a box are released with 0 before the host goes.
    if (boxHost_) boxHost_->Close();
    twSetMessageBoxHost(nullptr);
    boxHost_.reset();
    twRemoveImageProviders();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<twAppMessageBoxHost> boxHost_;
};

wxIMPLEMENT_APP(TwinlensXApp);
