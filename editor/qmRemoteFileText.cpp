#include "qmRemoteFileText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/uri.h>

namespace {

const wxString kRemoteTextEnginePrefix = "KORNET::";

qmRemoteFileRequest RemoteTextDownload(const wxString& account, const wxString& address) {
  qmRemoteFileRequest request;
  if (account.empty() || address.empty()) return request;
  request.path = qmRemoteAddressPath(address);
  if (request.path.empty()) return request;
  request.kind = qmRemoteFileRequest::download;
  request.account = account;
  return request;
}

// An "ftp://", "ftps://" or "sftp://" address anywhere in the text.
bool RemoteTextHasAddress(const wxString& text) {
  const wxString lower = text.Lower();
  return lower.Contains("ftp://") || lower.Contains("sftp://") || lower.Contains("ftps://");
}

}  // namespace

wxString qmRemoteAddressPath(const wxString& address) {
  const wxString lower = address.Left(7).Lower();
  const size_t scheme = lower.StartsWith("ftp://")                                 ? 3
                        : lower.StartsWith("sftp://") || lower.StartsWith("ftps://") ? 4
                                                                                     : wxString::npos;
  if (scheme == wxString::npos) return address;
  // Everything after the host and port is the path: a remote file's name may hold "#" or "?",
  // which are no fragment or query here.
  const size_t pathStart = address.find('/', scheme + 3);
  if (pathStart == wxString::npos) return wxString();
  const wxString escaped = address.Mid(pathStart);
  // A "%" that starts no escape, or escapes that make no UTF-8 text, leave the path as written.
  const wxString decoded = wxURI::Unescape(escaped);
  return decoded.empty() ? escaped : decoded;
}

qmRemoteFileRequest qmParseRemoteFileText(const wxString& text) {
  const int bar = text.Find('|');
  if (bar != wxNOT_FOUND) return RemoteTextDownload(text.Left(bar), text.Mid(bar + 1));
  if (text.StartsWith(kRemoteTextEnginePrefix)) {
    const wxString rest = text.Mid(kRemoteTextEnginePrefix.length());
    const size_t split = rest.find("::");
    if (split != wxString::npos) return RemoteTextDownload(rest.Left(split), rest.Mid(split + 2));
  }
  qmRemoteFileRequest request;
  if (!text.empty()) {
    request.kind = qmRemoteFileRequest::lookup;
    request.path = text;
  }
  return request;
}

bool qmIsRemoteFileText(const wxString& text) {
  if (RemoteTextHasAddress(text)) return true;
  return !wxIsAbsolutePath(text) && qmParseRemoteFileText(text).kind == qmRemoteFileRequest::download;
}

bool qmNamesRemoteFile(const wxString& name) {
  if (RemoteTextHasAddress(name)) return true;
  if (wxIsAbsolutePath(name)) return false;
  const qmRemoteFileRequest request = qmParseRemoteFileText(name);
  return request.kind == qmRemoteFileRequest::download && request.path.StartsWith("/");
}

wxString qmRemoteEntrySizeText(long long size) {
  if (size > 1023) return wxFileName::GetHumanReadableSize(wxULongLong(size), wxEmptyString, 1, wxSIZE_CONV_TRADITIONAL);
  return wxString::Format("%lld ", size) + _("bytes");
}
