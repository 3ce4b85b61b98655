// The themed list on a real display: its own column header (columns, borders, filler, the
// rows' sideways scroll) and its colours by theme control id.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "SelectionColours.h"
#include "korListCtrl.h"

using namespace korThemes;
using qmtest::Settle;
using qmtest::Shot;

namespace {

// Each test runs with its own theme library and frame. Destroy only queues a top-level window for
// deletion, so TearDown lets the event loop run before Done takes the library away.
class ThemedLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // With overlay scrolling off, GTK gives scroll bars room of their own instead of floating them
    // over the rows.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(20, 20), wxSize(420, 300));
    sizer_ = new wxBoxSizer(wxVERTICAL);
    frame_->SetSizer(sizer_);
  }
  void ShowFrame() {
    frame_->Layout();
    qmtest::ShowOnScreen(frame_, 500);
    qmtest::ScreenshotIfAsked();
  }
  void TearDown() override {
    // The mode is static and outlives a test, so it is put back here for the next one.
    Theme::mode = Theme::MODE_EDITOR;
    frame_->Destroy();
    Settle(50);
    ThemeLibrary::Done();
  }
  // The frame is the list's parent and its sizer places the list, so call this before ShowFrame,
  // which does the layout. A width of 0 gives a column that takes no room.
  korListCtrl* MakeList(std::initializer_list<int> widths, int rows) {
    auto* list = new korListCtrl(0, frame_, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT);
    int i = 0;
    for (int width : widths) list->InsertColumn(i, wxString::Format("Column %d", i), wxLIST_FORMAT_LEFT, width), ++i;
    for (int r = 0; r < rows; ++r) list->InsertItem(r, wxString::Format("row %d", r));
    sizer_->Add(list, 0, wxALL, 10);
    return list;
  }
  wxFrame* frame_ = nullptr;
  wxBoxSizer* sizer_ = nullptr;
};

// Reads the header from the screen, so the frame has to be shown first. Pixel (0, 0) of the shot
// is the header's top left corner, whatever the scroll position.
Shot HeaderShot(korListCtrl* list) {
  wxWindow* header = list->GetHeaderWindow();
  return Shot(wxRect(header->GetScreenPosition(), header->GetClientSize()));
}

TEST_F(ThemedLists, HeaderColumnsBordersAndFiller) {
  korListCtrl* list = MakeList({100, 0, 50}, 3);
  ShowFrame();
  ASSERT_NE(list->GetHeaderWindow(), nullptr);
  const ThemePropertyHeader& h = static_cast<ThemePropertyListCtrl*>(list->GetThemeProperty())->header;
  const wxColour border = wxCol(h.border), start = wxCol(h.background.start), finish = wxCol(h.background.finish);
  Shot shot = HeaderShot(list);
  ASSERT_TRUE(shot.ok());
  ASSERT_GE(shot.width(), 280);
  const int y = shot.height() / 2, bottom = shot.height() - 1;
  // Border lines at each painted column's first and second-to-last pixel columns.
  for (int x : {0, 98, 100, 148}) EXPECT_TRUE(shot.At(x, y).Near(border, 2)) << x;
  // Widths 100, 0 and 50 put the painted columns at 0..99 and 100..149. Their lines fall on 0, 98,
  // 100 and 148, so the last pixel column of each, 99 and 149, shows the gradient.
  for (int x : {99, 149, 150, 200, shot.width() - 1}) EXPECT_FALSE(shot.At(x, y).Near(border, 2)) << x;
  // Gradient everywhere else: start at the bottom, finish at the top, the filler included.
  for (int x : {99, 149, 150, 250, shot.width() - 1}) {
    // A channel changes by at most 255 / height per row, so 512 / height allows for about two
    // rows. A header 24 px high gets 2 + 21 = 23.
    EXPECT_TRUE(shot.At(x, bottom).Near(start, 2 + 512 / shot.height())) << x;
    EXPECT_TRUE(shot.At(x, 0).Near(finish, 2 + 512 / shot.height())) << x;
  }
  // Labels, shortened to fit: text pixels inside the 100 px column, none in the filler.
  const wxColour text = wxCol(h.text);
  int inColumn = 0, inFiller = 0;
  for (int yy = 0; yy < shot.height(); ++yy) {
    for (int x = 5; x < 95; ++x) inColumn += shot.At(x, yy).Near(text, 30);
    for (int x = 152; x < shot.width(); ++x) inFiller += shot.At(x, yy).Near(text, 30);
  }
  EXPECT_GT(inColumn, 10);
  EXPECT_EQ(inFiller, 0);
}

TEST_F(ThemedLists, HeaderFollowsTheRowsScrolledSideways) {
  korListCtrl* list = MakeList({200, 200, 200}, 30);
  ShowFrame();
  const wxColour border = wxCol(static_cast<ThemePropertyListCtrl*>(list->GetThemeProperty())->header.border);
  int unit = 0;
  list->GetScrollPixelsPerUnit(&unit, nullptr);
  ASSERT_GT(unit, 0);
  // Scroll counts in scroll units, not pixels, and -1 leaves the vertical position alone. The
  // division rounds down (a unit of 50 gives 2 units, 100 px), so the real offset is read back
  // below.
  list->Scroll(120 / unit, -1);
  Settle(300);
  const int offset = list->GetHeaderScrollOffset();
  ASSERT_GT(offset, 50);
  qmtest::ScreenshotIfAsked();
  Shot shot = HeaderShot(list);
  const int y = shot.height() / 2;
  // Rows and header must move together: with an offset of 120 the second column starts at 80, the
  // first one's line is at 78 and the third column starts at 280.
  for (int x : {200 - offset, 198 - offset, 400 - offset}) EXPECT_TRUE(shot.At(x, y).Near(border, 2)) << x;
  EXPECT_FALSE(shot.At(0, y).Near(border, 2)) << "the first column's left edge is scrolled out";
}

// The compare program's older header: one gradient, a separator at each column's right edge.
TEST_F(ThemedLists, CompareProgramHeaderSeparators) {
  Theme::mode = Theme::MODE_COMPARE;
  korListCtrl* list = MakeList({100, 0, 50}, 3);
  ShowFrame();
  const ThemePropertyHeader& h = static_cast<ThemePropertyListCtrl*>(list->GetThemeProperty())->header;
  Shot shot = HeaderShot(list);
  const int y = shot.height() / 2;
  // Here a line stands on the pixel just after a column: 100, then 100 + 0 + 50 = 150. The empty
  // column ends at 100 too and adds no line of its own.
  for (int x : {100, 150}) EXPECT_TRUE(shot.At(x, y).Near(wxCol(h.border), 2)) << x;
  for (int x : {0, 98, 99, 148, 200}) EXPECT_FALSE(shot.At(x, y).Near(wxCol(h.border), 2)) << x;
  EXPECT_TRUE(shot.At(250, shot.height() - 1).Near(wxCol(h.background.start), 2 + 512 / shot.height()));
  Theme::mode = Theme::MODE_EDITOR;
}

TEST_F(ThemedLists, ColoursByContextAndThemeSwitch) {
  struct Case {
    int context;
    bool dockable;
  } cases[] = {{0, false}, {1, true}, {3, true}, {5, true}, {6, false}};
  for (const Case& c : cases) {
    auto* list = new korListCtrl(c.context, frame_, wxID_ANY);
    const WindowLayout& wl = ThemeLibrary::Get()->GetCurrent()->windowLayout;
    const Color& background = c.dockable ? wl.dockableWindowBackground.GetColor() : wl.textControlBackground.GetColor();
    const Color& text = c.dockable ? wl.dockableWindowText.GetColor() : wl.textControlText.GetColor();
    EXPECT_EQ(list->GetBackgroundColour(), wxCol(background)) << c.context;
    EXPECT_EQ(list->GetTextColour(), wxCol(text)) << c.context;
    list->Destroy();
  }
  auto* list = new korListCtrl(0, frame_, wxID_ANY);
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  // This list was built under the old theme and stays alive, so its colours have to change in
  // place.
  ThemableControl::ApplyThemes();
  EXPECT_EQ(list->GetBackgroundColour(),
            wxCol(ThemeLibrary::Get()->GetCurrent()->windowLayout.textControlBackground.GetColor()));
  const kor::SelectionColours* selection = kor::FindSelectionColours(list);
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->background, wxCol(ThemeLibrary::Get()->GetCurrent()->editor.highlightedControlItem.background));
}

}  // namespace
