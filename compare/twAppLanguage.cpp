// The interface language: the user's preferred language, the catalogues shipped for it and
// the translated command table.
#include <system_error>

#include <unicode/locid.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/version.h>

#include "commandid.h"
#include "korLocaleText.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

// Collects the direct subfolders of one folder.
class DirOnlySingleDirTraverser : public wxDirTraverser {
 public:
  explicit DirOnlySingleDirTraverser(wxArrayString& folders) : m_folders(folders) {}
  wxDirTraverseResult OnFile(const wxString&) override { return wxDIR_CONTINUE; }
  wxDirTraverseResult OnDir(const wxString& dir) override {
    m_folders.Add(dir);
    return wxDIR_IGNORE;
  }

 private:
  wxArrayString& m_folders;
};

wxString TranslationsFolder() { return twConfig::SharePath(true) + "translations"; }

// The catalogue of the toolkit's own texts that a locale made with its default catalogue looks for
// first (then the one without the version, looked for as the toolkit does).
const char* const kToolkitCatalogue = "wxstd-" wxSTRINGIZE(wxMAJOR_VERSION) "." wxSTRINGIZE(wxMINOR_VERSION);

// The toolkit's file loader whose first search for the toolkit's catalogue is answered by the
// languages found ahead; every other search and every load is its own.
class FoundAheadLoader : public wxFileTranslationsLoader {
 public:
  explicit FoundAheadLoader(wxArrayString found) : m_found(std::move(found)) {}
  wxArrayString GetAvailableTranslations(const wxString& domain) const override {
    if (m_answered || domain != kToolkitCatalogue) return wxFileTranslationsLoader::GetAvailableTranslations(domain);
    m_answered = true;
    return m_found;
  }

 private:
  wxArrayString m_found;
  mutable bool m_answered = false;
};

// The locale of the system language with the toolkit's catalogue loaded, as
// Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT) makes it; the look for that catalogue is
// answered by `ahead` when it holds one.
void InitSystemLocale(wxLocale& locale, std::future<wxArrayString>& ahead) {
  if (!ahead.valid()) {
    locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    return;
  }
  wxArrayString found = ahead.get();
  locale.Init(wxLANGUAGE_DEFAULT, wxLOCALE_DONT_LOAD_DEFAULT);
  if (wxTranslations* translations = wxTranslations::Get()) {
    translations->SetLoader(new FoundAheadLoader(std::move(found)));
    translations->AddStdCatalog();
  }
}

// The toolkit's id for a locale name, or wxLANGUAGE_UNKNOWN. A bare language ("de", "zh")
// stands for its usual region ("de_DE", "zh_CN"), as a folder named after a language holds the
// catalogues that the people of that language use; a language of its own such as de_CH stays
// apart.
int LanguageId(const wxString& name, bool usualRegion = true) {
  if (name.empty()) return wxLANGUAGE_UNKNOWN;
  if (usualRegion && (name.length() == 2 || (name.length() == 3 && !name.Contains("_")))) {
    icu::Locale locale(name.utf8_string().c_str());
    UErrorCode error = U_ZERO_ERROR;
    locale.addLikelySubtags(error);
    if (U_SUCCESS(error) && *locale.getCountry()) {
      const wxString full = wxString(locale.getLanguage()) + "_" + locale.getCountry();
      const wxLanguageInfo* info = wxLocale::FindLanguageInfo(full);
      if (info && info->CanonicalName.CmpNoCase(full) == 0) return info->Language;
    }
  }
  const wxLanguageInfo* info = wxLocale::FindLanguageInfo(name);
  return info && info->CanonicalName.CmpNoCase(name) == 0 ? info->Language : wxLANGUAGE_UNKNOWN;
}

}  // namespace

wxString twAppHelpers::SysLanguageFromPreferred(wxString name) {
  name = name.BeforeFirst('.').BeforeFirst('@');
  name.Replace("zh-Hans", "zh_CN");
  name.Replace("zh-Hant", "zh_TW");
  if (name.length() > 2 && name[2] == '-') name[2] = '_';
  return name;
}

int twAppHelpers::FindSystemLanguageId(const wxString& system) {
  const int id = LanguageId(system);
  // The language alone, as the toolkit's table has it: zh_TW-TW falls back to zh.
  return id != wxLANGUAGE_UNKNOWN ? id : LanguageId(system.Left(2), false);
}

wxString twAppHelpers::GetSysLanguage() {
  return SysLanguageFromPreferred(kor::GetFirstPreferredLanguage());
}

void twAppHelpers::GetAvailableLanguages(std::map<int, wxString>& languages) {
  languages.clear();
  const wxString root = TranslationsFolder();
  if (!wxDirExists(root)) return;
  wxArrayString folders;
  DirOnlySingleDirTraverser traverser(folders);
  wxDir(root).Traverse(traverser, wxEmptyString, wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN);
  for (const wxString& folder : folders) {
    if (!wxFileExists(folder + "/twx.mo") || !wxFileExists(folder + "/wxstd.mo")) continue;
    const int id = LanguageId(folder.AfterLast('/'));
    if (id != wxLANGUAGE_UNKNOWN) languages[id] = folder + "/";
  }
}

void twAppHelpers::StartCatalogueSearch() {
  if (m_toolkitCatalogues.valid()) return;
  // The standard paths and the install prefix they find on first use are made here, so that the
  // worker only reads them.
  wxStandardPaths::Get().GetInstallPrefix();
  try {
    m_toolkitCatalogues = std::async(std::launch::async, [] {
      return wxFileTranslationsLoader().GetAvailableTranslations(kToolkitCatalogue);
    });
  } catch (const std::system_error&) {
    // No thread: the locale looks for itself.
  }
}

void twAppHelpers::EndCatalogueSearch() {
  if (m_toolkitCatalogues.valid()) m_toolkitCatalogues.wait();
}

void twAppHelpers::LanguageInit() {
  int chosen = wxLANGUAGE_UNKNOWN;
  GetAvailableLanguages(m_languages);
  m_locale.reset();
  m_locale.reset(new wxLocale());
  InitSystemLocale(*m_locale, m_toolkitCatalogues);
  chosen = FindSystemLanguageId(GetSysLanguage());
  if (chosen != wxLANGUAGE_UNKNOWN && m_languages.count(chosen)) {
    std::unique_ptr<wxLocale> locale(new wxLocale());
    m_locale.reset();
    if (locale->Init(chosen, 0)) {
      // Only the program's own folder: catalogues are never taken from the current folder.
      wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TranslationsFolder());
      locale->AddCatalog("twx");
      locale->AddCatalog("wxstd");
      m_locale = std::move(locale);
    } else {
      locale.reset();
      m_locale.reset(new wxLocale());
      m_locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
  }
  InitCommandStrings();
}

wxString twAppHelpers::GetLocaleResourcePath() {
  const int id = m_locale ? m_locale->GetLanguage() : wxLANGUAGE_UNKNOWN;
  return m_languages[id];
}
