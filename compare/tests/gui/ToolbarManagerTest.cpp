// The toolbar manager in a test frame: loading ToolConfig.xml, the built toolbar windows, the
// Main toolbar's modes, image sizes, dock positions, toggled images and saving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "AuiManager.h"
#include "QmTest.h"
#include "ToolbarCfgFile.h"
#include "ToolbarManager.h"
#include "commandid.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"

namespace {

void Pump(int millis = 50) {
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(millis));
}

void Screenshot(const std::string& name) {
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

const twCommandTableToolbarCommands& Table() {
  static const twCommandTableToolbarCommands* table = [] {
    InitCommandStrings();
    return new twCommandTableToolbarCommands();
  }();
  return *table;
}

// The main window until the real one exists: a frame with a docking manager and a centre pane.
class TestFrame : public wxFrame, public twToolbarHost {
 public:
  TestFrame() : wxFrame(nullptr, wxID_ANY, "Toolbars", wxPoint(0, 0), wxSize(1200, 600)) {
    manager.SetManagedWindow(this);
    auto* text = new wxTextCtrl(this, wxID_ANY, "compare views", wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE);
    manager.AddPane(text, wxAuiPaneInfo().Name("centre").CenterPane());
    manager.Update();
  }
  ~TestFrame() override { manager.UnInit(); }
  wxWindow* GetToolbarParent() override { return this; }
  void SetMainAuiToolBar(wxAuiToolBar* bar) override { mainBar = bar; ++mainBarCalls; }
  void UpdateToolbarMenu() override { ++menuUpdates; }

  kor::AuiManager manager;
  wxAuiToolBar* mainBar = nullptr;
  int mainBarCalls = 0;
  int menuUpdates = 0;
};

// One test's world: settings in a temporary home, the providers, a frame and a manager.
struct World {
  World() {
    twConfig::SetupPaths("", "");
    twAppHelpers::SetScaleFactor(100);
    wxResImgLists::isRetinaDisplayAttached = false;
    twBmpProvider::Init(100);
    path = twConfig::ConfigPath(true) + "ToolConfig.xml";
    std::remove(path.c_str());  // each test starts without a toolbar file
    frame = new TestFrame;
    tb.reset(new CToolbarManager(Table()));
    tb->SetConfigPath(path);
    tb->SetDockingManager(&frame->manager);
    tb->SetMainWindow(frame);
  }
  ~World() {
    tb.reset();
    frame->Destroy();
    Pump(20);
    twBmpProvider::DeInit();
    twAppHelpers::SetScaleFactor(100);
    twConfig::Cleanup();
  }
  void Build() {
    tb->LoadToolbars();
    tb->CreateToolbars();
    tb->DisplayToolbars();
  }
  wxAuiPaneInfo& Pane(const wxString& name) { return frame->manager.GetPane(name); }

  wxString path;
  TestFrame* frame = nullptr;
  std::unique_ptr<CToolbarManager> tb;
};

unsigned FileVersion(const wxString& path) {
  unsigned version = 0;
  CToolbarCfgFile(path, Table()).GetToolbarVersionInFile(version);
  return version;
}

// The image a tool shows (its bundle at the bundle's own size).
wxBitmap ToolBitmap(wxAuiToolBarItem* item) {
  return item ? item->GetBitmapBundle().GetBitmap(wxDefaultSize) : wxBitmap();
}

std::vector<wxString> Names(CToolbarManager& tb) {
  wxArrayString names;
  tb.GetToolbarNames(names);
  return std::vector<wxString>(names.begin(), names.end());
}

}  // namespace

TEST(ToolbarManager, LoadsOrReplacesTheFile) {
  World w;
  const std::vector<wxString> defaults = {"Main", "Merge", "Display"};
  // Version 14, readable: replaced by the defaults, ToolbarMode back to 0, rewritten as 16.
  qmtest::WriteFile(w.path.ToStdString(),
                    "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL version=\"14.0.0.05\">\n<ToolBar>\n"
                    "<ToolBarName Label=\"Mine\">\n<CommandItem IDName =\"ID_VIEW_ALL\" />\n"
                    "</ToolBarName>\n</ToolBar>\n</TWX_MENU_TOOL>\n");
  twConfig::Instance()->toolbarMode_ = 1;
  EXPECT_TRUE(w.tb->LoadToolbars());
  EXPECT_EQ(Names(*w.tb), defaults);
  EXPECT_TRUE(w.tb->DefaultsGenerated());
  EXPECT_EQ(twConfig::Instance()->toolbarMode_, 0);
  EXPECT_EQ(FileVersion(w.path), 16u);
  CToolbarMap onDisk;
  ASSERT_TRUE(CToolbarCfgFile(w.path, Table()).LoadToolbarsFromFile(onDisk));
  EXPECT_EQ(onDisk.size(), 3u);
  EXPECT_EQ(onDisk.at(0).m_strGUID, "{BDA84DD9-F4EB-4698-83C5-1E2B952F9AB0}");

  // Version 16 with no toolbars, and a missing file: the defaults, written.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "missing" : "no toolbars");
    if (missing)
      std::remove(w.path.c_str());
    else
      qmtest::WriteFile(w.path.ToStdString(),
                        "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL version=\"16.0.0.3\">\n</TWX_MENU_TOOL>\n");
    CToolbarManager other(Table());
    other.SetConfigPath(w.path);
    EXPECT_TRUE(other.LoadToolbars());
    EXPECT_EQ(Names(other), defaults);
    EXPECT_TRUE(other.DefaultsGenerated());
    EXPECT_EQ(FileVersion(w.path), 16u);
  }

  // A version-16 file of its own is read as it is.
  CToolbarManager again(Table());
  again.SetConfigPath(w.path);
  CToolbarMap mine;
  CToolbar one;
  one.m_strName = "Mine";
  AddToolbarToMap(mine, one);
  ASSERT_TRUE(again.SaveToolbars(mine));
  again.LoadToolbars();
  EXPECT_EQ(Names(again), std::vector<wxString>{"Mine"});
  EXPECT_FALSE(again.DefaultsGenerated());
  wxArrayString names;
  names.Add("first");
  again.GetToolbarNames(names);  // appends
  EXPECT_EQ(names.size(), 2u);
}

TEST(ToolbarManager, BuildsTheDefaultToolbarsWithImages) {
  World w;
  w.Build();
  const auto& windows = w.tb->GetToolbarWindows();
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(w.frame->mainBarCalls, 1);
  EXPECT_EQ(w.frame->mainBar, w.tb->GetwxToolbarObj("Main"));
  EXPECT_EQ(w.tb->GetwxToolbarObj(""), nullptr);
  EXPECT_EQ(FileVersion(w.path), 16u);  // every build writes the file
  // Main on top without caption; Merge and Display toolbars at the bottom, hidden by default.
  EXPECT_TRUE(w.Pane("Main").IsShown());
  EXPECT_EQ(w.Pane("Main").dock_direction, wxAUI_DOCK_TOP);
  EXPECT_FALSE(w.Pane("Main").HasCaption());
  EXPECT_FALSE(w.Pane("Merge").IsShown());
  EXPECT_TRUE(w.Pane("Merge").IsToolbar());
  EXPECT_EQ(w.Pane("Display").dock_direction, wxAUI_DOCK_BOTTOM);
  EXPECT_EQ(w.Pane("Display").dock_layer, 10);
  // Tools: 16 px images of the command's strip position; check commands as check tools.
  wxAuiToolBar* main = w.tb->GetwxToolbarObj("Main");
  EXPECT_EQ(w.tb->GetToolImageSize(main), 16);
  EXPECT_EQ(main->GetToolCount(), 14);
  wxAuiToolBarItem* viewAll = main->FindTool(30032);
  ASSERT_NE(viewAll, nullptr);
  EXPECT_EQ(viewAll->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(ToolBitmap(viewAll).GetSize(), wxSize(16, 16));
  ASSERT_NE(main->FindTool(30197), nullptr);
  EXPECT_EQ(main->FindTool(30197)->GetKind(), wxITEM_NORMAL);
  EXPECT_TRUE(w.tb->ShowAllToolbars(true));
  EXPECT_TRUE(w.Pane("Merge").IsShown());
  EXPECT_FALSE(w.tb->GetToolbarMap().at(2).m_bHidden);
  w.frame->Show();
  w.frame->Raise();
  Pump(400);
  Screenshot("twinlens_toolbars");
  EXPECT_TRUE(w.tb->ToggleHideShowToolbar("Display"));
  EXPECT_FALSE(w.Pane("Display").IsShown());
  EXPECT_TRUE(w.tb->GetToolbarMap().at(2).m_bHidden);
  EXPECT_FALSE(w.tb->ShowToolbar("Nothing such", true));
  EXPECT_FALSE(w.tb->ToggleHideShowToolbar(""));
  w.tb->SetToolBarState("Merge", true);
  EXPECT_TRUE(w.tb->GetToolbarMap().at(1).m_bHidden);
  EXPECT_TRUE(w.Pane("Merge").IsShown());  // the map only
}

TEST(ToolbarManager, MainToolbarStates) {
  const struct {
    int state;
    long style;
    bool images;
  } cases[] = {{1, 0, true}, {2, wxAUI_TB_TEXT, false}, {3, wxAUI_TB_TEXT, true}, {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    World w;
    twConfig::Instance()->mainToolbarState_ = c.state;
    w.Build();
    wxAuiToolBar* main = w.tb->GetwxToolbarObj("Main");
    EXPECT_EQ(main->GetWindowStyleFlag() & wxAUI_TB_TEXT, c.style);
    EXPECT_EQ(ToolBitmap(main->FindTool(30032)).GetWidth(), c.images ? 16 : 1);
    // The other toolbars keep their images.
    EXPECT_EQ(ToolBitmap(w.tb->GetwxToolbarObj("Merge")->FindToolByIndex(0)).GetWidth(), 16);
    EXPECT_EQ(w.tb->GetwxToolbarObj("Merge")->GetWindowStyleFlag() & wxAUI_TB_TEXT, 0);
  }
}

TEST(ToolbarManager, ImageSizes) {
  const struct {
    unsigned scale;
    int mode;
    int size;
  } sizes[] = {{100, 0, 16}, {100, 1, 32}, {200, 0, 32}, {200, 1, 64}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.scale << "% mode " << s.mode);
    World w;
    twAppHelpers::SetScaleFactor(s.scale);
    w.tb->SetDisplayMode(s.mode);
    w.Build();
    wxAuiToolBar* merge = w.tb->GetwxToolbarObj("Merge");
    EXPECT_EQ(w.tb->GetToolImageSize(merge), s.size);
    EXPECT_EQ(ToolBitmap(merge->FindToolByIndex(0)).GetHeight(), s.size);
  }
  // The size codes of the View menu.
  const struct {
    unsigned scale;
    ImageSizeType code;
    int mode;
  } codes[] = {{100, IST_24, 0}, {100, IST_32, 1}, {150, IST_32, 0}, {150, IST_48, 1}, {100, IST_16, 0}};
  for (const auto& c : codes) {
    SCOPED_TRACE(testing::Message() << c.scale << "% code " << c.code);
    World w;
    twAppHelpers::SetScaleFactor(c.scale);
    w.Build();
    EXPECT_TRUE(w.tb->ChangeDisplayImageSize(c.code, false));
    EXPECT_EQ(w.tb->GetDisplayMode(), c.mode);
    EXPECT_EQ(twConfig::Instance()->toolbarMode_, c.mode);
    EXPECT_EQ(w.frame->menuUpdates, 1);
    EXPECT_EQ(w.tb->GetToolbarWindows().size(), 3u);
    EXPECT_EQ(w.frame->mainBarCalls, 2);
  }
  CToolbarManager alone(Table());
  EXPECT_FALSE(alone.ChangeDisplayImageSize(IST_32, false));
  EXPECT_FALSE(alone.DisplayToolbars());
  EXPECT_FALSE(alone.DeleteAllGUIToolbars());
}

TEST(ToolbarManager, DockPositions) {
  World w;
  w.Build();
  w.frame->Show();
  Pump(100);
  // Showing a toolbar never laid out, in a row with shown toolbars of 120 and 80 px (the rule
  // compares row numbers only; Display sits alone in its dock so that the layout keeps the
  // position it was given).
  w.Pane("Merge").Show();
  wxAuiPaneInfo& main = w.Pane("Main");
  wxAuiPaneInfo& merge = w.Pane("Merge");
  wxAuiPaneInfo& display = w.Pane("Display");
  display.rect = wxRect();  // never laid out
  display.Direction(wxAUI_DOCK_TOP).Layer(10);
  main.rect.width = 120;
  merge.rect.width = 80;
  merge.dock_row = main.dock_row = display.dock_row = 0;
  // (The layout that follows packs the row its own way, so the rule is checked before it.)
  w.tb->PlaceNeverLaidOutPane(display);
  EXPECT_EQ(display.dock_pos, 200);
  display.rect = wxRect(0, 0, 50, 20);  // laid out: left where it is
  display.dock_pos = 7;
  w.tb->PlaceNeverLaidOutPane(display);
  EXPECT_EQ(display.dock_pos, 7);
  display.rect = wxRect();
  EXPECT_TRUE(w.tb->ShowToolbar("Display", true));
  EXPECT_TRUE(w.Pane("Display").IsShown());

  // A gap in a row: one toolbar from 0 to 100, the next starting at 150 moves to 100.
  w.tb->ShowToolbar("Main", false);
  wxAuiPaneInfo& a = w.Pane("Merge");
  wxAuiPaneInfo& b = w.Pane("Display");
  a.rect = wxRect(0, 500, 100, 30);
  a.dock_pos = 0;
  b.rect = wxRect(150, 0, 90, 30);
  b.dock_pos = 150;
  EXPECT_TRUE(w.tb->CloseRowGaps());
  EXPECT_EQ(w.Pane("Display").dock_pos, 100);
  EXPECT_EQ(w.Pane("Display").rect.x, 100);
  EXPECT_EQ(w.Pane("Merge").dock_pos, 0);
  // Alone in its row: not moved.
  w.Pane("Display").dock_row = 1;
  w.Pane("Display").rect = wxRect(150, 0, 90, 30);
  w.Pane("Display").dock_pos = 150;
  EXPECT_FALSE(w.tb->CloseRowGaps());
  EXPECT_EQ(w.Pane("Display").dock_pos, 150);
  w.tb->AdjustToolbarsPos(false);

  // Positions are kept over a rebuild.
  TOOLBAR_POSITIONS saved;
  w.tb->SaveToolbarPositions(saved);
  EXPECT_EQ(saved.count("Main"), 0u);  // hidden toolbars keep no record
  ASSERT_EQ(saved.count("Display"), 1u);
  EXPECT_EQ(saved["Display"].dock_direction, wxAUI_DOCK_TOP);
  w.tb->SetToolbarsBestSize();
  EXPECT_EQ(w.Pane("Merge").best_size, w.tb->GetwxToolbarObj("Merge")->GetSize());
}

TEST(ToolbarManager, ToggledImages) {
  World w;
  w.Build();
  wxAuiToolBar* main = w.tb->GetwxToolbarObj("Main");
  const wxImage normal = twBmpProvider::GetBmp16(30033, ILIS_NORMAL).ConvertToImage();
  const wxImage toggled = twBmpProvider::GetBmp16(30033, ILIS_TOGGLED).ConvertToImage();
  auto shown = [&] { return ToolBitmap(main->FindTool(30033)).ConvertToImage(); };
  auto same = [](const wxImage& x, const wxImage& y) {
    return x.GetSize() == y.GetSize() && memcmp(x.GetData(), y.GetData(), x.GetWidth() * x.GetHeight() * 3) == 0;
  };
  ASSERT_TRUE(same(shown(), normal));
  w.tb->SetToggledBitmap(30033, true);
  EXPECT_TRUE(same(shown(), toggled));
  // The same state again changes nothing: put another image there and it stays.
  main->SetToolBitmap(30033, twBmpProvider::GetBmp16(30032, ILIS_NORMAL));
  w.tb->SetToggledBitmap(30033, true);
  EXPECT_FALSE(same(shown(), toggled));
  w.tb->SetToggledBitmap(30033, false);
  EXPECT_TRUE(same(shown(), normal));
  // A command that no toolbar holds only records the state.
  w.tb->SetToggledBitmap(30999, true);
}

TEST(ToolbarManager, SavingReportsAFailedWrite) {
  World w;
  w.tb->LoadToolbars();
  EXPECT_TRUE(w.tb->SaveToolbars());
  // A path below a regular file can never be written: false, and the failure is logged.
  auto* buffer = new wxLogBuffer;
  wxLog* old = wxLog::SetActiveTarget(buffer);
  w.tb->SetConfigPath(w.path + "/ToolConfig.xml");
  EXPECT_FALSE(w.tb->SaveToolbars());
  CToolbarMap copy = w.tb->GetToolbarMap();
  EXPECT_FALSE(w.tb->SaveToolbars(copy));
  EXPECT_NE(buffer->GetBuffer().Find("Could not write the toolbar file"), wxNOT_FOUND);
  wxLog::SetActiveTarget(old);
  delete buffer;
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string dir = qmtest::MakeTempDir("ro");
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  w.tb->SetConfigPath(wxString(dir) + "/ToolConfig.xml");
  wxLogNull quiet;
  EXPECT_FALSE(w.tb->SaveToolbars());
  chmod(dir.c_str(), 0755);
}

TEST(ToolbarManager, ReloadWithAnEditedMap) {
  World w;
  w.Build();
  CToolbarMap edited = w.tb->GetToolbarMap();
  edited.at(0).m_Items.resize(3);
  edited.at(0).m_strName = "Main";
  EXPECT_TRUE(w.tb->SaveToolbarChangesAndReload(edited));
  EXPECT_EQ(w.tb->GetwxToolbarObj("Main")->GetToolCount(), 3);
  CToolbarMap onDisk;
  ASSERT_TRUE(CToolbarCfgFile(w.path, Table()).LoadToolbarsFromFile(onDisk));
  EXPECT_EQ(onDisk.at(0).m_Items.size(), 3u);
  EXPECT_TRUE(w.tb->RefreshAllToolbars());
  EXPECT_EQ(w.tb->GetToolbarWindows().size(), 3u);
  ASSERT_NE(w.tb->FindToolbarByGUID("{52A33B47-3637-4544-A80A-A7648B6814E1}"), nullptr);
  EXPECT_EQ(w.tb->FindToolbarByGUID("{52A33B47-3637-4544-A80A-A7648B6814E1}")->m_strName, "Merge");
  EXPECT_EQ(w.tb->FindToolbarByGUID("52A33B47-3637-4544-A80A-A7648B6814E1"), nullptr);
}
