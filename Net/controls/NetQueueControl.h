// The list of file transfers: one row per transfer operation with the file's name, a status
// word, a gauge with a cancel button and a progress line. The control starts no transfer; it
// follows the progress events the network manager posts to it, asks the worker thread to
// cancel a transfer when its button is clicked and clears the ended rows on request.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "event.h"

class wxBitmapButton;
class wxGauge;
class wxStaticText;
class NetQueueItem;

namespace kor {
class ControlsObjectFactory;
class NetManager;
}  // namespace kor

class NetQueueControl : public wxScrolledWindow {
 public:
  NetQueueControl() { Init(); }
  NetQueueControl(kor::ControlsObjectFactory* factory, kor::NetManager* manager, wxWindow* parent, int id = wxID_ANY,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxHSCROLL | wxVSCROLL, const wxString& name = "NetQueueControl") {
    Init();
    Create(factory, manager, parent, id, pos, size, style, name);
  }
  ~NetQueueControl() override = default;

  bool Create(kor::ControlsObjectFactory* factory, kor::NetManager* manager, wxWindow* parent, int id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxHSCROLL | wxVSCROLL, const wxString& name = "NetQueueControl");
  void Init();

  // Removes every finished row; queued, running and cancelled rows stay.
  void ClearList();

  kor::ControlsObjectFactory* GetFactory() const { return factory; }
  const wxString& GetQueueId() const { return queueId; }
  // The row of an operation; null when there is none.
  NetQueueItem* FindRow(const wxString& operationId) const;
  const std::map<wxString, NetQueueItem*>& GetRows() const { return rows; }

  // The clock of the progress update limit, in milliseconds at whole-second resolution; the
  // limit's last time is one value for the whole program, unset at start. Tests set their own
  // clock and unset the last time.
  static void SetProgressClock(std::function<int64_t()> clock);
  static void ResetProgressLimit();

  // Size rule of the progress lines: up to 1023 as "N bytes", larger values one decimal with a
  // 1024-based unit.
  static wxString SizeText(uint64_t size);

  void OnClearList(wxCommandEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnBtnCancel(wxCommandEvent& event);
  void OnProgressResponse(kor::korCommandEvent& event);
  void OnDelayedClearList(wxCommandEvent& event);

 private:
  // Puts a row at the top (new) or bottom (finished) of the sizer and lays the list out again.
  void PlaceRow(NetQueueItem* row, bool top);
  void Relayout();

  kor::ControlsObjectFactory* factory = nullptr;
  kor::NetManager* netManager = nullptr;
  wxString queueId;
  std::map<wxString, NetQueueItem*> rows;

  wxDECLARE_DYNAMIC_CLASS(NetQueueControl);
  wxDECLARE_EVENT_TABLE();
};

class NetQueueItem : public wxPanel {
 public:
  NetQueueItem() = default;
  NetQueueItem(NetQueueControl* owner, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
               const wxString& name = "NetQueueItem") {
    Create(owner, id, pos, size, style, name);
  }
  bool Create(NetQueueControl* owner, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
              const wxString& name = "NetQueueItem");
  // Lays the row out with each text's whole height and the status's whole width, measured in the
  // text's own font.
  bool Layout() override;

  NetQueueControl* queueControl = nullptr;
  wxStaticText* fileLabel = nullptr;
  wxStaticText* statusLabel = nullptr;
  wxStaticText* progressLabel = nullptr;
  wxGauge* progressGauge = nullptr;
  wxBitmapButton* cancelButton = nullptr;
  uint64_t bytesTotal = 0;
  // The most bytes a progress event of the transfer reported moved.
  uint64_t bytesDone = 0;
  wxString accountId;
  wxString requesterId;
  wxString threadId;
  wxString operationId;
  bool finished = false;

 private:
  wxDECLARE_DYNAMIC_CLASS(NetQueueItem);
  wxDECLARE_EVENT_TABLE();
};
