// Drop targets of the compare frames and the events' client data.
#include "twxDropTarget.h"

#include "TwinlensXFrame.h"
#include "twMDIChildFrame.h"
#include "twTextSessionLayout.h"
#include "twxComboBox.h"
#include "twxTextCompareFrm.h"

wxString strDragDropFilePath;
bool bTreeDragDrop = false;
bool bExternalDragDrop = false;
bool bPlaceDrag = false;

void twResetDragState() {
  strDragDropFilePath.clear();
  bTreeDragDrop = bExternalDragDrop = bPlaceDrag = false;
}

bool twxDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
  if (files.empty()) return false;
  strDragDropFilePath = files[0];
  strDragDropFilePath.Trim(true).Trim(false);
  LoadFileOrFolder(m_nFrame, m_nTargetType);
  return true;
}

bool twxDropTarget::LoadFileOrFolder(int frameNumber, TARGET_TYPE kind) {
  if (frameNumber == 1) LoadForFrame1(kind);
  else if (frameNumber == 2) LoadForFrame2(kind);
  return true;
}

bool twxDropTarget::LoadForFrame1(TARGET_TYPE kind) { return LoadForFrame(1, kind); }
bool twxDropTarget::LoadForFrame2(TARGET_TYPE kind) { return LoadForFrame(2, kind); }
bool twxDropTarget::LoadForFrame3(TARGET_TYPE) {
  TwinlensXFrame* main = TwinlensXFrame::Existing();
  return main && main->GetActiveSessionTab();
}

bool twxDropTarget::LoadForFrame(int frame, TARGET_TYPE kind) {
  TwinlensXFrame* main = TwinlensXFrame::Existing();
  twMDIChildFrame* tab = main ? main->GetActiveSessionTab() : nullptr;
  if (!tab) return false;
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab);
  twxTextCompareFrm* panel = layout ? layout->GetFrame(frame) : nullptr;
  wxString path = strDragDropFilePath;
  switch (kind) {
    case kTwTargetFramePanel:
      if (panel) panel->LoadDroppedFile(path);
      break;
    case kTwTargetLineList:
      // The line lists take drops through their own panel.
      if (panel && tab->GetTSModes()) panel->LoadDroppedFile(path);
      break;
    case kTwTargetPathCombo:
      if (panel && panel->GetPathCombo()) panel->GetPathCombo()->LoadDroppedFileCmb(path);
      break;
    default:
      break;
  }
  return true;
}

bool twxTextDropTarget::OnDropText(wxCoord, wxCoord, const wxString& text) {
  const bool outside = text.Find("file://") != wxNOT_FOUND;
  bTreeDragDrop = !outside;
  bExternalDragDrop = outside;
  if (m_nTargetType != kTwTargetFramePanel) return false;
  if (m_pFrame) {
    wxString path = strDragDropFilePath;
    m_pFrame->LoadDroppedFile(path);
  }
  bTreeDragDrop = bExternalDragDrop = false;
  return true;
}

ClientDataEx::~ClientDataEx() {
  delete m_pStrings;
  for (int*& a : m_pArrays) {
    delete[] a;
    a = nullptr;
  }
}
