// The text form of a command record.
#include "CommandObject.h"

#include <vector>

namespace {
wxString* Fields(CommandObject& r, int i) {
  wxString* fields[] = {&r.label,       &r.name,  &r.id,     &r.shortcutKey, &r.customShortcut,
                        &r.style,       &r.description, &r.group, &r.bitmap, &r.customLabel};
  return fields[i];
}
}  // namespace

wxString CommandObjectToString(CommandObject record) {
  wxString text;
  for (int i = 0; i < 10; ++i) {
    if (i) text += '|';
    text += *Fields(record, i);
  }
  return text;
}

CommandObject StringToCommandObject(wxString text) {
  std::vector<wxString> pieces;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    pieces.push_back(text.substr(start, bar == wxString::npos ? wxString::npos : bar - start));
    if (bar == wxString::npos) break;
    start = bar + 1;
  }
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  CommandObject record;
  size_t next = 0;
  while (next < pieces.size())
    for (int i = 0; i < 10; ++i)
      *Fields(record, i) = next < pieces.size() ? pieces[next++] : wxString();
  return record;
}
