// Menu indexes of MenuConfig.xml.
#include "twMenuIndexes.h"

// Cuts the menu text into one joined string per menu and finds a menu again by its label. Nesting
// is followed by counting opening and closing lines, not by parsing the XML, so each tag has to
// stand on a line of its own. The lookup relies on the opening line coming first in an entry,
// before the first '^'.
std::vector<wxString> twMenuIndexesFromText(const std::string& utf8, const wxString& separatorWord) {
  std::vector<wxString> entries;
  const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
  wxString gathered;
  int opened = 0, closed = 0;
  size_t start = 0;
  while (start < text.length()) {
    size_t end = text.find('\n', start);
    if (end == wxString::npos) end = text.length();
    const wxString line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const bool menuStart = line.Contains("<Menu ");
    if (menuStart) {
      gathered = gathered.empty() ? line : gathered + "^" + line;
      ++opened;
    } else if (line.Contains("</Menu>")) {
      gathered += "^" + line;
      ++closed;
    } else if (line.Contains("CommandItem") || line.Contains(separatorWord)) {
      gathered += "^" + line;
    } else {
      continue;
    }
    if (opened == closed && !gathered.empty()) {
      entries.push_back(gathered);
      gathered.clear();
      opened = closed = 0;
    }
    // The opening just counted will get no closing line; without this reset the counts would stay
    // at 1 to 0 and the next menu would be joined to this one.
    if (menuStart && line.EndsWith("/>")) {
      entries.push_back(line);
      gathered.clear();
      opened = closed = 0;
    }
  }
  return entries;
}

int twMenuIndexOf(const std::vector<wxString>& indexes, const wxString& label,
                  const std::function<wxString(const wxString&)>& translate) {
  for (size_t i = 0; i < indexes.size(); ++i) {
    wxString first = indexes[i].BeforeFirst('^');
    first.Replace("&amp;", "");
    first.Replace("&#38;", "");
    first.Trim(true).Trim(false);
    // A first line of <Menu Label="&amp;File"> has become <Menu Label="File"> by now and yields
    // File. With equal labels the lowest index wins.
    const wxString quoted = first.AfterFirst('"').BeforeFirst('"');
    if (translate(quoted) == label) return static_cast<int>(i);
  }
  return -1;
}
