// The main window's toolbars on screen: the first start's layout, a Save button that saves, the
// label styles, the icon sizes, rebuilding with the layout kept, a toolbar stored as "MAIN", and
// the user's toolbar file read and written through the file object.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "ToolData.h"
#include "commandid.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmfunc.h"

namespace {

const char* const kMainToolbarsOthers[] = {"HTML", "Macros", "Scripting", "Tools", "Web"};

class MainToolbarsTest : public qmtest::MainWindowFixture {
 protected:
  wxAuiToolBarItem* MainTool(const char* idName) {
    korThemes::korAuiToolBar* bar = frame->GetMainToolBar();
    return bar ? bar->FindTool(wxStrToId(idName)) : nullptr;
  }
};

TEST_F(MainToolbarsTest, FirstStartShowsTheMainToolbarOnTop) {
  ASSERT_NE(Open(), nullptr);
  const wxArrayString names = frame->GetToolBarNames();
  EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
            (std::vector<wxString>{"HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));
  qmAuiManager& aui = frame->GetAuiManager();
  wxAuiPaneInfo& main = aui.GetPane("Main");
  ASSERT_TRUE(main.IsOk());
  ASSERT_NE(main.window, nullptr);
  EXPECT_TRUE(main.IsShown());
  EXPECT_EQ(main.dock_direction, wxAUI_DOCK_TOP);
  EXPECT_EQ(main.dock_layer, 10);
  EXPECT_TRUE(main.window->IsShownOnScreen());
  EXPECT_EQ(main.window, frame->GetMainToolBar());
  for (const char* name : kMainToolbarsOthers) {
    wxAuiPaneInfo& pane = aui.GetPane(name);
    ASSERT_TRUE(pane.IsOk()) << name;
    EXPECT_NE(pane.window, nullptr) << name;
    EXPECT_FALSE(pane.IsShown()) << name;
  }
  // The main toolbar sits above the document area, with its 9 separators and a tool for each
  // command that has a picture, labelled with the command's name.
  korThemes::korAuiToolBar* bar = frame->GetMainToolBar();
  EXPECT_LT(qmtest::ScreenRectOf(bar).GetBottom(), qmtest::ScreenRectOf(frame->GetClientWindow()).GetTop() + 4);
  int separators = 0;
  for (size_t i = 0; i < bar->GetToolCount(); ++i)
    separators += bar->FindToolByIndex(static_cast<int>(i))->GetKind() == wxITEM_SEPARATOR;
  EXPECT_EQ(separators, 9);
  for (const char* idName : {"ID_FILE_NEW", "ID_FILE_SAVE", "ID_FIND", "ID_WORD_WRAP", "CG_ID_VIEW_XMLMANAGER"}) {
    wxAuiToolBarItem* tool = MainTool(idName);
    ASSERT_NE(tool, nullptr) << idName;
    EXPECT_FALSE(tool->GetLabel().empty()) << idName;
    EXPECT_EQ(tool->GetBitmapFor(bar).GetLogicalHeight(), 32) << idName;  // large icons by default
  }
  EXPECT_EQ(MainTool("ID_WORD_WRAP")->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(MainTool("ID_FILE_SAVE")->GetKind(), wxITEM_NORMAL);
  // Every toolbar window belongs to its record.
  const std::vector<ToolBarAttr*> records = frame->GetToolBarAttr(names);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(records[i]->GetTB(), aui.GetPane(names[i]).window);
  qmtest::ScreenshotIfAsked();
}

// The toolbars other than the main one get their tools when their panes are first shown (View >
// Toolbars, Show all toolbars) or when they are asked for: the same tools, pictures, states and
// size as a toolbar made with its tools, which a start made for each.
TEST_F(MainToolbarsTest, HiddenToolbarsGetTheirToolsWhenFirstShownOrAskedFor) {
  ASSERT_NE(Open(), nullptr);
  qmAuiManager& aui = frame->GetAuiManager();
  const auto tools = [](wxAuiToolBar* bar) {
    std::vector<std::string> out;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      const wxBitmap picture = tool->GetBitmapFor(bar);
      out.push_back(std::to_string(tool->GetId()) + " " + std::to_string(tool->GetKind()) + " " +
                    tool->GetLabel().utf8_string() + " / " + tool->GetShortHelp().utf8_string() + " " +
                    (picture.IsOk() ? std::to_string(picture.GetLogicalHeight()) : "-") +
                    (tool->GetState() & wxAUI_BUTTON_STATE_DISABLED ? " off" : " on") +
                    (tool->GetState() & wxAUI_BUTTON_STATE_CHECKED ? " checked" : ""));
    }
    return out;
  };
  struct Made {
    std::vector<std::string> tools;
    wxSize size;
  };
  // A toolbar made with its tools from the same record, as a start made them.
  const auto madeWithTools = [&](const char* name) {
    auto* bar = new korThemes::korAuiToolBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    frame->CreateTools(bar, frame->GetToolBarAttr(wxArrayString(1, name))[0], true);
    bar->SetGripperVisible(true);  // as the layout gives a toolbar pane's window
    bar->Realize();
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    Made made{tools(bar), bar->GetClientSize()};
    bar->Destroy();
    return made;
  };
  const auto command = [&](int id, bool checked) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetInt(checked);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(50);
  };
  for (const char* name : kMainToolbarsOthers) {
    wxAuiPaneInfo& pane = aui.GetPane(name);
    ASSERT_TRUE(pane.IsOk()) << name;
    auto* bar = wxDynamicCast(pane.window, wxAuiToolBar);
    ASSERT_NE(bar, nullptr) << name;
    EXPECT_EQ(bar->GetToolCount(), 0u) << name << ": the start made no tools";
  }
  const wxArrayString names = frame->GetToolBarNames();
  // Web through View > Toolbars; Macros asked for while hidden; the rest through Show all.
  const Made web = madeWithTools("Web");
  ASSERT_FALSE(web.tools.empty());
  command(ID_VIEW_TOOLBAR1 + names.Index("Web"), true);
  wxAuiToolBar* shown = wxDynamicCast(aui.GetPane("Web").window, wxAuiToolBar);
  ASSERT_TRUE(aui.GetPane("Web").IsShown());
  EXPECT_EQ(tools(shown), web.tools);
  EXPECT_EQ(shown->GetClientSize(), web.size);
  EXPECT_EQ(aui.GetPane("Web").best_size, web.size);
  EXPECT_TRUE(shown->IsShownOnScreen());
  EXPECT_EQ(frame->GetToolBar("Web"), shown);
  const Made macros = madeWithTools("Macros");
  korThemes::korAuiToolBar* asked = frame->GetToolBar("Macros");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked, aui.GetPane("Macros").window);
  EXPECT_EQ(tools(asked), macros.tools);
  EXPECT_EQ(aui.GetPane("Macros").best_size, macros.size);
  EXPECT_FALSE(aui.GetPane("Macros").IsShown());
  std::vector<Made> rest;
  for (const char* name : {"HTML", "Scripting", "Tools"}) rest.push_back(madeWithTools(name));
  command(ID_SHOWALL_TOOLBARS, true);
  size_t i = 0;
  for (const char* name : {"HTML", "Scripting", "Tools"}) {
    SCOPED_TRACE(name);
    wxAuiPaneInfo& pane = aui.GetPane(name);
    ASSERT_TRUE(pane.IsShown());
    auto* bar = wxDynamicCast(pane.window, wxAuiToolBar);
    EXPECT_EQ(tools(bar), rest[i].tools);
    EXPECT_EQ(pane.best_size, rest[i].size);  // the window may be cut to the window's width
    EXPECT_TRUE(bar->IsShownOnScreen());
    ++i;
  }
  qmtest::ScreenshotIfAsked();
  command(ID_SHOWALL_TOOLBARS, false);
  EXPECT_FALSE(aui.GetPane("Web").IsShown());
  EXPECT_FALSE(aui.GetPane("Main").IsShown());
}

TEST_F(MainToolbarsTest, SaveButtonSavesTheModifiedDocument) {
  // The application's event filter: ID_FILE_SAVE reaches the document manager as wxID_SAVE.
  qmtest::NativeIdFilter nativeIds;
  const std::string dir = qmtest::MakeTempDir("toolbarsave");
  const std::string path = dir + "/note.txt";
  qmtest::WriteFile(path, "first line\n");
  ASSERT_NE(Open(), nullptr);
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(300);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  qmTextCtrl* pane = view->GetActivePane();
  ASSERT_NE(pane, nullptr);
  qmtest::FocusOn(pane);
  ASSERT_EQ(wxWindow::FindFocus(), pane);
  // Keys go to the window under the pointer while no window manager runs.
  const wxRect paneRect = qmtest::ScreenRectOf(pane);
  qmtest::Run({"xdotool", "mousemove", std::to_string(paneRect.x + paneRect.width / 2),
               std::to_string(paneRect.y + paneRect.height / 2), "key", "--clearmodifiers", "Q"});
  ASSERT_TRUE(qmtest::RunLoopUntil([&] {
    std::vector<wchar_t> text;
    view->GetText(text, 0, 1);
    return !text.empty() && text[0] == L'Q';
  }));
  // The document's changed flag as its own edit commands set it.
  doc->Modify(true);
  EXPECT_EQ(qmtest::ReadFile(path), "first line\n");

  korThemes::korAuiToolBar* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  const wxRect tool = bar->GetToolRect(wxStrToId("ID_FILE_SAVE"));
  ASSERT_FALSE(tool.IsEmpty());
  wxUIActionSimulator sim;
  sim.MouseMove(bar->ClientToScreen(tool.GetPosition() + wxPoint(tool.width / 2, tool.height / 2)));
  sim.MouseClick();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return qmtest::ReadFile(path) == "Qfirst line\n"; }));
  EXPECT_FALSE(doc->IsModified());
  doc->Modify(false);  // closes without a prompt whatever happened
}

TEST_F(MainToolbarsTest, IconAndTextStates) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    int mode;
    bool labels, icons;
  };
  const Case cases[] = {{1, false, true}, {2, true, false}, {0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The icon/text commands of the toolbar menu.
    wxCommandEvent command(wxEVT_MENU, ID_TOOLBAR_ICONANDTEXT + c.mode);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
    qmtest::Settle(150);
    EXPECT_EQ(qmConfig::Instance()->toolbarIconTextState, c.mode);
    korThemes::korAuiToolBar* bar = frame->GetMainToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(frame->GetAuiManager().GetPane("Main").IsShown());
    EXPECT_EQ(bar->HasFlag(wxAUI_TB_TEXT), c.labels);
    wxAuiToolBarItem* save = MainTool("ID_FILE_SAVE");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetBitmapFor(bar).GetLogicalHeight(), c.icons ? 32 : 1);
    // Labels only: the tools are as wide as their labels, not as their pictures.
    if (!c.icons) {
      EXPECT_FALSE(save->GetLabel().empty());
    }
  }
}

TEST_F(MainToolbarsTest, IconSizesFollowTheSetting) {
  ASSERT_NE(Open(), nullptr);
  qmConfig* config = qmConfig::Instance();
  for (bool large : {false, true}) {
    SCOPED_TRACE(large);
    // The large-icon and small-icon commands: the setting in both fields, then every toolbar.
    wxCommandEvent command(wxEVT_MENU, large ? ID_LARGE_ICONS : ID_SMALL_ICONS);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(config->largeIconsMainToolbar, large);
    EXPECT_EQ(config->largeIconsOtherToolbars, large);
    EXPECT_EQ(MainTool("ID_FILE_SAVE")->GetBitmapFor(frame).GetLogicalHeight(), large ? 32 : 24);
    wxAuiToolBar* web = frame->GetToolBar("Web");
    ASSERT_NE(web, nullptr);
    ASSERT_GT(web->GetToolCount(), 0u);
    EXPECT_EQ(web->FindToolByIndex(0)->GetBitmapFor(web).GetLogicalHeight(), large ? 32 : 24);
  }
  // The main toolbar and the others each follow their own flag.
  config->largeIconsMainToolbar = false;
  config->largeIconsOtherToolbars = true;
  frame->UpdateToolBars();
  EXPECT_EQ(MainTool("ID_FILE_SAVE")->GetBitmapFor(frame).GetLogicalHeight(), 24);
  wxAuiToolBar* macros = frame->GetToolBar("Macros");
  ASSERT_NE(macros, nullptr);
  EXPECT_EQ(macros->FindToolByIndex(0)->GetBitmapFor(macros).GetLogicalHeight(), 32);
}

TEST_F(MainToolbarsTest, RebuildKeepsFloatingAndHiddenToolbars) {
  ASSERT_NE(Open(), nullptr);
  qmAuiManager& aui = frame->GetAuiManager();
  aui.GetPane("Web").Show();
  aui.Update();
  qmtest::Settle(300);
  wxWindow* web = aui.GetPane("Web").window;
  ASSERT_TRUE(web && web->IsShownOnScreen());
  // Drag the toolbar by its gripper into the middle of the screen.
  const wxRect r = qmtest::ScreenRectOf(web);
  const wxPoint grip = r.GetPosition() + wxPoint(3, r.height / 2);
  // One step at a time, the window handling each before the next.
  const std::vector<std::vector<std::string>> steps = {
      {"mousemove", std::to_string(grip.x), std::to_string(grip.y)},
      {"mousedown", "1"},
      {"mousemove", std::to_string(grip.x + 10), std::to_string(grip.y + 10)},
      {"mousemove", std::to_string(grip.x + 40), std::to_string(grip.y + 60)},
      {"mousemove", "500", "400"},
      {"mousemove", "520", "420"},
      {"mouseup", "1"}};
  for (std::vector<std::string> step : steps) {
    step.insert(step.begin(), "xdotool");
    ASSERT_EQ(qmtest::Run(step).exitCode, 0);
    qmtest::Settle(250);
    if (step[1] == "mousemove" && step[2] == "500")
      if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
        qmtest::Shell(std::string("import -window root '") + dir + "/toolbar-dragging.png'");
  }
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/toolbar-dragged.png'");
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return aui.GetPane("Web").IsFloating(); }));
  qmtest::Settle(300);
  const wxPoint floatedAt = aui.GetPane("Web").floating_pos;
  // A hidden toolbar placed in a row of its own.
  aui.GetPane("Macros").Direction(wxAUI_DOCK_LEFT).Row(3).Position(2);
  aui.Update();

  frame->HandleToolbarIconSize();
  qmtest::Settle(300);
  wxAuiPaneInfo& after = aui.GetPane("Web");
  ASSERT_TRUE(after.IsOk());
  EXPECT_NE(after.window, web);  // a new window
  EXPECT_TRUE(after.IsShown());
  EXPECT_TRUE(after.IsFloating());
  EXPECT_EQ(after.floating_pos, floatedAt);
  wxAuiPaneInfo& macros = aui.GetPane("Macros");
  EXPECT_FALSE(macros.IsShown());
  EXPECT_EQ(macros.dock_direction, wxAUI_DOCK_LEFT);
  EXPECT_EQ(macros.dock_row, 3);
  EXPECT_EQ(macros.dock_pos, 2);
  EXPECT_TRUE(aui.GetPane("Main").IsShown());
  for (const char* name : {"HTML", "Scripting", "Tools"}) EXPECT_FALSE(aui.GetPane(name).IsShown()) << name;
}

// The toolbar panes of the layout, in pane order.
std::vector<const wxAuiPaneInfo*> ToolbarPanes(qmAuiManager& aui) {
  std::vector<const wxAuiPaneInfo*> panes;
  const wxAuiPaneInfoArray& all = aui.GetToolkitManager().GetAllPanes();
  for (size_t i = 0; i < all.GetCount(); ++i)
    if (all.Item(i).IsToolbar()) panes.push_back(&all.Item(i));
  return panes;
}

// A stored layout, pane by pane.
std::vector<std::string> LayoutParts(const wxString& layout) {
  std::vector<std::string> parts;
  for (const wxString& part : wxSplit(layout, '|')) parts.push_back(part.utf8_string());
  return parts;
}

// Everything of the toolbar panes that the layout and the stored layout read, and what each
// toolbar window's own layout gives (its sizes and its tools' places), in pane order.
std::vector<std::string> ToolbarPanesState(qmAuiManager& aui) {
  std::vector<std::string> state;
  for (const wxAuiPaneInfo* pane : ToolbarPanes(aui)) {
    const wxAuiPaneInfo& p = *pane;
    const wxSize client = p.window ? p.window->GetClientSize() : wxDefaultSize;
    // What the window's last Realize left: its own minimum and best sizes and each tool's place.
    const wxSize ownMin = p.window ? p.window->GetMinSize() : wxDefaultSize;
    const wxSize ownBest = p.window ? p.window->GetBestSize() : wxDefaultSize;
    const wxString text = wxString::Format(
        "%s;state=%u;dir=%d;layer=%d;row=%d;pos=%d;prop=%d;best=%dx%d;min=%dx%d;max=%dx%d;float=%d,%d %dx%d;"
        "shown=%d;onscreen=%d;client=%dx%d;own min=%dx%d;own best=%dx%d",
        aui.SavePaneInfo(p), p.state, p.dock_direction, p.dock_layer, p.dock_row,
        p.dock_pos, p.dock_proportion, p.best_size.x, p.best_size.y, p.min_size.x, p.min_size.y, p.max_size.x,
        p.max_size.y, p.floating_pos.x, p.floating_pos.y, p.floating_size.x, p.floating_size.y, p.IsShown(),
        p.window && p.window->IsShownOnScreen(), client.x, client.y, ownMin.x, ownMin.y, ownBest.x, ownBest.y);
    state.push_back(text.utf8_string());
    if (auto* bar = wxDynamicCast(p.window, wxAuiToolBar))
      for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        wxSizerItem* item = bar->FindToolByIndex(static_cast<int>(i))->GetSizerItem();
        const wxRect r = item ? item->GetRect() : wxRect();
        state.push_back(wxString::Format("%s tool %zu at %d,%d %dx%d", p.name, i, r.x, r.y, r.width, r.height)
                            .utf8_string());
      }
  }
  return state;
}

// The first window keeps the toolbar windows it made and gives their panes what a rebuild at
// the same icon size gives them: the same pane state, sizes and order, and windows of the same
// sizes with their tools in the same places, for the stored layouts of a first start, a
// floating toolbar, a toolbar shown on the left and a hidden one moved.
TEST_F(MainToolbarsTest, FirstWindowsToolbarPanesAreWhatARebuildGives) {
  struct Layout {
    const char* name;
    std::function<void(qmAuiManager&)> arrange;
  };
  const std::vector<Layout> layouts = {
      {"first start", nullptr},
      {"stored as made", [](qmAuiManager&) {}},
      {"floating and left",
       [](qmAuiManager& aui) {
         aui.GetPane("Web").Show().Float().FloatingPosition(300, 200);
         aui.GetPane("Macros").Show().Left().Layer(1).Row(0).Position(0);
       }},
      {"hidden moved, tools shown",
       [](qmAuiManager& aui) {
         aui.GetPane("HTML").Hide().Left().Row(3).Position(2);
         aui.GetPane("Tools").Show().Top().Row(1).Position(4);
         aui.GetPane("Main").Hide();
       }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    qmConfig* config = qmConfig::Instance();
    config->framesPerspectiveNew.clear();
    if (layout.arrange) {
      ASSERT_NE(Open(), nullptr);
      qmAuiManager& aui = frame->GetAuiManager();
      layout.arrange(aui);
      aui.Update();
      qmtest::Settle(200);
      const wxString stored = aui.SavePerspective();
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      frame = nullptr;
      qmtest::Settle(100);
      config->framesPerspectiveNew = stored;
    }
    ASSERT_NE(Open(), nullptr);
    qmAuiManager& aui = frame->GetAuiManager();
    const std::vector<std::string> first = ToolbarPanesState(aui);
    const wxString firstLayout = aui.SavePerspective();
    // As the window's start does: the edge bars take their size from the layout before.
    frame->HandleToolbarIconSize();
    aui.Update();
    qmtest::Settle(200);
    EXPECT_EQ(ToolbarPanesState(aui), first);
    EXPECT_EQ(LayoutParts(aui.SavePerspective()), LayoutParts(firstLayout));
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    frame = nullptr;
    qmtest::Settle(100);
  }
}

TEST_F(MainToolbarsTest, ToolbarStoredAsUpperCaseMainGetsNoWindow) {
  ASSERT_NE(Open(), nullptr);
  frame->DestroyToolBars();
  frame->wxLoadToolBar("MAIN ToolBar {\n  B ID_FILE_NEW\n}\nOther ToolBar {\n  B ID_FILE_OPEN\n}\n");
  frame->CreateToolBars();
  EXPECT_EQ(frame->GetMainToolBar(), nullptr);
  EXPECT_FALSE(frame->GetAuiManager().GetPane("MAIN").IsOk());
  const std::vector<ToolBarAttr*> records = frame->GetToolBarAttr(frame->GetToolBarNames());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->GetTB(), nullptr);  // "MAIN"
  EXPECT_NE(records[1]->GetTB(), nullptr);  // "Other"
  // A name not in the map gets an empty entry and no record.
  EXPECT_EQ(frame->GetToolBarAttr(wxArrayString(1, "Unknown"))[0], nullptr);
  EXPECT_TRUE(frame->GetToolBarItems("Unknown").empty());
}

TEST_F(MainToolbarsTest, UserToolButtonsTakeTheToolsNamesAndPictures) {
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("toolpictures");
  wxImage red(32, 32);
  red.SetRGB(wxRect(0, 0, 32, 32), 250, 0, 0);
  ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(dir + "/red.png"), wxBITMAP_TYPE_PNG));
  std::vector<ToolData> tools(2);
  tools[0].SetToolName("Format code");
  tools[0].SetToolbarBMPPath(wxString::FromUTF8(dir + "/missing.png"));
  tools[1].SetToolName("Lint");
  tools[1].SetToolbarBMPPath(wxString::FromUTF8("  " + dir + "/red.png  "));
  frame->SetToolLists(&tools, nullptr);
  frame->DestroyToolBars();
  frame->wxLoadToolBar("User_Tools ToolBar {\n  B ID_TOOLUSER1\n  B ID_TOOLUSER2\n  B ID_TOOLUSER3\n}\n");
  frame->CreateToolBars();
  wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane("User Tools");
  ASSERT_TRUE(pane.IsOk());
  EXPECT_EQ(pane.dock_row, 2);  // after every other toolbar row
  wxAuiToolBar* bar = frame->GetToolBar("User Tools");
  ASSERT_NE(bar, nullptr);
  const auto redPixels = [&](int id) {
    const wxImage image = bar->FindTool(id)->GetBitmapFor(bar).ConvertToImage();
    return image.GetRed(16, 16) == 250 && image.GetGreen(16, 16) == 0;
  };
  // A picture file that is missing leaves the command's own picture; the name is the tool's.
  ASSERT_NE(bar->FindTool(ID_TOOLUSER1), nullptr);
  EXPECT_EQ(bar->FindTool(ID_TOOLUSER1)->GetLabel(), "Format code");
  EXPECT_EQ(bar->FindTool(ID_TOOLUSER1)->GetShortHelp(), "Format code");
  EXPECT_FALSE(redPixels(ID_TOOLUSER1));
  ASSERT_NE(bar->FindTool(ID_TOOLUSER2), nullptr);
  EXPECT_EQ(bar->FindTool(ID_TOOLUSER2)->GetLabel(), "Lint");
  EXPECT_TRUE(redPixels(ID_TOOLUSER2));
  // A button past the end of the tool list keeps the command's name.
  ASSERT_NE(bar->FindTool(ID_TOOLUSER3), nullptr);
  EXPECT_NE(bar->FindTool(ID_TOOLUSER3)->GetLabel(), "");
  frame->SetToolLists(nullptr, nullptr);
}

// A toolbar file object over memory: what it was given and what it hands out.
class MemoryToolbarFile : public ToolbarCfgFile {
 public:
  static std::vector<wxString> opened;
  static int flushes;
  static std::map<wxString, std::vector<ToolStruct>> written;

  wxArrayString GetToolBarNames() override { return wxArrayString(1, "Mine"); }
  std::vector<ToolBarAttr*> GetToolBarAttr(const wxArrayString& names) override {
    record_.SetUserTB(true);
    return std::vector<ToolBarAttr*>(names.size(), &record_);
  }
  std::vector<ToolStruct*> GetToolBarItems(const wxString&) override {
    tool_.idName = "ID_FILE_SAVE", tool_.label = "Keep", tool_.type = ToolStruct::Button;
    return {&tool_};
  }
  void SetToolBarNames(const wxArrayString&, const std::vector<ToolBarAttr*>&) override {}
  void SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools) override {
    for (const ToolStruct* t : tools) written[name].push_back(*t);
  }
  bool FlushToolbarCfg() override { return ++flushes > 0; }

 private:
  ToolBarAttr record_;
  ToolStruct tool_;
};
std::vector<wxString> MemoryToolbarFile::opened;
int MemoryToolbarFile::flushes = 0;
std::map<wxString, std::vector<ToolStruct>> MemoryToolbarFile::written;

std::unique_ptr<ToolbarCfgFile> MakeMemoryToolbarFile(const wxString& path, bool forceXML) {
  MemoryToolbarFile::opened.push_back(path + (forceXML ? " (new)" : ""));
  return std::make_unique<MemoryToolbarFile>();
}

TEST_F(MainToolbarsTest, ToolbarFileReadAndWritten) {
  ASSERT_NE(Open(), nullptr);
  const wxString dir = qmConfig::Instance()->ConfigPath(true);
  // No file reader in this build: the flush reports that nothing could be written.
  ToolbarCfgFile::SetFactory(nullptr);
  EXPECT_FALSE(frame->FlushToolbarCfg());

  // Without a file object the flush makes a new writer and hands it every toolbar.
  ToolbarCfgFile::SetFactory(&MakeMemoryToolbarFile);
  EXPECT_TRUE(frame->FlushToolbarCfg());
  EXPECT_EQ(MemoryToolbarFile::opened, (std::vector<wxString>{dir + "Qmx.tb0 (new)"}));
  EXPECT_EQ(MemoryToolbarFile::written.size(), 6u);
  EXPECT_EQ(MemoryToolbarFile::written["Main"].size(), 35u);
  EXPECT_EQ(MemoryToolbarFile::flushes, 1);

  // A file that exists is read through the file object.
  qmtest::WriteFile(std::string((dir + "Qmx.tb0").utf8_str()), "stored");
  frame->LoadToolbars();
  EXPECT_EQ(frame->GetToolbarPath(), dir + "Qmx.tb0");
  const wxArrayString names = frame->GetToolBarNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "Mine");
  EXPECT_TRUE(frame->GetToolBarAttr(names)[0]->GetUserTB());
  ASSERT_EQ(frame->GetToolBarItems("Mine").size(), 1u);
  EXPECT_EQ(frame->GetToolBarItems("Mine")[0]->label, "Keep");

  // A named configuration whose file exists is read in place of the default file.
  qmConfig::Instance()->lastToolbarConfig = "Work";
  qmtest::WriteFile(std::string((dir + "Work.tb1").utf8_str()), "stored");
  frame->LoadToolbars();
  EXPECT_EQ(frame->GetToolbarPath(), dir + "Work.tb1");
  EXPECT_EQ(MemoryToolbarFile::opened.back(), dir + "Work.tb1");

  // A file that no reader reads: the built-in toolbars.
  ToolbarCfgFile::SetFactory(nullptr);
  frame->LoadToolbars();
  EXPECT_EQ(frame->GetToolBarNames().size(), 6u);
  qmConfig::Instance()->lastToolbarConfig = "";
  wxRemoveFile(dir + "Work.tb1");
  wxRemoveFile(dir + "Qmx.tb0");
}

}  // namespace
