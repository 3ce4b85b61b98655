// The Preferences dialog through the main window's command: each control reaches exactly its
// setting in the files, Cancel and an unchanged OK leave the files as they were, the count
// fields read their numbers, and the ignore options change a real compare.
#include "PreferencesFixture.h"

#include <algorithm>
#include <list>

#include <wx/choice.h>
#include <wx/frame.h>

#include "CommandKeys.h"
#include "../../../editor/tests/gui/ModalAnswers.h"
#include "dlgmoreignoreoptions.h"
#include "setfolderfiltersdlg.h"
#include "twxComboBox.h"
#include "twxCommandsXMLWriter.h"
#include "twxUpdateActiveSession.h"
#include "utils.h"

// Each row ties one edit to the one entry it may change and to the stored text expected there. The
// edit gets the opened dialog and the fixture; going through the rows and comparing is left to
// ExpectEachRowWritesOnlyItsEntry. A new control needs a row here, not a new test.
TEST_F(PreferencesDialog, EachControlWritesOnlyItsOwnSetting) {
  // The three builders return the edit instead of doing it, because the dialog does not exist yet
  // while the table is built. An ASSERT inside such an edit returns from the edit alone, not from
  // the test, so the label in the message tells which control was not found.
  auto check = [](const char* label) {
    return [label](Configuration* d, PreferencesDialog*) {
      wxCheckBox* box = PdByLabel<wxCheckBox>(d, label);
      ASSERT_NE(box, nullptr) << label;
      PdToggle(box);
    };
  };
  // A field is addressed by page, tab and its position in what Fields returns: (1, 0, 6) is the
  // seventh field on the first tab of page 1. A text field put in before others moves the
  // positions after it, here and in the tests below. The ASSERT keeps an outdated position from
  // reading past the end.
  auto text = [](int page, int tab, size_t index, const char* value) {
    return [=](Configuration* d, PreferencesDialog* self) {
      std::vector<wxTextCtrl*> fields = self->Fields(d, page, tab);
      ASSERT_GT(fields.size(), index);
      fields[index]->SetValue(wxString::FromUTF8(value));
    };
  };
  auto radio = [](const char* label) {
    return [label](Configuration* d, PreferencesDialog*) {
      wxRadioButton* button = PdByLabel<wxRadioButton>(d, label);
      ASSERT_NE(button, nullptr) << label;
      PdPick(button);
    };
  };
  // The expected text is the value after one toggle, so a row with "false" belongs to a setting
  // that starts switched on. Note that "undetected" is stored as "1" and not as "true". In the hex
  // rows two digits stand for one byte: " #x " gives 20 23 78 20. The count rows hold the parsed
  // number and not the typed text, so "12 " becomes 12 and "+7" becomes 7.
  const PdRow rows[] = {
      {"blank lines", check("Ignore &blank lines"), "/IgnoreOptions/Ignore Blank lines while Comparing", "true"},
      {"case", check("&Ignore case"), "/IgnoreOptions/Ignore Case while comparing Text", "true"},
      {"white space", check("Ignore &white space"), "/IgnoreOptions/Ignore White Spaces while Comparing", "true"},
      {"terminators", check("Ignore &line terminators"), "/IgnoreOptions/Ignore Line Terminator In Text Compare",
       "false"},
      // Texts are stored as typed (blanks kept), as the hex of their UTF-8 bytes.
      {"begin with", text(1, 0, 0, " #x "), "/IgnoreOptions/Ignore Lines Starting With a particular text or character",
       "20237820"},
      {"contain", text(1, 0, 1, "TODO"), "/IgnoreOptions/Ignore Lines which contain a string", "544F444F"},
      {"end with", text(1, 0, 2, ";"), "/IgnoreOptions/Ignore Lines which end with a specified string", "3B"},
      {"first lines", text(1, 0, 3, "12 "), "/IgnoreOptions/Ignore First specified numbers of lines", "12"},
      {"last lines", text(1, 0, 4, "+7"), "/IgnoreOptions/Ignore Last specified numbers of lines", "7"},
      {"block start", text(1, 0, 5, "BEGIN"), "/IgnoreOptions/Ignore Lines Starting From a particular text/word",
       "424547494E"},
      {"block end", text(1, 0, 6, "END"), "/IgnoreOptions/Ignore Lines To a particular text/word", "454E44"},
      {"folder types", text(1, 1, 0, "*.o"), "/IgnoreOptions/IgnoreFoldersFileTypes", "2A2E6F"},
      {"timestamps", check("Ignore timestamp differences"), "/IgnoreOptions/Ignore Timestamp Differences", "true"},
      {"reload", check("Reload sessions previously open on startup"), "/Settings/ReloadPreviouslySession", "false"},
      {"char to char", check("Use character to character line comparison"),
       "/Settings/Use Character to Character Line Comparison", "true"},
      {"char highlight", check("Disable character highlighting"), "/Settings/DisableCharacterHighlighting", "true"},
      {"double click", check("Use double click to select word"), "/Settings/TMSDblclkWord", "true"},
      {"triple click", check("Use triple click to select line"), "/Settings/TMSTripleLine", "true"},
      {"decimal offset", check("Decimal offset"), "/Settings/DecimalOffset", "true"},
      {"map",
       [](Configuration* d, PreferencesDialog*) {
         wxRadioBox* box = PdByLabel<wxRadioBox>(d, "Scaled/Scrollable Map");
         ASSERT_NE(box, nullptr);
         box->SetSelection(0);
         // Setting the selection from code sends no event in wxWidgets, so the event a user's
         // click would cause is built and sent here. Without it the dialog would not be told of
         // the change.
         wxCommandEvent e(wxEVT_RADIOBOX, box->GetId());
         e.SetEventObject(box);
         box->GetEventHandler()->ProcessEvent(e);
       },
       "/Settings/ScrollableMap", "false"},
      {"method", radio("Full (byte-by-byte)"), "/FolderComparison/FolderComparisonMethod", "1"},
      {"recursive", check("Recursive compare"), "/FolderComparison/FolderCompareRecursiveMode", "true"},
      {"force text", check("Force load files in text mode"), "/FolderComparison/ForceLoadFilesInTextMode", "true"},
      {"remember", check("Remember compare mode for file extensions"),
       "/FolderComparison/RememberCompareModeForFileExtensions", "false"},
      {"undetected", check("Force load undetected files in specified mode"),
       "/FolderComparison/ForceLoadUndetectedFilesInSpecifiedMode", "1"},
      {"show tabs", check("Show tabs/spaces"), "/Settings/ShowTabs", "true"},
      {"tab stop", text(3, 0, 0, "7"), "/Settings/TabStopValue", "7"},
      {"line numbers", check("Show line numbers"), "/Settings/Show Line Numbers", "false"},
  };
  ExpectEachRowWritesOnlyItsEntry(rows);
}

TEST_F(PreferencesDialog, CancelAndAnUnchangedOkLeaveTheFilesAsTheyWere) {
  // Both files are read before the dialog opens, so a write made by merely opening it would show
  // up in the comparisons below as well.
  const std::string mainBefore = PdRead(twConfig::MainFilePath());
  const std::string volatileBefore = PdRead(twConfig::VolatileFilePath());
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  PdShot("preferences-compare");
  wxCheckBox* ignoreCase = PdByLabel<wxCheckBox>(d, "&Ignore case");
  ASSERT_NE(ignoreCase, nullptr);
  PdToggle(ignoreCase);
  Fields(d, 1, 0)[1]->SetValue("changed");
  // The numbers are the button ids used throughout these tests: 5100 is OK, 5101 is Cancel and
  // 5102 is Apply.
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdClick(Button(d, 5101));
  PdPause(100);
  EXPECT_FALSE(d->IsShown());
  EXPECT_EQ(PdRead(twConfig::MainFilePath()), mainBefore);
  EXPECT_EQ(PdRead(twConfig::VolatileFilePath()), volatileBefore);
  // The settings object is checked besides the files. A value left changed in memory would reach
  // the file with some later save, although Cancel had been pressed.
  EXPECT_FALSE(twConfig::Instance()->ignoreCaseWhileComparingText_);

  // Shown again: the stored values, Apply disabled; OK without a change writes nothing.
  ASSERT_EQ(Open(), d);
  // Open gave back the same dialog, which closing only hides. That is why pointers to its
  // controls, such as ignoreCase, may be used again in later showings.
  EXPECT_FALSE(ignoreCase->GetValue());
  EXPECT_EQ(Fields(d, 1, 0)[1]->GetValue(), "");
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  PdClick(Button(d, 5100));
  PdPause(100);
  EXPECT_FALSE(d->IsShown());
  EXPECT_EQ(PdRead(twConfig::MainFilePath()), mainBefore);
  EXPECT_EQ(PdRead(twConfig::VolatileFilePath()), volatileBefore);

  // The command while the dialog is shown refills it: the edit is gone and Apply is disabled.
  PdToggle(ignoreCase);
  ASSERT_TRUE(Button(d, 5102)->IsEnabled());
  ASSERT_EQ(Open(), d);
  EXPECT_FALSE(ignoreCase->GetValue());
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  PdClick(Button(d, 5101));

  // OK with a change writes it.
  ASSERT_EQ(Open(), d);
  PdToggle(ignoreCase);
  PdClick(Button(d, 5100));
  EXPECT_EQ(PdEntries(twConfig::MainFilePath())["/IgnoreOptions/Ignore Case while comparing Text"], "true");
}

// The rule is that optional blanks and a sign may lead, the digits that follow are read, and the
// rest is ignored: "1.5" and "1e3" both stop after the 1. Text without a leading number keeps the
// old setting, and so does a number that does not fit. 4294967297 is 2^32 + 1, which would turn
// into 1 if it were just cut to 32 bits; the expected 3 rules that out.
TEST_F(PreferencesDialog, CountFieldsStoreTheirLeadingNumberOrKeepTheSetting) {
  struct Case {
    const char* typed;
    int stored;
  } cases[] = {{" 12 ", 12}, {"+7", 7}, {"-5", -5}, {"1.5", 1}, {"1e3", 1}, {"12abc", 12}, {"", 3},
               {"-", 3},     {".", 3},  {"   ", 3}, {"99999999999999999999", 3}, {"4294967297", 3}};
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both settings go back to 3 before each case, since the case before may have stored its own
    // number. None of the readable cases gives 3, so a 3 afterwards can only mean that the setting
    // was kept.
    twConfig::Instance()->ignoreFirstSpecifiedNumbersOfLines_ = 3;
    twConfig::Instance()->ignoreLastSpecifiedNumbersOfLines_ = 3;
    // The settings were changed past the dialog, so it has to load them again before the case
    // types into its fields.
    d->LoadOnInit();
    std::vector<wxTextCtrl*> fields = Fields(d, 1, 0);
    fields[3]->SetValue(c.typed);
    fields[4]->SetValue(c.typed);
    PdClick(Button(d, 5102));
    EXPECT_EQ(twConfig::Instance()->ignoreFirstSpecifiedNumbersOfLines_, c.stored);
    EXPECT_EQ(twConfig::Instance()->ignoreLastSpecifiedNumbersOfLines_, c.stored);
  }
}

TEST_F(PreferencesDialog, ATabStopBelowOneIsRefusedAndNothingIsWritten) {
  const std::string mainBefore = PdRead(twConfig::MainFilePath());
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  // This second edit is valid by itself. It is there to show that the tab stop is checked before
  // anything is stored: the refused Apply must not save half of the page's changes.
  PdToggle(PdByLabel<wxCheckBox>(d, "&Ignore case"));
  Fields(d, 3, 0)[0]->SetValue("0");
  PdClick(Button(d, 5102));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Tab stop value should be greater than 0.");
  // Apply stays enabled because the edits are still waiting in the controls. Once the tab stop is
  // corrected to 3 below, one Apply stores it together with the check box ticked before the
  // refusal.
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  EXPECT_FALSE(twConfig::Instance()->ignoreCaseWhileComparingText_);
  EXPECT_EQ(PdRead(twConfig::MainFilePath()), mainBefore);
  PdClick(Button(d, 5100));  // OK refuses it as well and the dialog stays
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_TRUE(d->IsShown());
  Fields(d, 3, 0)[0]->SetValue("3");
  PdClick(Button(d, 5102));
  EXPECT_EQ(twConfig::Instance()->tabStopValue_, 3);
  EXPECT_TRUE(twConfig::Instance()->ignoreCaseWhileComparingText_);
}

TEST_F(PreferencesDialog, AnUnreadableValueShowsItsDefaultUntilChanged) {
  // Unreadable entries in the main file, written behind the settings object's back.
  twConfig* config = twConfig::Instance();
  // "zz" cannot be read as a number, and "GG" cannot be read as hex, which is how the text options
  // are stored. LoadFromConfig then makes the settings object take in these entries.
  config->WriteString("IgnoreOptions", "Ignore First specified numbers of lines ", "zz", false);
  config->WriteString("IgnoreOptions", "Ignore Lines which contain a string", "GG", false);
  config->LoadFromConfig();
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  std::vector<wxTextCtrl*> fields = Fields(d, 1, 0);
  EXPECT_EQ(fields[1]->GetValue(), "");
  EXPECT_EQ(fields[3]->GetValue(), "0");
  // Showing a default in place of an unreadable value does not count as an edit. Apply therefore
  // stays disabled until the user changes something.
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  fields[3]->SetValue("4");
  PdClick(Button(d, 5102));
  EXPECT_EQ(PdEntries(twConfig::MainFilePath())["/IgnoreOptions/Ignore First specified numbers of lines"], "4");
  // Cleanup ends the settings object, so the pointer to it is dropped first and must not be used
  // afterwards. The Instance call below starts anew and can get the 4 only from the file, which
  // proves the repaired entry is readable.
  config = nullptr;
  twConfig::Cleanup();
  EXPECT_EQ(twConfig::Instance()->ignoreFirstSpecifiedNumbersOfLines_, 4);
}

// The tree and the page list are two views of one choice, and the test drives each of them in
// turn: a tree node must switch the page with its nested tabs, and a page must select its tree
// node. The page is kept after Cancel, the tree's visibility only after OK.
TEST_F(PreferencesDialog, TheTreeFollowsThePagesAndThePageIsRemembered) {
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  wxTreeCtrl* tree = d->GetPageTree();
  wxListbook* pages = d->GetPageList();
  // No session decides: Compare > Text.
  ASSERT_TRUE(tree->GetSelection().IsOk());
  EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Text");
  EXPECT_EQ(tree->GetItemText(tree->GetItemParent(tree->GetSelection())), "Compare");
  // Display > Folder > Columns shows the Display page, its Folder tab and that tab's Columns.
  wxTreeItemIdValue cookie;
  wxTreeItemId display;
  // Only the root's direct children are searched, because names repeat deeper down; "Folder", for
  // one, is found below Display.
  for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
       i = tree->GetNextChild(tree->GetRootItem(), cookie))
    if (tree->GetItemText(i) == "Display") display = i;
  ASSERT_TRUE(display.IsOk());
  wxTreeItemId folder = tree->GetLastChild(display);
  ASSERT_EQ(tree->GetItemText(folder), "Folder");
  wxTreeItemId columns = tree->GetFirstChild(folder, cookie);
  ASSERT_EQ(tree->GetItemText(columns), "Columns");
  tree->SelectItem(columns);
  EXPECT_EQ(pages->GetSelection(), 3);
  std::vector<wxNotebook*> books;
  PdCollect(pages->GetPage(3), books);
  // The page holds three notebooks, its own tabs and two nested ones. books[0] is the outer one,
  // where index 1 is the Folder tab, and books[2] is the one inside Folder, where index 0 is
  // Columns. Another notebook on this page would shift these positions.
  ASSERT_EQ(books.size(), 3u);
  EXPECT_EQ(books[0]->GetSelection(), 1);
  EXPECT_EQ(books[2]->GetSelection(), 0);
  PdShot("preferences-display");
  // A page picked in the list selects its top node.
  pages->SetSelection(9);
  // SetSelection of a book control sends the page change events, unlike ChangeSelection, and
  // through them the tree learns of the new page.
  EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Key Mapping");
  PdClick(Button(d, 5101));
  // The last page is remembered although the dialog was cancelled: it is a matter of where the
  // user was and not one of the edits that Cancel drops.
  EXPECT_EQ(twConfig::Instance()->lastActiveCfgPage_, 9);
  ASSERT_EQ(Open(), d);
  EXPECT_EQ(pages->GetSelection(), 9);
  // The tree toggle: stored by OK only.
  const int wide = d->GetSize().GetWidth();
  // The toggle is looked for through the fixture's Button first and by its id among all of the
  // dialog's windows otherwise.
  PdClick(Button(d, 11166) ? Button(d, 11166) : dynamic_cast<wxButton*>(d->FindWindow(11166)));
  // Between the click and OK the dialog and the stored setting must disagree. After OK, below,
  // they agree again.
  EXPECT_EQ(d->IsTreeShown(), !twConfig::Instance()->showPreferencesTree_);
  EXPECT_NE(d->GetSize().GetWidth(), wide);
  PdShot("preferences-tree-toggled");
  PdClick(Button(d, 5100));
  EXPECT_EQ(twConfig::Instance()->showPreferencesTree_, d->IsTreeShown());
}

TEST_F(PreferencesDialog, IgnoreOptionsReachTheNextCompare) {
  // Two copies of a real header, one with its case and blanks changed on a few lines.
  const std::string dir = qmtest::MakeTempDir("pdcompare");
  wxString a, b;
  // The pair is made from a header found on the machine, so the test is skipped and does not fail
  // where there is none.
  if (!PdEditedHeaderPair(dir, a, b)) GTEST_SKIP() << "no stdio.h";

  // Every call opens a session of its own, so the second compare starts with the options stored in
  // between. A step that fails returns its own text instead of a result, and the failed EXPECT
  // then names the step.
  auto compare = [&] {
    main_->NewSessionTextMode(3);
    PdPause(200);
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    CTextModes* controller = tab ? CTextModes::Of(tab) : nullptr;
    if (!controller) return wxString("no session");
    if (!LoadAndGoToTheEnd(tab, controller, a, b)) return wxString("no end");
    return Field(4);
  };
  // This first result is needed to give the last one its meaning: "Match" at the end proves
  // something only if the same two files differed under the default options.
  EXPECT_EQ(compare(), "Different");
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  // The copies differ in case and in blanks, so both options have to be on before the files can
  // match.
  PdToggle(PdByLabel<wxCheckBox>(d, "&Ignore case"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Ignore &white space"));
  PdShot("preferences-ignore");
  PdClick(Button(d, 5100));
  EXPECT_EQ(compare(), "Match");
}

TEST_F(PreferencesDialog, EveryPageAndTabShowsItsControlsWhole) {
  // The setting is changed before the dialog opens, so that the tree is already shown and takes
  // its room while the controls are measured.
  twConfig::Instance()->showPreferencesTree_ = true;
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->GetPageTree()->IsShown());
  wxTreeCtrl* tree = d->GetPageTree();
  std::vector<wxTreeItemId> items;
  // The lambda calls itself, which needs the named std::function. It goes depth first and stores a
  // parent before its children. The cookie is local to each level, so walking the children does
  // not disturb the loop over their parent's siblings.
  std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId i = tree->GetFirstChild(parent, cookie); i.IsOk(); i = tree->GetNextChild(parent, cookie)) {
      items.push_back(i);
      walk(i);
    }
  };
  walk(tree->GetRootItem());
  // The sum is twelve pages followed by the sub-nodes by group, 24 nodes in all. A page or tab
  // added to the tree has to be counted here too.
  ASSERT_EQ(items.size(), 12u + 3 + 2 + 2 + 1 + 2 + 2);
  // This is the dialog's whole window in screen coordinates, the same system as the rectangles of
  // the controls compared with it below.
  const wxRect client = d->GetScreenRect();
  // The twelve page entries stand whole in the page list's row.
  wxListView* list = d->GetPageList()->GetListView();
  wxRect last;
  // Looking at the last entry is enough for all of them. Its right edge must lie inside the list,
  // and its top must be less than one entry height down: with entries 40 pixels high, a second row
  // would start at 40 or more and fail.
  ASSERT_TRUE(list->GetItemRect(list->GetItemCount() - 1, last));
  EXPECT_LE(last.GetRight(), list->GetClientSize().x);
  EXPECT_LT(last.GetTop(), last.GetHeight());  // one row
  for (const wxTreeItemId& item : items) {
    wxString name = tree->GetItemText(item);
    // The parents' names are put in front until the root is reached, giving for example "Display >
    // Folder > Columns". Tab names repeat between pages, so the full path is needed to tell
    // failures and pictures apart.
    for (wxTreeItemId p = tree->GetItemParent(item); p.IsOk() && p != tree->GetRootItem(); p = tree->GetItemParent(p))
      name = tree->GetItemText(p) + " > " + name;
    SCOPED_TRACE(name.ToStdString());
    tree->SelectItem(item);
    PdPause(150);
    std::vector<wxControl*> controls;
    PdCollect(d->GetPageList()->GetCurrentPage(), controls);
    for (wxControl* c : controls) {
      // Controls on tabs that are not selected are collected too but are hidden at this moment.
      // They are measured when the loop reaches the node of their own tab.
      if (!c->IsShownOnScreen()) continue;
      const wxRect r = c->GetScreenRect();
      EXPECT_TRUE(client.Contains(r)) << c->GetLabel() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    std::string file = "page-" + name.ToStdString();
    // Every character other than a letter or digit becomes an underscore, including the hyphen of
    // the prefix: "page-Display > Folder" ends as "page_Display___Folder". The cast is needed
    // because isalnum is undefined for negative values, which a plain char may hold.
    for (char& ch : file)
      if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    PdShot(file);
  }
  PdClick(Button(d, 5101));
}

// ---- Key Mapping page, the open-sessions question and the two small dialogs ----

namespace {

// These ids of the Key Mapping page's controls must stay equal to those the dialog gives its
// windows, since the tests find the controls by nothing else.
enum { kPkChoice = 11140, kPkCommands = 11141, kPkKeys = 11143, kPkNewKey = 11144, kPkCurrent = 11145,
       kPkDefaults = 11146, kPkRemove = 11147, kPkAssign = 11148 };

// The result is null when no window has the id and also when the window found is of another type.
template <typename T>
T* PkById(Configuration* d, int id) { return dynamic_cast<T*>(d->FindWindow(id)); }

// The event goes straight to the field's handlers and is processed before the call returns,
// without the real keyboard or focus. No native text input takes place, so whatever text then
// stands in the field was put there by the program's own key handling.
void PkSendKey(wxWindow* field, wxEventType type, int code, int modifiers) {
  wxKeyEvent e(type);
  e.m_keyCode = code;
  e.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
  e.m_altDown = (modifiers & wxMOD_ALT) != 0;
  e.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
  e.SetEventObject(field);
  e.SetId(field->GetId());
  field->GetEventHandler()->ProcessEvent(e);
}

// A key pressed and released in the Press New Key field (the modifiers stay down).
void PkPress(Configuration* d, int code, int modifiers) {
  wxWindow* field = d->FindWindow(kPkNewKey);
  PkSendKey(field, wxEVT_KEY_DOWN, code, modifiers);
  PkSendKey(field, wxEVT_KEY_UP, code, modifiers);
}

std::vector<wxString> PkRows(wxListCtrl* list) {
  std::vector<wxString> rows;
  for (long i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i));
  return rows;
}

// Selects a command row as a click does; false when the list has no such row.
bool PkSelect(Configuration* d, const wxString& label) {
  wxListCtrl* list = PkById<wxListCtrl>(d, kPkCommands);
  const long row = list->FindItem(-1, label);
  if (row < 0) return false;
  // The row must be selected before OnSelectCmd is called, since that method gets no argument
  // telling it which command is meant.
  list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  d->OnSelectCmd();
  return true;
}

// The map is an index into the choice: 0 is the GNOME map and 4 the Mac map in the tests below.
// Setting a wxChoice from code sends no event, so the one a user would cause is sent by hand.
void PkChooseMap(Configuration* d, int map) {
  wxChoice* choice = PkById<wxChoice>(d, kPkChoice);
  choice->SetSelection(map);
  wxCommandEvent e(wxEVT_CHOICE, kPkChoice);
  e.SetEventObject(choice);
  e.SetInt(map);
  choice->GetEventHandler()->ProcessEvent(e);
}

// Gives each test the default commands file and puts the user's own file back afterwards.
// defaults_ keeps the exact bytes of the default file, against which the tests compare. An empty
// old_ means that there was no file before, which differs from a file without content.
class PreferencesKeys : public PreferencesDialog {
 protected:
  void SetUp() override {
    PreferencesDialog::SetUp();
    path_ = GetCommandsXmlPath();
    if (wxFileExists(path_)) old_ = PdRead(path_);
    // The default file as the program writes it at its first start.
    ASSERT_TRUE(twxCommandsXMLWriter().WriteXMLFromStructs());
    main_->ResetMenuBar();
    defaults_ = PdRead(path_);
  }
  void TearDown() override {
    // A test that stops halfway may leave a folder standing at the file's path. It has to go
    // first, or the old file could not be written back there.
    if (wxDirExists(path_)) wxRmdir(path_);
    if (old_) qmtest::WriteFile(std::string(path_.fn_str()), *old_);
    else if (wxFileExists(path_)) wxRemoveFile(path_);
    PreferencesDialog::TearDown();
  }
  // Opens the dialog on its Key Mapping page.
  Configuration* OpenKeys() {
    // A null dialog is passed on to the caller, whose ASSERT reports it. Page 9 is the Key Mapping
    // page.
    Configuration* d = Open();
    if (d) d->GetPageList()->SetSelection(9);
    PdPause(100);
    return d;
  }
  // The default file with one item line added before the root's end.
  std::string WithItem(const std::string& item) const {
    // The indent and the line end are part of the comparison, because the tests expect these bytes
    // exactly. Without the root's end tag the result is empty, so the comparison fails instead of
    // quietly accepting the default file.
    std::string bytes = defaults_;
    const size_t end = bytes.rfind("</COMMANDS>");
    return end == std::string::npos ? std::string() : bytes.insert(end, "  " + item + "\n");
  }
  wxString path_;
  std::optional<std::string> old_;
  std::string defaults_;
};

}  // namespace

TEST_F(PreferencesKeys, TheCommandListShowsTheKeyMapsCommandsInOrder) {
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  PdShot("preferences-keys");
  wxListCtrl* list = PkById<wxListCtrl>(d, kPkCommands);
  const std::vector<wxString> rows = PkRows(list);
  // A label that is missing gives the number of rows as its position. Hence "less than
  // rows.size()" below means listed, and "equal to rows.size()" means not listed.
  auto at = [&](const char* label) { return std::find(rows.begin(), rows.end(), label) - rows.begin(); };
  // Marks are gone from the labels; commands for internal use and rows without a label are not listed.
  EXPECT_LT(at("Save As"), static_cast<long>(rows.size()));
  EXPECT_EQ(at("Exit"), static_cast<long>(rows.size()));
  EXPECT_EQ(at(""), static_cast<long>(rows.size()));
  EXPECT_EQ(at("Preview First"), static_cast<long>(rows.size()));
  EXPECT_LT(at("Close All Files"), at("Close"));
  // The order is that of the labels with "|" added, not of the bare labels. "Close All Files|"
  // comes before "Close|" because a blank sorts before "|", while a bare "Close" would come first
  // as the shorter text. Sorting without the mark would break this.
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const wxString& a, const wxString& b) {
    return (a + "|").compare(b + "|") < 0;
  }));
  // Bold marks a key in the shown map: "Close All Files" has one under GNOME, none under Mac.
  auto bold = [&](const char* label) {
    return list->GetItemFont(list->FindItem(-1, label)).GetWeight() == wxFONTWEIGHT_BOLD;
  };
  EXPECT_TRUE(bold("Close All Files"));
  EXPECT_FALSE(bold("Save As"));
  ASSERT_TRUE(PkSelect(d, "Open First"));
  EXPECT_EQ(PkRows(PkById<wxListCtrl>(d, kPkKeys)), std::vector<wxString>{"Ctrl+L"});
  EXPECT_EQ(PkById<wxTextCtrl>(d, 11142)->GetValue(), "Open first file in compare frame");
  PkChooseMap(d, 4);
  // Choosing another map is already a change to be stored, even with no key touched.
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  EXPECT_FALSE(bold("Close All Files"));
  // The key list is empty after the switch until a command is selected again. The same command
  // then shows its key from the other map.
  EXPECT_EQ(PkById<wxListCtrl>(d, kPkKeys)->GetItemCount(), 0);
  ASSERT_TRUE(PkSelect(d, "Open First"));
  EXPECT_EQ(PkRows(PkById<wxListCtrl>(d, kPkKeys)), std::vector<wxString>{"Cmd+L"});
  // Cancel keeps the stored key map, and the next showing lists it again.
  PdClick(Button(d, 5101));
  EXPECT_EQ(twConfig::Instance()->keyMapMode_, 0);
  ASSERT_EQ(OpenKeys(), d);
  EXPECT_EQ(PkById<wxChoice>(d, kPkChoice)->GetSelection(), 0);
  EXPECT_TRUE(bold("Close All Files"));
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesKeys, CapturedKeysShowTheirShortcutText) {
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(PkSelect(d, "Save As"));
  wxTextCtrl* field = PkById<wxTextCtrl>(d, kPkNewKey);
  wxButton* assign = PkById<wxButton>(d, kPkAssign);
  EXPECT_TRUE(field->IsEnabled());
  // All cases use the same field one after another, so each press must replace the text of the one
  // before. This order matters for the lone Backspace: it follows "Num Ins" and has something to
  // clear. With Control held, Backspace is a key like others and gets a name.
  struct Case {
    int code;
    int modifiers;
    const char* shown;
    bool assignable;
  } cases[] = {
      {'A', wxMOD_NONE, "A", true},
      {WXK_F1, wxMOD_CONTROL | wxMOD_SHIFT, "Ctrl + Shift + F1", true},
      {WXK_LEFT, wxMOD_CONTROL | wxMOD_ALT, "Ctrl + Alt + Left", true},
      {WXK_NUMPAD5, wxMOD_NONE, "Num 5", true},
      {WXK_NUMPAD_INSERT, wxMOD_NONE, "Num Ins", true},
      {WXK_BACK, wxMOD_NONE, "", false},
      {WXK_BACK, wxMOD_CONTROL, "Ctrl + BACKSPACE", true},
      {WXK_HOME, wxMOD_CONTROL, "Ctrl + ", true},  // emptied when Control is released
      {WXK_F13, wxMOD_NONE, "", true},              // a character of its own code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    PkPress(d, c.code, c.modifiers);
    // F13 has no name here and shows up as the single character with its key code. That text
    // cannot be written in the table as a plain literal, so the case is compared separately and
    // its "shown" value is not used.
    if (c.code == WXK_F13) {
      EXPECT_EQ(field->GetValue(), wxString(wxUniChar(WXK_F13)));
      continue;
    }
    EXPECT_EQ(field->GetValue(), c.shown);
    EXPECT_EQ(assign->IsEnabled(), c.assignable);
  }
  // Modifiers alone are discarded when released.
  PkSendKey(field, wxEVT_KEY_DOWN, WXK_ALT, wxMOD_ALT);
  EXPECT_EQ(field->GetValue(), "Alt + ");
  PkSendKey(field, wxEVT_KEY_UP, WXK_ALT, wxMOD_NONE);
  EXPECT_EQ(field->GetValue(), "");
  EXPECT_FALSE(assign->IsEnabled());
  // After this press Control still counts as held, so "Ctrl + " stays in the field. Only the
  // release of Control itself, sent next, clears it.
  PkPress(d, WXK_HOME, wxMOD_CONTROL);
  PkSendKey(field, wxEVT_KEY_UP, WXK_CONTROL, wxMOD_NONE);
  EXPECT_EQ(field->GetValue(), "");
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesKeys, AnAssignedKeyWorksInTheWindowAndTheFileGainsOneItem) {
  int opened = 0;
  // This handler is bound later than the window's own and is therefore asked first. As it does not
  // skip the event, the command is counted and its usual action does not run.
  main_->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++opened; }, ID_FILE_OPEN_FIRST);
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(PkSelect(d, "Open First"));
  PkPress(d, 'Y', wxMOD_CONTROL | wxMOD_SHIFT);
  EXPECT_EQ(PkById<wxTextCtrl>(d, kPkNewKey)->GetValue(), "Ctrl + Shift + Y");
  EXPECT_EQ(PkById<wxTextCtrl>(d, kPkCurrent)->GetValue(), "");  // nobody holds it
  ASSERT_TRUE(PkById<wxButton>(d, kPkAssign)->IsEnabled());
  PdClick(PkById<wxButton>(d, kPkAssign));
  // The new key stands below the key read from the file.
  EXPECT_EQ(PkRows(PkById<wxListCtrl>(d, kPkKeys)), (std::vector<wxString>{"Ctrl+L", "Ctrl+Shift+Y"}));
  EXPECT_EQ(PdRead(path_), defaults_);  // nothing written before Apply
  PdShot("preferences-keys-assigned");
  PdClick(Button(d, 5102));
  // ShortcutKey has five places separated by colons, one for each key map. The key was assigned
  // under map 0 and so fills the first place, with the other four left empty.
  const std::string item =
      "<CommandItem Label=\"Open First\" Name=\"ID_FILE_OPEN_FIRST\" ShortcutKey=\"Ctrl+Shift+Y::::\" "
      "Description=\"Open first file in compare frame\" Group=\"File\" CustomLabel=\"\"/>";
  EXPECT_EQ(PdRead(path_), WithItem(item));
  // A second Apply of the same showing adds nothing again, and a further key once.
  PdToggle(PdByLabel<wxCheckBox>(d, "Show line numbers"));
  // Apply is disabled once everything is stored, so an unrelated setting is toggled to be able to
  // press it again. The commands file must come out the same, which shows that the assigned key is
  // not still waiting to be written.
  PdClick(Button(d, 5102));
  EXPECT_EQ(PdRead(path_), WithItem(item));
  PkPress(d, 'J', wxMOD_CONTROL | wxMOD_SHIFT);
  PdClick(PkById<wxButton>(d, kPkAssign));
  PdClick(Button(d, 5102));
  std::string second = item;
  // 12 is the length of "Ctrl+Shift+Y", so just the shortcut is exchanged. The expected file then
  // has the second item below the first, both with the file's indent.
  second.replace(second.find("Ctrl+Shift+Y"), 12, "Ctrl+Shift+J");
  EXPECT_EQ(PdRead(path_), WithItem(item + "\n  " + second));
  PdClick(Button(d, 5100));
  const std::list<twAccelEntry>& accels = main_->GetAccelList();
  EXPECT_NE(std::find(accels.begin(), accels.end(), twAccelEntry{wxACCEL_CTRL | wxACCEL_SHIFT, 'Y', ID_FILE_OPEN_FIRST}),
            accels.end());
  // The window's accelerators turn the key into the command, which the window runs.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'Y';
  key.m_controlDown = key.m_shiftDown = true;
  // The list alone would not prove that the key works. Asking the window's accelerator table with
  // a key event checks the table that was really installed after the dialog closed.
  const int command = main_->GetAcceleratorTable()->GetCommand(key);
  EXPECT_EQ(command, ID_FILE_OPEN_FIRST);
  wxCommandEvent run(wxEVT_MENU, command);
  main_->ProcessWindowEvent(run);
  EXPECT_EQ(opened, 1);
  // Shown again, the keys read from the file stand below the default one.
  ASSERT_EQ(OpenKeys(), d);
  ASSERT_TRUE(PkSelect(d, "Open First"));
  // The order differs from the one right after assigning: keys read from the file stand in front,
  // the latest item first, and the built-in key comes last.
  EXPECT_EQ(PkRows(PkById<wxListCtrl>(d, kPkKeys)), (std::vector<wxString>{"Ctrl+Shift+J", "Ctrl+Shift+Y", "Ctrl+L"}));
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesKeys, AKeyAnotherCommandHoldsIsRefusedOrMovedOnlyAfterTheQuestion) {
  qmtest::ModalAnswers answers;
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  // The Mac map holds "Cmd+L" for Open First; Control is that key here.
  PkChooseMap(d, 4);
  ASSERT_TRUE(PkSelect(d, "Open Second"));
  PkPress(d, 'L', wxMOD_CONTROL);
  EXPECT_EQ(PkById<wxTextCtrl>(d, kPkNewKey)->GetValue(), "Ctrl + L");
  EXPECT_EQ(PkById<wxTextCtrl>(d, kPkCurrent)->GetValue(), "Open First");
  // This is a copy and not a reference, so it still holds the state before the click when it is
  // compared after the answer No.
  const std::list<wxString> records = d->GetKeyRecords();
  answers.messageAnswer = wxID_NO;
  PdClick(PkById<wxButton>(d, kPkAssign));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0], "Do you want to add this and delete the existing assignment?");
  EXPECT_EQ(answers.titles[0], "Key assignment already exists");
  EXPECT_EQ(d->GetKeyRecords(), records);
  EXPECT_FALSE(d->KeysChanged());
  EXPECT_EQ(PkById<wxTextCtrl>(d, kPkNewKey)->GetValue(), "Ctrl + L");  // kept for another try

  answers.messageAnswer = wxID_YES;
  PdClick(PkById<wxButton>(d, kPkAssign));
  EXPECT_EQ(answers.messages.size(), 2u);
  EXPECT_TRUE(d->KeysChanged());
  // Both spellings name the same key here: the taken default was written "Cmd+L", while the
  // captured one is listed as "Ctrl+L". Open Second keeps its own "Cmd+O" beside it.
  EXPECT_EQ(PkRows(PkById<wxListCtrl>(d, kPkKeys)), (std::vector<wxString>{"Cmd+O", "Ctrl+L"}));
  wxListCtrl* list = PkById<wxListCtrl>(d, kPkCommands);
  // Open First had only this key in the Mac map, so its row must lose the bold mark at once,
  // before anything is stored.
  EXPECT_EQ(list->GetItemFont(list->FindItem(-1, "Open First")).GetWeight(), wxFONTWEIGHT_NORMAL);
  PdClick(Button(d, 5100));
  // The holder's item went from the file, the new one came; the window follows the Mac map.
  const std::string bytes = PdRead(path_);
  // The whole item must be gone, not just its Mac place. In the new item four colons precede
  // "Ctrl+L", so the key stands in the fifth place, which belongs to map 4.
  EXPECT_EQ(bytes.find("Name=\"ID_FILE_OPEN_FIRST\""), std::string::npos);
  EXPECT_NE(bytes.find("Name=\"ID_FILE_OPEN_SECOND\" ShortcutKey=\"::::Ctrl+L\""), std::string::npos);
  EXPECT_EQ(twConfig::Instance()->keyMapMode_, 4);
  const std::list<twAccelEntry>& accels = main_->GetAccelList();
  // Both sides are checked: the new owner has the key, and the old owner has lost it. With both
  // entries in the list, one key would stand for two commands.
  EXPECT_NE(std::find(accels.begin(), accels.end(), twAccelEntry{wxACCEL_CTRL, 'L', ID_FILE_OPEN_SECOND}), accels.end());
  EXPECT_EQ(std::find(accels.begin(), accels.end(), twAccelEntry{wxACCEL_CTRL, 'L', ID_FILE_OPEN_FIRST}), accels.end());
}

// An assignment, a removal and a change of map are made in one showing, so Cancel has to drop all
// three kinds of change. The second showing then proves that the page was filled again and kept
// none of them.
TEST_F(PreferencesKeys, CancelLeavesEveryFileByteForByte) {
  const std::string mainBefore = PdRead(twConfig::MainFilePath());
  const std::string volatileBefore = PdRead(twConfig::VolatileFilePath());
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(PkSelect(d, "Save As"));
  PkPress(d, 'Q', wxMOD_CONTROL | wxMOD_ALT);
  PdClick(PkById<wxButton>(d, kPkAssign));
  ASSERT_TRUE(PkSelect(d, "Open First"));
  wxListCtrl* keys = PkById<wxListCtrl>(d, kPkKeys);
  // Remove works on the selected key row, so one has to be selected before the button is enabled.
  keys->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  ASSERT_TRUE(PkById<wxButton>(d, kPkRemove)->IsEnabled());
  PdClick(PkById<wxButton>(d, kPkRemove));
  EXPECT_EQ(keys->GetItemCount(), 0);
  ASSERT_TRUE(PkSelect(d, "Open First"));
  EXPECT_EQ(keys->GetItemCount(), 0);  // a removed key is not listed again
  PkChooseMap(d, 2);
  PdClick(Button(d, 5101));
  EXPECT_EQ(PdRead(path_), defaults_);
  EXPECT_EQ(PdRead(twConfig::MainFilePath()), mainBefore);
  EXPECT_EQ(PdRead(twConfig::VolatileFilePath()), volatileBefore);
  // Shown again, the page is the file's.
  ASSERT_EQ(OpenKeys(), d);
  ASSERT_TRUE(PkSelect(d, "Open First"));
  EXPECT_EQ(PkRows(keys), std::vector<wxString>{"Ctrl+L"});
  ASSERT_TRUE(PkSelect(d, "Save As"));
  EXPECT_EQ(keys->GetItemCount(), 0);
  PdClick(Button(d, 5101));
}

TEST_F(PreferencesKeys, DefaultsRebuildTheFileFromTheTableAndAFailedSaveKeepsTheOldFile) {
  qmtest::ModalAnswers answers;
  Configuration* d = OpenKeys();
  ASSERT_NE(d, nullptr);
  answers.messageAnswer = wxID_NO;
  PdClick(PkById<wxButton>(d, kPkDefaults));
  EXPECT_TRUE(wxFileExists(path_));
  answers.messageAnswer = wxID_YES;
  PdClick(PkById<wxButton>(d, kPkDefaults));
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[1],
            "This will reset the keyboard configuration.\nAll keyboard configurations will be lost-continue?");
  EXPECT_EQ(answers.titles[1], "Restore Keyboard configuration");
  // Unlike the other edits on this page, the reset deletes the file as soon as Yes is given and
  // does not wait for Apply. Apply later writes a complete new file.
  EXPECT_FALSE(wxFileExists(path_));  // at once
  // A key removed now leaves no item in the new file.
  ASSERT_TRUE(PkSelect(d, "Open First"));
  wxListCtrl* keys = PkById<wxListCtrl>(d, kPkKeys);
  keys->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  PdClick(PkById<wxButton>(d, kPkRemove));

  // The file cannot be made (a folder stands at its path): the message, nothing lost.
  ASSERT_TRUE(wxMkdir(path_));
  // A folder at the path makes creating the file fail whatever rights the user has, which a
  // write-protected file would not do for an administrator.
  PdClick(Button(d, 5102));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("could not be saved"), wxString::npos);
  EXPECT_TRUE(wxDirExists(path_));
  EXPECT_FALSE(d->CommandsFileWritten());
  // After the failed save the changes still count as pending, so the same Apply can be pressed
  // again once the folder is gone. The removed key must survive this too, as the item count below
  // shows.
  EXPECT_TRUE(d->KeysChanged());
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());  // to try again
  ASSERT_TRUE(wxRmdir(path_));

  PdClick(Button(d, 5102));
  EXPECT_FALSE(d->KeysChanged());
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  EXPECT_TRUE(d->CommandsFileWritten());
  const std::string bytes = PdRead(path_);
  // xmllint checks that the written file is well-formed XML, and the test needs that tool on the
  // machine.
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", std::string(path_.fn_str())}).exitCode, 0);
  EXPECT_NE(bytes.find("<COMMANDS version=\"16.0.0.3\">"), std::string::npos);
  EXPECT_EQ(bytes.find("ID_FILE_OPEN_FIRST"), std::string::npos);
  size_t items = 0, rows = 0;
  for (size_t at = bytes.find("<CommandItem "); at != std::string::npos; at = bytes.find("<CommandItem ", at + 1)) ++items;
  // The command table ends with a row whose idName is null, which is not counted. One item fewer
  // than rows is expected, because Open First lost its key above and gets no item.
  for (const Commands* row = GetCommandIdLookupTable(); row->idName; ++row) ++rows;
  EXPECT_EQ(items, rows - 1);
  // A default item carries its keys for all five maps at once, the Mac one last, whereas an item
  // for an assigned key fills only the place of its own map.
  EXPECT_NE(bytes.find("<CommandItem Label=\"Open Second\" Name=\"ID_FILE_OPEN_SECOND\" "
                       "ShortcutKey=\"Ctrl+O:Ctrl+O:Ctrl+O:Ctrl+O:Cmd+O\" Description=\"Open second file in compare "
                       "frame\" Group=\"File\" CustomLabel=\"\"/>"),
            std::string::npos);
  PdClick(Button(d, 5101));
}

namespace {

// Answers the open-sessions question with one of its choices (0 active, 1 all, 2 none) and
// keeps what the question offered.
struct PkSessionAnswer {
  int choice = 2;
  int shown = 0;
  bool activeEnabled = false, allEnabled = false, declineSelected = false;
  int operator()(wxDialog* dialog) {
    auto* q = dynamic_cast<twxUpdateActiveSession*>(dialog);
    // Any other dialog is cancelled without being counted, so "shown" stays the number of times
    // this one question was asked.
    if (!q) return wxID_CANCEL;
    ++shown;
    activeEnabled = q->GetActiveChoice()->IsEnabled();
    allEnabled = q->GetAllChoice()->IsEnabled();
    // What the question offers has to be recorded before a choice is set below, since picking
    // another radio button clears the preselected one.
    declineSelected = q->GetDeclineChoice()->GetValue();
    wxRadioButton* pick[] = {q->GetActiveChoice(), q->GetAllChoice(), q->GetDeclineChoice()};
    pick[choice]->SetValue(true);
    // The OK click is sent to the dialog itself, so its own handler carries out the choice.
    // Returning wxID_OK alone would leave the sessions untouched.
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(q);
    q->GetEventHandler()->ProcessEvent(ok);
    return wxID_OK;
  }
};

}  // namespace

TEST_F(PreferencesDialog, ChangedSessionDefaultsAreOfferedToTheOpenSessions) {
  PkSessionAnswer answer;
  // The lambda refers to the one answer object. Handing over the object itself could leave the
  // callback with a copy, and the test could then neither change the choice between rounds nor
  // read the counters.
  qmtest::ModalAnswers answers([&](wxDialog* dialog) { return answer(dialog); });
  // With the window's first session only: asked, without the all-sessions choice.
  ASSERT_EQ(main_->SessionTabs().size(), 1u);
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  // These two settings are no defaults of a session, so applying them must not raise the question.
  // Decimal offset, toggled next, is one and must raise it.
  PdToggle(PdByLabel<wxCheckBox>(d, "Show line numbers"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Merge buttons on splitter"));
  PdClick(Button(d, 5102));
  EXPECT_EQ(answer.shown, 0);  // no session defaults
  PdToggle(PdByLabel<wxCheckBox>(d, "Decimal offset"));
  PdClick(Button(d, 5102));
  EXPECT_EQ(answer.shown, 1);
  EXPECT_TRUE(answer.activeEnabled);
  EXPECT_FALSE(answer.allEnabled);
  EXPECT_TRUE(answer.declineSelected);
  // So do the display pages' settings that the question covers.
  for (const char* label : {"&Mark empty lines", "&Show preview file", "Display root directories"}) {
    const int before = answer.shown;
    wxCheckBox* box = PdByLabel<wxCheckBox>(d, label);
    ASSERT_NE(box, nullptr) << label;
    PdToggle(box);
    PdClick(Button(d, 5102));
    EXPECT_EQ(answer.shown, before + 1) << label;
  }
  PdClick(Button(d, 5101));

  // Two copies of a real header, one with its case and blanks changed on a few lines.
  const std::string dir = qmtest::MakeTempDir("pdsessions");
  wxString a, b;
  if (!PdEditedHeaderPair(dir, a, b)) GTEST_SKIP() << "no stdio.h";
  std::vector<twMDIChildFrame*> tabs;
  for (int i = 0; i < 2; ++i) {
    main_->NewSessionTextMode(3);
    PdPause(200);
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(LoadAndGoToTheEnd(tab, CTextModes::Of(tab), a, b));
    EXPECT_EQ(Field(4), "Different");
    tabs.push_back(tab);
  }

  // One session open is the active one; the all-sessions choice needs two.
  struct Case {
    // The rounds build on each other: options given to a session stay there for the next round.
    // reached tells which sessions must hold the text typed in the current round.
    const char* what;
    int choice;
    std::vector<bool> reached;  // of the two sessions (the second is active)
  } cases[] = {{"decline", 2, {false, false}}, {"active", 0, {false, true}}, {"all", 1, {true, true}}};
  wxString text = "changed";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer.choice = c.choice;
    const int before = answer.shown;
    ASSERT_EQ(Open(), d);
    // The text grows by one star each round, so what an earlier round left behind cannot pass for
    // the new value. In the second round "changed**" must be in the active session only.
    text += "*";
    Fields(d, 1, 0)[1]->SetValue(text);  // "...contain:"
    PdClick(Button(d, 5100));
    EXPECT_EQ(answer.shown, before + 1);
    EXPECT_TRUE(answer.activeEnabled);
    EXPECT_TRUE(answer.allEnabled);
    EXPECT_TRUE(answer.declineSelected);
    for (size_t i = 0; i < 2; ++i)
      EXPECT_EQ(tabs[i]->GetSessionDetails()->m_IgnoreOptions.m_strContaining == text, c.reached[i]) << i;
  }
  EXPECT_EQ(tabs[1]->GetGoState(), 4);
  // The same options again change nothing, and the Go state stays.
  tabs[0]->SetGoButtonState(2, false);
  twxUpdateActiveSession::ApplyChanges(tabs[0]);
  EXPECT_EQ(tabs[0]->GetGoState(), 2);

  // The first session, told to ignore case and blanks, now matches.
  answer.choice = 1;
  ASSERT_EQ(Open(), d);
  PdToggle(PdByLabel<wxCheckBox>(d, "&Ignore case"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Ignore &white space"));
  PdClick(Button(d, 5100));
  // The state was 2 until now, so the 4 shows that the all-sessions choice reached this session
  // although it is not the active one.
  EXPECT_EQ(tabs[0]->GetGoState(), 4);
  // The session must be brought to the front before the compare, because the result is read from
  // the main window's status and not from the tab.
  main_->GetNotebook()->SetSelection(main_->GetNotebook()->GetPageIndex(tabs[0]));
  PdPause(200);
  ASSERT_EQ(main_->GetActiveSessionTab(), tabs[0]);
  ASSERT_TRUE(LoadAndGoToTheEnd(tabs[0], CTextModes::Of(tabs[0]), a, b));
  EXPECT_EQ(Field(4), "Match");
}

TEST(PreferencesSmallDialogs, TheBlockDialogGivesItsTextsOnlyAfterOk) {
  // The dialog's title decides the answer: one titled "ok" gets an OK click and any other a Cancel
  // click. The click is processed by the dialog's own handlers before the call returns, so the
  // texts are taken over by its real code.
  qmtest::ModalAnswers answers([](wxDialog* dialog) {
    wxCommandEvent click(wxEVT_BUTTON, dialog->GetTitle() == "ok" ? wxID_OK : wxID_CANCEL);
    click.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(click);
    return click.GetId();
  });
  // The dialog is made by its class name and then filled in by Create, as a resource loader would
  // do. This covers the default constructor; the dialogs below use the full one.
  auto* made = dynamic_cast<dlgMoreIgnoreOptions*>(wxCreateDynamicObject("dlgMoreIgnoreOptions"));
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->Create(nullptr, wxID_ANY, "ok", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE));
  made->SetFromLine("  #if 0 ");
  made->SetToLine("#endif\t");
  EXPECT_TRUE(made->m_strFromLine.empty());
  EXPECT_EQ(made->ShowModal(), wxID_OK);
  // The leading and trailing blanks and the tab must come back unchanged, as they are part of the
  // text to look for.
  EXPECT_EQ(made->m_strFromLine, "  #if 0 ");
  EXPECT_EQ(made->m_strToLine, "#endif\t");
  // This one was made on the heap and is given up through Destroy, while the dialogs below live on
  // the stack and end with the test.
  made->Destroy();
  dlgMoreIgnoreOptions cancelled(nullptr, wxID_ANY, "cancel", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_DIALOG_STYLE);
  cancelled.SetFromLine("BEGIN");
  EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
  EXPECT_TRUE(cancelled.m_strFromLine.empty());
  EXPECT_TRUE(cancelled.m_strToLine.empty());
  dlgMoreIgnoreOptions empty(nullptr, wxID_ANY, "ok", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
  // An empty field confirmed with OK must overwrite the earlier text. Otherwise a block text could
  // not be cleared again.
  empty.m_strFromLine = "old";
  EXPECT_EQ(empty.ShowModal(), wxID_OK);
  EXPECT_TRUE(empty.m_strFromLine.empty());
}

TEST(PreferencesSmallDialogs, TheFilterDialogKeepsTheFilterOnlyAfterOkAndKeepsItsClicks) {
  qmtest::ModalAnswers answers([](wxDialog* dialog) {
    wxCommandEvent click(wxEVT_BUTTON, dialog->GetTitle() == "ok" ? wxID_OK : wxID_CANCEL);
    click.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(click);
    return click.GetId();
  });
  wxFrame parent(nullptr, wxID_ANY, "parent");
  int reachedParent = 0;
  // A button click is a command event and climbs from window to window through the parents until
  // something stops it. The counter must still be 0 at the end, after the OK and Cancel clicks and
  // the unknown one.
  parent.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++reachedParent; });
  CSetFolderFiltersDlg cancelled(&parent, "*.h", wxID_ANY, "cancel", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_DIALOG_STYLE);
  EXPECT_EQ(cancelled.m_filterText->GetValue(), "*.h");
  EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
  EXPECT_TRUE(cancelled.m_strFilter.empty());
  CSetFolderFiltersDlg confirmed(&parent, "*.cpp;*.h", wxID_ANY, "ok", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_DIALOG_STYLE);
  EXPECT_EQ(confirmed.ShowModal(), wxID_OK);
  EXPECT_EQ(confirmed.m_strFilter, "*.cpp;*.h");
  auto* byName = dynamic_cast<CSetFolderFiltersDlg*>(wxCreateDynamicObject("CSetFolderFiltersDlg"));
  ASSERT_NE(byName, nullptr);
  ASSERT_TRUE(byName->Create(&parent, wxID_ANY, "ok", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE));
  EXPECT_EQ(byName->ShowModal(), wxID_OK);
  // Create takes no filter, so a dialog made by name starts empty and OK returns an empty text.
  EXPECT_TRUE(byName->m_strFilter.empty());
  // A click the dialog does not handle stays in it too.
  wxCommandEvent other(wxEVT_BUTTON, wxID_HIGHEST + 7);
  // The click comes from a control inside the dialog and has an id that none of the dialog's
  // standard buttons uses, so it would climb to the parent if the dialog let it pass.
  other.SetEventObject(byName->m_filterText);
  byName->m_filterText->GetEventHandler()->ProcessEvent(other);
  byName->Destroy();
  EXPECT_EQ(reachedParent, 0);
}

TEST_F(PreferencesDialog, ARunningCompareStopsBeforeItsIgnoreOptionsChange) {
  // Two large real files (a system file taken four times, one copy with its case changed), so
  // that the compare still runs when the new options arrive.
  const std::string dir = qmtest::MakeTempDir("pdrunning");
  const std::string part = PdRead("/usr/share/mime/packages/freedesktop.org.xml");
  // A small or absent file would be compared too quickly for this test. With this minimum the four
  // copies come to at least 400000 bytes on each side.
  if (part.size() < 100000) GTEST_SKIP() << "no freedesktop.org.xml";
  std::string original, changed;
  for (int i = 0; i < 4; ++i) original += part;
  changed = original;
  // Both texts are eight characters long, so the size and all other positions stay the same. A
  // replaced tag no longer fits the lower-case search, and going on from at + 1 finds the next
  // one.
  for (size_t at = changed.find("<comment"); at != std::string::npos; at = changed.find("<comment", at + 1))
    changed.replace(at, 8, "<COMMENT");
  qmtest::WriteFile(dir + "/a.xml", original);
  qmtest::WriteFile(dir + "/b.xml", changed);
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  twtest::LoadAndPressGo(tab, CTextModes::Of(tab), wxString::FromUTF8(dir + "/a.xml"),
                         wxString::FromUTF8(dir + "/b.xml"));
  twSessionRun* run = tab->GetRun();
  ASSERT_NE(run, nullptr);
  // On a fast machine the compare may already be over, and then there is nothing left to stop. The
  // test is skipped in that case, since its outcome would say nothing.
  if (!run->IsRunning()) GTEST_SKIP() << "the compare ended at once";
  twConfig::Instance()->ignoreCaseWhileComparingText_ = true;
  // The settings are changed directly, without the dialog or its question. ApplyChanges has to
  // stop the running compare before it replaces the options, or one run would use the old options
  // for its first part and the new ones for the rest.
  twxUpdateActiveSession::ApplyChanges(tab);
  EXPECT_FALSE(run->IsRunning());
  EXPECT_EQ(tab->GetSessionDetails()->m_IgnoreOptions.m_bCase, 1);
  EXPECT_EQ(tab->GetGoState(), 4);
  // The pause lets events still queued from the stopped run be handled while the session and the
  // window exist, before the fixture takes them down.
  PdPause(300);
}
