// The editor's plain panel: made by its class name, as the toolkit's resources make windows,
// with tab traversal and no border.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "qmPanel.h"

TEST(PlainPanelTest, MadeByItsClassNameWithTabTraversalAndNoBorder) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "panel");
  wxObject* made = wxCreateDynamicObject("qmPanel");
  auto* byName = dynamic_cast<qmPanel*>(made);
  ASSERT_NE(byName, nullptr);
  delete made;
  auto* panel = new qmPanel(frame, 4321);
  EXPECT_EQ(panel->GetId(), 4321);
  EXPECT_EQ(panel->GetName(), wxPanelNameStr);
  EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
  EXPECT_EQ(panel->GetBorder(), wxBORDER_NONE);
  EXPECT_EQ(panel->GetClassInfo()->GetBaseClassName1(), wxString("wxPanel"));
  frame->Destroy();
}
