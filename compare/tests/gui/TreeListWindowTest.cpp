// The tree-list control on the X server: keys and mouse sent with xdotool, the in-place editor,
// the header's column borders, the control's edge cases and what painting puts on the screen.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/dir.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Compare.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScrollBarTheme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "treelistctrl.h"



namespace {

using korThemes::ThemeLibrary;

void TlRun(const std::vector<std::string>& argv) { qmtest::Run(argv); }

// Sends keys as the X server would (xdotool key names), then lets the window handle them.
void TlKeys(const std::vector<std::string>& keys, int settleMs = 120) {
  std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  TlRun(argv);
  qmtest::Settle(settleMs);
}

wxPoint TlScreen(wxWindow* w, const wxPoint& client) { return w->ClientToScreen(client); }

void TlMoveTo(wxWindow* w, const wxPoint& client) {
  const wxPoint s = TlScreen(w, client);
  TlRun({"xdotool", "mousemove", std::to_string(s.x), std::to_string(s.y)});
  qmtest::Settle(60);
}

void TlButton(const char* what, int button) {
  TlRun({"xdotool", what, std::to_string(button)});
  qmtest::Settle(80);
}

void TlClickAt(wxWindow* w, const wxPoint& client, int button = 1, int settleMs = 150) {
  TlMoveTo(w, client);
  TlRun({"xdotool", "click", std::to_string(button)});
  qmtest::Settle(settleMs);
}

// Every tree and list event of the control, as "TYPE:item text".
struct TlEventLog {
  std::vector<std::string> log;
  std::vector<wxEventType> vetoTypes;
  wxString lastLabel;
  bool lastCancelled = false;
  int lastInt = -2;
  wxPoint lastPoint;
  bool lastAllowed = true;

  void Attach(korTreeListCtrl* ctrl) {
    const std::pair<wxEventTypeTag<wxTreeEvent>, const char*> tree[] = {
        {wxEVT_TREE_SEL_CHANGING, "SELING"},   {wxEVT_TREE_SEL_CHANGED, "SELED"},
        {wxEVT_TREE_ITEM_EXPANDED, "EXPED"},   {wxEVT_TREE_ITEM_COLLAPSED, "COLED"},
        {wxEVT_TREE_ITEM_RIGHT_CLICK, "RCLICK"}, {wxEVT_TREE_ITEM_MENU, "MENU"},
        {wxEVT_TREE_ITEM_ACTIVATED, "ACT"},    {wxEVT_TREE_BEGIN_DRAG, "BDRAG"},
        {wxEVT_TREE_BEGIN_RDRAG, "BRDRAG"},    {wxEVT_TREE_END_DRAG, "EDRAG"},
        {wxEVT_TREE_BEGIN_LABEL_EDIT, "BEDIT"}, {wxEVT_TREE_END_LABEL_EDIT, "EEDIT"},
        {wxEVT_TREE_ITEM_MIDDLE_CLICK, "MCLICK"},
    };
    for (const auto& [type, name] : tree) {
      const std::string label = name;
      ctrl->Bind(type, [this, ctrl, label](wxTreeEvent& e) {
        log.push_back(label + ":" + (e.GetItem().IsOk() ? ctrl->GetItemText(e.GetItem()).ToStdString() : ""));
        lastInt = e.GetInt();
        lastPoint = e.GetPoint();
        lastAllowed = e.IsAllowed();
        if (e.GetEventType() == wxEVT_TREE_END_LABEL_EDIT) {
          lastLabel = e.GetLabel();
          lastCancelled = e.IsEditCancelled();
        }
        for (wxEventType v : vetoTypes)
          if (v == e.GetEventType()) e.Veto();
        // Activation left unprocessed, so that the window toggles the item itself.
        if (e.GetEventType() == wxEVT_TREE_ITEM_ACTIVATED) e.Skip();
      });
    }
    const std::pair<wxEventTypeTag<wxListEvent>, const char*> list[] = {
        {wxEVT_LIST_COL_CLICK, "COLCLICK"},       {wxEVT_LIST_COL_RIGHT_CLICK, "COLRCLICK"},
        {wxEVT_LIST_COL_BEGIN_DRAG, "COLBDRAG"}, {wxEVT_LIST_COL_END_DRAG, "COLEDRAG"},
    };
    for (const auto& [type, name] : list) {
      const std::string label = name;
      ctrl->Bind(type, [this, label](wxListEvent& e) { log.push_back(label + ":" + std::to_string(e.GetColumn())); });
    }
  }
  bool Has(const std::string& entry) const {
    for (const auto& e : log)
      if (e == entry) return true;
    return false;
  }
  bool HasPrefix(const std::string& prefix) const {
    for (const auto& e : log)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

class TreeListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "tree-list", wxPoint(30, 30), wxSize(640, 480));
  }
  void TearDown() override {
    frame_->Destroy();
    qmtest::Settle(60);
    ThemeLibrary::Done();
  }

  korTreeListCtrl* Make(long style, int columns = 3, wxSize size = wxSize(-2, -2)) {
    if (size == wxSize(-2, -2)) size = frame_->GetClientSize();
    ctrl_ = new korTreeListCtrl(0, frame_, 4711, wxDefaultPosition, size, style);
    for (int c = 0; c < columns; ++c) ctrl_->AddColumn(wxString::Format("Column %d", c), c == 0 ? 220 : 120);
    log_.Attach(ctrl_);
    return ctrl_;
  }
  void Show() {
    qmtest::ShowOnScreen(frame_, 400);
    ctrl_->SetSize(frame_->GetClientSize());
    qmtest::Settle(200);
  }
  korTreeListMainWindow* Main() const { return ctrl_->GetMainWindow(); }
  // Lays out now (as the idle pass would) and repaints.
  void Layout() {
    Main()->DoIdle();
    Main()->Update();
    qmtest::Settle(150);
  }
  // Flat list A, B, C under a hidden root, or A (a1 a2 a3), B (b1 b2), both expanded.
  wxTreeItemId Find(const wxString& text) { return Main()->FindItem(wxTreeItemId(), text, 0); }
  void BuildFlat(const std::vector<wxString>& names) {
    const wxTreeItemId root = ctrl_->AddRoot("root");
    for (const auto& n : names) ctrl_->AppendItem(root, n, -1);
  }
  void BuildNested() {
    const wxTreeItemId root = ctrl_->AddRoot("root");
    const wxTreeItemId a = ctrl_->AppendItem(root, "A", -1);
    for (const char* n : {"a1", "a2", "a3"}) ctrl_->AppendItem(a, n, -1);
    const wxTreeItemId b = ctrl_->AppendItem(root, "B", -1);
    for (const char* n : {"b1", "b2"}) ctrl_->AppendItem(b, n, -1);
    ctrl_->Expand(a);
    ctrl_->Expand(b);
  }
  wxString Current() const {
    korTreeListItem* cur = Main()->GetCurrentItem();
    return cur ? cur->GetText(Main()->GetMainColumn()) : wxString("-");
  }
  // Client point in the middle of an item's label.
  wxPoint LabelPoint(const wxString& text) {
    korTreeListItem* item = static_cast<korTreeListItem*>(Find(text).GetID());
    return Main()->CalcScrolledPosition(wxPoint(item->GetTextX() + 4, item->GetY() + Main()->GetLineHeight(item) / 2));
  }
  void Focus() { qmtest::FocusOn(Main(), 150); }

  wxFrame* frame_ = nullptr;
  korTreeListCtrl* ctrl_ = nullptr;
  TlEventLog log_;
};

// A real folder in three columns (name, size right-aligned, kind), themed, one item editing.
TEST_F(TreeListWindow, ThemedTreeOfARealFolder) {
  Make(wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_MULTIPLE, 0);
  ctrl_->SetWindowStyle(ctrl_->GetMainWindow()->GetWindowStyle() | wxTR_HAS_BUTTONS);
  ctrl_->AddColumn("Name", 300);
  ctrl_->AddColumn("Size", 100, wxALIGN_RIGHT);
  ctrl_->AddColumn("Kind", 140, wxALIGN_LEFT, -1, true, true);
  ctrl_->SetColumnEditable(0, true);
  auto* images = new wxImageList(16, 16);
  images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(16, 16)));
  images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(16, 16)));
  ctrl_->AssignImageList(images);
  const wxTreeItemId root = ctrl_->AddRoot("root");
  const wxString top = qmtest::SourceDir() + "/compare";
  std::function<void(const wxTreeItemId&, const wxString&, int)> add = [&](const wxTreeItemId& parent,
                                                                           const wxString& folder, int depth) {
    wxDir dir(folder);
    wxString name;
    std::vector<wxString> names;
    for (bool ok = dir.GetFirst(&name); ok; ok = dir.GetNext(&name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      const wxString path = folder + "/" + n;
      const bool isDir = wxDirExists(path);
      const wxTreeItemId item = ctrl_->AppendItem(parent, n, isDir ? 0 : 1, isDir ? 0 : 1);
      ctrl_->SetItemText(item, 1, isDir ? wxString() : wxString::Format("%llu", wxFileName::GetSize(path).GetValue()));
      ctrl_->SetItemText(item, 2, isDir ? "folder" : "file");
      if (isDir && depth < 2) add(item, path, depth + 1);
    }
  };
  add(root, top, 0);
  Show();
  const wxTreeItemId config = Find("Config");
  ASSERT_TRUE(config.IsOk());
  ctrl_->Expand(config);
  ctrl_->SelectItem(Find("CommandKeys.h"));
  Layout();
  Focus();
  ctrl_->EnsureVisible(Find("Diff.h"));
  Layout();
  ctrl_->EditLabel(Find("Diff.h"), 2);
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  EXPECT_EQ(Main()->GetEditControl()->GetValue(), "file");
}

// ---------------------------------------------------------------------------------------------
// Keyboard

struct TlKeyCase {
  const char* what;
  bool nested;
  long style;
  const char* start;  // current and selected item before the keys
  std::vector<std::string> keys;
  const char* current;        // where the cursor ends
  const char* selected;       // the selection afterwards, in tree order, joined by ","
};

std::string TlSelection(korTreeListCtrl* ctrl) {
  wxArrayTreeItemIds ids;
  ctrl->GetSelections(ids);
  std::string out;
  for (const auto& id : ids) out += (out.empty() ? "" : ",") + ctrl->GetItemText(id).ToStdString();
  return out;
}

TEST_F(TreeListWindow, KeysMoveTheCursorThroughFlatAndNestedTrees) {
  const long single = wxTR_HIDE_ROOT;
  const long multi = wxTR_HIDE_ROOT | wxTR_MULTIPLE;
  const TlKeyCase cases[] = {
      {"down through a flat list", false, single, "A", {"Down"}, "B", "B"},
      {"down twice", false, single, "A", {"Down", "Down"}, "C", "C"},
      {"down on the last item stays", false, single, "E", {"Down"}, "E", "E"},
      {"down on a3 stays on a3", true, single, "a3", {"Down"}, "a3", "a3"},
      {"up on a1 goes to A", true, single, "a1", {"Up"}, "A", "A"},
      {"up on B stays on B", true, single, "B", {"Up"}, "B", "B"},
      {"down from A into its children", true, single, "A", {"Down"}, "a1", "a1"},
      {"home goes to the first row", true, single, "b2", {"Home"}, "A", "A"},
      {"end goes to the last item", true, single, "A", {"End"}, "b2", "b2"},
      {"control keeps the selection", true, single, "A", {"ctrl+Down", "ctrl+Down"}, "a2", "A"},
      {"shift range in a multiple window", false, multi, "A", {"shift+Down", "shift+Down"}, "C", "A,B,C"},
      {"up on a child of the root stays, also with shift", false, multi, "A", {"shift+Down", "shift+Up"}, "B",
       "A,B"},
      {"control then space adds to the selection", false, multi, "A", {"ctrl+Down", "ctrl+Down", "space"}, "C",
       "A,C"},
      {"shift is a plain move without the multiple style", false, single, "A", {"shift+Down", "shift+Down"}, "C",
       "C"},
      {"right on an expanded item enters it", true, single, "B", {"Right"}, "b1", "b1"},
      {"left on a child goes to its parent", true, single, "b2", {"Left"}, "B", "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.style);
    if (c.nested)
      BuildNested();
    else
      BuildFlat({"A", "B", "C", "D", "E"});
    Show();
    Layout();
    Focus();
    const wxTreeItemId start = Find(c.start);
    ASSERT_TRUE(start.IsOk());
    ctrl_->SelectItem(start);
    ctrl_->SetCurrentItem(start);
    TlKeys(c.keys);
    EXPECT_EQ(Current(), c.current);
    EXPECT_EQ(TlSelection(ctrl_), c.selected);
    ctrl_->Destroy();
    ctrl_ = nullptr;
    log_ = TlEventLog();
  }
}

TEST_F(TreeListWindow, FirstKeyOnlyPlacesTheCursorAndEndExpandsTheLastBranch) {
  Make(wxTR_HIDE_ROOT);
  BuildNested();
  const wxTreeItemId b = Find("B");
  ctrl_->Collapse(b);
  const wxTreeItemId b2 = Find("b2");
  ctrl_->AppendItem(b2, "b2x");
  Show();
  Layout();
  Focus();
  ASSERT_EQ(Main()->GetCurrentItem(), nullptr);
  TlKeys({"Down"});
  EXPECT_EQ(Current(), "A") << "the first key only places the cursor";
  EXPECT_EQ(TlSelection(ctrl_), "A");
  TlKeys({"End"});
  EXPECT_EQ(Current(), "b2x") << "inside collapsed branches";
  EXPECT_TRUE(ctrl_->IsExpanded(b));
  EXPECT_TRUE(ctrl_->IsExpanded(b2));
  // Up on a first child of the root keeps the cursor there and selects it again.
  TlKeys({"Home"});
  log_.log.clear();
  TlKeys({"Up"});
  EXPECT_EQ(Current(), "A");
  EXPECT_TRUE(log_.Has("SELING:A"));
  EXPECT_TRUE(log_.Has("SELED:A"));
}

TEST_F(TreeListWindow, PagingCountsRowsOfSiblingsOnly) {
  Make(wxTR_HIDE_ROOT);
  struct PageCase {
    const char* what;
    bool nested;
    const char* start;
    int count;
    bool down;
    const char* target;  // "" when nothing qualifies
  };
  const PageCase cases[] = {
      {"flat page of 2 from A", false, "A", 2, true, "C"},
      {"flat page of 10 from A finds nothing", false, "A", 10, true, ""},
      {"flat page of 1 on C finds nothing", false, "C", 1, true, ""},
      {"nested count 5 from A lands on b2", true, "A", 5, true, "b2"},
      {"nested down on a3 stays", true, "a3", 1, true, "a3"},
      {"nested up on a1 goes to A", true, "a1", 1, false, "A"},
      {"nested up on a3 goes to a2", true, "a3", 1, false, "a2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ctrl_->DeleteRoot();
    if (c.nested)
      BuildNested();
    else
      BuildFlat({"A", "B", "C"});
    Main()->DoIdle();
    const wxTreeItemId start = Find(c.start);
    wxTreeItemId target = start;
    int count = c.count;
    const bool found = Main()->ScrollTreeOnPage(true, start, target, count, c.down);
    EXPECT_EQ(found ? ctrl_->GetItemText(target) : wxString(), c.target);
  }
  // Page Down with the window sized to two rows moves two rows.
  ctrl_->DeleteRoot();
  BuildFlat({"A", "B", "C", "D", "E"});
  Show();
  const int line = Main()->TWx_GetTreeLineHeight();
  ctrl_->SetSize(400, ctrl_->GetHeaderHeight() * 2 + 2 * line + line / 2);
  qmtest::Settle(150);
  Layout();
  ASSERT_EQ(Main()->TWx_GetTreePageCount(), 2);
  Focus();
  ctrl_->SelectItem(Find("A"));
  ctrl_->SetCurrentItem(Find("A"));
  TlKeys({"Next"});
  EXPECT_EQ(Current(), "C");
  TlKeys({"Prior"});
  EXPECT_EQ(Current(), "C") << "paging up stops at a child of the root";
}

TEST_F(TreeListWindow, TypeAheadExtendsWithinHalfASecond) {
  Make(wxTR_HIDE_ROOT);
  BuildFlat({"alpha", "apple", "apricot", "banana", "berry"});
  Show();
  Layout();
  Focus();
  ctrl_->SelectItem(Find("alpha"));
  ctrl_->SetCurrentItem(Find("alpha"));
  TlKeys({"a"}, 60);
  EXPECT_EQ(Current(), "apple") << "the current item itself is never the match";
  TlKeys({"p"}, 60);
  EXPECT_EQ(Current(), "apricot") << "\"ap\" searched after apple";
  EXPECT_EQ(Main()->GetFindText(), "ap");
  qmtest::Settle(650);
  TlKeys({"b"}, 60);
  EXPECT_EQ(Current(), "banana");
  qmtest::Settle(650);
  TlKeys({"a"}, 60);
  // A new search after the pause ("ba" would have found berry); the wrap under a hidden root
  // goes on at the root's second child.
  EXPECT_EQ(Current(), "apple");
  // A prefix that matches nothing is cut back to the longest one that does.
  TlKeys({"x"}, 60);
  EXPECT_EQ(Main()->GetFindText(), "a");
  EXPECT_EQ(Current(), "apricot");
}

TEST_F(TreeListWindow, ExpandCollapseActivateAndSpaceKeys) {
  Make(wxTR_HIDE_ROOT | wxTR_MULTIPLE);
  BuildNested();
  const wxTreeItemId a = Find("A");
  const wxTreeItemId a1 = Find("a1");
  ctrl_->AppendItem(a1, "a1x", -1);
  ctrl_->Collapse(a);
  Show();
  Layout();
  Focus();
  ctrl_->SelectItem(a);
  ctrl_->SetCurrentItem(a);
  struct ToggleCase {
    const char* key;
    bool aExpanded;
    bool a1Expanded;
  };
  const ToggleCase cases[] = {
      {"plus", true, false},      {"minus", false, false}, {"KP_Add", true, false}, {"KP_Subtract", false, false},
      {"asterisk", true, true},   {"asterisk", false, true}, {"Return", true, true}, {"Return", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TlKeys({c.key});
    EXPECT_EQ(ctrl_->IsExpanded(a), c.aExpanded);
    EXPECT_EQ(ctrl_->IsExpanded(a1), c.a1Expanded);
  }
  EXPECT_TRUE(log_.Has("ACT:A"));
  // Space toggles the current item's selection and keeps the others.
  ctrl_->Expand(a);
  ctrl_->SelectItem(Find("a2"), wxTreeItemId(), false);
  TlKeys({"space"});
  EXPECT_EQ(TlSelection(ctrl_), "a2");
  TlKeys({"space"});
  EXPECT_EQ(TlSelection(ctrl_), "A,a2");
  // Backspace goes to the parent; under a hidden root, to the previous sibling.
  TlKeys({"Right", "BackSpace"});
  EXPECT_EQ(Current(), "A");
  TlKeys({"End", "Left", "Left"});
  EXPECT_EQ(Current(), "B");
  TlKeys({"BackSpace"});
  EXPECT_EQ(Current(), "A");
}

// ---------------------------------------------------------------------------------------------
// Mouse

TEST_F(TreeListWindow, ButtonPressTogglesWithoutSelecting) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetWindowStyle(Main()->GetWindowStyle() | wxTR_HAS_BUTTONS);
  BuildNested();
  const wxTreeItemId a = Find("A");
  ctrl_->Collapse(a);
  Show();
  Layout();
  ctrl_->SelectItem(Find("B"));
  ctrl_->SetCurrentItem(Find("B"));
  log_.log.clear();
  korTreeListItem* item = static_cast<korTreeListItem*>(a.GetID());
  const wxPoint button = Main()->CalcScrolledPosition(wxPoint(item->GetX(), item->GetY() + Main()->GetLineHeight(item) / 2));
  TlClickAt(Main(), button);
  EXPECT_TRUE(ctrl_->IsExpanded(a));
  EXPECT_EQ(Current(), "B");
  EXPECT_EQ(TlSelection(ctrl_), "B");
  EXPECT_FALSE(log_.HasPrefix("SEL"));
  qmtest::Settle(500);  // past the double-click time
  TlClickAt(Main(), button);
  EXPECT_FALSE(ctrl_->IsExpanded(a)) << "a second press collapses";
}

TEST_F(TreeListWindow, RightPressSelectsBeforeTheRightClickEvent) {
  Make(wxTR_HIDE_ROOT);
  BuildNested();
  Show();
  Layout();
  log_.log.clear();
  TlClickAt(Main(), LabelPoint("a2"), 3);
  const std::vector<std::string> expected = {"SELING:a2", "SELED:a2", "RCLICK:a2", "MENU:a2"};
  EXPECT_EQ(log_.log, expected);
  EXPECT_EQ(Current(), "a2");
  // On a highlighted item the selection stays.
  qmtest::Settle(500);
  log_.log.clear();
  TlClickAt(Main(), LabelPoint("a2"), 3);
  const std::vector<std::string> again = {"RCLICK:a2", "MENU:a2"};
  EXPECT_EQ(log_.log, again);
}

TEST_F(TreeListWindow, ControlAndShiftClicksInAMultipleWindow) {
  Make(wxTR_HIDE_ROOT | wxTR_MULTIPLE);
  BuildFlat({"A", "B", "C", "D", "E"});
  Show();
  Layout();
  TlClickAt(Main(), LabelPoint("B"));
  EXPECT_EQ(TlSelection(ctrl_), "B");
  TlRun({"xdotool", "keydown", "ctrl"});
  TlClickAt(Main(), LabelPoint("D"));
  TlRun({"xdotool", "keyup", "ctrl"});
  EXPECT_EQ(TlSelection(ctrl_), "B,D");
  EXPECT_EQ(Current(), "D");
  TlRun({"xdotool", "keydown", "shift"});
  TlClickAt(Main(), LabelPoint("A"));
  TlRun({"xdotool", "keyup", "shift"});
  EXPECT_EQ(TlSelection(ctrl_), "A,B,C,D") << "from the current item to the clicked one";
  // Control on a highlighted item that is not current removes it at the release.
  TlRun({"xdotool", "keydown", "ctrl"});
  TlClickAt(Main(), LabelPoint("C"));
  TlRun({"xdotool", "keyup", "ctrl"});
  EXPECT_EQ(TlSelection(ctrl_), "A,B,D");
  EXPECT_EQ(Current(), "C");
}

TEST_F(TreeListWindow, DragStartsAtFourPixelsAndAPressCancelsIt) {
  Make(wxTR_HIDE_ROOT);
  BuildFlat({"A", "B", "C", "D", "E"});
  Show();
  Layout();
  const wxPoint p = LabelPoint("B");
  // Every motion updates the column under the pointer, on rows and below them.
  TlMoveTo(Main(), wxPoint(230, p.y));
  EXPECT_EQ(Main()->GetCurrentColumn(), 1);
  TlMoveTo(Main(), wxPoint(350, Main()->GetClientSize().y - 5));
  EXPECT_EQ(Main()->GetCurrentColumn(), 2);
  TlMoveTo(Main(), p);
  EXPECT_EQ(Main()->GetCurrentColumn(), 0);
  TlButton("mousedown", 1);
  TlMoveTo(Main(), p + wxPoint(1, 0));  // the first held motion records the start
  TlMoveTo(Main(), p + wxPoint(4, 0));  // 3 pixels from the record
  TlMoveTo(Main(), p + wxPoint(1, 3));
  EXPECT_FALSE(log_.HasPrefix("BDRAG")) << "3 pixels do not start a drag";
  TlMoveTo(Main(), p + wxPoint(5, 0));  // 4 pixels
  ASSERT_TRUE(log_.Has("BDRAG:B"));
  EXPECT_FALSE(log_.lastAllowed) << "a handler must allow the drag";
  EXPECT_TRUE(Main()->IsDragging());
  TlButton("mousedown", 3);
  EXPECT_FALSE(Main()->IsDragging());
  TlButton("mouseup", 3);
  TlButton("mouseup", 1);
  EXPECT_FALSE(log_.HasPrefix("EDRAG")) << "a press cancels without an end-drag event";

  // A drag that ends with the release sends the end event at the release point.
  TlMoveTo(Main(), LabelPoint("D"));
  TlButton("mousedown", 1);
  TlMoveTo(Main(), LabelPoint("D") + wxPoint(0, 1));
  TlMoveTo(Main(), LabelPoint("E"));
  EXPECT_TRUE(Main()->IsDragging());
  TlButton("mouseup", 1);
  EXPECT_TRUE(log_.Has("EDRAG:E"));
  EXPECT_FALSE(Main()->IsDragging());
}

// ---------------------------------------------------------------------------------------------
// In-place editor

TEST_F(TreeListWindow, EditorReturnEscapeAndFocusLoss) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnEditable(0, true);
  BuildNested();
  Show();
  Layout();
  Focus();
  struct EditCase {
    const char* what;
    const char* item;
    std::vector<std::string> keys;  // sent to the editor
    bool clickAway;                 // ends by clicking another row instead
    bool cancelled;
    const char* label;
    const char* stored;
  };
  const EditCase cases[] = {
      {"return on unchanged text", "a1", {"Return"}, false, true, "a1", "a1"},
      {"escape restores", "a2", {"End", "x", "y", "Escape"}, false, true, "a2", "a2"},
      {"return accepts", "a3", {"End", "z", "Return"}, false, false, "a3z", "a3z"},
      {"focus loss accepts", "b1", {"End", "q"}, true, false, "b1q", "b1q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.log.clear();
    const wxTreeItemId item = Find(c.item);
    ctrl_->EditLabel(item, 0);
    qmtest::RunLoopUntil([this] { return Main()->GetEditControl() && Main()->GetEditControl()->HasFocus(); },
                         std::chrono::milliseconds(2000));
    ASSERT_NE(Main()->GetEditControl(), nullptr);
    TlKeys(c.keys);
    if (c.clickAway) TlClickAt(Main(), LabelPoint("A"));
    EXPECT_EQ(Main()->GetEditControl(), nullptr);
    ASSERT_TRUE(log_.HasPrefix("EEDIT"));
    EXPECT_EQ(log_.lastCancelled, c.cancelled);
    EXPECT_EQ(log_.lastLabel, c.label);
    EXPECT_EQ(ctrl_->GetItemText(item), c.stored);
    Focus();
  }
}

TEST_F(TreeListWindow, SecondEditLabelAndVetoes) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnEditable(0, true);
  BuildNested();
  Show();
  Layout();
  ctrl_->EditLabel(Find("a1"), 0);
  qmtest::Settle(150);
  log_.log.clear();
  ctrl_->EditLabel(Find("a2"), 0);
  qmtest::Settle(150);
  const std::vector<std::string> order = {"BEDIT:a2", "EEDIT:a1"};
  EXPECT_EQ(log_.log, order) << "the new cell's begin event first, then the old edit ends";
  EXPECT_TRUE(log_.lastCancelled);
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  Main()->GetEditControl()->SetValue("second");
  TlKeys({"Return"});
  EXPECT_EQ(ctrl_->GetItemText(Find("second")), "second");
  EXPECT_EQ(log_.lastInt, 0);

  // A vetoed begin opens nothing; a vetoed end keeps the text.
  log_.vetoTypes = {wxEVT_TREE_BEGIN_LABEL_EDIT};
  ctrl_->EditLabel(Find("a3"), 0);
  EXPECT_EQ(Main()->GetEditControl(), nullptr);
  log_.vetoTypes = {wxEVT_TREE_END_LABEL_EDIT};
  ctrl_->EditLabel(Find("a3"), 0);
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  Main()->GetEditControl()->SetValue("vetoed");
  TlKeys({"Return"});
  EXPECT_TRUE(Find("a3").IsOk());
  // Bad cells open nothing.
  log_.vetoTypes.clear();
  log_.log.clear();
  ctrl_->EditLabel(Find("a3"), -1);
  ctrl_->EditLabel(Find("a3"), 3);
  ctrl_->EditLabel(wxTreeItemId(), 0);
  EXPECT_TRUE(log_.log.empty());
  // Deleting an item ends an open edit as cancelled.
  ctrl_->EditLabel(Find("a1"), 0);
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  Main()->GetEditControl()->SetValue("changed");
  ctrl_->Delete(Find("b2"));
  EXPECT_EQ(Main()->GetEditControl(), nullptr);
  EXPECT_TRUE(log_.Has("EEDIT:a1"));
  EXPECT_TRUE(log_.lastCancelled);
  EXPECT_TRUE(Find("a1").IsOk());
  // An open editor deleted by its caller reports as cancelled and leaves no editor behind.
  ctrl_->EditLabel(Find("a1"), 0);
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  log_.log.clear();
  delete Main()->GetEditControl();
  EXPECT_EQ(Main()->GetEditControl(), nullptr);
  EXPECT_TRUE(log_.Has("EEDIT:a1"));
  EXPECT_TRUE(log_.lastCancelled);
  qmtest::Settle(100);
  // Destroyed with an open editor, the control reports nothing more.
  ctrl_->EditLabel(Find("a1"), 0);
  ASSERT_NE(Main()->GetEditControl(), nullptr);
  log_.log.clear();
  ctrl_->Destroy();
  ctrl_ = nullptr;
  qmtest::Settle(100);
  EXPECT_FALSE(log_.HasPrefix("EEDIT"));
}

TEST_F(TreeListWindow, TypingWidensTheEditorUpToTheWindowEdge) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnEditable(2, true);
  BuildFlat({"A", "B"});
  ctrl_->SetItemText(Find("B"), 2, "x");
  Show();
  Layout();
  ctrl_->EditLabel(Find("B"), 2);
  qmtest::RunLoopUntil([this] { return Main()->GetEditControl() && Main()->GetEditControl()->HasFocus(); },
                       std::chrono::milliseconds(2000));
  korEditTextCtrl* editor = Main()->GetEditControl();
  ASSERT_NE(editor, nullptr);
  const int start = editor->GetSize().x;
  EXPECT_EQ(start, 120 + 8);
  TlKeys({"End", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w", "w"});
  const int wide = editor->GetSize().x;
  EXPECT_GT(wide, start);
  EXPECT_LE(editor->GetPosition().x + wide, Main()->GetSize().x);
  for (int i = 0; i < 30; ++i) TlKeys({"w"}, 10);
  qmtest::Settle(150);
  EXPECT_EQ(editor->GetPosition().x + editor->GetSize().x, Main()->GetSize().x) << "up to the right edge";
  TlKeys({"BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
          "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  EXPECT_EQ(editor->GetPosition().x + editor->GetSize().x, Main()->GetSize().x) << "it never narrows";
}

TEST_F(TreeListWindow, ClickOnTheCurrentItemEditsButADoubleClickDoesNot) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnEditable(0, true);
  BuildFlat({"A", "B", "C"});
  Show();
  Layout();
  TlClickAt(Main(), LabelPoint("B"));
  ASSERT_EQ(Current(), "B");
  qmtest::Settle(400);
  log_.log.clear();
  TlMoveTo(Main(), LabelPoint("B"));
  TlRun({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"});
  qmtest::Settle(600);
  EXPECT_FALSE(log_.HasPrefix("BEDIT")) << "a double click opens no editor";
  EXPECT_TRUE(log_.Has("ACT:B"));
  EXPECT_EQ(Main()->GetEditControl(), nullptr);
  qmtest::Settle(400);
  TlClickAt(Main(), LabelPoint("B"), 1, 600);
  EXPECT_TRUE(log_.Has("BEDIT:B")) << "a single click on the current item edits it";
  EXPECT_NE(Main()->GetEditControl(), nullptr);
}

TEST_F(TreeListWindow, RightAlignedColumnOpensARightAlignedEditor) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnAlignment(1, wxALIGN_RIGHT);
  ctrl_->SetColumnAlignment(2, wxALIGN_CENTER);
  BuildFlat({"A", "B"});
  ctrl_->SetItemText(Find("B"), 1, "right");
  Show();
  Layout();
  korTreeListItem* b = static_cast<korTreeListItem*>(Find("B").GetID());
  struct AlignCase {
    int column;
    long style;
    int x;
  };
  const AlignCase cases[] = {{1, wxTE_RIGHT, 220 - 2}, {2, wxTE_CENTRE, 340 - 3}, {0, 0, b->GetTextX() - 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ctrl_->EditLabel(Find("B"), c.column);
    korEditTextCtrl* editor = Main()->GetEditControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetWindowStyleFlag() & (wxTE_RIGHT | wxTE_CENTRE), c.style);
    EXPECT_EQ(editor->GetPosition().x, c.x);
    EXPECT_EQ(editor->GetPosition().y, b->GetY() - 1);
  }
  EXPECT_EQ(Main()->GetEditControl()->GetValue(), "B");
}

// ---------------------------------------------------------------------------------------------
// Header

TEST_F(TreeListWindow, HeaderBordersResizeAndClick) {
  Make(wxTR_HIDE_ROOT);
  BuildFlat({"A", "Somewhat longer text", "C"});
  Show();
  Layout();
  korTreeListHeaderWindow* header = ctrl_->GetHeaderWindow();
  const int mid = header->GetSize().y / 2;
  struct BorderCase {
    int dx;
    const char* expected;
  };
  const BorderCase cases[] = {{-3, "COLCLICK:0"}, {-2, "COLBDRAG:0"}, {2, "COLBDRAG:0"}, {3, "COLCLICK:1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    qmtest::Settle(450);  // no double click with the case before
    log_.log.clear();
    TlClickAt(header, wxPoint(220 + c.dx, mid));
    ASSERT_FALSE(log_.log.empty());
    EXPECT_EQ(log_.log.front(), c.expected);
    EXPECT_FALSE(header->IsResizing());
    EXPECT_EQ(ctrl_->GetColumnWidth(0), 220 + (c.expected[3] == 'B' ? c.dx : 0));
    ctrl_->SetColumnWidth(0, 220);
  }
  // Dragged past its left edge a column keeps 7 pixels.
  log_.log.clear();
  TlMoveTo(header, wxPoint(340, mid));
  TlButton("mousedown", 1);
  TlMoveTo(header, wxPoint(300, mid));
  EXPECT_TRUE(header->IsResizing());
  EXPECT_EQ(Main()->GetResizeLine(), 300);
  qmtest::Settle(100);
  qmtest::ScreenshotIfAsked();
  TlMoveTo(header, wxPoint(100, mid));
  TlButton("mouseup", 1);
  EXPECT_EQ(ctrl_->GetColumnWidth(1), 7);
  EXPECT_EQ(Main()->GetResizeLine(), -1);
  EXPECT_TRUE(log_.Has("COLEDRAG:1"));
  EXPECT_EQ(Main()->GetTotalColumnWidth(), 220 + 7 + 120);
  // A right release on a border is a right click.
  qmtest::Settle(450);
  log_.log.clear();
  TlClickAt(header, wxPoint(220, mid), 3);
  EXPECT_TRUE(log_.Has("COLRCLICK:0"));
  EXPECT_FALSE(log_.HasPrefix("COLBDRAG"));
  // Right of the last column the last shown column is reported.
  qmtest::Settle(450);
  log_.log.clear();
  TlClickAt(header, wxPoint(500, mid));
  EXPECT_TRUE(log_.Has("COLCLICK:2"));
}

TEST_F(TreeListWindow, HeaderFollowsSidewaysScrolling) {
  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnWidth(0, 900);
  BuildFlat({"A", "B"});
  Show();
  Layout();
  int ux = 0, uy = 0;
  Main()->GetScrollPixelsPerUnit(&ux, &uy);
  ASSERT_GT(ux, 0);
  Main()->Scroll(500 / ux, 0);
  qmtest::Settle(200);
  const int offset = (500 / ux) * ux;
  korTreeListHeaderWindow* header = ctrl_->GetHeaderWindow();
  // Column 1 starts at 900 unscrolled, drawn at 900 - offset.
  TlClickAt(header, wxPoint(900 - offset + 10, header->GetSize().y / 2));
  EXPECT_TRUE(log_.Has("COLCLICK:1"));
  qmtest::Settle(450);
  log_.log.clear();
  TlClickAt(header, wxPoint(900 - offset + 1, header->GetSize().y / 2));
  EXPECT_TRUE(log_.Has("COLBDRAG:0")) << "the border drawn under the pointer";
  EXPECT_EQ(ctrl_->GetColumnWidth(0), 901);
}

TEST_F(TreeListWindow, HeaderDoubleClickSetsTheBestWidth) {
  Make(wxTR_HIDE_ROOT);
  BuildFlat({"A", "Somewhat longer text", "C"});
  Show();
  Layout();
  korTreeListHeaderWindow* header = ctrl_->GetHeaderWindow();
  const int best = Main()->GetBestColumnWidth(0);
  ASSERT_NE(best, 220);
  TlMoveTo(header, wxPoint(220, header->GetSize().y / 2));
  log_.log.clear();
  TlRun({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"});
  qmtest::Settle(200);
  EXPECT_EQ(ctrl_->GetColumnWidth(0), best);
  EXPECT_FALSE(header->IsResizing());
  // The first click is an ordinary press and release on the border; the double click itself
  // sends nothing.
  const std::vector<std::string> events = {"COLBDRAG:0", "COLEDRAG:0"};
  EXPECT_EQ(log_.log, events);
}

// ---------------------------------------------------------------------------------------------
// The control's interface

TEST_F(TreeListWindow, ControlEdgeCases) {
  Make(wxTR_HIDE_ROOT, 0, wxDefaultSize);
  EXPECT_EQ(ctrl_->GetBestSize(), wxSize(200, 200));
  for (int c = 0; c < 3; ++c) ctrl_->AddColumn(wxString::Format("c%d", c), 100);
  ctrl_->SetMainColumn(1);
  ctrl_->SetColumnShown(1, false);
  EXPECT_TRUE(ctrl_->IsColumnShown(1)) << "the main column stays shown";
  ctrl_->SetColumnShown(2, false);
  EXPECT_FALSE(ctrl_->IsColumnShown(2));
  ctrl_->InsertColumn(3, korTreeListColumnInfo("past"));
  EXPECT_EQ(ctrl_->GetColumnCount(), 3u) << "InsertColumn(count) does nothing";
  ctrl_->InsertColumn(0, korTreeListColumnInfo("first", 50));
  EXPECT_EQ(ctrl_->GetColumnText(0), "first");
  EXPECT_EQ(Main()->GetTotalColumnWidth(), 350);
  ctrl_->RemoveColumn(0);
  ctrl_->SetColumnImage(99, 5);
  EXPECT_EQ(ctrl_->GetColumnImage(99), -1);
  EXPECT_EQ(ctrl_->GetColumnWidth(99), -1);
  EXPECT_TRUE(ctrl_->IsColumnShown(99));
  EXPECT_EQ(ctrl_->GetColumnAlignment(99), wxALIGN_LEFT);
  ctrl_->SetIndent(5);
  EXPECT_EQ(ctrl_->GetIndent(), 16u);
  ctrl_->SetMainColumn(0);

  const wxTreeItemId root = ctrl_->AddRoot("root");
  const wxTreeItemId a = ctrl_->AppendItem(root, "a");
  const wxTreeItemId B = ctrl_->AppendItem(root, "B");
  ctrl_->SortChildren(root);
  wxTreeItemIdValue cookie = nullptr;
  EXPECT_EQ(ctrl_->GetFirstChild(root, cookie), B) << "B (0x42) before a (0x61)";
  EXPECT_EQ(ctrl_->GetLastChild(root, cookie), a);
  EXPECT_EQ(ctrl_->GetPrevChild(root, cookie), B);
  EXPECT_FALSE(ctrl_->GetPrevChild(root, cookie).IsOk());
  EXPECT_EQ(ctrl_->GetCount(), 2u);
  EXPECT_EQ(ctrl_->GetWindowStyleFlag() & wxTR_HIDE_ROOT, wxTR_HIDE_ROOT);
  ctrl_->KeyScroll('x');
  EXPECT_EQ(ctrl_->GetScrollPos(wxVERTICAL), 0);
  ctrl_->SetHorizontalScrollPosition(-5);
  EXPECT_EQ(ctrl_->GetScrollPos(wxHORIZONTAL), 0);

  // Hit tests in client coordinates: one pixel right of the window is outside, its edge is not.
  ctrl_->SetSize(frame_->GetClientSize());
  Show();
  Layout();
  const wxSize size = Main()->GetSize();
  int flags = 0, column = 0;
  EXPECT_FALSE(ctrl_->HitTest(wxPoint(size.x + 1, 5), flags, column).IsOk());
  EXPECT_EQ(flags, wxTREE_HITTEST_TORIGHT);
  ctrl_->HitTest(wxPoint(size.x, 5), flags, column);
  EXPECT_EQ(flags & wxTREE_HITTEST_TORIGHT, 0);
  ctrl_->HitTest(wxPoint(5, -1), flags, column);
  EXPECT_EQ(flags, wxTREE_HITTEST_ABOVE);
  korTreeListItem* item = static_cast<korTreeListItem*>(B.GetID());
  EXPECT_EQ(ctrl_->HitTest(wxPoint(item->GetTextX() + 2, item->GetY() + 3), flags, column), B);
  EXPECT_TRUE(flags & wxTREE_HITTEST_ONITEMLABEL);
  EXPECT_EQ(column, 0);
}

// A control that gives its texts on demand and sorts them backwards.
class TlCallbackCtrl : public korTreeListCtrl {
 public:
  wxString OnGetItemText(wxTreeItemData* data, long column) const override {
    return wxString::Format("%s/%ld", data ? "x" : "-", column) +
           (data ? static_cast<const TlText*>(data)->text : wxString());
  }
  int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override {
    return -korTreeListCtrl::OnCompareItems(a, b);
  }
  struct TlText : wxTreeItemData {
    explicit TlText(const wxString& t) : text(t) {}
    wxString text;
  };
};

TEST_F(TreeListWindow, TextsOnDemandAndTheControlsComparison) {
  auto* ctrl = new TlCallbackCtrl;
  ASSERT_TRUE(ctrl->Create(0, frame_, wxID_ANY, wxDefaultPosition, frame_->GetClientSize(),
                           wxTR_HIDE_ROOT | korTR_TEXT_CALLBACK));
  ctrl_ = ctrl;
  ctrl->AddColumn("name", 200);
  ctrl->AddColumn("other", 200);
  const wxTreeItemId root = ctrl->AddRoot("root");
  const wxTreeItemId first = ctrl->AppendItem(root, "", -1, -1, -1, new TlCallbackCtrl::TlText("apple"));
  const wxTreeItemId second = ctrl->AppendItem(root, "", -1, -1, -1, new TlCallbackCtrl::TlText("zebra"));
  EXPECT_EQ(ctrl->GetItemText(first, 1), "x/1apple");
  ctrl->SortChildren(root);
  wxTreeItemIdValue cookie = nullptr;
  EXPECT_EQ(ctrl->GetFirstChild(root, cookie), second) << "the control's own comparison sorts";
  Show();
  Layout();
  EXPECT_GT(static_cast<korTreeListItem*>(first.GetID())->GetWidth(), 0);
}

// ---------------------------------------------------------------------------------------------
// Painting, probed on the screen

class TreeListPaint : public TreeListWindow {
 protected:
  // The screen pixel at a main-window logical point.
  qmtest::Pixel At(const wxPoint& logical) {
    const wxPoint s = Main()->ClientToScreen(Main()->CalcScrolledPosition(logical));
    qmtest::Shot shot(wxRect(s, wxSize(1, 1)));
    return shot.At(0, 0);
  }
  korTreeListItem* Item(const wxString& text) { return static_cast<korTreeListItem*>(Find(text).GetID()); }
  int TextWidth(const wxString& text) {
    wxClientDC dc(Main());
    dc.SetFont(Main()->GetNormalFont());
    return dc.GetTextExtent(text).x;
  }
  wxColour Background() const { return Main()->GetBackgroundColour(); }
  const korThemes::Compare& Colours() const { return korThemes::GetCompare(ThemeLibrary::Get()->GetCurrent()); }
};

TEST_F(TreeListPaint, LabelSelectionIsBehindTheMainTextOnly) {
  Make(wxTR_HIDE_ROOT);
  BuildFlat({"A", "Selected item", "C"});
  ctrl_->SetItemText(Find("Selected item"), 1, "other");
  Show();
  Focus();
  ctrl_->SelectItem(Find("Selected item"));
  Layout();
  korTreeListItem* item = Item("Selected item");
  const int y = item->GetY() + 1;
  const int tw = TextWidth("Selected item");
  const wxColour brush = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  EXPECT_TRUE(At(wxPoint(item->GetTextX() + 1, y)).Near(brush));
  EXPECT_TRUE(At(wxPoint(item->GetTextX() + tw - 2, y)).Near(brush));
  EXPECT_TRUE(At(wxPoint(item->GetTextX() + tw + 2, y)).Near(Background()));
  EXPECT_TRUE(At(wxPoint(item->GetTextX() - 3, y)).Near(Background()));
  EXPECT_TRUE(At(wxPoint(230, y)).Near(Background())) << "other columns keep the background";
  // The layout measured the text as the painting does.
  EXPECT_NEAR(item->GetWidth(), tw + 2, 1);
}

TEST_F(TreeListPaint, FullRowSelectionSpansTheColumns) {
  Make(wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
  BuildFlat({"A", "B", "C"});
  Show();
  Focus();
  ctrl_->SelectItem(Find("B"));
  Layout();
  korTreeListItem* item = Item("B");
  const int y = item->GetY() + 1;
  const wxColour active = korThemes::wxCol(Colours().textActiveLine);
  ASSERT_FALSE(active == Background());
  const int total = Main()->GetTotalColumnWidth();
  for (int x : {0, 100, 300, total - 1}) EXPECT_TRUE(At(wxPoint(x, y)).Near(active, 4)) << x;
  EXPECT_TRUE(At(wxPoint(total + 3, y)).Near(Background(), 4));
  EXPECT_TRUE(At(wxPoint(100, Item("A")->GetY() + 1)).Near(Background(), 4));
}

TEST_F(TreeListPaint, RightAlignedImageAndColumnLines) {
  for (long lines : {0L, static_cast<long>(korTR_COLUMN_LINES)}) {
    SCOPED_TRACE(lines);
    Make(wxTR_HIDE_ROOT | lines);
    ctrl_->SetColumnWidth(1, 100);
    ctrl_->SetColumnAlignment(1, wxALIGN_RIGHT);
    auto* images = new wxImageList(8, 8, false);
    wxImage red(8, 8);
    red.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 0);
    images->Add(wxBitmap(red));
    ctrl_->AssignImageList(images);
    BuildFlat({"A", "B"});
    const wxString text = "forty";
    ctrl_->SetItemText(Find("B"), 1, text);
    ctrl_->SetItemImage(Find("B"), 1, 0);
    Show();
    Layout();
    korTreeListItem* item = Item("B");
    const int cx = 220;
    const int imageX = cx + 2 + (100 - (lines ? 3 : 2) - 10 - TextWidth(text));
    const int iy = item->GetY() + std::max(0, (Main()->GetLineHeight(item) - 8) / 2) + 4;
    EXPECT_TRUE(At(wxPoint(imageX, iy)).Near(*wxRED));
    EXPECT_TRUE(At(wxPoint(imageX + 7, iy)).Near(*wxRED));
    EXPECT_FALSE(At(wxPoint(imageX - 1, iy)).Near(*wxRED));
    EXPECT_FALSE(At(wxPoint(imageX + 8, iy)).Near(*wxRED));
    ctrl_->Destroy();
    ctrl_ = nullptr;
  }
}

TEST_F(TreeListPaint, IndentFollowsTheButtonImages) {
  struct IndentCase {
    int button;
    unsigned indent;
  };
  for (const auto& c : {IndentCase{11, 16}, IndentCase{20, 22}, IndentCase{0, 16}}) {
    SCOPED_TRACE(c.button);
    Make(wxTR_HIDE_ROOT);
    if (c.button) {
      auto* buttons = new wxImageList(c.button, c.button, false);
      wxImage image(c.button, c.button);
      image.SetRGB(wxRect(0, 0, c.button, c.button), 0, 200, 0);
      for (int i = 0; i < 4; ++i) buttons->Add(wxBitmap(image));
      ctrl_->AssignButtonsImageList(buttons);
    } else {
      ctrl_->SetWindowStyle(Main()->GetWindowStyle() | wxTR_HAS_BUTTONS);
    }
    BuildNested();
    Show();
    Layout();
    Layout();  // the second layout places the items with the sizes the first paint measured
    EXPECT_EQ(ctrl_->GetIndent(), c.indent);
    EXPECT_EQ(Item("a1")->GetX() - Item("A")->GetX(), static_cast<int>(c.indent));
    if (c.button) {
      korTreeListItem* a = Item("A");
      const int ymid = a->GetY() + Main()->GetLineHeight(a) / 2;
      EXPECT_TRUE(At(wxPoint(a->GetX() - c.button / 2 + 2 + 1, ymid)).Near(wxColour(0, 200, 0)));
    } else {
      EXPECT_EQ(Main()->GetButtonWidth(), 9);
    }
    ctrl_->Destroy();
    ctrl_ = nullptr;
  }
}

TEST_F(TreeListPaint, FileListingItemShowsTheFileIconTablesIcon) {
  Make(wxTR_HIDE_ROOT);
  auto* images = new wxImageList(16, 16, false);
  wxImage blue(16, 16);
  blue.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 255);
  images->Add(wxBitmap(blue));
  images->Add(wxBitmap(blue));
  ctrl_->AssignImageList(images);
  const wxTreeItemId root = ctrl_->AddRoot("root");
  const wxTreeItemId txt = ctrl_->AppendItem(root, "notes.txt", 1, 0);
  const wxTreeItemId plain = ctrl_->AppendItem(root, "README", 1, 0);
  Show();
  Layout();
  struct IconCase {
    wxTreeItemId item;
    int id;
  };
  const IconCase cases[] = {{txt, wxTheFileIconsTable->GetIconID("txt", wxEmptyString)},
                            {plain, wxFileIconsTable::file}};
  for (const auto& c : cases) {
    korTreeListItem* item = static_cast<korTreeListItem*>(c.item.GetID());
    SCOPED_TRACE(item->GetText(0).ToStdString());
    const wxImage icon = wxTheFileIconsTable->GetSmallImageList()->GetBitmap(c.id).ConvertToImage();
    const int x = item->GetTextX() - 18;  // the image, then the icon 2 pixels after image 1's width
    const wxPoint s = Main()->ClientToScreen(Main()->CalcScrolledPosition(wxPoint(x + 16 + 2, item->GetY())));
    qmtest::Shot shot(wxRect(s, wxSize(16, 16)));
    int opaque = 0, same = 0;
    for (int py = 0; py < 16; ++py)
      for (int px = 0; px < 16; ++px) {
        if (icon.HasAlpha() && icon.GetAlpha(px, py) < 255) continue;
        if (icon.HasMask() && icon.IsTransparent(px, py)) continue;
        ++opaque;
        same += shot.At(px, py).Near(wxColour(icon.GetRed(px, py), icon.GetGreen(px, py), icon.GetBlue(px, py)), 12);
      }
    ASSERT_GT(opaque, 20);
    EXPECT_GT(same, opaque * 9 / 10);
  }
}

TEST_F(TreeListPaint, ThemeSwitchRecoloursHeaderRowsAndScrollBars) {
  Make(wxTR_HIDE_ROOT);
  std::vector<wxString> names;
  for (int i = 0; i < 200; ++i) names.push_back(wxString::Format("row %d", i));
  BuildFlat(names);
  Show();
  Layout();
  auto probe = [this]() {
    korTreeListHeaderWindow* header = ctrl_->GetHeaderWindow();
    const wxPoint h = header->ClientToScreen(wxPoint(200, header->GetSize().y / 2));
    const wxPoint r = Main()->ClientToScreen(wxPoint(500, Main()->GetClientSize().y - 3));
    GtkWidget* bar = kor::ScrollBarWidget(Main(), wxVERTICAL);
    const wxRect br = bar ? qmtest::ScreenRect(bar) : wxRect();
    return std::vector<qmtest::Pixel>{qmtest::Shot(wxRect(h, wxSize(1, 1))).At(0, 0),
                                      qmtest::Shot(wxRect(r, wxSize(1, 1))).At(0, 0),
                                      qmtest::Shot(wxRect(br.x + 1, br.y + br.height - 3, 1, 1)).At(0, 0)};
  };
  const std::vector<qmtest::Pixel> before = probe();
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  korThemes::ThemableControl::ApplyThemes();
  qmtest::Settle(500);
  const std::vector<qmtest::Pixel> after = probe();
  const korThemes::Theme& light = *ThemeLibrary::Get()->GetCurrent();
  const wxColour back = korThemes::wxCol(light.windowLayout.dockableWindowBackground.GetColor());
  EXPECT_TRUE(after[1].Near(back)) << "rows";
  EXPECT_TRUE(after[2].Near(back)) << "scroll bar trough";
  EXPECT_TRUE(kor::IsScrollBarThemed(Main(), wxVERTICAL));
  EXPECT_FALSE(after[0] == before[0]) << "header";
  const korThemes::Gradient& g = light.windowLayout.headerBackgroundGradient.GetGradient();
  const wxColour s = korThemes::wxCol(g.start), f = korThemes::wxCol(g.finish);
  EXPECT_GE(after[0].g, std::min(s.Green(), f.Green()) - 2);
  EXPECT_LE(after[0].g, std::max(s.Green(), f.Green()) + 2);
}

// Sizes past the old 8- and 16-bit fields: a row taller than 255 pixels, a label wider than
// 32,767 pixels.
TEST_F(TreeListPaint, TallRowsAndWideItems) {
  Make(wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxTR_HAS_VARIABLE_ROW_HEIGHT);
  BuildFlat({"A", "tall", "C"});
  wxFont big = Main()->GetNormalFont();
  big.SetPixelSize(wxSize(0, 280));
  ctrl_->SetItemFont(Find("tall"), big);
  Show();
  Focus();
  ctrl_->SelectItem(Find("tall"));
  Layout();
  korTreeListItem* tall = Item("tall");
  EXPECT_GT(Main()->GetLineHeight(tall), 255);
  EXPECT_EQ(Item("C")->GetY(), tall->GetY() + Main()->GetLineHeight(tall));
  const wxColour active = korThemes::wxCol(Colours().textActiveLine);
  EXPECT_TRUE(At(wxPoint(5, tall->GetY() + 270)).Near(active, 4)) << "the selection fills the whole tall row";
  EXPECT_TRUE(At(wxPoint(5, Item("C")->GetY() + 1)).Near(Background(), 4));
  ctrl_->Destroy();
  ctrl_ = nullptr;

  Make(wxTR_HIDE_ROOT);
  ctrl_->SetColumnWidth(0, 60000);
  BuildFlat({"A", "B"});
  const wxString wide(wxUniChar('W'), 4000);
  const wxTreeItemId b = Find("B");
  ctrl_->SetItemText(b, 0, wide);
  Show();
  Focus();
  ctrl_->SelectItem(b);
  Layout();
  korTreeListItem* item = static_cast<korTreeListItem*>(b.GetID());
  ASSERT_GT(item->GetWidth(), 32767);
  int ux = 0, uy = 0;
  Main()->GetScrollPixelsPerUnit(&ux, &uy);
  ASSERT_GT(ux, 0);
  const int target = item->GetTextX() + 40000;
  ASSERT_LT(target, item->GetTextX() + TextWidth(wide));
  Main()->Scroll(target / ux - 5, -1);
  Layout();
  const wxColour brush = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  qmtest::ScreenshotIfAsked();
  EXPECT_TRUE(At(wxPoint(target, item->GetY() + 1)).Near(brush)) << "selection 40,000 pixels along the label";
  int flags = 0, column = -1;
  const wxPoint client = Main()->CalcScrolledPosition(wxPoint(target, item->GetY() + 3));
  EXPECT_EQ(Main()->HitTest(client, flags, column), b);
  EXPECT_TRUE(flags & wxTREE_HITTEST_ONITEMLABEL);
}

// Very many items: layout once, then every paint draws only the rows it shows.
TEST_F(TreeListPaint, ManyItemsPaintOnlyTheVisibleRows) {
  Make(wxTR_HIDE_ROOT);
  const wxTreeItemId root = ctrl_->AddRoot("root");
  for (int f = 0; f < 100; ++f) {
    const wxTreeItemId folder = ctrl_->AppendItem(root, wxString::Format("folder %d", f));
    for (int i = 0; i < 1000; ++i) ctrl_->AppendItem(folder, wxString::Format("item %d.%d", f, i));
  }
  ctrl_->ExpandAll(root);
  // The first layout measures every text once.
  const auto f0 = std::chrono::steady_clock::now();
  Main()->DoIdle();
  const auto f1 = std::chrono::steady_clock::now();
  Show();
  Main()->MarkDirty();
  const auto t0 = std::chrono::steady_clock::now();
  Main()->DoIdle();
  const auto t1 = std::chrono::steady_clock::now();
  const int line = Main()->TWx_GetTreeLineHeight();
  const int rows = Main()->GetClientSize().y / line + 2;
  for (const char* target : {"item 50.500", "item 99.999", "folder 0"}) {
    SCOPED_TRACE(target);
    ctrl_->EnsureVisible(Find(target));
    Main()->Refresh();
    const auto p0 = std::chrono::steady_clock::now();
    Main()->Update();
    const auto p1 = std::chrono::steady_clock::now();
    EXPECT_GT(Main()->GetPaintedRowCount(), 5u);
    EXPECT_LE(Main()->GetPaintedRowCount(), static_cast<unsigned long>(rows))
        << "line " << line << " client " << Main()->GetClientSize().y << " now " << Main()->TWx_GetTreeLineHeight();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(p1 - p0).count(), 250);
    std::printf("%s: %lu rows painted in %lld us\n", target, Main()->GetPaintedRowCount(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(p1 - p0).count()));
  }
  // A scroll-bar step moves one row, and the header follows sideways scrolling.
  int sx = 0, sy = 0;
  Main()->GetViewStart(&sx, &sy);
  wxScrollWinEvent step(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
  step.SetEventObject(Main());
  Main()->GetEventHandler()->ProcessEvent(step);
  int sx2 = 0, sy2 = 0;
  Main()->GetViewStart(&sx2, &sy2);
  EXPECT_EQ(sy2, sy + 1);
  // Texts measured once are not measured again by the next layout.
  Main()->MarkDirty();
  const auto t2 = std::chrono::steady_clock::now();
  Main()->DoIdle();
  const auto t3 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) {
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
  };
  std::printf("layout of %zu items: measuring %lld ms, again %lld ms and %lld ms\n", ctrl_->GetCount(), ms(f0, f1),
              ms(t0, t1), ms(t2, t3));
  EXPECT_LT(ms(t2, t3), 300);
  // A changed text is measured again.
  const wxTreeItemId item = Find("item 0.0");
  const int before = static_cast<korTreeListItem*>(item.GetID())->GetWidth();
  ctrl_->SetItemText(item, 0, "item 0.0 with a much longer text than before");
  Main()->DoIdle();
  EXPECT_GT(static_cast<korTreeListItem*>(item.GetID())->GetWidth(), before + 50);
}

}  // namespace
