// The number converter dialog's controls and their events; the reading and writing of the number
// is the conversion state's.
#include "dlgNumberConverter.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "qmMessageBox.h"

namespace {
enum {
  ID_NUMBER_INPUT = 10780,
  ID_INPUT_BINARY = 10781,
  ID_INPUT_OCTAL = 10782,
  ID_INPUT_DECIMAL = 10783,
  ID_INPUT_HEX = 10784,
  ID_NUMBER_OUTPUT = 10785,
  ID_OUTPUT_BINARY = 10786,
  ID_OUTPUT_OCTAL = 10787,
  ID_OUTPUT_DECIMAL = 10788,
  ID_OUTPUT_HEX = 10789,
  ID_NUMBER_FORMS = 10790,
  ID_NUMBER_CONVERT = 10791,
  ID_NUMBER_CLOSE = 10792,
};
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(NumberConverter, qmDialog);

wxBEGIN_EVENT_TABLE(NumberConverter, qmDialog)
  EVT_TEXT(ID_NUMBER_INPUT, NumberConverter::OnInputChanged)
  EVT_RADIOBUTTON(ID_INPUT_BINARY, NumberConverter::OnInputBinary)
  EVT_RADIOBUTTON(ID_INPUT_OCTAL, NumberConverter::OnInputOctal)
  EVT_RADIOBUTTON(ID_INPUT_DECIMAL, NumberConverter::OnInputDecimal)
  EVT_RADIOBUTTON(ID_INPUT_HEX, NumberConverter::OnInputHexadecimal)
  EVT_RADIOBUTTON(ID_OUTPUT_BINARY, NumberConverter::OnOutputBinary)
  EVT_RADIOBUTTON(ID_OUTPUT_OCTAL, NumberConverter::OnOutputOctal)
  EVT_RADIOBUTTON(ID_OUTPUT_DECIMAL, NumberConverter::OnOutputDecimal)
  EVT_RADIOBUTTON(ID_OUTPUT_HEX, NumberConverter::OnOutputHexadecimal)
  EVT_LISTBOX_DCLICK(ID_NUMBER_FORMS, NumberConverter::OnDblclkOutput)
  EVT_BUTTON(ID_NUMBER_CONVERT, NumberConverter::OnDblclkOutput)
  EVT_BUTTON(ID_NUMBER_CLOSE, NumberConverter::OnClose)
wxEND_EVENT_TABLE()

NumberConverter::NumberConverter(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style) {
  Create(parent, id, title, pos, size, style);
}

NumberConverter::NumberConverter(const wxString& start, wxWindow* parent, int id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style)
    : m_state(start.ToStdWstring()) {
  Create(parent, id, title, pos, size, style);
}

bool NumberConverter::Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                             long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, title, pos, size, style)) return false;
  CreateControls();
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  m_showing = true;
  m_input->ChangeValue(m_state.inputText);
  m_showing = false;
  OnInputChanged2();
  if (!m_state.message.empty())
    qmMessageBox(m_state.message, _("Message"), wxOK | wxCENTRE, nullptr);
  return true;
}

void NumberConverter::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

  const wxString names[4] = {_("Binary"), _("Octal"), _("Decimal"), _("Hex")};
  auto* in = new wxStaticBoxSizer(wxVERTICAL, this, _("Input Format"));
  row->Add(in, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_input = new wxTextCtrl(in->GetStaticBox(), ID_NUMBER_INPUT, wxEmptyString, wxDefaultPosition,
                           wxSize(130, -1), wxTE_CENTRE);
  in->Add(m_input, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  for (int i = 0; i < 4; ++i) {
    m_inputButtons[i] = new wxRadioButton(in->GetStaticBox(), ID_INPUT_BINARY + i, names[i], wxDefaultPosition,
                                          wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    m_inputButtons[i]->SetValue(false);
    in->Add(m_inputButtons[i], 0, wxALIGN_LEFT | wxALL, 5);
  }

  auto* out = new wxStaticBoxSizer(wxVERTICAL, this, _("Output Format"));
  row->Add(out, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_output = new wxTextCtrl(out->GetStaticBox(), ID_NUMBER_OUTPUT, wxEmptyString, wxDefaultPosition,
                            wxSize(130, -1), wxTE_CENTRE | wxTE_READONLY);
  m_output->SetBackgroundColour(GetBackgroundColour());
  out->Add(m_output, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  for (int i = 0; i < 4; ++i) {
    m_outputButtons[i] = new wxRadioButton(out->GetStaticBox(), ID_OUTPUT_BINARY + i, names[i], wxDefaultPosition,
                                           wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    m_outputButtons[i]->SetValue(false);
    out->Add(m_outputButtons[i], 0, wxALIGN_LEFT | wxALL, 5);
  }

  top->Add(new wxStaticText(this, wxID_STATIC, _("Double click to convert number")), 0, wxALIGN_CENTER_HORIZONTAL, 0);
  m_forms = new wxListBox(this, ID_NUMBER_FORMS, wxDefaultPosition, wxSize(320, 100), 0, nullptr, wxLB_SINGLE);
  top->Add(m_forms, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  m_convert = new wxButton(this, ID_NUMBER_CONVERT, _("Convert"));
  buttons->Add(m_convert, 0, wxALL, 5);
  buttons->Add(new wxButton(this, ID_NUMBER_CLOSE, _("Close")), 0, wxALL, 5);
  SetSizer(top);
}

void NumberConverter::OnInputChanged(wxCommandEvent&) {
  if (!m_showing) OnInputChanged2();
}

void NumberConverter::OnInputChanged2() {
  m_state.InputChanged(m_input->GetValue().ToStdWstring(), m_output->GetValue().ToStdWstring());
  ShowState();
}

void NumberConverter::InputType(int type) {
  m_state.inputType = type;
  m_state.SetInCheck(type);
  m_state.UpdateOut();
  ShowState();
}

void NumberConverter::OutputType(int type) {
  m_state.outputType = type;
  m_state.SetOutCheck(type);
  m_state.UpdateOut();
  ShowState();
}

void NumberConverter::ShowState() {
  m_showing = true;
  for (int i = 0; i < 4; ++i) {
    m_inputButtons[i]->Enable(m_state.inputEnabled[i]);
    if (m_state.inputChecked[i]) m_inputButtons[i]->SetValue(true);
    if (m_state.outputChecked[i]) m_outputButtons[i]->SetValue(true);
  }
  wxArrayString forms;
  for (const std::wstring& form : m_state.forms) forms.Add(form);
  if (forms != m_forms->GetStrings()) m_forms->Set(forms);
  if (m_state.selectedForm >= 0 && m_state.selectedForm < int(m_forms->GetCount()))
    m_forms->SetSelection(m_state.selectedForm);
  m_output->ChangeValue(m_state.outputField);
  m_showing = false;
}

void NumberConverter::OnDblclkOutput(wxCommandEvent&) {
  m_state.selectedForm = m_forms->GetSelection();
  m_state.TakeForm();
  EndModal(wxID_OK);
}

void NumberConverter::OnClose(wxCommandEvent&) { EndModal(wxID_CANCEL); }
