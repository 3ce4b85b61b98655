/*
 * Finds a brace's partner by counting nesting depth line by line, starting at 1 for the brace
 * itself. Run gets the brace at the caret from the pane's control, MatchBraceClose searches
 * forward or hands over to Backward, and Run turns the returned position into a selection or a
 * caret move. Both directions leave the scanning of a line to the control's MatchBraceInLine and
 * carry the depth from line to line. The `cancelled` and `failed` flags tell why a search gave -1.
 */
#include "qmViewBraces.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "Abortable.h"
#include "qmFileLines.h"
#include "qmTextCtrlCore.h"
#include "qmViewCore.h"
#include "qmViewTextCtrlAdapter.h"

qmTextCtrlCore* qmViewBraces::ControlOf(qmViewCore& core, unsigned pane) {
  // The cast gives null for a pane without a control as well as for a control of another kind, so
  // callers need just one check.
  auto* adapter = dynamic_cast<qmViewTextCtrlAdapter*>(core.Ctrl(pane));
  return adapter ? adapter->Core() : nullptr;
}

long long qmViewBraces::MatchBraceClose(long long position, const wchar_t* open, const wchar_t* close, bool backward,
                                        const qmConversionControl& control) {
  // Reset before any early return, so the flags never describe an earlier search.
  cancelled = failed = false;
  const unsigned pane = core.ActivePane();
  qmTextCtrlCore* ctrl = ControlOf(core, pane);
  if (!ctrl || !core.Document()) return -1;
  if (backward) return Backward(position, open, close, control);

  // The search starts after the brace's first character, its line read from its start so that
  // the scanner knows what comes before it.
  const long long size = core.GetFileSizeOnPane(pane);
  const long long lineStart = std::max(core.BOMSize(), core.GetStartOfLineFilePosOnPane(pane, position));
  const long long begin = core.String2FilePos(position, 1, open);
  std::vector<wchar_t> lead;
  // The number of characters from the line start through the brace's first character is where
  // scanning begins in the first line. A brace with four characters before it gives 5.
  long long index = std::max(0LL, core.GetTextOnPane(pane, lead, lineStart, begin));
  LS ls;
  ctrl->GetLineSyntax(-1, ls);
  long long depth = 1;
  qmFileLines lines(core, lineStart, size, control);
  const wchar_t* text = nullptr;
  long long length = 0;
  bool overLong = false;
  std::vector<wchar_t> buffer;
  while (lines.Next(text, length, overLong)) {
    // The start index holds for the first line only; it is reset before the length check, so that
    // a skipped first line does not pass it on to the next.
    const long long from = index;
    index = 0;
    if (overLong || length < 1 || length > kLineMax) continue;
    buffer.assign(text, text + length);
    // The scanner gets a bare pointer without a length, so the text needs a closing zero.
    buffer.push_back(0);
    long long at = from;
    // On a match `at` is the partner's index in the line, and one more gives the position after
    // it.
    if (ctrl->MatchBraceInLine(buffer.data(), depth, at, open, close, ls, false)) return lines.FilePos(at + 1);
  }
  cancelled = lines.Cancelled();
  // A failed read is reported to the user, while a cancelled search ends quietly; both return -1.
  if (lines.Failed()) {
    failed = true;
    core.Host().ShowError(_("Error looking for brace match"));
  }
  return -1;
}

long long qmViewBraces::Backward(long long position, const wchar_t* open, const wchar_t* close,
                                 const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  qmTextCtrlCore* ctrl = ControlOf(core, pane);
  qmDocumentCore* doc = core.Document();
  std::wstring o(open), c(close);
  // The text is scanned from right to left, so the brace strings are handed over mirrored: "end"
  // becomes "dne".
  std::reverse(o.begin(), o.end());
  std::reverse(c.begin(), c.end());
  LS caretState;
  ctrl->GetLineSyntax(-1, caretState);
  const long long dataStart = core.BOMSize();
  long long depth = 1;
  // The text read ends just before the brace, which is already counted in `depth`.
  long long end = position;
  bool skipTail = false;  // the tail of the next chunk belongs to a line longer than a chunk
  std::vector<wchar_t> chunk, buffer;
  while (end > dataStart) {
    if (control.abortable && control.abortable->CheckAbort()) {
      cancelled = true;
      return -1;
    }
    if (control.progress) control.progress->Progress(position - end, position - dataStart);
    const long long limit = doc->ReadUniAdjust(dataStart, end);
    long long start = std::max(dataStart, end - limit), readEnd = start;
    // A read that yields nothing counts as a failure; otherwise the loop would ask for the same
    // range forever.
    if (limit <= 0 || !doc->ReadToUnicode(chunk, end - start, start, readEnd) || readEnd <= start) {
      failed = true;
      core.Host().ShowError(_("Error looking for brace match"));
      return -1;
    }
    // Complete lines only: the head of the chunk, up to its first terminator, is read again with
    // the chunk before (unless the chunk starts at the data start).
    size_t first = 0;
    if (start > dataStart) {
      while (first < chunk.size() && chunk[first] != L'\r' && chunk[first] != L'\n') ++first;
      if (first == chunk.size()) {
        // No terminator: a line longer than a chunk, passed over.
        skipTail = true;
        end = start;
        continue;
      }
      ++first;
      // A CR LF pair is one terminator. In "ab\r\ncd" the first complete line starts at index 4,
      // and "ab" is read again with the chunk before.
      if (first < chunk.size() && chunk[first - 1] == L'\r' && chunk[first] == L'\n') ++first;
    }
    size_t lineEnd = chunk.size();
    // After a chunk without a terminator, the text behind the last terminator here is the
    // beginning of that overlong line and is dropped as well.
    if (skipTail) {
      while (lineEnd > first && chunk[lineEnd - 1] != L'\r' && chunk[lineEnd - 1] != L'\n') --lineEnd;
      skipTail = false;
    }
    // Lines from the last to the first.
    while (lineEnd > first) {
      // Stripping takes a whole run of terminators, so empty lines are passed over in one go.
      size_t e = lineEnd;
      while (e > first && (chunk[e - 1] == L'\r' || chunk[e - 1] == L'\n')) --e;
      size_t s = e;
      while (s > first && chunk[s - 1] != L'\r' && chunk[s - 1] != L'\n') --s;
      const long long length = static_cast<long long>(e - s);
      if (length >= 1 && length <= kLineMax) {
        buffer.assign(chunk.begin() + static_cast<std::ptrdiff_t>(s), chunk.begin() + static_cast<std::ptrdiff_t>(e));
        buffer.push_back(0);
        // Each line starts with a fresh state that keeps just the language, since the lines before
        // it have not been scanned yet when going backward.
        LS ls;
        ls.language = caretState.language;
        long long index = 0;
        // The index counts within the line, so the line's start in the chunk is added: in "x{" at
        // s = 0 the brace has index 1, and the result is the position after two characters.
        if (ctrl->MatchBraceInLine(buffer.data(), depth, index, o.c_str(), c.c_str(), ls, true))
          return core.String2FilePos(start, static_cast<long long>(s) + index + 1, chunk.data());
      }
      lineEnd = s;
    }
    // The next chunk ends where the first complete line of this one began; a chunk that reached
    // the data start ends the loop.
    end = first == 0 ? dataStart : core.String2FilePos(start, static_cast<long long>(first), chunk.data());
  }
  return -1;
}

bool qmViewBraces::Run(bool goTo, bool select, const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  if (!core.Host().UpdateFile()) return false;
  qmTextCtrlCore* ctrl = ControlOf(core, pane);
  if (!ctrl) return false;
  wchar_t open[128] = {}, close[128] = {};
  long long pos = -1;
  // The sign of the result gives the direction: negative for a close brace, searched backward,
  // positive for an open one, and 0 for no brace. The position is a segment index and is converted
  // to a file position below.
  const int kind = ctrl->FindBrace(pos, open, close, goTo);
  if (kind == 0) return false;
  const bool backward = kind < 0;
  const long long bracePos = core.Char2FilePosOnPane(pane, pos);
  const long long partner = MatchBraceClose(bracePos, open, close, backward, control);
  if (partner < 0) return false;
  // Lengths are measured in file positions, not characters, because one character can take several
  // bytes in the file.
  const long long openLength = core.String2FilePos(0, static_cast<long long>(std::wcslen(open)), open);
  const long long closeLength = core.String2FilePos(0, static_cast<long long>(std::wcslen(close)), close);
  // The position change is opened only once a partner is known, so none of the returns above
  // leaves it without its PostProcess call.
  core.PreProcessChangePosOnPane(pane, false, false, true);
  if (goTo) core.FunctionSelect(select, false);
  long long a, b, caret;
  // With one byte per character, "{" at 10 and "}" at 30, the forward search returns 31: the
  // selection is 10 to 31, and a plain move puts the caret at 30. From the "}" the backward search
  // returns 11, which gives the same range with the caret at 10.
  if (!backward) {
    a = bracePos;
    b = partner;
    caret = (goTo && !select) ? partner - closeLength : b;
  } else {
    a = partner - openLength;
    b = bracePos + closeLength;
    caret = a;
  }
  // A plain move sets an empty selection at the caret; otherwise the direction flag puts the caret
  // at the partner's end of the range.
  if (goTo && !select)
    core.SetSelectPosOnPane(pane, caret, caret, true, true, false, true, true);
  else
    core.SetSelectPosOnPane(pane, a, b, !backward, true, false, true, true);
  core.NewFilePosOnPane(pane, caret, backward ? qmScreenRowIfOff : qmScreenBottomIfOff, false, false, 0);
  core.PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

bool qmViewBraces::MatchBrace(const qmConversionControl& control) { return Run(false, false, control); }
bool qmViewBraces::GoToBrace(bool select, const qmConversionControl& control) { return Run(true, select, control); }
