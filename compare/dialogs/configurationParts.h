// Building blocks shared by the Preferences dialog's pages: the page and tab panels and a
// notebook that fills its panel.
#pragma once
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
