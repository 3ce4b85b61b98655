// Quillmark's application object: for now it opens one empty main window titled with the
// product name and quits cleanly when the window closes or the process gets SIGTERM.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include "AppSignals.h"
#include "Folders.h"
#include "qmDrawText.h"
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
    auto* frame = new wxFrame(nullptr, wxID_ANY, platform::kEditorProduct, wxDefaultPosition,
                              wxSize(1000, 700));
    frame->Show();
    SetTopWindow(frame);
    return true;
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
};

wxIMPLEMENT_APP(QmxApp);
