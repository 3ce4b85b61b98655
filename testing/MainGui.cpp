// Test main for GUI tests: a real toolkit application on the display that xvfb-run provides.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "EventLoopMain.h"
#include "QmTest.h"

namespace {

// A modal dialog that a test did not mean to open (a pointer click that landed on another
// window's button) would wait for an answer for ever, inside whatever the test was waiting on.
// One left open for QM_TEST_MODAL_SECONDS (default 60) is named and cancelled; timers run inside
// the dialog's own loop, so this sees it.
class StrayModalWatch : public wxTimer {
 public:
  StrayModalWatch() {
    const char* limit = std::getenv("QM_TEST_MODAL_SECONDS");
    limitSeconds_ = limit && std::atoi(limit) > 0 ? std::atoi(limit) : 60;
    Start(1000);
  }
  void Notify() override {
    const auto now = std::chrono::steady_clock::now();
    std::map<wxDialog*, std::chrono::steady_clock::time_point> open;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (!dialog || !dialog->IsModal()) continue;
      auto seen = seen_.find(dialog);
      open[dialog] = seen == seen_.end() ? now : seen->second;
    }
    seen_.swap(open);
    for (auto& [dialog, since] : seen_) {
      if (now - since < std::chrono::seconds(limitSeconds_)) continue;
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      wxString text;
      if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) text = ": " + box->GetMessage();
      std::fprintf(stderr, "\n%s%s%s: the modal dialog \"%s\"%s has waited %d s for an answer; cancelled\n",
                   test ? test->test_suite_name() : "between tests", test ? "." : "", test ? test->name() : "",
                   static_cast<const char*>(dialog->GetTitle().utf8_str()),
                   static_cast<const char*>(text.utf8_str()), limitSeconds_);
      since = now;
      dialog->EndModal(wxID_CANCEL);
    }
    NotifyToolkitBoxes(now);
  }

 private:
  // The toolkit's own message boxes (wxMessageBox, and the box in which the log shows an error
  // that a worker logged) run a loop of GTK's with no wxDialog standing for them: they are
  // found among GTK's windows, named and cancelled the same way.
  void NotifyToolkitBoxes(std::chrono::steady_clock::time_point now) {
    std::map<GtkWidget*, std::chrono::steady_clock::time_point> open;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
      GtkWidget* widget = GTK_WIDGET(item->data);
      if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget) || !gtk_window_get_modal(GTK_WINDOW(widget)))
        continue;
      auto seen = seenBoxes_.find(widget);
      open[widget] = seen == seenBoxes_.end() ? now : seen->second;
    }
    g_list_free(windows);
    seenBoxes_.swap(open);
    for (auto& [box, since] : seenBoxes_) {
      if (now - since < std::chrono::seconds(limitSeconds_)) continue;
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      gchar* text = nullptr;
      g_object_get(G_OBJECT(box), "text", &text, nullptr);
      std::fprintf(stderr, "\n%s%s%s: the message box \"%s\"%s%s has waited %d s for an answer; cancelled\n",
                   test ? test->test_suite_name() : "between tests", test ? "." : "", test ? test->name() : "",
                   gtk_window_get_title(GTK_WINDOW(box)) ? gtk_window_get_title(GTK_WINDOW(box)) : "",
                   text ? ": " : "", text ? text : "", limitSeconds_);
      g_free(text);
      since = now;
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
    }
  }

  int limitSeconds_ = 60;
  std::map<wxDialog*, std::chrono::steady_clock::time_point> seen_;
  std::map<GtkWidget*, std::chrono::steady_clock::time_point> seenBoxes_;
};

// The toolkit's own report of a failed check on the main thread is a modal box of GTK's, which
// neither the watch above nor anyone else answers under Xvfb: the whole program then waits
// until the hang watch ends it. Here such a check is a failure of the test that made it, with
// the check's place and text, and the test goes on. Checks failed on other threads keep the
// toolkit's own handling (a line on the error output).
wxAssertHandler_t g_toolkitAssertHandler = nullptr;

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  if (!wxThread::IsMain()) {
    if (g_toolkitAssertHandler) g_toolkitAssertHandler(file, line, func, cond, msg);
    return;
  }
  const std::string text = std::string(file.utf8_str()) + ":" + std::to_string(line) + ": in " +
                           std::string(func.utf8_str()) + ": the toolkit's check \"" + std::string(cond.utf8_str()) +
                           "\" failed" + (msg.empty() ? std::string() : ": " + std::string(msg.utf8_str()));
  std::fprintf(stderr, "\n%s\n", text.c_str());
  if (::testing::UnitTest::GetInstance()->current_test_info()) ADD_FAILURE() << text;
}

class TestApp : public wxApp {
 public:
  bool OnInit() override {
    g_toolkitAssertHandler = wxSetAssertHandler(ReportAssert);
    modalWatch_ = new StrayModalWatch;
    return true;
  }
  int OnExit() override {
    delete modalWatch_;
    modalWatch_ = nullptr;
    return wxApp::OnExit();
  }

 private:
  StrayModalWatch* modalWatch_ = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
  qmtest::InitEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the GUI application (is there a display?)\n");
    return 2;
  }
  const int rc = qmtest::RunAllTestsInEventLoop(true);
  wxTheApp->OnExit();
  wxEntryCleanup();
  qmtest::CleanupEnvironment();
  return rc;
}
