// The main window's settings commit after the Preferences dialog, the theme and font passed on
// to the open sessions, the Help menu's web pages and the queued close request.
#include <wx/aui/framemanager.h>
#include <wx/utils.h>

#include <fstream>
#include <iterator>

#include "AuiManager.h"
#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "ThemableControl.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "korSafeFile.h"
#include "twDefaultMenuMerge.h"
#include "korContainers.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twWindowCommands.h"
#include "twxTextCompareFrm.h"
#include "utils.h"

namespace {

// New column widths, then the line panes of the session repainted (the third in a 3-way one).
void RepaintTextPanes(twMDIChildFrame* tab) {
  CTextModes* c = CTextModes::Of(tab);
  twSessionPaneHost* host = c ? c->GetPaneHost() : nullptr;
  if (!host) return;
  c->SetColumnWidthForAll();
  for (int role : {twROLE_PANE1, twROLE_PANE2, twROLE_PANE3}) {
    if (role == twROLE_PANE3 && tab->GetCompareMode() != 4) continue;
    if (CListCtrlText3Ex* pane = host->GetList(role)) pane->Refresh();
  }
}

bool IsTextSessionWithData(twMDIChildFrame* tab) {
  return tab && tab->GetSessionDetails() && tab->IsTSModes(0);
}

}  // namespace

void TwinlensXFrame::ComittConfigurationChanges(bool changed, bool rebuildMenus) {
  if (!changed) return;
  if (rebuildMenus) ResetMenuBar();
  twConfig* config = twConfig::Instance();
  config->Flush();

  const std::vector<twMDIChildFrame*> tabs = SessionTabs();
  if (config->indicateDifferencesInDiffView_ != m_bIndicateDifferences) {
    m_bIndicateDifferences = config->indicateDifferencesInDiffView_;
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it)
      if (IsTextSessionWithData(*it)) RepaintTextPanes(*it);
  }

  // The display options reach the active session; the others took theirs when they were made.
  twMDIChildFrame* active = GetActiveSessionTab();
  CTextModes* c = IsTextSessionWithData(active) ? CTextModes::Of(active) : nullptr;
  if (c) {
    twSessionDetails* d = active->GetSessionDetails();
    if ((d->m_bShowLineNumbers != 0) != config->showLineNumbers_) {
      d->m_bShowLineNumbers = config->showLineNumbers_ ? 1 : 0;
      RepaintTextPanes(active);
    }
    twxTextCompareFrm* first = c->GetFrame(1);
    twxTextCompareFrm* second = c->GetFrame(2);
    if (first && second && (first->IsShown() || second->IsShown())) {
      d->m_bScaledMap = config->scrollableMap_ ? 0 : 1;
      active->OnScalescroll(false);  // the map follows the flag, without scrolling
    }
    d->m_bShowSpaces = config->showTabs_ ? 1 : 0;
    d->m_bShowLineTerminators = config->showLineTerminators_ ? 1 : 0;
    d->m_nTabStop = config->tabStopValue_;
    RepaintTextPanes(active);
  }

  UpdateAdditionalFrames(false);
  // A new layout of the whole window, which ends at the size it had.
  wxSize size = GetSize();
  SetSize(size.x + 1, size.y + 1);
  size = GetSize();
  SetSize(size.x - 1, size.y - 1);
}

void TwinlensXFrame::ApplyNewTheme() {
  korThemes::ThemableControl::ApplyThemes();
  if (m_pAuiManager) m_pAuiManager->Update();
  ApplyFontChangeToOpenSessions(3);
  ApplyFontChangeToOpenSessions(5);
  Refresh();
}

void TwinlensXFrame::ApplyFontChangeToOpenSessions(int mode) {
  const bool text = mode == 3 || mode == 4;
  if (!text && mode != 5 && mode != 6) return;
  std::list<twMDIChildFrame*> sessions;
  GetOpenSessionList(sessions);
  for (twMDIChildFrame* tab : sessions) {
    const int m = tab->GetCompareMode();
    if (text && (m == 3 || m == 4)) {
      // Binary sessions have no panes in this program; text sessions take the theme's font.
      if (CTextModes* c = CTextModes::Of(tab)) c->OnFontChanged(tab);
    }
  }
}

void TwinlensXFrame::GetOpenSessionList(std::list<twMDIChildFrame*>& sessions) const {
  kor::AuiNotebook* notebook = GetNotebook();
  if (!notebook) return;
  sessions.clear();
  for (twMDIChildFrame* tab : SessionTabs())
    if (!tab->IsClosed()) sessions.push_back(tab);
}

void TwinlensXFrame::TWxPostCloseEvent() {
  auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, GetId());
  close->SetEventObject(this);
  close->SetCanVeto(true);
  close->SetLoggingOff(true);
  QueueEvent(close);
}

// ---- Help ----

void TwinlensXFrame::OnOnlineHelp(wxCommandEvent&) { wxLaunchDefaultBrowser(kTwOnlineHelpUrl, 0); }
void TwinlensXFrame::OnUserForumsSupport(wxCommandEvent&) { wxLaunchDefaultBrowser(kTwUserForumsUrl, 0); }

void TwinlensXFrame::OnCheckForUpdates(wxCommandEvent&) {
  if (!twConfig::Instance()->lockUpdates_) wxLaunchDefaultBrowser(kTwOtherProductsUrl, 0);
}

// ---- Merges of folder sessions ----

void TwinlensXFrame::OnMergeInto(wxCommandEvent& event) {
  struct Target {
    int id, side;
  } static const kTargets[] = {
      {ID_MERGE_FIRST_TO_SECOND, 2}, {ID_MERGE_SECOND_TO_FIRST, 1}, {ID_MERGE_SECOND_TO_THIRD, 3},
      {ID_MERGE_THIRD_TO_SECOND, 2}, {ID_MERGE_FIRST_TO_THIRD, 3}, {ID_MERGE_THIRD_TO_FIRST, 1},
      {ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, 2}, {ID_MERGE_ACCEPT_FROM_FIRST_TO_THIRD, 3},
      {ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, 1}, {ID_MERGE_ACCEPT_FROM_SECOND_TO_THIRD, 3},
      {ID_MERGE_ACCEPT_FROM_THIRD_TO_FIRST, 1}, {ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND, 2},
  };
  twMDIChildFrame* tab = GetActiveSessionTab();
  twSessionDetails* d = tab && tab->IsDSModes() ? tab->GetSessionDetails() : nullptr;
  if (!d) return;
  int side = 0;
  for (const Target& t : kTargets)
    if (t.id == event.GetId()) side = t.side;
  const int given[] = {0, d->m_bPath1Given, d->m_bPath2Given, d->m_bPath3Given};
  const wxString* path[] = {nullptr, &d->m_szFileName1, &d->m_szFileName2, &d->m_szFileName3};
  if (side == 0 || !given[side]) return;
  // Merging itself is not part of this program: only the refusal of a compressed target shows.
  if (twMergeIntoArchiveRefused(*path[side])) twShowMessage(kTwMergeIntoArchiveRefused, _("TwinlensX Lite"));
}

// ---- The default menu bar with the user's menus ----

bool TwinlensXFrame::RestoreDefaultMenuBarPlusUserMenuBar() { return ReadXMLNodeToString(); }

bool TwinlensXFrame::ReadXMLNodeToString() {
  const wxString path = GetMenuConfigXmlPath();
  std::ifstream in(path.fn_str(), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::string merged;
  if (!twMergeUserMenusIntoDefault(text, GetMenuBarCfgXmlLines(), _("Separator"), merged)) return false;
  kor::WriteFileReplacing(path + "~Tmp0", merged);
  return true;
}

// ---- Browser view ----
// The browser view itself is not part of this program: its pop-ups offer the frames and their
// items do nothing.

twBrowserToggles TwinlensXFrame::BrowserToggles() const {
  twMDIChildFrame* tab = GetActiveSessionTab();
  const twSessionDetails* d = tab && tab->IsTSModes(0) ? tab->GetSessionDetails() : nullptr;
  if (!d) return {{false, false, false}};
  const bool has[3] = {d->m_bPath1Given != 0, d->m_bPath2Given != 0, d->m_bPath3Given != 0};
  return twBrowserTogglesFor(tab->GetCompareMode(), has);
}

void TwinlensXFrame::OnToggleBrowserViewTBar(wxCommandEvent&) {
  const twBrowserToggles toggles = BrowserToggles();
  if (!toggles.Any()) return;
  wxMenu menu;
  for (int i = 0; i < 3; ++i) {
    menu.AppendCheckItem(ID_VIEW_TOGGLE_BROWSER_VIEW1 + i, wxString::Format(_("Toggle frame %d"), i + 1), wxEmptyString);
    menu.Enable(ID_VIEW_TOGGLE_BROWSER_VIEW1 + i, toggles.enabled[i]);
  }
  PopupMenu(&menu);
}

void TwinlensXFrame::OnUpdateToggleBrowserTBar(wxUpdateUIEvent& event) { event.Enable(BrowserToggles().Any()); }

void TwinlensXFrame::OnOpenFileInBrowser(wxCommandEvent&) {
  wxMenu menu;
  for (int i = 0; i < 3; ++i)
    menu.Append(ID_VIEW_SHOW_FILE_IN_BROWSER1 + i, wxString::Format(_("Open frame %d"), i + 1), wxEmptyString);
  PopupMenu(&menu);
}
