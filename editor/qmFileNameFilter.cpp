// Wildcard lists turned into anchored, case-blind patterns.
#include "qmFileNameFilter.h"

#include <wx/tokenzr.h>

#include <cwchar>
#include <utility>

#include "wxTrimBoth.h"

namespace {

wchar_t FilterAsciiLower(wchar_t c) { return c >= 'A' && c <= 'Z' ? wchar_t(c - 'A' + 'a') : c; }

// The "." and X of a translated part ".*\\.X" whose X has only ASCII letters, digits and "_".
bool FilterPlainSuffix(const wxString& part, std::wstring& suffix) {
  if (!part.StartsWith(".*\\.")) return false;
  suffix.assign(L".");
  for (size_t i = 4; i < part.length(); ++i) {
    const wxUniChar::value_type c = part[i].GetValue();
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
    suffix += FilterAsciiLower(wchar_t(c));
  }
  return true;
}

}  // namespace

qmFileNameFilter::qmFileNameFilter(const wchar_t* filter) {
  wxString text = filter ? wxString(filter) : wxString();
  wxTrimBoth(text, L" \t;");
  if (text.empty() || text == "*.*") return;
  text.Replace(".", "\\.");
  text.Replace("*", ".*");
  const wxArrayString parts = wxStringTokenize(text, ";", wxTOKEN_RET_EMPTY_ALL);
  wxRESearch engine;
  for (wxString part : parts) {
    wxTrimBoth(part, L" \t\n\r");
    if (part.empty()) continue;
    if (part.Find('.') == wxNOT_FOUND) part += ".";
    // Whole names only: "*.c" must not admit "x.cpp" or "a.c.bak".
    const wxString anchored = "^" + part + "$";
    if (engine.Compile(anchored.wc_str(), static_cast<int>(anchored.length()), false, false)) continue;
    patterns_.AddTail(engine);
    Suffix suffix;
    suffix.plain = FilterPlainSuffix(part, suffix.text);
    suffixes_.push_back(std::move(suffix));
  }
}

bool qmFileNameFilter::Matches(const wchar_t* wide, size_t length) {
  if (patterns_.IsEmpty()) return true;
  const bool dotted = std::wmemchr(wide, L'.', length) != nullptr;
  // The name with "." appended when it has none, made only for a part that needs its expression.
  wxString tested;
  bool made = false;
  size_t i = 0;
  for (auto* node = patterns_.GetHead(); node; node = node->next, ++i) {
    const Suffix& suffix = suffixes_[i];
    if (suffix.plain) {
      // Without a "." the tested name ends in the one appended: only "*." admits it.
      if (!dotted) {
        if (suffix.text.size() == 1) return true;
        continue;
      }
      const size_t n = suffix.text.size();
      if (length < n) continue;
      bool same = true;
      for (size_t k = 0; k < n && same; ++k) same = FilterAsciiLower(wide[length - n + k]) == suffix.text[k];
      if (same) return true;
      continue;
    }
    if (!made) {
      tested.assign(wide, length);
      if (!dotted) tested += ".";
      made = true;
    }
    wxCharIndex ci(&tested);
    if (node->data.Execute(ci, 0, static_cast<int>(tested.length()))) return true;
  }
  return false;
}
