// Text forms of the network value types. Each enumeration has one table that both its writer
// and its reader expand.
#include "NetTypes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "korHelpers.h"
#include "korStoredText.h"

namespace kor {

namespace {

template <typename E>
struct EnumText {
  E value;
  const char* text;
};

const EnumText<AccountType> kAccountTypes[] = {
    {AccountTypeFTP, "AccountTypeFTP"},       {AccountTypeFTPS, "AccountTypeFTPS"},
    {AccountTypeSFTP, "AccountTypeSFTP"},     {AccountTypeS3, "AccountTypeS3"},
    {AccountTypeGoogleDocs, "AccountTypeGoogleDocs"}, {AccountTypeWebDAV, "AccountTypeWebDAV"},
};

const EnumText<ProtocolType> kProtocolTypes[] = {
    {ProtocolTypeFTP, "FTP"},
    {ProtocolTypeFTPSControlOnly, "FTPS - Control Only"},
    {ProtocolTypeFTPSControlData, "FTPS - Control + Data"},
    {ProtocolTypeFTPSImplicit, "FTPS - Implicit"},
    {ProtocolTypeSFTP, "SFTP"},
    {ProtocolTypeS3, "S3"},
    {ProtocolTypeGoogleDocs, "Google Docs"},
    {ProtocolTypeWebDAV, "WebDAV"},
};

const EnumText<ServerType> kServerTypes[] = {
    {ServerTypeAuto, "Auto"},
    {ServerTypeAIX, "AIX"},
    {ServerTypeAS400, "AS400"},
    {ServerTypeBS2000, "BS2000"},
    {ServerTypeFileNameOnly, "File Name Only"},
    {ServerTypeHP3000MPE, "HP3000 MPE"},
    {ServerTypeHP3000VeSoft, "HP3000/VeSoft Security"},
    {ServerTypeMVS, "MVS"},
    {ServerTypeOpenVMS, "OpenVMS"},
    {ServerTypeOS9000, "OS9000"},
    {ServerTypeStratusVOS, "Stratus VOS"},
    {ServerTypeTandemGuardian, "Tandem Guardian"},
    {ServerTypeTandemOSS, "Tandem OSS"},
    {ServerTypeUNIX, "UNIX"},
    {ServerTypeVShell, "VShell"},
    {ServerTypeMLSD, "MLSD"},
};

const EnumText<TransferType> kTransferTypes[] = {
    {TransferTypeBinary, "TransferTypeBinary"},
    {TransferTypeASCII, "TransferTypeASCII"},
};

const EnumText<FilterType> kFilterTypes[] = {
    {FilterTypeRemote, "FilterTypeRemote"},
    {FilterTypeLocal, "FilterTypeLocal"},
};

const EnumText<KeyFormat> kKeyFormats[] = {
    {KeyFormatOpenSSH, "KeyFormatOpenSSH"},
    {KeyFormatPutty, "KeyFormatPutty"},
};

const EnumText<AuthenticationType> kAuthenticationTypes[] = {
    {AuthenticationTypePassword, "AuthenticationTypePassword"},
    {AuthenticationTypePublicKey, "AuthenticationTypePublicKey"},
    {AuthenticationTypePasswordPublicKey, "AuthenticationTypePasswordPublicKey"},
};

const EnumText<ProxyType> kProxyTypes[] = {
    {ProxyTypeSOCKS4, "SOCKS4"},
    {ProxyTypeSOCKS4A, "SOCKS4A"},
    {ProxyTypeSOCKS5, "SOCKS5"},
    {ProxyTypeHTTP, "HTTP"},
    {ProxyTypeRelay, "Relay"},
    {ProxyTypeFTPUser, "FTP USER"},
    {ProxyTypeFTPSite, "FTP SITE"},
    {ProxyTypeFTPOpen, "FTP OPEN"},
    {ProxyTypeWindows, "Windows (Internet Explorer)"},
};

const EnumText<FileItemType> kFileItemTypes[] = {
    {FileItemTypeAccount, "FileItemTypeAccount"},
    {FileItemTypeUpDir, "FileItemTypeUpDir"},
    {FileItemTypeStatus, "FileItemTypeStatus"},
    {FileItemTypeDirectory, "FileItemTypeDirectory"},
    {FileItemTypeLink, "FileItemTypeLink"},
    {FileItemTypeLinkFile, "FileItemTypeLinkFile"},
    {FileItemTypeLinkDirectory, "FileItemTypeLinkDirectory"},
    {FileItemTypeFile, "FileItemTypeFile"},
};

// Writes the text of `value`; a value outside the table leaves the output unchanged.
template <typename E, size_t N>
bool WriteEnum(const EnumText<E> (&table)[N], E value, wxString& out) {
  for (const EnumText<E>& row : table) {
    if (row.value == value) {
      out = wxString::FromAscii(row.text);
      return true;
    }
  }
  return false;
}

// Whether `text` holds exactly the characters of the ASCII text `ascii`. Settings are read
// on every protocol call, so the table texts are compared in place rather than converted.
bool SameAsAscii(const wxString& text, const char* ascii) {
  const size_t length = strlen(ascii);
  if (text.length() != length) return false;
  size_t i = 0;
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++i) {
    if (*it != static_cast<wxUniChar>(static_cast<unsigned char>(ascii[i]))) return false;
  }
  return true;
}

// Sets `value` from the row whose text equals `text` exactly.
template <typename E, size_t N>
bool ReadEnum(const EnumText<E> (&table)[N], E& value, const wxString& text) {
  for (const EnumText<E>& row : table) {
    if (SameAsAscii(text, row.text)) {
      value = row.value;
      return true;
    }
  }
  return false;
}

}  // namespace

NetId NetCmdToNetId(NetCommand command) {
  switch (command) {
    case NetCmdCheckFeatures: return NetIdCheckFeatures;
    case NetCmdConnect: return NetIdConnect;
    case NetCmdClose: return NetIdClose;
    case NetCmdFolderDownload: return NetIdFolderDownload;
    case NetCmdFolderUpload: return NetIdFolderUpload;
    case NetCmdFileDownload: return NetIdFileDownload;
    case NetCmdFileUpload: return NetIdFileUpload;
    case NetCmdFileDelete: return NetIdFileDelete;
    case NetCmdFileCreate: return NetIdFileCreate;
    case NetCmdRename: return NetIdRename;
    case NetCmdFolderDelete: return NetIdFolderDelete;
    case NetCmdFolderCreate: return NetIdFolderCreate;
    case NetCmdChangePermissions: return NetIdChangePermissions;
    case NetCmdList: return NetIdList;
    case NetCmdLinkOpen: return NetIdLinkOpen;
    case NetCmdBatchDownload: return NetIdBatchDownload;
    case NetCmdBatchUpload: return NetIdBatchUpload;
    case NetCmdBatchDelete: return NetIdBatchDelete;
    case NetCmdFileRemoteCRC: return NetIdFileRemoteCRC;
    default: return NetIdStatus;  // idle, status, account data and setting, exit, unknown
  }
}

const NET_USER_DATA& NET_USER_DATA_DEFAULT() {
  static const NET_USER_DATA defaults;
  return defaults;
}

void ToString(bool value, wxString& out) { out = value ? "true" : "false"; }

bool FromString(bool& value, const wxString& text) {
  value = !text.IsSameAs("false", false);
  return true;
}

void ToString(int value, wxString& out) { out.Printf("%d", value); }

bool FromString(int& value, const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* begin = utf8.data();
  if (utf8.length() == 0 || !(begin[0] == '-' || begin[0] == '+' || (begin[0] >= '0' && begin[0] <= '9'))) {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(begin, &end, 10);
  if (errno != 0 || end != begin + utf8.length() || end == begin || parsed < INT_MIN || parsed > INT_MAX) {
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

void ToString(const wxString& value, wxString& out) { out = value; }

bool FromString(wxString& value, const wxString& text) {
  value = text;
  return true;
}

void ToString(const NetStringList& value, wxString& out) {
  out.clear();
  bool first = true;
  for (const wxString& item : value) {
    if (!first) out += '|';
    out += ToHexString(item);
    first = false;
  }
}

bool FromString(NetStringList& value, const wxString& text) {
  value.clear();
  for (const wxString& piece : SplitStoredText(text, '|')) {
    value.push_back(FromHexString(piece));
  }
  return true;
}

void ToString(const wxArrayString& value, wxString& out) { out = JoinHexTexts(value); }

bool FromString(wxArrayString& value, const wxString& text) {
  value.clear();
  for (const wxString& piece : SplitStoredText(text, '|')) value.push_back(FromHexString(piece));
  return true;
}

bool ReadLeadingNumber(const wxString& text, long long& value) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const char* p = utf8.data();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
  if (*digits < '0' || *digits > '9') return false;
  value = std::strtoll(p, nullptr, 10);  // clamped to the 64-bit range
  return true;
}

void ToString(AccountType value, wxString& out) { WriteEnum(kAccountTypes, value, out); }
bool FromString(AccountType& value, const wxString& text) { return ReadEnum(kAccountTypes, value, text); }

void ToString(ProtocolType value, wxString& out) { WriteEnum(kProtocolTypes, value, out); }
bool FromString(ProtocolType& value, const wxString& text) { return ReadEnum(kProtocolTypes, value, text); }

void ToString(ServerType value, wxString& out) {
  if (!WriteEnum(kServerTypes, value, out)) out = "Auto";
}
bool FromString(ServerType& value, const wxString& text) {
  if (!ReadEnum(kServerTypes, value, text)) value = ServerTypeAuto;
  return true;
}

void ToString(TransferType value, wxString& out) { WriteEnum(kTransferTypes, value, out); }
bool FromString(TransferType& value, const wxString& text) { return ReadEnum(kTransferTypes, value, text); }

void ToString(FilterType value, wxString& out) { WriteEnum(kFilterTypes, value, out); }
bool FromString(FilterType& value, const wxString& text) { return ReadEnum(kFilterTypes, value, text); }

void ToString(KeyFormat value, wxString& out) { WriteEnum(kKeyFormats, value, out); }
bool FromString(KeyFormat& value, const wxString& text) {
  value = text == "KeyFormatPutty" ? KeyFormatPutty : KeyFormatOpenSSH;
  return true;
}

void ToString(AuthenticationType value, wxString& out) { WriteEnum(kAuthenticationTypes, value, out); }
bool FromString(AuthenticationType& value, const wxString& text) {
  return ReadEnum(kAuthenticationTypes, value, text);
}

void ToString(ProxyType value, wxString& out) { WriteEnum(kProxyTypes, value, out); }
bool FromString(ProxyType& value, const wxString& text) { return ReadEnum(kProxyTypes, value, text); }

void ToString(FileItemType value, wxString& out) { WriteEnum(kFileItemTypes, value, out); }
bool FromString(FileItemType& value, const wxString& text) { return ReadEnum(kFileItemTypes, value, text); }

}  // namespace kor
