// Quillmark's application object: start-up in its logged order, the command line, the event
// filter that hands the editor's standard commands to the toolkit's ids, the interface
// language, and (in their own files) shut-down, the single-instance service and the commands
// that work with or without a main window.
#pragma once
#include <future>
#include <map>
#include <memory>

#include <wx/app.h>
#include <wx/debugrpt.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "QmxAppCmdLine.h"
#include "qmKey.h"

class qmMain;
class qmDocManager;
class qmIPCServer;
class qmEncodingDetectionAhead;
class qmStartDialogsInFront;
namespace platform {
class FontConfigurationAhead;
}
class wxMenu;
class wxActivateEvent;
class wxCloseEvent;
class wxUpdateUIEvent;

class QmxApp : public wxApp {
 public:
  QmxApp();
  ~QmxApp() override;

  // ---- start-up (QmxApp.cpp) ----
  // The toolkit's start, which opens the display without GTK's look for OpenGL.
  bool Initialize(int& argc, wxChar** argv) override;
  bool OnInit() override;
  // Application name, configuration, settings and their derived defaults.
  void BaseInit();
  // The platform step: the program keeps the toolkit's rule of ending with its last frame.
  bool PlatformInit();
  bool IsInsideInit() const { return insideInit_; }
  qmMain* GetMainWindow() { return mainWindow_; }
  void SetMainWindow(qmMain* frame) { mainWindow_ = frame; }
  qmDocManager* GetDocManager() { return docManager_; }
  // Builds the main window (null on re-entry or failure).
  qmMain* CreateMainWindow(qmDocManager* manager, bool show);
  void LoadRecentFileList();
  // Diagnostics that start-up does not call.
  void LogStandardPaths();
  void CheckAvailableEncodings();

  // ---- command line (QmxAppCmdLine.cpp) ----
  void OnInitCmdLine(wxCmdLineParser& parser) override;
  bool OnCmdLineParsed(wxCmdLineParser& parser) override;
  const qmCmdLineOptions& GetCmdLineOptions() const { return cmdLine_; }
  bool GetExitSwitch() const { return exitSwitch_; }

  // ---- event filter (QmxApp.cpp) ----
  int FilterEvent(wxEvent& event) override;

  // ---- interface language (QmxAppLanguage.cpp) ----
  void LanguageInit();
  void GetAvailableLanguages(std::map<int, wxString>& languages);
  wxString GetLocaleResourcePath();
  // Fills the command catalogue's texts in the current language (once per LanguageInit).
  virtual void InitCommandCatalogue();

  // ---- start-up settings, key tables and user folders (QmxApp.cpp) ----
  void LoadSaveSettings(bool loadKeyTable);
  void GetKeymapFilename(int scheme, wxString& path) const;
  bool LoadKeyTable(wxKeyTab* table, bool defaultsOnly, int scheme);
  bool SaveKeyTable(wxKeyTab* table, int scheme);
  void LoadWordFiles();
  wxString GetWordFileDir() const;
  wxString GetDefaultThemeDir() const;
  wxString GetCustomThemeDir() const;
  wxKeyTab& GetKeyTable() { return keyTable_; }

  // ---- shut-down and crash report (QmxAppExit.cpp) ----
  // SIGTERM and SIGINT as the exit command, and the main window's hand-over at its close.
  void InstallShutdownHandlers();
  void OnCloseMainWindow(bool exitApp);
  int OnExit() override;
  void OnFatalException() override;
  void GenerateReport(wxDebugReport::Context context);

  // ---- single-instance service (qmIPC.cpp) ----
  wxString GetIPCServiceName();
  // False when another editor took this command line's files and this process must end.
  bool IPCInit(wxString& serviceName);
  void OnIPCEvent(wxCommandEvent& event);

  // ---- files from the system, application commands (QmxAppCommands.cpp) ----
  // The system's open-document and new-document requests (the toolkit calls them on macOS only).
  void MacOpenFile(const wxString& fileName);
  void MacNewFile();
  // Opens the file with the program the system associates with it.
  bool OpenFile(const wxString& path, bool allowed);
  // Hands a remote address to the main window's remote open; false without a main window.
  bool OpenRemoteFile(const wxString& address);
  void OnAppExit(wxCommandEvent& event);
  void OnCloseAllButActive(wxCommandEvent& event);
  void OnUpdateCloseAllButActive(wxUpdateUIEvent& event);
  void OnQueryEndSession(wxCloseEvent& event);
  void OnEndSession(wxCloseEvent& event);
  void OnNewWindow(wxCommandEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnFileNew(wxCommandEvent& event);
  void OnFileNewCustom(wxCommandEvent& event);
  void OnFileOpen(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnPreferences(wxCommandEvent& event);
  void OnUpdateUIPreferences(wxUpdateUIEvent& event);
  void OnMRUFile(wxCommandEvent& event);
  void OnRemoteMRUFile(wxCommandEvent& event);
  void OnNetAccountManager(wxCommandEvent& event);
  void OnNetBrowse(wxCommandEvent& event);
  void OnNetOpen(wxCommandEvent& event);
  void OnCtrlEvent(wxCommandEvent& event);
  void OnFrameTitleChanged(wxCommandEvent& event);

  // The recent-files submenu of the application menu bar (not owned; null without one).
  wxMenu* GetRecentFileMenu() const { return recentFileMenu_; }
  void SetRecentFileMenu(wxMenu* menu) { recentFileMenu_ = menu; }

 protected:
  qmMain* mainWindow_ = nullptr;
  qmDocManager* docManager_ = nullptr;
  wxKeyTab keyTable_;
  std::map<int, wxString> languages_;
  qmIPCServer* ipcServer_ = nullptr;  // owned
  std::unique_ptr<wxLocale> locale_;
  qmCmdLineOptions cmdLine_;
  // The command line's files' encodings, detected on workers while the main window is made.
  std::unique_ptr<qmEncodingDetectionAhead> filesDetectionAhead_;
  // The font configuration, read while the start runs up to the main window.
  std::unique_ptr<platform::FontConfigurationAhead> fontsAhead_;
  // The toolkit's table of languages, which the interface language's locale looks its language
  // up in, made on a worker while the steps before the language step run; that step waits for it.
  std::future<void> languagesAhead_;
  // Brings the modals of the start in front of the main window until the user's first input.
  std::unique_ptr<qmStartDialogsInFront> startDialogs_;
  bool exitSwitch_ = false;
  wxString logPath_;
  bool insideInit_ = false;
  bool creatingMainWindow_ = false;
  wxMenu* recentFileMenu_ = nullptr;

 private:
  // The start-up steps after the configuration exists (OnInit's body, inside its catch).
  bool RunStartup();
  // Waits for the workers the start set going that no later step takes, for a start that ends
  // at once (a hand-over or a failure).
  void EndStartupWorkers();
  bool OpenCommandLineFilesAndSession();

  wxDECLARE_EVENT_TABLE();
};

// The 23 HTML toolbar commands a configuration starts with.
const wxArrayString& qmDefaultHtmlCommands();

wxDECLARE_APP(QmxApp);
