// A test with the compare program's real main window shown: settings, the text session parts
// and a message handler are installed first, and everything is put back afterwards. Also the
// start of a text compare in a session tab, both sides loaded and Go pressed.
#pragma once
#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "CTextModes.h"
#include "QmTest.h"
#include "TwinlensXFrame.h"
#include "korContainers.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"

namespace twtest {

// Loads both sides of a session tab and presses its Go button.
inline void LoadAndPressGo(twMDIChildFrame* tab, CTextModes* controller, const wxString& a, const wxString& b) {
  controller->LoadFileText(1, a, true);
  controller->LoadFileText(2, b, true);
  controller->SetWindowTextC(1, a);
  controller->SetWindowTextC(2, b);
  tab->SetGoButtonState(2, false);
  wxCommandEvent go(wxEVT_TOOL, 11305);
  tab->GetEventHandler()->ProcessEvent(go);
}

class ShownMainWindow : public ::testing::Test {
 protected:
  // Shows the main window at (0, 0) in the size given; messages go to `handler`.
  void ShowMainWindow(int width, int height, twMessageHandler handler) {
    twConfig::SetupPaths("", "");
    twConfig::Instance();
    previousParts_ = twSetSessionParts(twSessionParts{});
    twInstallTextSessionParts();
    twInstallTextSessionRun();
    previousHandler_ = twSetMessageHandler(std::move(handler));
    main_ = TwinlensXFrame::GetInstance();
    main_->SetSize(0, 0, width, height);
    main_->Show();
    qmtest::RunLoopUntil([this] { return main_->IsShownOnScreen(); }, std::chrono::milliseconds(5000));
  }
  void TearDown() override {
    if (TwinlensXFrame* f = TwinlensXFrame::Existing()) {
      f->Close(true);
      qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, std::chrono::milliseconds(8000));
    }
    twSetSessionParts(previousParts_);
    twSetMessageHandler(previousHandler_);
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  // A status-bar field's text; empty once the window (or its status bar) is gone, as after a
  // close the test asked for.
  wxString Field(int i) const {
    TwinlensXFrame* frame = TwinlensXFrame::Existing();
    korThemes::korStatusBar* bar = frame ? frame->GetThemedStatusBar() : nullptr;
    return bar && i < bar->GetFieldsCount() ? bar->GetStatusText(i) : wxString();
  }
  // Loads both sides and presses Go, then waits for the run's end and its result in the status bar, calling `look`
  // meanwhile; true when the run completed in time.
  bool LoadAndGoToTheEnd(twMDIChildFrame* tab, CTextModes* controller, const wxString& a, const wxString& b,
                         const std::function<void()>& look = {}) {
    LoadAndPressGo(tab, controller, a, b);
    auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
    if (!run) return false;
    return qmtest::RunLoopUntil([&] {
      if (look) look();
      return !run->IsRunning() && Field(4) != "Progress";
    }, std::chrono::milliseconds(60000));
  }

  TwinlensXFrame* main_ = nullptr;
  twSessionParts previousParts_;
  twMessageHandler previousHandler_;
};

}  // namespace twtest
