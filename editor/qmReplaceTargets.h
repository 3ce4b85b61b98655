// What replace-all in the file asks of the editor view besides its undo services: the line of a
// file position and the recording of every replaced range. The view implements it next to
// qmUndoView; replace-all finds it on the view it is given.
#pragma once

class qmReplaceTargets {
 public:
  virtual ~qmReplaceTargets() = default;
  // 0-based line of a byte position of the file.
  virtual long long GetLineFromFilePos(long long pos) = 0;
  // Records a replaced byte range [start, end) of the rewritten file.
  virtual void MultiSaveTarget(long long start, long long end) = 0;
};
