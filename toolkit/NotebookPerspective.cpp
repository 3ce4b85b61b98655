// Reading and writing the split layout text of a notebook.
#include "NotebookPerspective.h"

#include <set>

namespace kor {

// Turns the text of a split notebook into records, and one record back into text.
// DecodePerspective cuts off one token per call, and `position` carries the reading place from
// call to call. ParseRecords holds the grammar: each step names the delimiters it may meet and
// refuses the text when another one, or the end, comes back. ParseNotebookPerspective hands the
// result over once the whole text has been accepted.
wxString DecodePerspective(const wxString& text, const wxString& delimiters, size_t& position,
                           wchar_t& delimiter) {
  if (position == wxString::npos || position > text.length()) {
    delimiter = 0;
    position = wxString::npos;
    return wxString();
  }
  const size_t at = text.find_first_of(delimiters, position);
  if (at == wxString::npos) {
    wxString rest = text.Mid(position);
    delimiter = 0;
    position = wxString::npos;
    return rest;
  }
  wxString token = text.Mid(position, at - position);
  delimiter = static_cast<wchar_t>(text[at].GetValue());
  position = at + 1;
  return token;
}

namespace {

// A decimal integer with an optional sign and nothing else; anything else reads as -1.
long long ReadNumber(const wxString& token) {
  if (token.empty()) return -1;
  size_t i = 0;
  if (token[0] == '-' || token[0] == '+') i = 1;
  if (i == token.length()) return -1;
  for (size_t k = i; k < token.length(); ++k)
    if (token[k] < '0' || token[k] > '9') return -1;
  long long v = 0;
  // A run of digits can still be too large for long long; the conversion then fails and the token
  // reads as -1.
  if (!token.ToLongLong(&v)) return -1;
  return v;
}

bool ParseRecords(const wxString& text, int clientWidth, int clientHeight, size_t pageCount,
                  std::vector<NotebookPerspectiveRecord>& out) {
  size_t pos = 0;
  wchar_t delim = 0;
  std::set<int> placed;  // pages claimed by records after the first
  for (;;) {
    NotebookPerspectiveRecord rec;
    // The token is dropped, so whatever stands before the opening parenthesis is skipped.
    DecodePerspective(text, "(", pos, delim);
    if (delim != '(') return false;
    long long n[9];
    for (long long& v : n) {
      // All nine numbers must end in a comma, the ninth too, because the page list follows it.
      v = ReadNumber(DecodePerspective(text, ",()", pos, delim));
      if (delim != ',') return false;
    }
    // Multiplied before dividing, in long long, with the fraction cut off: 33 percent of 250
    // pixels gives 82.
    rec.bestWidth = static_cast<int>(n[0] * clientWidth / 100);
    rec.bestHeight = static_cast<int>(n[1] * clientHeight / 100);
    rec.state = static_cast<unsigned int>(n[2]);
    rec.direction = static_cast<int>(n[3]);
    rec.layer = static_cast<int>(n[4]);
    rec.row = static_cast<int>(n[5]);
    rec.position = static_cast<int>(n[6]);
    rec.proportion = static_cast<int>(n[7]);
    rec.active = static_cast<int>(n[8]);
    // A strip no dock can show: the whole text is refused, as for a syntax error.
    if (rec.direction < 1 || rec.direction > 5 || rec.layer < 0 || rec.row < 0 || rec.position < 0)
      return false;
    DecodePerspective(text, "(),", pos, delim);
    if (delim != '(') return false;
    // Pages of the first record are not entered in `placed`, so one later record may claim them
    // again. With (0,1,2), (2) and (2), page 2 stays in the first two records; the third is left
    // empty and the text is refused.
    const bool first = out.empty();
    for (;;) {
      // An empty entry reads as -1 and is dropped, so (1,,2) gives pages 1 and 2.
      const long long idx = ReadNumber(DecodePerspective(text, ",)(", pos, delim));
      if (delim != ',' && delim != ')') return false;
      if (idx >= 0 && static_cast<size_t>(idx) < pageCount) {
        const int page = static_cast<int>(idx);
        if (first) {
          rec.pages.push_back(page);
        } else if (placed.insert(page).second) {
          rec.pages.push_back(page);  // a page repeated in a later record stays where it went first
        }
      }
      if (delim == ')') break;
    }
    if (rec.pages.empty()) return false;
    out.push_back(rec);
    DecodePerspective(text, ")(,", pos, delim);
    if (delim != ')') return false;
    DecodePerspective(text, ",()", pos, delim);
    // A comma promises another record: a text ending in one fails at the next search for "(".
    if (delim == ',') continue;
    if (delim == 0) return true;
    return false;
  }
}

}  // namespace

bool ParseNotebookPerspective(const wxString& text, int clientWidth, int clientHeight,
                              size_t pageCount, std::vector<NotebookPerspectiveRecord>& records) {
  records.clear();
  if (text.empty()) return false;
  // Parsing into a local list keeps `records` empty when a later record fails after earlier ones
  // were read.
  std::vector<NotebookPerspectiveRecord> out;
  if (!ParseRecords(text, clientWidth, clientHeight, pageCount, out) || out.empty()) return false;
  records.swap(out);
  return true;
}

// Writes no separator after the record: the caller puts the comma between two records. An empty
// `pages` gives "()", which ParseRecords refuses.
wxString FormatNotebookPerspectiveRecord(int widthPercent, int heightPercent, unsigned int state,
                                         int direction, int layer, int row, int position,
                                         int proportion, int active, const std::vector<int>& pages) {
  wxString s;
  s << "(" << widthPercent << "," << heightPercent << "," << state << "," << direction << ","
    << layer << "," << row << "," << position << "," << proportion << "," << active << ",(";
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i) s << ",";
    s << pages[i];
  }
  s << "))";
  return s;
}

}  // namespace kor
