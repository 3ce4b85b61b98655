// The Preferences dialog's File Handling sub-pages "Encoding/Terminator" and "Conversion": the
// encodings for undetected and new files, the line terminators, code-page detection and the
// conversion options.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "EncodingNames.h"
#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"

namespace {

// A check box built hidden and disabled, added to `sizer` with `flags`.
wxCheckBox* EncodingHiddenCheck(wxWindow* page, wxSizer* sizer, const wxString& label, int id = wxID_ANY,
                                int flags = wxALIGN_LEFT | wxALL) {
  auto* box = new wxCheckBox(page, id, label);
  box->Hide();
  box->Disable();
  sizer->Add(box, 0, flags, 5);
  return box;
}

// Fills `choice` with `names` and selects every name whose encoding is `id`.
void EncodingFillChoice(wxChoice* choice, const wxArrayString& names, int id) {
  choice->Clear();
  choice->Append(names);
  for (size_t i = 0; i < names.size(); ++i)
    if (static_cast<int>(GetEncodingIdFromFullName(names[i])) == id) choice->SetSelection(static_cast<int>(i));
}

// Stores the encoding of the choice's selected name; nothing selected keeps the setting.
template <typename Setting>
void EncodingStore(const wxChoice* choice, Setting& setting) {
  const wxString name = choice->GetStringSelection();
  if (!name.empty()) setting = static_cast<Setting>(GetEncodingIdFromFullName(name));
}

}  // namespace

void Configuration::CreateFileHandlingEncodingPages(wxNotebook* book) {
  wxPanel* page = AddSubPage(book, _("Encoding/Terminator"));
  wxSizer* column = page->GetSizer();
  auto* group = new wxStaticBoxSizer(wxVERTICAL, page, _("Encoding"));
  column->Add(group, 0, wxEXPAND | wxALL, 5);
  group->Add(new wxStaticText(page, wxID_STATIC, _("Default encoding for open files (used when auto-detection fails):")),
             0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  openEncoding_ = new wxChoice(page, wxID_ANY);
  group->Add(openEncoding_, 0, wxEXPAND | wxALL, 5);
  group->Add(new wxStaticText(page, wxID_STATIC, _("Default encoding for new files:")), 0,
             wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  newEncoding_ = new wxChoice(page, wxID_ANY);
  group->Add(newEncoding_, 0, wxEXPAND | wxALL, 5);
  saveLastEncoding_ = new wxCheckBox(page, wxID_ANY, _("Remember last encoding in file open dialog"));
  group->Add(saveLastEncoding_, 0, wxALIGN_LEFT | wxALL, 5);

  const wxString eolChoices[] = {_("&Windows (CRLF)") + wxString(' ', 49), _("&Unix (LF)"), _("&Classic Mac (CR)")};
  defaultEol_ = new wxRadioBox(page, wxID_ANY, _(" Default line terminator for new files "), wxDefaultPosition,
                               wxDefaultSize, 3, eolChoices, 1, wxRA_SPECIFY_COLS);
  defaultEol_->SetSelection(0);
  column->Add(defaultEol_, 0, wxEXPAND | wxALL, 5);
  const wxString detectionChoices[] = {_("&Disable"),
                                       _("D&etect line terminator and prompt to convert if different from default"),
                                       _("&Automatically convert to default format")};
  eolDetection_ = new wxRadioBox(page, wxID_ANY, _("Line terminator detection/conversion "), wxDefaultPosition,
                                 wxDefaultSize, 3, detectionChoices, 1, wxRA_SPECIFY_COLS);
  eolDetection_->Hide();
  eolDetection_->Disable();
  column->Add(eolDetection_, 0, wxEXPAND | wxALL, 5);
  displayDosLinesOnly_ =
      EncodingHiddenCheck(page, column, _("Only recognise default terminated lines as new lines for editing"));
  saveFileFormatAsInput_ = EncodingHiddenCheck(page, column, _("Convert files to original line terminator on save"));
  autoDetectCodePage_ =
      EncodingHiddenCheck(page, column, _("Auto code page detection"), ID_CFG_AUTO_DETECT_CODE_PAGE);
  auto* indented = new wxBoxSizer(wxHORIZONTAL);
  column->Add(indented, 0, wxALIGN_LEFT | wxLEFT, 5);
  promptToAcceptCodePage_ =
      EncodingHiddenCheck(page, indented, _("Prompt to accept code page (If not checked accepts highest rated match)"));
  promptToChangeFont_ = EncodingHiddenCheck(
      page, column, _("Prompt to change font and script if different from default system code page"));
  systemCodePageForAscii_ = EncodingHiddenCheck(
      page, column, _("When converting from UNICODE to ASCII always use system default code page"));

  wxPanel* conversion = AddSubPage(book, _("Conversion"), true);
  wxSizer* conversionColumn = conversion->GetSizer();
  ebcdicConversion_ = EncodingHiddenCheck(conversion, conversionColumn, _("Use IBM-500 standard for EBCDIC conversion"));
  ignoreEbcdicReturns_ =
      EncodingHiddenCheck(conversion, conversionColumn, _("Do not convert return (CR/LF) during EBCDIC conversion"));
  convertPasteEol_ = EncodingHiddenCheck(conversion, conversionColumn,
                                         _("On paste convert line endings to destination type (DOS/MAC/UNIX)"));
}

void Configuration::FillEncodingChoices() {
  wxArrayString names;
  GetAvailableEncodingNames(names);
  EncodingFillChoice(newEncoding_, names, static_cast<int>(config_->defaultFileEncoding));
  EncodingFillChoice(openEncoding_, names, static_cast<int>(config_->defaultOpenFileEncoding));
}

void Configuration::LoadFHCodePgDetecSettings() {
  autoDetectCodePage_->SetValue(config_->autoDetectCodePage);
  promptToAcceptCodePage_->Enable(config_->autoDetectCodePage);
  promptToAcceptCodePage_->SetValue(config_->promptToAcceptCodePage);
  promptToChangeFont_->SetValue(config_->promptToChangeFontAndScript);
  systemCodePageForAscii_->SetValue(config_->useSystemCodePageForUnicodeToASCIIConversion);
}

void Configuration::LoadFHConversionSettings() {
  ebcdicConversion_->SetValue(config_->ebcdicConversion);
  ignoreEbcdicReturns_->SetValue(config_->ignoreEbcdicReturns);
  convertPasteEol_->SetValue(config_->convertPasteEOL);
}

void Configuration::LoadFHDUMHandlingSettings() {
  const int eol = config_->defaultEOL;
  if (eol >= 0 && eol < static_cast<int>(defaultEol_->GetCount())) defaultEol_->SetSelection(eol);
  const int detection = config_->macUnixFileDetection;
  if (detection >= 0 && detection < static_cast<int>(eolDetection_->GetCount())) eolDetection_->SetSelection(detection);
  displayDosLinesOnly_->SetValue(config_->displayDosLinesOnlyPrefs);
  saveFileFormatAsInput_->SetValue(config_->saveFileFormatAsInput);
}

void Configuration::WriteEncodingSettings() {
  qmConfig* c = config_;
  c->autoDetectCodePage = autoDetectCodePage_->GetValue();
  if (promptToAcceptCodePage_->IsEnabled()) c->promptToAcceptCodePage = promptToAcceptCodePage_->GetValue();
  c->promptToChangeFontAndScript = promptToChangeFont_->GetValue();
  c->useSystemCodePageForUnicodeToASCIIConversion = systemCodePageForAscii_->GetValue();
  c->ebcdicConversion = ebcdicConversion_->GetValue();
  c->ignoreEbcdicReturns = ignoreEbcdicReturns_->GetValue();
  c->convertPasteEOL = convertPasteEol_->GetValue();
  c->defaultEOL = defaultEol_->GetSelection();
  c->macUnixFileDetection = eolDetection_->GetSelection();
  c->displayDosLinesOnly = displayDosLinesOnly_->GetValue();
  c->displayDosLinesOnlyPrefs = displayDosLinesOnly_->GetValue();
  c->saveFileFormatAsInput = saveFileFormatAsInput_->GetValue();
  EncodingStore(newEncoding_, c->defaultFileEncoding);
  EncodingStore(openEncoding_, c->defaultOpenFileEncoding);
}
