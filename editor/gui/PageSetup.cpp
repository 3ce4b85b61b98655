// The page setup dialog and the print settings it reads and writes.
#include "PageSetup.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "FileTypes.h"
#include "FontCodec.h"
#include "GlobalMessages.h"
#include "ValueTextForms.h"
#include "qmConfig.h"
#include "qmFontPrompts.h"
#include "qmPrintout.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

// A margin field's number in thousandths, truncated toward zero into 32 bits.
int32_t Thousandths(double value) {
  const double scaled = std::trunc(value * 1000.0);
  if (std::isnan(scaled)) return 0;
  if (scaled >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (scaled <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(scaled);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(PageSetup, qmDialog);

wxBEGIN_EVENT_TABLE(PageSetup, qmDialog)
  EVT_BUTTON(10920, PageSetup::OnButtonFontClick)
  EVT_RADIOBUTTON(10916, PageSetup::OnButtonMMSelected)
  EVT_RADIOBUTTON(10001, PageSetup::OnButtonInchSelected)
  EVT_BUTTON(wxID_OK, PageSetup::OnOkClick)
  EVT_BUTTON(wxID_HELP, PageSetup::OnHelpClick)
wxEND_EVENT_TABLE()

PageSetup::PageSetup(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                     const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool PageSetup::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) {
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
  }
  Centre(wxBOTH);
  LoadSettings();
  return true;
}

void PageSetup::Init() {
  m_header = nullptr;
  m_disableHeader = nullptr;
  m_disableHeaderSeparator = nullptr;
  m_footer = nullptr;
  m_disableFooter = nullptr;
  m_disableFooterSeparator = nullptr;
  m_fileTime = nullptr;
  m_systemTime = nullptr;
  m_leftMargin = nullptr;
  m_rightMargin = nullptr;
  m_topMargin = nullptr;
  m_bottomMargin = nullptr;
  m_mm = nullptr;
  m_inch = nullptr;
  m_wrapText = nullptr;
  m_lineNumbers = nullptr;
  m_syntaxHighlight = nullptr;
  m_twoPagesOnOne = nullptr;
  m_pageBreakCode = nullptr;
}

void PageSetup::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* grid = new wxFlexGridSizer(1, 2, 0, 0);
  row->Add(grid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* left = new wxBoxSizer(wxVERTICAL);
  grid->Add(left, 1, wxEXPAND | wxALL, 5);
  left->Add(new wxStaticText(this, 10924, _("Header:                 ")), 0, wxEXPAND | wxALL, 5);
  m_header = new wxTextCtrl(this, 10914, wxEmptyString);
  left->Add(m_header, 0, wxEXPAND | wxALL, 5);
  m_disableHeader = new wxCheckBox(this, 10915, _("Disable header"));
  left->Add(m_disableHeader, 0, wxALL, 5);
  m_disableHeaderSeparator = new wxCheckBox(this, 10000, _("Disable separator"));
  left->Add(m_disableHeaderSeparator, 0, wxALL, 5);
  left->Add(new wxStaticText(this, 10925, _("Footer:")), 0, wxEXPAND | wxALL, 5);
  m_footer = new wxTextCtrl(this, 10007, wxEmptyString);
  left->Add(m_footer, 0, wxEXPAND | wxALL, 5);
  m_disableFooter = new wxCheckBox(this, 10008, _("Disable footer"));
  left->Add(m_disableFooter, 0, wxALL, 5);
  m_disableFooterSeparator = new wxCheckBox(this, 10009, _("Disable separator"));
  left->Add(m_disableFooterSeparator, 0, wxALL, 5);
  left->Add(new wxButton(this, 10920, _("  Select Header/Footer Font  ")), 0, wxEXPAND | wxALL, 5);
  auto* timeBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
  left->Add(timeBox, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  timeBox->Add(new wxStaticText(this, 10926, _("Source for time in header/footer :")), 0, wxALL, 5);
  m_fileTime = new wxRadioButton(this, 10921, _("File time"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  timeBox->Add(m_fileTime, 0, wxALL, 5);
  m_systemTime = new wxRadioButton(this, 10010, _("System time"));
  timeBox->Add(m_systemTime, 0, wxALL, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  grid->Add(right, 0, wxEXPAND | wxALL, 5);
  auto* margins = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Margins")), wxVERTICAL);
  right->Add(margins, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* fields = new wxFlexGridSizer(4, 2, 0, 70);
  margins->Add(fields, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto addMargin = [&](int labelId, const wxString& label, int fieldId) {
    fields->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* field = new wxTextCtrl(this, fieldId, wxEmptyString);
    fields->Add(field, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return field;
  };
  m_leftMargin = addMargin(10927, _("Left:"), 10917);
  m_rightMargin = addMargin(10928, _("Right:"), 10918);
  m_topMargin = addMargin(10929, _("Top:"), 10002);
  m_bottomMargin = addMargin(10930, _("Bottom:"), 10003);
  auto* units = new wxFlexGridSizer(0, 2, 0, 50);
  margins->Add(units, 0, wxEXPAND | wxALL, 5);
  m_mm = new wxRadioButton(this, 10916, _("mm"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  units->Add(m_mm, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_inch = new wxRadioButton(this, 10001, _("Inch"));
  units->Add(m_inch, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  m_wrapText = new wxCheckBox(this, 10919, _("Wrap text when printing "));
  right->Add(m_wrapText, 0, wxALL, 5);
  m_lineNumbers = new wxCheckBox(this, 10004, _("Print line numbers"));
  right->Add(m_lineNumbers, 0, wxALL, 5);
  m_syntaxHighlight = new wxCheckBox(this, 10006, _("Print syntax highlighting"));
  right->Add(m_syntaxHighlight, 0, wxALL, 5);
  m_twoPagesOnOne = new wxCheckBox(this, 10005, _("Print 2 pages on 1 sheet"));
  m_twoPagesOnOne->Show(false);
  m_twoPagesOnOne->Enable(false);
  right->Add(m_twoPagesOnOne, 0, wxALL, 5);
  right->Add(5, 5, 0, wxALL, 5);
  auto* breakRow = new wxBoxSizer(wxHORIZONTAL);
  right->Add(breakRow, 0, wxALIGN_RIGHT | wxALL, 5);
  breakRow->Add(new wxStaticText(this, 10931, _("Page break code:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pageBreakCode = new wxTextCtrl(this, 10922, wxEmptyString);
  breakRow->Add(m_pageBreakCode, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* bottom = new wxBoxSizer(wxVERTICAL);
  top->Add(bottom, 0, wxALIGN_RIGHT | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer();
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  bottom->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

double PageSetup::LeadingNumber(const wxString& text) {
  const wxString s = wxString(text).Trim(false);
  size_t i = 0;
  const size_t n = s.length();
  auto digit = [&](size_t at) { return at < n && s[at] >= '0' && s[at] <= '9'; };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only with its digits.
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t e = i + 1;
    if (e < n && (s[e] == '+' || s[e] == '-')) ++e;
    if (digit(e)) {
      while (digit(e)) ++e;
      i = e;
    }
  }
  double value = 0.0;
  if (!s.Left(i).ToCDouble(&value)) return 0.0;
  return value;
}

wxString PageSetup::MarginText(double value) { return wxString::FromCDouble(value, 2); }

void PageSetup::LoadSettings() {
  const qmConfig* c = qmConfig::Instance();
  if (!c) return;
  m_header->ChangeValue(c->printDefaultHeader ? wxGetTranslation(IDS_PRT_HEADER_FORMAT) : c->printHeaderText);
  m_disableHeader->SetValue(c->printDisableHeader);
  m_disableHeaderSeparator->SetValue(c->printDisableSeparatorHeader);
  m_footer->ChangeValue(c->printDefaultFooter ? wxGetTranslation(IDS_PRT_FOOTER_FORMAT) : c->printFooterText);
  m_disableFooter->SetValue(c->printDisableFooter);
  m_disableFooterSeparator->SetValue(c->printDisableSeparatorFooter);
  m_fileTime->SetValue(c->printFileTime);
  m_systemTime->SetValue(!c->printFileTime);
  const int32_t stored[] = {c->printPageLeftMargin, c->printPageRightMargin, c->printPageTopMargin,
                            c->printPageBottomMargin};
  wxTextCtrl* fields[] = {m_leftMargin, m_rightMargin, m_topMargin, m_bottomMargin};
  for (int i = 0; i < 4; ++i) fields[i]->ChangeValue(MarginText(float(stored[i]) / 1000.0f));
  m_mm->SetValue(!c->printPageScaleInch);
  m_inch->SetValue(c->printPageScaleInch);
  m_wrapText->SetValue(c->printWrapText);
  m_lineNumbers->SetValue(c->printLineNumbers);
  m_twoPagesOnOne->SetValue(c->printTwoPagesOnOne);
  m_syntaxHighlight->SetValue(c->printSyntaxHighlight);
  m_pageBreakCode->ChangeValue(wxString::Format("%d", int(static_cast<unsigned char>(c->printPageBreakChar))));
}

void PageSetup::SaveSettings() {
  qmConfig* c = qmConfig::Instance();
  if (!c) return;
  // A header or footer still showing the default format while it is followed keeps following it.
  const wxString header = m_header->GetValue();
  if (!(c->printDefaultHeader && header == wxGetTranslation(IDS_PRT_HEADER_FORMAT))) {
    c->printDefaultHeader = false;
    c->printHeaderText = header;
  }
  c->printDisableHeader = m_disableHeader->GetValue();
  c->printDisableSeparatorHeader = m_disableHeaderSeparator->GetValue();
  const wxString footer = m_footer->GetValue();
  if (!(c->printDefaultFooter && footer == wxGetTranslation(IDS_PRT_FOOTER_FORMAT))) {
    c->printDefaultFooter = false;
    c->printFooterText = footer;
  }
  c->printDisableFooter = m_disableFooter->GetValue();
  c->printDisableSeparatorFooter = m_disableFooterSeparator->GetValue();
  c->printFileTime = m_fileTime->GetValue();
  c->printPageLeftMargin = Thousandths(LeadingNumber(m_leftMargin->GetValue()));
  c->printPageRightMargin = Thousandths(LeadingNumber(m_rightMargin->GetValue()));
  c->printPageTopMargin = Thousandths(LeadingNumber(m_topMargin->GetValue()));
  c->printPageBottomMargin = Thousandths(LeadingNumber(m_bottomMargin->GetValue()));
  c->printPageScaleInch = m_inch->GetValue();
  c->printWrapText = m_wrapText->GetValue();
  c->printLineNumbers = m_lineNumbers->GetValue();
  c->printTwoPagesOnOne = m_twoPagesOnOne->GetValue();
  c->printSyntaxHighlight = m_syntaxHighlight->GetValue();
  c->printPageBreakChar = static_cast<unsigned char>(ParseStoredDecimal(m_pageBreakCode->GetValue()) & 0xff);
}

void PageSetup::ScaleMargins(double factor) {
  for (wxTextCtrl* field : {m_leftMargin, m_rightMargin, m_topMargin, m_bottomMargin})
    field->ChangeValue(MarginText(LeadingNumber(field->GetValue()) * factor));
}

void PageSetup::OnButtonMMSelected(wxCommandEvent& event) {
  ScaleMargins(kMillimetresPerInch);
  event.Skip();
}

void PageSetup::OnButtonInchSelected(wxCommandEvent& event) {
  ScaleMargins(1.0 / kMillimetresPerInch);
  event.Skip();
}

void PageSetup::OnButtonFontClick(wxCommandEvent& event) {
  event.Skip();
  qmConfig* c = qmConfig::Instance();
  if (!c) return;
  wxFont start = qmPrintout::FontFromDescription(c->printHeaderFont);
  if (!start.IsOk()) start = qmPrintout::FontFromDescription(c->printPrinterFont);
  if (!start.IsOk()) {
    const qmFileTypeProvider types(c->fileTypes);
    qmFileType first;
    types.GetAt(first, 0);
    qmFontDescription text;
    text.ok = true;
    text.faceName = first.fontFace;
    text.pointSize = first.pointSize;
    text.weight = first.weight;
    text.family = first.family;
    start = qmFontCodec::ToFont(text);
  }
  wxFont chosen;
  if (qmFontPrompts::Current().AskFont(this, start, chosen) && chosen.IsOk())
    c->printHeaderFont = chosen.GetNativeFontInfoDesc();
}

void PageSetup::OnOkClick(wxCommandEvent& event) {
  SaveSettings();
  event.Skip();
}

void PageSetup::OnHelpClick(wxCommandEvent& event) {
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTENTS);
    help.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(help);
  }
  event.Skip();
}
