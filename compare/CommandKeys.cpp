// Shortcut texts of the command table.
#include "CommandKeys.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/tokenzr.h>

#include <cwchar>
#include <tuple>
#include <vector>

#include "commandid.h"

int ResolveKeyMapMode(int stored) { return stored == -1 ? TW_DEFAULT_KEYMAP_MODE : stored; }

namespace {

// The fields of a shortcut text split at ':'. A final ':' that would open a new group of five
// opens no field ("A:B:C:D:E:" has five fields, "::::" five empty ones).
std::vector<wxString> ShortcutFields(const wxString& text) {
  // The '\0' turns off wxSplit's escape character, so a backslash in a key text stays an ordinary
  // character.
  if (text.empty()) return {};
  const wxArrayString split = wxSplit(text, ':', '\0');
  std::vector<wxString> fields(split.begin(), split.end());
  if (fields.size() % twKEYMAP_COUNT == 1 && fields.size() > 1 && fields.back().empty()) fields.pop_back();
  return fields;
}

enum class ShortcutModifier { kNone, kControl, kAlt, kShift };

// A modifier word of a key text, compared without case; "Cmd" is the Control key here.
ShortcutModifier ShortcutModifierOf(const wxString& token) {
  if (token.IsSameAs("Cmd", false) || token.IsSameAs("Ctrl", false)) return ShortcutModifier::kControl;
  if (token.IsSameAs("Alt", false)) return ShortcutModifier::kAlt;
  if (token.IsSameAs("Shift", false)) return ShortcutModifier::kShift;
  return ShortcutModifier::kNone;
}

}  // namespace

// The last group wins: ten fields give group start 5, so key map 2 reads field 7. If that group is
// cut short and lacks the field, the result is empty, with no look back at an earlier group.
wxString GetKeyString(const wxString& text, int keyMap) {
  if (keyMap < 0 || keyMap >= twKEYMAP_COUNT) return wxString();
  const std::vector<wxString> fields = ShortcutFields(text);
  if (fields.empty()) return wxString();
  const size_t lastGroup = (fields.size() - 1) / twKEYMAP_COUNT * twKEYMAP_COUNT;
  const size_t at = lastGroup + static_cast<size_t>(keyMap);
  return at < fields.size() ? fields[at] : wxString();
}

// One complete group of blank fields is enough, even beside a filled one. A shorter text such as
// "::" has no complete group and does not count as empty, which is why MenuKeyText also asks
// HasCustomKeys.
bool IsKeyEmpty(const wxString& text) {
  if (text.empty()) return true;
  const std::vector<wxString> fields = ShortcutFields(text);
  for (size_t group = 0; group + twKEYMAP_COUNT <= fields.size(); group += twKEYMAP_COUNT) {
    bool empty = true;
    for (size_t i = group; i < group + twKEYMAP_COUNT; ++i) empty = empty && fields[i].empty();
    if (empty) return true;
  }
  return false;
}

wxString GetKeyMapField(const wchar_t* keys, int keyMap) {
  return keys ? GetKeyString(wxString(keys), keyMap) : wxString();
}

// "F5" gives WXK_F5 and "F11" gives WXK_F10 + 1, while "F13" falls through to the last line and
// gives 'F'. Other names count by their first character alone, and an empty one gives 0.
int GetKeyByString(const wchar_t* name) {
  if (!name) return 0;
  // "F" and a number from 1 to 12 written without a leading zero.
  if (name[0] == L'F' && name[1] >= L'1' && name[1] <= L'9') {
    if (!name[2]) return WXK_F1 + (name[1] - L'1');
    if (name[1] == L'1' && name[2] >= L'0' && name[2] <= L'2' && !name[3]) return WXK_F10 + (name[2] - L'0');
  }
  if (std::wcscmp(name, L"TAB") == 0) return WXK_TAB;
  return static_cast<int>(name[0]);
}

// A text without a colon adds nothing. When several tokens set a key, the last one stays: "Cmd+S"
// first sets 'C' and then 'S'.
void AddShortCutToAccelList(int keyMap, std::list<twAccelEntry>& list, wxString text, int id) {
  if (text.empty() || text.find(':') == wxString::npos) return;
  const wxString field = GetKeyString(text, keyMap);
  twAccelEntry entry;
  entry.id = id;
  for (const wxString& token : wxSplit(field, '+', '\0')) {
    if (token.empty()) continue;
    switch (ShortcutModifierOf(token)) {
      case ShortcutModifier::kControl:
        entry.flags |= wxACCEL_CTRL;
        // "Cmd" is also read as a key name, so that "Cmd" alone is Control+C.
        if (token.IsSameAs("Cmd", false)) entry.keyCode = GetKeyByString(token.wc_str());
        break;
      case ShortcutModifier::kAlt:
        entry.flags |= wxACCEL_ALT;
        break;
      case ShortcutModifier::kShift:
        entry.flags |= wxACCEL_SHIFT;
        break;
      case ShortcutModifier::kNone:
        entry.keyCode = GetKeyByString(token.wc_str());
        break;
    }
  }
  if (entry.flags || entry.keyCode) list.push_back(entry);
}

// The command's own shortcut is used only if the custom text holds no keys at all; a custom text
// whose field for this key map is blank gives an empty key, not the default. The word NONE sets
// the flag, so that MenuItemText shows no key.
wxString MenuKeyText(const wxString& shortcut, const wxString& custom, int keyMap, bool& none) {
  none = false;
  wxString key;
  // A custom text of colons only holds no key, whatever its number of fields.
  if (IsKeyEmpty(custom) || !HasCustomKeys(custom.wc_str())) {
    key = GetKeyString(shortcut, keyMap);
  } else {
    key = GetKeyString(custom, keyMap);
    if (key == "NONE") {
      none = true;
      return wxString();
    }
  }
  key.Replace("Cmd", "Ctrl");
  return key;
}

bool HasCustomKeys(const wchar_t* customKeys) {
  if (!customKeys) return false;
  for (const wchar_t* p = customKeys; *p; ++p)
    if (*p != L':') return true;
  return false;
}

// In wxWidgets menus the tab separates the label from its key. A custom label is taken as it is;
// only the command's own label has "---" replaced.
wxString MenuItemText(const wxString& label, const wxString& customLabel, const wxString& key, bool none) {
  wxString text = customLabel;
  if (text.empty()) {
    text = label;
    text.Replace("---", "<-->");
  }
  return none || key.empty() ? text : text + "\t" + key;
}

wxString GetCommandShortcut(const Commands& command, int keyMap) {
  if (HasCustomKeys(command.customKeys)) {
    wxString field = GetKeyMapField(command.customKeys, keyMap);
    return field == wxS("NONE") ? wxString() : field;
  }
  return GetKeyMapField(command.defaultKeys, keyMap);
}

// Compares the modifiers first and the key last, a strict order that covers every field, so two
// chords tie only when they are equal.
bool twKeyChord::operator<(const twKeyChord& o) const {
  return std::make_tuple(ctrl, alt, shift, key) < std::make_tuple(o.ctrl, o.alt, o.shift, o.key);
}

// Every part but the last must be a modifier, in any order: "Shift+ctrl+s" gives ctrl, shift and
// key "S". A text that ends in '+' or in a modifier fails, and out is written only on success.
bool ParseKeyChord(const wxString& text, twKeyChord& out) {
  if (text.empty()) return false;
  twKeyChord chord;
  wxArrayString parts = wxSplit(text, '+', '\0');
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    switch (ShortcutModifierOf(parts[i])) {
      case ShortcutModifier::kControl: chord.ctrl = true; break;
      case ShortcutModifier::kAlt: chord.alt = true; break;
      case ShortcutModifier::kShift: chord.shift = true; break;
      case ShortcutModifier::kNone: return false;
    }
  }
  chord.key = parts.back().Upper();
  if (chord.key.empty() || ShortcutModifierOf(chord.key) != ShortcutModifier::kNone) return false;
  out = chord;
  return true;
}
