/*
 * Carries one compare session through its life in a tab: set-up, compare runs and close. The
 * constructor makes the details, the layout and the run, then the init steps fill the details from
 * the configuration, build the text frames for modes 3 and 4 and set the Go button. Compare clears
 * the stop state and starts the run, whose threads report back through BeginPhase, Step and
 * EndPhase, one tracker per thread. Closing goes in a fixed order: files, run threads, session
 * details, window. Since the details go before the window does, methods that use them test for
 * null first.
 */
#include "twMDIChildFrame.h"

#include "CTextModes.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "TwinlensXFrame.h"
#include "korHelpers.h"
#include "twAppFunctions.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twDrawHelpers.h"
#include "twGoButton.h"
#include "twSessionFiles.h"
#include "twTextSessionLayout.h"
#include "twxAuiToolBar.h"
#include "twxProgress.h"
#include "twxTextCompareFrm.h"

twMDIChildFrame::twMDIChildFrame(int themeId, TwinlensXFrame* mainWindow, const wxString& title, int& tabId,
                                 int mode)
    : korThemes::korAuiMDIChildFrame(themeId, mainWindow, wxID_ANY, title),
      m_nTabId(tabId),
      m_pMainWindow(mainWindow) {
  // The details must exist before the init steps below, which return without doing anything when
  // there are none.
  m_pSessionDetails = std::make_unique<twSessionDetails>(mode, this);
  m_pSessionDetails->m_strSessionName = title;
  m_pLayout = twMakeSessionLayout(*this);
  m_pRun = twMakeSessionRun(*this);
  InitSessionData();
  CommonInit1();
  Init(false);
  Update();
  // Closing the tab itself: the session agrees first, then the tab goes.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    // Both calls run CloseTextFiles, so in a text session CloseFile is called again on sides the
    // first pass has already dealt with. A cancel in either pass keeps the tab.
    if (CloseSession() && OnCloseWindowFinish()) return;
    // wxWidgets rejects Veto on an event that cannot be vetoed, hence the test.
    if (event.CanVeto()) event.Veto();
  });
  // The navigation tools of the Go bar and of the frames' path bars: next and previous
  // difference step as the Edit menu's commands do and are enabled as those steps are; the
  // steps inside a line stay off and their clicks travel on.
  Bind(wxEVT_TOOL, &twMDIChildFrame::OnPGGoNext, this, kTwToolNextDifference);
  Bind(wxEVT_TOOL, &twMDIChildFrame::OnPGGoPrev, this, kTwToolPreviousDifference);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsGotoNextEnabled()); }, kTwToolNextDifference);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsGotoPrevEnabled()); }, kTwToolPreviousDifference);
  for (int id : {kTwToolPreviousDifferenceChars, kTwToolNextDifferenceChars}) {
    Bind(wxEVT_TOOL, [](wxCommandEvent& e) { e.Skip(); }, id);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
  }
}

// Joins the run while the phase map, the mutexes and the stop flag its threads use still exist.
// After OnCloseWindowFinish the details are already gone and this does nothing more.
twMDIChildFrame::~twMDIChildFrame() { DeleteSessionData(); }

void twMDIChildFrame::InitSessionData() {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return;
  d->m_bPath1Given = d->m_bPath2Given = d->m_bPath3Given = 0;
  d->m_bCannotOpen = 0;
  d->m_strBrowseFolder[0] = wxGetCwd() + "/";
  for (int i = 1; i < 6; ++i) d->m_strBrowseFolder[i] = d->m_strBrowseFolder[0];
  // Time 0 is a valid date, the epoch, whereas a default wxDateTime would be invalid.
  d->m_dtFile1 = d->m_dtFile2 = d->m_dtFile3 = wxDateTime(static_cast<time_t>(0));
  m_nActiveLine = -1;
  m_bCommandsEnabled = 1;
}

// Gives the session its own starting values from the configuration; a later change in twConfig
// does not reach an open session by itself.
void twMDIChildFrame::CommonInit1() {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return;
  for (int& m : m_bMaximized) m = 0;
  m_bClosing = 0;
  const twConfig* c = twConfig::Instance();
  d->m_bRelationLines = c->relationLinesMode_;
  d->m_bWrapLongLines = c->wrapLongLines_;
  d->m_bLineModeMerge = c->lineModeMerge_;
  d->m_bShowLineNumbers = c->showLineNumbers_;
  // The sense is reversed: a scrollable map in the configuration means no scaled map in the
  // session.
  d->m_bScaledMap = !c->scrollableMap_;
  d->m_bCharToCharLines = c->useCharacterToCharacterLineComparison_;
  d->m_bNoCharHighlight = c->disableCharacterHighlighting_;
  d->m_bDblClickWord = c->tmsDblclkWord_;
  d->m_bTripleClickLine = c->tmsTripleLine_;
  ReadIgnoreOptions(&d->m_IgnoreOptions, true);
  d->m_bShowSpaces = c->showTabs_;
  d->m_bShowLineTerminators = c->showLineTerminators_;
  d->m_bMarkEmptyLines = c->displayMarkEmptyLines_;
  d->m_nTabStop = c->tabStopValue_;
  d->m_nPendingIgnoreKind = 0;
  d->m_strPendingIgnore1.clear();
  d->m_strPendingIgnore2.clear();
}

void twMDIChildFrame::Init(bool) {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return;
  if (m_pMainWindow) {
    m_pMainWindow->ShowNewSessionOption(false);
    // CloseSession raises this flag, and while it stands CheckActiveSessionDates looks at no
    // files, so a new tab lowers it.
    m_pMainWindow->SetSessionClosing(false);
  }
  m_nGoState = 1;
  const int m = d->m_nCompareMode;
  // Modes 2 and 4 compare three files, modes 1, 3, 5, 6 and 7 two; for another mode the count
  // stays as it was.
  if (m == 1 || m == 2 || m == 7) d->m_nFileCount = m == 2 ? 3 : 2;
  else if (m == 3 || m == 4) d->m_nFileCount = m == 4 ? 3 : 2;
  else if (m == 5 || m == 6) d->m_nFileCount = 2;
  d->m_strSessionId = m_strSessionGUID;
  d->InitTextModes();
  // Holds back repainting while the frames are built. Every path from here must reach the Thaw
  // below, or the tab stays frozen.
  Freeze();
  if (m == 3 || m == 4) {
    if (m_pLayout) m_pLayout->CreateTextCompareFrm(m);
    Init_TWSession_Instance();
    SetFileNames(m_strFirstObject, m_strSecondObject, m == 4 ? m_strThirdObject : wxString());
  }
  Thaw();
  // The update-frame step: the controls' first set-up, the paths given to the session entered,
  // the Go button set, the focus on frame 1's path.
  twTextController* c = GetTSModes();
  // The controller is fetched only after Init_TWSession_Instance, because its step 5 sets the
  // pointer that GetTSModes returns.
  if (IsTSModes(0) && c) c->OnInitialUpdate(false);
  InitInstance(6, 0, 1);
  // With flag 0, step 7 only sets the Go button from the recorded paths; flag 1 would start a
  // compare.
  InitInstance(7, 0, 0);
  if (IsTSModes(0) && c) c->SetComboFocus(1);
}

bool twMDIChildFrame::GetPlayGoImageAndToolTip(int& image, int* state, wxString* tooltip, bool) {
  const twGoLook look = twGoButtonLook(m_nGoState, state, m_bRefresh, false);
  if (state) *state = look.state;
  image = look.image;
  if (tooltip) *tooltip = look.tooltip;
  return look.enabled;
}

void twMDIChildFrame::SetGoButtonState(int state, bool) {
  m_nGoState = state;
  int image = twIMG_GO;
  wxString tooltip;
  // The field is passed as the requested state and takes the normalised one back, so m_nGoState
  // may end up different from `state`.
  const bool enabled = GetPlayGoImageAndToolTip(image, &m_nGoState, &tooltip, false);
  const int mode = GetCompareMode();
  // The state is stored in every mode, but only modes 3 and 4 go on to update a Go tool.
  if (mode != 3 && mode != 4) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(this);
  twxAuiToolBar* bar = layout ? layout->GetGoToolBar() : nullptr;
  wxAuiToolBarItem* go = bar ? bar->FindTool(kTwGoToolId) : nullptr;
  if (!go) return;
  const unsigned scale = twAppHelpers::GetScaleFactor();
  go->SetBitmap(twBmpProvider::GetScaledBmp(image, scale, enabled ? ILIS_NORMAL : ILIS_DISABLED));
  // A disabled tool shows its disabled picture: the state's, not the one the tool was made with.
  go->SetDisabledBitmap(twBmpProvider::GetScaledBmp(image, scale, ILIS_DISABLED));
  go->SetShortHelp(tooltip);
  bar->EnableTool(kTwGoToolId, enabled);
  bar->Refresh();
}

void twMDIChildFrame::SetGoStateOnClose() {
  const twSessionDetails* d = m_pSessionDetails.get();
  if (!d || d->m_bPath1Given || d->m_bPath2Given || d->m_bPath3Given) return;
  // Cleared before the call below, which works out the button's picture and tooltip from this
  // flag.
  m_bRefresh = false;
  SetGoButtonState(1, false);
}

int twMDIChildFrame::Init_TWSession_Instance() {
  // InitInstance returns 0 for each of these steps, so the early return is not taken. If step 3
  // ever returned nonzero, steps 4 and 5 would be skipped and the controller pointer would not be
  // set here.
  for (unsigned char step = 0; step <= 3; ++step)
    if (InitInstance(step, 0, 1) && step == 3) return 1;
  InitInstance(4, 0, 1);
  InitInstance(5, 0, 1);
  return 1;
}

int twMDIChildFrame::InitInstance(unsigned char type, int, int flag) {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return 0;
  switch (type) {
    case 0:
      // An encoding from the Cmd fields replaces the session's own only when it is 0 or more; a
      // negative one leaves it alone.
      if (d->m_nCmdEncoding1 >= 0) d->m_nEncoding1 = static_cast<int16_t>(d->m_nCmdEncoding1);
      if (d->m_nCmdEncoding2 >= 0) d->m_nEncoding2 = static_cast<int16_t>(d->m_nCmdEncoding2);
      if (d->m_nCmdEncoding3 >= 0) d->m_nEncoding3 = static_cast<int16_t>(d->m_nCmdEncoding3);
      return 0;
    case 5:
      d->m_pTextModes = d->m_pOwnTextModes.get();
      return 0;
    case 7:
      // With flag 0, one path is enough for state 2: if just the second side has a name the state
      // is 2, and with all three empty it is 4.
      if (flag)
        Compare(0);
      else
        SetGoButtonState(!d->m_szFileName1.empty() || !d->m_szFileName2.empty() || !d->m_szFileName3.empty() ? 2 : 4,
                         false);
      return 0;
    default:  // copying, quick compare and entering paths belong to the path combos and the run
      return 0;
  }
}

// Keeps the tab's id and the copy in the details equal; an empty text changes neither.
void twMDIChildFrame::UpdateSessionGUID(const wxString& text) {
  if (text.empty()) return;
  m_strSessionGUID = text;
  if (m_pSessionDetails) m_pSessionDetails->m_strSessionId = text;
}

wxString twMDIChildFrame::GetSettings(bool) {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return wxString();
  // The id is made on first need and then kept, so later calls give the same one.
  if (m_strSessionGUID.empty()) m_strSessionGUID = kor::GenerateUUID();
  d->m_strSessionId = m_strSessionGUID;
  return d->SessionString(m_strSessionGUID, GetTextFile1(), GetTextFile2(), _("Text Compare"));
}

// This and the next two give the number as decimal text; an empty string means there is no session
// data, which differs from "0".
wxString twMDIChildFrame::GetTextCompareOptionValue() const {
  return m_pSessionDetails ? wxString::Format("%d", m_pSessionDetails->TextCompareOptionValue()) : wxString();
}
wxString twMDIChildFrame::GetIgnoreOptionValue() const {
  return m_pSessionDetails ? wxString::Format("%d", m_pSessionDetails->IgnoreOptionValue()) : wxString();
}
wxString twMDIChildFrame::GetMiscellaneousValue() const {
  return m_pSessionDetails ? wxString::Format("%d", m_pSessionDetails->MiscellaneousValue()) : wxString();
}

void twMDIChildFrame::SetCompareMode(int mode) {
  if (m_pSessionDetails) m_pSessionDetails->SetCompareMode(mode);
}

void twMDIChildFrame::SetCompareMode(const wxString& sessionString) {
  if (m_pSessionDetails) m_pSessionDetails->SetCompareMode(sessionString);
}

void twMDIChildFrame::SetFileNames(const wxString& first, const wxString& second, const wxString& third) {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return;
  m_strFileName1 = first;
  m_strFileName2 = second;
  // An empty third name leaves the earlier one in place, unlike the first two, which are
  // overwritten even by an empty name.
  if (!third.empty()) m_strFileName3 = third;
  d->CopyStringToFileName(1, m_strFileName1);
  d->CopyStringToFileName(2, m_strFileName2);
  // The flags are only raised here; an empty name does not lower one that is already set.
  if (!first.empty()) d->m_bPath1Given = 1;
  if (!second.empty()) d->m_bPath2Given = 1;
}

// ---- Closing ----

namespace {
// Closes the files of each side in turn; false when the user keeps one.
bool CloseTextFiles(twTextController& c, int mode) {
  // The first cancel ends the round. In mode 4, a cancel on side 2 comes after side 1 has been
  // through CloseFile, and side 3 is not asked at all.
  if (c.CloseFile(1) == wxCANCEL) {
    c.SetActivePair(1);
    return false;
  }
  if (c.CloseFile(2) == wxCANCEL) {
    c.SetActivePair(1);
    return false;
  }
  if (mode == 4) {
    const int answer = c.CloseFile(3);
    // Pair 1 is made active whatever the answer was, so this stands before the test.
    c.SetActivePair(1);
    if (answer == wxCANCEL) return false;
  }
  return true;
}
}  // namespace

int twMDIChildFrame::CloseSession(unsigned char, int*, bool, bool) {
  // The histories are handed over before the user is asked about any file, so they are stored even
  // when the close is then cancelled.
  WriteHistory(IsDSModes() ? 1 : 0, 1);
  if (!m_pSessionDetails) return 0;
  if (m_pMainWindow) m_pMainWindow->SetSessionClosing(true);
  twTextController* c = GetTSModes();
  if (!IsTSModes(0) || !c) return 1;
  return CloseTextFiles(*c, GetCompareMode()) ? 1 : 0;
}

bool twMDIChildFrame::CloseSessionAndFiles() {
  if (!m_pSessionDetails) return false;
  twTextController* c = GetTSModes();
  if (!IsTSModes(0) || !c) return true;
  return CloseTextFiles(*c, GetCompareMode());
}

bool twMDIChildFrame::CloseTextSession(bool withThird, wxString* name1, wxString* name2, wxString* name3) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(this);
  twxTextCompareFrm* frame1 = layout ? layout->GetFrame(1) : nullptr;
  twxTextCompareFrm* frame2 = layout ? layout->GetFrame(2) : nullptr;
  // In this case nothing is stored or closed and the caller's name strings keep their old values.
  if (!frame1 || !frame2) return true;
  // The names are taken before CloseFiles runs below.
  if (name1) *name1 = frame1->GetFileName();
  if (name2) *name2 = frame2->GetFileName();
  if (twxTextCompareFrm* frame3 = withThird ? layout->GetFrame(3) : nullptr)
    if (name3) *name3 = frame3->GetFileName();
  WriteHistory(0, 0);
  // Has to follow the line above, which gives the application this tab's lists.
  if (auto* app = twAppHelpers::Current()) app->WriteHistory(false);
  if (twTextController* c = GetTSModes()) c->CloseFiles(1, 1, 1, 0, true);
  return true;
}

bool twMDIChildFrame::OnCloseWindowFinish() {
  if (!CloseSessionAndFiles()) return false;
  // Set only once the files have agreed to close, so a cancel leaves the session working. From
  // here on DateFilesOnRefresh does nothing.
  m_bClosing = 1;
  // This tab is still in the notebook, so a count of 1 means it is the last one.
  if (m_pMainWindow && m_pMainWindow->GetNotebook() && m_pMainWindow->GetNotebook()->GetPageCount() == 1) {
    m_pMainWindow->ClearOutputWindow(false);
    m_pMainWindow->ClearStatusBar();
    m_pMainWindow->ShowNewSessionOption(true);
  }
  // Ends the run's threads before the window they report to is destroyed.
  DeleteSessionData();
  return Destroy();
}

void twMDIChildFrame::DeleteSessionData() {
  if (m_pSessionDetails) {
    // The threads read the session details, in BeginPhase for example, so they must have ended
    // before the reset below. The progress rows also go first, as their removal needs the session
    // id.
    StopAndJoinRun();
    if (auto* app = twAppHelpers::Current())
      app->RemoveProgressBySession(static_cast<int>(m_pSessionDetails->m_nSessionId));
  }
  m_pSessionDetails.reset();
}

void twMDIChildFrame::WriteHistory(int folders, int) {
  twAppHelpers* app = twAppHelpers::Current();
  if (!app) return;
  // The path lists of sides 1 and 2 go to the program's history; side 3 keeps no history.
  for (int side = 1; side <= 2; ++side) {
    stHystoryParams request;
    request.request = 0;
    request.listNumber = static_cast<uint8_t>(side);
    request.folderFlag = folders;
    // The request points at the tab's own list rather than a copy; side 1 is m_slHistory[0] and
    // side 2 is m_slHistory[1].
    request.sessionList = &m_slHistory[side - 1];
    app->OnUseHistoryData(&request, this);
  }
}

// ---- Mode queries ----

int twMDIChildFrame::GetCompareMode() const { return m_pSessionDetails ? m_pSessionDetails->m_nCompareMode : -1; }
// Without session data GetCompareMode gives -1, and these three tests are then asked about mode
// -1.
bool twMDIChildFrame::IsTSModes(int kind) const { return twIsTextMode(GetCompareMode(), kind); }
bool twMDIChildFrame::IsDSModes() const { return twIsFolderMode(GetCompareMode()); }
bool twMDIChildFrame::IsBSModes() const { return twIsBinaryMode(GetCompareMode()); }
twTextController* twMDIChildFrame::GetTSModes() const {
  return m_pSessionDetails ? m_pSessionDetails->m_pTextModes : nullptr;
}

int twMDIChildFrame::GetActiveFrame() {
  twTextController* c = GetTSModes();
  int active = c ? c->GetActiveFrame() : 0;
  const int result = twActiveFrameOfMode(GetCompareMode(), c != nullptr, active);
  // When `active` no longer matches the controller's frame it is stored back, so this query can
  // change the controller. GetActivePane reads the frame without doing that.
  if (c && active != c->GetActiveFrame()) c->SetActiveFrame(active);
  return result;
}

int twMDIChildFrame::GetShowMode() const { return m_pSessionDetails ? m_pSessionDetails->m_nShowMode : 0; }
void twMDIChildFrame::SetShowMode(int mode) {
  if (m_pSessionDetails) m_pSessionDetails->m_nShowMode = mode;
}

// Modes 3 and 4 each keep their own direction while 5 and 6 share one, so changing the mode brings
// back the direction last set for it. Other modes count as vertical.
int twMDIChildFrame::GetVerticalMode() const {
  const twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return 1;
  switch (d->m_nCompareMode) {
    case 3: return d->m_bVerticalText;
    case 4: return d->m_bVertical3Way;
    case 5:
    case 6: return d->m_bVerticalOther;
    default: return 1;
  }
}

// Only stores the direction; ViewVertical is the call that passes one to the layout.
void twMDIChildFrame::SetVerticalMode(bool vertical) {
  twSessionDetails* d = m_pSessionDetails.get();
  if (!d) return;
  const unsigned char v = vertical ? 1 : 0;
  switch (d->m_nCompareMode) {
    case 3: d->m_bVerticalText = v; break;
    case 4: d->m_bVertical3Way = v; break;
    case 5:
    case 6: d->m_bVerticalOther = v; break;
    default: break;
  }
}

int twMDIChildFrame::GetSessionID() const {
  return m_pSessionDetails ? static_cast<int>(m_pSessionDetails->m_nSessionId) : 0;
}
int twMDIChildFrame::GetFileName1Set() const { return m_pSessionDetails ? m_pSessionDetails->m_bPath1Given : 0; }
int twMDIChildFrame::GetFileName2Set() const { return m_pSessionDetails ? m_pSessionDetails->m_bPath2Given : 0; }
int twMDIChildFrame::GetFileName3Set() const { return m_pSessionDetails ? m_pSessionDetails->m_bPath3Given : 0; }

void twMDIChildFrame::ViewVertical(bool vertical) {
  if (m_pLayout) m_pLayout->ViewVertical(vertical);
}

void twMDIChildFrame::CheckActiveSessionDates() {
  if (!twConfig::Instance()->showMessageIfFileIsChangedOutside_) return;
  if (m_bClosing || (m_pMainWindow && m_pMainWindow->IsSessionClosing())) return;
  // With both arguments false `compare` is true, so the slots of changed files are marked for
  // reloading.
  DateFilesOnRefresh(false, false);
}

void twMDIChildFrame::CloseFrameFile(int frame) {
  if (m_pLayout) m_pLayout->CloseFrameFile(frame);
}

void twMDIChildFrame::MaximizeFrame(int pane) {
  if (m_pLayout) m_pLayout->MaximizeFrame(pane);
}

wxString twMDIChildFrame::UpdateOutputWindow(int) const {
  if (CTextModes::Of(this)) return GetDiffInfoString(true, 0);
  twTextController* c = GetTSModes();
  return c ? c->OutputSummary() : wxString();
}

int twMDIChildFrame::Compare(int) {
  if (!m_pSessionDetails || (m_pMainWindow && m_pMainWindow->IsWindowClosing())) return 0;
  m_nCompareRequest = -1;
  // An earlier StopAndJoinRun leaves this flag true. It must be cleared before the run starts, or
  // the new threads' first Step would tell them to stop.
  m_bStop = false;
  // Makes the next StopAndJoinRun wait again, even if the run below fails to start.
  m_bRunJoined = false;
  return m_pRun && m_pRun->Compare() ? 1 : 0;
}

void twMDIChildFrame::StopAndJoinRun() {
  // Raised before the wait, so that Step and IsStopRequested tell the threads to end; otherwise
  // the wait could last for the whole compare.
  m_bStop = true;
  if (m_bRunJoined) return;  // nothing started since the last stop
  // Also reached when no compare was ever started, since m_bRunJoined begins as false, so
  // StopAndJoin has to cope with an idle run.
  if (m_pRun) m_pRun->StopAndJoin();
  m_bRunJoined = true;
}

bool twMDIChildFrame::IsStopRequested() const {
  // The tab's own flag is tested first, and the progress table is asked only when it is down.
  // Without the application helpers the flag alone decides.
  if (m_bStop.load()) return true;
  auto* app = twAppHelpers::Current();
  if (!app || !m_pSessionDetails) return false;
  int stopped = 0;
  app->GetStoppedCounterData(static_cast<int>(m_pSessionDetails->m_nSessionId), &stopped, nullptr, nullptr);
  return stopped != 0;
}

void twMDIChildFrame::BeginPhase(const wxString& text, int64_t total) {
  auto* app = twAppHelpers::Current();
  const int id = m_pSessionDetails ? static_cast<int>(m_pSessionDetails->m_nSessionId) : -1;
  auto tracker = std::make_unique<twxProgress>(app, id);
  tracker->SetRunSerial(m_nPhaseRun.load());
  // A negative total becomes 0; cast directly, -1 would turn into the largest 64-bit number.
  tracker->SetInitData(total > 0 ? static_cast<uint64_t>(total) : 0, wxGetTranslation(text), 1, false);
  std::lock_guard<std::mutex> lock(m_PhaseMutex);
  // A second BeginPhase on the same thread replaces its tracker, with no SetComplete or SetAborted
  // call here for the old one.
  m_Phases[std::this_thread::get_id()] = std::move(tracker);
}

bool twMDIChildFrame::Step(int64_t count) {
  twxProgress* tracker = nullptr;
  {
    // The lock covers only the lookup. The pointer stays valid after it because a thread replaces
    // or erases just its own entry, and changes to other entries do not move the tracker.
    std::lock_guard<std::mutex> lock(m_PhaseMutex);
    auto it = m_Phases.find(std::this_thread::get_id());
    if (it != m_Phases.end()) tracker = it->second.get();
  }
  // Tested before the tracker is touched, so a stopped run adds no further progress.
  if (m_bStop.load()) return false;
  // A negative count adds 0. On a thread without a phase there is nothing to advance, and the
  // result is just whether the run may go on.
  return tracker ? tracker->setIncrement(count > 0 ? static_cast<uint64_t>(count) : 0) : !IsStopRequested();
}

void twMDIChildFrame::EndPhase(int status) {
  std::unique_ptr<twxProgress> tracker;
  {
    std::lock_guard<std::mutex> lock(m_PhaseMutex);
    auto it = m_Phases.find(std::this_thread::get_id());
    if (it == m_Phases.end()) return;
    // The tracker is taken out under the lock and finished after it, so other threads' phases do
    // not wait for the status update. A later Step on this thread finds no tracker.
    tracker = std::move(it->second);
    m_Phases.erase(it);
  }
  // Every status other than twPROGRESS_ABORTED is reported as complete.
  if (status == twPROGRESS_ABORTED) tracker->SetAborted(5);
  else tracker->SetComplete(2);
}

void twMDIChildFrame::StopClicked() {
  auto* app = twAppHelpers::Current();
  // Only marks the table and returns without waiting; m_bStop stays false, and IsStopRequested
  // finds the mark there.
  if (app && m_pSessionDetails) app->SetProgressStopData(static_cast<int>(m_pSessionDetails->m_nSessionId), 1);
}

int twMDIChildFrame::DateFilesOnRefresh(bool recordOnly, bool noCompare) {
  if (!m_pSessionDetails || m_bClosing) return 0;
  // Marking needs both arguments false. The engine's version without arguments passes (false,
  // true), so it does not ask for a comparison.
  const bool compare = !recordOnly && !noCompare;
  auto modified = [](const wxString& path, wxDateTime& time) {
    wxFileName f(path);
    // For a missing file the lambda returns false and leaves `time` untouched.
    if (!f.FileExists()) return false;
    time = f.GetModificationTime();
    return time.IsValid();
  };
  // Held until the slots are marked, so two threads cannot mix their reads and writes of the
  // session's dates.
  std::lock_guard<std::mutex> lock(m_dateFilesMutex);
  const std::vector<int> slots =
      twChangedFileSlots(*m_pSessionDetails, GetCompareMode(), compare, m_bReloadAll != 0, modified);
  if (twTextController* c = GetTSModes())
    for (int slot : slots) c->MarkSlotForReload(slot);
  // 1 means that the check ran, not that a file had changed.
  return 1;
}

// The pointer leads into the session details and is valid only until DeleteSessionData.
const stTMSIgnoreOptions* twMDIChildFrame::GetIgnoreOptions() const {
  return m_pSessionDetails ? &m_pSessionDetails->m_IgnoreOptions : nullptr;
}

int twMDIChildFrame::GetSidePresent(int side) const {
  switch (side) {
    case 1: return GetFileName1Set();
    case 2: return GetFileName2Set();
    case 3: return GetFileName3Set();
    default: return 0;
  }
}

// Reads the names in the session details, while GetTextFile1 to GetTextFile3 return the tab's own
// strings.
wxString twMDIChildFrame::SelectFileName(unsigned char frame) const {
  if (!m_pSessionDetails) return wxString();
  switch (frame) {
    case 1: return m_pSessionDetails->m_szFileName1;
    case 2: return m_pSessionDetails->m_szFileName2;
    case 3: return m_pSessionDetails->m_szFileName3;
    default: return wxString();
  }
}

// A tab stop of 2 stands in once the session data is gone.
int twMDIChildFrame::GetTabStop() const { return m_pSessionDetails ? m_pSessionDetails->m_nTabStop : 2; }

int twMDIChildFrame::GetActivePane() const {
  twTextController* c = GetTSModes();
  return c ? c->GetActiveFrame() : 0;
}

// Changes this session only; the configuration that CommonInit1 reads for new tabs is not written.
void twMDIChildFrame::SetDblTrplValues(int doubleClick, int tripleClick) {
  if (!m_pSessionDetails) return;
  m_pSessionDetails->m_bDblClickWord = doubleClick;
  m_pSessionDetails->m_bTripleClickLine = tripleClick;
}
