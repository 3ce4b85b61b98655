// The editing primitives of the text control: the typing, deleting and replacing cases with
// their display lines checked against a fresh rebuild, long random edit runs, the indent and
// XML helpers, typed characters and compositions, the hex caret's steps and the scroll
// information.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

// Copies the vector from begin to end, so a terminator left in it by GetText would fail every
// comparison. GetLine and GetSelectedText are read through out.data() in the tests below, because
// those do end their buffer with a null.
std::wstring Text(const qmTextCtrlCore& c) {
  std::vector<wchar_t> out;
  c.GetText(out);
  return std::wstring(out.begin(), out.end());
}

// Puts caret `index` at pos without a selection.
void Place(qmTextCtrlCore& c, long long pos, unsigned index = 0) {
  // All four positions are made equal before SetCaret runs, so no older selection is left when the
  // caret is placed.
  qmCaret& k = c.GetCaret(index);
  k.pos = k.anchor = k.selStart = k.selEnd = static_cast<int>(pos);
  c.SetCaret(pos, true, false, k, -1, -1);
}

// Selects the half-open range [from, to) with the caret at its end: on "abcdef", 1 and 3 select
// "bc". `from` must not be greater than `to`, since it goes into selStart as it is, without
// ordering. Place has to come first because it collapses the selection.
void Select(qmTextCtrlCore& c, long long from, long long to) {
  Place(c, to);
  qmCaret& k = c.GetCaret(0);
  k.anchor = k.selStart = static_cast<int>(from);
}

// The table of `c` equals the one a rebuild of its text makes in the same modes.
std::string AgainstRebuild(const LinesCtrl& c) {
  // The terminator and the wrap mode are copied before Set, because Set builds the table under the
  // modes in force at that time. A mode that affects the table and is not copied here would show
  // up as a false difference.
  LinesCtrl fresh(c.tabStops);
  fresh.eolChar = c.eolChar;
  fresh.eolLength = c.eolLength;
  if (c.wordWrap) fresh.Wrap(c.wrapColumn > 0 ? c.wrapColumn : 0);
  fresh.showPageBreaks = c.showPageBreaks;
  const std::wstring t = Text(c);
  fresh.Set(t);
  // An empty result means that the tables are equal; otherwise it is the text that gtest prints.
  return TableDifference(c, fresh);
}

// A control with ten rows shown over the given text. The terminator is chosen before Set; eolChar
// is 10 in both cases, and only eolLength tells CR LF (2) from LF (1).
struct Fixture {
  explicit Fixture(const std::wstring& text, bool crlf = false) {
    c.eolChar = 10;
    c.eolLength = crlf ? 2 : 1;
    c.Set(text);
    c.Show(10);
  }
  LinesCtrl c;
};

TEST(TextEditPrimitives, TypingCases) {
  struct Case {
    const char* name;
    const wchar_t* text;
    bool crlf;
    bool insert;
    long long pos;
    // 13 stands for Enter: it goes in as the control's own terminator, so the caret moves on by
    // eolLength, from 1 to 3 with CR LF and from 1 to 2 with LF.
    wchar_t ch;
    const wchar_t* want;
    long long wantPos;
  };
  const Case cases[] = {
      {"Enter with CR LF", L"ab\r\ncd", true, true, 1, 13, L"a\r\nb\r\ncd", 3},
      {"Enter with LF", L"ab\ncd", false, true, 1, 13, L"a\nb\ncd", 2},
      {"overwrite at a line end inserts", L"ab\ncd", false, false, 2, L'X', L"abX\ncd", 3},
      {"overwrite before CR LF inserts", L"ab\r\ncd", true, false, 2, L'X', L"abX\r\ncd", 3},
      {"overwrite at the text end inserts", L"ab\ncd", false, false, 5, L'X', L"ab\ncdX", 6},
      {"overwrite inside a line replaces", L"ab\ncd", false, false, 0, L'X', L"Xb\ncd", 1},
      {"insert inside a line", L"ab\ncd", false, true, 4, L'X', L"ab\ncXd", 5},
  };
  // Overwriting must not eat a terminator: at position 2 of "ab\r\ncd" the X goes in before the
  // CR, as replacing the CR would split the pair and join nothing. Only a character inside a line
  // is replaced, and the text then keeps its length.
  for (const Case& k : cases) {
    Fixture f(k.text, k.crlf);
    f.c.insertMode = k.insert;
    Place(f.c, k.pos);
    f.c.InsertChar(k.ch, 0);
    EXPECT_EQ(Text(f.c), k.want) << k.name;
    EXPECT_EQ(f.c.carets[0].pos, k.wantPos) << k.name;
    EXPECT_TRUE(f.c.IsModified()) << k.name;
    EXPECT_EQ(AgainstRebuild(f.c), "") << k.name;
  }
}

TEST(TextEditPrimitives, TypingInVirtualSpacePadsWithSpaces) {
  Fixture f(L"abcd\nxyz");
  Place(f.c, 4);
  // Only the offset is moved; pos stays at 4, the real end of the line. The gap of 10 - 4 = 6
  // columns is what GetPad has to return as spaces.
  f.c.carets[0].offsetInLine = 10;  // column 10 of a 4-character line
  EXPECT_TRUE(f.c.IsPadded(0));
  std::vector<wchar_t> pad;
  EXPECT_EQ(f.c.GetPad(pad, 0, false), 6);
  EXPECT_EQ(std::wstring(pad.begin(), pad.end()), L"      ");
  f.c.InsertChar(L'X', 0);
  EXPECT_EQ(Text(f.c), L"abcd      X\nxyz");
  // 4 characters, 6 spaces and the typed one put the caret at 11. The padding is now real text, so
  // the caret no longer counts as padded.
  EXPECT_EQ(f.c.carets[0].pos, 11);
  EXPECT_FALSE(f.c.IsPadded(0));
  EXPECT_EQ(AgainstRebuild(f.c), "");
}

TEST(TextEditPrimitives, DeletingCases) {
  struct Case {
    const char* name;
    const wchar_t* text;
    bool crlf;
    long long pos;
    // True is Delete, false is Backspace. Either one removes a CR LF pair as a unit, whether it is
    // met from the CR (position 2) or from behind the LF (position 4), and leaves the caret at 2.
    bool forward;
    const wchar_t* want;
    long long wantPos;
  };
  const Case cases[] = {
      {"Backspace after CR LF joins", L"ab\r\ncd", true, 4, false, L"abcd", 2},
      {"Delete on CR removes the pair", L"ab\r\ncd", true, 2, true, L"abcd", 2},
      {"Backspace after LF", L"ab\ncd", false, 3, false, L"abcd", 2},
      {"Backspace inside a line", L"ab\ncd", false, 5, false, L"ab\nc", 4},
      {"Backspace at 0 does nothing", L"ab\ncd", false, 0, false, L"ab\ncd", 0},
      {"Delete at the end does nothing", L"ab\ncd", false, 5, true, L"ab\ncd", 5},
  };
  for (const Case& k : cases) {
    Fixture f(k.text, k.crlf);
    Place(f.c, k.pos);
    f.c.DeleteChar(k.forward, 0);
    EXPECT_EQ(Text(f.c), k.want) << k.name;
    EXPECT_EQ(f.c.carets[0].pos, k.wantPos) << k.name;
    EXPECT_EQ(AgainstRebuild(f.c), "") << k.name;
  }
}

TEST(TextEditPrimitives, FindHighlightsFollowAnInsertion) {
  Fixture f(L"abcdefgh");
  // The insertion at 3 touches the second range at its start. The third moves as a whole from {4,
  // 6} to {5, 7}, both ends by the one inserted character.
  f.c.findTargets = {{1, 2}, {3, 5}, {4, 6}};
  Place(f.c, 3);
  f.c.InsertChar(L'X', 0);
  // Before the point: stays; starting at it: removed; starting one later: moves.
  ASSERT_EQ(f.c.findTargets.size(), 2u);
  EXPECT_EQ(f.c.findTargets[0].start, 1);
  EXPECT_EQ(f.c.findTargets[1].start, 5);
  EXPECT_EQ(f.c.findTargets[1].end, 7);
}

TEST(TextEditPrimitives, ReplacementRebuildsOnlyWhereLinesChange) {
  Fixture f(L"ab\ncd\nef");
  // The fake's counter serves as a probe for rebuilds: the test expects it to grow by one when the
  // table is built anew and to stay put when lines are updated in place.
  const int before = f.c.hooks_.hiddenLines;
  Select(f.c, 1, 4);  // over two lines
  EXPECT_EQ(f.c.SelectedReturns(0), 1);
  // With -1 for both ends the range is the caret's selection, here "b\nc"; the one terminator in
  // it is what SelectedReturns counted above.
  ASSERT_TRUE(f.c.ReplaceSelect(L"XY", 2, 0, -1, -1, false));
  EXPECT_EQ(Text(f.c), L"aXYd\nef");
  EXPECT_EQ(f.c.carets[0].pos, 3);
  EXPECT_EQ(f.c.hooks_.hiddenLines, before + 1) << "a replacement over two lines rebuilds the table";
  EXPECT_EQ(AgainstRebuild(f.c), "");

  const int rebuilt = f.c.hooks_.hiddenLines;
  // Here the range is given explicitly: [5, 6) is the "e" of the last line, and no terminator is
  // removed or inserted.
  ASSERT_TRUE(f.c.ReplaceSelect(L"123", 3, 0, 5, 6, false));  // inside one line
  EXPECT_EQ(Text(f.c), L"aXYd\n123f");
  EXPECT_EQ(f.c.hooks_.hiddenLines, rebuilt) << "a replacement inside a line updates incrementally";
  EXPECT_EQ(AgainstRebuild(f.c), "");

  // A range that starts before the text or beyond its end is refused, and the text stays as it
  // was.
  EXPECT_FALSE(f.c.ReplaceSelect(L"x", 1, 0, -2, 0, false));
  EXPECT_FALSE(f.c.ReplaceSelect(L"x", 1, 0, 100, 101, false));
  EXPECT_EQ(Text(f.c), L"aXYd\n123f");
}

TEST(TextEditPrimitives, ReplaceTextMovesTheCaretAndKeepsTheTopLine) {
  std::wstring text;
  for (int i = 0; i < 40; ++i) text += L"line " + std::to_wstring(i) + L"\n";
  Fixture f(text);
  f.c.UpdateVisibleLines(20, true);
  // Kept as a position in the old text, so the checks after the replacement can say how far the
  // same characters have moved.
  const long long topStart = f.c.lineData.lines[20].start;
  Place(f.c, topStart + 2);
  // Seven characters give way to ten before the caret and the top line, so both shift by 3. The
  // edit also adds a display line, so the check goes through the start of the first visible line
  // and not through its number, which has to change for the view to show the same text.
  ASSERT_TRUE(f.c.ReplaceText(L"new\nlines\n", 10, 0, 7, true, 0));  // "line 0\n" -> two lines
  EXPECT_EQ(f.c.carets[0].pos, topStart + 2 + 3);
  EXPECT_EQ(f.c.lineData.lines[static_cast<size_t>(f.c.editor.firstVisibleLine)].start, topStart + 3);
  EXPECT_EQ(AgainstRebuild(f.c), "");
  EXPECT_FALSE(f.c.ReplaceText(L"x", 1, -1, 0, true, 0));
}

TEST(TextEditPrimitives, DeleteSelectionAndSelectedText) {
  Fixture f(L"one\ntwo\nthree");
  // The single 'q' is a marker: a call that cleared or filled the vector without a selection would
  // change its size.
  std::vector<wchar_t> out{L'q'};
  EXPECT_EQ(f.c.GetSelectedText(out, 0), 0);
  EXPECT_EQ(out.size(), 1u) << "untouched without a selection";
  // Positions 2 to 8, seven characters over three lines. Deleting them joins "on" and "hree", with
  // the caret at the start of the gap.
  Select(f.c, 2, 9);
  EXPECT_EQ(f.c.GetSelectedText(out, 0), 7);
  EXPECT_EQ(std::wstring(out.data()), L"e\ntwo\nt");
  f.c.DeleteSelection(0);
  EXPECT_EQ(Text(f.c), L"onhree");
  EXPECT_EQ(f.c.carets[0].pos, 2);
  EXPECT_EQ(AgainstRebuild(f.c), "");
}

// Random typing, Enter, Backspace, Delete, replacements and overwrites, in both terminator
// kinds, with and without word wrap: after every edit the table is a rebuild's.
TEST(TextEditPrimitives, RandomEditsKeepTheTableOfARebuild) {
  const wchar_t kChars[] = L"abc xyz\t{}();";
  for (int mode = 0; mode < 4; ++mode) {
    // The two low bits of the mode give the four combinations of terminator and wrapping.
    const bool crlf = mode & 1, wrap = mode & 2;
    // A fixed seed for each mode makes a failing run repeatable, so the edit number in the message
    // leads to the same edit again.
    std::mt19937 rng(1234 + mode);
    // Gives 0 to n - 1, and 0 for an empty range, which the distribution itself could not take.
    auto pick = [&](long long n) { return n <= 0 ? 0 : std::uniform_int_distribution<long long>(0, n - 1)(rng); };
    std::wstring text;
    for (int i = 0; i < 60; ++i) text += L"some text of line " + std::to_wstring(i) + (crlf ? L"\r\n" : L"\n");
    Fixture f(text, crlf);
    if (wrap) {
      // The fixture has already built its table without wrapping, so the text is set again once
      // the wrap column is in place.
      f.c.Wrap(30);
      f.c.Set(text);
    }
    // A plain string that gets the same edits by simple rules. It is needed beside the rebuild
    // check, because AgainstRebuild starts from the control's own text and would not notice a
    // wrong one.
    std::wstring model = text;
    const std::wstring eol = crlf ? L"\r\n" : L"\n";
    for (int e = 0; e < 1500; ++e) {
      long long pos = pick(static_cast<long long>(model.size()) + 1);
      // Never between CR and LF.
      if (crlf && pos > 0 && pos < static_cast<long long>(model.size()) && model[pos - 1] == L'\r') --pos;
      Place(f.c, pos);
      f.c.insertMode = pick(4) != 0;
      const long long kind = pick(6);
      if (kind == 0) {
        // The array's size counts the terminating null, hence the - 1.
        const wchar_t ch = kChars[pick(sizeof(kChars) / sizeof(wchar_t) - 1)];
        f.c.InsertChar(ch, 0);
        // Must be worked out before the model changes. At the text's end or in front of a
        // terminator, overwriting inserts, just as in TypingCases.
        const bool atEol = pos >= static_cast<long long>(model.size()) || model.compare(pos, eol.size(), eol) == 0;
        if (f.c.insertMode || atEol) model.insert(static_cast<size_t>(pos), 1, ch);
        else model[static_cast<size_t>(pos)] = ch;
      } else if (kind == 1) {
        f.c.InsertChar(13, 0);
        model.insert(static_cast<size_t>(pos), eol);
      } else if (kind == 2 || kind == 3) {
        const bool forward = kind == 3;
        f.c.DeleteChar(forward, 0);
        const long long size = static_cast<long long>(model.size());
        long long to = pos;
        // Turns Delete into a Backspace from the far side of what it removes, so one erase serves
        // both keys: Delete on the CR at 2 gives to = 4, and the pair at 2 and 3 goes. At the
        // text's end it gives 0, which stands for nothing to delete.
        if (forward) to = pos >= size ? 0 : pos + (model.compare(static_cast<size_t>(pos), 2, L"\r\n") == 0 ? 2 : 1);
        if (to > 0) {
          const long long n = to >= 2 && model[to - 1] == L'\n' && model[to - 2] == L'\r' ? 2 : 1;
          model.erase(static_cast<size_t>(to - n), static_cast<size_t>(n));
        }
      } else {
        long long to = std::min<long long>(pos + pick(40), static_cast<long long>(model.size()));
        // The end of the range must not fall between CR and LF either; it moves past the LF, so
        // the whole pair is replaced.
        if (crlf && to > 0 && to < static_cast<long long>(model.size()) && model[to - 1] == L'\r') ++to;
        std::wstring ins;
        // Up to eleven pieces, about one in five a terminator, the others from the first eight
        // characters of kChars: the letters, the blank and the tab.
        for (long long n = pick(12); n > 0; --n) ins += pick(5) == 0 ? eol : std::wstring(1, kChars[pick(8)]);
        // Both entry points get the same kind of range, so the model needs a single replace for
        // them.
        if (kind == 4)
          ASSERT_TRUE(f.c.ReplaceSelect(ins.c_str(), static_cast<long long>(ins.size()), 0, pos, to, false));
        else
          ASSERT_TRUE(f.c.ReplaceText(ins.c_str(), static_cast<long long>(ins.size()), pos, to, true, 0));
        model.replace(static_cast<size_t>(pos), static_cast<size_t>(to - pos), ins);
      }
      // An assertion and not an expectation: each edit builds on the one before, so everything
      // after the first difference would fail as well.
      ASSERT_EQ(Text(f.c), model) << "mode " << mode << " edit " << e << " kind " << kind << " at " << pos;
      const std::string d = AgainstRebuild(f.c);
      ASSERT_EQ(d, "") << "mode " << mode << " edit " << e << " kind " << kind << " at " << pos;
    }
  }
}

TEST(TextEditPrimitives, RemoveIndent) {
  // No text is set: SetRemoveIndent is handed both the line and the one above it, and takes only
  // the tab stops, here every 4 columns, from the control.
  LinesCtrl c({4});
  struct Case {
    const char* name;
    const wchar_t* previous;
    const wchar_t* line;
    // With a positive step the indentation goes back to the next lower multiple of it: 5 spaces
    // become 4, and 4 become 2. With -1 the tab stops and the line above decide.
    long long step;
    const wchar_t* want;  // null: nothing produced
  };
  const Case cases[] = {
      {"one tab, previous stop", L"\tx", L"\tx", -1, L"x"},
      {"two tabs become one", L"\t\tx", L"\t\tx", -1, L"\tx"},
      {"narrower than the line above stays", L"\t\tx", L"\tx", -1, L"\tx"},
      {"six spaces back to the stop at 4", L"", L"      x", -1, L"    x"},
      {"step 2 from 5 spaces", L"", L"     x", 2, L"    x"},
      {"step 2 from 4 spaces", L"", L"    x", 2, L"  x"},
      {"no indentation", L"", L"x", -1, nullptr},
      {"empty line", L"", L"", -1, nullptr},
  };
  for (const Case& k : cases) {
    std::vector<wchar_t> out;
    const std::wstring prev = k.previous, line = k.line;
    // The returned count is the length of the new line without the null that ends the buffer.
    const long long n = c.SetRemoveIndent(prev.c_str(), static_cast<long long>(prev.size()), line.c_str(),
                                          static_cast<long long>(line.size()), k.step, out);
    if (!k.want) {
      EXPECT_EQ(n, 0) << k.name;
      continue;
    }
    ASSERT_FALSE(out.empty()) << k.name;
    EXPECT_EQ(std::wstring(out.data()), k.want) << k.name;
    EXPECT_EQ(n, static_cast<long long>(std::wstring(k.want).size())) << k.name;
  }
}

TEST(TextEditPrimitives, XmlLineExtent) {
  // Successive calls on the rest of the text.
  auto pieces = [](std::wstring text) {
    std::vector<std::wstring> out;
    // The limit of ten pieces and the break on an extent of 0 keep a faulty extent from looping
    // for ever, since erasing nothing would leave the text as it is.
    while (!text.empty() && out.size() < 10) {
      long long extent = 0;
      qmTextCtrlCore::FindXmlLineExtent(text.c_str(), extent, static_cast<long long>(text.size()));
      if (extent <= 0) break;
      out.push_back(text.substr(0, static_cast<size_t>(extent)));
      text.erase(0, static_cast<size_t>(extent));
    }
    return out;
  };
  EXPECT_EQ(pieces(L"<a><b/></a>"), (std::vector<std::wstring>{L"<a>", L"<b/>", L"</a>"}));
  // Text after a start tag keeps the piece open up to the end of the closing tag, whereas in the
  // case above a '<' right behind the '>' ends it.
  EXPECT_EQ(pieces(L"<a>text</a>"), (std::vector<std::wstring>{L"<a>text</a>"}));
  EXPECT_EQ(pieces(L"<?xml v?><r>"), (std::vector<std::wstring>{L"<?xml v?>", L"<r>"}));
  EXPECT_EQ(pieces(L"<a"), (std::vector<std::wstring>{L"<a"})) << "an unfinished tag is kept whole";
  EXPECT_EQ(pieces(L"<a <b>><c/>"), (std::vector<std::wstring>{L"<a <b>>", L"<c/>"}))
      << "a '<' inside a tag asks for one more '>'";
  EXPECT_EQ(pieces(L"<a <b><c/>"), (std::vector<std::wstring>{L"<a <b><c/>"})) << "and without it the tag is unfinished";
}

TEST(TextEditPrimitives, QueriesOfLinesAndCharacters) {
  // The positions used below: blanks at 0 and 1, the tab at 2, "ab" at 3 and 4, LF at 5, "cd" at 6
  // and 7, and a last LF at 8 that opens an empty third line.
  Fixture f(L"  \tab\ncd\n");
  std::vector<wchar_t> out;
  EXPECT_EQ(f.c.GetLine(1, out), 2);
  EXPECT_EQ(std::wstring(out.data()), L"cd");
  EXPECT_EQ(f.c.LineIndex(1), 6);
  EXPECT_EQ(f.c.LineIndex(0), 0);
  // A line number out of range gives 0 and leaves the caller's vector alone.
  out = {L'z'};
  EXPECT_EQ(f.c.GetLine(7, out), 0);
  EXPECT_EQ(out.size(), 1u);
  Place(f.c, 4);
  EXPECT_EQ(f.c.GetLineStart(out, 0), 3);
  EXPECT_EQ(std::wstring(out.data()), L"  \t");
  wchar_t ch = L'q';
  // Offsets count from the caret at 4: -1 reads position 3 and 1 reads the LF at 5. Outside the
  // text the call fails and sets the character to 0, so the old value does not linger.
  EXPECT_TRUE(f.c.GetCharAt(-1, ch, 0));
  EXPECT_EQ(ch, L'a');
  EXPECT_TRUE(f.c.GetCharAt(1, ch, 0));
  EXPECT_EQ(ch, L'\n');
  EXPECT_FALSE(f.c.GetCharAt(100, ch, 0));
  EXPECT_EQ(ch, 0);
  EXPECT_FALSE(f.c.GetCharAt(-5, ch, 0));
  LS ls;
  LS three = f.c.lineData.Syntax(1);
  three.language = 3;
  f.c.lineData.SetSyntax(f.c.lineData.lines[1], three);
  EXPECT_EQ(f.c.GetLineSyntax(1, ls), 3);
  EXPECT_EQ(f.c.GetLineSyntax(-1, ls), f.c.lineData.Syntax(0).language);
  EXPECT_EQ(f.c.GetLineSyntax(99, ls), f.c.lineData.Syntax(static_cast<size_t>(f.c.lineCount - 1)).language);
}

TEST(TextEditPrimitives, GetTextRanges) {
  Fixture f(L"abcdef");
  std::vector<wchar_t> out{L'x'};
  // Unlike GetLine and GetSelectedText, a range with its start behind its end empties the vector.
  // An end beyond the text is cut back: from 2 to 10 in six characters gives 4.
  EXPECT_EQ(f.c.GetText(out, 5, 3), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(f.c.GetText(out, 2, 10), 4);
  EXPECT_EQ(std::wstring(out.begin(), out.end()), L"cdef");
  EXPECT_EQ(f.c.GetText(), wxString(L"abcdef"));
}

TEST(TextEditPrimitives, TypedCharactersAndLowAscii) {
  struct Case {
    wchar_t ch;
    bool allowLow;
    bool typed;
  };
  // Tab and Enter get through whatever the setting. Character 1 needs the setting, and 27 is
  // refused even with it.
  const Case cases[] = {{1, false, false}, {9, false, true}, {13, false, true}, {27, false, false},
                        {27, true, false}, {1, true, true},  {L'a', false, true}};
  // The setting is static and shared by all controls, so it is put back after the loop. The loop
  // uses expectations only, as a failed assertion would return from the test before that.
  const bool saved = qmTextCtrlCore::cfgAllowLowAscii;
  for (const Case& k : cases) {
    Fixture f(L"xy");
    qmTextCtrlCore::cfgAllowLowAscii = k.allowLow;
    Place(f.c, 1);
    f.c.ProcessChar(k.ch, 0, 0);
    EXPECT_EQ(Text(f.c) != L"xy", k.typed) << int(k.ch) << " allow " << k.allowLow;
  }
  qmTextCtrlCore::cfgAllowLowAscii = saved;

  // Over a selection in overwrite mode the character takes the selection's place only.
  Fixture f(L"abcdef");
  f.c.insertMode = false;
  // The X replaces "bc" and must not go on to overwrite the "d" behind the selection.
  Select(f.c, 1, 3);
  f.c.ProcessChar(L'X', 0, 0);
  EXPECT_EQ(Text(f.c), L"aXdef");
  EXPECT_FALSE(f.c.insertMode);
}

TEST(TextEditPrimitives, Compositions) {
  Fixture f(L"ab");
  Place(f.c, 1);
  // Each call replaces what the previous one marked: "xy" goes in at the caret, then "z" takes the
  // place of both characters.
  f.c.SetMarkedText(L"xy", 1);
  EXPECT_EQ(Text(f.c), L"axyb");
  f.c.SetMarkedText(L"z", 0);
  EXPECT_EQ(Text(f.c), L"azb");
  f.c.SetMarkedText(L"", 0);
  EXPECT_EQ(Text(f.c), L"ab");
  EXPECT_EQ(AgainstRebuild(f.c), "");
  // A whole new text ends an open composition with the old text: the composition's end takes
  // nothing of the new text back, and the next composition starts afresh.
  f.c.SetMarkedText(L"xyz", 3);
  // Ten different digits show exactly which characters would be lost if the old composition of
  // three were still on record.
  const std::wstring next = L"0123456789";
  f.c.SetText(next.data(), static_cast<long long>(next.size()));
  EXPECT_TRUE(f.c.markedText.empty());
  EXPECT_EQ(f.c.marking, 0u);
  f.c.SetMarkedText(L"", 0);
  EXPECT_EQ(Text(f.c), next);
  Place(f.c, 2);
  f.c.SetMarkedText(L"q", 0);
  EXPECT_EQ(Text(f.c), L"01q23456789");
  f.c.SetMarkedText(L"", 0);
  EXPECT_EQ(Text(f.c), next);
  EXPECT_EQ(AgainstRebuild(f.c), "");
}

// Hex display lines as the view writes them: offset, 16 bytes, ";", 16 characters.
std::wstring HexLines(int lines) {
  std::wstring t;
  for (int l = 0; l < lines; ++l) {
    // The offset part takes 8 + 3 = 11 characters and a null, so 16 are enough.
    wchar_t head[16];
    swprintf(head, 16, L"%08Xh: ", l * 16);
    t += head;
    for (int b = 0; b < 16; ++b) t += L"41 ";
    t += L"; ";
    t += std::wstring(16, L'A');
    t += L"\n";
  }
  return t;
}

TEST(TextEditPrimitives, HexCaretSteps) {
  // 11 for the offset part, 48 for the bytes, 2 for "; ", 16 characters and the LF make 78. The
  // digits of byte b stand at columns 11 + 3b and 12 + 3b, so the last byte has 56 and 57; the
  // characters fill columns 61 to 76.
  const long long width = 11 + 48 + 2 + 16 + 1;
  struct Case {
    const char* name;
    bool charColumn;
    long long line, column, step;
    long long wantLine, wantColumn;
  };
  const Case cases[] = {
      {"right from the last byte's second digit", false, 0, 57, 1, 1, 11},
      {"right from a first digit", false, 0, 11, 1, 0, 12},
      {"right from a second digit skips the blank", false, 0, 12, 1, 0, 14},
      {"left from column 11", false, 1, 11, -1, 0, 57},
      {"left from a first digit", false, 1, 14, -1, 1, 12},
      {"left at the first digit of the first line stays", false, 0, 11, -1, 0, 11},
      {"left in the characters from column 61", true, 1, 61, -1, 0, 76},
      {"right at a line's last character", true, 0, 76, 1, 1, 61},
  };
  for (const Case& k : cases) {
    LinesCtrl c;
    c.Set(HexLines(3));
    c.Show(10);
    c.hexMode = true;
    c.hexAsciiMode = k.charColumn;
    c.hexBytesPerLine = 16;
    // This is 59, the column of the ";"; the characters begin two columns further on.
    c.hexCharColumn = 16 * 3 + 11;
    c.hexEndPos = c.textLength;
    const long long pos = k.line * width + k.column;
    Place(c, pos);
    // The call returns a distance and leaves pos to the caller, but it has already moved the
    // caret's line. From the second digit of the last byte, at 57, the next place is 78 + 11 = 89,
    // a distance of 32.
    const long long d = c.NextHexCharPos(k.step);
    EXPECT_EQ(c.carets[0].line, k.wantLine) << k.name;
    EXPECT_EQ(pos + d, k.wantLine * width + k.wantColumn) << k.name;
  }
}

TEST(TextEditPrimitives, ScrollInformation) {
  std::wstring text;
  for (int i = 0; i < 100; ++i) text += L"r" + std::to_wstring(i) + L"\n";
  // Without its last LF the text has exactly 100 display lines; with it there would be an empty
  // one more.
  text.pop_back();
  LinesCtrl c;
  c.Set(text);
  c.Show(10);
  ASSERT_EQ(c.lineCount, 100);
  c.Hide(40, 59);
  long long line = 0, count = 0;
  c.PosToScrollInfo(c.lineData.lines[70].start, line, count);
  EXPECT_EQ(count, 80);
  EXPECT_EQ(line, 50);
  long long pos = -1;
  // With no line above the first, the call returns false but still sets pos, to 0.
  EXPECT_FALSE(c.NextScrollLinePos(false, false, pos));
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(c.NextScrollLinePos(true, false, pos));
  EXPECT_EQ(pos, c.lineData.lines[1].start);
  long long lines = 0;
  c.NextPosScrollInfo(true, false, lines);
  EXPECT_EQ(lines, 80);
  EXPECT_EQ(c.LastLineNumber(), 99);
  EXPECT_EQ(c.LineFromCharEx(c.lineData.lines[42].start + 1, 0), 42);
}

// "r0\n" .. "r99": a hundred display lines, shown ten rows at a time, with the lines from..to
// hidden (none where from is -1).
struct HundredLines {
  explicit HundredLines(long long from = -1, long long to = -1) {
    std::wstring text;
    for (int i = 0; i < 100; ++i) text += L"r" + std::to_wstring(i) + L"\n";
    text.pop_back();
    c.Set(text);
    c.Show(10);
    // Hiding comes after Set, since it works on display lines that must already exist.
    if (from >= 0) c.Hide(from, to);
  }
  LinesCtrl c;
};

TEST(TextEditPrimitives, ScrollLineOfAPositionOnOrOffTheFirstVisibleLine) {
  struct Case {
    const char* name;
    long long hideFrom, hideTo, first;
    long long line, offset;  // the position: the start of display line `line`, plus offset
    // The number of visible lines before the position's line. All lines of a hidden block share
    // one value: 45, inside 40 to 59, gives 40, the same as the first line after the block.
    long long want;          // its scroll line
  };
  const Case cases[] = {
      {"the first visible line's start", -1, -1, 70, 70, 0, 70},
      {"inside the first visible line", -1, -1, 70, 70, 2, 70},
      {"on the line after it", -1, -1, 70, 71, 0, 71},
      {"on the line before it", -1, -1, 70, 69, 1, 69},
      {"far from it", -1, -1, 70, 12, 1, 12},
      {"the text's end on the last line", -1, -1, 99, 99, 3, 99},
      {"after hidden lines", 40, 59, 70, 70, 1, 50},
      {"on a hidden first line", 40, 59, 45, 45, 0, 40},
      {"the text's start", 40, 59, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    HundredLines h(k.hideFrom, k.hideTo);
    // The first visible line is set before the query, so that the cases cover positions on it,
    // next to it and far from it.
    h.c.editor.UpdateVisibleLines(k.first);
    long long line = -1, count = -1;
    h.c.PosToScrollInfo(h.c.lineData.lines[static_cast<size_t>(k.line)].start + k.offset, line, count);
    EXPECT_EQ(line, k.want) << k.name;
    EXPECT_EQ(count, k.hideFrom < 0 ? 100 : 100 - (k.hideTo - k.hideFrom + 1)) << k.name;
  }
}

TEST(TextEditPrimitives, PageRowsTakeTheVisibleLines) {
  struct Case {
    const char* name;
    long long hideFrom, hideTo, first;
    // There is one entry for each of the ten rows shown. Hidden lines take up no row, so 39 is
    // followed directly by 60.
    std::vector<long long> rows;  // the rows' display lines, -1 past the last
  };
  const Case cases[] = {
      {"from the top", -1, -1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"the last page filled", -1, -1, 90, {90, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
      {"past the last line", -1, -1, 95, {95, 96, 97, 98, 99, -1, -1, -1, -1, -1}},
      {"over a hidden block", 40, 59, 35, {35, 36, 37, 38, 39, 60, 61, 62, 63, 64}},
      {"after a hidden block", 40, 59, 60, {60, 61, 62, 63, 64, 65, 66, 67, 68, 69}},
      {"before hidden last lines", 95, 99, 88, {88, 89, 90, 91, 92, 93, 94, -1, -1, -1}},
  };
  for (const Case& k : cases) {
    HundredLines h(k.hideFrom, k.hideTo);
    h.c.editor.UpdateVisibleLines(k.first);
    std::vector<long long> got;
    for (const mlLine& row : h.c.editor.rows) got.push_back(row.line);
    EXPECT_EQ(got, k.rows) << k.name;
  }
}

TEST(TextEditPrimitives, LineScrollSkipsAFoldedBlock) {
  std::wstring text;
  for (int i = 0; i < 40; ++i) text += L"r" + std::to_wstring(i) + L"\n";
  LinesCtrl c;
  c.Set(text);
  c.Show(10);
  c.Hide(1, 10);  // ten lines folded right below the first visible line
  EXPECT_TRUE(c.LineScroll(3));
  EXPECT_EQ(c.editor.firstVisibleLine, 13);
}

}  // namespace
