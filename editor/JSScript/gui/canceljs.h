// The modal dialog shown while scripts run. It runs its list of script files one after another,
// each expanded into a temporary copy and run on its own script thread, and ends its modal loop
// with wxID_OK when the list is used up. Cancel (or the close box) stops the running script.
#pragma once
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/thread.h>

class JSErr;
class JSFunc;
class jsThread;
class wxFFile;

class CancelJS : public wxDialog {
 public:
  static constexpr int kDialogId = 10739;
  static constexpr int kCancelId = 10739;

  CancelJS();
  CancelJS(wxWindow* parent, JSErr* err, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
           long style);
  ~CancelJS() override;

  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void SetScriptList(const wxArrayString& list) { scriptList = list; }
  void StartScriptThread();
  void ScanAndAddIncludeFiles(const wxString& path, wxFFile& out);

  // The end of one script; the event's client data is the thread's record, freed here.
  void OnNextScript(wxCommandEvent& event);
  void OnCancelJS(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);

  JSFunc* GetExecutor() const { return executor; }

 private:
  // Hands the executor a failed end of the first script, as its thread would.
  void PostFailure();
  // The open documents and the current one, taken here on the main thread for the script's
  // "document" array and "activeDocument".
  void TakeOpenDocuments();

  jsThread* thread = nullptr;
  wxMutex mutex{wxMUTEX_RECURSIVE};
  wxArrayString scriptList;
  JSFunc* executor = nullptr;
  JSErr* errRecord = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CancelJS);
  wxDECLARE_EVENT_TABLE();
};
