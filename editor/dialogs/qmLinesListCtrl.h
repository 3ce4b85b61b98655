// The virtual list of found lines: it owns the rows (LINELIST_ENTRY) and gives the toolkit the
// text of a cell when it draws it, so millions of rows cost no list items. The owner fills the
// rows, makes the columns and sets the row count.
#pragma once
#include <wx/listctrl.h>

#include <vector>

#include "qmLineListEntry.h"

class qmLinesListCtrl : public wxListCtrl {
 public:
  enum { ID_LINES_LIST = 10586 };

  qmLinesListCtrl(wxWindow* parent, wxWindowID id = ID_LINES_LIST, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 200),
                  long style = wxLC_SINGLE_SEL | wxLC_VIRTUAL | wxLC_REPORT | wxLC_VRULES,
                  const wxValidator& validator = wxDefaultValidator, const wxString& name = wxListCtrlNameStr);
  ~qmLinesListCtrl() override;

  void SetShowLineNumbers(bool show) { showLineNumbers = show; }
  bool GetShowLineNumbers() const { return showLineNumbers; }
  std::vector<LINELIST_ENTRY>* GetLineEntryList() { return &entries; }
  // The row count becomes the number of entries.
  void SetItemCount();
  using wxListCtrl::SetItemCount;
  // Sorts by the column titled (translated) "Line" or "String"; any other title keeps the order.
  // The whole list is drawn again either way.
  void SortListItems(const wxString& columnTitle, bool ascending);

  wxString OnGetItemText(long item, long column) const override;
  wxItemAttr* OnGetItemAttr(long item) const override;
  wxItemAttr* OnGetItemColumnAttr(long item, long column) const override;

 private:
  std::vector<LINELIST_ENTRY> entries;
  bool showLineNumbers = false;
};
