// Value types shared by the remote-file engine, its accounts, protocols, worker threads and
// windows, with their stored text forms (the account store keeps these texts, so they are a
// file format: spelling, case and spaces matter).
#pragma once

#include <cstdint>
#include <list>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace kor {

enum AccountType : int32_t {
  AccountTypeFTP = 0,
  AccountTypeFTPS = 1,
  AccountTypeSFTP = 2,
  AccountTypeS3 = 3,
  AccountTypeGoogleDocs = 4,
  AccountTypeWebDAV = 5,
};

enum ProtocolType : int32_t {
  ProtocolTypeFTP = 0,
  ProtocolTypeFTPSControlOnly = 1,
  ProtocolTypeFTPSControlData = 2,
  ProtocolTypeFTPSImplicit = 3,
  ProtocolTypeSFTP = 4,
  ProtocolTypeS3 = 5,
  ProtocolTypeGoogleDocs = 6,
  ProtocolTypeWebDAV = 7,
};

enum ServerType : int32_t {
  ServerTypeAuto = 0,
  ServerTypeAIX = 1,
  ServerTypeAS400 = 2,
  ServerTypeBS2000 = 3,
  ServerTypeFileNameOnly = 4,
  ServerTypeHP3000MPE = 5,
  ServerTypeHP3000VeSoft = 6,
  ServerTypeMVS = 7,
  ServerTypeOpenVMS = 8,
  ServerTypeOS9000 = 9,
  ServerTypeStratusVOS = 10,
  ServerTypeTandemGuardian = 11,
  ServerTypeTandemOSS = 12,
  ServerTypeUNIX = 13,
  ServerTypeVShell = 14,
  ServerTypeMLSD = 15,
};

enum TransferType : int32_t {
  TransferTypeBinary = 0,
  TransferTypeASCII = 1,
};

enum FilterType : int32_t {
  FilterTypeRemote = 0,
  FilterTypeLocal = 1,
};

enum KeyFormat : int32_t {
  KeyFormatOpenSSH = 0,
  KeyFormatPutty = 1,
};

enum AuthenticationType : int32_t {
  AuthenticationTypePassword = 0,
  AuthenticationTypePublicKey = 1,
  AuthenticationTypePasswordPublicKey = 2,
};

enum ProxyType : int32_t {
  ProxyTypeSOCKS4 = 0,
  ProxyTypeSOCKS4A = 1,
  ProxyTypeSOCKS5 = 2,
  ProxyTypeHTTP = 3,
  ProxyTypeRelay = 4,
  ProxyTypeFTPUser = 5,
  ProxyTypeFTPSite = 6,
  ProxyTypeFTPOpen = 7,
  ProxyTypeWindows = 8,
};

enum FileItemType : int32_t {
  FileItemTypeAccount = 0,
  FileItemTypeUpDir = 1,
  FileItemTypeStatus = 2,
  FileItemTypeDirectory = 3,
  FileItemTypeLink = 4,
  FileItemTypeLinkFile = 5,
  FileItemTypeLinkDirectory = 6,
  FileItemTypeFile = 7,
};

// Directories and links to directories count as folders.
inline bool IsDirectoryType(FileItemType type) {
  return type == FileItemTypeDirectory || type == FileItemTypeLinkDirectory;
}

enum FileItemSortType : int32_t {
  FileItemSortNameAscending = 0,
  FileItemSortSizeAscending = 1,
  FileItemSortDateAscending = 2,
  FileItemSortTypeAscending = 3,
  FileItemSortNameDescending = 4,
  FileItemSortSizeDescending = 5,
  FileItemSortDateDescending = 6,
  FileItemSortTypeDescending = 7,
};

// Kinds of worker-thread commands.
enum NetCommand : int32_t {
  NetCmdIdle = 0,
  NetCmdCheckFeatures = 1,
  NetCmdConnect = 2,
  NetCmdClose = 3,
  NetCmdStatus = 4,
  NetCmdSetAccountData = 5,
  NetCmdSetAccountSetting = 6,
  NetCmdFolderDownload = 7,
  NetCmdFolderUpload = 8,
  NetCmdFileDownload = 9,
  NetCmdFileUpload = 10,
  NetCmdFileDelete = 11,
  NetCmdFileCreate = 12,
  NetCmdRename = 13,
  NetCmdFolderDelete = 14,
  NetCmdFolderCreate = 15,
  NetCmdChangePermissions = 16,
  NetCmdList = 17,
  NetCmdLinkOpen = 18,
  NetCmdBatchDownload = 19,
  NetCmdBatchUpload = 20,
  NetCmdBatchDelete = 21,
  NetCmdExit = 22,
  NetCmdFileRemoteCRC = 23,
};

// Ids of the protocol events.
enum NetId : int32_t {
  NetIdConnect = 13000,
  NetIdClose = 13001,
  NetIdStatus = 13002,
  NetIdFolderDownload = 13003,
  NetIdFolderUpload = 13004,
  NetIdFileDownload = 13005,
  NetIdFileUpload = 13006,
  NetIdFileDelete = 13007,
  NetIdFileCreate = 13008,
  NetIdFolderCreate = 13009,
  NetIdFolderDelete = 13010,
  NetIdChangePermissions = 13011,
  NetIdRename = 13012,
  NetIdList = 13013,
  NetIdManagerFileDownload = 13014,
  NetIdManagerFileUpload = 13015,
  NetIdProgress = 13016,
  NetIdLinkOpen = 13018,
  NetIdBatchDownload = 13019,
  NetIdBatchUpload = 13020,
  NetIdBatchDelete = 13021,
  NetIdTransferBegin = 13022,
  NetIdTransferEnd = 13023,
  NetIdFileRemoteCRC = 13025,
  NetIdManagerFileRemoteCRC = 13026,
  NetIdCheckFeatures = 13027,
};

// The id of the event that reports the completion of a command (13002 for commands that
// report nothing of their own, and for unknown ones).
NetId NetCmdToNetId(NetCommand command);

// A list of texts as the engine passes and stores them.
typedef std::list<wxString> NetStringList;

// The caller's per-request record: copied into the command and back into the event that
// reports its result, so the caller recognises its own results. The engine never follows
// `pointer`; its owner is the caller.
struct NET_USER_DATA {
  uint64_t optionBits = 0;
  int64_t value2 = 0;
  int64_t value3 = 0;
  wxString text;
  NetStringList list1;
  NetStringList list2;
  int32_t integer = 0;
  void* pointer = nullptr;
};

// The default request record, built on first use.
const NET_USER_DATA& NET_USER_DATA_DEFAULT();

// The request of the remote file dialog: which of its Open and three choice buttons are shown
// and enabled (button flags), how it behaves (option flags), the buttons' labels and the
// caller's context. Both words 0 and empty labels ask for a plain Open or Save As.
struct NET_SHOW_FILEDLG_PARAMS {
  uint32_t buttonFlags = 0;
  uint32_t optionFlags = 0;
  wxString openLabel;
  wxString firstLabel;
  wxString secondLabel;
  wxString thirdLabel;
  NET_USER_DATA userData;
};

// The plain request: both words 0, empty labels, the default user data.
inline NET_SHOW_FILEDLG_PARAMS NET_SHOW_FILEDLG_DEFAULT() { return NET_SHOW_FILEDLG_PARAMS(); }

// Handed to the change-permissions operation and carried without being read.
struct NET_PERMISSIONS {
  int32_t owner = 0;
  int32_t group = 0;
  int32_t other = 0;
};

// Text forms. Writers replace the output; readers return whether they set the value.
void ToString(bool value, wxString& out);
bool FromString(bool& value, const wxString& text);
void ToString(int value, wxString& out);
// A base-10 number filling the whole text and inside the 32-bit range; otherwise the value
// stays and the result is false.
bool FromString(int& value, const wxString& text);
void ToString(const wxString& value, wxString& out);
bool FromString(wxString& value, const wxString& text);
// Items as the hex text form of their UTF-8 bytes, joined by "|".
void ToString(const NetStringList& value, wxString& out);
bool FromString(NetStringList& value, const wxString& text);
void ToString(const wxArrayString& value, wxString& out);
bool FromString(wxArrayString& value, const wxString& text);

// The base-10 number at the start of the text (leading white space and a sign allowed,
// anything after the digits ignored), clamped to the 64-bit range. False, value unchanged,
// when the text does not start with one.
bool ReadLeadingNumber(const wxString& text, long long& value);

void ToString(AccountType value, wxString& out);
bool FromString(AccountType& value, const wxString& text);
void ToString(ProtocolType value, wxString& out);
bool FromString(ProtocolType& value, const wxString& text);
// Values outside 1-15 are written "Auto"; a text that names no server type reads as Auto.
void ToString(ServerType value, wxString& out);
bool FromString(ServerType& value, const wxString& text);
void ToString(TransferType value, wxString& out);
bool FromString(TransferType& value, const wxString& text);
void ToString(FilterType value, wxString& out);
bool FromString(FilterType& value, const wxString& text);
// Reads "KeyFormatPutty" as PuTTY and every other text as OpenSSH.
void ToString(KeyFormat value, wxString& out);
bool FromString(KeyFormat& value, const wxString& text);
void ToString(AuthenticationType value, wxString& out);
bool FromString(AuthenticationType& value, const wxString& text);
void ToString(ProxyType value, wxString& out);
bool FromString(ProxyType& value, const wxString& text);
void ToString(FileItemType value, wxString& out);
bool FromString(FileItemType& value, const wxString& text);

}  // namespace kor
