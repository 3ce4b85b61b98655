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
#include "twMDIChildFrame.h"
#include "twxComboBox.h"
#include "twxTextCompareFrm.h"

namespace {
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

int twTextLoading::CloseFile(CTextModes& c, int side) {
  twMDIChildFrame* tab = c.GetTab();
  if (!tab || (side != 1 && side != 2)) return 0;
  (side == 1 ? c.m_bLoaded1 : c.m_bLoaded2) = 0;
  if (twxTextCompareFrm* frame = c.GetFrame(side)) frame->EnableCodeBtn(0);
  return 1;
}

int twTextLoading::OnEnterPress(twMDIChildFrame& tab, bool, bool, bool) {
  CTextModes* c = CTextModes::Of(&tab);
  const int side = tab.m_nEnterSide;
  if (!c || (side != 1 && side != 2)) return 0;
  wxString path;
  c->GetWindowTextC(side, path);
  return LoadFileText(*c, side, path, true);
}
