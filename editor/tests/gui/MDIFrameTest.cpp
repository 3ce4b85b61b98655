// The main window's frame layer on screen: real documents in document tabs, Control+Tab through
// the keyboard, the window commands' enabling, the tab behaviours (left neighbour after a close,
// double-click close, sorting, the context menu), the routing order of commands, undo in a field
// with its own undo list, and the split panes of a document tab.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/eventfilter.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "AuiTabCtrl.h"
#include "MDIFrameHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmMDIClientWindow.h"
#include "qmSplitterWindow.h"

namespace {

using namespace mdifake;

// The tests address tabs by position in this list, so its order matters: index 2 is BSD. The files
// have to exist on the machine, because OpenLicences asserts that each one opens.
const char* const kLicences[] = {"/usr/share/common-licenses/Apache-2.0", "/usr/share/common-licenses/Artistic",
                                 "/usr/share/common-licenses/BSD", "/usr/share/common-licenses/CC0-1.0"};
// Each title ends in a space because Titles() and Recency() put a space after every name.
// Selected() returns the bare title, which is why comparisons against these constants add " "
// first.
const char* const kA = "Apache-2.0 ";
const char* const kB = "Artistic ";
const char* const kC = "BSD ";
const char* const kD = "CC0-1.0 ";

// Joins without a separator, since each constant brings its own trailing space: S({kB, kA}) is
// "Artistic Apache-2.0 ".
std::string S(std::initializer_list<const char*> names) {
  std::string s;
  for (const char* n : names) s += n;
  return s;
}

// What the application's event filter and key table do for the frame: every key event is
// reported to it, and Control+Tab / Control+Shift+Tab run the two recency commands.
class KeyRoute : public wxEventFilter {
 public:
  // The filter is registered for the whole application and sees events before any window does.
  // Declare a KeyRoute after the Window whose frame it points to, so that it is destroyed and
  // unregistered first.
  explicit KeyRoute(qmMDIParentFrame* frame) : frame_(frame) { wxEvtHandler::AddFilter(this); }
  ~KeyRoute() override { wxEvtHandler::RemoveFilter(this); }
  // Event_Skip lets the event go on to its window as usual. Event_Processed ends its handling
  // here, so the focused control does not also act on the Tab.
  int FilterEvent(wxEvent& event) override {
    const wxEventType t = event.GetEventType();
    if (t != wxEVT_KEY_DOWN && t != wxEVT_KEY_UP) return Event_Skip;
    auto& key = static_cast<wxKeyEvent&>(event);
    // Reported before the Tab check and for both directions, so the frame hears of the Tab press
    // itself and of the later release of Control.
    frame_->KeyNotification(key);
    if (t == wxEVT_KEY_DOWN && key.GetKeyCode() == WXK_TAB && key.GetModifiers() & wxMOD_CONTROL) {
      // Control alone picks the previous document. Any further modifier beside it, such as Shift,
      // makes the comparison false and picks the next one.
      const int id = key.GetModifiers() == wxMOD_CONTROL ? ID_PREVACTIVEDOCUMENT : ID_NEXTACTIVEDOCUMENT;
      wxCommandEvent command(wxEVT_MENU, id);
      frame_->GetEventHandler()->ProcessEvent(command);
      return Event_Processed;
    }
    return Event_Skip;
  }

 private:
  qmMDIParentFrame* frame_;
};

// GetSetEnabled tells that some handler decided, GetEnabled tells what it decided. A false result
// therefore also covers a command that no handler answered for.
bool CommandEnabled(qmMDIParentFrame* frame, int id) {
  wxUpdateUIEvent update(id);
  update.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(update);
  return update.GetSetEnabled() && update.GetEnabled();
}

// The count may be at most 4, the length of kLicences. ASSERT_NE needs a void function and on
// failure returns from this helper alone, so the calling test carries on. The document opened last
// ends up selected.
void OpenLicences(Window& w, int count = 4) {
  for (int i = 0; i < count; ++i) ASSERT_NE(w.Open(kLicences[i]), nullptr);
}

TEST(MDIFrame, ControlTabThroughTheKeyboardWalksAndCommits) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  Window w;
  KeyRoute route(w.frame);
  OpenLicences(w);
  ASSERT_EQ(w.Titles(), S({kA, kB, kC, kD}));
  // The recency order runs from the oldest to the most recent, so after opening it equals the tab
  // order and the selected document stands last.
  ASSERT_EQ(w.Recency(), S({kA, kB, kC, kD}));
  qmtest::ShowOnScreen(w.frame);
  qmtest::FocusOn(w.Views()[3]->GetActivePane());
  ASSERT_EQ(w.Selected() + " ", kD);

  // Control stays down across the three Tabs, so they make one walk back from CC0-1.0 over BSD and
  // Artistic to Apache-2.0. Were the order rewritten at each Tab, the walk would swap between the
  // last two documents and end on BSD.
  qmtest::Run({"xdotool", "keydown", "ctrl", "key", "Tab", "Tab", "Tab", "keyup", "ctrl"});
  // The keys arrive through the window system some time after xdotool returns, so the event loop
  // has to run until the order changes. On the release only the reached document moves to the end:
  // A B C D becomes B C D A.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return w.Recency() == S({kB, kC, kD, kA}); }, std::chrono::seconds(3)))
      << w.Recency();
  EXPECT_EQ(w.Selected() + " ", kA);
  EXPECT_EQ(wxWindow::FindFocus(), w.Views()[0]->GetActivePane()) << "the reached tab's pane has the focus";
  qmtest::ScreenshotIfAsked();

  // One Control+Tab toggles the two most recent documents, and back.
  for (const char* expected : {kD, kA}) {
    qmtest::Run({"xdotool", "key", "ctrl+Tab"});
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return w.Selected() + " " == expected; }, std::chrono::seconds(3)));
    // The selection changes on the Tab press, while the release of Control may still be on its
    // way. Without this pause the next round could start inside the same walk.
    qmtest::Settle(100);
  }
  // Two toggles cancel out: B C D A becomes B C A D on the first and B C D A again on the second.
  EXPECT_EQ(w.Recency(), S({kB, kC, kD, kA}));
  // Control+Shift+Tab: the least recent document comes forward, the most recent goes last.
  qmtest::Run({"xdotool", "key", "ctrl+shift+Tab"});
  // The two ends of the order change places and the middle stays: B C D A becomes A C D B, with
  // Artistic now the most recent.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return w.Recency() == S({kA, kC, kD, kB}); }, std::chrono::seconds(3)))
      << w.Recency();
  EXPECT_EQ(w.Selected() + " ", kB);
}

TEST(MDIFrame, WindowCommandsNeedTwoDocumentsAndStepThroughTabs) {
  Window w;
  const int ids[] = {ID_NEXTACTIVEDOCUMENT, ID_PREVACTIVEDOCUMENT, ID_NEXTWINDOW, ID_PREVWINDOW};
  // An update event is answered without the command being run, so these checks leave the tabs as
  // they are.
  for (int id : ids) EXPECT_FALSE(CommandEnabled(w.frame, id)) << id << " without documents";
  OpenLicences(w, 1);
  for (int id : ids) EXPECT_FALSE(CommandEnabled(w.frame, id)) << id << " with one document";
  ASSERT_NE(w.Open(kLicences[1]), nullptr);
  ASSERT_NE(w.Open(kLicences[2]), nullptr);
  for (int id : ids) EXPECT_TRUE(CommandEnabled(w.frame, id)) << id << " with three documents";
  // Next and previous window step through the tab order, wrapping, and leave the recency order.
  std::string walked;
  // The walk starts at BSD, the tab opened last. Next wraps round to Apache-2.0 and then reaches
  // Artistic; previous goes back to Apache-2.0 and wraps to BSD.
  for (int id : {ID_NEXTWINDOW, ID_NEXTWINDOW, ID_PREVWINDOW, ID_PREVWINDOW}) {
    wxCommandEvent command(wxEVT_MENU, id);
    w.frame->GetEventHandler()->ProcessEvent(command);
    walked += w.Selected() + " ";
  }
  EXPECT_EQ(walked, S({kA, kB, kA, kC}));
  // A pane taking the focus brings its tab forward.
  wxChildFocusEvent focus(w.Views()[1]->GetActivePane());
  // The event is handed to the client window directly, so no real focus is needed. BSD was
  // selected after the walk, which makes the change to Artistic visible.
  w.Client()->GetEventHandler()->ProcessEvent(focus);
  EXPECT_EQ(w.Selected() + " ", kB);
}

TEST(MDIFrame, LeftNeighbourAfterCloseOnlyForTheClosedSelectedTab) {
  qmConfig* c = qmConfig::Instance();
  // With tabs A B C D and C closing, the setting on selects B and off selects D. The first tab has
  // no left neighbour, so closing it selects B either way.
  struct Case {
    bool left;
    int closed;             // the selected tab that closes
    const char* selected;   // the tab selected afterwards
  } cases[] = {
      {true, 2, kB}, {false, 2, kD}, {true, 0, kB}, {false, 0, kB}, {true, 3, kC},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.left << " " << k.closed);
    // The configuration is one object shared by all tests, so each case sets the value it needs
    // before its window is built.
    c->leftAfterClose = k.left;
    Window w;
    OpenLicences(w);
    // Opening leaves CC0-1.0 selected, so the tab has to be activated first for its close to count
    // as closing the selected one.
    w.Frame(k.closed)->Activate();
    w.Frame(k.closed)->Close();
    EXPECT_EQ(w.Selected() + " ", k.selected);
  }
  // Closing a tab that is not selected leaves no mark on the next selection.
  c->leftAfterClose = true;
  Window w;
  OpenLicences(w);
  w.Frame(1)->Close();  // Artistic, while CC0-1.0 is selected
  EXPECT_EQ(w.Selected() + " ", kD);
  // After the close index 1 means BSD, since the tabs behind Artistic moved up by one.
  w.Frame(1)->Activate();
  EXPECT_EQ(w.Selected() + " ", kC);
  // Put back because the configuration outlives this test and later ones read the same object.
  c->leftAfterClose = false;
}

TEST(MDIFrame, DoubleClickClosesThroughTheView) {
  qmConfig* c = qmConfig::Instance();
  // A close needs the setting on, the view's consent and an index that names a tab. With two tabs,
  // 5 lies past the end and -1 is no tab, so both leave the count at 2.
  struct Case {
    bool setting;
    bool viewAllows;
    int index;
    size_t tabsLeft;
  } cases[] = {{true, true, 1, 1}, {true, false, 1, 2}, {false, true, 1, 2}, {true, true, 5, 2}, {true, true, -1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.setting << k.viewAllows << k.index);
    c->dblClickCloseTab = k.setting;
    Window w;
    OpenLicences(w, 2);
    for (PaneView* v : w.Views()) v->allowClose = k.viewAllows;
    // The notebook's double-click event is made by hand, so the index can be one that no real
    // click would deliver.
    wxAuiNotebookEvent click(korEVT_AUINOTEBOOK_TAB_DCLICK, w.Client()->GetId());
    click.SetSelection(k.index);
    click.SetEventObject(w.Client());
    w.Client()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(w.Client()->GetPageCount(), k.tabsLeft);
    // The recency list has to shrink along with the pages, or a later walk could reach a frame
    // that is gone.
    EXPECT_EQ(w.frame->GetLastActiveFrames().size(), k.tabsLeft);
    // The views consent again before w goes out of scope, so none still refuses a close while the
    // window is torn down.
    for (PaneView* v : w.Views()) v->allowClose = true;
  }
  c->dblClickCloseTab = false;
}

TEST(MDIFrame, SortingKeepsEveryTabTheSelectionAndEqualTitlesInOrder) {
  const std::string dir = qmtest::MakeTempDir("sort");
  Window w;
  // A.txt and a.txt differ only in letter case and need a case-sensitive file system to exist side
  // by side. A.txt is opened first and has to stay first.
  for (const char* name : {"b.txt", "A.txt", "a.txt"}) {
    qmtest::WriteFile(dir + "/" + name, std::string(name) + "\n");
    ASSERT_NE(w.Open(dir + "/" + name), nullptr);
  }
  // Selecting A.txt shows that the selection follows the document: it moves from index 1 to index
  // 0 and stays selected.
  w.Frame(1)->Activate();  // A.txt
  // The second round sorts tabs that are already in order, which must neither reverse them nor
  // swap the two equal titles.
  for (int round = 0; round < 2; ++round) {
    wxCommandEvent sort(wxEVT_MENU, ID_FILETABS_SORT_FILE_TABS);
    w.frame->GetEventHandler()->ProcessEvent(sort);
    EXPECT_EQ(w.Titles(), "A.txt a.txt b.txt ") << "round " << round;
    EXPECT_EQ(w.Selected(), "A.txt");
  }
  EXPECT_EQ(w.frame->GetLastActiveFrames().size(), 3u);
}

TEST(MDIFrame, TabContextMenuFollowsSettingsAndTheFileTabsModel) {
  qmConfig* c = qmConfig::Instance();
  Window w;
  OpenLicences(w, 2);
  struct Model : qmContextMenuModel {
    qmMenuModelNode root;
    wxString name;
    const qmMenuModelNode* GetViewPopupMenu() override { return &root; }
    void SetPopupMenuName(const wxString& n) override { name = n; }
  } model;
  // A kind of 0 makes a plain item; 'C' makes one that can be checked, as the Undo entry shows
  // further down.
  auto item = [](const char* name, const char* label, wxChar kind = 0) {
    qmMenuModelNode n;
    n.style = "Item";
    n.name = name;
    n.label = label;
    n.kind = kind;
    return n;
  };
  // A menu under another label comes first, so the test fails if the frame takes the first menu
  // instead of looking for "File Tabs".
  qmMenuModelNode other;
  other.style = "Menu";
  other.label = "Edit";
  other.children = {item("ID_EDIT_UNDO", "Undo")};
  qmMenuModelNode tabs;
  tabs.style = "Menu";
  tabs.label = "File Tabs";
  qmMenuModelNode sub;
  sub.style = "Menu";
  sub.label = "More";
  sub.children = {item("ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH", "Open File Path to This File")};
  qmMenuModelNode sep;
  sep.style = "Sep";
  // The convert entry is a placeholder at whose position the encoding submenus appear. Redo stands
  // behind it to show that the rest of the level is left out.
  tabs.children = {item("ID_EDIT_UNDO", "Undo", 'C'), sub, sep, item("ID_FILE_CONVERT_START", "Convert"),
                   item("ID_EDIT_REDO", "Redo after the conversions")};
  model.root.children = {other, tabs};

  // Without a model: only the fixed items, marked as the settings say.
  struct Case {
    // The third value is the id expected to carry the mark. Row state 7 lies outside 0 to 2 and
    // falls back to the single scrollable line.
    int rows, orientation, checked;
  } cases[] = {{0, 0, ID_FILETABS_SINGLE_SCROLLABLE_LINE},
               {1, 1, ID_FILETABS_SINGLE_DROPDOWN_LINE},
               {2, 0, ID_FILETABS_MULTIPLE_LINE},
               {7, 1, ID_FILETABS_SINGLE_SCROLLABLE_LINE}};
  for (const Case& k : cases) {
    c->fileTabsRowState = k.rows;
    c->fileTabsOrientation = k.orientation;
    // BuildTabMenu hands the menu over to the caller, hence the unique_ptr.
    std::unique_ptr<wxMenu> menu(w.frame->BuildTabMenu(0));
    EXPECT_EQ(menu->GetMenuItemCount(), 9u);
    for (int id : {ID_FILETABS_SINGLE_SCROLLABLE_LINE, ID_FILETABS_SINGLE_DROPDOWN_LINE, ID_FILETABS_MULTIPLE_LINE})
      EXPECT_EQ(menu->IsChecked(id), id == k.checked) << k.rows << " " << id;
    EXPECT_EQ(menu->IsChecked(ID_FILETABS_TOPBOTTOMTOGGLE), k.orientation == 1);
    EXPECT_EQ(w.Selected() + " ", kA) << "the clicked tab comes forward";
    // The other tab is brought forward again, so that the next round can show once more that
    // building the menu for tab 0 selects it.
    w.Frame(1)->Activate();
  }
  c->fileTabsRowState = c->fileTabsOrientation = 0;

  // With the user's "File Tabs" menu: its items first, the conversions ending that level.
  w.frame->SetContextMenuModel(&model);
  // This value is what disables the open-file-path item checked below; it is reset at the end of
  // the test.
  c->directoryUsage = 1;
  std::unique_ptr<wxMenu> menu(w.frame->BuildTabMenu(-1));
  EXPECT_EQ(model.name, "File Tabs");
  std::vector<wxMenuItem*> items;
  for (wxMenuItem* entry : menu->GetMenuItems()) items.push_back(entry);
  ASSERT_GE(items.size(), 5u);
  // The line terminator submenu stands ahead of the user's own items, although the convert entry
  // comes fourth in the definition. Undo, the first item defined, therefore sits at index 1.
  EXPECT_EQ(items[0]->GetItemLabelText(), "Line Terminator");
  ASSERT_NE(items[0]->GetSubMenu(), nullptr);
  EXPECT_EQ(items[0]->GetSubMenu()->GetMenuItemCount(), 3u);
  EXPECT_NE(items[0]->GetSubMenu()->FindItem(ID_FILE_CONVERT_TOCR), nullptr);
  EXPECT_EQ(items[1]->GetItemLabelText(), "Undo");
  EXPECT_TRUE(items[1]->IsCheckable());
  ASSERT_NE(items[2]->GetSubMenu(), nullptr);
  wxMenuItem* path = items[2]->GetSubMenu()->FindItem(ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH);
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(path->IsEnabled()) << "disabled while DirectoryUsage is 1";
  EXPECT_TRUE(items[3]->IsSeparator());
  size_t encodingGroups = 0;
  size_t i = 4;
  // Counts the run of submenus from index 4 on and stops at the first plain entry, so the test
  // does not depend on the exact number of encoding groups.
  for (; i < items.size() && items[i]->GetSubMenu(); ++i) ++encodingGroups;
  EXPECT_GT(encodingGroups, 3u);
  EXPECT_EQ(menu->FindItem(ID_EDIT_REDO), nullptr) << "nothing after the conversions entry";
  // The 4 are the line terminator submenu, Undo, the "More" submenu and the separator. The 9 are
  // the fixed items already counted without a model.
  EXPECT_EQ(menu->GetMenuItemCount(), 4 + encodingGroups + 9);
  c->directoryUsage = 0;
}

// ---- routing ----

std::vector<std::string> routeSeen;
int routeTaker = -1;  // index of the handler that takes the command
constexpr int kProbe = 31990;
// The values follow the expected route, so each one is also the index of its handler's name in the
// list the test compares with.
enum { kDoc, kView, kManager, kFrameBound, kFrameTable };

// Records the visit, then skips unless this handler is the taker. A skipped event travels on to
// the next handler; with routeTaker at -1 it passes through all of them.
void See(wxCommandEvent& event, int who, const char* name) {
  routeSeen.push_back(name);
  if (who != routeTaker) event.Skip();
}

class RouteDoc : public wxDocument {
 public:
  // Counts redo as well, since the event table sends the undo ids and ID_EDIT_REDO to the same
  // method.
  int undos = 0;
  void OnProbe(wxCommandEvent& e) { See(e, kDoc, "document"); }
  void OnUndo(wxCommandEvent&) { ++undos; }
  wxDECLARE_EVENT_TABLE();
};
wxBEGIN_EVENT_TABLE(RouteDoc, wxDocument)
  EVT_MENU(kProbe, RouteDoc::OnProbe)
  EVT_MENU(wxID_UNDO, RouteDoc::OnUndo)
  EVT_MENU(ID_EDIT_UNDO, RouteDoc::OnUndo)
  EVT_MENU(ID_EDIT_REDO, RouteDoc::OnUndo)
wxEND_EVENT_TABLE()

class RouteView : public wxView {
 public:
  // wxView declares OnDraw pure virtual, so the class needs a body even though nothing is drawn.
  void OnDraw(wxDC*) override {}
  void OnProbe(wxCommandEvent& e) { See(e, kView, "view"); }
  wxDECLARE_EVENT_TABLE();
};
wxBEGIN_EVENT_TABLE(RouteView, wxView)
  EVT_MENU(kProbe, RouteView::OnProbe)
wxEND_EVENT_TABLE()

class RouteManager : public qmDocManager {
 public:
  void OnProbe(wxCommandEvent& e) { See(e, kManager, "manager"); }
  wxDECLARE_EVENT_TABLE();
};
wxBEGIN_EVENT_TABLE(RouteManager, qmDocManager)
  EVT_MENU(kProbe, RouteManager::OnProbe)
wxEND_EVENT_TABLE()

class RouteFrame : public qmMDIParentFrame {
 public:
  // This handler sits in the static event table, while the test also binds one at run time.
  // wxWidgets tries bound handlers before the table, so both positions on the route can be told
  // apart.
  void OnProbe(wxCommandEvent& e) { See(e, kFrameTable, "frame table"); }
  wxDECLARE_EVENT_TABLE();
};
wxBEGIN_EVENT_TABLE(RouteFrame, qmMDIParentFrame)
  EVT_MENU(kProbe, RouteFrame::OnProbe)
wxEND_EVENT_TABLE()

// A text field with its own undo list.
class UndoField : public wxTextCtrl, public qmOwnUndoField {
 public:
  explicit UndoField(wxWindow* parent) : wxTextCtrl(parent, wxID_ANY, "typed") {}
  int undos = 0, redos = 0;
  void OnUndo(wxCommandEvent& e) override {
    // The command is sent with the frame as its event object, so the frame has to put the field in
    // its place before calling here.
    EXPECT_EQ(e.GetEventObject(), this);
    ++undos;
  }
  void OnRedo(wxCommandEvent&) override { ++redos; }
};

TEST(MDIFrame, CommandsTakeTheRouteThroughManagerViewAndDocumentFirst) {
  docfake::Links links;
  auto* manager = new RouteManager;
  auto* frame = new RouteFrame;
  frame->Create(manager, nullptr, wxID_ANY, "route", wxPoint(0, 0), wxSize(500, 300));
  frame->Bind(wxEVT_MENU, [](wxCommandEvent& e) { See(e, kFrameBound, "frame bound"); }, kProbe);
  auto* doc = new RouteDoc;
  manager->AddDocument(doc);
  auto* view = new RouteView;
  view->SetDocument(doc);
  // The names in routing order, indexed by the enum above.
  const std::vector<std::string> all = {"document", "view", "manager", "frame bound", "frame table"};

  // Starts each probe with an empty record. The result is true when some handler kept the event,
  // false when all of them skipped it.
  auto send = [&](int t) {
    routeSeen.clear();
    routeTaker = t;
    wxCommandEvent probe(wxEVT_MENU, kProbe);
    probe.SetEventObject(frame);
    return frame->GetEventHandler()->ProcessEvent(probe);
  };
  // One document: its first view is the current one for the manager.
  for (int t = kDoc; t <= kFrameTable; ++t) {
    EXPECT_TRUE(send(t));
    // Only the handlers up to the taker may have run: for kManager, which is 2, the first three
    // names are expected.
    EXPECT_EQ(routeSeen, std::vector<std::string>(all.begin(), all.begin() + t + 1)) << "routeTaker " << t;
  }
  EXPECT_FALSE(send(-1));
  EXPECT_EQ(routeSeen, all);
  // A second document without a current view: the manager offers the command to no view.
  auto* second = new RouteDoc;
  manager->AddDocument(second);
  // With one document wxDocManager can take its first view as the current one. With two it needs
  // an activated view, so view and document drop out of the route.
  send(-1);
  EXPECT_EQ(routeSeen, std::vector<std::string>({"manager", "frame bound", "frame table"}));
  // The qualified name calls the wxWidgets base version directly, past any override, and just sets
  // the current view.
  manager->wxDocManager::ActivateView(view, true);
  send(-1);
  EXPECT_EQ(routeSeen, all);

  // Undo and redo go to the focused field with its own undo list, never to the document.
  auto* field = new UndoField(frame);
  auto* plain = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 40));
  qmtest::ShowOnScreen(frame);
  struct Case {
    wxWindow* focus;
    int id;
    // The counts are running totals over all rows, so the rows depend on their order. The fourth
    // row expects 2 and 2 after two undos and two redos.
    int fieldUndos, fieldRedos, docUndos;
  } cases[] = {
      {field, wxID_UNDO, 1, 0, 0}, {field, ID_EDIT_UNDO, 2, 0, 0}, {field, wxID_REDO, 2, 1, 0},
      {field, ID_EDIT_REDO, 2, 2, 0}, {plain, wxID_UNDO, 2, 2, 1}, {plain, ID_EDIT_REDO, 2, 2, 2},
  };
  for (const Case& k : cases) {
    // The real focus decides who gets the command. The plain control has no undo list of its own,
    // so its commands reach the document through the view activated above.
    qmtest::FocusOn(k.focus, 50);
    wxCommandEvent undo(wxEVT_MENU, k.id);
    undo.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(undo));
    EXPECT_EQ(field->undos, k.fieldUndos) << k.id;
    EXPECT_EQ(field->redos, k.fieldRedos) << k.id;
    EXPECT_EQ(doc->undos, k.docUndos) << k.id;
  }

  // Once the frame is destroyed nothing reaches the manager any more.
  frame->Destroy();
  // Destroy on a top-level window only schedules the deletion, so the pointer may still be read
  // here. Settle then runs the loop that deletes the frame.
  EXPECT_EQ(frame->GetDocManager(), nullptr);
  qmtest::Settle(50);
  // The view goes before the manager, because its destructor still works with the document and the
  // manager.
  delete view;
  second->Modify(false);
  delete manager;
}

// ---- split panes ----

TEST(MDIFrame, SplitsToggleResplitAndDropTheUnfocusedPane) {
  qmConfig* c = qmConfig::Instance();
  // Run with the map setting on and off, to tell apart a map hidden by the split from one switched
  // off by the user.
  for (bool docMap : {true, false}) {
    SCOPED_TRACE(docMap);
    c->displayDocMap = docMap;
    Window w;
    OpenLicences(w, 1);
    qmtest::ShowOnScreen(w.frame, 100);
    qmMDIChildFrame* f = w.Frame(0);
    auto* v = static_cast<PaneView*>(f->GetView());
    qmSplitterWindow* splitter = f->GetSplitter();
    qmTextCtrl* first = v->active;

    // Horizontal: a new second pane below, which takes the focus; the map is hidden.
    f->OnSplitWindow(1);
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_HORIZONTAL);
    // The modes the panes were created with: 0 for the single pane made on opening, 1 for the one
    // added by the horizontal split.
    EXPECT_EQ(v->createdModes, std::vector<int>({0, 1}));
    qmTextCtrl* second = v->panes[1];
    EXPECT_EQ(v->active, second);
    EXPECT_FALSE(v->docMap);
    EXPECT_EQ(splitter->GetWindow1(), first);
    EXPECT_EQ(second->GetMinSize(), wxSize(100, 50));
    // Horizontal again: one pane, the active one stays, the map as the setting says.
    f->OnSplitWindow(1);
    // Asking for the mode already in use removes the split. The second pane had the focus, so it
    // survives and moves to index 0, while the first one goes.
    EXPECT_FALSE(splitter->IsSplit());
    ASSERT_EQ(v->panes.size(), 1u);
    EXPECT_EQ(v->panes[0], second);
    EXPECT_EQ(v->docMap, docMap);

    // Horizontal then vertical: a vertical split with a freshly made second pane.
    f->OnSplitWindow(1);
    qmTextCtrl* below = v->panes[1];
    // Mode 2 asks for a vertical split. Coming from a horizontal one, it changes the split in one
    // call instead of only removing it.
    f->OnSplitWindow(2);
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(v->createdModes.back(), 2);
    EXPECT_EQ(v->panes.size(), 2u);
    EXPECT_EQ(v->panes[0], below) << "the active pane stays, the other goes";
    EXPECT_NE(v->panes[1], below);
    EXPECT_EQ(v->active, v->panes[1]);
    qmtest::Settle(200);
    if (docMap) qmtest::ScreenshotIfAsked();

    // A sash double-click drops the pane without the focus.
    qmTextCtrl* kept = v->active;
    wxSplitterEvent dclick(wxEVT_SPLITTER_DOUBLECLICKED, splitter);
    // The active pane is the second one here, so the first is dropped.
    splitter->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_FALSE(splitter->IsSplit());
    ASSERT_EQ(v->panes.size(), 1u);
    EXPECT_EQ(v->panes[0], kept);
    // The kept pane has to move into the splitter's first place, which is the one an unsplit
    // splitter shows.
    EXPECT_EQ(splitter->GetWindow1(), kept);
  }
  c->displayDocMap = true;
}

TEST(MDIFrame, SavedVerticalSplitReopensSplit) {
  Window w;
  OpenLicences(w, 1);
  qmMDIChildFrame* f = w.Frame(0);
  auto* v = static_cast<PaneView*>(f->GetView());
  FILESTATE state;
  state.splitMode = 2;
  // A saved mode of 2 must lead to the same result as the split command: a second pane created
  // with mode 2 beside the one made on opening.
  f->OnSplitRestore(state, {});
  ASSERT_TRUE(f->GetSplitter()->IsSplit());
  EXPECT_EQ(f->GetSplitter()->GetSplitMode(), wxSPLIT_VERTICAL);
  EXPECT_EQ(v->calls.back(), "restore 2");
  EXPECT_EQ(v->createdModes, std::vector<int>({0, 2}));
}

TEST(MDIFrame, ClosingOneOfTwoViewsPostsTheFrameTitles) {
  Window w;
  qmDocument* doc = w.Open(kLicences[0]);
  ASSERT_NE(doc, nullptr);
  // A second view of the same document in a tab of its own.
  auto* second = new PaneView;
  // OnCreate gives this view a tab of its own, so the document now has two tabs and either can
  // close without closing the document.
  second->SetDocument(doc);
  second->OnCreate(doc, 0);
  ASSERT_EQ(w.Client()->GetPageCount(), 2u);
  // Derived from wxEvtHandler so that its method can be bound to the application, where the frame
  // titles event arrives.
  struct Recorder : wxEvtHandler {
    std::vector<wxString> posted;
    void On(wxCommandEvent& e) { posted.push_back(e.GetString()); }
  } recorder;
  std::vector<wxString>& posted = recorder.posted;
  wxTheApp->Bind(qmEVT_UPDATE_FRAME_TITLES, &Recorder::On, &recorder);
  // A refusing view keeps its tab.
  second->allowClose = false;
  w.Frame(1)->Close();
  EXPECT_EQ(w.Client()->GetPageCount(), 2u);
  second->allowClose = true;
  w.Frame(1)->Close();
  qmtest::Settle(50);
  // Exactly one entry covers both attempts: the refused close posted nothing and the accepted one
  // posted the file name. The event is queued, hence the settling before this check.
  EXPECT_EQ(posted, std::vector<wxString>({doc->GetFilename()}));
  EXPECT_EQ(w.Client()->GetPageCount(), 1u);
  posted.clear();
  w.Frame(0)->Close();
  qmtest::Settle(50);
  // Closing the last view posts nothing, as no other tab of the document is left to retitle.
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(w.Client()->GetPageCount(), 0u);
  EXPECT_TRUE(w.frame->GetLastActiveFrames().empty());
  // Unbind finds the entry by the same event, method and object given to Bind. It has to run
  // before the local recorder goes away.
  wxTheApp->Unbind(qmEVT_UPDATE_FRAME_TITLES, &Recorder::On, &recorder);
}

}  // namespace
