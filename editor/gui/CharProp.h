// The character properties dialog: the code of the character at the caret of the current view
// in decimal and hexadecimal, how it displays, and the caret's file position.
#pragma once

#include <wx/stattext.h>

#include "qmDialog.h"

class CharProp : public qmDialog {
 public:
  CharProp() = default;
  CharProp(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
  void CreateControls();
  // The five values from the character at the caret of the current editor view; without one,
  // or when it gives no properties, the labels stay as they are.
  void ShowProperties();

  wxStaticText* m_decimalValue = nullptr;
  wxStaticText* m_hexValue = nullptr;
  wxStaticText* m_displayValue = nullptr;
  wxStaticText* m_offsetDecimal = nullptr;
  wxStaticText* m_offsetHex = nullptr;

 private:
  void OnOkClick(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(CharProp);
  wxDECLARE_EVENT_TABLE();
};
