// One text template: a number, the name the template lists show and the text inserted at the
// caret. Plain values; the main window's template list owns the records.
#pragma once
#include <wx/string.h>

class TemplateData {
 public:
  TemplateData() = default;

  int GetId() const { return id; }
  wxString GetName() const { return name; }
  wxString GetData() const { return data; }
  void SetId(int value) { id = value; }
  void SetName(wxString value) { name = value; }
  void SetData(wxString value) { data = value; }

 private:
  int id = 0;      // the position in the list the template list dialog gave it
  wxString name;
  wxString data;
};
