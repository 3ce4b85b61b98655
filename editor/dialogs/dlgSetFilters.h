// The dialog that edits the named file filters of the places pane's file tree: one row per
// filter (a description and its pattern) read from the "Explorer Filter" string, rows added,
// edited and deleted, and on OK the rows joined back into that string and stored.
#pragma once
#include <wx/intl.h>

#include "qmDialog.h"

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class dlgSetFilters : public qmDialog {
 public:
  enum {
    ID_DESCRIPTION = 10600,
    ID_FILTER = 10603,
    ID_NEW_FILTER = 10000,
    ID_FILTER_LIST = 10598,
    ID_DELETE_FILTER = 10602,
  };

  dlgSetFilters();
  dlgSetFilters(wxWindow* parent, const wxString& filter, wxWindowID id = 10597, const wxString& caption = _("Set Filters"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  // The filter string: the one given, and after OK the rows joined ("Text files (*.txt)|*.txt").
  wxString filterString;
  // The row the fields edit; -1 when none.
  int currentRow = -1;
  wxTextCtrl* description = nullptr;
  wxTextCtrl* filter = nullptr;
  wxListCtrl* list = nullptr;

  void OnUpdateDesc(wxCommandEvent& event);
  void OnUpdatedFilter(wxCommandEvent& event);
  void OnNewFilter(wxCommandEvent& event);
  void OnFilterSelected(wxListEvent& event);
  void OnDeleteFilter(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

 private:
  void FillRows();
  // Makes `row` the only selected row and the current one, its texts in the fields.
  void SelectRow(long row);
  void LoadRow(long row);

  wxDECLARE_DYNAMIC_CLASS(dlgSetFilters);
  wxDECLARE_EVENT_TABLE();
};
