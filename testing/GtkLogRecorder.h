// The toolkit's criticals and warnings logged while a recorder is held (main thread): a widget
// sized below its own minimum, a box given less than its children need. They are only logged,
// so a test that wants none holds a recorder and checks what it caught. Both ways the toolkit
// logs are heard: the classic handler and the structured writer (installed once for the
// program; without a recorder it passes every message on to the default writer).
#pragma once

#include <glib.h>

#include <cstring>
#include <string>

namespace qmtest {

class GtkLogRecorder {
 public:
  GtkLogRecorder()
      : previous_(Active()),
        handler_(g_log_set_handler("Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                   &GtkLogRecorder::Record, this)) {
    static const bool installed = [] {
      g_log_set_writer_func(&GtkLogRecorder::Write, nullptr, nullptr);
      return true;
    }();
    (void)installed;
    Active() = this;
  }
  ~GtkLogRecorder() {
    g_log_remove_handler("Gtk", handler_);
    Active() = previous_;
  }
  GtkLogRecorder(const GtkLogRecorder&) = delete;
  GtkLogRecorder& operator=(const GtkLogRecorder&) = delete;

  // Each message on a line of its own, after "CRITICAL: " or "WARNING: ".
  const std::string& Text() const { return text_; }

 private:
  static GtkLogRecorder*& Active() {
    static GtkLogRecorder* active = nullptr;
    return active;
  }
  void Add(GLogLevelFlags level, const char* message) {
    text_ += (level & G_LOG_LEVEL_CRITICAL) ? "CRITICAL: " : "WARNING: ";
    text_ += message ? message : "";
    text_ += "\n";
  }
  static void Record(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self) {
    static_cast<GtkLogRecorder*>(self)->Add(level, message);
  }
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    GtkLogRecorder* active = Active();
    if (active && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
      const char* domain = nullptr;
      const char* message = nullptr;
      for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = static_cast<const char*>(fields[i].value);
        if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
      }
      if (domain && std::strcmp(domain, "Gtk") == 0) {
        active->Add(level, message);
        return G_LOG_WRITER_HANDLED;
      }
    }
    return g_log_writer_default(level, fields, count, data);
  }

  GtkLogRecorder* previous_;
  guint handler_;
  std::string text_;
};

}  // namespace qmtest
