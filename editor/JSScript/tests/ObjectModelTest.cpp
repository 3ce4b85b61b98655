// The objects scripts see, against the fake executor: what each method checks, which request it
// posts with which fields, and how the answer becomes the script's value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/defs.h>

#include "CommonFuncs.h"
#include "ScriptRunFake.h"
#include "jsstatdocument.h"

namespace {

using jstest::Posted;
using jstest::RunOutcome;
using jstest::RunSource;

// Plain strings to the tests: the requests end at the fake executor, so the tests themselves never
// create or open these files.
const char* const kFirst = "/tmp/qm-first.txt";
const char* const kSecond = "/tmp/Notes.txt";

// Two documents open, the first one current.
class ObjectModel : public ::testing::Test {
 protected:
  // The list of open documents lives outside the fixture and would outlast a test, so it is set
  // afresh before each one and emptied in TearDown. The second argument picks the current
  // document, so `Quillmark.activeDocument` starts as kFirst, while document[1] is an open
  // document that is not the active one.
  void SetUp() override { jsRun::SetOpenDocuments({{kFirst, 5}, {kSecond, 7}}, kFirst); }
  void TearDown() override { jsRun::SetOpenDocuments({}, wxString()); }

  // Runs `expression` and gives what it evaluates to, as text, with the requests it posted.
  static RunOutcome Eval(const std::string& prelude, const std::string& expression,
                         const std::function<void(int, EvtData&)>& answer = nullptr) {
    // The expression becomes the single argument of a write appended after the prelude. String()
    // is needed because write refuses anything but a string: a bare number would give false and
    // post nothing. It also turns a missing value into the text "undefined". Cases with several
    // values join them into one text. Requests from the prelude are in the outcome too, but the
    // closing write is not, since output-window requests stay out of `posted`.
    return RunSource(prelude + "\nQuillmark.outputWindow.write(String(" + expression + "));\n", answer);
  }
  // Takes the last line written, because Eval's write comes after anything the prelude wrote. A
  // failed run is recorded without ending the test, and the placeholder then keeps an empty
  // `lines` from being read through back().
  static wxString Value(const RunOutcome& run) {
    EXPECT_FALSE(run.err.error) << run.err.lineNo << ": " << run.err.lineBuf;
    return run.lines.empty() ? wxString("(nothing written)") : run.lines.back();
  }
};

// Every call that posts: the request id, the name and data fields, and the value the script gets
// for the answer given.
TEST_F(ObjectModel, DocumentMethodsPostTheirRequests) {
  struct Case {
    const char* call;  // on Quillmark.document[1] (kSecond) unless it names another object
    int id;
    // These are the record's textC and textA. The document's path has no fixed place: copy() sends
    // it in the first, write('hi') sends the text first and the path second, and deleteLine()
    // sends neither.
    const char* strArg;
    const char* strArg2;
    // Runs on the record before the script thread is released, so what it sets is what the method
    // finds on return. It may not be empty in this table, because it is called without a test.
    std::function<void(EvtData&)> answer;
    const char* value;
    // Looks at the numeric and flag fields that only some calls fill; null where the id and the
    // two texts say enough.
    std::function<void(const Posted&)> check;
  };
  // Answers come back in two different fields, `number` and `result`, and each method has its own
  // way of turning them into a value. With `result` true, isName() gives "true" but isSel() gives
  // "1". `number` is 64 bits wide, which the fileSize case of 5000000000 needs.
  auto done = [](int64_t v) { return [v](EvtData& r) { r.number = v; }; };
  auto flag = [](bool v) { return [v](EvtData& r) { r.result = v; }; };
  // Leaves the record as the method posted it, which shows the value a script gets when nobody
  // fills in an answer: paste() gives true, endOfLine() gives false and hexInsert(3) gives back
  // its 3.
  auto none = [](EvtData&) {};
  // Some arguments are packed. columnInsertNum sends its two flags as one negative number: -1 for
  // the third argument, -2 for the fourth, -3 for both and 0 for neither. isChar sends a
  // one-character string as its code, so 'a' is 97 with an empty text, while 'ab' travels as text
  // with code 0; '' and the number 5 give an empty text and code 0. The goto calls share one id
  // and differ in intArg: 0 for a line, 2 for a page, 4 for a position.
  const Case cases[] = {
      {"d.copy()", jsRequest::Copy, kSecond, "", done(1), "true", nullptr},
      {"d.copy()", jsRequest::Copy, kSecond, "", done(0), "false", nullptr},
      {"d.paste()", jsRequest::Paste, kSecond, "", none, "true", nullptr},
      {"d.deleteLine()", jsRequest::DeleteLine, "", "", done(1), "false", nullptr},
      {"d.startSelect()", jsRequest::SelectOn, "", "", none, "false", nullptr},
      {"d.selectToEndOfLine()", jsRequest::EndOfLineSelect, "", "", none, "false", nullptr},
      {"d.endOfLine()", jsRequest::EndOfLine, "", "", none, "false", nullptr},
      {"d.write('hi')", jsRequest::WriteText, "hi", kSecond, done(1), "undefined", nullptr},
      {"d.isName('Notes')", jsRequest::IsName, kSecond, "Notes", flag(true), "true", nullptr},
      {"d.isSel()", jsRequest::IfSel, kSecond, "", flag(true), "1", nullptr},
      {"d.isEof()", jsRequest::IsEOF, kSecond, "", flag(false), "0", nullptr},
      {"d.hexInsert(3)", jsRequest::HexInsertDelete, kSecond, "", none, "3",
       [](const Posted& p) { EXPECT_EQ(p.retVal, 3); EXPECT_FALSE(p.boolVal); }},
      {"d.hexDelete(2)", jsRequest::HexInsertDelete, kSecond, "", done(1), "1",
       [](const Posted& p) { EXPECT_EQ(p.retVal, 2); EXPECT_TRUE(p.boolVal); }},
      {"d.columnCut(3)", jsRequest::ColCut, kSecond, "", done(1), "true", [](const Posted& p) { EXPECT_EQ(p.retVal, 3); }},
      {"d.columnInsert('ab')", jsRequest::ColInsert, "ab", kSecond, done(1), "true", nullptr},
      {"d.columnInsertNum(7, 2, true, false)", jsRequest::ColInsertNum, kSecond, "", done(1), "true",
       [](const Posted& p) { EXPECT_EQ(p.intArg, 7u); EXPECT_EQ(p.longArg, 2); EXPECT_EQ(p.retVal, -1); }},
      {"d.columnInsertNum(1, 1, false, true)", jsRequest::ColInsertNum, kSecond, "", done(1), "true",
       [](const Posted& p) { EXPECT_EQ(p.retVal, -2); }},
      {"d.columnInsertNum(1, 1, true, true)", jsRequest::ColInsertNum, kSecond, "", done(1), "true",
       [](const Posted& p) { EXPECT_EQ(p.retVal, -3); }},
      {"d.columnInsertNum(1, 1, false, false)", jsRequest::ColInsertNum, kSecond, "", done(1), "true",
       [](const Posted& p) { EXPECT_EQ(p.retVal, 0); }},
      {"d.isChar('')", jsRequest::IsChar, "", kSecond, flag(true), "true", [](const Posted& p) { EXPECT_EQ(p.intArg, 0u); }},
      {"d.isChar('a')", jsRequest::IsChar, "", kSecond, none, "false", [](const Posted& p) { EXPECT_EQ(p.intArg, 97u); }},
      {"d.isChar('ab')", jsRequest::IsChar, "ab", kSecond, none, "false", [](const Posted& p) { EXPECT_EQ(p.intArg, 0u); }},
      {"d.isChar(5)", jsRequest::IsChar, "", kSecond, none, "false", [](const Posted& p) { EXPECT_EQ(p.intArg, 0u); }},
      {"d.isCharGt('A')", jsRequest::IsCharGt, "", kSecond, none, "false", [](const Posted& p) { EXPECT_EQ(p.intArg, 65u); }},
      {"d.key('Ctrl+HOME and more words')", jsRequest::InsertKeys, kSecond, "", done(1), "true",
       [](const Posted& p) { EXPECT_EQ(p.intArg, uint32_t(WXK_HOME)); EXPECT_TRUE(p.keyFlag2); EXPECT_FALSE(p.keyFlag1); }},
      {"d.gotoLine(3, 4)", jsRequest::Goto, kSecond, "", flag(true), "true",
       [](const Posted& p) { EXPECT_EQ(p.longArg, 3); EXPECT_EQ(p.retVal, 4); EXPECT_EQ(p.intArg, 0u); }},
      {"d.gotoPos(10)", jsRequest::Goto, "", "", none, "false",
       [](const Posted& p) { EXPECT_EQ(p.longArg, 10); EXPECT_EQ(p.intArg, 4u); }},
      {"d.gotoPageSelect(2)", jsRequest::Goto, kSecond, "", flag(false), "false",
       [](const Posted& p) { EXPECT_EQ(p.intArg, 2u); EXPECT_TRUE(p.boolVal); }},
      {"d.previousBookmark()", jsRequest::PrevBookmark, kSecond, "", none, "false",
       [](const Posted& p) { EXPECT_EQ(p.longArg, -1); }},
      {"d.columnModeOn()", jsRequest::ColModeOnOff, kSecond, "", done(1), "true", [](const Posted& p) { EXPECT_TRUE(p.boolVal); }},
      {"d.encodeBase64()", jsRequest::EncodeBase64, kSecond, "", flag(false), "false", nullptr},
      {"d.commentSelectionAdd()", jsRequest::AddBlockComment, kSecond, "", none, "true", nullptr},
      {"d.wrapToReturn(72)", jsRequest::WrapToReturn, kSecond, "", none, "false",
       [](const Posted& p) { EXPECT_EQ(p.longArg, 72); }},
      {"d.fileSize", jsRequest::GetFileSize, kSecond, "", done(5000000000LL), "5000000000", nullptr},
      {"d.currentChar", jsRequest::CurrentChar, "", kSecond, [](EvtData& r) { r.textC = "x"; }, "x", nullptr},
      {"d.currentLineNum", jsRequest::CurrentLineNum, kSecond, "", done(12), "12", nullptr},
      {"d.selection", jsRequest::GetSelection, kSecond, "", [](EvtData& r) { r.textC = wxString::FromUTF8("Grüße"); },
       "Grüße", nullptr},
      {"Quillmark.activeDocument.copy()", jsRequest::Copy, kFirst, "", done(1), "true", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Each case gets a script run of its own, so nothing one call changes in the script's objects
    // reaches the next. The id is dropped, as a case expects just one request.
    const RunOutcome run = Eval("var d = Quillmark.document[1];", c.call, [&](int, EvtData& r) { c.answer(r); });
    // The expected text is UTF-8 in the source and must be decoded as such, or the selection case
    // with its umlaut would depend on the locale.
    EXPECT_EQ(Value(run), wxString::FromUTF8(c.value));
    // Has to be an ASSERT: with no request posted, the posted[0] below would read past the end of
    // the vector. It ends the whole test, so the cases after a failing one do not run.
    ASSERT_EQ(run.posted.size(), 1u);
    const Posted& p = run.posted[0];
    EXPECT_EQ(p.id, c.id);
    EXPECT_EQ(p.strArg, c.strArg);
    EXPECT_EQ(p.strArg2, c.strArg2);
    EXPECT_TRUE(p.hasFuncs);
    if (c.check) c.check(p);
  }
}

// A wrong argument gives the row's failure value and posts nothing.
TEST_F(ObjectModel, WrongArgumentsPostNothing) {
  struct Case {
    const char* call;
    // The failure value depends on the method: false for most, 0 for the hex calls and
    // wrapToReturn, undefined for getString and getValue.
    const char* value;
  };
  // A few rows are not wrong arguments but members that need no request: isFound() is false and
  // isNotFound true before any find has run, and `path` is known to the script's own object. They
  // belong here because they too must leave `posted` empty.
  const Case cases[] = {
      {"d.write(5)", "false"},        {"d.write()", "false"},           {"d.isName(1)", "false"},
      {"d.hexInsert('3')", "0"},      {"d.hexDelete()", "0"},           {"d.wrapToReturn('x')", "0"},
      {"d.columnCut('3')", "false"},  {"d.columnInsertNum(1, 2, true)", "false"},
      {"d.key(5)", "false"},          {"d.key('')", "false"}, {"d.gotoLine(1)", "false"},
      {"d.gotoLine('1', 2)", "false"}, {"d.isColNum()", "false"},       {"d.insertTemplate('0')", "false"},
      {"d.isFound()", "false"},       {"d.isNotFound", "true"},         {"d.path", kSecond},
      {"Quillmark.open()", "false"},  {"Quillmark.open(1)", "false"},   {"Quillmark.open('a', 'b')", "false"},
      {"Quillmark.closeFile('a', 'x')", "false"}, {"Quillmark.saveAs('')", "false"},
      {"Quillmark.selectClipboard('3')", "false"}, {"Quillmark.getString(3)", "undefined"},
      {"Quillmark.getValue()", "undefined"}, {"Quillmark.runTool(3)", "false"},
      {"Quillmark.messageBox()", "false"},
      {"Quillmark.document[0].findReplace.find()", "false"},
      {"Quillmark.document[0].findReplace.find(3)", "false"},
      {"Quillmark.frInFiles.replace('a')", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const RunOutcome run = Eval("var d = Quillmark.document[1];", c.call);
    EXPECT_EQ(Value(run), c.value);
    EXPECT_TRUE(run.posted.empty());
  }
}

TEST_F(ObjectModel, TheTreeHoldsTheOpenDocuments) {
  // The currentPos comparison checks only that two reads in a row agree, not which value they
  // give.
  const RunOutcome run = Eval("var q = Quillmark;",
                              "[q.document.length, q.document[0].path, q.activeDocument.path, "
                              "typeof q.document[1].findReplace.find, typeof q.activeDocument.findReplace.replace, "
                              "typeof q.frInFiles.find, q.document[0].currentPos === q.document[0].currentPos].join()");
  // Starts from a std::string because two character pointers cannot be added.
  EXPECT_EQ(Value(run), wxString(std::string("2,") + kFirst + "," + kFirst + ",function,function,function,true"));
}

// Opening, creating and switching change the array and the active document's path as the
// executor's answer says.
TEST_F(ObjectModel, TheApplicationKeepsTheArrayInStep) {
  struct Case {
    // Must define `r`, which the expression below reads as its first value.
    const char* script;
    std::function<void(int, EvtData&)> answer;
    // Four values joined: what the call returned, the array's length, the path of its last entry
    // and the active document's path.
    std::string value;
  };
  // An open() answered with true takes the array from 2 to 3, and the new path is both last and
  // active. With no answer it gives false, and the length stays 2 with kFirst active. newFile()
  // and nextWindow() learn their path from the answer's text. setActive() on document[1] moves the
  // active path even when the answer makes it return false, and closeFile() leaves the length at
  // 2.
  const Case cases[] = {
      {"var r = Quillmark.open('/tmp/opened.txt');", [](int, EvtData& r) { r.result = true; },
       "true,3,/tmp/opened.txt,/tmp/opened.txt"},
      {"var r = Quillmark.open('/tmp/opened.txt');", nullptr, std::string("false,2,/tmp/Notes.txt,") + kFirst},
      // A marker names the document by the path it stood for.
      {"var r = Quillmark.open('^c');", [](int, EvtData& r) { r.result = true, r.textC = "/tmp/from-clip.txt"; },
       "true,3,/tmp/from-clip.txt,/tmp/from-clip.txt"},
      {"var r = Quillmark.newFile();", [](int, EvtData& r) { r.result = true, r.textC = "Edit2"; }, "true,3,Edit2,Edit2"},
      {"var r = Quillmark.nextWindow();", [](int, EvtData& r) { r.textC = kSecond; },
       "true,2,/tmp/Notes.txt,/tmp/Notes.txt"},
      {"var r = Quillmark.document[1].setActive();", [](int, EvtData& r) { r.number = 0; },
       "false,2,/tmp/Notes.txt,/tmp/Notes.txt"},
      {"var r = Quillmark.activeDocument.setActive();", [](int, EvtData& r) { r.number = 1; },
       std::string("true,2,/tmp/Notes.txt,") + kFirst},
      {"var r = Quillmark.closeFile(Quillmark.document[1].path);", [](int, EvtData& r) { r.result = true; },
       std::string("true,2,/tmp/Notes.txt,") + kFirst},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // `c.answer` is handed over as it is and may be null here, because the executor tests it
    // before calling.
    const RunOutcome run = Eval(c.script,
                                "[r, Quillmark.document.length, Quillmark.document[Quillmark.document.length - 1].path, "
                                "Quillmark.activeDocument.path].join()",
                                c.answer);
    EXPECT_EQ(Value(run), c.value);
  }
}

TEST_F(ObjectModel, ApplicationMethodsPostTheirRequests) {
  struct Case {
    const char* call;
    int id;
    std::function<void(EvtData&)> answer;
    const char* value;
    std::function<void(const Posted&)> check;
  };
  auto none = [](EvtData&) {};
  // The user's entry reaches the script through the request's CommonFuncs object, not through a
  // field of the record. The lambda keeps only the pointer, which is fine for the string literals
  // used below.
  auto entry = [](const char* text) {
    return [text](EvtData& r) {
      if (r.funcs) r.funcs->SetStringFnValue(wxString::FromUTF8(text));
    };
  };
  // getString and getValue post the same id and are told apart by boolVal, true for the text form.
  // getValue reads the leading number of the entry: "42abc" gives 42, "  -17" gives -17 and "abc"
  // gives 0. getString without its second argument gives undefined even though an entry was made.
  // messageBox turns its arguments into text, and selectClipboard(10) is posted like any other
  // index, its false coming from the answer.
  const Case cases[] = {
      {"Quillmark.closeFile('/a')", jsRequest::CloseFile, none, "false",
       [](const Posted& p) { EXPECT_EQ(p.strArg2, "/a"); EXPECT_EQ(p.retVal, 0); }},
      {"Quillmark.closeFile('/a', 2)", jsRequest::CloseFile, none, "false", [](const Posted& p) { EXPECT_EQ(p.retVal, 2); }},
      {"Quillmark.save()", jsRequest::SaveFile, [](EvtData& r) { r.number = 0; }, "false", nullptr},
      {"Quillmark.saveAs('/tmp/^s.txt')", jsRequest::SaveFileAs, [](EvtData& r) { r.result = true; }, "true",
       [](const Posted& p) { EXPECT_EQ(p.strArg2, "/tmp/^s.txt"); }},
      {"Quillmark.selectClipboard(10)", jsRequest::SetClipboard, [](EvtData& r) { r.number = 0; }, "false",
       [](const Posted& p) { EXPECT_EQ(p.retVal, 10); }},
      {"Quillmark.selectClipboard(3)", jsRequest::SetClipboard, [](EvtData& r) { r.number = 1; }, "true", nullptr},
      {"Quillmark.clipboardIdx", jsRequest::GetActiveCB, [](EvtData& r) { r.number = 3; }, "3", nullptr},
      {"Quillmark.messageBox(1, {})", jsRequest::MessageBox, [](EvtData& r) { r.number = 1; }, "true",
       [](const Posted& p) { EXPECT_EQ(p.strArg, "1"); EXPECT_EQ(p.strArg2, "[object Object]"); }},
      {"Quillmark.getString('Name?', 1)", jsRequest::GetString, entry("typed"), "typed",
       [](const Posted& p) { EXPECT_EQ(p.strArg, "Name?"); EXPECT_TRUE(p.boolVal); EXPECT_EQ(p.retVal, 1); }},
      {"Quillmark.getString('Name?')", jsRequest::GetString, entry("typed"), "undefined",
       [](const Posted& p) { EXPECT_EQ(p.retVal, 0); }},
      {"Quillmark.getValue('N?', 1)", jsRequest::GetString, entry("42abc"), "42",
       [](const Posted& p) { EXPECT_FALSE(p.boolVal); }},
      {"Quillmark.getValue('N?', 1)", jsRequest::GetString, entry("abc"), "0", nullptr},
      {"Quillmark.getValue('N?', 1)", jsRequest::GetString, entry("  -17"), "-17", nullptr},
      {"Quillmark.runTool('make')", jsRequest::RunTool, [](EvtData& r) { r.result = true; }, "true",
       [](const Posted& p) { EXPECT_EQ(p.strArg, "make"); }},
      {"Quillmark.insertMode()", jsRequest::InsertOvrMode, none, "true", [](const Posted& p) { EXPECT_TRUE(p.boolVal); }},
      {"Quillmark.overStrikeMode()", jsRequest::InsertOvrMode, none, "true",
       [](const Posted& p) { EXPECT_FALSE(p.boolVal); }},
      {"Quillmark.clipboardContent", jsRequest::GetClipboardData, [](EvtData& r) { r.textC = "clip"; }, "clip", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const RunOutcome run = Eval("", c.call, [&](int, EvtData& r) { c.answer(r); });
    EXPECT_EQ(Value(run), wxString::FromUTF8(c.value));
    ASSERT_EQ(run.posted.size(), 1u);
    EXPECT_EQ(run.posted[0].id, c.id);
    if (c.check) c.check(run.posted[0]);
  }
  // Assigning the clipboard text posts it without a CommonFuncs; the read-only ones post nothing.
  const RunOutcome set = Eval("Quillmark.clipboardContent = 12; Quillmark.clipboardIdx = 4; Quillmark.regexMode = 1;", "1");
  ASSERT_EQ(set.posted.size(), 1u);
  EXPECT_EQ(set.posted[0].id, jsRequest::SetClipboardData);
  EXPECT_EQ(set.posted[0].strArg, "12");
  EXPECT_FALSE(set.posted[0].hasFuncs);
}

TEST_F(ObjectModel, RegexModeFollowsTheMethodsAndReachesTheFinds) {
  // The two finds are placed between the mode changes on purpose: the first runs under perlReOn,
  // the second under unixReOn. One goes through a document and the other through frInFiles, which
  // shows that both kinds of find object read the same application-wide mode.
  const RunOutcome run =
      Eval("var q = Quillmark; var m = [];\nq.perlReOn(); m.push(q.regexMode); q.document[0].findReplace.find('a');\n"
           "q.unixReOn(); m.push(q.regexMode); q.frInFiles.find('b');\nq.qmReOn(); m.push(q.regexMode);",
           "m.join()");
  EXPECT_EQ(Value(run), "2,1,0");
  ASSERT_EQ(run.posted.size(), 2u);
  // The request does not use the numbers of `regexMode`: a mode read as 2 is posted as type 0,
  // while a mode read as 1 is posted as type 1.
  EXPECT_EQ(run.posted[0].regexType, 0);
  EXPECT_EQ(run.posted[1].regexType, 1);
}

// The option word of the find objects, bit by bit.
TEST_F(ObjectModel, FindOptionsBecomeTheRequestsBits) {
  struct Case {
    const char* setup;  // on f = document[1].findReplace
    const char* call;
    // The type separates the four kinds: 0 find, 1 find in files, 2 replace, 3 replace in files.
    // The command varies within a type: a document's replace posts 3, or 4 once replaceAll is set.
    uint32_t frType, frCommand;
    // Bits that must be on and bits that must be off. A bit in neither list is not checked.
    // Several are above 31, so the option word has to stay 64 bits wide.
    std::vector<int> set, clear;
  };
  // Bits depend on combinations, not just single properties. Mode 2 sets bit 32 for a find, but
  // with selectText a replace sets 24 and 21 instead. matchCase = 1 leaves bit 2 off, because a
  // number is not taken for true. displayLinesDoNotMatch and reverseSearch exclude each other and
  // the later assignment wins: the same two lines in the other order give bit 33 in place of 46.
  const Case cases[] = {
      {"", "f.find('x')", 0, 1, {14}, {17, 24, 32, 41, 2, 3, 4}},
      {"f.searchDown = false; f.matchCase = true; f.regExp = true; f.matchWord = true;", "f.find('x')", 0, 1,
       {14, 17, 2, 3, 4}, {}},
      {"f.mode = 1;", "f.find('x')", 0, 1, {24}, {32}},
      {"f.mode = 2;", "f.find('x')", 0, 1, {32}, {24}},
      {"f.replaceAll = true;", "f.replace('a', 'b')", 2, 4, {20, 21}, {24, 32}},
      {"", "f.replace('a', 'b')", 2, 3, {20}, {21}},
      {"f.selectText = true; f.mode = 2;", "f.replace('a', 'b')", 2, 3, {24, 21}, {32}},
      {"f.replaceInAllOpen = true;", "f.replace('a', 'b')", 2, 3, {}, {24, 32, 21}},
      {"f.replaceInAllOpen = true; f.mode = 1;", "f.replace('a', 'b')", 2, 3, {32, 21}, {24}},
      {"f.preserveCase = true;", "f.replace('a', 'b')", 2, 3, {7}, {}},
      {"f.matchCase = 1;", "f.find('x')", 0, 1, {}, {2}},
      {"i.filesToSearch = 7;", "i.find('x')", 1, 5, {11}, {8}},
      {"i.filesToSearch = 2; i.searchSubs = true; i.useOutputWindow = true; i.ignoreHiddenSubs = true;",
       "i.find('x')", 1, 5, {34, 0, 1, 40}, {8}},
      {"i.displayLinesDoNotMatch = true; i.reverseSearch = true;", "i.find('x')", 1, 5, {46}, {33}},
      {"i.reverseSearch = true; i.displayLinesDoNotMatch = true;", "i.find('x')", 1, 5, {33}, {46}},
      {"i.logChanges = true; i.preserveCase = true; i.useOutputWindow = true;", "i.replace('a', 'b')", 3, 4,
       {5, 7, 8}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setup) + c.call);
    // Declares both find objects for every case, so a setup can use `f` or `i` freely. The call is
    // made in the prelude and only its result is written.
    const RunOutcome run = Eval(std::string("var f = Quillmark.document[1].findReplace, i = Quillmark.frInFiles;\n") +
                                    c.setup + "\nvar r = " + c.call + ";",
                                "r");
    // No answer is passed, so this true does not depend on the executor setting anything.
    EXPECT_EQ(Value(run), "true");
    ASSERT_EQ(run.posted.size(), 1u);
    const Posted& p = run.posted[0];
    EXPECT_TRUE(p.find);
    EXPECT_EQ(p.frType, c.frType);
    EXPECT_EQ(p.frCommand, c.frCommand);
    EXPECT_EQ(p.frState, 2u);
    EXPECT_FALSE(p.frSelect);
    // Names the bit on failure, since the trace shows only the setup and the call.
    for (int bit : c.set) EXPECT_TRUE(p.HasBit(bit)) << "bit " << bit;
    for (int bit : c.clear) EXPECT_FALSE(p.HasBit(bit)) << "bit " << bit;
  }
}

TEST_F(ObjectModel, FindRequestsCarryTheirTextsAndTheDocument) {
  // Posts three requests in a fixed order, a find and a replace on the document and then a replace
  // in files, which the indexes below rely on. The expression reads some properties back to show
  // that they keep what was assigned.
  const RunOutcome run = Eval(
      "var f = Quillmark.document[1].findReplace; f.searchInColumn = true; f.fromCol = 5; f.toCol = 10;\n"
      "f.find('needle'); f.replace('old', 'new');\n"
      "var i = Quillmark.frInFiles; i.directoryStart = '/src'; i.searchInFilesTypes = '*.h';\n"
      "i.replace('a', 'b');",
      "[i.directoryStart, i.searchInFilesTypes, f.fromCol, f.searchInColumn].join()");
  EXPECT_EQ(Value(run), "/src,*.h,5,true");
  ASSERT_EQ(run.posted.size(), 3u);
  EXPECT_EQ(run.posted[0].findText, "needle");
  EXPECT_EQ(run.posted[0].replaceText, "");
  EXPECT_EQ(run.posted[0].findDocPath, kSecond);
  // Bit 41 comes from searchInColumn; it is off for a find with default options. The two columns
  // travel beside it in fields of their own.
  EXPECT_TRUE(run.posted[0].HasBit(41));
  EXPECT_EQ(run.posted[0].startColumn, 5);
  EXPECT_EQ(run.posted[0].endColumn, 10);
  EXPECT_EQ(run.posted[1].replaceText, "new");
  EXPECT_EQ(run.posted[2].folders, "/src");
  EXPECT_EQ(run.posted[2].fileFilter, "*.h");
  // A replace in files belongs to no document, so its path stays empty, unlike the two requests
  // made through document[1].
  EXPECT_EQ(run.posted[2].findDocPath, "");
}

// A find leaves its outcome in its document; a replace leaves it alone.
TEST_F(ObjectModel, TheFoundFlagBelongsToTheDocument) {
  // The answer reports success just when the searched text is "x", so find('x') succeeds and
  // find('z') fails.
  const RunOutcome run = Eval(
      "var d = Quillmark.document[1], f = d.findReplace, r = [];\n"
      "f.find('x'); r.push(d.isFound(), d.isNotFound);\n"
      "f.replace('x', 'y'); r.push(d.isFound());\n"
      "f.find('z'); r.push(d.isFound(), d.isNotFound, Quillmark.document[0].isFound());",
      "r.join()", [](int, EvtData& record) { record.result = record.request.GetUnicodeFindString() == L"x"; });
  // The first two values follow find('x'), the third follows the replace, and the fourth and fifth
  // follow find('z'), where the pair has flipped. The last is document[0], which was never
  // searched and still says false.
  EXPECT_EQ(Value(run), "true,false,true,false,true,false");
}

// A method taken to another object is the script's error, with its line.
TEST_F(ObjectModel, AMethodOnAnotherObjectFailsTheScript) {
  const char* sources[] = {
      "var find = Quillmark.document[0].findReplace.find;\n\nfind.call({}, 'x');\n",
      "var find = Quillmark.frInFiles.replace;\n\nfind.call(Quillmark.document[0], 'x', 'y');\n",
      "var open = Quillmark.open;\n\nopen.call(Quillmark.document[0], '/x');\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    // Runs the source directly, because the script is meant to fail and Eval's closing write would
    // have no value to report.
    const RunOutcome run = RunSource(source);
    EXPECT_TRUE(run.err.error);
    EXPECT_EQ(run.err.lineNo, 3u);
    // The receiver has to be rejected before anything is posted, not after the executor has acted.
    EXPECT_TRUE(run.posted.empty());
  }
}

}  // namespace
