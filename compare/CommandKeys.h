// Shortcut texts of the command table: the field of one key map, the custom-over-default rule,
// the key map in use, and the reading of one key text as a chord on this platform.
#pragma once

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
// is null or has fewer fields.
wxString GetKeyMapField(const wchar_t* keys, int keyMap);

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

// Reads "Ctrl+Shift+F8": modifiers "Ctrl", "Alt", "Shift", "Cmd" and one key name joined by
// "+". False for an empty text, an unknown modifier or a missing key.
bool ParseKeyChord(const wxString& text, twKeyChord& out);
