#include "TwinlensXFrame.h"

#include <algorithm>
#include <cstdlib>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/iconbndl.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/sysopt.h>
#include <wx/webview.h>

#include "CTW_SWNotInstalledDlg.h"
#include "CTextModes.h"
#include "CommandKeys.h"
#include "commandid.h"
#include "dlgAbout.h"
#include "htmlmessagedialog.h"
#include "korContainers.h"
#include "korDockArt.h"
#include "korListCtrl.h"
#include "twxListBox.h"
#include "korTabArt.h"
#include "korWebView.h"
#include "twAppFunctions.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twEvents.h"
#include "twSessionDetails.h"
#include "twSessionMenus.h"
#include "twSessionParts.h"
#include "twStatusTable.h"
#include "twTextSessionRun.h"
#include "twWindowPlacement.h"
#include "wxResImgLists.h"

TwinlensXFrame* TwinlensXFrame::s_instance = nullptr;

namespace {
constexpr size_t kMemoryReserveBytes = 0x500000;
constexpr int kStatusFields = 5;
// Progress texts of a run are shown at most once in this many milliseconds.
constexpr long kProgressPaceMs = 100;

// The output window's context-menu items.
enum { kOutHide = 1000, kOutClearActive, kOutClearAll, kOutCopy, kOutScroll };

// The window's status bar. A text set is drawn with the window's next paint: the program sets
// its texts when a run starts, progresses or ends on the workers, never before work of its own
// on this thread that would hold the paint back, so nothing is gained by painting at once, and
// a paint forced at every text draws everything waiting in the whole window again.
//
// The window's update rules keep the bar disabled: it takes no clicks and shows no resize
// pointer over its size grip. Disabled in the toolkit, the bar would also draw its children as
// disabled, the result picture faded as if it did not apply; the bar therefore keeps the rule's
// state itself and refuses the mouse while the rule disables it, its picture drawn as it is.
class twStatusBar : public korThemes::korStatusBar {
 public:
  twStatusBar(int themeControlId, wxWindow* parent, wxWindowID id, long style)
      : korStatusBar(themeControlId, parent, id, style) {
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
          wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
          wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP, wxEVT_AUX2_DCLICK,
          wxEVT_MOUSEWHEEL, wxEVT_MOTION})
      Bind(type, &twStatusBar::OnMouse, this);
  }

  bool Enable(bool enable = true) override {
    if (enable == m_bTakesMouse) return false;
    m_bTakesMouse = enable;
    return true;
  }

 protected:
  void DoUpdateStatusText(int number) override {
    // A field the others leave without room has a rectangle of negative width: nothing to draw.
    wxRect field;
    if (GetFieldRect(number, field) && !field.IsEmpty()) Refresh(true, &field);
  }

 private:
  void OnMouse(wxMouseEvent& event) {
    if (m_bTakesMouse) event.Skip();
  }

  bool m_bTakesMouse = true;
};

}  // namespace

// Translated at every call, as the pane's name follows the interface language; the text to
// translate is made once, so that it is not converted again at each call.
wxString TwinlensXFrame::OutputPaneName() {
  static const wxString name(wxTRANSLATE("Output Window"));
  return wxGetTranslation(name);
}

TwinlensXFrame* TwinlensXFrame::GetInstance() {
  if (!s_instance) new TwinlensXFrame(_("TwinlensX Lite"), kTwMainWindowId);
  return s_instance;
}

TwinlensXFrame* TwinlensXFrame::Existing() { return s_instance; }

TwinlensXFrame::TwinlensXFrame(const wxString& title, int id)
    : kor::AuiMDIParentFrame(nullptr, id, title, wxDefaultPosition, wxSize(1000, 700),
                             wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU, "frame"),
      m_cursorTimer(this, 3) {
  m_pMemoryReserve = std::malloc(kMemoryReserveBytes);
  m_bIndicateDifferences = twConfig::Instance()->indicateDifferencesInDiffView_;
  m_bFilePreview = twConfig::Instance()->displayShowPreviewFile_;
  // The application's report and progress writers reach the active session through this window.
  twAppHelpers::SetMainWindowAccess(this);
  CheckInstalledApps();
  wxSystemOptions::SetOption("mac.listctrl.always_use_generic", 1);
  s_instance = this;
  Init();
  if (GetNotebook()) GetNotebook()->SetArtProvider(new korThemes::korTabArt(0));
  // The manager was made with the themed art (Init); its metrics follow the screen's scale.
  kor::AuiDockArt* dockArt = m_pAuiManager->GetArtProvider();
  for (int metric = 0; metric <= 4; ++metric)
    dockArt->SetMetric(metric, twAppHelpers::TWScale(dockArt->GetMetric(metric)));
  dockArt->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
  m_bScrollOutput = true;
  twConfig* config = twConfig::Instance();
  // A key map never chosen (-1) is this platform's own.
  config->keyMapMode_ = ResolveKeyMapMode(config->keyMapMode_);
  m_nVerticalScrollSynch = config->verticalScrollSynch_ ? 1 : 0;
  m_nHorizontalScrollSynch = config->horizontalScrollSynch_ ? 1 : 0;
  m_nBottomScrollSynch = config->bottomScrollSynch_ ? 1 : 0;
  m_nActiveLineWindow = config->showActiveLineWindow_ ? 1 : 0;

  twMainWindowParts& parts = twGetMainWindowParts();
  InitToolbarAndMenuCommandTables();
  LoadCommandsXML();
  CreateCommandsGroupMap();
  CreateMenuBar();
  FillMenuIndexes(m_MenuIndexes);
  parts.InitToolbars(*this);

  GetClientWindow()->Bind(wxEVT_SIZE, &TwinlensXFrame::OnSizeClientWindow, this);
  Bind(wxEVT_SIZE, &TwinlensXFrame::OnFrameSize, this);
  PlaceWindow();
  GetClientWindow()->SetId(kTwSessionsNotebookId);
  if (config->nOutWindows_ > 3) config->nOutWindows_ = 3;
  m_pAuiManager->AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Sessions").CenterPane().PaneBorder(false));
  BuildOutputWindow();
  m_pAuiManager->Update();
  NewSessionTextMode(3);
  // The minimum never grows the window past the place it was given (a first start on a small
  // screen keeps its centred 960 x 600).
  SetMinSize(wxSize(std::min(1000, GetSize().x), std::min(700, GetSize().y)));
  if (!config->framesPerspective_.empty()) m_pAuiManager->LoadPerspective(config->framesPerspective_, true);
  BuildStatusBar();
  // Progress texts of the compare runs' workers.
  Bind(twxEVT_WM_STATUS_BAR_WRITE, [this](kor::korCommandEvent& e) {
    // The event owns its record.
    auto* info = static_cast<_STATUSINFO_*>(e.GetClientObject());
    if (!info || !m_pStatusBar) return;
    // A text of a compare run that has ended (stopped from the preferences, or queued behind
    // its completion), or of another tab's run, is not shown: the bar says what the run left.
    if (const long run = e.GetExtraLong()) {
      twMDIChildFrame* tab = GetActiveSessionTab();
      twSessionRun* job = tab ? tab->GetRun() : nullptr;
      if (!job || !job->IsOfTheRun(run)) return;
    }
    if (m_pStatusBar->GetFieldsCount() == kStatusFields) {
      const int widths[kStatusFields] = {-3, 320, 110, -2, 120};
      m_pStatusBar->SetStatusWidths(kStatusFields, widths);
    }
    // A run posts a text for each step it makes: the texts queued together are shown as the
    // last of them, after them, and progress texts are shown at most once a pace (a run posts
    // them faster than they can be read); the last is shown once its pace has passed.
    m_strQueuedProgress = info->text ? wxString(info->text) : wxString();
    if (m_bProgressQueued) return;
    m_bProgressQueued = true;
    const unsigned sets = m_nProgressPaneSets;
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                             m_tProgressShown);
    if (since.count() >= kProgressPaceMs) {
      CallAfter([this, sets] { ShowQueuedProgress(sets); });
    } else {
      m_nTimerPaneSets = sets;
      m_progressTimer.StartOnce(static_cast<int>(kProgressPaceMs - since.count()));
    }
  });
  m_progressTimer.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowQueuedProgress(m_nTimerPaneSets); }, m_progressTimer.GetId());

  kor::AuiNotebook* notebook = GetNotebook();
  notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TwinlensXFrame::OnNotebookPageChanged, this);
  notebook->Bind(wxEVT_CHILD_FOCUS, &TwinlensXFrame::OnNBChildFocusChanged, this);
  if (!config->layoutShowSessionsTabOnTheTop_) notebook->SetWindowStyleFlag(wxAUI_NB_BOTTOM);
  notebook->Bind(korEVT_AUINOTEBOOK_TAB_DCLICK, &TwinlensXFrame::OnNotebookBackgroundDblClick, this);
  // The window icon, the program's own image, is cut from the command strips of four sizes:
  // that waits until the window is up (and a first run's compare under way).
  CallAfter([this] { SetProgramIcons(); });
  TWxUpdateAppMenuBar();
  dockArt->SetBitmap(wxAUI_BUTTON_CLOSE, twBmpProvider::GetBmp16(TWBMP_PANE_CLOSE, ILIS_NORMAL), 0);
  dockArt->SetBitmap(wxAUI_BUTTON_CLOSE, twBmpProvider::GetBmp16(TWBMP_PANE_CLOSE, ILIS_NORMAL), 1);
  dockArt->SetBitmap(wxAUI_BUTTON_CLOSE, twBmpProvider::GetBmp16(TWBMP_PANE_CLOSE_PRESSED, ILIS_NORMAL), 2);
  dockArt->SetBitmap(wxAUI_BUTTON_PIN, twBmpProvider::GetBmp16(TWBMP_PANE_PIN, ILIS_NORMAL), 0);
  dockArt->SetBitmap(wxAUI_BUTTON_PIN, twBmpProvider::GetBmp16(TWBMP_PANE_PIN, ILIS_NORMAL), 1);
  dockArt->SetBitmap(wxAUI_BUTTON_PIN, twBmpProvider::GetBmp16(TWBMP_PANE_PIN_PRESSED, ILIS_NORMAL), 2);
}

TwinlensXFrame::~TwinlensXFrame() {
  // Items taken off their menus for another kind of session are the window's own; those still in
  // a menu go with the menu bar. (A window ended without its close handler, as at SIGTERM, has
  // not freed them yet.)
  for (wxMenuItem*& slot : m_MenuSlots) {
    if (slot && !slot->GetMenu()) delete slot;
    slot = nullptr;
  }
  if (m_pNewSizeOnly) RemoveEventHandler(m_pNewSizeOnly.get());
  m_pNewSizeOnly.reset();
  if (m_pAuiManager) m_pAuiManager->UnInit();
  m_pAuiManager.reset();
  std::free(m_pMemoryReserve);
  m_pMemoryReserve = nullptr;
  if (s_instance == this) s_instance = nullptr;
  if (twAppHelpers::GetMainWindowAccess() == this) twAppHelpers::SetMainWindowAccess(nullptr);
}

void TwinlensXFrame::SetProgramIcons() {
  const wxIconBundle icons = twGetWindowIcons(kTwProductImageCommand);
  if (!icons.IsEmpty()) SetIcons(icons);
  // The strips decoded ahead for the start have been taken by now; any left are dropped.
  wxResImgLists::EndDecodeAhead();
}

void TwinlensXFrame::Init() {
  m_pCurrentOutput = nullptr;
  // The manager draws with the themed art from the start: no plain one is made to be replaced.
  m_pAuiManager = std::make_unique<kor::AuiManager>(this, wxAUI_MGR_DEFAULT | wxAUI_MGR_TRANSPARENT_DRAG,
                                                    new korThemes::korDockArt);
  // Above the manager, which lays the panes out at every size event of the window.
  m_pNewSizeOnly = std::make_unique<twNewSizeOnly>(this);
  PushEventHandler(m_pNewSizeOnly.get());
  GetClientWindow()->Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent& e) { e.Skip(); });
}

wxString TwinlensXFrame::WelcomePageUrl() {
  wxString query;
  GetAppLanguageString(1, query);
  const wxString path = twConfig::SharePath(false) + "/welcome/tw_welcome.html";
  return wxFileName::FileNameToURL(wxFileName(path)) + query;
}

void TwinlensXFrame::PlaceWindow() {
  const wxRect placed = twPlaceMainWindow(twConfig::Instance()->state_,
                                          wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X, this),
                                                 wxSystemSettings::GetMetric(wxSYS_SCREEN_Y, this)));
  SetSize(placed, wxSIZE_AUTO);
}

void TwinlensXFrame::BuildOutputWindow() {
  m_pOutputNotebook = new korThemes::korAuiNotebook(1, this, wxID_ANY, wxPoint(0, 0), wxSize(600, 85),
                                                    wxAUI_NB_BOTTOM | wxAUI_NB_TAB_MOVE | wxBORDER_NONE);
  m_pOutputNotebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TwinlensXFrame::OnOutWndChanged, this);
  // The lists cost the toolkit many times what the notebook does, and the pane starts hidden:
  // they are made when the notebook is first realized, that is first shown, before it is drawn,
  // or when something asks for them before. Writes until then are kept for the first list.
  m_pOutputNotebook->Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
    event.Skip();
    if (event.GetWindow() == m_pOutputNotebook) MakeOutputLists();
  });
  kor::AuiPaneInfo pane;
  pane.Name(OutputPaneName()).Caption(OutputPaneName()).Bottom().FloatingSize(600, 85).PinButton();
  pane.AutoHideSize(wxSize(600, 200)).AutoHide();
  m_pAuiManager->AddPane(m_pOutputNotebook, pane);
}

void TwinlensXFrame::MakeOutputLists() {
  if (m_bOutputListsMade || !m_pOutputNotebook) return;
  m_bOutputListsMade = true;
  for (int id : {kTwOutputList1Id, kTwOutputList2Id}) {
    auto* list = new twxListBox(m_pOutputNotebook, id, wxDefaultPosition, wxSize(600, 160));
    list->Bind(wxEVT_RIGHT_DOWN, &TwinlensXFrame::OnOutputWinRClick, this);
    m_pOutputNotebook->AddPage(list, wxString::Format("%d", id - kTwOutputList1Id + 1), id == kTwOutputList1Id);
  }
  m_pCurrentOutput = static_cast<twxListBox*>(m_pOutputNotebook->FindWindow(kTwOutputList1Id));
  std::vector<PendingOutputWrite> pending;
  pending.swap(m_PendingOutput);
  if (!m_pCurrentOutput) return;
  for (const PendingOutputWrite& w : pending) {
    m_pCurrentOutput->Write(w.text, w.record, w.noSeparator, w.append, w.activeOut);
    const long count = m_pCurrentOutput->GetItemCount();
    if (count > 0) m_pCurrentOutput->EnsureVisible(w.scrollOutput ? count - 1 : 0);
  }
}

twxListBox* TwinlensXFrame::GetCurrentOutputList() {
  MakeOutputLists();
  return m_pCurrentOutput;
}

void TwinlensXFrame::DeleteAllOutputItems() {
  m_PendingOutput.clear();
  if (m_pCurrentOutput) m_pCurrentOutput->DeleteAllItems();
}

void TwinlensXFrame::BuildStatusBar() {
  m_pStatusBar = new twStatusBar(0, this, kTwStatusBarId, wxSTB_SIZEGRIP | wxBORDER_NONE);
  const int widths[kStatusFields] = {-3, 5, -1, -1, -1};
  m_pStatusBar->SetFieldsCount(kStatusFields, widths);
  SetStatusBar(m_pStatusBar);
  m_pStatusBitmap = new wxStaticBitmap(m_pStatusBar, wxID_ANY, GetBitmapFromName(_("Nothing")));
  PlaceStatusBitmap();
  // The toolkit gives the bar its new width after the window's own size event (and the bar's
  // first width only once the window is on the screen): placed by the window's size alone, the
  // picture would stay where the bar's old right end was, over the summary's text.
  m_pStatusBar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    PlaceStatusBitmap();
    event.Skip();
  });
}

void TwinlensXFrame::PlaceStatusBitmap() {
  if (!m_pStatusBar || !m_pStatusBitmap) return;
  const wxSize bar = m_pStatusBar->GetSize();
  m_pStatusBitmap->Move(bar.x - 30, bar.y / 6);
}

// ---- Sessions ----

void TwinlensXFrame::NewSessionTextMode(int mode) {
  // The mode icon goes on the new tab's own page (not always page 0).
  NewSessionOfMode(_("Text Compare"), mode == 3 ? 3 : 4);
}

void TwinlensXFrame::NewSessionOfMode(const wxString& title, int mode) {
  const unsigned scale = twAppHelpers::GetScaleFactor();
  Freeze();
  int tabId = 0;
  auto* tab = new twMDIChildFrame(0, this, title, tabId, mode);
  GetNotebook()->SetWindowStyleFlag(wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS);
  tab->Layout();
  static const int kModeIcons[] = {0, 30079, 30080, 30075, 30076, 30077, 30078, 30079};
  const int page = GetNotebook()->FindPage(tab);
  if (page != wxNOT_FOUND && mode >= 1 && mode <= 7)
    GetNotebook()->SetPageBitmap(static_cast<size_t>(page), twBmpProvider::GetScaledBmp(kModeIcons[mode], scale, ILIS_NORMAL));
  TWxUpdateAppMenuBar();
  Thaw();
  DeleteAllOutputItems();
}

void TwinlensXFrame::NewSessionBinaryMode(int mode) { NewSessionOfMode(_("Binary Compare"), mode == 5 ? 5 : 6); }

void TwinlensXFrame::NewSessionFolderMode(int kind) {
  NewSessionOfMode(_("Folder Compare"), kind == 1 || kind == 2 ? kind : 7);
}

void TwinlensXFrame::ShowNewSessionPopup() {
  wxMenu menu;
  twAppendMenuItems(&menu, twNewSessionItems(), twAppHelpers::GetScaleFactor());
  PopupMenu(&menu);
}

void TwinlensXFrame::OnStopCompare(wxCommandEvent& event) {
  if (ForceToStopCompare(false)) event.Skip();
}

bool TwinlensXFrame::IsThirdFileNameExist() const {
  twMDIChildFrame* tab = GetActiveSessionTab();
  return tab && tab->GetSessionDetails() && tab->GetSessionDetails()->m_nFileCount != 2;
}

bool TwinlensXFrame::RoomForASession() {
  if (GetNotebook()->GetPageCount() < kTwMaxSessions) return true;
  twShowMessage(_("You have reached the maximum session count."), wxMessageBoxCaptionStr);
  return false;
}

void TwinlensXFrame::SendOpenSessionEvent(int kind) {
  static const int commands[] = {0,
                                 ID_SESSION_NEW_SESSION_FOLDER,
                                 ID_SESSION_NEW_SESSION_FOLDER_THREE_WAY,
                                 ID_SESSION_NEW_SESSION_TEXT_MODE,
                                 ID_SESSION_NEW_SESSION_TEXT_MODE_THREE_WAY,
                                 ID_SESSION_NEW_SESSION_BINARY_FAST,
                                 ID_SESSION_NEW_SESSION_BINARY_SMART,
                                 ID_SESSION_NEW_SESSION_FOLDER_SYNC};
  if (kind < 1 || kind > 7) return;
  // Only the text session opens here; with 10 tabs its command shows the message itself.
  if (GetNotebook()->GetPageCount() >= kTwMaxSessions && commands[kind] != ID_SESSION_NEW_SESSION_TEXT_MODE)
    return;
  wxCommandEvent command(wxEVT_MENU, commands[kind]);
  command.SetEventObject(this);
  GetEventHandler()->ProcessEvent(command);
}

void TwinlensXFrame::OnNewTextSessionCommand(wxCommandEvent&) {
  if (RoomForASession()) NewSessionTextMode(3);
}

twMDIChildFrame* TwinlensXFrame::GetActiveSessionTab() const {
  kor::AuiNotebook* notebook = GetNotebook();
  if (!notebook) return nullptr;
  const int selected = notebook->GetSelection();
  if (selected < 0) return nullptr;
  return dynamic_cast<twMDIChildFrame*>(notebook->GetPage(static_cast<size_t>(selected)));
}

std::vector<twMDIChildFrame*> TwinlensXFrame::SessionTabs() const {
  std::vector<twMDIChildFrame*> tabs;
  kor::AuiNotebook* notebook = GetNotebook();
  for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
    if (auto* tab = dynamic_cast<twMDIChildFrame*>(notebook->GetPage(i))) tabs.push_back(tab);
  return tabs;
}

int TwinlensXFrame::CloseActiveSession(twMDIChildFrame* session, int, int, int, int* answer, unsigned char c,
                                       bool b) {
  if (!session) return 0;
  if (session->IsBSModes()) return 1;
  if (!session->CloseSession(c, answer, false, b)) return 0;
  session->SetGoButtonState(2, false);
  // The files are closed by now: the output window gets the separator and what the session
  // still names (nothing but a file that could not be opened).
  session->RefreshOutputWindow();
  return 1;
}

bool TwinlensXFrame::TryToCloseApplication(bool keepOpen) {
  m_bApplicationClosing = true;
  for (twMDIChildFrame* tab : SessionTabs())
    if (!CloseActiveSession(tab, 0, 0, 0, nullptr, 1, true)) return false;
  m_bSessionsClosed = true;
  if (!keepOpen) Close(false);
  return true;
}

bool TwinlensXFrame::ForceToStopCompare(bool releaseReserve) {
  if (releaseReserve && m_pMemoryReserve) {
    std::free(m_pMemoryReserve);
    m_pMemoryReserve = nullptr;
  }
  return GetActiveSessionTab() != nullptr;
}

// ---- New-session page, output, status ----

// The page and its web engine (processes of their own) are made when the page is first shown,
// so that a start, which opens a session at once, does not wait for them.
wxWebView* TwinlensXFrame::MakeNewSessionPage() {
  if (m_pNewSessionPage) return m_pNewSessionPage;
  m_pNewSessionPage = kor::NewWebView(this, kTwNewSessionPageId, "about:blank", "wxWebView");
  if (m_pNewSessionPage) {
    m_pNewSessionPage->Hide();
    m_pNewSessionPage->LoadURL(WelcomePageUrl());
    m_pNewSessionPage->Bind(kor::WebViewNavigatingEvent(), &TwinlensXFrame::OnNewSessionWebviewClick, this,
                            kTwNewSessionPageId);
  }
  return m_pNewSessionPage;
}

void TwinlensXFrame::ShowNewSessionOption(bool show) {
  m_bNewSessionShown = show;
  if (show && !m_pNewSessionPage) {
    // Made once the events in hand are handled, if the page is still wanted then: the window's
    // first layout asks for it for a moment before the first session is there.
    CallAfter([this] {
      if (m_bNewSessionShown && !m_pNewSessionPage && MakeNewSessionPage()) ShowNewSessionOption(true);
    });
    return;
  }
  if (!m_pNewSessionPage) return;
  m_pNewSessionPage->SetSize(GetClientWindow()->GetRect(), wxSIZE_AUTO);
  m_pNewSessionPage->Show(show);
  if (show) m_pNewSessionPage->Raise();
}

twNewSizeOnly::twNewSizeOnly(wxWindow* window) : m_pWindow(window) {
  Bind(wxEVT_SIZE, &twNewSizeOnly::OnSize, this);
}

void twNewSizeOnly::OnSize(wxSizeEvent& event) {
  const wxSize client = m_pWindow->GetClientSize();
  if (m_bPassed && event.GetSize() == m_size && client == m_client) return;
  m_bPassed = true;
  m_size = event.GetSize();
  m_client = client;
  event.Skip();
}

void TwinlensXFrame::OnSizeEvent(bool, bool) {
  ShowNewSessionOption(GetNotebook()->GetPageCount() == 0);
  if (twMDIChildFrame* tab = GetActiveSessionTab()) {
    // A maximised pane keeps the session: pane 2 first, then 3, then 1.
    int maximised = 0;
    for (int pane : {2, 3, 1})
      if (!maximised && tab->m_bMaximized[pane - 1]) maximised = pane;
    if (maximised)
      tab->MaximizeFrame(maximised);
    else
      tab->ViewVertical(tab->GetVerticalMode() != 0);
    tab->OnSize();
    tab->Layout();
  }
  PlaceStatusBitmap();
  if (GetNotebook()->GetPageCount() == 0) Refresh(true);
}

void TwinlensXFrame::OnSizeClientWindow(wxSizeEvent& event) {
  OnSizeEvent(false, true);
  event.Skip();
}

void TwinlensXFrame::OnFrameSize(wxSizeEvent&) {
  // The AUI manager lays out the client window with the output pane; the base frame's own
  // filling of the client area is not wanted here.
  PlaceStatusBitmap();
}

bool TwinlensXFrame::ClearOutputWindow(bool allSessions) {
  if (allSessions) {
    for (twMDIChildFrame* tab : SessionTabs()) tab->SetOutputCleared(true);
  } else if (twMDIChildFrame* tab = GetActiveSessionTab()) {
    tab->SetOutputCleared(true);
  }
  DeleteAllOutputItems();
  return m_pCurrentOutput && m_pCurrentOutput->GetItemCount() > 0;
}

void TwinlensXFrame::WriteToOutput(const wxString& text, OUTWINSTRUCT* record, bool noSeparator) {
  if (!m_pOutputNotebook) return;
  const twConfig* config = twConfig::Instance();
  // The writes of the window's own closing (each session's output refreshed as its files close)
  // leave the pane as the user left it: the layout stored at the end keeps a pane the user
  // closed closed.
  if (config->layoutAlwaysDisplayOutputWindow_ && m_pAuiManager && !m_bWindowClosing) {
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(OutputPaneName());
    if (pane.IsOk() && pane.window && !pane.IsShown()) {
      pane.BestSize(pane.window->GetSize()).Show();
      m_pAuiManager->Update();
    }
  }
  if (!m_bOutputListsMade) {
    // Written as the list would have been now, once it is made.
    m_PendingOutput.push_back({text, record, noSeparator, config->layoutAppendSummaryToOutputWindow_,
                               config->activeOut_, m_bScrollOutput});
    return;
  }
  if (!m_pCurrentOutput) return;
  m_pCurrentOutput->Write(text, record, noSeparator);
  const long count = m_pCurrentOutput->GetItemCount();
  if (count > 0) m_pCurrentOutput->EnsureVisible(m_bScrollOutput ? count - 1 : 0);
}

void TwinlensXFrame::OnOutputWinCopy() {
  MakeOutputLists();
  if (!m_pCurrentOutput) return;
  SetClipboardData(m_pCurrentOutput->AllLinesText(), false);
}

bool TwinlensXFrame::SetClipboardData(const wxString& text, bool append) {
  if (!wxTheClipboard->Open()) return false;
  wxString data = text;
  if (append) {
    wxTextDataObject current;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(current))
      data = current.GetText() + text;
  }
  const bool accepted = wxTheClipboard->SetData(new wxTextDataObject(data));
  if (!accepted) {
    wxMessageBox("Unable to allocate memory!", "ERROR", wxOK | wxICON_ERROR);
    if (!append) wxTheClipboard->Clear();
  }
  wxTheClipboard->Close();
  return accepted;
}

void TwinlensXFrame::CheckInstalledApps() {
  wxString path;
  m_bInstalledApps[0] = IsQuillmarkAvaliable(path);
  m_bInstalledApps[1] = IsQMStudioAvaliable(path);
  m_bInstalledApps[2] = IsTwinlensAvaliable(path);
  m_bInstalledApps[3] = IsWardstoneAvaliable(path);
}

namespace {
// The page about a related program in its own modal dialog.
void ShowRelatedPage(wxWindow* parent, const wxString& title, int kind, wxSize size) {
  korHtmlMessageDialog dialog(parent, wxID_ANY, title, wxDefaultPosition, size,
                              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");
  dialog.SetPage(CTW_SWNotInstalledDlg::PagePath(kind));
  // The page has no button: Escape closes it, as it closes the other notices that a program is
  // not installed.
  dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      dialog.Close();
    else
      event.Skip();
  });
  dialog.ShowModal();
}
}  // namespace

void TwinlensXFrame::ShowIPM_QM() {
  ShowRelatedPage(this, _("Quillmark is not installed"), 2, wxSize(514, 279));
}

void TwinlensXFrame::ShowIPM_SW() {
  ShowRelatedPage(this, _("Seekwell is not installed"), 1, wxSize(542, 290));
}

void TwinlensXFrame::ShowIPM_WS() {
  ShowRelatedPage(this, _("Wardstone is not installed"), 0, wxSize(542, 290));
}

void TwinlensXFrame::OnFileClose(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab || !tab->IsTSModes(0)) return;
  const int frame = tab->m_nLastClickedFrame;
  if (frame >= 1 && frame <= 3) tab->CloseFrameFile(frame);
  // A one-pixel grow and shrink lays the session out again.
  const wxSize size = tab->GetSize();
  tab->SetSize(-1, -1, size.x + 1, size.y + 1, 0);
  tab->SetSize(-1, -1, size.x, size.y, 0);
}

void TwinlensXFrame::OnIgnoreOptionToggle(wxCommandEvent& event) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  CTextModes* controller = tab ? CTextModes::Of(tab) : nullptr;
  const int mode = tab ? tab->GetCompareMode() : 0;
  if (!d || !controller || (mode != 3 && mode != 4)) return;
  stTMSIgnoreOptions& o = d->m_IgnoreOptions;
  const int on = event.IsChecked() ? 1 : 0;
  switch (event.GetId()) {
    case ID_OPTIONS_FILE_IGNORE_BLANK_LINES: o.m_bBlankLines = on; break;
    // Tabs count as spaces, as when the session takes the stored options.
    case ID_OPTIONS_FILE_IGNORE_WHITESPACE: o.m_bSpaces = o.m_bTabs = on; break;
    case ID_OPTIONS_FILE_IGNORE_CASE: o.m_bCase = on; break;
    case ID_OPTIONS_IGNORE_LINE_TERMINATORS: o.m_bLineTerminators = on; break;
    default: return;
  }
  // The next Go compares with the new option; the toggle itself does not.
  if (controller->AllIsHere(1)) tab->SetGoButtonState(4, false);
}

void TwinlensXFrame::OnActivate(wxActivateEvent& event) {
  m_bWindowActive = event.GetActive();
  event.Skip();
  if (twMDIChildFrame* tab = GetActiveSessionTab()) tab->CheckActiveSessionDates();
}

void TwinlensXFrame::ClearStatusBar() {
  ForgetQueuedProgress();
  m_bStatusRefreshPending = 1;
  if (!m_pStatusBar) return;
  for (int i = 0; i < m_pStatusBar->GetFieldsCount(); ++i) m_pStatusBar->SetStatusText(wxString(), i);
  // With the last session gone the icon says there is nothing, as a fresh window's does.
  SetPaneIconFromIndex(0);
}

void TwinlensXFrame::ShowQueuedProgress(unsigned sets) {
  // A text set in the pane since then is newer than the queued one.
  if (!m_bProgressQueued || sets != m_nProgressPaneSets) return;
  SetPaneText(1, m_strQueuedProgress);
  m_tProgressShown = std::chrono::steady_clock::now();
}

void TwinlensXFrame::ForgetQueuedProgress() {
  m_bProgressQueued = false;
  ++m_nProgressPaneSets;
}

void TwinlensXFrame::SetPaneText(int pane, const wxString& text) {
  if (pane == 1) ForgetQueuedProgress();
  if (m_pStatusBar && pane >= 0 && pane < m_pStatusBar->GetFieldsCount()) m_pStatusBar->SetStatusText(text, pane);
}

void TwinlensXFrame::SetPaneIconFromIndex(int number) {
  const char* name = twStatusIconName(number);
  if (!m_pStatusBitmap || !name) return;
  m_pStatusBitmap->SetBitmap(GetBitmapFromName(name));
  m_nStatusIcon = number;
  PlaceStatusBitmap();
}

int TwinlensXFrame::SetStatusBarBMP(wxString* text) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d) return -1;
  const auto* run = dynamic_cast<const twTextSessionRun*>(tab->GetRun());
  wxString shown;
  const int number =
      twStatusResult(run ? run->ResultStatusCode() : 18, tab->GetCompareMode() == 4, d->m_bInterrupted != 0, &shown);
  if (text) *text = shown;
  return number;
}

void TwinlensXFrame::UpdateStatusBar(int) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!m_pStatusBar || !tab || !tab->GetSessionDetails() || m_pStatusBar->GetFieldsCount() < kStatusFields) return;
  // Texts of fields 1 to 4.
  wxString t[kStatusFields];
  const auto* summarised = dynamic_cast<const twTextSessionRun*>(tab->GetRun());
  if (m_bStatusRefreshPending || tab != m_pStatusSession) {
    // A session newly shown starts from empty texts, but its own summary is there at once: the
    // refresh after would put it back, and the field would show empty for that one pass.
    m_pStatusSession = tab;
    m_bStatusRefreshPending = 0;
    if (summarised) t[3] = summarised->GetBlockSummary();
  } else {
    for (int field : {1, 2, 4}) t[field] = m_pStatusBar->GetStatusText(field);
    if (summarised) t[3] = summarised->GetBlockSummary();
    else t[3] = m_pStatusBar->GetStatusText(3);
  }
  const int mode = tab->GetCompareMode();
  int number = -1;
  // A run counts until its end is taken here: the bar shows no result between the worker's
  // return and the tab's end of the run.
  const twSessionRun* run = tab->GetRun();
  const auto* textRun = dynamic_cast<const twTextSessionRun*>(run);
  if (textRun ? textRun->HoldsRun() : run && run->IsRunning()) {
    number = mode == 4 ? 23 : 5;
    t[4] = _("Progress");
    t[3].clear();
  } else if (mode == 3) {
    t[2].clear();
    number = SetStatusBarBMP(&t[4]);
  }
  if (tab->IsClosingSession()) {
    const wxString closing = _("Please wait while TW closes the session.");
    if (m_pStatusBar->GetStatusText(0) != closing) m_pStatusBar->SetStatusText(closing, 0);
  }
  // Runs at every idle update: only a changed text or icon is written, so that a bar with nothing
  // new is not drawn again. The progress field is written past SetPaneText, which would drop a
  // progress text queued for it.
  for (int field : {2, 3, 4, 1})
    if (m_pStatusBar->GetStatusText(field) != t[field]) m_pStatusBar->SetStatusText(t[field], field);
  if (number >= 0 && number != m_nStatusIcon) SetPaneIconFromIndex(number);
}

int TwinlensXFrame::GetSessionCount() const { return static_cast<int>(SessionTabs().size()); }

twSessionTabAccess* TwinlensXFrame::GetSession(int index) const {
  const std::vector<twMDIChildFrame*> tabs = SessionTabs();
  return index >= 0 && index < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(index)] : nullptr;
}

twSessionTabAccess* TwinlensXFrame::GetActiveSession() const { return GetActiveSessionTab(); }

void TwinlensXFrame::OnStop(twSessionTabAccess* session) {
  CloseActiveSession(dynamic_cast<twMDIChildFrame*>(session));
}

// ---- Handlers ----

void TwinlensXFrame::OnNewSessionWebviewClick(wxWebViewEvent& event) {
  const wxString url = event.GetURL();
  const int hash = url.Find('#');
  if (hash == wxNOT_FOUND || static_cast<size_t>(hash) + 1 >= url.length()) return;
  const wxString fragment = url.Mid(static_cast<size_t>(hash) + 1);
  static const struct {
    const char* fragment;
    int kind;
  } kLinks[] = {{"1", 3}, {"2", 4}, {"3", 3}, {"4", 3}, {"5", 1}, {"6", 2}, {"7", 8}, {"8", 5}};
  for (const auto& link : kLinks)
    if (fragment == link.fragment) {
      // The page may be in the middle of its own event: the command runs once it is over.
      const int kind = link.kind;
      CallAfter([this, kind] { SendOpenSessionEvent(kind); });
      return;
    }
}

void TwinlensXFrame::OnNotebookPageChanged(wxAuiNotebookEvent& event) {
  event.Skip();
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return;
  DeleteAllOutputItems();
  twTextController* controller = tab->GetTSModes();
  if (tab->IsTSModes(0) && controller && controller->AllIsHere() && !tab->IsOutputCleared())
    WriteToOutput(tab->UpdateOutputWindow(0));
  tab->OnSize();
  tab->ViewVertical(tab->GetVerticalMode() != 0);
  if (m_pStatusBar) {
    const int mode = tab->GetCompareMode();
    const int* widths = nullptr;
    static const int kText[] = {-3, 150, 110, 5, 120}, kText3[] = {-3, 150, 110, 5, 220},
                     kBinary[] = {-3, 5, -1, 5, 180}, kFolder[] = {-1, 5, 150, 200, 180};
    if (mode == 3) widths = kText;
    else if (mode == 4) widths = kText3;
    else if (mode == 5 || mode == 6) widths = kBinary;
    else if (tab->IsDSModes()) widths = kFolder;
    if (widths) {
      static const int kStyles[] = {-1, 0, 0, 0, 0};
      const int n = std::min(m_pStatusBar->GetFieldsCount(), kStatusFields);
      m_pStatusBar->SetStatusWidths(n, widths);
      m_pStatusBar->SetStatusStyles(n, kStyles);
    }
    // A text session with a result shows its summary and result whole, in the widths they
    // take after its run, rather than in a summary field of five pixels.
    auto* textRun = dynamic_cast<twTextSessionRun*>(tab->GetRun());
    if (mode == 3 && textRun && !textRun->HoldsRun() && !textRun->GetBlockSummary().empty())
      textRun->UpdateStatusBar();
    UpdateStatusBar(0);
  }
  TWxUpdateAppMenuBar();
  // The mode items follow the new session once the switch is over.
  QueueEvent(new wxCommandEvent(twxEVT_UPDATE_MENU_AFTER_TAB_SWITCH));
}

void TwinlensXFrame::OnNBChildFocusChanged(wxChildFocusEvent&) {}

void TwinlensXFrame::OnNotebookBackgroundDblClick(wxAuiNotebookEvent& event) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab || event.GetSelection() == -1) return;
  CloseTabLeavingThePage(tab);
}

void TwinlensXFrame::OnOutWndChanged(wxAuiNotebookEvent& event) {
  const int selected = event.GetSelection();
  if (selected >= 0 && selected < static_cast<int>(m_pOutputNotebook->GetPageCount()) - 1)
    m_pCurrentOutput = static_cast<twxListBox*>(m_pOutputNotebook->GetPage(static_cast<size_t>(selected)));
}

void TwinlensXFrame::OnOutputWinRClick(wxMouseEvent&) {
  wxMenu menu;
  menu.Append(kOutHide, _("Hide Output Window"));
  menu.Append(kOutClearActive, _("Clear Output: Active Session"));
  menu.Append(kOutClearAll, _("Clear Output: All Sessions"));
  menu.Append(kOutCopy, _("Copy To Clipboard"));
  menu.AppendCheckItem(kOutScroll, _("Scroll Output"), _("Scroll Output"))->Check(m_bScrollOutput);
  PopupMenu(&menu);
}

void TwinlensXFrame::OnMenuCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case 2:  // the active session, through the normal close
      if (twMDIChildFrame* tab = GetActiveSessionTab()) CloseSessions({tab});
      break;
    case 3:
    case 4: {
      std::vector<twMDIChildFrame*> tabs = SessionTabs();
      std::vector<twMDIChildFrame*> lastFirst(tabs.rbegin(), tabs.rend());
      if (event.GetId() == 4) {
        twMDIChildFrame* active = GetActiveSessionTab();
        lastFirst.erase(std::remove(lastFirst.begin(), lastFirst.end(), active), lastFirst.end());
      }
      CloseSessions(lastFirst);
      break;
    }
    case kOutHide: {
      wxAuiPaneInfo& pane = m_pAuiManager->GetPane(OutputPaneName());
      if (pane.window) {
        twConfig* config = twConfig::Instance();
        pane.BestSize(pane.window->GetSize());
        pane.Show(!config->layoutAlwaysDisplayOutputWindow_);
        m_pAuiManager->Update();
        config->layoutAlwaysDisplayOutputWindow_ = !config->layoutAlwaysDisplayOutputWindow_;
      }
      break;
    }
    case kOutClearActive: ClearOutputWindow(false); break;
    case kOutClearAll: ClearOutputWindow(true); break;
    case kOutCopy: OnOutputWinCopy(); break;
    case kOutScroll: m_bScrollOutput = !m_bScrollOutput; break;
    default: break;  // every other menu id is consumed here
  }
}

// ---- Closing ----

bool TwinlensXFrame::CloseOneSession(twMDIChildFrame* tab) {
  tab->WriteHistory(tab->IsDSModes() ? 1 : 0, 1);
  // A running compare is stopped and its threads joined before the files close.
  tab->StopAndJoinRun();
  if (!tab->CloseSessionAndFiles()) return false;
  tab->m_bClosing = 1;
  tab->DeleteSessionData();
  tab->Destroy();
  return true;
}

bool TwinlensXFrame::CloseTabLeavingThePage(twMDIChildFrame* tab) {
  const int mode = tab->GetCompareMode();
  if (mode >= 3 && mode <= 6) tab->WriteHistory(0, 1);
  else if (tab->IsDSModes()) tab->WriteHistory(1, 1);
  tab->StopAndJoinRun();
  if (!tab->CloseSessionAndFiles()) return false;
  tab->m_bClosing = 1;
  if (GetNotebook()->GetPageCount() == 1) {
    ClearOutputWindow(false);
    ClearStatusBar();
    ShowNewSessionOption(true);
  }
  tab->DeleteSessionData();
  tab->Destroy();
  return true;
}

bool TwinlensXFrame::CloseSessions(const std::vector<twMDIChildFrame*>& sessions) {
  for (twMDIChildFrame* tab : sessions)
    if (!CloseOneSession(tab)) return false;
  return true;
}

void TwinlensXFrame::RemoveTempFolders() {
  twConfig::RemoveSessionTempDir();
  const wxString remote = twGetMainWindowParts().RemoteTempPath();
  if (!remote.empty() && wxFileName::DirExists(remote))
    if (auto* app = twAppHelpers::Current()) app->TWDeleteFolder(remote);
}

void TwinlensXFrame::StoreWindowState() {
  twConfig* config = twConfig::Instance();
  config->framesPerspective_ = m_pAuiManager->SavePerspective();
  // A maximised or minimised window keeps the normal place stored before.
  if (!IsMaximized() && !IsIconized()) config->state_ = GetRect();
  config->verticalScrollSynch_ = m_nVerticalScrollSynch != 0;
  config->horizontalScrollSynch_ = m_nHorizontalScrollSynch != 0;
  config->Flush();
}

void TwinlensXFrame::OnCloseWindow(wxCloseEvent& event) {
  m_bWindowClosing = true;
  if (!m_bSessionsClosed) TryToCloseApplication(true);
  if (!m_bDeferredClose) {
    const std::vector<twMDIChildFrame*> tabs = SessionTabs();
    twConfig* config = twConfig::Instance();
    if (!config->reloadPreviouslySession_)
      if (twMDIChildFrame* active = GetActiveSessionTab()) config->reloadActiveSession_ = active->GetCompareMode();
    if (!CloseSessions(tabs)) {
      // A session refused: the window stays, and compares may start again.
      m_bWindowClosing = false;
      m_bSessionsClosed = false;
      if (event.CanVeto()) {
        event.Veto();
        return;
      }
    }
  }
  RemoveTempFolders();
  if (!event.CanVeto()) {
    // A close that cannot be refused (logout, SIGTERM) still keeps the window's state.
    m_bExitCommand = false;
    StoreWindowState();
    Destroy();
    return;
  }
  if (!m_bClosePending) {
    wxCloseEvent again(wxEVT_CLOSE_WINDOW, GetId());
    again.SetLoggingOff(true);
    again.SetCanVeto(true);
    again.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(again);
    m_bDeferredClose = true;
    m_bClosePending = true;
    return;
  }
  StoreWindowState();
  DeleteMenubars(true);
  Destroy();
  if (m_bExitCommand && wxTheApp) wxTheApp->ExitMainLoop();
}

void TwinlensXFrame::OnExit(wxCommandEvent&) {
  m_bWindowClosing = true;
  // A session that refuses keeps the window open, as a refused close does.
  if (!TryToCloseApplication(false)) m_bWindowClosing = false;
  m_bExitCommand = true;
}

void TwinlensXFrame::OnCloseActiveSession(wxCommandEvent& event) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) {
    event.Skip();
    return;
  }
  if (CloseTabLeavingThePage(tab)) event.Skip();
}

void TwinlensXFrame::OnCloseAllSessions(wxCommandEvent& event) {
  std::vector<twMDIChildFrame*> tabs = SessionTabs();
  if (!CloseSessions(std::vector<twMDIChildFrame*>(tabs.rbegin(), tabs.rend()))) return;
  DeleteAllOutputItems();
  ClearStatusBar();
  ShowNewSessionOption(true);
  event.Skip();
}

void TwinlensXFrame::OnCloseAllExceptThis(wxCommandEvent& event) {
  std::vector<twMDIChildFrame*> tabs = SessionTabs();
  twMDIChildFrame* active = GetActiveSessionTab();
  std::vector<twMDIChildFrame*> others;
  for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
    if (*it != active) others.push_back(*it);
  if (!CloseSessions(others)) return;
  event.Skip();
}
