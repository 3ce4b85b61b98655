// The compare program's command table: the walk, the rows, the id map, the text pass and the
// shortcut texts per key map.
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/translation.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandKeys.h"
#include "commandid.h"

namespace {

// Returns pointers to the table's own rows, not copies, so what InitCommandStrings fills in later
// shows through them. The walk ends at the first row whose idName is null.
std::vector<const Commands*> WalkByIdName() {
  std::vector<const Commands*> rows;
  for (const Commands* c = GetCommandIdLookupTable(); c->idName; ++c) rows.push_back(c);
  return rows;
}

// Compares the whole name, case and blanks included, and returns nullptr when no row has it.
// Callers that go on to use the row have to be sure of the name or check the result first.
const Commands* FindByName(const wchar_t* name) {
  for (const Commands* c = GetCommandIdLookupTable(); c->idName; ++c)
    if (std::wcscmp(c->idName, name) == 0) return c;
  return nullptr;
}

// Turns a null text into a visible "<null>", so that a missing text fails a comparison with a
// readable message instead of being passed on to wxString as a null pointer.
wxString S(const wchar_t* p) { return p ? wxString(p) : wxString("<null>"); }

}  // namespace

TEST(CommandTable, BothWalksStopAfterTheSameRowsAndTheNullRecordsFollow) {
  const Commands* table = GetCommandIdLookupTable();
  ASSERT_NE(table, nullptr);
  // The table may be walked by either field, so both must run out at the same row. An empty label
  // is still a non-null pointer, so rows such as the first and last markers do not end the second
  // walk.
  int byName = 0, byLabel = 0;
  while (table[byName].idName) ++byName;
  while (table[byLabel].label) ++byLabel;
  EXPECT_EQ(byName, 295);
  EXPECT_EQ(byLabel, 295);
  EXPECT_EQ(TW_COMMAND_COUNT, 295);
  // These records lie directly behind the last row, from index 295 on. They are what stops the
  // walks, so every field a loop might test has to be null in them.
  for (int i = 0; i < TW_COMMAND_TABLE_NULL_RECORDS; ++i) {
    const Commands& n = table[295 + i];
    EXPECT_TRUE(!n.label && !n.idName && !n.idText && !n.defaultKeys && !n.customKeys &&
                !n.style && !n.description && !n.group && !n.imageIdText && !n.menuText)
        << "null record " << i;
    EXPECT_EQ(n.id, 0);
    EXPECT_TRUE(n.plainLabel.empty());
  }
  // A text may be empty in a real row but never null, so code that walks the table can read the
  // first character without a check.
  for (int i = 0; i < 295; ++i) {
    const Commands& c = table[i];
    EXPECT_TRUE(c.label && c.idName && c.idText && c.defaultKeys && c.customKeys && c.style &&
                c.description && c.group && c.imageIdText && c.menuText)
        << "row " << i << " has a null text";
  }
}

// The table as start-up leaves it, before any pass: checked in a freshly started copy of this
// program (the "threadsafe" death-test style re-runs only this test), since earlier tests of
// the same process fill it.
TEST(CommandTable, BeforeThePassIdsAreZeroAndTheMapIsEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process and reports only through its exit code: 0 when all the
  // checks held, 1 otherwise. Expectations used inside it would not reach the parent's result.
  EXPECT_EXIT(
      {
        bool fresh = GetCommandIdToDataMap().empty();
        for (const Commands* c : WalkByIdName()) {
          if (c->id != 0 || c->imageId != 0 || !c->plainLabel.empty()) fresh = false;
        }
        // The English texts are there from the start.
        if (S(FindByName(L"ID_EDIT_GO_TO_LINE_COLUMN")->label) != "Go to &Line/Column...") fresh = false;
        std::_Exit(fresh ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The rows stand in the order of their sections; each section starts with a known row.
TEST(CommandTable, SectionsStartWhereExpected) {
  const Commands* t = GetCommandIdLookupTable();
  // A null idText means that only the name is checked for that row. Index and id cannot be worked
  // out from each other beyond the first sections: row 32 has 30032, but row 108 has 30135.
  const struct {
    int index;
    const wchar_t* idName;
    const wchar_t* idText;
  } starts[] = {
      {0, L"ID_FIRST_COMMAND", L"30000"},        {32, L"ID_VIEW_ALL", L"30032"},
      {70, L"ID_OPTIONS_SET_FILTER", nullptr},   {108, L"ID_WINDOW_VERTICAL_LAYOUT", L"30135"},
      {146, L"ID_NOGRP_STOP_COMPARE", nullptr},  {184, L"ID_NOGRP_WARNING", nullptr},
      {220, L"ID_VIEW_LINE_TERMINATORS", nullptr}, {258, L"KOR_WSX_RUN_FS", nullptr},
      {294, L"ID_LAST_COMMAND", L"30824"},
  };
  for (const auto& s : starts) {
    EXPECT_EQ(S(t[s.index].idName), wxString(s.idName)) << "row " << s.index;
    if (s.idText) {
      EXPECT_EQ(S(t[s.index].idText), wxString(s.idText)) << "row " << s.index;
    }
  }
  // The first section runs 30000 to 30031 without gaps.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(CommandTextToInt(t[i].idText), 30000 + i);
}

TEST(CommandTable, IdNamesAreUniqueAndKeptExactly) {
  std::set<std::wstring> names;
  // The insertion reports false for a name that is already in the set, so a duplicate fails at its
  // second row and is named in the message.
  for (const Commands* c : WalkByIdName()) EXPECT_TRUE(names.insert(c->idName).second) << c->idName;
  // Two names end in a blank; without it they name no row.
  for (const wchar_t* withBlank :
       {L"ID_COLUMN_MERGE_LEFT_TO_RIGHT_AFTER ", L"ID_COLUMN_MERGE_RIGHT_TO_LEFT_AFTER "}) {
    ASSERT_NE(FindByName(withBlank), nullptr) << withBlank;
    std::wstring trimmed(withBlank);
    // Takes off just the final blank. Since FindByName compares exactly, the shortened name must
    // find nothing.
    trimmed.pop_back();
    EXPECT_EQ(FindByName(trimmed.c_str()), nullptr);
  }
  EXPECT_EQ(S(FindByName(L"ID_COLUMN_MERGE_LEFT_TO_RIGHT")->idText), "30815");
  // Odd spellings stay as they are.
  EXPECT_NE(FindByName(L"ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL"), nullptr);
  EXPECT_EQ(FindByName(L"ID_WINDOW_SYNCHRONIZED_VERTICAL_SCROLL"), nullptr);
  EXPECT_NE(FindByName(L"ID_OPTIONS_HIDE_SAME_FILE"), nullptr);
  // The id enum carries the same numbers; the standard rows use the toolkit's ids.
  EXPECT_EQ(ID_HELP_ABOUT, wxID_ABOUT);
  // These three ids are the toolkit's and lie outside the 30000 range, so the tests of the filled
  // map allow for them separately.
  EXPECT_EQ(ID_HELP_ABOUT_LITE, wxID_HELP_CONTENTS);
  EXPECT_EQ(ID_EDIT_PREFERENCES, wxID_PREFERENCES);
  EXPECT_EQ(ID_COLUMN_MERGE_LEFT_TO_RIGHT_AFTER, 30816);
}

TEST(CommandTable, GroupsAndStylesAreFromTheKnownSets) {
  const std::set<wxString> groups = {"File",   "Edit",    "View",   "Session",
                                     "Mode",   "Options", "Merge",  "Layout",
                                     "Folder", "Preferences", "Help", "InternalUseOnly"};
  std::map<wxString, int> perGroup, perStyle;
  for (const Commands* c : WalkByIdName()) {
    EXPECT_TRUE(groups.count(c->group)) << c->idName << ": " << c->group;
    ++perGroup[c->group];
    ++perStyle[c->style];
    // Custom keys in the table never hold a key.
    EXPECT_FALSE(HasCustomKeys(c->customKeys)) << c->idName;
  }
  // Indexing the map with a group that no row has gives 0, so a renamed group fails here as well.
  // Adding, removing or moving a row means adjusting these counts.
  EXPECT_EQ(perGroup["InternalUseOnly"], 138);
  EXPECT_EQ(perGroup["Merge"], 27);
  EXPECT_EQ(perGroup["Help"], 3);
  // The three style counts add up to the whole table: 182 + 76 + 37 = 295. No row can therefore
  // carry a fourth style.
  EXPECT_EQ(perStyle["Normal"], 182);
  EXPECT_EQ(perStyle["Check"], 76);
  EXPECT_EQ(perStyle[""], 37);
  // The markers only bound the id range. Apart from their id and name they must stay blank, so
  // that nothing is shown for them.
  for (const wchar_t* marker : {L"ID_FIRST_COMMAND", L"ID_LAST_COMMAND"}) {
    const Commands* m = FindByName(marker);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(S(m->label), "");
    EXPECT_EQ(S(m->description), "");
    EXPECT_EQ(S(m->defaultKeys), "");
    EXPECT_EQ(S(m->style), "");
    EXPECT_EQ(S(m->group), "InternalUseOnly");
    EXPECT_EQ(S(m->imageIdText), "");
    EXPECT_EQ(S(m->menuText), "");
  }
}

TEST(CommandTable, PassFillsIdsPlainLabelsImagesAndTheMap) {
  InitCommandStrings();
  // Must follow the pass, which fills the map. What comes back is a snapshot, compared below with
  // the live rows.
  const CmdIDToCmdDataMap map = GetCommandIdToDataMap();
  // As many entries as rows means that the ids are unique, since two rows with one id would share
  // an entry.
  EXPECT_EQ(map.size(), 295u);
  const std::set<int> standard = {wxID_ABOUT, wxID_HELP_CONTENTS, wxID_PREFERENCES};
  for (const Commands* c : WalkByIdName()) {
    const int id = c->id;
    const bool marker = id == ID_FIRST_COMMAND || id == ID_LAST_COMMAND;
    // The markers hold 30000 and 30824. Each other row must lie strictly between them or use one
    // of the three toolkit ids.
    EXPECT_TRUE(marker || standard.count(id) || (id >= 30001 && id <= 30823)) << c->idName << " " << id;
    auto it = map.find(id);
    ASSERT_NE(it, map.end()) << c->idName;
    const Commands& m = it->second;
    // The copy equals the row: same text pointers, same numbers, an equal plain label.
    EXPECT_EQ(m.label, c->label);
    // For these wide text pointers EXPECT_EQ compares addresses, not characters. It passes only if
    // the copy shares the row's string, which is stricter than comparing the text.
    EXPECT_EQ(m.idName, c->idName);
    EXPECT_EQ(m.description, c->description);
    EXPECT_EQ(m.defaultKeys, c->defaultKeys);
    EXPECT_EQ(m.menuText, c->menuText);
    EXPECT_EQ(m.imageId, c->imageId);
    EXPECT_EQ(m.plainLabel, c->plainLabel);
    EXPECT_EQ(c->plainLabel.Find('&'), wxNOT_FOUND) << c->idName;
  }
  // The map is ordered by id, so its first key is the smallest toolkit id, 5014, and its last is
  // the closing marker.
  EXPECT_EQ(map.begin()->first, wxID_ABOUT);
  EXPECT_EQ(map.rbegin()->first, 30824);
  EXPECT_EQ(S(map.at(wxID_PREFERENCES).idName), "ID_EDIT_PREFERENCES");

  // Ids inside the ranges that no row carries.
  std::vector<int> gaps = {30051, 30052, 30053, 30054, 30072, 30073, 30074, 30081, 30090,
                           30109, 30130, 30134, 30193, 30236, 30766, 30768, 30772, 30774};
  // The list is a selection. Of the 825 numbers from 30000 to 30824 only 292 are taken, the other
  // three rows having toolkit ids.
  for (int id = 30288; id <= 30306; ++id) gaps.push_back(id);
  for (int id = 30791; id <= 30800; ++id) gaps.push_back(id);
  for (int id : gaps) EXPECT_EQ(map.count(id), 0u) << id;
}

TEST(CommandTable, RowsReadBackAsListed) {
  InitCommandStrings();
  const CmdIDToCmdDataMap map = GetCommandIdToDataMap();
  // The plain label is the label without "&", so "E&xit" gives "Exit", while a trailing blank as
  // in "Parent Directory " stays. The image id is a value of its own: it often equals the command
  // id, but 30004 uses 30007, 5015 shares 5014, and some rows have 0.
  const struct {
    int id;
    const wchar_t *idName, *label, *plainLabel, *menuText, *description, *group, *style;
    int64_t imageId;
  } rows[] = {
      {30004, L"ID_FILE_SAVE_AS", L"Save As...", L"Save As...", L"", L"Save file with a custom name", L"File", L"Normal", 30007},
      {30016, L"ID_FILE_EXIT", L"E&xit", L"Exit", L"", L"Exit application", L"InternalUseOnly", L"Normal", 30016},
      {30017, L"ID_EDIT_NEXT_DIFFERENCE", L"Next Diff", L"Next Diff", L"Go To &Next Difference", L"Show next difference", L"Edit", L"Normal", 30017},
      {30031, L"ID_EDIT_SELECTALL", L"Select All", L"Select All", L"", L"Selects all text data", L"InternalUseOnly", L"Normal", 0},
      {30032, L"ID_VIEW_ALL", L"All", L"All", L"&All", L"Shows everything", L"View", L"Check", 30032},
      {30145, L"ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL", L"&Synchronized Vertical Scroll", L"Synchronized Vertical Scroll", L"", L"Synchronized Vertical Scroll", L"Layout", L"Check", 30145},
      {30182, L"ID_NOGRP_PARENT_DIRECTORY", L"Parent Directory ", L"Parent Directory ", L"", L"Parent Directory", L"Folder", L"Normal", 30182},
      {30192, L"ID_HELP_ONLINE", L"Online Help", L"Online Help", L"", L"Online Help", L"Help", L"Normal", 30151},
      {30194, L"KOR_FTP_OPEN", L"&Open FTP File...", L"Open FTP File...", L"", L"Open FTP File...", L"File", L"Normal", 30194},
      {30771, L"ID_VIEW_TOOLBAR_SMALL_SIZE", L"", L"", L"Small toolbar icons", L"Use small (16x16) toolbar icons", L"InternalUseOnly", L"", 0},
      {30816, L"ID_COLUMN_MERGE_LEFT_TO_RIGHT_AFTER ", L"Merge column left after right", L"Merge column left after right", L"", L"Merge column left after right", L"Merge", L"", 30816},
      {30823, L"ID_NONAME_18", L"NoName18", L"NoName18", L"", L"AVAILABLE TO USE", L"InternalUseOnly", L"", 30823},
      {30824, L"ID_LAST_COMMAND", L"", L"", L"", L"", L"InternalUseOnly", L"", 0},
      {5014, L"ID_HELP_ABOUT", L"About TwinlensX...", L"About TwinlensX...", L"", L"About Twinlens...", L"Help", L"Normal", 5014},
      {5015, L"ID_HELP_ABOUT_LITE", L"About TwinlensXLite...", L"About TwinlensXLite...", L"", L"About TwinlensX Lite...", L"Help", L"Normal", 5014},
      {5022, L"ID_EDIT_PREFERENCES", L"P&references...", L"Preferences...", L"", L"Preferences", L"Edit", L"Normal", 5022},
  };
  for (const auto& r : rows) {
    auto it = map.find(r.id);
    ASSERT_NE(it, map.end()) << r.id;
    const Commands& c = it->second;
    EXPECT_EQ(S(c.idName), wxString(r.idName)) << r.id;
    EXPECT_EQ(S(c.label), wxString(r.label)) << r.id;
    EXPECT_EQ(c.plainLabel, wxString(r.plainLabel)) << r.id;
    EXPECT_EQ(S(c.menuText), wxString(r.menuText)) << r.id;
    EXPECT_EQ(S(c.description), wxString(r.description)) << r.id;
    EXPECT_EQ(S(c.group), wxString(r.group)) << r.id;
    EXPECT_EQ(S(c.style), wxString(r.style)) << r.id;
    EXPECT_EQ(c.imageId, r.imageId) << r.id;
  }
}

TEST(CommandTable, MapCopiesAreIndependent) {
  InitCommandStrings();
  CmdIDToCmdDataMap copy = GetCommandIdToDataMap();
  // Three kinds of change to the copy: a removed entry, an altered text and a new key.
  copy.erase(ID_FILE_OPEN_FIRST);
  copy[ID_FILE_EXIT].plainLabel = "changed";
  copy[12345] = Commands();
  const CmdIDToCmdDataMap again = GetCommandIdToDataMap();
  // One entry was removed and one added, so even a shared map would still have 295 entries. The
  // two checks that follow are the ones that would reveal sharing.
  EXPECT_EQ(again.size(), 295u);
  EXPECT_EQ(again.count(ID_FILE_OPEN_FIRST), 1u);
  EXPECT_EQ(again.at(ID_FILE_EXIT).plainLabel, "Exit");
  // A second pass rebuilds the map with one entry per row.
  InitCommandStrings();
  EXPECT_EQ(GetCommandIdToDataMap().size(), 295u);
}

TEST(CommandTable, DecimalReadingOfIdTexts) {
  // Leading blanks and one sign are accepted, and reading stops at the first character that is not
  // a digit: "12abc" gives 12. Without digits, or for null, the result is 0. Larger numbers keep
  // their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, while 2147483648 is 2^31 and gives
  // INT32_MIN.
  const struct {
    const wchar_t* text;
    int32_t value;
  } cases[] = {
      {L"30001", 30001}, {L"  \t42", 42}, {L"-7", -7},       {L"+5", 5},
      {L"12abc", 12},    {L"", 0},        {L"abc", 0},       {L"-", 0},
      {L"0", 0},         {nullptr, 0},    {L"4294967297", 1}, {L"2147483648", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandTextToInt(c.text), c.value) << S(c.text);
}

// A catalogue held in memory in the binary message-catalogue format.
namespace {

// Lays out a header of seven 4-byte words, a table for the originals, a table for the
// translations, and then all the strings. Entries must arrive sorted by original text, as they are
// written in the order given.
std::string MakeMo(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Appends the lowest byte first whatever the machine's own byte order, so 28 is written as 1c 00
  // 00 00.
  auto u32 = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  // Each table entry takes 8 bytes, a length and an offset. With the four entries used below, the
  // originals' table starts at 28, the translations' at 60 and the strings at 92.
  const uint32_t origTable = 28, transTable = origTable + 8 * n;
  uint32_t strings = transTable + 8 * n;
  std::string head, blob;
  u32(head, 0x950412de);
  u32(head, 0);
  u32(head, n);
  u32(head, origTable);
  u32(head, transTable);
  // A hash table size of 0 says that there is none, so the offset written after it leads to no
  // data of its own.
  u32(head, 0);
  u32(head, strings);
  std::string orig, trans;
  // The first pass writes all the originals and the second all the translations. Both append to
  // the same blob, so the offsets simply go on rising.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& e : entries) {
      const std::string& s = pass == 0 ? e.first : e.second;
      u32(pass == 0 ? orig : trans, static_cast<uint32_t>(s.size()));
      // Offsets count from the start of the catalogue and are taken before the string is appended.
      // The empty first original lies at 92 and "E&xit" at 93.
      u32(pass == 0 ? orig : trans, strings + static_cast<uint32_t>(blob.size()));
      blob += s;
      // The closing zero is stored but not counted in the length: "E&xit" has length 5 and takes 6
      // bytes, so the next string starts at 99.
      blob.push_back('\0');
    }
  }
  // The parts must be joined in the order that the offsets were worked out for.
  return head + orig + trans + blob;
}

// Serves one catalogue from memory, so the test needs no catalogue files on disk.
class MemoryLoader : public wxTranslationsLoader {
 public:
  explicit MemoryLoader(std::string mo) : mo_(std::move(mo)) {}
  wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override {
    // For any other language there is no catalogue. The list in GetAvailableTranslations has to
    // name the same language as this check.
    if (lang != "de") return nullptr;
    // The buffer neither copies nor frees the bytes. They belong to mo_, which lives as long as
    // the loader.
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(mo_.data(), mo_.size()),
                                        domain);
  }
  wxArrayString GetAvailableTranslations(const wxString&) const override {
    wxArrayString langs;
    langs.Add("de");
    return langs;
  }

 private:
  std::string mo_;
};

}  // namespace

TEST(CommandTable, PassTranslatesLabelsAndDescriptions) {
  // Entries sorted by the original text, as catalogues are.
  auto* translations = new wxTranslations;
  // The toolkit takes ownership of the translations object, and that object owns its loader, so
  // neither is deleted here. Both stay in force after the test, as do the German texts in the
  // table, so tests that expect English labels have to run before this one.
  wxTranslations::Set(translations);
  // The entry with the empty original is the catalogue's header, which names the character set of
  // the translations.
  translations->SetLoader(new MemoryLoader(MakeMo({
      {"", "Content-Type: text/plain; charset=UTF-8\n"},
      {"E&xit", "&Beenden"},
      {"Exit application", "Programm beenden"},
      {"Go to &Line/Column...", "Gehe zu &Zeile/&Spalte..."},
  })));
  // The language has to be chosen before the catalogue is added, because adding looks for a
  // catalogue in that language.
  translations->SetLanguage("de");
  ASSERT_TRUE(translations->AddCatalog("twtest"));

  // The pass looks the texts up as it runs, so it has to come after the catalogue is in place.
  InitCommandStrings();
  const CmdIDToCmdDataMap map = GetCommandIdToDataMap();
  const Commands& exit = map.at(ID_FILE_EXIT);
  EXPECT_EQ(S(exit.label), "&Beenden");
  EXPECT_EQ(exit.plainLabel, "Beenden");
  EXPECT_EQ(S(exit.description), "Programm beenden");
  // Every "&" goes, not only the first.
  EXPECT_EQ(map.at(ID_EDIT_GO_TO_LINE_COLUMN).plainLabel, "Gehe zu Zeile/Spalte...");
  // Untranslated texts stay English; empty texts stay empty and do not find the header.
  EXPECT_EQ(S(map.at(ID_FILE_OPEN_FIRST).label), "Open First");
  EXPECT_EQ(S(map.at(ID_FILE_OPEN_FIRST).description), "Open first file in compare frame");
  EXPECT_EQ(S(map.at(ID_LAST_COMMAND).label), "");
  EXPECT_EQ(S(map.at(ID_LAST_COMMAND).description), "");
  EXPECT_EQ(S(map.at(ID_VIEW_TOOLBAR_SMALL_SIZE).label), "");

  // The table rows themselves carry the translated pointers too.
  const Commands* row = FindByName(L"ID_FILE_EXIT");
  // Compares addresses again: row and map entry share one translated string, which must stay alive
  // as long as the table points to it.
  EXPECT_EQ(row->label, exit.label);
}
