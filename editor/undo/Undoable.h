// The undo interface of a document: every edit is recorded through it, and undo and redo are
// played back through it.
#pragma once
#include <cstdint>

class qmUndoView;
struct qmxLCITextPositionInfo;

enum UNDO_CMD : int32_t {
  UNDO_TYPING = 1,
  UNDO_CUT = 2,
  UNDO_EDIT = 3,
  UNDO_REPLACE = 4,
  UNDO_SELECTION = 5,
  UNDO_GROUP_BEGIN = 6,
  UNDO_GROUP_END = 7,
  UNDO_MULTI_REPLACE = 8,
};

// Bits of the flags of a record.
enum : unsigned {
  UNDO_FLAG_RELOAD_FILE_STATE = 1,  // multi-replace playback reloads the document's file state
  UNDO_FLAG_MULTI_CARET = 2,        // made by one of several carets
};

class Undoable {
 public:
  virtual ~Undoable() = default;

  // A record without text.
  virtual void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, bool selActive,
                        bool keepFindTargets, long long start, long long end, unsigned flags,
                        int caret) = 0;
  // The main form: text/len is the inserted text in wide characters.
  virtual void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const wchar_t* text,
                        long long len, qmxLCITextPositionInfo* info, bool selActive,
                        bool keepFindTargets, long long start, long long end, unsigned flags,
                        int caret) = 0;
  // The same with the inserted text as bytes in the document's encoding.
  virtual void SaveUndo(qmUndoView* view, UNDO_CMD cmd, long long pos, const char* bytes,
                        long long len, qmxLCITextPositionInfo* info, bool selActive,
                        bool keepFindTargets, long long start, long long end, unsigned flags,
                        int caret) = 0;
  virtual void StopUndoChain(qmUndoView* view) = 0;
  virtual long long RestoreUndo(qmUndoView* view) = 0;
  virtual long long EditRedo(qmUndoView* view) = 0;
  virtual void ClearUndo(bool clearMarks) = 0;
  virtual void UndoFileSave() = 0;

  // In-file replace-all: one run collects all its replacements into a single record.
  // With `start` a collection begins; without, it ends and the record is stored, `rangeStart`
  // being the start of the range the run changed and `pos` the caret position wanted after
  // playback (-1 for none).
  virtual void StartOrStopMultiUndo(qmUndoView* view, long long rangeStart, bool start,
                                    long long pos, bool keepFindTargets, unsigned flags) = 0;
  // Adds one replacement already written at `pos`. With `wide` the texts are wide characters
  // and the lengths their sizes in bytes (4 per character); otherwise bytes in the file's
  // encoding. `info` (may be null) places the replacement for the change marks. False when the
  // collection had to be abandoned; the run goes on without undo.
  virtual bool MultiSaveUndo(qmUndoView* view, long long pos, int oldLen, int newLen,
                             const char* oldText, const char* newText, bool wide,
                             qmxLCITextPositionInfo* info) = 0;
  // Drops what was collected; with clearHistory the whole history and change marks go too.
  virtual void FlushMultiUndo(bool clearHistory) = 0;
};
