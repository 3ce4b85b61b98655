// The compare program's message boxes: the toolkit's box with the product caption, and the
// extended box whose "Do not show this message again" answer lives in the caller's state word
// (bit 0 set: show the box; clear: bits 1 and up hold the answer to give instead). Worker
// threads ask the main thread to show the extended box and wait for the answer.
#pragma once
#include <functional>
#include <memory>

#include <wx/string.h>

class wxWindow;

// Request numbers of workers: 60003 shows a message box; 60000 (ask to delete), 60002 (ask to
// replace) and 60004 (ask for a password) have no handler in this program.
constexpr int twREQUEST_MESSAGE_BOX = 60003;

// One request of a worker for a box on the main thread.
struct stSendMessageParams {
  const wchar_t* text = nullptr;
  unsigned* second = nullptr;
  unsigned* state = nullptr;
  unsigned* buttons = nullptr;
  unsigned* icon = nullptr;
  const wchar_t* find = nullptr;
  const wchar_t* replace = nullptr;
  int* abort = nullptr;
  wxString textField;
  unsigned answer = 0;
  int handled = 0;
};

// What the boxes need of the main window: the parent of the boxes, and the synchronous request
// that runs a worker's box on the main thread.
class twMessageBoxHost {
 public:
  virtual ~twMessageBoxHost() = default;
  // The parent of the boxes (null: none).
  virtual wxWindow* GetMainWindow() = 0;
  // Has the main thread handle the request and blocks until it has; false (the request not
  // handled) when there is no main window or the program is closing.
  virtual bool SendRequest(stSendMessageParams& request) = 0;
};

// Installs the host and returns the one it replaces (null: no main window).
twMessageBoxHost* twSetMessageBoxHost(twMessageBoxHost* host);

// A host that runs requests through the application's event loop; Close() refuses new requests
// and releases every worker still waiting (their calls return 0).
class twAppMessageBoxHost : public twMessageBoxHost {
 public:
  explicit twAppMessageBoxHost(std::function<wxWindow*()> mainWindow);
  ~twAppMessageBoxHost() override;
  wxWindow* GetMainWindow() override { return mainWindow_ ? mainWindow_() : nullptr; }
  bool SendRequest(stSendMessageParams& request) override;
  void Close();

 private:
  struct Shared;
  std::function<wxWindow*()> mainWindow_;
  std::shared_ptr<Shared> shared_;
};

class twMessageBoxes {
 public:
  // An error box with an OK button, the product caption and no parent; the toolkit's answer.
  static int ErrorMsg(const wxString& message);
  // The code form shows nothing and answers 0.
  static int ErrorMsg(unsigned long code);
  // The toolkit's box with the product caption and no parent; 16 for a null text or a negative
  // style.
  static int TWxMessageBox(const wchar_t* text, int style);
  // Shows the extended box unless the state word says not to (then the remembered answer).
  static unsigned TWxMessageBoxEx(const wchar_t* text, unsigned second, unsigned& state, unsigned buttons,
                                  unsigned icon, const wchar_t* find, const wchar_t* replace, int abort);
  // The same for a worker thread: the main thread shows the box while the worker waits. On the
  // main thread the box is shown directly. 0 without a main window or while closing.
  static unsigned TWxMessageBoxExThread(const wchar_t* text, unsigned second, unsigned* state, unsigned buttons,
                                        unsigned icon, const wchar_t* find, const wchar_t* replace, int abort);
  // The main thread's side of a worker's request: shows the box and fills in the answer.
  static void HandleRequest(stSendMessageParams& request);
  // A worker's synchronous request to the main thread by number: only 60003 (a message box) has
  // a handler there; 60000, 60002, 60004 and any other number, a null record, or a call on the
  // main thread (which would wait for itself) are refused with 0. 1 once the main thread has
  // answered; 0 when the program closes first (the worker is released, the request cancelled).
  static int TWX_SendMessage(int message, stSendMessageParams* params);
};
