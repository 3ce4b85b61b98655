// Shortcut texts of the command table: fields per key map, custom over default keys, the key
// map in use on this platform, and the keys the table binds in each map.
#include <gtest/gtest.h>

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
