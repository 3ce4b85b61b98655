// The script object "findReplace" of each document object: its options are properties, and
// "find" and "replace" turn them into one find request on the object's document.
#pragma once
#include <cstdint>

#include <jsapi.h>

class wxEvtHandler;
class wxMutex;
class wxCondition;

class JSFindReplace {
 public:
  static const JSClass findReplaceClass;

  virtual ~JSFindReplace() = default;

  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);
  // The option hooks by tiny id: 0 mode, 1 fromCol, 2 replaceAll, 3 replaceInAllOpen, 4 regExp,
  // 5 matchWord, 6 matchCase, 7 searchDown, 8 searchInColumn, 9 searchAscii, 10 toCol,
  // 11 preserveCase, 12 selectText.
  static bool JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp);
  static bool JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp);

  static bool find(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool replace(JSContext* cx, unsigned argc, JS::Value* vp);

  // The option words that find and replace send.
  uint64_t FindOptions() const;
  uint64_t ReplaceOptions() const;

  static const JSFunctionSpec findReplace_methods[];
  static const JSPropertySpec findReplace_properties[];

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;

  bool regExp = false;
  bool matchWord = false;
  bool matchCase = false;
  bool searchDown = true;
  bool searchAscii = false;
  bool selectText = false;
  bool replaceAll = false;
  bool replaceInAllOpen = false;
  bool preserveCase = false;
  int32_t mode = 0;  // 0 the document, 1 its selection, 2 all open documents
  bool searchInColumn = false;
  int32_t fromCol = 0;
  int32_t toCol = 0;

 private:
  template <int tinyId>
  static bool Getter(JSContext* cx, unsigned argc, JS::Value* vp);
  template <int tinyId>
  static bool Setter(JSContext* cx, unsigned argc, JS::Value* vp);
};
