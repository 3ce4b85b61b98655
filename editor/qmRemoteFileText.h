// The text forms a remote file is named by when it is stored between runs or handed to the
// main window, and the size line of a remote entry's tooltip.
#pragma once
#include <wx/string.h>

// What opening a remote file text asks for.
struct qmRemoteFileRequest {
  enum Kind {
    none,      // nothing: an empty account or address
    download,  // a download of `path` for `account`
    lookup,    // the remote tree looks the whole text up among the accounts
  };
  Kind kind = none;
  wxString account;
  wxString path;
};

// "account|address" (the address an "ftp://" or "sftp://" address or a remote path; only its
// path, qmRemoteAddressPath, is downloaded), "KORNET::account::path", or anything else for the tree's lookup. The
// account and path only ever name a download: a text is never taken for a local file.
qmRemoteFileRequest qmParseRemoteFileText(const wxString& text);

// Whether a stored name is a remote file's text rather than a local path: an "ftp://", "ftps://"
// or "sftp://" address anywhere in it, or a relative text that names a download
// ("account|path", "KORNET::account::path"). A full local path is never remote for its "|".
bool qmIsRemoteFileText(const wxString& text);

// Whether a name that may as well be a local file's name relative to a folder (an entry of a
// project file, a file of the command line) is a remote file's: an "ftp://", "ftps://" or
// "sftp://" address anywhere in it, or an account and a remote file's full path ("account|/path",
// "KORNET::account::/path"). A relative name whose part after its "|" is no full path or address
// ("notes|old.txt", "acct|sub/x.c") is a local file's, as is every full local path.
bool qmNamesRemoteFile(const wxString& name);

// The remote path an address names: of an "ftp://" or "sftp://" address everything after its
// host and port, percent-decoded; a bare remote path is the file's name on the server as it
// stands ("%41", "#" and "?" in it are part of the name).
wxString qmRemoteAddressPath(const wxString& address);

// The size line's value: up to 1023 bytes the number and "bytes", above that the size with one
// decimal in 1024-based units.
wxString qmRemoteEntrySizeText(long long size);
