// The menu indexes of MenuConfig.xml: one entry per top-level menu, the lines of that menu
// joined by '^', read from the file as text. The coded menus find their place by them.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

// The entries of a MenuConfig.xml text (UTF-8). Lines holding "<Menu ", "</Menu>",
// "CommandItem" or the word `separatorWord` are gathered until the opened menus are closed;
// a self-closing "<Menu .../>" line is an entry by itself. Empty lines are dropped.
std::vector<wxString> twMenuIndexesFromText(const std::string& utf8, const wxString& separatorWord);

// The position of the entry whose menu label (the first quoted text of its first line, with
// the mnemonic escapes "&amp;" and "&#38;" removed and then translated) equals label; -1 when
// none does.
int twMenuIndexOf(const std::vector<wxString>& indexes, const wxString& label,
                  const std::function<wxString(const wxString&)>& translate);
