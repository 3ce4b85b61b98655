// Shortcut texts of the command table: fields per key map, custom over default keys, the key
// map in use on this platform, and the keys the table binds in each map.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <vector>

#include "CommandKeys.h"
#include "commandid.h"

namespace {

const Commands& Row(int id) {
  static CmdIDToCmdDataMap map = [] {
    InitCommandStrings();
    return GetCommandIdToDataMap();
  }();
  return map.at(id);
}

}  // namespace

TEST(CommandKeys, FieldOfEachKeyMap) {
  const struct {
    const wchar_t* keys;
    int keyMap;
    const char* field;
  } cases[] = {
      {L"Ctrl+R:Ctrl+R:Ctrl+R:Ctrl+R:Cmd+N", twKEYMAP_GNOME, "Ctrl+R"},
      {L"Ctrl+R:Ctrl+R:Ctrl+R:Ctrl+R:Cmd+N", twKEYMAP_MAC, "Cmd+N"},
      {L"Ctrl+Alt+P:Ctrl+Alt+P:Ctrl+Alt+S:Ctrl+Alt+P:Cmd+Alt+P", twKEYMAP_WINDOWS, "Ctrl+Alt+S"},
      // Four fields: nothing for the fifth map.
      {L"Ctrl+Alt+F:Ctrl+Alt+F:Ctrl+Alt+F:Cmd+Alt+F", twKEYMAP_EMACS, "Cmd+Alt+F"},
      {L"Ctrl+Alt+F:Ctrl+Alt+F:Ctrl+Alt+F:Cmd+Alt+F", twKEYMAP_MAC, ""},
      {L"::::Cmd+,", twKEYMAP_KDE, ""},
      {L"::::Cmd+,", twKEYMAP_MAC, "Cmd+,"},
      {L"", twKEYMAP_GNOME, ""},
      {nullptr, twKEYMAP_GNOME, ""},
      {L"A:B:C:D:E", -1, ""},
      {L"A:B:C:D:E", 5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetKeyMapField(c.keys, c.keyMap), c.field) << (c.keys ? c.keys : L"<null>") << " " << c.keyMap;
}

TEST(CommandKeys, CustomKeysTakeOverOnlyWhenTheyHoldAKey) {
  // Rows of the table: "::::", ":::" and "" all leave the default keys in force.
  EXPECT_EQ(GetCommandShortcut(Row(ID_FILE_OPEN_THIRD), twKEYMAP_MAC), "Cmd+N");
  EXPECT_EQ(GetCommandShortcut(Row(ID_FILE_CLOSE_ALL_FILES), twKEYMAP_EMACS), "Cmd+Alt+F");
  EXPECT_EQ(GetCommandShortcut(Row(ID_FILE_CLOSE_ALL_FILES), twKEYMAP_MAC), "");
  EXPECT_EQ(GetCommandShortcut(Row(ID_EDIT_BOOKMARKS), twKEYMAP_WINDOWS), "Alt+B");
  EXPECT_EQ(GetCommandShortcut(Row(ID_FILE_SAVE_AS), twKEYMAP_GNOME), "");

  const struct {
    const wchar_t* custom;
    int keyMap;
    const char* shown;
  } cases[] = {
      {L"::::", twKEYMAP_GNOME, "Ctrl+S"},
      {L":::", twKEYMAP_MAC, "Cmd+S"},
      {L"", twKEYMAP_KDE, "Ctrl+S"},
      {nullptr, twKEYMAP_KDE, "Ctrl+S"},
      {L"Alt+S::::", twKEYMAP_GNOME, "Alt+S"},
      // Custom keys in force: their field is shown, empty or not; "NONE" shows nothing.
      {L"Alt+S::::", twKEYMAP_KDE, ""},
      {L"NONE:NONE:NONE:NONE:NONE", twKEYMAP_WINDOWS, ""},
  };
  for (const auto& c : cases) {
    Commands cmd = Row(ID_FILE_SAVE_CHANGES);
    cmd.customKeys = c.custom;
    EXPECT_EQ(GetCommandShortcut(cmd, c.keyMap), c.shown) << (c.custom ? c.custom : L"<null>");
  }
}

TEST(CommandKeys, DefaultKeyMapIsGnomeOnThisPlatform) {
  EXPECT_EQ(TW_DEFAULT_KEYMAP_MODE, twKEYMAP_GNOME);
  EXPECT_EQ(ResolveKeyMapMode(-1), twKEYMAP_GNOME);
  for (int mode : {0, 1, 2, 3, 4}) EXPECT_EQ(ResolveKeyMapMode(mode), mode);
}

TEST(CommandKeys, KeyTextsReadAsChords) {
  const struct {
    const char* text;
    bool ok, ctrl, alt, shift;
    const char* key;
  } cases[] = {
      {"Ctrl+L", true, true, false, false, "L"},
      {"Cmd+L", true, true, false, false, "L"},  // Command reads as Control here
      {"Shift+Ctrl+x", true, true, false, true, "X"},
      {"Cmd+Alt+Right", true, true, true, false, "RIGHT"},
      {"Alt+Delete", true, false, true, false, "DELETE"},
      {"F3", true, false, false, false, "F3"},
      {"Cmd+,", true, true, false, false, ","},
      {"", false, false, false, false, ""},
      {"Ctrl+", false, false, false, false, ""},
      {"Ctrl+Shift", false, false, false, false, ""},
      {"Hyper+A", false, false, false, false, ""},
  };
  for (const auto& c : cases) {
    twKeyChord chord;
    chord.key = "unchanged";
    ASSERT_EQ(ParseKeyChord(c.text, chord), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(chord.key, "unchanged") << c.text;
      continue;
    }
    EXPECT_EQ(chord.ctrl, c.ctrl) << c.text;
    EXPECT_EQ(chord.alt, c.alt) << c.text;
    EXPECT_EQ(chord.shift, c.shift) << c.text;
    EXPECT_EQ(chord.key, c.key) << c.text;
  }
}

// Every default key of the table reads as a chord. Within one key map no chord is bound to
// two commands, except in "Mac Keys", where Command and Control are one key on this platform:
// the difference-navigation commands use Cmd+Shift+N/P and the character-difference commands
// Ctrl+Shift+N/P.
TEST(CommandKeys, NoKeyIsBoundTwiceWithinOneMapButTheMacCollisions) {
  InitCommandStrings();
  std::map<int, std::set<std::pair<wxString, wxString>>> collisions;
  int boundRows = 0;
  for (const Commands* c = GetCommandIdLookupTable(); c->idName; ++c) {
    if (*c->defaultKeys) ++boundRows;
  }
  EXPECT_EQ(boundRows, 54);
  for (int keyMap = 0; keyMap < twKEYMAP_COUNT; ++keyMap) {
    std::map<twKeyChord, const Commands*> bound;
    for (const Commands* c = GetCommandIdLookupTable(); c->idName; ++c) {
      const wxString field = GetCommandShortcut(*c, keyMap);
      if (field.empty()) continue;
      twKeyChord chord;
      ASSERT_TRUE(ParseKeyChord(field, chord)) << c->idName << " map " << keyMap << ": " << field;
      auto ins = bound.emplace(chord, c);
      if (!ins.second) collisions[keyMap].emplace(ins.first->second->idName, c->idName);
    }
  }
  const std::map<int, std::set<std::pair<wxString, wxString>>> expected = {
      {twKEYMAP_MAC,
       {{"ID_EDIT_NEXT_DIFFERENCE", "ID_EDIT_NEXT_DIFFERENCE_CHARACTERS"},
        {"ID_EDIT_PREVIOUS_DIFFERENCE", "ID_EDIT_PREVIOUS_DIFFERENCE_CHARACTERS"}}},
  };
  EXPECT_EQ(collisions, expected);
}

// The accelerators of shortcut texts: flags are the toolkit's (Alt 1, Control 2, Shift 4).
TEST(CommandKeys, ShortcutTextsGiveAccelerators) {
  const struct {
    const char* text;
    int keyMap;
    bool added;
    int flags, key;
  } cases[] = {
      {"F5:F5:F5:F5:F5", twKEYMAP_GNOME, true, 0, 344},
      {"TAB:TAB:TAB:TAB:TAB", twKEYMAP_MAC, true, 0, 9},
      {"Shift+F3:Shift+F3:Shift+F3:Shift+F3:Shift+F3", twKEYMAP_KDE, true, 4, 342},
      {"::::Alt+Cmd+Z", twKEYMAP_MAC, true, 3, 90},
      {"Ctrl+Q::::", twKEYMAP_GNOME, true, 2, 81},  // Control and Command are one key here
      {"Ctrl+L:Ctrl+L:Ctrl+L:Ctrl+L:Cmd+L", twKEYMAP_MAC, true, 2, 76},
      {"ctrl+shift+n::::", twKEYMAP_GNOME, true, 6, 'n'},
      {"::::Cmd", twKEYMAP_MAC, true, 2, 'C'},  // "Cmd" alone is also read as a key name
      {"F12:::", twKEYMAP_GNOME, true, 0, 351},
      {"F3", twKEYMAP_GNOME, false, 0, 0},  // no ':' at all
      {"", twKEYMAP_GNOME, false, 0, 0},
      {"::::", twKEYMAP_WINDOWS, false, 0, 0},  // an empty field
      {"F3:F3", twKEYMAP_EMACS, false, 0, 0},   // fewer fields than the key map needs
      {"F3:F3:F3:F3:F3", 7, false, 0, 0},
  };
  for (const auto& c : cases) {
    std::list<twAccelEntry> list = {{1, 65, 1}};
    AddShortCutToAccelList(c.keyMap, list, c.text, 30017);
    ASSERT_EQ(list.size(), c.added ? 2u : 1u) << c.text;
    EXPECT_EQ(list.front(), (twAccelEntry{1, 65, 1})) << c.text;  // appended, never replacing
    if (c.added) {
      EXPECT_EQ(list.back(), (twAccelEntry{c.flags, c.key, 30017})) << c.text;
    }
  }
}

TEST(CommandKeys, KeyOfTheKeyMapAndEmptyShortcuts) {
  const struct {
    const char* text;
    int keyMap;
    const char* key;
    bool empty;
  } cases[] = {
      {"Ctrl+L:Ctrl+K:Alt+L:Ctrl+J:Cmd+L", twKEYMAP_WINDOWS, "Alt+L", false},
      {"Ctrl+L:Ctrl+K:Alt+L:Ctrl+J:Cmd+L", twKEYMAP_MAC, "Cmd+L", false},
      {"::::", twKEYMAP_GNOME, "", true},
      {"", twKEYMAP_GNOME, "", true},
      {"F3::::", twKEYMAP_GNOME, "F3", false},
      {":::", twKEYMAP_GNOME, "", false},  // the fields run out before a group of five
      // Two groups: the key comes from the last; the empty second group makes the text empty.
      {"A:B:C:D:E:F:G:H:I:J", twKEYMAP_KDE, "G", false},
      {"A:B:C:D:E:::::", twKEYMAP_GNOME, "", true},
      {"A:B:C:D:E", -1, "", false},
      {"A:B:C:D:E:", twKEYMAP_MAC, "E", false},  // a final colon opens no sixth field
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetKeyString(c.text, c.keyMap), c.key) << c.text;
    EXPECT_EQ(IsKeyEmpty(c.text), c.empty) << c.text;
  }
}

TEST(CommandKeys, KeyNamesGiveKeyCodes) {
  const struct {
    const wchar_t* name;
    int code;
  } cases[] = {{L"F1", 340}, {L"F9", 348}, {L"F10", 349}, {L"F12", 351}, {L"TAB", 9},
               {L"f1", 102}, {L"F13", 70}, {L"Tab", 'T'}, {L"L", 76},    {L",", ','},
               {L"", 0},     {nullptr, 0},  {L"F01", 'F'}, {L"F0", 'F'}, {L"F1x", 'F'}, {L"F123", 'F'},
               {L"F11", 350}, {L"F19", 'F'}, {L"F", 'F'},   {L"TABS", 'T'}, {L"TA", 'T'}};
  for (const auto& c : cases) EXPECT_EQ(GetKeyByString(c.name), c.code) << (c.name ? c.name : L"<null>");
}

// What a menu item shows: the key of the custom shortcut when it holds one ("NONE" hides the
// key), else the default's; Command reads Control; "---" in a label reads "<-->".
TEST(CommandKeys, MenuItemTexts) {
  const struct {
    const char *shortcut, *custom, *label, *customLabel, *text;
  } cases[] = {
      {"Ctrl+L:Ctrl+L:Ctrl+L:Ctrl+L:Cmd+L", "::::", "&Go To Line", "", "&Go To Line\tCtrl+L"},
      {"F3:F3:F3:F3:Cmd+Shift+N", "", "Next", "", "Next\tF3"},
      {"F3:F3:F3:F3:F3", "NONE::::", "Next", "", "Next"},
      {"F3:F3:F3:F3:F3", "Alt+N::::", "Next", "", "Next\tAlt+N"},
      {"F3:F3:F3:F3:F3", ":::", "Next", "", "Next\tF3"},  // colons only: no key of its own
      {"", "", "Line---Mode", "", "Line<-->Mode"},
      {"", "", "Line---Mode", "My---Own", "My---Own"},
      {"::::Cmd+Alt+P", "", "Print", "", "Print"},
  };
  for (const auto& c : cases) {
    bool none = false;
    const wxString key = MenuKeyText(c.shortcut, c.custom, twKEYMAP_GNOME, none);
    EXPECT_EQ(MenuItemText(c.label, c.customLabel, key, none), c.text) << c.shortcut << " / " << c.custom;
  }
  bool none = true;
  EXPECT_EQ(MenuKeyText("::::Cmd+Alt+P", "", twKEYMAP_MAC, none), "Ctrl+Alt+P");
  EXPECT_FALSE(none);
}
