// The dialog macros play under. It owns the request executor, plays its queue of macros one
// after another, each on a macro thread of its own, repeats a macro to the end of the active
// file when asked to, and lets the user cancel the run. Shown modally, its modal loop ends with
// kAllPlayed when the last macro has played and with kCancelled when the user cancels; a macro
// flagged to run without the dialog plays with the dialog hidden.
#pragma once
#include <wx/dialog.h>
#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class EvtData;
class JSFunc;
class MacThread;
class Macro;

class CancelMAC : public wxDialog {
 public:
  static constexpr int kDialogId = 10739;
  static constexpr int kCancelId = 10739;
  static constexpr int kTextId = 5105;
  static constexpr int kNextMacro = 15;
  // The ends of the modal loop.
  static constexpr int kAllPlayed = 5100;
  static constexpr int kCancelled = 5101;
  // The macro flag of a macro that plays without the dialog.
  static constexpr uint32_t kNoCancelFlag = 0x80;

  CancelMAC();
  CancelMAC(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  ~CancelMAC() override;

  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void CreateControls();

  void SetMacroList(const std::vector<Macro*>& list);
  void SetMacroFlags(const std::vector<uint32_t>& words) { flags = words; }
  bool IsNoCancel() const { return !flags.empty() && (flags.front() & kNoCancelFlag) != 0; }
  void StartMacroThread();
  // A run without the dialog: the first macro starts at once, and the dialog, which stays
  // hidden, destroys itself when the run has ended.
  void RunHidden();

  void OnCancelMacro(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnDialogActivate(wxInitDialogEvent& event);
  void OnNextMacro(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  JSFunc* GetExecutor() const { return executor; }
  // True while a macro thread of this dialog has not ended.
  bool ThreadRunning() const { return running && running->load(); }

  // Repeat the current macro until the end of the active file.
  bool playToEnd = false;

 private:
  // A request of the macro thread, carried out here on the main thread.
  void OnMacroRequest(wxEvent& event);
  // The end of the run: the modal loop ends, or a hidden run's dialog goes.
  void EndRun(int code);
  // Carries out the requests and notifications that the macro threads queue next, one after the
  // other, for up to a slice of time, rather than one pass of the event loop (its idle work and
  // a repaint) for each; then the loop has its turn, which paints and sees Cancel and Escape.
  void CarryOutBurst();

  MacThread* thread = nullptr;
  wxMutex startMutex{wxMUTEX_RECURSIVE};
  JSFunc* executor = nullptr;
  // The macros still to play, the first one playing; a run of many repetitions drops its first
  // entry thousands of times, which a deque does without moving the rest.
  std::deque<Macro*> queue;
  std::vector<Macro*> allMacros;
  std::vector<uint32_t> flags;
  std::shared_ptr<std::atomic<bool>> running;
  bool cancelled = false;
  bool hiddenRun = false;
  // A search of the macro found nothing in the play-to-end mode: the repetition stops.
  bool searchEnded = false;
  // A burst is being carried out: the requests it carries out start none of their own.
  bool inBurst = false;
  // The run's macros have been written into the run context: they stay there for the run's
  // later threads rather than being written again before each.
  bool macroListGiven = false;

  wxDECLARE_DYNAMIC_CLASS(CancelMAC);
  wxDECLARE_EVENT_TABLE();
};
