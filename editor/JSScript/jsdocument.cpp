/*
 * Gives scripts their document objects, each of which holds a path and a found flag and turns
 * method calls and property reads into requests that the executor carries out on the main thread.
 * The native methods are rows of a table: CallMethod reads the script's arguments into a record as
 * the row says, adds the document's path, posts the record and turns the answer into the script's
 * value. Property reads take a similar way through JSGetProperty, except that the path and the
 * found flag are answered on the spot. All document objects share one set of executor, mutex,
 * condition and helper pointers, so SetAppObj and JSConstructor have to run before the first
 * request.
 */
#include "jsdocument.h"

#include <cstdint>

#include <js/Array.h>
#include <js/Conversions.h>

#include "CommonFuncs.h"
#include "EvtData.h"
#include "jsobject.h"
#include "jsrequests.h"
#include "jsutil.h"
#include "qmfunc.h"

wxEvtHandler* JSDocument::qmapp = nullptr;
// Not owned here: the mutex and the condition belong to the jsThread that built the run's objects,
// and its destructor deletes them.
wxMutex* JSDocument::m_mutex = nullptr;
wxCondition* JSDocument::m_condition = nullptr;
// Owned by the class rather than by an object. It is null until the first JSConstructor, and each
// later one replaces it.
CommonFuncs* JSDocument::cf = nullptr;

namespace {
// The one hook filled in is the finalizer, which frees the native part when the engine collects
// the object. The entries go by position, so it has to stay the seventh.
const JSClassOps documentOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &JSDocument::JSDestructor,
                                nullptr, nullptr, nullptr};

// What a method takes from its arguments.
enum class DocArg {
  None,      // nothing read
  Text,      // one string, to strArg (the name goes to strArg2)
  Text2,     // one string, to strArg2
  IntRet,    // one value that is not a string, to retVal
  IntLong,   // one value that is not a string, to longArg
  AnyInt,    // one value of any kind, read as an integer, to intArg
  Char,      // isChar: the first character's code, or the whole text (posts on any argument)
  CharGt,    // isCharGt: the first character's code (posts on any argument)
  ColumnNum, // four values: first number, increment, leading zeros, hexadecimal
  Key,       // one string naming a key
  LineCol,   // two values, neither a string: line to longArg, column to retVal
  SetActive, // no argument; afterwards activeDocument takes this path
  IsFound,   // no request: the found flag
};
// Which field names the document.
enum class DocName { StrArg, StrArg2, Active };
// How the answer becomes the script's value.
enum class DocResult {
  Undefined,  // nothing returned
  Done,       // retVal as a boolean, true for anything but 0
  True,       // true whatever the executor stored
  Flag,       // boolVal
  ZeroOne,    // boolVal as the number 1 or 0
  Number,     // retVal as a number
  False,      // false whatever the executor stored
};

// Everything that tells one script method from another. The field names in these comments map to
// the record like this: strArg is textC, strArg2 is textA, retVal is number, longArg is posArg,
// boolVal is result, and intArg keeps its name.
struct DocRow {
  DocArg arg;
  int request;
  DocName name;
  DocResult result;
  int8_t presetBool;  // -1: boolVal is left as it starts
  int presetInt;      // -1: intArg is left as it starts
  int64_t presetLong; // INT64_MIN: longArg is left as it starts
  bool failZero;      // a wrong argument gives the number 0 instead of false
};

// The "leave it" mark for longArg cannot be -1 as in the other two presets, because the
// PreviousBookmark rows really do send -1 there.
constexpr int64_t kKeep = INT64_MIN;

// Wider than its name: numbers, booleans, null, undefined and objects all pass, and ToInt then
// converts them. Only strings are turned away.
bool IsInteger(const JS::Value& v) { return !v.isString(); }

// Follows the script language's 32-bit conversion: 3.7 gives 3, NaN gives 0, and 4294967297 wraps
// round to 1. A value that cannot be converted, such as a symbol, counts as 0 and its exception is
// dropped.
int32_t ToInt(JSContext* cx, JS::HandleValue v) {
  int32_t n = 0;
  if (!JS::ToInt32(cx, v, &n)) {
    JS_ClearPendingException(cx);
    n = 0;
  }
  return n;
}

// Converting an object may run its script-side toString, which can throw. The exception is then
// dropped and false returned with `text` untouched, so JSSetProperty keeps the old path.
bool ValueToText(JSContext* cx, JS::HandleValue v, wxString& text) {
  JS::RootedString s(cx, JS::ToString(cx, v));
  if (!s) {
    JS_ClearPendingException(cx);
    return false;
  }
  text = FromJSString(cx, s);
  return true;
}

// Sets the "path" of the application object's "activeDocument" (the object `app`) to `path`.
void SetActivePath(JSContext* cx, JS::HandleObject app, const wxString& path) {
  JS::RootedValue active(cx);
  // Scripts may have changed what is found under this name, so anything but an object is ignored,
  // and an exception raised by the look-up is not left behind for the caller.
  if (!app || !JS_GetProperty(cx, app, "activeDocument", &active) || !active.isObject()) {
    JS_ClearPendingException(cx);
    return;
  }
  JS::RootedObject activeObj(cx, &active.toObject());
  JS::RootedValue text(cx, JS::StringValue(ToJSString(cx, path.ToStdWstring())));
  JSDocument::JSSetProperty(cx, activeObj, 0, text);
}

// Shared body of the native methods. The order matters: presets go into the record first, then the
// arguments, which may replace them, then the document name, and the result is read only after the
// request has been answered. It returns false, which means a script exception to the engine, only
// when `this` cannot be made an object.
bool CallMethod(JSContext* cx, unsigned argc, JS::Value* vp, const DocRow& row) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  // May be null, so each later use checks it. Without a native part the request goes out with an
  // empty name, which the executor takes as the current view.
  JSDocument* doc = JSDocument::Of(self);
  // Wrong arguments raise no script error: the method returns normally with false, or 0 for the
  // failZero rows, and nothing is posted.
  auto fail = [&] {
    if (row.failZero)
      args.rval().setInt32(0);
    else
      args.rval().setBoolean(false);
    return true;
  };
  // Answered before a record exists, so the request id in the IsFound row is a mere filler and is
  // not posted.
  if (row.arg == DocArg::IsFound) {
    args.rval().setBoolean(doc && doc->found);
    return true;
  }

  // The record lives on this stack frame while another thread fills it in. That works because
  // PostRequest comes back only when the request is done.
  EvtData record(JSDocument::m_mutex, JSDocument::m_condition);
  record.funcs = JSDocument::cf;
  // In several rows this preset is what separates two methods with the same request: HexInsert
  // sends false and HexDelete true, both with HexInsertDelete.
  if (row.presetBool >= 0) record.result = row.presetBool != 0;
  if (row.presetInt >= 0) record.intArg = uint32_t(row.presetInt);
  if (row.presetLong != kKeep) record.posArg = uint64_t(row.presetLong);

  switch (row.arg) {
    case DocArg::None:
    case DocArg::SetActive:
    case DocArg::IsFound: break;
    case DocArg::Text:
      // The count has to match exactly: write("a", "b") gives false and posts nothing, just as
      // write(5) does.
      if (args.length() != 1 || !args[0].isString()) return fail();
      record.textC = FromJSString(cx, args[0].toString());
      break;
    case DocArg::Text2:
      if (args.length() != 1 || !args[0].isString()) return fail();
      record.textA = FromJSString(cx, args[0].toString());
      break;
    case DocArg::IntRet:
      if (args.length() != 1 || !IsInteger(args[0])) return fail();
      record.number = ToInt(cx, args[0]);
      break;
    case DocArg::IntLong:
      if (args.length() != 1 || !IsInteger(args[0])) return fail();
      // Widened with its sign before the cast, so -1 has all 64 bits set and reads back as -1 when
      // taken as int64_t.
      record.posArg = uint64_t(int64_t(ToInt(cx, args[0])));
      break;
    case DocArg::AnyInt:
      if (args.length() != 1) return fail();
      record.intArg = uint32_t(ToInt(cx, args[0]));
      break;
    case DocArg::Char:
    case DocArg::CharGt:
      // Unlike the other argument kinds these two do not fail: a missing, surplus or non-string
      // argument is posted as code 0. isChar("a") sends intArg 97; isChar("ab") sends the text
      // "ab" in textC and leaves intArg 0; isCharGt("ab") looks at the first character alone and
      // sends 97.
      record.intArg = 0;
      if (args.length() == 1 && args[0].isString()) {
        const std::wstring text = FromJSString(cx, args[0].toString());
        if (row.arg == DocArg::Char && text.size() >= 2)
          record.textC = text;
        else
          record.intArg = text.empty() ? 0 : uint32_t(text[0]);
      }
      break;
    case DocArg::ColumnNum: {
      if (args.length() != 4) return fail();
      record.intArg = uint32_t(ToInt(cx, args[0]));
      record.posArg = uint64_t(uint32_t(ToInt(cx, args[1])));
      const bool zeros = JS::ToBoolean(args[2]), hex = JS::ToBoolean(args[3]);
      // Packs the two switches into one number: 0 for neither, -1 for leading zeros, -2 for
      // hexadecimal, -3 for both. The four arguments may be of any type, so 1 or a non-empty
      // string also counts as true.
      record.number = zeros && hex ? -3 : hex ? -2 : zeros ? -1 : 0;
      break;
    }
    case DocArg::Key: {
      if (args.length() != 1 || !args[0].isString()) return fail();
      std::wstring text = FromJSString(cx, args[0].toString());
      // The text counts only up to its first space, and what is left has to be a key that
      // wxStringToKey knows; otherwise the method gives false.
      const size_t space = text.find(L' ');
      if (space != std::wstring::npos) text.resize(space);
      bool alt = false, control = false, shift = false, command = false;
      int key = 0;
      if (!wxStringToKey(text.c_str(), alt, control, shift, command, key)) return fail();
      record.intArg = uint32_t(key);
      record.flagA = shift;
      record.flagB = control;
      break;
    }
    case DocArg::LineCol:
      // Both values are needed, so gotoLine with a line alone gives false. A line of 10 and a
      // column of 5 travel as posArg 10 and number 5.
      if (args.length() != 2 || !IsInteger(args[0]) || !IsInteger(args[1])) return fail();
      record.posArg = uint64_t(int64_t(ToInt(cx, args[0])));
      record.number = ToInt(cx, args[1]);
      break;
  }

  // Written after the arguments, so a row must not put its text and the name in the same field, or
  // the name would replace the text. That is why write, whose text is in textC, names its document
  // in textA, while IsName does it the other way round. Active rows write no name, so they work on
  // the current view even when called on another document.
  const wxString name = doc && row.name != DocName::Active ? doc->path : wxString();
  if (row.name == DocName::StrArg2)
    record.textA = name;
  else if (row.name == DocName::StrArg)
    record.textC = name;
  // Blocks the script thread until the executor has answered; the result fields of the record mean
  // nothing before this.
  jsObject::PostRequest(JSDocument::qmapp, row.request, record);

  if (row.arg == DocArg::SetActive && doc && !doc->path.empty()) {
    // An element of the "document" array hands its path to the application's activeDocument.
    // (the array's own parent, the application object, is the element's second parent)
    JS::RootedObject parent(cx, jsObject::GetParent(self));
    // Only an element of the array has something to hand over. The parent of "activeDocument" is
    // the application object itself, which is no array, so the block does nothing there.
    bool isArray = false;
    if (parent && JS::IsArrayObject(cx, parent, &isArray) && isArray) {
      JS::RootedObject app(cx, jsObject::GetParent(self, 2));
      SetActivePath(cx, app, doc->path);
    }
    // The method is about to report success, and the engine does not allow that with an exception
    // still pending.
    JS_ClearPendingException(cx);
  }

  switch (row.result) {
    case DocResult::Undefined: args.rval().setUndefined(); break;
    // Anything but 0 counts as success, so a negative number is true as well.
    case DocResult::Done: args.rval().setBoolean(record.number != 0); break;
    case DocResult::True: args.rval().setBoolean(true); break;
    case DocResult::Flag: args.rval().setBoolean(record.result); break;
    case DocResult::ZeroOne: args.rval().setInt32(record.result ? 1 : 0); break;
    // A script number is a double, which holds whole numbers exactly up to 2^53, far beyond the
    // 32-bit range.
    case DocResult::Number: args.rval().setNumber(double(record.number)); break;
    case DocResult::False: args.rval().setBoolean(false); break;
  }
  return true;
}
}  // namespace

// The rows of the methods: native, arguments, request, name field, result, preset boolVal,
// preset intArg, preset longArg, failure as the number 0.
#define QM_DOC_ROW(native, arg, request, name, result, presetBool, presetInt, presetLong, failZero)         \
  bool JSDocument::native(JSContext* cx, unsigned argc, JS::Value* vp) {                                    \
    static const DocRow row{DocArg::arg, jsRequest::request, DocName::name, DocResult::result, presetBool, \
                            presetInt, presetLong, failZero};                                              \
    return CallMethod(cx, argc, vp, row);                                                                  \
  }
// Short form for a method without arguments or presets. Such a row does not look at the argument
// count, so surplus arguments are ignored rather than refused.
#define QM_DOC_PLAIN(native, request, name, result) QM_DOC_ROW(native, None, request, name, result, -1, -1, kKeep, false)

// To add a method, give it a row here and an entry in QM_JS_DOCUMENT_METHODS. Rows may share a
// request and differ in presets alone: GotoLine with 10 and 5 posts Goto with intArg 0, posArg 10,
// number 5 and result false, and GotoLineSelect posts the same with result true. GotoPage uses the
// same request with intArg 2, and GotoPos with 4.
QM_DOC_ROW(write, Text, WriteText, StrArg2, Undefined, -1, -1, kKeep, false)
QM_DOC_PLAIN(Copy, Copy, StrArg, Done)
QM_DOC_PLAIN(Cut, Cut, StrArg, Done)
QM_DOC_PLAIN(Paste, Paste, StrArg, True)
QM_DOC_PLAIN(CopyAppend, CopyAppend, StrArg, Done)
QM_DOC_PLAIN(CutAppend, CutAppend, StrArg, Done)
QM_DOC_PLAIN(CopyFilePath, CopyFilePath, StrArg, Done)
QM_DOC_PLAIN(InsertLine, InsertLine, StrArg, Done)
QM_DOC_PLAIN(HexOn, HexOn, StrArg, Done)
QM_DOC_PLAIN(HexOff, HexOff, StrArg, Done)
QM_DOC_ROW(IsName, Text2, IsName, StrArg, Flag, -1, -1, kKeep, false)
QM_DOC_ROW(HexInsert, IntRet, HexInsertDelete, StrArg, Number, 0, -1, kKeep, true)
QM_DOC_ROW(HexDelete, IntRet, HexInsertDelete, StrArg, Number, 1, -1, kKeep, true)
QM_DOC_PLAIN(HexMode, HexMode, StrArg, ZeroOne)
QM_DOC_PLAIN(IsEOF, IsEOF, StrArg, ZeroOne)
QM_DOC_PLAIN(IsSelectionActive, IfSel, StrArg, ZeroOne)
QM_DOC_ROW(SetActive, SetActive, SetActive, StrArg, Done, -1, -1, kKeep, false)
QM_DOC_ROW(IsExt, Text2, IsExt, StrArg, Flag, -1, -1, kKeep, false)
QM_DOC_ROW(IsColNumGt, AnyInt, IsColNumGt, StrArg, Flag, -1, -1, kKeep, false)
QM_DOC_ROW(IsColNum, AnyInt, IsColNum, StrArg, Flag, -1, -1, kKeep, false)
QM_DOC_ROW(IsChar, Char, IsChar, StrArg2, Flag, -1, -1, kKeep, false)
QM_DOC_ROW(IsCharGt, CharGt, IsCharGt, StrArg2, Flag, -1, -1, kKeep, false)
QM_DOC_PLAIN(Top, JumpToTop, StrArg, Done)
QM_DOC_PLAIN(Bottom, JumpToBottom, StrArg, Done)
QM_DOC_PLAIN(SelectToTop, SelectToTop, StrArg, Done)
QM_DOC_PLAIN(SelectToBottom, SelectToBottom, StrArg, Done)
QM_DOC_PLAIN(SelectWord, SelectWord, StrArg, True)
QM_DOC_PLAIN(SelectLine, SelectLine, StrArg, Done)
QM_DOC_PLAIN(SelectAll, SelectAll, StrArg, Done)
QM_DOC_ROW(ColumnInsert, Text, ColInsert, StrArg2, Done, -1, -1, kKeep, false)
QM_DOC_ROW(ColumnInsertNum, ColumnNum, ColInsertNum, StrArg, Done, -1, -1, kKeep, false)
QM_DOC_ROW(ColumnCut, IntRet, ColCut, StrArg, Done, -1, -1, kKeep, false)
QM_DOC_ROW(ColumnDelete, IntRet, ColDelete, StrArg, Done, -1, -1, kKeep, false)
QM_DOC_PLAIN(ColumnLeftJustify, ColLeftJustify, StrArg, Done)
QM_DOC_PLAIN(ColumnCenterJustify, ColCenterJustify, StrArg, Done)
QM_DOC_PLAIN(ColumnRightJustify, ColRightJustify, StrArg, Done)
QM_DOC_ROW(ColumnModeOn, None, ColModeOnOff, StrArg, Done, 1, -1, kKeep, false)
QM_DOC_ROW(ColumnModeOff, None, ColModeOnOff, StrArg, Done, 0, -1, kKeep, false)
QM_DOC_ROW(Key, Key, InsertKeys, StrArg, Done, -1, -1, kKeep, false)
QM_DOC_ROW(GotoBookmark, IntLong, GotoBookmark, StrArg, Flag, 0, -1, kKeep, false)
QM_DOC_ROW(GotoBookmarkSelect, IntLong, GotoBookmark, StrArg, Flag, 1, -1, kKeep, false)
QM_DOC_ROW(PreviousBookmark, None, PrevBookmark, StrArg, Flag, 0, -1, -1, false)
QM_DOC_ROW(PreviousBookmarkSelect, None, PrevBookmark, StrArg, Flag, 1, -1, -1, false)
QM_DOC_PLAIN(ToggleBookmark, SetBookmark, StrArg, Flag)
QM_DOC_ROW(GotoPos, IntLong, Goto, Active, Flag, 0, 4, kKeep, false)
QM_DOC_ROW(GotoLine, LineCol, Goto, StrArg, Flag, 0, 0, kKeep, false)
QM_DOC_ROW(GotoLineSelect, LineCol, Goto, StrArg, Flag, 1, 0, kKeep, false)
QM_DOC_ROW(GotoPage, IntLong, Goto, StrArg, Flag, 0, 2, kKeep, false)
QM_DOC_ROW(GotoPageSelect, IntLong, Goto, StrArg, Flag, 1, 2, kKeep, false)
QM_DOC_PLAIN(MatchBrace, MatchBrace, Active, Flag)
QM_DOC_PLAIN(CollapseAll, CollapseAll, Active, Flag)
QM_DOC_PLAIN(ExpandAll, ExpandAll, Active, Flag)
QM_DOC_PLAIN(ViewHide, ViewHide, Active, Flag)
QM_DOC_PLAIN(StartSelect, SelectOn, Active, False)
QM_DOC_PLAIN(EndSelect, SelectOff, Active, False)
QM_DOC_PLAIN(DeleteLine, DeleteLine, Active, False)
QM_DOC_PLAIN(DeleteToEOL, DeleteToEOL, Active, False)
QM_DOC_PLAIN(DeleteToSOL, DeleteToSOL, Active, False)
QM_DOC_ROW(InsertTemplate, IntRet, InsertTemplate, Active, Flag, -1, -1, kKeep, false)
QM_DOC_PLAIN(MoveLineUp, MoveLineUp, Active, False)
QM_DOC_PLAIN(MoveLineDown, MoveLineDown, Active, False)
QM_DOC_PLAIN(DuplicateLine, DuplicateLine, Active, False)
QM_DOC_PLAIN(TabsToSpaces, TabsToSpaces, Active, False)
QM_DOC_PLAIN(SpacesToTabs, SpacesToTabs, Active, False)
QM_DOC_PLAIN(SpacesToTabsAll, SpacesToTabsAll, Active, False)
QM_DOC_PLAIN(TrimTrailingSpaces, TrimTrailingSpaces, Active, False)
QM_DOC_PLAIN(ToUpper, Upper, Active, False)
QM_DOC_PLAIN(ToLower, Lower, Active, False)
QM_DOC_PLAIN(ToCaps, Caps, Active, False)
QM_DOC_PLAIN(InvertCase, InvertCase, Active, False)
QM_DOC_PLAIN(Delete, Delete, Active, False)
QM_DOC_PLAIN(TimeDate, TimeDate, Active, False)
QM_DOC_PLAIN(StartOfLine, StartOfLine, Active, False)
QM_DOC_PLAIN(SelectToStartOfLine, StartOfLineSelect, Active, False)
QM_DOC_PLAIN(EndOfLine, EndOfLine, Active, False)
QM_DOC_PLAIN(SelectToEndOfLine, EndOfLineSelect, Active, False)
QM_DOC_PLAIN(WordRight, WordRight, Active, False)
QM_DOC_PLAIN(WordLeft, WordLeft, Active, False)
QM_DOC_PLAIN(SelectWordRight, WordRightSelect, Active, False)
QM_DOC_PLAIN(SelectWordLeft, WordLeftSelect, Active, False)
QM_DOC_PLAIN(NextWordEnd, NextWordEnd, Active, False)
QM_DOC_PLAIN(PrevWordEnd, PrevWordEnd, Active, False)
QM_DOC_PLAIN(SelectToNextWordEnd, NextWordEndSelect, Active, False)
QM_DOC_PLAIN(SelectToPrevWordEnd, PrevWordEndSelect, Active, False)
QM_DOC_PLAIN(DeleteWordRight, DeleteWordRight, Active, False)
QM_DOC_PLAIN(DeleteWordLeft, DeleteWordLeft, Active, False)
QM_DOC_PLAIN(PrevParagraph, PrevParagraph, Active, False)
QM_DOC_PLAIN(NextParagraph, NextParagraph, Active, False)
QM_DOC_PLAIN(LineToTopOfWindow, LineToTop, Active, False)
QM_DOC_PLAIN(LineToCenterOfWindow, LineToCenter, Active, False)
QM_DOC_PLAIN(LineToBottomOfWindow, LineToBottom, Active, False)
QM_DOC_PLAIN(JumpToTopOfWindow, TopOfWindow, Active, False)
QM_DOC_PLAIN(JumpToBottomOfWindow, BottomOfWindow, Active, False)
QM_DOC_PLAIN(ScrollUpLine, ScrollUpLine, Active, False)
QM_DOC_PLAIN(ScrollDownLine, ScrollDownLine, Active, False)
QM_DOC_PLAIN(ScrollUpPage, ScrollUpPage, Active, False)
QM_DOC_PLAIN(ScrollDownPage, ScrollDownPage, Active, False)
QM_DOC_PLAIN(ScrollTopOfFile, ScrollTopOfFile, Active, False)
QM_DOC_PLAIN(ScrollBottomOfFile, ScrollEndOfFile, Active, False)
QM_DOC_PLAIN(ClearBookmarks, ResetBookmark, Active, False)
QM_DOC_PLAIN(ReturnToWrap, ReturnToWrap, Active, False)
QM_DOC_ROW(WrapToReturn, IntLong, WrapToReturn, StrArg, False, 0, -1, kKeep, true)
QM_DOC_PLAIN(EncodeBase64, EncodeBase64, StrArg, Flag)
QM_DOC_PLAIN(DecodeBase64, DecodeBase64, StrArg, Flag)
QM_DOC_ROW(IsFound, IsFound, GetSelection, StrArg, Flag, -1, -1, kKeep, false)
QM_DOC_PLAIN(IsReadOnly, IsReadOnly, StrArg, Flag)
QM_DOC_PLAIN(ReadOnlyOn, ReadOnlyOn, StrArg, False)
QM_DOC_PLAIN(ReadOnlyOff, ReadOnlyOff, StrArg, False)
QM_DOC_PLAIN(IsWordWrap, IsWordWrap, StrArg, Flag)
QM_DOC_PLAIN(WordWrapOn, WordWrapOn, StrArg, False)
QM_DOC_PLAIN(WordWrapOff, WordWrapOff, StrArg, False)
QM_DOC_PLAIN(CommentAdd, CommentAdd, StrArg, False)
QM_DOC_PLAIN(CommentRemove, CommentRemove, StrArg, False)
QM_DOC_PLAIN(AddBlockComment, AddBlockComment, StrArg, True)
QM_DOC_PLAIN(RemoveBlockComment, RemoveBlockComment, StrArg, True)
QM_DOC_PLAIN(DelAllBookmarkLines, DelAllBookmarkLines, StrArg, False)
QM_DOC_PLAIN(ReindentSelection, ReindentFile, StrArg, False)

#undef QM_DOC_PLAIN
#undef QM_DOC_ROW

const JSClass JSDocument::documentClass = {
    "document", JSCLASS_HAS_RESERVED_SLOTS(3) | JSCLASS_FOREGROUND_FINALIZE, &documentOps, nullptr, nullptr, nullptr};

// Expanded from the method list that the class header supplies, so script names and natives stay
// paired in one place. The arity given there only sets the function's length property; CallMethod
// does the real check of the arguments. JS_FS_END has to stay last, as the engine reads up to it.
const JSFunctionSpec JSDocument::document_methods[] = {
#define QM_JS_DOCUMENT_SPEC(script, native, arity) JS_FN(script, JSDocument::native, arity, JSPROP_ENUMERATE),
    QM_JS_DOCUMENT_METHODS(QM_JS_DOCUMENT_SPEC)
#undef QM_JS_DOCUMENT_SPEC
    JS_FS_END,
};

namespace {
// Read-only: the properties have no setter.
constexpr unsigned kDocPropAttrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
}

// "currentPos" is named once: a second row of the same name cannot be defined again on the
// object (the first is permanent), and the rows after it would be left out.
const JSPropertySpec JSDocument::document_properties[] = {
    JS_PSG("path", JSDocument::Getter<0>, kDocPropAttrs),
    JS_PSG("currentChar", JSDocument::Getter<3>, kDocPropAttrs),
    JS_PSG("currentPos", JSDocument::Getter<5>, kDocPropAttrs),
    JS_PSG("fileSize", JSDocument::Getter<1>, kDocPropAttrs),
    JS_PSG("hexMode", JSDocument::Getter<8>, kDocPropAttrs),
    JS_PSG("currentLineNum", JSDocument::Getter<6>, kDocPropAttrs),
    JS_PSG("currentColumnNum", JSDocument::Getter<4>, kDocPropAttrs),
    JS_PSG("columnMode", JSDocument::Getter<9>, kDocPropAttrs),
    JS_PSG("selection", JSDocument::Getter<2>, kDocPropAttrs),
    JS_PSG("isNotFound", JSDocument::Getter<10>, kDocPropAttrs),
    JS_PS_END,
};

// Called at the start of each run, because every script thread brings a mutex and a condition of
// its own. The new pointers replace those of the run before, for all document objects at once.
void JSDocument::SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition) {
  qmapp = executor;
  m_mutex = mutex;
  m_condition = condition;
}

// Looks up the native part of a script object by class. The callers allow for null, since a script
// can call these methods with a `this` of some other kind.
JSDocument* JSDocument::Of(JSObject* obj) { return jsObject::Private<JSDocument>(obj, &documentClass); }

// Attaches the native part to a script object that has already been made. This has to come before
// the path is set or a request is made, since both go through Of. False means that the object is
// missing or of another class, and nothing has been changed then.
bool JSDocument::JSConstructor(JSContext*, JS::HandleObject obj) {
  if (!obj || JS::GetClass(obj) != &documentClass) return false;
  // No request is outstanding while an object is made (every request returns before the script
  // goes on), so the object the last construction made can go. The finalize hook leaves it: the
  // other document objects still use it.
  delete cf;
  cf = new CommonFuncs;
  // From here on the script object owns the JSDocument, and the finalizer deletes it.
  jsObject::SetPrivate(obj, new JSDocument);
  return true;
}

void JSDocument::JSDestructor(JS::GCContext*, JSObject* obj) {
  // An object that was made but did not get through JSConstructor has an empty slot; that reads as
  // null, and deleting null does nothing. The context argument goes unused, as nothing here calls
  // back into the engine, which a finalizer must not do.
  delete JS::GetMaybePtrFromReservedSlot<JSDocument>(obj, 0);
}

// The ids are those that the property table gives to Getter. An id outside the list, such as 7,
// posts nothing and leaves `vp` as it was.
bool JSDocument::JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp) {
  JSDocument* doc = Of(obj);
  if (!doc) return true;
  if (tinyId == 0) {
    vp.setString(ToJSString(cx, doc->path.ToStdWstring()));
    return true;
  }
  // The property is called isNotFound, hence the negation: it is the exact opposite of what the
  // isFound method returns from the same flag.
  if (tinyId == 10) {
    vp.setBoolean(!doc->found);
    return true;
  }
  int id = 0;
  bool nameInStrArg2 = false;
  // Besides the request, this settles which field carries the document's path: textA for the
  // current character and position, textC for the others. It has to agree with the field that the
  // executor's handler reads.
  switch (tinyId) {
    case 1: id = jsRequest::GetFileSize; break;
    case 2: id = jsRequest::GetSelection; break;
    case 3: id = jsRequest::CurrentChar; nameInStrArg2 = true; break;
    case 4: id = jsRequest::CurrentColNum; break;
    case 5: id = jsRequest::CurrentPos; nameInStrArg2 = true; break;
    case 6: id = jsRequest::CurrentLineNum; break;
    case 8: id = jsRequest::HexMode; break;
    case 9: id = jsRequest::IsColumnMode; break;
    default: return true;
  }
  EvtData record(m_mutex, m_condition);
  record.funcs = cf;
  (nameInStrArg2 ? record.textA : record.textC) = doc->path;
  jsObject::PostRequest(qmapp, id, record);
  // Each answer is read from the field that suits its type. Size and position go out as doubles,
  // so they may pass the 32-bit limit, while line and column are cut to 32 bits.
  switch (tinyId) {
    case 1:
    case 5: vp.setNumber(double(record.number)); break;
    case 2:
    case 3: vp.setString(ToJSString(cx, record.textC.ToStdWstring())); break;
    case 4:
    case 6: vp.setInt32(int32_t(record.number)); break;
    default: vp.setBoolean(record.result); break;
  }
  return true;
}

// For native callers such as InitJS and SetActivePath; a script's assignment does not come here,
// because the property table has no setter. Any id but 0 is accepted and ignored, and the result
// is true even when nothing was stored.
bool JSDocument::JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp) {
  JSDocument* doc = Of(obj);
  if (tinyId != 0 || !doc) return true;
  wxString text;
  if (ValueToText(cx, vp, text)) doc->path = text;
  return true;
}

// The engine calls a getter without saying which property it serves, so the id is built into the
// function: every entry in the property table gets an instance of its own.
template <int tinyId>
bool JSDocument::Getter(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedObject self(cx);
  if (!args.computeThis(cx, &self)) return false;
  return JSGetProperty(cx, self, tinyId, args.rval());
}
