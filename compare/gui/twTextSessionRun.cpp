// Go, the run's events on the tab, and the result in the status bar.
#include "twTextSessionRun.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/time.h>
#include <wx/toplevel.h>

#include "CTextModes.h"
#include "FirstDraw.h"
#include "MainTextWrapper.h"
#include "SimpleLogger.h"
#include "TextFile.h"
#include "TwinlensXFrame.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twCompareRun.h"
#include "twEvents.h"
#include "twGoButton.h"
#include "twMessages.h"
#include "twMDIChildFrame.h"
#include "twSessionEncodings.h"
#include "twSessionFiles.h"
#include "twSessionPaneHost.h"
#include "twSidePreload.h"
#include "twStatusTable.h"
#include "twTextSessionLayout.h"
#include "twxAuiToolBar.h"
#include "twxFileErrors.h"
#include "twxResult.h"

void twInstallTextSessionRun() {
  twSessionParts parts = twSetSessionParts(twSessionParts());
  parts.run = [](twMDIChildFrame& tab) -> std::unique_ptr<twSessionRun> {
    return std::make_unique<twTextSessionRun>(tab);
  };
  twSetSessionParts(parts);
}

twTextSessionRun::twTextSessionRun(twMDIChildFrame& tab) : m_tab(tab) {
  m_tab.Bind(twxEVT_INIT_ALL, &twTextSessionRun::OnInitAll, this);
  m_tab.Bind(twxEVT_ENABLE_BUT, &twTextSessionRun::OnEnableBut, this);
  m_tab.Bind(twxEVT_TEXT_REFRESH, &twTextSessionRun::OnTextRefresh, this);
  m_tab.Bind(twxEVT_ENABLE_GO_BUTTON, &twTextSessionRun::OnGoState, this);
  m_tab.Bind(twxEVT_CURSOR_STATE, &twTextSessionRun::OnCursorState, this);
  m_tab.Bind(twxEVT_THREAD_COMPLETED_EVENT, &twTextSessionRun::OnCompleted, this);
  // The Go button: Go or Refresh starts a run, Abort stops it.
  m_tab.Bind(wxEVT_TOOL, [this](wxCommandEvent&) {
    switch (twGoClickAction(m_tab.GetGoState())) {
      case 1: m_tab.Compare(0); break;
      case 2: m_tab.StopClicked(); break;
      default: break;
    }
  }, kTwGoToolId);
}

twTextSessionRun::~twTextSessionRun() {
  // The tab is going: the run is joined, and nothing of the tab is touched any more.
  if (m_pRun) m_pRun->StopAndJoin();
  m_pRun.reset();
  HoldStopFlag(false);
}

bool twTextSessionRun::IsRunning() const { return m_pRun && !m_pRun->IsFinished(); }

void twTextSessionRun::StopAndJoin() {
  if (!m_pRun) return;
  m_pRun->StopAndJoin();
  m_tab.SetPhaseRun(0);
  // A run let go before it posted its completion (a preferences change, the tab closing) ends
  // here as an interrupted run, as its completion would have ended it: whatever it closed or
  // half rewrote of the model is not described as the last result.
  const bool dropped = m_pRun->CompletionDropped();
  const bool modelClosed = m_pRun->ClosedTheModel();
  m_pRun.reset();
  HoldStopFlag(false);
  TwinlensXFrame* main = m_tab.GetMainWindow();
  if (dropped && !m_tab.m_bClosing && !(main && main->IsWindowClosing()))
    EndRun(twRUN_FAILED, wxString(), true, modelClosed, true);
}

// The session's stop flag in the application's progress table is cleared once when a run
// starts, and the run counts as a live tracker of the session until it ends: a tracker that
// starts between two phases then keeps an Abort made meanwhile instead of clearing it.
void twTextSessionRun::HoldStopFlag(bool hold) {
  auto* app = twAppHelpers::Current();
  if (hold) {
    if (m_pHolder || !app) return;
    m_pHolder = app;
    m_nHeldSession = m_tab.GetSessionID();
    app->SetProgressStopData(m_nHeldSession, 0);
    app->SetProgressCounterData(m_nHeldSession, 1);
  } else if (m_pHolder) {
    // Only while the application that holds it is still the program's.
    if (m_pHolder == app) app->SetProgressCounterData(m_nHeldSession, 0);
    m_pHolder = nullptr;
  }
}

bool twTextSessionRun::Compare() {
  CTextModes* c = CTextModes::Of(&m_tab);
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!c || !d || d->m_nCompareMode != 3 || IsRunning()) return false;
  StopAndJoin();  // a finished run's thread is joined
  // The paths of the two combos; a path over the limit is refused, never cut.
  for (int side = 1; side <= 2; ++side) {
    wxString path;
    c->GetWindowTextC(side, path);
    if (path.empty()) continue;
    if (twIsPathTooLong(path)) {
      twShowMessage(twPathTooLongMessage() + "\n" + path, _("TwinlensX Lite"));
      return false;
    }
    d->CopyStringToFileName(static_cast<unsigned char>(side), path);
    (side == 1 ? d->m_bPath1Given : d->m_bPath2Given) = 1;
  }
  // The files are opened anew, each with its locked or detected encoding.
  const wxString paths[3] = {d->m_szFileName1, d->m_szFileName2, d->m_szFileName3};
  std::unique_ptr<CTextFile>* files[3] = {&c->m_pFile1, &c->m_pFile2, &c->m_pFile3};
  const int given[3] = {d->m_bPath1Given, d->m_bPath2Given, 0};
  int16_t* encodings[3] = {&d->m_nEncoding1, &d->m_nEncoding2, &d->m_nEncoding3};
  const int locked[3] = {d->m_nLockedEncoding1, d->m_nLockedEncoding2, d->m_nLockedEncoding3};
  if (c->m_pResult12) c->m_pResult12->Reset();
  if (c->m_pResult23) c->m_pResult23->Reset();
  for (int s = 0; s < 3; ++s) {
    if (*files[s]) (*files[s])->Close(true);
    files[s]->reset(new CTextFile(&m_tab, static_cast<unsigned char>(s + 1), given[s] ? paths[s] : wxString(), 1));
    if (!given[s]) continue;
    // A locked encoding comes first, then one just picked from the side's encoding menu.
    const int code = twSideEncoding(files[s]->get(), locked[s] >= 0 ? locked[s] : c->m_nPickedEncoding[s]);
    c->m_nPickedEncoding[s] = -1;
    (*files[s])->SetFormatCode(code);
    *encodings[s] = static_cast<int16_t>(code);
    if (s < 2) c->SetCodeIcon(s + 1);
  }
  // A run reads the files from disk again: the sides' slots are converted anew.
  if (given[0]) c->MarkSlotForReload(0);
  if (given[1]) {
    c->MarkSlotForReload(1);
    c->MarkSlotForReload(2);
  }
  d->m_nDiffBlocks = d->m_nDiffLines1 = d->m_nDiffLines2 = 0;
  d->m_nDiffLines1Total = d->m_nDiffLines2Total = 0;
  d->m_bInterrupted = 0;

  twRunSetup setup;
  setup.session = &m_tab;
  setup.tab = &m_tab;
  setup.facade = c->m_pWrapper.get();
  for (int s = 0; s < 3; ++s) {
    setup.files[s] = files[s]->get();
    setup.sideSet[s] = given[s] != 0;
    setup.encodings[s] = *encodings[s];
  }
  setup.compareMode = 3;
  setup.editedLines = c->m_bEditedLines != 0;
  setup.ignoreOptions = d->m_IgnoreOptions;
  // The first run of the start takes the files its command line named, read while the window
  // was built, when they are this run's.
  setup.preload = twTakeStartPreload();
  m_pRun = twCompareRun::Create(setup);
  setup.preload.reset();
  m_tab.SetPhaseRun(m_pRun->Serial());
  m_tab.m_bCommandsEnabled = 0;
  m_tStarted = wxGetLocalTimeMillis();
  m_bResultHandedOver = false;
  HoldStopFlag(true);
  if (!m_pRun->Start()) {
    m_tab.SetPhaseRun(0);
    HoldStopFlag(false);
    m_pRun.reset();
    m_tab.m_bCommandsEnabled = 1;
    twShowMessage(_("Error in creating main compare thread"), _("Message"));
    return false;
  }
  if (TwinlensXFrame* main = m_tab.GetMainWindow()) {
    main->SetPaneText(3, wxString());
    main->SetPaneText(4, _("Progress"));
    main->SetPaneIconFromIndex(5);
  }
  return true;
}

void twTextSessionRun::OnInitAll(kor::korCommandEvent& event) {
  m_bResultHandedOver = true;
  CTextModes* c = CTextModes::Of(&m_tab);
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (c && d && m_pRun) {
    c->m_pResult12 = m_pRun->TakeResult12();
    c->m_pResult23 = m_pRun->TakeResult23();
    c->m_bHasFiles = d->m_bPath1Given || d->m_bPath2Given;
    CMainTextWrapper* w = c->m_pWrapper.get();
    c->m_nLines1 = w ? w->GetRealCount(0) : 0;
    c->m_nLines2 = w ? std::max(0, w->GetRealCount(1)) : 0;
    c->m_nLines3 = 0;
    const twBlockCounts counts = twCountBlocks(c->m_pResult12.get());
    d->m_nDiffBlocks = counts.blocks;
    d->m_nDiffLines1 = static_cast<int>(counts.linesA);
    d->m_nDiffLines1Total = counts.linesA;
    d->m_nDiffLines2 = static_cast<int>(counts.linesB);
    d->m_nDiffLines2Total = counts.linesB;
    const bool both = d->m_bPath1Given && d->m_bPath2Given;
    c->m_bSame12 = counts.blocks == 0 ? 1 : 0;
    c->m_bNotBoth12 = both ? 0 : 1;
    // A run started by Go shows the maps of the pairs whose both sides are loaded.
    if (m_tab.m_nCompareRequest == -1) {
      c->m_bMap12 = c->m_bLoaded1 && c->m_bLoaded2 ? 1 : 0;
      c->m_bMap23 = c->m_bLoaded3 && c->m_bLoaded2 ? 1 : 0;
    }
    m_strSummary = d->m_bPath2Given ? twBlockSummary(1, c->m_pFile2 ? counts.blocks : -1,
                                                     d->m_bPath1Given && c->m_pFile1 ? counts.linesA : -1,
                                                     c->m_pFile2 ? counts.linesB : -1)
                                    : wxString();
    m_shown.shown = true;
    m_shown.given[0] = d->m_bPath1Given != 0;
    m_shown.given[1] = d->m_bPath2Given != 0;
    m_shown.paths[0] = d->m_szFileName1;
    m_shown.paths[1] = d->m_szFileName2;
    m_shown.blocks = d->m_nDiffBlocks;
    m_shown.diffLines1 = d->m_nDiffLines1Total;
    m_shown.diffLines2 = d->m_nDiffLines2Total;
    c->ShowResult();
  }
  m_tab.Layout();
  twAcknowledgeRunEvent(event);
}

void twTextSessionRun::OnEnableBut(kor::korCommandEvent& event) {
  m_tab.m_bCommandsEnabled = 1;
  twAcknowledgeRunEvent(event);
}

void twTextSessionRun::OnTextRefresh(kor::korCommandEvent& event) {
  m_tab.Refresh();
  twAcknowledgeRunEvent(event);
}

// A run's cursor and Go-state events and its progress texts come before its completion; those
// of a run let go without one (StopAndJoin), or queued behind it, may still wait in the queue
// and say nothing any more.
bool twTextSessionRun::IsOfTheRun(long serial) const { return m_pRun && serial == m_pRun->Serial(); }

bool twTextSessionRun::IsOfTheRun(const kor::korCommandEvent& event) const {
  return IsOfTheRun(event.GetExtraLong());
}

void twTextSessionRun::ApplyGoState(int state) { m_tab.SetGoButtonState(state, false); }

void twTextSessionRun::OnGoState(kor::korCommandEvent& event) {
  if (!IsOfTheRun(event)) return;
  if (event.GetInt() == twGO_COMPARED) m_tab.m_bRefresh = true;
  ApplyGoState(event.GetInt());
}

void twTextSessionRun::OnCursorState(kor::korCommandEvent& event) {
  if (!IsOfTheRun(event)) return;
  SetRunCursor((event.GetInt() & 1) != 0);
}

void twTextSessionRun::SetRunCursor(bool busy) {
  m_pCursorWait->busy = false;
  // A window that is not on the screen yet shows no cursor: the busy one, an animated cursor of
  // megabytes read from the cursor theme, is made when the window is first drawn and the run is
  // still busy then. A start's run that takes its compare made ahead has ended by then.
  wxTopLevelWindow* top = wxDynamicCast(wxGetTopLevelParent(&m_tab), wxTopLevelWindow);
  if (busy && top && !top->IsShown()) {
    m_pCursorWait->busy = true;
    if (m_pCursorWait->hooked) return;
    m_pCursorWait->hooked = true;
    std::weak_ptr<CursorWait> wait = m_pCursorWait;
    platform::AfterFirstDraw(top, [this, wait] {
      const std::shared_ptr<CursorWait> w = wait.lock();
      if (!w) return;  // the run's tab has gone
      w->hooked = false;
      if (w->busy) SetRunCursor(true);
    });
    return;
  }
  const wxCursor cursor = busy ? wxCursor(wxCURSOR_WAIT) : wxNullCursor;
  m_tab.SetCursor(cursor);
  for (wxWindow* child : m_tab.GetChildren()) child->SetCursor(cursor);
}

void twTextSessionRun::OnCompleted(kor::korCommandEvent& event) {
  const int code = event.GetInt();
  const wxString message = event.GetString();
  const bool stopped = event.GetExtraLong() != 0;
  const bool modelClosed = m_pRun && m_pRun->ClosedTheModel();
  StopAndJoin();  // the worker has returned: joined at once
  EndRun(code, message, stopped, modelClosed, false);
}

void twTextSessionRun::EndRun(int code, const wxString& message, bool stopped, bool modelClosed, bool dropped) {
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d) return;
  if (dropped) {
    // The run's last cursor and Go-state events went with it.
    SetRunCursor(false);
    ApplyGoState(twGO_READY);
  }
  d->m_bInterrupted = stopped ? 1 : 0;
  // An interrupted run leaves no result, wherever it was stopped: the last result may be of
  // other files than the ones the run named.
  if (code != twRUN_FINISHED) KeepOrDropShownResult(modelClosed || stopped);
  // One line per finished run in the program's log: result code, blocks and seconds.
  SimpleLogger(__FILE__, __LINE__, true)("compare run finished: code %d, blocks %d, %.3f s", code, d->m_nDiffBlocks,
                                         (wxGetLocalTimeMillis() - m_tStarted).ToDouble() / 1000.0);
  m_tab.m_bCommandsEnabled = 1;
  TwinlensXFrame* main = m_tab.GetMainWindow();
  if (main) {
    m_tab.SetOutputCleared(false);
    main->WriteToOutput(m_tab.GetDiffInfoString(true, code));
  }
  if (!stopped && code != twRUN_FINISHED) ApplyGoState(twGO_READY);
  // The status bar shows what the run left before a message about it comes up, not the
  // progress of a run that is over.
  UpdateStatusBar();
  if (code == twRUN_NO_MEMORY)
    twShowMessage(_("Out of virtual memory!\n This comparison will be aborted."), _("TwinlensX Lite"));
  else if (code != twRUN_FINISHED && !message.empty())
    twShowMessage(message, _("TwinlensX Lite"));
}

void twTextSessionRun::KeepOrDropShownResult(bool drop) {
  CTextModes* c = CTextModes::Of(&m_tab);
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!c || !d || !m_shown.shown) return;
  if (!drop) {
    // The run was refused before it read a file: the panes still show the last result, and
    // the summary, the status bar and the report count it again.
    d->m_nDiffBlocks = m_shown.blocks;
    d->m_nDiffLines1 = static_cast<int>(m_shown.diffLines1);
    d->m_nDiffLines1Total = m_shown.diffLines1;
    d->m_nDiffLines2 = static_cast<int>(m_shown.diffLines2);
    d->m_nDiffLines2Total = m_shown.diffLines2;
    return;
  }
  // No rows, counts, map or block summary of the last result are left to show; a model the run
  // did not reach lets its sides go too.
  m_shown = twShownResult();
  if (CMainTextWrapper* model = c->m_pWrapper.get()) model->CloseAllFileData();
  c->m_pResult12.reset();
  c->m_pResult23.reset();
  c->m_nLines1 = c->m_nLines2 = c->m_nLines3 = 0;
  m_strSummary.clear();
  if (twSessionPaneHost* host = c->GetPaneHost()) {
    host->Panes().SetControlsItemCount(0, 0);
    c->ShowResult();
  }
}

int twTextSessionRun::ResultStatusCode() const {
  CTextModes* c = CTextModes::Of(&m_tab);
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!d || !c || !c->m_pResult12 || !c->m_pFile1 || !c->m_pFile2 || IsRunning() || d->m_bInterrupted) return 18;
  const int set = c->GetStatusBarSet();
  return set & 16 ? 16 | 2 : set;
}

void twTextSessionRun::UpdateStatusBar() {
  TwinlensXFrame* main = m_tab.GetMainWindow();
  twSessionDetails* d = m_tab.GetSessionDetails();
  if (!main || !d) return;
  wxString result;
  const int icon = twStatusResult(ResultStatusCode(), false, d->m_bInterrupted != 0, &result);
  if (korThemes::korStatusBar* bar = main->GetThemedStatusBar()) {
    // The summary and the result field hold their whole texts, the result beside its icon
    // ("Comparison interrupted" is wider than the usual 120 pixels, large counts make the
    // summary wider than a share of a narrow window); the message field takes the rest.
    const int resultWidth = std::max(120, bar->GetTextExtent(result).x + 16 + 24);
    const int summaryWidth = std::max(110, bar->GetTextExtent(m_strSummary).x + 16);
    const int widths[5] = {-3, 150, 110, summaryWidth, resultWidth};
    bar->SetStatusWidths(5, widths);
  }
  main->SetPaneText(1, wxString());
  main->SetPaneText(2, wxString());
  main->SetPaneText(3, m_strSummary);
  main->SetPaneText(4, result);
  main->SetPaneIconFromIndex(icon);
}
