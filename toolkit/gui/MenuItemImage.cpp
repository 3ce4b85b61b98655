// Pictures in menus (see MenuItemImage.h).
#include "MenuItemImage.h"

#include <gtk/gtk.h>

namespace kor {

bool ShowMenuItemImage(wxMenuItem* item) {
  if (!item || !item->GetBitmap().IsOk()) return false;
  GtkWidget* widget = item->GetMenuItem();
  if (!widget) return false;
  // Items with pictures are image menu items; others have no such property.
  static const char kProperty[] = "always-show-image";
  if (!g_object_class_find_property(G_OBJECT_GET_CLASS(widget), kProperty)) return false;
  g_object_set(G_OBJECT(widget), kProperty, TRUE, nullptr);
  return true;
}

}  // namespace kor
