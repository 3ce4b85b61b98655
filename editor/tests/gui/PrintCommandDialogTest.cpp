// The main window's Print command on a view: the toolkit's GTK print dialog opens (a
// screenshot is left where QM_SCREENSHOT says) and Cancel prints nothing.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/print.h>
#include <wx/timer.h>

#include <unistd.h>

#include "MainWindowHost.h"
#include "commandid.h"
#include "qmView.h"

namespace {

// The open GTK print dialog, null when none is shown.
GtkWidget* PrintDialogShown() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* widget = GTK_WIDGET(w->data);
    if (GTK_IS_DIALOG(widget) && gtk_widget_get_mapped(widget) &&
        g_strcmp0(G_OBJECT_TYPE_NAME(widget), "GtkPrintUnixDialog") == 0)
      found = widget;
  }
  g_list_free(windows);
  return found;
}

}  // namespace

class PrintCommandDialog : public qmtest::MainWindowFixture {};

TEST_F(PrintCommandDialog, PrintOpensTheGtkDialogAndCancelPrintsNothing) {
  const std::string dir = qmtest::MakeTempDir("printcmd");
  const std::string path = dir + "/letter.txt";
  qmtest::WriteFile(path, "Dear reader,\nthis is printed.\n");
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT), nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return dynamic_cast<qmView*>(manager->GetCurrentView()) != nullptr; }));
  qmtest::Settle(200);
  // The print is started from the command; the dialog runs its own loop, in which the timer
  // looks at it, leaves a screenshot and presses Cancel.
  bool seen = false;
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (GtkWidget* dialog = PrintDialogShown()) {
      seen = true;
      timer.Stop();
      qmtest::Settle(600);
      qmtest::ScreenshotIfAsked();
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    } else if (++ticks > 100) {
      timer.Stop();
    }
  });
  timer.Start(100);
  const std::string cwdPdf = std::string(getcwd(nullptr, 0)) + "/output.pdf";
  const std::string homePdf = std::string(getenv("HOME")) + "/output.pdf";
  unlink(cwdPdf.c_str());
  unlink(homePdf.c_str());
  wxCommandEvent print(wxEVT_MENU, ID_FILE_PRINT);
  frame->GetEventHandler()->ProcessEvent(print);
  timer.Stop();
  EXPECT_TRUE(seen);
  EXPECT_EQ(wxPrinter::GetLastError(), wxPRINTER_CANCELLED);
  EXPECT_NE(access(cwdPdf.c_str(), F_OK), 0);
  EXPECT_NE(access(homePdf.c_str(), F_OK), 0);
}
