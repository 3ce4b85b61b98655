// The 8-bit file scanner: blocks of 60,000 bytes, line bookkeeping, plain and legacy/Unix
// matching, and the reports of found lines, lines without a match, list lines and
// function-group records.
#include "qmFindScan.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include <wx/intl.h>

#include "UnicodeConverter.h"
#include "qmLegacyREFind.h"

bool qmMemoryScanSource::Seek(int64_t position) {
  if (position < 0) return false;
  position_ = std::min<int64_t>(position, int64_t(text_.size()));
  return true;
}

int64_t qmMemoryScanSource::Read(char* buffer, int64_t count) {
  const int64_t n = std::min<int64_t>(count, int64_t(text_.size()) - position_);
  if (n <= 0) return 0;
  std::memcpy(buffer, text_.data() + position_, size_t(n));
  position_ += n;
  return n;
}

namespace {

const int64_t kBlock = 60000;
const int64_t kLineWrap = 63999;
const int32_t kMaxMatch = 59999;
const unsigned char CR = 13, LF = 10;

bool IsWordByte(unsigned char c) { return c >= 0x80 || c == '_' || std::isalnum(c); }

class Scanner {
 public:
  Scanner(qmFileScanHost& h, qmScanSource& s, const wxString& p, FINDSTRUCT& r)
      : host(h), source(s), path(p), req(r) {}

  int64_t Run(int64_t start, int64_t end) {
    using namespace qmFindBit;
    req.lineNumber = 0;
    regex = req.HasFlag(Regex) && req.regexType != 0 && req.findExp && req.findExpCount;
    foldCase = !req.HasFlag(MatchCase);
    utf8 = req.encoding == qmENCODING_UTF8;
    // In UTF-8 and double-byte text only ASCII letters fold: other bytes are parts of characters.
    asciiFold = utf8 || GetMaxCharSize(req.encoding) > 1;
    for (int c = 0; c < 256; ++c) fold[c] = static_cast<unsigned char>(foldCase ? FoldChar(c, asciiFold) : c);
    if (!regex) {
      find = req.GetMBFindString();
      for (char& c : find) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
      if (find.empty()) return 0;
    } else {
      active = 0;
      while (active < req.findExpCount && req.findExp[active].type != RE_END) ++active;
      ResetREStruct(state, req.findExp, std::min(req.findExpCount, active + 1), true);
    }
    base = (req.HasFlag(ToOutputWindow) || req.HasFlag(ListChangedFiles)) ? qmOUTTYPE_WINDOW : qmOUTTYPE_EDIT;
    listLines = req.HasFlag(ListLines);
    noFiles = req.HasFlag(ListFilesWithout);
    records = req.HasFlag(FunctionGroupRecords);
    nonMatching = req.HasFlag(ListNonMatchingLines);
    wholeWord = req.HasFlag(WholeWord);
    columnSearch = req.HasFlag(ColumnSearch);
    convertedBreaks = req.HasFlag(LineBreaksConverted);
    wideFind = req.GetUnicodeFindString();
    scanStart = std::max<int64_t>(start, 0);
    stopAt = end == INT64_MAX ? INT64_MAX : end + 1;

    // The byte before the start decides whether the start is a line start.
    prevByte = ' ';
    havePrev = false;
    if (scanStart > 0 && source.Seek(scanStart - 1)) {
      char b;
      if (source.Read(&b, 1) == 1) {
        prevByte = static_cast<unsigned char>(b);
        havePrev = true;
      }
    }
    if (!source.Seek(scanStart)) return Finish();
    winPos = scanStart;
    lineStartPos = scanStart;
    std::vector<char> block(size_t(kBlock) + 1, 0);
    bool last = false;
    for (;;) {
      if (host.CheckAbort()) return matches;  // no summary, no counters
      Compact();
      if (!last) {
        const int64_t n = source.Read(block.data(), source.IsMemory() ? std::min<int64_t>(kBlock, LLONG_MAX) : kBlock);
        if (n <= 0) last = true;
        else win.append(block.data(), size_t(n));
        if (source.IsMemory()) {
          // The whole range is one block.
          int64_t m;
          while ((m = source.Read(block.data(), kBlock)) > 0) win.append(block.data(), size_t(m));
          last = true;
        }
      }
      if (!Process(last)) {  // stopped at the end position
        req.lineNumber += lineNo - 1;
        return matches;
      }
      if (last) break;
    }
    return Finish();
  }

 private:
  unsigned char At(int64_t idx) const {
    if (idx >= 0) return static_cast<unsigned char>(win[size_t(idx)]);
    return prevByte;
  }
  int64_t WrappedStart(int64_t pos) const {
    return lineStartPos + ((pos - lineStartPos) / kLineWrap) * kLineWrap;
  }
  void Compact() {
    const int64_t pos = winPos + int64_t(i);
    int64_t keep = std::min(pos, WrappedStart(pos)) - 1 - winPos;  // one byte for word tests
    if (keep <= 0) return;
    prevByte = static_cast<unsigned char>(win[size_t(keep - 1)]);
    win.erase(0, size_t(keep));
    winPos += keep;
    i -= size_t(keep);
  }
  wxString Text(int64_t fromPos, int64_t toPos) const {
    if (toPos < fromPos) toPos = fromPos;
    // Line texts are reported in the encoding of the scanned text.
    const std::string bytes = win.substr(size_t(fromPos - winPos), size_t(toPos - fromPos));
    std::wstring text = ToUnicode(bytes, req.encoding);
    if (text.empty() && !bytes.empty()) text = wxString::FromUTF8Unchecked(bytes.data(), bytes.size()).ToStdWstring();
    return wxString(text);
  }

  // Plain or expression attempt at index k: the length, -1 none, -2 more data needed.
  int32_t Attempt(size_t k, bool last) {
    const size_t n = win.size();
    if (!regex) {
      const size_t len = find.size();
      for (size_t j = 0; j < len; ++j) {
        if (k + j >= n) return last ? -1 : -2;
        if (fold[static_cast<unsigned char>(win[k + j])] != static_cast<unsigned char>(find[j])) return -1;
      }
      return int32_t(len);
    }
    const bool atLineStart = (winPos + int64_t(k) == 0) || At(int64_t(k) - 1) == LF ||
                             (winPos + int64_t(k) == scanStart && !havePrev);
    return MatchAt(win.data(), int64_t(n), int64_t(k), state, atLineStart, foldCase, asciiFold, last, kMaxMatch);
  }

  bool Candidate(unsigned char c, size_t k) const {
    if (utf8 && (c & 0xC0) == 0x80) return false;  // a match starts on a character boundary
    if (!regex) return fold[c] == static_cast<unsigned char>(find[0]);
    const findExpStructTag& first = req.findExp[0];
    if (first.type == RE_CHAR) return fold[c] == uint32_t(first.value);
    if (first.type == RE_BOL) return winPos + int64_t(k) == 0 || At(int64_t(k) - 1) == LF ||
                                     (winPos + int64_t(k) == scanStart && !havePrev);
    return true;
  }

  bool ColumnsAllow(size_t k, int32_t length) const {
    int32_t col = column;
    for (int32_t j = 0; j < length; ++j) {
      const unsigned char c = At(int64_t(k) + j);
      if (c == CR || c == LF) col = 0;
      else if (c == '\t') col = (col / 8 + 1) * 8;
      else ++col;
      if (c == CR || c == LF) continue;
      if (col <= req.startColumn || (req.endColumn != -1 && col > req.endColumn)) return false;
    }
    return true;
  }

  void Header() {
    if (matches != 0 || listLines || noFiles || records || nonMatching) return;
    for (const wxString& l : host.ExtOut(qmOUT_HEADER, 0, path, wideFind, wxString(), 0, 0))
      host.SendLine(wxString(), l, -1, 0, 0, base + 1);
  }

  void Report(int64_t textEndPos, int64_t reportedLine) {
    if (noFiles) return;
    const int64_t first = WrappedStart(textEndPos);
    const wxString text = Text(first, textEndPos);
    const int col = int(std::max<int64_t>(0, matchStartPos - first));
    if (records) {
      FUNCTION_GROUP_RESULT r;
      r.groupName = host.FunctionListSwitch() ? req.group.name : wxGetTranslation("Function");
      if (regex && matchStartPos >= winPos) {
        std::vector<char> out(64000, 0);
        const int n = GenerateReplaceString(win.data() + (matchStartPos - winPos), out.data(), 64000, false, req);
        if (n > 0) r.name = wxString(ToUnicode(std::string(out.data(), size_t(n)), req.encoding));
      }
      if (r.name.empty()) r.name = text;
      r.path = path;
      r.firstLine = matchStartLine - 1;
      r.lastLine = reportedLine - 1 + req.lineNumber;
      r.startPos = matchStartPos;
      r.endPos = first;
      (host.FunctionListSwitch() ? req.groupResults : host.FunctionGroupResults()).push_back(r);
      return;
    }
    if (listLines) {
      host.SendLine(path, text, reportedLine - 1 + req.lineNumber, col, first, qmOUTTYPE_LIST_LINES);
      return;
    }
    for (const wxString& l : host.ExtOut(qmOUT_FOUND_LINE, 0, path, wideFind, text, reportedLine, 0))
      host.SendLine(path, l, reportedLine, col, first, base + 9);
  }

  void ListNonMatching(int64_t textEndPos, int64_t number) {
    if (!headerSent) {
      headerSent = true;
      for (const wxString& l : host.ExtOut(qmOUT_HEADER, 2, path, wideFind, wxString(), 0, 0))
        host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    }
    const int64_t first = WrappedStart(textEndPos);
    for (const wxString& l : host.ExtOut(qmOUT_FOUND_LINE, 2, path, wideFind, Text(first, textEndPos), number, 0))
      host.SendLine(path, l, number, 0, first, base + 9);
    ++listed;
  }

  void EndLine(int64_t endPos, int64_t number) {
    if (lineMatched) Report(endPos, number);
    else if (nonMatching && !lineHadMatch) ListNonMatching(endPos, number);
    lineMatched = false;
    lineHadMatch = false;
  }

  // Line bookkeeping of the byte at index k; `inMatch` for line breaks inside a match.
  void LineByte(size_t k, bool inMatch) {
    const unsigned char c = At(int64_t(k));
    const int64_t pos = winPos + int64_t(k);
    if (c != CR && c != LF) {
      if (columnSearch) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
      return;
    }
    column = 0;
    const unsigned char prev = At(int64_t(k) - 1);
    const bool prevIsCr = prev == CR && (pos > scanStart || havePrev);
    const bool ends = c == CR || !prevIsCr;
    bool counts;
    if (convertedBreaks) {
      counts = c == LF ? req.lineTerminator != 2 : req.lineTerminator == 2;
    } else if (c == LF) {
      counts = !prevIsCr;
    } else {
      // Mixed line ends: the style seen more often so far decides whether a CR counts.
      const bool lfFollows = k + 1 < win.size() && At(int64_t(k) + 1) == LF;
      if (lfFollows && prevIsCr) {
        counts = loneCr < crLf;
      } else if (lfFollows) {
        ++crLf;
        counts = crLf >= loneCr;
      } else {
        ++loneCr;
        counts = loneCr >= crLf;
      }
    }
    if (c == LF && counts) {
      ++lineNo;
      if (pos == scanStart && scanStart > 0) req.lineNumber -= 1;
    }
    if (ends && !inMatch) EndLine(pos, c == LF && counts ? lineNo - 1 : lineNo);
    if (c == CR && counts) ++lineNo;
    if (ends || c == LF) lineStartPos = pos + 1;
  }

  // Processes the window from index i; false when the end position was reached.
  bool Process(bool last) {
    const size_t n = win.size();
    while (i < n) {
      const int64_t pos = winPos + int64_t(i);
      if (pos >= stopAt) return false;
      const unsigned char c = static_cast<unsigned char>(win[i]);
      if (!(records && lineMatched) && Candidate(c, i)) {
        int32_t length = Attempt(i, last);
        if (length == -2) return true;  // read on, then try again here
        if (length > 0 && columnSearch && !ColumnsAllow(i, length)) length = -1;
        if (length > 0 && wholeWord) {
          const bool before = IsWordByte(At(int64_t(i) - 1)) && (pos > scanStart || havePrev);
          bool after = false;
          if (i + size_t(length) < n) after = IsWordByte(At(int64_t(i) + length));
          else if (!last) return true;
          if (before || after) length = -1;
        }
        if (length > 0 && utf8 && i + size_t(length) < n && (At(int64_t(i) + length) & 0xC0) == 0x80)
          length = -1;  // never ends inside a character
        if (length > 0) {
          Match(size_t(length));
          continue;
        }
      }
      if (c == CR && i + 1 >= n && !last) return true;  // its LF decides how it counts
      LineByte(i, false);
      ++i;
    }
    return true;
  }

  void Match(size_t length) {
    // A line break at the end is taken out of the match and reported with the line now.
    size_t text = length;
    bool endsWithBreak = false;
    if (text >= 1 && (At(int64_t(i + text) - 1) == LF || At(int64_t(i + text) - 1) == CR)) {
      endsWithBreak = true;
      if (text >= 2 && At(int64_t(i + text) - 1) == LF && At(int64_t(i + text) - 2) == CR) text -= 2;
      else text -= 1;
    }
    const bool breakFollows = i + length < win.size() && (At(int64_t(i + length)) == CR || At(int64_t(i + length)) == LF);
    Header();
    ++matches;
    matchStartPos = winPos + int64_t(i);
    matchStartLine = lineNo;
    // Line breaks inside the match are counted, but do not end the line.
    for (size_t k = i; k < i + text; ++k) LineByte(k, true);
    const int64_t endPos = winPos + int64_t(i + text);
    if (endsWithBreak || breakFollows || host.FunctionListSwitch()) {
      const bool keepLine = listLines && find == "\r\n";
      Report(keepLine ? winPos + int64_t(i + length) : endPos, lineNo);
      lineMatched = false;
      lineHadMatch = true;
    } else {
      lineMatched = true;
    }
    // The line break of the match ends the line without a second report.
    for (size_t k = i + text; k < i + length; ++k) {
      if (k == i + text) lineHadMatch = true;
      LineByte(k, false);
    }
    i += length;
  }

  int64_t Finish() {
    const int64_t endPos = winPos + int64_t(win.size());
    i = win.size();
    if (lineMatched) Report(endPos, lineNo);
    else if (nonMatching && !lineHadMatch) ListNonMatching(endPos, lineNo);
    if (matches == 0 || nonMatching) {
      if (noFiles) ++req.filesCounter;
      if (nonMatching && listed > 0)
        for (const wxString& l : host.ExtOut(qmOUT_SUMMARY, 2, path, wideFind, wxString(), lineNo, listed))
          host.SendLine(wxString(), l, -1, 0, 0, base + 1);
    } else {
      req.occurrencesCounter += uint32_t(matches);
      if (!listLines && !noFiles && !records)
        for (const wxString& l : host.ExtOut(qmOUT_SUMMARY, 0, path, wideFind, wxString(), lineNo, matches))
          host.SendLine(wxString(), l, -1, 0, 0, base + 1);
      if (!noFiles) ++req.filesCounter;
    }
    if (nonMatching) {
      ++req.filesCounter;
      req.linesCounter += uint32_t(listed);
    }
    req.lineNumber += lineNo - 1;
    return matches;
  }

  qmFileScanHost& host;
  qmScanSource& source;
  wxString path;
  FINDSTRUCT& req;
  bool regex = false, foldCase = false, utf8 = false, asciiFold = false;
  bool listLines = false, noFiles = false, records = false, nonMatching = false;
  bool wholeWord = false, columnSearch = false, convertedBreaks = false;
  unsigned char fold[256] = {};
  std::string find;
  wxString wideFind;
  uint32_t active = 0;
  MATCHSTRUCT state;
  uint32_t base = qmOUTTYPE_EDIT;
  int64_t scanStart = 0, stopAt = INT64_MAX;
  unsigned char prevByte = ' ';
  bool havePrev = false;
  std::string win;
  int64_t winPos = 0;
  size_t i = 0;
  int64_t lineStartPos = 0;
  int64_t lineNo = 1;
  int32_t column = 0;
  bool lineMatched = false, lineHadMatch = false, headerSent = false;
  int64_t matchStartPos = 0, matchStartLine = 1;
  int64_t matches = 0, listed = 0;
  int64_t loneCr = 0, crLf = 0;
};

}  // namespace

int64_t FileScan(qmFileScanHost& host, qmScanSource& source, int64_t start, int64_t end,
                 const wxString& path, FINDSTRUCT& request) {
  return Scanner(host, source, path, request).Run(start, end);
}
