// Remote paths by server type: separators, absolute paths, splitting a path into directory
// and name, Tandem Guardian names and relative paths.
#pragma once

#include <wx/string.h>

#include "NetTypes.h"

namespace kor {

// `text` beginning with exactly one copy of the first character of `c` (a leading run
// collapses); "/" when both are empty.
wxString FixLeadingCharacter(const wxString& c, const wxString& text);
// `text` ending with the first character of `c` (a trailing run stays); "/" when both are empty.
wxString FixTrailingCharacter(const wxString& c, const wxString& text);

// The protocol's default port: "990" implicit FTPS, "22" SFTP, "21" otherwise.
wxString GetProtocolPort(ProtocolType protocol);

// Whether the path is absolute on a server of that type.
bool IsFullFTPPath(ServerType serverType, const wxString& path);

// Percent-decodes the path and splits it by the server type's rules. Some rules leave some
// outputs untouched; `wholeName` is set when the path was kept whole as the name.
void SplitFTPPath(const wxString& path, ServerType serverType, wxString& directory, wxString& name,
                  bool& wholeName);
// The same rules on a path as the server names it: "%41" in it stays three characters.
void SplitPlainFTPPath(const wxString& path, ServerType serverType, wxString& directory, wxString& name,
                       bool& wholeName);
// Splits the path component of a URL with SplitFTPPath; false when the URL cannot be parsed.
bool SplitFTPUrl(const wxString& url, ServerType serverType, wxString& directory, wxString& name,
                 bool& wholeName);

// Splits a Tandem Guardian name into its parts; the outputs are assigned, never cleared.
void ParseTandemGuardianPath(const wxString& path, wxString& system, wxString& volume,
                             wxString& subvolume, wxString& file);

// Joins a base directory and a relative path, going up one level per "../".
wxString ParseRelativePath(const wxString& base, const wxString& relative);

// The text without every "/" at its start and then every "/" at its end.
wxString StripSurroundingSlashes(const wxString& text);

// Percent-decoding and URL-escaping of the UTF-8 bytes of a text. UnescapeUrlText gives the
// text back as it was when the decoded bytes are no UTF-8 text; DecodeUrlText is false then.
wxString UnescapeUrlText(const wxString& text);
bool DecodeUrlText(const wxString& text, wxString& decoded);
wxString EscapeUrlText(const wxString& text);
// A plain path as a URL's path: the bytes a URL cannot hold as they stand (controls, space,
// "%", "#", "?" and every byte of a non-ASCII character) escaped, separators kept.
wxString EscapeUrlPath(const wxString& path);

// The parts of a URL as written (escapes kept); empty when the URL has no such part.
struct UrlParts {
  wxString scheme;
  wxString user;
  wxString host;
  wxString port;
  wxString path;
};
// Parses a URL (any scheme; spaces allowed); false when it is malformed or has no host.
bool ParseUrlParts(const wxString& url, UrlParts& parts);

}  // namespace kor
