// Menu items with pictures show them whatever the desktop's menu-image setting says; items
// without one, and items not yet in a menu, are left alone.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/bitmap.h>
#include <wx/menu.h>

#include "MenuItemImage.h"

namespace {

bool AlwaysShows(wxMenuItem* item) {
  GtkWidget* widget = item->GetMenuItem();
  if (!widget || !g_object_class_find_property(G_OBJECT_GET_CLASS(widget), "always-show-image")) return false;
  gboolean shows = FALSE;
  g_object_get(G_OBJECT(widget), "always-show-image", &shows, nullptr);
  return shows;
}

}  // namespace

TEST(MenuItemImage, PicturedItemsAlwaysShowTheirPicture) {
  wxBitmap picture(16, 16);
  wxMenu menu;
  struct Case {
    const char* what;
    bool pictured, appended, applied;
  };
  const Case cases[] = {
      {"with a picture", true, true, true},
      {"without a picture", false, true, false},
      {"not appended yet", true, false, false},
  };
  int id = 100;
  for (const Case& c : cases) {
    auto* item = new wxMenuItem(&menu, ++id, c.what);
    if (c.pictured) item->SetBitmap(picture);
    if (c.appended) menu.Append(item);
    EXPECT_EQ(kor::ShowMenuItemImage(item), c.applied) << c.what;
    if (c.appended) EXPECT_EQ(AlwaysShows(item), c.applied) << c.what;
    else delete item;
  }
  EXPECT_FALSE(kor::ShowMenuItemImage(nullptr));
}
