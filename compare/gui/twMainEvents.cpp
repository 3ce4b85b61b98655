// The main window's event table: every menu item, toolbar button, accelerator and posted
// request of the program comes through it. Specific entries come first; the catch-alls
// OnMenuCommand and OnUpdateDefaultCommand are the last of their kind, so that no menu command
// leaves the window for the application object. Also the update rules applied to the items,
// the filter that lets a focused modeless dialog use the clipboard and close commands, and the
// session, mode and small window commands.
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/translation.h>

#include "AuiManager.h"
#include "CTextModes.h"
#include "ThemableControl.h"
#include "ThemeLibrary.h"
#include "ToolbarManager.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "dlgAbout.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twEvents.h"
#include "twGoButton.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twxComboBox.h"
#include "twUpdateRules.h"
#include "twWindowCommands.h"
#include "twxAuiToolBar.h"
#include "twxTextCompareFrm.h"

namespace {


twAppHelpers* CompareApp() { return twAppHelpers::Current(); }

// The top-level dialog that holds the keyboard focus, if any.
wxDialog* FocusedDialog() {
  wxWindow* focus = wxWindow::FindFocus();
  return focus ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(focus)) : nullptr;
}

// The text field (a path box) that holds the keyboard focus, if any.
wxTextEntry* FocusedTextEntry() { return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()); }

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TwinlensXFrame, kor::AuiMDIParentFrame)
  EVT_CLOSE(TwinlensXFrame::OnCloseWindow)
  EVT_ACTIVATE(TwinlensXFrame::OnActivate)
  // New sessions and compare modes.
  EVT_MENU(ID_NEW_SESSION, TwinlensXFrame::OnNewSession)
  EVT_MENU(ID_SESSION_NEW_SESSION_TEXT_MODE, TwinlensXFrame::OnNewTextSessionCommand)
  EVT_MENU(ID_MODE_TEXT_MODE, TwinlensXFrame::OnTextMode)
  EVT_MENU(ID_MODE_TEXT_MODE_POP, TwinlensXFrame::OnTextMode)
  EVT_MENU_RANGE(ID_MODE_TEXT_MODE_THREE_WAY, ID_MODE_FOLDER_THREE_WAY, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_MODE_TEXT_MODE_THREE_WAY_POP, ID_MODE_FOLDER_SYNC_3_2_POP, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_TOOLBAR_TEXT_MODES_POP_UP, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_TOOLBAR_FOLDER_SYNC_MODES_POP_UP, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_TOOLBAR_BINARY_MODES_POP_UP, TwinlensXFrame::OnNewBinarySessionPopUp)
  EVT_MENU(ID_TOOLBAR_FOLDER_MODES_POP_UP, TwinlensXFrame::OnNewFolderSessionPopUp)
  EVT_MENU(KOR_SYNC_FOLDERS_MODE, TwinlensXFrame::OnNothingToDo)
  // File.
  EVT_MENU(ID_FILE_OPEN_FIRST, TwinlensXFrame::OnOpenFirst)
  EVT_MENU(ID_FILE_OPEN_SECOND, TwinlensXFrame::OnOpenSecond)
  EVT_MENU(ID_FILE_CLOSE_ACTIVE_FILE, TwinlensXFrame::OnFileClose)
  EVT_MENU(wxID_EXIT, TwinlensXFrame::OnExit)
  EVT_MENU(ID_FILE_EXIT, TwinlensXFrame::OnExit)
  EVT_MENU(ID_FILE_OPEN_THIRD, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_FILE_SAVE_AS, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_FILE_FAVORITES, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_FILE_SAVE_CHANGES, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_FILE_SAVE_RESULT, TwinlensXFrame::OnSaveResult)
  EVT_MENU(ID_FILE_FIND_DUPLICATES, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(KOR_FTP_BROWSE, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(KOR_FTP_OPEN, KOR_FTP_ACCOUNT, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_FILE_PRINT_PREVIEW, TwinlensXFrame::OnPrintPreview)
  EVT_MENU(ID_FILE_PREVIEW_FIRST, TwinlensXFrame::OnPreviewSide)
  EVT_MENU(ID_FILE_PREVIEW_SECOND, TwinlensXFrame::OnPreviewSide)
  EVT_MENU(ID_FILE_PREVIEW_THIRD, TwinlensXFrame::OnPreviewSide)
  EVT_MENU(ID_FILE_PRINT_RESULT, TwinlensXFrame::OnPrintResult)
  EVT_MENU(ID_FILE_PRINT_FIRST, TwinlensXFrame::OnPrintSide)
  EVT_MENU(ID_FILE_PRINT_SECOND, TwinlensXFrame::OnPrintSide)
  EVT_MENU(ID_FILE_PRINT_THIRD, TwinlensXFrame::OnPrintSide)
  EVT_MENU(ID_FILE_PRINT_SETUP_CONFIG, TwinlensXFrame::OnPrintSetupConfig)
  // Edit.
  EVT_MENU(ID_EDIT_NEXT_DIFFERENCE, TwinlensXFrame::OnNextDifference)
  EVT_MENU(ID_EDIT_PREVIOUS_DIFFERENCE, TwinlensXFrame::OnPreviousDifference)
  EVT_MENU(ID_EDIT_NEXT_DIFFERENCE_CHARACTERS, TwinlensXFrame::OnNextDifferenceCharacters)
  EVT_MENU(ID_EDIT_PREVIOUS_DIFFERENCE_CHARACTERS, TwinlensXFrame::OnPreviousDifferenceCharacters)
  EVT_MENU(ID_EDIT_FIND, TwinlensXFrame::OnEditFind)
  EVT_MENU(ID_EDIT_GO_TO_LINE_COLUMN, TwinlensXFrame::OnGoToLineColumn)
  EVT_MENU(ID_EDIT_SELECTALL, TwinlensXFrame::OnSelectAll)
  EVT_MENU(ID_EDIT_PREFERENCES, TwinlensXFrame::OnPreferences)
  EVT_MENU(ID_EDIT_CUT, TwinlensXFrame::OnTextFieldCommand)
  EVT_MENU(ID_EDIT_COPY, TwinlensXFrame::OnTextFieldCommand)
  EVT_MENU(ID_EDIT_PASTE, TwinlensXFrame::OnTextFieldCommand)
  EVT_MENU(ID_MERGE_UNDO, TwinlensXFrame::OnTextFieldCommand)
  EVT_MENU(ID_EDIT_DELETE_LINE_SELECTED, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_EDIT_DELETE_FILE_FOLDER_SELECTED, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_EDIT_BOOKMARKS, ID_EDIT_DELETE_BOOKMARK, TwinlensXFrame::OnNothingToDo)
  // View and session.
  EVT_MENU(ID_VIEW_ALL, TwinlensXFrame::OnAll)
  EVT_MENU(ID_VIEW_DIFFERENCES, TwinlensXFrame::OnDifferences)
  EVT_MENU(ID_VIEW_MATCHING, TwinlensXFrame::OnMatching)
  EVT_MENU(ID_VIEW_CENTER_ON_DIFFERENCES, TwinlensXFrame::OnCenterOnDifferences)
  EVT_MENU(ID_VIEW_OUTPUT_WINDOW, TwinlensXFrame::OnOutputWindow)
  EVT_MENU(ID_VIEW_WORKSPACE_MANAGER, TwinlensXFrame::OnWorkspaceManager)
  EVT_MENU(ID_VIEW_LINE_NUMBERS, TwinlensXFrame::OnLineNumbers)
  EVT_MENU(ID_VIEW_ACTIVE_LINE_WINDOW, TwinlensXFrame::OnActiveLineWindow)
  EVT_MENU(ID_VIEW_TOGGLE_WORD_WRAP, TwinlensXFrame::OnToggleWordWrap)
  EVT_MENU(ID_VIEW_SYNCHRONIZE, TwinlensXFrame::OnSynchronize)
  EVT_MENU(ID_VIEW_REFRESH, TwinlensXFrame::OnRefreshCmd)
  EVT_COMMAND(wxID_ANY, twxEVT_VIEW_REFRESH, TwinlensXFrame::OnRefreshCmd)
  EVT_MENU(ID_VIEW_GO, TwinlensXFrame::OnGo)
  EVT_MENU(ID_VIEW_SPACES_TABS, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_VIEW_LINE_TERMINATORS, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_VIEW_PREVIEW_FILE, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_VIEW_RELATIONAL_LINES_MODE, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_VIEW_LEGEND_AND_FILTERS, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_SESSION_CLOSE_ACTIVE_SESSION, TwinlensXFrame::OnCloseActiveSession)
  EVT_MENU(ID_SESSION_CLOSE_ALL_SESSIONS, TwinlensXFrame::OnCloseAllSessions)
  EVT_MENU(ID_SESSION_CLOSE_ALL_EXCEPT_THIS, TwinlensXFrame::OnCloseAllExceptThis)
  // Options.
  EVT_MENU(ID_OPTIONS_SET_FILTER, TwinlensXFrame::OnPassOn)
  EVT_MENU_RANGE(ID_OPTIONS_COMPARE_COLUMN_RANGES, ID_OPTIONS_SPECIFY_EXTENSIONS, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_OPTIONS_FILE_IGNORE_BLANK_LINES, ID_OPTIONS_IGNORE_LINE_TERMINATORS, TwinlensXFrame::OnIgnoreOptionToggle)
  EVT_MENU_RANGE(ID_OPTIONS_DECIMAL_OFFSET, ID_OPTIONS_IGNORE_TIMESTAMP_DIFFERENCE, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_OPTIONS_MARK, ID_OPTIONS_SHOW_HIDDEN, TwinlensXFrame::OnNothingToDo)
  // Merge: a folder session's merges refuse a compressed target; the rest does nothing here.
  EVT_MENU_RANGE(ID_MERGE_FIRST_TO_SECOND, ID_MERGE_THIRD_TO_SECOND, TwinlensXFrame::OnMergeInto)
  EVT_MENU_RANGE(ID_MERGE_FIRST_TO_THIRD, ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND, TwinlensXFrame::OnMergeInto)
  EVT_MENU_RANGE(ID_MERGE_LINE_MODE_MERGE, ID_MERGE_SECOND_FIRST_TO_AFTER, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_MERGE_FIRST_TO_THIRD, ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_MERGE_UNDO_ALL_CHANGES, ID_MERGE_ACCEPT_ALL_FROM_RIGHT_FRAME, TwinlensXFrame::OnNothingToDo)
  // Window.
  EVT_MENU(ID_WINDOW_VERTICAL_LAYOUT, TwinlensXFrame::OnVerticalLayout)
  EVT_MENU(ID_WINDOW_HORIZONTAL_LAYOUT, TwinlensXFrame::OnHorizontalLayout)
  EVT_MENU(ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL, TwinlensXFrame::OnSynchornizedVerticalScroll)
  EVT_MENU(ID_WINDOW_SYNCHORNIZED_HORIZONTAL_SCROLL, TwinlensXFrame::OnSynchornizedHorizontalScroll)
  EVT_MENU(ID_WINDOW_SYNCHORNIZED_BOTTOM_SCROLL, TwinlensXFrame::OnSynchornizedBottomScroll)
  EVT_MENU(ID_WINDOW_NEXT_SESSION_TAB, TwinlensXFrame::OnNextSessionTab)
  EVT_MENU(ID_WINDOW_PREVIOUS_SESSION_TAB, TwinlensXFrame::OnPreviousSessionTab)
  EVT_MENU_RANGE(ID_WINDOW_MAXIMIZE_FIRST_PANE, ID_WINDOW_MAXIMIZE_THIRD_PANE, TwinlensXFrame::OnMaximizePane)
  // Help.
  EVT_MENU(ID_HELP_ABOUT_LITE, TwinlensXFrame::OnAbout)
  EVT_MENU(ID_HELP_ONLINE, TwinlensXFrame::OnOnlineHelp)
  EVT_MENU(kTwHelpIndexCommand, TwinlensXFrame::OnIndex)
  EVT_MENU(ID_VIEW_TOGGLE_BROWSER_VIEW_TBAR, TwinlensXFrame::OnToggleBrowserViewTBar)
  EVT_MENU(ID_VIEW_SHOW_FILE_IN_BROWSER, TwinlensXFrame::OnOpenFileInBrowser)
  EVT_MENU(ID_HELP_USER_FORUMS_SUPPORT, TwinlensXFrame::OnUserForumsSupport)
  EVT_MENU(ID_HELP_CHECK_FOR_UPDATES, TwinlensXFrame::OnCheckForUpdates)
  // Other commands.
  EVT_MENU(ID_NOGRP_CREATE_AND_BACKUP_FILES, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_NOGRP_PARENT_DIRECTORY, TwinlensXFrame::OnNothingToDo)
  EVT_MENU_RANGE(ID_NOGRP_BASIC_SIZE_AND_DATE, ID_NOGRP_SMART_FOLDER_COMPARE, TwinlensXFrame::OnPassOn)
  EVT_MENU(ID_NOGRP_RECURSIVE_FOLDER_COMPARE, TwinlensXFrame::OnPassOn)
  EVT_MENU(ID_NOGRP_SCALED_SCROLLABLE, TwinlensXFrame::OnScaledScrollable)
  EVT_MENU(ID_NOGRP_STOP_COMPARE, TwinlensXFrame::OnStopCompare)
  EVT_MENU(ID_NOGRP_RESET_COLUMN_WIDTH, TwinlensXFrame::OnResetColumnWidth)
  EVT_MENU(ID_NOGRP_SAVE_RESULT_IN_UNICODE, TwinlensXFrame::OnSaveResultInUnicode)
  EVT_MENU_RANGE(30600, 30604, TwinlensXFrame::OnNothingToDo)
  // Toolbars and themes.
  EVT_TOOL_RCLICKED(wxID_ANY, TwinlensXFrame::OnNothingToDo)
  EVT_MENU(ID_CFGMENU_SHOWALL, TwinlensXFrame::OnShowAllToolbars)
  EVT_MENU(ID_VIEW_TOOLBAR_SHOWALLTOOLBARS, TwinlensXFrame::OnShowAllToolbars)
  EVT_MENU(ID_TOOLBAR_SMALL_SIZE, TwinlensXFrame::OnSmallIcons)
  EVT_MENU(ID_VIEW_TOOLBAR_SMALL_SIZE, TwinlensXFrame::OnSmallIcons)
  EVT_MENU(ID_TOOLBAR_LARGE_SIZE, TwinlensXFrame::OnLargeIcons)
  EVT_MENU(ID_VIEW_TOOLBAR_LARGE_SIZE, TwinlensXFrame::OnLargeIcons)
  EVT_MENU_RANGE(ID_VIEW_TOOLBAR1, 30800, TwinlensXFrame::OnShowHideToolbar)
  EVT_MENU_RANGE(ID_VIEW_THEMES_FIRST_THEME, ID_VIEW_THEMES_LAST_THEME, TwinlensXFrame::OnChooseTheme)
  EVT_MENU_RANGE(ID_VIEW_TBB_ICON_TEXT, ID_VIEW_TBB_TEXT_ONLY, TwinlensXFrame::OnButtonStyle)
  // Update rules of their own.
  EVT_UPDATE_UI_RANGE(ID_VIEW_SHOW_FILE_IN_BROWSER1, ID_VIEW_SHOW_FILE_IN_BROWSER3, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(ID_VIEW_SHOW_FILE_IN_BROWSER, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(ID_VIEW_TOGGLE_BROWSER_VIEW_TBAR, TwinlensXFrame::OnUpdateToggleBrowserTBar)
  EVT_UPDATE_UI(ID_NOGRP_RECURSIVE_FOLDER_COMPARE, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(ID_VIEW_TOOLBAR_SHOWALLTOOLBARS, TwinlensXFrame::OnUpdateShowAllToolBars)
  EVT_UPDATE_UI_RANGE(ID_VIEW_TOOLBAR1, 30800, TwinlensXFrame::OnUpdateToolbarsMenu)
  EVT_UPDATE_UI_RANGE(ID_VIEW_THEMES_FIRST_THEME, ID_VIEW_THEMES_LAST_THEME, TwinlensXFrame::OnUpdateUITheme)
  EVT_UPDATE_UI(ID_VIEW_TOOLBAR_SMALL_SIZE, TwinlensXFrame::OnUpdateIconSize)
  EVT_UPDATE_UI(ID_VIEW_TOOLBAR_LARGE_SIZE, TwinlensXFrame::OnUpdateIconSize)
  EVT_UPDATE_UI_RANGE(ID_VIEW_TBB_ICON_TEXT, ID_VIEW_TBB_TEXT_ONLY, TwinlensXFrame::OnUpdateButtonStyle)
  EVT_UPDATE_UI_RANGE(ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL, ID_WINDOW_SYNCHORNIZED_BOTTOM_SCROLL, TwinlensXFrame::OnUpdateSynchronizedScroll)
  EVT_UPDATE_UI(KOR_FTP_BROWSE, TwinlensXFrame::OnUpdateUnlessLocked)
  EVT_UPDATE_UI(KOR_FTP_ACCOUNT, TwinlensXFrame::OnUpdateUnlessLocked)
  EVT_UPDATE_UI(ID_HELP_CHECK_FOR_UPDATES, TwinlensXFrame::OnUpdateUnlessLocked)
  EVT_UPDATE_UI_RANGE(KOR_FTP_OPEN, KOR_FTP_SAVE, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(12027, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(12030, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(12033, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI_RANGE(ID_VIEW_TOGGLE_BROWSER_VIEW1, ID_VIEW_TOGGLE_BROWSER_VIEW3, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI(ID_TOOLBAR_TEXT_MODES_POP_UP, TwinlensXFrame::OnUpdateNewTextModeSessionPopup)
  EVT_UPDATE_UI_RANGE(ID_TOOLBAR_BINARY_MODES_POP_UP, ID_TOOLBAR_FOLDER_SYNC_MODES_POP_UP, TwinlensXFrame::OnUpdateDisable)
  EVT_UPDATE_UI_RANGE(ID_MODE_FOLDER_SYNC_1_2_POP, ID_MODE_FOLDER_SYNC_3_2_POP, TwinlensXFrame::OnUpdateFolderSyncPopup)
  // Catch-alls, last of their kind.
  EVT_MENU(wxID_ANY, TwinlensXFrame::OnMenuCommand)
  EVT_UPDATE_UI(wxID_ANY, TwinlensXFrame::OnUpdateDefaultCommand)
  // Posted requests.
  EVT_COMMAND(wxID_ANY, twxEVT_UPDATE_MENU_AFTER_TAB_SWITCH, TwinlensXFrame::OnUpdateMenusForTabSwitch)
wxEND_EVENT_TABLE()
// clang-format on

// ---- The event filter ----

bool TwinlensXFrame::ProcessEvent(wxEvent& event) {
  // A menu item's update is the application object's to answer before the window's rules (it
  // enables Preferences, which the window's rule disables for its toolbar tool).
  if (event.GetEventType() == wxEVT_UPDATE_UI && wxDynamicCast(event.GetEventObject(), wxMenu) && wxTheApp &&
      wxTheApp->ProcessEventLocally(event))
    return true;
  if (m_bWindowActive) return kor::AuiMDIParentFrame::ProcessEvent(event);
  // Another window (a modeless dialog) has the focus.
  const int id = event.GetId();
  if (event.GetEventType() == wxEVT_UPDATE_UI) {
    const bool dialogCommand = id >= 30001 && id <= 30823 && FocusedDialog();
    if ((id >= wxID_OPEN && id <= wxID_REVERT) || id == wxID_CLOSE_ALL || id == wxID_FIND ||
        id == wxID_REPLACE || dialogCommand) {
      static_cast<wxUpdateUIEvent&>(event).Enable(false);
      return true;
    }
  }
  switch (id) {
    case wxID_CUT:
    case wxID_COPY:
    case wxID_PASTE:
    case wxID_SELECTALL:
    case ID_EDIT_PASTE:
      return false;  // the focused window keeps its own handling
    case wxID_CLOSE:
      if (wxDialog* dialog = FocusedDialog()) return dialog->GetEventHandler()->ProcessEvent(event);
      return true;
    default:
      return kor::AuiMDIParentFrame::ProcessEvent(event);
  }
}

bool TwinlensXFrame::TryBefore(wxEvent& event) { return wxFrame::TryBefore(event); }

// ---- Update rules ----

const TwinlensXFrame::PaneNames& TwinlensXFrame::UpdatePaneNames() const {
  const wxTranslations* now = wxTranslations::Get();
  if (m_paneNames.known && m_paneNames.source == now) return m_paneNames;
  static const wxString kPlaces(wxTRANSLATE("Places & Sessions"));
  m_paneNames.output = OutputPaneName();
  m_paneNames.places = wxGetTranslation(kPlaces);
  m_paneNames.source = now;
  m_paneNames.known = true;
  return m_paneNames;
}

twUpdateState TwinlensXFrame::TakeUpdateState() const {
  twUpdateState s;
  s.notebookPages = GetNotebook() ? static_cast<int>(GetNotebook()->GetPageCount()) : 0;
  const PaneNames& names = UpdatePaneNames();
  const wxAuiPaneInfo& output = m_pAuiManager->GetPane(names.output);
  s.outputShown = output.IsOk() && output.IsShown();
  const wxAuiPaneInfo& places = m_pAuiManager->GetPane(names.places);
  s.workspaceShown = places.IsOk() && places.IsShown();
  if (twAppHelpers* app = CompareApp()) s.saveResultInUnicode = app->m_bSaveResultInUnicode != 0;
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return s;
  s.session = true;
  s.closing = tab->IsClosingSession();
  s.running = tab->GetRun() && tab->GetRun()->IsRunning();
  s.commandsEnabled = tab->m_bCommandsEnabled != 0;
  s.goState = tab->GetGoState();
  s.goNext = tab->IsGotoNextEnabled();
  s.goPrev = tab->IsGotoPrevEnabled();
  s.maximised[0] = tab->m_bMaximized[0] != 0;
  s.maximised[1] = tab->m_bMaximized[1] != 0;
  s.maximised[2] = tab->m_bMaximized[2] != 0;
  s.vertical = tab->GetVerticalMode() != 0;
  s.compared = tab->m_nCompareRequest != 0;
  twSessionDetails* d = tab->GetSessionDetails();
  if (!d) return s;
  s.details = true;
  s.mode = d->GetCompareMode();
  s.showMode = d->m_nShowMode;
  s.navigationBlocked = d->m_bNavigationBlocked != 0;
  s.pathSet[0] = d->m_bPath1Given != 0;
  s.pathSet[1] = d->m_bPath2Given != 0;
  s.pathSet[2] = d->m_bPath3Given != 0;
  s.pathText[0] = !d->m_szFileName1.empty();
  s.pathText[1] = !d->m_szFileName2.empty();
  s.pathText[2] = !d->m_szFileName3.empty();
  s.sideFile[0] = !tab->GetTextFile1().empty();
  s.sideFile[1] = !tab->GetTextFile2().empty();
  s.sideFile[2] = !tab->GetTextFile3().empty();
  s.fileCount = d->m_nFileCount == 3 ? 3 : 2;
  s.lineNumbers = d->m_bShowLineNumbers != 0;
  const stTMSIgnoreOptions& o = d->m_IgnoreOptions;
  s.ignore[0] = o.m_bBlankLines != 0;
  s.ignore[1] = o.m_bSpaces != 0;
  s.ignore[2] = o.m_bCase != 0;
  s.ignore[3] = o.m_bLineTerminators != 0;
  s.goButtonActive = twGoButtonEnabled(s.goState, false);
  CTextModes* c = CTextModes::Of(tab);
  s.saversReady = c && c->OnUpdateSavers();
  s.printReady = OnUpdateFilePrintPreview();
  s.activeLineWindow = m_nActiveLineWindow != 0;
  return s;
}

void TwinlensXFrame::SetMirrorToggle(int id, bool on) {
  if (m_pToolbarManager) m_pToolbarManager->SetToggledBitmap(id, on);
}

void TwinlensXFrame::OnUpdateDefaultCommand(wxUpdateUIEvent& event) {
  if (event.GetId() == kTwStatusBarId) UpdateStatusBar(0);
  const twUpdateDecision d = twDecideUpdate(event.GetId(), TakeUpdateState());
  if (d.storeOutputShown) twConfig::Instance()->layoutAlwaysDisplayOutputWindow_ = d.check;
  event.Enable(d.enable);
  if (d.setCheck) {
    event.Check(d.check);
    if (d.mirror) SetMirrorToggle(event.GetId(), d.check);
  }
  event.Skip(!d.handled);
}

void TwinlensXFrame::OnUpdateDisable(wxUpdateUIEvent& event) {
  event.Enable(false);
  if (event.GetId() == ID_NOGRP_RECURSIVE_FOLDER_COMPARE ||
      (event.GetId() >= ID_VIEW_TOGGLE_BROWSER_VIEW1 && event.GetId() <= ID_VIEW_TOGGLE_BROWSER_VIEW3))
    event.Check(false);
}

void TwinlensXFrame::OnUpdateShowAllToolBars(wxUpdateUIEvent& event) {
  wxArrayString names;
  if (m_pToolbarManager) m_pToolbarManager->GetToolbarNames(names);
  event.Enable(!names.empty());
  event.Check(AllToolbarsShown());
}

void TwinlensXFrame::OnUpdateToolbarsMenu(wxUpdateUIEvent&) {
  wxMenuBar* bar = GetMenuBar();
  if (!m_pToolbarManager || !bar) return;
  const int at = bar->FindMenu(_("&View"));
  if (at == wxNOT_FOUND) return;
  const int toolbarsId = bar->GetMenu(static_cast<size_t>(at))->FindItem(_("&Toolbars"));
  if (toolbarsId == wxNOT_FOUND || !bar->FindItem(toolbarsId)) return;
  wxMenu* holder = nullptr;
  if (!bar->FindItem(ID_VIEW_TOOLBAR1, &holder) || !holder) return;
  wxArrayString names;
  m_pToolbarManager->GetToolbarNames(names);
  const wxMenuItemList items = holder->GetMenuItems();
  for (wxMenuItem* item : items) {
    if (!item) break;
    if (names.empty()) {
      item->Enable(false);
      continue;
    }
    item->Enable(true);
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(item->GetItemLabelText());
    if (pane.IsOk() && pane.window && item->IsCheckable()) item->Check(pane.IsShown());
  }
}

void TwinlensXFrame::OnUpdateUITheme(wxUpdateUIEvent& event) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  bool current = false;
  if (library) {
    auto it = library->begin();
    for (int n = event.GetId() - ID_VIEW_THEMES_FIRST_THEME; n > 0 && it != library->end(); --n) ++it;
    current = it != library->end() && it == library->GetCurrentIterator();
  }
  event.Check(current);
}

void TwinlensXFrame::OnUpdateIconSize(wxUpdateUIEvent& event) {
  if (!m_pToolbarManager) return;
  const int large = m_pToolbarManager->GetDisplayMode() == 1 ? 1 : 0;
  event.Check((event.GetId() == ID_VIEW_TOOLBAR_LARGE_SIZE) == (large == 1));
}

void TwinlensXFrame::OnUpdateButtonStyle(wxUpdateUIEvent& event) {
  static const int kStateOf[] = {3, 1, 2};  // icons and text, icons only, text only
  event.Enable(true);
  event.Check(twConfig::Instance()->mainToolbarState_ == kStateOf[event.GetId() - ID_VIEW_TBB_ICON_TEXT]);
}

void TwinlensXFrame::OnUpdateSynchronizedScroll(wxUpdateUIEvent& event) {
  const bool session = GetActiveSessionTab() != nullptr;
  bool checked = false;
  if (event.GetId() == ID_WINDOW_SYNCHORNIZED_BOTTOM_SCROLL) {
    event.Enable(false);
  } else {
    event.Enable(session);
    const int on = event.GetId() == ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL ? m_nVerticalScrollSynch
                                                                            : m_nHorizontalScrollSynch;
    checked = session && on != 0;
  }
  event.Check(checked);
  SetMirrorToggle(event.GetId(), checked);
}

void TwinlensXFrame::OnUpdateUnlessLocked(wxUpdateUIEvent& event) {
  const twConfig* config = twConfig::Instance();
  event.Enable(event.GetId() == ID_HELP_CHECK_FOR_UPDATES ? !config->lockUpdates_ : !config->lockFTP_);
}

void TwinlensXFrame::OnUpdateNewTextModeSessionPopup(wxUpdateUIEvent& event) {
  event.Enable(GetActiveSessionTab() != nullptr);
}

void TwinlensXFrame::OnUpdateFolderSyncPopup(wxUpdateUIEvent& event) {
  // With no session open the items keep whatever state they had.
  if (GetActiveSessionTab()) event.Enable(false);
}

void TwinlensXFrame::OnUpdateMenusForTabSwitch(wxCommandEvent&) {
  if (twMDIChildFrame* tab = GetActiveSessionTab()) UpdateCompareModePage(tab->GetCompareMode());
}

// ---- Session and mode commands ----

void TwinlensXFrame::OnNewSession(wxCommandEvent&) { ShowNewSessionPopup(); }

void TwinlensXFrame::OnTextMode(wxCommandEvent&) {
  kor::AuiNotebook* notebook = GetNotebook();
  if (!notebook || notebook->GetPageCount() == 0) return;
  const int page = notebook->GetSelection();
  auto* tab = page == wxNOT_FOUND ? nullptr : dynamic_cast<twMDIChildFrame*>(notebook->GetPage(static_cast<size_t>(page)));
  if (!tab) return;
  if (CTextModes* c = CTextModes::Of(tab)) {
    if (twxComboBox* combo = c->GetFileCombo(1)) {
      combo->ChangeValue(combo->GetValue());
      combo->SetFocus();
    }
  }
  UpdateCompareModePage(3);
}

void TwinlensXFrame::OnOpenFirst(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  CTextModes* c = tab && tab->IsTSModes(0) ? CTextModes::Of(tab) : nullptr;
  if (twxTextCompareFrm* frame = c ? c->GetFrame(1) : nullptr) frame->OpenFileDialog();
}

void TwinlensXFrame::OnOpenSecond(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  CTextModes* c = tab && tab->IsTSModes(0) ? CTextModes::Of(tab) : nullptr;
  if (twxTextCompareFrm* frame = c ? c->GetFrame(2) : nullptr) frame->OpenFileDialog();
}

void TwinlensXFrame::OnGo(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab || GetNotebook()->GetPageCount() == 0) return;
  // The session's Go button decides: go, refresh or abort by its state.
  wxCommandEvent click(wxEVT_TOOL, kTwGoToolId);
  tab->GetEventHandler()->ProcessEvent(click);
}

void TwinlensXFrame::OnRefreshCmd(wxCommandEvent& event) {
  OnGo(event);
  event.Skip(GetNotebook()->GetPageCount() == 0);
}

void TwinlensXFrame::OnSynchronize(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab || !tab->IsTSModes(0)) return;
  CTextModes* c = CTextModes::Of(tab);
  if (twSessionPaneHost* host = c ? c->GetPaneHost() : nullptr) host->Panes().OnSync();
}

void TwinlensXFrame::OnNextSessionTab(wxCommandEvent&) { ActivateNext(); }
void TwinlensXFrame::OnPreviousSessionTab(wxCommandEvent&) { ActivatePrevious(); }

// ---- Clipboard keys in a path box ----
// The accelerators of Cut, Copy, Paste and Undo are the keys a text field uses: with a path box
// focused they act on it; otherwise they pass on.

void TwinlensXFrame::OnTextFieldCommand(wxCommandEvent& event) {
  wxTextEntry* entry = FocusedTextEntry();
  if (!entry) return event.Skip();
  switch (event.GetId()) {
    case ID_EDIT_CUT:
      if (entry->CanCut()) entry->Cut();
      break;
    case ID_EDIT_COPY:
      if (entry->CanCopy()) entry->Copy();
      break;
    case ID_EDIT_PASTE:
      if (entry->CanPaste()) entry->Paste();
      break;
    default:
      if (entry->CanUndo()) entry->Undo();
      break;
  }
}

// ---- Pane layout, view switches and small commands ----

void TwinlensXFrame::OnMaximizePane(wxCommandEvent& event) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return;
  const int n = event.GetId() - ID_WINDOW_MAXIMIZE_FIRST_PANE;  // 0..2
  for (int other = 0; other < 3; ++other)
    if (other != n) tab->m_bMaximized[other] = 0;
  tab->m_bMaximized[n] = !tab->m_bMaximized[n];
  tab->MaximizeFrame(n + 1);
}

void TwinlensXFrame::OnScaledScrollable(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (tab && tab->IsTSModes(0)) tab->OnScalescroll(true);
}

void TwinlensXFrame::OnAbout(wxCommandEvent&) {
  dlgAbout about(this, 10397, _("About..."), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  about.ShowModal();
}


void TwinlensXFrame::OnSaveResult(wxCommandEvent&) {
  if (twMDIChildFrame* tab = GetActiveSessionTab()) tab->SaveResult(static_cast<unsigned>(tab->GetShowMode()));
}

void TwinlensXFrame::OnSaveResultInUnicode(wxCommandEvent& event) {
  if (twAppHelpers* app = CompareApp()) app->m_bSaveResultInUnicode = event.IsChecked() ? 1 : 0;
}


void TwinlensXFrame::OnResetColumnWidth(wxCommandEvent&) {
  twMDIChildFrame* tab = GetActiveSessionTab();
  if (!tab) return;
  twConfig::Instance()->resetColumnWidth_ = true;
  tab->Compare(0);
}


// ---- Toolbars and themes ----

void TwinlensXFrame::OnShowHideToolbar(wxCommandEvent& event) {
  wxMenuBar* bar = GetMenuBar();
  if (!m_pToolbarManager || !bar) return;
  const int at = bar->FindMenu(_("&View"));
  if (at == wxNOT_FOUND) return;
  const int toolbarsId = bar->GetMenu(static_cast<size_t>(at))->FindItem(_("&Toolbars"));
  if (toolbarsId == wxNOT_FOUND || !bar->FindItem(toolbarsId)) return;
  wxMenu* holder = nullptr;
  wxMenuItem* first = bar->FindItem(ID_VIEW_TOOLBAR1, &holder);
  if (!first || !holder) return;
  m_pFirstToolbarItem = first;
  wxString label;
  for (wxMenuItem* item : holder->GetMenuItems())
    if (item && item->GetId() == event.GetId()) label = item->GetItemLabelText();
  if (!label.empty()) m_pToolbarManager->ToggleHideShowToolbar(label);
}

void TwinlensXFrame::OnShowAllToolbars(wxCommandEvent&) {
  if (m_pToolbarManager) m_pToolbarManager->ShowAllToolbars(!AllToolbarsShown());
}

void TwinlensXFrame::OnSmallIcons(wxCommandEvent&) { ChangeToolbarImageSize(false); }
void TwinlensXFrame::OnLargeIcons(wxCommandEvent&) { ChangeToolbarImageSize(true); }

void TwinlensXFrame::ChangeToolbarImageSize(bool large) {
  if (!m_pToolbarManager) return;
  const int size = twToolbarImageSizeFor(large, twAppHelpers::GetScaleFactor());
  m_pToolbarManager->ChangeDisplayImageSize(static_cast<ImageSizeType>(size), false);
  m_pToolbarManager->RefreshAllToolbars();
}

void TwinlensXFrame::OnButtonStyle(wxCommandEvent& event) {
  static const int kStateOf[] = {3, 1, 2};  // icons and text, icons only, text only
  twConfig::Instance()->mainToolbarState_ = kStateOf[event.GetId() - ID_VIEW_TBB_ICON_TEXT];
  if (m_pToolbarManager) m_pToolbarManager->RefreshAllToolbars();
}

void TwinlensXFrame::OnChooseTheme(wxCommandEvent& event) {
  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr();
  const int n = twThemeIndexOfCommand(event.GetId());
  if (!library || n < 0) return;
  auto it = library->begin();
  for (int i = 0; i < n && it != library->end(); ++i) ++it;
  if (it == library->end()) return;
  library->SetCurrentIterator(it);
  ApplyNewTheme();
  twConfig::Instance()->selectedTheme_ = wxString::FromUTF8((*it)->name_);
}
