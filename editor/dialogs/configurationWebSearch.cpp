// The Preferences dialog's "Web Search" page of "Toolbars / Menus": one row per web-search
// command with its address template and a button that puts the built-in template back. The
// page edits a working copy of the list; Apply stores it as a whole.
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "wxTrimBoth.h"

namespace {

// The rows in command order: the label and whether it keeps its natural width.
struct WebSearchRow {
  const char* label;
  bool naturalWidth;
};
const WebSearchRow webSearchRows[Configuration::kWebSearchRows] = {
    {"Google:", false},      {"Yahoo:", false},      {"Wikipedia:", false},        {"Dictionary:", false},
    {"Whois:", false},       {"Thesaurus:", false},  {"NetSolutions:", true},      {"PHP.net:", false},
    {"CPlusPlus:", false},   {"MSDNOnline:", true},  {"Apple Developer:", true},   {"Bing:", false},
};

constexpr int kWebSearchLabelWidth = 80;

}  // namespace

void Configuration::CreateWebSearchPage(wxPanel* page) {
  webSearchList_.reserve(kWebSearchRows);
  auto* grid = new wxFlexGridSizer(kWebSearchRows, 3, 0, 0);
  grid->AddGrowableCol(1);
  page->GetSizer()->Add(grid, 0, wxEXPAND | wxALL, 5);
  for (int row = 0; row < kWebSearchRows; ++row) {
    const wxSize labelSize = webSearchRows[row].naturalWidth ? wxDefaultSize : wxSize(kWebSearchLabelWidth, -1);
    auto* label = new wxStaticText(page, wxID_STATIC, wxGetTranslation(webSearchRows[row].label), wxDefaultPosition,
                                   labelSize, 0);
    grid->Add(label, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    webSearchFields_[row] = new wxTextCtrl(page, ID_CFG_WEBSEARCH_FIELD + row, wxEmptyString);
    grid->Add(webSearchFields_[row], 0, wxEXPAND | wxALL, 5);
    auto* button = new wxButton(page, ID_CFG_WEBSEARCH_DEFAULT + row, _("Default"));
    grid->Add(button, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }
  void (Configuration::*const handlers[kWebSearchRows])(wxCommandEvent&) = {
      &Configuration::OnDefaultGoogle,     &Configuration::OnDefaultYahoo,       &Configuration::OnDefaultWikipedia,
      &Configuration::OnDefaultDictionary, &Configuration::OnDefaultWhoIs,       &Configuration::OnDefaultThesaurus,
      &Configuration::OnDefaultNetSolutions, &Configuration::OnDefaultPHPNET,    &Configuration::OnDefaultCPlusPlus,
      &Configuration::OnDefaultMSDNOnline, &Configuration::OnDefaultApple,       &Configuration::OnDefaultBing,
  };
  for (int row = 0; row < kWebSearchRows; ++row)
    Bind(wxEVT_BUTTON, handlers[row], this, ID_CFG_WEBSEARCH_DEFAULT + row);
}

void Configuration::LoadTMWebSearchSettings() {
  webSearchList_ = config_->webSearchUrls;
  // A list shorter than the page shows its missing rows empty.
  for (int row = 0; row < kWebSearchRows; ++row)
    webSearchFields_[row]->SetValue(size_t(row) < webSearchList_.size() ? webSearchList_[row] : wxString());
}

void Configuration::UpdateWebSearchEntry(int row) {
  wxString text = webSearchFields_[row]->GetValue();
  wxTrimBoth(text);
  const size_t at = size_t(row);
  if (at < webSearchList_.size()) {
    webSearchList_[at] = text;
    return;
  }
  // A row beyond a short list: an empty field leaves the list as it is; a template fills the
  // rows before it with empty entries, so that each entry stays with its command.
  if (text.empty()) return;
  while (webSearchList_.size() < at) webSearchList_.Add(wxString());
  webSearchList_.Add(text);
}

void Configuration::WriteWebSearchSettings() { config_->webSearchUrls = webSearchList_; }

void Configuration::DefaultWebSearchRow(int row) {
  const wxArrayString defaults = qmConfig::DefaultWebSearchUrls();
  webSearchFields_[row]->SetValue(size_t(row) < defaults.size() ? defaults[row] : wxString());
}

void Configuration::OnDefaultGoogle(wxCommandEvent&) { DefaultWebSearchRow(0); }
void Configuration::OnDefaultYahoo(wxCommandEvent&) { DefaultWebSearchRow(1); }
void Configuration::OnDefaultWikipedia(wxCommandEvent&) { DefaultWebSearchRow(2); }
void Configuration::OnDefaultDictionary(wxCommandEvent&) { DefaultWebSearchRow(3); }
void Configuration::OnDefaultWhoIs(wxCommandEvent&) { DefaultWebSearchRow(4); }
void Configuration::OnDefaultThesaurus(wxCommandEvent&) { DefaultWebSearchRow(5); }
void Configuration::OnDefaultNetSolutions(wxCommandEvent&) { DefaultWebSearchRow(6); }
void Configuration::OnDefaultPHPNET(wxCommandEvent&) { DefaultWebSearchRow(7); }
void Configuration::OnDefaultCPlusPlus(wxCommandEvent&) { DefaultWebSearchRow(8); }
void Configuration::OnDefaultMSDNOnline(wxCommandEvent&) { DefaultWebSearchRow(9); }
void Configuration::OnDefaultApple(wxCommandEvent&) { DefaultWebSearchRow(10); }
void Configuration::OnDefaultBing(wxCommandEvent&) { DefaultWebSearchRow(11); }
