// The request executor of a script run: an event handler on the main thread (a dialog that is
// never created as a window) that carries out the requests the script objects post and wakes
// their thread, and hands the thread's end-of-script notification to the run dialog.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include <wx/dialog.h>

#include "jsrequests.h"

class CancelJS;
class CancelMAC;
class EvtData;
class qmFindReplace;
class qmView;
class wxThread;
namespace kor {
class korCommandEvent;
}

// Every request the executor answers: id and handler.
#define QM_JSFUNC_REQUESTS(X)                                                                                 \
  X(OpenFile, OnOpenFile) X(NewFile, OnNewFile) X(SaveFile, OnSaveFile) X(SaveFileAs, OnSaveFileAs)           \
  X(Copy, OnCopy) X(Paste, OnPaste) X(Cut, OnCut) X(CopyAppend, OnCopyAppend) X(CutAppend, OnCutAppend)       \
  X(CopyFilePath, OnCopyFilePath) X(InsertLine, OnInsertLine) X(HexOn, OnHexOn) X(HexOff, OnHexOff)           \
  X(HexInsertDelete, OnHexInsertDelete) X(SetActive, OnSetActive) X(SetClipboard, OnSetClipboard)             \
  X(ClearClipboard, OnClearClipboard) X(MessageBox, OnMessageBox) X(CloseFile, OnCloseFile)                   \
  X(GetString, OnGetString) X(SetClipboardData, OnSetClipboardData) X(GetClipboardData, OnGetClipboardData)   \
  X(GetActiveCB, OnGetActiveCB) X(ClearOutputWin, OnClearOutputWin) X(CopyOutputWin, OnCopyOutputWin)         \
  X(ShowHideOutputWin, OnShowHideOutputWin) X(ShowOutputInOutputWin, OnShowOutputInOutputWin)                 \
  X(ShowStatusInOutputWin, OnShowStatusInOutputWin) X(GetShowOutputInOPWin, OnGetShowOutputInOPWin)           \
  X(GetShowStatusInOPWin, OnGetShowStatusInOPWin) X(OutputWindowIsVisible, OutputWindowIsVisible)             \
  X(WritetoOutputWin, OnWritetoOutputWin) X(WriteText, OnWriteText) X(IsName, IsName) X(IsExt, IsExt)         \
  X(IsChar, IsChar) X(IsCharGt, IsCharGt) X(JumpToTop, OnJumpToTop) X(SelectToTop, OnSelectToTop)             \
  X(JumpToBottom, OnJumpToBottom) X(SelectToBottom, OnSelectToBottom) X(ColModeOnOff, OnColModeOnOff)         \
  X(SelectWord, OnSelectWord) X(SelectLine, OnSelectLine) X(SelectAll, OnSelectAll) X(ColCut, OnColCut)       \
  X(IfSel, IfSel) X(IsEOF, IsEOF) X(ColLeftJustify, OnColLeftJustify) X(ColRightJustify, OnColRightJustify)   \
  X(ColCenterJustify, OnColCenterJustify) X(PrevDoc, OnPrevDoc) X(NextDoc, OnNextDoc)                         \
  X(InsertKeys, OnInsertKeys) X(InsertChar, OnInsertChar) X(ColInsertNum, OnColInsertNum)                     \
  X(ColInsert, OnColInsert) X(ColDelete, OnColDelete) X(IsColNum, IsColNum) X(IsColNumGt, IsColNumGt)         \
  X(CurrentChar, CurrentChar) X(CurrentPos, CurrentPos) X(HexMode, HexMode) X(CurrentLineNum, CurrentLineNum) \
  X(CurrentColNum, CurrentColNum) X(GetFileSize, OnGetFileSize) X(GotoBookmark, OnGotoBookmark)               \
  X(PrevBookmark, OnPrevBookmark) X(SetBookmark, OnSetBookmark) X(Goto, OnGoto) X(MatchBrace, OnMatchBrace)   \
  X(CollapseAll, OnCollapseAll) X(ExpandAll, OnExpandAll) X(ViewHide, OnViewHide)                             \
  X(CloseAllFiles, OnCloseAllFiles) X(IsColumnMode, IsColumnMode) X(SaveAll, OnSaveAll)                       \
  X(NextWindow, OnNextWindow) X(PrevWindow, OnPrevWindow) X(SelectOn, OnSelectOn) X(SelectOff, OnSelectOff)   \
  X(DeleteLine, OnDeleteLine) X(DeleteToSOL, OnDeleteToSOL) X(DeleteToEOL, OnDeleteToEOL)                     \
  X(InsertTemplate, OnInsertTemplate) X(MoveLineUp, OnMoveLineUp) X(MoveLineDown, OnMoveLineDown)             \
  X(DuplicateLine, OnDuplicateLine) X(TabsToSpaces, OnTabsToSpaces) X(SpacesToTabs, OnSpacesToTabs)           \
  X(SpacesToTabsAll, OnSpacesToTabsAll) X(Upper, OnUpper) X(Lower, OnLower) X(Caps, OnCaps)                   \
  X(TrimTrailingSpaces, OnTrimTrailingSpaces) X(InvertCase, OnInvertCase) X(RunTool, OnRunTool)               \
  X(Delete, OnDelete) X(GetSelection, OnGetSelection) X(TimeDate, OnTimeDate)                                 \
  X(InsertOvrMode, OnInsertOvrMode) X(StartOfLine, OnStartOfLine) X(StartOfLineSelect, OnStartOfLineSelect)   \
  X(EndOfLine, OnEndOfLine) X(EndOfLineSelect, OnEndOfLineSelect) X(WordRight, OnWordRight)                   \
  X(WordRightSelect, OnWordRightSelect) X(WordLeft, OnWordLeft) X(WordLeftSelect, OnWordLeftSelect)           \
  X(PrevWordEnd, OnPrevWordEnd) X(NextWordEnd, OnNextWordEnd) X(PrevWordEndSelect, OnPrevWordEndSelect)       \
  X(NextWordEndSelect, OnNextWordEndSelect) X(LineToTop, OnLineToTop) X(LineToCenter, OnLineToCenter)         \
  X(LineToBottom, OnLineToBottom) X(TopOfWindow, OnTopOfWindow) X(BottomOfWindow, OnBottomOfWindow)           \
  X(ScrollUpLine, OnScrollUpLine) X(ScrollDownLine, OnScrollDownLine) X(ScrollUpPage, OnScrollUpPage)         \
  X(ScrollDownPage, OnScrollDownPage) X(ScrollTopOfFile, OnScrollTopOfFile)                                   \
  X(ScrollEndOfFile, OnScrollEndOfFile) X(ResetBookmark, OnResetBookmark) X(PrevParagraph, OnPrevParagraph)   \
  X(NextParagraph, OnNextParagraph) X(DeleteWordRight, OnDeleteWordRight) X(DeleteWordLeft, OnDeleteWordLeft) \
  X(ReturnToWrap, OnReturnToWrap) X(WrapToReturn, OnWrapToReturn) X(EncodeBase64, OnEncodeBase64)             \
  X(DecodeBase64, OnDecodeBase64) X(IsReadOnly, OnIsReadOnly) X(ReadOnlyOn, OnReadOnlyOn)                     \
  X(ReadOnlyOff, OnReadOnlyOff) X(IsWordWrap, OnIsWordWrap) X(WordWrapOn, OnWordWrapOn)                       \
  X(WordWrapOff, OnWordWrapOff) X(CommentAdd, OnCommentAdd) X(CommentRemove, OnCommentRemove)                 \
  X(DelAllBookmarkLines, OnDelAllBookmarkLines) X(AddBlockComment, OnAddBlockComment)                         \
  X(RemoveBlockComment, OnRemoveBlockComment) X(ReindentFile, OnReindentFile)

class JSFunc : public wxDialog {
 public:
  JSFunc();
  ~JSFunc() override;

  void SetCanceldlgObj(CancelJS* dialog) { cancelScriptDialog = dialog; }
  // The macro run dialog that receives the macro thread's next-macro notifications.
  void SetCancelMacObj(CancelMAC* dialog) { cancelMacroDialog = dialog; }
  void SetThreadObj(wxThread* thread) { workerThread = thread; }

  bool GetShowOutput() const { return showOutput; }
  bool GetShowStatus() const { return showStatus; }
  bool GetSelectionMode() const { return selectionMode; }

  // Queues as every event handler does and wakes a main thread waiting in WaitForQueued. Safe
  // from any thread.
  void QueueEvent(wxEvent* event) override;
  // Whether requests or notifications wait in this executor's queue. Safe from any thread.
  bool HasQueued();
  // Main thread: waits at most `limit` until something waits in the queue; true when it does.
  // A run dialog carries a burst of its thread's requests out this way, one after the other,
  // without a pass of the event loop for each.
  bool WaitForQueued(std::chrono::microseconds limit);

  void OnNextScript(wxCommandEvent& event);
  void OnNextMacro(wxCommandEvent& event);
  // The requests arrive as queued records (kor::korCommandEvent), hence wxEvent.
#define QM_JSFUNC_DECLARE(id, handler) void handler(wxEvent& event);
  QM_JSFUNC_REQUESTS(QM_JSFUNC_DECLARE)
#undef QM_JSFUNC_DECLARE
  // Find and replace: in the current view at once, in files on the driver's own thread.
  void OnFindReplaceCmd(wxEvent& event);
  // The in-files driver's output batches go on to the main window.
  void OnFindReplaceOutput(wxEvent& event);
  // The in-files driver's thread has ended: its poster wakes.
  void OnFindReplaceThread(wxEvent& event);

  // The view a request is aimed at (Algorithm of the requests): the first view of the open
  // document whose path is `name`, or with an empty name the current view. `noView` is set when
  // the name is empty and there is no current view at all.
  static qmView* TargetView(const wxString& name, bool& noView);

 private:
  static EvtData* Record(wxEvent& event);
  // What a view request stores when it has no target.
  enum class NoTarget { Nothing, RetZero, BoolFalse };
  // Runs `act` on the view named by `name` (the current view for an empty name), storing the
  // no-target result when there is none, and signals the record.
  template <typename Act>
  void ViewRequest(wxEvent& event, bool nameInStrArg2, NoTarget none, Act act);
  // The view's own command of `id`, as the menu runs it.
  static void RunCommand(qmView& view, int id);
  // Activates the first view of the previous or next document.
  void SwitchDocument(wxEvent& event, int step);

  CancelJS* cancelScriptDialog = nullptr;
  CancelMAC* cancelMacroDialog = nullptr;
  wxThread* workerThread = nullptr;
  bool showOutput = true;
  bool showStatus = true;
  bool selectionMode = false;
  EvtData* pendingFilesRequest = nullptr;
  int64_t findStartPos = 0;
  bool findStartSet = false;
  std::unique_ptr<qmFindReplace> filesFind;
  std::mutex arrivalMutex;
  std::condition_variable arrival;
  // How many events have been queued here so far. A main thread looking for the next one
  // watches this count rather than the queue, whose lock it would otherwise take at every look:
  // the thread queueing then often found the lock taken, and the main thread in turn found it
  // taken by the thread and slept until woken, a wake-up for some of every hundred requests.
  std::atomic<uint64_t> arrivals{0};

  wxDECLARE_DYNAMIC_CLASS(JSFunc);
  wxDECLARE_EVENT_TABLE();
};
