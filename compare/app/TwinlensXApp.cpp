// TwinlensLite's application object. Start-up runs in a fixed order: the program name, the
// settings, the command line, the display, images, themes, the interface language, the user
// directory and its XML files, the view settings, the default extension lists of a first run,
// the pictures, the status lists, the main window and last the first session, which takes the
// command line and starts its compare. Closing the main window ends the program; SIGTERM acts as
// Quit; a crash offers a debug report.
#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/debugrpt.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "AppSignals.h"
#include "DisplayWithoutGl.h"
#include "FirstDraw.h"
#include "Folders.h"
#include "FontsAhead.h"
#include "SimpleLogger.h"
#include "SvgLoaderAhead.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "TwinlensXFrame.h"
#include "configuration.h"
#include "dlgAbout.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twCmdImageTable.h"
#include "twConfig.h"
#include "twDrawHelpers.h"
#include "twEvents.h"
#include "twFileDialogs.h"
#include "twMessageBoxes.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twStartupFiles.h"
#include "twSidePreload.h"
#include "twStartupSession.h"
#include "twTextLoadingSession.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"
#include "twAppMenuBar.h"
#include "twxCmdLineProcessor.h"
#include "twxLiteStartDlg.h"
#include "WindowPresent.h"
#include "wxResImgLists.h"

namespace {
// Where a crash report asks to be sent.
const char* const kSupportAddress = "support@quillmark.org";
// How long the window waits at most for a start's compare made ahead to end in its session.
constexpr int kStartHandOverMs = 50;
}  // namespace

class TwinlensXApp : public wxApp,
                     public twAppHelpers,
                     public twMessageBoxes,
                     public twFileDialogs,
                     public twDrawHelpers {
 public:
  TwinlensXApp() {
    twAppHelpers::SetCurrent(this);
    // A crash reaches OnFatalException.
    wxHandleFatalExceptions(true);
    // The program's own requests from workers.
    Bind(twxWM_UPDATE_PRGRS_SS_DATA, [this](kor::korCommandEvent& e) { UpdateProgressesSSListEvt(e); });
    Bind(twxEVT_UPDATE_STATUS_BAR, [this](kor::korCommandEvent& e) { TWX_OnUpdateStatusBar(e); });
    Bind(twxEVT_SHOW_OUT_OF_VM_MSG, [this](kor::korCommandEvent& e) { ShowOutOfVMMsg(e); });
  }

  ~TwinlensXApp() override { twAppHelpers::ClearCurrent(this); }

  // The toolkit opens the display here: without GTK's look for OpenGL, which nothing drawn here
  // uses.
  bool Initialize(int& argc, wxChar** argv) override {
    return platform::OpenDisplayWithoutGl([&] { return wxApp::Initialize(argc, argv); });
  }

  // The application's own menu bar (see twCreateAppMenuBar).
  static wxMenuBar* CreateMacMenuBar() { return twCreateAppMenuBar(); }

  bool OnInit() override {
    // The font configuration is read on a worker while the steps up to the main window (settings,
    // language, the XML files, pictures, themes), which need no font, run.
    fontsAhead_ = std::make_unique<platform::FontConfigurationAhead>();
    // The SVG loader that the first paint's choice-box arrows are read with is loaded meanwhile.
    svgAhead_ = std::make_unique<platform::SvgLoaderAhead>();
    SetAppName(platform::kCompareProduct);
    SetAppDisplayName(wxGetTranslation(platform::kCompareProduct));
    // The toolkit's catalogue is looked for while the settings and the command line are read.
    StartCatalogueSearch();
    SimpleLogger::OpenLogFile(platform::LogsDir(platform::kCompareProduct));
    kor::InstallQuitOnTerminate();
    InitConfigFileAndRegistry();
    twConfig* config = twConfig::Instance();
    if (config->newConfigFile_) {
      config->differentBlockSize_ = 20;
      config->differentBlockSizeInLine_ = 512;
      config->offsetValueForLCS_ = 2;
    }
    // The command line: help, version or a switch outside the table end here.
    if (!wxApp::OnInit()) {
      EndCatalogueSearch();
      // A start that ends here never reaches OnExit: the session's temporary folder goes now.
      twConfig::RemoveSessionTempDir();
      return false;
    }

    // The two files to compare are read and compared on workers while the window is built,
    // with the ignore options the first session takes from the settings and the command line;
    // the first run takes what it finds unchanged and made as it would make it.
    twSetStartPreload(twStartPreload(m_cmdLineProcessor));
    wxResImgLists::isRetinaDisplayAttached = korThemes::isRetinaDisplayAttached();
    SimpleLogger("TwinlensXApp", __LINE__, true)
        << "Checking for retina display: " << (wxResImgLists::isRetinaDisplayAttached ? "detected" : "N/A")
        << std::endl;
    // The command strips the first window takes are decoded on workers while the rest starts: its
    // bars' images (16 px, normal and disabled), the 32 px images of its go button and dialogs, and
    // the window's icons at the sizes no list holds (48 and 64 px), of whose strip only the two
    // pictures are kept.
    wxResImgLists::DecodeAhead({IST_16}, {ILIS_NORMAL, ILIS_DISABLED});
    wxResImgLists::DecodeAhead({IST_32}, {ILIS_NORMAL});
    wxResImgLists::DecodeIconPiecesAhead(static_cast<int>(wxCmd2ImgList(kTwProductImageCommand)), {IST_48, IST_64});
    wxInitAllImageHandlers();
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    LanguageInit();
    CheckForPrerequisites();
    InitViewSettings();
    LoadDefaultFileExtensions();
    twInstallImageProviders(GetScaleFactor());
    korThemes::ThemeLibrary::Get()->LoadSlateOnly();

    twSetMessageHandler([](const wxString& text, const wxString& caption) {
      wxMessageBox(text, caption, wxOK | wxCENTRE, TwinlensXFrame::Existing());
    });
    boxHost_ = std::make_unique<twAppMessageBoxHost>([] { return TwinlensXFrame::Existing(); });
    twSetMessageBoxHost(boxHost_.get());
    SetEventTarget(this);
    twInstallTextSessionParts();
    twInstallTextSessionRun();
    twInstallTextLoadingSession();
    twInstallPreferencesDialog();
    ReadHistory();  // the side path histories of earlier runs

    // The first window's fonts wait for the text library's own reading of the font configuration;
    // with the configuration read here, that reading ends at once.
    fontsAhead_->MakeFontMap();
    m_pMainWindow = TwinlensXFrame::GetInstance();
    if (!m_pMainWindow) {
      twTakeStartPreload();
      twConfig::RemoveSessionTempDir();
      return false;
    }
    SetTopWindow(m_pMainWindow);
    InitStartupSession();
    return true;
  }

  // ---- Command line ----
  void OnInitCmdLine(wxCmdLineParser& parser) override {
    twAddCmdLineOptions(parser);
  }

  bool OnCmdLineParsed(wxCmdLineParser& parser) override {
    if (parser.Found("v")) {
      wxMessageOutputStderr().Printf("TwinlensX Lite Version  %s\n", GetAppVersion());
      return false;
    }
    m_cmdLineProcessor.ParseToken(parser);
    return true;
  }

  // ---- Start-up steps ----
  void InitConfigFileAndRegistry() {
    twConfig::SetupPaths(wxStandardPaths::Get().GetExecutablePath(), "");
    // The account store shared between the maker's programs is never used here.
    twConfig::Instance()->remoteShareFTPAccounts_ = false;
  }

  void CheckForPrerequisites() {
    if (!::CheckForPrerequisites(*twConfig::Instance(), m_bFirstRun)) {
      wxMessageBox(_("Could not create Directory"), _("TWX FATAL ERROR"), wxOK | wxCENTRE);
      std::exit(1);
    }
  }

  bool InitViewSettings() {
    m_bSaveResultInUnicode = twConfig::Instance()->backupSaveResultinUnicode_ ? 1 : 0;
    return true;
  }

  void LoadDefaultFileExtensions() {
    if (!m_bFirstRun) return;
    twConfig* config = twConfig::Instance();
    config->textFileExtensions_.clear();
    for (const char* e : {"*.c|C src file", "*.cpp|C++ source file", "*.doc|WORD File", "*.docx|WORD File",
                          "*.h|C/C++ header file", "*.htm|hyper text markup format",
                          "*.html|hyper text markup language format", "*.pas|Pascal src file",
                          "*.pdf|Adobe Pdf file", "*.rtf|rich text format", "*.txt|Text File",
                          "*.xml|extended markup language format"})
      config->textFileExtensions_.Add(e);
    config->binaryFileExtensions_.clear();
    for (const char* e : {"*.cur|Cursor picture file", "*.dll|Dynamic-link library", "*.exe|Executable File",
                          "*.ico|Icon File", "*.lnk|Link"})
      config->binaryFileExtensions_.Add(e);
  }

  // The command line goes to the first session, whose compare starts on its workers; then the
  // window is shown, and the start note over it at a start that made the configuration files.
  bool InitStartupSession() {
    // The command line's files each store the path history as they load: the settings' files
    // are written once, after the window's first drawing (or at the end, for a window never
    // drawn), instead of once a file ahead of the compare and its result.
    HoldHistoryWrites();
    m_bStartHistoryHeld = true;
    const bool comparedAhead = twStartPreloadComparedAhead();
    twMDIChildFrame* started = twApplyStartupCommandLine(*m_pMainWindow, m_cmdLineProcessor);
    // Files read ahead for a compare that did not start are let go.
    twTakeStartPreload();
    // A compare made ahead is in the session within milliseconds: the window's first paint
    // shows its result.
    if (started && comparedAhead) twAwaitStartResult(*started, std::chrono::milliseconds(kStartHandOverMs));
    m_pMainWindow->Show();
    platform::AfterFirstDraw(m_pMainWindow, [this] {
      // The start's end in the log: the window on the screen, with the result of a compare made
      // ahead in its panes.
      SimpleLogger(__FILE__, __LINE__, true)("main window first drawn");
      EndStartHistoryHold();
    });
    if (twConfig::Instance()->newConfigFile_) {
      // Shown from the event loop, so that the compare goes on behind it, and only once the
      // main window is on the screen: a note mapped before its window is managed would be put
      // under the main window by the window manager, holding the main window's input unseen.
      platform::AfterFirstDraw(m_pMainWindow, [this] {
        if (!m_pMainWindow || m_pStartDlg) return;
        m_pStartDlg = new twxLiteStartDlg(m_pMainWindow, twxLiteStartDlg::StartMessage());
        // In front and focused once shown, although the user has not touched the program yet.
        twxLiteStartDlg* note = m_pStartDlg;
        platform::AfterFirstDraw(note, [note] { platform::PresentWindow(note); });
        m_pStartDlg->ShowModal();
        if (m_pStartDlg) {
          m_pStartDlg->Destroy();
          m_pStartDlg = nullptr;
        }
      });
    }
    twFocusFirstPathBox(*m_pMainWindow);
    return true;
  }

  // The start's hold of the history's writes ends (once): a write that came is made.
  void EndStartHistoryHold() {
    if (!m_bStartHistoryHeld) return;
    m_bStartHistoryHeld = false;
    ReleaseHistoryWrites();
  }

  int OnExit() override {
    svgAhead_.reset();
    wxResImgLists::EndDecodeAhead();
    EndStartHistoryHold();
    WriteHistory(false);
    // Workers still waiting for a box are released with 0 before the host goes.
    if (boxHost_) boxHost_->Close();
    twSetMessageBoxHost(nullptr);
    boxHost_.reset();
    twRemoveImageProviders();
    if (korThemes::ThemeLibrary::GetPtr()) korThemes::ThemeLibrary::Done();
    twConfig::RemoveSessionTempDir();
    twConfig::Cleanup();
    return wxApp::OnExit();
  }

  // ---- Crash report ----
  void OnFatalException() override { GenerateReport(wxDebugReport::Context_Exception); }

  void GenerateReport(wxDebugReport::Context context) {
    auto report = std::make_unique<wxDebugReportCompress>();
    report->SetCompressedFileDirectory(platform::LogsDir(platform::kCompareProduct));
    report->AddAll(context);
    report->AddText("version.txt", GetAppVersion(), "Product Version");
    wxDebugReportPreviewStd preview;
    if (preview.Show(*report) && report->Process()) {
      wxLogMessage(_("Report generated in \"%s\". Please send a copy of this report, along with a description of "
                     "the problem, to %s."),
                   report->GetCompressedFileName(), kSupportAddress);
      wxLog::FlushActive();
      report->Reset();  // the files stay on disk
    }
  }

  // ---- Application commands ----
  void OnAboutHelp(wxCommandEvent&) {
    dlgAbout dialog(nullptr, 10397, _("About..."), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    dialog.ShowModal();
  }

  void OnPreferences(wxCommandEvent& event) {
    if (!m_pMainWindow) {
      m_pMainWindow = TwinlensXFrame::GetInstance();
      m_pMainWindow->Hide();
    }
    SetTopWindow(m_pMainWindow);
    m_pMainWindow->GetEventHandler()->ProcessEvent(event);
  }

  void OnUpdateUIPreferences(wxUpdateUIEvent& event) { event.Enable(true); }

  // Escape in the main window ends the program; in a dialog it only closes the dialog, whose
  // window must not be destroyed with the main window while it is still shown. The menu bar
  // is given keys only while one of its menus is open, and that Escape closes the menu alone.
  void OnKeyDown(wxKeyEvent& event) {
    wxWindow* from = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (event.GetKeyCode() == WXK_ESCAPE && m_pMainWindow && from && !wxDynamicCast(from, wxMenuBar) &&
        wxGetTopLevelParent(from) == m_pMainWindow) {
      TwinlensXFrame* frame = m_pMainWindow;
      frame->GetEventHandler()->CallAfter([frame] {
        if (TwinlensXFrame::Existing() == frame) frame->Close();
      });
    }
    event.Skip();
  }

  void OnNoSessionCommand(wxCommandEvent&) {}

  // The program is opened again with no window: a new main window.
  void MacNewFile() {
    if (m_pMainWindow) return;
    m_pMainWindow = TwinlensXFrame::GetInstance();
    m_pMainWindow->Show();
    SetTopWindow(m_pMainWindow);
  }

 private:
  std::unique_ptr<twAppMessageBoxHost> boxHost_;
  // Waited for before the main window is made, and at the latest when the program ends.
  std::unique_ptr<platform::FontConfigurationAhead> fontsAhead_;
  // Waited for at the latest when the program ends.
  std::unique_ptr<platform::SvgLoaderAhead> svgAhead_;
  bool m_bStartHistoryHeld = false;  // the start's hold of the history's writes is kept
  twxLiteStartDlg* m_pStartDlg = nullptr;
  twxCmdLineProcessor m_cmdLineProcessor;
  TwinlensXFrame* m_pMainWindow = nullptr;
  bool m_bFirstRun = false;

  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(TwinlensXApp, wxApp)
  EVT_MENU(wxID_ABOUT, TwinlensXApp::OnAboutHelp)
  EVT_MENU(wxID_HELP_CONTENTS, TwinlensXApp::OnAboutHelp)
  EVT_MENU(wxID_PREFERENCES, TwinlensXApp::OnPreferences)
  EVT_UPDATE_UI(wxID_PREFERENCES, TwinlensXApp::OnUpdateUIPreferences)
  EVT_KEY_DOWN(TwinlensXApp::OnKeyDown)
  EVT_MENU_RANGE(kTwAppNewSessionFirst, kTwAppNewSessionLast, TwinlensXApp::OnNoSessionCommand)
  EVT_MENU(kTwAppNewFolderSync, TwinlensXApp::OnNoSessionCommand)
wxEND_EVENT_TABLE()

wxIMPLEMENT_APP(TwinlensXApp);
