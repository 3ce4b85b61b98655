// Reading the lines of the legacy menu files.
#include "qmMenuFileText.h"

#include <string>

#include "TemplateFile.h"
#include "qmXmlFile.h"

bool qmReadMenuFileText(const wxString& path, wxString& text) {
  std::string bytes;
  if (!qmReadFileBytes(path, bytes)) return false;
  text = qmDecodeTemplateBytes(bytes);
  return true;
}

std::vector<wxString> qmMenuFileLines(const wxString& text) {
  std::vector<wxString> lines;
  size_t start = 0;
  const size_t length = text.length();
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    lines.push_back(text.Mid(start, end - start));
    if (end < length && text[end] == '\r' && end + 1 < length && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

wxString qmMenuFileFirstLine(const wxString& text) {
  const size_t end = text.find_first_of("\r\n");
  return end == wxString::npos ? text : text.Left(end);
}

bool qmIsMenuFileLine(wxString line) {
  line.Trim(false);
  if (!line.StartsWith("P ")) return false;
  return line.find('"', 2) != wxString::npos;
}

wxString qmTrimMenuQuotes(wxString text) {
  while (text.StartsWith("\"")) text.Remove(0, 1);
  while (text.EndsWith("\"")) text.RemoveLast();
  return text;
}

MenuStruct qmMenuFileTopMenu(const wxString& line) {
  MenuStruct menu;
  const size_t last = line.rfind(' ');
  const wxString head = last == wxString::npos ? line : line.Left(last);
  const size_t inner = head.rfind(' ');
  menu.label = qmTrimMenuQuotes(inner == wxString::npos ? head : head.Mid(inner + 1));
  menu.name = menu.label;
  wxString flag = last == wxString::npos ? line : line.Mid(last + 1);
  menu.user = flag.Trim(true).Trim(false).Upper() == "USER";
  menu.kind = ' ';
  menu.style = "Menu";
  return menu;
}

wxString qmMenuFileWord(const wxString& line) {
  const size_t space = line.find(' ');
  return space == wxString::npos ? line : line.Left(space);
}

wxString qmMenuFileEntryType(const wxString& word, bool lastSubmenus) {
  if (word == "M" || word == "LM") return "Item";
  if (word == "S") return "Sep";
  if (word == "P" || (lastSubmenus && word == "LP")) return "Menu";
  return wxString();
}

MenuStruct qmMenuFileEntry(const wxString& line, const wxString& type) {
  const size_t space = line.find(' ');
  const wxString rest = space == wxString::npos ? wxString() : line.Mid(space + 1);
  const wxString part = rest.BeforeFirst(',');
  MenuStruct node;
  node.style = type;
  if (type == "Menu") {
    node.label = qmTrimMenuQuotes(part);
    node.kind = ' ';
    return node;
  }
  const size_t comma = line.rfind(',');
  node.name = comma == wxString::npos ? line : line.Mid(comma + 1);
  node.name.Trim(false);
  node.label = qmTrimMenuQuotes(part).BeforeFirst('\\');
  node.kind = type[0];
  if (type == "Sep") {
    node.label = "Separator";
    node.name = "ID_SEPARATOR";
  }
  return node;
}
