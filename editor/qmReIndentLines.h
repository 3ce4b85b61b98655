// The per-line steps of re-indenting and of breaking XML into lines, as pure functions over wide
// text. The re-indent rebuilds a line's leading white space from its nesting depth, which the
// language's indent and unindent strings move; the XML break cuts a line into the pieces that
// stand on lines of their own and puts a line terminator between them. Both append to an output
// buffer and list the runs they changed, for the conversion frame to record for undo.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "qmLineSyntax.h"
#include "qmTextTransforms.h"

// Lines longer than this keep their indentation and do not move the depth.
constexpr long long qmREINDENT_MAX_LINE = 19999;
// The depth stops growing at the first multiple of the indent width that reaches this column.
constexpr long long qmREINDENT_MAX_COLUMN = 1024;

// The indent check of one line: `text` starts at the line's first character that is neither
// space nor tab. Sets `indent` when the line leaves an indent string open at its end and
// `unindent` when it closes one opened before it.
using qmIndentCheck = std::function<void(const wchar_t* text, long long length, bool& indent, bool& unindent)>;

// The indent check with the language's strings (`lang`, an index of the language table):
// clears both flags; a line of at most 19,999 characters is matched against the indent and
// unindent strings, comments and strings told apart by `ls`, which moves on to the next line.
void qmCheckIndentsReformat(const wchar_t* text, long long length, bool& indent, bool& unindent, LS& ls,
                            long long lang, const std::vector<long long>& tabStops);

// The width of one nesting level: the indent size when indenting with spaces, else the first
// tab stop; a width of 0 or less reads as 8, as the tab stops of the conversions do.
long long qmReIndentWidth(bool spaces, long long indentSize, const std::vector<long long>& tabStops);

// Re-indents line after line; the depth starts at 0 at the first line it is given.
class qmReIndenter {
 public:
  qmReIndenter(long long width, bool spaces, qmIndentCheck check);
  // One line's content (no terminator): appends the re-indented line to `out` and, when the old
  // or the new leading white space is not empty, one run from the one to the other (also when
  // they are equal).
  void Line(const wchar_t* line, long long length, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs);
  // The indentation in columns the next line gets unless it closes a level.
  long long Indentation() const { return current; }

 private:
  long long width;
  bool spaces;
  qmIndentCheck check;
  long long current = 0;
};

// The length of the first piece of an XML text that stands on a line of its own.
using qmXmlExtent = std::function<long long(const wchar_t* text, long long length)>;
// The text control's rule for where that piece ends.
qmXmlExtent qmXmlControlExtent();

// The ends of the pieces of one line's content, left to right; the last is `length` (none for
// an empty line). A piece length outside 1..rest takes the whole rest.
std::vector<long long> qmXmlLinePieces(const wchar_t* line, long long length, const qmXmlExtent& extent);

// Copies a line's content to `out` with `eol` after every piece but the last, each inserted
// terminator one run; with `moreFollows` (the line goes on past this part) after the last too.
// True when a terminator was inserted.
bool qmXmlBreakLine(const wchar_t* line, long long length, const std::wstring& eol, bool moreFollows,
                    const qmXmlExtent& extent, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs);
// The same over piece ends that qmXmlLinePieces gave.
bool qmXmlBreakPieces(const wchar_t* line, const std::vector<long long>& ends, const std::wstring& eol,
                      bool moreFollows, std::vector<wchar_t>& out, std::vector<qmTextRun>& runs);
