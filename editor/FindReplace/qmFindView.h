// What the Perl finder uses of the view whose document it searches, of that document (undo,
// size notices) and of the main window (the continuation question, the rewind setting). The
// editor view implements it; finds and replaces in files run without one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

struct qmxLCITextPositionInfo;
class FINDSTRUCT;
class Abortable;
class qmFile;

// Receives every match of a highlight-all pass; false when the match was refused (an empty range,
// or the receiver holds as many as it keeps).
class Findable {
 public:
  virtual ~Findable() = default;
  virtual bool AddFindTarget(int64_t start, int64_t end) = 0;
};

class qmFindView;

// The busy cursor of a view for as long as the object lives (none without a view).
class qmFindBusyCursor {
 public:
  explicit qmFindBusyCursor(qmFindView* view);
  ~qmFindBusyCursor();
  qmFindBusyCursor(const qmFindBusyCursor&) = delete;
  qmFindBusyCursor& operator=(const qmFindBusyCursor&) = delete;

 private:
  qmFindView* view_;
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

  // What find next, replace, count and highlight all use of the view, its document and its
  // column mode. The defaults answer for a view without a loaded segment, find targets or
  // column mode: every search then runs over the working file.
  // Writes every pane's pending edits into the working file; false when a write-back failed.
  virtual bool UpdateFile() { return true; }
  // The document's working file (its encoding set), or null when none is open.
  virtual qmFile* SearchFile() { return nullptr; }
  // The working file's length; -1 when none is open.
  virtual int64_t DocumentFileSize();
  // The next match (previous with the request's up bit) of the request between two file
  // positions inside the active pane's loaded segment.
  virtual bool FindInSegment(int64_t /*from*/, int64_t /*to*/, FINDSTRUCT& /*request*/, int64_t& /*start*/,
                             int64_t& /*end*/) {
    return false;
  }
  // Whether a file range lies wholly inside the active pane's loaded segment.
  virtual bool RangeInSegment(int64_t /*start*/, int64_t /*end*/) { return false; }
  // The range becomes the pane's one find target; the targets are sent to the pane again; the
  // find highlight of a searched range with its columns ((-1, -1, -1, -1) clears it).
  virtual void SetSingleFindTarget(int64_t /*start*/, int64_t /*end*/) {}
  virtual void ResendFindTargets() {}
  virtual void SetFindHighlight(int64_t /*start*/, int64_t /*end*/, int32_t /*columnFrom*/, int32_t /*columnTo*/) {}
  // Receives every match of a highlight-all scan as a find target of the active pane.
  virtual Findable* FindTargetSink() { return nullptr; }
  // Selects a match, the caret at `caret`, the pane keeping its scroll position.
  virtual void SelectFound(int64_t anchor, int64_t caret) { SetSelectPos(anchor, caret, false); }
  // Selects a match of a column search as a column block.
  virtual void SelectFoundColumns(int64_t start, int64_t end) { SelectFound(start, end); }
  // Whether the selection's caret stands before its anchor.
  virtual bool SelectionUpward() { return false; }
  virtual bool InColumnMode() { return false; }
  // The column selection spans more than one line and some columns.
  virtual bool ColumnBlockSelected() { return false; }
  // The 0-based columns of the column selection.
  virtual void GetColumnBlock(int32_t& from, int32_t& to) {
    from = 0;
    to = 0;
  }
  virtual void SelectColumnBlock(int64_t /*firstLine*/, int64_t /*lastLine*/, int32_t /*columnFrom*/,
                                 int32_t /*columnTo*/) {}
  // The screen column of a file position, tabs expanded.
  virtual int64_t ColumnOfFilePos(int64_t /*pos*/) { return 0; }
  // The file position after `count` characters of `text` from `pos` by the file's encoding.
  virtual int64_t FilePosAfterText(int64_t pos, int64_t count, const wxString& text);
  virtual std::vector<long long> FindTabStops() { return {8}; }
  // Replaces the selection with a text, recording undo; false when refused.
  virtual bool ReplaceSelection(const wxString& /*text*/) { return false; }
  // The word at the caret, selected with `select`; empty when there is none.
  virtual wxString WordAtCaret(bool /*select*/) { return wxString(); }
  virtual void UnhideLine(int64_t /*line*/) {}
  virtual bool InHexMode() { return false; }
  // The document's read-only state is locked (during a sort): replaces leave it alone.
  virtual bool IsReadOnlyLocked() { return false; }

  // What replace all uses of the document (qmFindReplaceAll.cpp). The defaults rewrite the
  // working file without recording undo.
  // Every match of the request in [start, end) of the working file replaced in one pass, each
  // replacement recorded for undo; `countBefore` counts into the request the replacements made
  // before it. The number of replacements, -1 when the file could not be rewritten (it is then
  // as it was).
  virtual int64_t ReplaceInRange(int64_t start, int64_t end, FINDSTRUCT& request, Abortable* abortable,
                                 int64_t countBefore);
  // The same inside the columns [columnFrom, columnTo] of the lines of [start, end); `lineOrigin`
  // is where the first line's columns are counted from.
  virtual int64_t ReplaceInColumns(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo,
                                   int64_t lineOrigin, FINDSTRUCT& request, Abortable* abortable);
  // Opens (true) or closes the undo group that makes one undo step of everything between.
  virtual void UndoGroup(bool /*open*/) {}
  // After the working file changed over [start, end) by `growth` bytes: the active pane rereads
  // it at `start` and the document's other panes follow.
  virtual void FileReplaced(int64_t start, int64_t end, int64_t growth);
};
