// The network manager's windows on a display: the pictures of its parameter record as bitmaps,
// the password, pass-phrase and host-key prompts, the shared image list of the remote windows,
// the account manager, the transfer queue and its window, and the remote tree's menu command
// that opens the account manager.
#pragma once

#include <map>
#include <memory>

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/weakref.h>

#include "ControlsObjectFactory.h"
#include "NetManager.h"
#include "NetQueueControl.h"
#include "NetRemoteQueueDialog.h"
#include "NetTreeControl.h"

class NetAccountManager;
class NetQueueControl;
class NetRemoteQueueDialog;
class NetFileDialog;
class NetBrowserDialog;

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
  int AskAccountStoreChange(const wxString& message, const wxString& caption) override;
  // The account manager is made once, with the manager as the receiver of its account event;
  // a modal showing destroys it afterwards, a modeless one keeps it for the next showing.
  bool ShowAccountManager(NetManager& manager, wxWindow* parent, const wxString& accountId, bool modal) override;
  // The remote file dialog is made once, with the remembered settings, and registered under its
  // identifier; a modal Open destroys it afterwards, else it is kept hidden between uses.
  bool ShowFileDialog(NetManager& manager, wxWindow* parent, const NET_SHOW_FILEDLG_PARAMS& params, bool saveAs,
                      const wxString& localFile, const wxString& remotePath, const wxString& fileName,
                      const wxString& accountId, wxString& resultAccountId, wxString& resultURL) override;
  void FileDialogDestroyed(NetManager& manager, NET_MANAGER_PARAMS& params) override;
  // The browser is made once (id 10000, "Browser", 600 x 300) with its pictures and the
  // remembered sort key, account, hide-folders state and tree state, registered under its
  // identifier, and kept (hidden when closed) until shut-down.
  bool ShowBrowser(NetManager& manager, wxWindow* parent) override;
  wxWindow* RequesterWindow(const wxString& requesterId) override;
  void ShutDownWindows(NetManager& manager, NET_MANAGER_PARAMS& params) override;
  // The transfer queue: one control for the manager's life (it goes with the window it was made
  // on), made through the manager's factory on the window of the first request; the manager's
  // progress events reach it while it lives.
  NetQueueControl* GetQueueControl(NetManager& manager, wxWindow* parent) override;
  wxEvtHandler* TransferQueueControl() override;
  // The "Uploads/Downloads" window, made once over the first parent (id 10076, 500 x 300) and
  // shown and raised at every request (false without a parent the first time); the manager's
  // own showing uses its parent window. A transfer fed to a manager with no queue yet makes the
  // window hidden over the manager's parent window, which then holds the queue.
  bool ShowQueueDialog(NetManager& manager, wxWindow* parent) override;
  void ShowTransferQueue(NetManager& manager) override;
  // The remote tree: one for the manager's life (it goes with the window it was made on), made
  // through the manager's factory on the window of the first request and registered under its
  // id for every account and protocol event.
  NetTreeControl* GetTreeControl(NetManager& manager, wxWindow* parent, unsigned int flags,
                                 NetTreeMenuCallback menuCallback, void* menuCallbackData) override;
  wxString TreeRequesterId() override;
  NetTreeControl* GetTree() { return treeControl.get(); }
  NetRemoteQueueDialog* GetQueueDialog() { return queueDialog.get(); }
  // The file dialog while it exists.
  NetFileDialog* GetFileDialog() { return fileDialog.get(); }
  // The browser while it exists.
  NetBrowserDialog* GetBrowser() { return browser.get(); }
  // The account manager while it exists (it goes with its parent window too).
  NetAccountManager* GetAccountManager() { return accountManager.get(); }
  // The 16 x 16 pictures the remote windows address by position (0-9 file icons, 10-12 links,
  // 13 an account, 14 up, 15 forward, 16 an error), made on first use.
  wxImageList* GetImageList(const NET_MANAGER_PARAMS& params) override;
  // The position of the desktop's icon for a file extension in that list (the icon theme's
  // picture of the content type that files so named have), added at the extension's first use;
  // the plain file's (7) when the desktop knows no type or icon for it.
  int GetImageId(const NET_MANAGER_PARAMS& params, const wxString& extension) override;

 private:
  void MakeQueueDialog(NetManager& manager, wxWindow* parent);

  NetManager* owner = nullptr;
  bool closed = false;
  std::unique_ptr<ControlsObjectFactory> plainFactory;
  std::unique_ptr<wxImageList> imageList;
  wxWeakRef<NetAccountManager> accountManager;
  std::map<wxString, int> extensionImages;
  wxWeakRef<NetQueueControl> queueControl;
  wxWeakRef<NetTreeControl> treeControl;
  wxWeakRef<NetRemoteQueueDialog> queueDialog;
  wxWeakRef<NetFileDialog> fileDialog;
  wxWeakRef<NetBrowserDialog> browser;
};

}  // namespace kor
