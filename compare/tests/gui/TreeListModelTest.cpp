// The tree-list model without a window: a fixed-width measure and a recorded scroll state stand
// in for the DC and the scrolled window, and a plain event handler for the control.
#include <gtest/gtest.h>
#include <wx/event.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Compare.h"
#include "treelistmodel.h"

namespace {

// One object answers both sides of the model: text and image measurements, and the scrolled
// window. Tests write its fields to set up a situation, call the model, then read what it asked
// for. Scroll values are kept in units as the model gives them, not in pixels, and nothing is
// clamped here, so a wrong position from the model stays visible.
struct FakeHost : korTreeListMeasure, korTreeListView {
  int charHeight = 14;
  std::vector<int> images;
  // Looked up by the exact text. A text without an entry is 8 pixels wide per character and
  // charHeight tall, so "a" measures 8 by 14; an entry replaces both values, so charHeight no
  // longer affects that text.
  std::map<wxString, wxSize> sizes;  // texts with their own extent
  wxSize client{600, 400};
  int ux = 0, uy = 0, vx = 0, vy = 0;
  int page = 20;
  int header = 0;
  struct Bars {
    int ux, uy, nx, ny, px, py;
    bool noRefresh;
  };
  // One entry per SetScrollbars call. Tests clear it before a step, so an empty list afterwards
  // shows that the model left the scroll bars alone.
  std::vector<Bars> bars;
  std::vector<wxRect> refreshed;
  int refreshAll = 0;

  wxSize TextExtent(const wxString& text, const wxFont&) override {
    auto it = sizes.find(text);
    if (it != sizes.end()) return it->second;
    return wxSize(8 * static_cast<int>(text.length()), charHeight);
  }
  int CharHeight() override { return charHeight; }
  int CharWidth() override { return 8; }
  std::vector<int> ImageHeights() override { return images; }
  wxSize GetClientSize() const override { return client; }
  wxSize GetVirtualSize() const override { return wxSize(1000, 1000); }
  void GetScrollPixelsPerUnit(int* x, int* y) const override { *x = ux, *y = uy; }
  void GetViewStart(int* x, int* y) const override { *x = vx, *y = vy; }
  int GetScrollPageSize(int) const override { return page; }
  int GetScrollPos(int orientation) const override { return orientation == wxHORIZONTAL ? vx : vy; }
  int GetHeaderHeight() const override { return header; }
  void SetScrollbars(int unitX, int unitY, int countX, int countY, int posX, int posY, bool noRefresh) override {
    bars.push_back({unitX, unitY, countX, countY, posX, posY, noRefresh});
    // The new units and view start are stored as well as recorded, because the model reads them
    // back through GetScrollPixelsPerUnit and GetViewStart in its next calculation.
    ux = unitX, uy = unitY, vx = posX, vy = posY;
  }
  // Moves the view start without adding to bars, so tests of this path check vx and vy instead.
  void Scroll(int x, int y) override { vx = x, vy = y; }
  void RefreshRect(const wxRect& rect) override { refreshed.push_back(rect); }
  void RefreshAll() override { ++refreshAll; }
  void CancelEdit() override {}
  void ReleaseDragCapture() override {}
};

// Logs every tree event as "TYPE:text" and vetoes the types it is told to.
struct EventLog {
  wxEvtHandler handler;
  std::vector<std::string> log;
  // Filled and cleared by a test between steps. A type in this set is still logged before it is
  // vetoed, so the log shows the attempt as well as its refusal.
  std::set<wxEventType> veto;
  korTreeListModel* model = nullptr;

  explicit EventLog(korTreeListModel* m) : model(m) {
    const std::pair<wxEventTypeTag<wxTreeEvent>, const char*> types[] = {
        {wxEVT_TREE_DELETE_ITEM, "DEL"},         {wxEVT_TREE_SEL_CHANGING, "SELING"},
        {wxEVT_TREE_SEL_CHANGED, "SELED"},       {wxEVT_TREE_ITEM_EXPANDING, "EXPING"},
        {wxEVT_TREE_ITEM_EXPANDED, "EXPED"},     {wxEVT_TREE_ITEM_COLLAPSING, "COLING"},
        {wxEVT_TREE_ITEM_COLLAPSED, "COLED"},
    };
    // Each handler holds its own copy of the label, since the bound lambdas are called long after
    // this loop has ended.
    for (const auto& [type, name] : types) {
      const std::string label = name;
      handler.Bind(type, [this, label](wxTreeEvent& e) {
        EXPECT_EQ(e.GetEventObject(), &handler);
        EXPECT_EQ(e.GetId(), 77);
        // The text is read from the item while the event is being handled, so an item must still
        // be intact when its delete event goes out. A model that freed the item first would break
        // here.
        log.push_back(label + ":" + model->GetItemText(e.GetItem(), model->GetMainColumn()).ToStdString());
        if (veto.count(e.GetEventType())) e.Veto();
      });
    }
    // The same handler serves as event target and as the reported event object; 77 is just a
    // recognisable id that each logged event must carry.
    model->SetEventTarget(&handler, &handler, 77);
  }
  // The model belongs to the fixture and outlives a log created inside a test body. Without this
  // reset it would keep pointers to a destroyed handler and could send events to it during its own
  // teardown.
  ~EventLog() { model->SetEventTarget(nullptr, nullptr, wxID_ANY); }
};

// Puts a blank between entries but none at the ends, so {"DEL:b", "DEL:a"} becomes "DEL:b DEL:a"
// and an empty log becomes "".
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

class TreeListModelTest : public ::testing::Test {
 protected:
  // The column has to exist before a test adds a root, because a model without columns refuses
  // one. With the 14-pixel character height the line height comes out as 16, the row height many
  // expectations below rely on.
  void SetUp() override {
    model.SetMeasure(&host);
    model.SetView(&host);
    model.AddColumn(korTreeListColumnInfo("Name", 200));
    model.CalculateLineHeight();
  }
  // Unchecked cast that gives direct access to the item behind an id. It suits ids of this model
  // whose items still exist; an invalid id yields a null pointer that must not be dereferenced.
  korTreeListItem* I(const wxTreeItemId& id) { return static_cast<korTreeListItem*>(id.GetID()); }
  wxString T(const wxTreeItemId& id) { return model.GetItemText(id, model.GetMainColumn()); }

  // Declared before the model so that it is destroyed after it: the model holds pointers to this
  // object as its measure and its view.
  FakeHost host;
  korTreeListModel model;
};

// root(a, b(b1), c(c1, c2(c21)))
struct SmallTree {
  wxTreeItemId root, a, b, b1, c, c1, c2, c21;
  explicit SmallTree(korTreeListModel& m) {
    // Nothing is expanded here, so each test starts with a collapsed root and expands what it
    // needs. The tree has eight items, seven of them below the root.
    root = m.AddRoot("root");
    a = m.AppendItem(root, "a");
    b = m.AppendItem(root, "b");
    b1 = m.AppendItem(b, "b1");
    c = m.AppendItem(root, "c");
    c1 = m.AppendItem(c, "c1");
    c2 = m.AppendItem(c, "c2");
    c21 = m.AppendItem(c2, "c21");
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

TEST(TreeListColumns, ArrayOwnsCopiesAndFindsByIdentity) {
  korTreeListColumnInfo info("A", 40, wxALIGN_RIGHT, 3, false, true);
  EXPECT_EQ(info.m_selected_image, -1);
  wxArrayTreeListColumnInfo array;
  array.Add(info, 2);
  // The two copies of A are parted by B, giving A, B, A.
  array.Insert(korTreeListColumnInfo("B"), 1);
  ASSERT_EQ(array.GetCount(), 3u);
  EXPECT_EQ(array.Index(info), -1);  // an equal description is not the stored one
  // Index looks for the very element stored in the array, so a reference obtained from the array
  // is found although the two A entries are equal in content.
  EXPECT_EQ(array.Index(array[1]), 1);
  EXPECT_EQ(array[0].m_width, 40);
  EXPECT_EQ(array[0].m_flag, wxALIGN_RIGHT);
  wxArrayTreeListColumnInfo copy(array);
  // Copying the array copies its elements too, so an element of the source has no place in the
  // copy.
  EXPECT_EQ(copy.Index(array[0]), -1);
  EXPECT_EQ(copy[1].m_text, "B");
  array.RemoveAt(3);  // past the end: ignored
  EXPECT_EQ(array.GetCount(), 3u);
  // Takes out the first A and B; the second A is what remains.
  array.RemoveAt(0, 2);
  ASSERT_EQ(array.GetCount(), 1u);
  EXPECT_EQ(array[0].m_text, "A");
  EXPECT_EQ(wxInvalidTreeListColumnInfo.m_width, 100);
  EXPECT_TRUE(wxInvalidTreeListColumnInfo.m_shown);
}

TEST_F(TreeListModelTest, TextsAndImagesBelongToColumnNumbers) {
  SmallTree t(model);
  // The flag chooses between direct children and the whole branch: c has c1 and c2 directly, and
  // c21 makes it three.
  EXPECT_EQ(model.GetChildrenCount(t.c, false), 2u);
  EXPECT_EQ(model.GetChildrenCount(t.root, false), 3u);
  EXPECT_EQ(model.GetChildrenCount(t.root, true), 7u);
  EXPECT_EQ(model.GetChildrenCount(t.c, true), 3u);
  // The model's count leaves the root out: eight items give 7.
  EXPECT_EQ(model.GetCount(), 7u);

  // A column beyond the header's count changes nothing.
  model.SetItemText(t.a, 1, "x");
  model.SetItemImage(t.a, 1, 4, wxTreeItemIcon_Normal);
  EXPECT_EQ(I(t.a)->GetTextCount(), 1u);
  EXPECT_EQ(model.GetItemImage(t.a, 1, wxTreeItemIcon_Normal), -1);

  // Columns added to a filled control read as empty, then pad the arrays when set.
  model.AddColumn(korTreeListColumnInfo("Size", 50));
  model.AddColumn(korTreeListColumnInfo("Date", 50));
  EXPECT_EQ(model.GetItemText(t.a, 1), "");
  EXPECT_EQ(model.GetItemText(t.a, 2), "");
  model.SetItemText(t.a, 2, "today");
  // Setting column 2 on an item that held one text grows its array to three, with an empty text
  // for the skipped column 1.
  EXPECT_EQ(I(t.a)->GetTextCount(), 3u);
  EXPECT_EQ(model.GetItemText(t.a, 1), "");
  EXPECT_EQ(model.GetItemText(t.a, 2), "today");
  model.SetItemImage(t.a, 2, 7, wxTreeItemIcon_Normal);
  // Image arrays are padded in the same way, with -1 for a column that has no image.
  EXPECT_EQ(model.GetItemImage(t.a, 1, wxTreeItemIcon_Normal), -1);
  EXPECT_EQ(model.GetItemImage(t.a, 2, wxTreeItemIcon_Normal), 7);
  EXPECT_EQ(model.GetTotalColumnWidth(), 300);
  model.RemoveColumn(1);
  // 200 + 50 + 50 is 300 before, and 250 once the middle column has gone.
  EXPECT_EQ(model.GetTotalColumnWidth(), 250);
  EXPECT_EQ(model.GetItemText(t.a, 2), "today");  // texts do not move with the columns

  // The state image falls back to the normal one.
  model.SetItemImage(t.b, 0, 1, wxTreeItemIcon_Normal);
  model.SetItemImage(t.b, 0, 2, wxTreeItemIcon_Selected);
  model.Expand(t.b);
  // No image is set for the expanded states. Expanded items therefore show the normal image 1,
  // even when highlighted, and the selected image 2 appears only after the item is collapsed.
  EXPECT_EQ(I(t.b)->GetCurrentImage(), 1);
  I(t.b)->SetHilight(true);
  EXPECT_EQ(I(t.b)->GetCurrentImage(), 1);
  model.Collapse(t.b);
  EXPECT_EQ(I(t.b)->GetCurrentImage(), 2);
}

TEST_F(TreeListModelTest, SettingsAndInvalidIds) {
  model.SetIndent(3);
  // A request for 3 leaves the indent at 16, whereas 20 is accepted as given.
  EXPECT_EQ(model.GetIndent(), 16u);
  model.SetIndent(20);
  EXPECT_EQ(model.GetIndent(), 20u);

  wxTreeItemId none;
  // An invalid id is a legal argument for these calls: each gives back a neutral value (invalid
  // id, empty text, -1, false or 0) instead of failing.
  EXPECT_FALSE(model.AppendItem(none, "x").IsOk());
  EXPECT_EQ(model.GetItemText(none, 0), "");
  EXPECT_EQ(model.GetItemImage(none, 0, wxTreeItemIcon_Normal), -1);
  EXPECT_FALSE(model.IsExpanded(none));
  EXPECT_EQ(model.GetItemTextColorIndex(none), 0u);

  SmallTree t(model);
  // A model holds one root; a further AddRoot returns an invalid id and leaves the existing tree
  // in place.
  EXPECT_FALSE(model.AddRoot("second").IsOk());
  // A previous item that is not a child inserts the new item first.
  wxTreeItemId first = model.InsertItem(t.root, t.b1, "first");
  wxTreeItemIdValue cookie;
  EXPECT_EQ(model.GetFirstChild(t.root, cookie), first);
  wxTreeItemId afterA = model.InsertItem(t.root, t.a, "afterA");
  // A previous item that really is a child puts the new one directly behind it, so the children
  // are now first, a, afterA, b, c.
  EXPECT_EQ(model.GetNextSibling(t.a), afterA);
  wxTreeItemId b0 = model.PrependItem(t.b, "b0");
  EXPECT_EQ(model.GetPrevSibling(t.b1), b0);

  // Every item with attributes has the compare text colour of the folder pair.
  const auto& colours = korThemes::GetCompare(nullptr);
  EXPECT_EQ(model.GetItemTextColorIndex(t.a), colours.folderMatchPair.foreground.dataIndex);
  EXPECT_EQ(model.GetItemBackgroundColorIndex(t.a), 0u);
  model.SetItemTextColorIndex(t.a, 12);
  EXPECT_EQ(model.GetItemTextColorIndex(t.a), 12u);
  model.SetItemBackgroundColorIndex(t.a, 5);
  EXPECT_EQ(model.GetItemBackgroundColorIndex(t.a), 5u);

  korTreeListModel empty;
  EXPECT_FALSE(empty.AddRoot("no columns").IsOk());
}

TEST_F(TreeListModelTest, ChildWalksVisitEveryChildOnce) {
  SmallTree t(model);
  std::vector<std::string> forward, backward;
  wxTreeItemIdValue cookie;
  // The cookie carries the position of the walk: GetFirstChild sets it and each GetNextChild moves
  // it on, so both calls must share the same variable. The backward walk works the same way from
  // GetLastChild.
  for (wxTreeItemId id = model.GetFirstChild(t.root, cookie); id.IsOk(); id = model.GetNextChild(t.root, cookie))
    forward.push_back(T(id).ToStdString());
  for (wxTreeItemId id = model.GetLastChild(t.root, cookie); id.IsOk(); id = model.GetPrevChild(t.root, cookie))
    backward.push_back(T(id).ToStdString());
  EXPECT_EQ(Join(forward), "a b c");
  EXPECT_EQ(Join(backward), "c b a");
  EXPECT_FALSE(model.GetLastChild(t.a, cookie).IsOk());
  // With no child to point at, the cookie is reset rather than left at the position of the
  // previous walk.
  EXPECT_EQ(cookie, nullptr);

  std::vector<std::string> all;
  // With true, GetNext walks the whole tree, parents before their children, and enters collapsed
  // branches as well. GetPrev must give exactly the reverse order.
  for (wxTreeItemId id = t.root; id.IsOk(); id = model.GetNext(id, true)) all.push_back(T(id).ToStdString());
  EXPECT_EQ(Join(all), "root a b b1 c c1 c2 c21");
  std::vector<std::string> back;
  for (wxTreeItemId id = t.c21; id.IsOk(); id = model.GetPrev(id, true)) back.push_back(T(id).ToStdString());
  EXPECT_EQ(Join(back), "c21 c2 c1 c b1 b a root");
  // Expanded only: the collapsed root has nothing after it.
  EXPECT_FALSE(model.GetNext(t.root, false).IsOk());
}

TEST_F(TreeListModelTest, FirstVisibleItemIsNeverTheRoot) {
  SmallTree t(model);
  EXPECT_FALSE(model.GetFirstVisibleItem(false).IsOk());  // collapsed root
  model.Expand(t.root);
  // Visibility is judged by item positions, which the idle pass works out; without it the items
  // would have no places yet.
  model.DoIdle();
  EXPECT_EQ(model.GetFirstVisibleItem(false), t.a);
  EXPECT_EQ(model.GetNextVisible(t.a, false), t.b);
  EXPECT_EQ(model.GetPrevVisible(t.b, false), t.a);
}

// ---------------------------------------------------------------------------------------------
// Deleting and events

TEST_F(TreeListModelTest, DeleteSendsEventsBottomUp) {
  EventLog events(&model);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId item = model.AppendItem(root, "item");
  model.AppendItem(item, "first");
  wxTreeItemId second = model.AppendItem(item, "second");
  model.AppendItem(second, "grandchild");
  model.AppendItem(root, "sibling");
  model.Delete(item);
  // Children go before their parent and the last sibling before the first, so a handler still
  // finds the parent of whichever item is being deleted.
  EXPECT_EQ(Join(events.log), "DEL:grandchild DEL:second DEL:first DEL:item");
  // Only "sibling" is left below the root.
  EXPECT_EQ(model.GetCount(), 1u);

  events.log.clear();
  model.Delete(root);  // the root goes only with DeleteRoot
  EXPECT_TRUE(events.log.empty());
}

TEST_F(TreeListModelTest, DeleteRootSendsOneDeleteEventPerItemAndNoSelection) {
  EventLog events(&model);
  SmallTree t(model);
  model.SelectItem(t.c2);
  // Current item and selection are separate states, so both are set to show that DeleteRoot drops
  // them without sending selection events for another item.
  model.SetCurrentItem(I(t.c2));
  events.log.clear();
  model.DeleteRoot();
  EXPECT_EQ(Join(events.log), "DEL:c21 DEL:c2 DEL:c1 DEL:c DEL:b1 DEL:b DEL:a DEL:root");
  EXPECT_FALSE(model.GetRootItem().IsOk());
  EXPECT_EQ(model.GetCurrentItem(), nullptr);
  EXPECT_EQ(model.GetCount(), 0u);
}

TEST_F(TreeListModelTest, DeletingTheCurrentItemMovesItAndTheSelection) {
  EventLog events(&model);
  SmallTree t(model);
  model.SetCurrentItem(I(t.a));
  model.SelectItem(t.a);
  events.log.clear();
  model.Delete(t.a);
  // Selection events come before any delete event; the next sibling becomes current and selected.
  EXPECT_EQ(Join(events.log), "SELING:b SELED:b DEL:a");
  // The current item and the selection move together to b, the next sibling, before a disappears;
  // neither may go on referring to a deleted item.
  EXPECT_EQ(model.GetCurrentItem(), I(t.b));
  EXPECT_TRUE(model.IsSelected(t.b));

  // The current and selected last child leaves nothing current and clears the selection.
  model.SetCurrentItem(I(t.c));
  model.SelectItem(t.c);
  model.Delete(t.c);
  EXPECT_EQ(model.GetCurrentItem(), nullptr);
  EXPECT_EQ(model.GetSelectedItem(), nullptr);
  wxArrayTreeItemIds selections;
  EXPECT_EQ(model.GetSelections(selections), 0u);
}

// ---------------------------------------------------------------------------------------------
// Expansion and selection

TEST_F(TreeListModelTest, ExpandAndCollapseWithVetoes) {
  EventLog events(&model);
  SmallTree t(model);
  model.Expand(t.a);  // no children, no has-plus flag
  model.Expand(t.b);
  model.Expand(t.b);  // already expanded
  // One pair of events for three calls: expanding a childless item and expanding an already open
  // one are both silent.
  EXPECT_EQ(Join(events.log), "EXPING:b EXPED:b");
  EXPECT_TRUE(model.IsDirty());

  events.log.clear();
  events.veto.insert(wxEVT_TREE_ITEM_COLLAPSING);
  model.Collapse(t.b);
  // Toggle on an open item goes through the same vetoable step as Collapse, hence the second
  // "COLING:b" and the item staying open.
  model.Toggle(t.b);
  EXPECT_TRUE(model.IsExpanded(t.b));
  EXPECT_EQ(Join(events.log), "COLING:b COLING:b");

  events.log.clear();
  events.veto = {wxEVT_TREE_ITEM_EXPANDING};
  model.ExpandAll(t.root);
  EXPECT_FALSE(model.IsExpanded(t.root));
  // The veto on the root ends the whole operation; its children are not even asked.
  EXPECT_EQ(Join(events.log), "EXPING:root");

  events.veto.clear();
  events.log.clear();
  model.ExpandAll(t.root);
  // b was opened earlier in the test and sends nothing again, while a, b1, c1 and c21 have no
  // children to open.
  EXPECT_EQ(Join(events.log), "EXPING:root EXPED:root EXPING:c EXPED:c EXPING:c2 EXPED:c2");
  // The has-children flag alone makes an item expandable, which allows children to be added later.
  model.SetItemHasChildren(t.a, true);
  model.Toggle(t.a);
  EXPECT_TRUE(model.IsExpanded(t.a));
}

TEST_F(TreeListModelTest, RangeSelectionCoversExactlyTheExpandedItemsBetween) {
  model.SetWindowStyle(wxTR_MULTIPLE);
  // root(a, x(x1), y(y1), b, c)
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  wxTreeItemId x = model.AppendItem(root, "x");
  wxTreeItemId x1 = model.AppendItem(x, "x1");
  wxTreeItemId y = model.AppendItem(root, "y");
  model.AppendItem(y, "y1");
  wxTreeItemId b = model.AppendItem(root, "b");
  wxTreeItemId c = model.AppendItem(root, "c");
  model.Expand(root);
  model.Expand(y);
  // The last argument says whether other selections are cleared first. With false, c and x1 are
  // both selected before the range is made, one outside it and one inside the collapsed x.
  model.SelectItem(c, wxTreeItemId(), false);
  model.SelectItem(x1, wxTreeItemId(), false);

  EXPECT_TRUE(model.SelectItem(b, a, false));
  wxArrayTreeItemIds selections;
  model.GetSelections(selections);
  std::vector<std::string> names;
  for (const auto& id : selections) names.push_back(T(id).ToStdString());
  // The range replaces the earlier selection despite the false argument: c lies beyond b and x1 is
  // hidden in x, so neither is kept. y1 is included because y is open.
  EXPECT_EQ(Join(names), "a x y y1 b");

  // The same range given from the other end.
  EXPECT_TRUE(model.SelectItem(a, b, false));
  model.GetSelections(selections);
  EXPECT_EQ(selections.GetCount(), 5u);

  // Highlights inside collapsed branches are found.
  model.SelectItem(x1, wxTreeItemId(), true);
  model.GetSelections(selections);
  ASSERT_EQ(selections.GetCount(), 1u);
  EXPECT_EQ(selections[0], x1);

  model.SelectAll();
  model.GetSelections(selections);
  EXPECT_EQ(selections.GetCount(), 7u);  // every expanded item below the root, x1 included from before
}

TEST_F(TreeListModelTest, SingleSelectionAndVetoes) {
  EventLog events(&model);
  SmallTree t(model);
  EXPECT_TRUE(model.SelectItem(t.a));
  EXPECT_TRUE(model.SelectItem(t.a));  // unselected by the clearing step, then toggled back
  EXPECT_TRUE(model.IsSelected(t.a));
  EXPECT_EQ(model.GetSelectedItem(), I(t.a));
  // Without the clearing step the call is a plain toggle, so selecting a selected item turns it
  // off and still returns true.
  EXPECT_TRUE(model.SelectItem(t.a, wxTreeItemId(), false));
  EXPECT_FALSE(model.IsSelected(t.a));

  events.log.clear();
  model.SelectAll();  // without wxTR_MULTIPLE
  EXPECT_TRUE(events.log.empty());
  wxArrayTreeItemIds selections;
  EXPECT_EQ(model.GetSelections(selections), 0u);

  events.veto.insert(wxEVT_TREE_SEL_CHANGING);
  // A vetoed change returns false and stops before the SEL_CHANGED event, leaving the selection as
  // it was.
  EXPECT_FALSE(model.SelectItem(t.b));
  EXPECT_FALSE(model.IsSelected(t.b));
  EXPECT_EQ(Join(events.log), "SELING:b");

  // Changing the multiple-selection bit unselects everything.
  events.veto.clear();
  model.SelectItem(t.b);
  model.SetWindowStyle(wxTR_MULTIPLE);
  EXPECT_FALSE(model.IsSelected(t.b));
}

// ---------------------------------------------------------------------------------------------
// Sorting and finding

TEST_F(TreeListModelTest, SortChildrenOrdersDirectChildrenByText) {
  wxTreeItemId root = model.AddRoot("root");
  for (const char* s : {"pear", "Apple", "fig", "apple"}) model.AppendItem(root, s);
  wxTreeItemIdValue cookie;
  // Gives "pear", the first child at this point, a single child, to test sorting a list of one.
  wxTreeItemId only = model.AppendItem(model.GetFirstChild(root, cookie), "z");
  // Clears the dirty flag left by the insertions; otherwise the next check could not tell whether
  // the sort had set it.
  model.DoIdle();
  model.SortChildren(model.GetItemParent(only));
  EXPECT_FALSE(model.IsDirty());  // one child: nothing happens
  model.SortChildren(root);
  EXPECT_TRUE(model.IsDirty());
  std::vector<std::string> names;
  for (wxTreeItemId id = model.GetFirstChild(root, cookie); id.IsOk(); id = model.GetNextChild(root, cookie))
    names.push_back(T(id).ToStdString());
  EXPECT_EQ(Join(names), "Apple apple fig pear");
  EXPECT_EQ(tree_ctrl_compare_func(nullptr, nullptr), 0);  // no sort running
}

TEST_F(TreeListModelTest, FindItemWrapsAndNeverReturnsTheStart) {
  wxTreeItemId root = model.AddRoot("Root");
  wxTreeItemId apple = model.AppendItem(root, "apple");
  wxTreeItemId banana = model.AppendItem(root, "Banana");
  wxTreeItemId hidden = model.AppendItem(banana, "apricot");  // inside a collapsed branch
  wxTreeItemId avocado = model.AppendItem(root, "avocado");
  model.Expand(root);

  // Each row is one search: where it starts, the text, the mode bits and the item expected, with
  // an invalid id meaning not found. Under 0x31 the beginning of a text is enough, so "BAN" finds
  // "Banana".
  struct Case {
    wxTreeItemId start;
    const char* text;
    int mode;
    wxTreeItemId expected;
  } cases[] = {
      {avocado, "A", 0x31, apple},            // wraps to the top; skips the collapsed branch
      {avocado, "avo", 0x31, wxTreeItemId()},  // only the start matches
      {apple, "BAN", 0x31, banana},
      {apple, "ban", 0x11, wxTreeItemId()},    // case matters without 0x20
      {avocado, "apricot", 0x00, hidden},      // the whole tree
      {avocado, "apricot", 0x01, wxTreeItemId()},
      {wxTreeItemId(), "Root", 0x00, root},    // no start: from the root
      {apple, "avocado", 0x04, avocado},       // siblings
  };
  for (const auto& c : cases)
    EXPECT_EQ(model.FindItem(c.start, c.text, c.mode), c.expected) << c.text << " mode " << c.mode;
}

TEST_F(TreeListModelTest, FindItemWithHiddenRootWrapsToTheNextChildEachTime) {
  model.SetWindowStyle(wxTR_HIDE_ROOT);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "A");
  wxTreeItemId a1 = model.AppendItem(a, "A1");
  wxTreeItemId b = model.AppendItem(root, "B");
  wxTreeItemId c = model.AppendItem(root, "C");
  // A first step that gives nothing starts at the first child; running off the end later
  // continues at the second child, so the first is not found.
  EXPECT_EQ(model.FindItem(c, "A", 0), a);
  // From b the walk visits C, runs off the end and continues at the second child, which is b
  // itself. The search ends there without having looked at A.
  EXPECT_FALSE(model.FindItem(b, "A", 0).IsOk());
  EXPECT_EQ(model.FindItem(c, "B", 0), b);
  // Siblings below the root: the first wrap goes to B, the second to C.
  EXPECT_EQ(model.FindItem(a1, "C", 0x04), c);
  EXPECT_FALSE(model.FindItem(a1, "none", 0x04).IsOk());
}

TEST_F(TreeListModelTest, FindItemEndsWhenTheStartIsNotOnTheWalk) {
  // A shown, collapsed root with the start inside it: expanded-only steps never reach the start.
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  model.AppendItem(root, "b");
  // The walk can never come back to a, so meeting the start again cannot be what ends the search.
  // These checks make sure that it terminates anyway instead of looping.
  EXPECT_FALSE(model.FindItem(a, "nothing", 0x01).IsOk());
  EXPECT_EQ(model.FindItem(a, "root", 0x01), root);
  // Sibling mode below the root comes back to the root again and again.
  wxTreeItemId a1 = model.AppendItem(a, "a1");
  EXPECT_FALSE(model.FindItem(a1, "nothing", 0x04).IsOk());
}

// ---------------------------------------------------------------------------------------------
// Hit test

TEST_F(TreeListModelTest, HitTestParts) {
  // Columns: Name 100 (main), hidden 50, Size 80; total 230 with the hidden one.
  model.SetColumnWidth(0, 100);
  model.AddColumn(korTreeListColumnInfo("Hidden", 50, wxALIGN_LEFT, -1, false));
  model.AddColumn(korTreeListColumnInfo("Size", 80));
  model.SetWindowStyle(wxTR_HAS_BUTTONS);
  model.SetButtonSize(10, 10);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  wxTreeItemId plus = model.AppendItem(root, "p");
  model.SetItemHasChildren(plus, true);
  model.Expand(root);
  model.DoIdle();
  const int h = model.TWx_GetTreeLineHeight();
  ASSERT_EQ(h, 16);
  // The text start is set by hand, 10 pixels right of the item's own X, which leaves a strip
  // between button and label for the case that must hit neither.
  for (auto id : {root, a, plus}) I(id)->SetTextX(I(id)->GetX() + 10);
  const int ax = I(a)->GetX(), ay = I(a)->GetY(), atx = I(a)->GetTextX(), aw = I(a)->GetWidth();
  // The first row starts 2 pixels from the top, so a, one row further down, is at 18. Its width is
  // the 8 pixels of "a" plus 2.
  ASSERT_EQ(ay, 2 + h);
  ASSERT_EQ(aw, 10);

  // Shown columns cover 0 to 100 (Name) and 100 to 180 (Size), but the width limit is 230 because
  // the hidden column counts. So x = 150 is column 2, x = 200 still finds the row but no column,
  // and x = 231 finds nothing. Vertically, ay + h still belongs to a, although the next row starts
  // there, and the exact middle of a row counts as the lower part.
  struct Case {
    const char* what;
    wxPoint point;
    wxTreeItemId item;
    int flags;
    int column;
  } cases[] = {
      {"upper label", {atx + 1, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMLABEL, 0},
      {"bottom line", {atx + 1, ay + h}, a, wxTREE_HITTEST_ONITEMLOWERPART | wxTREE_HITTEST_ONITEMLABEL, 0},
      {"indent", {ax - 1, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMINDENT, 0},
      {"right", {atx + aw + 1, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMRIGHT, 0},
      {"between button and label", {ax + 6, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART, 0},
      {"column after hidden", {150, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART | korTREE_HITTEST_ONITEMCOLUMN, 2},
      {"within total, past shown", {200, ay + 1}, a, wxTREE_HITTEST_ONITEMUPPERPART, -1},
      {"right of last column", {231, ay + 1}, wxTreeItemId(), wxTREE_HITTEST_NOWHERE, -1},
      {"has-plus button", {I(plus)->GetX(), I(plus)->GetY() + h / 2}, plus,
       wxTREE_HITTEST_ONITEMLOWERPART | wxTREE_HITTEST_ONITEMBUTTON, 0},
      {"below the tree", {atx, 500}, wxTreeItemId(), wxTREE_HITTEST_NOWHERE, -1},
  };
  for (const auto& c : cases) {
    // Filled with values no case expects, so an output that HitTest forgets to write is noticed.
    int flags = -7, column = -7;
    EXPECT_EQ(model.HitTest(c.point, flags, column), c.item) << c.what;
    EXPECT_EQ(flags, c.flags) << c.what;
    EXPECT_EQ(column, c.column) << c.what;
  }
  // Right of the last column the item itself reports flags 0 and column -1.
  int flags = -7, column = -7;
  EXPECT_EQ(I(root)->HitTest(wxPoint(231, ay + 1), &model, flags, column, 0), nullptr);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(column, -1);
}

TEST_F(TreeListModelTest, HitTestSkipsTheHiddenRootEvenWhenCollapsed) {
  model.SetWindowStyle(wxTR_HIDE_ROOT);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  model.DoIdle();
  I(a)->SetTextX(I(a)->GetX());
  // With the root hidden its first child takes the top place, just below the 2-pixel margin,
  // instead of the second row.
  EXPECT_EQ(I(a)->GetY(), 2);
  int flags, column;
  EXPECT_FALSE(model.HitTest(wxPoint(I(a)->GetX(), 0), flags, column).IsOk());  // the root's own row
  // Collapses the item directly, past the model and its events. A hidden root has no row to be
  // opened from, so its children must stay reachable in this state.
  I(root)->Collapse();
  EXPECT_EQ(model.HitTest(wxPoint(I(a)->GetX(), 3), flags, column), a);
}

TEST_F(TreeListModelTest, HitTestTallRowsAndWideItems) {
  model.SetColumnWidth(0, 50000);
  model.SetWindowStyle(wxTR_HAS_VARIABLE_ROW_HEIGHT);
  host.sizes["tall"] = wxSize(40, 300);
  host.sizes["wide"] = wxSize(40000, 14);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId tall = model.AppendItem(root, "tall");
  wxTreeItemId wide = model.AppendItem(root, "wide");
  model.Expand(root);
  model.DoIdle();
  // 300 pixels of text plus a tenth of it gives 330.
  EXPECT_EQ(I(tall)->GetHeight(), 330);
  EXPECT_EQ(I(wide)->GetWidth(), 40002);
  EXPECT_EQ(I(wide)->GetY(), I(tall)->GetY() + 330);
  for (auto id : {tall, wide}) I(id)->SetTextX(I(id)->GetX() + 10);
  int flags, column;
  EXPECT_EQ(model.HitTest(wxPoint(I(tall)->GetTextX(), I(tall)->GetY() + 320), flags, column), tall);
  EXPECT_EQ(flags, wxTREE_HITTEST_ONITEMLOWERPART | wxTREE_HITTEST_ONITEMLABEL);
  // An offset of 39000 is more than a signed 16-bit number holds, so the hit test has to work with
  // wider coordinates and item widths.
  EXPECT_EQ(model.HitTest(wxPoint(I(wide)->GetTextX() + 39000, I(wide)->GetY() + 1), flags, column), wide);
  EXPECT_EQ(flags, wxTREE_HITTEST_ONITEMUPPERPART | wxTREE_HITTEST_ONITEMLABEL);
  int width = 0, height = 0;
  I(root)->GetSize(width, height, &model);
  // The size of a branch is its outermost extent: the bottom edge of its lowest item and the right
  // edge of its widest one.
  EXPECT_EQ(height, I(wide)->GetY() + I(wide)->GetHeight());
  EXPECT_EQ(width, I(wide)->GetX() + 40002);
}

// ---------------------------------------------------------------------------------------------
// Layout and scrolling

TEST_F(TreeListModelTest, LineAndItemHeights) {
  const struct {
    int charHeight, expected;
  } lines[] = {{27, 29}, {28, 33}, {38, 44}};
  // Line heights get 2 pixels first and then, from 30 upwards, another tenth. 27 becomes 29 and
  // stops there; 28 becomes 30 and then 33; 38 becomes 40 and then 44.
  for (const auto& c : lines) {
    host.charHeight = c.charHeight;
    model.CalculateLineHeight();
    EXPECT_EQ(model.TWx_GetTreeLineHeight(), c.expected) << c.charHeight;
  }
  host.charHeight = 10;
  host.images = {30};
  model.CalculateLineHeight();
  EXPECT_EQ(model.TWx_GetTreeLineHeight(), 35);  // 30 + 2, then a tenth

  host.images.clear();
  // Recalculating lets the height drop again now that the 30-pixel image is gone, so the items
  // below start from a smaller line.
  model.CalculateLineHeight();
  wxTreeItemId root = model.AddRoot("");
  const struct {
    int textHeight, expected;
  } items[] = {{20, 22}, {30, 33}};
  for (const auto& c : items) {
    // The root's text is empty and is measured as a single blank, so that an empty item still gets
    // a height. Items below 30 pixels gain 2 (20 to 22), taller ones a tenth instead (30 to 33).
    host.sizes[" "] = wxSize(8, c.textHeight);
    model.SetMeasure(&host);  // the measure answers differently now: texts are measured again
    model.CalculateSize(I(root));
    EXPECT_EQ(I(root)->GetHeight(), c.expected);
    EXPECT_EQ(I(root)->GetWidth(), 10);
  }
  EXPECT_EQ(model.TWx_GetTreeLineHeight(), 33);  // raised by the tallest item
}

TEST_F(TreeListModelTest, HiddenRootFirstChildPosition) {
  model.InsertColumn(0, korTreeListColumnInfo("Left", 50));
  // The inserted column pushes Name to index 1, so the main column is moved along with it; tree
  // positions then start right of the 50-pixel column.
  model.SetMainColumn(1);
  model.SetWindowStyle(wxTR_HIDE_ROOT);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  wxTreeItemId a1 = model.AppendItem(a, "a1");
  EXPECT_EQ(model.GetLayoutCount(), 0u);
  model.DoIdle();
  EXPECT_EQ(model.GetLayoutCount(), 1u);
  EXPECT_EQ(I(a)->GetY(), 2);
  EXPECT_EQ(I(a)->GetX(), 50 + 2 + 8);
  // A collapsed item's children keep their old place and are invisible.
  EXPECT_EQ(I(a1)->GetY(), 0);
  EXPECT_FALSE(model.IsVisible(a1, true));
  EXPECT_TRUE(model.IsVisible(a, false));
  model.DoIdle();
  EXPECT_EQ(model.GetLayoutCount(), 1u);  // nothing dirty
}

TEST_F(TreeListModelTest, ScrollBarsAndClamping) {
  model.AdjustMyScrollbars();
  ASSERT_FALSE(host.bars.empty());
  EXPECT_EQ(host.bars.back().nx, 0);
  EXPECT_EQ(host.bars.back().ny, 0);
  EXPECT_EQ(host.bars.back().ux, 0);

  wxTreeItemId root = model.AddRoot("root");
  for (int i = 0; i < 10; ++i) model.AppendItem(root, "x");
  host.page = 20;
  const struct {
    // The highest position is the item count less one page, 100 - 20 = 80. When everything fits on
    // a page the limit is the item count instead, so 15 becomes 10 for ten items. Negative
    // positions become 0.
    int items, position, expected;
  } cases[] = {{10, -5, 0}, {10, 15, 10}, {100, 85, 80}, {100, 80, 80}, {100, 79, 79}};
  for (const auto& c : cases) {
    while (model.GetCount() < static_cast<size_t>(c.items)) model.AppendItem(root, "x");
    // A copy, because CorrectScrollPos changes its argument in place.
    int position = c.position;
    model.CorrectScrollPos(position, wxVERTICAL);
    EXPECT_EQ(position, c.expected) << c.items << " items, position " << c.position;
  }
  // The remembered position is limited in the same way, and the layout below applies it: py is 80
  // although 500 was asked for.
  EXPECT_EQ(model.SetLastVScrollPos(500), 80);

  model.Expand(root);
  model.DoIdle();
  const auto& bars = host.bars.back();
  EXPECT_EQ(bars.ux, 8);
  EXPECT_EQ(bars.uy, 16);
  EXPECT_EQ(bars.nx, (200 + 2) / 8);
  // 101 rows are the root and its 100 children. The sum is 1636 pixels, which gives 102 whole
  // units of 16.
  EXPECT_EQ(bars.ny, (2 + 101 * 16 + 16 + 2) / 16);
  EXPECT_EQ(bars.py, 80);
  EXPECT_TRUE(bars.noRefresh);
}

TEST_F(TreeListModelTest, ScrollTo) {
  wxTreeItemId root = model.AddRoot("root");
  std::vector<wxTreeItemId> items;
  for (int i = 0; i < 50; ++i) items.push_back(model.AppendItem(root, "x"));
  model.Expand(root);
  model.DoIdle();
  // Set after the layout, so that one vertical unit is 10 pixels and the expected positions are
  // easy to work out. The item positions below are also written by hand, which works as long as no
  // new layout runs.
  host.ux = 8, host.uy = 10;
  host.client = wxSize(600, 200);
  host.header = 20;

  // An item one pixel below the view start is inside the 3-pixel margin: it scrolls to its top.
  host.vy = 10;
  I(items[5])->SetY(101);
  host.bars.clear();
  model.ScrollTo(items[5]);
  ASSERT_EQ(host.bars.size(), 1u);
  // The view starts at pixel 100 and the item at 101, so the new start is 101 / 10, rounded down
  // to 10.
  EXPECT_EQ(host.bars[0].py, 10);
  EXPECT_FALSE(host.bars[0].noRefresh);

  // The root at the very top of an unscrolled window stays.
  host.vy = 0;
  I(root)->SetY(0);
  host.bars.clear();
  model.ScrollTo(root);
  EXPECT_TRUE(host.bars.empty());

  // Below the client area (less the header): the bottom comes into view.
  I(items[20])->SetY(400);
  model.ScrollTo(items[20]);
  ASSERT_EQ(host.bars.size(), 1u);
  // The item ends at 416 and 180 of the 200 client pixels remain under the header, so the view has
  // to start at 236, which is unit 23.
  EXPECT_EQ(host.bars[0].py, (400 + 16 - 180) / 10);

  // Inside the view: nothing.
  host.bars.clear();
  // The previous scroll moved the recorded view start, so it goes back to the top; the item from
  // 50 to 66 is then well inside the 180 visible pixels.
  host.vy = 0;
  I(items[2])->SetY(50);
  model.ScrollTo(items[2]);
  EXPECT_TRUE(host.bars.empty());
}

TEST_F(TreeListModelTest, BestColumnWidthIsCappedByTheClientWidth) {
  model.AddColumn(korTreeListColumnInfo("Other", 100));
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  wxTreeItemId a1 = model.AppendItem(a, "a1");
  model.SetItemText(a1, 1, wxString('w', 10));
  host.sizes[wxString('w', 10)] = wxSize(492, 14);
  model.Expand(root);
  EXPECT_EQ(model.GetBestColumnWidth(1), 8);  // a1 is inside a collapsed item
  model.Expand(a);
  host.client = wxSize(600, 400);
  // 492 pixels of text plus 8 of padding. The 8 expected earlier is that padding alone, since no
  // open row had a text in this column.
  EXPECT_EQ(model.GetBestColumnWidth(1), 500);
  host.client = wxSize(300, 400);
  EXPECT_EQ(model.GetBestColumnWidth(1), 300);
  // Main column: text + 10 + indent per level.
  host.client = wxSize(600, 400);
  // "a1" is 16 pixels wide and lies two levels below the root, each level adding an indent of 16.
  EXPECT_EQ(model.GetItemWidth(0, I(a1)), 16 + 10 + 2 * 16);
}

TEST_F(TreeListModelTest, RefreshWaitsForTheLayout) {
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  model.SetItemBold(a, true);
  EXPECT_TRUE(host.refreshed.empty());  // dirty: the idle pass repaints everything
  model.Expand(root);
  model.DoIdle();
  EXPECT_EQ(host.refreshAll, 1);
  model.SetItemBold(a, false);
  // With a valid layout the item's own row is enough, so the change asks for one rectangle instead
  // of a full repaint.
  ASSERT_EQ(host.refreshed.size(), 1u);
  EXPECT_EQ(host.refreshed[0].y, I(a)->GetY());
  EXPECT_EQ(host.refreshed[0].height, 16);
}

// A large tree laid out once, at the next idle pass, not once per insertion.
TEST_F(TreeListModelTest, LargeTreeIsLaidOutOnceAtIdle) {
  std::vector<std::string> paths;
  if (FILE* pipe = popen("find /usr/share 2>/dev/null | head -n 100000", "r")) {
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
      std::string s(line);
      // fgets keeps the line end, which would otherwise become part of the item's text and of the
      // folder key.
      if (!s.empty() && s.back() == '\n') s.pop_back();
      paths.push_back(s);
    }
    pclose(pipe);
  }
  // The tree is built by repeating this list, so a machine with too few files fails here rather
  // than testing an unrealistically flat tree.
  ASSERT_GT(paths.size(), 1000u);
  const auto t0 = std::chrono::steady_clock::now();
  wxTreeItemId root = model.AddRoot("/");
  // Copies of the folder under numbered branches until there are 100,000 items.
  size_t count = 0;
  for (int copy = 0; count < 100000; ++copy) {
    std::map<std::string, wxTreeItemId> folders;
    wxTreeItemId branch = model.AppendItem(root, wxString::Format("copy %d", copy));
    ++count;
    for (const auto& path : paths) {
      if (count >= 100000) break;
      const size_t slash = path.rfind('/');
      // find lists a folder before its contents, so the parent of an entry is normally in the map
      // already. The topmost path has no parent there and goes under the numbered branch. The map
      // is new for each copy, which keeps the copies apart.
      auto parent = folders.find(path.substr(0, slash));
      wxTreeItemId id = model.AppendItem(parent == folders.end() ? branch : parent->second,
                                         wxString::FromUTF8(path.substr(slash + 1)));
      folders[path] = id;
      ++count;
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  model.ExpandAll(root);
  EXPECT_EQ(model.GetCount(), 100000u);
  // Neither 100,000 insertions nor expanding them all may cause a layout; they only mark the tree
  // dirty. A layout per insertion would make building a large tree take quadratic time.
  EXPECT_EQ(model.GetLayoutCount(), 0u);
  const auto t2 = std::chrono::steady_clock::now();
  model.DoIdle();
  const auto t3 = std::chrono::steady_clock::now();
  EXPECT_EQ(model.GetLayoutCount(), 1u);
  auto ms = [](auto a, auto b) { return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
  // The times are printed for information and not checked, so a slow machine does not fail the
  // test.
  printf("build %lld ms, expand all %lld ms, layout %lld ms\n", static_cast<long long>(ms(t0, t1)),
         static_cast<long long>(ms(t1, t2)), static_cast<long long>(ms(t2, t3)));
}

TEST_F(TreeListModelTest, EnsureVisibleExpandsAncestorsAndScrolls) {
  EventLog events(&model);
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  wxTreeItemId a1 = model.AppendItem(a, "a1");
  for (int i = 0; i < 40; ++i) model.AppendItem(root, "x");
  wxTreeItemId deep = model.AppendItem(model.AppendItem(root, "last"), "deep");
  model.DoIdle();
  host.ux = 8, host.uy = 10;
  host.client = wxSize(600, 200);
  EXPECT_FALSE(model.IsVisible(a1, true));
  model.EnsureVisible(a1);
  // Ancestors are opened from the item upwards, so a comes before the root.
  EXPECT_EQ(Join(events.log), "EXPING:a EXPED:a EXPING:root EXPED:root");
  model.DoIdle();
  EXPECT_TRUE(model.IsVisible(a1, true));

  host.bars.clear();
  model.EnsureVisible(deep);  // lays out first, then scrolls the bottom into view
  EXPECT_TRUE(model.IsDirty());  // the idle pass still repaints everything
  ASSERT_EQ(host.bars.size(), 1u);
  // No header is set here, so all 200 pixels count: the start is chosen to bring the bottom edge
  // of the 16-pixel row to the end of the view.
  EXPECT_EQ(host.bars[0].py, (I(deep)->GetY() + 16 - 200) / 10);
  EXPECT_TRUE(model.IsVisible(deep, true));
  EXPECT_FALSE(model.IsVisible(a, true));  // scrolled off the top
}

TEST_F(TreeListModelTest, SizeSkipsCollapsedItemsAndScrollPositionsAreClamped) {
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  for (int i = 0; i < 30; ++i) model.AppendItem(a, "x");
  model.Expand(root);
  model.DoIdle();
  wxTreeItemIdValue cookie;
  // A far-off position on a child of the collapsed a: if GetSize looked into closed branches, the
  // height would jump beyond 5000.
  I(model.GetFirstChild(a, cookie))->SetY(5000);
  int width = 0, height = 0;
  I(root)->GetSize(width, height, &model);
  EXPECT_EQ(height, I(a)->GetY() + 16);

  host.page = 10;
  int position = 50;
  model.SetScrollPosition(position, wxVERTICAL, 3);
  EXPECT_EQ(position, 21);  // 31 items less a page of 10
  // Both calls here put the corrected position into the vertical start and the third argument into
  // the horizontal one, where the -2 of the second call becomes 0.
  EXPECT_EQ(host.vx, 3);
  EXPECT_EQ(host.vy, 21);
  position = 4;
  model.SetScrollPosition(position, wxHORIZONTAL, -2);
  EXPECT_EQ(host.vx, 0);
  EXPECT_EQ(host.vy, 4);
}

TEST_F(TreeListModelTest, DeletedDragItemIsForgotten) {
  wxTreeItemId root = model.AddRoot("root");
  wxTreeItemId a = model.AppendItem(root, "a");
  model.SetDragItem(a);
  model.SetDragState(true, true);
  model.Delete(a);
  // Deletion clears the drag item and both drag flags together, so no later drag step can reach
  // the freed item.
  EXPECT_EQ(model.GetDragItem(), nullptr);
  EXPECT_FALSE(model.IsDragPending());
  EXPECT_FALSE(model.IsDragging());
  model.SetDragItem(wxTreeItemId());  // nothing deleted is touched
}

namespace {
struct CallbackModel : korTreeListModel {
  // Ignores the item data and returns the column number, so a test can see which column the model
  // asked for.
  wxString OnGetItemText(wxTreeItemData* data, long column) const override {
    return wxString::Format("cb%ld", column);
  }
};
}  // namespace

TEST(TreeListCallback, TextComesFromTheControlUnderTextCallback) {
  CallbackModel model;
  model.AddColumn(korTreeListColumnInfo("Name", 100));
  // Neither a measure nor a view is set on this model; adding items and reading texts work without
  // them.
  wxTreeItemId root = model.AddRoot("root");
  EXPECT_EQ(model.GetItemText(root, 0), "root");
  model.SetWindowStyle(korTR_TEXT_CALLBACK);
  EXPECT_EQ(model.GetItemText(root, 0), "cb0");
  // The item passes the column number on without comparing it with the header, so column 3 gets a
  // text although the model has one column.
  EXPECT_EQ(static_cast<korTreeListItem*>(root.GetID())->GetText(3), "cb3");
}
