// The worker threads a window waits for before it goes away: each registered worker thread
// announces its start and its exit by UUID (korEVT_THREAD_EVENT 10001 and 10000); the window
// closes only once none is left running. Main thread only.
#pragma once
#include <wx/string.h>

#include <map>
#include <vector>

namespace kor {
class korRegisteredThread;
}

class qmWorkerThreadRegistry {
 public:
  // A worker started. A thread that already reported its exit stays exited: a thread runs
  // once, so a late start report can only be out of order.
  void Register(const wxString& uuid);
  void Register(const kor::korRegisteredThread& thread);
  // A worker ended (also one that never reported its start).
  void MarkExited(const wxString& uuid);
  void MarkExited(const kor::korRegisteredThread& thread);

  bool IsRunning(const wxString& uuid) const;
  bool AnyRunning() const;
  // The UUIDs still marked running, in sorted order.
  std::vector<wxString> Running() const;
  // Every worker ever reported, running or not.
  size_t Size() const { return threads_.size(); }
  void Clear() { threads_.clear(); }

 private:
  std::map<wxString, bool> threads_;
};
