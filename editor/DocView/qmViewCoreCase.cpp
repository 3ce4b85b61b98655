// The case commands: upper case, lower case, capitalise and invert case of the selection, a column
// block, or the word or character at the caret. Small selections are converted in memory and
// replaced in one step; large ones and column blocks stream through the conversion frame.
#include <algorithm>

#include "qmCaseConversion.h"
#include "qmUndoView.h"
#include "qmViewCore.h"

namespace {

class CaseConversion : public qmLineConversion {
 public:
  CaseConversion(int command, const std::vector<long long>& widths, bool columns)
      : command(command), stops(qmConversionTabStops(widths)), columns(columns) {}
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    // Before a line stands its predecessor's terminator, before the range nothing: neither is a
    // letter. The part of a line that an earlier chunk began continues from its last character.
    if (!continued) previous = 0;
    qmConvertCaseLine(command, line, length, window, stops, previous, out, runs);
  }
  // A character for a character: a line's room is its length.
  bool WritesIntoRoom() const override { return true; }
  long long ConvertLineInto(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                            wchar_t* o, long long outAt, std::vector<qmTextRun>& runs) override {
    if (!continued) previous = 0;
    qmConvertCaseLineInto(command, line, length, window, stops, previous, o, outAt, runs);
    return std::max(length, 0LL);
  }
  // Upper and lower case of a line of ASCII outside a column block take its bytes.
  bool ConvertsAsciiLines() const override {
    return !columns && (command == qmCMD_UPPER_CASE || command == qmCMD_LOWER_CASE);
  }
  void ConvertAsciiLineKeepingLength(const char* line, long long length, char* o, long long& first,
                                     long long& end) override {
    qmConvertCaseAsciiBytes(command == qmCMD_LOWER_CASE, line, length, o, first, end);
    previous = length > 0 ? wchar_t(line[length - 1]) : 0;
  }
  bool ConvertAsciiLinesMarking(const char* bytes, long long count, char* o, uint64_t* marks,
                                uint64_t* feeds) override {
    qmConvertCaseAsciiMarking(command == qmCMD_LOWER_CASE, bytes, count, o, marks, feeds);
    // As the last line left it line by line (a line's own last character, without its end).
    const long long length = count > 0 && bytes[count - 1] == '\n' ? count - 1 : count;
    previous = length > 0 && bytes[length - 1] != '\n' ? wchar_t(bytes[length - 1]) : 0;
    return true;
  }
  bool ConvertsShortUtf8() const override { return ConvertsAsciiLines(); }
  bool ConvertShortUtf8(const char* bytes, long long count, char* o) override {
    return qmConvertCaseShortUtf8(command == qmCMD_LOWER_CASE, bytes, count, o);
  }
  void ShortUtf8LineSpan(const char* line, long long length, long long& first, long long& end) override {
    qmCaseShortUtf8Span(line, length, first, end);
  }
  wxString ErrorMessage() const override { return "Error converting case"; }
  bool NeedsSelection() const override { return true; }
  bool UsesColumnBlock() const override { return columns; }
  bool KeepsLineEnds() const override { return true; }

 private:
  int command;
  std::vector<long long> stops;
  bool columns;
  wchar_t previous = 0;
};

}  // namespace

bool qmViewCore::ConvertCase(int command, const qmConversionControl& control) {
  if (command != qmCMD_UPPER_CASE && command != qmCMD_LOWER_CASE && command != qmCMD_CAPITALIZE &&
      command != qmCMD_INVERT_CASE)
    return false;
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (!doc || doc->IsReadOnly() || d.hexMode) return false;
  ReleaseAllCaretsOnPane(pane);
  const long long caret = GetFileCurPosOnPane(pane, 0);
  if (!host.UpdateFile()) return false;

  const bool hadSelection = IsSelectionActiveOnPane(pane, 0);
  if (!hadSelection) {
    if (!IsFilePosInSegmentOnPane(pane, caret)) NewFilePosOnPane(pane, caret, qmScreenNone, true, false, 0);
    if (command == qmCMD_CAPITALIZE) {
      if (SelectWordOnPane(pane, true, false, false, false, false, true) <= 0) return false;
    } else {
      wchar_t next = 0;
      if (!GetCharAtOnPane(pane, 0, next, 0) || next == 0) return false;
      const long long end = String2FilePos(caret, 1, &next);
      if (end <= caret) return false;
      SetSelectPosOnPane(pane, caret, end, true, true, true, true, true);
    }
  }
  const long long selStart = GetFileSelStartPosOnPane(pane, 0);
  const long long selEnd = GetFileSelEndPosOnPane(pane, 0);
  if (selEnd <= selStart) return false;
  const bool caretAtEnd = GetFileCurPosOnPane(pane, 0) != selStart;

  // A column block of more than one line keeps to its columns and always streams.
  bool column = false;
  if (hadSelection && d.columnMode)
    column = GetLineFromFilePosOnPane(pane, selStart, false) != GetLineFromFilePosOnPane(pane, selEnd, false);
  const long long characters = (selEnd - selStart) / MinCharSize();
  const bool large = column || characters > (command == qmCMD_CAPITALIZE ? 1000 : 40000);

  if (large) {
    CaseConversion conversion(command, typeSettings.tabStops, column);
    const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
    if (!hadSelection && outcome == qmConversionOutcome::Converted)
      SetSelectPosOnPane(pane, caret, caret, true, true, true, true, true);
    return outcome == qmConversionOutcome::Converted;
  }

  std::vector<wchar_t> text;
  const long long count = GetTextOnPane(pane, text, selStart, selEnd);
  if (count <= 0) return false;
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  wchar_t previous = 0;
  qmConvertCaseLine(command, text.data(), count, qmLineWindow(), qmConversionTabStops(typeSettings.tabStops),
                    previous, out, runs);
  if (runs.empty()) {
    // Nothing to convert: the character command puts the caret back; capitalise keeps the word.
    if (!hadSelection && command != qmCMD_CAPITALIZE) SetSelectPosOnPane(pane, caret, caret, true, true, true, true, true);
    return false;
  }
  // One undo step: the selection before, the replacement, the selection after.
  qmUndoView* undo = host.EditUndoView();
  const long long newEnd = String2FilePos(selStart, (long long)out.size(), out.data());
  SaveUndoGroup(true);
  if (undo) doc->SaveUndo(undo, UNDO_SELECTION, selStart, true, true, selStart, selEnd, 0, 0);
  const bool replaced = ReplaceSelectOnPane(pane, out.data(), (long long)out.size(), hadSelection, false, false,
                                            selStart, selEnd, false, 0, false);
  if (replaced && undo) doc->SaveUndo(undo, UNDO_SELECTION, selStart, true, true, selStart, newEnd, 0, 0);
  SaveUndoGroup(false);
  if (!replaced) return false;
  if (hadSelection)
    SetSelectPosOnPane(pane, caretAtEnd ? selStart : newEnd, caretAtEnd ? newEnd : selStart, true, true, true, true, true);
  else
    SetSelectPosOnPane(pane, caret, caret, true, true, true, true, true);
  return true;
}
