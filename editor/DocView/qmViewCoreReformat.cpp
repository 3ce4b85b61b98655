// The reformat command of the view: the range (the paragraph around the caret, or the whole lines
// of the selection), read whole from the segment or the working file, reformatted in memory and
// put back with one replacement, which is one undo step.
#include <algorithm>
#include <new>

#include <wx/intl.h>

#include "Abortable.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmReformat.h"
#include "qmUndoMemory.h"
#include "qmViewCore.h"

namespace {

// Ranges longer than this show the progress of their reading, with Cancel.
constexpr long long kReformatProgressBytes = 50LL * 1000 * 1000;

}  // namespace

bool qmViewCore::ReformatParagraph(const qmConversionControl& control) {
  PARAGRAPHSETTINGS settings;
  qmGetParagraphSettings(settings);
  const qmConfig* config = qmConfig::Instance();
  return ReformatParagraphWith(settings, config ? config->reformatBreakHyphens : true, control);
}

bool qmViewCore::ReformatParagraphWith(const PARAGRAPHSETTINGS& settings, bool breakHyphens,
                                       const qmConversionControl& control) {
  const unsigned pane = activePane;
  if (!doc || doc->IsReadOnly() || Data(pane).hexMode) return false;
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  ReleaseAllCaretsOnPane(pane);
  const bool selection = IsSelectionActiveOnPane(pane, 0);
  const long long caret = GetFileCurPosOnPane(pane, 0);
  const long long selStart = GetFileSelStartPosOnPane(pane, 0);
  const long long selEnd = GetFileSelEndPosOnPane(pane, 0);
  if (!host.UpdateFile()) return false;
  const long long size = doc->GetFileSize();

  // Whether a line holds anything but white space; false past the last line.
  auto lineStart = [&](long long line) { return GetOffsetOfLineOnPane(pane, line); };
  auto hasText = [&](long long line) {
    const long long a = lineStart(line);
    if (a < 0 || a >= size) return false;
    long long b = lineStart(line + 1);
    if (b <= a || b > size) b = size;
    std::vector<wchar_t> text;
    GetTextOnPane(pane, text, a, b);
    for (wchar_t c : text)
      if (!qmWrapSpace(c)) return true;
    return false;
  };
  long long start, end;
  // The line the range begins on where it is known without a line index (-1: not known).
  long long startLine = -1;
  if (selection) {
    // The whole lines of the selection: a line the selection ends in part-way is left out.
    start = GetStartOfLineFilePosOnPane(pane, selStart);
    end = GetStartOfLineFilePosOnPane(pane, selEnd);
    if (start <= BOMSize()) startLine = 0;
  } else {
    long long first = GetLineFromFilePosOnPane(pane, caret, false), last = first;
    while (first > 0 && hasText(first - 1)) --first;
    while (hasText(last)) ++last;
    start = lineStart(first);
    startLine = first;
    end = std::min(lineStart(last), size);
    if (end < start) end = start;
  }
  if (end <= start) return true;

  qmReformatRules rules;
  rules.breakHyphens = breakHyphens;
  rules.eolType = int(doc->GetEOLType());
  rules.tabStops = typeSettings.tabStops;
  const wxString message = wxGetTranslation("Error reformatting paragraph");
  std::vector<wchar_t> text, out;
  // Declared after the rooms they fault in, so that they end before the rooms are freed.
  qmUndoFaultAhead textAhead, outAhead;
  try {
    if (IsFileRangeInSegmentOnPane(pane, start, end)) {
      GetTextOnPane(pane, text, start, end);
    } else {
      // Read in chunks; a long range reports its progress and may be cancelled before anything
      // is replaced.
      const bool large = end - start > kReformatProgressBytes;
      bool cancelled = false;
      // Every character takes at least a byte: the range's bytes bound the room the text needs,
      // taken at once rather than grown and copied chunk after chunk; the reformatted text's
      // room too, so that the reformat never moves it.
      text.reserve(size_t(end - start));
      out.reserve(size_t(qmReformatRoom(end - start)));
      // Both rooms are fresh pages filled from their starts. Workers fault them in a little
      // ahead of the text read so far, so that neither the reading nor the reformat waits while
      // the kernel finds and clears each page. The reformatted text is about as long as the
      // text: its room is faulted in up to a worker's reach short of the text read, so that no
      // more of it is made present than the reformat fills.
      const bool ahead = size_t(end - start) * sizeof(wchar_t) >= kUndoFaultAheadMin;
      if (ahead) {
        textAhead.Start(text.data(), text.capacity() * sizeof(wchar_t));
        outAhead.Start(out.data(), out.capacity() * sizeof(wchar_t));
      }
      const bool read = ReadFileChunks(start, end, [&](const wchar_t* chunk, long long n) {
        text.insert(text.end(), chunk, chunk + n);
        if (ahead) {
          const size_t bytes = text.size() * sizeof(wchar_t);
          textAhead.Filled(bytes);
          outAhead.Filled(bytes > qmUndoFaultAhead::kAhead ? bytes - qmUndoFaultAhead::kAhead : 0);
        }
        if (large && control.progress) control.progress->Progress((long long)text.size() * MinCharSize(), end - start);
        if (large && control.abortable && control.abortable->CheckAbort()) cancelled = true;
        return !cancelled;
      });
      // The reformat may grow its text past the room: the workers end before it begins.
      textAhead.Stop();
      outAhead.Stop();
      if (cancelled) return false;
      if (!read) {
        host.ShowError(message);
        return false;
      }
    }
    // The undo step records the text read and the reformatted text, which is about as long: the
    // history takes their room now, and workers fault it in while the reformat runs, so that the
    // record is written to pages already present. A text of characters under 256 is recorded a
    // byte a character.
    if (host.EditUndoView() && text.size() * sizeof(wchar_t) >= kUndoFaultAheadMin) {
      const int64_t units = int64_t(text.size()) + 2;
      if (doc->ReserveUndoTexts(units, units)) doc->FaultInUndoTexts(int64_t(text.size()), int64_t(text.size()));
    }
    qmReformatText(text.data(), (long long)text.size(), settings, rules, out);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "qmTextView: " << e.what() << std::endl;
    host.ShowError(message);
    return false;
  } catch (const std::length_error& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "qmTextView: " << e.what() << std::endl;
    host.ShowError(message);
    return false;
  }
  // Text that is already as the reformat gives it is left alone: no undo step.
  if (out == text) return true;
  // The undo step keeps the text read as the replaced text rather than reading the range again.
  if (!ReplaceSelectOnPane(pane, out.data(), (long long)out.size(), selection, false, false, start, end, false, 0,
                           false, text.data(), (long long)text.size(),
                           IsFileRangeInSegmentOnPane(pane, start, end) ? -1 : startLine))
    return false;
  NewFilePosOnPane(pane, std::max(BOMSize(), firstVisible), qmScreenTop, true, true, 0);
  return true;
}
