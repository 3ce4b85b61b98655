// A GTK print operation watched while it runs: cancelled from one of its pages it draws no
// further page and ends as cancelled; left alone it draws every page to its file.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "PrintCancel.h"
#include "QmTest.h"

namespace {

struct PrintCancelRun {
  std::unique_ptr<platform::PrintOperationWatch> watch;
  int cancelAt = 0;  // 0: never
  int drawn = 0;
  bool watchedBeforeDrawing = false;
};

void PrintCancelDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data) {
  auto* run = static_cast<PrintCancelRun*>(data);
  ++run->drawn;
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  cairo_move_to(cr, 20, 20);
  cairo_show_text(cr, ("page " + std::to_string(page + 1)).c_str());
  if (page + 1 == run->cancelAt) run->watch->Cancel();
}

}  // namespace

TEST(PrintOperationWatch, CancelEndsTheOperationAndAnUncancelledPrintDrawsEveryPage) {
  const std::string dir = qmtest::MakeTempDir("print");
  struct Case {
    int cancelAt;
    int drawn;
    GtkPrintOperationResult result;
  };
  for (const Case& c : {Case{0, 6, GTK_PRINT_OPERATION_RESULT_APPLY}, Case{2, 2, GTK_PRINT_OPERATION_RESULT_CANCEL},
                        Case{1, 1, GTK_PRINT_OPERATION_RESULT_CANCEL}}) {
    SCOPED_TRACE(c.cancelAt);
    PrintCancelRun run;
    run.watch = std::make_unique<platform::PrintOperationWatch>();
    run.cancelAt = c.cancelAt;
    EXPECT_FALSE(run.watch->SawOperation());
    EXPECT_FALSE(run.watch->Cancel());
    GtkPrintOperation* op = gtk_print_operation_new();
    gtk_print_operation_set_n_pages(op, 6);
    const std::string file = dir + "/out" + std::to_string(c.cancelAt) + ".pdf";
    gtk_print_operation_set_export_filename(op, file.c_str());
    g_signal_connect(op, "draw-page", G_CALLBACK(PrintCancelDrawPage), &run);
    GError* error = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(op, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    EXPECT_EQ(error, nullptr);
    if (error) g_error_free(error);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(run.drawn, c.drawn);
    EXPECT_TRUE(run.watch->SawOperation());
    if (c.cancelAt == 0) EXPECT_GT(qmtest::ReadFile(file).size(), 0u);
    run.watch.reset();  // lets the operation go
    g_object_unref(op);
  }
}
