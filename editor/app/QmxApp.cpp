// Quillmark's application object: start-up.
#include "QmxApp.h"

#include <wx/msgdlg.h>

#include "AppSignals.h"
#include "Folders.h"
#include "QmxAppServices.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDrawText.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmStartupSettings.h"
#include "qmWordFileFolders.h"
#include "qmfunc.h"

QmxApp::QmxApp() {}

bool QmxApp::OnInit() {
  SetAppName(platform::kEditorProduct);
  SetAppDisplayName(platform::kEditorProduct);
  kor::InstallQuitOnTerminate();
  qmLangSyntax::SetErrorReporter([](const wxString& message) {
    wxMessageBox(message, platform::kEditorProduct, wxOK | wxICON_ERROR);
  });
  SimpleLogger::OpenLogFile(platform::LogsDir(platform::kEditorProduct));
  qmConfig::Init(argv[0], wxString());
  wxKeyTab::SetApplicationTable(&keyTable_);
  const int keyMap = qmConfig::Instance()->keyMapMode;
  if (!LoadKeyTable(&keyTable_, false, keyMap)) LoadKeyTable(&keyTable_, true, keyMap);
  docManager_ = new qmDocManager;
  qmMain* frame = CreateMainWindow(docManager_, true);
  if (!frame) return false;
  SetTopWindow(frame);
  frame->ApplyNewTheme();
  frame->SetStartupComplete(true);
  frame->InitiateCFAnalysis(dynamic_cast<qmDocument*>(docManager_->GetCurrentDocument()), true);
  return true;
}

void QmxApp::BaseInit() {}
bool QmxApp::PlatformInit() { return true; }
bool QmxApp::RunStartup() { return true; }
bool QmxApp::OpenCommandLineFilesAndSession() { return true; }

qmMain* QmxApp::CreateMainWindow(qmDocManager* manager, bool show) {
  mainWindow_ = qmCreateMainWindow(manager, show);
  return mainWindow_;
}

void QmxApp::LoadRecentFileList() {}
void QmxApp::LogStandardPaths() {}
void QmxApp::CheckAvailableEncodings() {}

int QmxApp::FilterEvent(wxEvent& event) { return wxApp::FilterEvent(event); }

void QmxApp::LoadSaveSettings(bool loadKeyTable) {
  qmLoadSaveSettings(*qmConfig::Instance(), &keyTable_, loadKeyTable);
}
void QmxApp::GetKeymapFilename(int scheme, wxString& path) const {
  path = ::GetKeymapFilename(qmConfig::Instance()->ConfigPath(true), scheme);
}
bool QmxApp::LoadKeyTable(wxKeyTab* table, bool defaultsOnly, int scheme) {
  return ::LoadKeyTable(table, defaultsOnly, scheme, qmConfig::Instance()->ConfigPath(true));
}
bool QmxApp::SaveKeyTable(wxKeyTab* table, int scheme) {
  return ::SaveKeyTable(table, scheme, qmConfig::Instance()->ConfigPath(true));
}
void QmxApp::LoadWordFiles() {
  const wxColour window = qmGetSysColor(wxSYS_COLOUR_WINDOW);
  qmLangSyntax::windowColour = korThemes::Color(window.Red(), window.Green(), window.Blue());
  qmLangSyntax::ClassInit();
  qmLoadStandardWordFiles(*qmConfig::Instance());
}
wxString QmxApp::GetWordFileDir() const { return qmGetWordFileDir(*qmConfig::Instance()); }
wxString QmxApp::GetDefaultThemeDir() const { return qmGetDefaultThemeDir(*qmConfig::Instance()); }
wxString QmxApp::GetCustomThemeDir() const { return qmGetCustomThemeDir(*qmConfig::Instance()); }
