// The "Uploads/Downloads" window: the network manager's transfer list with a "Clear List"
// button below it. Modeless; the manager makes it once and shows it again when asked, and
// closing it only hides it.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/weakref.h>

#include "NetQueueControl.h"

#include "korDialog.h"

namespace kor {
class NetManager;
}  // namespace kor

class NetRemoteQueueDialog : public korDialog {
 public:
  NetRemoteQueueDialog() { Init(); }
  NetRemoteQueueDialog(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption,
                       const wxPoint& pos, const wxSize& size, long style) {
    Init();
    Create(manager, parent, id, caption, pos, size, style);
  }
  ~NetRemoteQueueDialog() override = default;

  bool Create(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void CreateControls();
  void Init() {}

  // The manager's queue control when this dialog holds it; null when it lives in another window.
  NetQueueControl* GetQueueControl() const { return queueControl; }

  void OnCloseWindow(wxCloseEvent& event);
  void OnBtnClearList(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  static wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  static wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  kor::NetManager* netManager = nullptr;
  wxWeakRef<NetQueueControl> queueControl;

  wxDECLARE_DYNAMIC_CLASS(NetRemoteQueueDialog);
  wxDECLARE_EVENT_TABLE();
};
