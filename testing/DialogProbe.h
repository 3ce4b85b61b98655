// A shown dialog of any dialog base with a text field, OK and (optionally) Cancel, recording
// the buttons pressed, close requests and the keys that reach the field; keys are typed
// through the X server.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "GuiFocus.h"
#include "QmTest.h"

namespace qmtest {

// A dialog of class D with a text field, OK and (optionally) Cancel, recording what happens.
template <class D>
class Probe : public D {
 public:
  explicit Probe(bool withCancel = true) : D(nullptr, wxID_ANY, "probe") {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    field = new wxTextCtrl(this, wxID_ANY);
    sizer->Add(field, 0, wxEXPAND | wxALL, 5);
    ok = new wxButton(this, wxID_OK, "OK");
    sizer->Add(ok);
    if (withCancel) {
      cancel = new wxButton(this, wxID_CANCEL, "Cancel");
      sizer->Add(cancel);
    }
    this->SetSizerAndFit(sizer);
    this->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { log.push_back(e.GetId() == wxID_OK ? "ok" : "cancel"); });
    this->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      log.push_back("close");
      e.Veto();
    });
    field->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_ESCAPE) log.push_back("field");
      e.Skip();
    });
  }
  void DisableEnter() { this->enterDisabled = true; }

  wxTextCtrl* field = nullptr;
  wxButton* ok = nullptr;
  wxButton* cancel = nullptr;
  std::vector<std::string> log;
};

// Gives a shown window the keyboard, with the focus in `focus`, so that keys typed next reach
// it. Without a window manager the display gives the keyboard to a window only once it is
// mapped, and only to a request newer than the last focus change: keys typed next would
// otherwise go to whichever window had the focus (a program an earlier test started, say).
inline void TakeKeyboard(wxTopLevelWindow* window, wxWindow* focus) {
  RunLoopUntil([&] { return window->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
  for (int attempt = 0; attempt < 5 && !window->IsActive(); ++attempt) {
    window->Raise();
    if (attempt > 0) TakeInputFocus(window);
    RunLoopUntil([&] { return window->IsActive(); }, std::chrono::milliseconds(600));
  }
  focus->SetFocus();
  RunLoopUntil([&] { return wxWindow::FindFocus() == focus; }, std::chrono::milliseconds(3000));
}

template <class D>
struct Shown {
  explicit Shown(Probe<D>* d) : dialog(d) {
    dialog->Show();
    TakeKeyboard(dialog, dialog->field);
  }
  ~Shown() { dialog->Destroy(); }
  Probe<D>* dialog;
};

// Types one key (with modifiers) and lets the events arrive.
inline void Type(int key, int modifiers = wxMOD_NONE) {
  wxUIActionSimulator sim;
  sim.Char(key, modifiers);
  RunLoopUntil([] { return false; }, std::chrono::milliseconds(150));
}

// Types one key and waits until `arrived` holds (a busy machine can hold the key back well past
// a fixed pause), then a little longer so that a second, unwanted effect would show too.
inline void Type(int key, int modifiers, const std::function<bool()>& arrived) {
  wxUIActionSimulator sim;
  sim.Char(key, modifiers);
  RunLoopUntil(arrived, std::chrono::milliseconds(5000));
  RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
}

using Log = std::vector<std::string>;

// A real click at the middle of a window.
inline void Click(wxWindow* w) {
  wxUIActionSimulator sim;
  sim.MouseMove(w->GetScreenRect().GetPosition() + wxPoint(w->GetSize().x / 2, w->GetSize().y / 2));
  sim.MouseClick();
}

// The first shown top-level window of type T, or null.
template <class T>
T* FindShownTop() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* t = dynamic_cast<T*>(w); t && t->IsShownOnScreen()) return t;
  return nullptr;
}

// Runs `act` on the first shown dialog of type T once it is on screen (while a modal loop runs).
// The timer, and with it this handler and its copy of `act`, is deleted only after `act` has
// returned: the clicks `act` makes run the event loop, which would otherwise delete it under it.
template <class T>
inline void WhenShown(std::function<void(T*)> act) {
  auto* timer = new wxTimer;
  timer->Bind(wxEVT_TIMER, [timer, act](wxTimerEvent&) {
    if (T* d = FindShownTop<T>()) {
      timer->Stop();
      act(d);
      wxTheApp->CallAfter([timer] { delete timer; });
    }
  });
  timer->Start(50);
}

}  // namespace qmtest

namespace qmtest {
using Log = std::vector<std::string>;
}
