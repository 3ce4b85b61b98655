// The editor's network manager: the remote-file engine's manager as the main window and the
// remote documents reach it. It is the main window's network service (started with the window,
// shut down when it closes), the main window's remote network and the documents' transfers.
#pragma once

#include <memory>

#include "NetManager.h"
#include "qmDocument.h"
#include "qmMain.h"

class qmMainNetManager : public qmMainService, public qmMainRemoteNetwork, public qmRemoteFiles {
 public:
  // The manager's results (13014 opened, 13015 saved), account events and log lines go to
  // `frame`; the accounts come from the store the descriptor names.
  qmMainNetManager(qmMain* frame, const wxString& storeDescriptor);
  ~qmMainNetManager() override;

  kor::NetManager& GetManager() { return *manager_; }

  // qmMainService
  bool Start() override;
  void Stop() override;
  bool IsBusy() const override;
  bool IsShutdownComplete() const override;

  // qmMainRemoteNetwork and qmRemoteFiles
  bool OpenFile(const wxString& localTarget, const wxString& remotePath, const wxString& account,
                const wxString& requestId) override;
  bool SaveFile(const wxString& localPath, const wxString& remotePath, const wxString& account,
                const wxString& requestId) override;
  void SplitPath(const wxString& account, const wxString& remotePath, wxString& folder, wxString& name) override;
  // The manager's remote tree, made on the first MakeTreeWindow.
  wxWindow* GetTreeWindow() override;
  wxWindow* MakeTreeWindow(wxWindow* parent) override;
  void LoadTree() override;
  bool LookupAndOpenRemotePath(const wxString& address) override;
  bool HitEntry(const wxPoint& point, kor::FileItem& item, bool& onButton, wxBitmap& icon) override;
  bool ShowAccountManager(wxWindow* parent) override;
  // The "Uploads/Downloads" window with the manager's transfer queue.
  bool ShowTransferQueue(wxWindow* parent) override;
  // The manager's transfer queue control, the output window's "Remote Transfers" page.
  wxWindow* MakeQueueWindow(wxWindow* parent) override;
  bool ShowOpenDialog(wxWindow* parent) override;
  bool ShowBrowser(wxWindow* parent) override;
  bool ShowSaveAsDialog(wxWindow* parent, const wxString& localFile, const wxString& remotePath,
                        const wxString& name, const wxString& account) override;

 private:
  std::unique_ptr<kor::NetManager> manager_;
};
