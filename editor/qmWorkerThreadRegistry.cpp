// The registry of running worker threads (see qmWorkerThreadRegistry.h).
#include "qmWorkerThreadRegistry.h"

#include "korRegisteredThread.h"

void qmWorkerThreadRegistry::Register(const wxString& uuid) {
  // An empty UUID identifies no thread; as an entry it could keep the window waiting.
  if (uuid.empty()) return;
  threads_.emplace(uuid, true);  // an existing entry, running or exited, is kept as it is
}

void qmWorkerThreadRegistry::Register(const kor::korRegisteredThread& thread) {
  Register(thread.GetUUID());
}

void qmWorkerThreadRegistry::MarkExited(const wxString& uuid) {
  if (uuid.empty()) return;
  // Assignment creates a missing entry, so an exit reported before the start is remembered and the
  // later Register leaves it false.
  threads_[uuid] = false;
}

void qmWorkerThreadRegistry::MarkExited(const kor::korRegisteredThread& thread) {
  MarkExited(thread.GetUUID());
}

bool qmWorkerThreadRegistry::IsRunning(const wxString& uuid) const {
  const auto it = threads_.find(uuid);
  // An unknown UUID counts as not running. The lookup uses find, which adds no entry.
  return it != threads_.end() && it->second;
}

bool qmWorkerThreadRegistry::AnyRunning() const {
  // Exited threads keep their entries until Clear, so the flags must be read; a non-empty map does
  // not mean that a thread runs.
  for (const auto& entry : threads_)
    if (entry.second) return true;
  return false;
}

std::vector<wxString> qmWorkerThreadRegistry::Running() const {
  std::vector<wxString> running;
  for (const auto& entry : threads_)
    if (entry.second) running.push_back(entry.first);
  return running;
}
