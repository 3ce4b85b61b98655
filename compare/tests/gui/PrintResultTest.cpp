// Printing a compared pair: the printout of LGPL-2 against LGPL-2.1 counts its pages from the
// rows the result prints, keeps 5/15/5/5 mm margins for a page setup of zeros, draws a page
// with the header and leaves the screen's colours as they were; a confirmed page setup stores
// its margins and turns Note paper into Letter. A print shows the abort dialog with the page it
// prints; Cancel clicked on it ends the print at the next page and the screen gets its colours back.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include "CTextModes.h"
#include "Compare.h"
#include "DialogProbe.h"
#include "MainTextWrapper.h"
#include "MainWindowFixture.h"
#include "QmTest.h"
#include "TwinlensXFrame.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twPrintLayout.h"
#include "twSessionPaneHost.h"
#include "twTextSessionRun.h"
#include "twxPrint.h"
#include "twxResult.h"

namespace {

class PrintResult : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    ShowMainWindow(1300, 800, [](const wxString&, const wxString&) {});
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
    tab_ = main_->GetActiveSessionTab();
    ASSERT_NE(tab_, nullptr);
    controller_ = CTextModes::Of(tab_);
    ASSERT_NE(controller_, nullptr);
  }
  bool Compare(const wxString& a, const wxString& b) { return LoadAndGoToTheEnd(tab_, controller_, a, b); }
  // A printout of the result drawn into an A4 page in memory, at 72 dots an inch.
  void SetUpPage(twxPrintout& printout, wxMemoryDC& dc) {
    printout.SetDC(&dc);
    printout.SetPageSizePixels(595, 842);
    printout.SetPageSizeMM(210, 297);
    printout.SetPPIScreen(72, 72);
    printout.SetPPIPrinter(72, 72);
    printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
  }
  twMDIChildFrame* tab_ = nullptr;
  CTextModes* controller_ = nullptr;
};

// The texts a window shows in its static labels, joined.
wxString PrintLabels(wxWindow* window) {
  wxString text;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* label = dynamic_cast<wxStaticText*>(child)) text += label->GetLabel() + "\n";
    text += PrintLabels(child);
  }
  return text;
}

wxButton* PrintCancelButton(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetId() == wxID_CANCEL) return button;
    if (wxButton* inner = PrintCancelButton(child)) return inner;
  }
  return nullptr;
}

TEST_F(PrintResult, PagesFollowTheResultRowsAndTheScreenKeepsItsColours) {
  const wxString a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(a) || !wxFileExists(b)) GTEST_SKIP() << "needs the LGPL texts";
  ASSERT_TRUE(Compare(a, b));
  ASSERT_EQ(Field(4), "Different");
  // An A4 page at 72 dots an inch, drawn into memory.
  wxBitmap page(595, 842);
  wxMemoryDC dc(page);
  twxPrintout printout(tab_, 0, L"Printing");
  SetUpPage(printout, dc);
  printout.OnPreparePrinting();
  // Without a window to show it over (a preview) there is no abort dialog.
  printout.OnBeginPrinting();
  EXPECT_EQ(printout.GetAbortDialog(), nullptr);
  // Zero margins print at 5, 15, 5 and 5 mm.
  EXPECT_EQ(printout.GetMarginsMm().left, 5);
  EXPECT_EQ(printout.GetMarginsMm().top, 15);
  EXPECT_EQ(printout.GetMarginsMm().right, 205);
  EXPECT_EQ(printout.GetMarginsMm().bottom, 292);
  CMainTextWrapper* model = controller_->m_pWrapper.get();
  ASSERT_NE(model, nullptr);
  const int64_t rows = twPrintResultRowCount(0, model->GetDiffCount(0), model->GetDiffCount(1),
                                             model->GetMatchCount(0), model->GetMatchCount(1),
                                             controller_->m_pResult12->GetCounter(), true);
  ASSERT_GT(printout.GetRowsPerPage(), 0);
  EXPECT_EQ(printout.GetPageCount(), twPrintPageCount(rows, printout.GetRowsPerPage()));
  EXPECT_GT(printout.GetPageCount(), 1);
  EXPECT_TRUE(printout.HasPage(printout.GetPageCount()));
  EXPECT_FALSE(printout.HasPage(printout.GetPageCount() + 1));
  ASSERT_TRUE(printout.OnPrintPage(1));
  printout.OnEndPrinting();
  // The screen draws in its own colours again.
  EXPECT_FALSE(controller_->GetPaneHost()->Display().printing);
  EXPECT_FALSE(korThemes::Compare::BW);
  EXPECT_FALSE(printout.IsPrinting());
  // The header names the files of the rows it prints: a path entered since, not compared yet,
  // is the session's but not the printout's.
  EXPECT_EQ(printout.HeaderPath(1), a);
  EXPECT_EQ(printout.HeaderPath(2), b);
  const wxString other = "/usr/share/common-licenses/GPL-2";
  if (wxFileExists(other)) {
    controller_->LoadFileText(1, other, true);
    EXPECT_EQ(tab_->GetSessionDetails()->m_szFileName1, other);
    EXPECT_EQ(printout.HeaderPath(1), a);
    EXPECT_EQ(printout.HeaderPath(2), b);
  }
}

// A print shows the abort dialog from its first page and takes input from the other windows
// meanwhile. Run to its end, the print closes the dialog; Cancel clicked on the dialog ends the
// print before the next page; either way the windows take input again and the screen draws in
// its own colours.
TEST_F(PrintResult, AbortDialogShowsThePageAndItsCancelEndsThePrint) {
  const wxString a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(a) || !wxFileExists(b)) GTEST_SKIP() << "needs the LGPL texts";
  ASSERT_TRUE(Compare(a, b));
  wxBitmap page(595, 842);
  wxMemoryDC dc(page);
  const auto begin = [&](twxPrintout& printout) {
    SetUpPage(printout, dc);
    printout.ShowAbortDialogOver(main_);
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
  };
  const auto endedCleanly = [&](twxPrintout& printout) {
    EXPECT_EQ(printout.GetAbortDialog(), nullptr);
    EXPECT_EQ(wxPrinterBase::sm_abortWindow, nullptr);
    EXPECT_TRUE(main_->IsEnabled());
    EXPECT_FALSE(controller_->GetPaneHost()->Display().printing);
    EXPECT_FALSE(korThemes::Compare::BW);
    EXPECT_FALSE(printout.IsPrinting());
  };
  {
    SCOPED_TRACE("printed to the end");
    twxPrintout printout(tab_, 0, L"Printing");
    begin(printout);
    ASSERT_NE(printout.GetAbortDialog(), nullptr);
    for (int p = 1; p <= printout.GetPageCount(); ++p) ASSERT_TRUE(printout.OnPrintPage(p)) << p;
    printout.OnEndPrinting();
    EXPECT_FALSE(printout.WasAborted());
    endedCleanly(printout);
  }
  {
    SCOPED_TRACE("cancelled");
    twxPrintout printout(tab_, 0, L"Printing");
    begin(printout);
    ASSERT_GT(printout.GetPageCount(), 2);
    wxPrintAbortDialog* dialog = printout.GetAbortDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return dialog->IsShownOnScreen(); }, std::chrono::milliseconds(3000)));
    EXPECT_FALSE(main_->IsEnabled());
    ASSERT_TRUE(printout.OnPrintPage(1));
    ASSERT_TRUE(printout.OnPrintPage(2));
    // The dialog names the page being printed and the page count.
    const wxString labels = PrintLabels(dialog);
    EXPECT_NE(labels.Find(wxString::Format("%d", printout.GetPageCount())), wxNOT_FOUND) << labels;
    EXPECT_NE(labels.Find("2"), wxNOT_FOUND) << labels;
    wxButton* cancel = PrintCancelButton(dialog);
    ASSERT_NE(cancel, nullptr);
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    qmtest::Click(cancel);
    ASSERT_TRUE(qmtest::RunLoopUntil([] { return wxPrinterBase::sm_abortIt; }, std::chrono::milliseconds(5000)));
    // The next page is not printed, and the print ends.
    EXPECT_FALSE(printout.OnPrintPage(3));
    EXPECT_TRUE(printout.WasAborted());
    printout.OnEndPrinting();
    endedCleanly(printout);
    wxPrinterBase::sm_abortIt = false;
  }
}

TEST_F(PrintResult, PageSetupStoresItsMarginsAndNotePaperAsLetter) {
  twConfig* config = twConfig::Instance();
  ASSERT_NE(config, nullptr);
  wxPageSetupDialogData chosen;
  chosen.GetPrintData().SetPaperId(wxPAPER_NOTE);
  chosen.SetMarginTopLeft(wxPoint(10, 15));
  chosen.SetMarginBottomRight(wxPoint(20, 25));
  main_->ApplyPageSetup(chosen);
  EXPECT_EQ(config->printerPaper_, wxPAPER_LETTER);
  EXPECT_EQ(config->printLeftMargin_, 10);
  EXPECT_EQ(config->printTopMargin_, 15);
  EXPECT_EQ(config->printRightMargin_, 20);
  EXPECT_EQ(config->printBottomMargin_, 25);
  ASSERT_NE(main_->GetPrintData(), nullptr);
  EXPECT_EQ(main_->GetPrintData()->GetPaperId(), wxPAPER_LETTER);
  // The stored settings come back as the frame's print data at the next print.
  config->printRestorePrinterSettings_ = true;
  main_->RestorePrintSettings();
  EXPECT_EQ(main_->GetPrintData()->GetPaperId(), wxPAPER_LETTER);
  EXPECT_EQ(main_->GetPageSetupData()->GetMarginTopLeft(), wxPoint(10, 15));
  EXPECT_EQ(main_->GetPageSetupData()->GetMarginBottomRight(), wxPoint(20, 25));
}

}  // namespace
