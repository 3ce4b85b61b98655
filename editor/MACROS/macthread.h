// Macro playback: the interpreter that walks a macro's command list with its conditions, loops
// and calls of other macros, and hands every editor action to an executor as one request.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "macro.h"

class EvtData;

// Request ids of the executor that the interpreter posts (find requests go as kFindRequest).
namespace qmMacroRequest {
enum : int {
  kFindRequest = -1, OpenFile = 16, NewFile = 17, SaveFile = 19, SaveFileAs = 20, Copy = 21, Paste = 22,
  Cut = 23, CopyAppend = 25, CutAppend = 26, CopyFilePath = 27, InsertLine = 28, HexOn = 29, HexOff = 30,
  HexInsertDelete = 31, SetClipboard = 35, ClearClipboard = 36, CloseFile = 38, GetString = 39,
  IsName = 54, IsExt = 55, IsChar = 56, IsCharGt = 57, JumpToTop = 58, SelectToTop = 59,
  JumpToBottom = 60, SelectToBottom = 61, ColModeOnOff = 62, SelectWord = 63, SelectLine = 64,
  SelectAll = 65, ColCut = 66, IfSel = 67, IsEOF = 68, ColLeftJustify = 69, ColRightJustify = 70,
  ColCenterJustify = 71, PrevDoc = 72, NextDoc = 73, InsertKeys = 74, InsertChar = 75,
  ColInsertNum = 76, ColInsert = 77, ColDelete = 78, IsColNum = 79, IsColNumGt = 80,
  GotoBookmark = 88, PrevBookmark = 89, SetBookmark = 90, Goto = 91, MatchBrace = 92,
  CollapseAll = 93, ExpandAll = 94, ViewHide = 95, CloseAllFiles = 96, SaveAll = 98, NextWindow = 99,
  PrevWindow = 100, SelectOn = 101, SelectOff = 102, DeleteLine = 103, DeleteToSOL = 104,
  DeleteToEOL = 105, InsertTemplate = 106, MoveLineUp = 107, MoveLineDown = 108, DuplicateLine = 109,
  TabsToSpaces = 110, SpacesToTabs = 111, SpacesToTabsAll = 112, Upper = 113, Lower = 114, Caps = 115,
  TrimTrailingSpaces = 116, InvertCase = 117, RunTool = 118, Delete = 119, TimeDate = 121,
  InsertOvrMode = 125, StartOfLine = 126, ResetBookmark = 149, PrevParagraph = 150,
  NextParagraph = 151, DeleteWordRight = 152, DeleteWordLeft = 153, ReturnToWrap = 154,
  WrapToReturn = 155, EncodeBase64 = 156, DecodeBase64 = 157, IsReadOnly = 158, ReadOnlyOn = 159,
  ReadOnlyOff = 160, CommentAdd = 164, CommentRemove = 165, DelAllBookmarkLines = 166,
  AddBlockComment = 167, RemoveBlockComment = 168, ReindentFile = 169,
};
}

// The request a command without fields of its own posts (-1 for codes that post none this way),
// and back: the command code whose plain request is `request` (0 when none).
int qmMacroPlainRequest(int code);
int qmMacroCodeOfPlainRequest(int request);

// Carries out the requests of a playback. The executor answers every request (conditions and
// searches in `result`), also when it cannot act.
class qmMacroExecutor {
 public:
  virtual ~qmMacroExecutor() = default;
  virtual void Execute(int request, EvtData& record) = 0;
};

class qmMacroPlayback {
 public:
  // `macroList` is searched by PlayMacro commands; `abort` (may be null) is checked before
  // every command.
  qmMacroPlayback(qmMacroExecutor& executor, std::vector<Macro*> macroList, const std::atomic<bool>* abort);
  // The same with a list read where it stands, which must outlive the playback and stay
  // unchanged meanwhile: a run of many repetitions hands every thread the same long list.
  qmMacroPlayback(qmMacroExecutor& executor, const std::vector<Macro*>* macroList, const std::atomic<bool>* abort);
  qmMacroPlayback(const qmMacroPlayback&) = delete;
  qmMacroPlayback& operator=(const qmMacroPlayback&) = delete;

  // Plays one command list; returns when it is done, at ExitMacro, or when aborted.
  void PlayMacro(const Macro* macro);
  // The index just past the Else or EndIf that closes the condition at `index`.
  static int EndifIndex(const std::vector<EvtData*>& commands, int index);

  int32_t regexType = 2;
  bool found = false;
  // How deep PlayMacro commands nest; a call beyond it plays nothing.
  static constexpr int kMaxNesting = 32;

 private:
  bool Aborted() const { return abort_ && abort_->load(); }
  // Posts one request built from `fill`, returns its answer.
  bool Post(int request, const EvtData& command, void (*fill)(EvtData& request, const EvtData& command));
  bool Condition(const EvtData& c);
  void Run(const EvtData& c);
  void Find(const EvtData& c);

  qmMacroExecutor& executor_;
  std::vector<Macro*> ownList_;
  const std::vector<Macro*>* macroList_;
  const std::atomic<bool>* abort_;
  int depth_ = 0;
};
