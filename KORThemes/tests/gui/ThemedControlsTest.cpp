// Themed controls on a real display: a theme switch recolours them, destroyed ones are left
// alone, the disabled look blends towards the background behind the control, and a tree's rows
// measured ahead sit where the tree's own measure puts them.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <gtk/gtk.h>
#include <string>

#include "QmTest.h"
#include "ScrollBarTheme.h"
#include "SelectionColours.h"
#include "ThemeHooks.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korBitmapButton.h"
#include "korControl.h"
#include "korGauge.h"
#include "korStaticText.h"
#include "korTreeCtrl.h"
#include "korTreeTextExtents.h"

using namespace korThemes;

namespace {

// The frame is shown before a test adds anything, so controls made in panel_ live in a visible
// window from the start. Most checks read the colours a control reports. RunLoopUntil with a
// condition that stays false serves throughout as a fixed wait that keeps handling events.
class ThemedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "themes");
    panel_ = new wxPanel(frame_);
    // Grey 100 is the colour the disabled text is expected to blend towards, and the one the
    // parent background lookup must find.
    panel_->SetBackgroundColour(wxColour(100, 100, 100));
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    // Destroy leaves the frame to be deleted by the event loop; its controls must be gone before
    // the library is.
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
    ThemeLibrary::Done();
  }
  // Looks the theme up on each call, so an expectation written after SetCurrent compares with the
  // new theme. A reference kept from before the switch would still name the old one.
  const Theme& Current() { return *ThemeLibrary::Get()->GetCurrent(); }
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
};

TEST_F(ThemedControls, ThemeSwitchRecoloursStaticTextAndTree) {
  auto* text = new korStaticText(panel_, wxID_ANY, "label");
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY);
  tree->AddRoot("root");
  // No ApplyThemes has run yet: a control takes the current theme's colours while it is being
  // constructed.
  EXPECT_EQ(text->GetForegroundColour(), wxCol(Current().windowLayout.dockableWindowText.GetColor()));
  EXPECT_EQ(tree->GetBackgroundColour(), wxCol(Current().windowLayout.dockableWindowBackground.GetColor()));

  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  const Theme& light = Current();
  // The new background must differ from that of the fourth theme in library order. The default set
  // must therefore hold at least four themes, or the iterator would run past the end.
  ASSERT_NE(light.windowLayout.dockableWindowBackground.GetColor(),
            (*std::next(ThemeLibrary::Get()->begin(), 3))->GetTheme()->windowLayout.dockableWindowBackground.GetColor());
  ThemableControl::ApplyThemes();
  EXPECT_EQ(text->GetForegroundColour(), wxCol(light.windowLayout.dockableWindowText.GetColor()));
  EXPECT_EQ(tree->GetBackgroundColour(), wxCol(light.windowLayout.dockableWindowBackground.GetColor()));
  EXPECT_EQ(tree->GetForegroundColour(), wxCol(light.windowLayout.dockableWindowText.GetColor()));
  // True asks for the highlight of a focused tree, false for the inactive one.
  EXPECT_EQ(tree->GetThemeHighlightBackground(true), wxCol(light.editor.highlightedControlItem.background));
  EXPECT_EQ(tree->GetThemeHighlightBackground(false), wxCol(light.editor.highlightedControlItemInactive.background));
  EXPECT_EQ(tree->GetThemeHighlightText(true), wxCol(light.editor.highlightedControlItem.foreground));
}

TEST_F(ThemedControls, DestroyedWindowLeavesTheRegistryAtOnce) {
  // Counts are compared with this starting value, so the test does not depend on what else is
  // registered.
  const size_t before = ThemableControl::RegisteredCount();
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY);
  auto* gauge = new korGauge(0, panel_, wxID_ANY, 100);
  EXPECT_EQ(ThemableControl::RegisteredCount(), before + 2);
  // A child window is deleted inside Destroy. The count must drop right here, with no event loop
  // run in between, while the gauge stays registered.
  tree->Destroy();
  EXPECT_EQ(ThemableControl::RegisteredCount(), before + 1);
  ThemeLibrary::Get()->SetCurrent("Sterling");
  ThemableControl::ApplyThemes();  // must not touch the destroyed tree
  gauge->Destroy();
  EXPECT_EQ(ThemableControl::RegisteredCount(), before);
}

TEST_F(ThemedControls, DisabledStaticTextBlendsTowardsThePanel) {
  auto* text = new korStaticText(2, panel_, wxID_ANY, "label");
  const Color colour = Current().windowLayout.dialogText2.GetColor();
  EXPECT_EQ(text->GetForegroundColour(), wxCol(colour));
  text->Enable(false);
  // The blend starts from the theme's colour and goes towards the panel's grey. Enabling again
  // must bring back the exact theme colour, so a blended value must not replace the one it was
  // made from.
  EXPECT_EQ(text->GetForegroundColour(), wxCol(colour.BlendTo(Color(100, 100, 100), 192)));
  text->Enable(true);
  EXPECT_EQ(text->GetForegroundColour(), wxCol(colour));
}

TEST_F(ThemedControls, CustomControlContexts) {
  // The first argument picks the part of the theme a control follows: 1 gives the editor's text
  // background, 7 the background of dockable windows.
  auto* editorPane = new korControl(1, panel_, wxID_ANY);
  auto* chrome = new korControl(7, panel_, wxID_ANY);
  // Two-step creation: the default constructor gets no context, so Create has to store the one it
  // is given for later switches as well as apply it now.
  auto* twoStep = new korControl();
  ASSERT_TRUE(twoStep->Create(1, panel_, wxID_ANY));
  EXPECT_EQ(editorPane->GetBackgroundColour(), wxCol(Current().editor.plainText.background));
  EXPECT_EQ(chrome->GetBackgroundColour(), wxCol(Current().windowLayout.dockableWindowBackground.GetColor()));
  ThemeLibrary::Get()->SetCurrent("Sterling");
  ThemableControl::ApplyThemes();
  EXPECT_EQ(twoStep->GetBackgroundColour(), wxCol(Current().editor.plainText.background))
      << "the id given to Create is used on later switches";
  EXPECT_EQ(twoStep->GetThemeContext(), 1);
}

TEST_F(ThemedControls, ParentBackgroundAndBitmapPlacement) {
  auto* text = new korStaticText(panel_, wxID_ANY, "x");
  EXPECT_EQ(GetParentPanelBgColor(text), Color(100, 100, 100));
  // Without a window there is no parent to ask, and the answer is black.
  EXPECT_EQ(GetParentPanelBgColor(nullptr), Color(0, 0, 0));
  // The bitmap is centred with integer division and then shifted: (25 - 16) / 2 = 4 on both axes,
  // and the offset (1, -1) makes it (5, 3).
  EXPECT_EQ(korBitmapButton::BitmapPosition(wxRect(0, 0, 25, 25), 16, 16, wxPoint(1, -1)), wxPoint(5, 3));
  wxBitmap bitmap(16, 16);
  auto* button = new korBitmapButton(panel_, wxID_ANY, wxPoint(1, -1), bitmap);
  EXPECT_EQ(button->bitmapOffset, wxPoint(1, -1));
  // A Font with nothing set still gives a usable font, at 12 points.
  wxFont empty = GetWxFont(Font());
  EXPECT_EQ(empty.GetPointSize(), 12);
  Font menlo;
  menlo.face = "Menlo";
  menlo.size = 10;
  menlo.bold = true;
  wxFont mapped = GetWxFont(menlo);
  // The face name is replaced by the generic monospace family, while the weight is carried over.
  EXPECT_EQ(mapped.GetFaceName(), "Monospace");
  EXPECT_EQ(mapped.GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(ThemedControls, TreeHandsItsScrollBarsAndSelectionToTheToolkit) {
  EXPECT_EQ(GetScrollBarThemeHook(), &kor::SetScrollBarThemeColors);
  frame_->SetSize(300, 300);
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
  ThemableControl::ApplyThemes();  // themed while there is nothing to scroll
  const wxTreeItemId root = tree->AddRoot("root");
  // A hundred rows cannot fit in a height of 150, so the vertical bar appears now, after the theme
  // was applied.
  for (int i = 0; i < 100; ++i) tree->AppendItem(root, wxString::Format("item %d", i));
  tree->ExpandAll();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_TRUE(kor::IsScrollBarThemed(tree, wxVERTICAL)) << "the bar that showed up later is themed";
  const kor::SelectionColours* colours = kor::FindSelectionColours(tree);
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->text, wxCol(Current().editor.highlightedControlItem.foreground));
  EXPECT_EQ(colours->background, wxCol(Current().editor.highlightedControlItem.background));
  EXPECT_EQ(colours->inactiveBackground, wxCol(Current().editor.highlightedControlItemInactive.background));
  tree->Destroy();
  // The entry must go with the tree, or a later window at the same address could pick up its
  // colours.
  EXPECT_EQ(kor::FindSelectionColours(tree), nullptr);
}

// Rows of many kinds of text: scripts measured with fallback fonts, right-to-left runs,
// combining marks, a tab, the empty text, repeats, and a long row that sets the scroll width.
std::vector<wxString> TreeRowTexts(size_t count) {
  static const char* const kinds[] = {
      "f%zu", "operator==%zu", "\xce\xa9mega \xe2\x82\xac \xe4\xb8\xad%zu", "\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9 %zu",
      "mixed \xd7\xa2\xd7\x91\xd7\xa8\xd7\x99\xd7\xaa %zu", "e\xcc\x81\xcc\xa3 comb %zu", "emoji \xf0\x9f\x98\x80 %zu",
      "tab\there %zu", "  leading %zu", "AV To Ty fi ffl %zu", "", "repeat",
      "Permission is hereby granted, free of charge, to any person obtaining a copy %zu"};
  std::vector<wxString> texts;
  for (size_t k = 0; k < count; ++k) {
    const char* kind = kinds[k % (sizeof kinds / sizeof *kinds)];
    // Most rows carry their own number, but k = 5, 982, 1959 and so on carry 7. Row 982 is of kind
    // 982 % 13 = 7 and so repeats the text of row 7 exactly, which gives duplicates far apart in
    // the list.
    texts.push_back(wxString::Format(wxString::FromUTF8(kind), k % 977 == 5 ? size_t(7) : k));
  }
  return texts;
}

// Where the tree shows every row of `texts` under its one group, and how far it scrolls.
std::string TreeGeometry(wxTreeCtrl* tree) {
  std::string out;
  // The nested walks need a cookie each: sharing one would lose the place among the groups.
  wxTreeItemIdValue groups, rows;
  const wxTreeItemId root = tree->GetRootItem();
  for (wxTreeItemId g = tree->GetFirstChild(root, groups); g.IsOk(); g = tree->GetNextChild(root, groups)) {
    std::vector<wxTreeItemId> items{g};
    for (wxTreeItemId r = tree->GetFirstChild(g, rows); r.IsOk(); r = tree->GetNextChild(g, rows)) items.push_back(r);
    for (const wxTreeItemId& item : items) {
      wxRect rect;
      // True asks for the rectangle of the label alone, so its measured width enters the
      // comparison and not just the row's position.
      tree->GetBoundingRect(item, rect, true);
      out += std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
             std::to_string(rect.height) + " ";
    }
  }
  const wxSize virt = tree->GetVirtualSize();
  return out + "virtual " + std::to_string(virt.x) + "x" + std::to_string(virt.y);
}

// Each case builds the same tree twice, first measured row by row by the tree and then with
// MeasureRowsAhead, and expects identical geometry. The count of sizes taken from the table shows
// whether the shortcut was really used, since equal geometry alone would not.
TEST_F(ThemedControls, RowsMeasuredAheadSitWhereTheTreeWouldPutThem) {
  frame_->SetSize(400, 400);
  const std::vector<wxString> texts = TreeRowTexts(3 * korTreeTextExtents::kAheadFrom);
  const struct Case {
    const char* what;
    bool boldRows, fontChange, collapsed;
    bool taken;  // the rows' sizes come from the table
  } cases[] = {
      {"plain rows", false, false, false, true},
      {"every fifth row bold", true, false, false, true},
      {"the tree's font changed before the Thaw", false, true, false, false},
      {"the group collapsed: its rows are measured when it opens", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Indexed by the bool of the loop below: 0 is the tree's own measure, 1 the one measured
    // ahead.
    std::string shown[2];
    size_t taken = 0;
    for (bool ahead : {false, true}) {
      auto* tree = new korTreeCtrl(0, panel_, wxID_ANY, wxPoint(0, 0), wxSize(300, 300),
                                   wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxBORDER_NONE | wxVSCROLL | wxHSCROLL);
      qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(20));
      // Taken is a running total over all trees, so this tree's share is a difference.
      const size_t before = korTreeMeasureScope::Taken();
      // Everything up to Thaw happens while the tree is frozen. The texts are handed over before
      // the first row is appended.
      tree->Freeze();
      if (ahead) {
        std::vector<const wxString*> names;
        // The pointers refer to the strings in texts, which stays unchanged and outlives the tree.
        // Moving the vector of pointers does not move the strings.
        for (const wxString& text : texts) names.push_back(&text);
        tree->MeasureRowsAhead(std::move(names));
      }
      // Comes after the texts were handed over, so sizes measured with the old font would be
      // wrong; this case expects none of them to be used.
      if (c.fontChange) tree->SetFont(tree->GetFont().Larger().Larger());
      const wxTreeItemId root = tree->AddRoot("root");
      const wxTreeItemId group = tree->AppendItem(root, "Function");
      tree->SetItemBold(group, true);
      size_t k = 0;
      for (const wxString& text : texts) {
        const wxTreeItemId row = tree->AppendItem(group, text);
        // k advances only when boldRows is set, because && skips its right side otherwise. Rows 0,
        // 5, 10 and so on become bold.
        if (c.boldRows && k++ % 5 == 0) tree->SetItemBold(row, true);
      }
      if (!c.collapsed) tree->Expand(group);
      tree->Thaw();
      // In the collapsed case the group opens after the Thaw, and the rows are then expected to be
      // measured without the table.
      if (c.collapsed) tree->Expand(group);
      qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(20));
      if (ahead) taken = korTreeMeasureScope::Taken() - before;
      shown[ahead] = TreeGeometry(tree);
      tree->Destroy();
    }
    EXPECT_EQ(shown[1], shown[0]);
    // The bound leaves out the bold fifth when there is one, then allows for one kind of text in
    // thirteen and two more rows. For 1300 rows that is at least 1300 - 100 - 2 = 1198 plain, or
    // 1040 - 100 - 2 = 938 with bold rows.
    if (c.taken)
      EXPECT_GE(taken, texts.size() * (c.boldRows ? 4 : 5) / 5 - texts.size() / 13 - 2) << "served by the table";
    else
      EXPECT_EQ(taken, 0u);
  }
}

// A tree whose window is not on screen yet (its frame not shown) has no surface to draw on:
// its rows are measured by the toolkit, and once shown they sit where a tree measuring each row
// itself puts them.
TEST_F(ThemedControls, RowsMeasuredAheadInATreeNotYetShown) {
  const std::vector<wxString> texts = TreeRowTexts(korTreeTextExtents::kAheadFrom + 100);
  std::string shown[2];
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "measured ahead" : "measured by the tree");
    // Each pass needs a frame of its own that has not been shown, because panel_ is already on the
    // screen.
    auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden", wxDefaultPosition, wxSize(400, 400));
    auto* tree = new korTreeCtrl(0, hidden, wxID_ANY, wxPoint(0, 0), wxSize(300, 300),
                                 wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxBORDER_NONE | wxVSCROLL | wxHSCROLL);
    tree->Freeze();
    if (ahead) {
      std::vector<const wxString*> names;
      for (const wxString& text : texts) names.push_back(&text);
      tree->MeasureRowsAhead(std::move(names));
    }
    const wxTreeItemId group = tree->AppendItem(tree->AddRoot("root"), "Function");
    for (const wxString& text : texts) tree->AppendItem(group, text);
    tree->Expand(group);
    tree->Thaw();
    // Shown only after the Thaw, so the tree is filled and expanded while it has no surface. The
    // wait lets the layout finish before the geometry is read.
    hidden->Show();
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
    shown[ahead] = TreeGeometry(tree);
    hidden->Destroy();
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(20));
  }
  EXPECT_EQ(shown[1], shown[0]);
}

}  // namespace

namespace {
// The background colour the toolkit's style gives the control's widgets (the outer one and,
// for a scrolled window, the one inside it), as text.
std::string StyledBackgrounds(wxWindow* window) {
  std::string text;
  auto add = [&text](GtkWidget* widget) {
    GdkRGBA* rgba = nullptr;
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    // The context's own state is passed, so the colour is the one in force now. The call allocates
    // the GdkRGBA, which has to be freed here, as does the string made from it.
    gtk_style_context_get(context, gtk_style_context_get_state(context), "background-color", &rgba, nullptr);
    if (!rgba) return;
    gchar* s = gdk_rgba_to_string(rgba);
    text += std::string(s) + " ";
    g_free(s);
    gdk_rgba_free(rgba);
  };
  GtkWidget* outer = static_cast<GtkWidget*>(window->GetHandle());
  add(outer);
  // A scrolled window is a GtkBin whose child is the inner widget; both need the colour, since
  // either can show.
  if (GTK_IS_BIN(outer) && gtk_bin_get_child(GTK_BIN(outer))) add(gtk_bin_get_child(GTK_BIN(outer)));
  return text;
}
}  // namespace

TEST_F(ThemedControls, ControlMadeInAHiddenTabTakesItsBackgroundWhenFirstShown) {
  // One made where it is shown at once, one in a panel not shown yet (a tab not looked at).
  auto* shown = new korControl(1, panel_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  auto* hidden = new wxPanel(frame_);
  hidden->Hide();
  // As a document tab is made: not realized until it is first shown.
  gtk_widget_unrealize(static_cast<GtkWidget*>(hidden->GetHandle()));
  // A widget cannot be realized before its parent is, so this control stays unrealized until the
  // panel is shown.
  auto* later = new korControl(1, hidden, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_TRUE(gtk_widget_get_realized(static_cast<GtkWidget*>(shown->GetHandle())));
  // The point of the test: were the control already realized, it would take the same path as the
  // first one.
  ASSERT_FALSE(gtk_widget_get_realized(static_cast<GtkWidget*>(later->GetHandle())));
  // Writes a colour the way gdk_rgba_to_string writes an opaque one, such as rgb(30,30,30) without
  // spaces, so that it can be searched for in the styled text.
  auto css = [](const Color& c) {
    const wxColour w = wxCol(c);
    return wxString::Format("rgb(%d,%d,%d)", w.Red(), w.Green(), w.Blue()).utf8_string();
  };
  EXPECT_EQ(later->GetBackgroundColour(), wxCol(Current().editor.plainText.background))
      << "the window knows its colour before it is shown";
  EXPECT_NE(StyledBackgrounds(shown).find(css(Current().editor.plainText.background)), std::string::npos)
      << StyledBackgrounds(shown);

  // A theme switch while the panel is still hidden: the colour of the last one is shown.
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Sterling"));
  ThemableControl::ApplyThemes();
  ASSERT_FALSE(gtk_widget_get_realized(static_cast<GtkWidget*>(later->GetHandle())));
  hidden->Show();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_TRUE(gtk_widget_get_realized(static_cast<GtkWidget*>(later->GetHandle())));
  EXPECT_EQ(StyledBackgrounds(later), StyledBackgrounds(shown));
  // Needed beside the equality above, which would also hold if both controls had kept the old
  // theme's colour.
  EXPECT_NE(StyledBackgrounds(later).find(css(Current().editor.plainText.background)), std::string::npos)
      << StyledBackgrounds(later);

  // Once shown, a switch restyles it at once.
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Midnight"));
  ThemableControl::ApplyThemes();
  // No event loop runs between the switch and this check, so the new style must be in place when
  // ApplyThemes returns.
  EXPECT_EQ(StyledBackgrounds(later), StyledBackgrounds(shown));
  EXPECT_NE(StyledBackgrounds(later).find(css(Current().editor.plainText.background)), std::string::npos)
      << StyledBackgrounds(later);
}
