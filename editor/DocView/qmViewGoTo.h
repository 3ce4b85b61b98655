// The Go To command of a view (line and column, bookmark, page break, byte offset in hex mode,
// character position), the Back and Forward steps through the main window's position history,
// and the end-of-file test that loops of macros and scripts use.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class qmViewBookmarks;
class qmViewCore;

// Modes of the Go To command.
enum qmGoToMode : int {
  qmGoToLineColumn = 0,
  qmGoToBookmark = 1,
  qmGoToPageBreak = 2,
  qmGoToHexOffset = 3,
  qmGoToCharPosition = 4,
};

// What the Go To dialog shows and gives back.
struct qmGoToRequest {
  wxString text;             // the field
  int mode = 0;              // the mode choice
  wxArrayString bookmarks;   // the names of the bookmarks offered
  bool shiftHeld = false;    // Shift alone was held when the dialog was confirmed
};

// What Go To needs of the dialogs, the message box, the macro recorder and the main window's
// position history. The default cancels the dialogs and records nothing.
class qmGoToHost {
 public:
  virtual ~qmGoToHost() = default;
  // The Go To dialog; false when cancelled.
  virtual bool GoToDialog(qmGoToRequest& request) { (void)request; return false; }
  // The hex go-to dialog over its field; false when cancelled.
  virtual bool HexGoToDialog(wxString& text) { (void)text; return false; }
  virtual void ShowError(const wxString& message) { (void)message; }
  // A jump recorded for a macro: the command id and its numbers.
  virtual void Record(int id, long long first, long long second, long long third, long long fourth) {
    (void)id, (void)first, (void)second, (void)third, (void)fourth;
  }
  // One step back (-1) or forward (+1) in the position history from the caret's file position;
  // the history's result.
  virtual bool GotoHistory(long long position, int direction) { (void)position, (void)direction; return false; }
  // An active incremental search ends.
  virtual void EndIncrementalSearch() {}
  // "Page Break Char".
  virtual wchar_t PageBreakChar() const { return L'\f'; }
};

class qmViewGoTo {
 public:
  // Command ids the jumps are recorded under.
  static constexpr int kRecordGoTo = 30071;
  static constexpr int kRecordGoToBookmark = 30153;

  qmViewGoTo(qmViewCore& core, qmViewBookmarks& bookmarks, qmGoToHost& host)
      : core(core), bookmarks(bookmarks), host(host) {}

  // Moves the active pane's caret; value and column by mode (see qmGoToMode), 1-based. False
  // only when a page break was not found.
  bool GoTo(long long value, long long column, int mode, bool select, bool noDialog);
  bool OnBack() { return Step(-1); }
  bool OnForward() { return Step(+1); }
  // Whether the caret is at the end of the file, or has not moved since the previous call.
  bool AtEndOfFile();

  // Shared by every view for the program's run.
  static int gotoMode;
  static wxString gotoCur;
  static wxString gotoHex;
  static wxArrayString gotoLineHist;
  static wxArrayString gotoPageHist;

 private:
  bool GoToHex(long long value, int mode, bool noDialog);
  bool GoToPage(const wxString& field, int relative, long long value, bool select, bool fromDialog);
  // The file position of the n-th occurrence of a character from the data start (n >= 1), -1
  // when the file has fewer; with `countTo` >= 0 instead the number of them before countTo.
  long long ScanCharacter(wchar_t ch, long long n, long long countTo);
  bool Step(int direction);

  qmViewCore& core;
  qmViewBookmarks& bookmarks;
  qmGoToHost& host;
  long long endOfFileCheckPos = -1;
};
