// The number converter dialog: one unsigned 64-bit number read in the notation chosen on the
// left, written in the notation chosen on the right, and the written form picked from the list
// handed back to the caller as its result text.
#pragma once

#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "qmDialog.h"
#include "qmNumberConversion.h"

class NumberConverter : public qmDialog {
 public:
  NumberConverter() = default;
  NumberConverter(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  // Opened on the starting number text.
  NumberConverter(const wxString& start, wxWindow* parent, int id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~NumberConverter() override = default;

  bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // The text handed back to the caller after OK.
  wxString GetResultText() const { return wxString(m_state.resultText); }
  const qmNumberConversion& State() const { return m_state; }

  wxTextCtrl* m_input = nullptr;
  wxRadioButton* m_inputButtons[4] = {};
  wxTextCtrl* m_output = nullptr;
  wxRadioButton* m_outputButtons[4] = {};
  wxListBox* m_forms = nullptr;
  wxButton* m_convert = nullptr;

  void OnInputChanged(wxCommandEvent& event);
  void OnInputBinary(wxCommandEvent&) { InputType(qmNumberConversion::kBinary); }
  void OnInputOctal(wxCommandEvent&) { InputType(qmNumberConversion::kOctal); }
  void OnInputDecimal(wxCommandEvent&) { InputType(qmNumberConversion::kDecimal); }
  void OnInputHexadecimal(wxCommandEvent&) { InputType(qmNumberConversion::kHexadecimal); }
  void OnOutputBinary(wxCommandEvent&) { OutputType(qmNumberConversion::kBinary); }
  void OnOutputOctal(wxCommandEvent&) { OutputType(qmNumberConversion::kOctal); }
  void OnOutputDecimal(wxCommandEvent&) { OutputType(qmNumberConversion::kDecimal); }
  void OnOutputHexadecimal(wxCommandEvent&) { OutputType(qmNumberConversion::kHexadecimal); }
  void OnDblclkOutput(wxCommandEvent& event);
  void OnClose(wxCommandEvent& event);

 private:
  void OnInputChanged2();
  void InputType(int type);
  void OutputType(int type);
  // Shows the state's buttons, list and output field.
  void ShowState();

  qmNumberConversion m_state;
  bool m_showing = false;  // while the controls are being set, their events are not input

  wxDECLARE_DYNAMIC_CLASS(NumberConverter);
  wxDECLARE_EVENT_TABLE();
};
