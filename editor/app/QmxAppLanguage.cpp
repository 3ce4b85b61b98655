// The interface language (filled in below).
#include "QmxApp.h"
#include "commandid.h"

void QmxApp::LanguageInit() { InitCommandStrings(); }
void QmxApp::GetAvailableLanguages(std::map<int, wxString>& languages) { languages.clear(); }
wxString QmxApp::GetLocaleResourcePath() { return wxString(); }
