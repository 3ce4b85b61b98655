// Named scope timer reporting whole seconds.
#include "SimpleProfiler.h"

#include <cstdio>
#include <ctime>

#include "LocalBytes.h"

int SimpleProfiler::options_ = 1;

SimpleProfiler::SimpleProfiler(const wxString& name)
    : start_(static_cast<int64_t>(std::time(nullptr))), name_(name.ToStdWstring()) {}

SimpleProfiler::~SimpleProfiler() {
  // Both ends are whole seconds of the wall clock: 10.9 to 11.1 reports 1, 10.1 to 10.9 reports 0,
  // and a clock set back can give a negative time.
  elapsed_ = static_cast<int64_t>(std::time(nullptr)) - start_;
  // Format returns a wxString, so this picks the wide Log, which writes to standard output alone
  // even when bit 2 is set.
  Log(wxString::Format("Time in %s: %d", wxString(name_), static_cast<int>(elapsed_)));
}

void SimpleProfiler::Log(const wxString& text) {
  if (options_ & 1) {
    std::string line = kor::detail::LocalBytes(text);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

void SimpleProfiler::Log(const char* text) {
  if (!text) text = "";
  if (options_ & 1) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  if (options_ & 2) {
    if (std::FILE* f = std::fopen("debug.log", "a")) {
      std::fputs(text, f);
      std::fputc('\n', f);
      std::fclose(f);
    }
  }
}
