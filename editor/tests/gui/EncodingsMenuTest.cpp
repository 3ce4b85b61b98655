// The encodings menu as toolkit menus: six submenus with their items and command ids.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <string>
#include <vector>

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

namespace {

// Every item of a menu and its submenus, in order: id (ids the toolkit gives out as "auto"),
// label, kind and depth.
std::vector<std::string> MenuRows(const wxMenu& menu, int depth = 0) {
  std::vector<std::string> rows;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    const int id = item->GetId();
    const bool automatic = id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST;
    rows.push_back(std::to_string(depth) + " " + (automatic ? std::string("auto") : std::to_string(id)) + " " +
                   std::to_string(item->GetKind()) + " " + std::string(item->GetItemLabel().utf8_str()));
    if (item->IsSubMenu()) {
      const std::vector<std::string> sub = MenuRows(*item->GetSubMenu(), depth + 1);
      rows.insert(rows.end(), sub.begin(), sub.end());
    }
  }
  return rows;
}

size_t ItemsInSubmenus(const wxMenu& menu) {
  size_t count = 0;
  for (const wxMenuItem* item : menu.GetMenuItems())
    if (item->IsSubMenu()) count += item->GetSubMenu()->GetMenuItemCount();
  return count;
}

}  // namespace

// The menu bar's encodings menus are filled when first opened, by the menu itself or by one of
// its submenus (whose opening reaches it), and then equal the menus made at once; later
// openings add nothing.
TEST(EncodingsMenu, MenusFilledOnOpenEqualTheMenusMadeAtOnce) {
  for (int base : {31102, 30858}) {
    for (bool conversion : {false, true}) {
      if (conversion && base != 30858) continue;
      for (bool bySubmenu : {false, true}) {
        wxMenu eager, lazy;
        if (conversion) {
          qmAppendConversionMenu(&eager);
          qmAppendConversionMenu(&lazy, true);
        } else {
          CreateEncodingsMenu(&eager, base);
          CreateEncodingsMenuFilledOnOpen(&lazy, base);
        }
        const std::string what = std::to_string(base) + (conversion ? " conversion" : "") + (bySubmenu ? " by submenu" : "");
        ASSERT_EQ(lazy.GetMenuItemCount(), eager.GetMenuItemCount()) << what;
        // Before the opening only the line terminators are there.
        EXPECT_EQ(ItemsInSubmenus(lazy), conversion ? 3u : 0u) << what;
        wxMenu* opened = bySubmenu ? lazy.FindItemByPosition(lazy.GetMenuItemCount() - 1)->GetSubMenu() : &lazy;
        for (int time = 0; time < 2; ++time) {
          wxMenuEvent open(wxEVT_MENU_OPEN, 0, opened);
          wxMenuBase::ProcessMenuEvent(opened, open, nullptr);
          EXPECT_EQ(MenuRows(lazy), MenuRows(eager)) << what << " opening " << time;
        }
        EXPECT_EQ(ItemsInSubmenus(lazy), conversion ? 166u : 163u) << what;
      }
    }
  }
}
