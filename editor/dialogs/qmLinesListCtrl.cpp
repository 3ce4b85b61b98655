#include "qmLinesListCtrl.h"

#include <wx/intl.h>

qmLinesListCtrl::qmLinesListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, pos, size, style, validator, name) {}

qmLinesListCtrl::~qmLinesListCtrl() = default;

void qmLinesListCtrl::SetItemCount() { wxListCtrl::SetItemCount(static_cast<long>(entries.size())); }

void qmLinesListCtrl::SortListItems(const wxString& columnTitle, bool ascending) {
  qmLineListOrder order = qmLineListOrder::none;
  if (columnTitle == wxGetTranslation("Line"))
    order = qmLineListOrder::byLine;
  else if (columnTitle == wxGetTranslation("String"))
    order = qmLineListOrder::byText;
  qmSortLineList(entries, order, ascending);
  Refresh(true);
}

wxString qmLinesListCtrl::OnGetItemText(long item, long column) const {
  return qmLineListCellText(entries, item, column, showLineNumbers);
}

wxItemAttr* qmLinesListCtrl::OnGetItemAttr(long) const { return nullptr; }

wxItemAttr* qmLinesListCtrl::OnGetItemColumnAttr(long item, long) const { return OnGetItemAttr(item); }
