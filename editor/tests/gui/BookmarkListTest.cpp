// The bookmark list pane of the real main window: it lists the bookmarks of the current view
// (or of every open view) and follows their changes, an activated row moves the caret to its
// line, its row commands delete and rename bookmarks, and the column order chosen in its
// dialog is kept, also in the stored settings.
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "BkMrkList.h"
#include "DialogProbe.h"
#include "EditBookmark.h"
#include "Generated/commandid.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"

namespace {

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line number " + std::to_string(i) + "\n";
  return text;
}

class BookmarkListTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("bmklist");
    ASSERT_NE(Open(), nullptr);
  }
  BkMrkList* List() { return dynamic_cast<BkMrkList*>(frame->GetPaneWindow(IDS_BOOKMARK_LIST_ID)); }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  static qmView* ViewOf(qmDocument* doc) {
    for (wxView* v : doc->GetViewsVector())
      if (auto* view = dynamic_cast<qmView*>(v)) return view;
    return nullptr;
  }
  bool PaneShown() {
    wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(IDS_BOOKMARK_LIST_ID);
    return pane.IsOk() && pane.IsShown();
  }
  void ShowPane() {
    if (PaneShown()) return;
    wxCommandEvent command(wxEVT_MENU, CG_ID_VIEW_BOOKLIST);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(200);
  }
  // Toggles the bookmark on a line (0-based) through the view's command.
  static void Toggle(qmView& view, long long line) {
    view.GoToLineColOnPane(0, line, 0, false, false, true);
    ASSERT_TRUE(qmtest::SendViewCommand(&view, ID_SET_BOOKMARK));
  }
  // The cells of every item, "|"-joined, in the order of the columns.
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    BkMrkList& list = *List();
    for (long i = 0; i < list.GetItemCount(); ++i) {
      std::string item;
      for (int c = 0; c < list.GetColumnCount(); ++c) item += (c ? "|" : "") + list.GetItemText(i, c).utf8_string();
      items.push_back(item);
    }
    return items;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& record : List()->GetColumnRecords()) titles.push_back(record.title.utf8_string());
    return titles;
  }
  void Menu(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    List()->GetEventHandler()->ProcessEvent(command);
  }
  void Select(long item) { List()->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }
};

TEST_F(BookmarkListTest, PaneListsTheCurrentViewsBookmarksAndFollowsChanges) {
  BkMrkList* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(PaneShown());
  ShowPane();
  ASSERT_TRUE(PaneShown());
  EXPECT_EQ(Titles(), (std::vector<std::string>{" Line", " Col", " Name", " Text from file", " Filename", " Path"}));
  EXPECT_EQ(Items(), (std::vector<std::string>{"|| No Bookmarks|||"}));

  qmDocument* doc = OpenFile("twelve.txt", Lines(12));
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  Toggle(*view, 9);
  Toggle(*view, 1);
  Toggle(*view, 8);
  const std::string path = dir + "/twelve.txt";
  // Lines sort as numbers: line 10 comes after line 9.
  EXPECT_EQ(Items(), (std::vector<std::string>{" 2| 0| | line number 2| twelve.txt| " + path,
                                               " 9| 0| | line number 9| twelve.txt| " + path,
                                               " 10| 0| | line number 10| twelve.txt| " + path}));
  Toggle(*view, 8);
  EXPECT_EQ(Items().size(), 2u);
  // Hidden columns are there with the width 0.
  EXPECT_EQ(list->GetColumnWidth(4), 0);
  EXPECT_EQ(list->GetColumnWidth(5), 0);
  EXPECT_GT(list->GetColumnWidth(0), 0);

  // The caret on a bookmarked line selects its row.
  EXPECT_TRUE(list->HighlightBMKLine(qmViewPaneLocation(view, 0), 10));
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
  EXPECT_FALSE(list->HighlightBMKLine(qmViewPaneLocation(view, 0), 3));
  EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), -1);

  // A header click sorts descending, a second one ascending again.
  wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
  click.m_col = 0;
  list->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(list->GetSortMode(), 6);
  EXPECT_EQ(Items().front().substr(0, 4), " 10|");
  list->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(list->GetSortMode(), 0);
  EXPECT_EQ(Items().front().substr(0, 3), " 2|");
}

TEST_F(BookmarkListTest, PaneColoursReachTheList) {
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneBackground] = 0x0000FF;  // red in 0x00BBGGRR
  table[qmColorSlotPaneText] = 0x00FF00;
  frame->SetWindowColors(nullptr, table.data());
  EXPECT_EQ(List()->GetBackgroundColour(), *wxRED);
  EXPECT_EQ(List()->GetTextColour(), *wxGREEN);
}

TEST_F(BookmarkListTest, ActivatedRowMovesTheCaretToItsLine) {
  ShowPane();
  qmDocument* doc = OpenFile("goto.txt", Lines(40));
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  Toggle(*view, 29);
  Toggle(*view, 4);
  view->GoToLineColOnPane(0, 15, 0, false, false, true);
  ASSERT_EQ(Items().size(), 2u);
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, List()->GetId());
  activate.m_itemIndex = 1;
  List()->GetEventHandler()->ProcessEvent(activate);
  EXPECT_EQ(view->GetLineNumberOnPane(0), 29);
  activate.m_itemIndex = 0;
  List()->GetEventHandler()->ProcessEvent(activate);
  EXPECT_EQ(view->GetLineNumberOnPane(0), 4);
}

TEST_F(BookmarkListTest, RowCommandsDeleteRenameAndListAllFiles) {
  ShowPane();
  qmDocument* first = OpenFile("first.txt", Lines(5));
  ASSERT_NE(first, nullptr);
  qmView* firstView = ViewOf(first);
  Toggle(*firstView, 0);
  qmDocument* second = OpenFile("second.txt", Lines(5));
  ASSERT_NE(second, nullptr);
  qmView* secondView = ViewOf(second);
  Toggle(*secondView, 2);
  Toggle(*secondView, 3);
  ASSERT_EQ(Items().size(), 2u);

  // All files: both documents' rows, with the Filename and Path columns shown.
  Menu(BkMrkList::ID_LIST_ALL);
  EXPECT_TRUE(List()->GetColumnFlags() & BkMrkList::kListAllBit);
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_GT(List()->GetColumnWidth(4), 0);
  EXPECT_GT(List()->GetColumnWidth(5), 0);
  Menu(BkMrkList::ID_LIST_ALL);
  EXPECT_EQ(Items().size(), 2u);
  EXPECT_EQ(List()->GetColumnWidth(4), 0);

  // Renaming through the name dialog; Cancel keeps the name.
  Select(1);
  qmtest::WhenShown<EditBookmark>([](EditBookmark* d) {
    d->nameField->ChangeValue("four");
    wxCommandEvent press(wxEVT_BUTTON, EditBookmark::kOK);
    press.SetEventObject(d->FindWindow(EditBookmark::kOK));
    d->FindWindow(EditBookmark::kOK)->GetEventHandler()->ProcessEvent(press);
  });
  Menu(BkMrkList::ID_EDIT_BOOKMARK);
  ASSERT_EQ(secondView->Bookmarks().List().size(), 2u);
  EXPECT_EQ(secondView->Bookmarks().List()[1].name, "four");
  EXPECT_EQ(Items()[1].substr(0, 11), " 4| 0| four");

  // Deleting the selected row's bookmark.
  Select(0);
  Menu(BkMrkList::ID_DELETE_BOOKMARK);
  ASSERT_EQ(secondView->Bookmarks().List().size(), 1u);
  EXPECT_EQ(secondView->Bookmarks().List()[0].line, 3);
  EXPECT_EQ(Items().size(), 1u);
  // Without a selected row nothing is deleted.
  Menu(BkMrkList::ID_DELETE_BOOKMARK);
  EXPECT_EQ(secondView->Bookmarks().List().size(), 1u);
  EXPECT_EQ(firstView->Bookmarks().List().size(), 1u);
}

TEST_F(BookmarkListTest, ColumnOrderDialogsOrderIsKept) {
  ShowPane();
  qmDocument* doc = OpenFile("order.txt", Lines(3));
  ASSERT_NE(doc, nullptr);
  Toggle(*ViewOf(doc), 1);
  bool seen = false;
  qmtest::WhenShown<BmkOrder>([&](BmkOrder* d) {
    seen = true;
    EXPECT_EQ(d->GetId(), 10901);
    EXPECT_EQ(d->GetTitle(), "BookMark Columns Order");
    EXPECT_EQ(d->list->GetSelection(), 0);
    EXPECT_FALSE(d->upButton->IsEnabled());
    // " Name" moved to the top; " Line" down one.
    d->list->SetSelection(2);
    wxCommandEvent select(wxEVT_LISTBOX, BmkOrder::ID_LIST);
    d->GetEventHandler()->ProcessEvent(select);
    EXPECT_TRUE(d->upButton->IsEnabled());
    for (int i = 0; i < 2; ++i) {
      wxCommandEvent up(wxEVT_BUTTON, BmkOrder::ID_UP);
      up.SetEventObject(d->upButton);
      d->upButton->GetEventHandler()->ProcessEvent(up);
    }
    EXPECT_EQ(d->list->GetSelection(), 0);
    EXPECT_FALSE(d->upButton->IsEnabled());
    d->list->SetSelection(5);
    d->GetEventHandler()->ProcessEvent(select);
    EXPECT_FALSE(d->downButton->IsEnabled());
    wxCommandEvent ok(wxEVT_BUTTON, BmkOrder::ID_OK);
    ok.SetEventObject(d->FindWindow(BmkOrder::ID_OK));
    d->FindWindow(BmkOrder::ID_OK)->GetEventHandler()->ProcessEvent(ok);
  });
  Menu(BkMrkList::ID_COLUMN_ORDER);
  ASSERT_TRUE(seen);
  const std::vector<std::string> order{" Name", " Line", " Col", " Text from file", " Filename", " Path"};
  EXPECT_EQ(Titles(), order);
  // The cells follow their columns.
  EXPECT_EQ(Items().front().substr(0, 6), " | 2| ");
  // A size change keeps the order; the settings stored at close carry it to the next pane.
  List()->SetSize(List()->GetSize() + wxSize(10, 0));
  qmtest::Settle(100);
  EXPECT_EQ(Titles(), order);
  frame->SaveBookMrkList();
  std::vector<std::string> stored;
  for (const wxString& title : qmConfig::Instance()->bookmarkString) stored.push_back(title.utf8_string());
  EXPECT_EQ(stored, order);
  auto* next = new BkMrkList(1, frame, wxID_ANY);
  std::vector<std::string> loaded;
  for (const wxString& title : next->GetOrderList()) loaded.push_back(title.utf8_string());
  EXPECT_EQ(loaded, order);
  next->Destroy();
}

TEST_F(BookmarkListTest, DefaultOrderSelectsTheTitleAgain) {
  wxArrayString titles;
  for (const char* t : {" Path", " Filename", " Text from file", " Name", " Col", " Line"}) titles.Add(t);
  BmkOrder dialog(titles, nullptr, 10901, "order");
  struct Case {
    int selected;
    int after;  // the remembered title's default position
    bool up, down;
  } cases[] = {{0, 5, true, false}, {5, 0, false, true}, {2, 3, true, true}};
  for (const Case& c : cases) {
    dialog.list->SetSelection(c.selected);
    wxCommandEvent press(wxEVT_BUTTON, BmkOrder::ID_DEFAULT);
    dialog.GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(dialog.list->GetSelection(), c.after) << c.selected;
    EXPECT_EQ(dialog.upButton->IsEnabled(), c.up) << c.selected;
    EXPECT_EQ(dialog.downButton->IsEnabled(), c.down) << c.selected;
    EXPECT_EQ(dialog.orderList[0], " Line");
    // Back to the reversed order for the next case.
    dialog.list->Set(titles);
  }
}

}  // namespace
