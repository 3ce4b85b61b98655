// The main window's event table, built from the rows of qmMainEvents.inc in their order, and
// the handlers whose work is carried out elsewhere.
#include <wx/aui/framemanager.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/process.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <utility>
#include <vector>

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

// The update rows are not entries of the toolkit's table: it would compare the id with each of
// them in turn, for every command item on every pass. One entry takes every id and
// DispatchUpdateUI finds the id's rows in an index.
#define QM_MAIN_UPDATE(first, last, handler)

wxBEGIN_EVENT_TABLE(qmMain, qmMDIParentFrame)
#include "qmMainEvents.inc"
EVT_UPDATE_UI(wxID_ANY, qmMain::DispatchUpdateUI)
wxEND_EVENT_TABLE()

#undef QM_MAIN_UPDATE
#undef QM_MAIN_EVT

void qmMain::DispatchUpdateUI(wxUpdateUIEvent& event) {
  using Handler = void (qmMain::*)(wxUpdateUIEvent&);
  struct Row {
    int first;
    int last;
    Handler handler;
  };
  struct Index {
    std::vector<std::pair<int, Handler>> byId;  // sorted by id; one id's rows in table order
    Index() {
      static const Row rows[] = {
#define QM_MAIN_EVT(type, EventClass, first, last, handler)
#define QM_MAIN_UPDATE(first, last, handler) {first, last, &qmMain::handler},
#include "qmMainEvents.inc"
#undef QM_MAIN_UPDATE
#undef QM_MAIN_EVT
      };
      for (const Row& row : rows) {
        const int last = row.last < 0 ? row.first : row.last;
        for (int id = row.first; id <= last; ++id) byId.emplace_back(id, row.handler);
      }
      std::stable_sort(byId.begin(), byId.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
    }
  };
  static const Index index;
  auto it = std::lower_bound(index.byId.begin(), index.byId.end(), event.GetId(),
                             [](const auto& row, int id) { return row.first < id; });
  // As the toolkit does with its own entries: each row of the id in turn until one handles it;
  // when none does, the search goes on past this window.
  for (; it != index.byId.end() && it->first == event.GetId(); ++it) {
    event.Skip(false);
    (this->*(it->second))(event);
    if (!event.GetSkipped()) return;
  }
  event.Skip();
}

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
