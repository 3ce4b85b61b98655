// The output window's list: one column of lines without a header, drawn on demand from its
// lines (a million lines cost no window items). Writes append; the list follows the last line
// once the writes of the moment are done.
#pragma once
#include "korListCtrl.h"
#include "qmOutputRouting.h"

class qmOutputListWindow : public korThemes::korListCtrl, public qmOutputPage {
 public:
  qmOutputListWindow(wxWindow* parent, wxWindowID id);

  void Write(const wxString& text, std::unique_ptr<OUTWINSTRUCT> record) override;
  void WriteLines(std::vector<OUTWINSTRUCT>& lines) override;
  void WritePacked(qmPackedOutputLines& packed) override;
  void Clear() override;
  size_t GetCount() const override { return lines_.GetCount(); }
  wxString GetString(size_t index) const override { return lines_.GetString(index); }
  std::vector<wxString> GetSelectedLines() const override;
  wxString AllLinesText() const override { return lines_.AllLinesText(); }
  bool AllLinesUtf8(std::string& out) const override { return lines_.AllLinesUtf8(out); }
  const qmOutputLines& Lines() const { return lines_; }
  // Brings the shown rows up to date now (otherwise done once the pending events are handled).
  void FlushRows();

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  void ScheduleFlush();
  void OnSize(wxSizeEvent& event);

  qmOutputLines lines_;
  bool flushPending_ = false;
};
