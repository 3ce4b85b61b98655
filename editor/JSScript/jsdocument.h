// The script object "document": one open editor document, named by its path (an empty path
// stands for the current document). Each method and property read is one request to the
// executor; the object also keeps the found flag of its "findReplace" object.
#pragma once
#include <jsapi.h>

#include <wx/string.h>

class CommonFuncs;
class wxEvtHandler;
class wxMutex;
class wxCondition;

// The methods in table order: script name, native, arity. The natives check their arguments
// themselves; what each sends and returns is in the row table of jsdocument.cpp.
#define QM_JS_DOCUMENT_METHODS(X)                                                                            \
  X("write", write, 1) X("copy", Copy, 0) X("cut", Cut, 0) X("paste", Paste, 0) X("copyAppend", CopyAppend, 0) \
  X("cutAppend", CutAppend, 0) X("copyFilePath", CopyFilePath, 0) X("insertLine", InsertLine, 0)             \
  X("hexOn", HexOn, 0) X("hexOff", HexOff, 0) X("isName", IsName, 0) X("hexInsert", HexInsert, 1)             \
  X("hexDelete", HexDelete, 1) X("isHexModeOn", HexMode, 0) X("isEof", IsEOF, 0)                             \
  X("isSel", IsSelectionActive, 0) X("setActive", SetActive, 0) X("isExt", IsExt, 1)                         \
  X("isColNumGt", IsColNumGt, 0) X("isColNum", IsColNum, 0) X("isChar", IsChar, 0) X("isCharGt", IsCharGt, 0) \
  X("top", Top, 0) X("bottom", Bottom, 0) X("selectToTop", SelectToTop, 0)                                   \
  X("selectToBottom", SelectToBottom, 0) X("selectWord", SelectWord, 0) X("selectLine", SelectLine, 0)       \
  X("selectAll", SelectAll, 0) X("columnInsert", ColumnInsert, 0) X("columnInsertNum", ColumnInsertNum, 0)   \
  X("columnCut", ColumnCut, 0) X("columnDelete", ColumnDelete, 0)                                            \
  X("columnLeftJustify", ColumnLeftJustify, 0) X("columnCenterJustify", ColumnCenterJustify, 0)              \
  X("columnRightJustify", ColumnRightJustify, 0) X("columnModeOn", ColumnModeOn, 0)                          \
  X("columnModeOff", ColumnModeOff, 0) X("key", Key, 0) X("gotoBookmark", GotoBookmark, 0)                   \
  X("gotoBookmarkSelect", GotoBookmarkSelect, 0) X("previousBookmark", PreviousBookmark, 0)                  \
  X("previousBookmarkSelect", PreviousBookmarkSelect, 0) X("toggleBookmark", ToggleBookmark, 0)              \
  X("gotoPos", GotoPos, 0) X("gotoLine", GotoLine, 0) X("gotoLineSelect", GotoLineSelect, 0)                 \
  X("gotoPage", GotoPage, 0) X("gotoPageSelect", GotoPageSelect, 0) X("matchBrace", MatchBrace, 0)           \
  X("collapseAll", CollapseAll, 0) X("expandAll", ExpandAll, 0) X("hideOrShowLines", ViewHide, 0)            \
  X("startSelect", StartSelect, 0) X("endSelect", EndSelect, 0) X("deleteLine", DeleteLine, 0)               \
  X("deleteToEndOfLine", DeleteToEOL, 0) X("deleteToStartOfLine", DeleteToSOL, 0)                            \
  X("insertTemplate", InsertTemplate, 0) X("moveLineUp", MoveLineUp, 0) X("moveLineDown", MoveLineDown, 0)   \
  X("dupeLine", DuplicateLine, 0) X("tabsToSpaces", TabsToSpaces, 0) X("spacesToTabs", SpacesToTabs, 0)      \
  X("spacesToTabsAll", SpacesToTabsAll, 0) X("trimTrailingSpaces", TrimTrailingSpaces, 0)                    \
  X("toUpper", ToUpper, 0) X("toLower", ToLower, 0) X("toCaps", ToCaps, 0) X("invertCase", InvertCase, 0)    \
  X("deleteText", Delete, 0) X("timeDate", TimeDate, 0) X("startOfLine", StartOfLine, 0)                     \
  X("selectToStartOfLine", SelectToStartOfLine, 0) X("endOfLine", EndOfLine, 0)                              \
  X("selectToEndOfLine", SelectToEndOfLine, 0) X("wordRight", WordRight, 0) X("wordLeft", WordLeft, 0)       \
  X("selectWordRight", SelectWordRight, 0) X("selectWordLeft", SelectWordLeft, 0)                            \
  X("nextWordEnd", NextWordEnd, 0) X("prevWordEnd", PrevWordEnd, 0)                                          \
  X("selectToNextWordEnd", SelectToNextWordEnd, 0) X("selectToPrevWordEnd", SelectToPrevWordEnd, 0)          \
  X("deleteWordRight", DeleteWordRight, 0) X("deleteWordLeft", DeleteWordLeft, 0)                            \
  X("prevParagraph", PrevParagraph, 0) X("nextParagraph", NextParagraph, 0)                                  \
  X("lineToTopOfWindow", LineToTopOfWindow, 0) X("lineToCenterOfWindow", LineToCenterOfWindow, 0)            \
  X("lineToBottomOfWindow", LineToBottomOfWindow, 0) X("jumpToTopOfWindow", JumpToTopOfWindow, 0)            \
  X("jumpToBottomOfWindow", JumpToBottomOfWindow, 0) X("scrollUpLine", ScrollUpLine, 0)                      \
  X("scrollDownLine", ScrollDownLine, 0) X("scrollUpPage", ScrollUpPage, 0)                                  \
  X("scrollDownPage", ScrollDownPage, 0) X("scrollTopOfFile", ScrollTopOfFile, 0)                            \
  X("scrollBottomOfFile", ScrollBottomOfFile, 0) X("clearBookmarks", ClearBookmarks, 0)                      \
  X("returnToWrap", ReturnToWrap, 0) X("wrapToReturn", WrapToReturn, 1) X("encodeBase64", EncodeBase64, 0)   \
  X("decodeBase64", DecodeBase64, 0) X("isFound", IsFound, 0) X("isReadOnly", IsReadOnly, 0)                 \
  X("readOnlyOn", ReadOnlyOn, 0) X("readOnlyOff", ReadOnlyOff, 0) X("isWordWrap", IsWordWrap, 0)             \
  X("wordWrapOn", WordWrapOn, 0) X("wordWrapOff", WordWrapOff, 0) X("commentAdd", CommentAdd, 0)             \
  X("commentRemove", CommentRemove, 0) X("commentSelectionAdd", AddBlockComment, 0)                          \
  X("commentSelectionRemove", RemoveBlockComment, 0) X("delAllBookmarkLines", DelAllBookmarkLines, 0)        \
  X("reIndentSelection", ReindentSelection, 0)

class JSDocument {
 public:
  static const JSClass documentClass;

  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  // Gives `obj` a private record with an empty path and makes a new CommonFuncs.
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);
  // The property hooks by tiny id: 0 path, 1 fileSize, 2 selection, 3 currentChar,
  // 4 currentColumnNum, 5 currentPos, 6 currentLineNum, 8 hexMode, 9 columnMode, 10 isNotFound.
  static bool JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp);
  // Only tiny id 0 ("path") is taken: the value converted to text becomes the path.
  static bool JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp);
  // The private record of a document object; null for any other object.
  static JSDocument* Of(JSObject* obj);

  wxString GetDocPath() const { return path; }

#define QM_JS_DOCUMENT_DECLARE(script, native, arity) static bool native(JSContext* cx, unsigned argc, JS::Value* vp);
  QM_JS_DOCUMENT_METHODS(QM_JS_DOCUMENT_DECLARE)
#undef QM_JS_DOCUMENT_DECLARE

  static const JSFunctionSpec document_methods[];
  static const JSPropertySpec document_properties[];

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;
  static CommonFuncs* cf;

  wxString path;
  bool found = false;

 private:
  template <int tinyId>
  static bool Getter(JSContext* cx, unsigned argc, JS::Value* vp);
};
