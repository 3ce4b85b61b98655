// The character properties dialog.
#include "CharProp.h"

#include <wx/button.h>
#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <cwctype>
#include <vector>

#include "qmView.h"
#include "qmViewCore.h"

namespace {

constexpr unsigned kZeroStandIn = 0xDC00;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CharProp, qmDialog);

wxBEGIN_EVENT_TABLE(CharProp, qmDialog)
  EVT_BUTTON(wxID_OK, CharProp::OnOkClick)
wxEND_EVENT_TABLE()

CharProp::CharProp(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                   long style) {
  Create(parent, id, caption, pos, size, style);
}

bool CharProp::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style) {
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  SetAffirmativeId(wxID_OK);
  ShowProperties();
  return true;
}

void CharProp::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Statistics")), wxVERTICAL);
  top->Add(box, 1, wxEXPAND | wxALL, 5);
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(1);
  box->Add(grid, 1, wxEXPAND | wxALL, 5);
  auto addRow = [&](const wxString& label) {
    grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* value = new wxStaticText(this, wxID_STATIC, _("Static text"), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_RIGHT);
    grid->Add(value, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return value;
  };
  m_decimalValue = addRow(_("Decimal value:"));
  m_hexValue = addRow(_("Hexadecimal value:"));
  m_displayValue = addRow(_("Displays as:"));
  m_offsetDecimal = addRow(_("Offset of character (Decimal):"));
  m_offsetHex = addRow(_("Offset of character (HEX):"));

  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_OK, _("Close")));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

void CharProp::ShowProperties() {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  if (!view) return;
  const std::vector<wxString> properties = view->Core().GetCharacterProperties();
  if (properties.size() < 3) return;
  // Text is held as whole code points, so the first character is the whole character.
  unsigned code = properties[0].empty() ? 0u : unsigned(properties[0][0].GetValue());
  // The text holds a zero character and each byte that does not decode as stand-ins (U+DC00,
  // U+DC80 to U+DCFF); the editor draws the zero as a blank and the others as U+FFFD, and so
  // they are shown here.
  if (code == kZeroStandIn)
    code = 0;
  else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
    code = 0xFFFD;
  const bool printable = code != 0 && std::iswprint(wint_t(code));
  m_decimalValue->SetLabel(wxString::Format(wxGetTranslation("%d"), int(code)));
  m_hexValue->SetLabel(wxString::Format(wxGetTranslation("0x%x"), code));
  m_displayValue->SetLabel(printable ? wxString(wxUniChar(code)) : wxString(" "));
  m_offsetDecimal->SetLabel(properties[1]);
  m_offsetHex->SetLabel(properties[2]);
}

void CharProp::OnOkClick(wxCommandEvent& event) {
  EndModal(wxID_OK);
  event.Skip();
}
