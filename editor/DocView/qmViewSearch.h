// The view's own small searches on its active pane: incremental search (a search text grown from
// typed characters, the next occurrence selected, the text shown in the status bar), highlight
// all (every occurrence of the selection or of the word at the caret marked as a find target) and
// the lookup of a ctags entry's search pattern. They run their requests through the find driver.
#pragma once

#include <string>

#include <wx/string.h>

class FINDSTRUCT;
class qmViewCore;
class qmViewHost;

// The find driver as these searches use it: type 0 (find) with command 1 finds the next match
// from the active pane's caret downward and selects it; command 5 marks every occurrence as a
// find target of the active pane. State 3.
class qmViewFindDriver {
 public:
  virtual ~qmViewFindDriver() = default;
  virtual bool DoFindReplaceCommand(int type, int command, int state, FINDSTRUCT& request) = 0;
};

// A driver over the document's own file scan: the segment first (its unsaved edits included),
// then the written-back file; all occurrences from the written-back file.
class qmViewScanFindDriver : public qmViewFindDriver {
 public:
  qmViewScanFindDriver(qmViewCore& core, qmViewHost& host) : core(core), host(host) {}
  bool DoFindReplaceCommand(int type, int command, int state, FINDSTRUCT& request) override;

 private:
  qmViewCore& core;
  qmViewHost& host;
};

// What the searches tell the main window.
class qmViewSearchHost {
 public:
  virtual ~qmViewSearchHost() = default;
  virtual void StatusMessage(const wxString& text) { (void)text; }
  virtual void FlushStatusMessage() {}
  // A point of the navigation history (kind 3: a find).
  virtual void AddNavigationHistory(long long position, int kind, bool flag) { (void)position, (void)kind, (void)flag; }
};

class qmViewSearch {
 public:
  // A selection of this many characters or more is never searched for by highlight all.
  static constexpr long long kMaxHighlightText = 10000;

  qmViewSearch(qmViewCore& core, qmViewSearchHost& host, qmViewFindDriver& driver)
      : core(core), host(host), driver(driver) {}

  // The incremental-search command: starts it when off, ends it when on.
  void ToggleIncrementalSearch();
  // A typed character (Backspace 8 takes the last one back) while the search runs; false when
  // it does not run.
  bool IncrementalSearch(wchar_t ch);
  // Ends a running search that is not inside its own find; true when it ended one.
  bool KillIncrementalSearch();
  bool GetIncrementalSearch() const { return active; }
  bool IncrementalSearchBusy() const { return busy; }
  const std::wstring& IncrementalSearchText() const { return text; }
  long long IncrementalSearchOrigin() const { return origin; }
  // The status text: the prompt and the search text.
  wxString StatusText() const;

  // Marks every occurrence of the selection (under kMaxHighlightText characters) or of the word at
  // the caret (whole words then); whether the pane now highlights.
  bool HighlightAllActive(bool wholeWords);
  bool GetHighlightAllActive() const;
  // Finds a ctags entry's search pattern from the caret and puts the caret at the match.
  void SearchInCtag(const wxString& pattern);

 private:
  // Runs one request through the driver with `busy` set.
  bool RunFind(const std::wstring& find, uint64_t flags, int command);
  void CollapseTo(long long position);
  void ScrollToCaret();

  qmViewCore& core;
  qmViewSearchHost& host;
  qmViewFindDriver& driver;
  bool active = false;
  bool busy = false;
  std::wstring text;
  long long origin = 0;
};
