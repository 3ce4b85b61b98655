// Tag files as ctags writes them: one tag a line, name, tab, file, tab, address; the address a
// 1-based line number or a search pattern followed by ;" and tab-separated fields.
#include "qmCtagsTags.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <string>

namespace {

constexpr size_t kTagBlock = 1024;

// UTF-8 as the tag file should be; bytes that are not UTF-8 are taken one character each, so
// that a tag line written from a file in another encoding still names its file and text.
wxString CtagsDecode(const std::string& bytes) {
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  if (text.empty() && !bytes.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

std::string CtagsEncode(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

// Calls `line` with each LF-ended line of `path` (its CR before the LF removed), read in blocks;
// `keep(prefix)` says, from the line's first bytes, whether the line is wanted at all: a line
// that is not is skipped to its LF without being kept. False when the file does not open.
// With `lastLine`, text after the last LF is a line too (a source file), else not (a tag file).
template <class Keep, class Line>
bool CtagsEachLine(const wxString& path, size_t decideAfter, bool lastLine, Keep keep, Line line) {
  wxLogNull quiet;
  wxFile file;
  if (!wxFile::Exists(path) || !file.Open(path, wxFile::read)) return false;
  std::string current;
  bool skipping = false;
  bool decided = false;
  char block[kTagBlock];
  for (;;) {
    const ssize_t n = file.Read(block, sizeof block);
    if (n <= 0) break;
    size_t at = 0;
    while (at < size_t(n)) {
      const char* lf = static_cast<const char*>(memchr(block + at, '\n', size_t(n) - at));
      const size_t end = lf ? size_t(lf - block) : size_t(n);
      if (!skipping) {
        current.append(block + at, end - at);
        if (!decided && current.size() >= decideAfter) {
          decided = true;
          skipping = !keep(current);
          if (skipping) current.clear();
        }
      }
      if (!lf) break;
      if (!skipping && (decided || keep(current))) {
        if (!current.empty() && current.back() == '\r') current.pop_back();
        if (!line(current)) return true;
      }
      current.clear();
      skipping = decided = false;
      at = end + 1;
    }
  }
  if (lastLine && !skipping && !current.empty() && (decided || keep(current))) {
    if (current.back() == '\r') current.pop_back();
    line(current);
  }
  return true;
}

// The first "/;" of the address that ends the pattern (not an escaped slash of its text).
size_t CtagsPatternEnd(const wxString& address) {
  for (size_t k = address.find("/;"); k != wxString::npos; k = address.find("/;", k + 1)) {
    size_t slashes = 0;
    for (size_t b = k; b > 0 && address[b - 1] == '\\'; --b) ++slashes;
    if (slashes % 2 == 0) return k;
  }
  return wxString::npos;
}

bool CtagsLeadingNumber(const wxString& text, long long& value) {
  size_t digits = 0;
  while (digits < text.length() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 18) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) value = value * 10 + (text[i] - '0');
  return true;
}

}  // namespace

bool qmCtagsReadMatches(const wxString& tagFile, const wxString& symbolWithTab, std::vector<wxString>& lines,
                        std::vector<wxString>& numbers) {
  const std::string key = CtagsEncode(symbolWithTab);
  unsigned long number = 0;
  lines.clear();
  numbers.clear();
  // Every line is counted when its first bytes are seen; only those that begin with the key
  // are kept.
  return CtagsEachLine(
      tagFile, key.size(), false,
      [&](const std::string& start) {
        ++number;
        if (start.compare(0, key.size(), key) == 0) return true;
        return false;
      },
      [&](const std::string& text) {
        if (text.size() >= key.size()) {
          lines.push_back(CtagsDecode(text));
          numbers.push_back(wxString::Format("%lu", number));
        }
        return true;
      });
}

bool qmCtagsSplitTagLine(const wxString& line, qmCtagsAddress& out) {
  out = qmCtagsAddress();
  const size_t first = line.find('\t');
  if (first == wxString::npos) return false;
  const size_t second = line.find('\t', first + 1);
  if (second == wxString::npos) return false;
  out.file = line.substr(first + 1, second - first - 1);
  const wxString address = line.substr(second + 1);
  out.hadAddress = !address.empty();
  if (address.empty()) return true;
  long long number = 0;
  if (CtagsLeadingNumber(address, number)) {
    out.hasLine = true;
    out.line = number;
    out.text = address;
    return true;
  }
  out.isPattern = true;
  size_t cut = CtagsPatternEnd(address);
  wxString pattern;
  if (cut != wxString::npos) {
    pattern = address.substr(0, cut);
    // The fields after ;" : a "line:" field gives the line without a search.
    wxString fields = address.substr(cut + 2);
    if (fields.StartsWith("\"")) fields = fields.substr(1);
    size_t at = 0;
    while (at < fields.length()) {
      size_t tab = fields.find('\t', at);
      if (tab == wxString::npos) tab = fields.length();
      const wxString field = fields.substr(at, tab - at);
      if (field.StartsWith("line:") && CtagsLeadingNumber(field.substr(5), number)) {
        out.hasLine = true;
        out.line = number;
      }
      at = tab + 1;
    }
  } else {
    // A tag file without fields ends the pattern with its closing slash.
    pattern = address;
    if (pattern.length() > 1 && pattern.EndsWith("/") && !pattern.EndsWith("\\/")) pattern.RemoveLast();
  }
  if (pattern.StartsWith("/^")) {
    pattern = pattern.substr(2);
    out.anchoredStart = true;
  } else if (pattern.StartsWith("/")) {
    pattern = pattern.substr(1);
  }
  if (pattern.EndsWith("$") && !pattern.EndsWith("\\$")) {
    pattern.RemoveLast();
    out.anchoredEnd = true;
  }
  pattern.Replace("\\/", "/");
  pattern.Replace("\\\\", "\\");
  out.text = pattern;
  return true;
}

namespace {

class CtagsPlainSearch : public qmCtagsPatternSearch {
 public:
  long long FindLine(const wxString& file, const qmCtagsAddress& tag) override {
    const std::string pattern = CtagsEncode(tag.text);
    if (pattern.empty()) return -1;
    long long number = -1;
    long long found = -1;
    const auto matches = [&](const std::string& text) {
      if (text.size() < pattern.size()) return false;
      if (tag.anchoredStart && tag.anchoredEnd) return text == pattern;
      if (tag.anchoredStart) return text.compare(0, pattern.size(), pattern) == 0;
      if (tag.anchoredEnd) return text.compare(text.size() - pattern.size(), pattern.size(), pattern) == 0;
      return text.find(pattern) != std::string::npos;
    };
    const bool opened = CtagsEachLine(
        file, 0, true, [&](const std::string&) { return true; },
        [&](const std::string& text) {
          ++number;
          if (!matches(text)) return true;
          found = number;
          return false;
        });
    return opened ? found : -1;
  }
};

}  // namespace

qmCtagsPatternSearch& qmCtagsPatternSearch::Default() {
  static CtagsPlainSearch search;
  return search;
}
