// Scope timer: reports the whole seconds spent in a named scope when it is destroyed.
#pragma once
#include <cstdint>
#include <string>

#include <wx/string.h>

class SimpleProfiler {
 public:
  explicit SimpleProfiler(const wxString& name);
  ~SimpleProfiler();
  SimpleProfiler(const SimpleProfiler&) = delete;
  SimpleProfiler& operator=(const SimpleProfiler&) = delete;

  // Bit 1: reports to standard output; bit 2: also append narrow reports to "debug.log".
  static int options_;

  static void Log(const wxString& text);
  static void Log(const char* text);

 private:
  int64_t start_;
  int64_t elapsed_ = 0;
  std::wstring name_;
};
