// The least forms of the line-list windows and of loading a side, and their installers.
#include "twTextViewParts.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>

#include "CListCtrlText3Ex.h"
#include "CScaleDiffMap.h"
#include "CTextModes.h"
#include "Compare.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korControl.h"
#include "TextFile.h"
#include "twMDIChildFrame.h"
#include "twSessionPaneHost.h"
#include "MainTextWrapper.h"
#include "twxComboBox.h"
#include "twxTextCompareFrm.h"

namespace {
// The slot is built on the first call, so a base maker is there whenever anyone asks, whatever the
// order of start-up. It hands out the unique_ptr by reference so that twSetPaneMaker can swap its
// content; since that setter replaces null first, the slot is never empty and twGetPaneMaker can
// dereference it unchecked.
std::unique_ptr<twPaneMaker>& PaneMaker() {
  static std::unique_ptr<twPaneMaker> maker = std::make_unique<twPaneMaker>();
  return maker;
}
std::unique_ptr<twTextLoading>& TextLoadingSlot() {
  static std::unique_ptr<twTextLoading> loading = std::make_unique<twTextLoading>();
  return loading;
}
}  // namespace

wxWindow* twPaneMaker::MakeLineList(twMDIChildFrame&, wxWindow* parent, int id, int role, const wxSize& size,
                                     long style) {
  // The controller hands the list its session once it exists (the frames are made first).
  auto* list = new CListCtrlText3Ex(nullptr, parent, id, wxDefaultPosition, size, style);
  list->SetRole(role);
  return list;
}

wxWindow* twPaneMaker::MakeScaledMap(twMDIChildFrame&, wxWindow* parent, int id, bool left, const wxSize& size) {
  // The controller hands the map its session once it exists.
  auto* map = new CScaleDiffMap(nullptr, parent, id, wxDefaultPosition, size);
  map->SetLeftMap(left);
  return map;
}

// After the swap the parameter holds the former maker, which goes back to the caller. A reference
// taken earlier from twGetPaneMaker stays valid only as long as the caller keeps that returned
// pointer; a test can pass it in again to undo its install.
std::unique_ptr<twPaneMaker> twSetPaneMaker(std::unique_ptr<twPaneMaker> maker) {
  if (!maker) maker = std::make_unique<twPaneMaker>();
  std::swap(PaneMaker(), maker);
  return maker;
}
twPaneMaker& twGetPaneMaker() { return *PaneMaker(); }

std::unique_ptr<twTextLoading> twSetTextLoading(std::unique_ptr<twTextLoading> loading) {
  if (!loading) loading = std::make_unique<twTextLoading>();
  std::swap(TextLoadingSlot(), loading);
  return loading;
}
twTextLoading& twGetTextLoading() { return *TextLoadingSlot(); }

// Every refusal comes before the first change, so a missing file leaves the side's path and flags
// as they were. On success only the path and the flags are recorded; no file object is made and no
// text is read here.
int twTextLoading::LoadFileText(CTextModes& c, int side, const wxString& path, bool pathGiven) {
  twMDIChildFrame* tab = c.GetTab();
  if (!tab) return 0;
  if (side != 1 && side != 2) {
    tab->SetGoButtonState(2, false);
    return 0;
  }
  if (!pathGiven || path.empty() || !wxFileExists(path)) return 0;
  c.SetWindowTextC(side, path);
  if (twSessionDetails* d = tab->GetSessionDetails()) {
    d->CopyStringToFileName(static_cast<unsigned char>(side), path);
    (side == 1 ? d->m_bPath1Given : d->m_bPath2Given) = 1;
  }
  (side == 1 ? tab->m_strFileName1 : tab->m_strFileName2) = path;
  (side == 1 ? c.m_bLoaded1 : c.m_bLoaded2) = 1;
  if (twxTextCompareFrm* frame = c.GetFrame(side)) frame->EnableCodeBtn(1);
  return 1;
}

int twTextLoading::CloseFile(CTextModes& c, int side, bool recompare, bool noNewObject, bool keepState) {
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d || (side != 1 && side != 2)) return 0;
  // A running compare reads the files: the side stays as it is, and the Go tool shows what the
  // session's sides allow.
  if (c.IsCompareRunning()) {
    tab->SetGoStateOnClose();
    return 0;
  }
  const bool one = side == 1;
  // A reference into the session details, so clearing it below clears the session's own flag for
  // this side.
  int& given = one ? d->m_bPath1Given : d->m_bPath2Given;
  if (!keepState) {
    (one ? c.m_bLoaded1 : c.m_bLoaded2) = 0;
    (one ? c.m_bFileSet1 : c.m_bFileSet2) = 0;
    // Side 2 takes part in both pairs and clears both flags; side 1 clears only the first.
    c.m_bMap12 = 0;
    if (!one) c.m_bMap23 = 0;
    given = 0;
  }
  // Nothing recorded of the file's date any more, and its text leaves the result.
  (one ? d->m_dtFile1 : d->m_dtFile2) = wxDateTime();
  // The wrapper counts sides from zero: side 1 is 0, side 2 is 1.
  if (c.m_pWrapper) c.m_pWrapper->CloseFileData(one ? 0 : 1, 0);
  twxTextCompareFrm* frame = c.GetFrame(side);
  if (!keepState) {
    c.SetWindowTextC(side, wxString());
    if (frame) frame->EnableCodeBtn(0);
  }
  d->CopyStringToFileName(static_cast<unsigned char>(side), wxString());
  std::unique_ptr<CTextFile>& file = one ? c.m_pFile1 : c.m_pFile2;
  if (file) {
    file->Close();
    file.reset();
    if (!noNewObject) file = std::make_unique<CTextFile>(tab, static_cast<unsigned char>(side), wxString(), 1);
  }
  // This also covers keepState, which skipped the clearing above. The recompare test below relies
  // on it: after closing side 1, only side 2's flag can still be set, and with both at 0 no
  // compare starts.
  given = 0;
  // Both panes lose the result they showed; the navigator starts over.
  twSessionPaneHost* host = c.GetPaneHost();
  for (int pane : {1, 2})
    if (CListCtrlText3Ex* list = c.GetPane(pane)) {
      list->DeselectAll();
      list->SetItemCountEx(1, 0);
    }
  c.SetNavigator(tab->GetCompareMode(), 1);
  tab->m_nActiveLine = -1;
  c.m_nActiveLine12 = c.m_nActiveLine23 = -1;
  if (recompare && !noNewObject && (d->m_bPath1Given || d->m_bPath2Given)) tab->Compare(0);
  if (host) {
    // No run was going on entry, so one found here comes from the Compare call just above; the
    // control counts are then left to it.
    if (!c.IsCompareRunning()) host->Panes().SetControlsItemCount(0, 0);
    host->UpdateRelPanes(0);
  }
  for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
    if (CListCtrlText3Ex* list = host ? host->GetList(role) : nullptr) list->Refresh();
  tab->SetGoStateOnClose();
  return 1;
}

void twTextLoading::CloseFiles(CTextModes& c, bool keepPaths, bool noCompare, bool noRestore) {
  if (!c.AllIsHere(1)) return;
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab->GetSessionDetails();
  if (!d) return;
  // Copies are taken now because CloseFile clears both the flags and the paths.
  const int given[2] = {d->m_bPath1Given, d->m_bPath2Given};
  const wxString paths[3] = {d->m_szFileName1, d->m_szFileName2, d->m_szFileName3};
  const std::unique_ptr<CTextFile>* files[3] = {&c.m_pFile1, &c.m_pFile2, &c.m_pFile3};
  const int loaded[3] = {d->m_bPath1Given, d->m_bPath2Given, d->m_bPath3Given};
  for (int side = 1; side <= 3; ++side) {
    if (side == 3 && !c.m_b3Way) continue;
    // With recompare false, no compare starts between two sides. CloseFile refuses side 3 and
    // leaves new empty objects for the others, so the loop below releases whatever file objects
    // remain.
    if (loaded[side - 1] && *files[side - 1] && !paths[side - 1].empty()) CloseFile(c, side, false, false, false);
  }
  for (std::unique_ptr<CTextFile>* file : {&c.m_pFile1, &c.m_pFile2, &c.m_pFile3})
    if (*file) {
      (*file)->Close();
      file->reset();
    }
  if (c.m_pWrapper) c.m_pWrapper->DeleteWrapper();
  // Without keepPaths a compare is always asked for, whatever noCompare says. With keepPaths and
  // noCompare both set, noRestore decides: false puts the paths back, true leaves the sides empty.
  if (!keepPaths || !noCompare) {
    tab->Compare(0);
  } else if (!noRestore) {
    // Only the session's flags and paths return; the controller's load flags, the files and the
    // combo texts are not restored here.
    for (int side = 1; side <= 2; ++side) {
      (side == 1 ? d->m_bPath1Given : d->m_bPath2Given) = given[side - 1];
      d->CopyStringToFileName(static_cast<unsigned char>(side), paths[side - 1]);
    }
  }
  twSessionPaneHost* host = c.GetPaneHost();
  for (int role : {twROLE_PANE1, twROLE_PANE2, twROLE_MAP_LEFT})
    if (CListCtrlText3Ex* list = host ? host->GetList(role) : nullptr) {
      list->SetItemCountEx(1, 0);
      list->Refresh();
    }
  if (host) host->UpdateRelPanes(0);
  for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2})
    if (CListCtrlText3Ex* list = host ? host->GetList(role) : nullptr) list->Refresh();
  c.ResetScrollBars();
  tab->SetGoStateOnClose();
}

// The three flags are ignored. An empty combo needs no check here, since LoadFileText answers an
// empty path with 0.
int twTextLoading::OnEnterPress(twMDIChildFrame& tab, bool, bool, bool) {
  CTextModes* c = CTextModes::Of(&tab);
  const int side = tab.m_nEnterSide;
  if (!c || (side != 1 && side != 2)) return 0;
  wxString path;
  c->GetWindowTextC(side, path);
  return LoadFileText(*c, side, path, true);
}
