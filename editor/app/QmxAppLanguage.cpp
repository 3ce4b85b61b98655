// The interface language: the user's preferred language when a translation for it is
// installed, English otherwise; then the command catalogue's texts in that language.
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include "QmxApp.h"
#include "SimpleLogger.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmSysUtils.h"

namespace {

wxString LanguageTranslationsFolder() { return qmConfig::Instance()->SharePath(true) + "translations"; }

// The toolkit's number of a locale name, or wxLANGUAGE_UNKNOWN.
int LanguageNumberOf(const wxString& name) {
  if (name.empty()) return wxLANGUAGE_UNKNOWN;
  const wxLanguageInfo* info = wxLocale::FindLanguageInfo(name);
  return info ? info->Language : wxLANGUAGE_UNKNOWN;
}

}  // namespace

void QmxApp::GetAvailableLanguages(std::map<int, wxString>& languages) {
  languages.clear();
  const wxString root = LanguageTranslationsFolder();
  if (!wxDirExists(root)) return;
  wxDir dir(root);
  if (!dir.IsOpened()) return;
  wxString entry;
  for (bool more = dir.GetFirst(&entry, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&entry)) {
    const wxString folder = root + wxFILE_SEP_PATH + entry;
    if (!wxFileExists(folder + "/qmx.mo") || !wxFileExists(folder + "/wxstd.mo")) continue;
    const int number = LanguageNumberOf(wxFileName(entry).GetName());
    if (number != wxLANGUAGE_UNKNOWN) languages[number] = folder + wxFILE_SEP_PATH;
  }
}

void QmxApp::LanguageInit() {
  if (languagesAhead_.valid()) languagesAhead_.get();
  GetAvailableLanguages(languages_);
  const wxString system = GetSysLanguage();
  int chosen = wxLANGUAGE_UNKNOWN;
  // Without an installed translation English is chosen whatever the system's language: its
  // name is not looked up in the toolkit's list of languages (two walks of the whole list).
  if (!languages_.empty()) {
    const int full = LanguageNumberOf(system);
    // The language alone: de_AT uses an installed de.
    const int language = LanguageNumberOf(system.Left(2));
    const int number = full != wxLANGUAGE_UNKNOWN ? full : language;
    if (number != wxLANGUAGE_UNKNOWN && languages_.count(number))
      chosen = number;
    else if (language != wxLANGUAGE_UNKNOWN && languages_.count(language))
      chosen = language;
  }
  locale_.reset();
  if (chosen == wxLANGUAGE_UNKNOWN) {
    // English throughout: the toolkit's own catalogue for the system language would translate
    // those of the editor's texts that it happens to share ("&File", "Cancel"), and leave the
    // rest English.
    locale_.reset(new wxLocale);
    locale_->Init(wxLANGUAGE_DEFAULT, 0);
  } else {
    SimpleLogger(__FILE__, __LINE__, true)("Language files matching system language detected.");
    std::unique_ptr<wxLocale> locale(new wxLocale);
    if (locale->Init(chosen, 0)) {
      SimpleLogger(__FILE__, __LINE__, true)("Loading message catalogs.");
      // Catalogues come from the program's own folder only, never from the current folder.
      const wxString folder = LanguageTranslationsFolder();
      wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
      SimpleLogger(__FILE__, __LINE__, true) << "Using language resource path: " << folder << std::endl;
      locale->AddCatalog("qmx");
      locale->AddCatalog("wxstd");
      locale_ = std::move(locale);
    }
  }
  InitCommandCatalogue();
}

void QmxApp::InitCommandCatalogue() { InitCommandStrings(); }

wxString QmxApp::GetLocaleResourcePath() {
  const int number = locale_ ? locale_->GetLanguage() : int(wxLANGUAGE_UNKNOWN);
  return languages_[number];
}
