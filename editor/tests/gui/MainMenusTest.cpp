// The main window's menu bar: the built-in menus with the keys of the GNOME key map, the
// generated submenus, the theme entries, translated labels, the tab context menu, a rebuild over
// a large key table, and File > Open reached with the mouse-free menu keys and with its key.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "GuiFocus.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmfunc.h"

namespace {

// What the application's event filter does: catalogue ids known to the toolkit under a
// standard id arrive with that id.
class MenusNativeIds : public wxEventFilter {
 public:
  MenusNativeIds() { wxEvtHandler::AddFilter(this); }
  ~MenusNativeIds() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    event.SetId(wxReturnNativeId(event.GetId()));
    return Event_Skip;
  }
};

class MainMenusTest : public ::testing::Test {
 protected:
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  wxKeyTab keys;

  void SetUp() override {
    qmConfig::Init("", "");
    // The menus are checked at the default toolbar labels, whatever a test before stored.
    qmConfig::Instance()->toolbarIconTextState = 0;
    // And with no word file loaded, whatever a test before loaded: "View As" lists no language.
    qmLangSyntax::LoadWordFiles("");
    // The GNOME key map's default keys.
    ASSERT_TRUE(LoadKeyTable(&keys, true, QM_KEYMAP_GNOME, qmConfig::Instance()->ConfigPath(true)));
    wxKeyTab::SetApplicationTable(&keys);
    manager = new qmDocManager;
  }
  void TearDown() override {
    if (frame) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
    wxKeyTab::SetApplicationTable(nullptr);
  }
  qmMain* Open() {
    frame = qmCreateMainWindow(manager, true);
    if (frame) {
      wxTheApp->SetTopWindow(frame);
      qmtest::ShowOnScreen(frame, 300);
    }
    return frame;
  }
  wxMenu* TopMenu(const wxString& label) {
    wxMenuBar* bar = frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(label) : wxNOT_FOUND;
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
  }
  // The middle of a menu's entry on the menu bar, on the screen.
  static wxPoint BarEntryMiddle(wxMenu* menu) {
    GtkAllocation at;
    gtk_widget_get_allocation(menu->m_owner, &at);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(menu->m_owner), &x, &y);
    return wxPoint(x + at.x + at.width / 2, y + at.y + at.height / 2);
  }
  // Opens a menu from the bar as the keyboard's arrows do, then closes it.
  static void ShowFromBar(wxMenu* menu) {
    GtkWidget* bar = gtk_widget_get_parent(menu->m_owner);
    gtk_menu_shell_select_item(GTK_MENU_SHELL(bar), menu->m_owner);
    qmtest::Settle(200);
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(bar));
    qmtest::Settle(100);
  }
  static wxMenu* SubMenu(wxMenu* menu, const wxString& label) {
    if (!menu) return nullptr;
    for (wxMenuItem* item : menu->GetMenuItems())
      if (item->GetItemLabel() == label) return item->GetSubMenu();
    return nullptr;
  }
};

// "label[id]" per item, "-" for a separator, "{n}" after a submenu of n entries.
std::string Items(wxMenu* menu) {
  std::string out;
  if (!menu) return "(none)";
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (!out.empty()) out += " | ";
    if (item->IsSeparator()) {
      out += "-";
      continue;
    }
    out += std::string(item->GetItemLabel().utf8_str());
    if (item->GetSubMenu())
      out += "{" + std::to_string(item->GetSubMenu()->GetMenuItemCount()) + "}";
    else
      out += "[" + std::to_string(item->GetId()) + "]";
  }
  return out;
}

}  // namespace

TEST_F(MainMenusTest, BuiltInMenusWithTheGnomeKeys) {
  ASSERT_TRUE(Open());
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->GetMenuCount(), 9u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabel(8), "&Help");

  // File ends with the recent projects, a separator and Exit with its key.
  wxMenu* file = TopMenu("File");
  ASSERT_TRUE(file);
  const wxMenuItemList& fileItems = file->GetMenuItems();
  ASSERT_GE(fileItems.size(), 3u);
  wxMenuItem* exit = fileItems.back();
  EXPECT_EQ(exit->GetItemLabel(), "E&xit\tCtrl+Q");
  EXPECT_EQ(exit->GetId(), ID_APP_EXIT);
  EXPECT_TRUE(file->FindItemByPosition(fileItems.size() - 2)->IsSeparator());
  EXPECT_EQ(file->FindItemByPosition(fileItems.size() - 3)->GetItemLabel(), "Recent Projects");
  const std::string head = "&New File\tCtrl+N[30115] | New C&ustom...\tCtrl+Shift+N[30855] | &Open...\tCtrl+O[30116] | ";
  EXPECT_EQ(Items(file).substr(0, head.size()), head);

  // Copy carries the toolkit's id and its key; Preferences its fixed key.
  wxMenu* edit = TopMenu("Edit");
  wxMenu* holder = nullptr;
  wxMenuItem* copy = bar->FindItem(wxID_COPY, &holder);
  ASSERT_TRUE(copy);
  EXPECT_EQ(holder, edit);
  EXPECT_EQ(copy->GetItemLabel(), "&Copy\tCtrl+C");
  EXPECT_EQ(bar->FindItem(ID_EDIT_COPY), nullptr);
  for (int id : {wxID_CUT, wxID_PASTE, wxID_SELECTALL}) EXPECT_TRUE(bar->FindItem(id)) << id;
  wxMenuItem* prefs = bar->FindItem(wxID_PREFERENCES);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetItemLabel(), "P&references...\tCtrl+,");
  std::unique_ptr<wxAcceleratorEntry> prefsKey(prefs->GetAccel());
  ASSERT_TRUE(prefsKey);
  EXPECT_EQ(prefsKey->GetKeyCode(), ',');
  EXPECT_EQ(bar->FindItem(ID_CLIPBOARD_1)->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(bar->FindItem(ID_FILE_NEW_CUSTOM)->GetKind(), wxITEM_NORMAL);
  EXPECT_FALSE(copy->GetBitmap().IsOk()) << "menu items show no pictures";

  // The generated submenus: histories registered, conversions with the line terminators first,
  // the View As list ("No Highlighting" alone while no word file is loaded), nothing after a
  // placeholder.
  EXPECT_EQ(Items(SubMenu(file, "Convert To")).substr(0, 19), "Line Terminator{3} ");
  EXPECT_GT(SubMenu(file, "Convert To")->GetMenuItemCount(), 5u);
  EXPECT_GT(SubMenu(TopMenu("View"), "View As (File Encoding)")->GetMenuItemCount(), 4u);
  EXPECT_EQ(Items(SubMenu(TopMenu("View"), "&View As (Highlighting File Type)")), "&No Highlighting[30700]");
  EXPECT_EQ(frame->GetViewAsMenu(), SubMenu(TopMenu("View"), "&View As (Highlighting File Type)"));
  EXPECT_EQ(frame->GetToolbarsMenu(), SubMenu(SubMenu(TopMenu("View"), "Toolbars / Windows"), "&Toolbars"));
  wxMenu* scripting = SubMenu(TopMenu("Tools"), "Scr&ipting");
  ASSERT_EQ(scripting->GetMenuItemCount(), 3u) << Items(scripting);
  EXPECT_EQ(scripting->FindItemByPosition(0)->GetId(), ID_SCRIPTS);
  EXPECT_EQ(scripting->FindItemByPosition(2)->GetId(), CG_ID_VIEW_SCRIPTLIST);
  // (the files earlier tests of this process left in the list do not count)
  while (manager->GetHistoryFilesCount() > 0) manager->RemoveFileFromHistory(0);
  manager->AddFileToHistory("/tmp/one.txt");
  EXPECT_EQ(SubMenu(file, "Recent F&iles")->GetMenuItemCount(), 1u);
  frame->CreateMenuBar();
  file = TopMenu("File");
  EXPECT_EQ(SubMenu(file, "Recent F&iles")->GetMenuItemCount(), 1u) << "a rebuild registers the new menu";

  // The tab context menu reads the context-menu model's "File Tabs".
  std::unique_ptr<wxMenu> tabs(frame->BuildTabMenu(0));
  EXPECT_NE(tabs->FindItem(ID_FILE_CLOSE), nullptr);
  EXPECT_NE(tabs->FindItem(ID_FILE_CONVERT_TOCRLF), nullptr);
  EXPECT_EQ(frame->GetPopupMenuName(), "File Tabs");

  // The editing pane's context menu reads the same model's top menu (with no menu file, the
  // built-in one), and opening it clears the name the customisation would open at.
  auto* ctrl = new qmTextCtrl(frame);
  std::unique_ptr<wxMenu> pane(ctrl->CreateContextMenu());
  EXPECT_NE(pane->FindItem(ID_EDIT_UNDO), nullptr) << Items(pane.get());
  EXPECT_NE(pane->FindItem(ID_EDIT_CUT), nullptr) << Items(pane.get());
  EXPECT_NE(pane->FindItem(ID_EDIT_PASTE), nullptr) << Items(pane.get());
  EXPECT_GT(pane->GetMenuItemCount(), 10u) << Items(pane.get());
  ASSERT_NE(qmTextCtrl::mainWindow, nullptr);
  qmTextCtrl::mainWindow->SetPopupMenuToSelect(wxString());
  EXPECT_EQ(frame->GetPopupMenuName(), "");
  ctrl->Destroy();
}

TEST_F(MainMenusTest, ChordsPlaceholdersAndAnEmptyModel) {
  ASSERT_TRUE(Open());
  _wxKeyCommand chord;
  ASSERT_TRUE(qmKeyCommandFromText("Ctrl+K,Ctrl+D", ID_WORDCOUNT, chord));
  keys.AddKeyCommand(chord, false);
  MenuStructList menus;
  ASSERT_TRUE(qmReadMenuText("P \"&Top\"\n"
                             "  M \"&Word Count\", ID_WORDCOUNT\n"
                             "  M \"Stays\", ID_FILE_NEW\n"
                             "  M \"\", ID_FILE_SAVE\n"  // no label: no entry
                             "  M \"Odd kind\", 12345\n"
                             "  P \"Conv\"\n"
                             "    M \"Before\", ID_FILE_OPEN\n"
                             "    M \"To\", ID_FILE_CONVERT_START\n"
                             "    LM \"After\", ID_FILE_CLOSE\n"
                             "  LM \"Unknown name\", ID_NO_SUCH_COMMAND\n",
                             menus));
  menus[0].children[3].kind = 'Z';  // a kind letter no menu knows: normal item
  frame->UpdateMenubar(menus);
  wxMenu* top = TopMenu("Top");
  ASSERT_TRUE(top);
  EXPECT_EQ(Items(top), "&Word Count (Ctrl+K, Ctrl+D)[" + std::to_string(ID_WORDCOUNT) + "] | Stays\tCtrl+N[30115] | Odd kind[12345] | Conv{" +
                            std::to_string(SubMenu(top, "Conv")->GetMenuItemCount()) + "} | Unknown name[0]");
  wxMenu* conv = SubMenu(top, "Conv");
  EXPECT_EQ(conv->FindItemByPosition(0)->GetItemLabel(), "Line Terminator");
  EXPECT_EQ(conv->FindItemByPosition(1)->GetItemLabel(), "Before\tCtrl+O");
  std::unique_ptr<wxAcceleratorEntry> chordKey(top->FindItem(ID_WORDCOUNT)->GetAccel());
  EXPECT_FALSE(chordKey) << "a chord gives the item no one-key accelerator";
  EXPECT_EQ(conv->FindItem(ID_FILE_CLOSE), nullptr) << "a placeholder ends its submenu";
  EXPECT_EQ(top->FindItem(ID_FILE_SAVE), nullptr);

  // wxMenuAppend: the three kinds, and nothing for another letter, no menu or no label.
  wxMenu own;
  EXPECT_EQ(frame->wxMenuAppend(&own, 1, "c", 'C')->GetKind(), wxITEM_CHECK);
  EXPECT_EQ(frame->wxMenuAppend(&own, 2, "r", 'R')->GetKind(), wxITEM_RADIO);
  EXPECT_EQ(frame->wxMenuAppend(&own, 3, "m", 'M')->GetKind(), wxITEM_NORMAL);
  EXPECT_EQ(frame->wxMenuAppend(&own, 4, "x", 'X'), nullptr);
  EXPECT_EQ(frame->wxMenuAppend(&own, 5, "", 'M'), nullptr);
  EXPECT_EQ(frame->wxMenuAppend(nullptr, 6, "m", 'M'), nullptr);
  EXPECT_EQ(own.GetMenuItemCount(), 3u);

  // An empty model leaves the window without a menu bar; the built-in one comes back.
  frame->UpdateMenubar(MenuStructList());
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
  frame->AddThemesToMenuBar();  // nothing to do without a bar
  ASSERT_TRUE(frame->wxLoadMenu(qmBuiltinMenuBarText()));
  frame->CreateMenuBar();
  ASSERT_TRUE(frame->GetMenuBar());
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 9u);
}

TEST_F(MainMenusTest, ThemeEntries) {
  using korThemes::ThemeLibrary;
  const bool made = ThemeLibrary::GetPtr() == nullptr;
  if (made) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary* library = ThemeLibrary::Get();
  const size_t before = library->size();
  std::vector<ThemeLibrary::iterator> added;
  for (size_t i = before; i < 30; ++i) added.push_back(library->Add("Theme " + std::to_string(i), false));
  ASSERT_EQ(library->size(), 30u);
  ASSERT_TRUE(Open());
  wxMenu* themes = nullptr;
  ASSERT_TRUE(frame->GetMenuBar()->FindItem(ID_VIEW_THEMES_MANAGE_THEMES, &themes));
  for (int round = 0; round < 2; ++round) {
    frame->AddThemesToMenuBar();
    ASSERT_EQ(themes->GetMenuItemCount(), 2u + 25u) << "round " << round;
    EXPECT_TRUE(themes->FindItemByPosition(1)->IsSeparator());
    auto it = library->begin();
    for (int i = 0; i < 25; ++i, ++it) {
      wxMenuItem* item = themes->FindItemByPosition(2 + static_cast<size_t>(i));
      EXPECT_EQ(item->GetId(), 32000 + i);
      EXPECT_EQ(item->GetKind(), wxITEM_CHECK);
      EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8((*it)->name_));
    }
  }
  for (auto it = added.rbegin(); it != added.rend(); ++it) library->Delete(*it);
  if (made) ThemeLibrary::Done();
}

TEST_F(MainMenusTest, TranslatedLabelsKeepTheirAccelerator) {
  if (!qmtest::HaveProgram("msgfmt")) GTEST_SKIP() << "msgfmt is a test dependency";
  const std::string dir = qmtest::MakeTempDir("menucat");
  qmtest::Shell("mkdir -p '" + dir + "/de/LC_MESSAGES'");
  qmtest::WriteFile(dir + "/menus.po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"&File\"\nmsgstr \"&Datei\"\n\n"
                    "msgid \"&Open...\"\nmsgstr \"\xC3\x96&ffnen...\"\n\n"
                    "msgid \"Go\\\\tCtrl+J\"\nmsgstr \"Los\\\\tCtrl+J\"\n");
  ASSERT_EQ(qmtest::Run({"msgfmt", "-o", dir + "/de/LC_MESSAGES/qmmenutest.mo", dir + "/menus.po"}).exitCode, 0);
  ASSERT_TRUE(Open());
  wxTranslations* saved = wxTranslations::Get();
  ASSERT_EQ(saved, nullptr) << "the tests run without a catalogue";
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(dir));
  auto* translations = new wxTranslations;
  translations->SetLanguage("de");
  wxTranslations::Set(translations);
  ASSERT_TRUE(translations->AddCatalog("qmmenutest"));

  EXPECT_TRUE(frame->wxLoadMenu("P \"&File\"\n M \"&Open...\", ID_FILE_OPEN\n LM \"Go\\tCtrl+J\", 31999\n"));
  frame->CreateMenuBar();
  wxTranslations::Set(nullptr);
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetMenuLabel(0), "&Datei");
  EXPECT_EQ(Items(bar->GetMenu(0)), "\xC3\x96&ffnen...\tCtrl+O[30116] | Los\tCtrl+J[31999]");
  std::unique_ptr<wxAcceleratorEntry> accel(bar->FindItem(31999)->GetAccel());
  ASSERT_TRUE(accel);
  EXPECT_EQ(accel->GetKeyCode(), 'J');
  EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);

  // A submenu filled when its menu first opens shows the language the bar was built in (read
  // before that language was chosen, the model holds the untranslated labels).
  EXPECT_TRUE(frame->wxLoadMenu("P \"&File\"\n LP \"&File\"\n  LM \"&Open...\", ID_FILE_OPEN\n"));
  translations = new wxTranslations;
  translations->SetLanguage("de");
  wxTranslations::Set(translations);
  ASSERT_TRUE(translations->AddCatalog("qmmenutest"));
  frame->CreateMenuBar();
  wxTranslations::Set(nullptr);
  // (a menu that nothing reaches before it shows is filled when it first shows)
  wxMenu* top = frame->GetMenuBar()->GetMenu(0);
  EXPECT_EQ(Items(top), "");
  ShowFromBar(top);
  ASSERT_EQ(Items(top), "&Datei{1}");
  EXPECT_EQ(Items(top->FindItemByPosition(0)->GetSubMenu()), "\xC3\x96&ffnen...\tCtrl+O[30116]");
}

// A rebuild over 1,000 key bindings reads the table once, however many items ask for a key.
TEST_F(MainMenusTest, RebuildReadsTheKeyTableOnce) {
  ASSERT_TRUE(Open());
  std::vector<_wxKeyCommand> bindings(1000);
  wxString text = "P \"Many\"\n";
  for (int i = 0; i < 1000; ++i) {
    bindings[i].id = 22000 + i;
    bindings[i].first.command = 1;
    bindings[i].first.key = 'A' + i % 26;
    bindings[i].second.key = i >= 26 ? '0' + i / 26 % 10 : 0;
    text << "  M \"Command " << i << "\", " << (22000 + i) << "\n";
  }
  size_t reads = 0, sources = 0;
  frame->SetMenuKeySource([&] {
    ++sources;
    size_t next = 0;
    return qmMenuKeyTexts([&, next](const _wxKeyCommand*& binding) mutable {
      ++reads;
      if (next >= bindings.size()) return false;
      binding = &bindings[next++];
      return true;
    });
  });
  ASSERT_TRUE(frame->wxLoadMenu(text));
  frame->CreateMenuBar();
  EXPECT_EQ(sources, 1u);
  EXPECT_EQ(reads, 1001u) << "each binding once, and the end";
  wxMenu* many = TopMenu("Many");
  ASSERT_TRUE(many);
  // (the menu is made when it first shows, from what the build read)
  ShowFromBar(many);
  EXPECT_EQ(reads, 1001u);
  ASSERT_EQ(many->GetMenuItemCount(), 1000u);
  EXPECT_EQ(many->FindItemByPosition(0)->GetItemLabel(), "Command 0\tCtrl+A");
  EXPECT_EQ(many->FindItemByPosition(27)->GetItemLabel(), "Command 27 (Ctrl+B, 1)");
  frame->SetMenuKeySource(nullptr);
}

TEST_F(MainMenusTest, FileOpenFromTheMenuAndItsKey) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  MenusNativeIds filter;
  ASSERT_TRUE(Open());
  frame->InitAcceleratorTable();
  // The open command's file dialog, answered as cancelled.
  struct CountingDialogs : qmOpenDialogs {
    int shown = 0;
    wxArrayString FileSelectorExMultiple(const wxString&, const wxString&, const wxString&, int*, const wxString&,
                                         int, wxWindow*, qmFileOptions*) override {
      ++shown;
      return wxArrayString();
    }
  } openDialogs;
  qmSetOpenDialogs(&openDialogs);
  int& dialogs = openDialogs.shown;

  // A click on "File" opens the menu; the third item down is "&Open...".
  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  ASSERT_TRUE(frame->GetMenuBar());
  const wxPoint clientTop = frame->ClientToScreen(wxPoint(0, 0));
  const int barHeight = frame->GetMenuBar()->GetSize().y > 0 ? frame->GetMenuBar()->GetSize().y : 20;
  const int fileX = frame->GetScreenPosition().x + 20, fileY = clientTop.y - barHeight / 2;
  qmtest::Run({"xdotool", "mousemove", std::to_string(fileX), std::to_string(fileY), "click", "1"});
  qmtest::Settle(400);
  qmtest::ScreenshotIfAsked();  // the open File menu
  qmtest::Run({"xdotool", "key", "Down", "Down", "Down", "Return"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return dialogs == 1; }, std::chrono::milliseconds(5000)))
      << "the open dialog from the menu";
  qmtest::Settle(300);

  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  qmtest::Run({"xdotool", "key", "--clearmodifiers", "ctrl+o"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return dialogs == 2; }, std::chrono::milliseconds(5000)))
      << "the open dialog from Ctrl+O";
  qmSetOpenDialogs(nullptr);
  qmtest::Settle(200);
}

namespace {

// Every entry of a menu and its submenus, one a line, indented by depth: the label with its key,
// the command id, the kind, checked and enabled states.
void DumpMenu(wxMenu* menu, int depth, std::string& out) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    out += std::string(size_t(depth) * 2, ' ');
    if (item->IsSeparator()) {
      out += "-\n";
      continue;
    }
    // (a submenu's entry has an id the toolkit hands out, which says nothing)
    out += std::string(item->GetItemLabel().utf8_str()) +
           (item->GetSubMenu() ? std::string(" {}") : " [" + std::to_string(item->GetId()) + "]") + " k" +
           std::to_string(int(item->GetKind())) + (item->IsCheckable() && item->IsChecked() ? " on" : "") +
           (item->IsEnabled() ? "" : " off") + "\n";
    // (the recent files, remote files and projects are the user's history, which the other tests
    // of this program leave behind: their lists are made at once and not what is compared here)
    if (item->GetItemLabelText().StartsWith("Recent ")) continue;
    if (wxMenu* sub = item->GetSubMenu()) DumpMenu(sub, depth + 1, out);
  }
}

uint64_t Fnv(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// What each top-level menu of the built-in bar shows, taken from a bar built at once: the lines
// of its dump and their hash.
struct ExpectedMenu {
  const char* menu;
  size_t lines;
  uint64_t hash;
};
const ExpectedMenu kEveryMenu[] = {
    {"File", 63, 0xf7c88d9b43114dbcull},   {"Edit", 77, 0xcbc7928a54eb9986ull},
    {"Search", 32, 0x12d0f55602e6089full}, {"Project", 18, 0x83a3202dcb02492dull},
    {"View", 95, 0xaa0d503323ba4f1aull},   {"Format", 32, 0x93e9bc27dd95c799ull},
    {"Column", 15, 0xe86316db40a44f5eull}, {"Tools", 30, 0x0ecfc27e9776d46aull},
    {"Help", 6, 0x1566668d8e61d5b1ull},
};

void ExpectShows(wxMenu* menu, const ExpectedMenu& e) {
  ASSERT_TRUE(menu) << e.menu;
  std::string dump;
  DumpMenu(menu, 0, dump);
  const size_t lines = size_t(std::count(dump.begin(), dump.end(), '\n'));
  EXPECT_EQ(lines, e.lines) << e.menu << "\n" << dump;
  EXPECT_EQ(Fnv(dump), e.hash) << e.menu << "\n" << dump;
}

// An open menu's popup is as tall as its items ask.
void ExpectSizedToItsItems(wxMenu* menu, const char* name) {
  ASSERT_TRUE(menu) << name;
  EXPECT_TRUE(gtk_widget_get_mapped(menu->m_menu)) << name << ": not open";
  gint minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(menu->m_menu, &minimum, &natural);
  EXPECT_GT(menu->GetMenuItemCount(), 0u) << name;
  EXPECT_EQ(gtk_widget_get_allocated_height(menu->m_menu), natural) << name;
}

}  // namespace

// Each top-level menu opened on the screen, one after the other from the keyboard, shows every
// entry the whole bar built at once showed (those figures were taken from such a bar): labels
// with their keys, ids, kinds, checks, enabled states, separators, submenus and their order.
TEST_F(MainMenusTest, EveryMenuOpenedShowsWhatTheBarBuiltAtOnceShowed) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  ASSERT_TRUE(Open());
  while (manager->GetHistoryFilesCount() > 0) manager->RemoveFileFromHistory(0);
  frame->CreateMenuBar();
  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  const wxPoint clientTop = frame->ClientToScreen(wxPoint(0, 0));
  const int barHeight = frame->GetMenuBar()->GetSize().y > 0 ? frame->GetMenuBar()->GetSize().y : 20;
  qmtest::Run({"xdotool", "mousemove", std::to_string(frame->GetScreenPosition().x + 20),
               std::to_string(clientTop.y - barHeight / 2), "click", "1"});
  qmtest::Settle(300);
  for (int i = 1; i < 9; ++i) {
    qmtest::Run({"xdotool", "key", "Right"});
    qmtest::Settle(150);
  }
  qmtest::Run({"xdotool", "key", "Escape"});
  qmtest::Settle(200);

  for (const ExpectedMenu& e : kEveryMenu) {
    wxMenu* menu = TopMenu(e.menu);
    ASSERT_TRUE(menu) << e.menu;
    ExpectShows(menu, e);
  }
}

// Each top-level menu opened first by a click on its entry of a bar just built, and the next
// one from it by the arrow key, shows what the bar built at once showed, in a popup of the size
// of what it holds (a menu filled once the toolkit had sized it would show an empty box).
// The menus that nothing reaches before they show hold nothing until then.
TEST_F(MainMenusTest, EveryMenuOpenedFirstByAClickShowsWhatTheBarBuiltAtOnceShowed) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  ASSERT_TRUE(Open());
  while (manager->GetHistoryFilesCount() > 0) manager->RemoveFileFromHistory(0);
  for (const char* waits : {"Search", "Format", "Column"}) {
    frame->CreateMenuBar();
    EXPECT_EQ(TopMenu(waits)->GetMenuItemCount(), 0u) << waits;
  }
  qmtest::TakeInputFocus(frame);
  const size_t count = std::size(kEveryMenu);
  for (size_t i = 0; i < count; ++i) {
    const ExpectedMenu& e = kEveryMenu[i];
    const ExpectedMenu& next = kEveryMenu[(i + 1) % count];
    frame->CreateMenuBar();
    qmtest::Settle(150);
    wxMenu* menu = TopMenu(e.menu);
    ASSERT_TRUE(menu) << e.menu;
    const wxPoint at = BarEntryMiddle(menu);
    qmtest::Run({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    qmtest::Settle(300);
    EXPECT_TRUE(gtk_widget_get_mapped(menu->m_menu)) << e.menu << ": not open";
    ExpectSizedToItsItems(menu, e.menu);
    qmtest::Run({"xdotool", "key", "Right"});
    qmtest::Settle(300);
    ExpectSizedToItsItems(TopMenu(next.menu), next.menu);
    qmtest::Run({"xdotool", "key", "Escape"});
    qmtest::Settle(150);
    ExpectShows(menu, e);
    ExpectShows(TopMenu(next.menu), next);
  }
}

// Keys of items in submenus that no opening has filled yet work from the start, as the items'
// own keys did when every item was made at once: the window's key table carries them.
TEST_F(MainMenusTest, KeysOfSubmenusNotYetOpened) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  ASSERT_TRUE(Open());
  struct SeenCommands : wxEventFilter {
    std::vector<int> ids;
    SeenCommands() { wxEvtHandler::AddFilter(this); }
    ~SeenCommands() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
      if (event.GetEventType() == wxEVT_MENU) ids.push_back(event.GetId());
      return Event_Skip;
    }
  } seen;
  // (a submenu of Edit, or no submenu: a top-level menu not shown yet)
  struct KeyCase {
    const char* top;
    const char* submenu;
    const char* key;
    int id;
  };
  const KeyCase cases[] = {
      {"Edit", "&Insert", "F7", ID_EDIT_TIMEDATE},
      {"Edit", "D&elete", "ctrl+u", ID_DELETE_LINE},
      {"Edit", "HE&X Functions", "ctrl+shift+d", ID_HEX_INSERT},
      {"Search", nullptr, "ctrl+d", ID_SET_BOOKMARK},
      {"Format", nullptr, "F5", ID_CAPITALIZE},
      {"Column", nullptr, "alt+c", ID_COLUMN_MODE},
  };
  qmtest::TakeInputFocus(frame);
  qmtest::Settle(200);
  // (the window's key table as at the start; no key of this test is in a menu already made)
  frame->InitAcceleratorTable();
  for (const KeyCase& c : cases) {
    wxMenu* sub = c.submenu ? SubMenu(TopMenu(c.top), c.submenu) : TopMenu(c.top);
    ASSERT_TRUE(sub) << c.key;
    EXPECT_EQ(sub->FindItem(c.id), nullptr) << c.key << ": filled before its menu opened";
    seen.ids.clear();
    qmtest::Run({"xdotool", "key", "--clearmodifiers", c.key});
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return std::count(seen.ids.begin(), seen.ids.end(), c.id) > 0; },
                                     std::chrono::milliseconds(3000)))
        << c.key;
  }

  // A key that only the item's own text carries is the toolkit's to take from the item: that
  // item's submenu is made at once. The other submenu waits for its menu to open.
  ASSERT_TRUE(frame->wxLoadMenu("P \"&Top\"\n  P \"Own\"\n    LM \"Go\\tCtrl+J\", 31999\n"
                                "  LP \"Table\"\n    LM \"&Open...\", ID_FILE_OPEN\n"));
  frame->CreateMenuBar();
  wxMenu* top = TopMenu("Top");
  ASSERT_TRUE(top);
  EXPECT_EQ(Items(top), "Own{1} | Table{0}");
  std::unique_ptr<wxAcceleratorEntry> own(top->FindItem(31999) ? top->FindItem(31999)->GetAccel() : nullptr);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetKeyCode(), 'J');
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, top);
  top->ProcessEvent(open);
  EXPECT_EQ(Items(SubMenu(top, "Table")), "&Open...\tCtrl+O[30116]");
}
