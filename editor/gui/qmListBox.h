// An output page of the output window: one column of lines without a header, drawn on demand
// from its lines (a million lines cost no window items). Writes append; the list follows the
// last line once the writes of the moment are done. Activating a line that keeps a record
// opens the record's file at its line; a right-click asks the main window for the output menu.
#pragma once
#include <wx/arrstr.h>
#include <wx/listctrl.h>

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
  // Brings the shown rows up to date now (otherwise done once the pending events are handled).
  void FlushRows();

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  void ScheduleFlush();
  void OnListDblClick(wxListEvent& event);
  void OnListItemRClick(wxListEvent& event);

  qmOutputLines lines_;
  bool flushPending_ = false;

  wxDECLARE_EVENT_TABLE();
};

// Opens the record's file (an open one is activated) and puts the caret at the start of the
// record's line (1-based) in its first editor view. False when there is no window, no document
// or no view to go to.
bool qmOutputJumpToRecord(const OUTWINSTRUCT& record);
