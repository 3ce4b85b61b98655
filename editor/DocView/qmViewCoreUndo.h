// The undo history's view over a view core without windows: the active pane's selections, text
// and modes, and the playback of recorded edits through the edit pipeline. The window half
// answers the same interface itself; the core's edit tests and tools record through this one.
#pragma once

#include <cstring>

#include "qmReplaceTargets.h"
#include "qmUndoView.h"
#include "qmViewCore.h"

// Passes nearly every call on to the core, asking for the active pane anew each time, so a pane
// switch between two calls redirects the second one. Text, selections, modes and locks stay in the
// core; the insert flag is the only state kept here. Several setters drop arguments of the
// interface or put a fixed value in their place, so check the forwarded list before relying on a
// parameter. The edits themselves go to the core's own replace, selection and position calls.
class qmViewCoreUndo : public qmUndoView, public qmReplaceTargets {
 public:
  explicit qmViewCoreUndo(qmViewCore& core) : core(core) {}

  // Replace-all in the file: lines of positions, and every replaced range as a find target.
  long long GetLineFromFilePos(long long pos) override {
    return core.GetLineFromFilePosOnPane(core.ActivePane(), pos, false);
  }
  void MultiSaveTarget(long long start, long long end) override {
    core.AddFindTargetOnPane(core.ActivePane(), start, end);
  }

  void ReleaseFindTargets(bool force) override { core.ReleaseFindTargetsOnPane(core.ActivePane(), force); }
  // The interface demands this call and the next; here both do nothing.
  void KillIncrementalSearch() override {}
  void KillAutoComplete() override {}
  long long GetFileSelStartPos(int index) override { return core.GetFileSelStartPosOnPane(core.ActivePane(), index); }
  long long GetFileSelEndPos(int index) override { return core.GetFileSelEndPosOnPane(core.ActivePane(), index); }
  bool IsSelectionActive(int index) override { return core.IsSelectionActiveOnPane(core.ActivePane(), index); }
  // The core's direction is reduced to exactly 1 or 0.
  uint8_t GetSelDir(int index) override { return core.GetSelDirOnPane(core.ActivePane(), index) ? 1 : 0; }
  long long GetSelText(std::vector<wchar_t>& text, int index) override {
    return core.GetSelTextOnPane(core.ActivePane(), text, index);
  }
  long long GetText(std::vector<wchar_t>& text, long long start, long long end) override {
    return core.GetTextOnPane(core.ActivePane(), text, start, end);
  }
  // Offset 0 is the character under that caret, which is how InsertCharSelect asks the core when
  // it overwrites.
  bool GetCharAt(long long offset, wchar_t& ch, int index) override {
    return core.GetCharAtOnPane(core.ActivePane(), offset, ch, index);
  }
  // Answers from the flag below, not from host.InsertMode(), which typing in the core consults;
  // whoever needs the two to agree sets both.
  bool GetInsertMode() override { return insertMode; }
  bool IsHexMode() override { return core.Data(core.ActivePane()).hexMode; }
  bool GetHexAsciiMode() override { return core.GetHexAsciiModeOnPane(core.ActivePane()); }
  bool IsColumnMode() override { return core.Data(core.ActivePane()).columnMode; }
  bool GetColumnModeAuto() override { return core.Data(core.ActivePane()).columnModeAuto; }

  void ReleaseAllCarets() override { core.ReleaseAllCaretsOnPane(core.ActivePane()); }
  bool EditHex(bool on) override { return core.EditHexOnPane(core.ActivePane(), on); }
  // Only the two mode flags change: the selection stays as it is and the string is left untouched.
  void EditColumns(bool on, bool automatic, wxString*) override {
    core.Data(core.ActivePane()).columnMode = on;
    core.Data(core.ActivePane()).columnModeAuto = automatic;
  }
  void SetHexAsciiMode(bool on) override { core.SetHexAsciiModeOnPane(core.ActivePane(), on); }
  void SetCharHex(const uint8_t* state) override {
    HAC hac;
    // Reads sizeof(HAC) bytes, so the caller's buffer must hold at least that many; copying them
    // out means the buffer needs no particular alignment.
    std::memcpy(&hac, state, sizeof hac);
    core.SetCharHexOnPane(core.ActivePane(), &hac);
  }
  // The unnamed sixth argument is ignored and the core gets true in its place.
  void SetSelectPos(long long anchor, long long caret, bool caretAtEnd, bool noScroll, bool activeLook, bool,
                    bool skipBOM) override {
    core.SetSelectPosOnPane(core.ActivePane(), anchor, caret, caretAtEnd, noScroll, activeLook, true, skipBOM);
  }
  // The column arguments are dropped: the block comes back as an ordinary selection from start to
  // end.
  void SetColumnSelection(long long start, long long end, long long, long long, bool, bool) override {
    core.SetSelectPosOnPane(core.ActivePane(), start, end, true, false, false, true, true);
  }
  bool AddCaret(long long anchor, long long caret, bool last) override {
    return core.AddCaretOnPane(core.ActivePane(), anchor, caret, last);
  }
  // The lock does not depend on the pane having a control; without one, only the freeze is left
  // out.
  void FreezeEC(bool lock) override {
    if (lock) core.LockECOnPane(core.ActivePane());
    if (qmViewPaneCtrl* c = core.Ctrl(core.ActivePane())) c->Freeze();
  }
  void ThawEC() override {
    core.UnlockECOnPane(core.ActivePane());
    if (qmViewPaneCtrl* c = core.Ctrl(core.ActivePane())) c->Thaw();
  }
  bool IsFilePosInSegment(long long pos) override { return core.IsFilePosInSegmentOnPane(core.ActivePane(), pos); }
  void NewFilePos(long long pos, int where, bool reread, bool reset, long long row) override {
    core.NewFilePosOnPane(core.ActivePane(), pos, where, reread, reset, row);
  }
  long long String2FilePos(long long pos, long long count, const wchar_t* text) override {
    return core.String2FilePos(pos, count, text);
  }
  long long UndoReplaceSelect(const wchar_t* text, long long len, long long start, long long end, bool) override {
    return core.UndoReplaceSelectOnPane(core.ActivePane(), text, len, start, end);
  }
  void SetPosDelta(long long pos, long long delta, int kind) override {
    core.SetPosDeltaOnPane(core.ActivePane(), false, pos, delta, kind);
  }

  // Public so that the owner can set the mode that GetInsertMode reports.
  bool insertMode = true;

 private:
  // Not owned; the core must outlive this view.
  qmViewCore& core;
};
