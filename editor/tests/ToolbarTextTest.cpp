// The toolbar text format: single lines, whole texts (the built-in toolbars among them), line
// ends, and the toolbar file object when no file reader exists.
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolbarStruct.h"
#include "qmDefaultToolbars.h"

namespace {

// One input line with the expected return value and outputs of wxReadToolLine. When read is false
// the remaining fields are not compared.
struct ToolbarLineCase {
  const wchar_t* line;
  bool read;
  const wchar_t* name;
  bool end;
  wxChar kind;  // '?' : left as it was
  const wchar_t* idName;  // "?" : left as it was
};

TEST(ToolbarText, ReadToolLine) {
  // A header gives the name with underscores turned into blanks and the ToolBar word dropped, so
  // "HTML_Extra ToolBar {" becomes "HTML Extra". A tool line gives a kind letter and an id name:
  // "WC 120 ID_X" yields 'C' and "ID_X", with the number skipped.
  const ToolbarLineCase cases[] = {
      {L"Main ToolBar {", true, L"Main", false, '?', L"?"},
      {L"  HTML_Extra ToolBar {", true, L"HTML Extra", false, '?', L"?"},
      {L"}", true, L"", true, '?', L"?"},
      {L"  }  ", true, L"", true, ' ', L""},  // reading goes on right after the brace
      // Byte-order marks after the brace, as a character and as its three bytes read one by one.
      {L"}\uFEFF", true, L"", true, 0xFEFF, L""},
      {L"}\u00EF\u00BB\u00BF", true, L"", true, 0xEF, L"\u00BF"},
      {L"WC 120 ID_X", true, L"", false, 'C', L"ID_X"},
      {L"W", true, L"", false, 0, L""},
      {L"S", true, L"", false, 'S', L""},
      {L"  S ID_IGNORED", true, L"", false, 'S', L""},
      {L"B ID_FILE_NEW", true, L"", false, 'B', L"ID_FILE_NEW"},
      {L"\tT  ID_WORD_WRAP trailing words", true, L"", false, 'T', L"ID_WORD_WRAP"},
      {L"B", true, L"", false, 'B', L""},
      // A line without a kind letter holds nothing.
      {L"   \t ", false, L"", false, '?', L"?"},
      {L"", false, L"", false, '?', L"?"},
  };
  for (const ToolbarLineCase& c : cases) {
    SCOPED_TRACE(wxString(c.line).utf8_string());
    // The outputs start with values that show whether the call wrote them: no row expects "stale",
    // so the name has to be replaced, while '?' marks a kind or id name the call must leave alone.
    wxString name = "stale", idName = "?";
    wxChar kind = '?';
    // Starting from the opposite of the expected value means that a call which forgets to set the
    // flag fails.
    bool end = !c.end;
    const bool read = wxReadToolLine(c.line, name, kind, end, idName);
    EXPECT_EQ(read, c.read);
    if (!read) continue;
    EXPECT_EQ(name, wxString(c.name));
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(static_cast<int>(kind), static_cast<int>(c.kind));
    EXPECT_EQ(idName, wxString(c.idName));
  }
  wxString name, idName;
  wxChar kind = 0;
  bool end = false;
  EXPECT_FALSE(wxReadToolLine(nullptr, name, kind, end, idName));
}

TEST(ToolbarText, ShortTypeLetters) {
  // The numbers are the type values themselves. "WC" and "C" both give 1, while an unknown letter,
  // an empty string and a lower-case "b" give 0, the button.
  const std::pair<const char*, int> cases[] = {{"B", 0}, {"C", 1}, {"WC", 1}, {"T", 2}, {"S", 3},
                                               {"R", 4}, {"X", 0}, {"", 0},   {"b", 0}};
  for (const auto& c : cases) EXPECT_EQ(ToolStruct::FromShortStr(c.first), c.second) << c.first;
}

// Types and id names of a toolbar's tools in index order.
std::vector<std::pair<int, wxString>> ToolbarTextToolsOf(const ToolBarMap& map, const wxString& name) {
  std::vector<std::pair<int, wxString>> tools;
  const auto found = map.find(name);
  // A missing toolbar and a null record both give an empty list, so the caller's comparison fails
  // without a crash.
  if (found == map.end() || !found->second) return tools;
  int expected = 0;
  for (const auto& slot : found->second->GetTools()) {
    // Indexes must run 0, 1, 2 without gaps. EXPECT is used because ASSERT cannot return from a
    // function with a result.
    EXPECT_EQ(slot.first, expected++);
    tools.emplace_back(slot.second->type, slot.second->idName);
  }
  return tools;
}

TEST(ToolbarText, BuiltInToolbars) {
  // Two commands are enough: ID_FILE_NEW shows a label and tooltip being filled in, and the other
  // tools show that an unknown id name is kept with an empty label.
  const ToolbarCommandMap commands = {{"ID_FILE_NEW", {"New", "Create a new file"}},
                                      {"ID_WORD_WRAP", {"Word Wrap", "Toggle word wrap"}}};
  ToolBarMap map;
  qmReadToolbarText(qmDefaultToolbarText, commands, map);
  const wxArrayString names = qmToolbarNames(map);
  EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
            (std::vector<wxString>{"HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));

  const auto main = ToolbarTextToolsOf(map, "Main");
  // Stops the test on a wrong size, since indexes up to 34 are used below.
  ASSERT_EQ(main.size(), 35u);
  EXPECT_EQ(std::count_if(main.begin(), main.end(), [](const auto& t) { return t.first == ToolStruct::Separator; }), 9);
  EXPECT_EQ(main[3], std::make_pair(0, wxString("ID_FILE_SAVE")));
  EXPECT_EQ(main[4], std::make_pair(3, wxString("ID_SEPARATOR")));
  EXPECT_EQ(main[8], std::make_pair(2, wxString("ID_WORD_WRAP")));
  EXPECT_EQ(main[34], std::make_pair(2, wxString("CG_ID_VIEW_XMLMANAGER")));
  // Labels and tooltips come from the command names; a separator is labelled as such.
  const ToolBarAttr& record = *map.at("Main");
  EXPECT_EQ(record.GetTools().at(0)->label, "New");
  EXPECT_EQ(record.GetTools().at(0)->description, "Create a new file");
  EXPECT_EQ(record.GetTools().at(1)->label, "");  // a name the map lacks
  EXPECT_EQ(record.GetTools().at(4)->label, "Separator");
  EXPECT_FALSE(record.GetUserTB());

  const std::pair<const char*, size_t> sizes[] = {{"Scripting", 3}, {"Macros", 14}, {"Web", 12}, {"Tools", 7}, {"HTML", 27}};
  for (const auto& s : sizes) EXPECT_EQ(ToolbarTextToolsOf(map, s.first).size(), s.second) << s.first;
  EXPECT_EQ(ToolbarTextToolsOf(map, "HTML")[0], std::make_pair(2, wxString("CG_ID_VIEW_TAGLIST")));
  EXPECT_EQ(ToolbarTextToolsOf(map, "HTML")[23], std::make_pair(0, wxString("ID_HTML_CMD23")));
}

TEST(ToolbarText, LineEndsOrphansAndReplacements) {
  // The tool before the first header is dropped, the second "Second" block replaces the earlier
  // one instead of adding to it, and the block without a closing brace gives no toolbar.
  const wxString body =
      "B ID_BEFORE_ANY_HEADER\n"
      "First_Bar ToolBar {\n"
      "  B ID_A\n"
      "  WC 80 ID_COMBO\n"
      "  R ID_RADIO\n"
      "}\n"
      "\n"
      "Second ToolBar {\n"
      "  B ID_OLD\n"
      "}\n"
      "Second ToolBar {\n"
      "  T ID_NEW\n"
      "}\n"
      "Unclosed ToolBar {\n"
      "  B ID_LOST\n";
  const std::vector<std::pair<int, wxString>> first = {{0, "ID_A"}, {1, "ID_COMBO"}, {4, "ID_RADIO"}};
  for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? (lineEnd[1] ? "CR LF" : "CR") : "LF");
    wxString text = body;
    text.Replace("\n", lineEnd);
    // A new map for each line end, so a toolbar left from the previous pass cannot hide a failed
    // read.
    ToolBarMap map;
    qmReadToolbarText(text, ToolbarCommandMap(), map);
    const wxArrayString names = qmToolbarNames(map);
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), (std::vector<wxString>{"First Bar", "Second"}));
    EXPECT_EQ(ToolbarTextToolsOf(map, "First Bar"), first);
    EXPECT_EQ(ToolbarTextToolsOf(map, "Second"), (std::vector<std::pair<int, wxString>>{{2, "ID_NEW"}}));
  }

  // An empty text keeps the toolbars read before.
  ToolBarMap map;
  // The header works without the ToolBar word.
  qmReadToolbarText("Kept {\nB ID_A\n}\n", ToolbarCommandMap(), map);
  qmReadToolbarText("", ToolbarCommandMap(), map);
  EXPECT_EQ(map.size(), 1u);
  // A text that gives no toolbar replaces them all the same.
  qmReadToolbarText("B ID_A\n", ToolbarCommandMap(), map);
  EXPECT_TRUE(map.empty());
}

TEST(ToolbarText, NoFileReaderGivesNoFileObject) {
  // The factory is shared by the whole process, so the old one is kept and put back at the end.
  // The checks between are EXPECT, not ASSERT, so a failure does not skip the restoring call.
  const ToolbarCfgFile::Factory old = ToolbarCfgFile::SetFactory(nullptr);
  EXPECT_EQ(ToolbarCfgFile::GetInstance("/tmp/none.tb0", false), nullptr);
  EXPECT_EQ(ToolbarCfgFile::GetInstance("/tmp/none.tb0", true), nullptr);
  ToolbarCfgFile::SetFactory(old);
}

}  // namespace
