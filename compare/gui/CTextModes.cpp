// The text compare controller: creation, the initial update of the session's controls, the
// queries and the path-combo helpers.
#include "CTextModes.h"

#include "CListCtrlText3Ex.h"
#include "CNavigation.h"
#include "Compare.h"
#include "MainTextWrapper.h"
#include "TWScrollBar.h"
#include "TextFile.h"
#include "ThemeLibrary.h"
#include "twMDIChildFrame.h"
#include "twTextSessionLayout.h"
#include "twSessionPaneHost.h"
#include "twTextViewParts.h"
#include "twxComboBox.h"
#include "twxResult.h"
#include "twxTextCompareFrm.h"

// Registers how a tab gets its text controller and its layout; compare mode 4 makes the controller
// three-way. The parts are set once to learn the previous ones, and a second time only when a run
// has to be carried over.
void twInstallTextSessionParts() {
  twSessionParts parts;
  parts.controller = [](twMDIChildFrame& tab) -> std::unique_ptr<twTextController> {
    return std::make_unique<CTextModes>(&tab, tab.GetCompareMode() == 4);
  };
  parts.layout = [](twMDIChildFrame& tab) -> std::unique_ptr<twSessionLayout> {
    return std::make_unique<twTextSessionLayout>(tab);
  };
  twSessionParts previous = twSetSessionParts(parts);
  // A compare run installed before keeps its place.
  if (previous.run) {
    parts.run = previous.run;
    twSetSessionParts(parts);
  }
}

// The pane host and the navigation panes get a reference to this controller. The navigation keeps
// working through a plain pointer to its panes, so the panes are made before it.
CTextModes::CTextModes(twMDIChildFrame* frame, int threeWay) : m_b3Way(threeWay), m_pFrame(frame) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  m_fontCompare = korThemes::GetCompare(library ? library->GetCurrent() : nullptr).textFont;
  m_pWrapper = std::make_unique<CMainTextWrapper>(frame);
  m_pWrapper->DeleteWrapper();
  m_nViewMode = 1;
  m_nActiveView = 1;
  m_pPaneHost = std::make_unique<twSessionPaneHost>(*this);
  m_pNavPanes = twMakeSessionNavPanes(*this);
  m_pNavigation = std::make_unique<CNavigation>(m_pNavPanes.get());
  m_pNavigation->SetViewMode(1);
  m_pNavigation->SetCompareMode(4);
}

// Torn down from the users to the used: the navigation goes before the panes it points to, and the
// host before the files and results. Each loaded file is closed before it is freed, and the
// wrapper goes last.
CTextModes::~CTextModes() {
  m_pNavigation.reset();
  m_pNavPanes.reset();
  m_pPaneHost.reset();
  for (std::unique_ptr<CTextFile>* file : {&m_pFile1, &m_pFile2, &m_pFile3})
    if (*file) {
      (*file)->Close();
      file->reset();
    }
  m_pResult12.reset();
  m_pResult23.reset();
  if (m_pWrapper) m_pWrapper->DeleteWrapper();
  m_pWrapper.reset();
}

void CTextModes::MarkSlotForReload(int slot) {
  if (m_pWrapper) m_pWrapper->ResetConvertToUTF8(slot);
}

// Null for no tab, and also for a tab whose controller is of another type, so callers can pass any
// tab and test the result.
CTextModes* CTextModes::Of(const twMDIChildFrame* tab) {
  return tab ? dynamic_cast<CTextModes*>(tab->GetTSModes()) : nullptr;
}

twTextSessionLayout* CTextModes::GetLayout() const { return twTextSessionLayout::Of(m_pFrame); }

twxTextCompareFrm* CTextModes::GetFrame(int side) const {
  twTextSessionLayout* layout = GetLayout();
  return layout ? layout->GetFrame(side) : nullptr;
}

// Only the side, recompare, noNewObject and keepState have an effect; the unnamed arguments are
// ignored. Without a frame the result is 0.
int CTextModes::CloseFile(int side, int, int recompare, int noNewObject, int keepState, int) {
  return m_pFrame ? twGetTextLoading().CloseFile(*this, side, recompare != 0, noNewObject != 0, keepState != 0) : 0;
}

void CTextModes::CloseFiles(int keepPaths, int noCompare, int, int noRestore, bool) {
  if (m_pFrame) twGetTextLoading().CloseFiles(*this, keepPaths != 0, noCompare != 0, noRestore != 0);
}

// Resets flags, counters and positions only. The file, result and wrapper objects stay as they
// are. The bottom items start at -1 because 0 is a valid item.
int CTextModes::InitVariables() {
  for (int& item : m_nBottomItem) item = -1;
  m_bFileSet1 = m_bFileSet2 = m_bFileSet3 = 0;
  m_bUndo12 = m_bUndo23 = 0;
  m_bLoaded1 = m_bLoaded2 = m_bLoaded3 = 0;
  m_bMap12 = m_bMap23 = 0;
  for (int& p : m_nMergePos) p = 0;
  m_bNoPrev23 = m_bNoPrev12 = m_bNoNext23 = m_bNoNext12 = 0;
  m_nLRUndo23 = m_nRLUndo23 = m_nLRUndo12 = m_nRLUndo12 = 0;
  return 0;
}

// ---- The initial update ----

void CTextModes::OnInitialUpdateTM(twMDIChildFrame* frame, int, int hideMaps, bool focusCombo, bool) {
  // A null frame means the controller's own tab. Without session details nothing is created.
  twMDIChildFrame* tab = frame ? frame : m_pFrame;
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d) return;
  twTextSessionLayout* layout = GetLayout();
  // Stays 1 while the controls are made and the show mode is applied, and returns to 0 before the
  // path combos are filled.
  m_bInitialUpdate = 1;
  CreateControls();
  m_bCreated = 1;
  m_nViewMode = 1;
  SwitchPanes(1, true);
  for (int i = 0; i < 3; ++i) {
    m_nBottomLine[i] = 1;
    m_nBottomDiff[i] = 0;
  }
  twGetTextLoading().TestNamesOnInitialUpdate(*tab, m_b3Way ? 7 : 3);
  // An encoding of 0 or more given by command replaces the session's own; a negative one leaves
  // it. This has to come before SetCodeIcon, which reads the session's encodings for the buttons.
  if (d->m_nCmdEncoding1 >= 0) d->m_nEncoding1 = static_cast<int16_t>(d->m_nCmdEncoding1);
  if (d->m_nCmdEncoding2 >= 0) d->m_nEncoding2 = static_cast<int16_t>(d->m_nCmdEncoding2);
  if (d->m_nCmdEncoding3 >= 0) d->m_nEncoding3 = static_cast<int16_t>(d->m_nCmdEncoding3);
  SetCodeIcon(1);
  SetCodeIcon(2);
  ResetScrollBars();
  // Both kinds of map are hidden, each only if the layout has it.
  if (hideMaps && layout) {
    for (int role : {kTwPaneLeftMap, kTwPaneRightMap})
      if (wxWindow* w = layout->GetList(role)) w->Hide();
    for (int which : {1, 2})
      if (wxWindow* w = layout->GetScaledMap(which)) w->Hide();
  }
  for (int side : {1, 2})
    if (twxTextCompareFrm* f = GetFrame(side)) f->EnableCodeBtn(0);
  switch (tab->GetShowMode()) {
    case 1: OnShowDiff(); break;
    case 2: OnShowMatch(); break;
    default: OnShowAll(tab); break;
  }
  m_bInitialUpdate = 0;
  LoadCBFilePath();
  // Copies, so the combos and the go button are set from the same two paths even if filling the
  // combos changes the session details.
  const wxString path1 = d->m_szFileName1, path2 = d->m_szFileName2;
  SetWindowTextC(1, path1);
  if (!path1.empty()) InsertStringC(1, 0, path1);
  SetWindowTextC(2, path2);
  if (!path2.empty()) InsertStringC(2, 0, path2);
  // State 2 needs both paths; with one or none it is 1.
  tab->SetGoButtonState(!path1.empty() && !path2.empty() ? 2 : 1, false);
  SetEditSelC(1, 1, 1);
  SetEditSelC(2, 1, 1);
  m_bCreated = 1;
  // No line is active yet; 0 would be the first line.
  m_nActiveLine12 = m_nActiveLine23 = -1;
  if (focusCombo) SetComboFocus(1);
}

// The short form of the initial update: the same controls, panes, scroll bars and show mode, but
// no encodings, code icons, path combos or focus.
void CTextModes::OnInitialUpdateLite() {
  twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  if (!d) return;
  m_bInitialUpdate = 1;
  CreateControls();
  m_bCreated = 1;
  m_nViewMode = 1;
  SwitchPanes(1, true);
  ResetScrollBars();
  for (int i = 0; i < 3; ++i) {
    m_nBottomLine[i] = 1;
    m_nBottomDiff[i] = 0;
  }
  twGetTextLoading().TestNamesOnInitialUpdate(*m_pFrame, m_b3Way ? 7 : 3);
  switch (m_pFrame->GetShowMode()) {
    case 1: OnShowDiff(); break;
    case 2: OnShowMatch(); break;
    default: OnShowAll(m_pFrame); break;
  }
  m_bInitialUpdate = 0;
  // Must follow the switch above, which still needs the tab's real show mode. A later call that
  // finds -1 takes the default branch and shows all lines.
  m_pFrame->SetShowMode(-1);
  m_bCreated = 1;
}

// The result is 1 in every case, even without a layout, so it does not tell whether anything was
// set up.
int CTextModes::CreateControls() {
  twTextSessionLayout* layout = GetLayout();
  if (!layout) return 1;
  for (int role : {kTwPaneActiveTop, kTwPaneActiveBottom})
    if (wxWindow* w = layout->GetList(role)) {
      const wxRect r = w->GetRect();
      // Edges, right and bottom inclusive.
      layout->ActiveLineRect(role == kTwPaneActiveTop ? 1 : 2) = wxRect(r.x, r.y, r.width, r.height);
    }
  // The scrollable map shows only while the session does not use the scaled one. Without session
  // details it is hidden.
  if (wxWindow* map = layout->GetList(kTwPaneLeftMap))
    map->Show(m_pFrame->GetSessionDetails() && !m_pFrame->GetSessionDetails()->m_bScaledMap);
  // Each bar is told its own number, counted from 1 as in the layout.
  for (int n = 1; n <= 4; ++n)
    if (TWScrollBar* bar = layout->GetScrollBar(n)) bar->SetSessionAndFrame(m_pFrame, static_cast<unsigned char>(n));
  if (m_pPaneHost) m_pPaneHost->AttachLists();
  // The columns exist now: the tab is laid out again.
  m_pFrame->Layout();
  return 1;
}

// ---- Queries ----

int CTextModes::AllIsHere(int full) const {
  if (!m_pFrame) return 0;
  twTextSessionLayout* layout = GetLayout();
  if (!layout) return 0;
  if (!layout->GetList(kTwPaneLeft) || !layout->GetList(kTwPaneRight) || !layout->GetList(kTwPaneActiveTop) ||
      !layout->GetList(kTwPaneActiveBottom) || !layout->GetList(kTwPaneLeftMap) || !layout->GetScaledMap(1))
    return 0;
  // Up to here only the controls count. A full check also wants the data: no result being built,
  // an initialised wrapper, files 1 and 2 and the result of pair 1-2. File 3 and pair 2-3 are not
  // asked for, even in a three-way session.
  if (!full) return 1;
  if (IsBuildingResult()) return 0;
  return m_pWrapper && m_pWrapper->GetInited() && m_pFile1 && m_pFile2 && m_pResult12 ? 1 : 0;
}

bool CTextModes::IsBuildingResult() const {
  return m_pFrame && m_pFrame->GetRun() && m_pFrame->GetRun()->IsBuildingResult();
}

// View 1 works on pair 1-2 and view 2 on pair 2-3. Callers must expect null, both for another view
// and before the pair has a result.
twxResult* CTextModes::GetResult() const {
  return m_nViewMode == 1 ? m_pResult12.get() : m_nViewMode == 2 ? m_pResult23.get() : nullptr;
}

// The numbers taken here are not the layout's: 0 is bar 1, 1 is bar 2 and 5 is bar 4. Bar 3 cannot
// be reached this way.
TWScrollBar* CTextModes::get_scroll3Mode(unsigned char n) const {
  twTextSessionLayout* layout = GetLayout();
  if (!layout) return nullptr;
  switch (n) {
    case 0: return layout->GetScrollBar(1);
    case 1: return layout->GetScrollBar(2);
    case 5: return layout->GetScrollBar(4);
    default: return nullptr;
  }
}

// Right and bottom are inclusive: x 10 with width 5 gives right 14. The sum is made in 64 bits, so
// large coordinates cannot overflow an int.
tagRECT CTextModes::ToRECT(const wxRect& rect) {
  tagRECT r;
  r.left = rect.x;
  r.top = rect.y;
  r.right = static_cast<int64_t>(rect.x) + rect.width - 1;
  r.bottom = static_cast<int64_t>(rect.y) + rect.height - 1;
  return r;
}

wxRect CTextModes::ToCRect(const tagRECT& r) {
  return wxRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                static_cast<int>(r.bottom - r.top));
}

// ---- Path-combo helpers ----

twxComboBox* CTextModes::GetFileCombo(int side) const {
  // Only sides 1 and 2 are served, so the helpers built on this do nothing for side 3.
  // GetWindowTextC and SetComboFocus go to the frame themselves and accept side 3 too.
  if (side != 1 && side != 2) return nullptr;
  twxTextCompareFrm* f = GetFrame(side);
  return f ? f->GetPathCombo() : nullptr;
}

void CTextModes::SetWindowTextC(int side, const wxString& text) {
  if (twxComboBox* c = GetFileCombo(side)) c->SetWindowText(text, text, 1, false);
}

// `out` is left untouched when there is no combo, so the caller has to start with a defined value.
void CTextModes::GetWindowTextC(int side, wxString& out) const {
  twxTextCompareFrm* f = side >= 1 && side <= 3 ? GetFrame(side) : nullptr;
  if (f && f->GetPathCombo()) f->GetPathCombo()->GetWindowText(out);
}

// The result is -1 when the side has no combo or the controller no frame.
int CTextModes::InsertStringC(int side, int pos, const wxString& text) {
  twxComboBox* c = GetFileCombo(side);
  return c && m_pFrame ? twGetTextLoading().InsertString(*m_pFrame, c, side, pos, text) : -1;
}

int CTextModes::SetEditSelC(int side, int from, int to) {
  twxComboBox* c = GetFileCombo(side);
  if (!c) return 0;
  c->SetSelection(from, to);
  return 1;
}

void CTextModes::SetComboFocus(int n) {
  twxTextCompareFrm* f = n >= 1 && n <= 3 ? GetFrame(n) : nullptr;
  if (f && f->GetPathCombo()) f->GetPathCombo()->SetFocus();
}

void CTextModes::GetLBTextC(int side, int index, wxString& out) const {
  if (twxComboBox* c = GetFileCombo(side)) c->TWxGetLBtext(index, out);
}

int CTextModes::GetCurSelC(int side) const {
  twxComboBox* c = GetFileCombo(side);
  return c ? c->GetSelection() : -1;
}

// Returns the index it was given, not what the combo selected; -1 means there is no combo.
int CTextModes::SetCurSelC(int side, int index) {
  twxComboBox* c = GetFileCombo(side);
  if (!c) return -1;
  c->SetSelection(index);
  return index;
}

// The client data is deleted while the items still exist. The items then go from the last to the
// first, so no remaining index shifts: three items are deleted as 2, 1, 0. Counting with i - 1
// keeps the unsigned counter from wrapping on an empty combo.
void CTextModes::ResetContentC(int side) {
  if (twxComboBox* c = GetFileCombo(side)) {
    c->DeleteAllClientData();
    for (unsigned int i = c->GetCount(); i > 0; --i) c->Delete(i - 1);
  }
}

// ---- Loading ----

int CTextModes::LoadFileText(int side, const wxString& path, bool pathGiven) {
  return twGetTextLoading().LoadFileText(*this, side, path, pathGiven);
}

// Serves sides 1 and 2 only. It shows the encoding held at the time of the call, so it has to be
// called again after the encoding changes.
void CTextModes::SetCodeIcon(int side) {
  const twSessionDetails* d = m_pFrame ? m_pFrame->GetSessionDetails() : nullptr;
  twxTextCompareFrm* f = side == 1 || side == 2 ? GetFrame(side) : nullptr;
  if (d && f) f->SetCodeBtnIcon(static_cast<unsigned>(side == 1 ? d->m_nEncoding1 : d->m_nEncoding2));
}

void CTextModes::LoadCBFilePath() { twGetTextLoading().LoadCBFilePath(*this); }
