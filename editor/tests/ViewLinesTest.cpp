// The view's navigation and line commands on small files: select all and the ends of the file,
// line deletion, moving and duplicating lines at the file's last line with and without its
// terminator, deleting to a line's ends, paragraph moves at both ends of the file, and undo of
// each line command back to the original file.
#include <gtest/gtest.h>

#include "ViewEditFakes.h"

namespace {

// Lines "L0".."L199", each with its terminator.
std::string NumberedLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "L" + std::to_string(i) + "\n";
  return s;
}

TEST(ViewLines, SelectAllLeavesTheCaretAtTheTopAndThePaneWhereItIs) {
  const std::string text = NumberedLines(400);
  CasesFixture f(text);
  f.Ctrl().lpp = 20;
  const long long far = static_cast<long long>(text.find("L300\n"));
  // The pane is first scrolled well down the file, because the last check proves nothing if the
  // pane already stands at the top.
  f.Core().NewFilePosOnPane(0, far, qmScreenTop, false, false, 0);
  const long long firstVisible = f.Core().FileFirstVisLinePosOnPane(0);
  ASSERT_GT(firstVisible, 0);
  f.Core().SelectAll();
  const qmViewData& d = f.Core().Data(0);
  EXPECT_EQ(d.selStart, 0);
  EXPECT_EQ(d.selEnd, static_cast<long long>(text.size()));
  EXPECT_EQ(d.caretPos, 0);
  EXPECT_EQ(f.Core().FileFirstVisLinePosOnPane(0), firstVisible);
}

TEST(ViewLines, BottomOfFileExtendsFromTheAnchorOrTheCaret) {
  // Ten lines of three bytes each give a size of 30, and the offsets 3, 6 and 9 used below are the
  // starts of L1, L2 and L3.
  const std::string text = NumberedLines(10);
  const long long size = static_cast<long long>(text.size());
  {
    CasesFixture f(text);
    // With the caret before the anchor, the selection's start (3) and its anchor (6) differ, so
    // the check below tells which of the two the extension keeps.
    f.Core().SetSelectPosOnPane(0, 3, 6, false, true, false, true, true);  // anchor 6, caret 3
    f.Core().BottomOfFile(true);
    const qmViewData& d = f.Core().Data(0);
    EXPECT_EQ(d.selAnchor, 6);
    EXPECT_EQ(d.caretPos, size);
  }
  {
    CasesFixture f(text);
    // An empty selection has no separate anchor, so the extension has to start from the caret at
    // 9.
    f.Select(9, 9);
    f.Core().BottomOfFile(true);
    EXPECT_EQ(f.Core().Data(0).selAnchor, 9);
    EXPECT_EQ(f.Core().Data(0).caretPos, size);
  }
  {
    CasesFixture f(text);
    f.Select(9, 9);
    f.Core().BottomOfFile(false);
    EXPECT_EQ(f.Core().Data(0).selStart, size);
    EXPECT_EQ(f.Core().Data(0).selEnd, size);
    // This relies on the plain move just before it: the caret left at the file's end becomes the
    // anchor, and extending to the top selects the whole file with the caret at 0.
    f.Core().TopOfFile(true, false);
    EXPECT_EQ(f.Core().Data(0).selStart, 0);
    EXPECT_EQ(f.Core().Data(0).selEnd, size);
    EXPECT_EQ(f.Core().Data(0).caretPos, 0);
  }
}

enum class LineCmd { Delete, ToStart, ToEnd, Down, Up, Duplicate, Insert };

// Passes on the command's own result. The callers expect true even where the command leaves the
// text as it was, so the result does not tell whether anything changed.
bool RunLineCmd(qmViewCore& core, LineCmd cmd) {
  switch (cmd) {
    case LineCmd::Delete: return core.DeleteLine();
    case LineCmd::ToStart: return core.DeleteToStartofLine();
    case LineCmd::ToEnd: return core.DeleteToEndofLine();
    case LineCmd::Down: return core.MoveLineDown();
    case LineCmd::Up: return core.MoveLineUp();
    case LineCmd::Duplicate: return core.DuplicateLine();
    case LineCmd::Insert: return core.InsertLine();
  }
  // Reached only by a value outside the enum, and then the callers' EXPECT_TRUE fails.
  return false;
}

TEST(ViewLines, LineCommandsKeepLinesApartAndUndoToTheOriginal) {
  struct Case {
    const char* what;
    LineCmd cmd;
    const char* file;
    // Byte offset from the file's start, counting CR and LF as one each.
    long long caret;
    const char* after;
    long long caretAfter;  // -1: not checked
  };
  // Carets keep their place within the moved or copied line. Duplicating "bc\n" with the caret at
  // 3 gives 3 + 3 = 6, and moving "a" below "b" in CR LF gives 3, just past "b\r\n". A last line
  // without a terminator gains one when another line ends up below it, while deleting an empty
  // last line removes the terminator before it.
  const Case cases[] = {
      {"delete a middle line", LineCmd::Delete, "a\nbb\nc\n", 3, "a\nc\n", -1},
      {"delete an empty last line", LineCmd::Delete, "a\nb\n", 4, "a\nb", -1},
      {"delete the only line", LineCmd::Delete, "abc", 1, "", -1},
      {"delete to start at a line start", LineCmd::ToStart, "ab\ncd\n", 3, "ab\ncd\n", 3},
      {"delete to start", LineCmd::ToStart, "ab\ncd\n", 4, "ab\nd\n", 3},
      {"delete to end at a line end", LineCmd::ToEnd, "ab\ncd\n", 5, "ab\ncd\n", 5},
      {"delete to end", LineCmd::ToEnd, "ab\ncd\n", 4, "ab\nc\n", 4},
      {"down", LineCmd::Down, "a\nb\nc\n", 0, "b\na\nc\n", 2},
      {"down before a last line without terminator", LineCmd::Down, "a\nb", 0, "b\na\n", 2},
      {"down in CR LF before a last line without terminator", LineCmd::Down, "a\r\nb", 0, "b\r\na\r\n", 3},
      {"down at a last line without terminator", LineCmd::Down, "a\nb", 2, "a\nb", 2},
      {"up", LineCmd::Up, "a\nb\nc\n", 2, "b\na\nc\n", 0},
      {"up of a last line without terminator", LineCmd::Up, "a\nb", 2, "b\na\n", 0},
      {"up at the first line", LineCmd::Up, "a\nb\n", 0, "a\nb\n", 0},
      {"duplicate", LineCmd::Duplicate, "a\nbc\n", 3, "a\nbc\nbc\n", 6},
      {"duplicate a last line without terminator", LineCmd::Duplicate, "a\nbc", 3, "a\nbc\nbc", 6},
      {"insert a line", LineCmd::Insert, "ab\ncd\n", 1, "ab\n\ncd\n", 3},
  };
  for (const Case& c : cases) {
    // The line end is derived from the case's text, since a command that has to add a terminator
    // is expected to write CR LF in such a file.
    const bool crlf = std::string(c.file).find('\r') != std::string::npos;
    CasesFixture f(c.file, 1, crlf ? qmEOL_CRLF : qmEOL_LF);
    f.Select(c.caret, c.caret);
    EXPECT_TRUE(RunLineCmd(f.Core(), c.cmd)) << c.what;
    EXPECT_EQ(f.Saved(), c.after) << c.what;
    if (c.caretAfter >= 0) {
      EXPECT_EQ(f.Core().Data(0).caretPos, c.caretAfter) << c.what;
    }
    // Where the command changes nothing, as with up at the first line, the expected text equals
    // the original, so undo must leave it alone too.
    f.UndoAll();
    EXPECT_EQ(f.Saved(), c.file) << "undo, " << c.what;
  }
}

TEST(ViewLines, LineCommandsChangeNothingInAReadOnlyDocument) {
  for (LineCmd cmd : {LineCmd::Delete, LineCmd::ToStart, LineCmd::ToEnd, LineCmd::Down, LineCmd::Up,
                      LineCmd::Duplicate, LineCmd::Insert}) {
    CasesFixture f("a\nbc\nd\n");
    f.doc.ForceReadOnly(true);
    // Offset 3 is the "c" of the middle line, with text on both sides and a line above and below,
    // so each of the commands would have something to change if the document were writable.
    f.Select(3, 3);
    EXPECT_TRUE(RunLineCmd(f.Core(), cmd));
    f.doc.ForceReadOnly(false);
    EXPECT_EQ(f.Saved(), "a\nbc\nd\n");
  }
}

TEST(ViewLines, ParagraphMovesAtBothEnds) {
  struct Case {
    const char* what;
    const char* file;
    long long caret;
    bool forward;
    long long target;
  };
  // Targets are the first nonblank character of a paragraph: in the first case the blank line is
  // at 8 and the indent at 9 and 10, giving 11. A line of only spaces and tabs separates
  // paragraphs as an empty one does. Going forward with nothing ahead leaves the caret in place,
  // while going back stops at the start of the caret's own paragraph, here 5 from 12.
  const Case cases[] = {
      {"next paragraph", "one\ntwo\n\n  three\nfour\n", 1, true, 11},
      {"next through blank-only lines", "one\n \t\nthree\n", 0, true, 7},
      {"no next paragraph", "one\ntwo\n", 1, true, 1},
      {"previous paragraph", "one\n\nthree\nfour\n", 12, false, 5},
      {"no previous paragraph", "one\ntwo\n", 6, false, 0},
      {"CR LF next paragraph", "one\r\n\r\nthree\r\n", 0, true, 7},
  };
  for (const Case& c : cases) {
    const bool crlf = std::string(c.file).find('\r') != std::string::npos;
    CasesFixture f(c.file, 1, crlf ? qmEOL_CRLF : qmEOL_LF);
    f.Select(c.caret, c.caret);
    f.Core().NextParagraph(c.forward);
    EXPECT_EQ(f.Core().Data(0).caretPos, c.target) << c.what;
    // The search is repeated from the original caret, not from where NextParagraph left it, and
    // must report a find exactly when the target differs from that caret.
    long long p = c.caret;
    if (c.forward) {
      EXPECT_EQ(f.Core().GetNextParagraphLocation(p), c.target != c.caret) << c.what;
    }
  }
}

TEST(ViewLines, SelectLineAndWordDeletion) {
  CasesFixture f("one two\nthree\n");
  f.Select(5, 5);
  f.Core().SelectLine(true);
  EXPECT_EQ(f.Core().Data(0).selStart, 0);
  // The selected line includes its terminator: seven characters and the LF make 8.
  EXPECT_EQ(f.Core().Data(0).selEnd, 8);
  f.Select(4, 4);
  // True deletes forward from the caret and stops before the terminator; false, below, deletes
  // backward and takes the blank together with the word.
  f.Core().DeleteNextWord(true);
  EXPECT_EQ(f.Saved(), "one \nthree\n");
  f.Select(4, 4);
  f.Core().DeleteNextWord(false);
  EXPECT_EQ(f.Saved(), "\nthree\n");
}

TEST(ViewLines, PersistentSelectionMovesOnlyTheMainCaretToItsLinesEdges) {
  CasesFixture f("one\r\ntwo three\r\nfour\r\n", 1, qmEOL_CRLF);
  // The selection spans two lines and its end, 9, lies in the second, which runs from 5 to its CR
  // at 14. Both edges are therefore those of the second line, not of the line where the selection
  // starts.
  f.Select(1, 9);
  f.Ctrl().persistent = true;
  f.Core().StartofLine(false);
  EXPECT_EQ(f.Ctrl().persistentCaret, 5);
  f.Core().EndofLine(false);
  EXPECT_EQ(f.Ctrl().persistentCaret, 14);
  EXPECT_EQ(f.Ctrl().list[0].Start(), 1);
  EXPECT_EQ(f.Ctrl().list[0].End(), 9);
}

TEST(ViewLines, TextLineFunctions) {
  const std::wstring s = L"ab\r\ncd\nef";
  const wchar_t* p = s.c_str();
  // The result is an index relative to the pointer passed, or the count given when no line end is
  // found within it.
  EXPECT_EQ(qmViewCore::EndOfLine(p, 9), 2);
  EXPECT_EQ(qmViewCore::EndOfLine(p, 2), 2);
  EXPECT_EQ(qmViewCore::EndOfLine(p + 4, 5), 2);
  EXPECT_EQ(qmViewCore::EndOfLine(p, 9, true, 0), 2);
  // With the flag set a lone LF does not end a line, so the search runs through all 5 characters.
  EXPECT_EQ(qmViewCore::EndOfLine(p + 4, 5, true, 0), 5);
  // A character given as the last argument is sought in place of a line end, so the CR LF at 2 is
  // passed over.
  EXPECT_EQ(qmViewCore::EndOfLine(p, 9, false, L'd'), 5);
  // StartOfLine returns the number of steps back from the pointer, and the count limits how many
  // characters it looks at, the one pointed to included.
  EXPECT_EQ(qmViewCore::StartOfLine(p + 5, 6), 2);  // back from 'd' to the LF before "cd"
  EXPECT_EQ(qmViewCore::StartOfLine(p + 3, 4), 0);  // on the LF itself
  EXPECT_EQ(qmViewCore::StartOfLine(p + 1, 2), 2);  // none within two characters
  EXPECT_EQ(qmViewCore::StartOfLine(p + 5, 6, true, 0), 2);
  EXPECT_EQ(qmViewCore::StartOfLine(p + 8, 5, false, L'c'), 4);
  std::wstring pattern = L"%[ ^t]++^p";
  // The string is changed in place, at both occurrences.
  qmViewCore::ReplaceStringinStringAlt(pattern, L"^", L"~");
  EXPECT_EQ(pattern, L"%[ ~t]++~p");
}

}  // namespace
