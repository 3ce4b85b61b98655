// Reading a ctags tag file for one symbol and taking its tag lines apart: the lines whose name
// is the symbol, the file and address of one tag line, and the search of a tag's pattern in its
// file. Used by the look-up thread; nothing here touches a window.
#pragma once

#include <wx/string.h>

#include <vector>

// The lines of `tagFile` whose name (the text before the first tab) is `symbolWithTab` without
// its tab, exactly, with case; each line without its LF (and without a CR before it), and its
// 1-based line number in the tag file ("%lu"). Text after the file's last LF is not a line. A
// line too long to be a tag of the symbol is skipped without being kept whole. False when the
// file cannot be opened.
bool qmCtagsReadMatches(const wxString& tagFile, const wxString& symbolWithTab, std::vector<wxString>& lines,
                        std::vector<wxString>& numbers);

// One tag line taken apart: its file and its address.
struct qmCtagsAddress {
  wxString file;
  bool hadAddress = false;  // the tag line had text after its second tab
  bool hasLine = false;     // the address gives the line: a line number or a "line:" field
  long long line = 0;       // that line, 1-based
  bool isPattern = false;   // the address is a search pattern (`text` is cleaned)
  bool anchoredStart = false;  // the pattern began with "/^": a line begins with it
  bool anchoredEnd = false;    // the pattern ended with "$/": a line ends with it
  wxString text;            // the cleaned pattern; otherwise the address as it stands
};

// Splits one tag line (name, tab, file, tab, address). False when it has fewer than two tabs.
bool qmCtagsSplitTagLine(const wxString& line, qmCtagsAddress& out);

// Where a tag's pattern is searched: the 0-based line of the first line of `file` that the
// pattern matches, -1 when none does or the file cannot be read. Any thread.
class qmCtagsPatternSearch {
 public:
  virtual ~qmCtagsPatternSearch() = default;
  virtual long long FindLine(const wxString& file, const qmCtagsAddress& tag) = 0;
  // The search the look-up uses: the file read line by line, the pattern compared as plain text
  // (a tag's pattern is the line's own text, whatever characters it holds).
  static qmCtagsPatternSearch& Default();
};
