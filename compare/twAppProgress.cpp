// Progress bookkeeping of the sessions, status records, the out-of-memory notice and the
// memory figures of the application helpers.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/thread.h>

#include "Folders.h"
#include "twAppHelpers.h"
#include "twEvents.h"

namespace {

std::function<void(const wxString&)>& OutOfMemoryBox() {
  static std::function<void(const wxString&)> box;
  return box;
}

}  // namespace

// ---- Memory ----

int twAppHelpers::UseLargeMode(int countFileBytes, int hasFirst, int hasSecond, int hasThird,
                               int threeWay, CTextFile* first, CTextFile* second,
                               CTextFile* third, int& notEnoughMemory, int& aborted,
                               twCompareSession* session, uint64_t heldLines) {
  return ::UseLargeMode(countFileBytes, hasFirst, hasSecond, hasThird, threeWay, first, second,
                        third, notEnoughMemory, aborted, session, heldLines,
                        GetAvailablePhysicalMemory());
}

uint64_t twAppHelpers::GetAvailablePhysicalMemory() { return ::GetAvailablePhysicalMemory(); }

int twAppHelpers::GlobalMemStatus(MEMSTATUS* status) {
  if (!status || status->length != 64) return 0;
  status->memoryLoad = 0;
  status->totalPhys = status->availPhys = 16777216;
  status->totalPageFile = status->availPageFile = 33554432;
  return 1;
}

// ---- The out-of-memory notice ----

void twAppHelpers::SetOutOfMemoryBox(std::function<void(const wxString&)> box) {
  OutOfMemoryBox() = std::move(box);
}

void twAppHelpers::SetClosing(bool closing) {
  {
    std::lock_guard<std::mutex> lock(m_OutOfMemoryMutex);
    m_bClosing = closing;
  }
  m_OutOfMemoryClosed.notify_all();
}

bool twAppHelpers::ShowOutOfVirtualMemoryMessage(const wxString&, bool) {
  // The main thread shows the box itself; waiting here would never end.
  if (wxIsMainThread() || m_bClosing) return false;
  if (m_bOutOfMemoryShown.exchange(true)) return false;
  wxEvtHandler* target = m_pEventTarget ? m_pEventTarget : wxAppConsole::GetInstance();
  if (!target) {
    m_bOutOfMemoryShown = false;
    return false;
  }
  target->QueueEvent(new kor::korCommandEvent(twxEVT_SHOW_OUT_OF_VM_MSG, -1));
  std::unique_lock<std::mutex> lock(m_OutOfMemoryMutex);
  m_OutOfMemoryClosed.wait(lock, [this] { return !m_bOutOfMemoryShown || m_bClosing; });
  return !m_bClosing;
}

void twAppHelpers::ShowOutOfVMMsg(kor::korCommandEvent&) {
  const wxString text = _("Out of virtual memory!\n This comparison will be aborted.");
  if (OutOfMemoryBox())
    OutOfMemoryBox()(text);
  else
    wxLogError("%s", text);
  {
    std::lock_guard<std::mutex> lock(m_OutOfMemoryMutex);
    m_bOutOfMemoryShown = false;
  }
  m_OutOfMemoryClosed.notify_all();
}

// ---- Progress list ----

void twAppHelpers::UpdateProgressesSSList(stPrgrsStartStopParams* request) {
  if (!request) return;
  // Held for the whole request: a competing request waits, so no count or stop mark is lost.
  std::lock_guard<std::mutex> lock(m_progressMutex);
  typedef twxList<stPrgrsStartStopParams, const stPrgrsStartStopParams&> List;
  List::Node* node = m_progressList.GetHeadPosition();
  while (node && node->value.sessionId != request->sessionId) node = node->next;
  switch (request->operation) {
    case 2:
      if (node) m_progressList.RemoveAt(node);
      break;
    case 1:
      request->found = node ? 1 : 0;
      request->counter = node ? node->value.counter : 0;
      request->stopped = node ? node->value.stopped : 1;
      break;
    case 0: {
      if (!node) {
        stPrgrsStartStopParams record;
        record.sessionId = request->sessionId;
        node = m_progressList.AddTail(record);
      }
      stPrgrsStartStopParams& r = node->value;
      switch (request->updateKind) {
        case 0:
          if (r.counter < 0) r.counter = 0;
          ++r.counter;
          break;
        case 1: --r.counter; break;
        case 2:
          r.stopped = 1;
          request->counter = r.counter;
          break;
        case 3:
          r.stopped = 0;
          request->counter = r.counter;
          break;
        default: break;
      }
      break;
    }
    default: request->found = 0; break;
  }
}

void twAppHelpers::UpdateProgressesSSListEvt(kor::korCommandEvent& event) {
  UpdateProgressesSSList(static_cast<stPrgrsStartStopParams*>(event.GetClientData()));
}

namespace {
stPrgrsStartStopParams ProgressRequest(int sessionId, uint8_t operation, uint8_t kind = 0) {
  stPrgrsStartStopParams request;
  request.sessionId = sessionId;
  request.operation = operation;
  request.updateKind = kind;
  return request;
}
}  // namespace

void twAppHelpers::SetProgressCounterData(int sessionId, int countIn) {
  stPrgrsStartStopParams request = ProgressRequest(sessionId, 0, countIn ? 0 : 1);
  UpdateProgressesSSList(&request);
}

void twAppHelpers::SetProgressStopData(int sessionId, int stop) {
  stPrgrsStartStopParams request = ProgressRequest(sessionId, 0, stop ? 2 : 3);
  UpdateProgressesSSList(&request);
  if (stop) ++m_nStopGeneration;
  twMainWindowAccess* window = GetMainWindowAccess();
  twSessionTabAccess* active = window ? window->GetActiveSession() : nullptr;
  if (active && active->GetSessionID() == sessionId && request.counter <= 0)
    m_nProgressRedisplay = 0;
}

bool twAppHelpers::GetStoppedCounterData(int sessionId, int* stopped, int64_t* counter,
                                         bool* stoppedMark) {
  if (stopped) *stopped = 1;
  if (counter) *counter = 0;
  stPrgrsStartStopParams request = ProgressRequest(sessionId, 1);
  UpdateProgressesSSList(&request);
  if (!request.found) {
    if (stopped) *stopped = 0;
    return false;
  }
  if (stopped) *stopped = request.stopped;
  if (counter) *counter = request.counter;
  if (stoppedMark && request.stopped) *stoppedMark = true;
  return true;
}

void twAppHelpers::RemoveProgressBySession(int sessionId) {
  stPrgrsStartStopParams request = ProgressRequest(sessionId, 2);
  UpdateProgressesSSList(&request);
}

// ---- Status records ----

_STATUSINFO_* twAppHelpers::GetStatusInfo(wxString text) {
  if (m_bClosing) return nullptr;
  _STATUSINFO_* info = new _STATUSINFO_;
  if (!text.empty()) {
    const std::wstring w = text.ToStdWstring();
    info->text = new wchar_t[w.size() + 2]();
    std::wmemcpy(info->text, w.data(), w.size());
  }
  return info;
}

void twAppHelpers::ClearStatusInfo(_STATUSINFO_*& info) {
  delete info;
  info = nullptr;
}

// ---- Test log ----

void twAppHelpers::TWx_WriteTestLog(const wxString& text, const wchar_t* fileName) {
  const wxString dir = platform::LogsDir(platform::kCompareProduct);
  if (!platform::MakePrivateDirs(dir)) return;
  const wxString path = dir + "/" + (fileName ? wxString(fileName) : wxString("TWX_Test.txt"));
  FILE* f = std::fopen(path.fn_str(), "a");
  if (!f) return;
  const wxCharBuffer bytes = text.mb_str(wxConvLibc);
  if (bytes.data()) std::fputs(bytes.data(), f);
  std::fclose(f);
}

void twAppHelpers::TWx_WriteTestLogTiming(const wchar_t* label, int64_t& start) {
  if (!label) return;
  const int64_t now = wxGetUTCTimeMillis().GetValue();
  const int32_t elapsed = static_cast<int32_t>(now - start);
  TWx_WriteTestLog(wxString::Format("%s - %d\n", wxString(label), elapsed), L"TWX_TimeTest.txt");
  start = now;
}

// ---- Messages towards the main window and the active session ----

void twAppHelpers::TWX_OnUpdateStatusBar(kor::korCommandEvent& event) {
  auto* record = static_cast<stKORSendMessageParams*>(event.GetClientData());
  if (!record) return;
  if (twMainWindowAccess* window = GetMainWindowAccess())
    window->SetPaneText(record->pane, record->text ? wxString(record->text) : wxString());
  delete record;
}

void twAppHelpers::SendUpdateMessageToActiveFrame(stKORSendMessageParams* record) {
  twMainWindowAccess* window = GetMainWindowAccess();
  twSessionTabAccess* session = window ? window->GetActiveSession() : nullptr;
  wxEvtHandler* handler = session ? session->GetAccessHandler() : nullptr;
  if (!handler) return;
  kor::korCommandEvent event(twxEVT_UPDATE_FRAME, -1);
  event.SetClientData(record);
  handler->ProcessEvent(event);
}

void twAppHelpers::SendRefreshMessage() {
  twMainWindowAccess* window = GetMainWindowAccess();
  wxEvtHandler* handler = window ? window->GetAccessHandler() : nullptr;
  if (handler) handler->QueueEvent(new kor::korCommandEvent(twxEVT_VIEW_REFRESH));
}

void twAppHelpers::OnStop() {
  if (twMainWindowAccess* window = GetMainWindowAccess()) window->OnStop(window->GetActiveSession());
}

int twAppHelpers::CreateSwapFileNameVantic(twSessionTabAccess* session, wxString& name) {
  if (!session) return 1;
  name.clear();
  wchar_t* path = nullptr;
  if (!session->CreateEmptyTempFile(path, true) || !path) return 0;
  name = path;
  delete[] path;
  return 1;
}

void outOfMemory() {
  if (twMainWindowAccess* window = twAppHelpers::GetMainWindowAccess()) window->ForceToStopCompare(1);
}
