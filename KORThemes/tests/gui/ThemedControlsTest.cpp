// Themed controls on a real display: a theme switch recolours them, destroyed ones are left
// alone, and the disabled look blends towards the background behind the control.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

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

using namespace korThemes;

namespace {

class ThemedControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "themes");
    panel_ = new wxPanel(frame_);
    panel_->SetBackgroundColour(wxColour(100, 100, 100));
    frame_->Show();
  }
  void TearDown() override {
    frame_->Destroy();
    qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
    ThemeLibrary::Done();
  }
  const Theme& Current() { return *ThemeLibrary::Get()->GetCurrent(); }
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
};

TEST_F(ThemedControls, ThemeSwitchRecoloursStaticTextAndTree) {
  auto* text = new korStaticText(panel_, wxID_ANY, "label");
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY);
  tree->AddRoot("root");
  EXPECT_EQ(text->GetForegroundColour(), wxCol(Current().windowLayout.dockableWindowText.GetColor()));
  EXPECT_EQ(tree->GetBackgroundColour(), wxCol(Current().windowLayout.dockableWindowBackground.GetColor()));

  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  const Theme& light = Current();
  ASSERT_NE(light.windowLayout.dockableWindowBackground.GetColor(),
            (*std::next(ThemeLibrary::Get()->begin(), 3))->GetTheme()->windowLayout.dockableWindowBackground.GetColor());
  ThemableControl::ApplyThemes();
  EXPECT_EQ(text->GetForegroundColour(), wxCol(light.windowLayout.dockableWindowText.GetColor()));
  EXPECT_EQ(tree->GetBackgroundColour(), wxCol(light.windowLayout.dockableWindowBackground.GetColor()));
  EXPECT_EQ(tree->GetForegroundColour(), wxCol(light.windowLayout.dockableWindowText.GetColor()));
  EXPECT_EQ(tree->GetThemeHighlightBackground(true), wxCol(light.editor.highlightedControlItem.background));
  EXPECT_EQ(tree->GetThemeHighlightBackground(false), wxCol(light.editor.highlightedControlItemInactive.background));
  EXPECT_EQ(tree->GetThemeHighlightText(true), wxCol(light.editor.highlightedControlItem.foreground));
}

TEST_F(ThemedControls, DestroyedWindowLeavesTheRegistryAtOnce) {
  const size_t before = ThemableControl::RegisteredCount();
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY);
  auto* gauge = new korGauge(0, panel_, wxID_ANY, 100);
  EXPECT_EQ(ThemableControl::RegisteredCount(), before + 2);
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
  EXPECT_EQ(text->GetForegroundColour(), wxCol(colour.BlendTo(Color(100, 100, 100), 192)));
  text->Enable(true);
  EXPECT_EQ(text->GetForegroundColour(), wxCol(colour));
}

TEST_F(ThemedControls, CustomControlContexts) {
  auto* editorPane = new korControl(1, panel_, wxID_ANY);
  auto* chrome = new korControl(7, panel_, wxID_ANY);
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
  EXPECT_EQ(GetParentPanelBgColor(nullptr), Color(0, 0, 0));
  EXPECT_EQ(korBitmapButton::BitmapPosition(wxRect(0, 0, 25, 25), 16, 16, wxPoint(1, -1)), wxPoint(5, 3));
  wxBitmap bitmap(16, 16);
  auto* button = new korBitmapButton(panel_, wxID_ANY, wxPoint(1, -1), bitmap);
  EXPECT_EQ(button->bitmapOffset, wxPoint(1, -1));
  wxFont empty = GetWxFont(Font());
  EXPECT_EQ(empty.GetPointSize(), 12);
  Font menlo;
  menlo.face = "Menlo";
  menlo.size = 10;
  menlo.bold = true;
  wxFont mapped = GetWxFont(menlo);
  EXPECT_EQ(mapped.GetFaceName(), "Monospace");
  EXPECT_EQ(mapped.GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(ThemedControls, TreeHandsItsScrollBarsAndSelectionToTheToolkit) {
  EXPECT_EQ(GetScrollBarThemeHook(), &kor::SetScrollBarThemeColors);
  frame_->SetSize(300, 300);
  auto* tree = new korTreeCtrl(0, panel_, wxID_ANY, wxPoint(0, 0), wxSize(200, 150));
  ThemableControl::ApplyThemes();  // themed while there is nothing to scroll
  const wxTreeItemId root = tree->AddRoot("root");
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
  EXPECT_EQ(kor::FindSelectionColours(tree), nullptr);
}

}  // namespace
