// The view's edit pipeline, typing keys and auto-indent on small files: bookmarks around removed
// and inserted line terminators, ranges capped at the file size, failed writes, zeros, several
// carets as one undo step, virtual space, Return over a selection beyond the segment, the
// indentation of a new line, Tab and Shift+Tab, and keyword case.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/defs.h>

#include "UnicodeConverter.h"
#include "ViewEditFakes.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

std::vector<long long> Lines(const std::vector<BOOKMARK>& marks) {
  std::vector<long long> out;
  for (const BOOKMARK& b : marks) out.push_back(b.line);
  return out;
}

std::vector<BOOKMARK> Marks(std::initializer_list<long long> lines) {
  std::vector<BOOKMARK> out;
  for (long long l : lines) {
    BOOKMARK b;
    b.line = l;
    out.push_back(b);
  }
  return out;
}

// Lines "L0".."L9", each with its terminator.
std::string TenLines() {
  std::string s;
  for (int i = 0; i < 10; ++i) s += "L" + std::to_string(i) + "\n";
  return s;
}

TEST(ViewEditCases, BookmarksFollowRemovedAndInsertedTerminators) {
  struct Case {
    const char* what;
    long long start, end;  // file range replaced
    const wchar_t* text;
    std::vector<long long> after;
  };
  // Bookmarks on lines 2, 3, 4, 5 and 8; each line is 3 bytes.
  const Case cases[] = {
      // Three terminators after line 2 removed (from inside line 2 to inside line 5): 2 stays,
      // 3 and 4 go, 5 joins 2, 8 moves up by three.
      {"join 2..5", 7, 16, L"", {2, 2, 5}},
      {"insert two at a line start", 6, 6, L"a\nb\n", {4, 5, 6, 7, 10}},
      {"insert two inside a line", 7, 7, L"a\nb\n", {2, 5, 6, 7, 10}},
      {"no terminators", 7, 8, L"xyz", {2, 3, 4, 5, 8}},
  };
  for (const Case& c : cases) {
    CasesFixture f(TenLines());
    f.Core().Data(0).bookmarks = Marks({2, 3, 4, 5, 8});
    ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, c.text, static_cast<long long>(wcslen(c.text)), false, false, false,
                                             c.start, c.end, false, 0, false))
        << c.what;
    EXPECT_EQ(Lines(f.Core().Data(0).bookmarks), c.after) << c.what;
  }
}

TEST(ViewEditCases, SharedBookmarksMoveWithEditsInTheSecondPane) {
  for (bool independent : {false, true}) {
    CasesFixture f(TenLines());
    EditPaneCtrl second;
    f.Host().independentBookmarks = independent;
    ASSERT_EQ(f.Core().AddPane(&second, 1), 1);
    f.Core().NewFilePosOnPane(1, 0, qmScreenTop, true, false, 0);
    f.Core().Data(0).bookmarks = Marks({5});
    f.Core().Data(1).bookmarks = Marks({5});
    f.Core().SetActivePane(1);
    ASSERT_TRUE(f.Core().ReplaceSelectOnPane(1, L"\n", 1, false, false, false, 0, 0, false, 0, false));
    EXPECT_EQ(Lines(f.Core().Data(0).bookmarks), std::vector<long long>{independent ? 5 : 6}) << independent;
    EXPECT_EQ(Lines(f.Core().Data(1).bookmarks), std::vector<long long>{independent ? 6 : 5}) << independent;
  }
}

TEST(ViewEditCases, RangesAreCappedAtTheFileSize) {
  CasesFixture f("abc\ndef\n");
  ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"Z", 1, false, false, false, 6, 1000, false, 0, false));
  EXPECT_EQ(f.Saved(), "abc\ndeZ");
  // A copy only changes nothing and gives the capped start.
  EXPECT_EQ(f.Core().FileCutCopyPasteOnPane(0, 500, 900, false, true, false, nullptr, 0), 7);
  EXPECT_EQ(f.Saved(), "abc\ndeZ");
}

TEST(ViewEditCases, FailedWritesChangeNothingAndKeepNoUndoStep) {
  // Through the file: an insert longer than twice the read size, and a range beyond the segment.
  for (int way = 0; way < 2; ++way) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
    CasesFixture f(text, 2);
    f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 2000;
    f.Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    const long long undoEnd = f.doc.undoEnd;
    f.doc.failWrites = true;
    const std::wstring big(5000, L'q');
    const bool done = way == 0 ? f.Core().ReplaceSelectOnPane(0, big.c_str(), 5000, false, false, false, 10, 10, false,
                                                             0, false)
                               : f.Core().ReplaceSelectOnPane(0, L"x", 1, false, false, false, 20000, 20010, false, 0,
                                                              false);
    EXPECT_FALSE(done) << way;
    EXPECT_EQ(f.doc.undoEnd, undoEnd) << way;
    ASSERT_FALSE(f.Host().errors.empty()) << way;
    EXPECT_EQ(f.Host().errors.back(), L"File read/write error") << way;
    f.doc.failWrites = false;
    EXPECT_EQ(f.Saved(), text) << way;
    EXPECT_FALSE(f.doc.IsModified()) << way;
  }
}

// A write through the file that fails leaves the folds and the bookmarks on the lines they
// were on: the lines did not change. 3000 lines "line N"; the pane reads 2000 bytes at a time.
TEST(ViewEditCases, FailedWritesThroughTheFileLeaveFoldsAndBookmarks) {
  std::wstring manyLines;
  for (int i = 0; i < 600; ++i) manyLines += L"new line\n";
  struct Case {
    const char* what;
    long long start, end;
    std::wstring text;
  } cases[] = {
      {"600 lines put in at the top, too long for the control", 10, 10, manyLines},
      {"lines removed beyond the segment", 20000, 20100, L"x"},
      {"lines removed and put in beyond the segment", 20000, 20100, L"a\nb\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\n";
    CasesFixture f(text);
    f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 2000;
    f.Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
    const qmHiddenRanges folds{{2500, 2510}, {2900, 2910}};
    f.doc.hiddenLines.Assign(folds);
    f.Core().Data(0).bookmarks = Marks({2, 2600, 2990});
    f.doc.failWrites = true;
    EXPECT_FALSE(f.Core().ReplaceSelectOnPane(0, c.text.c_str(), (long long)c.text.size(), false, false, false,
                                              c.start, c.end, false, 0, false));
    f.doc.failWrites = false;
    EXPECT_EQ(f.doc.hiddenLines.Ranges(), folds);
    EXPECT_EQ(Lines(f.Core().Data(0).bookmarks), (std::vector<long long>{2, 2600, 2990}));
    EXPECT_EQ(f.Saved(), text);
  }
}

TEST(ViewEditCases, FailedWriteBackKeepsTheSegmentEditsAndStopsTheRead) {
  CasesFixture f("abc\ndef\n");
  ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"XY", 2, false, false, false, 1, 2, false, 0, false));
  f.doc.failWrites = true;
  EXPECT_FALSE(f.Host().UpdateFile());
  EXPECT_TRUE(f.Ctrl().modified);
  EXPECT_EQ(f.Segment(), L"aXYc\ndef\n");
  // A segment read needs the write-back first: it does not replace the edited text.
  EXPECT_FALSE(f.Core().ReadSegmentOnPane(0, 0, 100));
  EXPECT_EQ(f.Segment(), L"aXYc\ndef\n");
  f.doc.failWrites = false;
  EXPECT_EQ(f.Saved(), "aXYc\ndef\n");
  EXPECT_FALSE(f.Ctrl().modified);
}

TEST(ViewEditCases, ZerosReachTheFileAlikeOnBothPaths) {
  for (bool allow : {false, true}) {
    for (bool throughFile : {false, true}) {
      CasesFixture f("abcdef");
      f.Host().allowZeros = allow;
      if (throughFile) f.Core().Data(0).segReadSize = 1;  // every insert is longer than the bound
      const wchar_t text[] = {L'1', 0, L'2'};
      ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, text, 3, false, false, false, 3, 3, false, 0, false));
      EXPECT_EQ(f.Saved(), allow ? std::string("abc1 2def") : std::string("abc1\0" "2def", 9))
          << allow << throughFile;
    }
  }
}

// Texts through the file with and without zeros (a text without one is written from where the
// caller holds it, one with a zero from the edited copy), with and without an ASCII lead that
// is narrowed apart from the rest, give the bytes the control's path gives, the caller's text
// stays as it was, and undo and redo give back each file.
TEST(ViewEditCases, TextsThroughTheFileWithAndWithoutZerosEqualTheControlsPath) {
  const std::wstring texts[] = {L"12345", std::wstring(L"1\0" L"2", 3), std::wstring(L"xyz\0", 4),
                                std::wstring(L"\0q", 2), L"\u00e9\u20ac\U0001F600 x", std::wstring(3000, L'w'),
                                L"ab\ncd\r\nef\n",
                                // An ASCII lead and what follows it: another character, a 0, a
                                // stand-in of an undecodable byte; and none.
                                std::wstring(40, L'a') + L"\u00e9tude", std::wstring(17, L'b') + L"\U0001F600",
                                std::wstring(L"xy\0", 3) + std::wstring(20, L'c'),
                                L"abc" + std::wstring(1, wchar_t(0xDC80)) + L"d", L"\u00ff" + std::wstring(30, L'z')};
  for (bool allow : {false, true}) {
    for (const std::wstring& text : texts) {
      std::string saved[2];
      for (bool throughFile : {false, true}) {
        SCOPED_TRACE(std::to_string(allow) + " " + std::to_string(throughFile) + " length " +
                     std::to_string(text.size()));
        CasesFixture f("abcdef\nghi\n");
        f.Host().allowZeros = allow;
        if (throughFile) f.Core().Data(0).segReadSize = 1;
        const std::wstring held = text;
        ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, held.data(), (long long)held.size(), false, false, false, 2, 5,
                                                 false, 0, false));
        EXPECT_TRUE(held == text);
        saved[throughFile] = f.Saved();
        f.doc.RestoreUndo(f.Undo());
        EXPECT_EQ(f.Saved(), "abcdef\nghi\n");
        f.doc.EditRedo(f.Undo());
        EXPECT_EQ(f.Saved(), saved[throughFile]);
      }
      EXPECT_EQ(saved[0], saved[1]) << allow << " length " << text.size();
      // Where zeros are kept, the converter's bytes for the whole text.
      if (!allow) EXPECT_EQ(saved[1], "ab" + FromUnicode(text, qmENCODING_UTF8) + "f\nghi\n") << text.size();
    }
  }
}

TEST(ViewEditCases, ThreeCaretsTypeOneUndoStep) {
  CasesFixture f("one\ntwo\nthree\n");
  f.Select(0, 0);
  ASSERT_TRUE(f.Core().AddCaretOnPane(0, 4, 4, true));
  ASSERT_TRUE(f.Core().AddCaretOnPane(0, 8, 8, true));
  ASSERT_EQ(f.Core().Data(0).numCarets, 3);
  ASSERT_TRUE(f.Core().ProcessCharMulti(L'>', false));
  EXPECT_EQ(f.Saved(), ">one\n>two\n>three\n");
  f.doc.RestoreUndo(f.Undo());
  EXPECT_EQ(f.Saved(), "one\ntwo\nthree\n");
  f.doc.EditRedo(f.Undo());
  EXPECT_EQ(f.Saved(), ">one\n>two\n>three\n");
}

// A segment can hold more text than twice the read size (lines read whole, sizes lowered after
// the read). An edit at several carets there must still reach every caret as one undo step.
TEST(ViewEditCases, SeveralCaretsInASegmentLargerThanTheEditBound) {
  struct Case {
    const char* what;
    int key;  // 0: type '>'; -1: insert "ab"
  };
  const Case cases[] = {
      {"typed", 0}, {"inserted", -1}, {"Return", WXK_RETURN}, {"Backspace", WXK_BACK}, {"Delete", WXK_DELETE},
  };
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(1000 + i) + "\n";  // 10 bytes a line
  const long long spots[] = {100 * 10 + 2, 150 * 10 + 2, 250 * 10 + 2};  // inside lines 100, 150, 250
  for (const Case& c : cases) {
    CasesFixture f(text);
    ASSERT_GE(f.Core().Data(0).fileEndPos, static_cast<long long>(text.size())) << c.what;
    f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 100;
    f.Select(spots[0], spots[0]);
    for (size_t i = 1; i < 3; ++i) ASSERT_TRUE(f.Core().AddCaretOnPane(0, spots[i], spots[i], true)) << c.what;
    ASSERT_EQ(f.Core().Data(0).numCarets, 3) << c.what;
    if (c.key == 0)
      EXPECT_TRUE(f.Core().ProcessCharMulti(L'>', false)) << c.what;
    else if (c.key == -1)
      f.Core().InsertChars(L"ab", 2);
    else
      f.Core().ProcessKey(c.key, false, false, false);
    std::string want = text;
    for (size_t i = 3; i-- > 0;) {
      const size_t at = size_t(spots[i]);
      if (c.key == 0) want.insert(at, ">");
      else if (c.key == -1) want.insert(at, "ab");
      else if (c.key == WXK_RETURN) want.insert(at, "\n");
      else if (c.key == WXK_BACK) want.erase(at - 1, 1);
      else want.erase(at, 1);
    }
    EXPECT_EQ(f.Saved(), want) << c.what;
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), text) << c.what;
  }
}

TEST(ViewEditCases, KeysOfOneCaret) {
  struct Case {
    const char* what;
    const char* text;
    long long anchor, caret, pad;
    int key;  // 0: type 'x'
    const char* after;
    qmFileEOL eol = qmEOL_LF;
  };
  const Case cases[] = {
      {"Backspace after CR LF takes both", "ab\r\ncd", 4, 4, 0, WXK_BACK, "abcd", qmEOL_CRLF},
      {"Delete at CR LF takes both", "ab\r\ncd", 2, 2, 0, WXK_DELETE, "abcd", qmEOL_CRLF},
      {"Return types the document's terminator", "ab\r\ncd", 1, 1, 0, WXK_RETURN, "a\r\nb\r\ncd", qmEOL_CRLF},
      {"Delete in virtual space at column 12 joins there", "abcde\nfghij\n", 5, 5, 7, WXK_DELETE,
       "abcde       fghij\n"},
      {"typing in virtual space pads first", "ab\ncd", 2, 2, 3, 0, "ab   x\ncd"},
      {"Backspace in virtual space changes no text", "ab\ncd", 2, 2, 3, WXK_BACK, "ab\ncd"},
      {"Backspace over a selection", "abcdef", 1, 4, 0, WXK_BACK, "aef"},
      {"typing over a selection", "abcdef", 4, 1, 0, 0, "axef"},
      {"Backspace at the file start", "ab", 0, 0, 0, WXK_BACK, "ab"},
      {"Delete at the file end", "ab", 2, 2, 0, WXK_DELETE, "ab"},
  };
  for (const Case& c : cases) {
    CasesFixture f(c.text, 1, c.eol);
    f.Core().SetSelectPosOnPane(0, std::min(c.anchor, c.caret), std::max(c.anchor, c.caret), c.anchor <= c.caret,
                                false, false, true, true);
    f.Ctrl().list[0].pad = c.pad;
    if (c.key == 0)
      f.Core().ProcessChar(L'x', false, false, 0);
    else
      f.Core().ProcessKey(c.key, false, false, false);
    EXPECT_EQ(f.Saved(), c.after) << c.what;
    f.UndoAll();
    EXPECT_EQ(f.Saved(), c.text) << c.what;
  }
}

// "a", a lone high surrogate and "b" in UTF-16LE: the surrogate's two bytes stand in the text one
// by one. An edit at the byte between them must not shift the rest of the file by a byte.
TEST(ViewEditCases, EditsBetweenTheBytesOfAnInvalidUtf16UnitKeepTheAlignment) {
  const std::string text("a\0\0\xD8" "b\0", 6);
  struct Case {
    const char* what;
    long long anchor, caret;
    int key;  // 0: type 'x'; -1: insert "yz" through the file
    std::string after;
  };
  const Case cases[] = {
      {"typed between the bytes goes before the unit", 3, 3, 0, std::string("a\0x\0\0\xD8" "b\0", 8)},
      {"an insert through the file goes before the unit", 3, 3, -1, std::string("a\0y\0z\0\0\xD8" "b\0", 10)},
      {"Backspace between the bytes takes the unit", 3, 3, WXK_BACK, std::string("a\0b\0", 4)},
      {"Backspace after the unit takes all of it", 4, 4, WXK_BACK, std::string("a\0b\0", 4)},
      {"Delete between the bytes takes the unit", 3, 3, WXK_DELETE, std::string("a\0b\0", 4)},
      {"typing over a selection from between the bytes", 3, 6, 0, std::string("a\0x\0", 4)},
  };
  for (const Case& c : cases) {
    CasesFixture f(text, 1, qmEOL_LF, qmENCODING_UTF16LE);
    f.Select(c.anchor, c.caret);
    if (c.key == 0) {
      f.Core().ProcessChar(L'x', false, false, 0);
    } else if (c.key == -1) {
      f.Core().Data(0).segReadSize = 1;  // longer than the bound: written straight into the file
      ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"yz", 2, false, false, false, 3, 3, false, 0, false)) << c.what;
    } else {
      f.Core().ProcessKey(c.key, false, false, false);
    }
    EXPECT_EQ(f.Saved(), c.after) << c.what;
    f.UndoAll();
    EXPECT_EQ(f.Saved(), text) << c.what;
  }
}

// A removed range read back from the file for its undo step ends in the lead bytes of a
// character it does not complete: undo puts back exactly those bytes, nothing of what follows.
TEST(ViewEditCases, UndoOfARangeEndingInCutLeadBytesOutsideTheSegment) {
  for (const char* cut : {"\xC3", "\xE4\xB8", "\xF0\x9F\x98"}) {
    std::string text = std::string("ab") + cut + "}cd\n";
    const long long removed = static_cast<long long>(text.size()) - 4;
    for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\n";
    CasesFixture f(text);
    f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 200;
    f.Core().NewFilePosOnPane(0, static_cast<long long>(text.size()) - 10, qmScreenTop, true, false, 0);
    ASSERT_FALSE(f.Core().IsFileRangeInSegmentOnPane(0, 0, removed)) << cut;
    f.Select(0, removed);
    f.Core().ProcessKey(WXK_DELETE, false, false, false);
    EXPECT_EQ(f.Saved(), text.substr(size_t(removed))) << cut;
    f.UndoAll();
    EXPECT_EQ(f.Saved(), text) << cut;
  }
}

TEST(ViewEditCases, ReadOnlyDocumentsRefuseEveryEdit) {
  CasesFixture f("abc");
  f.doc.SetDiskFileName(wxString::FromUTF8(f.path));
  f.doc.SetReadOnly(true, false);
  ASSERT_TRUE(f.doc.IsReadOnly());
  EXPECT_FALSE(f.Core().ProcessChar(L'x', false, false, 0));
  EXPECT_TRUE(f.Core().ProcessKey(WXK_BACK, false, false, false));
  EXPECT_FALSE(f.Core().ReplaceSelectOnPane(0, L"z", 1, false, false, false, 0, 1, false, 0, false));
  f.doc.SetReadOnly(false, false);
  EXPECT_EQ(f.Saved(), "abc");
  EXPECT_EQ(f.doc.undoEnd, 0);
}

TEST(ViewEditCases, ReturnReplacesASelectionReachingBeyondTheSegment) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "row " + std::to_string(i) + "\n";
  CasesFixture f(text, 2);
  f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 1000;
  f.Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  ASSERT_LT(f.Core().Data(0).fileEndPos, 12000);
  f.Select(2, 12000);
  f.Core().ProcessKey(WXK_RETURN, false, false, false);
  EXPECT_EQ(f.Saved(), text.substr(0, 2) + "\n" + text.substr(12000));
  EXPECT_EQ(f.Core().Data(0).caretPos, 3);
  f.UndoAll();
  EXPECT_EQ(f.Saved(), text);
}

TEST(ViewEditCases, ReturnIndentsTheNewLine) {
  struct Case {
    const char* what;
    const char* text;
    long long caret;
    bool highlighted, autoIndent, useSpaces;
    const char* after;
  };
  const Case cases[] = {
      {"one step more after an open brace", "    if (x) {\n", 12, true, true, false, "    if (x) {\n    \t\n"},
      {"the step in spaces", "    if (x) {\n", 12, true, true, true, "    if (x) {\n        \n"},
      {"no step without highlighting", "    if (x) {\n", 12, false, true, false, "    if (x) {\n    \n"},
      {"indentation cut to the caret", "        x\n", 3, true, true, false, "   \n        x\n"},
      {"Auto Indent off", "    a\n", 5, true, false, false, "    a\n\n"},
  };
  for (const Case& c : cases) {
    CasesFixture f(c.text);
    f.Host().highlighted = c.highlighted;
    f.Host().autoIndent = c.autoIndent;
    qmViewTypeSettings settings;
    settings.useSpaces = c.useSpaces;
    settings.indentSpaces = 4;
    f.Core().ApplyTypeSettingsOnPane(0, settings);
    f.Select(c.caret, c.caret);
    f.Core().ProcessKey(WXK_RETURN, false, false, false);
    EXPECT_EQ(f.Saved(), c.after) << c.what;
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), c.text) << c.what << ": one undo step";
  }
}

TEST(ViewEditCases, TabAndShiftTab) {
  qmViewTypeSettings spaces;
  spaces.useSpaces = true;
  spaces.indentSpaces = 4;
  qmViewTypeSettings tabs;
  tabs.tabStops = {4};
  {
    // Spaces to the next multiple of the indent width: two at column 6.
    CasesFixture f("abcdef\n");
    f.Core().ApplyTypeSettingsOnPane(0, spaces);
    f.Select(6, 6);
    f.Core().ProcessKey(WXK_TAB, false, false, false);
    EXPECT_EQ(f.Saved(), "abcdef  \n");
  }
  {
    // Shift+Tab at column 10 moves the caret to column 8; the text stays.
    CasesFixture f("abcdefghijkl\n");
    f.Core().ApplyTypeSettingsOnPane(0, tabs);
    f.Select(10, 10);
    f.Core().ProcessKey(WXK_TAB, true, false, false);
    EXPECT_EQ(f.Core().Data(0).caretPos, 8);
    EXPECT_EQ(f.Saved(), "abcdefghijkl\n");
    EXPECT_EQ(f.doc.undoEnd, 0);
  }
  {
    // Tab over three whole lines indents each, Shift+Tab takes the step away again.
    CasesFixture f("a\nb\nc\nd\n");
    f.Core().ApplyTypeSettingsOnPane(0, tabs);
    f.Select(0, 6);
    f.Core().ProcessKey(WXK_TAB, false, false, false);
    EXPECT_EQ(f.Saved(), "\ta\n\tb\n\tc\nd\n");
    f.Select(0, 9);
    f.Core().ProcessKey(WXK_TAB, true, false, false);
    EXPECT_EQ(f.Saved(), "a\nb\nc\nd\n");
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), "\ta\n\tb\n\tc\nd\n");
  }
}

TEST(ViewEditCases, KeywordCaseWithOneUndo) {
  // The first loaded language has index 0; only -1 means the document has no language.
  for (long long language : {0LL, 3LL}) {
    SCOPED_TRACE(language);
    CasesFixture f("x\n");
    f.Host().correctSyntax = true;
    f.Host().syntaxType = language;
    f.Host().keywords = {{L"begin", L"Begin"}};
    f.Select(0, 0);
    for (wchar_t ch : std::wstring(L"begin ")) f.Core().ProcessChar(ch, false, false, 0);
    EXPECT_EQ(f.Saved(), "Begin x\n");
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), "beginx\n");
    // Not a keyword, or "Correct Syntax" off: the word stays as typed.
    f.Host().correctSyntax = false;
    f.Select(0, 0);
    for (wchar_t ch : std::wstring(L"begin ")) f.Core().ProcessChar(ch, false, false, 0);
    EXPECT_EQ(f.Saved(), "begin beginx\n");
  }
  CasesFixture plain("x\n");
  plain.Host().correctSyntax = true;
  plain.Host().syntaxType = -1;
  plain.Host().keywords = {{L"begin", L"Begin"}};
  plain.Select(0, 0);
  for (wchar_t ch : std::wstring(L"begin ")) plain.Core().ProcessChar(ch, false, false, 0);
  EXPECT_EQ(plain.Saved(), "begin x\n");
}

// A document in any language, the first loaded one (index 0) included, keeps its line-numbered
// lists in step with an edit that adds lines; a document without a language and with nothing
// numbered by lines skips the bookkeeping.
TEST(ViewEditCases, LineShiftsReachTheFunctionListForEveryLanguage) {
  const struct {
    long long language;
    bool told;
  } rows[] = {{0, true}, {2, true}, {-1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    CasesFixture f("a\nb\nc\n");
    f.Host().syntaxType = row.language;
    f.Select(2, 2);
    f.Core().ProcessChar(L'x', false, false, 0);
    f.Core().ProcessReturn(false, 0);
    ASSERT_EQ(f.Saved(), "a\nx\nb\nc\n");
    if (row.told) {
      // The typed character shifts nothing; the line break shifts the lines below line 1 by one.
      ASSERT_EQ(f.Host().functionListShifts.size(), 2u);
      EXPECT_EQ(f.Host().functionListShifts[0].second, 0);
      EXPECT_EQ(f.Host().functionListShifts[1], std::make_pair(1LL, 1LL));
    } else {
      EXPECT_TRUE(f.Host().functionListShifts.empty());
    }
  }
}

TEST(ViewEditCases, LineIndexIsPatchedByTheWriteBack) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\n" : " some more words\n");
  CasesFixture f(text);
  f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 1500;
  f.Core().NewFilePosOnPane(0, 3000, qmScreenTop, true, false, 0);
  qmLineIndex& index = f.doc.GetLineIndex();
  ASSERT_TRUE(index.ParseContent(0));
  ASSERT_EQ(index.GetLineInfo()->step, 1);
  const long long at = f.Core().Data(0).fileStartPos + 40;
  ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"a\nb\n\nc", 6, false, false, false, at, at + 30, false, 0, false));
  ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"", 0, false, false, false, at + 100, at + 140, false, 0, false));
  const std::string saved = f.Saved();
  ASSERT_NE(index.GetLineInfo(), nullptr);
  long long line = 1;
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] == '\n') EXPECT_EQ(index.GetOffsetOfLine(line++, false), static_cast<long long>(i + 1));
  EXPECT_EQ(index.GetLineInfo()->lineCount, line - 1);
}

// A replacement over several lines at the top of a small segment (read size 64), in the control
// or through the file, then undo and redo: every line start the view gives must be where the
// file has it, far below the edit too. Lines inside the removed text must not linger in the line
// index.
TEST(ViewEditCases, LineStartsAfterAMultiLineReplacementAndItsUndo) {
  struct Case {
    const char* what;
    long long segmentAt;  // file position the pane shows before the edit
    int lastLine;         // lines 0..lastLine are replaced, terminators included
    const wchar_t* text;
    bool throughFile = false;
  };
  const Case cases[] = {
      {"fewer lines", 0, 8, L"one\ntwo\n"},
      {"more lines", 0, 8, L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n"},
      {"no lines", 0, 8, L"joined"},
      {"nothing", 0, 8, L""},
      {"segment far below", 1500, 8, L"one\ntwo\n"},
      {"segment on the edit's end", 60, 8, L"x\n"},
      {"fewer lines through the file", 0, 8, L"one\ntwo\n", true},
      {"more lines through the file", 0, 8, L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n", true},
      {"inside lines through the file", 0, 3, L"p\nq", true},
  };
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " text\n";
  auto lineStart = [](const std::string& s, long long line) {
    long long at = 0;
    for (long long l = 0; l < line; ++l) at = static_cast<long long>(s.find('\n', size_t(at))) + 1;
    return at;
  };
  for (const Case& c : cases) {
    CasesFixture f(text);
    f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 64;
    f.Core().NewFilePosOnPane(0, c.segmentAt, qmScreenTop, true, false, 0);
    const long long end = lineStart(text, c.lastLine + 1);
    if (c.throughFile) f.Core().Data(0).segReadSize = 1;  // every edit is longer than the bound
    ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, c.text, static_cast<long long>(wcslen(c.text)), false, false, false,
                                             0, end, false, 0, false))
        << c.what;
    const auto checkLines = [&](const std::string& when) {
      const std::string saved = f.Saved();
      long long line = 0;
      for (size_t i = 0; i <= saved.size(); ++i)
        if (i == 0 || saved[i - 1] == '\n') {
          ASSERT_EQ(f.Core().GetOffsetOfLineOnPane(0, line), static_cast<long long>(i))
              << c.what << ", " << when << ", line " << line;
          ++line;
        }
    };
    checkLines("edited");
    f.doc.RestoreUndo(f.Undo());
    ASSERT_EQ(f.Saved(), text) << c.what;
    checkLines("undone");
    f.doc.EditRedo(f.Undo());
    checkLines("redone");
  }
}

}  // namespace
