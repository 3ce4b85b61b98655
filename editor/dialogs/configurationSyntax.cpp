// The Preferences dialog's Editor Display sub-page "Syntax Highlighting": the word-file folder,
// opening a language's word file, the language of new files and the highlighting switches.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmView.h"

// Builds the page's controls and connects them to the dialog's settings object, config_. Creation
// has to come first, because loading and writing use the control pointers set here without
// checking them. Loading fills both language lists from the language table and selects entries
// from the current document and the stored settings; writing copies the switches, the folder and
// the language of new files back. The "Language Selection" list is never written back: it only
// tells the "Open" button which word file to take. Browsing changes only the folder field, so a
// chosen folder reaches config_ through the write step.
void Configuration::CreateSyntaxHighlightingPage(wxPanel* page) {
  wxSizer* column = page->GetSizer();

  column->Add(new wxStaticText(page, wxID_STATIC, _("Full path to folder containing wordfiles:")), 0,
              wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(folderRow, 0, wxEXPAND | wxALL, 5);
  wordFileDir_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString);
  folderRow->Add(wordFileDir_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  folderRow->Add(new wxButton(page, ID_CFG_SYN_BROWSE, _("Browse")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  column->Add(new wxStaticText(page, wxID_STATIC, _("Language Selection:")), 0,
              wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(languageRow, 0, wxEXPAND | wxALL, 5);
  languageChoice_ = new wxChoice(page, ID_CFG_SYN_LANGUAGE);
  languageRow->Add(languageChoice_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  languageRow->Add(new wxButton(page, ID_CFG_SYN_OPEN, _("Open")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  column->Add(new wxStaticText(page, wxID_STATIC, _("Highlight new file as:")), 0,
              wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  newFileSyntax_ = new wxChoice(page, wxID_ANY);
  column->Add(newFileSyntax_, 0, wxEXPAND | wxALL, 5);

  auto* switches = new wxGridSizer(2, 2, 0, 0);
  column->Add(switches, 0, wxEXPAND | wxALL, 5);
  auto addSwitch = [&](const wxString& label) {
    auto* box = new wxCheckBox(page, wxID_ANY, label);
    switches->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
    return box;
  };
  syntaxColoring_ = addSwitch(_("Enable syntax coloring"));
  autoBraceMatching_ = addSwitch(_("Enable auto brace matching"));
  correctSyntax_ = addSwitch(_("Auto-correct keywords"));
  braceMatchInComments_ = addSwitch(_("Brace match in comments"));

  // The handlers are bound on the dialog, not on the page: command events travel up from a button
  // to its parent windows, and the id selects the handler.
  Bind(wxEVT_BUTTON, &Configuration::OnButtonChangeWordFileDir, this, ID_CFG_SYN_BROWSE);
  // The language only picks the word file for "Open": no setting changes, its event stops here.
  Bind(wxEVT_CHOICE, &Configuration::OnSynHiLangSelected, this, ID_CFG_SYN_LANGUAGE);
  Bind(wxEVT_BUTTON, &Configuration::OnOpenLangFile, this, ID_CFG_SYN_OPEN);
}

// Can run again on the same controls: both lists are emptied and refilled, and each selection is
// set anew.
void Configuration::LoadEDSyntaxHighlightingSettings() {
  // Stays -1 when there is no document manager, the current view is not a qmView, or the view has
  // no document.
  long long current = -1;
  if (wxDocManager* manager = wxDocManager::GetDocumentManager())
    if (auto* view = dynamic_cast<qmView*>(manager->GetCurrentView()))
      if (const qmDocument* doc = view->GetQMDocument()) current = doc->GetSyntaxFileType();

  wordFileDir_->SetValue(qmGetWordFileDir(*config_));
  languageChoice_->Clear();
  newFileSyntax_->Clear();
  // Items are appended in language order, so an index in languageChoice_ is the language number
  // itself. Selecting the current document's type below and OnOpenLangFile both rely on this.
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i) {
    const wxString name = qmLangSyntax::GetLanguageName(i);
    languageChoice_->Append(name);
    newFileSyntax_->Append(name);
  }
  // Inserted after the loop, this moves the languages in this list one place down: language 3 is
  // item 3 in languageChoice_ but item 4 here.
  newFileSyntax_->Insert(_("No Highlighting"), 0);
  // A type of -1 or one past the end of the list falls back to the first language; an empty list
  // gets no selection.
  if (current >= 0 && current < static_cast<long long>(languageChoice_->GetCount()))
    languageChoice_->SetSelection(static_cast<int>(current));
  else if (!languageChoice_->IsEmpty())
    languageChoice_->SetSelection(0);

  syntaxColoring_->SetValue(config_->syntaxHighlighting);
  autoBraceMatching_->SetValue(config_->autoBraceMatching);
  correctSyntax_->SetValue(config_->correctSyntax);
  braceMatchInComments_->SetValue(config_->braceMatchInComments);

  // The setting holds a language name, not a number. An empty or unknown name leaves item 0
  // selected.
  const wxString stored = config_->newFileSyntax;
  int selected = 0;
  if (!stored.empty() && qmLangSyntax::LangToFileType(stored) >= 0) {
    // The first item is "No Highlighting"; a language of that very name is looked for after it.
    for (unsigned int i = 1; i < newFileSyntax_->GetCount(); ++i)
      if (newFileSyntax_->GetString(i) == stored) {
        selected = static_cast<int>(i);
        break;
      }
  }
  newFileSyntax_->SetSelection(selected);
}

void Configuration::WriteSyntaxHighlightingSettings() {
  config_->syntaxHighlighting = syntaxColoring_->GetValue();
  config_->autoBraceMatching = autoBraceMatching_->GetValue();
  config_->correctSyntax = correctSyntax_->GetValue();
  config_->braceMatchInComments = braceMatchInComments_->GetValue();
  // No selection gives -1, which the test for > 0 treats like item 0, so both end up as an empty
  // name.
  const int selected = newFileSyntax_->GetSelection();
  // "No Highlighting" is the first item, whatever the language names.
  const wxString name =
      selected > 0 ? newFileSyntax_->GetString(static_cast<unsigned int>(selected)) : wxString();
  // Only a name that LangToFileType recognises is stored; otherwise the setting becomes empty,
  // which loading turns back into item 0.
  config_->newFileSyntax = !name.empty() && qmLangSyntax::LangToFileType(name) >= 0 ? name : wxString();
  config_->languageFileDir = wordFileDir_->GetValue();
}

void Configuration::OnButtonChangeWordFileDir(wxCommandEvent&) {
  wxDirDialog chooser(this, _("Choose a Directory..."), wordFileDir_->GetValue(),
                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  // Cancelling leaves the folder field as it was.
  if (chooser.ShowModal() != wxID_OK) return;
  wordFileDir_->SetValue(chooser.GetPath());
  Raise();
}

void Configuration::OnSynHiLangSelected(wxCommandEvent&) {}

void Configuration::OnOpenLangFile(wxCommandEvent&) {
  const int selected = languageChoice_->GetSelection();
  // The list index is passed on as the language number; without a selection the path stays empty
  // and the next test ends the handler.
  const wxString path = selected == wxNOT_FOUND ? wxString() : qmLangSyntax::GetLangFileName(selected);
  if (path.empty() || !wxFileName::FileExists(path)) return;
  if (auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()))
    manager->CreateDocument(path, qmDocManager::kSilent);
}
