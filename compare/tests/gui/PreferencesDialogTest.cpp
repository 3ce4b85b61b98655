// The Preferences dialog through the main window's command: each control reaches exactly its
// setting in the files, Cancel and an unchanged OK leave the files as they were, the count
// fields read their numbers, and the ignore options change a real compare.
#include "PreferencesFixture.h"

TEST_F(PreferencesDialog, EachControlWritesOnlyItsOwnSetting) {
  auto check = [](const char* label) {
    return [label](Configuration* d, PreferencesDialog*) {
      wxCheckBox* box = PdByLabel<wxCheckBox>(d, label);
      ASSERT_NE(box, nullptr) << label;
      PdToggle(box);
    };
  };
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
  const std::string mainBefore = PdRead(twConfig::MainFilePath());
  const std::string volatileBefore = PdRead(twConfig::VolatileFilePath());
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  PdShot("preferences-compare");
  wxCheckBox* ignoreCase = PdByLabel<wxCheckBox>(d, "&Ignore case");
  ASSERT_NE(ignoreCase, nullptr);
  PdToggle(ignoreCase);
  Fields(d, 1, 0)[1]->SetValue("changed");
  EXPECT_TRUE(Button(d, 5102)->IsEnabled());
  PdClick(Button(d, 5101));
  PdPause(100);
  EXPECT_FALSE(d->IsShown());
  EXPECT_EQ(PdRead(twConfig::MainFilePath()), mainBefore);
  EXPECT_EQ(PdRead(twConfig::VolatileFilePath()), volatileBefore);
  EXPECT_FALSE(twConfig::Instance()->ignoreCaseWhileComparingText_);

  // Shown again: the stored values, Apply disabled; OK without a change writes nothing.
  ASSERT_EQ(Open(), d);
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
    twConfig::Instance()->ignoreFirstSpecifiedNumbersOfLines_ = 3;
    twConfig::Instance()->ignoreLastSpecifiedNumbersOfLines_ = 3;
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
  PdToggle(PdByLabel<wxCheckBox>(d, "&Ignore case"));
  Fields(d, 3, 0)[0]->SetValue("0");
  PdClick(Button(d, 5102));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Tab stop value should be greater than 0.");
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
  config->WriteString("IgnoreOptions", "Ignore First specified numbers of lines ", "zz", false);
  config->WriteString("IgnoreOptions", "Ignore Lines which contain a string", "GG", false);
  config->LoadFromConfig();
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  std::vector<wxTextCtrl*> fields = Fields(d, 1, 0);
  EXPECT_EQ(fields[1]->GetValue(), "");
  EXPECT_EQ(fields[3]->GetValue(), "0");
  EXPECT_FALSE(Button(d, 5102)->IsEnabled());
  fields[3]->SetValue("4");
  PdClick(Button(d, 5102));
  EXPECT_EQ(PdEntries(twConfig::MainFilePath())["/IgnoreOptions/Ignore First specified numbers of lines"], "4");
  config = nullptr;
  twConfig::Cleanup();
  EXPECT_EQ(twConfig::Instance()->ignoreFirstSpecifiedNumbersOfLines_, 4);
}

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
  ASSERT_EQ(books.size(), 3u);
  EXPECT_EQ(books[0]->GetSelection(), 1);
  EXPECT_EQ(books[2]->GetSelection(), 0);
  PdShot("preferences-display");
  // A page picked in the list selects its top node.
  pages->SetSelection(9);
  EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "Key Mapping");
  PdClick(Button(d, 5101));
  EXPECT_EQ(twConfig::Instance()->lastActiveCfgPage_, 9);
  ASSERT_EQ(Open(), d);
  EXPECT_EQ(pages->GetSelection(), 9);
  // The tree toggle: stored by OK only.
  const int wide = d->GetSize().GetWidth();
  PdClick(Button(d, 11166) ? Button(d, 11166) : dynamic_cast<wxButton*>(d->FindWindow(11166)));
  EXPECT_EQ(d->IsTreeShown(), !twConfig::Instance()->showPreferencesTree_);
  EXPECT_NE(d->GetSize().GetWidth(), wide);
  PdShot("preferences-tree-toggled");
  PdClick(Button(d, 5100));
  EXPECT_EQ(twConfig::Instance()->showPreferencesTree_, d->IsTreeShown());
}

TEST_F(PreferencesDialog, IgnoreOptionsReachTheNextCompare) {
  // Two copies of a real header, one with its case and blanks changed on a few lines.
  const std::string dir = qmtest::MakeTempDir("pdcompare");
  const std::string original = PdRead("/usr/include/stdio.h");
  if (original.empty()) GTEST_SKIP() << "no stdio.h";
  std::string changed = original;
  size_t edits = 0;
  for (size_t at = changed.find("extern int"); at != std::string::npos && edits < 5;
       at = changed.find("extern int", at + 20), ++edits)
    changed.replace(at, 10, "EXTERN  INT");
  ASSERT_GT(edits, 0u);
  const wxString a = wxString::FromUTF8(dir + "/a.h"), b = wxString::FromUTF8(dir + "/b.h");
  qmtest::WriteFile(dir + "/a.h", original);
  qmtest::WriteFile(dir + "/b.h", changed);

  auto compare = [&] {
    main_->NewSessionTextMode(3);
    PdPause(200);
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    CTextModes* controller = tab ? CTextModes::Of(tab) : nullptr;
    if (!controller) return wxString("no session");
    if (!LoadAndGoToTheEnd(tab, controller, a, b)) return wxString("no end");
    return Field(4);
  };
  EXPECT_EQ(compare(), "Different");
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  PdToggle(PdByLabel<wxCheckBox>(d, "&Ignore case"));
  PdToggle(PdByLabel<wxCheckBox>(d, "Ignore &white space"));
  PdShot("preferences-ignore");
  PdClick(Button(d, 5100));
  EXPECT_EQ(compare(), "Match");
}

TEST_F(PreferencesDialog, EveryPageAndTabShowsItsControlsWhole) {
  twConfig::Instance()->showPreferencesTree_ = true;
  Configuration* d = Open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->GetPageTree()->IsShown());
  wxTreeCtrl* tree = d->GetPageTree();
  std::vector<wxTreeItemId> items;
  std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId i = tree->GetFirstChild(parent, cookie); i.IsOk(); i = tree->GetNextChild(parent, cookie)) {
      items.push_back(i);
      walk(i);
    }
  };
  walk(tree->GetRootItem());
  ASSERT_EQ(items.size(), 12u + 3 + 2 + 2 + 1 + 2 + 2);
  const wxRect client = d->GetScreenRect();
  // The twelve page entries stand whole in the page list's row.
  wxListView* list = d->GetPageList()->GetListView();
  wxRect last;
  ASSERT_TRUE(list->GetItemRect(list->GetItemCount() - 1, last));
  EXPECT_LE(last.GetRight(), list->GetClientSize().x);
  EXPECT_LT(last.GetTop(), last.GetHeight());  // one row
  for (const wxTreeItemId& item : items) {
    wxString name = tree->GetItemText(item);
    for (wxTreeItemId p = tree->GetItemParent(item); p.IsOk() && p != tree->GetRootItem(); p = tree->GetItemParent(p))
      name = tree->GetItemText(p) + " > " + name;
    SCOPED_TRACE(name.ToStdString());
    tree->SelectItem(item);
    PdPause(150);
    std::vector<wxControl*> controls;
    PdCollect(d->GetPageList()->GetCurrentPage(), controls);
    for (wxControl* c : controls) {
      if (!c->IsShownOnScreen()) continue;
      const wxRect r = c->GetScreenRect();
      EXPECT_TRUE(client.Contains(r)) << c->GetLabel() << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    std::string file = "page-" + name.ToStdString();
    for (char& ch : file)
      if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    PdShot(file);
  }
  PdClick(Button(d, 5101));
}
