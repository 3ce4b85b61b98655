// The per-line steps of the editor's line conversions, as pure functions over wide text: tabs to
// spaces and spaces to tabs. Each takes one line's content (without its terminator), appends the
// converted line to an output buffer and lists the runs it changed, so that the conversion frame
// can record them for undo.
#pragma once

#include <vector>

// Command ids of the line conversions.
enum qmTextConversionCommand : int {
  qmCMD_TABS_TO_SPACES = 30476,
  qmCMD_SPACES_TO_TABS = 30470,      // leading white space only
  qmCMD_SPACES_TO_TABS_ALL = 30471,  // the whole line
  qmCMD_UPPER_CASE = 30523,
  qmCMD_LOWER_CASE = 30490,
  qmCMD_CAPITALIZE = 30021,
  qmCMD_INVERT_CASE = 30332,
};

// The column end that leaves every column of an ordinary line inside.
constexpr long long qmCONVERT_ALL_COLUMNS = 20001;
// Lines longer than this are copied unchanged by the tabs and spaces conversions.
constexpr long long qmTABS_MAX_LINE = 4096;

// One changed run of a converted line: the input characters [inAt, inAt + inLen) of the line
// became the output characters [outAt, outAt + outLen) (outAt counted in the output buffer).
struct qmTextRun {
  long long inAt = 0, inLen = 0, outAt = 0, outLen = 0;
};

// Appends a run with its fields written straight into the list's room. (A braced temporary is
// written a field at a time and then read back whole for the copy, which stalls the processor
// at each run: a tenth of tabs to spaces went there.)
inline void qmAddTextRun(std::vector<qmTextRun>& runs, long long inAt, long long inLen, long long outAt,
                         long long outLen) {
  qmTextRun& run = runs.emplace_back();
  run.inAt = inAt;
  run.inLen = inLen;
  run.outAt = outAt;
  run.outLen = outLen;
}

// Which part of a line a conversion works on: the first `skip` characters (those before a
// selection that starts inside the line) are copied, and of the rest only characters whose
// display column lies in [columnStart, columnEnd) are converted. Columns count from the start of
// the line, through the skipped characters too.
// A conversion that honours `joinAsciiRuns` may list changed runs that follow each other as one
// run from the first's start to the last's end, where the runs and the characters between them
// are ASCII other than 0 (which the case commands copy unchanged); the caller allows it where
// no position it follows lies inside the line.
struct qmLineWindow {
  long long skip = 0;
  long long columnStart = 0;
  long long columnEnd = qmCONVERT_ALL_COLUMNS;
  bool joinAsciiRuns = false;
};

// The tab stops the conversions count with: an empty list is one width of 8, and a width of 0 or
// less reads as 8, so no width is ever a divisor of 0.
std::vector<long long> qmConversionTabStops(const std::vector<long long>& widths);

// White space for spaces to tabs: the blanks and line-end controls below U+0080 and the Unicode
// space separators; the form feed is not white space here.
bool qmConversionSpace(wchar_t c);

// Tabs to spaces (qmCMD_TABS_TO_SPACES) or spaces to tabs (qmCMD_SPACES_TO_TABS,
// qmCMD_SPACES_TO_TABS_ALL) of one line's content; `tabStops` as qmConversionTabStops gives
// them. Appends the line to `out` and its changed runs to `runs`; true when something changed.
bool qmConvertTabsSpacesLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                             const std::vector<long long>& tabStops, std::vector<wchar_t>& out,
                             std::vector<qmTextRun>& runs);

// Tabs to spaces of one line written to dest[0, ...), which holds qmTabsToSpacesRoom characters
// for it; the runs' output places count from `outAt`. Returns the characters written. A line
// longer than qmTABS_MAX_LINE is copied.
long long qmTabsToSpacesLineInto(const wchar_t* line, long long length, const qmLineWindow& window,
                                 const std::vector<long long>& tabStops, wchar_t* dest, long long outAt,
                                 std::vector<qmTextRun>& runs);
// The room that qmTabsToSpacesLineInto needs for the line, `widest` as qmWidestTabStop gives it.
long long qmTabsToSpacesRoom(const wchar_t* line, long long length, long long widest);
// The same step for a line of bytes of ASCII other than 0 (a column a byte), not in a column
// block and without a skip, written to o[0, ...), which holds qmTabsToSpacesAsciiRoom bytes;
// `span` gets the changed runs' span, from the first tab to the end of the last one's spaces
// (inAt -1 without a tab), as qmTabsToSpacesLineInto lists them. Returns the bytes written.
// line[0, readable) may be read (readable >= length); the bytes past the line are never used.
long long qmTabsToSpacesAsciiBytes(const char* line, long long length, long long readable,
                                   const std::vector<long long>& tabStops, char* o, qmTextRun& span);
inline long long qmTabsToSpacesAsciiRoom(long long length, long long widest) {
  return (length > qmTABS_MAX_LINE ? length : length * widest) + 16;
}

// A line of a run of lines that changed, from its first changed byte to the end of its last:
// bytes [inAt, inEnd) of the run became bytes [outAt, outEnd) of its output; `line` counts the
// lines of the run before it.
struct qmLineSpan {
  long long line = 0, inAt = 0, inEnd = 0, outAt = 0, outEnd = 0;
};
// qmTabsToSpacesAsciiBytes over a run of whole lines at once: bytes[0, count), LF between the
// lines (the last may have none), written to o[0, ...), which holds qmTabsToSpacesAsciiLinesRoom
// bytes; each line with a tab appends its span to `spans` as that step gives it for the line
// alone, and `lineEnds` gets the run's LFs. bytes[0, readable) may be read (readable >= count).
// Returns the bytes written.
long long qmTabsToSpacesAsciiLines(const char* bytes, long long count, long long readable,
                                   const std::vector<long long>& tabStops, char* o, std::vector<qmLineSpan>& spans,
                                   long long& lineEnds);
inline long long qmTabsToSpacesAsciiLinesRoom(long long count, long long widest) { return count * widest + 32; }

// The most cells one tab takes with `tabStops` (a width of 0 or less reads as 8).
long long qmWidestTabStop(const std::vector<long long>& tabStops);

// As above, with `widest` the qmWidestTabStop of `tabStops`, worked out once for a command of
// many lines.
bool qmConvertTabsSpacesLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                             const std::vector<long long>& tabStops, long long widest, std::vector<wchar_t>& out,
                             std::vector<qmTextRun>& runs);
