// The file-operation protocol: the operation set with do-nothing defaults, the result data
// the worker thread copies into each response, and the transfer begin and end events.
#pragma once

#include <list>

#include <wx/arrstr.h>
#include <wx/datetime.h>

#include "NetRecords.h"
#include "protocol.h"

namespace kor {

class NetProtocolFileBased : public NetProtocol {
 public:
  NetProtocolFileBased(const std::map<wxString, wxString>& accountData, wxEvtHandler* handler);
  ~NetProtocolFileBased() override;

  bool ConnectStart(const wxString&) override { return false; }
  bool CloseStart() override { return false; }
  bool StatusStart() override { return false; }
  wxString BuildURL(const wxString& host, int port, const wxString& path, bool isDirectory) override = 0;
  // The account as an FTP account; null when it is not one.
  AccountFTP* GetAccount() override { return dynamic_cast<AccountFTP*>(m_account); }
  bool DoConnectionSetup(bool force) override = 0;

  virtual bool CheckFeaturesStart() { return false; }
  virtual bool FolderDownloadStart(const wxString&, wxString) { return false; }
  virtual bool FolderUploadStart(const wxString&, wxString) { return false; }
  virtual bool FileDownloadStart(const wxString&, const wxString&, wxString, wxDateTime*) { return false; }
  virtual bool FileDownloadStart(const wxString&, const wxString&, wxDateTime*) { return false; }
  virtual bool FileRemoteCRCStart(const wxString&, const wxString&, int, int) { return false; }
  virtual bool FileRemoteCRCStart(const wxString&, int, int) { return false; }
  virtual bool FileUploadStart(const wxString&, const wxString&) { return false; }
  virtual bool FileDeleteStart(const wxString&) { return false; }
  virtual bool FileCreateStart(const wxString&) { return false; }
  virtual bool FolderDeleteStart(const wxString&) { return false; }
  virtual bool FolderCreateStart(const wxString&) { return false; }
  virtual bool RenameStart(const wxString&, const wxString&) { return false; }
  virtual bool ChangePermissionsStart(const wxString&, NET_PERMISSIONS&) { return false; }
  virtual bool ListStart(const wxString&, const wxString&, const wxString&, bool) { return false; }
  virtual bool ListStart(const wxString&, const wxString&, bool) { return false; }
  virtual bool ListCRCStart(const wxString&, int, int&) { return false; }
  virtual bool LinkOpenStart(const wxString&, const wxString&, wxString, bool) { return false; }
  virtual bool BatchUploadStart(const wxString&, const wxString&, const FileItemList&) { return false; }
  virtual bool BatchDownloadStart(const wxString&, const wxString&, const FileItemList&, unsigned long long, bool,
                                  const wxArrayString&, const wxArrayString&, int) {
    return false;
  }
  virtual bool BatchDeleteStart(const wxString&, const FileItemList&, bool) { return false; }
  virtual wxString GetErrorBuffer() = 0;

  FileItemList GetFileItemList() const { return m_fileItems; }

  // Transfer begin (13022) and end (13023) events.
  void PostProgressBeginEvent();
  void PostProgressEndEvent(bool success);

 protected:
  // A new event record with the account and the running command's identifiers.
  NetEventData* NewEventData() const;
  // The same with the running transfer's command, paths, name, URL and cancel flag.
  NetEventData* NewTransferEventData() const;
  // Queues a protocol event with the record as its client object (deleted without a handler).
  void PostProtocolEvent(int id, NetEventData* data);

 public:
  FileItemList m_fileItems;
  wxString m_currentDirectory;
  wxString m_remotePath;
  wxString m_localPath;
  wxString m_url;
  wxString m_itemName;
  wxString m_renameFrom;
  int m_command = NetCmdIdle;
  int m_linkType = FileItemTypeFile;  // a link's target type once a link was opened
  wxString m_checksumReply;
  wxString m_sizeReply;
  wxString m_timeReply;
  NetStringList m_features;
};

}  // namespace kor
