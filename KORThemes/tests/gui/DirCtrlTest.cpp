// The themed directory control: the folders it lists against find(1) on a tree a Debian
// package ships, and the filter choice under it changing the files shown.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <sstream>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korDirCtrl.h"
#include "korTreeCtrl.h"

using namespace korThemes;
using qmtest::Settle;

namespace {

std::vector<std::string> Children(wxGenericDirCtrl* dir, const wxString& path) {
  dir->ExpandPath(path);
  wxTreeCtrl* tree = dir->GetTreeCtrl();
  const wxTreeItemId item = tree->GetSelection();
  std::vector<std::string> names;
  if (!item.IsOk()) return names;
  tree->Expand(item);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
    names.push_back(tree->GetItemText(child).ToStdString());
  std::sort(names.begin(), names.end());
  return names;
}

class DirCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "dirs", wxPoint(20, 20), wxSize(400, 500));
  }
  void TearDown() override {
    frame_->Destroy();
    Settle(50);
    ThemeLibrary::Done();
  }
  void ShowFrame() {
    qmtest::ShowOnScreen(frame_, 400);
    qmtest::ScreenshotIfAsked();
  }
  wxFrame* frame_ = nullptr;
};

TEST_F(DirCtrl, ListsTheFoldersFindLists) {
  const std::string root = "/usr/share/zoneinfo";  // shipped by tzdata
  const auto found = qmtest::Shell("find " + root + " -mindepth 1 -maxdepth 1 -type d -not -name '.*' -printf '%f\\n' | sort");
  ASSERT_EQ(found.exitCode, 0);
  std::vector<std::string> expected;
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);
  ASSERT_GT(expected.size(), 3u);

  auto* dir = new korDirCtrl(frame_, wxID_ANY, "/", wxDefaultPosition, wxDefaultSize, wxDIRCTRL_DIR_ONLY);
  ShowFrame();
  EXPECT_NE(dynamic_cast<korTreeCtrl*>(dir->GetTreeCtrl()), nullptr);
  EXPECT_EQ(Children(dir, root), expected);
  EXPECT_EQ(dir->GetBackgroundColour(),
            wxCol(ThemeLibrary::Get()->GetCurrent()->windowLayout.dockableWindowBackground.GetColor()));
}

TEST_F(DirCtrl, FilterChoiceChangesTheFilesShown) {
  const std::string folder = qmtest::MakeTempDir("dirctrl");
  for (const char* name : {"notes.txt", "build.log", "readme.txt"}) qmtest::WriteFile(folder + "/" + name, "x");
  auto* dir = new korDirCtrl(frame_, wxID_ANY, folder, wxDefaultPosition, wxDefaultSize,
                             wxDIRCTRL_SHOW_FILTERS, "Text files (*.txt)|*.txt|Logs (*.log)|*.log", 0);
  ShowFrame();
  korDirFilterListCtrl* filter = dir->GetThemedFilterList();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(dir->GetFilterListCtrl(), nullptr) << "the toolkit's own list is not made";
  EXPECT_EQ(filter->GetCount(), 2u);
  EXPECT_EQ(filter->GetStringSelection(), "Text files (*.txt)");
  // The choice sits under the tree.
  EXPECT_GE(filter->GetPosition().y, dir->GetTreeCtrl()->GetRect().GetBottom());
  EXPECT_EQ(Children(dir, folder), (std::vector<std::string>{"notes.txt", "readme.txt"}));

  filter->SetFocus();
  qmtest::RunLoopUntil([filter] { return wxWindow::FindFocus() == filter; }, std::chrono::milliseconds(2000));
  qmtest::Shell("xdotool key Down");
  ASSERT_TRUE(qmtest::RunLoopUntil([dir] { return dir->GetFilterIndex() == 1; }, std::chrono::milliseconds(3000)));
  EXPECT_EQ(Children(dir, folder), std::vector<std::string>{"build.log"});
  EXPECT_EQ(dir->GetPath(), folder);
}

TEST_F(DirCtrl, VolumeBridgeLivesWithTheControl) {
  struct Counting : korDirCtrl {
    using korDirCtrl::korDirCtrl;
    int calls = 0;
    void MountUnmountNotification() override { ++calls; }
  };
  auto* dir = new Counting(frame_, wxID_ANY, "/");
  void* bridge = createDirCtrlNotificationObject(dir);
  ASSERT_NE(bridge, nullptr);
  deleteDirCtrlNotificationObject(bridge);
  deleteDirCtrlNotificationObject(nullptr);
  const size_t before = ThemableControl::RegisteredCount();
  dir->Destroy();
  EXPECT_LT(ThemableControl::RegisteredCount(), before);
}

}  // namespace
