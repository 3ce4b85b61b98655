// The theme manager window under the X server: its list of a temporary config folder's themes,
// live preview on a themed window behind it, its buttons, and the stored window rectangle.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <deque>

#include "EmbeddedFile.h"
#include "Folders.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScriptedThemePrompts.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "ThemeLoader.h"
#include "ManageThemeApplicationItem.h"
#include "dlgNewTheme.h"
#include "korContainers.h"
#include "qmManageThemesFrame.h"

using namespace korThemes;

// Declared outside the unnamed namespace. Inside it the name would get internal linkage and not
// refer to the table defined elsewhere.
extern const kor::EmbeddedFile theme_manager_images_files[];

namespace {

// The program's side of the window: applying a theme recolours every themed window.
class TestThemeWindow : public qmManageThemesFrame {
 public:
  TestThemeWindow(const wxString& defaults, const wxString& custom)
      : qmManageThemesFrame(false), defaults_(defaults), custom_(custom) {}
  // Themed controls take over the library's current theme when ApplyThemes runs. Without it the
  // window behind would keep its colours during a preview.
  void ApplyNewTheme() override {
    ++applied;
    ThemableControl::ApplyThemes();
  }
  void AddThemesToMenuBar() override {}
  wxString GetDefaultThemeDir() override { return defaults_; }
  wxString GetCustomThemeDir() override { return custom_; }
  void cfgSetSelectedTheme(const wxString& name) override { selected = name; }
  // Reading and writing use separate rectangles: a test fills `stored` before RestorePosition and
  // looks at `saved` after Cancel, so one cannot be mistaken for the other.
  wxRect cfgGetThemeManagerDialogPosition() override { return stored; }
  void cfgSetThemeManagerDialogPosition(const wxRect& rect) override { saved = rect; }

  int applied = 0;
  wxString selected;
  wxRect stored{-1, -1, -1, -1};
  wxRect saved;

 private:
  wxString defaults_, custom_;
};

class ThemeManagerWindow : public ::testing::Test {
 protected:
  // The order matters: the custom theme file has to exist before the loader reads the folder, and
  // the library has to be filled before the themed panel and the manager window are built.
  void SetUp() override {
    const std::string root = qmtest::MakeTempDir("config");
    defaults = wxString::FromUTF8(root + "/DefaultThemeFiles");
    custom = wxString::FromUTF8(root + "/CustomThemeFiles");
    ASSERT_TRUE(platform::MakePrivateDirs(defaults));
    ASSERT_TRUE(platform::MakePrivateDirs(custom));
    Theme mine;
    mine.windowLayout = WindowLayout();
    // The theme takes its name from the file, so it is listed as "My Theme".
    qmtest::WriteFile(custom.utf8_string() + "/My Theme.qm-theme", mine.Dump());
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    ASSERT_EQ(ThemeLoader::LoadCustomThemes(custom), 1u);

    behind = new wxFrame(nullptr, wxID_ANY, "behind", wxPoint(0, 40), wxSize(1200, 900));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel = new korPanel(behind, wxID_ANY);
    sizer->Add(panel, 1, wxEXPAND);
    behind->SetSizer(sizer);
    qmtest::ShowOnScreen(behind, 200);

    window = new TestThemeWindow(defaults, custom);
    // Set before Create, so that no real dialog can open and block the test. The prompts are a
    // fixture member and so outlive the window, which TearDown destroys.
    window->UsePrompts(&prompts);
    ASSERT_TRUE(window->Create(behind, qmManageThemesFrame::CATEGORY_TABS));
  }
  void TearDown() override {
    // Both windows go before the library does. Destroy only queues them, and Settle gives the
    // deletion its turn.
    window->Destroy();
    behind->Destroy();
    qmtest::Settle(50);
    ThemeLibrary::Done();
  }
  // SetSelection changes the choice without raising an event, so the event a user's click would
  // cause is sent by hand. A missing name fails the test and leaves this helper, but the calling
  // test runs on.
  void Choose(const wxString& name) {
    wxChoice* choice = window->GetThemeChoice();
    const int index = choice->FindString(name);
    ASSERT_NE(index, wxNOT_FOUND) << name;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(event);
  }
  // ProcessEvent runs the handler before it returns, so a test can look at the result right after
  // Press. What the handler puts into the event queue needs a Settle or a wait.
  void Press(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  }
  // Reads the library's stored theme and not the working copy, so edits made in the window do not
  // change the answer. An unknown name gives an invalid colour, which matches no real one.
  wxColour PanelColourOf(const char* theme) {
    for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_)
      if (item->name_ == theme) return wxCol(item->GetTheme()->windowLayout.dockableWindowBackground.GetColor());
    return wxColour();
  }

  wxString defaults, custom;
  qmtest::ScriptedThemePrompts prompts;
  wxFrame* behind = nullptr;
  korPanel* panel = nullptr;
  TestThemeWindow* window = nullptr;
};

TEST_F(ThemeManagerWindow, ListsTheFolderThemesAndPreviewRecoloursTheWindowBehind) {
  qmtest::ShowOnScreen(window);
  wxChoice* choice = window->GetThemeChoice();
  // Ten built-in themes and the custom one, which comes last.
  ASSERT_EQ(choice->GetCount(), 11u);
  EXPECT_EQ(choice->GetString(0), "Charcoal");
  EXPECT_EQ(choice->GetString(10), "My Theme");
  EXPECT_EQ(choice->GetStringSelection(), "Midnight");
  EXPECT_EQ(window->GetCategoryChoice()->GetCount(), 5u);
  EXPECT_EQ(window->GetCurrentCategory(), qmManageThemesFrame::CATEGORY_TABS);
  EXPECT_EQ(window->GetNotebook()->GetPageText(0), "Application");
  EXPECT_FALSE(window->GetSaveButton()->IsEnabled());
  EXPECT_FALSE(window->GetDeleteButton()->IsEnabled()) << "built-in themes are not deleted";
  EXPECT_FALSE(window->GetRevertButton()->IsEnabled());
  EXPECT_TRUE(window->GetExportButton()->IsEnabled());
  EXPECT_TRUE(window->GetPreviewButton()->GetBitmapLabel().IsOk());
  qmtest::ScreenshotIfAsked();

  // A part of the window behind that the manager does not cover.
  const wxRect managerRect = qmtest::ScreenRectOf(window);
  const wxRect behindRect = qmtest::ScreenRectOf(panel);
  // A 20 x 20 square just inside the panel's top left corner, in screen coordinates. If the
  // manager covered it, the picture taken below would show the manager's pixels.
  const wxRect probe(behindRect.x + 5, behindRect.y + 5, 20, 20);
  ASSERT_FALSE(probe.Intersects(managerRect)) << "the probe is covered";
  EXPECT_EQ(panel->GetBackgroundColour(), PanelColourOf("Midnight"));

  Choose("Modern Light");
  qmtest::Settle(300);
  // The property tells that the panel was given the colour, and the picture after it that the
  // colour was painted, with (10, 10) as the middle of the probe.
  EXPECT_EQ(panel->GetBackgroundColour(), PanelColourOf("Modern Light"));
  {
    qmtest::Shot shot(probe);
    ASSERT_TRUE(shot.ok());
    EXPECT_TRUE(shot.At(10, 10).Near(PanelColourOf("Modern Light")));
  }
  EXPECT_TRUE(window->GetSaveButton()->IsEnabled());
  Choose("My Theme");
  EXPECT_TRUE(window->GetDeleteButton()->IsEnabled());

  // Preview off shows the opening theme again.
  Press(window->GetPreviewButton());
  qmtest::Settle(100);
  EXPECT_EQ(panel->GetBackgroundColour(), PanelColourOf("Midnight"));
  // Preview on again, so that Cancel has a previewed theme to take back.
  Press(window->GetPreviewButton());

  // Cancel asks nothing (no working copy differs) and returns to the opening theme.
  Press(window->FindWindow(10010));
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(panel->GetBackgroundColour(), PanelColourOf("Midnight"));
  EXPECT_EQ((*ThemeLibrary::Get()->GetCurrentIterator())->name_, "Midnight");
}

TEST_F(ThemeManagerWindow, EditsAskOnceOnCancelAndApplyWritesTheFiles) {
  qmtest::ShowOnScreen(window, 200);
  Choose("Ore");
  (*window->GetSelectedThemeIterator())->editedTheme->editor.bookmarks = Color(1, 2, 3);
  // The line above writes straight into the working copy, which notifies nobody, so the event is
  // sent by hand to make the window compare again.
  wxCommandEvent changed(THEME_CHANGED, 0);
  window->GetEventHandler()->ProcessEvent(changed);
  EXPECT_TRUE(window->GetRevertButton()->IsEnabled());
  Press(window->FindWindow(10010));
  EXPECT_EQ(prompts.asked, std::vector<std::string>{"Are you sure you want to discard your changes to the themes?"});
  EXPECT_TRUE(window->IsShown()) << "No keeps the window and the edits";
  EXPECT_EQ(window->saved, window->GetRect()) << "Cancel stores the rectangle first";

  // The check box edits the selected working copy.
  wxCheckBox* box = window->GetActiveLineCheckBox();
  // SetValue raises no event either, and the click event built next has to carry the new state
  // itself.
  box->SetValue(!box->GetValue());
  wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
  tick.SetEventObject(box);
  tick.SetInt(box->GetValue());
  box->GetEventHandler()->ProcessEvent(tick);
  EXPECT_EQ((*window->GetSelectedThemeIterator())->editedTheme->editor.activeLineEnabled, box->GetValue());

  // The save needs no message, tells the program the chosen name and turns Save off. Ore's file is
  // new in a folder that SetUp left empty; My Theme's was there from the start and has to be there
  // still.
  Press(window->GetSaveButton());
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(window->selected, "Ore");
  EXPECT_FALSE(window->GetSaveButton()->IsEnabled());
  EXPECT_TRUE(wxFileExists(defaults + "/Ore.qm-theme"));
  EXPECT_TRUE(wxFileExists(custom + "/My Theme.qm-theme"));
  Press(window->FindWindow(10009));  // OK
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ((*ThemeLibrary::Get()->GetCurrentIterator())->name_, "Ore");
}

TEST_F(ThemeManagerWindow, RestorePositionIgnoresUnusableRectangles) {
  qmtest::ShowOnScreen(window, 200);
  const wxRect created = window->GetRect();
  const wxRect parent = behind->GetScreenRect();

  // Too narrow at 9 pixels, so the window stays where it was, although the position and the height
  // alone would do.
  window->stored = wxRect(100, 100, 9, 300);
  window->RestorePosition();
  qmtest::Settle(100);
  EXPECT_EQ(window->GetRect(), created);

  window->stored = wxRect(100, 20, 700, 500);
  window->RestorePosition();
  qmtest::Settle(100);
  EXPECT_EQ(window->GetRect(), created) << "y = 20 is refused";

  // An x of -1 stands for no position. The size is still used, and the window is centred on its
  // parent, whatever the y.
  window->stored = wxRect(-1, 300, 900, 650);
  window->RestorePosition();
  // The window manager carries out the resize at a time of its own, so the test waits for the new
  // size before it reads the position.
  qmtest::RunLoopUntil([&] { return window->GetSize() == wxSize(900, 650); }, std::chrono::milliseconds(2000));
  EXPECT_EQ(window->GetSize(), wxSize(900, 650));
  // The parent's middle pixel minus half of 900 x 650. For a parent at (0, 40) of 1200 x 900 that
  // is 1199 / 2 - 450 = 149 and 979 / 2 - 325 = 164, in whole numbers.
  EXPECT_EQ(window->GetPosition(),
            wxPoint((2 * parent.x + parent.width - 1) / 2 - 450, (2 * parent.y + parent.height - 1) / 2 - 325));
}

// The rows the application page shows now, and the label of each.
std::vector<ManageThemeApplicationItem*> PageRows(qmManageThemesFrame* window) {
  // The rows come in the order they were created. The pointers hold until the page is rebuilt, by
  // another category or by ThemeData2Ctrls; after that they have to be fetched again.
  std::vector<ManageThemeApplicationItem*> rows;
  for (wxWindow* child : window->GetScroller()->GetChildren())
    if (auto* row = dynamic_cast<ManageThemeApplicationItem*>(child)) rows.push_back(row);
  return rows;
}

// Takes the first static text among the row's direct children, and gives an empty string when
// there is none.
wxString RowLabel(ManageThemeApplicationItem* row) {
  for (wxWindow* child : row->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child)) return text->GetLabel();
  return wxString();
}

// Looks at direct children only and keeps their order of creation. For a row this puts the first
// swatch at index 0 and the second, or the placeholder, at index 1.
template <class T>
std::vector<T*> ChildrenOf(wxWindow* window) {
  std::vector<T*> found;
  for (wxWindow* child : window->GetChildren())
    if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
  return found;
}

void ChooseCategory(qmManageThemesFrame* window, int index) {
  wxChoice* choice = window->GetCategoryChoice();
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(event);
}

TEST_F(ThemeManagerWindow, CategoriesShowTheirRowsAlternatingInTableOrder) {
  qmtest::ShowOnScreen(window, 200);
  // Rows per category, in the order of the category choice. A row added to or taken from a
  // category changes its number here.
  const size_t counts[] = {13, 14, 14, 18, 12};
  ASSERT_EQ(window->GetCategoryChoice()->GetCount(), 5u);
  for (int category = 0; category < 5; ++category) {
    SCOPED_TRACE(category);
    ChooseCategory(window, category);
    qmtest::Settle(150);
    const std::vector<ManageThemeApplicationItem*> rows = PageRows(window);
    EXPECT_EQ(rows.size(), counts[category]);
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i]->GetBackgroundColour(), i % 2 ? wxColour(242, 242, 242) : *wxWHITE) << i;
    if (const char* shot = std::getenv("QM_SCREENSHOT"))
      qmtest::Shell(std::string("import -window root '") + shot + "-category" + std::to_string(category) + ".png'");
  }
  // Rebuilding the same category keeps the scroll position; another category starts at the top.
  ChooseCategory(window, 3);
  wxScrolledWindow* scroller = window->GetScroller();
  scroller->Scroll(0, 20);
  qmtest::Settle(50);
  // Read back and not assumed to be 20, because scrolling stops at the end of the page. It has to
  // be above 0, or the comparison after the rebuild would prove nothing.
  const int kept = scroller->GetViewStart().y;
  ASSERT_GT(kept, 0) << "18 rows scroll";
  window->ThemeData2Ctrls();
  EXPECT_EQ(scroller->GetViewStart().y, kept);
  ChooseCategory(window, 1);
  EXPECT_EQ(scroller->GetViewStart().y, 0);
  const std::vector<ManageThemeApplicationItem*> tabs = PageRows(window);
  ASSERT_EQ(tabs.size(), 14u);
  EXPECT_EQ(RowLabel(tabs[0]), "File View Tabs Area Background");
  EXPECT_EQ(RowLabel(tabs[5]), "Tab Border");
  EXPECT_EQ(RowLabel(tabs[13]), "Tab Control Buttons Background (Pressed)");
  // A gradient row has two live swatches; a colour row a swatch and an inert placeholder.
  const auto gradientSwatches = ChildrenOf<wxColorPanelWithText>(tabs[0]);
  ASSERT_EQ(gradientSwatches.size(), 2u);
  EXPECT_FALSE(gradientSwatches[1]->IsPlaceholder());
  const auto colourSwatches = ChildrenOf<wxColorPanelWithText>(tabs[5]);
  ASSERT_EQ(colourSwatches.size(), 2u);
  EXPECT_TRUE(colourSwatches[1]->IsPlaceholder());
  // The placeholder is as wide as a live swatch, which keeps the columns in line from row to row.
  EXPECT_EQ(colourSwatches[1]->GetSize().x, colourSwatches[0]->GetSize().x);
  wxMouseEvent click(wxEVT_LEFT_UP);
  // The handler is called directly, so this shows that the placeholder itself ignores the click:
  // no colour is asked for.
  colourSwatches[1]->OnLeftButtonPressed(click);
  EXPECT_EQ(prompts.colourAsked, 0);
  // Swatch text: white up to a channel sum of 384, black from 385.
  EXPECT_EQ(wxPanelWithText::TextColourOn(wxColour(128, 128, 128)), *wxWHITE);
  EXPECT_EQ(wxPanelWithText::TextColourOn(wxColour(129, 128, 128)), *wxBLACK);
}

TEST_F(ThemeManagerWindow, EditingAColourRowPreviewsItAndCancelThenAsks) {
  qmtest::ShowOnScreen(window, 200);
  ChooseCategory(window, 0);
  std::vector<ManageThemeApplicationItem*> rows = PageRows(window);
  ASSERT_EQ(RowLabel(rows[1]), "Dockable Pane Background");
  const Color chosen(10, 20, 30);
  // The answer has to be in place before the click, because the handler asks for the colour and
  // takes the answer within the call.
  prompts.colourAnswer = chosen;
  wxMouseEvent click(wxEVT_LEFT_UP);
  ChildrenOf<wxColorPanelWithText>(rows[1])[0]->OnLeftButtonPressed(click);
  EXPECT_EQ(prompts.colourAsked, 1);
  // The working copy has the colour as soon as the handler returns, while the Save button and the
  // panel behind follow later.
  EXPECT_EQ((*window->GetSelectedThemeIterator())->editedTheme->windowLayout.dockableWindowBackground.GetColor(),
            chosen);
  // THEME_CHANGED arrives through the queue and previews the edit.
  qmtest::RunLoopUntil([&] { return window->GetSaveButton()->IsEnabled(); }, std::chrono::milliseconds(2000));
  EXPECT_TRUE(window->GetSaveButton()->IsEnabled());
  EXPECT_EQ(panel->GetBackgroundColour(), wxColour(10, 20, 30));
  EXPECT_EQ(ChildrenOf<wxColorPanelWithText>(rows[1])[0]->GetBackgroundColour(), wxColour(10, 20, 30));

  // The font row: a cancelled font dialog, a chosen face and size, then the reset button.
  Font& font = (*window->GetSelectedThemeIterator())->editedTheme->windowLayout.dockableWindowFont;
  auto* fontRow = dynamic_cast<ManageThemeApplicationFontItem*>(rows[0]);
  ASSERT_NE(fontRow, nullptr);
  // No font answer has been set yet, which counts as a cancelled dialog, so the label stays at the
  // default.
  fontRow->OnButtonChangeFontPressed(click);
  EXPECT_EQ(fontRow->GetFontText(), "(Default Font)");
  Font menlo;
  menlo.face = "Menlo";
  menlo.size = 12;
  prompts.fontAnswer = menlo;
  fontRow->OnButtonChangeFontPressed(click);
  EXPECT_EQ(fontRow->GetFontText(), "(Menlo, 12pt)");
  EXPECT_EQ(font, menlo);
  window->ThemeData2Ctrls();
  // The rebuild made new rows, so the old pointers, `fontRow` among them, must not be used any
  // more.
  rows = PageRows(window);
  fontRow = dynamic_cast<ManageThemeApplicationFontItem*>(rows[0]);
  ASSERT_NE(fontRow, nullptr);
  EXPECT_EQ(fontRow->GetFontText(), "(Menlo, 12pt)") << "the rebuilt row reads the working copy";
  fontRow->OnButtonDeleteFontPressed(click);
  EXPECT_EQ(fontRow->GetFontText(), "(Default Font)");
  EXPECT_TRUE(font.IsEmpty());
  qmtest::Settle(100);

  Press(window->FindWindow(10010));
  // The font is back to its default, but the colour edited earlier still differs from the stored
  // theme, so Cancel has to ask.
  EXPECT_EQ(prompts.asked, std::vector<std::string>{"Are you sure you want to discard your changes to the themes?"});
  EXPECT_TRUE(window->IsShown());
}

TEST(ThemeManagerCompareMode, FourCategoriesAndNoSelectionForTheTextEditor) {
  ThemeLibrary::Init(Theme::MODE_COMPARE);
  ThemeLibrary::Get()->LoadDefaultThemes("Slate");
  auto* window = new TestThemeWindow("", "");
  qmtest::ScriptedThemePrompts prompts;
  window->UsePrompts(&prompts);
  ASSERT_TRUE(window->Create(nullptr, qmManageThemesFrame::CATEGORY_TEXT_EDITOR));
  qmtest::ShowOnScreen(window, 200);
  EXPECT_EQ(window->GetThemeChoice()->GetCount(), 9u);
  EXPECT_EQ(window->GetCategoryChoice()->GetCount(), 4u);
  EXPECT_EQ(window->GetCategoryChoice()->GetSelection(), wxNOT_FOUND);
  // The text editor category asked for in Create is not among the four of this mode. The choice
  // shows nothing, and the window falls back to the dockable panes with their 13 rows.
  EXPECT_EQ(window->GetCurrentCategory(), qmManageThemesFrame::CATEGORY_DOCKABLE_PANES);
  EXPECT_EQ(PageRows(window).size(), 13u) << "no selection shows the dockable panes";
  if (const char* shot = std::getenv("QM_SCREENSHOT"))
    qmtest::Shell(std::string("import -window root '") + shot + "-compare.png'");
  window->CloseDialog(true);
  window->Destroy();
  qmtest::Settle(50);
  ThemeLibrary::Done();
  // The mode is static and outlives the library, so it is put back for the tests that run later in
  // the same process.
  Theme::mode = Theme::MODE_EDITOR;
}

TEST(ThemeManagerImages, SixteenPixelImagesFromEitherSize) {
  for (const char* icon : {"theme-add", "theme-delete", "theme-export", "theme-revert", "theme-preview"}) {
    SCOPED_TRACE(icon);
    // A name missing from the table gives an empty vector, which the assertions below report
    // before anything is decoded.
    const auto bytes = [](const std::string& file) {
      const kor::EmbeddedFile* f = kor::FindEmbedded(theme_manager_images_files, file.c_str());
      return f ? std::vector<unsigned char>(f->data, f->data + f->size) : std::vector<unsigned char>();
    };
    const std::vector<unsigned char> png16 = bytes(std::string(icon) + "-16.png");
    const std::vector<unsigned char> png32 = bytes(std::string(icon) + "-32.png");
    ASSERT_FALSE(png16.empty());
    ASSERT_FALSE(png32.empty());
    const wxBitmap plain = qmManageThemesFrame::GetContentScaledBitmap16x16_PNG(png16, png32, false);
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(plain.GetSize(), wxSize(16, 16));
    // The sharp bitmap keeps the 32 pixels and gets a scale factor of 2, so it takes up 32 / 2 =
    // 16 logical pixels, the same room as the plain one.
    const wxBitmap sharp = qmManageThemesFrame::GetContentScaledBitmap16x16_PNG(png16, png32, true);
    ASSERT_TRUE(sharp.IsOk());
    EXPECT_EQ(sharp.GetLogicalSize(), wxSize(16, 16));
    EXPECT_EQ(sharp.GetScaleFactor(), 2.0);
    EXPECT_EQ(sharp.GetSize(), wxSize(32, 32));
  }
  EXPECT_FALSE(qmManageThemesFrame::GetContentScaledBitmap16x16_PNG({}, {}, false).IsOk());
}

TEST(NewThemeDialog, OkNeedsAUsableNameAndAThemeAndRefusesExactDuplicates) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  // The dialog hands out the working copy of the chosen theme. There is no manager window here to
  // make those copies, so the test makes them.
  for (ThemeLibraryItem* item : ThemeLibrary::Get()->themes_) item->editedTheme = new Theme(*item->GetTheme());
  qmtest::ScriptedThemePrompts prompts;
  auto* dialog = new dlgNewTheme(nullptr, 10000, "New Theme");
  dialog->SetPrompts(&prompts);
  EXPECT_EQ(dialog->GetThemeChoice()->GetCount(), 10u);
  EXPECT_EQ(dialog->GetThemeChoice()->GetSelection(), 0);
  EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
  const struct {
    const char* name;
    // "a\b" is the letter a followed by a backspace character, so it is refused as a control
    // character and not as a path. "Slate" is taken but still turns OK on, because duplicates are
    // looked for when OK is pressed.
    bool ok;
  } names[] = {{"Mine", true}, {"", false}, {"../up", false}, {".hidden", false}, {"a\b", false}, {"Slate", true}};
  for (const auto& n : names) {
    dialog->GetNameField()->SetValue(wxString::FromUTF8(n.name));
    EXPECT_EQ(dialog->GetOkButton()->IsEnabled(), n.ok) << n.name;
    // An empty name keeps OK off without an explanation; the other refused names show one.
    EXPECT_EQ(dialog->GetNameProblem()->GetLabel().empty(), n.ok || !*n.name) << n.name;
  }
  int result = -1;
  // Queued before ShowModal, which blocks, and run by the dialog's own event loop. The captured
  // locals are still alive then, as ShowModal returns after the second press.
  dialog->CallAfter([&] {
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog->GetOkButton());
    dialog->GetOkButton()->GetEventHandler()->ProcessEvent(press);  // "Slate": taken
    EXPECT_EQ(prompts.shown, std::vector<std::string>{"A theme with this name already exists."});
    long from = -1, to = -1;
    dialog->GetNameField()->GetSelection(&from, &to);
    // The refused name is selected as a whole, the five letters of "Slate", so typing replaces it.
    // The dialog stays open for the second try.
    EXPECT_EQ(to - from, 5);
    dialog->GetNameField()->SetValue("slate");  // another case is another name
    dialog->GetThemeChoice()->SetSelection(3);
    dialog->GetOkButton()->GetEventHandler()->ProcessEvent(press);
  });
  result = dialog->ShowModal();
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(dialog->GetThemeName(), "slate");
  auto it = ThemeLibrary::Get()->begin();
  // The choice lists the themes in the library's order, so index 3 there is the fourth item here.
  std::advance(it, 3);
  EXPECT_EQ(dialog->GetSelectedExistingTheme(), (*it)->editedTheme);
  dialog->Destroy();
  ThemeLibrary::Done();

  // Without themes OK never comes on.
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  // This library was started without loading themes, so the choice has nothing to copy from, and a
  // usable name alone does not turn OK on.
  auto* empty = new dlgNewTheme(nullptr, 10000, "New Theme");
  empty->GetNameField()->SetValue("Mine");
  EXPECT_FALSE(empty->GetOkButton()->IsEnabled());
  empty->Destroy();
  qmtest::Settle(50);
  ThemeLibrary::Done();
}

}  // namespace
