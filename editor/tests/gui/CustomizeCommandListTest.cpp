// The command lists of the menu, context-menu and toolbar customisation dialogs, shown over a
// main window: each row has its command's picture (the toolbars' 16 px pictures, as drawn) and
// its category under "Group", the separator row comes first, commands without a picture or a
// category show none, and the rows a find text or a category leaves keep both. The lists of
// the shown menu or toolbar show their commands' pictures too.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommandData.h"
#include "MainWindowHost.h"
#include "MenubarCfg.h"
#include "PopupMenuConfig.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemableControl.h"
#include "ThemeLibrary.h"
#include "ToolbarCfg.h"
#include "ToolbarStruct.h"
#include "commandid.h"
#include "korImageList.h"
#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmMain.h"
#include "qmMenuTreeDialog.h"
#include "qmRes.h"
#include "qmTreeCtrl.h"
#include "qmfunc.h"

namespace {

// One of the three dialogs, opened over the window without its modal loop.
struct CmdListDialog {
  const char* name;
  std::function<wxDialog*(qmMain*)> open;
  std::function<void(wxDialog*)> close;
  std::function<wxListCtrl*(wxDialog*)> commands;
  std::function<wxListCtrl*(wxDialog*)> entries;
  std::function<wxTextCtrl*(wxDialog*)> find;
  std::function<wxChoice*(wxDialog*)> category;
  // The command id name of each row of the entry list.
  std::function<std::vector<wxString>(wxDialog*)> entryCommands;
  // The category choice's id, which its event carries.
  int categoryId;
};

std::vector<wxString> CmdListMenuEntries(qmMenuTreeDialog* dialog) {
  std::vector<wxString> names;
  if (MenuStruct* menu = dialog->GetShownMenu())
    for (const MenuStruct& entry : menu->children) names.push_back(entry.name);
  return names;
}

const CmdListDialog kCmdListDialogs[] = {
    {"MenubarCfg",
     [](qmMain* frame) -> wxDialog* {
       MenubarCfg* dialog = MenubarCfg::GetInstance(frame, qmID_MENUBAR_CONFIG, "Menu Configuration - ",
                                                    wxDefaultPosition, wxSize(400, 300),
                                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
       // The entry list shows the first menu ("File").
       qmTreeCtrl* tree = dialog->GetMenuTree();
       wxTreeItemIdValue cookie;
       const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
       if (first.IsOk()) dialog->ShowItemEntries(first);
       return dialog;
     },
     [](wxDialog*) { MenubarCfg::DestroyInstance(); },
     [](wxDialog* d) { return static_cast<MenubarCfg*>(d)->GetCommandList(); },
     [](wxDialog* d) { return static_cast<MenubarCfg*>(d)->GetItemList(); },
     [](wxDialog* d) { return static_cast<MenubarCfg*>(d)->GetFindField(); },
     [](wxDialog* d) { return static_cast<MenubarCfg*>(d)->GetCategoryChoice(); },
     [](wxDialog* d) { return CmdListMenuEntries(static_cast<MenubarCfg*>(d)); }, qmID_MENUBAR_CATEGORY},
    {"PopupMenuConfig",
     [](qmMain* frame) -> wxDialog* {
       PopupMenuConfig* dialog = PopupMenuConfig::GetInstance(frame, qmID_POPUPMENU_CONFIG,
                                                              "Popup Menu Configuration", wxDefaultPosition,
                                                              wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
       // The entry list shows the context menu's own entries, as at the opening.
       dialog->ShowItemEntries(dialog->GetMenuTree()->GetRootItem());
       return dialog;
     },
     [](wxDialog*) { PopupMenuConfig::DestroyInstance(); },
     [](wxDialog* d) { return static_cast<PopupMenuConfig*>(d)->GetCommandList(); },
     [](wxDialog* d) { return static_cast<PopupMenuConfig*>(d)->GetItemList(); },
     [](wxDialog* d) { return static_cast<PopupMenuConfig*>(d)->GetFindField(); },
     [](wxDialog* d) { return static_cast<PopupMenuConfig*>(d)->GetCategoryChoice(); },
     [](wxDialog* d) { return CmdListMenuEntries(static_cast<PopupMenuConfig*>(d)); }, qmID_POPUPMENU_CATEGORY},
    {"ToolbarCfg", [](qmMain* frame) -> wxDialog* { return new ToolbarCfg(frame, wxString()); },
     [](wxDialog* d) { d->Destroy(); },
     [](wxDialog* d) { return static_cast<ToolbarCfg*>(d)->GetCommandList(); },
     [](wxDialog* d) { return static_cast<ToolbarCfg*>(d)->GetItemsList(); },
     [](wxDialog* d) { return static_cast<ToolbarCfg*>(d)->GetFindField(); },
     [](wxDialog* d) { return static_cast<ToolbarCfg*>(d)->GetCategoryBox(); },
     [](wxDialog* d) {
       std::vector<wxString> names;
       if (ToolBarAttr* toolbar = static_cast<ToolbarCfg*>(d)->SelectedToolbar())
         for (const auto& slot : toolbar->GetTools()) names.push_back(slot.second->idName);
       return names;
     },
     qmID_TOOLBARCFG_CATEGORY},
};

// A picture as its pixels and alpha, for comparing what two lists draw.
std::string CmdListPixels(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return std::string();
  wxImage image = bitmap.ConvertToImage();
  std::string pixels = std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ":";
  pixels.append(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetWidth()) * image.GetHeight() * 3);
  if (image.HasAlpha())
    pixels.append(reinterpret_cast<const char*>(image.GetAlpha()), size_t(image.GetWidth()) * image.GetHeight());
  return pixels;
}

struct CmdListRow {
  wxString text, group, idName;
  int image = -1;
};

CmdListRow CmdListRowAt(wxListCtrl* list, long row) {
  CmdListRow shown;
  wxListItem item;
  item.SetId(row);
  item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
  if (!list->GetItem(item)) return shown;
  shown.text = item.GetText();
  shown.image = item.GetImage();
  if (list->GetColumnCount() > 1) shown.group = list->GetItemText(row, 1);
  if (const auto* data = reinterpret_cast<const CommandData*>(list->GetItemData(row))) shown.idName = data->GetCmdId();
  return shown;
}

long CmdListFind(wxListCtrl* list, const wxString& idName) {
  for (long row = 0; row < list->GetItemCount(); ++row)
    if (CmdListRowAt(list, row).idName == idName) return row;
  return -1;
}

class CustomizeCommandListTest : public qmtest::MainWindowFixture, public ::testing::WithParamInterface<int> {
 protected:
  const CmdListDialog& kind() const { return kCmdListDialogs[GetParam()]; }
  wxDialog* dialog = nullptr;
  bool providerStarted = false;

  void SetUp() override {
    MainWindowFixture::SetUp();
    // The pictures of the bitmap provider, as the application sets them up at its start.
    if (!qmBmpProvider::GetBmp(QMBMP_ADD, IST_16, ILIS_NORMAL).IsOk()) {
      qmBmpProvider::Init();
      providerStarted = true;
    }
    ASSERT_NE(Open(), nullptr);
    dialog = kind().open(frame);
    ASSERT_NE(dialog, nullptr);
    // Shown, so that both lists draw their rows' pictures.
    dialog->Show();
    dialog->Update();
    qmtest::Settle(50);
  }
  void TearDown() override {
    if (dialog) {
      dialog->Hide();
      kind().close(dialog);
      dialog = nullptr;
      qmtest::Settle(20);
    }
    if (providerStarted) qmBmpProvider::Release();
    MainWindowFixture::TearDown();
  }
  wxListCtrl* commands() const { return kind().commands(dialog); }

  // The row's picture is the command's 16 px picture of the toolbars, as the list draws it
  // (from the toolkit list's own store); a command without a picture shows none: an empty
  // picture, which keeps its text at the column of the others.
  void ExpectPictureOf(wxListCtrl* list, long row, int commandId) {
    SCOPED_TRACE(testing::Message() << "row " << row << " \"" << list->GetItemText(row) << "\"");
    wxImageList* images = list->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images, static_cast<wxImageList*>(qmResImgLists::GetImageList(ILIS_NORMAL, IST_16)))
        << "the lists show the toolbars' own 16 px pictures";
    const int image = CmdListRowAt(list, row).image;
    ASSERT_GE(image, 0);
    ASSERT_LT(image, images->GetImageCount());
    const wxBitmap drawn = images->wxImageList::GetBitmap(image);
    ASSERT_TRUE(drawn.IsOk()) << "the list control has no picture to draw";
    if (wxCmd2ImgList(commandId) < 0) {
      const wxImage empty = drawn.ConvertToImage();
      ASSERT_TRUE(empty.HasAlpha());
      const unsigned char* alpha = empty.GetAlpha();
      EXPECT_TRUE(std::all_of(alpha, alpha + empty.GetWidth() * empty.GetHeight(), [](unsigned char a) { return a == 0; }))
          << "no picture shows";
      EXPECT_EQ(drawn.GetSize(), images->wxImageList::GetBitmap(0).GetSize());
      return;
    }
    EXPECT_EQ(CmdListPixels(drawn), CmdListPixels(qmResImgLists::GetCmdBitmap(commandId, IST_16)));
  }
  // A row without a picture has its text where the others have theirs, after the picture's
  // place: nothing is drawn at the left of the row, where the pictures stand.
  void ExpectTextAfterThePicturesPlace(wxListCtrl* list, long row) {
    SCOPED_TRACE(testing::Message() << "row " << row << " \"" << list->GetItemText(row) << "\"");
    qmtest::ShowOnScreen(dialog, 100);
    list->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
    list->Update();
    qmtest::Settle(100);
    wxRect bounds;
    ASSERT_TRUE(list->GetItemRect(row, bounds, wxLIST_RECT_BOUNDS));
    int picture = 16, height = 16;
    list->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, picture, height);
    const wxPoint at = list->ClientToScreen(bounds.GetTopLeft());
    const qmtest::Shot shot(wxRect(at.x, at.y, std::min(bounds.width, 200), bounds.height));
    ASSERT_TRUE(shot.ok());
    const qmtest::Pixel background = shot.At(0, bounds.height / 2);
    int ink = -1;
    for (int x = 0; x < shot.width() && ink < 0; ++x)
      for (int y = 0; y < shot.height(); ++y)
        if (std::abs(shot.At(x, y).r - background.r) + std::abs(shot.At(x, y).g - background.g) +
                std::abs(shot.At(x, y).b - background.b) > 120) {
          ink = x;
          break;
        }
    ASSERT_GE(ink, 0) << "the row's text is drawn";
    EXPECT_GE(ink, picture) << "the text starts in the pictures' place";
  }
  void ExpectSeparatorFirst() {
    const CmdListRow row = CmdListRowAt(commands(), 0);
    EXPECT_EQ(row.text, "Separator");
    EXPECT_EQ(row.group, "");
    EXPECT_EQ(row.idName, "ID_SEPARATOR");
    ASSERT_GE(wxCmd2ImgList(ID_SEPARATOR), 0) << "the separator has a picture";
    ExpectPictureOf(commands(), 0, ID_SEPARATOR);
  }
  // The find text typed: each change rebuilds the list, also to the text it had.
  void Find(const wxString& text) {
    wxTextCtrl* field = kind().find(dialog);
    field->ChangeValue(text);
    wxCommandEvent typed(wxEVT_TEXT, field->GetId());
    typed.SetString(text);
    typed.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(typed);
    qmtest::Settle(10);
  }
  void Category(const wxString& text) {
    wxChoice* choice = kind().category(dialog);
    ASSERT_NE(choice->FindString(text), wxNOT_FOUND) << text;
    choice->SetStringSelection(text);
    wxCommandEvent event(wxEVT_CHOICE, kind().categoryId);
    event.SetInt(choice->GetSelection());
    event.SetEventObject(choice);
    dialog->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(10);
  }
};

struct CmdListCase {
  int id;
  const char* idName;
  const char* text;
  const char* group;
  bool picture;
};

// Commands that none of the three dialogs shows as taken at its opening.
const CmdListCase kCmdListCases[] = {
    {ID_ASCII_TABLE, "ID_ASCII_TABLE", "ASCII Table", "View", true},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "About Quillmark", "Help", true},
    {ID_ADD_INDENTS, "ID_ADD_INDENTS", "Add Indents", "Format", true},
    {ID_ADD_BLOCK_COMMENT, "ID_ADD_BLOCK_COMMENT", "Block Comment Add", "Edit", true},
    {ID_PROJECT_BACKUP, "ID_PROJECT_BACKUP", "Back Up Project Workspace", "Project", true},
    // A picture but no category.
    {ID_TOOLS_ASTYLE, "ID_TOOLS_ASTYLE", "Artistic Style", "", true},
    // Neither.
    {ID_ABOUT, "ID_ABOUT", "About", "", false},
};

}  // namespace

TEST_P(CustomizeCommandListTest, RowsShowTheirCommandsPictureAndGroup) {
  ASSERT_GT(commands()->GetItemCount(), 100);
  if (GetParam() != 2) ExpectSeparatorFirst();  // the toolbar dialog sorts its list
  const long separator = CmdListFind(commands(), "ID_SEPARATOR");
  ASSERT_GE(separator, 0);
  EXPECT_EQ(CmdListRowAt(commands(), separator).group, "");
  ExpectPictureOf(commands(), separator, ID_SEPARATOR);
  for (const CmdListCase& c : kCmdListCases) {
    SCOPED_TRACE(c.idName);
    EXPECT_EQ(wxCmd2ImgList(c.id) >= 0, c.picture) << "the command images as this table expects";
    const long row = CmdListFind(commands(), c.idName);
    ASSERT_GE(row, 0) << "offered";
    const CmdListRow shown = CmdListRowAt(commands(), row);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.group, c.group);
    ExpectPictureOf(commands(), row, c.id);
    if (!c.picture) ExpectTextAfterThePicturesPlace(commands(), row);
  }
}

TEST_P(CustomizeCommandListTest, FindTextAndCategoryKeepPicturesAndGroups) {
  struct Step {
    const char* find;
    const char* category;
    std::vector<int> rows;  // the commands after the separator row, in list order
  };
  const Step steps[] = {
      {"ascii", "All Commands", {ID_ASCII_TABLE}},
      {"ASCII", "All Commands", {ID_ASCII_TABLE}},
      {"about", "All Commands", {ID_ABOUT, ID_APP_ABOUT}},
      {"about", "HELP", {ID_APP_ABOUT}},
      {"", "HELP", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "find \"" << step.find << "\", category " << step.category);
    Category(step.category);
    Find(step.find);
    if (step.rows.empty()) {
      // Every command of the category, each with its group.
      ASSERT_GT(commands()->GetItemCount(), 3);
      for (long row = 0; row < commands()->GetItemCount(); ++row) {
        const CmdListRow shown = CmdListRowAt(commands(), row);
        if (shown.idName == "ID_SEPARATOR") continue;
        EXPECT_EQ(shown.group, "Help") << shown.text;
        ExpectPictureOf(commands(), row, wxStrToId(shown.idName));
      }
      continue;
    }
    ExpectSeparatorFirst();
    ASSERT_EQ(commands()->GetItemCount(), long(step.rows.size() + 1));
    for (size_t i = 0; i < step.rows.size(); ++i) {
      const long row = long(i + 1);
      const CmdListCase* c = nullptr;
      for (const CmdListCase& k : kCmdListCases)
        if (k.id == step.rows[i]) c = &k;
      ASSERT_NE(c, nullptr);
      const CmdListRow shown = CmdListRowAt(commands(), row);
      EXPECT_EQ(shown.idName, c->idName);
      EXPECT_EQ(shown.group, c->group);
      ExpectPictureOf(commands(), row, c->id);
    }
  }
}

TEST_P(CustomizeCommandListTest, EntryRowsShowTheirCommandsPictures) {
  wxListCtrl* entries = kind().entries(dialog);
  const std::vector<wxString> names = kind().entryCommands(dialog);
  ASSERT_GT(names.size(), 3u);
  ASSERT_EQ(entries->GetItemCount(), long(names.size()));
  int pictures = 0, without = 0;
  for (long row = 0; row < entries->GetItemCount(); ++row) {
    const int id = wxStrToId(names[size_t(row)]);
    ExpectPictureOf(entries, row, id);
    if (wxCmd2ImgList(id) < 0 && without == 0) ExpectTextAfterThePicturesPlace(entries, row);
    (wxCmd2ImgList(id) >= 0 ? pictures : without)++;
  }
  EXPECT_GT(pictures, 2) << "commands and separators with pictures";
  // The menus hold sub-menus, which name no command.
  if (GetParam() != 2) EXPECT_GT(without, 0);
}

namespace {

// A picture button of a dialog: a command's picture, or a picture of the bitmap provider.
struct CmdListButton {
  int dialog, id;
  int command;                  // 0: the provider's picture
  QMBMP_ID picture = QMBMP_ADD;
};

const CmdListButton kCmdListButtons[] = {
    {0, qmID_MENUBAR_MENU_UP, ID_UP},
    {0, qmID_MENUBAR_MENU_ADD, 0, QMBMP_ADD},  // a plus sign
    {0, qmID_MENUBAR_MENU_RENAME, ID_EDIT_LABEL},
    {0, qmID_MENUBAR_MENU_REMOVE, 0, QMBMP_REMOVE},  // a minus sign
    {0, qmID_MENUBAR_MENU_DOWN, ID_DOWN},
    {0, qmID_MENUBAR_ITEM_UP, ID_UP},
    {0, qmID_MENUBAR_ITEM_ADD, 0, QMBMP_ARROW_LEFT},  // towards the entry list
    {0, qmID_MENUBAR_ITEM_RENAME, ID_EDIT_LABEL},
    {0, qmID_MENUBAR_ITEM_REMOVE, 0, QMBMP_ARROW_RIGHT},
    {0, qmID_MENUBAR_ITEM_DOWN, ID_DOWN},
    {1, qmID_POPUPMENU_MENU_UP, ID_UP},
    {1, qmID_POPUPMENU_MENU_ADD, ID_PLUS},
    {1, qmID_POPUPMENU_MENU_RENAME, ID_EDIT_LABEL},
    {1, qmID_POPUPMENU_MENU_REMOVE, ID_DELETE},
    {1, qmID_POPUPMENU_MENU_DOWN, ID_DOWN},
    {1, qmID_POPUPMENU_ITEM_UP, ID_UP},
    {1, qmID_POPUPMENU_ITEM_ADD, ID_BACK},
    {1, qmID_POPUPMENU_ITEM_RENAME, ID_EDIT_LABEL},
    {1, qmID_POPUPMENU_ITEM_REMOVE, ID_FORWARD},
    {1, qmID_POPUPMENU_ITEM_DOWN, ID_DOWN},
    {2, qmID_TOOLBARCFG_DELETE, ID_DELETE},
    {2, qmID_TOOLBARCFG_UP, ID_UP},
    {2, qmID_TOOLBARCFG_ADD, ID_BACK},
    {2, qmID_TOOLBARCFG_REMOVE, ID_FORWARD},
    {2, qmID_TOOLBARCFG_DOWN, ID_DOWN},
};

}  // namespace

TEST_P(CustomizeCommandListTest, ButtonsShowTheirPictures) {
  int buttons = 0;
  for (const CmdListButton& b : kCmdListButtons) {
    if (b.dialog != GetParam()) continue;
    SCOPED_TRACE(testing::Message() << "button " << b.id);
    ++buttons;
    auto* button = dynamic_cast<qmBitmapButton*>(dialog->FindWindow(b.id));
    ASSERT_NE(button, nullptr);
    const wxBitmap expected = b.command ? qmResImgLists::GetCmdBitmap(b.command, IST_16)
                                        : qmBmpProvider::GetBmp(b.picture, IST_16, ILIS_NORMAL);
    ASSERT_TRUE(expected.IsOk()) << "the picture exists";
    EXPECT_EQ(CmdListPixels(button->GetBitmapLabel()), CmdListPixels(expected));
  }
  EXPECT_GE(buttons, 5);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, CustomizeCommandListTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kCmdListDialogs[info.param].name);
                         });

// The menu tree has the lists' colours, and its chosen item is drawn as the lists draw theirs,
// also while the focus is elsewhere (not in the theme's colours, made for the panes); a theme
// switch while the dialog is open leaves them so.
TEST_P(CustomizeCommandListTest, TheMenuTreesChosenItemIsDrawnAsTheListsChosenRow) {
  if (GetParam() == 2) GTEST_SKIP() << "the toolbar dialog has no menu tree";
  using korThemes::ThemeLibrary;
  // The built-in themes for the switch; the library is put back as the test found it.
  struct Library {
    bool made = ThemeLibrary::GetPtr() == nullptr;
    ThemeLibrary::iterator previous;
    ~Library() {
      if (made) {
        ThemeLibrary::Done();
        return;
      }
      ThemeLibrary::Get()->SetCurrentIterator(previous);
      korThemes::ThemableControl::ApplyThemes();
    }
  } library;
  if (library.made) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  if (ThemeLibrary::Get()->size() == 0) ThemeLibrary::Get()->LoadDefaultThemes(ThemeLibrary::MIDNIGHT);
  library.previous = ThemeLibrary::Get()->GetCurrentIterator();
  qmTreeCtrl* tree = static_cast<qmMenuTreeDialog*>(dialog)->GetMenuTree();
  ASSERT_NE(tree, nullptr);
  // The item the dialog has chosen at its opening.
  const wxTreeItemId chosen = tree->GetSelection();
  ASSERT_TRUE(chosen.IsOk());
  qmtest::ShowOnScreen(dialog);
  const wxColour selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
  ASSERT_NE(selection, background);
  for (const char* theme : {static_cast<const char*>(nullptr), ThemeLibrary::MODERN_LIGHT, ThemeLibrary::MIDNIGHT}) {
    SCOPED_TRACE(theme ? std::string("after a switch to ") + theme : std::string("as opened"));
    if (theme) {
      ThemeLibrary::Get()->SetCurrent(theme);
      ASSERT_EQ((*ThemeLibrary::Get()->GetCurrentIterator())->name_, theme);
      frame->ApplyNewTheme();
    }
    auto html = [](const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(); };
    EXPECT_EQ(html(tree->GetBackgroundColour()), html(background));
    EXPECT_EQ(html(tree->GetForegroundColour()), html(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT)));
    for (bool treeFocused : {true, false}) {
      SCOPED_TRACE(treeFocused ? "the tree has the focus" : "the command list has the focus");
      qmtest::FocusOn(treeFocused ? static_cast<wxWindow*>(tree) : commands());
      tree->Refresh();
      tree->Update();
      qmtest::Settle(200);
      wxRect row;
      ASSERT_TRUE(tree->GetBoundingRect(chosen, row, true));
      const wxPoint at = tree->ClientToScreen(wxPoint(0, row.y));
      const qmtest::Shot shot(wxRect(at.x, at.y, tree->GetClientSize().x, row.height));
      ASSERT_TRUE(shot.ok());
      EXPECT_GT(shot.Count(selection, 12), shot.width() * shot.height() / 2);
    }
  }
}
