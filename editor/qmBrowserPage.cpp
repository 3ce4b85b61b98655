#include "qmBrowserPage.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <wx/filename.h>

#include "Theme.h"
#include "UnicodeConverter.h"

qmBrowserPage qmReadBrowserPage(qmFileEncoding encoding, const std::function<long long(char*, size_t)>& read,
                                long long limit) {
  qmBrowserPage page;
  if (!read) return page;
  try {
    qmStreamConverter converter(encoding, qmENCODING_UTF8);
    // One byte of any encoding becomes at most four of UTF-8.
    const size_t block = 1 << 20;
    std::vector<char> buffer(block), converted(4 * block + 16);
    long long left = std::max(limit, 0LL);
    for (;;) {
      const size_t want = size_t(std::min<long long>(left, (long long)block));
      long long got = 0;
      if (want > 0) {
        got = read(buffer.data(), want);
        if (got < 0) break;
      } else {
        // The limit is reached: the page is cut there unless the file ends with it.
        char probe;
        page.truncated = read(&probe, 1) > 0;
        if (page.truncated) break;  // a character the limit cut stays out of the page
      }
      const bool last = got == 0;
      long long consumed = 0, produced = 0;
      if (!converter.Convert(buffer.data(), buffer.data() + got, converted.data(),
                             converted.data() + converted.size(), last, consumed, produced))
        break;
      page.utf8.append(converted.data(), size_t(produced));
      if (last) break;
      left -= got;
    }
  } catch (const std::exception&) {
    // No converter for the encoding, or no memory: what was decoded so far.
  }
  return page;
}

wxString qmBrowserBaseAddress(const wxString& path) {
  const wxFileName name(path);
  if (path.empty() || !name.IsAbsolute()) return wxString();
  return wxFileName::FileNameToURL(name);
}

bool qmBrowserPageIsMarkup(const wxString& path, const std::string& utf8) {
  const wxString ext = wxFileName(path).GetExt().Lower();
  if (ext == "html" || ext == "htm") return true;
  size_t at = utf8.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
  while (at < utf8.size() && (utf8[at] == ' ' || utf8[at] == '\t' || utf8[at] == '\n' || utf8[at] == '\r' || utf8[at] == '\f'))
    ++at;
  return at < utf8.size() && utf8[at] == '<';
}

std::string qmBrowserMarkupPage(std::string utf8) {
  size_t at = utf8.find('\0');
  if (at == std::string::npos) return utf8;
  std::string page;
  page.reserve(utf8.size() + 16);
  size_t from = 0;
  for (; at != std::string::npos; from = at + 1, at = utf8.find('\0', from)) {
    page.append(utf8, from, at - from);
    page += qmBrowserZeroByteSign;
  }
  page.append(utf8, from, std::string::npos);
  return page;
}

std::string qmBrowserTextPageThemeScript(const korThemes::Theme* theme) {
  if (!theme) return std::string();
  const korThemes::ColorBgFg& text = theme->editor.plainText;
  return "document.documentElement.style.color = '" + text.foreground.GetString() +
         "'; document.documentElement.style.backgroundColor = '" + text.background.GetString() + "';";
}

std::string qmBrowserTextPage(const std::string& utf8, const korThemes::Theme* theme) {
  static const char start[] = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">";
  // A line break right after the block's start is dropped by the HTML parser: this one, so
  // that a text beginning with an empty line keeps it.
  static const char body[] =
      "</head><body><pre style=\"word-wrap: break-word; white-space: pre-wrap;\">\n";
  static const char tail[] = "</pre></body></html>";
  // The root element's background is the whole canvas's, also below a short text.
  std::string colours;
  if (theme) {
    const korThemes::ColorBgFg& text = theme->editor.plainText;
    colours = "<style>html { color: " + text.foreground.GetString() + "; background-color: " +
              text.background.GetString() + "; }</style>";
  }
  const std::string head = start + colours + body;
  std::string page;
  page.reserve(head.size() + utf8.size() + utf8.size() / 16 + sizeof tail);
  page += head;
  for (char c : utf8) {
    switch (c) {
      case '&': page += "&amp;"; break;
      case '<': page += "&lt;"; break;
      case '>': page += "&gt;"; break;
      case '\0': page += qmBrowserZeroByteSign; break;
      default: page += c;
    }
  }
  page += tail;
  return page;
}
