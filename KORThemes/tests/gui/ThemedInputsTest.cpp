// Themed text fields and combo boxes on a real display: the native widgets show the theme's
// field, caret, button and outline colours, blend them when disabled and take them back when
// enabled again.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdlib>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korComboBox.h"
#include "korTextCtrl.h"

using namespace korThemes;
using qmtest::ScreenRect;
using qmtest::ScreenRectOf;
using qmtest::Settle;
using qmtest::Shot;

namespace {

GtkWidget* FindWidget(GtkWidget* widget, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  struct Search {
    GType type;
    GtkWidget** found;
  } search{type, &found};
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        auto* s = static_cast<Search*>(data);
        if (!*s->found) *s->found = FindWidget(child, s->type);
      },
      &search);
  return found;
}

class ThemedInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "inputs", wxPoint(20, 20), wxSize(420, 240));
    panel_ = new wxPanel(frame_);
    panel_->SetBackgroundColour(wxColour(100, 100, 100));
    sizer_ = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(sizer_);
  }
  void ShowFrame() {
    panel_->Layout();
    qmtest::ShowOnScreen(frame_, 500);
    qmtest::ScreenshotIfAsked();
  }
  void TearDown() override {
    frame_->Destroy();
    Settle(50);
    ThemeLibrary::Done();
  }
  const WindowLayout& Layout() { return ThemeLibrary::Get()->GetCurrent()->windowLayout; }
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  wxBoxSizer* sizer_ = nullptr;
};

TEST_F(ThemedInputs, TextFieldColoursAndOutlineBlendWhenDisabled) {
  auto* outline = new korTextCtrlOutlineContainer(0, panel_, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1));
  sizer_->Add(outline, 0, wxALL, 10);
  ShowFrame();
  korTextCtrl* field = outline->GetTextControl();
  ASSERT_EQ(field->GetParent(), outline);
  ASSERT_EQ(field->GetContainer(), outline);
  // The field sits one pixel inside the panel on every side.
  EXPECT_EQ(field->GetPosition(), wxPoint(1, 1));
  EXPECT_EQ(outline->GetSize(), field->GetSize() + wxSize(2, 2));

  const wxColour back = wxCol(Layout().textControlBackground.GetColor());
  const wxColour border = wxCol(Layout().buttonBorder.GetColor());
  const wxColour disabled = wxCol(GetDisabledColor(Color(100, 100, 100), Layout().buttonBorder.GetColor()));
  ASSERT_NE(border, disabled);
  {
    Shot shot(ScreenRectOf(outline));
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(shot.At(0, shot.height() / 2).Near(border, 1));
    EXPECT_TRUE(shot.At(shot.width() - 1, shot.height() / 2).Near(border, 1));
    EXPECT_TRUE(shot.At(shot.width() / 2, 0).Near(border, 1));
    EXPECT_TRUE(shot.At(shot.width() / 2, shot.height() - 1).Near(border, 1));
    // The whole field is the theme's background: no native frame, shadow or focus ring.
    for (int x : {shot.width() / 2, shot.width() - 2, shot.width() - 3})
      EXPECT_TRUE(shot.At(x, shot.height() / 2).Near(back, 1)) << x;
    EXPECT_TRUE(shot.At(shot.width() / 2, 1).Near(back, 1));
  }
  field->SetFocus();
  Settle(300);
  {
    Shot shot(ScreenRectOf(outline));
    EXPECT_TRUE(shot.At(shot.width() - 2, shot.height() / 2).Near(back, 1)) << "focus ring drawn";
    EXPECT_TRUE(shot.At(shot.width() / 2, 1).Near(back, 1)) << "focus ring drawn";
    EXPECT_TRUE(shot.At(0, shot.height() / 2).Near(border, 1));
  }
  outline->Disable();
  field->ApplyTheme();
  Settle(300);
  {
    Shot shot(ScreenRectOf(outline));
    EXPECT_TRUE(shot.At(0, shot.height() / 2).Near(disabled, 1));
    EXPECT_TRUE(shot.At(shot.width() / 2, 1).Near(back, 1));
  }
  outline->Enable();
  field->ApplyTheme();
  Settle(300);
  Shot shot(ScreenRectOf(outline));
  EXPECT_TRUE(shot.At(0, shot.height() / 2).Near(border, 1));
}

TEST_F(ThemedInputs, TextFieldTakesTheEditorColoursForContextOne) {
  auto* field = new korTextCtrl(1, panel_, wxID_ANY, "", wxDefaultPosition, wxSize(200, 60), wxTE_MULTILINE);
  sizer_->Add(field, 0, wxALL, 10);
  ShowFrame();
  const Theme& theme = *ThemeLibrary::Get()->GetCurrent();
  GtkWidget* view = FindWidget(field->GetHandle(), GTK_TYPE_TEXT_VIEW);
  ASSERT_NE(view, nullptr);
  Shot shot(ScreenRect(view));
  EXPECT_TRUE(shot.At(shot.width() / 2, shot.height() / 2).Near(wxCol(theme.editor.plainText.background), 1));
}

TEST_F(ThemedInputs, ComboBoxFieldButtonArrowAndOutline) {
  const wxString choices[] = {"alpha", "beta"};
  auto* outline = new korComboBoxOutlineContainer(0, panel_, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1), 2,
                                                  choices);
  sizer_->Add(outline, 0, wxALL, 10);
  ShowFrame();
  korComboBox* combo = outline->GetComboBox();
  ASSERT_EQ(combo->GetContainer(), outline);
  const ThemePropertyComboBox& p = combo->GetProperty();
  GtkWidget* entry = FindWidget(combo->GetHandle(), GTK_TYPE_ENTRY);
  GtkWidget* button = FindWidget(combo->GetHandle(), GTK_TYPE_BUTTON);
  ASSERT_TRUE(entry && button);

  struct Expect {
    wxColour border, back, bottom, top, arrow;
  };
  auto check = [&](const Expect& e, const char* what) {
    SCOPED_TRACE(what);
    Shot ring(ScreenRectOf(outline));
    EXPECT_TRUE(ring.At(0, ring.height() / 2).Near(e.border, 1));
    EXPECT_TRUE(ring.At(ring.width() / 2, ring.height() - 1).Near(e.border, 1));
    Shot field(ScreenRect(entry));
    for (int x : {0, 1, field.width() - 1}) EXPECT_TRUE(field.At(x, field.height() / 2).Near(e.back, 1)) << x;
    Shot face(ScreenRect(button));
    // Start colour at the bottom, finish at the top; the corner has no frame of its own.
    EXPECT_TRUE(face.At(1, face.height() - 1).Near(e.bottom, 12));
    EXPECT_TRUE(face.At(1, 0).Near(e.top, 12));
    EXPECT_TRUE(face.At(0, face.height() / 2).Near(wxColour((e.bottom.Red() + e.top.Red()) / 2,
                                                              (e.bottom.Green() + e.top.Green()) / 2,
                                                              (e.bottom.Blue() + e.top.Blue()) / 2),
                                                    12));
    EXPECT_GT(face.Count(e.arrow, 24), 4) << "arrow";
  };
  check({wxCol(p.border), wxCol(p.fieldBackground), wxCol(p.buttonBackground.start), wxCol(p.buttonBackground.finish),
         wxCol(p.buttonText)},
        "enabled");
  combo->Disable();
  Settle(300);
  const Color& b = p.fieldBackground;
  check({wxCol(GetDisabledColor(Color(100, 100, 100), p.border)), wxCol(b),
         wxCol(p.buttonBackground.start.BlendTo(b, kDisabledBlend)),
         wxCol(p.buttonBackground.finish.BlendTo(b, kDisabledBlend)), wxCol(p.buttonText.BlendTo(b, kDisabledBlend))},
        "disabled");
  combo->Enable();
  Settle(300);
  check({wxCol(p.border), wxCol(p.fieldBackground), wxCol(p.buttonBackground.start), wxCol(p.buttonBackground.finish),
         wxCol(p.buttonText)},
        "enabled again");
}

// Combo boxes given the same rules share one parse of them, and sharing mixes nothing: one
// disabled keeps the other's look, a theme switch restyles both, and the first theme again gives
// both its look again.
TEST_F(ThemedInputs, ComboBoxesSharingTheirRulesFollowTheirOwnStateAndTheTheme) {
  const wxString choices[] = {"alpha", "beta"};
  korComboBox* combos[2] = {};
  for (korComboBox*& combo : combos) {
    auto* outline = new korComboBoxOutlineContainer(0, panel_, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1), 2,
                                                    choices);
    sizer_->Add(outline, 0, wxALL, 10);
    combo = outline->GetComboBox();
  }
  ShowFrame();
  GtkWidget* entries[2] = {};
  GtkWidget* buttons[2] = {};
  for (int i = 0; i < 2; ++i) {
    entries[i] = FindWidget(combos[i]->GetHandle(), GTK_TYPE_ENTRY);
    buttons[i] = FindWidget(combos[i]->GetHandle(), GTK_TYPE_BUTTON);
    ASSERT_TRUE(entries[i] && buttons[i]);
  }
  const auto rules = [](GtkWidget* widget) { return g_object_get_data(G_OBJECT(widget), "kor-widget-css"); };
  ASSERT_NE(rules(entries[0]), nullptr);
  EXPECT_EQ(rules(entries[0]), rules(entries[1])) << "the same rules parsed once";
  EXPECT_EQ(rules(buttons[0]), rules(entries[1]));
  // Combo i shows its field and the bottom of its button in the theme's colours, the button's
  // blended toward the field when the combo is disabled.
  const auto check = [&](int i, bool enabled, const char* what) {
    SCOPED_TRACE(testing::Message() << what << ", combo " << i);
    const ThemePropertyComboBox& p = combos[i]->GetProperty();
    const Color& back = p.fieldBackground;
    const Color bottom = enabled ? p.buttonBackground.start : p.buttonBackground.start.BlendTo(back, kDisabledBlend);
    Shot field(ScreenRect(entries[i]));
    EXPECT_TRUE(field.At(1, field.height() / 2).Near(wxCol(back), 1));
    Shot face(ScreenRect(buttons[i]));
    EXPECT_TRUE(face.At(1, face.height() - 1).Near(wxCol(bottom), 12));
    // The arrow in the text colour, or blended so far toward the field that none of it is left.
    if (enabled)
      EXPECT_GT(face.Count(wxCol(p.buttonText), 24), 4) << "arrow";
    else
      EXPECT_EQ(face.Count(wxCol(p.buttonText), 24), 0) << "arrow";
  };
  for (int i : {0, 1}) check(i, true, "both enabled");
  const Color midnightField = combos[0]->GetProperty().fieldBackground;
  combos[1]->Disable();
  Settle(300);
  EXPECT_NE(rules(entries[1]), rules(entries[0]));
  check(0, true, "the other disabled");
  check(1, false, "disabled");
  combos[1]->Enable();
  Settle(300);
  EXPECT_EQ(rules(entries[1]), rules(entries[0])) << "enabled again, the first rules again";
  for (int i : {0, 1}) check(i, true, "enabled again");
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  ThemableControl::ApplyThemes();
  Settle(300);
  ASSERT_NE(wxCol(combos[0]->GetProperty().fieldBackground), wxCol(midnightField)) << "the themes differ";
  for (int i : {0, 1}) check(i, true, "another theme");
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Midnight"));
  ThemableControl::ApplyThemes();
  Settle(300);
  EXPECT_EQ(wxCol(combos[1]->GetProperty().fieldBackground), wxCol(midnightField));
  for (int i : {0, 1}) check(i, true, "the first theme again");
}

TEST_F(ThemedInputs, ThemeSwitchReachesLiveFieldsOnly) {
  auto* kept = new korTextCtrlOutlineContainer(0, panel_, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1));
  auto* gone = new korComboBoxOutlineContainer(panel_, wxID_ANY, wxDefaultPosition, wxSize(200, -1));
  sizer_->Add(kept, 0, wxALL, 10);
  sizer_->Add(gone, 0, wxALL, 10);
  ShowFrame();
  const size_t before = ThemableControl::RegisteredCount();
  gone->Destroy();  // its combo box leaves the registry with it
  EXPECT_EQ(ThemableControl::RegisteredCount(), before - 1);
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  ThemableControl::ApplyThemes();
  Settle(300);
  EXPECT_EQ(kept->GetBackgroundColour(), wxCol(Layout().buttonBorder.GetColor()));
  Shot shot(ScreenRectOf(kept));
  EXPECT_TRUE(shot.At(shot.width() / 2, 1).Near(wxCol(Layout().textControlBackground.GetColor()), 1));
}

}  // namespace
