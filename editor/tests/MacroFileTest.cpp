// Macro files: records of every payload layout written and read back equal, the byte layout of
// headers, separators and strings, the older layouts the reader converts, and malformed files,
// which say so and leave the store as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "EvtData.h"
#include "QmTest.h"
#include "macro.h"
#include "qmKey.h"
#include "qmMacroFile.h"

namespace {

// Stands in for the message boxes of the macro file code. While one of these lives, the hook keeps
// the message texts and answers them, wxNO where the box offers yes and no and wxOK otherwise, so
// a load that complains does not wait for a user.
struct FileMessages {
  std::vector<wxString> texts;
  FileMessages() {
    // The lambda holds this object's address, so the object must stay where it was built and the
    // destructor has to take the hook out before `texts` is gone. The hook is set through the
    // class, not through one store, so let one of these objects live at a time.
    qmMacroFile::SetMessageHook([this](const wxString& text, const wxString&, long style) {
      texts.push_back(text);
      return (style & wxYES_NO) ? wxNO : wxOK;
    });
  }
  ~FileMessages() { qmMacroFile::SetMessageHook(nullptr); }
};

EvtData* FileCmd(uint8_t code) { return qmNewMacroCommand(code); }

// One macro holding a record of every payload layout.
Macro* EveryLayout() {
  auto* m = new Macro();
  EvtData* e;
  m->commands.push_back(FileCmd(111));
  m->commands.push_back(FileCmd(109));
  e = FileCmd(67); e->intArg = 'a'; m->commands.push_back(e);
  e = FileCmd(67); e->intArg = 13; m->commands.push_back(e);
  // The accented letters make the two lengths differ: 7 characters, but 10 bytes in UTF-8. A
  // reader that counted characters would stop inside the text and take the rest for the next
  // record.
  e = FileCmd(7); e->textC = L"col \u00e9\u00e8\u00ea"; m->commands.push_back(e);
  e = FileCmd(8); e->intArg = 3; e->posArg = 2; e->number = -3; m->commands.push_back(e);
  e = FileCmd(9); e->intArg = 5; e->posArg = 5; m->commands.push_back(e);
  e = FileCmd(11); e->textC = "tool name"; m->commands.push_back(e);
  // All bits set, which reads as -1 when the value is taken as signed.
  e = FileCmd(13); e->posArg = uint64_t(-1); m->commands.push_back(e);
  e = FileCmd(18); e->intArg = 3; m->commands.push_back(e);
  e = FileCmd(68); e->posArg = 72; m->commands.push_back(e);
  e = FileCmd(71); e->posArg = 4; m->commands.push_back(e);
  e = FileCmd(75); e->intArg = 314; e->flagA = true; e->flagB = true; m->commands.push_back(e);
  e = FileCmd(77); e->intArg = 2; e->posArg = 1; m->commands.push_back(e);
  e = FileCmd(99); e->number = 2; m->commands.push_back(e);
  e = FileCmd(102); e->textA = "/tmp/a b.txt"; m->commands.push_back(e);
  e = FileCmd(103); e->intArg = 0; e->posArg = 12; e->number = 4; m->commands.push_back(e);
  e = FileCmd(105); e->intArg = 6; e->result = true; m->commands.push_back(e);
  e = FileCmd(118);
  // The four keys get different values, options 0x10 to 0x13 and columns 0/10 to 3/13, so that
  // keys read in the wrong order or columns swapped cannot compare equal.
  for (int k = 0; k < 4; ++k) e->keyOptions[k] = 0x10u | uint32_t(k), e->keyColumns[k][0] = k, e->keyColumns[k][1] = 10 + k;
  e->intArg = 0; e->posArg = 0x10; m->commands.push_back(e);
  // The find records here carry the same value in `posArg` as in `request.flags`; set both when
  // adding one.
  e = FileCmd(70); e->request.SetFindString(L"two words"); e->request.flags = 0x8004; e->posArg = 0x8004; m->commands.push_back(e);
  // Must stay right behind the Find record above. In the file a Replace takes its find string and
  // options from the record before it, so this one repeats "two words", and its flags are that
  // record's 0x8004 with 0x200000 added. With another record in between it would not read back
  // equal.
  e = FileCmd(82); e->request.SetFindString(L"two words"); e->request.SetReplaceString(L"x y");
  e->request.flags = 0x208004; e->posArg = 0x208004; m->commands.push_back(e);
  // Bit 41 lies beyond 32 bits, so the shift needs the `ull`, and the options must pass through
  // the file as a 64-bit number.
  e = FileCmd(70); e->request.SetFindString(L"c"); e->request.flags = (1ull << 41) | 4; e->posArg = e->request.flags;
  e->request.startColumn = 3; e->request.endColumn = 9; m->commands.push_back(e);
  e = FileCmd(166); e->request.folders = "/usr"; e->request.fileFilter = "*.h"; e->request.SetFindString(L"int");
  e->request.flags = 5; e->posArg = 5; m->commands.push_back(e);
  e = FileCmd(126); e->request.folders = "/usr"; e->request.fileFilter = ""; e->request.SetFindString(L"a");
  e->request.SetReplaceString(L"b"); e->request.flags = 1ull << 40; e->posArg = e->request.flags; m->commands.push_back(e);
  e = FileCmd(131); e->number = 3; m->commands.push_back(e);
  e = FileCmd(196); m->commands.push_back(e);
  return m;
}

struct FileStore {
  qmMacroBinFile file;
  std::string dir = qmtest::MakeTempDir("macrofile");
  std::string Path(const char* name) const { return dir + "/" + name; }
};

// Returns nothing because ASSERT_EQ needs a void function. Lists of different length end the
// comparison before `b` is read past its end, but the calling test goes on. With equal lengths the
// loop reports all differing records, not just the first.
void ExpectSame(const Macro& a, const Macro& b) {
  ASSERT_EQ(a.commands.size(), b.commands.size());
  for (size_t i = 0; i < a.commands.size(); ++i)
    EXPECT_TRUE(qmSameMacroCommand(*a.commands[i], *b.commands[i])) << "record " << i << " code " << int(a.commands[i]->byteArg);
}

TEST(MacroFile, EveryRecordLayoutReadsBackEqualAndWritesTheSameBytes) {
  FileStore s;
  Macro* first = EveryLayout();
  first->tag = 0;
  auto* second = new Macro();
  second->tag = 1;
  second->commands.push_back(FileCmd(41));
  // The checks on the loaded store show where the numbers belong: 0x7A05 comes back as the hot key
  // and 0xC0 as the flags. `first` and `second` are compared again after this call, so they must
  // stay alive along with the store.
  s.file.AppendMacro(first, L"first \u00e9", 0x7A05, 0, 0xC0);
  s.file.AppendMacro(second, "second", 0, 0, 0);
  ASSERT_TRUE(s.file.MacroSaveToFile(s.Path("a.mac")));
  const std::string bytes = qmtest::ReadFile(s.Path("a.mac"));
  ASSERT_GE(bytes.size(), 44u);
  // The length 10 is given because the signature is nine characters and a zero; a plain literal
  // would end before the zero and leave that byte unchecked.
  EXPECT_EQ(std::string(bytes.data(), 10), std::string("QM-Macro1\0", 10));
  EXPECT_EQ(bytes[10], 'y');
  // The two macros are separated by exactly a space and a zero; nothing follows the last record.
  const size_t second_header = bytes.rfind(std::string("QM-Macro1\0", 10));
  // The search runs from the end, so position 0 would mean that just the first header was found,
  // and the subtraction of 2 below would wrap around.
  ASSERT_NE(second_header, 0u);
  EXPECT_EQ(bytes.substr(second_header - 2, 2), std::string(" \0", 2));
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(" )", 2));  // the last record, code 41

  qmMacroBinFile back;
  ASSERT_TRUE(back.MacroLoad(wxString::FromUTF8(s.Path("a.mac")), false, false, false));
  ASSERT_EQ(back.GetMacroData().size(), 2u);
  ExpectSame(*first, *back.GetMacroData()[0]);
  ExpectSame(*second, *back.GetMacroData()[1]);
  EXPECT_EQ(back.GetMacroList()[0], L"first \u00e9");
  EXPECT_EQ(back.GetMacroHotKeys(), (std::vector<uint32_t>{0x7A05, 0}));
  EXPECT_EQ(back.GetMacroFlags(), (std::vector<uint32_t>{0xC0, 0}));
  EXPECT_EQ(back.GetMacroData()[1]->tag, 1);
  ASSERT_TRUE(back.MacroSaveToFile(wxString::FromUTF8(s.Path("b.mac"))));
  // Saving the loaded store again must give the same bytes. This catches a field that the reader
  // changes but qmSameMacroCommand does not compare.
  EXPECT_EQ(qmtest::ReadFile(s.Path("b.mac")), bytes);
}

TEST(MacroFile, StringsAreCountedInBytesAndColumnCountsWrittenTwice) {
  auto* m = new Macro();
  EvtData* e = FileCmd(7);
  e->textC = L"\u00e9\u00e8\u00ea";
  m->commands.push_back(e);
  e = FileCmd(9);
  // `posArg` is left alone here, so the second 5 in the expected bytes has to come from `intArg`.
  e->intArg = 5;
  m->commands.push_back(e);
  std::vector<Macro*> list{m};
  const std::string bytes = qmMacroFileBytes(list, wxArrayString(1, std::vector<wxString>{"n"}.data()), {}, {}, {});
  // The first 44 bytes are the header. After it a record is a blank, its code byte and its fields
  // with blanks between them. Three letters of two bytes give the count 6, and the column count 5
  // stands there twice.
  EXPECT_EQ(bytes.substr(44), " \x07 6 \xc3\xa9\xc3\xa8\xc3\xaa \x09 5 5");
  // qmMacroFileBytes works on a plain list and no store takes the macro over, so the test frees
  // it: first the commands, while the macro still holds their pointers, then the macro.
  m->DestroyCommands();
  delete m;
}

TEST(MacroFile, NamesAreCutToSeventeenBytesAtACharacterBoundary) {
  auto* m = new Macro();
  std::vector<Macro*> list{m};
  wxArrayString names;
  names.Add(L"abcdefghijklmnop\u00e9");  // 16 + 2 bytes: the last character does not fit
  const std::string bytes = qmMacroFileBytes(list, names, {}, {}, {});
  // The name starts at byte 12 and is read up to its first zero. Half of the last letter left at
  // byte 28 would make this string 17 bytes long instead of 16.
  EXPECT_EQ(std::string(bytes.data() + 12), "abcdefghijklmnop");
  // Bytes 12 to 28 are the 17 for the name, so byte 29 is zero even when a name fills them.
  EXPECT_EQ(bytes[29], 0);
  delete m;
}

// A header of version `v` with a name, stored number and (current layout) flags, hot key and
// chord; or the 34-byte legacy header with its key-and-flags word.
std::string FileHeader(char v, const char* name, uint16_t number, uint32_t flags = 0, uint32_t hot = 0) {
  // Starts as zeros, so whatever is not set below reads as zero: byte 9 after the signature, the
  // rest of a short name and bytes 40 to 43.
  std::string h(44, '\0');
  std::memcpy(&h[0], "QM-Macro1", 9);
  h[10] = v;
  std::strncpy(&h[12], name, 17);
  // Low byte first: the number 4 becomes the bytes 04 00.
  h[30] = char(number), h[31] = char(number >> 8);
  // These three versions have one 16-bit word at byte 32 in place of the two 32-bit fields. It is
  // taken from `hot`, and `flags` is ignored.
  if (v == 'd' || v == 'n' || v == 'o') {
    h[32] = char(hot), h[33] = char(hot >> 8);
    return h.substr(0, 34);
  }
  // Flags fill bytes 32 to 35 and the hot key bytes 36 to 39, low byte first.
  for (int i = 0; i < 4; ++i) h[32 + i] = char(flags >> (8 * i)), h[36 + i] = char(hot >> (8 * i));
  return h;
}

TEST(MacroFile, OlderLayoutsAreConverted) {
  FileStore s;
  FileMessages quiet;
  struct Case {
    const char* what;
    std::string bytes;
    uint64_t options;  // of the first record
    uint32_t hotKey, flags;
  } cases[] = {
      {"x Find option 0", FileHeader('x', "m", 0) + " F 1 a 0", 0x120000, 0, 0},
      {"x Find option 1", FileHeader('x', "m", 0) + " F 1 a 1", 0x100000, 0, 0},
      {"y Find option kept", FileHeader('y', "m", 0) + " F 1 a 1", 1, 0, 0},
      {"legacy key and flags word", FileHeader('o', "m", 0, 0, 0x4195) + " F 1 a 1", 0x100000, 0x4115, 0x80},
  };
  for (const Case& c : cases) {
    qmtest::WriteFile(s.Path("o.mac"), c.bytes);
    qmMacroBinFile f;
    ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("o.mac")), false, false, false)) << c.what;
    ASSERT_EQ(f.GetMacroData().size(), 1u) << c.what;
    // The same option digit gives different flags by version: 1 becomes 0x100000 under x and o but
    // stays 1 under y, and 0 under x becomes 0x120000. The key word 0x4195 of the legacy header is
    // split into the hot key 0x4115 and the flag 0x80.
    EXPECT_EQ(f.GetMacroData()[0]->commands.at(0)->request.flags, c.options) << c.what;
    EXPECT_EQ(f.GetMacroHotKeys().at(0), c.hotKey) << c.what;
    EXPECT_EQ(f.GetMacroFlags().at(0), c.flags) << c.what;
  }
}

TEST(MacroFile, HeaderlessFileIsOneMacroNamedAfterItsPath) {
  FileStore s;
  // The length 18 keeps the zero that ends the opening line. The two records after it are codes
  // 41, the closing bracket, and 13.
  qmtest::WriteFile(s.Path("h.mac"), std::string("Quillmark Macro:\n\0", 18) + " ) \x0d");
  qmMacroBinFile f;
  const wxString path = wxString::FromUTF8(s.Path("h.mac"));
  ASSERT_TRUE(f.MacroLoad(path, false, false, false));
  ASSERT_EQ(f.GetMacroData().size(), 1u);
  EXPECT_EQ(f.GetMacroList()[0], path);
  // There is no header to take a number from, and the macro gets 1.
  EXPECT_EQ(f.GetMacroData()[0]->tag, 1);
  ASSERT_EQ(f.GetMacroData()[0]->commands.size(), 2u);
  // The headerless form reads no number after a PreviousBookmark.
  EXPECT_EQ(int64_t(f.GetMacroData()[0]->commands[1]->posArg), -1);
}

TEST(MacroFile, AppendingRenumbersMacrosAndTheirPlayMacroRecords) {
  FileStore s;
  qmtest::WriteFile(s.Path("a.mac"), FileHeader('y', "a", 4) + " )");
  // b0 has the number 0 and plays macro 1, which is b1 in the same file.
  qmtest::WriteFile(s.Path("b.mac"), FileHeader('y', "b0", 0) + " M 1 1" + std::string(" \0", 2) + FileHeader('y', "b1", 1) + " )");
  qmMacroBinFile f;
  ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("a.mac")), false, false, false));
  EXPECT_EQ(f.GetCurrentMacroTag(), 4u);
  ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("b.mac")), false, false, true));
  ASSERT_EQ(f.GetMacroData().size(), 3u);
  EXPECT_EQ(f.GetMacroData()[1]->tag, 5);
  EXPECT_EQ(f.GetMacroData()[2]->tag, 6);
  // The store's highest number is 4, so the added macros move up by 5: 0 becomes 5 and 1 becomes
  // 6. The play record moves from 1 to 6 as well, or it would no longer reach b1.
  EXPECT_EQ(f.GetMacroData()[1]->commands.at(0)->posArg, 6u);
}

TEST(MacroFile, ReplaceTakesTheFindStringOfTheRecordBeforeIt) {
  FileStore s;
  // The first Replace has no record before it and keeps an empty find string. The last one follows
  // the Find, so it takes "abc" and adds the Find's option 4 to its own 2097152.
  qmtest::WriteFile(s.Path("r.mac"), FileHeader('y', "r", 0) + " R 1 x 2097152 F 3 abc 4 R 1 y 2097152");
  qmMacroBinFile f;
  ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("r.mac")), false, false, false));
  const auto& c = f.GetMacroData()[0]->commands;
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0]->request.GetUnicodeFindString(), L"");
  EXPECT_EQ(c[2]->request.GetUnicodeFindString(), L"abc");
  EXPECT_EQ(c[2]->request.flags, 2097152u | 4u);
}

TEST(MacroFile, MissingNumbersAtTheEndReadAsZero) {
  FileStore s;
  // Code 103 is the letter g and takes three numbers; the file ends after the first.
  qmtest::WriteFile(s.Path("t.mac"), FileHeader('y', "t", 0) + " g 0");
  qmMacroBinFile f;
  ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("t.mac")), false, false, false));
  const EvtData& e = *f.GetMacroData()[0]->commands.at(0);
  EXPECT_EQ(e.byteArg, 103);
  EXPECT_EQ(e.posArg, 0u);
  EXPECT_EQ(e.number, 0);
}

TEST(MacroFile, MalformedFilesSaySoAndLeaveTheStoreAsItWas) {
  FileStore s;
  qmtest::WriteFile(s.Path("good.mac"), FileHeader('y', "kept", 0) + " )");
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty file", "", "Invalid Macro File"},
      {"short header", FileHeader('y', "m", 0).substr(0, 20), "Invalid Macro File"},
      {"wrong signature", "QM-Macro2" + FileHeader('y', "m", 0).substr(9), "Invalid Macro File"},
      {"version e", FileHeader('e', "m", 0) + " )", "Invalid Macro File"},
      {"version p", FileHeader('p', "m", 0) + " )", "Invalid Macro File"},
      {"second header version e", FileHeader('y', "a", 0) + " )" + std::string(" \0", 2) + FileHeader('e', "b", 1),
       "Macro Error"},
      {"separator with nothing after it", FileHeader('y', "a", 0) + " )" + std::string(" \0", 2), "Macro Error"},
  };
  for (const Case& c : cases) {
    qmMacroBinFile f;
    // Loaded before FileMessages exists, so that the messages counted below come from the bad file
    // alone.
    ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("good.mac")), false, false, false));
    qmtest::WriteFile(s.Path("bad.mac"), c.bytes);
    FileMessages m;
    EXPECT_FALSE(f.MacroLoad(wxString::FromUTF8(s.Path("bad.mac")), false, false, false)) << c.what;
    ASSERT_EQ(m.texts.size(), 1u) << c.what;
    EXPECT_EQ(m.texts[0], c.message) << c.what;
    ASSERT_EQ(f.GetMacroData().size(), 1u) << c.what;
    // The last two cases hold a complete macro "a" before the error. It must not reach the store,
    // so a load may change the store's macros only once the whole file has been read.
    EXPECT_EQ(f.GetMacroList()[0], "kept") << c.what;
    EXPECT_EQ(f.GetMacroData()[0]->commands.size(), 1u) << c.what;
  }
  qmMacroBinFile f;
  FileMessages m;
  EXPECT_FALSE(f.MacroLoad(wxString::FromUTF8(s.Path("missing.mac")), false, false, false));
  ASSERT_EQ(m.texts.size(), 1u);
  EXPECT_TRUE(m.texts[0].StartsWith("Error Reading Macro File "));
}

TEST(MacroFile, EmptyStoreWritesAnEmptyFile) {
  FileStore s;
  qmMacroBinFile f;
  // Such a file cannot be loaded again: the case "empty file" above is refused.
  ASSERT_TRUE(f.MacroSaveToFile(wxString::FromUTF8(s.Path("e.mac"))));
  EXPECT_EQ(qmtest::ReadFile(s.Path("e.mac")), "");
}

TEST(MacroFile, HotKeysAreBoundUnderTheirIndexAndRemovedWithTheMacros) {
  FileStore s;
  // The key code sits above the low byte, which holds the modifier bits. F5 is 344, so the word is
  // 0x15814, too large for the 16-bit field of the legacy header.
  const uint32_t f5 = (uint32_t(WXK_F5) << 8) | 0x04 | 0x10;
  qmtest::WriteFile(s.Path("k.mac"), FileHeader('y', "a", 0) + " )" + std::string(" \0", 2) + FileHeader('y', "b", 1, 0, f5) + " )");
  wxKeyTab table;
  // Set before the load, since loading is what binds the keys.
  qmMacroFile::SetKeyTable(&table);
  qmMacroBinFile f;
  ASSERT_TRUE(f.MacroLoad(wxString::FromUTF8(s.Path("k.mac")), false, false, false));
  _wxKeyPress press;
  qmMacroKeyWordToPress(f5, press);
  EXPECT_EQ(press.shift, 1);
  EXPECT_EQ(press.command, 1);
  EXPECT_EQ(press.key, WXK_F5);
  _wxKeyCommand* bound = table.ShortCutByKey(&press);
  ASSERT_NE(bound, nullptr);
  // The second macro has index 1, hence the base plus 1.
  EXPECT_EQ(bound->id, kMacroHotKeyIdBase + 1);
  f.DeleteAllMacros();
  EXPECT_EQ(table.ShortCutByKey(&press), nullptr);
  EXPECT_TRUE(f.GetMacroData().empty());
  // `table` is local to this test, so the class must not keep its address.
  qmMacroFile::SetKeyTable(nullptr);
}

TEST(MacroCommandTable, LooksUpByCodeAndByNameExactly) {
  int empty = 0;
  for (const MacroCommandDesc& row : funcDescMacro)
    if (row.code == 0 && !row.name) ++empty;
  EXPECT_EQ(empty, 47);
  EXPECT_EQ(qmMacroCodeByName("GotoPage"), 103);
  EXPECT_EQ(qmMacroCodeByName("Find"), 70);
  EXPECT_EQ(qmMacroCodeByName("find"), -1);
  EXPECT_EQ(qmMacroCodeByName("\"\""), 67);
  ASSERT_NE(qmMacroCommandByCode(85), nullptr);
  // A code may have a row without a name, while a code without a row, such as 118 below, gives a
  // null pointer. Check both before using a name.
  EXPECT_EQ(qmMacroCommandByCode(85)->name, nullptr);
  EXPECT_EQ(qmMacroCommandByCode(118), nullptr);
  EXPECT_STREQ(qmMacroCommandByCode(232)->name, "CommentSelectionRemove");
  Macro m;
  EXPECT_EQ(m.tag, 0);
  EXPECT_EQ(m.Version(), 'x');
  EXPECT_FALSE(m.deleted);
}

}  // namespace
