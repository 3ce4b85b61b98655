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
  // the language stands and, outside a block comment, no quote: its other characters change
  // only marks that do not outlast the line (`codeStops` and `blockStops` pass all but the first
  // characters of those strings, and in code the quotes). `start` is the line's start state.
  long long inertFor = -2;
  qmSyntaxPlainRun inert, codeStops, blockStops;
  bool InertLine(const wchar_t* text, long long count, const LS& start);
  // False when a comment string of the language, or outside a block comment a quote or a line
  // comment, stands at text[j] (and ends before text[end]).
  bool QuietAt(const wchar_t* text, long long end, long long j, bool inBlockComment) const;
  // The scan CheckLineSyntax makes of a line of the loaded language without language switches,
  // into `ls`, from a scan of the language prepared once (`prepared`, of `preparedFor`).
  long long preparedFor = -2;
  qmCommentScan prepared;
  void ScanLine(const wchar_t* text, long long count, LS& ls, const std::vector<long long>& tabStops);

  // The width of the indentation, measured the first time it is asked for: most indented lines
  // are never wrapped.
  long long IndentPixels(const qmTextCtrlCore& core, const wchar_t* text) {
    if (indentPixels < 0) indentPixels = core.MyGetTabbedTextExtent(text + indentFrom, indentChars);
    return indentPixels;
  }
};
