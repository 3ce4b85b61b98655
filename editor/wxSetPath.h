// The folder that relative paths of one operation resolve against. A guard remembers a folder
// for the calling thread until it is destroyed; the process's working directory never changes,
// so a worker walking folders and the main thread holding a guard do not disturb each other.
#pragma once
#include <wx/string.h>

class wxSetPath {
 public:
  // Makes `path` (made absolute) this thread's folder; a null path keeps the enclosing one.
  explicit wxSetPath(const wchar_t* path = nullptr);
  ~wxSetPath();
  wxSetPath(const wxSetPath&) = delete;
  wxSetPath& operator=(const wxSetPath&) = delete;

  // Makes another folder this guard's folder (the enclosing one when null); false, with the
  // folder unchanged, when `path` names no existing directory.
  bool Set(const wchar_t* path);

  // The folder of the innermost guard on the calling thread; empty when none is active.
  static wxString Current();
  // Current(), else the process's working directory (read, never changed).
  static wxString Base();

 private:
  wxSetPath* outer_;
  wxString folder_;
};
