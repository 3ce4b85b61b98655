// Small text routines of the compare controller (see twCommonText.h).
#include "twCommonText.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

int CompareUsingLCS(const char* a, const char* b, int lenA, int lenB) {
  if (!a && !b) return 0;
  if (!a || !b || lenA <= 0 || lenB <= 0) return 0;
  std::vector<int> prev(static_cast<size_t>(lenB) + 1, 0), cur(static_cast<size_t>(lenB) + 1, 0);
  for (int i = 1; i <= lenA; ++i) {
    for (int j = 1; j <= lenB; ++j)
      cur[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], cur[j - 1]);
    std::swap(prev, cur);
  }
  return prev[static_cast<size_t>(lenB)];
}

int LongestCommonSubstring(const char* a, const char* b, int& total) {
  if (!a && !b) return 0;
  if (!a || !b) return 0;
  const size_t la = std::strlen(a), lb = std::strlen(b);
  std::vector<int> prev(lb + 1, 0), cur(lb + 1, 0);
  int longest = 0, added = -1;
  for (size_t i = 1; i <= la; ++i) {
    const int before = longest;
    for (size_t j = 1; j <= lb; ++j) {
      cur[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : 0;
      longest = std::max(longest, cur[j]);
    }
    std::swap(prev, cur);
    if (longest == before && longest != added) {
      total += longest;
      added = longest;
    }
  }
  if (longest != added) total += longest;
  return longest;
}

int GetCommonLenText(const char* a, int lenA, const char* b, int lenB) {
  if (!a || !b || lenA <= 0 || lenB <= 0) return 0;
  const int n = std::min(lenA, lenB);
  int i = 0;
  while (i < n && a[i] == b[i] && a[i] != '\n' && a[i] != '\r') ++i;
  return i;
}

bool isalnum_2(wxUniChar c) {
  const wint_t w = static_cast<wint_t>(c.GetValue());
  if (std::iswdigit(w)) return true;
  return !std::iswcntrl(w) && !std::iswpunct(w) && !std::iswspace(w);
}

bool twLineMatches(const wxString& line, const wxString& text, bool matchCase, bool wholeWord, bool forward) {
  if (text.empty()) return false;
  const wxString l = matchCase ? line : line.Upper();
  const wxString t = matchCase ? text : text.Upper();
  const size_t at = forward ? l.find(t) : l.rfind(t);
  if (at == wxString::npos) return false;
  if (!wholeWord || l.length() <= t.length()) return true;
  const size_t end = at + t.length();
  const bool before = at == 0 || !isalnum_2(l[at - 1]);
  const bool after = end >= l.length() || !isalnum_2(l[end]);
  return before && after;
}
