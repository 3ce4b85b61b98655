// A wildcard list such as "*.c;*.cpp" as the project lists folders by it: each part is a whole
// file-name pattern, letter case ignored; a name without "." is tested with one appended, so
// that "Makefile" and "*.*" can name it. An empty list, "*.*" alone, or a list whose every part
// fails to compile admits every name.
#pragma once
#include <wx/string.h>

#include <string>
#include <vector>

#include "qmList.h"
#include "wxRESearch.h"

class qmFileNameFilter {
 public:
  explicit qmFileNameFilter(const wchar_t* filter);
  qmFileNameFilter(const qmFileNameFilter&) = delete;
  qmFileNameFilter& operator=(const qmFileNameFilter&) = delete;

  // Whether a file name (no folder) passes; the second form reads `length` characters at `wide`,
  // so that a listing can test a name before it makes a string of it.
  bool Matches(const wxString& name) { return Matches(name.wc_str(), name.length()); }
  bool Matches(const wchar_t* wide, size_t length);
  // The number of compiled patterns (0 admits everything).
  int Patterns() const { return patterns_.GetCount(); }

 private:
  qmList<wxRESearch, const wxRESearch&> patterns_;
  // Per pattern, in the same order: a part "*.X" with X of ASCII letters, digits and "_" only
  // admits exactly the names that end in "." and X, letter case ignored, and is tested so
  // without its expression; `plain` is false for every other part.
  struct Suffix {
    bool plain = false;
    std::wstring text;  // "." and X, in lower case
  };
  std::vector<Suffix> suffixes_;
};
