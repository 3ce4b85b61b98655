// The per-line steps of hard wrap, trimming trailing spaces and return to wrap, and the step of
// the word count, as pure functions over wide text. Like the tabs and spaces steps they append
// the converted text to an output buffer and list the runs they changed, so that the conversion
// frame can record them for undo.
#pragma once

#include <functional>
#include <vector>

#include "qmTextTransforms.h"

// Command ids of the wrap and trim conversions and of the word count.
enum qmWrapTrimCommand : int {
  qmCMD_TRIM_TRAILING_SPACES = 30524,
  qmCMD_RETURN_TO_WRAP = 30123,
  qmCMD_WORD_COUNT = 30589,
};

// Trimming holds back at most this many spaces and tabs; a longer run is copied from there on.
constexpr long long qmTRIM_HOLD_LIMIT = 20000;

// White space for wrapping, joining and counting words: the locale's class.
bool qmWrapSpace(wchar_t c);

// How many of the first `count` characters of a text stay on the line before a hard break (the
// soft-wrap rule of the pane, or a fixed column count without a control).
using qmKeptLengthMeasure = std::function<long long(const wchar_t* text, long long count)>;

// The smallest and largest kept length of a wrap (the columns of a column block after it).
struct qmWrapExtent {
  long long smallest = 0;
  long long largest = qmCONVERT_ALL_COLUMNS;
  void TakeIn(long long kept) {
    if (kept < smallest) smallest = kept;
    if (kept > largest) largest = kept;
  }
};

// Breaks one line's content where `measure` ends its kept part, as often as needed: a kept part
// that ends in white space has that character replaced by `eol`, otherwise `eol` is inserted
// after it. A measure that keeps nothing keeps one character, so the wrap always ends. With
// `more` (the line goes on in the next chunk) the part after the last break is left unconsumed.
// Returns the characters consumed.
long long qmWrapLine(const wchar_t* line, long long length, bool more, const qmKeptLengthMeasure& measure,
                     const std::vector<wchar_t>& eol, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs,
                     qmWrapExtent& extent);

// Drops the spaces and tabs at the end of one line's content (at most the last 20,000 of a run:
// once that many are held back the run is copied and holding starts anew). With `more` the held
// characters are left unconsumed for the next chunk. Returns the characters consumed.
long long qmTrimLine(const wchar_t* line, long long length, bool more, std::vector<wchar_t>& out,
                     std::vector<qmTextRun>& runs);

// Return to wrap, line by line: what is carried from one line to the next.
struct qmReturnToWrapState {
  wchar_t last = 0;      // the last character of line content copied
  bool hasText = false;  // the current line (with its parts from earlier chunks) has content
};

// Copies one line's content and decides its terminator `term` (termLength characters, 0 for a
// last line without one): it stays when the line is empty, when a blank line, the end of the
// range or nothing known (`next` 0 with `atEnd`) follows, and for CR CR LF; otherwise it becomes
// one space, or nothing when the line ends or the next begins with white space. `continued`: the
// content continues a line an earlier chunk began.
void qmReturnToWrapLine(const wchar_t* line, long long length, bool continued, const wchar_t* term,
                        long long termLength, wchar_t next, bool atEnd, qmReturnToWrapState& state,
                        std::vector<wchar_t>& out, std::vector<qmTextRun>& runs);

// The figures of a word count: index 0 the whole file, index 1 the selection.
struct WORDCOUNTSTATS {
  long long words[2] = {0, 0};
  long long lines[2] = {0, 0};
  long long chars[2] = {0, 0};
  long long nonWhiteChars[2] = {0, 0};
};

// The word count over text given in pieces; the in-white-space flag carries from piece to piece.
class qmWordCounter {
 public:
  // `lineChar`: the character that ends a line (CR for classic Mac line ends, else LF).
  explicit qmWordCounter(wchar_t lineChar) : lineChar(lineChar) {}
  void Add(const wchar_t* text, long long count);
  // The same for text of the ASCII range given as bytes, one character each.
  void AddAscii(const char* bytes, long long count);
  // Writes the figures into the slot (false: the file, true: the selection); a last line
  // without its terminator counts as a line.
  void Store(WORDCOUNTSTATS& stats, bool slot) const;

 private:
  template <typename Unit>
  void AddUnits(const Unit* text, long long count);

  wchar_t lineChar;
  bool inWhite = true;
  wchar_t lastChar = 0;
  long long words = 0, lines = 0, chars = 0, nonWhite = 0;
};
