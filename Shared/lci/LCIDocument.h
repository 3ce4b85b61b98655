// The line change indicator of one document: which lines were changed since the document was
// opened and whether those changes have been saved, kept as a run-length list of marks that
// follows every edit, undo and redo.
#pragma once
#include <cstdint>
#include <utility>

#include "LCIChunkList.h"
#include "LCIUndoInfo.h"
#include "LCIVisibleRange.h"

class LCIDocument {
 public:
  LCIDocument();
  LCIDocument(const LCIDocument&) = delete;
  LCIDocument& operator=(const LCIDocument&) = delete;

  // Called on every save; returns the stamp that the next edit will carry (the saved stamp).
  virtual uint32_t LCISaveNotifyUndoInfo() = 0;
  virtual ~LCIDocument();

  // Fills the states of lines first .. first + count - 1; false when the range was already
  // current (same marks, same lines).
  bool LCIFillVisibleRange(unsigned first, unsigned count, LCIVisibleRange& range);
  void LCIClearAll();
  void LCISave();
  // The next (previous) line with a change that is not saved, from a 1-based line.
  std::pair<bool, uint32_t> GetNextChangedLine(unsigned line);
  std::pair<bool, uint32_t> GetPrevChangedLine(unsigned line);

  // Applies one edit to the marks and records what was done in ui. first is the editor's
  // 0-based line of the start of the replaced range, oldBreaks the line terminators of the old
  // text, newLines the line terminators of the new text plus one.
  void UpdateChangedLines(LCIUndoInfo& ui, unsigned first, unsigned oldBreaks, unsigned newLines,
                          const LCITextPositionInfo& pos, bool newIsLineTerminator,
                          bool oldEndsWithLineTerminator, bool oldEmpty, bool newEmpty,
                          unsigned stamp);
  void LCIMarkLines(unsigned stamp, LCIUndoInfo& ui);
  void LCIUnmarkLines(unsigned stamp, LCIUndoInfo& ui);
  void LCIInsertLines(unsigned stamp, LCIUndoInfo& ui);
  void LCIRemoveLines(LCIUndoInfo& ui);
  void LCIUndo(LCIUndoInfo& ui, unsigned stamp);
  void LCIRedo(LCIUndoInfo& ui, unsigned stamp);

  // Whether marking takes runs of lines at once where that gives what marking each line alone
  // gives (the ways beside it are compared with it in tests, which turn it off).
  static bool markRunsAtOnce;

  uint64_t LCIChangeCount() const { return changeCount_; }
  uint32_t LCISavedStamp() const { return savedStamp_; }
  const LCIChunkList& LCIChunks() const { return chunks_; }

 private:
  // The mark of a line at a location that MoveTo(line) placed, or null.
  static const LCInfo* MarkAt(const LCIChunkLocation& at, uint32_t line);
  // How many lines from ui's i-th (its line `line`) marking may add to the chunk at `at` in one
  // step: unmarked lines right after it, where it carries this edit's unsaved mark; 0 otherwise.
  static unsigned ExtendableRun(const LCIChunkLocation& at, uint32_t line, unsigned stamp, const LCIUndoInfo& ui,
                                unsigned i);
  // Marks ui's lines at once where they all lie after the last chunk, `at` (the mark cache's
  // closest location), and none has a special: one chunk of this edit's unsaved mark more, or a
  // longer last chunk where it carries that mark and ends right before them, as marking them
  // one by one would make it. False (nothing done) otherwise. `plain`: ui is known to have no
  // special (else its specials are looked at).
  bool MarkFreshPastEnd(LCIChunkLocation& at, unsigned stamp, const LCIUndoInfo& ui, bool plain);
  // LCIMarkLines, told whether ui is known to have no special.
  void MarkLines(unsigned stamp, LCIUndoInfo& ui, bool plain);

  uint64_t changeCount_ = 0;
  uint32_t savedStamp_ = kLCINoStamp;
  LCIChunkList chunks_;
  LCIChunkLocationCache markCache_;
  LCIChunkLocationCache rangeCache_;
  LCIChunkLocationCache stepCache_;
  LCIChunkLocationCacheGroup cacheGroup_;
};
