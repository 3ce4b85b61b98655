// Shortcut texts of the command table.
#include "CommandKeys.h"

#include <wx/tokenzr.h>

#include <tuple>

#include "commandid.h"

int ResolveKeyMapMode(int stored) { return stored == -1 ? TW_DEFAULT_KEYMAP_MODE : stored; }

wxString GetKeyMapField(const wchar_t* keys, int keyMap) {
  if (!keys || keyMap < 0) return wxString();
  const wchar_t* p = keys;
  for (int field = 0; field < keyMap; ++field) {
    while (*p && *p != L':') ++p;
    if (!*p) return wxString();
    ++p;
  }
  const wchar_t* end = p;
  while (*end && *end != L':') ++end;
  return wxString(p, end - p);
}

bool HasCustomKeys(const wchar_t* customKeys) {
  if (!customKeys) return false;
  for (const wchar_t* p = customKeys; *p; ++p)
    if (*p != L':') return true;
  return false;
}

wxString GetCommandShortcut(const Commands& command, int keyMap) {
  if (HasCustomKeys(command.customKeys)) {
    wxString field = GetKeyMapField(command.customKeys, keyMap);
    return field == wxS("NONE") ? wxString() : field;
  }
  return GetKeyMapField(command.defaultKeys, keyMap);
}

bool twKeyChord::operator<(const twKeyChord& o) const {
  return std::make_tuple(ctrl, alt, shift, key) < std::make_tuple(o.ctrl, o.alt, o.shift, o.key);
}

bool ParseKeyChord(const wxString& text, twKeyChord& out) {
  if (text.empty()) return false;
  twKeyChord chord;
  wxArrayString parts = wxSplit(text, '+', '\0');
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const wxString& m = parts[i];
    if (m == wxS("Ctrl") || m == wxS("Cmd"))
      chord.ctrl = true;
    else if (m == wxS("Alt"))
      chord.alt = true;
    else if (m == wxS("Shift"))
      chord.shift = true;
    else
      return false;
  }
  chord.key = parts.back().Upper();
  if (chord.key.empty() || chord.key == wxS("CTRL") || chord.key == wxS("CMD") ||
      chord.key == wxS("ALT") || chord.key == wxS("SHIFT"))
    return false;
  out = chord;
  return true;
}
