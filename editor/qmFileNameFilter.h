// A wildcard list such as "*.c;*.cpp" as the project lists folders by it: each part is a whole
// file-name pattern, letter case ignored; a name without "." is tested with one appended, so
// that "Makefile" and "*.*" can name it. An empty list, "*.*" alone, or a list whose every part
// fails to compile admits every name.
#pragma once
#include <wx/string.h>

#include "qmList.h"
#include "wxRESearch.h"

class qmFileNameFilter {
 public:
  explicit qmFileNameFilter(const wchar_t* filter);
  qmFileNameFilter(const qmFileNameFilter&) = delete;
  qmFileNameFilter& operator=(const qmFileNameFilter&) = delete;

  // Whether a file name (no folder) passes.
  bool Matches(const wxString& name);
  // The number of compiled patterns (0 admits everything).
  int Patterns() const { return patterns_.GetCount(); }

 private:
  qmList<wxRESearch, const wxRESearch&> patterns_;
};
