// The script object "frInFiles" of the application object: its options are properties, and
// "find" and "replace" search or replace in files on the find driver's own thread.
#pragma once
#include <cstdint>

#include <jsapi.h>

#include <wx/string.h>

class wxEvtHandler;
class wxMutex;
class wxCondition;

class JSFRInFiles {
 public:
  static const JSClass frInFilesClass;

  virtual ~JSFRInFiles() = default;

  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);
  // The option hooks by tiny id: 0 searchSubs, 1 useOutputWindow, 2 matchCase, 3 regExp,
  // 4 matchWord, 5 logChanges, 6 unicodeSearch, 7 reverseSearch, 8 preserveCase,
  // 9 filesToSearch, 10 directoryStart, 11 searchInFilesTypes, 12 ignoreHiddenSubs,
  // 13 displayLinesDoNotMatch.
  static bool JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp);
  static bool JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp);

  static bool findInFiles(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool replaceInFiles(JSContext* cx, unsigned argc, JS::Value* vp);

  // The option words that find and replace send.
  uint64_t FindOptions() const;
  uint64_t ReplaceOptions() const;

  static const JSFunctionSpec frInFiles_methods[];
  static const JSPropertySpec frInFiles_properties[];

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;

  bool regExp = false;
  bool searchSubs = false;
  bool useOutputWindow = false;
  bool matchCase = false;
  bool matchWord = false;
  bool logChanges = false;
  bool unicodeSearch = false;
  bool reverseSearch = false;
  bool displayLinesDoNotMatch = false;
  bool preserveCase = false;
  bool ignoreHiddenSubs = false;
  int32_t filesToSearch = 0;
  wxString directoryStart;
  wxString searchInFilesTypes;

 private:
  uint64_t ScopeBit() const;
  template <int tinyId>
  static bool Getter(JSContext* cx, unsigned argc, JS::Value* vp);
  template <int tinyId>
  static bool Setter(JSContext* cx, unsigned argc, JS::Value* vp);
};
