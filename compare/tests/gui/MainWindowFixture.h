// A test with the compare program's real main window shown: settings, the text session parts
// and a message handler are installed first, and everything is put back afterwards.
#pragma once
#include <functional>

#include <gtest/gtest.h>

#include "QmTest.h"
#include "TwinlensXFrame.h"
#include "korContainers.h"
#include "twConfig.h"
#include "twMessages.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"

namespace twtest {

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

  TwinlensXFrame* main_ = nullptr;
  twSessionParts previousParts_;
  twMessageHandler previousHandler_;
};

}  // namespace twtest
