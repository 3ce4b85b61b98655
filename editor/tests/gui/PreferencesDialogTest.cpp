// The Preferences dialog opened by the main window's command: its page tree and page book, each
// control loading its setting and Apply writing it back, Cancel leaving the settings alone, the
// range check of the maximum columns, and the settings search going to a setting's page.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "PreferencesDialogHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "configuration.h"
#include "configurationIds.h"
#include "EncodingNames.h"
#include "qmConfig.h"
#include "qmMain.h"

using PreferencesDialogTest = qmtest::PreferencesDialogFixture;
using qmtest::FieldAfter;
using qmtest::FindByLabel;

namespace {

// A check box and the setting behind it.
struct CheckCase {
  // The label is the key FindByLabel searches with, so it must match the control's text exactly,
  // line breaks and end blanks included. The && in "Disable Drag && Drop" is how wxWidgets writes
  // a single & in a label.
  const char* label;
  // A pointer to the member, so that one loop can read and write every setting as
  // config->*c.setting.
  bool qmConfig::*setting;
};
// The load test inverts each listed setting before opening the dialog. A setting entered twice
// would be inverted twice and start from its old value, so each one belongs here once.
const CheckCase checkCases[] = {
    {"Use larger internal buffers - this may increase performance on larger files", &qmConfig::largeFileBuffers},
    {"Use memory buffers for editing - can increase performance on very large files", &qmConfig::useMemory},
    {"Allow editing of text files with HEX 00's without converting them to spaces", &qmConfig::allowZeros},
    {"Load/restore printer settings", &qmConfig::printRestoreSettings},
    {"Esc key hides output window when visible", &qmConfig::escHidesOut},
    {"Grouped undo", &qmConfig::groupedUndo},
    {"Auto-save modified documents when application loses focus", &qmConfig::autoSaveOnFocus},
    {"Allow low ASCII values to be entered (usually control codes)", &qmConfig::allowLowAscii},
    {"Prompt for name when adding bookmark", &qmConfig::bookmarkPrompt},
    {"Bookmark column with line", &qmConfig::bookmarkColumns},
    {"Save bookmarks", &qmConfig::saveBookmarks},
    {"Independent bookmarks for each split window", &qmConfig::indepentdentBookmarks},
    {"Disable Drag && Drop", &qmConfig::noDragDrop},
    {"Start of line always goes to column 1", &qmConfig::absoluteHome},
    {"Disable left cursor from going to previous line", &qmConfig::noLeftCursorToPrevLine},
    {"Allow selection of line with mouse in margin", &qmConfig::allowLineSelect},
    {"Enable copy/append of current line when no selection is active", &qmConfig::copyNoSelect},
    {"Cursor off selection is from current position", &qmConfig::cursorOffSelection},
    {"Automatically copy to clipboard when selection is made", &qmConfig::autoCopySelection},
    {"Maintain selection on focus change ", &qmConfig::selectionOnFocus},
    {"Create a new file if file specified on command line does not exist", &qmConfig::createNewFile},
    {"Always create new files as UNICODE", &qmConfig::defaultUnicode},
    {"Create new EDIT file when opening with no other files", &qmConfig::newFile},
    {"Use active file path for default directory", &qmConfig::frFIFUseActiveFilePath},
    {"Shift+Double Click highlights all words which match word under caret", &qmConfig::doubleClickHighlightAll},
    {"Use persistent highlight all", &qmConfig::persistentHighlightAll},
    {"Continue find at end of file", &qmConfig::frAllowRewind},
    {"Find dialog defaults to word under cursor", &qmConfig::frSelectWord},
    {"Find Next/Prev finds selected text (not last searched for text)", &qmConfig::frFindSelected},
    {"Set focus to window when going to result of Lines Containing String", &qmConfig::frFocusToView},
    {"Automatically bookmark current line on find", &qmConfig::frAutoBookmark},
    {"Highlight All Items Found", &qmConfig::frResetHighlightAll},
    {"List Lines Containing String", &qmConfig::frResetListLines},
    {"Match Case", &qmConfig::frResetPreserveCase},
    {"Match Whole Word Only", &qmConfig::frResetMatchWord},
    {"Regular Expressions", &qmConfig::frResetRegexSearch},
    {"Search in Column", &qmConfig::frSearchInColumn},
    {"Always set 'Find/Replace Where' to 'Current File' in Find/Replace dialog", &qmConfig::frResetMode},
    {"Header", &qmConfig::findOutHeader},
    {"Found Line", &qmConfig::findOutFound},
    {"File Summary", &qmConfig::findOutSummary},
    {"Find Summary", &qmConfig::findOutTotalSum},
    {"When a file marked for polling is detected as changed scroll to the last line in the file", &qmConfig::pollScroll},
    {"Check files for changes only on application focus change", &qmConfig::checkForChangesOnActivate},
    {"When a file is detected as changed and reloaded, make it active", &qmConfig::makeChangedFilesActive},
    {"Ignore file changes if the file was deleted", &qmConfig::ignoreFileDelete},
    {"Reload files previously open on startup", &qmConfig::rememberFiles},
    {"Reload previously open project on startup", &qmConfig::rememberProject},
    {"Reload FTP files when reloading a project or last open files", &qmConfig::reloadFTPFiles},
    {"Open link (.lnk) files, not the file the link points to", &qmConfig::openLinkFiles},
    {"Open files as Read-Only by default", &qmConfig::defaultReadOnly},
    {"Remember the Read-Only setting when reloading a file currently open", &qmConfig::rememberReadOnly},
    {"Disable root privileges prompt when opening Read-Only file", &qmConfig::disableReadOnlyPrompt},
    {"Write UTF-8 BOM header to ALL UTF-8 files when saved", &qmConfig::writeUtf8Bom},
    {"Write UTF-8 BOM on new files created within this program (if above is not set)", &qmConfig::writeUtf8BomNF},
    {"Trim trailing spaces on file save", &qmConfig::trimSpacesOnExit},
    {"Enable automatic save", &qmConfig::enableAutoSave},
    {"Auto-save unnamed (new) files", &qmConfig::autoSaveNewFiles},
    {"Auto-save remote files", &qmConfig::autoSaveRemoteFiles},
    {"Change file Read-Only attribute when changing menu setting", &qmConfig::changeReadOnly},
    {"Lock file for write while editing", &qmConfig::lockFile},
    {"Close all files when opening or switching projects", &qmConfig::alwaysCloseFiles},
    {"Auto detect UTF-8 files", &qmConfig::autoDetectUtf8},
    {"Detect Unicode (UTF-16 files without BOM)", &qmConfig::autoDetectUnix},
    {"Disable automatic detection of HEX file format on reload", &qmConfig::autoDetectHexFileFormat},
    {"Detect ASCII/ANSI files with Escaped Unicode", &qmConfig::autoDetectUAscii},
    {"Do not auto-complete structure members (items following '.' or '->')", &qmConfig::acIgnoreMembers},
    {"Show auto-complete dialog automatically", &qmConfig::autoCompleteOn},
    {"Sort matches by case", &qmConfig::autoCompleteCaseSensitive},
    {"List exact case matches first", &qmConfig::autoCompletePrioritySort},
    {"Set this if you have problem with displaying Clear Type fonts in Windows XP", &qmConfig::clearType},
    {"Override default Edit window dimensions", &qmConfig::limitWindowSize},
    {"Save folded lines", &qmConfig::saveFolding},
    {"Enable show/hide lines and code folding", &qmConfig::showHideFoldLines},
    {"Show last line of fold in syntax highlighted files", &qmConfig::showHideLastLine},
    {"Automatically unfold hidden areas on Find and Goto", &qmConfig::showAutoUnhide},
    {"Enable show/hide lines in non syntax highlighted files", &qmConfig::showHideAllFiles},
    {"Allow positioning beyond line end", &qmConfig::cursorBeyoundLineEnd},
    {"Underscore is word stop for word left/word right", &qmConfig::stopAtUnderscore},
    {"CamelCase naming stops for word left/word right", &qmConfig::stopAtCamelCase},
    {"Enable multi-caret editing", &qmConfig::multiCaretMode},
    {"Auto indent new lines", &qmConfig::autoIndent},
    {"Auto indent wrapped lines", &qmConfig::autoIndentWrappedLines},
    {"Break on hyphen (-) when converting/reformatting paragraphs", &qmConfig::reformatBreakHyphens},
    {"Reformat paragraph after paste when wrap settings set to add hard returns\nat specific column number",
     &qmConfig::autoReformat},
    {"Count wrapped lines as new lines in number display", &qmConfig::countWrappedLineNumbersPrefs},
    {"Start ruler numbering at column 1", &qmConfig::oneBasedRuler},
    {"Display full paths in project list", &qmConfig::fullPathsInProjectList},
    {"Delete Original File before saving the file", &qmConfig::deleteBeforeSave},
    {"Copy File instead of using rename when creating backup file", &qmConfig::dontUseRename},
    {"Always create new file when copying from/to temporary file", &qmConfig::copyCreateFile},
    {"Use DDE for file associations", &qmConfig::useDdeAssociations},
    {"Opens from Explorer also loads file list", &qmConfig::openFromExplorerAlsoLoadsFileList},
    {"Skip FTP Close command when connecting to FTP Server", &qmConfig::skipFTPConnectClose},
    {"Check short names against files already loaded to prevent loading\ntwo copies of same file",
     &qmConfig::checkShortName},
    {"On save", &qmConfig::versionBackupSave},
    {"On automatic save", &qmConfig::versionBackupAutoSave},
    {"Backup remote files on save", &qmConfig::backupRemoteFilesOnSave},
    {"Backup remote files on automatic save", &qmConfig::backupRemoteFilesOnAutoSave},
    {"Delete original file(s) after encrypting", &qmConfig::deleteOriginalFileEncrypt},
    {"Replace encrypted/decrypted file if it exists", &qmConfig::replaceEncryptDecrypt},
    {"Automatically re-encrypt file on close", &qmConfig::automaticallyReencrypt},
    {"Double-clicking file tab will close file", &qmConfig::dblClickCloseTab},
    {"Move to nearest left tab after current tab is closed", &qmConfig::leftAfterClose},
    {"Sort Tabs on File Open", &qmConfig::sortTabsOnFileOpen},
    {"Always open editor maximized", &qmConfig::openMaximized},
    {"Display file name only in document title", &qmConfig::titleNameOnly},
    {"Show CHM user help files always on top", &qmConfig::helpOnTop},
    {"Check and show file associations on startup", &qmConfig::checkAssociations},
    {"Animate Configuration Dialogs", &qmConfig::animateTabs},
    {"Use Registry for settings (not INI file)\nThis will NOT move the existing items to the Registry",
     &qmConfig::useRegistry},
    {"Old Style Window List", &qmConfig::oldMenuWindowList},
    {"Show volume labels in Explorer view", &qmConfig::showDriveLabels},
    {"Cache volume info in Explorer view", &qmConfig::expCacheInfo},
    {"Remember last encoding in file open dialog", &qmConfig::saveLastEncoding},
    {"Only recognise default terminated lines as new lines for editing", &qmConfig::displayDosLinesOnlyPrefs},
    {"Convert files to original line terminator on save", &qmConfig::saveFileFormatAsInput},
    {"Auto code page detection", &qmConfig::autoDetectCodePage},
    {"Prompt to change font and script if different from default system code page",
     &qmConfig::promptToChangeFontAndScript},
    {"When converting from UNICODE to ASCII always use system default code page",
     &qmConfig::useSystemCodePageForUnicodeToASCIIConversion},
    {"Use IBM-500 standard for EBCDIC conversion", &qmConfig::ebcdicConversion},
    {"Do not convert return (CR/LF) during EBCDIC conversion", &qmConfig::ignoreEbcdicReturns},
    {"On paste convert line endings to destination type (DOS/MAC/UNIX)", &qmConfig::convertPasteEOL},
    {"Project menu on main menu", &qmConfig::mainProjectMenu},
    {"Recent files list on file menu", &qmConfig::fileListonFileMenu},
    {"Clear recent document/project and search/replace histories on exit", &qmConfig::clearHistoriesOnExit},
};

// A check box that shows the inverse of its setting.
const CheckCase invertedCases[] = {
    {"Show registered file type icons in Explorer view", &qmConfig::useOldExplorerIcons},
    {"Scan for empty folders in Explorer view", &qmConfig::expNonEmptyDirsByDef},
};

// A number field, the setting behind it, the text it is given and the value that text stores.
struct NumberCase {
  // Names the label in front of the field; FieldAfter uses it to find the text control that
  // belongs to it.
  const char* label;
  int qmConfig::*setting;
  int loaded;
  // Chosen to test the parsing as well as the storing: blanks around the number are ignored, and
  // text after the digits is dropped, so "7abc" stores 7 and "45s" stores 45.
  const char* typed;
  int stored;
};
// Each loaded value differs from the stored one, so an Apply that writes nothing cannot pass.
// 20000 is the largest line width the dialog accepts.
const NumberCase numberCases[] = {
    {"Number of HEX characters per line:", &qmConfig::hexColumns, 24, "  32  ", 32},
    {"Maximum columns before line wraps:", &qmConfig::maxColumns, 300, "20000", 20000},
    {"Width:", &qmConfig::windowWidthLimit, 800, " 640", 640},
    {"Height:", &qmConfig::windowHeightLimit, 500, "480 ", 480},
    {"when", &qmConfig::autoCompleteMinLen, 4, "7abc", 7},
    {"Poll for file changes at forced interval in seconds (0 disables):", &qmConfig::pollInterval, 30, "45s", 45},
    {"Threshold for above (KB):", &qmConfig::noTempThreshold, 100, " 2048 ", 2048},
    {"Number of recent files on File Menu:", &qmConfig::numRecentFiles, 9, " 12 ", 12},
};

// A delimiter field: typed text and what the setting holds after Apply.
struct TextCase {
  const char* label;
  wxString qmConfig::*setting;
  // Shown in the field exactly as stored, so " /srv/templates" keeps its leading blank until Apply
  // writes the field back.
  const char* loaded;
  const char* typed;
  const char* stored;
};
// The delimiter fields lose their outer blanks but keep inner ones, so " ) ] " becomes ") ]". A
// blank entry does not empty them: two spaces typed over "([" leave "([" stored.
const TextCase textCases[] = {
    {"Delimiter character for line/column designator on command line:", &qmConfig::lineColumnChar, ":", " # ", "#"},
    {"Left delimiters for Alt+Dbl Click:", &qmConfig::leftDelims, "([", "  ", "(["},
    {"Right delimiters for Alt+Dbl Click:", &qmConfig::rightDelims, ")]", " ) ] ", ") ]"},
    // The folder is stored as typed.
    {"Default Backup Directory:", &qmConfig::defaultBackupDirectory, "/tmp/old", " /tmp/new ", " /tmp/new "},
    // The Folders page stores its folders trimmed, an empty one included.
    {"Default Save Folder:", &qmConfig::defaultSaveDirectory, "/srv/save", " /srv/saved ", "/srv/saved"},
    {"Macro Default Folder:", &qmConfig::macroDirectory, "/srv/macros", "  ", ""},
    {"Template Folder:", &qmConfig::templateDirectory, " /srv/templates", "/srv/t\t", "/srv/t"},
    {"Default Open Folder:", &qmConfig::defaultOpenDirectory, "", "/srv/open ", "/srv/open"},
    {"Default Project File Folder:", &qmConfig::defaultProjectFileDirectory, "/srv/projects", "", ""},
    {"Temporary File Folder:", &qmConfig::tempPath, "/tmp/qm", " /var/tmp/qm", "/var/tmp/qm"},
};

// A radio box: the stored index it shows and the one chosen before Apply.
struct RadioCase {
  const char* label;
  int qmConfig::*setting;
  int loaded;
  int chosen;
};
// The blanks at the start or end of some labels are part of the controls' texts and are needed for
// the lookup to succeed.
const RadioCase radioCases[] = {
    {"Caret Type ", &qmConfig::cursorType, 1, 0},
    {"Overstrike Caret Type", &qmConfig::overstrikeType, 2, 1},
    {" File change detection ", &qmConfig::autoFileChange, 2, 0},
    {"Directory Usage", &qmConfig::directoryUsage, 1, 2},
    {"Temporary file settings (Disable for improved performance with large files) ", &qmConfig::tempFileForEdit, 1, 2},
    {" Default line terminator for new files ", &qmConfig::defaultEOL, 1, 2},
    {"Line terminator detection/conversion ", &qmConfig::macUnixFileDetection, 2, 1},
};

}  // namespace

// The settings are put in place before Open, because the dialog fills its controls from them as it
// comes up.
TEST_F(PreferencesDialogTest, FindOutputTextsFollowTheirSwitchesAndTheSpecialCharacterKeepsItsFirstLetter) {
  qmConfig* config = qmConfig::Instance();
  config->findOutHeader = false;
  config->findOutFound = true;
  config->findOutSummary = true;
  config->findOutTotalSum = true;
  config->findOutHeaderString = "old header";
  config->findOutFoundString = "old found";
  config->frCaretChar = 94;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* caret = FieldAfter(dialog, "Special character used in find/replace strings (normally ^):");
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->GetValue(), "^");
  // Each text field is the window built after its switch.
  auto textOf = [&](const char* label) {
    // Starts at the check box among its parent's children and returns the first text control after
    // it. It relies on the order in which the page builds its controls.
    wxCheckBox* box = FindByLabel<wxCheckBox>(dialog, label);
    const wxWindowList& siblings = box->GetParent()->GetChildren();
    auto it = std::find(siblings.begin(), siblings.end(), box);
    while (++it != siblings.end())
      if (auto* field = dynamic_cast<wxTextCtrl*>(*it)) return field;
    // The cast gives this return the same type as the one in the loop, which the lambda's deduced
    // return type requires.
    return static_cast<wxTextCtrl*>(nullptr);
  };
  wxTextCtrl* header = textOf("Header");
  wxTextCtrl* found = textOf("Found Line");
  wxTextCtrl* summary = textOf("File Summary");
  ASSERT_TRUE(header && found && summary);
  // The header switch was loaded as off: its text is greyed but still shown, so nothing is lost
  // while the switch is off.
  EXPECT_FALSE(header->IsEnabled());
  EXPECT_EQ(header->GetValue(), "old header");

  // Clearing "Found Line" greys its text; "Default" then fills only the enabled fields.
  wxCheckBox* foundSwitch = FindByLabel<wxCheckBox>(dialog, "Found Line");
  foundSwitch->SetValue(false);
  // SetValue on a check box sends no event. The click is therefore sent by hand, with 0 for
  // "unticked", so that the dialog gets to update the text field.
  wxCommandEvent cleared(wxEVT_CHECKBOX, foundSwitch->GetId());
  cleared.SetEventObject(foundSwitch);
  cleared.SetInt(0);
  foundSwitch->GetEventHandler()->ProcessEvent(cleared);
  EXPECT_FALSE(found->IsEnabled());
  // The header was off from the start and "Found Line" has just been switched off, so the summary
  // is the one of the three fields that receives its default text.
  Press(dialog, FindByLabel<wxButton>(dialog, "Default")->GetId());
  EXPECT_EQ(header->GetValue(), "old header");
  EXPECT_EQ(found->GetValue(), "old found");
  EXPECT_EQ(summary->GetValue(), "Found '$F' $C time(s).");

  // The outer blanks and line breaks are removed on Apply, while the break between the two lines
  // stays.
  summary->SetValue("\n  line one\nline two \n");
  caret->SetValue("  ab ");
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->findOutSummaryString, "line one\nline two");
  // Switching an output line off stores the switch and leaves its text as it was, so the text is
  // there when the line is switched on again.
  EXPECT_EQ(config->findOutFoundString, "old found");
  EXPECT_FALSE(config->findOutFound);
  // Blanks in front are skipped and everything after the first letter is dropped: "  ab " stores
  // 'a'. A field of blanks alone stores 0, as the next step shows.
  EXPECT_EQ(config->frCaretChar, 'a');
  caret->SetValue("   ");
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->frCaretChar, 0);
}

TEST_F(PreferencesDialogTest, CommandOpensOneDialogWithElevenPagesAndTheKeptSubPages) {
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // A second command must find the open dialog and return it. parts.made still being 1 confirms
  // that no other one was built.
  EXPECT_EQ(Open(), dialog);
  EXPECT_EQ(parts.made, 1);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "Preferences");

  wxGenericTreeCtrl* tree = dialog->GetPageTree();
  // What the tree and the page book should show, in page order. The two texts of a page can
  // differ, as with "Editor Display" in the tree and "Display" in the book, so both are listed.
  const struct {
    const char* title;
    std::vector<const char*> subPages;
    const char* bookLabel;
  } pages[] = {
      {"Editor", {"Advanced", "Bookmarks", "Delimiters", "Misc.", "File Types", "Auto-complete"}, "Editor"},
      {"Search", {"Advanced", "Misc.", "Find Output Format"}, "Search"},
      {"File Handling",
       {"Backup", "Encoding/Terminator", "Encryption", "Change Detection", "Load/Save", "Misc.", "Temp Files"},
       "File Handling"},
      {"File Filters", {}, "File Filters"},
      {"Editor Display", {"Code Folding", "Caret", "Formatting", "Hex Display", "Misc.", "Syntax Highlighting"}, "Display"},
      {"Application Layout", {"File Tabs", "Misc."}, "Layout"},
      {"Toolbars / Menus", {"Toolbars/Menus", "Web Search"}, "Toolbars/Menus"},
      {"Folders", {}, "Folders"},
      {"Key Mapping", {}, "Key Mapping"},
      {"FTP", {}, "FTP"},
      {"Scripting", {}, "Scripting"},
  };
  // Counts the direct children alone. The check has to stop the test on a mismatch, because the
  // loop below indexes pages with its own counter.
  ASSERT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 11u);
  wxTreeItemIdValue cookie;
  // One counter serves the tree item, the book page and the notebook, which holds only while all
  // three are built in the same order.
  int k = 0;
  for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
       item = tree->GetNextChild(tree->GetRootItem(), cookie), ++k) {
    EXPECT_EQ(tree->GetItemText(item), pages[k].title);
    EXPECT_EQ(dialog->GetPageBook()->GetPageText(k), pages[k].bookLabel);
    std::vector<wxString> subItems, tabs;
    wxTreeItemIdValue subCookie;
    for (wxTreeItemId sub = tree->GetFirstChild(item, subCookie); sub.IsOk(); sub = tree->GetNextChild(item, subCookie))
      subItems.push_back(tree->GetItemText(sub));
    // A page without sub-pages can have no notebook. Its tab list then stays empty and matches its
    // empty list of sub-pages.
    if (wxNotebook* book = dialog->GetNotebook(k))
      for (size_t p = 0; p < book->GetPageCount(); ++p) tabs.push_back(book->GetPageText(p));
    std::vector<wxString> expected(pages[k].subPages.begin(), pages[k].subPages.end());
    EXPECT_EQ(subItems, expected) << pages[k].title;
    EXPECT_EQ(tabs, expected) << pages[k].title;
  }
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  // Every page icon and its label lie inside the icon row.
  wxListView* icons = dialog->GetPageBook()->GetListView();
  ASSERT_EQ(icons->GetItemCount(), 11);
  for (int i = 0; i < icons->GetItemCount(); ++i) {
    wxRect item;
    ASSERT_TRUE(icons->GetItemRect(i, item));
    // The right edge of each item is compared with the visible width of the list, so a label too
    // long for the row, or one icon too many, shows up here by name.
    EXPECT_LE(item.GetRight(), icons->GetClientSize().GetWidth()) << icons->GetItemText(i);
  }
}

TEST_F(PreferencesDialogTest, EveryControlLoadsItsSettingAndApplyWritesTheChangedValueBack) {
  qmConfig* config = qmConfig::Instance();
  // Turns every setting away from the value it came with. A control that ignored its setting and
  // showed a fixed default would then fail.
  for (const CheckCase& c : checkCases) config->*c.setting = !(config->*c.setting);
  for (const NumberCase& c : numberCases) config->*c.setting = c.loaded;
  for (const TextCase& c : textCases) config->*c.setting = c.loaded;
  // Set after the loop that inverts the check box settings, which may have changed it, and before
  // loaded is filled, so that the box is expected to show true.
  config->limitWindowSize = true;
  for (const RadioCase& c : radioCases) config->*c.setting = c.loaded;
  // These boxes show the opposite of what is stored, so true has to appear as an unticked box.
  for (const CheckCase& c : invertedCases) config->*c.setting = true;
  config->autoSaveTime = 25;
  config->fontQuality = 3;
  config->antiAliasingThreshold = 20;
  // Taken after all the presets, in the order of checkCases, so that loaded[i] is what box i has
  // to show and its negation is what Apply has to store.
  std::vector<bool> loaded;
  for (const CheckCase& c : checkCases) loaded.push_back(config->*c.setting);

  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Filling the controls must not count as a change by the user, or Apply would be enabled on
  // every opening.
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  for (size_t i = 0; i < std::size(checkCases); ++i) {
    auto* box = FindByLabel<wxCheckBox>(dialog, checkCases[i].label);
    ASSERT_NE(box, nullptr) << checkCases[i].label;
    EXPECT_EQ(box->GetValue(), loaded[i]) << checkCases[i].label;
    // Changing a check box or radio box in code sends no event, while setting a text field does.
    // The text fields below are thus what tells the dialog that something has changed.
    box->SetValue(!loaded[i]);
  }
  for (const NumberCase& c : numberCases) {
    wxTextCtrl* field = FieldAfter(dialog, c.label);
    ASSERT_NE(field, nullptr) << c.label;
    EXPECT_EQ(field->GetValue(), wxString::Format("%d", c.loaded)) << c.label;
    field->SetValue(c.typed);
  }
  for (const TextCase& c : textCases) {
    wxTextCtrl* field = FieldAfter(dialog, c.label);
    ASSERT_NE(field, nullptr) << c.label;
    EXPECT_EQ(field->GetValue(), c.loaded) << c.label;
    field->SetValue(c.typed);
  }
  for (const CheckCase& c : invertedCases) {
    auto* box = FindByLabel<wxCheckBox>(dialog, c.label);
    ASSERT_NE(box, nullptr) << c.label;
    EXPECT_FALSE(box->GetValue()) << c.label;
  }
  for (const RadioCase& c : radioCases) {
    auto* box = FindByLabel<wxRadioBox>(dialog, c.label);
    ASSERT_NE(box, nullptr) << c.label;
    EXPECT_EQ(box->GetSelection(), c.loaded) << c.label;
    box->SetSelection(c.chosen);
  }
  wxSpinCtrl* autoSaveTime = nullptr;
  wxSlider* quality = nullptr;
  wxChoice* threshold = nullptr;
  // Visits every window below the dialog, since these controls have no label to be found by. A
  // std::function is used because the lambda calls itself. Where several controls match, the last
  // one visited is kept, so the spin control found last has to be the auto-save time.
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* s = dynamic_cast<wxSlider*>(child)) quality = s;
      if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) autoSaveTime = spin;
      if (auto* ch = dynamic_cast<wxChoice*>(child))
        if (ch->GetCount() == 16) threshold = ch;
      walk(child);
    }
  };
  walk(dialog);
  ASSERT_TRUE(quality && threshold && autoSaveTime);
  EXPECT_EQ(quality->GetValue(), 3);
  EXPECT_EQ(autoSaveTime->GetValue(), 25);
  autoSaveTime->SetValue(120);
  // 20 is no item: the first, "4", is shown and stored.
  EXPECT_EQ(threshold->GetStringSelection(), "4");
  quality->SetValue(6);
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());

  Press(dialog, wxID_APPLY);
  for (size_t i = 0; i < std::size(checkCases); ++i)
    EXPECT_EQ(config->*checkCases[i].setting, !loaded[i]) << checkCases[i].label;
  for (const NumberCase& c : numberCases) EXPECT_EQ(config->*c.setting, c.stored) << c.label;
  for (const TextCase& c : textCases) EXPECT_EQ(config->*c.setting, c.stored) << c.label;
  for (const RadioCase& c : radioCases) EXPECT_EQ(config->*c.setting, c.chosen) << c.label;
  // Untouched, the inverted boxes store what was loaded; ticked, they store false.
  for (const CheckCase& c : invertedCases) EXPECT_TRUE(config->*c.setting) << c.label;
  // The first Apply covered boxes nobody touched. This one covers ticked boxes: a tick has to be
  // stored as false.
  for (const CheckCase& c : invertedCases) FindByLabel<wxCheckBox>(dialog, c.label)->SetValue(true);
  Press(dialog, wxID_APPLY);
  for (const CheckCase& c : invertedCases) EXPECT_FALSE(config->*c.setting) << c.label;
  EXPECT_EQ(config->autoSaveTime, 120);
  EXPECT_EQ(config->fontQuality, 6);
  // The loaded 20 was not among the items, so the choice fell back to "4", and Apply writes what
  // is shown. The old value is replaced even though the user did not touch the choice.
  EXPECT_EQ(config->antiAliasingThreshold, 4);
  // With everything written there is nothing left to apply, so the button is greyed again.
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
  EXPECT_EQ(frame->GetPreferencesDialog()->HasAppliedSettings(), true);

  // OK with nothing changed closes the dialog; the next opening is a new dialog.
  Press(dialog, 0);
  EXPECT_EQ(frame->GetPreferencesDialog(), nullptr);
  EXPECT_NE(Open(), nullptr);
  // The counter rises from 1 to 2, so the second opening built a new dialog and did not bring back
  // the closed one.
  EXPECT_EQ(parts.made, 2);
}

TEST_F(PreferencesDialogTest, CancelLeavesTheSettingsFileByteIdentical) {
  // The settings file as a run of the window without the dialog leaves it, then as a second run
  // over that file that changes every control and cancels leaves it.
  setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("config").c_str(), 1);
  // One complete run of the program: configuration set up, window opened, during carried out,
  // window closed, settings saved and the file read back. It replaces the fixture's manager and
  // frame, so the ones in use must have been ended before.
  auto runAndWrite = [this](const std::function<void()>& during) {
    qmConfig::Init("", "");
    manager = new qmDocManager;
    frame = qmCreateMainWindow(manager, true);
    // A window that could not be made gives an empty text, which the ASSERT_FALSE on the first run
    // turns into a failure.
    if (!frame) return std::string();
    wxTheApp->SetTopWindow(frame);
    frame->SetAppParts(&parts);
    qmtest::ShowOnScreen(frame, 300);
    if (during) during();
    qmtest::EndMainWindow(manager, frame);
    qmConfig::Instance()->SaveToConfig();
    // The file's name is asked for while the configuration is still up; the file is read after
    // Cleanup.
    const std::string file = qmConfig::ConfigFile().utf8_string();
    qmConfig::Cleanup();
    return qmtest::ReadFile(file);
  };
  qmtest::EndMainWindow(manager, frame);
  // The first run writes the file that the second one then reads. Comparing the two results also
  // requires that loading and saving unchanged settings gives the same bytes.
  const std::string before = runAndWrite(nullptr);
  ASSERT_FALSE(before.empty());
  const std::string after = runAndWrite([this] {
    Configuration* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    for (const CheckCase& c : checkCases) {
      auto* box = FindByLabel<wxCheckBox>(dialog, c.label);
      ASSERT_NE(box, nullptr);
      box->SetValue(!box->GetValue());
    }
    for (const NumberCase& c : numberCases) FieldAfter(dialog, c.label)->SetValue(c.typed);
    // The added "x" makes the text differ from the loaded one even where the case types nothing,
    // as for "Default Project File Folder:".
    for (const TextCase& c : textCases) FieldAfter(dialog, c.label)->SetValue(wxString(c.typed) + "x");
    for (const CheckCase& c : invertedCases) {
      auto* box = FindByLabel<wxCheckBox>(dialog, c.label);
      ASSERT_NE(box, nullptr);
      box->SetValue(!box->GetValue());
    }
    for (const RadioCase& c : radioCases) FindByLabel<wxRadioBox>(dialog, c.label)->SetSelection(c.chosen);
    Press(dialog, wxID_CANCEL);
    EXPECT_EQ(frame->GetPreferencesDialog(), nullptr);
  });
  EXPECT_EQ(after, before);
  // The second run ended with Cleanup, so a configuration is set up again for whatever follows the
  // test body.
  qmConfig::Init("", "");
}

TEST_F(PreferencesDialogTest, MaximumColumnsOutsideTheRangeIsRefusedAndNothingIsWritten) {
  qmConfig* config = qmConfig::Instance();
  config->maxColumns = 300;
  config->hexColumns = 16;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* field = FieldAfter(dialog, "Maximum columns before line wraps:");
  wxTextCtrl* hex = FieldAfter(dialog, "Number of HEX characters per line:");
  ASSERT_TRUE(field && hex);
  // A valid change made next to the invalid one. It must be held back as long as the columns are
  // refused, which shows that the check comes before the first setting is written.
  hex->SetValue("40");
  // One above the upper limit, one below the lower limit, and a text without a number, which is
  // refused and not taken as 0.
  for (const char* refused : {"20001", "-1", "abc"}) {
    // A new collector for every value, so that the count of one message belongs to this Apply
    // alone.
    qmtest::ModalAnswers answers;
    field->SetValue(refused);
    Press(dialog, wxID_APPLY);
    ASSERT_EQ(answers.messages.size(), 1u) << refused;
    EXPECT_EQ(answers.messages[0], "Value entered should be between 0 and 20000");
    EXPECT_EQ(answers.titles[0], "Invalid Value entered!");
    EXPECT_EQ(config->maxColumns, 300) << refused;
    EXPECT_EQ(config->hexColumns, 16) << refused;
    // The refused changes are still waiting, so Apply has to stay available for a corrected value.
    EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
    // OK stays open too.
    Press(dialog, 0);
    EXPECT_EQ(frame->GetPreferencesDialog() != nullptr, true) << refused;
  }
  qmtest::ModalAnswers answers;
  // 0 is the lower limit and is accepted. The same press now also stores the 40 that was held back
  // in the HEX field.
  field->SetValue("0");
  Press(dialog, 0);
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(config->maxColumns, 0);
  EXPECT_EQ(config->hexColumns, 40);
  EXPECT_EQ(frame->GetPreferencesDialog(), nullptr);
}

TEST_F(PreferencesDialogTest, SearchListsTheMatchingPagesAndEnterGoesToOne) {
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxTextCtrl* search = dialog->GetSearchBox();
  // Arming: a key pressed in the search box.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'a';
  key.SetEventObject(search);
  search->GetEventHandler()->ProcessEvent(key);

  // Each row gives a text to search for, the path that must be among the hits, and the page and
  // sub-page Enter has to open. A sub-page of -1 marks a page without a notebook. Most texts come
  // from inside a control's label, so "underscore" leads to the Caret page.
  const struct {
    const char* typed;
    const char* path;
    int page;
    int subPage;
  } cases[] = {
      {"caret", "\\Editor Display\\Caret", 4, 1},
      {"CARET", "\\Editor Display\\Caret", 4, 1},
      {"underscore", "\\Editor Display\\Caret", 4, 1},
      {"grouped undo", "\\Editor\\Advanced", 0, 0},
      {"hex characters", "\\Editor Display\\Hex Display", 4, 3},
      {"edit file when", "\\File Handling\\Misc.", 2, 5},
      {"file filters", "\\File Filters", 3, -1},
      // A hidden check box still counts for its sub-page.
      {"tab colors", "\\Application Layout\\File Tabs", 5, 0},
      {"title", "\\Application Layout\\Misc.", 5, 1},
      {"project file folder", "\\Folders", 7, -1},
  };
  for (const auto& c : cases) {
    // Setting the text sends a text event, and the hit list is filled while that event is handled,
    // so it can be read on the next line.
    search->SetValue(c.typed);
    wxListBox* hits = dialog->GetHitList();
    std::vector<wxString> listed;
    for (unsigned i = 0; i < hits->GetCount(); ++i) listed.push_back(hits->GetString(i));
    EXPECT_NE(std::find(listed.begin(), listed.end(), wxString(c.path)), listed.end()) << c.typed;
    // A page that has sub-pages is not a hit by itself: matches on Editor Display must be listed
    // with the sub-page they are on.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), wxString("\\Editor Display")), listed.end()) << c.typed;
    EXPECT_TRUE(hits->IsShown()) << c.typed;
    // Selecting a hit in code sends no event and opens nothing. It is the Enter sent to the search
    // box that goes to the selected hit.
    hits->SetStringSelection(c.path);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, search->GetId());
    enter.SetEventObject(search);
    search->GetEventHandler()->ProcessEvent(enter);
    // Going to a hit ends the search: the list is emptied and the page tree is back in view for
    // the checks that follow.
    EXPECT_EQ(hits->GetCount(), 0u);
    EXPECT_TRUE(dialog->GetPageTree()->IsShown());
    EXPECT_EQ(dialog->GetPageBook()->GetSelection(), c.page) << c.typed;
    if (c.subPage >= 0) {
      EXPECT_EQ(dialog->GetNotebook(c.page)->GetSelection(), c.subPage) << c.typed;
    }
    const wxTreeItemId selected = dialog->GetPageTree()->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    // The last part of the path is the title of the tree item, so "\Editor Display\Caret" requires
    // "Caret" to be selected, and "\File Filters" requires the page's own item.
    EXPECT_EQ(dialog->GetPageTree()->GetItemText(selected), wxString(c.path).AfterLast('\\')) << c.typed;
  }
  // Texts of the "Directory Usage" choices are not searched: a text found nowhere gives no hits.
  search->SetValue("no setting says this");
  EXPECT_EQ(dialog->GetHitList()->GetCount(), 0u);
  // The removed "Advanced" sub-page of Application Layout has no tree item to find.
  search->SetValue("in explorer view");
  EXPECT_EQ(dialog->GetHitList()->GetCount(), 0u);
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
}

TEST_F(PreferencesDialogTest, OpensOnTheRememberedPageAndCancelStoresThePageShown) {
  qmConfig* config = qmConfig::Instance();
  // Page 4 with sub-page 1 is Editor Display with Caret, both counted from 0. They are set before
  // Open, which is when the dialog chooses its first page.
  config->lastConfigPage = 4;
  config->lastConfigSubPage = 1;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetPageBook()->GetSelection(), 4);
  EXPECT_EQ(dialog->GetNotebook(4)->GetSelection(), 1);
  wxGenericTreeCtrl* tree = dialog->GetPageTree();
  ASSERT_TRUE(tree->GetSelection().IsOk());
  EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Caret");

  // A sub-page picked in the tree is what Cancel remembers.
  wxTreeItemIdValue cookie;
  // The cookie keeps the position in the list of children, so the three calls pass Editor and
  // Search and end at File Handling, the page with index 2.
  wxTreeItemId fileHandling = tree->GetFirstChild(tree->GetRootItem(), cookie);
  fileHandling = tree->GetNextChild(tree->GetRootItem(), cookie);
  fileHandling = tree->GetNextChild(tree->GetRootItem(), cookie);
  ASSERT_EQ(tree->GetItemText(fileHandling), "File Handling");
  wxTreeItemIdValue subCookie;
  wxTreeItemId sub = tree->GetFirstChild(fileHandling, subCookie);
  // Four steps on from the first sub-page, Backup, lead to the one with index 4. The title check
  // that follows guards against a changed page order.
  for (int i = 0; i < 4; ++i) sub = tree->GetNextChild(fileHandling, subCookie);
  ASSERT_EQ(tree->GetItemText(sub), "Load/Save");
  // Selecting in the tree sends its selection event, and that has to turn both the page book and
  // the notebook inside the page.
  tree->SelectItem(sub);
  EXPECT_EQ(dialog->GetPageBook()->GetSelection(), 2);
  EXPECT_EQ(dialog->GetNotebook(2)->GetSelection(), 4);
  Press(dialog, wxID_CANCEL);
  // Cancel drops changed settings, but the page last shown is remembered all the same, as page 2
  // and sub-page 4.
  EXPECT_EQ(config->lastConfigPage, 2);
  EXPECT_EQ(config->lastConfigSubPage, 4);
}

TEST_F(PreferencesDialogTest, DependentControlsFollowTheirSwitchAndApplyRestartsAutoSave) {
  qmConfig* config = qmConfig::Instance();
  config->enableAutoSave = false;
  config->tempFileForEdit = 0;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  auto* autoSave = FindByLabel<wxCheckBox>(dialog, "Enable automatic save");
  auto* newFiles = FindByLabel<wxCheckBox>(dialog, "Auto-save unnamed (new) files");
  auto* tempFiles =
      FindByLabel<wxRadioBox>(dialog, "Temporary file settings (Disable for improved performance with large files) ");
  wxTextCtrl* threshold = FieldAfter(dialog, "Threshold for above (KB):");
  ASSERT_TRUE(autoSave && newFiles && tempFiles && threshold);
  EXPECT_FALSE(newFiles->IsEnabled());
  EXPECT_FALSE(threshold->IsEnabled());

  // The user's clicks: the control changes, then tells the dialog.
  auto click = [](wxWindow* control, wxEventType type, int value) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->GetEventHandler()->ProcessEvent(event);
  };
  autoSave->SetValue(true);
  click(autoSave, wxEVT_CHECKBOX, 1);
  EXPECT_TRUE(newFiles->IsEnabled());
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  tempFiles->SetSelection(1);
  click(tempFiles, wxEVT_RADIOBOX, 1);
  // The threshold is usable with choice 1 and greyed with choice 0. Going there and back shows
  // that the field follows the radio box in both directions.
  EXPECT_TRUE(threshold->IsEnabled());
  tempFiles->SetSelection(0);
  click(tempFiles, wxEVT_RADIOBOX, 0);
  EXPECT_FALSE(threshold->IsEnabled());

  wxSpinCtrl* minutes = nullptr;
  // Keeps the last spin control visited, as the search in the load test does, because the field
  // has no label of its own to be found by.
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* spin = dynamic_cast<wxSpinCtrl*>(child)) minutes = spin;
      walk(child);
    }
  };
  walk(dialog);
  ASSERT_NE(minutes, nullptr);
  minutes->SetValue(5);
  Press(dialog, wxID_APPLY);
  EXPECT_TRUE(config->enableAutoSave);
  EXPECT_EQ(config->autoSaveTime, 5);
  EXPECT_TRUE(frame->GetAutoSaveTimer().IsRunning());
  // The setting is in minutes and the timer in milliseconds: 5 * 60 * 1000 = 300000.
  EXPECT_EQ(frame->GetAutoSaveTimer().GetInterval(), 300000);
  // Apply stores and restarts the timer but leaves the dialog open.
  EXPECT_NE(frame->GetPreferencesDialog(), nullptr);
}

TEST_F(PreferencesDialogTest, BackupFormatIsNormalisedAndTheFormatListKeepsWhatWasTyped) {
  // Pairs of typed and stored format. Nothing but blanks gives the default "$n($c)$e", a folder
  // written in front of the first placeholder is dropped, a lone "$" at the end is removed, and
  // "$b" or "$p" without a name gets the default name added. Text without placeholders, such as
  // "abc", stays as it is.
  const struct {
    const char* input;
    const char* normalised;
  } formats[] = {
      {"", "$n($c)$e"},         {"   ", "$n($c)$e"},      {" $n.bak  ", "$n.bak"},  {"backup/$n.bak", "$n.bak"},
      {"$b/$n.bak", "$b$n.bak"}, {"$n.bak$", "$n.bak"},    {"x$n($c)$e", "$n($c)$e"}, {"$n$p.bak", "$p.bak"},
      {"$b$n$p", "$b$n"},        {"$b", "$b$n($c)$e"},     {"$n$b", "$b$n($c)$e"},  {"$b$b", "$b$n($c)$e"},
      {"$b$p", "$b$n($c)$e"},    {"$p", "$p$n($c)$e"},     {"$p$b$p", "$p$n($c)$e"}, {"$p$b$n", "$p$b$n"},
      {"$b.bak", "$b.bak"},      {"abc", "abc"},           {"$$$", "$n($c)$e"},
  };
  for (const auto& f : formats) {
    wxString format = f.input;
    // Works on the string passed in and needs no dialog, so the table is checked before one is
    // opened.
    Configuration::ValidationBackup(format);
    EXPECT_EQ(format, f.normalised) << "'" << f.input << "'";
  }

  qmConfig* config = qmConfig::Instance();
  // Splits into "a", an empty text and "b". The separator at the end closes "b" and starts no
  // fourth item.
  config->backupFormats = "a||b|";
  config->versionBackupFormat = "";
  config->versionBackupSave = false;
  config->versionBackupAutoSave = false;
  config->versionBackupMax = 0;
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  wxComboBox* combo = nullptr;
  wxSpinCtrl* maximum = nullptr;
  wxTextCtrl* overlay = nullptr;
  std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (auto* c = dynamic_cast<wxComboBox*>(child)) combo = c;
      // The dialog has more than one spin control. The one for the number of versions is
      // recognised by its maximum of 10000.
      if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
        if (spin->GetMax() == 10000) maximum = spin;
      if (auto* text = dynamic_cast<wxTextCtrl*>(child))
        if (text->GetValue() == "Unlimited") overlay = text;
      walk(child);
    }
  };
  walk(dialog);
  ASSERT_TRUE(combo && maximum && overlay);
  // A trailing separator adds no item; an empty one between two does.
  ASSERT_EQ(combo->GetCount(), 3u);
  EXPECT_EQ(combo->GetString(1), "");
  // The stored format is empty, and the box shows the default in its place.
  EXPECT_EQ(combo->GetValue(), "$n($c)$e");

  // The group follows its two switches; the overlay follows the maximum.
  wxTextCtrl* folder = FieldAfter(dialog, "Default Backup Directory:");
  ASSERT_NE(folder, nullptr);
  EXPECT_FALSE(folder->IsEnabled());
  EXPECT_FALSE(combo->IsEnabled());
  auto* onSave = FindByLabel<wxCheckBox>(dialog, "On save");
  ASSERT_NE(onSave, nullptr);
  // Both switches were loaded as off, which greys the group. Ticking one of the two has to be
  // enough to enable it.
  onSave->SetValue(true);
  wxCommandEvent tick(wxEVT_CHECKBOX, onSave->GetId());
  tick.SetEventObject(onSave);
  tick.SetInt(1);
  onSave->GetEventHandler()->ProcessEvent(tick);
  EXPECT_TRUE(folder->IsEnabled());
  EXPECT_TRUE(combo->IsEnabled());
  EXPECT_TRUE(maximum->IsEnabled());
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  EXPECT_TRUE(overlay->IsShown());
  maximum->SetValue(3);
  // Setting the number in code sends no event, so the spin event is sent by hand; handling it is
  // what hides the overlay.
  wxSpinEvent up(wxEVT_SPINCTRL, maximum->GetId());
  up.SetEventObject(maximum);
  up.SetPosition(3);
  maximum->GetEventHandler()->ProcessEvent(up);
  EXPECT_FALSE(overlay->IsShown());

  // Enter lists the typed format as typed; Apply stores it normalised after the list.
  combo->SetValue("backup/$n.bak");
  wxCommandEvent enter(wxEVT_TEXT_ENTER, combo->GetId());
  enter.SetEventObject(combo);
  enter.SetString(combo->GetValue());
  combo->GetEventHandler()->ProcessEvent(enter);
  // The three loaded items and the typed one, which is listed before any normalising.
  EXPECT_EQ(combo->GetCount(), 4u);
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->versionBackupFormat, "$n.bak");
  // The four items are written out, each followed by its separator, and then the normalised
  // format. "$n.bak" is added because no item equals it; the typed "backup/$n.bak" counts as a
  // different text.
  EXPECT_EQ(config->backupFormats, "a||b|backup/$n.bak|$n.bak");
  EXPECT_EQ(config->versionBackupMax, 3);
  EXPECT_TRUE(config->versionBackupSave);
  EXPECT_EQ(combo->GetValue(), "backup/$n.bak");
  // A format already listed leaves the list with its trailing separator.
  combo->SetValue("B");
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(config->versionBackupFormat, "B");
  // "B" matches the listed "b" without regard to case, so nothing is added after the last
  // separator. The "$n.bak" from the Apply before is gone, because it was written to the setting
  // and did not become an item of the box.
  EXPECT_EQ(config->backupFormats, "a||b|backup/$n.bak|");

  // "?" explains the placeholders in a message box of its own caption.
  qmtest::ModalAnswers answers;
  auto* flags = FindByLabel<wxButton>(dialog, "?");
  ASSERT_NE(flags, nullptr);
  Press(dialog, flags->GetId());
  ASSERT_EQ(answers.titles.size(), 1u);
  EXPECT_EQ(answers.titles[0], "Quillmark");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_TRUE(answers.messages[0].StartsWith("Path variables:\n$b\t-Default Backup Directory\n"));
  EXPECT_TRUE(answers.messages[0].EndsWith("$u\t-User name\n$s\t-Session(Unique for running app)\n"));
  EXPECT_NE(answers.messages[0].Find("$e\t-File Extension\n\nTime/Date variables:\n"), wxNOT_FOUND);
}

TEST_F(PreferencesDialogTest, FolderBrowseButtonsAskWithTheirMessageAndACancelKeepsTheField) {
  qmConfig::Instance()->defaultSaveDirectory = "/srv/kept";
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The order matters twice: the messages are compared with a list in this order, and the first
  // label is the one whose field holds "/srv/kept". The temporary folder comes last because it
  // asks with another message.
  const char* labels[] = {"Default Save Folder:",    "Macro Default Folder:",        "Template Folder:",
                          "Default Open Folder:",    "Default Project File Folder:", "Temporary File Folder:"};
  std::vector<wxString> asked;
  // The function is called for each modal dialog that comes up, notes the message of a folder
  // chooser and answers with Cancel, so the test does not wait for a user.
  qmtest::ModalAnswers choosers([&](wxDialog* chooser) {
    if (auto* folders = dynamic_cast<wxDirDialog*>(chooser)) asked.push_back(folders->GetMessage());
    return int(wxID_CANCEL);
  });
  std::vector<wxString> fields;
  for (const char* label : labels) {
    wxTextCtrl* field = FieldAfter(dialog, label);
    ASSERT_NE(field, nullptr) << label;
    const wxWindowList& siblings = field->GetParent()->GetChildren();
    auto it = std::find(siblings.begin(), siblings.end(), field);
    // Moves on to the window built directly after the field, which has to be its Browse button.
    // The increment belongs to the check, so the iterator is known to be valid when it is read
    // next.
    ASSERT_NE(++it, siblings.end());
    auto* browse = dynamic_cast<wxButton*>(*it);
    ASSERT_NE(browse, nullptr) << label;
    EXPECT_EQ(browse->GetLabel(), "Browse");
    Press(dialog, browse->GetId());
    fields.push_back(field->GetValue());
  }
  EXPECT_EQ(asked, (std::vector<wxString>{"Browse For Folder", "Browse For Folder", "Browse For Folder",
                                          "Browse For Folder", "Browse For Folder", "Browse For Temp Directory"}));
  EXPECT_EQ(fields[0], "/srv/kept");
  // Six choosers were opened and cancelled. None of that may count as a change.
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());
}

TEST_F(PreferencesDialogTest, EncodingChoicesShowTheStoredEncodingsAndKeepAnUnknownOne) {
  qmConfig* config = qmConfig::Instance();
  config->defaultFileEncoding = static_cast<qmFileEncoding>(4);
  config->defaultOpenFileEncoding = static_cast<qmFileEncoding>(4);
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // Returns the choice built directly after the label, or null when the label is missing, is the
  // last child, or is followed by another kind of control. It captures dialog by reference, so
  // after a second Open it searches the new dialog.
  auto choiceAfter = [&](const char* label) -> wxChoice* {
    wxStaticText* text = FindByLabel<wxStaticText>(dialog, label);
    if (!text) return nullptr;
    const wxWindowList& siblings = text->GetParent()->GetChildren();
    auto it = std::find(siblings.begin(), siblings.end(), text);
    return ++it == siblings.end() ? nullptr : dynamic_cast<wxChoice*>(*it);
  };
  wxChoice* open = choiceAfter("Default encoding for open files (used when auto-detection fails):");
  wxChoice* created = choiceAfter("Default encoding for new files:");
  ASSERT_TRUE(open && created);
  wxArrayString names;
  GetAvailableEncodingNames(names);
  // At least two names are needed, because the test later picks one whose encoding is not the
  // stored one.
  ASSERT_GT(names.size(), 1u);
  EXPECT_EQ(created->GetStrings(), names);
  EXPECT_EQ(open->GetStrings(), names);
  ASSERT_NE(created->GetSelection(), wxNOT_FOUND);
  // The choice holds full names while the setting holds an id, so the selected name is turned back
  // into an id before comparing.
  EXPECT_EQ(int(GetEncodingIdFromFullName(created->GetStringSelection())), 4);
  EXPECT_EQ(int(GetEncodingIdFromFullName(open->GetStringSelection())), 4);
  // Takes the first name in the list whose id is not 4, so the test does not depend on the order
  // of the list.
  int other = 0;
  while (int(GetEncodingIdFromFullName(names[other])) == 4) ++other;
  created->SetSelection(other);
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(int(config->defaultFileEncoding), int(GetEncodingIdFromFullName(names[other])));
  // This choice was left alone, and Apply must store the same encoding again.
  EXPECT_EQ(int(config->defaultOpenFileEncoding), 4);
  Press(dialog, wxID_CANCEL);

  // An id no listed name has leaves its choice empty and survives Apply.
  config->defaultOpenFileEncoding = static_cast<qmFileEncoding>(987654);
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The earlier pointer belonged to the dialog that Cancel closed, so the choice has to be looked
  // up again in the new one.
  open = choiceAfter("Default encoding for open files (used when auto-detection fails):");
  EXPECT_EQ(open->GetSelection(), wxNOT_FOUND);
  // No control was changed, so the dialog is notified by hand before Apply is pressed. The empty
  // choice must then leave the unknown id in the setting.
  dialog->Notify(0);
  Press(dialog, wxID_APPLY);
  EXPECT_EQ(int(config->defaultOpenFileEncoding), 987654);
}

TEST_F(PreferencesDialogTest, PromptToAcceptCodePageIsWrittenOnlyWhileCodePageDetectionIsOn) {
  qmConfig* config = qmConfig::Instance();
  const char* prompt = "Prompt to accept code page (If not checked accepts highest rated match)";
  // Each pass sets both settings afresh and opens a new dialog, so the second pass does not depend
  // on what the first one stored.
  for (bool detect : {false, true}) {
    config->autoDetectCodePage = detect;
    config->promptToAcceptCodePage = true;
    Configuration* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* box = FindByLabel<wxCheckBox>(dialog, prompt);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IsEnabled(), detect);
    // The box stays hidden in both passes, even while it is enabled. It still holds a value that
    // Apply can read.
    EXPECT_FALSE(box->IsShown());
    box->SetValue(false);
    dialog->Notify(0);
    Press(dialog, wxID_APPLY);
    // The setting starts as true and the box is cleared. With detection off the box is not written
    // and true remains; with detection on false is stored. In both passes that equals !detect.
    EXPECT_EQ(config->promptToAcceptCodePage, !detect) << detect;
    // Ticking detection through the page enables the prompt.
    auto* detection = FindByLabel<wxCheckBox>(dialog, "Auto code page detection");
    detection->SetValue(!detect);
    wxCommandEvent click(wxEVT_CHECKBOX, detection->GetId());
    click.SetInt(!detect);
    click.SetEventObject(detection);
    detection->GetEventHandler()->ProcessEvent(click);
    // The prompt follows the box just clicked and not the stored setting, since nothing has been
    // applied since the click.
    EXPECT_EQ(box->IsEnabled(), !detect);
    Press(dialog, wxID_CANCEL);
  }
}

namespace {

// The rows of the File Filters list as "description|pattern".
std::vector<wxString> FilterRows(wxListCtrl* list) {
  std::vector<wxString> rows;
  for (int row = 0; row < list->GetItemCount(); ++row)
    rows.push_back(list->GetItemText(row, 0) + "|" + list->GetItemText(row, 1));
  return rows;
}

int FilterSelection(wxListCtrl* list) {
  // Starts before row 0 and returns the first selected row, or -1 when there is none.
  return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

}  // namespace

TEST_F(PreferencesDialogTest, FileFilterButtonsEditTheListAndApplyStoresIt) {
  qmConfig* config = qmConfig::Instance();
  // Three filters are few enough to follow by eye, and they give the buttons a first, a middle and
  // a last row to work on.
  config->fileFilters = {{"Text", "*.txt"}, {"C", "*.c;*.h"}, {"Logs", "*.log"}};
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(ID_CFG_FILTER_LIST));
  wxTextCtrl* pattern = FieldAfter(dialog, "File Filters (e.g. *.TXT):");
  wxTextCtrl* description = FieldAfter(dialog, "File Descriptions:");
  ASSERT_TRUE(list && pattern && description);
  ASSERT_EQ(list->GetColumnCount(), 2);
  wxListItem heading;
  heading.SetMask(wxLIST_MASK_TEXT);
  list->GetColumn(1, heading);
  EXPECT_EQ(heading.GetText(), "Filter");
  EXPECT_EQ(list->GetColumnWidth(0), 250);
  EXPECT_EQ(list->GetColumnWidth(1), 315);
  // The first filter is selected on opening and its two texts fill the fields, and this must not
  // enable Apply.
  EXPECT_EQ(FilterSelection(list), 0);
  EXPECT_EQ(description->GetValue(), "Text");
  EXPECT_EQ(pattern->GetValue(), "*.txt");
  EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled());

  // Each step: the fields typed (none: left as they are), the button, then the rows, the
  // selected row and what the fields show.
  const struct {
    const char* description;
    const char* pattern;
    int button;
    std::vector<wxString> rows;
    int selected;
    // After a refused insert the fields keep what was typed, although the selected row says
    // something else. After an accepted edit or a move they show the selected row.
    const char* shownDescription;
  } steps[] = {
      // A description listed in another letter case is not inserted.
      {"TEXT", "*.text", ID_CFG_FILTER_INSERT, {"Text|*.txt", "C|*.c;*.h", "Logs|*.log"}, 0, "TEXT"},
      // Blanks around a new filter are removed; the new row is selected and shown.
      {"  Markdown ", " *.md  ", ID_CFG_FILTER_INSERT,
       {"Text|*.txt", "C|*.c;*.h", "Logs|*.log", "Markdown|*.md"}, 3, "Markdown"},
      // An empty pattern inserts nothing.
      {"Rust", "", ID_CFG_FILTER_INSERT, {"Text|*.txt", "C|*.c;*.h", "Logs|*.log", "Markdown|*.md"}, 3, "Rust"},
      // Replace keeps the row's place.
      {"Markdown", "*.md;*.markdown", ID_CFG_FILTER_REPLACE,
       {"Text|*.txt", "C|*.c;*.h", "Logs|*.log", "Markdown|*.md;*.markdown"}, 3, "Markdown"},
      // Down on the last row and Up on the first do nothing.
      {nullptr, nullptr, ID_CFG_FILTER_DOWN, {"Text|*.txt", "C|*.c;*.h", "Logs|*.log", "Markdown|*.md;*.markdown"}, 3,
       "Markdown"},
      {nullptr, nullptr, ID_CFG_FILTER_UP, {"Text|*.txt", "C|*.c;*.h", "Markdown|*.md;*.markdown", "Logs|*.log"}, 2,
       "Markdown"},
      // Deleting the last row selects the row above.
      {nullptr, nullptr, ID_CFG_FILTER_DOWN, {"Text|*.txt", "C|*.c;*.h", "Logs|*.log", "Markdown|*.md;*.markdown"}, 3,
       "Markdown"},
      {nullptr, nullptr, ID_CFG_FILTER_DELETE, {"Text|*.txt", "C|*.c;*.h", "Logs|*.log"}, 2, "Logs"},
  };
  for (const auto& step : steps) {
    // A null text leaves the field alone, which is different from an empty one: the "Rust" step
    // types an empty pattern on purpose.
    if (step.description) description->SetValue(step.description);
    if (step.pattern) pattern->SetValue(step.pattern);
    Press(dialog, step.button);
    EXPECT_EQ(FilterRows(list), step.rows) << step.button;
    EXPECT_EQ(FilterSelection(list), step.selected) << step.button;
    EXPECT_EQ(description->GetValue(), step.shownDescription) << step.button;
  }
  EXPECT_TRUE(dialog->GetApplyButton()->IsEnabled());
  Press(dialog, wxID_APPLY);
  // Markdown was inserted, replaced, moved and deleted again, so the three filters from the start
  // are what Apply stores.
  ASSERT_EQ(config->fileFilters.size(), 3u);
  EXPECT_EQ(config->fileFilters[1].description, "C");
  EXPECT_EQ(config->fileFilters[1].pattern, "*.c;*.h");

  // Up on the first row does nothing; Down on the first of three moves it second.
  list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Press(dialog, ID_CFG_FILTER_UP);
  EXPECT_EQ(FilterRows(list), (std::vector<wxString>{"Text|*.txt", "C|*.c;*.h", "Logs|*.log"}));
  Press(dialog, ID_CFG_FILTER_DOWN);
  EXPECT_EQ(FilterRows(list), (std::vector<wxString>{"C|*.c;*.h", "Text|*.txt", "Logs|*.log"}));
  EXPECT_EQ(FilterSelection(list), 1);

  // Deleting every row greys Delete and Replace; a later insert enables them again.
  for (int i = 0; i < 3; ++i) Press(dialog, ID_CFG_FILTER_DELETE);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_FALSE(dialog->FindWindow(ID_CFG_FILTER_DELETE)->IsEnabled());
  EXPECT_FALSE(dialog->FindWindow(ID_CFG_FILTER_REPLACE)->IsEnabled());
  Press(dialog, wxID_APPLY);
  // An empty list is stored as such; the defaults do not step in.
  EXPECT_TRUE(config->fileFilters.empty());
  description->SetValue("Shell");
  pattern->SetValue("*.sh");
  Press(dialog, ID_CFG_FILTER_INSERT);
  EXPECT_EQ(FilterRows(list), std::vector<wxString>{"Shell|*.sh"});
  EXPECT_TRUE(dialog->FindWindow(ID_CFG_FILTER_DELETE)->IsEnabled());
  EXPECT_TRUE(dialog->FindWindow(ID_CFG_FILTER_REPLACE)->IsEnabled());

  // Defaults replace the list at once; Cancel afterwards stores nothing.
  Press(dialog, ID_CFG_FILTER_DEFAULTS);
  const std::vector<FILEFILTER> defaults = frame->GetDefaultFileFilters();
  ASSERT_FALSE(defaults.empty());
  std::vector<wxString> expected;
  for (const FILEFILTER& f : defaults) expected.push_back(f.description + "|" + f.pattern);
  EXPECT_EQ(FilterRows(list), expected);
  // The list has been refilled from the window's default filters, and the selection starts again
  // at the first row.
  EXPECT_EQ(FilterSelection(list), 0);
  Press(dialog, wxID_CANCEL);
  // The last Apply stored an empty list. Neither "Shell" nor the defaults were applied after that,
  // so Cancel leaves it empty.
  EXPECT_TRUE(config->fileFilters.empty());
}

// An empty list on opening is treated differently from one emptied by Delete: there Delete and
// Replace become grey, here every button is enabled.
TEST_F(PreferencesDialogTest, AnEmptyFilterListComesUpWithEmptyFieldsAndEveryButtonEnabled) {
  qmConfig::Instance()->fileFilters.clear();
  Configuration* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(ID_CFG_FILTER_LIST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(FieldAfter(dialog, "File Filters (e.g. *.TXT):")->GetValue(), "");
  EXPECT_EQ(FieldAfter(dialog, "File Descriptions:")->GetValue(), "");
  // The loop counts through the ids, so Insert to Down must be consecutive numbers and each of
  // them must belong to a window in the dialog.
  for (int id = ID_CFG_FILTER_INSERT; id <= ID_CFG_FILTER_DOWN; ++id) EXPECT_TRUE(dialog->FindWindow(id)->IsEnabled());
  dialog->Notify(0);
  // Apply reads the empty list back without adding a row for the two empty fields.
  Press(dialog, wxID_APPLY);
  EXPECT_TRUE(qmConfig::Instance()->fileFilters.empty());
}
