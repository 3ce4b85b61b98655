// Quillmark's application object: for now it opens the main window, applies the theme, and
// quits cleanly when the window closes or the process gets SIGTERM.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "AppSignals.h"
#include "Folders.h"
#include "SimpleLogger.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDrawText.h"
#include "qmMain.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileFolders.h"

class QmxApp : public wxApp {
 public:
  bool OnInit() override {
    SetAppName(platform::kEditorProduct);
    SetAppDisplayName(platform::kEditorProduct);
    kor::InstallQuitOnTerminate();
    qmLangSyntax::SetErrorReporter([](const wxString& message) {
      wxMessageBox(message, platform::kEditorProduct, wxOK | wxICON_ERROR);
    });
    SimpleLogger::OpenLogFile(platform::LogsDir(platform::kEditorProduct));
    qmConfig::Init(argv[0], wxString());
    // The key table before the window: the window's accelerators come from it.
    wxKeyTab::SetApplicationTable(&keyTable_);
    const int keyMap = qmConfig::Instance()->keyMapMode;
    if (!LoadKeyTable(&keyTable_, false, keyMap)) LoadKeyTable(&keyTable_, true, keyMap);
    docManager_ = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(docManager_, true);
    if (!frame) {
      wxMessageBox(_("The main window could not be created."), platform::kEditorProduct, wxOK | wxICON_ERROR);
      return false;
    }
    SetTopWindow(frame);
    frame->ApplyNewTheme();
    // Start-up is complete: the current document's folding analysis may start.
    frame->SetStartupComplete(true);
    frame->InitiateCFAnalysis(dynamic_cast<qmDocument*>(docManager_->GetCurrentDocument()), true);
    return true;
  }

  int OnExit() override {
    wxKeyTab::SetApplicationTable(nullptr);
    delete docManager_;
    docManager_ = nullptr;
    qmConfig::Cleanup();
    return wxApp::OnExit();
  }

  // Start-up settings, key tables and the user folders; the work is done in the editor core.
  void LoadSaveSettings(bool loadKeyTable) {
    qmLoadSaveSettings(*qmConfig::Instance(), &keyTable_, loadKeyTable);
  }
  void GetKeymapFilename(int scheme, wxString& path) const {
    path = ::GetKeymapFilename(qmConfig::Instance()->ConfigPath(true), scheme);
  }
  bool LoadKeyTable(wxKeyTab* table, bool defaultsOnly, int scheme) {
    return ::LoadKeyTable(table, defaultsOnly, scheme, qmConfig::Instance()->ConfigPath(true));
  }
  bool SaveKeyTable(wxKeyTab* table, int scheme) {
    return ::SaveKeyTable(table, scheme, qmConfig::Instance()->ConfigPath(true));
  }
  // The start-up step that reads the word-file folder into the language table.
  void LoadWordFiles() {
    const wxColour window = qmGetSysColor(wxSYS_COLOUR_WINDOW);
    qmLangSyntax::windowColour = korThemes::Color(window.Red(), window.Green(), window.Blue());
    qmLangSyntax::ClassInit();
    qmLoadStandardWordFiles(*qmConfig::Instance());
  }
  wxString GetWordFileDir() const { return qmGetWordFileDir(*qmConfig::Instance()); }
  wxString GetDefaultThemeDir() const { return qmGetDefaultThemeDir(*qmConfig::Instance()); }
  wxString GetCustomThemeDir() const { return qmGetCustomThemeDir(*qmConfig::Instance()); }
  wxKeyTab& GetKeyTable() { return keyTable_; }

 private:
  wxKeyTab keyTable_;
  qmDocManager* docManager_ = nullptr;
};

wxIMPLEMENT_APP(QmxApp);
