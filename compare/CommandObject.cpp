// The text form of a command record.
#include "CommandObject.h"

#include "commandid.h"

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

CommandObject StringToCommandObject(const wxString& text) {
  // Trailing separators give no pieces; each round of ten pieces clears the fields it has no
  // piece for, so the record holds the pieces of the last round only, read from the text in place.
  const wchar_t* const chars = text.wc_str();
  size_t end = text.length();
  while (end && chars[end - 1] == L'|') --end;
  CommandObject record;
  if (!end) return record;
  size_t pieces = 1;
  for (size_t i = 0; i < end; ++i) pieces += chars[i] == L'|';
  size_t skip = (pieces - 1) / 10 * 10;  // separators before the last round
  size_t at = 0;
  for (; skip; ++at)
    if (chars[at] == L'|') --skip;
  for (int field = 0; field < 10 && at <= end; ++field) {
    size_t bar = at;
    while (bar < end && chars[bar] != L'|') ++bar;
    Fields(record, field)->assign(chars + at, bar - at);
    at = bar + 1;
  }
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
