// Building blocks shared by the Preferences dialog's pages: the page and tab panels, a
// notebook that fills its panel and a check box added to a column.
#pragma once
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

// A tab of a page's notebook.
inline wxPanel* CfgTab(wxWindow* parent, int id = wxID_ANY) {
  return new wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
}

// A page of the page list: a panel with a sunken border.
inline wxPanel* CfgPage(wxWindow* parent, int id = wxID_ANY) {
  return new wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
}

// A notebook filling `panel`, which it lays out alone.
inline wxNotebook* CfgBookIn(wxPanel* panel) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  auto* book = new wxNotebook(panel, wxID_ANY);
  sizer->Add(book, 1, wxGROW | wxALL, 5);
  return book;
}

// A check box added to `column` with the pages' border.
inline wxCheckBox* CfgBox(wxWindow* parent, wxSizer* column, const wxString& label, int id = wxID_ANY,
                          const wxString& name = wxCheckBoxNameStr) {
  auto* box = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  column->Add(box, 0, wxALL, 5);
  return box;
}
