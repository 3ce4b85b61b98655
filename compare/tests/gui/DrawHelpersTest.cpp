// The drawing and layout helpers: paths shortened with a fixed-width measure, tab captions,
// one key map's shortcut, the darker colour and the navigation tools of a session toolbar.
#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "twDrawHelpers.h"

namespace {
int Fixed7(const wxString& s) { return static_cast<int>(s.length()) * 7; }
}  // namespace

TEST(DrawHelpers, PathShorteningToAWidth) {
  struct Case {
    const char* path;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"/Users/name/Documents/projects/2019/reports/summary.txt", 300, "/Users/name/(...)/2019/reports/summary.txt"},
      {"/Users/name/Documents/projects/2019/reports/summary.txt", 400, "/Users/name/Documents/projects/2019/reports/summary.txt"},
      {"/a/very-long-folder-name-that-is-wide.txt", 50, "/a/very-long-folder-name-that-is-wide.txt"},  // three parts
      {"", 100, ""},
      {"/Users/name/Documents/projects/2019/", 0, "/Users/name/Documents/projects/2019/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    wxString path = c.path, full = "unset";
    twDrawHelpers::ShortenPathToWidth(path, c.width, Fixed7, &full);
    EXPECT_EQ(path, c.expected);
    EXPECT_EQ(full, path == c.path ? wxString("unset") : wxString(c.path));
  }
  // A very narrow width still stops with four parts left.
  wxString path = "/a/b/c/d/e/f/g/h/i.txt";
  twDrawHelpers::ShortenPathToWidth(path, 10, Fixed7);
  EXPECT_TRUE(path.Contains("(...)/")) << path;
}

TEST(DrawHelpers, CaptionAbbreviation) {
  struct Case {
    const char* path;
    int drop, keep;
    bool ok;
    const char* expected;
  };
  const Case cases[] = {
      {"/a/b/c/d/e.txt", 2, 0, true, "/.../c/d/e.txt"},
      {"/a/b/c/d/e.txt", 5, 0, false, "/a/b/c/d/e.txt"},
      {"/a/b/c/d/e.txt", 1, 1, true, "/a/.../c/d/e.txt"},
      {"/a/b/c/d/e.txt", 0, 0, false, "/a/b/c/d/e.txt"},
      {"/a/b/c/d/e.txt", -2, 0, false, "/a/b/c/d/e.txt"},
      {"//b/c.txt", 1, 0, false, "//b/c.txt"},  // adjacent separators
      {"/a/", 1, 1, false, "/a/"},               // kept separator is the last character
      {"", 1, 0, false, ""},
  };
  for (const Case& c : cases) {
    wxString path = c.path;
    EXPECT_EQ(twDrawHelpers::AbbreviatePathW(path, c.drop, c.keep), c.ok) << c.path << " " << c.drop;
    EXPECT_EQ(path, c.expected);
  }
}

TEST(DrawHelpers, ShortcutPickAndDarkerColour) {
  struct Case {
    int index;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {4, "Ctrl+F5:Ctrl+F5:Ctrl+F5:Ctrl+F5:Cmd+Shift+R", "Cmd+Shift+R"},
      {0, "Ctrl+F5:Ctrl+F5:Ctrl+F5:Ctrl+F5:Cmd+Shift+R", "Ctrl+F5"},
      {2, "::::", ""},
      {1, "A:B:C:D:E:F:G:H:I:J", "G"},  // the last full group wins
      {1, "A:B:C:D:E:F:G", "B"},        // an incomplete group is ignored
      {5, "A:B:C:D:E", ""},
      {-1, "A:B:C:D:E", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(twDrawHelpers::GetAssosiatedShortcutKey(c.index, c.text), c.expected) << c.text;
  EXPECT_EQ(twDrawHelpers::GetDarkerColor(wxColour(25, 26, 255)), wxColour(25, 6, 235, 255));
  EXPECT_EQ(twDrawHelpers::GetDarkerColor(wxColour(0, 20, 40, 7)), wxColour(0, 20, 20, 255));
}

TEST(DrawHelpers, NavigationToolsBesideAnExistingGo) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bar");
  auto* bar = new wxAuiToolBar(frame, wxID_ANY);
  bar->AddTool(kTwToolGo, "own Go", wxBitmap(16, 16));
  twDrawHelpers::AddPGBarTools(bar, false);
  ASSERT_EQ(bar->GetToolCount(), 5);
  EXPECT_EQ(bar->FindToolByIndex(0)->GetId(), kTwToolGo);
  EXPECT_EQ(bar->FindTool(kTwToolGo)->GetLabel(), "own Go");  // left alone
  const int order[] = {kTwToolNextDifference, kTwToolPreviousDifference, kTwToolPreviousDifferenceChars,
                       kTwToolNextDifferenceChars};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bar->FindToolByIndex(i + 1)->GetId(), order[i]);
  EXPECT_EQ(bar->FindTool(kTwToolNextDifference)->GetShortHelp(), "Go to Next Difference");
  twDrawHelpers::AddPGBarTools(nullptr, true);
  twDrawHelpers::DeletePGBarTools(bar);
  EXPECT_EQ(bar->GetToolCount(), 0);
  twDrawHelpers::DeletePGBarTools(bar);  // nothing left: nothing happens
  frame->Destroy();
}

TEST(DrawHelpers, TextExtentAndMenus) {
  EXPECT_EQ(twDrawHelpers::TWGetTextExtent(nullptr, 'x'), wxSize(7, 7));
  wxBitmap bitmap(50, 50);
  wxMemoryDC dc(bitmap);
  EXPECT_GT(twDrawHelpers::TWGetTextExtent(&dc, 'W').x, 0);
  EXPECT_EQ(twDrawHelpers::GetStringWidthW(&dc, L"abc", 0), 0);
  EXPECT_EQ(twDrawHelpers::GetStringWidthW(nullptr, L"abc", 3), 0);
  wxSize size;
  twDrawHelpers::twxGetTextExtent(&dc, L"abc", 0, size);
  EXPECT_EQ(size, wxSize(0, 0));

  wxMenu menu;
  auto* sub = new wxMenu;
  sub->Append(701, "inner");
  menu.AppendSubMenu(sub, "sub");
  menu.Append(702, "outer");
  wxMenuItem* taken = nullptr;
  twDrawHelpers::TWx_RemoveMenu(&menu, 701, &taken);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetId(), 701);
  EXPECT_EQ(sub->GetMenuItemCount(), 0u);
  delete taken;
  twDrawHelpers::TWx_RemoveMenu(&menu, 999);  // no such item
  twDrawHelpers::TWx_RemoveMenuItems(&menu);
  EXPECT_EQ(menu.GetMenuItemCount(), 0u);
}
