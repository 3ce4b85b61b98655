// Notebook events, focus and page substitution on a real display: what the owner sees of
// clicks, double-clicks, closing and dragging, where the focus goes, and SwapPages.
#include <wx/timer.h>

#include <map>

#include "NotebookFixture.h"

using nbtest::NotebookTest;
using nbtest::Pump;

namespace {

// Records every notebook event the owner receives on the notebook, whatever its id.
struct EventLog {
  struct Entry {
    wxEventType type;
    int id;
    int selection;
    int oldSelection;
    wxObject* object;
  };
  std::vector<Entry> entries;
  void Attach(wxWindow* nb) {
    for (const wxEventTypeTag<wxAuiNotebookEvent>& t :
         {wxEVT_AUINOTEBOOK_PAGE_CHANGING, wxEVT_AUINOTEBOOK_PAGE_CHANGED,
                          wxEVT_AUINOTEBOOK_PAGE_CLOSE, wxEVT_AUINOTEBOOK_PAGE_CLOSED,
                          wxEVT_AUINOTEBOOK_BG_DCLICK, wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN,
                          wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN, wxEVT_AUINOTEBOOK_TAB_RIGHT_UP,
                          wxEVT_AUINOTEBOOK_DRAG_DONE, wxEVT_AUINOTEBOOK_BEGIN_DRAG,
                          wxEVT_AUINOTEBOOK_END_DRAG, wxEVT_AUINOTEBOOK_BUTTON,
                          korEVT_AUINOTEBOOK_TAB_DCLICK}) {
      nb->Bind(t, [this](wxAuiNotebookEvent& e) {
        entries.push_back({e.GetEventType(), e.GetId(), e.GetSelection(), e.GetOldSelection(), e.GetEventObject()});
        e.Skip();
      });
    }
  }
  int Count(wxEventType t) const {
    int n = 0;
    for (const Entry& e : entries) n += e.type == t ? 1 : 0;
    return n;
  }
  const Entry* Last(wxEventType t) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->type == t) return &*it;
    return nullptr;
  }
};

TEST_F(NotebookTest, DoubleClickOnASecondStripTabReportsTheNotebookIndex) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 10);
  nb->Split(5, wxRIGHT);
  std::vector<kor::AuiTabCtrl*> ctrls = nb->GetTabCtrls();
  ASSERT_EQ(ctrls.size(), 2u);
  nb->MoveToStrip(nb->GetPage(7), ctrls[1]);
  Pump(50);
  ASSERT_EQ(ctrls[1]->GetPageCount(), 2u);
  ASSERT_EQ(ctrls[1]->GetWindowFromIdx(1), nb->GetPage(7));
  EventLog log;
  log.Attach(nb);
  ClickAt(ctrls[1], TabCentre(ctrls[1], 1), 2);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(korEVT_AUINOTEBOOK_TAB_DCLICK) > 0; },
                                   std::chrono::milliseconds(2000)));
  Pump(50);
  EXPECT_EQ(log.Count(korEVT_AUINOTEBOOK_TAB_DCLICK), 1) << "one event, from the notebook only";
  const EventLog::Entry* e = log.Last(korEVT_AUINOTEBOOK_TAB_DCLICK);
  EXPECT_EQ(e->selection, 7);
  EXPECT_EQ(e->oldSelection, -1);
  EXPECT_EQ(e->id, nb->GetId());
  EXPECT_EQ(e->object, nb);
  EXPECT_EQ(log.Count(wxEVT_AUINOTEBOOK_BG_DCLICK), 0);
  // The click before the double-click selected the page; every event the owner saw carries
  // notebook indices and the notebook's id.
  EXPECT_EQ(nb->GetSelection(), 7);
  for (const EventLog::Entry& x : log.entries) {
    EXPECT_EQ(x.id, nb->GetId());
    EXPECT_EQ(x.object, nb);
  }

  // On the strip's background: only the background event.
  log.entries.clear();
  const wxRect last = ctrls[1]->GetPage(1).rect;
  ClickAt(ctrls[1], wxPoint(last.GetRight() + 40, last.y + last.height / 2), 2);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_BG_DCLICK) > 0; },
                                   std::chrono::milliseconds(2000)));
  Pump(50);
  EXPECT_EQ(log.Count(wxEVT_AUINOTEBOOK_BG_DCLICK), 1);
  EXPECT_EQ(log.Count(korEVT_AUINOTEBOOK_TAB_DCLICK), 0);
}

TEST_F(NotebookTest, DoubleClickOnAStripButtonReportsNoPage) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 40);
  nb->SetSelection(39);
  Pump();
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  wxRect right;
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i)
    if (ctrl->GetButtons().Item(i).id == wxAUI_BUTTON_RIGHT) right = ctrl->GetButtons().Item(i).rect;
  ASSERT_FALSE(right.IsEmpty());
  EventLog log;
  log.Attach(nb);
  wxMouseEvent m(wxEVT_LEFT_DCLICK);
  m.SetPosition(wxPoint(right.x + right.width / 2, right.y + right.height / 2));
  m.SetEventObject(ctrl);
  ctrl->GetEventHandler()->ProcessEvent(m);
  ASSERT_EQ(log.Count(korEVT_AUINOTEBOOK_TAB_DCLICK), 1);
  EXPECT_EQ(log.Last(korEVT_AUINOTEBOOK_TAB_DCLICK)->selection, -1);
  EXPECT_EQ(log.Count(wxEVT_AUINOTEBOOK_BG_DCLICK), 0);
}

TEST_F(NotebookTest, ClickingTheSelectedTabFocusesItsPage) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 6, true);
  nb->SetSelection(2);
  FocusFrame();
  outside_->SetFocus();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == outside_; },
                                   std::chrono::milliseconds(2000)));
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  ClickAt(ctrl, TabCentre(ctrl, 2));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == nb->GetPage(2); },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetSelection(), 2);
  // Another tab: selected, and the focus follows from inside the notebook.
  ClickAt(ctrl, TabCentre(ctrl, 4));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == nb->GetPage(4); },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetSelection(), 4);
}

TEST_F(NotebookTest, FocusInAPageThatIsNotSelectedLeavesTheSelection) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 6, true);
  nb->Split(4, wxRIGHT);
  Pump(50);
  FocusFrame();
  ASSERT_EQ(nb->GetSelection(), 4);
  kor::AuiTabCtrl* left = nb->GetTabCtrls()[0];
  wxWindow* shownLeft = left->GetWindowFromIdx(left->GetActivePage());
  ASSERT_TRUE(shownLeft->IsShownOnScreen());
  // Clicking into the text of the left strip's page gives it the focus, not the selection.
  ClickAt(shownLeft, wxPoint(20, 20));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == shownLeft; },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetSelection(), 4);
  // A hidden page receiving the focus changes nothing either.
  wxChildFocusEvent child(nb->GetPage(1));
  nb->GetEventHandler()->ProcessEvent(child);
  EXPECT_EQ(nb->GetSelection(), 4);
}

TEST_F(NotebookTest, SelectionEventsAreVetoableAndCarryBothIndices) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 6);
  EventLog log;
  log.Attach(nb);
  bool veto = true;
  nb->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [&](wxAuiNotebookEvent& e) {
    if (veto) e.Veto();
    e.Skip();
  });
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  ClickAt(ctrl, TabCentre(ctrl, 3));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_PAGE_CHANGING) > 0; },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetSelection(), 0);
  EXPECT_EQ(log.Count(wxEVT_AUINOTEBOOK_PAGE_CHANGED), 0);
  EXPECT_EQ(ctrl->GetActivePage(), 0);
  veto = false;
  Pump(600);  // a second click at once would be a double-click
  ClickAt(ctrl, TabCentre(ctrl, 3));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_PAGE_CHANGED) > 0; },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetSelection(), 3);
  EXPECT_EQ(log.Last(wxEVT_AUINOTEBOOK_PAGE_CHANGED)->selection, 3);
  EXPECT_EQ(log.Last(wxEVT_AUINOTEBOOK_PAGE_CHANGED)->oldSelection, 0);
  EXPECT_TRUE(nb->GetPage(3)->IsShown());
  EXPECT_FALSE(nb->GetPage(0)->IsShown());
  // ChangeSelection sends nothing.
  log.entries.clear();
  EXPECT_EQ(nb->ChangeSelection(1), 3);
  EXPECT_EQ(nb->GetSelection(), 1);
  EXPECT_TRUE(log.entries.empty());
  // Keyboard page navigation goes round the strip.
  nb->SetSelection(5);
  wxNavigationKeyEvent nav;
  nav.SetWindowChange(true);
  nav.SetDirection(true);
  nav.SetEventObject(nb);
  nb->GetEventHandler()->ProcessEvent(nav);
  EXPECT_EQ(nb->GetSelection(), 0);
  nav.SetDirection(false);
  nb->GetEventHandler()->ProcessEvent(nav);
  EXPECT_EQ(nb->GetSelection(), 5);
}

TEST_F(NotebookTest, CloseButtonAndMiddleClickCloseTabsUnlessTheOwnerSaysNo) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_CLOSE_ON_ALL_TABS, 6);
  EventLog log;
  log.Attach(nb);
  bool veto = true;
  nb->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, [&](wxAuiNotebookEvent& e) {
    if (veto) e.Veto();
    e.Skip();
  });
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  Pump();
  auto closeCentre = [&](int page) {
    ctrl->PaintNow();
    wxAuiTabContainerButton* b = nullptr;
    const wxRect tab = ctrl->GetPage(page).rect;
    for (int x = tab.GetRight(); x > tab.x; --x) {
      if (ctrl->ButtonHitTest(x, tab.y + tab.height / 2, &b)) return wxPoint(x - 3, tab.y + tab.height / 2);
    }
    ADD_FAILURE() << "no close button on tab " << page;
    return wxPoint();
  };
  wxWindow* second = nb->GetPage(2);
  ClickAt(ctrl, closeCentre(2));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_PAGE_CLOSE) > 0; },
                                   std::chrono::milliseconds(2000)));
  Pump();
  EXPECT_EQ(nb->GetPageCount(), 6u);
  EXPECT_EQ(log.Last(wxEVT_AUINOTEBOOK_PAGE_CLOSE)->selection, 2);
  EXPECT_EQ(log.Count(wxEVT_AUINOTEBOOK_PAGE_CLOSED), 0);
  veto = false;
  Pump(600);
  ClickAt(ctrl, closeCentre(2));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_PAGE_CLOSED) > 0; },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(nb->GetPageCount(), 5u);
  EXPECT_EQ(nb->FindPage(second), wxNOT_FOUND);

  // Middle click: closes, unless the owner handles the click itself.
  bool ownerTakesMiddle = true;
  int middleUps = 0;
  nb->Bind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, [&](wxAuiNotebookEvent& e) {
    ++middleUps;
    if (!ownerTakesMiddle) e.Skip();
  });
  Pump();
  ClickAt(ctrl, TabCentre(ctrl, 1), 1, 2);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return middleUps == 1; }, std::chrono::milliseconds(2000)));
  Pump();
  EXPECT_EQ(nb->GetPageCount(), 5u);
  ownerTakesMiddle = false;
  Pump(600);
  ClickAt(ctrl, TabCentre(ctrl, 1), 1, 2);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return nb->GetPageCount() == 4u; }, std::chrono::milliseconds(2000)));

  // Right clicks carry the page's index.
  log.entries.clear();
  ClickAt(ctrl, TabCentre(ctrl, 3), 1, 3);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return log.Count(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP) > 0; },
                                   std::chrono::milliseconds(2000)));
  EXPECT_EQ(log.Last(wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN)->selection, 3);
  EXPECT_EQ(log.Last(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP)->selection, 3);
}

TEST_F(NotebookTest, DraggingMovesATabInsideItsStripAndSplitsAtAnEdge) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 6);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  wxWindow* first = nb->GetPage(0);
  const wxString caption = nb->GetPageText(0);
  EventLog log;
  log.Attach(nb);
  // Drag the first tab onto the fourth, in small steps as a hand would.
  wxPoint from = ctrl->ClientToScreen(TabCentre(ctrl, 0));
  const wxPoint to = ctrl->ClientToScreen(TabCentre(ctrl, 3));
  Xdo({"mousemove", Num(from.x), Num(from.y), "mousedown", "1"});
  Pump(30);
  for (int x = from.x; x <= to.x; x += 12) {
    Xdo({"mousemove", Num(x), Num(from.y)});
    Pump(10);
  }
  Xdo({"mousemove", Num(to.x), Num(to.y), "mouseup", "1"});
  Pump(80);
  EXPECT_EQ(nb->FindPage(first), 3);
  EXPECT_EQ(ctrl->GetIdxFromWindow(first), 3);
  EXPECT_EQ(nb->GetPageText(3), caption);
  EXPECT_EQ(nb->GetSelection(), 3);
  EXPECT_EQ(nb->GetTabCtrls().size(), 1u);

  // Drag it to the notebook's right edge: a new strip there holds it.
  DragTab(ctrl, 3, wxPoint(nb->GetClientSize().x - 8, nb->GetClientSize().y / 2));
  const std::vector<kor::AuiTabCtrl*> ctrls = nb->GetTabCtrls();
  ASSERT_EQ(ctrls.size(), 2u);
  EXPECT_EQ(ctrls[1]->GetWindowFromIdx(0), first);
  EXPECT_GT(ctrls[1]->GetScreenPosition().x, ctrls[0]->GetScreenPosition().x);
  EXPECT_EQ(nb->GetSelection(), nb->FindPage(first));
  EXPECT_GE(log.Count(wxEVT_AUINOTEBOOK_DRAG_DONE), 1);
  EXPECT_TRUE(first->IsShown());
  Shot("dragged-split");
}

// SwapPages: a table of starting states, each checked for the result and what it left.
TEST_F(NotebookTest, SwapPagesReplacesTheWindowUnderATab) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 4);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  nb->SetSelection(1);
  nb->SetPageToolTip(1, "tip");
  wxWindow* old = nb->GetPage(1);
  auto* replacement = new wxPanel(frame_);
  const wxString caption = nb->GetPageText(1);

  // No page holds the window.
  auto* stranger = new wxPanel(nb);
  EXPECT_FALSE(nb->SwapPages(stranger, replacement));
  EXPECT_EQ(nb->GetPage(1), old);

  // The active page of a strip: the new window shows in its place, nothing else changes.
  EXPECT_TRUE(nb->SwapPages(old, replacement));
  EXPECT_EQ(nb->GetPage(1), replacement);
  EXPECT_EQ(ctrl->GetWindowFromIdx(1), replacement);
  EXPECT_EQ(replacement->GetParent(), nb);
  EXPECT_TRUE(replacement->IsShown());
  EXPECT_EQ(nb->GetPageText(1), caption);
  EXPECT_EQ(nb->GetPageToolTip(1), "tip");
  EXPECT_EQ(nb->GetSelection(), 1);
  EXPECT_EQ(old->GetParent(), nb);  // left alone: the caller decides what becomes of it
  EXPECT_EQ(ctrl->GetPage(1).caption, caption);

  // A page in the notebook's list that no strip shows: false, and the list as it was, also
  // when the new window already stands in an earlier page.
  auto* listOnly = new wxPanel(nb);
  wxAuiNotebookPage info;
  info.caption = "list only";
  info.active = false;
  info.hover = false;
  nb->PageList().AddPage(listOnly, info);
  EXPECT_FALSE(nb->SwapPages(listOnly, nb->GetPage(0)));
  EXPECT_EQ(nb->PageList().GetWindowFromIdx(0), ctrl->GetWindowFromIdx(0));
  EXPECT_EQ(nb->PageList().GetWindowFromIdx(4), listOnly);
  EXPECT_FALSE(nb->SwapPages(listOnly, stranger));
  EXPECT_EQ(nb->PageList().GetWindowFromIdx(4), listOnly);
  nb->PageList().RemovePage(listOnly);
  old->Destroy();
}

TEST_F(NotebookTest, DoShowHideShowsTheActivePageOfEveryStrip) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 6);
  nb->Split(3, wxBOTTOM);
  Pump();
  for (size_t i = 0; i < nb->GetPageCount(); ++i) nb->GetPage(i)->Show(true);
  nb->DoShowHide();
  int shown = 0;
  for (size_t i = 0; i < nb->GetPageCount(); ++i) shown += nb->GetPage(i)->IsShown() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  for (kor::AuiTabCtrl* c : nb->GetTabCtrls()) EXPECT_TRUE(c->GetWindowFromIdx(c->GetActivePage())->IsShown());
}

}  // namespace

namespace {

TEST_F(NotebookTest, ATabDraggedOntoAnotherNotebookMovesOnlyWhenItsOwnerAllows) {
  const long style = wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_TAB_EXTERNAL_MOVE;
  auto* left = new nbtest::TestNotebook(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
  auto* right = new nbtest::TestNotebook(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(left, 1, wxEXPAND);
  sizer->Add(right, 1, wxEXPAND);
  frame_->SetSizer(sizer);
  frame_->Layout();
  const std::vector<wxString> names = nbtest::PackageFileNames(5);
  for (size_t i = 0; i < 3; ++i) left->AddPage(new wxPanel(left), names[i]);
  for (size_t i = 3; i < 5; ++i) right->AddPage(new wxPanel(right), names[i]);
  Pump(80);
  bool allow = false;
  int asked = 0;
  right->Bind(wxEVT_AUINOTEBOOK_ALLOW_DND, [&](wxAuiNotebookEvent& e) {
    ++asked;
    if (allow) e.Allow();
  });
  nb_ = left;  // DragTab measures from this notebook's origin
  const wxPoint target = left->ScreenToClient(right->GetTabCtrls()[0]->ClientToScreen(wxPoint(
      right->GetTabCtrls()[0]->GetPage(1).rect.GetRight() + 30, right->GetTabCtrls()[0]->GetClientSize().y / 2)));
  DragTab(left->GetTabCtrls()[0], 1, target);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(left->GetPageCount(), 3u) << "refused: nothing moves";
  EXPECT_EQ(right->GetPageCount(), 2u);
  // (Passing over the strip on the way out reordered its tabs, as a drag inside it does.)
  allow = true;
  Pump(600);
  wxWindow* moving = left->GetTabCtrls()[0]->GetWindowFromIdx(1);
  const wxString caption = left->GetTabCtrls()[0]->GetPage(1).caption;
  DragTab(left->GetTabCtrls()[0], 1, target);
  EXPECT_EQ(left->GetPageCount(), 2u);
  ASSERT_EQ(right->GetPageCount(), 3u);
  EXPECT_EQ(right->FindPage(moving), 2);
  EXPECT_EQ(right->GetPageText(2), caption);
  EXPECT_EQ(moving->GetParent(), right);
  EXPECT_EQ(right->GetSelection(), 2);
}

}  // namespace

namespace {

TEST_F(NotebookTest, TheWindowListButtonSelectsThePagePicked) {
  auto* nb = MakeNotebook(wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON, 6);
  nb->SetSelection(3);
  Pump();
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  ctrl->PaintNow();
  wxRect list;
  for (size_t i = 0; i < ctrl->GetButtons().GetCount(); ++i)
    if (ctrl->GetButtons().Item(i).id == wxAUI_BUTTON_WINDOWLIST) list = ctrl->GetButtons().Item(i).rect;
  ASSERT_FALSE(list.IsEmpty());
  FocusFrame();
  // The menu runs its own loop: a timer picks the first entry from the keyboard.
  wxTimer pick;
  pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { Xdo({"key", "--delay", "80", "Down", "Home", "Return"}); });
  pick.StartOnce(400);
  ClickAt(ctrl, wxPoint(list.x + list.width / 2, list.y + list.height / 2));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return nb->GetSelection() == 0; }, std::chrono::milliseconds(3000)));
}

// A click that reaches a strip before its first paint selects the tab under the pointer, and
// so does one between a change of the strip's layout and the repaint that follows.
TEST_F(NotebookTest, AClickBeforeTheStripIsPaintedHitsTheTabUnderThePointer) {
  // Where the third tab lies, from the same notebook painted in the fixture's frame.
  kor::AuiTabCtrl* painted = MakeNotebook(wxAUI_NB_DEFAULT_STYLE, 4)->GetTabCtrls()[0];
  const wxPoint target = painted->ClientToScreen(TabCentre(painted, 2));
  // The same window again over it, clicked as soon as the X server shows it.
  auto* fresh = new wxFrame(nullptr, wxID_ANY, "fresh", frame_->GetPosition(), frame_->GetSize());
  auto* nb = new nbtest::TestNotebook(fresh, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_NB_DEFAULT_STYLE);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(nb, 1, wxEXPAND);
  sizer->Add(new wxTextCtrl(fresh, wxID_ANY, "outside"), 0, wxEXPAND);
  fresh->SetSizer(sizer);
  for (const wxString& n : nbtest::PackageFileNames(4)) nb->AddPage(new wxPanel(nb), n);
  fresh->Show();
  gdk_display_sync(gdk_display_get_default());
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  EXPECT_FALSE(ctrl->TabAreasHold()) << "not painted yet";
  Xdo({"mousemove", Num(target.x), Num(target.y), "click", "1"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return nb->GetSelection() == 2; }, std::chrono::milliseconds(2000)))
      << "selected " << nb->GetSelection();
  Pump(600);  // the next click at the same place is no double-click

  // A wide tab put in front moves every tab; the click comes before the strip is painted again.
  const wxPoint before = ctrl->ScreenToClient(target);
  auto* first = new wxPanel(nb);
  first->Hide();  // as the notebook keeps a page that is not selected
  nb->InsertPage(0, first, "a first tab with a much longer caption.h", false);
  Xdo({"mousemove", Num(target.x), Num(target.y), "click", "1"});
  wxWindow* under = nullptr;
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return nb->GetSelection() != 3; }, std::chrono::milliseconds(2000)));
  Pump(50);
  ASSERT_TRUE(static_cast<const kor::AuiTabContainer*>(ctrl)->TabHitTest(before.x, before.y, &under));
  EXPECT_EQ(nb->GetPage(nb->GetSelection()), under) << "the tab drawn under the pointer is selected";
  EXPECT_NE(under, nb->GetPage(3)) << "the click landed where another tab lies now";
  Shot("click-before-paint");
  fresh->Destroy();
  Pump(30);
}

}  // namespace
