// The request ids of the executor that the script objects post (find and replace requests go
// as qmEVT_FINDREPLACE events with the id -1).
#pragma once

namespace jsRequest {
enum : int {
  FindReplace = -1,
  OpenFile = 16, NewFile = 17, SaveFile = 19, SaveFileAs = 20, Copy = 21, Paste = 22, Cut = 23,
  CopyAppend = 25, CutAppend = 26, CopyFilePath = 27, InsertLine = 28, HexOn = 29, HexOff = 30,
  HexInsertDelete = 31, SetActive = 33, SetClipboard = 35, ClearClipboard = 36, MessageBox = 37,
  CloseFile = 38, GetString = 39, SetClipboardData = 41, GetClipboardData = 42, GetActiveCB = 43,
  ClearOutputWin = 44, CopyOutputWin = 45, ShowHideOutputWin = 46, ShowOutputInOutputWin = 47,
  ShowStatusInOutputWin = 48, GetShowOutputInOPWin = 49, GetShowStatusInOPWin = 50,
  OutputWindowIsVisible = 51, WritetoOutputWin = 52, WriteText = 53, IsName = 54, IsExt = 55,
  IsChar = 56, IsCharGt = 57, JumpToTop = 58, SelectToTop = 59, JumpToBottom = 60, SelectToBottom = 61,
  ColModeOnOff = 62, SelectWord = 63, SelectLine = 64, SelectAll = 65, ColCut = 66, IfSel = 67,
  IsEOF = 68, ColLeftJustify = 69, ColRightJustify = 70, ColCenterJustify = 71, PrevDoc = 72,
  NextDoc = 73, InsertKeys = 74, InsertChar = 75, ColInsertNum = 76, ColInsert = 77, ColDelete = 78,
  IsColNum = 79, IsColNumGt = 80, CurrentChar = 82, CurrentPos = 83, HexMode = 84, CurrentLineNum = 85,
  CurrentColNum = 86, GetFileSize = 87, GotoBookmark = 88, PrevBookmark = 89, SetBookmark = 90,
  Goto = 91, MatchBrace = 92, CollapseAll = 93, ExpandAll = 94, ViewHide = 95, CloseAllFiles = 96,
  IsColumnMode = 97, SaveAll = 98, NextWindow = 99, PrevWindow = 100, SelectOn = 101, SelectOff = 102,
  DeleteLine = 103, DeleteToSOL = 104, DeleteToEOL = 105, InsertTemplate = 106, MoveLineUp = 107,
  MoveLineDown = 108, DuplicateLine = 109, TabsToSpaces = 110, SpacesToTabs = 111,
  SpacesToTabsAll = 112, Upper = 113, Lower = 114, Caps = 115, TrimTrailingSpaces = 116,
  InvertCase = 117, RunTool = 118, Delete = 119, GetSelection = 120, TimeDate = 121,
  InsertOvrMode = 125, StartOfLine = 126, StartOfLineSelect = 127, EndOfLine = 128,
  EndOfLineSelect = 129, WordRight = 130, WordRightSelect = 131, WordLeft = 132, WordLeftSelect = 133,
  PrevWordEnd = 134, NextWordEnd = 135, PrevWordEndSelect = 136, NextWordEndSelect = 137,
  LineToTop = 138, LineToCenter = 139, LineToBottom = 140, TopOfWindow = 141, BottomOfWindow = 142,
  ScrollUpLine = 143, ScrollDownLine = 144, ScrollUpPage = 145, ScrollDownPage = 146,
  ScrollTopOfFile = 147, ScrollEndOfFile = 148, ResetBookmark = 149, PrevParagraph = 150,
  NextParagraph = 151, DeleteWordRight = 152, DeleteWordLeft = 153, ReturnToWrap = 154,
  WrapToReturn = 155, EncodeBase64 = 156, DecodeBase64 = 157, IsReadOnly = 158, ReadOnlyOn = 159,
  ReadOnlyOff = 160, IsWordWrap = 161, WordWrapOn = 162, WordWrapOff = 163, CommentAdd = 164,
  CommentRemove = 165, DelAllBookmarkLines = 166, AddBlockComment = 167, RemoveBlockComment = 168,
  ReindentFile = 169,
};
}
