// The view's copy, cut and paste: from the pane's control or from the file, column blocks
// through column mode's commands, the caret line when nothing is selected, the texts of several
// carets joined into one clipboard text (each ending with the document's line terminator) and
// split over the carets again on paste, pasted line terminators made the document's, and the
// main window's clipboard history. Every change goes through the edit pipeline.
#include <algorithm>
#include <new>

#include <wx/intl.h>
#include <wx/log.h>

#include "qmConfig.h"
#include "qmHexDump.h"
#include "qmUndoView.h"
#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

// Takes a pointer to a bool member, so one helper serves every switch read here. Without a
// qmConfig instance the answer is false, which leaves the optional behaviour off.
bool ClipboardSetting(bool qmConfig::*field) {
  const qmConfig* config = qmConfig::Instance();
  return config && config->*field;
}

// Either character counts, whatever terminator the document uses. Empty text has no terminator, so
// the test for empty must come before back().
bool ClipboardEndsWithTerminator(const std::vector<wchar_t>& text) {
  return !text.empty() && (text.back() == L'\r' || text.back() == L'\n');
}

// The pieces of a text cut at every terminator, when it holds exactly `count` of them, none at
// its start and none right after another (the last may end the text or not).
bool ClipboardSplit(const wchar_t* text, long long length, const std::wstring& eol, long long count,
                    std::vector<std::wstring>& pieces) {
  // With a one-character terminator and count 2, "ab\ncd\n" is cut at 2 and 5, from ends at 6,
  // which is the length, and the split succeeds. "ab\n\ncd\n" fails at index 3, where i equals
  // from. After a failure pieces may hold a part of the text, so it may be used only when the
  // result is true.
  pieces.clear();
  const long long n = static_cast<long long>(eol.size());
  long long from = 0;
  for (long long i = 0; i + n <= length;) {
    if (std::equal(eol.begin(), eol.end(), text + i)) {
      if (i == from) return false;  // an empty piece
      pieces.emplace_back(text + from, text + i);
      i += n;
      from = i;
    } else {
      ++i;
    }
  }
  if (static_cast<long long>(pieces.size()) != count) return false;
  // What follows the last terminator goes with nothing: the text must end there.
  return from == length;
}

}  // namespace

// Gives the terminator that NormalizeLineEndings writes and that MultiCutCopyPaste and
// MultiReplaceSelect join and split with. It is never empty: without a document, or for a type not
// listed, it is a line feed. ClipboardSplit relies on that, since an empty terminator would match
// everywhere.
std::wstring qmViewCore::EOLText() const {
  if (!doc) return L"\n";
  switch (doc->GetEOLType()) {
    case qmEOL_CRLF: return L"\r\n";
    case qmEOL_CR: return L"\r";
    default: return L"\n";
  }
}

// Returns the length of the converted text in out, or 0 when the caller must go on with its own
// text: the input is empty, every terminator already fits, or memory ran out. Callers therefore
// test for more than 0 before they switch to out.
long long qmViewCore::NormalizeLineEndings(const wchar_t* text, long long length, std::vector<wchar_t>& out) {
  if (!text || length <= 0) return 0;
  const std::wstring t = EOLText();
  const long long tn = static_cast<long long>(t.size());
  bool copying = false;
  long long written = 0;
  try {
    for (long long i = 0; i < length;) {
      const wchar_t c = text[i];
      long long n = 0;  // length of a terminator at i
      // A carriage return followed by a line feed is one terminator of length 2. Taken singly, the
      // pair would become two line ends. In "\r\r\n" the first character is a terminator by itself
      // and the other two form a pair.
      if (c == L'\r') n = i + 1 < length && text[i + 1] == L'\n' ? 2 : 1;
      else if (c == L'\n') n = 1;
      if (n == 0) {
        if (copying) out[size_t(written++)] = c;
        ++i;
        continue;
      }
      // The lengths are compared first, so std::equal reads only the n characters already known to
      // lie within the text. For "a\nb" and a CRLF document n is 1 and tn is 2: copying starts at
      // i = 1, and the result is "a\r\nb" with length 4.
      const bool same = n == tn && std::equal(t.begin(), t.end(), text + i);
      if (!same && !copying) {
        // The first terminator that differs: from here on everything is written out.
        const long long room = length + 10 + (tn == 2 ? length * 3 / 10 : 0);
        out.assign(size_t(room), 0);
        std::copy(text, text + i, out.begin());
        written = i;
        copying = true;
      }
      if (copying) {
        if (static_cast<long long>(out.size()) - written < tn + 10)
          out.resize(out.size() + size_t(std::max<long long>(10000, length - i)));
        if (same)
          for (long long k = 0; k < n; ++k) out[size_t(written++)] = text[i + k];
        else
          for (wchar_t e : t) out[size_t(written++)] = e;
      }
      i += n;
    }
  } catch (const std::bad_alloc&) {
    wxLogError("%s:%d: no memory for the line ends", __FILE__, __LINE__);
    host.ShowError(wxGetTranslation("Error converting line endings"));
    out.clear();
    return 0;
  }
  // No terminator differed, so out was never filled and the text can be used without a copy.
  if (!copying) return 0;
  out.resize(size_t(written));
  return written;
}

// Reads the text back from the clipboard instead of taking it from the caller, so it must run
// after the clipboard is set. While a script or macro runs nothing is added, yet the result is
// true, because EditCopy makes it part of its own result.
bool qmViewCore::SetClipboardHistory() {
  if (host.ScriptOrMacroRunning()) return true;
  std::vector<wchar_t> text;
  const long long n = host.GetClipboardText(text);
  if (n <= 0) return false;
  host.AddClipboardHistory(text.data(), n);
  return true;
}

// Hex panes and several carets have their own paths, and only the single caret goes on below.
// CheckReleaseAllCarets comes before numCarets is read because it can change how many carets there
// are. With several carets the result is true whatever the clipboard did.
bool qmViewCore::EditCopy(bool append) {
  const unsigned pane = activePane;
  if (Data(pane).hexMode) return HexCutCopy(false, append);
  CheckReleaseAllCarets();
  if (Data(pane).numCarets >= 2) {
    MultiCutCopyPaste(false, true, false, append);
    return true;
  }
  qmViewData& d = Data(pane);
  // SelectLine moves the caret, so its position is kept here and the temporary line selection is
  // collapsed back to it once the text has been copied.
  const long long before = d.caretPos;
  bool lineSelected = false;
  if (!IsSelectionActiveOnPane(pane, 0) && ClipboardSetting(&qmConfig::copyNoSelect)) {
    SelectLine(true);
    lineSelected = true;
  }
  if (!IsSelectionActiveOnPane(pane, 0)) return false;
  qmViewColumnCommands* columns = host.ColumnCommands();
  bool copied;
  if (d.columnMode && columns && columns->ColMultilineSelect(false)) {
    copied = columns->CutCopyPasteColumn(qmColCopy, d.selStart, d.selEnd, d.columnStart, d.columnEnd, nullptr, false);
  } else {
    // Inside the segment the control's text, outside it the file's: the pane's text of the range.
    std::vector<wchar_t> text;
    const long long n = GetSelTextOnPane(pane, text, 0);
    copied = n > 0 && host.SetClipboardText(text.data(), n, append);
  }
  if (lineSelected) SetSelectPosOnPane(pane, before, before, true, true, false, true, true);
  return copied && SetClipboardHistory();
}

// Follows the order of EditCopy, but refuses a read-only pane before anything is selected or put
// on the clipboard.
void qmViewCore::EditCut(bool append) {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return;
  if (Data(pane).hexMode) {
    HexCutCopy(true, append);
    return;
  }
  CheckReleaseAllCarets();
  if (Data(pane).numCarets >= 2) {
    MultiCutCopyPaste(true, false, false, append);
    FunctionSelect(false, false);
    return;
  }
  qmViewData& d = Data(pane);
  // Read before SelectLine can create a selection, so that the replacement below is told whether
  // the user had selected something, not whether a line was selected here.
  const bool hadSelection = IsSelectionActiveOnPane(pane, 0);
  if (!hadSelection && ClipboardSetting(&qmConfig::copyNoSelect)) SelectLine(true);
  if (IsSelectionActiveOnPane(pane, 0)) {
    qmViewColumnCommands* columns = host.ColumnCommands();
    bool cut = false;
    if (d.columnMode && columns && columns->ColMultilineSelect(false)) {
      cut = columns->CutCopyPasteColumn(qmColCut, d.selStart, d.selEnd, d.columnStart, d.columnEnd, nullptr, false);
    } else {
      std::vector<wchar_t> text;
      const long long n = GetSelTextOnPane(pane, text, 0);
      // The text is removed only once the clipboard holds it.
      if (n > 0 && host.SetClipboardText(text.data(), n, append))
        cut = ReplaceSelectOnPane(pane, nullptr, 0, hadSelection, false, false, -1, -1, false, 0, false);
    }
    // History and position updates follow only a cut that succeeded. SetClipboardHistory reads the
    // clipboard, which by then holds the removed text.
    if (cut) {
      PostProcessChangePosOnPane(pane, false, 0);
      SetClipboardHistory();
    }
  }
  FunctionSelect(false, false);
}

// With copyFirst the selection and the clipboard change places: the clipboard is read into a local
// buffer, the selection is copied over it, and the buffer is pasted. Reading after the copy would
// paste the selection onto itself.
bool qmViewCore::EditPasteCopy(bool copyFirst) {
  const unsigned pane = activePane;
  if (Data(pane).hexMode) {
    // A hex pane pastes the clipboard's raw bytes, else its text in the file's encoding.
    std::vector<char> raw;
    if (host.GetClipboardRaw(raw) <= 0) {
      std::vector<wchar_t> text;
      if (host.GetClipboardText(text) > 0) {
        // The zero added here ends the text for the conversion to bytes.
        text.push_back(0);
        std::vector<uint8_t> bytes;
        bool failed = false;
        UnicodeToRaw(doc ? doc->GetEncoding() : qmENCODING_UTF8, text, bytes, failed);
        raw.assign(bytes.begin(), bytes.end());
      }
    }
    if (copyFirst) HexCutCopy(false, false);
    HexPaste(raw);
    return true;
  }
  CheckReleaseAllCarets();
  if (Data(pane).numCarets >= 2) {
    MultiCutCopyPaste(false, false, true, false);
    return true;
  }
  std::vector<wchar_t> text;
  const long long n = host.GetClipboardText(text);
  if (copyFirst) EditCopy(false);
  if (n > 0) PasteSelect(text.data(), n);
  return true;
}

// Pastes at a single caret or over its selection. A pane in column mode uses the block commands if
// the host supplies them, otherwise the text goes through ReplaceSelectOnPane. Null or empty text
// and a read-only pane are refused before PreProcessChangePosOnPane, so that call and the one to
// PostProcessChangePosOnPane stay paired.
bool qmViewCore::PasteSelect(const wchar_t* text, long long length) {
  const unsigned pane = activePane;
  if (!text || length < 1 || PaneReadOnly()) return false;
  PreProcessChangePosOnPane(pane, true, false, true);
  FunctionSelect(false, false);
  qmViewData& d = Data(pane);
  qmViewColumnCommands* columns = host.ColumnCommands();
  if (d.columnMode && columns) {
    const long long size = GetFileSizeOnPane(pane);
    // Start, end and file size are taken before the block commands run, since those change the
    // selection and the file. The later notification needs the old range together with the total
    // change in size.
    const long long start = d.selStart, end = d.selEnd;
    std::vector<wchar_t> converted;
    const long long n = NormalizeLineEndings(text, length, converted);
    // From here text may point into converted, so that vector has to live as long as text is used.
    if (n > 0) text = converted.data(), length = n;
    const std::wstring block(text, text + length);  // the block commands take the text zero-terminated
    if (columns->ColMultilineSelect(true)) {
      // The block may have been dragged from right to left, so the smaller column is its left
      // edge. With columns 12 and 4, the block is deleted between them and the paste starts at
      // column 4. Both commands share one undo group.
      const long long c = std::min(d.columnStart, d.columnEnd);
      SaveUndoGroup(true);
      if (d.ctrl) d.ctrl->Freeze();
      columns->CutCopyPasteColumn(qmColDelete, start, end, d.columnStart, d.columnEnd, nullptr, false);
      columns->CutCopyPasteColumn(qmColPaste, start, start, c, c, block.c_str(), false);
      SaveUndoGroup(false);
      if (d.ctrl) d.ctrl->Thaw();
    } else {
      columns->CutCopyPasteColumn(qmColPaste, start, end, d.columnStart, d.columnEnd, block.c_str(), false);
    }
    // Measured over both steps: deleting 6 and pasting 10 gives a single delta of 4 for the
    // positions and the notification.
    const long long delta = GetFileSizeOnPane(pane) - size;
    SetPosDeltaOnPane(pane, true, start, delta, -1);
    host.NotifyDocumentChange(pane, start, end, nullptr, 0, delta, 0, true);
  } else {
    std::vector<wchar_t> pad;
    const long long padding = d.ctrl ? d.ctrl->GetPad(pad, 0, false) : 0;
    // Read before the padding goes in, because inserting the blanks is an edit of its own and may
    // change the selection. The undo group opened for the padding stays open until the text is in,
    // so one undo takes back both.
    const bool selection = IsSelectionActiveOnPane(pane, 0);
    if (padding > 0) {
      // The caret stands beyond its line's end: the blanks up to it come first.
      SaveUndoGroup(true);
      d.ctrl->GetPad(pad, 0, true);
      ReplaceSelectOnPane(pane, pad.data(), padding, false, false, false, -1, -1, false, 0, false);
    }
    ReplaceSelectOnPane(pane, text, length, selection, true, false, -1, -1, false, 0, false);
    if (padding > 0) SaveUndoGroup(false);
  }
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

// Joins the carets' texts for cut and copy, or hands the clipboard to MultiReplaceSelect for
// paste. Every path returns -1, so the result tells nothing about success.
int qmViewCore::MultiCutCopyPaste(bool cut, bool copy, bool paste, bool append) {
  const unsigned pane = activePane;
  if (!host.UpdateFile()) return -1;
  qmViewData& d = Data(pane);
  if ((cut || copy) && !paste) {
    std::vector<qmFileSelect> list;
    std::vector<wchar_t> joined;
    const std::wstring eol = EOLText();
    try {
      // Works on a copy of the carets. A copy command can widen entries to whole lines here
      // without touching the selections in the view; only a cut writes them back.
      list = d.multiSelects;
      if (ClipboardSetting(&qmConfig::copyNoSelect)) {
        // Each caret without a selection takes its whole line; the list is put in start order
        // again and coinciding or overlapping entries merge.
        std::vector<qmFileSelect> sorted;
        for (qmFileSelect s : list) {
          if (s.start == s.end) {
            long long start = 0, next = 0, textEnd = 0;
            CaretLineBoundsOnPane(pane, s.start, start, next, textEnd);
            s.start = s.anchor = start;
            s.end = s.caret = next;
          }
          const auto at = std::find_if(sorted.begin(), sorted.end(), [&](const qmFileSelect& x) { return x.start >= s.start; });
          sorted.insert(at, s);
        }
        for (bool again = true; again && sorted.size() >= 2;) {
          again = false;
          for (size_t i = 0; i + 1 < sorted.size(); ++i) {
            qmFileSelect& p = sorted[i];
            qmFileSelect& q = sorted[i + 1];
            const bool same = p.start == q.start && p.end == q.end;
            const bool overlap = p.start != p.end && q.start <= p.end;
            if (!same && !overlap) continue;
            // The entry with the lower id survives, so id 0, which the view's single selection
            // mirrors, is never lost.
            const size_t victim = p.id > q.id ? i : i + 1;
            const size_t keep = victim == i ? i + 1 : i;
            if (!same) {
              const long long start = p.start, end = std::max(p.end, q.end);
              sorted[keep].start = sorted[keep].anchor = start;
              sorted[keep].end = sorted[keep].caret = end;
            }
            // Copied before the erase, which invalidates p and q. Higher ids then move down by one
            // to leave no gap: when 1 is removed from 0, 1 and 2, the old 2 becomes 1.
            const long long gone = sorted[victim].id;
            sorted.erase(sorted.begin() + static_cast<std::ptrdiff_t>(victim));
            for (qmFileSelect& s : sorted)
              if (s.id > gone) --s.id;
            again = true;
            break;
          }
        }
        list.swap(sorted);
        if (cut) {
          // MultiReplaceSelect reads the carets from the view, so the widened list must be stored
          // for the cut to remove exactly the lines that were copied.
          d.multiSelects = list;
          d.numCarets = static_cast<int32_t>(list.size());
          for (const qmFileSelect& s : list)
            if (s.id == 0) d.selStart = s.start, d.selEnd = s.end, d.selAnchor = s.anchor, d.caretPos = s.caret;
        }
      }
      if (append) {
        host.GetClipboardText(joined);
        if (!joined.empty() && !ClipboardEndsWithTerminator(joined)) joined.insert(joined.end(), eol.begin(), eol.end());
      }
      for (const qmFileSelect& s : list) {
        if (s.start >= s.end) continue;
        std::vector<wchar_t> text;
        if (GetTextOnPane(pane, text, s.start, s.end) <= 0) {
          host.ShowError(wxGetTranslation("Error saving to clipboard."));
          return -1;
        }
        // Text that already ends with a terminator gets no second one, because ClipboardSplit
        // refuses empty pieces. Selections "ab" and "cd" become "ab\ncd\n", which two carets can
        // take apart again on paste.
        joined.insert(joined.end(), text.begin(), text.end());
        if (!ClipboardEndsWithTerminator(text)) joined.insert(joined.end(), eol.begin(), eol.end());
      }
    } catch (const std::bad_alloc&) {
      wxLogError("%s:%d: no memory for the carets' texts", __FILE__, __LINE__);
      host.ShowError(wxGetTranslation("Error saving to clipboard."));
      return -1;
    }
    // No caret has a selection: the clipboard keeps what it holds.
    if (joined.empty()) return -1;
    // The append flag is false because joined already begins with the old clipboard text when
    // appending. A failure returns before the cut removes anything.
    if (!host.SetClipboardText(joined.data(), static_cast<long long>(joined.size()), false)) return -1;
    if (cut) {
      MultiReplaceSelect(nullptr, 0, false, false, false);
    } else {
      SetClipboardHistory();
    }
    return -1;
  }
  if (paste) {
    if (PaneReadOnly()) return -1;
    std::vector<wchar_t> text;
    const long long n = host.GetClipboardText(text);
    if (n > 0) MultiReplaceSelect(text.data(), n, true, false, true);
  }
  return -1;
}

// Replaces the selection at each caret, or deletes it when text is null. With split set and
// exactly one piece per caret, each caret gets its own piece; otherwise every caret gets the whole
// text.
int qmViewCore::MultiReplaceSelect(const wchar_t* text, long long length, bool normalize, bool ignored, bool split) {
  (void)ignored;
  const unsigned pane = activePane;
  if (PaneReadOnly() || !host.UpdateFile()) return -1;
  qmViewData& d = Data(pane);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  PreProcessChangePosOnPane(pane, false, false, true);
  if (GetShift() && (!host.IsShiftDown() || host.IgnoreKeyboard())) {
    if (IsSelectionActiveOnPane(pane, 0) && ClipboardSetting(&qmConfig::autoCopySelection)) EditCopy(false);
    shiftState = false;
    for (unsigned p : GetPaneIds())
      if (qmViewCaretCtrl* carets = CaretsOf(p)) carets->ECSetShift(false);
  }
  // The carets as they stand; each edit moves the ones after it, here and nowhere else.
  std::vector<qmFileSelect> list = d.multiSelects;
  if (list.empty()) {
    qmFileSelect one;
    one.start = d.selStart, one.end = d.selEnd, one.anchor = d.selAnchor, one.caret = d.caretPos;
    list.push_back(one);
  }
  const std::wstring eol = EOLText();
  std::vector<wchar_t> converted;
  if (normalize && text && length > 0) {
    // Must come before the split, since ClipboardSplit recognises only the document's own
    // terminator.
    const long long n = NormalizeLineEndings(text, length, converted);
    if (n > 0) text = converted.data(), length = n;
    const std::wstring block(text, text + length);  // the block commands take the text zero-terminated
  }
  std::vector<std::wstring> pieces;
  const bool splitting = split && text && length > 0 &&
                         ClipboardSplit(text, length, eol, static_cast<long long>(list.size()), pieces);

  BeginMultiEdit();
  if (d.ctrl) d.ctrl->Freeze();
  for (size_t k = 0; k < list.size(); ++k) {
    // A copy, because the loop below overwrites this entry while its old start and end are still
    // needed.
    const qmFileSelect u = list[k];
    const wchar_t* piece = splitting ? pieces[k].c_str() : text;
    const long long n = splitting ? static_cast<long long>(pieces[k].size()) : (text ? length : 0);
    if (u.start == u.end && n <= 0) continue;
    const long long size = GetFileSizeOnPane(pane);
    // A failed replacement leaves the loop but not the method: the undo group must still be
    // closed, the carets stored and the control thawed.
    if (!ReplaceSelectOnPane(pane, piece, n, u.start != u.end, false, true, u.start, u.end, true,
                             static_cast<int>(u.id), false))
      break;
    const long long delta = GetFileSizeOnPane(pane) - size;
    // Replacing 10 to 14 with text that takes 6 positions gives delta 2, and this caret ends at
    // 16. Others at or beyond 14 move by 2, so 20 becomes 22. A position inside the old range,
    // such as 12, falls back to 10, and those up to 10 stay.
    const long long after = u.end + delta;
    for (size_t j = 0; j < list.size(); ++j) {
      qmFileSelect& s = list[j];
      if (j == k) {
        s.start = s.end = s.anchor = s.caret = after;
        continue;
      }
      for (long long* v : {&s.start, &s.end, &s.anchor, &s.caret})
        if (*v >= u.end) *v += delta;
        else if (*v > u.start) *v = u.start;
    }
  }
  multiEditing = false;
  SaveUndoGroup(false);
  // The view's caret list is the truth now: the control takes it after the segment is read again.
  d.numCarets = static_cast<int32_t>(list.size());
  if (list.size() >= 2) d.multiSelects = list;
  // The entry with id 0 is also the view's single selection, so both must be set to the same
  // values before the calls below use them.
  for (const qmFileSelect& s : list)
    if (s.id == 0) d.selStart = s.start, d.selEnd = s.end, d.selAnchor = s.anchor, d.caretPos = s.caret;
  PostProcessChangePosOnPane(pane, false, 0);
  // Puts back the first visible line noted before the edits, so that replacing at several carets
  // does not leave the pane scrolled elsewhere.
  NewFilePosOnPane(pane, firstVisible, qmScreenTop, true, false, 0);
  UpdateECCaretsOnPane(pane);
  UpdateMultiSelectsOnPane(pane);
  if (d.ctrl) d.ctrl->Thaw();
  GetAndSetSelOnPane(pane, 0);
  CheckDuplicateCaretOnPane(pane);
  CheckSelectionActiveOnPane(pane);
  return -1;
}

// Returns three strings in fixed order: the character at the caret, the caret's file position in
// decimal, and the same position in hexadecimal. Position 255 gives "255" and "0xff".
std::vector<wxString> qmViewCore::GetCharacterProperties() {
  const qmViewData& d = Data(activePane);
  wchar_t ch = 0;
  GetCharAtOnPane(activePane, 0, ch, 0);
  std::vector<wxString> out;
  out.push_back(wxString(ch, 1));
  out.push_back(wxString::Format("%lld", d.caretPos));
  out.push_back(wxString::Format("0x%llx", static_cast<unsigned long long>(d.caretPos)));
  return out;
}
