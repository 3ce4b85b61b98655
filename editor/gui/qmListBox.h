// An output page of the output window: one column of lines without a header, drawn on demand
// from its lines (a million lines cost no window items). Writes append. While "Settings" /
// "ActiveOut" is on (read at every write), the lines written are shown cut to their first 256
// characters and the list follows the last of them once the writes of the moment are done;
// while it is off they are shown as far as the column reaches and the list stays where it is.
// Only what is shown is cut: copying, and the record a line keeps, give the whole line. Activating a line that keeps
// a record opens the record's file at its line; a right-click selects the line under the
// pointer (a selection it belongs to stays) and, at its release, opens the main window's
// output menu.
#pragma once
#include <wx/arrstr.h>
#include <wx/listctrl.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "korListCtrl.h"
#include "qmOutputRouting.h"

class qmListBox : public korThemes::korListCtrl, public qmOutputPage {
 public:
  qmListBox(int themeControlId, wxWindow* parent, wxWindowID id);
  ~qmListBox() override;

  int Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override;
  void WriteLines(std::vector<OUTWINSTRUCT>& lines) override;
  void WritePacked(qmPackedOutputLines& packed) override;
  void Clear() override;
  size_t GetCount() const override { return lines_.GetCount(); }
  wxString GetString(size_t index) const override { return lines_.GetString(index); }
  std::vector<wxString> GetSelectedLines() const override;
  // Appends the texts of the selected lines, top to bottom.
  void GetSelectedListItem(wxArrayString& texts) const;
  wxString AllLinesText() const override { return lines_.AllLinesText(); }
  bool AllLinesUtf8(std::string& out) const override { return lines_.AllLinesUtf8(out); }
  const qmOutputLines& Lines() const { return lines_; }
  // Brings the shown rows up to date now (otherwise done once the pending events are handled),
  // scrolled to the last line written while "ActiveOut" was on.
  void FlushRows();
  // The most characters of a line shown while "ActiveOut" is on.
  static constexpr size_t kActiveOutShownChars = 256;
  // The most characters a row shows while "ActiveOut" is off: as many as its column can hold
  // at a pixel each, twice over; never fewer than for a column of kShownCharsLeast pixels.
  size_t ShownCharsMost() const;
  static constexpr int kShownCharsLeast = 5000;

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  // After a write that began at line `first`: the lines written take the "ActiveOut" setting
  // of now, and the rows are brought up to date later.
  void Written(size_t first);
  // Whether line `row` was written while "ActiveOut" was on.
  bool WrittenActive(size_t row) const;
  void ScheduleFlush();
  void OnListDblClick(wxListEvent& event);
  void OnListItemRClick(wxListEvent& event);
  void OnRightDown(wxMouseEvent& event);
  // Makes `row` the selection for the output menu unless it is selected (-1: none, no change).
  void SelectForMenu(long row);

  qmOutputLines lines_;
  bool flushPending_ = false;
  // Where the setting changed between writes: from each line on, up to the next entry's, the
  // lines were written with the setting as given (a page written under one setting has one).
  std::vector<std::pair<size_t, bool>> activeRuns_;
  long scrollTo_ = -1;  // the last line written while "ActiveOut" was on, until the rows show it

  wxDECLARE_EVENT_TABLE();
};

// Opens the record's file (an open one is activated) and puts the caret at the start of the
// record's line (1-based) in its first editor view. False when there is no window, no document
// or no view to go to.
bool qmOutputJumpToRecord(const OUTWINSTRUCT& record);
