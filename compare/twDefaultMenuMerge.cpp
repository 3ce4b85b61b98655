/*
 * Builds one menu file text from two sources: the default menus first, then the user's menus whose
 * opening line matches no default. Both texts are cut into blocks by twMenuIndexesFromText,
 * compared, and written out again line by line. The result is swapped into `out` last, so a
 * refused merge leaves it alone.
 */
#include "twDefaultMenuMerge.h"

#include <vector>

#include "twMenuIndexes.h"
#include "utils.h"

namespace {

std::vector<std::string> NonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    if (to > from) lines.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return lines;
}

wxString OpeningLine(const wxString& block, const char* escape) {
  wxString line = block.BeforeFirst('^');
  line.Replace(escape, "");
  return line.Trim(true).Trim(false);
}

}  // namespace

bool twMergeUserMenusIntoDefault(const std::string& userUtf8, const wxArrayString& defaultLines,
                                 const wxString& separatorWord, std::string& out) {
  const std::vector<std::string> userLines = NonEmptyLines(userUtf8);
  if (userLines.empty()) return false;
  std::vector<wxString> defaults;
  std::string defaultText;
  for (const wxString& line : defaultLines) {
    if (line == kEndOfMenuToolXmlFile) break;
    defaults.push_back(line);
    defaultText += line.ToStdString(wxConvUTF8) + "\n";
  }
  std::vector<wxString> blocks = twMenuIndexesFromText(defaultText, separatorWord);
  // Taken before any user menu is appended, so user menus are compared with the defaults alone and
  // two alike user menus both stay.
  const size_t defaultCount = blocks.size();
  for (const wxString& user : twMenuIndexesFromText(userUtf8, separatorWord)) {
    const wxString opening = OpeningLine(user, "&amp;");
    bool known = false;
    for (size_t i = 0; i < defaultCount && !known; ++i)
      known = opening.CmpNoCase(OpeningLine(blocks[i], "&#38;")) == 0;
    if (!known) blocks.push_back(user);
  }

  std::string text = userLines.front() + "\n";
  for (size_t i = 1; i < 3 && i < defaults.size(); ++i) text += defaults[i].ToStdString(wxConvUTF8) + "\n";
  // The '\0' turns off wxSplit's escape character; otherwise a backslash just before '^' would
  // keep two lines joined.
  for (const wxString& block : blocks)
    for (const wxString& piece : wxSplit(block, '^', '\0'))
      if (!piece.empty()) text += piece.ToStdString(wxConvUTF8) + "\n";
  text += "</MenuBar>\n</TWX_MENU_TOOL>\n";
  out.swap(text);
  return true;
}
