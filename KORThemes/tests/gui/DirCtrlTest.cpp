// The themed directory control: the folders it lists against find(1) on a tree a Debian
// package ships, its listing against the toolkit's own control on a copied header folder, its
// pictures, and the filter choice under it changing the files shown.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>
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

// Returns the texts of the folder's direct children in byte order. ExpandPath leaves the item for
// `path` selected, and that selection is how the item is found here; with nothing selected the
// result is an empty vector, so a comparison with a filled list fails.
std::vector<std::string> Children(wxGenericDirCtrl* dir, const wxString& path) {
  dir->ExpandPath(path);
  wxTreeCtrl* tree = dir->GetTreeCtrl();
  const wxTreeItemId item = tree->GetSelection();
  std::vector<std::string> names;
  if (!item.IsOk()) return names;
  // The control reads a folder's entries when its item expands, so this has to come before the
  // first child is asked for.
  tree->Expand(item);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
    names.push_back(tree->GetItemText(child).ToStdString());
  std::sort(names.begin(), names.end());
  return names;
}

// Every item under the item of `path`, each folder expanded, one line per item: depth, text,
// path, kind, pictures (normal, selected, expanded) and whether it shows a button. Files give
// no pictures when `filePictures` is off.
std::vector<std::string> Listing(wxGenericDirCtrl* dir, const wxString& path, bool filePictures) {
  // The walk starts at the selection ExpandPath leaves behind. Lines come out in tree order and
  // are not sorted, so two listings are equal just when the order of the items agrees too.
  dir->ExpandPath(path);
  wxTreeCtrl* tree = dir->GetTreeCtrl();
  std::vector<std::string> lines;
  // A std::function because the lambda calls itself by name. Depth is 0 for the direct children of
  // `path` and grows by one per folder level.
  std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item, int depth) {
    tree->Expand(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie)) {
      auto* data = dynamic_cast<wxDirItemData*>(tree->GetItemData(child));
      std::ostringstream line;
      // A file named alpha gives "0 alpha <its path> file", and with `filePictures` on "0 alpha
      // <its path> file 7 -1 -1", where -1 means no picture for that state. An item without
      // directory data gives "no data" and is not descended into.
      line << depth << ' ' << tree->GetItemText(child).ToStdString() << ' '
           << (data ? data->m_path.ToStdString() + (data->m_isDir ? " dir" : " file") : "no data");
      if (data && (data->m_isDir || filePictures))
        line << ' ' << tree->GetItemImage(child, wxTreeItemIcon_Normal) << ' '
             << tree->GetItemImage(child, wxTreeItemIcon_Selected) << ' '
             << tree->GetItemImage(child, wxTreeItemIcon_Expanded);
      // A folder can end up with two marks: this one from before its expansion and a second from
      // after it. " + -" is a folder that showed a button until expanding it found nothing to
      // list.
      line << (tree->ItemHasChildren(child) ? " +" : "");
      lines.push_back(line.str());
      if (data && data->m_isDir && tree->ItemHasChildren(child)) {
        // An index and not a reference: the recursive walk appends to `lines`, which may move its
        // strings and puts the children's lines after this one.
        const size_t at = lines.size() - 1;
        walk(child, depth + 1);
        lines[at] += tree->ItemHasChildren(child) ? " +" : " -";  // once expanded
      }
    }
  };
  const wxTreeItemId top = tree->GetSelection();
  if (top.IsOk()) walk(top, 0);
  return lines;
}

// The theme library has to be loaded before a themed control is built, and it has to outlive the
// controls, so the frame that holds them is made last and goes first.
class DirCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "dirs", wxPoint(20, 20), wxSize(400, 500));
  }
  void TearDown() override {
    // Destroy only queues a top-level window for deletion. The settling time lets that happen
    // while the theme library still exists.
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
  // The depth limits leave out the root itself and anything below its direct children, and the
  // name test drops hidden folders, which the control does not list by default. %f prints the bare
  // name, as the tree items show it.
  const auto found = qmtest::Shell("find " + root + " -mindepth 1 -maxdepth 1 -type d -not -name '.*' -printf '%f\\n' | sort");
  ASSERT_EQ(found.exitCode, 0);
  std::vector<std::string> expected;
  std::istringstream lines(found.out);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);
  // Guards against a comparison of two nearly empty lists, which would pass without showing
  // anything.
  ASSERT_GT(expected.size(), 3u);

  auto* dir = new korDirCtrl(frame_, wxID_ANY, "/", wxDefaultPosition, wxDefaultSize, wxDIRCTRL_DIR_ONLY);
  ShowFrame();
  EXPECT_NE(dynamic_cast<korTreeCtrl*>(dir->GetTreeCtrl()), nullptr);
  EXPECT_EQ(Children(dir, root), expected);
  EXPECT_EQ(dir->GetBackgroundColour(),
            wxCol(ThemeLibrary::Get()->GetCurrent()->windowLayout.dockableWindowBackground.GetColor()));
}

TEST_F(DirCtrl, ListsACopiedFolderAsTheToolkitsControlDoes) {
  // A copy of a real header folder with names of both cases, hidden entries, an empty folder,
  // and a folder of files only.
  const std::string folder = qmtest::MakeTempDir("dirlisting") + "/linux";
  // The target does not exist yet in the new temporary folder, so cp makes the copy under that
  // name. Into an existing folder it would put linux/linux instead.
  ASSERT_EQ(qmtest::Shell("cp -r /usr/include/linux " + folder).exitCode, 0);
  for (const char* name : {"Zeta.h", "alpha", ".hidden.h", "B.C"}) qmtest::WriteFile(folder + "/" + name, "x");
  for (const char* name : {"/Empty", "/.hiddendir", "/filesonly"}) mkdir((folder + name).c_str(), 0755);
  qmtest::WriteFile(folder + "/filesonly/one.txt", "1");
  const wxString path = wxString::FromUTF8(folder);
  // One set of constructor arguments and the hidden flag, given alike to both controls. The index
  // picks a description and pattern pair: with index 1 the last case filters by *.txt and not by
  // *.h.
  struct Case {
    long style;
    bool hidden;
    const char* filter;
    int index;
  };
  const Case cases[] = {{0, false, "", 0},
                        {wxDIRCTRL_DIR_ONLY, false, "", 0},
                        {0, true, "", 0},
                        {0, false, "Headers (*.h;*.C)|*.h;*.C|All (*)|*", 0},
                        {0, false, "Headers (*.h)|*.h|Text (*.txt)|*.txt", 1}};
  // Remembered so that each pass can tell whether making a themed control replaced the toolkit's
  // global icon table.
  wxFileIconsTable* const shared = wxTheFileIconsTable;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " hidden " << c.hidden << " filter " << c.filter);
    auto* theirs = new wxGenericDirCtrl(frame_, wxID_ANY, "/", wxDefaultPosition, wxDefaultSize, c.style, c.filter,
                                        c.index);
    auto* ours = new korDirCtrl(frame_, wxID_ANY, "/", wxDefaultPosition, wxDefaultSize, c.style, c.filter, c.index);
    EXPECT_EQ(wxTheFileIconsTable, shared);
    theirs->ShowHidden(c.hidden);
    ours->ShowHidden(c.hidden);
    // File pictures stay out of this comparison: the toolkit's control picks them by file type,
    // while the themed one shows a single picture for files, which is checked separately below.
    const std::vector<std::string> expected = Listing(theirs, path, false);
    EXPECT_GT(expected.size(), 25u);
    const std::vector<std::string> listed = Listing(ours, path, false);
    EXPECT_EQ(listed.size(), expected.size());
    // The four-iterator form stops at the end of the shorter list. If 30 lines agree and the
    // toolkit's control has a 31st, the report reads "(end)" and then that line.
    const auto differ = std::mismatch(listed.begin(), listed.end(), expected.begin(), expected.end());
    if (differ.first != listed.end() || differ.second != expected.end())
      ADD_FAILURE() << "first difference: " << (differ.first != listed.end() ? *differ.first : "(end)") << " | "
                    << (differ.second != expected.end() ? *differ.second : "(end)");
    // Every file has the plain file picture.
    for (const std::string& line : Listing(ours, path, true))
      if (line.find(" file ") != std::string::npos) EXPECT_NE(line.find(" file 7 -1 -1"), std::string::npos) << line;
    theirs->Destroy();
    ours->Destroy();
  }
}

TEST_F(DirCtrl, TreePicturesAreTheFileIconTablesOwn) {
  auto* dir = new korDirCtrl(frame_, wxID_ANY, "/", wxDefaultPosition, wxDefaultSize, wxDIRCTRL_DIR_ONLY);
  wxImageList* ours = dir->GetTreeCtrl()->GetImageList();
  ASSERT_NE(ours, nullptr);
  wxImageList* shared = wxTheFileIconsTable->GetSmallImageList();
  // The tree has a list of its own, so the pictures are compared by content and not by pointer.
  EXPECT_NE(ours, shared);
  ASSERT_EQ(ours->GetImageCount(), 9);
  // Folder, open folder, computer, drive, CD, floppy, removable and file look as the shared
  // table's do (its executable picture may come from the desktop's type database).
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    const wxImage a = ours->GetBitmap(slot).ConvertToImage(), b = shared->GetBitmap(slot).ConvertToImage();
    // Has to hold before the buffers are compared, since their lengths are worked out from the
    // sizes. The data is three bytes per pixel, and the explicit length keeps a zero byte from
    // ending the string early. Alpha is stored apart, and just its presence is compared.
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.GetData()), a.GetWidth() * a.GetHeight() * 3),
              std::string(reinterpret_cast<const char*>(b.GetData()), b.GetWidth() * b.GetHeight() * 3));
    EXPECT_EQ(a.HasAlpha(), b.HasAlpha());
  }
  dir->Destroy();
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
  // The key press goes to whatever window has the focus, so the choice must have it before xdotool
  // runs.
  qmtest::RunLoopUntil([filter] { return wxWindow::FindFocus() == filter; }, std::chrono::milliseconds(2000));
  qmtest::Shell("xdotool key Down");
  // Down moves the choice from entry 0 to entry 1. The key travels through the X server, so the
  // new index shows up some time after the command has returned.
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
  // Made for a living control and released before that control goes. Releasing a null bridge has
  // to be harmless as well.
  void* bridge = createDirCtrlNotificationObject(dir);
  ASSERT_NE(bridge, nullptr);
  deleteDirCtrlNotificationObject(bridge);
  deleteDirCtrlNotificationObject(nullptr);
  const size_t before = ThemableControl::RegisteredCount();
  dir->Destroy();
  // A child window is deleted within Destroy, so the count falls without running the event loop.
  // It is compared as less and not as one less, because the control's inner windows may be
  // registered too.
  EXPECT_LT(ThemableControl::RegisteredCount(), before);
}

}  // namespace
