// The Preferences dialog's Apply: validating the pages, copying every control back into the
// settings, telling the parent window, and the updates of controls that depend on others.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>
#include <wx/listbook.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "wxTrimBoth.h"

namespace {

// A number field's text trimmed at both ends and read as a decimal number; false when the
// trimmed text is empty.
bool CfgEvtNumber(const wxTextCtrl* field, int& value) {
  wxString text = field->GetValue();
  wxTrimBoth(text);
  if (text.empty()) return false;
  value = static_cast<int>(std::strtol(text.utf8_str().data(), nullptr, 10));
  return true;
}

// A text setting trimmed at both ends, stored only when something is left.
void CfgEvtTrimmedText(const wxTextCtrl* field, wxString& setting) {
  wxString text = field->GetValue();
  wxTrimBoth(text);
  if (!text.empty()) setting = text;
}

// The special character: the first character of the trimmed text, in the system's 8-bit
// encoding above 127; 0 for an empty text.
unsigned char CfgEvtCaretChar(wxString text) {
  wxTrimBoth(text);
  if (text.empty()) return 0;
  const wxUniChar first = text[0];
  if (first.GetValue() <= 127) return static_cast<unsigned char>(first.GetValue());
  char narrow = 0;
  if (first.GetAsChar(&narrow)) return static_cast<unsigned char>(narrow);
  return 0;
}

}  // namespace

bool Configuration::ValidateAllPages() {
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return true;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree_->GetFirstChild(root, cookie); item.IsOk(); item = tree_->GetNextChild(root, cookie)) {
    auto* node = static_cast<qmTreeNode*>(tree_->GetItemData(item));
    if (!node || !node->notebook) continue;
    for (size_t p = 0; p < node->notebook->GetPageCount(); ++p) {
      wxWindow* page = node->notebook->GetPage(p);
      if (page->IsEnabled() && !page->Validate()) return false;
    }
  }
  return true;
}

void Configuration::WriteSettings() {
  qmConfig* c = config_;
  // Editor.
  c->largeFileBuffers = largeFileBuffers_->GetValue();
  c->useMemory = useMemory_->GetValue();
  c->allowZeros = allowZeros_->GetValue();
  c->printRestoreSettings = printRestore_->GetValue();
  c->escHidesOut = escHidesOut_->GetValue();
  c->groupedUndo = groupedUndo_->GetValue();
  c->autoSaveOnFocus = autoSaveOnFocus_->GetValue();
  c->allowLowAscii = allowLowAscii_->GetValue();
  c->bookmarkPrompt = bookmarkPrompt_->GetValue();
  c->bookmarkColumns = bookmarkColumns_->GetValue();
  c->saveBookmarks = saveBookmarks_->GetValue();
  c->indepentdentBookmarks = independentBookmarks_->GetValue();
  CfgEvtTrimmedText(lineColumnChar_, c->lineColumnChar);
  CfgEvtTrimmedText(leftDelims_, c->leftDelims);
  CfgEvtTrimmedText(rightDelims_, c->rightDelims);
  c->noDragDrop = noDragDrop_->GetValue();
  c->absoluteHome = absoluteHome_->GetValue();
  c->noLeftCursorToPrevLine = noLeftCursorToPrevLine_->GetValue();
  c->allowLineSelect = allowLineSelect_->GetValue();
  c->copyNoSelect = copyNoSelect_->GetValue();
  c->cursorOffSelection = cursorOffSelection_->GetValue();
  c->autoCopySelection = autoCopySelection_->GetValue();
  c->selectionOnFocus = selectionOnFocus_->GetValue();
  c->createNewFile = createNewFile_->GetValue();
  c->defaultUnicode = defaultUnicode_->GetValue();
  c->newFile = newFile_->GetValue();
  c->acIgnoreMembers = acIgnoreMembers_->GetValue();
  c->autoCompleteOn = autoCompleteOn_->GetValue();
  CfgEvtNumber(autoCompleteMinLen_, c->autoCompleteMinLen);
  c->autoCompleteCaseSensitive = autoCompleteCaseSensitive_->GetValue();
  c->autoCompletePrioritySort = autoCompletePrioritySort_->GetValue();

  // Search.
  c->frFIFUseActiveFilePath = fifUseActiveFilePath_->GetValue();
  c->doubleClickHighlightAll = doubleClickHighlightAll_->GetValue();
  c->persistentHighlightAll = persistentHighlightAll_->GetValue();
  c->frAllowRewind = allowRewind_->GetValue();
  c->frSelectWord = selectWord_->GetValue();
  c->frFindSelected = findSelected_->GetValue();
  c->frFocusToView = focusToView_->GetValue();
  c->frAutoBookmark = autoBookmark_->GetValue();
  c->frCaretChar = CfgEvtCaretChar(caretChar_->GetValue());
  c->frResetHighlightAll = resetHighlightAll_->GetValue();
  c->frResetListLines = resetListLines_->GetValue();
  c->frResetPreserveCase = resetPreserveCase_->GetValue();
  c->frResetMatchWord = resetMatchWord_->GetValue();
  c->frResetRegexSearch = resetRegexSearch_->GetValue();
  c->frSearchInColumn = searchInColumn_->GetValue();
  c->frResetMode = resetMode_->GetValue();
  bool* switches[4] = {&c->findOutHeader, &c->findOutFound, &c->findOutSummary, &c->findOutTotalSum};
  wxString* texts[4] = {&c->findOutHeaderString, &c->findOutFoundString, &c->findOutSummaryString,
                        &c->findOutTotalSumString};
  for (int row = 0; row < 4; ++row) {
    *switches[row] = outSwitches_[row]->GetValue();
    wxString text = outTexts_[row]->GetValue();
    *texts[row] = wxTrimBoth(text);
  }

  // File Handling.
  c->deleteBeforeSave = deleteBeforeSave_->GetValue();
  c->dontUseRename = dontUseRename_->GetValue();
  c->copyCreateFile = copyCreateFile_->GetValue();
  c->useDdeAssociations = useDdeAssociations_->GetValue();
  c->openFromExplorerAlsoLoadsFileList = openFromExplorer_->GetValue();
  c->skipFTPConnectClose = skipFTPConnectClose_->GetValue();
  c->checkShortName = checkShortName_->GetValue();
  c->defaultBackupDirectory = backupDir_->GetValue();
  c->versionBackupSave = backupOnSave_->GetValue();
  wxString format = backupFormat_->GetValue();
  ValidationBackup(format);
  c->versionBackupFormat = format;
  c->versionBackupAutoSave = backupOnAutoSave_->GetValue();
  c->versionBackupMax = backupMax_->GetValue();
  c->backupRemoteFilesOnSave = backupRemoteOnSave_->GetValue();
  c->backupRemoteFilesOnAutoSave = backupRemoteOnAutoSave_->GetValue();
  wxString formats;
  bool listed = false;
  for (unsigned int i = 0; i < backupFormat_->GetCount(); ++i) {
    formats << backupFormat_->GetString(i) << '|';
    if (backupFormat_->GetString(i).CmpNoCase(format) == 0) listed = true;
  }
  if (!listed) formats << format;
  c->backupFormats = formats;
  WriteEncodingSettings();
  // Toolbars / Menus, "Miscellaneous".
  c->mainProjectMenu = mainProjectMenu_->GetValue();
  c->fileListonFileMenu = fileListOnFileMenu_->GetValue();
  CfgEvtNumber(numRecentFiles_, c->numRecentFiles);
  c->clearHistoriesOnExit = clearHistoriesOnExit_->GetValue();
  c->saveLastEncoding = saveLastEncoding_->GetValue();
  c->deleteOriginalFileEncrypt = deleteOriginalFileEncrypt_->GetValue();
  c->replaceEncryptDecrypt = replaceEncryptDecrypt_->GetValue();
  c->automaticallyReencrypt = automaticallyReencrypt_->GetValue();
  c->autoFileChange = autoFileChange_->GetSelection();
  CfgEvtNumber(pollInterval_, c->pollInterval);
  c->pollScroll = pollScroll_->GetValue();
  c->checkForChangesOnActivate = checkForChangesOnActivate_->GetValue();
  c->makeChangedFilesActive = makeChangedFilesActive_->GetValue();
  c->ignoreFileDelete = ignoreFileDelete_->GetValue();
  c->rememberFiles = rememberFiles_->GetValue();
  c->rememberProject = rememberProject_->GetValue();
  c->reloadFTPFiles = reloadFTPFiles_->GetValue();
  c->directoryUsage = directoryUsage_->GetSelection();
  c->openLinkFiles = openLinkFiles_->GetValue();
  c->defaultReadOnly = defaultReadOnly_->GetValue();
  c->rememberReadOnly = rememberReadOnly_->GetValue();
  c->disableReadOnlyPrompt = disableReadOnlyPrompt_->GetValue();
  c->writeUtf8Bom = writeUtf8Bom_->GetValue();
  c->writeUtf8BomNF = writeUtf8BomNF_->GetValue();
  c->trimSpacesOnExit = trimSpacesOnExit_->GetValue();
  c->enableAutoSave = enableAutoSave_->GetValue();
  c->autoSaveTime = autoSaveTime_->GetValue();
  c->autoSaveNewFiles = autoSaveNewFiles_->GetValue();
  c->autoSaveRemoteFiles = autoSaveRemoteFiles_->GetValue();
  c->changeReadOnly = changeReadOnly_->GetValue();
  c->lockFile = lockFile_->GetValue();
  c->alwaysCloseFiles = alwaysCloseFiles_->GetValue();
  c->tempFileForEdit = tempFileForEdit_->GetSelection();
  CfgEvtNumber(noTempThreshold_, c->noTempThreshold);
  c->autoDetectUtf8 = autoDetectUtf8_->GetValue();
  c->autoDetectUnix = autoDetectUnix_->GetValue();
  c->autoDetectHexFileFormat = autoDetectHexFileFormat_->GetValue();
  c->autoDetectUAscii = autoDetectUAscii_->GetValue();

  WriteFileFilterSettings();

  // Editor Display.
  c->clearType = clearType_->GetValue();
  c->limitWindowSize = limitWindowSize_->GetValue();
  int width = 0, height = 0;
  wxString widthText = windowWidthLimit_->GetValue(), heightText = windowHeightLimit_->GetValue();
  width = static_cast<int>(std::strtol(wxTrimBoth(widthText).utf8_str().data(), nullptr, 10));
  height = static_cast<int>(std::strtol(wxTrimBoth(heightText).utf8_str().data(), nullptr, 10));
  // A negative limit stands for the main window's stored size.
  if (width < 0) width = c->mainWindowState.GetHeight();
  if (height < 0) height = c->mainWindowState.GetWidth();
  c->windowWidthLimit = width;
  c->windowHeightLimit = height;
  c->fontQuality = fontQuality_->GetValue();
  c->saveFolding = saveFolding_->GetValue();
  c->showHideFoldLines = showHideFoldLines_->GetValue();
  c->showHideLastLine = showHideLastLine_->GetValue();
  c->showAutoUnhide = showAutoUnhide_->GetValue();
  c->showHideAllFiles = showHideAllFiles_->GetValue();
  c->cursorType = cursorType_->GetSelection();
  c->overstrikeType = overstrikeType_->GetSelection();
  c->cursorBeyoundLineEnd = cursorBeyondLineEnd_->GetValue();
  c->stopAtUnderscore = stopAtUnderscore_->GetValue();
  c->stopAtCamelCase = stopAtCamelCase_->GetValue();
  c->multiCaretMode = multiCaretMode_->GetValue();
  c->autoIndent = autoIndent_->GetValue();
  c->autoIndentWrappedLines = autoIndentWrapped_->GetValue();
  c->reformatBreakHyphens = reformatBreakHyphens_->GetValue();
  c->autoReformat = autoReformat_->GetValue();
  wxString hexText = hexColumns_->GetValue(), maxText = maxColumns_->GetValue();
  c->hexColumns = static_cast<int>(std::strtol(wxTrimBoth(hexText).utf8_str().data(), nullptr, 10));
  c->maxColumns = static_cast<int>(std::strtol(wxTrimBoth(maxText).utf8_str().data(), nullptr, 10));
  const wxString threshold = antiAliasingThreshold_->GetStringSelection();
  if (!threshold.empty()) c->antiAliasingThreshold = static_cast<int>(std::strtol(threshold.utf8_str().data(), nullptr, 10));
  c->countWrappedLineNumbers = countWrappedLineNumbers_->GetValue();
  c->countWrappedLineNumbersPrefs = countWrappedLineNumbers_->GetValue();
  c->oneBasedRuler = oneBasedRuler_->GetValue();
  c->fullPathsInProjectList = fullPathsInProjectList_->GetValue();
  WriteSyntaxHighlightingSettings();

  WriteAppLayoutSettings();
  WriteWebSearchSettings();
  WriteDirSettings();
  WriteFtpScriptingSettings();
  if (keyMappingChanged_) SaveKeyMapping();
  WriteFileTypeSettings();
}

void Configuration::OnApplyClick(wxCommandEvent& event) {
  const int selection = pageBook_->GetSelection();
  if (!ValidateAllPages()) {
    validationFailed_ = true;
    return;
  }
  validationFailed_ = false;
  if (selection == wxNOT_FOUND) {
    event.Skip();
    return;
  }
  config_->lastConfigPage = selection;
  WriteSettings();
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent update(qmEVT_UPDATEALLSETTINGS, GetId());
    wxPostEvent(parent, update);
    wxCommandEvent applied(qmEVT_PREFERENCES, 10000);
    wxPostEvent(parent->GetEventHandler(), applied);
  }
  settingsWritten_ = true;
  applyButton_->Disable();
  appliedKeyMapMode_ = keyMapMode_;
  event.Skip();
}

void Configuration::OnChangeControlState(wxCommandEvent& event) {
  const int webSearchRow = event.GetId() - ID_CFG_WEBSEARCH_FIELD;
  if (webSearchRow >= 0 && webSearchRow < kWebSearchRows) UpdateWebSearchEntry(webSearchRow);
  switch (event.GetId()) {
    case ID_CFG_OUT_HEADER:
    case ID_CFG_OUT_FOUND:
    case ID_CFG_OUT_SUMMARY:
    case ID_CFG_OUT_TOTALSUM:
      outTexts_[event.GetId() - ID_CFG_OUT_HEADER]->Enable(event.IsChecked());
      break;
    case ID_CFG_AUTO_DETECT_CODE_PAGE:
      promptToAcceptCodePage_->Enable(event.IsChecked());
      break;
    case ID_CFG_FT_WRAP_EDGE:
    case ID_CFG_FT_WRAP_AFTER:
      wrapColumn_->Enable(event.GetId() == ID_CFG_FT_WRAP_AFTER);
      SyncFromWordWrapTabSettings();
      break;
    case ID_CFG_FT_AUTOCOMPLETE:
    case ID_CFG_FT_USE_SPACES:
    case ID_CFG_FT_TAB_STOPS:
    case ID_CFG_FT_INDENT:
    case ID_CFG_FT_WORD_WRAP:
    case ID_CFG_FT_WRAP_COLUMN:
      SyncFromWordWrapTabSettings();
      break;
    case ID_CFG_LIMIT_WINDOW_SIZE:
      windowWidthLimit_->Enable(event.IsChecked());
      windowHeightLimit_->Enable(event.IsChecked());
      break;
    default:
      break;
  }
  event.Skip();
}
