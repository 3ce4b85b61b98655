#include "qmBrowserPage.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <wx/filename.h>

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
