// The undo history of a document: a byte buffer of variable-length records plus two stores of
// replaced and inserted texts, lazy groups, typing chains, trimming, the saved position, and the
// change marks of every recorded edit. The document derives from it and supplies the few
// services the history needs (its modified state, encoding, working file and terminators).
#pragma once
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "LCIDocument.h"
#include "Undoable.h"
#include "qmUndoKeptFiles.h"
#include "qmUndoMemory.h"
#include "qmUndoRecord.h"
#include "qmxLCITextPositionInfo.h"

class qmDocumentUndo : public Undoable, public LCIDocument {
 public:
  static const wchar_t* const kUndoMemoryMessage;

  qmDocumentUndo();
  ~qmDocumentUndo() override;

  void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, bool selActive,
                bool keepFindTargets, long long start, long long end, unsigned flags,
                int caret) override;
  void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text, long long len,
                qmxLCITextPositionInfo* info, bool selActive, bool keepFindTargets,
                long long start, long long end, unsigned flags, int caret) override;
  void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const char* bytes, long long len,
                qmxLCITextPositionInfo* info, bool selActive, bool keepFindTargets,
                long long start, long long end, unsigned flags, int caret) override;
  // A replacement of start..end (both set) whose old text the caller holds already, exactly as
  // the view would read it there: the history takes it from the caller instead of reading the
  // range again. The record is the one the wide form above makes.
  void SaveReplaceUndo(qmUndoView* view, long long pos, const wchar_t* text, long long len,
                       const wchar_t* oldText, long long oldLen, qmxLCITextPositionInfo* info,
                       bool selActive, bool keepFindTargets, long long start, long long end,
                       unsigned flags, int caret);
  void StopUndoChain(qmUndoView* view) override;
  long long RestoreUndo(qmUndoView* view) override;
  long long EditRedo(qmUndoView* view) override;
  void ClearUndo(bool clearMarks) override;
  void UndoFileSave() override;
  void StartOrStopMultiUndo(qmUndoView* view, long long rangeStart, bool start, long long pos,
                            bool keepFindTargets, unsigned flags) override;
  bool MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                     const char* newText, bool wide, qmxLCITextPositionInfo* info) override;
  // One replacement of an entry that joins several: where it lay in the file before the run, and
  // the size change it made.
  struct ViewPart {
    long long pos = 0;
    long long delta = 0;
  };
  // MultiSaveUndo of an entry that joins the replacements `parts` (with the unchanged text
  // between them): the view's positions follow each of them as they would follow entries of
  // their own. Null parts: the entry is one replacement.
  bool MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                     const char* newText, bool wide, qmxLCITextPositionInfo* info,
                     const std::vector<ViewPart>* parts);
  void FlushMultiUndo(bool clearHistory) override;
  // After a start: the collection will likely grow to about `bytes` (a conversion of a whole
  // range knows it holds about the range's old and new texts). The room is taken at once, so
  // the block is not copied to a larger one again and again; without it, it grows as it goes.
  void ExpectMultiUndo(long long bytes);
  // After a start, for a run that reads the working file once and puts a new file in its place
  // before it stops, replacing texts in about `replacedBytes` of it: the history keeps the old
  // file itself instead of copying the replaced texts that MultiSaveFileUndo hands over, and
  // notes their new texts for a spill file beside it where it can (written when the step is
  // undone). False when it does not
  // (nothing kept; those texts are then copied as MultiSaveUndo copies them).
  bool KeepOldFileForRun(long long replacedBytes);
  // Whether the run's old texts stay in its kept file and its longer new texts go to the spill
  // beside it: unchanged text between two changes, joined into one entry, then takes no room
  // here beyond a short new text.
  bool RunSpillsNewTexts() const;
  // MultiSaveUndo of bytes whose old text is the working file's own bytes at pos, as the run
  // read them (the caller's copy still serves the change marks).
  bool MultiSaveFileUndo(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                         const char* newText, qmxLCITextPositionInfo* info,
                         const std::vector<ViewPart>* parts = nullptr);

  // Called by the view's typing before a typed character is recorded.
  void StartOrStopUndoChain(qmUndoView* view, wchar_t ch);
  // Trims the history: the redo tail from `from` (to = -1), or the records before `to`.
  void FreeUndo(long long from, long long to);
  // One undo or redo step for a view, with the modified state following the saved position.
  void UndoRedo(qmUndoView* view, bool undo);
  // Reports a memory shortage; with reset the document is marked modified and the history
  // cleared.
  void AllocErrorHandler(const wxString& message, bool reset);

  uint32_t LCISaveNotifyUndoInfo() override;

  void LCIUpdateChangedLines(qmxLCITextPositionInfo& info, const wchar_t* oldText, size_t oldLen,
                             const wchar_t* newText, size_t newLen);
  template <typename T>
  void LCIUpdateChangedLines(LCIUndoInfo& entry, qmxLCITextPositionInfo& info, const T* oldText,
                             size_t oldLen, const T* newText, size_t newLen);

  // The end of the history, and the history put back to it: an edit recorded before it was
  // made and then not made leaves no step (a redo tail it discarded stays discarded).
  struct HistoryMark {
    int64_t undoEnd, undoPos, newTextTop, oldTextTop, groupDepth;
    uint64_t lciUndoTop;
    bool inGroup, chainActive, groupBeginPending, modified;
    int32_t chainChar;
  };
  // The number of recorded steps and how many of them are done (the rest can be redone).
  int64_t UndoSteps() const { return undoEnd; }
  int64_t UndoPosition() const { return undoPos; }
  HistoryMark MarkHistory() const {
    return {undoEnd,     undoPos, newTextTop,        oldTextTop,   groupDepth, lciUndoTop,
            inGroup,     chainActive, groupBeginPending, IsModified(), chainChar};
  }
  void RollBackHistory(const HistoryMark& mark);
  // Sets the block's last line in the column selection record lying at `at` (a record made
  // before the block's lines were counted), which must still be the last record made; false,
  // with nothing changed, when it is not.
  bool SetSelectionBlockEnd(int64_t at, int64_t line);

  // Room for the texts a long run of edits is about to record (units of the replaced texts and
  // of the new ones), taken at once instead of by repeated growth and copying. A hint only:
  // false when the room could not be had, and the stores then grow as the edits come.
  bool ReserveUndoTexts(int64_t oldUnits, int64_t newUnits);
  // While the caller prepares the next record of such a run: about `oldBytes` and `newBytes` of
  // the room past the texts held are faulted in by workers, so that the record's texts are
  // written to pages present already. They end when the next record is made or a store moves.
  void FaultInUndoTexts(int64_t oldBytes, int64_t newBytes);

  // Memory held by the history (buffers and change-mark undo data), for bounds and statistics.
  size_t UndoMemoryUsage() const;

 protected:
  // Services of the document.
  virtual bool IsModified() const = 0;
  virtual void Modify(bool modified) = 0;
  virtual bool GroupedUndoSetting() const = 0;   // "Grouped Undo"
  virtual bool AllowLowAsciiSetting() const = 0; // "AllowLowAscii"
  // Bytes in the document's encoding to wide characters; false on failure.
  virtual bool ToUnicode(const char* bytes, long long len, std::vector<wchar_t>& out) = 0;
  // Wide characters to bytes in the document's encoding; false on failure.
  virtual bool FromUnicode(const wchar_t* text, long long len, std::vector<char>& out) = 0;
  // The working file's descriptor (-1: none open), for a run that keeps the old file.
  virtual int WorkingFileDescriptor() const { return -1; }
  // A new unnamed file, open for reading and writing, in the working file's file system, for the
  // new texts of such a run; -1 when none can be made (they are then held in memory).
  virtual int MakeSpillFile() { return -1; }
  // Reads raw bytes of the working file; the count read, or -1.
  virtual long long ReadWorkingFile(long long pos, long long len, std::vector<uint8_t>& out) = 0;
  // The document's line terminator followed by a 0 character, at the front of text.
  virtual void GetEOLMarker(std::vector<wchar_t>& text) const = 0;
  // Line-terminator tests by the document's terminator type.
  virtual long long CountReturns(const wchar_t* text, long long count) const = 0;
  virtual bool IsEOLText(const wchar_t* text, size_t length) const = 0;
  virtual bool EndsWithEOLText(const wchar_t* text, size_t length) const = 0;
  // The same tests on bytes as they stand in the file, each byte taken as one character. By
  // default the bytes are widened and given to the tests above; a document may test them as
  // they are.
  virtual long long CountReturns(const char* text, long long count) const;
  virtual bool IsEOLText(const char* text, size_t length) const;
  virtual bool EndsWithEOLText(const char* text, size_t length) const;
  // Shows a memory message to the user.
  virtual void ShowAllocError(const wxString& message) = 0;
  // Replays an in-file replace-all block; returns the caret position for the view. A replay
  // that could not rewrite the file sets multiReplayFailed, and the record stays where it is.
  virtual long long MultiUndoRedo(qmUndoView* view, bool undo, const wchar_t* block,
                                  long long units, long long pos);
  // After an in-file replace-all played back whose record asks for it: the document writes the
  // panes back, rescans its terminators and refreshes every view.
  virtual void ReloadFileStateAfterMultiReplace() {}

  // The text of a plain replacement record whose length field is n, lying at `at` in a store:
  // where it lies when it is kept wide, else widened into `wide` from its bytes (may throw
  // std::bad_alloc). Its character count goes to len.
  static const wchar_t* StoredText(const qmUndoTextStore& store, int64_t at, int32_t n, bool bytes,
                                   std::vector<wchar_t>& wide, long long& len);

  // givenOld/givenOldLen: the replaced text of start..end as the caller holds it (null: read
  // through the view).
  void DoSaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text,
                  long long len, qmxLCITextPositionInfo* info, bool selActive,
                  bool keepFindTargets, long long start, long long end, unsigned flags, int caret,
                  const wchar_t* givenOld = nullptr, long long givenOldLen = 0);

  bool inGroup = false;
  bool chainActive = false;
  bool groupBeginPending = false;
  int64_t undoEnd = 0;
  int64_t undoPos = 0;
  bool freePending = false;
  bool freeLocked = false;
  int64_t groupDepth = 0;
  int32_t chainChar = 0;
  uint32_t changeStamp = 0;
  int64_t savedUndoPos = 0;
  std::vector<uint8_t> undoRecords;
  int64_t multiReplaceLen = 0;
  // The most units a record's text may take (its length fields hold no more); a record or a
  // run that would need more is given up like one that finds no memory (lowered only by tests).
  int64_t recordUnitsMax = qmUndoRecord::kMaxTextUnits;
  bool RecordUnitsFit(int64_t units) const { return units >= 0 && units <= recordUnitsMax; }
  // Plain replacements' texts of at least this many characters, all below 256, are kept at a
  // byte a character (changed only by tests, to compare with the wide form).
  int64_t bytesTextMin = qmUndoRecord::kBytesTextMin;
  // A replaced text the caller hands over is taken (cleared only by tests, to compare with the
  // record made by reading the range again).
  bool takeGivenOldText = true;
  // The block of the run being collected lies in the new-text store just above its top, where
  // its record will keep it, instead of in multiReplaceBlock (a run told to expect much, with no
  // redo tail to keep above the top): storing it then copies nothing.
  bool blockInStore = false;
  // The size change of the replacements collected so far in this run: a run's positions are
  // where the texts stood before it, the view's where they stand now.
  int64_t multiReplaceShift = 0;
  bool multiReplayFailed = false;
  // The old files whole-file runs replaced, held for their records; the run being collected
  // keeps runKeptFile (0: none), and a record being played back names replayKeptFile.
  qmUndoKeptFiles keptFiles;
  int32_t runKeptFile = 0;
  int32_t replayKeptFile = 0;
  // Whether a run may keep its old file (cleared only by tests, to compare with the copies).
  bool keepRunFiles = true;
  // Whether an entry of the run being collected left its old text in the kept file.
  bool runOldInFile = false;
  // Where the last record made by DoSaveUndo starts (-1: none made since it was cleared).
  int64_t madeRecordAt = -1;
  // Message shown when the old file kept for a step is no longer as it was.
  static const wchar_t* const kKeptFileChangedMessage;
  std::vector<uint8_t> multiReplaceBlock;
  std::vector<uint8_t> entryLineInfo;  // room of MultiSaveEntry's change-mark data
  int64_t newTextTop = 0;
  int64_t oldTextTop = 0;
  qmUndoTextStore newTextStore;
  qmUndoTextStore oldTextStore;
  // Faults in the store's room ahead of a run's block collected there (stopped before the store
  // moves or the block leaves it); storeAheadFrom is the unit its room starts at.
  qmUndoFaultAhead storeFaultAhead;
  size_t storeAheadFrom = 0;
  // Fault in the stores' room ahead of the next record's texts (FaultInUndoTexts).
  qmUndoFaultAhead oldTextsAhead, newTextsAhead;
  uint64_t lciUndoTop = 0;
  std::vector<LCIUndoInfo> lciUndoInfos;

 private:
  // The wide form's grouping and chain steps before the record is made.
  void SaveUndoOf(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text, long long len,
                  qmxLCITextPositionInfo* info, bool selActive, bool keepFindTargets,
                  long long start, long long end, unsigned flags, int caret,
                  const wchar_t* givenOld, long long givenOldLen);
  bool ReserveRecord(int64_t length);
  // Ends every worker faulting in a store's room, before a store moves or a record is written.
  void StopStoreWorkers();
  // The block of the run being collected, wherever it lies, its size in bytes, and its growth
  // (new bytes zero; may throw std::bad_alloc).
  uint8_t* BlockData();
  int64_t BlockSize() const;
  void GrowBlock(int64_t bytes);
  // Moves a block collected in the new-text store into multiReplaceBlock, before anything
  // writes to the store or moves its top.
  void SpillStoreBlock();
  void FreeUndoUnlocked(long long from, long long to);
  // Closes the kept files that no record names any more, and the run's own.
  void DropUnusedKeptFiles();
  void DropRunKeptFile();
  bool MultiSaveEntry(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                      const char* newText, bool wide, qmxLCITextPositionInfo* info, bool oldInFile,
                      const std::vector<ViewPart>* parts);
  bool EnsureUnits(qmUndoTextStore& store, int64_t top, int64_t units);
  bool PutBytes(qmUndoTextStore& store, int64_t& top, const uint8_t* bytes, int64_t count,
                int64_t units);
  bool PutText(qmUndoTextStore& store, int64_t& top, const wchar_t* text, int64_t len);
  // A plain replacement's text, at a byte a character where that is shorter and holds every
  // character (`bytes` tells which form was taken).
  bool PutRecordText(qmUndoTextStore& store, int64_t& top, const wchar_t* text, int64_t len, bool& bytes);
  // The texts of a plain replacement record about to be undone or redone: where they lie in the
  // stores, or widened copies of the texts kept as bytes.
  struct PlaybackTexts {
    const wchar_t* oldText = nullptr;
    const wchar_t* newText = nullptr;
    long long oldLen = 0, newLen = 0;
    std::vector<wchar_t> oldWide, newWide;
  };
  // Fills `texts` for a plain replacement record that is not hex (other records have none);
  // false, with the user told, when the room for a widened copy could not be had.
  bool TakePlaybackTexts(const uint8_t* record, bool undo, PlaybackTexts& texts);
  bool PutHexText(qmUndoTextStore& store, int64_t& top, const uint8_t* bytes, int64_t count);
  void WriteGroupRecord(qmUndoView* view, UNDO_CMD cmd);
  void ReportMemoryShortage(const char* file, int line, bool reset);
  void DropLineInfoAbove(uint64_t top);
  // False when the record could not be played back; the history then stays before it.
  bool ReplayMultiReplace(qmUndoView* view, const uint8_t* record, bool undo, long long& result);
};
