// Key texts: the key-name table, reading key texts and writing accelerator texts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "qmfunc.h"

namespace {
struct Key {
  bool alt, control, shift, command;
  int key;
};
bool operator==(const Key& a, const Key& b) {
  return a.alt == b.alt && a.control == b.control && a.shift == b.shift &&
         a.command == b.command && a.key == b.key;
}
std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << "{alt " << k.alt << " ctrl " << k.control << " shift " << k.shift << " cmd "
            << k.command << " key " << k.key << "}";
}
bool Read(const wchar_t* text, Key& k) {
  return wxStringToKey(text, k.alt, k.control, k.shift, k.command, k.key);
}
}  // namespace

TEST(KeyNames, TableOrderDecidesSpellingAndReading) {
  EXPECT_EQ(qmKeyNameCount(), 149u);
  // A code is written with its first name.
  const struct {
    int code;
    const char* text;
  } written[] = {
      {13, "Return"},   {308, "Ctrl"},    {321, "SnapShot"}, {322, "Ins"},   {324, "KP_0"},
      {333, "KP_9"},    {366, "PAGEUP"},  {367, "PAGEDOWN"}, {380, "KP_Page_Up"},
      {388, "+"},       {392, "KP_Divide"}, {393, "Start"},  {396, "XCtrl"}, {363, "F24"},
      {305, ""},        {338, ""},        {97, ""},          {122, ""},      {0, ""},
      {-5, ""},
  };
  for (const auto& w : written)
    EXPECT_EQ(wxKeyToString(false, false, false, false, w.code), w.text) << w.code;
  // A name reads as its first row, ignoring case.
  const struct {
    const char* name;
    int code;
  } read[] = {
      {"Start", 300}, {"start", 300}, {"Enter", 13}, {"KP_Page_Up", 380}, {"NumPgUp", 380},
      {"num*", 387},  {"Cmd", 308},   {"ctrl", 308}, {"XCTRL", 396},       {"Num-", 390},
      {"A", 0},       {"", 0},        {"+", 388},
  };
  for (const auto& r : read) EXPECT_EQ(str2Key(r.name), r.code) << r.name;
}

// A table translated once answers as str2Key translating each name anew: every name, in upper
// and lower case and lengthened, and texts that name no key; nested tables too.
TEST(KeyTexts, NamesTranslatedOnceReadAsTheNamesTranslatedAnew) {
  std::vector<wxString> tokens = {"", "A", "+", "ctrl", "XCTRL", "num*", "Start", "no such key"};
  for (size_t i = 0; i < qmKeyNameCount(); ++i) {
    const wxString name(qmKeyNameTable()[i].name);
    tokens.insert(tokens.end(), {name, name.Lower(), name.Upper(), name + "x", name.Mid(1)});
  }
  std::vector<int> anew;
  for (const wxString& token : tokens) anew.push_back(str2Key(token));
  const auto same = [&](const char* where) {
    for (size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(str2Key(tokens[i]), anew[i]) << where << " " << tokens[i];
  };
  {
    const qmKeyNamesTranslatedOnce once;
    same("translated once");
    {
      const qmKeyNamesTranslatedOnce inner;
      same("nested");
      EXPECT_EQ(inner.Find("KP_Add"), str2Key("KP_Add"));
    }
    same("after the nested table");
  }
  same("after both");
}

TEST(KeyTexts, ReadKeyTexts) {
  const struct {
    const wchar_t* text;
    bool ok;
    Key key;
  } cases[] = {
      {L"Ctrl+S", true, {false, true, false, false, 'S'}},
      {L"Cmd+S", true, {false, false, false, true, 'S'}},
      {L"XCtrl+Ctrl+S", true, {false, true, false, true, 'S'}},
      {L"ctrl+f1", true, {false, false, false, true, 340}},
      {L"Ctrl+Shift+F3", true, {false, true, true, false, 342}},
      {L"Alt+Ctrl+B", true, {true, true, false, false, 'B'}},
      {L"Ctrl+X,Ctrl+C", true, {false, true, false, false, 'X'}},
      {L"Ctrl+C", true, {false, true, false, false, 'C'}},
      {L"Ctrl++", true, {false, true, false, false, '+'}},
      {L"Cmd++", true, {false, false, false, true, '+'}},
      {L"Ctrl+,,", true, {false, true, false, false, ','}},
      {L"Shift+RIGHT ARROW", true, {false, false, true, false, 316}},
      {L"LEFT ARROW", true, {false, false, false, false, 314}},
      {L"Ctrl+UP ARROW", true, {false, true, false, false, 315}},
      {L"Alt+DOWN ARROW", true, {true, false, false, false, 317}},
      {L"Shift+Right Arrow", true, {false, false, true, false, 'R'}},
      {L"F24", true, {false, false, false, false, 363}},
      {L"num*", true, {false, false, false, false, 387}},
      {L"KP_Page_Up", true, {false, false, false, false, 380}},
      {L"NumPgUp", true, {false, false, false, false, 380}},
      {L"Alt+\\", true, {true, false, false, false, '\\'}},
      {L"Cmd+|", true, {false, false, false, true, '|'}},
      {L"Cmd+`", true, {false, false, false, true, '`'}},
      {L"Ctrl + Shift + Prev", true, {false, true, true, false, 366}},
      {L"Ctrl+INS", true, {false, true, false, false, 322}},
      {L"Ctrl+s", false, {false, true, false, false, 0}},  // lower-case letters are no keys
      {L"Ctrl+", false, {false, true, false, false, 0}},
      {L"XCtrl+", false, {false, true, false, false, 0}},
      {L"Ctrl+,", false, {false, true, false, false, 0}},
      {L"Shift", false, {false, false, true, false, 0}},  // what was read before the failure stays
      {L" ", false, {false, false, false, false, 0}},
      {L"", false, {false, false, false, false, 0}},
      {nullptr, false, {false, false, false, false, 0}},
  };
  const auto readAll = [&](const char* where) {
    for (const auto& c : cases) {
      Key k{true, true, true, true, 99};  // outputs are cleared first
      EXPECT_EQ(Read(c.text, k), c.ok) << where << " " << wxString(c.text ? c.text : L"(null)");
      EXPECT_EQ(k, c.key) << where << " " << wxString(c.text ? c.text : L"(null)");
    }
  };
  readAll("names translated anew");
  {
    // As a key table is loaded: the key and arrow names translated once.
    const qmKeyNamesTranslatedOnce once;
    readAll("names translated once");
  }
  // The second key of a chord is read from the text after the first comma.
  Key second{};
  EXPECT_TRUE(Read(L"Ctrl+C", second));
  EXPECT_EQ(second, (Key{false, true, false, false, 'C'}));
}

TEST(KeyTexts, WriteAcceleratorTexts) {
  const struct {
    Key key;
    const char* text;
  } cases[] = {
      {{false, true, true, false, 'A'}, "XCtrl+Shift+A"},
      {{false, false, true, true, 'A'}, "Ctrl+Shift+A"},
      {{true, true, true, true, 'A'}, "XCtrl+Ctrl+Shift+Alt+A"},
      {{false, false, false, true, '+'}, "Ctrl +"},
      {{false, false, false, false, '+'}, " +"},
      {{false, false, true, false, ' '}, "Shift+ "},
      {{true, false, false, false, 344}, "Alt+F5"},
      {{false, true, false, false, 0}, ""},
      {{false, true, false, false, 'a'}, ""},
      {{false, false, false, true, 314}, "Ctrl+LEFT"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wxKeyToString(c.key.alt, c.key.control, c.key.shift, c.key.command, c.key.key),
              c.text)
        << c.text;
}

TEST(KeyTexts, AcceleratorTextsReadBackWithOurParser) {
  // Every key that can be written, with every combination of modifiers, reads back to the same
  // flags and the key code its name stands for (first row of that name).
  for (int mods = 0; mods < 16; ++mods) {
    const bool alt = mods & 1, control = mods & 2, shift = mods & 4, command = mods & 8;
    for (int code = 1; code < 400; ++code) {
      if (code == QMK_SHIFT || code == QMK_ALT || code == QMK_COMMAND || code == QMK_RAW_CONTROL)
        continue;  // modifier keys are never the key of a binding
      const wxString text = wxKeyToString(alt, control, shift, command, code);
      if (text.empty()) continue;
      int flags = 0, key = 0;
      ASSERT_TRUE(ParseAccelText(text, flags, key)) << text;
      const int wantFlags = (alt ? QM_ACCEL_ALT : 0) | (control ? QM_ACCEL_RAW_CTRL : 0) |
                            (shift ? QM_ACCEL_SHIFT : 0) | (command ? QM_ACCEL_CMD : 0);
      EXPECT_EQ(flags, wantFlags) << text;
      int want = code;
      if (code == 388) want = '+';  // the keypad plus is written as the character
      else if (!(code >= 32 && code <= 126)) want = str2Key(text.AfterLast('+'));
      EXPECT_EQ(key, want) << text;
    }
  }
  int flags = 0, key = 0;
  EXPECT_FALSE(ParseAccelText("", flags, key));
  EXPECT_FALSE(ParseAccelText("Hyper+A", flags, key));
  EXPECT_FALSE(ParseAccelText("XCtrl+", flags, key));
  EXPECT_TRUE(ParseAccelText("rawctrl+shift+x", flags, key));
  EXPECT_EQ(flags, QM_ACCEL_RAW_CTRL | QM_ACCEL_SHIFT);
  EXPECT_EQ(key, 'X');
}
