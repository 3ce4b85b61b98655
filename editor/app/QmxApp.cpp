// Quillmark's application object: the constructor, start-up in its logged order, the
// configuration and its derived defaults, the event filter, and two diagnostics.
#include "QmxApp.h"

#include <stdexcept>

#include <unicode/ucnv.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/stopwatch.h>

#include "AppSignals.h"
#include "DisplayWithoutGl.h"
#include "Folders.h"
#include "FontsAhead.h"
#include "QmxAppServices.h"
#include "SimpleLogger.h"
#include "ToolbarCfg.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "ThemeLoader.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDrawText.h"
#include "qmEncodingDetection.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmMainAppDialogs.h"
#include "qmRemoteFileText.h"
#include "qmRes.h"
#include "qmSpellService.h"
#include "qmStartupSettings.h"
#include "qmTextCtrlCore.h"
#include "qmWelcomePageDoc.h"
#include "qmWordFileFolders.h"
#include "qmfunc.h"
#include "qmMessageBox.h"
#include "qmStartDialogs.h"

namespace {

// Start-up lines are written whatever the logging switch says, unless marked otherwise.
#define QMX_LOG SimpleLogger(__FILE__, __LINE__, true)
#define QMX_LOG_SWITCHED SimpleLogger(__FILE__, __LINE__, false)

// Clears a flag on every way out of a scope.
class QmxFlagGuard {
 public:
  explicit QmxFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~QmxFlagGuard() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

const wxArrayString& qmDefaultHtmlCommands() {
  static const wxArrayString commands = [] {
    static const char* const rows[] = {
        "<b>|</b>",
        "<i>|</i>",
        "<u>|</u>",
        "<p dir=\"ltr\" style=\"margin-left: 20px; margin-right: 0px\">|</p>",
        "<ul>\n<li>\n</li>\n</ul>",
        "<ol>\n<li>\n</li>\n</ol>",
        "<div style=\"color: #%02x%02x%02x\">|</div>",
        "<div style=\"background-color: #%02x%02x%02x\">|</div>",
        "<div style=\"text-align: left\">|</div>",
        "<div style=\"text-align: center\">|</div>",
        "<div style=\"text-align: right\">|</div>",
        "<div style=\"text-align: justify\">|</div>",
        "<div>|</div>",
        "<input type=\"button\" | />",
        "<input type=\"text\" | />",
        "<textarea>|</textarea>",
        "<input type=\"password\" | />",
        "<input type=\"hidden\" | />",
        "<input type=\"checkbox\" name=\"|\" value=\"\" />",
        "<input type=\"radio\" name=\"|\" value=\"\" />",
        "<img src=\"|\" />",
        "<input type=\"image\" src=\"|\" />",
        "<a name=\"|\"></a>",
    };
    wxArrayString list;
    for (const char* row : rows) list.Add(wxString::FromUTF8(row));
    return list;
  }();
  return commands;
}

QmxApp::QmxApp() {
  // A crash reaches OnFatalException, which offers a report.
  wxHandleFatalExceptions(true);
  // The toolkit's own log messages would pop up as dialogs; the editor keeps its own log.
  wxLog::EnableLogging(false);
  const wxString folder = platform::LogsDir(platform::kEditorProduct);
  // The log is emptied once this start is known to be an editor of its own (after the
  // single-instance step): a start that hands its files to a running editor does not empty
  // that editor's log, its lines follow that editor's. Lines until then are kept.
  if (SimpleLogger::OpenLogFile(folder, "application.log", true))
    logPath_ = wxFileName(folder, "application.log").GetFullPath();
  QMX_LOG("Application startup.");
}

bool QmxApp::Initialize(int& argc, wxChar** argv) {
  return platform::OpenDisplayWithoutGl([&] { return wxApp::Initialize(argc, argv); });
}

bool QmxApp::OnInit() {
  QMX_LOG("Initializing application...");
  QmxFlagGuard inside(insideInit_);
  try {
    const bool started = RunStartup();
    // Every start but a hand-over (which released the lines already) has a fresh log.
    SimpleLogger::ReleaseHeldLines(true);
    if (!started) EndStartupWorkers();
    return started;
  } catch (const std::runtime_error& error) {
    QMX_LOG << "Received runtime_error: " << error.what() << std::endl;
    QMX_LOG("Exiting application now.");
    SimpleLogger::ReleaseHeldLines(true);
    qmFinishSettingsFiles();
    // A start that ends here never reaches OnExit: the session's temporary folder goes now.
    qmConfig::RemoveSessionTempDir();
    EndStartupWorkers();
    return false;
  }
}

void QmxApp::EndStartupWorkers() {
  // The pictures decoded ahead are decoded with the toolkit's images, which the toolkit's
  // clean-up frees as soon as the start has failed or handed its files over: the workers still
  // decoding are waited for first.
  qmResImgLists::EndDecodeAhead();
  qmBmpProvider::EndDecodeAhead();
  // A start that failed past the single-instance step has the spelling library loading too.
  qmSpellService::EndLoadAhead();
}

bool QmxApp::RunStartup() {
  qmStartupServices& services = qmGetStartupServices();
  // 2. SIGTERM and SIGINT end the program as a quit would.
  InstallShutdownHandlers();
  // 3. The single-instance name, before the command line can ask for it.
  wxString serviceName = GetIPCServiceName();
  // 4. The toolkit's own start, which reads the command line.
  QMX_LOG("Begin wxApp initialization...");
  if (!wxApp::OnInit()) {
    QMX_LOG("wxApp initialization failed");
    return false;
  }
  QMX_LOG("wxApp initialization succeeded");
  // Every box from here to the user's first input comes up in front with the focus.
  startDialogs_ = std::make_unique<qmStartDialogsInFront>();
  // The font configuration is read on a worker while the steps up to the main window, which need
  // no font, run. Not before the display is open: opening it changes the environment, which the
  // reading reads.
  fontsAhead_ = std::make_unique<platform::FontConfigurationAhead>();
  // Nothing before the language step reads the toolkit's table of languages.
  languagesAhead_ = std::async(std::launch::async, [] { wxLocale::GetLanguageInfo(wxLANGUAGE_ENGLISH_US); });
  // 5. Held keys repeat on this desktop without being asked.
  // 6. High-resolution displays.
  qmResImgLists::retinaDisplayDetected = korThemes::isRetinaDisplayAttached();
  QMX_LOG << "Checking for retina display: " << (qmResImgLists::retinaDisplayDetected ? "detected" : "N/A")
          << std::endl;
  // 7.
  QMX_LOG("Initializing the theme library.");
  korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  // 8.
  QMX_LOG("Initializing base application.");
  BaseInit();
  // The toolbars' pictures decode on workers while the rest of the start runs.
  qmResImgLists::DecodeAhead({qmMain::ToolbarSizeType(true), qmMain::ToolbarSizeType(false)});
  // 9.
  QMX_LOG("Initializing language resources.");
  LanguageInit();
  // 10. Another editor took the files: this one ends without writing anything.
  QMX_LOG("Initializing IPC communication layer.");
  if (!IPCInit(serviceName)) {
    // The log file is the running editor's: this start's lines go on after its lines.
    SimpleLogger::ReleaseHeldLines(false);
    qmFinishSettingsFiles();
    fontsAhead_.reset();
    qmConfig::RemoveSessionTempDir();
    return false;
  }
  SimpleLogger::ReleaseHeldLines(true);
  // The main window's spell checker takes the spelling library loaded meanwhile on a worker; a
  // start that hands its files over never loads it.
  qmSpellService::LoadAhead();
  // The command line's files open after the main window is made: their encodings are detected
  // on workers meanwhile, each answer the one the open would have made.
  {
    std::vector<wxString> paths;
    for (const qmFileOptions& file : cmdLine_.files)
      if (!qmNamesRemoteFile(file.path)) paths.push_back(qmCmdLineAbsolutePath(file.path));
    if (!paths.empty()) filesDetectionAhead_ = std::make_unique<qmEncodingDetectionAhead>(paths, 0, true);
  }
  // 11.
  QMX_LOG("Initializing platform specific features.");
  PlatformInit();
  // 12.
  QMX_LOG("Initializing network manager.");
  wxStopWatch netWatch;
  services.InitNetwork(qmConfig::Instance()->TempPath(false));
  const long long netMicroseconds = netWatch.TimeInMicro().GetValue();
  QMX_LOG("Net Init Time: %.2f", static_cast<double>(netMicroseconds / 1000) / 1000.0);
  // 13.
  QMX_LOG("Creating document manager.");
  docManager_ = new qmDocManager;
  // 14.
  QMX_LOG("Initializing image handlers.");
  wxInitAllImageHandlers();
  services.InitBmpProvider();
  // The function list's pictures, made on workers too.
  qmBmpProvider::DecodeAhead(IST_16, ILIS_NORMAL);
  qmResImgLists::DecodeAhead({IST_16}, {ILIS_NORMAL});
  // 15. The welcome page's pages would be served from memory.
  QMX_LOG("Initializing file system handlers.");
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  // 16.
  QMX_LOG_SWITCHED("Initializing text control class.");
  qmTextCtrlCore::ClassInit(false);
  // 17.
  QMX_LOG_SWITCHED("Initializing language syntax class.");
  qmLangSyntax::SetErrorReporter([](const wxString& message) {
    qmMessageBox(message, platform::kEditorProduct, wxOK | wxICON_ERROR);
  });
  const wxColour window = qmGetSysColor(wxSYS_COLOUR_WINDOW);
  qmLangSyntax::windowColour = korThemes::Color(window.Red(), window.Green(), window.Blue());
  qmLangSyntax::ClassInit();
  // 18.
  QMX_LOG_SWITCHED("Loading language wordfiles.");
  // A first start's built-in word files are read from the bytes they are being written with;
  // their flushes go on meanwhile, until the command line's files open.
  qmLangSyntax::LoadWordFiles(GetWordFileDir(), qmWordFilesBeingWritten());
  // 19-21.
  korThemes::ThemeLibrary* themes = korThemes::ThemeLibrary::Get();
  QMX_LOG_SWITCHED("Init hard-coded default themes.");
  themes->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
  QMX_LOG_SWITCHED("Load default theme overrides.");
  korThemes::ThemeLoader::LoadDefaultThemeOverrides(GetDefaultThemeDir());
  QMX_LOG_SWITCHED("Load custom themes.");
  korThemes::ThemeLoader::LoadCustomThemes(GetCustomThemeDir());
  // 22. The configured theme, by its exact name.
  const wxString selected = qmConfig::Instance()->selectedTheme;
  if (!selected.empty()) {
    for (auto it = themes->begin(); it != themes->end(); ++it) {
      if (wxString::FromUTF8((*it)->name_) == selected) {
        themes->SetCurrentIterator(it);
        break;
      }
    }
  }
  // The main window's first font waits for the text library's own reading of the font
  // configuration; with the configuration read here, that reading ends at once.
  if (fontsAhead_) fontsAhead_->MakeFontMap();
  // 23.
  QMX_LOG("Creating main application window.");
  qmMain* frame = CreateMainWindow(docManager_, true);
  qmResImgLists::EndDecodeAhead();
  qmBmpProvider::EndDecodeAhead();
  // The built-in word files have their names now. One that did not get it is not in the folder,
  // and the languages are read again as the folder holds them before any file opens.
  if (!qmFinishSettingsFiles()) qmLangSyntax::LoadWordFiles(GetWordFileDir());
  mainWindow_ = frame;
  if (frame) {
    startDialogs_->SetMainWindow(frame);
    SetTopWindow(frame);
    frame->ApplyNewTheme();
    if (!OpenCommandLineFilesAndSession()) return true;
  }
  // 32.
  qmConfig::Instance()->initialized_ = true;
  QMX_LOG("Application initialization complete.");
  return true;
}

// Steps 24 to 31: the command line's files and commands, the last project and session, the
// first document, the start-up macros. False when a command-line step closed the window to end
// the program.
bool QmxApp::OpenCommandLineFilesAndSession() {
  qmStartupServices& services = qmGetStartupServices();
  qmMain& frame = *mainWindow_;
  qmConfig* config = qmConfig::Instance();
  // 24.
  QMX_LOG("Opening files from the command line.");
  bool projectNamed = false;
  for (const qmFileOptions& file : cmdLine_.files) {
    const wxString path = qmCmdLineFileName(file.path);
    QMX_LOG << "Opening file: " << path << std::endl;
    // A remote file is asked of its account (or looked up by the remote tree) and opens when it
    // arrives; it is never taken for a local file of that name.
    if (qmNamesRemoteFile(path)) {
      services.OpenRemoteFile(frame, path, file.line, file.column);
      continue;
    }
    // A project file opens as the project, as it does when a running editor is handed it.
    if (wxFileName(path).GetExt() == "prj" && services.OpenIfProject(frame, path)) {
      projectNamed = true;
      continue;
    }
    // A folder, a pipe or a device goes to the document manager too, which says what it is: as
    // a new document it would have become an untitled one, since a new document takes no name
    // that exists.
    if (wxFileName::Exists(path)) {
      qmDocument* doc =
          docManager_->CreateDocumentAtLineColumn(path, file.line, file.column, wxDOC_SILENT, cmdLine_.readOnly, true);
      if (doc && (file.line > 0 || file.column > 0)) frame.ShowOpenedAt(doc, file.line, file.column);
    } else {
      docManager_->CreateDocument(path, wxDOC_NEW | wxDOC_SILENT);
    }
  }
  filesDetectionAhead_.reset();
  // 25.
  if (cmdLine_.scriptGiven) {
    QMX_LOG("Running script from the command line.");
    wxArrayString scripts;
    scripts.Add(cmdLine_.scriptFile);
    services.RunScripts(frame, scripts);
    if (cmdLine_.scriptExit || exitSwitch_) {
      services.CloseAndQuit(frame);
      return false;
    }
  }
  // 26.
  if (cmdLine_.macroGiven) {
    QMX_LOG("Running macro from the command line.");
    services.RunMacro(frame, cmdLine_.macroFile, cmdLine_.macroPlayCount, cmdLine_.macroName, true);
    if (cmdLine_.macroExit || exitSwitch_) {
      services.CloseAndQuit(frame);
      return false;
    }
  }
  // 27. Printing always ends the program.
  if (cmdLine_.print) {
    QMX_LOG("Printing from the command line.");
    services.PrintAll(frame);
    services.CloseAndQuit(frame);
    return false;
  }
  // 28-30.
  bool projectRestoredFiles = false;
  // A project named on the command line stays open: the last run's project does not replace it.
  if (config->rememberProject && !projectNamed) {
    QMX_LOG("Reloading previously open project.");
    projectRestoredFiles = services.LoadProject(frame);
  }
  if (!projectRestoredFiles) {
    const bool welcomeOff = config->doNotShowTheWelcomePage != 0;
    if (cmdLine_.files.empty() && config->rememberFiles) {
      wxString currentFile;
      int viewIndex = 0;
      if (welcomeOff && config->currentOpenFile != qmWelcomePageDocNAME) {
        currentFile = config->currentOpenFile;
        viewIndex = config->currentOpenFileViewIndex;
      }
      services.RestoreOpenFilesAndPerspective(frame, config->filesOpenFilesList, config->filesOpenFilesPerspective,
                                              currentFile, viewIndex);
    }
    if (docManager_->GetDocuments().empty() && config->newFile && welcomeOff) {
      QMX_LOG("Creating empty document on startup.");
      docManager_->CreateDocument(wxString(), wxDOC_NEW);
    }
    if (!welcomeOff) frame.ShowWelcomePage(true);
  }
  // 31.
  services.AutoLoadPlayMacro(frame);
  insideInit_ = false;
  frame.SetStartupComplete(true);
  frame.InitiateCFAnalysis(dynamic_cast<qmDocument*>(docManager_->GetCurrentDocument()), false);
  return true;
}

void QmxApp::BaseInit() {
  SetAppName(platform::kEditorProduct);
  SetAppDisplayName(platform::kEditorProduct);
  QMX_LOG("qmConfig initialization.");
  qmConfig::Init(argc > 0 ? wxString(argv[0]) : wxString(), cmdLine_.configGiven ? cmdLine_.configFile : wxString());
  qmConfig* config = qmConfig::Instance();
  // A configuration from an older version: its key maps no longer fit.
  if (config->upgraded_) {
    for (int scheme = 0; scheme < 5; ++scheme) {
      wxString path;
      GetKeymapFilename(scheme, path);
      if (wxFileName::FileExists(path)) wxRemoveFile(path);
    }
  }
  wxKeyTab::SetApplicationTable(&keyTable_);
  QMX_LOG("Load configuration settings.");
  LoadSaveSettings(true);
  if (config->htmlCommands.size() != qmDefaultHtmlCommands().size()) {
    QMX_LOG("Initialize default HTML commands.");
    config->htmlCommands = qmDefaultHtmlCommands();
  }
  if (config->ctagFilePath.empty())
    config->ctagFilePath = wxFileName(config->ConfigPath(false), "tags.lst").GetFullPath();
}

bool QmxApp::PlatformInit() {
  // Closing the main window ends the program (the toolkit's rule), and there is no menu bar
  // without a window on this desktop.
  SetExitOnFrameDelete(true);
  return true;
}

qmMain* QmxApp::CreateMainWindow(qmDocManager* manager, bool show) {
  // The window's toolbar customisation dialog.
  qmMain::SetToolbarDialog(qmShowToolbarCfg);
  // The builder refuses a nested call itself.
  qmMain* frame = qmCreateMainWindow(manager, show);
  if (frame) {
    frame->SetAppParts(&qmApplicationDialogs());
    // However the window goes, the application stops reaching it (the event filter sees every
    // event until the last one).
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == frame && mainWindow_ == frame) mainWindow_ = nullptr;
      event.Skip();
    });
  }
  return frame;
}

void QmxApp::LoadRecentFileList() {
  if (!docManager_) return;
  qmConfig* config = qmConfig::Instance();
  qmLoadRecentFileList(*docManager_, config->filesRecentFileList, config->recentRemoteFiles);
}

void QmxApp::LogStandardPaths() {
  const wxStandardPathsBase& paths = wxStandardPaths::Get();
  QMX_LOG << "GetDataDir: " << paths.GetDataDir() << std::endl;
  QMX_LOG << "GetLocalDataDir: " << paths.GetLocalDataDir() << std::endl;
  QMX_LOG << "GetResourcesDir: " << paths.GetResourcesDir() << std::endl;
  QMX_LOG << "GetTempDir: " << paths.GetTempDir() << std::endl;
  QMX_LOG << "GetUserConfigDir: " << paths.GetUserConfigDir() << std::endl;
  QMX_LOG << "GetUserDataDir: " << paths.GetUserDataDir() << std::endl;
  QMX_LOG << "GetUserLocalDataDir: " << paths.GetUserLocalDataDir() << std::endl;
  QMX_LOG << "User Config Path: " << qmConfig::Instance()->ConfigPath(true) << std::endl;
  QMX_LOG << "Application Share Path: " << qmConfig::Instance()->SharePath(true) << std::endl;
}

void QmxApp::CheckAvailableEncodings() {
  const int32_t count = ucnv_countAvailable();
  if (count == 0) {
    QMX_LOG("CheckAvailableEncodings: ucnv_countAvailable failed: count unavailable");
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const char* name = ucnv_getAvailableName(i);
    if (!name || !*name) {
      QMX_LOG("CheckAvailableEncodings: ucnv_getAvailableName returned null name");
      continue;
    }
    QMX_LOG << "getAvailableName: " << name << std::endl;
    UErrorCode error = U_ZERO_ERROR;
    const char* standard = ucnv_getStandardName(name, "IANA", &error);
    if (U_SUCCESS(error) && standard)
      QMX_LOG << "getStandardName: " << standard << std::endl;
    else
      QMX_LOG("CheckAvailableEncodings: ucnv_getStandardName returned null name");
  }
}

int QmxApp::FilterEvent(wxEvent& event) {
  qmMain* frame = GetMainWindow();
  const wxEventType type = event.GetEventType();
  if (frame && (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP)) frame->KeyNotification(static_cast<wxKeyEvent&>(event));
  // The user's first key or click ends the start's own handling of its boxes.
  if (startDialogs_ && (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
                        type == wxEVT_MIDDLE_DOWN))
    startDialogs_.reset();
  const int id = event.GetId();
  const int native = wxReturnNativeId(id);
  if (frame && type == wxEVT_MENU) {
    // The macro hooks see the editor's own id.
    qmStartupServices& services = qmGetStartupServices();
    services.CheckIfMacroRecord(*frame, id);
    services.MacroOSLoad(*frame, id);
  }
  if (native != id) event.SetId(native);
  return wxApp::FilterEvent(event);
}

// The files a first start copies or creates are written on a worker while the start goes on;
// RunStartup reads the word files from the bytes being written and waits for the files before
// the first file opens.
void QmxApp::LoadSaveSettings(bool loadKeyTable) {
  qmLoadSaveSettingsAhead(*qmConfig::Instance(), &keyTable_, loadKeyTable);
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

// The application object of the program (the program's entry makes it a QmxApp).
QmxApp& wxGetApp() { return *static_cast<QmxApp*>(wxApp::GetInstance()); }
