// One script run on a worker thread of its own: the thread makes its engine context, builds the
// objects scripts see in a fresh global (a realm of its own), compiles and executes the script
// file, ends its context and posts the next-script notification (a button event, id 18, whose
// client data is a new JSErr that the receiver frees) to the executor.
#pragma once
#include <atomic>
#include <cstdint>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

struct JSContext;
class JSObject;

class jsThread : public wxThread {
 public:
  // The id of the next-script notification.
  static constexpr int kNextScript = 18;

  jsThread();
  ~jsThread() override;

  // Creates the system thread and starts it; the error code of the step that failed, else
  // wxTHREAD_NO_ERROR.
  wxThreadError RunIt();

  // Sets abort_ and interrupts the running script at once, wherever it is.
  static void Abort();
  // Blocks until no jsThread object is left (the last one has ended and deleted itself).
  static void WaitForAll();

  // The executor: requests and the next-script notification go there. Set before the start.
  static wxEvtHandler* qmapp;
  // The file compiled; set before the start.
  static wxString script_path;
  // The source line text and line number of the last error the engine reported.
  static wxString lineBuf;
  static uint32_t lineNum;
  static std::atomic<bool> abort_;

 protected:
  ExitCode Entry() override;
  void OnExit() override {}

 private:
  // Builds the objects under the application object; `other` is unused (null).
  bool InitJS(JSContext* cx, JSObject* global, JSObject* app, JSObject* other);
  // Runs the script in the context; the outcome (true: success).
  bool RunScript(JSContext* cx);
  // Takes the pending exception of a failed call into lineBuf and lineNum.
  static void TakeException(JSContext* cx);

  JSContext* runtime = nullptr;
  wxMutex* mutex;
  wxCondition* condition;
};
