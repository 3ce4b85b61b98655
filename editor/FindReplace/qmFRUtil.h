// The output lines of finds that write results as lines (find in files, count all, list lines,
// function groups): the templates of each output variant with their placeholders, and the
// escape expansion of the find and replace texts the user types.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

// Output variant.
enum FIND_OUTPUTTYPE : int {
  FIND_OUTPUT_ORDINARY = 0,
  FIND_OUTPUT_NONMATCHING_FILES = 1,
  FIND_OUTPUT_NONMATCHING_LINES = 2,
};

// Line kind.
enum FINDOUTTYPE : int {
  FINDOUT_HEADER = 0,
  FINDOUT_FOUND = 1,
  FINDOUT_FILE_SUMMARY = 2,
  FINDOUT_FINAL_SUMMARY = 3,
};

// The format of one output variant: whether each kind of line is written, and its template.
struct FindOut {
  bool header = false;
  wxString headerText;
  bool found = false;
  wxString foundText;
  bool summary = false;
  wxString summaryText;
  bool totalSum = false;
  wxString totalSumText;
};

// The texts a search shows from the thread it runs on (a find in files, a function-list
// worker), translated on the main thread and handed over with the search's settings: the
// toolkit's translation lookup keeps lazily made state that is not for other threads.
struct qmFindTexts {
  wxString searching;       // "Searching..."
  wxString fileStatus;      // before the file being searched
  wxString searchCanceled;
  wxString readError;       // before the file that could not be read
  wxString cannotWrite;     // before the file that could not be written
  wxString notReplaced;     // before a UTF-16 or UTF-32 file a Perl replace leaves as it is
  wxString copyNotWritten;  // after a wide file's read error: its Perl copy's folder and the cause
  wxString fileError;       // that message's caption
  wxString searchTime;      // the format of the search-time line
  wxString itemsReplaced, replacedFiles, replaceTitle;  // the replace in files summary
  wxString functionGroup;   // the group of the plain function list's records
  wxString populating;      // the function list's status before a file
  wxString invalidRegex, matchComplexity, bufferFull, fileNotWritten, regexNotRun;  // expression errors

  // Looked up now. Main thread only.
  static std::shared_ptr<const qmFindTexts> Translated();
  bool operator==(const qmFindTexts& other) const;
};

// The format of `variant` (main thread only: it reads the settings and translates). The
// ordinary format comes from the settings group "Find Out Format", where a backslash-n pair of
// the stored header stands for a line feed; the two inverted variants have fixed texts.
FindOut GetFindOut(int variant);

// The template of `kind` in `format` expanded into `out`, line feeds and all, trimmed at both
// ends; false (and `out` empty) when that line is not written or expands to blanks only.
// Absent texts and numbers expand to nothing. Keeps no state and reads no setting: any thread.
bool ExpandFindOut(const FindOut& format, int kind, const wxString* path, const wxString* findText,
                   const wxString* lineText, const int64_t* lineNumber, const int64_t* count,
                   const int64_t* fileCount, wxString& out);
// Appends the lines of an expanded template to `lines` (`text` is taken: left empty or as it was).
void SplitFindOutLines(wxString& text, std::vector<wxString>& lines);

// The expanded lines of the template of `kind` in `format`, or none when that line is not
// written or expands to blanks only. Absent texts and numbers expand to nothing. Keeps no state
// and reads no setting: any thread.
std::unique_ptr<std::vector<wxString>> ExtOut(const FindOut& format, int kind,
                                              const wxString* path, const wxString* findText,
                                              const wxString* lineText, const int64_t* lineNumber,
                                              const int64_t* count, const int64_t* fileCount);
// The same with the format of `variant` read from the settings (main thread).
std::unique_ptr<std::vector<wxString>> ExtOut(int kind, int variant, const wxString* path,
                                              const wxString* findText, const wxString* lineText,
                                              const int64_t* lineNumber, const int64_t* count,
                                              const int64_t* fileCount);

// What the escapes of a find or replace text take from the program.
class qmFindEscapeSource {
 public:
  virtual ~qmFindEscapeSource() = default;
  virtual wxUniChar PageBreakChar() = 0;
  virtual wxString ClipboardText() = 0;
  // Whether there is a view whose selection the escape s stands for.
  virtual bool HasView() = 0;
  // The selection of the view's active pane: its size in bytes and its text.
  virtual int64_t SelectionSize() = 0;
  virtual wxString SelectedText() = 0;
};

// Longest clipboard text or selection an escape inserts.
constexpr int64_t kFindEscapeTextLimit = 30000;

// Expands the escapes of `text` in place: escape then t, n, r, p, b, c, s (either case), and a
// doubled escape (kept doubled when `keepDoubled`). Other pairs and a trailing escape stay.
void ConvertFindReplaceString(qmFindEscapeSource* source, wxString& text, wxUniChar escape,
                              bool keepDoubled);
