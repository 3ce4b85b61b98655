// Whether the desktop's list of recent files (GTK's, as this process sees it) holds a local file.
#pragma once

#include <gtk/gtk.h>

#include <string>

namespace qmtest {

// `path` is a file's absolute name.
inline bool InDesktopRecentList(const std::string& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  const bool has = uri && gtk_recent_manager_has_item(gtk_recent_manager_get_default(), uri);
  g_free(uri);
  return has;
}

}  // namespace qmtest
