// The theme manager without windows: working copies, Apply, Cancel and the list operations on
// temporary theme folders, with scripted answers in place of the dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <deque>

#include "Folders.h"
#include "QmTest.h"
#include "ScriptedThemePrompts.h"
#include "ThemeFiles.h"
#include "ThemeLibrary.h"
#include "ThemeLoader.h"
#include "ThemeManagerCore.h"

using namespace korThemes;

namespace {

// Stands in for the window side of the manager. Each override either records a call in a public
// field or hands out a temporary folder, so a test can read what the core asked for without any
// window existing.
class TestManager : public ThemeManagerCore {
 public:
  TestManager(const std::string& defaults, const std::string& custom) : defaults_(defaults), custom_(custom) {}
  void ApplyNewTheme() override {
    ++applied;
    // The name is taken while the call runs, so appliedName shows which theme was current at that
    // moment, not which one is current when the test looks. An empty name means that no theme was
    // current.
    const auto current = ThemeLibrary::Get()->GetCurrentIterator();
    appliedName = current == ThemeLibrary::Get()->end() ? "" : (*current)->name_;
  }
  void AddThemesToMenuBar() override { ++menus; }
  wxString GetDefaultThemeDir() override { return wxString::FromUTF8(defaults_); }
  wxString GetCustomThemeDir() override { return wxString::FromUTF8(custom_); }
  void cfgSetSelectedTheme(const wxString& name) override { selectedTheme = name.utf8_string(); }
  void SaveButtonStateChanged(bool enabled) override { saveEnabled = enabled; }
  void ButtonStatesChanged(const ButtonStates& s) override { states = s; }

  // Positions count listed entries only, so they can differ from positions in the library, and
  // they shift when a theme is added or deleted. Tests therefore look the name up afresh each time
  // instead of keeping a number. -1 means not listed.
  int Index(const std::string& name) const {
    for (size_t i = 0; i < GetEntryCount(); ++i)
      if ((*GetEntry(i))->name_ == name) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < GetEntryCount(); ++i) names.push_back((*GetEntry(i))->name_);
    return names;
  }

  int applied = 0, menus = 0;
  std::string appliedName, selectedTheme;
  bool saveEnabled = false;
  // Holds the set last pushed through ButtonStatesChanged, whereas GetButtonStates asks the core
  // directly.
  ButtonStates states;

 private:
  std::string defaults_, custom_;
};

// Compares with end() before dereferencing, so a library without a current theme gives a readable
// word in the failure text.
std::string ManagedCurrentName() {
  auto it = ThemeLibrary::Get()->GetCurrentIterator();
  return it == ThemeLibrary::Get()->end() ? std::string("(none)") : (*it)->name_;
}

// Searches the whole library, so it also finds the unlisted Classic, for which Index gives -1. The
// pointer belongs to the library and is stale once the theme is deleted, so look it up again by
// name after a deletion.
ThemeLibraryItem* Item(const std::string& name) {
  for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_)
    if (item->name_ == name) return item;
  return nullptr;
}

// Hidden names are included through -A, so a stray dot file would show up, and ls delivers the
// names sorted. A missing folder yields the same empty list as an empty one, because the error
// text is dropped.
std::vector<std::string> FilesIn(const std::string& dir) {
  const qmtest::RunResult r = qmtest::Shell("ls -A '" + dir + "' 2>/dev/null");
  std::vector<std::string> files;
  size_t start = 0;
  while (start < r.out.size()) {
    const size_t end = r.out.find('\n', start);
    files.push_back(r.out.substr(start, end - start));
    // The last name may lack a newline. For "a\nb" the first pass takes "a" and moves start to 2;
    // the second finds no newline, takes the rest, "b", and sets start to 3, the size, which ends
    // the loop.
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  return files;
}

// The built-in themes with Midnight current, two custom themes and empty theme folders.
class ThemeManager : public ::testing::Test {
 protected:
  // The order matters: the library must be initialised before Get() is used, and the built-in
  // themes are loaded before the custom ones, which puts Alpha and Beta at the end of the expected
  // list.
  void SetUp() override {
    const std::string root = qmtest::MakeTempDir("manager");
    defaults = root + "/DefaultThemeFiles";
    custom = root + "/CustomThemeFiles";
    ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(defaults)));
    ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(custom)));
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    for (const char* name : {"Alpha", "Beta"}) {
      auto* theme = new Theme(false);
      // The first letter becomes the blue part, 65 for Alpha and 66 for Beta, so the two themes
      // never compare equal and a mix-up between them would be noticed.
      theme->editor.bookmarks = Color(10, 20, name[0]);
      ThemeLibrary::Get()->Add(name, false, theme);
    }
    // Added after Beta, so it is the library's last item although the list ends with Beta. Its
    // name still counts as taken when a theme is imported.
    ThemeLibrary::Get()->Add("Classic", false, new Theme(true));  // never listed
    manager = std::make_unique<TestManager>(defaults, custom);
    // The manager is given only a pointer, so prompts must outlive it. TearDown resets the manager
    // while the fixture's members still exist.
    manager->SetPrompts(&prompts);
  }
  // The manager goes before the library it works on. Theme::mode is static and would otherwise
  // carry a changed value into the next test.
  void TearDown() override {
    manager.reset();
    ThemeLibrary::Done();
    Theme::mode = Theme::MODE_EDITOR;
  }
  // Starts an editing session, with fresh working copies made from the stored themes. A test may
  // call it again after CloseDialog has ended the previous session.
  void Begin() {
    manager->Init();
    manager->BeginEditing();
  }
  // What the window's OK button does.
  void PressOk() {
    // Apply runs only when something changed, which is why OK in an untouched window leaves both
    // theme folders empty. CloseDialog(true) then ends the session without a question.
    if (manager->ChangesDetected()) manager->Apply();
    manager->CloseDialog(true);
  }

  std::string defaults, custom;
  // A test fills yesNo, paths and the new-theme fields before the call that needs them. The asked,
  // shown and captions lists grow over the whole test unless it clears them, so expected counts
  // are running totals.
  qmtest::ScriptedThemePrompts prompts;
  std::unique_ptr<TestManager> manager;
};

TEST_F(ThemeManager, OpeningListsThemesWithWorkingCopies) {
  Begin();
  // The whole vector is compared, so the order counts as well: built-in themes first, then the
  // custom ones as they were added, without Classic.
  EXPECT_EQ(manager->Listed(), (std::vector<std::string>{"Charcoal", "Espresso", "Glitch", "Midnight", "Modern Light",
                                                         "Ore", "Slate", "Sterling", "Titanium", "Twilight", "Alpha",
                                                         "Beta"}));
  EXPECT_EQ(manager->GetSelection(), manager->Index("Midnight"));
  EXPECT_TRUE(ThemeLibrary::Get()->preview);
  EXPECT_EQ(Item("Classic")->editedTheme, nullptr);
  for (size_t i = 0; i < manager->GetEntryCount(); ++i) {
    const ThemeLibraryItem* item = *manager->GetEntry(i);
    // ASSERT, because the last check dereferences the pointer. The other two together show a real
    // copy: a different object with equal content.
    ASSERT_NE(item->editedTheme, nullptr);
    EXPECT_NE(item->editedTheme, item->GetTheme());
    EXPECT_TRUE(*item->editedTheme == *item->GetTheme());
  }
  // Preview hands out the working copy.
  EXPECT_EQ(ThemeLibrary::Get()->GetCurrent(), Item("Midnight")->editedTheme);
  EXPECT_FALSE(manager->saveEnabled);
}

TEST_F(ThemeManager, OkWithoutChangesWritesAndAsksNothing) {
  Begin();
  PressOk();
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_TRUE(FilesIn(defaults).empty());
  EXPECT_TRUE(FilesIn(custom).empty());
  EXPECT_EQ(ManagedCurrentName(), "Midnight");
  EXPECT_FALSE(ThemeLibrary::Get()->preview);
  // This loop covers the whole library, including Classic, which never had a working copy.
  for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_) EXPECT_EQ(item->editedTheme, nullptr);
}

TEST_F(ThemeManager, CancelAfterSelectingAnotherAsksNothingAndRestoresTheFirst) {
  Begin();
  manager->SelectTheme(manager->Index("Ore"));
  EXPECT_EQ(ManagedCurrentName(), "Ore");
  EXPECT_EQ(manager->appliedName, "Ore");
  EXPECT_TRUE(manager->saveEnabled) << "another selection counts as a change for Apply";
  // Choosing another theme enables Apply but edits no theme data, so even the close that may ask
  // has nothing to ask about.
  EXPECT_TRUE(manager->CloseDialog(false));
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(ManagedCurrentName(), "Midnight");
  EXPECT_EQ(manager->appliedName, "Midnight");
  // With the session over, the library hands out the stored theme again instead of a working copy.
  EXPECT_EQ(ThemeLibrary::Get()->GetCurrent(), Item("Midnight")->GetTheme());
}

TEST_F(ThemeManager, DiscardQuestionComesOnceAndNoKeepsTheEdits) {
  Begin();
  // The edits go straight into the working copies, unnoticed by the manager, so ThemeDataChanged
  // must follow before saveEnabled can be expected to change. Two themes are edited to show that
  // there is still one question, not one per theme.
  Item("Ore")->editedTheme->editor.bookmarks = Color(1, 2, 3);
  Item("Alpha")->editedTheme->windowLayout.dockableWindowFont.face = "Serif";
  manager->ThemeDataChanged();
  EXPECT_TRUE(manager->saveEnabled);

  prompts.yesNo = {false};
  // False means that the window stays open: the answer No leaves the working copies and the
  // preview as they were.
  EXPECT_FALSE(manager->CloseDialog(false));
  ASSERT_EQ(prompts.asked, std::vector<std::string>{"Are you sure you want to discard your changes to the themes?"});
  EXPECT_EQ(prompts.captions.back(), "Discard Changes");
  ASSERT_NE(Item("Ore")->editedTheme, nullptr);
  EXPECT_EQ(Item("Ore")->editedTheme->editor.bookmarks, Color(1, 2, 3));
  EXPECT_TRUE(ThemeLibrary::Get()->preview);

  prompts.yesNo = {true};
  EXPECT_TRUE(manager->CloseDialog(false));
  // One question from the refused close plus one from this close makes two. The forced close at
  // the end must leave the count at two.
  EXPECT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(Item("Ore")->editedTheme, nullptr);
  EXPECT_NE(Item("Ore")->GetTheme()->editor.bookmarks, Color(1, 2, 3)) << "the stored theme never saw the edit";
  EXPECT_TRUE(FilesIn(custom).empty());

  // The close box that cannot be vetoed discards without asking.
  Begin();
  Item("Ore")->editedTheme->editor.bookmarks = Color(1, 2, 3);
  EXPECT_TRUE(manager->CloseDialog(true));
  EXPECT_EQ(prompts.asked.size(), 2u);
}

TEST_F(ThemeManager, ApplyWritesEveryListedThemeThatXmllintAcceptsAndReloadsEqual) {
  Begin();
  // Beta is selected while Ore is edited too, which shows that Apply covers the listed themes and
  // not just the selected one.
  manager->SelectTheme(manager->Index("Beta"));
  Item("Ore")->editedTheme->editor.plainText = ColorBgFg(Color(1, 1, 1), Color(250, 250, 250));
  Item("Beta")->editedTheme->editor.activeLineEnabled = false;
  EXPECT_TRUE(manager->Apply());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(manager->selectedTheme, "Beta");
  // Apply also moves the theme that Cancel returns to: it was Midnight when the session opened and
  // is Beta from here on.
  EXPECT_EQ(manager->GetOriginalTheme(), manager->GetEntry(manager->Index("Beta")));
  EXPECT_EQ(ManagedCurrentName(), "Beta");
  EXPECT_FALSE(manager->saveEnabled);
  EXPECT_FALSE(manager->ChangesDetected());

  // Ten built-in themes give ten files and the two custom themes give two. Classic is not listed
  // and gets none.
  EXPECT_EQ(FilesIn(defaults).size(), 10u);
  EXPECT_EQ(FilesIn(custom), (std::vector<std::string>{"Alpha.qm-theme", "Beta.qm-theme"}));
  for (size_t i = 0; i < manager->GetEntryCount(); ++i) {
    const ThemeLibraryItem* item = *manager->GetEntry(i);
    const std::string path = (item->IsBuiltIn() ? defaults : custom) + "/" + item->name_ + ".qm-theme";
    const qmtest::RunResult lint = qmtest::Run({"xmllint", "--noout", path});
    EXPECT_EQ(lint.exitCode, 0) << path << lint.err;
    Theme reread;
    EXPECT_TRUE(reread.Load(LoadDefFromFile(wxString::FromUTF8(path)))) << path;
    EXPECT_TRUE(reread == *item->GetTheme()) << path;
    // Apply leaves the session open, so stored theme and working copy both still exist and must
    // now be equal.
    EXPECT_TRUE(*item->GetTheme() == *item->editedTheme) << path;
  }
  EXPECT_EQ(Item("Ore")->GetTheme()->editor.plainText, ColorBgFg(Color(1, 1, 1), Color(250, 250, 250)));
  // Ending the edit now returns to the applied selection.
  manager->CloseDialog(false);
  EXPECT_EQ(ManagedCurrentName(), "Beta");
  EXPECT_FALSE(ThemeLibrary::Get()->GetCurrent()->editor.activeLineEnabled);
}

TEST_F(ThemeManager, FailedApplyWriteIsReportedOnceAndMemoryStillUpdates) {
  // A folder that already bears the file's name makes just that one write fail. One is placed in
  // each theme folder, so the single message has to name two paths.
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(defaults + "/Midnight.qm-theme")));
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(custom + "/Alpha.qm-theme")));
  Begin();
  Item("Midnight")->editedTheme->editor.bookmarks = Color(9, 9, 9);
  EXPECT_FALSE(manager->Apply());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_NE(prompts.shown[0].find(defaults + "/Midnight.qm-theme"), std::string::npos) << prompts.shown[0];
  EXPECT_NE(prompts.shown[0].find(custom + "/Alpha.qm-theme"), std::string::npos) << prompts.shown[0];
  EXPECT_EQ(prompts.captions.back(), "Error");
  // The stored theme takes the edit although its file could not be written.
  EXPECT_EQ(Item("Midnight")->GetTheme()->editor.bookmarks, Color(9, 9, 9));
  // Nine written files plus the folder named Midnight.qm-theme make ten entries.
  EXPECT_EQ(FilesIn(defaults).size(), 10u) << "the others are written, the folder in the way stays";
  struct stat st {};
  ASSERT_EQ(::stat((defaults + "/Midnight.qm-theme").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(ThemeManager, DeletingTheOpeningThemeMakesTheNextOneCancelsTarget) {
  // Must come before Begin, because the theme that is current when the session opens is the one
  // Cancel returns to.
  ThemeLibrary::Get()->SetCurrent("Alpha");
  // The fixture's custom themes exist in memory only. Writing the files gives the deletion
  // something to remove and a neighbour that it must leave alone.
  qmtest::WriteFile(custom + "/Alpha.qm-theme", Item("Alpha")->GetTheme()->Dump());
  qmtest::WriteFile(custom + "/Beta.qm-theme", Item("Beta")->GetTheme()->Dump());
  Begin();
  ASSERT_EQ(manager->GetSelection(), manager->Index("Alpha"));

  // Built-in themes cannot be deleted.
  manager->SelectTheme(manager->Index("Ore"));
  EXPECT_FALSE(manager->GetButtonStates().canDelete);
  // For a built-in theme the call ends before any question, so no scripted answer is needed.
  manager->DeleteTheme();
  EXPECT_TRUE(prompts.asked.empty());
  manager->SelectTheme(manager->Index("Alpha"));
  EXPECT_TRUE(manager->GetButtonStates().canDelete);
  EXPECT_FALSE(manager->GetButtonStates().canRevert);

  prompts.yesNo = {false};
  manager->DeleteTheme();
  ASSERT_EQ(prompts.asked, std::vector<std::string>{"Do you wish to delete 'Alpha'?\n\nThis action is permanent."});
  EXPECT_EQ(prompts.captions.back(), "Delete Theme");
  EXPECT_NE(Item("Alpha"), nullptr);

  prompts.yesNo = {true};
  manager->DeleteTheme();
  EXPECT_EQ(Item("Alpha"), nullptr);
  EXPECT_EQ(manager->Index("Alpha"), -1);
  EXPECT_EQ(FilesIn(custom), std::vector<std::string>{"Beta.qm-theme"});
  // The next theme moves into the gap: Alpha was at position 10, after the ten built-in themes,
  // and Beta moves from 11 to 10 and becomes the selection.
  EXPECT_EQ(manager->GetSelection(), manager->Index("Beta"));
  EXPECT_EQ(ManagedCurrentName(), "Beta");
  // One menu update for three calls of DeleteTheme: neither the built-in theme nor the answer No
  // caused one.
  EXPECT_EQ(manager->menus, 1);
  EXPECT_TRUE(manager->CloseDialog(false));
  EXPECT_EQ(ManagedCurrentName(), "Beta") << "Cancel returns to the theme after the deleted one";
}

TEST_F(ThemeManager, DeletingTheLastEntryFallsBackToTheOneBefore) {
  // Classic follows Beta in the library. Without it Beta is last there as well as in the list, so
  // no next theme exists and the one before has to step in.
  ThemeLibrary::Get()->Delete(std::prev(ThemeLibrary::Get()->end()));  // drop the classic theme
  Begin();
  manager->SelectTheme(manager->Index("Beta"));
  prompts.yesNo = {true};
  manager->DeleteTheme();
  EXPECT_EQ(ManagedCurrentName(), "Alpha");
  EXPECT_EQ(manager->GetSelection(), manager->Index("Alpha"));
  EXPECT_TRUE(manager->CloseDialog(true));
  EXPECT_EQ(ManagedCurrentName(), "Midnight") << "the opening theme was not deleted";
}

TEST_F(ThemeManager, RevertEnablesApplyOnlyWhereTheBuiltInDefinitionDiffers) {
  // Midnight's stored theme came from an override file.
  Item("Midnight")->GetTheme()->editor.bookmarks = Color(5, 5, 5);
  Begin();
  // The stored theme was altered before the session began, so the working copy equals it and there
  // is nothing to apply, although both differ from the built-in definition.
  EXPECT_FALSE(manager->saveEnabled);
  // Makes the core push its states through ButtonStatesChanged, which fills the field read in the
  // next lines.
  manager->HandleButtonEnableStates();
  EXPECT_TRUE(manager->states.canRevert);
  EXPECT_FALSE(manager->states.canDelete);
  manager->RevertToDefaults();
  EXPECT_TRUE(manager->saveEnabled);
  EXPECT_TRUE(*Item("Midnight")->editedTheme == *Item("Midnight")->GetBuiltIn());
  EXPECT_FALSE(manager->GetButtonStates().canRevert);
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(FilesIn(defaults).empty()) << "the file waits for Apply";
  manager->Apply();
  EXPECT_TRUE(*Item("Midnight")->GetTheme() == *Item("Midnight")->GetBuiltIn());

  // A custom theme has nothing to revert to.
  manager->SelectTheme(manager->Index("Alpha"));
  // Copied by value, since a pointer would show the state after the call and the comparison would
  // prove nothing.
  const Theme before = *Item("Alpha")->editedTheme;
  manager->RevertToDefaults();
  EXPECT_TRUE(*Item("Alpha")->editedTheme == before);
}

TEST_F(ThemeManager, PreviewToggleShowsTheOpeningOrTheSelectedTheme) {
  Begin();
  manager->SelectTheme(manager->Index("Ore"));
  Item("Ore")->editedTheme->editor.bookmarks = Color(3, 3, 3);
  manager->TogglePreview();
  EXPECT_FALSE(ThemeLibrary::Get()->preview);
  // Switching preview off brings back the opening theme in its stored form. Ore's edit stays in
  // its working copy, unseen.
  EXPECT_EQ(ThemeLibrary::Get()->GetCurrent(), Item("Midnight")->GetTheme());
  manager->SelectTheme(manager->Index("Slate"));
  EXPECT_EQ(ManagedCurrentName(), "Midnight") << "without preview a selection changes nothing shown";
  manager->TogglePreview();
  // Switching preview on again shows the selection made in the meantime, Slate, and neither the
  // opening theme nor Ore.
  EXPECT_EQ(ThemeLibrary::Get()->GetCurrent(), Item("Slate")->editedTheme);
  // Apply with preview off makes the selection current; preview stays off.
  manager->TogglePreview();
  manager->Apply();
  EXPECT_EQ(ManagedCurrentName(), "Slate");
  EXPECT_FALSE(manager->IsPreview());
}

TEST_F(ThemeManager, ActiveLineSwitchEditsTheSelectedWorkingCopyOnly) {
  Begin();
  manager->SelectTheme(manager->Index("Ore"));
  // The three checks that follow separate the selected working copy, its stored theme and another
  // theme's working copy; only the first may change.
  manager->SetActiveLineColoring(false);
  EXPECT_FALSE(Item("Ore")->editedTheme->editor.activeLineEnabled);
  EXPECT_TRUE(Item("Ore")->GetTheme()->editor.activeLineEnabled);
  EXPECT_TRUE(Item("Slate")->editedTheme->editor.activeLineEnabled);
  EXPECT_TRUE(manager->saveEnabled);
}

// Each row sets exactly one of expected and message, and expected decides which branch of the loop
// runs. A row without expected needs a message, because a std::string is built from it. Empty
// content means an empty file, unlike nullptr.
struct ImportCase {
  const char* file;      // file name inside the import folder
  const char* content;   // nullptr: a valid theme
  const char* expected;  // theme name added, or nullptr
  const char* message;   // the message shown, or nullptr
};

TEST_F(ThemeManager, ImportTable) {
  const std::string folder = qmtest::MakeTempDir("import");
  Theme dark;
  // A colour of its own makes the theme distinguishable, so equality after the import shows that
  // the file's content arrived.
  dark.editor.bookmarks = Color(0x12, 0x34, 0x56);
  const std::string darkText = dark.Dump();
  const char* duplicate = "A theme with this name already exists.";
  // The first two rows both yield Dark, which works only because the loop removes the theme and
  // its file after a success. The row named just .qm-theme yields an empty name and gets the
  // duplicate message.
  const ImportCase cases[] = {
      {"Dark.qm-theme", nullptr, "Dark", nullptr},
      {"Dark.qm-theme.bak", nullptr, "Dark", nullptr},
      {"Dark.xml", nullptr, "Dark.xml", nullptr},
      {".qm-theme", nullptr, nullptr, duplicate},
      {"Midnight.qm-theme", nullptr, nullptr, duplicate},
      {"Alpha.qm-theme", nullptr, nullptr, duplicate},
      {"Classic.qm-theme", nullptr, nullptr, duplicate},
      {"Empty.qm-theme", "", nullptr, "Error loading the file."},
      {"Other.qm-theme", "<?xml version=\"1.0\"?>\n<Other><Window/></Other>\n", nullptr, "Error processing the file."},
      {"Broken.qm-theme", "<QMTheme><Window>", nullptr, "Error processing the file."},
      {"Binary.qm-theme", "\x01\x02\xff garbage", nullptr, "Error processing the file."},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder + "/" + c.file;
    qmtest::WriteFile(path, c.content ? std::string(c.content) : darkText);
    const size_t librarySize = ThemeLibrary::Get()->size();
    Begin();
    prompts.shown.clear();
    prompts.paths = {wxString::FromUTF8(path)};
    manager->ImportTheme();
    if (c.expected) {
      // The streamed text is evaluated only when the check fails, so front() is never called on an
      // empty list.
      EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front();
      ASSERT_NE(Item(c.expected), nullptr);
      EXPECT_EQ(manager->GetSelection(), manager->Index(c.expected));
      EXPECT_EQ(ManagedCurrentName(), c.expected);
      EXPECT_TRUE(*Item(c.expected)->GetTheme() == dark);
      EXPECT_TRUE(*Item(c.expected)->editedTheme == dark);
      Theme written;
      // The file is expected right after the import, with no Apply in between.
      EXPECT_TRUE(written.Load(qmtest::ReadFile(custom + "/" + c.expected + ".qm-theme")));
      EXPECT_TRUE(written == dark);
      // Back to the start for the next case.
      manager->CloseDialog(true);
      // The lookup is sure to find the item, since the ASSERT above has already established that
      // the name exists.
      ThemeLibrary::Get()->Delete(std::find_if(ThemeLibrary::Get()->begin(), ThemeLibrary::Get()->end(),
                                               [&](ThemeLibraryItem* i) { return i->name_ == c.expected; }));
      ThemeLibrary::Get()->SetCurrent("Midnight");
      ::unlink((custom + "/" + c.expected + ".qm-theme").c_str());
    } else {
      EXPECT_EQ(prompts.shown, std::vector<std::string>{c.message});
      EXPECT_EQ(ThemeLibrary::Get()->size(), librarySize);
      EXPECT_EQ(ManagedCurrentName(), "Midnight");
      // Also shows that the rows before this one left no file behind.
      EXPECT_TRUE(FilesIn(custom).empty());
      manager->CloseDialog(true);
    }
  }
  // A document that names an outside file as an entity never pulls that file in.
  qmtest::WriteFile(folder + "/Entity.qm-theme",
                    "<?xml version=\"1.0\"?><!DOCTYPE QMTheme [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<QMTheme><Editor><Color Category=\"&x;\" Value=\"#000000\"/></Editor></QMTheme>");
  Begin();
  manager->ImportThemeFile(wxString::FromUTF8(folder + "/Entity.qm-theme"));
  EXPECT_EQ(qmtest::ReadFile(custom + "/Entity.qm-theme").find("root:"), std::string::npos);
  // Either outcome of the import passes: if no theme was added, npos is compared with npos; if one
  // was, its dump must not hold the outside file's text.
  EXPECT_EQ(Item("Entity") ? Item("Entity")->GetTheme()->Dump().find("root:") : std::string::npos, std::string::npos);
}

TEST_F(ThemeManager, ImportsAThemeThatIconvTurnedIntoUtf16WithAMark) {
  if (!qmtest::HaveProgram("iconv")) GTEST_SKIP() << "iconv missing";
  const std::string folder = qmtest::MakeTempDir("utf16");
  Theme wide;
  // The two bytes C3 A9 are one character outside ASCII, so the final comparison fails if the text
  // is not decoded from UTF-16 and returned as UTF-8.
  wide.windowLayout.dockableWindowFont.face = "Noto Sans \xC3\xA9";  // é
  wide.windowLayout.dockableWindowFont.size = 11;
  qmtest::WriteFile(folder + "/plain.xml", wide.Dump());
  const qmtest::RunResult r =
      qmtest::Shell("iconv -f UTF-8 -t UTF-16 '" + folder + "/plain.xml' > '" + folder + "/Wide.qm-theme'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = qmtest::ReadFile(folder + "/Wide.qm-theme");
  ASSERT_GE(bytes.size(), 2u);
  // The mark is FF FE for little-endian and FE FF for big-endian. The iconv call leaves the byte
  // order open, so both are accepted.
  ASSERT_TRUE((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  Begin();
  prompts.paths = {wxString::FromUTF8(folder + "/Wide.qm-theme")};
  manager->ImportTheme();
  EXPECT_TRUE(prompts.shown.empty());
  ASSERT_NE(Item("Wide"), nullptr);
  EXPECT_EQ(Item("Wide")->GetTheme()->windowLayout.dockableWindowFont.face, "Noto Sans \xC3\xA9");
}

TEST_F(ThemeManager, NamesThatCannotBeFileNamesAreRefusedAndNothingIsWritten) {
  const std::string folder = qmtest::MakeTempDir("hostile");
  const std::string text = Theme().Dump();
  Begin();
  // A file name that begins with a dot, or holds a control character, makes no theme.
  for (const std::string& name : {std::string(".hidden.qm-theme"), std::string("a\x01" "b.qm-theme")}) {
    // The second name is written as two literals because the letter b is also a hex digit and
    // would otherwise become part of the \x01 escape.
    SCOPED_TRACE(name);
    qmtest::WriteFile(folder + "/" + name, text);
    prompts.shown.clear();
    const size_t before = ThemeLibrary::Get()->size();
    manager->ImportThemeFile(wxString::FromUTF8(folder + "/" + name));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("cannot be used as a theme file name"), std::string::npos);
    EXPECT_EQ(ThemeLibrary::Get()->size(), before);
  }
  // The new-theme answer is checked the same way: no path leaves the custom folder.
  for (const std::string& name : {std::string("../escape"), std::string("sub/dir"), std::string("a..b")}) {
    SCOPED_TRACE(name);
    prompts.shown.clear();
    prompts.newThemeAnswer = true;
    prompts.newName = name;
    // A valid source theme, so the name is the only reason left for a refusal.
    prompts.newCopyFrom = Item("Ore")->editedTheme;
    const size_t before = ThemeLibrary::Get()->size();
    manager->AddNewTheme();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("cannot be used as a theme file name"), std::string::npos);
    EXPECT_EQ(ThemeLibrary::Get()->size(), before);
  }
  EXPECT_TRUE(FilesIn(custom).empty());
  // Here the argument is a file path, not a folder: ls would print the path if the file existed,
  // so an empty list means that it does not.
  EXPECT_TRUE(FilesIn(qmtest::HomeDir() + "/escape.qm-theme").empty());
  // A custom theme whose name came from an odd file is not deleted by a made-up path.
  ThemeLibrary::Get()->Add("x..y", false, new Theme(false));
  // The theme was added straight to the library in mid-session. Closing and beginning again makes
  // a session that lists it and gives it a working copy.
  manager->CloseDialog(true);
  Begin();
  manager->SelectTheme(manager->Index("x..y"));
  prompts.shown.clear();
  prompts.yesNo = {true};
  manager->DeleteTheme();
  // The deletion is confirmed but cannot be carried out, so one message appears and the theme
  // stays in the library.
  EXPECT_EQ(prompts.shown.size(), 1u);
  EXPECT_NE(Item("x..y"), nullptr);
}

TEST_F(ThemeManager, NewThemeCopiesUnappliedEditsAndIsWrittenAtOnce) {
  Begin();
  Item("Ore")->editedTheme->editor.bookmarks = Color(7, 8, 9);
  prompts.newThemeAnswer = true;
  prompts.newName = "Mine";
  prompts.newCopyFrom = Item("Ore")->editedTheme;
  manager->AddNewTheme();
  ASSERT_NE(Item("Mine"), nullptr);
  EXPECT_EQ(Item("Mine")->GetTheme()->editor.bookmarks, Color(7, 8, 9));
  EXPECT_EQ(Item("Mine")->editedTheme->editor.bookmarks, Color(7, 8, 9));
  // The new theme gets a working copy of its own; sharing Ore's would let an edit of one show up
  // in the other.
  EXPECT_NE(Item("Mine")->editedTheme, prompts.newCopyFrom);
  EXPECT_EQ(manager->GetSelection(), manager->Index("Mine"));
  EXPECT_EQ(ManagedCurrentName(), "Mine");
  EXPECT_EQ(manager->menus, 1);
  EXPECT_EQ(FilesIn(custom), std::vector<std::string>{"Mine.qm-theme"});
  // A duplicate name is refused.
  prompts.newName = "Slate";
  manager->AddNewTheme();
  EXPECT_EQ(prompts.shown, std::vector<std::string>{"A theme with this name already exists."});
  // A theme that cannot be written is not added.
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(custom + "/Blocked.qm-theme")));
  prompts.newName = "Blocked";
  manager->AddNewTheme();
  EXPECT_EQ(Item("Blocked"), nullptr);
  // One message for the duplicate name and one for the failed write.
  EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST_F(ThemeManager, ExportReplacesTheWholeFileWithTheWorkingCopy) {
  const std::string folder = qmtest::MakeTempDir("export");
  const std::string target = folder + "/out.qm-theme";
  // A long old content: any x left behind after the new text would break the exact comparison
  // below.
  qmtest::WriteFile(target, std::string(100000, 'x'));
  Begin();
  Item("Midnight")->editedTheme->editor.bookmarks = Color(4, 4, 4);
  prompts.paths = {wxString::FromUTF8(target)};
  manager->ExportTheme();
  EXPECT_TRUE(prompts.shown.empty());
  const std::string written = qmtest::ReadFile(target);
  // The exported file is the dump plus one newline, and it comes from the working copy although
  // nothing has been applied.
  EXPECT_EQ(written, Item("Midnight")->editedTheme->Dump() + "\n");
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", target}).exitCode, 0);
  // Cancelled: nothing happens; a missing folder: the file cannot be created.
  manager->ExportTheme();
  prompts.paths = {wxString::FromUTF8(folder + "/missing/out.qm-theme")};
  manager->ExportTheme();
  // The first export used up the only scripted path, so the second counted as cancelled and added
  // no message. The missing folder accounts for this one.
  ASSERT_EQ(prompts.shown.size(), 1u);
  // rfind with position 0 tests whether the text starts with the phrase, leaving the rest of the
  // message open.
  EXPECT_EQ(prompts.shown[0].rfind("Error creating the file.", 0), 0u) << prompts.shown[0];
  EXPECT_EQ(prompts.captions.back(), "Error");
  // A folder in the file's place: writing fails and the folder stays.
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(folder + "/dir.qm-theme")));
  prompts.paths = {wxString::FromUTF8(folder + "/dir.qm-theme")};
  manager->ExportTheme();
  ASSERT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[1].rfind("Error writing to the file.", 0), 0u) << prompts.shown[1];
  // The complete listing also shows that no temporary file, hidden or not, stays beside the
  // targets.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"dir.qm-theme", "out.qm-theme"}));
}

TEST(ThemeManagerPlacement, StoredRectangles) {
  const ThemeWindowRect parent{100, 200, 801, 601};
  // x and y are compared only where used is true; the zeros in the other rows are placeholders. On
  // the 1600 by 1200 screen, x = -150 with width 300 leaves half the window visible and is
  // accepted, while x = -250 leaves 50 and is refused.
  struct Case {
    ThemeWindowRect stored;
    bool used;
    int x, y;
  } cases[] = {
      {{-1, -1, -1, -1}, false, 0, 0},      // never stored
      {{50, 50, 9, 300}, false, 0, 0},      // too narrow
      {{50, 50, 300, 9}, false, 0, 0},      // too low
      {{50, 50, 300, 200}, true, 50, 50},   // as stored
      {{-1, 300, 300, 200}, true, 350, 400},  // centred over the parent: (200+800)/2-150, (400+600)/2-100
      {{50, 20, 300, 200}, false, 0, 0},    // above the menu bar
      {{50, 24, 300, 200}, true, 50, 24},
      {{-250, 50, 300, 200}, false, 0, 0},  // mostly left of the screen
      {{-150, 50, 300, 200}, true, -150, 50},
      {{1550, 50, 300, 200}, false, 0, 0},  // mostly right of it
      {{50, 1150, 300, 200}, false, 0, 0},  // mostly below it
  };
  for (const Case& c : cases) {
    // PlaceStoredRect writes the position into its argument, so it works on a copy and the trace
    // below keeps the stored numbers.
    ThemeWindowRect r = c.stored;
    SCOPED_TRACE(std::to_string(c.stored.x) + "," + std::to_string(c.stored.y));
    EXPECT_EQ(ThemeManagerCore::PlaceStoredRect(r, parent, 1600, 1200), c.used);
    if (c.used) {
      EXPECT_EQ(r.x, c.x);
      EXPECT_EQ(r.y, c.y);
    }
  }
}

TEST(ThemeManagerNames, ImportNames) {
  // Both kinds of slash end the folder part. The name is cut where .qm-theme begins, even if more
  // text follows, as in .bak or .qm-themes; other dots and endings stay, so b.c and Dark.xml
  // survive.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/Dark.qm-theme", "Dark"},      {"Dark.qm-theme.bak", "Dark"}, {"C:\\x\\Dark.qm-theme", "Dark"},
      {"/a/Dark.xml", "Dark.xml"},         {"/a/.qm-theme", ""},          {"/a/b.c.qm-theme", "b.c"},
      {"/a/Dark.qm-themes", "Dark"},       {"/a/noext", "noext"},
  };
  for (const auto& c : cases) EXPECT_EQ(ThemeManagerCore::ImportName(c.first), c.second) << c.first;
}

}  // namespace
