// The application object "Quillmark": its native record, its engine class, the "document" array
// it keeps in step with the documents a script opens, and the table functions every script
// object uses.
#pragma once
#include <cstdint>
#include <vector>

#include <jsapi.h>

#include <wx/string.h>

#include "jsstatdocument.h"

class CommonFuncs;
class wxEvtHandler;
class wxMutex;
class wxCondition;

class JSQmxObject {
 public:
  static const JSClass qmClass;

  // The executor and the script thread's pair, for the requests of this run.
  static void SetAppObj(wxEvtHandler* executor, wxMutex* mutex, wxCondition* condition);
  // Gives `obj` its native record and a new CommonFuncs; false when either cannot be made.
  static bool JSConstructor(JSContext* cx, JS::HandleObject obj);
  static void JSDestructor(JS::GCContext* gcx, JSObject* obj);
  // The property hooks by tiny id: 0 clipboardIdx, 2 regexMode, 3 clipboardContent.
  static bool JSGetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::MutableHandleValue vp);
  static bool JSSetProperty(JSContext* cx, JS::HandleObject obj, int tinyId, JS::HandleValue vp);

  static bool defineFunctions(JSContext* cx, JS::HandleObject obj, const JSFunctionSpec* fs);
  static bool defineProperties(JSContext* cx, JS::HandleObject obj, const JSPropertySpec* ps);

  // Appends the documents open when the run started (the run's snapshot, jsRun), in the
  // document manager's order.
  static void getDocumentInfo(std::vector<statDocument>& documents);
  // Appends a document object for `document` to the "document" array of `app`, with its find
  // object; with `makeActive` "activeDocument" takes its path too.
  static void AddDocument(JSContext* cx, JS::HandleObject app, const statDocument& document, bool makeActive);

  static wxEvtHandler* qmapp;
  static wxMutex* m_mutex;
  static wxCondition* m_condition;
  static CommonFuncs* cf;
  // The scripts' regular-expression type: 0 Perl, 1 Unix, 2 the editor's own; kept across runs.
  static int32_t regexType;

  static const JSFunctionSpec qm_methods[];
  static const JSPropertySpec qm_properties[];

 private:
  static bool open(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool NewFile(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool CloseFile(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool SaveFile(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool SaveFileAs(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool SelectClipboard(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool ClearClipboard(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool MessageBox(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool GetString(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool GetValue(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool NextWindow(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool PrevWindow(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool qmReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool unixReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool perlReOn(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool RunTool(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool InsertMode(JSContext* cx, unsigned argc, JS::Value* vp);
  static bool OverStrikeMode(JSContext* cx, unsigned argc, JS::Value* vp);

  static bool SetRegex(JSContext* cx, unsigned argc, JS::Value* vp, int32_t type);
  static bool Prompt(JSContext* cx, unsigned argc, JS::Value* vp, bool text);
  static bool SwitchWindow(JSContext* cx, unsigned argc, JS::Value* vp, int request);
  static bool InsertOrOverstrike(JSContext* cx, unsigned argc, JS::Value* vp, bool insert);
  template <int tinyId>
  static bool Getter(JSContext* cx, unsigned argc, JS::Value* vp);
  template <int tinyId>
  static bool Setter(JSContext* cx, unsigned argc, JS::Value* vp);
};
