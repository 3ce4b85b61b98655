// The themed grid on a real display: lines, the cursor cell's frame and the column-label
// frames in the button border colour, label text in the header text colour, and the row and
// label heights its owner may fix. The themed HTML list: background, font and scroll bar in
// the theme's colours, and again after a theme switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScrollBarTheme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korGrid.h"

using namespace korThemes;
using qmtest::Settle;
using qmtest::Shot;

namespace {

class ThemedGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(20, 20), wxSize(420, 300));
    grid_ = new korGrid(0, frame_, wxID_ANY);
    grid_->CreateGrid(4, 3);
    grid_->GetTable()->SetAttrProvider(new korGridCellArtProvider);
    for (int c = 0; c < 3; ++c) grid_->SetColLabelValue(c, "WWWW");
  }
  void TearDown() override {
    frame_->Destroy();
    Settle(50);
    ThemeLibrary::Done();
  }
  void ShowFrame() {
    qmtest::ShowOnScreen(frame_, 500);
    qmtest::ScreenshotIfAsked();
  }
  wxFrame* frame_ = nullptr;
  korGrid* grid_ = nullptr;
};

TEST_F(ThemedGrid, LinesCursorFrameAndLabels) {
  EXPECT_NE(grid_->GetDefaultCellBackgroundColour(), wxCol(grid_->GetProperty().cellBackground))
      << "no theme before the first application";
  grid_->ApplyTheme();
  grid_->SetGridCursor(1, 1);
  ShowFrame();
  const ThemePropertyGrid& p = grid_->GetProperty();
  const wxColour border = wxCol(p.gridLines), back = wxCol(p.cellBackground);
  ASSERT_NE(border, back);
  EXPECT_EQ(grid_->GetDefaultGridLinePen().GetColour(), border);
  EXPECT_EQ(grid_->GetCellHighlightColour(), border);

  wxWindow* cells = grid_->GetGridWindow();
  Shot shot(wxRect(cells->GetScreenPosition(), cells->GetClientSize()));
  const wxRect c00 = grid_->CellToRect(0, 0), c11 = grid_->CellToRect(1, 1), c21 = grid_->CellToRect(2, 1);
  // Grid lines on the right and bottom edge of each cell.
  auto lineNear = [&](int x, int y, int dx, int dy) {
    for (int d = -1; d <= 1; ++d)
      if (shot.At(x + d * dx, y + d * dy).Near(border, 1)) return true;
    return false;
  };
  EXPECT_TRUE(lineNear(c00.GetRight(), c00.y + c00.height / 2, 1, 0));
  EXPECT_TRUE(lineNear(c00.x + c00.width / 2, c00.GetBottom(), 0, 1));
  EXPECT_TRUE(shot.At(c00.x + c00.width / 2, c00.y + c00.height / 2).Near(back, 1));
  // The cursor cell is framed inside; another cell is not.
  EXPECT_TRUE(shot.At(c11.x + 1, c11.y + c11.height / 2).Near(border, 1));
  EXPECT_TRUE(shot.At(c21.x + 1, c21.y + c21.height / 2).Near(back, 1));

  wxWindow* labels = grid_->GetGridColLabelWindow();
  Shot head(wxRect(labels->GetScreenPosition(), labels->GetClientSize()));
  EXPECT_TRUE(head.At(0, head.height() / 2).Near(border, 1)) << "label frame";
  EXPECT_TRUE(head.At(c00.width / 2, 0).Near(border, 1)) << "label frame";
  EXPECT_GT(head.Count(wxCol(p.header.text), 24), 10) << "label text";
  if (wxCol(p.labelText) != wxCol(p.header.text)) {
    EXPECT_LT(head.Count(wxCol(p.labelText), 4), 5);
  }
}

TEST_F(ThemedGrid, FixedSizesAreKept) {
  struct Case {
    bool fixed;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    grid_->fixedSizes_ = c.fixed;
    grid_->SetDefaultRowSize(40, true);
    grid_->SetColLabelSize(33);
    grid_->ApplyTheme();
    wxClientDC dc(grid_);
    dc.SetFont(GetWxFont(grid_->GetProperty().font));
    const int h = dc.GetTextExtent("Xy").y;
    EXPECT_EQ(grid_->GetDefaultRowSize(), c.fixed ? 40 : h + 5) << c.fixed;
    EXPECT_EQ(grid_->GetColLabelSize(), c.fixed ? 33 : h + 5) << c.fixed;
  }
}

// An HTML list of numbered rows, items given as the panes that derive from the list give theirs.
class NumberedRows : public korHtmlListBox {
 public:
  NumberedRows(wxWindow* parent, size_t rows) : korHtmlListBox(0, parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 200)) {
    SetItemCount(rows);
  }

 protected:
  wxString OnGetItem(size_t n) const override { return wxString::Format("<b>%d</b>", static_cast<int>(n)); }
};

TEST(ThemedHtmlList, BackgroundFontAndScrollBarFollowTheTheme) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "html list", wxPoint(20, 20), wxSize(360, 260));
  // A classic bar, always shown, for the probe; GTK reads the variable again at times.
  const bool overlay = std::getenv("GTK_OVERLAY_SCROLLING") == nullptr;
  setenv("GTK_OVERLAY_SCROLLING", "0", 1);
  auto* list = new NumberedRows(frame, 100);  // more rows than fit: a vertical bar
  qmtest::ShowOnScreen(frame, 500);
  for (const char* theme : {"Midnight", "Modern Light"}) {
    SCOPED_TRACE(theme);
    if (theme != std::string("Midnight")) {  // the theme it was made in, then a switch
      ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent(theme));
      ThemableControl::ApplyThemes();
    }
    Settle(300);
    qmtest::ScreenshotIfAsked();
    const WindowLayout& layout = ThemeLibrary::Get()->GetCurrent()->windowLayout;
    const wxColour background = wxCol(layout.dockableWindowBackground.GetColor());
    const wxColour knob = wxCol(layout.scrollBarKnob.GetColor());
    EXPECT_EQ(list->GetBackgroundColour(), background);
    EXPECT_EQ(list->GetFont(), GetWxFont(layout.dockableWindowFont));

    // The rows' area right of the short labels shows the background.
    Shot rows(wxRect(list->GetScreenPosition() + wxPoint(60, 0), wxSize(list->GetClientSize().x - 60, list->GetClientSize().y)));
    EXPECT_EQ(rows.Count(background, 1), rows.width() * rows.height());
    // The bar: knob in the theme's colour on a track in the list's background.
    ASSERT_TRUE(kor::IsScrollBarThemed(list, wxVERTICAL));
    GtkWidget* bar = kor::ScrollBarWidget(list, wxVERTICAL);
    ASSERT_NE(bar, nullptr);
    Shot track(qmtest::ScreenRect(bar));
    EXPECT_GT(track.Count(knob, 1), 3 * track.width());
    EXPECT_GT(track.Count(background, 1), 3 * track.width());
  }
  frame->Destroy();
  Settle(50);
  if (overlay) unsetenv("GTK_OVERLAY_SCROLLING");
  ThemeLibrary::Done();
}

}  // namespace
