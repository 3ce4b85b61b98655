// The encodings menu as toolkit menus: six submenus with their items and command ids.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include "EncodingsMenu.h"

TEST(EncodingsMenu, SixSubmenusWithEncodingIds) {
  wxMenu menu;
  menu.Append(1, "Existing item");
  CreateEncodingsMenu(&menu, 31102);
  ASSERT_EQ(menu.GetMenuItemCount(), 7u);
  EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabelText(), "Existing item");

  const struct { const char* title; size_t count; } expected[] = {
      {"Unicode", 5}, {"Western", 59}, {"East/Central European", 31},
      {"East Asian", 29}, {"South Asian", 19}, {"Middle Eastern", 20},
  };
  size_t total = 0;
  for (size_t g = 0; g < 6; ++g) {
    wxMenuItem* item = menu.FindItemByPosition(g + 1);
    ASSERT_TRUE(item->IsSubMenu());
    EXPECT_EQ(item->GetItemLabelText(), expected[g].title);
    EXPECT_EQ(item->GetSubMenu()->GetMenuItemCount(), expected[g].count);
    for (wxMenuItem* sub : item->GetSubMenu()->GetMenuItems()) {
      EXPECT_FALSE(sub->IsCheckable());
      EXPECT_GE(sub->GetId(), 31106);
      EXPECT_LE(sub->GetId(), 31268);
    }
    total += item->GetSubMenu()->GetMenuItemCount();
  }
  EXPECT_EQ(total, 163u);
  EXPECT_EQ(menu.FindItem(31104), nullptr);
  EXPECT_EQ(menu.FindItem(31105), nullptr);
  ASSERT_NE(menu.FindItem(31106), nullptr);
  EXPECT_EQ(menu.FindItem(31106)->GetItemLabelText(), "UTF-8");
  ASSERT_NE(menu.FindItem(31111), nullptr);
  EXPECT_EQ(menu.FindItem(31111)->GetItemLabelText(), "ASCII - U.S. ASCII");

  wxMenu conversion;
  CreateEncodingsMenu(&conversion, 30858);
  ASSERT_NE(conversion.FindItem(30873), nullptr);
  EXPECT_EQ(conversion.FindItem(30873)->GetItemLabelText(), "ISO-8859-6 - Arabic");
}
