// What a line conversion gives the view's conversion frame: its per-line step, the margin its
// output needs, its message, and where its range departs from the frame's. The frame does the
// rest: refusal, range, reading in chunks, write-back, one undo step, caret and selection.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "qmTextTransforms.h"

class Abortable;

class qmLineConversion {
 public:
  virtual ~qmLineConversion() = default;
  // Converts one line's content (no terminator) inside `window`; appends the line to `out` and
  // the changed runs to `runs`. `continued` is set for the part of a line that an earlier chunk
  // began (a line longer than a chunk).
  virtual void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                           std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) {
    (void)window, (void)continued, (void)runs;
    out.insert(out.end(), line, line + length);
  }
  // The general form of the step, with what the frame knows around the line: `more` is set for
  // the part of a line that goes on in the next chunk; the step may then leave the end of that
  // part unconsumed (at least one character is consumed), and the frame reads it again with
  // the next chunk. For a conversion that changes line ends (ConvertsTerminators), the step also
  // appends the terminator, changed or not; `next` is the character after it (0 with `atEnd`,
  // the end of the range). Returns the content characters consumed.
  struct LineAround {
    bool continued = false;
    bool more = false;
    const wchar_t* term = nullptr;
    long long termLength = 0;
    wchar_t next = 0;
    bool atEnd = false;
  };
  virtual long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow& window,
                                      const LineAround& around, std::vector<wchar_t>& out,
                                      std::vector<qmTextRun>& runs) {
    ConvertLine(line, length, window, around.continued, out, runs);
    return length;
  }
  // Whether the conversion writes each line's output into room that the frame holds for it
  // (ConvertLineInto) instead of appending it to a list; never for a conversion of line ends.
  virtual bool WritesIntoRoom() const { return false; }
  // The most characters the output of the line (or part) can take, at least `length`: the room
  // the frame holds for it.
  virtual long long LineRoom(const wchar_t* line, long long length, bool continued) const {
    (void)line, (void)continued;
    return length;
  }
  // The step of such a conversion: writes the output of the whole line (or part) to o[0, ...)
  // within its room and lists the changed runs with output places counted from `outAt`. Returns
  // the characters written.
  virtual long long ConvertLineInto(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                                    wchar_t* o, long long outAt, std::vector<qmTextRun>& runs) {
    (void)window, (void)continued, (void)outAt, (void)runs;
    std::copy(line, line + length, o);
    return length;
  }
  // Whether a line of bytes of ASCII other than 0 and CR can go through ConvertAsciiLine: the
  // conversion's step gives such a line, not continued, in a window of the whole line with its
  // runs of ASCII joined, and its output is ASCII too.
  virtual bool ConvertsAsciiLines() const { return false; }
  // Whether that step writes a byte for a byte; else the most bytes it writes for a line of
  // `length` bytes.
  virtual bool AsciiLinesKeepLength() const { return true; }
  virtual long long AsciiLineRoom(long long length) const { return length; }
  // That step on the line's bytes: writes its output to o[0, ...) within that room, sets `span`
  // to the span of its runs (from the first one's start to the last one's end, in and out;
  // inAt -1 for none), as ConvertLineInto would for the same characters, and returns the bytes
  // written. line[0, readable) may be read (the chunk's bytes from the line on), never used
  // past the line.
  virtual long long ConvertAsciiLine(const char* line, long long length, long long readable, char* o,
                                     qmTextRun& span) {
    (void)readable;
    long long first = -1, end = -1;
    ConvertAsciiLineKeepingLength(line, length, o, first, end);
    span = qmTextRun{first, end - first, first, end - first};
    return length;
  }
  // That step where it writes a byte for a byte, the span then given as byte places [first, end)
  // of the line, in and out alike (first -1 for none): the form the frame calls for such a step.
  virtual void ConvertAsciiLineKeepingLength(const char* line, long long length, char* o, long long& first,
                                             long long& end) {
    std::copy(line, line + length, o);
    first = end = -1;
  }
  // That step for a run of whole lines at once (LF between them; the last may have none): writes
  // the conversion of bytes[0, count) to o[0, count) and sets bit k % 64 of marks[k / 64] for each
  // byte k that a line's span is to reach over (the bits past count clear), so that each line's
  // span runs from its first marked byte to the end of its last, as the step line by line gives
  // it; `feeds` gets the same bits for the line feeds. False where the conversion has no such
  // step (o, marks and feeds then of no use).
  virtual bool ConvertAsciiLinesMarking(const char* bytes, long long count, char* o, uint64_t* marks,
                                        uint64_t* feeds) {
    (void)bytes, (void)count, (void)o, (void)marks, (void)feeds;
    return false;
  }
  // Where the step writes other than a byte for a byte, the same for a run of whole lines at
  // once (LF between them; the last may have none): writes the conversion of bytes[0, count) to
  // o[0, ...), which holds AsciiLinesRoom(count) bytes, appends the span of each line that has
  // one to `spans` as the step line by line gives it, sets `lineEnds` to the run's LFs and
  // returns the bytes written; -1 where the conversion has no such step. bytes[0, readable) may
  // be read.
  virtual long long AsciiLinesRoom(long long count) const { return count; }
  virtual long long ConvertAsciiLinesSpans(const char* bytes, long long count, long long readable, char* o,
                                           std::vector<qmLineSpan>& spans, long long& lineEnds) {
    (void)bytes, (void)count, (void)readable, (void)o, (void)spans, (void)lineEnds;
    return -1;
  }
  // For such a conversion of a byte for a byte, the same for a chunk of whole lines of UTF-8 of
  // one- and two-byte characters other than 0 and CR (well formed, LF between the lines): writes
  // the conversion of bytes[0, count) to o[0, count) and answers true where every character
  // keeps the length of its bytes (else o is of no use); each line then gives its span through
  // ShortUtf8LineSpan.
  virtual bool ConvertsShortUtf8() const { return false; }
  virtual bool ConvertShortUtf8(const char* bytes, long long count, char* o) {
    (void)bytes, (void)count, (void)o;
    return false;
  }
  // The span of the runs that such a line's step lists, from the first one's start to the last
  // one's end, as byte places [first, end) of line[0, length) (first -1 for none).
  virtual void ShortUtf8LineSpan(const char* line, long long length, long long& first, long long& end) {
    (void)line, (void)length;
    first = end = -1;
  }
  virtual bool ConvertsTerminators() const { return false; }
  // Whether the conversion always takes the whole file, a selection only being followed.
  virtual bool WholeFile() const { return false; }
  // Whether the selection records around the change carry only the positions.
  virtual bool ShortSelectionRecords() const { return false; }
  // The message shown when the conversion fails (untranslated).
  virtual wxString ErrorMessage() const = 0;
  // Whether reading starts at the start of the selection's first line, so that columns count
  // from the line start (the characters before the selection are copied unchanged).
  virtual bool ReadsFromLineStart() const { return false; }
  // Whether the conversion takes whole lines: from the start of the selection start's line (after
  // a byte-order mark) to the start of the line after the selection's last, a selection that
  // ends at the start of a line leaving that line out; without a selection the caret's line. The
  // selection afterwards runs from where it started (`SelectsFromLineStart`: from the start of
  // its first line) to its end as the lines before it moved; the caret alone stays on its
  // character (goes to the start of its line).
  virtual bool TakesSelectedLines() const { return false; }
  virtual bool SelectsFromLineStart() const { return false; }
  // For such a conversion in column mode: where a column of the selected block stands after it
  // (the block is selected again there, over the same lines); by default where it stood.
  virtual long long BlockColumnAfter(long long column) const { return column; }
  // Whether the conversion needs a selection (without one it does nothing).
  virtual bool NeedsSelection() const { return false; }
  // Whether a column selection limits the conversion to its columns.
  virtual bool UsesColumnBlock() const { return true; }
  // For the part of a line that runs to the end of a chunk that is not the last: how many of its
  // characters to convert now (at least 1); the rest is read again with the next chunk. Called
  // just before ConvertLine gets that part. The default takes the whole part.
  virtual long long TakeOfPart(const wchar_t* line, long long length) {
    (void)line;
    return length;
  }
  // Whether the changed runs of one line are recorded as one undo entry (from the first run's
  // start to the last run's end) rather than one entry each.
  virtual bool OneEntryPerLine() const { return true; }
  // Whether the step's output of a line holds no line end (CR or LF) of its own: the line's
  // terminators are then the only ones in the new text, as in the old.
  virtual bool KeepsLineEnds() const { return false; }
};

// Progress of a whole-file conversion: the frame reports after each chunk; the host shows its
// progress dialog once the run has taken half a second.
class qmConversionProgress {
 public:
  virtual ~qmConversionProgress() = default;
  virtual void Progress(long long done, long long total) = 0;
};

// How a conversion ended.
enum class qmConversionOutcome {
  Refused,    // read-only document, hex mode, or nothing to work on
  Unchanged,  // nothing to change: no write, no undo step
  Converted,
  Failed,     // the file is as before, the message shown
  Cancelled,  // the file is as before
};

// What a conversion is run with besides the view: the cancel poll and the progress display,
// both optional.
struct qmConversionControl {
  Abortable* abortable = nullptr;
  qmConversionProgress* progress = nullptr;
};
