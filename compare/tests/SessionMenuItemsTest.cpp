// The items of the session tab menu, the mode pop-ups and a remote item's compare items; the
// kind and title of a session opened for a path; the command groups; the browser toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commandid.h"
#include "twSessionMenuItems.h"

namespace {

// The items as "id label" lines, a separator as "-".
std::vector<std::string> Lines(const std::vector<twMenuItemSpec>& items) {
  // The lines leave out the image and the disabled flag, so the tests that care about those read
  // them from the items themselves. Ids appear as plain numbers, so a renumbered command fails
  // here even when its constant still compiles.
  std::vector<std::string> lines;
  for (const twMenuItemSpec& item : items)
    lines.push_back(item.IsSeparator() ? "-" : std::to_string(item.id) + " " + item.label);
  return lines;
}

}  // namespace

TEST(SessionMenuItems, TabMenuDisablesCloseAllExceptThisWithOneTab) {
  const std::vector<std::string> expected = {"30071 Rename",
                                             "-",
                                             "30065 Save Active Session",
                                             "30068 Close Active Session",
                                             "30069 Close All Sessions",
                                             "30070 Close All Sessions Except This",
                                             "30067 Session Properties...",
                                             "-"};
  // The labels and their order are the same for 0, 1, 2 and 10 pages; the count changes nothing
  // but the disabled flag, which clears from two pages on.
  struct Case {
    int pages;
    bool disabled;
  } const cases[] = {{0, true}, {1, true}, {2, false}, {10, false}};
  for (const Case& c : cases) {
    const std::vector<twMenuItemSpec> items = twSessionTabMenuItems(c.pages);
    EXPECT_EQ(Lines(items), expected);
    // Separators go through this check too, so one that came back disabled would fail it.
    for (const twMenuItemSpec& item : items)
      EXPECT_EQ(item.disabled, item.id == ID_SESSION_CLOSE_ALL_EXCEPT_THIS && c.disabled) << c.pages << " " << item.id;
  }
}

TEST(SessionMenuItems, NewSessionItemsShowTheirModeImages) {
  const std::vector<twMenuItemSpec>& items = twNewSessionItems();
  // The assertion ends the test on another count, because the loop indexes two arrays of six
  // entries by the item's position.
  ASSERT_EQ(items.size(), 6u);
  const int images[] = {30075, 30076, 30077, 30078, 30079, 30080};
  const int ids[] = {30055, 30056, 30057, 30058, 30059, 30060};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].id, ids[i]);
    EXPECT_EQ(items[i].imageId, images[i]);
  }
}

TEST(SessionMenuItems, ModePopups) {
  // Ids stay with their direction and do not close up: with two sides 30784 is followed by 30786,
  // since 30785 needs a third side. Mode 2 gives six directions, with a separator wherever the
  // source side changes.
  struct Case {
    twModePopup kind;
    int mode;
    std::vector<std::string> lines;
  } const cases[] = {
      {twModePopup::Binary, 3, {"30780 Binary (fast)", "30781 Binary (smart)"}},
      {twModePopup::Folder, 3, {"30782 Folder", "30783 3-Way Folder"}},
      {twModePopup::FolderSync, 2,
       {"30784 Synchronize 1 to 2", "30785 Synchronize 1 to 3", "-", "30786 Synchronize 2 to 1",
        "30787 Synchronize 2 to 3", "-", "30788 Synchronize 3 to 1", "30789 Synchronize 3 to 2"}},
      {twModePopup::FolderSync, 3, {"30784 Synchronize 1 to 2", "30786 Synchronize 2 to 1"}},
      {twModePopup::FolderSync, 1, {"30784 Synchronize 1 to 2", "30786 Synchronize 2 to 1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(twModePopupItems(c.kind, c.mode)), c.lines) << c.mode;
  for (const twMenuItemSpec& item : twModePopupItems(twModePopup::FolderSync, 2))
    if (!item.IsSeparator()) EXPECT_EQ(item.imageId, ID_MODE_FOLDER);
}

TEST(SessionMenuItems, RemoteItemGetsFramesOfTheActiveSessionAndNewSessions) {
  const std::vector<std::string> frames3 = {"29000 Load into the First Frame", "29001 Load into the Second Frame",
                                            "29002 Load into the Third Frame", "-", "29003 Load in new Session",
                                            "29004 Load in new 3-way Session", "-"};
  // Without a third frame 29002 is left out and 29003 keeps its number, so a handler can rely on
  // the id whatever the session shows.
  const std::vector<std::string> frames2 = {"29000 Load into the First Frame", "29001 Load into the Second Frame",
                                            "-", "29003 Load in new Session", "29004 Load in new 3-way Session",
                                            "-"};
  const std::vector<std::string> noSession = {"29003 Load in new Session", "29004 Load in new 3-way Session", "-"};
  // For type 7, mode 2 gives three frames and mode 3 gives two. Modes 0 and -1 leave just the
  // new-session items. Types 0, 1, 2 and 8 get an empty list without even a separator, although
  // mode 3 does give frames to type 7.
  struct Case {
    int type, mode;
    std::vector<std::string> lines;
  } const cases[] = {
      {3, 4, frames3}, {7, 2, frames3}, {7, 3, frames2}, {5, 1, frames2}, {4, 0, noSession}, {6, -1, noSession},
      {0, 3, {}},      {1, 4, {}},      {2, 3, {}},      {8, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(twNetItemMenuItems(c.type, c.mode)), c.lines) << c.type << "/" << c.mode;
  // These indexes hold for the three-frame list: 0 to 2 are the frames, 3 is the separator, 4 and
  // 5 open new sessions.
  const std::vector<twMenuItemSpec> items = twNetItemMenuItems(7, 4);
  EXPECT_EQ(items[0].imageId, ID_FILE_OPEN_FIRST);
  EXPECT_EQ(items[2].imageId, ID_FILE_OPEN_THIRD);
  EXPECT_EQ(items[4].imageId, 30219);
  EXPECT_EQ(items[5].imageId, 30080);
}

TEST(SessionMenuItems, KindOfANewSessionForAPath) {
  // An entry is a pattern with an optional description after a bar; "*.cpp" has none and must
  // match as well.
  wxArrayString extensions;
  extensions.Add("*.txt|Text File");
  extensions.Add("*.h|C/C++ header file");
  extensions.Add("*.cpp");
  // Matching ignores case and a trailing "~", but needs the whole extension, so x.text does not
  // pass as "*.txt". The folder flag wins over the name: sub.txt as a folder is a folder session.
  // An unlisted file is binary, mode 5, even when three-way is asked for.
  struct Case {
    const char* path;
    bool folder, threeWay;
    const char* modeName;
    int mode, image;
  } const cases[] = {
      {"/d/notes.TXT", false, false, "TextMode", 3, 30075},
      {"/d/notes.txt~", false, false, "TextMode", 3, 30075},
      {"/d/x.H", false, true, "ThreeWayTextMode", 4, 30076},
      {"/d/x.cpp", false, false, "TextMode", 3, 30075},
      {"/d/x.text", false, false, "BinaryMode", 5, 30077},
      {"/d/image.png", false, true, "BinaryMode", 5, 30077},
      {"/d/noextension", false, false, "BinaryMode", 5, 30077},
      {"/d/sub", true, false, "FolderMode", 1, 30079},
      {"/d/sub.txt", true, true, "ThreeWayFolderMode", 2, 30080},
  };
  for (const Case& c : cases) {
    const twNewSessionKind kind = twNewSessionKindFor(c.path, c.folder, c.threeWay, extensions);
    EXPECT_STREQ(kind.modeName, c.modeName) << c.path;
    EXPECT_EQ(kind.compareMode, c.mode) << c.path;
    EXPECT_EQ(kind.imageId, c.image) << c.path;
  }
  // With no extensions listed, even a .txt file falls back to binary.
  EXPECT_EQ(twNewSessionKindFor("/d/a.txt", false, false, wxArrayString()).compareMode, 5);
}

TEST(SessionMenuItems, TitleOfANewSession) {
  // One trailing slash is dropped before the last path component is taken, so "dir/" and "dir"
  // give the same title. The title keeps all its extensions, and an empty path gives an empty
  // title.
  struct Case {
    const char* path;
    const char* title;
  } const cases[] = {
      {"/home/u/archive.tar.gz", "archive.tar.gz"}, {"/home/u/dir/", "dir"}, {"/home/u/dir", "dir"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(twNewSessionTitle(c.path), c.title) << c.path;
}

TEST(SessionMenuItems, CommandGroupNamesAreSortedDistinctAndSkipInternalOnes) {
  // Six entries come down to three names: the second "View" is folded into the first, and the
  // empty and "InternalUseOnly" groups are dropped.
  const std::multimap<wxString, wxString> groups = {
      {"View", "a"}, {"File", "b"}, {"InternalUseOnly", "c"}, {"", "d"}, {"View", "e"}, {"Edit", "f"}};
  const wxArrayString names = twCommandGroupNames(groups);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Edit");
  EXPECT_EQ(names[1], "File");
  EXPECT_EQ(names[2], "View");
  EXPECT_TRUE(twCommandGroupNames({}).empty());
}

TEST(SessionMenuItems, BrowserToggleCountByMode) {
  // The mode is the index here, so the loop bound must follow the array's length. Mode -1 cannot
  // be an index and is checked separately; it gives 2, as mode 0 does.
  const int expected[] = {2, 0, 0, 2, 3, 2, 2, 0};  // modes 0 to 7
  for (int mode = 0; mode <= 7; ++mode) EXPECT_EQ(twToggleBrowserItemCount(mode), expected[mode]) << mode;
  EXPECT_EQ(twToggleBrowserItemCount(-1), 2);
}
