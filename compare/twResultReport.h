// The text of a compare's outcome: the difference summary and name list of a session, the
// output list's line splitting, the result report (header, aligned rows with their markers,
// summary) and the check of a print dialog's page range.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class CMainTextWrapper;
struct twSessionRecord;

// What the difference summary reads of a session and its compare.
struct twSummaryInput {
  bool withNames = false;
  int compareMode = 3;
  bool path1 = false, path2 = false, path3 = false;
  wxString name1, name2, name3;  // as the session shows them
  int showMode = 0;
  int blocks = 0;
  int64_t diffLines1 = 0, diffLines2 = 0;
  bool interrupted = false;
  bool cannotOpen = false;
  bool hasController = false;
  bool complete = false;      // the controller holds a whole result
  bool bothTexts = false;     // the controller holds the first and the second text
  bool modelInited = false;   // the aligned tables are built
  int64_t lines1 = 0, lines2 = 0;
  int64_t ignoredLines1 = 0, ignoredLines2 = 0;  // lines of ignored blocks (they count as matching)
  int64_t matchCount = 0;     // matching lines of the first file
  bool retrieved[3] = {true, true, true};
  int errorCode = 0;          // 88: the compare ran out of memory
};

constexpr int twERROR_OUT_OF_MEMORY = 88;

// The summary; lines end in LF. Empty without a session.
wxString twDiffInfoString(const twSummaryInput& in);
// The name list written when a session's files are closed.
wxString twDiffNameList(const twSummaryInput& in);
// The name of a show mode as the summary gives it.
wxString twShowModeName(int showMode);

// The lines that writing `text` adds to the output list: the text split at LF and CR with the
// empty pieces dropped, after the separator line unless `noSeparator` or `append` is false.
std::vector<wxString> twOutputLines(const wxString& text, bool append, bool noSeparator);

// Receives the report piece by piece; false when a piece could not be written.
class twReportSink {
 public:
  virtual ~twReportSink() = default;
  virtual bool Text(const wxString& text) = 0;
  // A piece given as UTF-8 bytes; by default handed to Text.
  virtual bool Utf8(const char* bytes, size_t length) { return Text(wxString::FromUTF8(bytes, length)); }
  virtual bool LineEnd() = 0;
};

// Report types: 0 all rows, 1 difference rows only, 2 matching rows only (any other value: 0).
struct twReportInput {
  const twSessionRecord* session = nullptr;
  CMainTextWrapper* model = nullptr;
  bool hasController = false;
  bool complete = false;  // the controller holds a whole result
  bool disableHeaderSeparator = false;
  wxString summary;       // the summary without names
  // The files of the result the panes show, when they show one: the header names them and the
  // body needs both. The session's own paths may already name files typed or refused since.
  bool shownFiles = false;
  bool shownGiven[2] = {false, false};
  wxString shownPaths[2];
};

constexpr int twREPORT_DASHES = 120;

// Writes the header, the body (two-way text compares), the dash lines and the summary.
void twWriteReport(twReportSink& sink, const twReportInput& in, unsigned reportType);
// Writes the aligned rows of the first and second file.
void twWriteReportBody(twReportSink& sink, const twReportInput& in, unsigned reportType);
// A dash line of `count` hyphens; nothing for a count below 1.
void twAddDashLine(twReportSink& sink, int count);

// Row kinds of the report.
enum class twReportRow { Match, Changed, SecondOnly, FirstOnly, Fillers, None };
// The kind of a row from the two files' line types.
twReportRow twReportRowKind(int type1, int type2);
// Writes one row; `width` is the report's remembered number width (read and updated). True
// when the row was written.
bool twPutDownRow(twReportSink& sink, twReportRow kind, const wxString& text1, const wxString& text2,
                  int64_t row, int64_t number, bool lineNumbers, int& width);

// Checks a print dialog's page range and copy count; the first failure's message goes to
// `message` (empty when it passes).
bool twCheckPrintRange(int fromPage, int toPage, int copies, wxString* message);
