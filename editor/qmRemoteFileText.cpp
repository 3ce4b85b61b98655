#include "qmRemoteFileText.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/uri.h>

namespace {

const wxString kRemoteTextEnginePrefix = "KORNET::";

// The path part of an address; a bare remote path is its own path.
wxString RemoteTextAddressPath(const wxString& address) {
  const wxURI uri(address);
  return wxURI::Unescape(uri.GetPath());
}

qmRemoteFileRequest RemoteTextDownload(const wxString& account, const wxString& address) {
  qmRemoteFileRequest request;
  if (account.empty() || address.empty()) return request;
  request.path = RemoteTextAddressPath(address);
  if (request.path.empty()) return request;
  request.kind = qmRemoteFileRequest::download;
  request.account = account;
  return request;
}

}  // namespace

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

wxString qmRemoteEntrySizeText(long long size) {
  if (size > 1023) return wxFileName::GetHumanReadableSize(wxULongLong(size), wxEmptyString, 1, wxSIZE_CONV_TRADITIONAL);
  return wxString::Format("%lld ", size) + _("bytes");
}
