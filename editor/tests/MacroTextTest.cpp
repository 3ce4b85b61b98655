// The macro text form: a command list written as text reads back equal; lines that do not read
// fail with the caption of their reason and leave nothing; the edge cases of text, key, find
// and numbering parameters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EvtData.h"
#include "macro.h"
#include "qmMacroFile.h"
#include "qmMacroText.h"

namespace {

// Owns the records in `list`, whether Add or qmMacroFromText put them there. Do not copy one: both
// copies would delete the same records.
struct TextRecords {
  std::vector<EvtData*> list;
  ~TextRecords() {
    for (EvtData* e : list) delete e;
  }
  // The record stays the list's; the pointer is for filling in its fields and remains good as the
  // list grows.
  EvtData* Add(uint8_t code) {
    list.push_back(qmNewMacroCommand(code));
    return list.back();
  }
};

// A store holding one macro named "other macro" with number 7.
struct TextStore {
  qmMacroBinFile file;
  TextStore() {
    auto* m = new Macro();
    // PlayMacro lines give a macro by name while the record holds its number, so the tests need a
    // store in which "other macro" and 7 belong together.
    m->tag = 7;
    file.AppendMacro(m, "other macro", 0, 0, 0);
  }
};

bool ReadText(const wxString& text, TextRecords& out, wxString* caption = nullptr, wxString* line = nullptr,
          uint16_t version = 'x') {
  TextStore store;
  wxString c, l;
  // Caption and line are passed on whether the text reads or not, so a caller can show them in its
  // failure message.
  const bool ok = qmMacroFromText(text, version, &store.file, out.list, c, l);
  if (caption) *caption = c;
  if (line) *line = l;
  return ok;
}

TEST(MacroText, WrittenCommandsReadBackEqual) {
  TextStore store;
  TextRecords r;
  r.Add(111);
  r.Add(109);
  // One record for each character. The blank and the double quote are there on purpose, as the
  // quote also marks the ends of text in the written form.
  for (wchar_t ch : std::wstring(L"ab \"c")) r.Add(67)->intArg = ch;
  // A line end inside typed text, with a letter after it, so the quoted text runs over two lines.
  r.Add(67)->intArg = 13;
  r.Add(67)->intArg = 'd';
  EvtData* e = r.Add(7); e->textC = "col";
  e = r.Add(8); e->intArg = 3; e->posArg = 2; e->number = -3;
  e = r.Add(8); e->intArg = 1; e->posArg = 1; e->number = -2;
  e = r.Add(9); e->intArg = 5;
  e = r.Add(18); e->intArg = 3;
  r.Add(19);
  e = r.Add(68); e->posArg = 72;
  e = r.Add(71); e->posArg = 4;
  e = r.Add(13); e->posArg = uint64_t(-1);
  e = r.Add(75); e->intArg = 314; e->flagA = true; e->flagB = true;
  e = r.Add(75); e->intArg = 127;
  // Must be the number of a macro in the store, or there is no name to write.
  e = r.Add(77); e->intArg = 2; e->posArg = 7;
  e = r.Add(99); e->number = 2;
  e = r.Add(102); e->textA = "/tmp/a.txt";
  e = r.Add(103); e->intArg = 2; e->posArg = 12; e->number = 4;
  e = r.Add(130); e->intArg = 0; e->posArg = 5; e->number = 1; e->result = true;
  e = r.Add(105); e->intArg = 6; e->result = true;
  e = r.Add(115); e->textA = "/tmp/b.txt";
  // The same code as the line above but without a file name; both forms must survive.
  e = r.Add(115);
  e = r.Add(116); e->number = 3;
  e = r.Add(70); e->request.SetFindString(L"needle"); e->request.flags = qmFindFlag(2) | qmFindFlag(17) | qmFindFlag(41);
  e->request.startColumn = 3; e->request.endColumn = 9;
  // Has to follow the Find directly. The text of a Replace holds its own string alone, and the
  // reader takes the find string from the line before, so the find string and the shared flags
  // here repeat those of that Find.
  e = r.Add(82); e->request.SetReplaceString(L"pin"); e->request.flags = qmFindFlag(2) | qmFindFlag(17) | qmFindFlag(41) | qmFindFlag(21);
  e->request.SetFindString(L"needle");
  e = r.Add(166); e->request.folders = "/usr/include"; e->request.fileFilter = "*.h"; e->request.SetFindString(L"int");
  e->request.flags = qmFindFlag(0) | qmFindFlag(2);
  e = r.Add(142); e->textA = "txt";
  const wxString text = qmMacroToText(r.list, &store.file);
  TextRecords back;
  wxString caption, line;
  ASSERT_TRUE(qmMacroFromText(text, 'x', &store.file, back.list, caption, line)) << caption << ": " << line << "\n" << text;
  ASSERT_EQ(back.list.size(), r.list.size()) << text;
  for (size_t i = 0; i < r.list.size(); ++i)
    EXPECT_TRUE(qmSameMacroCommand(*r.list[i], *back.list[i])) << i << " code " << int(r.list[i]->byteArg) << "\n" << text;
  // Writing the records that were read must give the same text, which also catches differences
  // that qmSameMacroCommand does not look at.
  EXPECT_EQ(qmMacroToText(back.list, &store.file), text);
}

TEST(MacroText, LinesThatDoNotReadFailWithTheirReason) {
  const wxString command = "Incorrect Macro Command in Macro Line";
  const wxString parameter = "Incorrect Parameter in Macro Line";
  struct Case {
    const char* text;
    // A reference, so the two captions above must outlive the cases.
    const wxString& caption;
    // The line as it stands in the text, without its line end. In the first case it is the second
    // line, as SelectAll before it reads well.
    const char* line;
  } cases[] = {
      {"SelectAll\nfind \"x\"\n", command, "find \"x\""},
      {"Find\t\"x\"\n", command, "Find\t\"x\""},
      {"Replace \"y\"\n", parameter, "Replace \"y\""},
      {"Key 5\n", parameter, "Key 5"},
      {"Key \"5\"\n", parameter, "Key \"5\""},
      {"Key Ctrl+a\n", parameter, "Key Ctrl+a"},
      {"Key Ctrl+Ctrl+A\n", parameter, "Key Ctrl+Ctrl+A"},
      {"Key A+Ctrl\n", parameter, "Key A+Ctrl"},
      {"Key Ctrl++A\n", parameter, "Key Ctrl++A"},
      {"ColumnInsertNum 5\n", parameter, "ColumnInsertNum 5"},
      {"SaveAs\n", parameter, "SaveAs"},
      {"GotoBookMark\n", parameter, "GotoBookMark"},
      {"PlayMacro nobody\n", parameter, "PlayMacro nobody"},
  };
  for (const Case& c : cases) {
    TextRecords out;
    wxString caption, line;
    EXPECT_FALSE(ReadText(c.text, out, &caption, &line)) << c.text;
    EXPECT_EQ(caption, c.caption) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    // Records read before the bad line are dropped too: the SelectAll of the first case must not
    // remain.
    EXPECT_TRUE(out.list.empty()) << c.text;
  }
}

TEST(MacroText, ParametersReadAsTheFormSays) {
  struct Case {
    const char* text;
    std::vector<int> codes;
    // Left null where the codes say enough.
    std::function<void(const std::vector<EvtData*>&)> check;
  } cases[] = {
      {"", {}, nullptr},
      {"  \t \n\n  SelectAll\n", {41}, nullptr},
      {"\"\"\n", {}, nullptr},
      {"\"\"\"\n", {67}, [](auto& l) { EXPECT_EQ(l[0]->intArg, uint32_t('"')); }},
      {"\"\"\"\"\n", {67, 67}, nullptr},
      {"\"ab\ncd\"\nSelectAll\n", {67, 67, 67, 67, 67, 41}, [](auto& l) { EXPECT_EQ(l[2]->intArg, 13u); }},
      {"\"ab\n\nSelectAll\n", {67, 67, 67, 41}, nullptr},
      {"\"ab", {67, 67}, nullptr},
      {"Key Ctrl+", {75}, [](auto& l) { EXPECT_TRUE(l[0]->flagB); EXPECT_EQ(l[0]->intArg, 0u); }},
      {"Key NOSUCHKEY", {75}, [](auto& l) { EXPECT_EQ(l[0]->intArg, 0u); }},
      {"Key \" Ctrl+ Shift+LEFT ARROW\"", {75},
       [](auto& l) { EXPECT_EQ(l[0]->intArg, 314u); EXPECT_TRUE(l[0]->flagA && l[0]->flagB); }},
      {"ColumnInsertNum 1 2 Hex", {8}, [](auto& l) { EXPECT_EQ(l[0]->number, -2); }},
      {"ColumnInsertNum 1 2 Hex LeadingZero", {8}, [](auto& l) { EXPECT_EQ(l[0]->number, -2); }},
      {"Loop", {18}, [](auto& l) { EXPECT_EQ(l[0]->intArg, 0u); }},
      {"GotoLine 12", {103}, [](auto& l) { EXPECT_EQ(l[0]->posArg, 12u); EXPECT_EQ(l[0]->number, 0); }},
      {"Save \"/tmp/x\"", {115}, [](auto& l) { EXPECT_EQ(l[0]->textA, "/tmp/x"); }},
      {"Find \"Up\"", {70}, [](auto& l) { EXPECT_TRUE(l[0]->request.HasFlag(17)); }},
      {"Find \"a\"\nKey A\nReplace \"b\"", {70, 75, 82},
       [](auto& l) { EXPECT_EQ(l[2]->request.GetUnicodeFindString(), L""); }},
      {"PlayMacro 3 other macro", {77}, [](auto& l) { EXPECT_EQ(l[0]->intArg, 3u); EXPECT_EQ(l[0]->posArg, 7u); }},
      {"FindInFiles MatchCase \"/a b\" \"*.h\" \"x\"", {166},
       [](auto& l) {
         // The blank cuts the folder; the word left over starts the folder again.
         EXPECT_EQ(l[0]->request.folders, "x");
         // The words fill folder, filter and find string in turn, and the quotes do not hold "/a
         // b" together. So "/a" is the folder, "b" the filter and "*.h" the find string, and "x"
         // comes round to the folder and replaces "/a".
         EXPECT_EQ(l[0]->request.fileFilter, "b");
         EXPECT_EQ(l[0]->request.GetUnicodeFindString(), L"*.h");
       }},
  };
  for (const Case& c : cases) {
    TextRecords out;
    wxString caption, line;
    ASSERT_TRUE(ReadText(c.text, out, &caption, &line)) << c.text << ": " << caption << " " << line;
    std::vector<int> codes;
    for (const EvtData* e : out.list) codes.push_back(e->byteArg);
    EXPECT_EQ(codes, c.codes) << c.text;
    // The checks index the list without looking at its size, so they run only when the codes, and
    // with them the number of records, are as expected.
    if (c.check && codes == c.codes) c.check(out.list);
  }
}

TEST(MacroText, KeyNames) {
  wxString s;
  EXPECT_TRUE(Keys2Str(314, s));
  EXPECT_EQ(s, "LEFT ARROW");
  // False means that the key has no name of its own, yet the string is still set, to the character
  // itself.
  EXPECT_FALSE(Keys2Str('q', s));
  EXPECT_EQ(s, "q");
  EXPECT_EQ(GetKeyCodeFromStr("ALT"), 309u);
  EXPECT_EQ(GetKeyCodeFromStr("Numeric pad 3"), 327u);
  EXPECT_EQ(GetKeyCodeFromStr("F16"), 355u);
  // Zero stands for a name that is not known, and a lower-case letter is not one. The case "Key
  // NOSUCHKEY" above shows the same zero in a record.
  EXPECT_EQ(GetKeyCodeFromStr("a"), 0u);
}

}  // namespace
