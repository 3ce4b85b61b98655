// The main window's default command handler: it is bound to menu commands of every id and
// carries out those without an entry of their own, passing every other id below the macro hot
// keys on to the entries behind it.
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "FavoriteExp.h"
#include "commandid.h"
#include "korContainers.h"
#include "qmDeferredControls.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmMain.h"
#include "qmOpenDocCtrl.h"
#include "qmPlacesPanel.h"
#include "qmTextCtrl.h"

namespace {

// Ids of the list panes' context menus and of the output window's.
constexpr int kDefaultCmdHidePaneId = 2;
// OnDefaultCommand tests its id ranges before the switch, so a value here that fell inside one of
// those ranges would never reach its case.
constexpr int kDefaultCmdScriptRun = 7000;
constexpr int kDefaultCmdScriptAdd = 7001;
constexpr int kDefaultCmdScriptEdit = 7002;
constexpr int kDefaultCmdScriptRemove = 7003;
constexpr int kDefaultCmdMacroModify = 7500;
constexpr int kDefaultCmdMacroPlayOnce = 7501;
constexpr int kDefaultCmdMacroPlayMany = 7502;
constexpr int kDefaultCmdTemplateInsert = 8000;
constexpr int kDefaultCmdOutputCopy = 10001;
constexpr int kDefaultCmdOutputCopySelected = 10002;
constexpr int kDefaultCmdOutputClear = 10003;

// True when the keyboard focus is in the view's active pane (or in its frame for a view
// without panes).
bool DefaultCommandViewHasFocus(wxView* view) {
  wxWindow* focus = wxWindow::FindFocus();
  if (!focus) return false;
  wxWindow* holder = nullptr;
  // A view without an active pane leaves `holder` null, and its frame is used instead.
  if (auto* panes = dynamic_cast<qmMDIFrameView*>(view)) holder = panes->GetActivePane();
  if (!holder) holder = view->GetFrame();
  // The focus may sit on a control nested inside the pane, so descendants count as well as the
  // pane itself.
  return holder && (focus == holder || holder->IsDescendant(focus));
}

}  // namespace

// This and the void services after it, up to UpdateStatusBar, forward to the main window and do
// nothing while `main` is null.
void qmDefaultCommandServices::CreateMainToolBar(int mode) {
  if (main) main->CreateMainToolBar(mode);
}

void qmDefaultCommandServices::CustomizeToolbar(const wxString& toolbarName) {
  if (main) main->CustomizeToolbar(main, toolbarName);
}

void qmDefaultCommandServices::CopyOutput() {
  if (main) main->OnOutputWinCopy();
}

void qmDefaultCommandServices::CopySelectedOutput() {
  if (main) main->OnOutputWinSelectedCopy();
}

void qmDefaultCommandServices::ClearOutput() {
  if (main) main->ClearOutputWindow();
}

void qmDefaultCommandServices::SetActiveClipboard(int n) {
  if (main) main->SetActiveClipboard(n);
}

void qmDefaultCommandServices::UpdateStatusBar(wxView* view) {
  if (main) main->UpdateStatusBar(view);
}

// Finds the page by its translated caption, so the caption must have been set from the same
// "Project" text. A page may be a deferred pane, hence ControlOf to reach the control inside. The
// result is null when there is no such page or its control is not a tree.
wxTreeCtrl* qmDefaultCommandServices::ProjectTree() {
  korThemes::korAuiNotebook* notebook = main ? main->GetWorkspace() : nullptr;
  if (!notebook) return nullptr;
  for (size_t i = 0; i < notebook->GetPageCount(); ++i)
    if (notebook->GetPageText(i) == _("Project")) return wxDynamicCast(qmDeferredPane::ControlOf(notebook->GetPage(i)), wxTreeCtrl);
  return nullptr;
}

wxWindow* qmDefaultCommandServices::OpenFilesList() { return main ? main->GetOpenDocPane() : nullptr; }

wxWindow* qmDefaultCommandServices::PlacesPanel() { return main ? main->GetPlacesPanel() : nullptr; }

wxWindow* qmDefaultCommandServices::FavoritesList() {
  return main ? main->GetFavoritesPane() : nullptr;
}

// Ranges of ids are tested first, single ids in the switch. An event that is not skipped ends
// here, while Skip() lets the entries behind this one see it too; each branch depends on that
// choice to keep a command from being lost or carried out twice.
void qmMain::OnDefaultCommand(wxCommandEvent& event) {
  qmDefaultCommandServices& services = GetDefaultCommandServices();
  const int id = event.GetId();

  if (id >= ID_MACRO_HOTKEY_FIRST) {
    // A macro hot key is kept here, whether or not the macro exists.
    const size_t index = static_cast<size_t>(id - ID_MACRO_HOTKEY_FIRST);
    // With two macros, the hot key at index 3 plays nothing, yet the event still ends here.
    if (index < services.MacroCount()) services.PlayMacroHotKey(static_cast<int>(index));
    return;
  }
  if (id >= ID_CLIPBOARD_NORMAL && id <= ID_CLIPBOARD_9) {
    SetActiveClipboardFromMenu(event);
    return;
  }
  if (id >= ID_SCRIPT_FILE1 && id <= ID_SCRIPT_FILEN) {
    RunScriptOfId(event);
    return;
  }
  if (id >= ID_TOOLBAR_ICONANDTEXT && id <= ID_TOOLBAR_TEXTONLY) {
    // The mode is the distance from the first id of the range, so ID_TOOLBAR_ICONANDTEXT itself
    // gives 0.
    SetMainToolBarLabels(id - ID_TOOLBAR_ICONANDTEXT);
    return;
  }

  switch (id) {
    case kDefaultCmdHidePaneId: {
      wxMenuItem* item = SourceMenuItem(event, id);
      if (!item) return;
      // The menu item's help text carries the pane's name. An unknown name yields a pane that is
      // not IsOk, so it must be tested before hiding.
      wxAuiPaneInfo& pane = aui_.GetPane(item->GetHelp());
      if (pane.IsOk()) {
        pane.Hide();
        aui_.Update();
      }
      return;
    }
    case kDefaultCmdScriptRun:
      services.RunScriptFromList();
      event.Skip();
      return;
    case kDefaultCmdScriptAdd:
      services.AddScript();
      return;
    case kDefaultCmdScriptEdit:
    case kDefaultCmdScriptRemove: {
      // A negative row means that nothing is selected, and the command then ends without effect.
      const int row = services.SelectedScript();
      if (row < 0) return;
      if (id == kDefaultCmdScriptEdit) services.EditScript(row);
      else services.RemoveScript(row);
      return;
    }
    case kDefaultCmdMacroModify:
      OnMacroEdit(event);
      // Clears any skip that OnMacroEdit may have set, so the command is not handled again further
      // on.
      event.Skip(false);
      return;
    case kDefaultCmdMacroPlayOnce: {
      const int row = services.SelectedMacro();
      if (row >= 0) services.PlayMacroOnce(row);
      event.Skip();
      return;
    }
    case kDefaultCmdMacroPlayMany:
      OnMacroPlayAny(event);
      event.Skip(false);
      return;
    case kDefaultCmdTemplateInsert: {
      const int row = services.SelectedTemplate();
      if (row < 0) return;
      // OnInsertTemplate takes the template from the event's id, so the row is turned into one:
      // row 2 becomes ID_INSERTTEMP0 + 2.
      event.SetId(ID_INSERTTEMP0 + row);
      OnInsertTemplate(event);
      // The event now carries a template id: passing it on would insert the template twice.
      event.Skip(false);
      return;
    }
    case kDefaultCmdOutputCopy:
      services.CopyOutput();
      event.Skip();
      return;
    case kDefaultCmdOutputCopySelected:
      services.CopySelectedOutput();
      event.Skip();
      return;
    case kDefaultCmdOutputClear:
      services.ClearOutput();
      event.Skip();
      return;
    case ID_CFGMENU_SHOWALL: {
      // Only direct children that are wxToolBar objects and known to the pane manager are shown;
      // other panes keep their state. The layout is updated once, after the loop.
      for (wxWindow* child : GetChildren()) {
        if (!wxDynamicCast(child, wxToolBar)) continue;
        wxAuiPaneInfo& pane = aui_.GetPane(child);
        if (pane.IsOk()) pane.Show();
      }
      aui_.Update();
      event.Skip();
      return;
    }
    case ID_CFGTOOLBAR_CUSTOMIZE: {
      wxMenuItem* item = SourceMenuItem(event, id);
      // As with hiding a pane, the help text names the toolbar. The name is empty when the event
      // did not come from a menu.
      services.CustomizeToolbar(item ? item->GetHelp() : wxString());
      aui_.Update();
      Refresh();
      return;
    }
    case ID_TOGGLE_VIEW:
      ToggleFocusBetweenDocumentAndPanes();
      return;
    default:
      event.Skip();
      return;
  }
}

// Gives null when the event was not sent by a menu, as with a toolbar button, or when the menu has
// no such item. Callers must test for it.
wxMenuItem* qmMain::SourceMenuItem(wxCommandEvent& event, int id) {
  auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
  return menu ? menu->FindItem(id) : nullptr;
}

void qmMain::SetActiveClipboardFromMenu(wxCommandEvent& event) {
  wxMenuBar* bar = GetMenuBar();
  const int index = bar ? bar->FindMenu(_("Edit")) : wxNOT_FOUND;
  // Without an Edit menu the clipboard is not switched at all; the event is only passed on.
  if (index == wxNOT_FOUND) {
    event.Skip();
    return;
  }
  wxMenu* edit = bar->GetMenu(static_cast<size_t>(index));
  // The old marks are removed first, so that the chosen clipboard ends up as the checked one.
  // Check() is only valid on a checkable item.
  UnselectClipboards(edit);
  if (wxMenuItem* item = edit->FindItem(event.GetId()); item && item->IsCheckable()) item->Check(true);
  qmDefaultCommandServices& services = GetDefaultCommandServices();
  // Clipboards are numbered from ID_CLIPBOARD_NORMAL, which makes the normal one number 0.
  services.SetActiveClipboard(event.GetId() - ID_CLIPBOARD_NORMAL);
  qmDocManager* manager = GetDocManager();
  services.UpdateStatusBar(manager ? manager->GetCurrentView() : nullptr);
  event.Skip();
}

// With the focus outside the document it goes back to the document's frame; otherwise it moves to
// the workspace notebook and on to the control of the selected page. Nothing happens without a
// current view.
void qmMain::ToggleFocusBetweenDocumentAndPanes() {
  qmDocManager* manager = GetDocManager();
  wxView* view = manager ? manager->GetCurrentView() : nullptr;
  if (!view) return;
  if (!DefaultCommandViewHasFocus(view)) {
    if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetFrame())) frame->Activate();
    return;
  }
  korThemes::korAuiNotebook* notebook = GetWorkspace();
  if (!notebook) return;
  // The notebook gets the focus first and keeps it when no control is found for the page below.
  notebook->SetFocus();
  const int selected = notebook->GetSelection();
  if (selected == wxNOT_FOUND) return;
  const wxString title = notebook->GetPageText(static_cast<size_t>(selected));
  wxWindow* page = notebook->GetPage(static_cast<size_t>(selected));
  qmDefaultCommandServices& services = GetDefaultCommandServices();
  wxWindow* target = nullptr;
  if (title == _("Project")) {
    wxTreeCtrl* tree = services.ProjectTree();
    const wxTreeItemId root = tree ? tree->GetRootItem() : wxTreeItemId();
    // A tree without a root is not focused. If nothing is selected the root is, so the tree has a
    // selected item when the focus arrives.
    if (root.IsOk()) {
      wxArrayTreeItemIds chosen;
      if (tree->GetSelections(chosen) == 0) tree->SelectItem(root);
      target = tree;
    }
  } else if (title == _("Open")) {
    // The page itself takes the focus when the service has no control to offer.
    target = services.OpenFilesList() ? services.OpenFilesList() : page;
  } else if (title == _("Places")) {
    target = services.PlacesPanel() ? services.PlacesPanel() : page;
  } else if (title == _("Lists")) {
    target = services.FavoritesList() ? services.FavoritesList() : page;
  }
  if (target) target->SetFocus();
}

void qmMain::SetMainToolBarLabels(int mode) {
  qmConfig::Instance()->toolbarIconTextState = mode;
  qmDefaultCommandServices& services = GetDefaultCommandServices();
  wxAuiPaneInfo& pane = aui_.GetPane(mainToolBarName);
  if (!pane.IsOk() || !pane.window) {
    services.CreateMainToolBar(mode);
    return;
  }
  // Visibility is read before the toolbar is made again, because that call may replace the pane.
  // For the same reason the pane is looked up anew afterwards instead of using the old reference.
  const bool shown = pane.IsShown();
  services.CreateMainToolBar(mode);
  // A toolbar the user had hidden is not brought back by a change of its labels.
  if (!shown) return;
  wxAuiPaneInfo& again = aui_.GetPane(mainToolBarName);
  if (again.IsOk() && again.window) again.Show();
  aui_.Update();
}

void qmMain::RunScriptOfId(wxCommandEvent& event) {
  qmDefaultCommandServices& services = GetDefaultCommandServices();
  const wxArrayString& uids = qmConfig::Instance()->scriptUID;
  for (size_t i = 0; i < uids.size(); ++i) {
    const int row = static_cast<int>(i);
    // RunScriptFromList takes no row and works from the list's selection, so the rows passed on
    // the way are unselected. If the second entry matches, rows 0 and 1 are cleared, then row 1 is
    // selected and run.
    services.SelectScript(row, false);
    if (wxAtoi(uids[i]) == event.GetId()) {
      services.SelectScript(row, true);
      services.RunScriptFromList();
      return;
    }
  }
  // No stored id matched: every row is now unselected, and the command is left to the entries
  // behind.
  event.Skip();
}
