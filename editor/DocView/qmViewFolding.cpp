#include "qmViewFolding.h"

#include <algorithm>

#include <wx/intl.h>

#include "qmFileLines.h"
#include "qmFoldStringScope.h"
#include "qmLineCode.h"
#include "qmTextCtrlCore.h"
#include "qmViewBraces.h"
#include "qmViewCore.h"

namespace {
// Lines are gathered into batches of about this many characters before their blocks are found.
constexpr long long kFoldBatchChars = 1024000;
// A block depth that no file reaches.
constexpr long long kFoldDeep = 1LL << 40;
}  // namespace

bool qmViewFolding::HideLines(long long header, long long after, bool moveCaret) {
  qmDocumentCore* doc = core.Document();
  if (header + 1 >= after || !doc) return false;
  const long long first = header + 1, last = after - 1;
  doc->AddHiddenLines(first, last);
  const unsigned pane = core.ActivePane();
  qmTextCtrlCore* c = qmViewBraces::ControlOf(core, pane);
  if (!c || core.Data(pane).hexMode) return true;
  if (core.SettleSegmentLinesOnPane(pane) && c->LastLineNumber() >= first && last >= core.Data(pane).firstLineNumber)
    c->HideorShowLines(first, last, true);
  const qmViewData& d = core.Data(pane);
  auto hidden = [&](long long position) {
    const long long line = core.GetLineFromFilePosOnPane(pane, position, false);
    return line >= first && line <= last;
  };
  if (moveCaret || hidden(d.caretPos) || hidden(d.selStart) || hidden(d.selEnd))
    core.GoToLineColOnPane(pane, header, 0, false, false, true);
  // A block ending near the segment's end leaves too few lines to show below it: the segment is
  // read again from the first visible line.
  if (after >= c->LastLineNumber() - 2 * core.LinesPerPageOnPane(pane, false) &&
      !core.IsEntireFileInSegmentOnPane(pane) && !core.IsLastSegmentOnPane(pane)) {
    core.NewFilePosOnPane(pane, core.FileFirstVisLinePosOnPane(pane), qmScreenTop, true, false, 0);
    return true;
  }
  c->UpdateHiddenCount(true);
  core.SetScrollPositionsOnPane(pane);
  return true;
}

bool qmViewFolding::UnHideLinesOnPane(unsigned pane, long long first, long long last, bool reapply, bool scroll) {
  qmDocumentCore* doc = core.Document();
  if (!doc || first < 0 || last < first || !doc->LinesHidden(first, last)) return false;
  // The header before the hidden run and the first visible line after it.
  long long before = first > 0 ? doc->NextVisibleLine(first, false) : -1;
  if (before >= first) before = -1;
  const long long after = doc->NextVisibleLine(last, true);
  doc->RemoveHiddenLines(first, last);
  qmTextCtrlCore* c = qmViewBraces::ControlOf(core, pane);
  if (!c || core.Data(pane).hexMode || !core.SettleSegmentLinesOnPane(pane)) return true;
  const long long segFirst = core.Data(pane).firstLineNumber, segLast = c->LastLineNumber();
  if (segLast >= before + 1 && after - 1 >= segFirst) c->HideorShowLines(before + 1, after - 1, false);
  // The folds nested in the shown lines stay folded.
  if (reapply)
    for (const auto& r : doc->hiddenLines.Ranges())
      if (r.first > before && r.second < after && r.second >= segFirst && r.first <= segLast)
        c->HideorShowLines(r.first, r.second, true);
  c->UpdateHiddenCount(scroll);
  if (scroll) core.SetScrollPositionsOnPane(pane);
  return true;
}

long long qmViewFolding::FindCloseIndentInFile(long long from, const LS& state, long long fromLine, long long* closeLine,
                                               const qmConversionControl& control) {
  cancelled = failed = false;
  if (closeLine) *closeLine = -1;
  if (!core.Document()) return -1;
  language = core.Host().SyntaxType();
  const unsigned pane = core.ActivePane();
  const std::vector<long long>& tabs = core.TypeSettings().tabStops;
  const qmFoldStringScope foldStrings;
  // from's line is read from its start, so that the scanner knows what comes before it.
  const long long lineStart = std::max(core.BOMSize(), core.GetStartOfLineFilePosOnPane(pane, from));
  std::vector<wchar_t> lead;
  const long long index = std::max(0LL, core.GetTextOnPane(pane, lead, lineStart, from));
  qmFileLines lines(core, lineStart, core.GetFileSizeOnPane(pane), control);
  std::wstring& copy = scratch;
  const wchar_t* text = nullptr;
  long long length = 0, number = fromLine, balance = 1;
  bool overLong = false;
  LS ls = state;
  for (; lines.Next(text, length, overLong); ++number) {
    const bool firstLine = number == fromLine;
    if (overLong || length < 1 || length > kLineMax) continue;
    copy.assign(text, text + length);
    long long at = firstLine ? std::min(index, length) : 0;
    qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], length, balance, at, nullptr, nullptr, false, ls, false,
                                               language, false, tabs);
    if (balance < 1) {
      if (closeLine) *closeLine = number;
      return firstLine ? lines.FilePos(at - 1) : lines.FilePos(0);
    }
  }
  cancelled = lines.Cancelled();
  if (lines.Failed()) {
    failed = true;
    core.Host().ShowError(_("Error folding file"));
  }
  return -1;
}

bool qmViewFolding::FoldHideLines(const qmPaintRect* point, bool showLastLine, const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  qmTextCtrlCore* c = qmViewBraces::ControlOf(core, pane);
  if (!c || !core.Document() || core.Data(pane).hexMode) return false;
  // The control's line numbers must be the file's.
  if (!core.SettleSegmentLinesOnPane(pane)) return false;
  long long fileLine = -1, openPos = -1;
  if (!c->FoldLinesPt(fileLine, openPos, point)) {
    // A line whose block is folded shows it again; any other line changes nothing.
    if (fileLine < 0) return false;
    return UnHideLinesOnPane(pane, fileLine + 1, fileLine + 1, true, true);
  }
  if (!core.Host().UpdateFile()) return false;
  long long closeLine = -1, closePos = -1;
  if (c->FindCloseIndent(openPos, closePos, false) && closePos >= 0) {
    closeLine = core.GetLineFromFilePosOnPane(pane, core.Char2FilePosOnPane(pane, closePos), false);
  } else {
    // Past the segment: the file is read on from just after the open string.
    LS ls;
    c->GetLineSyntax(c->FirstLineWrapped(c->LineNumber(openPos)), ls);
    FindCloseIndentInFile(core.Char2FilePosOnPane(pane, openPos + 1), ls, fileLine, &closeLine, control);
  }
  if (closeLine < 0) return false;
  return HideLines(fileLine, closeLine + (showLastLine ? 0 : 1), false);
}

bool qmViewFolding::ViewHide(bool showLastLine, const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  if (d.selStart != d.selEnd) {
    const long long first = core.GetLineFromFilePosOnPane(pane, std::min(d.selStart, d.selEnd), false);
    const long long last = core.GetLineFromFilePosOnPane(pane, std::max(d.selStart, d.selEnd), false);
    if (first != last) return HideLines(first, last, true);
  }
  return FoldHideLines(nullptr, showLastLine, control);
}

bool qmViewFolding::ExpandAll() {
  qmDocumentCore* doc = core.Document();
  if (!doc) return false;
  core.Host().UpdateFile();
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  if (d.selStart != d.selEnd) {
    const long long first = core.GetLineFromFilePosOnPane(pane, d.selStart, false);
    const long long last = core.GetLineFromFilePosOnPane(pane, d.selEnd, false);
    std::vector<std::pair<long long, long long>> inside;
    for (const auto& r : doc->hiddenLines.Ranges())
      if (r.first >= first && r.second <= last) inside.push_back(r);
    for (const auto& r : inside) doc->hiddenLines.Remove(r.first, r.second);
  } else {
    doc->hiddenLines.Clear();
  }
  doc->SaveHiddenLines();
  return true;
}

long long qmViewFolding::FindCloseLine(std::vector<Line>& batch, size_t count, size_t i, long long from,
                                       long long batchEnd, const LS& endState, long long endNumber,
                                       long long fileEnd, const qmConversionControl& control) {
  const std::vector<long long>& tabs = core.TypeSettings().tabStops;
  long long balance = 1;
  for (size_t j = i; j < count; ++j) {
    Line& line = batch[j];
    const long long at0 = j == i ? from : 0;
    if (line.skipped || line.text.empty() || at0 >= static_cast<long long>(line.text.size())) continue;
    if (j != i && balance > line.closeSteps) {
      balance += line.net;  // too few closes for the block to end here
      continue;
    }
    LS ls = line.start;
    long long at = at0;
    qmTextCtrlCore::MatchOpenCloseIndentInLine(line.text.c_str(), static_cast<long long>(line.text.size()), balance,
                                               at, nullptr, nullptr, false, ls, false, language, false, tabs);
    if (balance < 1) return line.number;
  }
  // On beyond the batch, each line copied so that the matcher reads a terminated text.
  std::wstring& copy = scratch;  // its room kept
  qmFileLines lines(core, batchEnd, fileEnd, control);
  const wchar_t* text = nullptr;
  long long length = 0, number = endNumber;
  bool overLong = false;
  LS ls = endState;
  for (; lines.Next(text, length, overLong); ++number) {
    if (overLong || length < 1 || length > kLineMax) continue;
    copy.assign(text, text + length);
    long long at = 0;
    qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], length, balance, at, nullptr, nullptr, false, ls, false,
                                               language, false, tabs);
    if (balance < 1) return number;
  }
  if (lines.Cancelled()) cancelled = true;
  if (lines.Failed()) failed = true;
  return cancelled || failed ? -2 : -1;
}

bool qmViewFolding::ScanBatch(std::vector<Line>& batch, size_t count, long long batchEnd, const LS& endState,
                              long long endNumber, long long fileEnd, bool showLastLine,
                              const qmConversionControl& control, std::vector<std::pair<long long, long long>>& ranges) {
  const std::vector<long long>& tabs = core.TypeSettings().tabStops;
  for (size_t i = 0; i < count; ++i) {
    Line& line = batch[i];
    if (line.skipped || line.firstOpen < 0) continue;
    long long pos = 0;
    while (pos < static_cast<long long>(line.text.size())) {
      long long open = line.firstOpen;
      if (pos > 0) {
        LS ls = line.start;
        open = pos;
        if (!qmTextCtrlCore::FindOpenIndentInLine(line.text.c_str(), static_cast<long long>(line.text.size()), open,
                                                  ls, language, false, tabs))
          break;
      }
      const long long closeLine =
          FindCloseLine(batch, count, i, open + 1, batchEnd, endState, endNumber, fileEnd, control);
      if (closeLine == -2) return false;
      if (closeLine >= 0) {
        const long long w = closeLine + (showLastLine ? 0 : 1);
        if (line.number + 1 < w) ranges.emplace_back(line.number + 1, w - 1);
      }
      if (open + 1 <= pos) break;
      pos = open + 1;
    }
  }
  return true;
}

bool qmViewFolding::CollapseAll(bool showLastLine, const qmConversionControl& control) {
  cancelled = failed = false;
  qmDocumentCore* doc = core.Document();
  const unsigned pane = core.ActivePane();
  ctrl = qmViewBraces::ControlOf(core, pane);
  if (!doc || !core.Host().IsSyntaxHighlighted()) return false;
  if (!core.Host().UpdateFile()) return false;
  language = core.Host().SyntaxType();

  // The range: the selected lines, or the whole file from the data start.
  const qmViewData& d = core.Data(pane);
  long long start = core.BOMSize(), end = core.GetFileSizeOnPane(pane), number = 0;
  LS state;
  state.language = static_cast<int>(language);
  if (d.selStart != d.selEnd) {
    start = std::max(start, core.GetStartOfLineFilePosOnPane(pane, d.selStart));
    end = d.selEnd;
    number = core.GetLineFromFilePosOnPane(pane, start, false);
    if (ctrl) ctrl->GetLineSyntax(-1, state);
  }
  core.Host().BusyCursor(true);
  // The word files stay as they are while the file is read: their fold strings are read once.
  const qmFoldStringScope foldStrings;
  std::vector<std::pair<long long, long long>> ranges;
  qmFileLines lines(core, start, end, control);
  std::vector<Line> batch;
  size_t count = 0;
  long long chars = 0;
  const wchar_t* text = nullptr;
  long long length = 0;
  bool overLong = false, ok = true;
  // Takes the line just read into the batch and carries the syntax state past it.
  auto addLine = [&]() {
    if (count == batch.size()) batch.emplace_back();
    Line& line = batch[count++];
    line.number = number++;
    line.start = state;
    line.skipped = overLong || length > kLineMax;
    line.firstOpen = -1;
    if (line.skipped || length < 1) {
      line.text.clear();
      chars += length;
      return;
    }
    // A line where no fold string can stand neither opens nor closes a block, unless a block
    // comment begins or ends on it: only the syntax state goes on past it.
    LS after = state;
    bool passOver = qmFoldLineWithoutStrings(text, length, state.language);
    if (passOver) {
      qmLineCode::StartOfLine(after);
      const bool commentBefore = after.blockComment != 0;
      qmFoldAdvanceLine(text, length, after, core.TypeSettings().tabStops, language);
      passOver = !after.hasSwitches && commentBefore == (after.blockComment != 0);
    }
    if (passOver) {
      line.text.clear();
      line.closeSteps = 0;
      line.net = 0;
      state = after;
      chars += length;
      return;
    }
    {
      line.text.assign(text, text + length);
      // What the line does to an enclosing block: with a depth that never runs out, its opens
      // less its closes, and how many closes it steps through (a block that reaches the line
      // deeper than that cannot end on it).
      LS ls = state;
      long long balance = kFoldDeep, at = 0;
      bool opened = false;
      qmTextCtrlCore::MatchOpenCloseIndentInLine(line.text.c_str(), length, balance, at, &opened, nullptr, false, ls,
                                                 false, language, false, core.TypeSettings().tabStops,
                                                 &line.closeSteps);
      line.net = balance - kFoldDeep;
      if (ls.blockComment == 0 && (!opened || line.closeSteps == 0)) {
        // With no block comment left open, and either no open or no close, the search for the
        // line's first open finds what this scan found: the first open counted, if any.
        if (opened) line.firstOpen = at - 1;
        state = ls;
      } else {
        // One scan finds the line's first open and carries the state to the next line.
        long long open = 0;
        if (qmTextCtrlCore::FindOpenIndentInLine(line.text.c_str(), length, open, state, language, false,
                                                 core.TypeSettings().tabStops))
          line.firstOpen = open;
      }
    }
    chars += length;
  };
  for (;;) {
    const bool more = lines.Next(text, length, overLong);
    if (more && chars < kFoldBatchChars) {
      addLine();
      continue;
    }
    if (!more && (lines.Failed() || lines.Cancelled())) {
      ok = false;
      cancelled = lines.Cancelled();
      failed = lines.Failed();
      break;
    }
    // The batch ends before the line just read (or at the end of the range); that line, read
    // before the batch is scanned, begins the next batch.
    const long long batchEnd = more ? lines.FilePos(0) : end;
    if (!ScanBatch(batch, count, batchEnd, state, number, end, showLastLine, control, ranges)) {
      ok = false;
      break;
    }
    if (!more) break;
    count = 0;
    chars = 0;
    addLine();
  }
  core.Host().BusyCursor(false);
  if (!ok) {
    if (failed) core.Host().ShowError(_("Error collapsing file"));
    return false;
  }
  // One sort for all of them.
  qmHiddenRanges all = doc->hiddenLines.Ranges();
  all.insert(all.end(), ranges.begin(), ranges.end());
  doc->hiddenLines.Assign(all);
  doc->SaveHiddenLines();
  // A caret inside a block just folded goes to the block's close, the first line the folds
  // leave visible after it; left in the hidden lines, it would type into lines no one sees.
  const long long caretLine = core.GetLineFromFilePosOnPane(pane, core.Data(pane).caretPos, false);
  if (doc->hiddenLines.IsHidden(caretLine))
    core.GoToLineColOnPane(pane, doc->hiddenLines.NextVisibleLine(caretLine, true), 0, false, false, false);
  return true;
}
