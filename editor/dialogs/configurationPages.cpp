// The Preferences dialog's pages: their controls and their loaders.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"

namespace {

enum CfgState { CFG_VISIBLE, CFG_HIDDEN, CFG_HIDDEN_DISABLED };

void CfgApplyState(wxWindow* control, CfgState state) {
  if (state == CFG_VISIBLE) return;
  control->Hide();
  if (state == CFG_HIDDEN_DISABLED) control->Disable();
}

// A check box in the page's column, 5 pixels on all sides.
wxCheckBox* CfgCheck(wxPanel* page, const wxString& label, CfgState state = CFG_VISIBLE, int id = wxID_ANY) {
  auto* box = new wxCheckBox(page, id, label);
  CfgApplyState(box, state);
  page->GetSizer()->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
  return box;
}

// A label and its right-aligned number field on one row of the page's column.
wxTextCtrl* CfgNumberRow(wxPanel* page, const wxString& label, const wxString& placeholder, int id = wxID_ANY) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  page->GetSizer()->Add(row, 0, wxALIGN_LEFT | wxALL, 5);
  row->Add(new wxStaticText(page, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* field = new wxTextCtrl(page, id, placeholder, wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return field;
}

void CfgSetText(wxTextCtrl* field, const wxString& text) {
  field->Clear();
  field->AppendText(text);
}

}  // namespace

void Configuration::CreateEditorPage() {
  wxNotebook* book = notebooks_[0];

  wxPanel* advanced = AddSubPage(book, _("Advanced"));
  largeFileBuffers_ = CfgCheck(advanced, _("Use larger internal buffers - this may increase performance on larger files"),
                               CFG_HIDDEN_DISABLED);
  useMemory_ = CfgCheck(advanced, _("Use memory buffers for editing - can increase performance on very large files"),
                        CFG_HIDDEN_DISABLED);
  allowZeros_ = CfgCheck(advanced, _("Allow editing of text files with HEX 00's without converting them to spaces"),
                         CFG_HIDDEN_DISABLED);
  printRestore_ = CfgCheck(advanced, _("Load/restore printer settings"));
  escHidesOut_ = CfgCheck(advanced, _("Esc key hides output window when visible"), CFG_HIDDEN_DISABLED);
  groupedUndo_ = CfgCheck(advanced, _("Grouped undo"));
  autoSaveOnFocus_ = CfgCheck(advanced, _("Auto-save modified documents when application loses focus"), CFG_HIDDEN_DISABLED);
  allowLowAscii_ = CfgCheck(advanced, _("Allow low ASCII values to be entered (usually control codes)"), CFG_HIDDEN_DISABLED);

  wxPanel* bookmarks = AddSubPage(book, _("Bookmarks"));
  bookmarkPrompt_ = CfgCheck(bookmarks, _("Prompt for name when adding bookmark"));
  bookmarkHoverName_ = CfgCheck(bookmarks, _("Display name when hovering over bookmark"), CFG_HIDDEN);
  bookmarkHoverName_->SetValue(true);
  bookmarkColumns_ = CfgCheck(bookmarks, _("Bookmark column with line"));
  saveBookmarks_ = CfgCheck(bookmarks, _("Save bookmarks"));
  independentBookmarks_ = CfgCheck(bookmarks, _("Independent bookmarks for each split window"));

  wxPanel* delimiters = AddSubPage(book, _("Delimiters"));
  auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
  grid->AddGrowableCol(0);
  delimiters->GetSizer()->Add(grid, 0, wxEXPAND | wxALL, 5);
  const wxString delimiterStart = " ,{}<>\"'";
  auto* lineColumnLabel = new wxStaticText(delimiters, wxID_STATIC,
                                           _("Delimiter character for line/column designator on command line:"));
  grid->Add(lineColumnLabel, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  lineColumnChar_ = new wxTextCtrl(delimiters, wxID_ANY, "/");
  grid->Add(lineColumnChar_, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CfgApplyState(lineColumnLabel, CFG_HIDDEN_DISABLED);
  CfgApplyState(lineColumnChar_, CFG_HIDDEN_DISABLED);
  leftDelimsLabel_ = new wxStaticText(delimiters, wxID_STATIC, _("Left delimiters for Ctrl+Dbl Click:"));
  grid->Add(leftDelimsLabel_, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  leftDelims_ = new wxTextCtrl(delimiters, wxID_ANY, delimiterStart);
  grid->Add(leftDelims_, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  rightDelimsLabel_ = new wxStaticText(delimiters, wxID_STATIC, _("Right delimiters for Ctrl+Dbl Click:"));
  grid->Add(rightDelimsLabel_, 0, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  rightDelims_ = new wxTextCtrl(delimiters, wxID_ANY, delimiterStart);
  grid->Add(rightDelims_, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);

  wxPanel* misc = AddSubPage(book, _("Misc."));
  noDragDrop_ = CfgCheck(misc, _("Disable Drag && Drop"));
  absoluteHome_ = CfgCheck(misc, _("Start of line always goes to column 1"));
  noLeftCursorToPrevLine_ = CfgCheck(misc, _("Disable left cursor from going to previous line"));
  allowLineSelect_ = CfgCheck(misc, _("Allow selection of line with mouse in margin"));
  copyNoSelect_ = CfgCheck(misc, _("Enable copy/append of current line when no selection is active"));
  cursorOffSelection_ = CfgCheck(misc, _("Cursor off selection is from current position"));
  autoCopySelection_ = CfgCheck(misc, _("Automatically copy to clipboard when selection is made"));
  selectionOnFocus_ = CfgCheck(misc, _("Maintain selection on focus change "));

  wxPanel* newFiles = AddSubPage(book, _("New Files"), true);
  createNewFile_ = CfgCheck(newFiles, _("Create a new file if file specified on command line does not exist"),
                            CFG_HIDDEN_DISABLED);
  defaultUnicode_ = CfgCheck(newFiles, _("Always create new files as UNICODE"), CFG_HIDDEN_DISABLED);

  CreateFileTypesPage(AddSubPage(book, _("File Types")));

  wxPanel* autoComplete = AddSubPage(book, _("Auto-complete"));
  acIgnoreMembers_ = CfgCheck(autoComplete, _("Do not auto-complete structure members (items following '.' or '->')"),
                              CFG_HIDDEN_DISABLED);
  autoCompleteOn_ = CfgCheck(autoComplete, _("Show auto-complete dialog automatically"));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  autoComplete->GetSizer()->Add(row, 0, wxALIGN_LEFT | wxALL, 5);
  row->Add(10, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxStaticText(autoComplete, wxID_STATIC, _("when")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  autoCompleteMinLen_ = new wxTextCtrl(autoComplete, wxID_ANY, wxEmptyString);
  row->Add(autoCompleteMinLen_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(new wxStaticText(autoComplete, wxID_STATIC, _("chars are typed")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  autoCompleteCaseSensitive_ = CfgCheck(autoComplete, _("Sort matches by case"));
  autoCompletePrioritySort_ = CfgCheck(autoComplete, _("List exact case matches first"));
}

void Configuration::CreateSearchPage() {
  wxNotebook* book = notebooks_[1];

  wxPanel* advanced = AddSubPage(book, _("Advanced"));
  auto* fif = new wxStaticBoxSizer(wxVERTICAL, advanced, _("Find in Files and Replace in Files"));
  advanced->GetSizer()->Add(fif, 0, wxEXPAND | wxALL, 5);
  fifUseActiveFilePath_ = new wxCheckBox(advanced, wxID_ANY, _("Use active file path for default directory"));
  fif->Add(fifUseActiveFilePath_, 0, wxALIGN_LEFT | wxALL, 5);
  doubleClickHighlightAll_ =
      CfgCheck(advanced, _("Shift+Double Click highlights all words which match word under caret"));
  persistentHighlightAll_ = CfgCheck(advanced, _("Use persistent highlight all"));

  wxPanel* misc = AddSubPage(book, _("Misc."));
  allowRewind_ = CfgCheck(misc, _("Continue find at end of file"));
  selectWord_ = CfgCheck(misc, _("Find dialog defaults to word under cursor"));
  findSelected_ = CfgCheck(misc, _("Find Next/Prev finds selected text (not last searched for text)"));
  focusToView_ = CfgCheck(misc, _("Set focus to window when going to result of Lines Containing String"),
                          CFG_HIDDEN_DISABLED);
  autoBookmark_ = CfgCheck(misc, _("Automatically bookmark current line on find"), CFG_HIDDEN_DISABLED);
  auto* caretRow = new wxBoxSizer(wxHORIZONTAL);
  misc->GetSizer()->Add(caretRow, 0, wxALIGN_LEFT | wxALL, 5);
  caretRow->Add(new wxStaticText(misc, wxID_STATIC, _("Special character used in find/replace strings (normally ^):")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
  caretChar_ = new wxTextCtrl(misc, wxID_ANY, wxEmptyString);
  caretRow->Add(caretChar_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  wxPanel* reset = AddSubPage(book, _("Auto Reset Settings"), true);
  auto* resetBox = new wxStaticBoxSizer(wxVERTICAL, reset, _("Automatically turn off option after a search operation"));
  reset->GetSizer()->Add(resetBox, 0, wxEXPAND | wxALL, 5);
  auto resetCheck = [&](const wxString& label) {
    auto* box = new wxCheckBox(reset, wxID_ANY, label);
    box->Disable();
    resetBox->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
    return box;
  };
  resetHighlightAll_ = resetCheck(_("Highlight All Items Found"));
  resetListLines_ = resetCheck(_("List Lines Containing String"));
  resetPreserveCase_ = resetCheck(_("Match Case"));
  resetMatchWord_ = resetCheck(_("Match Whole Word Only"));
  resetRegexSearch_ = resetCheck(_("Regular Expressions"));
  searchInColumn_ = resetCheck(_("Search in Column"));
  resetMode_ = resetCheck(_("Always set 'Find/Replace Where' to 'Current File' in Find/Replace dialog"));

  wxPanel* output = AddSubPage(book, _("Find Output Format"));
  auto* perFile = new wxStaticBoxSizer(wxVERTICAL, output, _("Output per file"));
  output->GetSizer()->Add(perFile, 0, wxEXPAND | wxALL, 5);
  auto* finalOutput = new wxStaticBoxSizer(wxVERTICAL, output, _("Final Output"));
  output->GetSizer()->Add(finalOutput, 0, wxEXPAND | wxALL, 5);
  const wxString labels[4] = {_("Header"), _("Found Line"), _("File Summary"), _("Find Summary")};
  for (int row = 0; row < 4; ++row) {
    wxStaticBoxSizer* group = row < 3 ? perFile : finalOutput;
    outSwitches_[row] = new wxCheckBox(output, ID_CFG_OUT_HEADER + row, labels[row]);
    if (row == 0) {
      auto* headerRow = new wxBoxSizer(wxHORIZONTAL);
      group->Add(headerRow, 0, wxEXPAND | wxALL, 0);
      headerRow->Add(outSwitches_[row], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
      headerRow->AddStretchSpacer();
      headerRow->Add(new wxButton(output, ID_CFG_DEFAULT_FIND_STR, _("Default")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    } else {
      group->Add(outSwitches_[row], 0, wxALIGN_LEFT | wxALL, 5);
    }
    outTexts_[row] = row < 3 ? new wxTextCtrl(output, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 50),
                                              wxTE_MULTILINE)
                             : new wxTextCtrl(output, wxID_ANY, wxEmptyString);
    group->Add(outTexts_[row], 0, wxEXPAND | wxALL, 5);
  }
}

void Configuration::CreateFileHandlingPage() {
  wxNotebook* book = notebooks_[2];
  CreateFileHandlingBackupPages(book);
  CreateFileHandlingEncodingPages(book);
  wxPanel* encryption = AddSubPage(book, _("Encryption"));
  deleteOriginalFileEncrypt_ = CfgCheck(encryption, _("Delete original file(s) after encrypting"));
  CfgCheck(encryption, _("Secure delete original files using Wardstone (Require Wardstone 2.00a+1 or later)"),
           CFG_HIDDEN_DISABLED);
  replaceEncryptDecrypt_ = CfgCheck(encryption, _("Replace encrypted/decrypted file if it exists"));
  automaticallyReencrypt_ = CfgCheck(encryption, _("Automatically re-encrypt file on close"));

  wxPanel* detection = AddSubPage(book, _("Change Detection"));
  const wxString changeChoices[] = {_("&Disable"), _("&Prompt for update when files change"),
                                    _("&Automatically update changed files")};
  autoFileChange_ = new wxRadioBox(detection, wxID_ANY, _(" File change detection "), wxDefaultPosition, wxDefaultSize,
                                   3, changeChoices, 1, wxRA_SPECIFY_COLS);
  detection->GetSizer()->Add(autoFileChange_, 0, wxEXPAND | wxALL, 5);
  auto* pollRow = new wxBoxSizer(wxHORIZONTAL);
  detection->GetSizer()->Add(pollRow, 0, wxALIGN_LEFT | wxALL, 5);
  auto* pollLabel =
      new wxStaticText(detection, wxID_STATIC, _("Poll for file changes at forced interval in seconds (0 disables):"));
  pollRow->Add(pollLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  pollInterval_ = new wxTextCtrl(detection, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
  pollRow->Add(pollInterval_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CfgApplyState(pollLabel, CFG_HIDDEN_DISABLED);
  CfgApplyState(pollInterval_, CFG_HIDDEN_DISABLED);
  pollScroll_ = CfgCheck(detection,
                         _("When a file marked for polling is detected as changed scroll to the last line in the file"),
                         CFG_HIDDEN_DISABLED);
  checkForChangesOnActivate_ =
      CfgCheck(detection, _("Check files for changes only on application focus change"), CFG_HIDDEN_DISABLED);
  makeChangedFilesActive_ = CfgCheck(detection, _("When a file is detected as changed and reloaded, make it active"));
  ignoreFileDelete_ = CfgCheck(detection, _("Ignore file changes if the file was deleted"));

  wxPanel* loadSave = AddSubPage(book, _("Load/Save"));
  auto* load = new wxStaticBoxSizer(wxVERTICAL, loadSave, _("Load"));
  loadSave->GetSizer()->Add(load, 0, wxEXPAND | wxALL, 5);
  auto loadCheck = [&](wxStaticBoxSizer* group, const wxString& label, CfgState state, int id = wxID_ANY) {
    auto* box = new wxCheckBox(loadSave, id, label);
    CfgApplyState(box, state);
    group->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
    return box;
  };
  rememberFiles_ = loadCheck(load, _("Reload files previously open on startup"), CFG_VISIBLE);
  rememberProject_ = loadCheck(load, _("Reload previously open project on startup"), CFG_VISIBLE);
  reloadFTPFiles_ = loadCheck(load, _("Reload FTP files when reloading a project or last open files"), CFG_VISIBLE);
  reloadFTPFiles_->Disable();
  const wxString usageChoices[] = {_("&Use directory from last opened file."),
                                   _("&Use active file directory for file open dialog default"),
                                   _("&Use directory from location of initial file open")};
  directoryUsage_ = new wxRadioBox(loadSave, wxID_ANY, _("Directory Usage"), wxDefaultPosition, wxDefaultSize, 3,
                                   usageChoices, 1, wxRA_SPECIFY_COLS);
  load->Add(directoryUsage_, 0, wxEXPAND | wxALL, 5);
  openLinkFiles_ = loadCheck(load, _("Open link (.lnk) files, not the file the link points to"), CFG_VISIBLE);
  openLinkFiles_->Disable();
  defaultReadOnly_ = loadCheck(load, _("Open files as Read-Only by default"), CFG_VISIBLE);
  defaultReadOnly_->Disable();
  rememberReadOnly_ = loadCheck(load, _("Remember the Read-Only setting when reloading a file currently open"), CFG_VISIBLE);
  rememberReadOnly_->Disable();
  disableReadOnlyPrompt_ = loadCheck(load, _("Disable root privileges prompt when opening Read-Only file"), CFG_VISIBLE);

  auto* save = new wxStaticBoxSizer(wxVERTICAL, loadSave, _("Save"));
  loadSave->GetSizer()->Add(save, 0, wxEXPAND | wxALL, 5);
  writeUtf8Bom_ = loadCheck(save, _("Write UTF-8 BOM header to ALL UTF-8 files when saved"), CFG_HIDDEN_DISABLED);
  writeUtf8BomNF_ = loadCheck(save, _("Write UTF-8 BOM on new files created within this program (if above is not set)"),
                              CFG_HIDDEN_DISABLED);
  trimSpacesOnExit_ = loadCheck(save, _("Trim trailing spaces on file save"), CFG_VISIBLE);
  enableAutoSave_ = loadCheck(save, _("Enable automatic save"), CFG_VISIBLE, ID_CFG_ENABLE_AUTOSAVE);
  auto* autoSave = new wxStaticBoxSizer(wxVERTICAL, loadSave, _("Automatic Save"));
  autoSaveBox_ = autoSave->GetStaticBox();
  save->Add(autoSave, 0, wxEXPAND | wxALL, 5);
  auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
  autoSave->Add(timeRow, 0, wxALIGN_LEFT | wxALL, 5);
  autoSaveTimeLabel_ = new wxStaticText(loadSave, wxID_STATIC, _("Time (minutes) between automatic save: "));
  timeRow->Add(autoSaveTimeLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  autoSaveTime_ = new wxSpinCtrl(loadSave, wxID_ANY, "10", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 120, 10);
  timeRow->Add(autoSaveTime_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  autoSaveNewFiles_ = loadCheck(autoSave, _("Auto-save unnamed (new) files"), CFG_VISIBLE);
  autoSaveRemoteFiles_ = loadCheck(autoSave, _("Auto-save remote files"), CFG_VISIBLE);

  wxPanel* misc = AddSubPage(book, _("Misc."));
  changeReadOnly_ = CfgCheck(misc, _("Change file Read-Only attribute when changing menu setting"));
  lockFile_ = CfgCheck(misc, _("Lock file for write while editing"), CFG_HIDDEN_DISABLED);
  alwaysCloseFiles_ = CfgCheck(misc, _("Close all files when opening or switching projects"));
  newFile_ = CfgCheck(misc, _("Create new EDIT file when opening with no other files"));

  AddSubPage(book, _("Save"), true);

  wxPanel* temp = AddSubPage(book, _("Temp Files"));
  const wxString tempChoices[] = {_("&Enable (normal operation)") + wxString(' ', 88),
                                  _("&Prompt (CAUTION: Edits may be permanent)"),
                                  _("&Disable (CAUTION: Edits are permanent)")};
  tempFileForEdit_ = new wxRadioBox(temp, ID_CFG_TEMP_FILES,
                                    _("Temporary file settings (Disable for improved performance with large files) "),
                                    wxDefaultPosition, wxDefaultSize, 3, tempChoices, 1, wxRA_SPECIFY_COLS);
  temp->GetSizer()->Add(tempFileForEdit_, 0, wxEXPAND | wxALL, 5);
  auto* thresholdRow = new wxBoxSizer(wxHORIZONTAL);
  temp->GetSizer()->Add(thresholdRow, 0, wxALIGN_LEFT | wxALL, 5);
  noTempThresholdLabel_ = new wxStaticText(temp, wxID_STATIC, _("Threshold for above (KB):"));
  thresholdRow->Add(noTempThresholdLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  noTempThreshold_ = new wxTextCtrl(temp, wxID_ANY, wxEmptyString);
  thresholdRow->Add(noTempThreshold_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* wipe = CfgCheck(temp, _("Use Wardstone to wipe temporary file when closing document"), CFG_HIDDEN_DISABLED);
  (void)wipe;
  auto* wipeNote = new wxStaticText(temp, wxID_STATIC, _("(Requires Wardstone 2.00a+1 or later)"));
  temp->GetSizer()->Add(wipeNote, 0, wxALIGN_LEFT | wxALL, 5);
  CfgApplyState(wipeNote, CFG_HIDDEN_DISABLED);

  wxPanel* unicode = AddSubPage(book, _("Unicode Detection"), true);
  autoDetectUtf8_ = CfgCheck(unicode, _("Auto detect UTF-8 files"));
  autoDetectUnix_ = CfgCheck(unicode, _("Detect Unicode (UTF-16 files without BOM)"));
  autoDetectHexFileFormat_ = CfgCheck(unicode, _("Disable automatic detection of HEX file format on reload"));
  autoDetectUAscii_ = CfgCheck(unicode, _("Detect ASCII/ANSI files with Escaped Unicode"));
  for (wxCheckBox* box : {autoDetectUtf8_, autoDetectUnix_, autoDetectHexFileFormat_, autoDetectUAscii_}) box->Disable();
}

void Configuration::LoadFHEncryptionSettings() {
  deleteOriginalFileEncrypt_->SetValue(config_->deleteOriginalFileEncrypt);
  replaceEncryptDecrypt_->SetValue(config_->replaceEncryptDecrypt);
  automaticallyReencrypt_->SetValue(config_->automaticallyReencrypt);
}

void Configuration::HideFileHandlingLoadOptions() {
  for (wxCheckBox* box : {reloadFTPFiles_, openLinkFiles_, defaultReadOnly_, rememberReadOnly_}) box->Hide();
}

void Configuration::CreateEditorDisplayPage() {
  wxNotebook* book = notebooks_[3];

  wxPanel* advanced = AddSubPage(book, _("Advanced"), true);
  clearType_ = CfgCheck(advanced, _("Set this if you have problem with displaying Clear Type fonts in Windows XP"),
                        CFG_HIDDEN_DISABLED);
  limitWindowSize_ = CfgCheck(advanced, _("Override default Edit window dimensions"), CFG_HIDDEN_DISABLED,
                              ID_CFG_LIMIT_WINDOW_SIZE);
  windowWidthLimit_ = CfgNumberRow(advanced, _("Width:"), wxEmptyString);
  windowWidthLimit_->Disable();
  windowHeightLimit_ = CfgNumberRow(advanced, _("Height:"), wxEmptyString);
  windowHeightLimit_->Disable();
  auto* qualityBox = new wxStaticBoxSizer(wxVERTICAL, advanced, _(" Font Quality "));
  advanced->GetSizer()->Add(qualityBox, 0, wxEXPAND | wxALL, 5);
  fontQuality_ = new wxSlider(advanced, wxID_ANY, 0, 0, 6, wxDefaultPosition, wxDefaultSize,
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS);
  qualityBox->Add(fontQuality_, 0, wxEXPAND | wxALL, 5);
  auto* qualityTexts = new wxBoxSizer(wxHORIZONTAL);
  qualityBox->Add(qualityTexts, 0, wxEXPAND | wxALL, 5);
  qualityTexts->Add(new wxStaticText(advanced, wxID_STATIC, _("Default")), 0, wxALL, 5);
  qualityTexts->AddStretchSpacer();
  qualityTexts->Add(new wxStaticText(advanced, wxID_STATIC, _("QUALITY")), 0, wxALL, 5);
  qualityTexts->AddStretchSpacer();
  qualityTexts->Add(new wxStaticText(advanced, wxID_STATIC, _("Best")), 0, wxALL, 5);

  wxPanel* folding = AddSubPage(book, _("Code Folding"));
  saveFolding_ = CfgCheck(folding, _("Save folded lines"), CFG_HIDDEN_DISABLED);
  showHideFoldLines_ = CfgCheck(folding, _("Enable show/hide lines and code folding"));
  showHideLastLine_ = CfgCheck(folding, _("Show last line of fold in syntax highlighted files"));
  showAutoUnhide_ = CfgCheck(folding, _("Automatically unfold hidden areas on Find and Goto"));
  showHideAllFiles_ = CfgCheck(folding, _("Enable show/hide lines in non syntax highlighted files"));

  wxPanel* caret = AddSubPage(book, _("Caret"));
  const wxString caretTypes[] = {_("&Vertical bar"), _("&Underscore")};
  cursorType_ = new wxRadioBox(caret, wxID_ANY, _("Caret Type "), wxDefaultPosition, wxDefaultSize, 2, caretTypes, 1,
                               wxRA_SPECIFY_COLS);
  CfgApplyState(cursorType_, CFG_HIDDEN_DISABLED);
  caret->GetSizer()->Add(cursorType_, 0, wxEXPAND | wxALL, 5);
  const wxString overstrikeTypes[] = {_(" &Vertical bar in insert mode, block caret in overstrike mode"),
                                      _(" &Block caret disabled, always a vertical bar"),
                                      _(" &Inverted - Block caret for insert mode, vertical bar for overstrike")};
  overstrikeType_ = new wxRadioBox(caret, wxID_ANY, _("Overstrike Caret Type"), wxDefaultPosition, wxDefaultSize, 3,
                                   overstrikeTypes, 1, wxRA_SPECIFY_COLS);
  CfgApplyState(overstrikeType_, CFG_HIDDEN_DISABLED);
  caret->GetSizer()->Add(overstrikeType_, 0, wxEXPAND | wxALL, 5);
  cursorBeyondLineEnd_ = CfgCheck(caret, _("Allow positioning beyond line end"));
  stopAtUnderscore_ = CfgCheck(caret, _("Underscore is word stop for word left/word right"));
  stopAtCamelCase_ = CfgCheck(caret, _("CamelCase naming stops for word left/word right"));
  multiCaretMode_ = CfgCheck(caret, _("Enable multi-caret editing"));

  wxPanel* formatting = AddSubPage(book, _("Formatting"));
  autoIndent_ = CfgCheck(formatting, _("Auto indent new lines"));
  autoIndentWrapped_ = CfgCheck(formatting, _("Auto indent wrapped lines"));
  reformatBreakHyphens_ = CfgCheck(formatting, _("Break on hyphen (-) when converting/reformatting paragraphs"));
  autoReformat_ = CfgCheck(formatting,
                           _("Reformat paragraph after paste when wrap settings set to add hard returns\nat specific "
                             "column number"),
                           CFG_HIDDEN_DISABLED);

  wxPanel* hex = AddSubPage(book, _("Hex Display"));
  hexColumns_ = CfgNumberRow(hex, _("Number of HEX characters per line:"), "16");

  wxPanel* misc = AddSubPage(book, _("Misc."));
  auto* aliasRow = new wxBoxSizer(wxHORIZONTAL);
  misc->GetSizer()->Add(aliasRow, 0, wxALIGN_LEFT | wxALL, 5);
  auto* aliasLabel =
      new wxStaticText(misc, wxID_STATIC, _("Turn off antialiasing for font sizes smaller than or equal to:"));
  aliasRow->Add(aliasLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxArrayString sizes;
  for (const char* size : {"4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "24"})
    sizes.Add(size);
  antiAliasingThreshold_ = new wxChoice(misc, wxID_ANY, wxDefaultPosition, wxDefaultSize, sizes);
  aliasRow->Add(antiAliasingThreshold_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CfgApplyState(aliasLabel, CFG_HIDDEN_DISABLED);
  CfgApplyState(antiAliasingThreshold_, CFG_HIDDEN_DISABLED);
  auto* colorRow = new wxBoxSizer(wxHORIZONTAL);
  misc->GetSizer()->Add(colorRow, 0, wxALIGN_LEFT | wxALL, 5);
  auto* colorLabel = new wxStaticText(misc, wxID_STATIC, _("Editor color preferences:"));
  colorRow->Add(colorLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* colorButton = new wxButton(misc, wxID_ANY, _("Set Colors"));
  colorRow->Add(colorButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CfgApplyState(colorLabel, CFG_HIDDEN_DISABLED);
  CfgApplyState(colorButton, CFG_HIDDEN_DISABLED);
  maxColumns_ = CfgNumberRow(misc, _("Maximum columns before line wraps:"), "4096");
  countWrappedLineNumbers_ = CfgCheck(misc, _("Count wrapped lines as new lines in number display"), CFG_HIDDEN_DISABLED);
  oneBasedRuler_ = CfgCheck(misc, _("Start ruler numbering at column 1"), CFG_HIDDEN_DISABLED);
  fullPathsInProjectList_ = CfgCheck(misc, _("Display full paths in project list"), CFG_HIDDEN_DISABLED);

  CreateSyntaxHighlightingPage(AddSubPage(book, _("Syntax Highlighting")));
}

void Configuration::LoadAdvanced() {
  largeFileBuffers_->SetValue(config_->largeFileBuffers);
  useMemory_->SetValue(config_->useMemory);
  allowZeros_->SetValue(config_->allowZeros);
  printRestore_->SetValue(config_->printRestoreSettings);
  escHidesOut_->SetValue(config_->escHidesOut);
  groupedUndo_->SetValue(config_->groupedUndo);
  autoSaveOnFocus_->SetValue(config_->autoSaveOnFocus);
  allowLowAscii_->SetValue(config_->allowLowAscii);
}

void Configuration::LoadAutoComplete() {
  acIgnoreMembers_->SetValue(config_->acIgnoreMembers);
  autoCompleteOn_->SetValue(config_->autoCompleteOn);
  CfgSetText(autoCompleteMinLen_, wxString::Format("%d", config_->autoCompleteMinLen));
  autoCompleteCaseSensitive_->SetValue(config_->autoCompleteCaseSensitive);
  autoCompletePrioritySort_->SetValue(config_->autoCompletePrioritySort);
}

void Configuration::LoadDelimiters() {
  CfgSetText(lineColumnChar_, config_->lineColumnChar);
  CfgSetText(leftDelims_, config_->leftDelims);
  CfgSetText(rightDelims_, config_->rightDelims);
}

void Configuration::LoadEDAdvancedSettings() {
  clearType_->SetValue(config_->clearType);
  limitWindowSize_->SetValue(config_->limitWindowSize);
  CfgSetText(windowWidthLimit_, wxString::Format("%d", config_->windowWidthLimit));
  CfgSetText(windowHeightLimit_, wxString::Format("%d", config_->windowHeightLimit));
  if (config_->limitWindowSize) {
    windowWidthLimit_->Enable();
    windowHeightLimit_->Enable();
  }
  fontQuality_->SetValue(config_->fontQuality);
}

void Configuration::LoadEDCodeFoldingSettings() {
  saveFolding_->SetValue(config_->saveFolding);
  showHideFoldLines_->SetValue(config_->showHideFoldLines);
  showHideLastLine_->SetValue(config_->showHideLastLine);
  showAutoUnhide_->SetValue(config_->showAutoUnhide);
  showHideAllFiles_->SetValue(config_->showHideAllFiles);
}

void Configuration::LoadEDCursorCaretSettings() {
  if (config_->cursorType >= 0 && config_->cursorType < static_cast<int>(cursorType_->GetCount()))
    cursorType_->SetSelection(config_->cursorType);
  if (config_->overstrikeType >= 0 && config_->overstrikeType < static_cast<int>(overstrikeType_->GetCount()))
    overstrikeType_->SetSelection(config_->overstrikeType);
  cursorBeyondLineEnd_->SetValue(config_->cursorBeyoundLineEnd);
  stopAtUnderscore_->SetValue(config_->stopAtUnderscore);
  stopAtCamelCase_->SetValue(config_->stopAtCamelCase);
  multiCaretMode_->SetValue(config_->multiCaretMode);
}

void Configuration::LoadEDFormattingSettings() {
  autoIndent_->SetValue(config_->autoIndent);
  autoIndentWrapped_->SetValue(config_->autoIndentWrappedLines);
  reformatBreakHyphens_->SetValue(config_->reformatBreakHyphens);
  autoReformat_->SetValue(config_->autoReformat);
}

void Configuration::LoadEDHexedSettings() { CfgSetText(hexColumns_, wxString::Format("%d", config_->hexColumns)); }

void Configuration::LoadEDMiscSettings() {
  const int item = antiAliasingThreshold_->FindString(wxString::Format("%d", config_->antiAliasingThreshold), true);
  antiAliasingThreshold_->SetSelection(item == wxNOT_FOUND ? 0 : item);
  CfgSetText(maxColumns_, wxString::Format("%d", config_->maxColumns));
  countWrappedLineNumbers_->SetValue(config_->countWrappedLineNumbersPrefs);
  oneBasedRuler_->SetValue(config_->oneBasedRuler);
  fullPathsInProjectList_->SetValue(config_->fullPathsInProjectList);
}

void Configuration::LoadFHFCDSettings() {
  if (config_->autoFileChange >= 0 && config_->autoFileChange < 3) autoFileChange_->SetSelection(config_->autoFileChange);
  CfgSetText(pollInterval_, wxString::Format("%d", config_->pollInterval));
  pollScroll_->SetValue(config_->pollScroll);
  checkForChangesOnActivate_->SetValue(config_->checkForChangesOnActivate);
  makeChangedFilesActive_->SetValue(config_->makeChangedFilesActive);
  ignoreFileDelete_->SetValue(config_->ignoreFileDelete);
}

void Configuration::LoadFHLoadSettings() {
  rememberFiles_->SetValue(config_->rememberFiles);
  rememberProject_->SetValue(config_->rememberProject);
  reloadFTPFiles_->SetValue(config_->reloadFTPFiles);
  if (config_->directoryUsage >= 0 && config_->directoryUsage < 3) directoryUsage_->SetSelection(config_->directoryUsage);
  openLinkFiles_->SetValue(config_->openLinkFiles);
  defaultReadOnly_->SetValue(config_->defaultReadOnly);
  rememberReadOnly_->SetValue(config_->rememberReadOnly);
  disableReadOnlyPrompt_->SetValue(config_->disableReadOnlyPrompt);
}

void Configuration::EnableAutoSaveGroup(bool enable) {
  autoSaveBox_->Enable(enable);
  autoSaveTime_->Enable(enable);
  autoSaveNewFiles_->Enable(enable);
  autoSaveTimeLabel_->Enable(enable);
  autoSaveRemoteFiles_->Enable(enable);
}

void Configuration::LoadFHSaveSettings() {
  writeUtf8Bom_->SetValue(config_->writeUtf8Bom);
  writeUtf8BomNF_->SetValue(config_->writeUtf8BomNF);
  trimSpacesOnExit_->SetValue(config_->trimSpacesOnExit);
  enableAutoSave_->SetValue(config_->enableAutoSave);
  autoSaveTime_->SetValue(wxString::Format("%d", config_->autoSaveTime));
  autoSaveNewFiles_->SetValue(config_->autoSaveNewFiles);
  EnableAutoSaveGroup(config_->enableAutoSave);
  autoSaveRemoteFiles_->SetValue(config_->autoSaveRemoteFiles);
}

void Configuration::LoadFHMiscSettings() {
  changeReadOnly_->SetValue(config_->changeReadOnly);
  lockFile_->SetValue(config_->lockFile);
  alwaysCloseFiles_->SetValue(config_->alwaysCloseFiles);
}

void Configuration::LoadTempFilesSettings() {
  if (config_->tempFileForEdit >= 0 && config_->tempFileForEdit < 3) tempFileForEdit_->SetSelection(config_->tempFileForEdit);
  CfgSetText(noTempThreshold_, wxString::Format("%d", config_->noTempThreshold));
  const bool threshold = tempFileForEdit_->GetSelection() != 0;
  noTempThreshold_->Enable(threshold);
  noTempThresholdLabel_->Enable(threshold);
}

void Configuration::LoadUniDetectSettings() {
  autoDetectUtf8_->SetValue(config_->autoDetectUtf8);
  autoDetectUnix_->SetValue(config_->autoDetectUnix);
  autoDetectHexFileFormat_->SetValue(config_->autoDetectHexFileFormat);
  autoDetectUAscii_->SetValue(config_->autoDetectUAscii);
}

void Configuration::OnCheckEnableAutoSave(wxCommandEvent& event) {
  EnableAutoSaveGroup(event.IsChecked());
  event.Skip();
}

void Configuration::OnUseTempFilesSelected(wxCommandEvent& event) {
  const bool threshold = event.GetSelection() != 0;
  noTempThreshold_->Enable(threshold);
  noTempThresholdLabel_->Enable(threshold);
  event.Skip();
}

void Configuration::LoadSearchAdvSettings() {
  fifUseActiveFilePath_->SetValue(config_->frFIFUseActiveFilePath);
  doubleClickHighlightAll_->SetValue(config_->doubleClickHighlightAll);
  persistentHighlightAll_->SetValue(config_->persistentHighlightAll);
}

void Configuration::LoadSearchMiscSettings() {
  allowRewind_->SetValue(config_->frAllowRewind);
  selectWord_->SetValue(config_->frSelectWord);
  findSelected_->SetValue(config_->frFindSelected);
  focusToView_->SetValue(config_->frFocusToView);
  autoBookmark_->SetValue(config_->frAutoBookmark);
  CfgSetText(caretChar_, wxString(wxUniChar(static_cast<unsigned>(config_->frCaretChar))));
}

void Configuration::LoadSearchARSettings() {
  resetHighlightAll_->SetValue(config_->frResetHighlightAll);
  resetListLines_->SetValue(config_->frResetListLines);
  resetPreserveCase_->SetValue(config_->frResetPreserveCase);
  resetMatchWord_->SetValue(config_->frResetMatchWord);
  resetRegexSearch_->SetValue(config_->frResetRegexSearch);
  searchInColumn_->SetValue(config_->frSearchInColumn);
  resetMode_->SetValue(config_->frResetMode);
}

void Configuration::LoadSearchOPFormatSettings() {
  const bool switches[4] = {config_->findOutHeader, config_->findOutFound, config_->findOutSummary,
                            config_->findOutTotalSum};
  const wxString* texts[4] = {&config_->findOutHeaderString, &config_->findOutFoundString,
                              &config_->findOutSummaryString, &config_->findOutTotalSumString};
  for (int row = 0; row < 4; ++row) {
    outSwitches_[row]->SetValue(switches[row]);
    outTexts_[row]->Enable(switches[row]);
    CfgSetText(outTexts_[row], *texts[row]);
  }
}

void Configuration::OnDefaultFindStr(wxCommandEvent&) {
  const wxString defaults[4] = {_("----------------------------------------\nFind '$F' in '$P':"), "$P($L): $S",
                                _("Found '$F' $C time(s)."), _("Search complete, found '$F' $C time(s). ($N file(s)).")};
  for (int row = 0; row < 4; ++row)
    if (outTexts_[row]->IsEnabled()) outTexts_[row]->SetValue(defaults[row]);
}
