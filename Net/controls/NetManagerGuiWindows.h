// The network manager's windows on a display: the pictures of its parameter record as bitmaps,
// the password, pass-phrase and host-key prompts, the shared image list of the remote windows,
// and the remote tree's menu command that opens the account manager.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include "NetManager.h"

namespace kor {

// One picture slot of the parameters (0-17); an empty bitmap for an empty or unknown slot.
void SetNetImage(NET_MANAGER_PARAMS& params, int slot, const wxBitmap& bitmap);
wxBitmap GetNetImage(const NET_MANAGER_PARAMS& params, int slot);

class NetManagerGuiWindows : public NetManagerWindows {
 public:
  // Installs the windows on the manager (which owns them) and routes the remote tree's menu
  // command 10008 to the manager.
  static NetManagerGuiWindows* Install(NetManager& manager);

  wxString Ask(wxWindow* parent, const PasswordEventData& request) override;
  // The 16 x 16 pictures the remote windows address by position (0-9 file icons, 10-12 links,
  // 13 an account, 14 up, 15 forward, 16 an error), made on first use.
  wxImageList* GetImageList(const NET_MANAGER_PARAMS& params);

 private:
  std::unique_ptr<wxImageList> imageList;
};

}  // namespace kor
