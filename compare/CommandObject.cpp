// The text form of a command record.
#include "CommandObject.h"

#include "commandid.h"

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

CommandObject CommandObjectFromRow(const Commands& row) {
  auto text = [](const wchar_t* t) { return t ? wxString(t) : wxString(); };
  CommandObject r;
  r.label = text(row.label);
  r.name = text(row.idName);
  r.id = text(row.idText);
  r.shortcutKey = text(row.defaultKeys);
  r.customShortcut = text(row.customKeys);
  r.style = text(row.style);
  r.description = text(row.description);
  r.group = text(row.group);
  r.bitmap = text(row.imageIdText);
  r.customLabel = text(row.menuText);
  return r;
}

twCommandTableToolbarCommands::twCommandTableToolbarCommands() {
  for (const Commands* row = GetCommandIdLookupTable(); row && row->idName; ++row)
    map_[row->idName] = CommandObjectToString(CommandObjectFromRow(*row));
}

bool twCommandTableToolbarCommands::Lookup(const wxString& idName, wxString& text) const {
  const auto it = map_.find(idName);
  if (it == map_.end()) return false;
  text = it->second;
  return true;
}
