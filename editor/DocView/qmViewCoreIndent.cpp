// Auto-indent, Tab and keyword case of the active pane: Return copies the indentation of its
// line (one step more after an open indent string of the language), Tab inserts a tab or the
// spaces to the next indentation column, indents or unindents selected lines, Shift+Tab on one
// line moves the caret back to a tab stop, and a keyword typed in another case is rewritten as
// the language writes it when a delimiter follows it.
#include <algorithm>
#include <cwctype>

#include "qmUndoView.h"
#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

// Display column after the first `count` characters of a line, tabs advancing to the next
// multiple of `width`.
long long IndentColumnOf(const std::vector<wchar_t>& line, long long count, long long width) {
  long long column = 0;
  for (long long i = 0; i < count && i < static_cast<long long>(line.size()); ++i)
    column = line[size_t(i)] == L'\t' ? (column / width + 1) * width : column + 1;
  return column;
}

bool IndentIsWordChar(wchar_t c) { return c == L'_' || std::iswalnum(static_cast<wint_t>(c)); }

}  // namespace

long long qmViewCore::IndentWidth() const {
  const long long w = typeSettings.useSpaces
                          ? typeSettings.indentSpaces
                          : (typeSettings.tabStops.empty() ? 8 : typeSettings.tabStops.front());
  return std::max(w, 1LL);
}

void qmViewCore::CaretLineOnPane(unsigned pane, int caret, std::vector<wchar_t>& line, long long& offset) {
  line.clear();
  offset = 0;
  const qmViewData& d = Data(pane);
  if (!d.ctrl) return;
  const long long index = File2CharPosInSegmentOnPane(pane, SelectFor(pane, caret).caret);
  const long long lineStart = d.ctrl->LineIndex(d.ctrl->LineFromChar(index));
  long long lineEnd = d.ctrl->LineIndex(d.ctrl->LineFromChar(index) + 1);
  if (lineEnd <= lineStart) lineEnd = d.ctrl->GetTextLength();
  d.ctrl->GetTextRange(line, lineStart, lineEnd);
  while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
  offset = index - lineStart;
}

bool qmViewCore::IndentNewLine(wchar_t ch, bool multi, int caret) {
  if (ch != 13) return false;  // unindent strings need the language's matcher
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (!d.ctrl) return false;
  EnsureContextOnPane(pane, SelectFor(pane, caret).caret);
  std::vector<wchar_t> line;
  long long offset = 0;
  CaretLineOnPane(pane, caret, line, offset);
  const bool smart = host.InsertMode() && host.AutoIndent();
  bool newLevel = false;
  if (smart && host.IsSyntaxHighlighted()) {
    const long long k = std::min<long long>(offset, static_cast<long long>(line.size()));
    if (k > 0 && k <= 19998) newLevel = host.OpensIndent(line.data(), k);
  }
  keywordCheckPos = SelectFor(pane, caret).start;
  const bool keyword = CheckKeyword(13, -1, false, caret);
  std::vector<wchar_t> pad;
  const bool padded = d.ctrl->GetPad(pad, caret, false) > 0;
  const bool grouped = keyword || newLevel || padded;
  if (grouped && !keyword) SaveUndoGroup(true);
  if (padded) {
    d.ctrl->GetPad(pad, caret, true);
    ReplaceSelectOnPane(pane, pad.data(), static_cast<long long>(pad.size()), false, false, false, -1, -1, multi,
                        caret, false);
  }
  std::vector<wchar_t> text;
  doc->GetLineIndex().GetEOLMarker(text);
  while (!text.empty() && text.back() == 0) text.pop_back();
  if (smart) {
    for (long long i = 0; i < static_cast<long long>(line.size()) && i < offset; ++i) {
      const wchar_t c = line[size_t(i)];
      if (c != L' ' && c != L'\t') break;
      text.push_back(c);
    }
  }
  ReplaceSelectOnPane(pane, text.data(), static_cast<long long>(text.size()), false, false, false, -1, -1, multi,
                      caret, false);
  if (newLevel) ProcessTab(false, true, multi, caret);
  if (grouped) SaveUndoGroup(false);
  host.TextTyped(caret);
  return true;
}

bool qmViewCore::ProcessTab(bool shift, bool force, bool multi, int caret) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (PaneReadOnly() || d.hexMode || !d.ctrl) return true;
  const long long width = IndentWidth();
  const qmFileSelect sel = SelectFor(pane, caret);
  if (!force && !d.columnMode) {
    const long long firstLine = GetLineFromFilePosOnPane(pane, sel.start, false);
    const long long lastLine = GetLineFromFilePosOnPane(pane, sel.end, false);
    if (firstLine != lastLine) {
      // Every selected line gains or loses one indentation step, as one undo step.
      SaveUndoGroup(true);
      const std::wstring step = typeSettings.useSpaces ? std::wstring(size_t(width), L' ') : std::wstring(1, L'\t');
      const long long until = lastLine - (IsStartOfLineFilePosOnPane(pane, sel.end) ? 1 : 0);
      for (long long l = firstLine; l <= until; ++l) {
        const long long at = GetOffsetOfLineOnPane(pane, l);
        if (!shift) {
          ReplaceSelectOnPane(pane, step.c_str(), static_cast<long long>(step.size()), false, false, true, at, at,
                              multi, caret, false);
          continue;
        }
        std::vector<wchar_t> lead;
        GetTextOnPane(pane, lead, at, std::min(GetFileSizeOnPane(pane), at + width * 4));
        long long n = 0, column = 0;
        while (n < static_cast<long long>(lead.size()) && column < width) {
          if (lead[size_t(n)] == L'\t') {
            ++n;
            break;
          }
          if (lead[size_t(n)] != L' ') break;
          ++n, ++column;
        }
        if (n > 0) {
          const long long end = String2FilePos(at, n, lead.data());
          ReplaceSelectOnPane(pane, nullptr, 0, false, false, true, at, end, multi, caret, false);
        }
      }
      SaveUndoGroup(false);
      SetSelectPosOnPane(pane, GetOffsetOfLineOnPane(pane, firstLine),
                         until + 1 <= LastLineNumberOnPane(pane) || until + 1 <= GetLineCountFileOnPane(pane)
                             ? GetOffsetOfLineOnPane(pane, until + 1)
                             : GetFileSizeOnPane(pane),
                         true, false, true, true, true);
      return true;
    }
    if (shift) {
      // The caret moves back to the tab stop left of its column; the text stays.
      std::vector<wchar_t> line;
      long long offset = 0;
      CaretLineOnPane(pane, caret, line, offset);
      const long long column = IndentColumnOf(line, offset, width);
      const long long target = column <= width ? 0 : (column - 1) / width * width;
      long long index = 0;
      while (index < static_cast<long long>(line.size()) && IndentColumnOf(line, index + 1, width) <= target) ++index;
      const long long lineStart = File2CharPosInSegmentOnPane(pane, sel.caret) - offset;
      const long long pos = Char2FilePosOnPane(pane, lineStart + index);
      SetSelectPosOnPane(pane, pos, pos, true, false, false, true, true);
      return true;
    }
  }
  std::wstring text(1, L'\t');
  if (typeSettings.useSpaces) {
    std::vector<wchar_t> line;
    long long offset = 0;
    CaretLineOnPane(pane, caret, line, offset);
    std::vector<wchar_t> pad;
    const long long column = IndentColumnOf(line, offset, width) + d.ctrl->GetPad(pad, caret, false);
    text.assign(size_t(std::max(width - column % width, 1LL)), L' ');
  }
  // A column block over several lines takes the text on every line: one of no width at its
  // column, a wider one filled with tabs as typing fills it.
  qmViewColumnCommands* columns = d.columnMode ? host.ColumnCommands() : nullptr;
  if (columns && columns->ColMultilineSelect(false)) {
    if (d.columnStart == d.columnEnd)
      columns->ColInsertDeleteWorker(qmColInsert, text.c_str(), static_cast<long long>(text.size()), true);
    else
      InsertCharSelect(L'\t', false, false, multi, caret);
    return true;
  }
  qmUndoView* undo = host.EditUndoView();
  if (sel.start != sel.end) {
    ReplaceSelectOnPane(pane, text.c_str(), static_cast<long long>(text.size()), true, false, false, -1, -1, multi,
                        caret, false);
    return true;
  }
  keywordCheckPos = sel.caret;
  const bool keyword = CheckKeyword(9, -1, false, caret);
  if (!keyword && !multi && undo && (host.GroupedUndo() || inputMethodActive)) doc->StartOrStopUndoChain(undo, 9);
  std::vector<wchar_t> pad;
  if (d.ctrl->GetPad(pad, caret, true) > 0) text.insert(0, pad.data(), pad.size());
  ReplaceSelectOnPane(pane, text.c_str(), static_cast<long long>(text.size()), false, false, false, -1, -1, multi,
                      caret, false);
  if (keyword) SaveUndoGroup(false);
  host.TextTyped(caret);
  return true;
}

bool qmViewCore::CheckKeyword(wchar_t ch, long long pos, bool closeGroup, int caret) {
  const unsigned pane = activePane;
  const qmViewData& d = Data(pane);
  const qmFileSelect sel = SelectFor(pane, caret);
  if (PaneReadOnly() || d.hexMode || !d.ctrl || sel.start != sel.end || host.SyntaxType() < 0 ||
      !host.CorrectSyntax())
    return false;
  // A keyword ends where a delimiter or white space is typed after it.
  static const std::wstring kDelimiters = L".,;:(){}<>'=";
  const bool blank = ch == 0 || ch == 9 || ch == 13 || ch == L' ';
  if (!blank && kDelimiters.find(ch) == std::wstring::npos && pos < 0) return false;
  const long long index = File2CharPosInSegmentOnPane(pane, sel.caret);
  long long from = index;
  std::vector<wchar_t> before;
  d.ctrl->GetTextRange(before, std::max(index - 256, 0LL), index);
  long long n = static_cast<long long>(before.size());
  while (n > 0 && IndentIsWordChar(before[size_t(n - 1)])) --n, --from;
  keywordCheckPos = -1;
  if (from == index) return false;
  const std::wstring word(before.begin() + n, before.end());
  std::wstring keyword;
  if (!host.KeywordCase(word, keyword) || keyword == word || keyword.size() != word.size()) return false;
  qmUndoView* undo = host.EditUndoView();
  if (undo) doc->StopUndoChain(undo);
  SaveUndoGroup(true);
  if (undo) doc->SaveUndo(undo, UNDO_SELECTION, sel.caret, false, true, sel.caret, sel.caret, 0, caret);
  const long long start = Char2FilePosOnPane(pane, from);
  ReplaceSelectOnPane(pane, keyword.c_str(), static_cast<long long>(keyword.size()), false, false, false, start,
                      sel.caret, false, caret, false);
  if (closeGroup) SaveUndoGroup(false);
  return true;
}
