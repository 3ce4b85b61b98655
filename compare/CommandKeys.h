// Shortcut texts of the command table: the field of one key map, the custom-over-default rule,
// the key map in use, and the reading of one key text as a chord on this platform.
#pragma once

#include <list>

#include <wx/string.h>

struct Commands;

// Key maps in the order of the five fields of a shortcut text.
enum twKeyMap : int {
  twKEYMAP_GNOME = 0,
  twKEYMAP_KDE = 1,
  twKEYMAP_WINDOWS = 2,
  twKEYMAP_EMACS = 3,
  twKEYMAP_MAC = 4,
  twKEYMAP_COUNT = 5
};

// The key map used when the stored "KeyMapMode" is -1 (not chosen). On this platform the
// Command and Control keys are one key, so the "Mac Keys" map collides with itself; the
// default is "GNOME Keys".
constexpr int TW_DEFAULT_KEYMAP_MODE = twKEYMAP_GNOME;

// The key map for a stored "KeyMapMode": -1 gives TW_DEFAULT_KEYMAP_MODE, others stay.
int ResolveKeyMapMode(int stored);

// Field keyMap of a shortcut text ("Ctrl+L:Ctrl+L:Ctrl+L:Ctrl+L:Cmd+L"); empty when the text
// is null or has fewer fields. The same reading as GetKeyString.
wxString GetKeyMapField(const wchar_t* keys, int keyMap);

// The key text of one key map (0..4) in a shortcut text. The text splits at ':' (empty fields
// count; a final ':' that would open a sixth field opens none) and reads in groups of five: the
// result is the field keyMap of the last group; missing fields and key maps outside 0..4 give
// an empty text.
wxString GetKeyString(const wxString& text, int keyMap);

// Whether a shortcut text holds no key: true for an empty text and for a text with a group of
// five empty fields ("::::"); false when the fields run out first.
bool IsKeyEmpty(const wxString& text);

// The key code of a key name: "F1".."F12" (compared with case) the function keys, "TAB" the
// tab key, anything else the code of its first character (0 for a null or empty name).
int GetKeyByString(const wchar_t* name);

// One keyboard accelerator: the toolkit's flags (Alt 1, Control 2, Shift 4), key code and
// command id.
struct twAccelEntry {
  int flags = 0;
  int keyCode = 0;
  int id = 0;
  bool operator==(const twAccelEntry& o) const {
    return flags == o.flags && keyCode == o.keyCode && id == o.id;
  }
};

// Appends the accelerator of field keyMap of a shortcut text for command id. A text that is
// empty or holds no ':' adds nothing, nor does a missing or empty field. The field's tokens
// joined by '+' are read left to right: "Cmd" and "Ctrl" (any case) give the Control flag,
// "Alt" the Alt flag, "Shift" the Shift flag; any other token is the key name (the last one
// wins). A field holding "Cmd" alone is the key "C" with Control.
void AddShortCutToAccelList(int keyMap, std::list<twAccelEntry>& list, wxString text, int id);

// The key text a menu item shows after its label: the custom shortcut's field when the custom
// shortcut holds a key, else the default's; "Cmd" reads "Ctrl" (one key on this platform).
// `none` is set when the custom field is "NONE": the item then shows no key at all.
wxString MenuKeyText(const wxString& shortcut, const wxString& custom, int keyMap, bool& none);

// Whether a custom-keys text holds anything: false for null, "" and colons only.
bool HasCustomKeys(const wchar_t* customKeys);

// The shortcut a menu shows for a command in a key map: the custom field when the custom keys
// hold anything (a field "NONE" shows none), else the default field.
wxString GetCommandShortcut(const Commands& command, int keyMap);

// One key text read as a chord. "Cmd" reads as Control here (the platform has no Command key);
// key names compare without regard to case.
struct twKeyChord {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  wxString key;  // upper case: "L", "F3", "LEFT", ","

  bool operator==(const twKeyChord& o) const {
    return ctrl == o.ctrl && alt == o.alt && shift == o.shift && key == o.key;
  }
  bool operator<(const twKeyChord& o) const;
};

// A menu item's text: the custom label as it stands when there is one, else the label with
// every "---" shown as "<-->"; then a tab and the key text unless the key is hidden (`none`)
// or empty.
wxString MenuItemText(const wxString& label, const wxString& customLabel, const wxString& key, bool none);

// Reads "Ctrl+Shift+F8": modifiers "Ctrl", "Alt", "Shift", "Cmd" and one key name joined by
// "+". False for an empty text, an unknown modifier or a missing key. Modifier words are those
// of AddShortCutToAccelList.
bool ParseKeyChord(const wxString& text, twKeyChord& out);
