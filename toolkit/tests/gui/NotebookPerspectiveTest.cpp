// Saving how a notebook is split and restoring it on a notebook rebuilt with the same pages.
#include <wx/regex.h>

#include "NotebookFixture.h"

using nbtest::NotebookTest;
using nbtest::Pump;

namespace {

struct StripState {
  std::vector<wxString> captions;
  int active;
  wxRect rect;
};

std::vector<StripState> Describe(nbtest::TestNotebook* nb) {
  std::vector<StripState> out;
  for (kor::AuiTabCtrl* c : nb->GetTabCtrls()) {
    StripState s;
    for (size_t i = 0; i < c->GetPageCount(); ++i) s.captions.push_back(c->GetPage(i).caption);
    s.active = c->GetActivePage();
    s.rect = nb->FrameRect(c);
    out.push_back(s);
  }
  return out;
}

TEST_F(NotebookTest, ASplitLayoutSavedIsRestoredOnTheSamePages) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 8);
  // An unsplit notebook: one record holding every page.
  const wxString single = nb->SaveNotebookPerspective();
  EXPECT_TRUE(wxRegEx("^\\(100,100,[0-9]+,5,0,0,0,[0-9]+,0,\\(0,1,2,3,4,5,6,7\\)\\)$").Matches(single)) << single;

  // Split three ways by dragging tabs to the right and the bottom edges.
  const wxSize client = nb->GetClientSize();
  DragTab(nb->GetTabCtrls()[0], 2, wxPoint(client.x - 8, client.y / 2));
  ASSERT_EQ(nb->GetTabCtrls().size(), 2u);
  DragTab(nb->GetTabCtrls()[0], 4, wxPoint(client.x / 4, client.y - 8));
  ASSERT_EQ(nb->GetTabCtrls().size(), 3u);
  // A second page into the right strip, and a tab other than the first made active there.
  nb->MoveToStrip(nb->GetPage(6), nb->GetTabCtrls()[1]);
  nb->GetTabCtrls()[0]->SetActivePage(size_t(1));
  Pump(50);
  Shot("perspective-saved");
  const wxString saved = nb->SaveNotebookPerspective();
  const wxString number = "-?[0-9]+";
  const wxString rec = "\\((" + number + ",){9}\\([0-9]+(,[0-9]+)*\\)\\)";
  EXPECT_TRUE(wxRegEx("^" + rec + "," + rec + "," + rec + "$", wxRE_EXTENDED).Matches(saved)) << saved;
  const std::vector<StripState> before = Describe(nb);

  // Rebuild: a new notebook with the same pages in the same order, then the restore.
  frame_->GetSizer()->Clear(true);
  frame_->SetSizer(nullptr);
  nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 8);
  nb->RestoreNotebookPerspective(saved);
  nb->DoShowHide();
  Pump(100);
  Shot("perspective-restored");
  const std::vector<StripState> after = Describe(nb);
  ASSERT_EQ(after.size(), before.size()) << saved;
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].captions, before[i].captions) << "strip " << i;
    EXPECT_EQ(after[i].active, before[i].active) << "strip " << i;
    EXPECT_NEAR(after[i].rect.width, before[i].rect.width, client.x / 100 + 1) << "strip " << i;
    EXPECT_NEAR(after[i].rect.height, before[i].rect.height, client.y / 100 + 1) << "strip " << i;
  }
  // Saving again gives the same text, sizes aside.
  wxString again = nb->SaveNotebookPerspective();
  wxRegEx sizes("\\([0-9]+,[0-9]+,", wxRE_EXTENDED);
  wxString a = again, b = saved;
  sizes.ReplaceAll(&a, "(");
  sizes.ReplaceAll(&b, "(");
  EXPECT_EQ(a, b) << again << "\n" << saved;
  // Every page in one strip only, and each strip shows its active page.
  size_t total = 0;
  for (kor::AuiTabCtrl* c : nb->GetTabCtrls()) {
    total += c->GetPageCount();
    EXPECT_TRUE(c->GetWindowFromIdx(c->GetActivePage())->IsShown());
  }
  EXPECT_EQ(total, nb->GetPageCount());
}

TEST_F(NotebookTest, RestoreChangesNothingOnBadTextsOrASplitNotebook) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 4);
  const wxString unsplit = nb->SaveNotebookPerspective();
  const char* bad[] = {
      "",
      "(100,100,0,5,0,0,0,0,0,(0)),(50,50,0,2,0,0,0,0,0,(9))",   // only missing pages
      "(100,100,0,5,0,0,0,0,0,(0)),(50,50,0,7,0,0,0,0,0,(1))",   // no such direction
      "(100,100,0,5,0,0,0,0,0,(0)),(50,50,0,2,-1,0,0,0,0,(1))",  // negative layer
      "(100,100,0,5,0,0,0,0,0,(0)),(50,50,0,2,0,0,0,0,0,(1)",    // not closed
  };
  for (const char* t : bad) {
    nb->RestoreNotebookPerspective(t);
    EXPECT_EQ(nb->GetTabCtrls().size(), 1u) << t;
    EXPECT_EQ(nb->SaveNotebookPerspective(), unsplit) << t;
  }
  // A page no later record names stays in the first strip; repeated pages land once.
  // A record left with repeated pages only spoils the text.
  nb->RestoreNotebookPerspective("(100,100,0,5,0,0,0,0,0,(0)),(40,100,0,2,0,0,0,0,5,(1,2)),(40,100,0,3,0,0,0,0,0,(2))");
  EXPECT_EQ(nb->GetTabCtrls().size(), 1u);
  nb->RestoreNotebookPerspective("(100,100,0,5,0,0,0,0,0,(0)),(40,100,0,2,0,0,0,0,5,(1,2,1)),(40,50,0,3,0,0,0,0,-1,(2,3))");
  std::vector<kor::AuiTabCtrl*> ctrls = nb->GetTabCtrls();
  ASSERT_EQ(ctrls.size(), 3u);
  EXPECT_EQ(ctrls[0]->GetPageCount(), 1u);
  EXPECT_EQ(ctrls[1]->GetPageCount(), 2u) << "page 1 once, page 2 where it went first";
  EXPECT_EQ(ctrls[2]->GetPageCount(), 1u);
  EXPECT_EQ(ctrls[1]->GetActivePage(), 1) << "an active index too large takes the last tab";
  EXPECT_EQ(ctrls[2]->GetActivePage(), 0) << "a negative one the first";
  // A notebook with no size has no percentages: nothing is saved.
  const wxSize kept = nb->GetSize();
  nb->SetSize(wxSize(0, 0));
  EXPECT_EQ(nb->SaveNotebookPerspective(), "");
  nb->SetSize(kept);
  // Already split: a second restore does nothing.
  const wxString split = nb->SaveNotebookPerspective();
  nb->RestoreNotebookPerspective("(100,100,0,5,0,0,0,0,0,(0)),(40,100,0,3,0,0,0,0,0,(0))");
  EXPECT_EQ(nb->SaveNotebookPerspective(), split);
}

}  // namespace
