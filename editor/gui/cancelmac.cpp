#include "cancelmac.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>

#include "EvtData.h"
#include "jsfunc.h"
#include "macrothread.h"
#include "macthread.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"

wxIMPLEMENT_DYNAMIC_CLASS(CancelMAC, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CancelMAC, wxDialog)
  EVT_BUTTON(CancelMAC::kCancelId, CancelMAC::OnCancelMacro)
  EVT_CLOSE(CancelMAC::OnClose)
  EVT_INIT_DIALOG(CancelMAC::OnDialogActivate)
wxEND_EVENT_TABLE()
// clang-format on

CancelMAC::CancelMAC() : executor(new JSFunc) {
  executor->Bind(qmEVT_MACRO_REQUEST, &CancelMAC::OnMacroRequest, this);
}

CancelMAC::CancelMAC(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                     long style)
    : executor(new JSFunc) {
  executor->Bind(qmEVT_MACRO_REQUEST, &CancelMAC::OnMacroRequest, this);
  Create(parent, id, caption, pos, size, style);
}

CancelMAC::~CancelMAC() {
  // The executor outlives the macro thread: a thread still running is stopped before the
  // executor goes.
  // A queued request that is dropped wakes its thread unanswered; the thread, seeing the abort,
  // plays nothing more.
  wxEvtHandler* requests = executor;
  if (ThreadRunning()) {
    MacThread::abort_.store(true);
    while (running->load()) {
      requests->DeletePendingEvents();
      wxMilliSleep(1);
    }
  }
  requests->DeletePendingEvents();
  executor->SetCancelMacObj(nullptr);
  if (MacThread::qmapp == executor) MacThread::qmapp = nullptr;
  delete executor;
  if (qmMain* main = qmWin()) {
    main->SetMacroStatus(false);
    if (main->GetActiveMacroDialog() == this) main->SetActiveMacroDialog(nullptr);
  }
}

bool CancelMAC::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style | wxRESIZE_BORDER, "dialog")) return false;
  CreateControls();
  // Escape is the Cancel button: it stops the macro as well as the dialog.
  SetEscapeId(kCancelId);
  if (GetSizer()) GetSizer()->Fit(this);
  Centre(wxBOTH);
  return true;
}

void CancelMAC::CreateControls() {
  auto* grid = new wxFlexGridSizer(2, 1, 0, 0);
  SetSizer(grid);
  auto* box = new wxBoxSizer(wxVERTICAL);
  grid->Add(box, 0, wxGROW | wxALL, 5);
  box->Add(new wxStaticText(this, kTextId, _("Press CANCEL to abort \n the current operation ...."), wxDefaultPosition,
                            wxSize(170, -1)),
           0, wxGROW | wxALL, 5);
  box->Add(new wxButton(this, kCancelId, _("Cancel")), 0, wxGROW | wxALL, 5);
}

void CancelMAC::SetMacroList(const std::vector<Macro*>& list) {
  queue.assign(list.begin(), list.end());
  allMacros = list;
  macroListGiven = false;
}

void CancelMAC::StartMacroThread() {
  if (queue.empty()) return;
  const uint32_t first = flags.empty() ? 0 : flags.front();
  MacThread::qmapp = executor;
  if (!macroListGiven) {
    MacThread::macroList = allMacros;
    macroListGiven = true;
  }
  MacThread::macro = queue.front();
  MacThread::abort_.store(false);
  executor->SetCancelMacObj(this);
  wxMutexLocker lock(startMutex);
  auto* made = new MacThread;
  std::shared_ptr<std::atomic<bool>> flag = made->RunningFlag();
  // A thread that cannot be made runs nothing and posts nothing: the dialog stays until the
  // user cancels it.
  thread = made->RunIt() ? made : nullptr;
  running = flag;
  if (first & kNoCancelFlag) {
    // A modal run stays modal while hidden: its loop ends when the run does. (The dialog's
    // own Show(false) would end the loop at once.)
    if (IsModal())
      wxTopLevelWindow::Show(false);
    else
      Show(false);
  }
}

void CancelMAC::RunHidden() {
  hiddenRun = true;
  if (queue.empty()) {
    EndRun(kAllPlayed);
    return;
  }
  StartMacroThread();
}

void CancelMAC::OnDialogActivate(wxInitDialogEvent& event) {
  if (!queue.empty()) StartMacroThread();
  event.Skip();
}

void CancelMAC::OnNextMacro(wxCommandEvent&) {
  if (cancelled) return;
  if (!queue.empty()) {
    bool next = true;
    if (playToEnd) {
      qmMain* main = qmWin();
      qmDocManager* manager = main ? main->GetDocManager() : nullptr;
      auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
      if (view && !view->AtEndOfFile() && !searchEnded)
        next = false;
      else
        searchEnded = false;
    }
    if (next) {
      queue.erase(queue.begin());
      if (!flags.empty()) flags.erase(flags.begin());
    }
    if (!queue.empty()) {
      StartMacroThread();
      CarryOutBurst();
      return;
    }
  }
  EndRun(kAllPlayed);
}

void CancelMAC::EndRun(int code) {
  if (IsModal()) {
    EndModal(code);
    return;
  }
  if (!hiddenRun) return;
  hiddenRun = false;
  if (qmMain* main = qmWin()) main->SetMacroStatus(false);
  Destroy();
}

void CancelMAC::OnCancelMacro(wxCommandEvent&) { Close(); }

void CancelMAC::OnClose(wxCloseEvent&) {
  MacThread::abort_.store(true);
  cancelled = true;
  EndRun(kCancelled);
}

void CancelMAC::OnMacroRequest(wxEvent& event) {
  auto* queued = dynamic_cast<kor::korCommandEvent*>(&event);
  auto* crossing = queued ? static_cast<qmMacroCrossing*>(queued->GetClientData()) : nullptr;
  if (!crossing) return;
  qmMain* main = qmWin();
  // After a cancel the requests still queued are answered without being carried out.
  if (main && !MacThread::abort_.load()) {
    main->ExecuteMacroRequest(crossing->request, crossing->record);
    if (crossing->request == qmMacroRequest::kFindRequest && playToEnd && !crossing->record.result)
      searchEnded = true;
  }
  crossing->Signal();
  CarryOutBurst();
}

void CancelMAC::CarryOutBurst() {
  using Clock = std::chrono::steady_clock;
  // The screen shows the playback about twenty times a second, and Cancel answers as soon. The
  // thread's next request comes within microseconds of the answer to its last (the next
  // macro's thread, within one start of a thread); the burst waits for it until the slice's end
  // at the most, and ends at once when the run has ended.
  constexpr auto kSlice = std::chrono::milliseconds(50);
  if (inBurst) return;
  inBurst = true;
  // The scroll bars show where the burst has left their views, set once rather than at each step.
  const qmTextCtrl::ScrollBarHold bars;
  JSFunc* requests = executor;
  wxEvtHandler* handler = executor;
  const Clock::time_point end = Clock::now() + kSlice;
  for (Clock::time_point now = Clock::now(); !cancelled && !queue.empty() && !MacThread::abort_.load() && now < end;
       now = Clock::now()) {
    if (!requests->WaitForQueued(std::chrono::duration_cast<std::chrono::microseconds>(end - now))) break;
    handler->ProcessPendingEvents();
  }
  inBurst = false;
}
