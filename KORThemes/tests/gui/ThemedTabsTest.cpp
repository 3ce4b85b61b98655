// Themed tab art, toolbar art and containers probed pixel by pixel: gradients, outlines,
// widths, close discs, the overflow arrow, gripper dots, the splitter line and status bar
// separators; the classic look equals the default arts; a theme switch recolours them.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/dir.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/renderer.h>

#include <gtk/gtk.h>

#include <functional>
#include <iterator>
#include <vector>

#include "AuiTabArt.h"
#include "QmTest.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korContainers.h"
#include "korTabArt.h"
#include "korToolBarArt.h"

using namespace korThemes;

namespace {

// Draw fills the bitmap with this colour first, so a pixel that still has it was not painted. This
// holds as long as the art under test does not use the same magenta.
const wxColour kCanvas(255, 0, 255);

// Paints off screen and needs no window. The callback runs before Draw returns, so it can capture
// locals by reference and hand back rectangles through them. The bitmap is taken out of the DC
// before it is read.
wxImage Draw(const wxSize& size, const std::function<void(wxDC&)>& paint) {
  wxBitmap bmp(size, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(kCanvas));
  dc.Clear();
  paint(dc);
  dc.SelectObject(wxNullBitmap);
  return bmp.ConvertToImage();
}

wxColour TabPixel(const wxImage& img, int x, int y) {
  return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
}

// Within a few steps per channel (gradients are sampled at pixel centres).
::testing::AssertionResult TabNear(const wxColour& got, const wxColour& want, int tolerance = 6) {
  // Each channel is judged by itself and alpha is left out. With a tolerance of 6, red 20 matches
  // 26 but not 27; a tolerance of 0 asks for the exact colour.
  if (std::abs(got.Red() - want.Red()) <= tolerance && std::abs(got.Green() - want.Green()) <= tolerance &&
      std::abs(got.Blue() - want.Blue()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.GetAsString(wxC2S_HTML_SYNTAX) << " is not "
                                       << want.GetAsString(wxC2S_HTML_SYNTAX);
}

// The condition is never true, so the loop handles events until the time is up.
void Pump(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Copies what a shown window has on it. The redraw is requested and given time to happen before
// the blit, or the copy could hold the look from before the last change. Coordinates in the image
// are client coordinates of the window.
wxImage Capture(wxWindow* w) {
  w->Refresh();
  w->Update();
  Pump(50);
  wxClientDC src(w);
  const wxSize size = w->GetClientSize();
  wxBitmap bmp(size, 24);
  wxMemoryDC mem(bmp);
  mem.Blit(0, 0, size.x, size.y, &src, 0, 0);
  mem.SelectObject(wxNullBitmap);
  return bmp.ConvertToImage();
}

// The library is set up for each test, but a frame is made only when a test asks for one, since
// the arts can paint on a bitmap alone. In TearDown the frame goes first and the loop runs to
// carry out its deletion, then the library is closed.
class ThemedTabs : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    Pump(30);
    ThemeLibrary::Done();
  }
  // The first call creates and shows the frame, later calls return the same one. The widgets the
  // tests put on it are its children and go with it.
  wxFrame* Frame() {
    if (!frame_) {
      frame_ = new wxFrame(nullptr, wxID_ANY, "themed", wxPoint(0, 0), wxSize(800, 400));
      frame_->Show();
      Pump(50);
    }
    return frame_;
  }
  // A page as the tab art sees it, with a caption and a state but no window behind it. It suits
  // direct calls to the art, not a notebook.
  wxAuiNotebookPage Page(const wxString& caption, bool active) {
    wxAuiNotebookPage p;
    p.window = nullptr;
    p.caption = caption;
    p.active = active;
    p.hover = false;
    return p;
  }
  wxFrame* frame_ = nullptr;
};

TEST_F(ThemedTabs, StripGradientRunsFromStartAtTheBottomToFinishAtTheTop) {
  // A theme whose strip gradient has two different ends.
  bool found = false;
  // Each pass makes a theme current and then builds a reader, which takes its colours from the
  // current theme. The loop ends with the matching theme still current, so the art and reader made
  // below it use that one.
  for (auto it = ThemeLibrary::Get()->begin(); it != ThemeLibrary::Get()->end() && !found; ++it) {
    ThemeLibrary::Get()->SetCurrentIterator(it);
    const ThemePropertyTabArt r(0);
    found = r.stripBackground.start != r.stripBackground.finish;
  }
  ASSERT_TRUE(found);
  korTabArt art(0);
  ThemePropertyTabArt reader(0);
  const wxImage img = Draw(wxSize(100, 30), [&](wxDC& dc) { art.DrawBackground(dc, nullptr, wxRect(0, 0, 100, 30)); });
  // With 30 rows the centre of the top row lies 1/60 of the way into the gradient. Even a full
  // range of 255 shifts it by about 4 there, inside the default tolerance of 6.
  EXPECT_TRUE(TabNear(TabPixel(img, 50, 0), wxCol(reader.stripBackground.finish)));
  EXPECT_TRUE(TabNear(TabPixel(img, 50, 29), wxCol(reader.stripBackground.start)));
}

TEST_F(ThemedTabs, TabWidthsKeepRoomForTheModifiedMarkAndFixedWidthsFollowTheStrip) {
  korTabArt art(0);
  wxBitmap bmp(10, 10);
  wxMemoryDC dc(bmp);
  int x1 = 0, x2 = 0;
  const int hidden = wxAUI_BUTTON_STATE_HIDDEN;
  // A caption gains and loses its star as the document is changed and saved. Equal widths keep the
  // neighbouring tabs from moving when that happens.
  EXPECT_EQ(art.GetTabSize(dc, nullptr, "doc", wxBitmapBundle(), false, hidden, &x1).x,
            art.GetTabSize(dc, nullptr, "doc*", wxBitmapBundle(), false, hidden, &x2).x);
  EXPECT_EQ(x1, x2);
  // Without the fixed-width flag: the text plus 16, plus the close mark and 3 when shown.
  const int text = art.GetTextSize(dc, "doc", nullptr).x;
  // The text is measured through the art and not the DC, so any room that GetTextSize keeps for
  // the mark counts on both sides of the comparison.
  EXPECT_EQ(x1, text + 16);
  // The same tab with its close button shown. If the text took 40 px and the mark 16, the extent
  // would grow from 56 to 40 + 16 + 16 + 3 = 75.
  art.GetTabSize(dc, nullptr, "doc", wxBitmapBundle(), false, wxAUI_BUTTON_STATE_NORMAL, &x2);
  EXPECT_EQ(x2, text + 16 + art.GetCloseButtonSize(dc) + 3);
  dc.SetFont(*wxNORMAL_FONT);
  // An empty caption is measured as this sample, so its tab still has a width and a height.
  // GetTextExtent measures in the DC's current font, which is why the font is set just before.
  EXPECT_EQ(art.GetTextSize(dc, "", nullptr), dc.GetTextExtent("XYj"));

  art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
  struct Fixed {
    int strip;
    size_t tabs;
    int width;
  };
  // The four results fit one rule: the strip less 4 px is shared among the tabs, with at least 100
  // px and at most half of it for each. So 996 / 3 = 332; 146 / 2 = 73 is raised to 100; a single
  // tab gets 996 / 2 = 498 instead of 996; and with no tabs there is nothing to divide, which
  // leaves 100.
  for (const Fixed& f : {Fixed{1000, 3, 332}, Fixed{150, 2, 100}, Fixed{1000, 1, 498}, Fixed{300, 0, 100}}) {
    art.SetSizingInfo(wxSize(f.strip, 24), f.tabs, -1);
    int ext = 0;
    // The caption plays no part in fixed-width mode, and the tab's size and its extent must agree,
    // since the extent tells where the next tab starts.
    EXPECT_EQ(art.GetTabSize(dc, nullptr, "whatever", wxBitmapBundle(), true, hidden, &ext).x, f.width)
        << f.tabs << " tabs in " << f.strip;
    EXPECT_EQ(ext, f.width);
  }
  // A forced width replaces the measured one, and the extent follows.
  art.SetFlags(0);
  int ext = 0;
  int forced = 140;
  wxRect tab, button;
  art.DrawTab(dc, nullptr, Page("doc", false), wxRect(0, 0, 300, 24), hidden, &tab, &button, &ext, &forced);
  EXPECT_EQ(tab.width, 140);
  EXPECT_EQ(ext, 140);
}

TEST_F(ThemedTabs, InactiveTabsHaveTheAccentOutlineAndTheActiveNone) {
  korTabArt art(0);
  ThemePropertyTabArt reader(0);
  const wxColour accent = wxCol(reader.borderAccent);
  wxRect inactive, active, b;
  int ext = 0;
  const wxImage img = Draw(wxSize(300, 40), [&](wxDC& dc) {
    // The first tab gets its natural width, as no forced width is passed. The second starts at x =
    // 150, so the first one's right edge stays visible while that tab is narrower than 150 px. The
    // rectangles that DrawTab returns tell the probes below where the edges really are.
    art.DrawTab(dc, nullptr, Page("first.h", false), wxRect(0, 0, 300, 40), wxAUI_BUTTON_STATE_HIDDEN, &inactive, &b,
                &ext, nullptr);
    art.DrawTab(dc, nullptr, Page("second.h", true), wxRect(150, 0, 150, 40), wxAUI_BUTTON_STATE_HIDDEN, &active, &b,
                &ext, nullptr);
  });
  const int midY = inactive.y + inactive.height / 2;
  EXPECT_TRUE(TabNear(TabPixel(img, inactive.x, midY), accent, 0));
  EXPECT_TRUE(TabNear(TabPixel(img, inactive.GetRight(), midY), accent, 0));
  // The top and bottom edges are probed 4 px in from the left, clear of the corner.
  EXPECT_TRUE(TabNear(TabPixel(img, inactive.x + 4, inactive.y), accent, 0));
  EXPECT_TRUE(TabNear(TabPixel(img, inactive.x + 4, inactive.GetBottom()), accent, 0));
  // The active tab's edges carry its own gradient.
  EXPECT_FALSE(TabNear(TabPixel(img, active.x, active.y + active.height / 2), accent, 0));
  // Two neighbouring pixels of one row lie at the same height of the gradient, so a clear
  // difference between them would mean that a line was drawn along the edge.
  EXPECT_TRUE(TabNear(TabPixel(img, active.x, active.y + active.height / 2),
                   TabPixel(img, active.x + 1, active.y + active.height / 2), 2));
}

TEST_F(ThemedTabs, CloseMarksShowHoverAndPressedDiscs) {
  korTabArt art(0);
  ThemePropertyTabArt reader(0);
  struct Case {
    bool pressed, hover;
    wxColour disc;
  };
  // Pressed wins over hovered when both are set, and with neither set no disc is painted and the
  // canvas shows through.
  const Case cases[] = {{false, false, kCanvas},
                        {false, true, wxCol(reader.closeMarkHover)},
                        {true, false, wxCol(reader.closeMarkPressed)},
                        {true, true, wxCol(reader.closeMarkPressed)}};
  for (const Case& c : cases) {
    wxRect r;
    const wxImage img = Draw(wxSize(40, 40), [&](wxDC& dc) { r = art.DrawCloseButton(dc, 10, 20, 16, c.pressed, c.hover); });
    // The arguments give the left edge, the vertical centre and the size: 10, 20 and 16 make a
    // square from y = 20 - 8 = 12 with its centre at (18, 20). The first probe, (18, 14), is 6 px
    // above the centre, inside the disc's radius of 8.
    EXPECT_EQ(r, wxRect(10, 12, 16, 16));
    // Inside the disc, away from the cross: the disc colour (or nothing).
    EXPECT_TRUE(TabNear(TabPixel(img, 18, 14), c.disc, 2)) << c.pressed << c.hover;
    // The cross's centre in the close mark colour.
    EXPECT_TRUE(TabNear(TabPixel(img, 18, 20), wxCol(reader.closeMark), 40));
  }
}

TEST_F(ThemedTabs, DisabledScrollButtonsDrawTheirOutlineOnly) {
  korTabArt art(0);
  ThemePropertyTabArt reader(0);
  const wxColour ink = wxCol(reader.stripButtons);
  // Hover is passed as true in both rounds, so a missing hover background can only come from the
  // disabled flag.
  for (bool disabled : {false, true}) {
    // Hovered, 16 px, centred at y 10: the left triangle spans x 5..9.
    const wxImage img = Draw(wxSize(20, 20), [&](wxDC& dc) { art.DrawButtonLeft(dc, 0, 10, 16, false, true, disabled); });
    // The tip is a thin, smoothed point, so its colour may be mixed with what lies behind it;
    // hence the wide tolerance of 40.
    EXPECT_TRUE(TabNear(TabPixel(img, 5, 10), ink, 40)) << "the tip is drawn either way";
    if (disabled) {
      // (8, 10) is inside the triangle, and (3, 4) is outside it but inside the 16 px button,
      // which spans y 2..17.
      EXPECT_TRUE(TabNear(TabPixel(img, 8, 10), kCanvas, 0)) << "no fill";
      EXPECT_TRUE(TabNear(TabPixel(img, 3, 4), kCanvas, 0)) << "no hover background";
    } else {
      EXPECT_TRUE(TabNear(TabPixel(img, 8, 10), ink, 2));
      EXPECT_TRUE(TabNear(TabPixel(img, 3, 4), wxCol(reader.stripButtonHover), 0));
    }
  }
}

TEST_F(ThemedTabs, ToolbarOverflowArrowAndGripperDots) {
  korToolBarArt art;
  ThemePropertyToolBarArt reader(0);
  const wxImage arrow = Draw(wxSize(16, 16), [&](wxDC& dc) { art.DrawOverflowButton(dc, nullptr, wxRect(0, 0, 16, 16), 0); });
  const wxColour icon = wxCol(reader.customizeButtonIcon);
  // The arrow (5,5), (11,5), (8,11): inside it the icon colour, its corners touched.
  for (const wxPoint& p : {wxPoint(8, 6), wxPoint(8, 8), wxPoint(7, 6), wxPoint(9, 6)})
    EXPECT_TRUE(TabNear(TabPixel(arrow, p.x, p.y), icon, 2)) << p.x << "," << p.y;
  // The corners are only partly covered, so they are neither full icon colour nor background. They
  // are compared with pixel (2, 2), a spot beside the arrow, and not with the canvas, so the check
  // holds whether or not the button paints a ground. A corner at x = 11 falls on the pixel to its
  // left, 10, and one at y = 11 on the pixel above, 10.
  for (const wxPoint& p : {wxPoint(5, 5), wxPoint(10, 5), wxPoint(8, 10)})
    EXPECT_FALSE(TabNear(TabPixel(arrow, p.x, p.y), TabPixel(arrow, 2, 2), 2)) << p.x << "," << p.y;
  for (const wxPoint& p : {wxPoint(3, 3), wxPoint(13, 8), wxPoint(8, 13)})
    EXPECT_FALSE(TabNear(TabPixel(arrow, p.x, p.y), icon, 2)) << p.x << "," << p.y;

  const wxImage grip = Draw(wxSize(10, 30), [&](wxDC& dc) { art.DrawGripper(dc, nullptr, wxRect(0, 0, 10, 30)); });
  const wxColour dot = wxCol(reader.gripper);
  std::vector<int> rows;
  // Walks down one pixel column and notes the rows where the dot colour begins, so a dot several
  // rows high counts once. Row 0 is compared with itself and can never count as a beginning. The
  // result is four dots, 5 px apart.
  for (int y = 0; y < 30; ++y)
    if (TabNear(TabPixel(grip, 3, y), dot, 2) && !TabNear(TabPixel(grip, 3, y - 1 < 0 ? 0 : y - 1), dot, 2)) rows.push_back(y);
  EXPECT_EQ(rows, (std::vector<int>{7, 12, 17, 22}));
}

TEST_F(ThemedTabs, SplitterLineAndStatusBarSeparators) {
  auto* split = new korSplitterWindow(0, Frame(), wxID_ANY, wxPoint(0, 0), wxSize(600, 200));
  auto* a = new wxWindow(split, wxID_ANY);
  auto* b = new wxWindow(split, wxID_ANY);
  split->SplitVertically(a, b, 200);
  // The size is set outright after the split, so that the sash position and the probes below refer
  // to a known 600 x 200 area.
  split->SetSize(0, 0, 600, 200);
  Pump(50);
  // The probes count from x = 200, so they mean nothing if the sash has moved.
  ASSERT_EQ(split->GetSashPosition(), 200);
  ThemePropertySplitterWindow sreader(0);
  // The sash width comes from the native renderer and differs between desktops. The line lies a
  // quarter of the way into it: with a sash of 8 px it is at 202, and at 204 the background shows
  // again. Row 0 is probed as well, because the line has to reach the top edge.
  const int w = wxRendererNative::Get().GetSplitterParams(split).widthSash;
  const wxImage simg = Capture(split);
  EXPECT_TRUE(TabNear(TabPixel(simg, 200 + w / 4, 100), wxCol(sreader.sash), 1));
  EXPECT_TRUE(TabNear(TabPixel(simg, 200 + w / 4, 0), wxCol(sreader.sash), 1));
  EXPECT_TRUE(TabNear(TabPixel(simg, 200 + w / 4 + 2, 100), wxCol(sreader.background), 1));

  auto* bar = new korStatusBar(0, Frame(), wxID_ANY);
  bar->SetFieldsCount(3);
  // A negative width is a share of the room that the fixed fields leave, so the first field takes
  // the rest after 150 and 120.
  const int widths[] = {-1, 150, 120};
  bar->SetStatusWidths(3, widths);
  bar->SetSize(0, 250, 700, 24);
  bar->SetStatusText("ready", 0);
  Pump(50);
  ThemePropertyStatusBar breader(0);
  const wxImage bimg = Capture(bar);
  int separators = 0;
  for (int i = 0; i < 3; ++i) {
    wxRect r;
    ASSERT_TRUE(bar->GetFieldRect(i, r));
    // A separator stands on the first pixel column of its field. The first field has nothing to
    // its left and gets none, so three fields make two lines.
    const bool line = TabNear(TabPixel(bimg, r.x, r.y + r.height / 2), wxCol(breader.separator), 0);
    if (i == 0)
      EXPECT_FALSE(line);
    else
      EXPECT_TRUE(line) << "field " << i;
    separators += line ? 1 : 0;
  }
  EXPECT_EQ(separators, 2);
}

namespace {

// A status bar that keeps the rectangles it is asked to draw again.
class RefreshedStatusBar : public korStatusBar {
 public:
  using korStatusBar::korStatusBar;
  // A refresh of the whole bar comes with a null rectangle. It is passed on but not recorded, so
  // the list holds refreshes of single areas only.
  void Refresh(bool erase, const wxRect* rect) override {
    if (rect) rects.push_back(*rect);
    korStatusBar::Refresh(erase, rect);
  }
  // Update draws what is pending at once, so this count tells how often the bar was made to draw
  // without waiting for the event loop.
  void Update() override {
    ++updates;
    korStatusBar::Update();
  }
  std::vector<wxRect> rects;
  int updates = 0;
};

}  // namespace

// A new text draws its field again; a field the others leave without room (the message field on
// a narrow window with a long file size, a field of zero width) asks for no rectangle, which would
// have a negative width.
TEST_F(ThemedTabs, StatusTextsRedrawOnlyFieldsWithRoom) {
  // The first field's width is what the others leave, apart from borders: 700 - 150 - 120 is 430,
  // while 300 - 200 - 120 is -20 and leaves nothing to draw. The fixed field beside it still has
  // its 200 px and is drawn.
  struct Row {
    int width, widths[3], field;
    bool redrawn;
  } rows[] = {
      {700, {-1, 150, 120}, 0, true},
      {700, {-1, 150, 120}, 1, true},
      {300, {-1, 200, 120}, 0, false},  // the fixed fields take more than the bar
      {300, {-1, 200, 120}, 1, true},
      {700, {-1, 0, 120}, 1, false},  // a field of zero width
  };
  int n = 0;
  for (const Row& row : rows) {
    auto* bar = new RefreshedStatusBar(0, Frame(), wxID_ANY);
    bar->SetFieldsCount(3);
    bar->SetStatusWidths(3, row.widths);
    bar->SetSize(0, 250, row.width, 24);
    Pump(30);
    // Building and sizing the bar may ask for refreshes too. They are dropped here, so that what
    // follows comes from the new text.
    bar->rects.clear();
    bar->SetStatusText(wxString::Format("text %d", ++n), row.field);
    for (const wxRect& r : bar->rects)
      EXPECT_FALSE(r.IsEmpty()) << "row " << n << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    wxRect field;
    // The rectangle is available even for a field without room; only drawing it is left out.
    ASSERT_TRUE(bar->GetFieldRect(row.field, field));
    EXPECT_EQ(bar->rects.size(), row.redrawn ? 1u : 0u) << "row " << n;
    if (row.redrawn && !bar->rects.empty()) {
      EXPECT_EQ(bar->rects[0], field) << "row " << n;
    }
    // The text is stored whether or not it could be shown, so it is there when the bar grows.
    EXPECT_EQ(bar->GetStatusText(row.field), wxString::Format("text %d", n)) << "row " << n;
    bar->Destroy();
    Pump(10);
  }
}

// A text set on a bar drawn as it stands is drawn at once; on a frozen bar (several fields
// written together) its field is only marked, and nothing is drawn until the writer asks.
TEST_F(ThemedTabs, AFrozenStatusBarMarksNewTextsWithoutDrawingThem) {
  auto* bar = new RefreshedStatusBar(0, Frame(), wxID_ANY);
  bar->SetFieldsCount(3);
  const int widths[] = {-1, 150, 120};
  bar->SetStatusWidths(3, widths);
  bar->SetSize(0, 250, 700, 24);
  Pump(30);
  // Both rounds use the same bar, so the records are cleared at the start of each.
  for (const bool frozen : {false, true}) {
    bar->rects.clear();
    bar->updates = 0;
    if (frozen) bar->Freeze();
    // The round is part of the text (\"0 2\", then \"1 2\"), because wxStatusBar ignores a text
    // equal to the one the field already has, and the second round would then record nothing.
    for (int field = 0; field < 3; ++field) bar->SetStatusText(wxString::Format("%d %d", frozen, field), field);
    if (frozen) bar->Thaw();
    EXPECT_EQ(bar->updates, frozen ? 0 : 3) << "frozen " << frozen;
    // Thaw has already run here, so it must not add rectangles of its own. The refreshes are
    // expected in the order in which the fields were written.
    ASSERT_EQ(bar->rects.size(), 3u) << "frozen " << frozen;
    for (int field = 0; field < 3; ++field) {
      wxRect r;
      ASSERT_TRUE(bar->GetFieldRect(field, r));
      EXPECT_EQ(bar->rects[field], r) << "frozen " << frozen << " field " << field;
      EXPECT_EQ(bar->GetStatusText(field), wxString::Format("%d %d", frozen, field));
    }
  }
  bar->Destroy();
  Pump(10);
}

// The status bar's texts are drawn in the bar's own font, whichever it is set to.
TEST_F(ThemedTabs, StatusBarTextsTakeTheBarsFont) {
  auto* bar = new korStatusBar(0, Frame(), wxID_ANY);
  bar->SetFieldsCount(2);
  // The bar is 48 px high to leave room for the 20 point text.
  bar->SetSize(0, 250, 700, 48);
  // Counts the pixel rows that a text touches: the bar is captured empty and then with the text,
  // and a row counts as soon as one pixel in the field differs. The empty capture is taken again
  // for each font, since the field still holds the text of the call before. The lambda returns a
  // value, so it uses EXPECT, as ASSERT works only in functions that return void.
  auto inkRows = [&](int points) {
    bar->SetFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS));
    bar->SetStatusText("", 0);
    Pump(50);
    const wxImage blank = Capture(bar);
    bar->SetStatusText("HMHM", 0);
    Pump(50);
    const wxImage text = Capture(bar);
    wxRect r;
    EXPECT_TRUE(bar->GetFieldRect(0, r));
    int rows = 0;
    for (int y = 0; y < text.GetHeight(); ++y) {
      bool ink = false;
      for (int x = r.x; x < r.x + r.width && !ink; ++x) ink = !TabNear(TabPixel(text, x, y), TabPixel(blank, x, y), 0);
      rows += ink ? 1 : 0;
    }
    return rows;
  };
  const int small = inkRows(7);
  const int large = inkRows(20);
  EXPECT_GT(small, 0);
  // H and M have no descenders, so the count is close to the height of a capital. At 96 dpi that
  // is roughly 7 px for 7 points and 19 px for 20 points, well over the margin of 6.
  EXPECT_GT(large, small + 6) << "small " << small << ", large " << large;
}

TEST_F(ThemedTabs, UnderTheClassicThemeTabsAndToolbarsMatchTheDefaultArts) {
  ThemeLibrary* lib = ThemeLibrary::Get();
  // The constructor's true makes a classic theme, as the assertion below confirms. It has to be
  // current before the art is built and painted.
  lib->SetCurrentIterator(lib->Add("plain", false, new Theme(true)));
  ASSERT_TRUE(ThemeLibrary::IsCurrentClassicTheme());
  korTabArt themed(0);
  kor::AuiDefaultTabArt plain;
  // Runs the same steps on either art, so a difference in the images comes from the art. The
  // second tab is placed at the extent of the first, so a wrong extent shows up as a shifted tab.
  auto paintTabs = [&](kor::AuiTabArt& art) {
    return Draw(wxSize(400, 40), [&](wxDC& dc) {
      art.SetSizingInfo(wxSize(400, 30), 2, -1);
      art.DrawBackground(dc, nullptr, wxRect(0, 0, 400, 30));
      wxRect t, b;
      int ext = 0;
      art.DrawTab(dc, nullptr, Page("one.h", false), wxRect(0, 0, 200, 30), wxAUI_BUTTON_STATE_HIDDEN, &t, &b, &ext, nullptr);
      art.DrawTab(dc, nullptr, Page("two.h", true), wxRect(ext, 0, 200, 30), wxAUI_BUTTON_STATE_NORMAL, &t, &b, &ext, nullptr);
      art.DrawButton(dc, nullptr, wxRect(0, 1, 400, 30), wxAUI_BUTTON_RIGHT, 0, wxRIGHT, &t);
    });
  };
  const wxImage a = paintTabs(themed);
  const wxImage b = paintTabs(plain);
  // Compares 3 bytes per pixel over the full 400 x 40 image. The strip is only 30 px high, so
  // paint that one art alone spills below it is caught as well.
  EXPECT_EQ(memcmp(a.GetData(), b.GetData(), 400 * 40 * 3), 0) << "tabs differ from the default art";

  korToolBarArt tool;
  wxAuiDefaultToolBarArt defaultTool;
  // Unlike the tab calls, these pass a real window to the art. Both arts get the same one, so what
  // they take from it is equal.
  auto paintBar = [&](wxAuiToolBarArt& art) {
    return Draw(wxSize(200, 30), [&](wxDC& dc) {
      art.DrawBackground(dc, Frame(), wxRect(0, 0, 200, 30));
      art.DrawGripper(dc, Frame(), wxRect(0, 0, 8, 30));
      art.DrawSeparator(dc, Frame(), wxRect(50, 0, 8, 30));
    });
  };
  const wxImage c = paintBar(tool);
  const wxImage d = paintBar(defaultTool);
  EXPECT_EQ(memcmp(c.GetData(), d.GetData(), 200 * 30 * 3), 0) << "toolbar differs from the default art";
}

TEST_F(ThemedTabs, AThemeSwitchRecoloursTabsToolbarsPanelsSplittersAndStatusBars) {
  auto* nb = new korAuiNotebook(0, Frame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 150));
  nb->AddPage(new wxPanel(nb), "a.h");
  nb->AddPage(new wxPanel(nb), "b.h");
  auto* panel = new korPanel(Frame(), wxID_ANY, wxPoint(420, 0), wxSize(100, 100));
  auto* split = new korSplitterWindow(0, Frame(), wxID_ANY, wxPoint(0, 160), wxSize(300, 100));
  split->SplitVertically(new wxWindow(split, wxID_ANY), new wxWindow(split, wxID_ANY), 100);
  auto* bar = new korStatusBar(0, Frame(), wxID_ANY);
  bar->SetSize(0, 300, 400, 24);
  auto* tools = new korAuiToolBar(Frame(), wxID_ANY, wxPoint(420, 200), wxSize(200, 30));
  tools->AddTool(wxID_NEW, "new", wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16)));
  tools->Realize();
  Pump(50);

  // Takes one colour from each widget, in the order of the names array below. The points lie where
  // the widget's own ground shows, away from tabs, texts and tools.
  auto probe = [&]() {
    std::vector<wxColour> out;
    kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
    const wxImage tabs = Capture(ctrl);
    out.push_back(TabPixel(tabs, ctrl->GetClientSize().x - 3, ctrl->GetClientSize().y - 1));  // strip
    out.push_back(panel->GetBackgroundColour());
    // x = 50 is in the left pane, half way to the sash at 100. The pane is a plain window that was
    // given no colour of its own.
    out.push_back(TabPixel(Capture(split), 50, 50));
    out.push_back(TabPixel(Capture(bar), 200, bar->GetClientSize().y - 1));
    const wxImage tb = Capture(tools);
    // The toolbar has a single small tool at its left end, so 30 px from the right edge there is
    // only background.
    out.push_back(TabPixel(tb, tools->GetClientSize().x - 30, tools->GetClientSize().y - 2));
    return out;
  };
  const std::vector<wxColour> before = probe();
  EXPECT_TRUE(TabNear(before[1], wxCol(ThemePropertyPanel(0).background), 0));
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  // The widgets were made under the first theme and are kept, so this has to reach them in place.
  // The pause afterwards lets them repaint before the second probe.
  ThemableControl::ApplyThemes();
  Pump(50);
  const std::vector<wxColour> after = probe();
  const char* names[] = {"tab strip", "panel", "splitter", "status bar", "toolbar"};
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NE(before[i].GetRGB(), after[i].GetRGB()) << names[i] << " kept its colour";
  EXPECT_TRUE(TabNear(after[1], wxCol(ThemePropertyPanel(0).background), 0));
  // The strip was probed in its bottom row, where the gradient starts, and 8 levels are allowed
  // for the step to that row's centre.
  EXPECT_TRUE(TabNear(after[0], wxCol(ThemePropertyTabArt(0).stripBackground.start), 8));
}

}  // namespace

namespace {

TEST_F(ThemedTabs, ThemedTabsInRowsAllShowInsideTheirStrip) {
  auto* nb = new korAuiNotebook(0, Frame(), wxID_ANY, wxPoint(0, 0), wxSize(800, 330),
                                wxAUI_NB_DEFAULT_STYLE | korAUI_NB_MULTIPLE_LINES);
  // The names of the installed wx headers serve as captions of varied length. The test needs
  // enough of them in this folder to fill more than two rows.
  wxDir dir("/usr/include/wx-3.2/wx");
  wxString name;
  int n = 0;
  // At most 40 pages are added, and the sixth one (n == 5) is selected, so the active tab is
  // neither the first nor the last.
  for (bool ok = dir.GetFirst(&name, "*.h", wxDIR_FILES); ok && n < 40; ok = dir.GetNext(&name), ++n)
    nb->AddPage(new wxPanel(nb), name, n == 5);
  auto* bar = new korStatusBar(0, Frame(), wxID_ANY);
  bar->SetFieldsCount(3);
  bar->SetStatusText("Ready", 0);
  bar->SetStatusText("Ln 1, Col 1", 1);
  bar->SetStatusText("UTF-8", 2);
  bar->SetSize(0, 340, 800, 24);
  Pump(100);
  kor::AuiTabCtrl* ctrl = nb->GetTabCtrls()[0];
  // The strip is painted before the tabs' rectangles are read, so that they belong to the present
  // layout.
  ctrl->PaintNow();
  const wxSize client = ctrl->GetClientSize();
  // A height of more than two rows means that the tabs have wrapped at least twice. Each tab must
  // then end inside the client area; GetBottom and GetRight are the last pixels within the
  // rectangle, hence the - 1.
  EXPECT_GT(client.y, 2 * ctrl->GetRowHeight());
  for (size_t i = 0; i < ctrl->GetPageCount(); ++i) {
    const wxRect r = ctrl->GetPage(i).rect;
    EXPECT_FALSE(r.IsEmpty()) << i;
    EXPECT_LE(r.GetBottom(), client.y - 1) << i;
    EXPECT_LE(r.GetRight(), client.x - 1) << i;
  }
  // A picture is saved only when the variable names a folder. The frame is placed at the screen's
  // origin, and the crop of 800 x 370 takes in the notebook and the status bar, which ends at 364.
  if (const char* shots = getenv("QM_SHOT_DIR")) {
    Pump(100);
    qmtest::Run({"import", "-window", "root", "-crop", "800x370+0+0", std::string(shots) + "/themed-rows.png"});
  }
}

// The notebook, the toolbar, the status bar and the tabbed frame keep their default colours and
// font between restyles (every DC made on them asks for them): what they answer, and what a DC
// made on them draws with, is what GTK answers at that moment, before a style change of the
// display, after it, after it is taken back, after a colour of the window's own is set and taken
// back, and after a background of its own is set, set again and changed.
TEST_F(ThemedTabs, NotebookAndToolbarDefaultsFollowEveryRestyle) {
  auto* nb = new korAuiNotebook(0, Frame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 150));
  nb->AddPage(new wxPanel(nb), "a.h");
  auto* tools = new korAuiToolBar(Frame(), wxID_ANY, wxPoint(420, 200), wxSize(200, 30));
  tools->AddTool(wxID_NEW, "new", wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16)));
  tools->Realize();
  auto* status = new korStatusBar(0, Frame(), wxID_ANY, wxBORDER_NONE | wxSTB_SIZEGRIP);
  status->SetFieldsCount(2);
  Frame()->SetStatusBar(status);
  auto* tabbed = new korAuiMDIParentFrame;
  ASSERT_TRUE(tabbed->Create(nullptr, wxID_ANY, "tabbed", wxPoint(0, 400), wxSize(300, 200)));
  tabbed->Show();
  Pump(50);
  struct Window {
    const char* name;
    wxWindow* window;
    std::function<wxVisualAttributes()> fresh;  // the toolkit's own answer, asked now
    bool styled;  // whether its foreground comes from the widget's style (a frame's does not)
  };
  // The qualified calls, such as wxControl::GetDefaultAttributes, skip the virtual override and
  // reach the base class directly. The plain virtual call in expectFollows goes to the window's
  // own version, so the two answers can be compared.
  const Window windows[] = {
      {"notebook", nb, [nb] { return nb->wxControl::GetDefaultAttributes(); }, true},
      {"toolbar", tools, [tools] { return tools->wxAuiToolBar::GetDefaultAttributes(); }, true},
      {"status bar", status, [status] { return status->wxStatusBar::GetDefaultAttributes(); }, true},
      {"tabbed frame", tabbed, [tabbed] { return tabbed->kor::AuiMDIParentFrame::GetDefaultAttributes(); },
       false},
  };
  auto cssText = [](const wxColour& c) { return c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString(); };
  std::vector<wxColour> first;  // each window's foreground before anything changed
  for (const Window& w : windows) first.push_back(w.fresh().colFg);
  // want: the foreground GTK must now answer for every window; else each window's first.
  auto expectFollows = [&](const char* when, const wxColour* want) {
    for (size_t i = 0; i < std::size(windows); ++i) {
      const Window& w = windows[i];
      // The window's own answer is taken before the toolkit is asked, so that asking cannot bring
      // an outdated one up to date first.
      const wxVisualAttributes kept = w.window->GetDefaultAttributes();
      const wxVisualAttributes fresh = w.fresh();
      EXPECT_EQ(kept.colFg, fresh.colFg) << w.name << " " << when << ": " << cssText(kept.colFg) << " kept";
      EXPECT_EQ(kept.colBg, fresh.colBg) << w.name << " " << when << ": " << cssText(kept.colBg) << " kept";
      EXPECT_TRUE(kept.font == fresh.font) << w.name << " " << when << ": " << kept.font.GetNativeFontInfoDesc();
      // Guards against an empty success: if the style had not reached GTK, the two answers would
      // still agree with each other.
      EXPECT_EQ(fresh.colFg, want && w.styled ? *want : first[i]) << w.name << " " << when << ": the style did not apply";
      wxClientDC dc(w.window);
      EXPECT_EQ(dc.GetTextForeground(), fresh.colFg) << w.name << " " << when << ": the DC drew with "
                                                    << cssText(dc.GetTextForeground());
      EXPECT_EQ(w.window->GetForegroundColour(), fresh.colFg) << w.name << " " << when;
    }
  };
  expectFollows("at first", nullptr);

  // The same colour as #1a2b3c in the style sheet below; the two must be changed together.
  const wxColour styled(0x1a, 0x2b, 0x3c);
  GtkCssProvider* css = gtk_css_provider_new();
  ASSERT_TRUE(gtk_css_provider_load_from_data(css, "* { color: #1a2b3c; }", -1, nullptr));
  GdkScreen* screen = gdk_screen_get_default();
  // User priority ranks above the theme and the application, so this rule wins. It applies to the
  // whole screen and has to be removed again, or it would colour the windows of later tests.
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_USER);
  Pump(50);
  expectFollows("after the display's style changed", &styled);
  gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(css));
  g_object_unref(css);
  Pump(50);
  expectFollows("after the display's style was taken back", nullptr);

  for (const Window& w : windows) {
    // wxNullColour below takes the window's own colour away again, after which the defaults must
    // be back in force.
    w.window->SetOwnForegroundColour(wxColour(200, 10, 10));
    EXPECT_EQ(w.window->GetForegroundColour(), wxColour(200, 10, 10)) << w.name;
    w.window->SetForegroundColour(wxNullColour);
  }
  Pump(50);
  expectFollows("after a colour of its own was taken back", nullptr);

  // Asked at once after each set, before GTK restyles anything, as a DC made then asks.
  const struct {
    const char* when;
    wxColour colour;
  } backgrounds[] = {
      {"after a background of its own was set", wxColour(10, 120, 200)},
      {"after the same background was set again", wxColour(10, 120, 200)},
      {"after another background was set", wxColour(240, 230, 20)},
      {"after its background was taken back", wxNullColour},
  };
  for (const auto& b : backgrounds) {
    for (const Window& w : windows) w.window->SetBackgroundColour(b.colour);
    // No foreground is passed, because a change of background must leave the text colour as it was
    // at first. The loop runs only after this check, so the answers have to be right before GTK
    // has handled any event.
    expectFollows(b.when, nullptr);
    Pump(50);
  }
  // This frame has no parent and is not a child of the fixture's frame, so TearDown would not
  // destroy it.
  tabbed->Destroy();
}

// A labelled toolbar's tool sizes are the default art's, asked again and again and after each
// thing they are made of changes: the art's font, flags and text orientation, a tool's label
// and picture; on the window's DC and on another DC.
TEST_F(ThemedTabs, ToolbarToolSizesAreTheDefaultArtsThroughEveryChange) {
  auto* tools = new korAuiToolBar(Frame(), wxID_ANY, wxPoint(0, 200), wxSize(600, 60), wxAUI_TB_TEXT);
  const wxBitmap small = wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16));
  const wxBitmap large = wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(32, 32));
  tools->AddTool(wxID_NEW, "New", small);
  tools->AddTool(wxID_OPEN, "Open a file", small);
  // Tools with the same label differ in another way: this one is a check tool, and of the two
  // named Close only the first has a drop-down arrow. A size remembered by label alone would be
  // wrong for one of them. The last tool has no label at all.
  tools->AddTool(wxID_SAVE, "New", small, wxEmptyString, wxITEM_CHECK);
  tools->AddTool(wxID_CLOSE, "Close", small);
  tools->AddTool(wxID_EXIT, "Close", small);
  tools->SetToolDropDown(wxID_CLOSE, true);
  tools->AddTool(wxID_UNDO, wxEmptyString, small);
  tools->Realize();
  Pump(50);
  auto* art = dynamic_cast<korToolBarArt*>(tools->GetArtProvider());
  ASSERT_NE(art, nullptr);
  const int ids[] = {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_CLOSE, wxID_EXIT, wxID_UNDO};
  // Builds a default art with the same flags, font, orientation and element sizes as the themed
  // one has now, and expects equal sizes for each tool. Whatever a size depends on has to be
  // copied here, or the comparison would fail for no fault of the themed art.
  auto expectDefault = [&](const char* when) {
    wxAuiDefaultToolBarArt plain;
    plain.SetFlags(art->GetFlags());
    plain.SetFont(art->GetFont());
    plain.SetTextOrientation(art->GetTextOrientation());
    for (int element : {wxAUI_TBART_SEPARATOR_SIZE, wxAUI_TBART_GRIPPER_SIZE, wxAUI_TBART_OVERFLOW_SIZE,
                        wxAUI_TBART_DROPDOWN_SIZE})
      plain.SetElementSize(element, art->GetElementSize(element));
    // Nothing changes between the rounds, so the second one checks that asking again gives the
    // same size.
    for (int round = 0; round < 2; ++round) {
      for (int id : ids) {
        wxAuiToolBarItem* item = tools->FindTool(id);
        ASSERT_NE(item, nullptr);
        wxClientDC dc(tools);
        const wxSize got = art->GetToolSize(dc, tools, *item);
        // A labelled size leaves the art's font set on the DC. This is checked before the default
        // art measures on the same DC, because that sets the font too and would hide a missing
        // one.
        if (art->GetFlags() & wxAUI_TB_TEXT) {
          EXPECT_TRUE(dc.GetFont() == art->GetFont()) << when << ", tool " << id << ": the DC's font";
        }
        EXPECT_EQ(got, plain.GetToolSize(dc, tools, *item)) << when << ", tool " << id << ", round " << round;
        // A memory DC needs a bitmap selected to measure on. The bitmap is declared first, so it
        // outlives the DC.
        wxBitmap canvas(50, 50);
        wxMemoryDC mem(canvas);
        EXPECT_EQ(art->GetToolSize(mem, tools, *item), plain.GetToolSize(mem, tools, *item)) << when << ", tool " << id;
      }
    }
  };
  expectDefault("at first");
  const wxSize before = [&] {
    wxClientDC dc(tools);
    return art->GetToolSize(dc, tools, *tools->FindTool(wxID_OPEN));
  }();
  art->SetFont(wxFont(wxFontInfo(20)));
  expectDefault("in a larger font");
  {
    wxClientDC dc(tools);
    // expectDefault gives both arts the same font and would pass even if neither size had grown.
    // This shows that the larger font really took effect.
    EXPECT_GT(art->GetToolSize(dc, tools, *tools->FindTool(wxID_OPEN)).x, before.x);
  }
  tools->SetToolLabel(wxID_NEW, "A new label, longer");
  expectDefault("after a label changed");
  tools->SetToolBitmap(wxID_OPEN, large);
  expectDefault("after a picture grew");
  art->SetTextOrientation(wxAUI_TBTOOL_TEXT_RIGHT);
  expectDefault("with labels on the right");
  art->SetElementSize(wxAUI_TBART_DROPDOWN_SIZE, 30);
  expectDefault("with a wider drop-down arrow");
  // Only the art's flags change; the toolbar keeps its own style and its tools keep their labels.
  art->SetFlags(0);
  expectDefault("without labels");
  art->SetFlags(wxAUI_TB_TEXT);
  expectDefault("with labels again");
  // The desktop's text scaling changed while the program runs, the font kept: labels measure
  // at the new resolution.
  GdkScreen* screen = gdk_screen_get_default();
  const double resolution = gdk_screen_get_resolution(screen);
  // GDK reports -1 when no resolution is set, and 96 stands in then, which gives 192. The value
  // read before is put back at the end, -1 included, so later tests measure as before.
  gdk_screen_set_resolution(screen, 2 * (resolution > 0 ? resolution : 96));
  Pump(50);
  expectDefault("at twice the text resolution");
  gdk_screen_set_resolution(screen, resolution);
  Pump(50);
  expectDefault("at the text resolution again");
}

// A labelled toolbar lays itself out as it does with the default art in the same font: its
// sizes docked along the top and along the left, and each tool's place, after a first realize,
// a second one, a label change and a turn to vertical and back.
TEST_F(ThemedTabs, LabelledToolbarsLayOutAsWithTheDefaultArt) {
  const wxBitmap picture = wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16));
  // Makes two toolbars that differ only in class and art. The default art is given the small font,
  // so that labels measure alike in both, and the toolbar takes ownership of that art. Realize
  // comes last, because it lays out the tools added so far.
  auto make = [&](bool themed, int y) {
    wxAuiToolBar* bar = themed ? new korAuiToolBar(Frame(), wxID_ANY, wxPoint(0, y), wxDefaultSize, wxAUI_TB_TEXT)
                               : new wxAuiToolBar(Frame(), wxID_ANY, wxPoint(0, y), wxDefaultSize, wxAUI_TB_TEXT);
    if (!themed) {
      auto* plain = new wxAuiDefaultToolBarArt;
      plain->SetFont(*wxSMALL_FONT);
      bar->SetArtProvider(plain);
    }
    bar->AddTool(wxID_NEW, "New", picture);
    bar->AddTool(wxID_OPEN, "Open a file", picture);
    bar->AddSeparator();
    bar->AddTool(wxID_SAVE, "Save", picture, wxEmptyString, wxITEM_CHECK);
    bar->AddTool(wxID_CLOSE, "Close", picture);
    bar->SetToolDropDown(wxID_CLOSE, true);
    bar->Realize();
    return bar;
  };
  wxAuiToolBar* themed = make(true, 100);
  wxAuiToolBar* plain = make(false, 200);
  auto expectSame = [&](const char* when) {
    Pump(20);
    // The hint sizes for top and left cover both orientations, whichever one the bar has at the
    // moment. Tool rectangles are relative to their own bar, so the different y positions of the
    // two do not matter.
    EXPECT_EQ(themed->GetHintSize(wxAUI_DOCK_TOP), plain->GetHintSize(wxAUI_DOCK_TOP)) << when;
    EXPECT_EQ(themed->GetHintSize(wxAUI_DOCK_LEFT), plain->GetHintSize(wxAUI_DOCK_LEFT)) << when;
    EXPECT_EQ(themed->GetMinSize(), plain->GetMinSize()) << when;
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_CLOSE})
      EXPECT_EQ(themed->GetToolRect(id), plain->GetToolRect(id)) << when << ", tool " << id;
  };
  expectSame("at first");
  for (wxAuiToolBar* bar : {themed, plain}) bar->Realize();
  expectSame("realized again");
  for (wxAuiToolBar* bar : {themed, plain}) {
    // A new label alone does not move the tools; the layout follows with Realize.
    bar->SetToolLabel(wxID_OPEN, "Open");
    bar->Realize();
  }
  expectSame("after a label changed");
  for (wxAuiToolBar* bar : {themed, plain}) {
    // This call replaces the whole style, so the text flag is given again along with the
    // direction.
    bar->SetWindowStyleFlag(wxAUI_TB_TEXT | wxAUI_TB_VERTICAL);
    bar->Realize();
  }
  expectSame("vertical");
  for (wxAuiToolBar* bar : {themed, plain}) {
    bar->SetWindowStyleFlag(wxAUI_TB_TEXT | wxAUI_TB_HORIZONTAL);
    bar->Realize();
  }
  expectSame("horizontal again");
}

}  // namespace
