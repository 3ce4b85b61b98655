// The running state of breaking the text into display lines, shared by the full rebuild and
// the repair after an edit.
#pragma once
#include <cstdint>
#include <vector>

#include "qmCommentScan.h"
#include "qmCommentStruct.h"
#include "qmSyntaxPlainChars.h"
#include "qmTextCtrlCore.h"

struct qmTextCtrlCore::BreakState {
  long long t = 1;              // terminator length of the last display line broken
  long long limit = 0;          // characters scanned per display line at most
  long long lang = -1;          // language in effect
  long long loaded = -1;        // language whose comment structure `cs` holds
  bool syntax = false;          // the document's language is a syntax language
  bool inPlace = false;         // the syntax scan reads the text itself (no language switches are searched)
  bool terminated = true;       // the last display line that reached its content's end had a terminator
  long long indentChars = 0;    // indentation of the file line's first display line, characters
  long long indentPixels = 0;   // their width; -1 until a continuation of the line asks for it
  long long indentFrom = 0;     // where those characters are
  qmCommentStruct cs;
  std::vector<wchar_t> scan;    // zero-terminated copy of a display line for the syntax scan
  std::vector<wchar_t> indented;
  // Without a syntax scan the state after a display line depends only on its start state, the
  // language, the comment depths and how the line ends (the index): the state each of these
  // gave last, so that a run of lines in one state is not made and looked up again for each.
  struct AfterMemo {
    bool valid = false;
    uint32_t start = 0;  // start state, in the table's states
    long long lang = -1;
    long long commentDepth = 0;
    long long altCommentDepth = 0;
    uint32_t after = 0;
  };
  AfterMemo afterMemo[8];
  // With a syntax scan, a display line made only of characters that change nothing but the
  // column (`inert`, those of the language `inertFor`) leaves its start state as such a line
  // always does: its state after is taken from the memo too.
  // So does a line, begun with no string or line-comment flag, in which no comment string of
  // the language stands and, outside a block comment, no quote (in markup no '<' either, which
  // may begin a tag): its other characters change
  // only marks that do not outlast the line (`codeStops` and `blockStops` pass all but the first
  // characters of those strings, and in code the quotes). `start` is the line's start state.
  long long inertFor = -2;
  qmSyntaxPlainRun inert, codeStops, blockStops;
  void PrepareInert();
  // For ScanToLineEnd, made with the sets above for the line end `endsEol` and page break
  // `endsPage`: the inert set less the line end, the page break, the tab and the carriage
  // return (`inertEnds`). `endsUsable` is false where a comment string of the language holds
  // the line end or the carriage return.
  long long endsFor = -2;
  wchar_t endsEol = 0, endsPage = 0;
  bool endsUsable = false;
  qmSyntaxPlainRun inertEnds;
  // The same stops as two tables of the low and high halves of ASCII characters (bit h of
  // low[l] for the character 16 * h + l), for steps of thirty-two characters where the
  // processor has the instructions (`wideSteps`).
  bool wideSteps = false;
  alignas(16) unsigned char stopLow[16] = {}, stopHigh[16] = {};
  // The stops of inertEnds in the step of 16 (or 32) characters at keptText[keptAt ..].
  const wchar_t* keptText = nullptr;
  long long keptAt = -64;
  uint32_t keptMask = 0;
  bool InertLine(const wchar_t* text, long long count, const LS& start);
  // False when a comment string of the language, or outside a block comment a quote or a line
  // comment, stands at text[j] (and ends before text[end]).
  bool QuietAt(const wchar_t* text, long long end, long long j, bool inBlockComment) const;
  // The scan CheckLineSyntax makes of a line of the loaded language without language switches,
  // into `ls`, from a scan of the language prepared once (`prepared`, of `preparedFor`).
  long long preparedFor = -2;
  qmCommentScan prepared;
  void ScanLine(const wchar_t* text, long long count, LS& ls, const std::vector<long long>& tabStops);

  // The end of a display line that its own terminator closes, found with the inert test of
  // its characters in one pass over text[pos .. pos + count) (text[0 .. textEnd) is readable):
  // what EndOfLine gives for it with `maxColumn` cfgMaxColumns (`content`, `terminator`,
  // `columns`), and whether InertLine holds for its characters from `start` (`inert`), with
  // the line end `eol`, the page break `page` (`eol` where page breaks are not shown) and
  // `pairs` below. False where the line is not
  // closed by its terminator within `count` characters and `columns` short of `wrapColumn`
  // (and of the column limit), or holds a page break: the line is then broken as before.
  struct LineEnd {
    long long content = 0, terminator = 1, columns = 0;
    bool inert = false;
  };
  bool ScanToLineEnd(const wchar_t* text, long long pos, long long count, long long textEnd, const LS& start,
                     long long wrapColumn, const std::vector<long long>& tabStops, LineEnd& out);
  // Whether a wrapped rebuild finds line ends with ScanToLineEnd (a syntax scan in place that
  // takes states again, wrapping at a column), and the line end, the page break (the line end
  // where page breaks are not shown) and whether a carriage return before a line feed belongs
  // to the line end (`pairs`) that it reads them with.
  bool endsWithScan = false;
  wchar_t eol = 10, page = 10;
  bool pairs = true;
  // The answer of ScanToLineEnd for the line at `endKeptAt` that a run of inert lines found and
  // did not take (-1: none), for the step that breaks that line.
  long long endKeptAt = -1;
  bool endKeptFound = false;
  LineEnd endKept;

  // The state after a display line, made from the state its scan left in `after`: the language
  // in effect, no language switches, the comment depths the scan left, the strings ended where
  // `stringsEnd`, and a line comment that is not continued ended where `lineEnded`.
  void Leave(LS& after, bool stringsEnd, bool lineEnded) const {
    after.language = static_cast<int>(lang);
    after.hasSwitches = false;
    for (LSSwitch& sw : after.switches) sw = LSSwitch();
    after.commentDepth = static_cast<int>(cs.commentDepth);
    after.altCommentDepth = static_cast<int>(cs.altCommentDepth);
    if (stringsEnd) after.flags &= ~qmSyntax::kStringBits;
    if (lineEnded && !(after.flags & qmSyntax::kLineContinued))
      after.flags &= ~(qmSyntax::kLineComment | qmSyntax::kLineContinued);
  }

  // The width of the indentation, measured the first time it is asked for: most indented lines
  // are never wrapped.
  long long IndentPixels(const qmTextCtrlCore& core, const wchar_t* text) {
    if (indentPixels < 0) indentPixels = core.MyGetTabbedTextExtent(text + indentFrom, indentChars);
    return indentPixels;
  }
};
