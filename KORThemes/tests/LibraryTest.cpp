// The theme library: built-in themes, overrides and custom theme folders, current theme.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <atomic>
#include <thread>

#include "EmbeddedFile.h"
#include "Folders.h"
#include "QmTest.h"
#include "ThemeFiles.h"
#include "ThemeLibrary.h"
#include "ThemeLoader.h"

// The table ends with an entry whose name is null, and the loops below stop there. The declaration
// stays outside the unnamed namespace, as inside it would name a different array.
extern const kor::EmbeddedFile builtin_themes_files[];

using namespace korThemes;

namespace {

// Gives the names in library order, duplicates included. A library must exist, since Get() is
// dereferenced at once.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_) names.push_back(item->name_);
  return names;
}

// The end iterator means that no theme is current, so it is compared before it is dereferenced.
std::string CurrentName() {
  auto it = ThemeLibrary::Get()->GetCurrentIterator();
  return it == ThemeLibrary::Get()->end() ? std::string("(none)") : (*it)->name_;
}

class Library : public ::testing::Test {
 protected:
  // The library and the mode are shared by the whole process, and a test may stop early at a
  // failed ASSERT or end in compare mode. Resetting both here keeps one test from affecting the
  // next.
  void TearDown() override {
    ThemeLibrary::Done();
    Theme::mode = Theme::MODE_EDITOR;
  }
};

TEST_F(Library, BuiltInThemesByMode) {
  // With no library the answer is true. Once a library exists without a current theme it is false,
  // as checked further down.
  EXPECT_TRUE(ThemeLibrary::IsCurrentClassicTheme()) << "no library yet";
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  // The argument names the theme to make current. Editor mode loads ten themes, in alphabetical
  // order.
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Charcoal", "Espresso", "Glitch", "Midnight", "Modern Light", "Ore",
                                               "Slate", "Sterling", "Titanium", "Twilight"}));
  EXPECT_EQ(CurrentName(), "Midnight");
  EXPECT_FALSE(ThemeLibrary::IsCurrentClassicTheme());
  for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_) {
    ASSERT_TRUE(item->IsBuiltIn()) << item->name_;
    // The theme in use starts out equal in value to the built-in definition, so an unedited theme
    // can be told from a changed one by comparing them.
    EXPECT_TRUE(*item->GetTheme() == *item->GetBuiltIn()) << item->name_;
    EXPECT_FALSE(item->GetTheme()->classic);
    // Each built-in theme really loaded: its editor text differs from the all-black default.
    EXPECT_NE(item->GetTheme()->editor.plainText, ColorBgFg()) << item->name_;
  }
  ThemeLibrary::Done();

  ThemeLibrary::Init(Theme::MODE_COMPARE);
  // Null selects no theme. Compare mode has nine themes: Twilight is left out, so Titanium is
  // last.
  ThemeLibrary::Get()->LoadDefaultThemes(nullptr);
  EXPECT_EQ(Names().size(), 9u);
  EXPECT_EQ(Names().back(), "Titanium");
  EXPECT_EQ(ThemeLibrary::Get()->GetCurrent(), nullptr);
  EXPECT_FALSE(ThemeLibrary::IsCurrentClassicTheme());
  ThemeLibrary::Done();

  ThemeLibrary::Init(Theme::MODE_COMPARE);
  // This call also makes Slate current, without being given a name.
  ThemeLibrary::Get()->LoadSlateOnly();
  EXPECT_EQ(Names(), std::vector<std::string>{"Slate"});
  EXPECT_EQ(CurrentName(), "Slate");
}

TEST_F(Library, PinnedColoursOfTheBuiltInThemes) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes(nullptr);
  struct Pin {
    const char* name;
    const char* text;
    const char* background;
    const char* chrome;  // ID_APPLICATION_BACKGROUND, or null
  };
  const Pin pins[] = {
      {"Charcoal", "#C0C0C0", "#293134", nullptr}, {"Espresso", "#BDB69F", "#221B13", nullptr},
      {"Glitch", "#DCDCD4", "#303030", nullptr},   {"Midnight", "#CDCBC2", "#000000", "#24231E"},
      {"Modern Light", "#000000", "#FFFFFF", "#F5F5F5"}, {"Ore", "#626A66", "#0F0F0F", nullptr},
      {"Slate", "#FFFFFF", "#161616", "#484848"},  {"Sterling", "#252131", "#FFFFFF", "#EBEFF3"},
      {"Titanium", "#DCDCD4", "#262626", "#DADADA"}, {"Twilight", "#CDCBC2", "#000000", "#24231E"},
  };
  for (const Pin& p : pins) {
    // SetCurrent also returns false when the theme is already current, so the name is checked
    // before this counts as a failure.
    ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent(p.name) || CurrentName() == p.name) << p.name;
    const Theme* t = ThemeLibrary::Get()->GetCurrent();
    EXPECT_EQ(t->editor.plainText.foreground.GetString(), p.text) << p.name;
    EXPECT_EQ(t->editor.plainText.background.GetString(), p.background) << p.name;
    if (p.chrome) {
      EXPECT_EQ(t->windowLayout.applicationBackground.GetColor().GetString(), p.chrome) << p.name;
    }
  }
  // Themes are picked by position in the alphabetical list: 3 is Midnight, 6 is Slate and 9 is
  // Twilight. Adding or removing a built-in theme shifts these numbers.
  const Theme* slate = (*std::next(ThemeLibrary::Get()->begin(), 6))->GetTheme();
  // size() counts the named languages only. The default language is kept apart and has its own
  // accessor.
  EXPECT_EQ(slate->languages.size(), 0u) << "Slate colours the default language only";
  EXPECT_NE(slate->languages.GetDefaultLanguage(), nullptr);
  const Theme* midnight = (*std::next(ThemeLibrary::Get()->begin(), 3))->GetTheme();
  const Theme* twilight = (*std::next(ThemeLibrary::Get()->begin(), 9))->GetTheme();
  // These two themes share their window layout and editor colours and differ in their languages,
  // so a change to the shared parts has to be made in both files.
  EXPECT_TRUE(midnight->windowLayout == twilight->windowLayout);
  EXPECT_TRUE(midnight->editor == twilight->editor);
  EXPECT_FALSE(midnight->languages == twilight->languages);
}

// Loading a file and writing it again must give the same bytes. Attribute order, spacing and
// letter case in the files therefore have to follow what Dump writes.
TEST_F(Library, EachBuiltInFileIsACanonicalThemeText) {
  size_t count = 0;
  // The outside check of the XML is extra: where xmllint is not installed, it is skipped and the
  // test still runs.
  const bool haveXmllint = qmtest::HaveProgram("xmllint");
  const std::string dir = qmtest::MakeTempDir("builtin");
  for (const kor::EmbeddedFile* f = builtin_themes_files; f->name; ++f, ++count) {
    // The text is built from the stored size, so the data needs no terminating zero.
    const std::string text(reinterpret_cast<const char*>(f->data), f->size);
    Theme t;
    ASSERT_TRUE(t.Load(text)) << f->name;
    EXPECT_EQ(t.Dump(), text) << f->name << " is not in the written form";
    Theme again;
    ASSERT_TRUE(again.Load(t.Dump())) << f->name;
    EXPECT_TRUE(again == t) << f->name;
    if (haveXmllint) {
      const std::string path = dir + "/" + f->name;
      qmtest::WriteFile(path, t.Dump());
      EXPECT_EQ(qmtest::Run({"xmllint", "--noout", path}).exitCode, 0) << f->name;
    }
  }
  // Guards against a loop that passes because the table is empty or ends too soon.
  EXPECT_EQ(count, 10u);
}

// A built-in theme in use is read once and copied: both copies must give the file's text, look
// languages up the same way, and stay apart when the one in use is edited.
TEST_F(Library, BuiltInThemeInUseEqualsItsFileAndStandsApart) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary* lib = ThemeLibrary::Get();
  // The library's language names: every language the files name, and one none does.
  lib->languageNames = {"No such language"};
  for (const kor::EmbeddedFile* f = builtin_themes_files; f->name; ++f) {
    Theme named;
    ASSERT_TRUE(named.Load(std::string(reinterpret_cast<const char*>(f->data), f->size)));
    // Names are added after the unknown one, which stays at index 0. A language used by several
    // themes is added again for each of them, so the list can hold duplicates. All of this comes
    // before the library loads its themes, because look-up tables follow these names.
    for (size_t i = 0; i < named.languages.size(); ++i) lib->languageNames.push_back(named.languages.at(i).name);
  }
  // Index 1, the first name taken from a file, is used below and must exist.
  ASSERT_GT(lib->languageNames.size(), 2u);
  lib->LoadDefaultThemes("Midnight");
  ASSERT_EQ(lib->size(), 10u);
  for (ThemeLibraryItem* item : lib->themes_) {
    // File names have underscores for spaces: "Modern Light" is stored as "Modern_Light.qm-theme".
    std::string file = item->name_ + ".qm-theme";
    for (char& c : file) if (c == ' ') c = '_';
    const kor::EmbeddedFile* f = kor::FindEmbedded(builtin_themes_files, file.c_str());
    ASSERT_NE(f, nullptr) << file;
    const std::string text(reinterpret_cast<const char*>(f->data), f->size);
    Theme plain;
    ASSERT_TRUE(plain.Load(text));
    // Equal contents are not enough here: the two must be separate objects, or the edit below
    // would reach both.
    ASSERT_NE(item->GetTheme(), item->GetBuiltIn());
    EXPECT_EQ(item->GetTheme()->Dump(), text) << item->name_;
    EXPECT_EQ(item->GetBuiltIn()->Dump(), text) << item->name_;
    EXPECT_EQ(item->GetTheme()->classic, plain.classic);
    // GetTheme gives a pointer that allows changes. The cast makes both list entries the same
    // type, as the braced list requires.
    for (const Theme* t : {static_cast<const Theme*>(item->GetTheme()), item->GetBuiltIn()}) {
      ASSERT_EQ(t->languages.LookupSize(), plain.languages.LookupSize()) << item->name_;
      for (size_t i = 0; i < plain.languages.LookupSize(); ++i) {
        const Language* got = t->languages.Lookup(i);
        const Language* want = plain.languages.Lookup(i);
        // Null marks a language the theme does not have, and it must appear at the same indexes in
        // every copy. A mismatch stops the test, since the next step dereferences both pointers.
        ASSERT_EQ(got == nullptr, want == nullptr) << item->name_ << " " << i;
        if (want) {
          EXPECT_TRUE(*got == *want) << item->name_ << " " << i;
        }
      }
    }
    const Language* inUse = item->GetTheme()->languages.Lookup(1);
    const Language* builtIn = item->GetBuiltIn()->languages.Lookup(1);
    // A theme without this language gives null for both, and then there are no objects to compare.
    if (inUse && builtIn) {
      EXPECT_NE(inUse, builtIn) << item->name_;
    }
    // The edits come last because they spoil the theme in use. The built-in definition must still
    // write the file's text afterwards.
    item->GetTheme()->editor.plainText = ColorBgFg();
    if (item->GetTheme()->languages.size()) item->GetTheme()->languages.at(0).name = "edited";
    EXPECT_EQ(item->GetBuiltIn()->Dump(), text) << item->name_ << " changed with the theme in use";
  }
}

// Built-in themes are read when first asked for, which may be on any thread: threads asking
// for the same themes at once all get the whole definition, in use and built in.
TEST_F(Library, BuiltInThemesAskedForOnSeveralThreadsAtOnce) {
  // Filled in the first round and kept for the others. The texts are in library order, so entry i
  // belongs to item i.
  std::vector<std::string> texts;
  // A few fresh libraries, as a race shows only now and then.
  for (int round = 0; round < 8; ++round) {
    // Each round needs new items that nobody has asked for yet. In the first round there is no
    // library, so Done has to accept that.
    ThemeLibrary::Done();
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary* lib = ThemeLibrary::Get();
    lib->LoadDefaultThemes("Midnight");
    if (texts.empty()) {
      // Only the item names are used here. Calling GetTheme or GetBuiltIn would read the themes
      // before the threads start, and there would be no race left to test.
      for (ThemeLibraryItem* item : lib->themes_) {
        std::string file = item->name_ + ".qm-theme";
        for (char& c : file) if (c == ' ') c = '_';
        const kor::EmbeddedFile* f = kor::FindEmbedded(builtin_themes_files, file.c_str());
        ASSERT_NE(f, nullptr) << file;
        texts.emplace_back(reinterpret_cast<const char*>(f->data), f->size);
      }
    }
    constexpr int kThreads = 4;
    // A starting gate: each thread counts it down from 4 and waits for 0, so the first requests
    // come as close together as possible.
    std::atomic<int> waiting{kThreads};
    // Sized before any thread starts. Each thread then writes only to its own entry, so no lock is
    // needed.
    std::vector<std::vector<std::string>> dumps(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The thread number is captured by value because the loop goes on changing it. The rest can
      // be captured by reference, as the threads are joined before those variables go away.
      threads.emplace_back([&, t] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0) std::this_thread::yield();
        // Half the threads ask for the theme in use first, the others for the definition.
        for (ThemeLibraryItem* item : lib->themes_) {
          const Theme* first = t % 2 ? item->GetBuiltIn() : item->GetTheme();
          const Theme* second = t % 2 ? item->GetTheme() : item->GetBuiltIn();
          dumps[t].push_back(first->Dump() + "|" + second->Dump());
        }
      });
    }
    // All threads are joined before the first ASSERT. A failed one returns from the test, and
    // destroying a thread that is still joinable ends the program.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
      ASSERT_EQ(dumps[t].size(), texts.size());
      for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(dumps[t][i], texts[i] + "|" + texts[i]) << "round " << round << " thread " << t << " theme " << i;
    }
  }
}

TEST_F(Library, OverrideAndCustomFolders) {
  const wxString product = "Quillmark";
  const std::string defaults(ThemeLoader::GetDefaultThemeDir(product).utf8_str());
  const std::string custom(ThemeLoader::GetCustomThemeDir(product).utf8_str());
  EXPECT_EQ(defaults, qmtest::HomeDir() + "/.config/Quillmark/DefaultThemeFiles");
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(defaults)));
  // One call has to make both the custom folder and the folder inside it.
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(custom + "/sub")));

  Theme slate;
  slate.editor.plainText = ColorBgFg(Color(1, 2, 3), Color(4, 5, 6));
  Theme custom1;
  custom1.editor.bookmarks = Color(7, 7, 7);
  // An override is matched to a built-in theme by its file name.
  qmtest::WriteFile(defaults + "/Slate.qm-theme", slate.Dump());
  qmtest::WriteFile(defaults + "/Espresso.qm-theme", "<QMTheme><Window>");  // not well-formed
  qmtest::WriteFile(defaults + "/Ore.qm-theme", "");                         // empty: ignored quietly
  qmtest::WriteFile(custom + "/b.qm-theme", custom1.Dump());
  qmtest::WriteFile(custom + "/A.qm-theme", custom1.Dump());
  // The same name in the custom folder is no override: it adds a second Midnight to the list.
  qmtest::WriteFile(custom + "/Midnight.qm-theme", slate.Dump());
  // This one is well-formed XML with the wrong root element, and it is reported as a problem too.
  qmtest::WriteFile(custom + "/bad.qm-theme", "<NotATheme/>");
  // The extension is matched with its letter case, so this file is passed over without a report.
  qmtest::WriteFile(custom + "/x.QM-THEME", custom1.Dump());
  qmtest::WriteFile(custom + "/notes.txt", custom1.Dump());
  // Subfolders are not searched, so no theme "c" appears in the list below.
  qmtest::WriteFile(custom + "/sub/c.qm-theme", custom1.Dump());
  qmtest::WriteFile(custom + "/.hidden.qm-theme", custom1.Dump());

  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary* lib = ThemeLibrary::Get();
  lib->LoadDefaultThemes("Midnight");
  std::vector<std::string> problems;
  // Overrides need the built-in items to be there already. Only Slate counts: Espresso is
  // reported, and the empty Ore file is neither counted nor reported.
  EXPECT_EQ(ThemeLoader::LoadDefaultThemeOverrides(wxString::FromUTF8(defaults), &problems), 1u);
  // The four are .hidden, A, Midnight and b. They follow the ten built-in themes in byte order,
  // where the dot comes before capitals and capitals before small letters.
  EXPECT_EQ(ThemeLoader::LoadCustomThemes(wxString::FromUTF8(custom + "/"), &problems), 4u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Charcoal", "Espresso", "Glitch", "Midnight", "Modern Light", "Ore",
                                               "Slate", "Sterling", "Titanium", "Twilight", ".hidden", "A",
                                               "Midnight", "b"}));
  // The second call adds to the list without clearing it, so the Espresso report is still first.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Espresso.qm-theme"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("bad.qm-theme"), std::string::npos) << problems[1];

  // Picks an item by its position in the list above: 1 is Espresso, 5 is Ore, 6 is Slate and 11 is
  // the custom theme A.
  auto item = [&](size_t i) { return *std::next(lib->begin(), static_cast<long>(i)); };
  EXPECT_TRUE(*item(6)->GetTheme() == slate) << "the override replaces Slate in use";
  EXPECT_FALSE(*item(6)->GetBuiltIn() == slate) << "the built-in definition stays";
  EXPECT_TRUE(*item(1)->GetTheme() == *item(1)->GetBuiltIn()) << "an invalid override changes nothing";
  EXPECT_TRUE(*item(5)->GetTheme() == *item(5)->GetBuiltIn());
  EXPECT_FALSE(item(11)->IsBuiltIn());
  EXPECT_TRUE(*item(11)->GetTheme() == custom1);

  // Look-ups by name find the first item of that name.
  EXPECT_EQ(CurrentName(), "Midnight");
  // Two items are named Midnight, at positions 3 and 12. The built-in one comes first and is
  // found.
  EXPECT_EQ(lib->GetCurrentIterator(), std::next(lib->begin(), 3));
  EXPECT_FALSE(lib->SetCurrent("Midnight")) << "already current";
  // Letter case counts in names. An unknown name or null returns false and leaves the current
  // theme as it was.
  EXPECT_FALSE(lib->SetCurrent("midnight"));
  EXPECT_FALSE(lib->SetCurrent(nullptr));
  EXPECT_TRUE(lib->SetCurrent("b"));
  EXPECT_EQ(lib->GetCurrentIterator(), std::prev(lib->end()));
  EXPECT_TRUE(lib->SetCurrent("Midnight"));
  EXPECT_EQ(lib->GetCurrentIterator(), std::next(lib->begin(), 3));

  // Folders that do not exist or are not given do nothing.
  EXPECT_EQ(ThemeLoader::LoadCustomThemes(wxString::FromUTF8(custom + "/none")), 0u);
  EXPECT_EQ(ThemeLoader::LoadCustomThemes(""), 0u);
  EXPECT_EQ(ThemeLoader::LoadDefaultThemeOverrides(""), 0u);
  EXPECT_EQ(Names().size(), 14u);
}

TEST_F(Library, AddDeleteAndPreview) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary* lib = ThemeLibrary::Get();
  // Add returns an iterator to the new item, and true makes that item current. The test goes on
  // using a, b and c after later additions and deletions, so changing the list must not invalidate
  // iterators to other items.
  auto a = lib->Add("a", true);
  auto b = lib->Add("b", false);
  // The theme is handed over to the library, as this test does not free it. Without a third
  // argument the item gets a theme that is not classic.
  auto c = lib->Add("c", false, new Theme(true));
  EXPECT_TRUE((*c)->classic);
  EXPECT_FALSE((*a)->IsBuiltIn());
  EXPECT_EQ(CurrentName(), "a");
  EXPECT_FALSE(ThemeLibrary::IsCurrentClassicTheme());
  lib->SetCurrentIterator(c);
  EXPECT_TRUE(ThemeLibrary::IsCurrentClassicTheme());

  // Preview shows the working copy of the current item.
  lib->SetCurrentIterator(b);
  (*b)->editedTheme = new Theme();
  // A working copy alone changes nothing; it is shown once preview is switched on.
  EXPECT_EQ(lib->GetCurrent(), (*b)->GetTheme());
  lib->preview = true;
  EXPECT_EQ(lib->GetCurrent(), (*b)->editedTheme);
  lib->SetCurrentIterator(a);
  EXPECT_EQ(lib->GetCurrent(), (*a)->GetTheme()) << "an item without a working copy shows its theme";
  lib->preview = false;

  // Deleting the current item: the next one becomes current, or the new last one.
  EXPECT_EQ(lib->Delete(a), b);
  EXPECT_EQ(CurrentName(), "b");
  lib->SetCurrentIterator(c);
  // c is the last item and has no next one, so the one before it takes over.
  EXPECT_EQ(lib->Delete(c), b);
  EXPECT_EQ(Names(), std::vector<std::string>{"b"});
  // Setting the end iterator is allowed and means no current theme, for which GetCurrent returns
  // null.
  lib->SetCurrentIterator(lib->end());
  EXPECT_EQ(lib->GetCurrent(), nullptr);
}

// Names become file names, so empty names, both kinds of slash, a leading dot, two dots in a row
// and control characters are refused. A single dot inside a name, spaces, brackets and UTF-8
// letters are accepted.
TEST(ThemeFileNames, UnsafeNamesAreRefused) {
  const std::pair<const char*, bool> cases[] = {
      {"Dark", true},           {"My Theme (2)", true},   {"Caf\xC3\xA9", true}, {"a.b", true},
      {"", false},              {"../Dark", false},       {"a/b", false},        {"a\\b", false},
      {".hidden", false},       {"..", false},            {"a..b", false},       {"tab\there", false},
      {"nl\nx", false},         {"del\x7F", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThemeLoader::IsSafeThemeName(c.first), c.second) << c.first;
    // A refused name gives an empty path, so a caller has to check for that before opening or
    // writing a file.
    EXPECT_EQ(ThemeLoader::ThemeFilePath("/t", c.first).empty(), !c.second) << c.first;
  }
  // The folder may end in a slash or not; the path gets exactly one. An empty folder gives an
  // empty path and not a file in the root or working folder.
  EXPECT_EQ(ThemeLoader::ThemeFilePath("/t/", "Dark"), "/t/Dark.qm-theme");
  EXPECT_EQ(ThemeLoader::ThemeFilePath("/t", "Dark"), "/t/Dark.qm-theme");
  EXPECT_EQ(ThemeLoader::ThemeFilePath("", "Dark"), "");
}

}  // namespace
