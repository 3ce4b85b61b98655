// The editor's theme manager window under the X server: the "Syntax" page over a fake language
// table, its rows, Reset, and the settings the window keeps.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

#include "Folders.h"
#include "ManageThemeLanguageSyntaxItem.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScriptedThemePrompts.h"
#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmManageThemesFrameQMX.h"

using korThemes::Color;
using korThemes::SyntaxColorGroup;
using korThemes::Theme;
using korThemes::ThemeLibrary;

namespace {

// A language table of any size: language i has groups[i] colour groups of its own.
class SizedThemeLanguages : public qmThemeLanguages {
 public:
  std::vector<std::string> names;
  std::vector<long long> groups;
  std::map<std::pair<long long, long long>, wxString> groupNames;
  long long NumLanguages() const override { return static_cast<long long>(names.size()); }
  wxString GetLanguageName(long long i) const override { return IsSyntaxFileType(i) ? wxString(names[i]) : ""; }
  long long GetTotalSyntaxColorCount(long long i) const override {
    if (i == -1) return 25;
    return IsSyntaxFileType(i) ? groups[i] + 5 : 0;
  }
  wxString GetSyntaxColorName(long long i, long long group) const override {
    auto it = groupNames.find({i, group});
    return it == groupNames.end() ? wxString() : it->second;
  }
  wxString GetDefaultColorName(long long group) const override {
    static const char* const fixed[] = {"Normal Text", "Comments", "Alternate Block Comments", "Strings", "Numbers"};
    return group < 5 ? wxString(fixed[group]) : wxString::Format("Word List %lld", group - 4);
  }
};

class RecordingHooks : public qmThemeManagerEditorHooks {
 public:
  void ApplyNewTheme() override { ++applied; }
  void AddThemesToMenuBar() override { ++menus; }
  wxString GetDefaultThemeDir() override { return defaults; }
  wxString GetCustomThemeDir() override { return custom; }
  int applied = 0, menus = 0;
  wxString defaults, custom;
};

std::vector<ManageThemeLanguageSyntaxItem*> SyntaxRows(qmManageThemesFrameQMX* window) {
  std::vector<ManageThemeLanguageSyntaxItem*> rows;
  for (wxWindow* child : window->GetSyntaxItemsWindow()->GetChildren())
    if (auto* row = dynamic_cast<ManageThemeLanguageSyntaxItem*>(child)) rows.push_back(row);
  return rows;
}

class ThemeManagerQMX : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = qmtest::MakeTempDir("qmx");
    hooks.defaults = wxString::FromUTF8(root + "/DefaultThemeFiles");
    hooks.custom = wxString::FromUTF8(root + "/CustomThemeFiles");
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    prompts.colourAnswer = Color(10, 20, 30);
  }
  void Open(const std::vector<std::string>& names, const std::vector<long long>& groups) {
    languages.names = names;
    languages.groups = groups;
    ThemeLibrary::Get()->languageNames = names;
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 30), wxSize(1000, 800));
    parent->Show();
    window = new qmManageThemesFrameQMX(hooks, *config, languages);
    window->UsePrompts(&prompts);
    ASSERT_TRUE(window->Create(parent, qmManageThemesFrame::CATEGORY_DOCKABLE_PANES));
    window->GetNotebook()->SetSelection(1);
    qmtest::ShowOnScreen(window, 200);
  }
  void TearDown() override {
    if (window) window->Destroy();
    if (parent) parent->Destroy();
    qmtest::Settle(50);
    ThemeLibrary::Done();
  }
  void ChooseLanguage(int index) {
    wxChoice* choice = window->GetLanguageChoice();
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
  }
  Theme* Edited() { return (*window->GetSelectedThemeIterator())->editedTheme; }

  RecordingHooks hooks;
  SizedThemeLanguages languages;
  qmtest::ScriptedThemePrompts prompts;
  qmConfig* config = nullptr;
  wxFrame* parent = nullptr;
  qmManageThemesFrameQMX* window = nullptr;
};

TEST_F(ThemeManagerQMX, WithoutLanguagesAllLanguagesShowsTwentyFiveRows) {
  Open({}, {});
  wxChoice* choice = window->GetLanguageChoice();
  ASSERT_EQ(choice->GetCount(), 2u);
  EXPECT_EQ(choice->GetString(0), "All Languages");
  EXPECT_EQ(choice->GetString(1), "------------------------");
  EXPECT_EQ(window->GetNotebook()->GetPageText(1), "Syntax");
  EXPECT_EQ(window->GetCategoryChoice()->GetCount(), 5u);
  const auto rows = SyntaxRows(window);
  ASSERT_EQ(rows.size(), 25u);
  const char* fixed[] = {"Normal Text", "Comments", "Alternate Block Comments", "Strings", "Numbers"};
  for (size_t i = 0; i < 25; ++i) {
    const wxString expected = i < 5 ? wxString(fixed[i]) : wxString::Format("Color Group %zu", i - 4);
    EXPECT_EQ(rows[i]->GetLabelText(), expected) << i;
    EXPECT_EQ(rows[i]->GetBackgroundColour(), i % 2 ? wxColour(242, 242, 242) : *wxWHITE) << i;
  }
  EXPECT_FALSE(window->GetResetButton()->IsEnabled());
  EXPECT_TRUE(rows[0]->GetFontChoice()->hidden) << "normal text has no font style";
  EXPECT_FALSE(rows[1]->GetFontChoice()->hidden);
  qmtest::ScreenshotIfAsked();

  ChooseLanguage(1);  // the separator
  EXPECT_EQ(choice->GetSelection(), 0);
  EXPECT_EQ(SyntaxRows(window).size(), 25u);
}

TEST_F(ThemeManagerQMX, LanguagesResetAndScrollPosition) {
  Open({"Alpha", "Beta", "Gamma"}, {40, 40, 3});
  languages.groupNames[{0, 2}] = "Heredocs";
  wxChoice* choice = window->GetLanguageChoice();
  ASSERT_EQ(choice->GetCount(), 5u);
  EXPECT_EQ(choice->GetString(2), "Alpha");
  ChooseLanguage(2);
  EXPECT_TRUE(window->GetResetButton()->IsEnabled());
  auto rows = SyntaxRows(window);
  ASSERT_EQ(rows.size(), 45u);
  EXPECT_EQ(rows[2]->GetLabelText(), "Heredocs") << "a word file's own name, also for groups 0 to 4";
  EXPECT_EQ(rows[5]->GetLabelText(), "Color Group 1");

  // Scroll kept for the same number of rows, back to the top for another number.
  window->GetSyntaxItemsWindow()->Scroll(0, 40);
  qmtest::Settle(50);
  ASSERT_GT(window->GetSyntaxItemsWindow()->GetViewStart().y, 0);
  const int kept = window->GetSyntaxItemsWindow()->GetViewStart().y;
  ChooseLanguage(3);
  EXPECT_EQ(window->GetSyntaxItemsWindow()->GetViewStart().y, kept);
  ChooseLanguage(4);
  EXPECT_EQ(SyntaxRows(window).size(), 8u);
  EXPECT_EQ(window->GetSyntaxItemsWindow()->GetViewStart().y, 0);

  // Reset from one language clears every language's own groups but the Default's.
  Theme* theme = Edited();
  auto* defaults = theme->languages.GetOrCreateLanguage(-1, "");
  defaults->groups.resize(3);
  defaults->groups[2] = SyntaxColorGroup();
  const korThemes::Language defaultsBefore = *defaults;
  theme->languages.GetOrCreateLanguage(0, "Alpha")->groups.resize(4);
  theme->languages.GetOrCreateLanguage(0, "Alpha")->groups[3] = SyntaxColorGroup();
  theme->languages.GetOrCreateLanguage(2, "Gamma")->groups.resize(2);
  theme->languages.GetOrCreateLanguage(2, "Gamma")->groups[1] = SyntaxColorGroup();
  ChooseLanguage(3);
  wxCommandEvent reset(wxEVT_BUTTON, window->GetResetButton()->GetId());
  reset.SetEventObject(window->GetResetButton());
  window->GetResetButton()->GetEventHandler()->ProcessEvent(reset);
  for (size_t i = 0; i < theme->languages.size(); ++i) EXPECT_TRUE(theme->languages.at(i).groups.empty()) << i;
  EXPECT_EQ(*theme->languages.GetDefaultLanguage(), defaultsBefore);
  const int appliedBefore = hooks.applied;
  qmtest::RunLoopUntil([&] { return hooks.applied > appliedBefore; }, std::chrono::milliseconds(2000));
  EXPECT_GT(hooks.applied, appliedBefore) << "THEME_CHANGED applies the theme";
}

TEST_F(ThemeManagerQMX, RowsEditTheWorkingCopyAndTheChosenThemeIsStored) {
  Open({"Alpha"}, {3});
  ChooseLanguage(2);
  auto rows = SyntaxRows(window);
  ASSERT_EQ(rows.size(), 8u);
  ManageThemeLanguageSyntaxItem* row = rows[6];
  // Unticking the own background: a grey swatch that opens no dialog.
  if (!row->GetOwnBackgroundCheckBox()->GetValue()) {
    EXPECT_EQ(row->GetBgSwatch()->GetBackgroundColour(), wxColour(192, 192, 192));
    wxMouseEvent click(wxEVT_LEFT_UP);
    row->OnBgColorClicked(click);
    EXPECT_EQ(prompts.colourAsked, 0);
  }
  wxMouseEvent click(wxEVT_LEFT_UP);
  row->OnFgColorClicked(click);
  EXPECT_EQ(prompts.colourAsked, 1);
  ASSERT_NE(Edited()->languages.Lookup(0), nullptr) << "the first change makes the language";
  EXPECT_EQ(Edited()->languages.Lookup(0)->name, "Alpha");
  EXPECT_EQ(Edited()->languages.Lookup(0)->groups[6]->foreground, Color(10, 20, 30));
  EXPECT_EQ(row->GetFgSwatch()->GetBackgroundColour(), wxColour(10, 20, 30));
  qmtest::RunLoopUntil([&] { return window->GetSaveButton()->IsEnabled(); }, std::chrono::milliseconds(2000));
  EXPECT_TRUE(window->GetSaveButton()->IsEnabled());
  // The same colour again changes nothing.
  row->OnFgColorClicked(click);
  EXPECT_EQ(prompts.colourAsked, 2);

  // A style: Italic, then Italic again (nothing), shown by the control.
  row->OnSelectFont(SyntaxColorGroup::Italic);
  EXPECT_EQ(row->GetFontChoice()->GetShownText(), "Italic");
  EXPECT_EQ(Edited()->languages.Lookup(0)->groups[6]->fontStyle, SyntaxColorGroup::Italic);
  EXPECT_EQ(wxFontChoice::StyleText(SyntaxColorGroup::Bold), "Normal");
  // A Bold group shows Normal; choosing Normal stores Normal.
  Edited()->languages.GetOrCreateLanguage(0, "Alpha")->groups[6]->fontStyle = SyntaxColorGroup::Bold;
  window->ThemeData2Ctrls();
  row = SyntaxRows(window)[6];
  EXPECT_EQ(row->GetFontChoice()->GetShownText(), "Normal");
  row->OnSelectFont(SyntaxColorGroup::Normal);
  EXPECT_EQ(Edited()->languages.Lookup(0)->groups[6]->fontStyle, SyntaxColorGroup::Normal);

  // Cancel asks once; Apply stores the chosen theme in "Selected Theme".
  wxCommandEvent cancel(wxEVT_BUTTON, 10010);
  window->FindWindow(10010)->GetEventHandler()->ProcessEvent(cancel);
  EXPECT_EQ(prompts.asked.size(), 1u);
  wxChoice* themes = window->GetThemeChoice();
  themes->SetSelection(themes->FindString("Ore"));
  wxCommandEvent pick(wxEVT_CHOICE, themes->GetId());
  pick.SetInt(themes->GetSelection());
  themes->GetEventHandler()->ProcessEvent(pick);
  wxCommandEvent apply(wxEVT_BUTTON, 10089);
  window->GetSaveButton()->GetEventHandler()->ProcessEvent(apply);
  EXPECT_EQ(config->selectedTheme, "Ore");
  EXPECT_TRUE(wxFileExists(hooks.defaults + "/Ore.qm-theme"));
  wxCommandEvent ok(wxEVT_BUTTON, 10009);
  window->FindWindow(10009)->GetEventHandler()->ProcessEvent(ok);
  EXPECT_EQ(config->themeManagerDialogPosition, window->GetRect());
}

}  // namespace
