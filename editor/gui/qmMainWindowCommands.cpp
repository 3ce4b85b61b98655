// The main window's window commands: the next and previous document tab, the stay-on-top style,
// the status bar, the dockable panes and the toolbars.
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "commandid.h"
#include "qmMain.h"
#include "qmMainLayout.h"

namespace {

// Macro command codes of a switch to the next and to the previous document tab.
constexpr int kMainMacroNextWindow = 110;
constexpr int kMainMacroPreviousWindow = 112;

}  // namespace

void qmMain::AddFuncPrevNextWindow(int id) {
  if (id == ID_NEXTWINDOW)
    RecordClipboardMacro(kMainMacroNextWindow, 0);
  else if (id == ID_PREVWINDOW)
    RecordClipboardMacro(kMainMacroPreviousWindow, 0);
}

// The parent frame's own handlers switch the tab: the event goes on to them.
void qmMain::OnNextWin(wxCommandEvent& event) {
  AddFuncPrevNextWindow(event.GetId());
  event.Skip();
}

void qmMain::OnPreviousWin(wxCommandEvent& event) {
  AddFuncPrevNextWindow(event.GetId());
  event.Skip();
}

// The item's check mark follows the style (OnAlwaysOnTopUpdate).
void qmMain::OnAlwaysOnTop(wxCommandEvent&) {
  SetWindowStyleFlag(GetWindowStyleFlag() ^ wxSTAY_ON_TOP);
  ActivateCurrentView();
}

void qmMain::OnViewStatusBar(wxCommandEvent&) {
  if (wxStatusBar* bar = GetStatusBar()) bar->Show(!bar->IsShown());
  // The frame's client area loses or gains the bar's height.
  SendSizeEvent();
  aui_.Update();
}

void qmMain::OnProjFrame(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_WORKSPACE_MANAGER_ID);
  ActivateCurrentView();
}

void qmMain::OnOutputWindow(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_OUTPUT_WINDOW_ID);
  ActivateCurrentView();
}

void qmMain::OnBookmarkList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_BOOKMARK_LIST_ID);
  ActivateCurrentView();
}

// A list that shows again is built anew for the current document.
void qmMain::OnFunctionList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_FUNCTION_LIST_ID);
  if (IsShownFunctionListWindow()) functionListPane_->RefreshFunctionList();
  ActivateCurrentView();
}

// The toolbar is the one the item's label names on the toolbars submenu.
void qmMain::OnShowHideTB(wxCommandEvent& event) {
  wxMenuItem* item = toolbarsMenu_ ? toolbarsMenu_->FindChildItem(event.GetId()) : nullptr;
  const wxString name = item ? wxMenuItem::GetLabelText(item->GetItemLabel()) : wxString();
  wxAuiPaneInfo pane = aui_.GetPane(name);
  pane.Show(!pane.IsShown());
  if (pane.IsOk()) aui_.GetPane(name) = pane;
  aui_.Update();
}

void qmMain::OnShowAllToolBars(wxCommandEvent& event) {
  for (const wxString& name : GetToolBarNames()) {
    wxAuiPaneInfo& pane = aui_.GetPane(name);
    if (pane.IsOk() && pane.window) pane.Show(event.IsChecked());
  }
  aui_.Update();
}
