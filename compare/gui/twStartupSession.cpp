// Applying the command line to the first session.
#include "twStartupSession.h"

#include <thread>

#include <wx/app.h>
#include <wx/intl.h>

#include "AuiNotebook.h"
#include "CTextModes.h"
#include "TwinlensXFrame.h"
#include "twAppFunctions.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSidePreload.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxFileErrorDialog.h"

twSessionRecord& twSessionCmdLineTarget::Record() { return *m_tab.GetSessionDetails(); }

void twSessionCmdLineTarget::SelectTextMode() {
  if (CTextModes* c = CTextModes::Of(&m_tab)) c->SetComboFocus(1);
}

void twSessionCmdLineTarget::SetPathBoxText(int pane, const wxString& text) {
  if (CTextModes* c = CTextModes::Of(&m_tab)) c->SetWindowTextC(pane, text);
}

void twSessionCmdLineTarget::ShowFileError(const wxString& path) {
  twxFileErrorDialog dialog(nullptr, path, wxID_ANY, 1, _("TwinlensX Error!"), wxDefaultPosition, wxSize(500, 300));
  dialog.ShowModal();
}

void twSessionCmdLineTarget::ChangeLayout(bool vertical) {
  if (twTextSessionLayout* layout = twTextSessionLayout::Of(&m_tab))
    layout->ChangeTMSViewMode(false, vertical, m_tab.GetCompareMode() == 4, false, false, 1, 1, 1, -1);
}

void twSessionCmdLineTarget::UpdateTabCaption() { twGetTextLoading().UpdateTabCaption(m_tab, false); }

namespace {

// The files the command line put into the panes are loaded into their sides as a path typed
// into a pane's box is: the sides count as loaded (the result can be saved and printed, the
// frames' tools serve them) and the paths go on top of the path histories, stored at once.
void LoadGivenFiles(twMDIChildFrame& tab) {
  CTextModes* c = CTextModes::Of(&tab);
  twSessionDetails* d = tab.GetSessionDetails();
  if (!c || !d) return;
  for (int side = 1; side <= 2; ++side) {
    const wxString path = side == 1 ? d->m_szFileName1 : d->m_szFileName2;
    if ((side == 1 ? d->m_bPath1Given : d->m_bPath2Given) && !path.empty()) c->LoadFileText(side, path, true);
  }
}

}  // namespace

twMDIChildFrame* twApplyStartupCommandLine(TwinlensXFrame& frame, twxCmdLineProcessor& processor) {
  if (!processor.m_bNoParameters) {
    kor::AuiNotebook* book = frame.GetNotebook();
    for (size_t i = book ? book->GetPageCount() : 0; i > 1; --i) book->DeletePage(i - 1);
  }
  twMDIChildFrame* tab = frame.GetActiveSessionTab();
  if (!tab || !tab->GetSessionDetails()) return nullptr;
  twSessionCmdLineTarget target(*tab);
  if (!processor.m_bNoParameters) {
    processor.m_pSession = &target;
    processor.ProcessParameter();
    processor.m_pSession = nullptr;
  }
  if (processor.Paths(PARAM_FILE).empty() || tab->GetCompareMode() != 3) return nullptr;
  LoadGivenFiles(*tab);
  tab->SetGoButtonState(2, false);
  return tab->Compare(0) ? tab : nullptr;
}

stTMSIgnoreOptions twStartIgnoreOptions(const twxCmdLineProcessor& processor) {
  stTMSIgnoreOptions options;
  ReadIgnoreOptions(&options, true);
  processor.ApplyIgnoreOptions(options);
  return options;
}

std::unique_ptr<twSidePreload> twStartPreload(const twxCmdLineProcessor& processor) {
  const std::vector<wxString>& files = processor.Paths(PARAM_FILE);
  if (files.size() < 2) return nullptr;
  std::unique_ptr<twSidePreload> preload = twSidePreload::Start(files[0], files[1]);
  if (preload) preload->CompareAhead(twStartIgnoreOptions(processor));
  return preload;
}

void twAwaitStartResult(twMDIChildFrame& tab, std::chrono::milliseconds maxWait) {
  const auto end = std::chrono::steady_clock::now() + maxWait;
  twSessionRun* run = tab.GetRun();
  // The run's events (its hand-over waits for its answer) and what else was queued meanwhile,
  // up to its end, whose event (the result in the status bar and the output window) is handled
  // too: the first paint shows the whole result. A run that gives the commands back without
  // handing a result over has failed: its message waits for the window.
  while (run && run->IsRunning() && std::chrono::steady_clock::now() < end) {
    if (tab.m_bCommandsEnabled && run->IsBuildingResult()) return;
    if (wxTheApp && wxTheApp->HasPendingEvents())
      wxTheApp->ProcessPendingEvents();
    else
      std::this_thread::sleep_for(std::chrono::microseconds(250));
  }
  if (run && !run->IsRunning() && wxTheApp && wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
}

void twFocusFirstPathBox(TwinlensXFrame& frame) {
  twMDIChildFrame* tab = frame.GetActiveSessionTab();
  if (!tab || (tab->GetCompareMode() != 3 && tab->GetCompareMode() != 4)) return;
  if (CTextModes* c = CTextModes::Of(tab)) c->SetComboFocus(1);
}
