// The multi-replace collection of the undo history as replace-all calls it.
#pragma once

class qmUndoView;
struct qmxLCITextPositionInfo;

class qmMultiUndoCalls {
 public:
  virtual ~qmMultiUndoCalls() = default;
  virtual void StartOrStopMultiUndo(qmUndoView* view, long long rangeStart, bool start, long long pos,
                                    bool keepFindTargets, unsigned flags) = 0;
  virtual bool MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen, const char* oldText,
                             const char* newText, bool wide, qmxLCITextPositionInfo* info) = 0;
  virtual void FlushMultiUndo(bool clearHistory) = 0;
};
