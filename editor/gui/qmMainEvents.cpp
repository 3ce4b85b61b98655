// The main window's event table, built from the rows of qmMainEvents.inc in their order, and
// the handlers whose work is carried out elsewhere.
#include <wx/aui/framemanager.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/tglbtn.h>

#include "commandid.h"
#include "korCommandEvent.h"
#include "korRegisteredThread.h"
#include "event.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmMainEventList.h"

namespace {

template <class E>
using qmMainEventMethod = void (wxEvtHandler::*)(E&);

}  // namespace

#define QM_MAIN_EVT(type, EventClass, first, last, handler)                      \
  wxDECLARE_EVENT_TABLE_ENTRY(type, first, last,                                 \
                              (wxObjectEventFunction)(wxEventFunction)           \
                                  static_cast<qmMainEventMethod<EventClass>>(    \
                                      &qmMain::handler),                         \
                              nullptr),

wxBEGIN_EVENT_TABLE(qmMain, qmMDIParentFrame)
#include "qmMainEvents.inc"
wxEND_EVENT_TABLE()

#undef QM_MAIN_EVT

#define QM_MAIN_HANDLER(name, EventClass) \
  void qmMain::name(EventClass& event) { PassToPending(#name, event); }
#include "qmMainHandlers.inc"
#undef QM_MAIN_HANDLER

void qmMain::PassToPending(const char* handler, wxEvent& event) {
  if (pendingHandlers_ && pendingHandlers_->Handle(handler, event)) return;
  event.Skip();
}

void qmMain::SetDefaultCommandServices(qmDefaultCommandServices* services) {
  commandServices_ = services;
  GetDefaultCommandServices().main = this;
}

qmDefaultCommandServices& qmMain::GetDefaultCommandServices() {
  qmDefaultCommandServices& services = commandServices_ ? *commandServices_ : ownCommandServices_;
  services.main = this;
  return services;
}

void qmMain::UnselectClipboards(wxMenu* menu) {
  if (!menu) return;
  for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id) {
    wxMenuItem* item = menu->FindItem(id);
    if (item && item->IsCheckable()) item->Check(false);
  }
}
