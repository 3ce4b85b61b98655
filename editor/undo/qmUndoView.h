// What the undo history uses of the editor view whose active pane made an edit or asks for undo
// and redo. The editor view implements it; file positions are 64-bit byte offsets.
#pragma once
#include <cstdint>
#include <vector>

#include <wx/string.h>

class qmUndoView {
 public:
  virtual ~qmUndoView() = default;

  // Read while an edit is recorded.
  virtual void ReleaseFindTargets(bool keepHighlight) = 0;
  virtual void KillIncrementalSearch() = 0;
  virtual void KillAutoComplete() = 0;
  virtual long long GetFileSelStartPos(int index) = 0;
  virtual long long GetFileSelEndPos(int index) = 0;
  virtual bool IsSelectionActive(int index) = 0;
  virtual uint8_t GetSelDir(int index) = 0;  // 1: the caret is after the anchor
  // Character counts; 0 or less on failure.
  virtual long long GetSelText(std::vector<wchar_t>& text, int index) = 0;
  virtual long long GetText(std::vector<wchar_t>& text, long long start, long long end) = 0;
  // The character at an offset from the caret `index` (0 at the end of the text).
  virtual bool GetCharAt(long long offset, wchar_t& ch, int index) = 0;
  virtual bool GetInsertMode() = 0;
  virtual bool IsHexMode() = 0;
  virtual bool GetHexAsciiMode() = 0;
  virtual bool IsColumnMode() = 0;
  virtual bool GetColumnModeAuto() = 0;

  // Used while a step is played back.
  virtual void ReleaseAllCarets() = 0;
  virtual bool EditHex(bool on) = 0;
  virtual void EditColumns(bool on, bool automatic, wxString* message) = 0;
  virtual void SetHexAsciiMode(bool on) = 0;
  // A 16-byte hex caret state (the typed nibble or character) applied at the selection start.
  virtual void SetCharHex(const uint8_t* state) = 0;
  virtual void SetSelectPos(long long anchor, long long caret, bool b1, bool b2, bool b3, bool b4,
                            bool b5) = 0;
  virtual void SetColumnSelection(long long start, long long end, long long column1,
                                  long long column2, bool b, bool automatic) = 0;
  virtual bool AddCaret(long long anchor, long long caret, bool last) = 0;
  virtual void FreezeEC(bool lock) = 0;
  virtual void ThawEC() = 0;
  virtual bool IsFilePosInSegment(long long pos) = 0;
  // where: 3 to 5 scroll only when the position is off screen.
  virtual void NewFilePos(long long pos, int where, bool b1, bool b2, long long extra) = 0;
  virtual long long String2FilePos(long long pos, long long count, const wchar_t* text) = 0;
  // Replaces the file range [start, end) with len characters of text (raw bytes in hex mode);
  // returns the change of the file size in bytes.
  virtual long long UndoReplaceSelect(const wchar_t* text, long long len, long long start,
                                      long long end, bool grouped) = 0;

  // After the file changed size by `delta` bytes at `pos` behind the panes' back: records the
  // position for navigation and shifts multi-selections and find targets (undo passes -1).
  virtual void SetPosDelta(long long pos, long long delta, int kind) {
    (void)pos, (void)delta, (void)kind;
  }
};
