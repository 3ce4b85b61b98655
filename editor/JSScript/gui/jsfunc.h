// The request executor of a script run: an event handler on the main thread (a dialog that is
// never created as a window) that carries out the requests the script objects post and wakes
// their thread, and hands the thread's end-of-script notification to the run dialog.
#pragma once
#include <wx/dialog.h>

class CancelJS;
class CancelMAC;
class EvtData;
class wxThread;

class JSFunc : public wxDialog {
 public:
  JSFunc();

  void SetCanceldlgObj(CancelJS* dialog) { cancelScriptDialog = dialog; }
  // The macro run dialog that receives the macro thread's next-macro notifications.
  void SetCancelMacObj(CancelMAC* dialog) { cancelMacroDialog = dialog; }
  void SetThreadObj(wxThread* thread) { workerThread = thread; }

  bool GetShowOutput() const { return showOutput; }
  bool GetShowStatus() const { return showStatus; }

  void OnNextScript(wxCommandEvent& event);
  void OnNextMacro(wxCommandEvent& event);
  // The requests arrive as queued records (kor::korCommandEvent), hence wxEvent.
  void OnClearOutputWin(wxEvent& event);
  void OnCopyOutputWin(wxEvent& event);
  void OnShowHideOutputWin(wxEvent& event);
  void OnShowOutputInOutputWin(wxEvent& event);
  void OnShowStatusInOutputWin(wxEvent& event);
  void OnGetShowOutputInOPWin(wxEvent& event);
  void OnGetShowStatusInOPWin(wxEvent& event);
  void OutputWindowIsVisible(wxEvent& event);
  void OnWritetoOutputWin(wxEvent& event);

 private:
  static EvtData* Record(wxEvent& event);

  CancelJS* cancelScriptDialog = nullptr;
  CancelMAC* cancelMacroDialog = nullptr;
  wxThread* workerThread = nullptr;
  bool showOutput = true;
  bool showStatus = true;

  wxDECLARE_DYNAMIC_CLASS(JSFunc);
  wxDECLARE_EVENT_TABLE();
};
