// The main window's side of the "Function List" pane and of clipboard text from other windows.
#include "qmMain.h"

#include "qmEventRecords.h"
#include "qmFunctionListWindow.h"

namespace {

constexpr int kFunctionListWindowId = 20497;

// The pane as the documents and the project reach it: refreshed only while shown.
class MainFunctionListLink : public qmFunctionListPane {
 public:
  MainFunctionListLink(qmMain& main, qmFunctionListWindow* pane) : main_(main), pane_(pane) {}
  bool IsShown() override { return main_.IsPaneShown(IDS_FUNCTION_LIST_ID); }
  void RefreshFunctionList() override { pane_->RefreshFunctionList(); }
  void Sync(long long line) override { pane_->Sync(line); }

 private:
  qmMain& main_;
  qmFunctionListWindow* pane_;
};

}  // namespace

wxWindow* qmMain::CreateFunctionListWindow() {
  functionListWindow_ = new qmFunctionListWindow(0, GetEventHandler(), this, kFunctionListWindowId, wxDefaultPosition,
                                                 wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr);
  functionListLink_ = std::make_unique<MainFunctionListLink>(*this, functionListWindow_);
  SetFunctionListPane(functionListLink_.get());
  return functionListWindow_;
}

void qmMain::StopFunctionListWindow() {
  if (!functionListWindow_) return;
  functionListWindow_->Stop();
  // The pane stays until the window goes, but no path reaches it any more.
  SetFunctionListPane(nullptr);
  functionListWindow_ = nullptr;
}

void qmMain::UpdateFunctionListLines(long long line, long long delta) {
  if (functionListWindow_) functionListWindow_->UpdateLines(long(line), long(delta));
}


void qmMain::RefreshFunctionListForLanguage() {
  if (functionListPane_) functionListPane_->RefreshFunctionList();
}
