// Multi-row tab strips on a real display: every tab shows and is clickable where it is drawn,
// renaming re-flows the rows at once, one row and several switch at run time, split strips
// keep their own heights; one-row strips scroll back after closing and take button clicks
// without a hover.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "NotebookFixture.h"
#include "ScreenProbe.h"

using nbtest::NotebookTest;
using nbtest::Pump;

namespace {

constexpr long kMultiRow = wxAUI_NB_DEFAULT_STYLE | korAUI_NB_MULTIPLE_LINES | wxAUI_NB_CLOSE_ON_ACTIVE_TAB;

// Every tab has a hit rectangle inside the strip; the strip is rows x row height tall.
void ExpectAllTabsShown(nbtest::TestNotebook* nb, kor::AuiTabCtrl* ctrl) {
  const wxSize client = ctrl->GetClientSize();
  int lowest = 0;
  for (size_t i = 0; i < ctrl->GetPageCount(); ++i) {
    const wxRect r = ctrl->GetPage(i).rect;
    EXPECT_FALSE(r.IsEmpty()) << "tab " << i << " not drawn";
    EXPECT_GE(r.x, 0) << i;
    EXPECT_LE(r.GetRight(), client.x) << i;
    EXPECT_GE(r.y, 0) << i;
    EXPECT_LE(r.GetBottom(), client.y - 1) << "tab " << i << " below the strip";
    lowest = std::max(lowest, r.GetBottom());
  }
  EXPECT_EQ(nb->StripHeight(ctrl), client.y);
  EXPECT_GT(ctrl->GetRowHeight(), 0);
  EXPECT_EQ(client.y % ctrl->GetRowHeight(), 0);
  EXPECT_GE(lowest, client.y - ctrl->GetRowHeight());  // the last row holds tabs
}

TEST_F(NotebookTest, SixtyTabsAllShowAndEachIsSelectedWhereDrawn) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  ASSERT_EQ(nb->GetPageCount(), 60u);
  ASSERT_EQ(nb->GetTabCtrls().size(), 1u);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  EXPECT_GT(ctrl->GetClientSize().y, 3 * ctrl->GetRowHeight()) << "60 tabs need several rows";
  ExpectAllTabsShown(nb, ctrl);
  Shot("multirow-60");
  // Click every tab in a shuffled order at the middle of its drawn rectangle.
  for (size_t k = 0; k < 60; ++k) {
    const size_t i = (k * 37 + 11) % 60;
    const wxRect r = ctrl->GetPage(i).rect;
    ClickAt(ctrl, wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return nb->GetSelection() == static_cast<int>(i); },
                                     std::chrono::milliseconds(2000)))
        << "tab " << i << " '" << nb->GetPageText(i) << "' at " << r.x << "," << r.y;
  }
}

TEST_F(NotebookTest, RenamingReflowsRowsAndTheStripHeightFollowsAtOnce) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  const int rows = ctrl->GetClientSize().y / ctrl->GetRowHeight();
  const size_t measured = ctrl->GetMeasureCount();
  // A caption wider than half the strip pushes tabs into more rows.
  nb->SetPageText(3, wxString('W', 200) + ".h");
  EXPECT_EQ(ctrl->GetMeasureCount(), measured + 1) << "only the renamed tab is measured";
  const int after = ctrl->GetClientSize().y / ctrl->GetRowHeight();
  EXPECT_GT(after, rows);
  EXPECT_EQ(nb->StripHeight(ctrl), ctrl->GetClientSize().y);
  Pump(50);
  ExpectAllTabsShown(nb, ctrl);
  Shot("multirow-renamed");
  nb->SetPageText(3, "a.h");
  EXPECT_EQ(ctrl->GetClientSize().y / ctrl->GetRowHeight(), rows);
  // The page list and the strip carry the same caption.
  EXPECT_EQ(nb->GetPageText(3), "a.h");
  EXPECT_EQ(ctrl->GetPage(ctrl->GetIdxFromWindow(nb->GetPage(3))).caption, "a.h");
}

// The style word applied again unchanged (as every resize of the document notebook does) lays
// the rows out from the tabs' measures as they stand; a changed word measures every tab anew.
TEST_F(NotebookTest, TheSameStyleAgainKeepsTheMeasuresAChangedOneMeasuresAgain) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(5);
  // The strip's own flags as the notebook's style word makes them.
  nb->SetWindowStyleFlag(kMultiRow);
  Pump();
  auto widths = [&] {
    std::vector<int> w;
    for (size_t i = 0; i < ctrl->GetPageCount(); ++i) w.push_back(ctrl->GetPage(i).rect.width);
    return w;
  };
  const std::vector<int> first = widths();
  struct Step {
    const char* name;
    long style;
    bool measured;  // every tab measured again
  };
  const Step steps[] = {
      {"same style", kMultiRow, false},
      {"same style twice", kMultiRow, false},
      {"close buttons on every tab", (kMultiRow & ~wxAUI_NB_CLOSE_ON_ACTIVE_TAB) | wxAUI_NB_CLOSE_ON_ALL_TABS, true},
      {"back to the first style", kMultiRow, true},
      {"and again", kMultiRow, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const size_t before = ctrl->GetMeasureCount();
    nb->SetWindowStyleFlag(s.style);
    Pump();
    if (s.measured)
      EXPECT_GE(ctrl->GetMeasureCount(), before + ctrl->GetPageCount());
    else
      EXPECT_EQ(ctrl->GetMeasureCount(), before);
    if (s.style == kMultiRow) EXPECT_EQ(widths(), first);
    ExpectAllTabsShown(nb, ctrl);
  }
}

TEST_F(NotebookTest, SwitchingBetweenOneRowAndSeveralAtRunTime) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(59);
  Pump();
  const int oneRow = ctrl->GetClientSize().y;
  EXPECT_GT(ctrl->GetTabOffset(), 0u) << "the last tab scrolled into view";
  EXPECT_EQ(nb->GetTabCtrlHeight(), oneRow);
  Shot("onerow-60");

  nb->SetWindowStyleFlag(nb->GetWindowStyleFlag() | korAUI_NB_MULTIPLE_LINES);
  Pump();
  EXPECT_EQ(ctrl->GetTabOffset(), 0u);
  EXPECT_GT(ctrl->GetClientSize().y, 2 * oneRow);
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i) {
    const int id = ctrl->GetButtons().Item(i).id;
    EXPECT_NE(id, wxAUI_BUTTON_LEFT);
    EXPECT_NE(id, wxAUI_BUTTON_RIGHT);
    EXPECT_NE(id, wxAUI_BUTTON_WINDOWLIST);
  }
  ExpectAllTabsShown(nb, ctrl);
  // The style keeps what the owner set; only the strips drop the scroll buttons.
  EXPECT_TRUE(nb->GetWindowStyleFlag() & wxAUI_NB_WINDOWLIST_BUTTON);

  nb->SetWindowStyleFlag(nb->GetWindowStyleFlag() & ~korAUI_NB_MULTIPLE_LINES);
  Pump();
  EXPECT_EQ(ctrl->GetClientSize().y, oneRow);
  bool hasList = false;
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i)
    hasList = hasList || ctrl->GetButtons().Item(i).id == wxAUI_BUTTON_WINDOWLIST;
  EXPECT_TRUE(hasList);
}

TEST_F(NotebookTest, SplitStripsHaveTheirOwnHeights) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  nb->Split(10, wxRIGHT);
  nb->Split(20, wxBOTTOM);
  Pump(80);
  const std::vector<kor::AuiTabCtrl*> ctrls = nb->GetTabCtrls();
  ASSERT_EQ(ctrls.size(), 3u);
  std::vector<int> heights;
  for (kor::AuiTabCtrl* c : ctrls) {
    ExpectAllTabsShown(nb, c);
    heights.push_back(c->GetClientSize().y);
  }
  EXPECT_GT(heights[0], heights[1]);  // 58 tabs against one
  EXPECT_EQ(heights[1], ctrls[1]->GetRowHeight());
  EXPECT_EQ(nb->GetSelection(), nb->FindPage(ctrls[2]->GetWindowFromIdx(0)));
  Shot("multirow-split");
}

TEST_F(NotebookTest, ClosingTabsWhileScrolledLeavesNoSpaceAfterTheLast) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 40);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(39);
  Pump();
  ASSERT_GT(ctrl->GetTabOffset(), 5u);
  wxClientDC dc(ctrl);
  while (nb->GetPageCount() > 1) {
    nb->DeletePage(nb->GetPageCount() - 1);
    Pump(5);
    const int last = static_cast<int>(ctrl->GetPageCount()) - 1;
    const int offset = static_cast<int>(ctrl->GetTabOffset());
    EXPECT_TRUE(ctrl->IsTabVisible(last, offset, &dc, ctrl)) << nb->GetPageCount();
    if (offset > 0) {
      EXPECT_FALSE(ctrl->IsTabVisible(last, offset - 1, &dc, ctrl))
          << "room for one more tab on the left at " << nb->GetPageCount() << " pages";
    }
  }
  EXPECT_EQ(ctrl->GetTabOffset(), 0u);
}

// A one-row strip scrolls to the first offset, from 0 up, at which the chosen tab shows; at
// an offset that shows it, it goes back while its last tab would still show one offset further
// left. Checked against those rules, asked offset by offset, from many starting offsets and for
// tabs of their captions' own widths.
TEST_F(NotebookTest, OneRowStripTakesTheFirstOffsetThatShowsTheTab) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  wxClientDC dc(ctrl);
  dc.SetFont(ctrl->GetFont());
  const int count = static_cast<int>(ctrl->GetPageCount());
  const int last = count - 1;
  auto shows = [&](int tab, int offset) { return ctrl->IsTabVisible(tab, offset, &dc, ctrl); };
  ASSERT_FALSE(shows(last, 0)) << "the strip must be too narrow for all its tabs";
  int scrolled = 0, back = 0;
  for (int start : {0, 1, 7, 20, 33, 45, 50, 52, 54, 55, 56, 57, 58, last, count}) {
    for (int tab : {0, 1, 5, 17, 29, 30, 41, 50, 58, last}) {
      int expected = start;
      if (!shows(tab, start)) {
        for (int offset = 0; offset <= count; ++offset)
          if (shows(tab, offset)) {
            expected = offset;
            break;
          }
        ++scrolled;
      } else {
        while (expected > 0 && shows(last, expected - 1)) --expected;
        if (expected != start) ++back;
      }
      ctrl->SetTabOffset(static_cast<size_t>(start));
      ctrl->MakeTabVisible(tab, ctrl);
      EXPECT_EQ(static_cast<int>(ctrl->GetTabOffset()), expected) << "tab " << tab << " from offset " << start;
      EXPECT_TRUE(shows(tab, static_cast<int>(ctrl->GetTabOffset()))) << "tab " << tab << " from offset " << start;
    }
  }
  // Both ways of moving were taken.
  EXPECT_GT(scrolled, 20);
  EXPECT_GT(back, 3);
  // A strip too narrow to show any tab keeps its offset.
  const wxRect strip = ctrl->GetStripRect();
  ctrl->kor::AuiTabContainer::SetRect(wxRect(strip.x, strip.y, 2, strip.height));
  ASSERT_FALSE(shows(40, 40));
  ctrl->SetTabOffset(5);
  ctrl->MakeTabVisible(40, ctrl);
  EXPECT_EQ(ctrl->GetTabOffset(), 5u);
  // One wide enough for every tab goes back to the first.
  ctrl->kor::AuiTabContainer::SetRect(wxRect(strip.x, strip.y, 100000, strip.height));
  ASSERT_TRUE(shows(last, 0));
  ctrl->SetTabOffset(30);
  ctrl->MakeTabVisible(last, ctrl);
  EXPECT_EQ(ctrl->GetTabOffset(), 0u);
  ctrl->kor::AuiTabContainer::SetRect(strip);
}

TEST_F(NotebookTest, StripButtonWorksWithoutAHoverBeforeThePress) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 40);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(39);
  Pump();
  const size_t offset = ctrl->GetTabOffset();
  ASSERT_GT(offset, 0u);
  wxRect left;
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i)
    if (ctrl->GetButtons().Item(i).id == wxAUI_BUTTON_LEFT) left = ctrl->GetButtons().Item(i).rect;
  ASSERT_FALSE(left.IsEmpty());
  // Press and release straight on the button, with no motion event before.
  const wxPoint at(left.x + left.width / 2, left.y + left.height / 2);
  for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent m(t);
    m.SetPosition(at);
    m.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(m);
  }
  EXPECT_EQ(ctrl->GetTabOffset(), offset - 1);
  // And through the X server: moving and clicking at once.
  Pump();
  ClickAt(ctrl, at);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return ctrl->GetTabOffset() == offset - 2; },
                                   std::chrono::milliseconds(2000)));
}

}  // namespace

namespace {

TEST_F(NotebookTest, MultiRowWithScrollBitsFromCreationNeverScrolls) {
  // The creation style keeps the scroll and window-list bits; the multi-row strip still shows
  // no button and never scrolls.
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON | korAUI_NB_MULTIPLE_LINES, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(59);
  Pump();
  ctrl->PaintNow();
  EXPECT_EQ(ctrl->GetTabOffset(), 0u);
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i) EXPECT_TRUE(ctrl->GetButtons().Item(i).rect.IsEmpty());
  ExpectAllTabsShown(nb, ctrl);
}

TEST_F(NotebookTest, NeitherTopNorBottomTabsShowsNoStrip) {
  auto* nb = MakeNotebook(wxAUI_NB_TAB_SPLIT, 3);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  EXPECT_EQ(ctrl->GetSize(), wxSize(0, 0));
  const wxWindow* page = nb->GetPage(nb->GetSelection());
  EXPECT_EQ(page->GetSize(), nb->GetClientSize());
  EXPECT_EQ(page->GetPosition(), wxPoint(0, 0));
  // Bottom tabs: the strip under the pages.
  nb->SetWindowStyleFlag(wxAUI_NB_BOTTOM);
  Pump();
  EXPECT_EQ(ctrl->GetPosition().y + ctrl->GetSize().y, nb->GetClientSize().y);
  EXPECT_EQ(page->GetPosition().y, 0);
  EXPECT_EQ(page->GetSize().y + ctrl->GetSize().y, nb->GetClientSize().y);
}

}  // namespace

namespace {

TEST_F(NotebookTest, ResizingTheNotebookReflowsTheRows) {
  auto* nb = MakeNotebook(kMultiRow, 40);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  const int wide = ctrl->GetClientSize().y;
  frame_->SetSize(500, 700);
  Pump(150);
  ctrl->PaintNow();
  EXPECT_GT(ctrl->GetClientSize().y, wide) << "a narrower strip needs more rows";
  EXPECT_EQ(ctrl->GetClientSize().x, nb->GetClientSize().x);
  ExpectAllTabsShown(nb, ctrl);
  frame_->SetSize(1000, 700);
  Pump(150);
  EXPECT_EQ(ctrl->GetClientSize().y, wide);
}

}  // namespace

// What the strip measures for each tab, active and not, from its kept measures, against the art
// measuring the tab afresh.
void ExpectMeasuresAsTheArt(kor::AuiTabCtrl* ctrl, const char* step) {
  SCOPED_TRACE(step);
  wxClientDC dc(ctrl);
  dc.SetFont(ctrl->GetFont());
  for (size_t i = 0; i < ctrl->GetPageCount(); ++i) {
    const wxAuiNotebookPage& page = ctrl->GetPage(i);
    for (bool active : {true, false}) {
      for (int closeState : {int(wxAUI_BUTTON_STATE_NORMAL), int(wxAUI_BUTTON_STATE_HIDDEN)}) {
        int kept = -1, fresh = -2;
        const wxSize size = ctrl->MeasureTab(nullptr, ctrl, i, active, closeState, &kept);
        const wxSize art =
            ctrl->GetArtProvider()->GetTabSize(dc, ctrl, page.caption, page.bitmap, active, closeState, &fresh);
        EXPECT_EQ(size, art) << "tab " << i << " '" << page.caption << "' active " << active << " state " << closeState;
        EXPECT_EQ(kept, fresh) << "tab " << i << " '" << page.caption << "' active " << active;
      }
    }
  }
}

TEST_F(NotebookTest, KeptTabMeasuresFollowRenamesMovesAndBitmaps) {
  auto* nb = MakeNotebook(kMultiRow, 12);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  ExpectMeasuresAsTheArt(ctrl, "as made");
  nb->SetPageText(2, wxString('W', 40) + ".h");
  ExpectMeasuresAsTheArt(ctrl, "a longer caption");
  nb->SetPageText(2, "i.h");
  ExpectMeasuresAsTheArt(ctrl, "a shorter caption");
  nb->SetPageText(5, nb->GetPageText(6));
  ExpectMeasuresAsTheArt(ctrl, "the caption of another tab");
  // Pages put in and taken out before measured tabs shift the places of the rest.
  nb->InsertPage(0, new wxPanel(nb), wxString('M', 30));
  ExpectMeasuresAsTheArt(ctrl, "a page put in first");
  nb->DeletePage(3);
  ExpectMeasuresAsTheArt(ctrl, "a page taken out");
  nb->SetSelection(7);
  ExpectMeasuresAsTheArt(ctrl, "another page selected");
  nb->SetPageBitmap(4, wxBitmapBundle(wxBitmap(16, 16)));
  ExpectMeasuresAsTheArt(ctrl, "a bitmap given");
  nb->SetPageBitmap(4, wxBitmapBundle(wxBitmap(24, 24)));
  ExpectMeasuresAsTheArt(ctrl, "a larger bitmap");
  nb->SetPageBitmap(4, wxBitmapBundle());
  ExpectMeasuresAsTheArt(ctrl, "the bitmap taken away");
}

TEST_F(NotebookTest, ARenameThatKeepsTheRowsLeavesTheStripAndThePages) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  const int height = nb->StripHeight(ctrl);
  const wxRect page = nb->GetPage(nb->GetSelection())->GetRect();
  // One character more or less: the same rows, the same row height.
  for (const wxString& caption : {wxString("ab.h"), wxString("abc.h"), wxString("ab.h")}) {
    nb->SetPageText(10, caption);
    EXPECT_EQ(nb->StripHeight(ctrl), height) << caption;
    EXPECT_EQ(ctrl->GetClientSize().y, height) << caption;
    EXPECT_EQ(nb->GetPage(nb->GetSelection())->GetRect(), page) << caption;
    nbtest::Pump(30);
    ExpectAllTabsShown(nb, ctrl);
  }
  // A caption that needs another row moves the page down by that row, at once.
  nb->SetPageText(10, wxString('W', 200) + ".h");
  EXPECT_GT(nb->StripHeight(ctrl), height);
  EXPECT_EQ(nb->GetPage(nb->GetSelection())->GetRect().y - page.y, nb->StripHeight(ctrl) - height);
  nb->SetPageText(10, "ab.h");
  EXPECT_EQ(nb->StripHeight(ctrl), height);
  EXPECT_EQ(nb->GetPage(nb->GetSelection())->GetRect(), page);
}

TEST_F(NotebookTest, AOneRowStripIsAsTallAsItsTallestTab) {
  // Pages without bitmaps and with bitmaps of several heights, each height more than once: the
  // strip's height is the tallest that any of the pages gives alone.
  MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 1);
  kor::AuiDefaultTabArt art;
  const wxBitmapBundle none;
  const wxBitmapBundle small(wxBitmap(16, 16));
  const wxBitmapBundle tall(wxBitmap(16, 60));
  struct Row {
    const char* what;
    std::vector<const wxBitmapBundle*> bitmaps;
  } rows[] = {
      {"no pages", {}},
      {"no bitmaps", {&none, &none, &none}},
      {"a tall bitmap after small ones", {&none, &small, &small, &tall, &small}},
      {"a tall bitmap first", {&tall, &none, &tall, &small}},
  };
  auto pageWith = [](const wxBitmapBundle* bitmap) {
    wxAuiNotebookPage page;
    page.caption = "page";
    page.bitmap = *bitmap;
    return page;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    wxAuiNotebookPageArray pages;
    int tallest = art.GetBestTabCtrlSize(frame_, wxAuiNotebookPageArray(), wxSize());
    for (const wxBitmapBundle* bitmap : row.bitmaps) {
      pages.Add(pageWith(bitmap));
      wxAuiNotebookPageArray alone;
      alone.Add(pageWith(bitmap));
      tallest = std::max(tallest, art.GetBestTabCtrlSize(frame_, alone, wxSize()));
    }
    EXPECT_EQ(art.GetBestTabCtrlSize(frame_, pages, wxSize()), tallest);
    // A forced bitmap size stands for every page's bitmap.
    wxAuiNotebookPageArray one;
    one.Add(pageWith(&none));
    EXPECT_EQ(art.GetBestTabCtrlSize(frame_, pages, wxSize(16, 60)),
              row.bitmaps.empty() ? art.GetBestTabCtrlSize(frame_, wxAuiNotebookPageArray(), wxSize(16, 60))
                                  : art.GetBestTabCtrlSize(frame_, one, wxSize(16, 60)));
  }
}

namespace {

// A tab art whose strips are of a height no measure gives.
class TallStripArt : public kor::AuiDefaultTabArt {
 public:
  kor::AuiTabArt* Clone() override { return new TallStripArt(*this); }
  int GetBestTabCtrlSize(wxWindow*, const wxAuiNotebookPageArray&, const wxSize&) override { return 77; }
};

}  // namespace

TEST_F(NotebookTest, TheStripHeightOfTheArtANotebookIsMadeWithIsItsMeasureWheneverAsked) {
  // A new notebook's own art is measured over no pages when the height is first wanted; what
  // every reader and every later change sees is what measuring at once gave: the measure, or
  // the starting 20 pixels for a notebook made frozen or with several rows.
  const wxBitmapBundle tall(wxBitmap(16, 60));
  enum Expect { kFirstArt, kStart, kTallArt };
  struct Row {
    const char* what;
    long style;
    bool madeFrozen;
    std::function<void(nbtest::TestNotebook*)> change;  // made while the notebook is frozen
    bool frozen;
    Expect expect;
  } rows[] = {
      {"read at once", wxAUI_NB_DEFAULT_STYLE, false, nullptr, false, kFirstArt},
      {"another art", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) { nb->SetArtProvider(new TallStripArt); }, false, kTallArt},
      {"another art while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) { nb->SetArtProvider(new TallStripArt); }, true, kFirstArt},
      {"a bitmap size while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) { nb->SetUniformBitmapSize(wxSize(48, 48)); }, true, kFirstArt},
      {"a larger font while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) {
         nb->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(3.0f));
       },
       true, kFirstArt},
      {"a larger measuring font while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) {
         nb->SetMeasuringFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(3.0f));
       },
       true, kFirstArt},
      {"a page with a tall bitmap while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [&tall](nbtest::TestNotebook* nb) { nb->AddPage(new wxPanel(nb), "page", true, tall); }, true, kFirstArt},
      {"several rows while frozen", wxAUI_NB_DEFAULT_STYLE, false,
       [](nbtest::TestNotebook* nb) { nb->SetWindowStyleFlag(kMultiRow); }, true, kFirstArt},
      {"made frozen", wxAUI_NB_DEFAULT_STYLE, true, nullptr, false, kStart},
      {"made with several rows", kMultiRow, false, nullptr, false, kStart},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.madeFrozen) frame_->Freeze();
    auto* nb = new nbtest::TestNotebook(frame_, wxID_ANY, wxPoint(0, 0), wxSize(600, 300), row.style);
    if (row.madeFrozen) ASSERT_TRUE(nb->IsFrozen());
    kor::AuiDefaultTabArt first;
    first.SetFlags(static_cast<unsigned int>(row.style));
    const int measured = first.GetBestTabCtrlSize(nb, wxAuiNotebookPageArray(), wxDefaultSize);
    ASSERT_NE(measured, 20);
    ASSERT_NE(measured, 77);
    const int expected = row.expect == kFirstArt ? measured : row.expect == kStart ? 20 : 77;
    if (row.frozen) nb->Freeze();
    if (row.change) row.change(nb);
    EXPECT_EQ(nb->GetTabCtrlHeight(), expected);
    for (wxWindow* child : nb->GetChildren())
      if (auto* strip = dynamic_cast<kor::AuiTabCtrl*>(child)) EXPECT_EQ(nb->StripHeight(strip), expected);
    if (row.frozen) nb->Thaw();
    if (row.madeFrozen) frame_->Thaw();
    nb->Destroy();
    nbtest::Pump(10);
  }
}

namespace {

// A tab art that counts how often the tabs are measured, its copies included.
class CountingArt : public kor::AuiDefaultTabArt {
 public:
  explicit CountingArt(std::shared_ptr<int> count) : count_(std::move(count)) {}
  kor::AuiTabArt* Clone() override { return new CountingArt(*this); }
  int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages, const wxSize& bmp) override {
    ++*count_;
    return kor::AuiDefaultTabArt::GetBestTabCtrlSize(wnd, pages, bmp);
  }

 private:
  std::shared_ptr<int> count_;
};

}  // namespace

TEST_F(NotebookTest, ChangesBeforeTheFirstStripMeasureNothingAndItsHeightIsAsIfMeasuredAtOnce) {
  // A notebook gets its art, fonts and style before its first page (every notebook of the
  // editor's start): none of that measures the tabs, and the first strip is as tall as a strip
  // that was there through every change. So again once the last page has gone.
  const wxBitmapBundle tall(wxBitmap(16, 60));
  const wxFont big = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(2.5f);
  struct Row {
    const char* what;
    std::function<void(nbtest::TestNotebook*)> change;
    const wxBitmapBundle* icon;  // of the page
  } rows[] = {
      {"the art alone", nullptr, nullptr},
      {"a larger font", [&big](nbtest::TestNotebook* nb) { nb->SetFont(big); }, nullptr},
      {"a larger measuring font", [&big](nbtest::TestNotebook* nb) { nb->SetMeasuringFont(big); }, nullptr},
      {"a bitmap size", [](nbtest::TestNotebook* nb) { nb->SetUniformBitmapSize(wxSize(40, 40)); }, nullptr},
      {"the same style again",
       [](nbtest::TestNotebook* nb) { nb->SetWindowStyleFlag(nb->GetWindowStyleFlag()); }, nullptr},
      {"close buttons on every tab",
       [](nbtest::TestNotebook* nb) { nb->SetWindowStyleFlag(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_CLOSE_ON_ALL_TABS); },
       nullptr},
      {"a page with a tall icon", nullptr, &tall},
      {"a larger font and a tall icon", [&big](nbtest::TestNotebook* nb) { nb->SetFont(big); }, &tall},
  };
  auto make = [&](const std::shared_ptr<int>& count) {
    auto* nb = new nbtest::TestNotebook(frame_, wxID_ANY, wxPoint(0, 0), wxSize(600, 300), wxAUI_NB_DEFAULT_STYLE);
    nb->SetArtProvider(new CountingArt(count));
    return nb;
  };
  auto addPage = [](nbtest::TestNotebook* nb, const wxBitmapBundle* icon) {
    nb->AddPage(new wxPanel(nb), "qmMain.cpp", true, icon ? *icon : wxBitmapBundle());
  };
  auto strip = [](nbtest::TestNotebook* nb) {
    return nb->GetTabCtrls().empty() ? -1 : nb->StripHeight(nb->GetTabCtrls()[0]);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The one the page came to first measured at each change.
    auto counted = std::make_shared<int>(0);
    nbtest::TestNotebook* ref = make(counted);
    addPage(ref, row.icon);
    if (row.change) row.change(ref);
    const int expected = strip(ref);
    ASSERT_GT(expected, 0);

    auto count = std::make_shared<int>(0);
    nbtest::TestNotebook* nb = make(count);
    if (row.change) row.change(nb);
    EXPECT_EQ(*count, 0) << "measured with no strip to size";
    addPage(nb, row.icon);
    EXPECT_EQ(strip(nb), expected);
    EXPECT_EQ(nb->GetTabCtrlHeight(), expected);
    EXPECT_LE(*count, 2);

    // The last page gone, the changes again and a page: the strip as before.
    nb->DeletePage(0);
    nbtest::Pump(10);
    ASSERT_TRUE(nb->GetTabCtrls().empty());
    *count = 0;
    if (row.change) row.change(nb);
    EXPECT_EQ(*count, 0);
    addPage(nb, row.icon);
    EXPECT_EQ(strip(nb), expected);
    ref->Destroy();
    nb->Destroy();
    nbtest::Pump(10);
  }
}

namespace {

// What the screen shows of the strip once the frame has painted, row by row.
std::vector<qmtest::Pixel> StripPixels(wxFrame* frame, kor::AuiTabCtrl* ctrl) {
  nbtest::Pump(80);
  frame->Update();
  const qmtest::Shot shot(qmtest::ScreenRectOf(ctrl));
  EXPECT_TRUE(shot.ok());
  std::vector<qmtest::Pixel> pixels;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) pixels.push_back(shot.At(x, y));
  return pixels;
}

}  // namespace

// A tab renamed in a frozen notebook (a session's files reopening) is painted at the thaw: the
// strip then shows what renaming it unfrozen shows, with one row and with several, whether the
// rows move or not.
TEST_F(NotebookTest, TabRenamedWhileFrozenShowsAtTheThawAsUnfrozen) {
  struct Case {
    long style;
    const char* caption;
  };
  const Case cases[] = {
      {long(wxAUI_NB_DEFAULT_STYLE), "renamed.h"},
      {kMultiRow, "renamed.h"},
      {kMultiRow, "a_much_longer_caption_that_moves_the_tabs_after_it.h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style == kMultiRow ? "several rows, " : "one row, ") + c.caption);
    auto* nb = MakeNotebook(c.style, 40);
    kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
    const wxString before = nb->GetPageText(3);
    auto stripPixels = [&] { return StripPixels(frame_, ctrl); };
    nb->SetPageText(3, c.caption);
    const std::vector<qmtest::Pixel> unfrozen = stripPixels();
    nb->SetPageText(3, before);
    const std::vector<qmtest::Pixel> back = stripPixels();
    EXPECT_NE(back, unfrozen) << "the caption shows on the strip";

    nb->Freeze();
    nb->SetPageText(3, c.caption);
    nb->Thaw();
    EXPECT_EQ(nb->GetPageText(3), c.caption);
    EXPECT_TRUE(stripPixels() == unfrozen);

    nb->Destroy();
    outside_->Destroy();
    frame_->SetSizer(nullptr);
    nbtest::Pump(30);
  }
}

// The rows before and after a rename, the other tabs measured once, are the rows the whole
// strip lays out with the old caption and with the new one.
TEST_F(NotebookTest, RowsAroundARenameAreTheRowsOfTheWholeStripBeforeAndAfter) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  const int width = ctrl->GetSize().x;
  auto same = [](const kor::TabRows& a, const kor::TabRows& b) {
    return a.rowCount == b.rowCount && a.row == b.row && a.x == b.x && a.width == b.width;
  };
  const struct {
    size_t tab;
    wxString caption;
  } cases[] = {
      {10, "ab.h"}, {10, wxString('W', 200) + ".h"}, {0, "a_longer_first_caption.h"}, {59, "z.h"}, {59, "z.h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + ", " + c.caption.ToStdString());
    int tallestWhole = 0;
    const kor::TabRows wholeBefore = ctrl->LayoutRows(nullptr, ctrl, width, &tallestWhole);
    kor::TabRows before, after;
    int tallestBefore = 0, tallestAfter = 0;
    ctrl->LayoutRowsAroundCaption(ctrl, width, c.tab, c.caption, before, tallestBefore, after, tallestAfter);
    EXPECT_EQ(ctrl->GetPage(c.tab).caption, c.caption);
    EXPECT_TRUE(same(before, wholeBefore));
    EXPECT_EQ(tallestBefore, tallestWhole);
    const kor::TabRows wholeAfter = ctrl->LayoutRows(nullptr, ctrl, width, &tallestWhole);
    EXPECT_TRUE(same(after, wholeAfter));
    EXPECT_EQ(tallestAfter, tallestWhole);
  }
}

// The rows a layout keeps stand for the strip only while no page changes: after another tab is
// renamed (through the notebook or the strip), written through the writable page or page list,
// added, closed or moved, after a width change and after a new font, a rename's rows before and
// after are those of every tab as it measures then, and the layout after it keeps the new rows.
TEST_F(NotebookTest, RowsAroundARenameFollowEveryChangeOfTheOtherTabs) {
  auto* nb = MakeNotebook(kMultiRow, 60);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  auto same = [](const kor::TabRows& a, const kor::TabRows& b) {
    return a.rowCount == b.rowCount && a.row == b.row && a.x == b.x && a.width == b.width;
  };
  // The whole strip from each tab's own measure, as the strip measures it.
  auto measured = [&](int width, int& tallest) {
    std::vector<int> extents;
    tallest = 0;
    for (size_t i = 0; i < ctrl->GetPageCount(); ++i) {
      int ext = 0;
      tallest = std::max(tallest, ctrl->MeasureTab(nullptr, ctrl, i, true, wxAUI_BUTTON_STATE_NORMAL, &ext).y);
      extents.push_back(ext);
    }
    return kor::BreakTabRows(extents, ctrl->GetArtProvider()->GetIndentSize(), width);
  };
  const wxString wide = wxString('W', 120) + ".h";
  int width = ctrl->GetSize().x;
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"nothing", [] {}},
      {"another tab renamed by the notebook", [&] { nb->SetPageText(20, wide); }},
      {"another tab renamed in the strip", [&] { ctrl->SetPageCaption(21, wide); }},
      {"a caption written through the page", [&] { ctrl->GetPage(22).caption = wide; }},
      {"a caption written through the page list", [&] { ctrl->GetPages().Item(23).caption = "w.h"; }},
      {"a tab added", [&] { nb->InsertPage(5, new wxPanel(nb), wide); }},
      {"a tab closed", [&] { nb->DeletePage(7); }},
      {"a tab moved", [&] { ctrl->MovePage(ctrl->GetWindowFromIdx(0), 30); }},
      {"a narrower strip", [&] { width -= 170; }},
      {"a larger font", [&] { nb->SetFont(wxFont(wxFontInfo(15).Family(wxFONTFAMILY_SWISS))); }},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ctrl->LayoutRows(nullptr, ctrl, width, nullptr);  // the rows are kept here
    c.change();
    int tallestWhole = 0;
    const kor::TabRows wholeBefore = measured(width, tallestWhole);
    kor::TabRows before, after;
    int tallestBefore = 0, tallestAfter = 0;
    const wxString caption = (k++ % 2 ? "b.h" : wide);
    ctrl->LayoutRowsAroundCaption(ctrl, width, 10, caption, before, tallestBefore, after, tallestAfter);
    EXPECT_TRUE(same(before, wholeBefore));
    EXPECT_EQ(tallestBefore, tallestWhole);
    const kor::TabRows wholeAfter = measured(width, tallestWhole);
    EXPECT_TRUE(same(after, wholeAfter));
    EXPECT_EQ(tallestAfter, tallestWhole);
    int tallestKept = 0;
    EXPECT_TRUE(same(ctrl->LayoutRows(nullptr, ctrl, width, &tallestKept), wholeAfter));
    EXPECT_EQ(tallestKept, tallestWhole);
  }
}

// A strip taller than the window it sits in: a renamed tab in rows out of view shows right
// when those rows come into view, and one in view at once, whether the later rows move or not.
TEST_F(NotebookTest, RenamedTabOutOfViewShowsWhenItsRowComesIntoView) {
  struct Case {
    size_t tab;  // of 120
    const char* caption;
    bool shownWhileSmall;
  };
  const Case cases[] = {
      {119, "renamed.h", false},
      {119, "a_much_longer_caption_that_takes_a_row_of_its_own.h", false},
      {2, "renamed.h", true},
      {2, "a_much_longer_caption_that_moves_every_later_row.h", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tab) + ", " + c.caption);
    auto* nb = MakeNotebook(kMultiRow, 120);
    kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
    const wxString before = nb->GetPageText(c.tab);
    auto stripPixels = [&] { return StripPixels(frame_, ctrl); };
    ASSERT_EQ(ctrl->ShownPart(), wxRect(ctrl->GetClientSize())) << "the whole strip shows";
    const std::vector<qmtest::Pixel> unrenamed = stripPixels();
    nb->SetPageText(c.tab, c.caption);
    const std::vector<qmtest::Pixel> renamed = stripPixels();
    EXPECT_NE(renamed, unrenamed) << "the caption shows on the strip";
    nb->SetPageText(c.tab, before);
    EXPECT_TRUE(stripPixels() == unrenamed);

    // Four rows tall: the strip goes on below the window.
    const wxSize full = frame_->GetSize();
    frame_->SetSize(wxSize(full.x, frame_->GetSize().y - frame_->GetClientSize().y + 4 * ctrl->GetRowHeight()));
    nbtest::Pump(80);
    const wxRect shown = ctrl->ShownPart();
    ASSERT_LT(shown.height, ctrl->GetClientSize().y);
    EXPECT_EQ(shown.GetTopLeft(), wxPoint(0, 0));
    EXPECT_EQ(shown.width, ctrl->GetClientSize().x);
    EXPECT_EQ(shown.Contains(ctrl->GetPage(c.tab).rect), c.shownWhileSmall);
    nb->SetPageText(c.tab, c.caption);
    if (c.shownWhileSmall) {
      // Painted before the rename returns, as before.
      const qmtest::Shot shot(qmtest::ScreenRectOf(ctrl).Intersect(qmtest::ScreenRectOf(frame_)));
      ASSERT_TRUE(shot.ok());
      for (int y = 0; y < std::min(shot.height(), shown.height); ++y)
        for (int x = 0; x < shot.width(); ++x)
          ASSERT_TRUE(shot.At(x, y) == renamed[static_cast<size_t>(y) * shot.width() + x]) << x << "," << y;
    }
    frame_->SetSize(full);
    EXPECT_TRUE(stripPixels() == renamed);

    nb->Destroy();
    outside_->Destroy();
    frame_->SetSizer(nullptr);
    nbtest::Pump(30);
  }
}

// Pages added to a frozen notebook (a session's files reopening) get their place as each is
// added, and the thaw leaves strips and pages as adding them unfrozen does, with one row and
// with several.
TEST_F(NotebookTest, PagesAddedWhileFrozenArePlacedAtOnceAndTheThawLaysOutAsUnfrozen) {
  for (const long style : {long(wxAUI_NB_DEFAULT_STYLE), kMultiRow}) {
    SCOPED_TRACE(style == kMultiRow ? "several rows" : "one row");
    auto* nb = MakeNotebook(style, 60, true);
    kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
    const int strip = nb->StripHeight(ctrl);
    std::vector<wxRect> placed;
    std::vector<wxString> captions;
    for (size_t i = 0; i < nb->GetPageCount(); ++i) {
      placed.push_back(nb->GetPage(i)->GetRect());
      captions.push_back(nb->GetPageText(i));
    }
    nb->DeleteAllPages();
    nbtest::Pump(50);

    nb->Freeze();
    for (const wxString& caption : captions) {
      auto* page = new wxTextCtrl(nb, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
      nb->AddPage(page, caption);
      // The strip keeps its height until the thaw: the page is as wide as it will be.
      EXPECT_EQ(page->GetSize().x, placed.front().width) << caption;
      EXPECT_GT(page->GetSize().y, 0) << caption;
    }
    nb->Thaw();
    nbtest::Pump(50);
    ASSERT_EQ(nb->GetTabCtrls().size(), 1u);
    ctrl = nb->GetTabCtrls()[0];
    EXPECT_EQ(nb->StripHeight(ctrl), strip);
    ASSERT_EQ(nb->GetPageCount(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(nb->GetPage(i)->GetRect(), placed[i]) << i;
    if (style == kMultiRow) ExpectAllTabsShown(nb, ctrl);

    nb->Destroy();
    outside_->Destroy();
    frame_->SetSizer(nullptr);
    nbtest::Pump(30);
  }
}

// The close mark's side, measured once a font, follows each font the art is given, as measuring
// the font at every ask gives it.
TEST_F(NotebookTest, TheCloseMarkFollowsEachNormalFontGiven) {
  struct Art : kor::AuiDefaultTabArt {
    using kor::AuiDefaultTabArt::ButtonSize;
  } art;
  auto measured = [](const wxFont& font) {
    const int h = font.IsOk() ? font.GetPixelSize().y : 0;
    return std::max(14, h > 0 ? h : 14);
  };
  const wxFont base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  EXPECT_EQ(art.ButtonSize(), measured(base));
  const wxFont fonts[] = {wxFont(wxFontInfo(8)), wxFont(wxFontInfo(24)), wxFont(wxFontInfo(wxSize(0, 40))),
                          wxFont(wxFontInfo(8)), wxFont(), base};
  for (const wxFont& font : fonts) {
    SCOPED_TRACE(font.IsOk() ? font.GetNativeFontInfoUserDesc() : wxString("no font"));
    art.SetNormalFont(font);
    EXPECT_EQ(art.ButtonSize(), measured(font));
    EXPECT_EQ(art.ButtonSize(), measured(font)) << "asked again";
    // A copy closes its tabs with the same mark: its tabs are as wide as the original's.
    std::unique_ptr<kor::AuiTabArt> copy(art.Clone());
    wxClientDC dc(frame_);
    int extent = 0;
    const wxSize mine = art.GetTabSize(dc, frame_, "page.cpp", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL, &extent);
    const wxSize copied = copy->GetTabSize(dc, frame_, "page.cpp", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL, &extent);
    EXPECT_EQ(copied, mine);
    art.SetNormalFont(wxFont(wxFontInfo(wxSize(0, 60))));
    EXPECT_EQ(copy->GetTabSize(dc, frame_, "page.cpp", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL, &extent), mine)
        << "the copy keeps its own font";
    art.SetNormalFont(font);
    art.UpdateColoursFromSystem();
    EXPECT_EQ(art.ButtonSize(), measured(font)) << "after the system's settings";
  }
  // The screen's resolution changes: a font given in points is measured again at the next
  // change of the system's settings.
  art.SetNormalFont(wxFont(wxFontInfo(12)));
  const int before = art.ButtonSize();
  GtkSettings* settings = gtk_settings_get_default();
  gint dpi = 0;
  g_object_get(settings, "gtk-xft-dpi", &dpi, nullptr);
  g_object_set(settings, "gtk-xft-dpi", 3 * 96 * 1024, nullptr);
  art.UpdateColoursFromSystem();
  const int after = art.ButtonSize();
  const int expected = measured(wxFont(wxFontInfo(12)));
  g_object_set(settings, "gtk-xft-dpi", dpi, nullptr);
  EXPECT_NE(expected, before) << "the resolution made no difference to the font";
  EXPECT_EQ(after, expected);
}

// A one-row strip shows its active tab however the pages came: one at a time, or all while the
// notebook was frozen (a reopened session), the last added and selected being the active one;
// the same style applied again (the document notebook does it at every resize) keeps it shown.
TEST_F(NotebookTest, TheActiveTabOfAOneRowStripIsInViewAfterPagesAreAdded) {
  struct Case {
    const char* name;
    bool frozen;
    size_t pages;
    int active;  // -1: the last page
    bool restyled;
  };
  const Case cases[] = {
      {"one at a time", false, 50, -1, false},
      {"one at a time, the style applied again", false, 50, -1, true},
      {"while frozen", true, 50, -1, false},
      {"while frozen, the style applied again", true, 50, -1, true},
      {"while frozen, an earlier page selected", true, 50, 30, false},
      {"while frozen, all fit", true, 3, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON, 0);
    const std::vector<wxString> names = nbtest::PackageFileNames(c.pages);
    if (c.frozen) nb->Freeze();
    for (const wxString& n : names) nb->AddPage(new wxPanel(nb), n, true);
    const int active = c.active < 0 ? static_cast<int>(c.pages) - 1 : c.active;
    nb->SetSelection(static_cast<size_t>(active));
    if (c.frozen) nb->Thaw();
    nbtest::Pump(80);
    if (c.restyled) {
      nb->SetWindowStyleFlag(nb->GetWindowStyleFlag());
      nbtest::Pump(30);
    }
    ASSERT_EQ(nb->GetTabCtrls().size(), 1u);
    kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
    ctrl->Update();
    ASSERT_EQ(ctrl->GetActivePage(), active);
    const wxRect r = ctrl->GetPage(static_cast<size_t>(active)).rect;
    EXPECT_FALSE(r.IsEmpty()) << "the active tab is not drawn; tab offset " << ctrl->GetTabOffset();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.GetRight(), ctrl->GetClientSize().x);
    if (c.pages <= 3) {
      EXPECT_EQ(ctrl->GetTabOffset(), 0u) << "nothing to scroll";
    }
    nb->Destroy();
    outside_->Destroy();
    frame_->SetSizer(nullptr);
    nbtest::Pump(30);
  }
}
