// The editor's theme manager window (see qmManageThemesFrameQMX.h).
#include "qmManageThemesFrameQMX.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "ManageThemeApplicationItem.h"
#include "ManageThemeLanguageSyntaxItem.h"
#include "qmConfig.h"

qmManageThemesFrameQMX::qmManageThemesFrameQMX(qmThemeManagerEditorHooks& hooks, qmConfig& config,
                                               const qmThemeLanguages& languages, bool highResolution)
    : qmManageThemesFrame(highResolution), hooks_(hooks), config_(config), languages_(languages) {}

bool qmManageThemesFrameQMX::Create(wxWindow* parent, CATEGORY category, int id, const wxString& title,
                                    const wxPoint& pos, const wxSize& size, long style) {
  if (!qmManageThemesFrame::Create(parent, category, id, title, pos, size, style)) return false;
  CreateSyntaxPage();
  FillLanguagesCombo();
  ThemeData2CtrlsSyntax();
  return true;
}

void qmManageThemesFrameQMX::ThemeData2Ctrls() {
  qmManageThemesFrame::ThemeData2Ctrls();
  ThemeData2CtrlsSyntax();
}

void qmManageThemesFrameQMX::cfgSetSelectedTheme(const wxString& name) { config_.selectedTheme = name; }

wxRect qmManageThemesFrameQMX::cfgGetThemeManagerDialogPosition() { return config_.themeManagerDialogPosition; }

void qmManageThemesFrameQMX::cfgSetThemeManagerDialogPosition(const wxRect& rect) {
  config_.themeManagerDialogPosition = rect;
}

void qmManageThemesFrameQMX::CreateSyntaxPage() {
  auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  page->SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(pageSizer);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL, 0);
  row->Add(new wxStaticText(page, 5105, _("Language:")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 5);
  languageChoice = new wxChoice(page, wxID_ANY);
  row->Add(languageChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxBOTTOM, 5);
  resetButton = new wxButton(page, wxID_ANY, _("Reset"));
  row->Add(resetButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  syntaxItemsWindow = new wxScrolledWindow(page, wxID_ANY, wxDefaultPosition, wxSize(300, 300), wxVSCROLL | wxNO_BORDER);
  syntaxItemsWindow->SetBackgroundColour(*wxWHITE);
  syntaxItemsWindow->SetScrollRate(1, 5);
  syntaxItemsWindow->SetMinClientSize(wxSize(600, 300));
  syntaxItemsSizer = new wxBoxSizer(wxVERTICAL);
  syntaxItemsWindow->SetSizer(syntaxItemsSizer);
  pageSizer->Add(syntaxItemsWindow, 1, wxEXPAND, 0);
  notebook->AddPage(page, _("Syntax"), false);
  languageChoice->Bind(wxEVT_CHOICE, &qmManageThemesFrameQMX::OnChooseLanguage, this);
  resetButton->Bind(wxEVT_BUTTON, &qmManageThemesFrameQMX::OnButtonResetSyntax, this);
}

void qmManageThemesFrameQMX::FillLanguagesCombo() {
  languageChoice->Clear();
  languageChoice->Append(_("All Languages"), new wxLanguageClientData(-1));
  languageChoice->Append("------------------------");
  for (long long i = 0; i < languages_.NumLanguages(); ++i)
    languageChoice->Append(languages_.GetLanguageName(i), new wxLanguageClientData(static_cast<int>(i)));
  languageChoice->SetSelection(0);
  bool valid = false;
  const int language = SelectedLanguage(&valid);
  syntaxRowCount = static_cast<int>(languages_.GetTotalSyntaxColorCount(valid ? language : -1));
}

int qmManageThemesFrameQMX::SelectedLanguage(bool* valid) const {
  *valid = false;
  if (!languageChoice) return -1;
  const int selection = languageChoice->GetSelection();
  if (selection < 0 || static_cast<unsigned>(selection) >= languageChoice->GetCount()) return -1;
  auto* data = dynamic_cast<wxLanguageClientData*>(languageChoice->GetClientObject(selection));
  if (!data) return -1;
  *valid = true;
  return data->languageIndex;
}

void qmManageThemesFrameQMX::ThemeData2CtrlsSyntax() {
  if (!languageChoice) return;
  bool valid = false;
  const int language = SelectedLanguage(&valid);
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end() || !valid || !(*selected)->editedTheme) {
    resetButton->Disable();
    syntaxItemsSizer->Clear(true);
    syntaxItemsWindow->Scroll(0, 0);
    syntaxRowCount = 0;
    return;
  }
  const int scrollY = syntaxItemsWindow->GetViewStart().y;
  syntaxItemsWindow->Freeze();
  syntaxItemsSizer->Clear(true);
  korThemes::Theme* theme = (*selected)->editedTheme;
  resetButton->Enable(language != -1);
  ManageThemeLanguageSyntaxItem::alternator = false;
  const long long count = languages_.GetTotalSyntaxColorCount(language);
  for (long long i = 0; i < count; ++i) {
    // The word file's own name, else the numbered or default name; only the names of all
    // languages are translated here.
    const auto translate = [&](const wxString& text) {
      return language == -1 && !text.empty() ? wxGetTranslation(text) : text;  // "" would give the catalogue header
    };
    wxString label = translate(languages_.GetSyntaxColorName(language, i));
    if (label.empty())
      label = i > 4 ? translate("Color Group") + wxString::Format(" %lld", i - 4)
                    : translate(languages_.GetDefaultColorName(i));
    syntaxItemsSizer->Add(new ManageThemeLanguageSyntaxItem(syntaxItemsWindow, this, label, theme, language,
                                                            static_cast<unsigned>(i), languages_),
                          0, wxEXPAND, 0);
  }
  syntaxItemsWindow->FitInside();
  syntaxItemsWindow->Layout();
  if (count == syntaxRowCount) syntaxItemsWindow->Scroll(0, scrollY);
  else syntaxRowCount = static_cast<int>(count);
  syntaxItemsWindow->Thaw();
}

void qmManageThemesFrameQMX::OnChooseLanguage(wxCommandEvent& event) {
  if (languageChoice->GetCount() == 0) return;
  const int selection = event.GetSelection();
  if (selection >= 0 && static_cast<unsigned>(selection) < languageChoice->GetCount() &&
      languageChoice->GetClientObject(selection)) {
    ThemeData2CtrlsSyntax();
    return;
  }
  // The separator: back to "All Languages".
  for (unsigned i = 0; i < languageChoice->GetCount(); ++i) {
    auto* data = dynamic_cast<wxLanguageClientData*>(languageChoice->GetClientObject(i));
    if (data && data->languageIndex == -1) {
      languageChoice->SetSelection(static_cast<int>(i));
      break;
    }
  }
  ThemeData2CtrlsSyntax();
}

void qmManageThemesFrameQMX::OnButtonResetSyntax(wxCommandEvent&) {
  bool valid = false;
  const int language = SelectedLanguage(&valid);
  const Position selected = GetSelectedThemeIterator();
  if (selected == Library().end() || !valid || language == -1) return;
  korThemes::Theme* theme = (*selected)->editedTheme;
  if (!theme || !theme->languages.GetDefaultLanguage()) return;
  // Every language's own colours go, not only the shown one's; the Default language stays.
  for (size_t i = 0; i < theme->languages.size(); ++i) theme->languages.at(i).Clear();
  ThemeData2CtrlsSyntax();
  HandleSaveButtonState();
  QueueThemeChanged(this);
}
