// The line-start edit of the indent and comment commands through the conversion frame: a text put
// at the start of every selected line, or a text or leading white space taken from it. Lines of
// ASCII go through as bytes, a run of them at once.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qmLineStarts.h"
#include "qmViewColRules.h"
#include "qmViewCore.h"

namespace {

// The most characters of an added text with which a run of lines of ASCII is converted at once:
// the room for a run's output grows by the text for each byte of the run.
constexpr long long kLineStartRunAddMost = 32;

class LineStartConversion : public qmLineConversion {
 public:
  LineStartConversion(const qmLineStartEdit& edit, const std::vector<long long>& tabs) : edit(edit), tabs(tabs) {
    adding = edit.add && edit.addLength > 0;
    if (!adding) return;
    addWidth = qmColTextWidth(edit.add, edit.addLength, 0, tabs);
    addAscii = true;
    for (long long k = 0; k < edit.addLength; ++k) {
      const wchar_t c = edit.add[k];
      if (c == L'\r' || c == L'\n') addsLineEnds = true;
      if (c <= 0 || c >= 0x80) addAscii = false;
      addBytes.push_back(char(c));
    }
    addAscii = addAscii && !addsLineEnds;
  }

  bool WritesIntoRoom() const override { return true; }
  long long LineRoom(const wchar_t*, long long length, bool continued) const override {
    return length + (adding && !continued ? edit.addLength : 0);
  }
  long long ConvertLineInto(const wchar_t* line, long long length, const qmLineWindow&, bool continued, wchar_t* o,
                            long long outAt, std::vector<qmTextRun>& runs) override {
    // The parts after the first of a line longer than a chunk are copied.
    if (continued) {
      std::copy(line, line + length, o);
      return length;
    }
    if (adding) {
      std::copy(edit.add, edit.add + edit.addLength, o);
      std::copy(line, line + length, o + edit.addLength);
      qmAddTextRun(runs, 0, 0, outAt, edit.addLength);
      return edit.addLength + length;
    }
    const long long taken = qmLineStartTaken(edit, line, length);
    if (taken > 0) qmAddTextRun(runs, 0, taken, outAt, 0);
    NoteTaken(line, taken);
    std::copy(line + taken, line + length, o);
    return length - taken;
  }

  // Lines of ASCII go as bytes where the added text is ASCII too.
  bool ConvertsAsciiLines() const override { return !adding || addAscii; }
  bool AsciiLinesKeepLength() const override { return false; }
  long long AsciiLineRoom(long long length) const override { return length + (adding ? edit.addLength : 0); }
  long long ConvertAsciiLine(const char* line, long long length, long long, char* o, qmTextRun& span) override {
    if (adding) {
      std::memcpy(o, addBytes.data(), addBytes.size());
      std::memcpy(o + edit.addLength, line, size_t(length));
      span = qmTextRun{0, 0, 0, edit.addLength};
      return edit.addLength + length;
    }
    const long long taken = qmLineStartTakenAscii(edit, line, length);
    span = taken > 0 ? qmTextRun{0, taken, 0, 0} : qmTextRun{-1, 0, -1, 0};
    NoteTaken(line, taken);
    std::memcpy(o, line + taken, size_t(length - taken));
    return length - taken;
  }
  long long AsciiLinesRoom(long long count) const override {
    return adding && edit.addLength <= kLineStartRunAddMost ? count + (count + 1) * edit.addLength : count;
  }
  long long ConvertAsciiLinesSpans(const char* bytes, long long count, long long, char* o,
                                   std::vector<qmLineSpan>& spans, long long& lineEnds) override {
    if (adding && edit.addLength > kLineStartRunAddMost) return -1;
    long long i = 0, w = 0;
    lineEnds = 0;
    // Each line with its LF, the last (of the range) without one; nothing after a last LF.
    while (i < count) {
      const char* lf = static_cast<const char*>(std::memchr(bytes + i, '\n', size_t(count - i)));
      const long long len = lf ? lf - (bytes + i) : count - i, whole = len + (lf ? 1 : 0);
      if (adding) {
        qmLineSpan& span = spans.emplace_back();
        span.line = lineEnds, span.inAt = span.inEnd = i, span.outAt = w, span.outEnd = w + edit.addLength;
        std::memcpy(o + w, addBytes.data(), addBytes.size());
        w += edit.addLength;
        std::memcpy(o + w, bytes + i, size_t(whole));
        w += whole;
      } else {
        const long long taken = qmLineStartTakenAscii(edit, bytes + i, len);
        NoteTaken(bytes + i, taken);
        if (taken > 0) {
          qmLineSpan& span = spans.emplace_back();
          span.line = lineEnds, span.inAt = i, span.inEnd = i + taken, span.outAt = span.outEnd = w;
        }
        std::memcpy(o + w, bytes + i + taken, size_t(whole - taken));
        w += whole - taken;
      }
      if (lf) ++lineEnds;
      i += whole;
    }
    return w;
  }

  wxString ErrorMessage() const override {
    return edit.indentColumns > 0 ? "Error removing indents from file"
           : adding               ? "Error adding indents to file"
                                  : "Error removing characters from file";
  }
  bool TakesSelectedLines() const override { return true; }
  // Taking characters away puts the selection (or the caret) at the start of its first line.
  bool SelectsFromLineStart() const override { return !adding; }
  bool UsesColumnBlock() const override { return false; }
  bool KeepsLineEnds() const override { return !addsLineEnds; }
  // A column block moves right by the width of the added text, or left by the width of what was
  // taken from its first changed line (a column left of that width staying where it is).
  long long BlockColumnAfter(long long column) const override {
    if (adding) return column + addWidth;
    return column < takenWidth ? column : column - takenWidth;
  }

 private:
  // The first line that lost characters gives the width a column block moves left by.
  template <typename Char>
  void NoteTaken(const Char* line, long long taken) {
    if (taken <= 0 || takenNoted) return;
    takenNoted = true;
    const std::wstring text(line, line + taken);
    takenWidth = qmColTextWidth(text.data(), taken, 0, tabs);
  }

  qmLineStartEdit edit;
  std::vector<long long> tabs;
  bool adding = false, addAscii = false, addsLineEnds = false;
  std::string addBytes;  // the added text as bytes where it is ASCII
  long long addWidth = 0;
  bool takenNoted = false;
  long long takenWidth = 0;
};

}  // namespace

qmConversionOutcome qmViewCore::EditLineStarts(const qmLineStartEdit& edit, const qmConversionControl& control) {
  const bool adding = edit.add && edit.addLength > 0;
  if (!adding && edit.indentColumns <= 0 && (!edit.remove || edit.removeLength <= 0))
    return qmConversionOutcome::Refused;
  LineStartConversion conversion(edit, typeSettings.tabStops);
  return ConvertLinesOnPane(activePane, conversion, control);
}
