// Re-indent and XML to line terminators through the conversion frame. The re-indent rebuilds the
// leading white space of each line from the depth that the language's indent and unindent
// strings give; the XML command breaks long XML lines into one piece per line, then re-indents,
// both inside one undo group.
#include <algorithm>

#include "qmFoldStringScope.h"
#include "qmReIndentLines.h"
#include "qmViewCore.h"

namespace {

class ReIndentLineConversion : public qmLineConversion {
 public:
  ReIndentLineConversion(long long width, bool spaces, qmIndentCheck check)
      : indenter(width, spaces, std::move(check)) {}
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    (void)window;  // whole lines, also the first line of a selection
    // The parts of a line longer than a chunk are longer than any line that is re-indented.
    if (continued) {
      out.insert(out.end(), line, line + length);
      return;
    }
    indenter.Line(line, length, out, runs);
  }
  wxString ErrorMessage() const override { return "Error reindenting file"; }
  bool ReadsFromLineStart() const override { return true; }
  bool UsesColumnBlock() const override { return false; }
  // A line becomes its new indent and its own text after the old one: it gains no line end.
  bool KeepsLineEnds() const override { return true; }

 private:
  qmReIndenter indenter;
};

class XmlBreakLineConversion : public qmLineConversion {
 public:
  explicit XmlBreakLineConversion(std::wstring eol) : eol(std::move(eol)) {}
  void ConvertLine(const wchar_t* line, long long length, const qmLineWindow& window, bool continued,
                   std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    (void)window, (void)continued;
    if (partTaken) {
      // The part up to its last piece end; the line goes on with the next chunk.
      partTaken = false;
      qmXmlBreakPieces(line, partEnds, eol, true, out, runs);
      return;
    }
    qmXmlBreakLine(line, length, eol, false, Extent(), out, runs);
  }
  long long TakeOfPart(const wchar_t* line, long long length) override {
    // A piece that reaches the end of the chunk may go on: the part ends before it.
    partEnds = qmXmlLinePieces(line, length, Extent());
    if (partEnds.size() < 2) return length;
    partEnds.pop_back();
    partTaken = true;
    return partEnds.back();
  }
  wxString ErrorMessage() const override { return "Error converting to line terminators"; }
  bool UsesColumnBlock() const override { return false; }
  bool OneEntryPerLine() const override { return false; }

 private:
  static qmXmlExtent Extent() { return qmXmlControlExtent(); }
  std::wstring eol;
  std::vector<long long> partEnds;
  bool partTaken = false;
};

}  // namespace

void qmViewCore::CheckIndentsReformat(const wchar_t* text, long long length, bool& indent, bool& unindent, LS& ls) {
  qmCheckIndentsReformat(text, length, indent, unindent, ls, host.SyntaxType(), typeSettings.tabStops);
}

bool qmViewCore::ReIndentFile(bool selectionOnly, const qmConversionControl& control) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (!doc || doc->IsReadOnly() || d.hexMode || !host.IsSyntaxHighlighted()) return false;
  const bool selection = IsSelectionActiveOnPane(pane, 0);
  if (selectionOnly && !selection) return false;
  const long long caret = GetFileCurPosOnPane(pane, 0);

  LS ls;
  ls.language = int(host.SyntaxType());
  if (selection) {
    NewFilePosOnPane(pane, caret, qmScreenRowIfOff, false, false, 0);
    // The state of the selection's first line, as the control keeps it.
    const long long start = GetStartOfLineFilePosOnPane(pane, GetFileSelStartPosOnPane(pane, 0));
    LS kept;
    if (d.ctrl && IsFilePosInSegmentOnPane(pane, start) &&
        d.ctrl->GetLineSyntax(d.ctrl->LineFromChar(File2CharPosInSegmentOnPane(pane, start)), kept) &&
        kept.language >= 0)
      ls = kept;
  }
  const long long lang = host.SyntaxType();
  const std::vector<long long> stops = qmConversionTabStops(typeSettings.tabStops);
  qmIndentCheck check = [&ls, lang, &stops](const wchar_t* text, long long length, bool& indent, bool& unindent) {
    qmCheckIndentsReformat(text, length, indent, unindent, ls, lang, stops);
  };
  const long long width = qmReIndentWidth(typeSettings.useSpaces, typeSettings.indentSpaces, typeSettings.tabStops);
  ReIndentLineConversion conversion(width, typeSettings.useSpaces, check);
  // The word files stay as they are while the lines are converted: the indent strings are read once.
  qmFoldStringScope foldStrings;
  const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
  if (outcome == qmConversionOutcome::Converted && !selection) {
    // The caret goes back to the file position it had.
    const long long at = std::clamp(caret, BOMSize(), std::max(BOMSize(), GetFileSizeOnPane(pane)));
    SetSelectPosOnPane(pane, at, at, true, true, true, true, true);
  }
  return outcome == qmConversionOutcome::Converted || outcome == qmConversionOutcome::Unchanged;
}

bool qmViewCore::XmlFileConverterToLineTerminators(const qmConversionControl& control) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (!doc || doc->IsReadOnly() || d.hexMode) return false;
  const bool selection = IsSelectionActiveOnPane(pane, 0);
  std::vector<wchar_t> marker;
  doc->GetLineIndex().GetEOLMarker(marker);
  while (!marker.empty() && marker.back() == 0) marker.pop_back();
  if (marker.empty()) marker.push_back(L'\n');

  // One group holds the line breaks and the re-indent.
  SaveUndoGroup(true);
  XmlBreakLineConversion conversion(std::wstring(marker.begin(), marker.end()));
  const qmConversionOutcome outcome = ConvertLinesOnPane(pane, conversion, control);
  if (outcome != qmConversionOutcome::Converted && outcome != qmConversionOutcome::Unchanged) {
    // Nothing was changed: the re-indent is skipped and the empty group is dropped.
    SaveUndoGroup(false);
    return false;
  }
  long long caretLine = -1;
  if (!selection && outcome == qmConversionOutcome::Converted) {
    // A caret inside a piece goes to the start of that piece's line.
    caretLine = GetLineFromFilePosOnPane(pane, GetFileCurPosOnPane(pane, 0), false);
    const long long at = GetStartOfLineFilePosOnPane(pane, GetFileCurPosOnPane(pane, 0));
    SetSelectPosOnPane(pane, at, at, true, true, true, true, true);
  }
  ReIndentFile(false, control);
  if (caretLine >= 0) {
    const long long at = GetOffsetOfLineOnPane(pane, caretLine);
    SetSelectPosOnPane(pane, at, at, true, true, true, true, true);
  }
  SaveUndoGroup(false);
  return true;
}
