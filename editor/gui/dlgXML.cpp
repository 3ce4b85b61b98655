// The xmllint options dialog.
#include "dlgXML.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(dlgXML, qmDialog);

namespace {

int XmlBoxIndex(uint32_t bit) {
  for (int i = 0; i < qmXmlLintSwitchCount; ++i)
    if (qmXmlLintSwitches[i].bit == bit) return i;
  return -1;
}

}  // namespace

dlgXML::dlgXML(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
               long style) {
  Create(parent, id, caption, pos, size, style);
}

bool dlgXML::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                    long style) {
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

wxCheckBox* dlgXML::Box(uint32_t bit) const {
  const int index = XmlBoxIndex(bit);
  return index < 0 ? nullptr : m_boxes[index];
}

void dlgXML::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  const auto box = [this](uint32_t bit) {
    const int index = XmlBoxIndex(bit);
    m_boxes[index] = new wxCheckBox(this, wxID_ANY, wxGetTranslation(qmXmlLintSwitches[index].label));
    return m_boxes[index];
  };
  for (uint32_t bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x40u, 0x400u, 0x4000u, 0x80u}) top->Add(box(bit), 0, wxALL, 5);

  auto* grid = new wxFlexGridSizer(2);
  top->Add(grid, 0, wxALL, 0);
  for (uint32_t bit : {0x8000u, 0x800u, 0x20u, 0x1000000u, 0x1000u, 0x2000u, 0x10u, 0x80000u, 0x100000u, 0x200000u,
                       0x800000u, 0x400000u})
    grid->Add(box(bit), 0, wxALL, 5);

  // The rows of a box with its text field; the indentation row has no spacer between them.
  const auto fieldRow = [&](uint32_t bit, int width, bool spacer) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 0);
    row->Add(box(bit), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (spacer) row->AddStretchSpacer();
    auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return field;
  };
  m_dtdLocation = fieldRow(qmXmlLintDtd, 180, true);
  m_reformatLocation = fieldRow(qmXmlLintIndentBit, 180, false);
  m_catalogLocation = fieldRow(qmXmlLintCatalogs, 180, true);
  m_relaxNgLocation = fieldRow(qmXmlLintRelaxNg, 180, true);
  m_w3cXmlLocation = fieldRow(qmXmlLintSchema, 180, true);
  top->Add(box(0x8000000), 0, wxALL, 5);
  m_outputLocation = fieldRow(qmXmlLintOutput, 300, true);

  auto* buttons = new wxStdDialogButtonSizer;
  auto* parse = new wxButton(this, wxID_OK, _("&Parse"));
  parse->SetDefault();
  buttons->AddButton(parse);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void dlgXML::LoadXmlLintOptions() {
  for (int i = 0; i < qmXmlLintSwitchCount; ++i)
    if (m_options & qmXmlLintSwitches[i].bit) m_boxes[i]->SetValue(true);
}

uint32_t dlgXML::CheckedBits() const {
  uint32_t bits = 0;
  for (int i = 0; i < qmXmlLintSwitchCount; ++i)
    if (m_boxes[i]->GetValue()) bits |= qmXmlLintSwitches[i].bit;
  return bits;
}

void dlgXML::SaveHtmlLintOptions() { m_options = CheckedBits(); }

qmXmlLintChoice dlgXML::Chosen() const {
  qmXmlLintChoice choice;
  choice.options = CheckedBits();
  choice.dtd = m_dtdLocation->GetValue();
  choice.indent = m_reformatLocation->GetValue();
  choice.catalog = m_catalogLocation->GetValue();
  choice.relaxNg = m_relaxNgLocation->GetValue();
  choice.schema = m_w3cXmlLocation->GetValue();
  choice.output = m_outputLocation->GetValue();
  return choice;
}
