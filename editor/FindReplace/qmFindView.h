// What the Perl finder uses of the view whose document it searches, of that document (undo,
// size notices) and of the main window (the continuation question, the rewind setting). The
// editor view implements it; finds and replaces in files run without one.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

struct qmxLCITextPositionInfo;

// Receives every match of a highlight-all pass; false when the match was refused (an empty range,
// or the receiver holds as many as it keeps).
class Findable {
 public:
  virtual ~Findable() = default;
  virtual bool AddFindTarget(int64_t start, int64_t end) = 0;
};

class qmFindView {
 public:
  virtual ~qmFindView() = default;

  // The document.
  virtual wxString WorkingFilePath() = 0;
  virtual int BOMSize() = 0;
  // The document's switch that keeps replaces out of one multi-step undo group.
  virtual bool MultiUndoOff() = 0;
  // One undo step of kind UNDO_REPLACE: `len` bytes of `text` now stand at `pos` where the
  // range [start, end) was.
  virtual void SaveReplaceUndo(int64_t pos, const char* text, int64_t len, int64_t start,
                               int64_t end) = 0;
  virtual void StartOrStopMultiUndo(bool start) = 0;
  // One replacement of a replace all in the open group; `pos` is where the found text stood
  // in the file before the run.
  virtual bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                             qmxLCITextPositionInfo* info) = 0;
  // Line terminators in 8-bit text by the document's terminator kind.
  virtual int64_t CountReturns(const char* text, int64_t len) = 0;
  // The working file's size changed behind the document's back.
  virtual void NotifySizeChanged() = 0;

  // The view's active pane.
  virtual void GetSelectPos(int64_t& start, int64_t& end) = 0;
  virtual int64_t GetLineFromFilePos(int64_t pos) = 0;
  virtual int64_t FileFirstVisLinePos() = 0;
  // Selects [anchor, caret]; `collapse` for the caret placed after a replace.
  virtual void SetSelectPos(int64_t anchor, int64_t caret, bool collapse) = 0;
  // Scrolls to a file position: 0 back to the first visible line, 3 to the top row when off
  // screen, 4 centred when off screen.
  virtual void NewFilePos(int64_t pos, int screenPos) = 0;
  virtual void BusyCursor(bool /*on*/) {}

  // The main window: a yes/no question through the find driver's message box, and the setting
  // "Find/Replace" / "AllowRewind".
  virtual bool AskYesNo(const wxString& text, const wxString& caption) = 0;
  virtual bool AllowRewind() = 0;

  // What the find and replace driver asks of the view and its document before a search; the
  // defaults answer for a view without find targets, selection or line terminators.
  // The selected text of the active pane.
  virtual wxString GetSelText() { return wxString(); }
  // The document's line terminator kind: 0 CR LF, 1 LF, 2 CR, -1 none known.
  virtual int LineTerminatorKind() { return -1; }
  // The document's encoding (qmFileEncoding).
  virtual int DocumentEncoding() { return 4; }
  virtual bool IsDocumentModified() { return false; }
  virtual int64_t GetStartOfLineFilePos(int64_t pos) { return pos; }
  // Whether the find highlight was released since the last question; asking resets the mark.
  virtual bool FindHighlightReleased() { return true; }
  virtual bool HasFindTargets() { return false; }
  virtual void SetKeepFindTargets(bool /*keep*/) {}
  virtual void ReleaseFindTargets(bool /*redraw*/) {}
};
