// The themed tabbed child frame and scroll bar follow a theme switch while open; the scroll
// bar hands its colours to the scroll-bar hook.
#include <gtest/gtest.h>

#include <map>

#include "AuiMDIParentFrame.h"
#include "QmTest.h"
#include "ThemeColorsWx.h"
#include "ThemeHooks.h"
#include "ThemeLibrary.h"
#include "korAuiMDIChildFrame.h"

using namespace korThemes;

namespace {

struct Handed {
  int orientation;
  wxColour knob, highlighted, track;
};
std::map<wxWindow*, Handed>& Seen() {
  static std::map<wxWindow*, Handed> seen;
  return seen;
}
void Record(wxWindow* w, int orientation, bool, const wxColour& k, const wxColour& h, const wxColour& t) {
  Seen()[w] = {orientation, k, h, t};
}

}  // namespace

TEST(ThemedFrame, ThemeSwitchRecoloursFrameAndScrollBars) {
  ThemeLibrary::Init(Theme::MODE_COMPARE);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  const ScrollBarThemeHook before = GetScrollBarThemeHook();
  SetScrollBarThemeHook(&Record);
  auto* parent = new kor::AuiMDIParentFrame(nullptr, wxID_ANY, "parent");
  parent->Show();
  auto* child = new korAuiMDIChildFrame(0, parent, wxID_ANY, "session");
  auto* pane = new korScrollBar(1, child, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  auto* other = new korScrollBar(0, child, wxID_ANY);
  EXPECT_STREQ(child->GetClassInfo()->GetClassName(), L"korAuiMDIChildFrame");
  EXPECT_STREQ(pane->GetClassInfo()->GetClassName(), L"korScrollBar");

  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    const Theme& t = *ThemeLibrary::Get()->GetCurrent();
    EXPECT_EQ(child->GetBackgroundColour(), wxCol(t.windowLayout.dockableWindowBackground.GetColor()));
    ASSERT_EQ(Seen().count(pane), 1u);
    EXPECT_EQ(Seen()[pane].orientation, wxVERTICAL);
    EXPECT_EQ(Seen()[pane].knob, wxCol(t.windowLayout.scrollBarKnob.GetColor()));
    EXPECT_EQ(Seen()[pane].highlighted, wxCol(t.windowLayout.scrollBarKnobHighlighted.GetColor()));
    EXPECT_EQ(Seen()[pane].track, wxCol(t.compare.textMatchPair.background));
    ASSERT_EQ(Seen().count(other), 1u);
    EXPECT_EQ(Seen()[other].orientation, wxHORIZONTAL);
    EXPECT_EQ(Seen()[other].track, *wxBLACK);
  };
  check("first theme");
  const wxColour first = child->GetBackgroundColour();
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  Seen().clear();
  ThemableControl::ApplyThemes();
  EXPECT_NE(child->GetBackgroundColour(), first);
  check("after the switch");

  // Destroy leaves the registry once; the later deletion does not touch it again.
  const size_t registered = ThemableControl::RegisteredCount();
  child->Destroy();
  EXPECT_LT(ThemableControl::RegisteredCount(), registered);
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  ThemableControl::ApplyThemes();
  parent->Destroy();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  SetScrollBarThemeHook(before);
  Seen().clear();
  ThemeLibrary::Done();
}
