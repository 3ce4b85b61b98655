// The compare program's message boxes and the worker threads' way to them.
#include "twMessageBoxes.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "CMessageBoxEx.h"

namespace {
// Shows message boxes and lets worker threads have them shown on the main thread. A worker's call
// fills a request record on its own stack and blocks in the host's SendRequest; the main thread
// runs HandleRequest, which writes the answer into that record, and the worker then wakes and
// reads it. The pointer is atomic because workers read it while the main thread may replace it.
// The host is not owned here.
std::atomic<twMessageBoxHost*> g_host{nullptr};
}  // namespace

twMessageBoxHost* twSetMessageBoxHost(twMessageBoxHost* host) { return g_host.exchange(host); }

// Held by shared pointer, so a function still queued in the event loop finds a valid mutex after
// the host is gone. The mutex guards all the other members. A request moves from waiting to
// running and then out of both; being in neither is what lets its worker go on.
struct twAppMessageBoxHost::Shared {
  std::mutex mutex;
  std::condition_variable done;
  std::set<stSendMessageParams*> waiting;  // posted, not yet taken by the main thread
  std::set<stSendMessageParams*> running;  // being shown
  bool closed = false;
};

twAppMessageBoxHost::twAppMessageBoxHost(std::function<wxWindow*()> mainWindow)
    : mainWindow_(std::move(mainWindow)), shared_(std::make_shared<Shared>()) {}

twAppMessageBoxHost::~twAppMessageBoxHost() { Close(); }

// Requests in the running set stay, because the main thread is still using their records; those
// workers wait until their box is answered.
void twAppMessageBoxHost::Close() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->closed = true;
  shared_->waiting.clear();
  shared_->done.notify_all();
}

bool twAppMessageBoxHost::SendRequest(stSendMessageParams& request) {
  if (!wxTheApp) return false;
  // The local copy keeps the mutex and condition alive for this worker even if the host is
  // destroyed during the wait.
  std::shared_ptr<Shared> shared = shared_;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    if (shared->closed) return false;
    // Registered before it is posted. The other way round, the main thread could find nothing to
    // take and return, and the worker would then wait for a request nobody handles.
    shared->waiting.insert(&request);
  }
  // The record is captured as a bare pointer. It may be used only after the erase below succeeds,
  // which shows that its worker is still blocked and its stack still valid.
  wxTheApp->CallAfter([shared, req = &request] {
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      // A request released by Close() belongs to a worker that has gone on.
      if (!shared->waiting.erase(req)) return;
      shared->running.insert(req);
    }
    // The mutex is free while the box is up, so Close and other workers are not held until the
    // user answers.
    twMessageBoxes::HandleRequest(*req);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->running.erase(req);
    shared->done.notify_all();
  });
  std::unique_lock<std::mutex> lock(shared->mutex);
  // notify_all wakes every waiting worker, and the condition sends back those whose own request is
  // still pending.
  shared->done.wait(lock, [&] { return !shared->waiting.count(&request) && !shared->running.count(&request); });
  // A request released by Close still has handled at 0, so the record must come in with that
  // value.
  return request.handled == 1;
}

int twMessageBoxes::ErrorMsg(const wxString& message) {
  return wxMessageBox(message, _("TwinlensX Lite"), wxOK | wxICON_ERROR, nullptr);
}

int twMessageBoxes::ErrorMsg(unsigned long) { return 0; }

int twMessageBoxes::TWxMessageBox(const wchar_t* text, int style) {
  if (!text || style < 0) return wxCANCEL;
  return wxMessageBox(text, _("TwinlensX Lite"), style, nullptr);
}

// With state 1 the box is shown. An answer of 2 with the check box ticked stores (2 << 1) | 0 = 4,
// and the next call finds bit 0 clear and returns 4 >> 1 = 2 without a box. Unticked, the state
// becomes 5 and the box is shown again.
unsigned twMessageBoxes::TWxMessageBoxEx(const wchar_t* text, unsigned second, unsigned& state, unsigned buttons,
                                         unsigned icon, const wchar_t* find, const wchar_t* replace, int abort) {
  if (!text && second == 0) return 0;
  if (!(state & 1u)) return state >> 1;
  wxString message = text ? wxString(text) : wxString();
  if (find && replace) message.Replace(find, replace, true);
  twMessageBoxHost* host = g_host.load();
  CMessageBoxEx box(message.wc_str(), static_cast<int>(buttons), static_cast<int>(icon), abort != 0,
                    host ? host->GetMainWindow() : nullptr);
  const int result = box.ShowModal();
  const unsigned answer = result < 0 ? 0u : static_cast<unsigned>(result);
  state = (answer << 1) | (box.doNotShowAgain ? 0u : 1u);
  return answer;
}

// Null pointers for the buttons, icon, second and abort values count as 0. Without a state word
// there is nowhere to remember an answer, so the plain box is shown, with buttons and icon
// combined into its style.
void twMessageBoxes::HandleRequest(stSendMessageParams& request) {
  const unsigned buttons = request.buttons ? *request.buttons : 0;
  const unsigned icon = request.icon ? *request.icon : 0;
  if (request.state) {
    unsigned state = *request.state;
    request.answer = TWxMessageBoxEx(request.text, request.second ? *request.second : 0, state, buttons, icon,
                                     request.find, request.replace, request.abort ? *request.abort : 0);
    *request.state = state;
  } else {
    request.answer = static_cast<unsigned>(TWxMessageBox(request.text, static_cast<int>(buttons | icon)));
  }
  request.handled = 1;
}

// The record points at this call's own parameters, which is valid because SendRequest does not
// return while the main thread may still use them.
unsigned twMessageBoxes::TWxMessageBoxExThread(const wchar_t* text, unsigned second, unsigned* state,
                                               unsigned buttons, unsigned icon, const wchar_t* find,
                                               const wchar_t* replace, int abort) {
  stSendMessageParams request;
  request.text = text;
  request.second = &second;
  request.state = state;
  request.buttons = &buttons;
  request.icon = &icon;
  request.find = find;
  request.replace = replace;
  request.abort = &abort;
  twMessageBoxHost* host = g_host.load();
  if (!host) return 0;
  if (wxIsMainThread()) {
    // Waiting for the main thread from the main thread would never end: show the box here.
    HandleRequest(request);
    return request.answer;
  }
  if (!host->SendRequest(request)) return 0;
  return request.answer;
}

// The return value says whether the request was handled; the user's answer is in the record.
int twMessageBoxes::TWX_SendMessage(int message, stSendMessageParams* params) {
  if (message != twREQUEST_MESSAGE_BOX || !params || wxIsMainThread()) return 0;
  twMessageBoxHost* host = g_host.load();
  if (!host || !host->SendRequest(*params)) return 0;
  return params->handled;
}
