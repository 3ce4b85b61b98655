// TwinlensLite's application object: settings and the session folder, the pictures (image
// lists, art provider, the dialogs' source), the message-box host through which worker threads
// have the main thread show their boxes, and the main window. Closing the main window ends the
// program; SIGTERM closes it as the window's close box would.
#include <memory>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "AppSignals.h"
#include "Folders.h"
#include "TwinlensXFrame.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twDrawHelpers.h"
#include "twFileDialogs.h"
#include "twMessageBoxes.h"
#include "twMessages.h"
#include "twTextLoadingSession.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"

class TwinlensXApp : public wxApp,
                     public twAppHelpers,
                     public twMessageBoxes,
                     public twFileDialogs,
                     public twDrawHelpers {
 public:
  bool OnInit() override {
    SetAppName(platform::kCompareProduct);
    SetAppDisplayName(platform::kCompareProduct);
    kor::InstallQuitOnTerminate();
    twConfig::SetupPaths(wxStandardPaths::Get().GetExecutablePath(), "");
    twConfig::Instance();  // makes the session folder too
    twSetMessageHandler([](const wxString& text, const wxString& caption) {
      wxMessageBox(text, caption, wxOK | wxCENTRE, TwinlensXFrame::Existing());
    });
    twInstallImageProviders(GetScaleFactor());
    boxHost_ = std::make_unique<twAppMessageBoxHost>([] { return TwinlensXFrame::Existing(); });
    twSetMessageBoxHost(boxHost_.get());
    twInstallTextSessionParts();
    twInstallTextSessionRun();
    twInstallTextLoadingSession();
    ReadHistory();  // the side path histories of earlier runs
    TwinlensXFrame* frame = TwinlensXFrame::GetInstance();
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
    twConfig::RemoveSessionTempDir();
    twConfig::Cleanup();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<twAppMessageBoxHost> boxHost_;
};

wxIMPLEMENT_APP(TwinlensXApp);
