// Summary, output lines, result report and the print range check.
#include "twResultReport.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/intl.h>

#include "MainTextWrapper.h"
#include "twLineFormat.h"
#include "twSessionRecord.h"

namespace {

wxString Count(int64_t n) { return wxString::Format("%lld", static_cast<long long>(n)); }

// The characters of n in decimal, as Count writes it (a minus sign counts).
int Digits(int64_t n) {
  uint64_t v = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  int digits = n < 0 ? 2 : 1;
  for (; v >= 10; v /= 10) ++digits;
  return digits;
}

// Why there is no result for the first `files` files.
wxString FailureReason(const twSummaryInput& in, int files) {
  if (in.interrupted) return _("Comparison interrupted");
  if (in.errorCode == twERROR_OUT_OF_MEMORY)
    return _("Out of memory! The application could not compare these files.");
  bool all = true;
  for (int i = 0; i < files; ++i) all = all && in.retrieved[i];
  if (all) return _("Nothing to compare");
  const wxString* names[3] = {&in.name1, &in.name2, &in.name3};
  wxString text;
  for (int i = 0; i < files; ++i)
    if (!in.retrieved[i]) text << *names[i] << _(" could not be retrieved due to connection time out.");
  return text;
}

wxString FolderNameLine(const wxString& label, const wxString& path) {
  wxString line = label;
  if (wxDirExists(path) || wxFileExists(path)) line << path;
  return line << "\n";
}

}  // namespace

wxString twShowModeName(int showMode) {
  switch (showMode) {
    case 0: return _("All (Matching and Differences)");
    case 1: return _("Just Differences");
    case 2: return _("Just Matching");
    default: return _("Unknown");
  }
}

wxString twDiffInfoString(const twSummaryInput& in) {
  wxString text;
  if (in.withNames) {
    if (!twIsFolderMode(in.compareMode)) {
      if (in.path1) text << _("First file name: ") << in.name1 << "\n";
      if (in.path2) text << _("Second file name: ") << in.name2 << "\n";
    } else {
      if (in.path1) text << FolderNameLine(_("First folder name: "), in.name1);
      if (in.path2) text << FolderNameLine(_("Second folder name: "), in.name2);
    }
  }
  if (in.compareMode != 5 && in.compareMode != 6)
    text << _("Report type:") << twShowModeName(in.showMode) << "\n \n";
  if ((in.compareMode == 3 || in.compareMode == 4) && in.hasController) {
    if (in.complete && in.path1 && in.path2 && in.bothTexts) {
      text << "\n" << _("Summary for 1 <--> 2:\n");
      // Lines that count as matching on one side only (blank lines passed over) leave the files
      // identical; any other difference in the line counts without a block is a failure.
      const bool sameCount = in.lines1 - in.ignoredLines1 == in.lines2 - in.ignoredLines2;
      if (in.blocks == 0 && sameCount) text << _("The files are identical\n");
      if (in.blocks == 0 && !sameCount) {
        text << FailureReason(in, 2) << "\n" << _(" Lines count in the first file  ") << Count(in.lines1)
             << "\n" << _(" Lines count in the second file  ") << Count(in.lines2);
      } else {
        if (in.showMode != 1) {
          text << (in.modelInited ? Count(in.matchCount) : wxString("N/A"))
               << (in.matchCount >= 2 ? " lines match   " : " line match   ");
        }
        if (in.showMode != 2) {
          text << Count(in.blocks) << (in.blocks >= 2 ? " blocks diff   " : " block diff   ")
               << Count(in.diffLines1) << " : " << Count(in.diffLines2)
               << (in.diffLines2 >= 2 ? " lines diff" : " line diff");
        }
        text << "\n \n";
      }
    } else if (!in.complete) {
      text << FailureReason(in, 3);
    }
  }
  if (in.cannotOpen) text = _("Cannot Open File(s)");
  return text;
}

wxString twDiffNameList(const twSummaryInput& in) {
  if (in.cannotOpen) return _("Cannot Open File(s)");
  wxString text;
  if (in.path1) text << _("First file name:") << in.name1 << "\n";
  if (in.path2) text << _("Second file name:") << in.name2 << "\n";
  if (in.path3) text << _("Third file name:") << in.name3 << "\n";
  return text << "\n";
}

std::vector<wxString> twOutputLines(const wxString& text, bool append, bool noSeparator) {
  wxString source = text;
  if (append && !noSeparator) source = "\n\n" + wxString('=', 29) + "\n" + text;
  std::vector<wxString> lines;
  wxString piece;
  for (wxUniChar c : source) {
    if (c == '\n' || c == '\r') {
      if (!piece.empty()) lines.push_back(piece);
      piece.clear();
    } else {
      piece << c;
    }
  }
  if (!piece.empty()) lines.push_back(piece);
  return lines;
}

void twAddDashLine(twReportSink& sink, int count) {
  if (count <= 0) return;
  sink.Text(wxString('-', static_cast<size_t>(count)));
  sink.LineEnd();
}

twReportRow twReportRowKind(int type1, int type2) {
  auto diff = [](int t) { return t >= 1 && t <= 4; };
  auto filler = [](int t) { return t >= 2 && t <= 4; };
  if (!diff(type1) && !diff(type2)) return twReportRow::Match;
  if (type1 == 1 && type2 == 1) return twReportRow::Changed;
  if (filler(type1) && type2 == 1) return twReportRow::SecondOnly;
  if (type1 == 1 && filler(type2)) return twReportRow::FirstOnly;
  if (filler(type1) && filler(type2)) return twReportRow::Fillers;
  return twReportRow::None;
}

namespace {

// The marker, the number column and the second line's padding of a row (ASCII); false for a
// row that is not written.
bool RowFrame(twReportRow kind, int64_t row, int64_t number, bool lineNumbers, int& width,
              const char*& marker, std::string& column, std::string& padding) {
  marker = "";
  switch (kind) {
    case twReportRow::Match: marker = "\t  \t"; break;
    case twReportRow::Changed: marker = "\t* \t"; break;
    case twReportRow::SecondOnly: marker = "\t!>\t"; break;
    case twReportRow::FirstOnly: marker = "\t<!\t"; break;
    case twReportRow::Fillers: break;
    case twReportRow::None: return false;
  }
  int numberDigits = 0;
  if (lineNumbers) {
    if (kind == twReportRow::SecondOnly || kind == twReportRow::Fillers) {
      column.assign(static_cast<size_t>(std::max(Digits(row), width)), ' ');
    } else if (number != 0) {
      column = std::to_string(number);
      numberDigits = width = Digits(number);
    }
  }
  if (kind == twReportRow::Changed && lineNumbers) padding.assign(static_cast<size_t>(std::max(1, numberDigits)), ' ');
  return true;
}

}  // namespace

bool twPutDownRow(twReportSink& sink, twReportRow kind, const wxString& text1, const wxString& text2,
                  int64_t row, int64_t number, bool lineNumbers, int& width) {
  const char* marker = "";
  std::string column, padding;
  if (!RowFrame(kind, row, number, lineNumbers, width, marker, column, padding)) return false;
  const wxString& text = kind == twReportRow::SecondOnly ? text2 : text1;
  sink.Text(wxString::FromAscii(column.c_str()) + marker + text);
  if (kind == twReportRow::Changed) {
    sink.LineEnd();
    sink.Text(wxString::FromAscii(padding.c_str()) + marker + text2);
  }
  sink.LineEnd();
  return true;
}

namespace {

// A line of an aligned table as the panes show it (tabs expanded).
wxString DisplayText(CMainTextWrapper& model, const twSessionRecord& session, int slot, int64_t row) {
  const char* bytes = model.GetLine(slot, row, 0);
  const int64_t length = model.GetLength(slot, row, 0);
  if (!bytes || length <= 0) return wxString();
  const int64_t capacity = length + static_cast<int64_t>(std::max(session.m_nTabStop, 1)) *
                                        model.GetTabCount(slot, row, 0) + 4;
  std::vector<wchar_t> out(static_cast<size_t>(capacity) + 1, 0);
  unsigned decoded = 0;
  FormatStrNew(&session, bytes, static_cast<int>(length), out.data(), static_cast<int>(capacity), decoded, 0,
               0, 0, 0, 0, nullptr);
  return wxString(out.data());
}

// A row whose texts are given as the bytes that the panes show (see PlainLine).
void PutDownPlainRow(twReportSink& sink, twReportRow kind, const char* text1, size_t n1,
                     const char* text2, size_t n2, int64_t row, int64_t number, bool lineNumbers,
                     int& width, std::string& piece) {
  const char* marker = "";
  std::string column, padding;
  if (!RowFrame(kind, row, number, lineNumbers, width, marker, column, padding)) return;
  piece = column;
  piece += marker;
  if (kind == twReportRow::SecondOnly) piece.append(text2, n2);
  else piece.append(text1, n1);
  sink.Utf8(piece.data(), piece.size());
  if (kind == twReportRow::Changed) {
    sink.LineEnd();
    piece = padding;
    piece += marker;
    piece.append(text2, n2);
    sink.Utf8(piece.data(), piece.size());
  }
  sink.LineEnd();
}

// True when every byte is printable ASCII (0x20 to 0x7E), looked at 8 bytes a step.
bool PrintableAscii(const unsigned char* t, size_t n) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, t + i, 8);
    // Set for a word with a byte below 0x20 or one of 0x7F and above (exact for any bytes).
    if ((((w - kOnes * 0x20) & ~w) | (w + kOnes) | w) & kHigh) return false;
  }
  for (; i < n; ++i)
    if (t[i] < 0x20 || t[i] > 0x7E) return false;
  return true;
}

// A line that the panes show as its own bytes: printable ASCII before its line end (LF or CR
// LF), no tab, not edited, while neither spaces nor line ends are marked (DisplayText would
// give these bytes). A row without a line is plain and empty. False when the line needs
// DisplayText.
bool PlainLine(CMainTextWrapper& model, int slot, int64_t row, const char*& text, size_t& n) {
  text = nullptr;
  n = 0;
  const LineTableItem* e = model.GetLineDataOnly(slot, row, 0);
  if (!e) return true;
  if ((e->flags & twLINE_EDITED) && twEditedOf(*e)) return false;
  if (!e->Text() || e->length == 0) return true;
  if (e->length > static_cast<uint64_t>(INT32_MAX) - 16) return false;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(e->Text());
  size_t end = static_cast<size_t>(e->length);
  if (t[end - 1] == '\n') {
    --end;
    if (end > 0 && t[end - 1] == '\r') --end;
  }
  if (!PrintableAscii(t, end)) return false;
  text = e->Text();
  n = end;
  return true;
}

// Whether the report's side 1 or 2 is present, and its path: the shown result's when given.
bool ReportSide(const twReportInput& in, int side, wxString* path) {
  const twSessionRecord& s = *in.session;
  if (in.shownFiles) {
    if (path) *path = in.shownPaths[side - 1];
    return in.shownGiven[side - 1];
  }
  if (path) *path = side == 1 ? s.m_szFileName1 : s.m_szFileName2;
  return (side == 1 ? s.m_bPath1Given : s.m_bPath2Given) != 0;
}

}  // namespace

void twWriteReportBody(twReportSink& sink, const twReportInput& in, unsigned reportType) {
  if (!in.session || !in.model || !in.hasController) return;
  const twSessionRecord& s = *in.session;
  if (s.m_nCompareMode != 3 && s.m_nCompareMode != 4) return;
  CMainTextWrapper& model = *in.model;
  if (!model.GetInited() || !in.complete) return;
  if (reportType > 2) reportType = 0;
  const int64_t rows = std::max(model.GetAllCount(0), model.GetAllCount(1));
  const int64_t firstRows = model.GetAllCount(0);
  const bool lineNumbers = s.m_bShowLineNumbers != 0;
  int width = 0;
  bool previousDiff = false;
  // Rows of plain lines are written from their bytes, the others through DisplayText.
  const bool plain = !s.m_bShowLineTerminators && !s.m_bShowSpaces;
  std::string piece;
  const bool both = ReportSide(in, 1, nullptr) && ReportSide(in, 2, nullptr);
  for (int64_t row = 1; row <= rows; ++row) {
    if (!both || row > firstRows) break;
    const int type1 = model.GetDiff(0, row, 0);
    const int type2 = model.GetDiff(1, row, 0);
    const twReportRow kind = twReportRowKind(type1, type2);
    const bool diff = kind != twReportRow::Match;
    if (row > 1 && diff != previousDiff) {
      sink.Text("=======");
      sink.LineEnd();
    }
    previousDiff = diff;
    const bool wanted = kind == twReportRow::Match ? reportType != 1 : reportType != 2;
    if (!wanted || kind == twReportRow::None) continue;
    if (plain) {
      const char *b1 = nullptr, *b2 = nullptr;
      size_t n1 = 0, n2 = 0;
      const bool needs2 = kind == twReportRow::Changed || kind == twReportRow::SecondOnly;
      if ((kind == twReportRow::SecondOnly || PlainLine(model, 0, row, b1, n1)) &&
          (!needs2 || PlainLine(model, 1, row, b2, n2))) {
        PutDownPlainRow(sink, kind, b1, n1, b2, n2, row, model.GetRealLineNum(0, row), lineNumbers,
                        width, piece);
        continue;
      }
    }
    const wxString text1 = kind == twReportRow::SecondOnly ? wxString() : DisplayText(model, s, 0, row);
    const wxString text2 = kind == twReportRow::Changed || kind == twReportRow::SecondOnly
                               ? DisplayText(model, s, 1, row)
                               : wxString();
    twPutDownRow(sink, kind, text1, text2, row, model.GetRealLineNum(0, row), lineNumbers, width);
  }
}

void twWriteReport(twReportSink& sink, const twReportInput& in, unsigned reportType) {
  if (!in.session) return;
  const twSessionRecord& s = *in.session;
  if (s.m_nCompareMode == 3 && !in.hasController) return;
  wxString path;
  if (ReportSide(in, 1, &path)) {
    sink.Text("[ 1 ]  " + path);
    sink.LineEnd();
  }
  if (ReportSide(in, 2, &path)) {
    sink.Text("[ 2 ]  " + path);
    sink.LineEnd();
  }
  if (!twIsFolderMode(s.m_nCompareMode) && !in.disableHeaderSeparator) twAddDashLine(sink, twREPORT_DASHES);
  if (s.m_nCompareMode == 3) twWriteReportBody(sink, in, reportType);
  twAddDashLine(sink, twREPORT_DASHES);
  if (!in.summary.empty()) {
    sink.Text(in.summary);
    twAddDashLine(sink, twREPORT_DASHES);
  }
}

bool twCheckPrintRange(int fromPage, int toPage, int copies, wxString* message) {
  wxString text;
  if (fromPage > 99999 || toPage > 99999)
    text = "Either 'From' or 'To' value contains more than 5 digits.";
  else if (fromPage > toPage)
    text = "The 'From' value cannot be greater than the 'To' value.";
  else if (copies < 1)
    text = "The 'Copies' value cannot be empty and must be a positive value.";
  if (message) *message = text;
  return text.empty();
}
