// The main window's command dispatch on screen: the way a command takes (event filter, field
// with its own undo list, current view, the window's table, the application), the default
// command handler's own commands, the active clipboard, the focus toggle and the toolbar labels.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "MainWindowHost.h"
#include "MDIFrameHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "EditCreateMacro.h"
#include "MacroPlayAny.h"
#include "PopupMenuConfig.h"
#include "dlgEncryptFile.h"
#include "dlgScripts.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmfunc.h"

namespace {

using DispatchNativeIds = qmtest::NativeIdFilter;

// Records every menu command handler of the window reached whose work is not built in, and
// takes the command; other events go on as without it.
class DispatchHandlerLog : public qmMainPendingHandlers {
 public:
  std::vector<std::string> calls;
  // Returning false lets an event that is no menu command go on as usual; a menu command is taken
  // here, so it reaches nothing after this log. Entries read as the handler's name, a space and
  // the id.
  bool Handle(const char* handler, wxEvent& event) override {
    if (event.GetEventType() != wxEVT_MENU) return false;
    calls.push_back(std::string(handler) + " " + std::to_string(event.GetId()));
    return true;
  }
};

// Records what the default command handler asks for instead of doing it. A test sets the fields
// first to say what is selected or how many macros there are, and compares `calls` afterwards; the
// clipboard number and the toolbar modes are kept apart from `calls`.
class DispatchFakeServices : public qmDefaultCommandServices {
 public:
  std::vector<std::string> calls;
  int selectedScript = -1, selectedTemplate = -1, selectedMacro = -1;
  size_t macros = 0;
  int activeClipboard = -1;
  std::vector<int> toolbarModes;
  wxTreeCtrl* tree = nullptr;

  int SelectedScript() override { return selectedScript; }
  void RunScriptFromList() override { calls.push_back("run script"); }
  void AddScript() override { calls.push_back("add script"); }
  void EditScript(int row) override { calls.push_back("edit script " + std::to_string(row)); }
  void RemoveScript(int row) override { calls.push_back("remove script " + std::to_string(row)); }
  // Only selecting is recorded; a call that unselects a row leaves no entry, so the expected lists
  // need not name it.
  void SelectScript(int row, bool on) override {
    if (on) calls.push_back("select script " + std::to_string(row));
  }
  int SelectedMacro() override { return selectedMacro; }
  void PlayMacroOnce(int index) override { calls.push_back("play macro " + std::to_string(index)); }
  size_t MacroCount() override { return macros; }
  void PlayMacroHotKey(int index) override { calls.push_back("hot key macro " + std::to_string(index)); }
  int SelectedTemplate() override { return selectedTemplate; }
  void CopyOutput() override { calls.push_back("copy output"); }
  void CopySelectedOutput() override { calls.push_back("copy selected output"); }
  void ClearOutput() override { calls.push_back("clear output"); }
  void CustomizeToolbar(const wxString& name) override { calls.push_back("customize " + name.ToStdString()); }
  void SetActiveClipboard(int n) override { activeClipboard = n; }
  void UpdateStatusBar(wxView*) override { calls.push_back("status bar"); }
  // No toolbar is made, so a pane the test added stays in place and its visibility can be checked.
  void CreateMainToolBar(int mode) override { toolbarModes.push_back(mode); }
  wxTreeCtrl* ProjectTree() override { return tree; }
};

// A pane view whose copy command records the id it ran with.
class DispatchCopyView : public mdifake::PaneView {
 public:
  std::vector<int> copies;
  DispatchCopyView() {
    // Bound to wxID_COPY alone, so a copy counts only if it arrives with that id, whatever id was
    // sent. The event is not skipped, so it ends here.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { copies.push_back(e.GetId()); }, wxID_COPY);
  }
};
class DispatchCopyTemplate : public mdifake::PaneTemplate {
 public:
  using PaneTemplate::PaneTemplate;
  // Documents opened through this template get the recording view, which DispatchHost::Open()
  // relies on.
  wxView* DoCreateView() override { return new DispatchCopyView; }
};

// A text field with its own undo list.
class DispatchUndoField : public wxTextCtrl, public qmOwnUndoField {
 public:
  explicit DispatchUndoField(wxWindow* parent) : wxTextCtrl(parent, wxID_ANY, "typed", wxPoint(300, 300)) {}
  int undos = 0;
  void OnUndo(wxCommandEvent&) override { ++undos; }
  void OnRedo(wxCommandEvent&) override {}
};

// The main window with a recording handler log and fake services, and one open document.
struct DispatchHost {
  docfake::Links links;
  qmDocManager* manager = new qmDocManager;
  qmMain* main = nullptr;
  DispatchHandlerLog log;
  DispatchFakeServices services;
  std::vector<int> reachedApp;
  DispatchNativeIds filter;

  DispatchHost() {
    // The template adds itself to the manager, which deletes it; it must be there before Open()
    // makes a document.
    new DispatchCopyTemplate(manager);
    main = new qmMain(manager, nullptr, wxID_ANY, "Quillmark", wxPoint(0, 0), wxSize(1000, 700),
                      wxDEFAULT_FRAME_STYLE);
    mdifake::TabHost() = main;
    links.host.mainWindow = main;
    main->SetPendingHandlers(&log);
    main->SetDefaultCommandServices(&services);
    wxTheApp->Bind(wxEVT_MENU, &DispatchHost::OnAppMenu, this);
    qmtest::ShowOnScreen(main);
  }
  ~DispatchHost() {
    wxTheApp->Unbind(wxEVT_MENU, &DispatchHost::OnAppMenu, this);
    // Documents marked unchanged close without asking to save.
    for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    // From the last page to the first, as closing one moves those after it; `i - 1` is the index,
    // so the unsigned counter stops at 0 without wrapping.
    for (size_t i = main->GetClientWindow()->GetPageCount(); i > 0; --i)
      main->GetClientWindow()->GetPage(i - 1)->Close(true);
    // The window lives on for a while after Destroy(), so it first has to let go of `log` and
    // `services`, which are members of this host.
    main->SetPendingHandlers(nullptr);
    main->SetDefaultCommandServices(nullptr);
    main->Destroy();
    // Destroy() of a top-level window is carried out in the event loop; the loop runs here so that
    // the window is gone before its manager is deleted.
    qmtest::Settle(50);
    delete manager;
    mdifake::TabHost() = nullptr;
  }
  void OnAppMenu(wxCommandEvent& e) {
    reachedApp.push_back(e.GetId());
    // Skipping leaves the command untaken, so Send() still returns false for one that came this
    // far.
    e.Skip();
  }
  DispatchCopyView* Open(const char* path) {
    manager->CreateDocument(path, qmDocManager::kSilent);
    return dynamic_cast<DispatchCopyView*>(manager->GetCurrentView());
  }
  // Sends a menu command as a menu item, toolbar button or key raises it; true when handled.
  bool Send(int id, wxEvtHandler* source = nullptr) {
    wxCommandEvent command(wxEVT_MENU, id);
    // The source is what a handler can read to find the menu item behind the command; without one
    // the window itself is named.
    command.SetEventObject(source ? static_cast<wxObject*>(source) : main);
    // False also for a command whose handler did its work and then skipped the event.
    return main->GetEventHandler()->ProcessEvent(command);
  }
};

}  // namespace

TEST(MainDispatch, CommandsEndInTheHandlerTheirWayLeadsTo) {
  DispatchHost h;
  DispatchCopyView* view = h.Open("/usr/share/common-licenses/BSD");
  ASSERT_NE(view, nullptr);
  auto* field = new DispatchUndoField(h.main);
  // A script's command id is looked up in this list and its place there is the row: 31502 is
  // second and so selects row 1, while 31500 is not in it and goes on to the application.
  qmConfig::Instance()->scriptUID = wxArrayString();
  qmConfig::Instance()->scriptUID.Add("31501");
  qmConfig::Instance()->scriptUID.Add("31502");
  // The hot keys' ids count up from 40000: 40002 is index 2, the last of three, and 40003 is past
  // the end, so it is taken but plays nothing.
  h.services.macros = 3;

  // The view and the field serve all cases, so `copies` and `fieldUndos` are running totals: the
  // first case brings copies to 1, the second undos to 1, and every later row repeats both. A new
  // copy or undo case raises the numbers in all rows after it. `handled` false goes with
  // `reachedApp` true in these rows, also where a service was called first, as for 7000.
  struct Case {
    const char* what;
    int id;
    bool focusField;
    int selectedRows;  // the selected row of the script, macro and template lists
    bool handled;
    std::vector<std::string> log;       // handlers reached that are not built in
    std::vector<std::string> services;  // what the default handler did
    bool reachedApp;
    int copies, fieldUndos;
  } cases[] = {
      {"copy chosen", ID_EDIT_COPY, false, -1, true, {}, {}, false, 1, 0},
      {"undo in a field with its own undo list", ID_EDIT_UNDO, true, -1, true, {}, {}, false, 1, 1},
      {"an id nobody takes", 31551, false, -1, false, {}, {}, true, 1, 1},
      {"encrypt, next to the toolbar range: its own handler", ID_ENCRYPT_FILE, false, -1, true, {}, {}, false, 1, 1},
      {"customize the popup menu: its own handler shows the dialog", 20495, false, -1, true, {}, {}, false, 1, 1},
      {"browse remote files: its own handler shows the browser", ID_NET_BROWSE, false, -1, true, {}, {}, false, 1, 1},
      {"the scripts dialog: its own handler shows it", ID_SCRIPTS, false, -1, true, {}, {}, false, 1, 1},
      {"hot key of a fourth macro", 40003, false, -1, true, {}, {}, false, 1, 1},
      {"hot key of the third macro", 40002, false, -1, true, {}, {"hot key macro 2"}, false, 1, 1},
      {"script id of no script", 31500, false, -1, false, {}, {}, true, 1, 1},
      {"script id of the second script", 31502, false, -1, true, {}, {"select script 1", "run script"}, false, 1, 1},
      {"insert template, no row", 8000, false, -1, true, {}, {}, false, 1, 1},
      {"edit script, no row", 7002, false, -1, true, {}, {}, false, 1, 1},
      {"remove script, no row", 7003, false, -1, true, {}, {}, false, 1, 1},
      {"insert template of row 2: its own handler", 8000, false, 2, true, {}, {}, false, 1, 1},
      {"remove script of row 1", 7003, false, 1, true, {}, {"remove script 1"}, false, 1, 1},
      {"a toolbar of the toolbar menu", 30800, false, -1, true, {}, {}, false, 1, 1},
      {"the last language of View As", 30759, false, -1, true, {}, {}, false, 1, 1},
      {"run the selected script", 7000, false, 0, false, {}, {"run script"}, true, 1, 1},
      {"add a script", 7001, false, -1, true, {}, {"add script"}, false, 1, 1},
      {"modify macro: the macro editor", 7500, false, -1, true, {}, {}, false, 1, 1},
      {"print preview: taken, with no effect", ID_FILE_PRINT_PREVIEW, false, -1, true, {}, {}, false, 1, 1},
      {"play the selected macro once", 7501, false, 1, false, {}, {"play macro 1"}, true, 1, 1},
      {"play macro many times: its own handler", 7502, false, -1, true, {}, {}, false, 1, 1},
      {"copy the output", 10001, false, -1, false, {}, {"copy output"}, true, 1, 1},
      {"copy the selected output", 10002, false, -1, false, {}, {"copy selected output"}, true, 1, 1},
      {"clear the output", 10003, false, -1, false, {}, {"clear output"}, true, 1, 1},
  };
  for (const Case& c : cases) {
    h.log.calls.clear();
    h.services.calls.clear();
    h.reachedApp.clear();
    h.services.selectedScript = h.services.selectedTemplate = h.services.selectedMacro = c.selectedRows;
    // With the focus in the field an undo goes to the field's own list; the other cases start from
    // the document's view.
    qmtest::FocusOn(c.focusField ? static_cast<wxWindow*>(field) : view->active, 30);
    // The encrypt command's own handler shows its dialog; it is cancelled.
    bool encryptDialogShown = false;
    // Arranged before Send(), which does not return while the modal dialog is open. The answer
    // sets the flag, so it is known when Send() is back.
    if (c.id == ID_ENCRYPT_FILE)
      qmtest::WhenShown<dlgEncryptFile>([&encryptDialogShown](dlgEncryptFile* d) {
        encryptDialogShown = true;
        d->EndModal(wxID_CANCEL);
      });
    // So does the play-many-times command, once no macro plays (it is refused while one does).
    if (c.id == 7502) qmtest::RunLoopUntil([&] { return !h.main->GetMacroStatus(); }, std::chrono::seconds(10));
    bool playDialogShown = false;
    if (c.id == 7502)
      qmtest::WhenShown<MacroPlayAny>([&playDialogShown](MacroPlayAny* d) {
        playDialogShown = true;
        d->EndModal(wxID_CANCEL);
      });
    // And the modify-macro command's, the macro editor.
    bool editorShown = false;
    if (c.id == 7500)
      qmtest::WhenShown<EditCreateMacro>([&editorShown](EditCreateMacro* d) {
        editorShown = true;
        d->EndModal(wxID_OK);
      });
    // And the context-menu customisation dialog.
    bool popupDialogShown = false;
    if (c.id == 20495)
      qmtest::WhenShown<PopupMenuConfig>([&popupDialogShown](PopupMenuConfig* d) {
        popupDialogShown = true;
        d->EndModal(wxID_CANCEL);
      });
    // And the Scripts dialog, which nothing answered: the test waited a minute for it.
    bool scriptsShown = false;
    if (c.id == ID_SCRIPTS)
      qmtest::WhenShown<Scripts>([&scriptsShown](Scripts* d) {
        scriptsShown = true;
        d->EndModal(wxID_CANCEL);
      });
    EXPECT_EQ(h.Send(c.id), c.handled) << c.what;
    EXPECT_EQ(scriptsShown, c.id == ID_SCRIPTS) << c.what;
    EXPECT_EQ(popupDialogShown, c.id == 20495) << c.what;
    EXPECT_EQ(encryptDialogShown, c.id == ID_ENCRYPT_FILE) << c.what;
    EXPECT_EQ(playDialogShown, c.id == 7502) << c.what;
    EXPECT_EQ(editorShown, c.id == 7500) << c.what;
    // Every row expects an empty log: none of these commands may fall to a handler that is not
    // built in.
    EXPECT_EQ(h.log.calls, c.log) << c.what;
    EXPECT_EQ(h.services.calls, c.services) << c.what;
    EXPECT_EQ(!h.reachedApp.empty(), c.reachedApp) << c.what;
    EXPECT_EQ(view->copies.size(), static_cast<size_t>(c.copies)) << c.what;
    EXPECT_EQ(field->undos, c.fieldUndos) << c.what;
  }
  ASSERT_EQ(view->copies.size(), 1u);
  // The case sent ID_EDIT_COPY, and what the view received is wxID_COPY.
  EXPECT_EQ(view->copies[0], wxID_COPY);
}

TEST(MainDispatch, MenuItemsNamePanesAndToolbarsForTheirCommands) {
  DispatchHost h;
  qmAuiManager& aui = h.main->GetAuiManager();
  auto* probe = new wxPanel(h.main);
  aui.AddPane(probe, wxAuiPaneInfo().Name("Probe Pane").Left().Show());
  auto* bar = new wxToolBar(h.main, wxID_ANY);
  bar->AddTool(wxID_HIGHEST + 1, "tool", wxBitmap(16, 16));
  bar->Realize();
  aui.AddPane(bar, wxAuiPaneInfo().Name("Probe Bar").ToolbarPane().Top().Hide());
  aui.Update();

  wxMenu menu;
  // The third argument is the item's help text, and it carries the pane's name; the label is only
  // "Hide", so it cannot tell the window which pane is meant.
  menu.Append(2, "Hide", "Probe Pane");
  menu.Append(ID_CFGTOOLBAR_CUSTOMIZE, "Customize", "Probe Bar");
  EXPECT_TRUE(h.Send(2, &menu));
  EXPECT_FALSE(aui.GetPane("Probe Pane").IsShown());

  EXPECT_FALSE(h.Send(ID_CFGMENU_SHOWALL));  // passed on after its work
  // This pane was added hidden, so the command is what shows it.
  EXPECT_TRUE(aui.GetPane("Probe Bar").IsShown());

  EXPECT_TRUE(h.Send(ID_CFGTOOLBAR_CUSTOMIZE, &menu));
  EXPECT_EQ(h.services.calls, std::vector<std::string>{"customize Probe Bar"});
}

TEST(MainDispatch, ClipboardCommandChecksItsItemOnlyWithAnEditMenu) {
  DispatchHost h;
  // The two bars differ only in the title of the menu, "&Edit" or "&Tools"; the items and their
  // ids are the same.
  for (bool withEdit : {true, false}) {
    auto* bar = new wxMenuBar;
    auto* edit = new wxMenu;
    for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id)
      edit->AppendCheckItem(id, wxString::Format("Clipboard %d", id - ID_CLIPBOARD_NORMAL));
    edit->Check(ID_CLIPBOARD_NORMAL, true);
    bar->Append(edit, withEdit ? "&Edit" : "&Tools");
    h.main->SetMenuBar(bar);
    h.services.activeClipboard = -1;
    h.services.calls.clear();

    h.Send(ID_CLIPBOARD_3);
    for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id) {
      // With no Edit menu the check set at the start stays on the normal clipboard.
      const bool expected = withEdit ? id == ID_CLIPBOARD_3 : id == ID_CLIPBOARD_NORMAL;
      EXPECT_EQ(edit->IsChecked(id), expected) << "edit menu " << withEdit << " item " << id;
    }
    // A -1 left from the reset above means that no clipboard was made active at all.
    EXPECT_EQ(h.services.activeClipboard, withEdit ? 3 : -1);
    EXPECT_EQ(h.services.calls, withEdit ? std::vector<std::string>{"status bar"} : std::vector<std::string>{});
    // The bar is taken off first, since the frame would otherwise keep a pointer to it; a bar
    // taken off belongs to the caller, so it is deleted here.
    h.main->SetMenuBar(nullptr);
    delete bar;
  }
}

TEST(MainDispatch, FocusToggleGoesToTheProjectTreeAndBack) {
  DispatchHost h;
  DispatchCopyView* view = h.Open("/usr/share/common-licenses/BSD");
  ASSERT_NE(view, nullptr);
  korThemes::korAuiNotebook* side = h.main->GetWorkspace();
  ASSERT_NE(side, nullptr);
  ASSERT_EQ(side->GetPageText(0), "Project");
  auto* tree = new wxTreeCtrl(side, wxID_ANY);
  const wxTreeItemId root = tree->AddRoot("project");
  tree->AppendItem(root, "file.c");
  side->DeletePage(0);
  side->InsertPage(0, tree, "Project", true);
  // The services must name the tree that now fills the page, so that the command and the side pane
  // mean the same window.
  h.services.tree = tree;

  qmtest::FocusOn(view->active, 100);
  ASSERT_EQ(wxWindow::FindFocus(), view->active);
  tree->UnselectAll();  // a new root comes selected
  wxArrayTreeItemIds chosen;
  ASSERT_EQ(tree->GetSelections(chosen), 0u);

  // Nothing is selected yet, so the command has to select an item itself: it takes the root and
  // leaves its child "file.c" alone.
  EXPECT_TRUE(h.Send(ID_TOGGLE_VIEW));
  qmtest::Settle(100);
  EXPECT_EQ(wxWindow::FindFocus(), tree);
  ASSERT_EQ(tree->GetSelections(chosen), 1u);
  EXPECT_EQ(chosen[0], root);

  EXPECT_TRUE(h.Send(ID_TOGGLE_VIEW));
  qmtest::Settle(100);
  EXPECT_EQ(wxWindow::FindFocus(), view->active);

  // Without a root the focus stays in the side pane, and nothing is selected.
  tree->DeleteAllItems();
  EXPECT_TRUE(h.Send(ID_TOGGLE_VIEW));
  qmtest::Settle(100);
  ASSERT_NE(wxWindow::FindFocus(), nullptr);
  // IsDescendant() is also true for the pane itself, so either the pane or something in it may
  // hold the focus.
  EXPECT_TRUE(side->IsDescendant(wxWindow::FindFocus()));
  EXPECT_FALSE(tree->GetRootItem().IsOk());
}

TEST(MainDispatch, ToolbarLabelModeRebuildsTheMainToolbarAndKeepsItsVisibility) {
  // `mode` is the number both the rebuild and the configuration get: 1 for icons, 2 for text, 0
  // for both. `shown` varies so that a hidden and a visible toolbar are both tried.
  struct Case {
    int id;
    bool shown;
    int mode;
  } cases[] = {{ID_TOOLBAR_ICONONLY, false, 1}, {ID_TOOLBAR_TEXTONLY, true, 2}, {ID_TOOLBAR_ICONANDTEXT, false, 0}};
  DispatchHost h;
  // A plain panel is enough, as the toolbar is known by its pane name.
  auto* toolbar = new wxPanel(h.main);
  h.main->GetAuiManager().AddPane(toolbar, wxAuiPaneInfo().Name(qmMain::mainToolBarName).Top().Hide());
  h.main->GetAuiManager().Update();
  for (const Case& c : cases) {
    h.main->GetAuiManager().GetPane(qmMain::mainToolBarName).Show(c.shown);
    h.main->GetAuiManager().Update();
    h.services.toolbarModes.clear();
    // -1 is none of the modes, so even 0 is seen to be written.
    qmConfig::Instance()->toolbarIconTextState = -1;
    EXPECT_TRUE(h.Send(c.id));
    EXPECT_EQ(h.services.toolbarModes, std::vector<int>{c.mode}) << c.id;
    EXPECT_EQ(qmConfig::Instance()->toolbarIconTextState, c.mode) << c.id;
    EXPECT_EQ(h.main->GetAuiManager().GetPane(qmMain::mainToolBarName).IsShown(), c.shown) << c.id;
  }
  // Without a main toolbar one is made in the mode chosen.
  h.main->GetAuiManager().DetachPane(toolbar);
  // Destroyed only after it left the layout manager, which would otherwise keep a pointer to it.
  toolbar->Destroy();
  h.services.toolbarModes.clear();
  EXPECT_TRUE(h.Send(ID_TOOLBAR_ICONONLY));
  EXPECT_EQ(h.services.toolbarModes, std::vector<int>{1});
}
