// The Edit and View commands of the main window (stepping between differences, go to line,
// select all, show modes, line numbers, the active-line window, the layouts and the three
// scrolling switches) and the session's side of them: next and previous difference, the go-to
// parse and the switch between the scaled and the scrollable map.
#include "korChildProcess.h"
#include "twEditViewCommands.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/textdlg.h>
#include <wx/utils.h>

#include "AuiManager.h"
#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "TWScrollBar.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "twAppFunctions.h"
#include "twConfig.h"
#include "twGoToLine.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twTextSessionLayout.h"
#include "twxTextCompareFrm.h"

namespace {

// Held in a function so that it is constructed on first use, whatever the order in which other
// static objects are set up. The reference lets twSetPreferencesMaker swap the content.
twPreferencesMaker& EvPreferencesMaker() {
  static twPreferencesMaker maker;
  return maker;
}
// The one Preferences dialog, kept between openings. OnPreferences fills and reuses it, and
// twSetPreferencesMaker throws it away.
std::unique_ptr<twPreferencesDialog>& EvPreferencesDialog() {
  static std::unique_ptr<twPreferencesDialog> dialog;
  return dialog;
}

void EvStartEditor(twMDIChildFrame& session) {
  TwinlensXFrame* main = session.GetMainWindow();
  wxString editor;
  // Without the editor the main window shows its page about it.
  if (!main || !main->m_bInstalledApps[0] || !IsQuillmarkAvaliable(editor)) {
    if (main) main->ShowIPM_QM();
    return;
  }
  // Stays empty for anything but a text session, and the editor is then started without a file.
  // Empty file names are left out too.
  std::vector<wxString> paths;
  const int mode = session.GetCompareMode();
  if ((mode == 3 || mode == 4) && CTextModes::Of(&session))
    for (const wxString& path : {session.GetTextFile1(), session.GetTextFile2()})
      if (!path.empty()) paths.push_back(path);
  twStartProgram(editor, paths);
}
twEditorOpener& EvEditorOpener() {
  static twEditorOpener opener = EvStartEditor;
  return opener;
}

// A text session with its controller and data.
CTextModes* EvTextSession(twMDIChildFrame* tab) {
  // Null means there is no text session to act on, and the handlers then stop or skip the event. A
  // result that is not null also proves that the tab has session details, so callers use those
  // without a further test.
  if (!tab || !tab->GetSessionDetails()) return nullptr;
  const int mode = tab->GetCompareMode();
  return mode == 3 || mode == 4 ? CTextModes::Of(tab) : nullptr;
}

// The AUI pane named `name` toggled or set: best size from its window, auto-hide cleared.
bool EvShowPane(kor::AuiManager* manager, const wxString& name, int show) {
  // A negative show flips the pane, 0 hides it and other values show it. The change is only
  // recorded in the pane here; the caller must call Update on the manager to make it visible.
  if (!manager) return false;
  wxAuiPaneInfo& pane = manager->GetPane(name);
  if (!pane.IsOk() || !pane.window) return false;
  // The present size is kept as the best size, so that the pane is offered the same room when it
  // is shown again.
  pane.BestSize(pane.window->GetSize());
  pane.state &= ~(1 << 18);  // auto-hidden
  const bool visible = show < 0 ? !pane.IsShown() : show != 0;
  pane.Show(visible);
  return true;
}

}  // namespace

twPreferencesMaker twSetPreferencesMaker(twPreferencesMaker maker) {
  std::swap(EvPreferencesMaker(), maker);
  // A dialog built by the previous maker must not live on, so it is destroyed here and the next
  // OnPreferences asks the new maker.
  EvPreferencesDialog().reset();
  return maker;
}

twEditorOpener twSetEditorOpener(twEditorOpener opener) {
  // An empty opener stands for the built-in one, so passing an empty function restores the
  // default. The opener used until now is returned, which lets a caller put it back later.
  if (!opener) opener = EvStartEditor;
  std::swap(EvEditorOpener(), opener);
  return opener;
}

long twStartProgram(const wxString& program, const std::vector<wxString>& args) {
  // No shell: each argument reaches the program as it stands.
  std::vector<std::string> argv{std::string(program.fn_str())};
  for (const wxString& a : args) argv.emplace_back(a.fn_str());
  const pid_t pid = kor::StartAndReap(argv);
  // Results that are not positive become 0, so a return value other than 0 is a process id.
  return pid > 0 ? pid : 0;
}

void twOpenSessionInEditor(twMDIChildFrame& session) {
  if (EvEditorOpener()) EvEditorOpener()(session);
}

// ---- The session tab's side ----

void twMDIChildFrame::OnGoNext() {
  if (CTextModes* c = EvTextSession(this)) c->OnGoNext();
}

void twMDIChildFrame::OnGoPrev() {
  if (CTextModes* c = EvTextSession(this)) c->OnGoPrev();
}

void twMDIChildFrame::OnPGGoNext(wxCommandEvent&) {
  // Show modes 1 and 2 list other items than the rows the navigation walks.
  if (GetShowMode() != 1 && GetShowMode() != 2) OnGoNext();
}

void twMDIChildFrame::OnPGGoPrev(wxCommandEvent&) {
  if (GetShowMode() != 1 && GetShowMode() != 2) OnGoPrev();
}

int twMDIChildFrame::TestDataForErrorsFromLineCol(wxString text) {
  int line = -1, column = -1;
  // The sign is tested before the cast, because a line of -1 would turn into a huge unsigned
  // number.
  if (twParseLineCol(text, line, column) && line >= 0) SetPosLineCol(static_cast<unsigned>(line), column);
  return 1;
}

int twMDIChildFrame::SetPosLineCol(unsigned line, int column) {
  CTextModes* c = EvTextSession(this);
  if (!c) return 1;
  return c->SetPosLineCol(line, column, 1, -1) ? 1 : 0;
}

void twMDIChildFrame::OnScalescroll(bool toggle) {
  twSessionDetails* d = GetSessionDetails();
  if (!d) return;
  // Without toggle the setting and the configuration stay as they are, and the maps are only laid
  // out again from the current state.
  if (toggle) {
    d->m_bScaledMap = d->m_bScaledMap ? 0 : 1;
    // The saved value is the opposite of the session's flag: when m_bScaledMap goes from 1 to 0,
    // scrollableMap_ becomes true.
    twConfig::Instance()->scrollableMap_ = d->m_bScaledMap == 0;
  }
  CTextModes* c = CTextModes::Of(this);
  if (!c || !c->GetPaneHost()) return;
  twSessionPaneHost* host = c->GetPaneHost();
  host->ShowMaps();
  host->Panes().ApplyShowMode();
  host->UpdatePageBounds(1, true);
  host->UpdateRelPanes(1);
}

// ---- The main window's commands ----

void TwinlensXFrame::OnNextDifference(wxCommandEvent& event) {
  // Goes through OnPGGoNext and not straight to OnGoNext, so the command has no effect in show
  // modes 1 and 2. Without a tab the event is left to other handlers.
  if (twMDIChildFrame* tab = GetActiveSessionTab()) tab->OnPGGoNext(event);
  else event.Skip();
}

void TwinlensXFrame::OnPreviousDifference(wxCommandEvent& event) {
  if (twMDIChildFrame* tab = GetActiveSessionTab()) tab->OnPGGoPrev(event);
  else event.Skip();
}

void TwinlensXFrame::OnNextDifferenceCharacters(wxCommandEvent& event) { event.Skip(); }
void TwinlensXFrame::OnPreviousDifferenceCharacters(wxCommandEvent& event) { event.Skip(); }

void TwinlensXFrame::OnGoToLineColumn(wxCommandEvent&) {
  twConfig* config = twConfig::Instance();
  wxTextEntryDialog dialog(this, _("Line / Column:"), _("Go to"), config->goToLineColumn_, wxOK | wxCANCEL);
  if (dialog.ShowModal() != wxID_OK) return;
  // Looked up after the dialog has closed, so the jump goes to the tab that is active at that
  // moment.
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return;
  const wxString text = dialog.GetValue();
  if (tab->TestDataForErrorsFromLineCol(text)) config->goToLineColumn_ = text;
}

void TwinlensXFrame::OnSelectAll(wxCommandEvent& event) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  CTextModes* c = EvTextSession(tab);
  if (!c) {
    event.Skip();
    return;
  }
  CListCtrlText3Ex* pane = c->GetPane(c->m_nActiveView);
  // Lines are selected only while the active pane itself has the keyboard focus. Otherwise the
  // event is passed on, so that a text field with the focus can still handle the command.
  if (pane && wxWindow::FindFocus() == pane) pane->SelectAllLines();
  else event.Skip();
}

void TwinlensXFrame::OnPreferences(wxCommandEvent&) {
  twMDIChildFrame* session = GetActiveSessionTab();
  // A reference to the stored pointer, so a dialog made below is kept for the next call. An
  // existing dialog is instead moved to the current session and reads the configuration again.
  std::unique_ptr<twPreferencesDialog>& dialog = EvPreferencesDialog();
  if (dialog) {
    dialog->SetSession(session, -1);
    dialog->LoadConfig();
  } else if (EvPreferencesMaker()) {
    dialog = EvPreferencesMaker()(*this, session);
  }
  // Still null when no maker is set or the maker returned nothing.
  if (!dialog) return;
  dialog->LoadOnInit();
  dialog->ShowAndRaise();
}

void TwinlensXFrame::UpdateViewModePage(int mode) {
  wxMenuBar* bar = GetMenuBar();
  // The mode counts from 1 here but from 0 in EvApplyShowMode, which therefore adds 1: its mode 0
  // arrives as 1 and checks ID_VIEW_ALL.
  if (!bar || mode < 1 || mode > 3) return;  // other values change nothing
  const int ids[3] = {ID_VIEW_ALL, ID_VIEW_DIFFERENCES, ID_VIEW_MATCHING};
  // All three items are set, on or off, so that the former choice loses its mark: mode 2 checks
  // only the item at index 1. An item that is absent or cannot be checked is passed over.
  for (int i = 0; i < 3; ++i)
    if (wxMenuItem* item = bar->FindItem(ids[i]); item && item->IsCheckable()) item->Check(mode == i + 1);
}

namespace {
void EvApplyShowMode(TwinlensXFrame& frame, int mode) {
  twMDIChildFrame* tab = frame.GetActiveSessionTab();
  CTextModes* c = EvTextSession(tab);
  if (!c) return;
  frame.UpdateViewModePage(mode + 1);
  tab->SetShowMode(mode);
  switch (mode) {
    case 1: c->OnShowDiff(); break;
    case 2: c->OnShowMatch(); break;
    default: c->OnShowAll(tab); break;
  }
  // The go-to states follow the show mode: stepping through differences lists all lines.
  if (mode == 0) {
    c->OnUpdateGoNP(1);
  } else {
    // Both directions are switched off in step with OnPGGoNext and OnPGGoPrev, which do nothing in
    // these modes.
    tab->enableGotoNext(0);
    tab->enableGotoPrev(0);
  }
}
}  // namespace

void TwinlensXFrame::OnAll(wxCommandEvent&) { EvApplyShowMode(*this, 0); }
void TwinlensXFrame::OnDifferences(wxCommandEvent&) { EvApplyShowMode(*this, 1); }
void TwinlensXFrame::OnMatching(wxCommandEvent&) { EvApplyShowMode(*this, 2); }

void TwinlensXFrame::OnCenterOnDifferences(wxCommandEvent&) {
  if (CTextModes* c = EvTextSession(GetActiveSessionTab())) c->OnCenterDiff();
}

void TwinlensXFrame::OnOutputWindow(wxCommandEvent& event) {
  const bool shown = event.IsChecked();
  // The pane is found by its translated name, so this text has to match the name it was registered
  // under. If it is not found, the preference stays unchanged.
  if (!EvShowPane(GetAuiManager(), _("Output Window"), shown ? 1 : 0)) return;
  twConfig::Instance()->layoutAlwaysDisplayOutputWindow_ = shown;
  GetAuiManager()->Update();
}

void TwinlensXFrame::OnWorkspaceManager(wxCommandEvent&) {
  // The value -1 flips what is on screen now; unlike the output window, this pane does not follow
  // the check state of the event.
  if (EvShowPane(GetAuiManager(), _("Places & Sessions"), -1)) GetAuiManager()->Update();
  Layout();
}

void TwinlensXFrame::OnLineNumbers(wxCommandEvent& event) {
  // Saved before the session is looked at, so the preference changes even when no text session is
  // active.
  twConfig::Instance()->showLineNumbers_ = event.IsChecked();
  twMDIChildFrame* tab = GetActiveSessionTab();
  CTextModes* c = EvTextSession(tab);
  if (!c || !c->GetPaneHost()) return;
  twSessionDetails* d = tab->GetSessionDetails();
  d->m_bShowLineNumbers = d->m_bShowLineNumbers ? 0 : 1;
  c->SetColumnWidthForAll();
  // Pane 3 belongs to the comparison only in mode 4, so it is left alone in mode 3.
  for (int pane : {1, 2, 3})
    if (CListCtrlText3Ex* l = c->GetPane(pane); l && (pane != 3 || tab->GetCompareMode() == 4)) l->Refresh();
}

void TwinlensXFrame::OnActiveLineWindow(wxCommandEvent& event) {
  twConfig::Instance()->showActiveLineWindow_ = event.IsChecked();
  twMDIChildFrame* tab = GetActiveSessionTab();
  // With no text session in front only the preference is saved; the flag and the open sessions
  // stay as they are.
  if (!EvTextSession(tab)) return;
  m_nActiveLineWindow = event.IsChecked() ? 1 : 0;
  UpdateAdditionalFrames(false);
  tab->Layout();
}

void TwinlensXFrame::UpdateAdditionalFrames(bool) {
  // Goes through all tabs and not just the active one, because m_nActiveLineWindow is a single
  // flag for the whole main window. Tabs without a text session or a pane host are passed over.
  for (twMDIChildFrame* tab : SessionTabs()) {
    CTextModes* c = EvTextSession(tab);
    if (!c || !c->GetPaneHost()) continue;
    twSessionPaneHost* host = c->GetPaneHost();
    if (twTextSessionLayout* layout = c->GetLayout())
      if (twxTextCompareFrm* bottom = layout->GetBottomFrame()) bottom->Show(m_nActiveLineWindow != 0);
    host->Panes().ApplyShowMode();
    // The item comes from the opposite side, as 3 - pane turns 1 into 2 and 2 into 1. A negative
    // item is raised to 0, and a pane whose bottom line is not above 0 passes 0 too.
    for (int pane : {1, 2})
      c->SetBottomLine(pane, c->GetBottomLineOf(pane) > 0 ? std::max(c->m_nBottomItem[3 - pane], 0) : 0, 0, 0, 0, 0);
  }
}

void TwinlensXFrame::OnToggleWordWrap(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  CTextModes* c = EvTextSession(tab);
  if (!c) return;
  twSessionDetails* d = tab->GetSessionDetails();
  d->m_bWrapLongLines = d->m_bWrapLongLines ? 0 : 1;
  if (c->GetPaneHost()) c->GetPaneHost()->Panes().OnSync();
  // The horizontal bars show only while lines are not wrapped.
  if (twTextSessionLayout* layout = c->GetLayout()) {
    // Mode 4 has bars for frames 1 to 3, mode 3 only for frames 1 and 2.
    for (int frame = 1; frame <= (tab->GetCompareMode() == 4 ? 3 : 2); ++frame)
      if (wxWindow* bar = layout->GetScrollBar(frame)) bar->Show(d->m_bWrapLongLines == 0);
    // The orientation is not changed here; the current layout is run again now that the bars have
    // been shown or hidden.
    if (tab->GetVerticalMode()) layout->ViewVertical(false, 1, false);
    else layout->ViewHorizontal(false, 1, false);
  }
  // The tab's new state also becomes the saved preference.
  twConfig::Instance()->wrapLongLines_ = d->m_bWrapLongLines != 0;
}

namespace {
bool EvAnyMaximised(const twMDIChildFrame& tab) {
  return tab.m_bMaximized[0] || tab.m_bMaximized[1] || tab.m_bMaximized[2];
}
void EvSwitchLayout(twMDIChildFrame* tab, bool vertical) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab);
  if (!layout || !EvTextSession(tab)) return;
  const bool now = tab->GetVerticalMode() != 0;
  // With a maximised pane only a change of orientation does something.
  if (EvAnyMaximised(*tab) && now == vertical) return;
  // Also reached when the orientation stays the same and no pane is maximised; the panes are then
  // laid out afresh.
  if (vertical) layout->ViewVertical(false, 1, false);
  else layout->ViewHorizontal(false, 1, false);
}
}  // namespace

void TwinlensXFrame::OnVerticalLayout(wxCommandEvent&) { EvSwitchLayout(GetActiveSessionTab(), true); }
void TwinlensXFrame::OnHorizontalLayout(wxCommandEvent&) { EvSwitchLayout(GetActiveSessionTab(), false); }

// This switch and the two after it only flip a flag of the main window; none of them scrolls or
// redraws a pane itself.
void TwinlensXFrame::OnSynchornizedVerticalScroll(wxCommandEvent&) { m_nVerticalScrollSynch = m_nVerticalScrollSynch ? 0 : 1; }
void TwinlensXFrame::OnSynchornizedHorizontalScroll(wxCommandEvent&) {
  m_nHorizontalScrollSynch = m_nHorizontalScrollSynch ? 0 : 1;
}
void TwinlensXFrame::OnSynchornizedBottomScroll(wxCommandEvent&) { m_nBottomScrollSynch = m_nBottomScrollSynch ? 0 : 1; }
