// The results of a sort run and its sorted outputs.
#include "qmSortResults.h"

#include <cwchar>

#include <wx/ffile.h>
#include <wx/intl.h>

namespace {

struct SortResultsMarker {
  const char* text;
  const char* message;  // shown for it
  bool sort;
  bool success;
};

// Searched in order, and the first marker found in a line decides. The sort messages keep their
// colon because the document's name is appended to them; the merge messages stand alone.
const SortResultsMarker kSortResultsMarkers[] = {
    {"SORT SUCCESSFUL:", "SORT SUCCESSFUL:", true, true},
    {"SORT FAILURE:", "SORT FAILURE:", true, false},
    {"MERGE SUCCESSFUL:", "MERGE SUCCESSFUL", false, true},
    {"MERGE FAILURE:", "MERGE FAILURE", false, false},
};

}  // namespace

qmSortResults qmReadSortResults(const wxString& text, const qmSortEntryList& entries,
                                const std::function<wxString(size_t)>& fileNameOf) {
  qmSortResults results;
  size_t from = 0;
  while (from < text.length()) {
    size_t end = text.find('\n', from);
    if (end == wxString::npos) end = text.length();
    wxString line = text.Mid(from, end - from);
    // After a last line without a line feed this passes the end of the text and stops the loop.
    from = end + 1;
    if (line.EndsWith("\r")) line.RemoveLast();
    wxString out = line;
    for (const SortResultsMarker& m : kSortResultsMarkers) {
      const wxString marker = wxString::FromUTF8(m.text);
      // The marker may stand anywhere in the line; whatever precedes it is left out of the
      // message.
      const int at = line.Find(marker);
      if (at == wxNOT_FOUND) continue;
      // The argument starts after the blank that follows the marker.
      wxString argument = line.Mid(size_t(at) + marker.length() + 1);
      argument.Trim(true).Trim(false);
      out = wxGetTranslation(wxString::FromUTF8(m.message));
      if (m.sort) {
        for (size_t k = 0; k < entries.size(); ++k) {
          if (entries[k].second.fileName != argument) continue;
          out << ' ' << (fileNameOf ? fileNameOf(k) : wxString());
          // A path reported twice enters its index twice; qmSortRun::Finish puts each document
          // back once.
          if (m.success) results.succeeded.push_back(k);
          break;
        }
      } else {
        results.mergePath = argument;
        results.mergeSucceeded = m.success;
      }
      break;
    }
    // Blank lines are dropped, so the separator below only ever stands between two lines with
    // text.
    if (out.empty()) continue;
    if (!results.message.empty()) results.message << '\n';
    results.message << out;
  }
  return results;
}

qmSortResults qmReadSortResultsFile(const wxString& path, const qmSortEntryList& entries,
                                    const std::function<wxString(size_t)>& fileNameOf) {
  wxFFile file;
  wxString text;
  if (!wxFileExists(path) || !file.Open(path, "rb")) return qmSortResults();
  std::string raw;
  char buffer[65536];
  for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) raw.append(buffer, n);
  if (raw.size() >= 2 && (unsigned char)raw[0] == 0xFF && (unsigned char)raw[1] == 0xFE) {
    text = wxString(raw.data() + 2, wxMBConvUTF16LE(), raw.size() - 2);
  } else if (raw.size() >= 2 && (unsigned char)raw[0] == 0xFE && (unsigned char)raw[1] == 0xFF) {
    text = wxString(raw.data() + 2, wxMBConvUTF16BE(), raw.size() - 2);
  } else {
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    text = wxString::FromUTF8(raw.data(), raw.size());
  }
  return qmReadSortResults(text, entries, fileNameOf);
}

qmSortPutBack qmSortPutBackMode(long long size, bool selection) {
  // The limit itself still counts as undoable: 104857600 bytes are replaced, while 104857601 are
  // copied for a whole file and refused for a selection.
  if (size >= 0 && size <= qmSORT_UNDO_LIMIT) return qmSortPutBack::Replace;
  return selection ? qmSortPutBack::Refuse : qmSortPutBack::Copy;
}

// With type 2 and an added terminator, "b\r\na\r\n" shrinks from 6 characters to the 4 of
// "b\ra\r", and taking off the last "\r" leaves 3.
size_t qmSortOutputLength(wchar_t* text, size_t length, int lineTerminatorType, bool newlineAdded) {
  if (lineTerminatorType == 2) {
    // The write index never overtakes the read index, which is what lets the text be rewritten in
    // its own buffer. A lone CR or LF is kept as it is.
    size_t w = 0;
    for (size_t r = 0; r < length; ++r) {
      if (text[r] == L'\r' && r + 1 < length && text[r + 1] == L'\n') {
        text[w++] = L'\r';
        ++r;
        continue;
      }
      text[w++] = text[r];
    }
    length = w;
  }
  if (!newlineAdded) return length;
  // Type 0 ends lines with CR LF, 2 with CR and any other value with LF. Pairs were already folded
  // above for type 2, so a single CR is the right thing to look for.
  const std::wstring eol = lineTerminatorType == 0 ? L"\r\n" : lineTerminatorType == 2 ? L"\r" : L"\n";
  // Takes off one terminator at most, so empty lines at the end of the text survive; the length
  // test keeps the comparison from starting before the buffer.
  if (length >= eol.size() && std::wmemcmp(text + length - eol.size(), eol.data(), eol.size()) == 0)
    length -= eol.size();
  return length;
}
