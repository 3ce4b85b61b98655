// The default menu bar with the user's own menus added: a line-based merge of the user's
// MenuConfig.xml text with the default menu text, without parsing XML.
#pragma once
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

// The merged menu file for the user's text (UTF-8) and the default menu lines (those after the
// end marker are ignored). A user menu whose opening line, with "&amp;" removed and trimmed,
// equals a default menu's opening line (with "&#38;" removed) ignoring case is dropped; every
// other user menu follows the default menus in the user's order. False, and `out` untouched,
// when the user's text holds no non-empty line.
bool twMergeUserMenusIntoDefault(const std::string& userUtf8, const wxArrayString& defaultLines,
                                 const wxString& separatorWord, std::string& out);
