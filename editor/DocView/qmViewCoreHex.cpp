// Hex mode of a pane: switching in and out, the dump segment (chosen, read, shown and written
// back), the byte under the caret, word selection and the hex copy, and byte editing: typing over
// or inserting bytes, Delete and Backspace, the raw cut, copy and paste and the insertion or
// removal of a run of bytes. Every edit that changes the file's length goes through the file and
// reads the pane again; a byte typed over another changes only the pane's bytes until they are
// written back.
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <wx/intl.h>
#include <wx/log.h>

#include "commandid.h"
#include "qmConfig.h"
#include "qmHexDump.h"
#include "qmViewCore.h"

namespace {

// These texts are passed through wxGetTranslation at the point of use, so each one is also its
// lookup key: changing a text loses its translation.
const wchar_t* const kHexConversionError = L"HEX file conversion error";
const wchar_t* const kHexSegmentReadError = L"HEX file segment read error";
const wchar_t* const kHexCopyError = L"HEX copy error";
const wchar_t* const kHexReadError = L"HEX file read error";
const wchar_t* const kHexWriteError = L"HEX file read/write error";
const wchar_t* const kHexInsertDeleteError = L"HEX insert/delete error";

// Codes compared with or passed on by ProcessCharHex; HexInsertOrDelete also sends it the Delete
// code itself.
enum : int {
  kHexKeyBackspace = 8,
  kHexKeyReturn = 13,
  kHexKeyEscape = 27,
  kHexKeyDelete = 127,
  kHexMoveRight = 316,
};
// Lower limit of segBaseSize in hex mode; HexEditOnPane takes more only when the lines of about
// four pages need it.
constexpr long long kHexMinSegment = 400000;

// A buffer of n bytes, or false after a memory shortage (logged).
template <typename T>
bool HexAllocate(std::vector<T>& buffer, long long n, T fill, const char* file, int line) {
  try {
    // A negative n makes an empty buffer. A count beyond the vector's maximum throws length_error
    // rather than bad_alloc, so both are caught.
    buffer.assign(size_t(std::max(n, 0LL)), fill);
    return true;
  } catch (const std::bad_alloc& e) {
    wxLogError("%s (%s:%d)", e.what(), file, line);
  } catch (const std::length_error& e) {
    wxLogError("%s (%s:%d)", e.what(), file, line);
  }
  buffer.clear();
  return false;
}

bool HexWordByte(uint8_t v, bool extraWordChars) { return qmViewWordCharacter(wchar_t(v), extraWordChars); }

// A byte of the delimiter-based word selection of the character column (a line end or a zero
// byte always ends the word).
bool HexWordStop(uint8_t v, const wxString& delimiters) {
  // Bytes 1 to 32 other than the line ends are looked up as a space, so a tab ends a word exactly
  // where a space does.
  return v == 0 || v == 10 || v == 13 || qmViewWordDelimiter(v <= 32 ? L' ' : wchar_t(v), delimiters);
}

}  // namespace

// ---- switching ---------------------------------------------------------------------------------

void qmViewCore::InitHex() {
  const qmConfig* config = qmConfig::Instance();
  // At least 1, because the dump's line arithmetic divides by this value.
  hexBytesPerLine = std::max(1LL, config ? static_cast<long long>(config->hexColumns) : 16LL);
}

// Toggles the mode around one file position: pending bytes are written, the caret's position is
// kept, the mode flips, the segment is read anew around that position and the caret returns to it
// without a selection.
void qmViewCore::HexEditOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (!doc) return;
  // An empty file cannot enter hex mode; a hex pane can always leave it.
  if (!d.hexMode && doc->GetFileSize() <= 0) return;
  // Bytes typed over others go to the file before the pane shows it anew.
  if (d.hexMode && !host.UpdateFile()) return;
  // A file position means the same place in text and dump, so it can be taken before the switch
  // and used after it.
  const long long p = GetFileSelStartPosOnPane(pane, 0);
  qmViewPaneCtrl* c = d.ctrl;
  // Thawing is left to whoever froze the control first, so an outer freeze survives this call.
  const bool wasFrozen = c && c->IsFrozen();
  if (c && !wasFrozen) c->Freeze();
  host.StopUndoChain();
  ReleaseFindTargetsOnPane(pane);
  if (!d.hexMode) {
    // Saved before they are switched off; leaving hex mode restores them from here. Wrapping is
    // turned off while the pane still counts as text.
    d.wordWrapSave = d.wordWrap;
    d.columnModeSave = d.columnMode;
    d.columnModeAutoSave = d.columnModeAuto;
    if (d.wordWrap) WordWrapOnPane(pane, false);
    d.columnMode = d.columnModeAuto = false;
  }
  d.hexMode = !d.hexMode;
  if (c) c->SetHexMode(d.hexMode);
  if (d.hexMode) {
    // hexBytes holds the segment's bytes and one closing zero, so a single zero is an empty
    // segment. With both ends at 0 as well, nothing of the text segment is mistaken for dump
    // bytes.
    d.hexBytes.assign(1, 0);
    d.fileStartPos = d.fileEndPos = 0;
    // With 16 bytes per line and 50 lines per page the pages need 16 * 204 = 3264 bytes, so the
    // lower limit of 400000 decides.
    d.segBaseSize = std::max(kHexMinSegment, hexBytesPerLine * (4 * LinesPerPageOnPane(pane, false) + 4));
  } else {
    d.segBaseSize = d.segReadSize + 7000;
  }
  host.HexModeChanged(pane, d.hexMode);
  NewFilePosOnPane(pane, p, qmScreenCentreIfOff, true, false, 0);
  if (!d.hexMode) {
    if (d.wordWrap != d.wordWrapSave) WordWrapOnPane(pane, d.wordWrapSave);
    d.columnMode = d.columnModeSave;
    d.columnModeAuto = d.columnModeAutoSave;
    // The swap gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(d.hexBytes);
    // The host hears of the change a second time because the first notice came before wrapping and
    // column mode were restored.
    host.HexModeChanged(pane, false);
  }
  SetSelectPosOnPane(pane, p, p, true, true, false, true, false);
  if (c && !wasFrozen) c->Thaw();
}

// Returns the mode the pane ends up in, which differs from the one asked for when pending bytes
// can't be written or the file is empty.
bool qmViewCore::EditHexOnPane(unsigned pane, bool on) {
  qmViewData& d = Data(pane);
  if (d.hexMode != on) {
    if (!host.UpdateFile()) return d.hexMode;
    // The bytes per line are taken from the configuration on entry, so a change of the setting
    // does not disturb a dump already shown.
    if (on) InitHex();
    HexEditOnPane(pane);
    host.RecordCommand(ID_HEX_EDIT, 0, 0);
  }
  return d.hexMode;
}

// Sends the stored mode to the control again without switching anything.
bool qmViewCore::SetHexModeOnPane(unsigned pane) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return false;
  c->SetHexMode(Data(pane).hexMode);
  return true;
}

// ---- the dump and the segment ------------------------------------------------------------------

long long qmViewCore::ConvertToHexDisplayOnPane(unsigned pane, const uint8_t* bytes, long long count,
                                                long long firstPos, std::vector<wchar_t>& out, bool final) {
  (void)pane;
  // One layout serves the pane's dump and HexCopy; they differ in the final flag, false for the
  // pane and true for the copy.
  qmHexDumpLayout layout;
  layout.bytesPerLine = hexBytesPerLine;
  layout.terminator = EOLText();
  layout.bomSize = BOMSize();
  const long long n = qmHexDump(bytes, count, firstPos, layout, final, out);
  // A conversion that yields no characters counts as failed and is reported; callers test for 0.
  if (n == 0) host.ShowError(wxGetTranslation(kHexConversionError));
  return n;
}

// Replaces hexBytes with bytes from the file. Pending bytes must reach the file first, or the swap
// below would lose them; if they can't be written, the old segment stays.
bool qmViewCore::ReadSegmentHexOnPane(unsigned pane, long long start, long long count) {
  if (!doc || doc->GetFileSize() < 0) return false;
  if (!host.UpdateFile()) return false;
  qmViewData& d = Data(pane);
  // Taken before the segment moves, so that DisplayHexOnPane can put the same line back at the
  // top.
  const long long v = FileFirstVisLinePosOnPane(pane);
  const long long size = doc->GetFileSize();
  const long long C = std::max(hexBytesPerLine, 1LL);
  // The segment starts on a dump line and never past the file's end.
  start = std::clamp(start, 0LL, size);
  count = std::max(std::min(count, size), 0LL);
  // With 16 bytes per line, start 100 and count 50 become start 96 and count 54: the end stays at
  // 150.
  const long long r = start % C;
  count += r;
  start -= r;
  std::vector<uint8_t> bytes;
  // The extra element reserves room for the closing zero, so the push_back after the shrinking
  // resize needs no new memory.
  if (!HexAllocate<uint8_t>(bytes, count + 1, 0, __FILE__, __LINE__)) {
    host.ShowError(wxGetTranslation(kHexSegmentReadError) + doc->GetPathName());
    return false;
  }
  long long n = 0;
  // A failed seek or read leaves n at 0, and a short read moves fileEndPos to the bytes really
  // read.
  if (count > 0 && doc->SeekToFile(start, wxFromStart) == start) n = std::max<long long>(doc->ReadRaw(bytes.data(), size_t(count)), 0);
  bytes.resize(size_t(n));
  bytes.push_back(0);
  d.hexBytes.swap(bytes);
  d.fileStartPos = start;
  d.fileEndPos = start + n;
  d.firstLineNumber = 0;
  // Dump lines follow from the position by division (GetLineHexOnPane), so no line ends have to be
  // counted.
  d.segLinesUnknown = false;
  if (start == 0 || n > 0) {
    if (d.ctrl) {
      d.ctrl->SetSegLineNum(0, start == 0, start + n >= size);
      d.ctrl->SetSegLineNumKnown(true, 0);
    }
    DisplayHexOnPane(pane, d.hexBytes.data(), n, v);
  }
  return true;
}

// Chooses a segment around the dump line that lies the given number of lines from position, and
// reads it unless the present one will do. Moving down puts most of the segment after that line,
// moving up most of it before.
bool qmViewCore::GetSegmentHexOnPane(unsigned pane, long long position, long long lines) {
  qmViewData& d = Data(pane);
  const long long C = std::max(hexBytesPerLine, 1LL);
  const long long L = LinesPerPageOnPane(pane, false);
  const long long S = d.segBaseSize;
  // A quarter of the base size, cut down to whole dump lines, is added to what is read.
  const long long Q = S / 4 / C * C;
  const long long P = position - position % C;
  const long long fileSize = GetFileSizeOnPane(pane);
  long long start, size;
  if (lines >= 0) {
    start = std::max(0LL, P + (lines - 2 - L) * C);
    size = std::max(S + Q, (3 * L + 4) * C);
  } else {
    const long long e = std::max(0LL, P + (lines + L + 2) * C);
    const long long b = std::max(0LL, P + (lines - 2 * L - 2) * C);
    // With the same values and lines -1, e is 1000816 and b is 998352. The smaller of 500816 and
    // 998352 wins, so the segment ends at 1000816, just past the page.
    start = std::max(0LL, std::min(e - Q - S, b));
    size = std::max(S + Q, e - b);
  }
  // Near the end of the file the segment slides back to keep its full size. This start may fall
  // inside a dump line; ReadSegmentHexOnPane rounds it down.
  if (start + size >= fileSize) start = std::max(0LL, fileSize - size);
  // The second case accepts a segment that starts earlier and reaches the file's end, which is
  // what the rounding down leaves behind. Without it the last segment could be read again on each
  // call.
  const bool keep = (start == d.fileStartPos && d.fileEndPos - d.fileStartPos >= size) ||
                    (start >= d.fileStartPos && d.fileEndPos >= fileSize);
  if (!keep) ReadSegmentHexOnPane(pane, start, size);
  return true;
}

// Needs fileStartPos and fileEndPos set for these bytes beforehand: the dump's offsets and the
// position conversions below use them.
bool qmViewCore::DisplayHexOnPane(unsigned pane, const uint8_t* bytes, long long count, long long firstVisible) {
  qmViewData& d = Data(pane);
  qmViewPaneCtrl* c = d.ctrl;
  if (!c) return true;
  const bool wasFrozen = c->IsFrozen();
  if (!wasFrozen) c->Freeze();
  std::vector<wchar_t> text;
  const long long n = ConvertToHexDisplayOnPane(pane, bytes, count, d.fileStartPos, text, false);
  // A failed conversion leaves the control's former text in place.
  if (n > 0) c->SetText(text.data(), n);
  // A position outside the new segment can't be converted, so the view then starts at the top.
  c->SetFirstVisibleLinePos(IsFilePosInSegmentOnPane(pane, firstVisible) ? File2CharPosInSegmentOnPane(pane, firstVisible)
                                                                         : 0);
  // The text was replaced, so the selection is set again from its file positions.
  UpdateECSelectsOnPane(pane, true, false, -1);
  if (!wasFrozen) c->Thaw();
  return true;
}

std::pair<long long, long long> qmViewCore::GetLineHexOnPane(unsigned pane, long long position) const {
  (void)pane;
  const long long C = std::max(hexBytesPerLine, 1LL);
  return {position / C, position % C};
}

long long qmViewCore::GetOffsetOfLineHexOnPane(unsigned pane, long long line) const {
  (void)pane;
  return line * std::max(hexBytesPerLine, 1LL);
}

// Writes the pane's bytes over the file range they were read from. Both buffers are made before
// the write, so a memory shortage leaves the file as it was.
bool qmViewCore::UpdateFileHexOnPane(unsigned pane) {
  qmViewData& d = Data(pane);
  if (!doc) return true;
  // The closing zero is not part of the file and is left out.
  const long long n = d.hexBytes.empty() ? 0 : static_cast<long long>(d.hexBytes.size()) - 1;
  std::vector<char> bytes;
  std::vector<wchar_t> wide;
  if (!HexAllocate<char>(bytes, n, 0, __FILE__, __LINE__) || !HexAllocate<wchar_t>(wide, n, 0, __FILE__, __LINE__)) {
    doc->AllocErrorHandler(wxGetTranslation(kHexWriteError), false);
    writeFailed = true;
    return false;
  }
  std::copy(d.hexBytes.begin(), d.hexBytes.begin() + n, bytes.begin());
  std::copy(d.hexBytes.begin(), d.hexBytes.begin() + n, wide.begin());
  bool touched = false;
  if (!doc->WriteBufToFile(bytes, n, d.fileStartPos, d.fileEndPos, &touched)) {
    // A write that fails halfway may have changed the file, which then counts as modified although
    // the call reports failure.
    if (touched) doc->Modify(true);
    writeFailed = true;
    host.ShowError(wxGetTranslation(kHexWriteError));
    return false;
  }
  doc->NotifySizeChanged();
  // The line bookkeeping needs the end of the replaced range, which the next statement overwrites.
  const long long oldEnd = d.fileEndPos;
  d.fileEndPos = d.fileStartPos + n;
  UpdateParsedLinesOnPane(pane, wide.data(), n, d.fileStartPos, oldEnd);
  // Reached only after a successful write, so a failed one leaves the control's modified flag as
  // it was.
  if (d.ctrl) d.ctrl->Modify(false);
  return true;
}

// ---- the byte under the caret ------------------------------------------------------------------

bool qmViewCore::GetCharHexOnPane(unsigned pane, HAC* hac) {
  if (!hac) return false;
  const qmViewData& d = Data(pane);
  const long long i = File2CharPosInSegmentOnPane(pane, GetFileSelStartPosOnPane(pane, 0));
  // At the end of the segment the index hits the closing zero, so a caret behind the last byte
  // reads as 0.
  hac->byteValue = i >= 0 && i < static_cast<long long>(d.hexBytes.size()) ? d.hexBytes[size_t(i)] : 0;
  return d.ctrl && d.ctrl->GetCharHex(hac);
}

// Changes the byte in hexBytes and then the control's display; the file receives it when
// UpdateFileHexOnPane runs.
bool qmViewCore::SetCharHexOnPane(unsigned pane, HAC* hac) {
  if (!hac) return false;
  qmViewData& d = Data(pane);
  const long long i = File2CharPosInSegmentOnPane(pane, GetFileSelStartPosOnPane(pane, 0));
  // The closing zero after the segment's bytes is no byte of the file.
  if (i >= 0 && i + 1 < static_cast<long long>(d.hexBytes.size())) d.hexBytes[size_t(i)] = hac->byteValue;
  return d.ctrl && d.ctrl->SetCharHex(hac);
}

bool qmViewCore::GetHexAsciiModeOnPane(unsigned pane) const {
  const qmViewPaneCtrl* c = Ctrl(pane);
  return c && c->GetHexAsciiMode();
}

bool qmViewCore::SetHexAsciiModeOnPane(unsigned pane, bool on) {
  qmViewPaneCtrl* c = Ctrl(pane);
  if (!c) return false;
  c->SetHexAsciiMode(on);
  // The caret stays on its byte in the other column.
  UpdateECSelectsOnPane(pane, true, false, -1);
  return true;
}

// Selects around the caret and returns the number of bytes, with text holding them as characters
// plus a closing zero. The rule depends on the column and on useDelimiters; 0 is also the answer
// after a memory shortage.
long long qmViewCore::SelectWordHexOnPane(unsigned pane, std::vector<wchar_t>& text, bool useDelimiters,
                                          bool extraWordChars, bool takeBlanks, bool autoCopy) {
  qmViewData& d = Data(pane);
  const long long len = d.fileEndPos - d.fileStartPos;
  const bool ascii = GetHexAsciiModeOnPane(pane);
  long long s = 0, e = 0;
  if (qmViewCaretCtrl* carets = CaretsOf(pane)) carets->ECGetSel(s, e, 0, false);
  const std::vector<uint8_t>& b = d.hexBytes;
  // Outside the segment this gives 0, which HexWordStop treats as the end of a word.
  auto at = [&](long long i) -> uint8_t { return i >= 0 && i < len && i < static_cast<long long>(b.size()) ? b[size_t(i)] : 0; };
  const long long C = std::max(hexBytesPerLine, 1LL);
  if (useDelimiters) {
    if (ascii) {
      const qmConfig* config = qmConfig::Instance();
      const wxString left = config ? wxString(config->leftDelims) : wxString(L" \\\",{}<>");
      const wxString right = config ? wxString(config->rightDelims) : wxString(L" \\\",{}<>");
      long long run = 0;
      while (s + run < len && !HexWordStop(at(s + run), right)) ++run;
      // The run is counted from s before s moves left. A caret at 5 with three word bytes from
      // there gives e = 8, and the backward scan then finds the start. Forward the right
      // delimiters end the word, backward the left ones.
      e += run;
      while (s > 0 && !HexWordStop(at(s - 1), left)) --s;
    } else {
      // In the hex column the delimiter form takes the whole dump line: with 16 bytes per line, 37
      // gives 32 to 48, cut off at the segment's end below.
      s -= s % C;
      e = s + C;
    }
  } else {
    if (ascii) {
      long long run = 0;
      while (s + run < len && HexWordByte(at(s + run), extraWordChars)) ++run;
      e += run;
      while (s > 0 && HexWordByte(at(s - 1), extraWordChars)) --s;
    } else {
      e = s + 2;
    }
    // Blanks are taken only when no word was found on either side of the caret.
    if (takeBlanks && s == e) {
      auto blank = [&](long long i) { return at(i) == ' ' || at(i) == '\t'; };
      while (e < len && blank(e)) ++e;
      while (s > 0 && blank(s - 1)) --s;
    }
  }
  e = std::min(e, len);
  // Keeps s from passing e, so the length below can't be negative.
  s = std::min(s, e);
  if (!HexAllocate<wchar_t>(text, e - s + 1, 0, __FILE__, __LINE__)) return 0;
  for (long long i = s; i < e; ++i) text[size_t(i - s)] = wchar_t(at(i));
  if (ascii || useDelimiters) {
    UpdateFileSelectsOnPane(pane, s, e, true, -1);
    UpdateECSelectsOnPane(pane, false, false, -1);
  } else {
    // Here the control is put into its selecting caret state, and GetAndSetSelOnPane follows it,
    // instead of the file selection being set from s and e.
    HAC h;
    GetCharHexOnPane(pane, &h);
    h.caretState = qmHexCaretSelect;
    SetCharHexOnPane(pane, &h);
    GetAndSetSelOnPane(pane, 0);
  }
  const qmConfig* config = qmConfig::Instance();
  if (autoCopy && d.selStart != d.selEnd && config && config->autoCopySelection) host.AutoCopySelection();
  return e - s;
}

bool qmViewCore::HexCopy() {
  const unsigned pane = activePane;
  if (!doc) return false;
  const long long s = GetFileSelStartPosOnPane(pane, 0), e = GetFileSelEndPosOnPane(pane, 0);
  // Without a selection the single byte at the caret is copied.
  const long long n = s < e ? e - s : 1;
  std::vector<uint8_t> bytes;
  if (!HexAllocate<uint8_t>(bytes, n + 1, 0, __FILE__, __LINE__)) {
    doc->AllocErrorHandler(wxGetTranslation(kHexCopyError), false);
    return false;
  }
  // The bytes are read from the file, not from hexBytes, so bytes typed over others have to be
  // written first.
  if (!host.UpdateFile()) return false;
  long long m = 0;
  // A failed seek or read leaves m at 0; the copy succeeds only if the conversion still produces
  // text.
  if (doc->SeekToFile(s, wxFromStart) == s) m = std::max<long long>(doc->ReadRaw(bytes.data(), size_t(n)), 0);
  std::vector<wchar_t> text;
  const long long k = ConvertToHexDisplayOnPane(pane, bytes.data(), m, s, text, true);
  if (k <= 0 || !host.SetClipboardText(text.data(), k, false)) return false;
  SetClipboardHistory();
  return true;
}

// ---- byte edits --------------------------------------------------------------------------------

bool qmViewCore::UpdateHex(HAC* hac) {
  // Completes the record from the side that was typed, character or digits, and stores the byte
  // through SetCharHexOnPane.
  if (!hac) return false;
  if (hac->asciiMode) {
    // Only the low eight bits survive: character 0x20AC becomes byte 0xAC.
    hac->byteValue = static_cast<uint8_t>(hac->asciiChar & 0xff);
    wchar_t digits[2];
    btoah(hac->byteValue, digits);
    hac->hexHigh = static_cast<char>(digits[0]);
    hac->hexLow = static_cast<char>(digits[1]);
  } else {
    const int high = qmHexDigitValue(static_cast<unsigned char>(hac->hexHigh));
    const int low = qmHexDigitValue(static_cast<unsigned char>(hac->hexLow));
    // Digits '4' and '1' give 4 * 16 + 1 = 65, shown as 'A'. A digit that isn't hexadecimal makes
    // the byte 0.
    hac->byteValue = high < 0 || low < 0 ? 0 : static_cast<uint8_t>(high * 16 + low);
    const wchar_t ch = wchar_t(hac->byteValue);
    // The dot is for display; byteValue keeps the real byte.
    hac->asciiChar = ConvertToDot(ch) ? L'.' : ch;
  }
  SetCharHexOnPane(activePane, hac);
  return true;
}

// Handles one key: Delete and Backspace remove bytes, other keys insert or type over. Ignored keys
// and refused insertions return true; false means a character that is no hex digit in the hex
// column, or a removal that failed.
bool qmViewCore::ProcessCharHex(wchar_t ch) {
  const unsigned pane = activePane;
  qmViewData& d = Data(pane);
  if (!d.hexMode || PaneReadOnly() || ch == kHexKeyReturn || ch == kHexKeyEscape) return true;
  // Every return after this point goes through PostProcessChangePosOnPane, and a new one must do
  // the same.
  PreProcessChangePosOnPane(pane, true, false, true);
  FunctionSelect(false, false);
  const long long s = d.selStart, e = d.selEnd;
  const long long size = GetFileSizeOnPane(pane);

  if (ch == kHexKeyDelete || ch == kHexKeyBackspace) {
    long long a = std::min(s, e), b = std::max(s, e);
    // Without a selection Delete takes the byte at the caret and Backspace the one before it. At
    // the file's end or start the range stays empty, nothing is edited and the key counts as
    // handled.
    if (s == e) {
      if (ch == kHexKeyDelete)
        b = std::min(s + 1, size);
      else
        a = std::max(s - 1, 0LL);
    }
    bool done = true;
    if (a < b) done = ReplaceSelect(nullptr, 0, s != e, false, a, b);
    PostProcessChangePosOnPane(pane, false, 0);
    return done;
  }

  HAC before;
  GetCharHexOnPane(pane, &before);
  long long a = 0, b = 0;
  if (qmViewCaretCtrl* carets = CaretsOf(pane)) carets->ECGetSel(a, b, 0, false);
  // Typing inserts at the end of the file and replaces a selection; anywhere else it overwrites
  // the byte at the caret and the file's length stays the same.
  const bool inserting = s >= size || a != b;
  bool inserted = false;
  HAC after = before;
  if (before.asciiMode) {
    if (inserting) {
      // The character's bytes in the file's encoding are made before anything changes.
      std::vector<uint8_t> bytes;
      bool failed = false;
      const long long n = UnicodeToRaw(doc->GetEncoding(), std::vector<wchar_t>{ch}, bytes, failed);
      if (failed || n < 1) {
        if (failed) host.ShowError(wxGetTranslation(kHexConversionError));
        PostProcessChangePosOnPane(pane, false, 0);
        return true;
      }
      // The group joins the inserted bytes and the typing record saved below into one undo step.
      // It is closed on failure too, or later edits would fall into it.
      SaveUndoGroup(true);
      inserted = ReplaceSelect(reinterpret_cast<const char*>(bytes.data()), n, a != b, false, -1, -1);
      if (!inserted) {
        SaveUndoGroup(false);
        PostProcessChangePosOnPane(pane, false, 0);
        return true;
      }
      // The inserted bytes stay as the encoding made them: the record shows the first of them.
      after = HAC();
      GetCharHexOnPane(pane, &after);
    } else {
      // Typing over stores one byte, the character's low eight bits; the file's encoding is used
      // for insertions only.
      after.asciiChar = static_cast<uint32_t>(ch);
      UpdateHex(&after);
    }
  } else {
    if (qmHexDigitValue(ch) < 0) {
      PostProcessChangePosOnPane(pane, false, 0);
      return false;
    }
    // Digits are kept as capitals, so 'b' is stored as 'B'.
    if (ch >= L'a' && ch <= L'f') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    if (inserting) {
      SaveUndoGroup(true);
      // The first digit is the high half: 'A' inserts 0xA0, and the next key can fill in the low
      // half.
      const char one = static_cast<char>(qmHexDigitValue(ch) << 4);
      inserted = ReplaceSelect(&one, 1, a != b, false, -1, -1);
      if (!inserted) {
        SaveUndoGroup(false);
        PostProcessChangePosOnPane(pane, false, 0);
        return true;
      }
      // The insertion read the pane again, so the record is fetched anew. It is then set to the
      // high digit with a low '0', and the code below treats it like a byte typed over.
      before = HAC();
      GetCharHexOnPane(pane, &before);
      before.caretState = qmHexCaretHigh;
      before.hexHigh = static_cast<char>(ch);
      before.hexLow = '0';
    }
    after = before;
    // Just the digit under the caret changes: key 5 on the high digit of 41 gives 51.
    if (after.caretState == qmHexCaretHigh)
      after.hexHigh = static_cast<char>(ch);
    else if (after.caretState == qmHexCaretLow)
      after.hexLow = static_cast<char>(ch);
    UpdateHex(&after);
  }
  // Undo keeps the byte's record before and after the key, at the byte's own position (after an
  // insertion over a selection the caret had stood at the selection's end).
  const long long bytePos = GetFileSelStartPosOnPane(pane, 0);
  if (qmUndoView* undo = host.EditUndoView()) {
    // The two records are copied as raw memory, first before, then after. HAC must therefore stay
    // trivially copyable, without strings or other owning members.
    char block[2 * sizeof(HAC)];
    std::memcpy(block, &before, sizeof(HAC));
    std::memcpy(block + sizeof(HAC), &after, sizeof(HAC));
    doc->SaveUndo(undo, UNDO_TYPING, bytePos, block, static_cast<long long>(sizeof block), nullptr, true, true, -1, -1,
                  0, 0);
  }
  // The caret moves on only now, because the undo position had to be read while it was on the
  // typed byte.
  ChangePosOnPane(pane, kHexMoveRight, false, false);
  if (inserted) SaveUndoGroup(false);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

// Replaces a range with new bytes, or removes it when bytes is null. It saves the undo step,
// changes the file, shifts the stored positions and tells the host, in that order. An end of -1 on
// either side stands for the current selection.
bool qmViewCore::ReplaceSelect(const char* bytes, long long length, bool selectionActive, bool secondFlag,
                               long long start, long long end) {
  const unsigned pane = activePane;
  if (PaneReadOnly()) return false;
  if (!host.UpdateFile()) return false;
  const long long old = GetFileSizeOnPane(pane);
  long long a = start, b = end;
  if (start == -1 || end == -1) a = GetFileSelStartPosOnPane(pane, 0), b = GetFileSelEndPosOnPane(pane, 0);
  if (a > b) std::swap(a, b);
  // The second clamp starts at a, so the range can shrink to nothing at the file's end but not
  // turn round.
  a = std::clamp(a, 0LL, old), b = std::clamp(b, a, old);
  if (!bytes) length = 0;
  host.PrepareDocumentChange(pane, a, b);
  const qmDocumentUndo::HistoryMark mark = doc->MarkHistory();
  // Saved before the edit, while the bytes from a to b are still in the file.
  if (qmUndoView* undo = host.EditUndoView())
    doc->SaveUndo(undo, UNDO_REPLACE, a, bytes, length, nullptr, selectionActive, secondFlag, start, end, 0, 0);
  if (FileCutCopyPasteRawOnPane(pane, a, b, false, false, false, bytes, length) == -1) {
    doc->RollBackHistory(mark);  // no undo step for an edit that was not made
    return false;
  }
  // Measured from the file itself: 3 bytes replaced by 5 give +2, and a removal gives a negative
  // value.
  const long long delta = GetFileSizeOnPane(pane) - old;
  SetPosDeltaOnPane(pane, true, a, delta, -1);
  host.NotifyDocumentChange(pane, a, b, nullptr, 0, delta, 0, true);
  return true;
}

// Replaces the current selection or inserts at the caret. Null, empty or read-only cases return
// before any position processing begins.
bool qmViewCore::PasteSelect(const char* bytes, long long length) {
  const unsigned pane = activePane;
  if (!bytes || length <= 0 || PaneReadOnly()) return false;
  PreProcessChangePosOnPane(pane, true, false, true);
  FunctionSelect(false, false);
  ReplaceSelect(bytes, length, IsSelectionActiveOnPane(pane, 0), false, -1, -1);
  PostProcessChangePosOnPane(pane, false, 0);
  return true;
}

// The raw step behind cut, copy, paste and removal: returns the clamped start, or -1 on failure.
// Undo, position shifts and the host's change notice are the caller's part, as in ReplaceSelect
// and HexCutCopy.
long long qmViewCore::FileCutCopyPasteRawOnPane(unsigned pane, long long start, long long end, bool cut, bool copy,
                                                bool append, const char* bytes, long long length) {
  if (!doc) return -1;
  if (!host.UpdateFile()) {
    writeFailed = true;
    return -1;
  }
  const long long size = GetFileSizeOnPane(pane);
  const long long firstVisible = FileFirstVisLinePosOnPane(pane);
  start = std::clamp(start, 0LL, size);
  end = std::clamp(end, start, size);
  const long long n = end - start;
  if (!bytes || length < 0) length = 0;
  // A range that is neither cut nor copied is a plain removal, or a replacement if there are
  // bytes; a copy without bytes changes nothing.
  const bool changes = cut || length >= 1 || (n > 0 && !copy);

  // Every buffer is made before the file is touched: a memory shortage leaves it as it was.
  std::vector<char> clip, insert;
  std::vector<wchar_t> insertChars;
  if ((n > 0 && (cut || copy) && !HexAllocate<char>(clip, n, 0, __FILE__, __LINE__)) ||
      (changes && !HexAllocate<char>(insert, length, 0, __FILE__, __LINE__)) ||
      (changes && !HexAllocate<wchar_t>(insertChars, length, 0, __FILE__, __LINE__))) {
    doc->AllocErrorHandler(wxGetTranslation(kHexReadError) + doc->GetPathName(), false);
    return -1;
  }
  if (length > 0) {
    std::copy(bytes, bytes + length, insert.begin());
    // The cast keeps bytes from 0x80 up positive; a signed char of 0xE4 would turn into a quite
    // different wide character.
    for (long long i = 0; i < length; ++i) insertChars[size_t(i)] = wchar_t(static_cast<unsigned char>(bytes[i]));
  }
  if (!clip.empty()) {
    // A short read counts as failure, so the clipboard doesn't get a partial copy.
    if (doc->SeekToFile(start, wxFromStart) != start || doc->ReadRaw(clip.data(), size_t(n)) != n) {
      host.ShowError(wxGetTranslation(kHexReadError) + doc->GetPathName());
      return -1;
    }
    // A cut removes nothing that the clipboard did not take.
    if (!host.SetClipboardRaw(clip.data(), n, append)) return -1;
  }
  if (!changes) return start;
  // Done before the write, while the range from start to end still describes the old contents.
  if (n > 0 || length > 0) AdjSelectedReturnsOnPane(pane, start, end, insertChars.data(), length);

  bool touched = false;
  const bool failed = !doc->WriteBufToFile(insert, length, start, end, &touched);
  // Also needed after a failure, because a partial write may have changed the size.
  doc->NotifySizeChanged();
  if (failed) {
    writeFailed = true;
    host.ShowError(wxGetTranslation(kHexWriteError));
  }
  qmViewPaneCtrl* c = Ctrl(pane);
  const bool wasFrozen = c && c->IsFrozen();
  if (c && !wasFrozen) c->Freeze();
  // The pane is positioned anew even after a failed write, since the file may have been partly
  // changed; the former top line is brought back before the caret is set.
  NewFilePosOnPane(pane, firstVisible, qmScreenTop, true, true, 0);
  if (!failed || touched) doc->Modify(true);
  SetSelectPosOnPane(pane, start, start, true, true, false, true, false);
  NewFilePosOnPane(pane, start, length > 0 ? qmScreenBottomIfOff : qmScreenCentreIfOff, false, false, 0);
  if (c && !wasFrozen) c->Thaw();
  return failed ? -1 : start;
}

// Inserts count spaces at the selection start or removes count bytes from there. Inserting takes
// positive counts only; zero, or a negative insertion, does nothing and returns true.
bool qmViewCore::HexInsertOrDelete(long long count, bool remove) {
  const unsigned pane = activePane;
  if (count == 0) return true;
  if (remove) {
    // A negative count reaches back from the selection start.
    const long long s = GetFileSelStartPosOnPane(pane, 0);
    const long long size = GetFileSizeOnPane(pane);
    // From position 10, count 4 gives 10 to 14 and count -4 gives 6 to 10; in a file of 12 bytes
    // the first becomes 10 to 12.
    const long long a = std::clamp(std::min(s, s + count), 0LL, size);
    const long long b = std::clamp(std::max(s, s + count), 0LL, size);
    SetSelectPosOnPane(pane, a, b, true, true, false, true, false);
    // Removal goes through the Delete key, which brings the read-only test and the undo step with
    // it.
    ProcessCharHex(kHexKeyDelete);
    return true;
  }
  if (count < 1) return true;
  std::vector<char> spaces;
  if (!HexAllocate<char>(spaces, count, ' ', __FILE__, __LINE__)) {
    if (doc) doc->AllocErrorHandler(wxGetTranslation(kHexInsertDeleteError), false);
    return false;
  }
  const long long s = GetFileSelStartPosOnPane(pane, 0);
  // Passing s as both ends makes this an insertion that leaves selected bytes in the file.
  ReplaceSelect(spaces.data(), count, false, false, s, s);
  return true;
}

// A copy leaves the file's contents alone and so works in a read-only pane without undo. A cut
// follows the steps of ReplaceSelect but also fills the clipboard.
bool qmViewCore::HexCutCopy(bool cut, bool append) {
  const unsigned pane = activePane;
  const long long s = GetFileSelStartPosOnPane(pane, 0), e = GetFileSelEndPosOnPane(pane, 0);
  if (s >= e) return false;
  if (!cut) return FileCutCopyPasteRawOnPane(pane, s, e, false, true, append, nullptr, 0) != -1;
  if (PaneReadOnly() || !host.UpdateFile()) return false;
  const long long old = GetFileSizeOnPane(pane);
  host.PrepareDocumentChange(pane, s, e);
  const qmDocumentUndo::HistoryMark mark = doc->MarkHistory();
  // The undo step replaces s to e with nothing.
  if (qmUndoView* undo = host.EditUndoView())
    doc->SaveUndo(undo, UNDO_REPLACE, s, static_cast<const char*>(nullptr), 0, nullptr, true, false, s, e, 0, 0);
  // A refused clipboard gives -1 as well, before anything is removed, so the undo step just saved
  // is rolled back.
  if (FileCutCopyPasteRawOnPane(pane, s, e, true, false, append, nullptr, 0) == -1) {
    doc->RollBackHistory(mark);
    return false;
  }
  const long long delta = GetFileSizeOnPane(pane) - old;
  SetPosDeltaOnPane(pane, true, s, delta, -1);
  host.NotifyDocumentChange(pane, s, e, nullptr, 0, delta, 0, true);
  return true;
}

bool qmViewCore::HexPaste(const std::vector<char>& bytes) {
  // An empty vector may hand over a null pointer; PasteSelect refuses both null and zero length.
  return PasteSelect(bytes.data(), static_cast<long long>(bytes.size()));
}
