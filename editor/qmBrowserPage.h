// The page of a document's browser view: the text of its working file decoded with the
// document's encoding, and the base address that relative links of the page resolve against.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <wx/string.h>

#include "EncodingLookup.h"

namespace korThemes {
class Theme;
}

// How much of a working file the browser view reads: beyond it the page shows the beginning of
// the file only, so that turning the view on for a file of gigabytes neither reads it whole nor
// hands the web engine more than it can lay out.
const long long qmBrowserPageLimit = 16LL << 20;

struct qmBrowserPage {
  std::string utf8;        // the page as UTF-8; bytes that are no character become U+FFFD
  bool truncated = false;  // the file went on beyond the limit
};

// Reads the page through `read(buffer, size)` (bytes given, 0 at the end, -1 on failure) and
// decodes it from `encoding`, at most `limit` bytes of it, cut at a character boundary. A read
// failure or an encoding without a converter gives what was decoded before it (nothing at worst).
qmBrowserPage qmReadBrowserPage(qmFileEncoding encoding, const std::function<long long(char*, size_t)>& read,
                                long long limit = qmBrowserPageLimit);

// The base address of the page of the file at `path`: its file address, with every blank as
// "%20" (and every other character that an address cannot hold as it stands, such as "#" or "%",
// escaped the same way); empty for a document without a file of its own (no absolute path).
wxString qmBrowserBaseAddress(const wxString& path);

// Whether the page is the text itself read as HTML: a file named as a web page (".html" or
// ".htm", in any case) or a text that begins with markup ("<" after blanks and a byte-order
// mark). Any other text is no web page: read as HTML, its "<" would open elements that never
// close, which hides the text behind them and nests them ever deeper (WebKit then takes close to
// a minute to lay out 4 MB of licence texts). It is shown as it stands (qmBrowserTextPage).
bool qmBrowserPageIsMarkup(const wxString& path, const std::string& utf8);

// How a zero byte of the text shows in the browser view: as U+2400 (the symbol for NUL), which
// the web view draws as it draws the other control characters (the font's sign for one, a box
// where it has none). Its HTML parser would drop the zero byte itself from the text, and U+FFFD
// is what a byte that is no character becomes when the file is decoded.
const char qmBrowserZeroByteSign[] = "\xe2\x90\x80";

// The user's page `utf8` with every zero byte as qmBrowserZeroByteSign, everything else as it is.
std::string qmBrowserMarkupPage(std::string utf8);

// A page showing the UTF-8 text `utf8` as it stands, as a browser shows a plain text file: one
// preformatted block whose long lines wrap, with "&", "<" and ">" written as character
// references and a zero byte as qmBrowserZeroByteSign. The
// page is the editor's own, so it takes the text and background colours of `theme`, as the text
// control does; without a theme the web view's own (black on white, the control's too).
std::string qmBrowserTextPage(const std::string& utf8, const korThemes::Theme* theme);

// The script that gives a text page shown already the text and background colours of `theme`
// (after a theme switch); empty without a theme.
std::string qmBrowserTextPageThemeScript(const korThemes::Theme* theme);
