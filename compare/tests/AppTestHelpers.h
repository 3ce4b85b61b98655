// Helpers of the application helper tests: real files of the system as inputs.
#pragma once
#include <string>
#include <vector>

#include "QmTest.h"
#include "twSessionAccess.h"

namespace apptest {

// A session tab with session data, in text mode, and nothing else.
struct FakeSessionTab : twSessionTabAccess {
  int id = 1;
  bool HasSessionData() const override { return true; }
  bool IsClosed() const override { return false; }
  bool HasTextModes() const override { return true; }
  int GetCompareMode() const override { return 3; }
  int GetActivePane() const override { return 1; }
  void InvalidatePane(int, int) override {}
  void SetDblTrplValues(int, int) override {}
  int GetSessionID() const override { return id; }
  int InsertStringTail(twPathBox*, int, int, const wxString&, bool, bool) override { return -1; }
};

// A main window whose one tab is the active session (none when null).
struct FakeMainWindow : twMainWindowAccess {
  twSessionTabAccess* active = nullptr;
  int GetSessionCount() const override { return active ? 1 : 0; }
  twSessionTabAccess* GetSession(int) const override { return active; }
  twSessionTabAccess* GetActiveSession() const override { return active; }
};

// The non-empty lines of a program's output.
inline std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Up to `count` XML files shipped in Debian packages.
inline std::vector<std::string> DebianXmlFiles(int count) {
  return OutputLines(qmtest::Shell("find /usr/share -name '*.xml' -size -200k 2>/dev/null | head -n " +
                                   std::to_string(count))
                         .out);
}

}  // namespace apptest
