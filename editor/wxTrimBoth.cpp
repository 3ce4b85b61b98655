// Trimming chosen characters from both ends of a text.
#include "wxTrimBoth.h"

#include <cwchar>

wxString& wxTrimBoth(wxString& text, const wchar_t* chars) {
  if (!chars || !*chars) {
    text.Trim(false);
    text.Trim(true);
    return text;
  }
  auto inSet = [chars](wxUniChar c) { return std::wcschr(chars, static_cast<wchar_t>(c.GetValue())) != nullptr; };
  size_t begin = 0;
  while (begin < text.length() && inSet(text[begin])) ++begin;
  size_t end = text.length();
  while (end > begin && inSet(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  return text;
}
