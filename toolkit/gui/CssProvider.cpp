// Shared style sheets (see CssProvider.h).
#include "CssProvider.h"

#include <gtk/gtk.h>

#include <map>

namespace kor {

GtkCssProvider* SharedCssProvider(const std::string& css) {
  static std::map<std::string, GtkCssProvider*> providers;  // one reference each, kept
  GtkCssProvider*& provider = providers[css];
  if (!provider) {
    provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.data(), static_cast<gssize>(css.size()), nullptr);
  }
  return provider;
}

}  // namespace kor
