// The transfer list and its rows.
#include "NetQueueControl.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <ctime>

#include "ControlsObjectFactory.h"
#include "NetManager.h"
#include "NetPath.h"
#include "NetThread.h"
#include "korHelpers.h"

namespace {

constexpr int kQueueClearListId = 20000;
constexpr int kQueueCancelButtonId = 5101;
constexpr int kQueueMinWidth = 400, kQueueMinHeight = 300;
constexpr int kQueueScrollRate = 10;
// The width below which a row's name and progress texts are not shortened further.
constexpr int kRowTextMinWidth = 40;
// At most one progress update is applied within this many milliseconds.
constexpr int64_t kQueueUpdateInterval = 501;

wxDEFINE_EVENT(DELAYED_CLEAR_LIST_EVENT_TYPE, wxCommandEvent);

int64_t WholeSecondsNow() { return static_cast<int64_t>(std::time(nullptr)) * 1000; }

std::function<int64_t()>& ProgressClock() {
  static std::function<int64_t()> clock = WholeSecondsNow;
  return clock;
}

// The time of the last applied progress update; below 0 while unset.
int64_t lastProgressUpdate = -1;

// True when a progress update may be applied now; it then becomes the last one.
bool TakeProgressUpdate() {
  const int64_t now = ProgressClock()();
  if (lastProgressUpdate >= 0 && now - lastProgressUpdate < kQueueUpdateInterval) return false;
  lastProgressUpdate = now;
  return true;
}

// The cancel button's picture: a black diagonal cross on transparent ground.
wxBitmap CancelCross() {
  static const char* const rows[8] = {"xx....xx", "xxx..xxx", ".xxxxxx.", "..xxxx..",
                                      "..xxxx..", ".xxxxxx.", "xxx..xxx", "xx....xx"};
  wxImage image(8, 8);
  image.InitAlpha();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      image.SetRGB(x, y, 0, 0, 0);
      image.SetAlpha(x, y, rows[y][x] == 'x' ? wxALPHA_OPAQUE : wxALPHA_TRANSPARENT);
    }
  }
  return wxBitmap(image);
}

// The address of an ended transfer as the user reads it: its escapes ("%20" ...) decoded, for
// the eye only; what goes on the wire is never this text. Escapes that make no UTF-8 text or
// stand for control characters leave the address as it came.
wxString QueueReadableURL(const wxString& url) {
  wxString decoded;
  if (!kor::DecodeUrlText(url, decoded)) return url;
  for (wxUniChar c : decoded)
    if (c < 0x20 || c == 0x7F) return url;
  return decoded;
}

}  // namespace

// ---- NetQueueControl ----

wxIMPLEMENT_DYNAMIC_CLASS(NetQueueControl, wxScrolledWindow);

typedef void (wxEvtHandler::*NetQueueEventFunction)(kor::korCommandEvent&);
#define NetQueueHandler(func) wxEVENT_HANDLER_CAST(NetQueueEventFunction, func)

// clang-format off
wxBEGIN_EVENT_TABLE(NetQueueControl, wxScrolledWindow)
  EVT_MENU(kQueueClearListId, NetQueueControl::OnClearList)
  EVT_CONTEXT_MENU(NetQueueControl::OnContextMenu)
  EVT_BUTTON(wxID_ANY, NetQueueControl::OnBtnCancel)
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, kor::NetIdTransferBegin, NetQueueHandler(NetQueueControl::OnProgressResponse))
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, kor::NetIdProgress, NetQueueHandler(NetQueueControl::OnProgressResponse))
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, kor::NetIdTransferEnd, NetQueueHandler(NetQueueControl::OnProgressResponse))
  wx__DECLARE_EVT1(DELAYED_CLEAR_LIST_EVENT_TYPE, wxID_ANY, wxCommandEventHandler(NetQueueControl::OnDelayedClearList))
wxEND_EVENT_TABLE()
// clang-format on

void NetQueueControl::Init() { queueId = kor::GenerateUUID(); }

bool NetQueueControl::Create(kor::ControlsObjectFactory* controlsFactory, kor::NetManager* manager, wxWindow* parent,
                             int id, const wxPoint& pos, const wxSize& size, long style, const wxString& name) {
  factory = controlsFactory;
  netManager = manager;
  if (!wxScrolledWindow::Create(parent, id, pos, size, style, name)) return false;
  SetSizer(new wxBoxSizer(wxVERTICAL));
  SetMinSize(wxSize(kQueueMinWidth, kQueueMinHeight));
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  SetScrollRate(kQueueScrollRate, kQueueScrollRate);
  return true;
}

void NetQueueControl::SetProgressClock(std::function<int64_t()> clock) {
  ProgressClock() = clock ? std::move(clock) : std::function<int64_t()>(WholeSecondsNow);
}

void NetQueueControl::ResetProgressLimit() { lastProgressUpdate = -1; }

wxString NetQueueControl::SizeText(uint64_t size) {
  if (size <= 1023) return wxString::Format("%lld bytes", static_cast<long long>(size));
  return wxFileName::GetHumanReadableSize(wxULongLong(size), _("Not available"), 1, wxSIZE_CONV_TRADITIONAL);
}

NetQueueItem* NetQueueControl::FindRow(const wxString& operationId) const {
  auto found = rows.find(operationId);
  return found == rows.end() ? nullptr : found->second;
}

void NetQueueControl::Relayout() {
  GetSizer()->Layout();
  Refresh();
  FitInside();
}

void NetQueueControl::PlaceRow(NetQueueItem* row, bool top) {
  wxSizer* sizer = GetSizer();
  sizer->Detach(row);
  if (top)
    sizer->Insert(0, row, 0, wxEXPAND | wxALL, 1);
  else
    sizer->Add(row, 0, wxEXPAND | wxALL, 1);
}

void NetQueueControl::OnProgressResponse(kor::korCommandEvent& event) {
  // The event owns its record and frees it with the event, whatever happens here.
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  const int id = event.GetId();
  if (id == kor::NetIdTransferBegin) {
    if (FindRow(data->operationId)) return;
    NetQueueItem* row =
        factory ? factory->CreateNetQueueItem(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxTAB_TRAVERSAL | wxBORDER_NONE)
                : nullptr;
    if (!row) return;
    row->accountId = data->accountId;
    row->operationId = data->operationId;
    row->requesterId = data->requesterId;
    row->threadId = data->threadId;
    rows[data->operationId] = row;
    row->fileLabel->SetLabel(data->name);
    row->statusLabel->SetLabel(_("Queued"));
    row->progressLabel->SetLabel(_("Waiting on server..."));
    PlaceRow(row, true);
    GetSizer()->Layout();
    row->Refresh();
    row->Layout();
    FitInside();
  } else if (id == kor::NetIdProgress) {
    // Every event counts for the size the row ends with; only the drawing keeps to the limit,
    // so a transfer whose events all came within one second still ends showing its size.
    NetQueueItem* row = FindRow(data->operationId);
    if (row && data->bytesTotal > 0) row->bytesTotal = static_cast<uint64_t>(data->bytesTotal);
    if (row && data->bytesDone > 0) row->bytesDone = std::max(row->bytesDone, static_cast<uint64_t>(data->bytesDone));
    if (!TakeProgressUpdate()) return;
    if (!row) return;
    if (data->bytesDone >= 0 && data->bytesTotal > 0) {
      row->bytesTotal = static_cast<uint64_t>(data->bytesTotal);
      const wxString total = SizeText(row->bytesTotal);
      const wxString done = SizeText(static_cast<uint64_t>(data->bytesDone));
      const int percent = static_cast<int>(data->bytesDone * 100 / data->bytesTotal);
      // A transfer can move more than its announced total (line ends converted on the way):
      // the gauge stops at its end, the status says what was moved.
      row->progressGauge->SetValue(std::min(percent, row->progressGauge->GetRange()));
      if (data->command == kor::NetCmdFileDownload)
        row->statusLabel->SetLabel(_("Downloading ") + wxString::Format("%d%%", percent));
      else if (data->command == kor::NetCmdFileUpload)
        row->statusLabel->SetLabel(_("Uploading ") + wxString::Format("%d%%", percent));
      row->progressLabel->SetLabel(done + " / " + total);
    } else if (data->bytesDone > 0) {
      row->progressGauge->Pulse();
    }
    if (!data->success) {
      row->progressLabel->SetLabel(_("Canceled"));
      row->progressGauge->SetValue(0);
      row->progressGauge->Disable();
      row->cancelButton->Disable();
    }
    row->Refresh();
    row->Layout();
  } else if (id == kor::NetIdTransferEnd) {
    NetQueueItem* row = FindRow(data->operationId);
    if (!row) return;
    row->finished = true;
    if (data->success) {
      const wxString time = wxDateTime::Now().FormatTime();
      if (data->command == kor::NetCmdFileDownload)
        row->statusLabel->SetLabel(_("Download Complete ") + time);
      else if (data->command == kor::NetCmdFileUpload)
        row->statusLabel->SetLabel(_("Upload Complete ") + time);
      row->progressLabel->SetLabel(SizeText(row->bytesTotal > 0 ? row->bytesTotal : row->bytesDone) + " - " +
                                   QueueReadableURL(data->url));
    } else {
      if (data->command == kor::NetCmdFileDownload)
        row->statusLabel->SetLabel(_("Download Failed"));
      else if (data->command == kor::NetCmdFileUpload)
        row->statusLabel->SetLabel(_("Upload Failed"));
      row->progressLabel->SetLabel(data->message);
    }
    row->progressGauge->SetValue(0);
    row->progressGauge->Disable();
    row->progressGauge->Hide();
    row->cancelButton->Disable();
    row->cancelButton->Hide();
    row->Refresh();
    row->Layout();
    PlaceRow(row, false);
    GetSizer()->Layout();
    FitInside();
  }
}

void NetQueueControl::OnBtnCancel(wxCommandEvent& event) {
  auto* clicked = dynamic_cast<wxWindow*>(event.GetEventObject());
  auto* row = clicked ? dynamic_cast<NetQueueItem*>(clicked->GetParent()) : nullptr;
  if (!row || !netManager) return;
  // The manager holds a thread per operation of its own.
  wxString key = row->requesterId;
  if (key == netManager->GetManagerId()) key += row->operationId;
  wxString threadId = row->threadId;
  if (kor::NetThread* thread = netManager->GetRegisteredThread(row->accountId, key, threadId, false))
    thread->Abort(row->operationId);
}

void NetQueueControl::OnContextMenu(wxContextMenuEvent& event) {
  (void)event;
  wxMenu menu;
  menu.Append(kQueueClearListId, _("Clear List"));
  PopupMenu(&menu);
}

void NetQueueControl::OnClearList(wxCommandEvent& event) {
  (void)event;
  // Cleared once the menu has closed.
  wxCommandEvent later(DELAYED_CLEAR_LIST_EVENT_TYPE, 0);
  AddPendingEvent(later);
}

void NetQueueControl::OnDelayedClearList(wxCommandEvent& event) {
  (void)event;
  ClearList();
}

void NetQueueControl::ClearList() {
  for (auto it = rows.begin(); it != rows.end();) {
    if (!it->second->finished) {
      ++it;
      continue;
    }
    GetSizer()->Detach(it->second);
    it->second->Destroy();
    it = rows.erase(it);
  }
  Relayout();
}

// ---- NetQueueItem ----

wxIMPLEMENT_DYNAMIC_CLASS(NetQueueItem, wxPanel);

wxBEGIN_EVENT_TABLE(NetQueueItem, wxPanel)
wxEND_EVENT_TABLE()

bool NetQueueItem::Create(NetQueueControl* owner, int id, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name) {
  if (!wxPanel::Create(owner, id, pos, size, style, name)) return false;
  queueControl = owner;
  wxFont small = GetFont();
  small.SetPointSize(small.GetPointSize() - 2);
  SetBackgroundColour(wxColour(236, 244, 255, wxALPHA_OPAQUE));

  kor::ControlsObjectFactory* factory = owner->GetFactory();
  kor::ControlsObjectFactory plain;
  if (!factory) factory = &plain;
  // A long name or address is shortened where it does not fit, so that the row keeps to the
  // queue's width and the status word at the right stays in view.
  fileLabel = factory->CreateStaticText(this, wxID_ANY, "file", wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
  progressLabel =
      factory->CreateStaticText(this, wxID_ANY, "progress", wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_MIDDLE);
  for (wxStaticText* label : {fileLabel, progressLabel}) label->SetMinSize(wxSize(kRowTextMinWidth, -1));
  progressGauge = factory->CreateGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(50, 16), wxGA_HORIZONTAL);
  cancelButton = factory->CreateBitmapButton(
      this, kQueueCancelButtonId, wxArtProvider::GetBitmap("wxART_CROSS_MARK", wxART_CMN_DIALOG, wxSize(8, 8)),
      wxDefaultPosition, wxDefaultSize);
  cancelButton->SetBitmapLabel(CancelCross());
  statusLabel = factory->CreateStaticText(this, wxID_ANY, "status", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
  for (wxStaticText* label : {fileLabel, statusLabel, progressLabel}) label->SetFont(small);

  auto* lines = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fileLabel, 1, wxEXPAND, 0);
  top->Add(statusLabel, 0, 0, 0);
  lines->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 3);
  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  middle->Add(progressGauge, 1, wxALIGN_CENTER_VERTICAL, 0);
  middle->Add(cancelButton, 0, wxLEFT | wxRIGHT, 3);
  lines->Add(middle, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 3);
  lines->Add(progressLabel, 0, wxEXPAND | wxALL, 3);
  SetSizer(lines);
  return true;
}

bool NetQueueItem::Layout() {
  // A row that begins and ends before it is first drawn (a refused download, a small file) is
  // measured by the toolkit in the font its texts had before the row's font reached them: the
  // status would be cut off at the right edge. Each text is measured in its own font as well.
  for (wxStaticText* label : {fileLabel, statusLabel, progressLabel}) {
    if (!label) continue;
    // The last measure is no minimum for the next: a status grows and shrinks with its text.
    const bool status = label == statusLabel;
    label->SetMinSize(wxSize(status ? -1 : kRowTextMinWidth, -1));
    label->InvalidateBestSize();
    const wxSize best = label->GetBestSize();
    const wxSize text = label->GetTextExtent(label->GetLabel());
    // The toolkit's own measure is a pixel wider than the text's, so that it never wraps.
    label->SetMinSize(wxSize(status ? std::max(best.x, text.x + 1) : kRowTextMinWidth, std::max(best.y, text.y)));
  }
  return wxPanel::Layout();
}
