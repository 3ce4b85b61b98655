// The update rules at work in the real main window: the Edit menu over a read-only document, the
// Save button of the Main toolbar, the clipboard check marks after a menu rebuild, the macro and
// project items and template labels from their sources.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <string>
#include <vector>

#include "GuiFocus.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainUpdateUI.h"
#include "qmMenuText.h"
#include "qmView.h"
#include "qmfunc.h"

namespace {

// Macros, project and templates as their parts would report them.
struct FakeUiSources : qmUiStateSources {
  bool project = false, recording = false, quick = false, loaded = false;
  std::vector<std::optional<wxString>> templates;
  bool IsProjectOpen() override { return project; }
  bool IsMacroRecording() override { return recording; }
  bool IsQuickRecording() override { return quick; }
  bool MacrosLoaded() override { return loaded; }
  std::vector<std::optional<wxString>> TemplateNames() override { return templates; }
};

class MainUpdateUITest : public qmtest::MainWindowFixture {
 protected:
  void TearDown() override {
    if (frame) frame->SetUiStateSources(nullptr);
    MainWindowFixture::TearDown();
  }
  wxMenu* TopMenu(const char* title) {
    wxMenuBar* bar = frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(title) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
  }
  // What the toolkit does when a menu opens: the menu hears of its opening (its submenus made
  // on first opening are filled then), and every item is updated.
  void UpdateMenu(wxMenu* menu) {
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
    menu->ProcessEvent(open);
    menu->UpdateUI(frame->GetEventHandler());
  }
  bool Enabled(wxMenu* menu, int id) {
    wxMenuItem* item = menu->FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item && item->IsEnabled();
  }
  bool Checked(wxMenu* menu, int id) {
    wxMenuItem* item = menu->FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item && item->IsChecked();
  }
};

TEST_F(MainUpdateUITest, EditMenuOfAReadOnlyDocument) {
  qmtest::NativeIdFilter nativeIds;
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("updateui");
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "notes.txt", "hello world\nsecond line\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  wxMenu* edit = TopMenu("Edit");
  ASSERT_NE(edit, nullptr);

  // Writable, nothing selected: paste on, copy off (copying without a selection is off by default).
  UpdateMenu(edit);
  EXPECT_TRUE(Enabled(edit, wxID_PASTE));
  EXPECT_FALSE(Enabled(edit, wxID_COPY));

  doc->SetReadOnly(true, false);
  view->SetSelectPos(0LL, 5LL, true, false, true, false, false);
  ASSERT_TRUE(view->IsSelectionActive(0));
  UpdateMenu(edit);
  EXPECT_FALSE(Enabled(edit, wxID_PASTE));
  EXPECT_FALSE(Enabled(edit, ID_EDIT_PASTECOPY));
  EXPECT_TRUE(Enabled(edit, wxID_COPY));
  EXPECT_TRUE(Enabled(edit, ID_PATH_TO_CLIPBOARD));

  // Seen as the user sees it: the menu opened with a click on its title.
  if (qmtest::HaveProgram("xdotool")) {
    qmtest::TakeInputFocus(frame);
    qmtest::Settle(200);
    const wxPoint clientTop = frame->ClientToScreen(wxPoint(0, 0));
    const int barHeight = frame->GetMenuBar()->GetSize().y > 0 ? frame->GetMenuBar()->GetSize().y : 20;
    const int x = frame->GetScreenPosition().x + 60, y = clientTop.y - barHeight / 2;
    qmtest::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    qmtest::Settle(500);
    qmtest::ScreenshotIfAsked();
    EXPECT_FALSE(Enabled(edit, wxID_PASTE)) << "as shown";
    EXPECT_TRUE(Enabled(edit, wxID_COPY)) << "as shown";
    qmtest::Run({"xdotool", "key", "Escape"});
    qmtest::Settle(200);
  }
  doc->SetReadOnly(false, false);
}

TEST_F(MainUpdateUITest, SaveButtonFollowsTheModifiedState) {
  qmtest::NativeIdFilter nativeIds;
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("updateuisave");
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "a.txt", "text\n");
  ASSERT_NE(doc, nullptr);
  korThemes::korAuiToolBar* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  const int save = wxStrToId("ID_FILE_SAVE");
  ASSERT_NE(bar->FindTool(save), nullptr);
  for (bool modified : {true, false, true}) {
    doc->Modify(modified);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] {
      bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
      wxWakeUpIdle();
      return bar->GetToolEnabled(save) == modified;
    })) << "modified " << modified;
  }
  doc->Modify(false);
}

TEST_F(MainUpdateUITest, ChosenClipboardKeepsItsCheckMark) {
  qmtest::NativeIdFilter nativeIds;
  ASSERT_NE(Open(), nullptr);
  wxCommandEvent choose(wxEVT_MENU, ID_CLIPBOARD_3);
  frame->GetEventHandler()->ProcessEvent(choose);
  ASSERT_EQ(frame->GetActiveClipboard(), 3);
  // A rebuilt menu bar starts with its first clipboard checked; the update puts the mark back.
  frame->CreateMenuBar();
  wxMenu* edit = TopMenu("Edit");
  ASSERT_NE(edit, nullptr);
  UpdateMenu(edit);
  for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id)
    EXPECT_EQ(Checked(edit, id), id == ID_CLIPBOARD_3) << id;
  wxCommandEvent back(wxEVT_MENU, ID_CLIPBOARD_NORMAL);
  frame->GetEventHandler()->ProcessEvent(back);
  UpdateMenu(edit);
  EXPECT_TRUE(Checked(edit, ID_CLIPBOARD_NORMAL));
  EXPECT_FALSE(Checked(edit, ID_CLIPBOARD_3));
}

TEST_F(MainUpdateUITest, MacroProjectAndTemplateItemsFollowTheirSources) {
  ASSERT_NE(Open(), nullptr);
  FakeUiSources sources;
  sources.templates = {wxString("Header"), wxString("Footer"), wxString("Licence")};
  frame->SetUiStateSources(&sources);
  // The macro items sit under Tools and the templates under Edit, Insert: every menu updates.
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  auto update = [&] {
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) UpdateMenu(bar->GetMenu(i));
  };
  auto enabled = [&](int id) {
    wxMenuItem* item = bar->FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item && item->IsEnabled();
  };

  update();
  EXPECT_FALSE(enabled(ID_MACRO_PLAY)) << "no macros loaded";
  EXPECT_TRUE(enabled(ID_MACRO_RECORD));
  sources.loaded = sources.recording = true;
  update();
  EXPECT_FALSE(enabled(ID_MACRO_PLAY)) << "while recording";
  EXPECT_FALSE(enabled(ID_MACRO_RECORD));
  EXPECT_TRUE(enabled(ID_MACRO_STOPRECORDING));
  sources.recording = false;
  update();
  EXPECT_TRUE(enabled(ID_MACRO_PLAY));

  wxMenuItem* first = bar->FindItem(ID_INSERTTEMP0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(wxMenuItem::GetLabelText(first->GetItemLabel()), "Header");
  EXPECT_EQ(wxMenuItem::GetLabelText(bar->FindItem(ID_INSERTTEMP2)->GetItemLabel()), "Licence");
  EXPECT_EQ(bar->FindItem(ID_INSERTTEMP5)->GetItemLabel(), "User Template5");

  // Project items by the project's state.
  auto projectEnabled = [&] {
    wxUpdateUIEvent event(ID_PROJECT_CLOSEPROJECT);
    frame->GetEventHandler()->ProcessEvent(event);
    return event.GetSetEnabled() && event.GetEnabled();
  };
  EXPECT_FALSE(projectEnabled());
  sources.project = true;
  EXPECT_TRUE(projectEnabled());
}

}  // namespace
